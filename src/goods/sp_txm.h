#pragma once
// Tsp_txm_frm — the extra barcode register ("条码信息"): the further barcodes
// a goods carries besides its own (sp_sp_sptxmb), each standing for the goods
// and, where attributes are kept per warehouse, one combination of their
// values. Lists, adds, edits, deletes, queries, exports and prints the
// barcodes and their labels; the label price comes from goods_pick.sp_dj,
// which the register sets from the "txm_dj" settings row when it is created.
#include "goods/barcode_sql.h"
#include "goods/goods_browser.h"
#include "platform/dataset/dataset.h"
#include "shell/mdichild.h"

#include <QPointer>

class QAction;
class QLineEdit;
class QMenu;
class QToolButton;
class QWidget;
class Tsp_sp01_frm;
class Tsp_txmfind_frm;

namespace qv {
class DataGrid;
struct ReportJob;
} // namespace qv


class Tsp_txm_frm : public MdiChild, public qv::goods::RegisterButtons {
    Q_OBJECT
public:
    Tsp_txm_frm();
    ~Tsp_txm_frm() override;

    /// Rights, captions, columns, layout, price source, the newest barcodes.
    /// False after a failure (its message shown); the window then closes itself.
    bool FormCreate();

    void SpeedButton66Click(); ///< 最近: the newest 100
    void SpeedButton1Click();  ///< 全部
    void SpeedButton20Click(); ///< quick search with Edit1..Edit3
    void SpeedButton2Click();  ///< 添加
    void SpeedButton3Click();  ///< 修改
    void SpeedButton4Click();  ///< 删除
    void SpeedButton5Click();  ///< 查询 (the dialog is kept while the register lives)
    void SpeedButton82Click(); ///< 查看
    void SpeedButton6Click();  ///< 打印: drops down PopupMenu1
    void SpeedButton78Click(); ///< 导出 (a menu when goods pictures are on)
    void SpeedButton12Click(); ///< 设置: the label price source
    void SpeedButton_wglClick();
    void SpeedButton_helpClick();
    void N601Click();  ///< 条码信息打印
    void N602Click();  ///< 条码标签打印
    void N604Click();  ///< 条码信息设计
    void N605Click();  ///< 条码标签设计
    void N6041Click(); ///< 条码信息设计(恢复初始报表)
    void N6051Click(); ///< 条码标签设计(恢复初始报表)

    /// What the print items hand to the report services for `key`.
    qv::ReportJob printJob(const QString &key);
    /// Prints (or designs) the template `key`; a failure other than the
    /// template's own loading is dropped.
    void printOrDesign(const QString &key, bool design);
    Tsp_txmfind_frm *queryDialog() const;

    qv::Dataset ADOQuery1;
    qv::DataGrid *DBGridEh1;
    QWidget *Panel99;
    Tsp_sp01_frm *sp_sp01_frm1;
    QLineEdit *Edit1, *Edit2, *Edit3;
    QToolButton *SpeedButton20;
    QMenu *PopupMenu1, *PopupMenu20;
    QAction *N601, *N602, *N604, *N605, *N6041, *N6051, *N63, *N64;

protected:
    void activated() override;

private:
    void reload(const QString &sql, const QVariantMap &params = {});
    void openEdit(const QString &lx);
    void currentGoodsChanged();
    QPointer<Tsp_txmfind_frm> m_find;
};

extern Tsp_txm_frm *sp_txm_frm;
