#pragma once
// Tool buttons laid in a row: a bar widget with a horizontal layout gets its
// buttons appended in order.
class QToolButton;
class QWidget;

namespace qv {

/// A flat tool button `name` with `caption` (UTF-8, "&" marks the shortcut)
/// appended to the layout of `bar`.
QToolButton *addToolButton(QWidget *bar, const char *name, const char *caption);

} // namespace qv
