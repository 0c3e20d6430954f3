#pragma once
// The payment vouchers (付款单 YF) the purchase documents write on approval.
// Inline, so that a program holding the document model alone (without the
// purchase windows) declares a purchase kind with them too.
#include "documents/doc_voucher.h"

namespace qv::purchase {

/// A payment voucher of kind `lx` (sp_fkdb / sp_fkdjlb), removed by fkd_remove_auto.
inline docs::VoucherPolicy paymentVoucher(const QString &lx)
{
    return docs::VoucherPolicy::onVouchers(QStringLiteral("sp_fkdb"), QStringLiteral("sp_fkdjlb"),
                                           QStringLiteral("YF"), QStringLiteral("付款单"),
                                           QStringLiteral("fkd_remove_auto"), lx);
}

/// The receipt's voucher: 应付款 with one line naming the receipt.
inline docs::VoucherPolicy payableOfReceipt()
{
    return paymentVoucher(QStringLiteral("应付款")).settlingDocument();
}

/// The order's advance: 预付款, the header alone.
inline docs::VoucherPolicy advanceOfOrder() { return paymentVoucher(QStringLiteral("预付款")); }

} // namespace qv::purchase
