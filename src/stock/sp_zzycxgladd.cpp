/*
 * Passes the assembly configuration and the mode to the shared document edit frame.
 */
#include "stock/sp_zzycxgladd.h"

#include "stock/assembly.h"

Tsp_zzycxgladd_frm *sp_zzycxgladd_frm = nullptr;

Tsp_zzycxgladd_frm::Tsp_zzycxgladd_frm(const QString &mode, QWidget *parent)
    : DocEditWindow(qv::stock::assemblyEditConfig(), mode, parent)
{
}
