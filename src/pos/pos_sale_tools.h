#pragma once
// The sale window's tool-bar actions that do not ring up goods, bound by
// their button and menu captions through registerSaleAction (so each runs
// with the window's hot keys off): "锁屏&S" locks the screen for the
// logged-in operator; the print menu prints, designs and restores the sale
// receipt ("sp_posxs_frm") and the recharge receipt ("sp_posxs_hycz_frm")
// over the sale on the screen.
#include "shell/sp_report_services.h"

#include <QString>

class Tsp_posxs_frm;

namespace qv::pos {

enum class ReceiptKind;

void registerSaleTools();

/// The print menu's entries in their order: print, design and restore of
/// the sale receipt, then of the recharge receipt.
QStringList salePrintMenuCaptions();

/// The designer's caption of a receipt template: "POS销售" for the sale
/// receipt, "POS销售-会员充值" for the recharge receipt.
QString receiptDesignCaption(ReceiptKind kind);

/// The print job of a receipt over the sale on the screen: the window's
/// lines and grid as "明细"; a sale receipt's memos are the sale's number,
/// cashier, totals ("0.##", "0.00"), nothing paid yet and the member's card
/// and balance; a recharge receipt shows only the cashier.
ReportJob saleWindowReceiptJob(Tsp_posxs_frm &sale, ReceiptKind kind);

inline const QString kMsgSalePrintQueryFailed = QStringLiteral("打印时查询错误,可能是数据库连接中断引起的!");

} // namespace qv::pos
