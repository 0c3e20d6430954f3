#pragma once
// Tsp_wldw_frm — the partner list window (往来单位信息) with the contacts of
// the current partner under the grid; Tsp_wldwselect_frm — the partner
// picker (answering Twldw); Tsp_wldwfind_frm — the partner query dialog.
#include "partners/partner_picks.h"
#include "shell/sp_register_browser.h"

class QCheckBox;
class QComboBox;
class QLineEdit;

namespace qv {
class CheckedDateEdit;
const RegisterBrowserConfig &partnerBrowserConfig();
/// Deletes a partner and its contacts after the usage checks and the question.
void deletePartner(QWidget *parent, Dataset &rows);
} // namespace qv

/// The contacts of the browser's current partner, read once per partner.
class PartnerContacts : public QObject {
public:
    PartnerContacts(qv::RegisterBrowser *browser);
    void wldw_show();
    qv::Dataset ADOQuery3;
    qv::DataGrid *DBGridEh2;
    QString str_lxr; ///< the partner whose contacts ADOQuery3 holds
    int reads = 0;   ///< contact reads (for the once-per-partner check)

private:
    qv::RegisterBrowser *m_browser;
};

class QMenu;
class QAction;
namespace qv { struct ReportJob; class ReportHost; }

class Tsp_wldw_frm : public qv::RegisterListWindow {
    Q_OBJECT
public:
    Tsp_wldw_frm();
    PartnerContacts *contacts;

    void N59Click();  ///< 往来单位-联系人打印
    void N61Click();  ///< 往来单位-联系人设计
    void N611Click(); ///< 往来单位-联系人设计(恢复初始报表)
    void N7Click();   ///< grid columns of the partner grid
    void N9Click();   ///< grid columns of the contact grid
    /// The partners as "明细" and the contacts of every listed partner as
    /// "主", under "sp_wldw_frmlxr"; the template prints each partner's own
    /// contacts in a detail band linked by `wldwbh`. Throws qv::DbError when
    /// the contacts cannot be read.
    qv::ReportJob contactPrintJob();

    QMenu *PopupMenu3;
    QAction *N59, *N61, *N611, *N7, *N9;

private:
    /// Run `how` on the report host with contactPrintJob(), or say why not.
    void withContactJob(void (qv::ReportHost::*how)(const qv::ReportJob &));
    qv::Dataset *m_allContacts = nullptr; ///< the contacts a print binds
};

class Tsp_wldwselect_frm : public qv::RegisterPicker {
    Q_OBJECT
public:
    using Answer = Twldw;
    explicit Tsp_wldwselect_frm(QWidget *parent = nullptr);
    PartnerContacts *contacts;

protected:
    std::any takeChoice(const qv::Dataset &ds) override;
};

class Tsp_wldwfind_frm : public qv::RegisterQueryDialog {
    Q_OBJECT
public:
    explicit Tsp_wldwfind_frm(QWidget *parent = nullptr);

    QLineEdit *Edit50, *Edit51, *Edit3, *Edit52, *Edit53, *Edit54, *Edit55, *Edit56, *Edit57, *Edit1, *Edit2, *Edit60,
        *Edit61, *Edit7, *Edit8, *Edit80, *Edit81, *Edit88, *Edit89, *Edit90, *Edit66, *Edit67, *Edit25, *Edit94, *Edit95,
        *Edit96, *Edit40, *Edit41, *Edit42, *Edit43;
    QComboBox *ComboBox51, *ComboBox50, *ComboBox53, *ComboBox55, *ComboBox52, *ComboBox87, *ComboBox56, *ComboBox1,
        *ComboBox2, *ComboBox3, *ComboBox4, *ComboBox94;
    qv::CheckedDateEdit *DateTimePicker17, *DateTimePicker18, *DateTimePicker19, *DateTimePicker20, *DateTimePicker7,
        *DateTimePicker8, *DateTimePicker9, *DateTimePicker10, *DateTimePicker11, *DateTimePicker12, *DateTimePicker13,
        *DateTimePicker14;
    QCheckBox *CheckBox1;
    qv::CheckedDateEdit *DateTimePicker1, *DateTimePicker2; ///< birthday window (their own ticks unused)
    QString flbh, dqbh, hybh, bmbh;

protected:
    bool buildConditions(qv::SqlWhere &where) override;
    void firstShow() override;
};

extern Tsp_wldw_frm *sp_wldw_frm;
extern Tsp_wldwselect_frm *sp_wldwselect_frm;
