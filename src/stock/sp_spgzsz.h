#pragma once
// Tsp_spgzsz_frm — the numbering of the goods structures ("设置"): automatic
// numbers with a prefix and a running-number width, or typed numbers.
#include "partners/sp_rysz.h"

class Tsp_spgzsz_frm : public qv::RegisterNumberingDialog {
public:
    explicit Tsp_spgzsz_frm(QWidget *parent = nullptr) : RegisterNumberingDialog(qv::structureNumbering(), parent) {}
};
