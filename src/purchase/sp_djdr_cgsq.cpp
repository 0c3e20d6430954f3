/*
 * Starts the shared line import dialog with the requisition family's import settings.
 */
#include "purchase/sp_djdr_cgsq.h"

#include "purchase/purchase_families.h"

Tsp_djdr_cgsq_frm::Tsp_djdr_cgsq_frm(QWidget *parent)
    : DocImportDialog(qv::purchase::requisitionFamily().import, parent)
{
}
