#pragma once
// Tsp_lxwm_frm — the contact dialog ("联系我们"): the vendor's contact data and
// the program's version. The vendor's data are deployment settings: the
// section [vendor] of vendor.ini in the program folder (keys company, website,
// qq, email), with neutral defaults when absent.
#include <QDialog>

class QLabel;
class QLineEdit;

struct VendorInfo {
    QString company;
    QString website;
    QString qq;
    QString email;
};
/// The vendor's contact data (vendor.ini of the program folder, else the defaults).
VendorInfo vendorInfo();

class Tsp_lxwm_frm : public QDialog {
    Q_OBJECT
public:
    explicit Tsp_lxwm_frm(QWidget *parent = nullptr);

    void FormShow();
    void SpeedButton1Click();
    void SpeedButton2Click();
    void Label5Click();

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QLabel *m_label1;
    QLabel *m_label5;
    QLabel *m_label15;
};

extern Tsp_lxwm_frm *sp_lxwm_frm;
