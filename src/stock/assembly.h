#pragma once
// 组装与拆卸 (KX): one conversion of goods in stock. The goods of the OUT
// lines (出库商品, sp_zzycxjlb) leave the OUT warehouse, the goods of the IN
// lines (入库商品, sp_zzycxjl02b) enter the IN warehouse. An assembly sends
// the components out and takes the product in, a dismantling the reverse;
// the document records only the two line lists. The family is a `StockMove`
// row of the transfer's shape (stock_moves.h) with a second line set, no
// total, and the structure expansion on both grids' menus.
#include "documents/doc_family.h"
#include "stock/stock_adjust.h"

namespace qv::stock {

/// The row of the kind: the transfer's shape.
const StockMove &assemblyMove();
const DocKind &assemblyKind();
const docs::DocFamily &assemblyFamily();
/// The edit window: date, staff, number, OUT warehouse (ComboBox120), IN
/// warehouse (ComboBox121), remark; the OUT lines in GroupBox1, the IN
/// lines in GroupBox2, each with its bar, warehouse and menu.
docs::DocEditConfig assemblyEditConfig();
/// The list's query dialog: number, remark, the OUT and IN warehouse each as
/// a name or a list, staff number and name, flags, the date range.
docs::DocQueryConfig assemblyQuery();

/// Which way a goods structure is taken into an assembly document.
enum class StructureWay {
    Assemble,    ///< 组装: the product into the IN lines, the components into the OUT lines
    Dismantle,   ///< 拆卸: the product into the OUT lines, the components into the IN lines
};

/// The structure expansion of `window` (an assembly edit window): both
/// grids' pending lines are posted, then the product line goes into one
/// grid and the component lines into the other, each priced by its own
/// grid's warehouse and passing that grid's post check. A refusal is shown
/// and ends the expansion (the lines posted so far stay). Returns whether
/// every line went in.
bool expandStructure(docs::DocEditWindow *window, const QString &gzbh, double quantity, StructureWay way);

/// 商品构造表--组装 / --拆卸 of either grid's menu: the structure picker
/// (Tsp_spgzselect_frm) writing into the two grids as expandStructure does.
void pickStructure(docs::DocEditWindow *window, StructureWay way);

} // namespace qv::stock
