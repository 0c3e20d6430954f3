#include "platform/ui/message_boxes.h"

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

} // namespace

void useMessageBoxes()
{
    setDefaultMessageService([] { return std::make_unique<BoxService>(); });
}

} // namespace qv
