#include "sales/sp_djdr_xsch.h"

#include "documents/doc_family.h"

namespace qv::sales {

docs::DocImportConfig shipmentImportConfig()
{
    return {QStringLiteral("sp_djdr_xsch_frm"), QStringLiteral("销售出货.xls"), false, true};
}

docs::DocImportConfig returnImportConfig()
{
    return {QStringLiteral("sp_djdr_xsth_frm"), QStringLiteral("销售退货.xls"), false, true};
}

void runReturnImport(docs::DocEditWindow *window)
{
    if (window)
        docs::runWindowImport(new Tsp_djdr_xsth_frm(window), window);
}

} // namespace qv::sales

Tsp_djdr_xsch_frm::Tsp_djdr_xsch_frm(QWidget *parent) : DocImportDialog(qv::sales::shipmentImportConfig(), parent) {}

Tsp_djdr_xsth_frm::Tsp_djdr_xsth_frm(QWidget *parent) : DocImportDialog(qv::sales::returnImportConfig(), parent) {}
