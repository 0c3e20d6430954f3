#pragma once
// Tsp_jfdhspglfind_frm — the query dialog of the points-exchange offers, with
// the running-state group against the server's clock.
#include "sales/points_exchange.h"

class Tsp_jfdhspglfind_frm : public qv::docs::DocQueryDialog {
    Q_OBJECT
public:
    explicit Tsp_jfdhspglfind_frm(Run run, QWidget *parent = nullptr)
        : DocQueryDialog(qv::sales::pointsGoodsFamily(), std::move(run), parent)
    {
    }
};

/// Tsp_jfdhspglselectfind_frm — the picker's query dialog: always the running offers.
class Tsp_jfdhspglselectfind_frm : public qv::docs::DocQueryDialog {
    Q_OBJECT
public:
    explicit Tsp_jfdhspglselectfind_frm(Run run, QWidget *parent = nullptr)
        : DocQueryDialog(QStringLiteral("sp_jfdhspglselectfind_frm"), qv::sales::pointsGoodsPickerQuery(),
                         std::move(run), parent)
    {
    }
};
