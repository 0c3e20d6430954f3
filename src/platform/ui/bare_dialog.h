#pragma once
// How a dialog's border lets the operator change it, declared once per
// window (setDialogBorder) and kept by the frame.
//
// Fixed, CloseOnly and Bare: the operator cannot resize the dialog (a minimum
// equal to the maximum in the size hints); a Fixed or CloseOnly caption
// offers the close box and the window menu only, a Bare one no button. The size is fixed as the dialog first shows,
// after it was fitted to the screen and its caption; it still grows when its
// boxes come to need more room, so nothing is ever cut.
//
// Window managers draw their own buttons whatever the hints ask (openbox
// keeps minimise on every titled window and reads no minimise from the Motif
// hints), so these dialogs, and Bare ones, ask for no title bar at all and
// draw their caption themselves: a strip across the top with the window
// title, inside a thin frame. The strip moves the window when dragged. A
// Fixed or CloseOnly dialog has a close box at the strip's right end that
// closes it as the window manager's close would (its close event, so a
// dialog is rejected), as do Alt+F4 and the strip's window menu (a right
// click); a Bare one has no button. A window manager that minimises any of
// them anyway (from its own window menu) sees it shown again.
class QDialog;
class QLabel;
class QToolButton;
class QWidget;

namespace qv {

/// How a dialog's border lets the operator change it.
enum class DialogBorder {
    Sizeable,  ///< the window system's own (not declared)
    Fixed,     ///< a dialog border: fixed size; a drawn caption with the close box and the window menu
    CloseOnly, ///< fixed size; a drawn caption with the close box only, under any window manager
    Bare,      ///< fixed size; a drawn caption without any button (withoutTitleButtons)
};
/// Declares top-level `dialog`'s border. Call in its constructor.
void setDialogBorder(QWidget *dialog, DialogBorder border);
/// The border declared for `dialog` (Sizeable when none was).
DialogBorder dialogBorder(const QWidget *dialog);

/// Makes `dialog` one without title-bar buttons (DialogBorder::Bare); its
/// caption strip (object name "CaptionStrip") follows the window title.
void withoutTitleButtons(QDialog *dialog);
/// The caption strip a drawn border gave `window`, or null.
QLabel *captionStrip(const QWidget *window);
/// The drawn close box of a Fixed or CloseOnly window (object name
/// "CloseBox"), or null.
QToolButton *drawnCloseBox(const QWidget *window);
/// Whether `widget` is the drawn caption of its window or inside it (its
/// close box): the border, not the window's own boxes, which walks over a
/// window's inputs (look mode, enabling, tab order) leave alone.
bool partOfDrawnCaption(const QWidget *widget);

} // namespace qv
