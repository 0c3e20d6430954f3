#pragma once
// The settings window (设置) of the purchase document families: required header
// fields, defaults of a new document, price source and discount rule of new
// lines, payment handling, where line entry starts and what follows a save.
// One dialog configured by the family; its rows live in sp_kdszb under the
// family's prefix (see shell/sp_doc_settings.h).
#include <QDialog>
#include <QList>
#include <QString>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QToolButton;

namespace qv {
class DataGrid;
class DialogKeys;

struct PurchaseSettingsKind {
    QString prefix;          ///< "cgjhgl_"
    bool warehouse = false;  ///< 入库仓库 default (receipts)
    bool department = false; ///< 申请部门 required/default (requisitions)
    bool stockCostPrice = false; ///< price source "8" offered (receipts)
    bool payment = false;    ///< 付款管理 group (orders, receipts)
    bool negativeQuantity = false; ///< a negative default quantity allowed after a question
    QString helpTopic;       ///< "采购管理\采购进货\采购进货管理"
};

const PurchaseSettingsKind &receiptSettingsKind();
const PurchaseSettingsKind &orderSettingsKind();
const PurchaseSettingsKind &requisitionSettingsKind();

class PurchaseSettingsDialog : public QDialog {
    Q_OBJECT
public:
    PurchaseSettingsDialog(const PurchaseSettingsKind &kind, QWidget *parent = nullptr);
    ~PurchaseSettingsDialog() override;

    /// The family's list window's grids (headers, lines), adjusted to the
    /// discount column's visibility when the settings are saved.
    void setListGrids(DataGrid *headers, DataGrid *lines);
    /// Hides or shows the zk column of `grid` and freezes two columns again
    /// when more than three stay visible.
    static void adjustListGrid(DataGrid *grid, bool hideDiscount);

    void FormShow();
    void SpeedButton1Click(); ///< 确定: check, write the rows, close
    void SpeedButton2Click(); ///< 退出
    void SpeedButton_helpClick();
    void SpeedButton5Click(); ///< staff picker
    void SpeedButton6Click(); ///< partner picker
    void SpeedButton11Click(); ///< department picker (requisitions)
    void Edit1Exit();
    void Edit3Exit();
    void CheckBox33Click();
    void RadioButton22Click();
    void set_discount_rule_state();

    QGroupBox *GroupBox1, *GroupBox3, *GroupBox4, *GroupBox6, *GroupBox33, *GroupBox7, *GroupBox2, *GroupBox5;
    QCheckBox *CheckBox1, *CheckBox2 = nullptr, *CheckBox3, *CheckBox4, *CheckBox5, *CheckBox6, *CheckBox7;
    QLineEdit *Edit1, *Edit2, *Edit3, *Edit4, *Edit92, *Edit91, *Edit22, *Edit25 = nullptr;
    QComboBox *ComboBox120 = nullptr, *ComboBox2, *ComboBox93;
    QLabel *Label93;
    QToolButton *SpeedButton5, *SpeedButton6, *SpeedButton11 = nullptr;
    QRadioButton *RadioButton1, *RadioButton2, *RadioButton3, *RadioButton4, *RadioButton5, *RadioButton6,
        *RadioButton7, *RadioButton20 = nullptr;
    QCheckBox *CheckBox33, *CheckBox53 = nullptr;
    QRadioButton *RadioButton21, *RadioButton22, *RadioButton23, *RadioButton24;
    QRadioButton *RadioButton8, *RadioButton9, *RadioButton10, *RadioButton11, *RadioButton12;
    QToolButton *SpeedButton_help, *SpeedButton1, *SpeedButton2;

    /// The chosen department's code (requisitions); empty: none.
    QString departmentCode;

protected:
    void showEvent(QShowEvent *event) override;
    void done(int result) override;

private:
    bool validate();
    QList<QRadioButton *> priceButtons() const;
    QString priceCode() const;
    void freePickers();

    const PurchaseSettingsKind &m_kind;
    QList<DataGrid *> m_listGrids;
    bool m_shown = false;
};

} // namespace qv
