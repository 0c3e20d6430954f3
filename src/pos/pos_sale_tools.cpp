#include "pos/pos_sale_tools.h"

#include "pos/sp_posxs.h"
#include "pos/sp_posxs_sp.h"

namespace qv::pos {

void registerSaleTools()
{
    // runFunction holds the window's hot keys off while the lock is shown.
    registerSaleAction(QStringLiteral("锁屏&S"), [](Tsp_posxs_frm &sale) { lockScreen(&sale); });
}

} // namespace qv::pos
