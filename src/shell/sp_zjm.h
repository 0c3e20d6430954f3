#pragma once
// Tsp_zjm_frm — the start page ("主界面"): the MDI child that fills the main
// window at its first showing and after 关闭全部子窗体. For the administrator
// it carries a reminder to run the system initial settings first; the choice
// "始终显示此提醒" is kept in tx.txt in the data folder.
#include "shell/mdichild.h"

class QCheckBox;
class QGroupBox;

class Tsp_zjm_frm : public MdiChild {
    Q_OBJECT
public:
    /// FormCreate: shows the reminder when reminderWanted() says so. A failure
    /// reading tx.txt throws (the start page then does not open).
    Tsp_zjm_frm();

    void btnHideBarClick();
    /// Rewrites tx.txt with "Y" (ticked) or "N". Throws when it cannot be written.
    void CheckBox1Click();

    /// The reminder rule: only operator "00000"; tx.txt missing, or its first
    /// line trimmed equal to "Y" ignoring case. Throws when the file cannot be read.
    static bool reminderWanted(const QString &czybh, const QString &txFile);
    /// tx.txt in the data folder.
    static QString txFile();

private:
    QGroupBox *m_box;
    QCheckBox *m_check;
};

extern Tsp_zjm_frm *sp_zjm_frm;
