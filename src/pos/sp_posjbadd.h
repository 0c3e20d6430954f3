#pragma once
// The handover dialog (交班) of a shift: the shift's header, one line per
// enabled payment type with what the shift took, the counted amounts and
// reasons the cashier enters (the difference follows each entry), and the
// float left for the next shift. "add" computes and saves the handover;
// "look" shows a stored one and browses the caller's shifts. Opened on the
// caller's shift rows, positioned on the shift; the checks and writes are
// pos_shifts'.
#include "platform/dataset/dataset.h"

#include <QDialog>

class QLineEdit;
class QToolButton;

namespace qv {
class DataGrid;
}

class Tsp_posjbadd_frm : public QDialog {
    Q_OBJECT
public:
    /// `helpPage`: "本机POS交班" or "全部POS交班".
    explicit Tsp_posjbadd_frm(QWidget *parent = nullptr, const QString &helpPage = QStringLiteral("本机POS交班"));

    QString lx = QStringLiteral("add");  ///< "add" or "look"
    qv::Dataset *ADOQuery_gd_temp = nullptr; ///< the caller's shifts, on the shift

    /// Fills the header and the lines for the mode; false after a failure
    /// (message shown, the dialog closes).
    bool FormShow();
    void SpeedButton1Click();  ///< 确定: saves the handover ("add")
    void SpeedButton57Click(); ///< 上一笔 ("look")
    void SpeedButton58Click(); ///< 下一笔 ("look")
    void SpeedButton_helpClick();

    QLineEdit *Edit20, *Edit21, *Edit22, *Edit3, *Edit2, *Edit12, *Edit13, *Edit23;
    QLineEdit *Edit1; ///< 给下一班零钱
    qv::Dataset ClientDataSet1;
    qv::DataGrid *DBGridEh1;
    QToolButton *SpeedButton_help, *SpeedButton57, *SpeedButton1, *SpeedButton58, *SpeedButton2;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void fill();
    void updateMoveButtons();
    QString m_helpPage;
};

class Tsp_qbposjbadd_frm : public Tsp_posjbadd_frm {
    Q_OBJECT
public:
    explicit Tsp_qbposjbadd_frm(QWidget *parent = nullptr) : Tsp_posjbadd_frm(parent, QStringLiteral("全部POS交班")) {}
};
