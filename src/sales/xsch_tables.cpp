/*
 * Supplies the building blocks shared by the document families stored in the xsch tables: the
 * kind, header fields, list columns and rules, query rows, settings and receipt voucher policies.
 * A ShipmentTableWords value carries each family's captions and switches, so one function serves
 * several families and differs just where the words say so. The functions mostly start from the
 * generic document helpers and then insert, append or override entries, which makes the order of
 * the statements significant.
 */
#include "sales/xsch_tables.h"

#include "documents/doc_standard_rows.h"
#include "platform/core/format.h"
#include "platform/dataset/dataset.h"
#include "platform/db/db.h"
#include "platform/db/refusal.h"
#include "platform/grid/datagrid.h"
#include "shell/cur_sz.h"
#include "shell/sp_grid_public.h"

#include <QSqlQuery>

namespace qv::sales {

using docs::ColumnFormat;
using docs::copyField;
using docs::dateRangeRow;
using docs::DocQueryConfig;
using docs::FieldKind;
using docs::HeaderField;
using docs::headerField;
using docs::insertFieldsAfter;
using docs::MoneyRule;
using docs::QueryMatch;
using docs::VoucherPolicy;

namespace {

// The customer number is bound as a parameter; emptiedMemos below runs this to decide whether
// memos are blanked.
const QString kCustomerNoPrices = QStringLiteral("select bdr from sp_wldwb where wldwbh = :wldwbh limit 1");

} // namespace

// Callers supply what distinguishes a family, while the module and the tables are fixed here. The
// shared-table flag goes with the prefix, by which the query tells one family's documents from
// another's.
DocKind shipmentTableKind(const char *code, const char *name, const char *prefix, const char *rights)
{
    DocKind k = kindOf(
        {.code = code, .name = name, .prefix = prefix, .module = "销售管理", .rights = rights, .tables = "xsch"});
    k.sharedTables = true;
    k.movesStock = true;
    return k;
}

QList<HeaderField> shipmentTableHeader(const ShipmentTableWords &words)
{
    // Starts from the generic partner header in its customer form; the inserts below find their
    // place by field name, so Edit2 and Edit4 must keep those names in the fields this returns.
    QList<HeaderField> out = qv::docs::partnerHeaderFields(QString::fromUtf8(words.date), QStringLiteral("客户"),
                                                           qv::docs::PartyRole::customer().afterDiscount);
    insertFieldsAfter(out, QStringLiteral("Edit2"),
                      {qv::docs::warehouseField(QString::fromUtf8(words.warehouse)),
                       headerField(QStringLiteral("Edit67"), QStringLiteral("客户单号"), QStringLiteral("wldwdh"),
                                   FieldKind::Text, 1),
                       headerField(QStringLiteral("DateTimePicker3"), QString::fromUtf8(words.due),
                                   QStringLiteral("fkqx"), FieldKind::CheckedDate, 1)});
    // the customer's stored value beside its name
    insertFieldsAfter(out, QStringLiteral("Edit4"),
                      {headerField(QStringLiteral("Edit316"), QStringLiteral("客户余额"), QStringLiteral("hysyje"),
                                   FieldKind::Balance, 2),
                       copyField(FieldKind::PartyCopy, QStringLiteral("Edit317"), QStringLiteral("从客户余额扣除"),
                                 QStringLiteral("czkh"), QStringLiteral("czkh"), 2, 40),
                       copyField(FieldKind::PartyCopy, QStringLiteral("Edit318"), QStringLiteral("允许透支交易"),
                                 QStringLiteral("xsch_y"), QStringLiteral("xsch_y"), 2, 40)});

    // 收款管理 / 付款管理: the points payment, checked before the money it limits
    QList<HeaderField> money = qv::docs::moneyGroup(QString::fromUtf8(words.money), MoneyRule::WithinTotalLessPoints);
    // With neverNegative set, the money fields of this group refuse values below zero; fields of
    // other kinds in the group are set to false. The points payment is created after the loop, so
    // this switch does not reach it.
    for (HeaderField &f : money)
        f.refuseBelowZero = words.neverNegative && f.kind == FieldKind::Money;
    out << money;
    HeaderField points = headerField(QStringLiteral("Edit30"), QStringLiteral("积分支付金额"), QStringLiteral("jfzfje"),
                                     FieldKind::Money, 0);
    // The rule is set by hand because this field is built outside moneyGroup, whose fields follow
    // WithinTotalLessPoints.
    points.money = MoneyRule::PointsPayment;
    points.label = QStringLiteral("Label30");
    out << points;
    return out;
}

docs::DocColumns shipmentTableHeaderColumns(const ShipmentTableWords &words, bool mailing)
{
    // The columns are appended from left to right, so the position of each block in the code is
    // its position in the grid. Captions for date, warehouse, due date and money come from the
    // family's words; the other captions written here are the same for each family.
    docs::DocColumns c = docs::DocColumns{{"djbh", "单据编号", 88},
                                          {"kdrq", words.date, 70},
                                          {"ckmc", words.warehouse, 80},
                                          {"wldwbh", "客户编号", 85},
                                          {"wldwmc", "客户名称", 120},
                                          {"ze", "总额", 70, ColumnFormat::Amount, true},
                                          {"bbmc", "交易币别", 60},
                                          {"hsl", "税率(%)", 50, ColumnFormat::Common},
                                          {"jzfs", "结帐方式", 60},
                                          {"wldwdh", "客户单号", 88},
                                          {"fkqx", words.due, 70},
                                          {"zffs", "支付方式", 60},
                                          {"zhmc", "帐户名称", 60},
                                          {"cxyje", words.money, 70, ColumnFormat::Amount, true},
                                          {"jfzfje", "积分支付金额", 70, ColumnFormat::Amount, true},
                                          {"cwdh", "收款单号", 88},
                                          {"hysyje", "客户余额", 90, ColumnFormat::Amount, true},
                                          {"czkh", "从客户余额扣除", 90},
                                          {"xsch_y", "允许透支交易", 90}}
                         + docs::addressColumns();
    // The mailing flag acts in two places: the address goes in here, before discount and fax, and
    // the two sending columns follow the contact columns. With mailing false neither part appears.
    if (mailing)
        c << docs::DocColumn{"e_mail", "E_mail", 80};
    c << docs::DocColumns{{"zk", "折扣", 40, ColumnFormat::Common}, {"cz", "传真", 100}} << docs::salesmenColumns()
      << docs::contactColumns();
    if (mailing)
        c << docs::DocColumns{{"fyj", "发邮件", 40}, {"fdx", "发短信", 40}};
    return c + docs::stateColumns();
}

// Uses the shipment's own words whatever family the caller works for. The caller names the field
// that holds the done flag, and the column is placed by looking up bbmc, so that column must stay
// in the shared list.
docs::DocColumns shipmentPickerHeaderColumns(bool mailing, const char *done)
{
    // the pickers also show the done flag, after the currency
    return docs::withColumnAfter(shipmentTableHeaderColumns(ShipmentTableWords::shipment(), mailing), "bbmc",
                                 docs::DocColumn{done, "已完成", 50});
}

const docs::DocColumns &shipmentLineColumns()
{
    // Built on the first call and kept for the life of the program, so the returned reference
    // stays valid.
    static const docs::DocColumns c = docs::lineColumns("客户料号", nullptr, nullptr, true);
    return c;
}

void shipmentTableListRules(docs::DocListConfig &list)
{
    // yje gets its label in fieldLabels because it is not one of the header columns defined above.
    list.headerAmountFields = QStringLiteral("yje");
    list.fieldLabels = {{QStringLiteral("yje"), QStringLiteral("已收金额")}};
    list.lineCommonFields = QStringLiteral("jf");
    list.headerColumnRules = [](DataGrid *headers) {
        // The setting is read when the rule runs, not when the list is configured. It can hide the
        // points column but never shows it again, and a grid without that column is left alone.
        if (cur_sz.jf_kyyzf_xschb == QLatin1String("Y"))
            if (DataGridColumn *c = headers->columnByField(QStringLiteral("jfzfje")))
                c->setVisible(false);
        hide_staff_columns(headers);
    };
    // a customer who gets delivery notes without prices
    list.emptiedMemos = [](qv::Dataset *header) {
        // A document without a customer keeps its memos, and the database is not asked.
        const QString wldwbh = header->value(QStringLiteral("wldwbh")).toString();
        if (wldwbh.isEmpty())
            return QStringList();
        const QVariant bdr = scalar(qv::conn(), kCustomerNoPrices, {{"wldwbh", wldwbh}});
        // Just an exact "Y" empties the memos; a null value, an empty string or a lower-case "y"
        // returns an empty list, so the memos stay.
        if (bdr.toString() != QLatin1String("Y"))
            return QStringList();
        return QStringList{QStringLiteral("YMemo30"), QStringLiteral("YMemo31"), QStringLiteral("YMemo41"),
                           QStringLiteral("YMemo88")};
    };
}

DocQueryConfig shipmentTableQuery(const qv::DocKind &kind, const ShipmentTableWords &shape)
{
    const docs::PartnerWords words = docs::customerWords();
    // the families share the table: the kind restricts to its prefix
    DocQueryConfig c = docs::queryOver(kind);
    // This assignment replaces the row list, so it has to come before the rows appended below.
    c.rows = docs::partnerQueryRows(words);
    // The customer's order number matches anywhere in the text, while each date takes two pickers
    // as the ends of a range: kdrq uses DateTimePicker1 and 2, fkqx uses 3 and 4. Rows are added
    // in the order written, with the goods rows last.
    c.rows << docs::warehouseQueryRow(QString::fromUtf8(shape.warehouse))
           << docs::DocQueryRow{.name = "Edit67",
                                .caption = "客户单号%",
                                .column = "wldwdh",
                                .match = QueryMatch::Contains}
           << docs::flagQueryRows() << dateRangeRow("DateTimePicker1", "DateTimePicker2", shape.date, "kdrq")
           << dateRangeRow("DateTimePicker3", "DateTimePicker4", shape.due, "fkqx") << docs::goodsQueryRows(words);
    return c;
}

docs::DocSettingsConfig shipmentTableSettings(const qv::DocKind &kind, const ShipmentTableWords &shape)
{
    // Common values are set first and the family's switches adjust them afterwards. The prefix and
    // help topic come from the kind, so families sharing these tables can still have their own.
    docs::StandardSettings s;
    s.prefix = kind.settingsPrefix;
    s.helpTopic = kind.helpTopic;
    s.words = docs::customerWords();
    s.warehouseCaption = QString::fromUtf8(shape.warehouse);
    s.warehouseListOptional = false; // a failing list closes the window after its message
    s.defaultPrice = QStringLiteral("6");
    s.stockCost = true;
    s.moneySwitch = true;
    // Refunding families pay the customer, so the money word changes from the customer default to
    // 付款. This must follow the assignment of s.words, which would otherwise overwrite it.
    if (shape.refund) {
        s.words.money = QStringLiteral("付款");
        s.uniformDiscountLast = true;
    }
    // A family that forbids negative quantities gets no question. For the others a negative
    // quantity means goods coming back into stock, so the user is asked to confirm before saving.
    if (shape.neverNegative) {
        s.negativeAsks = false; // "数量不能小于零!"
    } else {
        s.negativeAsks = true;
        s.negativeQuestion = QStringLiteral("输入的数量为负数,代表商品入库,是否真的要保存?");
    }
    return docs::standardSettings(s);
}

// The receipt tables, the YS prefix and the removal routine are the same for each caller; lx alone
// varies and sets the type of receipt.
VoucherPolicy receiptVoucher(const QString &lx)
{
    return VoucherPolicy::onVouchers(QStringLiteral("sp_skdb"), QStringLiteral("sp_skdjlb"), QStringLiteral("YS"),
                                     QStringLiteral("收款单"), QStringLiteral("skd_remove_auto"), lx);
}

// Takes the receipt policy for type 应收款 and additionally makes it settle the document.
VoucherPolicy shipmentReceiptPolicy() { return receiptVoucher(QStringLiteral("应收款")).settlingDocument(); }

// All callers share one extension, created on the first call. It is filled in while still mutable
// and then returned as a pointer to const, so no caller can change the step for the others.
std::shared_ptr<const docs::DocStepExtension> shipmentPointsStep()
{
    // the database's sales_points_step, in the step's own server call
    static const auto step = [] {
        auto e = std::make_shared<docs::DocStepExtension>();
        e->serverStep = QStringLiteral("sales_points_step");
        return std::shared_ptr<const docs::DocStepExtension>(e);
    }();
    return step;
}

} // namespace qv::sales
