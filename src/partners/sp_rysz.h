#pragma once
// Tsp_rysz_frm, Tsp_wldwsz_frm, Tsp_spsz_frm — the numbering settings of the
// staff, partner and goods registers ("设置"): automatic numbers with a prefix
// of letters and digits and a running-number width of 1 to 9, or numbers
// typed by hand. One dialog configured by the register.
#include "partners/register_numbering.h"

#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QToolButton;

namespace qv {

class RegisterNumberingDialog : public QDialog {
    Q_OBJECT
public:
    RegisterNumberingDialog(const RegisterNumbering &numbering, QWidget *parent = nullptr);

    void FormShow();
    void CheckBox1Click();
    void SpeedButton1Click(); ///< 确定: check, save, refresh cur_sz
    void SpeedButton2Click(); ///< 退出

    QCheckBox *CheckBox1;
    QLabel *Label30, *Label31;
    QLineEdit *Edit30, *Edit31;
    QToolButton *SpeedButton1, *SpeedButton2;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    const RegisterNumbering &m_numbering;
};

} // namespace qv

class Tsp_rysz_frm : public qv::RegisterNumberingDialog {
public:
    explicit Tsp_rysz_frm(QWidget *parent = nullptr) : RegisterNumberingDialog(qv::staffNumbering(), parent) {}
};
class Tsp_wldwsz_frm : public qv::RegisterNumberingDialog {
public:
    explicit Tsp_wldwsz_frm(QWidget *parent = nullptr) : RegisterNumberingDialog(qv::partnerNumbering(), parent) {}
};
class Tsp_spsz_frm : public qv::RegisterNumberingDialog {
public:
    explicit Tsp_spsz_frm(QWidget *parent = nullptr) : RegisterNumberingDialog(qv::goodsNumbering(), parent) {}
};
