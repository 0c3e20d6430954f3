/*
 * Starts the shared line import dialog with the return family's import settings, or the exchange
 * family's.
 */
#include "purchase/sp_djdr_cgth.h"

#include "purchase/purchase_families.h"

Tsp_djdr_cgth_frm::Tsp_djdr_cgth_frm(QWidget *parent) : DocImportDialog(qv::purchase::returnFamily().import, parent) {}

Tsp_djdr_cghh_frm::Tsp_djdr_cghh_frm(QWidget *parent) : DocImportDialog(qv::purchase::exchangeFamily().import, parent)
{}
