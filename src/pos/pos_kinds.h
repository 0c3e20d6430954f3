#pragma once
// The counter's two document families as kinds: the POS sale (XP) and the
// member recharge at the counter (XY). Both are stored approved by the save
// routines of pos_save.h; their list windows configure themselves from these.
#include "shell/doc_kind.h"

namespace qv::pos {

/// POS销售: sp_posb / sp_posjlb with payment rows in sp_posskb; posted by
/// posxs_sh / _fs / _zf.
const DocKind &saleKind();
/// POS会员充值: sp_pos_hyczjlb with payment rows in sp_pos_hyczjlskb and no
/// lines; posted by posxs_hycz_sh / _fs / _zf.
const DocKind &rechargeKind();

} // namespace qv::pos
