/*
 * Drives simple name-based registers from a FlatRegisterConfig: one panel of buttons and rows
 * serves both the list window and the picker, with an edit window, a query dialog and a tick-list
 * chooser beside it. The panel owns the rows (ADOQuery1); the edit window and the query dialog get
 * a pointer to them in ADOQuery_gd_temp, which must be set before their FormShow. The edit
 * window's lx ("add", "update" or "look") decides what it shows and how it saves, and a saved row
 * is copied back into the panel's rows without a new query. The query dialog instead reopens those
 * rows with its conditions. Both hosts build the panel first and then call its FormCreate, closing
 * themselves when it returns false.
 */
#include "registers/flat_register.h"
#include "platform/ui/child_links.h"
#include "platform/ui/bare_dialog.h"

#include "platform/core/messages.h"
#include "platform/db/refusal.h"
#include "platform/db/lock_wait.h"
#include "platform/db/text_lengths.h"
#include "platform/ui/box_order.h"
#include "platform/ui/tool_button.h"
#include "registers/register_common.h"
#include "shell/cur_sz.h"
#include "shell/cur_user.h"
#include "shell/dialog_keys.h"
#include "shell/shared_dialog.h"
#include "shell/sp_grid_public.h"
#include "shell/sp_record_edit.h"
#include "shell/sp_rights.h"
#include "platform/ui/text_bound.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSqlRecord>
#include <QStyledItemDelegate>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>

namespace qv {

namespace {

// The statements of a flat register; names come from its descriptor, values
// are bound.
void openRows(Dataset &rows, const FlatRegisterConfig &s, int limit)
{
    // select fills params with whatever the row scope binds, so it must run before open. A limit
    // of 0 leaves the limit clause out and loads the whole register.
    QVariantMap params;
    const QString sql = s.select({}, params, limit);
    rows.open(conn(), sql, params);
}
QString sqlDuplicate(const FlatRegisterConfig &s)
{
    // The callers look at whether any value came back, not at what it is: no row means the name is
    // free. The comparison is plain equality on the name column.
    return QStringLiteral("select 1 from %1 where %2 = :name limit 1").arg(s.table, s.nameColumn);
}
QList<FlatColumn> suggestionColumns(const FlatRegisterConfig &s)
{
    // A register without its own suggestion columns gets a single one, its name, 90 wide. The edit
    // window's grid and sqlSuggestions both call this, so the columns shown and the fields
    // selected stay the same.
    if (!s.suggestionColumns.isEmpty())
        return s.suggestionColumns;
    return {{s.nameColumn, s.label, 90}};
}
QString sqlSuggestions(const FlatRegisterConfig &s)
{
    // Yields at most five names in order. For the fields a and b, name column a and table t:
    // "select a, b from t where a like :pattern order by a limit 5". NameSuggestions receives this
    // text, and :pattern stays open for it to bind.
    QStringList fields;
    for (const FlatColumn &c : suggestionColumns(s))
        fields << c.field;
    return QStringLiteral("select %1 from %2 where %3 like :pattern order by %3 limit 5")
        .arg(fields.join(QStringLiteral(", ")), s.table, s.nameColumn);
}
// Used by the panel when the register has no deleteRow of its own; the id comes from the current
// row.
QString sqlDelete(const FlatRegisterConfig &s) { return QStringLiteral("delete from %1 where id = :id").arg(s.table); }


// Key_Return is the main Enter key and Key_Enter the one on the keypad; both have to count.
bool isEnter(int key) { return key == Qt::Key_Return || key == Qt::Key_Enter; }

/// Draws every cell of a flagged row in red.
class RedRowDelegate : public QStyledItemDelegate {
public:
    // The grid is passed as parent because setItemDelegate does not take ownership; this way the
    // delegate is freed with the grid.
    RedRowDelegate(DataGrid *grid, QString field) : QStyledItemDelegate(grid), m_grid(grid), m_field(std::move(field)) {}

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        // The base class fills the option from the model first; colours set before this call could
        // be overwritten by it.
        QStyledItemDelegate::initStyleOption(option, index);
        Dataset *ds = m_grid->dataset();
        // The field is looked up on each call, so a dataset that is absent or lacks the flag field
        // gives -1 and the cell keeps its normal colour.
        const int f = ds ? ds->fieldIndex(m_field) : -1;
        if (f >= 0 && ds->valueAt(index.row(), f).toString() == QLatin1String("Y")) {
            // Both roles are needed: Text colours the ordinary rows, HighlightedText keeps a
            // flagged row red while it is selected.
            option->palette.setColor(QPalette::Text, Qt::red);
            option->palette.setColor(QPalette::HighlightedText, Qt::red);
        }
    }

private:
    DataGrid *m_grid;
    QString m_field;
};

} // namespace

// Builds the one select used for the first load, the reload buttons and the query dialog, so all
// of them keep to the register's row scope and order. The conditions are joined with "and"; their
// values must already be in params, to which the row scope adds its own. With table t, one
// condition "a like :name" and limit 100 the result is "select * from t where a like :name order
// by ... limit 100".
QString FlatRegisterConfig::select(QStringList conditions, QVariantMap &params, int limit) const
{
    // The scope goes in front of the caller's conditions and is applied even when there are none,
    // so a query by the user cannot widen the rows past it. Its parameter names must differ from
    // those the conditions use, since both share one map.
    if (rowScope)
        conditions.prepend(rowScope(params));
    QString sql = QStringLiteral("select * from %1").arg(table);
    if (!conditions.isEmpty())
        sql += QStringLiteral(" where ") + conditions.join(QStringLiteral(" and "));
    sql += QStringLiteral(" order by ") + order();
    if (limit > 0)
        sql += QStringLiteral(" limit %1").arg(limit);
    return sql;
}

// Declares the fields before any rows are loaded, so that titles and display formats are there
// when the grid is attached. A dataset that already has an id field is taken as declared and left
// alone, which makes a second call harmless.
void declareFlatFields(const FlatRegisterConfig &config, Dataset &ds)
{
    if (ds.field(QStringLiteral("id")))
        return;
    ds.addField(QStringLiteral("id"), FieldType::Integer);
    for (const FlatColumn &c : config.columns)
        ds.addField(c.field, c.type, c.title, 100);
    if (!config.commonField.isEmpty())
        set_field_formats(&ds, QStringLiteral("common"), config.commonField);
    if (!config.amountFields.isEmpty())
        set_field_formats(&ds, QStringLiteral("je"), config.amountFields);
    // timeFields is a comma-separated list: "a, b" gives the fields a and b, as empty parts are
    // skipped and blanks trimmed. A name that is not among the declared fields is passed over.
    for (const QString &f : config.timeFields.split(QLatin1Char(','), Qt::SkipEmptyParts))
        if (Field *field = ds.field(f.trimmed()))
            field->setGetText(get_text_time);
}

// --- panel --------------------------------------------------------------------------------

FlatRegisterPanel::FlatRegisterPanel(const FlatRegisterConfig &config, bool picker, QWidget *parent)
    : QWidget(parent), m_config(config), m_picker(picker)
{
    // Buttons that the mode or the configuration does not call for are not created, and the code
    // below and in FormCreate tests those pointers before use. SpeedButton10 exists in the picker
    // alone; 66, 78, 12 and _wgl in the list alone.
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    auto *bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("ToolBar1"));
    auto *barLay = new QHBoxLayout(bar);
    if (config.recentButton && !picker)
        SpeedButton66 = qv::toolBarButton(bar, "SpeedButton66", QStringLiteral("最近&U"));
    SpeedButton1 = qv::toolBarButton(bar, "SpeedButton1", QStringLiteral("全部&A"));
    SpeedButton2 = qv::toolBarButton(bar, "SpeedButton2", QStringLiteral("添加&N"));
    SpeedButton3 = qv::toolBarButton(bar, "SpeedButton3", QStringLiteral("修改&E"));
    SpeedButton4 = qv::toolBarButton(bar, "SpeedButton4", QStringLiteral("删除&D"));
    if (picker)
        SpeedButton10 = qv::toolBarButton(bar, "SpeedButton10", QStringLiteral("选中&S"));
    SpeedButton5 = qv::toolBarButton(bar, "SpeedButton5", QStringLiteral("查询&F"));
    SpeedButton82 = qv::toolBarButton(bar, "SpeedButton82", QStringLiteral("查看&V"));
    if (!picker && config.exportButton)
        SpeedButton78 = qv::toolBarButton(bar, "SpeedButton78", QStringLiteral("导出&C"));
    if (!picker && config.makeSettings)
        SpeedButton12 = qv::toolBarButton(bar, "SpeedButton12", config.settingsCaption);
    if (!picker && config.gridLayout)
        SpeedButton_wgl = qv::toolBarButton(bar, "SpeedButton_wgl", QStringLiteral("网格列&T"));
    if (!picker || config.pickerHelp)
        SpeedButton_help = qv::toolBarButton(bar, "SpeedButton_help", QStringLiteral("帮助&K"));
    SpeedButton7 = qv::toolBarButton(bar, "SpeedButton7", QStringLiteral("退出&Q"));
    // This list sets the order on the bar from left to right; a new button has to be added here as
    // well or it gets no place in the layout.
    for (QToolButton *b : {SpeedButton66, SpeedButton1, SpeedButton2, SpeedButton3, SpeedButton4, SpeedButton10, SpeedButton5,
                           SpeedButton82, SpeedButton78, SpeedButton12, SpeedButton_wgl, SpeedButton_help, SpeedButton7})
        if (b)
            barLay->addWidget(b);
    barLay->addStretch();
    lay->addWidget(bar);

    DBGridEh1 = new DataGrid(this);
    DBGridEh1->setObjectName(QStringLiteral("DBGridEh1"));
    DBGridEh1->setReadOnly(true);
    DBGridEh1->setRowHighlight(true); // list and picker alike: the current row tinted
    DBGridEh1->setFooterRowCount(2);
    declareFlatFields(m_config, ADOQuery1);
    DBGridEh1->setDataset(&ADOQuery1);
    // Columns that are not shown are still fields of the dataset, so the edit window and the hooks
    // can read them from the row.
    for (const FlatColumn &c : m_config.columns)
        if (c.shown)
            DBGridEh1->addColumn(c.field, c.title, c.width);
    if (!m_config.redFlagField.isEmpty())
        DBGridEh1->setItemDelegate(new RedRowDelegate(DBGridEh1, m_config.redFlagField));
    lay->addWidget(DBGridEh1, 1);

    if (SpeedButton66)
        connect(SpeedButton66, &QToolButton::clicked, this, &FlatRegisterPanel::SpeedButton66Click);
    connect(SpeedButton1, &QToolButton::clicked, this, &FlatRegisterPanel::SpeedButton1Click);
    connect(SpeedButton2, &QToolButton::clicked, this, &FlatRegisterPanel::SpeedButton2Click);
    connect(SpeedButton3, &QToolButton::clicked, this, &FlatRegisterPanel::SpeedButton3Click);
    connect(SpeedButton4, &QToolButton::clicked, this, &FlatRegisterPanel::SpeedButton4Click);
    connect(SpeedButton5, &QToolButton::clicked, this, &FlatRegisterPanel::SpeedButton5Click);
    connect(SpeedButton82, &QToolButton::clicked, this, &FlatRegisterPanel::SpeedButton82Click);
    connect(SpeedButton7, &QToolButton::clicked, this, &FlatRegisterPanel::closeRequested);
    if (SpeedButton10)
        connect(SpeedButton10, &QToolButton::clicked, this, &FlatRegisterPanel::chooseRequested);
    if (SpeedButton_help)
        connect(SpeedButton_help, &QToolButton::clicked, this, &FlatRegisterPanel::SpeedButton_helpClick);
    if (SpeedButton_wgl)
        connect(SpeedButton_wgl, &QToolButton::clicked, this, &FlatRegisterPanel::SpeedButton_wglClick);
    if (SpeedButton78)
        connect(SpeedButton78, &QToolButton::clicked, this, &FlatRegisterPanel::SpeedButton78Click);
    if (SpeedButton12)
        connect(SpeedButton12, &QToolButton::clicked, this, &FlatRegisterPanel::SpeedButton12Click);
    // A double click chooses in the picker and views in the list. Testing isHidden keeps it in
    // step with the rights: when FormCreate has hidden the view button, a double click does
    // nothing.
    connect(DBGridEh1, &DataGrid::doubleClickedRow, this, [this](int) {
        if (m_picker)
            emit chooseRequested();
        else if (!SpeedButton82->isHidden())
            SpeedButton82Click();
    });
    connect(DBGridEh1, &DataGrid::keyDown, this, [this](QKeyEvent *e) {
        if (e->key() == Qt::Key_Escape) {
            e->accept();
            emit closeRequested();
        }
    });
}

FlatRegisterPanel::~FlatRegisterPanel()
{
    qv::cutChildLinks(this); // its children's handlers end first (docs/window-rules.md)
    // the list window's close frees the query dialog it shares with the pickers
    if (!m_picker)
        freeQueryDialog();
}

// The key depends on the unit and not on the mode, so the list and the picker of one register find
// the same dialog. It equals the object name that FlatQueryDialog gives itself.
QString FlatRegisterPanel::queryDialogKey() const { return m_config.unit + QStringLiteral("find_frm"); }

void FlatRegisterPanel::freeQueryDialog() { freeSharedDialog(queryDialogKey()); }

// Second stage of construction: applies rights, the stored layout and the hook, then loads the
// first hundred rows. It returns false when the layout, the prepare hook or the load fails, and
// the host then closes itself. A message is shown here for the layout and the load; a prepare that
// returns false must explain itself.
bool FlatRegisterPanel::FormCreate()
{
    // Rights are skipped for the administrator and for registers marked rightsFree. The node's
    // suffixes stand for add (k1z), modify (k2z), delete (k3z) and browse (k4z); the browse right
    // is checked for the list and not for the picker, which can show its rows without it.
    if (!m_config.rightsFree && cur_user.czybh != kAdminOperator) {
        const QString &r = cur_user.czyqx;
        const QString &n = m_config.rightsNode;
        SpeedButton2->setVisible(has_right(r, n + QStringLiteral("k1z")));
        SpeedButton3->setVisible(has_right(r, n + QStringLiteral("k2z")));
        SpeedButton4->setVisible(has_right(r, n + QStringLiteral("k3z")));
        if (!m_picker) {
            const bool browse = has_right(r, n + QStringLiteral("k4z"));
            if (SpeedButton66)
                SpeedButton66->setVisible(browse);
            SpeedButton1->setVisible(browse);
            SpeedButton5->setVisible(browse);
            SpeedButton82->setVisible(browse);
            // the optional buttons take the suffixes from k5z on, in order
            int suffix = 5;
            // The suffix advances just for buttons that exist, so its meaning depends on the
            // configuration. With all three, export is k5z, settings k6z and grid columns k7z;
            // without the export button, settings becomes k5z and grid columns k6z. Adding or
            // dropping an optional button thus shifts the rights of those after it.
            for (QToolButton *b : {SpeedButton78, SpeedButton12, SpeedButton_wgl})
                if (b)
                    b->setVisible(has_right(r, n + QStringLiteral("k%1z").arg(suffix++)));
        }
    }
    if (m_config.gridLayout) {
        // For a unit x the list loads the layout "x_frm" and the picker "xselect_frm", unless
        // pickerUsesListLayout makes the picker share "x_frm". The conditional is in parentheses
        // because + binds tighter than ?:.
        const QString jmbh = m_config.unit
                             + (m_picker && !m_config.pickerUsesListLayout ? QStringLiteral("select_frm") : QStringLiteral("_frm"));
        if (!load_grid_layout(jmbh, DBGridEh1, false)) {
            showInfo(kGridLayoutLoadError, this);
            return false;
        }
    }
    if (m_config.frozenColumns > 0)
        DBGridEh1->setFrozenColumns(m_config.frozenColumns);
    // The hook runs after rights and layout are applied and before the rows are opened, so it can
    // still adjust the panel without seeing any data.
    if (m_config.prepare && !m_config.prepare(this))
        return false;
    try {
        openRows(ADOQuery1, m_config, 100);
        setup_grid(DBGridEh1, QString(), QStringLiteral("ado"), true);
        add_count_footer(DBGridEh1, false);
        if (!m_config.amountFields.isEmpty())
            set_footer_format(DBGridEh1, QStringLiteral("合计"), m_config.amountFields, cur_sz.je);
        return true;
    } catch (const std::exception &e) {
        showInfo(failureText(e, reg::kConnectionError), this);
        return false;
    }
}

// Loads the same first hundred rows as FormCreate, dropping whatever conditions the query dialog
// had set.
void FlatRegisterPanel::SpeedButton66Click() { openRows(ADOQuery1, m_config, 100); }

// Limit 0 means no limit: the whole register within its row scope, again without the query
// dialog's conditions.
void FlatRegisterPanel::SpeedButton1Click() { openRows(ADOQuery1, m_config, 0); }

namespace {

/// Shows an edit window of either frame for one use on the panel's rows.
template <class Window> void runEdit(Window *w, const QString &lx, Dataset *rows)
{
    // The window is owned here and deleted on return, also when FormShow throws. lx and the rows
    // must be set before FormShow, which reads both to choose its mode and fill the boxes. The
    // rows are the panel's own, so a save shows up in the list at once.
    std::unique_ptr<Window> owned(w);
    w->lx = lx;
    w->ADOQuery_gd_temp = rows;
    w->FormShow();
    showModal(w);
}

} // namespace

void FlatRegisterPanel::openEdit(const QString &lx)
{
    // A register supplies one of two kinds of edit window; makeRecordEdit wins when both are set,
    // and with neither the buttons open nothing. runEdit is a template because the two kinds are
    // different classes with the same few members.
    try {
        if (m_config.makeRecordEdit)
            runEdit(m_config.makeRecordEdit(this), lx, &ADOQuery1);
        else if (m_config.makeEdit)
            runEdit(m_config.makeEdit(this), lx, &ADOQuery1);
    } catch (const std::exception &) {
        // failures while opening are ignored
    }
}

void FlatRegisterPanel::SpeedButton2Click()
{
    // The hook can veto by returning false, and then nothing is said here; any message has to come
    // from the hook. There is no test for an empty list, since adding needs no current row.
    if (m_config.beforeAdd && !m_config.beforeAdd(this, ADOQuery1))
        return;
    openEdit(QStringLiteral("add"));
}

void FlatRegisterPanel::SpeedButton3Click()
{
    // Modifying works on the current row, so an empty list is turned away before the hook is
    // asked; the hook may rely on there being a row.
    if (ADOQuery1.isEmpty()) {
        showInfo(QStringLiteral("没有要修改的数据!"), this);
        return;
    }
    if (m_config.beforeModify && !m_config.beforeModify(this, ADOQuery1))
        return;
    openEdit(QStringLiteral("update"));
}

// Deletes the current row in a fixed order: a row must exist, the hook may veto, the user
// confirms, the database row goes, and last the list row. The register's own deleteRow, if set,
// replaces the plain delete by id and can refuse by throwing Refusal with the text to show.
void FlatRegisterPanel::SpeedButton4Click()
{
    if (ADOQuery1.isEmpty()) {
        showInfo(QStringLiteral("没有要删除的数据!"), this);
        return;
    }
    if (m_config.beforeDelete && !m_config.beforeDelete(this, ADOQuery1))
        return;
    if (!askYesNo(kFlatDeleteQuestion, this))
        return;
    if (m_config.deleteRow) {
        try {
            m_config.deleteRow(ADOQuery1);
        } catch (const Refusal &r) {
            showInfo(r.text, this);
            return;
        }
    } else {
        exec(conn(), sqlDelete(m_config), {{"id", ADOQuery1.value(QStringLiteral("id"))}});
    }
    // Reached after the database delete has gone through; a refusal returned earlier, so the
    // refused row stays in the list.
    ADOQuery1.remove();
    ADOQuery1.commitUpdates();
}

FlatQueryDialog *FlatRegisterPanel::queryDialog() const
{
    // Gives null when no dialog exists under the key, and also when the one found is not a
    // FlatQueryDialog.
    return qobject_cast<FlatQueryDialog *>(sharedDialog(queryDialogKey()));
}

FlatQueryDialog *FlatRegisterPanel::openQueryDialog()
{
    // Null is returned when there is no dialog yet and no way to make one, and the query button
    // then does nothing. A dialog that already exists is used even if this configuration has no
    // makeFind.
    if (!m_config.makeFind && !queryDialog())
        return nullptr;
    return sharedDialogOf<FlatQueryDialog>(queryDialogKey(), window(), m_config.makeFind);
}

void FlatRegisterPanel::SpeedButton5Click()
{
    try {
        if (FlatQueryDialog *f = openQueryDialog()) {
            // Set anew at each opening because the dialog is shared: without this, a query started
            // from the picker could fill the rows of the list that opened it before, or the other
            // way round.
            f->ADOQuery_gd_temp = &ADOQuery1;
            f->FormShow();
            showModal(f);
        }
    } catch (const std::exception &) {
        // failures while opening are ignored
    }
}

void FlatRegisterPanel::SpeedButton82Click()
{
    if (ADOQuery1.isEmpty()) {
        showInfo(QStringLiteral("没有要查看的数据!"), this);
        return;
    }
    openEdit(QStringLiteral("look"));
}

void FlatRegisterPanel::SpeedButton_helpClick()
{
    reg::openHelp(m_config.helpGroup, m_config.helpSub, m_config.title);
}

void FlatRegisterPanel::SpeedButton78Click() { export_grid(QStringLiteral("N"), m_config.title, nullptr, DBGridEh1); }

void FlatRegisterPanel::SpeedButton12Click()
{
    if (!m_config.makeSettings)
        return;
    // makeSettings hands over a new dialog that is used once and deleted here after it closes.
    QDialog *d = m_config.makeSettings(this);
    showModal(d);
    delete d;
}

void FlatRegisterPanel::SpeedButton_wglClick()
{
    // The key is the list's "_frm" one, matching what FormCreate loads there. The picker's key is
    // not needed, as the constructor makes this button for the list alone.
    show_grid_columns(DBGridEh1, m_config.unit + QStringLiteral("_frm"), m_config.title);
}

FlatListWindow::FlatListWindow(const FlatRegisterConfig &config) : MdiChild(config.unit + QStringLiteral("_frm"), config.title)
{
    withoutBorderIcons();
    auto *lay = new QVBoxLayout(body());
    lay->setContentsMargins(0, 0, 0, 0);
    m_panel = new FlatRegisterPanel(config, false, body());
    lay->addWidget(m_panel);
    closeOnEscape(m_panel->DBGridEh1);
    // Queued, so the window closes from the event loop once the button's or key's handler inside
    // the panel has returned.
    connect(m_panel, &FlatRegisterPanel::closeRequested, this, &QWidget::close, Qt::QueuedConnection);
    // The constructor is still running here, so the close is posted and takes effect after the
    // caller has the finished window.
    if (!m_panel->FormCreate())
        QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
}

FlatPicker::FlatPicker(const FlatRegisterConfig &config, QWidget *parent) : PickerDialog(parent)
{
    setObjectName(config.unit + QStringLiteral("select_frm"));
    setWindowTitle(config.title);
    resize(config.pickerWidth, 445);
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    m_panel = new FlatRegisterPanel(config, true, this);
    lay->addWidget(m_panel);
    connect(m_panel, &FlatRegisterPanel::closeRequested, this, &QDialog::reject);
    connect(m_panel, &FlatRegisterPanel::chooseRequested, this, &FlatPicker::SpeedButton10Click);
    // Posted for the same reason as in the list window: a direct reject would come before the
    // dialog is shown and have nothing to end.
    if (!m_panel->FormCreate())
        QMetaObject::invokeMethod(this, &QDialog::reject, Qt::QueuedConnection);
}

// Hands the current row over as the choice. What the caller receives is what takeChoice builds
// from the dataset; without takeChoice it is an empty std::any, so the caller learns just that a
// choice was made and must read the row itself.
void FlatPicker::SpeedButton10Click()
{
    Dataset &ds = m_panel->ADOQuery1;
    if (ds.isEmpty()) {
        showInfo(kFlatNoChoice, this);
        return;
    }
    acceptChoice(m_panel->config().takeChoice ? m_panel->config().takeChoice(ds) : std::any());
}

void FlatPicker::done(int r)
{
    // The panel's destructor leaves the query dialog alone in picker mode, so the picker frees it
    // here, before the base class finishes the dialog. A reject also passes through done, so
    // cancelling cleans up too.
    m_panel->freeQueryDialog();
    PickerDialog::done(r);
}

// --- edit window ----------------------------------------------------------------------------

// its children's handlers end first (docs/window-rules.md)
FlatEditWindow::~FlatEditWindow() { qv::cutChildLinks(this); }

// Builds the frame shared by all modes; FormShow later hides what the mode does not need. The name
// box sits in row 0 of m_fields, and a register's own boxes go into further rows of that grid.
FlatEditWindow::FlatEditWindow(const FlatRegisterConfig &config, QWidget *parent) : QDialog(parent), m_config(config)
{
    qv::setDialogBorder(this, qv::DialogBorder::CloseOnly);
    setObjectName(config.unit + QStringLiteral("add_frm"));
    resize(470, 259);
    auto *lay = new QVBoxLayout(this);
    m_fields = new QGridLayout;
    Label6 = new QLabel(config.label, this);
    Label6->setObjectName(QStringLiteral("Label6"));
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    boundToColumn(Edit1, config.table, config.nameColumn);
    m_fields->addWidget(Label6, 0, 0);
    m_fields->addWidget(Edit1, 0, 1);
    lay->addLayout(m_fields);
    lay->addStretch();

    DBGridEh1 = new DataGrid(this);
    DBGridEh1->setObjectName(QStringLiteral("DBGridEh1"));
    for (const FlatColumn &c : suggestionColumns(config))
        DBGridEh1->addColumn(c.field, c.title, c.width);
    // Ties the name box to the suggestion grid: m_names runs the query into m_suggestions and gets
    // the first look at keys in Edit1KeyDown. Being floating, the grid is not added to the layout.
    m_names = new NameSuggestions(Edit1, DBGridEh1, &m_suggestions, config.nameColumn, sqlSuggestions(config));
    m_names->setFloating(true);

    auto *bottom = new QHBoxLayout;
    CheckBox33 = new QCheckBox(QStringLiteral("保存后保留数据"), this);
    CheckBox33->setObjectName(QStringLiteral("CheckBox33"));
    CheckBox34 = new QCheckBox(QStringLiteral("继续修改下一笔"), this);
    CheckBox34->setObjectName(QStringLiteral("CheckBox34"));
    SpeedButton57 = qv::toolBarButton(this, "SpeedButton57", QStringLiteral("上一笔&F"));
    SpeedButton58 = qv::toolBarButton(this, "SpeedButton58", QStringLiteral("下一笔&N"));
    SpeedButton_help = qv::toolBarButton(this, "SpeedButton_help", QStringLiteral("帮助&K"));
    SpeedButton1 = qv::toolBarButton(this, "SpeedButton1", QStringLiteral("确定&Y"));
    SpeedButton2 = qv::toolBarButton(this, "SpeedButton2", QStringLiteral("退出&Q"));
    for (QWidget *w : std::initializer_list<QWidget *>{CheckBox33, CheckBox34, SpeedButton57, SpeedButton58,
                                                       SpeedButton_help, SpeedButton1, SpeedButton2})
        bottom->addWidget(w);
    lay->addLayout(bottom);

    connect(SpeedButton1, &QToolButton::clicked, this, &FlatEditWindow::SpeedButton1Click);
    connectLookButtons();
    // Edit1 has its own branch in eventFilter, because its keys go to the suggestions first. It is
    // therefore not registered through saveOnEnter like the check boxes.
    Edit1->installEventFilter(this);
    saveOnEnter(CheckBox33);
    saveOnEnter(CheckBox34);
    // the boxes a register adds come before the buttons, as they stand
    keepTabsInScreenOrder(this);
}

// Makes the four buttons that must work while viewing usable again. It is called by the
// constructor and, in look mode, after set_form_readonly on every FormShow, so old connections are
// cut first; otherwise one click on the next button would run its slot several times and skip
// rows.
void FlatEditWindow::connectLookButtons()
{
    for (QToolButton *b : {SpeedButton2, SpeedButton57, SpeedButton58, SpeedButton_help}) {
        disconnect(b, &QToolButton::clicked, this, nullptr);
        b->setEnabled(true);
    }
    connect(SpeedButton2, &QToolButton::clicked, this, &FlatEditWindow::closeWindow);
    connect(SpeedButton57, &QToolButton::clicked, this, &FlatEditWindow::SpeedButton57Click);
    connect(SpeedButton58, &QToolButton::clicked, this, &FlatEditWindow::SpeedButton58Click);
    connect(SpeedButton_help, &QToolButton::clicked, this, &FlatEditWindow::SpeedButton_helpClick);
}

void FlatEditWindow::saveOnEnter(QWidget *w)
{
    if (auto *combo = qobject_cast<QComboBox *>(w))
        combo->setInsertPolicy(QComboBox::NoInsert); // the typed text is checked, not listed
    // Despite the name, membership brings both keys: eventFilter asks dialogKeyAction, which can
    // answer with confirm or close. The list is ignored in look mode, where nothing is saved.
    m_saveOnEnter.append(w);
    w->installEventFilter(this);
}

void FlatEditWindow::closeOnEscape(QWidget *w)
{
    // For widgets where Escape closes but Enter must not save. Unlike the saveOnEnter list, this
    // one also works in look mode.
    m_closeOnEscape.append(w);
    w->installEventFilter(this);
}

// Sets the window up for lx and the current row. It runs again whenever the row changes, from the
// previous and next buttons and after a save that goes on to the next row, so it must stay
// repeatable. In add mode the boxes are left as they are, since there is no row to read.
void FlatEditWindow::FormShow()
{
    try {
        Label6->setText(m_config.label);
        const bool add = lx == QLatin1String("add");
        const bool update = lx == QLatin1String("update");
        const bool look = lx == QLatin1String("look");
        if (!add && ADOQuery_gd_temp) {
            Edit1->setText(ADOQuery_gd_temp->str(m_config.nameColumn));
            loadExtras();
        }
        const QString verb = add ? QStringLiteral("添加") : update ? QStringLiteral("修改") : QStringLiteral("查看");
        setWindowTitle(verb + m_config.dialogTitle.value_or(m_config.title));
        SpeedButton1->setVisible(!look);
        CheckBox33->setVisible(add);
        CheckBox34->setVisible(update);
        SpeedButton57->setVisible(look);
        SpeedButton58->setVisible(look);
        if (look) {
            // The order matters: the whole form is made read-only first, then connectLookButtons
            // brings the navigation back and enables it, and after that the two row buttons are
            // limited by position.
            set_form_readonly(this);
            connectLookButtons();
            const int row = ADOQuery_gd_temp ? ADOQuery_gd_temp->currentRow() : 0;
            const int count = ADOQuery_gd_temp ? ADOQuery_gd_temp->recordCount() : 0;
            // With 3 rows, row 0 allows just next (0 < 2), row 1 both, row 2 just previous.
            // Without a dataset both numbers are 0, and 0 > 0 and 0 < -1 are false, so both
            // buttons are off.
            SpeedButton57->setEnabled(row > 0);
            SpeedButton58->setEnabled(row < count - 1);
        }
        Edit1->setFocus();
        // Hook for registers with extra boxes; it comes last so that it can override the
        // visibility and focus set above.
        modeShown();
    } catch (const std::exception &e) {
        showInfo(qv::failureText(e, reg::kConnectionError), this);
        QMetaObject::invokeMethod(this, &FlatEditWindow::closeWindow, Qt::QueuedConnection);
    }
}

// Called by saveAdd when drawing the code fails for a reason other than a lock; a register can
// override it with a message of its own.
void FlatEditWindow::codeFailed() { showInfo(reg::kSaveError, this); }

void FlatEditWindow::SpeedButton1Click()
{
    if (lx == QLatin1String("look"))
        return;
    // The floating name list is put away first, so it does not stay open beside the messages and
    // questions that saving may bring up.
    hideSuggestions();
    if (lx == QLatin1String("add"))
        saveAdd();
    else
        saveUpdate();
}

// Copies a saved row into the caller's list, as a new row or over the current one. It is called
// after the commit, so the list does not show values the database refused. For an update the
// current row must still be the one that was saved.
void FlatEditWindow::storeRow(const QVariantMap &row, bool append)
{
    Dataset *ds = ADOQuery_gd_temp;
    if (!ds)
        return;
    if (append)
        ds->append();
    else
        ds->edit();
    // The insert returns all columns of the table, and the register may declare fewer; columns
    // without a field are skipped.
    for (auto it = row.cbegin(); it != row.cend(); ++it)
        if (ds->field(it.key()))
            ds->setValue(it.key(), it.value());
    ds->post();
    ds->commitUpdates();
}

// Runs the checks in order and stops at the first that fails: empty name, the register's own name
// check, duplicate, then the extra boxes. The duplicate lookup holds no lock, so the same name can
// still be saved elsewhere before the write; the unique-violation branches in saveAdd and
// saveUpdate cover that. verb is the word put into the question asked when askOnDuplicate is set.
bool FlatEditWindow::nameAccepted(const QString &name, bool lookForDuplicate, const QString &verb)
{
    if (name.isEmpty()) {
        showInfo(m_config.emptyMessage(), this);
        Edit1->setFocus();
        return false;
    }
    if (!checkName(name))
        return false;
    if (lookForDuplicate && scalar(conn(), sqlDuplicate(m_config), {{"name", name}}).isValid()) {
        if (!m_config.askOnDuplicate) {
            showInfo(m_config.duplicateMessage(), this);
            Edit1->setFocus();
            return false;
        }
        if (!askYesNo(QStringLiteral("已经存在这个") + m_config.label + QStringLiteral("了,还要") + verb + QStringLiteral("吗?"), this)) {
            Edit1->setFocus();
            return false;
        }
    }
    return checkExtras();
}

QString FlatEditWindow::takeName()
{
    // The trimmed text is written back into the box, so what the user sees is what gets checked
    // and stored.
    if (m_config.trimName)
        Edit1->setText(Edit1->text().trimmed());
    return Edit1->text();
}

// Inserts a new row and appends it to the list. Returns false with the window still open when a
// check, the code or the insert fails. After success the window either closes or stays ready for
// another entry, according to the answer to the question.
bool FlatEditWindow::saveAdd()
{
    if (!checkFirst())
        return false;
    const QString name = takeName();
    if (!nameAccepted(name, true, QStringLiteral("添加")))
        return false;
    QSqlDatabase db = conn();
    QVariantMap values;
    // The extras come first, so if one of them used the name column as its key, the checked name
    // would replace it.
    writeExtras(values);
    values.insert(m_config.nameColumn, name);
    // Stays empty until an insert succeeds, which is how the code after the loop tells success
    // from five failed attempts.
    QVariantMap stored;
    // A code another workstation drew meanwhile violates its key: draw again.
    // The code is drawn in the insert's transaction, so a failed insert
    // leaves a number series where it was.
    for (int attempt = 0; attempt < 5; ++attempt) {
        Transaction tx(db);
        try {
            drawCode(values);
        } catch (const std::exception &e) {
            tx.rollback();
            // Waiting too long for the counter is a passing state, so it gets the "busy" text
            // instead of codeFailed. Neither case is retried.
            if (gaveUpOnLock(e)) // another workstation holds the counter
                showInfo(kMsgDatabaseBusy, this);
            else
                codeFailed();
            return false;
        }
        // The map's keys are sorted, and one index links column, mark and value. The columns a and
        // b give "(a, b) values (:v0, :v1)" with v0 holding a's value. Numbered marks keep the
        // parameter names independent of the column names.
        const QStringList cols = values.keys();
        QStringList marks;
        QVariantMap params;
        for (int i = 0; i < cols.size(); ++i) {
            marks << QStringLiteral(":v%1").arg(i);
            params.insert(QStringLiteral("v%1").arg(i), values.value(cols[i]));
        }
        // "returning *" brings back the stored row, with the id and any defaults the database
        // filled in, so the list row is complete without a second query.
        const QString sql = QStringLiteral("insert into %1 (%2) values (%3) returning *")
                                .arg(m_config.table, cols.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
        try {
            QSqlQuery q = qv::exec(db, sql, params);
            q.next();
            const QSqlRecord rec = q.record();
            for (int i = 0; i < rec.count(); ++i)
                stored.insert(rec.fieldName(i), q.value(i));
            tx.commit();
            break;
        } catch (const DbError &e) {
            tx.rollback();
            // The name can still collide although nameAccepted found it free, when another
            // workstation saved it in between. A new code would not help here, so the user goes
            // back to the name box.
            if (reg::isUniqueViolation(e, m_config.nameConstraint())) {
                showInfo(m_config.duplicateMessage(), this);
                Edit1->setFocus();
                return false;
            }
            // Just a collision of the drawn code leads to another attempt, in a fresh transaction.
            // A register that gives no codeConstraint falls through to the failure text.
            if (!codeConstraint().isEmpty() && reg::isUniqueViolation(e, codeConstraint()))
                continue;
            // explainFailure lets a register put its own words to an error; when it returns false,
            // the general text is shown.
            if (!explainFailure(e))
                showInfo(saveFailureText(e, reg::kSaveError), this);
            return false;
        }
    }
    // Reached empty when all five attempts ended in a code collision.
    if (stored.isEmpty()) {
        showInfo(reg::kSaveError, this);
        return false;
    }
    storeRow(stored, true);
    if (askYesNo(kFlatAddMore, this)) {
        // With the box ticked the entered data stays as the starting point for the next row;
        // otherwise name and extras are cleared. prepareNext runs in both cases.
        if (!CheckBox33->isChecked()) {
            Edit1->clear();
            clearExtras();
        }
        Edit1->setFocus();
        prepareNext();
    } else {
        closeWindow();
    }
    return true;
}

// Writes the boxes to the row with the current id, then mirrors them in the list. On failure it
// returns false and leaves the window and the list row as they were. After success it closes, or
// moves to the next row when CheckBox34 is ticked.
bool FlatEditWindow::saveUpdate()
{
    Dataset *ds = ADOQuery_gd_temp;
    if (!ds || ds->isEmpty())
        return false;
    const QString name = takeName();
    // The lookup is skipped when the name is unchanged or differs just in ASCII letter case, as
    // abc and ABC: the user is then keeping the row's own name and should not be told that it
    // exists.
    if (!nameAccepted(name, reg::upperAscii(name) != reg::upperAscii(ds->str(m_config.nameColumn)),
                      QStringLiteral("修改")))
        return false;
    QSqlDatabase db = conn();
    QVariantMap values;
    writeExtras(values);
    values.insert(m_config.nameColumn, name);
    QStringList sets;
    QVariantMap params;
    int i = 0;
    // i counts along with the iterator, giving "a = :v0, b = :v1". The row's key is bound as :id,
    // which cannot clash with the numbered names.
    for (auto it = values.cbegin(); it != values.cend(); ++it, ++i) {
        sets << QStringLiteral("%1 = :v%2").arg(it.key()).arg(i);
        params.insert(QStringLiteral("v%1").arg(i), it.value());
    }
    params.insert(QStringLiteral("id"), ds->value(QStringLiteral("id")));
    const QString sql = QStringLiteral("update %1 set %2 where id = :id").arg(m_config.table, sets.join(QStringLiteral(", ")));
    try {
        Transaction tx(db);
        QSqlQuery q = qv::exec(db, sql, params);
        // An update that matches no row is not an error to the database, so it is turned into one
        // here. It then takes the same path as a failed statement: no commit, a message, and the
        // list row left unchanged.
        if (q.numRowsAffected() != 1) // deleted at another workstation
            throw DbError(QStringLiteral("row gone"), sql, QString());
        tx.commit();
    } catch (const DbError &e) {
        if (reg::isUniqueViolation(e, m_config.nameConstraint())) {
            showInfo(m_config.duplicateMessage(), this);
            Edit1->setFocus();
        } else if (!explainFailure(e)) {
            showInfo(saveFailureText(e, reg::kSaveError), this);
        }
        return false;
    }
    // An update returns no row, so the values just sent are copied; fields outside them keep what
    // the list already had.
    storeRow(values, false);
    if (!CheckBox34->isChecked()) {
        closeWindow();
        return true;
    }
    showInfo(kFlatSaved, this);
    // With 3 records the last is row 2, and 2 >= 2 ends the run with a message. At row 1 the
    // cursor moves on, and FormShow loads the next row with lx still "update".
    if (ds->currentRow() >= ds->recordCount() - 1) {
        showInfo(kFlatLastRow, this);
        closeWindow();
        return true;
    }
    ds->next();
    FormShow();
    return true;
}

void FlatEditWindow::SpeedButton57Click()
{
    // The position is tested again although the button is disabled at the first row; FormShow then
    // refills the boxes and updates both buttons.
    if (ADOQuery_gd_temp && ADOQuery_gd_temp->currentRow() > 0) {
        ADOQuery_gd_temp->prior();
        FormShow();
    }
}

void FlatEditWindow::SpeedButton58Click()
{
    // The mirror of the previous button: with 3 rows it moves from row 0 or 1 and stays put at row
    // 2.
    if (ADOQuery_gd_temp && ADOQuery_gd_temp->currentRow() < ADOQuery_gd_temp->recordCount() - 1) {
        ADOQuery_gd_temp->next();
        FormShow();
    }
}

void FlatEditWindow::SpeedButton_helpClick() { reg::openHelp(m_config.helpGroup, m_config.helpSub, m_config.title); }

void FlatEditWindow::hideSuggestions() { m_names->hide(); }

// Decides about a key in the name box; true means it was used up and the box does not get it. The
// suggestions come first, so Enter or Escape saves or closes just when the open list has no use
// for the key.
bool FlatEditWindow::Edit1KeyDown(int key)
{
    if (lx == QLatin1String("look"))
        return false; // the read-only box has no key handling
    if (m_names->keyPressed(key))
        return true;
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        SpeedButton1Click();
        return true;
    case Qt::Key_Escape:
        closeWindow();
        return true;
    default:
        return false;
    }
}

void FlatEditWindow::DBGridEh1DblClick() { m_names->take(); }

// Handles keys for the widgets registered with this window. The name box is settled first and
// returns at once; next come the save-on-Enter widgets, and last Escape for the close-on-Escape
// ones. A widget in the second list whose key means nothing there still reaches the Escape test.
bool FlatEditWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (watched == Edit1)
            return Edit1KeyDown(key);
        if (m_saveOnEnter.contains(static_cast<QWidget *>(watched)) && lx != QLatin1String("look")) {
            switch (dialogKeyAction(watched, key)) {
            case DialogKeyAction::Confirm:
                SpeedButton1Click();
                return true;
            case DialogKeyAction::Close:
                closeWindow();
                return true;
            case DialogKeyAction::None:
                break;
            }
        }
        if (key == Qt::Key_Escape && m_closeOnEscape.contains(static_cast<QWidget *>(watched))) {
            closeWindow();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// --- query dialog -----------------------------------------------------------------------------

// its children's handlers end first (docs/window-rules.md)
FlatQueryDialog::~FlatQueryDialog() { qv::cutChildLinks(this); }

// Builds a frame with the name condition in row 0 of m_fields; a register adds its further
// conditions below and includes them through buildCondition. The rows to fill are not known yet
// and are set before showing.
FlatQueryDialog::FlatQueryDialog(const FlatRegisterConfig &config, QWidget *parent) : QDialog(parent), m_config(config)
{
    qv::setDialogBorder(this, qv::DialogBorder::Fixed);
    setObjectName(config.unit + QStringLiteral("find_frm"));
    resize(436, 259);
    auto *lay = new QVBoxLayout(this);
    m_fields = new QGridLayout;
    Label6 = new QLabel(this);
    Label6->setObjectName(QStringLiteral("Label6"));
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    m_fields->addWidget(Label6, 0, 0);
    m_fields->addWidget(Edit1, 0, 1);
    lay->addLayout(m_fields);
    lay->addStretch();
    auto *bottom = new QHBoxLayout;
    SpeedButton1 = qv::toolBarButton(this, "SpeedButton1", QStringLiteral("确定&Y"));
    SpeedButton2 = qv::toolBarButton(this, "SpeedButton2", QStringLiteral("退出&Q"));
    bottom->addStretch();
    bottom->addWidget(SpeedButton1);
    bottom->addWidget(SpeedButton2);
    lay->addLayout(bottom);
    connect(SpeedButton1, &QToolButton::clicked, this, &FlatQueryDialog::SpeedButton1Click);
    connect(SpeedButton2, &QToolButton::clicked, this, &QDialog::reject);
    searchOnEnter(Edit1);
    keepTabsInScreenOrder(this);
}

void FlatQueryDialog::searchOnEnter(QWidget *w)
{
    // Enter takes the typed text as it is, without adding it to the list
    if (auto *combo = qobject_cast<QComboBox *>(w))
        combo->setInsertPolicy(QComboBox::NoInsert);
    // The filter is what makes Enter search, so any condition box a register adds has to be passed
    // through here too.
    w->installEventFilter(this);
}

bool FlatQueryDialog::eventFilter(QObject *watched, QEvent *event)
{
    // Enter queries, but not while a combo box's list is open: the list takes it
    if (event->type() == QEvent::KeyPress
        && dialogKeyAction(watched, static_cast<QKeyEvent *>(event)->key()) == DialogKeyAction::Confirm) {
        SpeedButton1Click();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void FlatQueryDialog::FormShow()
{
    // The trailing % on the label tells the user that the text is matched as a part of the name.
    Label6->setText(m_config.label + QLatin1Char('%'));
    setWindowTitle(QStringLiteral("查询") + m_config.dialogTitle.value_or(m_config.title));
}

// Adds the condition for the name box, or none when it is empty, so an empty dialog finds the
// whole scope. Returning false stops the search in SpeedButton1Click; this version has nothing to
// reject and returns true.
bool FlatQueryDialog::buildCondition(QStringList &conditions, QVariantMap &params)
{
    if (!Edit1->text().isEmpty()) {
        conditions << QStringLiteral("%1 like :name").arg(m_config.nameColumn);
        params.insert(QStringLiteral("name"), reg::containsPattern(Edit1->text()));
    }
    return true;
}

void FlatQueryDialog::SpeedButton1Click()
{
    QStringList conditions;
    QVariantMap params;
    if (!buildCondition(conditions, params) || !ADOQuery_gd_temp)
        return;
    // select adds the row scope and its parameters to the same map, so params must be handed to
    // open after this call. The dialog is not closed here, so the user can change the conditions
    // and search again.
    const QString sql = m_config.select(conditions, params);
    ADOQuery_gd_temp->open(conn(), sql, params);
}

// --- chooser ----------------------------------------------------------------------------------

QString chooserResult(const QStringList &names, bool include)
{
    // Nothing ticked gives an empty string whichever way the radio buttons stand, so "exclude
    // nothing" and "include nothing" look the same to the caller.
    if (names.isEmpty())
        return {};
    const QString sep = include ? QStringLiteral("/") : QStringLiteral("\\");
    return sep + names.join(sep) + sep;
}

namespace {

/// The names of a register in order; read once, so names added later show
/// when the chooser is made anew. A failure keeps the names read so far.
QStringList registerNames(const QString &table, const QString &nameColumn)
{
    QStringList names;
    // The exception is dropped on purpose so that a chooser still opens; after a failure at the
    // start its list is simply empty.
    try {
        QSqlQuery q = qv::exec(conn(), QStringLiteral("select %1 from %2 order by %1").arg(nameColumn, table));
        while (q.next())
            names << q.value(0).toString();
    } catch (const std::exception &) {
    }
    return names;
}

} // namespace

FlatChooser::FlatChooser(const QString &name, const QString &caption, const QString &table, const QString &nameColumn,
                         const QString &label, QWidget *parent)
    : FlatChooser(name, caption, registerNames(table, nameColumn), nameColumn, label, parent)
{
}

// Does the whole construction for both constructors, with the names already at hand. Sorting is
// left to the first FormShow, because the maker may still set m_sortFailure after this returns.
FlatChooser::FlatChooser(const QString &name, const QString &caption, const QStringList &items,
                         const QString &nameColumn, const QString &label, QWidget *parent)
    : PickerDialog(parent), m_nameColumn(nameColumn)
{
    qv::setDialogBorder(this, qv::DialogBorder::Fixed);
    setObjectName(name);
    setWindowTitle(caption);
    auto *lay = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    SpeedButton3 = qv::toolBarButton(this, "SpeedButton3", QStringLiteral("全选"));
    SpeedButton4 = qv::toolBarButton(this, "SpeedButton4", QStringLiteral("全空"));
    SpeedButton5 = qv::toolBarButton(this, "SpeedButton5", QStringLiteral("反选"));
    top->addWidget(SpeedButton3);
    top->addWidget(SpeedButton4);
    top->addWidget(SpeedButton5);
    top->addStretch();
    lay->addLayout(top);

    // The rows live in memory alone: a tick and a name, under the register's own column name,
    // which SpeedButton1Click later uses to read them back. Both fields must be added before
    // createDataset.
    ClientDataSet1.addField(QStringLiteral("checkbox"), FieldType::Boolean, QStringLiteral("选择"));
    ClientDataSet1.addField(nameColumn, FieldType::String, label, 100);
    ClientDataSet1.createDataset();
    DBGridEh1 = new DataGrid(this);
    DBGridEh1->setObjectName(QStringLiteral("DBGridEh1"));
    DBGridEh1->setDataset(&ClientDataSet1);
    DBGridEh1->setSortLocal(true);
    DataGridColumn *nameCol = DBGridEh1->addColumn(nameColumn, label, 124);
    // The name is fixed and its title can be clicked for sorting; the tick column is the one the
    // user edits, and its colour says so.
    nameCol->setReadOnly(true);
    nameCol->setTitleButton(true);
    DataGridColumn *tick = DBGridEh1->addColumn(QStringLiteral("checkbox"), QStringLiteral("选择"), 31);
    tick->setColor(kEditableColor);
    lay->addWidget(DBGridEh1, 1);

    auto *group = new QGroupBox(this);
    group->setObjectName(QStringLiteral("RadioGroup1"));
    auto *glay = new QHBoxLayout(group);
    include = new QRadioButton(QStringLiteral("包含"), group);
    exclude = new QRadioButton(QStringLiteral("不包含"), group);
    include->setChecked(true);
    glay->addWidget(include);
    glay->addWidget(exclude);
    lay->addWidget(group);
    auto *bottom = new QHBoxLayout;
    SpeedButton1 = qv::toolBarButton(this, "SpeedButton1", QStringLiteral("确定&Y"));
    SpeedButton2 = qv::toolBarButton(this, "SpeedButton2", QStringLiteral("退出&Q"));
    bottom->addStretch();
    bottom->addWidget(SpeedButton1);
    bottom->addWidget(SpeedButton2);
    lay->addLayout(bottom);

    connect(SpeedButton1, &QToolButton::clicked, this, &FlatChooser::SpeedButton1Click);
    connect(SpeedButton2, &QToolButton::clicked, this, &QDialog::reject);
    connect(SpeedButton3, &QToolButton::clicked, this, &FlatChooser::SpeedButton3Click);
    connect(SpeedButton4, &QToolButton::clicked, this, &FlatChooser::SpeedButton4Click);
    connect(SpeedButton5, &QToolButton::clicked, this, &FlatChooser::SpeedButton5Click);
    connect(DBGridEh1, &DataGrid::keyDown, this, [this](QKeyEvent *e) {
        if (isEnter(e->key())) {
            e->accept();
            SpeedButton1Click();
        } else if (e->key() == Qt::Key_Escape) {
            e->accept();
            reject();
        }
    });

    // Names start unticked and in the order given. Afterwards the cursor is put on the first row,
    // as appending leaves it at the end.
    for (const QString &item : items) {
        ClientDataSet1.append();
        ClientDataSet1.setValue(QStringLiteral("checkbox"), false);
        ClientDataSet1.setValue(nameColumn, item);
        ClientDataSet1.post();
    }
    if (!ClientDataSet1.isEmpty())
        ClientDataSet1.first();
}

void FlatChooser::setUpSorting() { setup_grid(DBGridEh1, QStringLiteral("checkbox"), QStringLiteral("cli"), true); }

void FlatChooser::FormShow()
{
    PickerDialog::FormShow();
    // the last step of the chooser's making, once its maker has declared
    // what a failure does
    if (!m_sortingSetUp) {
        // Set before the attempt, so a failed set-up is reported once and not again at each later
        // showing of the same chooser.
        m_sortingSetUp = true;
        try {
            setUpSorting();
        } catch (const std::exception &e) {
            showInfo(qv::failureText(e, QStringLiteral("设置排序时出现错误,可能是数据库连接中断引起的!")), this);
            // Without SortFailure::Closes the chooser stays usable after the message, merely
            // without the sorting set up.
            if (m_sortFailure == SortFailure::Closes)
                closeAtShowing();
        }
    }
    if (!ClientDataSet1.isEmpty())
        ClientDataSet1.first();
}

void FlatChooser::done(int r)
{
    // The focus is moved to the chosen radio button after closing, so a chooser that is kept and
    // shown again does not start on the button or grid last used.
    PickerDialog::done(r);
    (exclude->isChecked() ? exclude : include)->setFocus(Qt::OtherFocusReason);
}

// Runs over all rows and replaces each tick with f of its old value, which lets select all, clear
// all and invert share one loop. The controls are detached meanwhile so the grid does not follow
// the cursor row by row, and must be attached again at the end.
void FlatChooser::setTicks(const std::function<bool(bool)> &f)
{
    ClientDataSet1.disableControls();
    for (ClientDataSet1.first(); !ClientDataSet1.eof(); ClientDataSet1.next()) {
        ClientDataSet1.setValue(QStringLiteral("checkbox"), f(ClientDataSet1.value(QStringLiteral("checkbox")).toBool()));
        ClientDataSet1.post();
    }
    ClientDataSet1.enableControls();
}

void FlatChooser::SpeedButton3Click() { setTicks([](bool) { return true; }); }
void FlatChooser::SpeedButton4Click() { setTicks([](bool) { return false; }); }
void FlatChooser::SpeedButton5Click() { setTicks([](bool on) { return !on; }); }

void FlatChooser::SpeedButton1Click()
{
    try {
        // A tick just set in the grid may still be in the row's edit buffer; posting first makes
        // sure it is counted when the loop moves through the rows.
        ClientDataSet1.post();
        QStringList names;
        for (ClientDataSet1.first(); !ClientDataSet1.eof(); ClientDataSet1.next())
            if (ClientDataSet1.value(QStringLiteral("checkbox")).toBool())
                names << ClientDataSet1.str(m_nameColumn);
        if (!ClientDataSet1.isEmpty())
            ClientDataSet1.first();
        // Accepting with no ticks is allowed and passes on the empty string from chooserResult.
        acceptChoice(chooserResult(names, include->isChecked()));
    } catch (const std::exception &e) {
        showInfo(qv::failureText(e, QStringLiteral("添加数据时发生错误!")), this);
    }
}

} // namespace qv
