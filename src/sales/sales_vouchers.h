#pragma once
// The receipt vouchers (收款单 YS) the sales documents write on approval.
#include "documents/doc_voucher.h"

namespace qv::sales {

/// A receipt voucher of kind `lx` (sp_skdb / sp_skdjlb), removed by skd_remove_auto.
inline docs::VoucherPolicy receiptVoucher(const QString &lx)
{
    return docs::VoucherPolicy::onVouchers(QStringLiteral("sp_skdb"), QStringLiteral("sp_skdjlb"),
                                           QStringLiteral("YS"), QStringLiteral("收款单"),
                                           QStringLiteral("skd_remove_auto"), lx);
}

/// The sales order's advance: 预收款, the header alone.
inline docs::VoucherPolicy advanceReceiptOfOrder() { return receiptVoucher(QStringLiteral("预收款")); }

} // namespace qv::sales
