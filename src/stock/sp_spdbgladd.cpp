/*
 * An edit window that only passes the stock-transfer configuration and mode on.
 */
#include "stock/sp_spdbgladd.h"

#include "stock/stock_adjust.h"

Tsp_spdbgladd_frm *sp_spdbgladd_frm = nullptr;

Tsp_spdbgladd_frm::Tsp_spdbgladd_frm(const QString &mode, QWidget *parent)
    : DocEditWindow(qv::stock::stockTransferEditConfig(), mode, parent)
{
}
