#include "purchase/purchase_sources.h"

#include "documents/doc_edit_window.h"
#include "purchase/sp_cgddglselect.h"
#include "purchase/sp_cgddglselect_cgdd.h"
#include "purchase/sp_cgjhglselect_cgjh.h"
#include "purchase/sp_cgsqglselect.h"
#include "shell/actionregistry.h"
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

/// Shows `picker` for `window` while lines keep the supplier item numbers
/// the picker copies; the flag comes back also after an error, which is
/// dropped (the edit window's handlers show nothing for these).
template <class T>
void showFor(QPointer<T> &instance, qv::docs::DocEditWindow *window)
{
    goods_pick.sp_kd_select_bs = 1;
    partner_filter.wldwlh = QStringLiteral("N");
    try {
        instanceOf(instance)->open(window);
    } catch (const std::exception &) {
    }
    partner_filter.wldwlh = QStringLiteral("Y");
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
    if (!window)
        return;
    const QString code = window->kind().code;
    if (code == QLatin1String("cgjh"))
        showFor(sp_cgddglselect_frm, window);
    else if (code == QLatin1String("cgdd"))
        showFor(sp_cgsqglselect_frm, window);
}

void openCopyPicker(qv::docs::DocEditWindow *window)
{
    if (!window)
        return;
    const QString code = window->kind().code;
    if (code == QLatin1String("cgjh"))
        showFor(sp_cgjhglselect_cgjh_frm, window);
    else if (code == QLatin1String("cgdd"))
        showFor(sp_cgddglselect_cgdd_frm, window);
}

void freeSourcePickers()
{
    freeInstance(sp_cgddglselect_frm);
    freeInstance(sp_cgsqglselect_frm);
    freeInstance(sp_cgjhglselect_cgjh_frm);
    freeInstance(sp_cgddglselect_cgdd_frm);
}

} // namespace qv::purchase
