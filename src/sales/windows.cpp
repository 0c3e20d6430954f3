// The sales folder's hooks into the shell: the sales document families, each
// registered with its list window, menu action and edit configuration. Each
// family adds its own line here.
#include "sales/exchange_families.h"
#include "sales/points_exchange.h"
#include "sales/quotation_kind.h"
#include "sales/return_families.h"
#include "sales/sales_families.h"
#include "sales/shipment_families.h"

void qv_register_sales_windows()
{
    qv::docs::registerFamily(qv::sales::orderFamily());
    qv::docs::registerFamily(qv::sales::quotationFamily());
    qv::docs::registerFamily(qv::sales::shipmentFamily());
    qv::docs::registerFamily(qv::sales::returnFamily());
    qv::docs::registerFamily(qv::sales::exchangeFamily());
    qv::docs::registerFamily(qv::sales::pointsGoodsFamily());
    qv::sales::registerPointsGoodsPicker();
}
