#pragma once
// Tsp_gys_spglselect_frm — the supplier-goods links of one supplier
// ("供应商--商品关联"): a register of that supplier's links (添加, 修改,
// 查看, search, tree, query dialog) and the line picker of the purchase and
// stock document windows, whose 选中 appends the chosen goods as a line of the
// calling document, priced from the link or from the document's price source.
//
// The picker remembers the supplier whose links it holds (gysbh): every list
// query of the window and of its dialogs filters on it, never on whatever
// partner_filter.wldwbh_gys another caller left behind. A caller opens it
// through runLinkPicker(), which refills the list only when the caller's
// supplier differs from the one the picker last loaded.
#include "platform/dataset/dataset.h"

#include <QDialog>
#include <QPointer>
#include <QStandardItemModel>

class QCheckBox;
class QLineEdit;
class QToolButton;
class QTreeView;
class QWidget;
class Tsp_sp01_frm;
class Tsp_gys_spglselectfind_frm;

namespace qv {
class DataGrid;
class SqlWhere;
}

namespace qv::goods {

/// The link list statement: the goods and link columns, the goods-entered
/// special attributes, `where` (which starts with the supplier), ordered by
/// goods number and link; `top100` limits it to the first 100 links.
QString linkListSql(const SqlWhere &where, bool top100);
/// A condition that always holds the supplier (also an empty one).
SqlWhere supplierWhere(const QString &gysbh);

} // namespace qv::goods

class Tsp_gys_spglselect_frm : public QDialog {
    Q_OBJECT
public:
    /// Creates the window for `supplier` (FormCreate); after a failure (its
    /// message shown) the window closes as soon as it is shown.
    explicit Tsp_gys_spglselect_frm(const QString &supplier, QWidget *parent = nullptr);
    ~Tsp_gys_spglselect_frm() override;

    /// Rights, 连续选择 from RedEZ.ini, columns, layout, the first 100 links
    /// of the supplier, the category tree. False after a failure.
    bool FormCreate();
    /// Each showing: size, focus on the name search box.
    void FormShow();
    /// FormShow, then the modal showing (through the message service).
    int run();

    /// Makes the list that of `supplier` (its first 100 links) unless it
    /// already is. True when the list was reloaded.
    bool loadSupplier(const QString &supplier);

    void SpeedButton1Click();   ///< 全部: every link of the supplier
    void SpeedButton55Click();  ///< 选中: append the chosen goods as a document line
    void SpeedButton2Click();   ///< 添加
    void SpeedButton3Click();   ///< 修改
    void SpeedButton5Click();   ///< 查询: the query dialog, kept until this window goes
    void SpeedButton82Click();  ///< 查看
    void SpeedButton_wglClick();
    void SpeedButton6Click();   ///< 退出
    void SpeedButton20Click();  ///< the search panel
    void CheckBox1Click();      ///< remembers 连续选择 in RedEZ.ini
    void TreeView1DblClick();

    /// The supplier whose links the list holds.
    QString gysbh;

    qv::Dataset ADOQuery1;
    qv::DataGrid *DBGridEh1;
    QTreeView *TreeView1;
    QStandardItemModel treeModel;
    QWidget *Panel99;
    Tsp_sp01_frm *sp_sp01_frm1;
    QCheckBox *CheckBox1;
    QLineEdit *Edit1, *Edit2, *Edit3, *Edit4;
    QToolButton *SpeedButton1, *SpeedButton55, *SpeedButton2, *SpeedButton3, *SpeedButton5, *SpeedButton82,
        *SpeedButton_wgl, *SpeedButton6, *SpeedButton20;

    Tsp_gys_spglselectfind_frm *queryDialog() const { return m_find; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void reload(const qv::SqlWhere &where, bool top100);
    void openEdit(const QString &lx);
    void currentGoodsChanged();
    QPointer<Tsp_gys_spglselectfind_frm> m_find;
};

/// The instance the document windows share (one at a time; freed by them).
extern QPointer<Tsp_gys_spglselect_frm> sp_gys_spglselect_frm;

/// What a document edit window hands the link picker.
struct LinkPickerCall {
    QString supplier;              ///< the document's partner number (Edit3)
    int mode = 0;                  ///< 1 priced purchase document, 2 stock document
    qv::Dataset *lines = nullptr;  ///< the document's line dataset
    QLineEdit *discount = nullptr; ///< mode 1: the header discount box (折扣)
    const QString *warehouse = nullptr; ///< the warehouse name (null: the document has none)
    /// "供应商编号不能为空!" (purchase) or "往来单位编号不能为空!" (stock).
    QString emptySupplierMessage = QStringLiteral("供应商编号不能为空!");
};

/// The document window's 供应商--商品关联: posts a pending line, requires the
/// supplier, creates the picker into `instance` on first use, refills its
/// list when the supplier differs from the one it holds, sets the shared
/// pick context and shows it modally. Returns the dialog's result (0 when
/// refused before showing).
int runLinkPicker(QPointer<Tsp_gys_spglselect_frm> &instance, const LinkPickerCall &call, QWidget *parent = nullptr);
/// Frees the instance (the document window's close).
void freeLinkPicker(QPointer<Tsp_gys_spglselect_frm> &instance);
