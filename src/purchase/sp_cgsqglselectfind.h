#pragma once
// Tsp_cgsqglselectfind_frm — the query dialog of the requisition-lines picker (with 执行情况).
#include "purchase/purchase_queries.h"

class Tsp_cgsqglselectfind_frm : public qv::purchase::PurchaseQueryDialog {
    Q_OBJECT
public:
    explicit Tsp_cgsqglselectfind_frm(std::function<void(const QString &, const QVariantMap &)> run, QWidget *parent = nullptr);
};
