/*
 * Ties the shell's batch delete to the two member history tables; each constructor passes only a
 * name and a table.
 */
#include "pos/member_history_delete.h"

Tsp_jflslsdel_frm::Tsp_jflslsdel_frm(QWidget *parent)
    : qv::HistoryBatchDelete(QStringLiteral("sp_jflslsdel_frm"), QStringLiteral("sp_wldw_jflslsb"), parent)
{
}

Tsp_khczyxflslsbdel_frm::Tsp_khczyxflslsbdel_frm(QWidget *parent)
    : qv::HistoryBatchDelete(QStringLiteral("sp_khczyxflslsbdel_frm"), QStringLiteral("sp_wldw_hyczyxflsb"), parent)
{
}
