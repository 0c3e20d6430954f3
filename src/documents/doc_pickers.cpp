/*
 * Runs the shared partner and staff pickers modally through qv::pick, first handing the picker's
 * slot to the registry when the caller passes one.
 */
#include "documents/doc_pickers.h"

#include "partners/sp_ry.h"
#include "partners/sp_wldw.h"
#include "shell/pickers.h"

namespace qv::docs {

std::optional<Twldw> pickPartner(QWidget *owner, qv::PickerRegistry *pickers)
{
    if (pickers)
        pickers->own(sp_wldwselect_frm);
    return qv::pick(sp_wldwselect_frm, owner);
}

std::optional<Tsp_ry> pickStaff(QWidget *owner, qv::PickerRegistry *pickers)
{
    if (pickers)
        pickers->own(sp_ryselect_frm);
    return qv::pick(sp_ryselect_frm, owner);
}

} // namespace qv::docs
