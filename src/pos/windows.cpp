// The POS set-up windows, the member windows and the lists of counter documents behind the
// 销售管理 menu actions.
#include "pos/member_lists.h"
#include "pos/pos_activity_choosers.h"
#include "pos/pos_lists.h"
#include "pos/pos_sale_dialogs.h"
#include "pos/pos_sale_tools.h"
#include "pos/sp_bcmc.h"
#include "pos/sp_poskb.h"
#include "pos/sp_posjb.h"
#include "pos/sp_posxs.h"
#include "pos/sp_posxs_gd.h"
#include "pos/sp_posxs_bb.h"
#include "pos/sp_posxs_hycz.h"
#include "pos/sp_possz.h"
#include "pos/sp_qbpossz.h"
#include "pos/sp_sdxx.h"
#include "shell/actionregistry.h"

// Ties action keys to windows and does nothing else. A set-up or list window is registered with
// its key either as an MDI child or as a modal window, while document lists and the sale helpers
// come in through their own registration calls. Keys are matched as text, and several cannot be
// derived from the variable beside them: "xsgl_jflslsb" goes with sp_jflsls_frm and "xsgl_khczgl"
// with sp_khcz_frm, so a key must be changed together with the action that uses it.
void qv_register_pos_windows()
{
    qv::registerMdiWindow(QStringLiteral("xsgl_bcmc"), sp_bcmc_frm);
    qv::registerMdiWindow(QStringLiteral("xsgl_sdxx"), sp_sdxx_frm);
    // Modal, unlike its neighbours: the two possz windows and the posxs window are registered this
    // way, the other windows named here as MDI children.
    qv::registerModalWindow(QStringLiteral("xsgl_possz"), sp_possz_frm);
    qv::registerMdiWindow(QStringLiteral("xsgl_poskb"), sp_poskb_frm);
    qv::registerMdiWindow(QStringLiteral("xsgl_qbposkb"), sp_qbposkb_frm);
    qv::registerModalWindow(QStringLiteral("xsgl_qbpossz"), sp_qbpossz_frm);
    qv::registerModalWindow(QStringLiteral("xsgl_posxs"), sp_posxs_frm);
    qv::registerMdiWindow(QStringLiteral("xsgl_jfgl"), sp_jfgl_frm);
    qv::registerMdiWindow(QStringLiteral("xsgl_jftz"), sp_jftz_frm);
    qv::registerMdiWindow(QStringLiteral("xsgl_jflslsb"), sp_jflsls_frm);
    qv::registerMdiWindow(QStringLiteral("xsgl_khyegl"), sp_khyegl_frm);
    qv::registerMdiWindow(QStringLiteral("xsgl_khczgl"), sp_khcz_frm);
    qv::registerMdiWindow(QStringLiteral("xsgl_khczyxflslsb"), sp_khczyxflslsb_frm);
    // A family is handed over whole, with no key beside it.
    qv::docs::registerFamily(qv::pos::posSaleListFamily());
    qv::docs::registerFamily(qv::pos::allPosSaleListFamily());
    qv::docs::registerFamily(qv::pos::posRechargeListFamily());
    qv::docs::registerFamily(qv::pos::allPosRechargeListFamily());
    qv_register_pos_handover_lists();
    qv::pos::registerSaleDialogs();
    qv::pos::registerSaleTools();
    qv::pos::registerActivityChoosers();
    qv::pos::registerHeldSales();
    qv::pos::registerShiftLists();
    qv::pos::registerCounterRecharge();
}
