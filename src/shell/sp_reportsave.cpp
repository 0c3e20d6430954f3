/*
 * Offers the operator the places a designed template can be stored and carries out the choice.
 * Each button calls saveToLocal, saveToDatabase or both, and the dialog closes as accepted only
 * when every step it started returned true; after a failure or a cancel it stays open for another
 * try. Both routines work on Report1, design_report_id and design_report_caption, which have to be
 * set before a button is pressed. Exceptions are caught inside the two routines and turned into
 * messages, so the button handlers deal with plain true or false.
 */
#include "shell/sp_reportsave.h"
#include "platform/ui/bare_dialog.h"

#include "platform/core/desktop.h"
#include "platform/core/messages.h"
#include "platform/db/db.h"
#include "platform/db/lock_wait.h"
#include "platform/report/report.h"
#include "shell/sp_public_unit.h"

#include <QDateTime>
#include <QFileDialog>
#include <QFileInfo>
#include <QPushButton>
#include <QVBoxLayout>

// A QPointer turns null by itself when the dialog is destroyed, so it never dangles.
QPointer<Tsp_reportsave_frm> sp_reportsave_frm;

namespace {

// The template row: created on the first save of a key (both templates the
// saved one), afterwards only the current template and the audit columns
// change, so a restore brings back the first saved version. One statement,
// so two workstations saving a new key at once cannot both insert.
const QString kSaveSql = QStringLiteral(
    "insert into sp_reportb (bbbh, bbmc, zdybb, mrbb, cj_rbh, cj_rxm, cj_rq) "
    "values (:bbbh, :bbmc, :zdybb, :mrbb, :czybh, :czyxm, clock_timestamp()::timestamp(3)) "
    "on conflict (bbbh) do update set bbbh = excluded.bbbh, bbmc = excluded.bbmc, zdybb = excluded.zdybb, "
    "cj_rbh = excluded.cj_rbh, cj_rxm = excluded.cj_rxm, cj_rq = excluded.cj_rq");

} // namespace

// bb_save is kept as a reference, so the caller's variable has to outlive the dialog.
Tsp_reportsave_frm::Tsp_reportsave_frm(QWidget *owner, bool &bb_save) : QDialog(owner), m_bbSave(bb_save)
{
    setObjectName(QStringLiteral("sp_reportsave_frm"));
    setWindowTitle(QStringLiteral("保存报表"));

    SaveDialog1 = new QFileDialog(this);
    SaveDialog1->setObjectName(QStringLiteral("SaveDialog1"));
    // Qt expects this option to be set before the dialog's other properties.
    SaveDialog1->setOption(QFileDialog::DontUseNativeDialog, true);
    SaveDialog1->setAcceptMode(QFileDialog::AcceptSave);
    SaveDialog1->setFileMode(QFileDialog::AnyFile);
    SaveDialog1->setDirectory(qv::dialogDir());

    auto make = [this](const char *name, const QString &caption) {
        auto *b = new QPushButton(caption, this);
        b->setObjectName(QLatin1String(name));
        b->setMinimumWidth(180);
        return b;
    };
    Button1 = make("Button1", QStringLiteral("保存到数据库"));
    Button2 = make("Button2", QStringLiteral("保存到本地"));
    Button3 = make("Button3", QStringLiteral("保存到本地与数据库"));
    Button4 = make("Button4", QStringLiteral("退出"));
    auto *layout = new QVBoxLayout(this);
    for (QPushButton *b : {Button1, Button2, Button3, Button4})
        layout->addWidget(b);
    // Ties the dialog to the size its layout asks for, so it cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(Button1, &QPushButton::clicked, this, &Tsp_reportsave_frm::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &Tsp_reportsave_frm::Button2Click);
    connect(Button3, &QPushButton::clicked, this, &Tsp_reportsave_frm::Button3Click);
    connect(Button4, &QPushButton::clicked, this, &Tsp_reportsave_frm::Button4Click);
    qv::withoutTitleButtons(this); // a fixed dialog whose title bar has no buttons
}

Tsp_reportsave_frm::~Tsp_reportsave_frm() = default;

QString Tsp_reportsave_frm::withTemplateExtension(const QString &fileName)
{
    // The comparison ignores letter case: a name already ending in the extension in capitals comes
    // back unchanged instead of getting a second one.
    const QString ext = QLatin1Char('.') + qv::kReportFileExt;
    if (fileName.endsWith(ext, Qt::CaseInsensitive))
        return fileName;
    return fileName + ext;
}

// Cancelling the file dialog or declining to overwrite returns false silently; only an exception
// brings a message.
bool Tsp_reportsave_frm::saveToLocal()
{
    try {
        SaveDialog1->setWindowTitle(QStringLiteral("保存"));
        SaveDialog1->setNameFilter(qv::kReportFileExt.toUpper() + QStringLiteral(" (*.") + qv::kReportFileExt +
                                   QLatin1Char(')'));
        // Proposes the caption followed by 14 digits of local time down to the second, so repeated
        // saves get different names.
        SaveDialog1->selectFile(design_report_caption +
                                QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddhhmmss")));
        if (qv::showModal(SaveDialog1) != QDialog::Accepted || SaveDialog1->selectedFiles().isEmpty())
            return false;
        const QString file = withTemplateExtension(SaveDialog1->selectedFiles().constFirst());
        qv::rememberDialogDir(file);
        // Tested on the completed name, because adding the extension may have turned the typed
        // name into that of an existing file.
        if (QFileInfo::exists(file) && !qv::askConfirm(QStringLiteral("文件已经存在,要覆盖吗?"), this))
            return false;
        if (!Report1)
            throw qv::ReportError(QStringLiteral("no report"));
        Report1->saveToFile(file);
        return true;
    } catch (const std::exception &e) {
        qv::showInfo(qv::failureText(e, QStringLiteral("保存报表到本地时发生错误!")), this);
        return false;
    }
}

// The template is turned into bytes before the connection is checked and the transaction opened,
// so a missing or unwritable report never reaches the database.
bool Tsp_reportsave_frm::saveToDatabase()
{
    QByteArray bytes;
    QSqlDatabase db;
    try {
        if (!Report1)
            throw qv::ReportError(QStringLiteral("no report"));
        bytes = Report1->saveToBytes();
        if (!qv::ensureConnected(qv::kConnAccountSet))
            throw qv::ReportError(QStringLiteral("not connected"));
        db = qv::conn(qv::kConnAccountSet);
    } catch (const std::exception &e) {
        qv::showInfo(qv::failureText(e, QStringLiteral("保存报表到数据库发生错误!")), this);
        return false;
    }
    try {
        qv::Transaction tx(db);
        // Both template columns get the same bytes, but mrbb counts only on insert. Saving A and
        // then B under one key leaves zdybb = B and mrbb = A; bbmc follows the latest caption.
        qv::exec(db, kSaveSql,
                 {{"bbbh", design_report_id},
                  {"bbmc", design_report_caption},
                  {"zdybb", bytes},
                  {"mrbb", bytes},
                  {"czybh", cur_user.czybh},
                  {"czyxm", cur_user.czyxm}});
        tx.commit();
        return true;
    } catch (const std::exception &e) {
        qv::showInfo(qv::failureText(e, QStringLiteral("保存报表到数据库时发生错误!")), this);
        return false;
    }
}

void Tsp_reportsave_frm::Button1Click()
{
    if (saveToDatabase())
        done(QDialog::Accepted);
}

void Tsp_reportsave_frm::Button2Click()
{
    if (saveToLocal())
        done(QDialog::Accepted);
}

void Tsp_reportsave_frm::Button3Click()
{
    // The local file comes first: if it is cancelled or fails, the database is not touched. If the
    // database step fails afterwards, the file already written stays and the dialog remains open.
    if (saveToLocal() && saveToDatabase())
        done(QDialog::Accepted);
}

void Tsp_reportsave_frm::Button4Click()
{
    m_bbSave = false;
    // done() is called directly because reject() is overridden to do nothing and would leave the
    // dialog open.
    done(QDialog::Rejected);
}
