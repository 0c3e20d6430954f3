#pragma once
// Tsp_sp_frm — the goods list window ("商品信息"): the goods-category tree,
// the goods grid with its search panel, the goods detail panel below the grid
// and the register's tool bar (latest/all, import, add/change/delete/look,
// query, print, export, numbering settings, grid columns, help).
#include "platform/dataset/dataset.h"
#include "shell/mdichild.h"

#include <QPointer>
#include <QStandardItemModel>

class QLineEdit;
class QMenu;
class QAction;
class QToolButton;
class QTreeView;
class Tsp_spfind_frm;

namespace qv {
class DataGrid;
}
namespace qv::goods {
class GoodsListDetail;
}

class Tsp_sp_frm : public MdiChild {
    Q_OBJECT
public:
    Tsp_sp_frm();
    ~Tsp_sp_frm() override;

    /// Rights, columns, layouts, latest goods, category tree. False after a
    /// failure (its message shown); the window then closes itself.
    bool FormCreate();

    void SpeedButton66Click(); ///< 最近: the 100 goods created last
    void SpeedButton1Click();  ///< 全部
    void SpeedButton20Click(); ///< search panel
    void TreeView1DblClick();
    void SpeedButton2Click();  ///< 添加
    void SpeedButton3Click();  ///< 修改
    void SpeedButton4Click();  ///< 删除
    void SpeedButton5Click();  ///< 查询: the goods query dialog, kept while the window lives
    void SpeedButton82Click(); ///< 查看
    void SpeedButton12Click(); ///< 设置
    void SpeedButton78Click(); ///< 导出 (a menu when goods pictures are on)
    void SpeedButton_helpClick();
    void N60Click();  ///< 商品打印
    void N61Click();  ///< 商品设计
    void N611Click(); ///< 商品设计(恢复初始报表)

    Tsp_spfind_frm *queryDialog() const;

    qv::Dataset ADOQuery1;
    qv::DataGrid *DBGridEh1;
    QTreeView *TreeView1;
    QStandardItemModel treeModel;
    qv::goods::GoodsListDetail *detail; ///< the detail area below the grid
    QLineEdit *Edit1, *Edit2, *Edit3;
    QToolButton *SpeedButton66, *SpeedButton1, *SpeedButton25, *SpeedButton2, *SpeedButton3, *SpeedButton4,
        *SpeedButton5, *SpeedButton82, *SpeedButton6, *SpeedButton78, *SpeedButton12, *SpeedButton_wgl,
        *SpeedButton_help, *SpeedButton7, *SpeedButton20;
    QMenu *PopupMenu1, *PopupMenu20, *PopupMenu3;
    QAction *N60, *N61, *N611, *N63, *N64, *N7, *N9, *N1, *N3, *N5, *N4;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void reload(const QString &sql, const QVariantMap &params = {});
    void openEdit(const QString &lx, const QString &emptyText = {});
    QPointer<Tsp_spfind_frm> m_find;
};

extern Tsp_sp_frm *sp_sp_frm;
