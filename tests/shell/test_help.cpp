// The program's own help: every page and link of the help folder, the topics
// of the windows landing on their pages (their workflow's when they have none
// of their own), and the help window opened from a document list, the menu
// and a modal dialog, with nothing handed to the desktop.
#include "help_checks.h"
#include "shell_fixture.h"

#include "documents/doc_family.h"
#include "platform/grid/datagrid.h"
#include "platform/core/paths.h"
#include "sales/sp_xschgl.h"
#include "shell/cur_user.h"
#include "shell/help_window.h"
#include "shell/menutable.h"
#include "shell/query_helpers.h"
#include "shell/sp_rights.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTreeView>
#include <QRegularExpression>
#include <QSet>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <QToolButton>

#include <algorithm>

void qv_register_all_windows();

namespace {

QUrl page(const QString &file, const QString &anchor = QString())
{
    QUrl url = QUrl::fromLocalFile(qv::help::helpFolder() + QLatin1Char('/') + file);
    if (!anchor.isEmpty())
        url.setFragment(anchor);
    return url;
}

using qvtest::HelpPage;

QHash<QString, HelpPage> allPages() { return qvtest::allHelpPages(); }

QString unresolved(const QUrl &url, const QHash<QString, HelpPage> &pages) { return qvtest::unresolvedHelp(url, pages); }

TEST(HelpPages, EveryLinkAndEveryTopicLineLandsOnAPageOfTheHelp)
{
    const QHash<QString, HelpPage> pages = allPages();
    const QString index = QFileInfo(qv::help::contentsPage().toLocalFile()).canonicalFilePath();
    ASSERT_TRUE(pages.contains(index));
    ASSERT_GE(pages.size(), 7); // contents, start, documents, basics, purchase, sales, stock, settings

    QStringList faults;
    for (auto it = pages.cbegin(); it != pages.cend(); ++it) {
        const QString name = QFileInfo(it.key()).fileName();
        if (it->title.trimmed().isEmpty())
            faults << name + QStringLiteral(": no title");
        if (it.key() != index && !it->links.contains(qv::help::contentsPage()))
            faults << name + QStringLiteral(": no link to 目录");
        for (const QUrl &link : it->links)
            if (const QString why = unresolved(link, pages); !why.isEmpty())
                faults << name + QStringLiteral(": ") + why;
    }

    // every page is reached from the contents
    QSet<QString> reached{index};
    QStringList todo{index};
    while (!todo.isEmpty()) {
        for (const QUrl &link : pages.value(todo.takeFirst()).links) {
            const QString file = QFileInfo(link.toLocalFile()).canonicalFilePath();
            if (pages.contains(file) && !reached.contains(file)) {
                reached.insert(file);
                todo << file;
            }
        }
    }
    for (auto it = pages.cbegin(); it != pages.cend(); ++it)
        if (!reached.contains(it.key()))
            faults << QFileInfo(it.key()).fileName() + QStringLiteral(": not reached from the contents");

    // each line of the topic map is its own topic's page
    QFile map(qv::help::helpFolder() + QStringLiteral("/topics.txt"));
    ASSERT_TRUE(map.open(QIODevice::ReadOnly));
    int lines = 0;
    for (const QString &raw : QString::fromUtf8(map.readAll()).split(QLatin1Char('\n'))) {
        const QString line = raw.trimmed();
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')) || eq < 0)
            continue;
        ++lines;
        const QString target = line.mid(eq + 1).trimmed();
        const qsizetype hash = target.indexOf(QLatin1Char('#'));
        const QUrl expected =
            page(target.left(hash < 0 ? target.size() : hash), hash < 0 ? QString() : target.mid(hash + 1));
        const QUrl shown = qv::help::topicPage(line.left(eq).trimmed());
        if (shown != expected)
            faults << line + QStringLiteral(" shows ") + shown.toString();
        else if (const QString why = unresolved(shown, pages); !why.isEmpty())
            faults << line + QStringLiteral(": ") + why;
    }
    EXPECT_GE(lines, 20);
    EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
}

TEST(HelpPages, EveryRegisteredFamilyHasASectionOfItsWorkflow)
{
    qv_register_all_windows();
    const QHash<QString, HelpPage> pages = allPages();
    const QList<const qv::docs::DocFamily *> families = qv::docs::registeredFamilies();
    ASSERT_GE(families.size(), 6);
    QStringList faults;
    for (const qv::docs::DocFamily *f : families) {
        QStringList topics{f->kind.helpTopic};
        if (!f->settings.rows.isEmpty() || f->makeSettingsDialog) // a family without settings has no such topic
            topics << f->settings.helpTopic;
        for (const QString &topic : std::as_const(topics)) {
            const QUrl shown = qv::help::topicPage(topic);
            if (topic.isEmpty() || shown.fragment().isEmpty())
                faults << f->kind.code + QStringLiteral(" ") + topic + QStringLiteral(" shows ") + shown.toString();
            else if (const QString why = unresolved(shown, pages); !why.isEmpty())
                faults << f->kind.code + QStringLiteral(": ") + why;
        }
    }
    EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
}

/// The sentences of `text` that call one of `names` unfinished, in the words
/// the pages use for what is not built yet or greyed out in the menu.
QStringList callsUnfinished(const QString &text, const QStringList &names)
{
    static const QStringList markers{QStringLiteral("没有做好"), QStringLiteral("没做好"), QStringLiteral("灰色"),
                                     QStringLiteral("暂时不能"), QStringLiteral("还不能用"), QStringLiteral("尚未")};
    static const QRegularExpression stops(QStringLiteral("[。!！;；?？\\n]"));
    QStringList out;
    for (const QString &sentence : text.split(stops, Qt::SkipEmptyParts)) {
        if (std::none_of(markers.cbegin(), markers.cend(), [&](const QString &m) { return sentence.contains(m); }))
            continue;
        for (const QString &name : names)
            if (sentence.contains(name)) {
                out << name + QStringLiteral(" in \"") + sentence.trimmed() + QLatin1Char('"');
                break;
            }
    }
    return out;
}

/// The names the pages give the built windows: each registered window's
/// caption, a list window's word ("特价商品" of 特价商品管理) and a menu
/// group whose windows are all registered ("商品盘点"; not the two-character
/// groups such as 商品, a word of every page).
QStringList builtWindowNames()
{
    QStringList names;
    for (const qv::ActionInfo &a : qv::mainActions()) {
        if (!qv::isActionRegistered(a.name))
            continue;
        names << a.caption;
        if (a.caption.endsWith(QStringLiteral("管理")) && a.caption.size() > 4)
            names << a.caption.chopped(2);
    }
    QHash<QString, bool> groups; // last menu level → all its windows registered
    for (const qv::MenuRow &r : qv::mainMenuRows()) {
        if (r.type != qv::MenuRow::Action && r.type != qv::MenuRow::Binding)
            continue;
        const QString group = QString::fromUtf8(r.path).section(QLatin1Char('/'), -1);
        const bool built = qv::isActionRegistered(QString::fromLatin1(r.action));
        groups[group] = groups.value(group, true) && built;
    }
    for (auto it = groups.cbegin(); it != groups.cend(); ++it)
        if (it.value() && it.key().size() > 2 && !it.key().endsWith(QStringLiteral("管理"))
            && !it.key().endsWith(QStringLiteral("设置")))
            names << it.key();
    return names;
}

TEST(HelpPages, NoPageCallsABuiltWindowUnfinished)
{
    // the rule on a small text first
    const QStringList words{QStringLiteral("特价商品"), QStringLiteral("收款单管理")};
    EXPECT_EQ(callsUnfinished(QStringLiteral("列表可以用。特价商品的编辑窗口还没有做好,是灰色的。"), words).size(), 1);
    EXPECT_EQ(callsUnfinished(QStringLiteral("收款单管理和各种报表还没有做好\n"), words).size(), 1);
    EXPECT_TRUE(callsUnfinished(QStringLiteral("发邮件 还没有做好。特价商品 审核后收银台才能用。"), words).isEmpty());

    qv_register_all_windows();
    const QStringList names = builtWindowNames();
    ASSERT_TRUE(names.contains(QStringLiteral("商品盘点管理")));
    ASSERT_TRUE(names.contains(QStringLiteral("特价商品")));
    QStringList faults;
    const QHash<QString, HelpPage> pages = allPages();
    for (auto it = pages.cbegin(); it != pages.cend(); ++it)
        for (const QString &f : callsUnfinished(it->text, names))
            faults << QFileInfo(it.key()).fileName() + QStringLiteral(": ") + f;
    EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();

    // with every menu window built, no menu item is greyed: no page may say some are unfinished
    QStringList unbuilt;
    for (const qv::ActionInfo &a : qv::mainActions())
        if (a.kind != qv::ActionKind::Command && !qv::isActionRegistered(a.name))
            unbuilt << a.name;
    if (unbuilt.isEmpty()) {
        faults.clear();
        for (auto it = pages.cbegin(); it != pages.cend(); ++it)
            for (const QString &f : callsUnfinished(it->text, {QStringLiteral("菜单"), QStringLiteral("导航")}))
                faults << QFileInfo(it.key()).fileName() + QStringLiteral(": ") + f;
        EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
    }
}

TEST(HelpPages, ATopicLandsOnItsSectionElseItsWorkflowElseTheContents)
{
    const struct {
        QString topic;
        QUrl shown;
    } cases[] = {
        {QStringLiteral("销售管理\\销售出货\\销售出货管理"), page("sales.htm", "shipment")},
        {QStringLiteral("财务管理\\收款单\\收款单管理"), page("finance.htm", "receipt")},
        {QStringLiteral("采购管理/采购订单/采购订单管理.htm"), page("purchase.htm", "order")},
        // windows without a line of their own: their document's section …
        {QStringLiteral("采购管理\\采购进货\\采购进货日报表"), page("purchase.htm", "receipt")},
        {QStringLiteral("系统设置\\系统初始设置\\小数位数"), page("settings.htm", "init")},
        {QStringLiteral("基础信息\\往来单位\\结帐方式"), page("basics.htm", "partners")},
        {QStringLiteral("库存管理\\库存调整\\库存调整原因"), page("stock.htm", "shifts")},
        // … else their workflow's page
        {QStringLiteral("采购管理\\采购分析\\商品采购价格分析表"), page("purchase.htm")},
        {QStringLiteral("库存管理\\库存盘点\\库存盘点管理"), page("stock.htm")},
        {QStringLiteral("软件介绍\\连接数据库"), page("start.htm", "connect")},
        // nothing written yet, or not a topic of the help: the contents
        {QStringLiteral("会员管理\\会员充值\\会员充值管理"), page("index.htm")},
        {QString(), page("index.htm")},
        {QStringLiteral("..\\..\\etc\\passwd"), page("index.htm")},
        {QStringLiteral("采购管理\\..\\..\\..\\etc\\passwd"), page("index.htm")},
    };
    for (const auto &c : cases)
        EXPECT_EQ(qv::help::topicPage(c.topic), c.shown) << c.topic.toStdString();
    // what serves a topic: the longest line of topics.txt that begins it, or nothing
    EXPECT_EQ(qv::help::topicEntry(QStringLiteral("销售管理\\销售出货\\销售出货日报表")), QStringLiteral("销售管理\\销售出货"));
    EXPECT_EQ(qv::help::topicEntry(QStringLiteral("库存管理/商品盘点/商品盘点明细表.htm")),
              QStringLiteral("库存管理\\商品盘点\\商品盘点明细表"));
    EXPECT_EQ(qv::help::topicEntry(QStringLiteral("会员管理\\会员充值\\会员充值管理")), QString());
    EXPECT_EQ(Tsp_main_frm::helpPageFor(Tsp_main_frm::helpTopic("销售管理", "销售订单", "销售订单管理")),
              page("sales.htm", "order"));
    EXPECT_EQ(Tsp_main_frm::helpPageFor(QString()), page("index.htm"));
}

// ---------------------------------------------------------------------------
// The window

template <class Base> class HelpFixture : public ShellFixture<Base> {
protected:
    void TearDown() override
    {
        delete help_window;
        ShellFixture<Base>::TearDown();
    }
    QUrl shown() const { return help_window ? help_window->browser()->source() : QUrl(); }
    QString title() const { return help_window ? help_window->browser()->documentTitle() : QString(); }
};
using HelpWindowTest = HelpFixture<qvtest::UiTest>;
using HelpFromListTest = HelpFixture<qvtest::DbTest>; // the document list needs an account set

TEST_F(HelpFromListTest, ListMenuAndLinksShowPagesInOneWindowWithoutTheDesktop)
{
    cur_user.czybh = kAdminOperator;
    qv_register_all_windows();
    main->refreshActionStates();
    showMain();

    // 帮助 of the shipment list: the shipment's section of the sales page
    main->action(QStringLiteral("xsgl_xschgl"))->trigger();
    qvtest::pump();
    ASSERT_NE(sp_xschgl_frm, nullptr);
    qvtest::child<QToolButton>(sp_xschgl_frm, QStringLiteral("SpeedButton_help"))->click();
    ASSERT_NE(help_window, nullptr);
    HelpWindow *window = help_window;
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->parentWidget(), main);
    EXPECT_EQ(shown(), page("sales.htm", "shipment"));
    EXPECT_EQ(title(), QStringLiteral("销售"));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("帮助 - 销售"));

    // 帮助文件 → 帮助文件: the contents, in the same window
    main->action(QStringLiteral("fzsz_help"))->trigger();
    EXPECT_EQ(help_window, window);
    EXPECT_EQ(shown(), page("index.htm"));
    EXPECT_EQ(title(), QStringLiteral("帮助目录"));

    // a link of the page, then back, forward and 目录
    emit window->browser()->anchorClicked(QUrl(QStringLiteral("purchase.htm#receipt")));
    EXPECT_EQ(shown(), page("purchase.htm", "receipt"));
    auto *back = qvtest::child<QToolButton>(window, QStringLiteral("BackButton"));
    auto *forward = qvtest::child<QToolButton>(window, QStringLiteral("ForwardButton"));
    EXPECT_TRUE(back->isEnabled());
    EXPECT_FALSE(forward->isEnabled());
    back->click();
    EXPECT_EQ(shown(), page("index.htm"));
    EXPECT_TRUE(forward->isEnabled());
    forward->click();
    EXPECT_EQ(shown(), page("purchase.htm", "receipt"));
    emit window->browser()->anchorClicked(QUrl(QStringLiteral("#fromorder")));
    EXPECT_EQ(shown(), page("purchase.htm", "fromorder"));
    qvtest::child<QToolButton>(window, QStringLiteral("ContentsButton"))->click();
    EXPECT_EQ(shown(), page("index.htm"));
    EXPECT_TRUE(rec().messages.isEmpty()) << rec().texts().join('|').toStdString();

    // a link that is no help page opens nothing, and says so
    emit window->browser()->anchorClicked(QUrl(QStringLiteral("https://example.com/")));
    emit window->browser()->anchorClicked(QUrl(QStringLiteral("missing.htm")));
    EXPECT_EQ(shown(), page("index.htm"));
    EXPECT_EQ(
        rec().texts(),
        QStringList({QStringLiteral("帮助窗口只打开本软件的帮助页面,不能打开https://example.com/!"),
                     QStringLiteral("没有找到帮助页面") + qv::help::helpFolder() + QStringLiteral("/missing.htm!")}));

    // nothing went to a browser or another program
    EXPECT_TRUE(sink.urls.isEmpty());
    EXPECT_TRUE(launched.isEmpty());
}

// F1 travels from the focused box up to its window: the window's help opens
// unless a box inside takes the key for itself.
TEST_F(HelpFromListTest, F1InAGridOpensItsWindowsTopicAndANameBoxKeepsIt)
{
    cur_user.czybh = kAdminOperator;
    qv_register_all_windows();
    main->refreshActionStates();
    showMain();
    const struct {
        const char *action;
        QString topic;
        QUrl page;
    } cases[] = {
        // a document list, a report window, a register list
        {"kcgl_sppdgl", QStringLiteral("库存管理\\商品盘点\\商品盘点管理"), page("stock.htm", "stocktake")},
        {"kcgl_sppdmxb", QStringLiteral("库存管理\\商品盘点\\商品盘点明细表"), page("stock.htm", "stocktake-reports")},
        {"kcgl_spgzb", QStringLiteral("库存管理\\组装与拆卸\\商品构造表"), page("stock.htm", "structures")},
    };
    for (const auto &c : cases) {
        main->action(QString::fromLatin1(c.action))->trigger();
        qvtest::pump();
        QMdiSubWindow *window = main->mdiArea()->activeSubWindow();
        ASSERT_NE(window, nullptr) << c.action;
        auto *grid = qvtest::child<qv::DataGrid>(window, QStringLiteral("DBGridEh1"));
        ASSERT_NE(grid, nullptr) << c.action;
        const qvtest::F1Result r = qvtest::pressF1(grid);
        EXPECT_TRUE(r.opened) << c.action;
        EXPECT_EQ(r.topic, c.topic) << c.action;
        EXPECT_EQ(r.page, c.page) << c.action;
        // the 帮助 button opens the same
        qvtest::child<QToolButton>(window, QStringLiteral("SpeedButton_help"))->click();
        ASSERT_NE(help_window, nullptr) << c.action;
        EXPECT_EQ(help_window->browser()->source(), c.page) << c.action;
        delete help_window;
    }

    // F1 in the name box of 部门信息 lists similar names: no help
    main->action(QStringLiteral("jcxx_bmxx"))->trigger();
    qvtest::pump();
    QMdiSubWindow *departments = main->mdiArea()->activeSubWindow();
    ASSERT_NE(departments, nullptr);
    auto *name = qvtest::child<QLineEdit>(departments, QStringLiteral("Edit1"));
    name->setText(QStringLiteral("部"));
    EXPECT_FALSE(qvtest::pressF1(name).opened);
    // the tree beside it hands F1 on to the window
    EXPECT_EQ(qvtest::pressF1(qvtest::child<QTreeView>(departments, QStringLiteral("TreeView1"))).page,
              page("basics.htm", "staff"));
    EXPECT_TRUE(rec().messages.isEmpty()) << rec().texts().join('|').toStdString();
}

TEST_F(HelpWindowTest, OpenedFromAModalDialogItBelongsToTheDialogUntilItCloses)
{
    showMain();
    QDialog dialog(main);
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.show();
    qvtest::pump();
    ASSERT_EQ(QApplication::activeModalWidget(), &dialog);

    qv::openHelpTopic(QStringLiteral("系统设置\\权限设置"));
    ASSERT_NE(help_window, nullptr);
    // a child of the modal dialog, so the dialog's modality does not block it
    EXPECT_EQ(help_window->parentWidget(), &dialog);
    EXPECT_TRUE(help_window->isVisible());
    EXPECT_EQ(shown(), page("settings.htm", "rights"));

    // taken back by the main window when asked for again after the dialog
    dialog.hide();
    qvtest::pump();
    qv::openHelpTopic(QStringLiteral("基础信息\\商品\\商品信息"));
    EXPECT_EQ(help_window->parentWidget(), main);
    EXPECT_TRUE(help_window->isVisible());
    EXPECT_EQ(shown(), page("basics.htm", "goods"));
    EXPECT_TRUE(sink.urls.isEmpty());
}

TEST_F(HelpWindowTest, AMissingHelpFolderIsReportedNotSilent)
{
    const QString program = qvtest::tempDir();
    const QByteArray saved = qgetenv("QUORVANE_PROGRAM_DIR");
    qputenv("QUORVANE_PROGRAM_DIR", program.toLocal8Bit());
    main->fzsz_helpExecute();
    qputenv("QUORVANE_PROGRAM_DIR", saved);
    EXPECT_EQ(help_window, nullptr);
    EXPECT_EQ(rec().texts(), QStringList{QStringLiteral("没有找到帮助文件") + QDir(program).absolutePath()
                                         + QStringLiteral("/help/index.htm!")});
    EXPECT_TRUE(sink.urls.isEmpty());
}

} // namespace
