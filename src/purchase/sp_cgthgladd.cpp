/*
 * Sets up the purchase return edit window by passing returnEditConfig and the mode to the shared
 * edit frame.
 */
#include "purchase/sp_cgthgladd.h"

#include "purchase/purchase_edit.h"

Tsp_cgthgladd_frm *sp_cgthgladd_frm = nullptr;

Tsp_cgthgladd_frm::Tsp_cgthgladd_frm(const QString &mode, QWidget *parent)
    : DocEditWindow(qv::purchase::returnEditConfig(), mode, parent)
{}
