#pragma once
// Tsp_djdr_zp_frm — 导入 of the 赠品 edit window: the frame's line import with the kind's titles
// and row builder (promotion_imports.cpp).
#include "documents/doc_import.h"
#include "promotions/promotion_families.h"

class Tsp_djdr_zp_frm : public qv::docs::DocImportDialog {
    Q_OBJECT
public:
    explicit Tsp_djdr_zp_frm(QWidget *parent = nullptr) : DocImportDialog(qv::promotions::giftImport(), parent) {}
};
