#include "shell/sp_public_unit.h"

#include "platform/core/desktop.h"

#include <QThread>

// file dialogs remember the last folder of each operator
static const bool kDialogDirPerOperator = (qv::setDialogDirOwner([] { return cur_user.czybh; }), true);
Tsp_gsxx cur_company;
Tserver cur_server;
Taccess_pos access_pos;
Tlszfc lszfc;

Tsp_spbs goods_pick;
Tgl_bs partner_filter;

Tsp_dq pick_dq;
Tsp_hy pick_hy;
Tsp_jzfs pick_jzfs;
Tsp_hydj pick_hydj;
Tsp_zffs pick_zffs;
Tsp_bcmc pick_bcmc;
Tsp_zhxx pick_zhxx;
Tsp_sdxx pick_sdxx;
Tsp_wldwly pick_wldwly;
Tsp_bbyhl pick_bbyhl;
Tsp_spdwxx pick_spdwxx;
Tsp_bm pick_bm;
Tsp_fl pick_fl;
Twldw_fl pick_wldw_fl;
Tsp_ry pick_ry;
Tsp_ck pick_ck;
Tsp_cgdj pick_cgdj;
Tsp_xsdj pick_xsdj;
Tsp_rklb pick_rklb;
Tsp_cklb pick_cklb;
Tsp_kctzyy pick_kctzyy;
Twldw pick_wldw;
Tsp pick_sp;

QString neg_stock_answer;
QString design_report_id;
QString design_report_caption;
QString line_check_on = QStringLiteral("Y");
QString held_prep_pending = QStringLiteral("Y");
QPointer<QThread> picture_thread;

std::array<QString, 8> tssx_sql;
