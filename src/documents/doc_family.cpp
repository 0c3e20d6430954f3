#include "documents/doc_family.h"

#include <map>

namespace qv::docs {

namespace {

// The list window opened for each registered family that names no class of
// its own, by the family's code (one instance per family).
std::map<QString, DocListWindow *> &listWindows()
{
    static std::map<QString, DocListWindow *> w;
    return w;
}

} // namespace

void registerFamily(const DocFamily &family)
{
    bool added = false;
    storeFamily(family, &added);
    const QString code = family.kind.code;
    if (added) {
        // the statement check reads the configuration registered at the time it runs
        registerDocFamily([code]() -> DocEditConfig {
            const DocFamily *now = findFamily(code);
            return now && now->edit ? now->edit() : DocEditConfig{};
        });
    }
    if (family.menuAction.isEmpty())
        return;
    if (family.openList) {
        registerAction(family.menuAction, family.openList);
        return;
    }
    registerAction(family.menuAction, [code] {
        if (const DocFamily *now = findFamily(code))
            MdiChild::showOrActivate(listWindows()[code], *now);
    });
}

} // namespace qv::docs
