/*
 * Assembles the SQL text for structure headers and component lines and turns the list's filters
 * into conditions. Both statements take their goods columns from one shared helper, through a left
 * join, so a row whose product has no goods record still appears, with those columns null. Filters
 * arrive as a SqlWhere over the aliases a and hh.
 */
#include "stock/goods_structure_list.h"

#include "platform/db/db.h"
#include "shell/sp_tssx_public.h"

namespace qv::stock {

namespace {

/// ", hh.<column>" for each attribute entered on the goods record.
QString goodsAttributes()
{
    // Each entry brings its own leading comma, so the result can follow a non-empty column list
    // and an empty set of attributes adds nothing.
    QString out;
    for (const auto &[field, title] : structureAttributeColumns())
        out += QStringLiteral(", hh.") + quoteIdent(field);
    return out;
}

QString goodsColumns(bool picker)
{
    return (picker ? QStringLiteral("hh.spmc, hh.sptxm, hh.spgg, hh.spflbh, hh.spflmc, hh.spty,"
                                    " hh.spcbj, hh.spjj, hh.spbj, hh.spzdbj, hh.sppfj, hh.spsj, hh.spbdz, hh.spzk")
                   : QStringLiteral("hh.spmc, hh.sptxm, hh.spgg, hh.spflmc, hh.spty"))
           + goodsAttributes();
}

} // namespace

QString structureSelectSql(bool picker)
{
    return QStringLiteral("select a.*, %1 from sp_spgzb as a left join sp_spb as hh on hh.spbh = a.spbh")
        .arg(goodsColumns(picker));
}

QList<std::pair<QString, QString>> structureAttributeColumns()
{
    QList<std::pair<QString, QString>> out;
    // The same filtered set feeds the select list and the grid columns, so the two stay in step.
    for (const TssxDefinition &d : tssx_definitions())
        if (tssx_selects(QStringLiteral("sp"), d.sjlrfs))
            out.append({d.zdbh, d.zdmc});
    return out;
}

QString structureHeaderSql(bool picker, const SqlWhere &where, bool newest)
{
    // The descending id order makes the limit keep the 100 highest ids.
    return structureSelectSql(picker) + where.text() + QStringLiteral(" order by a.id desc")
           + (newest ? QStringLiteral(" limit 100") : QString());
}

QString structureLinesSql(bool picker)
{
    return QStringLiteral("select a.*, %1 from sp_spgzjlb as a left join sp_spb as hh on hh.spbh = a.spbh"
                          " where a.gzbh = :gzbh order by a.id")
        .arg(goodsColumns(picker));
}

void structureQuickSearch(SqlWhere &where, const QString &gzbh, const QString &spbh, const QString &spmc)
{
    where.contains(QStringLiteral("a.gzbh"), gzbh);
    where.contains(QStringLiteral("a.spbh"), spbh);
    where.contains(QStringLiteral("hh.spmc"), spmc);
}

void structureCategory(SqlWhere &where, const QString &code)
{
    where.startsWith(QStringLiteral("hh.spflbh"), code);
}

} // namespace qv::stock
