#include "sales/sales_settings.h"

namespace qv::sales {

using docs::DocSettingsConfig;
using docs::DocSettingsRow;
using docs::SettingKind;
using docs::SettingOption;

namespace {

const QString kSettlementSql = QStringLiteral("select jzfs from sp_jzfsb order by jzfs");
const QString kCurrencySql = QStringLiteral("select bbmc from sp_bbyhlb order by bbmc");

/// The rows of a sales family's settings window: the customer in place of
/// the supplier, price sources "1"–"7" with `defaultPrice`, the receipt group.
DocSettingsConfig salesSettings(const char *prefix, const char *help, const char *defaultPrice, bool receipts)
{
    DocSettingsConfig c;
    c.prefix = QLatin1String(prefix);
    c.helpTopic = QString::fromUtf8(help);
    c.partner = docs::customerCheckTexts();
    QList<DocSettingsRow> &r = c.rows;
    r << DocSettingsRow{.item = "jbr", .kind = SettingKind::Staff, .caption = "经办人", .requiredName = "CheckBox1",
                        .requiredCaption = "经办人", .widget = "Edit1", .label = "经办人编号",
                        .pickerName = "SpeedButton5", .nameBox = "Edit2"}
      << DocSettingsRow{.item = "wldw", .kind = SettingKind::Partner, .caption = "客户", .requiredName = "CheckBox3",
                        .requiredCaption = "客户", .widget = "Edit3", .label = "客户编号",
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
                        .label = "数量", .defaultValue = "0"}
      << DocSettingsRow{.item = "dj", .kind = SettingKind::Choice, .caption = "单价", .widget = "GroupBox4",
                        .label = "单价", .defaultValue = defaultPrice,
                        .options = {{"RadioButton1", "商品成本价", "1"},
                                    {"RadioButton2", "商品进价", "2"},
                                    {"RadioButton3", "商品报价", "3"},
                                    {"RadioButton4", "商品最低报价", "4"},
                                    {"RadioButton5", "商品批发价", "5"},
                                    {"RadioButton6", "商品零售价", "6"},
                                    {"RadioButton7", "0", "7"}}}
      << DocSettingsRow{.item = "zk", .kind = SettingKind::Discount, .caption = "折扣", .widget = "GroupBox6",
                        .label = "折扣",
                        .options = {{"RadioButton21", "不打折", "1"},
                                    {"RadioButton22", "统一折扣为", "2"},
                                    {"RadioButton23", "优先使用商品折扣", "3"},
                                    {"RadioButton24", "优先使用客户折扣", "4"}}};
    if (receipts)
        r << DocSettingsRow{.item = "cw", .kind = SettingKind::Switch, .caption = "收款", .widget = "GroupBox7",
                            .label = "收款管理", .options = {{"CheckBox53", "关闭收款管理", "1"}}};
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

DocSettingsConfig orderSettings()
{
    return salesSettings("xsddgl_", "销售管理\\销售订单\\销售订单管理", "6", true);
}

} // namespace qv::sales
