#pragma once
// Tsp_qbpossz_frm (POS设置): the POS rules of the whole account set, kept as
// pos_ rows of sp_pos_kdszb (a missing row is the default), and the dialog of
// the button sizes of the POS sale (function buttons and payment types).
#include "shell/setting_row.h"

#include <QDialog>
#include <QList>

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QRadioButton;
class QTabWidget;
class QToolButton;
class QWidget;
namespace qv::pos {
class KeyedListPage;
}

class Tsp_qbpossz_frm : public QDialog {
    Q_OBJECT
public:
    explicit Tsp_qbpossz_frm(QWidget *parent = nullptr);
    ~Tsp_qbpossz_frm() override;

    /// The options of page 初始设置, each a pos_ row of sp_pos_kdszb: the
    /// window is built, loaded, checked and saved from these rows.
    static const QList<qv::SettingRow> &rows();

    void FormShow();           ///< the rows into the controls of page 初始设置
    void SpeedButton10Click(); ///< 保存
    /// 不显示折扣 and the chosen rule enable the rule buttons and the rate.
    void applyDiscountRule();

    QTabWidget *Ribsetpage;
    QWidget *TabSheet5;
    qv::pos::KeyedListPage *TabSheet3, *TabSheet1; ///< POS按钮, 收款类别
    /// Opens a list page's rows the first time it is shown.
    qv::pos::KeyedListPage *openPage(QWidget *page);
    QToolButton *SpeedButton10, *SpeedButton_help, *SpeedButton11;
    QLineEdit *Edit92;  ///< default quantity
    QCheckBox *CheckBox1; ///< 交班提醒
    QRadioButton *RadioButton5, *RadioButton6, *RadioButton7; ///< 批发价, 零售价, 0
    QCheckBox *CheckBox33; ///< 不显示折扣
    QGroupBox *GroupBox33;
    QRadioButton *RadioButton21, *RadioButton22, *RadioButton23, *RadioButton24;
    QLineEdit *Edit22; ///< uniform rate
    QRadioButton *RadioButton8, *RadioButton9;  ///< 商品编号框, 条码框
    QRadioButton *RadioButton11, *RadioButton12; ///< sale: 打印, 无操作
    QRadioButton *RadioButton1, *RadioButton2;   ///< recharge: 打印, 无操作

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    bool validate();
    QList<QWidget *> m_opened;
};

extern Tsp_qbpossz_frm *sp_qbpossz_frm;

/// Tsp_qbpossz_ansz_andx_frm / Tsp_qbpossz_sklb_andx_frm (按钮大小): the width
/// and height of the POS sale's function buttons or payment-type buttons,
/// 25 to 300 pixels, shown on a sample button that can be resized by dragging
/// its edges. Both keys are written in one transaction.
class Tsp_qbpossz_andx_frm : public QDialog {
    Q_OBJECT
public:
    enum Kind { Buttons, PaymentTypes };
    explicit Tsp_qbpossz_andx_frm(Kind kind, QWidget *parent = nullptr);
    /// The width and height rows of `kind` (whole numbers, 25 to 300, 100
    /// without a row).
    static QList<qv::SettingRow> rows(Kind kind);

    /// Loads the two keys; false (after the message) when that failed.
    bool load();
    void SpeedButton1Click(); ///< 确定
    /// The sample takes a box's whole number from 25 to 300; anything else is ignored.
    void boxLeft(QLineEdit *box);

    QLineEdit *Edit1, *Edit2; ///< width, height
    QWidget *Panel33;         ///< the sample button
    QToolButton *SpeedButton1, *SpeedButton2;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    bool m_loaded = false;
    QList<qv::SettingRow> m_rows;
    Qt::Edges m_dragEdges;
    QPoint m_dragStart;
    QSize m_dragSize;
};
