#pragma once
// Buttons commit the cell being typed. The windows' buttons take no focus
// (as speed buttons), so a click on 确定 leaves a grid's cell editor open and
// the typed text outside the dataset: the handler would save the value the
// cell had before. Every grid therefore installs, once per application, one
// rule: a press on a button (a mouse press, or its mnemonic or shortcut)
// first takes the text of every cell editor open in the button's window into
// its dataset, as leaving the cell does. The row stays in edit: the handler
// posts it as it posts any row being edited (its checks run there), and a
// cancel button still cancels it. A text the field refuses ("abc" in a number
// cell) is told and the press goes no further, so the handler does not run on
// the old value. A read-only grid's text editor holds nothing to take.
// Buttons that close without keeping what was typed (退出, 取消) take nothing:
// their press closes the open editors without their text, unchecked and
// untold (a window that asks about unsaved work takes the typed cell itself,
// silently, before it asks).
// A button whose handler takes the cell being typed itself (a document's line
// actions, which tell or keep quiet a refusal as their family declares) is
// marked (setTakesTypingItself): its press commits nothing, so a quiet action
// stays quiet whatever the cell holds.
#include <QList>

class QAbstractButton;
class QModelIndex;
class QWidget;

namespace qv {

class DataGrid;

/// Whether a cell takes typing: grid, column and field not read-only.
bool cellTakesTyping(const DataGrid *grid, const QModelIndex &cell);

/// The window a button's press commits the editors of: its MDI child, or
/// its top-level window.
QWidget *editingScope(QWidget *widget);

/// The grids in `scope` (itself included) with a cell editor open on a cell
/// that takes typing.
QList<DataGrid *> gridsWithOpenEditor(QWidget *scope);

/// Takes the text of every open cell editor in `scope` into its dataset
/// (DataGrid::commitEditor). False when a text was refused: told unless
/// `tellRefusal` is false.
bool commitGridEditors(QWidget *scope, bool tellRefusal = true);

/// Closes every open cell editor in `scope` without its text, unchecked and
/// untold (a window closing after it took what it could).
void discardGridEditors(QWidget *scope);

/// Marks `button` as taking the cell being typed itself: its press leaves
/// the open editors to its handler.
void setTakesTypingItself(QAbstractButton *button);
/// Whether `button` is so marked.
bool takesTypingItself(const QAbstractButton *button);

/// Whether `button` closes its window without keeping what was typed: its
/// caption, without its mnemonic, is 退出 or 取消 ("退出&Q", "退出Q", "取消").
bool discardsTyping(const QAbstractButton *button);

/// Installs the rule above once for the application; every DataGrid calls it.
void installButtonsCommitEditors();

} // namespace qv
