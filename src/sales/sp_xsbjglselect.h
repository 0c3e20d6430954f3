#pragma once
// Tsp_xsbjglselect_frm — 销售报价管理 as a line source of the sales order:
// approved quotations with their quantities not yet ordered; a chosen line
// becomes an order line linked to the quotation line (yddh, ydid), and the
// order's posting books what it ordered in the line's ddsl.
#include "documents/doc_source_picker.h"

#include <QPointer>

namespace qv::docs {
class DocEditWindow;
}

class Tsp_xsbjglselect_frm : public qv::docs::SourcePicker {
    Q_OBJECT
public:
    explicit Tsp_xsbjglselect_frm(QWidget *parent = nullptr);
};

/// The one instance, made by the order window's first 销售报价 and freed when it closes.
extern QPointer<Tsp_xsbjglselect_frm> sp_xsbjglselect_frm;

namespace qv::sales {

/// Frees the picker (the order window's close).
void freeQuotationPicker();

} // namespace qv::sales
