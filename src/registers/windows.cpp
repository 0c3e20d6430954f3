// The register windows behind the 基础信息 (and stock categories) menu actions.
#include "registers/windows.h"

#include "registers/sp_bm.h"
#include "registers/sp_zffs.h"
#include "registers/sp_jzfs.h"
#include "registers/sp_wldwly.h"
#include "registers/sp_dw.h"
#include "registers/sp_rklb.h"
#include "registers/sp_cklb.h"
#include "registers/sp_kctzyy.h"
#include "registers/sp_ck.h"
#include "registers/sp_zhxx.h"
#include "registers/sp_bbyhl.h"
#include "registers/sp_hydj.h"
#include "registers/sp_dq.h"
#include "registers/sp_fl.h"
#include "registers/sp_hy.h"
#include "registers/sp_wldwfl.h"
#include "shell/actionregistry.h"

// Hands registerMdiWindow one pair per register: the action's name and the sp_..._frm that goes
// with it, passed by name and not called here. The action names are plain strings that the
// compiler can't check, so a misspelt one still builds and shows up only when the action is looked
// up at run time. A new register needs its header included above and a line here.
void qv_register_registers_windows()
{
    qv::registerMdiWindow(QStringLiteral("jcxx_bmxx"), sp_bm_frm);
    qv::registerMdiWindow(QStringLiteral("jcxx_dqxx"), sp_dq_frm);
    qv::registerMdiWindow(QStringLiteral("jcxx_hyxx"), sp_hy_frm);
    qv::registerMdiWindow(QStringLiteral("jcxx_wldwfl"), sp_wldwfl_frm);
    qv::registerMdiWindow(QStringLiteral("jcxx_spflxx"), sp_fl_frm);
    qv::registerMdiWindow(QStringLiteral("jcxx_zffs"), sp_zffs_frm);
    qv::registerMdiWindow(QStringLiteral("jcxx_jzfs"), sp_jzfs_frm);
    qv::registerMdiWindow(QStringLiteral("jcxx_wldwly"), sp_wldwly_frm);
    qv::registerMdiWindow(QStringLiteral("jcxx_spdwxx"), sp_dw_frm);
    // The three stock categories use the prefix kcgl_ where the others use jcxx_; the prefix is
    // part of the action's name.
    qv::registerMdiWindow(QStringLiteral("kcgl_rklb"), sp_rklb_frm);
    qv::registerMdiWindow(QStringLiteral("kcgl_cklb"), sp_cklb_frm);
    qv::registerMdiWindow(QStringLiteral("kcgl_kctzyy"), sp_kctzyy_frm);
    qv::registerMdiWindow(QStringLiteral("jcxx_ckxx"), sp_ck_frm);
    qv::registerMdiWindow(QStringLiteral("jcxx_zhxx"), sp_zhxx_frm);
    qv::registerMdiWindow(QStringLiteral("jcxx_bbyhl"), sp_bbyhl_frm);
    qv::registerMdiWindow(QStringLiteral("jcxx_hydj"), sp_hydj_frm);
}
