#pragma once
// The register trees of the stock windows and reports: a view over a code
// tree model (sp_code_tree.h), the goods-category tree (root "商品分类信息")
// and the warehouse tree (root "仓库信息", one node per warehouse name), each
// shown with its root selected and fully expanded.
#include <QString>

class QStandardItemModel;
class QTreeView;
class QWidget;

namespace qv {

/// A read-only tree view named `name` over `model`, added to `panel`'s layout.
QTreeView *addCodeTree(QWidget *panel, const QString &name, QStandardItemModel *model);
/// The code of the selected node of a code tree; the root's ("0000") when
/// nothing is selected.
QString selectedTreeCode(QTreeView *tree);
/// The name of the selected node of the warehouse tree; empty on its root or
/// without a selection.
QString selectedTreeName(QTreeView *tree);
/// Expands `tree` and selects the root of `model`.
void selectTreeRoot(QTreeView *tree, QStandardItemModel &model);
/// Rebuilds `model` as the goods-category tree of sp_flb (throws on a
/// database failure).
void loadCategoryTree(QStandardItemModel &model);
/// Rebuilds `model` as the warehouse tree of sp_ckb, by name.
void loadWarehouseTree(QStandardItemModel &model);

} // namespace qv
