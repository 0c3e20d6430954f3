#pragma once
// Shift openings (开班): the list of this computer's POS (Tsp_poskb_frm, the
// shifts of its shop and POS number, handed-over rows red) and of every POS
// (Tsp_qbposkb_frm), both on the flat-register frame; the opening dialog
// (Tsp_poskbadd_frm / Tsp_qbposkbadd_frm, record-edit frame: add, update,
// look) and the query dialogs. The checks and writes are pos_shifts'.
#include "pos/pos_shifts.h"
#include "registers/flat_register.h"
#include "shell/sp_record_edit.h"

class QComboBox;
class QDateEdit;
class QLineEdit;
class QToolButton;
class Tsp_sdxxselect_frm;

namespace qv {
class CheckedDateEdit;
}

const qv::FlatRegisterConfig &shiftOpeningConfig(qv::pos::ShiftScope scope);

/// The opening dialog of either list.
class ShiftOpeningDialog : public qv::RecordEditDialog {
    Q_OBJECT
public:
    ShiftOpeningDialog(qv::pos::ShiftScope scope, QWidget *parent);
    ~ShiftOpeningDialog() override;

    void ComboBox11Change();   ///< the chosen shift's times
    void SpeedButton55Click(); ///< shop picker (any POS)
    void Edit20Exit();         ///< the typed shop's name (any POS)

    QLineEdit *Edit20, *Edit21, *Edit22 = nullptr; ///< shop number and name; this POS's number
    QComboBox *ComboBox1 = nullptr;               ///< POS number "01"…"99" (any POS)
    QToolButton *SpeedButton55 = nullptr;
    QDateEdit *DateTimePicker1;
    QComboBox *ComboBox11;                        ///< shift name
    QLineEdit *Edit12, *Edit13, *Edit23;          ///< start, end, float

protected:
    void loadRecord() override;
    void startNew(bool keep) override;
    void modeShown() override;
    bool saveAdd() override;
    bool saveUpdate() override;
    void focusFirst() override;

private:
    QString posNumber() const;
    /// The boxes' checks in order; false after a refusal (shown, focused).
    bool takeEntries(qv::pos::ShiftOpening &shift);
    bool save(bool add);
    void refuse(const qv::Refusal &r);
    qv::pos::ShiftScope m_scope;
    qv::pos::ShiftSlots m_slots;
    Tsp_sdxxselect_frm *m_shopPicker = nullptr;
};

class Tsp_poskbadd_frm : public ShiftOpeningDialog {
    Q_OBJECT
public:
    explicit Tsp_poskbadd_frm(QWidget *parent = nullptr) : ShiftOpeningDialog(qv::pos::ShiftScope::ThisPos, parent) {}
};

class Tsp_qbposkbadd_frm : public ShiftOpeningDialog {
    Q_OBJECT
public:
    explicit Tsp_qbposkbadd_frm(QWidget *parent = nullptr) : ShiftOpeningDialog(qv::pos::ShiftScope::AllPos, parent) {}
};

/// The query dialog of either list: shift name and the shift dates;
/// any POS adds shop number, a part of the shop name and the POS number.
class ShiftQueryDialog : public qv::FlatQueryDialog {
    Q_OBJECT
public:
    ShiftQueryDialog(qv::pos::ShiftScope scope, QWidget *parent);
    ~ShiftQueryDialog() override;
    void SpeedButton5Click(); ///< shop picker (any POS)

    QLineEdit *EditShop = nullptr;     ///< "Edit1": 商店编号 (the frame's Edit1 is hidden)
    QLineEdit *Edit2 = nullptr;        ///< 商店名称%
    QComboBox *ComboBox1 = nullptr;    ///< POS机号
    QToolButton *SpeedButton5 = nullptr;
    QComboBox *ComboBox11;             ///< 班次名称
    qv::CheckedDateEdit *DateTimePicker1, *DateTimePicker2;

protected:
    bool buildCondition(QStringList &conditions, QVariantMap &params) override;
    void showEvent(QShowEvent *event) override;
    /// Closing frees the shop picker: the next choice reads the shops afresh.
    void done(int r) override;

private:
    bool m_first = true;
    Tsp_sdxxselect_frm *m_shopPicker = nullptr;
};

class Tsp_poskb_frm : public qv::FlatListWindow {
    Q_OBJECT
public:
    Tsp_poskb_frm();
};

class Tsp_qbposkb_frm : public qv::FlatListWindow {
    Q_OBJECT
public:
    Tsp_qbposkb_frm();
};

extern Tsp_poskb_frm *sp_poskb_frm;
extern Tsp_qbposkb_frm *sp_qbposkb_frm;
