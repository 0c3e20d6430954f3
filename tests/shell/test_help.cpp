// The program's own help: every page and link of the help folder, the topics
// of the windows landing on their pages (their workflow's when they have none
// of their own), and the help window opened from a document list, the menu
// and a modal dialog, with nothing handed to the desktop.
#include "shell_fixture.h"

#include "documents/doc_family.h"
#include "platform/core/paths.h"
#include "sales/sp_xschgl.h"
#include "shell/help_window.h"
#include "shell/query_helpers.h"
#include "shell/sp_rights.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <QToolButton>

void qv_register_all_windows();

namespace {

QUrl page(const QString &file, const QString &anchor = QString())
{
    QUrl url = QUrl::fromLocalFile(qv::help::helpFolder() + QLatin1Char('/') + file);
    if (!anchor.isEmpty())
        url.setFragment(anchor);
    return url;
}

/// What a help page holds, as the help window reads it.
struct PageContent {
    QString title;
    QSet<QString> anchors;
    QList<QUrl> links; ///< resolved against the page
};

PageContent readPage(const QString &file)
{
    QFile f(file);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << file.toStdString();
    QTextDocument doc;
    doc.setHtml(QString::fromUtf8(f.readAll()));
    PageContent out;
    out.title = doc.metaInformation(QTextDocument::DocumentTitle);
    const QUrl base = QUrl::fromLocalFile(file);
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            for (const QString &name : format.anchorNames())
                out.anchors.insert(name);
            if (format.isAnchor() && !format.anchorHref().isEmpty())
                out.links << base.resolved(QUrl(format.anchorHref()));
        }
    return out;
}

QHash<QString, PageContent> allPages()
{
    QHash<QString, PageContent> pages;
    const QDir dir(qv::help::helpFolder());
    for (const QFileInfo &fi : dir.entryInfoList({QStringLiteral("*.htm")}, QDir::Files))
        pages.insert(fi.canonicalFilePath(), readPage(fi.absoluteFilePath()));
    return pages;
}

/// Empty when `url` is a help page (with the anchor it names); else why not.
QString unresolved(const QUrl &url, const QHash<QString, PageContent> &pages)
{
    if (!qv::help::isHelpPage(url))
        return QStringLiteral("no help page ") + url.toString();
    const QString file = QFileInfo(url.toLocalFile()).canonicalFilePath();
    if (!url.fragment().isEmpty() && !pages.value(file).anchors.contains(url.fragment()))
        return QStringLiteral("no anchor ") + url.toString();
    return {};
}

TEST(HelpPages, EveryLinkAndEveryTopicLineLandsOnAPageOfTheHelp)
{
    const QHash<QString, PageContent> pages = allPages();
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
    const QHash<QString, PageContent> pages = allPages();
    const QList<const qv::docs::DocFamily *> families = qv::docs::registeredFamilies();
    ASSERT_GE(families.size(), 6);
    QStringList faults;
    for (const qv::docs::DocFamily *f : families) {
        for (const QString &topic : {f->kind.helpTopic, f->settings.helpTopic}) {
            const QUrl shown = qv::help::topicPage(topic);
            if (topic.isEmpty() || shown.fragment().isEmpty())
                faults << f->kind.code + QStringLiteral(" ") + topic + QStringLiteral(" shows ") + shown.toString();
            else if (const QString why = unresolved(shown, pages); !why.isEmpty())
                faults << f->kind.code + QStringLiteral(": ") + why;
        }
    }
    EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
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
        {QStringLiteral("采购管理\\采购付款\\付款单明细表"), page("purchase.htm")},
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
