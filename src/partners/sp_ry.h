#pragma once
// Tsp_ry_frm — the staff list window (人员信息); Tsp_ryselect_frm — the staff
// picker (answering Tsp_ry); Tsp_ryfind_frm — the staff query dialog.
#include "partners/partner_picks.h"
#include "shell/sp_register_browser.h"

class QComboBox;
class QLineEdit;
class QToolButton;

namespace qv {
/// The staff register as the browser frame shows it.
const RegisterBrowserConfig &staffBrowserConfig();
} // namespace qv

class Tsp_ry_frm : public qv::RegisterListWindow {
    Q_OBJECT
public:
    Tsp_ry_frm();
};

class Tsp_ryselect_frm : public qv::RegisterPicker {
    Q_OBJECT
public:
    using Answer = Tsp_ry;
    explicit Tsp_ryselect_frm(QWidget *parent = nullptr);

protected:
    std::any takeChoice(const qv::Dataset &ds) override;
};

class Tsp_ryfind_frm : public qv::RegisterQueryDialog {
    Q_OBJECT
public:
    explicit Tsp_ryfind_frm(QWidget *parent = nullptr);
    void SpeedButton4Click(); ///< ▼ department

    QLineEdit *Edit20, *Edit21, *Edit25, *Edit26, *Edit1;
    QComboBox *ComboBox3;
    QToolButton *SpeedButton4;
    QString bmbh;

protected:
    bool buildConditions(qv::SqlWhere &where) override;
    void firstShow() override { bmbh.clear(); }
};

extern Tsp_ry_frm *sp_ry_frm;
extern Tsp_ryselect_frm *sp_ryselect_frm;
