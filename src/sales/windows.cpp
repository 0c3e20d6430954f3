// The sales folder's hooks into the shell: the sales document families, each
// registered with its list window, menu action and edit configuration. Each
// family adds its own line here.
#include "documents/doc_edit_fields.h"
#include "sales/quotation_kind.h"
#include "sales/sales_families.h"
#include "sales/shipment_edit.h"

void qv_register_sales_windows()
{
    qv::docs::registerFamily(qv::sales::orderFamily());
    qv::docs::registerFamily(qv::sales::quotationFamily());
    // the shipment's list comes later: its edit configuration joins the statement check now
    static bool shipments = false;
    if (!shipments) {
        shipments = true;
        qv::docs::registerDocFamily(qv::sales::shipmentEditConfig);
    }
}
