#include "sales/sp_djdr_xsdd.h"

#include "documents/doc_family.h"
#include "sales/quotation_kind.h"
#include "sales/sales_families.h"

Tsp_djdr_xsdd_frm::Tsp_djdr_xsdd_frm(QWidget *parent) : DocImportDialog(qv::sales::orderFamily().import, parent) {}

Tsp_djdr_xsbj_frm::Tsp_djdr_xsbj_frm(QWidget *parent) : DocImportDialog(qv::sales::quotationFamily().import, parent) {}
