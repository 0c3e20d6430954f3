#pragma once
// Typed calls of the register pickers the document windows use: the picker
// runs modally and the choice comes back as a value, nothing when the
// operator chose none.
#include "partners/partner_picks.h"

#include <optional>

class QWidget;
namespace qv {
class PickerRegistry;
}

namespace qv::docs {

/// The partner chosen in the partner picker (Tsp_wldwselect_frm), owned by
/// `owner` (freed with it) when one is given and registered with `pickers`
/// (freed when the window closes) when that is given.
std::optional<Twldw> pickPartner(QWidget *owner = nullptr, qv::PickerRegistry *pickers = nullptr);
/// The staff member chosen in the staff picker (Tsp_ryselect_frm), owned the same way.
std::optional<Tsp_ry> pickStaff(QWidget *owner = nullptr, qv::PickerRegistry *pickers = nullptr);

} // namespace qv::docs
