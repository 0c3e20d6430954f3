/*
 * An edit window that only passes the other-issue configuration and mode on.
 */
#include "stock/sp_spckgladd.h"

#include "stock/stock_moves.h"

Tsp_spckgladd_frm *sp_spckgladd_frm = nullptr;

Tsp_spckgladd_frm::Tsp_spckgladd_frm(const QString &mode, QWidget *parent)
    : DocEditWindow(qv::stock::otherIssueEditConfig(), mode, parent)
{
}
