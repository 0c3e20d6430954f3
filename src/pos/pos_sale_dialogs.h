#pragma once
// The dialogs of one sale window and the window's actions that open them.
// Each dialog is created on first use and kept; the sale window holds one
// PosSaleDialogs and frees it when it closes, which frees them all.
//
//   sale.dialogs().pay(QStringLiteral("现金"));          // a payment-type button
//   sale.dialogs().pay(qv::pos::kPayMore);               // 更多收款: the payment dialog
//   qv::pos::editSaleLine(sale, QStringLiteral("xgsl")); // 修改数量
#include "pos/pos_sale_host.h"

#include <memory>

class Tsp_posxs_hykselect_frm;
class Tsp_posxs_zdzkselect_frm;
class Tsp_posxs_sk_frm;

namespace qv::pos {

class PosSaleDialogs {
public:
    explicit PosSaleDialogs(PosSaleHost &host);
    ~PosSaleDialogs();

    Tsp_posxs_hykselect_frm &memberCard();
    Tsp_posxs_zdzkselect_frm &orderDiscount();
    Tsp_posxs_sk_frm &payment();

    /// "会员卡": only before the first line ("会员卡请在开单前操作!").
    void showMemberCard();
    /// "整单折扣": only before the first line ("整单折扣请在开单前操作!"),
    /// under the authorisation of its right.
    void showOrderDiscount();
    /// A payment-type button or hot key: the check before payment, then
    /// startPayment.
    void pay(const QString &type);
    /// The payment once the check passed: 更多收款 opens the payment dialog
    /// (split), any other type pays directly.
    void startPayment(const QString &type);

private:
    PosSaleHost &m_host;
    std::unique_ptr<Tsp_posxs_hykselect_frm> m_memberCard;
    std::unique_ptr<Tsp_posxs_zdzkselect_frm> m_orderDiscount;
    std::unique_ptr<Tsp_posxs_sk_frm> m_payment;
};

/// Binds the sale window's payment-type buttons and hot keys (the check
/// before payment, then the payment), "会员卡", "整单折扣" and the six
/// "修改…" functions to the dialogs of the window they run in. Called once
/// at start-up; calling it again changes nothing.
void registerSaleDialogs();

} // namespace qv::pos
