/*
 * Saves, deletes and takes goods structures: a product header in sp_spgzb and its component lines
 * in sp_spgzjlb, tied by gzbh. A save runs its checks and questions first and opens its
 * transaction only afterwards, so that transaction never waits for the operator's answer. A take
 * reads the structure with the current goods data, scales the components to the wanted quantity
 * and prices every line, writing nothing. takenQuantity and checkStructureTakeable are separate
 * steps which takeGoodsStructure does not run itself. Rounding and number texts follow the shared
 * formats in cur_sz, and a broken rule is thrown as a Refusal.
 */
#include "stock/goods_structure.h"

#include "partners/register_numbering.h"
#include "platform/core/format.h"
#include "platform/core/typed_number.h"
#include "platform/db/refusal.h"
#include "shell/cur_sz.h"
#include "shell/cur_user.h"
#include "shell/doc_line_pricer.h"
#include "shell/sp_stock_public.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>

#include <optional>

namespace qv::stock {

namespace {

// Every statement of the structures' save, delete and take.
namespace sql {
const QString structureExists = QStringLiteral("select 1 from sp_spgzb where gzbh = :gzbh limit 1");
// Holds the header row until the transaction ends, so two updates of one structure run one after
// the other. No row means the structure has been deleted.
const QString lockStructure = QStringLiteral("select id from sp_spgzb where gzbh = :gzbh for update");
const QString product =
    QStringLiteral("select spbh, spmc, spgg, spflmc, sptxm, spty from sp_spb where spbh = :spbh limit 1");
const QString unit = QStringLiteral("select dwmc from sp_dwb where dwmc = :dwmc limit 1");
// With a null :gzbh (a new structure) every structure of the product counts; with a number, the
// structure being updated is left out. The cast gives the null parameter a type.
const QString otherStructure = QStringLiteral(
    "select 1 from sp_spgzb where spbh = :spbh and (:gzbh::text is null or gzbh <> :gzbh::text) limit 1");
// The subselect reads the clock once, so cj_rq and xg_rq of a new structure are equal.
const QString insertHeader = QStringLiteral(
    "insert into sp_spgzb (gzbh, spbh, spdwmc, sl, bz, cj_rbh, cj_rxm, cj_rq, xg_rbh, xg_rxm, xg_rq)"
    " select :gzbh, :spbh, :spdwmc, :sl::numeric, :bz, :rbh, :rxm, n.t, :rbh, :rxm, n.t"
    " from (select clock_timestamp()::timestamp(3) as t) as n");
const QString updateHeader = QStringLiteral(
    "update sp_spgzb set spbh = :spbh, spdwmc = :spdwmc, sl = :sl::numeric, bz = :bz,"
    " xg_rbh = :rbh, xg_rxm = :rxm, xg_rq = clock_timestamp()::timestamp(3) where gzbh = :gzbh");
// the components travel as one json array, in grid order
const QString insertLines = QStringLiteral(
    "insert into sp_spgzjlb (gzbh, spbh, spdwmc, sl, bz)"
    " select :gzbh, r.spbh, r.spdwmc, r.sl, r.bz"
    " from json_populate_recordset(null::sp_spgzjlb, :rows::json) with ordinality as r order by r.ordinality");
// The test on t.gzbh keeps an id that belongs to another structure from being changed; such a row
// is passed over without an error.
const QString updateLines = QStringLiteral(
    "update sp_spgzjlb as t set spbh = r.spbh, spdwmc = r.spdwmc, sl = r.sl, bz = r.bz"
    " from json_populate_recordset(null::sp_spgzjlb, :rows::json) as r where t.id = r.id and t.gzbh = :gzbh");
const QString deleteLines =
    QStringLiteral("delete from sp_spgzjlb where gzbh = :gzbh and id = any(:ids::bigint[])");
const QString deleteAllLines = QStringLiteral("delete from sp_spgzjlb where gzbh = :gzbh");
const QString deleteHeader = QStringLiteral("delete from sp_spgzb where gzbh = :gzbh");
// takeHeader and takeParts must keep the same column order: takenLine reads the first seven by
// position, its callers read sl as 7, and the disabled mark spty is 8. Only the prices are read by
// name. The left join keeps a row whose goods record is gone, with null goods fields.
const QString takeHeader = QStringLiteral(
    "select a.spbh, hh.spmc, hh.spgg, a.spdwmc, hh.spflbh, hh.spflmc, hh.sptxm, a.sl, hh.spty,"
    " hh.spcbj, hh.spjj, hh.spbj, hh.spzdbj, hh.sppfj, hh.spsj"
    " from sp_spgzb as a left join sp_spb as hh on hh.spbh = a.spbh where a.gzbh = :gzbh limit 1");
const QString takeParts = QStringLiteral(
    "select a.spbh, hh.spmc, hh.spgg, a.spdwmc, hh.spflbh, hh.spflmc, hh.sptxm, a.sl, hh.spty,"
    " hh.spcbj, hh.spjj, hh.spbj, hh.spzdbj, hh.sppfj, hh.spsj"
    " from sp_spgzjlb as a left join sp_spb as hh on hh.spbh = a.spbh where a.gzbh = :gzbh order by a.id");
const QString disabledPart = QStringLiteral(
    "select a.spbh from sp_spgzjlb as a join sp_spb as hh on hh.spbh = a.spbh"
    " where a.gzbh = :gzbh and upper(hh.spty) = 'Y' order by a.id limit 1");
} // namespace sql

const QString kDuplicateNumber = QStringLiteral("已经存在这个构造编号,请输入另外一个!");
const QString kDeletedElsewhere = QStringLiteral("此商品构造表已经删除了,不能修改!");

bool exists(QSqlDatabase db, const QString &statement, const QVariantMap &params)
{
    QSqlQuery q = exec(db, statement, params);
    return q.next();
}

/// A component's quantity: empty is 0; the value in the quantity format, or
/// nothing when the text is no number or below zero.
std::optional<double> lineQuantity(const QString &text)
{
    if (text.trimmed().isEmpty())
        return 0.0;
    bool ok = false;
    const double v = parseNumber(text, &ok);
    if (!ok || !withinNumberLimit(v))
        return std::nullopt;
    // Rounded before the sign is tested: with a two-decimal format -0.001 becomes 0 and passes,
    // while -0.01 is refused.
    const double r = roundByMask(v, cur_sz.sl);
    if (r < 0)
        return std::nullopt;
    return r;
}

// `lines` and `quantities` run in parallel, quantities[i] belonging to lines[i]. The keys have to
// be the column names of sp_spgzjlb, because json_populate_recordset fills its records by name and
// leaves a column without a key null.
QString linesJson(const QList<const StructureLine *> &lines, const QList<double> &quantities, bool withId)
{
    QJsonArray rows;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const StructureLine &l = *lines[i];
        QJsonObject o{{QStringLiteral("spbh"), l.spbh.trimmed()},
                      {QStringLiteral("spdwmc"), l.spdwmc},
                      {QStringLiteral("sl"), decimalText(quantities[i], cur_sz.sl)},
                      {QStringLiteral("bz"), l.bz}};
        // Only updateLines matches on the id; insertLines does not take it over.
        if (withId)
            o.insert(QStringLiteral("id"), QString::number(l.id));
        rows.append(o);
    }
    return QString::fromUtf8(QJsonDocument(rows).toJson(QJsonDocument::Compact));
}

/// The first of a new structure's components the database refuses: after a
/// failed save, tried one at a time in a transaction that is rolled back (a
/// failure only; the save writes them in one statement). The first component
/// when none is refused alone or the connection is gone.
QString refusedComponent(QSqlDatabase db, const QString &gzbh, const QList<const StructureLine *> &lines,
                         const QList<double> &quantities)
{
    try {
        Transaction probe(db);
        for (qsizetype i = 0; i < lines.size(); ++i) {
            try {
                // The lines before this one are still in the probe's transaction, so a line
                // refused only because it clashes with an earlier one is found too. The search has
                // to end at the first error, as PostgreSQL runs no further statements in a failed
                // transaction.
                exec(db, sql::insertLines, {{"gzbh", gzbh}, {"rows", linesJson({lines[i]}, {quantities[i]}, false)}});
            } catch (const DbError &) {
                return lines[i]->spbh;
            }
        }
    } catch (const DbError &) {
    }
    return lines.isEmpty() ? QString() : lines.first()->spbh;
}

// Ids 4 and 9 give {4,9}, the array literal that deleteLines casts to bigint[]. An empty list
// gives {}, which matches no row.
QString idArray(const QList<qint64> &ids)
{
    QStringList parts;
    for (const qint64 id : ids)
        parts << QString::number(id);
    return QLatin1Char('{') + parts.join(QLatin1Char(',')) + QLatin1Char('}');
}

} // namespace

// The checks go number, product, quantity, unit, components, and the first that fails ends the
// save. Meanwhile `out` collects the values as the database and the formats give them, not as
// typed. A Refusal with an empty text means that the operator answered no to a question.
SavedStructure saveGoodsStructure(QSqlDatabase db, const StructureDraft &draft, const docs::DocAnswerer &ask)
{
    const RegisterNumbering &numbering = structureNumbering();
    // A number is drawn only for a new structure under automatic numbering; a typed one must be
    // filled in and still free.
    const bool drawn = !draft.update && numbering.automatic();
    SavedStructure out;
    // An update keeps its number untouched, because it has to equal the stored one; only a new
    // number is trimmed.
    out.gzbh = draft.update ? draft.gzbh : draft.gzbh.trimmed();

    // Refuses early, before anything is asked. The structure can still be deleted after this, so
    // the locking check in the transaction repeats the test.
    if (draft.update && !exists(db, sql::structureExists, {{QStringLiteral("gzbh"), out.gzbh}}))
        throw Refusal(kDeletedElsewhere);
    if (!draft.update && !drawn) {
        if (out.gzbh.isEmpty())
            throw Refusal(QStringLiteral("构造编号不能为空!"), QStringLiteral("Edit20"));
        // A first look only: a number taken between here and the insert comes back as error 23505
        // below.
        if (exists(db, sql::structureExists, {{QStringLiteral("gzbh"), out.gzbh}}))
            throw Refusal(kDuplicateNumber, QStringLiteral("Edit20"));
    }

    // the product
    if (draft.spbh.isEmpty())
        throw Refusal(QStringLiteral("商品编号不能为空!"), QStringLiteral("Edit21"));
    {
        QSqlQuery q = exec(db, sql::product, {{"spbh", draft.spbh}});
        if (!q.next())
            throw Refusal(QStringLiteral("商品信息中没有这个商品编号!"), QStringLiteral("Edit21"));
        if (q.value(5).toString().compare(QLatin1String("Y"), Qt::CaseInsensitive) == 0)
            throw Refusal(QStringLiteral("这个商品编号已经被停用,不能再用!"), QStringLiteral("Edit21"));
        // The code as stored replaces the typed one; the header and the comparisons below use it.
        out.spbh = q.value(0).toString();
        out.spmc = q.value(1).toString();
        out.spgg = q.value(2).toString();
        out.spflmc = q.value(3).toString();
        out.sptxm = q.value(4).toString();
    }

    // the quantity, above zero in its format
    if (draft.sl.isEmpty())
        throw Refusal(QStringLiteral("数量不能为空!"), QStringLiteral("Edit26"));
    bool ok = false;
    const double typed = parseTypedNumber(draft.sl, &ok);
    if (!ok)
        throw Refusal(QStringLiteral("您输入的不是小数类型的数量!"), QStringLiteral("Edit26"));
    if (!withinNumberLimit(typed))
        throw Refusal(numberTooLargeMessage(QStringLiteral("数量")), QStringLiteral("Edit26"));
    // Rounded before the test for above zero: with a two-decimal format 0.004 becomes 0 and is
    // refused.
    const double quantity = roundByMask(typed, cur_sz.sl);
    out.sl = formatFloat(cur_sz.sl, quantity);
    if (!(quantity > 0))
        throw Refusal(QStringLiteral("数量要大于零!"), QStringLiteral("Edit26"));

    // the unit, one of the registered units
    if (draft.spdwmc.isEmpty())
        throw Refusal(QStringLiteral("单位不能为空!"), QStringLiteral("ComboBox70"));
    {
        QSqlQuery q = exec(db, sql::unit, {{"dwmc", draft.spdwmc}});
        if (!q.next())
            throw Refusal(QStringLiteral("没有这个单位,请从下拉框中选择!"), QStringLiteral("ComboBox70"));
        out.spdwmc = q.value(0).toString();
    }

    // the components
    if (draft.lines.isEmpty())
        throw Refusal(QStringLiteral("网格中没有商品信息!"));
    // Each rule goes through all lines before the next one starts, so an empty code at index 4 is
    // reported ahead of a missing unit at index 0. The index in the Refusal is zero-based.
    for (qsizetype i = 0; i < draft.lines.size(); ++i) {
        if (draft.lines[i].spbh.trimmed().isEmpty())
            throw Refusal(QStringLiteral("网格中的商品编号不能为空!"), {}, int(i));
    }
    for (qsizetype i = 0; i < draft.lines.size(); ++i) {
        const StructureLine &l = draft.lines[i];
        if (l.spdwmc.isEmpty())
            throw Refusal(QStringLiteral("商品编号") + l.spbh + QStringLiteral("的单位不能为空!"), {}, int(i));
    }
    // Stays parallel to draft.lines: every line adds one value or ends the save.
    QList<double> quantities;
    bool zero = false;
    for (qsizetype i = 0; i < draft.lines.size(); ++i) {
        // the grid refuses these at the post; a caller without the grid gets the same
        const std::optional<double> q = lineQuantity(draft.lines[i].sl);
        if (!q)
            throw Refusal(QStringLiteral("必须为不能小于零的小数类型的数量!"), {}, int(i));
        quantities << *q;
        zero = zero || *q == 0;
    }
    // Asked once for the whole grid, however many lines are zero.
    if (zero && !ask({docs::questions::zeroQuantity, QStringLiteral("存在着一些商品的数量等于零,是否真的要保存?")}))
        throw Refusal(QString());
    for (qsizetype i = 0; i < draft.lines.size(); ++i) {
        const QString code = draft.lines[i].spbh.trimmed();
        // Compared without regard to case, so component "ab1" is refused in a structure of product
        // "AB1".
        if (code.compare(out.spbh, Qt::CaseInsensitive) == 0)
            throw Refusal(QStringLiteral("商品编号") + draft.lines[i].spbh + QStringLiteral("不应出现在商品构造明细里面!"),
                          {}, int(i));
    }
    // A product may have several structures if the operator agrees. The question follows the last
    // check, so it is put only for a draft that has passed them all.
    if (exists(db, sql::otherStructure,
               {{QStringLiteral("spbh"), out.spbh},
                {QStringLiteral("gzbh"), draft.update ? QVariant(out.gzbh) : QVariant(QMetaType(QMetaType::QString))}})
        && !ask({structureQuestions::sameProduct,
                 QStringLiteral("已经存在商品编号") + out.spbh + QStringLiteral("的构造明细了,是否真的要保存?")}))
        throw Refusal(QString());

    // the transaction: the number (the header locked in mode "update"), the
    // components, the header
    const QVariantMap header{{QStringLiteral("spbh"), out.spbh},    {QStringLiteral("spdwmc"), out.spdwmc},
                             {QStringLiteral("sl"), decimalText(quantity, cur_sz.sl)},
                             {QStringLiteral("bz"), draft.bz},      {QStringLiteral("rbh"), cur_user.czybh},
                             {QStringLiteral("rxm"), cur_user.czyxm}};
    // Pointers into draft.lines, each list with its quantities in parallel as linesJson needs
    // them.
    QList<const StructureLine *> fresh, changed;
    QList<double> freshQ, changedQ;
    for (qsizetype i = 0; i < draft.lines.size(); ++i) {
        const StructureLine &l = draft.lines[i];
        // Every line of a new structure is inserted, whatever its id. In an update with ids 0, 7
        // (changed) and 8 (unchanged), the first is inserted, the second updated and the third not
        // sent at all.
        if (!draft.update || l.id == 0) {
            fresh << &l;
            freshQ << quantities[i];
        } else if (l.changed) {
            changed << &l;
            changedQ << quantities[i];
        }
    }
    // Tells the handler below whether the lines or another step failed, as both arrive as DbError.
    // That handler runs after `tx` is gone, which refusedComponent needs, since it starts its own
    // transaction on the same connection.
    bool componentsFailed = false;
    try {
        Transaction tx(db);
        if (drawn) {
            // Drawn only now, so a draft refused by the checks or questions above uses up no
            // number.
            out.gzbh = numbering.draw();
            if (out.gzbh.isEmpty())
                throw Refusal(QStringLiteral("生成编号时出现错误!"));
        }
        // The lock lasts until the commit, so the header cannot be deleted while its lines are
        // being written.
        if (draft.update && !exists(db, sql::lockStructure, {{QStringLiteral("gzbh"), out.gzbh}}))
            throw Refusal(kDeletedElsewhere);
        try {
            // Removals go first, so the updates and inserts do not meet lines the operator has
            // already taken out.
            if (draft.update && !draft.removedLineIds.isEmpty())
                exec(db, sql::deleteLines, {{"gzbh", out.gzbh}, {"ids", idArray(draft.removedLineIds)}});
            if (!changed.isEmpty())
                exec(db, sql::updateLines, {{"gzbh", out.gzbh}, {"rows", linesJson(changed, changedQ, true)}});
            if (!fresh.isEmpty())
                exec(db, sql::insertLines, {{"gzbh", out.gzbh}, {"rows", linesJson(fresh, freshQ, false)}});
        } catch (const DbError &) {
            componentsFailed = true;
            throw;
        }
        // The number joins the header only here, because a drawn one was not known when `header`
        // was built.
        QVariantMap h = header;
        h.insert(QStringLiteral("gzbh"), out.gzbh);
        exec(db, draft.update ? sql::updateHeader : sql::insertHeader, h);
        tx.commit();
    } catch (const DbError &e) {
        // rolled back: the components' failure told as the operator knows them
        if (componentsFailed && !e.lockBusy())
            throw Refusal(draft.update ? QStringLiteral("保存明细时出现错误!")
                                       : QStringLiteral("保存商品编号") + refusedComponent(db, out.gzbh, fresh, freshQ)
                                             + QStringLiteral("时出现错误!"));
        // Reached when a step other than the lines failed, or when the lines met a busy lock.
        // 23505 is PostgreSQL's unique violation.
        if (e.sqlState == QLatin1String("23505"))
            throw Refusal(kDuplicateNumber, QStringLiteral("Edit20"));
        // A busy lock is no component's fault, so it reaches the caller as the DbError it is.
        throw;
    }
    return out;
}

// Lines and header go in one transaction, so a failure in either leaves the structure whole. A
// number that matches nothing is not reported.
void deleteGoodsStructure(QSqlDatabase db, const QString &gzbh)
{
    Transaction tx(db);
    exec(db, sql::deleteAllLines, {{"gzbh", gzbh}});
    exec(db, sql::deleteHeader, {{"gzbh", gzbh}});
    tx.commit();
}

// Refuses an empty or unknown number, then a disabled product, then the disabled component with
// the lowest line id.
void checkStructureTakeable(QSqlDatabase db, const QString &gzbh)
{
    QSqlQuery h = exec(db, sql::takeHeader, {{"gzbh", gzbh}});
    if (gzbh.isEmpty() || !h.next())
        throw Refusal(QStringLiteral("没有选定数据!"));
    if (h.value(8).toString().compare(QLatin1String("Y"), Qt::CaseInsensitive) == 0)
        throw Refusal(QStringLiteral("此商品信息已停用!"));
    QSqlQuery p = exec(db, sql::disabledPart, {{"gzbh", gzbh}});
    if (p.next())
        throw Refusal(QStringLiteral("商品编号") + p.value(0).toString() + QStringLiteral("已经停用!"));
}

// Zero is accepted here, unlike in a structure's own quantity. The sign is tested after rounding,
// so a tiny negative number that rounds to 0 passes.
double takenQuantity(const QString &text)
{
    const QString field = QStringLiteral("Edit1");
    if (text.isEmpty())
        throw Refusal(QStringLiteral("商品数量不能为空!"), field);
    bool ok = false;
    const double v = parseTypedNumber(text, &ok);
    if (!ok)
        throw Refusal(QStringLiteral("您输入的不是小数类型的商品数量!"), field);
    if (!withinNumberLimit(v))
        throw Refusal(numberTooLargeMessage(QStringLiteral("商品数量")), field);
    const double r = roundByMask(v, cur_sz.sl);
    if (r < 0)
        throw Refusal(QStringLiteral("商品数量不能小于零!"), field);
    return r;
}

// If a structure makes 2 of the product from 5 of a part, taking 3 gives 5 / 2 * 3 = 7.5 of the
// part.
QString scaledPartQuantity(double partQuantity, double structureQuantity, double taken)
{
    const double h = roundByMask(structureQuantity, cur_sz.sl);
    // a header quantity that shows as 0 (in either format) makes nothing of its components
    if (formatFloat(cur_sz.z_sl, structureQuantity) == formatFloat(cur_sz.z_sl, 0) || h == 0)
        return QStringLiteral("0");
    // The ratio itself is not rounded: 1 part for 3 products, taken for 6, gives 2, where a ratio
    // cut to 0.33 would give 1.98.
    return formatFloat(cur_sz.sl, roundByMask(partQuantity, cur_sz.sl) / h * taken);
}

namespace {

TakenLine takenLine(const QSqlRecord &q, const QString &quantity, const QString &source, const QString &warehouse)
{
    TakenLine l;
    l.spbh = q.value(0).toString();
    l.spmc = q.value(1).toString();
    l.spgg = q.value(2).toString();
    l.spdwmc = q.value(3).toString();
    l.spflbh = q.value(4).toString();
    l.spflmc = q.value(5).toString();
    l.sptxm = q.value(6).toString();
    l.sl = quantity;
    double price = 0;
    // A source with a price column takes its price from the row already read, so that column must
    // be in takeHeader and takeParts. Source "8" asks for the stock price in the line's warehouse,
    // and any other source leaves the price at 0.
    if (const QString column = docs::priceColumn(source); !column.isEmpty())
        price = q.value(column).toDouble();
    else if (source == QLatin1String("8"))
        price = parseNumber(stock_price(warehouse, l.spbh));
    // Only the shown price is rounded here. The amount below starts from the unrounded price and
    // the quantity as formatted, so it need not equal dj times sl.
    l.dj = formatFloat(cur_sz.dj, roundByMask(price, cur_sz.dj));
    l.je = formatFloat(cur_sz.je, docs::lineAmount(qv::currentLogin(), parseNumber(quantity), price, 1.0));
    return l;
}

/// Every row of a statement, read before anything else runs on the connection
/// (the stock price look-up of source "8" does).
QList<QSqlRecord> allRows(QSqlDatabase db, const QString &statement, const QString &gzbh)
{
    QList<QSqlRecord> out;
    QSqlQuery q = exec(db, statement, {{"gzbh", gzbh}});
    while (q.next())
        out << q.record();
    return out;
}

} // namespace

// The header's own quantity is the divisor for every component, while the product line gets the
// wanted quantity itself. A structure without components gives the product line alone.
TakenStructure takeGoodsStructure(QSqlDatabase db, const QString &gzbh, double quantity, const TakePricing &pricing)
{
    const QList<QSqlRecord> header = allRows(db, sql::takeHeader, gzbh);
    if (header.isEmpty())
        throw Refusal(QStringLiteral("没有选定数据!"));
    // Read in full before the first takenLine, which may query the stock price.
    const QList<QSqlRecord> parts = allRows(db, sql::takeParts, gzbh);
    TakenStructure out;
    const double structureQuantity = header[0].value(7).toDouble();
    out.product = takenLine(header[0], formatFloat(cur_sz.sl, quantity), pricing.source, pricing.productWarehouse);
    for (const QSqlRecord &p : parts) {
        // Components are priced in their own warehouse, which may differ from the product's.
        out.parts << takenLine(p, scaledPartQuantity(p.value(7).toDouble(), structureQuantity, quantity),
                               pricing.source, pricing.partsWarehouse);
    }
    return out;
}

} // namespace qv::stock
