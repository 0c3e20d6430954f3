/*
 * Defines the exchange edit window, which is the shared edit frame given exchangeEditConfig.
 */
#include "purchase/sp_cghhgladd.h"

#include "purchase/purchase_edit.h"

Tsp_cghhgladd_frm *sp_cghhgladd_frm = nullptr;

Tsp_cghhgladd_frm::Tsp_cghhgladd_frm(const QString &mode, QWidget *parent)
    : DocEditWindow(qv::purchase::exchangeEditConfig(), mode, parent)
{}
