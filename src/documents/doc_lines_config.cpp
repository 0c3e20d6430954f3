/*
 * Builds the default field and column lists of goods lines and two presets that reshape a config
 * for lines without a price and for lines at a special price. A config starts from the standard
 * lists through its member initialisers; a preset then replaces the scheme, fields and columns
 * outright. Anything a family puts into those three must therefore come after the preset call, or
 * it is lost. Settings a preset does not assign, such as the link column and the widget names,
 * keep their values.
 */
#include "documents/doc_lines_config.h"
#include "shell/cur_sz.h"

namespace qv::docs {

// Returns a fresh list on each call, so a preset can remove, rename or append entries without
// touching another config. The presets find entries by name, so renaming one here means changing
// their drop lists and loops too.
QList<DocLineField> DocLinesConfig::standardFields()
{
    using T = qv::FieldType;
    // Sizes apply to the text fields; numbers carry 0. The last flag marks yddh and ydid as
    // source-link fields.
    return {
        {QStringLiteral("id"), T::Integer, QString(), 0, false},
        {QStringLiteral("djbh"), T::String, QStringLiteral("单据编号"), 100, false},
        {QStringLiteral("spbh"), T::String, QStringLiteral("商品编号"), 100, false},
        {QStringLiteral("spmc"), T::String, QStringLiteral("商品名称"), 100, false},
        {QStringLiteral("sptxm"), T::String, QStringLiteral("条码"), 100, false},
        {QStringLiteral("spdwmc"), T::String, QStringLiteral("单位"), 100, false},
        {QStringLiteral("spflbh"), T::String, QStringLiteral("分类编号"), 250, false},
        {QStringLiteral("spflmc"), T::String, QStringLiteral("分类名称"), 100, false},
        {QStringLiteral("sl"), T::Float, QStringLiteral("数量"), 0, false},
        {QStringLiteral("dj"), T::Float, QStringLiteral("单价"), 0, false},
        {QStringLiteral("je"), T::Float, QStringLiteral("金额"), 0, false},
        {QStringLiteral("bz"), T::String, QStringLiteral("备注"), 250, false},
        {QStringLiteral("zk"), T::Float, QStringLiteral("折扣"), 0, false},
        {QStringLiteral("spgg"), T::String, QStringLiteral("商品规格"), 100, false},
        {QStringLiteral("yddh"), T::String, QStringLiteral("源单单号"), 100, true},
        {QStringLiteral("wldwlh"), T::String, QStringLiteral("供应商料号"), 100, false},
        {QStringLiteral("ydid"), T::Integer, QString(), 0, true},
    };
}

// These fields are in neither the default list nor the presets; a family appends them to its own
// fields.
QList<DocLineField> DocLinesConfig::memberFields()
{
    using T = qv::FieldType;
    return {
        {QStringLiteral("jf"), T::Float, QStringLiteral("积分"), 0, false},
        {QStringLiteral("str_time"), T::String, QStringLiteral("兑换时间"), 100, false},
        {QStringLiteral("xslb"), T::Integer, QStringLiteral("销售类别"), 0, false},
    };
}

QString LineScheme::quantityMask() const
{
    return quantityFormat == QLatin1String("dj") ? cur_sz.dj : cur_sz.sl;
}

void DocLinesConfig::unpriced(const LineScheme &lineScheme)
{
    // The scheme is copied first because the field and column steps below read its quantity column
    // and caption.
    scheme = lineScheme;
    // Forced here, so a scheme passed in with its priced default still gives unpriced lines.
    scheme.pricedLines = false;
    sourceLink = false;
    discountColumn = false;
    negativeAllowed = false;
    stockPrice = false;
    itemTable.clear();
    const QStringList dropped = {QStringLiteral("dj"), QStringLiteral("je"), QStringLiteral("zk"),
                                 QStringLiteral("wldwlh"), QStringLiteral("yddh"), QStringLiteral("ydid")};
    fields = standardFields();
    // Six of the 17 standard fields go, leaving 11 with sl among them for the loop below to
    // rename.
    fields.removeIf([&dropped](const DocLineField &f) { return dropped.contains(f.name); });
    for (DocLineField &f : fields)
        if (f.name == QLatin1String("sl")) {
            // Renaming in place keeps the field's position and its Float type. With the face value
            // scheme sl becomes mz, labelled 面值, and the grid column below uses the same name,
            // which it needs to find its field.
            f.name = scheme.quantityColumn;
            f.label = scheme.quantityCaption;
        }
    columns = {
        {QStringLiteral("spbh"), QStringLiteral("商品编号"), 80, false},
        {QStringLiteral("spmc"), QStringLiteral("商品名称"), 150, false},
        {QStringLiteral("spgg"), QStringLiteral("商品规格"), 80, false},
        {QStringLiteral("spflmc"), QStringLiteral("分类名称"), 80, false},
        {scheme.quantityColumn, scheme.quantityCaption, 70, false},
        {QStringLiteral("spdwmc"), QStringLiteral("单位"), 60, false},
        {QStringLiteral("bz"), QStringLiteral("备注"), 90, false},
        {QStringLiteral("sptxm"), QStringLiteral("条码"), 120, false},
    };
}

void DocLinesConfig::specialPriced(const QString &priceTitle, const QString &amountTitle)
{
    // This assignment resets the whole scheme, so the two adjustments after it must stay below it.
    scheme = LineScheme::specialPrice();
    scheme.regularPrice = QStringLiteral("ydj");
    scheme.signQuestions = false; // nothing negative passes the post, a zero quantity is refused
    sourceLink = false;
    discountColumn = false;
    negativeAllowed = false;
    stockPrice = false;
    itemTable.clear();
    defaultPriceSource = QStringLiteral("6");
    defaultQuantity = QStringLiteral("1");
    // Mode 2 suits lines that carry no discount, in step with discountColumn above.
    goodsPickerMode = 2;
    quantityFields = QStringLiteral("sl");
    // The names listed here and in priceFields must match the fields built below, where yje, yhe,
    // ydj and yh are appended.
    amountFields = QStringLiteral("je,yje,yhe");
    priceFields = QStringLiteral("dj,ydj,yh");
    const QStringList dropped = {QStringLiteral("zk"), QStringLiteral("wldwlh"), QStringLiteral("yddh"),
                                 QStringLiteral("ydid")};
    fields = standardFields();
    fields.removeIf([&dropped](const DocLineField &f) { return dropped.contains(f.name); });
    using T = qv::FieldType;
    // Figures the post derives from the regular price: with quantity 2, ydj 10 and dj 8, yh is 2,
    // je 16, yje 20 and yhe 4.
    fields << DocLineField{QStringLiteral("ydj"), T::Float, QStringLiteral("原价"), 0, false}
           << DocLineField{QStringLiteral("yh"), T::Float, QStringLiteral("优惠"), 0, false}
           << DocLineField{QStringLiteral("yje"), T::Float, QStringLiteral("原金额"), 0, false}
           << DocLineField{QStringLiteral("yhe"), T::Float, QStringLiteral("优惠额"), 0, false};
    // Field labels and grid titles are stored separately, so the caller's two titles are set here
    // and again in the columns.
    for (DocLineField &f : fields)
        if (f.name == QLatin1String("dj"))
            f.label = priceTitle;
        else if (f.name == QLatin1String("je"))
            f.label = amountTitle;
    // The fifth value, true on the last four columns, makes them read-only, since typed values
    // would compete with those the post sets.
    columns = {
        {QStringLiteral("spbh"), QStringLiteral("商品编号"), 80, false},
        {QStringLiteral("spmc"), QStringLiteral("商品名称"), 150, false},
        {QStringLiteral("spgg"), QStringLiteral("商品规格"), 80, false},
        {QStringLiteral("spflmc"), QStringLiteral("分类名称"), 80, false},
        {QStringLiteral("sl"), QStringLiteral("数量"), 70, false},
        {QStringLiteral("dj"), priceTitle, 70, false},
        {QStringLiteral("je"), amountTitle, 70, false},
        {QStringLiteral("spdwmc"), QStringLiteral("单位"), 60, false},
        {QStringLiteral("bz"), QStringLiteral("备注"), 90, false},
        {QStringLiteral("sptxm"), QStringLiteral("条码"), 120, false},
        {QStringLiteral("ydj"), QStringLiteral("原价"), 70, false, true},
        {QStringLiteral("yh"), QStringLiteral("优惠"), 70, false, true},
        {QStringLiteral("yje"), QStringLiteral("原金额"), 70, false, true},
        {QStringLiteral("yhe"), QStringLiteral("优惠额"), 70, false, true},
    };
}

// Each column names a standard field; id, djbh, spflbh and ydid have no column but stay in the
// line data.
QList<DocLineColumn> DocLinesConfig::standardColumns()
{
    return {
        {QStringLiteral("spbh"), QStringLiteral("商品编号"), 90, false},
        {QStringLiteral("spmc"), QStringLiteral("商品名称"), 150, false},
        {QStringLiteral("spgg"), QStringLiteral("商品规格"), 80, false},
        {QStringLiteral("spflmc"), QStringLiteral("分类名称"), 80, false},
        {QStringLiteral("sl"), QStringLiteral("数量"), 70, false},
        {QStringLiteral("dj"), QStringLiteral("单价"), 70, false},
        {QStringLiteral("zk"), QStringLiteral("折扣"), 50, false},
        {QStringLiteral("je"), QStringLiteral("金额"), 80, false},
        {QStringLiteral("spdwmc"), QStringLiteral("单位"), 50, false},
        {QStringLiteral("bz"), QStringLiteral("备注"), 120, false},
        {QStringLiteral("sptxm"), QStringLiteral("条码"), 110, false},
        {QStringLiteral("wldwlh"), QStringLiteral("供应商料号"), 90, false},
        {QStringLiteral("yddh"), QStringLiteral("源单单号"), 110, true},
    };
}

} // namespace qv::docs
