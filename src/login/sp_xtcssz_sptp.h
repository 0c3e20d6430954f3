#pragma once
// Tsp_xtcssz_sptp_frm — goods picture settings ("商品图片"): whether goods have
// pictures and where they are kept (database, web addresses, a folder); keys
// "sptp", "wz" and "lj" of sp_szb.
#include "login/settings_dialog.h"

#include <functional>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QToolButton;

class Tsp_xtcssz_sptp_frm : public qv::login::SettingsDialog {
    Q_OBJECT
public:
    explicit Tsp_xtcssz_sptp_frm(QWidget *parent = nullptr);
    QCheckBox *CheckBox2;
    QGroupBox *GroupBox2;
    QRadioButton *RadioButton1, *RadioButton2, *RadioButton3;
    QLabel *Label181;
    QLineEdit *Edit181;
    QToolButton *SpeedButton181;

    void FormShow();
    void applyEnabling();
    void SpeedButton181Click();
    void SpeedButton1Click() override;
    /// The folder chooser of 选择路径; tests replace it. Empty for Cancel.
    static std::function<QString(QWidget *)> folderChooser;
protected:
    void showEvent(QShowEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
private:
    bool m_shown = false;
};
extern Tsp_xtcssz_sptp_frm *sp_xtcssz_sptp_frm;
