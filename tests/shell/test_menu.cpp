// The action table, the menu, its trimming, the navigation tree and the small commands.
#include "shell_fixture.h"

#include "platform/ui/bare_dialog.h"
#include "platform/ui/message_boxes.h"
#include "pos/sp_posxs_sp.h"
#include "shell/sp_jdt.h"
#include "shell/sp_reportsave.h"
#include "platform/core/paths.h"
#include "shell/help_window.h"
#include "shell/menutable.h"
#include "platform/dataset/dataset.h"
#include "shell/sp_lxwm.h"

#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QRegularExpression>
#include <QLabel>
#include <QMenu>
#include <QMdiArea>
#include <QMenuBar>
#include <QSet>
#include <QTextBrowser>
#include <QTreeWidget>
#include <QToolButton>

namespace {

using MenuTest = ShellFixture<qvtest::UiTest>;

// The prefix test is plain text on the full slash path, so "采购管理" takes the group itself and
// everything below it. Rows without an action are passed over. An action listed in two menus is
// found through either path, and hiding it then hides it in both.
QStringList actionsUnder(const QString &pathPrefix)
{
    QStringList out;
    for (const qv::MenuRow &r : qv::mainMenuRows())
        if (r.action && QString::fromUtf8(r.path).startsWith(pathPrefix))
            out << QString::fromLatin1(r.action);
    return out;
}

// Goes down one level for each path element, comparing the text of column 0 exactly and taking the
// first match. Returns null as soon as one level has no match, and also for an empty path, so
// callers can test for a missing node directly.
QTreeWidgetItem *findNode(QTreeWidget *tree, const QStringList &path)
{
    QTreeWidgetItem *node = nullptr;
    for (const QString &text : path) {
        QTreeWidgetItem *next = nullptr;
        const int n = node ? node->childCount() : tree->topLevelItemCount();
        for (int i = 0; i < n && !next; ++i) {
            QTreeWidgetItem *c = node ? node->child(i) : tree->topLevelItem(i);
            if (c->text(0) == text)
                next = c;
        }
        if (!next)
            return nullptr;
        node = next;
    }
    return node;
}

// A null node gives an empty list, so a group that findNode did not find shows up as a failed
// comparison and not as a crash.
QStringList childTexts(QTreeWidgetItem *node)
{
    QStringList out;
    for (int i = 0; node && i < node->childCount(); ++i)
        out << node->child(i)->text(0);
    return out;
}

// ---------------------------------------------------------------------------
// The table

TEST(ActionTable, HoldsEveryActionOnceWithItsKind)
{
    const QList<qv::ActionInfo> &all = qv::mainActions();
    // The count, the name check and the two kind lists below pin the table. A new action means
    // changing this number and the ActionList1 size in the menu test, and a modal or command
    // action also belongs in its list.
    EXPECT_EQ(all.size(), 237);
    QSet<QString> names;
    QStringList modal, commands;
    for (const qv::ActionInfo &a : all) {
        EXPECT_FALSE(names.contains(a.name)) << a.name.toStdString();
        names.insert(a.name);
        EXPECT_TRUE(QStringList({"jcxx", "cggl", "xsgl", "kcgl", "cwgl", "xtsz", "fzsz"}).contains(a.category));
        EXPECT_FALSE(a.caption.isEmpty());
        if (a.kind == qv::ActionKind::Modal)
            modal << a.name;
        if (a.kind == qv::ActionKind::Command)
            commands << a.name;
    }
    // Sorting keeps the comparison independent of the order of the table.
    modal.sort();
    commands.sort();
    EXPECT_EQ(modal, (QStringList{"fzsz_lxwm", "fzsz_mmxg", "xsgl_possz", "xsgl_posxs", "xsgl_qbpossz", "xtsz_xtcssz"}));
    EXPECT_EQ(commands, (QStringList{"fzsz_help", "fzsz_jsb", "fzsz_jsq", "fzsz_xtwz", "fzsz_zxdl"}));
    // captions as the menu shows them
    EXPECT_EQ(qv::findMainAction("kcgl_pdkqygb")->caption, "盘点开启与关闭");
    EXPECT_EQ(qv::findMainAction("xsgl_khczyxflslsb")->caption, "客户充值与消费历史流水表");
    EXPECT_EQ(qv::findMainAction("xsgl_gwjgl")->caption, "购物卷管理");
    EXPECT_EQ(qv::findMainAction("cwgl_jyfxbb")->caption, "经营分析报表");
}

TEST(ActionTable, NamesTheWindowEachActionOpens)
{
    // Mixes actions that follow the plain rule with ones that do not: jcxx_txm gives Tsp_txm_frm
    // by the rule, while jcxx_ryxx would give Tsp_ryxx_frm but opens Tsp_ry_frm.
    const QList<std::pair<const char *, const char *>> cases = {
        {"cggl_cgjhgl", "Tsp_cgjhgl_frm"},     {"jcxx_ryxx", "Tsp_ry_frm"},          {"jcxx_spflxx", "Tsp_fl_frm"},
        {"jcxx_ckxx", "Tsp_ck_frm"},           {"jcxx_txm", "Tsp_txm_frm"},          {"kcgl_kctzmxb", "Tsp_kctzmx_frm"},
        {"kcgl_kctzhzb", "Tsp_kctzhz_frm"},    {"kcgl_sppdmxb", "Tsp_sppdmx_frm"},   {"kcgl_spdbmx", "Tsp_spdbmx_frm"},
        {"xsgl_posxsspmxb", "Tsp_posxsspmxb_frm"}, {"xsgl_syyyjmxb", "Tsp_syyyjmxb_frm"}, {"kcgl_spgzb", "Tsp_spgz_frm"},
        {"xsgl_jflslsb", "Tsp_jflsls_frm"},    {"xsgl_khczgl", "Tsp_khcz_frm"},      {"xsgl_khyegl", "Tsp_khyegl_frm"},
        {"fzsz_lxwm", "Tsp_lxwm_frm"}};
    for (const auto &[action, cls] : cases)
        EXPECT_EQ(qv::windowClassFor(action), cls) << action;
    EXPECT_EQ(qv::windowInstanceFor("cggl_cgjhgl"), "sp_cgjhgl_frm");

    // 48 actions are named apart from the plain rule
    int apart = 0;
    // The plain rule keeps everything after the first underscore: kcgl_spgzb gives Tsp_spgzb_frm,
    // but its class is Tsp_spgz_frm, so it counts as apart. Together with the samples above, the
    // total catches a special name lost from, or added to, the table.
    for (const qv::ActionInfo &a : qv::mainActions())
        if (qv::windowClassFor(a.name) != "Tsp_" + a.name.section('_', 1) + "_frm")
            ++apart;
    EXPECT_EQ(apart, 48);
}

// ---------------------------------------------------------------------------
// The menu

TEST_F(MenuTest, MenuFollowsTheTableWithSharedActionsInBothPlaces)
{
    QStringList top;
    for (QAction *a : main->menuBar()->actions())
        top << a->text();
    EXPECT_EQ(top, (QStringList{"基础信息", "采购管理", "销售管理", "库存管理", "财务管理", "系统设置", "辅助设置",
                                "已开窗体", "帮助文件"}));

    QAction *fkdgl = main->action("cwgl_fkdgl");
    ASSERT_NE(fkdgl, nullptr);
    QStringList menus;
    // One QAction object sits in both menus, so enabling or hiding it acts on both at once. The
    // cast drops associated objects that are not menus, such as tool buttons.
    for (QObject *o : fkdgl->associatedObjects())
        if (auto *m = qobject_cast<QMenu *>(o))
            menus << m->objectName();
    menus.sort();
    EXPECT_EQ(menus, (QStringList{"财务管理/付款单", "采购管理/采购付款"}));

    // Each menu looked up here carries its full slash path as object name. The trimming cases rely
    // on the same naming to find menus, and split that path to find the tree node.
    auto *pos = main->menuBar()->findChild<QMenu *>("销售管理/POS商品管理/赠品");
    ASSERT_NE(pos, nullptr);
    QStringList items;
    for (QAction *a : pos->actions())
        items << a->text();
    EXPECT_EQ(items, (QStringList{"赠品管理", "赠品明细表", "进行中的赠品表"}));
    EXPECT_EQ(main->ActionList1().size(), 237);
    // The button shares the menu's own action, so its state and its click follow the menu item
    // without separate wiring.
    EXPECT_EQ(qvtest::child<QToolButton>(main, "SpeedButton_lxwm")->defaultAction(), main->action("fzsz_lxwm"));
}

/// An action taken for one whose window is not built: its registration is
/// set aside while the guard lives (every window of the menu is built).
struct NotBuilt {
    QString action;
    qv::ActionOpener saved;
    // The opener is copied in the initialiser list, before the body unregisters it; the other way
    // round there would be nothing left to restore.
    explicit NotBuilt(const QString &a) : action(a), saved(qv::actionOpener(a)) { qv::unregisterAction(a); }
    ~NotBuilt()
    {
        // An action that had no opener to begin with stays unregistered. Because this runs in the
        // destructor, the registration also comes back when a failed ASSERT leaves the test early.
        if (saved)
            qv::registerAction(action, saved);
    }
};

TEST_F(MenuTest, OnlyRegisteredWindowActionsAreEnabled)
{
    const NotBuilt notBuilt(QStringLiteral("cwgl_gysdzmx"));
    EXPECT_TRUE(main->action("cggl_cgjhgl")->isEnabled());
    EXPECT_TRUE(main->action("fzsz_lxwm")->isEnabled());
    EXPECT_TRUE(main->action("fzsz_zxdl")->isEnabled());
    EXPECT_FALSE(main->action("cwgl_gysdzmx")->isEnabled());
    // Disabled and hidden are separate states. Trimming goes by visibility, so an item that is
    // only greyed still keeps its place in the menu.
    EXPECT_TRUE(main->action("cwgl_gysdzmx")->isVisible());

    // Any opener will do here; the point is that the existing action changes state at once on
    // registering and unregistering, without the menu being rebuilt.
    qv::registerMdiWindow("cwgl_gysdzmx", sp_cgjhmx_frm);
    EXPECT_TRUE(main->action("cwgl_gysdzmx")->isEnabled());
    // Takes the temporary opener away again; the guard puts the saved one back when the test ends.
    qv::unregisterAction("cwgl_gysdzmx");
    EXPECT_FALSE(main->action("cwgl_gysdzmx")->isEnabled());
    // a disabled action opens nothing, from the tree either
    main->action("cwgl_gysdzmx")->trigger();
    // The count is zero and not one because the main window is never shown in this test, so the
    // start page has not opened.
    EXPECT_EQ(main->mdiArea()->subWindowList().size(), 0);
}

// One row of the trimming table: which actions lose visibility, and which menus must vanish or
// stay as a consequence. goneMenus may name menus outside the hidden prefixes, since shared
// actions can empty a group elsewhere.
struct TrimCase {
    // Becomes the suffix of the generated test name, so it must be unique and hold only letters,
    // digits and underscores.
    const char *name;
    QStringList hiddenPrefixes;    ///< every action under these menu paths is hidden
    QStringList goneMenus;         ///< menus hidden by the trimming
    QStringList keptMenus;         ///< menus still shown
};

class MenuTrimming : public MenuTest, public ::testing::WithParamInterface<TrimCase> {};

TEST_P(MenuTrimming, HidesEmptiedGroupsInMenuAndTree)
{
    // The order matters: first the actions are hidden, then the menu is trimmed, and only then is
    // the tree built, because the tree copies the menu as it stands at that moment.
    for (const QString &prefix : GetParam().hiddenPrefixes)
        for (const QString &a : actionsUnder(prefix))
            main->action(a)->setVisible(false);
    EXPECT_TRUE(main->MenuItem_show(5));
    main->buildNavigationTree();

    for (const QString &path : GetParam().goneMenus) {
        auto *m = main->menuBar()->findChild<QMenu *>(path);
        ASSERT_NE(m, nullptr) << path.toStdString();
        // Visibility is read from the menu's action, which stands for its entry in the parent
        // menu. The QMenu itself is a popup and reports invisible whenever it is not open.
        EXPECT_FALSE(m->menuAction()->isVisible()) << path.toStdString();
        EXPECT_EQ(findNode(main->navigationTree(), path.split('/')), nullptr) << path.toStdString();
    }
    for (const QString &path : GetParam().keptMenus) {
        auto *m = main->menuBar()->findChild<QMenu *>(path);
        ASSERT_NE(m, nullptr) << path.toStdString();
        EXPECT_TRUE(m->menuAction()->isVisible()) << path.toStdString();
        EXPECT_NE(findNode(main->navigationTree(), path.split('/')), nullptr) << path.toStdString();
    }
}

// Hiding all of 采购管理 also empties 财务管理/付款单, whose items are the same actions, while 收款单 keeps its
// own. In the POS case 赠品 has no prefix of its own but lies under 销售管理/POS商品管理, so it goes
// together with its parent. NothingHidden is the control: trimming must not take away groups that
// still have items.
INSTANTIATE_TEST_SUITE_P(
    Table, MenuTrimming,
    ::testing::Values(
        TrimCase{"NoRightsUnderPurchaseReturns", {"采购管理/采购退货"}, {"采购管理/采购退货"},
                 {"采购管理", "采购管理/采购换货"}},
        // the payment items stand under 采购管理 and 财务管理 alike
        TrimCase{"NoRightsUnderPurchasing", {"采购管理"}, {"采购管理", "采购管理/采购申请", "财务管理/付款单"},
                 {"财务管理", "财务管理/收款单", "销售管理"}},
        TrimCase{"PosSwitchedOff",
                 {"销售管理/POS管理", "销售管理/POS商品管理", "销售管理/POS明细与汇总", "销售管理/POS业绩分析"},
                 {"销售管理/POS管理", "销售管理/POS商品管理", "销售管理/POS商品管理/赠品", "销售管理/POS明细与汇总",
                  "销售管理/POS业绩分析"},
                 {"销售管理", "销售管理/销售排行榜"}},
        TrimCase{"NothingHidden", {}, {}, {"销售管理/POS商品管理/商品促销", "辅助设置", "帮助文件"}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(MenuTest, TreeCopiesTheMenuWithoutWindowMenuExitItemsAndAccelerators)
{
    // a small menu of the kinds of items a rights setting leaves behind
    QMenu *extra = main->menuBar()->addMenu("文件(&F)");
    // An accelerator in brackets is dropped whole, giving "打开", whereas "A&B" below loses only the
    // ampersand and becomes "AB".
    extra->addAction("打开(&O)");
    extra->addSeparator();
    extra->addAction("退出系统(&X)");
    extra->addAction("A&B");
    extra->addAction("隐藏导航栏");
    extra->addAction("被隐藏")->setVisible(false);
    // A separator, an item whose text is "-" and a hidden item do not count as content, so this
    // group must be trimmed although it has three entries.
    QMenu *empty = extra->addMenu("空组");
    empty->addSeparator();
    empty->addAction("-");
    empty->addAction("无权")->setVisible(false);
    // Adds an action of the table a second time, to show that the tree gives a slot to each place
    // in the menu and not to each distinct action.
    extra->addAction(main->action("cggl_cgjhgl"));

    EXPECT_TRUE(main->MenuItem_show(5));
    EXPECT_FALSE(empty->menuAction()->isVisible());
    EXPECT_TRUE(extra->menuAction()->isVisible());
    main->buildNavigationTree();

    QTreeWidget *tree = main->navigationTree();
    QStringList top;
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        top << tree->topLevelItem(i)->text(0);
    EXPECT_EQ(top, (QStringList{"基础信息", "采购管理", "销售管理", "库存管理", "财务管理", "系统设置", "辅助设置",
                                "帮助文件", "文件"}));
    QTreeWidgetItem *file = findNode(tree, {"文件"});
    // Of the visible entries, the exit item and the navigation bar item are left out along with
    // the separator, the hidden item and the trimmed group; three nodes remain.
    EXPECT_EQ(childTexts(file), (QStringList{"打开", "AB", "采购进货管理"}));
    EXPECT_EQ(childTexts(findNode(tree, {"辅助设置"})),
              (QStringList{"修改密码", "重新登录", "计算器", "记事本", "联系我们", "系统网站"}));

    // nodes of actions hold their slot in tree_action_names; others hold none
    QTreeWidgetItem *open = file->child(2);
    // Slots count from 1, because toInt() on a node without data yields 0. Slot n therefore
    // belongs to entry n - 1 of tree_action_names.
    const int slot = open->data(0, Qt::UserRole).toInt();
    ASSERT_GT(slot, 0);
    EXPECT_EQ(main->tree_action_names.at(slot - 1), "cggl_cgjhgl");
    EXPECT_FALSE(file->child(0)->data(0, Qt::UserRole).isValid());
    // The list is longer than the 237 actions because an action in several menus takes one slot
    // for each place. The item added above repeats a name already in the list and still adds one.
    EXPECT_EQ(main->tree_action_names.size(), 257 + 1); // every menu item with an action, plus the extra one
}

TEST_F(MenuTest, DoubleClickRunsTheNodesActionAndSharedNodesOpenOneWindow)
{
    // The first showing opens the start page, which is why the window counts below begin at 1.
    showMain();
    main->buildNavigationTree();
    QTreeWidget *tree = main->navigationTree();

    tree->setCurrentItem(findNode(tree, {"采购管理", "采购付款"}));
    main->TreeView1DblClick(); // a group: nothing opens
    EXPECT_EQ(main->mdiArea()->subWindowList().size(), 1);

    tree->setCurrentItem(findNode(tree, {"采购管理", "采购付款", "付款单管理"}));
    main->TreeView1DblClick();
    // This node lies in another branch but leads to the same action, so the second double click
    // must reuse the open window: start page plus one makes 2, not 3.
    tree->setCurrentItem(findNode(tree, {"财务管理", "付款单", "付款单管理"}));
    main->TreeView1DblClick();
    EXPECT_EQ(main->mdiArea()->subWindowList().size(), 2);
    EXPECT_NE(sp_fkdgl_stub_frm, nullptr);
    EXPECT_EQ(currentTab(), "付款单管理");

    tree->setCurrentItem(findNode(tree, {"辅助设置", "联系我们"}));
    main->TreeView1DblClick();
    // A modal dialog does not join the MDI area; the recorder notes its class name instead.
    EXPECT_EQ(rec().modalClasses, QStringList{"Tsp_lxwm_frm"});
}

// Nodes of windows not built yet are greyed and inert, as their menu items;
// they follow when a window is registered later.
TEST_F(MenuTest, TreeNodesOfWindowsNotBuiltAreDisabledLikeTheirMenuItems)
{
    const NotBuilt notBuilt(QStringLiteral("cwgl_khdzmx"));
    showMain();
    main->buildNavigationTree();
    QTreeWidget *tree = main->navigationTree();
    struct Node {
        QStringList path;
        const char *action;
    };
    const Node nodes[] = {{{"采购管理", "采购进货", "采购进货管理"}, "cggl_cgjhgl"}, // registered by the fixture
                          {{"销售管理", "销售收款", "客户对帐明细表"}, "cwgl_khdzmx"}}; // not built
    for (const Node &n : nodes) {
        QTreeWidgetItem *item = findNode(tree, n.path);
        ASSERT_NE(item, nullptr) << n.path.join('/').toStdString();
        // The expectation is read from the registry, so the menu item and the tree node are both
        // held to the same source and cannot drift apart unnoticed.
        const bool built = qv::isActionRegistered(n.action);
        EXPECT_EQ(main->action(n.action)->isEnabled(), built) << n.action;
        EXPECT_EQ(item->isDisabled(), !built) << n.path.join('/').toStdString();
        EXPECT_EQ(bool(item->flags() & Qt::ItemIsEnabled), built) << n.action;
    }
    // groups stay enabled whatever their items are
    EXPECT_FALSE(findNode(tree, {"销售管理", "销售收款"})->isDisabled());

    // a double click on a greyed node opens nothing
    const qsizetype before = main->mdiArea()->subWindowList().size();
    tree->setCurrentItem(findNode(tree, nodes[1].path));
    main->TreeView1DblClick();
    EXPECT_EQ(main->mdiArea()->subWindowList().size(), before);
    EXPECT_TRUE(rec().messages.isEmpty());

    // registering the window later enables its node too
    qv::registerMdiWindow("cwgl_khdzmx", sp_xsthgl_stub_frm);
    // The node is looked up afresh, so the check holds whether the tree updates its nodes in place
    // or builds them again.
    EXPECT_FALSE(findNode(tree, nodes[1].path)->isDisabled());
    qv::unregisterAction(QStringLiteral("cwgl_khdzmx"));
    EXPECT_TRUE(findNode(tree, nodes[1].path)->isDisabled());
}

// ---------------------------------------------------------------------------
// Small commands

TEST_F(MenuTest, RestartEndsTheLoopWithoutTheClosingQuestion)
{
    main->fzsz_zxdlExecute();
    EXPECT_TRUE(main->temp_restart);
    EXPECT_EQ(ended, 1);
    EXPECT_TRUE(rec().messages.isEmpty());
}

TEST_F(MenuTest, CalculatorAndTextEditorStartTheFirstDesktopProgramFound)
{
    const QString bin = qvtest::tempDir();
    // Two calculators are present, so the expected mate-calc also proves the order of preference
    // over xcalc. Only the file has to exist and be executable; the scripts are not run, as the
    // launches are merely recorded.
    for (const char *p : {"mate-calc", "xcalc", "mousepad"}) {
        QFile f(bin + '/' + p);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("#!/bin/sh\n");
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", bin.toLocal8Bit());
    main->fzsz_jsqExecute();
    main->fzsz_jsbExecute();
    EXPECT_TRUE(rec().messages.isEmpty());
    qputenv("PATH", QByteArray("/nonexistent"));
    main->fzsz_jsqExecute(); // none present: nothing starts, the operator is told which tool is missing
    main->fzsz_jsbExecute();
    // Put back before the ASSERT below, which would leave the test at once on failure with PATH
    // still changed for the tests after it.
    qputenv("PATH", path);
    // Exactly two entries: the two calls made with the empty PATH must not have launched anything.
    EXPECT_EQ(launched, (QStringList{bin + "/mate-calc", bin + "/mousepad"}));
    ASSERT_EQ(rec().texts().size(), 2);
    EXPECT_TRUE(rec().texts().at(0).startsWith("没有找到计算器程序")) << rec().texts().at(0).toStdString();
    EXPECT_TRUE(rec().texts().at(0).contains("gnome-calculator"));
    EXPECT_TRUE(rec().texts().at(1).startsWith("没有找到记事本程序")) << rec().texts().at(1).toStdString();

    // a program found but refusing to start is named too
    qputenv("PATH", bin.toLocal8Bit());
    Tsp_main_frm::launchProgram = [](const QString &, const QStringList &) { return false; };
    // Drops the two messages about missing tools, so the last check can compare the complete list.
    rec().clear();
    main->fzsz_jsqExecute();
    qputenv("PATH", path);
    EXPECT_EQ(rec().texts(), QStringList{"计算器(mate-calc)启动失败!"});
}

TEST_F(MenuTest, WebSiteOpensThroughTheDesktopAndHelpInTheProgram)
{
    main->fzsz_xtwzExecute();
    main->fzsz_helpExecute();
    // help needs no browser: the contents open in the program's help window
    EXPECT_EQ(sink.urls, QList<QUrl>{QUrl(vendorInfo().website)});
    ASSERT_NE(help_window, nullptr);
    EXPECT_TRUE(help_window->isVisible());
    EXPECT_EQ(help_window->browser()->source(), QUrl::fromLocalFile(qv::programDir() + "/help/index.htm"));
    EXPECT_TRUE(rec().messages.isEmpty());

    // no browser takes the address: the operator is told instead of nothing happening
    const auto saved = Tsp_main_frm::openUrl;
    Tsp_main_frm::openUrl = [](const QUrl &) { return false; };
    main->fzsz_xtwzExecute();
    Tsp_main_frm::openUrl = saved;
    EXPECT_EQ(rec().texts(), QStringList{"没有找到网页浏览器,不能打开系统网站" + vendorInfo().website + "!"});
}

TEST_F(MenuTest, HelpTopicsMapIntoTheHelpFolderOnly)
{
    const QString program = qvtest::tempDir();
    const QByteArray saved = qgetenv("QUORVANE_PROGRAM_DIR");
    // Moves the program folder to a temporary one, so that the help pages found depend only on
    // what this test creates.
    qputenv("QUORVANE_PROGRAM_DIR", program.toLocal8Bit());
    const QString page = program + "/help/库存管理/借入单/借入单管理.htm";
    QDir().mkpath(QFileInfo(page).absolutePath());
    // Opening for writing creates the page as an empty file, and the temporary QFile closes it at
    // the end of the statement. The lookup needs only its existence: the 借出单 topic below has no
    // such file and falls back to the index.
    QFile(page).open(QIODevice::WriteOnly);
    const QString index = program + "/help/index.htm";

    const QString topic = Tsp_main_frm::helpTopic("库存管理", "借入单", "借入单管理");
    // A topic is the name of the help file, "::" and the parts joined by backslashes. The lookup
    // turns it into a path below the help folder, and accepts another case of the file name and
    // forward slashes as well.
    EXPECT_EQ(topic, program + "/help.CHM::库存管理\\借入单\\借入单管理.htm");
    EXPECT_EQ(Tsp_main_frm::helpFileFor(topic), page);
    EXPECT_EQ(Tsp_main_frm::helpFileFor(program + "/HELP.chm::库存管理/借入单/借入单管理.htm"), page);
    EXPECT_EQ(Tsp_main_frm::helpFileFor(Tsp_main_frm::helpTopic("库存管理", "借出单", "借出单管理")), index);
    // A topic that climbs out of the help folder gets the index, and so does an empty one.
    EXPECT_EQ(Tsp_main_frm::helpFileFor(program + "/help.CHM::..\\..\\etc\\passwd"), index);
    EXPECT_EQ(Tsp_main_frm::helpFileFor(QString()), index);

    main->open_help(topic);
    // Restored only after open_help, which still has to resolve the topic in the temporary folder,
    // but before the ASSERT that may end the test.
    qputenv("QUORVANE_PROGRAM_DIR", saved);
    ASSERT_NE(help_window, nullptr);
    EXPECT_EQ(help_window->browser()->source(), QUrl::fromLocalFile(page));
    EXPECT_TRUE(sink.urls.isEmpty());
}

TEST_F(MenuTest, ContactDialogShowsTheVersion)
{
    QString shownVersion;
    bool label15Visible = false;
    // The handler runs in place of the dialog's modal loop, and its return value serves as the
    // dialog's result. The texts are copied out here because the dialog no longer exists once the
    // command has returned.
    rec().onModal = [&](QDialog *d) {
        d->show();
        shownVersion = qvtest::child<QLabel>(d, "Label1")->text();
        label15Visible = !qvtest::child<QLabel>(d, "Label15")->isHidden();
        qvtest::child<QToolButton>(d, "SpeedButton2")->click();
        return d->result();
    };
    main->fzsz_lxwmExecute();
    EXPECT_EQ(shownVersion, "V3.06.26");
    EXPECT_TRUE(label15Visible);
    EXPECT_EQ(sp_lxwm_frm, nullptr); // freed when it returned
}

// ---------------------------------------------------------------------------
// Main window services

TEST_F(MenuTest, ClockAndNavigationBar)
{
    // Called directly, so the test does not have to wait for a tick of the timer.
    main->Timer1Timer();
    EXPECT_TRUE(QRegularExpression("^当前日期:\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d$").match(main->statusText(3)).hasMatch())
        << main->statusText(3).toStdString();
    EXPECT_EQ(main->statusText(0), "公司名称:");
    EXPECT_EQ(main->statusText(1), "服务器:");

    auto *button = qvtest::child<QToolButton>(main, "SpeedButton_ycdhl");
    auto *panel = qvtest::child<QWidget>(main, "Panel1");
    EXPECT_EQ(button->text(), "隐藏导航栏");
    main->btnHideBarClick();
    // The main window is not shown in this test, so isVisible() would be false either way.
    // isHidden() tells whether the panel itself was hidden.
    EXPECT_TRUE(panel->isHidden());
    EXPECT_EQ(button->text(), "显示导航栏");
    // The first change went through the method, this one goes through the button, which shows that
    // both work the same switch.
    button->click();
    EXPECT_FALSE(panel->isHidden());
    EXPECT_EQ(button->text(), "隐藏导航栏");
}

TEST_F(MenuTest, FirstShowingSwitchesErrorsOnClosesTheCatalogueAndOpensTheStartPage)
{
    {
        // The handle lives only inside this block. Qt expects no QSqlDatabase copies to be left
        // when a connection is removed, and the connection is closed for good further down.
        QSqlDatabase cat = QSqlDatabase::addDatabase("QSQLITE", qv::kConnCatalogue);
        cat.setDatabaseName(":memory:");
        ASSERT_TRUE(cat.open());
    }
    // State before the first showing: str_con is still "N", no tab is open, and ClientDataSet_all
    // is already open with its ten fields but no records.
    EXPECT_EQ(main->str_con, "N");
    EXPECT_EQ(main->tabStrip()->count(), 0);
    EXPECT_EQ(main->ClientDataSet_all->fieldCount(), 10);
    EXPECT_TRUE(main->ClientDataSet_all->isOpen());
    EXPECT_EQ(main->ClientDataSet_all->recordCount(), 0);
    showMain();
    EXPECT_EQ(main->str_con, "Y");
    EXPECT_FALSE(qv::conn(qv::kConnCatalogue).isOpen());
    qv::closeConnection(qv::kConnCatalogue);
    EXPECT_EQ(tabTexts(), QStringList{"主界面"});
    // The work of the first showing must happen once only; hiding and showing again must not open
    // a second start page.
    main->hide();
    showMain(); // shown again: nothing more opens
    EXPECT_EQ(main->mdiArea()->subWindowList().size(), 1);
}

TEST_F(MenuTest, FolderHelpers)
{
    const QString dir = qvtest::tempDir() + "/cache";
    // Nested folders with a file at the bottom, since QDir can remove a single folder only when it
    // is empty; the deletion has to work through the contents first.
    QDir().mkpath(dir + "/a/b");
    QFile(dir + "/a/b/f.jpg").open(QIODevice::WriteOnly);
    EXPECT_TRUE(Tsp_main_frm::DelDirectory(dir));
    EXPECT_FALSE(QFileInfo::exists(dir));
    // The folder is gone by now, and a missing folder is reported as false, not as success.
    EXPECT_FALSE(Tsp_main_frm::DelDirectory(dir));
    // These two calls reach the real function. The refusal of an empty path and of the root must
    // stay in place, or running this test would itself start deleting there.
    EXPECT_FALSE(Tsp_main_frm::DelDirectory(""));
    EXPECT_FALSE(Tsp_main_frm::DelDirectory("/"));

    // The last argument works both ways: it brings in the folder to start from and takes away the
    // choice. When the dialog is not accepted it is emptied, so the old value cannot pass for a
    // choice.
    QString chosen = "/no/such/folder";
    EXPECT_FALSE(Tsp_main_frm::SelectDirectoryA("选择文件夹", QString(), chosen));
    EXPECT_TRUE(chosen.isEmpty());
    EXPECT_EQ(rec().modalClasses, QStringList{"QFileDialog"});

    const QString target = qvtest::tempDir();
    rec().onModal = [&](QDialog *d) {
        auto *fd = qobject_cast<QFileDialog *>(d);
        // Canonical paths are compared because the temporary folder may be reached through a
        // symbolic link.
        EXPECT_EQ(QDir(fd->directory()).canonicalPath(), QDir(target).canonicalPath());
        EXPECT_EQ(fd->windowTitle(), "图片文件夹");
        return int(QDialog::Accepted);
    };
    chosen = target;
    EXPECT_TRUE(Tsp_main_frm::SelectDirectoryA("图片文件夹", QString(), chosen));
    EXPECT_EQ(QDir(chosen).canonicalPath(), QDir(target).canonicalPath());
}

TEST_F(MenuTest, ErrorsAreSilentUntilTheFirstShowingThenReported)
{
    // This exception arrives before the first showing and is dropped, not queued: only the two
    // later ones appear in the list below.
    main->ApplicationEvents1Exception(std::runtime_error("早"));
    EXPECT_TRUE(rec().messages.isEmpty());
    showMain();
    main->ApplicationEvents1Exception(std::runtime_error("出错了"));
    // A ProcError is shown with the same heading as any other exception, followed by its bare
    // text.
    main->ApplicationEvents1Exception(qv::ProcError("库存不足"));
    EXPECT_EQ(rec().texts(), (QStringList{"发生如下异常：\n出错了", "发生如下异常：\n库存不足"}));
    for (const qv::Message &m : rec().messages)
        EXPECT_EQ(m.kind, qv::Message::Error) << m.text.toStdString();
}

// The fixed dialogs whose title bar has no buttons ask the window manager
// for no title bar at all (openbox draws close, minimise and maximise on any
// titled window) and draw their caption themselves.
TEST_F(MenuTest, DialogsWithoutTitleButtonsDrawTheirOwnCaption)
{
    // The dialog writes its outcome into this variable, so it is declared first and outlives the
    // dialog.
    bool saved = false;
    Tsp_reportsave_frm save(nullptr, saved);
    Tsp_jdt_frm progress;
    Tsp_posxs_sp_frm lock;
    for (QDialog *d : std::initializer_list<QDialog *>{&save, &progress, &lock}) {
        SCOPED_TRACE(d->objectName().toStdString());
        const Qt::WindowFlags f = d->windowFlags();
        EXPECT_TRUE(f & Qt::CustomizeWindowHint);
        for (const Qt::WindowType hint : {Qt::WindowTitleHint, Qt::WindowSystemMenuHint, Qt::WindowMinimizeButtonHint,
                                          Qt::WindowMaximizeButtonHint, Qt::WindowCloseButtonHint})
            EXPECT_FALSE(f & hint) << hint;
        // Geometry is read only after the dialog has been shown and its events handled; before
        // that the layout need not be settled.
        d->show();
        qvtest::pump();
        qvtest::screenShot(QStringLiteral("bare_") + d->objectName());
        QLabel *strip = qv::captionStrip(d);
        ASSERT_NE(strip, nullptr);
        EXPECT_EQ(strip->text(), d->windowTitle());
        // The strip leaves one pixel free at the top and at most one on each side: in a dialog 300
        // wide it must be at least 298 wide.
        EXPECT_EQ(strip->geometry().top(), 1);
        EXPECT_GE(strip->width(), d->width() - 2);
        // the dialog's own controls stand below the caption
        for (QWidget *child : d->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
            if (child->isVisible()
                && (child->inherits("QAbstractButton") || child->inherits("QLineEdit") || child->inherits("QProgressBar")))
                EXPECT_GT(child->geometry().top(), strip->geometry().bottom()) << child->objectName().toStdString();
        d->hide();
    }
    EXPECT_EQ(qv::captionStrip(&save)->text(), "保存报表");
    EXPECT_EQ(qv::captionStrip(&progress)->text(), "进度");
}

// 保存报表 closes by 退出 only: not by Esc from any of its buttons, nor by a
// window manager's close (Alt+F4); 退出 closes it unsaved.
TEST_F(MenuTest, TheReportSaveDialogClosesByItsQuitButtonOnly)
{
    // Starts as true on purpose. The refused attempts must leave it untouched, and the false at
    // the end can then only come from 退出.
    bool saved = true;
    Tsp_reportsave_frm save(nullptr, saved);
    save.show();
    save.activateWindow();
    qvtest::pump();
    // A key goes to the focused widget first and climbs to the dialog when unused, where QDialog
    // would normally reject on Esc. Each button is tried, since any of them may hold the focus.
    for (QPushButton *b : {save.Button1, save.Button2, save.Button3, save.Button4}) {
        b->setFocus();
        QTest::keyClick(b, Qt::Key_Escape);
        qvtest::pump();
        EXPECT_TRUE(save.isVisible()) << "Esc on " << b->objectName().toStdString();
    }
    QTest::keyClick(&save, Qt::Key_Escape);
    // close() returns false when the dialog ignores the close event, which is the same event a
    // window manager's request brings.
    EXPECT_FALSE(save.close()) << "a window manager's close";
    qvtest::pump();
    EXPECT_TRUE(save.isVisible());
    EXPECT_TRUE(saved);
    // Button4 is 退出, the one way out tried here that both closes the dialog and sets the outcome
    // to false.
    save.Button4->click();
    qvtest::pump();
    EXPECT_FALSE(save.isVisible());
    EXPECT_FALSE(saved);
}

// The boxes the service shows: the error display with the error icon under
// "错误" and 确定; a question with 否 preselected answers No to Enter.
TEST_F(MenuTest, TheErrorBoxAndAQuestionsPreselectedAnswer)
{
    const auto error = qv::makeErrorBox(QStringLiteral("发生如下异常：\n出错了"), nullptr);
    EXPECT_EQ(error->icon(), QMessageBox::Critical);
    EXPECT_EQ(error->windowTitle(), "错误");
    EXPECT_EQ(error->text(), "发生如下异常：\n出错了");
    ASSERT_NE(error->button(QMessageBox::Ok), nullptr);
    EXPECT_EQ(error->button(QMessageBox::Ok)->text(), "确定");
    // show() does not block, unlike exec(), so the test can take its picture and carry on.
    error->show();
    qvtest::screenShot(QStringLiteral("error_box"));
    error->hide();
    // The last argument chooses the preselected button. Enter presses that button, so true must
    // end in Yes and false in No.
    for (const bool yes : {true, false}) {
        const auto question = qv::makeMessageBox(QStringLiteral("真的要添加特殊属性?"), qv::kInfoCaption, true, nullptr, yes);
        question->show();
        qvtest::pump();
        QTest::keyClick(question.get(), Qt::Key_Return);
        EXPECT_EQ(question->result(), int(yes ? QMessageBox::Yes : QMessageBox::No)) << yes;
    }
}

TEST_F(MenuTest, ALostConnectionThatCannotBeReopenedIsReported)
{
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QPSQL", qv::kConnAccountSet);
        // A host name that begins with a slash makes the PostgreSQL client look for a Unix socket
        // in that folder. With no server there, reopening fails without any network being
        // involved.
        db.setHostName(qvtest::tempDir()); // a socket folder with no server
        db.setDatabaseName("none");
    }
    // Needed first, because exceptions are dropped silently until the window has been shown.
    showMain();
    // 08006 is the SQLSTATE for a connection failure. It leads to the message about the lost
    // connection in place of the usual exception heading.
    main->ApplicationEvents1Exception(qv::DbError("server closed the connection unexpectedly", "select 1", "08006"));
    // The named connection is global, so it is closed before the ASSERT can end the test and leave
    // it to the next one.
    qv::closeConnection(qv::kConnAccountSet);
    ASSERT_EQ(rec().messages.size(), 1);
    EXPECT_EQ(rec().messages.first().kind, qv::Message::Error);
    EXPECT_TRUE(rec().last().startsWith("数据库连接因网络问题已经中断,请重试：\n")) << rec().last().toStdString();
    // Something must follow the heading, but its wording is not pinned, since the reason for the
    // failure may differ between driver versions and languages.
    EXPECT_GT(rec().last().size(), QString("数据库连接因网络问题已经中断,请重试：\n").size());
}

} // namespace
