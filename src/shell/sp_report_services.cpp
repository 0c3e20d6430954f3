/*
 * Loads report templates from the account set's database, binds a job's rows to them and previews,
 * designs, exports or prints the result. Jobs share one report, frxReport1, and its three
 * datasets, so a load replaces what the previous job left there. A job passes through loadJob
 * (template, then datasets) and bindValues (texts) before it is shown; writeToFile also needs an
 * earlier loadForFiles, and printOnReceiptPrinter prints whatever the report holds at the time.
 * While the designer is open, the shared design_report_id tells the save callback which report is
 * being designed.
 */
#include "shell/sp_report_services.h"

#include "platform/core/messages.h"
#include "platform/db/db.h"
#include "platform/db/lock_wait.h"
#include "platform/report/report_designer.h"
#include "platform/report/report_preview.h"
#include "platform/report/report_render.h"
#include "platform/ui/window_owner.h"
#include "shell/sp_public_unit.h"
#include "shell/sp_reportsave.h"

#include <QMenu>
#include <QPrinter>
#include <QPrinterInfo>
#include <QScopeGuard>
#include <QWidget>

namespace qv {

namespace {

const QString kLoadSql = QStringLiteral("select zdybb from sp_reportb where bbbh = :bbbh limit 1");

// The guarded pointer turns null by itself when the host is destroyed with its main window, so
// reportHost() then answers null instead of a dangling pointer.
QPointer<ReportHost> &hostRef()
{
    static QPointer<ReportHost> host;
    return host;
}

/// Binds a report dataset to a window's data and names its fields: from the
/// grid's column titles ("Y") or from the fields' display labels.
void bindGroup(ReportDataset *ds, const QString &mode, const ReportSource &data, const GridColumns &grid)
{
    ds->bind(data);
    // The datasets are reused from job to job, so the names of the previous binding are dropped
    // before new ones are added.
    ds->clearAliases();
    // Any mode other than "Y" or "y", the empty one included, takes the field labels. With "Y", a
    // column titled "商品名称" on field spmc makes that title the alias of spmc, and a column with a
    // blank title adds none.
    if (mode.compare(QLatin1String("Y"), Qt::CaseInsensitive) == 0) {
        for (const GridColumn &c : grid)
            if (!c.title.trimmed().isEmpty())
                ds->addAlias(c.field, c.title);
    } else {
        const QStringList fields = ds->fieldNames();
        const QStringList labels = ds->fieldLabels();
        for (int i = 0; i < fields.size(); ++i)
            ds->addAlias(fields.at(i), labels.value(i));
    }
}

/// Sets a shared variable for the lifetime of a scope, then empties it.
class DesignScope {
public:
    DesignScope(const QString &id, const QString &caption)
    {
        design_report_id = id;
        design_report_caption = caption;
    }
    // With the id empty again, frxDesigner1SaveReport refuses to save. As a destructor this also
    // runs when the designer leaves by an exception.
    ~DesignScope()
    {
        design_report_id.clear();
        design_report_caption.clear();
    }
};

} // namespace

ReportHost *reportHost() { return hostRef(); }
void setReportHost(ReportHost *host) { hostRef() = host; }

ReportHost *reportHostFor(QWidget *parent)
{
    ReportHost *host = hostRef();
    if (!host)
        showInfo(kMsgNoReportHost, parent);
    return host;
}

// The host belongs to the main window, and the report and datasets belong to the host, so all of
// them are destroyed together. loadJob relies on the roles fixed here: frxDBDataset1 takes a job's
// lines, frxDBDataset2 its header and frxDBDataset3 its second lines.
ReportHost::ReportHost(QWidget *mainWindow) : QObject(mainWindow), m_main(mainWindow)
{
    setObjectName(QStringLiteral("reportHost"));
    frxReport1 = new Report(this);
    frxReport1->setObjectName(QStringLiteral("frxReport1"));
    // The masks are read from cur_sz whenever the report asks for them, so no copy made at
    // start-up can go stale after the settings change.
    frxReport1->setMaskSource([] { return ReportMasks{cur_sz.sl, cur_sz.dj, cur_sz.je}; });
    frxDBDataset1 = new ReportDataset(QStringLiteral("明细"), this);
    frxDBDataset1->setObjectName(QStringLiteral("frxDBDataset1"));
    frxDBDataset2 = new ReportDataset(QStringLiteral("主"), this);
    frxDBDataset2->setObjectName(QStringLiteral("frxDBDataset2"));
    frxDBDataset3 = new ReportDataset(QStringLiteral("明细2"), this);
    frxDBDataset3->setObjectName(QStringLiteral("frxDBDataset3"));
    frxReport1->addDataset(frxDBDataset1);
    frxReport1->addDataset(frxDBDataset2);
    frxReport1->addDataset(frxDBDataset3);
}

// Despite the name, the template comes from the table row whose bbbh is str_name, not from a file.
// The template is put in place before the datasets are bound; a failed query or an unreadable
// template returns false before any binding.
bool ReportHost::report_LoadFromFile(Report *frxReport, ReportDataset *frxDBDataset01, const QString &str_name,
                                     const QString &str_data01, const ReportSource &DataSet_temp01,
                                     const GridColumns &DBGridEh01, ReportDataset *frxDBDataset02,
                                     const QString &str_data02, const ReportSource &DataSet_temp02,
                                     const GridColumns &DBGridEh02, ReportDataset *frxDBDataset03,
                                     const QString &str_data03, const ReportSource &DataSet_temp03,
                                     const GridColumns &DBGridEh03)
{
    if (!frxReport)
        return false;
    QByteArray bytes;
    bool found = false;
    try {
        QSqlQuery q = exec(conn(kConnAccountSet), kLoadSql, {{"bbbh", str_name}});
        if (q.next()) {
            // Kept apart from the bytes: a row whose zdybb is null or empty still counts as found
            // and goes to loadFromBytes, while only a missing row leads to the sample page.
            found = true;
            bytes = q.value(0).toByteArray();
        }
    } catch (const std::exception &e) {
        ensureConnected(kConnAccountSet);
        showInfo(qv::failureText(e, QStringLiteral("查询报表时出现错误,可能是数据库连接中断引起的!")), ownerFor(nullptr));
        return false;
    }
    // A key without a template of its own prints the sample page of the
    // window's own rows, never whatever template was loaded last.
    if (!found)
        frxReport->resetToSample();
    if (found) {
        try {
            frxReport->loadFromBytes(bytes);
        } catch (const std::exception &e) {
            ensureConnected(kConnAccountSet);
            showInfo(qv::failureText(e, QStringLiteral("查询报表出现错误,可能是数据库连接中断引起的!")), ownerFor(nullptr));
            return false;
        }
    }
    return bindDatasets(frxReport, frxDBDataset01, str_data01, DataSet_temp01, DBGridEh01, frxDBDataset02, str_data02,
                        DataSet_temp02, DBGridEh02, frxDBDataset03, str_data03, DataSet_temp03, DBGridEh03);
}

bool ReportHost::bindDatasets(Report *frxReport, ReportDataset *frxDBDataset01, const QString &str_data01,
                              const ReportSource &DataSet_temp01, const GridColumns &DBGridEh01,
                              ReportDataset *frxDBDataset02, const QString &str_data02,
                              const ReportSource &DataSet_temp02, const GridColumns &DBGridEh02,
                              ReportDataset *frxDBDataset03, const QString &str_data03,
                              const ReportSource &DataSet_temp03, const GridColumns &DBGridEh03)
{
    try {
        // The host's own second and third datasets outlive a job. Without this switch, a job with
        // lines only would still have the previous job's header enabled.
        frxDBDataset2->setEnabled(frxDBDataset02 != nullptr);
        frxDBDataset3->setEnabled(frxDBDataset03 != nullptr);
        // The entries refer to the caller's arguments without copying them, so the table is valid
        // only during this call. A null dataset marks a group the job doesn't have, and the loop
        // skips it.
        const struct {
            ReportDataset *ds;
            const QString &mode;
            const ReportSource &data;
            const GridColumns &grid;
        } groups[] = {{frxDBDataset01, str_data01, DataSet_temp01, DBGridEh01},
                      {frxDBDataset02, str_data02, DataSet_temp02, DBGridEh02},
                      {frxDBDataset03, str_data03, DataSet_temp03, DBGridEh03}};
        for (const auto &g : groups) {
            if (!g.ds)
                continue;
            frxReport->addDataset(g.ds);
            bindGroup(g.ds, g.mode, g.data, g.grid);
        }
        // resetToSample ran before this job's data was bound, so the sample can follow the job's
        // fields only when it is refreshed after the loop.
        frxReport->refreshSample();
        return true;
    } catch (const std::exception &) {
        return false;
    }
}

void ReportHost::report_savetext(Report *frxReport, const QString &str_name, const QString &str_text)
{
    if (frxReport)
        frxReport->setObjectText(str_name, str_text);
}

void ReportHost::report_visibled(Report *frxReport, const QString &str_name, bool boo_true)
{
    if (frxReport)
        frxReport->setObjectVisible(str_name, boo_true);
}

// The argument is ignored: the company name always goes into YMemo100 of frxReport1. bindValues
// calls this first, so a job's setMemos may still overwrite the text.
void ReportHost::frxReport(Report *)
{
    report_savetext(frxReport1, QStringLiteral("YMemo100"), cur_company.gsmc);
}

// The designer's save callback. It works only while a DesignScope holds an id, and the second
// argument isn't read, so saving and saving under a new name go through the same dialog. The
// dialog is deleted on both the normal and the exception path, so nothing of it carries over to
// the next save.
bool ReportHost::frxDesigner1SaveReport(Report *Report, bool)
{
    if (design_report_id.isEmpty())
        return false;
    try {
        // the designer saving is the window in front: the dialog belongs to it
        if (!sp_reportsave_frm)
            sp_reportsave_frm = new Tsp_reportsave_frm(ownerFor(nullptr), bb_save);
        sp_reportsave_frm->Report1 = Report;
        // Set before the dialog opens because leaving it by 退出 clears it; a value left false by an
        // earlier cancel would make a good save look refused.
        bb_save = true;
        const int result = showModal(sp_reportsave_frm);
        delete sp_reportsave_frm.data();
        // a save closes the dialog accepted, 退出 rejected with bb_save false
        return bb_save && result == QDialog::Accepted;
    } catch (const std::exception &) {
        delete sp_reportsave_frm.data();
        return false;
    }
}

QWidget *ReportHost::ownerFor(QWidget *opener) const
{
    if (QWidget *owner = owningWindow(opener))
        return owner;
    return m_main.data();
}

// The preview works on frxReport1 itself, not on a copy, so a page set up in it stays in the
// report; previewDesigned depends on this.
void ReportHost::preview(QWidget *parent)
{
    ReportPreview dialog(frxReport1, ownerFor(parent));
    showModal(&dialog);
}

void ReportHost::designer(std::function<void(QWidget *parent)> preview, QWidget *parent)
{
    ReportDesigner dialog(frxReport1, [this](Report *r, bool saveAs) { return frxDesigner1SaveReport(r, saveAs); },
                          ownerFor(parent), std::move(preview));
    showModal(&dialog);
}

// Texts are written in order, company name first and then the job's own, before readMemos looks at
// them. A job without readMemos is accepted; when readMemos answers false the callers must not
// show or export the report.
bool ReportHost::bindValues(const ReportJob &job)
{
    frxReport(frxReport1);
    if (job.setMemos)
        job.setMemos(*this);
    return !job.readMemos || job.readMemos(*this);
}

// Previews the template as it stands in the designer, unsaved changes included, so nothing is
// reloaded. bindValues writes this job's texts into that same template, so a copy is taken first
// and put back afterwards, or those texts would be saved as part of the design.
void ReportHost::previewDesigned(const ReportJob &job, QWidget *parent)
{
    const ReportTemplate designed = frxReport1->tmpl();
    const bool modified = frxReport1->isModified();
    const auto restore = qScopeGuard([&] {
        // keep a page set up in the preview, as a preview from printing does
        ReportTemplate back = designed;
        back.page = frxReport1->tmpl().page;
        frxReport1->tmpl() = back;
        // An untouched design stays unmodified when the page is unchanged, but changing the page
        // from upright to landscape in the preview marks it modified, so the new page counts as
        // something to save.
        frxReport1->setModified(modified || !(back.page == designed.page));
    });
    if (bindValues(job))
        preview(parent);
}

// With templateToo false only the rows are bound again and the template in memory is kept, without
// a database read. The empty static binding gives absent parts something to refer to; it is the
// null dataset that marks them as absent.
bool ReportHost::loadJob(const ReportJob &job, bool templateToo)
{
    static const ReportBinding none;
    const ReportBinding &l = job.lines ? *job.lines : none;
    const ReportBinding &h = job.header ? *job.header : none;
    const ReportBinding &l2 = job.lines2 ? *job.lines2 : none;
    if (!templateToo)
        return bindDatasets(frxReport1, job.lines ? frxDBDataset1 : nullptr, l.aliasMode, l.data, l.grid,
                            job.header ? frxDBDataset2 : nullptr, h.aliasMode, h.data, h.grid,
                            job.lines2 ? frxDBDataset3 : nullptr, l2.aliasMode, l2.data, l2.grid);
    return report_LoadFromFile(frxReport1, job.lines ? frxDBDataset1 : nullptr, job.key, l.aliasMode, l.data, l.grid,
                               job.header ? frxDBDataset2 : nullptr, h.aliasMode, h.data, h.grid,
                               job.lines2 ? frxDBDataset3 : nullptr, l2.aliasMode, l2.data, l2.grid);
}

bool ReportHost::loadForFiles(const ReportJob &job)
{
    // Cleared before the load, so after a failure writeToFile refuses to run instead of using the
    // template of an earlier job. The copy below is taken before bindValues has changed any text.
    m_loadedForFiles.reset();
    if (!loadJob(job))
        return false;
    m_loadedForFiles = frxReport1->tmpl();
    return true;
}

// Call loadForFiles once, then this for each document: three files cost one template read and
// three bindings. On failure `reason`, when given, receives the cause; on success it is left
// untouched.
bool ReportHost::writeToFile(const ReportJob &job, ReportFileFormat format, const QString &file, QString *reason)
{
    auto fail = [reason](const QString &why) {
        if (reason)
            *reason = why;
        return false;
    };
    // Each document starts from the template as loaded: a text emptied for
    // one customer's copy (its data field cleared) must not stay empty for
    // the next document. The job's rows may have moved since the load.
    if (!m_loadedForFiles)
        return fail(QStringLiteral("报表没有载入"));
    frxReport1->tmpl() = *m_loadedForFiles;
    if (!loadJob(job, false))
        return fail(QStringLiteral("报表数据不能绑定"));
    if (!bindValues(job))
        return fail(QStringLiteral("报表的文字不能读取"));
    PreparedReport prepared;
    try {
        prepared = frxReport1->prepare();
    } catch (const std::exception &e) {
        return fail(QStringLiteral("报表不能生成(%1)").arg(QString::fromLocal8Bit(e.what())));
    }
    QString error;
    const bool ok = format == ReportFileFormat::Xls ? exportXls(prepared, file, &error)
                                                    : exportJpegStacked(prepared, file, 150, &error);
    return ok || fail(error);
}

void ReportHost::print(const ReportJob &job)
{
    // The refresh comes before the load so that the datasets are bound to the rows it brings in.
    if (job.refresh)
        job.refresh();
    if (!loadJob(job)) {
        showInfo(kReportError, job.window);
        return;
    }
    if (bindValues(job))
        preview(job.window);
}

void ReportHost::design(const ReportJob &job)
{
    if (job.refresh)
        job.refresh();
    if (!loadJob(job)) {
        showInfo(kReportError, job.window);
        return;
    }
    // Must outlive the modal designer below, since the id is read at each save and not when the
    // designer opens.
    DesignScope scope(job.key, job.caption);
    try {
        // bindValues isn't called for the designer itself, only inside this preview callback, so
        // the operator edits the template's own texts and not one job's values. The callback keeps
        // its own copy of the job.
        designer([this, job](QWidget *parent) { previewDesigned(job, parent); }, job.window);
    } catch (const std::exception &) {
        // the variables are emptied by the scope; the designer reports its own errors
    }
}

void ReportHost::restoreInitial(const ReportJob &job)
{
    if (!askYesNo(QStringLiteral("将会恢复到第一次使用系统时的报表,您设计的报表将会删除掉,真的要恢复吗?"), !job.takesScans,
                  job.window))
        return;
    if (restore_report(job.key))
        showInfo(QStringLiteral("恢复初始报表成功!"), job.window);
    else
        showInfo(kReportError, job.window);
}

// The job is a function called at each click, so it describes the window's rows at that moment and
// not when the menu was built. The connections end with the menu, and the guarded pointer covers a
// menu that outlives the host.
QMenu *ReportHost::printMenu(QWidget *parent, std::function<ReportJob()> job)
{
    auto *menu = new QMenu(parent);
    menu->setObjectName(QStringLiteral("ReportMenu"));
    QAction *print = menu->addAction(QStringLiteral("打印"));
    print->setObjectName(QStringLiteral("ReportPrint"));
    QAction *design = menu->addAction(QStringLiteral("设计"));
    design->setObjectName(QStringLiteral("ReportDesign"));
    QAction *restore = menu->addAction(QStringLiteral("设计(恢复初始报表)"));
    restore->setObjectName(QStringLiteral("ReportRestore"));
    QPointer<ReportHost> self(this);
    connect(print, &QAction::triggered, menu, [self, job] {
        if (self)
            self->print(job());
    });
    connect(design, &QAction::triggered, menu, [self, job] {
        if (self)
            self->design(job());
    });
    connect(restore, &QAction::triggered, menu, [self, job] {
        if (self)
            self->restoreInitial(job());
    });
    return menu;
}

// A missing setting leaves the name empty, which makes printOnReceiptPrinter use the system's
// default printer. On a database error the name read earlier is kept, because it is assigned only
// after the query succeeds.
bool ReportHost::loadReceiptPrinter(QSqlDatabase local)
{
    try {
        const QVariant name = scalar(local, QStringLiteral("select sz from sp_pos_kdszb where gjz = 'pos_print'"));
        receiptPrinter = name.isValid() ? name.toString().trimmed() : QString();
        return true;
    } catch (const std::exception &) {
        return false;
    }
}

// Prints frxReport1 as it stands: loading the template, binding the rows and writing the texts
// must be done before. A filled receiptPdfFile sends the pages to that file, and no printer is
// looked up.
bool ReportHost::printOnReceiptPrinter(QString *reason)
{
    auto fail = [reason](const QString &why) {
        if (reason)
            *reason = why;
        return false;
    };
    PreparedReport prepared;
    try {
        prepared = frxReport1->prepare();
    } catch (const std::exception &e) {
        return fail(QStringLiteral("报表不能生成(%1)").arg(QString::fromLocal8Bit(e.what())));
    }
    if (!receiptPdfFile.isEmpty()) {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(receiptPdfFile);
        return printReport(prepared, printer) || fail(QStringLiteral("不能写入文件 %1").arg(receiptPdfFile));
    }
    // The printer is checked before a painter starts on it: a painter on a
    // printer that is not there only writes "QPainter::begin(): Returned
    // false" to the console.
    QPrinterInfo info;
    if (receiptPrinter.isEmpty()) {
        info = QPrinterInfo::defaultPrinter();
        if (info.isNull())
            return fail(QStringLiteral("这台电脑没有可用的打印机"));
    } else {
        // Case doesn't matter, so a setting "bar" finds a printer "BAR". When none matches, info
        // stays null and the print is refused; a named printer is not replaced by the default one.
        for (const QPrinterInfo &p : QPrinterInfo::availablePrinters())
            if (p.printerName().compare(receiptPrinter, Qt::CaseInsensitive) == 0)
                info = p;
        if (info.isNull())
            return fail(QStringLiteral("找不到打印机“%1”").arg(receiptPrinter));
    }
    QPrinter printer(info, QPrinter::HighResolution);
    printer.setDocName(frxReport1->objectName());
    if (!printer.isValid() || !printReport(prepared, printer))
        return fail(QStringLiteral("打印机“%1”不能开始打印").arg(info.printerName()));
    return true;
}

} // namespace qv

// Overwrites the designed template zdybb with the initial one in mrbb, which itself stays as it
// is, so this can be repeated. Template, operator and time change in one statement and can't get
// out of step. The report in memory isn't touched; the next load brings in the restored template.
bool restore_report(const QString &bbbh)
{
    try {
        qv::exec(qv::conn(qv::kConnAccountSet),
                 QStringLiteral("update sp_reportb set zdybb = mrbb, cj_rbh = :czybh, cj_rxm = :czyxm, "
                                "cj_rq = clock_timestamp()::timestamp(3) where bbbh = :bbbh"),
                 {{"czybh", cur_user.czybh}, {"czyxm", cur_user.czyxm}, {"bbbh", bbbh}});
        return true;
    } catch (const std::exception &e) {
        qv::ensureConnected(qv::kConnAccountSet);
        qv::showInfo(qv::failureText(e, QStringLiteral("恢复报表时出现错误,可能是数据库连接中断引起的!")));
        return false;
    }
}
