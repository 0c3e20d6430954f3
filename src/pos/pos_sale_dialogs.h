#pragma once
// The dialogs of one sale window and the window's actions that open them.
// Each dialog is created on first use and kept; the sale window holds one
// PosSaleDialogs and frees it when it closes, which frees them all.
//
//   qv::pos::PosSaleDialogs m_dialogs{*this};            // in the sale window
//   m_dialogs.pay(QStringLiteral("现金"));                // a payment-type button
//   m_dialogs.pay(qv::pos::kPayMore);                     // 更多收款: the payment dialog
//   qv::pos::editSaleLine(*this, QStringLiteral("xgsl")); // 修改数量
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
    /// 更多收款 opens the payment dialog (split), any other type pays directly.
    void pay(const QString &type);

private:
    PosSaleHost &m_host;
    std::unique_ptr<Tsp_posxs_hykselect_frm> m_memberCard;
    std::unique_ptr<Tsp_posxs_zdzkselect_frm> m_orderDiscount;
    std::unique_ptr<Tsp_posxs_sk_frm> m_payment;
};

} // namespace qv::pos
