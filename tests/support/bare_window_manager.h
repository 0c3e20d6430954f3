#pragma once
// Steps run with the program's real message boxes and modal loops under a
// window manager that activates no window when the active one closes, as
// openbox was seen to (the focus left on the window manager itself): a
// window the program does not activate again takes no keys.
#include <QStringList>

#include <functional>

class QWidget;

namespace qvtest {

/// Runs `step` with the real message boxes and modal loops: every modal
/// window the step opens is answered by `answer` from the event loop (a
/// window the answer opens runs its own loop and is answered in turn), and
/// whenever the active window closes no window is active until the program
/// activates one. The message boxes' texts, in the order shown. Under X
/// (QT_QPA_PLATFORM=xcb) the real window manager decides instead.
QStringList underABareWindowManager(const std::function<void()> &step, const std::function<void(QWidget *)> &answer);
/// The operator's answer to a message box: its 否 when it has one, else its
/// default button (Enter). Any other window is left alone.
void answerBox(QWidget *shown);
/// Shows top-level `window` and makes it the active window (under X as the
/// window manager grants it).
void showActive(QWidget *window);
/// The active window once the event loop ran after a step (under X waiting
/// up to a second for `expected`).
QWidget *activeAfterwards(QWidget *expected);

} // namespace qvtest
