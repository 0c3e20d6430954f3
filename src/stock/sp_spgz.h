#pragma once
// Tsp_spgz_frm — the goods-structure list (商品构造表): the structures in the
// register browser with the goods-category tree, three quick-search boxes and
// the components of the current structure in a second grid below.
#include "platform/dataset/dataset.h"
#include "shell/sp_register_browser.h"
#include "shell/sp_report_services.h"

class QAction;
class QMenu;
class Tsp_sp01_frm;

namespace qv::stock {
/// A window holding a structure browser with the components of its current
/// structure (the list and the picker): the edit window of mode "look"
/// shows those components.
class StructureHost {
public:
    virtual ~StructureHost() = default;
    virtual Dataset &components() = 0;
};
/// The components grid DBGridEh2 below the browser's grid, over
/// `components`; every reading and every move of the structures brings the
/// components of the current one (readComponents).
DataGrid *attachComponents(RegisterBrowser &b, Dataset &components, QString &lastGzbh, bool picker);
/// Makes `components` hold the components of the current row of `rows`,
/// read once per structure (`lastGzbh`: the structure they belong to).
/// Throws qv::DbError.
void loadComponents(const Dataset &rows, Dataset &components, QString &lastGzbh, bool picker);
/// loadComponents with failures swallowed: the components stay as they were.
void readComponents(const Dataset &rows, Dataset &components, QString &lastGzbh, bool picker);
/// The goods view beside the structures: `panel` ("Panel99", hidden while
/// cur_sz.spxjl is 0) holding the frame it answers ("sp_sp01_frm1"), right
/// of the browser's lists. A click in a cell of the structures shows their
/// product, one in the components the component (a closed list clears it).
/// `beforeProduct` runs first on a click in the structures (the picker
/// reads the components there); a failure says "加载商品构造表记录时出现错误!".
Tsp_sp01_frm *attachGoodsView(RegisterBrowser &b, DataGrid *components, QWidget *&panel,
                              const std::function<void()> &beforeProduct = {});
/// The list's declaration: headers of sp_spgzb joined with the goods (hh),
/// the tree over sp_flb filtering the product's category by prefix.
RegisterBrowserConfig structureBrowserConfig();
/// 删除: asks, deletes the structure with its components in one
/// transaction, reads the rows again and stays on the row number.
void deleteCurrentStructure(QWidget *parent, Dataset &rows);
} // namespace qv::stock

class Tsp_spgz_frm : public qv::RegisterListWindow, public qv::stock::StructureHost {
    Q_OBJECT
public:
    Tsp_spgz_frm();
    /// Makes ClientDataSet1 hold the components of the current structure
    /// (read once per structure). Throws qv::DbError: the handlers that read
    /// first (print, design, export) stop on it; the moves of the structures
    /// read through readComponents and leave the components as they were.
    void get_mx();
    qv::Dataset &components() override { return ClientDataSet1; }

    /// The template's data: the current structure as "主" (the upper grid),
    /// its components as "明细" (the lower grid), as they stand.
    qv::ReportJob printJob();
    void N60Click();  ///< print
    void N61Click();  ///< design
    void N611Click(); ///< restore the initial template
    void N62Click();  ///< export the structures
    void N621Click(); ///< … with pictures
    void N63Click();  ///< export the components
    void N64Click();  ///< … with pictures
    void N7Click();   ///< grid columns of the upper grid
    void N9Click();   ///< grid columns of the lower grid

    qv::Dataset ClientDataSet1;

private:
    /// get_mx before a print or design; a failure says
    /// "查询出现错误,可能是数据库连接中断引起的!" and answers false.
    bool componentsRead();

public:
    qv::DataGrid *DBGridEh2;
    QWidget *Panel99;           ///< right of the lists; hidden when the login shows no goods frame
    Tsp_sp01_frm *sp_sp01_frm1; ///< the goods of the structure or component clicked
    QString last_mx_gzbh; ///< the structure whose components ClientDataSet1 holds
    QMenu *PopupMenu2, *PopupMenu3; ///< under 导出 and 网格列
    QAction *N62, *N621, *N63, *N64, *N7, *N9;
};

extern Tsp_spgz_frm *sp_spgz_frm;
