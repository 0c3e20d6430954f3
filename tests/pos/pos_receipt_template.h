#pragma once
// A receipt template that also prints a field of the header rows.
#include "platform/db/db.h"
#include "platform/report/report_template.h"

#include <QSqlDatabase>
#include <QString>

namespace qvtest {

/// Adds the text "总额[hjje]元" to the first band of the stored template `key`
/// that is no data band: it prints the recharge total of the header row the
/// receipt is bound to.
inline void addHeaderTotalText(QSqlDatabase db, const QString &key)
{
    qv::ReportTemplate t = qv::ReportTemplate::fromBytes(
        qv::scalar(db, QStringLiteral("select coalesce(zdybb, mrbb) from sp_reportb where bbbh = :k"), {{"k", key}})
            .toByteArray());
    for (qv::ReportBand &band : t.bands) {
        if (band.type == qv::BandType::Data)
            continue;
        qv::ReportObject total;
        total.name = QStringLiteral("HeaderTotal");
        total.rect = QRectF(0, 0, 60, 5);
        total.text = QStringLiteral("总额[hjje]元");
        band.objects << total;
        break;
    }
    qv::exec(db, QStringLiteral("update sp_reportb set zdybb = :b where bbbh = :k"), {{"b", t.toBytes()}, {"k", key}});
}

} // namespace qvtest
