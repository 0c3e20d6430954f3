#pragma once
// The sale window's tool-bar actions that do not ring up goods, bound by
// their button captions through registerSaleAction: "锁屏&S" locks the
// screen for the logged-in operator.
namespace qv::pos {

void registerSaleTools();

} // namespace qv::pos
