#pragma once
// Tsp_skdgl_frm — 收款单管理: the list window over the receipt vouchers; all
// of it comes from the family's descriptor (receipt_family.cpp).
#include "finance/receipt_family.h"

class Tsp_skdgl_frm : public qv::docs::DocListWindow {
    Q_OBJECT
public:
    Tsp_skdgl_frm() : DocListWindow(qv::finance::receiptFamily()) {}
};

inline Tsp_skdgl_frm *sp_skdgl_frm = nullptr;

// Tsp_skdglfind_frm — 查询 of the receipt voucher list.
class Tsp_skdglfind_frm : public qv::docs::DocQueryDialog {
    Q_OBJECT
public:
    explicit Tsp_skdglfind_frm(Run run, QWidget *parent = nullptr)
        : DocQueryDialog(qv::finance::receiptFamily(), std::move(run), parent)
    {}
};

// Tsp_skdglsz_frm — settings of the receipt vouchers (skdgl_ rows).
class Tsp_skdglsz_frm : public qv::docs::DocSettingsDialog {
    Q_OBJECT
public:
    explicit Tsp_skdglsz_frm(QWidget *parent = nullptr) : DocSettingsDialog(qv::finance::receiptFamily(), parent) {}
};
