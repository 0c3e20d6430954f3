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
/// The default implementation shows real Qt dialogs; tests install a
/// recorder (see MessageRecorder) so no test waits on a modal loop.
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

/// The installed service (a QMessageBox one by default).
MessageService &messages();
/// Installs a service; returns the previous one. Pass nullptr to restore the default.
std::unique_ptr<MessageService> installMessageService(std::unique_ptr<MessageService> service);

// Shorthands used by every window.
void showInfo(const QString &text, QWidget *parent = nullptr);
bool askYesNo(const QString &text, QWidget *parent = nullptr);
/// The overwrite-question style with the caption "确认框".
bool askConfirm(const QString &text, QWidget *parent = nullptr);
int showModal(QDialog *dialog);

inline const QString kInfoCaption = QStringLiteral("信息框");
inline const QString kConfirmCaption = QStringLiteral("确认框");

/// Test service: records every message, answers questions from a queue
/// (default answer when the queue is empty), and runs modal windows through a
/// script callback instead of a modal loop.
class MessageRecorder : public MessageService {
public:
    QList<Message> messages;
    QList<bool> answers;          ///< consumed front to back by questions
    bool defaultAnswer = true;
    /// Called instead of a modal loop; returns the dialog result. When unset,
    /// the dialog is rejected at once.
    std::function<int(QDialog *)> onModal;
    QStringList modalClasses;     ///< class names of dialogs shown modally

    void info(const QString &text, QWidget *parent) override;
    bool question(const QString &text, const QString &caption, QWidget *parent) override;
    int exec(QDialog *dialog) override;

    QStringList texts() const;
    QString last() const { return messages.isEmpty() ? QString() : messages.last().text; }
    void clear() { messages.clear(); modalClasses.clear(); }
};

/// Installs a MessageRecorder for the lifetime of this guard.
class RecorderGuard {
public:
    RecorderGuard();
    ~RecorderGuard();
    MessageRecorder &operator*() { return *m_rec; }
    MessageRecorder *operator->() { return m_rec; }

private:
    MessageRecorder *m_rec;
    std::unique_ptr<MessageService> m_previous;
};

} // namespace qv
