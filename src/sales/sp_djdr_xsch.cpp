/*
 * Supplies the shipment's import configuration, which both the import dialog and the shipment
 * family take from one function.
 */
#include "sales/sp_djdr_xsch.h"

namespace qv::sales {

docs::DocImportConfig shipmentImportConfig()
{
    return {QStringLiteral("sp_djdr_xsch_frm"), QStringLiteral("销售出货.xls"), false, true};
}

} // namespace qv::sales

Tsp_djdr_xsch_frm::Tsp_djdr_xsch_frm(QWidget *parent) : DocImportDialog(qv::sales::shipmentImportConfig(), parent) {}
