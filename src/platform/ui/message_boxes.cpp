#include "platform/ui/message_boxes.h"

#include "platform/core/messages.h"
#include "platform/ui/bare_dialog.h"
#include "platform/ui/window_owner.h"
#include "platform/ui/window_placement.h"

#include <QApplication>
#include <QDialog>
#include <QGridLayout>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QSpacerItem>

namespace qv {

namespace {

class BoxService : public MessageService {
public:
    void info(const QString &text, QWidget *parent) override
    {
        const KeepOpenerActive keep(parent);
        shown(makeMessageBox(text, kInfoCaption, false, parent).get());
    }
    bool question(const QString &text, const QString &caption, bool defaultYes, QWidget *parent) override
    {
        const KeepOpenerActive keep(parent);
        return shown(makeMessageBox(text, caption, true, parent, defaultYes).get()) == QMessageBox::Yes;
    }
    RunAnswer runQuestion(const QString &text, QWidget *parent) override
    {
        const KeepOpenerActive keep(parent);
        std::unique_ptr<QMessageBox> box = makeMessageBox(text, kInfoCaption, true, parent);
        QPushButton *stop = box->addButton(QStringLiteral("中断"), QMessageBox::RejectRole);
        box->setEscapeButton(stop);
        shown(box.get());
        if (box->clickedButton() == box->button(QMessageBox::Yes))
            return RunAnswer::Yes;
        if (box->clickedButton() == box->button(QMessageBox::No))
            return RunAnswer::No;
        return RunAnswer::Stop; // 中断, Esc or the close button
    }
    void error(const QString &text, QWidget *parent) override
    {
        const KeepOpenerActive keep(parent);
        shown(makeErrorBox(text, parent).get());
    }
    int exec(QDialog *dialog) override
    {
        const KeepOpenerActive keep(dialog->parentWidget());
        return shown(dialog);
    }

private:
    /// Every modal window, box or dialog, stands above the window in front
    /// (which it blocks), never stays minimised, and once closed gives the
    /// activation back to the window it was opened over.
    static int shown(QDialog *dialog)
    {
        belongToWindowInFront(dialog);
        keepFromMinimised(dialog);
        const GiveActivationBack back(dialog);
        return dialog->exec();
    }
};

/// Puts the focus of the opener's main window inside the opener when it
/// stands in another sub-window (or nowhere); focus outside the sub-windows
/// (the main window's tree, its tab strip) stays where it is.
void focusInside(QMdiSubWindow *sub)
{
    const QWidget *focused = sub->window()->focusWidget();
    if (focused && (focused == sub || sub->isAncestorOf(focused)))
        return;
    if (focused && sub->mdiArea() && !sub->mdiArea()->isAncestorOf(focused))
        return;
    QWidget *target = sub->focusWidget();
    if (!target || !sub->isAncestorOf(target))
        target = sub->widget() ? sub->widget() : sub;
    target->setFocus(Qt::OtherFocusReason);
}

} // namespace

struct KeepOpenerActive::Private {
    QPointer<QMdiArea> area;
    QPointer<QMdiSubWindow> opener;
    QList<QMdiSubWindow *> before; ///< the sub-windows open when the modal window opened
};

KeepOpenerActive::KeepOpenerActive(QWidget *parent) : d(std::make_unique<Private>())
{
    for (QWidget *w = parent; w && !d->opener; w = w->parentWidget())
        if (auto *sub = qobject_cast<QMdiSubWindow *>(w); sub && sub->mdiArea())
            d->opener = sub;
    if (d->opener) {
        d->area = d->opener->mdiArea();
    } else {
        // a nested dialog's own parent leads to no sub-window: its opener is
        // a dialog, which Qt activates again by itself
        QWidget *top = parent ? parent->window() : QApplication::activeWindow();
        if (!top)
            return;
        d->area = top->findChild<QMdiArea *>();
        if (!d->area)
            return;
        d->opener = d->area->activeSubWindow();
    }
    if (!d->opener)
        return;
    d->before = d->area->subWindowList();
    focusInside(d->opener);
}

KeepOpenerActive::~KeepOpenerActive()
{
    if (!d->area || !d->opener)
        return;
    QMdiSubWindow *now = d->area->activeSubWindow();
    if (now && !d->before.contains(now))
        return; // the modal window opened a window of its own
    if (now != d->opener)
        d->area->setActiveSubWindow(d->opener);
    focusInside(d->opener);
}

std::unique_ptr<MessageService> messageBoxService() { return std::make_unique<BoxService>(); }

std::unique_ptr<QMessageBox> makeErrorBox(const QString &text, QWidget *parent)
{
    std::unique_ptr<QMessageBox> box = makeMessageBox(text, kErrorCaption, false, parent);
    box->setIcon(QMessageBox::Critical);
    return box;
}

std::unique_ptr<QMessageBox> makeMessageBox(const QString &text, const QString &caption, bool question, QWidget *parent,
                                            bool defaultYes)
{
    auto box = std::make_unique<QMessageBox>(QMessageBox::Information, caption, text,
                                             question ? QMessageBox::Yes | QMessageBox::No : QMessageBox::Ok, parent);
    if (question) {
        box->button(QMessageBox::Yes)->setText(QStringLiteral("是"));
        box->button(QMessageBox::No)->setText(QStringLiteral("否"));
        box->setDefaultButton(defaultYes ? QMessageBox::Yes : QMessageBox::No);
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
    // a message box's title bar holds the close box only, under every window manager
    setDialogBorder(box.get(), DialogBorder::CloseOnly);
    return box;
}

void useMessageBoxes()
{
    setDefaultMessageService(messageBoxService);
}

} // namespace qv
