#pragma once
// Goods lent and borrowed, given and received as gifts, sent out to and back
// from an outside processor: eight kinds of stock document between the
// business and a partner, each one row of `StockMove` on the frames of the
// other receipts and issues (stock_moves.h). The kinds have no category and
// no partner document number, and their lines are never negative.
#include "stock/stock_moves.h"

#include <QList>

namespace qv::stock {

/// The eight rows: 借入单, 借入归还单, 借出单, 借出归还单, 赠送单, 获赠单,
/// 外发加工入库, 外发加工出库.
const QList<StockMove> &partnerStockMoves();
/// The row of kind `code` ("jrd"), or null.
const StockMove *partnerStockMove(const QString &code);
/// The family of `move`: its list window, its documents added, changed and
/// viewed in the edit window, approved, reversed, voided, deleted, printed
/// and exported there; its settings window, query dialog and line import
/// (a "记录数" row ends the workbook's rows).
docs::DocFamily partnerStockFamily(const StockMove &move);
/// Registers the eight families with the windows.
void registerPartnerStockFamilies();

} // namespace qv::stock
