#pragma once
// Tsp_djdr_cgdd_frm — the purchase order's line import ("导入"): the document
// line import configured with the template 采购订单.xls, refusing negative
// quantities; no stock-cost price source.
#include "documents/doc_import.h"

class Tsp_djdr_cgdd_frm : public qv::docs::DocImportDialog {
    Q_OBJECT
public:
    explicit Tsp_djdr_cgdd_frm(QWidget *parent = nullptr);
};
