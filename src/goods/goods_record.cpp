/*
 * Checks a goods record and stores it with its partner links, further units and pictures.
 * saveGoods runs checkGoods first, which rewrites the record's texts in normal form or throws a
 * Refusal; writeGoods then parses those same texts without testing them again, so it relies on
 * that check having passed. Inside one transaction writeGoods sends each side table as json, then
 * the goods row, then the picture row, and turns a database error into a Refusal naming the step
 * that failed. For an update, the side tables depend on the changed flags and removed ids, which
 * markChanges works out by comparing the edited rows with the rows as read.
 */
#include "goods/goods_record.h"

#include "platform/core/format.h"
#include "platform/db/refusal.h"
#include "platform/db/text_lengths.h"
#include "shell/cur_sz.h"
#include "shell/cur_user.h"
#include "shell/goods_picture_store.h"
#include "shell/sp_numbering.h"
#include "shell/sp_tssx_defs.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSqlQuery>

namespace qv::goods {

namespace {

// Every statement of the goods record, with bound parameters.
namespace sql {
const QString goodsByNumber = QStringLiteral("select 1 from sp_spb where spbh = :spbh limit 1");
const QString goodsByName = QStringLiteral("select 1 from sp_spb where spmc = :spmc limit 1");
// Leaves out the goods' own number, so a goods never counts as its own namesake.
const QString otherGoodsByName = QStringLiteral("select 1 from sp_spb where spmc = :spmc and spbh <> :spbh limit 1");
const QString category = QStringLiteral("select 1 from sp_flb where flbh = :flbh limit 1");
const QString partner = QStringLiteral("select wldwmc, ty from sp_wldwb where wldwbh = :bh limit 1");
const QString units = QStringLiteral("select dwmc from sp_dwb order by dwmc");
// The statement adds no wildcards: the pattern "cup" matches just that name, "cup%" every name
// starting with it. Without an order by, which five rows come back is not fixed.
const QString suggest = QStringLiteral("select spmc, spbh from sp_spb where spmc like :pattern limit 5");
// The left join keeps a link whose partner has no row in sp_wldwb; its khmc is then null.
const QString customerLinks =
    QStringLiteral("select a.*, b.wldwmc as khmc from sp_sp_khb as a left join sp_wldwb as b on a.khbh = b.wldwbh "
                   "where a.spbh = :spbh order by a.khbh");
const QString supplierLinks =
    QStringLiteral("select a.*, b.wldwmc as gysmc from sp_sp_gysb as a left join sp_wldwb as b on a.gysbh = b.wldwbh "
                   "where a.spbh = :spbh order by a.gysbh");
const QString unitRows = QStringLiteral("select * from sp_sp_dwb where spbh = :spbh order by dwmc");
// The condition is never true, so the result has the columns of sp_spb and no rows.
const QString emptyGoods = QStringLiteral("select * from sp_spb where 1 = 2");
const QString lockGoods = QStringLiteral("select id from sp_spb where spbh = :spbh for update");
// the pictures under their bound (qv::storedPictureColumns), the addresses as they are
const QString pictureRow = QStringLiteral(
    "select wz01, wz02, wz03, wz04, wz05, wz06, wz07, wz08, wz09, wz10, wz11, wz12, wz13, wz14, wz15, wz16, wz17,"
    " wz18, wz19, %1 from sp_sp_gqtb where spbh = :spbh limit 1")
    .arg(storedPictureColumns({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19}));
} // namespace sql

/// A side table of the goods: its rows travel as one json array (grid order)
/// per statement, so a save costs the same whatever the number of rows.
struct SideTable {
    QString table;
    // Each name here needs a key of the same name in the row's json (linkJson, unitJson):
    // json_populate_recordset fills a column without a key with null, and the statements would
    // write that null.
    QStringList columns; ///< written columns besides spbh and id

    // For the unit table this gives "insert into sp_sp_dwb (spbh, dwmc, snone, sntwo) select
    // :spbh, r.dwmc, r.snone, r.sntwo from ...". The id in the json is ignored, as it is not among
    // the columns.
    QString insertSql() const
    {
        QStringList picked;
        for (const QString &c : columns)
            picked << QStringLiteral("r.") + c;
        // The ordinality numbers the array's elements, and sorting by it makes the rows go in in
        // the order of the list.
        return QStringLiteral("insert into %1 (spbh, %2) select :spbh, %3 from json_populate_recordset(null::%1, "
                              ":rows::json) with ordinality as r order by r.ordinality")
            .arg(table, columns.join(QStringLiteral(", ")), picked.join(QStringLiteral(", ")));
    }
    QString updateSql() const
    {
        QStringList sets;
        for (const QString &c : columns)
            sets << c + QStringLiteral(" = r.") + c;
        // The test on spbh keeps an id belonging to another goods from being changed; such a row
        // is then missing from the count that execAll checks.
        return QStringLiteral("update %1 as t set %2 from json_populate_recordset(null::%1, :rows::json) as r"
                              " where t.id = r.id and t.spbh = :spbh")
            .arg(table, sets.join(QStringLiteral(", ")));
    }
    QString deleteSql() const
    {
        // The ids arrive as a json array of texts, see idList, and are cast back to bigint here.
        return QStringLiteral(
                   "delete from %1 where spbh = :spbh and id in (select json_array_elements_text(:ids::json)::bigint)")
            .arg(table);
    }
};

// Same shape as supplierTable; just the partner and part number columns differ, and linkJson
// builds those two names from its prefix.
const SideTable &customerTable()
{
    static const SideTable t{QStringLiteral("sp_sp_khb"),
                             {QStringLiteral("khbh"), QStringLiteral("spdj"), QStringLiteral("jydw"),
                              QStringLiteral("khlh"), QStringLiteral("bz"), QStringLiteral("czybh"),
                              QStringLiteral("czyxm"), QStringLiteral("czrq")}};
    return t;
}

const SideTable &supplierTable()
{
    static const SideTable t{QStringLiteral("sp_sp_gysb"),
                             {QStringLiteral("gysbh"), QStringLiteral("spdj"), QStringLiteral("jydw"),
                              QStringLiteral("gyslh"), QStringLiteral("bz"), QStringLiteral("czybh"),
                              QStringLiteral("czyxm"), QStringLiteral("czrq")}};
    return t;
}

const SideTable &unitTable()
{
    static const SideTable t{QStringLiteral("sp_sp_dwb"),
                             {QStringLiteral("dwmc"), QStringLiteral("snone"), QStringLiteral("sntwo")}};
    return t;
}

const QString kDuplicateNumber = QStringLiteral("已经存在这个商品编号,请输入另外一个!");
const QString kSaveFailed = QStringLiteral("保存数据时出现错误!");

bool exists(QSqlDatabase db, const QString &statement, const QVariantMap &params)
{
    // Whether there is a first row is the whole answer, so the statements passed here select a
    // constant with limit 1.
    return exec(db, statement, params).next();
}

QString slotText(int slot)
{
    // Pads to two digits to match the column names: slot 7 gives "07" as in t07 and wz07, slot 19
    // gives "19".
    return QStringLiteral("%1").arg(slot, 2, 10, QLatin1Char('0'));
}

/// A value as its mask shows it, bound as its decimal text (no trailing zeros).
QString dec(double v, const QString &mask)
{
    return decimalText(roundByMask(v, mask));
}

/// A price or quantity box: empty is 0; a number, shown in its mask, not below zero.
void checkNumber(QString &text, const QString &mask, const QString &caption, const QString &box)
{
    // The "0" is written back into the record, so the later parsing in checkGoods and writeHeader
    // finds a number.
    if (text.trimmed().isEmpty())
        text = QStringLiteral("0");
    bool ok = false;
    const double v = parseNumber(text, &ok);
    if (!ok)
        throw Refusal(QStringLiteral("您输入的不是小数类型的") + caption + QLatin1Char('!'), box);
    // Reformatted before the range test, so the record holds the formatted number even when the
    // next line refuses it.
    text = formatFloat(mask, v);
    // The rounded value decides: under a mask of two decimals -0.001 rounds to zero and passes,
    // while -0.01 is refused.
    if (roundByMask(v, mask) < 0)
        throw Refusal(caption + QStringLiteral("不能小于零!"), box);
}

QJsonValue jsonTime(const QDateTime &t)
{
    // An invalid time becomes json null and so a null column. The text keeps milliseconds but
    // carries no zone offset.
    return t.isValid() ? QJsonValue(t.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"))) : QJsonValue();
}

QJsonObject linkJson(const GoodsLink &l, bool customer, bool stamp, const QDateTime &now)
{
    // The prefix selects the column names: "kh" gives khbh and khlh, "gys" gives gysbh and gyslh.
    // They have to agree with customerTable and supplierTable.
    const QString who = customer ? QStringLiteral("kh") : QStringLiteral("gys");
    QJsonObject o{{QStringLiteral("id"), QString::number(l.id)},     {who + QStringLiteral("bh"), l.partner},
                  {QStringLiteral("spdj"), dec(l.price, cur_sz.dj)}, {QStringLiteral("jydw"), l.unit},
                  {who + QStringLiteral("lh"), l.partNumber},        {QStringLiteral("bz"), l.memo}};
    // A new goods' links carry the saving operator; a changed goods keeps what the tab stamped.
    o.insert(QStringLiteral("czybh"), stamp ? cur_user.czybh : l.czybh);
    o.insert(QStringLiteral("czyxm"), stamp ? cur_user.czyxm : l.czyxm);
    // The time comes from writeGoods, which reads it once from the server, not from this
    // workstation's clock.
    o.insert(QStringLiteral("czrq"), jsonTime(stamp ? now : l.czrq));
    return o;
}

QJsonObject unitJson(const GoodsUnit &u)
{
    return {{QStringLiteral("id"), QString::number(u.id)},
            {QStringLiteral("dwmc"), u.dwmc},
            {QStringLiteral("snone"), dec(u.snone, cur_sz.sl)},
            {QStringLiteral("sntwo"), dec(u.sntwo, cur_sz.sl)}};
}

QString jsonText(const QJsonArray &rows)
{
    return QString::fromUtf8(QJsonDocument(rows).toJson(QJsonDocument::Compact));
}

QString idList(const QList<qint64> &ids)
{
    // Ids 5 and 12 become ["5","12"], the form deleteSql unpacks.
    QJsonArray list;
    for (const qint64 id : ids)
        list.append(QString::number(id));
    return jsonText(list);
}

/// An update or delete that must meet every row it names: a row deleted
/// elsewhere meanwhile fails the save, as a row-by-row write would.
void execAll(QSqlDatabase db, const QString &statement, const QVariantMap &params, qsizetype rows)
{
    // The ids named must be distinct: the same id given twice affects one row but counts as two,
    // and the save would fail.
    QSqlQuery q = exec(db, statement, params);
    // With three rows named and two affected this throws, and the transaction in writeGoods is
    // left uncommitted. Qt reports -1 when the count is unknown, which fails here too.
    if (q.numRowsAffected() < rows)
        throw DbError(QStringLiteral("数据已被其他用户修改或删除,请刷新后再试!"), statement, QString());
}

/// A side table's rows: all inserted for a new goods; for a changed goods the
/// deleted ones deleted, the changed ones updated and the new ones inserted.
template <typename Row>
void writeSide(QSqlDatabase db, const SideTable &t, const QString &spbh, bool update, const QList<Row> &rows,
               const QList<qint64> &removed, const std::function<QJsonObject(const Row &)> &json)
{
    QJsonArray inserted, changed;
    for (const Row &r : rows) {
        // For a new goods every row is inserted, whatever id it carries. For an update a stored
        // row without the changed flag lands in neither list and is not written.
        if (!update || r.id == 0)
            inserted.append(json(r));
        else if (r.changed)
            changed.append(json(r));
    }
    // Deleting comes first, so a new or changed row that repeats the values of a deleted one does
    // not meet the old row in the table.
    if (update && !removed.isEmpty())
        execAll(db, t.deleteSql(), {{QStringLiteral("spbh"), spbh}, {QStringLiteral("ids"), idList(removed)}},
                removed.size());
    if (!changed.isEmpty())
        execAll(db, t.updateSql(), {{QStringLiteral("spbh"), spbh}, {QStringLiteral("rows"), jsonText(changed)}},
                changed.size());
    // An insert names no stored rows that could have gone, so there is no count to check.
    if (!inserted.isEmpty())
        exec(db, t.insertSql(), {{QStringLiteral("spbh"), spbh}, {QStringLiteral("rows"), jsonText(inserted)}});
}

// Gathers the columns and their values, then writes them as one insert or one update. The failure
// text is passed by reference because writeGoods reads it in its catch blocks, after this function
// has been left by an exception.
void writeHeader(QSqlDatabase db, const GoodsRecord &r, const QString &spbh, const QDateTime &now, QString &failure)
{
    QVariantMap v;
    v[QStringLiteral("spbh")] = spbh;
    v[QStringLiteral("spmc")] = r.spmc;
    v[QStringLiteral("spdwmc")] = r.spdwmc;
    // Clearing the category name drops its number as well; checkGoods skips the category look-up
    // in that same case, so an old number would otherwise be stored unchecked.
    v[QStringLiteral("spflbh")] = r.spflmc.isEmpty() ? QString() : r.spflbh;
    v[QStringLiteral("spflmc")] = r.spflmc;
    const std::pair<const char *, const QString *> prices[] = {{"spcbj", &r.spcbj}, {"spjj", &r.spjj},
                                                               {"spbj", &r.spbj},   {"spzdbj", &r.spzdbj},
                                                               {"sppfj", &r.sppfj}, {"spsj", &r.spsj}};
    // No success flag is read here: checkGoods has already turned each of these texts into a
    // formatted number, with "0" for an empty one.
    for (const auto &[col, text] : prices)
        v[QString::fromLatin1(col)] = dec(parseNumber(*text), cur_sz.dj);
    const std::pair<const char *, const QString *> qty[] = {
        {"spkcxx", &r.spkcxx}, {"spkcsx", &r.spkcsx}, {"sphlkcl", &r.sphlkcl}};
    for (const auto &[col, text] : qty)
        v[QString::fromLatin1(col)] = dec(parseNumber(*text), cur_sz.sl);
    v[QStringLiteral("mrgysbh")] = r.mrgysbh;
    v[QStringLiteral("mrgysmc")] = r.mrgysmc;
    v[QStringLiteral("sptxm")] = r.sptxm;
    v[QStringLiteral("spgg")] = r.spgg;
    v[QStringLiteral("spms")] = r.spms;
    v[QStringLiteral("spbz")] = r.spbz;
    // Unlike the prices, an empty discount is not turned into 0, so "no discount entered" and a
    // discount of 0 stay different in the table.
    v[QStringLiteral("spzk")] = r.spzk.isEmpty() ? QVariant() : QVariant(dec(parseNumber(r.spzk), cur_sz.common));
    auto yn = [](bool b) { return b ? QStringLiteral("Y") : QStringLiteral("N"); };
    v[QStringLiteral("spbdz")] = yn(r.spbdz);
    v[QStringLiteral("spbjf")] = yn(r.spbjf);
    v[QStringLiteral("spty")] = yn(r.spty);
    v[QStringLiteral("xg_rbh")] = cur_user.czybh;
    v[QStringLiteral("xg_rxm")] = cur_user.czyxm;
    v[QStringLiteral("xg_rq")] = now;
    // An update leaves the cj_ columns out of its statement, so what the insert stored there
    // stays.
    if (!r.update) {
        v[QStringLiteral("cj_rbh")] = cur_user.czybh;
        v[QStringLiteral("cj_rxm")] = cur_user.czyxm;
        v[QStringLiteral("cj_rq")] = now;
    }
    // Column names: the fixed ones above, and the attribute columns quoted.
    QStringList names, placeholders, assignments;
    QVariantMap params;
    int k = 0;
    // Adds one column to all the lists at once, so names and placeholders stay in step. In an
    // update the first key of the sorted map is mrgysbh, giving the name "mrgysbh", the
    // placeholder ":p0" and the assignment "mrgysbh = :p0". Numbered placeholders also spare the
    // attribute columns from having to be valid parameter names.
    auto column = [&](const QString &name, const QVariant &value) {
        const QString p = QStringLiteral("p%1").arg(k++);
        params[p] = value;
        names << name;
        placeholders << QLatin1Char(':') + p;
        assignments << name + QStringLiteral(" = :") + p;
    };
    for (auto it = v.cbegin(); it != v.cend(); ++it)
        column(it.key(), it.value());
    // Covers the formatting of the attribute values below; the statement itself runs under the
    // general message again.
    failure = QStringLiteral("保存特殊属性时出现错误!");
    for (const GoodsAttribute &a : r.attributes) {
        QString value;
        if (!a.value.isEmpty())
            format_tssx_value(a.nx, a.value, value);
        // An empty number or date is bound as null rather than as empty text.
        const bool typed = a.nx == kTssxNumber || a.nx == kTssxDate;
        column(quoteIdent(a.zdbh), value.isEmpty() && typed ? QVariant() : QVariant(value));
    }
    failure = kSaveFailed;
    if (!r.update) {
        exec(db,
             QStringLiteral("insert into sp_spb (%1) values (%2)")
                 .arg(names.join(QLatin1Char(',')), placeholders.join(QLatin1Char(','))),
             params);
    } else {
        // "key" cannot clash with the numbered parameters. The assignments also set spbh, to the
        // same value.
        params[QStringLiteral("key")] = spbh;
        exec(db, QStringLiteral("update sp_spb set %1 where spbh = :key").arg(assignments.join(QLatin1Char(','))),
             params);
    }
}

void writePictures(QSqlDatabase db, const GoodsRecord &r, const QString &spbh)
{
    const bool addresses = r.pictureStore == PictureStore::Addresses;
    // Addresses are written on every save; pictures when new or changed.
    const bool write = addresses || (r.pictureStore == PictureStore::Database && (!r.update || r.picturesChanged));
    if (!write)
        return;
    // The number is inserted but not in the set list, since on conflict the stored row already has
    // it.
    QStringList cols{QStringLiteral("spbh")}, vals{QStringLiteral(":spbh")}, set;
    QVariantMap params{{QStringLiteral("spbh"), spbh}};
    for (int slot = 1; slot <= kPictureSlots; ++slot) {
        // A slot left out of the column lists is untouched by the upsert: with slot 3 kept, t03
        // appears nowhere in the statement and its stored bytes remain.
        if (!addresses && r.update && r.keptPictures.contains(slot))
            continue; // neither read nor written: it stays as stored
        const QString col = (addresses ? QStringLiteral("wz") : QStringLiteral("t")) + slotText(slot);
        cols << col;
        vals << QLatin1Char(':') + col;
        // excluded is PostgreSQL's name for the row that was to be inserted, so each value is
        // bound once and serves both the insert and the update.
        set << col + QStringLiteral(" = excluded.") + col;
        if (addresses) {
            params[col] = r.addresses.value(slot - 1).trimmed();
        } else {
            // value() gives an empty array past the end of the list, so a list shorter than 19
            // clears the remaining slots instead of leaving them. Slots to be left alone belong in
            // keptPictures.
            const QByteArray bytes = r.pictures.value(slot - 1);
            // The null still carries the byte array type, so it is bound as a null of binary data.
            params[col] = bytes.isEmpty() ? QVariant(QMetaType::fromType<QByteArray>()) : QVariant(bytes);
        }
    }
    // An upsert, because an existing goods may have no picture row yet. The conflict clause needs
    // a unique index or constraint on spbh.
    exec(db,
         QStringLiteral("insert into sp_sp_gqtb (%1) values (%2) on conflict (spbh) do update set %3")
             .arg(cols.join(QLatin1Char(',')), vals.join(QLatin1Char(',')), set.join(QLatin1Char(','))),
         params);
}

// Pairs rows by id and takes each match out of the hash, so what remains was deleted. With 1, 2, 3
// read and 1 (edited), 3 and a new row now present, row 1 is marked changed, row 3 is not, and 2
// is returned.
template <typename Row>
QList<qint64> markRows(QList<Row> &rows, const QList<Row> &read,
                       const std::function<bool(const Row &, const Row &)> &same)
{
    QHash<qint64, const Row *> byId;
    // The hash holds pointers into the list read, which therefore must not change while this runs.
    for (const Row &r : read)
        if (r.id != 0)
            byId.insert(r.id, &r);
    for (Row &r : rows) {
        // A new row needs no flag: writeSide inserts it because its id is 0.
        if (r.id == 0)
            continue;
        // take() returns a null pointer for an id that was not read, and such a row counts as
        // changed.
        const Row *before = byId.take(r.id);
        r.changed = !before || !same(r, *before);
    }
    QList<qint64> removed;
    // Walks the list rather than the hash, whose order is arbitrary, so the ids come back in the
    // order read.
    for (const Row &r : read)
        if (byId.contains(r.id))
            removed << r.id;
    return removed;
}

} // namespace

void checkGoods(QSqlDatabase db, GoodsRecord &r, const GoodsAnswerer &ask)
{
    // Just a typed number is checked here. An update's number is fixed, and a drawn one does not
    // exist until writeGoods draws it.
    if (!r.update && !r.drawNumber) {
        r.spbh = r.spbh.trimmed();
        if (r.spbh.isEmpty())
            throw Refusal(QStringLiteral("商品编号不能为空!"), QStringLiteral("Edit1"));
        // The number names the goods' picture folder and cache file.
        if (!goodsNumberIsSafePath(r.spbh))
            throw Refusal(QStringLiteral("商品编号不能含有/或\\,也不能是.或..!"), QStringLiteral("Edit1"));
        // Gives an early answer in the usual case; two workstations can still both pass it, and
        // then the unique index decides in writeGoods.
        if (exists(db, sql::goodsByNumber, {{QStringLiteral("spbh"), r.spbh}}))
            throw Refusal(kDuplicateNumber, QStringLiteral("Edit1"));
    }
    r.spmc = r.spmc.trimmed();
    if (r.spmc.isEmpty())
        throw Refusal(QStringLiteral("商品名称不能为空!"), QStringLiteral("Edit2"));
    if (!r.update) {
        // The question is put only if the name exists, so ask is often not called at all. An empty
        // std::function would throw when it is.
        if (exists(db, sql::goodsByName, {{QStringLiteral("spmc"), r.spmc}})
            && !ask(goodsQuestions::sameName, QStringLiteral("已经存在这个商品名称了,还要添加吗?")))
            throw Refusal(QString(), QStringLiteral("Edit2"));
    } else if (r.spmc.compare(r.storedName, Qt::CaseInsensitive) != 0) {
        // Reached only if the name differs by more than case: changing "Cup" to "cup" asks
        // nothing.
        if (exists(db, sql::otherGoodsByName, {{QStringLiteral("spmc"), r.spmc}, {QStringLiteral("spbh"), r.spbh}})
            && !ask(goodsQuestions::sameName, QStringLiteral("已经存在这个商品名称了,还要修改吗?")))
            throw Refusal(QString(), QStringLiteral("Edit2"));
    }
    if (r.spdwmc.isEmpty())
        throw Refusal(QStringLiteral("库存单位不能为空!"), QStringLiteral("ComboBox1"));
    // Units supplied by the caller save the query; an empty list supplied is still used, and
    // refuses every unit.
    const QStringList choices = r.unitChoices ? *r.unitChoices : unitNames(db);
    if (!choices.contains(r.spdwmc, Qt::CaseSensitive))
        throw Refusal(QStringLiteral("没有这个库存单位,请从下拉框中选择!"), QStringLiteral("ComboBox1"));
    // The number is looked up, not the name; an empty name means no category and skips the query.
    if (!r.spflmc.isEmpty() && !exists(db, sql::category, {{QStringLiteral("flbh"), r.spflbh}}))
        throw Refusal(QStringLiteral("没有这个分类名称!"), QStringLiteral("Edit12"));
    // Holds pointers so that checkNumber can rewrite the record's own texts. The order of the
    // entries decides which box is refused first.
    const std::tuple<QString *, const QString *, const char *, const char *> numbers[] = {
        {&r.spcbj, &cur_sz.dj, "成本价", "Edit7"},    {&r.spjj, &cur_sz.dj, "进价", "Edit8"},
        {&r.spbj, &cur_sz.dj, "报价", "Edit15"},      {&r.spzdbj, &cur_sz.dj, "最低报价", "Edit16"},
        {&r.sppfj, &cur_sz.dj, "批发价", "Edit17"},   {&r.spsj, &cur_sz.dj, "零售价", "Edit9"},
        {&r.spkcxx, &cur_sz.sl, "库存下限", "Edit6"}, {&r.spkcsx, &cur_sz.sl, "库存上限", "Edit5"}};
    for (const auto &[text, mask, caption, box] : numbers)
        checkNumber(*text, *mask, QString::fromUtf8(caption), QString::fromLatin1(box));
    const double lower = parseNumber(r.spkcxx), upper = parseNumber(r.spkcsx);
    // An upper limit of 0 means none: lower 10 with upper 0 passes, lower 10 with upper 5 is
    // refused.
    if (upper > 0 && lower > upper)
        throw Refusal(QStringLiteral("库存下限不能大于库存上限!"), QStringLiteral("Edit6"));
    checkNumber(r.sphlkcl, cur_sz.sl, QStringLiteral("合理库存量"), QStringLiteral("Edit85"));
    r.mrgysbh = r.mrgysbh.trimmed();
    if (!r.mrgysbh.isEmpty()) {
        const std::optional<Partner> p = findPartner(db, r.mrgysbh);
        if (!p)
            throw Refusal(QStringLiteral("供应商信息中没有这个默认供应商编号!"), QStringLiteral("Edit86"));
        if (p->disabled)
            throw Refusal(QStringLiteral("这个默认供应商编号已经被停用,不能再用!"), QStringLiteral("Edit86"));
        // The stored name replaces whatever the record held, so number and name always belong
        // together; without a number the name is cleared below.
        r.mrgysmc = p->name;
    } else {
        r.mrgysmc.clear();
    }
    if (!r.spzk.trimmed().isEmpty()) {
        bool ok = false;
        const double v = parseNumber(r.spzk, &ok);
        if (!ok)
            throw Refusal(QStringLiteral("您输入的不是小数类型的折扣(0到1)!"), QStringLiteral("Edit88"));
        r.spzk = formatFloat(cur_sz.common, v);
        // The range is tested on the rounded value: under a mask of two decimals 1.004 becomes 1
        // and passes, 1.006 becomes 1.01 and is refused.
        const double rounded = roundByMask(v, cur_sz.common);
        if (rounded < 0)
            throw Refusal(QStringLiteral("折扣(0到1)不能小于零!"), QStringLiteral("Edit88"));
        if (rounded > 1)
            throw Refusal(QStringLiteral("折扣(0到1)不能大于1!"), QStringLiteral("Edit88"));
    } else {
        r.spzk.clear();
    }
    r.sptxm = r.sptxm.trimmed();
    // Counts by index because the refusal carries the attribute's position as well as the box.
    for (qsizetype i = 0; i < r.attributes.size(); ++i) {
        const GoodsAttribute &a = r.attributes[i];
        if (a.required && a.value.trimmed().isEmpty())
            throw Refusal(a.zdmc + QStringLiteral("是必填项!"), QStringLiteral("DBGridEh44"), int(i));
    }
}

QString writeGoods(QSqlDatabase db, const GoodsRecord &r)
{
    QString failure = kSaveFailed;
    QString spbh = r.spbh.trimmed();
    // a picture past the bound is refused before anything is written
    for (const QByteArray &picture : r.pictures)
        if (picture.size() > kMaxPictureBytes)
            throw Refusal(pictureTooLargeToSaveText());
    try {
        Transaction tx(db);
        // Read once, so the link stamps and the goods row's own times agree within a save.
        const QDateTime now = serverNow(db);
        if (r.drawNumber && !r.update) {
            spbh = next_doc_number(1, cur_sz.sp_lshws, QStringLiteral("SPBH"), cur_sz.sp_qz, QStringLiteral("商品编号"),
                                   QStringLiteral("sp_spb"), QStringLiteral("spbh"), QDateTime(), db);
            // The drawn number gets the same path test that checkGoods applies to a typed one.
            if (spbh.isEmpty() || !goodsNumberIsSafePath(spbh))
                throw Refusal(QStringLiteral("生成编号时出现错误!"));
        }
        // Locks the goods row before anything is written, so a delete or update of it elsewhere
        // waits until this transaction ends. No row means it has already gone.
        if (r.update && !exec(db, sql::lockGoods, {{QStringLiteral("spbh"), spbh}}).next())
            throw Refusal(QStringLiteral("这个商品已经被删除了,不能再修改!"));
        const bool stamp = !r.update;
        // Set ahead of each step, since the catch blocks below use whichever text was set last.
        failure = r.update ? QStringLiteral("保存客户--商品关联时出现错误!")
                           : QStringLiteral("保存客户--商品关联信息时出现错误!");
        writeSide<GoodsLink>(db, customerTable(), spbh, r.update, r.customers, r.removedCustomers,
                             [&](const GoodsLink &l) { return linkJson(l, true, stamp, now); });
        failure = r.update ? QStringLiteral("保存供应商--商品关联时出现错误!")
                           : QStringLiteral("保存供应商--商品关联信息时出现错误!");
        writeSide<GoodsLink>(db, supplierTable(), spbh, r.update, r.suppliers, r.removedSuppliers,
                             [&](const GoodsLink &l) { return linkJson(l, false, stamp, now); });
        failure = QStringLiteral("保存多单位时出现错误!");
        writeSide<GoodsUnit>(db, unitTable(), spbh, r.update, r.units, r.removedUnits, unitJson);
        failure = kSaveFailed;
        // The goods row follows its links and units, so for a new goods those are written while
        // sp_spb has no row of that number yet.
        writeHeader(db, r, spbh, now, failure);
        writePictures(db, r, spbh);
        tx.commit();
    } catch (const Refusal &) {
        // A refusal already has its own text and is passed on unchanged.
        throw;
    } catch (const DbError &e) {
        // Another workstation saved the same number meanwhile: the unique index answers.
        if (e.sqlState == QLatin1String("23505") && e.message.contains(QLatin1String("sp_spb_spbh")))
            throw Refusal(kDuplicateNumber);
        // A unique violation (SQLSTATE 23505) whose message does not name sp_spb_spbh also ends
        // here, with the text of the step that failed.
        throw Refusal(saveFailureText(e, failure));
    } catch (const std::exception &e) {
        throw Refusal(saveFailureText(e, failure));
    }
    // The record is const, so a drawn number reaches the caller through this value alone.
    return spbh;
}

QString saveGoods(QSqlDatabase db, GoodsRecord &record, const GoodsAnswerer &ask)
{
    // A refusal leaves by exception, so nothing is written; the record keeps the texts normalised
    // up to that point.
    checkGoods(db, record, ask);
    return writeGoods(db, record);
}

QList<qint64> markChanges(QList<GoodsLink> &rows, const QList<GoodsLink> &read)
{
    return markRows<GoodsLink>(rows, read, [](const GoodsLink &a, const GoodsLink &b) {
        // Prices are compared exactly, before the rounding that linkJson applies, so even a
        // difference below the mask marks the row changed.
        return a.partner == b.partner && a.price == b.price && a.unit == b.unit && a.partNumber == b.partNumber
               && a.memo == b.memo && a.czybh == b.czybh && a.czyxm == b.czyxm && a.czrq == b.czrq;
    });
}

QList<qint64> markChanges(QList<GoodsUnit> &rows, const QList<GoodsUnit> &read)
{
    return markRows<GoodsUnit>(rows, read, [](const GoodsUnit &a, const GoodsUnit &b) {
        return a.dwmc == b.dwmc && a.snone == b.snone && a.sntwo == b.sntwo;
    });
}

std::optional<Partner> findPartner(QSqlDatabase db, const QString &wldwbh)
{
    QSqlQuery q = exec(db, sql::partner, {{"bh", wldwbh}});
    if (!q.next())
        return std::nullopt;
    // Only an exact "Y" disables a partner; a null or any other value leaves it usable.
    return Partner{q.value(0).toString(), q.value(1).toString() == QLatin1String("Y")};
}

QStringList unitNames(QSqlDatabase db)
{
    QStringList names;
    QSqlQuery q = exec(db, sql::units);
    while (q.next())
        names << q.value(0).toString();
    return names;
}

QString linksStatement(bool customer)
{
    return customer ? sql::customerLinks : sql::supplierLinks;
}

QString unitsStatement()
{
    return sql::unitRows;
}

QString nameSuggestionsStatement()
{
    return sql::suggest;
}

QString emptyGoodsStatement()
{
    return sql::emptyGoods;
}

std::optional<GoodsPictureRow> readPictureRow(QSqlDatabase db, const QString &spbh)
{
    // The bound is the same constant above which writeGoods refuses a picture.
    QSqlQuery q = exec(db, sql::pictureRow, {{"spbh", spbh}, {"maxbytes", kMaxPictureBytes}});
    if (!q.next())
        return std::nullopt;
    GoodsPictureRow row;
    // Both lists get an entry for every slot, so slot n is at index n - 1, the layout
    // writePictures expects; a null address becomes an empty text.
    for (int slot = 1; slot <= kPictureSlots; ++slot) {
        row.pictures << storedPictureOf(q, slot);
        row.addresses << q.value(QStringLiteral("wz") + slotText(slot)).toString();
    }
    return row;
}

} // namespace qv::goods
