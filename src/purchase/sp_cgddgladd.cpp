/*
 * Defines the order edit window, which is the shared edit frame given orderEditConfig.
 */
#include "purchase/sp_cgddgladd.h"

#include "purchase/purchase_edit.h"

Tsp_cgddgladd_frm *sp_cgddgladd_frm = nullptr;

Tsp_cgddgladd_frm::Tsp_cgddgladd_frm(const QString &mode, QWidget *parent) : DocEditWindow(qv::purchase::orderEditConfig(), mode, parent) {}
