/*
 * Runs the main window and routes its menu, navigation tree, tool buttons and tab strip to the
 * program's windows. One menu table yields the handler lookup, the actions and the generated
 * Execute methods, so a menu item, a tree node and a tool button all end in a shared QAction. The
 * tab strip and strlist_mdi are matched by position and must change together, which wqxshowform
 * does. Construction has a fixed order: buildLayout makes the buttons that buildMenu looks up, and
 * refreshActionStates needs the actions buildMenu made.
 */
#include "shell/sp_main.h"
#include "platform/ui/child_links.h"
#include "platform/ui/whole_tab_bar.h"
#include "shell/handler_guard.h"

#include "platform/core/messages.h"
#include "platform/core/paths.h"
#include "platform/ui/web_address.h"
#include "platform/dataset/dataset.h"
#include "platform/db/db.h"
#include "shell/actionregistry.h"
#include "shell/cur_user.h"
#include "shell/help_window.h"
#include "shell/mdichild.h"
#include "shell/menutable.h"
#include "shell/sp_lxwm.h"
#include "shell/sp_report_services.h"
#include "shell/sp_tssx_defs.h"
#include "shell/sp_zjm.h"
#include "shell/startup.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHostInfo>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QNetworkInterface>
#include <QPointer>
#include <QProcess>
#include <QScreen>
#include <QSqlError>
#include <QStandardPaths>
#include <QStatusBar>
#include <QStyle>
#include <QTabBar>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QUrl>
#include <QVBoxLayout>

Tsp_main_frm *sp_main_frm = nullptr;

namespace {
// The shell's lower parts (MDI children, the action registry) find the main
// window through this lookup; installed whenever this file is linked, which
// it is wherever sp_main_frm can be set.
const bool kLookupInstalled = [] {
    // The lambda reads sp_main_frm at each call, not now, so it can be installed before a main
    // window exists; until then it answers null.
    qv::setMainWindowLookup([]() -> qv::MainWindowHost * { return sp_main_frm; });
    return true;
}();
} // namespace

// Held as a replaceable function, as are the two below, so that callers can put another behaviour
// in its place. startDetached leaves the program running after this one ends, and its result says
// only whether the start succeeded.
std::function<bool(const QString &, const QStringList &)> Tsp_main_frm::launchProgram =
    [](const QString &program, const QStringList &arguments) { return QProcess::startDetached(program, arguments); };
// exit() only tells the event loop to return; the code after this call still runs.
std::function<void()> Tsp_main_frm::endApplication = [] { QCoreApplication::exit(0); };
std::function<bool(const QUrl &)> Tsp_main_frm::openUrl = [](const QUrl &url) { return qv::openWebAddress(url.toString()); };

// The order is the preference: launchFirstOf takes the first program of the list that is
// installed.
const QStringList Tsp_main_frm::calculatorPrograms = {
    QStringLiteral("gnome-calculator"), QStringLiteral("kcalc"),   QStringLiteral("mate-calc"),
    QStringLiteral("galculator"),       QStringLiteral("qalculate-gtk"), QStringLiteral("xcalc")};
const QStringList Tsp_main_frm::textEditorPrograms = {
    QStringLiteral("gnome-text-editor"), QStringLiteral("gedit"), QStringLiteral("kwrite"),
    QStringLiteral("kate"),              QStringLiteral("mousepad"), QStringLiteral("pluma"),
    QStringLiteral("xed"),               QStringLiteral("featherpad"), QStringLiteral("leafpad")};

namespace {

const QString kExitQuestion = QStringLiteral("真的要退出本系统吗?");
const QString kShowBar = QStringLiteral("显示导航栏");
const QString kHideBar = QStringLiteral("隐藏导航栏");

using Handler = void (Tsp_main_frm::*)(QObject *);

// Maps an action's name to its member function, expanded from the menu table. A row named fzsz_jsq
// becomes the pair "fzsz_jsq" and &Tsp_main_frm::fzsz_jsqExecute; bindings, separators and the
// window menu expand to nothing. The hash is built once, at the first call.
const QHash<QString, Handler> &handlers()
{
#define QV_HANDLER_ROW(path, name, caption, kind) {QString::fromLatin1(#name), &Tsp_main_frm::name##Execute},
#define QV_NO_BINDING(path, name)
#define QV_NO_ROW(path)
    static const QHash<QString, Handler> h = {QV_MAIN_MENU(QV_HANDLER_ROW, QV_NO_BINDING, QV_NO_ROW, QV_NO_ROW)};
#undef QV_HANDLER_ROW
#undef QV_NO_BINDING
#undef QV_NO_ROW
    return h;
}

// Gives the first IPv4 address that is not loopback, in the order Qt lists them; on a machine with
// several adapters that is just one of them. Without a network the loopback address stands in, so
// the result is not empty.
QString localAddress()
{
    const QList<QHostAddress> all = QNetworkInterface::allAddresses();
    for (const QHostAddress &a : all)
        if (a.protocol() == QAbstractSocket::IPv4Protocol && !a.isLoopback())
            return a.toString();
    return QStringLiteral("127.0.0.1");
}

} // namespace

// ---------------------------------------------------------------------------
// Creation and layout

Tsp_main_frm::Tsp_main_frm(QWidget *parent)
    : QMainWindow(parent), m_mdi(new QMdiArea)
{
    xtbb = qv::kXtbb;
    bbjq = qv::kBbjq;
    sjkbb = qv::kSjkbb;
    zcbbb = qv::kZcbbb;
    setObjectName(QStringLiteral("sp_main_frm"));
    setWindowTitle(QStringLiteral("quorvane 进销存管理系统"));
    setMinimumSize(200, 200);
    // the full screen also where no window manager maximises (a bare X server)
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        setGeometry(screen->availableGeometry());
    setWindowState(Qt::WindowMaximized);
    buildLayout();
    buildMenu();
    refreshActionStates();
    qv::help::installHelpKey(); // F1 in any window opens its help

    // The window owns the dataset as its parent. The lookup installed below goes through
    // sp_main_frm and not through this object, so it answers null once the destructor has cleared
    // that pointer.
    ClientDataSet_all = new qv::Dataset(this);
    ClientDataSet_all->setObjectName(QStringLiteral("ClientDataSet_all"));
    using FT = qv::FieldType;
    for (const char *text : {"zdbh", "zdmc"})
        ClientDataSet_all->addField(QString::fromLatin1(text), FT::String, {}, 100);
    ClientDataSet_all->addField(QStringLiteral("px"), FT::Integer);
    for (const char *text : {"nx", "zdnx"})
        ClientDataSet_all->addField(QString::fromLatin1(text), FT::String, {}, 100);
    ClientDataSet_all->addField(QStringLiteral("zdcd"), FT::Integer);
    ClientDataSet_all->addField(QStringLiteral("xskd"), FT::Integer);
    ClientDataSet_all->addField(QStringLiteral("bt"), FT::String, {}, 100);
    ClientDataSet_all->addField(QStringLiteral("cyz"), FT::String);
    ClientDataSet_all->addField(QStringLiteral("sjlrfs"), FT::String, {}, 100);
    ClientDataSet_all->createDataset();
    // the special attributes' definitions are those of the current main window
    set_tssx_definition_rows([] { return sp_main_frm ? sp_main_frm->ClientDataSet_all : nullptr; });

    // the report objects live as long as the main window: every print menu reaches them
    m_reportHost = new qv::ReportHost(this);
    qv::setReportHost(m_reportHost);

    m_timer = new QTimer(this);
    m_timer->setObjectName(QStringLiteral("Timer1"));
    // The first tick comes a second after the start, so the date panel is empty until then.
    m_timer->setInterval(1000);
    connect(m_timer, &QTimer::timeout, this, &Tsp_main_frm::Timer1Timer);
    m_timer->start();
}

Tsp_main_frm::~Tsp_main_frm()
{
    qv::cutChildLinks(this); // its children's handlers end first (docs/window-rules.md)
    // children are destroyed without their close handlers (they only clear their globals)
    if (sp_main_frm == this)
        sp_main_frm = nullptr;
    // The host is withdrawn only if it is still this window's, so one set by another main window
    // stays. This must happen here, since the host is a child and is deleted after this body ends.
    if (qv::reportHost() == m_reportHost)
        qv::setReportHost(nullptr);
}

void Tsp_main_frm::applyStartup(const qv::StartupResult &started)
{
    xtmc = started.xtmc;
    xtzwmc = started.xtzwmc;
    application_title = started.applicationTitle;
}

// Builds the widgets without parents; the layouts hand them to the central widget, and
// setCentralWidget gives that to the main window, which then owns them all. The object names set
// here are used for lookups, as buildMenu does with two of the buttons.
void Tsp_main_frm::buildLayout()
{
    auto *central = new QWidget;
    auto *outer = new QVBoxLayout(central);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    auto *middle = new QHBoxLayout;
    middle->setSpacing(0);
    m_panel1 = new QWidget;
    m_panel1->setObjectName(QStringLiteral("Panel1"));
    m_panel1->setFixedWidth(185);
    auto *panelLayout = new QVBoxLayout(m_panel1);
    panelLayout->setContentsMargins(0, 0, 0, 0);
    panelLayout->setSpacing(0);
    auto *header = new QHBoxLayout;
    header->setContentsMargins(4, 2, 2, 2);
    auto *title = new QLabel(QStringLiteral("导航栏"));
    title->setObjectName(QStringLiteral("Label_dhl"));
    auto *hideBar = new QToolButton;
    hideBar->setObjectName(QStringLiteral("btnHideBar"));
    hideBar->setToolTip(kHideBar);
    hideBar->setAutoRaise(true);
    hideBar->setArrowType(Qt::LeftArrow);
    connect(hideBar, &QToolButton::clicked, this, &Tsp_main_frm::btnHideBarClick);
    header->addWidget(title);
    header->addStretch();
    header->addWidget(hideBar);
    panelLayout->addLayout(header);
    m_tree = new QTreeWidget;
    m_tree->setObjectName(QStringLiteral("TreeView1"));
    m_tree->setHeaderHidden(true);
    m_tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_tree->setSelectionMode(QAbstractItemView::SingleSelection);
    // The lambda drops the item and column of the signal, because TreeView1DblClick takes the
    // tree's current item.
    connect(m_tree, &QTreeWidget::itemDoubleClicked, this, [this] { TreeView1DblClick(); });
    panelLayout->addWidget(m_tree);
    middle->addWidget(m_panel1);

    m_mdi->setObjectName(QStringLiteral("mdiArea"));
    m_mdi->setViewMode(QMdiArea::SubWindowView);
    m_mdi->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_mdi->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // closing the window in front brings back the one in front before it
    m_mdi->setActivationOrder(QMdiArea::ActivationHistoryOrder);
    // the strip follows the window in front, however it came there
    connect(m_mdi, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow *w) {
        // Qt sends a null window when none is active any more; the cast then gives null and the
        // strip keeps its tab.
        if (auto *child = qobject_cast<MdiChild *>(w))
            selectTab(child->key());
    });
    middle->addWidget(m_mdi, 1);
    outer->addLayout(middle, 1);

    auto *panel4 = new QWidget;
    panel4->setObjectName(QStringLiteral("Panel4"));
    panel4->setFixedHeight(27);
    auto *bottom = new QHBoxLayout(panel4);
    bottom->setContentsMargins(2, 0, 2, 0);
    bottom->setSpacing(2);
    m_ycdhl = new QToolButton;
    m_ycdhl->setObjectName(QStringLiteral("SpeedButton_ycdhl"));
    m_ycdhl->setText(kHideBar);
    m_ycdhl->setAutoRaise(true);
    connect(m_ycdhl, &QToolButton::clicked, this, &Tsp_main_frm::SpeedButton_ycdhlClick);
    bottom->addWidget(m_ycdhl);
    // These two buttons stay without text here; buildMenu gives each its default action.
    for (const char *name : {"SpeedButton_jsq", "SpeedButton_lxwm"}) {
        auto *b = new QToolButton;
        b->setObjectName(QString::fromLatin1(name));
        b->setAutoRaise(true);
        bottom->addWidget(b);
    }
    // scrolled by whole tabs: none stands cut beside the buttons on its left
    m_tabs = new qv::WholeTabBar;
    m_tabs->setObjectName(QStringLiteral("TabControl1"));
    m_tabs->setDrawBase(false);
    m_tabs->setExpanding(false);
    m_tabs->setDocumentMode(true);
    // tabBarClicked comes only from the mouse, so choosing a tab from code does not activate a
    // window in turn. A click beside the tabs sends index -1, for which tabKey answers an empty
    // key.
    connect(m_tabs, &QTabBar::tabBarClicked, this, &Tsp_main_frm::TabControl1Change);
    bottom->addWidget(m_tabs, 1);
    outer->addWidget(panel4);
    setCentralWidget(central);

    QStatusBar *bar = statusBar();
    bar->setObjectName(QStringLiteral("StatusBar1"));
    bar->setSizeGripEnabled(false);
    const QStringList texts = {QStringLiteral("公司名称:"), QStringLiteral("服务器:"), QString(), QString()};
    // A width of 0 marks the panel that takes the remaining space: the first three are fixed and
    // centred, the fourth stretches and is aligned right.
    const int widths[] = {250, 450, 100, 0};
    for (int i = 0; i < 4; ++i) {
        auto *panel = new QLabel(texts.at(i));
        panel->setObjectName(QStringLiteral("StatusBar1_panel%1").arg(i));
        panel->setFrameShape(QFrame::StyledPanel);
        if (widths[i] > 0) {
            panel->setFixedWidth(widths[i]);
            panel->setAlignment(Qt::AlignCenter);
            bar->addWidget(panel);
        } else {
            panel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            bar->addWidget(panel, 1);
        }
        m_statusPanels << panel;
    }
}

// Walks the menu table once and makes menus, actions and separators in its order. Each QAction is
// made by its Action row and stored in m_actions under its name, from where the tree, the tool
// buttons and the state refresh fetch it.
void Tsp_main_frm::buildMenu()
{
    QMenuBar *bar = menuBar();
    bar->setObjectName(QStringLiteral("MainMenu1"));
    m_actionList = new QObject(this);
    m_actionList->setObjectName(QStringLiteral("ActionList1"));

    // Needed only while the menu is built; the menus themselves belong to the menu bar or to their
    // parent menu.
    QHash<QString, QMenu *> menus;
    // The menu of a path, made (with its parents) on first use, in table order.
    std::function<QMenu *(const QString &)> menuFor = [&](const QString &path) -> QMenu * {
        if (QMenu *m = menus.value(path))
            return m;
        // For the path "A/B" the last slash is at 1, so the title is "B" and the call for "A"
        // finds or makes the parent first. For "A" alone the slash is -1, mid(0) gives the whole
        // path and the menu goes on the bar.
        const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
        const QString title = path.mid(slash + 1);
        QMenu *m = slash < 0 ? bar->addMenu(title) : menuFor(path.left(slash))->addMenu(title);
        m->setObjectName(path);
        menus.insert(path, m);
        return m;
    };

    const QHash<QString, Handler> &table = handlers();
    for (const qv::MenuRow &row : qv::mainMenuRows()) {
        const QString path = QString::fromUtf8(row.path);
        switch (row.type) {
        case qv::MenuRow::Action: {
            const QString name = QString::fromLatin1(row.action);
            auto *a = new QAction(QString::fromUtf8(row.caption), m_actionList);
            a->setObjectName(name);
            // Looked up once and captured by value. Every Action row needs its entry in
            // handlers(), as a missing name would give a null member pointer that fails only when
            // the item is chosen.
            const Handler h = table.value(name);
            connect(a, &QAction::triggered, this, [this, a, h] { (this->*h)(a); });
            m_actions.insert(name, a);
            menuFor(path)->addAction(a);
            break;
        }
        case qv::MenuRow::Binding:
            // A binding puts the existing action in a second place, so enabling or hiding it works
            // in both. Its Action row must stand earlier in the table, or the lookup finds null.
            menuFor(path)->addAction(m_actions.value(QString::fromLatin1(row.action)));
            break;
        case qv::MenuRow::Separator:
            menuFor(path)->addSeparator();
            break;
        case qv::MenuRow::WindowMenu:
            m_windowMenu = menuFor(path);
            // This item is permanent and stands first; rebuildWindowMenu puts the list of open
            // windows below it each time the menu is about to show.
            m_n4 = m_windowMenu->addAction(QStringLiteral("关闭全部子窗体"));
            m_n4->setObjectName(QStringLiteral("N4"));
            connect(m_n4, &QAction::triggered, this, &Tsp_main_frm::N4Click);
            connect(m_windowMenu, &QMenu::aboutToShow, this, &Tsp_main_frm::rebuildWindowMenu);
            break;
        }
    }

    // The names must match those given in buildLayout, since findChild answers null for a name it
    // does not know. A default action lends the button its text, its enabled state and its
    // trigger.
    findChild<QToolButton *>(QStringLiteral("SpeedButton_jsq"))->setDefaultAction(m_actions.value(QStringLiteral("fzsz_jsq")));
    findChild<QToolButton *>(QStringLiteral("SpeedButton_lxwm"))->setDefaultAction(m_actions.value(QStringLiteral("fzsz_lxwm")));
}

// Enables an action only if an opener is registered under its name. Commands are skipped because
// this class carries them out itself. Openers registered later show in the menu and the tree only
// after another call.
void Tsp_main_frm::refreshActionStates()
{
    for (const qv::ActionInfo &info : qv::mainActions()) {
        if (info.kind == qv::ActionKind::Command)
            continue;
        if (QAction *a = m_actions.value(info.name))
            a->setEnabled(qv::isActionRegistered(info.name));
    }
    syncNavigationTreeStates();
}

void Tsp_main_frm::syncNavigationTreeStates()
{
    if (!m_tree)
        return;
    // a node of a window not built yet looks and behaves as its menu item does: greyed, inert
    for (QTreeWidgetItemIterator it(m_tree); *it; ++it) {
        // A node without an action has no data in this role, so toInt() gives 0 and the node is
        // skipped. Slots count from 1: slot 1 is the name at index 0.
        const int slot = (*it)->data(0, Qt::UserRole).toInt();
        if (slot < 1 || slot > tree_action_names.size())
            continue;
        // Nodes with a submenu stay enabled, as disabling one would make its children unreachable
        // too.
        if (const QAction *a = m_actions.value(tree_action_names.at(slot - 1)); a && !a->menu())
            (*it)->setDisabled(!a->isEnabled());
    }
}

QAction *Tsp_main_frm::action(const QString &name) const { return m_actions.value(name); }

// Lists the actions in the order of mainActions(), not in menu order; a name without a menu row
// gives a null entry.
QList<QAction *> Tsp_main_frm::ActionList1() const
{
    QList<QAction *> out;
    for (const qv::ActionInfo &info : qv::mainActions())
        out << m_actions.value(info.name);
    return out;
}

// ---------------------------------------------------------------------------
// Showing, closing, clock

void Tsp_main_frm::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    // Qt sends a show event each time the window is shown again, and the steps below belong to the
    // first showing only.
    if (m_shown)
        return;
    m_shown = true;
    // From here on ApplicationEvents1Exception reports exceptions.
    str_con = QStringLiteral("Y");
    // The connection is asked for only if it is registered; the main window does not keep the
    // catalogue open.
    if (QSqlDatabase::contains(qv::kConnCatalogue))
        qv::conn(qv::kConnCatalogue).close();
    openStartPage();
}

bool Tsp_main_frm::FormCloseQuery()
{
    // A refusal returns before end_soft, so a cancelled exit leaves no entry in the operation log.
    if (!qv::askYesNo(kExitQuestion, this))
        return false;
    end_soft();
    return true;
}

void Tsp_main_frm::closeEvent(QCloseEvent *event)
{
    // Ignoring the event is what keeps the window open after the operator answers no.
    if (FormCloseQuery())
        event->accept();
    else
        event->ignore();
}

void Tsp_main_frm::Timer1Timer()
{
    // Shows this computer's clock, unlike get_now, which asks over the account set's connection.
    setStatusText(3, QStringLiteral("当前日期:") + QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")));
}

QString Tsp_main_frm::statusText(int panel) const
{
    // A panel number out of range gives an empty text here and is ignored by setStatusText, so
    // callers need not check it.
    return panel >= 0 && panel < m_statusPanels.size() ? m_statusPanels.at(panel)->text() : QString();
}

void Tsp_main_frm::setStatusText(int panel, const QString &text)
{
    if (panel >= 0 && panel < m_statusPanels.size())
        m_statusPanels.at(panel)->setText(text);
}

void Tsp_main_frm::SpeedButton_ycdhlClick()
{
    // isHidden() reads the panel's own flag, whereas isVisible() would also be false while the
    // main window is not shown. The button's text names what the next click does, not the present
    // state.
    const bool show = m_panel1->isHidden();
    m_panel1->setVisible(show);
    m_ycdhl->setText(show ? kHideBar : kShowBar);
}

void Tsp_main_frm::btnHideBarClick() { SpeedButton_ycdhlClick(); }

// ---------------------------------------------------------------------------
// Services

QDateTime Tsp_main_frm::get_now() { return qv::serverNow(qv::conn(qv::kConnAccountSet)); }

// Writes the operator's exit to the operation log and does not end anything itself; its callers do
// that. It returns quietly when the account set was never connected or is closed, and no exception
// leaves it, so the exit cannot be held up by a failed insert.
void Tsp_main_frm::end_soft()
{
    try {
        if (!QSqlDatabase::contains(qv::kConnAccountSet))
            return;
        QSqlDatabase db = qv::conn(qv::kConnAccountSet);
        if (!db.isOpen())
            return;
        // the operation log comes with the account set's schema; an older one may lack it
        if (!qv::scalar(db, QStringLiteral("select to_regclass('sp_czrzb') is not null")).toBool())
            return;
        qv::exec(db,
                 QStringLiteral("insert into sp_czrzb(czybh, czyxm, nrms, jsjmc, ipdz)"
                                " values (:czybh, :czyxm, :nrms, :jsjmc, :ipdz)"),
                 {{"czybh", cur_user.czybh},
                  {"czyxm", cur_user.czyxm},
                  {"nrms", QStringLiteral("退出系统")},
                  {"jsjmc", QHostInfo::localHostName()},
                  {"ipdz", localAddress()}});
    } catch (...) {
        // the program ends as asked even when the log cannot be written
    }
}

bool Tsp_main_frm::DelDirectory(const QString &Source)
{
    const QFileInfo fi(Source);
    // A missing path or a plain file answers false and nothing is removed.
    if (!fi.isDir())
        return false;
    return qv::removeFolder(Source);
}

bool Tsp_main_frm::SelectDirectoryA(const QString &Caption, const QString &Root, QString &Directory)
{
    // Directory is both input and result. A folder that no longer exists is cleared in the
    // caller's variable, even if the dialog is then cancelled, and the dialog starts at Root; an
    // existing folder is itself the starting point.
    if (!Directory.isEmpty() && !QFileInfo(Directory).isDir())
        Directory.clear();
    QFileDialog dlg(qv::modalParent(), Caption, Directory.isEmpty() ? Root : Directory);
    dlg.setObjectName(QStringLiteral("SelectDirectoryA"));
    dlg.setFileMode(QFileDialog::Directory);
    dlg.setOption(QFileDialog::ShowDirsOnly);
    if (qv::showModal(&dlg) != QDialog::Accepted)
        return false;
    const QStringList chosen = dlg.selectedFiles();
    if (chosen.isEmpty())
        return false;
    Directory = chosen.first();
    return true;
}

QString Tsp_main_frm::helpTopic(const QString &group, const QString &sub, const QString &caption)
{
    // With the program folder /p and the parts A, B and C this gives /p/help.CHM::A\B\C.htm.
    return qv::programDir() + QStringLiteral("/help.CHM::") + group + QLatin1Char('\\') + sub + QLatin1Char('\\')
        + caption + QStringLiteral(".htm");
}

QUrl Tsp_main_frm::helpPageFor(const QString &str) { return qv::help::pageForHelpArgument(str); }

QString Tsp_main_frm::helpFileFor(const QString &str) { return helpPageFor(str).toLocalFile(); }

void Tsp_main_frm::open_help(const QString &str) { qv::help::showTopic(qv::help::topicOfHelpArgument(str)); }

void Tsp_main_frm::ApplicationEvents1Exception(const std::exception &e)
{
    // Unless the main window has been shown and set this flag, the exception is dropped without a
    // message.
    if (str_con != QLatin1String("Y"))
        return;
    qv::reportUncaught(e, this);
}

// ---------------------------------------------------------------------------
// Tab strip

QString Tsp_main_frm::tabKey(int index) const
{
    // The strip reports -1 for a click beside its tabs, and that ends here with an empty key.
    if (index < 0 || index >= strlist_mdi.size())
        return {};
    const QString &line = strlist_mdi.at(index);
    // The key is all that follows the first equals sign: "a=k1" gives "k1", and "a=b=k1" gives
    // "b=k1". wqxshowform splits its text at the same sign, so both sides arrive at the same key.
    // A line without the sign is returned whole, as indexOf gives -1.
    return line.mid(line.indexOf(QLatin1Char('=')) + 1);
}

// Keeps the tab strip in line with the child windows. The text is the caption, an equals sign and
// the window's key; wparam 1 adds a tab or selects the one with that key, 2 removes it, and other
// values do nothing. A text without the sign is ignored.
void Tsp_main_frm::wqxshowform(int wparam, const QString &text)
{
    const qsizetype eq = text.indexOf(QLatin1Char('='));
    if (eq < 0)
        return;
    const QString tabText = text.left(eq);
    const QString key = text.mid(eq + 1);
    // Tabs are matched by position in strlist_mdi, so two windows with one
    // caption keep their own tabs.
    if (wparam == 1) {
        // A key that already has a tab is only selected, so a window announced twice keeps one
        // tab.
        if (selectTab(key))
            return;
        const int i = m_tabs->addTab(style()->standardIcon(QStyle::SP_FileIcon), tabText);
        // The line goes in at the index addTab returned: with two tabs present that is 2, and the
        // line also lands at 2. It must be there before the tab is chosen, so that tabKey finds
        // it.
        strlist_mdi.insert(i, tabText + QLatin1Char('=') + key);
        // m_tabs is declared with a more general type; the cast holds because buildLayout makes it
        // a WholeTabBar, and must change if that does.
        static_cast<qv::WholeTabBar *>(m_tabs)->choose(i);
    } else if (wparam == 2) {
        for (int i = 0; i < m_tabs->count(); ++i) {
            if (tabKey(i) == key) {
                // the line goes first: the strip's choice of a neighbour must
                // find the lines in step with the tabs
                strlist_mdi.removeAt(i);
                m_tabs->removeTab(i);
                break;
            }
        }
        // until the area brings another window to the front, the strip shows
        // the one in front, not a neighbour of the tab that went
        if (auto *front = qobject_cast<MdiChild *>(m_mdi->activeSubWindow()); front && front->key() != key)
            selectTab(front->key());
    }
}

bool Tsp_main_frm::selectTab(const QString &key)
{
    // Searches by key and not by caption, since captions may repeat. An unknown key leaves the
    // strip as it is and answers false.
    for (int i = 0; i < m_tabs->count(); ++i) {
        if (tabKey(i) == key) {
            static_cast<qv::WholeTabBar *>(m_tabs)->choose(i);
            return true;
        }
    }
    return false;
}

void Tsp_main_frm::TabControl1Change(int index)
{
    // Qt does not support exceptions that leave a slot, so a window that fails to come forward is
    // left where it is.
    try {
        if (MdiChild *child = MdiChild::findByKey(tabKey(index)))
            child->activateChild();
    } catch (...) {
    }
}

void Tsp_main_frm::N4Click()
{
    // Each window gets a close event and may refuse it, so some can stay open. The start page is
    // closed with the others, which is why it is opened again afterwards.
    m_mdi->closeAllSubWindows();
    openStartPage();
}

void Tsp_main_frm::openStartPage()
{
    try {
        MdiChild::showOrActivate(sp_zjm_frm);
    } catch (...) {
        // the main window simply stays empty
    }
}

void Tsp_main_frm::rebuildWindowMenu()
{
    // Only the items made by the previous run are removed; the item that closes all windows is not
    // in this list and stays. removeAction only takes the action off the menu, so it is deleted as
    // well, once control is back in the event loop.
    for (QAction *a : std::as_const(m_windowMenuItems)) {
        m_windowMenu->removeAction(a);
        a->deleteLater();
    }
    m_windowMenuItems.clear();
    const QList<QMdiSubWindow *> windows = m_mdi->subWindowList(QMdiArea::CreationOrder);
    // Without windows no separator is added, so none hangs at the end of the menu.
    if (windows.isEmpty())
        return;
    m_windowMenuItems << m_windowMenu->addSeparator();
    for (QMdiSubWindow *w : windows) {
        QAction *a = m_windowMenu->addAction(w->windowTitle());
        a->setCheckable(true);
        a->setChecked(w == m_mdi->activeSubWindow());
        // The window may be gone by the time the item is chosen; the guard is then null, the cast
        // gives null and nothing happens.
        QPointer<QMdiSubWindow> guard(w);
        connect(a, &QAction::triggered, this, [guard] {
            if (auto *child = qobject_cast<MdiChild *>(guard.data()))
                child->activateChild();
        });
        m_windowMenuItems << a;
    }
}

// ---------------------------------------------------------------------------
// Menu trimming, navigation tree

bool Tsp_main_frm::MenuItem_show(int cs_max)
{
    try {
        // One pass hides the menus that have items but no visible one. Parents are looked at
        // before their submenus, so emptiness climbs one level per pass: if A holds only B, and B
        // only hidden items, pass 1 hides B and pass 2 hides A. cs_max must therefore reach the
        // depth of the nesting; 0 changes nothing.
        for (int pass = 0; pass < cs_max; ++pass) {
            QList<QMenu *> pending;
            for (QAction *top : menuBar()->actions())
                if (top->menu())
                    pending << top->menu();
            while (!pending.isEmpty()) {
                QMenu *m = pending.takeFirst();
                const QList<QAction *> items = m->actions();
                bool anyVisible = false;
                for (QAction *a : items) {
                    if (a->menu())
                        pending << a->menu();
                    // Separators do not count, so a menu left with nothing but lines is hidden
                    // too.
                    if (a->isVisible() && !a->isSeparator() && a->text() != QLatin1String("-"))
                        anyVisible = true;
                }
                // A menu with no items at all is left alone. Nothing here makes a menu visible
                // again.
                if (!items.isEmpty() && !anyVisible)
                    m->menuAction()->setVisible(false);
            }
        }
        return true;
    } catch (...) {
        return false;
    }
}

// Adds one menu item as a tree node and then, by calling itself, the items of its submenu in menu
// order. An item that is refused at the top takes its whole submenu with it.
void Tsp_main_frm::AddAMenuItem(QAction *AMenuItem, QTreeWidgetItem *aNode)
{
    if (!AMenuItem || !AMenuItem->isVisible() || AMenuItem->isSeparator())
        return;
    const QString caption = AMenuItem->text();
    // Matched on the caption, so any item whose text contains one of these words stays out of the
    // tree: leaving the program, the navigation bar and the list of open windows.
    if (caption == QLatin1String("-") || caption.contains(QStringLiteral("退出"))
        || caption.contains(QStringLiteral("导航栏")) || caption.contains(QStringLiteral("已开窗体")))
        return;
    QString text = caption;
    // Strips the shortcut mark: "打开(&O)" is cut at index 2 and gives "打开", while "A&B" has no
    // bracket and only loses its ampersand, giving "AB".
    const qsizetype accel = text.indexOf(QLatin1String("(&"));
    if (accel >= 0)
        text = text.left(accel);
    text.remove(QLatin1Char('&'));

    auto *node = aNode ? new QTreeWidgetItem(aNode) : new QTreeWidgetItem(m_tree);
    node->setText(0, text);
    QIcon icon;
    icon.addPixmap(style()->standardPixmap(QStyle::SP_DirClosedIcon), QIcon::Normal);
    icon.addPixmap(style()->standardPixmap(QStyle::SP_DirOpenIcon), QIcon::Selected);
    node->setIcon(0, icon);
    const QString name = AMenuItem->objectName();
    // Only an action registered in m_actions gets a slot. The title of a submenu has none, and a
    // double-click on it runs no action.
    if (!name.isEmpty() && m_actions.value(name) == AMenuItem) {
        tree_action_names << name;
        // The size after the append is the slot: the first name gets 1 and sits at index 0. That
        // leaves 0 free for nodes without an action.
        node->setData(0, Qt::UserRole, int(tree_action_names.size())); // slots count from 1
        if (!AMenuItem->menu())
            node->setDisabled(!AMenuItem->isEnabled());
    }
    if (QMenu *m = AMenuItem->menu())
        for (QAction *child : m->actions())
            AddAMenuItem(child, node);
}

void Tsp_main_frm::buildNavigationTree()
{
    // The tree and the names are cleared together, because the slots stored in the nodes are
    // positions in that list. The tree copies the menu as it is now, so after items are hidden or
    // shown it has to be built again.
    m_tree->clear();
    tree_action_names.clear();
    for (QAction *top : menuBar()->actions())
        AddAMenuItem(top, nullptr);
}

void Tsp_main_frm::TreeView1DblClick()
{
    try {
        QTreeWidgetItem *node = m_tree->currentItem();
        if (!node)
            return;
        const int slot = node->data(0, Qt::UserRole).toInt();
        if (slot < 1 || slot > tree_action_names.size())
            return;
        const QString name = tree_action_names.at(slot - 1);
        if (name.isEmpty())
            return;
        // Triggering the action takes the same way as a click in the menu, so the tree needs no
        // handlers of its own. A greyed item is not run.
        if (QAction *a = m_actions.value(name); a && a->isEnabled())
            a->trigger();
    } catch (...) {
    }
}

// ---------------------------------------------------------------------------
// Actions

void Tsp_main_frm::openWindowAction(const QString &name)
{
    // The action's name is the key into the registry. Without an opener the call does nothing;
    // refreshActionStates greys such an item.
    const qv::ActionOpener open = qv::actionOpener(name);
    if (!open)
        return;
    try {
        open();
    } catch (const qv::DbError &e) {
        // a window that fails to open simply does not appear; one whose
        // tables another session holds says so on the error display
        if (e.lockBusy())
            qv::reportUncaught(e, this);
    } catch (...) {
        // a window that fails to open simply does not appear
    }
}

#define QV_DEFINE_Mdi(name)                                                                                        \
    void Tsp_main_frm::name##Execute(QObject *) { openWindowAction(QStringLiteral(#name)); }
// Modal and MDI windows differ only in what their registered opener does, so both kinds get the
// same body.
#define QV_DEFINE_Modal(name) QV_DEFINE_Mdi(name)
#define QV_DEFINE_Command(name) // written out below
// Pastes the row's kind onto the macro name, so a Modal row picks QV_DEFINE_Modal. A Command row
// expands to nothing and needs its Execute method written by hand below, or the address taken in
// handlers() would not link. A new kind needs a macro of its own here.
#define QV_DEFINE_HANDLER(path, name, caption, kind) QV_DEFINE_##kind(name)
#define QV_NO_BINDING(path, name)
#define QV_NO_ROW(path)
QV_MAIN_MENU(QV_DEFINE_HANDLER, QV_NO_BINDING, QV_NO_ROW, QV_NO_ROW)
#undef QV_DEFINE_Mdi
#undef QV_DEFINE_Modal
#undef QV_DEFINE_Command
#undef QV_DEFINE_HANDLER
#undef QV_NO_BINDING
#undef QV_NO_ROW

void Tsp_main_frm::fzsz_zxdlExecute(QObject *)
{
    // Set before the event loop is told to end, so the flag already stands when the loop returns.
    // This way out does not pass through FormCloseQuery: no question is asked, and end_soft is
    // called here directly.
    temp_restart = true;
    try {
        end_soft();
        endApplication();
    } catch (...) {
    }
}

void Tsp_main_frm::launchFirstOf(const QStringList &programs, const QString &tool)
{
    for (const QString &p : programs) {
        // Searches the directories of PATH and gives an empty text for a program that is not
        // installed.
        const QString path = QStandardPaths::findExecutable(p);
        if (path.isEmpty())
            continue;
        // The first program found is the only one tried: if it fails to start, the operator is
        // told its name and the rest of the list is not attempted.
        if (!launchProgram(path, {}))
            qv::showInfo(QStringLiteral("%1(%2)启动失败!").arg(tool, p), this);
        return;
    }
    // Reached only when no program of the list is installed, hence the message names them all.
    qv::showInfo(QStringLiteral("没有找到%1程序,请先安装以下程序之一:%2").arg(tool, programs.join(QStringLiteral("、"))),
                 this);
}

void Tsp_main_frm::fzsz_jsqExecute(QObject *) { launchFirstOf(calculatorPrograms, QStringLiteral("计算器")); }

void Tsp_main_frm::fzsz_jsbExecute(QObject *) { launchFirstOf(textEditorPrograms, QStringLiteral("记事本")); }

void Tsp_main_frm::fzsz_helpExecute(QObject *) { open_help(QString()); }

void Tsp_main_frm::fzsz_xtwzExecute(QObject *)
{
    // Read at each call, so a change in vendor.ini takes effect without a restart.
    const QString url = vendorInfo().website;
    if (url.isEmpty()) {
        qv::showInfo(QStringLiteral("没有设置系统网站的地址!"), this);
        return;
    }
    if (!openUrl(QUrl(url)))
        qv::showInfo(QStringLiteral("没有找到网页浏览器,不能打开系统网站%1!").arg(url), this);
}
