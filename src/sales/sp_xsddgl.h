#pragma once
// Tsp_xsddgl_frm — 销售订单管理: the list window of the sales orders, a
// configuration of the document list frame.
#include "documents/doc_list_window.h"

class Tsp_xsddgl_frm : public qv::docs::DocListWindow {
    Q_OBJECT
public:
    Tsp_xsddgl_frm();
    ~Tsp_xsddgl_frm() override;

protected:
    void openEditWindow(const QString &mode) override;
    void openQueryDialog() override;
    void openSettings() override;
};

extern Tsp_xsddgl_frm *sp_xsddgl_frm;
