#pragma once
// Tsp_cgsqglselectfind_frm — the query dialog of the requisition-lines picker (with 执行情况).
#include "purchase/purchase_queries.h"

class Tsp_cgsqglselectfind_frm : public qv::docs::DocQueryDialog {
    Q_OBJECT
public:
    explicit Tsp_cgsqglselectfind_frm(Run run, QWidget *parent = nullptr)
        : DocQueryDialog(QStringLiteral("sp_cgsqglselectfind_frm"), qv::purchase::withExecution(qv::purchase::requisitionQuery()), std::move(run), parent)
    {
    }
};
