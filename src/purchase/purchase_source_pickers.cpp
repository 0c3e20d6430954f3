#include "purchase/purchase_sources.h"

#include "documents/doc_edit_window.h"
#include "purchase/sp_cgddglselect.h"
#include "purchase/sp_cgddglselect_cgdd.h"
#include "purchase/sp_cgjhglselect_cgjh.h"
#include "purchase/sp_cgsqglselect.h"
#include "shell/actionregistry.h"
#include "shell/handler_guard.h"
#include "shell/scoped_context.h"
#include "shell/sp_public_unit.h"

namespace qv::purchase {

namespace {

/// The picker of `instance`, made on first use (owned by the application's
/// modal parent) and kept until the edit window frees it.
template <class T>
T *instanceOf(QPointer<T> &instance)
{
    if (!instance)
        instance = new T(modalParent());
    return instance;
}

/// Shows `picker` for `window` (owned by the window's picker registry) while
/// lines keep the supplier item numbers the picker copies; the flag comes
/// back when it closes, also after an error (which the one handler wrapper
/// reports).
template <class T>
void showFor(QPointer<T> &instance, qv::docs::DocEditWindow *window)
{
    qv::ScopedContext context;
    context.set(partner_filter.wldwlh, QStringLiteral("N"));
    qv::runGuarded(window, [&] {
        window->pickers().own(instance);
        instanceOf(instance)->open(window);
    });
}

template <class T>
void freeInstance(QPointer<T> &instance)
{
    delete instance.data();
    instance = nullptr;
}

} // namespace

void openSourceLines(qv::docs::DocEditWindow *window)
{
    if (window && window->kind().sourceLines)
        window->kind().sourceLines(window);
}

void openCopyPicker(qv::docs::DocEditWindow *window)
{
    if (window && window->kind().copyLines)
        window->kind().copyLines(window);
}

void openOrderLines(qv::docs::DocEditWindow *window) { showFor(sp_cgddglselect_frm, window); }
void openRequisitionLines(qv::docs::DocEditWindow *window) { showFor(sp_cgsqglselect_frm, window); }
void openReceiptCopy(qv::docs::DocEditWindow *window) { showFor(sp_cgjhglselect_cgjh_frm, window); }
void openOrderCopy(qv::docs::DocEditWindow *window) { showFor(sp_cgddglselect_cgdd_frm, window); }

void freeSourcePickers()
{
    freeInstance(sp_cgddglselect_frm);
    freeInstance(sp_cgsqglselect_frm);
    freeInstance(sp_cgjhglselect_cgjh_frm);
    freeInstance(sp_cgddglselect_cgdd_frm);
}

} // namespace qv::purchase
