#pragma once
// Tsp_cgddglselectfind_frm — the query dialog of the order-lines picker (with 执行情况).
#include "purchase/purchase_queries.h"

class Tsp_cgddglselectfind_frm : public qv::purchase::PurchaseQueryDialog {
    Q_OBJECT
public:
    explicit Tsp_cgddglselectfind_frm(std::function<void(const QString &, const QVariantMap &)> run, QWidget *parent = nullptr);
};
