#pragma once
// Tsp_cgjhglselect_cgjh_frm — 采购进货管理 as the copy source of the purchase
// receipt: lines of any earlier receipt (never a return or exchange) copied
// with their own quantities and no link; Tsp_cgjhglselect_cgjhfind_frm is its
// query dialog.
#include "documents/doc_source_picker.h"
#include "purchase/purchase_queries.h"

#include <QPointer>

class Tsp_cgjhglselect_cgjh_frm : public qv::docs::SourcePicker {
    Q_OBJECT
public:
    explicit Tsp_cgjhglselect_cgjh_frm(QWidget *parent = nullptr);
};

class Tsp_cgjhglselect_cgjhfind_frm : public qv::docs::DocQueryDialog {
    Q_OBJECT
public:
    explicit Tsp_cgjhglselect_cgjhfind_frm(Run run, QWidget *parent = nullptr)
        : DocQueryDialog(QStringLiteral("sp_cgjhglselect_cgjhfind_frm"), qv::purchase::receiptQuery(), std::move(run),
                         parent)
    {
    }
};

extern QPointer<Tsp_cgjhglselect_cgjh_frm> sp_cgjhglselect_cgjh_frm;
