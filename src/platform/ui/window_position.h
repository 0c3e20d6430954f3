#pragma once
// Where a window stands, as Qt knows it. Qt keeps a window's place twice: in
// the widget and in its native window, and maps every point to the screen
// (the lists of combo boxes, completers, calendars, menus, a drag of a drawn
// caption) by the native window's. A window moved after it was created and
// before the window manager took it (as the placement does on its showing)
// is told its place by an event that Qt reads only later: Qt then asks the
// window system where the window stands and, while openbox is still
// reparenting it, is answered with its frame's first place (the screen's
// top-left). A window manager that draws no frame round it sends nothing
// more, and every list of the window opens that far away from its box
// (under a box by ▼ and by typing, but at the screen's top-left).
class QWidget;

namespace qv {

/// Whether the native window of top-level `window` stands where the widget
/// stands (always true while it has none).
bool nativePlaceAgrees(const QWidget *window);

/// Puts the native window's place back to the widget's where they disagree;
/// true when it did.
bool mendNativePlace(QWidget *window);

/// Installs the rule on the application once: a window that opens or is
/// activated has its native place checked and mended, once more a moment
/// later, so that a disagreement Qt meets after the activation is mended too.
void keepNativePlacesTrue();

} // namespace qv
