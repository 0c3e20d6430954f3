/*
 * Builds the exchange edit window by handing the shared exchange configuration to the edit frame.
 */
#include "sales/sp_xshhgladd.h"

#include "sales/exchange_families.h"

Tsp_xshhgladd_frm *sp_xshhgladd_frm = nullptr;

Tsp_xshhgladd_frm::Tsp_xshhgladd_frm(const QString &mode, QWidget *parent)
    : DocEditWindow(qv::sales::exchangeEditConfig(), mode, parent)
{}
