#pragma once
// Tsp_main_frm — the MDI main window: holds the menu and its actions, the
// navigation tree, the tab strip of open windows, the status bar with its
// clock, and the services every other window uses (server time, help, the
// exit row of the operation log, folder helpers, the last-chance error
// handler).
#include "shell/main_window_host.h"
#include "shell/sp_main_menu.h"

#include <QHash>
#include <QMainWindow>
#include <QStringList>

#include <exception>
#include <functional>

class QLabel;
class QMdiArea;
class QMenu;
class QTabBar;
class QTimer;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

class QUrl;

namespace qv {
class Dataset;
class ReportHost;
struct StartupResult;
}

class Tsp_main_frm : public QMainWindow, public qv::MainWindowHost {
    Q_OBJECT
public:
    explicit Tsp_main_frm(QWidget *parent = nullptr);
    ~Tsp_main_frm() override;

    /// Takes the system names and application title the start-up checks read.
    void applyStartup(const qv::StartupResult &started);

    QMdiArea *mdiArea() const { return m_mdi; }
    QMdiArea *hostMdiArea() const override { return m_mdi; }
    void hostAnnounce(int what, const QString &text) override { wqxshowform(what, text); }
    void hostRefreshActions() override { refreshActionStates(); }
    QWidget *hostWidget() override { return this; }
    /// The report objects every printing window uses (frxReport1 and its
    /// datasets): created with the window and installed as qv::reportHost().
    qv::ReportHost *reportServices() const { return m_reportHost; }

    // ---- fields (set by the program, never by the operator)
    /// One line "tab text=Class|name" per tab of TabControl1, in tab order.
    QStringList strlist_mdi;
    /// Which special attributes the window being opened shows: "sp", "djmx", "djhz" or "ck".
    QString tssx_bs;
    QString xtmc, xtzwmc, xtbb, bbjq, sjkbb, zcbbb;
    /// Kept for windows that append it; statements of this program never need it.
    QString pb_sql = QStringLiteral(" --Password ");
    bool temp_restart = false; ///< start a new copy after the message loop ends
    QString str_con = QStringLiteral("N"); ///< "Y" from the first showing: errors are reported from then on
    bool bb_save = false;      ///< result of the report-save dialog
    QString application_title; ///< xtzwmc + xtbb + the product tag
    /// Action names of the navigation tree's nodes; a node holds its slot (from 1).
    QStringList tree_action_names;
    /// The special-attribute definitions (zdbh, zdmc, px, nx, zdnx, zdcd, xskd,
    /// bt, cyz, sjlrfs): open and empty from creation, filled at login.
    qv::Dataset *ClientDataSet_all = nullptr;

    // ---- services
    /// The server's current date and time (ADOConnection1). Throws qv::DbError.
    QDateTime get_now();
    /// Writes the exit row "退出系统" of the operation log; errors are ignored.
    void end_soft();
    /// Deletes a folder with everything in it. False on failure (or for an empty path or "/").
    static bool DelDirectory(const QString &Source);
    /// The folder chooser: true and `Directory` set on OK. A `Directory` that
    /// does not exist is cleared first.
    static bool SelectDirectoryA(const QString &Caption, const QString &Root, QString &Directory);
    /// Opens a help topic in the program's help window (HelpWindow): `str` is
    /// "<program folder>/help.CHM::group\sub\caption.htm"; the page is the
    /// topic's own page, else its workflow's page, else the contents
    /// (qv::help::topicPage). No outside program is started.
    void open_help(const QString &str);
    /// The argument every help button passes to open_help.
    static QString helpTopic(const QString &group, const QString &sub, const QString &caption);
    /// The page open_help shows for `str` (a file URL, with the anchor of its section).
    static QUrl helpPageFor(const QString &str);
    /// The file open_help shows for `str`.
    static QString helpFileFor(const QString &str);
    /// The handler of errors no window caught (reconnects after a lost connection).
    void ApplicationEvents1Exception(const std::exception &e);

    // ---- status bar StatusBar1 (panels 0 to 3)
    QString statusText(int panel) const;
    void setStatusText(int panel, const QString &text);

    // ---- tab strip TabControl1
    QTabBar *tabStrip() const { return m_tabs; }
    /// A child announces itself: 1 activated, 2 closing; text "caption=Class|name".
    void wqxshowform(int wparam, const QString &text);
    void TabControl1Change(int index);
    /// 关闭全部子窗体: closes every child, then opens the start page.
    void N4Click();
    /// Opens (or activates) the start page.
    void openStartPage();

    // ---- menu MainMenu1, actions ActionList1, navigation tree TreeView1
    QAction *action(const QString &name) const;
    QList<QAction *> ActionList1() const;
    /// Hides every menu that has no visible item left, cs_max passes deep.
    bool MenuItem_show(int cs_max);
    /// Copies a menu item and its descendants into TreeView1 under aNode (top level when null).
    void AddAMenuItem(QAction *AMenuItem, QTreeWidgetItem *aNode);
    /// Clears TreeView1 and copies every top-level menu item into it.
    void buildNavigationTree();
    void TreeView1DblClick();
    QTreeWidget *navigationTree() const { return m_tree; }
    /// Enables each window action whose window is registered.
    void refreshActionStates();

    // ---- the handlers of ActionList1, one per action (<action>Execute)
#define QV_DECLARE_HANDLER(path, name, caption, kind) void name##Execute(QObject *sender = nullptr);
#define QV_IGNORE_BINDING(path, name)
#define QV_IGNORE_ROW(path)
    QV_MAIN_MENU(QV_DECLARE_HANDLER, QV_IGNORE_BINDING, QV_IGNORE_ROW, QV_IGNORE_ROW)
#undef QV_DECLARE_HANDLER
#undef QV_IGNORE_BINDING
#undef QV_IGNORE_ROW

    // ---- small event handlers
    void SpeedButton_ycdhlClick();
    void btnHideBarClick();
    void Timer1Timer();
    /// The closing question; true when the window may close (the exit row is written).
    bool FormCloseQuery();

    /// Starts a desktop program (calculator, text editor); tests replace it.
    static std::function<bool(const QString &program, const QStringList &arguments)> launchProgram;
    /// Opens a web page's address in the desktop's browser (qv::openWebAddress); false when the
    /// address is none or no browser takes it. Tests replace it.
    static std::function<bool(const QUrl &url)> openUrl;
    /// Ends the message loop without the closing question; tests replace it.
    static std::function<void()> endApplication;
    /// The programs tried, in order, for 计算器 and 记事本.
    static const QStringList calculatorPrograms;
    static const QStringList textEditorPrograms;

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void buildLayout();
    void buildMenu();
    void openWindowAction(const QString &name);
    void rebuildWindowMenu();
    void launchFirstOf(const QStringList &programs, const QString &tool);
    void syncNavigationTreeStates();
    QString tabKey(int index) const;
    /// Makes the tab of the window with `key` the current one; false when it has none.
    bool selectTab(const QString &key);

    QMdiArea *m_mdi;
    qv::ReportHost *m_reportHost = nullptr;
    QWidget *m_panel1 = nullptr;
    QTreeWidget *m_tree = nullptr;
    QToolButton *m_ycdhl = nullptr;
    QTabBar *m_tabs = nullptr;
    QList<QLabel *> m_statusPanels;
    QTimer *m_timer = nullptr;
    QObject *m_actionList = nullptr;
    QHash<QString, QAction *> m_actions;
    QMenu *m_windowMenu = nullptr;
    QAction *m_n4 = nullptr;
    QList<QAction *> m_windowMenuItems;
    bool m_shown = false;
};

/// The main window instance (created by the program's main block).
extern Tsp_main_frm *sp_main_frm;
