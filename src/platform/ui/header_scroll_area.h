#pragma once
// A window's header that keeps its full height while the screen has room
// for it, and scrolls when it has not.
#include <QPointer>
#include <QScrollArea>

namespace qv {

/// Holds `content` (a window's header boxes) at its full height while its
/// window, on the available area of its screen, has room for it beside the
/// least height of everything else in the window's layout; in a shorter
/// window it gives up the height it must and scrolls. Whatever else the
/// window's layout stretches (a lines grid) gives way first, down to its own
/// minimum, so the window is never taller than its screen; a row below that
/// wraps at the window's width (the lines' tool row) takes the rows it wraps
/// onto, so nothing is drawn over the part below it. Content whose
/// rows wrap (height for width) is measured at the area's width. Rows wider
/// than the screen scroll sideways.
class HeaderScrollArea : public QScrollArea {
public:
    HeaderScrollArea(QWidget *content, QWidget *parent);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    bool event(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    /// The content's full height with the area's frame.
    int fullHeight() const;
    /// The width the content is laid out at (less the scroll bar while shown).
    int contentWidth() const;
    /// Measures the room the window leaves the area and takes it.
    void fit();
    /// Follows the resizing of the window the area stands in.
    void watchWindow();

    QPointer<QWidget> m_window;
    int m_room = QWIDGETSIZE_MAX;
    int m_roomWidth = QWIDGETSIZE_MAX;
    bool m_fitting = false;
};

} // namespace qv
