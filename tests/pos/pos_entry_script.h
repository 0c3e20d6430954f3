#pragma once
// Scripts the payment-type entry dialog in place of its modal loop: each
// amount is typed and confirmed in turn until the dialog accepts.
#include "pos/sp_posxs_sk.h"

#include <QLineEdit>
#include <QStringList>

namespace qvtest {

inline int confirmAmounts(Tsp_posxs_sk_sklb_frm &entry, const QStringList &amounts)
{
    for (const QString &a : amounts) {
        entry.Edit26->setText(a);
        entry.SpeedButton1Click();
        if (entry.result() == QDialog::Accepted)
            break;
    }
    return entry.result();
}

} // namespace qvtest
