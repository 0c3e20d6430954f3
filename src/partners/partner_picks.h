#pragma once
// What the partner and staff pickers answer (Tsp_wldwselect_frm,
// Tsp_ryselect_frm), apart from the pickers, for callers that only pass the
// records on.
#include <QString>

/// Twldw — the partner chosen: its sp_wldwb columns as text (numbers in
/// their plain form, empty when null).
struct Twldw {
    QString wldwbh, wldwmc, dz, dh, cz, shouji;
    QString wangwang, E_mail;
    QString hsl, jzfs, bbmc;
    QString zrbh, zrxm, kfybh, kfyxm, gdybh, gdyxm, ywybh, ywyxm;
    QString bmbh, bmmc, yb, hykh, hydj, zk, czkh, xsch_y;
};

/// Tsp_ry — the staff member chosen.
struct Tsp_ry {
    QString rybh, ryxm, rybm, ryzw;
};
