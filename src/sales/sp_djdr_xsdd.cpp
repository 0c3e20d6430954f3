/*
 * Opens the line import with the configuration stored in the order family.
 */
#include "sales/sp_djdr_xsdd.h"

#include "sales/sales_families.h"

Tsp_djdr_xsdd_frm::Tsp_djdr_xsdd_frm(QWidget *parent) : DocImportDialog(qv::sales::orderFamily().import, parent) {}
