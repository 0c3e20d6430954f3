#pragma once
// The main window's report services: the shared report frxReport1 with its
// three datasets ("明细", "主", "明细2"), loading a key's template from
// sp_reportb, the named texts, the designer's save, and the flow every
// printing window follows (打印 / 设计 / 设计(恢复初始报表)).
//
// A list window prints like this:
//
//   qv::ReportJob job;
//   job.key = objectName();                  // "sp_jrdgl_frm"
//   job.caption = windowTitle();
//   job.window = this;
//   job.refresh = [this] { reloadCurrent(); };
//   job.header = qv::ReportBinding{"N", {headerModel, fields, labels}};
//   job.lines = qv::ReportBinding{"Y", {linesModel, fields}, gridColumns};
//   job.setMemos = [this](qv::ReportHost &h) {
//       h.report_savetext(h.frxReport1, "YMemo18", cur_user.czyxm);
//       h.report_savetext(h.frxReport1, "YMemo88", amount_in_words(total));
//   };
//   printButton->setMenu(host.printMenu(this, [=] { return job; }));
#include "platform/report/report.h"
#include "platform/report/report_dataset.h"

#include <QObject>
#include <QPointer>
#include <QSqlDatabase>
#include <QString>

#include <functional>
#include <optional>

class QMenu;
class QWidget;

namespace qv {

class ReportHost;

/// One dataset group of a printing window.
struct ReportBinding {
    /// "Y": aliases from the grid's column titles; otherwise from the fields'
    /// display labels.
    QString aliasMode = QStringLiteral("N");
    ReportSource data;
    GridColumns grid;
};

/// What a printing window hands to the print flow.
struct ReportJob {
    QString key;             ///< the report key: the window's name, suffixed for a second template
    QString caption;         ///< the window's caption (the template's name when saved)
    QWidget *window = nullptr;
    /// A scanner types at the window (the counter): the restore question
    /// preselects 否, so a code's Enter keeps the designed template.
    bool takesScans = false;
    std::function<void()> refresh;          ///< reloads the window's data before printing
    std::optional<ReportBinding> lines;     ///< "明细"
    std::optional<ReportBinding> header;    ///< "主"
    std::optional<ReportBinding> lines2;    ///< "明细2"
    std::function<void(ReportHost &)> setMemos; ///< the window's named objects
    /// Named texts that need a query, read after setMemos (a member's balance
    /// on the counter's receipt). False stops the print: the job has told the
    /// operator, and nothing is previewed.
    std::function<bool(ReportHost &)> readMemos;
};

/// The files a prepared report is written to without a preview.
enum class ReportFileFormat {
    Xls,  ///< the texts of all pages in one worksheet of an Excel 97-2003 workbook
    Jpeg, ///< one picture with every page, one below the other
};

inline const QString kReportError = QStringLiteral("出现错误,可能是数据库连接中断引起的!");

/// The report objects and services the main window owns.
class ReportHost : public QObject {
    Q_OBJECT
public:
    explicit ReportHost(QWidget *mainWindow);

    Report *frxReport1;
    ReportDataset *frxDBDataset1; ///< "明细"
    ReportDataset *frxDBDataset2; ///< "主"
    ReportDataset *frxDBDataset3; ///< "明细2"
    /// Result of the report-save dialog.
    bool bb_save = false;

    /// Loads the template of `str_name` into `frxReport` and binds up to three
    /// datasets; a key without a row prints the sample page of the bound
    /// rows, never the template loaded before; false after a message when the
    /// template cannot be read, false without one on other errors.
    bool report_LoadFromFile(Report *frxReport, ReportDataset *frxDBDataset01, const QString &str_name,
                             const QString &str_data01, const ReportSource &DataSet_temp01,
                             const GridColumns &DBGridEh01, ReportDataset *frxDBDataset02 = nullptr,
                             const QString &str_data02 = QString(), const ReportSource &DataSet_temp02 = {},
                             const GridColumns &DBGridEh02 = {}, ReportDataset *frxDBDataset03 = nullptr,
                             const QString &str_data03 = QString(), const ReportSource &DataSet_temp03 = {},
                             const GridColumns &DBGridEh03 = {});
    /// Sets the text of a named object (and clears its data field); a missing
    /// object is ignored.
    void report_savetext(Report *frxReport, const QString &str_name, const QString &str_text);
    /// Shows or hides a named object or band; a missing one is ignored.
    void report_visibled(Report *frxReport, const QString &str_name, bool boo_true);
    /// Puts the company name of the login into "YMemo100" of frxReport1.
    void frxReport(Report *frxReport);
    /// The designer's save: shows the save dialog for design_report_id.
    bool frxDesigner1SaveReport(Report *Report, bool SaveAs);

    /// Previews frxReport1 (a fresh preview of its current template and data)
    /// in a window belonging to the window of `parent` (ownerFor).
    void preview(QWidget *parent = nullptr);
    /// Opens the designer on frxReport1 (modal), belonging to the window of
    /// `parent` (ownerFor); its 预览 calls `preview` when set.
    void designer(std::function<void(QWidget *parent)> preview = {}, QWidget *parent = nullptr);
    /// The window a preview, designer or save dialog opened from `opener`
    /// belongs to, so it stands above it (also above a window filling the
    /// screen): the window holding `opener`, else the window in front, else
    /// the main window.
    QWidget *ownerFor(QWidget *opener) const;
    /// Puts what a print of `job` shows into frxReport1's named texts: the
    /// company name (YMemo100), then the job's own (amount in words …), then
    /// those it reads (readMemos). The one routine for printing and for the
    /// designer's preview; false when readMemos stopped it.
    bool bindValues(const ReportJob &job);

    /// 打印, 设计 and 设计(恢复初始报表) of a printing window; the preview,
    /// the designer and the messages belong to job.window.
    void print(const ReportJob &job);
    void design(const ReportJob &job);
    void restoreInitial(const ReportJob &job);
    /// The print button's menu with the three commands (actions
    /// "ReportPrint", "ReportDesign", "ReportRestore").
    QMenu *printMenu(QWidget *parent, std::function<ReportJob()> job);

    /// This computer's receipt printer: a printer (CUPS queue) name as
    /// QPrinterInfo lists it (letter case ignored); an empty name prints on
    /// the system's default printer. A name the system does not know is not
    /// replaced by another printer: the receipt fails and says so. The sale
    /// window sets it when it opens (loadReceiptPrinter).
    QString receiptPrinter;
    /// When not empty, receipts are written to this PDF file instead of going
    /// to a printer (a till without a printer, the tests).
    QString receiptPdfFile;
    /// Reads the printer name of this computer's local row "pos_print"
    /// (sp_pos_kdszb of the local POS database) into receiptPrinter; no row
    /// leaves the name empty. False, with the name unchanged, when the local
    /// database cannot be read.
    bool loadReceiptPrinter(QSqlDatabase local);
    /// Prepares frxReport1 as it is loaded and filled and prints it on the
    /// receipt printer, without a print dialog or print view. False, with the
    /// reason in *reason (unknown printer, no printer at all, a printer that
    /// does not start, a report that cannot be prepared), when nothing was
    /// printed; nothing is shown.
    bool printOnReceiptPrinter(QString *reason = nullptr);

    /// Loads the template of `job` with its datasets, as 打印 does but
    /// showing nothing after it; false when it cannot be read (the message of
    /// report_LoadFromFile shown). Then writeToFile() for each document.
    bool loadForFiles(const ReportJob &job);
    /// Binds `job`'s datasets to the loaded template again (their current
    /// rows may have moved), puts in its named texts, prepares frxReport1 and
    /// writes it to `file`, without a dialog or preview. False, with the
    /// reason in *reason, when nothing was written.
    bool writeToFile(const ReportJob &job, ReportFileFormat format, const QString &file, QString *reason = nullptr);

private:
    /// The template of job.key with the job's datasets; templateToo false:
    /// only the datasets, on the template already loaded.
    bool loadJob(const ReportJob &job, bool templateToo = true);
    bool bindDatasets(Report *frxReport, ReportDataset *frxDBDataset01, const QString &str_data01,
                      const ReportSource &DataSet_temp01, const GridColumns &DBGridEh01,
                      ReportDataset *frxDBDataset02, const QString &str_data02, const ReportSource &DataSet_temp02,
                      const GridColumns &DBGridEh02, ReportDataset *frxDBDataset03, const QString &str_data03,
                      const ReportSource &DataSet_temp03, const GridColumns &DBGridEh03);
    /// The designer's 预览 of `job`: binds the values for the preview only, so
    /// that the template being designed keeps its own texts.
    void previewDesigned(const ReportJob &job, QWidget *parent);
    QPointer<QWidget> m_main;
    /// The template as loadForFiles() read it.
    std::optional<ReportTemplate> m_loadedForFiles;
};

/// The main window's report host (set by the main window when it creates
/// its report objects).
ReportHost *reportHost();
void setReportHost(ReportHost *host);

inline const QString kMsgNoReportHost = QStringLiteral("报表服务没有启动,不能打印或设计报表!");
/// The report host for a print or design command: when there is none the
/// operator is told (kMsgNoReportHost, over `parent`) and null is returned.
ReportHost *reportHostFor(QWidget *parent);

} // namespace qv

/// Puts the initial template of `bbbh` back as its current one. True also for
/// a key without a row; false after a message when the update fails.
bool restore_report(const QString &bbbh);
