/*
 * Runs a document list window: buttons and menu items act on the current row of the header dataset
 * inside a hosted DocListBody, and the goods panel follows clicks in the goods lines. The
 * constructor builds the widgets and connections, then FormCreate settles rights, declared tools,
 * columns, layouts and scope and opens the first rows; if that fails, the window closes itself.
 * Handlers that need lines call get_mx first, because the line datasets follow the header row.
 * Printing collects grids, labels and totals in a ReportJob, and stepCurrent lets an edit window
 * run the list's own state handlers.
 */
#include "documents/doc_list_window.h"

#include "documents/doc_edit_window.h"
#include "documents/doc_family_dialogs.h"
#include "documents/doc_state.h"
#include "documents/doc_window_answers.h"
#include "goods/sp_sp01.h"
#include "platform/core/format.h"
#include "platform/core/messages.h"
#include "platform/dataset/dataset.h"
#include "platform/db/db.h"
#include "platform/db/lock_wait.h"
#include "platform/grid/datagrid.h"
#include "platform/ui/flow_layout.h"
#include "platform/ui/tool_button.h"
#include "shell/actionregistry.h"
#include "shell/handler_guard.h"
#include "shell/help_window.h"
#include "shell/query_helpers.h"
#include "shell/sp_amount_words.h"
#include "shell/sp_grid_public.h"
#include "shell/sp_public_unit.h"
#include "shell/sp_register_browser.h"
#include "shell/sp_report_services.h"
#include "shell/sp_rights.h"
#include "shell/sp_tssx_public.h"
#include "shell/tool_bar.h"

#include <memory>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QRegularExpression>
#include <QSet>
#include <QSqlQuery>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace qv::docs {

namespace {

// A click in a goods-line grid: the goods view takes the clicked line's goods
// (cleared when the lines are closed).
void showLineGoods(Tsp_sp01_frm *view, const qv::Dataset *lines)
{
    // FormCreate hides Panel99 under the same setting, so with spxjl at 0 a click costs no goods
    // lookup.
    if (cur_sz.spxjl == 0 || !view || !lines)
        return;
    // Closed lines and a missing current row both give an empty number, which is passed on like
    // any other and replaces the goods shown before.
    const QString spbh =
        lines->isOpen() && lines->currentRow() >= 0 ? lines->str(QStringLiteral("spbh")) : QString();
    // The number already shown is not set again, so clicking two lines of the same goods one after
    // the other loads the goods once.
    if (view->Edit1->text() != spbh)
        view->setGoods(spbh);
}


const QString kLoadError = QStringLiteral("出现错误,可能是数据库连接中断引起的!");
// "Y" and "y" both count as yes; a null or empty value turns into an empty string and counts as
// no.
bool isYes(const QVariant &v) { return v.toString().compare(QLatin1String("Y"), Qt::CaseInsensitive) == 0; }

} // namespace

// The three dataset pointers are borrowed from the body and end with it. They are kept here so
// that handlers need not ask the body each time; nothing here deletes them.
struct DocListWindow::Private {
    DocFamily family;
    DocListBody *body = nullptr;
    qv::Dataset *header = nullptr;
    qv::Dataset *lines = nullptr;
    qv::Dataset *payments = nullptr;
    QWidget *toolBar = nullptr;
    // Returns the body's own configuration by reference, not a copy, so what a scope changes
    // through it is what the body works with.
    DocListConfig &config() { return body->config(); }
    // Parameters for the opening, 最近 and 全部 statements. headerParamsNow is called anew for each
    // opening, so values that change while the window stays open are current; without it the fixed
    // headerParams serve. The query dialog passes its own parameters instead.
    QVariantMap fixedParams() const
    {
        const DocListConfig &c = body->config();
        return c.headerParamsNow ? c.headerParamsNow() : c.headerParams;
    }
    bool lines_() const { return body->hasLines(); }
    bool payments_() const { return body->hasPayments(); }
    bool lines2_() const { return body->hasSecondLines(); }
    /// The word the menu items and exported files begin with.
    QString word() const { return family.list.itemWord.isEmpty() ? family.kind.name : family.list.itemWord; }
    /// The name of a goods-lines export after the word: the grid's goods
    /// caption (the second lines' for `second`) + "信息", marked with or
    /// without pictures where the system keeps pictures.
    QString goodsExport(bool second, bool pictures) const
    {
        // With the word 单, no linesCaption and sptp not 0, the plain export is named 单商品信息(无默认图)
        // and the picture export 单商品信息(有默认图). With sptp 0 the plain name is just 单商品信息.
        const QString goods = second                               ? family.list.paymentCaption
                              : family.list.linesCaption.isEmpty() ? QStringLiteral("商品")
                                                                   : family.list.linesCaption;
        const QString mark = pictures           ? QStringLiteral("(有默认图)")
                             : cur_sz.sptp != 0 ? QStringLiteral("(无默认图)")
                                                : QString();
        return word() + goods + QStringLiteral("信息") + mark;
    }
};

// The body is created first, in the initializer list, because the pointers in Private and the grid
// members are taken from it. FormCreate comes last, since it shows, hides and enables widgets that
// must exist by then.
DocListWindow::DocListWindow(const DocFamily &family)
    : MdiChild(family.listName, family.listCaption), listBody(new DocListBody(family)),
      last_mx_djbh(listBody->last_mx_djbh), d(new Private)
{
    if (!family.list.borderIcons)
        withoutBorderIcons();
    d->family = family;
    d->body = listBody;
    d->header = listBody->headerQuery();
    d->lines = listBody->lineQuery();
    d->payments = listBody->paymentQuery();
    qv::help::setWindowTopic(this, family.kind.helpTopic); // 帮助 and F1
    if (!family.openList) // the frame class itself stands for the family's declared list class
        setDeclaredClass(family.kind.listWindow);
    const QString word = d->word();

    auto *lay = new QVBoxLayout(body());
    lay->setContentsMargins(0, 0, 0, 0);
    QWidget *bar = newToolBar(body());
    d->toolBar = bar;
    SpeedButton66 = addToolButton(bar, "SpeedButton66", "最近&U");
    SpeedButton1 = addToolButton(bar, "SpeedButton1", "全部&A");
    SpeedButton2 = addToolButton(bar, "SpeedButton2", "添加&N");
    SpeedButton3 = addToolButton(bar, "SpeedButton3", "修改&E");
    SpeedButton4 = addToolButton(bar, "SpeedButton4", "删除&D");
    SpeedButton5 = addToolButton(bar, "SpeedButton5", "查询&F");
    SpeedButton82 = addToolButton(bar, "SpeedButton82", "查看&V");
    SpeedButton60 = addToolButton(bar, "SpeedButton60", "审核&W");
    SpeedButton7 = addToolButton(bar, "SpeedButton7", "反审&X");
    SpeedButton8 = addToolButton(bar, "SpeedButton8", "作废&R");
    SpeedButton9 = addToolButton(bar, "SpeedButton9", "打印&P");
    SpeedButton78 = addToolButton(bar, "SpeedButton78", "导出&C");
    SpeedButton_fyj = addToolButton(bar, "SpeedButton_fyj", "发邮件&M");
    SpeedButton_fdx = addToolButton(bar, "SpeedButton_fdx", "发短信&S");
    SpeedButton12 = addToolButton(bar, "SpeedButton12", "设置&H");
    SpeedButton_wgl = addToolButton(bar, "SpeedButton_wgl", "网格列&T");
    SpeedButton_help = addToolButton(bar, "SpeedButton_help", "帮助&K");
    SpeedButton13 = addToolButton(bar, "SpeedButton13", "退出&Q");
    lay->addWidget(bar);

    auto menu = [this](const char *objectName) { return newPopupMenu(this, objectName); };
    const auto item = addMenuItem;
    PopupMenu1 = menu("PopupMenu1");
    N60 = item(PopupMenu1, "N60", word + QStringLiteral("打印"));
    N61 = item(PopupMenu1, "N61", word + QStringLiteral("设计"));
    N611 = item(PopupMenu1, "N611", word + QStringLiteral("设计(恢复初始报表)"));
    PopupMenu2 = menu("PopupMenu2");
    N62 = item(PopupMenu2, "N62", word + QStringLiteral("列表"));
    N63 = item(PopupMenu2, "N63", d->goodsExport(false, false));
    N64 = item(PopupMenu2, "N64", d->goodsExport(false, true));
    // the third grid's export, named as its group box; second goods lines
    // are exported as the lines are, with or without pictures
    N631 = item(PopupMenu2, "N631", d->lines2_() ? d->goodsExport(true, false) : word + d->family.list.paymentCaption);
    N641 = item(PopupMenu2, "N641", d->goodsExport(true, true));
    PopupMenu3 = menu("PopupMenu3");
    N7 = item(PopupMenu3, "N7", QStringLiteral("上面网格"));
    // with the payments grid the lines grid is the middle one
    N9 = item(PopupMenu3, "N9", d->payments_() ? QStringLiteral("中间网格") : QStringLiteral("下面网格"));
    N1 = item(PopupMenu3, "N1", QStringLiteral("下面网格"));
    for (QMenu *m : {PopupMenu1, PopupMenu2, PopupMenu3})
        addMenuSeparators(m, family.list.menuSeparators);
    // Items for a grid the list lacks are hidden here. Code that later sets their visibility has
    // to repeat the test, as FormCreate and applyDeclaredTools do, or an item would appear with no
    // grid behind it.
    N631->setVisible(d->payments_());
    N641->setVisible(d->lines2_());
    N1->setVisible(d->payments_());
    if (!d->lines_()) {
        for (QAction *a : {N63, N64, N9})
            a->setVisible(false);
    }

    auto *area = new QWidget(body());
    auto *areaLay = new QHBoxLayout(area);
    areaLay->setContentsMargins(0, 0, 0, 0);
    listBody->setParent(area);
    listBody->show(); // shown with the window (setParent hides it)
    DBGridEh1 = listBody->DBGridEh1;
    DBGridEh2 = listBody->DBGridEh2;
    DBGridEh3 = listBody->DBGridEh3;
    GroupBox1 = listBody->GroupBox1;
    GroupBox3 = listBody->GroupBox3;
    areaLay->addWidget(listBody, 1);
    sp_sp01_frm1 = qv::goods::addGoodsView(area, Panel99);
    areaLay->addWidget(Panel99);
    lay->addWidget(area, 1);

    // a handler's failure leaves the window usable and tells the operator
    auto guarded = [this](void (DocListWindow::*handler)()) {
        // Wraps a member handler in a callable bound to this window, so each connection below
        // names just the handler and exceptions are dealt with in one place.
        return qv::guarded(this, [this, handler] { (this->*handler)(); });
    };
    connect(SpeedButton66, &QToolButton::clicked, this, guarded(&DocListWindow::SpeedButton66Click));
    connect(SpeedButton1, &QToolButton::clicked, this, guarded(&DocListWindow::SpeedButton1Click));
    connect(SpeedButton2, &QToolButton::clicked, this, guarded(&DocListWindow::SpeedButton2Click));
    connect(SpeedButton3, &QToolButton::clicked, this, guarded(&DocListWindow::SpeedButton3Click));
    connect(SpeedButton4, &QToolButton::clicked, this, guarded(&DocListWindow::SpeedButton4Click));
    connect(SpeedButton5, &QToolButton::clicked, this, guarded(&DocListWindow::SpeedButton5Click));
    connect(SpeedButton82, &QToolButton::clicked, this, guarded(&DocListWindow::SpeedButton82Click));
    connect(SpeedButton60, &QToolButton::clicked, this, guarded(&DocListWindow::SpeedButton60Click));
    connect(SpeedButton7, &QToolButton::clicked, this, guarded(&DocListWindow::SpeedButton7Click));
    connect(SpeedButton8, &QToolButton::clicked, this, guarded(&DocListWindow::SpeedButton8Click));
    // The three popup buttons just open their menus and are connected without the guard; the menu
    // items carry it themselves.
    connect(SpeedButton9, &QToolButton::clicked, this, [this] { popupUnder(PopupMenu1, SpeedButton9); });
    connect(SpeedButton78, &QToolButton::clicked, this, [this] { popupUnder(PopupMenu2, SpeedButton78); });
    connect(SpeedButton_wgl, &QToolButton::clicked, this, [this] { popupUnder(PopupMenu3, SpeedButton_wgl); });
    connect(SpeedButton12, &QToolButton::clicked, this, guarded(&DocListWindow::SpeedButton12Click));
    // The two mailing handlers need no guard here, as openRegistered runs the opener through
    // runReporting with the family's own failure text.
    connect(SpeedButton_fyj, &QToolButton::clicked, this, &DocListWindow::SpeedButton_fyjClick);
    connect(SpeedButton_fdx, &QToolButton::clicked, this, &DocListWindow::SpeedButton_fdxClick);
    // A mailing window may be registered or withdrawn while the list is open, so the enabled state
    // is worked out again at each change and not just at creation.
    connect(actionRegistryWatcher(), &ActionRegistryWatcher::changed, this, &DocListWindow::updateMailButtons);
    connect(SpeedButton_help, &QToolButton::clicked, this, guarded(&DocListWindow::SpeedButton_helpClick));
    connect(SpeedButton13, &QToolButton::clicked, this, &QWidget::close);
    connect(N60, &QAction::triggered, this, guarded(&DocListWindow::N60Click));
    connect(N61, &QAction::triggered, this, guarded(&DocListWindow::N61Click));
    connect(N611, &QAction::triggered, this, guarded(&DocListWindow::N611Click));
    connect(N62, &QAction::triggered, this, guarded(&DocListWindow::N62Click));
    connect(N63, &QAction::triggered, this, guarded(&DocListWindow::N63Click));
    connect(N64, &QAction::triggered, this, guarded(&DocListWindow::N64Click));
    connect(N631, &QAction::triggered, this, guarded(&DocListWindow::N631Click));
    connect(N641, &QAction::triggered, this, guarded(&DocListWindow::N641Click));
    connect(N7, &QAction::triggered, this, guarded(&DocListWindow::N7Click));
    connect(N9, &QAction::triggered, this, guarded(&DocListWindow::N9Click));
    connect(N1, &QAction::triggered, this, guarded(&DocListWindow::N1Click));
    // The row number from the signal is dropped: the handler goes through the 查看 button, which
    // works on the header's current row.
    connect(DBGridEh1, &DataGrid::doubleClickedRow, this, [this](int) { DBGridEh1DblClick(); });
    connect(DBGridEh2, &QAbstractItemView::clicked, this, [this](const QModelIndex &) { DBGridEh2CellClick(); });
    closeOnEscape(DBGridEh1);
    closeOnEscape(DBGridEh2);
    if (DBGridEh3)
        closeOnEscape(DBGridEh3);
    // second lines (a kind's lineTable2) are goods lines too: a click shows their goods
    if (DBGridEh3 && secondLinesQuery())
        connect(DBGridEh3, &QAbstractItemView::clicked, this,
                [this](const QModelIndex &) { showLineGoods(sp_sp01_frm1, secondLinesQuery()); });

    // The zero timer puts the close off until control is back in the event loop, when the
    // constructor has finished and the caller holds a complete window.
    if (!FormCreate(listConfigOf(family)))
        QTimer::singleShot(0, this, &QWidget::close);
}

// Deleting a child widget by hand also takes it out of its parent, so Qt does not delete the body
// a second time when the rest of the window goes.
DocListWindow::~DocListWindow()
{
    // the body (datasets first) goes before the goods panel
    delete listBody;
    delete d;
}

const qv::DocKind &DocListWindow::kind() const { return d->family.kind; }
const DocFamily &DocListWindow::family() const { return d->family; }
qv::Dataset *DocListWindow::headerQuery() const { return d->header; }
qv::Dataset *DocListWindow::lineQuery() const { return d->lines; }
qv::Dataset *DocListWindow::paymentQuery() const { return d->payments; }
bool DocListWindow::hasLines() const { return d->lines_(); }
bool DocListWindow::hasPayments() const { return d->payments_(); }
// ADOQuery3 holds either payments or second goods lines. Null here tells callers that its rows are
// not goods lines, which decides on the goods click, the picture export and the report's second
// line table.
qv::Dataset *DocListWindow::secondLinesQuery() const { return d->lines2_() ? d->payments : nullptr; }
const DocListConfig &DocListWindow::config() const { return listBody->config(); }

void DocListWindow::popupUnder(QMenu *menu, QToolButton *button) { qv::popupUnder(menu, button); }

// --- creation ------------------------------------------------------------------------

/// The family's declared tool bar in place of the frame's (DocListConfig::tools).
static void applyDeclaredTools(DocListWindow *w, QWidget *toolBar, const DocListConfig &config)
{
    // Rights of declared tools are looked up under the list configuration's node, while
    // FormCreate's own checks use the kind's node; a change to one does not reach the other.
    const QString node = config.rightsNode;
    const QList<QToolButton *> frame = {w->SpeedButton66, w->SpeedButton1,   w->SpeedButton2,   w->SpeedButton3,
                                        w->SpeedButton4,  w->SpeedButton5,   w->SpeedButton82,  w->SpeedButton60,
                                        w->SpeedButton7,  w->SpeedButton8,   w->SpeedButton9,   w->SpeedButton78,
                                        w->SpeedButton_fyj, w->SpeedButton_fdx, w->SpeedButton12, w->SpeedButton_wgl};
    // Hiding the whole frame set first means a button the family does not declare stays away. 帮助
    // and 退出 are not in the list and so keep their place for everyone.
    for (QToolButton *b : frame)
        b->setVisible(false);
    // The cast has no run-time check: the bar passed in must be laid out by a FlowLayout.
    auto *bar = static_cast<qv::FlowLayout *>(toolBar->layout());
    // A tool without a right is open to everyone, and the administrator sees all declared tools.
    // Otherwise the key is node, right and "z" joined: node 04a3f1 with right k1 asks for
    // 04a3f1k1z.
    const auto allowed = [&node](const ListTool &t) {
        return t.right.isEmpty() || cur_user.czybh == kAdminOperator ||
               has_right(cur_user.czyqx, node + t.right + QLatin1Char('z'));
    };
    // the menu items first: a popup button is shown when one of its items is
    QSet<QString> menus;
    for (const ListTool &t : config.tools) {
        // Declared names cover menu items and buttons alike. A name that matches no action is
        // passed over here and taken up as a button in the second loop.
        QAction *item = w->findChild<QAction *>(t.name);
        if (!item)
            continue;
        if (!t.caption.isEmpty())
            item->setText(t.caption);
        if (t.run) {
            // The constructor has already connected the frame's handler with this window as
            // receiver. Without the disconnect one click would run both that handler and the
            // family's.
            QObject::disconnect(item, &QAction::triggered, w, nullptr);
            // The function is copied into the lambda, so the connection does not depend on the
            // tool list staying alive or unchanged.
            QObject::connect(item, &QAction::triggered, w, qv::guarded(w, [w, run = t.run] { run(w); }));
        }
        item->setVisible(allowed(t));
        // The name is noted even when the right is missing; the set records what was declared, not
        // what is shown.
        menus.insert(t.name);
    }
    // The frame's items that no tool names are hidden, as the undeclared buttons were above.
    for (QAction *item : {w->N60, w->N61, w->N611, w->N62, w->N63, w->N64, w->N631, w->N641, w->N7, w->N9, w->N1})
        if (!menus.contains(item->objectName()))
            item->setVisible(false);
    // items of a grid the list does not have stay hidden whatever the rights
    if (!w->hasLines())
        for (QAction *item : {w->N63, w->N64, w->N9})
            item->setVisible(false);
    if (!w->hasPayments())
        for (QAction *item : {w->N631, w->N1})
            item->setVisible(false);
    if (!w->secondLinesQuery())
        w->N641->setVisible(false);
    // Second pass, for the buttons. It has to follow the menu pass, because whether a popup button
    // shows depends on the final visibility of its items.
    for (const ListTool &t : config.tools) {
        if (w->findChild<QAction *>(t.name))
            continue;
        // A name the frame already uses takes over that button with its connections; any other
        // name gets a new button.
        QToolButton *b = toolBar->findChild<QToolButton *>(t.name);
        if (!b)
            b = addToolButton(toolBar, t.name.toUtf8().constData(), t.caption.toUtf8().constData());
        // in the declared order, before 帮助
        bar->removeWidget(b);
        // The index of 帮助 is read after the removal. With A, B, 帮助 and A being moved, 帮助 stands at
        // 1 once A is out; the index read earlier would be 2 and put A behind it. As each tool
        // lands directly before 帮助, the declared order results.
        bar->insertWidget(bar->indexOf(w->SpeedButton_help), b);
        if (!t.caption.isEmpty())
            qv::setToolCaption(b, t.caption);
        if (t.run) { // a handler of the family's own: enabled whatever window the frame lacks
            QObject::disconnect(b, &QToolButton::clicked, w, nullptr);
            QObject::connect(b, &QToolButton::clicked, w, qv::guarded(w, [w, run = t.run] { run(w); }));
            b->setEnabled(true);
        }
        bool shown = allowed(t);
        // A popup button whose items are all hidden would open an empty menu, so it needs its own
        // right and at least one visible item that is not a separator.
        if (b == w->SpeedButton9 || b == w->SpeedButton78 || b == w->SpeedButton_wgl) {
            QMenu *menu = b == w->SpeedButton9 ? w->PopupMenu1 : b == w->SpeedButton78 ? w->PopupMenu2 : w->PopupMenu3;
            bool any = false;
            for (QAction *item : menu->actions())
                any = any || (!item->isSeparator() && item->isVisible());
            shown = shown && any;
        }
        b->setVisible(shown);
    }
}

// Returns false after telling the operator why, and the constructor then closes the window. The
// order matters: rights come before declared tools, which override them; columns before layouts,
// which arrange them; and the scope before the first open, which must already be narrowed.
bool DocListWindow::FormCreate(const DocListConfig &config)
{
    // From here there are two configurations: the parameter stays as passed in, while the body's
    // copy may be narrowed by the scope. Statements and parameters must therefore be taken from
    // d->config() further down.
    d->config() = config;
    // The object name is also the key of the grid layouts and the fallback key of the report, so
    // changing it detaches the list from what is stored under the old name.
    const QString name = objectName();

    // rights: the administrator keeps everything
    if (cur_user.czybh != kAdminOperator) {
        const QString &node = d->family.kind.rightsNode; // "04a3f1"
        // Joins node, pair and the closing "z": under node 04a3f1 the pair k1 becomes 04a3f1k1z.
        auto right = [&node](const QString &pair) {
            return has_right(cur_user.czyqx, node + pair + QLatin1Char('z'));
        };
        SpeedButton2->setVisible(right(QStringLiteral("k1")));
        SpeedButton3->setVisible(right(QStringLiteral("k2")));
        SpeedButton4->setVisible(right(QStringLiteral("k3")));
        // One right governs the four ways of reading: 最近, 全部, 查询 and 查看. Without it the double
        // click does nothing either, since it goes through the 查看 button.
        const bool browse = right(QStringLiteral("k4"));
        for (QToolButton *b : {SpeedButton66, SpeedButton1, SpeedButton5, SpeedButton82})
            b->setVisible(browse);
        // approveRight is a complete key of its own and is passed as it stands, without node or
        // ending.
        SpeedButton60->setVisible(has_right(cur_user.czyqx, d->family.kind.approveRight));
        SpeedButton7->setVisible(right(QStringLiteral("k6")));
        SpeedButton8->setVisible(right(QStringLiteral("k7")));
        const bool print = right(QStringLiteral("k8")), design = right(QStringLiteral("k9"));
        N60->setVisible(print);
        N61->setVisible(design);
        N611->setVisible(design);
        // Either right is enough for the button, as its menu holds both printing and design; the
        // items are hidden one by one above.
        SpeedButton9->setVisible(print || design);
        // lines without goods have no picture export (and l2 is then 设置's)
        const bool list = right(QStringLiteral("l1")), pictures = config.goodsLines && right(QStringLiteral("l2"));
        N62->setVisible(list);
        N63->setVisible(list && d->lines_());
        N64->setVisible(pictures && d->lines_());
        N631->setVisible(list && d->payments_());
        N641->setVisible(pictures && d->lines2_());
        SpeedButton78->setVisible(list || pictures);
        SpeedButton_fyj->setVisible(right(config.mailPair));
        SpeedButton_fdx->setVisible(right(config.smsPair));
        SpeedButton12->setVisible(right(config.settingsPair));
        SpeedButton_wgl->setVisible(right(config.gridPair));
    }
    // Stands outside the rights block because the administrator skips that block, and a list
    // without lines has nothing behind these items for anyone.
    if (!d->lines_()) {
        N63->setVisible(false);
        N64->setVisible(false);
        N9->setVisible(false);
    }
    // a list without mailing windows has no such buttons, for anyone
    if (config.mailAction.isEmpty())
        SpeedButton_fyj->setVisible(false);
    if (config.smsAction.isEmpty())
        SpeedButton_fdx->setVisible(false);
    updateMailButtons();
    // a window the family does not declare leaves its button disabled (添加,
    // 修改 and 查看 wait for an edit window), unless a declared tool runs its own
    const DocFamily &family = d->family;
    // Either way of opening an edit window will do; openEditWindow tries the kind's own opener
    // first and then the family's.
    const bool edits = bool(family.edit) || bool(family.kind.openEditWindow);
    for (QToolButton *b : {SpeedButton2, SpeedButton3, SpeedButton82})
        b->setEnabled(edits);
    // A dialog of the family's own or at least one declared row makes the button usable; the
    // settings button below follows the same rule.
    SpeedButton5->setEnabled(bool(family.makeQueryDialog) || !family.query.rows.isEmpty());
    SpeedButton12->setEnabled(bool(family.makeSettingsDialog) || !family.settings.rows.isEmpty());
    // Must come after the rights and the enabling above, because it replaces both: it hides the
    // frame's buttons, shows the declared ones by their own rights and enables those with a
    // handler of their own.
    if (!config.tools.isEmpty())
        applyDeclaredTools(this, d->toolBar, config);
    // the goods panel and the picture export
    if (cur_sz.spxjl == 0 || !config.goodsLines || !d->lines_())
        Panel99->hide();
    // Lines that are not goods have no pictures and no goods caption, so the plain export takes
    // its name from linesName and both picture exports go.
    if (!config.goodsLines) {
        N63->setText(d->word() + config.linesName);
        N64->setVisible(false);
        // With sptp 0 the picture exports are withdrawn for the administrator too, and the
        // remaining names carry no picture mark.
        N641->setVisible(false);
    } else if (cur_sz.sptp == 0) {
        N63->setText(d->goodsExport(false, false));
        N64->setVisible(false);
        if (d->lines2_())
            N631->setText(d->goodsExport(true, false));
        N641->setVisible(false);
    }

    // The columns have to exist before the layouts are loaded, and the field formats set here have
    // to be declared before the first open.
    listBody->setupColumns();

    // grid layouts: the header grid under the name, the lines under name +
    // "mx", the payments under name + "mx02"
    if (!listBody->loadLayouts(name)) {
        showInfo(kGridLayoutLoadError, this);
        return false;
    }
    // the scope the list keeps (this computer's shop and POS)
    if (config.scope) {
        bool known = false;
        try {
            // The scope receives the body's configuration and may change it. False and an
            // exception mean the same, that the scope is not known, and the window closes instead
            // of showing rows outside it.
            known = config.scope(d->config());
        } catch (const std::exception &) {
            known = false;
        }
        if (!known) {
            showInfo(config.scopeFailure, this);
            return false;
        }
        // listConfigOf derived the statements before the scope was known, so they are built again
        // from the narrowed configuration; otherwise the first open would use the wider ones.
        deriveListStatements(d->config(), d->family.kind);
    }
    try {
        // the first rows; their lines follow
        reopenHeader(d->config().openingSql.isEmpty() ? d->config().recentSql : d->config().openingSql, d->fixedParams());
        // discount and currency columns
        applyColumnRules(true);
        // grid set-up and footers
        listBody->setupFooters();
    } catch (const std::exception &e) {
        ensureConnected();
        showInfo(qv::failureText(e, kLoadError), this);
        return false;
    }
    return true;
}

void DocListWindow::applyColumnRules(bool currency) { listBody->applyColumnRules(currency); }

// --- reading ---------------------------------------------------------------------------

void DocListWindow::reopenHeader(const QString &sql, const QVariantMap &params)
{
    listBody->reopenHeader(sql, params);
}

// Returns true when the list stands on the document with its lines loaded, false when the row
// cannot be found or read. After a failure the hold is released and an unfinished insert is
// undone, so the list can be used further.
bool DocListWindow::showSaved(const QString &djbh, const QVariantMap &stored, bool created)
{
    // Only the saved row is read again (unless the save returned it),
    // whatever the list shows (全部 over many documents costs the same as
    // 最近); a new document joins the list at its top.
    try {
        const QString &key = d->config().keyColumn;
        const QVariantMap row =
            stored.isEmpty() ? readHeaderRow(conn(), d->family.kind.headerTable, key, djbh, false) : stored;
        // The number is no longer in the header table; the list is left as it was.
        if (row.isEmpty())
            return false;
        qv::Dataset *h = d->header;
        // With no rows open there is nothing to update in place, so the list opens on this one
        // document; locate then confirms that the number was found.
        if (!h->isOpen()) {
            reopenHeader(QStringLiteral("select * from %1 where %2 = :djbh")
                             .arg(quoteIdent(d->family.kind.headerTable), quoteIdent(key)),
                         {{QStringLiteral("djbh"), djbh}});
            return h->locate(key, {djbh}, true);
        }
        // the row passes through other rows and an empty new one: its own
        // lines are read once, at the end
        listBody->setHoldLines(true);
        // a changed document is mostly the row the list stands on; a created
        // one cannot be among the rows read before its number was drawn
        const bool current = !h->isEmpty() && h->currentRow() >= 0 &&
                             h->str(key).compare(djbh, Qt::CaseInsensitive) == 0;
        // locate moves to the row when it finds it, so no insert follows. A changed document
        // outside the rows shown, and a created one without any search, get a new row before the
        // first.
        if (!current && (created || !h->locate(key, {djbh}, true))) {
            h->first();
            h->insert();
        }
        // Fills whichever row the steps above made current: the old one, the located one or the
        // new one.
        h->setStoredRow(row);
        // The hold has to end before get_mx, and the remembered number has to be cleared: a
        // changed document keeps its number, and get_mx would otherwise take the lines from before
        // the save as current.
        listBody->setHoldLines(false);
        last_mx_djbh.clear();
        get_mx();
        return true;
    } catch (const std::exception &) {
        // Without this release the lines would stop following the header rows after one failed
        // save display.
        listBody->setHoldLines(false);
        // Drops the new row if the failure came between insert and setStoredRow, so no empty row
        // stays at the top.
        if (d->header->isEditing())
            d->header->cancel();
        ensureConnected();
        return false;
    }
}

void DocListWindow::get_mx() { listBody->get_mx(); }

void DocListWindow::SpeedButton66Click()
{
    // 最近 catches nothing: a failure reaches the error display (the button's
    // guard) with the database's own text
    reopenHeader(d->config().recentSql, d->fixedParams());
}

void DocListWindow::SpeedButton1Click()
{
    // Unlike 最近, this reports under the family's own text for 全部, so the two buttons can fail with
    // different messages.
    runReporting(this, d->config().allFailure, [this] { reopenHeader(d->config().allSql, d->fixedParams()); });
}

void DocListWindow::SpeedButton5Click() { openQueryDialog(); }

// --- adding, changing, viewing, deleting -------------------------------------------------

void DocListWindow::SpeedButton2Click() { openEditWindow(QStringLiteral("add")); }

namespace {

/// The current header row may still be changed or deleted: `none` without a
/// row, `approved` for an approved one.
bool editableRow(Dataset *header, const QString &none, const QString &approved, QWidget *parent)
{
    // Covers an empty or closed list and one with rows but no current one, before any field is
    // read.
    if (header->isEmpty() || header->currentRow() < 0) {
        showInfo(none, parent);
        return false;
    }
    // Tests the row as the list last read it. It saves a database read in the plain case but does
    // not prove the present state; SpeedButton3Click therefore asks the table again.
    if (isYes(header->value(QStringLiteral("sfsh")))) {
        showInfo(approved, parent);
        return false;
    }
    return true;
}

} // namespace

void DocListWindow::SpeedButton3Click()
{
    const QString none = QStringLiteral("没有要修改的数据!");
    const QString approved = QStringLiteral("审核过的单据不能修改!");
    if (!editableRow(d->header, none, approved, this))
        return;
    QVariantMap row;
    try {
        // The list may have been open for a while and another workstation may have approved or
        // deleted the document since, so the checks are repeated on the stored row before the edit
        // window opens.
        row = readHeaderRow(conn(), d->family.kind.headerTable, d->header->str(QStringLiteral("djbh")));
    } catch (const std::exception &) {
        ensureConnected();
        return;
    }
    // The document has been deleted since the list was read; the operator gets the same message as
    // for an empty list.
    if (row.isEmpty()) {
        showInfo(none, this);
        return;
    }
    if (isYes(row.value(QStringLiteral("sfsh")))) {
        showInfo(approved, this);
        return;
    }
    const DocListConfig::RowQuestion &q = d->config().modifyQuestion;
    // The question comes up when the family names a column and the stored value equals q.value
    // exactly, case included. Answering no leaves the document unopened.
    if (!q.column.isEmpty() && row.value(q.column).toString() == q.value && !askYesNo(q.question, this))
        return;
    openEditWindow(QStringLiteral("update"));
}

void DocListWindow::SpeedButton82Click()
{
    if (d->header->isEmpty() || d->header->currentRow() < 0) {
        showInfo(QStringLiteral("没有要查看的数据!"), this);
        return;
    }
    try {
        // Look mode hands the lines dataset to the edit window, so it should match the row first.
        // A failure here does not stop the window from opening.
        get_mx();
    } catch (const std::exception &) {
        ensureConnected();
    }
    openEditWindow(QStringLiteral("look"));
}

void DocListWindow::DBGridEh1DblClick()
{
    // through the button: a declared tool bar's own 查看 runs
    if (!SpeedButton82->isHidden() && SpeedButton82->isEnabled())
        SpeedButton82->click();
}

// 删除 through the state service, as 审核.
void DocListWindow::SpeedButton4Click() { runDocStep(d->family.kind, DocStep::Delete, d->header, this); }

// --- approval, reversal, void --------------------------------------------------------------

// The state service with the kind's declared steps; the questions as this window's message boxes.
void DocListWindow::SpeedButton60Click()
{
    // An optional check before approval: no line may have a value below the declared limit in the
    // declared field. A document whose state refuses approval skips it and goes straight to
    // runDocStep, so the operator is not told about lines that do not matter.
    const DocListConfig::LineFloor &floor = d->config().approveLineFloor;
    if (!floor.field.isEmpty() && d->header->isOpen() && !d->header->isEmpty() && d->header->currentRow() >= 0
        && stateRefusal(DocStep::Approve, d->header->str(QStringLiteral("sfsh")), d->header->str(QStringLiteral("sfzf")))
               .isEmpty()) {
        try {
            // The check reads the loaded lines, so they must belong to the current header row. If
            // they cannot be loaded the approval stops, as the limit cannot be tested.
            get_mx();
        } catch (const std::exception &e) {
            ensureConnected();
            showInfo(qv::failureText(e, QStringLiteral("查询明细信息时出现错误!")), this);
            return;
        }
        if (ado_has_value_below(d->lines, floor.field, floor.limit)) {
            // ado_has_value_below leaves the first such line current
            showInfo(floor.message.arg(d->lines->str(QStringLiteral("spbh"))), this);
            return;
        }
    }
    runDocStep(d->family.kind, DocStep::Approve, d->header, this);
}

void DocListWindow::SpeedButton7Click()
{
    runDocStep(d->family.kind, DocStep::Reverse, d->header, this);
}

void DocListWindow::SpeedButton8Click()
{
    runDocStep(d->family.kind, DocStep::Void, d->header, this);
}

// Entry for an edit window that holds the list through DocListLink. It runs the handler directly
// and not by a click on the button, so an exception reaches the caller instead of the button's
// guard.
void DocListWindow::stepCurrent(DocStep step)
{
    // Used for its object name alone, to find a declared tool. The last branch stands for Delete,
    // so a new DocStep value would need a branch of its own here and in the switch.
    const QToolButton *button = step == DocStep::Approve   ? SpeedButton60
                                : step == DocStep::Reverse ? SpeedButton7
                                : step == DocStep::Void    ? SpeedButton8
                                                           : SpeedButton4;
    // a declared tool bar may give the button a handler of its own (FormCreate connects the same)
    for (const ListTool &t : d->config().tools)
        if (t.run && t.name == button->objectName()) {
            // Returning here keeps the frame's handler from running the step a second time after
            // the family's.
            t.run(this);
            return;
        }
    switch (step) {
    case DocStep::Approve:
        SpeedButton60Click();
        break;
    case DocStep::Reverse:
        SpeedButton7Click();
        break;
    case DocStep::Void:
        SpeedButton8Click();
        break;
    case DocStep::Delete:
        SpeedButton4Click();
        break;
    }
}

// --- printing and export -----------------------------------------------------------------

namespace {

// Gives gridReportBinding the names to keep out of the report. The keys of declared must be in
// lower case, because the names are lowered before the lookup.
QStringList postingBookkeepingFields(const qv::Dataset &rows, const QHash<QString, QString> &declared)
{
    // what the approval writes for its reversal (gz_kcsl, gz_ydsl, gz_ykcdj,
    // gz_hkcdj, gz_hkcsl, gz_kyjf, gz_hysyje …) and a line's cost price cbj:
    // the tables' own, not the document's, unless the family declares them
    QStringList out;
    for (int i = 0; i < rows.fieldCount(); ++i) {
        const QString name = rows.fieldAt(i)->name();
        // The prefix covers the whole gz_ group, while cbj must match in full; case does not
        // matter for either. GZ_KCSL is left out unless gz_kcsl is declared, and a field such as
        // cbje is kept.
        const bool bookkeeping = name.startsWith(QLatin1String("gz_"), Qt::CaseInsensitive)
                                 || name.compare(QLatin1String("cbj"), Qt::CaseInsensitive) == 0;
        if (bookkeeping && !declared.contains(name.toLower()))
            out << name;
    }
    return out;
}

} // namespace

// Builds the job from what the datasets hold now and loads nothing itself, so callers that print
// or design lines run get_mx beforehand.
qv::ReportJob DocListWindow::printJob()
{
    qv::ReportJob job;
    job.key = d->config().reportKey.isEmpty() ? objectName() : d->config().reportKey;
    job.caption = d->config().designCaption.isEmpty() ? windowTitle() : d->config().designCaption;
    job.window = this;
    // every field under the label its family declares where no column shows it
    const FamilyFieldLabels labels = familyFieldLabels(d->family);
    // and the fields the document's datasets declare, never the posting's
    // bookkeeping columns of its tables
    const auto binding = [](DataGrid *grid, const qv::Dataset &rows, const QHash<QString, QString> &declared) {
        return gridReportBinding(grid, rows, declared, postingBookkeepingFields(rows, declared));
    };
    // Here the report repeats over the header rows, and the job gets no separate header or second
    // lines.
    if (d->config().printHeaderAsLines) {
        job.lines = binding(DBGridEh1, *d->header, labels.header);
    } else {
        job.lines = binding(DBGridEh2, *d->lines, labels.lines);
        job.header = binding(DBGridEh1, *d->header, labels.header);
        // The second line table shares the field labels of the first; payment rows are not goods
        // lines and are not bound.
        if (d->lines2_() && DBGridEh3)
            job.lines2 = binding(DBGridEh3, *d->payments, labels.lines); // a second line table
    }
    const DocListConfig::CapitalTotal &capital = d->config().capitalTotal;
    const bool anyLine = d->lines->isOpen() && !d->lines->isEmpty();
    // Closed lines or a missing field give 0 instead of an error. Lines of 120.5 and 79.5 give a
    // total of 200.
    double total = d->lines->isOpen() && d->lines->field(capital.lineField) ? d->lines->sum(capital.lineField) : 0.0;
    QStringList hidden;
    // A document without lines takes its amount from the header when the family names a field for
    // it: a header amount of 300 prints as 300, and the memos that make sense just with lines are
    // hidden.
    if (!anyLine && !capital.headerField.isEmpty()) {
        total = d->header->isEmpty() ? 0.0 : d->header->num(capital.headerField);
        hidden = capital.hiddenWithoutLines;
    }
    const std::function<void(ReportHost &)> extra = d->config().extraMemos;
    // Total, flags and memo names are captured by value and the window is not captured, so moving
    // to another row before the memos are set does not change the printed amount.
    job.setMemos = [total, hidden, extra, contact = d->config().printsCompanyContact,
                    capitalPrinted = capital.printed](ReportHost &h) {
        for (const QString &memo : hidden)
            h.report_visibled(h.frxReport1, memo, false);
        if (contact) {
            h.report_savetext(h.frxReport1, QStringLiteral("YMemo38"), cur_company.lxdh);
            h.report_savetext(h.frxReport1, QStringLiteral("YMemo62"), cur_company.gscz);
        }
        // Runs after the company contact and before the amount in words, so the family can replace
        // the contact memos but not YMemo88 while that is printed.
        if (extra)
            extra(h);
        if (!capitalPrinted)
            return;
        // The total is formatted with the amount format and read back, so the words agree with the
        // printed figure: under a two-decimal format 12.346 becomes 12.35 and the words are made
        // from 12.35.
        const double shown = parseNumber(formatFloat(cur_sz.je, total));
        h.report_savetext(h.frxReport1, QStringLiteral("YMemo88"), amount_in_words(shown));
    };
    return job;
}

// Nothing returned means the failure has already been shown, so callers simply stop. N611Click
// uses printJob directly and does not ask for emptied memos.
std::optional<qv::ReportJob> DocListWindow::documentPrintJob()
{
    qv::ReportJob job = printJob();
    if (!d->config().emptiedMemos)
        return job;
    QStringList emptied;
    try {
        emptied = d->config().emptiedMemos(d->header);
    } catch (const std::exception &e) {
        ensureConnected();
        showInfo(qv::failureText(e, QStringLiteral("打印时出现错误,可能是数据库连接中断引起的!")), this);
        return std::nullopt;
    }
    // The earlier function is copied into the capture before the member is replaced, so the new
    // one calls the old and not itself. The old runs first; a memo it has filled and that is named
    // here ends up empty.
    if (!emptied.isEmpty())
        job.setMemos = [memos = job.setMemos, emptied](ReportHost &h) {
            if (memos)
                memos(h);
            for (const QString &name : emptied)
                h.report_savetext(h.frxReport1, name, QString());
        };
    return job;
}

bool mayPrint(const qv::DocKind &kind)
{
    // printRight is a complete key, passed without node or ending, as approveRight is.
    return cur_user.czybh == kAdminOperator || has_right(cur_user.czyqx, kind.printRight);
}

void DocListWindow::N60Click()
{
    // the edit windows print through here: without the right nothing prints
    if (!mayPrint(d->family.kind))
        return;
    try {
        // The report reads the loaded lines, so they must be those of the row being printed; a
        // failure ends the print, as the report would carry another document's lines or none.
        get_mx();
    } catch (const std::exception &) {
        ensureConnected();
        // An empty text means the family wants this failure to pass without a message.
        if (!d->config().printLinesFailure.isEmpty())
            showInfo(d->config().printLinesFailure, this);
        return;
    }
    runReporting(this, d->config().printFailure, [this] {
        const std::optional<qv::ReportJob> job = documentPrintJob();
        if (!job)
            return;
        if (ReportHost *h = reportHostFor(this))
            h->print(*job);
    });
}

void DocListWindow::N61Click()
{
    try {
        get_mx();
    } catch (const std::exception &) {
        ensureConnected();
        if (!d->config().designLinesFailure.isEmpty())
            showInfo(d->config().designLinesFailure, this);
        // Some families allow the design to open even when the lines could not be loaded, since
        // the layout can be changed without them; printing has no such exception.
        if (!d->config().designDespiteLines)
            return;
    }
    const std::optional<qv::ReportJob> job = documentPrintJob();
    if (!job)
        return;
    if (ReportHost *h = reportHostFor(this))
        h->design(*job);
}

void DocListWindow::N611Click()
{
    // Restoring the initial report does not depend on the current document's rows, so the lines
    // are not loaded first.
    if (ReportHost *h = reportHostFor(this))
        h->restoreInitial(printJob());
}

void DocListWindow::N62Click()
{
    // The header grid is exported as it stands; no get_mx is needed because the lines take no
    // part.
    runReporting(this, d->config().listExportFailure,
                 [this] { export_grid(QStringLiteral("N"), d->word() + QStringLiteral("列表"), nullptr, DBGridEh1); });
}

void DocListWindow::N63Click()
{
    try {
        get_mx();
        // The same choice of name as FormCreate makes for the menu item, so the export is titled
        // like the item that started it.
        const QString title = d->config().goodsLines ? d->goodsExport(false, false) : d->word() + d->config().linesName;
        export_grid(QStringLiteral("N"), title, nullptr, DBGridEh2);
    } catch (const std::exception &) {
        ensureConnected();
    }
}

void DocListWindow::N64Click()
{
    try {
        get_mx();
        // "Y" goes with the title marked as having pictures, "N" in the plain exports with the
        // unmarked or 无默认图 title; the flag and the title have to be changed together.
        export_grid(QStringLiteral("Y"), d->goodsExport(false, true), nullptr, DBGridEh2);
    } catch (const std::exception &e) {
        ensureConnected();
        showInfo(qv::failureText(e, QStringLiteral("数据导出时发生错误!")), this);
    }
}

void DocListWindow::N641Click()
{
    // The third grid may be missing or may show payments, which have no goods pictures to export.
    if (!DBGridEh3 || !d->lines2_())
        return;
    try {
        get_mx();
        export_grid(QStringLiteral("Y"), d->goodsExport(true, true), nullptr, DBGridEh3);
    } catch (const std::exception &e) {
        ensureConnected();
        showInfo(qv::failureText(e, QStringLiteral("数据导出时发生错误!")), this);
    }
}

// --- grid columns, settings, help -------------------------------------------------------

void DocListWindow::N7Click()
{
    show_grid_columns(DBGridEh1, objectName(), windowTitle());
    try {
        // The column dialog may bring back columns that the discount or currency setting hides, so
        // the rules are applied again after it.
        applyColumnRules(true);
    } catch (const std::exception &) {
        ensureConnected();
    }
}

void DocListWindow::N9Click()
{
    // The suffix must match the name loadLayouts uses for the lines grid, or the chosen columns
    // would not be found at the next opening; N1Click does the same with mx02.
    show_grid_columns(DBGridEh2, objectName() + QStringLiteral("mx"), windowTitle());
    try {
        // With false the discount rule is applied again and the currency column is left as it is.
        applyColumnRules(false);
    } catch (const std::exception &) {
        ensureConnected();
    }
}

void DocListWindow::N631Click()
{
    if (!DBGridEh3)
        return;
    try {
        get_mx();
        // Second goods lines are named like the first, under their own caption; payments take the
        // word and the payment caption.
        const QString title = d->lines2_() ? d->goodsExport(true, false) : d->word() + d->family.list.paymentCaption;
        export_grid(QStringLiteral("N"), title, nullptr, DBGridEh3);
    } catch (const std::exception &) {
        ensureConnected();
    }
}

void DocListWindow::N1Click()
{
    if (DBGridEh3)
        show_grid_columns(DBGridEh3, objectName() + QStringLiteral("mx02"), windowTitle());
}

void DocListWindow::SpeedButton12Click() { openSettings(); }

namespace {

/// Opens the window registered under `action` (the mailing windows); what
/// escapes it is told as `failure` says and the list stays as it is.
void openRegistered(const QString &action, QWidget *parent, const OnFailure &failure)
{
    if (action.isEmpty())
        return;
    // An action that is not registered gives an empty opener and nothing happens;
    // updateMailButtons normally keeps such a button disabled.
    if (const ActionOpener open = actionOpener(action))
        runReporting(parent, failure, open);
}

} // namespace

void DocListWindow::SpeedButton_fyjClick() { openRegistered(d->config().mailAction, this, d->config().openFailure); }

void DocListWindow::SpeedButton_fdxClick() { openRegistered(d->config().smsAction, this, d->config().openFailure); }

void DocListWindow::updateMailButtons()
{
    // Sets the enabled state alone; rights and an empty action decide on visibility in FormCreate,
    // so a registry change cannot bring back a hidden button.
    SpeedButton_fyj->setEnabled(!d->config().mailAction.isEmpty() && isActionRegistered(d->config().mailAction));
    SpeedButton_fdx->setEnabled(!d->config().smsAction.isEmpty() && isActionRegistered(d->config().smsAction));
}

void DocListWindow::openEditWindow(const QString &mode)
{
    // The loaded lines are passed on just for viewing. Adding and changing get null, so the edit
    // window cannot take the list's lines for its own.
    qv::Dataset *lines = editModeFrom(mode) == EditMode::Look ? d->lines : nullptr;
    // The lambda refers to mode and lines by reference, so it has to run before this method
    // returns.
    runReporting(this, d->config().openFailure, [&] {
        // The kind's own opener takes precedence and receives the same mode, header and lines;
        // family.edit is used when there is none, and with neither nothing opens.
        if (d->family.kind.openEditWindow) {
            d->family.kind.openEditWindow(mode, d->header, lines, this);
            return;
        }
        if (!d->family.edit)
            return;
        runDocEditWindow(new DocEditWindow(d->family.edit(), mode, qv::modalParent()), mode, d->header, lines, this);
    });
}

void DocListWindow::openQueryDialog()
{
    const DocFamily &family = d->family;
    runReporting(this, d->config().openFailure, [&] {
        // The dialog's statement and parameters replace the header's through the same reopenHeader
        // as 最近 and 全部, so lines and payments follow in the same way.
        runListQuery(
            this, [this](const QString &sql, const QVariantMap &params) { reopenHeader(sql, params); },
            [&family](DocQueryDialog::Run run, QWidget *parent) { return makeQueryDialog(family, std::move(run), parent); });
    });
}

void DocListWindow::openSettings()
{
    runReporting(this, d->config().openFailure, [this] {
        // The dialog is deleted when the lambda ends, by return or by exception, and does not pile
        // up under its parent each time the settings are opened.
        std::unique_ptr<DocSettingsDialog> w(makeSettingsDialog(d->family, this));
        // The dialog needs the grids before it is shown; the third grid is not passed to it.
        w->setListGrids(DBGridEh1, DBGridEh2);
        qv::showModal(w.get());
    });
}

void DocListWindow::SpeedButton_helpClick() { openHelpTopic(d->family.kind.helpTopic); }

// --- goods panel and colours -------------------------------------------------------------

void DocListWindow::DBGridEh2CellClick()
{
    // Lines that are not goods have no goods to show, so a click leaves the panel alone.
    if (d->config().goodsLines)
        showLineGoods(sp_sp01_frm1, d->lines);
}

QColor DocListWindow::headerRowColor(int row) const { return listBody->headerRowColor(row); }

QColor DocListWindow::lineRowColor(int row) const { return listBody->lineRowColor(row); }

} // namespace qv::docs
