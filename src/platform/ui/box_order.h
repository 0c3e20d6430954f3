#pragma once
// The order of a dialog's boxes: Tab goes through them as they stand on the
// screen, top to bottom and, within a row, left to right, whatever order the
// code created them in (a box a subclass adds after the frame's buttons comes
// in its place, not after them); Tab leaves a remark box as any other. Time
// and date boxes take typed digits wherever the click put the cursor.
class QWidget;

namespace qv {

/// Orders the Tab chain of `window`'s focusable boxes by their position now.
void orderTabsByPosition(QWidget *window);

/// Keeps `window`'s Tab chain in screen order: when it is shown and whenever
/// its layout changes (a box added, shown or hidden). Installs the typed-digit
/// rule on its time and date boxes too.
void keepTabsInScreenOrder(QWidget *window);

/// Whether `a` comes before `b` on the screen (rows top to bottom, a row left
/// to right; two boxes share a row when either's middle lies within the other).
bool beforeOnScreen(const QWidget *a, const QWidget *b, const QWidget *window);

} // namespace qv
