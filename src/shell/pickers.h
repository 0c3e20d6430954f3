#pragma once
// The caller side of every register picker and chooser: one instance per
// class in its global, created by the first caller that needs it, shown
// modally as often as needed, freed when a calling window closes.
//
//    if (qv::runPicker(sp_ckselect_frm) && pick_ck.efficient == 2) edit->setText(pick_ck.ckmc);
//    ...
//    qv::freePicker(sp_ckselect_frm);    // in the caller's close
#include "shell/actionregistry.h"

namespace qv {

/// Creates the picker when its global is empty and shows it (its run()
/// resets the counter first). Returns the dialog's result.
template <class T>
int runPicker(T *&instance)
{
    if (!instance)
        instance = new T(modalParent());
    return instance->run();
}

/// The same, with the picker owned by the window `owner` that opens it: made
/// as its child on first use (or handed to it when another window made it),
/// so it is freed with `owner` at the latest, and the global forgets it then.
template <class T>
int runPicker(T *&instance, QWidget *owner)
{
    if (!owner)
        return runPicker(instance);
    if (!instance || instance->parentWidget() != owner) {
        if (!instance)
            instance = new T(owner);
        else
            instance->setParent(owner, instance->windowFlags());
        T *const picker = instance;
        QObject::connect(picker, &QObject::destroyed, [&instance, picker] {
            if (instance == picker)
                instance = nullptr;
        });
    }
    return instance->run();
}

template <class T>
void freePicker(T *&instance)
{
    delete instance;
    instance = nullptr;
}

} // namespace qv
