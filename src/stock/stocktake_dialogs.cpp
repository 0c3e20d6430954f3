// The stocktake's settings rows, list query rows and Excel import of counts.
#include "shell/cur_sz.h"
#include "stock/stocktake.h"

#include "documents/doc_standard_rows.h"
#include "goods/sp_spselect_pick.h"
#include "goods/stocktake_figures.h"
#include "platform/db/refusal.h"

#include <optional>

namespace qv::stock {

namespace {

const QString kCount = QStringLiteral("盘点数量");
const QString kPrice = QStringLiteral("单价");
const QString kRemark = QStringLiteral("备注");

/// The first stock row of a goods in a warehouse (the book figures of an
/// imported count).
const QString kSqlStockRow =
    QStringLiteral("select * from sp_spkcb where ckbh = :ckbh and spbh = :spbh order by id limit 1");

/// One stocktake line from a sheet row: the goods and its first stock row in
/// the stocktake's warehouse as a picked line has them, then the count, the
/// price (when the sheet's is taken: an empty cell is 0) and the remark of
/// the sheet; the line rules compute the rest when it is posted.
void buildStocktakeLine(const docs::DocImportLine &in)
{
    const double count = in.number(kCount, 0, cur_sz.sl);
    std::optional<double> price;
    if (in.priceFromSheet) {
        price = in.number(kPrice, 0, cur_sz.dj);
        if (*price < 0)
            throw qv::Refusal(in.rowText + QLatin1Char(':') + kPrice + QStringLiteral("不能小于零!"));
    }
    qv::Dataset stock;
    stock.open(in.db, kSqlStockRow,
               {{"ckbh", in.target.stocktakeWarehouse}, {"spbh", in.goods.value(QStringLiteral("spbh"))}});
    qv::Dataset *lines = in.target.lines;
    lines->append();
    goods::fillStocktakeLine(in.target, in.goods, stock.isEmpty() ? nullptr : &stock);
    lines->setValue(QStringLiteral("pdsl"), count);
    if (price)
        lines->setValue(QStringLiteral("dj"), *price);
    lines->setValue(QStringLiteral("bz"), in.cell(kRemark));
    goods::applyStocktakeFigures(*lines);
    lines->post();
}

} // namespace

docs::DocSettingsConfig stocktakeSettings()
{
    docs::StandardSettings s;
    s.prefix = QStringLiteral("sppdgl_");
    s.helpTopic = stocktakeKind().helpTopic;
    s.words = docs::partnerWords();
    s.partner = false;
    s.stockCost = true;
    s.defaultPrice = QStringLiteral("8");
    s.discount = false;
    docs::DocSettingsConfig c = docs::standardSettings(s);
    // a stocktake's lines take the count, not a default quantity
    c.rows.removeIf([](const docs::DocSettingsRow &r) { return r.kind == docs::SettingKind::Quantity; });
    return c;
}

docs::DocQueryConfig stocktakeQuery()
{
    using docs::DocQueryRow;
    using docs::QueryMatch;
    using docs::QueryPicker;
    docs::DocQueryConfig c = docs::queryOver(stocktakeKind());
    c.rows << DocQueryRow{.name = "Edit1", .caption = "单据编号", .column = "djbh", .upperCase = true}
           << DocQueryRow{.name = "ComboBox1", .caption = "盘点类型", .column = "pdlx",
                          .items = {kWholeWarehouse, kByCategory, kByGoods}}
           << DocQueryRow{.name = "Edit2", .caption = "备注%", .column = "bz", .match = QueryMatch::Contains}
           << DocQueryRow{.name = "Edit5", .caption = "经办人编号", .column = "jbrbh", .picker = QueryPicker::Staff,
                          .pickerName = "SpeedButton4"}
           << DocQueryRow{.name = "Edit6", .caption = "经办人姓名", .column = "jbrxm"};
    c.rows << docs::flagQueryRows();
    c.rows << DocQueryRow{.name = "Edit54", .caption = "商品分类名称", .column = "spflbh",
                          .match = QueryMatch::Prefix, .picker = QueryPicker::Category,
                          .pickerName = "SpeedButton3", .readOnly = true}
           << docs::warehouseQueryRow(QStringLiteral("盘点仓库"))
           << docs::dateRangeRow("DateTimePicker1", "DateTimePicker2", "盘点日期", "kdrq");
    return c;
}

docs::DocImportConfig stocktakeImport()
{
    docs::DocImportConfig c;
    c.windowName = QStringLiteral("sp_djdr_sppd_frm");
    c.templateFile = QStringLiteral("商品盘点单.xls");
    c.discount = false;
    c.titles = {QStringLiteral("商品编号"), QStringLiteral("商品名称"), QStringLiteral("库存单位"), kCount,
                kPrice, kRemark, QStringLiteral("条码")};
    c.buildLine = buildStocktakeLine;
    return c;
}

} // namespace qv::stock
