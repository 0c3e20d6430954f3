// The reports folder's hooks into the shell: each report window with its
// menu action.
#include "reports/quotation_reports.h"
#include "reports/voucher_reports.h"
#include "reports/stock_reports.h"
#include "reports/promotion_reports.h"
#include "reports/stocktake_reports.h"
#include "reports/assembly_reports.h"
#include "shell/actionregistry.h"

void qv_register_reports_windows()
{
    qv::registerMdiWindow(QStringLiteral("xsgl_xsbjmx"), sp_xsbjmx_frm);
    qv::registerMdiWindow(QStringLiteral("xsgl_xsbjhz"), sp_xsbjhz_frm);
    qv::registerMdiWindow(QStringLiteral("cwgl_skdmx"), sp_skdmx_frm);
    qv::registerMdiWindow(QStringLiteral("cwgl_skdhz"), sp_skdhz_frm);
    qv::registerMdiWindow(QStringLiteral("cwgl_fkdmx"), sp_fkdmx_frm);
    qv::registerMdiWindow(QStringLiteral("cwgl_fkdhz"), sp_fkdhz_frm);
    qv::registerMdiWindow(QStringLiteral("cwgl_yfcyfmx"), sp_yfcyfmx_frm);
    qv::registerMdiWindow(QStringLiteral("cwgl_yscysmx"), sp_yscysmx_frm);
    qv::registerMdiWindow(QStringLiteral("cwgl_yfcyfhz"), sp_yfcyfhz_frm);
    qv::registerMdiWindow(QStringLiteral("cwgl_yscyshz"), sp_yscyshz_frm);
    qv::registerMdiWindow(QStringLiteral("kcgl_sprkmxb"), sp_sprkmx_frm);
    qv::registerMdiWindow(QStringLiteral("kcgl_spckmxb"), sp_spckmx_frm);
    qv::registerMdiWindow(QStringLiteral("kcgl_sprkhzb"), sp_sprkhz_frm);
    qv::registerMdiWindow(QStringLiteral("kcgl_spckhzb"), sp_spckhz_frm);
    qv::registerMdiWindow(QStringLiteral("kcgl_kctzmxb"), sp_kctzmx_frm);
    qv::registerMdiWindow(QStringLiteral("kcgl_spdbmx"), sp_spdbmx_frm);
    qv::registerMdiWindow(QStringLiteral("kcgl_kctzhzb"), sp_kctzhz_frm);
    qv::registerMdiWindow(QStringLiteral("kcgl_spdbhz"), sp_spdbhz_frm);
    qv::registerMdiWindow(QStringLiteral("xsgl_tjspmx"), sp_tjspmx_frm);
    qv::registerMdiWindow(QStringLiteral("xsgl_spcxmx"), sp_spcxmx_frm);
    qv::registerMdiWindow(QStringLiteral("jcxx_jfdhspmx"), sp_jfdhspmx_frm);
    qv::registerMdiWindow(QStringLiteral("xsgl_zpmx"), sp_zpmx_frm);
    qv::registerMdiWindow(QStringLiteral("xsgl_gwjmx"), sp_gwjmx_frm);
    qv::registerMdiWindow(QStringLiteral("xsgl_jxzdzpb"), sp_jxzdzpb_frm);
    qv::registerMdiWindow(QStringLiteral("xsgl_jxzdgwjb"), sp_jxzdgwjb_frm);
    qv::registerMdiWindow(QStringLiteral("xsgl_jxzdtjspb"), sp_jxzdtjspb_frm);
    qv::registerMdiWindow(QStringLiteral("xsgl_jxzdspcxb"), sp_jxzdspcxb_frm);
    qv::registerMdiWindow(QStringLiteral("jcxx_jxzdjfdhspb"), sp_jxzdjfdhspb_frm);
    qv::registerMdiWindow(QStringLiteral("kcgl_sppdmxb"), sp_sppdmx_frm);
    qv::registerMdiWindow(QStringLiteral("kcgl_sppdhzb"), sp_sppdhz_frm);
    qv::registerMdiWindow(QStringLiteral("kcgl_zzycxmxb"), sp_zzycxmx_frm);
    qv::registerMdiWindow(QStringLiteral("kcgl_zzycxhzb"), sp_zzycxhz_frm);
}
