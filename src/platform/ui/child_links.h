#pragma once
// A window's handlers of its children's signals end before the window does.
//
// A window connects its children's signals to itself (a slot, or a lambda
// with the window as its context that captures `this`). Qt cuts such a
// connection only in ~QObject, the last step of the window's destruction: a
// child that signals while the window goes — a grid emptied as it is
// deleted moves its scroll bar, a page taken off a stack changes the
// current page, the focus leaving a box ends its editing — would run the
// window's handler on a window whose own part and members are already
// destroyed. So the window frames (MdiChild and the dialog frames) cut them
// in their destructors, before Qt's widget destructor touches a child, and a
// window whose own destructor frees what its handlers use (a query they
// fetch from) cuts them as its destructor's first step. docs/window-rules.md.
class QObject;

namespace qv {

/// Cuts every connection from a signal of `window`'s descendants to `window`
/// itself (its slots, and the lambdas it is the context of). Connections to
/// other objects, and the window's own signals, stay.
void cutChildLinks(QObject *window);

} // namespace qv
