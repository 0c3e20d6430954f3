#pragma once
// Tsp_zzycxgladd_frm — 组装与拆卸 edit window: the document edit frame with the
// OUT lines (GroupBox1) and the IN lines (GroupBox2), each grid with its own
// bar, warehouse and structure menu (assembly.cpp).
#include "documents/doc_edit_window.h"

class Tsp_zzycxgladd_frm : public qv::docs::DocEditWindow {
    Q_OBJECT
public:
    /// The window in `mode` ("add", "update" or "look").
    explicit Tsp_zzycxgladd_frm(const QString &mode, QWidget *parent = nullptr);
};

extern Tsp_zzycxgladd_frm *sp_zzycxgladd_frm;
