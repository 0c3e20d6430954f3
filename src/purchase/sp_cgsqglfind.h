#pragma once
// Tsp_cgsqglfind_frm — the query dialog of the purchase requisition list.
#include "purchase/purchase_queries.h"

class Tsp_cgsqglfind_frm : public qv::purchase::PurchaseQueryDialog {
    Q_OBJECT
public:
    explicit Tsp_cgsqglfind_frm(std::function<void(const QString &, const QVariantMap &)> run, QWidget *parent = nullptr);
};
