#pragma once
// Tsp_sp_frm — the goods list window ("商品信息"): the goods-category tree,
// the goods grid with its search panel, the goods detail panel below the grid
// and the register's tool bar (latest/all, import, add/change/delete/look,
// query, print, export, numbering settings, grid columns, help).
#include "goods/goods_browser.h"
#include "shell/mdichild.h"

class QMenu;
class QAction;

class Tsp_sp_frm : public MdiChild, public qv::goods::GoodsBrowser, public qv::goods::RegisterButtons {
    Q_OBJECT
public:
    Tsp_sp_frm();
    ~Tsp_sp_frm() override;

    /// Rights, columns, layouts, latest goods, category tree. False after a
    /// failure (its message shown); the window then closes itself.
    bool FormCreate();

    void SpeedButton2Click();  ///< 添加
    void SpeedButton3Click();  ///< 修改
    void SpeedButton4Click();  ///< 删除
    void SpeedButton82Click(); ///< 查看
    void SpeedButton12Click(); ///< 设置
    void SpeedButton78Click(); ///< 导出 (a menu when goods pictures are on)
    void SpeedButton_helpClick();
    void N60Click();  ///< 商品打印
    void N61Click();  ///< 商品设计
    void N611Click(); ///< 商品设计(恢复初始报表)

    QToolButton *SpeedButton25; ///< 导入
    QMenu *PopupMenu1, *PopupMenu20, *PopupMenu3;
    QAction *N60, *N61, *N611, *N63, *N64, *N7, *N9, *N1, *N3, *N5, *N4;

protected:
    void showEvent(QShowEvent *event) override;
    /// Each time the window comes to the front the cursor goes to 商品名称%.
    void activated() override;

private:
    void openEdit(const QString &lx, const QString &emptyText = {});
};

extern Tsp_sp_frm *sp_sp_frm;
