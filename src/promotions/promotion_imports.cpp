// The line imports of the four promotion kinds: the frame's import dialog
// with each kind's titles and a row builder of its own. No warehouse and no
// stock price are involved; the unit and barcode cells replace the goods'
// values unchecked.
#include "documents/doc_import.h"
#include "platform/core/format.h"
#include "platform/dataset/dataset.h"
#include "platform/db/refusal.h"
#include "promotions/promotion_families.h"
#include "shell/cur_sz.h"
#include "shell/doc_line_pricer.h"
#include "shell/sp_tssx_public.h"

namespace qv::promotions {

using docs::DocImportConfig;
using docs::DocImportLine;

namespace {

const QString kQuantity = QStringLiteral("数量");
const QString kRegular = QStringLiteral("原价");

/// A number cell that may not be negative; an empty one gives `empty`.
double notNegative(const DocImportLine &in, const QString &title, double empty)
{
    const double v = in.number(title, empty);
    if (v < 0)
        throw qv::Refusal(in.rowText + QLatin1Char(':') + title + QStringLiteral("不能小于零!"));
    return v;
}

/// Appends a line of the matched goods, the sheet's unit, barcode and remark
/// replacing the goods' own when given, and sets `values` on it (not posted).
void appendGoodsLine(const DocImportLine &in, const QVariantMap &values)
{
    qv::Dataset *lines = in.target.lines;
    const qv::Dataset &g = in.goods;
    const auto sheetOr = [&in, &g](const char *title, const char *column) {
        const QString cell = in.cell(QString::fromUtf8(title));
        return cell.isEmpty() ? g.str(QString::fromLatin1(column)) : cell;
    };
    lines->append();
    for (const char *column : {"spbh", "spmc", "spgg", "spflbh", "spflmc"})
        lines->setValue(QString::fromLatin1(column), g.str(QString::fromLatin1(column)));
    lines->setValue(QStringLiteral("sptxm"), sheetOr("条码", "sptxm"));
    lines->setValue(QStringLiteral("spdwmc"), sheetOr("单位", "spdwmc"));
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        lines->setValue(it.key(), it.value());
    lines->setValue(QStringLiteral("bz"), in.cell(QStringLiteral("备注")));
    copy_tssx_values(QStringLiteral("sp"), const_cast<qv::Dataset *>(&g), lines);
}

/// A special-price or goods-promotion line: the quantity (any sign: the line
/// rules judge it), the regular and special price from the sheet or both the
/// system price; posted, then given its regular price and posted again so
/// the line rules derive the reductions from it.
void buildPricedLine(const DocImportLine &in, const QString &priceTitle)
{
    const double quantity = in.number(kQuantity, qv::parseNumber(in.target.pricing.quantity));
    double regular = 0;
    double special = 0;
    if (in.priceFromSheet) {
        regular = notNegative(in, kRegular, 0);
        special = notNegative(in, priceTitle, 0);
    } else {
        const docs::LinePrice system = docs::priceLine(in.goods, in.target);
        regular = special = qv::parseNumber(system.price);
    }
    const double sl = qv::roundByMask(quantity, cur_sz.sl);
    const double dj = qv::roundByMask(special, cur_sz.dj);
    appendGoodsLine(in, {{QStringLiteral("sl"), qv::formatFloat(cur_sz.sl, sl)},
                         {QStringLiteral("dj"), qv::formatFloat(cur_sz.dj, dj)},
                         {QStringLiteral("je"), qv::formatFloat(cur_sz.je, qv::roundByMask(sl * dj, cur_sz.je))}});
    qv::Dataset *lines = in.target.lines;
    lines->post();
    lines->edit();
    lines->setValue(QStringLiteral("ydj"), qv::formatFloat(cur_sz.dj, qv::roundByMask(regular, cur_sz.dj)));
    lines->post();
}

/// A line of one number (a gift's quantity, a voucher's face value), never
/// negative; an empty cell gives `empty`.
void buildNumberLine(const DocImportLine &in, const QString &title, const QString &column, double empty,
                     const QString &mask)
{
    const double v = qv::roundByMask(notNegative(in, title, empty), mask);
    appendGoodsLine(in, {{column, qv::formatFloat(mask, v)}});
    in.target.lines->post();
}

DocImportConfig importOf(const char *window, const char *workbook, const QStringList &titles)
{
    DocImportConfig c;
    c.windowName = QString::fromLatin1(window);
    c.templateFile = QString::fromUtf8(workbook);
    c.stockPrice = false;
    c.discount = false;
    c.titles = titles;
    return c;
}

QStringList titlesWith(const QStringList &own)
{
    return QStringList{QStringLiteral("商品编号"), QStringLiteral("商品名称"), QStringLiteral("单位")} + own
           + QStringList{QStringLiteral("备注"), QStringLiteral("条码")};
}

DocImportConfig pricedImport(const char *window, const char *workbook, const QString &priceTitle)
{
    DocImportConfig c = importOf(window, workbook, titlesWith({kQuantity, kRegular, priceTitle}));
    c.priceWord = kRegular + QLatin1Char('/') + priceTitle;
    c.buildLine = [priceTitle](const DocImportLine &in) { buildPricedLine(in, priceTitle); };
    return c;
}

} // namespace

DocImportConfig specialPriceImport()
{
    return pricedImport("sp_djdr_tjsp_frm", "特价商品.xls", QStringLiteral("特价"));
}

DocImportConfig goodsPromotionImport()
{
    return pricedImport("sp_djdr_spcx_frm", "商品促销.xls", QStringLiteral("促销价"));
}

DocImportConfig giftImport()
{
    DocImportConfig c = importOf("sp_djdr_zp_frm", "赠品管理.xls", titlesWith({kQuantity}));
    c.priceOption = false;
    c.buildLine = [](const DocImportLine &in) {
        buildNumberLine(in, kQuantity, QStringLiteral("sl"), qv::parseNumber(in.target.pricing.quantity), cur_sz.sl);
    };
    return c;
}

DocImportConfig voucherImport()
{
    const QString faceValue = QStringLiteral("面值");
    DocImportConfig c = importOf("sp_djdr_gwj_frm", "购物卷管理.xls", titlesWith({faceValue}));
    c.priceOption = false;
    c.buildLine = [faceValue](const DocImportLine &in) {
        buildNumberLine(in, faceValue, QStringLiteral("mz"), 0, cur_sz.dj);
    };
    return c;
}

} // namespace qv::promotions
