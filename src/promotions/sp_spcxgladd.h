#pragma once
// Tsp_spcxgladd_frm — 添加/修改/查看商品促销: the special-price edit window with the promotion kind.
#include "promotions/promotion_families.h"

class Tsp_spcxgladd_frm : public qv::docs::DocEditWindow {
    Q_OBJECT
public:
    /// The window in `mode` ("add", "update" or "look").
    explicit Tsp_spcxgladd_frm(const QString &mode, QWidget *parent = nullptr)
        : DocEditWindow(qv::promotions::goodsPromotionEditConfig(), mode, parent)
    {
    }
};

inline Tsp_spcxgladd_frm *sp_spcxgladd_frm = nullptr;
