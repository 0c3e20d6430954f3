#pragma once
// PickTarget — everything a picker opened for a document needs to know about
// its caller, handed over as one value when the picker opens: the lines it
// writes into, the line mode, the warehouse, the partner, the header discount
// and how new lines are priced. A picker reads nothing else of its caller and
// no process-wide record, so a picker opened by one window can neither write
// into nor price by another window's lines.
//
// A window with two line grids (an assembly's components and products) opens
// each picker with the target of the grid it fills: each grid's lines and
// warehouse travel together, there is no "second warehouse" to fall back on.
//
// The target is taken when the picker opens; the caller is modal behind it,
// so nothing of the target changes while the picker is shown.
#include "platform/dataset/dataset.h"

#include <QPointer>
#include <QString>

namespace qv::docs {

/// How new lines are priced: the document's settings rows dj, sl and zk.
/// Empty texts (the default) price nothing, quantify nothing and discount
/// nothing, as for a caller without settings.
struct LinePricing {
    /// "1" cost price, "2" purchase price, "3" quotation price, "4" lowest
    /// quotation price, "5" wholesale price, "6" retail price, "7" zero, "8"
    /// the stock cost price in the target's warehouse; anything else: none.
    QString priceSource;
    QString quantity; ///< default quantity of a new line
    /// "2" the uniform discount `discountParam`, "3" the goods' own discount
    /// first, then the header's, "4" the header's first, then the goods' own;
    /// anything else: 1. Goods marked never-discounted (spbdz "Y") take 1.
    QString discountRule;
    QString discountParam; ///< the uniform discount of rule "2"
};

struct PickTarget {
    /// The lines the picker writes into; null (or freed meanwhile): the
    /// picker writes nothing.
    QPointer<qv::Dataset> lines;
    /// The picker's line mode (the goods picker: 1 append a priced line, 100
    /// replace the current one, 109 fill the line being posted, …; the line
    /// pickers: 1 priced line, 2 stock line, 4 stocktake line). 0: the picker
    /// answers in its result record and writes no line.
    int mode = 0;
    QString warehouse;      ///< the document's warehouse name; empty: it has none
    QString partner;        ///< the document's partner number
    QString headerDiscount; ///< the partner's discount as the header shows it (Edit35)
    LinePricing pricing;
    QString barcode;            ///< a typed barcode the line keeps instead of the goods' own
    QString stocktakeWarehouse; ///< a stocktake's warehouse number: its stock rows become the lines

    bool writes() const { return mode != 0 && !lines.isNull(); }
};

} // namespace qv::docs
