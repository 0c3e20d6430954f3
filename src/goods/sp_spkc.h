#pragma once
// Tsp_spkc_frm — the stock information window ("商品库存信息", an MDI child):
// the stock quantities the posting functions keep in sp_spkcb, on two tabs —
// summed over all warehouses per goods and per-warehouse attribute values
// (coloured by the goods' stock limits), and per stock row. Each tab has its
// tree(s), quantity filter, query dialog, print, export and grid columns. It
// shows quantities and limits only and changes nothing in the database.
#include "platform/dataset/dataset.h"
#include "shell/mdichild.h"

#include <QPointer>
#include <functional>
#include <QStandardItemModel>

class QAction;
class QComboBox;
class QMenu;
class QTabWidget;
class QToolButton;
class QTreeView;
class Tsp_sp01_frm;
class Tsp_spkc1_find_frm;
class Tsp_spkc2_find_frm;

namespace qv {
class DataGrid;
class SqlWhere;
struct ReportJob;
}

class Tsp_spkc_frm : public MdiChild {
    Q_OBJECT
public:
    Tsp_spkc_frm();
    ~Tsp_spkc_frm() override;

    /// Rights, attribute columns, formats, layouts, trees, grids. False after
    /// a failure (its message shown); the window then closes itself.
    bool FormCreate();

    /// The statements of the two tabs for `where` (first hundred rows or all).
    QString groupedStatement(bool firstHundred, const qv::SqlWhere &where) const;
    QString perWarehouseStatement(bool firstHundred, const qv::SqlWhere &where) const;
    /// Reloads a tab's rows (the quantity filter goes off). Throws qv::DbError.
    void reloadGrouped(const qv::SqlWhere &where, bool firstHundred = false);
    void reloadPerWarehouse(const qv::SqlWhere &where, bool firstHundred = false);

    void TabSheet1Show();
    void TabSheet2Show();
    void SpeedButton1Click();  ///< 全部 (first tab)
    void SpeedButton11Click(); ///< 全部 (second tab)
    void SpeedButton2Click();  ///< 查询 (first tab)
    void SpeedButton12Click(); ///< 查询 (second tab)
    void SpeedButton3Click();  ///< 打印: drops down PopupMenu1
    void SpeedButton13Click();
    void SpeedButton4Click();  ///< 导出
    void SpeedButton14Click();
    void SpeedButton_wglClick();
    void SpeedButton_wgl2Click();
    void TreeView1DblClick();
    void TreeView2DblClick(); ///< also TreeView3
    void ComboBox1Change();
    void ComboBox2Change();
    void N201Click();
    void N202Click();
    void N2021Click();
    void N211Click();
    void N212Click();
    void N2121Click();

    qv::ReportJob printJob(bool second);

    qv::Dataset ADOQuery1, ADOQuery4;
    qv::DataGrid *DBGridEh1, *DBGridEh4;
    QTabWidget *PageControl1;
    QWidget *TabSheet1, *TabSheet2, *Panel99, *Panel2;
    Tsp_sp01_frm *sp_sp01_frm1, *sp_sp01_frm2;
    QTreeView *TreeView1, *TreeView2, *TreeView3;
    QStandardItemModel treeModel1, treeModel2, treeModel3;
    QComboBox *ComboBox1, *ComboBox2;
    QToolButton *SpeedButton1, *SpeedButton2, *SpeedButton3, *SpeedButton4, *SpeedButton_wgl, *SpeedButton_help,
        *SpeedButton6, *SpeedButton11, *SpeedButton12, *SpeedButton13, *SpeedButton14, *SpeedButton_wgl2,
        *SpeedButton7, *SpeedButton16;
    QMenu *PopupMenu1, *PopupMenu11, *PopupMenu20, *PopupMenu120;
    QAction *N201, *N202, *N2021, *N211, *N212, *N2121, *N301, *N302, *N311, *N312;
    QPointer<Tsp_spkc1_find_frm> sp_spkc1_find_frm;
    QPointer<Tsp_spkc2_find_frm> sp_spkc2_find_frm;

protected:
    void closing() override;

private:
    void applyRights();
    void quantityFilter(qv::Dataset &rows, const QString &item);
    void follow(qv::Dataset &rows, Tsp_sp01_frm *frame);
    void guarded(const std::function<void()> &reload);
};

extern Tsp_spkc_frm *sp_spkc_frm;
