#pragma once
// What the goods picker does with the chosen goods. Mode 0 (query dialogs)
// answers a Tsp; the other modes write the goods into the lines of the
// caller's PickTarget with price, discount, amount, stock quantities and
// special attributes computed here (prices by the one line pricer,
// doc_line_pricer.h), reading nothing of the caller but the target.
//
// Modes and what they do to the lines:
//   1, 2      append a document line (field set A), posted
//   100, 102  replace the current document line (A), posted
//   109       fill the document line being posted (A), left unposted
//   3, 103    append / replace a goods-structure line (B), posted
//   4, 104    stocktake: append / replace, one line per stock row of the
//             target's stocktake warehouse (C), posted
//   149       stocktake: the line being posted (C), left unposted
//   99, 121   barcode register: append / replace (D), posted
//   122       barcode register: the line being posted (D), left unposted
//   others    nothing is written
#include "shell/doc_pick_target.h"

#include <QString>

class QWidget;
namespace qv {
class Dataset;
}

/// Tsp — the goods picker's answer in mode 0 (query dialogs): goods columns as text.
struct Tsp {
    QString spbh, spmc, spflbh, spflmc, spgg, sptxm, spdwmc;
    QString spcbj, spjj, spbj, spzdbj, sppfj, spsj;
};

namespace qv::goods {

/// The 13 goods columns of the current row of `goods` as the picker answers them.
Tsp goodsPickOf(const qv::Dataset &goods);

/// Writes the current goods of `goods` into target.lines by target.mode.
/// `stock` is the detail panel's stock row the operator stands on (null when
/// that list is not open). Shows its own messages; false when the line could
/// not be written (the picker then stays open).
bool writePickedGoods(const qv::docs::PickTarget &target, const qv::Dataset &goods, qv::Dataset *stock,
                      QWidget *parent = nullptr);

/// Writes the goods of an extra barcode (target.barcode) into target.lines
/// by target.mode: `variant` is the goods row with the barcode's
/// warehouse-kept attribute values. The document modes write it as
/// writePickedGoods with the row as the stock row; the stocktake modes write
/// one line of that variant, with the book figures of the warehouse's stock
/// row holding the barcode's values (0 without one) and those values
/// (copy_tssx_values mode "djhz"). False as writePickedGoods.
bool writeBarcodeVariant(const qv::docs::PickTarget &target, const qv::Dataset &variant, QWidget *parent = nullptr);

/// Fills the line being appended or edited in target.lines as a stocktake
/// line of the current goods of `goods` and the stock row `stock` (null: the
/// goods has none in the warehouse, its book figures 0), as the picker's
/// stocktake modes do: the goods data, the price by target.pricing's source
/// ("8" by the cost method: the goods' cost or purchase price, else the stock
/// row's kcdj), the book figures, the count equal to the book quantity, the
/// figures computed, the goods' and the stock row's attribute values. The
/// line is left unposted.
void fillStocktakeLine(const qv::docs::PickTarget &target, const qv::Dataset &goods, qv::Dataset *stock);

} // namespace qv::goods

namespace qv::goods {

/// What a goods-line picker (stock picker, stock-alarm picker, …) needs to
/// turn its chosen row into a line of its target. The row carries the goods
/// columns (spbh … spsj, spbdz, spzk) and, for a stock row, ckmc and the stock
/// quantities.
struct GoodsLineRule {
    QString attributes; ///< attribute selection copied from the row ("djhz", "sp")
    /// A row column with the caller's own price (a supplier link's): a non-zero
    /// value prices the line ahead of the price source, at discount 1.
    QString ownPriceField;
    /// A row column with the unit the line is in (a link's trading unit); an
    /// empty value there keeps the goods' stock unit.
    QString unitField;
    /// A row column copied into the line's wldwlh when the lines have one.
    QString itemNoField;
    /// A row column giving the line's quantity (rounded to the quantity
    /// format); empty: the target's default quantity.
    QString quantityField;
    /// A row column whose value is the line's price as it stands, zero
    /// included (an empty value gives 0); no price source applies.
    QString priceField;
    /// Mode 1: a row column whose value is the line's discount as it stands
    /// (an empty value gives 1); no discount rule applies.
    QString discountField;
    /// Mode 1: the line's discount is 1; no discount rule applies.
    bool noDiscount = false;
    /// The message of a line that could not be written; empty: "添加商品信息时出现错误!".
    QString failureMessage;
};

enum class GoodsLineResult { Written, Skipped, Failed };

/// Appends and posts one line from the current row of `row` into
/// target.lines by target.mode:
///   1  goods columns, sl, attributes, dj by the target's price source, zk by
///      its discount rule, je = R(dj) × zk × R(sl)
///   2  the same without touching zk, je = R(dj) × R(sl)
///   4  a stocktake line from the stock row (book quantities, amounts)
///   other modes: nothing (Skipped).
/// Price source "8" prices in the target's warehouse, without one in the
/// row's own (ckmc). Refused by the lookup (its message shown): the line is
/// cancelled silently. Any other failure: "添加商品信息时出现错误!" and the
/// line is cancelled. Lines already written stay.
GoodsLineResult writeGoodsLine(const qv::docs::PickTarget &target, const qv::Dataset &row, const GoodsLineRule &rule,
                               QWidget *parent = nullptr);

} // namespace qv::goods
