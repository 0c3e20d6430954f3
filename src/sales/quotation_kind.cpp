#include "sales/quotation_kind.h"

#include "documents/doc_checks.h"
#include "documents/doc_voucher.h"
#include "sales/quotation_edit.h"
#include "sales/sp_djdr_xsdd.h"
#include "sales/sp_xsbjgl.h"
#include "sales/sp_xsbjgladd.h"
#include "sales/sp_xsbjglfind.h"
#include "sales/sp_xsbjglsz.h"
#include "shell/sp_report_services.h"

namespace qv::sales {

using docs::DocQueryConfig;
using docs::DocQueryRow;
using docs::DocSettingsConfig;
using docs::DocSettingsRow;
using docs::QueryMatch;
using docs::QueryPicker;
using docs::SettingKind;

namespace {

const QString kSettlementSql = QStringLiteral("select jzfs from sp_jzfsb order by jzfs");
const QString kCurrencySql = QStringLiteral("select bbmc from sp_bbyhlb order by bbmc");
const QStringList kFlags{QStringLiteral("Y"), QStringLiteral("N")};
constexpr auto A = docs::ColumnFormat::Amount;
constexpr auto Q = docs::ColumnFormat::Quantity;
constexpr auto P = docs::ColumnFormat::Price;
constexpr auto C = docs::ColumnFormat::Common;

/// A flag step of a quotation: the state service's conditional update of the
/// locked row (a quotation has no posting function).
docs::DocListConfig::StepHook step(docs::DocStep s)
{
    return [s](const DocKind &kind, Dataset *header, QWidget *parent) {
        return docs::runDocStep(kind, s, header, parent, docs::docStepHooks(kind, s));
    };
}

} // namespace

const DocKind &quotationKind()
{
    static const DocKind k = [] {
        DocKind k;
        k.code = QStringLiteral("xsbj");
        k.name = QStringLiteral("销售报价");
        k.prefix = QStringLiteral("XB");
        k.headerTable = QStringLiteral("sp_xsbjb");
        k.lineTable = QStringLiteral("sp_xsbjjlb");
        k.settingsPrefix = QStringLiteral("xsbjgl_");
        k.listWindow = QStringLiteral("Tsp_xsbjgl_frm");
        k.editWindow = QStringLiteral("Tsp_xsbjgladd_frm");
        k.importWindow = QStringLiteral("Tsp_djdr_xsbj_frm");
        k.approveRight = QStringLiteral("05a1f1k5z");
        k.printRight = QStringLiteral("05a1f1k8z");
        k.linesLayoutKey = QStringLiteral("sp_xsbjgl_frmmx");
        k.helpTopic = QStringLiteral("销售管理\\销售报价\\销售报价管理");
        k.documentWord = QStringLiteral("销售报价单");
        k.executedColumn = QStringLiteral("ddsl");
        k.openEditWindow = docs::editWindowOf(sp_xsbjgladd_frm);
        k.importLines = runQuotationImport;
        return k;
    }();
    return k;
}

const docs::DocColumns &quotationHeaderColumns()
{
    static const docs::DocColumns c = {
        {"djbh", "单据编号", 88},      {"kdrq", "报价日期", 70},      {"wldwbh", "客户编号", 85},
        {"wldwmc", "客户名称", 120},   {"ze", "总额", 70, A, true},            {"bbmc", "交易币别", 60},
        {"sfone", "已完成", 40},       {"hsl", "税率(%)", 50, C},        {"jzfs", "结帐方式", 60},
        {"dz", "地址", 120},           {"yb", "邮编", 40},            {"dh", "座机", 100},
        {"shouji", "手机", 100},       {"zk", "折扣", 40, C},            {"cz", "传真", 100},
        {"zrxm", "业务员1", 60},       {"kfyxm", "业务员2", 60},      {"gdyxm", "业务员3", 60},
        {"ywyxm", "业务员4", 60},      {"bmmc", "所属部门", 60},      {"lxr_xm", "联系人", 60},
        {"lxr_bm", "联系人部门", 60},  {"lxr_lxdh", "联系人座机", 100}, {"lxr_shouji", "联系人手机", 100},
        {"sfsh", "审核", 40},          {"shrxm", "审核人", 50},       {"sfzf", "作废", 40},
        {"zfrxm", "作废人", 50},       {"jbrxm", "经办人", 50},       {"czyxm", "操作员", 50},
        {"czrq", "操作日期", 110},     {"shrq", "审核日期", 110},     {"zfrq", "作废日期", 110},
        {"bz", "备注", 150}};
    return c;
}

const docs::DocColumns &quotationLineColumns()
{
    static const docs::DocColumns c = {
        {"spbh", "商品编号", 60}, {"spmc", "商品名称", 150}, {"spgg", "商品规格", 80}, {"spflmc", "分类名称", 80},
        {"spdwmc", "单位", 40},   {"sl", "数量", 70, Q, true},        {"ddsl", "已订数量", 70, Q, true}, {"hssl", "还剩数量", 70, Q, true},
        {"dj", "单价", 70, P},       {"zk", "折扣", 60, C},        {"je", "金额", 70, A, true},       {"sptxm", "条码", 90},
        {"wldwlh", "客户料号", 100}, {"bz", "备注", 150}};
    return c;
}

DocQueryConfig quotationQuery()
{
    DocQueryConfig c;
    c.headerTable = quotationKind().headerTable;
    c.lineTable = quotationKind().lineTable;
    c.rows = {
        {.name = "Edit1", .caption = "单据编号", .column = "djbh", .upperCase = true},
        {.name = "Edit2", .caption = "备注%", .column = "bz", .match = QueryMatch::Contains},
        {.name = "Edit3", .caption = "客户编号", .column = "wldwbh", .picker = QueryPicker::Partner,
         .pickerName = "SpeedButton3"},
        {.name = "Edit4", .caption = "客户名称%", .column = "wldwmc", .match = QueryMatch::Contains},
        {.name = "Edit5", .caption = "经办人编号", .column = "jbrbh", .picker = QueryPicker::Staff,
         .pickerName = "SpeedButton4"},
        {.name = "Edit6", .caption = "经办人姓名", .column = "jbrxm"},
        {.name = "ComboBox92", .caption = "结帐方式", .column = "jzfs", .listSql = kSettlementSql},
        {.name = "ComboBox93", .caption = "交易币别", .column = "bbmc", .listSql = kCurrencySql, .currency = true,
         .labelName = "Label93"},
        {.name = "ComboBox51", .caption = "审核", .column = "sfsh", .items = kFlags, .upperCase = true},
        {.name = "ComboBox2", .caption = "作废", .column = "sfzf", .items = kFlags, .upperCase = true},
        {.name = "Edita01", .caption = "商品编号", .column = "spbh", .onLines = true, .picker = QueryPicker::Goods,
         .pickerName = "SpeedButtona01"},
        {.name = "Edita02", .caption = "商品名称%", .column = "spmc", .match = QueryMatch::Contains, .onLines = true},
        {.name = "Edita03", .caption = "商品规格%", .column = "spgg", .match = QueryMatch::Contains, .onLines = true},
        {.name = "Edita04", .caption = "客户料号%", .column = "wldwlh", .match = QueryMatch::Contains,
         .onLines = true},
        {.name = "DateTimePicker1", .caption = "报价日期", .column = "kdrq", .match = QueryMatch::DateRange,
         .toName = "DateTimePicker2"},
    };
    return c;
}

DocQueryConfig quotationPickerQuery()
{
    DocQueryConfig c = quotationQuery();
    c.executionColumn = QStringLiteral("sfone");
    return c;
}

DocSettingsConfig quotationSettings()
{
    DocSettingsConfig c;
    c.prefix = quotationKind().settingsPrefix;
    c.helpTopic = quotationKind().helpTopic;
    c.partner = docs::customerCheckTexts();
    c.rows = {
        {.item = "jbr", .kind = SettingKind::Staff, .caption = "经办人", .requiredName = "CheckBox1",
         .requiredCaption = "经办人", .widget = "Edit1", .label = "经办人编号", .pickerName = "SpeedButton5",
         .nameBox = "Edit2"},
        {.item = "wldw", .kind = SettingKind::Partner, .caption = "客户", .requiredName = "CheckBox3",
         .requiredCaption = "客户", .widget = "Edit3", .label = "客户编号", .pickerName = "SpeedButton6",
         .nameBox = "Edit4"},
        {.item = "lxr", .kind = SettingKind::Flag, .caption = "联系人", .requiredName = "CheckBox4",
         .requiredCaption = "联系人"},
        {.item = "hsl", .kind = SettingKind::Rate, .caption = "税率(%)", .requiredName = "CheckBox5",
         .requiredCaption = "税率(%)", .widget = "Edit91", .label = "税率%"},
        {.item = "jzfs", .kind = SettingKind::Register, .caption = "结帐方式", .requiredName = "CheckBox6",
         .requiredCaption = "结帐方式", .widget = "ComboBox2", .label = "结帐方式", .listSql = kSettlementSql},
        {.item = "bbmc", .kind = SettingKind::Register, .caption = "交易币别", .requiredName = "CheckBox7",
         .requiredCaption = "交易币别", .widget = "ComboBox93", .label = "交易币别", .listSql = kCurrencySql,
         .currency = true, .labelName = "Label93"},
        {.item = "sl", .kind = SettingKind::Quantity, .caption = "数量", .widget = "Edit92", .label = "数量",
         .defaultValue = "0"},
        {.item = "dj", .kind = SettingKind::Choice, .caption = "单价", .widget = "GroupBox4", .label = "单价",
         .defaultValue = "3",
         .options = {{"RadioButton1", "商品成本价", "1"},
                     {"RadioButton2", "商品进价", "2"},
                     {"RadioButton3", "商品报价", "3"},
                     {"RadioButton4", "商品最低报价", "4"},
                     {"RadioButton5", "商品批发价", "5"},
                     {"RadioButton6", "商品零售价", "6"},
                     {"RadioButton7", "0", "7"}}},
        {.item = "zk", .kind = SettingKind::Discount, .caption = "折扣", .widget = "GroupBox6", .label = "折扣",
         .options = {{"RadioButton21", "不打折", "1"},
                     {"RadioButton22", "统一折扣为", "2"},
                     {"RadioButton23", "优先使用商品折扣", "3"},
                     {"RadioButton24", "优先使用客户折扣", "4"}}},
        {.item = "gbwz", .kind = SettingKind::Choice, .caption = "光标位置", .widget = "GroupBox2",
         .label = "光标位置", .defaultValue = "1",
         .options = {{"RadioButton8", "商品编号框", "1"}, {"RadioButton9", "条码框", "2"}}},
        {.item = "bcwdjh", .kind = SettingKind::Choice, .caption = "保存完单据后", .widget = "GroupBox5",
         .label = "保存完单据后", .defaultValue = "3",
         .options = {{"RadioButton10", "开新单", "1"}, {"RadioButton11", "打印", "2"}, {"RadioButton12", "无操作", "3"}}},
    };
    return c;
}

const docs::DocFamily &quotationFamily()
{
    static const docs::DocFamily f = [] {
        docs::DocFamily f;
        f.kind = quotationKind();
        f.listName = QStringLiteral("sp_xsbjgl_frm");
        f.listCaption = QStringLiteral("销售报价管理");
        f.menuAction = QStringLiteral("xsgl_xsbjgl");
        f.headerColumns = quotationHeaderColumns();
        f.lineColumns = quotationLineColumns();
        f.list.doneColumn = QStringLiteral("sfone");
        f.list.extraMemos = [](ReportHost &h) {
            h.report_savetext(h.frxReport1, QStringLiteral("YMemo38"), cur_company.lxdh);
            h.report_savetext(h.frxReport1, QStringLiteral("YMemo62"), cur_company.gscz);
        };
        f.list.approve = step(docs::DocStep::Approve);
        f.list.reverse = step(docs::DocStep::Reverse);
        f.list.voidDocument = step(docs::DocStep::Void);
        f.edit = quotationEditConfig;
        f.queryName = QStringLiteral("sp_xsbjglfind_frm");
        f.query = quotationQuery();
        f.settings = quotationSettings();
        f.openList = docs::mdiWindowOf(sp_xsbjgl_frm);
        f.makeQueryDialog = docs::queryDialogOf<Tsp_xsbjglfind_frm>();
        f.makeSettingsDialog = docs::settingsDialogOf<Tsp_xsbjglsz_frm>();
        f.import = {QStringLiteral("sp_djdr_xsbj_frm"), QStringLiteral("销售报价单.xls"), false, false};
        f.makeImportDialog = docs::importDialogOf<Tsp_djdr_xsbj_frm>();
        return f;
    }();
    return f;
}

} // namespace qv::sales
