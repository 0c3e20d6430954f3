/*
 * Passes the other-receipt configuration and the mode to the shared document edit frame.
 */
#include "stock/sp_sprkgladd.h"

#include "stock/stock_moves.h"

Tsp_sprkgladd_frm *sp_sprkgladd_frm = nullptr;

Tsp_sprkgladd_frm::Tsp_sprkgladd_frm(const QString &mode, QWidget *parent)
    : DocEditWindow(qv::stock::otherReceiptEditConfig(), mode, parent)
{
}
