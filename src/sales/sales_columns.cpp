/*
 * Holds the column tables of the sales order, one for headers and one for lines. Each is a
 * function-local static, built on the first call and returned by const reference, so callers share
 * one table and cannot change it. Shared column groups are joined with the order's own columns.
 */
#include "sales/sales_columns.h"

namespace qv::sales {

using docs::ColumnFormat;

const docs::DocColumns &orderHeaderColumns()
{
    // The order of the joined terms is the order of the columns: the order's own first, then
    // money, address, discount and fax, salesmen, contact and state.
    static const docs::DocColumns c = docs::DocColumns{{"djbh", "单据编号", 105},
                                                       {"kdrq", "订单日期", 85},
                                                       {"wldwbh", "客户编号", 85},
                                                       {"wldwmc", "客户名称", 135},
                                                       {"ze", "总额", 70, ColumnFormat::Amount, true},
                                                       {"bbmc", "交易币别", 60},
                                                       {"sfone", "已完成", 40},
                                                       {"hsl", "税率(%)", 50, ColumnFormat::Common},
                                                       {"jzfs", "结帐方式", 60},
                                                       {"wldwdh", "客户单号", 105},
                                                       {"fkqx", "出货期限", 85},
                                                       {"sxdj", "所需订金", 70, ColumnFormat::Amount, true}}
                                      + docs::moneyColumns("收款金额", "收款单号") + docs::addressColumns()
                                      + docs::DocColumns{{"zk", "折扣", 40, ColumnFormat::Common}, {"cz", "传真", 100}}
                                      + docs::salesmenColumns() + docs::contactColumns() + docs::stateColumns();
    return c;
}

const docs::DocColumns &orderLineColumns()
{
    // The lines use chsl, titled 已出数量, where the quotation's table passes ddsl to the same helper.
    static const docs::DocColumns c = docs::lineColumns("客户料号", "chsl", "已出数量", true);
    return c;
}

} // namespace qv::sales
