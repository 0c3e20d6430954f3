#include "purchase/purchase_settings.h"

namespace qv::purchase {

using docs::DocSettingsConfig;
using docs::DocSettingsRow;
using docs::SettingKind;
using docs::SettingOption;

namespace {

const QString kSettlementSql = QStringLiteral("select jzfs from sp_jzfsb order by jzfs");
const QString kCurrencySql = QStringLiteral("select bbmc from sp_bbyhlb order by bbmc");
const QString kWarehouseSql = QStringLiteral("select ckmc from sp_ckb order by ckmc");

struct Shape {
    bool warehouse = false;  ///< 入库仓库 default
    bool department = false; ///< 申请部门 required and default
    bool stockCost = false;  ///< price source "8" 库存成本价
    bool payment = false;    ///< 付款管理
    bool negativeAsks = false;
};

DocSettingsConfig purchaseSettings(const char *prefix, const char *help, const Shape &shape)
{
    DocSettingsConfig c;
    c.prefix = QLatin1String(prefix);
    c.helpTopic = QString::fromUtf8(help);
    c.partner = docs::supplierCheckTexts();
    QList<DocSettingsRow> &r = c.rows;
    r << DocSettingsRow{.item = "jbr", .kind = SettingKind::Staff, .caption = "经办人", .requiredName = "CheckBox1",
                        .requiredCaption = "经办人", .widget = "Edit1", .label = "经办人编号",
                        .pickerName = "SpeedButton5", .nameBox = "Edit2"};
    if (shape.department)
        r << DocSettingsRow{.item = "sqbm", .kind = SettingKind::Department, .caption = "申请部门",
                            .requiredName = "CheckBox2", .requiredCaption = "申请部门", .widget = "Edit25",
                            .label = "申请部门", .pickerName = "SpeedButton11"};
    if (shape.warehouse)
        r << DocSettingsRow{.item = "ckmc", .kind = SettingKind::Register, .caption = "入库仓库", .widget = "ComboBox120",
                            .label = "入库仓库", .listSql = kWarehouseSql, .optionalList = true};
    r << DocSettingsRow{.item = "wldw", .kind = SettingKind::Partner, .caption = "供应商", .requiredName = "CheckBox3",
                        .requiredCaption = "供应商", .widget = "Edit3", .label = "供应商编号",
                        .pickerName = "SpeedButton6", .nameBox = "Edit4"}
      << DocSettingsRow{.item = "lxr", .kind = SettingKind::Flag, .caption = "联系人", .requiredName = "CheckBox4",
                        .requiredCaption = "联系人"}
      << DocSettingsRow{.item = "hsl", .kind = SettingKind::Rate, .caption = "税率(%)", .requiredName = "CheckBox5",
                        .requiredCaption = "税率(%)", .widget = "Edit91", .label = "税率%"}
      << DocSettingsRow{.item = "jzfs", .kind = SettingKind::Register, .caption = "结帐方式",
                        .requiredName = "CheckBox6", .requiredCaption = "结帐方式", .widget = "ComboBox2",
                        .label = "结帐方式", .listSql = kSettlementSql}
      << DocSettingsRow{.item = "bbmc", .kind = SettingKind::Register, .caption = "交易币别",
                        .requiredName = "CheckBox7", .requiredCaption = "交易币别", .widget = "ComboBox93",
                        .label = "交易币别", .listSql = kCurrencySql, .currency = true, .labelName = "Label93"}
      << DocSettingsRow{.item = "sl", .kind = SettingKind::Quantity, .caption = "数量", .widget = "Edit92",
                        .label = "数量", .defaultValue = "0", .negativeAsks = shape.negativeAsks};
    QList<SettingOption> prices{{"RadioButton1", "商品成本价", "1"}, {"RadioButton2", "商品进价", "2"},
                                {"RadioButton3", "商品报价", "3"},   {"RadioButton4", "商品最低报价", "4"},
                                {"RadioButton5", "商品批发价", "5"}, {"RadioButton6", "商品零售价", "6"},
                                {"RadioButton7", "0", "7"}};
    if (shape.stockCost)
        prices << SettingOption{"RadioButton20", "库存成本价", "8"};
    r << DocSettingsRow{.item = "dj", .kind = SettingKind::Choice, .caption = "单价", .widget = "GroupBox4",
                        .label = "单价", .defaultValue = kDefaultPriceSource, .options = prices}
      << DocSettingsRow{.item = "zk", .kind = SettingKind::Discount, .caption = "折扣", .widget = "GroupBox6",
                        .label = "折扣",
                        .options = {{"RadioButton21", "不打折", "1"},
                                    {"RadioButton22", "统一折扣为", "2"},
                                    {"RadioButton23", "优先使用商品折扣", "3"},
                                    {"RadioButton24", "优先使用供应商折扣", "4"}}};
    if (shape.payment)
        r << DocSettingsRow{.item = "cw", .kind = SettingKind::Switch, .caption = "付款", .widget = "GroupBox7",
                            .label = "付款管理", .options = {{"CheckBox53", "关闭付款管理", "1"}}};
    r << DocSettingsRow{.item = "gbwz", .kind = SettingKind::Choice, .caption = "光标位置", .widget = "GroupBox2",
                        .label = "光标位置", .defaultValue = "1",
                        .options = {{"RadioButton8", "商品编号框", "1"}, {"RadioButton9", "条码框", "2"}}}
      << DocSettingsRow{.item = "bcwdjh", .kind = SettingKind::Choice, .caption = "保存完单据后", .widget = "GroupBox5",
                        .label = "保存完单据后", .defaultValue = "3",
                        .options = {{"RadioButton10", "开新单", "1"},
                                    {"RadioButton11", "打印", "2"},
                                    {"RadioButton12", "无操作", "3"}}};
    return c;
}

} // namespace

DocSettingsConfig receiptSettings()
{
    return purchaseSettings("cgjhgl_", "采购管理\\采购进货\\采购进货管理",
                            {.warehouse = true, .stockCost = true, .payment = true, .negativeAsks = true});
}

DocSettingsConfig orderSettings()
{
    return purchaseSettings("cgddgl_", "采购管理\\采购订单\\采购订单管理", {.payment = true});
}

DocSettingsConfig requisitionSettings()
{
    return purchaseSettings("cgsqgl_", "采购管理\\采购申请\\采购申请管理", {.department = true});
}

} // namespace qv::purchase
