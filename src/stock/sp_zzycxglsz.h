/*
 * Binds the shared settings dialog to the assembly family, the same descriptor its list window
 * uses.
 */
#pragma once
// Tsp_zzycxglsz_frm — settings of 组装与拆卸.
#include "stock/assembly.h"

class Tsp_zzycxglsz_frm : public qv::docs::DocSettingsDialog {
    Q_OBJECT
public:
    explicit Tsp_zzycxglsz_frm(QWidget *parent = nullptr) : DocSettingsDialog(qv::stock::assemblyFamily(), parent) {}
};
