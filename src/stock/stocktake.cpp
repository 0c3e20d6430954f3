/*
 * Fills a stocktake from a warehouse's book stock, declares its list and edit window on the
 * document frames, and checks its lines on saving. The scope (warehouse, type, category code)
 * steers it all: startStocktake gets it from the picker, startStocktakeOn writes it into the
 * read-only header boxes and stocktakeFill turns it into line maps, which are posted to the
 * window's dataset. On saving, the checks of stocktakeEditConfig read the type and category back
 * from those boxes. The window must be cleared and its settings loaded before the fill, which
 * takes its price source from the lines. Kind, family and column tables are statics built on first
 * use.
 */
#include "stock/stocktake.h"

#include "goods/stocktake_figures.h"
#include "login/login_state.h"
#include "platform/db/db.h"
#include "platform/db/lock_wait.h"
#include "shell/cur_sz.h"
#include "shell/sql_where.h"
#include "documents/doc_draft.h"
#include "documents/doc_lines.h"
#include "platform/core/messages.h"
#include "platform/db/refusal.h"
#include "stock/sp_ckandspflselect.h"
#include "stock/sp_djdr_sppd.h"
#include "stock/sp_sppdgl.h"
#include "stock/sp_sppdgladd.h"
#include "stock/sp_sppdglfind.h"
#include "stock/sp_sppdglsz.h"
#include "shell/pickers.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace qv::stock {

namespace {

// Any format other than Text also makes stocktakeLineFields declare the column as a Float field,
// so these decide how a line stores the value as well as how the list shows it.
constexpr auto Q = docs::ColumnFormat::Quantity;
constexpr auto P = docs::ColumnFormat::Price;
constexpr auto A = docs::ColumnFormat::Amount;

// The book stock of a warehouse with its goods; the price by the source
// (:src) and the cost method (:method). %1 the goods-entered attribute
// values, %2 the warehouse-kept ones, %3 a further condition, %4 the
// warehouse-kept attributes in the order.
const QString kFillSql = QStringLiteral(
    "select g.spbh, g.spmc, g.spgg, g.spdwmc, g.spflbh, g.spflmc, g.sptxm,"
    " k.kcsl, k.qcsl, k.qcdj, k.rksl, k.cksl, k.kcdj,"
    " case :src when '1' then g.spcbj when '2' then g.spjj when '3' then g.spbj when '4' then g.spzdbj"
    " when '5' then g.sppfj when '6' then g.spsj when '7' then 0"
    " else case :method when '商品成本价' then g.spcbj when '商品进价' then g.spjj else k.kcdj end end as dj%1%2"
    " from sp_spkcb as k join sp_spb as g on g.spbh = k.spbh"
    " where k.ckbh = :ckbh%3 order by k.spbh%4, k.id");

} // namespace

// Copies each record whole into a map under its column names, then lays the recomputed figures
// over the raw ones. The attribute columns, whose names vary with the login's settings, thus reach
// the line without being named here.
QList<QVariantMap> stocktakeFill(QSqlDatabase db, const StocktakeScope &scope, const QString &priceSource,
                                 const QString &costMethod)
{
    // The SQL's price case sends any source it does not know to the cost method branch, so an
    // unlisted source has to be stopped here or it would be priced like "8". The goods type also
    // ends here with an empty list, as its lines are entered by hand.
    static const QStringList sources{"1", "2", "3", "4", "5", "6", "7", "8"};
    if (scope.pdlx == kByGoods || !sources.contains(priceSource))
        return {};
    QVariantMap params{{"src", priceSource}, {"method", costMethod}, {"ckbh", scope.ckbh}};
    QString condition;
    // The goods type has already returned, so the other case is the whole warehouse, which keeps
    // the condition empty and leaves ckbh as the sole filter.
    if (scope.pdlx == kByCategory) {
        SqlWhere where;
        // a category selects itself and the categories below it: 01 takes 0102, not 02
        where.startsWith(QStringLiteral("g.spflbh"), scope.spflbh);
        // The " and " goes in only together with a condition, since a dangling one would break the
        // statement.
        if (!where.conditions().isEmpty()) {
            condition = QStringLiteral(" and ") + where.conditions();
            // The values bound for the condition join the fixed ones in one map, where insert
            // replaces an equal key; the builder's parameter names must therefore stay different
            // from src, method and ckbh.
            for (auto it = where.params().cbegin(); it != where.params().cend(); ++it)
                params.insert(it.key(), it.value());
        }
    }
    // the attribute columns come from the login's checked and quoted fragments
    const QString sql =
        kFillSql.arg(qv::login::tssx_fragment(qv::login::GoodsSelect, QStringLiteral("g")),
                     qv::login::tssx_fragment(qv::login::WarehouseSelect, QStringLiteral("k")), condition,
                     qv::login::tssx_fragment(qv::login::WarehouseGroup, QStringLiteral("k")));
    QSqlQuery q = qv::exec(db, sql, params);
    QList<QVariantMap> lines;
    while (q.next()) {
        const QSqlRecord r = q.record();
        QVariantMap m;
        for (int i = 0; i < r.count(); ++i)
            m.insert(r.fieldName(i), q.value(i));
        // Reads back from the map just filled; a database null becomes 0 here, so the figures need
        // no null handling.
        const auto num = [&m](const char *f) { return m.value(QString::fromLatin1(f)).toDouble(); };
        // Quantities and prices go in, and the difference and the amounts come out. A book
        // quantity of 12 gives kcsl 12 and pdsl 12, so a line nobody recounts stays at its book
        // quantity.
        goods::StocktakeFigures in;
        in.kcsl = num("kcsl");
        in.pdsl = in.kcsl; // counted = book until the count is typed
        in.dj = num("dj");   // a price the goods lack is 0
        in.qcsl = num("qcsl");
        in.qcdj = num("qcdj");
        in.rksl = num("rksl");
        in.cksl = num("cksl");
        in.kcdj = num("kcdj");
        const goods::StocktakeFigures f = goods::stocktakeFigures(in);
        // The inputs are written back along with the results: they replace the raw column values
        // of the same name, so a null price is stored in the line as 0 and agrees with the amounts
        // computed from it.
        const std::pair<const char *, double> values[] = {
            {"kcsl", f.kcsl}, {"pdsl", f.pdsl}, {"dj", f.dj},     {"qcsl", f.qcsl}, {"qcdj", f.qcdj},
            {"rksl", f.rksl}, {"cksl", f.cksl}, {"kcdj", f.kcdj}, {"sysl", f.sysl}, {"kcje", f.kcje},
            {"pdje", f.pdje}, {"syje", f.syje}, {"qcje", f.qcje}, {"rkje", f.rkje}, {"ckje", f.ckje}};
        for (const auto &[name, value] : values)
            m.insert(QString::fromLatin1(name), value);
        m.insert(QStringLiteral("bz"), QString());
        m.insert(QStringLiteral("id"), 0); // a new line of the change log
        lines << m;
    }
    // Empty as well when the warehouse or category has no stock rows; startStocktakeOn treats that
    // as a successful fill and opens the entry on an empty grid.
    return lines;
}

const DocKind &stocktakeKind()
{
    static const DocKind k = [] {
        DocKind k = kindOf({.code = "sppd", .name = "商品盘点", .prefix = "KF", .module = "库存管理",
                            .rights = "06b1f2", .documentWord = "商品盘点"});
        k.importWindow = QStringLiteral("Tsp_djdr_sppd_frm");
        // approval posts the differences both ways: the questions say the
        // stock is adjusted; no sign questions and no negative-stock check
        k.movesStock = true;
        k.movesBothWays = true;
        k.negativeLineQuestions = DocKind::NegativeLineQuestions::None;
        k.negativeStockCheck = false;
        k.openEditWindow = docs::editWindowOf(sp_sppdgladd_frm);
        // 导入: counted quantities from a workbook, each row a stocktake line
        // of the window's warehouse (the stocktake pick mode)
        k.importLines = [](docs::DocEditWindow *w) {
            // The family is asked for when an import runs, not while the kind is being built:
            // stocktakeFamily itself calls stocktakeKind, and entering this static's
            // initialisation a second time would be undefined behaviour.
            docs::runDocImport(docs::makeImportDialog(stocktakeFamily(), w), w->lines()->pickTarget(4));
        };
        return k;
    }();
    return k;
}

// A static inside the function is built on the first call, so other initialisers may use the table
// whatever the order in which source files are initialised.
const docs::DocColumns &stocktakeHeaderColumns()
{
    static const docs::DocColumns c = {
        {"djbh", "单据编号", 88},     {"kdrq", "盘点日期", 70},   {"pdlx", "盘点类型", 130},
        {"ckmc", "盘点仓库", 80},     {"spflmc", "商品分类名称", 80}, {"ze", "盘点总额", 70, A, true},
        {"sfsh", "审核", 40},         {"shrxm", "审核人", 50},    {"sfzf", "作废", 40},
        {"zfrxm", "作废人", 50},      {"jbrxm", "经办人", 50},    {"czyxm", "操作员", 50},
        {"czrq", "操作日期", 110},    {"shrq", "审核日期", 110},  {"zfrq", "作废日期", 110},
        {"bz", "备注", 150}};
    return c;
}

// Serves three users: the list shows these columns, stocktakeLineFields takes its numeric fields
// from them and stocktakeGridColumns its captions. Removing a numeric column here also removes its
// dataset field.
const docs::DocColumns &stocktakeLineColumns()
{
    static const docs::DocColumns c = {
        {"spbh", "商品编号", 60},        {"spmc", "商品名称", 150},       {"spgg", "商品规格", 80},
        {"spflmc", "分类名称", 80},      {"spdwmc", "库存单位", 60},      {"kcsl", "库存数量", 70, Q, true},
        {"pdsl", "盘点数量", 70, Q, true}, {"sysl", "损溢数量", 70, Q, true}, {"dj", "单价", 70, P},
        {"kcje", "库存金额", 70, A, true}, {"pdje", "盘点金额", 70, A, true}, {"syje", "损溢金额", 70, A, true},
        {"qcdj", "期初单价", 70, P},     {"qcsl", "期初数量", 70, Q, true}, {"rksl", "入库数量", 70, Q, true},
        {"cksl", "出库数量", 70, Q, true}, {"qcje", "期初金额", 70, A, true}, {"rkje", "入库金额", 70, A, true},
        {"ckje", "出库金额", 70, A, true}, {"sptxm", "条码", 90},         {"bz", "备注", 150}};
    return c;
}

const docs::DocFamily &stocktakeFamily()
{
    static const docs::DocFamily f = [] {
        docs::DocFamily f = docs::familyOf(stocktakeKind(), QStringLiteral("kcgl_sppdgl"));
        f.headerColumns = stocktakeHeaderColumns();
        f.lineColumns = stocktakeLineColumns();
        f.list.lineAttributeMode = QStringLiteral("djhz");
        f.list.borderIcons = false; // a fixed-border MDI child without border icons
        // The counted amount, the same field as the edit lines' totalField; the two have to change
        // together for list and edit window to total the same thing.
        f.list.capitalTotal.lineField = QStringLiteral("pdje");
        // 打印 ends without a word when the preview fails
        f.list.printFailure = qv::OnFailure::ignored();
        // the approval refuses a negative count with the list's own text and
        // stands on the line
        f.list.approveLineFloor = {QStringLiteral("pdsl"), QStringLiteral("0"),
                                   QStringLiteral("商品编号%1的盘点数量不能小于0!")};
        // Handed over as a function, so the edit configuration is built when asked for, while the
        // query, settings and import configurations below are built once and kept with the family.
        f.edit = stocktakeEditConfig;
        f.openList = docs::mdiWindowOf(sp_sppdgl_frm);
        f.query = stocktakeQuery();
        f.settings = stocktakeSettings();
        f.import = stocktakeImport();
        f.makeQueryDialog = docs::queryDialogOf<Tsp_sppdglfind_frm>();
        f.makeSettingsDialog = docs::settingsDialogOf<Tsp_sppdglsz_frm>();
        f.makeImportDialog = docs::importDialogOf<Tsp_djdr_sppd_frm>();
        return f;
    }();
    return f;
}


namespace {

using docs::DocColumn;
using docs::FieldKind;
using docs::HeaderField;

// Compared as exact text with an attribute's sjlrfs. Were the wording to differ, the attribute
// would drop out of the line key and two stock rows of one goods item would pass for duplicates.
const QString kPerWarehouse = QStringLiteral("在单据中录入(仓库要区分)");

/// The key the save's duplicate check compares: the goods number and the
/// line's value of each attribute kept per warehouse (an empty value one
/// blank), letter case ignored as the stock rows ignore it.
QString stocktakeLineKey(const QVariantMap &line, const QStringList &perWarehouse)
{
    // With two such attributes, goods " a01 " with the values "Red" and empty gives "A01+RED+ ".
    QString key = line.value(QStringLiteral("spbh")).toString().trimmed().toUpper();
    for (const QString &zd : perWarehouse) {
        // Unlike the goods number, the value is not trimmed: empty and one blank give the same
        // key, but "a" and "a " differ.
        const QString v = line.value(zd).toString();
        key += QLatin1Char('+') + (v.isEmpty() ? QStringLiteral(" ") : v.toUpper());
    }
    return key;
}

/// A read-only text box the scope fills.
HeaderField scopeField(const char *name, const char *caption, const char *column, int width)
{
    HeaderField f = docs::headerField(QString::fromLatin1(name), QString::fromUtf8(caption),
                                      QString::fromLatin1(column), FieldKind::Text, 1);
    // The lines were filled for this scope and the save checks them against it, so typing over the
    // box would separate the header from its lines.
    f.readOnly = true;
    f.width = width;
    return f;
}

// The text fields are listed by hand and the numeric ones taken from stocktakeLineColumns. The
// fill is copied by dataset field name, so a value without a field never reaches the window.
// spflbh has no grid column but is needed by the category check.
QList<docs::DocLineField> stocktakeLineFields()
{
    using qv::FieldType;
    QList<docs::DocLineField> f{{"id", FieldType::Integer, {}},
                                {"djbh", FieldType::String, "单据编号", 100},
                                {"spbh", FieldType::String, "商品编号", 100},
                                {"spmc", FieldType::String, "商品名称", 100},
                                {"spgg", FieldType::String, "商品规格", 100},
                                {"spflbh", FieldType::String, "分类编号", 250},
                                {"spflmc", FieldType::String, "分类名称", 100},
                                {"spdwmc", FieldType::String, "库存单位", 100},
                                {"sptxm", FieldType::String, "条码", 100},
                                {"bz", FieldType::String, "备注", 250}};
    // Text columns are skipped because they are already listed above; a new text column has to be
    // added there too.
    for (const DocColumn &c : stocktakeLineColumns())
        if (c.format != docs::ColumnFormat::Text)
            f << docs::DocLineField{c.field, FieldType::Float, c.title};
    // Not a list column, so the loop misses it, yet it is one of the inputs of the stocktake
    // figures.
    f << docs::DocLineField{"kcdj", FieldType::Float, "库存单价"};
    return f;
}

QList<docs::DocLineColumn> stocktakeGridColumns()
{
    // design order; the goods, count, price and remark are typed, the rest follows
    static const QStringList typed{"spbh", "spmc", "spgg", "spflmc", "pdsl", "dj", "bz", "sptxm"};
    static const char *order[] = {"spbh", "spmc", "spgg", "spflmc", "spdwmc", "kcsl", "pdsl", "dj", "bz", "sptxm", "sysl",
                                  "kcje", "pdje", "syje", "qcdj", "qcsl", "rksl", "cksl", "qcje", "rkje", "ckje"};
    static const QHash<QString, int> widths{{"spbh", 80}, {"spmc", 150}, {"spgg", 80}, {"spflmc", 80},
                                            {"spdwmc", 60}, {"bz", 90},   {"sptxm", 120}};
    QList<docs::DocLineColumn> out;
    // The caption is looked up by field name, and a name missing from stocktakeLineColumns would
    // get an empty one. Width falls back to 70, and the last value is true for fields outside
    // `typed`: pdsl gets 70 and false, sysl 70 and true.
    for (const char *name : order) {
        const QString field = QString::fromLatin1(name);
        QString title;
        for (const DocColumn &c : stocktakeLineColumns())
            if (field == c.field)
                title = c.title;
        out << docs::DocLineColumn{field, title, widths.value(field, 70), false, !typed.contains(field)};
    }
    return out;
}

// Together with priceFields in the edit configuration these name the numeric line columns by sort;
// a new numeric column belongs in one of the three.
const QString kQuantities = QStringLiteral("kcsl,pdsl,sysl,qcsl,rksl,cksl");
const QString kAmounts = QStringLiteral("kcje,pdje,syje,qcje,rkje,ckje");

} // namespace

// Stops at the first line that fails and returns its index with the message, so one refusal points
// at one line; no value means that all lines passed.
std::optional<qv::Refusal> checkStocktakeLines(const QList<QVariantMap> &lines, const QString &pdlx,
                                               const QString &spflbh)
{
    try {
        // Attributes kept per warehouse split one goods item into several stock rows. Two lines of
        // A01 in red and blue are distinct if colour is such an attribute; otherwise both have the
        // key "A01" and the second is refused.
        QStringList perWarehouse;
        for (const qv::login::SpecialAttribute &a : qv::login::loaded_special_attributes())
            if (a.sjlrfs == kPerWarehouse)
                perWarehouse << a.zdbh;
        QSet<QString> keys;
        for (int i = 0; i < lines.size(); ++i) {
            const QVariantMap &line = lines[i];
            const QString spbh = line.value(QStringLiteral("spbh")).toString().trimmed();
            // Tested before the key, so that blank lines are reported as blank and not as
            // duplicates of each other.
            if (spbh.isEmpty())
                return qv::Refusal(QStringLiteral("网格中的商品编号不能为空!"), {}, i);
            const QString key = stocktakeLineKey(line, perWarehouse);
            if (keys.contains(key))
                return qv::Refusal(QStringLiteral("网格中的商品编号") + spbh + QStringLiteral("重复,请删除后再保存!"), {}, i);
            keys.insert(key);
            const QString category = line.value(QStringLiteral("spflbh")).toString();
            // The same prefix rule as the fill: category 01 accepts goods of 01 and 0102 and
            // refuses 02. An empty code on either side is refused first, because every text starts
            // with an empty prefix.
            if (pdlx == kByCategory
                && (spflbh.isEmpty() || category.isEmpty() || !category.startsWith(spflbh, Qt::CaseInsensitive)))
                return qv::Refusal(QStringLiteral("网格中的商品编号") + spbh
                                       + QStringLiteral("不属于盘点的商品分类,请删除后再保存!"),
                                   {}, i);
        }
    } catch (const std::exception &e) {
        // A failure while checking becomes a refusal without a line index, so the caller handles
        // it like any other refusal.
        return qv::Refusal(qv::failureText(e, QStringLiteral("验证明细信息时出现错误!")));
    }
    return std::nullopt;
}

docs::DocEditConfig stocktakeEditConfig()
{
    const DocKind &kind = stocktakeKind();
    docs::DocEditConfig c;
    c.kind = kind;
    c.captionAdd = QStringLiteral("添加商品盘点");
    c.captionUpdate = QStringLiteral("修改商品盘点");
    c.captionLook = QStringLiteral("查看商品盘点");
    c.party = docs::PartyRole::partner();
    QList<HeaderField> base = docs::partnerHeaderFields(QStringLiteral("盘点日期"), QStringLiteral("往来单位"), {});
    // Keeps three boxes of the shared partner header and drops the rest. They are matched by name,
    // so renaming one in the shared header would make it vanish here without an error.
    for (const HeaderField &f : base)
        if (f.name == QLatin1String("DateTimePicker1") || f.name == QLatin1String("Edit1")
            || f.name == QLatin1String("Edit2"))
            c.fields << f;
    HeaderField type = docs::headerField(QStringLiteral("Edit3"), QStringLiteral("盘点类型"), QStringLiteral("pdlx"),
                                         FieldKind::Register, 1);
    type.items = {kWholeWarehouse, kByCategory, kByGoods};
    type.readOnly = true;
    type.alwaysRequired = true;
    type.width = 130;
    // Starts from the shared warehouse box and takes away its button, picker and settings item:
    // the warehouse comes from the scope, and changing it later would leave lines of another
    // warehouse below it.
    HeaderField warehouse = docs::warehouseField(QStringLiteral("盘点仓库"));
    warehouse.name = QStringLiteral("Edit120");
    warehouse.button.clear();
    warehouse.pick = nullptr;
    warehouse.item.clear();
    warehouse.readOnly = true;
    HeaderField categoryName = scopeField("Edit121", "商品分类名称", "spflmc", 110);
    // Hidden from the operator, who sees the category's name, but needed in the draft: the
    // category check reads the code from this box.
    HeaderField categoryCode = scopeField("Edit_spflbh", "分类编号", "spflbh", 80);
    categoryCode.hidden = true;
    HeaderField number = docs::headerField(QStringLiteral("Edit6"), QStringLiteral("单据编号"), QStringLiteral("djbh"),
                                           FieldKind::Number, 1);
    number.width = 130;
    HeaderField remark =
        docs::headerField(QStringLiteral("Edit10"), QStringLiteral("备注"), QStringLiteral("bz"), FieldKind::Text, 2);
    remark.width = 300;
    c.fields << type << warehouse << categoryName << categoryCode << number << remark;

    c.lines.kind = kind;
    c.lines.fields = stocktakeLineFields();
    c.lines.columns = stocktakeGridColumns();
    c.lines.sourceLink = false;
    c.lines.discountColumn = false;
    c.lines.stockPrice = true;
    // Negative counts may be entered; the save asks about them and the approval refuses them.
    c.lines.negativeAllowed = true;
    c.lines.defaultPriceSource = QStringLiteral("8");
    // Differs from a filled line, which stocktakeFill presets to the book quantity.
    c.lines.defaultQuantity = QStringLiteral("0");
    c.lines.goodsPickerMode = 4; // append; the ellipsis replaces in 104
    c.lines.rowHighlight = true;
    c.lines.itemTable.clear();
    c.lines.attributeMode = QStringLiteral("djhz");
    c.lines.quantityFields = kQuantities;
    c.lines.amountFields = kAmounts;
    c.lines.priceFields = QStringLiteral("dj,qcdj");
    c.lines.scheme.figures = [](qv::Dataset &line) { goods::applyStocktakeFigures(line); };
    c.lines.scheme.postFillMode = 149;
    c.lines.scheme.totalField = QStringLiteral("pdje");
    // The frame's sign questions are off here, in askNegative and in the kind, because the last
    // check below asks about negative counts and prices in its own words.
    c.lines.scheme.signQuestions = false;
    c.lineSources = {docs::LineSource::stock(QStringLiteral("N3"), 4)};
    // the ellipsis, 商品信息, 商品库存信息 and 导入 end without a word on a refused pending line
    c.quietPendingRefusal = docs::quietLinePickers;
    const QString n = QStringLiteral("N");
    // Neither column has a header box; a stocktake is stored as not approved and not voided.
    c.fixedColumns = {{QStringLiteral("sfsh"), n}, {QStringLiteral("sfzf"), n}};
    c.askNegative = false;
    // a whole warehouse or a category may hold no stock rows: the save stores
    // such a stocktake without lines, and refuses only a count by goods
    // without one (the Questions check below)
    c.linesRequired = false;
    c.newDocument.start = startStocktake;
    c.newDocument.unsavedQuestion = QStringLiteral("此次盘点的数据没有保存,是否要开新单?");
    c.checks << docs::DocCheck{docs::DocCheck::At::AfterRequired,
                               [](QSqlDatabase, docs::DocDraft &draft,
                                  const docs::DocAnswerer &) -> std::optional<qv::Refusal> {
                                   // An empty type matches neither the category test nor the goods
                                   // test further down, so it has to be refused before them.
                                   if (draft.value(QStringLiteral("Edit3")).isEmpty())
                                       return qv::Refusal(QStringLiteral("盘点类型不能为空!"), QStringLiteral("Edit3"));
                                   return std::nullopt;
                               }}
             << docs::DocCheck{docs::DocCheck::At::Lines,
                               [](QSqlDatabase, docs::DocDraft &draft, const docs::DocAnswerer &) {
                                   // Header values are read by box name, so renaming Edit3 or
                                   // Edit_spflbh above means changing these checks as well.
                                   return checkStocktakeLines(draft.lines, draft.value(QStringLiteral("Edit3")),
                                                              draft.value(QStringLiteral("Edit_spflbh")));
                               }}
             << docs::DocCheck{
                    docs::DocCheck::At::Questions,
                    [](QSqlDatabase, docs::DocDraft &draft,
                       const docs::DocAnswerer &answer) -> std::optional<qv::Refusal> {
                        // A missing or empty value reads as 0 and does not count as negative.
                        const auto below = [&draft](const char *field) {
                            for (const QVariantMap &line : draft.lines)
                                if (line.value(QString::fromLatin1(field)).toDouble() < 0)
                                    return true;
                            return false;
                        };
                        // Without an answerer the question counts as answered no. The refusal
                        // carries no text, since the operator has just made the choice and needs
                        // no message about it.
                        if (below("pdsl")
                            && !(answer && answer({QStringLiteral("negativeCount"),
                                                   QStringLiteral("存在着一些商品的盘点数量小于零,是否真的要保存?")})))
                            return qv::Refusal(QString());
                        if (below("dj")
                            && !(answer && answer({QStringLiteral("negativePrice"),
                                                   QStringLiteral("存在着一些商品的单价小于零,是否真的要保存?")})))
                            return qv::Refusal(QString());
                        // With no lines neither question above is asked, so this is the first
                        // thing the operator sees.
                        if (draft.value(QStringLiteral("Edit3")) == kByGoods && draft.lines.isEmpty())
                            return qv::Refusal(QStringLiteral("网格中的商品编号不能为空!"));
                        return std::nullopt;
                    }};
    return c;
}

bool startStocktakeOn(docs::DocEditWindow *window, const StocktakeScope &scope, const QString &ckmc,
                      const QString &spflmc)
{
    // the entry stays open through the fill, so the settings' entry box
    // keeps the focus they gave it; a scope without a fill closes it again
    window->clear_dj_data();
    // Comes after the clearing and before the fill, which reads the price source from the lines'
    // pricing. The header values follow both steps so that the clearing cannot wipe them.
    window->get_dj_sz();
    window->setHeaderValue(QStringLiteral("ckmc"), ckmc);
    window->setHeaderValue(QStringLiteral("pdlx"), scope.pdlx);
    window->setHeaderValue(QStringLiteral("spflmc"), spflmc);
    window->setHeaderValue(QStringLiteral("spflbh"), scope.spflbh);
    // Without a warehouse there is nothing to fill from: the scope stays in the header, the entry
    // is closed and the caller gets false.
    if (scope.ckbh.isEmpty()) {
        window->enableEntry(false);
        return false;
    }
    docs::DocLines *lines = window->lines();
    QList<QVariantMap> rows;
    try {
        // All rows are read before the dataset is touched, so a database error leaves no
        // half-filled grid.
        rows = stocktakeFill(qv::conn(), scope, lines->pricing().priceSource, cur_sz.spcbjsfs);
    } catch (const qv::DbError &e) {
        window->enableEntry(false);
        qv::ensureConnected();
        qv::showInfo(qv::failureText(e, QStringLiteral("查询商品库存信息时出现错误!")), window);
        return false;
    }
    qv::Dataset *ds = lines->lines();
    // For the goods type there are no rows; the loop does nothing and the entry opens on an empty
    // grid.
    for (const QVariantMap &row : std::as_const(rows)) {
        ds->append();
        // Goes by the dataset's fields, so row values without a field are passed over. The fill's
        // id of 0 is not copied, which leaves the field as the append set it.
        for (int i = 0; i < ds->fieldCount(); ++i) {
            const qv::Field *f = ds->fieldAt(i);
            if (!f->isReadOnly() && row.contains(f->name()) && f->name() != QLatin1String("id"))
                ds->setValue(f->name(), row.value(f->name()));
        }
        ds->post();
    }
    // The appends leave the cursor on the last line; entry begins at the first.
    ds->first();
    window->enableEntry(true);
    return true;
}

// The picker runs before anything is cleared, so cancelling it leaves the document in the window
// as it was.
bool startStocktake(docs::DocEditWindow *window)
{
    const auto ck = qv::pick(sp_ckandspflselect_frm, window->pickers());
    if (!ck)
        return false;
    // The scope is filled by position with warehouse, type and category code. All three are
    // strings, so a swapped pair would still compile.
    return startStocktakeOn(window, {ck->ckbh, ck->pdlx, ck->flbh}, ck->ckmc, ck->flmc);
}

} // namespace qv::stock
