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

namespace qv::stock {

using docs::DocEditConfig;
using docs::FieldKind;
using docs::HeaderField;

DocKind kindOfMove(const StockMove &move) { return move.kind ? move.kind() : stockMoveKind(move); }

const StockMove &StockMove::receipt()
{
    static const StockMove m{"sprk", "其它入库", "KR", "06b9f1", "kcgl_sprkgl", "入库日期", "入库仓库", "入库类别", "出库", "rklb", 1, "2",
                             docs::registerPick(sp_rklbselect_frm, &Tsp_rklb::rklb),
                             docs::chooserPick(sp_find_rklb_select_frm),
                             [] { qv::freePicker(sp_find_rklb_select_frm); },
                             "其它入库单", true, otherReceiptKind};
    return m;
}

const StockMove &StockMove::issue()
{
    static const StockMove m{"spck", "其它出库", "KC", "06c1f1", "kcgl_spckgl", "出库日期", "出库仓库", "出库类别", "入库", "cklb", -1, "6",
                             docs::registerPick(sp_cklbselect_frm, &Tsp_cklb::cklb),
                             docs::chooserPick(sp_find_cklb_select_frm),
                             [] { qv::freePicker(sp_find_cklb_select_frm); },
                             "其它出库单", true, otherIssueKind};
    return m;
}

DocKind stockMoveKind(const StockMove &move)
{
    DocKind k = kindOf({.code = move.code, .name = move.name, .prefix = move.prefix, .module = "库存管理",
                        .rights = move.rights, .documentWord = QString::fromUtf8(move.documentWord),
                        .tables = {}});
    k.movesStock = true;
    k.stockSign = move.sign;
    k.negativeLineQuestions = move.negativeLines() ? DocKind::NegativeLineQuestions::QuantityOnly
                                                   : DocKind::NegativeLineQuestions::None;
    return k;
}

const DocKind &otherReceiptKind()
{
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
    // any partner; its article number from the supplier link, else from the customer link
    docs::PartyRole partner = docs::PartyRole::partner();
    const docs::PartyRole supplier = docs::PartyRole::supplier(), customer = docs::PartyRole::customer();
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
    QList<HeaderField> after{docs::warehouseField(QString::fromUtf8(move.warehouse))};
    if (move.hasCategory()) {
        HeaderField category = docs::registerField(QStringLiteral("ComboBox13"), QString::fromUtf8(move.category),
                                                   QString::fromLatin1(move.categoryColumn), 1,
                                                   QStringLiteral("SpeedButton13"),
                                                   QStringLiteral("sp_%1b").arg(QLatin1String(move.categoryColumn)),
                                                   move.pickCategory);
        category.item = QString::fromLatin1(move.categoryColumn);
        after << category;
    }
    if (move.partnerNumber)
        after << docs::headerField(QStringLiteral("Edit77"), QStringLiteral("往来单位单号"), QStringLiteral("wldwdh"),
                                   FieldKind::Text, 1);
    docs::insertFieldsAfter(c.fields, QStringLiteral("Edit2"), after);
    c.lines.discountColumn = false;
    c.lines.sourceLink = false;
    c.lines.stockPrice = true;
    c.lines.defaultPriceSource = QString::fromLatin1(move.defaultPrice);
    c.lines.goodsPickerMode = 2;
    // 其它信息: both link registers and the stock, writing stock-document lines
    c.lineSources = {docs::LineSource::links(QStringLiteral("MenuItem2"), supplier.itemTable, 2),
                     docs::LineSource::links(QStringLiteral("N1"), customer.itemTable, 2),
                     docs::LineSource::stock(QStringLiteral("N3"), 2)};
    c.fixedColumns.remove(QStringLiteral("sfone")); // the stock tables have no done flag
    c.negativeAmountQuestion.clear(); // the quantity's question says it all
    if (!move.negativeLines()) { // refused at the post; only zero quantities are asked about
        c.lines.negativeAllowed = false;
        c.askNegative = false;
        c.negativeQuantityQuestion.clear();
        return c;
    }
    c.askNegative = true;
    c.negativeQuantityQuestion = QStringLiteral("存在着一些商品的数量为负数,代表商品%1的意思,是否真的要保存?")
                                     .arg(QString::fromUtf8(move.opposite));
    return c;
}

DocEditConfig otherReceiptEditConfig() { return stockMoveEditConfig(StockMove::receipt()); }
DocEditConfig otherIssueEditConfig() { return stockMoveEditConfig(StockMove::issue()); }

docs::DocColumns stockMoveHeaderColumns(const StockMove &move)
{
    using docs::DocColumn;
    constexpr auto A = docs::ColumnFormat::Amount;
    constexpr auto C = docs::ColumnFormat::Common;
    docs::DocColumns c{{"djbh", "单据编号", 88}, {"kdrq", move.date, 70}, {"ckmc", move.warehouse, 80}};
    if (move.hasCategory())
        c << DocColumn{move.categoryColumn, move.category, 80};
    c << DocColumn{"wldwbh", "往来单位编号", 85} << DocColumn{"wldwmc", "往来单位名称", 120}
      << DocColumn{"ze", "总额", 70, A, true} << DocColumn{"bbmc", "交易币别", 60} << DocColumn{"hsl", "税率(%)", 50, C}
      << DocColumn{"jzfs", "结帐方式", 60};
    if (move.partnerNumber)
        c << DocColumn{"wldwdh", "往来单位单号", 88};
    return c + docs::addressColumns() + docs::DocColumns{{"cz", "传真", 100}} + docs::contactColumns()
           + docs::stateColumns();
}

docs::DocQueryConfig stockMoveQuery(const StockMove &move)
{
    const docs::PartnerWords partner = docs::partnerWords();
    docs::DocQueryConfig c = docs::queryOver(kindOfMove(move));
    c.rows = docs::partnerQueryRows(partner);
    if (move.partnerNumber)
        c.rows << docs::DocQueryRow{.name = "Edit77", .caption = "往来单位单号%", .column = "wldwdh",
                                    .match = docs::QueryMatch::Contains};
    if (move.hasCategory()) {
        const QString category = QString::fromUtf8(move.category);
        docs::DocQueryRow categories{.name = "ComboBox13", .caption = category, .column = move.categoryColumn,
                                     .match = docs::QueryMatch::NameList, .picker = docs::QueryPicker::Chooser,
                                     .pickerName = "SpeedButton82", .pickerCaption = "多类别",
                                     .listSql = QStringLiteral("select %1 from sp_%1b order by %1")
                                                    .arg(QLatin1String(move.categoryColumn)),
                                     .upperCase = true, .refusal = category + QStringLiteral("不规范!")};
        categories.choose = move.chooseCategories;
        categories.freeChooser = move.freeChooser;
        c.rows << categories;
    }
    c.rows << docs::warehouseQueryRow(QString::fromUtf8(move.warehouse)) << docs::goodsQueryRows(partner)
           << docs::flagQueryRows()
           << docs::dateRangeRow("DateTimePicker1", "DateTimePicker2", move.date,
                                 "kdrq");
    return c;
}

docs::DocSettingsConfig stockMoveSettings(const StockMove &move)
{
    docs::StandardSettings s;
    s.prefix = QString::fromLatin1(move.code) + QStringLiteral("gl_");
    s.helpTopic = kindOfMove(move).helpTopic;
    s.words = docs::partnerWords();
    s.warehouseCaption = QString::fromUtf8(move.warehouse);
    s.stockCost = true;
    s.negativeAsks = move.negativeLines();
    if (move.negativeLines())
        s.negativeQuestion =
            QStringLiteral("输入的数量为负数,代表商品%1,是否真的要保存?").arg(QString::fromUtf8(move.opposite));
    s.defaultPrice = QString::fromLatin1(move.defaultPrice);
    s.discount = false;
    if (move.hasCategory()) {
        const QString category = QString::fromUtf8(move.category);
        s.afterCurrency = {docs::DocSettingsRow{
            .item = move.categoryColumn, .kind = docs::SettingKind::Register, .caption = category,
            .requiredName = "CheckBox13", .requiredCaption = category, .widget = "ComboBox13", .label = category,
            .listSql = QStringLiteral("select %1 from sp_%1b order by %1").arg(QLatin1String(move.categoryColumn))}};
    }
    return docs::standardSettings(s);
}

docs::DocFamily stockMoveListFamily(const StockMove &move, std::function<docs::DocEditConfig()> edit)
{
    docs::DocFamily f = docs::familyOf(kindOfMove(move), QString::fromLatin1(move.menuAction));
    f.headerColumns = stockMoveHeaderColumns(move);
    f.lineColumns = docs::lineColumns("往来单位料号", nullptr, nullptr, false, false);
    f.edit = std::move(edit);
    return f;
}

docs::DocFamily stockMoveFamily(const StockMove &move, std::function<docs::DocEditConfig()> edit)
{
    docs::DocFamily f = stockMoveListFamily(move, std::move(edit));
    f.query = stockMoveQuery(move);
    f.settings = stockMoveSettings(move);
    f.import = {QStringLiteral("sp_djdr_%1_frm").arg(QLatin1String(move.code)),
                QString::fromUtf8(move.name) + QStringLiteral(".xls"), move.negativeLines(), true, false, false};
    return f;
}

const docs::DocFamily &otherReceiptFamily()
{
    static const docs::DocFamily f = docs::withWindowClasses<Tsp_sprkglfind_frm, Tsp_sprkglsz_frm, Tsp_djdr_sprk_frm>(
        stockMoveFamily(StockMove::receipt(), otherReceiptEditConfig), sp_sprkgl_frm);
    return f;
}

const docs::DocFamily &otherIssueFamily()
{
    static const docs::DocFamily f = docs::withWindowClasses<Tsp_spckglfind_frm, Tsp_spckglsz_frm, Tsp_djdr_spck_frm>(
        stockMoveFamily(StockMove::issue(), otherIssueEditConfig), sp_spckgl_frm);
    return f;
}

} // namespace qv::stock
