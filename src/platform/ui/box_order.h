#pragma once
// The order of a dialog's boxes: Tab goes through them as they stand on the
// screen, top to bottom and, within a row, left to right, whatever order the
// code created them in (a box a subclass adds after the frame's buttons comes
// in its place, not after them); Tab leaves a remark box as any other. Time
// and date boxes take typed digits wherever the click put the cursor.
#include <QList>

class QWidget;

namespace qv {

/// Makes Tab and Shift+Tab in `window` go through its boxes in screen order:
/// rows top to bottom (two boxes share a row when either's middle lies within
/// the other), each row left to right, the boxes of one layout or panel
/// together in its place; a box added, shown or hidden later takes its place
/// too. Installs the typed-digit rule on its time and date boxes.
void keepTabsInScreenOrder(QWidget *window);

/// Where some boxes of `window` take the focus in another order than they
/// stand in (a dialog whose boxes stand in one order and are tabbed through
/// in another): Tab and Shift+Tab give the boxes of `order` the places those
/// boxes hold among the window's stops in screen order, in the order given;
/// every other stop keeps its place. Keeps the tabs in screen order first.
void keepTabsInOrder(QWidget *window, const QList<QWidget *> &order);

} // namespace qv
