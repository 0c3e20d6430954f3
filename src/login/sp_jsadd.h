#pragma once
// Tsp_jsadd_frm — "添加角色": names a new role of the rights window. The role
// is stored without a rights string, added to the window's role list and put
// into editing there at once.
#include <QDialog>

class QLineEdit;
class QToolButton;
class Tsp_qxsz_frm;
namespace qv {
class Dataset;
class DataGrid;
class NameSuggestions;
} // namespace qv

class Tsp_jsadd_frm : public QDialog {
    Q_OBJECT
public:
    Tsp_jsadd_frm(Tsp_qxsz_frm *owner, QWidget *parent = nullptr);

    void SpeedButton1Click(); ///< 确定&Y
    /// F1 in the name box: up to five stored roles containing the typed text.
    void showSimilarNames();

    QLineEdit *Edit1; ///< 角色名称
    qv::Dataset *ADOQuery1;
    qv::DataGrid *DBGridEh1; ///< the F1 drop-down
    QToolButton *SpeedButton1, *SpeedButton2;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    Tsp_qxsz_frm *m_owner;
    qv::NameSuggestions *m_names;
};
