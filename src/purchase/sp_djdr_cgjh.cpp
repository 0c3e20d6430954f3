/*
 * Starts the shared line import dialog with the receipt family's import settings.
 */
#include "purchase/sp_djdr_cgjh.h"

#include "purchase/purchase_families.h"

Tsp_djdr_cgjh_frm::Tsp_djdr_cgjh_frm(QWidget *parent)
    : DocImportDialog(qv::purchase::receiptFamily().import, parent)
{
}
