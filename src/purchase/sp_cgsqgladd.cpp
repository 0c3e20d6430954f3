/*
 * Sets up the requisition edit window by passing requisitionEditConfig and the mode to the shared
 * edit frame.
 */
#include "purchase/sp_cgsqgladd.h"

#include "purchase/purchase_edit.h"

Tsp_cgsqgladd_frm *sp_cgsqgladd_frm = nullptr;

Tsp_cgsqgladd_frm::Tsp_cgsqgladd_frm(const QString &mode, QWidget *parent) : DocEditWindow(qv::purchase::requisitionEditConfig(), mode, parent) {}
