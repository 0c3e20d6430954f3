/*
 * Defines the receipt edit window, which is the shared edit frame given receiptEditConfig.
 */
#include "purchase/sp_cgjhgladd.h"

#include "purchase/purchase_edit.h"

Tsp_cgjhgladd_frm *sp_cgjhgladd_frm = nullptr;

Tsp_cgjhgladd_frm::Tsp_cgjhgladd_frm(const QString &mode, QWidget *parent) : DocEditWindow(qv::purchase::receiptEditConfig(), mode, parent) {}
