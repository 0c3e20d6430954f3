#pragma once
// Tsp_qxsz_frm — "权限设置": the operators (sp_czyb) and roles (sp_jsqxb) with
// their rights strings, edited by ticking the nodes of the rights tree
// (sp_xtqxb). Page one edits an operator's string (TreeView2) and can copy the
// ticks of a role (TreeView4, read-only) onto it; page two edits a role's
// string (TreeView6). The three trees are built from one catalogue query, so
// node i is the same right in each.
//
// Tick states are the digits of the rights string: Qt::Unchecked "1",
// Qt::Checked "2", Qt::PartiallyChecked "3". The administrator "00000" and the
// role "管理员" always show everything ticked and are never changed.
#include "platform/dataset/dataset.h"
#include "platform/grid/datagrid.h"
#include "shell/mdichild.h"
#include "shell/sp_code_tree.h"

#include <QPointer>
#include <QTreeView>

#include <functional>

class QStandardItem;
class QStandardItemModel;
class QTabWidget;
class QToolButton;
namespace qv {
class RegisterPicker;
}

namespace qv::login {

/// A check tree of rights: the model and its nodes in tree order. Clicks on a
/// node's tick box are reported (stateClicked), never applied by the view.
class RightsTreeView : public QTreeView {
    Q_OBJECT
public:
    explicit RightsTreeView(QWidget *parent = nullptr);

    QStandardItemModel *model() const { return m_model; }
    /// Every node, depth first, parents before children.
    const QList<QStandardItem *> &nodes() const { return m_nodes; }
    /// Rebuilds the tree from catalogue rows (every node ticked).
    void load(const QList<qv::RightsTreeRow> &rows);
    void setAll(Qt::CheckState state);

signals:
    /// The left button went down on a node's tick box.
    void stateClicked(QStandardItem *node);

protected:
    void mousePressEvent(QMouseEvent *event) override;

private:
    QStandardItemModel *m_model;
    QList<QStandardItem *> m_nodes;
};

/// The state digit of a tick state: '1', '2' or '3'.
QChar stateDigit(Qt::CheckState state);
/// The rights string of a tree: "<code>_<digit>/" for every node in tree order.
QString rights_string(const QList<QStandardItem *> &nodes);
/// Sets every node from a rights string: the digit after the code's "_"
/// ("2" ticked, "3" partly, anything else and absent codes unticked), then
/// makes every parent agree with its children.
void apply_rights_string(const QList<QStandardItem *> &nodes, const QString &rights);

} // namespace qv::login

// Routines of the rights trees.
/// Makes every parent's state agree with its direct children: all unticked
/// gives unticked, all ticked gives ticked, anything else partly ticked.
/// Works from the leaves up, so one call settles the whole tree.
void refresh_parent_states(QStandardItemModel &tree);
/// Sets `node` and all its descendants.
void set_subtree_state(QStandardItem *node, Qt::CheckState state);
/// After `node` was ticked: each ancestor becomes ticked when all its children
/// are, else partly ticked.
void tick_ancestors(QStandardItem *node);
/// After `node` was unticked: each ancestor becomes partly ticked when any
/// child is (partly) ticked, else unticked.
void untick_ancestors(QStandardItem *node);

class Tsp_qxsz_frm : public MdiChild {
    Q_OBJECT
public:
    Tsp_qxsz_frm();
    ~Tsp_qxsz_frm() override;

    /// Creates the staff picker of 添加 (Tsp_ryselect02_frm): the staff folder
    /// installs it, the rights window keeps the instance until it closes.
    static std::function<qv::RegisterPicker *(Tsp_qxsz_frm *owner)> createStaffPicker;

    void FormCreate();
    void DataSource1DataChange();
    void DataSource2DataChange();
    void ClientDataSet1AfterInsert();
    void ClientDataSet2AfterInsert();
    /// A click on a tick box of the operator tree / the role tree of page two.
    void TreeView2MouseDown(QStandardItem *node);
    void TreeView6MouseDown(QStandardItem *node);

    /// Shows the rights of operator `czybh` in `tree` (skipped when unchanged).
    void show_operator_rights(const QString &czybh, qv::login::RightsTreeView *tree);
    /// Shows the rights of role `jsmc` in both role trees (skipped when unchanged).
    void show_role_rights(const QString &jsmc, qv::login::RightsTreeView *tree4, qv::login::RightsTreeView *tree6);

    // page one: operators
    void SpeedButton1Click();  ///< 添加&N
    void SpeedButton2Click();  ///< 修改&E
    void SpeedButton3Click();  ///< 删除&D
    void SpeedButton4Click();  ///< 保存&S
    void SpeedButton5Click();  ///< 取消&C
    void SpeedButton6Click();  ///< 分配
    void SpeedButton7Click();  ///< 全选&T
    void SpeedButton8Click();  ///< 全空&W
    void SpeedButton21Click(); ///< 修改密码&T
    void SpeedButton9Click();  ///< 展开&R
    void SpeedButton10Click(); ///< 收缩&M
    void SpeedButton_helpClick();
    // page two: roles
    void SpeedButton31Click(); ///< 添加&N
    void SpeedButton32Click(); ///< 修改&E
    void SpeedButton33Click(); ///< 删除&D
    void SpeedButton34Click(); ///< 保存&S
    void SpeedButton35Click(); ///< 取消&C
    void SpeedButton37Click(); ///< 全选&T
    void SpeedButton38Click(); ///< 全空&W
    void SpeedButton39Click(); ///< 展开&R
    void SpeedButton40Click(); ///< 收缩&M

    QTabWidget *PageControl1;
    qv::Dataset *ClientDataSet1; ///< operators: czybh, czyxm
    qv::Dataset *ClientDataSet2; ///< roles: jsmc
    qv::DataGrid *DBGridEh1, *DBGridEh2, *DBGridEh3;
    qv::login::RightsTreeView *TreeView2, *TreeView4, *TreeView6;
    QToolButton *SpeedButton1, *SpeedButton2, *SpeedButton3, *SpeedButton4, *SpeedButton5, *SpeedButton6,
        *SpeedButton7, *SpeedButton8, *SpeedButton21, *SpeedButton9, *SpeedButton10, *SpeedButton_help,
        *SpeedButton11;
    QToolButton *SpeedButton31, *SpeedButton32, *SpeedButton33, *SpeedButton34, *SpeedButton35, *SpeedButton37,
        *SpeedButton38, *SpeedButton39, *SpeedButton40, *SpeedButton17, *SpeedButton41;

    /// The kept staff picker (created by 添加 on first use).
    QPointer<qv::RegisterPicker> staffPicker;

protected:
    bool canClose() override;

private:
    void setOperatorEditing(bool editing);
    void setRoleEditing(bool editing);
    QString m_shownOperator; ///< whose rights TreeView2 shows; empty: reload on the next display
    QString m_shownRole;     ///< whose rights TreeView4 and TreeView6 show
};

extern Tsp_qxsz_frm *sp_qxsz_frm;
