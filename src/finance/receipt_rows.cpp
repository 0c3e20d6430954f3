#include "finance/receipt_rows.h"

#include "documents/doc_standard_rows.h"
#include "finance/receipt_kind.h"

namespace qv::finance {

using docs::DocQueryRow;
using docs::DocSettingsRow;
using docs::QueryMatch;
using docs::SettingKind;

namespace {
const QString kPaymentSql = QStringLiteral("select zffs from sp_zffsb order by zffs");
const QString kAccountSql = QStringLiteral("select zhmc from sp_zhxxb order by zhmc");
const QString kCurrencySql = QStringLiteral("select bbmc from sp_bbyhlb order by bbmc");
} // namespace

QStringList receiptKinds() { return {QStringLiteral("预收款"), QStringLiteral("应收款"), QStringLiteral("其它收款")}; }

docs::DocSettingsConfig receiptSettings()
{
    const docs::PartnerWords words = docs::partnerWords();
    docs::DocSettingsConfig c;
    c.prefix = receiptVoucherKind().settingsPrefix;
    c.helpTopic = receiptVoucherKind().helpTopic;
    c.partner = words.checks;
    c.rows = {
        {.item = "jbr", .kind = SettingKind::Staff, .caption = "经办人", .requiredName = "CheckBox1",
         .requiredCaption = "经办人", .widget = "Edit1", .label = "经办人编号", .pickerName = "SpeedButton5",
         .nameBox = "Edit2"},
        {.item = "wldw", .kind = SettingKind::Partner, .caption = words.partner, .requiredName = "CheckBox3",
         .requiredCaption = words.partner, .widget = "Edit3", .label = words.partner + QStringLiteral("编号"),
         .pickerName = "SpeedButton6", .nameBox = "Edit4"},
        {.item = "lxr", .kind = SettingKind::Flag, .caption = "联系人", .requiredName = "CheckBox4",
         .requiredCaption = "联系人"},
        {.item = "zffs", .kind = SettingKind::Register, .caption = "支付方式", .requiredName = "CheckBox8",
         .requiredCaption = "支付方式", .widget = "ComboBox67", .label = "支付方式", .listSql = kPaymentSql,
         .optionalList = true},
        {.item = "zhmc", .kind = SettingKind::Register, .caption = "帐户名称", .requiredName = "CheckBox9",
         .requiredCaption = "帐户名称", .widget = "ComboBox68", .label = "帐户名称", .listSql = kAccountSql,
         .optionalList = true},
        {.item = "lx", .kind = SettingKind::Register, .caption = "收款类型", .requiredName = "CheckBox10",
         .requiredCaption = "收款类型", .widget = "ComboBox75", .label = "收款类型", .items = receiptKinds(),
         .freeText = true},
        {.item = "bbmc", .kind = SettingKind::Register, .caption = "交易币别", .requiredName = "CheckBox7",
         .requiredCaption = "交易币别", .widget = "ComboBox93", .label = "交易币别", .listSql = kCurrencySql,
         .currency = true, .labelName = "Label93"},
        {.item = "bcwdjh", .kind = SettingKind::Choice, .caption = "保存完单据后", .widget = "GroupBox5",
         .label = "保存完单据后", .defaultValue = "3",
         .options = {{"RadioButton10", "开新单", "1"}, {"RadioButton11", "打印", "2"}, {"RadioButton12", "无操作", "3"}}},
    };
    return c;
}

docs::DocQueryConfig receiptQuery()
{
    const docs::PartnerWords words = docs::partnerWords();
    docs::DocQueryConfig c = docs::queryOver(receiptVoucherKind());
    // 单据编号, 备注%, 往来单位编号/名称%, 经办人编号/姓名; 交易币别 comes later
    const QList<DocQueryRow> partner = docs::partnerQueryRows(words);
    c.rows = partner.mid(0, 6);
    c.rows << DocQueryRow{.name = "ComboBox67", .caption = "支付方式", .column = "zffs", .listSql = kPaymentSql}
           << DocQueryRow{.name = "ComboBox68", .caption = "帐户名称", .column = "zhmc", .listSql = kAccountSql}
           << DocQueryRow{.name = "Edit69", .caption = "原始单号%", .column = "ysdh", .match = QueryMatch::Contains}
           << DocQueryRow{.name = "ComboBox75", .caption = "收款类型", .column = "lx", .items = receiptKinds()}
           << DocQueryRow{.name = "Edit76", .caption = "销售订单号", .column = "dddh", .upperCase = true}
           << DocQueryRow{.name = "Edit77", .caption = "源单单号%", .column = "yddh", .match = QueryMatch::Contains,
                          .upperCase = true}
           << DocQueryRow{.name = "ComboBox76", .caption = "单据类型", .column = "djlx",
                          .items = {QStringLiteral("手动生成"), QStringLiteral("自动生成"), QStringLiteral("自动转手动")}};
    for (const DocQueryRow &r : partner)
        if (r.column == QLatin1String("bbmc"))
            c.rows << r;
    c.rows << docs::flagQueryRows() << docs::dateRangeRow("DateTimePicker1", "DateTimePicker2", "收款日期", "kdrq");
    return c;
}

} // namespace qv::finance
