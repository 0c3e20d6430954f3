#pragma once
// Tsp_ryselect02_frm — the staff picker of the rights window's 添加: choosing
// a staff member asks for a password (Tsp_mmsrjm_frm) and creates the
// operator in sp_czyb with the staff number and name, then adds it to the
// rights window's operator list and starts editing its rights there.
#include "shell/sp_register_browser.h"

class Tsp_qxsz_frm;

class Tsp_ryselect02_frm : public qv::RegisterPicker {
    Q_OBJECT
public:
    explicit Tsp_ryselect02_frm(Tsp_qxsz_frm *owner, QWidget *parent = nullptr);
    ~Tsp_ryselect02_frm() override;

    /// 选中: creates the operator from the current staff member.
    void SpeedButton10Click() override;

    QString str;   ///< the confirmed password's stored form (from the password dialog)
    int liv_h = 0; ///< the password dialog's counter: 2 means confirmed

private:
    Tsp_qxsz_frm *m_owner;
};

extern Tsp_ryselect02_frm *sp_ryselect02_frm;

/// Lets the rights window open this picker from its 添加.
void qv_register_operator_picker();
