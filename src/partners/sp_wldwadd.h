#pragma once
// Tsp_wldwadd_frm — the partner edit window (添加/修改/查看往来单位信息): one
// row of sp_wldwb with its contacts (sp_wldw_lxrb), saved in one transaction.
#include "shell/sp_record_edit.h"

#include <functional>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QToolButton;

namespace qv {
class CheckedDateEdit;
class DataGrid;
class NameSuggestions;
class DetailGridPanel;
} // namespace qv

class Tsp_wldwadd_frm : public qv::RecordEditDialog {
    Q_OBJECT
public:
    explicit Tsp_wldwadd_frm(QWidget *parent = nullptr);
    ~Tsp_wldwadd_frm() override;

    qv::Dataset *ADOQuery_mx_temp = nullptr; ///< the list's contacts of the current partner ("look")

    // pickers
    void SpeedButton15Click(); ///< 分类名称
    void SpeedButton4Click();  ///< 所在地区
    void SpeedButton3Click();  ///< 所属行业
    void SpeedButton17Click(); ///< 所属部门
    void SpeedButton61Click(); ///< 往来单位来源
    void SpeedButton60Click(); ///< 结帐方式
    void SpeedButton87Click(); ///< 交易币别
    void SpeedButton41Click(); ///< 会员等级
    void salesmanPick(int n);  ///< 业务员1..4 (SpeedButton7, 16, 13, 14)
    void salesmanExit(int n);  ///< leaving a salesman code box
    void ComboBox77Change();   ///< the operator typed a member level

    QLabel *Label50;
    QLineEdit *Edit50, *Edit51, *Edit3, *Edit55, *Edit52, *Edit53, *Edit88, *Edit54, *Edit89, *Edit90, *Edit56, *Edit57,
        *Edit60, *Edit63, *Edit68, *Edit25, *Edit77, *Edit78;
    QLineEdit *salesCode[4], *salesName[4]; ///< Edit61/Edit62, Edit4/Edit5, Edit64/Edit65, Edit66/Edit67
    QComboBox *ComboBox51, *ComboBox50, *ComboBox61, *ComboBox63, *ComboBox60, *ComboBox87, *ComboBox77;
    qv::CheckedDateEdit *DateTimePicker1, *DateTimePicker20, *DateTimePicker22, *DateTimePicker24, *DateTimePicker2;
    QCheckBox *CheckBox1, *CheckBox21, *CheckBox2, *CheckBox3, *CheckBox4;
    QPlainTextEdit *Memo1, *Memo2;
    QGroupBox *GroupBox1;
    QLabel *Label87;
    QToolButton *SpeedButton87;
    qv::DetailGridPanel *contacts; ///< the contacts page (ClientDataSet1, DBGridEh2)
    QWidget *Panel4;               ///< the contact's boxes
    QLineEdit *DBEdit1, *DBEdit2, *DBEdit3, *DBEdit4, *DBEdit5, *DBEdit6, *DBEdit7;
    QComboBox *DBComboBox1;
    QPlainTextEdit *DBMemo1;

    /// Kept codes beside the read-only name boxes.
    QString flbh, dqbh, hybh, bmbh;

protected:
    void loadRecord() override;
    void startNew(bool keep) override;
    void modeShown() override;
    bool saveAdd() override;
    bool saveUpdate() override;
    void focusFirst() override;
    bool inputKey(QObject *watched, int key) override;

private:
    qv::Dataset m_suggestions;
    qv::DataGrid *DBGridEh1;
    qv::NameSuggestions *m_names;
    bool checks(bool add, QVariantMap &values);
    void fillLists();
    bool m_listsFilled = false; ///< the drop-down lists were read by the showing
    /// Runs a register picker: what fails in it is dropped, the box keeps its value.
    void runPicker(const std::function<void()> &pick);
    void refill(QComboBox *box, const QString &sql);
    bool validateContact();
};

extern Tsp_wldwadd_frm *sp_wldwadd_frm;
