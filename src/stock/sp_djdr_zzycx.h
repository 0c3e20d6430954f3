#pragma once
// Tsp_djdr_zzycx_frm — the Excel line import of the 组装与拆卸 edit window (into the grid whose 导入 opened it).
#include "stock/assembly.h"

class Tsp_djdr_zzycx_frm : public qv::docs::DocImportDialog {
    Q_OBJECT
public:
    explicit Tsp_djdr_zzycx_frm(QWidget *parent = nullptr) : DocImportDialog(qv::stock::assemblyFamily().import, parent) {}
};
