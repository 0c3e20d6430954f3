#pragma once
// The sales order's line import ("导入"): the document line import with the
// template 销售订单, price sources "1"–"7" (no stock price), negative
// quantities refused.
#include "documents/doc_import.h"

class Tsp_djdr_xsdd_frm : public qv::docs::DocImportDialog {
    Q_OBJECT
public:
    explicit Tsp_djdr_xsdd_frm(QWidget *parent = nullptr);
};
