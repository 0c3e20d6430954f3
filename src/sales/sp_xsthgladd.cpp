/*
 * Builds the return edit window by handing the shared return configuration to the edit frame.
 */
#include "sales/sp_xsthgladd.h"

#include "sales/return_families.h"

Tsp_xsthgladd_frm *sp_xsthgladd_frm = nullptr;

Tsp_xsthgladd_frm::Tsp_xsthgladd_frm(const QString &mode, QWidget *parent) : DocEditWindow(qv::sales::returnEditConfig(), mode, parent) {}
