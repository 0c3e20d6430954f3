#include "platform/ui/message_boxes.h"

#include "platform/core/messages.h"
#include "platform/ui/window_placement.h"

#include <QDialog>
#include <QGridLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QSpacerItem>

namespace qv {

namespace {

class BoxService : public MessageService {
public:
    void info(const QString &text, QWidget *parent) override
    {
        makeMessageBox(text, kInfoCaption, false, parent)->exec();
    }
    bool question(const QString &text, const QString &caption, QWidget *parent) override
    {
        return makeMessageBox(text, caption, true, parent)->exec() == QMessageBox::Yes;
    }
    int exec(QDialog *dialog) override { return dialog->exec(); }
};

} // namespace

std::unique_ptr<QMessageBox> makeMessageBox(const QString &text, const QString &caption, bool question, QWidget *parent)
{
    auto box = std::make_unique<QMessageBox>(QMessageBox::Information, caption, text,
                                             question ? QMessageBox::Yes | QMessageBox::No : QMessageBox::Ok, parent);
    if (question) {
        box->button(QMessageBox::Yes)->setText(QStringLiteral("是"));
        box->button(QMessageBox::No)->setText(QStringLiteral("否"));
    } else {
        box->button(QMessageBox::Ok)->setText(QStringLiteral("确定"));
    }
    // A box sizes itself to its text and takes no other width; a short text
    // ("开班成功!") would leave its caption cut in the title bar. The box's
    // layout gets a strut as wide as the title bar needs, which the box's
    // own sizing counts in.
    if (auto *grid = qobject_cast<QGridLayout *>(box->layout()))
        grid->addItem(new QSpacerItem(titleWidth(box.get()), 0, QSizePolicy::Fixed, QSizePolicy::Minimum),
                      grid->rowCount(), 0, 1, grid->columnCount());
    return box;
}

void useMessageBoxes()
{
    setDefaultMessageService([] { return std::make_unique<BoxService>(); });
}

} // namespace qv
