// The login window against a fresh account set, with the real main window:
// the version stamp, the company and operator checks, the three-tries rule,
// what a successful login loads and leaves in the menu, the tree, the status
// bar and the operation log; the first-window choice; the password dialogs.
#include "fixture.h"
#include "login/login_state.h"
#include "login/sp_mmsrjm.h"
#include "login/sp_mmxg.h"
#include "login/sp_mmxg03.h"
#include "login/sp_userenter.h"
#include "platform/core/password.h"
#include "shell/option_flags.h"
#include "shell/sp_main.h"
#include "shell/sp_public_unit.h"
#include "shell/sp_zjm.h"
#include "shell/startup.h"

#include <QAction>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QSet>
#include <QLineEdit>
#include <QMenu>
#include <QTreeWidget>

#include <functional>

#include <sys/stat.h>

namespace {

using namespace qv::login;
using qvtest::child;

// Fixture for the login window. The two calls that would leave the window, ending the program and
// showing the main one, are replaced by counters, so a test can press the buttons and go on to
// read programEnded and mainShown. System names, flow and the show hook are process-wide, which is
// why SetUp saves them and TearDown puts them back.
class Login : public qvtest::DbTest {
protected:
    void SetUp() override
    {
        // The base set-up comes first because the tests reach the account set through db(). The
        // names are set before the main window is built, so that it is never constructed under
        // names left by another test.
        DbTest::SetUp();
        savedNames = systemNames();
        SystemNames n;
        n.xtmc = QStringLiteral("quorvane"); // the name the account-set scripts carry
        setSystemNames(n);
        savedFlow = flow();
        flow().endProgram = [this] { ++programEnded; };
        savedShow = Tsp_userenter_frm::showMainWindow;
        Tsp_userenter_frm::showMainWindow = [this] { ++mainShown; };
        main = new Tsp_main_frm;
        sp_main_frm = main;
        // The operator and company are globals that a login fills. Clearing them keeps one test
        // from passing on what an earlier login loaded.
        cur_user = Tsp_user{};
        cur_company = Tsp_gsxx{};
    }
    void TearDown() override
    {
        // Some tests have already deleted the window themselves, so this line counts on the global
        // pointer being null by then. The window also goes before the main window it works on.
        delete sp_userenter_frm;
        sp_main_frm = nullptr;
        delete main;
        Tsp_userenter_frm::showMainWindow = savedShow;
        flow() = savedFlow;
        setSystemNames(savedNames);
        DbTest::TearDown();
    }
    // Returns the window through its global, so the pointer is good only until a test deletes
    // sp_userenter_frm. After that the test has to call open() again.
    Tsp_userenter_frm *open()
    {
        showLoginWindow();
        return sp_userenter_frm;
    }
    // Fills the two fields but does not press login. A window must be open, because the fields are
    // looked up inside sp_userenter_frm.
    void type(const QString &czybh, const QString &password)
    {
        child<QLineEdit>(sp_userenter_frm, QStringLiteral("Edit1"))->setText(czybh);
        child<QLineEdit>(sp_userenter_frm, QStringLiteral("password_EDT"))->setText(password);
    }
    // The password goes in hashed, since a login is checked against a hash. The rights string is a
    // run of entries of the form code_state/, for example 04a3f1z_2/ for code 04a3f1z in state 2.
    void addOperator(const QString &czybh, const QString &name, const QString &password, const QString &rights)
    {
        qv::exec(db(), QStringLiteral("insert into sp_czyb (czybh, czyxm, czymm, czyqx) values (:a, :b, :c, :d)"),
                 {{"a", czybh}, {"b", name}, {"c", qv::hashPassword(password)}, {"d", rights}});
    }
    // Counts only the rows a login writes, told apart by their text in nrms, so other entries in
    // the operation log do not disturb the tests.
    int logRows()
    {
        return qv::scalar(db(), QStringLiteral("select count(*) from sp_czrzb where nrms = '登录系统'")).toInt();
    }
    // Asks each action for its own visible flag, which does not depend on the main window being on
    // screen. The names are sorted so that expected lists need not follow the order of
    // ActionList1.
    QStringList visibleActions()
    {
        QStringList out;
        for (QAction *a : main->ActionList1())
            if (a->isVisible())
                out << a->objectName();
        out.sort();
        return out;
    }
    // Lists the leaves of the navigation tree as paths joined by slashes, in tree order. A group
    // that lost all its children would itself count as a leaf and appear in the list, so an exact
    // comparison also proves that empty groups were removed. Items that are merely hidden would
    // still be listed.
    QStringList treeTexts()
    {
        QStringList out;
        QTreeWidget *tree = main->navigationTree();
        // A std::function rather than a plain lambda variable, because the walk has to call itself
        // through the captured name.
        std::function<void(QTreeWidgetItem *, const QString &)> walk = [&](QTreeWidgetItem *n, const QString &path) {
            const QString p = path.isEmpty() ? n->text(0) : path + QLatin1Char('/') + n->text(0);
            if (n->childCount() == 0)
                out << p;
            for (int i = 0; i < n->childCount(); ++i)
                walk(n->child(i), p);
        };
        for (int i = 0; i < tree->topLevelItemCount(); ++i)
            walk(tree->topLevelItem(i), {});
        return out;
    }
    // Menus are found by object name, which is their full path. The name must exist, because
    // findChild returns null for an unknown one and the result is used at once.
    bool menuVisible(const QString &path) { return main->findChild<QMenu *>(path)->menuAction()->isVisible(); }

    Tsp_main_frm *main = nullptr;
    int programEnded = 0;
    int mainShown = 0;
    SystemNames savedNames;
    Flow savedFlow;
    std::function<void()> savedShow;
};

TEST_F(Login, FirstShowingStampsTheVersionAndOffersTheFirstCompanyAndTheAdministrator)
{
    // The account set starts without any company, so this first showing has to add one itself. The
    // count on sp_gsxxb below shows that the offered name is a stored row and not just text in the
    // box.
    Tsp_userenter_frm *w = open();
    EXPECT_TRUE(rec().texts().isEmpty()) << rec().texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(qv::scalar(db(), QStringLiteral("select xtbb from sp_xtbb")).toString(), QStringLiteral("V3.06.26S"));
    auto *companies = child<QComboBox>(w, QStringLiteral("ComboBox1"));
    ASSERT_EQ(companies->count(), 1);
    EXPECT_EQ(companies->currentText(), kFirstCompany);
    EXPECT_EQ(qv::scalar(db(), QStringLiteral("select count(*) from sp_gsxxb where gsmc = :g"), {{"g", kFirstCompany}}).toInt(), 1);
    EXPECT_EQ(child<QLineEdit>(w, QStringLiteral("Edit1"))->text(), QStringLiteral("00000"));
    EXPECT_EQ(w->windowTitle(), QStringLiteral("操作员登录"));

    // later showings find "<version>S" and write nothing
    w->hide();
    // Hiding and showing the same window runs its show handling a second time. The company count
    // must stay at 1, which it would not if the first company were added at each showing.
    w->show();
    EXPECT_TRUE(rec().texts().isEmpty());
    EXPECT_EQ(qv::scalar(db(), QStringLiteral("select xtbb from sp_xtbb")).toString(), QStringLiteral("V3.06.26S"));
    EXPECT_EQ(qv::scalar(db(), QStringLiteral("select count(*) from sp_gsxxb")).toInt(), 1);
}

TEST_F(Login, AnotherVersionOrSystemIsRefused)
{
    // The statements build on each other, as the data is not reset between rounds. The first
    // spoils only the last letter of the version, the second restores the version but changes the
    // system name, and the third leaves no row at all.
    for (const char *sql : {"update sp_xtbb set xtbb = 'V3.06.26T'", "update sp_xtbb set xtmc = 'other', xtbb = 'V3.06.26S'",
                            "delete from sp_xtbb"}) {
        SCOPED_TRACE(sql);
        rec().clear();
        qv::execScript(db(), QString::fromLatin1(sql));
        Tsp_userenter_frm *w = open();
        EXPECT_EQ(rec().texts(), QStringList{kMsgWrongVersion});
        EXPECT_EQ(child<QComboBox>(w, QStringLiteral("ComboBox1"))->count(), 0);
        EXPECT_EQ(child<QLineEdit>(w, QStringLiteral("Edit1"))->text(), QString());
        rec().clear();
        // A refused version leaves the company box empty, so pressing login anyway stops at the
        // first check and can never reach the operator or the password.
        w->SpeedButton1Click();
        EXPECT_EQ(rec().texts(), QStringList{kMsgNoCompany});
        // Each round needs a new window, so that the empty company box and operator field come
        // from this round's showing and not from the one before.
        delete sp_userenter_frm;
    }
}

TEST_F(Login, RefusedAttemptsNameTheirCause)
{
    // With a company already stored, the showing has no need to add its own, and the cases below
    // can name one that exists and one that does not.
    qv::exec(db(), QStringLiteral("insert into sp_gsxxb (gsmc) values ('甲公司')"));
    Tsp_userenter_frm *w = open();
    auto *companies = child<QComboBox>(w, QStringLiteral("ComboBox1"));
    // The rows follow the order of the checks: each one passes those of the rows above it and
    // fails at the next. Three blanks count as no operator, so the number is trimmed. One blank is
    // a wrong password for the administrator, whose password is empty, so the password is not
    // trimmed.
    const struct {
        QString company, czybh, password, message;
    } cases[] = {
        {QString(), QStringLiteral("00000"), QString(), kMsgNoCompany},
        {QStringLiteral("乙公司"), QStringLiteral("00000"), QString(), kMsgUnknownCompany},
        {QStringLiteral("甲公司"), QStringLiteral("   "), QString(), kMsgNoOperator},
        {QStringLiteral("甲公司"), QStringLiteral("99999"), QString(), kMsgUnknownOperator},
        {QStringLiteral("甲公司"), QStringLiteral("00000"), QStringLiteral(" "), kMsgWrongPassword},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.message.toStdString());
        rec().clear();
        companies->setEditText(c.company);
        type(c.czybh, c.password);
        w->SpeedButton1Click();
        EXPECT_EQ(rec().texts(), QStringList{c.message});
    }
    // A failed attempt keeps the typed operator, leaves q_d at N and writes no log row. Only the
    // last case got as far as a wrong password, so the limit of three is not touched here.
    EXPECT_EQ(child<QLineEdit>(w, QStringLiteral("Edit1"))->text(), QStringLiteral("00000"));
    EXPECT_EQ(logRows(), 0);
    EXPECT_EQ(w->q_d, QStringLiteral("N"));
    EXPECT_EQ(programEnded, 0);
    EXPECT_EQ(mainShown, 0);
}

TEST_F(Login, ThreeWrongPasswordsEndTheProgramAndTwoDoNot)
{
    addOperator(QStringLiteral("00001"), QStringLiteral("张三"), QStringLiteral("Secret"), QStringLiteral("04a3f1z_2/"));
    Tsp_userenter_frm *w = open();
    // Both come close to the stored password: one differs in case, the other by a trailing blank.
    // Each must count as a wrong try.
    for (const char *wrong : {"secret", "Secret "}) {
        type(QStringLiteral("00001"), QString::fromLatin1(wrong));
        w->SpeedButton1Click();
    }
    type(QStringLiteral("00001"), QStringLiteral("Secret"));
    w->SpeedButton1Click();
    EXPECT_EQ(rec().texts(), (QStringList{kMsgWrongPassword, kMsgWrongPassword}));
    EXPECT_EQ(mainShown, 1);
    EXPECT_EQ(logRows(), 1);

    // a new showing counts afresh; the third wrong password ends the program
    rec().clear();
    mainShown = 0;
    qv::exec(db(), QStringLiteral("delete from sp_czrzb"));
    // Deleting the window discards its count of failures. Had the two from above carried over, the
    // very first try below would be the third and the message list would be shorter.
    delete sp_userenter_frm;
    w = open();
    for (int i = 0; i < 3; ++i) {
        type(QStringLiteral("00001"), QStringLiteral("nope"));
        w->SpeedButton1Click();
    }
    // The third failure shows its own message in place of the usual one, so three tries give three
    // messages and not four.
    EXPECT_EQ(rec().texts(), (QStringList{kMsgWrongPassword, kMsgWrongPassword, kMsgThreeFailures}));
    EXPECT_EQ(programEnded, 1);
    EXPECT_EQ(mainShown, 0);
    EXPECT_EQ(logRows(), 0);
    EXPECT_FALSE(w->isVisible());
}

TEST_F(Login, SuccessLoadsTheOperatorAndTrimsMenuAndTreeToTheRights)
{
    // One right is granted, 04a3f1z in state 2, so whatever else stays visible after the login
    // must be free of the rights table.
    addOperator(QStringLiteral("00001"), QStringLiteral("张三"), QStringLiteral("pw"), QStringLiteral("04a3f1z_2/"));
    qv::exec(db(), QStringLiteral("insert into sp_gsxxb (gsmc, gsdz, lxdh, gscz) values ('甲公司', '北路1号', '123', '456')"));
    qv::exec(db(), QStringLiteral("insert into sp_szb (gjz, sz, mc) values ('sn', 3, '数量')"));
    // Has to be written before the login, because the status bar text checked further down takes
    // the account set's name from this entry.
    qv::Registry(systemNames().registryKey()).writeString(kRegCatalog, QStringLiteral("账套甲"));
    Tsp_userenter_frm *w = open();
    child<QComboBox>(w, QStringLiteral("ComboBox1"))->setEditText(QStringLiteral("甲公司"));
    // The blanks around the number are deliberate: the operator must still be found, and cur_user
    // must hold the number as stored.
    type(QStringLiteral("  00001 "), QStringLiteral("pw"));
    w->SpeedButton1Click();

    EXPECT_TRUE(rec().texts().isEmpty()) << rec().texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(w->q_d, QStringLiteral("Y"));
    EXPECT_EQ(mainShown, 1);
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(programEnded, 0);
    EXPECT_EQ(cur_user.czybh, QStringLiteral("00001"));
    EXPECT_EQ(cur_user.czyqx, QStringLiteral("04a3f1z_2/"));
    EXPECT_EQ(cur_company.gsdz, QStringLiteral("北路1号"));
    // The setting sn with value 3 becomes a number format with three optional decimals, hence
    // three # signs after the point.
    EXPECT_EQ(cur_sz.sl, QStringLiteral("0.###"));

    // One action comes from the granted right, and seven are the fzsz_ ones that no right guards.
    // Together with the 230 guarded actions those seven make up the 237 that the next test counts
    // on.
    EXPECT_EQ(visibleActions(), (QStringList{"cggl_cgjhgl", "fzsz_help", "fzsz_jsb", "fzsz_jsq", "fzsz_lxwm",
                                             "fzsz_mmxg", "fzsz_xtwz", "fzsz_zxdl"}));
    // Eight leaves for the eight visible actions. An emptied group left behind would show up here
    // as an extra entry.
    EXPECT_EQ(treeTexts(), (QStringList{"采购管理/采购进货/采购进货管理", "辅助设置/修改密码", "辅助设置/重新登录",
                                        "辅助设置/计算器", "辅助设置/记事本", "辅助设置/联系我们", "辅助设置/系统网站",
                                        "帮助文件/帮助文件"}));
    EXPECT_FALSE(menuVisible(QStringLiteral("基础信息")));
    // A submenu with nothing left to offer is hidden by itself, even though another part of the
    // same top menu still holds the visible 采购进货管理.
    EXPECT_FALSE(menuVisible(QStringLiteral("采购管理/采购订单")));

    EXPECT_EQ(main->statusText(0), QStringLiteral("公司名称:甲公司"));
    EXPECT_EQ(main->statusText(1), QStringLiteral("服务器:wqx  数据库中文名:账套甲"));
    EXPECT_EQ(main->statusText(2), QStringLiteral("操作员:张三"));
    EXPECT_TRUE(main->statusText(3).startsWith(QStringLiteral("当前日期:")));

    QSqlQuery log = qv::exec(db(), QStringLiteral("select czybh, czyxm, jsjmc, ipdz from sp_czrzb where nrms = '登录系统'"));
    ASSERT_TRUE(log.next());
    EXPECT_EQ(log.value(0).toString(), QStringLiteral("00001"));
    EXPECT_EQ(log.value(1).toString(), QStringLiteral("张三"));
    // Computer name and address differ from machine to machine, so they are only required to be
    // filled in.
    EXPECT_FALSE(log.value(2).toString().isEmpty());
    EXPECT_FALSE(log.value(3).toString().isEmpty());
    EXPECT_FALSE(log.next());

    QFile f(Tsp_userenter_frm::userFile());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readLine().trimmed(), QByteArray("00001"));

    // the next showing proposes the last operator
    delete sp_userenter_frm;
    EXPECT_EQ(child<QLineEdit>(open(), QStringLiteral("Edit1"))->text(), QStringLiteral("00001"));
}

TEST_F(Login, ModuleSwitchesHideTheirMenusEvenForTheAdministrator)
{
    qv::execScript(db(), QStringLiteral("insert into sp_szb (gjz, sz) values ('bbmc', 0), ('xsyj', 0), ('posxs', 0)"));
    // an unwritable data folder entry: user.txt is a folder, the login goes on
    QDir().mkpath(Tsp_userenter_frm::userFile());
    Tsp_userenter_frm *w = open();
    type(QStringLiteral("00000"), QString());
    w->SpeedButton1Click();
    EXPECT_TRUE(rec().texts().isEmpty()) << rec().texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(mainShown, 1);
    EXPECT_EQ(logRows(), 1);

    const QStringList visible = visibleActions();
    for (const char *hidden : {"jcxx_bbyhl", "xsgl_ywyyjmx", "xsgl_ywyyjhz", "xsgl_bmyjmx", "xsgl_bmyjhz"})
        EXPECT_FALSE(visible.contains(QString::fromLatin1(hidden))) << hidden;
    // The exact count shows that the switches hide these five actions and no others: 237 - 5 =
    // 232. The POS part therefore cannot be checked on the actions, and is checked on its menus
    // and on the tree instead.
    EXPECT_EQ(visible.size(), 237 - 5);
    for (const QString &menu : pos_menu_names())
        EXPECT_FALSE(menuVisible(menu)) << menu.toStdString();
    EXPECT_TRUE(menuVisible(QStringLiteral("销售管理")));
    const QStringList tree = treeTexts();
    EXPECT_FALSE(tree.join(QLatin1Char('|')).contains(QStringLiteral("POS")));
    EXPECT_FALSE(tree.contains(QStringLiteral("基础信息/往来单位/币别与汇率")));
    EXPECT_TRUE(tree.contains(QStringLiteral("基础信息/往来单位/地区信息")));
}

TEST_F(Login, TheRightsTableGuardsEveryMenuActionButTheAuxiliaryOnes)
{
    QSet<QString> codes, actions;
    for (const GuardedAction &g : guarded_actions()) {
        codes.insert(QString::fromLatin1(g.code));
        actions.insert(QString::fromLatin1(g.action));
        EXPECT_NE(main->action(QString::fromLatin1(g.action)), nullptr) << g.action;
    }
    // The table and both sets having the same size proves that no code and no action occurs twice.
    // A duplicate would make a set smaller than 230.
    EXPECT_EQ(guarded_actions().size(), 230);
    EXPECT_EQ(codes.size(), 230);
    EXPECT_EQ(actions.size(), 230);
    // Checks both directions at once: an action outside fzsz_ that is missing from the table
    // fails, and so does an fzsz_ action that is in it. A new menu action therefore needs a table
    // entry, and the counts above must grow with it.
    for (QAction *a : main->ActionList1())
        EXPECT_EQ(actions.contains(a->objectName()), !a->objectName().startsWith(QStringLiteral("fzsz_")))
            << a->objectName().toStdString();

    // state "1" and absence hide; the first occurrence decides
    apply_menu_rights(*main, QStringLiteral("03a1f1z_1/03a1f2z_3/03a1f1z_2/04a3f1z_2/"));
    // In the string above, 03a1f1z appears first with state 1 and later with state 2, and the
    // later entry must not win. 03a1f2z has state 3, which shows its action just as 2 does.
    EXPECT_FALSE(main->action(QStringLiteral("jcxx_ryxx"))->isVisible());
    EXPECT_TRUE(main->action(QStringLiteral("jcxx_bmxx"))->isVisible());
    EXPECT_FALSE(main->action(QStringLiteral("jcxx_spxx"))->isVisible());
    // a switch never shows what the rights hid
    cur_sz = Tsp_sz{};
    apply_module_switches(*main, cur_sz);
    EXPECT_FALSE(main->action(QStringLiteral("jcxx_ryxx"))->isVisible());
}

TEST_F(Login, ClosingBeforeALoginEndsTheProgram)
{
    Tsp_userenter_frm *w = open();
    w->SpeedButton3Click();
    EXPECT_EQ(programEnded, 1);
    EXPECT_EQ(mainShown, 0);
}

// Every file the program writes in the data folder is its user's alone,
// whether the program makes it or finds it left open by an older program, and
// so is the data folder, whoever made it: each writer in turn, first on a
// folder made open with none of the files, then with each file there, open.
TEST_F(Login, TheFilesOfTheDataFolderAreItsOwnersAlone)
{
    // Declared outside the cases so that the instance lock outlives the writer that took it. Were
    // it released inside the lambda, the lock file could be gone before its mode is read.
    qv::StartupResult started;
    struct Case {
        QStringList files;
        std::function<void()> write;
    };
    const Case cases[] = {
        {{QStringLiteral("user.txt")},
         [this] {
             Tsp_userenter_frm *w = open();
             type(QStringLiteral("00000"), QString());
             w->SpeedButton1Click();
             delete sp_userenter_frm;
         }},
        {{QStringLiteral("tx.txt")}, [] { Tsp_zjm_frm().CheckBox1Click(); }},
        {{QStringLiteral("registry.ini")}, [] { storeAccountSetChoice(QStringLiteral("账套"), true); }},
        {{QStringLiteral("RedEZ.ini")}, [] { qv::writeOptionFlag(QStringLiteral("sp"), QStringLiteral("bs"), false); }},
        // the copy's lock and the counter's own database
        {{QStringLiteral("quorvane.lock"), QStringLiteral("sp_data.pdb")},
         [&started] { started = qv::startUp(qv::programDir(), qv::dataDir()); }},
    };
    // Yields the permission bits including the special ones, or 0 when the file cannot be read. A
    // file the writer failed to make therefore fails the comparison with 0600 as well.
    auto modeOfFile = [](const QString &path) {
        struct stat st {};
        return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode & 07777 : 0;
    };
    // The order matters: the first round demands that the files do not exist, and the second opens
    // up the very files the first one made.
    for (const bool leftOpen : {false, true}) {
        for (const Case &c : cases) {
            SCOPED_TRACE((c.files.join(QLatin1Char(' ')) + (leftOpen ? " left open" : " made")).toStdString());
            // The folder is opened again before every writer, so each has to close it by itself
            // and cannot profit from the one before.
            ASSERT_EQ(::chmod(QFile::encodeName(m_home).constData(), 0755), 0);
            for (const QString &name : c.files) {
                const QString file = m_home + QLatin1Char('/') + name;
                if (leftOpen)
                    ASSERT_EQ(::chmod(QFile::encodeName(file).constData(), 0644), 0);
                else
                    ASSERT_FALSE(QFile::exists(file));
            }
            c.write();
            EXPECT_EQ(modeOfFile(m_home), 0700u);
            for (const QString &name : c.files)
                EXPECT_EQ(modeOfFile(m_home + QLatin1Char('/') + name), 0600u) << name.toStdString();
            // True only after the start-up case. Its lock and database connection must be let go,
            // or the second round would start up against a copy still running in this same
            // process.
            if (started.instanceLock) {
                // the lock goes with the copy that held it; the next round finds one a dead copy left
                started = {};
                qv::closeConnection(qv::kConnLocalPos);
                // Releasing the lock may take its file away, but the second round expects one to
                // chmod. This puts an empty file there, dated a day back so that it looks like a
                // leftover.
                QFile lock(m_home + QStringLiteral("/quorvane.lock"));
                ASSERT_TRUE(lock.open(QIODevice::WriteOnly));
                lock.setFileTime(QDateTime::currentDateTime().addDays(-1), QFileDevice::FileModificationTime);
            }
        }
    }
}

// ---------------------------------------------------------------------------
// The first window

class FirstWindow : public qvtest::UiTest {
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        master = qv::openPg(QStringLiteral("test_master"), qvtest::server(kMaintenanceDb));
        createCatalogue(master);
        sjkmc = qvtest::createDatabase();
        drop.names << sjkmc;
        // The apostrophe in the account set's name is there on purpose: any statement that pasted
        // the name in unquoted would break on it.
        catalogueAccountSet(master, {sjkmc, QStringLiteral("王's 账套"), names.xtmc, names.xtbb, QString()});
        savedShow = Tsp_userenter_frm::showMainWindow;
    }
    void TearDown() override
    {
        delete sp_userenter_frm;
        Tsp_userenter_frm::showMainWindow = savedShow;
        // The catalogue sits in the maintenance database, which outlives the test, so the rows
        // entered under this system name are removed by hand.
        qv::exec(master, QStringLiteral("delete from wqx_sp_ztglb where yycx = :x"), {{"x", names.xtmc}});
        // The member's copy of the handle is dropped first, because Qt complains when a connection
        // is removed while a QSqlDatabase still refers to it.
        master = QSqlDatabase();
        qv::closeConnection(QStringLiteral("test_master"));
        UiTest::TearDown();
    }
    void storeServer(int port)
    {
        // the test server as 手动连接 names it: by its socket file (a socket is never a network server)
        const qv::ConnParams p = qvtest::server();
        Tserver s;
        // With a host directory of /tmp and port 5432 this gives /tmp/.s.PGSQL.5432. Passing
        // another port therefore names a socket where no server listens, which is how the
        // unreachable case is made.
        s.DataSource = passesTheNetwork(p.host) ? p.host : p.host + QStringLiteral("/.s.PGSQL.%1").arg(port);
        s.dlm = p.user;
        s.Password = logintest::scrambled(p.password);
        s.dkh = QString::number(port);
        s.serverUser = p.requirePeer;
        storeConnection(s, kModeManualLocal, names);
    }
    enum Shown { Connection, AccountSets, LoginWindow, Several };
    // Exactly one of the three windows must be visible. Several is returned for two or more and
    // also for none, so a choice that opens nothing fails too.
    Shown shown()
    {
        const bool c = sp_server_frm && sp_server_frm->isVisible();
        const bool a = sp_zt_select_frm && sp_zt_select_frm->isVisible();
        const bool l = sp_userenter_frm && sp_userenter_frm->isVisible();
        if (int(c) + int(a) + int(l) != 1)
            return Several;
        return c ? Connection : a ? AccountSets : LoginWindow;
    }

    // Must stay ahead of names, which is a reference into it: members are initialised in the order
    // of their declaration.
    logintest::FlowGuard guard;
    const SystemNames &names = guard.names;
    logintest::DropLater drop;
    QSqlDatabase master;
    QString sjkmc;
    std::function<void()> savedShow;
};

TEST_F(FirstWindow, EachStoredStateOpensItsWindow)
{
    // nothing stored: the connection window
    choose_first_window();
    EXPECT_EQ(shown(), Connection);
    delete sp_server_frm;

    const int port = qvtest::server().port;
    // The remembered name is irrelevant while the showing flag is missing or Y, as the user picks
    // from the list anyway. With N the name has to lead to an account set, and an unknown name or
    // a dead server falls back to the connection window.
    const struct {
        const char *name;
        int port;
        QString catalog;
        QString showing;
        Shown expected;
    } cases[] = {
        {"showing missing", port, QStringLiteral("王's 账套"), QString(), AccountSets},
        {"showing Y", port, QStringLiteral("没有"), QStringLiteral("Y"), AccountSets},
        {"showing N, remembered account set", port, QStringLiteral("王's 账套"), QStringLiteral("N"), LoginWindow},
        {"showing N, unknown account set", port, QStringLiteral("没有"), QStringLiteral("N"), Connection},
        {"server unreachable", 1, QStringLiteral("王's 账套"), QStringLiteral("N"), Connection},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts without the registry file, so that no flag or server of the case before
        // is left. Removal has to come before storeServer, which writes the connection afresh.
        QFile::remove(qv::Registry::fileName());
        storeServer(c.port);
        qv::Registry reg(names.registryKey());
        reg.writeString(kRegCatalog, c.catalog);
        // An empty string here stands for a missing entry, so nothing is written and the first
        // case really finds no flag.
        if (!c.showing.isEmpty())
            reg.writeString(kRegShowing, c.showing);
        choose_first_window();
        EXPECT_EQ(shown(), c.expected);
        if (c.expected == LoginWindow) {
            EXPECT_TRUE(qv::conn(qv::kConnAccountSet).isOpen());
            // The login window alone is not enough: the remembered Chinese name must have been
            // turned into the right database through the catalogue.
            EXPECT_EQ(qv::conn(qv::kConnAccountSet).databaseName(), sjkmc);
        }
        delete sp_server_frm;
        delete sp_zt_select_frm;
        delete sp_userenter_frm;
        qvtest::pump();
        // Both connections are closed so that the next case has to open its own. Otherwise the
        // unreachable server could appear to work through a connection still open.
        qv::closeConnection(qv::kConnCatalogue);
        qv::closeConnection(qv::kConnAccountSet);
    }
    EXPECT_EQ(guard.programEnded, 0);
}

// ---------------------------------------------------------------------------
// Password dialogs

class Passwords : public qvtest::DbTest {
protected:
    // Gives an empty string for an operator without a password, but also for one that does not
    // exist.
    QString stored(const QString &czybh)
    {
        return qv::scalar(db(), QStringLiteral("select czymm from sp_czyb where czybh = :c"), {{"c", czybh}}).toString();
    }
    void setStored(const QString &czybh, const QString &plain)
    {
        qv::exec(db(), QStringLiteral("update sp_czyb set czymm = :m where czybh = :c"),
                 {{"m", qv::hashPassword(plain)}, {"c", czybh}});
    }
};

TEST_F(Passwords, OwnChangeVerifiesTheOldPasswordAndStoresAHash)
{
    // The dialog takes its operator from this global, and FormShow copies the number into Edit4.
    cur_user = Tsp_user{QStringLiteral("00000"), QStringLiteral("管理员"), QString()};
    Tsp_mmxg_frm dlg;
    dlg.FormShow();
    EXPECT_EQ(dlg.Edit4->text(), QStringLiteral("00000"));
    const QString twenty(20, QLatin1Char('a'));
    // The stored password is empty, so an empty old password is right and only the first row fails
    // on it. The third row has 21 characters, one over the limit, and the twenty accepted further
    // down mark the limit itself.
    const struct {
        QString old, fresh, confirm, message;
    } refused[] = {
        {QStringLiteral("x"), QStringLiteral("n"), QStringLiteral("n"), kMsgOldPasswordWrong},
        {QString(), QStringLiteral("n"), QStringLiteral("m"), kMsgNewPasswordsDiffer},
        {QString(), twenty + QLatin1Char('a'), twenty + QLatin1Char('a'), kMsgPasswordTooLong},
        {QString(), QString(), QString(), kMsgPasswordUnchanged},
    };
    for (const auto &c : refused) {
        SCOPED_TRACE(c.message.toStdString());
        rec().clear();
        // Mind the numbering: Edit1 is the old password, Edit3 the new one and Edit2 its
        // confirmation.
        dlg.Edit1->setText(c.old);
        dlg.Edit3->setText(c.fresh);
        dlg.Edit2->setText(c.confirm);
        dlg.SpeedButton1Click();
        EXPECT_EQ(rec().texts(), QStringList{c.message});
        EXPECT_EQ(stored(QStringLiteral("00000")), QString());
    }
    rec().clear();
    dlg.Edit1->setText(QString());
    dlg.Edit3->setText(twenty);
    dlg.Edit2->setText(twenty);
    dlg.SpeedButton1Click();
    EXPECT_EQ(rec().texts(), QStringList{kMsgPasswordChanged});
    const QString hash = stored(QStringLiteral("00000"));
    EXPECT_TRUE(hash.startsWith(QStringLiteral("$argon2id$")));
    // The hash has to be checked with verifyPassword. Argon2 hashes carry a salt, so hashing the
    // same text again would not give an equal string.
    EXPECT_TRUE(qv::verifyPassword(hash, twenty));

    // removing it asks first; No keeps it, Yes stores "no password"
    Tsp_mmxg_frm again;
    // No must come before Yes. After Yes the stored password is empty, and the old password typed
    // here would be refused before the question is asked.
    for (bool answer : {false, true}) {
        rec().clear();
        rec().answers = {answer};
        again.Edit1->setText(twenty);
        again.Edit3->clear();
        again.Edit2->clear();
        again.SpeedButton1Click();
        EXPECT_EQ(rec().texts().first(), kAskNoPassword);
        EXPECT_EQ(stored(QStringLiteral("00000")).isEmpty(), answer);
    }
}

TEST_F(Passwords, ResetNeedsNoOldPasswordAndSkipsADeletedOperator)
{
    setStored(QStringLiteral("00000"), QStringLiteral("old"));
    Tsp_mmxg03_frm dlg;
    dlg.Edit4->setText(QStringLiteral("00000"));
    dlg.Edit3->setText(QStringLiteral("new"));
    dlg.Edit2->setText(QStringLiteral("new"));
    dlg.SpeedButton1Click();
    EXPECT_EQ(rec().texts(), QStringList{kMsgPasswordChanged});
    EXPECT_TRUE(qv::verifyPassword(stored(QStringLiteral("00000")), QStringLiteral("new")));

    rec().clear();
    // No operator has this number. The dialog must stay silent, and the row count below makes sure
    // that the update did not turn into an insert.
    Tsp_mmxg03_frm gone;
    gone.Edit4->setText(QStringLiteral("77777"));
    gone.Edit3->setText(QStringLiteral("x"));
    gone.Edit2->setText(QStringLiteral("x"));
    gone.SpeedButton1Click();
    EXPECT_TRUE(rec().texts().isEmpty());
    // Rejected is also the result of a dialog that was never finished, so this only proves that
    // the dialog did not report success.
    EXPECT_EQ(gone.result(), QDialog::Rejected);
    EXPECT_EQ(qv::scalar(db(), QStringLiteral("select count(*) from sp_czyb")).toInt(), 1);
}

TEST_F(Passwords, NewOperatorDialogHandsBackAHashAndItsCount)
{
    Tsp_mmsrjm_frm cancelled;
    cancelled.FormShow();
    cancelled.SpeedButton2Click();
    cancelled.reject();
    // The button is followed by a second rejection, and liv_h must still be 1 after both.
    EXPECT_EQ(cancelled.liv_h, 1);

    Tsp_mmsrjm_frm dlg;
    dlg.FormShow();
    dlg.Edit1->setText(QStringLiteral("abc"));
    dlg.Edit2->setText(QStringLiteral("abd"));
    dlg.SpeedButton1Click();
    EXPECT_EQ(rec().texts(), QStringList{kMsgPasswordsDiffer});
    // A mismatch leaves liv_h at 0 and the dialog usable, so the same one can be corrected and
    // confirmed. Success then gives 2, which the caller can tell from the 1 of a cancel, and str
    // holds the hash and not the typed text.
    EXPECT_EQ(dlg.liv_h, 0);
    dlg.Edit2->setText(QStringLiteral("abc"));
    dlg.SpeedButton1Click();
    EXPECT_EQ(dlg.liv_h, 2);
    EXPECT_TRUE(qv::verifyPassword(dlg.str, QStringLiteral("abc")));
}

} // namespace
