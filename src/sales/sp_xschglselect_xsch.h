#pragma once
// Tsp_xschglselect_xsch_frm — 销售出货管理 as the copy source of the sales
// shipment: lines of any earlier shipment (never a return or exchange)
// copied with their own quantities and amounts and no link; its query dialog
// is Tsp_xschglselect_xschfind_frm.
#include "documents/doc_source_picker.h"
#include "sales/shipment_families.h"

#include <QPointer>

namespace qv::sales {
/// Frees the pickers of the shipment window (orders, earlier shipments,
/// the customer's recent prices).
void freeShipmentPickers();
} // namespace qv::sales

class Tsp_xschglselect_xsch_frm : public qv::docs::SourcePicker {
    Q_OBJECT
public:
    explicit Tsp_xschglselect_xsch_frm(QWidget *parent = nullptr);
};

class Tsp_xschglselect_xschfind_frm : public qv::docs::DocQueryDialog {
    Q_OBJECT
public:
    explicit Tsp_xschglselect_xschfind_frm(Run run, QWidget *parent = nullptr)
        : DocQueryDialog(qv::sales::shipmentFamily(), QStringLiteral("sp_xschglselect_xschfind_frm"), {},
                         std::move(run), parent)
    {}
};

extern QPointer<Tsp_xschglselect_xsch_frm> sp_xschglselect_xsch_frm;
