#pragma once
// Tsp_kh_spglselect_frm — "客户--商品关联": the customer-goods links (sp_sp_khb) of one customer: the price agreed with the customer, the unit it trades in and its own article number (客户料号); the register of
// that partner's links and the line picker of the sales and stock document windows
// (the link register frame configured by LinkRegisterConfig::customer()).
#include "goods/link_register.h"

class Tsp_kh_spglselect_frm : public qv::goods::LinkRegisterWindow {
    Q_OBJECT
public:
    explicit Tsp_kh_spglselect_frm(const QString &partner, QWidget *parent = nullptr);
};

/// The instance the document windows share (one at a time; freed by them).
extern QPointer<qv::goods::LinkRegisterWindow> sp_kh_spglselect_frm;
