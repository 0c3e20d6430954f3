#pragma once
// Tsp_cgsqglselect_frm — 采购申请管理 as a line source of the purchase order:
// approved requisitions with their quantities not yet ordered; a chosen line
// becomes an order line linked to the requisition line.
#include "documents/doc_source_picker.h"

#include <QPointer>

class Tsp_cgsqglselect_frm : public qv::docs::SourcePicker {
    Q_OBJECT
public:
    explicit Tsp_cgsqglselect_frm(QWidget *parent = nullptr);
};

/// The one instance, made by the order window's first 采购申请 and freed when it closes.
extern QPointer<Tsp_cgsqglselect_frm> sp_cgsqglselect_frm;
