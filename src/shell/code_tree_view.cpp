/*
 * Fills tree models from the database and reads the selection back from the views over them. After
 * a load, selectTreeRoot opens the view and gives it a current node; the selection functions also
 * answer when there is none.
 */
#include "shell/code_tree_view.h"

#include "platform/db/db.h"
#include "shell/sp_code_tree.h"

#include <QLayout>
#include <QSqlQuery>
#include <QStandardItemModel>
#include <QTreeView>

namespace qv {

QTreeView *addCodeTree(QWidget *panel, const QString &name, QStandardItemModel *model)
{
    auto *tree = new QTreeView(panel);
    tree->setObjectName(name);
    tree->setHeaderHidden(true);
    tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tree->setModel(model);
    // The panel must already have a layout, since it is used without a test.
    panel->layout()->addWidget(tree);
    return tree;
}

QString selectedTreeCode(QTreeView *tree)
{
    const QModelIndex i = tree->currentIndex();
    return i.isValid() ? i.data(kTreeCodeRole).toString() : kTreeRootCode;
}

QString selectedTreeName(QTreeView *tree)
{
    const QModelIndex i = tree->currentIndex();
    // Only the root has no parent, so its caption is not taken for a warehouse name.
    return i.isValid() && i.parent().isValid() ? i.data().toString() : QString();
}

void selectTreeRoot(QTreeView *tree, QStandardItemModel &model)
{
    tree->expandAll();
    if (model.rowCount() > 0)
        tree->setCurrentIndex(model.index(0, 0));
}

void loadCategoryTree(QStandardItemModel &model)
{
    QSqlQuery q = exec(conn(), QStringLiteral("select flbh, flmc from sp_flb order by flbh"));
    QList<CodeTreeRow> rows;
    while (q.next())
        rows.append({q.value(0).toString(), q.value(1).toString()});
    load_code_tree(QStringLiteral("商品分类信息"), rows, model);
}

void loadWarehouseTree(QStandardItemModel &model)
{
    // The query runs before the model is cleared, so a failure that throws here leaves the old
    // tree in place.
    QSqlQuery q = exec(conn(), QStringLiteral("select ckmc from sp_ckb order by ckmc"));
    model.clear();
    auto *root = new QStandardItem(QStringLiteral("仓库信息"));
    setTreeImages(root, kTreeRootImage, kTreeRootImage);
    while (q.next()) {
        auto *node = new QStandardItem(q.value(0).toString());
        setTreeImages(node, kTreeEntryImage, kTreeEntrySelectedImage);
        root->appendRow(node);
    }
    // The root joins the model with its children already attached, so views see one insertion
    // instead of one per warehouse.
    model.appendRow(root);
}

} // namespace qv
