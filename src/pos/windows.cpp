// The POS set-up windows behind the 销售管理 > POS管理 menu actions.
#include "pos/sp_bcmc.h"
#include "pos/sp_poskb.h"
#include "pos/sp_posjb.h"
#include "pos/sp_possz.h"
#include "pos/sp_qbpossz.h"
#include "pos/sp_sdxx.h"
#include "shell/actionregistry.h"

void qv_register_pos_windows()
{
    qv::registerMdiWindow(QStringLiteral("xsgl_bcmc"), sp_bcmc_frm);
    qv::registerMdiWindow(QStringLiteral("xsgl_sdxx"), sp_sdxx_frm);
    qv::registerModalWindow(QStringLiteral("xsgl_possz"), sp_possz_frm);
    qv::registerMdiWindow(QStringLiteral("xsgl_poskb"), sp_poskb_frm);
    qv::registerMdiWindow(QStringLiteral("xsgl_qbposkb"), sp_qbposkb_frm);
    qv::registerModalWindow(QStringLiteral("xsgl_qbpossz"), sp_qbpossz_frm);
    qv_register_pos_handover_lists();
}
