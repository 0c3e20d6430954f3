#pragma once
// The shop register (商店信息): list window Tsp_sdxx_frm (disabled shops in
// red, 设置 opens the numbering), edit window Tsp_sdxxadd_frm (number typed or
// drawn from the series "SDBH", warehouse by name, up to four shifts copied
// with their times), query dialog Tsp_sdxxfind_frm, numbering settings
// Tsp_sdxxsz_frm and picker Tsp_sdxxselect_frm (answering Tsp_sdxx). Shop names may
// repeat after a question; numbers are unique.
#include "partners/sp_rysz.h"
#include "registers/flat_register.h"

#include <array>

class QComboBox;
class QPlainTextEdit;
class Tsp_bcmcselect_frm;
class Tsp_ckselect_frm;
class Tsp_find_ck_select_frm;

/// Tsp_sdxx — the shop chosen: the first sixteen fields of Taccess_pos.
struct Tsp_sdxx {
    QString sdbh, sdmc, ckbh, ckmc;
    QString bcmc01, kssj01, jssj01;
    QString bcmc02, kssj02, jssj02;
    QString bcmc03, kssj03, jssj03;
    QString bcmc04, kssj04, jssj04;
};

const qv::FlatRegisterConfig &sdxxRegisterConfig();

inline const QString kSdxxCodeTaken = QStringLiteral("已经存在这个商店编号,请输入另外一个!");
inline const QString kSdxxBadWarehouseList = QStringLiteral("出库仓库不规范!");

class Tsp_sdxx_frm : public qv::FlatListWindow {
    Q_OBJECT
public:
    Tsp_sdxx_frm();
};

/// One shift slot of the shop edit window.
struct SdxxSlot {
    QComboBox *name;       ///< ComboBox11 … ComboBox41
    QToolButton *pick;     ///< SpeedButton11 … SpeedButton41
    QLineEdit *start, *end; ///< Edit12/Edit13 … Edit42/Edit43
};

class Tsp_sdxxadd_frm : public qv::FlatEditWindow {
    Q_OBJECT
public:
    explicit Tsp_sdxxadd_frm(QWidget *parent = nullptr);
    ~Tsp_sdxxadd_frm() override;

    void SpeedButton120Click();        ///< warehouse picker
    void slotPickClick(int slot);      ///< shift-name picker of slot 0..3
    void slotNameChanged(int slot);    ///< copies the shift's times

    QLabel *Label1;
    QLineEdit *Edit20;                 ///< shop number
    QLineEdit *Edit21;                 ///< shop name (the frame's name box)
    QComboBox *ComboBox120;
    QToolButton *SpeedButton120;
    QCheckBox *CheckBox1;              ///< 停用
    std::array<SdxxSlot, 4> shifts;
    QPlainTextEdit *Memo1;

protected:
    void loadExtras() override;
    bool checkFirst() override;
    bool checkExtras() override;
    void writeExtras(QVariantMap &values) override;
    void clearExtras() override;
    void drawCode(QVariantMap &values) override;
    void codeFailed() override;
    bool explainFailure(const qv::DbError &e) override;
    QString codeConstraint() const override;
    void prepareNext() override;
    void modeShown() override;

private:
    void loadWarehouses();
    void loadShiftNames();
    QString m_ckbh;
    Tsp_bcmcselect_frm *m_shiftPicker = nullptr;
    Tsp_ckselect_frm *m_ckPicker = nullptr;
};

class Tsp_sdxxfind_frm : public qv::FlatQueryDialog {
    Q_OBJECT
public:
    explicit Tsp_sdxxfind_frm(QWidget *parent = nullptr);
    ~Tsp_sdxxfind_frm() override;
    void SpeedButton81Click(); ///< 多仓库

    QLineEdit *EditNumber;     ///< "Edit1": 商店编号% (the frame's Edit1 is the name, "Edit2")
    QComboBox *ComboBox3;      ///< 停用
    QLineEdit *Edit5;          ///< 备注%
    QComboBox *ComboBox120;    ///< warehouse
    QToolButton *SpeedButton81;

protected:
    bool buildCondition(QStringList &conditions, QVariantMap &params) override;

private:
    Tsp_find_ck_select_frm *m_chooser = nullptr;
};

class Tsp_sdxxsz_frm : public qv::RegisterNumberingDialog {
public:
    explicit Tsp_sdxxsz_frm(QWidget *parent = nullptr) : RegisterNumberingDialog(qv::shopNumbering(), parent) {}
};

class Tsp_sdxxselect_frm : public qv::FlatPickerOf<Tsp_sdxx> {
    Q_OBJECT
public:
    explicit Tsp_sdxxselect_frm(QWidget *parent = nullptr);
};

extern Tsp_sdxx_frm *sp_sdxx_frm;
