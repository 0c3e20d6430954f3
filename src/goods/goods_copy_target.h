#pragma once
// The goods copy picker's view of the window it fills.
#include <QString>

namespace qv {
class Dataset;
}

/// What the copy fills: the goods edit window (Tsp_spadd_frm) implements it,
/// so the picker needs no header of the window that opens it.
class GoodsCopyTarget {
public:
    /// Empties every box, tab and picture for a copy.
    virtual void clearForCopy() = 0;
    /// The tabs' rows the copy appends to: customer links, supplier links, units.
    virtual qv::Dataset *customerLinkRows() = 0;
    virtual qv::Dataset *supplierLinkRows() = 0;
    virtual qv::Dataset *unitRows() = 0;
    /// Whether the goods number box takes the copied number.
    virtual bool copyTakesNumber() const = 0;
    virtual void fillHeader(const qv::Dataset &row, bool withNumber) = 0;
    virtual void fillAttributes(const qv::Dataset &row) = 0;
    virtual void loadPictures(const QString &spbh) = 0;

protected:
    ~GoodsCopyTarget() = default;
};
