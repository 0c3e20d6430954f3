#pragma once
// The order of a dialog's boxes: Tab goes through them as they stand on the
// screen, top to bottom and, within a row, left to right, whatever order the
// code created them in (a box a subclass adds after the frame's buttons comes
// in its place, not after them); Tab leaves a remark box as any other. Time
// and date boxes take typed digits wherever the click put the cursor.
class QWidget;

namespace qv {

/// Makes Tab and Shift+Tab in `window` go through its boxes in screen order:
/// rows top to bottom (two boxes share a row when either's middle lies within
/// the other), each row left to right, the boxes of one layout or panel
/// together in its place; a box added, shown or hidden later takes its place
/// too. Installs the typed-digit rule on its time and date boxes.
void keepTabsInScreenOrder(QWidget *window);

} // namespace qv
