#pragma once
// The dialogs of a family that its windows open: its query dialog, settings
// window and line import, each of the family's own class when it names one
// (DocFamily::makeQueryDialog …), otherwise the frame's dialog on the
// family's configuration. Below the list window, which opens them, and
// below doc_family.h, whose factories fill the family's classes in.
#include "documents/doc_family_descriptor.h"
#include "documents/doc_import.h"
#include "documents/doc_query_dialog.h"
#include "documents/doc_settings_dialog.h"

class QWidget;

namespace qv::docs {

class DocEditWindow;

/// The family's query dialog (its class when it names one), parent `parent`.
DocQueryDialog *makeQueryDialog(const DocFamily &family, DocQueryDialog::Run run, QWidget *parent);
/// The family's settings window.
DocSettingsDialog *makeSettingsDialog(const DocFamily &family, QWidget *parent);
/// The family's line import.
DocImportDialog *makeImportDialog(const DocFamily &family, QWidget *parent);
/// 导入 of `window`: the family's line import into the window's lines, priced
/// with the window's discount box (the family's DocKind::importLines).
void runFamilyImport(const DocFamily &family, DocEditWindow *window);
/// 导入 of `window` through `dialog` (deleted when it closes): the lines of
/// the window, priced by their pick target.
void runWindowImport(DocImportDialog *dialog, DocEditWindow *window);

} // namespace qv::docs
