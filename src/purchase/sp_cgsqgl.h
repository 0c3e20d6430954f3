#pragma once
// Tsp_cgsqgl_frm — 采购申请管理: the list window of the purchase requisitions, a configuration
// of the document list frame.
#include "documents/doc_list_window.h"

class Tsp_cgsqgl_frm : public qv::docs::DocListWindow {
    Q_OBJECT
public:
    Tsp_cgsqgl_frm();
    ~Tsp_cgsqgl_frm() override;

protected:
    void openEditWindow(const QString &mode) override;
    void openQueryDialog() override;
    void openSettings() override;
};

extern Tsp_cgsqgl_frm *sp_cgsqgl_frm;
