/*
 * Maps action names to the functions that open their windows, and tells the main window and the
 * watcher's listeners after each registration or removal. The main window is reached through a
 * lookup function set from outside; until that is set the host is null and only the signal goes
 * out.
 */
#include "shell/actionregistry.h"

#include "shell/main_window_host.h"

#include <QHash>

namespace qv {

namespace {
QHash<QString, ActionOpener> &registry()
{
    // Built on first use, so it is ready however early a registration comes.
    static QHash<QString, ActionOpener> r;
    return r;
}

void refreshMenu()
{
    if (MainWindowHost *host = mainWindowHost())
        host->hostRefreshActions();
    emit actionRegistryWatcher()->changed();
}
} // namespace

void registerAction(const QString &action, ActionOpener open)
{
    registry().insert(action, std::move(open));
    refreshMenu();
}

void unregisterAction(const QString &action)
{
    registry().remove(action);
    refreshMenu();
}

bool isActionRegistered(const QString &action) { return registry().contains(action); }

// Calling the empty function returned for an unknown name throws std::bad_function_call.
ActionOpener actionOpener(const QString &action) { return registry().value(action); }

QStringList registeredActions()
{
    QStringList names = registry().keys();
    names.sort();
    return names;
}

ActionRegistryWatcher *actionRegistryWatcher()
{
    static ActionRegistryWatcher w;
    return &w;
}

QWidget *modalParent()
{
    MainWindowHost *host = mainWindowHost();
    return host ? host->hostWidget() : nullptr;
}

namespace {
MainWindowHost *(*s_mainWindowLookup)() = nullptr;
}

MainWindowHost *mainWindowHost() { return s_mainWindowLookup ? s_mainWindowLookup() : nullptr; }

void setMainWindowLookup(MainWindowHost *(*lookup)()) { s_mainWindowLookup = lookup; }

} // namespace qv
