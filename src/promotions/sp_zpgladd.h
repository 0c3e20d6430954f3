#pragma once
// Tsp_zpgladd_frm — 添加/修改/查看赠品: the edit window, a configuration of the document edit frame.
#include "promotions/promotion_families.h"

class Tsp_zpgladd_frm : public qv::docs::DocEditWindow {
    Q_OBJECT
public:
    /// The window in `mode` ("add", "update" or "look").
    explicit Tsp_zpgladd_frm(const QString &mode, QWidget *parent = nullptr)
        : DocEditWindow(qv::promotions::giftEditConfig(), mode, parent)
    {
    }
};

inline Tsp_zpgladd_frm *sp_zpgladd_frm = nullptr;
