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

QString design_report_id;
QString design_report_caption;
QPointer<QObject> picture_thread;

std::array<QString, 8> tssx_sql;
