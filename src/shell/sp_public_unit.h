#pragma once
// sp_public_unit — the process-wide records every window reads or writes: the
// logged-in operator, the chosen company, the global settings, the server in
// use, this computer's POS identity, the picker context and one result record
// per picker window. They live on the user-interface thread for the whole run;
// nothing locks them. A restart of the program starts again from these initial
// values.
//
// Picker protocol: the caller shows the picker modally and reads the
// picker's record only when its `efficient` is 2 (the picker sets it to 0
// when shown, adds 1 for a choice and 1 on close). Pickers that write lines
// into a document get the document as one value (qv::docs::PickTarget,
// shell/doc_pick_target.h), not through these records.
#include "shell/login_context.h"

#include <QDateTime>
#include <QPointer>
#include <QString>

#include <array>

class QThread;
namespace qv {
class Dataset;
}

// ---------------------------------------------------------------------------
// Operator, company, settings, server, POS identity

/// Tsp_gsxx — the company chosen at login.
struct Tsp_gsxx {
    QString gsmc; ///< company name
    QString gsdz; ///< address
    QString lxdh; ///< telephone
    QString gscz; ///< fax
};

/// Tserver — the database server in use (connection window, first-window choice).
struct Tserver {
    QString DataSource; ///< server name or address
    QString dlm;        ///< login name
    QString Password;   ///< scrambled with encrypt; readers use decrypt
    QString dkh;        ///< port
    int efficient = 0;  ///< not used
};

/// Taccess_pos — this computer's POS identity (load_pos_settings fills it).
struct Taccess_pos {
    QString sdbh, sdmc, ckbh, ckmc;
    QString bcmc01, kssj01, jssj01;
    QString bcmc02, kssj02, jssj02;
    QString bcmc03, kssj03, jssj03;
    QString bcmc04, kssj04, jssj04;
    QString posjh; ///< till number
};

// ---------------------------------------------------------------------------
// Scratch strings

/// Tlszfc — scratch texts of the query dialogs and the required-attribute check.
struct Tlszfc {
    QString ls_str01; ///< special-attribute condition being built (starts " 1=1 ")
    QString ls_str02; ///< table alias of the attribute being added
    QString ls_str03; ///< message naming the first empty required attribute
    QString ls_str04;
};

// ---------------------------------------------------------------------------
// Goods, stock and partner picker context

/// Tsp_spbs — what windows outside the documents keep for their pickers (a
/// document hands its pickers a PickTarget instead).
struct Tsp_spbs {
    int sp_select_bs = 0;    ///< the goods-copy picker (Tsp_spselect02_frm) answers only in mode 0
    int sp_kd_select_bs = 0; ///< not used
    int sp_spmx = 0;         ///< not used
    QString sp_dj;           ///< the barcode register's label price source, "1" to "7"
    QString sp_sl;           ///< not used
    QString sp_zk;           ///< not used
    QString sp_zkcs;         ///< not used
};

/// Tgl_bs — what the document lines learn from the partner-goods pickers
/// (the partner and mode those pickers work for come in their PickTarget).
struct Tgl_bs {
    /// "N" while a picker that writes the partner's article numbers itself is
    /// open from a document window: the lines look none up for the lines it adds.
    QString wldwlh = QStringLiteral("Y");
};

// ---------------------------------------------------------------------------
// Picker result records (efficient == 2: a row was chosen)

struct Tsp_dq { QString dqbh, dqmc; int efficient = 0; };
struct Tsp_hy { QString hybh, hymc; int efficient = 0; };
struct Tsp_jzfs { QString jzfs; int efficient = 0; };
/// `zk`: the level's discount formatted with cur_sz.common, empty when none.
struct Tsp_hydj { QString hydj, zk; int efficient = 0; };
struct Tsp_zffs { QString zffs; int efficient = 0; };
/// Times of day as stored (time columns; null when none).
struct Tsp_bcmc { QString bcmc; QTime kssj, jssj; int efficient = 0; };
struct Tsp_zhxx { QString zhmc; int efficient = 0; };
/// The shop picker's answer: the first sixteen fields of Taccess_pos.
struct Tsp_sdxx {
    QString sdbh, sdmc, ckbh, ckmc;
    QString bcmc01, kssj01, jssj01;
    QString bcmc02, kssj02, jssj02;
    QString bcmc03, kssj03, jssj03;
    QString bcmc04, kssj04, jssj04;
    int efficient = 0;
};
struct Tsp_wldwly { QString wldwly; int efficient = 0; };
struct Tsp_bbyhl { QString bbmc; int efficient = 0; };
struct Tsp_spdwxx { QString dwmc; int efficient = 0; };
/// Both empty when the root is chosen.
struct Tsp_bm { QString bmbh, bmmc; int efficient = 0; };
struct Tsp_fl { QString flbh, flmc; int efficient = 0; };
struct Twldw_fl { QString flbh, flmc; int efficient = 0; };
struct Tsp_ry { QString rybh, ryxm, rybm, ryzw; int efficient = 0; };
struct Tsp_ck { QString ckbh, ckmc, flbh, flmc, djlx, pdlx, cz; int efficient = 0; };
struct Tsp_cgdj { QString cgdj; int efficient = 0; };
struct Tsp_xsdj { QString xsdj; int efficient = 0; };
struct Tsp_rklb { QString rklb; int efficient = 0; };
struct Tsp_cklb { QString cklb; int efficient = 0; };
struct Tsp_kctzyy { QString kctzyy; int efficient = 0; };

/// Twldw — the partner picker's answer: the chosen partner's sp_wldwb columns.
struct Twldw {
    QString czybh, czyxm, czymm;
    qv::Dataset *ClientDataSet = nullptr; ///< not used
    QString wldwbh, wldwmc, dz, dh, cz, shouji;
    QString wangwang, E_mail; ///< not used
    QString hsl, jzfs, bbmc;
    QString zrbh, zrxm, kfybh, kfyxm, gdybh, gdyxm, ywybh, ywyxm;
    QString bmbh, bmmc, yb, hykh, hydj, zk, czkh, xsch_y;
    int efficient = 0;
};

/// Tsp — the single-goods picker's answer (query dialogs, mode 0): goods columns as text.
struct Tsp {
    QString spbh, spmc, spflbh, spflmc, spgg, sptxm, spdwmc;
    QString spcbj, spjj, spbj, spzdbj, sppfj, spsj;
    int efficient = 0;
};

// ---------------------------------------------------------------------------
// The variables

/// The operator and the settings of the login in use: the parts of
/// qv::currentLogin() for the windows that read them by these names.
extern Tsp_user &cur_user;
extern Tsp_gsxx cur_company;
extern Tsp_sz &cur_sz;
extern Tserver cur_server;
extern Taccess_pos access_pos;
extern Tlszfc lszfc;

extern Tsp_spbs goods_pick;
extern Tgl_bs partner_filter;

extern Tsp_dq pick_dq;
extern Tsp_hy pick_hy;
extern Tsp_jzfs pick_jzfs;
extern Tsp_hydj pick_hydj;
extern Tsp_zffs pick_zffs;
extern Tsp_bcmc pick_bcmc;
extern Tsp_zhxx pick_zhxx;
extern Tsp_sdxx pick_sdxx;
extern Tsp_wldwly pick_wldwly;
extern Tsp_bbyhl pick_bbyhl;
extern Tsp_spdwxx pick_spdwxx;
extern Tsp_bm pick_bm;
extern Tsp_fl pick_fl;
extern Twldw_fl pick_wldw_fl;
extern Tsp_ry pick_ry;
extern Tsp_ck pick_ck;
extern Tsp_cgdj pick_cgdj;
extern Tsp_xsdj pick_xsdj;
extern Tsp_rklb pick_rklb;
extern Tsp_cklb pick_cklb;
extern Tsp_kctzyy pick_kctzyy;
extern Twldw pick_wldw;
extern Tsp pick_sp;

// Window handshakes
extern QString neg_stock_answer;      ///< negative-stock warning answer: "Y" go on, "N" stop
extern QString design_report_id;      ///< Name of the window whose report template is being designed
extern QString design_report_caption; ///< that window's caption
extern QString line_check_on;         ///< "Y"; "N" while a lines-grid button has the goods picker open
extern QString held_prep_pending;     ///< "Y" until the POS hold/recall check has run once
extern QPointer<QThread> picture_thread; ///< the last picture-download thread started (only written)

/// Special-attribute SQL fragments built at login (index 0 to 7); all empty
/// when no special attribute is defined.
extern std::array<QString, 8> tssx_sql;
