#include "goods/barcode_sql.h"

#include "platform/db/db.h"
#include "shell/sp_public_unit.h"
#include "shell/sp_tssx_public.h"

#include <QSqlQuery>

namespace {

// The price column and the attribute lists are built from fixed tables and
// checked definitions; every typed value is bound.
const QString kSqlList = QStringLiteral(
    "select a.id,a.spbh,a.sptxm,a.czrq,a.czybh,a.czyxm, hh.spmc,hh.spgg,hh.spdwmc,hh.spflmc,%1 %2%3"
    " from sp_sp_sptxmb as a inner join sp_spb as hh on a.spbh=hh.spbh%4 order by a.id desc%5");
const QString kSqlPriceSource = QStringLiteral("select gjz, sz from sp_kdszb where gjz like 'txm_%'");

} // namespace

namespace qv::goods {

QString barcodePriceField(const QString &code)
{
    static const char *const cols[] = {"spcbj", "spjj", "spbj", "spzdbj", "sppfj", "spsj"};
    bool ok = false;
    const int n = code.toInt(&ok);
    if (ok && code.size() == 1 && n == 7)
        return {};
    return QString::fromLatin1(ok && code.size() == 1 && n >= 1 && n <= 6 ? cols[n - 1] : "spsj");
}

QString barcodePriceColumn(const QString &code)
{
    const QString field = barcodePriceField(code);
    return field.isEmpty() ? QStringLiteral("cast(0 as numeric) as dj") : QStringLiteral("hh.%1 as dj").arg(field);
}

QString barcodeListSql(const QString &where, bool latest)
{
    // The attribute fragments name the value table "hh"; the per-warehouse
    // values live on the barcode row "a".
    QString perWarehouse = tssx_sql[5];
    perWarehouse.replace(QStringLiteral("hh."), QStringLiteral("a."));
    return kSqlList.arg(barcodePriceColumn(goods_pick.sp_dj), perWarehouse, tssx_sql[1], where,
                        latest ? QStringLiteral(" limit 100") : QString());
}

void loadLabelPriceSource()
{
    goods_pick.sp_dj = QStringLiteral("6");
    QSqlQuery q = qv::exec(qv::conn(), kSqlPriceSource);
    while (q.next())
        if (q.value(0).toString().compare(QLatin1String("txm_dj"), Qt::CaseInsensitive) == 0)
            goods_pick.sp_dj = q.value(1).toString();
}

} // namespace qv::goods
