#pragma once
// Tsp_gwjgladd_frm — 添加/修改/查看购物卷: the edit window, a configuration of the document edit frame.
#include "promotions/promotion_families.h"

class Tsp_gwjgladd_frm : public qv::docs::DocEditWindow {
    Q_OBJECT
public:
    /// The window in `mode` ("add", "update" or "look").
    explicit Tsp_gwjgladd_frm(const QString &mode, QWidget *parent = nullptr)
        : DocEditWindow(qv::promotions::voucherEditConfig(), mode, parent)
    {
    }
};

inline Tsp_gwjgladd_frm *sp_gwjgladd_frm = nullptr;
