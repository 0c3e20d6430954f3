#include "shell/actionregistry.h"

#include "shell/sp_main.h"

#include <QHash>

namespace qv {

namespace {
QHash<QString, ActionOpener> &registry()
{
    static QHash<QString, ActionOpener> r;
    return r;
}

void refreshMenu()
{
    if (sp_main_frm)
        sp_main_frm->refreshActionStates();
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

QWidget *modalParent() { return sp_main_frm; }

} // namespace qv
