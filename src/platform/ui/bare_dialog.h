#pragma once
// Dialogs whose title bar has no buttons (no close, no minimise, no
// maximise): the report save dialog, the progress dialog, the counter's lock
// screen. Window managers draw their own buttons whatever the hints ask
// (openbox keeps close, minimise and maximise on any titled window), so such
// a dialog asks for no title bar at all and draws its caption itself: a strip
// across its top with the window title, and a thin frame round it.
//
// Dialogs of a fixed size (setDialogBorder(…, DialogBorder::Fixed)): the
// operator cannot resize them, and their title bar offers the close box
// (and the window menu) only. Both ask the window manager through the
// size hints (a minimum equal to the maximum: openbox then offers neither
// resizing nor maximising) and the Motif hints Qt sets for a title bar
// without minimise and maximise buttons. The size is fixed as the dialog
// first shows, after it was fitted to the screen and its caption; it still
// grows when its boxes come to need more room, so nothing is ever cut.
class QDialog;
class QLabel;
class QWidget;

namespace qv {

/// How a dialog's border lets the operator change it.
enum class DialogBorder {
    Sizeable, ///< the window system's own (not declared)
    Fixed,    ///< fixed size, only the close box (and window menu) in the title bar
    Bare,     ///< no title-bar buttons at all (withoutTitleButtons)
};
/// Declares top-level `dialog`'s border. Call in its constructor.
void setDialogBorder(QWidget *dialog, DialogBorder border);
/// The border declared for `dialog` (Sizeable when none was).
DialogBorder dialogBorder(const QWidget *dialog);

/// Makes `dialog` one without title-bar buttons; its caption strip (object
/// name "CaptionStrip") follows the window title. Call after its layout is set.
void withoutTitleButtons(QDialog *dialog);
/// The caption strip withoutTitleButtons gave `dialog`, or null.
QLabel *captionStrip(const QDialog *dialog);

} // namespace qv
