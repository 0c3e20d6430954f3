#pragma once
// Tsp_cgddglselect_cgdd_frm — 采购订单管理 as the copy source of the purchase
// order: lines of any earlier order copied with their own quantities and no
// link; Tsp_cgddglselect_cgddfind_frm is its query dialog.
#include "documents/doc_source_picker.h"
#include "purchase/purchase_queries.h"

#include <QPointer>

class Tsp_cgddglselect_cgdd_frm : public qv::docs::SourcePicker {
    Q_OBJECT
public:
    explicit Tsp_cgddglselect_cgdd_frm(QWidget *parent = nullptr);
};

class Tsp_cgddglselect_cgddfind_frm : public qv::docs::DocQueryDialog {
    Q_OBJECT
public:
    explicit Tsp_cgddglselect_cgddfind_frm(Run run, QWidget *parent = nullptr)
        : DocQueryDialog(QStringLiteral("sp_cgddglselect_cgddfind_frm"), qv::purchase::orderQuery(), std::move(run),
                         parent)
    {
    }
};

extern QPointer<Tsp_cgddglselect_cgdd_frm> sp_cgddglselect_cgdd_frm;
