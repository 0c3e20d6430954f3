#pragma once
// Member recharge at the counter, opened from the sale window (会员充值)
// without touching the sale in progress.
//
// Tsp_posxs_hyczselect_frm (会员充值): the member by card or mobile number,
// the recharge and bonus amounts, one row of payment-type buttons. Its
// payment runs through Tsp_posxs_hycz_sk_frm, the sale's payment dialog in
// its recharge variant: the types without 减免, 会员卡, 购物卷 and 积分, the
// recharge amount as the total, the caption from pos_sk_hycz, and a save
// that stores the recharge (XY) and prints its receipt. Its entry dialog is
// the sale's entry dialog over that payment.
//
// The hot keys of the recharge dialog are its own shortcuts: they act only
// while it is the active window, and are off while a payment dialog is open.
#include "pos/pos_hotkey.h"
#include "pos/pos_member_lookup.h"
#include "pos/pos_sale_host.h"
#include "pos/sp_posxs_sk.h"

#include <QDialog>

#include <memory>

class QLabel;
class QLineEdit;
class QShortcut;
class QToolButton;
class Tsp_posxs_hycz_sk_frm;

namespace qv::pos {

/// The width of the recharge dialog's button row.
inline constexpr int kRechargePanelWidth = 401;

/// The recharge dialog's payment-type buttons in slot order, for the
/// recharge types `types` (退出 last) in a row `panelWidth` wide of buttons
/// `w` wide. n = (panelWidth − 1) / w, at least 1; with exactly three types
/// a row of one shows the first type that is neither 更多收款 nor 退出, a
/// longer row every type but 更多收款 (at most n); otherwise a row of one
/// shows 更多收款, a longer row the first n − 2 plain types, then 更多收款
/// and 退出 when they exist.
QStringList rechargeButtonTypes(const QList<PosPayType> &types, int panelWidth, int w);

/// Binds the sale window's 会员充值 to the recharge dialog (authorised by
/// right 05b3f6k2z or another operator).
void registerCounterRecharge();

} // namespace qv::pos

class Tsp_posxs_hyczselect_frm : public QDialog, public qv::pos::HotKeyOwner {
    Q_OBJECT
public:
    /// `afterPayment` is the sale window's pos_sk_hycz ("2": no receipt).
    Tsp_posxs_hyczselect_frm(qv::pos::PosSaleHost &host, const QString &afterPayment, QWidget *parent = nullptr);
    ~Tsp_posxs_hyczselect_frm() override;

    qv::pos::PosSaleHost &host() { return m_host; }
    QString pos_sk_hycz;
    QString posxs_dysk;               ///< "Y": paid by one type directly, "N": through the payment dialog
    QString posxs_sktg;               ///< "Y" when the check before payment passed
    QList<qv::pos::PosPayType> types; ///< the recharge payment types, 退出 last

    /// Each showing starts empty: hot keys, the currency box, the card box focused.
    void FormShow();
    void all_kjj() override;
    void clearHotKeys() override;
    /// Enter in the card box: finds the member by card, then by mobile number.
    void Edit21Enter();
    /// The check before payment; sets posxs_sktg.
    void SpeedButtonskClick();
    /// A payment-type button: 更多收款 the payment dialog, 退出 closes, every
    /// other type pays directly through its entry dialog.
    void payTypeClick(const QString &type);
    /// A hot key: acts only while this dialog is the active window.
    void HotKeyManager1HotKeyPressed(int code);
    int hotKeyCount() const { return int(m_keys.size()); }
    /// The recharge amount as the check left it in its box.
    double rechargeAmount() const;
    /// After the recharge was stored: closes this dialog.
    void finishRecharge();

    Tsp_posxs_hycz_sk_frm *payDialog(); ///< made on first use

    QLabel *helpText;
    QLineEdit *Edit21, *Edit22, *Edit23;                           ///< card (or mobile), recharge, bonus
    QLineEdit *Edit24, *Edit6, *Edit25, *Edit28, *Edit26, *Edit27; ///< balance, currency, level, discount, number, name
    QLabel *Label6;                                                ///< the currency's label
    QWidget *Panel1;                                               ///< the payment-type buttons
    QList<QToolButton *> buttons;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void done(int r) override;

private:
    /// Finds the member of the card box (by card only, or then by mobile
    /// number) and fills the boxes; false when refused (the cashier was told).
    bool findMember(bool cardOnly, QString *greeting);
    void focusBox(QLineEdit *box);
    bool amountBox(QLineEdit *box, const QString &refusal);

    qv::pos::PosSaleHost &m_host;
    std::unique_ptr<Tsp_posxs_hycz_sk_frm> m_pay;
    QList<QShortcut *> m_keys;
    bool m_closed = false;
};

/// The recharge's payment dialog: the sale's payment dialog over the
/// recharge dialog's amounts.
class Tsp_posxs_hycz_sk_frm : public Tsp_posxs_sk_frm {
    Q_OBJECT
public:
    explicit Tsp_posxs_hycz_sk_frm(Tsp_posxs_hyczselect_frm &recharge);

    /// Stores the recharge approved, prints its receipt unless pos_sk_hycz
    /// is "2", and closes the recharge dialog; a refused save keeps the
    /// payment list (and the submit key) for another attempt.
    qv::pos::PaidStore storePaid(QWidget *over) override;
    double dueTotal() override;
    QString afterPayment() override;
    QString &directFlag() override;

    QString submitKey; ///< drawn at the first attempt, kept until the recharge is stored

private:
    Tsp_posxs_hyczselect_frm &m_recharge;
};
