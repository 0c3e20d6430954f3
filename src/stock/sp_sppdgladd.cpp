/*
 * Builds the stocktake edit window from its shared configuration, then adds the scanner menu once
 * the base window exists.
 */
#include "stock/sp_sppdgladd.h"

#include "stock/stocktake.h"
#include "stock/stocktake_scanner_menu.h"

Tsp_sppdgladd_frm *sp_sppdgladd_frm = nullptr;

Tsp_sppdgladd_frm::Tsp_sppdgladd_frm(const QString &mode, QWidget *parent)
    : DocEditWindow(qv::stock::stocktakeEditConfig(), mode, parent)
{
    qv::stock::addScannerMenu(this); // 盘点枪
}
