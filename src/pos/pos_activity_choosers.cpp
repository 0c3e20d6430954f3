/*
 * Turns running activity documents into sale lines, driven by constant tables: one row per kind
 * gives the database tables and layout, field rules say where each sale line value comes from, and
 * grid parts say what a chooser shows. A sale window button leads to showChooser, which makes or
 * finds the dialog, has FormShow open its list and shows it modally. Enter or a double click then
 * runs through chooseAndClose and addgdposxs to addActivityChoice, which builds the values and
 * posts them as one batch. The upper dataset's current row decides which lines the lower one
 * holds, with m_loaded and m_loadedValid sparing repeated queries. A new kind needs a row in both
 * kKinds and kActivityGrids, field rules and a registered button.
 */
#include "pos/pos_activity_choosers.h"

#include "documents/doc_running.h"
#include "login/login_state.h"
#include "platform/ui/window_placement.h"
#include "platform/core/format.h"
#include "platform/core/messages.h"
#include "platform/db/db.h"
#include "platform/db/lock_wait.h"
#include "platform/grid/datagrid.h"
#include "platform/ui/bare_dialog.h"
#include "pos/sp_posxs.h"
#include "pos/sp_posxs_spcx.h"
#include "shell/cur_sz.h"
#include "shell/doc_line_pricer.h"
#include "shell/handler_guard.h"
#include "shell/sp_grid_public.h"
#include "shell/sp_main.h"
#include "shell/sp_tssx_public.h"

#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include <span>

namespace qv::pos {

namespace {

// The entries follow the member order of ActivityKind. Only activityFlatSql reads lineColumns, so
// the documents-and-lines kinds leave it empty; the flat kinds must write every column with the
// alias b that the join gives the line table.
const ActivityKind kKinds[] = {
    {SaleKind::Gift, "赠品", "sp_posxs_zpselect_frm", "赠品管理", "sp_zpb", "sp_zpjlb",
     ActivityLayout::DocumentsAndLines, ""},
    {SaleKind::Voucher, "购物卷", "sp_posxs_gwjselect_frm", "购物卷管理", "sp_gwjb", "sp_gwjjlb", ActivityLayout::Flat,
     "b.id,b.spbh,b.spmc,b.spgg,b.sptxm,b.spdwmc,b.spflbh,b.spflmc,b.mz"},
    {SaleKind::SpecialPrice, "特价商品", "sp_posxs_tjspselect_frm", "特价商品管理", "sp_tjspb", "sp_tjspjlb",
     ActivityLayout::Flat,
     "b.id,b.spbh,b.spmc,b.spgg,b.sptxm,b.spdwmc,b.spflbh,b.spflmc,b.sl,b.dj,b.je,b.ydj,b.yh,b.yje,b.yhe"},
    {SaleKind::Promotion, "商品促销", "sp_posxs_spcxselect_frm", "商品促销管理", "sp_spcxb", "sp_spcxjlb",
     ActivityLayout::DocumentsAndLines, ""},
    {SaleKind::PointsExchange, "积分兑换", "sp_posxs_jfdhspselect_frm", "积分兑换商品管理", "sp_jfdhspb",
     "sp_jfdhspjlb", ActivityLayout::DocumentsAndLines, ""},
};

/// Where a sale line field takes its value from.
enum class From {
    // Zero and One ignore both the rule's column and its format and put a plain integer on the
    // line.
    Zero,
    One,
    Line,          ///< the activity line's column
    Header,        ///< the document's column
    DefaultQty,    ///< the sale window's default quantity
    FirstLineOnly, ///< the document's column on its first line, 0 on the others
    LineAmount,    ///< the line's quantity at its price (lineAmount, no discount)
};
/// How the value is rounded: by the quantity, price, amount or common
/// format, or kept as stored.
enum class Fmt { Stored, Sl, Dj, Je, Common };

// One value of the sale line. The column is left empty where the source reads none. With Stored a
// column is copied as it is; with another format it is read as a number and rounded.
struct FieldRule {
    const char *field;
    From from;
    const char *column;
    Fmt fmt;
};

// The fields every activity line takes alike.
const FieldRule kCommonRules[] = {
    {"spbh", From::Line, "spbh", Fmt::Stored},     {"spmc", From::Line, "spmc", Fmt::Stored},
    {"sptxm", From::Line, "sptxm", Fmt::Stored},   {"spdwmc", From::Line, "spdwmc", Fmt::Stored},
    {"spgg", From::Line, "spgg", Fmt::Stored},     {"spflbh", From::Line, "spflbh", Fmt::Stored},
    {"spflmc", From::Line, "spflmc", Fmt::Stored}, {"zk", From::One, "", Fmt::Stored},
    {"yd_djbh", From::Header, "djbh", Fmt::Stored}, {"yd_jsrq", From::Header, "jsrq", Fmt::Stored},
    {"yd_id", From::Line, "id", Fmt::Stored},
};

// Per kind; a field not named stays empty.
const FieldRule kGiftRules[] = {
    {"sl", From::Line, "sl", Fmt::Sl},          {"dj", From::Zero, "", Fmt::Stored},
    {"je", From::Zero, "", Fmt::Stored},        {"jf", From::Zero, "", Fmt::Stored},
    {"dwjf", From::Zero, "", Fmt::Stored},      {"yd_je", From::Header, "je", Fmt::Stored},
    {"yd_djzs", From::Header, "djzs", Fmt::Stored}, {"yd_sl", From::Line, "sl", Fmt::Stored},
};
// The flat voucher select has no quantity column, so the quantity comes from the sale window's
// default instead. Price, amount and points are all 0.
const FieldRule kVoucherRules[] = {
    {"sl", From::DefaultQty, "", Fmt::Sl}, {"dj", From::Zero, "", Fmt::Stored}, {"je", From::Zero, "", Fmt::Stored},
    {"jf", From::Zero, "", Fmt::Stored},   {"dwjf", From::Zero, "", Fmt::Stored},
};
// Every line shows the document's points in jf, but only the first carries them in dwjf. A
// document of 500 points with three goods gives jf 500, 500, 500 and dwjf 500, 0, 0, so a sum over
// dwjf counts the document once (500), where a sum over jf would give 1500.
const FieldRule kPointsRules[] = {
    {"sl", From::Line, "sl", Fmt::Sl},       {"dj", From::Zero, "", Fmt::Stored},
    {"je", From::Zero, "", Fmt::Stored},     {"jf", From::Header, "jf", Fmt::Common},
    {"dwjf", From::FirstLineOnly, "jf", Fmt::Common}, {"yd_sl", From::Line, "sl", Fmt::Stored},
};
// The activity's quantity goes in twice: rounded by the quantity format as sl, and as stored in
// yd_sl, which stays the activity's own figure next to the quantity sold.
const FieldRule kSpecialRules[] = {
    {"sl", From::Line, "sl", Fmt::Sl},   {"dj", From::Line, "dj", Fmt::Dj},     {"je", From::Line, "je", Fmt::Je},
    {"jf", From::Zero, "", Fmt::Stored}, {"dwjf", From::Zero, "", Fmt::Stored}, {"yd_sl", From::Line, "sl", Fmt::Stored},
};
// A promotion taken whole: each goods line at its promotion price and amount.
const FieldRule kPromotionRules[] = {
    {"sl", From::Line, "sl", Fmt::Sl},   {"dj", From::Line, "dj", Fmt::Dj},     {"je", From::Line, "je", Fmt::Je},
    {"jf", From::Zero, "", Fmt::Stored}, {"dwjf", From::Zero, "", Fmt::Stored}, {"yd_sl", From::Line, "sl", Fmt::Stored},
    {"yd_djzs", From::Header, "cxlx", Fmt::Stored},
};
// A pick of a free combination: one unit at the promotion price. The stored
// amount of such a goods line is 0 (the combination is priced by its total
// quantity), so the amount is the pick's quantity at its price.
const FieldRule kPromotionPickRules[] = {
    {"sl", From::Line, "sl", Fmt::Sl},   {"dj", From::Line, "dj", Fmt::Dj},     {"je", From::LineAmount, "", Fmt::Stored},
    {"jf", From::Zero, "", Fmt::Stored}, {"dwjf", From::Zero, "", Fmt::Stored}, {"yd_sl", From::Header, "zsl", Fmt::Stored},
    {"yd_djzs", From::Header, "cxlx", Fmt::Stored},
};

// Taking the array by reference keeps its length N, which std::end needs. The copy into a list
// lets the common rules and a kind's rules be joined with +.
template <size_t N>
QList<FieldRule> rules(const FieldRule (&t)[N])
{
    return QList<FieldRule>(std::begin(t), std::end(t));
}

// Promotion gives the rules of a promotion taken whole; single picks take kPromotionPickRules
// through promotionPickValues instead. A plain sale has no activity rules and gets an empty list.
QList<FieldRule> kindRules(SaleKind kind)
{
    switch (kind) {
    case SaleKind::Gift:
        return rules(kGiftRules);
    case SaleKind::Voucher:
        return rules(kVoucherRules);
    case SaleKind::PointsExchange:
        return rules(kPointsRules);
    case SaleKind::SpecialPrice:
        return rules(kSpecialRules);
    case SaleKind::Promotion:
        return rules(kPromotionRules);
    case SaleKind::Sale:
        break;
    }
    return {};
}

// The masks are read from cur_sz at each call, so a changed format applies from the next choice
// on. Stored leaves the switch and returns the number unrounded.
QVariant formatted(double v, Fmt fmt)
{
    switch (fmt) {
    case Fmt::Sl:
        return roundByMask(v, cur_sz.sl);
    case Fmt::Dj:
        return roundByMask(v, cur_sz.dj);
    case Fmt::Je:
        return roundByMask(v, cur_sz.je);
    case Fmt::Common:
        return roundByMask(v, cur_sz.common);
    case Fmt::Stored:
        break;
    }
    return v;
}

// The leading space lets the clause follow a table name or join directly. The alias is empty for a
// select over one table and must name the header table in a join.
QString runningWhere(const QString &alias)
{
    return QStringLiteral(" where ") + qv::docs::runningCondition(qv::docs::RunningState::Running, alias);
}

// Text the line selects append after their order by; without a main window it is empty and the
// select ends there.
QString pbSql()
{
    return sp_main_frm ? sp_main_frm->pb_sql : QString();
}

} // namespace

// The reference points into the constant table and stays valid for the whole run, which is why a
// dialog can keep it as a member. SaleKind::Sale has no entry and throws.
const ActivityKind &activityKind(SaleKind kind)
{
    for (const ActivityKind &k : kKinds)
        if (k.kind == kind)
            return k;
    throw std::invalid_argument("no chooser for this sale kind");
}

// A table name cannot be a bound parameter, so it is joined into the text; it comes from the
// constants of kKinds.
QString activityDocumentsSql(const ActivityKind &kind)
{
    return QStringLiteral(" select * from ") + QString::fromLatin1(kind.headerTable) + runningWhere({})
        + QStringLiteral(" order by id desc ");
}

// The order by a.id decides which row comes first, and with it which line of a points exchange
// carries the points in dwjf (addActivityChoice passes row == 0 as firstLine).
QString activityLinesSql(const ActivityKind &kind)
{
    return QStringLiteral("select a.* from ") + QString::fromLatin1(kind.lineTable)
        + QStringLiteral(" as a where a.djbh = :djbh order by a.id ") + pbSql();
}

// Both joins are left joins: a running document without lines still gives one row, with its line
// columns null, and a line whose goods are not in sp_spb stays listed with a null spty.
QString activityFlatSql(const ActivityKind &kind)
{
    // Every special attribute (text as '' when missing), its value read from
    // the activity line.
    const QString attributes = qv::login::tssx_fragment(qv::login::AllSelect, QStringLiteral("b"));
    // The column lists carry no comma at either end, so the commas are placed here. The attribute
    // fragment follows hh.spty without one and has to bring its own separator.
    return QStringLiteral(" select a.djbh,a.ksrq,a.jsrq,a.sm, ") + QString::fromLatin1(kind.lineColumns)
        + QStringLiteral(",hh.spty ") + attributes + QStringLiteral(" from ") + QString::fromLatin1(kind.headerTable)
        + QStringLiteral(" as a left join ") + QString::fromLatin1(kind.lineTable)
        + QStringLiteral(" as b on b.djbh = a.djbh left join sp_spb as hh on b.spbh = hh.spbh") + runningWhere(QStringLiteral("a"))
        + QStringLiteral(" order by a.djbh, b.id ") + pbSql();
}

namespace {

// Applies the rules in order to the current rows of both datasets, so the caller must have placed
// them. If two rules named the same field, the later one would win; xslb and bz are written last,
// over anything the rules gave.
QVariantMap valuesByRules(SaleKind kind, const QList<FieldRule> &all, const qv::Dataset &header,
                          const qv::Dataset &line, const QString &posSl, bool firstLine)
{
    QVariantMap v;
    for (const FieldRule &r : all) {
        const QString column = QString::fromLatin1(r.column);
        QVariant value;
        switch (r.from) {
        case From::Zero:
            value = 0;
            break;
        case From::One:
            value = 1;
            break;
        case From::Line:
            // Text, dates and nulls must pass unchanged, so Stored copies the variant; reading
            // them as numbers would lose them.
            value = r.fmt == Fmt::Stored ? line.value(column) : formatted(line.num(column), r.fmt);
            break;
        case From::Header:
            value = r.fmt == Fmt::Stored ? header.value(column) : formatted(header.num(column), r.fmt);
            break;
        case From::DefaultQty:
            value = formatted(parseNumber(posSl), r.fmt);
            break;
        case From::FirstLineOnly:
            value = firstLine ? formatted(header.num(column), r.fmt) : QVariant(0);
            break;
        case From::LineAmount:
            // The discount 1.0 agrees with the zk of 1 from the common rules. The rule's own
            // format is not applied here; the amount is taken as lineAmount returns it.
            value = qv::docs::lineAmount(qv::currentLogin(), line.num(QStringLiteral("sl")),
                                         line.num(QStringLiteral("dj")), 1.0);
            break;
        }
        v.insert(QString::fromLatin1(r.field), value);
    }
    // The line carries the numeric value of the enum, so renumbering SaleKind would change the
    // meaning of xslb.
    v.insert(QStringLiteral("xslb"), int(kind));
    v.insert(QStringLiteral("bz"), QString());
    return v;
}

} // namespace

// With five rows, Up on row 0 and Down on row 4 change the grid, while Down on row 3 returns false
// and is left to the grid to move its row. Up on the first row of the upper grid also leads to the
// lower one, so the two form a ring.
bool moveBetweenGrids(QObject *grid, int key, qv::DataGrid *upper, qv::Dataset &upperRows, qv::DataGrid *lower,
                      qv::Dataset &lowerRows)
{
    if (key == Qt::Key_F5 || key == Qt::Key_F6) {
        (key == Qt::Key_F5 ? upper : lower)->setFocus();
        return true;
    }
    // Any object other than the upper grid counts as the lower one, so callers should pass only
    // these two.
    const bool inUpper = grid == upper;
    qv::Dataset &rows = inUpper ? upperRows : lowerRows;
    // In an empty grid the last row works out as -1 (0 - 1), so both arrows leave it and the
    // cashier cannot get stuck there.
    const int row = rows.currentRow();
    if ((key == Qt::Key_Up && row <= 0) || (key == Qt::Key_Down && row >= rows.recordCount() - 1)) {
        (inUpper ? lower : upper)->setFocus();
        return true;
    }
    return false;
}

// For a flat list both datasets are the same one: its select has djbh and jsrq of the document
// beside the line's id, so the header rules find their columns there too.
QVariantMap activityLineValues(SaleKind kind, const qv::Dataset &header, const qv::Dataset &line,
                               const QString &posSl, bool firstLine)
{
    return valuesByRules(kind, rules(kCommonRules) + kindRules(kind), header, line, posSl, firstLine);
}

// The sale kind is that of a whole promotion. The empty default quantity and the false for the
// first line are mere fillers, as none of these rules reads them.
QVariantMap promotionPickValues(const qv::Dataset &header, const qv::Dataset &pick)
{
    return valuesByRules(SaleKind::Promotion, rules(kCommonRules) + rules(kPromotionPickRules), header, pick,
                         QString(), false);
}

// Works in two passes: the values of all rows are collected first, then the batch is posted. Each
// row adds exactly one entry, so batch index i is also the row of picks. The current row of picks
// moves; addKeepingRow is the means to put it back.
QString addPromotionPicks(qv::Dataset &saleLines, const qv::Dataset &header, qv::Dataset &picks)
{
    QList<QVariantMap> values;
    const int n = picks.recordCount();
    for (int row = 0; row < n; ++row) {
        picks.moveTo(row);
        values << promotionPickValues(header, picks);
    }
    // as every choice: a refused line keeps those posted before it
    return addSaleLineBatch(
        saleLines, values,
        [&](int i, qv::Dataset &line) {
            // The first pass ended on the last row, so picks must return to row i or each line
            // would get the attributes of another pick.
            picks.moveTo(i);
            copy_tssx_values(QStringLiteral("djhz"), &picks, &line);
        },
        BatchRefusal::KeepPosted);
}

bool addKeepingRow(QWidget *parent, qv::Dataset &source, const std::function<void()> &add)
{
    // Taken before add runs, because add walks through the rows of source. The row is restored
    // after runReporting has dealt with a failure, so it comes back in either case.
    const int current = source.currentRow();
    // whatever fails (a refused line too) ends the choice without a word: the
    // lines posted before it stay on the sale and the chooser stays open
    const bool added = qv::runReporting(parent, qv::OnFailure::ignored(), add);
    source.moveTo(current);
    return added;
}

// Collects the values, then posts them, with rows mapping each batch index to its source row. A
// document of three lines gives rows 0, 1, 2; a flat list standing on row 7 gives the single entry
// 7, so index 0 leads back to row 7. The header keeps its current row throughout and must stand on
// the chosen document.
QString addActivityChoice(qv::Dataset &saleLines, const ActivityKind &kind, qv::Dataset &header, qv::Dataset &source,
                          const QString &posSl)
{
    QList<QVariantMap> values;
    QList<int> rows;
    if (kind.layout == ActivityLayout::Flat) {
        // The row serves as document and line at once, so the header argument is not read for a
        // flat list.
        values << activityLineValues(kind.kind, source, source, posSl, true);
        rows << source.currentRow();
    } else {
        const int n = source.recordCount();
        for (int row = 0; row < n; ++row) {
            source.moveTo(row);
            values << activityLineValues(kind.kind, header, source, posSl, row == 0);
            rows << row;
        }
    }
    return addSaleLineBatch(
        saleLines, values,
        [&](int i, qv::Dataset &line) {
            // The attributes are read from the current row of source, which the collecting loop
            // has left on the last line.
            source.moveTo(rows[i]);
            copy_tssx_values(QStringLiteral("djhz"), &source, &line);
        },
        BatchRefusal::KeepPosted);
}

namespace {

// The search goes by type, not by object name, so each dialog class needs its own Q_OBJECT;
// without it Qt could not tell one chooser from another. Only direct children of the sale window
// are looked at.
template <class Dialog>
void showChooser(Tsp_posxs_frm &sale)
{
    auto *dialog = sale.findChild<Dialog *>(QString(), Qt::FindDirectChildrenOnly);
    if (!dialog) {
        dialog = new Dialog(&sale);
        // The constructor has already shown its message. Deleting the dialog keeps the next use
        // from finding a half-built one.
        if (!dialog->created()) {
            delete dialog;
            return;
        }
    }
    // FormShow is a plain call made at each use, before the window appears; the Qt showEvent
    // follows during showModal, when the list has been opened.
    dialog->FormShow();
    fitToScreen(dialog); // before it shows: its size is fixed then
    showModal(dialog);
}

} // namespace

// The names must match the button names the sale window looks up; they repeat the button entries
// of kKinds. The handlers capture nothing and work on the sale window they are given.
void registerActivityChoosers()
{
    registerSaleAction(QStringLiteral("赠品"), [](Tsp_posxs_frm &s) { showChooser<Tsp_posxs_zpselect_frm>(s); });
    registerSaleAction(QStringLiteral("购物卷"), [](Tsp_posxs_frm &s) { showChooser<Tsp_posxs_gwjselect_frm>(s); });
    registerSaleAction(QStringLiteral("特价商品"), [](Tsp_posxs_frm &s) { showChooser<Tsp_posxs_tjspselect_frm>(s); });
    registerSaleAction(QStringLiteral("商品促销"), [](Tsp_posxs_frm &s) { showChooser<Tsp_posxs_spcxselect_frm>(s); });
    registerSaleAction(QStringLiteral("积分兑换"), [](Tsp_posxs_frm &s) { showChooser<Tsp_posxs_jfdhspselect_frm>(s); });
}

} // namespace qv::pos

namespace {

// Field names are read as Latin-1 but titles as UTF-8, so a non-ASCII field name would be garbled.
struct Column {
    const char *field;
    const char *title;
    int width;
};

/// A display format bound to fields of a grid's dataset (set_field_formats).
struct FieldFormat {
    const char *kind; ///< "sl", "dj", "je" or "common"
    const char *fields;
};

/// A footer of a grid (set_footer_format) beside its record count.
struct Footer {
    const char *mode; ///< "合计" sums, "千分位" thousands separators only
    const char *fields;
    QString Tsp_sz::*mask;
};

/// What one grid of a chooser shows: its columns, the formats of its
/// dataset's fields and its footers.
struct GridPart {
    // Spans only view their arrays, so these must outlive the part; here they are constants of the
    // file.
    std::span<const Column> leading; ///< the columns shared with other kinds, shown first
    std::span<const Column> columns;
    std::span<const FieldFormat> formats;
    std::span<const Footer> footers;
};

// The bookkeeping columns every activity document lists first.
const Column kDocumentColumns[] = {
    {"djbh", "单据编号", 110}, {"czrq", "操作日期", 130}, {"czybh", "操作员编号", 80}, {"czyxm", "操作员", 70},
    {"shrbh", "审核人编号", 80}, {"shrxm", "审核人", 70}, {"sfsh", "审核", 40}, {"shrq", "审核日期", 130},
    {"zfrbh", "作废人编号", 80}, {"zfrxm", "作废人", 70}, {"sfzf", "作废", 40}, {"zfrq", "作废日期", 130},
    {"bz", "备注", 120}, {"ksrq", "开始日期", 130}, {"jsrq", "结束日期", 130},
};
// The goods columns every activity goods line lists first (all a gift line has).
const Column kGoodsLineColumns[] = {
    {"djbh", "单据编号", 110}, {"spbh", "商品编号", 90}, {"spmc", "商品名称", 150}, {"sptxm", "条码", 110},
    {"spdwmc", "单位", 50}, {"spflbh", "分类编号", 80}, {"spflmc", "分类名称", 90}, {"sl", "数量", 70},
    {"bz", "备注", 120}, {"spgg", "商品规格", 90},
};
const Column kGiftDocuments[] = {{"je", "起步金额", 80}, {"sm", "赠品说明", 150}, {"djzs", "叠加赠送", 60}};
// Each field must come from activityFlatSql: the document's djbh, dates and sm, the line columns
// named in kKinds, and spty from the goods. A column added here has to be added to that select as
// well.
const Column kSpecialList[] = {
    {"djbh", "单据编号", 110}, {"ksrq", "开始日期", 130}, {"jsrq", "结束日期", 130}, {"sm", "特价商品说明", 150},
    {"spbh", "商品编号", 90},  {"spmc", "商品名称", 150}, {"spgg", "商品规格", 90},  {"sptxm", "条码", 110},
    {"spdwmc", "单位", 50},    {"spflmc", "分类名称", 90}, {"sl", "数量", 70},        {"dj", "特价", 70},
    {"je", "特价金额", 80},    {"ydj", "原价", 70},       {"yh", "优惠", 70},         {"yje", "原金额", 80},
    {"yhe", "优惠额", 80},     {"spty", "停用", 40},
};
// Shows the face value mz where the special prices show quantity, price and amount, since a
// voucher line supplies none of these to the sale.
const Column kVoucherList[] = {
    {"djbh", "单据编号", 110}, {"ksrq", "开始日期", 130}, {"jsrq", "结束日期", 130}, {"sm", "购物卷说明", 150},
    {"spbh", "商品编号", 90},  {"spmc", "商品名称", 150}, {"spgg", "商品规格", 90},  {"sptxm", "条码", 110},
    {"spdwmc", "单位", 50},    {"spflmc", "分类名称", 90}, {"mz", "面值", 70},        {"spty", "停用", 40},
};
const Column kPromotionDocuments[] = {
    {"sm", "商品促销说明", 150}, {"cxlx", "促销类型", 80}, {"zsl", "总数量", 70}, {"ze", "总额", 80}};
const Column kPointsDocuments[] = {{"sm", "兑换商品说明", 150}, {"jf", "所需积分", 80}};
// The price and amount of the goods are shown for information only; kPointsRules puts 0 for both
// on the sale line.
const Column kPointsLines[] = {{"dj", "原价", 70}, {"je", "原金额", 80}};
// Holds all the price and amount fields that kSpecialFormats and kSpecialFooters name, which is
// what lets a promotion line share them.
const Column kPromotionLines[] = {
    {"ydj", "原价", 70}, {"dj", "促销价", 70}, {"yh", "优惠", 70}, {"yje", "原金额", 80}, {"je", "促销金额", 80}, {"yhe", "优惠额", 80},
};

const FieldFormat kGiftDocumentFormats[] = {{"je", "je"}};
const Footer kGiftDocumentFooters[] = {{"合计", "je", &Tsp_sz::je}};
const FieldFormat kGiftLineFormats[] = {{"sl", "sl"}};
const Footer kGiftLineFooters[] = {{"合计", "sl", &Tsp_sz::sl}};

const FieldFormat kSpecialFormats[] = {{"sl", "sl"}, {"dj", "ydj,dj,yh"}, {"je", "yje,je,yhe"}};
// Quantities and amounts are summed. Unit prices only get thousands separators, because a total of
// unit prices has no meaning.
const Footer kSpecialFooters[] = {
    {"合计", "sl", &Tsp_sz::sl}, {"合计", "yje,je,yhe", &Tsp_sz::je}, {"千分位", "ydj,dj,yh", &Tsp_sz::dj}};

// The face value follows the price format. The voucher list has no footer beyond the record count.
const FieldFormat kVoucherFormats[] = {{"dj", "mz"}};

const FieldFormat kPromotionDocumentFormats[] = {{"sl", "zsl"}, {"je", "ze"}};
// The documents' totals ze are summed, while zsl, the quantity of a single combination, is only
// given separators.
const Footer kPromotionDocumentFooters[] = {{"合计", "ze", &Tsp_sz::je}, {"千分位", "zsl", &Tsp_sz::sl}};

const FieldFormat kPointsDocumentFormats[] = {{"common", "jf"}};
const Footer kPointsDocumentFooters[] = {{"千分位", "jf", &Tsp_sz::common}};
const FieldFormat kPointsLineFormats[] = {{"sl", "sl"}, {"dj", "dj"}, {"je", "je"}};
const Footer kPointsLineFooters[] = {
    {"合计", "sl", &Tsp_sz::sl}, {"合计", "je", &Tsp_sz::je}, {"千分位", "dj", &Tsp_sz::dj}};

// The goods lines of a promotion, also the two grids of the goods chooser of
// free combinations; a promotion line has the special-price line's formats
// and footers.
const GridPart kPromotionLinePart{kGoodsLineColumns, kPromotionLines, kSpecialFormats, kSpecialFooters};

/// The grids of one kind's chooser: `upper` the documents (or the flat
/// list), `lower` the current document's lines (no columns for a flat kind),
/// and the key of their stored layouts ("mx" appended for the lines).
struct ActivityGrids {
    // Must match the kind of an entry in kKinds, as activityGrids finds the entry by it.
    qv::pos::SaleKind kind;
    GridPart upper;
    GridPart lower;
    const char *layoutKey;
};

// Points exchange shares the stored layouts of the points-exchange goods list.
const ActivityGrids kActivityGrids[] = {
    {qv::pos::SaleKind::Gift,
     {kDocumentColumns, kGiftDocuments, kGiftDocumentFormats, kGiftDocumentFooters},
     {kGoodsLineColumns, {}, kGiftLineFormats, kGiftLineFooters},
     "sp_posxs_zpselect_frm"},
    {qv::pos::SaleKind::Voucher, {{}, kVoucherList, kVoucherFormats, {}}, {}, "sp_posxs_gwjselect_frm"},
    {qv::pos::SaleKind::SpecialPrice, {{}, kSpecialList, kSpecialFormats, kSpecialFooters}, {}, "sp_posxs_tjspselect_frm"},
    {qv::pos::SaleKind::Promotion,
     {kDocumentColumns, kPromotionDocuments, kPromotionDocumentFormats, kPromotionDocumentFooters},
     kPromotionLinePart,
     "sp_posxs_spcxselect_frm"},
    {qv::pos::SaleKind::PointsExchange,
     {kDocumentColumns, kPointsDocuments, kPointsDocumentFormats, kPointsDocumentFooters},
     {kGoodsLineColumns, kPointsLines, kPointsLineFormats, kPointsLineFooters},
     "sp_jfdhspgl_frm"},
};

// Called inside the constructor's try block, so a kind without grids ends in a message and
// created() false instead of an exception in the button's handler.
const ActivityGrids &activityGrids(qv::pos::SaleKind kind)
{
    for (const ActivityGrids &g : kActivityGrids)
        if (g.kind == kind)
            return g;
    throw std::invalid_argument("no chooser grids for this sale kind");
}

// The shared columns come first, then the kind's own. An empty span adds nothing, as with gift
// lines, which have only the shared ones.
void addColumns(qv::DataGrid *grid, const GridPart &part)
{
    for (std::span<const Column> columns : {part.leading, part.columns})
        for (const Column &c : columns)
            grid->addColumn(QString::fromLatin1(c.field), QString::fromUtf8(c.title), c.width);
}

// Each entry passes its comma-separated field list on as one string, so one call covers fields
// such as ydj, dj and yh.
void setFieldFormats(qv::Dataset *dataset, std::span<const FieldFormat> formats)
{
    for (const FieldFormat &f : formats)
        set_field_formats(dataset, QString::fromLatin1(f.kind), QString::fromLatin1(f.fields));
}

/// The record count, then the part's footers.
void addFooters(qv::DataGrid *grid, std::span<const Footer> footers)
{
    // The count goes in before the other footers. Each mask is a pointer to a member, resolved
    // against cur_sz only now, so the constant tables do not fix a format before the settings are
    // loaded.
    add_count_footer(grid, false);
    for (const Footer &f : footers)
        set_footer_format(grid, QString::fromUtf8(f.mode), QString::fromLatin1(f.fields), cur_sz.*f.mask);
}

// The parent owns the grid. Read-only rows leave Enter free to choose a row instead of editing it.
qv::DataGrid *newGrid(QWidget *parent, const char *name)
{
    auto *grid = new qv::DataGrid(parent);
    grid->setObjectName(QString::fromLatin1(name));
    grid->setReadOnly(true);
    return grid;
}

} // namespace

namespace qv::pos {

void addPromotionLineColumns(qv::DataGrid *grid)
{
    addColumns(grid, kPromotionLinePart);
}

void setPromotionLineFormats(qv::Dataset *lines, qv::DataGrid *grid)
{
    setFieldFormats(lines, kPromotionLinePart.formats);
    addFooters(grid, kPromotionLinePart.footers);
}

} // namespace qv::pos

// Builds the widgets, binds the datasets and sets up the grids before any signal or key is
// connected. A failure in the grid setup does not throw out of here: the object is complete but
// created() stays false, and showChooser deletes it. The kind is kept by reference and must
// outlive the dialog.
Tsp_posxs_activityselect::Tsp_posxs_activityselect(Tsp_posxs_frm *sale, const qv::pos::ActivityKind &kind)
    : QDialog(sale), m_sale(sale), m_kind(kind)
{
    using qv::pos::ActivityLayout;
    // For a flat kind DBGridEh2 stays null, and the other methods test that pointer to tell the
    // two layouts apart.
    const bool twoGrids = kind.layout == ActivityLayout::DocumentsAndLines;
    setObjectName(QString::fromLatin1(kind.dialogName));
    qv::setDialogBorder(this, qv::DialogBorder::CloseOnly);
    setWindowTitle(QString::fromUtf8(kind.caption));
    auto *root = new QVBoxLayout(this);
    auto *memo = new QPlainTextEdit(this);
    memo->setObjectName(QStringLiteral("Memo1"));
    memo->setReadOnly(true);
    // The help text must not take the focus, or Enter and the arrow keys would miss the grids.
    memo->setFocusPolicy(Qt::NoFocus);
    memo->setMaximumHeight(64);
    QString help = QStringLiteral("键盘的[Enter]键或鼠标双击网格可以选中\n");
    if (twoGrids)
        help += QStringLiteral("键盘的[F5]键定位在上面网格里,[F6]键定位在下面网格里\n");
    help += QStringLiteral("键盘[↑]键与[↓]键可以在网格里上下移动");
    memo->setPlainText(help);
    root->addWidget(memo);

    DBGridEh1 = newGrid(this, "DBGridEh1");
    root->addWidget(DBGridEh1, 1);
    DBGridEh1->setDataset(&ADOQuery1);
    if (twoGrids) {
        DBGridEh2 = newGrid(this, "DBGridEh2");
        root->addWidget(DBGridEh2, 1);
        DBGridEh2->setDataset(&ClientDataSet1);
    }
    // A layout that cannot be read closes the dialog with its own message;
    // any other failure is taken for a lost connection, which is repaired
    // for the next try.
    try {
        m_created = setupGrids();
        if (!m_created)
            qv::showInfo(kGridLayoutLoadError, sale);
    } catch (const std::exception &e) {
        // The messages are shown over the sale window because this dialog has not been shown and
        // will not be.
        qv::ensureConnected(qv::kConnAccountSet);
        qv::showInfo(qv::failureText(e, QStringLiteral("出现错误,可能是数据库连接中断引起的!")), sale);
    }
    DBGridEh1->installEventFilter(this);
    // The row number of the signal is not used: the choice goes by the dataset's current row.
    connect(DBGridEh1, &qv::DataGrid::doubleClickedRow, this, [this](int) { chooseAndClose(); });
    if (twoGrids) {
        DBGridEh2->installEventFilter(this);
        connect(DBGridEh2, &qv::DataGrid::doubleClickedRow, this, [this](int) { chooseAndClose(); });
        // Moving through the documents reloads the lines below. Only the upper dataset is
        // connected, so addActivityChoice can walk the lower rows without causing a query.
        connect(&ADOQuery1, &qv::Dataset::currentChanged, this, [this](int) { get_mx(); });
    }
}

// Each step runs over all grids before the next begins: columns first, then special attributes and
// formats, then the stored layouts, which need the columns in place, and finally sorting and
// footers.
bool Tsp_posxs_activityselect::setupGrids()
{
    const ActivityGrids &grids = activityGrids(m_kind.kind);
    struct Shown {
        qv::DataGrid *grid;
        qv::Dataset *dataset;
        const GridPart *part;
        QString layoutKey;
    };
    const QString key = QString::fromLatin1(grids.layoutKey);
    // The upper grid always comes first, so last() below is the lines grid of a two-grid chooser
    // and the single list of a flat one.
    QList<Shown> shown{{DBGridEh1, &ADOQuery1, &grids.upper, key}};
    if (DBGridEh2)
        shown.append({DBGridEh2, &ClientDataSet1, &grids.lower, key + QStringLiteral("mx")});
    for (const Shown &s : shown)
        addColumns(s.grid, *s.part);
    // The special attributes of the lines, on the grid that shows them.
    const Shown &lines = shown.last();
    add_tssx_columns(QStringLiteral("djmx"), lines.dataset, lines.grid, QStringLiteral("N"), QStringLiteral("Z"));
    for (const Shown &s : shown)
        setFieldFormats(s.dataset, s.part->formats);
    // The first layout that cannot be read ends the setup before sorting and footers; the
    // constructor then shows the layout message.
    for (const Shown &s : shown)
        if (!load_grid_layout(s.layoutKey, s.grid, false))
            return false;
    for (const Shown &s : shown)
        setup_grid(s.grid, QString(), QStringLiteral("ado"), true);
    for (const Shown &s : shown)
        addFooters(s.grid, s.part->footers);
    return true;
}

// An open list is kept, so documents are read once for the life of the dialog. If either dataset
// is closed, for instance after a failed attempt, documents and lines are both read again, which
// makes the next use a retry.
void Tsp_posxs_activityselect::FormShow()
{
    m_loadedValid = false;
    try {
        if (m_kind.layout == qv::pos::ActivityLayout::Flat) {
            if (!ADOQuery1.isOpen())
                ADOQuery1.open(qv::conn(), qv::pos::activityFlatSql(m_kind));
            return;
        }
        if (!ADOQuery1.isOpen() || !ClientDataSet1.isOpen()) {
            ADOQuery1.open(qv::conn(), qv::pos::activityDocumentsSql(m_kind));
            get_mx();
        }
    } catch (...) {
        // The dialog is still shown after this message, with closed datasets; addgdposxs accepts
        // that state and lets it close without adding anything.
        qv::showInfo(QStringLiteral("启动时出现错误!"), this);
    }
}

// Skips the query when the wanted document is the one already loaded. The flag is needed beside
// the number: m_loaded starts empty and is also empty when no document is current, so the text
// alone cannot tell "nothing loaded yet" from "loaded for no document".
void Tsp_posxs_activityselect::get_mx()
{
    if (!DBGridEh2)
        return;
    const bool has = ADOQuery1.isOpen() && ADOQuery1.currentRow() >= 0;
    const QString djbh = has ? ADOQuery1.str(QStringLiteral("djbh")) : QString();
    if (m_loadedValid && ClientDataSet1.isOpen() && djbh == m_loaded)
        return;
    // Without a current document no number matches: an empty list.
    ClientDataSet1.open(qv::conn(), qv::pos::activityLinesSql(m_kind), {{"djbh", has ? QVariant(djbh) : QVariant()}});
    // Recorded only once the open has returned; if it throws, the new document is not taken for
    // loaded and the next call tries again.
    m_loaded = djbh;
    m_loadedValid = true;
}

// For a flat kind the list is both header and source; otherwise the documents are the header and
// the lower rows the source. Closed or empty datasets return true, so Enter on an empty chooser
// simply closes it.
bool Tsp_posxs_activityselect::addgdposxs()
{
    using qv::pos::ActivityLayout;
    qv::Dataset &source = m_kind.layout == ActivityLayout::Flat ? ADOQuery1 : ClientDataSet1;
    if (!ADOQuery1.isOpen() || ADOQuery1.recordCount() == 0 || !source.isOpen() || source.recordCount() == 0)
        return true;
    if (m_kind.layout == ActivityLayout::Flat) {
        // The flat select brings spty along with each line, so the goods' state can be checked
        // before anything is posted. A refusal keeps the dialog open for another row.
        const QString refusal = qv::pos::goodsStateRefusal(ADOQuery1.str(QStringLiteral("spty")));
        if (!refusal.isEmpty()) {
            qv::showInfo(refusal, this);
            return false;
        }
    }
    // The batch stamp is not needed here and is dropped. On false the focus stays with the
    // chooser, which remains open.
    if (!qv::pos::addKeepingRow(this, source, [&] {
            qv::pos::addActivityChoice(m_sale->ClientDataSet1, m_kind, ADOQuery1, source, m_sale->pos_sl);
        }))
        return false;
    m_sale->focusEntry();
    return true;
}

// Enter and the double clicks of both grids meet here. The call is virtual, so a derived chooser
// can replace how a choice is made and keep this way of closing.
void Tsp_posxs_activityselect::chooseAndClose()
{
    if (addgdposxs())
        accept();
}

// Enter is handled before the grid test because it applies to both layouts. A key answered with
// false goes on to the grid, so ordinary row movement keeps working.
bool Tsp_posxs_activityselect::make_focus(QObject *grid, int key)
{
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        chooseAndClose();
        return true;
    }
    if (!DBGridEh2)
        return false;
    return qv::pos::moveBetweenGrids(grid, key, DBGridEh1, ADOQuery1, DBGridEh2, ClientDataSet1);
}

bool Tsp_posxs_activityselect::eventFilter(QObject *watched, QEvent *event)
{
    // Returning true stops the key press here, so an Enter that made a choice does not also reach
    // the grid.
    if ((watched == DBGridEh1 || (DBGridEh2 && watched == DBGridEh2)) && event->type() == QEvent::KeyPress
        && make_focus(watched, static_cast<QKeyEvent *>(event)->key()))
        return true;
    return QDialog::eventFilter(watched, event);
}

void Tsp_posxs_activityselect::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Clearing the flag makes get_mx read the lines again at every showing, even for the same
    // document, while the document list itself is kept. A flat chooser returns from get_mx at
    // once.
    m_loadedValid = false;
    get_mx();
    // The dialog is reused, so the focus may still be in the lower grid from the last time.
    DBGridEh1->setFocus();
}

// The derived choosers only select their entry in kKinds. They are classes of their own so that
// showChooser can find each by its type.
Tsp_posxs_zpselect_frm::Tsp_posxs_zpselect_frm(Tsp_posxs_frm *sale)
    : Tsp_posxs_activityselect(sale, qv::pos::activityKind(qv::pos::SaleKind::Gift))
{
}

Tsp_posxs_gwjselect_frm::Tsp_posxs_gwjselect_frm(Tsp_posxs_frm *sale)
    : Tsp_posxs_activityselect(sale, qv::pos::activityKind(qv::pos::SaleKind::Voucher))
{
}

Tsp_posxs_tjspselect_frm::Tsp_posxs_tjspselect_frm(Tsp_posxs_frm *sale)
    : Tsp_posxs_activityselect(sale, qv::pos::activityKind(qv::pos::SaleKind::SpecialPrice))
{
}

Tsp_posxs_jfdhspselect_frm::Tsp_posxs_jfdhspselect_frm(Tsp_posxs_frm *sale)
    : Tsp_posxs_activityselect(sale, qv::pos::activityKind(qv::pos::SaleKind::PointsExchange))
{
}
