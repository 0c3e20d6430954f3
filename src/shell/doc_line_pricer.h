#pragma once
// The one pricing of a new document line: every way a line comes from a goods
// row — the goods picker, the line pickers, a code or barcode typed into the
// line bar, the Excel line import — takes its system price, its discount and
// its amount from here, by the PickTarget's pricing.
#include "shell/doc_pick_target.h"
#include "shell/login_context.h"

#include <QString>

namespace qv {
class Dataset;
}

namespace qv::docs {

/// A new line's price and discount before the caller's own (a sheet's, a
/// link's) replace them.
struct LinePrice {
    /// As the price source gives it, the goods column as stored ("3.5"); empty
    /// when the goods has no such price. Source "7", and a code that names
    /// no source, give "0".
    QString price;
    /// By the discount rule ("1" when none applies); empty only when rule "2"
    /// names an empty uniform discount.
    QString discount;
};

/// The price and discount of a new line of the current row of `goods` (the
/// goods columns spbh, spcbj … spsj, spzk and spbdz) for `target`. Price
/// source "8" asks the stock cost price of the goods in target.warehouse and
/// throws qv::Refusal when it cannot be had (with the look-up's message, or
/// an empty text when it answered with no number).
LinePrice priceLine(const qv::Dataset &goods, const PickTarget &target);

/// The price column of price source "1" … "6" ("spcbj" … "spsj"), empty for
/// any other source.
QString priceColumn(const QString &source);

/// A line's amount: quantity and price rounded to `login`'s formats, times
/// the unrounded discount, rounded to its amount format.
double lineAmount(const qv::LoginContext &login, double quantity, double price, double discount);

} // namespace qv::docs
