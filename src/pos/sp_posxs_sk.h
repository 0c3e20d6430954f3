#pragma once
// Tsp_posxs_sk_frm — the payment dialog of a sale: 合计/已收/未收, the
// payment list and one button per payment type; Tsp_posxs_sk_sklb_frm — the
// payment-type entry dialog that takes one amount and, once nothing is left
// to pay, stores the sale. Both are thin over qv::pos::Payment and write
// into the sale window through qv::pos::PosSaleHost. The variant of the
// payment decides which types are offered; storePaid() is the one step a
// recharge's twins replace.
#include "pos/pos_hotkey.h"
#include "pos/pos_payment.h"
#include "pos/pos_sale_host.h"

#include <QDialog>

#include <memory>

class QLabel;
class QLineEdit;
class QShortcut;
namespace qv {
class DataGrid;
class Dataset;
} // namespace qv
class QToolButton;
class Tsp_posxs_sk_sklb_frm;

namespace qv::pos {
/// A payment-type button of a payment dialog's panel: flat, bold 10-point,
/// hand cursor, the type's name (with its key text in brackets below) and the
/// name as hint, at `place` (left, top, width, height).
QToolButton *payTypeButton(QWidget *panel, const PosPayType &type, const QRect &place);
/// Fits the caption of a counter button into the button: a line too wide is
/// broken after a "+" of its key text (or between characters), and the font
/// shrinks from its size down to 6 points until every line fits. Call it
/// once the button has its size, font and caption.
void fitButtonCaption(QToolButton *button);
/// A named line box of the payment and recharge dialogs.
QLineEdit *paymentBox(QWidget *parent, const char *name, bool readOnly);
/// Whether `key` is Return or the keypad's Enter.
bool isEnterKey(int key);
/// How storing a paid sale or recharge ended.
enum class PaidStore {
    Stored,     ///< stored, its receipt printed and the counter reset
    Refused,    ///< refused (the operator was told); the entry dialog closes
    RowRefused, ///< a line or payment row could not be written; the entry dialog stays for another try
};
} // namespace qv::pos

class Tsp_posxs_sk_frm : public QDialog, public qv::pos::HotKeyOwner {
    Q_OBJECT
public:
    explicit Tsp_posxs_sk_frm(qv::pos::PosSaleHost &host,
                              qv::pos::Payment::Variant variant = qv::pos::Payment::Variant::Sale,
                              QWidget *parent = nullptr);
    ~Tsp_posxs_sk_frm() override;

    qv::pos::PosSaleHost &host() { return m_host; }
    qv::pos::Payment payment;

    /// Resets the payment from the sale's lines (also for a direct payment,
    /// without showing the dialog) and registers the hot keys.
    void FormShow();
    /// The action of a payment-type button or hot key: 退出 closes, every
    /// other type opens the entry dialog unless the type refuses.
    void payTypeClick(const QString &type);
    /// Direct payment: prepares the dialog without showing it and opens the
    /// entry dialog of `type` at once.
    void payDirect(const QString &type);
    /// Delete in the payment grid.
    void deleteRow(int row);
    /// Registers the hot keys of the payment types; clearHotKeys drops them.
    void all_kjj() override;
    void clearHotKeys() override;
    /// The list and the three boxes from `payment`.
    void showPayment();

    /// Stores the paid sale, prints its receipt and resets the sale window.
    virtual qv::pos::PaidStore storePaid(QWidget *over);

    /// What is to be paid: the sale's lines' total.
    virtual double dueTotal();
    /// The after-payment setting that names the caption ("2": no receipt).
    virtual QString afterPayment();
    /// The "Y"/"N" of a direct payment by one type (posxs_dysk) this payment
    /// follows: the sale window's.
    virtual QString &directFlag();

    Tsp_posxs_sk_sklb_frm *entry(); ///< the entry dialog, created on first use

    QLineEdit *Edit21, *Edit22, *Edit23; ///< 合计金额, 已收金额, 未收金额
    qv::Dataset *ClientDataSet1;         ///< the payment list, one row per type
    qv::DataGrid *DBGridEh1;             ///< its grid, with the count and sum footers
    QWidget *Panel1;                     ///< the payment-type buttons

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    qv::pos::PosSaleHost &m_host;
    std::unique_ptr<Tsp_posxs_sk_sklb_frm> m_entry;
    QList<QShortcut *> m_keys;
};

class Tsp_posxs_sk_sklb_frm : public QDialog {
    Q_OBJECT
public:
    explicit Tsp_posxs_sk_sklb_frm(Tsp_posxs_sk_frm &pay);

    QString sklb; ///< the payment type being entered (the caption)

    /// Prepares the dialog for `sklb`; false when it must close again (积分 without points).
    bool FormShow();
    void Edit26Change();
    /// 确定: confirms the amount and, when nothing is left to pay, stores the
    /// sale. A confirmation arriving while a save runs is ignored.
    void SpeedButton1Click();
    void SpeedButton2Click();

    QLineEdit *Edit25, *Edit26, *Edit27; ///< 未收金额, the amount, 找零金额
    QLabel *Label26;                     ///< "实收金额:" or "减免金额:"
    QLabel *Label27;                     ///< 找零金额's label
    QLabel *Label28;                     ///< the points line

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void focusAmount();
    void finish(); ///< closes both dialogs after a stored sale

    Tsp_posxs_sk_frm &m_pay;
    bool m_saving = false;
};
