#pragma once
// The stocktake edit window's 盘点枪 button (SpeedButton3) and its menu
// PopupMenu1: N4 导出到盘点枪设置, N5 导出到盘点枪, MenuItem1 从盘点枪导入设置,
// N1 从盘点枪导入. The button follows 导入's enabled state.
namespace qv::docs {
class DocEditWindow;
}

namespace qv::stock {

void addScannerMenu(docs::DocEditWindow *window);

} // namespace qv::stock
