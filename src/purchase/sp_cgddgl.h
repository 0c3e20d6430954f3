#pragma once
// Tsp_cgddgl_frm — 采购订单管理: the list window of the purchase orders, a configuration
// of the document list frame.
#include "documents/doc_list_window.h"

class Tsp_cgddgl_frm : public qv::docs::DocListWindow {
    Q_OBJECT
public:
    Tsp_cgddgl_frm();
    ~Tsp_cgddgl_frm() override;

protected:
    void openEditWindow(const QString &mode) override;
    void openQueryDialog() override;
    void openSettings() override;
};

extern Tsp_cgddgl_frm *sp_cgddgl_frm;
