#include "finance/receipt_family.h"
#include "finance/voucher_pickers.h"

#include "documents/doc_draft.h"
#include "finance/receipt_kind.h"
#include "finance/receipt_rows.h"
#include "finance/sp_skdgl.h"
#include "finance/sp_skdgladd.h"
#include "platform/db/db.h"

Tsp_skdgladd_frm *sp_skdgladd_frm = nullptr;

Tsp_skdgladd_frm::Tsp_skdgladd_frm(const QString &mode, QWidget *parent)
    : DocEditWindow(qv::finance::receiptEditConfig(), mode, parent)
{}

namespace qv::finance {

using docs::ColumnFormat;
using docs::DocCheck;
using docs::DocColumns;
using docs::FieldCondition;
using docs::FieldKind;
using docs::HeaderField;

namespace {

const QString kAdvance = QStringLiteral("预收款");

/// The sales order an advance names (销售订单号, shown for 预收款 only): it
/// must exist, be approved and not void.
DocCheck orderNumberCheck(const QList<HeaderField> &fields)
{
    DocCheck c;
    c.at = DocCheck::At::AfterRequired;
    docs::DocEditConfig config;
    config.fields = fields;
    c.run = [config](QSqlDatabase db, docs::DocDraft &draft, const docs::DocAnswerer &) -> std::optional<qv::Refusal> {
        const HeaderField *f = docs::findField(config.fields, QStringLiteral("Edit76"));
        if (!f || !docs::draftShows(config, draft, *f))
            return std::nullopt;
        const QString number = draft.value(f->name);
        if (number.isEmpty())
            return std::nullopt;
        QSqlQuery q =
            qv::exec(db, QStringLiteral("select sfsh, sfzf from sp_xsddb where djbh = :d limit 1"), {{"d", number}});
        if (!q.next())
            return qv::Refusal(QStringLiteral("销售订单中没有这个销售订单号!"), f->name);
        if (q.value(0).toString() == QLatin1String("N"))
            return qv::Refusal(QStringLiteral("销售订单号还没有审核!"), f->name);
        if (q.value(1).toString() == QLatin1String("Y"))
            return qv::Refusal(QStringLiteral("销售订单号已经被作废!"), f->name);
        return std::nullopt;
    };
    return c;
}

QList<HeaderField> receiptHeader()
{
    QList<HeaderField> fields = docs::partnerHeaderFields(QStringLiteral("收款日期"), QStringLiteral("往来单位"));
    // no tax rate and no settlement method; the money, the kind and the total before the currency
    fields.removeIf([](const HeaderField &f) {
        return f.name == QLatin1String("Edit91") || f.name == QLatin1String("ComboBox92");
    });
    HeaderField external = docs::headerField(QStringLiteral("Edit69"), QStringLiteral("原始单号"),
                                             QStringLiteral("ysdh"), FieldKind::Text, 1);
    docs::insertFieldsAfter(fields, QStringLiteral("Edit2"), {external});

    QList<HeaderField> money = docs::moneyGroup(QString(), docs::MoneyRule::WithinTotal).mid(0, 2);
    for (HeaderField &f : money) {
        f.row = 4;
        f.item = f.column; // zffs, zhmc
    }
    HeaderField kind = docs::headerField(QStringLiteral("ComboBox75"), QStringLiteral("收款类型"), QStringLiteral("lx"),
                                         FieldKind::Register, 4);
    kind.items = receiptKinds();
    kind.freeText = true;
    kind.item = QStringLiteral("lx");
    money << kind;
    docs::insertFieldsAfter(fields, QStringLiteral("Edit36"), money);

    HeaderField total = docs::headerField(QStringLiteral("Edit70"), QStringLiteral("总额"), QStringLiteral("ze"),
                                          FieldKind::Money, 4);
    total.money = docs::MoneyRule::Total;
    total.shownWhen = {FieldCondition::noLines(), FieldCondition::fieldIs(QStringLiteral("ComboBox75"), kAdvance)};
    total.width = 90;
    HeaderField order = docs::headerField(QStringLiteral("Edit76"), QStringLiteral("销售订单号"), QStringLiteral("dddh"),
                                          FieldKind::Text, 4);
    order.upperCase = true;
    order.button = QStringLiteral("SpeedButton76");
    order.pickIn = [](docs::DocEditWindow *window, QString &number) {
        number = chooseOrderNumber(salesOrderPicker(), window->headerValue(QStringLiteral("wldwbh")));
        return !number.isEmpty();
    };
    order.shownWhen = {FieldCondition::fieldIs(QStringLiteral("ComboBox75"), kAdvance)};
    docs::insertFieldsAfter(fields, QStringLiteral("ComboBox93"), {total, order});
    return fields;
}

DocColumns receiptHeaderColumns()
{
    return {{"djbh", "单据编号", 88},
            {"kdrq", "收款日期", 70},
            {"wldwbh", "往来单位编号", 85},
            {"wldwmc", "往来单位名称", 120},
            {"lx", "收款类型", 60},
            {"ze", "总额", 70, ColumnFormat::Amount, true},
            {"bbmc", "交易币别", 60},
            {"zffs", "支付方式", 60},
            {"zhmc", "帐户名称", 60},
            {"ysdh", "原始单号", 88},
            {"dz", "地址", 120},
            {"yb", "邮编", 40},
            {"dh", "座机", 100},
            {"shouji", "手机", 100},
            {"zk", "折扣", 40, ColumnFormat::Common},
            {"cz", "传真", 100},
            {"lxr_xm", "联系人", 60},
            {"lxr_bm", "联系人部门", 60},
            {"lxr_lxdh", "联系人座机", 100},
            {"lxr_shouji", "联系人手机", 100},
            {"sfsh", "审核", 40},
            {"shrxm", "审核人", 50},
            {"sfzf", "作废", 40},
            {"zfrxm", "作废人", 50},
            {"jbrxm", "经办人", 50},
            {"czyxm", "操作员", 50},
            {"czrq", "操作日期", 110},
            {"shrq", "审核日期", 110},
            {"zfrq", "作废日期", 110},
            {"dddh", "销售订单号", 88},
            {"djlx", "单据类型", 60},
            {"yddh", "源单单号", 88},
            {"bz", "备注", 150}};
}

DocColumns receiptLineColumns()
{
    return {{"dh", "销售单据", 88},
            {"rq", "出货日期", 70},
            {"ze", "出货金额", 80, ColumnFormat::Amount, true},
            {"yje", "已收金额", 80, ColumnFormat::Amount, true},
            {"wje", "未收金额", 80, ColumnFormat::Amount, true},
            {"bckje", "本次收款金额", 80, ColumnFormat::Amount, true},
            {"hsje", "还剩金额", 80, ColumnFormat::Amount, true},
            {"bz", "备注", 150}};
}

} // namespace

docs::SettlementPartConfig receiptLinesConfig()
{
    docs::SettlementPartConfig c;
    c.settlement = receiptSettlement();
    c.lineTable = receiptVoucherKind().lineTable;
    c.layoutKey = receiptVoucherKind().linesLayoutKey;
    c.barCaption = QStringLiteral("销售单据");
    c.pickCaption = QStringLiteral("销售单据&E");
    c.picker = QStringLiteral("收款单销售单据");
    c.importer = QStringLiteral("收款单导入");
    c.columns = {{QStringLiteral("dh"), QStringLiteral("销售单据"), 100},
                 {QStringLiteral("rq"), QStringLiteral("出货日期"), 80},
                 {QStringLiteral("ze"), QStringLiteral("出货金额"), 80},
                 {QStringLiteral("yje"), QStringLiteral("已收金额"), 80},
                 {QStringLiteral("wje"), QStringLiteral("未收金额"), 80},
                 {QStringLiteral("bckje"), QStringLiteral("本次收款金额"), 80},
                 {QStringLiteral("bz"), QStringLiteral("备注"), 150},
                 {QStringLiteral("hsje"), QStringLiteral("还剩金额"), 80}};
    docs::SettlementSaveTexts &t = c.save;
    t.advanceWithLines = QStringLiteral("收款类型为预收款,请不要添加销售单据!");
    t.numberEmpty = QStringLiteral("网格中的销售单据不能为空!");
    t.dateEmpty = QStringLiteral("网格中的出货日期不能为空!");
    t.duplicate = QStringLiteral("网格中存在销售单据%1重复,请删除后再保存!");
    t.zeroAmount = QStringLiteral("存在着一些销售单据的本次收款金额等于零,是否真的要保存?");
    t.negativeTotal = QStringLiteral("总额为负数,代表付款的意思,是否真的要保存?");
    return c;
}

docs::DocEditConfig receiptEditConfig()
{
    docs::DocEditConfig c =
        docs::partnerEditConfig(receiptVoucherKind(), docs::PartyRole::partner(), QStringLiteral("收款日期"));
    c.fields = receiptHeader();
    c.fixedColumns = {{QStringLiteral("sfsh"), QStringLiteral("N")}, {QStringLiteral("sfzf"), QStringLiteral("N")}};
    c.addOnlyColumns = {{QStringLiteral("djlx"), QStringLiteral("手动生成")}, {QStringLiteral("yddh"), QString()}};
    c.updateRelabels = {{QStringLiteral("djlx"), QStringLiteral("自动生成"), QStringLiteral("自动转手动")}};
    const docs::SettlementPartConfig lines = receiptLinesConfig();
    c.otherLines = docs::settlementLines(lines);
    c.checks = docs::settlementChecks(lines, c.fields);
    c.checks.insert(1, orderNumberCheck(c.fields)); // after the advance rule, before the staff
    return c;
}

const docs::DocFamily &receiptFamily()
{
    static const docs::DocFamily f = [] {
        docs::DocFamily f = docs::familyOf(receiptVoucherKind(), QStringLiteral("cwgl_skdgl"));
        f.headerColumns = receiptHeaderColumns();
        f.lineColumns = receiptLineColumns();
        f.list.goodsLines = false;
        f.list.settingsPair = QStringLiteral("l2");
        f.list.gridPair = QStringLiteral("l3");
        f.list.modifyQuestion = {QStringLiteral("djlx"), QStringLiteral("自动生成"),
                                 QStringLiteral("此单据由系统自动生成的,建议不要修改,真的要进行修改操作吗?")};
        f.list.capitalTotal.lineField = QStringLiteral("bckje");
        f.list.capitalTotal.headerField = QStringLiteral("ze");
        for (int i = 500; i <= 516; ++i)
            f.list.capitalTotal.hiddenWithoutLines << QStringLiteral("YMemo%1").arg(i);
        f.edit = receiptEditConfig;
        f.query = receiptQuery();
        f.settings = receiptSettings();
        f.openList = docs::mdiWindowOf(sp_skdgl_frm);
        f.makeQueryDialog = docs::queryDialogOf<Tsp_skdglfind_frm>();
        f.makeSettingsDialog = docs::settingsDialogOf<Tsp_skdglsz_frm>();
        return f;
    }();
    return f;
}

} // namespace qv::finance
