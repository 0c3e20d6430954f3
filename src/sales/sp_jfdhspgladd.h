#pragma once
// Tsp_jfdhspgladd_frm — 添加/修改/查看积分兑换商品: the offer's edit window, a
// configuration of the document edit frame.
#include "sales/points_exchange.h"

class Tsp_jfdhspgladd_frm : public qv::docs::DocEditWindow {
    Q_OBJECT
public:
    /// The window in `mode` ("add", "update" or "look").
    explicit Tsp_jfdhspgladd_frm(const QString &mode, QWidget *parent = nullptr)
        : DocEditWindow(qv::sales::pointsGoodsEditConfig(), mode, parent)
    {
    }
};

inline Tsp_jfdhspgladd_frm *sp_jfdhspgladd_frm = nullptr;
