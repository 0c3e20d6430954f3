// The finance folder's hooks into the shell: the receipt vouchers, registered
// with their list window and menu action (财务管理 > 收款单, 销售管理 > 销售收款).
#include "finance/receipt_family.h"
#include "finance/voucher_pickers.h"

void qv_register_finance_windows()
{
    qv::docs::registerFamily(qv::finance::receiptFamily());
    qv::finance::registerReceiptLinePickers();
}
