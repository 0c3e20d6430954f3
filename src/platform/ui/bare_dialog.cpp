#include "platform/ui/bare_dialog.h"

#include <QDialog>
#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QLayout>
#include <QPointer>
#include <QTimer>
#include <QVariant>

namespace qv {

namespace {

const char *const kStripName = "CaptionStrip";
const char *const kBorder = "qv_dialog_border";

/// Keeps the strip across the top and the frame round the dialog.
class StripKeeper : public QObject {
public:
    StripKeeper(QDialog *dialog, QLabel *strip, QFrame *frame) : QObject(dialog), m_strip(strip), m_frame(frame) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // a plain widget here: events still come while the dialog is being destroyed
        auto *dialog = static_cast<QWidget *>(watched);
        if (!m_strip || !m_frame)
            return false;
        if (event->type() == QEvent::Resize || event->type() == QEvent::Show) {
            m_frame->setGeometry(dialog->rect());
            m_strip->setGeometry(1, 1, dialog->width() - 2, m_strip->sizeHint().height());
        } else if (event->type() == QEvent::WindowTitleChange) {
            m_strip->setText(dialog->windowTitle());
        }
        return false;
    }

private:
    QPointer<QLabel> m_strip;
    QPointer<QFrame> m_frame;
};

/// Fixes a dialog's size as it first shows, and lets it grow when its boxes
/// need more room (setDialogBorder).
class FixedSize : public QObject {
public:
    explicit FixedSize(QWidget *dialog) : QObject(dialog), m_dialog(dialog)
    {
        setObjectName(QLatin1String(kName));
        dialog->installEventFilter(this);
    }
    static constexpr const char *kName = "qv_fixed_size";

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched != m_dialog)
            return false;
        if (event->type() == QEvent::Show)
            fix();
        else if (event->type() == QEvent::LayoutRequest && m_fixed)
            QTimer::singleShot(0, this, [this] { fix(); });
        return false;
    }

private:
    void fix()
    {
        QSize size = m_dialog->size();
        if (const QLayout *layout = m_dialog->layout())
            size = size.expandedTo(layout->totalMinimumSize());
        if (m_dialog->minimumSize() != size || m_dialog->maximumSize() != size)
            m_dialog->setFixedSize(size);
        m_fixed = true;
    }
    QWidget *m_dialog;
    bool m_fixed = false;
};

} // namespace

void setDialogBorder(QWidget *dialog, DialogBorder border)
{
    dialog->setProperty(kBorder, int(border));
    if (border == DialogBorder::Fixed) {
        // the close box and the window menu; no minimise, maximise or help button
        dialog->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                               | Qt::WindowCloseButtonHint);
        // by name: the class has no meta-object of its own to find it by
        if (!dialog->findChild<QObject *>(QLatin1String(FixedSize::kName), Qt::FindDirectChildrenOnly))
            new FixedSize(dialog);
    }
}

DialogBorder dialogBorder(const QWidget *dialog)
{
    const QVariant v = dialog->property(kBorder);
    return v.isValid() ? DialogBorder(v.toInt()) : DialogBorder::Sizeable;
}

void withoutTitleButtons(QDialog *dialog)
{
    // no title bar from the window manager, so none of its buttons
    dialog->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint);
    dialog->setProperty(kBorder, int(DialogBorder::Bare));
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
