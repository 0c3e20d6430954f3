#pragma once
// The document pickers of the settling vouchers, declared on the settlement
// picker frame: the sales documents of a receipt voucher (shipments, returns
// negated, exchanges of sp_xschb) and the purchase documents of a payment
// voucher (receipts, returns and exchanges of sp_cgjhb, the last two
// negated).
#include "documents/doc_settlement_import.h"
#include "finance/offset_side.h"
#include "documents/doc_settlement_lines.h"
#include "documents/doc_settlement_picker.h"
#include "documents/doc_source_picker.h"

namespace qv::docs {
class DocEditWindow;
}

namespace qv::finance {

/// Tsp_xschglselect04_frm — 销售单据: the customer's sales documents.
qv::docs::SettlementPickerConfig salesDocumentPicker();
/// Tsp_cgjhglselect04_frm — 采购单据: the supplier's purchase documents.
qv::docs::SettlementPickerConfig purchaseDocumentPicker();

/// Tsp_xsddglselect02_frm — 销售订单管理: the number of a customer's sales
/// order for an advance receipt; 审核 approves the order with its advance
/// receipt voucher as the order list does. Its query dialog is
/// Tsp_xsddglselect02find_frm.
qv::docs::SourcePickerConfig salesOrderPicker();
/// Tsp_cgddglselect02_frm — 采购订单管理: the same over purchase orders
/// (advance payment voucher YF), query Tsp_cgddglselect02find_frm.
qv::docs::SourcePickerConfig purchaseOrderPicker();
/// Shows the order picker `orders` declares for `partner`'s orders; the
/// chosen number, or empty. The picker is made on the window's first ▼ and
/// kept by the window's picker registry until the window closes, so its
/// grid keeps its sorting, column widths and row between showings; each
/// showing lists the partner's newest orders again, and its close frees its
/// query dialog. Without a window the picker serves one showing.
QString chooseOrderNumber(qv::docs::SourcePickerConfig (*orders)(), qv::docs::DocEditWindow *window,
                          const QString &partner);

/// Tsp_djdr_skd_frm — 导入 of a receipt voucher: 销售单据, 本次收款金额, 备注.
qv::docs::SettlementImportConfig receiptImport();
/// Tsp_djdr_fkd_frm — 导入 of a payment voucher: 采购单据, 本次付款金额, 备注.
qv::docs::SettlementImportConfig paymentImport();
/// The import of an advance's offset lines (本次冲款金额; template 预付冲应付.xls
/// / 预收冲应收.xls).
qv::docs::SettlementImportConfig offsetImport(const OffsetSide &side);

/// The line pickers of both vouchers' settlement lines (the document picker of
/// 销售单据 / 采购单据 and of the grid's ellipsis, and 导入), registered by name.
void registerVoucherLinePickers();

} // namespace qv::finance
