/*
 * Forms the goods register window out of an MDI child frame and the shared goods browser. The
 * constructor builds tool bar, menus and browser, connects them, and then calls FormCreate(),
 * which hides what the operator has no right to and loads the list. Editing, deleting, exporting
 * and printing work on the same ADOQuery1 and DBGridEh1, so they follow the list on screen. Double
 * clicks and menus depend on the visibility set from the rights, so a new command needs its check
 * in FormCreate() as well.
 */
#include "goods/sp_sp.h"

#include "goods/goods_grid.h"
#include "goods/goods_store.h"
#include "goods/sp_sp01.h"
#include "goods/sp_spadd.h"
#include "goods/sp_spdr.h"
#include "partners/sp_rysz.h"
#include "platform/core/messages.h"
#include "platform/grid/datagrid.h"
#include "shell/cur_sz.h"
#include "shell/cur_user.h"
#include "shell/query_helpers.h"
#include "shell/sp_grid_public.h"
#include "shell/sp_main.h"
#include "shell/sp_register_browser.h"
#include "shell/sp_report_services.h"
#include "shell/sp_rights.h"
#include "shell/tool_bar.h"

#include <QLineEdit>
#include <QMenu>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

Tsp_sp_frm *sp_sp_frm = nullptr;

namespace {

using namespace qv::goods;

const QString kWindowName = QStringLiteral("sp_sp_frm");
const QString kCaption = QStringLiteral("商品信息");

} // namespace

Tsp_sp_frm::Tsp_sp_frm() : MdiChild(kWindowName, kCaption), GoodsBrowser(this, false)
{
    auto *lay = new QVBoxLayout(body());
    lay->setContentsMargins(0, 0, 0, 0);
    BrowserToolBar bar(body());
    // The callback holds bar by reference, and bar is a local of this constructor, so it must not
    // be kept for later. It places the import button, which other registers' tool bars need not
    // have.
    bar.addRegisterButtons(*this, [this, &bar] { SpeedButton25 = bar.button("SpeedButton25", "导入&R"); });
    bar.addSearchPanel(Edit1, Edit2, Edit3, SpeedButton20);
    lay->addWidget(bar.bar);

    auto menu = [this](const char *name) {
        auto *m = new QMenu(this);
        m->setObjectName(QString::fromUtf8(name));
        return m;
    };
    auto item = [](QMenu *m, const char *name, const char *caption) {
        QAction *a = m->addAction(QString::fromUtf8(caption));
        a->setObjectName(QString::fromUtf8(name));
        return a;
    };
    PopupMenu1 = menu("PopupMenu1");
    N60 = item(PopupMenu1, "N60", "商品打印");
    N61 = item(PopupMenu1, "N61", "商品设计");
    N611 = item(PopupMenu1, "N611", "商品设计(恢复初始报表)");
    qv::addMenuSeparators(PopupMenu1, {QStringLiteral("N61")}); // print apart from the designs
    PopupMenu20 = menu("PopupMenu20");
    N63 = item(PopupMenu20, "N63", "商品信息(无默认图)");
    N64 = item(PopupMenu20, "N64", "商品信息(有默认图)");
    PopupMenu3 = menu("PopupMenu3");
    N7 = item(PopupMenu3, "N7", "商品信息");
    N9 = item(PopupMenu3, "N9", "库存信息");
    N1 = item(PopupMenu3, "N1", "客户--商品关联");
    N3 = item(PopupMenu3, "N3", "供应商--商品关联");
    N5 = item(PopupMenu3, "N5", "多单位");
    N4 = item(PopupMenu3, "N4", "条码信息");

    // The connections below dereference detail, DBGridEh1 and TreeView1, so they have to follow
    // the call that builds the browser.
    buildBrowser(body(), lay, 0, /*rowHighlight=*/true);

    connect(SpeedButton25, &QToolButton::clicked, this, [this] { Tsp_spdr_frm::execute(&ADOQuery1, this); });
    connect(SpeedButton66, &QToolButton::clicked, this, [this] { SpeedButton66Click(); });
    connect(SpeedButton1, &QToolButton::clicked, this, [this] { SpeedButton1Click(); });
    connect(SpeedButton2, &QToolButton::clicked, this, &Tsp_sp_frm::SpeedButton2Click);
    connect(SpeedButton3, &QToolButton::clicked, this, &Tsp_sp_frm::SpeedButton3Click);
    connect(SpeedButton4, &QToolButton::clicked, this, &Tsp_sp_frm::SpeedButton4Click);
    connect(SpeedButton5, &QToolButton::clicked, this, [this] { SpeedButton5Click(); });
    connect(SpeedButton82, &QToolButton::clicked, this, &Tsp_sp_frm::SpeedButton82Click);
    // The point (0, height) is the button's lower left corner; mapped to the screen, it makes the
    // menu drop down from the button.
    connect(SpeedButton6, &QToolButton::clicked, this,
            [this] { PopupMenu1->popup(SpeedButton6->mapToGlobal(QPoint(0, SpeedButton6->height()))); });
    connect(SpeedButton78, &QToolButton::clicked, this, &Tsp_sp_frm::SpeedButton78Click);
    connect(SpeedButton12, &QToolButton::clicked, this, &Tsp_sp_frm::SpeedButton12Click);
    connect(SpeedButton_wgl, &QToolButton::clicked, this,
            [this] { PopupMenu3->popup(SpeedButton_wgl->mapToGlobal(QPoint(0, SpeedButton_wgl->height()))); });
    connect(SpeedButton_help, &QToolButton::clicked, this, &Tsp_sp_frm::SpeedButton_helpClick);
    connect(SpeedButton7, &QToolButton::clicked, this, &QWidget::close);
    connect(SpeedButton20, &QToolButton::clicked, this, [this] { SpeedButton20Click(); });
    connect(N60, &QAction::triggered, this, &Tsp_sp_frm::N60Click);
    connect(N61, &QAction::triggered, this, &Tsp_sp_frm::N61Click);
    connect(N611, &QAction::triggered, this, &Tsp_sp_frm::N611Click);
    // The two exports differ in the flag and the title: "N" goes with the caption without default
    // pictures, "Y" with the one that has them.
    connect(N63, &QAction::triggered, this, [this] { export_grid(QStringLiteral("N"), N63->text(), nullptr, DBGridEh1); });
    connect(N64, &QAction::triggered, this, [this] { export_grid(QStringLiteral("Y"), N64->text(), nullptr, DBGridEh1); });
    connect(N7, &QAction::triggered, this, [this] { show_grid_columns(DBGridEh1, kWindowName, kCaption); });
    // Pairs a menu action with the detail grid it sets up and the suffix that keeps that grid's
    // settings apart. N9 leads to the name "sp_sp_frmkcxx", while the main grid uses the plain
    // window name.
    const std::pair<QAction *, std::pair<qv::DataGrid *, const char *>> detailColumns[] = {
        {N9, {detail->DBGridEh9, "kcxx"}},     {N1, {detail->DBGridEh5, "khspgl"}},
        {N3, {detail->DBGridEh3, "gysspgl"}},  {N5, {detail->DBGridEh23, "ddw"}},
        {N4, {detail->DBGridEh20, "dtxm"}}};
    for (const auto &[action, target] : detailColumns) {
        const auto [grid, suffix] = target;
        // Both values are copied into the lambda because the table is gone once the constructor
        // ends. The suffix points to a string literal, which lives as long as the program.
        connect(action, &QAction::triggered, this, [grid, suffix] {
            show_grid_columns(grid, kWindowName + QString::fromLatin1(suffix), kCaption);
        });
    }
    // A double click opens the same view as SpeedButton82 and respects the same right: when
    // FormCreate() has hidden the button, nothing happens.
    connect(DBGridEh1, &qv::DataGrid::doubleClickedRow, this, [this](int) {
        if (!SpeedButton82->isHidden())
            SpeedButton82Click();
    });
    for (QLineEdit *e : {Edit1, Edit2, Edit3})
        closeOnEscape(e);
    closeOnEscape(TreeView1);
    closeOnEscape(DBGridEh1);

    // Closing waits for the event loop, since the window is still under construction here and its
    // creator has yet to receive the pointer.
    if (!FormCreate())
        QTimer::singleShot(0, this, &QWidget::close);
}

Tsp_sp_frm::~Tsp_sp_frm()
{
    // The test keeps a dying window from clearing the pointer when it already refers to another
    // instance.
    if (sp_sp_frm == this)
        sp_sp_frm = nullptr;
}

// Applies the operator's rights and then loads the browser; a false result makes the constructor
// close the window. The administrator skips the checks and keeps the buttons as they were built.
bool Tsp_sp_frm::FormCreate()
{
    if (cur_user.czybh != kAdminOperator) {
        const QString &r = cur_user.czyqx;
        // The keys share the prefix of this window, so "k4z" is looked up as "03a3f1k4z".
        auto right = [&r](const char *k) { return has_right(r, QStringLiteral("03a3f1") + QString::fromUtf8(k)); };
        const bool browse = right("k4z");
        // One right governs these four buttons together, and through SpeedButton82 the double
        // click in the grid.
        for (QToolButton *b : {SpeedButton66, SpeedButton1, SpeedButton5, SpeedButton82})
            b->setVisible(browse);
        SpeedButton25->setVisible(right("k1z"));
        SpeedButton2->setVisible(right("k1z"));
        SpeedButton3->setVisible(right("k2z"));
        SpeedButton4->setVisible(right("k3z"));
        N60->setVisible(right("k5z"));
        N61->setVisible(right("k6z"));
        N611->setVisible(right("k6z"));
        // An action's isVisible() reports its own flag, so it can be used before the window is
        // shown. N611 need not be tested, as it shares its right with N61. The export button below
        // follows the same pattern: it goes when both of its entries are hidden.
        SpeedButton6->setVisible(N60->isVisible() || N61->isVisible());
        N63->setVisible(right("k7z"));
        N64->setVisible(right("k8z"));
        SpeedButton78->setVisible(N63->isVisible() || N64->isVisible());
        SpeedButton12->setVisible(right("k9z"));
        SpeedButton_wgl->setVisible(right("l1z"));
    }
    return loadBrowser(kWindowName, kWindowName);
}

void Tsp_sp_frm::showEvent(QShowEvent *event)
{
    MdiChild::showEvent(event);
    // Comes after the base class has handled the event. Together with activated() it puts the
    // cursor into the same search box on showing and on returning to the window.
    Edit2->setFocus();
}

void Tsp_sp_frm::activated() { Edit2->setFocus(); }

// Common path of add, change and view: lx selects the mode, and emptyText is the message for a
// list without a row to work on. Adding passes no text, since it needs no existing row.
void Tsp_sp_frm::openEdit(const QString &lx, const QString &emptyText)
{
    qv::goods::editGoodsRow(this, &ADOQuery1, lx, emptyText);
}

void Tsp_sp_frm::SpeedButton2Click() { openEdit(QStringLiteral("add")); }

void Tsp_sp_frm::SpeedButton3Click() { openEdit(QStringLiteral("update"), QStringLiteral("没有要修改的数据!")); }

void Tsp_sp_frm::SpeedButton82Click() { openEdit(QStringLiteral("look"), QStringLiteral("没有要查看的数据!")); }

void Tsp_sp_frm::SpeedButton4Click() { qv::goods::deleteGoodsRow(this, &ADOQuery1); }

void Tsp_sp_frm::SpeedButton12Click()
{
    auto *d = new Tsp_spsz_frm(this);
    d->FormShow();
    qv::showModal(d);
    // The dialog is a child of this window, so without this line one more would stay in memory
    // with each click until the window is closed.
    delete d;
}

void Tsp_sp_frm::SpeedButton78Click()
{
    // With this setting at 1 the user chooses from the menu whether default pictures are included;
    // otherwise the export starts at once without them.
    if (cur_sz.sptp == 1) {
        PopupMenu20->popup(SpeedButton78->mapToGlobal(QPoint(0, SpeedButton78->height())));
        return;
    }
    export_grid(QStringLiteral("N"), kCaption, nullptr, DBGridEh1);
}

void Tsp_sp_frm::SpeedButton_helpClick() { qv::openHelpTopic(QStringLiteral("基础信息\\商品\\") + kCaption); }

namespace {

// Gives print, design and restore the same job description. It is built anew at each click, from
// the grid and dataset as they are then.
qv::ReportJob goodsJob(Tsp_sp_frm *w)
{
    return qv::gridPrintJob(kWindowName, kCaption, w, w->DBGridEh1, w->ADOQuery1);
}

} // namespace

void Tsp_sp_frm::N60Click()
{
    // Without a report host the click has no effect; the two design commands below behave the same
    // way.
    if (qv::ReportHost *h = qv::reportHostFor(this))
        h->print(goodsJob(this));
}

void Tsp_sp_frm::N61Click()
{
    if (qv::ReportHost *h = qv::reportHostFor(this))
        h->design(goodsJob(this));
}

void Tsp_sp_frm::N611Click()
{
    if (qv::ReportHost *h = qv::reportHostFor(this))
        h->restoreInitial(goodsJob(this));
}
