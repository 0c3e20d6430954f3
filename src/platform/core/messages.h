#pragma once
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class QWidget;
class QDialog;

namespace qv {

/// The answer to a question asked inside a run (a row of an import): 是, 否,
/// or 中断, which ends the run as the progress window's 中断 does.
enum class RunAnswer { Yes, No, Stop };

/// One message seen by the operator (for the test recorder).
struct Message {
    enum Kind { Info, Question, Confirm, Error };
    Kind kind;
    QString caption;
    QString text;
    bool defaultYes = true; ///< a question's preselected answer
};

/// Where every message box and modal window of the program goes through.
/// The shorthands below hand the service a text already shortened by
/// messageText (so a recorder records what the operator reads).
/// A program with windows installs the message boxes (qv::useMessageBoxes,
/// platform/ui/message_boxes.h); tests install a recorder (MessageRecorder,
/// platform/ui/message_recorder.h) so no test waits on a modal loop. Code
/// below the windows only names the service: this layer links no widgets.
class MessageService {
public:
    virtual ~MessageService() = default;
    /// Information box, caption "信息框", one OK button.
    virtual void info(const QString &text, QWidget *parent) = 0;
    /// Yes/No question, caption "信息框" (or the caption given), 是 the
    /// button Enter presses unless `defaultYes` is false. True on Yes.
    virtual bool question(const QString &text, const QString &caption, bool defaultYes, QWidget *parent) = 0;
    /// A Yes/No question asked inside a run, with a third button 中断 that
    /// ends the run (Esc and the box's close button answer 中断 too). By
    /// default the Yes/No question's answer.
    virtual RunAnswer runQuestion(const QString &text, QWidget *parent);
    /// Shows a modal window and returns its result code.
    virtual int exec(QDialog *dialog) = 0;
    /// Error box, caption "错误", the error icon and one OK button: the
    /// application's error display (showError, showConnectionLost).
    virtual void error(const QString &text, QWidget *parent) = 0;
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
/// The same question with 否 as the answer Enter gives (a warning whose
/// default is not to go on).
bool askYesNo(const QString &text, bool defaultYes, QWidget *parent);
/// A question inside a run: 是, 否 or 中断 (runQuestion).
RunAnswer askInRun(const QString &text, QWidget *parent = nullptr);
/// The overwrite-question style with the caption "确认框".
bool askConfirm(const QString &text, QWidget *parent = nullptr);
int showModal(QDialog *dialog);
/// The application's error display, for an error no handler of a window
/// catches and for the refusals a window leaves to it: an error box reading
/// "发生如下异常：", a line break, then `text`.
void showError(const QString &text, QWidget *parent = nullptr);
/// The same box when a lost connection could not be opened again:
/// "数据库连接因网络问题已经中断,请重试：", a line break, then `why`.
void showConnectionLost(const QString &why, QWidget *parent = nullptr);

/// A value quoted in a message (a goods number read from a file, a name, a
/// server's answer) is shortened where it is put into the message, so the
/// message keeps its own wording whole around it: messageValue gives the
/// value whole up to kMessageMaxValueChars characters (every code and name a
/// register holds), else its beginning and its end with "…" between them.
inline constexpr int kMessageMaxValueChars = 100;
QString messageValue(const QString &value);

/// The bounds of a message's text, for safety: its lines, each line's
/// characters and the whole text's characters. A line holds a sentence with
/// a few values of messageValue's length and keeps far inside them; a value
/// quoted without messageValue may not, and would make a box wider or
/// taller than the screen.
inline constexpr int kMessageMaxLines = 20;
inline constexpr int kMessageMaxLineChars = 400;
inline constexpr int kMessageMaxChars = 1000;
/// `text` as a message box shows it: unchanged within the bounds; a line
/// longer than kMessageMaxLineChars keeps its beginning and its end with
/// "…" between them; lines past kMessageMaxLines give way to one line "…";
/// and a text still longer than kMessageMaxChars is cut there, ending in
/// "…". A character outside the basic plane is never split.
QString messageText(const QString &text);

inline const QString kInfoCaption = QStringLiteral("信息框");
inline const QString kConfirmCaption = QStringLiteral("确认框");
inline const QString kErrorCaption = QStringLiteral("错误");
inline const QString kUncaughtPrefix = QStringLiteral("发生如下异常：");
inline const QString kConnectionLostPrefix = QStringLiteral("数据库连接因网络问题已经中断,请重试：");

} // namespace qv
