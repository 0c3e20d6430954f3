/*
 * Opens the sale window's dialogs and routes its payment and line-edit actions. The accessors
 * create a dialog on first use and then return the same object, so its contents can outlast one
 * opening. pay runs the check and goes on to startPayment, which shows the payment dialog or has
 * that same object pay directly. registerSaleDialogs binds handlers that reach the dialogs through
 * the window passed to them.
 */
#include "pos/pos_sale_dialogs.h"

#include "platform/core/messages.h"
#include "platform/dataset/dataset.h"
#include "pos/sp_posxs.h"
#include "pos/sp_posxs_select.h"
#include "pos/sp_posxs_sk.h"

namespace qv::pos {

PosSaleDialogs::PosSaleDialogs(PosSaleHost &host) : m_host(host) {}

// Defined here, where the dialog classes are complete: unique_ptr needs that to delete them, and
// the header only forward-declares them.
PosSaleDialogs::~PosSaleDialogs() = default;

Tsp_posxs_hykselect_frm &PosSaleDialogs::memberCard()
{
    if (!m_memberCard)
        m_memberCard = std::make_unique<Tsp_posxs_hykselect_frm>(m_host, m_host.saleWidget());
    return *m_memberCard;
}

Tsp_posxs_zdzkselect_frm &PosSaleDialogs::orderDiscount()
{
    if (!m_orderDiscount)
        m_orderDiscount = std::make_unique<Tsp_posxs_zdzkselect_frm>(m_host, m_host.saleWidget());
    return *m_orderDiscount;
}

Tsp_posxs_sk_frm &PosSaleDialogs::payment()
{
    if (!m_payment)
        m_payment = std::make_unique<Tsp_posxs_sk_frm>(m_host, Payment::Variant::Sale, m_host.saleWidget());
    return *m_payment;
}

void PosSaleDialogs::showMemberCard()
{
    if (!m_host.saleLines().isEmpty()) {
        showInfo(QStringLiteral("会员卡请在开单前操作!"), m_host.saleWidget());
        return;
    }
    memberCard().FormShow();
    showModal(&memberCard());
}

void PosSaleDialogs::showOrderDiscount()
{
    if (!m_host.saleLines().isEmpty()) {
        showInfo(QStringLiteral("整单折扣请在开单前操作!"), m_host.saleWidget());
        return;
    }
    grantOrderDiscount(m_host, orderDiscount());
}

void PosSaleDialogs::pay(const QString &type)
{
    if (checkSaleBeforePayment(m_host))
        startPayment(type);
}

void PosSaleDialogs::startPayment(const QString &type)
{
    Tsp_posxs_sk_frm &dialog = payment();
    if (type == kPayMore) {
        // Set before the dialog opens, so that whatever reads the shared state from there on sees
        // a split payment.
        m_host.saleState().posxs_dysk = QStringLiteral("N");
        dialog.FormShow();
        showModal(&dialog);
        // The dialog object stays alive after closing, so its hot keys have to be dropped
        // explicitly.
        dialog.clearHotKeys();
        return;
    }
    dialog.payDirect(type);
}

void registerSaleDialogs()
{
    registerPaymentCheck([](Tsp_posxs_frm &sale) { checkSaleBeforePayment(sale); });
    // Binds startPayment rather than pay, because the check is registered as its own step above
    // and pay would run it again.
    registerPaymentStart(
        [](Tsp_posxs_frm &sale, const QString &sklb, PaymentStart) { sale.dialogs().startPayment(sklb); });
    registerSaleAction(QStringLiteral("会员卡"), [](Tsp_posxs_frm &sale) { sale.dialogs().showMemberCard(); });
    registerSaleAction(QStringLiteral("整单折扣"), [](Tsp_posxs_frm &sale) { sale.dialogs().showOrderDiscount(); });
    const std::pair<const char *, const char *> edits[] = {{"修改数量", "xgsl"}, {"修改单价", "xgdj"},
                                                           {"修改折扣", "xgzk"}, {"修改金额", "xgje"},
                                                           {"修改备注", "xgbz"}, {"修改条码", "xgtxm"}};
    for (const auto &[name, lx] : edits) {
        // Captured by value, since the handler runs long after this loop has ended.
        const QString mode = QString::fromLatin1(lx);
        registerSaleAction(QString::fromUtf8(name), [mode](Tsp_posxs_frm &sale) { editSaleLine(sale, mode); });
    }
}

} // namespace qv::pos
