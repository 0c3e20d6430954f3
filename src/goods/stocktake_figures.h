#pragma once
// The figures of a stocktake line: the book figures of the warehouse's stock
// row (kcsl, qcsl, qcdj, rksl, cksl, kcdj), the counted quantity pdsl and the
// price dj, and what follows from them (sysl, kcje, pdje, syje, qcje, rkje,
// ckje). One function computes them for every way a line comes about — the
// book-stock fill, the goods and stock pickers, an import and a typed line —
// so they all agree.

namespace qv {
class Dataset;
}

namespace qv::goods {

struct StocktakeFigures {
    // entered: the book figures, the count and the price
    double kcsl = 0, pdsl = 0, dj = 0, qcsl = 0, qcdj = 0, rksl = 0, cksl = 0, kcdj = 0;
    // computed
    double sysl = 0, kcje = 0, pdje = 0, syje = 0, qcje = 0, rkje = 0, ckje = 0;
};

/// `in` with quantities rounded to the quantity format, prices to the price
/// format, and the difference and amounts computed from the rounded values:
/// sysl = pdsl - kcsl; kcje, pdje, rkje, ckje = quantity × dj and qcje =
/// qcsl × qcdj in the amount format; syje = pdje - kcje. Negative counts and
/// prices are kept.
StocktakeFigures stocktakeFigures(StocktakeFigures in);

/// The current line of `line` (being edited) with its figures normalised
/// (an empty number is 0) and computed by stocktakeFigures; fields the
/// line lacks are left out.
void applyStocktakeFigures(qv::Dataset &line);

} // namespace qv::goods
