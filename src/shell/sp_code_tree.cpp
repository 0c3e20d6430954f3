/*
 * Fills item models with a code tree or a tickable rights tree, from row lists or from executed
 * queries that are first read into such lists. Both loaders find a node's parent by length: it is
 * the latest node one step shorter, so parents must come before their children. The code tree
 * replaces what the model holds and also compares prefixes, while the rights tree appends to the
 * model and goes by row order alone.
 */
#include "shell/sp_code_tree.h"

#include "platform/ui/tool_button.h"

#include <QHash>
#include <QIcon>
#include <QSqlQuery>
#include <QStandardItemModel>

#include <array>

namespace {

constexpr int kRootImage = qv::kTreeRootImage;
constexpr int kEntryImage = qv::kTreeEntryImage;
constexpr int kEntrySelectedImage = qv::kTreeEntrySelectedImage;
// Each level adds four characters, so the length of a code gives its depth.
constexpr int kCodeStep = 4;
constexpr int kMaxCodeLength = 80;

QStandardItem *codeItem(const QString &caption, const QString &code, int image, int selectedImage)
{
    auto *item = new QStandardItem(caption);
    item->setEditable(false);
    item->setData(code, qv::kTreeCodeRole);
    qv::setTreeImages(item, image, selectedImage);
    return item;
}

/// The theme's glyph of a picture of the image list.
QIcon treeGlyph(int image)
{
    switch (image) {
    case kRootImage:
        return qv::themeGlyph(QStringLiteral("folder-documents"));
    case kEntryImage:
        return qv::themeGlyph(QStringLiteral("folder"));
    case kEntrySelectedImage:
        return qv::themeGlyph(QStringLiteral("folder-open"));
    default:
        return {};
    }
}

} // namespace

void qv::setTreeImages(QStandardItem *item, int image, int selectedImage)
{
    item->setData(image, kTreeImageRole);
    item->setData(selectedImage, kTreeSelectedImageRole);
    const QIcon normal = treeGlyph(image), selected = treeGlyph(selectedImage);
    // Without a normal glyph the decoration stays unset, though both image numbers are already
    // stored.
    if (normal.isNull())
        return;
    QIcon icon;
    for (int edge : {16, 22, 32}) {
        icon.addPixmap(normal.pixmap(edge), QIcon::Normal);
        // The Selected mode lets the view switch pictures by itself; an image without a selected
        // glyph keeps its normal one.
        icon.addPixmap((selected.isNull() ? normal : selected).pixmap(edge), QIcon::Selected);
    }
    item->setData(icon, Qt::DecorationRole);
}

namespace {

/// Reads every row of an executed query from its first row on.
template <typename Row, typename Read>
QList<Row> readRows(QSqlQuery &query, Read read)
{
    QList<Row> rows;
    if (!query.isActive() || !query.isSelect())
        return rows;
    // The caller may have stepped through the query already. A forward-only query cannot go back,
    // so it is read on from where it stands.
    if (!query.isForwardOnly())
        query.seek(QSql::BeforeFirstRow);
    while (query.next())
        rows << read(query);
    return rows;
}

} // namespace

void load_code_tree(const QString &root_caption, const QList<qv::CodeTreeRow> &rows, QStandardItemModel &tree)
{
    // This deletes the old items, so pointers to them held elsewhere become invalid.
    tree.removeRows(0, tree.rowCount());
    QStandardItem *root = codeItem(root_caption, qv::kTreeRootCode, kRootImage, kRootImage);
    tree.appendRow(root);

    // the node most recently added at each code length
    QHash<int, QStandardItem *> latest;
    latest.insert(qv::kTreeRootCode.size(), root);
    for (const qv::CodeTreeRow &row : rows) {
        const int length = static_cast<int>(row.code.size());
        // Codes of 8, 12, up to 80 characters pass; a 4-character code is skipped.
        if (length < 2 * kCodeStep || length > kMaxCodeLength || length % kCodeStep != 0)
            continue;
        QStandardItem *parent = latest.value(length - kCodeStep);
        // After 00010001, the code 000100020001 finds that node at length 8 but fails the prefix
        // test, so it is dropped instead of landing in the wrong branch.
        if (!parent || !row.code.startsWith(parent->data(qv::kTreeCodeRole).toString()))
            continue;
        QStandardItem *node = codeItem(row.name, row.code, kEntryImage, kEntrySelectedImage);
        parent->appendRow(node);
        latest.insert(length, node);
    }
}

void load_code_tree(const QString &root_caption, const QString &code_field, const QString &name_field,
                    QStandardItemModel &tree, QSqlQuery &query)
{
    const QList<qv::CodeTreeRow> rows = readRows<qv::CodeTreeRow>(query, [&](const QSqlQuery &q) {
        return qv::CodeTreeRow{q.value(code_field).toString(), q.value(name_field).toString()};
    });
    load_code_tree(root_caption, rows, tree);
}

void load_rights_tree(const QList<qv::RightsTreeRow> &rows, QStandardItemModel &tree)
{
    // most recent node of key length 2, 4, 6, 8 (index = length / 2 - 1)
    std::array<QStandardItem *, 4> latest{};
    for (const qv::RightsTreeRow &row : rows) {
        const int length = static_cast<int>(row.key.size());
        if (length < 2 || length > 10 || length % 2 != 0)
            continue;
        // A key of length 6 gives level 2, whose parent is latest[1], the last node of length 4.
        const int level = length / 2 - 1; // 0 … 4
        QStandardItem *parent = level == 0 ? nullptr : latest[level - 1];
        if (level > 0 && !parent)
            continue;
        auto *node = new QStandardItem(row.caption);
        node->setEditable(false);
        node->setCheckable(true);
        node->setCheckState(Qt::Checked);
        node->setData(row.value, qv::kTreeCodeRole);
        if (parent)
            parent->appendRow(node);
        else
            tree.appendRow(node);
        // Level 4 (length 10) has no slot because no longer key is accepted, so nothing can hang
        // below it.
        if (level < static_cast<int>(latest.size()))
            latest[level] = node;
    }
}

void load_rights_tree(const QString &value_field, const QString &caption_field, const QString &key_field,
                      QSqlQuery &dataset, QStandardItemModel &tree)
{
    const QList<qv::RightsTreeRow> rows = readRows<qv::RightsTreeRow>(dataset, [&](const QSqlQuery &q) {
        return qv::RightsTreeRow{q.value(key_field).toString(), q.value(caption_field).toString(),
                                 q.value(value_field).toString()};
    });
    load_rights_tree(rows, tree);
}
