#include "stock/sp_sppdgladd.h"

#include "stock/stocktake.h"

Tsp_sppdgladd_frm *sp_sppdgladd_frm = nullptr;

Tsp_sppdgladd_frm::Tsp_sppdgladd_frm(const QString &mode, QWidget *parent)
    : DocEditWindow(qv::stock::stocktakeEditConfig(), mode, parent)
{
}
