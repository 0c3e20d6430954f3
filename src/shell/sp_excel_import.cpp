#include "shell/sp_excel_import.h"
#include "platform/ui/bare_dialog.h"

#include "platform/core/desktop.h"
#include "platform/core/format.h"
#include "platform/core/messages.h"
#include "platform/db/lock_wait.h"
#include "platform/db/text_lengths.h"
#include "platform/excel/workbook_reader.h"
#include "shell/sp_jdt.h"
#include "shell/sp_numbering.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScopeGuard>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QToolButton>
#include <QVBoxLayout>

namespace qv {

namespace {
const QString kCountRow = QStringLiteral("记录数");
const QString kImportFilter = QStringLiteral("Microsoft Excel(*.xls)");
const QRegularExpression kNumberedItem(QStringLiteral("^\\d+\\."));
} // namespace

const QString kReadingText = QStringLiteral("正在读取Excel文件...");

QString instructionText(const QStringList &lines)
{
    QString text;
    for (const QString &line : lines) {
        if (!text.isEmpty() && kNumberedItem.match(line).hasMatch())
            text += QLatin1Char('\n');
        text += line;
    }
    return text;
}

ExcelImportDialog::ExcelImportDialog(const QString &caption, const QString &duplicateOption,
                                     const QStringList &instructions, QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(caption);
    qv::setDialogBorder(this, qv::DialogBorder::Fixed); // every import: a dialog border
    auto *lay = new QGridLayout(this);
    Label1 = new QLabel(QStringLiteral("文件所在路径(Excel格式)"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Edit20 = new QLineEdit(this);
    Edit20->setObjectName(QStringLiteral("Edit20"));
    SpeedButton4 = new QToolButton(this);
    SpeedButton4->setObjectName(QStringLiteral("SpeedButton4"));
    SpeedButton4->setText(QStringLiteral("▼"));
    SpeedButton4->setToolTip(QStringLiteral("选择"));
    auto *options = new QGroupBox(QStringLiteral("选项"), this);
    auto *optLay = new QVBoxLayout(options);
    CheckBox2 = new QCheckBox(duplicateOption, options);
    CheckBox2->setObjectName(QStringLiteral("CheckBox2"));
    CheckBox2->setChecked(true);
    optLay->addWidget(CheckBox2);
    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    Memo1->setPlainText(instructionText(instructions));
    // wide enough for an item in two or three lines, high enough for all of them
    const QFontMetrics fm(Memo1->font());
    const int textWidth = fm.horizontalAdvance(QString(30, QChar(0x4E2D)));
    int lines = 0;
    for (const QString &item : Memo1->toPlainText().split(QLatin1Char('\n')))
        lines += 1 + fm.horizontalAdvance(item) / textWidth;
    Memo1->setMinimumSize(textWidth + 24, (lines + 1) * fm.lineSpacing() + 12);
    SpeedButton1 = new QToolButton(this);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton1->setText(QStringLiteral("确定&Y"));
    SpeedButton2 = new QToolButton(this);
    SpeedButton2->setObjectName(QStringLiteral("SpeedButton2"));
    SpeedButton2->setText(QStringLiteral("退出&Q"));
    lay->addWidget(Label1, 0, 0, 1, 2);
    lay->addWidget(Edit20, 1, 0);
    lay->addWidget(SpeedButton4, 1, 1);
    lay->addWidget(options, 2, 0, 1, 2);
    lay->addWidget(Memo1, 3, 0, 1, 2);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(SpeedButton1);
    buttons->addWidget(SpeedButton2);
    lay->addLayout(buttons, 4, 0, 1, 2);
    connect(SpeedButton4, &QToolButton::clicked, this, &ExcelImportDialog::SpeedButton4Click);
    connect(SpeedButton1, &QToolButton::clicked, this, &ExcelImportDialog::SpeedButton1Click);
    connect(SpeedButton2, &QToolButton::clicked, this, &ExcelImportDialog::SpeedButton2Click);
    Edit20->installEventFilter(this);
    CheckBox2->installEventFilter(this);
}

bool ExcelImportDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            SpeedButton1Click();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void ExcelImportDialog::SpeedButton4Click()
{
    QFileDialog dialog(this, QStringLiteral("打开"), qv::dialogDir(), kImportFilter);
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    if (showModal(&dialog) != QDialog::Accepted)
        return;
    const QString file = dialog.selectedFiles().value(0);
    if (file.isEmpty())
        return;
    qv::rememberDialogDir(file);
    Edit20->setText(file);
}

bool isImportWorkbookPath(const QString &path)
{
    // ".xls" in any letter case; a later form (.xlsx), a further extension or
    // "xls" without its dot is no workbook an import reads
    return path.endsWith(QLatin1String(".xls"), Qt::CaseInsensitive);
}

void ExcelImportDialog::SpeedButton2Click() { close(); }

QString ExcelImportDialog::refusalText(int rowNumber, const QString &message) const
{
    return QStringLiteral("Excel第%1行:").arg(rowNumber) + message;
}

bool ExcelImportDialog::duplicateQuestionOn() const { return CheckBox2->isChecked(); }

void ExcelImportDialog::boundTitles(const QString &table,
                                    std::initializer_list<std::pair<const char *, const char *>> titleColumns)
{
    for (const auto &[title, column] : titleColumns)
        m_boundTitles.append({QString::fromUtf8(title), table, QString::fromUtf8(column)});
}

void ExcelImportDialog::checkTextLengths(const ImportRow &row) const
{
    for (const BoundTitle &b : m_boundTitles)
        importTextLength(row, QString(), b.title, b.table, b.column);
}

bool ExcelImportDialog::skipsRow(const ImportRow &row) const
{
    if (m_skipTitles.isEmpty())
        return false;
    for (const QString &title : m_skipTitles)
        if (!row.value(title).isEmpty())
            return false;
    return true;
}

void importTextLength(const ImportRow &row, const QString &lead, const QString &title, const QString &table,
                      const QString &column)
{
    if (const int length = textLength(table, column); length > 0 && textCharacters(row.value(title)) > length)
        throw Refusal(lead + textTooLongText(title, length));
}

bool ExcelImportDialog::askSkipDuplicate(const QString &question)
{
    switch (askInRun(question, this)) {
    case RunAnswer::Yes:
        return true;
    case RunAnswer::No:
        return false;
    case RunAnswer::Stop:
        break;
    }
    // 中断 in the question ends the run as the progress window's 中断 does
    m_stopAsked = true;
    if (sp_jdt_frm)
        sp_jdt_frm->temp_stop = QStringLiteral("Y");
    return true;
}

std::shared_ptr<const WorkbookRead> readWorkbook(const QString &path)
{
    auto read = std::make_shared<WorkbookRead>();
    if (!runStoppable(kReadingText, [read, path](const StopAsked &stopped) {
            const Workbook book = Workbook::open(path, &read->error, stopped);
            if (book.isOpen())
                read->sheet = book.sheet(0, &read->error);
        }))
        return nullptr;
    return read;
}

void ExcelImportDialog::reopenTarget()
{
    if (!ADOQuery_gd_temp || ADOQuery_gd_temp->sql().isEmpty())
        return;
    try {
        ADOQuery_gd_temp->refresh();
    } catch (const std::exception &) {
        // the list shows its error on its next use
    }
}

void ExcelImportDialog::SpeedButton1Click()
{
    const QString path = Edit20->text().trimmed();
    if (path.isEmpty()) {
        showInfo(QStringLiteral("文件所在路径不能为空!"), this);
        Edit20->setFocus();
        return;
    }
    if (!QFileInfo::exists(path)) {
        showInfo(QStringLiteral("路径所指向的文件不存在!"), this);
        Edit20->setFocus();
        return;
    }
    if (!isImportWorkbookPath(path)) {
        showInfo(QStringLiteral("路径所指向的文件不是Excel表!"), this);
        return;
    }
    // read inside the progress window: a large workbook keeps the program
    // answering, and 中断 ends the run before any row is written
    const std::shared_ptr<const WorkbookRead> read = readWorkbook(path);
    if (!read)
        return;
    const QString &error = read->error;
    const Sheet sheet = read->sheet;
    if (sheet.isNull()) {
        // a workbook that cannot be read: the reader's own text through the
        // error display, or the import's own message where it has one
        if (unreadableText.isEmpty())
            showError(error, this);
        else
            showInfo(unreadableText, this);
        return;
    }
    const int rows = sheet.rowCount();
    const int cols = sheet.columnCount();
    // The titles are the first row of the used range, which need not begin
    // at A1; its first column holds the count row's "记录数". Only the cells
    // that hold values are looked at: one far cell makes the sheet wide and
    // long, not the search.
    int top = rows, left = cols;
    for (int r = sheet.nextUsedRow(0); r < rows && left == cols; r = sheet.nextUsedRow(r + 1))
        for (const int c : sheet.usedColumns(r))
            if (!sheet.cellText(r, c).trimmed().isEmpty()) {
                top = r;
                left = c;
                break;
            }
    if (rows - top <= 1 || cols - left <= 1)
        return;
    // the rightmost column wins when a title repeats
    QHash<QString, int> columnOf;
    for (int c = left; c < cols; ++c)
        columnOf.insert(sheet.cellText(top, c).trimmed(), c);
    const QStringList wanted = titles();
    for (const QString &t : wanted) {
        if (!columnOf.contains(t)) {
            showInfo(QStringLiteral("Excel的列不规范!"), this);
            return;
        }
    }

    QSqlDatabase db = conn();
    QString failure;
    bool stopped = false;
    m_stopAsked = false;
    // the grid showing the rows follows them at the progress's rate
    ShownRows shown(shownRows());
    // The rows are walked from one that holds a value to the next: a value
    // far down the sheet is one step, not a million empty rows.
    int usedRows = 0;
    for (int r = sheet.nextUsedRow(top + 1); r < rows; r = sheet.nextUsedRow(r + 1))
        ++usedRows;
    m_rowsWalked = 0;
    {
        ProgressRun progress(usedRows);
        shown.follow(progress);
        if (ADOQuery_gd_temp)
            ADOQuery_gd_temp->disableControls();
        try {
            Transaction tx(db);
            // The rows' look-ups read the tables the run itself grows (a name
            // or number already written?). A plan the session keeps was made
            // while the table was small and scans it whole: the 20 000th row
            // would read 20 000 rows. Planned for each row, they use the indexes.
            qv::exec(db, QStringLiteral("set local plan_cache_mode = force_custom_plan"));
            // the numbers of the run cost one counter write, whatever the rows
            SerialBatch numbers(db);
            beginRun(db);
            for (int r = sheet.nextUsedRow(top + 1); r < rows; r = sheet.nextUsedRow(r + 1)) {
                ++m_rowsWalked;
                if (sheet.cellText(r, left).trimmed().startsWith(kCountRow)) { // "记录数" or "记录数:5"
                    if (countRowEnds)
                        break;
                    continue;
                }
                ImportRow row;
                row.number = r + 1;
                for (const QString &t : wanted)
                    row.m_values.insert(t, sheet.cellText(r, columnOf.value(t)).trimmed());
                bool written = false;
                try {
                    // a row passed over is not checked at all, its lengths included
                    if (!skipsRow(row)) {
                        checkTextLengths(row);
                        written = importRow(db, row);
                    }
                } catch (const Refusal &refusal) {
                    failure = refusalText(row.number, refusal.text);
                    break;
                }
                if (written && afterRow)
                    afterRow(row.number);
                // a skipped row (no number and no name, a duplicate passed
                // over) steps the bar and lets the window answer like any other
                if (!progress.step() || m_stopAsked) {
                    stopped = true;
                    break;
                }
            }
            if (failure.isEmpty() && !stopped) {
                numbers.flush();
                tx.commit();
            }
        } catch (const std::exception &e) {
            failure = failureText(e, kImportFailedText);
        }
        if (ADOQuery_gd_temp)
            ADOQuery_gd_temp->enableControls();
    }
    runEnded(failure.isEmpty() && !stopped);
    shown.release(); // the rows as the run left them are shown before its message
    if (!failure.isEmpty() || stopped) {
        reopenTarget();
        if (!failure.isEmpty())
            showInfo(failure, this);
        return;
    }
    showInfo(successText(), this);
}

QString ExcelImportDialog::successText() const { return QStringLiteral("数据导入成功!"); }

QString importLookup(QSqlDatabase db, const QString &sql, const QString &value, bool *ok)
{
    QSqlQuery q = exec(db, sql, {{"v", value}});
    *ok = q.next();
    return *ok ? q.value(0).toString() : QString();
}

bool importFound(QSqlDatabase db, const QString &sql, const QString &value)
{
    bool ok = false;
    importLookup(db, sql, value, &ok);
    return ok;
}

QString importFlag(const QString &text, const QString &n, const QString &what)
{
    const QString up = text.toUpper();
    if (up.isEmpty())
        return QStringLiteral("N");
    if (up != QLatin1String("Y") && up != QLatin1String("N"))
        throw Refusal(n + QStringLiteral("的") + what + QStringLiteral("不正确,只能填写Y或N!"));
    return up;
}

double importNumber(const QString &text, const QString &n, const QString &what, double max)
{
    bool ok = false;
    const double v = parseNumber(text, &ok);
    if (!ok)
        throw Refusal(n + QStringLiteral("的") + what + QStringLiteral("不是小数类型!"));
    if (v < 0)
        throw Refusal(n + QStringLiteral("的") + what + QStringLiteral("不能小于零!"));
    if (max >= 0 && v > max)
        throw Refusal(n + QStringLiteral("的") + what + QStringLiteral("不能大于")
                      + formatFloat(QStringLiteral("0.#####"), max) + QLatin1Char('!'));
    return v;
}

} // namespace qv
