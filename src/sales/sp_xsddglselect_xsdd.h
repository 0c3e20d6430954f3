#pragma once
// Tsp_xsddglselect_xsdd_frm — 销售订单管理 as the copy source of the sales
// order: lines of any earlier order copied with their own quantities and
// amounts and no link; its query dialog is Tsp_xsddglselect_xsddfind_frm.
#include "documents/doc_source_picker.h"

#include <QPointer>

namespace qv::sales {
/// The picker over the sales orders: `copy` the order-copy picker, else the
/// order picker of the shipments (open orders, remaining quantities).
qv::docs::SourcePickerConfig orderPickerConfig(bool copy);
/// Frees the sales pickers an edit window opened.
void freeOrderPickers();
} // namespace qv::sales

class Tsp_xsddglselect_xsdd_frm : public qv::docs::SourcePicker {
    Q_OBJECT
public:
    explicit Tsp_xsddglselect_xsdd_frm(QWidget *parent = nullptr);
};

extern QPointer<Tsp_xsddglselect_xsdd_frm> sp_xsddglselect_xsdd_frm;
