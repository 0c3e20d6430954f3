#pragma once
// The operator's message boxes: information with 确定, questions with 是/否
// (and 中断 for a question inside a run).
#include <QString>

#include <memory>

class QMessageBox;
class QWidget;

namespace qv {

class MessageService;

/// Makes Qt message boxes the program's message service (and its default,
/// see qv::setDefaultMessageService). Called once a QApplication exists.
void useMessageBoxes();
/// The service useMessageBoxes installs: real boxes and modal loops. When a
/// box or a modal window it shows closes, the MDI window that opened it is
/// the active one again (KeepOpenerActive).
std::unique_ptr<MessageService> messageBoxService();

/// Keeps the MDI window that opens a modal window in front while the modal
/// window is shown and after it closes. The opener is the sub-window holding
/// `parent`, or, without one, the active sub-window of the active main
/// window. The main window gives its focus back, when it is activated again,
/// to the widget that last had it, and the sub-window holding that widget
/// comes to the front: a click on a tool button takes no focus, so the focus
/// may still stand in another window. The guard puts it inside the opener
/// first and makes the opener active again at its end, unless the modal
/// window opened a window of its own meanwhile or the opener was closed.
class KeepOpenerActive {
public:
    explicit KeepOpenerActive(QWidget *parent);
    ~KeepOpenerActive();
    KeepOpenerActive(const KeepOpenerActive &) = delete;
    KeepOpenerActive &operator=(const KeepOpenerActive &) = delete;

private:
    struct Private;
    std::unique_ptr<Private> d;
};

/// The box the service shows: `text` under `caption`, with 确定 or (a
/// `question`) 是 and 否; never narrower than its caption needs in the
/// title bar (titleWidth).
std::unique_ptr<QMessageBox> makeMessageBox(const QString &text, const QString &caption, bool question,
                                            QWidget *parent, bool defaultYes = true);
/// The application's error display: `text` under "错误" with the error
/// icon and 确定.
std::unique_ptr<QMessageBox> makeErrorBox(const QString &text, QWidget *parent);

} // namespace qv
