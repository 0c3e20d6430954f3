#pragma once
// Tsp_cgddglfind_frm — the query dialog of the purchase order list.
#include "purchase/purchase_queries.h"

class Tsp_cgddglfind_frm : public qv::purchase::PurchaseQueryDialog {
    Q_OBJECT
public:
    explicit Tsp_cgddglfind_frm(std::function<void(const QString &, const QVariantMap &)> run, QWidget *parent = nullptr);
};
