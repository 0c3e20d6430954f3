#pragma once
// The sale window's small dialogs, each writing its result straight into
// the sale window (qv::pos::PosSaleHost):
// Tsp_posxs_hykselect_frm — the member card (card or mobile number) fills the member labels;
// Tsp_posxs_zdzkselect_frm — the whole-order discount sets Label207 and its operator;
// Tsp_posxs_xgslselect_frm — one field of the current line, marked with the acting operator.
#include "pos/pos_sale_host.h"

#include <QDialog>

class QLineEdit;
class QLabel;

/// Base of the three: one entry box, 确定&Y and 退出&Q; Enter in a box runs
/// 确定, Esc closes.
class PosEntryDialog : public QDialog {
    Q_OBJECT
public:
    PosEntryDialog(qv::pos::PosSaleHost &host, const QString &name, QWidget *parent);
    virtual void SpeedButton1Click() = 0;
    void SpeedButton2Click() { reject(); }

protected:
    /// Adds the buttons and the keys; call after the boxes exist.
    void finishLayout(QLayout *boxes);
    void selectEntry(QLineEdit *e);
    qv::pos::PosSaleHost &m_host;
};

class Tsp_posxs_hykselect_frm : public PosEntryDialog {
    Q_OBJECT
public:
    explicit Tsp_posxs_hykselect_frm(qv::pos::PosSaleHost &host, QWidget *parent = nullptr);
    void FormShow();
    void SpeedButton1Click() override;
    QLineEdit *Edit21;
};

class Tsp_posxs_zdzkselect_frm : public PosEntryDialog {
    Q_OBJECT
public:
    explicit Tsp_posxs_zdzkselect_frm(qv::pos::PosSaleHost &host, QWidget *parent = nullptr);
    void FormShow();
    void SpeedButton1Click() override;
    QLineEdit *Edit21;
};

class Tsp_posxs_xgslselect_frm : public PosEntryDialog {
    Q_OBJECT
public:
    explicit Tsp_posxs_xgslselect_frm(qv::pos::PosSaleHost &host, QWidget *parent = nullptr);
    /// The mode: "xgsl", "xgdj", "xgzk", "xgje", "xgbz" or "xgtxm".
    QString lx;
    /// Captions and the current line's values for `lx`.
    void FormShow();
    void SpeedButton1Click() override;
    QLineEdit *Edit13, *Edit14, *Edit15, *Edit16;
    QLabel *Label15, *Label16;
};

namespace qv::pos {

/// The check before payment over the host's lines: sets posxs_sktg to "Y"
/// when the sale may be paid, else tells the first broken rule.
bool checkSaleBeforePayment(PosSaleHost &host);

/// The six line edits ("xgsl" …): "没有要修改的数据!" on an empty sale, the
/// authorisation of the mode's right, then the line-edit dialog.
void editSaleLine(PosSaleHost &host, const QString &lx);

/// The whole-order discount: the authorisation of its right, then `dialog`.
void grantOrderDiscount(PosSaleHost &host, Tsp_posxs_zdzkselect_frm &dialog);

} // namespace qv::pos
