#include "shell/help_window.h"

#include "platform/core/messages.h"
#include "platform/core/paths.h"
#include "platform/ui/tool_button.h"
#include "platform/ui/window_owner.h"
#include "shell/query_helpers.h"
#include "shell/sp_main.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHash>
#include <QPointer>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMdiSubWindow>
#include <QShortcut>
#include <QTextBrowser>
#include <QTextDocument>
#include <QToolButton>
#include <QVBoxLayout>

HelpWindow *help_window = nullptr;

namespace {

const QString kCaption = QStringLiteral("帮助");
const QString kMarker = QStringLiteral("help.CHM::");
const QString kTopicFile = QStringLiteral("topics.txt");
const char *const kTopicProperty = "qvHelpTopic";

/// The parts of a topic or a relative page path; empty when it would leave the folder.
QStringList pathParts(QString text)
{
    text.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const QStringList parts = text.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (const QString &p : parts)
        if (p.trimmed() == QLatin1String("..") || p.trimmed() == QLatin1String("."))
            return {};
    QStringList out;
    for (const QString &p : parts)
        out << p.trimmed();
    return out;
}

/// A page inside the help folder: "purchase.htm#receipt" → file URL with its
/// anchor; an invalid URL when the page would leave the folder or is missing.
QUrl folderPage(const QString &relative)
{
    const qsizetype hash = relative.indexOf(QLatin1Char('#'));
    const QStringList parts = pathParts(hash < 0 ? relative : relative.left(hash));
    if (parts.isEmpty())
        return {};
    const QString file = qv::help::helpFolder() + QLatin1Char('/') + parts.join(QLatin1Char('/'));
    if (!QFileInfo(file).isFile())
        return {};
    QUrl url = QUrl::fromLocalFile(file);
    if (hash >= 0 && hash + 1 < relative.size())
        url.setFragment(relative.mid(hash + 1).trimmed());
    return url;
}

/// help/topics.txt: "topic = page" per line, '#' starts a comment line.
/// Read at every look-up: it is small, and the folder may be updated while
/// the program runs.
QHash<QString, QString> topicMap()
{
    QHash<QString, QString> map;
    QFile f(qv::help::helpFolder() + QLatin1Char('/') + kTopicFile);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return map;
    const QStringList lines = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
    for (const QString &raw : lines) {
        const QString line = raw.trimmed();
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')) || eq <= 0)
            continue;
        const QStringList key = pathParts(line.left(eq));
        if (!key.isEmpty())
            map.insert(key.join(QLatin1Char('\\')), line.mid(eq + 1).trimmed());
    }
    return map;
}

/// What serves a topic: the entry (own page path or topics.txt key) and its page.
struct Resolved {
    QString entry;
    QUrl page;
};

Resolved resolve(const QString &topic)
{
    QString text = topic.trimmed();
    if (text.endsWith(QLatin1String(".htm"), Qt::CaseInsensitive))
        text.chop(4);
    QStringList parts = pathParts(text);
    if (parts.isEmpty())
        return {};
    // a page written for this very window
    const QString own = parts.join(QLatin1Char('/')) + QStringLiteral(".htm");
    if (const QUrl page = folderPage(own); page.isValid())
        return {own, page};
    // the longest entry of the map that begins the topic: its workflow at least
    const QHash<QString, QString> map = topicMap();
    for (; !parts.isEmpty(); parts.removeLast()) {
        const QString key = parts.join(QLatin1Char('\\'));
        const auto it = map.constFind(key);
        if (it == map.constEnd())
            continue;
        if (const QUrl page = folderPage(*it); page.isValid())
            return {key, page};
    }
    return {};
}

/// The window a widget belongs to for F1: its MDI child, else its top-level window.
QWidget *helpWindowOf(QWidget *w)
{
    for (; w; w = w->parentWidget())
        if (w->isWindow() || qobject_cast<QMdiSubWindow *>(w))
            return w;
    return nullptr;
}

/// The window's own help button: SpeedButton_help, else a button captioned
/// "帮助&…" (the second page's of a two-page window, the counter's 帮助&H);
/// visible in the window and enabled (a button of a window opened inside
/// it, or of a hidden page, does not count).
QAbstractButton *ownHelpButton(QWidget *window)
{
    QAbstractButton *captioned = nullptr;
    const auto buttons = window->findChildren<QAbstractButton *>();
    for (QAbstractButton *b : buttons) {
        if (helpWindowOf(b) != window || !b->isEnabled() || !b->isVisibleTo(window))
            continue;
        if (b->objectName() == QLatin1String("SpeedButton_help"))
            return b;
        if (!captioned && b->text().startsWith(QStringLiteral("帮助&")))
            captioned = b;
    }
    return captioned;
}

/// F1 that reached a window unhandled: the key event travels from the focused
/// box up to its window, and every receiver passes the application's filters.
class HelpKey : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress || !watched->isWidgetType())
            return false;
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() != Qt::Key_F1 || (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
            return false;
        auto *w = static_cast<QWidget *>(watched);
        if (helpWindowOf(w) != w)
            return false; // not yet at the window: a box inside may still take it
        return qv::help::openWindowHelp(w);
    }
};

HelpWindow *showPageFor(const QUrl &page, const QString &topic);

QWidget *helpOwner()
{
    // a child of the running modal dialog is not blocked by it
    if (QWidget *modal = QApplication::activeModalWidget())
        return modal;
    return sp_main_frm;
}

} // namespace

// ---------------------------------------------------------------------------
// The window

HelpWindow::HelpWindow(QWidget *parent)
    : QWidget(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint
                          | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("HelpWindow"));
    setWindowTitle(kCaption);
    setAttribute(Qt::WA_DeleteOnClose);
    resize(820, 640);

    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(0);
    auto *bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("ToolBar1"));
    auto *barLay = new QHBoxLayout(bar);
    barLay->setContentsMargins(4, 2, 4, 2);
    m_contents = qv::toolBarButton(bar, QStringLiteral("ContentsButton"), QStringLiteral("目录&M"));
    m_back = qv::toolBarButton(bar, QStringLiteral("BackButton"), QStringLiteral("后退&B"));
    m_forward = qv::toolBarButton(bar, QStringLiteral("ForwardButton"), QStringLiteral("前进&F"));
    m_close = qv::toolBarButton(bar, QStringLiteral("CloseButton"), QStringLiteral("关闭&Q"));
    for (QToolButton *b : {m_contents, m_back, m_forward, m_close}) {
        b->setAutoRaise(true);
        barLay->addWidget(b);
    }
    barLay->addStretch();
    lay->addWidget(bar);

    m_browser = new QTextBrowser(this);
    m_browser->setObjectName(QStringLiteral("HelpBrowser"));
    // links are followed here only: nothing is handed to the desktop
    m_browser->setOpenLinks(false);
    m_browser->setOpenExternalLinks(false);
    m_browser->setSearchPaths({qv::help::helpFolder()});
    m_browser->document()->setDocumentMargin(12);
    lay->addWidget(m_browser, 1);

    connect(m_contents, &QToolButton::clicked, this, &HelpWindow::ContentsClick);
    connect(m_back, &QToolButton::clicked, this, &HelpWindow::BackClick);
    connect(m_forward, &QToolButton::clicked, this, &HelpWindow::ForwardClick);
    connect(m_close, &QToolButton::clicked, this, &QWidget::close);
    connect(m_browser, &QTextBrowser::anchorClicked, this, &HelpWindow::linkClicked);
    connect(m_browser, &QTextBrowser::historyChanged, this, &HelpWindow::updateButtons);
    connect(m_browser, &QTextBrowser::sourceChanged, this, [this] {
        const QString title = m_browser->documentTitle();
        setWindowTitle(title.isEmpty() ? kCaption : kCaption + QStringLiteral(" - ") + title);
    });
    new QShortcut(QKeySequence::Back, this, this, &HelpWindow::BackClick);
    new QShortcut(QKeySequence::Forward, this, this, &HelpWindow::ForwardClick);
    new QShortcut(QKeySequence(Qt::Key_Escape), this, this, &QWidget::close);
    updateButtons();
}

HelpWindow::~HelpWindow()
{
    if (help_window == this)
        help_window = nullptr;
}

void HelpWindow::showPage(const QUrl &page)
{
    m_browser->setSource(page);
    updateButtons();
}

void HelpWindow::ContentsClick()
{
    showPage(qv::help::contentsPage());
}

void HelpWindow::BackClick()
{
    m_browser->backward();
}

void HelpWindow::ForwardClick()
{
    m_browser->forward();
}

void HelpWindow::linkClicked(const QUrl &link)
{
    const QUrl target = m_browser->source().resolved(link);
    if (target.isLocalFile() && qv::help::isHelpPage(target)) {
        showPage(target);
        return;
    }
    if (target.isLocalFile())
        qv::showInfo(QStringLiteral("没有找到帮助页面%1!").arg(QDir::toNativeSeparators(target.toLocalFile())), this);
    else
        qv::showInfo(QStringLiteral("帮助窗口只打开本软件的帮助页面,不能打开%1!").arg(link.toString()), this);
}

void HelpWindow::updateButtons()
{
    m_back->setEnabled(m_browser->isBackwardAvailable());
    m_forward->setEnabled(m_browser->isForwardAvailable());
}

// ---------------------------------------------------------------------------
// Topics and pages

namespace qv::help {

QString helpFolder()
{
    return qv::programDir() + QStringLiteral("/help");
}

QUrl contentsPage()
{
    return QUrl::fromLocalFile(helpFolder() + QStringLiteral("/index.htm"));
}

QUrl topicPage(const QString &topic)
{
    const Resolved r = resolve(topic);
    return r.page.isValid() ? r.page : contentsPage();
}

QString topicEntry(const QString &topic) { return resolve(topic).entry; }

QString topicOfHelpArgument(const QString &argument)
{
    const qsizetype at = argument.indexOf(kMarker, 0, Qt::CaseInsensitive);
    return at < 0 ? QString() : argument.mid(at + kMarker.size());
}

QUrl pageForHelpArgument(const QString &argument) { return topicPage(topicOfHelpArgument(argument)); }

bool isHelpPage(const QUrl &page)
{
    if (!page.isLocalFile())
        return false;
    const QFileInfo file(page.toLocalFile());
    const QString folder = QFileInfo(helpFolder()).canonicalFilePath();
    return file.isFile() && !folder.isEmpty() && file.canonicalFilePath().startsWith(folder + QLatin1Char('/'));
}

HelpWindow *showHelp(const QUrl &page) { return showPageFor(page, QString()); }

HelpWindow *showTopic(const QString &topic) { return showPageFor(topicPage(topic), topic); }

void setWindowTopic(QWidget *window, const QString &topic)
{
    installHelpKey();
    window->setProperty(kTopicProperty, topic);
}

QString windowTopic(const QWidget *window) { return window->property(kTopicProperty).toString(); }

bool openWindowHelp(QWidget *window)
{
    if (!window)
        return false;
    if (const QString topic = windowTopic(window); !topic.isEmpty()) {
        showTopic(topic);
        return true;
    }
    if (QAbstractButton *b = ownHelpButton(window)) {
        b->click();
        return true;
    }
    return false;
}

void installHelpKey()
{
    static QPointer<HelpKey> key;
    if (key || !qApp)
        return;
    key = new HelpKey(qApp);
    qApp->installEventFilter(key);
}

} // namespace qv::help

namespace {

HelpWindow *showPageFor(const QUrl &page, const QString &topic)
{
    if (!qv::help::isHelpPage(page)) {
        qv::showInfo(QStringLiteral("没有找到帮助文件%1!").arg(QDir::toNativeSeparators(page.toLocalFile())),
                     QApplication::activeModalWidget());
        return nullptr;
    }
    QWidget *owner = helpOwner();
    if (!help_window) {
        help_window = new HelpWindow(owner);
    } else if (help_window->parentWidget() != owner) {
        const QRect where = help_window->geometry();
        help_window->setParent(owner, help_window->windowFlags());
        help_window->setGeometry(where);
    }
    // not minimised above a window that is never minimised (a modal dialog,
    // the counter's sale window): it would vanish there
    qv::keepFromMinimisedLikeItsOwner(help_window);
    help_window->setTopic(topic);
    help_window->showPage(page);
    help_window->show();
    help_window->raise();
    help_window->activateWindow();
    return help_window;
}

} // namespace
