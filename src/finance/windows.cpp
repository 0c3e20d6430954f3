// The finance folder's hooks into the shell: the receipt vouchers (财务管理 >
// 收款单, 销售管理 > 销售收款) and the payment vouchers (财务管理 > 付款单,
// 采购管理 > 采购付款) and the advance offsets of both (财务管理 > 预收冲应收
// and 预付冲应付), registered with their list windows and menu actions.
#include "finance/offset_family.h"
#include "finance/payment_family.h"
#include "finance/receipt_family.h"
#include "finance/voucher_pickers.h"

void qv_register_finance_windows()
{
    qv::docs::registerFamily(qv::finance::receiptFamily());
    qv::finance::registerVoucherLinePickers();
    qv::docs::registerFamily(qv::finance::paymentFamily());
    qv::docs::registerFamily(qv::finance::offsetReceiptFamily());
    qv::docs::registerFamily(qv::finance::offsetPaymentFamily());
}
