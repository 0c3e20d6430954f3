#pragma once
// The back office's lists of counter documents: the POS sales and the member
// recharges, each of this computer's shop and POS and of every POS. They are
// document families on the list frame (DocListWindow) with the payments grid,
// the receipt templates as their print key and, for this POS, the scope of
// this computer's identity (access_pos).
#include "documents/doc_family.h"
#include "pos/pos_receipt.h"

namespace qv::pos {

// Grid columns of the counter documents, shared by every list over them
// (the shift lists too).
/// The sale header: number, shop and POS, shift, amounts, member, cashier, state.
const docs::DocColumns &saleHeaderColumns();
/// The sale lines: goods, amounts, points, sale type, source and edit marks.
const docs::DocColumns &saleLineColumns();
/// The recharge header.
const docs::DocColumns &rechargeHeaderColumns();
/// A payment row: 收款类别 and its amounts (`reduction`: with 减免金额).
docs::DocColumns paymentColumns(bool reduction);

/// The scope of this computer's shop and POS as a list condition: read from
/// the local POS database; an identity without shop or POS gives a condition
/// no row meets. False when the local settings cannot be read.
bool thisPosScope(docs::DocListConfig &config);
/// `query` limited to this computer's shop and POS (access_pos as loaded).
docs::DocQueryConfig thisPosQuery(docs::DocQueryConfig query);

/// 本机POS销售单, 全部POS销售单, 本机POS充值单, 全部POS充值单.
const docs::DocFamily &posSaleListFamily();
const docs::DocFamily &allPosSaleListFamily();
const docs::DocFamily &posRechargeListFamily();
const docs::DocFamily &allPosRechargeListFamily();

/// 打印 of the counter's lists: the current document's receipt again, read
/// from the stored document and printed on this computer's receipt printer.
void reprintReceipt(docs::DocListWindow *list, ReceiptKind kind);
/// The receipt of `headers`' current document (nothing without one), told over `parent`.
void reprintReceipt(qv::Dataset *headers, ReceiptKind kind, QWidget *parent);

} // namespace qv::pos
