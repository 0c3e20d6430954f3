/*
 * Turns the rows of a settlement dataset into one string each, in dataset order, so a single list
 * comparison covers both order and values.
 */
#pragma once
// Settlement lines as the tests compare them: "dh|ze|yje|wje|bckje|hsje" per line.
#include "documents/doc_settlement_lines.h"
#include "platform/dataset/dataset.h"

#include <QStringList>

namespace qvtest {

inline QStringList settlementRows(qv::docs::SettlementLines &s)
{
    QStringList out;
    qv::Dataset *ds = s.dataset();
    for (int r = 0; r < ds->recordCount(); ++r) {
        QStringList cells{ds->valueAt(r, ds->fieldIndex(QStringLiteral("dh"))).toString()};
        for (const char *f : {"ze", "yje", "wje", "bckje", "hsje"})
            cells << qv::Field::plainNumber(ds->valueAt(r, ds->fieldIndex(QString::fromLatin1(f))).toDouble());
        out << cells.join(QLatin1Char('|'));
    }
    return out;
}

} // namespace qvtest
