/*
 * Answers message calls without opening a box: each call is logged and settled at once from queued
 * answers, defaults or callbacks, while the guard swaps the recorder in and later puts the earlier
 * service back.
 */
#include "platform/ui/message_recorder.h"

#include <QDialog>

namespace qv {

void MessageRecorder::info(const QString &text, QWidget *)
{
    messages.append({Message::Info, kInfoCaption, text});
    if (onInfo)
        onInfo(text);
}

bool MessageRecorder::question(const QString &text, const QString &caption, bool defaultYes, QWidget *)
{
    // defaultYes is only logged; the reply comes from the queue or defaultAnswer.
    messages.append({caption == kConfirmCaption ? Message::Confirm : Message::Question, caption, text, defaultYes});
    return answers.isEmpty() ? defaultAnswer : answers.takeFirst();
}

RunAnswer MessageRecorder::runQuestion(const QString &text, QWidget *parent)
{
    // question() does the logging on this path, so the message is recorded once; Stop can only
    // come from runAnswers.
    if (runAnswers.isEmpty())
        return question(text, kInfoCaption, true, parent) ? RunAnswer::Yes : RunAnswer::No;
    messages.append({Message::Question, kInfoCaption, text, true});
    return runAnswers.takeFirst();
}

void MessageRecorder::error(const QString &text, QWidget *)
{
    messages.append({Message::Error, kErrorCaption, text});
    if (onInfo)
        onInfo(text);
}

int MessageRecorder::exec(QDialog *dialog)
{
    modalClasses.append(QString::fromLatin1(dialog->metaObject()->className()));
    if (onModal)
        return onModal(dialog);
    return QDialog::Rejected;
}

QStringList MessageRecorder::texts() const
{
    QStringList out;
    for (const Message &m : messages)
        out << m.text;
    return out;
}

RecorderGuard::RecorderGuard()
{
    auto rec = std::make_unique<MessageRecorder>();
    // Taken before the move below empties rec; this pointer does not own the recorder.
    m_rec = rec.get();
    m_previous = installMessageService(std::move(rec));
}

RecorderGuard::~RecorderGuard() { installMessageService(std::move(m_previous)); }

} // namespace qv
