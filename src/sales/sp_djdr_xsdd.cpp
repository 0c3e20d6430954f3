#include "sales/sp_djdr_xsdd.h"

#include "documents/doc_family.h"
#include "sales/sales_families.h"

Tsp_djdr_xsdd_frm::Tsp_djdr_xsdd_frm(QWidget *parent) : DocImportDialog(qv::sales::orderFamily().import, parent)
{
}

Tsp_djdr_xsbj_frm::Tsp_djdr_xsbj_frm(QWidget *parent)
    : DocImportDialog({QStringLiteral("sp_djdr_xsbj_frm"), QStringLiteral("销售报价单.xls"), false, false}, parent)
{
}

namespace qv::sales {

void runQuotationImport(qv::docs::DocEditWindow *window)
{
    // lines are priced with the customer's discount box
    if (window)
        qv::docs::runWindowImport(new Tsp_djdr_xsbj_frm(window), window);
}

} // namespace qv::sales
