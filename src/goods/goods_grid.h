#pragma once
// What the goods list window and the goods picker share: their statements,
// the goods grid's columns with disabled goods in red, and the search by
// number, name and barcode.
#include <QString>
#include <QVariantMap>

class QWidget;

namespace qv {
class DataGrid;
class Dataset;
}

namespace qv::goods {

inline const QString kSqlLatest = QStringLiteral("select * from sp_spb order by id desc limit 100");
inline const QString kSqlAll = QStringLiteral("select * from sp_spb order by id desc");
/// %1: "" or " where …"
inline const QString kSqlWhere = QStringLiteral("select * from sp_spb%1 order by id desc");
inline const QString kSqlCategories = QStringLiteral("select flbh, flmc from sp_flb order by flbh");

/// A read-only goods grid on `rows`: the goods columns, two frozen, two
/// footer rows, disabled goods (spty "Y") drawn in red; the current row
/// marked by row highlight (`rowHighlight`) or else by whole-row selection.
void setupGoodsGrid(DataGrid *grid, Dataset *rows, bool rowHighlight = false);

/// The search of the goods list by number, name and barcode (the goods' own
/// or an extra one), each a literal "contains" match; empty boxes add
/// nothing. Written so the trigram indexes of sp_spb and sp_sp_sptxmb serve it.
struct GoodsSearch {
    QString where; ///< "" or " where …"
    QVariantMap params;
};
GoodsSearch goodsSearch(const QString &spbh, const QString &spmc, const QString &barcode);

/// Opens the goods edit window modally on `rows` in mode `lx` ("add",
/// "update", "look"); an update or look of an empty list shows `emptyText`
/// instead. True when the window was opened.
bool editGoodsRow(QWidget *parent, Dataset *rows, const QString &lx, const QString &emptyText = {});

/// 删除 on a goods list: "没有要删除的数据!" on an empty list, else the
/// question and the delete; the deleted row leaves `rows`. True when deleted.
bool deleteGoodsRow(QWidget *parent, Dataset *rows);

} // namespace qv::goods
