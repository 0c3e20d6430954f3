/*
 * Builds the grid column lists of the purchase documents as tables of column name, title and
 * width, joined with blocks the docs helpers supply. The order of the concatenation is the order
 * of the list. The fixed lists are function-local statics, built on the first call and handed out
 * by const reference, so their callers share one copy. The receipt-table builder returns a new
 * list instead, because its titles depend on the words passed in.
 */
#include "purchase/purchase_columns.h"

namespace qv::purchase {

namespace {
// Short aliases keep a column entry on one table cell; entries that name no format keep the column
// type's default.
constexpr auto A = docs::ColumnFormat::Amount;
constexpr auto C = docs::ColumnFormat::Common;
} // namespace

const Columns &requisitionHeaderColumns()
{
    static const Columns c =
        Columns{{"djbh", "单据编号", 105},      {"kdrq", "申请日期", 85},      {"wldwbh", "供应商编号", 85},
                {"wldwmc", "供应商名称", 135}, {"ze", "总额", 70, A, true},   {"bbmc", "交易币别", 60},
                {"sfone", "已完成", 40},       {"hsl", "税率(%)", 50, C},     {"jzfs", "结帐方式", 60},
                {"bmmc", "申请部门", 60},      {"jhdhrq", "计划到货日期", 85}}
        + docs::addressColumns() + Columns{{"zk", "折扣", 40, C}, {"cz", "传真", 100}} + docs::contactColumns()
        + docs::stateColumns();
    return c;
}

const Columns &requisitionLineColumns()
{
    // Progress of a requisition line is the quantity already ordered (ddsl); the order's lines
    // below use the quantity already received (jhsl).
    static const Columns c = docs::lineColumns("供应商料号", "ddsl", "已订数量");
    return c;
}

const Columns &orderHeaderColumns()
{
    static const Columns c =
        Columns{{"djbh", "单据编号", 105},       {"kdrq", "订单日期", 85},    {"wldwbh", "供应商编号", 85},
                {"wldwmc", "供应商名称", 135},  {"ze", "总额", 70, A, true}, {"bbmc", "交易币别", 60},
                {"sfone", "已完成", 40},        {"hsl", "税率(%)", 50, C},   {"jzfs", "结帐方式", 60},
                {"jhdhrq", "计划到货日期", 85}, {"fkqx", "付款期限", 85},    {"sxdj", "所需订金", 70, A, true}}
        + docs::moneyColumns("付款金额", "付款单号") + docs::addressColumns() + Columns{{"E_mail", "E_mail", 80}, {"zk", "折扣", 40, C}, {"cz", "传真", 100}}
        + docs::contactColumns() + Columns{{"fyj", "发邮件", 40}, {"fdx", "发短信", 40}} + docs::stateColumns();
    return c;
}

const Columns &orderLineColumns()
{
    static const Columns c = docs::lineColumns("供应商料号", "jhsl", "已进数量", true);
    return c;
}

Columns receiptTableHeaderColumns(const ReceiptTableWords &w)
{
    // Column names stay the same for receipts, returns and exchanges, and only four titles vary:
    // with returned(), kdrq is headed 退货日期 and fkqx 收款期限.
    return Columns{{"djbh", "单据编号", 105},     {"kdrq", w.date, 85},           {"ckmc", w.warehouse, 80},
                   {"wldwbh", "供应商编号", 85}, {"wldwmc", "供应商名称", 135}, {"ze", "总额", 70, A, true},
                   {"bbmc", "交易币别", 60},     {"hsl", "税率(%)", 50, C},     {"jzfs", "结帐方式", 60},
                   {"fkqx", w.due, 85}}
           + docs::moneyColumns(w.money, "付款单号") + Columns{{"wldwdh", "供应商单号", 105}}
           + docs::addressColumns()
           + Columns{{"zk", "折扣", 40, C}, {"cz", "传真", 100}} + docs::contactColumns() + docs::stateColumns();
}

const Columns &receiptHeaderColumns()
{
    static const Columns c = receiptTableHeaderColumns(ReceiptTableWords::receipt());
    return c;
}

const Columns &receiptLineColumns()
{
    // The nulls stand where requisitions and orders pass their progress column and its title; a
    // receipt line has none. Returns and exchanges list their lines with these columns too.
    static const Columns c = docs::lineColumns("供应商料号", nullptr, nullptr, true);
    return c;
}

} // namespace qv::purchase
