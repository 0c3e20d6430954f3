#pragma once
// 商品盘点 (KF): the goods of one warehouse counted against its book stock. A
// stocktake is filled from the warehouse's stock rows for a scope (the whole
// warehouse, one goods category, or goods added by hand) with the counted
// quantity preset to the book quantity; approval posts each line's
// difference (sppd_sh). One declaration on the document frames.
#include "documents/doc_family.h"

#include <QList>
#include <QSqlDatabase>
#include <QVariantMap>

namespace qv::stock {

/// The three stocktake types, in the order the scope picker offers them.
inline const QString kWholeWarehouse = QStringLiteral("按整个仓库盘点");
inline const QString kByCategory = QStringLiteral("按仓库的商品分类盘点");
inline const QString kByGoods = QStringLiteral("按仓库的商品编号盘点");

/// The scope a stocktake counts.
struct StocktakeScope {
    QString ckbh;   ///< warehouse code
    QString pdlx;   ///< one of the three types
    QString spflbh; ///< category code of the category type
};

/// The lines of a new stocktake of `scope`: one per stock row of the
/// warehouse (of the category type: whose goods' category code begins with
/// the scope's code), ordered by goods and the warehouse-kept attribute
/// values, each with the goods data, the book figures, the price by
/// `priceSource` ("1" cost price … "6" retail price, "7" zero, "8" by the
/// cost method `costMethod`: the goods' cost or purchase price, else the
/// stock row's kcdj), the counted quantity equal to the book quantity and
/// the amounts; the goods-entered and warehouse-kept attribute values.
/// Nothing for the goods type or another price source. Throws qv::DbError.
QList<QVariantMap> stocktakeFill(QSqlDatabase db, const StocktakeScope &scope, const QString &priceSource,
                                 const QString &costMethod);

const DocKind &stocktakeKind();
const docs::DocFamily &stocktakeFamily();
/// The edit window: date, staff, the scope's type, warehouse and category
/// (read-only), number, remark; the stocktake lines; 开新单 through the scope
/// picker and the book-stock fill; the save's duplicate, category, count and
/// price checks.
docs::DocEditConfig stocktakeEditConfig();
/// 开新单 of `window`: the scope picker, then the window emptied, its
/// settings applied, the scope in the header and the book stock in the
/// lines; entry and 保存 enabled when the fill succeeded. False when no
/// scope was chosen or the fill failed (its message shown).
bool startStocktake(docs::DocEditWindow *window);
/// Starts `window` on `scope` (code, name, type, category) as 开新单 does
/// after the picker.
bool startStocktakeOn(docs::DocEditWindow *window, const StocktakeScope &scope, const QString &ckmc,
                      const QString &spflmc);
/// The save's own checks of stocktake lines `lines` (in this order): the
/// duplicate key (goods number and the warehouse-kept attribute values),
/// the category of the category type `spflbh`.
std::optional<qv::Refusal> checkStocktakeLines(const QList<QVariantMap> &lines, const QString &pdlx,
                                               const QString &spflbh);

/// The settings window's rows (经办人, 单价 with 库存成本价 the default,
/// 光标位置, 保存完单据后), the list query's rows and the Excel import of
/// counts (its row builder fills each line as the stocktake pickers do, then
/// takes the count, price and remark of the sheet).
docs::DocSettingsConfig stocktakeSettings();
docs::DocQueryConfig stocktakeQuery();
docs::DocImportConfig stocktakeImport();

/// The header and line columns of the list.
const docs::DocColumns &stocktakeHeaderColumns();
const docs::DocColumns &stocktakeLineColumns();

} // namespace qv::stock
