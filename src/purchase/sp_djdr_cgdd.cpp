/*
 * Starts the shared line import dialog with the order family's import settings.
 */
#include "purchase/sp_djdr_cgdd.h"

#include "purchase/purchase_families.h"

Tsp_djdr_cgdd_frm::Tsp_djdr_cgdd_frm(QWidget *parent)
    : DocImportDialog(qv::purchase::orderFamily().import, parent)
{
}
