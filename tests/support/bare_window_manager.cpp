/*
 * Runs a step that blocks in modal dialogs while a polling timer plays the operator. The step's
 * own nested event loops drive that timer, so a step that enters no event loop gets no answers and
 * yields no texts. Off X, an application-wide event filter clears Qt's active window as that
 * window hides; under X, activation is asynchronous, so the helpers wait for it with a timeout.
 * The display helpers pump events before returning, so a caller sees the settled state.
 */
#include "support/bare_window_manager.h"

#include "platform/core/messages.h"
#include "platform/ui/message_boxes.h"
#include "platform/ui/window_placement.h"
#include "support/ui.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPointer>
#include <QScopeGuard>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

namespace qvtest {

namespace {

bool underX() { return QGuiApplication::platformName() == QLatin1String("xcb"); }

/// The window manager that activates nothing when the active window closes.
class BareWindowManager : public QObject {
public:
    BareWindowManager() { qApp->installEventFilter(this); }
    ~BareWindowManager() override { qApp->removeEventFilter(this); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Only the active top-level window counts: hiding a child widget or an inactive window
        // leaves the activation as it is. Returning false lets the event go on to its receiver.
        if (event->type() == QEvent::Hide && watched->isWidgetType()) {
            auto *w = static_cast<QWidget *>(watched);
            if (w->isWindow() && QApplication::activeWindow() == w)
                QApplication::setActiveWindow(nullptr);
        }
        return false;
    }
};

} // namespace

QStringList underABareWindowManager(const std::function<void()> &step, const std::function<void(QWidget *)> &answer)
{
    // The previous service is kept and handed back by the scope guard, also when the step leaves
    // by an exception.
    std::unique_ptr<qv::MessageService> before = qv::installMessageService(qv::messageBoxService());
    const auto restore = qScopeGuard([&] { qv::installMessageService(std::move(before)); });
    std::unique_ptr<BareWindowManager> bare;
    if (!underX())
        bare = std::make_unique<BareWindowManager>();
    QStringList texts;
    // a modal window shown before the step (the counter's sale window) is the operator's own
    const QPointer<QWidget> ownModal = QApplication::activeModalWidget();
    // Guarded pointers turn null when a window is destroyed, so a later window at the same address
    // still counts as new.
    QList<QPointer<QWidget>> answered;
    int stuck = 0;
    QTimer operatorTimer;
    operatorTimer.setInterval(20);
    QObject::connect(&operatorTimer, &QTimer::timeout, [&] {
        QWidget *shown = QApplication::activeModalWidget();
        if (!shown || shown == ownModal || !shown->isVisible())
            return;
        if (answered.contains(shown)) {
            // At 20 ms a poll, the 101st poll after the answer, about two seconds on, fails the
            // test and closes the window, so that the step can return.
            if (++stuck > 100) { // an answer that did not close it
                ADD_FAILURE() << shown->metaObject()->className() << " stayed open";
                shown->close();
                stuck = 0;
            }
            return;
        }
        stuck = 0;
        // Recorded before the answer is queued, or the next poll could queue a second one.
        answered << shown;
        if (auto *box = qobject_cast<QMessageBox *>(shown))
            texts << box->text();
        // answered from the event loop: a window the answer opens runs its
        // own loop, in which this timer keeps polling
        QTimer::singleShot(0, shown, [&answer, shown] {
            if (underX()) {
                (void)QTest::qWaitForWindowActive(shown, 2000);
                (void)QTest::qWaitFor([shown] { return qv::openingSettled(shown); }, 3000);
            }
            answer(shown);
        });
    });
    operatorTimer.start();
    step();
    operatorTimer.stop();
    return texts;
}

void answerBox(QWidget *shown)
{
    auto *box = qobject_cast<QMessageBox *>(shown);
    if (!box)
        return;
    // Without a focused child, the key goes to the box itself.
    if (QAbstractButton *no = box->button(QMessageBox::No))
        QTest::mouseClick(no, Qt::LeftButton);
    else
        QTest::keyClick(box->focusWidget() ? box->focusWidget() : box, Qt::Key_Return);
}

void showActive(QWidget *window)
{
    window->show();
    window->raise();
    window->activateWindow();
    if (underX())
        (void)QTest::qWaitForWindowActive(window, 2000);
    else
        QApplication::setActiveWindow(window);
    pump();
}

QWidget *activeAfterwards(QWidget *expected)
{
    pump();
    if (underX())
        (void)QTest::qWaitFor([expected] { return QApplication::activeWindow() == expected; }, 1000);
    else
        pump();
    // After a timeout this is still whatever window is active, possibly null, for the caller to
    // compare.
    return QApplication::activeWindow();
}

} // namespace qvtest
