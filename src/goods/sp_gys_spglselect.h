#pragma once
// Tsp_gys_spglselect_frm — "供应商--商品关联": the supplier-goods links (sp_sp_gysb) of one supplier; the register of
// that partner's links and the line picker of the purchase and stock document windows
// (the link register frame configured by LinkRegisterConfig::supplier()).
#include "goods/link_register.h"

class Tsp_gys_spglselect_frm : public qv::goods::LinkRegisterWindow {
    Q_OBJECT
public:
    explicit Tsp_gys_spglselect_frm(const QString &partner, QWidget *parent = nullptr);
};

/// The instance the document windows share (one at a time; freed by them).
extern QPointer<qv::goods::LinkRegisterWindow> sp_gys_spglselect_frm;
