#pragma once
// Tsp_khspzjjhjlselect_frm — "客户--商品最近出货记录": the customer's recent
// shipment prices per goods (the recent-prices picker configured by
// RecentLinesConfig::customer(): shipments "XC…" of sp_xschb / sp_xschjlb),
// opened by the shipment, return and exchange windows; its query dialog is
// Tsp_khspzjjhjlselect_find_frm.
#include "goods/recent_lines_picker.h"

class Tsp_khspzjjhjlselect_frm : public qv::goods::RecentLinesPicker {
    Q_OBJECT
public:
    explicit Tsp_khspzjjhjlselect_frm(const QString &customer, QWidget *parent = nullptr);
};

class Tsp_khspzjjhjlselect_find_frm : public qv::goods::RecentLinesQueryDialog {
    Q_OBJECT
public:
    explicit Tsp_khspzjjhjlselect_find_frm(std::function<void(const qv::SqlWhere &)> run, QWidget *parent = nullptr);
};

/// The instance the sales windows share (freed by them).
extern QPointer<qv::goods::RecentLinesPicker> sp_khspzjjhjlselect_frm;
