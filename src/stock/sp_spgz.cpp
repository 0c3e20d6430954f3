/*
 * Shows goods structures in one grid and the components of the current structure in a second grid
 * below, with an optional goods view at the right. Hooks on the structures' dataset reload the
 * components on opening, moving and posting, and lastGzbh remembers whose components are held so
 * that a structure is not read twice in a row. The hooks swallow read errors, so printing,
 * designing and exporting components first go through get_mx, which reads again if needed and
 * throws. The free functions take the browser and datasets as arguments, so another window can be
 * built from them.
 */
#include "stock/sp_spgz.h"

#include "goods/sp_sp01.h"
#include "partners/sp_rysz.h"
#include "platform/core/messages.h"
#include "platform/db/db.h"
#include "platform/db/lock_wait.h"
#include "shell/cur_sz.h"
#include "shell/cur_user.h"
#include "shell/row_color_delegate.h"
#include "shell/sp_grid_public.h"
#include "shell/sp_main.h"
#include "shell/sp_rights.h"
#include "stock/goods_structure.h"
#include "stock/goods_structure_list.h"
#include "stock/sp_spgzadd.h"
#include "stock/sp_spgzfind.h"
#include "stock/sp_spgzsz.h"

#include <QAbstractItemView>
#include <QAction>
#include <QKeyEvent>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QToolButton>

#include <algorithm>

Tsp_spgz_frm *sp_spgz_frm = nullptr;

namespace qv::stock {

namespace {

using T = RegisterTool;

// One table row drives both the dataset field and the grid column, which keeps the two in step.
// The type defaults to text, so only quantities and dates name one.
struct StructureColumn {
    const char *field, *title;
    int width;
    FieldType type = FieldType::String;
};

// the header grid's columns in their default order
const StructureColumn kHeaderColumns[] = {
    {"gzbh", "构造编号", 60},   {"spbh", "商品编号", 60},     {"spmc", "商品名称", 150},
    {"spgg", "商品规格", 80},   {"spflmc", "分类名称", 80},   {"sl", "数量", 50, FieldType::Float},
    {"spdwmc", "单位", 60},     {"sptxm", "条码", 100},       {"spty", "停用", 40},
    {"bz", "备注", 150},        {"cj_rxm", "创建人", 50},     {"cj_rq", "创建日期", 110, FieldType::DateTime},
    {"xg_rxm", "修改人", 50},   {"xg_rq", "修改日期", 110, FieldType::DateTime}};

// the components grid's columns
const StructureColumn kLineColumns[] = {
    {"spbh", "商品编号", 60}, {"spmc", "商品名称", 150}, {"spgg", "商品规格", 80},
    {"spflmc", "分类名称", 80}, {"sl", "数量", 50, FieldType::Float}, {"spdwmc", "单位", 60},
    {"sptxm", "条码", 100},   {"spty", "停用", 40},       {"bz", "备注", 150}};

// N is deduced from the array, so a column added to a table needs no count changed. The id is
// declared for the dataset but gets no grid column.
template <size_t N>
void declareColumns(Dataset &ds, const StructureColumn (&cols)[N])
{
    ds.addField(QStringLiteral("id"), FieldType::Integer)->setReadOnly(true);
    for (const StructureColumn &c : cols)
        ds.addField(QString::fromUtf8(c.field), c.type, QString::fromUtf8(c.title));
}

// Builds the visible columns in table order; the tables' order is therefore the default order on
// screen.
template <size_t N>
QList<BrowserColumn> gridColumns(const StructureColumn (&cols)[N])
{
    QList<BrowserColumn> out;
    for (const StructureColumn &c : cols)
        out.append({QString::fromUtf8(c.field), QString::fromUtf8(c.title), c.width});
    // the attributes entered with the goods record, read-only after the goods columns
    for (const auto &[field, title] : structureAttributeColumns())
        out.append({field, title, 80});
    return out;
}

/// Rows whose goods is disabled are red (the product above, the component below).
QColor disabledGoodsColor(const Dataset &ds, int row)
{
    // A dataset without the spty field gives a negative index; the invalid QColor then returned
    // stands for no special colour.
    const int ty = ds.fieldIndex(QStringLiteral("spty"));
    return ty >= 0 && ds.valueAt(row, ty).toString() == QLatin1String("Y") ? QColor(Qt::red) : QColor();
}

} // namespace

void deleteCurrentStructure(QWidget *parent, Dataset &rows)
{
    if (!askYesNo(QStringLiteral("真的要删除这条数据吗?"), parent))
        return;
    try {
        // When this throws, the function returns before the refresh, so list and row stay as they
        // are.
        deleteGoodsStructure(conn(), rows.str(QStringLiteral("gzbh")));
    } catch (const std::exception &e) {
        showInfo(qv::failureText(e, QStringLiteral("删除数据时出现错误!")), parent);
        return;
    }
    // the list is read again and stays on the row number it stood on
    const int row = rows.currentRow();
    // The deletion has already succeeded here, so a failing re-read is not reported as a failed
    // deletion.
    try {
        rows.refresh();
        // Clamping covers deletion of the last row: with five rows and row 4 deleted, four remain
        // and clamp(4, 0, 3) gives 3. The emptiness check is needed because an upper bound of -1
        // below the lower bound 0 is undefined for std::clamp.
        if (!rows.isEmpty())
            rows.moveTo(std::clamp(row, 0, rows.recordCount() - 1));
    } catch (const std::exception &) {
    }
}

RegisterBrowserConfig structureBrowserConfig()
{
    RegisterBrowserConfig c;
    c.windowName = QStringLiteral("sp_spgz_frm");
    c.caption = QStringLiteral("商品构造表");
    c.table = QStringLiteral("sp_spgzb");
    c.rowHighlight = true; // the picker has the list's layout
    // The conditions and the order below use the aliases of this statement: a for the structure,
    // hh for its goods. Renaming one in the SQL means changing them here too.
    c.selectSql = structureSelectSql(false);
    c.orderBy = QStringLiteral("a.id desc");
    c.rightsNode = QStringLiteral("06b8f4");
    // Export stands under both k7z and k8z because its menu mixes plain and picture exports; the
    // list window's constructor then shows or hides the single entries by the same two rights.
    c.rights = {{QStringLiteral("k1z"), {T::Add}, true},
                {QStringLiteral("k2z"), {T::Change}, true},
                {QStringLiteral("k3z"), {T::Delete}, true},
                {QStringLiteral("k4z"), {T::All, T::Query, T::Look}, true},
                {QStringLiteral("k5z"), {T::Print, T::PrintItem}},
                {QStringLiteral("k6z"), {T::Print, T::DesignItem, T::RestoreItem}},
                {QStringLiteral("k7z"), {T::Export}},
                {QStringLiteral("k8z"), {T::Export}},
                {QStringLiteral("k9z"), {T::Settings}},
                {QStringLiteral("l1z"), {T::Columns}}};
    c.leaveOut = {T::Latest, T::Import};
    c.treeSql = QStringLiteral("select flbh, flmc from sp_flb order by flbh");
    c.treeRoot = QStringLiteral("商品分类信息");
    c.treeColumn = QStringLiteral("hh.spflbh");
    c.codeColumn = QStringLiteral("a.gzbh");
    c.codeLabel = QStringLiteral("构造编号%");
    c.nameColumn = QStringLiteral("a.spbh");
    c.nameLabel = QStringLiteral("商品编号%");
    c.thirdColumn = QStringLiteral("hh.spmc");
    c.thirdLabel = QStringLiteral("商品名称%");
    c.printName = QStringLiteral("商品构造表");
    c.helpTopic = QStringLiteral("库存管理\\组装与拆卸\\商品构造表");
    c.columns = gridColumns(kHeaderColumns);
    // Captures nothing: kHeaderColumns has static lifetime, so the lambda stays valid however long
    // the configuration is kept.
    c.declareFields = [](Dataset &ds) { declareColumns(ds, kHeaderColumns); };
    c.fieldFormats = {{QStringLiteral("sl"), QStringLiteral("sl")}};
    c.footers = {{QStringLiteral("千分位"), QStringLiteral("sl"), QStringLiteral("sl")}};
    c.rowColor = disabledGoodsColor;
    c.makeSettings = [](QWidget *p) -> QDialog * {
        auto *d = new Tsp_spgzsz_frm(p);
        d->FormShow();
        return d;
    };
    c.deleteCurrent = deleteCurrentStructure;
    c.editFillsScreen = true;
    c.makeEdit = [](QWidget *p) -> RecordEditDialog * { return new Tsp_spgzadd_frm(p); };
    // look mode shows the components the opener holds of the structure
    c.prepareLook = [](RecordEditDialog *w) {
        // The cast holds because makeEdit of this configuration creates exactly this type.
        auto *edit = static_cast<Tsp_spgzadd_frm *>(w);
        for (QObject *o = w->parent(); o; o = o->parent())
            if (auto *host = dynamic_cast<StructureHost *>(o)) {
                // The nearest host up the parent chain wins. StructureHost is no QObject, hence
                // the dynamic_cast across the window's bases. The edit window gets a borrowed
                // pointer to the host's dataset, not a copy; without a host the pointer is left
                // alone.
                edit->ADOQuery_mx_temp = &host->components();
                break;
            }
    };
    c.makeFind = [](QWidget *p) -> RegisterQueryDialog * {
        // the attribute rows read tssx_bs when the dialog is made
        if (sp_main_frm)
            sp_main_frm->tssx_bs = QStringLiteral("sp");
        return new Tsp_spgzfind_frm(p);
    };
    return c;
}

// The hooks installed below keep references to components and lastGzbh, so both must live as long
// as the browser's dataset can fire them; the list window holds them as members. The picker flag
// is passed on to structureLinesSql.
DataGrid *attachComponents(RegisterBrowser &b, Dataset &components, QString &lastGzbh, bool picker)
{
    auto *grid = new DataGrid(b.belowGrid());
    grid->setObjectName(QStringLiteral("DBGridEh2"));
    grid->setReadOnly(true);
    grid->setRowHighlight(true); // as the structures above it
    grid->setFooterRowCount(2);
    // The fields are declared before the grid is given the dataset and its columns.
    declareColumns(components, kLineColumns);
    grid->setDataset(&components);
    for (const BrowserColumn &c : gridColumns(kLineColumns))
        grid->addColumn(c.field, c.title, c.width);
    grid->setFrozenColumns(2);
    grid->setItemDelegate(new RowColorDelegate(grid, disabledGoodsColor));
    // Esc closes the window from the components as from the structures
    QObject::connect(grid, &DataGrid::keyDown, &b, [&b](QKeyEvent *e) {
        if (e->key() == Qt::Key_Escape) {
            e->accept();
            emit b.closeRequested();
        }
    });
    set_field_formats(&components, QStringLiteral("sl"), QStringLiteral("sl"));
    b.addDetailGrid(grid, QStringLiteral("sp_spgz_frmmx"), QStringLiteral("商品构造明细"));
    b.belowGrid()->setMaximumHeight(200);
    set_footer_format(grid, QStringLiteral("合计"), QStringLiteral("sl"), cur_sz.sl);

    Dataset &rows = b.ADOQuery1;
    // Forgetting the code first forces a read even when the same structure is current again, since
    // its components may have changed in the meantime.
    rows.afterOpen = [&rows, &components, &lastGzbh, picker](Dataset &) {
        lastGzbh.clear();
        readComponents(rows, components, lastGzbh, picker);
    };
    // Here the code is kept, so a scroll event that lands on the same structure costs no query.
    rows.afterScroll = [&rows, &components, &lastGzbh, picker](Dataset &) {
        readComponents(rows, components, lastGzbh, picker);
    };
    // A posted row reloads its components unconditionally, just as after opening.
    rows.afterPost = rows.afterOpen;
    // Covers a browser whose rows were opened before the hooks existed; with no current row it
    // opens an empty components list.
    readComponents(rows, components, lastGzbh, picker);
    return grid;
}

// Three outcomes: no current structure gives an empty list, the structure already held gives no
// query, and another one is read. lastGzbh changes only after a successful open.
void loadComponents(const Dataset &rows, Dataset &components, QString &lastGzbh, bool picker)
{
    const QString gzbh = rows.isOpen() && rows.currentRow() >= 0 ? rows.str(QStringLiteral("gzbh")) : QString();
    if (gzbh.isEmpty()) {
        // Already open and empty, so moving about an empty list does not repeat the query.
        if (components.isOpen() && components.isEmpty())
            return;
        // Opened with an empty code instead of being closed, so the grid keeps an open dataset
        // with its columns.
        components.open(conn(), structureLinesSql(picker), {{"gzbh", QString()}});
        lastGzbh.clear();
        return;
    }
    if (components.isOpen() && lastGzbh == gzbh)
        return;
    components.open(conn(), structureLinesSql(picker), {{"gzbh", gzbh}});
    // Assigned last on purpose: if reading "B" throws while "A" is remembered, lastGzbh remains
    // "A" and the next call for "B" tries again instead of taking the components as read.
    lastGzbh = gzbh;
}

// For the dataset hooks, where an exception would otherwise escape into a mere move of the cursor.
// Callers that must know about a failure use loadComponents.
void readComponents(const Dataset &rows, Dataset &components, QString &lastGzbh, bool picker)
{
    try {
        loadComponents(rows, components, lastGzbh, picker);
    } catch (const std::exception &) {
        // the components stay as they were
    }
}

Tsp_sp01_frm *attachGoodsView(RegisterBrowser &b, DataGrid *components, QWidget *&panel,
                              const std::function<void()> &beforeProduct)
{
    Tsp_sp01_frm *view = goods::addGoodsView(&b, panel);
    b.addRightPane(panel, 315);
    // Decided once, when the window is built; the panel exists even when hidden, so callers can
    // rely on the pointers.
    panel->setVisible(cur_sz.spxjl != 0);
    // Shared by both grids. A missing, closed or empty dataset yields an empty code, which clears
    // the view.
    auto follow = [view](const Dataset *ds) {
        if (cur_sz.spxjl == 0)
            return;
        const QString spbh =
            ds && ds->isOpen() && ds->currentRow() >= 0 ? ds->str(QStringLiteral("spbh")) : QString();
        // Clicking another cell of the same row leaves the code unchanged and does not load the
        // goods again.
        if (view->Edit1->text() != spbh)
            view->setGoods(spbh);
    };
    // If beforeProduct throws, follow is not reached and the goods view keeps what it showed.
    QObject::connect(b.DBGridEh1, &QAbstractItemView::clicked, &b, [&b, follow, beforeProduct](const QModelIndex &) {
        try {
            if (beforeProduct)
                beforeProduct();
            follow(&b.ADOQuery1);
        } catch (const std::exception &e) {
            showInfo(qv::failureText(e, QStringLiteral("加载商品构造表记录时出现错误!")), &b);
        }
    });
    // The dataset is asked for at click time, so the view follows whatever the grid is bound to
    // then.
    QObject::connect(components, &QAbstractItemView::clicked, &b,
                     [components, follow](const QModelIndex &) { follow(components->dataset()); });
    return view;
}

} // namespace qv::stock

// The components grid must come first, because the goods view connects to its clicks.
Tsp_spgz_frm::Tsp_spgz_frm() : RegisterListWindow(qv::stock::structureBrowserConfig())
{
    DBGridEh2 = qv::stock::attachComponents(*m_browser, ClientDataSet1, last_mx_gzbh, false);
    sp_sp01_frm1 = qv::stock::attachGoodsView(*m_browser, DBGridEh2, Panel99);
    qv::RegisterBrowser &b = *m_browser;

    // the print items print the structure with its components
    const std::pair<QAction *, void (Tsp_spgz_frm::*)()> printItems[] = {
        {b.N60, &Tsp_spgz_frm::N60Click}, {b.N61, &Tsp_spgz_frm::N61Click}, {b.N611, &Tsp_spgz_frm::N611Click}};
    for (const auto &[item, handler] : printItems) {
        // The browser's own handlers on these items are removed first; otherwise one click would
        // run both its action and this window's.
        disconnect(item, nullptr, &b, nullptr);
        connect(item, &QAction::triggered, this, handler);
    }

    // 导出 and 网格列 offer both grids
    auto item = [this](QMenu *menu, const char *name, const QString &text, void (Tsp_spgz_frm::*handler)()) {
        QAction *a = menu->addAction(text);
        a->setObjectName(QString::fromLatin1(name));
        connect(a, &QAction::triggered, this, handler);
        return a;
    };
    PopupMenu2 = new QMenu(this);
    PopupMenu2->setObjectName(QStringLiteral("PopupMenu2"));
    N62 = item(PopupMenu2, "N62", QStringLiteral("商品构造表(无默认图)"), &Tsp_spgz_frm::N62Click);
    N621 = item(PopupMenu2, "N621", QStringLiteral("商品构造表(有默认图)"), &Tsp_spgz_frm::N621Click);
    PopupMenu2->addSeparator();
    N63 = item(PopupMenu2, "N63", QStringLiteral("商品构造明细表(无默认图)"), &Tsp_spgz_frm::N63Click);
    N64 = item(PopupMenu2, "N64", QStringLiteral("商品构造明细表(有默认图)"), &Tsp_spgz_frm::N64Click);
    // Picture exports need sptp to be set as well as the right. The user "00000" skips the rights
    // check. For example, a user with k7z but without k8z sees N62 and N63, while N621 and N64 are
    // hidden.
    bool plain = true, pictures = cur_sz.sptp != 0;
    if (cur_user.czybh != QLatin1String("00000")) {
        plain = has_right(cur_user.czyqx, QStringLiteral("06b8f4k7z"));
        pictures = pictures && has_right(cur_user.czyqx, QStringLiteral("06b8f4k8z"));
    }
    // Without pictures the suffix about them would tell nothing. The click handlers pass the
    // item's text to export_grid, so the shorter text reaches the export too.
    if (cur_sz.sptp == 0) {
        N62->setText(QStringLiteral("商品构造表"));
        N63->setText(QStringLiteral("商品构造明细表"));
    }
    for (QAction *a : {N62, N63})
        a->setVisible(plain);
    for (QAction *a : {N621, N64})
        a->setVisible(pictures);
    PopupMenu3 = new QMenu(this);
    PopupMenu3->setObjectName(QStringLiteral("PopupMenu3"));
    N7 = item(PopupMenu3, "N7", QStringLiteral("上面网格"), &Tsp_spgz_frm::N7Click);
    PopupMenu3->addSeparator();
    N9 = item(PopupMenu3, "N9", QStringLiteral("下面网格"), &Tsp_spgz_frm::N9Click);
    for (const auto &[button, menu] :
         {std::pair{b.SpeedButton78, PopupMenu2}, std::pair{b.SpeedButton_wgl, PopupMenu3}}) {
        // As with the print items, the browser's handler must go, or a click would do its
        // single-grid action besides opening the menu.
        disconnect(button, nullptr, &b, nullptr);
        connect(button, &QToolButton::clicked, this,
                [button, menu] { menu->popup(button->mapToGlobal(QPoint(0, button->height()))); });
    }
}

qv::ReportJob Tsp_spgz_frm::printJob()
{
    qv::ReportJob job = m_browser->printJob();
    // The browser's job carries the upper grid as its lines. They are moved to the header before
    // being replaced by the components; the other way round the structure would be lost.
    job.header = job.lines;
    job.lines = qv::gridReportBinding(DBGridEh2, ClientDataSet1);
    return job;
}

// Closes the gap left by the hooks: when a move failed to read, lastGzbh still names another
// structure, so get_mx queries again here. If the components are already right, it returns without
// a query.
bool Tsp_spgz_frm::componentsRead()
{
    try {
        get_mx();
        return true;
    } catch (const std::exception &e) {
        // the components shown may be another structure's: nothing is printed
        qv::ensureConnected();
        qv::showInfo(qv::failureText(e, QStringLiteral("查询出现错误,可能是数据库连接中断引起的!")), this);
        return false;
    }
}

void Tsp_spgz_frm::N60Click()
{
    // Stopping here keeps a structure from being printed with the components of another one.
    if (!componentsRead())
        return;
    if (qv::ReportHost *h = qv::reportHostFor(this))
        h->print(printJob());
}

void Tsp_spgz_frm::N61Click()
{
    if (!componentsRead())
        return;
    if (qv::ReportHost *h = qv::reportHostFor(this))
        h->design(printJob());
}

void Tsp_spgz_frm::N611Click()
{
    // Does not call componentsRead, so a failing read cannot block restoring the template; the job
    // carries the components as they stand.
    if (qv::ReportHost *h = qv::reportHostFor(this))
        h->restoreInitial(printJob());
}

void Tsp_spgz_frm::N62Click()
{
    // The structures are what the upper grid already shows, so no reading comes first. The first
    // argument separates the export without pictures ("N") from the one with them ("Y").
    export_grid(QStringLiteral("N"), N62->text(), nullptr, m_browser->DBGridEh1);
}

void Tsp_spgz_frm::N621Click()
{
    export_grid(QStringLiteral("Y"), N621->text(), nullptr, m_browser->DBGridEh1);
}

void Tsp_spgz_frm::N63Click()
{
    try {
        // Inside the try so that a failed read skips the export.
        get_mx();
        export_grid(QStringLiteral("N"), N63->text(), nullptr, DBGridEh2);
    } catch (const std::exception &) {
        // unread components are not exported; the failure itself is not reported
        qv::ensureConnected();
    }
}

void Tsp_spgz_frm::N64Click()
{
    try {
        // Same order as in N63Click, but a failure of either the read or the export is shown to
        // the user.
        get_mx();
        export_grid(QStringLiteral("Y"), N64->text(), nullptr, DBGridEh2);
    } catch (const std::exception &e) {
        qv::ensureConnected();
        qv::showInfo(qv::failureText(e, QStringLiteral("数据导出时发生错误!")), this);
    }
}

void Tsp_spgz_frm::N7Click()
{
    // The name equals windowName in structureBrowserConfig; keep the two alike.
    show_grid_columns(m_browser->DBGridEh1, QStringLiteral("sp_spgz_frm"), windowTitle());
}

void Tsp_spgz_frm::N9Click()
{
    // The name under which attachComponents registered this grid, distinct from the upper grid's
    // so the two column setups are kept apart.
    show_grid_columns(DBGridEh2, QStringLiteral("sp_spgz_frmmx"), windowTitle());
}

// Goes to loadComponents directly, not through readComponents, so that errors reach the caller. It
// shares last_mx_gzbh with the hooks, so whichever reads first spares the other the query.
void Tsp_spgz_frm::get_mx() { qv::stock::loadComponents(m_browser->ADOQuery1, ClientDataSet1, last_mx_gzbh, false); }
