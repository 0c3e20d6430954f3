#pragma once
// The sales document families as descriptors of the document frames: each
// declares its kind, list columns and options, edit configuration, query and
// settings rows and line import, and windows.cpp registers it.
#include "documents/doc_family.h"

namespace qv::sales {

/// 销售订单管理 (xsgl_xsddgl).
const qv::docs::DocFamily &orderFamily();
/// The order's list columns, also those of the pickers over the orders.
const qv::docs::DocColumns &orderHeaderColumns();
const qv::docs::DocColumns &orderLineColumns();

} // namespace qv::sales
