#pragma once
// Tsp_reportsave_frm — "保存报表": where the designer's template goes: the
// account set's sp_reportb (row of design_report_id), a local template file,
// or both. The dialog closes only through a successful save or 退出.
#include <QDialog>
#include <QPointer>

class QFileDialog;
class QPushButton;

namespace qv {
class Report;
}

class Tsp_reportsave_frm : public QDialog {
    Q_OBJECT
public:
    /// `bb_save` is the owner's save result: 退出 sets it to false.
    Tsp_reportsave_frm(QWidget *owner, bool &bb_save);
    ~Tsp_reportsave_frm() override;

    qv::Report *Report1 = nullptr; ///< the template to save
    QFileDialog *SaveDialog1;
    QPushButton *Button1; ///< 保存到数据库
    QPushButton *Button2; ///< 保存到本地
    QPushButton *Button3; ///< 保存到本地与数据库
    QPushButton *Button4; ///< 退出

    void Button1Click();
    void Button2Click();
    void Button3Click();
    void Button4Click();

    /// Saves to a local file; false when cancelled, refused or failed.
    bool saveToLocal();
    /// Saves to sp_reportb; false (with the message shown) on failure.
    bool saveToDatabase();

    /// A local template file name with the template extension ensured.
    static QString withTemplateExtension(const QString &fileName);

    /// Escape and the title bar do not close it.
    void reject() override {}

private:
    bool &m_bbSave;
};

/// The dialog while it is open (created by the designer's save).
extern QPointer<Tsp_reportsave_frm> sp_reportsave_frm;
