#pragma once
// Tsp_xschglfind_frm — 查询 of the sales shipment list.
#include "sales/shipment_families.h"

class Tsp_xschglfind_frm : public qv::docs::DocQueryDialog {
    Q_OBJECT
public:
    explicit Tsp_xschglfind_frm(Run run, QWidget *parent = nullptr)
        : DocQueryDialog(qv::sales::shipmentFamily(), std::move(run), parent)
    {}
};
