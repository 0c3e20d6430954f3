#pragma once
// The message service of the tests: records what the operator would see and
// answers in the test's place.
#include "platform/core/messages.h"

#include <QList>

namespace qv {

/// Test service: records every message, answers questions from a queue
/// (default answer when the queue is empty), and runs modal windows through a
/// script callback instead of a modal loop.
class MessageRecorder : public MessageService {
public:
    QList<Message> messages;
    QList<bool> answers;          ///< consumed front to back by questions
    /// Consumed front to back by questions inside a run; when empty, such a
    /// question takes its answer (是/否) from `answers`.
    QList<RunAnswer> runAnswers;
    bool defaultAnswer = true;
    /// Called instead of a modal loop; returns the dialog result. When unset,
    /// the dialog is rejected at once.
    std::function<int(QDialog *)> onModal;
    /// Called with each information or error message once it is recorded, while the
    /// box would be open (a test may do what the box does: take the focus).
    std::function<void(const QString &)> onInfo;
    QStringList modalClasses;     ///< class names of dialogs shown modally

    void info(const QString &text, QWidget *parent) override;
    bool question(const QString &text, const QString &caption, bool defaultYes, QWidget *parent) override;
    RunAnswer runQuestion(const QString &text, QWidget *parent) override;
    int exec(QDialog *dialog) override;
    /// Recorded as Message::Error under "错误"; texts() holds it too.
    void error(const QString &text, QWidget *parent) override;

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
