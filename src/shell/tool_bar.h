#pragma once
// Tool buttons laid in a row: a bar widget with a wrapping row layout gets its
// buttons appended in order.
#include <QStringList>

class QAction;
class QMenu;
class QString;
class QToolButton;
class QWidget;

namespace qv {

/// A tool button `name` with `caption` (UTF-8, "&" marks the shortcut) in
/// the one tool-bar look (platform/ui/tool_button.h), appended to the layout
/// of `bar`.
QToolButton *addToolButton(QWidget *bar, const char *name, const char *caption);
/// A tool bar `ToolBar1` of `owner` with a FlowLayout and no margins (its
/// tools wrap onto a further row in a narrow window), its buttons to be
/// appended with addToolButton.
QWidget *newToolBar(QWidget *owner);
/// A tool bar `name` of `owner` whose tools stay in one row (a QHBoxLayout,
/// the pickers' bars with their check boxes after the buttons). It is as
/// high as its buttons, glyph above caption, and no higher: never a fixed
/// height that would cut the captions.
QWidget *newToolRow(QWidget *owner, const QString &name);
/// A pop-up menu `name` owned by `owner`.
QMenu *newPopupMenu(QWidget *owner, const char *name);
/// An item `name` with `caption` appended to `menu`.
QAction *addMenuItem(QMenu *menu, const char *name, const QString &caption);
/// A separator in `menu` before each of its items named in `before` (item
/// names as the menu's declaration lists them). The menu collapses a
/// separator that would stand first, last or next to another, so items
/// hidden later take their separators with them.
void addMenuSeparators(QMenu *menu, const QStringList &before);
/// Pops `menu` up at the lower left corner of `button`.
void popupUnder(QMenu *menu, QToolButton *button);

} // namespace qv
