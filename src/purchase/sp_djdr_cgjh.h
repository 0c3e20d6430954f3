#pragma once
// Tsp_djdr_cgjh_frm — the purchase receipt's line import ("导入"): the document
// line import configured with the template 采购进货.xls, negative quantities
// taken as they are and price source "8" (stock cost of the receipt's warehouse).
#include "documents/doc_import.h"

class Tsp_djdr_cgjh_frm : public qv::docs::DocImportDialog {
    Q_OBJECT
public:
    explicit Tsp_djdr_cgjh_frm(QWidget *parent = nullptr);
};
