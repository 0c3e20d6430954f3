#include "platform/ui/bare_dialog.h"

#include <QDialog>
#include <QEvent>
#include <QFrame>
#include <QLabel>

namespace qv {

namespace {

const char *const kStripName = "CaptionStrip";

/// Keeps the strip across the top and the frame round the dialog.
class StripKeeper : public QObject {
public:
    StripKeeper(QDialog *dialog, QLabel *strip, QFrame *frame) : QObject(dialog), m_strip(strip), m_frame(frame) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *dialog = static_cast<QDialog *>(watched);
        if (event->type() == QEvent::Resize || event->type() == QEvent::Show) {
            m_frame->setGeometry(dialog->rect());
            m_strip->setGeometry(1, 1, dialog->width() - 2, m_strip->sizeHint().height());
        } else if (event->type() == QEvent::WindowTitleChange) {
            m_strip->setText(dialog->windowTitle());
        }
        return false;
    }

private:
    QLabel *m_strip;
    QFrame *m_frame;
};

} // namespace

void withoutTitleButtons(QDialog *dialog)
{
    // no title bar from the window manager, so none of its buttons
    dialog->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint);
    auto *frame = new QFrame(dialog);
    frame->setFrameShape(QFrame::Box);
    frame->setStyleSheet(QStringLiteral("QFrame { color: #4a6ea9; }"));
    frame->lower();
    auto *strip = new QLabel(dialog->windowTitle(), dialog);
    strip->setObjectName(QLatin1String(kStripName));
    strip->setStyleSheet(
        QStringLiteral("QLabel { background: #4a6ea9; color: white; font-weight: bold; padding: 3px 6px; }"));
    const int height = strip->sizeHint().height();
    QMargins m = dialog->contentsMargins();
    m.setTop(m.top() + height + 1);
    dialog->setContentsMargins(m);
    dialog->installEventFilter(new StripKeeper(dialog, strip, frame));
    strip->setGeometry(1, 1, dialog->width() - 2, height);
    frame->setGeometry(dialog->rect());
}

QLabel *captionStrip(const QDialog *dialog)
{
    return dialog->findChild<QLabel *>(QLatin1String(kStripName), Qt::FindDirectChildrenOnly);
}

} // namespace qv
