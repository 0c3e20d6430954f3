#pragma once
// The register import frame: a small dialog that reads the first worksheet of
// an .xls workbook (a path ending in ".xls" in any letter case; any other,
// .xlsx included, is "路径所指向的文件不是Excel表!"), finds the register's columns by their titles in
// row 1, checks and writes each following row in one transaction and
// commits only when every row passed ("记录数", the count row of a grid
// export, ends the data). A refused row rolls the whole run back and names
// its sheet row: "Excel第N行:…". The progress dialog's stop rolls back too.
//
// The workbook is read on a worker thread inside the progress dialog
// ("正在读取Excel文件..."): the program keeps answering, and 中断 ends the
// run before anything is written; the reader stops at its next row and lets
// go what it read. The rows are walked from one that holds a value to the
// next (a value at the sheet's far corner is one step); every such row,
// written or skipped, steps the bar and lets the dialog answer. The duplicate-name question has a third
// button, 中断, which ends the run as the dialog's 中断 does. Numbers drawn
// for the rows (next_doc_number) go through one qv::SerialBatch: the
// counter is locked at the first number and written once, at the commit.
//
// An instance derives and supplies its titles (titles()), a per-run start
// (beginRun(), inside the transaction) and the row itself (importRow(), which
// throws qv::Refusal with the message after "Excel第N行:").
#include "platform/dataset/dataset.h"
#include "platform/db/db.h"
#include "platform/db/refusal.h"
#include "platform/excel/workbook_reader.h"

#include <QDialog>
#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>
#include <initializer_list>
#include <memory>
#include <utility>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QToolButton;

namespace qv {

/// The values of one sheet row by column title (trimmed text).
class ImportRow {
public:
    int number = 0; ///< the row number the operator sees (2 = first data row)
    QString value(const QString &title) const { return m_values.value(title); }
    QHash<QString, QString> m_values;
};

/// An import dialog's instructions as paragraphs: `lines` are the lines of
/// the instruction memo as designed (cut at its width, mid-word); each
/// numbered item ("2.…") starts a paragraph, the rest join on.
QString instructionText(const QStringList &lines);

// Checks of a sheet row's cells. `n` leads the refusal (the row's name or
// number), `what` is the column's title.
/// The first column of the look-up `sql` (one bound value :v); *ok false
/// when it has no row.
QString importLookup(QSqlDatabase db, const QString &sql, const QString &value, bool *ok);
/// Whether the look-up `sql` (one bound value :v) has a row.
bool importFound(QSqlDatabase db, const QString &sql, const QString &value);
/// A Y/N cell: empty is "N", letters in either case; anything else refused.
QString importFlag(const QString &text, const QString &n, const QString &what);
/// A number cell that may not be below zero (nor above `max` when it is not
/// negative); refused when it is no number.
double importNumber(const QString &text, const QString &n, const QString &what, double max = -1);

/// Refuses a row whose cell under `title` is longer than `column` of `table`
/// (qv::textLength): qv::Refusal(lead + title + "的长度不能超过N个字符!").
void importTextLength(const ImportRow &row, const QString &lead, const QString &title, const QString &table,
                      const QString &column);

/// The progress dialog's text while the workbook is read.
extern const QString kReadingText;

/// The message of a run that failed for an unexpected reason.
inline const QString kImportFailedText = QStringLiteral("导入数据时出现错误!");

/// What a stoppable read of a workbook gives: its first worksheet, or (the
/// sheet null) the reader's error, "无法打开Excel文件:" and the reason.
struct WorkbookRead {
    QString error;
    Sheet sheet;
};

/// Reads the first worksheet of the workbook at `path` (any the reader
/// opens) on a worker thread inside the progress window
/// ("正在读取Excel文件...", qv::runStoppable): the program keeps answering,
/// and 中断 returns nullptr at once while the reader stops at its next row,
/// letting go what it read. Every place that reads a workbook an operator
/// chose reads it through this.
std::shared_ptr<const WorkbookRead> readWorkbook(const QString &path);

/// Whether an import reads the workbook at `path`: it ends in ".xls", in any
/// letter case (the ▼ offers "Microsoft Excel(*.xls)").
bool isImportWorkbookPath(const QString &path);

class ExcelImportDialog : public QDialog {
    Q_OBJECT
public:
    /// `duplicateOption`: caption of CheckBox2 ("姓名重复提示"); `instructions`: Memo1's lines.
    ExcelImportDialog(const QString &caption, const QString &duplicateOption, const QStringList &instructions,
                      QWidget *parent = nullptr);

    Dataset *ADOQuery_gd_temp = nullptr; ///< the list window's rows (reopened after a failed run)

    QLabel *Label1;
    QLineEdit *Edit20;
    QToolButton *SpeedButton4;
    QCheckBox *CheckBox2;
    QPlainTextEdit *Memo1;
    QToolButton *SpeedButton1, *SpeedButton2;

    void SpeedButton4Click(); ///< ▼: choose the workbook
    void SpeedButton1Click(); ///< 确定: run the import
    void SpeedButton2Click(); ///< 退出

    /// Test hook: called after each imported row, before its step of the
    /// bar (may press the stop button); skipped rows do not call it.
    std::function<void(int rowNumber)> afterRow;
    /// A row whose first cell reads "记录数" (the count row of the program's
    /// own exports) ends the rows; false: it is skipped and the rows go on.
    bool countRowEnds = true;
    /// The message of a workbook that cannot be read; empty: the reader's
    /// own text through the error display.
    QString unreadableText;

    /// qv::readWorkbook(), as the import reads its workbook.
    static std::shared_ptr<const WorkbookRead> readWorkbook(const QString &path) { return qv::readWorkbook(path); }
    /// The sheet rows the last run looked at: the used rows under the titles
    /// up to where the run ended (rows without a value are stepped over).
    int rowsWalked() const { return m_rowsWalked; }

protected:
    /// The titles row 1 must hold (compared exactly after trimming).
    virtual QStringList titles() const = 0;
    /// Once per run, inside the transaction, before the first row.
    virtual void beginRun(QSqlDatabase) {}
    /// Checks and writes one row (never one skipWhenEmpty passes over);
    /// false when the row was skipped. Throws
    /// qv::Refusal for a refused row, DbError for a database failure.
    virtual bool importRow(QSqlDatabase db, const ImportRow &row) = 0;
    /// The operator's text of a refused row; by default "Excel第N行:" + message.
    virtual QString refusalText(int rowNumber, const QString &message) const;
    /// After every run, once the rows ended: `kept` false when the run was
    /// refused, stopped or failed (its transaction is rolled back by then).
    virtual void runEnded(bool kept) { Q_UNUSED(kept) }
    /// The message of a completed run; by default "数据导入成功!".
    virtual QString successText() const;
    /// The rows a run adds to as a window's grid shows them (a document's
    /// lines), or nullptr. While the run lasts their views are told of the
    /// rows added at the progress's rate, not at every row (ProgressRun), and
    /// once more when the run ended.
    virtual Dataset *shownRows() const { return nullptr; }
    /// The duplicate-name question of a row (after CheckBox2): 是 skips the
    /// row (true), 否 imports it; 中断 ends the run as the progress dialog's
    /// 中断 does (true: the row is skipped and the run then stops).
    bool askSkipDuplicate(const QString &question);
    bool duplicateQuestionOn() const;
    /// The sheet's text columns stored in `table` (title, column): a cell
    /// longer than its column's length (qv::textLength) refuses its row with
    /// title + "的长度不能超过N个字符!" before importRow sees the row.
    void boundTitles(const QString &table, std::initializer_list<std::pair<const char *, const char *>> titleColumns);
    /// The import's one rule for a row it passes over without a word: every
    /// cell under `titles` empty (no number and no name). Such a row is
    /// skipped before anything of it is checked, the lengths of boundTitles
    /// included, and importRow never sees it. Declared in the constructor.
    void skipWhenEmpty(const QStringList &titles) { m_skipTitles = titles; }

    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void reopenTarget();
    /// Refuses a cell of `row` longer than its bound title's column.
    void checkTextLengths(const ImportRow &row) const;
    /// Whether `row` is one skipWhenEmpty passes over.
    bool skipsRow(const ImportRow &row) const;
    struct BoundTitle {
        QString title, table, column;
    };
    QList<BoundTitle> m_boundTitles;
    QStringList m_skipTitles;
    bool m_stopAsked = false; ///< 中断 answered to a question of the run
    int m_rowsWalked = 0;
};

} // namespace qv
