#pragma once
// Tsp_xtcssz_spxjl_frm — goods wizard settings ("商品小精灵"): whether the goods
// panel is shown beside goods grids, the page it opens on and the pages it
// hides, with a live preview; key "spxjl" of sp_szb.
#include "login/settings_dialog.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QToolButton;
class QWidget;

namespace qv::login {
class GoodsPreview;
}

class Tsp_xtcssz_spxjl_frm : public qv::login::SettingsDialog {
    Q_OBJECT
public:
    explicit Tsp_xtcssz_spxjl_frm(QWidget *parent = nullptr);
    ~Tsp_xtcssz_spxjl_frm() override;
    QCheckBox *CheckBox1, *CheckBox3, *CheckBox4, *CheckBox5, *CheckBox6;
    QLabel *Label120;
    QComboBox *ComboBox120;
    QToolButton *SpeedButton_wgl, *SpeedButton3;
    QWidget *Panel99;
    qv::login::GoodsPreview *sp_sp01_frm1 = nullptr; ///< null when the goods module is absent

    void FormShow();
    void applyEnabling();
    void ComboBox120Change();
    void SpeedButton_wglClick();
    void SpeedButton3Click();
    void SpeedButton1Click() override;
protected:
    void showEvent(QShowEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
private:
    bool m_shown = false;
};
extern Tsp_xtcssz_spxjl_frm *sp_xtcssz_spxjl_frm;
