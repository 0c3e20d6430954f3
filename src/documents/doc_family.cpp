#include "documents/doc_family.h"

#include "documents/doc_lines.h"
#include "documents/doc_standard_rows.h"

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

DocQueryDialog::DocQueryDialog(const DocFamily &family, Run run, QWidget *parent)
    : DocQueryDialog(family.queryName, family.query, std::move(run), parent)
{}

DocQueryDialog::DocQueryDialog(const DocFamily &family, const QString &name, const QString &executionColumn, Run run,
                               QWidget *parent)
    : DocQueryDialog(name, executionColumn.isEmpty() ? family.query : withExecution(family.query, executionColumn),
                     std::move(run), parent)
{}

DocSettingsDialog::DocSettingsDialog(const DocFamily &family, QWidget *parent)
    : DocSettingsDialog(family.settings, parent)
{}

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

DocQueryDialog *makeQueryDialog(const DocFamily &family, DocQueryDialog::Run run, QWidget *parent)
{
    if (family.makeQueryDialog)
        return family.makeQueryDialog(std::move(run), parent);
    return new DocQueryDialog(family.queryName, family.query, std::move(run), parent);
}

DocSettingsDialog *makeSettingsDialog(const DocFamily &family, QWidget *parent)
{
    if (family.makeSettingsDialog)
        return family.makeSettingsDialog(parent);
    return new DocSettingsDialog(family.settings, parent);
}

DocImportDialog *makeImportDialog(const DocFamily &family, QWidget *parent)
{
    if (family.makeImportDialog)
        return family.makeImportDialog(parent);
    return new DocImportDialog(family.import, parent);
}

void runFamilyImport(const DocFamily &family, DocEditWindow *window)
{
    if (!window)
        return;
    runWindowImport(makeImportDialog(family, window), window);
}

void runWindowImport(DocImportDialog *dialog, DocEditWindow *window)
{
    runDocImport(dialog, window->importingLines()->pickTarget(1));
}

} // namespace qv::docs
