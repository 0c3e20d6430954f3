/*
 * Keeps dialogs in one table of guarded pointers by key, where a dialog destroyed along with its
 * parent window reads as null, so the next opener has it made anew.
 */
#include "shell/shared_dialog.h"

#include <QHash>

namespace qv {

namespace {

QHash<QString, QPointer<QDialog>> &kept()
{
    static QHash<QString, QPointer<QDialog>> dialogs;
    return dialogs;
}

} // namespace

QDialog *sharedDialog(const QString &key) { return kept().value(key).data(); }

QDialog *sharedDialog(const QString &key, QWidget *opener, const std::function<QDialog *(QWidget *)> &make)
{
    QPointer<QDialog> &slot = kept()[key];
    if (!slot) {
        slot = make(opener);
    } else if (opener && slot->parentWidget() != opener) {
        // Setting the parent without the flags would turn the dialog into an embedded child.
        slot->setParent(opener, slot->windowFlags());
    }
    return slot.data();
}

void freeSharedDialog(const QString &key)
{
    if (QDialog *d = kept().take(key).data())
        delete d;
}

} // namespace qv
