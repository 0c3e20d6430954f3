/*
 * Runs the dialog that lists source documents above their lines and carries chosen lines, a whole
 * document or a bare document number back to its caller. A SourcePickerConfig, built from a
 * document family by the functions at the end, decides tables, buttons and refusal rules.
 * ADOQuery1 holds the headers and ClientDataSet1 the lines of the current one; a header move runs
 * get_mx, which uses last_mx_djbh to skip a reload of the same document. Taking passes checkTake
 * and then appendTaken, which writes into m_target, the edit window that open() sets for the
 * length of its modal run.
 */
#include "documents/doc_source_picker.h"
#include "platform/ui/child_links.h"

#include "documents/doc_edit_window.h"
#include "documents/doc_family_descriptor.h"
#include "documents/doc_lines.h"
#include "documents/doc_list_window.h"
#include "documents/doc_state.h"
#include "documents/doc_window_answers.h"
#include "goods/sp_sp01.h"
#include "platform/core/format.h"
#include "platform/core/messages.h"
#include "platform/core/paths.h"
#include "platform/core/settings.h"
#include "platform/db/db.h"
#include "platform/db/lock_wait.h"
#include "platform/grid/datagrid.h"
#include "platform/ui/window_placement.h"
#include "shell/cur_sz.h"
#include "shell/cur_user.h"
#include "shell/handler_guard.h"
#include "shell/option_flags.h"
#include "shell/picker_context.h"
#include "shell/row_color_delegate.h"
#include "shell/scoped_context.h"
#include "shell/sp_doc_settings.h"
#include "shell/sp_grid_public.h"
#include "shell/handler_guard.h"
#include "shell/sp_rights.h"
#include "shell/sp_tssx_public.h"
#include "shell/tool_bar.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSplitter>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace qv::docs {

namespace {

const QString kLoadError = QStringLiteral("出现错误,可能是数据库连接中断引起的!");
const QString kNoLines = QStringLiteral("没有选中商品信息!");
const QString kNoRows = QStringLiteral("没有选中数据!");
const QString kNotApproved = QStringLiteral("此单据还没有审核!");
const QString kVoid = QStringLiteral("此单据已经被作废!");
const QString kAlreadyDone = QStringLiteral("此单据已经处于完成状态了!");
const QString kAskDone = QStringLiteral("真的要标识此单据为完成状态吗?");
const QString kDoneFailed = QStringLiteral("处理数据时出现错误!");
const QString kDoneError = QStringLiteral("处理完成时出现错误,可能是数据库连接中断引起的!");
const QString kNothingToLook = QStringLiteral("没有要查看的数据!");

// Header columns copied into an empty partner: the contact's, then the terms.
const char *const kContactCopies[] = {"lxr_bm", "lxr_lxdh", "lxr_shouji"};
const char *const kTermCopies[] = {"hsl", "jzfs", "bbmc"};

// Line columns copied as they are from the source line.
const char *const kLineCopies[] = {"spbh", "spmc", "spgg", "sptxm", "spdwmc", "spflbh", "spflmc", "dj", "zk"};

// A column the dataset lacks reads as an empty string, so the colour rules that compare with "Y"
// simply do not match and need no test of their own.
QString textAt(const Dataset &ds, int row, const char *field)
{
    const int i = ds.fieldIndex(QString::fromLatin1(field));
    return i < 0 ? QString() : ds.valueAt(row, i).toString();
}

/// The application's general handling of an error raised while a line is filled or posted.
void reportError(const std::exception &e, QWidget *parent) { reportUncaught(e, parent); }

// Rounds by formatting with the mask and parsing the text back, so the number equals what the mask
// would display: with a two-decimal mask 1.237 becomes 1.24.
double rounded(const QString &mask, double v)
{
    return parseNumber(formatFloat(mask, v));
}

/// Appends a line to `lines` from the current line of `source`: the copied
/// columns, then what `fill` sets, then the attribute values; posts it
/// through the lines' own rules. A refusal is shown and leaves the line
/// unposted in the edit window for the operator to correct (the lines posted
/// before it stay): false.
bool appendTaken(Dataset &source, Dataset *lines, QWidget *parent, const std::function<void()> &before,
                 const std::function<void()> &fill)
{
    try {
        // Runs ahead of append(), so a failure while the window's header is filled is reported
        // with no new line begun.
        if (before)
            before();
        lines->append();
        for (const char *name : kLineCopies) {
            const QString f = QString::fromLatin1(name);
            // Either side may lack a column, as the tables of two document families differ; such a
            // column is skipped without an error.
            if (lines->field(f) && source.field(f))
                lines->setValue(f, source.value(f));
        }
        // Comes after the copies, so `fill` can read the discount and price already on the new
        // line and can overwrite copied values.
        fill();
        copy_tssx_values(QStringLiteral("djmx"), &source, lines);
        lines->post();
    } catch (const std::exception &e) {
        reportError(e, parent);
        return false;
    }
    return true;
}

} // namespace

// Unfreezes the columns before hiding one, then freezes the first two again only when more than
// three stay visible, so a narrow grid keeps room to scroll. A field without a column changes
// nothing, not even the frozen count.
void hidePickerColumn(DataGrid *grid, const QString &field)
{
    DataGridColumn *c = grid->columnByField(field);
    if (!c)
        return;
    grid->setFrozenColumns(0);
    c->setVisible(false);
    if (grid->visibleColumnCount() > 3)
        grid->setFrozenColumns(2);
}

// Takes Escape from the grid's own key signal, because the grid has the focus and the dialog might
// not see the key. Accepting the event stops it from being handled a second time.
void closeOnEscape(DataGrid *grid, QDialog *dialog)
{
    QObject::connect(grid, &DataGrid::keyDown, dialog, [dialog](QKeyEvent *e) {
        if (e->key() == Qt::Key_Escape) {
            e->accept();
            dialog->reject();
        }
    });
}

// Works out how much of a source line is still to be taken: `sl` is its quantity, `hssl` what is
// left of it. With sl 10, hssl 4, zk 0.9 and dj 5 the result is quantity 4 and amount 4 * 0.9 * 5
// = 18, given masks that keep those decimals.
TakenQuantity takenQuantity(const QVariant &sl, const QVariant &hssl, const QVariant &je, const QVariant &zk,
                            const QVariant &dj)
{
    const double s = sl.toDouble(), h = hssl.toDouble();
    // Nothing has been taken yet, so the stored quantity and amount pass through unchanged.
    // Recalculating could move the amount away from one that was entered or rounded differently on
    // the source.
    if (formatFloat(cur_sz.z_sl, h) == formatFloat(cur_sz.z_sl, s))
        return {sl, je};
    const double hr = rounded(cur_sz.sl, h), sr = rounded(cur_sz.sl, s);
    // The ordinary partial case, from nothing left up to the full quantity. A finished line with
    // hssl 0 gives quantity 0 and amount 0.
    if (hr >= 0 && hr <= sr) {
        const double amount = rounded(cur_sz.sl, hr) * zk.toDouble() * rounded(cur_sz.dj, dj.toDouble());
        return {hr, rounded(cur_sz.je, amount)};
    }
    // More left than the line ever had, as with sl 10 and hssl 12, is capped at the line itself. A
    // negative line that is partly done also lands here: for sl -5 and hssl -3 the whole -5 is
    // taken.
    if (hr > sr)
        return {sl, je};
    // What remains is a negative rest below the quantity, such as sl 10 and hssl -2 after more was
    // executed than ordered: nothing is left to take.
    return {0.0, 0.0};
}

namespace {

/// The rows' colours: the headers blue approved, red void, green done (a
/// later rule wins); with an executed column, the lines green when nothing
/// is left of them.
void colourRows(DataGrid *headers, DataGrid *lines, const SourcePickerConfig &config)
{
    // Copied into the delegate's lambda, since the delegate goes on painting after this function
    // and its `config` reference are gone.
    const QString done = config.doneColumn;
    headers->setItemDelegate(new RowColorDelegate(headers, [done](const Dataset &ds, int row) {
        QColor c;
        if (textAt(ds, row, "sfsh") == QLatin1String("Y"))
            c = Qt::blue;
        if (textAt(ds, row, "sfzf") == QLatin1String("Y"))
            c = Qt::red;
        if (!done.isEmpty() && ds.fieldIndex(done) >= 0
            && ds.valueAt(row, ds.fieldIndex(done)).toString() == QLatin1String("Y"))
            c = Qt::darkGreen;
        return c;
    }));
    if (!config.executedColumn.isEmpty())
        lines->setItemDelegate(new RowColorDelegate(lines, [](const Dataset &ds, int row) {
            const int i = ds.fieldIndex(QStringLiteral("hssl"));
            if (i < 0)
                return QColor();
            // Parses the column's text instead of reading its value, the same test lineRefusal
            // makes, so a line is green exactly when the ticked 省略已完成 box would refuse it as
            // finished.
            return parseNumber(ds.textAt(row, i)) > 0 ? QColor() : QColor(Qt::darkGreen);
        }));
}

/// The tool bar's buttons and boxes to their handlers.
void connectBar(SourcePicker *p, const SourcePickerConfig &config)
{
    QObject::connect(p->SpeedButton66, &QToolButton::clicked, p, &SourcePicker::SpeedButton66Click);
    QObject::connect(p->SpeedButton1, &QToolButton::clicked, p, &SourcePicker::SpeedButton1Click);
    QObject::connect(p->SpeedButton55, &QToolButton::clicked, p, &SourcePicker::SpeedButton55Click);
    if (p->SpeedButton2)
        QObject::connect(p->SpeedButton2, &QToolButton::clicked, p, &SourcePicker::SpeedButton2Click);
    QObject::connect(p->SpeedButton5, &QToolButton::clicked, p, &SourcePicker::SpeedButton5Click);
    QObject::connect(p->SpeedButton13, &QToolButton::clicked, p, &SourcePicker::SpeedButton13Click);
    QObject::connect(p->CheckBox1, &QCheckBox::clicked, p, &SourcePicker::CheckBox1Click);
    if (!config.copy) {
        if (p->SpeedButton10)
            QObject::connect(p->SpeedButton10, &QToolButton::clicked, p, &SourcePicker::SpeedButton10Click);
        if (p->SpeedButton60)
            QObject::connect(p->SpeedButton60, &QToolButton::clicked, p, &SourcePicker::SpeedButton60Click);
        if (p->SpeedButton12)
            QObject::connect(p->SpeedButton12, &QToolButton::clicked, p, &SourcePicker::SpeedButton12Click);
        QObject::connect(p->SpeedButton82, &QToolButton::clicked, p, &SourcePicker::SpeedButton82Click);
        if (p->CheckBox2)
            QObject::connect(p->CheckBox2, &QCheckBox::clicked, p, &SourcePicker::CheckBox2Click);
    }
}

} // namespace

// Builds the bar, grids and connections from the config, and only then calls FormCreate, which
// opens the datasets. That order matters: the slots and the goods view must exist before a dataset
// reports its first change.
SourcePicker::SourcePicker(const SourcePickerConfig &config, QWidget *parent) : QDialog(parent), m_config(config)
{
    setObjectName(config.windowName);
    setWindowTitle(config.caption);
    resize(1000, 680);
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);

    auto *bar = newToolRow(this, QStringLiteral("Panel1"));
    // The cast is unchecked and relies on newToolRow giving the row a horizontal box layout.
    auto *barLay = static_cast<QHBoxLayout *>(bar->layout());
    SpeedButton66 = addToolButton(bar, "SpeedButton66", "最近&U");
    SpeedButton1 = addToolButton(bar, "SpeedButton1", "全部&A");
    const bool whole = bool(config.wholeDocument);
    // a picker of lines: 未完成, 完成, 省略已完成
    const bool lines = !config.copy && !config.numberChoice && !whole;
    if (lines)
        SpeedButton10 = addToolButton(bar, "SpeedButton10", "未完成&B");
    // a whole document is taken by one button, SpeedButton2, and there is
    // no 选中全部
    SpeedButton55 = addToolButton(bar, whole ? "SpeedButton2" : "SpeedButton55", "选中&S");
    if (!whole)
        SpeedButton2 = addToolButton(bar, "SpeedButton2", "选中全部&C");
    SpeedButton5 = addToolButton(bar, "SpeedButton5", "查询&F");
    if (!config.copy) {
        if (!whole)
            SpeedButton60 = addToolButton(bar, "SpeedButton60", "审核&W");
        if (lines && !config.doneColumn.isEmpty())
            SpeedButton12 = addToolButton(bar, "SpeedButton12", "完成&H");
        SpeedButton82 = addToolButton(bar, "SpeedButton82", "查看&V");
    }
    SpeedButton13 = addToolButton(bar, "SpeedButton13", "退出&Q");
    // Created for each kind of picker, even where it is hidden below, so the take handlers can
    // read it without a null test. CheckBox2 exists only in a picker of lines and has to be
    // tested.
    CheckBox1 = new QCheckBox(QStringLiteral("连续选择"), bar);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    CheckBox1->setChecked(true);
    barLay->addWidget(CheckBox1);
    if (config.numberChoice) {
        if (SpeedButton2)
            SpeedButton2->hide();
        CheckBox1->hide();
    }
    if (whole)
        SpeedButton66->hide();
    if (lines) {
        CheckBox2 = new QCheckBox(QStringLiteral("省略已完成"), bar);
        CheckBox2->setObjectName(QStringLiteral("CheckBox2"));
        CheckBox2->setChecked(true);
        barLay->addWidget(CheckBox2);
    }
    barLay->addStretch();
    lay->addWidget(bar);

    auto *body = new QSplitter(Qt::Horizontal, this);
    auto *grids = new QSplitter(Qt::Vertical, body);
    DBGridEh1 = new DataGrid(grids);
    DBGridEh1->setObjectName(QStringLiteral("DBGridEh1"));
    DBGridEh2 = new DataGrid(grids);
    DBGridEh2->setObjectName(QStringLiteral("DBGridEh2"));
    DBGridEh2->setMinimumHeight(248);
    for (DataGrid *g : {DBGridEh1, DBGridEh2}) {
        g->setReadOnly(true);
        g->setRowSelect(false);
    }
    DBGridEh1->setFooterRowCount(config.headerFooterRows);
    DBGridEh2->setFooterRowCount(2);
    // FormCreate shows or hides Panel99 and followLine writes to the view, so both must be in
    // place before either can run.
    sp_sp01_frm1 = qv::goods::addGoodsView(body, Panel99);
    body->setStretchFactor(0, 1);
    lay->addWidget(body, 1);

    ADOQuery1.setObjectName(QStringLiteral("ADOQuery1"));
    ClientDataSet1.setObjectName(QStringLiteral("ClientDataSet1"));
    DBGridEh1->setDataset(&ADOQuery1);
    DBGridEh2->setDataset(&ClientDataSet1);
    for (const SourcePickerColumn &c : config.headerColumns)
        DBGridEh1->addColumn(c.field, c.title, c.width);
    for (const SourcePickerColumn &c : config.lineColumns)
        DBGridEh2->addColumn(c.field, c.title, c.width);

    colourRows(DBGridEh1, DBGridEh2, config);
    connectBar(this, config);
    // a number is chosen on its header, lines on their line
    connect(config.numberChoice ? DBGridEh1 : DBGridEh2, &DataGrid::doubleClickedRow, this,
            [this](int) { SpeedButton55Click(); });
    if (whole) // a whole document is chosen on its header too
        connect(DBGridEh1, &DataGrid::doubleClickedRow, this, [this](int) { SpeedButton55Click(); });
    for (DataGrid *g : {DBGridEh1, DBGridEh2})
        closeOnEscape(g, this);
    // The lines follow the current header; a failure leaves the old lines.
    auto follow = [this] {
        try {
            get_mx();
        } catch (const std::exception &) {
        }
    };
    // Connected to a row move and to a reset alike, because a new result set can put a different
    // document under the cursor without a move.
    connect(&ADOQuery1, &Dataset::currentChanged, this, follow);
    connect(&ADOQuery1, &Dataset::reset, this, follow);
    // Editing a header row (审核, 完成) makes the next row change reload the lines.
    connect(&ADOQuery1, &Dataset::stateChanged, this, [this](Dataset::State s) {
        if (s != Dataset::Browse)
            last_mx_djbh.clear();
    });
    connect(&ClientDataSet1, &Dataset::currentChanged, this, [this](int) { followLine(); });
    connect(&ClientDataSet1, &Dataset::reset, this, [this] { followLine(); });

    // A reject() inside the constructor would come before the dialog is shown and have no effect.
    // The zero timer delays it until an event loop runs, so a picker that failed to set up closes
    // itself as soon as it appears.
    if (!FormCreate())
        QTimer::singleShot(0, this, &QDialog::reject);
}

SourcePicker::~SourcePicker()
{
    qv::cutChildLinks(this); // its children's handlers end first (docs/window-rules.md)
    // The query dialog may still exist if the picker is destroyed without passing through done().
    // Deleting a null pointer does nothing.
    delete m_find.data();
}

// Prepares rights, columns, formats and saved options. It returns false after showing a message
// when the tables, the grid layouts or the settings cannot be read, and the constructor then
// closes the picker.
bool SourcePicker::FormCreate()
{
    // The admin operator keeps the approve button without a look at the rights; for the others the
    // family's approve right decides.
    if (SpeedButton60 && cur_user.czybh != kAdminOperator)
        SpeedButton60->setVisible(has_right(cur_user.czyqx, m_config.approveRight));
    setWindowTitle(m_config.caption);
    Panel99->setVisible(cur_sz.spxjl != 0);
    add_tssx_columns(QStringLiteral("djmx"), &ClientDataSet1, DBGridEh2, QStringLiteral("N"), QStringLiteral("N"));
    GridFormats formats = gridFormatsOf(m_config.headerColumns, m_config.lineColumns);
    formats.headerAmounts = joinFields(formats.headerAmounts, m_config.headerAmounts);
    try {
        // The fields with their database types, so formats hold from the start.
        ADOQuery1.open(conn(), QStringLiteral("select * from %1 where 1 = 2").arg(m_config.headerTable));
        // Gives the empty line set the same computed hssl column as get_mx selects later, so its
        // format and layout can be applied before there are rows.
        ClientDataSet1.open(
            conn(),
            QStringLiteral("select a.*%2 from %1 as a where 1 = 2")
                .arg(m_config.lineTable, m_config.executedColumn.isEmpty()
                                             ? QString()
                                             : QStringLiteral(", a.sl - a.%1 as hssl").arg(m_config.executedColumn)));
        setDocFieldFormats(&ADOQuery1, &ClientDataSet1, formats);
    } catch (const std::exception &e) {
        showInfo(qv::failureText(e, kLoadError), this);
        return false;
    }
    // The two grids store their layouts under separate keys, the second being the first with "mx"
    // appended. They are loaded ahead of the hiding below, so a saved layout cannot bring back a
    // column that the settings hide.
    if (!load_grid_layout(m_config.layoutKey, DBGridEh1, false)
        || !load_grid_layout(m_config.layoutKey + QStringLiteral("mx"), DBGridEh2, false)) {
        showInfo(kGridLayoutLoadError, this);
        return false;
    }
    try {
        if (!DocSettings::load(conn(), m_config.settingsPrefix).discountShown())
            hideDiscount();
        if (cur_sz.bbmc != 1)
            hidePickerColumn(DBGridEh1, QStringLiteral("bbmc"));
        if (m_config.headerColumnRules)
            m_config.headerColumnRules(DBGridEh1);
        setupDocGrids(DBGridEh1, DBGridEh2, formats);
    } catch (const std::exception &e) {
        showInfo(qv::failureText(e, kLoadError), this);
        return false;
    }
    // A missing file or key keeps a box ticked; anything but "1" unticks it.
    CheckBox1->setChecked(readOptionFlag(m_config.iniSection, QStringLiteral("bs")));
    if (CheckBox2)
        CheckBox2->setChecked(readOptionFlag(m_config.iniSection, QStringLiteral("slywc")));
    return true;
}

// Hides the discount in headers and lines together; a grid without the column is left alone by
// hidePickerColumn.
void SourcePicker::hideDiscount()
{
    hidePickerColumn(DBGridEh1, QStringLiteral("zk"));
    hidePickerColumn(DBGridEh2, QStringLiteral("zk"));
}

// Selects documents that can still be taken: approved, not void and, where the family has a done
// column, not yet done. The leading " where " is part of the result, as headerStatement expects.
QString SourcePicker::openCondition() const
{
    const QString approved = QStringLiteral("sfzf = 'N' and sfsh = 'Y'");
    if (m_config.doneColumn.isEmpty())
        return QStringLiteral(" where ") + approved;
    return QStringLiteral(" where %1 = 'N' and %2").arg(quoteIdent(m_config.doneColumn), approved);
}

// Adds the number pattern and the partner to the caller's condition, which is either empty or
// starts with " where ". An empty condition with a pattern gives " where djbh like :djbh_pattern";
// with a partner too, " and wldwbh = :qv_partner" follows. Newest documents come first, and
// `recent` keeps the top 100.
QString SourcePicker::headerStatement(const QString &condition, bool recent) const
{
    QString where = condition;
    auto restrict = [&where](const QString &test) {
        where = where.isEmpty() ? QStringLiteral(" where ") + test : where + QStringLiteral(" and ") + test;
    };
    if (!m_config.numberPattern.isEmpty())
        restrict(QStringLiteral("djbh like :djbh_pattern"));
    if (!m_partner.isEmpty())
        restrict(QStringLiteral("wldwbh = :qv_partner"));
    return QStringLiteral("select * from %1%2 order by id desc%3")
        .arg(m_config.headerTable, where, recent ? QStringLiteral(" limit 100") : QString());
}

// Runs a header query and loads the lines of its first row. A failure is passed on to the caller,
// after the list has been closed if the header query itself failed.
void SourcePicker::reopenHeaders(const QString &sql, const QVariantMap &params)
{
    QVariantMap all = params;
    // Binds a placeholder only if the statement names it, since a caller may pass SQL of its own
    // that uses neither.
    if (sql.contains(QLatin1String(":djbh_pattern")))
        all.insert(QStringLiteral("djbh_pattern"), m_config.numberPattern);
    if (sql.contains(QLatin1String(":qv_partner")))
        all.insert(QStringLiteral("qv_partner"), m_partner);
    // The new list may start with the document that was current before; without this get_mx would
    // take its lines as loaded and show stale ones.
    last_mx_djbh.clear();
    try {
        ADOQuery1.open(conn(), sql, all);
    } catch (...) {
        // Leaves no half-open list behind: the handlers test isOpen() and refuse to work on a
        // closed one.
        ADOQuery1.close();
        throw;
    }
    // If the handler that follows the header has already loaded this number, the call returns at
    // once. If that load failed there silently, it is tried again here and the error reaches the
    // caller.
    get_mx();
}

// The reporting form of reopenHeaders, for buttons and other callers that cannot handle an
// exception; `failure` decides what the operator sees.
void SourcePicker::showHeaders(const QString &sql, const QVariantMap &params, const OnFailure &failure)
{
    runReporting(this, failure, [&] { reopenHeaders(sql, params); });
}

// The target is held in a QPointer, so it turns null if the edit window is destroyed. With a null
// target the take buttons write nothing but still close the picker when 连续选择 is off.
void SourcePicker::setTarget(DocEditWindow *window)
{
    m_target = window;
}

DocEditWindow *SourcePicker::target() const
{
    return m_target;
}

// Shows the picker modally for `window` and returns the dialog's result. Unless the list is kept
// between openings, a failed query leaves as an exception before the dialog is shown.
int SourcePicker::open(DocEditWindow *window)
{
    // lines are taken only while the window waits for them
    struct Target {
        // Its destructor clears m_target on each way out, including an exception from the query,
        // so a later take cannot write into a window that no longer waits.
        QPointer<DocEditWindow> &target;
        ~Target() { target = nullptr; }
    } waiting{m_target};
    m_target = window;
    if (m_config.keepsList) {
        try {
            // A kept list is queried at the first opening only, and again if either dataset has
            // been closed since. Later openings return to the rows and position the operator left.
            if (!m_listed || !ADOQuery1.isOpen() || !ClientDataSet1.isOpen()) {
                reopenHeaders(headerStatement(m_config.listCondition, false));
                m_listed = true;
            }
            // The kept lines may have been taken from in the meantime, so the next header move
            // must read them again even for the same number.
            last_mx_djbh.clear();
        } catch (const std::exception &e) {
            showInfo(qv::failureText(e, QStringLiteral("启动时出现错误!")), this);
        }
        DBGridEh1->setFocus();
    } else if (!m_config.listCondition.isEmpty()) {
        reopenHeaders(headerStatement(m_config.listCondition, false));
    } else {
        // A copy may start from a document in any state, hence no condition; a source has to be
        // open. Both show the latest 100 at first, and the bar's buttons widen the list.
        reopenHeaders(headerStatement(m_config.copy ? QString() : openCondition(), true));
    }
    qv::fitToScreen(this, 600, 400);
    return showModal(this);
}

// Loads the lines of the current header into ClientDataSet1, adding hssl, the quantity not yet
// executed, when the family tracks it: sl 10 with 6 executed gives hssl 4. Database errors go to
// the caller.
void SourcePicker::get_mx()
{
    const QString hssl = m_config.executedColumn.isEmpty()
                             ? QString()
                             : QStringLiteral(", a.sl - a.%1 as hssl").arg(m_config.executedColumn);
    const QString djbh = ADOQuery1.isOpen() && !ADOQuery1.isEmpty() ? ADOQuery1.str(QStringLiteral("djbh")) : QString();
    if (djbh.isEmpty()) {
        // Already empty and open, so no query is needed. Otherwise an empty result is opened
        // below, which keeps the columns in place and removes the lines of the previous document.
        if (ClientDataSet1.isOpen() && ClientDataSet1.isEmpty())
            return;
        ClientDataSet1.open(
            conn(),
            QStringLiteral("select a.*%2 from %1 as a where 1 = 2 order by a.id").arg(m_config.lineTable, hssl));
        last_mx_djbh.clear();
        return;
    }
    // Moves and resets can both ask for the same document; the number remembered from the last
    // successful load saves the second query. Code that needs fresh lines clears last_mx_djbh
    // first.
    if (ClientDataSet1.isOpen() && !last_mx_djbh.isEmpty() && last_mx_djbh == djbh)
        return;
    ClientDataSet1.open(
        conn(),
        QStringLiteral("select a.*%2 from %1 as a where a.djbh = :djbh order by a.id").arg(m_config.lineTable, hssl),
        {{"djbh", djbh}});
    // Set only after the open succeeded, so a failed load is tried again at the next call.
    last_mx_djbh = djbh;
}

// Passes the current line's goods number to the side view, or an empty one when there is no line.
// It does nothing when spxjl is 0, the setting under which FormCreate hides the panel.
void SourcePicker::followLine()
{
    if (cur_sz.spxjl == 0)
        return;
    const QString spbh =
        ClientDataSet1.isOpen() && !ClientDataSet1.isEmpty() ? ClientDataSet1.str(QStringLiteral("spbh")) : QString();
    sp_sp01_frm1->setGoods(spbh);
}

// Lists the latest 100 documents whatever their state; void and unapproved ones appear and are
// refused only when taken.
void SourcePicker::SpeedButton66Click()
{
    showHeaders(headerStatement(QString(), true), {}, m_config.recentFailure);
}

void SourcePicker::SpeedButton1Click()
{
    showHeaders(headerStatement(m_config.listCondition, false), {}, m_config.allFailure);
}

void SourcePicker::SpeedButton10Click()
{
    showHeaders(headerStatement(openCondition(), false), {}, OnFailure::message(kLoadError));
}

// Checks the document as a whole before lines are taken and shows the reason for a refusal. The
// open tests come first because the later ones read the current row. A copy skips the approval and
// void tests, since it creates no link to its source.
bool SourcePicker::checkTake()
{
    if (!ClientDataSet1.isOpen()) {
        showInfo(kNoLines, this);
        return false;
    }
    if (!ADOQuery1.isOpen() || ADOQuery1.isEmpty()) {
        showInfo(kNoRows, this);
        return false;
    }
    // Reads the flags from the listed row, not from the database, so they are as old as the last
    // query or step on that row.
    if (!m_config.copy) {
        if (ADOQuery1.str(QStringLiteral("sfsh")) == QLatin1String("N")) {
            showInfo(kNotApproved, this);
            return false;
        }
        if (ADOQuery1.str(QStringLiteral("sfzf")) == QLatin1String("Y")) {
            showInfo(kVoid, this);
            return false;
        }
    }
    if (ClientDataSet1.isEmpty()) {
        showInfo(kNoRows, this);
        return false;
    }
    return true;
}

// Returns the reason why the current line may not be taken, or an empty string if it may. It shows
// nothing itself: SpeedButton55Click displays the text, while SpeedButton2Click uses it to pass
// over the line.
QString SourcePicker::lineRefusal() const
{
    if (m_config.copy)
        return {};
    const QString spbh = ClientDataSet1.str(QStringLiteral("spbh"));
    const QString lead = QStringLiteral("选中的商品编号为") + spbh;
    if (m_config.negativeLines == SourcePickerConfig::NegativeLines::Refuse) {
        // a negative line moves goods and money the other way than its document
        const bool goodsIn = m_config.sourceStockSign > 0;
        if (ClientDataSet1.num(QStringLiteral("sl")) < 0)
            return lead
                   + QStringLiteral("的商品的数量为负数,代表%1的意思,不能选择!")
                         .arg(goodsIn ? QStringLiteral("商品出库") : QStringLiteral("商品入库"));
        if (ClientDataSet1.num(QStringLiteral("je")) < 0)
            return lead
                   + QStringLiteral("的商品的金额为负数,代表%1的意思,不能选择!")
                         .arg(goodsIn ? QStringLiteral("收款") : QStringLiteral("付款"));
    }
    // Applies only while 省略已完成 is ticked. With the box cleared a finished line can be chosen, and
    // takenQuantity then gives it quantity 0 when its hssl is 0.
    if (CheckBox2 && CheckBox2->isChecked() && parseNumber(ClientDataSet1.text(QStringLiteral("hssl"))) <= 0)
        return lead + QStringLiteral("的商品已经完成了,如要选择这条数据,请去掉省略已完成选择框!");
    return {};
}

// Copies partner, contact and terms from the source header to the edit window. It uses m_target
// without a test, so the caller must have made sure there is one.
void SourcePicker::fillHeader()
{
    DocEditWindow *w = m_target;
    w->setHeaderValue(QStringLiteral("wldwbh"), ADOQuery1.str(QStringLiteral("wldwbh")));
    // Runs the window's own handling of a changed partner. The contact and terms are set after it,
    // so the source document's values are the last ones written.
    w->Edit3Exit();
    const QString contact = ADOQuery1.str(QStringLiteral("lxr_xm"));
    // Without a contact name the window's contact fields stay as they are. With one, name and
    // number are joined: "A" and "07" become "A[07]".
    if (!contact.isEmpty()) {
        w->setHeaderValue(QStringLiteral("lxr_xm"),
                          contact + QLatin1Char('[') + ADOQuery1.str(QStringLiteral("lxr_bh")) + QLatin1Char(']'));
        for (const char *c : kContactCopies)
            w->setHeaderValue(QString::fromLatin1(c), ADOQuery1.str(QString::fromLatin1(c)));
    }
    for (const char *c : kTermCopies)
        w->setHeaderValue(QString::fromLatin1(c), ADOQuery1.str(QString::fromLatin1(c)));
}

// Appends the current source line to m_target, which must not be null. False means that the error
// has been shown and the taking should stop.
bool SourcePicker::takeLine()
{
    DocEditWindow *w = m_target;
    Dataset *lines = w->lines()->lines();
    auto header = [this, w] {
        // Only an empty partner is filled, so the first line taken decides the header and lines
        // from further documents do not overwrite it.
        if (w->headerValue(QStringLiteral("wldwbh")).isEmpty())
            fillHeader();
    };
    return appendTaken(ClientDataSet1, lines, this, header, [this, lines] {
        auto source = [this](const char *f) {
            const QString name = QString::fromLatin1(f);
            return ClientDataSet1.field(name) ? ClientDataSet1.value(name) : QVariant();
        };
        // The default is the source's full quantity and amount, which holds for copies and for
        // families without an executed column; otherwise takenQuantity reduces them to the rest.
        TakenQuantity q{source("sl"), source("je")};
        if (!m_config.copy && !m_config.executedColumn.isEmpty())
            q = takenQuantity(source("sl"), source("hssl"), source("je"), lines->value(QStringLiteral("zk")),
                              lines->value(QStringLiteral("dj")));
        lines->setValue(QStringLiteral("sl"), q.sl);
        lines->setValue(QStringLiteral("je"), q.je);
        lines->setValue(QStringLiteral("bz"), source("bz"));
        // These two fields tie the new line to its source line and document; a family whose lines
        // lack ydid gets neither.
        if (lines->field(QStringLiteral("ydid"))) {
            // A copied line names no source, even when the line it copies had one.
            lines->setValue(QStringLiteral("ydid"), m_config.copy ? QVariant() : source("id"));
            lines->setValue(QStringLiteral("yddh"),
                            m_config.copy ? QVariant() : QVariant(ADOQuery1.str(QStringLiteral("djbh"))));
        }
        if (lines->field(QStringLiteral("wldwlh")))
            lines->setValue(QStringLiteral("wldwlh"), source("wldwlh"));
    });
}

// Lets the operator pick the number of an approved, non-void document, limited to `partner` unless
// that is empty. The result is empty if the dialog is closed without a choice, because m_chosen is
// cleared first. A failed query is thrown before the dialog shows.
QString SourcePicker::chooseNumber(const QString &partner)
{
    m_chosen.clear();
    m_partner = partner;
    reopenHeaders(headerStatement(QStringLiteral(" where sfzf = 'N' and sfsh = 'Y'"), true));
    qv::fitToScreen(this, 600, 400);
    showModal(this);
    return m_chosen;
}

// Serves the 选中 button and the double click. The config picks one of three paths: return a
// document number, take the whole document, or take the current line.
void SourcePicker::SpeedButton55Click()
{
    if (m_config.numberChoice) {
        // the number as listed: approved, not void
        if (!ADOQuery1.isOpen() || ADOQuery1.isEmpty()) {
            showInfo(kNoRows, this);
            return;
        }
        if (ADOQuery1.str(QStringLiteral("sfsh")) == QLatin1String("N")) {
            showInfo(kNotApproved, this);
            return;
        }
        if (ADOQuery1.str(QStringLiteral("sfzf")) == QLatin1String("Y")) {
            showInfo(kVoid, this);
            return;
        }
        m_chosen = ADOQuery1.str(QStringLiteral("djbh"));
        accept();
        return;
    }
    if (m_config.wholeDocument) {
        takeDocument();
        return;
    }
    if (!checkTake())
        return;
    if (const QString refusal = lineRefusal(); !refusal.isEmpty()) {
        showInfo(refusal, this);
        return;
    }
    // After a failed take the picker stays open whatever 连续选择 says, so accept() reports only a
    // completed take.
    if (m_target && !takeLine())
        return;
    if (!CheckBox1->isChecked())
        accept();
}

// Takes each line of the current document, multiplied by the number of times the operator gives.
// lineRefusal is not asked here, so negative or finished lines are taken with the others.
void SourcePicker::takeDocument()
{
    const WholeDocumentTake &take = m_config.wholeDocument;
    // one stamp for the lines of this take, read when 选中 was pressed
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddhhmmsszzz"));
    if (!checkTake())
        return;
    // An empty result means the question was cancelled, and the picker stays open with nothing
    // written.
    const std::optional<int> times = take.askTimes(this, m_target);
    if (!times)
        return;
    if (m_target) {
        Dataset *lines = m_target->lines()->lines();
        const double points = take.headerPoints.isEmpty() ? 0.0 : ADOQuery1.num(take.headerPoints) * double(*times);
        const QString djbh = ADOQuery1.str(QStringLiteral("djbh"));
        const int count = ClientDataSet1.recordCount();
        for (int row = 0; row < count; ++row) {
            ClientDataSet1.moveTo(row);
            const bool taken = appendTaken(ClientDataSet1, lines, this, {}, [&] {
                lines->setValue(QStringLiteral("bz"), ClientDataSet1.value(QStringLiteral("bz")));
                // Fixed values from the config replace the remark set just above, but the
                // quantity, amount, link, points and stamp written below win over them.
                for (auto it = take.lineValues.cbegin(); it != take.lineValues.cend(); ++it)
                    if (lines->field(it.key()))
                        lines->setValue(it.key(), it.value());
                // A source quantity of 2 taken 3 times gives 6, rounded with the quantity mask.
                lines->setValue(QStringLiteral("sl"),
                                rounded(cur_sz.sl, ClientDataSet1.num(QStringLiteral("sl")) * double(*times)));
                // The source amount belongs to the quantity taken once, so je is left empty and
                // not copied.
                if (lines->field(QStringLiteral("je")))
                    lines->setValue(QStringLiteral("je"), QVariant());
                if (lines->field(QStringLiteral("ydid"))) {
                    lines->setValue(QStringLiteral("ydid"), ClientDataSet1.value(QStringLiteral("id")));
                    lines->setValue(QStringLiteral("yddh"), djbh);
                }
                // The header's points go on the first line only, with 0 on the others, so their
                // sum stays right: 50 points taken 3 times put 150 on the first of the lines.
                if (!take.linePoints.isEmpty() && lines->field(take.linePoints))
                    lines->setValue(take.linePoints, row == 0 ? rounded(cur_sz.common, points) : 0.0);
                if (!take.stampColumn.isEmpty() && lines->field(take.stampColumn))
                    lines->setValue(take.stampColumn, stamp);
            });
            // Stops at the first line that fails; the lines posted before it stay in the edit
            // window and the picker remains open.
            if (!taken)
                return;
        }
    }
    // A hidden 连续选择 box counts as ticked, because the operator has no way to change it: the picker
    // then stays open after a take.
    if (!CheckBox1->isHidden() && !CheckBox1->isChecked())
        accept();
}

// Takes the lines of the current document one by one. Those that lineRefusal rejects are passed
// over without a message, whereas a line that fails to post ends the run.
void SourcePicker::SpeedButton2Click()
{
    if (!checkTake())
        return;
    if (m_target) {
        const int count = ClientDataSet1.recordCount();
        for (int row = 0; row < count; ++row) {
            ClientDataSet1.moveTo(row);
            if (!lineRefusal().isEmpty())
                continue;
            if (!takeLine())
                return;
        }
    }
    if (!CheckBox1->isChecked())
        accept();
}

// Creates the query dialog at the first use and shows the same one again until done() deletes it,
// so its entries last while the picker is open.
void SourcePicker::SpeedButton5Click()
{
    try {
        if (!m_find && m_config.makeQueryDialog)
            m_find = m_config.makeQueryDialog(this);
        if (m_find)
            showModal(m_find);
    } catch (const std::exception &) {
        // the picker keeps its rows
    }
}

void SourcePicker::SpeedButton60Click()
{
    if (!m_config.stepKind)
        return;
    // Approval leaves the document number unchanged, so without this get_mx would keep the old
    // lines.
    last_mx_djbh.clear();
    runDocStep(*m_config.stepKind, DocStep::Approve, &ADOQuery1, this);
    try {
        get_mx();
    } catch (const std::exception &) {
    }
}

// The database is changed first by markDocumentDone; the listed row follows only if that
// succeeded, so a refusal or an error leaves the list as it was.
void SourcePicker::SpeedButton12Click()
{
    if (m_config.doneColumn.isEmpty())
        return;
    if (!markDocumentDone(m_config.headerTable, m_config.doneColumn, ADOQuery1, this))
        return;
    // The row stays in the list, now shown as done.
    ADOQuery1.setValue(m_config.doneColumn, QStringLiteral("Y"));
    ADOQuery1.post();
    ADOQuery1.commitUpdates();
}

// Sets the done flag of the document in the current row of `listed`, asking the operator first,
// and returns true only when the update was committed. Each other outcome has been shown to the
// operator before false is returned. `listed` itself is not changed; `readFailure` replaces the
// general message for errors outside the transaction.
bool markDocumentDone(const QString &headerTable, const QString &doneColumn, const Dataset &listed, QWidget *parent,
                      const QString &readFailure)
{
    if (!listed.isOpen() || listed.isEmpty()) {
        showInfo(kNoRows, parent);
        return false;
    }
    // Tests on the flags as they stand: first the row shown, then the stored
    // row, finally the locked row inside the transaction.
    auto refusal = [](const QString &sfsh, const QString &sfzf, const QString &done) {
        if (sfsh == QLatin1String("N"))
            return kNotApproved;
        if (sfzf == QLatin1String("Y"))
            return kVoid;
        if (done == QLatin1String("Y"))
            return kAlreadyDone;
        return QString();
    };
    if (const QString why =
            refusal(listed.str(QStringLiteral("sfsh")), listed.str(QStringLiteral("sfzf")), listed.str(doneColumn));
        !why.isEmpty()) {
        showInfo(why, parent);
        return false;
    }
    const QString djbh = listed.str(QStringLiteral("djbh"));
    try {
        const QString table = quoteIdent(headerTable), done = quoteIdent(doneColumn);
        // The two-argument arg() fills table and column and leaves %3 open. It later takes an
        // empty string for the plain read or " for update" for the locking one, so both reads
        // return the same columns in the same order.
        const QString reread = QStringLiteral("select sfsh, sfzf, %2 from %1 where djbh = :djbh%3").arg(table, done);
        QSqlQuery q = qv::exec(conn(), reread.arg(QString()), {{"djbh", djbh}});
        if (!q.next()) {
            showInfo(kNoRows, parent);
            return false;
        }
        if (const QString why = refusal(q.value(0).toString(), q.value(1).toString(), q.value(2).toString());
            !why.isEmpty()) {
            showInfo(why, parent);
            return false;
        }
        // Asked before the transaction begins, so no row stays locked while the question waits for
        // an answer. The flags may change in that time, hence the third test below.
        if (!askYesNo(kAskDone, parent))
            return false;
        QSqlDatabase db = conn();
        QString why;
        try {
            Transaction tx(db);
            // The lock holds the row until the transaction ends, so the flags tested here are
            // still true when the update runs.
            QSqlQuery locked = qv::exec(db, reread.arg(QStringLiteral(" for update")), {{"djbh", djbh}});
            if (!locked.next()) {
                why = kNoRows;
            } else {
                why = refusal(locked.value(0).toString(), locked.value(1).toString(), locked.value(2).toString());
                if (why.isEmpty()) {
                    // "is distinct from" also matches a null flag; with <> the comparison would be
                    // null and such a row would be missed.
                    QSqlQuery set = qv::exec(
                        db,
                        QStringLiteral("update %1 set %2 = 'Y' where djbh = :djbh and sfsh = 'Y' and sfzf = 'N'"
                                       " and %2 is distinct from 'Y'")
                            .arg(table, done),
                        {{"djbh", djbh}});
                    // the locked row passed the tests: anything but one row is a fault
                    if (set.numRowsAffected() == 1)
                        tx.commit();
                    else
                        why = kDoneFailed;
                }
            }
        } catch (const std::exception &e) {
            showInfo(qv::failureText(e, kDoneFailed), parent);
            return false;
        }
        // The reason is shown here and not where it is found, since tx has gone out of scope by
        // now and no message box keeps the transaction waiting.
        if (!why.isEmpty()) {
            showInfo(why, parent);
            return false;
        }
        return true;
    } catch (const std::exception &) {
        showInfo(readFailure.isEmpty() ? kDoneError : readFailure, parent);
        return false;
    }
}

// Hands the picker's own datasets to the look function, so the window it opens works on the
// current header and the lines loaded for it.
void SourcePicker::SpeedButton82Click()
{
    if (!ADOQuery1.isOpen() || ADOQuery1.isEmpty()) {
        showInfo(kNothingToLook, this);
        return;
    }
    // what escapes the edit window looked through is dropped: the picker stays as it is
    runReporting(this, OnFailure::ignored(), [this] {
        if (m_config.look)
            m_config.look(&ADOQuery1, &ClientDataSet1);
    });
}

void SourcePicker::SpeedButton13Click()
{
    reject();
}

// Saved at each click, and read back by FormCreate when a picker with the same section is next
// created.
void SourcePicker::CheckBox1Click()
{
    writeOptionFlag(m_config.iniSection, QStringLiteral("bs"), CheckBox1->isChecked());
}

void SourcePicker::CheckBox2Click()
{
    if (CheckBox2)
        writeOptionFlag(m_config.iniSection, QStringLiteral("slywc"), CheckBox2->isChecked());
}

// accept() and reject() both end here, so the query dialog is removed however the picker closes,
// and SpeedButton5Click builds a new one the next time.
void SourcePicker::done(int r)
{
    // The query dialog lives while the picker is shown.
    delete m_find.data();
    QDialog::done(r);
}

// Derives the picker's settings from a document family. The result keeps a pointer to family.kind,
// so the family must outlive each picker built from it.
SourcePickerConfig sourcePickerOf(const DocFamily &family, bool copy)
{
    const qv::DocKind &kind = family.kind;
    SourcePickerConfig c;
    // arg() replaces both %1 marks: for the code "ab" the copy picker is named
    // sp_abglselect_ab_frm and the source picker sp_abglselect_frm, so the two can be told apart.
    c.windowName = copy ? QStringLiteral("sp_%1glselect_%1_frm").arg(kind.code)
                        : QStringLiteral("sp_%1glselect_frm").arg(kind.code);
    c.caption = family.listCaption;
    c.headerTable = kind.headerTable;
    c.lineTable = kind.lineTable;
    // other families sharing the tables are never offered
    if (kind.sharedTables)
        c.numberPattern = kind.numberPattern();
    c.executedColumn = kind.executedColumn;
    c.copy = copy;
    c.layoutKey = family.listName;
    c.settingsPrefix = kind.settingsPrefix;
    // 连续选择 of the source picker and of the copy picker of one family is one setting
    c.iniSection = kind.code + QStringLiteral("gl");
    c.approveRight = kind.editApproveRight();
    c.headerColumns = family.headerColumns;
    c.lineColumns = family.lineColumns;
    c.headerAmounts = family.list.headerAmountFields;
    c.doneColumn = family.list.doneColumn;
    c.headerColumnRules = family.list.headerColumnRules;
    c.stepKind = &family.kind;
    c.sourceStockSign = kind.stockSign;
    // The window function is captured by value and tested when called; a family without one makes
    // 查看 do nothing.
    c.look = [open = kind.openEditWindow](qv::Dataset *header, qv::Dataset *lines) {
        if (open)
            open(QStringLiteral("look"), header, lines, nullptr);
    };
    return c;
}

// Starts from the source picker and replaces what differs when a document answers another: its own
// executed and done columns, a 已完成 header column after bbmc, and refusal of negative lines. `done`
// serves both as the grid column and as the flag that 完成 sets.
SourcePickerConfig answerPickerOf(const DocFamily &family, const char *itemNumberTitle, const char *executed,
                                  const char *executedTitle, const char *done)
{
    SourcePickerConfig c = sourcePickerOf(family);
    c.executedColumn = QString::fromLatin1(executed);
    c.headerColumns = withColumnAfter(family.headerColumns, "bbmc", DocColumn{done, "已完成", 50});
    c.lineColumns = lineColumns(itemNumberTitle, executed, executedTitle, true);
    c.doneColumn = QString::fromLatin1(done);
    c.negativeLines = SourcePickerConfig::NegativeLines::Refuse;
    return c;
}

void openSourcePicker(DocEditWindow *window, const std::function<SourcePicker *(qv::PickerRegistry &)> &instance)
{
    // A local that lives until the modal picker has returned, so the filter value set on it covers
    // the whole run.
    qv::ScopedContext context;
    context.set(partner_filter.wldwlh, QStringLiteral("N"));
    // a failure of the picker is dropped: the lines it already wrote stay
    qv::runReporting(window, OnFailure::ignored(), [&] { instance(window->pickers())->open(window); });
}

} // namespace qv::docs
