#pragma once
// The line imports ("导入") of the shipment tables: the document line import
// with the templates 销售出货 and 销售退货, price sources "1"–"8" (the eighth
// the stock cost of the document's warehouse, its pick target's), negative
// quantities refused. Tsp_djdr_xsch_frm serves the shipment window,
// Tsp_djdr_xsth_frm the return window.
#include "documents/doc_import.h"

namespace qv::docs {
class DocEditWindow;
}

class Tsp_djdr_xsch_frm : public qv::docs::DocImportDialog {
    Q_OBJECT
public:
    explicit Tsp_djdr_xsch_frm(QWidget *parent = nullptr);
};

class Tsp_djdr_xsth_frm : public qv::docs::DocImportDialog {
    Q_OBJECT
public:
    explicit Tsp_djdr_xsth_frm(QWidget *parent = nullptr);
};

namespace qv::sales {
/// The shipment family's import (template 销售出货.xls).
docs::DocImportConfig shipmentImportConfig();
/// The return family's import (template 销售退货.xls).
docs::DocImportConfig returnImportConfig();
/// 导入 of a return window: Tsp_djdr_xsth_frm into its lines, priced with its
/// discount box (the return kind's importLines).
void runReturnImport(docs::DocEditWindow *window);
} // namespace qv::sales
