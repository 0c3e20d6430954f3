/*
 * Opens the query dialog, settings window and line import of a family. Each factory asks the
 * family's own maker first and otherwise builds the frame's dialog on the family's configuration.
 * An import then runs on an edit window, which serves both as the dialog's parent and as the
 * source of the lines it fills.
 */
#include "documents/doc_family_dialogs.h"

#include "documents/doc_edit_window.h"
#include "documents/doc_lines.h"
#include "documents/doc_standard_rows.h"

namespace qv::docs {

DocQueryDialog::DocQueryDialog(const DocFamily &family, Run run, QWidget *parent)
    : DocQueryDialog(family.queryName, family.query, std::move(run), parent)
{}

// An empty `executionColumn` leaves the family's query as it is; only a named column goes through
// withExecution.
DocQueryDialog::DocQueryDialog(const DocFamily &family, const QString &name, const QString &executionColumn, Run run,
                               QWidget *parent)
    : DocQueryDialog(name, executionColumn.isEmpty() ? family.query : withExecution(family.query, executionColumn),
                     std::move(run), parent)
{}

DocSettingsDialog::DocSettingsDialog(const DocFamily &family, QWidget *parent)
    : DocSettingsDialog(family.settings, parent)
{}

DocQueryDialog *makeQueryDialog(const DocFamily &family, DocQueryDialog::Run run, QWidget *parent)
{
    // `run` is moved only inside the branch taken, so the fallback below still holds it when the
    // family has no maker.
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
    // Tested before the dialog is made, since runWindowImport uses the window without a test of
    // its own.
    if (!window)
        return;
    runWindowImport(makeImportDialog(family, window), window);
}

void runWindowImport(DocImportDialog *dialog, DocEditWindow *window)
{
    runDocImport(dialog, window->importingLines()->pickTarget(1));
}

} // namespace qv::docs
