#pragma once
// The sales line imports ("导入"): the document line import configured with
// the templates 销售订单 and 销售报价单, price sources "1"–"7" (no stock
// price), negative quantities refused. Tsp_djdr_xsdd_frm serves the sales
// order, Tsp_djdr_xsbj_frm the quotation.
#include "documents/doc_import.h"

class Tsp_djdr_xsdd_frm : public qv::docs::DocImportDialog {
    Q_OBJECT
public:
    explicit Tsp_djdr_xsdd_frm(QWidget *parent = nullptr);
};

class Tsp_djdr_xsbj_frm : public qv::docs::DocImportDialog {
    Q_OBJECT
public:
    explicit Tsp_djdr_xsbj_frm(QWidget *parent = nullptr);
};
