#pragma once
// Tsp_cgddglselect_frm — 采购订单管理 as a line source of the purchase receipt:
// approved orders with their remaining quantities; a chosen line becomes a
// receipt line linked to the order line.
#include "documents/doc_source_picker.h"

#include <QPointer>

class Tsp_cgddglselect_frm : public qv::docs::SourcePicker {
    Q_OBJECT
public:
    explicit Tsp_cgddglselect_frm(QWidget *parent = nullptr);
};

namespace qv::purchase {
/// The order picker's frame settings; `copy` for the copy-from order picker.
qv::docs::SourcePickerConfig orderPickerConfig(bool copy);
} // namespace qv::purchase

/// The one instance, made by the receipt window's first 采购订单 and freed when it closes.
extern QPointer<Tsp_cgddglselect_frm> sp_cgddglselect_frm;
