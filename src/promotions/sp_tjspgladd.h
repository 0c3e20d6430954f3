#pragma once
// Tsp_tjspgladd_frm — 添加/修改/查看特价商品: the edit window, a configuration of the document edit frame.
#include "promotions/promotion_families.h"

class Tsp_tjspgladd_frm : public qv::docs::DocEditWindow {
    Q_OBJECT
public:
    /// The window in `mode` ("add", "update" or "look").
    explicit Tsp_tjspgladd_frm(const QString &mode, QWidget *parent = nullptr)
        : DocEditWindow(qv::promotions::specialPriceEditConfig(), mode, parent)
    {
    }
};

inline Tsp_tjspgladd_frm *sp_tjspgladd_frm = nullptr;
