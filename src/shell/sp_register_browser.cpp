/*
 * Runs the list screens of registers from a RegisterBrowserConfig, which supplies the SQL,
 * columns, rights and dialog factories. A RegisterBrowser builds toolbar, tree and grid in its
 * constructor, and its FormCreate must follow to apply rights, load the grid layout and fetch
 * rows. It sits either in a RegisterListWindow or in a modal RegisterPicker, and both react to its
 * closeRequested signal. Tree, quick search, query dialog and edit dialogs work on the one dataset
 * ADOQuery1, which the grid shows and the report code prints. The query dialog is shared by key
 * between browsers of the same windowName, so it is pointed at the current browser's dataset each
 * time it opens.
 */
#include "shell/sp_register_browser.h"
#include "platform/ui/child_links.h"
#include "shell/shared_dialog.h"
#include "shell/field_labels.h"
#include "platform/ui/bare_dialog.h"

#include "platform/ui/tool_button.h"
#include "shell/dialog_keys.h"

#include "platform/ui/box_width.h"
#include "platform/ui/flow_layout.h"
#include "platform/core/messages.h"
#include "platform/db/db.h"
#include "platform/db/lock_wait.h"
#include "platform/dataset/datasetmodel.h"
#include "platform/ui/box_order.h"
#include "platform/ui/window_placement.h"
#include "shell/cur_sz.h"
#include "shell/cur_user.h"
#include "shell/sql_where.h"
#include "shell/help_window.h"
#include "shell/query_helpers.h"
#include "shell/sp_code_tree.h"
#include "shell/row_color_delegate.h"
#include "shell/sp_excel_import.h"
#include "shell/sp_grid_public.h"
#include "shell/sp_main.h"
#include "shell/sp_report_services.h"
#include "shell/sp_record_edit.h"
#include "shell/sp_rights.h"

#include <memory>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSplitter>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

namespace qv {

namespace {

const QString kLoadError = QStringLiteral("出现错误,可能是数据库连接中断引起的!");

/// The number mask of a format kind of the settings.
QString numberMask(const QString &kind)
{
    if (kind == QLatin1String("sl"))
        return cur_sz.sl;
    if (kind == QLatin1String("dj"))
        return cur_sz.dj;
    if (kind == QLatin1String("je"))
        return cur_sz.je;
    // An unknown or empty kind gets the common mask instead of failing.
    return cur_sz.common;
}

} // namespace

// --- query dialog frame ------------------------------------------------------------

// its children's handlers end first (docs/window-rules.md)
RegisterQueryDialog::~RegisterQueryDialog() { qv::cutChildLinks(this); }

// Starts with a statement over the whole table, newest id first; a register with its own select
// replaces it through setStatement. The button row gets a layout of its own but no place in the
// dialog here.
RegisterQueryDialog::RegisterQueryDialog(const QString &table, QWidget *parent)
    : QDialog(parent), m_select(QStringLiteral("select * from ") + table), m_orderBy(QStringLiteral("id desc")),
      m_buttons(new QWidget(this))
{
    qv::setDialogBorder(this, qv::DialogBorder::CloseOnly); // every query dialog: a fixed size, the close box only
    auto *lay = new QHBoxLayout(m_buttons);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->addStretch();
    SpeedButton1 = toolButton(m_buttons, QStringLiteral("SpeedButton1"), QStringLiteral("确定&Y"));
    SpeedButton2 = toolButton(m_buttons, QStringLiteral("SpeedButton2"), QStringLiteral("退出&Q"));
    lay->addWidget(SpeedButton1);
    lay->addWidget(SpeedButton2);
    connect(SpeedButton1, &QToolButton::clicked, this, &RegisterQueryDialog::SpeedButton1Click);
    connect(SpeedButton2, &QToolButton::clicked, this, &RegisterQueryDialog::SpeedButton2Click);
    keepTabsInScreenOrder(this);
}

// The select must come without where and order by, and orderBy without its keywords, because
// SpeedButton1Click puts the conditions and " order by " between the two.
void RegisterQueryDialog::setStatement(const QString &select, const QString &orderBy)
{
    m_select = select;
    m_orderBy = orderBy;
}

// Routes the keys of the input boxes through eventFilter. The search is recursive but sees only
// the children that exist at the time of the call, so it belongs after the boxes are built. A
// QPlainTextEdit is not among the watched kinds and keeps its own Enter.
void RegisterQueryDialog::watchInputs()
{
    const QList<QWidget *> inputs = findChildren<QWidget *>();
    for (QWidget *w : inputs)
        if (qobject_cast<QLineEdit *>(w) || qobject_cast<QCheckBox *>(w) || qobject_cast<QRadioButton *>(w)
            || qobject_cast<QComboBox *>(w) || qobject_cast<QAbstractSpinBox *>(w))
            w->installEventFilter(this);
}

bool RegisterQueryDialog::eventFilter(QObject *watched, QEvent *event)
{
    // This test has to come before dialogKeyAction: a box with the kKeysIgnored property swallows
    // Enter and Esc here, and later in the method Enter could confirm and Esc could close the
    // dialog.
    if (event->type() == QEvent::KeyPress && watched->property(kKeysIgnored).toBool()) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape)
            return true; // neither 确定 nor closing from this box
    }
    if (event->type() == QEvent::KeyPress) {
        switch (dialogKeyAction(watched, static_cast<QKeyEvent *>(event)->key())) {
        case DialogKeyAction::Close:
            reject();
            return true;
        case DialogKeyAction::Confirm:
            SpeedButton1Click();
            return true;
        // Other keys go on to the base class and from there to the box, so ordinary typing is
        // untouched.
        case DialogKeyAction::None:
            break;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Keeps the placer until the dialog next becomes visible; setVisible then runs it once and drops
// it.
void RegisterQueryDialog::setRowPlacer(int most, std::function<void(int perRow)> place)
{
    m_mostPerRow = most;
    m_placeRows = std::move(place);
}

void RegisterQueryDialog::setVisible(bool visible)
{
    // placed once, before the window's size is taken from its layout
    if (visible && m_placeRows) {
        // Taken out of the member before it is run, so a nested setVisible cannot place the rows
        // twice. The explicit nullptr is needed because a moved-from std::function is not
        // guaranteed to be empty.
        const std::function<void(int)> place = std::move(m_placeRows);
        m_placeRows = nullptr;
        fitRowsToScreen(this, m_mostPerRow, place);
    }
    QDialog::setVisible(visible);
}

void RegisterQueryDialog::showEvent(QShowEvent *event)
{
    // The buttons (确定, 退出, the pickers ▼ …) are speed buttons, never a stop
    // of the cursor: the dialog opens in its first box, where typing fills it
    // and Enter runs 确定, and Tab goes from box to box. A click and Alt+Y /
    // Alt+Q still reach them.
    for (QToolButton *b : findChildren<QToolButton *>())
        if (b->window() == this)
            b->setFocusPolicy(Qt::NoFocus);
    QDialog::showEvent(event);
    // The dialog object can be shown many times, but firstShow runs once. The flag is cleared
    // before the call so that nothing inside firstShow can start it again.
    if (m_first) {
        m_first = false;
        firstShow();
    }
}

// Turns the boxes into conditions and loads the result into ADOQuery_gd_temp, the dataset the
// opener has set. If buildConditions returns false, the rows stay as they were. The dialog is not
// closed here, so another search can follow.
void RegisterQueryDialog::SpeedButton1Click()
{
    if (m_first) { // shown through the recorder without a show event
        m_first = false;
        firstShow();
    }
    SqlWhere where;
    if (!buildConditions(where))
        return;
    if (!ADOQuery_gd_temp)
        return;
    // where.text() must bring its own leading space and "where", as nothing separates it from
    // m_select. The three-argument arg() fills all places in one pass, so a "%2" inside the
    // conditions is not taken for a placeholder.
    runReporting(this, queryFailure, [&] {
        ADOQuery_gd_temp->open(conn(), QStringLiteral("%1%2 order by %3").arg(m_select, where.text(), m_orderBy),
                               where.params());
    });
}

void RegisterQueryDialog::SpeedButton2Click() { reject(); }

// Accepting, rejecting and the close box of a QDialog all end in done, so the pickers opened from
// this dialog are freed whichever way it closes.
void RegisterQueryDialog::done(int r)
{
    m_pickers.freeAll();
    QDialog::done(r);
}

// --- browser ---------------------------------------------------------------------------

QString RegisterBrowserConfig::statement(const QString &where, int limit) const
{
    // The where text is appended as it is, so it must be empty or start with a space. With table
    // "t", orderBy "id desc", no where and limit 50 this gives "select * from t order by id desc
    // limit 50". A limit of 0 or less adds no limit clause.
    QString sql = selectSql.isEmpty() ? QStringLiteral("select * from ") + table : selectSql;
    sql += where + QStringLiteral(" order by ") + orderBy;
    if (limit > 0)
        sql += QStringLiteral(" limit ") + QString::number(limit);
    return sql;
}

QList<RegisterRight> RegisterBrowserConfig::editableRegisterRights()
{
    using T = RegisterTool;
    // Rights may overlap: k5z and k6z both show the Print button, since it opens the menu that
    // holds the print and design items. Entries without the trailing true do not apply in a
    // picker, so there the tools of k4z stay visible whatever the operator's rights are.
    return {{QStringLiteral("k1z"), {T::Add, T::Import}, true},
            {QStringLiteral("k2z"), {T::Change}, true},
            {QStringLiteral("k3z"), {T::Delete}, true},
            {QStringLiteral("k4z"), {T::Latest, T::All, T::Query, T::Look}},
            {QStringLiteral("k5z"), {T::Print, T::PrintItem}},
            {QStringLiteral("k6z"), {T::Print, T::DesignItem, T::RestoreItem}},
            {QStringLiteral("k7z"), {T::Export}},
            {QStringLiteral("k8z"), {T::Settings}},
            {QStringLiteral("k9z"), {T::Columns}}};
}

// Builds the widgets and connects them but loads no rows; that is left to FormCreate. A picker
// gets SpeedButton10 and none of the import, look, print, export, settings, column and help tools.
// The pointers of tools not created must stay null, as tool() and several checks here depend on
// it. The order of the button calls is the order in the bar.
RegisterBrowser::RegisterBrowser(const RegisterBrowserConfig &config, bool picker, QWidget *parent)
    : QWidget(parent), m_config(config), m_picker(picker), m_below(new QWidget(this))
{
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    auto *bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("ToolBar1"));
    // the search boxes go to a second row where the window is too narrow for one
    auto *barLay = new FlowLayout(bar);
    auto button = [bar, barLay](const char *name, const char *caption) {
        QToolButton *b = toolBarButton(bar, QString::fromUtf8(name), QString::fromUtf8(caption));
        barLay->addWidget(b);
        return b;
    };
    SpeedButton66 = button("SpeedButton66", "最近&U");
    SpeedButton1 = button("SpeedButton1", "全部&A");
    if (!picker)
        SpeedButton25 = button("SpeedButton25", "导入&R");
    SpeedButton2 = button("SpeedButton2", "添加&N");
    SpeedButton3 = button("SpeedButton3", "修改&E");
    SpeedButton4 = button("SpeedButton4", "删除&D");
    if (picker)
        SpeedButton10 = button("SpeedButton10", "选中&S");
    SpeedButton5 = button("SpeedButton5", "查询&F");
    if (!picker) {
        SpeedButton82 = button("SpeedButton82", "查看&V");
        SpeedButton6 = button("SpeedButton6", "打印&P");
        PopupMenu1 = new QMenu(this);
        PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
        auto item = [this](const char *name, const QString &text) {
            QAction *a = PopupMenu1->addAction(text);
            a->setObjectName(QString::fromUtf8(name));
            return a;
        };
        N60 = item("N60", config.printName + QStringLiteral("打印"));
        PopupMenu1->addSeparator();
        N61 = item("N61", config.printName + QStringLiteral("设计"));
        N611 = item("N611", config.printName + QStringLiteral("设计(恢复初始报表)"));
        SpeedButton78 = button("SpeedButton78", "导出&C");
        if (config.makeBatchDelete)
            SpeedButton18 = button("SpeedButton18", "批量删除&A");
        SpeedButton12 = button("SpeedButton12", "设置&H");
        SpeedButton_wgl = button("SpeedButton_wgl", "网格列&T");
    }
    // the list's own buttons come after the frame's, before 帮助 and 退出;
    // they are named after leaveOut has freed the frame's names
    for (const RegisterExtraTool &t : config.extraTools) {
        QToolButton *b = toolBarButton(bar, QString(), t.caption);
        barLay->addWidget(b);
        m_extra.append(b);
        // The handler keeps its own copy of run, because t refers into the caller's config, which
        // need not outlive this constructor.
        connect(b, &QToolButton::clicked, this, [this, run = t.run] {
            if (run)
                run(*this);
        });
    }
    if (!picker)
        SpeedButton_help = button("SpeedButton_help", "帮助&K");
    SpeedButton7 = button("SpeedButton7", "退出&Q");
    auto *panel = new QWidget(bar);
    panel->setObjectName(QStringLiteral("Panel4"));
    auto *panelLay = new QHBoxLayout(panel);
    panelLay->setContentsMargins(0, 0, 0, 0);
    Edit1 = new QLineEdit(panel);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit2 = new QLineEdit(panel);
    Edit2->setObjectName(QStringLiteral("Edit2"));
    SpeedButton20 = toolBarButton(panel, QStringLiteral("SpeedButton20"), QStringLiteral("查询&Y"));
    panelLay->addWidget(new QLabel(config.codeLabel, panel));
    panelLay->addWidget(Edit1);
    panelLay->addWidget(new QLabel(config.nameLabel, panel));
    panelLay->addWidget(Edit2);
    if (!config.thirdColumn.isEmpty()) {
        Edit3 = new QLineEdit(panel);
        Edit3->setObjectName(QStringLiteral("Edit3"));
        panelLay->addWidget(new QLabel(config.thirdLabel, panel));
        panelLay->addWidget(Edit3);
    }
    panelLay->addWidget(SpeedButton20);
    setTypicalContent(Edit1, kTypicalCode);
    setTypicalContent(Edit2, kTypicalName);
    if (Edit3)
        setTypicalContent(Edit3, kTypicalName);
    barLay->addWidget(panel);
    lay->addWidget(bar);

    auto *split = new QSplitter(this);
    m_split = split;
    TreeView1 = new QTreeView(split);
    TreeView1->setObjectName(QStringLiteral("TreeView1"));
    TreeView1->setHeaderHidden(true);
    TreeView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    TreeView1->setModel(&treeModel);
    auto *right = new QWidget(split);
    auto *rightLay = new QVBoxLayout(right);
    rightLay->setContentsMargins(0, 0, 0, 0);
    DBGridEh1 = new DataGrid(right);
    DBGridEh1->setObjectName(QStringLiteral("DBGridEh1"));
    DBGridEh1->setReadOnly(true);
    DBGridEh1->setRowSelect(!config.rowHighlight);
    DBGridEh1->setRowHighlight(config.rowHighlight);
    DBGridEh1->setFooterRowCount(2);
    // The fields are declared while the dataset is still closed, before the grid is attached and
    // before FormCreate loads the first rows.
    if (config.declareFields)
        config.declareFields(ADOQuery1);
    DBGridEh1->setDataset(&ADOQuery1);
    for (const BrowserColumn &c : config.columns)
        DBGridEh1->addColumn(c.field, c.title, c.width);
    DBGridEh1->setFrozenColumns(config.frozenColumns);
    if (config.rowColor)
        DBGridEh1->setItemDelegate(new RowColorDelegate(DBGridEh1, config.rowColor));
    rightLay->addWidget(DBGridEh1, 1);
    m_below->setObjectName(QStringLiteral("PanelBelow"));
    auto *belowLay = new QVBoxLayout(m_below);
    belowLay->setContentsMargins(0, 0, 0, 0);
    // The area below the grid stays hidden until addDetailGrid puts the first page into it.
    m_below->hide();
    rightLay->addWidget(m_below);
    // Both widgets already entered the splitter as its children; adding them again in this order
    // settles the tree as first pane and the grid as second, which the width list below relies on.
    split->addWidget(TreeView1);
    split->addWidget(right);
    qv::setPaneWidths(split, {185, 0});
    // Without treeSql the tree is hidden but still exists, so code that uses TreeView1 needs no
    // null check.
    TreeView1->setVisible(!config.treeSql.isEmpty());
    lay->addWidget(split, 1);

    connect(SpeedButton66, &QToolButton::clicked, this, &RegisterBrowser::SpeedButton66Click);
    connect(SpeedButton1, &QToolButton::clicked, this, &RegisterBrowser::SpeedButton1Click);
    connect(SpeedButton2, &QToolButton::clicked, this, &RegisterBrowser::SpeedButton2Click);
    connect(SpeedButton3, &QToolButton::clicked, this, &RegisterBrowser::SpeedButton3Click);
    connect(SpeedButton4, &QToolButton::clicked, this, &RegisterBrowser::SpeedButton4Click);
    connect(SpeedButton5, &QToolButton::clicked, this, &RegisterBrowser::SpeedButton5Click);
    connect(SpeedButton7, &QToolButton::clicked, this, &RegisterBrowser::closeRequested);
    connect(SpeedButton20, &QToolButton::clicked, this, &RegisterBrowser::SpeedButton20Click);
    // Present in pickers only, so a list window never emits chooseRequested from a button.
    if (SpeedButton10)
        connect(SpeedButton10, &QToolButton::clicked, this, &RegisterBrowser::chooseRequested);
    if (!picker) {
        connect(SpeedButton25, &QToolButton::clicked, this, &RegisterBrowser::SpeedButton25Click);
        connect(SpeedButton82, &QToolButton::clicked, this, &RegisterBrowser::SpeedButton82Click);
        connect(SpeedButton6, &QToolButton::clicked, this, &RegisterBrowser::SpeedButton6Click);
        connect(N60, &QAction::triggered, this, &RegisterBrowser::N60Click);
        connect(N61, &QAction::triggered, this, &RegisterBrowser::N61Click);
        connect(N611, &QAction::triggered, this, &RegisterBrowser::N611Click);
        connect(SpeedButton78, &QToolButton::clicked, this, &RegisterBrowser::SpeedButton78Click);
        connect(SpeedButton12, &QToolButton::clicked, this, &RegisterBrowser::SpeedButton12Click);
        connect(SpeedButton_wgl, &QToolButton::clicked, this, &RegisterBrowser::SpeedButton_wglClick);
        connect(SpeedButton_help, &QToolButton::clicked, this, &RegisterBrowser::SpeedButton_helpClick);
        // Even a list window has this button only when the config supplies makeBatchDelete.
        if (SpeedButton18)
            connect(SpeedButton18, &QToolButton::clicked, this, &RegisterBrowser::SpeedButton18Click);
    }
    connect(TreeView1, &QTreeView::doubleClicked, this, [this](const QModelIndex &) { TreeView1DblClick(); });
    connect(DBGridEh1, &DataGrid::doubleClickedRow, this, [this](int) {
        // The picker test must come first, since SpeedButton82 is null in a picker. In a list the
        // double click follows the state of the look button, so an operator whose rights hide that
        // button cannot open the record this way either.
        if (m_picker)
            emit chooseRequested();
        else if (!SpeedButton82->isHidden() && SpeedButton82->isEnabled())
            SpeedButton82Click();
    });
    // Esc asks the host to close. Enter chooses the current row in a picker and is left to the
    // grid in a list window.
    connect(DBGridEh1, &DataGrid::keyDown, this, [this](QKeyEvent *e) {
        if (e->key() == Qt::Key_Escape) {
            e->accept();
            emit closeRequested();
        } else if (m_picker && (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)) {
            e->accept();
            emit chooseRequested();
        }
    });
    for (QLineEdit *e : {Edit1, Edit2, Edit3})
        if (e)
            connect(e, &QLineEdit::returnPressed, this, &RegisterBrowser::SpeedButton20Click);
    if (m_picker && config.treeEnterChooses)
        TreeView1->installEventFilter(this);
    // a tool left out loses its name, so the window may give it to another
    for (RegisterTool t : config.leaveOut)
        if (QObject *o = tool(t)) {
            // Set through properties because a tool may be a QToolButton or a QAction, which share
            // no base class with setVisible but both have "visible" and "enabled". applyRights
            // skips the tools left out, so a right cannot bring them back.
            o->setProperty("visible", false);
            o->setProperty("enabled", false);
            o->setObjectName(QString());
        }
    for (const auto &[t, name] : config.objectNames)
        if (QObject *o = tool(t))
            o->setObjectName(name);
    // m_extra was filled in the order of config.extraTools, so the same index names the matching
    // button.
    for (int i = 0; i < m_extra.size(); ++i)
        m_extra[i]->setObjectName(config.extraTools[i].objectName);
    panel->setVisible(config.quickSearch);
}

// Maps a tool of the config to its widget or menu action. The result is null for a tool this
// browser did not create, such as Import in a picker or BatchDelete without its factory, so
// callers must test it.
QObject *RegisterBrowser::tool(RegisterTool t) const
{
    switch (t) {
    case RegisterTool::Latest: return SpeedButton66;
    case RegisterTool::All: return SpeedButton1;
    case RegisterTool::Import: return SpeedButton25;
    case RegisterTool::Add: return SpeedButton2;
    case RegisterTool::Change: return SpeedButton3;
    case RegisterTool::Delete: return SpeedButton4;
    case RegisterTool::Query: return SpeedButton5;
    case RegisterTool::Look: return SpeedButton82;
    case RegisterTool::Print: return SpeedButton6;
    case RegisterTool::PrintItem: return N60;
    case RegisterTool::DesignItem: return N61;
    case RegisterTool::RestoreItem: return N611;
    case RegisterTool::Export: return SpeedButton78;
    case RegisterTool::Settings: return SpeedButton12;
    case RegisterTool::Columns: return SpeedButton_wgl;
    case RegisterTool::BatchDelete: return SpeedButton18;
    case RegisterTool::Help: return SpeedButton_help;
    case RegisterTool::Close: return SpeedButton7;
    }
    return nullptr;
}

// Shows the tools the operator's rights allow; the admin operator keeps the toolbar as built. A
// tool that no applicable right names is not touched.
void RegisterBrowser::applyRights()
{
    if (cur_user.czybh == kAdminOperator)
        return;
    auto applies = [this](const RegisterRight &r) { return !m_picker || r.inPicker; };
    auto show = [this](RegisterTool t, bool visible) {
        if (m_config.leaveOut.contains(t))
            return;
        if (QObject *o = tool(t))
            o->setProperty("visible", visible);
    };
    // First hide what any right governs, then show what is granted. One combined pass would depend
    // on the order of the rights: an operator with k5z but not k6z would have Print shown by the
    // first and hidden again by the second. With two passes Print and PrintItem end up visible and
    // DesignItem hidden.
    for (const RegisterRight &r : m_config.rights)
        if (applies(r))
            for (RegisterTool t : r.shows)
                show(t, false);
    for (const RegisterRight &r : m_config.rights)
        if (applies(r) && has_right(cur_user.czyqx, m_config.rightsNode + r.suffix))
            for (RegisterTool t : r.shows)
                show(t, true);
    // An extra tool has at most one right, so it can be set directly. With an empty suffix it
    // stays visible to everyone.
    for (int i = 0; i < m_extra.size(); ++i) {
        const QString &suffix = m_config.extraTools[i].rightSuffix;
        if (!suffix.isEmpty())
            m_extra[i]->setVisible(has_right(cur_user.czyqx, m_config.rightsNode + suffix));
    }
}

// Hides columns that must not show whatever the grid layout says, so it has to run after each step
// that can change the columns: after load_grid_layout in FormCreate and after show_grid_columns.
void RegisterBrowser::applyColumnRules()
{
    applyCurrencyColumn();
    if (m_config.staffColumns)
        hide_staff_columns(DBGridEh1);
}

// Adds a grid as a page below the main grid, creating the tab widget on the first call. The page
// is added even when the method returns false, so the tab widget owns the grid in that case too.
// False means the browser could not be set up and is about to close.
bool RegisterBrowser::addDetailGrid(DataGrid *grid, const QString &layoutKey, const QString &page)
{
    if (!m_pages) {
        m_pages = new QTabWidget(m_below);
        m_pages->setObjectName(QStringLiteral("Ribsetpage"));
        m_below->layout()->addWidget(m_pages);
        m_below->show();
    }
    m_pages->addTab(grid, page);
    // After an earlier failure the user has already been told and the close is under way, so no
    // second message follows.
    if (m_createFailed)
        return false;
    if (!load_grid_layout(layoutKey, grid, false)) {
        m_createFailed = true;
        showInfo(kGridLayoutLoadError, this);
        // Emitted from the event loop rather than here, so the code that is still building the
        // window returns before the host closes it. With this as context the call is dropped if
        // the browser is destroyed first.
        QTimer::singleShot(0, this, [this] { emit closeRequested(); });
        return false;
    }
    setup_grid(grid, QString(), QStringLiteral("ado"), true);
    add_count_footer(grid, false);
    return true;
}

void RegisterBrowser::addRightPane(QWidget *pane, int width)
{
    m_split->addWidget(pane);
    // The widths go by position in the splitter: tree, grid, then the new pane.
    qv::setPaneWidths(m_split, {185, 0, width});
}

// Hides the currency column unless cur_sz.bbmc is 1; in that case, or when the config names no
// such column, the grid is left alone.
void RegisterBrowser::applyCurrencyColumn()
{
    if (m_config.currencyColumn.isEmpty() || cur_sz.bbmc == 1)
        return;
    DBGridEh1->setFrozenColumns(0);
    if (DataGridColumn *c = DBGridEh1->columnByField(m_config.currencyColumn))
        c->setVisible(false);
    // The frozen columns return only if more than 3 columns are still visible. A grid with 4
    // visible columns that loses the currency column has 3 left and therefore scrolls with none
    // frozen.
    if (DBGridEh1->visibleColumnCount() > 3)
        DBGridEh1->setFrozenColumns(m_config.frozenColumns);
}

// A picker skips the freeing because RegisterPicker::done has done it already when the picker
// closed.
RegisterBrowser::~RegisterBrowser()
{
    qv::cutChildLinks(this); // its children's handlers end first (docs/window-rules.md)
    // the list window's close frees the query dialog it shares with the pickers
    if (!m_picker)
        freeQueryDialog();
}

// Depends on windowName alone, which is how a list window and the pickers of the same register
// come to one dialog.
QString RegisterBrowser::queryDialogKey() const { return m_config.windowName + QStringLiteral("/find"); }

// Looks up the shared dialog without creating it; null when there is none at present.
RegisterQueryDialog *RegisterBrowser::queryDialog() const
{
    return qobject_cast<RegisterQueryDialog *>(sharedDialog(queryDialogKey()));
}

void RegisterBrowser::freeQueryDialog() { freeSharedDialog(queryDialogKey()); }

// Second stage of construction, called by the host once the widgets exist. On failure it has
// already shown a message, sets m_createFailed and returns false; closing is then up to the host.
bool RegisterBrowser::FormCreate()
{
    applyRights();
    if (!load_grid_layout(m_config.windowName, DBGridEh1, false)) {
        m_createFailed = true;
        showInfo(kGridLayoutLoadError, this);
        return false;
    }
    applyColumnRules();
    try {
        // Loading below calls SpeedButton66Click directly, and that method catches nothing itself,
        // so a failed query ends in the catch of this block along with errors of the tree and the
        // footers.
        for (const auto &[kind, fields] : m_config.fieldFormats)
            set_field_formats(&ADOQuery1, kind, fields);
        // "where false" returns no rows but still the columns, so the dataset knows its fields
        // when the grid is set up below.
        if (m_config.opensEmpty)
            reload(m_config.statement(QStringLiteral(" where false")));
        else
            SpeedButton66Click();
        if (!m_config.treeSql.isEmpty()) {
            QSqlQuery q = exec(conn(), m_config.treeSql);
            load_code_tree(m_config.treeRoot, QList<CodeTreeRow>(), treeModel);
            QList<CodeTreeRow> rows;
            // treeSql must return at least two columns; the first two become the tree row, in that
            // order, and further ones are ignored.
            while (q.next())
                rows.append({q.value(0).toString(), q.value(1).toString()});
            load_code_tree(m_config.treeRoot, rows, treeModel);
            TreeView1->expandAll();
            // TreeView1DblClick works from the current index, so the tree starts with its first
            // top node as current.
            if (treeModel.rowCount() > 0)
                TreeView1->setCurrentIndex(treeModel.index(0, 0));
        }
        setup_grid(DBGridEh1, QString(), QStringLiteral("ado"), true);
        add_count_footer(DBGridEh1, false);
        // The configured footers come after setup_grid and add_count_footer, and each takes its
        // number mask from the kind given in the config.
        for (const RegisterFooter &f : m_config.footers)
            set_footer_format(DBGridEh1, f.mode, f.fields, numberMask(f.kind));
    } catch (const std::exception &e) {
        m_createFailed = true;
        showInfo(qv::failureText(e, kLoadError), this);
        return false;
    }
    return true;
}

// Replaces the rows of ADOQuery1 and with them what the grid shows. An exception from open passes
// through to the caller; FormCreate and SpeedButton20Click turn it into a message.
void RegisterBrowser::reload(const QString &sql, const QVariantMap &params) { ADOQuery1.open(conn(), sql, params); }

// Loads the first latestRows rows in the order of orderBy, so they are the latest only if orderBy
// puts new rows first, as "id desc" does. With latestRows at 0 this loads the same rows as
// SpeedButton1Click.
void RegisterBrowser::SpeedButton66Click()
{
    reload(m_config.statement(QString(), m_config.latestRows));
}

void RegisterBrowser::SpeedButton1Click()
{
    reload(m_config.statement(QString()));
}

void RegisterBrowser::SpeedButton20Click()
{
    // The conditions of the boxes are collected in one SqlWhere, and its text and params have to
    // be passed on together, since the params fill the places in the text. Edit3 exists only when
    // the config has a third column.
    SqlWhere where;
    where.contains(m_config.codeColumn, Edit1->text());
    where.contains(m_config.nameColumn, Edit2->text());
    if (Edit3)
        where.contains(m_config.thirdColumn, Edit3->text());
    try {
        reload(m_config.statement(where.text()), where.params());
    } catch (const std::exception &e) {
        showInfo(qv::failureText(e, QStringLiteral("查询过程中出现错误!")), this);
    }
}

bool RegisterBrowser::eventFilter(QObject *watched, QEvent *event)
{
    // Enter in the tree of a picker chooses the current row (treeEnterChooses)
    if (watched == TreeView1 && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            emit chooseRequested();
            // Returning true keeps the tree from handling Enter as well. The filter is installed
            // only for pickers with treeEnterChooses, so m_picker needs no test here.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Filters the list by the current tree node. The root adds no condition and brings back all rows;
// another node asks for the rows whose treeColumn begins with its code, so node "01" also covers
// rows under "0102".
void RegisterBrowser::TreeView1DblClick()
{
    const QModelIndex index = TreeView1->currentIndex();
    const QString code = index.isValid() ? index.data(kTreeCodeRole).toString() : QString();
    SqlWhere where;
    if (code != kTreeRootCode)
        where.startsWith(m_config.treeColumn, code);
    reload(m_config.statement(where.text()), where.params());
}

// Opens the record dialog in the mode lx, which is "add", "update" or "look" from the buttons
// here. Without makeEdit the click does nothing. The dialog works on the browser's own dataset,
// and the unique_ptr destroys it after the modal loop, also when something throws.
void RegisterBrowser::openEdit(const QString &lx)
{
    if (!m_config.makeEdit)
        return;
    runReporting(this, m_config.dialogFailure, [&] {
        const std::unique_ptr<RecordEditDialog> w(m_config.makeEdit(this));
        // The mode and the dataset have to be set before FormShow, which runs before the dialog is
        // shown modally; prepareLook also gets its turn before it, and only for "look".
        w->lx = lx;
        w->ADOQuery_gd_temp = &ADOQuery1;
        if (lx == QLatin1String("look") && m_config.prepareLook)
            m_config.prepareLook(w.get());
        if (m_config.editFillsScreen) {
            if (lx == QLatin1String("look"))
                fitToScreenLess(w.get(), QSize(100, 50));
            else
                openMaximised(w.get());
        }
        w->FormShow();
        showModal(w.get());
    });
}

void RegisterBrowser::SpeedButton2Click() { openEdit(QStringLiteral("add")); }

void RegisterBrowser::SpeedButton3Click()
{
    if (ADOQuery1.isEmpty()) {
        // The configured text is meant for the list window; a picker uses a fixed one.
        showInfo(m_picker ? QStringLiteral("没有要修改的数据!") : m_config.noRowsToChange, this);
        return;
    }
    openEdit(QStringLiteral("update"));
}

void RegisterBrowser::SpeedButton82Click()
{
    if (ADOQuery1.isEmpty()) {
        showInfo(m_config.noRowsToLook, this);
        return;
    }
    openEdit(QStringLiteral("look"));
}

void RegisterBrowser::SpeedButton4Click()
{
    if (ADOQuery1.isEmpty()) {
        showInfo(QStringLiteral("没有要删除的数据!"), this);
        return;
    }
    // Only the check for an empty list is done here. There is no question to the user and no
    // reload; deleteCurrent receives the dataset and decides about both.
    if (m_config.deleteCurrent)
        m_config.deleteCurrent(this, ADOQuery1);
}

void RegisterBrowser::SpeedButton5Click()
{
    // A dialog that another browser of the same register has created is enough; makeFind is needed
    // only when none exists yet.
    if (!queryDialog() && !m_config.makeFind)
        return;
    runReporting(this, m_config.dialogFailure, [this] {
        // one dialog shared with the list window or the pickers, pointed at this one's rows
        RegisterQueryDialog *find = sharedDialogOf<RegisterQueryDialog>(queryDialogKey(), window(), m_config.makeFind);
        // Must be set on each opening, as the dialog may still point at the rows of the browser
        // that used it last.
        find->ADOQuery_gd_temp = &ADOQuery1;
        // Without a selectSql the dialog keeps the statement it already has, by default the one
        // from its constructor.
        if (!m_config.selectSql.isEmpty())
            find->setStatement(m_config.selectSql, m_config.orderBy);
        showModal(find);
    });
}

void RegisterBrowser::SpeedButton25Click()
{
    if (!m_config.makeImport)
        return;
    runReporting(this, m_config.dialogFailure, [this] {
        const std::unique_ptr<ExcelImportDialog> d(m_config.makeImport(this));
        d->ADOQuery_gd_temp = &ADOQuery1;
        showModal(d.get());
    });
}

void RegisterBrowser::SpeedButton12Click()
{
    if (!m_config.makeSettings)
        return;
    runReporting(this, m_config.dialogFailure, [this] {
        const std::unique_ptr<QDialog> d(m_config.makeSettings(this));
        showModal(d.get());
    });
}

void RegisterBrowser::SpeedButton78Click()
{
    export_grid(QStringLiteral("N"), m_config.caption, nullptr, DBGridEh1);
}

void RegisterBrowser::SpeedButton_wglClick()
{
    runReporting(this, m_config.dialogFailure, [this] {
        show_grid_columns(DBGridEh1, m_config.windowName, m_config.caption);
        // The layout just chosen may show columns that the rules hide, so they are applied again.
        applyColumnRules();
    });
}

void RegisterBrowser::SpeedButton18Click()
{
    if (!m_config.makeBatchDelete)
        return;
    QDialog *d = m_config.makeBatchDelete(this);
    showModal(d);
    delete d;
}

void RegisterBrowser::SpeedButton_helpClick() { openHelpTopic(m_config.helpTopic); }

void RegisterBrowser::SpeedButton6Click()
{
    // The point is the lower left corner of the button in its own coordinates, so the menu opens
    // directly beneath it.
    PopupMenu1->popup(SpeedButton6->mapToGlobal(QPoint(0, SpeedButton6->height())));
}

ReportBinding gridReportBinding(DataGrid *grid, const Dataset &rows, const QHash<QString, QString> &labelsOfFamily,
                                const QStringList &omitted)
{
    // Every field of the rows reaches the template under its display label,
    // not only the grid's columns: a template may print a number or code no
    // column shows. The label of a field a column shows is the column's
    // title as declared (a two-level title keeps its "|"); the others take
    // the label their family or the shared table declares, else their own
    // name. The grid's columns come first, in its order. A template that
    // names a field by its name, or a two-level title without its "|", still
    // finds it (ReportDataset::fieldOfAlias).
    QStringList fields, labels;
    GridColumns cols;
    // Field names are compared without regard to case, so "ID" of a column and "id" of the rows
    // count as one field.
    const auto taken = [&fields](const QString &f) { return fields.contains(f, Qt::CaseInsensitive); };
    for (int i = 0; i < grid->columnCount(); ++i) {
        DataGridColumn *c = grid->column(i);
        // cols takes the visible columns only, while fields and labels below also take hidden
        // ones, so a template can still print a hidden column.
        if (c->isVisible())
            cols.append({c->fieldName(), c->flatTitle()});
        // Columns without a field have nothing to print, and when two columns show the same field
        // the first one gives it its label.
        if (c->fieldName().isEmpty() || taken(c->fieldName()))
            continue;
        fields << c->fieldName();
        labels << (c->title().isEmpty() ? c->fieldName() : c->title());
    }
    // Adds the fields no column has. With rows of id, bm, mc and a grid column for bm the result
    // is bm, id, mc. The omitted list is checked only here, so a field that has a grid column is
    // passed on even if listed there.
    for (int i = 0; i < rows.fieldCount(); ++i) {
        const Field *field = rows.fieldAt(i);
        const QString f = field->name();
        if (taken(f) || omitted.contains(f, Qt::CaseInsensitive))
            continue;
        QString label = labelsOfFamily.value(f);
        // A field label equal to the field's name counts as not declared, so that the shared table
        // still gets its chance.
        if (label.isEmpty() && field->label() != f)
            label = field->label();
        if (label.isEmpty())
            label = declaredFieldLabel(f);
        fields << f;
        // Each field gets exactly one label, its own name in the last resort, because the two
        // lists are matched by index.
        labels << (label.isEmpty() ? f : label);
    }
    // one model over every field, kept beside the grid for its later prints
    const QString name = QStringLiteral("qv_reportFields");
    auto *model = grid->findChild<DatasetModel *>(name, Qt::FindDirectChildrenOnly);
    // A model left from an earlier print is reused only for the same dataset; over another one it
    // would print the wrong rows.
    if (model && model->dataset() != &rows) {
        delete model;
        model = nullptr;
    }
    if (!model) {
        // The model takes a non-const Dataset, hence the cast; it is set read-only, so printing
        // does not edit the rows. The grid as parent owns it.
        model = new DatasetModel(const_cast<Dataset *>(&rows), grid);
        model->setObjectName(name);
        model->setReadOnly(true);
    }
    // Set on every call, also for a reused model, since columns may have been moved or fields
    // changed since the last print.
    model->setColumns(fields);
    ReportSource src;
    src.model = model;
    src.fields = fields;
    src.labels = labels;
    // A dataset without a current row may report a negative index, which becomes row 0.
    src.currentRow = qMax(0, rows.currentRow());
    return ReportBinding{QStringLiteral("N"), src, cols};
}

ReportJob gridPrintJob(const QString &key, const QString &caption, QWidget *window, DataGrid *grid,
                       const Dataset &rows)
{
    ReportJob job;
    job.key = key;
    job.caption = caption;
    job.window = window;
    job.lines = gridReportBinding(grid, rows);
    // Captures nothing and reads cur_user.czyxm when the report host calls it, not when the job is
    // built.
    job.setMemos = [](ReportHost &h) { h.report_savetext(h.frxReport1, QStringLiteral("YMemo18"), cur_user.czyxm); };
    return job;
}

// Print, design and restore all use this job, so a template is designed against the same fields
// and labels it is later printed with. It is built anew for each click and so follows the present
// rows and columns.
ReportJob RegisterBrowser::printJob()
{
    return gridPrintJob(m_config.windowName, m_config.caption, this, DBGridEh1, ADOQuery1);
}

void RegisterBrowser::N60Click()
{
    // Without a report host for this window the click does nothing; the design and restore items
    // below behave the same way.
    if (ReportHost *h = reportHostFor(this))
        h->print(printJob());
}

void RegisterBrowser::N61Click()
{
    if (ReportHost *h = reportHostFor(this))
        h->design(printJob());
}

void RegisterBrowser::N611Click()
{
    if (ReportHost *h = reportHostFor(this))
        h->restoreInitial(printJob());
}

// --- hosts ---------------------------------------------------------------------------

RegisterListWindow::RegisterListWindow(const RegisterBrowserConfig &config) : MdiChild(config.windowName, config.caption)
{
    qv::help::setWindowTopic(this, config.helpTopic); // 帮助 and F1
    auto *lay = new QVBoxLayout(body());
    lay->setContentsMargins(0, 0, 0, 0);
    m_browser = new RegisterBrowser(config, false, body());
    lay->addWidget(m_browser);
    connect(m_browser, &RegisterBrowser::closeRequested, this, &QWidget::close);
    closeOnEscape(m_browser->TreeView1);
    // Enter in a search box searches, Esc closes the window
    for (QLineEdit *e : {m_browser->Edit1, m_browser->Edit2, m_browser->Edit3})
        closeOnEscape(e);
    // A window cannot usefully be closed inside its own constructor, so the close waits for the
    // event loop. FormCreate has already shown the reason.
    if (!m_browser->FormCreate())
        QTimer::singleShot(0, this, &QWidget::close);
}

void RegisterListWindow::activated()
{
    // isVisibleTo asks whether the box would show once the window does, so this also works before
    // the window is on screen. When the config turns quick search off the panel is hidden and the
    // focus stays where it is.
    if (m_browser->Edit2 && m_browser->Edit2->isVisibleTo(this))
        m_browser->Edit2->setFocus();
}

RegisterPicker::RegisterPicker(const RegisterBrowserConfig &config, QWidget *parent) : PickerDialog(parent)
{
    // Cuts the last four characters of windowName, which must therefore end in a four-character
    // suffix: "abc_frm" becomes "abcselect_frm".
    setObjectName(config.windowName.left(config.windowName.size() - 4) + QStringLiteral("select_frm"));
    setWindowTitle(config.caption);
    resize(900, 560);
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    m_browser = new RegisterBrowser(config, true, this);
    lay->addWidget(m_browser);
    connect(m_browser, &RegisterBrowser::closeRequested, this, &QDialog::reject);
    connect(m_browser, &RegisterBrowser::chooseRequested, this, &RegisterPicker::SpeedButton10Click);
    m_created = m_browser->FormCreate();
    // Queued, so the reject runs from the event loop after the constructor has returned; m_created
    // tells the owner at once that the setup failed.
    if (!m_created)
        QMetaObject::invokeMethod(this, &QDialog::reject, Qt::QueuedConnection);
}

void RegisterPicker::FormShow()
{
    PickerDialog::FormShow();
    // Runs after the base class and may change the 900 by 560 set in the constructor to suit the
    // screen.
    fitToScreen(this);
    m_browser->Edit2->setFocus();
}

void RegisterPicker::done(int r)
{
    // The shared query dialog may point at this picker's dataset, so it is freed on every close,
    // with or without a choice. The next query, also one from the list window, creates a new
    // dialog.
    m_browser->freeQueryDialog();
    PickerDialog::done(r);
}

// Reached through chooseRequested from the select button, a double click or Enter in the grid, and
// Enter in the tree where the config allows it. With no rows the picker stays open after the
// message.
void RegisterPicker::SpeedButton10Click()
{
    Dataset &ds = m_browser->ADOQuery1;
    if (ds.isEmpty()) {
        showInfo(QStringLiteral("没有选中数据!"), this);
        return;
    }
    acceptChoice(takeChoice(ds));
}

} // namespace qv
