/*
 * Adds tree panels to a report window, builds query rows whose value list is picked in a chooser,
 * and hosts several report windows as tabs of one window. Trees narrow the report by rerunning its
 * statement with conditions taken from their selections. Choosers are created inside the query
 * dialog on first use and freed when it closes. The tabbed window makes its pages up front but
 * delays each page's first read until its tab is visible, tracking this in lists that share the
 * tab index.
 */
#include "reports/report_pages.h"

#include "platform/core/messages.h"
#include "platform/db/db.h"
#include "registers/sp_find_select.h"
#include "shell/code_tree_view.h"
#include "shell/handler_guard.h"
#include "shell/help_window.h"
#include "shell/pickers.h"
#include "shell/sp_code_tree.h"
#include "shell/sql_where.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QHBoxLayout>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTimer>
#include <QTreeView>
#include <QVBoxLayout>

namespace qv::reports {

namespace {

/// Marks the item-list choosers a query dialog made, so that it frees them.
const char *const kItemChooser = "qv_item_chooser";

} // namespace

// --- trees beside the grid -------------------------------------------------------------------

void ReportWindow::addTrees(QWidget *area)
{
    if (m_decl.trees.isEmpty())
        return;
    Panel4 = new QWidget(area);
    Panel4->setObjectName(QStringLiteral("Panel4"));
    auto *lay = new QVBoxLayout(Panel4);
    lay->setContentsMargins(0, 0, 0, 0);
    // Views and models are appended in declaration order; loadTrees and TreeDblClick pair them
    // with m_decl.trees by index, so no tree may be skipped here.
    for (const ReportTree &t : std::as_const(m_decl.trees)) {
        auto *model = new QStandardItemModel(this);
        QTreeView *view = qv::addCodeTree(Panel4, t.name, model);
        connect(view, &QTreeView::doubleClicked, this, [this](const QModelIndex &) { TreeDblClick(); });
        m_trees << view;
        m_treeModels << model;
    }
    Panel4->setMaximumWidth(200);
    // The grid is already in this layout, and position 0 puts the trees before it. The cast
    // requires the layout of `area` to be a box layout.
    static_cast<QBoxLayout *>(area->layout())->insertWidget(0, Panel4);
}

void ReportWindow::loadTrees()
{
    for (int i = 0; i < m_trees.size(); ++i) {
        if (m_decl.trees[i].kind == ReportTreeKind::Category)
            qv::loadCategoryTree(*m_treeModels[i]);
        else
            qv::loadWarehouseTree(*m_treeModels[i]);
        // Starting on the root means that a category tree the operator has not touched adds no
        // condition when another tree is double-clicked.
        qv::selectTreeRoot(m_trees[i], *m_treeModels[i]);
    }
}

QTreeView *ReportWindow::tree(const QString &name) const
{
    for (QTreeView *t : m_trees)
        if (t->objectName() == name)
            return t;
    return nullptr;
}

void ReportWindow::TreeDblClick()
{
    // The selections of all trees are combined, not just that of the tree clicked, so a category
    // and a warehouse can narrow the rows together. The result replaces the last query's
    // conditions and does not add to them.
    qv::SqlWhere where;
    for (int i = 0; i < m_trees.size(); ++i) {
        const ReportTree &t = m_decl.trees[i];
        // Categories are matched by code through startsWith, warehouses by equal name. The root
        // category and an empty warehouse name add nothing.
        if (t.kind == ReportTreeKind::Category) {
            if (const QString code = qv::selectedTreeCode(m_trees[i]); code != qv::kTreeRootCode)
                where.startsWith(t.column, code);
        } else if (const QString name = qv::selectedTreeName(m_trees[i]); !name.isEmpty()) {
            where.raw(t.column + QStringLiteral(" = :%1"), {name});
        }
    }
    // not caught by the window: a failure reaches the error display
    qv::runGuarded(this, [&] { reopen(m_decl.statement(where.text()), where.params()); });
}

// --- value lists with item-list choosers -----------------------------------------------------

qv::docs::DocQueryRow itemListReportRow(const QString &name, const QString &caption, const QString &column,
                                        const QStringList &items, ItemChooser chooser, const QString &pickerName)
{
    qv::docs::DocQueryRow row{.name = name, .caption = caption, .column = column,
                              .match = qv::docs::QueryMatch::NameList, .picker = qv::docs::QueryPicker::Chooser,
                              .pickerName = pickerName,
                              .pickerCaption = chooser == ItemChooser::Kinds ? QStringLiteral("多类型")
                                                                             : QStringLiteral("多操作"),
                              .items = items, .refusal = caption + QStringLiteral("不规范!")};
    // one chooser per dialog, made over the box's items on first use
    row.choose = [name, chooser](QWidget *dialog, QString &value) {
        // The lambda holds its own copies of `name` and `chooser`, because the row is returned and
        // used long after this function has ended.
        const QString chooserName = chooser == ItemChooser::Kinds ? QStringLiteral("sp_find_djlx_select_frm")
                                                                  : QStringLiteral("sp_find_cz_select_frm");
        auto *picker = dialog->findChild<qv::FlatChooser *>(chooserName, Qt::FindDirectChildrenOnly);
        if (!picker) {
            // The entries come from the combo box as it stands at the first use; later changes to
            // the box do not reach a chooser already made.
            const QStringList entries = qv::comboItems(dialog->findChild<QComboBox *>(name));
            if (chooser == ItemChooser::Kinds)
                picker = new Tsp_find_djlx_select_frm(entries, dialog);
            else
                picker = new Tsp_find_cz_select_frm(entries, dialog);
            picker->setProperty(kItemChooser, true);
        }
        // A cancelled choice returns false before `value` is written, so the caller's text is
        // untouched.
        const auto picked = qv::pickWith(picker);
        if (!picked)
            return false;
        value = *picked;
        return true;
    };
    return row;
}

void freeItemChoosers(QWidget *dialog)
{
    // The mark limits the deletion to choosers made by itemListReportRow; other child dialogs
    // stay. findChildren returns a separate list, so deleting a child does not disturb the loop.
    // The report query dialog calls this as it closes, so its next showing builds the choosers
    // from the current items.
    for (QDialog *d : dialog->findChildren<QDialog *>(Qt::FindDirectChildrenOnly))
        if (d->property(kItemChooser).toBool())
            delete d;
}

// --- pages -----------------------------------------------------------------------------------

ReportPagesWindow::ReportPagesWindow(const QList<ReportDecl> &pages)
    : MdiChild(pages.value(0).name, pages.value(0).caption), m_pages(pages)
{
    withoutBorderIcons();
    setDeclaredClass(QStringLiteral("T") + objectName());
    // F1 on any page opens the window's topic
    qv::help::setWindowTopic(this, m_pages.value(0).helpFolder + m_pages.value(0).caption);
    auto *lay = new QVBoxLayout(body());
    lay->setContentsMargins(0, 0, 0, 0);
    PageControl1 = new QTabWidget(body());
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    lay->addWidget(PageControl1);
    for (int i = 0; i < m_pages.size(); ++i) {
        auto *sheet = new QWidget(PageControl1);
        sheet->setObjectName(QStringLiteral("TabSheet%1").arg(i + 1));
        auto *sheetLay = new QVBoxLayout(sheet);
        sheetLay->setContentsMargins(0, 0, 0, 0);
        PageControl1->addTab(sheet, m_pages[i].pageCaption);
        // The constructor already runs the page's set-up, but a declaration with pageOf set reads
        // only the empty statement there. If set-up fails, the page queues its own close, which
        // arrives after the event filter below is installed and so closes the whole window.
        auto *page = new ReportWindow(m_pages[i]);
        // Reparenting hides a widget, which is why the page needs show() once it is in the layout.
        page->setParent(sheet);
        page->setWindowFlags(Qt::Widget | Qt::FramelessWindowHint);
        // 退出, Esc and a failed creation close the window, not the page alone
        page->installEventFilter(this);
        // 帮助 and F1 on every page open the window's topic
        qv::help::setWindowTopic(page, qv::help::windowTopic(this));
        sheetLay->addWidget(page);
        page->show();
        m_windows << page;
        m_read << false;
    }
    // Connected after the loop, so the tab change sent when the first tab is added triggers no
    // read. While the window is hidden, changes are ignored and showEvent reads whichever tab is
    // current.
    connect(PageControl1, &QTabWidget::currentChanged, this, [this](int index) {
        if (isVisible())
            TabSheetShow(index);
    });
}

void ReportPagesWindow::showEvent(QShowEvent *event)
{
    MdiChild::showEvent(event);
    // Runs at every showing of the window, but a page already read is skipped by its flag.
    TabSheetShow(PageControl1->currentIndex());
}

void ReportPagesWindow::TabSheetShow(int index)
{
    // The index is -1 when there is no tab. A page that has been destroyed leaves a null pointer
    // and is skipped too.
    if (index < 0 || index >= m_pages.size() || m_read[index] || !m_windows[index])
        return;
    // not caught by the window: a failure reaches the error display, the page stays empty
    qv::runGuarded(this, [this, index] {
        // The flag is set after the read, so an exception leaves it false and the page can be read
        // later.
        m_windows[index]->openFirstRows();
        m_read[index] = true;
    });
}

ReportWindow *ReportPagesWindow::page(const QString &name) const
{
    for (int i = 0; i < m_pages.size(); ++i)
        if (m_pages[i].name == name)
            return m_windows[i];
    return nullptr;
}

ReportWindow *ReportPagesWindow::showPage(const QString &name)
{
    for (int i = 0; i < m_pages.size(); ++i)
        if (m_pages[i].name == name) {
            // Has to be taken before setCurrentIndex, which changes the answer. In a visible
            // window a real switch reads the page through currentChanged. If the tab was already
            // current, or the window is hidden, that signal does not read it and the call below
            // does.
            const bool switched = PageControl1->currentIndex() != i;
            PageControl1->setCurrentIndex(i);
            if (!switched || !isVisible()) // no tab change has read it
                TabSheetShow(i);
            return m_windows[i];
        }
    return nullptr;
}

bool ReportPagesWindow::eventFilter(QObject *watched, QEvent *event)
{
    // The page's close is refused and the window's own close is queued, so the window does not
    // close while the page is still handling its event.
    if (event->type() == QEvent::Close && qobject_cast<ReportWindow *>(watched)) {
        event->ignore();
        QTimer::singleShot(0, this, &QWidget::close);
        return true;
    }
    return MdiChild::eventFilter(watched, event);
}

} // namespace qv::reports
