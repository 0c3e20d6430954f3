#pragma once
// 领用单 (KL), 领用归还单 (KT), 领料单 (KS), 领料归还单 (KY) and 生产入库 (KA):
// goods issued from one warehouse to a department of the business or given
// back by it, and goods from production received into a warehouse. The five
// kinds are one design: `Slip` is the row each differs in, and every window of
// a kind is the frame run with its row.
#include "documents/doc_family.h"

#include <array>

namespace qv::stock {

/// What a slip kind differs in.
struct Slip {
    const char *code;         ///< "lyd": tables sp_lydb/sp_lydjlb, functions lyd_sh …
    const char *name;         ///< "领用单": captions, messages, the number series
    const char *prefix;       ///< "KL"
    const char *rights;       ///< "06a4f1"
    const char *menuAction;   ///< "kcgl_lydgl"
    const char *date;         ///< "领用日期"
    const char *warehouse;    ///< "出库仓库" (ComboBox120, ckbh/ckmc)
    const char *department;   ///< "领用部门" (bmbh/bmmc); null: none (the production receipt)
    int stockSign;            ///< -1: approval issues the goods, 1: receives them
    const char *defaultPrice; ///< price source of new lines without a settings row ("6" retail, "2" purchase)
    const char *workbook;     ///< the import template "领用单.xls"
};

/// The five kinds in the order of their menus: 领料单, 领料归还单, 生产入库,
/// 领用单, 领用归还单.
const std::array<Slip, 5> &slips();

/// The kind of `slip`, from its conventions: stock moving one way, lines
/// never negative.
DocKind slipKind(const Slip &slip);
/// The edit window of `slip`: the stock documents' start with the warehouse
/// and, when the kind has one, the department after the handler; lines never
/// negative, priced by the kind's default source.
docs::DocEditConfig slipEditConfig(const Slip &slip);
/// The family of `slip`: its list over the shared stock list, opening the
/// frame's edit window with slipEditConfig.
docs::DocFamily slipFamily(const Slip &slip);

} // namespace qv::stock
