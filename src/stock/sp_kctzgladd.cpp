/*
 * Builds the window from the shared stock adjustment configuration and the caller's mode.
 */
#include "stock/sp_kctzgladd.h"

#include "stock/stock_adjust.h"

Tsp_kctzgladd_frm *sp_kctzgladd_frm = nullptr;

Tsp_kctzgladd_frm::Tsp_kctzgladd_frm(const QString &mode, QWidget *parent)
    : DocEditWindow(qv::stock::stockAdjustmentEditConfig(), mode, parent)
{
}
