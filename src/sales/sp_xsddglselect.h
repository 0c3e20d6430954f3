#pragma once
// Tsp_xsddglselect_frm — 销售订单管理 as the line source of the sales
// shipment: approved, open orders with the quantities not yet shipped
// (hssl = sl - chsl); a chosen line becomes a shipment line linked to the
// order line (yddh, ydid), and the shipment's posting books it in chsl.
#include "documents/doc_source_picker.h"

#include <QPointer>

namespace qv::docs {
class DocEditWindow;
}

class Tsp_xsddglselect_frm : public qv::docs::SourcePicker {
    Q_OBJECT
public:
    explicit Tsp_xsddglselect_frm(QWidget *parent = nullptr);
};

/// The one instance, made by the shipment window's first 销售订单 and freed when it closes.
extern QPointer<Tsp_xsddglselect_frm> sp_xsddglselect_frm;
