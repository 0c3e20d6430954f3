#pragma once
// The windows behind the main menu's actions. Each business folder registers
// its windows in its registration function (called by qv_register_all_windows
// in src/app/windows.cpp); an action whose window is not registered stays in
// the menu, disabled.
//
//    // src/purchase/register.cpp
//    void qv_register_purchase_windows() {
//        qv::registerMdiWindow("cggl_cgjhgl", sp_cgjhgl_frm);     // Tsp_cgjhgl_frm *sp_cgjhgl_frm
//        qv::registerModalWindow("xsgl_possz", sp_possz_frm);     // a QDialog
//    }
//
// MDI windows derive from MdiChild and are opened with showOrActivate (one
// instance per class). Modal windows are QDialogs created with the main
// window as parent, shown through qv::showModal and freed when they return.
// Errors while opening are swallowed by the menu: nothing opens.
#include "platform/core/messages.h"
#include "shell/mdichild.h"

#include <QDialog>
#include <QObject>
#include <QString>

#include <functional>

namespace qv {

using ActionOpener = std::function<void()>;

/// Registers (or replaces) what the action opens.
void registerAction(const QString &action, ActionOpener open);
/// Removes a registration (tests).
void unregisterAction(const QString &action);
bool isActionRegistered(const QString &action);
/// The opener, or an empty function.
ActionOpener actionOpener(const QString &action);
/// The registered action names.
QStringList registeredActions();

/// Tells windows that show a registered action's state (the mailing buttons
/// of the document lists) that a registration came or went.
class ActionRegistryWatcher : public QObject {
    Q_OBJECT
signals:
    void changed();
};
/// The one watcher, living as long as the program.
ActionRegistryWatcher *actionRegistryWatcher();

/// The parent of modal windows opened by the menu (the main window, when there is one).
QWidget *modalParent();

/// Registers an MDI window class (derived from MdiChild) kept in `instance`.
template <class T>
void registerMdiWindow(const QString &action, T *&instance)
{
    static_assert(std::is_base_of_v<MdiChild, T>, "MDI windows derive from MdiChild");
    registerAction(action, [&instance] { MdiChild::showOrActivate(instance); });
}

/// Registers a modal window class (a QDialog taking its parent) kept in
/// `instance` while it is shown, freed when it returns.
template <class T>
void registerModalWindow(const QString &action, T *&instance)
{
    static_assert(std::is_base_of_v<QDialog, T>, "modal windows are dialogs");
    registerAction(action, [&instance] {
        if (!instance)
            instance = new T(modalParent());
        struct Free {
            T *&w;
            ~Free()
            {
                delete w;
                w = nullptr;
            }
        } free{instance};
        showModal(instance);
    });
}

} // namespace qv
