#include "platform/core/messages.h"

#include <QDialog>
#include <QMessageBox>
#include <QPushButton>

namespace qv {

namespace {

class BoxService : public MessageService {
public:
    void info(const QString &text, QWidget *parent) override
    {
        QMessageBox box(QMessageBox::Information, kInfoCaption, text, QMessageBox::Ok, parent);
        box.button(QMessageBox::Ok)->setText(QStringLiteral("确定"));
        box.exec();
    }
    bool question(const QString &text, const QString &caption, QWidget *parent) override
    {
        QMessageBox box(QMessageBox::Information, caption, text, QMessageBox::Yes | QMessageBox::No, parent);
        box.button(QMessageBox::Yes)->setText(QStringLiteral("是"));
        box.button(QMessageBox::No)->setText(QStringLiteral("否"));
        return box.exec() == QMessageBox::Yes;
    }
    int exec(QDialog *dialog) override { return dialog->exec(); }
};

std::unique_ptr<MessageService> &current()
{
    static std::unique_ptr<MessageService> service = std::make_unique<BoxService>();
    return service;
}

} // namespace

MessageService &messages() { return *current(); }

std::unique_ptr<MessageService> installMessageService(std::unique_ptr<MessageService> service)
{
    if (!service)
        service = std::make_unique<BoxService>();
    std::swap(current(), service);
    return service;
}

void showInfo(const QString &text, QWidget *parent) { messages().info(text, parent); }
bool askYesNo(const QString &text, QWidget *parent) { return messages().question(text, kInfoCaption, parent); }
bool askConfirm(const QString &text, QWidget *parent) { return messages().question(text, kConfirmCaption, parent); }
int showModal(QDialog *dialog) { return messages().exec(dialog); }

void MessageRecorder::info(const QString &text, QWidget *)
{
    messages.append({Message::Info, kInfoCaption, text});
}

bool MessageRecorder::question(const QString &text, const QString &caption, QWidget *)
{
    messages.append({caption == kConfirmCaption ? Message::Confirm : Message::Question, caption, text});
    return answers.isEmpty() ? defaultAnswer : answers.takeFirst();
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
    m_rec = rec.get();
    m_previous = installMessageService(std::move(rec));
}

RecorderGuard::~RecorderGuard() { installMessageService(std::move(m_previous)); }

} // namespace qv
