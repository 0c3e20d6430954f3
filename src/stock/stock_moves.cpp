/*
 * Turns one StockMove row into the whole set a stock document needs: kind, edit window, query
 * dialog, settings, list and line import. stockMoveFamily joins these parts, and the builders get
 * the kind through kindOfMove and branch on the row's shape, its optional second box and whether
 * negative lines are allowed. Rows with a partner start from partnerEditStart here, the others
 * from the frames in stock_adjust.cpp. The rows, kinds and families of other receipts and other
 * issues are defined here too, as statics built on first use.
 */
#include "stock/stock_moves.h"

#include "documents/doc_standard_rows.h"
#include "registers/sp_cklb.h"
#include "registers/sp_rklb.h"
#include "shell/pickers.h"
#include "stock/sp_djdr_spck.h"
#include "stock/sp_djdr_sprk.h"
#include "stock/sp_spckgl.h"
#include "stock/sp_spckgladd.h"
#include "stock/sp_spckglfind.h"
#include "stock/sp_spckglsz.h"
#include "stock/sp_sprkgl.h"
#include "stock/sp_sprkgladd.h"
#include "stock/sp_sprkglfind.h"
#include "stock/sp_sprkglsz.h"
#include "stock/stock_adjust.h"

namespace qv::stock {

using docs::DocEditConfig;
using docs::FieldKind;
using docs::HeaderField;

namespace {

// Shared by the edit window and the settings row, so a document and its defaults are refused in
// the same words. As a namespace-scope object it may not exist yet while another source's statics
// initialise, so the builders should not run from there.
const QString kSameWarehouse = QStringLiteral("出库仓库与入库仓库不能为相同的仓库!");

// Captions hold Chinese text and need UTF-8 decoding, whereas column names are plain ASCII and are
// read as Latin-1. Callers for register kinds check that the row has a second box first.
QString secondCaption(const StockMove &move) { return QString::fromUtf8(move.second); }

/// The list of a register's names, or of the warehouses for a transfer.
QString secondListSql(const StockMove &move)
{
    // The general form below would not work here: a transfer's column is rkckmc, and no register
    // is named after it.
    if (move.transfer())
        return QStringLiteral("select ckmc from sp_ckb order by ckmc");
    // Each %1 takes the same column name, so "rklb" gives "select rklb from sp_rklbb order by
    // rklb". A new register therefore has to follow this pattern: table sp_, column name, then b.
    return QStringLiteral("select %1 from sp_%1b order by %1").arg(QLatin1String(move.secondColumn));
}

/// The receiving warehouse ComboBox121 (rkckmc, its code rkckbh), always required.
HeaderField receivingWarehouseField(const QString &caption)
{
    // The document keeps the receiving code in rkckbh, but the warehouse register holds it in
    // ckbh, so both columns must be named. The item rkckmc is the one secondSettingsRow uses for a
    // transfer.
    HeaderField f = docs::warehouseField(caption);
    f.name = QStringLiteral("ComboBox121");
    f.button = QStringLiteral("SpeedButton121");
    f.column = QStringLiteral("rkckmc");
    f.codeColumn = QStringLiteral("rkckbh");
    f.registerCodeColumn = QStringLiteral("ckbh");
    f.item = QStringLiteral("rkckmc");
    return f;
}

/// The edit window's box after the warehouse: the register ComboBox13 with
/// its picker SpeedButton13, or the receiving warehouse.
HeaderField secondField(const StockMove &move)
{
    if (move.transfer())
        return receivingWarehouseField(secondCaption(move));
    const QString column = QString::fromLatin1(move.secondColumn);
    // The table name follows the same pattern as secondListSql: "cklb" gives sp_cklbb.
    HeaderField f = docs::registerField(QStringLiteral("ComboBox13"), secondCaption(move), column, 1,
                                        QStringLiteral("SpeedButton13"), QStringLiteral("sp_%1b").arg(column),
                                        move.pickSecond);
    // Must stay equal to the item in secondSettingsRow, which describes the default of this same
    // box.
    f.item = column;
    return f;
}

/// The query dialog's box after the warehouse: the register's names with
/// the multi-choice chooser SpeedButton82, or the receiving warehouse.
docs::DocQueryRow secondQueryRow(const StockMove &move)
{
    const QString caption = secondCaption(move);
    if (move.transfer())
        return receivingWarehouseQueryRow(caption);
    // For other receipts the refusal reads 入库类别不规范!, because the caption is put in front of the
    // fixed ending.
    docs::DocQueryRow row{.name = "ComboBox13", .caption = caption, .column = move.secondColumn,
                          .match = docs::QueryMatch::NameList, .picker = docs::QueryPicker::Chooser,
                          .pickerName = "SpeedButton82", .pickerCaption = move.chooserCaption,
                          .listSql = secondListSql(move), .upperCase = true,
                          .refusal = caption + QStringLiteral("不规范!")};
    // The two callbacks belong together: one runs the multi-choice window and the other frees it,
    // so a row that sets one should set both for the same window.
    row.choose = move.chooseSeconds;
    row.freeChooser = move.freeChooser;
    return row;
}

/// The settings row of the box after the warehouse: a register's default
/// with its 必须输入 box CheckBox13; a transfer's receiving warehouse, left
/// empty or other than the issuing one.
docs::DocSettingsRow secondSettingsRow(const StockMove &move)
{
    const QString caption = secondCaption(move);
    // There is no "required" check box here because the edit window always demands a receiving
    // warehouse. The default may stay empty, but if set it is compared with the default under
    // "ckmc", the issuing warehouse.
    if (move.transfer())
        return {.item = move.secondColumn, .kind = docs::SettingKind::Register, .caption = caption,
                .widget = "ComboBox121", .label = caption, .listSql = secondListSql(move), .optionalList = true,
                .differentFrom = "ckmc", .sameRefusal = kSameWarehouse};
    return {.item = move.secondColumn, .kind = docs::SettingKind::Register, .caption = caption,
            .requiredName = "CheckBox13", .requiredCaption = caption, .widget = "ComboBox13", .label = caption,
            .listSql = secondListSql(move)};
}

/// The partner's header: any partner, its article number from the supplier
/// link, else from the customer link; no partner discount; lines from both
/// link registers and the stock.
DocEditConfig partnerEditStart(const DocKind &kind, const StockMove &move)
{
    docs::PartyRole partner = docs::PartyRole::partner();
    const docs::PartyRole supplier = docs::PartyRole::supplier(), customer = docs::PartyRole::customer();
    // The general partner role is a local copy, so borrowing the supplier's link as first source
    // and the customer's as fallback changes neither of those roles.
    partner.itemTable = supplier.itemTable;
    partner.itemKey = supplier.itemKey;
    partner.itemColumn = supplier.itemColumn;
    partner.fallbackItemTable = customer.itemTable;
    partner.fallbackItemKey = customer.itemKey;
    partner.fallbackItemColumn = customer.itemColumn;
    partner.itemCaption = QStringLiteral("往来单位料号");
    DocEditConfig c = docs::partnerEditConfig(kind, partner, QString::fromUtf8(move.date));
    // the stock tables keep no partner discount
    c.fields.removeIf([](const HeaderField &f) { return f.role == docs::FieldRole::PartnerDiscount; });
    c.lines.discountColumn = false;
    c.lines.sourceLink = false;
    c.lines.stockPrice = true;
    c.lines.goodsPickerMode = 2;
    // 其它信息: both link registers and the stock, writing stock-document lines
    c.lineSources = {docs::LineSource::links(QStringLiteral("MenuItem2"), supplier.itemTable, 2),
                     docs::LineSource::links(QStringLiteral("N1"), customer.itemTable, 2),
                     docs::LineSource::stock(QStringLiteral("N3"), 2)};
    c.fixedColumns.remove(QStringLiteral("sfone")); // the stock tables have no done flag
    c.negativeAmountQuestion.clear(); // the quantity's question says it all
    return c;
}

/// The list columns of a kind with a partner.
docs::DocColumns partnerColumns(const StockMove &move)
{
    using docs::DocColumn;
    constexpr auto A = docs::ColumnFormat::Amount;
    constexpr auto C = docs::ColumnFormat::Common;
    docs::DocColumns c{{"djbh", "单据编号", 88}, {"kdrq", move.date, 70}, {"ckmc", move.warehouse, 80}};
    // Rows without a second box skip this column, and the partner columns then follow the
    // warehouse.
    if (move.second)
        c << DocColumn{move.secondColumn, move.second, move.secondWidth};
    c << DocColumn{"wldwbh", "往来单位编号", 85} << DocColumn{"wldwmc", "往来单位名称", 120}
      << DocColumn{"ze", "总额", 70, A, true} << DocColumn{"bbmc", "交易币别", 60} << DocColumn{"hsl", "税率(%)", 50, C}
      << DocColumn{"jzfs", "结帐方式", 60};
    if (move.partnerNumber)
        c << DocColumn{"wldwdh", "往来单位单号", 88};
    docs::DocColumns contact = docs::contactColumns();
    // With contactWord false the word 联系人 is cut from the contact titles, so a title such as 联系人电话
    // would shrink to 电话. The lxr_xm column keeps its title as it is.
    if (!move.contactWord)
        for (DocColumn &col : contact)
            if (col.field != QLatin1String("lxr_xm"))
                col.title.remove(QStringLiteral("联系人"));
    return c + docs::addressColumns() + docs::DocColumns{{"cz", "传真", 100}} + contact + docs::stateColumns();
}

} // namespace

// A row with its own kind function yields the finished kind, tied to its edit window; a row
// without one gets a bare kind built anew on each call. The kind functions themselves must not
// come through here, or they would call themselves during initialisation.
DocKind kindOfMove(const StockMove &move) { return move.kind ? move.kind() : stockMoveKind(move); }

const StockMove &StockMove::receipt()
{
    // With sign 1 a receipt line of 5 adds 5 to the warehouse. The word in `opposite` says what a
    // negative line means, so -5 on a receipt is announced as 出库. The kind is stored uncalled
    // because otherReceiptKind reads this row.
    static const StockMove m{.code = "sprk", .name = "其它入库", .prefix = "KR", .rights = "06b9f1",
                             .menuAction = "kcgl_sprkgl", .date = "入库日期", .warehouse = "入库仓库",
                             .shape = Shape::Partner, .second = "入库类别", .secondColumn = "rklb",
                             .chooserCaption = "多类别", .sign = 1, .defaultPrice = "2", .opposite = "出库",
                             .pickSecond = docs::registerPick(sp_rklbselect_frm, &Tsp_rklb::rklb),
                             .chooseSeconds = docs::chooserPick(sp_find_rklb_select_frm),
                             .freeChooser = [] { qv::freePicker(sp_find_rklb_select_frm); },
                             .documentWord = "其它入库单", .partnerNumber = true, .printDropsFailures = true,
                             .kind = otherReceiptKind};
    return m;
}

const StockMove &StockMove::issue()
{
    // The mirror of the receipt: sign -1 makes a line of 5 take 5 out, and a negative line is
    // announced as 入库. Turning contactWord off shortens the contact titles in partnerColumns.
    static const StockMove m{.code = "spck", .name = "其它出库", .prefix = "KC", .rights = "06c1f1",
                             .menuAction = "kcgl_spckgl", .date = "出库日期", .warehouse = "出库仓库",
                             .shape = Shape::Partner, .second = "出库类别", .secondColumn = "cklb",
                             .chooserCaption = "多类别", .sign = -1, .defaultPrice = "6", .opposite = "入库",
                             .pickSecond = docs::registerPick(sp_cklbselect_frm, &Tsp_cklb::cklb),
                             .chooseSeconds = docs::chooserPick(sp_find_cklb_select_frm),
                             .freeChooser = [] { qv::freePicker(sp_find_cklb_select_frm); },
                             .documentWord = "其它出库单", .partnerNumber = true, .contactWord = false,
                             .printDropsFailures = true, .kind = otherIssueKind};
    return m;
}

// Builds the kind from the row's data alone, without window or family. That lets the named kinds
// wrap it while their own statics are still being set up.
DocKind stockMoveKind(const StockMove &move)
{
    DocKind k = kindOf({.code = move.code, .name = move.name, .prefix = move.prefix, .module = "库存管理",
                        .rights = move.rights, .documentWord = QString::fromUtf8(move.documentWord),
                        .tables = {}});
    k.movesStock = true;
    k.stockSign = move.sign;
    // the negative-stock check: a partner kind's lines move its warehouse by
    // the sign; an adjustment's signed lines move its warehouse either way; a
    // transfer's leave its issuing warehouse and enter its receiving one,
    // whatever the warning switch says
    k.movesBothWays = !move.partner();
    if (move.transfer()) {
        // A leg names a code column, a name column and a multiplier: a line of 5 counts as -5 at
        // ckbh and +5 at rkckbh.
        k.stockLegs = {{QStringLiteral("ckbh"), QStringLiteral("ckmc"), -1, {}},
                       {QStringLiteral("rkckbh"), QStringLiteral("rkckmc"), 1, {}}};
        k.stockCheckAlways = true;
    }
    // an adjustment's lines are signed by design: nothing to ask
    k.negativeLineQuestions = move.partner() && move.negativeLines() ? DocKind::NegativeLineQuestions::QuantityOnly
                                                                      : DocKind::NegativeLineQuestions::None;
    return k;
}

const DocKind &otherReceiptKind()
{
    // The family is passed by function name because building it asks for this kind. Calling it
    // here would come back to this unfinished static.
    static const DocKind k = docs::withEditWindowClass(stockMoveKind(StockMove::receipt()), sp_sprkgladd_frm,
                                                       otherReceiptFamily);
    return k;
}

const DocKind &otherIssueKind()
{
    static const DocKind k = docs::withEditWindowClass(stockMoveKind(StockMove::issue()), sp_spckgladd_frm,
                                                       otherIssueFamily);
    return k;
}

DocEditConfig stockMoveEditConfig(const StockMove &move)
{
    const DocKind kind = kindOfMove(move);
    // Both starts already contain the shared header fields; the boxes collected below are what the
    // row adds to them.
    DocEditConfig c =
        move.partner() ? partnerEditStart(kind, move) : stockEditStart(kind, QString::fromUtf8(move.date));
    // These boxes are inserted after the field named Edit2, so that field has to survive the
    // removals in stockEditStart and partnerEditStart. The list order is the order on screen:
    // warehouse, second box, partner's number.
    QList<HeaderField> boxes{docs::warehouseField(QString::fromUtf8(move.warehouse))};
    if (move.second)
        boxes << secondField(move);
    if (move.partnerNumber)
        boxes << docs::headerField(QStringLiteral("Edit77"), QStringLiteral("往来单位单号"), QStringLiteral("wldwdh"),
                                   FieldKind::Text, 1);
    // the warehouse and what follows it stand after the staff boxes, before the number
    docs::insertFieldsAfter(c.fields, QStringLiteral("Edit2"), boxes);
    c.lines.defaultPriceSource = QString::fromLatin1(move.defaultPrice);
    c.lines.rowHighlight = move.linesHighlighted;
    // every kind's header drop-downs open on typing, 20 rows
    c.comboDropDownRows = 20;
    switch (move.shape) {
    case StockMove::Shape::Adjustment:
        c.hints = {{QStringLiteral("Label2"), QStringLiteral("数量填入正值代表增加库存,负值代表减少库存"), 2}};
        // The sign carries the direction here: 3 raises the book stock by 3 and -3 lowers it by 3,
        // as the hint above tells the user.
        c.lines.negativeAllowed = true;
        break;
    case StockMove::Shape::Transfer:
        c.sameWarehouseRefusal = kSameWarehouse;
        // The two legs already fix the direction, and a negative quantity would move goods from
        // the receiving warehouse back to the issuing one.
        c.lines.negativeAllowed = false;
        break;
    case StockMove::Shape::Partner:
        if (!move.negativeLines()) { // refused at the post; only zero quantities are asked about
            c.lines.negativeAllowed = false;
            c.askNegative = false;
            // partnerEditStart has already cleared the question about amounts, so after this
            // neither negative question is left.
            c.negativeQuantityQuestion.clear();
            break;
        }
        c.askNegative = true;
        // %1 becomes the opposite movement: for a receipt the user is told that negative
        // quantities mean 商品出库 and is asked whether to save.
        c.negativeQuantityQuestion = QStringLiteral("存在着一些商品的数量为负数,代表商品%1的意思,是否真的要保存?")
                                         .arg(QString::fromUtf8(move.opposite));
        break;
    }
    return c;
}

// stockMoveFamily receives this function uncalled as its edit factory, so each call builds a fresh
// configuration.
DocEditConfig otherReceiptEditConfig() { return stockMoveEditConfig(StockMove::receipt()); }
DocEditConfig otherIssueEditConfig() { return stockMoveEditConfig(StockMove::issue()); }

docs::DocQueryConfig stockMoveQuery(const StockMove &move)
{
    const DocKind kind = kindOfMove(move);
    const QString warehouse = QString::fromUtf8(move.warehouse);
    if (!move.partner()) {
        // Number, remark, flags and dates come from stockQuery, so just the warehouse, the second
        // box and the staff rows are gathered here.
        QList<docs::DocQueryRow> own{docs::warehouseQueryRow(warehouse)};
        if (move.second)
            own << secondQueryRow(move);
        own << docs::staffQueryRows();
        return stockQuery(kind, "Edit1", "Edit2", own, move.date);
    }
    const docs::PartnerWords partner = docs::partnerWords();
    docs::DocQueryConfig c = docs::queryOver(kind);
    // This assigns the rows where stockQuery appends to them, so whatever queryOver put there is
    // replaced by the partner's rows.
    c.rows = docs::partnerQueryRows(partner);
    if (move.partnerNumber)
        c.rows << docs::DocQueryRow{.name = "Edit77", .caption = "往来单位单号%", .column = "wldwdh",
                                    .match = docs::QueryMatch::Contains};
    if (move.second) {
        // With a second box the flags come last before the dates; without one they move ahead of
        // the warehouse, as in the other branch.
        c.rows << secondQueryRow(move) << docs::warehouseQueryRow(warehouse) << docs::goodsQueryRows(partner)
               << docs::flagQueryRows();
    } else {
        // loans, gifts and outside processing: the two flags before the
        // warehouse, the goods of the lines after it
        c.rows << docs::flagQueryRows() << docs::warehouseQueryRow(warehouse) << docs::goodsQueryRows(partner);
        c.comboDropDownRows = move.queryDropsOnTyping ? 20 : 0;
    }
    // Appended after both branches, which keeps the date range as the last row whichever order was
    // taken above.
    c.rows << docs::dateRangeRow("DateTimePicker1", "DateTimePicker2", move.date, "kdrq");
    return c;
}

docs::DocSettingsConfig stockMoveSettings(const StockMove &move)
{
    docs::StandardSettings s = stockSettingsStart(kindOfMove(move), QString::fromUtf8(move.warehouse),
                                                  QString::fromLatin1(move.defaultPrice));
    // The start frame leaves the partner block off, so partner kinds have to switch it on here,
    // before standardSettings turns `s` into the rows.
    s.partner = move.partner();
    s.negativeAsks = move.negativeLines();
    // The question names the opposite movement, so a row that allows negative lines needs its
    // `opposite` filled in, or the sentence would lose its point.
    if (move.negativeLines())
        s.negativeQuestion =
            QStringLiteral("输入的数量为负数,代表商品%1,是否真的要保存?").arg(QString::fromUtf8(move.opposite));
    if (move.second)
        s.afterCurrency = {secondSettingsRow(move)};
    docs::DocSettingsConfig c = docs::standardSettings(s);
    c.comboDropDownRows = 20; // the defaults' drop-downs open on typing
    return c;
}

docs::DocFamily stockMoveListFamily(const StockMove &move, std::function<docs::DocEditConfig()> edit)
{
    // An empty list stands for "no second box", which avoids building a column from null names.
    const docs::DocColumns second = move.second ? docs::DocColumns{{move.secondColumn, move.second, move.secondWidth}}
                                                : docs::DocColumns{};
    docs::DocFamily f = stockListFamily(kindOfMove(move), QString::fromLatin1(move.menuAction), move.date,
                                        move.warehouse, second);
    // stockListFamily lays out the columns for documents without a partner; a partner kind
    // replaces both sets, adding the partner's article number to the lines.
    if (move.partner()) {
        f.headerColumns = partnerColumns(move);
        f.lineColumns = docs::lineColumns("往来单位料号", nullptr, nullptr, false, false);
    }
    f.list.rowHighlight = move.listHighlighted;
    // Set just when the row asks for it; otherwise the print failure handling that came with the
    // family stays.
    if (move.printDropsFailures)
        f.list.printFailure = qv::OnFailure::ignored();
    f.list.borderIcons = move.listBorderIcons;
    // The factory is kept, not run, so building a family does not build its edit configuration.
    f.edit = std::move(edit);
    return f;
}

docs::DocFamily stockMoveFamily(const StockMove &move, std::function<docs::DocEditConfig()> edit)
{
    // `edit` is moved away here and must not be used afterwards. This step also sets f.kind, which
    // the import below relies on.
    docs::DocFamily f = stockMoveListFamily(move, std::move(edit));
    f.query = stockMoveQuery(move);
    f.settings = stockMoveSettings(move);
    // Without a workbook of its own a row uses its name: 其它入库 gives 其它入库.xls.
    const QString workbook = move.workbook ? QString::fromUtf8(move.workbook)
                                           : QString::fromUtf8(move.name) + QStringLiteral(".xls");
    // The import follows the same negativeLines rule as the edit window, so a workbook cannot
    // bring in negative quantities that typing would refuse.
    f.import = stockImport(f.kind, workbook, move.negativeLines());
    // stockImport sets this to true for its other callers; here the row decides.
    f.import.countRowEnds = move.countRowEnds;
    return f;
}

const docs::DocFamily &otherReceiptFamily()
{
    // The template arguments are the query, settings and import windows, in that order; the list
    // window's global pointer is passed last.
    static const docs::DocFamily f = docs::withWindowClasses<Tsp_sprkglfind_frm, Tsp_sprkglsz_frm, Tsp_djdr_sprk_frm>(
        stockMoveFamily(StockMove::receipt(), otherReceiptEditConfig), sp_sprkgl_frm);
    return f;
}

const docs::DocFamily &otherIssueFamily()
{
    // Built once and returned by reference, so the windows of other issues share one descriptor
    // and the list, query and settings stay consistent.
    static const docs::DocFamily f = docs::withWindowClasses<Tsp_spckglfind_frm, Tsp_spckglsz_frm, Tsp_djdr_spck_frm>(
        stockMoveFamily(StockMove::issue(), otherIssueEditConfig), sp_spckgl_frm);
    return f;
}

} // namespace qv::stock
