#include "documents/doc_family.h"

#include "documents/doc_lines.h"
#include "documents/doc_standard_rows.h"

#include <map>

namespace qv::docs {

namespace {

/// A registered family and the generic list window opened for it when it
/// names no class of its own.
struct Registered {
    DocFamily family;
    DocListWindow *window = nullptr;
};

// Keyed by the family's code; a map keeps the entries in place, since the
// menu actions hold references.
std::map<QString, Registered> &registry()
{
    static std::map<QString, Registered> r;
    return r;
}

Registered *find(const QString &code)
{
    const auto it = registry().find(code);
    return it == registry().end() ? nullptr : &it->second;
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
    Registered *r = find(family.kind.code);
    if (r) {
        r->family = family;
    } else {
        r = &registry().emplace(family.kind.code, Registered{family, nullptr}).first->second;
        // the statement check reads the configuration registered at the time it runs
        const QString code = family.kind.code;
        registerDocFamily([code]() -> DocEditConfig {
            const Registered *now = find(code);
            return now && now->family.edit ? now->family.edit() : DocEditConfig{};
        });
    }
    if (family.menuAction.isEmpty())
        return;
    if (family.openList) {
        registerAction(family.menuAction, family.openList);
        return;
    }
    const QString code = family.kind.code;
    registerAction(family.menuAction, [code] {
        if (Registered *now = find(code))
            MdiChild::showOrActivate(now->window, now->family);
    });
}

const DocFamily *findFamily(const QString &code)
{
    const Registered *r = find(code);
    return r ? &r->family : nullptr;
}

QList<const DocFamily *> registeredFamilies()
{
    QList<const DocFamily *> out;
    for (const auto &[code, r] : registry())
        out << &r.family;
    return out;
}

DocListConfig listConfigOf(const DocFamily &family)
{
    DocListConfig c = family.list;
    deriveListStatements(c, family.kind);
    const GridFormats f = gridFormatsOf(family.headerColumns, family.lineColumns);
    // the list's own fields are those formatted beyond the shown columns
    c.headerAmountFields = joinFields(f.headerAmounts, c.headerAmountFields);
    c.headerSumFields = joinFields(f.headerSums, c.headerSumFields);
    c.headerCommonFields = joinFields(f.headerCommon, c.headerCommonFields);
    c.lineQuantityFields = joinFields(f.lineQuantities, c.lineQuantityFields);
    c.linePriceFields = joinFields(f.linePrices, c.linePriceFields);
    c.lineAmountFields = joinFields(f.lineAmounts, c.lineAmountFields);
    c.lineCommonFields = joinFields(f.lineCommon, c.lineCommonFields);
    return c;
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
    runDocImport(dialog, window->lines()->pickTarget(1));
}

} // namespace qv::docs
