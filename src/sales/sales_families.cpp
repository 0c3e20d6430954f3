/*
 * Gathers what the document frames need for the sales order into one DocFamily: kind, columns,
 * edit configuration, query and settings rows, import and the makers of its windows. The column
 * lists and the family are function-local statics, built on the first call and returned by
 * reference, so callers may keep the reference for the rest of the run. Building the family calls
 * orderKind first, and the kind refers back to the family only from inside a hook that runs later.
 */
#include "sales/sales_families.h"

#include "documents/doc_standard_rows.h"
#include "sales/sales_edit.h"
#include "sales/sales_kinds.h"
#include "sales/sp_djdr_xsdd.h"
#include "sales/sp_xsddgl.h"
#include "sales/sp_xsddglfind.h"
#include "sales/sp_xsddglsz.h"
#include "shell/sp_grid_public.h"

namespace qv::sales {

using docs::ColumnFormat;
using docs::dateRangeRow;
using docs::DocFamily;

namespace {

/// 销售订单: customer, 客户单号%, 订单日期 and 出货期限, goods on the lines.
docs::DocQueryConfig orderQuery()
{
    // This function has internal linkage and is separate from the qv::sales::orderQuery of the
    // query unit, so a row added to one does not appear in the other. The same words serve the
    // partner rows and the goods rows.
    const docs::PartnerWords words = docs::customerWords();
    docs::DocQueryConfig c = docs::queryOver(orderKind());
    c.rows = docs::partnerQueryRows(words);
    c.rows << docs::DocQueryRow{.name = "Edit67",
                                .caption = "客户单号%",
                                .column = "wldwdh",
                                .match = docs::QueryMatch::Contains}
           << docs::flagQueryRows() << dateRangeRow("DateTimePicker1", "DateTimePicker2", "订单日期", "kdrq")
           << dateRangeRow("DateTimePicker3", "DateTimePicker4", "出货期限", "fkqx") << docs::goodsQueryRows(words);
    return c;
}

/// 销售订单: customer defaults, price sources "1"–"7" (default "6" retail
/// price), the customer's discount rule, 收款管理.
docs::DocSettingsConfig orderSettings()
{
    docs::StandardSettings s;
    s.prefix = QStringLiteral("xsddgl_");
    s.helpTopic = QStringLiteral("销售管理\\销售订单\\销售订单管理");
    s.words = docs::customerWords();
    // The same code as defaultPriceSource in orderEditConfig. They are separate literals, so
    // changing one leaves the other as it was.
    s.defaultPrice = QStringLiteral("6");
    s.moneySwitch = true;
    return docs::standardSettings(s);
}

} // namespace

const docs::DocColumns &orderHeaderColumns()
{
    // The pieces are joined in list order, own columns first and the shared groups after them.
    // wldwdh, fkqx and sxdj are the columns that the order's extra edit boxes write, so a renamed
    // column has to change in both places.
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
    // chsl is also the executedColumn of orderKind, so the delivered quantity listed here and the
    // one the kind names are the same column.
    static const docs::DocColumns c = docs::lineColumns("客户料号", "chsl", "已出数量", true);
    return c;
}

const DocFamily &orderFamily()
{
    // The lambda runs once, on the first call, and its local f becomes the static. It must not
    // call orderFamily itself, since that would re-enter an initialisation still in progress.
    static const DocFamily f = [] {
        DocFamily f = docs::familyOf(orderKind(), QStringLiteral("xsgl_xsddgl"));
        f.headerColumns = orderHeaderColumns();
        f.lineColumns = orderLineColumns();
        f.list.headerAmountFields = QStringLiteral("cwyje"); // received through vouchers: printed, not shown
        // The same column that orderHeaderColumns shows as 已完成.
        f.list.doneColumn = QStringLiteral("sfone");
        f.list.headerColumnRules = [](DataGrid *headers) { hide_staff_columns(headers); };
        // Stored as a function, without a call, so each use builds a new configuration. The query
        // and settings below are called here and kept as values, so they stay as they were when
        // the family was first built.
        f.edit = orderEditConfig;
        f.query = orderQuery();
        f.settings = orderSettings();
        // Tsp_djdr_xsdd_frm takes its whole configuration from this field through orderFamily().
        f.import = {QStringLiteral("sp_djdr_xsdd_frm"), QStringLiteral("销售订单.xls"), false, false};
        f.openList = docs::mdiWindowOf(sp_xsddgl_frm);
        f.makeQueryDialog = docs::queryDialogOf<Tsp_xsddglfind_frm>();
        f.makeSettingsDialog = docs::settingsDialogOf<Tsp_xsddglsz_frm>();
        f.makeImportDialog = docs::importDialogOf<Tsp_djdr_xsdd_frm>();
        return f;
    }();
    return f;
}

} // namespace qv::sales
