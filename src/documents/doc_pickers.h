#pragma once
// Typed calls of the register pickers the document windows use: the picker
// runs modally and the choice comes back as a value, nothing when the
// operator chose none (the pickers' efficient == 2 contract stays inside).
#include "shell/sp_public_unit.h"

#include <optional>

namespace qv::docs {

/// The partner chosen in the partner picker (Tsp_wldwselect_frm).
std::optional<Twldw> pickPartner();
/// The staff member chosen in the staff picker (Tsp_ryselect_frm).
std::optional<Tsp_ry> pickStaff();

} // namespace qv::docs
