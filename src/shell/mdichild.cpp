#include "shell/mdichild.h"

#include "platform/ui/child_links.h"
#include "shell/help_window.h"
#include "shell/main_window_host.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QMdiArea>
#include <QStyle>

namespace {
QList<MdiChild *> &liveChildren()
{
    static QList<MdiChild *> all;
    return all;
}
} // namespace

MdiChild::MdiChild(const QString &name, const QString &caption) : m_body(new QWidget)
{
    setObjectName(name);
    setWindowTitle(caption);
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowIcon(style()->standardIcon(QStyle::SP_FileIcon));
    m_body->setObjectName(name + QStringLiteral("_body"));
    setWidget(m_body);
    liveChildren().append(this);
    qv::help::installHelpKey(); // F1 opens the window's help (shell/help_window.h)
    connect(this, &QMdiSubWindow::windowStateChanged, this, &MdiChild::onWindowStateChanged);
}

MdiChild::~MdiChild()
{
    // the sub-window's own destructor still changes its state, and its
    // children still signal as they go (a grid emptied, the focus leaving a
    // box): no slot or handler of the window may run then
    disconnect(this, &QMdiSubWindow::windowStateChanged, this, nullptr);
    qv::cutChildLinks(this);
    liveChildren().removeOne(this);
    if (m_clearInstance)
        m_clearInstance();
}

QString MdiChild::key() const
{
    const QString cls = m_declaredClass.isEmpty() ? QString::fromLatin1(metaObject()->className()) : m_declaredClass;
    return cls + QLatin1Char('|') + objectName();
}

QString MdiChild::announcement() const { return windowTitle() + QLatin1Char('=') + key(); }

QList<MdiChild *> MdiChild::openChildren() { return liveChildren(); }

MdiChild *MdiChild::findByKey(const QString &key)
{
    for (MdiChild *c : liveChildren())
        if (c->key() == key)
            return c;
    return nullptr;
}

void MdiChild::attachToMainWindow()
{
    if (qv::MainWindowHost *host = qv::mainWindowHost())
        host->hostMdiArea()->addSubWindow(this);
    show();
}

void MdiChild::activateChild()
{
    if (isMinimized())
        showNormal();
    if (QMdiArea *area = mdiArea()) {
        if (area->activeSubWindow() == this && windowState().testFlag(Qt::WindowActive)) {
            // already in front: re-announce so the tab strip follows
            onWindowStateChanged(Qt::WindowNoState, windowState());
            return;
        }
        area->setActiveSubWindow(this);
    } else {
        raise();
        activateWindow();
    }
    raise();
}

void MdiChild::onWindowStateChanged(Qt::WindowStates oldState, Qt::WindowStates newState)
{
    // a child being minimised stays minimised, even when the area keeps it active
    if (!newState.testFlag(Qt::WindowActive) || oldState.testFlag(Qt::WindowActive) || m_closing
        || newState.testFlag(Qt::WindowMinimized))
        return;
    if (mdiArea() && !newState.testFlag(Qt::WindowMaximized))
        showMaximized();
    announce(1);
    activated();
}

void MdiChild::announce(int what)
{
    qv::MainWindowHost *host = qv::mainWindowHost();
    if (!host || !mdiArea() || mdiArea() != host->hostMdiArea())
        return;
    try {
        host->hostAnnounce(what, announcement());
    } catch (...) {
        // the tab strip is a convenience: a failure there never stops the window
    }
}

void MdiChild::closeEvent(QCloseEvent *event)
{
    if (m_closing) {
        QMdiSubWindow::closeEvent(event);
        return;
    }
    if (!canClose()) {
        event->ignore();
        return;
    }
    m_closing = true;
    announce(2);
    closing();
    if (m_clearInstance) {
        m_clearInstance();
        m_clearInstance = nullptr;
    }
    QMdiSubWindow::closeEvent(event);
}

void MdiChild::withoutBorderIcons()
{
    setWindowFlags((windowFlags() | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
                   & ~(Qt::WindowMinMaxButtonsHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint
                       | Qt::WindowShadeButtonHint | Qt::WindowContextHelpButtonHint));
}

bool MdiChild::hasBorderIcons() const
{
    const Qt::WindowFlags f = windowFlags();
    return !f.testFlag(Qt::CustomizeWindowHint)
           || (f & (Qt::WindowMinMaxButtonsHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint));
}

void MdiChild::closeOnEscape(QWidget *w)
{
    if (!w)
        return;
    m_escapeWidgets.append(w);
    w->installEventFilter(this);
}

bool MdiChild::event(QEvent *event)
{
    // A window of the frame placed inside another one (a page of a window of
    // pages) has no MDI area that ever deactivates it: as a sub-window it
    // would take the focus back to its own box whenever the main window is
    // activated again (after any dialog), and the window holding it would
    // come to the front over the one the operator works in. Such a page
    // keeps only a plain widget's share of the activation.
    if ((event->type() == QEvent::WindowActivate || event->type() == QEvent::WindowDeactivate) && isEmbedded())
        return QWidget::event(event);
    return QMdiSubWindow::event(event);
}

bool MdiChild::isEmbedded() const
{
    return !mdiArea() && !isWindow();
}

bool MdiChild::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape
        && m_escapeWidgets.contains(watched)) {
        close();
        return true;
    }
    return QMdiSubWindow::eventFilter(watched, event);
}
