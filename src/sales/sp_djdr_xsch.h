#pragma once
// The line import ("导入") of the shipment window: the document line import
// with the template 销售出货, price sources "1"–"8" (the eighth the stock cost
// of the document's warehouse, its pick target's), negative quantities refused.
#include "documents/doc_import.h"

class Tsp_djdr_xsch_frm : public qv::docs::DocImportDialog {
    Q_OBJECT
public:
    explicit Tsp_djdr_xsch_frm(QWidget *parent = nullptr);
};

namespace qv::sales {
/// The shipment family's import (template 销售出货.xls).
docs::DocImportConfig shipmentImportConfig();
} // namespace qv::sales
