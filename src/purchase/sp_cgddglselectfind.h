#pragma once
// Tsp_cgddglselectfind_frm — the query dialog of the order-lines picker (with 执行情况).
#include "purchase/purchase_queries.h"

class Tsp_cgddglselectfind_frm : public qv::docs::DocQueryDialog {
    Q_OBJECT
public:
    explicit Tsp_cgddglselectfind_frm(Run run, QWidget *parent = nullptr)
        : DocQueryDialog(QStringLiteral("sp_cgddglselectfind_frm"), qv::purchase::withExecution(qv::purchase::orderQuery()), std::move(run), parent)
    {
    }
};
