/*
 * Builds the quotation edit window by passing the shared quotation configuration, mode and parent
 * to the edit frame.
 */
#include "sales/sp_xsbjgladd.h"

#include "sales/quotation_edit.h"

Tsp_xsbjgladd_frm *sp_xsbjgladd_frm = nullptr;

Tsp_xsbjgladd_frm::Tsp_xsbjgladd_frm(const QString &mode, QWidget *parent) : DocEditWindow(qv::sales::quotationEditConfig(), mode, parent) {}
