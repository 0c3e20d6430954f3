#pragma once
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class QWidget;
class QDialog;

namespace qv {

/// One message seen by the operator (for the test recorder).
struct Message {
    enum Kind { Info, Question, Confirm };
    Kind kind;
    QString caption;
    QString text;
};

/// Where every message box and modal window of the program goes through.
/// A program with windows installs the message boxes (qv::useMessageBoxes,
/// platform/ui/message_boxes.h); tests install a recorder (MessageRecorder,
/// platform/ui/message_recorder.h) so no test waits on a modal loop. Code
/// below the windows only names the service: this layer links no widgets.
class MessageService {
public:
    virtual ~MessageService() = default;
    /// Information box, caption "信息框", one OK button.
    virtual void info(const QString &text, QWidget *parent) = 0;
    /// Yes/No question, caption "信息框" (or the caption given). True on Yes.
    virtual bool question(const QString &text, const QString &caption, QWidget *parent) = 0;
    /// Shows a modal window and returns its result code.
    virtual int exec(QDialog *dialog) = 0;
};

/// The installed service. Until a program installs one, messages go to the
/// log, questions are answered No and modal windows are rejected.
MessageService &messages();
/// Installs a service; returns the previous one. Pass nullptr to restore the default.
std::unique_ptr<MessageService> installMessageService(std::unique_ptr<MessageService> service);
/// Makes `make` the default (what installMessageService(nullptr) installs)
/// and installs what it makes.
void setDefaultMessageService(std::function<std::unique_ptr<MessageService>()> make);

// Shorthands used by every window.
void showInfo(const QString &text, QWidget *parent = nullptr);
bool askYesNo(const QString &text, QWidget *parent = nullptr);
/// The overwrite-question style with the caption "确认框".
bool askConfirm(const QString &text, QWidget *parent = nullptr);
int showModal(QDialog *dialog);

inline const QString kInfoCaption = QStringLiteral("信息框");
inline const QString kConfirmCaption = QStringLiteral("确认框");

} // namespace qv
