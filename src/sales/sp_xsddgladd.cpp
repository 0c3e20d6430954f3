/*
 * Builds the order edit window from the shared order configuration, mode and parent.
 */
#include "sales/sp_xsddgladd.h"

#include "sales/sales_edit.h"

Tsp_xsddgladd_frm *sp_xsddgladd_frm = nullptr;

Tsp_xsddgladd_frm::Tsp_xsddgladd_frm(const QString &mode, QWidget *parent) : DocEditWindow(qv::sales::orderEditConfig(), mode, parent) {}
