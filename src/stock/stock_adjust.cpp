/*
 * Describes stock adjustments and warehouse transfers as constant StockMove rows and has the
 * shared builders of stock_moves.cpp turn each row into a document kind, an edit configuration and
 * a list family. It also supplies the starting frames for documents without a partner, and those
 * same builders call back into them, so a change to a frame reaches more than these two documents.
 * Rows, kinds and families are function-local statics built on first use, and they refer to one
 * another through functions so that no initialiser runs into itself.
 */
#include "stock/stock_adjust.h"

#include "documents/doc_standard_rows.h"
#include "registers/sp_kctzyy.h"
#include "shell/pickers.h"
#include "stock/sp_djdr_kctz.h"
#include "stock/sp_djdr_spdb.h"
#include "stock/sp_kctzgl.h"
#include "stock/sp_kctzgladd.h"
#include "stock/sp_kctzglfind.h"
#include "stock/sp_kctzglsz.h"
#include "stock/sp_spdbgl.h"
#include "stock/sp_spdbgladd.h"
#include "stock/sp_spdbglfind.h"
#include "stock/sp_spdbglsz.h"

namespace qv::stock {

using docs::DocEditConfig;
using docs::HeaderField;

const StockMove &StockMove::adjustment()
{
    // The kind is stored as a function and not called, because stockAdjustmentKind reads this row
    // and would re-enter its initialiser. secondColumn names both the document column and the
    // register: "kctzyy" makes the list query read sp_kctzyyb.
    static const StockMove s{.code = "kctz", .name = "库存调整", .prefix = "KM", .rights = "06a9f1",
                             .menuAction = "kcgl_kctzgl", .date = "调整日期", .warehouse = "调整仓库",
                             .shape = Shape::Adjustment, .second = "库存调整原因", .secondColumn = "kctzyy",
                             .chooserCaption = "多原因", .sign = 1, .defaultPrice = "6",
                             .opposite = "出库",
                             .pickSecond = docs::registerPick(sp_kctzyyselect_frm, &Tsp_kctzyy::kctzyy),
                             .chooseSeconds = docs::chooserPick(sp_find_kctzyy_select_frm),
                             .freeChooser = [] { qv::freePicker(sp_find_kctzyy_select_frm); },
                             .documentWord = "库存调整单", .countRowEnds = true, .listHighlighted = true,
                             .listBorderIcons = false, .printDropsFailures = true, .kind = stockAdjustmentKind};
    return s;
}

const StockMove &StockMove::transfers()
{
    // No pickers are set for the second box, since the transfer branches in stock_moves.cpp build
    // a warehouse box without them. The workbook is named because the fallback, the name plus
    // ".xls", would give 商品调拨.xls.
    static const StockMove s{.code = "spdb", .name = "商品调拨", .prefix = "KB", .rights = "06a8f1",
                             .menuAction = "kcgl_spdbgl", .date = "调拨日期", .warehouse = "出库仓库",
                             .shape = Shape::Transfer, .second = "入库仓库", .secondColumn = "rkckmc",
                             .sign = -1, .defaultPrice = "6", .documentWord = "商品调拨单",
                             .workbook = "商品调拨单.xls", .countRowEnds = true, .listHighlighted = true,
                             .listBorderIcons = false, .printDropsFailures = true, .kind = stockTransferKind};
    return s;
}

const DocKind &stockAdjustmentKind()
{
    // Starts from stockMoveKind and not kindOfMove, which would call this function again while its
    // static is still being built.
    static const DocKind k = docs::withEditWindowClass(stockMoveKind(StockMove::adjustment()), sp_kctzgladd_frm,
                                                       stockAdjustmentFamily);
    return k;
}

const DocKind &stockTransferKind()
{
    static const DocKind k = docs::withEditWindowClass(stockMoveKind(StockMove::transfers()), sp_spdbgladd_frm,
                                                       stockTransferFamily);
    return k;
}

DocEditConfig stockEditStart(const DocKind &kind, const QString &dateCaption)
{
    DocEditConfig c = docs::partnerEditConfig(kind, docs::PartyRole::partner(), dateCaption);
    // no partner block: the date, staff, number and remark of the shared header
    const QStringList kept{QStringLiteral("kdrq"), QStringLiteral("jbrbh"), QStringLiteral("jbrxm"),
                           QStringLiteral("djbh"), QStringLiteral("bz")};
    // This is a list of what stays: a field later added to the partner frame is dropped here until
    // its column is listed above.
    c.fields.removeIf([&kept](const HeaderField &f) { return !kept.contains(f.column); });
    c.lines.discountColumn = false;
    c.lines.sourceLink = false;
    c.lines.stockPrice = true;
    c.lines.goodsPickerMode = 2;
    // no partner: no partner's article numbers on the lines
    const QString itemNumber = QStringLiteral("wldwlh");
    // The field and the column showing it must go together, because a column refers to its field
    // by name.
    c.lines.fields.removeIf([&itemNumber](const docs::DocLineField &f) { return f.name == itemNumber; });
    c.lines.columns.removeIf([&itemNumber](const docs::DocLineColumn &f) { return f.field == itemNumber; });
    c.lineSources = {docs::LineSource::stock(QStringLiteral("N3"), 2)};
    c.fixedColumns.remove(QStringLiteral("sfone"));
    // stockMoveEditConfig turns this on again just for the Partner shape, so adjustments and
    // transfers keep it off.
    c.askNegative = false;
    return c;
}

namespace {

/// The adjustment's and the transfer's edit window: every picker of the lines
/// ends without a word on a pending line the rules refuse.
DocEditConfig quietPickersConfig(const StockMove &move)
{
    DocEditConfig c = stockMoveEditConfig(move);
    c.quietPendingRefusal = docs::quietLinePickers;
    return c;
}

} // namespace

DocEditConfig stockAdjustmentEditConfig() { return quietPickersConfig(StockMove::adjustment()); }
DocEditConfig stockTransferEditConfig() { return quietPickersConfig(StockMove::transfers()); }

docs::DocQueryRow receivingWarehouseQueryRow(const QString &caption)
{
    // Starting from the ordinary warehouse row keeps its matching rule; the control names and
    // column change so that both warehouse boxes can stand in one dialog.
    docs::DocQueryRow in = docs::warehouseQueryRow(caption);
    in.name = QStringLiteral("ComboBox121");
    in.pickerName = QStringLiteral("SpeedButton121");
    in.column = QStringLiteral("rkckmc");
    return in;
}

docs::DocQueryConfig stockQuery(const DocKind &kind, const char *numberBox, const char *remarkBox,
                                const QList<docs::DocQueryRow> &own, const char *date)
{
    docs::DocQueryConfig c = docs::queryOver(kind);
    // The number must match whole while the remark matches as a substring. The family's own rows
    // land between the remark and the flags.
    c.rows << docs::DocQueryRow{.name = numberBox, .caption = "单据编号", .column = "djbh",
                                .match = docs::QueryMatch::Equals, .upperCase = true}
           << docs::DocQueryRow{.name = remarkBox, .caption = "备注%", .column = "bz",
                                .match = docs::QueryMatch::Contains}
           << own << docs::flagQueryRows() << docs::dateRangeRow("DateTimePicker1", "DateTimePicker2", date, "kdrq");
    return c;
}

docs::StandardSettings stockSettingsStart(const DocKind &kind, const QString &warehouse, const QString &defaultPrice)
{
    docs::StandardSettings s;
    // A kind with code "kctz" gets the settings prefix "kctzgl_".
    s.prefix = kind.code + QStringLiteral("gl_");
    s.helpTopic = kind.helpTopic;
    // The words are filled in although the partner block is off, because stockMoveSettings
    // switches that block on for partner kinds.
    s.words = docs::partnerWords();
    s.partner = false;
    s.warehouseCaption = warehouse;
    s.stockCost = true;
    s.defaultPrice = defaultPrice;
    s.discount = false;
    return s;
}

docs::DocImportConfig stockImport(const DocKind &kind, const QString &workbook, bool negativeQuantity)
{
    // The code gives the window name: "kctz" becomes sp_djdr_kctz_frm. stockMoveFamily later
    // replaces countRowEnds with the row's own flag.
    return {.windowName = QStringLiteral("sp_djdr_%1_frm").arg(kind.code), .templateFile = workbook,
            .negativeQuantity = negativeQuantity, .stockPrice = true, .discount = false, .countRowEnds = true};
}

docs::DocFamily stockListFamily(const DocKind &kind, const QString &menuAction, const char *date,
                                const char *warehouse, const docs::DocColumns &second)
{
    constexpr auto A = docs::ColumnFormat::Amount;
    docs::DocFamily f = docs::familyOf(kind, menuAction);
    const docs::DocColumns head{{"djbh", "单据编号", 88}, {"kdrq", date, 70}, {"ckmc", warehouse, 80}};
    // An empty `second` adds nothing, so the total follows the warehouse directly. For partner
    // kinds stockMoveListFamily replaces these columns.
    f.headerColumns = head + second + docs::DocColumns{{"ze", "总额", 70, A, true}} + docs::stateColumns();
    f.lineColumns = docs::lineColumns(nullptr, nullptr, nullptr, false, false);
    return f;
}

const docs::DocFamily &stockAdjustmentFamily()
{
    // Building this calls stockAdjustmentKind through kindOfMove, so the kind has to be obtainable
    // without a finished family.
    static const docs::DocFamily f = docs::withWindowClasses<Tsp_kctzglfind_frm, Tsp_kctzglsz_frm, Tsp_djdr_kctz_frm>(
        stockMoveFamily(StockMove::adjustment(), stockAdjustmentEditConfig), sp_kctzgl_frm);
    return f;
}

const docs::DocFamily &stockTransferFamily()
{
    static const docs::DocFamily f = docs::withWindowClasses<Tsp_spdbglfind_frm, Tsp_spdbglsz_frm, Tsp_djdr_spdb_frm>(
        stockMoveFamily(StockMove::transfers(), stockTransferEditConfig), sp_spdbgl_frm);
    return f;
}

} // namespace qv::stock
