#pragma once
// 库存调整 (KM) and 商品调拨 (KB): documents of stock alone, without a
// partner. An adjustment corrects the book stock of one warehouse for a
// reason with signed line quantities; a transfer moves goods out of one
// warehouse (出库仓库) into another (入库仓库). Both are rows of `StockMove`
// (stock_moves.h), StockMove::adjustment() and StockMove::transfers(). The
// frames every stock family without a partner starts from (these two, the
// assembly and the slips) are here too.
#include "documents/doc_family.h"
#include "documents/doc_standard_rows.h"
#include "stock/stock_moves.h"

namespace qv::stock {

const DocKind &stockAdjustmentKind();
const DocKind &stockTransferKind();
const docs::DocFamily &stockAdjustmentFamily();
const docs::DocFamily &stockTransferFamily();

/// The edit window every stock family without a partner starts from: date
/// (captioned `dateCaption`), staff, number and remark; lines without
/// discount, source links or partner's article numbers, priced from the
/// stock, the goods picker in mode 2, the stock picker N3 alone, and no
/// question about negative lines. The family inserts its own boxes.
docs::DocEditConfig stockEditStart(const DocKind &kind, const QString &dateCaption);
docs::DocEditConfig stockAdjustmentEditConfig();
docs::DocEditConfig stockTransferEditConfig();
/// The receiving warehouse box ComboBox121 of a query dialog (rkckmc, its
/// list picker SpeedButton121 多仓库; a malformed list refused with
/// caption + "不规范!").
docs::DocQueryRow receivingWarehouseQueryRow(const QString &caption);
/// The query dialog of a stock family without a partner: the number and
/// remark in `numberBox` and `remarkBox`, the family's `own` rows, the flags
/// and the dates (captioned `date`); header conditions only.
docs::DocQueryConfig stockQuery(const DocKind &kind, const char *numberBox, const char *remarkBox,
                                const QList<docs::DocQueryRow> &own, const char *date);
/// The settings window such a family starts from: 经办人, the warehouse
/// (captioned `warehouse`), 数量, 单价 with 库存成本价 and `defaultPrice` its
/// default, 光标位置, 保存完单据后; no partner block (a partner kind turns it
/// on) and no discount. The family adds its own rows.
docs::StandardSettings stockSettingsStart(const DocKind &kind, const QString &warehouse,
                                          const QString &defaultPrice);
/// The line import of such a family: the seven titles, priced as the line
/// bar prices (库存成本价 offered), a "记录数" row ending the rows;
/// `negativeQuantity` false refuses a negative quantity.
docs::DocImportConfig stockImport(const DocKind &kind, const QString &workbook, bool negativeQuantity);
/// The list of a stock family of one header warehouse: number, date and
/// warehouse columns, then `second` (the reason, the receiving warehouse or
/// the department; empty: none), the total and the states; lines without a
/// partner's article number or a discount. The family adds its dialogs.
docs::DocFamily stockListFamily(const DocKind &kind, const QString &menuAction, const char *date,
                                const char *warehouse, const docs::DocColumns &second);

} // namespace qv::stock
