#pragma once
// Tsp_xsbjgladd_frm — 添加/修改/查看销售报价: the quotation edit window, a
// configuration of the document edit frame; 其它信息 offers only the
// customer-goods links, 导入 the quotation import.
#include "documents/doc_edit_window.h"

class Tsp_xsbjgladd_frm : public qv::docs::DocEditWindow {
    Q_OBJECT
public:
    /// The window in `mode` ("add", "update" or "look").
    explicit Tsp_xsbjgladd_frm(const QString &mode, QWidget *parent = nullptr);
};

extern Tsp_xsbjgladd_frm *sp_xsbjgladd_frm;
