/*
 * Describes the settings windows of the purchase families by filling a StandardSettings and
 * letting docs::standardSettings turn it into the dialog's configuration. All start from the same
 * supplier words and default price source; each function then switches on what its family offers,
 * and what it leaves alone keeps the StandardSettings default.
 */
#include "purchase/purchase_settings.h"

#include "documents/doc_standard_rows.h"

namespace qv::purchase {

using docs::DocSettingsConfig;

namespace {

// The prefix is plain ASCII, but the help topic holds Chinese text and so must be decoded as
// UTF-8.
docs::StandardSettings shape(const char *prefix, const char *help)
{
    docs::StandardSettings s;
    s.prefix = QLatin1String(prefix);
    s.helpTopic = QString::fromUtf8(help);
    s.words = docs::supplierWords();
    s.defaultPrice = QLatin1String(kDefaultPriceSource);
    return s;
}

} // namespace

DocSettingsConfig receiptSettings()
{
    docs::StandardSettings s = shape("cgjhgl_", "采购管理\\采购进货\\采购进货管理");
    s.warehouseCaption = QStringLiteral("入库仓库");
    s.stockCost = true;
    s.moneySwitch = true;
    s.negativeAsks = true;
    return docs::standardSettings(s);
}

DocSettingsConfig returnSettings(const qv::DocKind &kind)
{
    // Both arguments are replaced by the kind's values just below, which lets returns and
    // exchanges share this function.
    docs::StandardSettings s = shape("", "");
    s.prefix = kind.settingsPrefix;
    s.helpTopic = kind.helpTopic;
    s.warehouseCaption = QStringLiteral("出库仓库");
    s.words.money = QStringLiteral("收款");
    s.stockCost = true;
    s.moneySwitch = true;
    s.negativeAsks = false; // "数量不能小于零!"
    return docs::standardSettings(s);
}

DocSettingsConfig orderSettings()
{
    docs::StandardSettings s = shape("cgddgl_", "采购管理\\采购订单\\采购订单管理");
    s.moneySwitch = true;
    return docs::standardSettings(s);
}

DocSettingsConfig requisitionSettings()
{
    docs::StandardSettings s = shape("cgsqgl_", "采购管理\\采购申请\\采购申请管理");
    s.department = true;
    return docs::standardSettings(s);
}

} // namespace qv::purchase
