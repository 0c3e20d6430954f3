#pragma once
// Tree models built from coded rows: the hierarchical registers (codes grow
// by four characters per level under the root "0000") and the check-box trees
// of the rights catalogue (sort keys grow by two characters per level).
#include <QList>
#include <QString>
#include <Qt>

class QSqlQuery;
class QStandardItem;
class QStandardItemModel;

namespace qv {

/// Item data of both trees: a register node's code ("0000" for the root) or a
/// rights node's value (its right code).
inline constexpr int kTreeCodeRole = Qt::UserRole + 1;
/// Index of the node's picture in the caller's image list (register trees:
/// 3 for the root, 4 for entries), and the one shown while it is selected (3, 5).
inline constexpr int kTreeImageRole = Qt::UserRole + 2;
inline constexpr int kTreeSelectedImageRole = Qt::UserRole + 3;

/// The pictures of the register trees' image list: the root's, an entry's
/// and an entry's while it is selected.
inline constexpr int kTreeRootImage = 3;
inline constexpr int kTreeEntryImage = 4;
inline constexpr int kTreeEntrySelectedImage = 5;

/// Gives a tree node its pictures: the image roles and the icon drawn, its
/// selected form the picture `selectedImage` (from the icon theme: the root
/// a documents folder, an entry a closed folder that opens when selected).
void setTreeImages(QStandardItem *item, int image, int selectedImage);

/// The root code of every register tree.
inline const QString kTreeRootCode = QStringLiteral("0000");

struct CodeTreeRow {
    QString code;
    QString name;
};

struct RightsTreeRow {
    QString key;     ///< sort key; its length (2, 4, 6, 8, 10) gives the level
    QString caption;
    QString value;   ///< the right code
};

} // namespace qv

/// Clears `tree` and rebuilds it: a root captioned `root_caption` with the code
/// "0000", and under it every row whose code is its parent's code plus four
/// characters (8 to 80 characters long). Rows must come ordered by code;
/// rows of any other length and rows whose parent is not the most recent
/// node one level up are skipped.
void load_code_tree(const QString &root_caption, const QList<qv::CodeTreeRow> &rows, QStandardItemModel &tree);

/// The same from an executed query (e.g. "select * from sp_bmb order by bmbh"),
/// reading `code_field` and `name_field` from its first row on. A scrollable
/// query is rewound; a forward-only one must not have been read yet.
void load_code_tree(const QString &root_caption, const QString &code_field, const QString &name_field,
                    QStandardItemModel &tree, QSqlQuery &query);

/// Adds the check-box nodes of a rights catalogue to `tree` (without clearing
/// it): a key of 2 characters makes a top-level node, 4 to 10 characters a
/// child of the most recent node one level up; other lengths, and rows whose
/// level has no parent yet, add nothing. Every node starts ticked and carries
/// its value.
void load_rights_tree(const QList<qv::RightsTreeRow> &rows, QStandardItemModel &tree);

/// The same from an executed query over the catalogue, ordered by its key.
void load_rights_tree(const QString &value_field, const QString &caption_field, const QString &key_field,
                      QSqlQuery &dataset, QStandardItemModel &tree);
