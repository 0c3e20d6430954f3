#pragma once
// Tsp_gysspzjjhjlselect_frm — "供应商--商品最近进货记录": the supplier's recent
// receipt prices per goods (the recent-prices picker configured by
// RecentLinesConfig::supplier(): receipts "CJ…" of sp_cgjhb / sp_cgjhjlb),
// opened by the purchase receipt window; its query dialog is
// Tsp_gysspzjjhjlselect_find_frm.
#include "goods/recent_lines_picker.h"

class Tsp_gysspzjjhjlselect_frm : public qv::goods::RecentLinesPicker {
    Q_OBJECT
public:
    explicit Tsp_gysspzjjhjlselect_frm(const QString &supplier, QWidget *parent = nullptr);
};

class Tsp_gysspzjjhjlselect_find_frm : public qv::goods::RecentLinesQueryDialog {
    Q_OBJECT
public:
    explicit Tsp_gysspzjjhjlselect_find_frm(std::function<void(const qv::SqlWhere &)> run, QWidget *parent = nullptr);
};

/// The instance the purchase windows share (freed by them).
extern QPointer<qv::goods::RecentLinesPicker> sp_gysspzjjhjlselect_frm;
