#include "platform/ui/bare_dialog.h"
#include "platform/ui/window_owner.h"

#include <QDialog>
#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QContextMenuEvent>
#include <QLayout>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QShortcut>
#include <QTimer>
#include <QToolButton>
#include <QVariant>
#include <QWindow>

namespace qv {

namespace {

const char *const kStripName = "CaptionStrip";
const char *const kCloseName = "CloseBox";
const char *const kBorder = "qv_dialog_border";
const char *const kStripColour = "#4a6ea9";

/// The caption a drawn border shows across the window's top; dragging it
/// moves the window (through the window manager where it can, else itself).
class CaptionStrip : public QLabel {
public:
    CaptionStrip(const QString &text, QWidget *window) : QLabel(text, window)
    {
        setObjectName(QLatin1String(kStripName));
        setStyleSheet(QStringLiteral("QLabel { background: %1; color: white; font-weight: bold; padding: 3px 6px; }")
                          .arg(QLatin1String(kStripColour)));
    }

    /// Adds the close box at the strip's right end.
    void addCloseBox()
    {
        m_close = new QToolButton(this);
        m_close->setObjectName(QLatin1String(kCloseName));
        m_close->setText(QStringLiteral("×"));
        m_close->setToolTip(QStringLiteral("关闭"));
        m_close->setFocusPolicy(Qt::NoFocus);
        m_close->setCursor(Qt::ArrowCursor);
        m_close->setStyleSheet(QStringLiteral("QToolButton { color: white; border: none; font-weight: bold; }"
                                              "QToolButton:hover { background: #c0392b; }"));
        // as the window manager's close: the window's close event decides
        connect(m_close, &QToolButton::clicked, this, [this] { window()->close(); });
        const int side = sizeHint().height();
        setContentsMargins(0, 0, side + side / 3, 0);
        placeCloseBox();
    }

protected:
    void resizeEvent(QResizeEvent *e) override
    {
        QLabel::resizeEvent(e);
        placeCloseBox();
    }
    /// The window menu of a window with a close box: 关闭 (Alt+F4).
    void contextMenuEvent(QContextMenuEvent *e) override
    {
        if (!m_close) {
            QLabel::contextMenuEvent(e);
            return;
        }
        QMenu menu(this);
        menu.setObjectName(QStringLiteral("WindowMenu"));
        QAction *close = menu.addAction(QStringLiteral("关闭(&C)"));
        close->setShortcut(QKeySequence(Qt::ALT | Qt::Key_F4));
        QPointer<QWidget> w = window();
        connect(close, &QAction::triggered, this, [w] {
            if (w)
                w->close();
        });
        menu.exec(e->globalPos());
    }
    void mousePressEvent(QMouseEvent *e) override
    {
        if (e->button() != Qt::LeftButton) {
            QLabel::mousePressEvent(e);
            return;
        }
        QWidget *w = window();
        m_dragging = false;
        if (QWindow *handle = w->windowHandle(); handle && handle->startSystemMove())
            return;
        m_dragging = true;
        m_grab = e->globalPosition().toPoint() - w->pos();
    }
    void mouseMoveEvent(QMouseEvent *e) override
    {
        if (m_dragging && (e->buttons() & Qt::LeftButton))
            window()->move(e->globalPosition().toPoint() - m_grab);
    }
    void mouseReleaseEvent(QMouseEvent *e) override
    {
        m_dragging = false;
        QLabel::mouseReleaseEvent(e);
    }

private:
    void placeCloseBox()
    {
        if (!m_close)
            return;
        const int side = height() - 2;
        m_close->setGeometry(width() - side - side / 3 - 1, 1, side + side / 3, side);
    }
    QToolButton *m_close = nullptr;
    bool m_dragging = false;
    QPoint m_grab;
};

/// Keeps the strip across the top and the frame round the window, and shows
/// the window again when a window manager minimises it anyway.
class StripKeeper : public QObject {
public:
    StripKeeper(QWidget *window, QLabel *strip, QFrame *frame) : QObject(window), m_strip(strip), m_frame(frame) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // a plain widget here: events still come while the window is being destroyed
        auto *window = static_cast<QWidget *>(watched);
        if (!m_strip || !m_frame)
            return false;
        switch (event->type()) {
        case QEvent::Resize:
        case QEvent::Show:
            m_frame->setGeometry(window->rect());
            m_strip->setGeometry(1, 1, window->width() - 2, m_strip->sizeHint().height());
            break;
        case QEvent::WindowTitleChange:
            m_strip->setText(window->windowTitle());
            break;
        case QEvent::WindowStateChange:
            showAgainWhenMinimised(window);
            break;
        default:
            break;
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

void keepFixedSize(QWidget *dialog)
{
    // by name: the class has no meta-object of its own to find it by
    if (!dialog->findChild<QObject *>(QLatin1String(FixedSize::kName), Qt::FindDirectChildrenOnly))
        new FixedSize(dialog);
}

/// A title bar of the window's own: no title bar from the window manager (so
/// none of its buttons), a caption strip in the top margin, a thin frame.
void drawOwnCaption(QWidget *window, bool closeBox)
{
    if (captionStrip(window))
        return;
    const Qt::WindowType type = window->windowType() == Qt::Window ? Qt::Window : Qt::Dialog;
    window->setWindowFlags(type | Qt::CustomizeWindowHint);
    auto *frame = new QFrame(window);
    frame->setFrameShape(QFrame::Box);
    frame->setStyleSheet(QStringLiteral("QFrame { color: %1; }").arg(QLatin1String(kStripColour)));
    frame->lower();
    auto *strip = new CaptionStrip(window->windowTitle(), window);
    if (closeBox) {
        strip->addCloseBox();
        // the window manager's Alt+F4, also where none takes it (a window
        // manager that does sends the close as its own)
        auto *altF4 = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_F4), window);
        altF4->setContext(Qt::WindowShortcut);
        QObject::connect(altF4, &QShortcut::activated, window, [window] { window->close(); });
    }
    const int height = strip->sizeHint().height();
    QMargins m = window->contentsMargins();
    m.setTop(m.top() + height + 1);
    window->setContentsMargins(m);
    // the strip stands above the client area a window fixed its size for
    if (window->minimumSize() == window->maximumSize())
        window->setFixedSize(window->width(), window->height() + height + 1);
    window->installEventFilter(new StripKeeper(window, strip, frame));
    strip->setGeometry(1, 1, window->width() - 2, height);
    frame->setGeometry(window->rect());
}

} // namespace

void setDialogBorder(QWidget *dialog, DialogBorder border)
{
    dialog->setProperty(kBorder, int(border));
    switch (border) {
    case DialogBorder::Fixed:
        // a dialog border: the close box and the window menu, nothing else,
        // which only a caption of its own gives under every window manager
    case DialogBorder::CloseOnly:
        drawOwnCaption(dialog, true);
        keepFixedSize(dialog);
        break;
    case DialogBorder::Bare:
        // a single border: fixed as the others, without the close box
        drawOwnCaption(dialog, false);
        keepFixedSize(dialog);
        break;
    case DialogBorder::Sizeable:
        break;
    }
}

DialogBorder dialogBorder(const QWidget *dialog)
{
    const QVariant v = dialog->property(kBorder);
    return v.isValid() ? DialogBorder(v.toInt()) : DialogBorder::Sizeable;
}

void withoutTitleButtons(QDialog *dialog) { setDialogBorder(dialog, DialogBorder::Bare); }

QLabel *captionStrip(const QWidget *window)
{
    return window->findChild<QLabel *>(QLatin1String(kStripName), Qt::FindDirectChildrenOnly);
}

bool partOfDrawnCaption(const QWidget *widget)
{
    if (!widget || widget->isWindow())
        return false;
    const QLabel *strip = captionStrip(widget->window());
    if (!strip)
        return false;
    for (const QWidget *w = widget; w && !w->isWindow(); w = w->parentWidget())
        if (w == strip)
            return true;
    return false;
}

QToolButton *drawnCloseBox(const QWidget *window)
{
    const QLabel *strip = captionStrip(window);
    return strip ? strip->findChild<QToolButton *>(QLatin1String(kCloseName), Qt::FindDirectChildrenOnly) : nullptr;
}

} // namespace qv
