#pragma once
// 销售退货: the XT documents of the shipment tables declared on the document
// frames. Goods come back into a warehouse; the customer is paid back in
// money (a receipt voucher with negative amounts), in points or as a credit
// to a stored-value balance.
#include "documents/doc_family.h"
#include "documents/doc_source_picker.h"
#include "documents/doc_voucher.h"

namespace qv::sales {

const docs::DocFamily &returnFamily();
/// Tsp_xsthgladd_frm: the shipment's header worded for a refund, lines that
/// may not be negative, a stored-value customer credited.
docs::DocEditConfig returnEditConfig();
/// 查询 of the return list (XT only).
docs::DocQueryConfig returnQuery();
/// 设置 of the returns (xsthgl_).
docs::DocSettingsConfig returnSettings();
/// The refund voucher: the shipment's YS 应收款 voucher with the return's
/// figures negated; the return is settled once yje reaches ze.
docs::VoucherPolicy returnRefundPolicy();
/// Tsp_xschglselect_frm: approved, open shipments whose lines come back
/// with what is left to return (sl - thsl).
docs::SourcePickerConfig returnShipmentPickerConfig();

} // namespace qv::sales
