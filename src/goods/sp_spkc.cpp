/*
 * Shows warehouse stock on two tabs, one summing the quantities over all warehouses and one with a
 * line per stock row. The constructor builds both tabs, connects the signals and runs FormCreate,
 * which applies rights, prepares grids and trees and loads the first tab; the second tab loads
 * when it is first shown. Tree double-clicks, the 全部 buttons and the query dialogs hand an
 * SqlWhere to reloadGrouped or reloadPerWarehouse, which drop the quantity filter and reopen
 * ADOQuery1 or ADOQuery4. A change of current row then passes the goods number to the tab's goods
 * view through follow.
 */
#include "goods/sp_spkc.h"

#include "goods/goods_line_picker.h"
#include "goods/sp_sp01.h"
#include "goods/sp_spkcselect.h"
#include "goods/stock_query_dialog.h"
#include "platform/core/messages.h"
#include "platform/db/db.h"
#include "platform/db/lock_wait.h"
#include "platform/grid/datagrid.h"
#include "platform/ui/tool_button.h"
#include "platform/ui/window_placement.h"
#include "shell/code_tree_view.h"
#include "shell/cur_sz.h"
#include "shell/cur_user.h"
#include "shell/query_helpers.h"
#include "shell/sp_code_tree.h"
#include "shell/sp_grid_public.h"
#include "shell/sp_main.h"
#include "shell/sp_report_services.h"
#include "shell/sp_rights.h"
#include "shell/sp_tssx_public.h"
#include "shell/sql_where.h"
#include "shell/tool_bar.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QMenu>
#include <QSplitter>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

Tsp_spkc_frm *sp_spkc_frm = nullptr;

namespace {

using qv::goods::LinePickerColumn;
using qv::goods::attributeList;

const QString kWindowName = QStringLiteral("sp_spkc_frm");
// The second tab's own key for its saved grid layout and its report; the first tab uses
// kWindowName for both, which keeps the settings of the two tabs apart.
const QString kSecondKey = QStringLiteral("sp_spkc2_frm");
const QString kCaption = QStringLiteral("商品库存信息");
const QString kLoadError = QStringLiteral("出现错误,可能是数据库连接中断引起的!");
const QString kAllName = QStringLiteral("商品库存信息(全部仓库)");
const QString kByWarehouseName = QStringLiteral("商品库存信息(区分仓库)");

const QList<LinePickerColumn> kColumns = {
    {"spbh", "商品编号", 60},  {"spmc", "商品名称", 150}, {"spgg", "商品规格", 80},
    {"spflmc", "分类名称", 80}, {"spdwmc", "库存单位", 60}, {"sumkcsl", "库存数量", 55, true, true},
    {"spkcxx", "库存下限", 55, false, true}, {"spkcsx", "库存上限", 55, false, true},
    {"sptxm", "条码", 110},     {"spty", "停用", 40},       {"spms", "商品描述", 150},
};

// Stands in both the select list and the group by of kSqlGrouped, so a column added here is
// grouped too. spbh is not in it because both statements take it from the stock table b.
const QString kGoodsColumns =
    QStringLiteral("hh.spmc,hh.spgg,hh.spflmc,hh.spdwmc,hh.sptxm,hh.spty,hh.spms,hh.spkcxx,hh.spkcsx");
// %1 goods columns, %2 attribute columns, %3 conditions, %4 attribute keys.
const QString kSqlGrouped = QStringLiteral(
    "select b.spbh,%1,sum(coalesce(b.kcsl,0)) as sumkcsl %2"
    " from sp_spkcb as b left join sp_spb as hh on hh.spbh=b.spbh left join sp_ckb as d on d.ckbh=b.ckbh"
    "%3 group by b.spbh,%1 %4 order by b.spbh %4");
// No grouping here: goods held in two warehouses with 3 and 4 pieces show as two lines, where
// kSqlGrouped gives one line with 7 if their attribute values agree. The left joins keep a stock
// row even when its goods or warehouse row is not found.
const QString kSqlPerWarehouse = QStringLiteral(
    "select b.spbh,d.ckmc,%1,coalesce(b.kcsl,0) as sumkcsl %2"
    " from sp_spkcb as b left join sp_spb as hh on hh.spbh=b.spbh left join sp_ckb as d on d.ckbh=b.ckbh"
    "%3 order by d.ckmc,b.spbh %4");

// Lists 5 and 1 are selected, while keyList gives lists 6 and 2 for grouping and sorting. The
// pairs must stay in step, since the grouped statement needs each attribute column it selects in
// its group by.
QString selectList() { return attributeList(5, QStringLiteral("b.")) + attributeList(1); }
QString keyList() { return attributeList(6, QStringLiteral("b.")) + attributeList(2); }

/// One tab: tool bar, tree panel, grid, goods view.
struct TabParts {
    QWidget *bar;
    QHBoxLayout *barLay;
    QWidget *treePanel;
    qv::DataGrid *grid;
    QWidget *viewPanel;
    Tsp_sp01_frm *view;
};

TabParts buildTab(QWidget *page, const QString &gridName, const QString &panelName, const QString &viewName,
                  qv::Dataset *rows)
{
    TabParts t;
    auto *lay = new QVBoxLayout(page);
    lay->setContentsMargins(0, 0, 0, 0);
    t.bar = new QWidget(page);
    t.barLay = new QHBoxLayout(t.bar);
    lay->addWidget(t.bar);
    auto *split = new QSplitter(page);
    // A QSplitter takes its panes in the order the children are created, so tree panel, grid and
    // goods view must be made in this order for the three widths below to fit.
    t.treePanel = new QWidget(split);
    new QVBoxLayout(t.treePanel);
    t.treePanel->layout()->setContentsMargins(0, 0, 0, 0);
    t.grid = new qv::DataGrid(split);
    t.grid->setObjectName(gridName);
    t.grid->setReadOnly(true);
    t.grid->setFooterRowCount(2);
    t.grid->setDataset(rows);
    t.view = qv::goods::addGoodsView(split, t.viewPanel, panelName, viewName);
    qv::setPaneWidths(split, {185, 0, 315});
    lay->addWidget(split, 1);
    return t;
}

// The entries must read exactly as quantityFilter compares them. The blank first entry is trimmed
// there to an empty text and takes the filter off.
QComboBox *quantityBox(QWidget *bar, QHBoxLayout *lay, const QString &name)
{
    auto *box = new QComboBox(bar);
    box->setObjectName(name);
    box->addItems({QStringLiteral("  "), QStringLiteral(">0"), QStringLiteral(">=0"), QStringLiteral("=0"),
                   QStringLiteral("<=0"), QStringLiteral("<0")});
    lay->addWidget(box);
    return box;
}

} // namespace

Tsp_spkc_frm::Tsp_spkc_frm() : MdiChild(kWindowName, kCaption)
{
    auto *lay = new QVBoxLayout(body());
    lay->setContentsMargins(0, 0, 0, 0);
    PageControl1 = new QTabWidget(body());
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    lay->addWidget(PageControl1);
    TabSheet1 = new QWidget(PageControl1);
    TabSheet1->setObjectName(QStringLiteral("TabSheet1"));
    TabSheet2 = new QWidget(PageControl1);
    TabSheet2->setObjectName(QStringLiteral("TabSheet2"));
    PageControl1->addTab(TabSheet1, QStringLiteral("商品库存信息(全部仓库) "));
    PageControl1->addTab(TabSheet2, QStringLiteral("商品库存信息(区分仓库) "));

    const TabParts one = buildTab(TabSheet1, QStringLiteral("DBGridEh1"), QStringLiteral("Panel99"),
                                  QStringLiteral("sp_sp01_frm1"), &ADOQuery1);
    const TabParts two = buildTab(TabSheet2, QStringLiteral("DBGridEh4"), QStringLiteral("Panel2"),
                                  QStringLiteral("sp_sp01_frm2"), &ADOQuery4);
    DBGridEh1 = one.grid;
    DBGridEh4 = two.grid;
    Panel99 = one.viewPanel;
    Panel2 = two.viewPanel;
    sp_sp01_frm1 = one.view;
    sp_sp01_frm2 = two.view;
    TreeView1 = qv::addCodeTree(one.treePanel, QStringLiteral("TreeView1"), &treeModel1);
    TreeView3 = qv::addCodeTree(two.treePanel, QStringLiteral("TreeView3"), &treeModel3);
    TreeView2 = qv::addCodeTree(two.treePanel, QStringLiteral("TreeView2"), &treeModel2);

    auto button = [](const TabParts &t, const char *name, const char *caption) {
        QToolButton *b = qv::toolBarButton(t.bar, QString::fromUtf8(name), QString::fromUtf8(caption));
        t.barLay->addWidget(b);
        return b;
    };
    SpeedButton1 = button(one, "SpeedButton1", "全部&A");
    SpeedButton2 = button(one, "SpeedButton2", "查询&F");
    SpeedButton3 = button(one, "SpeedButton3", "打印&P");
    SpeedButton4 = button(one, "SpeedButton4", "导出&C");
    SpeedButton_wgl = button(one, "SpeedButton_wgl", "网格列&T");
    SpeedButton_help = button(one, "SpeedButton_help", "帮助&K");
    SpeedButton6 = button(one, "SpeedButton6", "退出&Q");
    ComboBox1 = quantityBox(one.bar, one.barLay, QStringLiteral("ComboBox1"));
    one.barLay->addStretch();
    SpeedButton11 = button(two, "SpeedButton11", "全部&A");
    SpeedButton12 = button(two, "SpeedButton12", "查询&F");
    SpeedButton13 = button(two, "SpeedButton13", "打印&P");
    SpeedButton14 = button(two, "SpeedButton14", "导出&C");
    SpeedButton_wgl2 = button(two, "SpeedButton_wgl2", "网格列&T");
    SpeedButton7 = button(two, "SpeedButton7", "帮助&K");
    SpeedButton16 = button(two, "SpeedButton16", "退出&Q");
    ComboBox2 = quantityBox(two.bar, two.barLay, QStringLiteral("ComboBox2"));
    two.barLay->addStretch();

    auto menu = [this](const char *name) {
        auto *m = new QMenu(this);
        m->setObjectName(QString::fromUtf8(name));
        return m;
    };
    auto item = [](QMenu *m, const char *name, const QString &text) {
        QAction *a = m->addAction(text);
        a->setObjectName(QString::fromUtf8(name));
        return a;
    };
    PopupMenu1 = menu("PopupMenu1");
    N201 = item(PopupMenu1, "N201", kAllName + QStringLiteral("打印"));
    N202 = item(PopupMenu1, "N202", kAllName + QStringLiteral("设计"));
    N2021 = item(PopupMenu1, "N2021", kAllName + QStringLiteral("设计(恢复初始报表)"));
    PopupMenu11 = menu("PopupMenu11");
    N211 = item(PopupMenu11, "N211", kByWarehouseName + QStringLiteral("打印"));
    N212 = item(PopupMenu11, "N212", kByWarehouseName + QStringLiteral("设计"));
    N2121 = item(PopupMenu11, "N2121", kByWarehouseName + QStringLiteral("设计(恢复初始报表)"));
    // each tab's print apart from its designs
    qv::addMenuSeparators(PopupMenu1, {QStringLiteral("N202")});
    qv::addMenuSeparators(PopupMenu11, {QStringLiteral("N212")});
    PopupMenu20 = menu("PopupMenu20");
    N301 = item(PopupMenu20, "N301", kAllName + QStringLiteral("(无默认图)"));
    N302 = item(PopupMenu20, "N302", kAllName + QStringLiteral("(有默认图)"));
    PopupMenu120 = menu("PopupMenu120");
    N311 = item(PopupMenu120, "N311", kByWarehouseName + QStringLiteral("(无默认图)"));
    N312 = item(PopupMenu120, "N312", kByWarehouseName + QStringLiteral("(有默认图)"));

    // Fields and columns: the second tab starts with the warehouse.
    QList<LinePickerColumn> second = kColumns;
    second.prepend({"ckmc", "仓库名称", 80});
    qv::goods::declareStockFields(ADOQuery1, kColumns, {});
    qv::goods::declareStockFields(ADOQuery4, second, {});
    for (const LinePickerColumn &c : kColumns)
        DBGridEh1->addColumn(QString::fromUtf8(c.field), QString::fromUtf8(c.title), c.width);
    for (const LinePickerColumn &c : second)
        DBGridEh4->addColumn(QString::fromUtf8(c.field), QString::fromUtf8(c.title), c.width);
    qv::goods::colourStockRows(DBGridEh1, QStringLiteral("sumkcsl"), true);
    qv::goods::colourStockRows(DBGridEh4, QStringLiteral("sumkcsl"), false);
    closeOnEscape(DBGridEh1);
    closeOnEscape(DBGridEh4);

    connect(SpeedButton1, &QToolButton::clicked, this, &Tsp_spkc_frm::SpeedButton1Click);
    connect(SpeedButton11, &QToolButton::clicked, this, &Tsp_spkc_frm::SpeedButton11Click);
    connect(SpeedButton2, &QToolButton::clicked, this, &Tsp_spkc_frm::SpeedButton2Click);
    connect(SpeedButton12, &QToolButton::clicked, this, &Tsp_spkc_frm::SpeedButton12Click);
    connect(SpeedButton3, &QToolButton::clicked, this, &Tsp_spkc_frm::SpeedButton3Click);
    connect(SpeedButton13, &QToolButton::clicked, this, &Tsp_spkc_frm::SpeedButton13Click);
    connect(SpeedButton4, &QToolButton::clicked, this, &Tsp_spkc_frm::SpeedButton4Click);
    connect(SpeedButton14, &QToolButton::clicked, this, &Tsp_spkc_frm::SpeedButton14Click);
    connect(SpeedButton_wgl, &QToolButton::clicked, this, &Tsp_spkc_frm::SpeedButton_wglClick);
    connect(SpeedButton_wgl2, &QToolButton::clicked, this, &Tsp_spkc_frm::SpeedButton_wgl2Click);
    for (QToolButton *b : {SpeedButton_help, SpeedButton7})
        connect(b, &QToolButton::clicked, this,
                [] { qv::openHelpTopic(QStringLiteral("库存管理\\") + kCaption); });
    for (QToolButton *b : {SpeedButton6, SpeedButton16})
        connect(b, &QToolButton::clicked, this, &QWidget::close);
    connect(TreeView1, &QTreeView::doubleClicked, this, [this](const QModelIndex &) { TreeView1DblClick(); });
    connect(TreeView2, &QTreeView::doubleClicked, this, [this](const QModelIndex &) { TreeView2DblClick(); });
    connect(TreeView3, &QTreeView::doubleClicked, this, [this](const QModelIndex &) { TreeView2DblClick(); });
    // activated also fires when the entry already shown is picked again. That matters after a
    // reload, which drops the filter but leaves the box's text: picking the same entry sets the
    // filter again.
    connect(ComboBox1, &QComboBox::activated, this, [this](int) { ComboBox1Change(); });
    connect(ComboBox2, &QComboBox::activated, this, [this](int) { ComboBox2Change(); });
    connect(N201, &QAction::triggered, this, &Tsp_spkc_frm::N201Click);
    connect(N202, &QAction::triggered, this, &Tsp_spkc_frm::N202Click);
    connect(N2021, &QAction::triggered, this, &Tsp_spkc_frm::N2021Click);
    connect(N211, &QAction::triggered, this, &Tsp_spkc_frm::N211Click);
    connect(N212, &QAction::triggered, this, &Tsp_spkc_frm::N212Click);
    connect(N2121, &QAction::triggered, this, &Tsp_spkc_frm::N2121Click);
    connect(N301, &QAction::triggered, this, [this] { export_grid(QStringLiteral("N"), N301->text(), nullptr, DBGridEh1); });
    connect(N302, &QAction::triggered, this, [this] { export_grid(QStringLiteral("Y"), N302->text(), nullptr, DBGridEh1); });
    connect(N311, &QAction::triggered, this, [this] { export_grid(QStringLiteral("N"), N311->text(), nullptr, DBGridEh4); });
    connect(N312, &QAction::triggered, this, [this] { export_grid(QStringLiteral("Y"), N312->text(), nullptr, DBGridEh4); });
    // Connected after the tabs were added, because adding the first page to an empty QTabWidget
    // already emits currentChanged. Connected earlier, it would load rows before the fields and
    // grids are ready.
    connect(PageControl1, &QTabWidget::currentChanged, this, [this](int i) {
        if (i == 0)
            TabSheet1Show();
        else
            TabSheet2Show();
    });
    connect(&ADOQuery1, &qv::Dataset::currentChanged, this, [this](int) { follow(ADOQuery1, sp_sp01_frm1); });
    connect(&ADOQuery4, &qv::Dataset::currentChanged, this, [this](int) { follow(ADOQuery4, sp_sp01_frm2); });

    // The zero timer puts close() off until the event loop runs again, so the window is not closed
    // while its constructor is still at work.
    if (!FormCreate())
        QTimer::singleShot(0, this, &QWidget::close);
}

// The dialogs hold callbacks that use this window and its datasets, so they go before the members
// do. After closing() the QPointers are already null and delete does nothing.
Tsp_spkc_frm::~Tsp_spkc_frm()
{
    delete sp_spkc1_find_frm.data();
    delete sp_spkc2_find_frm.data();
}

void Tsp_spkc_frm::closing()
{
    delete sp_spkc1_find_frm.data();
    delete sp_spkc2_find_frm.data();
}

// Shows or hides buttons and menu entries by the codes in cur_user.czyqx; for kAdminOperator it
// returns at once and hides nothing. Matching controls of the two tabs share their codes.
void Tsp_spkc_frm::applyRights()
{
    if (cur_user.czybh == kAdminOperator)
        return;
    const QString &r = cur_user.czyqx;
    auto any = [&r](std::initializer_list<const char *> codes) {
        for (const char *c : codes)
            if (has_right(r, QString::fromLatin1(c)))
                return true;
        return false;
    };
    for (QToolButton *b : {SpeedButton1, SpeedButton2, SpeedButton11, SpeedButton12})
        b->setVisible(any({"06c2f1z"}));
    // A button that opens a menu shows when at least one entry behind it is allowed. With only
    // 06c2f3z, 打印 stays visible, and its menu hides the print entry and keeps the design entries.
    for (QToolButton *b : {SpeedButton3, SpeedButton13})
        b->setVisible(any({"06c2f2z", "06c2f3z"}));
    for (QToolButton *b : {SpeedButton4, SpeedButton14})
        b->setVisible(any({"06c2f4z", "06c2f5z"}));
    for (QToolButton *b : {SpeedButton_wgl, SpeedButton_wgl2})
        b->setVisible(any({"06c2f6z"}));
    for (QAction *a : {N201, N211})
        a->setVisible(any({"06c2f2z"}));
    for (QAction *a : {N202, N2021, N212, N2121})
        a->setVisible(any({"06c2f3z"}));
    for (QAction *a : {N301, N311})
        a->setVisible(any({"06c2f4z"}));
    for (QAction *a : {N302, N312})
        a->setVisible(any({"06c2f5z"}));
}

bool Tsp_spkc_frm::FormCreate()
{
    applyRights();
    PageControl1->setCurrentIndex(0);
    if (cur_sz.spxjl == 0) {
        Panel99->hide();
        Panel2->hide();
    }
    // The attribute columns join the grids before the saved layouts load, so the layouts meet the
    // full set of columns. The key djhz is the one the query handlers put in tssx_bs.
    add_tssx_columns(QStringLiteral("djhz"), &ADOQuery1, DBGridEh1, QStringLiteral("N"), QStringLiteral("Z"));
    add_tssx_columns(QStringLiteral("djhz"), &ADOQuery4, DBGridEh4, QStringLiteral("N"), QStringLiteral("Z"));
    for (qv::Dataset *ds : {&ADOQuery1, &ADOQuery4})
        set_field_formats(ds, QStringLiteral("sl"), QStringLiteral("spkcxx,spkcsx,sumkcsl"));
    if (!load_grid_layout(kWindowName, DBGridEh1, false) || !load_grid_layout(kSecondKey, DBGridEh4, false)) {
        qv::showInfo(kGridLayoutLoadError, this);
        return false;
    }
    try {
        for (QStandardItemModel *m : {&treeModel1, &treeModel2})
            qv::loadCategoryTree(*m);
        qv::selectTreeRoot(TreeView1, treeModel1);
        qv::selectTreeRoot(TreeView2, treeModel2);
        qv::loadWarehouseTree(treeModel3);
        qv::selectTreeRoot(TreeView3, treeModel3);
        for (qv::DataGrid *g : {DBGridEh1, DBGridEh4}) {
            setup_grid(g, QString(), QStringLiteral("ado"), true);
            add_count_footer(g, false);
            set_footer_format(g, QStringLiteral("合计"), QStringLiteral("sumkcsl"), cur_sz.sl);
            set_footer_format(g, QStringLiteral("千分位"), QStringLiteral("spkcxx,spkcsx"), cur_sz.sl);
        }
        // Loads only the first tab; the second costs no query until it is shown. The call sits
        // inside the try because TabSheet1Show lets an exception through, and a failure here must
        // end in false.
        TabSheet1Show();
    } catch (const std::exception &e) {
        qv::showInfo(qv::failureText(e, kLoadError), this);
        return false;
    }
    return true;
}

// The multi-argument arg() fills all places in one pass, so a percent sign inside the condition
// text is not taken for a place marker. where.text() has to bring its own "where" and leading
// space, as the template has none before %3. limit follows order by, so firstHundred gives the
// first 100 lines by goods number.
QString Tsp_spkc_frm::groupedStatement(bool firstHundred, const qv::SqlWhere &where) const
{
    return kSqlGrouped.arg(kGoodsColumns, selectList(), where.text(), keyList())
        + (firstHundred ? QStringLiteral(" limit 100") : QString());
}

QString Tsp_spkc_frm::perWarehouseStatement(bool firstHundred, const qv::SqlWhere &where) const
{
    return kSqlPerWarehouse.arg(kGoodsColumns, selectList(), where.text(), keyList())
        + (firstHundred ? QStringLiteral(" limit 100") : QString());
}

// where supplies both the condition text and the values bound to it. The filter goes first, so the
// new rows are not cut by an earlier choice in the quantity box. The old rows are closed before
// the new statement runs, so a failure does not bring them back.
void Tsp_spkc_frm::reloadGrouped(const qv::SqlWhere &where, bool firstHundred)
{
    ADOQuery1.setFilter(nullptr);
    ADOQuery1.close();
    ADOQuery1.open(qv::conn(), groupedStatement(firstHundred, where), where.params());
}

void Tsp_spkc_frm::reloadPerWarehouse(const qv::SqlWhere &where, bool firstHundred)
{
    ADOQuery4.setFilter(nullptr);
    ADOQuery4.close();
    ADOQuery4.open(qv::conn(), perWarehouseStatement(firstHundred, where), where.params());
}

// Turns an exception from the reload into a message and leaves the window open. The query dialogs
// are given the bare reload instead, so there the exception goes back to the dialog.
void Tsp_spkc_frm::guarded(const std::function<void()> &reload)
{
    try {
        reload();
    } catch (const std::exception &e) {
        qv::showInfo(qv::failureText(e, kLoadError), this);
    }
}

// An open dataset is left alone, so coming back to the tab keeps the rows of the last query or
// tree choice instead of loading the first hundred again.
void Tsp_spkc_frm::TabSheet1Show()
{
    if (!ADOQuery1.isOpen())
        reloadGrouped(qv::SqlWhere(), true);
}

void Tsp_spkc_frm::TabSheet2Show()
{
    if (!ADOQuery4.isOpen())
        guarded([this] { reloadPerWarehouse(qv::SqlWhere(), true); });
}

void Tsp_spkc_frm::SpeedButton1Click() { guarded([this] { reloadGrouped(qv::SqlWhere()); }); }

void Tsp_spkc_frm::SpeedButton11Click() { guarded([this] { reloadPerWarehouse(qv::SqlWhere()); }); }

// The category condition is a prefix match on hh.spflbh: with code 01 selected, goods in 01 and in
// 0102 both come, so a branch includes the codes that extend it. The root adds no condition and
// gives the whole stock.
void Tsp_spkc_frm::TreeView1DblClick()
{
    qv::SqlWhere where;
    if (const QString code = qv::selectedTreeCode(TreeView1); code != qv::kTreeRootCode)
        where.startsWith(QStringLiteral("hh.spflbh"), code);
    guarded([this, where] { reloadGrouped(where); });
}

// Reads both trees whichever was clicked, so a selected category and a selected warehouse restrict
// the rows together. The warehouse is matched by name, not by code, and the name is bound as a
// parameter through :%1. An empty name adds no warehouse condition.
void Tsp_spkc_frm::TreeView2DblClick()
{
    qv::SqlWhere where;
    if (const QString code = qv::selectedTreeCode(TreeView2); code != qv::kTreeRootCode)
        where.startsWith(QStringLiteral("hh.spflbh"), code);
    if (const QString warehouse = qv::selectedTreeName(TreeView3); !warehouse.isEmpty())
        where.raw(QStringLiteral("d.ckmc = :%1"), {warehouse});
    guarded([this, where] { reloadPerWarehouse(where); });
}

// Filters the rows already loaded and runs no query, so after the first display it picks from at
// most 100 lines. A closed dataset or an unknown text changes nothing; the blank entry removes the
// filter.
void Tsp_spkc_frm::quantityFilter(qv::Dataset &rows, const QString &item)
{
    const QString op = item.trimmed();
    if (!rows.isOpen())
        return;
    if (op.isEmpty()) {
        rows.setFilter(nullptr);
        return;
    }
    // The comparison is chosen once and copied into the filter, so the text is not compared again
    // for each row. Of the quantities 2, 0 and -1, ">=0" keeps 2 and 0, and "<=0" keeps 0 and -1.
    std::function<bool(double)> test;
    if (op == QLatin1String(">0"))
        test = [](double v) { return v > 0; };
    else if (op == QLatin1String(">=0"))
        test = [](double v) { return v >= 0; };
    else if (op == QLatin1String("=0"))
        test = [](double v) { return v == 0; };
    else if (op == QLatin1String("<=0"))
        test = [](double v) { return v <= 0; };
    else if (op == QLatin1String("<0"))
        test = [](double v) { return v < 0; };
    else
        return;
    // Works for both tabs because both statements call their quantity sumkcsl, the sum on one tab
    // and the row's own quantity on the other.
    rows.setFilter([test](const qv::RowRef &r) { return test(r.num(QStringLiteral("sumkcsl"))); });
    if (!rows.isEmpty())
        rows.first();
}

void Tsp_spkc_frm::ComboBox1Change() { quantityFilter(ADOQuery1, ComboBox1->currentText()); }

void Tsp_spkc_frm::ComboBox2Change() { quantityFilter(ADOQuery4, ComboBox2->currentText()); }

// Passes an empty goods number when there is no row, so the view is not left with goods that are
// no longer listed. With spxjl at 0 FormCreate has hidden the views, and nothing is passed.
void Tsp_spkc_frm::follow(qv::Dataset &rows, Tsp_sp01_frm *frame)
{
    if (cur_sz.spxjl == 0)
        return;
    frame->setGoods(rows.isOpen() && !rows.isEmpty() ? rows.str(QStringLiteral("spbh")) : QString());
}

// The dialog is built on the first click and reused until the window closes. tssx_bs lives in the
// main window, outside this one, so it is set again on each click before the dialog is made or
// shown.
void Tsp_spkc_frm::SpeedButton2Click()
{
    if (sp_main_frm)
        sp_main_frm->tssx_bs = QStringLiteral("djhz");
    if (!sp_spkc1_find_frm)
        sp_spkc1_find_frm = new Tsp_spkc1_find_frm([this](const qv::SqlWhere &w) { reloadGrouped(w); }, this);
    qv::showModal(sp_spkc1_find_frm);
}

void Tsp_spkc_frm::SpeedButton12Click()
{
    if (sp_main_frm)
        sp_main_frm->tssx_bs = QStringLiteral("djhz");
    if (!sp_spkc2_find_frm)
        sp_spkc2_find_frm = new Tsp_spkc2_find_frm([this](const qv::SqlWhere &w) { reloadPerWarehouse(w); }, this);
    qv::showModal(sp_spkc2_find_frm);
}

void Tsp_spkc_frm::SpeedButton3Click() { PopupMenu1->popup(SpeedButton3->mapToGlobal(QPoint(0, SpeedButton3->height()))); }

void Tsp_spkc_frm::SpeedButton13Click()
{
    PopupMenu11->popup(SpeedButton13->mapToGlobal(QPoint(0, SpeedButton13->height())));
}

// With sptp at 0 the export starts at once in its N form; otherwise the menu lets the user choose
// between N, without default picture, and Y, with it.
void Tsp_spkc_frm::SpeedButton4Click()
{
    if (cur_sz.sptp == 0)
        export_grid(QStringLiteral("N"), kAllName, nullptr, DBGridEh1);
    else
        PopupMenu20->popup(SpeedButton4->mapToGlobal(QPoint(0, SpeedButton4->height())));
}

void Tsp_spkc_frm::SpeedButton14Click()
{
    if (cur_sz.sptp == 0)
        export_grid(QStringLiteral("N"), kByWarehouseName, nullptr, DBGridEh4);
    else
        PopupMenu120->popup(SpeedButton14->mapToGlobal(QPoint(0, SpeedButton14->height())));
}

// The key must be the one FormCreate gave load_grid_layout for the same grid; under another key
// the saved columns would not be found again.
void Tsp_spkc_frm::SpeedButton_wglClick() { show_grid_columns(DBGridEh1, kWindowName, windowTitle()); }

void Tsp_spkc_frm::SpeedButton_wgl2Click() { show_grid_columns(DBGridEh4, kSecondKey, QStringLiteral("商品库存信息2")); }

// Print, design and restore of a tab all start from this job, so they share key, caption and data.
// second switches grid and dataset together with the key, so a report gets the rows of its own
// tab. The setMemos callback captures nothing and reads the operator's name when it is called.
qv::ReportJob Tsp_spkc_frm::printJob(bool second)
{
    qv::ReportJob job;
    job.key = second ? kSecondKey : kWindowName;
    job.caption = second ? QStringLiteral("商品库存信息2") : windowTitle();
    job.window = this;
    job.lines = second ? qv::gridReportBinding(DBGridEh4, ADOQuery4) : qv::gridReportBinding(DBGridEh1, ADOQuery1);
    job.setMemos = [](qv::ReportHost &h) { h.report_savetext(h.frxReport1, QStringLiteral("YMemo18"), cur_user.czyxm); };
    return job;
}

// When reportHostFor gives null the click does nothing; the other five report handlers follow the
// same pattern.
void Tsp_spkc_frm::N201Click()
{
    if (qv::ReportHost *h = qv::reportHostFor(this))
        h->print(printJob(false));
}

void Tsp_spkc_frm::N202Click()
{
    if (qv::ReportHost *h = qv::reportHostFor(this))
        h->design(printJob(false));
}

void Tsp_spkc_frm::N2021Click()
{
    if (qv::ReportHost *h = qv::reportHostFor(this))
        h->restoreInitial(printJob(false));
}

void Tsp_spkc_frm::N211Click()
{
    if (qv::ReportHost *h = qv::reportHostFor(this))
        h->print(printJob(true));
}

void Tsp_spkc_frm::N212Click()
{
    if (qv::ReportHost *h = qv::reportHostFor(this))
        h->design(printJob(true));
}

void Tsp_spkc_frm::N2121Click()
{
    if (qv::ReportHost *h = qv::reportHostFor(this))
        h->restoreInitial(printJob(true));
}
