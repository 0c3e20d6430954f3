#include "documents/doc_pickers.h"

#include "partners/sp_ry.h"
#include "partners/sp_wldw.h"
#include "shell/pickers.h"

namespace qv::docs {

std::optional<Twldw> pickPartner(QWidget *owner, qv::PickerRegistry *pickers)
{
    if (pickers)
        pickers->own(sp_wldwselect_frm);
    qv::runPicker(sp_wldwselect_frm, owner);
    if (pick_wldw.efficient != 2)
        return std::nullopt;
    return pick_wldw;
}

std::optional<Tsp_ry> pickStaff(QWidget *owner, qv::PickerRegistry *pickers)
{
    if (pickers)
        pickers->own(sp_ryselect_frm);
    qv::runPicker(sp_ryselect_frm, owner);
    if (pick_ry.efficient != 2)
        return std::nullopt;
    return pick_ry;
}

} // namespace qv::docs
