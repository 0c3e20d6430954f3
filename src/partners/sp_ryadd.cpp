/*
 * Edits one staff row: loadRecord or startNew fills the inputs, modeShown locks what the mode
 * forbids, and saveAdd or saveUpdate checks and writes them. Both save paths take their columns
 * from values() and test the department through checkDepartment, which relies on bmbh, the code
 * kept beside the visible name. The checks that need an answer from the user come before the
 * transaction opens, and the list's dataset ADOQuery_gd_temp is touched after the commit. A save
 * returns false when nothing was stored and the window should keep its input.
 */
#include "partners/sp_ryadd.h"
#include "platform/ui/aqua_box.h"

#include "partners/register_numbering.h"
#include "platform/core/messages.h"
#include "platform/db/db.h"
#include "platform/db/text_lengths.h"
#include "registers/sp_bm.h"
#include "shell/pickers.h"
#include "shell/name_suggestions.h"
#include "shell/sp_register_rows.h"
#include "platform/grid/datagrid.h"
#include "platform/ui/text_bound.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSqlQuery>
#include <QToolButton>
#include <QVBoxLayout>

Tsp_ryadd_frm *sp_ryadd_frm = nullptr;

namespace {
const QString kSaveFailed = QStringLiteral("保存数据时出现错误!");
const QString kAdminNumber = QStringLiteral("管理员的编号为00000,为了不重复,人员编号不能为00000!");
const QString kDuplicateNumber = QStringLiteral("已经存在这个人员编号,请输入另外一个!");

// True if the query yields at least one row; the columns selected do not matter, hence the "select
// 1" of the callers. It runs on the shared connection, and a caller's question to the user may
// follow, so the answer can be outdated by the time of the insert.
bool exists(const QString &sql, const QVariantMap &params)
{
    QSqlQuery q = qv::exec(qv::conn(), sql, params);
    return q.next();
}
} // namespace

Tsp_ryadd_frm::Tsp_ryadd_frm(QWidget *parent)
    : RecordEditDialog({QStringLiteral("添加人员信息"), QStringLiteral("修改人员信息"), QStringLiteral("查看人员信息"),
                        QStringLiteral("基础信息\\人员\\人员信息")},
                       parent)
{
    auto *grid = new QGridLayout;
    auto label = [this](const char *name, const char *text) {
        auto *l = new QLabel(QString::fromUtf8(text), this);
        l->setObjectName(QString::fromUtf8(name));
        return l;
    };
    auto edit = [this](const char *name) {
        auto *e = new QLineEdit(this);
        e->setObjectName(QString::fromUtf8(name));
        return e;
    };
    Label1 = label("Label1", "人员编号");
    Edit20 = edit("Edit20");
    Edit21 = edit("Edit21");
    Edit25 = edit("Edit25");
    qv::aquaBox(Edit25);
    SpeedButton4 = new QToolButton(this);
    SpeedButton4->setObjectName(QStringLiteral("SpeedButton4"));
    SpeedButton4->setText(QStringLiteral("▼"));
    SpeedButton4->setToolTip(QStringLiteral("选择"));
    Edit26 = edit("Edit26");
    CheckBox1 = new QCheckBox(QStringLiteral("停用"), this);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    grid->addWidget(Label1, 0, 0);
    grid->addWidget(Edit20, 0, 1);
    grid->addWidget(label("Label6", "人员姓名"), 0, 2);
    grid->addWidget(Edit21, 0, 3);
    grid->addWidget(label("Label13", "所在部门"), 1, 0);
    auto *dep = new QHBoxLayout;
    dep->addWidget(Edit25);
    dep->addWidget(SpeedButton4);
    grid->addLayout(dep, 1, 1);
    grid->addWidget(label("Label20", "职位名称"), 1, 2);
    grid->addWidget(Edit26, 1, 3);
    grid->addWidget(CheckBox1, 2, 1);
    grid->addWidget(label("Label7", "备注"), 3, 0);
    grid->addWidget(Memo1, 3, 1, 1, 3);
    auto *lay = new QVBoxLayout(this);
    lay->addLayout(grid);
    lay->addWidget(buttonBar());
    connect(SpeedButton4, &QToolButton::clicked, this, &Tsp_ryadd_frm::SpeedButton4Click);
    // The pairs name the inputs by their objectName, so a renamed input has to be renamed here
    // too. The check box is left out, as it can yield nothing but "Y" or "N".
    qv::boundToColumns(this, QStringLiteral("sp_ryb"),
                       {{"Edit20", "rybh"}, {"Edit21", "ryxm"}, {"Edit25", "rybm"}, {"Edit26", "ryzw"}, {"Memo1", "rybz"}});
    watchInputs();
    // the look-up list of names like the typed one, against duplicates
    DBGridEh1 = new qv::DataGrid(this);
    DBGridEh1->setObjectName(QStringLiteral("DBGridEh1"));
    DBGridEh1->setReadOnly(true);
    DBGridEh1->setRowSelect(true);
    DBGridEh1->setDataset(&m_suggestions);
    DBGridEh1->addColumn(QStringLiteral("ryxm"), QStringLiteral("人员姓名"), 117);
    DBGridEh1->addColumn(QStringLiteral("rybh"), QStringLiteral("人员编号"), 101);
    // The list hangs on the name field and fetches at most five rows per look-up; it shows the
    // number beside the name so that two people of the same name can be told apart.
    m_names = new qv::NameSuggestions(Edit21, DBGridEh1, &m_suggestions, QStringLiteral("ryxm"),
                                      QStringLiteral("select ryxm,rybh from sp_ryb where ryxm like :pattern limit 5"));
    m_names->setFloating(true);
}

// The department picker is a global that SpeedButton4Click uses, not a member of this dialog, so
// it is released explicitly here.
Tsp_ryadd_frm::~Tsp_ryadd_frm() { qv::freePicker(sp_bmselect_frm); }

void Tsp_ryadd_frm::SpeedButton4Click()
{
    // Without a choice nothing changes. Code and name must be set together, since checkDepartment
    // tests the code and values() stores both.
    if (const auto picked = qv::pick(sp_bmselect_frm)) {
        bmbh = picked->bmbh;
        Edit25->setText(picked->bmmc);
    }
}

void Tsp_ryadd_frm::loadRecord()
{
    const qv::Dataset &ds = *ADOQuery_gd_temp;
    Edit20->setText(ds.str(QStringLiteral("rybh")));
    Edit21->setText(ds.str(QStringLiteral("ryxm")));
    // The code has no input of its own; if it were not taken over here, an unchanged department
    // would fail the check on saving or be stored with the code of an earlier record.
    bmbh = ds.str(QStringLiteral("bmbh"));
    Edit25->setText(ds.str(QStringLiteral("rybm")));
    Edit26->setText(ds.str(QStringLiteral("ryzw")));
    CheckBox1->setChecked(ds.str(QStringLiteral("ryty")) == QLatin1String("Y"));
    Memo1->setPlainText(ds.str(QStringLiteral("rybz")));
}

void Tsp_ryadd_frm::startNew(bool keep)
{
    Edit20->clear();
    // With keep set, name, department, position, remark and the disabled mark stay as a pattern
    // for the next person. The number is cleared in either case, because it must not be used
    // twice.
    if (keep)
        return;
    Edit21->clear();
    bmbh.clear();
    Edit25->clear();
    Edit26->clear();
    Memo1->clear();
    CheckBox1->setChecked(false);
}

void Tsp_ryadd_frm::modeShown()
{
    const bool automatic = qv::staffNumbering().automatic();
    // With automatic numbering the number is drawn in saveAdd, not here, so the field has nothing
    // for the user to fill in yet.
    if (lx == QLatin1String("add") && automatic) {
        Label1->setStyleSheet(QStringLiteral("color: blue"));
        qv::aquaBox(Edit20);
    }
    // An existing number is fixed: saveUpdate leaves rybh out of the staff row and finds the
    // operator's row by it.
    if (lx == QLatin1String("update")) {
        Label1->setEnabled(false);
        Edit20->setEnabled(false);
    }
    // Has to come after the locking above, because focusFirst chooses the field by its enabled and
    // read-only state.
    focusFirst();
}

void Tsp_ryadd_frm::focusFirst()
{
    if (Edit20->isEnabled() && !Edit20->isReadOnly())
        Edit20->setFocus();
    else if (Edit21->isEnabled())
        Edit21->setFocus();
}

// No department is allowed. Otherwise the code must still be in sp_bmb; the text itself is not
// compared, so a department deleted since it was picked is caught, a renamed one is not.
bool Tsp_ryadd_frm::checkDepartment()
{
    if (Edit25->text().isEmpty())
        return true;
    if (exists(QStringLiteral("select 1 from sp_bmb where bmbh = :b"), {{QStringLiteral("b"), bmbh}}))
        return true;
    qv::showInfo(QStringLiteral("没有这个所在部门!"), this);
    Edit25->setFocus();
    return false;
}

QVariantMap Tsp_ryadd_frm::values() const
{
    // An emptied department text also empties the stored code, even though bmbh still holds the
    // old one; code and name would otherwise disagree in the row.
    return {{QStringLiteral("rybh"), Edit20->text()},
            {QStringLiteral("ryxm"), Edit21->text()},
            {QStringLiteral("bmbh"), Edit25->text().isEmpty() ? QString() : bmbh},
            {QStringLiteral("rybm"), Edit25->text()},
            {QStringLiteral("ryzw"), Edit26->text()},
            {QStringLiteral("ryty"), CheckBox1->isChecked() ? QStringLiteral("Y") : QStringLiteral("N")},
            {QStringLiteral("rybz"), Memo1->toPlainText()}};
}

bool Tsp_ryadd_frm::saveAdd()
{
    const qv::RegisterNumbering &numbering = qv::staffNumbering();
    if (!numbering.automatic()) {
        // Trimmed in the field itself, so the duplicate check and the insert see the same text: "
        // 12 " is tested and stored as "12".
        Edit20->setText(Edit20->text().trimmed());
        if (Edit20->text().isEmpty()) {
            qv::showInfo(QStringLiteral("人员编号不能为空!"), this);
            Edit20->setFocus();
            return false;
        }
        if (exists(QStringLiteral("select 1 from sp_ryb where rybh = :n"), {{QStringLiteral("n"), Edit20->text()}})) {
            qv::showInfo(kDuplicateNumber, this);
            Edit20->setFocus();
            return false;
        }
    }
    Edit21->setText(Edit21->text().trimmed());
    if (Edit21->text().isEmpty()) {
        qv::showInfo(QStringLiteral("人员姓名不能为空!"), this);
        Edit21->setFocus();
        return false;
    }
    // Names may repeat, unlike numbers: an existing one leads to a question, and a yes carries on
    // with the save.
    if (exists(QStringLiteral("select 1 from sp_ryb where ryxm = :n"), {{QStringLiteral("n"), Edit21->text()}})
        && !qv::askYesNo(QStringLiteral("已经存在这个人员姓名了,还要添加吗?"), this)) {
        Edit21->setFocus();
        return false;
    }
    if (!checkDepartment())
        return false;
    QSqlDatabase db = qv::conn();
    try {
        qv::Transaction tx(db);
        // The draw belongs to the same transaction as the insert, so a failed save takes the drawn
        // number back with it. A retry draws again and overwrites what Edit20 shows.
        if (numbering.automatic()) {
            const QString number = numbering.draw();
            if (number.isEmpty()) {
                tx.rollback();
                qv::showInfo(QStringLiteral("生成编号时出现错误!"), this);
                return false;
            }
            Edit20->setText(number);
        }
        // Placed after the draw so that it covers typed and drawn numbers alike.
        if (Edit20->text() == QLatin1String("00000")) {
            tx.rollback();
            qv::showInfo(kAdminNumber, this);
            return false;
        }
        const QVariantMap stored = qv::insertRow(db, QStringLiteral("sp_ryb"), values());
        tx.commit();
        // Follows the commit, so the list never shows a row that was rolled back; stored is what
        // insertRow returned rather than the raw inputs.
        qv::showStoredRow(ADOQuery_gd_temp, stored, true);
    } catch (const qv::DbError &e) {
        // a number typed or saved elsewhere meanwhile collides on the key
        if (e.sqlState == QLatin1String("23505") && !numbering.automatic()) {
            // 23505 is PostgreSQL's code for a unique violation. The exists() check above cannot
            // rule it out, as another user may save the number in between. With automatic
            // numbering there is no typed number to correct, so that case gets the general message
            // below.
            qv::showInfo(kDuplicateNumber, this);
            Edit20->setFocus();
            return false;
        }
        qv::showInfo(qv::saveFailureText(e, kSaveFailed), this);
        return false;
    } catch (const std::exception &e) {
        qv::showInfo(qv::saveFailureText(e, kSaveFailed), this);
        return false;
    }
    return true;
}

bool Tsp_ryadd_frm::saveUpdate()
{
    qv::Dataset &ds = *ADOQuery_gd_temp;
    Edit21->setText(Edit21->text().trimmed());
    const QString name = Edit21->text();
    if (name.isEmpty()) {
        qv::showInfo(QStringLiteral("人员姓名不能为空!"), this);
        Edit21->setFocus();
        return false;
    }
    const QString oldNumber = ds.str(QStringLiteral("rybh"));
    const QString oldName = ds.str(QStringLiteral("ryxm"));
    // A change of case alone, such as "Li" to "LI", raises no question. The row's own number is
    // excluded from the search, or the person would count as their own duplicate.
    if (name.toUpper() != oldName.toUpper()
        && exists(QStringLiteral("select 1 from sp_ryb where ryxm = :n and rybh <> :b"),
                  {{QStringLiteral("n"), name}, {QStringLiteral("b"), oldNumber}})
        && !qv::askYesNo(QStringLiteral("已经存在这个人员姓名了,还要修改吗?"), this)) {
        Edit21->setFocus();
        return false;
    }
    if (!checkDepartment())
        return false;
    if (Edit20->text() == QLatin1String("00000")) {
        qv::showInfo(kAdminNumber, this);
        return false;
    }
    QSqlDatabase db = qv::conn();
    try {
        qv::Transaction tx(db);
        // Runs in the same transaction as the staff row, so operator and staff member change
        // together or not at all. This comparison does respect case, so "Li" to "LI" reaches the
        // operator as well. Staff without an operator simply match no row.
        if (Edit20->text() != oldNumber || name != oldName)
            qv::exec(db, QStringLiteral("update sp_czyb set czybh = :nb, czyxm = :nm where czybh = :old"),
                     {{"nb", Edit20->text()}, {"nm", name}, {"old", oldNumber}});
        QVariantMap v = values();
        // The number stays as stored; the row is found by id instead.
        v.remove(QStringLiteral("rybh"));
        const QVariantMap stored = qv::updateRowById(db, QStringLiteral("sp_ryb"), ds.value(QStringLiteral("id")), v);
        tx.commit();
        qv::showStoredRow(ADOQuery_gd_temp, stored, false);
    } catch (const std::exception &e) {
        qv::showInfo(qv::saveFailureText(e, kSaveFailed), this);
        return false;
    }
    return true;
}

bool Tsp_ryadd_frm::inputKey(QObject *watched, int key)
{
    // Keys from other inputs are reported as not handled, and the suggestion list sees those
    // pressed in the name field alone.
    return watched == Edit21 && m_names->keyPressed(key);
}
