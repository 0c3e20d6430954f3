#pragma once
// What the register pickers answer: one record per register, handed back by
// qv::pick (shell/pickers.h) to the caller that opened the picker. Apart from
// the pickers, so a caller that only passes a record on needs no window header.
#include <QString>

/// Tsp_bbyhl — what the picker answers: the currency chosen.
struct Tsp_bbyhl {
    QString bbmc;
};

/// Tsp_bm — what the picker answers: the department chosen (both empty for the root).
struct Tsp_bm {
    QString bmbh, bmmc;
};

/// Tsp_ck — a chosen warehouse; the stocktake's scope picker also answers the
/// category (flbh, flmc) and the stocktake kind (pdlx).
struct Tsp_ck {
    QString ckbh, ckmc, flbh, flmc, pdlx;
};

/// Tsp_cklb — what the picker answers: the stock-out category chosen.
struct Tsp_cklb {
    QString cklb;
};

/// Tsp_dq — what the picker answers: the region chosen (both empty for the root).
struct Tsp_dq {
    QString dqbh, dqmc;
};

/// Tsp_spdwxx — what the picker answers: the goods unit chosen.
struct Tsp_spdwxx {
    QString dwmc;
};

/// Tsp_fl — what the picker answers: the goods category chosen (both empty for the root).
struct Tsp_fl {
    QString flbh, flmc;
};

/// Tsp_hy — what the picker answers: the industry chosen (both empty for the root).
struct Tsp_hy {
    QString hybh, hymc;
};

/// Tsp_hydj — the member level chosen; `zk`: the level's discount formatted
/// with cur_sz.common, empty when none.
struct Tsp_hydj {
    QString hydj, zk;
};

/// Tsp_jzfs — what the picker answers: the settlement method chosen.
struct Tsp_jzfs {
    QString jzfs;
};

/// Tsp_kctzyy — what the picker answers: the stock-adjustment reason chosen.
struct Tsp_kctzyy {
    QString kctzyy;
};

/// Tsp_rklb — what the picker answers: the stock-in category chosen.
struct Tsp_rklb {
    QString rklb;
};

/// Twldw_fl — what the picker answers: the partner category chosen (both empty for the root).
struct Twldw_fl {
    QString flbh, flmc;
};

/// Tsp_wldwly — what the picker answers: the partner source chosen.
struct Tsp_wldwly {
    QString wldwly;
};

/// Tsp_zffs — what the picker answers: the payment method chosen.
struct Tsp_zffs {
    QString zffs;
};

/// Tsp_zhxx — what the picker answers: the account chosen.
struct Tsp_zhxx {
    QString zhmc;
};
