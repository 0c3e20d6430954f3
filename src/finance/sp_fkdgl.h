#pragma once
// Tsp_fkdgl_frm — 付款单管理: the list window over the payment vouchers; all
// of it comes from the family's descriptor (payment_family.cpp).
#include "finance/payment_family.h"

class Tsp_fkdgl_frm : public qv::docs::DocListWindow {
    Q_OBJECT
public:
    Tsp_fkdgl_frm() : DocListWindow(qv::finance::paymentFamily()) {}
};

inline Tsp_fkdgl_frm *sp_fkdgl_frm = nullptr;

// Tsp_fkdglfind_frm — 查询 of the payment voucher list.
class Tsp_fkdglfind_frm : public qv::docs::DocQueryDialog {
    Q_OBJECT
public:
    explicit Tsp_fkdglfind_frm(Run run, QWidget *parent = nullptr)
        : DocQueryDialog(qv::finance::paymentFamily(), std::move(run), parent)
    {}
};

// Tsp_fkdglsz_frm — settings of the payment vouchers (fkdgl_ rows).
class Tsp_fkdglsz_frm : public qv::docs::DocSettingsDialog {
    Q_OBJECT
public:
    explicit Tsp_fkdglsz_frm(QWidget *parent = nullptr) : DocSettingsDialog(qv::finance::paymentFamily(), parent) {}
};
