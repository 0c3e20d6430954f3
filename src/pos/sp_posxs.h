#pragma once
// Tsp_posxs_frm (本机POS销售): the cashier's full-screen window. It opens on
// this computer's POS with its open shift and a fresh receipt number, takes
// goods by barcode (Edit202) or goods number (Edit201) into the lines
// ClientDataSet1 (pos_sale_lines.h: the fields, the posting rule, the one way
// to add a line), prices them by the business's POS settings, keeps the
// totals, and builds the function and payment-type buttons with their hot
// keys as the business set them up.
//
// The hot keys are shortcuts of this window: they act only while it is the
// active window. Every dialog opened from it runs under a HotKeyPause, which
// takes the keys away while the dialog is open and gives them back after.
//
// A scanner types at the counter whatever window shows: a code ends with its
// Enter. So every question here that drops or closes something (退出 with
// lines, 删单, deleting a held sale, restoring a designed receipt or the
// grid columns) preselects 否, and the Enter of a code scanned while it
// shows keeps it.
//
// Buttons whose dialogs live elsewhere (payment, holds, recharge, activities,
// line edits, the member card, the whole-order discount) are bound by name to
// the actions registered with registerSaleAction / registerPaymentStart; a
// name nobody registered does nothing. The payment, member card, whole-order
// discount and line-edit actions are registered by registerSaleDialogs
// (pos_sale_dialogs.h).
#include "platform/dataset/dataset.h"
#include "pos/pos_hotkey.h"
#include "pos/pos_sale_host.h"
#include "pos/pos_sale_lines.h"
#include "pos/pos_sale_rules.h"

#include <QDialog>
#include <QHash>
#include <QPointer>
#include <QSqlQuery>

#include <functional>
#include <memory>

class QGridLayout;
class QLabel;
class QLineEdit;
class QMenu;
class QScrollArea;
class QShortcut;
class QTimer;
class QToolButton;
class QWidget;
class Tsp_posxs_frm;
class Tsp_posxs_spkcselect_frm;

namespace qv {
class DataGrid;
}

namespace qv::pos {

class PosSaleDialogs;

/// What a function button (by its set-up name) does once the window's own
/// checks passed; registered by the windows that own the dialog.
using SaleAction = std::function<void(Tsp_posxs_frm &)>;
void registerSaleAction(const QString &name, SaleAction action);
void unregisterSaleAction(const QString &name);
SaleAction saleAction(const QString &name);

/// How a payment was started.
enum class PaymentStart {
    Dialog, ///< "更多收款": the payment dialog with every type
    Button, ///< a payment-type button of the window
    HotKey, ///< a payment type's hot key
};
/// The payment, after the check before payment passed: `sklb` the type
/// ("更多收款" for the dialog). The window has set posxs_dysk.
using PaymentAction = std::function<void(Tsp_posxs_frm &, const QString &sklb, PaymentStart how)>;
void registerPaymentStart(PaymentAction action);
/// The check before payment: sets posxs_sktg of the window to "Y" or "N".
/// Without one registered a sale with lines passes.
using PaymentCheck = std::function<void(Tsp_posxs_frm &)>;
void registerPaymentCheck(PaymentCheck check);

} // namespace qv::pos

/// The window is the host of its dialogs: the state they share is the
/// window's own (PosSaleState), its lines are ClientDataSet1 and its labels
/// are found by name.
class Tsp_posxs_frm : public QDialog,
                      public qv::pos::PosSaleHost,
                      public qv::pos::PosSaleState,
                      public qv::pos::HotKeyOwner {
    Q_OBJECT
public:
    explicit Tsp_posxs_frm(QWidget *parent = nullptr);
    ~Tsp_posxs_frm() override;

    /// False when the opening refused (its message shown; the window closes).
    bool isOpened() const { return m_opened; }

    // --- state (besides PosSaleState) ------------------------------------------
    QString pos_sl = QStringLiteral("1"), pos_dj = QStringLiteral("6"), pos_zk = QStringLiteral("1"),
            pos_zkcs = QStringLiteral("1"), pos_gbwz = QStringLiteral("2"), pos_sk_hycz = QStringLiteral("1");
    int pos_ansz_w = 100, pos_ansz_h = 100;
    QString str_jbts = QStringLiteral("N");
    int int_jbts = 0;
    QString dl_czyqx;
    int liv_h = 0;
    bool discountsOn = true; ///< false when the "pos_zk" row switches discounts off

    // --- display fields ------------------------------------------------------
    QLabel *Label6, *Label100, *Label104, *Label101, *Label102, *Label106, *Label300, *Label103, *Label113, *Label114,
        *Label105, *Label201, *Label202, *Label203, *Label204, *Label205, *Label206, *Label207, *Label208, *Label209,
        *Label251, *Label252, *Label253, *Label254, *Label255;
    QLineEdit *Edit201; ///< goods number
    QLineEdit *Edit202; ///< barcode

    // --- lines and lists -----------------------------------------------------
    qv::Dataset ClientDataSet1;
    qv::Dataset ClientDataSet_ansz, ClientDataSet_sklb, ClientDataSet_2sklb, ClientDataSet_hycz_sklb;
    qv::Dataset ClientDataSet_cy, ClientDataSet_hd;
    qv::DataGrid *DBGridEh1;
    QWidget *Panel21;         ///< function buttons
    QScrollArea *ScrollBox21; ///< Panel21 where its rows need more than the room above the payment buttons
    QWidget *Panel22;         ///< payment-type buttons
    QList<QToolButton *> functionButtons, paymentButtons;
    QToolButton *SpeedButton2;     ///< 退出&Q
    QToolButton *SpeedButton6;     ///< 打印&P
    QToolButton *SpeedButton_wgl;  ///< 网格列&T
    QToolButton *SpeedButton1;     ///< 锁屏&S
    QToolButton *SpeedButton_help; ///< 帮助&H
    QToolButton *SpeedButton3;     ///< 任务栏&A
    QToolButton *SpeedButton5;     ///< 本班销售单&C
    QToolButton *SpeedButton7;     ///< 本班充值单&D
    QMenu *printMenu;
    QTimer *Timer1;

    /// The state the posting rule reads.
    qv::pos::SaleLineState lineState() const;

    // --- the host of the sale's dialogs ---------------------------------------------
    qv::pos::PosSaleState &saleState() override { return *this; }
    qv::Dataset &saleLines() override { return ClientDataSet1; }
    QString shown(const QString &label) const override;
    void setShown(const QString &label, const QString &text) override;
    QList<qv::pos::PosPayType> payTypes() const override;
    QWidget *saleWidget() override { return this; }
    qv::ReportHost *receiptHost() override;
    /// The payment, member card and whole-order discount dialogs of this
    /// window, made on first use and freed with it.
    qv::pos::PosSaleDialogs &dialogs();

    // --- handlers --------------------------------------------------------------
    void Timer1Timer();
    void clearall() override;
    void Edit201KeyDown(int key);
    void Edit202KeyDown(int key);
    /// Looks up the typed code of a box (Enter) and adds its line.
    void enterCode(bool byBarcode);
    void updateTotals();
    void all_kjj() override; ///< registers every hot key of the function buttons and payment types
    void clearHotKeys() override;
    int hotKeyCount() const { return int(m_shortcuts.size()); }
    /// A hot key pressed: ignored unless this window is the active window.
    void HotKeyManager1HotKeyPressed(int code);
    /// Runs the function of a set-up name (a button or its hot key).
    void runFunction(const QString &name);
    /// Starts a payment by type (a payment-type button or hot key).
    void runPaymentType(const QString &sklb, qv::pos::PaymentStart how);
    void SpeedButtonshClick(); ///< 删行
    void SpeedButtonsdClick(); ///< 删单
    void SpeedButtonspbhkClick();
    void SpeedButtontxmkClick();
    /// 网格列&T: the grid-columns dialog of the line grid; the discount
    /// column stays hidden while discounts are off.
    void SpeedButton_wglClick();
    /// 任务栏&A: leaves full screen (shown maximised, so the desktop's panel
    /// can be reached) until the window is activated again.
    void SpeedButton3Click();
    void SpeedButton_helpClick(); ///< 帮助&H: the help page of the sale window

    Tsp_posxs_spkcselect_frm *stockDialog();

    /// The cursor to the box where the next goods are awaited, its text selected.
    void focusEntry();
    /// Makes the window the active one again after windows over it closed.
    void activateAgain();
    /// Runs one function of the window (a button, its hot key, a menu
    /// item): the hot keys are off while it runs, its dialogs' failures end
    /// here, and after it, whatever windows it opened and in whatever order
    /// they closed, the window is active with the cursor in its entry box.
    void runAtTheSale(const std::function<void()> &function);
    /// The end of every function: the cursor in the entry box, the window
    /// active (unless it is closing).
    void backAtTheSale();

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void reject() override;

private:
    bool FormCreate();
    void buildUi();
    bool readShift();
    bool drawReceiptNumber();
    bool readSettings();
    bool readButtons();
    void layoutButtons();
    /// The button panels' width for the window's: the lines grid shows its
    /// columns up to 金额 without scrolling sideways.
    void fitButtonPanels();
    void setPanelWidth(int width);
    void refuse(const QString &message);
    void setDiscountsShown(bool on);

    bool m_opened = false;
    QGridLayout *m_tools = nullptr; ///< the tool buttons above the panels, in rows
    QList<QToolButton *> m_toolButtons;
    bool m_closing = false;
    QList<QShortcut *> m_shortcuts;
    std::unique_ptr<qv::pos::SaleLinePosting> m_posting;
    std::unique_ptr<qv::pos::PosSaleDialogs> m_dialogs;
    QPointer<Tsp_posxs_spkcselect_frm> m_stock;
    QSqlQuery m_byBarcode, m_byNumber;
    bool m_prepared = false;
    QString m_lookupSql[2];
};

/// Tsp_posxs_spkcselect_frm (商品库存信息): the goods and their stock in the
/// shop's warehouse that match an entry, to choose one.
class Tsp_posxs_spkcselect_frm : public QDialog {
    Q_OBJECT
public:
    explicit Tsp_posxs_spkcselect_frm(Tsp_posxs_frm *sale);

    /// Builds the sale line of the current row; true when a line was added.
    bool addposxs();
    /// False when the grid could not be set up (the reason was shown).
    bool created() const { return m_created; }

    qv::Dataset ADOQuery1;
    qv::DataGrid *DBGridEh1;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    bool setupGrid();

    Tsp_posxs_frm *m_sale;
    bool m_created = false;
};

namespace qv::pos {
/// The refusal of a goods row by its stopped flag spty: "Y" stopped, empty
/// (no goods row) deleted; empty when the goods may be sold.
QString goodsStateRefusal(const QString &spty);
} // namespace qv::pos

extern Tsp_posxs_frm *sp_posxs_frm;
