#pragma once
// Tsp_djdr_cgth_frm and Tsp_djdr_cghh_frm — the line imports of the purchase
// return and exchange windows (templates 采购退货.xls, 采购换货.xls): the
// receipt's eight titles, negative quantities refused, price source "8"
// (stock cost of the document's warehouse) offered.
#include "documents/doc_import.h"

class Tsp_djdr_cgth_frm : public qv::docs::DocImportDialog {
    Q_OBJECT
public:
    explicit Tsp_djdr_cgth_frm(QWidget *parent = nullptr);
};

class Tsp_djdr_cghh_frm : public qv::docs::DocImportDialog {
    Q_OBJECT
public:
    explicit Tsp_djdr_cghh_frm(QWidget *parent = nullptr);
};
