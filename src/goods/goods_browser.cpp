/*
 * Runs a goods list with a category tree beside it and a detail area below, and frames the same
 * list as a reusable modal picker. The handlers for the latest goods, all goods, the tree and the
 * search panel all end in reload(), which reopens ADOQuery1, the one dataset behind grid and
 * detail. A window adds its search panel first, then calls buildBrowser(), which connects the
 * search boxes, and then loadBrowser(), which needs the widgets made there. The query dialog is
 * shared between windows under one key and works on the dataset of the window that opened it last.
 */
#include "goods/goods_browser.h"
#include "platform/ui/child_links.h"

#include "goods/goods_grid.h"
#include "goods/sp_sp01.h"
#include "goods/sp_spfind.h"
#include "platform/core/messages.h"
#include "platform/db/db.h"
#include "platform/db/lock_wait.h"
#include "platform/grid/datagrid.h"
#include "platform/ui/box_width.h"
#include "platform/ui/flow_layout.h"
#include "platform/ui/tool_button.h"
#include "platform/ui/window_placement.h"
#include "shell/query_helpers.h"
#include "shell/sp_code_tree.h"
#include "shell/sp_grid_public.h"
#include "shell/shared_dialog.h"
#include "shell/sp_main.h"
#include "shell/sp_tssx_public.h"
#include "shell/sql_where.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QSplitter>
#include <QSqlQuery>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

namespace qv::goods {

namespace {

// Passed to failureText() by both database stages of loadBrowser(); the layout stage between them
// has its own message.
const QString kLoadError = QStringLiteral("出现错误,可能是数据库连接中断引起的!");

} // namespace

// The layout is built on bar, so bar must stay declared before m_lay in the class: members are
// initialised in declaration order. The object itself may be short-lived, since the widgets belong
// to bar and its parent.
BrowserToolBar::BrowserToolBar(QWidget *parent) : bar(new QWidget(parent)), m_lay(new qv::FlowLayout(bar))
{
    bar->setObjectName(QStringLiteral("ToolBar1"));
}

QToolButton *BrowserToolBar::button(const char *name, const char *caption)
{
    QToolButton *b = qv::toolBarButton(bar, QString::fromUtf8(name), QString::fromUtf8(caption));
    m_lay->addWidget(b);
    return b;
}

void BrowserToolBar::addRegisterButtons(RegisterButtons &b, const std::function<void()> &afterAll)
{
    // Buttons stand in the order of these calls. An empty afterAll is tested first because calling
    // an empty std::function throws.
    b.SpeedButton66 = button("SpeedButton66", "最近&U");
    b.SpeedButton1 = button("SpeedButton1", "全部&A");
    if (afterAll)
        afterAll();
    b.SpeedButton2 = button("SpeedButton2", "添加&N");
    b.SpeedButton3 = button("SpeedButton3", "修改&E");
    b.SpeedButton4 = button("SpeedButton4", "删除&D");
    b.SpeedButton5 = button("SpeedButton5", "查询&F");
    b.SpeedButton82 = button("SpeedButton82", "查看&V");
    b.SpeedButton6 = button("SpeedButton6", "打印&P");
    b.SpeedButton78 = button("SpeedButton78", "导出&C");
    b.SpeedButton12 = button("SpeedButton12", "设置&H");
    b.SpeedButton_wgl = button("SpeedButton_wgl", "网格列&T");
    b.SpeedButton_help = button("SpeedButton_help", "帮助&K");
    b.SpeedButton7 = button("SpeedButton7", "退出&Q");
}

void BrowserToolBar::addWidget(QWidget *widget) { m_lay->addWidget(widget); }

// Writes the new boxes straight into the caller's pointers. A null edit4 leaves the fourth box
// out, and label4 is then not read.
QWidget *BrowserToolBar::addSearchPanel(QLineEdit *&edit1, QLineEdit *&edit2, QLineEdit *&edit3,
                                        QToolButton *&search, QLineEdit **edit4, const QString &label4)
{
    auto *panel = new QWidget(bar);
    panel->setObjectName(QStringLiteral("Panel9"));
    auto *panelLay = new QHBoxLayout(panel);
    panelLay->setContentsMargins(0, 0, 0, 0);
    auto edit = [panel, panelLay](const char *name, const QString &label) {
        auto *e = new QLineEdit(panel);
        e->setObjectName(QString::fromUtf8(name));
        panelLay->addWidget(new QLabel(label, panel));
        panelLay->addWidget(e);
        return e;
    };
    edit1 = edit("Edit1", QStringLiteral("商品编号%"));
    edit2 = edit("Edit2", QStringLiteral("商品名称%"));
    edit3 = edit("Edit3", QStringLiteral("条码%"));
    qv::setTypicalContent(edit1, qv::kTypicalCode);
    qv::setTypicalContent(edit2, qv::kTypicalName);
    qv::setTypicalContent(edit3, qv::kTypicalBarcode);
    if (edit4) {
        *edit4 = edit("Edit4", label4);
        qv::setTypicalContent(*edit4, qv::kTypicalCode);
    }
    search = qv::toolBarButton(panel, QStringLiteral("SpeedButton20"), QStringLiteral("查询&Y"));
    panelLay->addWidget(search);
    m_lay->addWidget(panel);
    return panel;
}

// A window that is not a QDialog counts as the list window. For GoodsPickerDialog the QDialog base
// is constructed before this one, so the cast already works here; that order of bases must be
// kept.
GoodsBrowser::GoodsBrowser(QWidget *window, bool closeOnSearchError)
    : m_window(window), m_closeOnSearchError(closeOnSearchError), m_list(!qobject_cast<QDialog *>(window))
{
}

// A picker does nothing here, because it frees the query dialog in closed() at the end of each
// showing. The stored flag is used since the window may already be partly destroyed by now.
GoodsBrowser::~GoodsBrowser()
{
    // the list window's close frees the query dialog it shares with the pickers
    if (m_list)
        freeQueryDialog();
}

void GoodsBrowser::freeQueryDialog() { qv::freeSharedDialog(kQueryDialogKey); }

// Edit1, Edit2 and Edit3 must exist already, as their Enter key is connected at the end.
void GoodsBrowser::buildBrowser(QWidget *parent, QVBoxLayout *lay, int treeWidth, bool rowHighlight)
{
    auto *split = new QSplitter(parent);
    TreeView1 = new QTreeView(split);
    TreeView1->setObjectName(QStringLiteral("TreeView1"));
    TreeView1->setHeaderHidden(true);
    TreeView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    TreeView1->setModel(&treeModel);
    auto *right = new QSplitter(Qt::Vertical, split);
    DBGridEh1 = new qv::DataGrid(right);
    DBGridEh1->setObjectName(QStringLiteral("DBGridEh1"));
    setupGoodsGrid(DBGridEh1, &ADOQuery1, rowHighlight);
    detail = new GoodsListDetail(right);
    detail->attachTo(&ADOQuery1, DBGridEh1);
    right->setStretchFactor(0, 3);
    right->setStretchFactor(1, 2);
    // The tree goes in first and so has index 0 and the first pane width; the right-hand side with
    // grid and detail has index 1.
    split->addWidget(TreeView1);
    split->addWidget(right);
    if (treeWidth > 0)
        qv::setPaneWidths(split, {treeWidth, 0});
    else
        split->setStretchFactor(1, 1);
    lay->addWidget(split, 1);

    QObject::connect(TreeView1, &QTreeView::doubleClicked, m_window,
                     [this](const QModelIndex &) { TreeView1DblClick(); });
    // Enter in a search box searches (and must not reach a dialog's default button).
    for (QLineEdit *e : {Edit1, Edit2, Edit3})
        QObject::connect(e, &QLineEdit::returnPressed, m_window, [this] { SpeedButton20Click(); });
}

// Stops at the first failure, shows its message and returns false; the list can be filled by then,
// so a caller must go by the result and not by the rows. There are two try blocks because the
// layout loading between them reports failure by its return value.
bool GoodsBrowser::loadBrowser(const QString &layoutKey, const QString &barcodeKey,
                               const std::function<void()> &beforeGridSetup)
{
    try {
        detail->setup();
        // Opened before the columns are set up: the list's fields come from sp_spb.
        reload(kSqlLatest);
        add_tssx_columns(QStringLiteral("sp"), &ADOQuery1, DBGridEh1, QStringLiteral("N"), QStringLiteral("Z"));
        // The formats are set by field name and therefore come after the dataset is opened: sl for
        // stock quantities, dj for the six price columns, common for spzk.
        set_field_formats(&ADOQuery1, QStringLiteral("sl"), QStringLiteral("spkcxx,spkcsx,sphlkcl"));
        set_field_formats(&ADOQuery1, QStringLiteral("dj"), QStringLiteral("spcbj,spjj,spbj,spzdbj,sppfj,spsj"));
        set_field_formats(&ADOQuery1, QStringLiteral("common"), QStringLiteral("spzk"));
    } catch (const std::exception &e) {
        qv::showInfo(qv::failureText(e, kLoadError), m_window);
        return false;
    }
    // If the list's own layout fails, the detail's layouts are not tried, and one message serves
    // for either.
    if (!load_grid_layout(layoutKey, DBGridEh1, false) || !detail->loadLayouts(layoutKey, barcodeKey)) {
        qv::showInfo(kGridLayoutLoadError, m_window);
        return false;
    }
    try {
        QSqlQuery q = qv::exec(qv::conn(), kSqlCategories);
        QList<qv::CodeTreeRow> rows;
        while (q.next())
            rows.append({q.value(0).toString(), q.value(1).toString()});
        // Each row holds a category's code and name; TreeView1DblClick() later reads the code back
        // through kTreeCodeRole.
        load_code_tree(QStringLiteral("商品分类信息"), rows, treeModel);
        TreeView1->expandAll();
        if (treeModel.rowCount() > 0)
            TreeView1->setCurrentIndex(treeModel.index(0, 0));
        // Called inside the try block, so a standard exception from the caller's hook also ends as
        // a reported load failure.
        if (beforeGridSetup)
            beforeGridSetup();
        // Comes after the attribute columns, the formats and the stored layouts, so the set-up
        // sees the final columns.
        setup_grid(DBGridEh1, QString(), QStringLiteral("ado"), true);
        add_count_footer(DBGridEh1, false);
        detail->setupGrids();
    } catch (const std::exception &e) {
        qv::showInfo(qv::failureText(e, kLoadError), m_window);
        return false;
    }
    return true;
}

// Does not catch anything. loadBrowser() and the search panel turn a failed open into a message;
// the latest, all and tree handlers let the exception pass to their caller.
void GoodsBrowser::reload(const QString &sql, const QVariantMap &params) { ADOQuery1.open(qv::conn(), sql, params); }

void GoodsBrowser::SpeedButton66Click() { reload(kSqlLatest); }

void GoodsBrowser::SpeedButton1Click() { reload(kSqlAll); }

// The root node adds no condition. For another node the goods' spflbh must start with the node's
// code, so code 01 also brings goods filed under 0102.
void GoodsBrowser::TreeView1DblClick()
{
    const QModelIndex index = TreeView1->currentIndex();
    const QString code = index.isValid() ? index.data(qv::kTreeCodeRole).toString() : QString();
    qv::SqlWhere where;
    if (code != qv::kTreeRootCode)
        where.startsWith(QStringLiteral("spflbh"), code);
    // The code travels as a bound parameter; only the text of the condition is put into the
    // statement.
    reload(kSqlWhere.arg(where.text()), where.params());
}

// goodsSearch() turns the three box texts into a condition and its bound values, which then run
// like the tree's filter.
void GoodsBrowser::SpeedButton20Click()
{
    const GoodsSearch s = goodsSearch(Edit1->text(), Edit2->text(), Edit3->text());
    try {
        reload(kSqlWhere.arg(s.where), s.params);
    } catch (const std::exception &e) {
        // A picker empties its list before the message appears, so rows of an earlier search
        // cannot be taken for the answer or chosen.
        if (m_closeOnSearchError)
            ADOQuery1.close();
        qv::showInfo(qv::failureText(e, QStringLiteral("查询过程中出现错误!")), m_window);
    }
}

void GoodsBrowser::SpeedButton5Click()
{
    // The attribute rows read tssx_bs when the dialog is made.
    if (sp_main_frm)
        sp_main_frm->tssx_bs = QStringLiteral("sp");
    // one dialog for the goods list and both goods pickers, pointed at this one's rows
    auto *find = qv::sharedDialogOf<Tsp_spfind_frm>(kQueryDialogKey, m_window,
                                                   [](QWidget *parent) { return new Tsp_spfind_frm(parent); });
    // Set at every opening and not just when the dialog is made, because another window may have
    // made it and left it pointing at its own rows.
    find->ADOQuery_gd_temp = &ADOQuery1;
    qv::showModal(find);
}

// Only looks the dialog up and never makes it, so callers must be ready for null.
Tsp_spfind_frm *GoodsBrowser::queryDialog() const
{
    return qobject_cast<Tsp_spfind_frm *>(qv::sharedDialog(kQueryDialogKey));
}

// its children's handlers end first (docs/window-rules.md)
GoodsPickerDialog::~GoodsPickerDialog() { qv::cutChildLinks(this); }

// Passes itself as the browser's window, so messages and the query dialog get the picker as
// parent. buildPicker() has to follow before the first showing, since showEvent() uses Edit2.
GoodsPickerDialog::GoodsPickerDialog(const QString &name, QWidget *parent)
    : QDialog(parent), GoodsBrowser(this, true)
{
    setObjectName(name);
    setWindowTitle(QStringLiteral("商品信息"));
}

void GoodsPickerDialog::buildPicker(const std::function<void(BrowserToolBar &)> &addButtons)
{
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    // Only a builder for the row: it ends with this function, while its widget lives on as a child
    // of the dialog.
    BrowserToolBar bar(this);
    SpeedButton66 = bar.button("SpeedButton66", "最近&U");
    SpeedButton1 = bar.button("SpeedButton1", "全部&A");
    if (addButtons)
        addButtons(bar);
    SpeedButton55 = bar.button("SpeedButton55", "选中&S");
    SpeedButton5 = bar.button("SpeedButton5", "查询&F");
    SpeedButton7 = bar.button("SpeedButton7", "退出&Q");
    // Must precede buildBrowser(), which connects Enter in these three boxes.
    m_panel9 = bar.addSearchPanel(Edit1, Edit2, Edit3, SpeedButton20);
    m_panel9->setFocusPolicy(Qt::StrongFocus);
    lay->addWidget(bar.bar);
    buildBrowser(this, lay, 185);

    connect(SpeedButton66, &QToolButton::clicked, this, [this] { SpeedButton66Click(); });
    connect(SpeedButton1, &QToolButton::clicked, this, [this] { SpeedButton1Click(); });
    connect(SpeedButton55, &QToolButton::clicked, this, [this] { choose(); });
    connect(SpeedButton5, &QToolButton::clicked, this, [this] { SpeedButton5Click(); });
    // Leaving by this button goes through reject() to done(), and so also through closed().
    connect(SpeedButton7, &QToolButton::clicked, this, &QDialog::reject);
    connect(SpeedButton20, &QToolButton::clicked, this, [this] { SpeedButton20Click(); });
    connect(DBGridEh1, &qv::DataGrid::doubleClickedRow, this, [this](int) { choose(); });
    // Return and the keypad's Enter both choose the current row. The key is accepted so that it
    // does not go on to a default button of the dialog.
    connect(DBGridEh1, &qv::DataGrid::keyDown, this, [this](QKeyEvent *e) {
        if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
            e->accept();
            choose();
        }
    });
}

// The dialog is reused, so the closing mark of the last showing is cleared here; otherwise
// closed() would return at once and skip its clean-up.
void GoodsPickerDialog::FormShow()
{
    m_closing = false;
    qv::fitToScreen(this);
}

// FormShow() has to come first: the size and the closing mark must be right before the modal loop
// starts.
int GoodsPickerDialog::run()
{
    FormShow();
    return qv::showModal(this);
}

void GoodsPickerDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    Edit2->setFocus();
}

// Both closeEvent() and done() come here, and one close can pass through both: closing by the
// title bar runs closeEvent(), whose base version calls reject() and so done(). The mark lets the
// clean-up run once per showing.
void GoodsPickerDialog::closed()
{
    if (m_closing)
        return;
    // Set before the work, so a nested call during the clean-up returns at once.
    m_closing = true;
    // The next 查询 starts with an empty query dialog.
    freeQueryDialog();
    pickerClosed();
}

void GoodsPickerDialog::closeEvent(QCloseEvent *event)
{
    closed();
    QDialog::closeEvent(event);
}

// Accepting and rejecting both end here, so a choice cleans up just like a cancel, before the base
// class hides the dialog.
void GoodsPickerDialog::done(int r)
{
    closed();
    QDialog::done(r);
}

} // namespace qv::goods
