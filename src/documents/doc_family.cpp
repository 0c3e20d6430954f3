#include "documents/doc_family.h"

#include "shell/field_labels.h"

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
    // the labels print templates see the family's fields under, also in the
    // windows that show its tables without being its list (report windows)
    qv::declareFamilyFieldLabels(code, [code] {
        const DocFamily *now = findFamily(code);
        if (!now)
            return QHash<QString, QString>();
        const FamilyFieldLabels labels = familyFieldLabels(*now);
        QHash<QString, QString> all = labels.payments;
        all.insert(labels.lines);
        all.insert(labels.header);
        return all;
    });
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
