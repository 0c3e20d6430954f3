#pragma once
// How a dialog's border lets the operator change it, declared once per
// window (setDialogBorder) and kept by the frame.
//
// Fixed: the operator cannot resize the dialog, and its title bar asks for
// the close box and the window menu only. Both go to the window manager
// through the size hints (a minimum equal to the maximum: openbox then offers
// neither resizing nor maximising) and the Motif hints Qt sets for a title
// bar without minimise and maximise buttons. The size is fixed as the dialog
// first shows, after it was fitted to the screen and its caption; it still
// grows when its boxes come to need more room, so nothing is ever cut.
//
// CloseOnly and Bare: window managers draw their own buttons whatever the
// hints ask (openbox keeps minimise on every titled window and reads no
// minimise from the Motif hints), so these dialogs ask for no title bar at
// all and draw their caption themselves: a strip across the top with the
// window title, inside a thin frame. The strip moves the window when dragged.
// A CloseOnly dialog (fixed like Fixed) has a close box at the strip's right
// end that closes it as the window manager's close would (its close event,
// so a dialog is rejected); a Bare one has no button. A window manager that
// minimises either anyway (from its window menu) sees it shown again.
class QDialog;
class QLabel;
class QToolButton;
class QWidget;

namespace qv {

/// How a dialog's border lets the operator change it.
enum class DialogBorder {
    Sizeable,  ///< the window system's own (not declared)
    Fixed,     ///< fixed size; the window manager's title bar, asked for the close box only
    CloseOnly, ///< fixed size; a drawn caption with the close box only, under any window manager
    Bare,      ///< a drawn caption without any button (withoutTitleButtons)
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
/// The drawn close box of a CloseOnly window (object name "CloseBox"), or null.
QToolButton *drawnCloseBox(const QWidget *window);

} // namespace qv
