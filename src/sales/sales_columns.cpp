#include "sales/sales_columns.h"

namespace qv::sales {

using docs::ColumnFormat;

const docs::DocColumns &orderHeaderColumns()
{
    static const docs::DocColumns c = {
        {"djbh", "单据编号", 88},
        {"kdrq", "订单日期", 70},
        {"wldwbh", "客户编号", 85},
        {"wldwmc", "客户名称", 120},
        {"ze", "总额", 70, ColumnFormat::Amount, true},
        {"bbmc", "交易币别", 60},
        {"sfone", "已完成", 40},
        {"hsl", "税率(%)", 50, ColumnFormat::Common},
        {"jzfs", "结帐方式", 60},
        {"wldwdh", "客户单号", 88},
        {"fkqx", "出货期限", 70},
        {"sxdj", "所需订金", 70, ColumnFormat::Amount, true},
        {"zffs", "支付方式", 60},
        {"zhmc", "帐户名称", 60},
        {"cxyje", "收款金额", 70, ColumnFormat::Amount, true},
        {"cwdh", "收款单号", 88},
        {"dz", "地址", 120},
        {"yb", "邮编", 40},
        {"dh", "座机", 100},
        {"shouji", "手机", 100},
        {"zk", "折扣", 40, ColumnFormat::Common},
        {"cz", "传真", 100},
        {"zrxm", "业务员1", 60},
        {"kfyxm", "业务员2", 60},
        {"gdyxm", "业务员3", 60},
        {"ywyxm", "业务员4", 60},
        {"bmmc", "所属部门", 60},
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
        {"bz", "备注", 150}};
    return c;
}

const docs::DocColumns &orderLineColumns()
{
    static const docs::DocColumns c = {
        {"spbh", "商品编号", 60},
        {"spmc", "商品名称", 150},
        {"spgg", "商品规格", 80},
        {"spflmc", "分类名称", 80},
        {"spdwmc", "单位", 40},
        {"sl", "数量", 70, ColumnFormat::Quantity, true},
        {"chsl", "已出数量", 70, ColumnFormat::Quantity, true},
        {"hssl", "还剩数量", 70, ColumnFormat::Quantity, true},
        {"dj", "单价", 70, ColumnFormat::Price},
        {"zk", "折扣", 60, ColumnFormat::Common},
        {"je", "金额", 70, ColumnFormat::Amount, true},
        {"sptxm", "条码", 90},
        {"wldwlh", "客户料号", 100},
        {"yddh", "源单单号", 88},
        {"bz", "备注", 150}};
    return c;
}

} // namespace qv::sales
