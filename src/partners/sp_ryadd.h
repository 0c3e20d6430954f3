#pragma once
// Tsp_ryadd_frm — the staff edit window (添加/修改/查看人员信息): one row of
// sp_ryb; renaming a staff member also renames the operator made from them.
#include "shell/sp_record_edit.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QCheckBox;
class QToolButton;

namespace qv {
class DataGrid;
class NameSuggestions;
} // namespace qv

class Tsp_ryadd_frm : public qv::RecordEditDialog {
    Q_OBJECT
public:
    explicit Tsp_ryadd_frm(QWidget *parent = nullptr);
    ~Tsp_ryadd_frm() override;

    void SpeedButton4Click(); ///< ▼ department picker

    QLabel *Label1;
    QLineEdit *Edit20, *Edit21, *Edit25, *Edit26;
    QToolButton *SpeedButton4;
    QCheckBox *CheckBox1;
    QPlainTextEdit *Memo1;
    QString bmbh; ///< the department code behind Edit25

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
    bool checkDepartment();
    QVariantMap values() const;
};

extern Tsp_ryadd_frm *sp_ryadd_frm;
