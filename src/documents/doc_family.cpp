#include "documents/doc_family.h"

#include "documents/doc_lines.h"

#include <QLineEdit>

#include <deque>

namespace qv::docs {

namespace {

/// A registered family and the generic list window opened for it when it
/// names no class of its own.
struct Registered {
    DocFamily family;
    DocListWindow *window = nullptr;
};

// A deque keeps the entries in place: the menu actions hold references.
std::deque<Registered> &registry()
{
    static std::deque<Registered> r;
    return r;
}

Registered *find(const QString &code)
{
    for (Registered &r : registry())
        if (r.family.kind.code == code)
            return &r;
    return nullptr;
}

} // namespace

void registerFamily(const DocFamily &family)
{
    Registered *r = find(family.kind.code);
    if (r) {
        r->family = family;
    } else {
        registry().push_back({family, nullptr});
        r = &registry().back();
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
    for (const Registered &r : registry())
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
    runDocImport(makeImportDialog(family, window), window->lines()->lines(),
                 qobject_cast<QLineEdit *>(window->headerWidget(QStringLiteral("zk"))));
}

} // namespace qv::docs
