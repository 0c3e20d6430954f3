#pragma once
// Dialogs whose title bar has no buttons (no close, no minimise, no
// maximise): the report save dialog, the progress dialog, the counter's lock
// screen. Window managers draw their own buttons whatever the hints ask
// (openbox keeps close, minimise and maximise on any titled window), so such
// a dialog asks for no title bar at all and draws its caption itself: a strip
// across its top with the window title, and a thin frame round it.
class QDialog;
class QLabel;

namespace qv {

/// Makes `dialog` one without title-bar buttons; its caption strip (object
/// name "CaptionStrip") follows the window title. Call after its layout is set.
void withoutTitleButtons(QDialog *dialog);
/// The caption strip withoutTitleButtons gave `dialog`, or null.
QLabel *captionStrip(const QDialog *dialog);

} // namespace qv
