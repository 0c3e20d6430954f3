#pragma once
// Tsp_xsbjgl_frm — 销售报价管理: the list window of the sales quotations, a
// configuration of the document list frame.
#include "documents/doc_list_window.h"

class Tsp_xsbjgl_frm : public qv::docs::DocListWindow {
    Q_OBJECT
public:
    Tsp_xsbjgl_frm();
    ~Tsp_xsbjgl_frm() override;

protected:
    void openEditWindow(const QString &mode) override;
    void openQueryDialog() override;
    void openSettings() override;
};

extern Tsp_xsbjgl_frm *sp_xsbjgl_frm;
