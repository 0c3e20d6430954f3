#pragma once
// Tsp_cgjhgl_frm — 采购进货管理: the list window of the purchase receipts, a configuration
// of the document list frame.
#include "documents/doc_list_window.h"

class Tsp_cgjhgl_frm : public qv::docs::DocListWindow {
    Q_OBJECT
public:
    Tsp_cgjhgl_frm();
    ~Tsp_cgjhgl_frm() override;

protected:
    void openEditWindow(const QString &mode) override;
    void openQueryDialog() override;
    void openSettings() override;
};

extern Tsp_cgjhgl_frm *sp_cgjhgl_frm;
