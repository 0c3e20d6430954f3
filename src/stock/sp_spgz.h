#pragma once
// Tsp_spgz_frm — the goods-structure list (商品构造表): the structures in the
// register browser with the goods-category tree, three quick-search boxes and
// the components of the current structure in a second grid below.
#include "platform/dataset/dataset.h"
#include "shell/sp_register_browser.h"

namespace qv::stock {
/// The list's declaration: headers of sp_spgzb joined with the goods (hh),
/// the tree over sp_flb filtering the product's category by prefix.
RegisterBrowserConfig structureBrowserConfig();
/// 删除: asks, deletes the structure with its components in one
/// transaction, reads the rows again and stays on the row number.
void deleteCurrentStructure(QWidget *parent, Dataset &rows);
} // namespace qv::stock

class Tsp_spgz_frm : public qv::RegisterListWindow {
    Q_OBJECT
public:
    Tsp_spgz_frm();
    /// Makes ClientDataSet1 hold the components of the current structure
    /// (read once per structure).
    void get_mx();

    qv::Dataset ClientDataSet1;
    qv::DataGrid *DBGridEh2;
    QString last_mx_gzbh; ///< the structure whose components ClientDataSet1 holds
};

extern Tsp_spgz_frm *sp_spgz_frm;
