/*
 * Describes the counter's four document lists, sales and recharges for this POS or for every POS,
 * as configuration for the shared list and query code. Each list starts as a small shape record;
 * counterFamily turns it into a family with columns, tools, query rows and save model, and a
 * public accessor adds the window openers and keeps the result in a static. The lists of this POS
 * take shop and POS number from access_pos when a statement runs, so load_pos_settings has to
 * succeed first. A receipt reprint starts from the current header row of a list.
 */
#include "pos/pos_lists.h"

#include "documents/doc_draft.h"
#include "documents/doc_standard_rows.h"
#include "platform/dataset/dataset.h"
#include "platform/db/db.h"
#include "pos/pos_kinds.h"
#include "pos/pos_receipt.h"
#include "pos/pos_save.h"
#include "pos/sp_posgl.h"
#include "pos/sp_sdxx.h"
#include "shell/pickers.h"
#include "shell/sp_pos_identity.h"
#include "shell/sp_public_unit.h"
#include "shell/sp_register_browser.h"
#include "shell/sp_report_services.h"

#include <tuple>

namespace qv::pos {

using docs::ColumnFormat;
using docs::DocColumns;
using docs::DocFamily;
using docs::DocListConfig;
using docs::DocQueryConfig;
using docs::DocQueryRow;
using docs::ListTool;
using docs::QueryMatch;
using docs::QueryPicker;

namespace {

/// 商店编号 … 班次名称: where and when the counter took the document.
const DocColumns &counterColumns()
{
    // The sale and the recharge header lists both insert this block, so a change here shows in all
    // four lists.
    static const DocColumns c = {{"sdbh", "商店编号", 80},
                                 {"sdmc", "商店名称", 100},
                                 {"posjh", "POS机号", 70},
                                 {"bcrq", "班次日期", 70},
                                 {"bcmc", "班次名称", 70}};
    return c;
}

/// 客户编号 … 收银员: the member, the shop's warehouse and the cashier.
const DocColumns &memberColumns()
{
    static const DocColumns c = {{"wldwbh", "客户编号", 70},
                                 {"wldwmc", "客户名称", 120},
                                 {"hykh", "会员卡号", 90},
                                 {"hydj", "会员等级", 90},
                                 {"zk", "折扣", 60, ColumnFormat::Common},
                                 {"ckmc", "商店所属仓库", 80},
                                 {"syyxm", "收银员", 50}};
    return c;
}

/// 审核 … 作废日期 and 上传日期 (the remark follows at the end).
DocColumns counterStateColumns()
{
    // bz is taken out of the standard block because the callers append kRemark themselves; leaving
    // it in would show the remark twice.
    DocColumns c = docs::withoutColumns(docs::stateColumns(), {QStringLiteral("jbrxm"), QStringLiteral("bz")});
    c << docs::DocColumn{"scrq", "上传日期", 110};
    return c;
}

// Kept apart from the state columns so that the sale list can put posdh between them and the
// remark.
const docs::DocColumn kRemark{"bz", "备注", 150};

} // namespace

const DocColumns &saleHeaderColumns()
{
    // The order of the appends is the order of the columns: number, counter, date and amounts,
    // member, state, POS number, remark.
    static const DocColumns c = [] {
        DocColumns c = {{"djbh", "单据编号", 88}};
        c << counterColumns();
        c << docs::DocColumn{"kdrq", "销售日期", 70}
          << docs::DocColumn{"je", "合计金额", 70, ColumnFormat::Amount, true}
          << docs::DocColumn{"jm_je", "减免金额", 70, ColumnFormat::Amount, true}
          << docs::DocColumn{"ys_je", "应收金额", 70, ColumnFormat::Amount, true};
        c << memberColumns() << counterStateColumns();
        c << docs::DocColumn{"posdh", "POS单号", 120} << kRemark;
        return c;
    }();
    return c;
}

const DocColumns &saleLineColumns()
{
    // The xslb column keeps a pointer to the list of saleKindTitles, which is itself a
    // function-local static and so stays valid as long as these columns do. A temporary list in
    // its place would leave the pointer dangling.
    static const DocColumns c = [] {
        DocColumns c = docs::goodsColumns();
        c << DocColumns{{"sl", "数量", 70, ColumnFormat::Quantity, true},
                        {"dj", "单价", 70, ColumnFormat::Price},
                        {"zk", "折扣", 60, ColumnFormat::Common},
                        {"je", "金额", 70, ColumnFormat::Amount, true},
                        {"sptxm", "条码", 90},
                        {"bz", "备注", 150},
                        {"jf", "所需积分", 60, ColumnFormat::Common, true},
                        {"xslb", "销售类别", 60, ColumnFormat::Text, false, &saleKindTitles()},
                        {"yd_djbh", "原始单号", 100},
                        {"xgsl_bs", "数量修改标识", 75},
                        {"xgsl_czyxm", "数量修改员", 70},
                        {"xgdj_bs", "单价修改标识", 75},
                        {"xgdj_czyxm", "单价修改员", 70},
                        {"xgzk_bs", "折扣修改标识", 75},
                        {"xgzk_czyxm", "折扣修改员", 70},
                        {"xgje_bs", "金额修改标识", 75},
                        {"xgje_czyxm", "金额修改员", 70},
                        {"xgbz_bs", "备注修改标识", 75},
                        {"xgbz_czyxm", "备注修改员", 70},
                        {"xgtxm_bs", "条码修改标识", 75},
                        {"xgtxm_czyxm", "条码修改员", 70}};
        return c;
    }();
    return c;
}

const DocColumns &rechargeHeaderColumns()
{
    static const DocColumns c = [] {
        DocColumns c = {{"djbh", "单据编号", 88}, {"kdrq", "充值日期", 70}};
        c << counterColumns();
        c << DocColumns{{"czje", "充值金额", 70, ColumnFormat::Amount, true},
                        {"zsje", "赠送金额", 70, ColumnFormat::Amount, true},
                        {"hjje", "合计金额", 70, ColumnFormat::Amount, true}};
        c << memberColumns() << counterStateColumns() << kRemark;
        return c;
    }();
    return c;
}

// The full set is built first and jm is dropped for callers that pass false, as counterFamily does
// for the recharges. This affects only what the list shows: counterModel still accepts jm in the
// payment rows of both documents.
DocColumns paymentColumns(bool reduction)
{
    DocColumns c = {{"sklb", "收款类别", 70},
                    {"je", "已收金额", 70, ColumnFormat::Amount, true},
                    {"jm", "减免金额", 70, ColumnFormat::Amount, true},
                    {"ys", "应收金额", 70, ColumnFormat::Amount, true},
                    {"sje", "实收金额", 70, ColumnFormat::Amount, true},
                    {"zlje", "找零金额", 70, ColumnFormat::Amount, true}};
    if (!reduction)
        c = docs::withoutColumns(c, {QStringLiteral("jm")});
    return c;
}

// Returned by reference to a static because saleLineColumns stores the address; it must not become
// a value returned by copy.
const QStringList &saleKindTitles()
{
    static const QStringList names{QStringLiteral("正常商品"), QStringLiteral("赠品"),
                                   QStringLiteral("购物卷"),   QStringLiteral("积分兑换商品"),
                                   QStringLiteral("特价商品"), QStringLiteral("商品促销")};
    return names;
}

// --- scope --------------------------------------------------------------------------------

QVariantList thisPosValues()
{
    // NULL equals nothing: an identity without shop or POS lists no row
    if (access_pos.sdbh.isEmpty() || access_pos.posjh.isEmpty())
        return {QVariant(QMetaType::fromType<QString>()), QVariant(QMetaType::fromType<QString>())};
    // The order, shop then POS, is relied on twice: by the placeholders of thisPosCondition and by
    // the positions that limitToThisPos reads.
    return {access_pos.sdbh, access_pos.posjh};
}

// Gives the condition that limits a statement to this POS, together with its two values. The alias
// goes directly before the column name, so it must bring its own dot; an empty one leaves the
// columns unqualified.
std::pair<QString, QVariantList> thisPosCondition(const QString &alias)
{
    // The three-argument arg replaces in a single pass, so the inserted %1 and %2 survive as
    // markers for the placeholder numbers. With alias "h." the text becomes "h.sdbh = :%1 and
    // h.posjh = :%2". Chained arg calls would overwrite the markers just inserted.
    return {QStringLiteral("%1sdbh = :%2 and %1posjh = :%3").arg(alias, QStringLiteral("%1"), QStringLiteral("%2")),
            thisPosValues()};
}

void limitToThisPos(DocListConfig &config)
{
    // the list's statements take named values, read at each 最近 and 全部
    config.headerCondition = QStringLiteral("sdbh = :scope_sdbh and posjh = :scope_posjh");
    // Fixed parameters are emptied so that the values come from the function below alone. It
    // captures nothing and reads access_pos on each call, so a configuration kept in a static does
    // not freeze an old identity.
    config.headerParams.clear();
    config.headerParamsNow = [] {
        const QVariantList values = thisPosValues();
        return QVariantMap{{QStringLiteral("scope_sdbh"), values.at(0)}, {QStringLiteral("scope_posjh"), values.at(1)}};
    };
}

// Loads the POS identity, then limits the list to it. When loading fails the configuration is left
// untouched and false is returned; counterFamily supplies the message for that case in
// scopeFailure.
bool thisPosScope(DocListConfig &config)
{
    if (!load_pos_settings())
        return false;
    limitToThisPos(config);
    return true;
}

// Works on its own copy of the query, so the caller's configuration stays as it was. The values
// are handed over as a function rather than a list, for the same reason as in limitToThisPos: the
// identity may be loaded after the query is configured.
DocQueryConfig thisPosQuery(DocQueryConfig query)
{
    query.fixedCondition = thisPosCondition().first;
    query.fixedValues.clear();
    query.fixedValuesNow = thisPosValues;
    return query;
}

// --- query dialogs --------------------------------------------------------------------------

namespace {

/// The shop picker of the all-POS query dialogs (made as the dialog's child).
Tsp_sdxxselect_frm *shopPicker = nullptr;

/// 商店所属仓库: a warehouse name or a list of them.
DocQueryRow shopWarehouses()
{
    // The standard warehouse row is reused under another caption, and its refusal text is replaced
    // with the counter's.
    DocQueryRow warehouses = docs::warehouseQueryRow(QStringLiteral("商店所属仓库"));
    warehouses.refusal = QStringLiteral("出库仓库不规范!");
    return warehouses;
}

QStringList posNumbers()
{
    // Width 2 with a zero as fill gives "01" to "99", so 7 is offered as "07". The query compares
    // posjh as text, so the padding is part of the value.
    QStringList out;
    for (int i = 1; i <= 99; ++i)
        out << QStringLiteral("%1").arg(i, 2, 10, QLatin1Char('0'));
    return out;
}

} // namespace

// Builds the shop number row with its own chooser. Both functions work on the one shopPicker of
// this namespace, so all rows made here share a single picker.
DocQueryRow shopQueryRow(const QString &box)
{
    DocQueryRow shop{.name = box,
                     .caption = "商店编号",
                     .column = "sdbh",
                     .picker = QueryPicker::Chooser,
                     .pickerName = "SpeedButton5"};
    // A cancelled choice returns false before value is assigned, so the text already in the box
    // stays.
    shop.choose = [](QWidget *parent, QString &value) {
        const auto shop = qv::pick(shopPicker, parent);
        if (!shop)
            return false;
        value = shop->sdbh;
        return true;
    };
    // Deleting the picker also removes it from its parent's children, so Qt does not delete it a
    // second time. The pointer must be reset with it, or the next qv::pick would be given a dead
    // window.
    shop.freeChooser = [] {
        delete shopPicker;
        shopPicker = nullptr;
    };
    return shop;
}

// Builds the rows in the order in which the dialog shows them; the options only add, move or
// rename rows. At the end each column without a dot gets the alias in front: with alias "h.", djbh
// becomes h.djbh, while a state row already given as h.djbh-style text is left alone.
QList<DocQueryRow> counterQueryRows(const CounterRows &c)
{
    QList<DocQueryRow> r;
    r << DocQueryRow{.name = c.number, .caption = "单据编号", .column = "djbh", .upperCase = true};
    if (c.sale)
        r << DocQueryRow{.name = "Edit2", .caption = "POS单号%", .column = "posdh", .match = QueryMatch::Contains};
    r << DocQueryRow{.name = "ComboBox1",
                     .caption = "班次名称",
                     .column = "bcmc",
                     .listSql = "select bcmc from sp_bcmcb order by bcmc"};
    // Shop, warehouse and POS number can be chosen only when the query spans every POS.
    if (c.allPos) {
        r << shopQueryRow(QStringLiteral("Edit7"));
        r << DocQueryRow{.name = "Edit8", .caption = "商店名称%", .column = "sdmc", .match = QueryMatch::Contains};
        // The warehouse row has two possible places, here beside the shop or after the states
        // further down. The two conditions exclude each other, so it is added once at most.
        if (c.warehouseWithShop)
            r << shopWarehouses();
        r << DocQueryRow{.name = "ComboBox3", .caption = "POS机号", .column = "posjh", .items = posNumbers()};
    }
    r << DocQueryRow{.name = c.partner,
                     .caption = "客户编号",
                     .column = "wldwbh",
                     .picker = QueryPicker::Partner,
                     .pickerName = "SpeedButton3"}
      << DocQueryRow{.name = c.partnerName, .caption = "客户名称%", .column = "wldwmc", .match = QueryMatch::Contains}
      << DocQueryRow{.name = "Edit94", .caption = "会员卡号%", .column = "hykh", .match = QueryMatch::Contains}
      << DocQueryRow{.name = "ComboBox94",
                     .caption = "会员等级",
                     .column = "hydj",
                     .listSql = "select hydj from sp_hydjb order by hydj"}
      << DocQueryRow{.name = c.cashier,
                     .caption = "收银员编号",
                     .column = "syybh",
                     .picker = QueryPicker::Staff,
                     .pickerName = "SpeedButton4"}
      << DocQueryRow{.name = c.cashierName, .caption = "收银员姓名", .column = "syyxm"};
    r << c.states;
    if (c.allPos && !c.warehouseWithShop)
        r << shopWarehouses();
    // Both ranges start with the same pair of picker names, and the one shown second is then
    // renamed to dateFrom and dateTo. With shiftFirst the shift date keeps DateTimePicker1 and
    // DateTimePicker2 and the document date takes the other names; without it the roles swap.
    // Skipping the renaming would leave two rows with the same names.
    DocQueryRow shift = docs::dateRangeRow("DateTimePicker1", "DateTimePicker2", "班次日期", "bcrq");
    DocQueryRow date =
        docs::dateRangeRow("DateTimePicker1", "DateTimePicker2", c.sale ? "销售日期" : "充值日期", "kdrq");
    (c.shiftFirst ? date : shift).name = c.dateFrom;
    (c.shiftFirst ? date : shift).toName = c.dateTo;
    shift.ticked = c.shiftTicked;
    date.ticked = c.dateTicked;
    if (c.shiftFirst)
        r << shift << date;
    else
        r << date << shift;
    // the columns of the header, under its alias (the states come qualified or not as given)
    for (DocQueryRow &row : r)
        if (!row.column.contains(QLatin1Char('.')))
            row.column = c.alias + row.column;
    return r;
}

namespace {

/// The rows of a counter document's query dialog: the sale's with POS单号
/// and the shift date first, the recharge's with the recharge date first; the
/// all-POS dialogs add the shop, the POS and the shop's warehouse.
DocQueryConfig counterQuery(const qv::DocKind &kind, bool sale, bool allPos)
{
    // queryOver supplies the defaults for the kind; the rows it may have set are replaced as a
    // whole by the counter's own.
    DocQueryConfig q = docs::queryOver(kind);
    q.lineTable.clear(); // no row looks into the lines
    q.rows = counterQueryRows({.sale = sale, .allPos = allPos, .shiftFirst = sale});
    return q;
}

} // namespace

// --- saved without the counter's windows ------------------------------------------------------

namespace {

/// The payment rows of a draft (draft.lines2, by the columns of PosPayment).
QList<PosPayment> paymentsOf(const docs::DocDraft &draft)
{
    QList<PosPayment> out;
    for (const QVariantMap &row : draft.lines2) {
        const auto amount = [&row](const char *column) { return row.value(QString::fromLatin1(column)).toDouble(); };
        out << PosPayment{row.value(QStringLiteral("sklb")).toString(),
                          amount("je"),
                          amount("jm"),
                          amount("ys"),
                          amount("sje"),
                          amount("zlje")};
    }
    return out;
}

/// Runs the counter's save of a draft: its number into the draft, a refusal
/// as the result. Each call is a sale of its own (a new submit key).
template <class Save> std::optional<qv::Refusal> savedAtCounter(docs::DocDraft &draft, Save &&save)
{
    // Only a qv::Refusal becomes a result; other exceptions pass on to the caller. As save()
    // throws before the assignment, a refused draft keeps the number it had.
    try {
        draft.djbh = save().djbh;
    } catch (const qv::Refusal &r) {
        return r;
    }
    return std::nullopt;
}

/// The counter's documents are written by their save functions, approved;
/// a draft holds them as columns (PosSale, PosRecharge).
docs::DocModelPath counterModel(bool sale)
{
    // Lists the columns that a draft may carry and sets the function that saves it. The sale adds
    // goods lines, while the recharge leaves lineColumns at its default and passes no lines on.
    docs::DocModelPath m;
    const QStringList member = {QStringLiteral("wldwbh"), QStringLiteral("wldwmc"), QStringLiteral("hykh"),
                                QStringLiteral("hydj"), QStringLiteral("zk")};
    const QStringList counter = {QStringLiteral("sdbh"), QStringLiteral("sdmc"),  QStringLiteral("ckbh"),
                                 QStringLiteral("ckmc"), QStringLiteral("posjh"), QStringLiteral("bcrq"),
                                 QStringLiteral("bcmc")};
    // These columns are common to both documents; the branches below append what is special to
    // each. zk here belongs to the member, whereas the zk of the sale's lineColumns belongs to a
    // single line.
    m.headerColumns = member + counter;
    m.paymentColumns = {QStringLiteral("sklb"), QStringLiteral("je"),  QStringLiteral("jm"),
                        QStringLiteral("ys"),   QStringLiteral("sje"), QStringLiteral("zlje")};
    if (sale) {
        m.headerColumns << QStringLiteral("posdh") << QStringLiteral("je");
        m.lineColumns = {QStringLiteral("spbh"), QStringLiteral("spmc"), QStringLiteral("spdwmc"),
                         QStringLiteral("sl"),   QStringLiteral("dj"),   QStringLiteral("zk"),
                         QStringLiteral("je"),   QStringLiteral("xslb"), QStringLiteral("jf")};
        // The answerer parameter is left unnamed because this path never asks a question: the save
        // either returns a number or is refused. The submit key is made inside the call, so saving
        // the same draft twice counts as two sales.
        m.save = [](QSqlDatabase db, const qv::LoginContext &login, docs::DocDraft &draft, const docs::DocAnswerer &) {
            return savedAtCounter(draft, [&] {
                return savePosSale(db, login, PosSale{newSubmitKey(), draft.columns, draft.lines, paymentsOf(draft)});
            });
        };
    } else {
        // A recharge draft names its operator in czybh and czyxm and carries the amounts paid in
        // and given as czje and zsje; the sale's header has none of these.
        m.headerColumns << QStringLiteral("czybh") << QStringLiteral("czyxm") << QStringLiteral("czje")
                        << QStringLiteral("zsje");
        m.save = [](QSqlDatabase db, const qv::LoginContext &login, docs::DocDraft &draft, const docs::DocAnswerer &) {
            return savedAtCounter(draft, [&] {
                return savePosRecharge(db, login, PosRecharge{newSubmitKey(), draft.columns, paymentsOf(draft)});
            });
        };
    }
    return m;
}

} // namespace

// --- the families -------------------------------------------------------------------------

namespace {

/// How the four lists differ: sale or recharge, this POS or every POS.
struct ListShape {
    // The accessors at the end fill this record by position, so the two flags must stay first and
    // in this order. Swapped, they would still compile and turn the list of all sales into
    // something else.
    bool sale;
    bool allPos;
    const char *code;    ///< the family's key ("posxs", "qbposxs" …)
    const char *name;    ///< "sp_posgl_frm"
    const char *caption; ///< "本机POS销售单"
    const char *action;  ///< "xsgl_posgl"
    const char *rights;  ///< "05b3f9"
};

/// The declared tool bar: no 添加, 修改, 查看 or 设置; the rights pairs of
/// the counter's lists (网格列 is l1 for the sales, k9 for the recharges).
QList<ListTool> counterTools(bool sale)
{
    // The same pair can guard different tools: k9 stands for the grid tools of the recharge lists,
    // but for N64 on the sale lists. Check both shapes before changing a pair.
    const QString grid = sale ? QStringLiteral("l1") : QStringLiteral("k9");
    QList<ListTool> t = {
        {QStringLiteral("SpeedButton66"), {}, QStringLiteral("k2"), {}},
        {QStringLiteral("SpeedButton1"), {}, QStringLiteral("k2"), {}},
        {QStringLiteral("SpeedButton4"), {}, QStringLiteral("k1"), {}},
        {QStringLiteral("SpeedButton5"), {}, QStringLiteral("k2"), {}},
        {QStringLiteral("SpeedButton60"), {}, QStringLiteral("k3"), {}},
        {QStringLiteral("SpeedButton7"), {}, QStringLiteral("k4"), {}},
        {QStringLiteral("SpeedButton8"), {}, QStringLiteral("k5"), {}},
        {QStringLiteral("N60"),
         {},
         QStringLiteral("k6"),
         [sale](docs::DocListWindow *l) { reprintReceipt(l, sale ? ReceiptKind::Sale : ReceiptKind::Recharge); }},
        {QStringLiteral("N61"), {}, QStringLiteral("k7"), {}},
        {QStringLiteral("N611"), {}, QStringLiteral("k7"), {}},
        {QStringLiteral("SpeedButton9"), {}, {}, {}},
        {QStringLiteral("N62"), {}, QStringLiteral("k8"), {}},
    };
    // These two are inserted in the middle, not at the end, so that N631 follows them on the sale
    // lists and follows N62 directly on the recharge lists.
    if (sale)
        t << ListTool{QStringLiteral("N63"), {}, QStringLiteral("k8"), {}}
          << ListTool{QStringLiteral("N64"), {}, QStringLiteral("k9"), {}};
    t << ListTool{QStringLiteral("N631"), {}, QStringLiteral("k8"), {}};
    t << ListTool{QStringLiteral("SpeedButton78"), {}, {}, {}};
    // The grid tools take the pair chosen at the top; counterFamily has to set gridPair to the
    // same value.
    t << ListTool{QStringLiteral("N7"), {}, grid, {}};
    if (sale)
        t << ListTool{QStringLiteral("N9"), {}, grid, {}};
    t << ListTool{QStringLiteral("N1"), {}, grid, {}} << ListTool{QStringLiteral("SpeedButton_wgl"), {}, {}, {}};
    return t;
}

// Builds everything that follows from the shape; the window openers are left to the accessors,
// since they need the concrete window types.
DocFamily counterFamily(const ListShape &s)
{
    // A copy, because the lists of all POS change code, name and list window while saleKind and
    // rechargeKind must stay as they are. The tables are not touched, so both lists of a document
    // read the same ones.
    qv::DocKind kind = s.sale ? saleKind() : rechargeKind();
    kind.code = QString::fromLatin1(s.code);
    kind.name = QString::fromUtf8(s.caption);
    kind.listWindow = QStringLiteral("T") + QString::fromLatin1(s.name);
    // Uses the name set just above, so the topic ends in the list's caption, for example 全部POS销售单.
    kind.helpTopic = QStringLiteral("销售管理\\POS管理\\") + kind.name;
    // a counter sale asks nothing about negative lines: returns are sales with negative lines
    kind.negativeLineQuestions = qv::DocKind::NegativeLineQuestions::None;

    DocFamily f;
    f.kind = kind;
    f.listName = QString::fromLatin1(s.name);
    f.listCaption = kind.name;
    f.menuAction = QString::fromLatin1(s.action);
    // Cuts the four characters of "_frm" before adding the ending: sp_posgl_frm becomes
    // sp_posglfind_frm. A list name with another ending would lose part of its stem.
    f.queryName = f.listName.chopped(4) + QStringLiteral("find_frm");
    f.headerColumns = s.sale ? saleHeaderColumns() : rechargeHeaderColumns();
    // The recharges leave lineColumns empty, as they have no goods lines.
    if (s.sale)
        f.lineColumns = saleLineColumns();
    f.paymentColumns = paymentColumns(s.sale);

    DocListConfig &l = f.list;
    l.lineAttributeMode = QStringLiteral("djhz");
    l.paymentOrder = QStringLiteral("sklb");
    if (s.sale) {
        l.linesBox = QStringLiteral("商品明细");
        l.lineFieldLabels = {{QStringLiteral("cbj"), QStringLiteral("成本价")}}; // a line field no column shows
    }
    l.rowHighlight = s.sale; // the sale lists' three grids; the recharges select the whole row
    l.itemWord = kind.name;
    // The report key depends on the document alone, so the list of this POS and the list of all
    // POS share one set of report designs.
    l.reportKey = s.sale ? QStringLiteral("sp_posxs_frm") : QStringLiteral("sp_posxs_hycz_frm");
    l.designCaption = s.sale ? QStringLiteral("POS销售") : QStringLiteral("POS销售-会员充值");
    // A recharge has no lines to print, so its header rows take their place; reprintReceipt does
    // the same with the header grid.
    l.printHeaderAsLines = !s.sale;
    l.rightsNode = QString::fromLatin1(s.rights);
    l.tools = counterTools(s.sale);
    // Has to agree with the grid pair in counterTools, l1 or k9, or the grid and its menu entries
    // would follow different rights.
    l.gridPair = s.sale ? QStringLiteral("l1") : QStringLiteral("k9");
    l.settingsPair = l.gridPair; // no 设置 button
    l.designLinesFailure = QStringLiteral("查询明细信息时出现错误!");
    // the recharges of all POS leave a failed 全部 to the error display; the
    // other counter lists stay silent, the sale lists' export too
    if (s.allPos && !s.sale)
        l.allFailure = qv::OnFailure::errorDisplay();
    if (s.sale)
        l.listExportFailure = qv::OnFailure::ignored();
    // Only the lists of this POS get a scope; the others keep the configuration without a
    // condition on shop and POS.
    if (!s.allPos) {
        l.scope = thisPosScope;
        l.scopeFailure = QStringLiteral("获取本机POS信息时出现错误!");
    }
    // Passes the adjusted copy of the kind, so the changes above must come before this call.
    f.query = counterQuery(kind, s.sale, s.allPos);
    f.settings.helpTopic = kind.helpTopic; // no settings window of its own
    f.model = counterModel(s.sale);
    return f;
}

} // namespace

// Built once on first use and then shared as a constant. The two flags read sale, then all POS.
// The query dialog type has to be the one whose name is "T" plus the queryName that counterFamily
// derives, here Tsp_posglfind_frm.
const DocFamily &posSaleListFamily()
{
    static const DocFamily f = [] {
        DocFamily f = counterFamily({true, false, "posxs", "sp_posgl_frm", "本机POS销售单", "xsgl_posgl", "05b3f9"});
        f.openList = docs::mdiWindowOf(sp_posgl_frm);
        f.makeQueryDialog = docs::queryDialogOf<Tsp_posglfind_frm>();
        return f;
    }();
    return f;
}

// Same document and columns as the list of this POS, but with its own code, menu action and rights
// node. The true second flag leaves out the scope and adds the shop, POS and warehouse rows to the
// query.
const DocFamily &allPosSaleListFamily()
{
    static const DocFamily f = [] {
        DocFamily f =
            counterFamily({true, true, "qbposxs", "sp_qbposgl_frm", "全部POS销售单", "xsgl_qbposgl", "05b3g4"});
        f.openList = docs::mdiWindowOf(sp_qbposgl_frm);
        f.makeQueryDialog = docs::queryDialogOf<Tsp_qbposglfind_frm>();
        return f;
    }();
    return f;
}

// With sale false the family has payment columns without jm, no line columns, and a query that
// starts with the recharge date.
const DocFamily &posRechargeListFamily()
{
    static const DocFamily f = [] {
        DocFamily f = counterFamily(
            {false, false, "posxs_hycz", "sp_poshyczgl_frm", "本机POS充值单", "xsgl_poshyczgl", "05b3g1"});
        f.openList = docs::mdiWindowOf(sp_poshyczgl_frm);
        f.makeQueryDialog = docs::queryDialogOf<Tsp_poshyczglfind_frm>();
        return f;
    }();
    return f;
}

// The only one of the four shapes that sets allFailure, since that needs both all POS and a
// recharge.
const DocFamily &allPosRechargeListFamily()
{
    static const DocFamily f = [] {
        DocFamily f = counterFamily(
            {false, true, "qbposxs_hycz", "sp_qbposhyczgl_frm", "全部POS充值单", "xsgl_qbposhyczgl", "05b3g5"});
        f.openList = docs::mdiWindowOf(sp_qbposhyczgl_frm);
        f.makeQueryDialog = docs::queryDialogOf<Tsp_qbposhyczglfind_frm>();
        return f;
    }();
    return f;
}

// --- reprint --------------------------------------------------------------------------------

void reprintReceipt(docs::DocListWindow *list, ReceiptKind kind)
{
    // The entry used by the lists' N60 tool: it takes grid and header data from the list window
    // and always asks for a preview.
    reprintReceipt(list->DBGridEh1, list->headerQuery(), kind, list, true);
}

// Prints the receipt of the current header row again. The number is read from h, so h must not be
// null; grid may be, and a recharge then goes without the values taken from the grid.
void reprintReceipt(qv::DataGrid *grid, qv::Dataset *h, ReceiptKind kind, QWidget *parent, bool preview)
{
    // A closed or empty list, or one without a current row, has no document number to print, so
    // the call ends without a message.
    if (!h->isOpen() || h->isEmpty() || h->currentRow() < 0)
        return;
    ReceiptValues again;
    again.reprint = true;
    again.preview = preview;
    // A sale sends no grid data along and is found by its number alone; for a recharge the header
    // grid supplies the report's lines.
    if (kind == ReceiptKind::Recharge && grid) {
        const ReportBinding headers = gridReportBinding(grid, *h);
        again.lines = headers.data;
        again.grid = headers.grid;
    }
    // Without a report host for the parent window nothing is printed and the caller is not told.
    if (ReportHost *host = reportHostFor(parent))
        printPosReceipt(*host, kind, h->str(QStringLiteral("djbh")), again, parent);
}

} // namespace qv::pos
