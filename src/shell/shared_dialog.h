#pragma once
// A dialog that several windows share, one instance per class: the query
// dialog of a register, opened by its list window and by its pickers alike.
// The first opener that needs it makes it; every opener points it at its own
// rows before showing it (what was typed stays, whoever opened it last); it
// goes when the list window or a picker frees it, and the next opener makes
// it anew. While it is kept it belongs to the window that showed it last, so
// it never outlives every window that could show it.
#include <QDialog>
#include <QPointer>
#include <QString>

#include <functional>

namespace qv {

/// The dialog kept under `key` (its class's object name), or null.
QDialog *sharedDialog(const QString &key);

/// The dialog kept under `key`, made by `make(opener)` when there is none,
/// and handed to `opener` (made its parent, flags kept) when another window
/// showed it last.
QDialog *sharedDialog(const QString &key, QWidget *opener, const std::function<QDialog *(QWidget *)> &make);

/// The same, typed: `D` is the class `make` returns.
template <class D> D *sharedDialogOf(const QString &key, QWidget *opener, const std::function<D *(QWidget *)> &make)
{
    return static_cast<D *>(sharedDialog(key, opener, [&make](QWidget *parent) -> QDialog * { return make(parent); }));
}

/// Frees the dialog kept under `key`, if there is one.
void freeSharedDialog(const QString &key);

} // namespace qv
