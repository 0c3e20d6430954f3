#pragma once
// Tsp_cgjhglfind_frm — the query dialog of the purchase receipt list.
#include "purchase/purchase_queries.h"

class Tsp_cgjhglfind_frm : public qv::purchase::PurchaseQueryDialog {
    Q_OBJECT
public:
    explicit Tsp_cgjhglfind_frm(std::function<void(const QString &, const QVariantMap &)> run, QWidget *parent = nullptr);
};
