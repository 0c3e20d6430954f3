#pragma once
// Tsp_jfglsz_frm — points settings ("设置"): whether customers earn points, on
// which basis and at which rate, which kinds of sale earn none, and whether
// points may pay, at which value and where; the rows "jf" and "jf_kyyzf" of
// sp_szb (login/points_settings.h). Opened from the customer points list.
#include "login/settings_dialog.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;

class Tsp_jfglsz_frm : public qv::login::SettingsDialog {
    Q_OBJECT
public:
    explicit Tsp_jfglsz_frm(QWidget *parent = nullptr);
    QCheckBox *CheckBox1;                                  ///< 开启积分功能
    QGroupBox *GroupBox1, *GroupBox2;
    QRadioButton *RadioButton1, *RadioButton2, *RadioButton3; ///< amount, quantity, transactions
    QLineEdit *Edit1, *Edit2, *Edit3, *Edit4, *Edit5;     ///< the rows of the three bases
    QCheckBox *CheckBox2, *CheckBox3;                      ///< shipments / POS sales earn nothing
    QCheckBox *CheckBox4;                                  ///< 积分可用于支付
    QLineEdit *Edit6, *Edit7;                              ///< points, the money they are worth
    QCheckBox *CheckBox5, *CheckBox6;                      ///< not in shipments / not at the POS

    void FormShow();
    void CheckBox1Click();
    void basisRule();
    void CheckBox4Click();
    void SpeedButton1Click() override;

protected:
    void showEvent(QShowEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;

private:
    QList<QWidget *> m_rows[3]; ///< labels and boxes of each basis row
    QList<QWidget *> m_payRow;  ///< labels and boxes of the points-payment row
    bool m_shown = false;
};
