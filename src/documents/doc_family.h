#pragma once
// DocFamily — everything a document family declares, in one value
// (doc_family_descriptor.h, in the model), and the one call that registers it
// with the windows.
//
// A family (采购进货, 采购订单, 销售订单 …) is a configuration of the document
// frames, not code: its kind (tables, number prefix, posting functions,
// rights, hooks), the columns of its list (declared once and read by the
// list, its pickers and its print bindings), the options of its list window,
// its header fields (the edit configuration), its query-dialog rows, its
// settings rows, its line import, and which classes stand for its windows.
// registerFamily() hands all of it to the frames: the statement check learns
// the edit configuration, the menu action opens the family's list window
// (one instance), and that window — one generic DocListWindow — builds its
// grids, queries, dialogs and steps from the descriptor alone.
//
// The windows keep the class names other code and the tests know them by
// (Tsp_cgjhgl_frm, Tsp_cgjhglfind_frm, Tsp_cgjhglsz_frm …): such a class is
// a thin declaration whose constructor hands over its family; the factories
// below (mdiWindowOf, queryDialogOf, settingsDialogOf, importDialogOf,
// editWindowOf) let the descriptor make them. A family that needs no named
// class leaves a factory empty and gets the frame class itself.
//
// This header stands above every window of the folder and no window
// includes it: the family's dialogs that the list window opens are made in
// doc_family_dialogs.h, the registry is in doc_family_descriptor.h.
//
// docs/document-families.md shows a family declared and registered.
#include "documents/doc_columns.h"
#include "documents/doc_edit_fields.h"
#include "documents/doc_edit_window.h"
#include "documents/doc_family_descriptor.h"
#include "documents/doc_family_dialogs.h"
#include "documents/doc_import.h"
#include "documents/doc_list_window.h"
#include "documents/doc_query_dialog.h"
#include "documents/doc_settings_dialog.h"
#include "platform/core/messages.h"
#include "shell/actionregistry.h"

#include <functional>

namespace qv::docs {

/// Registers `family` (again: replaces it): its edit configuration for the
/// statement check, its menu action and the list window behind it.
void registerFamily(const DocFamily &family);


// --- factories of the classes that carry the Parts' names ------------------------------

/// Opens the MDI list window class `W` kept in `instance` (one per class).
template <class W> std::function<void()> mdiWindowOf(W *&instance)
{
    return [&instance] { MdiChild::showOrActivate(instance); };
}

/// Makes the query dialog class `D` (constructor (run, parent)).
template <class D> std::function<DocQueryDialog *(DocQueryDialog::Run, QWidget *)> queryDialogOf()
{
    return [](DocQueryDialog::Run run, QWidget *parent) -> DocQueryDialog * { return new D(std::move(run), parent); };
}

/// Makes the settings window class `D` (constructor (parent)).
template <class D> std::function<DocSettingsDialog *(QWidget *)> settingsDialogOf()
{
    return [](QWidget *parent) -> DocSettingsDialog * { return new D(parent); };
}

/// Makes the import window class `D` (constructor (parent)).
template <class D> std::function<DocImportDialog *(QWidget *)> importDialogOf()
{
    return [](QWidget *parent) -> DocImportDialog * { return new D(parent); };
}

/// The edit-window opener of DocKind for the class `W` (constructor
/// (mode, parent)), kept in `instance` while it is open.
template <class W> auto editWindowOf(W *&instance)
{
    return [&instance](const QString &mode, qv::Dataset *header, qv::Dataset *lines, DocListWindow *list) {
        instance = new W(mode, qv::modalParent());
        runDocEditWindow(instance, mode, header, lines, list);
        instance = nullptr;
    };
}

/// `f` with the list window class kept in `list` and its query, settings
/// and import window classes.
template <class Query, class Settings, class Import, class List>
DocFamily withWindowClasses(DocFamily f, List *&list)
{
    f.openList = mdiWindowOf(list);
    f.makeQueryDialog = queryDialogOf<Query>();
    f.makeSettingsDialog = settingsDialogOf<Settings>();
    f.makeImportDialog = importDialogOf<Import>();
    return f;
}

/// `k` with its edit window class kept in `edit` and 导入 running the import
/// of the family `family` returns.
template <class Edit> qv::DocKind withEditWindowClass(qv::DocKind k, Edit *&edit, const DocFamily &(*family)())
{
    k.openEditWindow = editWindowOf(edit);
    k.importLines = [family](DocEditWindow *w) { runFamilyImport(family(), w); };
    return k;
}

} // namespace qv::docs
