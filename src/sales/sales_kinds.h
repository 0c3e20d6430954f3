#pragma once
// The sales document families as descriptors of the document frames.
#include "shell/doc_kind.h"

namespace qv::sales {

/// 销售订单 (XD): sp_xsddb / sp_xsddjlb, posted by xsdd_sh/fs/zf, the money
/// received with an order written as an approved advance receipt voucher (YS).
const DocKind &orderKind();

} // namespace qv::sales
