#pragma once
// The sale window's lists of the open shift: 本班销售单
// (Tsp_posxs_bbposgl_frm) and 本班充值单 (Tsp_posxs_bbhyczgl_frm). Each is a
// modal, read-only, keyboard-driven dialog over the grid body of the
// counter's document lists (docs::DocListBody of 本机POS销售单 / 本机POS充值单:
// the same datasets, columns, formats, colours, layouts and lines loading),
// limited to this computer's shop and POS and to the shift the sale window
// shows in its labels (班次日期, 班次名称). The operator searches by a part
// of the receipt or document number and reprints the receipt on the receipt
// printer without a dialog or print view.
//
// Keys (make_focus): Esc closes; F1 the search box; F2 (and Enter in the box)
// searches; F5, F6, F7 the grids from the top; F9 prints. Up and Down ring
// the focus through the search box and the grids: Down from the box or from
// a grid's last row (or an empty grid) goes to the next control, Up from the
// box or from a grid's first row to the previous one.
//
// The sale window opens them through its buttons "本班销售单&C" and
// "本班充值单&D" (registerShiftLists): the sale list lives with the sale
// window, the recharge list until the program ends.
#include "pos/pos_receipt.h"

#include <QDate>
#include <QDialog>
#include <QList>
#include <QString>
#include <QStringList>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QToolButton;

namespace qv {
class DataGrid;
class Dataset;
}

namespace qv::docs {
struct DocFamily;
class DocListBody;
}

namespace qv::pos {

/// How the two shift lists differ.
struct ShiftListShape {
    const char *objectName;  ///< "sp_posxs_bbposgl_frm"
    const char *caption;     ///< "本班销售单"
    const char *layoutKey;   ///< the grid layouts of the back-office list ("sp_posgl_frm")
    const char *searchLabel; ///< "POS单号%"
    const char *searchColumn; ///< "posdh"
    const char *notFound;    ///< the message of a search without rows
    QStringList help;        ///< the help lines beside the search box
    ReceiptKind receipt;
};

/// The frame of both shift lists.
class PosShiftList : public QDialog {
    Q_OBJECT
public:
    PosShiftList(const docs::DocFamily &family, const ShiftListShape &shape, QWidget *parent);
    ~PosShiftList() override;

    /// False when the creation failed (its message shown): not to be shown.
    bool isCreated() const { return m_created; }

    /// The shift as the sale window's labels show it: the date as
    /// "yyyy-MM-dd" and the name.
    void setShift(const QString &dateText, const QString &name);
    QDate shiftDate() const { return m_shiftDate; }
    QString shiftName() const { return m_shiftName; }

    /// Every showing: sized to the screen less 100 pixels, the whole shift
    /// listed (the search box keeps its text), the focus in the search box.
    void FormShow();
    /// 查询: the trimmed text of the search box as a part of the number.
    void SpeedButton1Click();
    /// 打印小票: the current document's receipt on the receipt printer.
    void SpeedButton4Click();
    /// The keys every control hands on (F1, F2, F5, F6, F7, F9, Esc).
    void make_focus(int key);

    qv::Dataset *headerQuery() const;
    qv::Dataset *lineQuery() const;
    qv::Dataset *paymentQuery() const;
    docs::DocListBody *listBody() const { return m_body; }
    /// The search box and the grids in the order of the focus ring.
    QList<QWidget *> focusRing() const;

    QLineEdit *Edit21;
    QToolButton *SpeedButton1, *SpeedButton2, *SpeedButton4;
    QPlainTextEdit *Memo1;
    qv::DataGrid *DBGridEh1 = nullptr, *DBGridEh2 = nullptr, *DBGridEh3 = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void done(int result) override;

private:
    /// Opens the shift's headers, with `number` as a part of the number
    /// when not empty.
    void openShift(const QString &number);
    void selectSearch();
    bool FormCreate();

    ShiftListShape m_shape;
    docs::DocListBody *m_body;
    QWidget *m_topPanel = nullptr;
    QDate m_shiftDate;
    QString m_shiftName;
    bool m_created = false;
};

/// Binds the sale window's buttons "本班销售单&C" and "本班充值单&D".
void registerShiftLists();
/// The recharge list kept for the program's life (null before its first use).
class PosShiftList *rechargeShiftList();

} // namespace qv::pos

/// 本班销售单: the three grids of the POS sales of the open shift.
class Tsp_posxs_bbposgl_frm : public qv::pos::PosShiftList {
    Q_OBJECT
public:
    explicit Tsp_posxs_bbposgl_frm(QWidget *parent = nullptr);
};

/// 本班充值单: the recharges of the open shift and their payment rows.
class Tsp_posxs_bbhyczgl_frm : public qv::pos::PosShiftList {
    Q_OBJECT
public:
    explicit Tsp_posxs_bbhyczgl_frm(QWidget *parent = nullptr);
};
