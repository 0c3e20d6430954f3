#pragma once
// The pieces the three families of the shipment tables share: sales shipments
// (XC), returns (XT) and exchanges (XH) live in sp_xschb / sp_xschjlb, so every
// read of one family filters by its number prefix; each draws its own number
// series. Here: their kind, header, list columns, query and settings rows, the
// receipt voucher and the points step.
#include "documents/doc_edit_fields.h"
#include "documents/doc_family.h"
#include "documents/doc_state.h"
#include "documents/doc_voucher.h"
#include "shell/doc_kind.h"

#include <memory>

namespace qv::sales {

/// The words the documents of the shipment tables differ in: the date, the
/// warehouse, the due date and the money group with its amount.
struct ShipmentTableWords {
    const char *date;      ///< "出货日期" / "退货日期"
    const char *warehouse; ///< "出库仓库" / "入库仓库"
    const char *due;       ///< "收款期限" / "付款期限"
    const char *money;     ///< the amount Edit70 and its column title: "收款金额" / "付款金额"
    bool refund = false;   ///< money paid back: the settings' money switch reads 付款
    /// Lines never negative (returns, exchanges): a negative amount in the
    /// money box is refused before its limit, and so is a negative default
    /// quantity in the settings (no question about it).
    bool neverNegative = false;
    static constexpr ShipmentTableWords shipment() { return {"出货日期", "出库仓库", "收款期限", "收款金额"}; }
    static constexpr ShipmentTableWords refunded()
    {
        return {"退货日期", "入库仓库", "付款期限", "付款金额", true, true};
    }
    static constexpr ShipmentTableWords exchanged()
    {
        return {"换货日期", "出库仓库", "收款期限", "收款金额", false, true};
    }
};

/// A family of the shipment tables: shared tables, stock moved.
DocKind shipmentTableKind(const char *code, const char *name, const char *prefix, const char *rights);

/// The header of a shipment-table document: the customer with its stored
/// value and points, the warehouse (always required), the customer's number
/// and due date, the money group with the points payment.
QList<qv::docs::HeaderField> shipmentTableHeader(const ShipmentTableWords &words);

/// The list columns of a shipment-table family worded by `words`; `mailing`
/// adds the customer's e-mail and the 发邮件/发短信 flags.
docs::DocColumns shipmentTableHeaderColumns(const ShipmentTableWords &words, bool mailing);
/// The shipments' columns in the pickers over them: the done flag `done`
/// ("sfone", or "sftwo" of the exchanges' picker) after the currency.
docs::DocColumns shipmentPickerHeaderColumns(bool mailing, const char *done = "sfone");
const docs::DocColumns &shipmentLineColumns();
/// The list rules of the shipment tables: the points column hidden when points
/// may not pay, the salesmen's columns, and a customer who gets delivery notes
/// without prices.
void shipmentTableListRules(docs::DocListConfig &list);

/// 查询 over the documents of `kind` in the shipment tables, worded by `words`.
docs::DocQueryConfig shipmentTableQuery(const qv::DocKind &kind, const ShipmentTableWords &words);
/// 设置 of the documents of `kind` in the shipment tables: the warehouse of
/// `words`, price sources "1"–"8", the money switch (收款 / 付款 for a
/// refund), a negative default quantity asked about or, for lines never
/// negative, refused.
docs::DocSettingsConfig shipmentTableSettings(const qv::DocKind &kind, const ShipmentTableWords &words);

/// A receipt voucher (收款单 YS of sp_skdb / sp_skdjlb, removed by
/// skd_remove_auto) of kind `lx` a sales document writes on approval: the
/// order's advance 预收款 (the header alone), the shipment's below.
docs::VoucherPolicy receiptVoucher(const QString &lx);
/// The automatic receipt voucher of a shipment: YS 应收款, one line naming the
/// shipment, booked into yje with the settled flag, removed by skd_remove_auto.
docs::VoucherPolicy shipmentReceiptPolicy();
/// The points step (DocKind::ownStep): in the step's server call the money
/// paid with points joins yje on approval and leaves it on reversal and void,
/// before the voucher books the money received (sales_points_step).
std::shared_ptr<const docs::DocStepExtension> shipmentPointsStep();

} // namespace qv::sales
