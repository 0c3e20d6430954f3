/*
 * Rounds the entered figures of a stocktake line to the formats held in cur_sz and derives the
 * difference and the amounts from the rounded values. applyStocktakeFigures copies the dataset
 * line into a StocktakeFigures, lets stocktakeFigures compute, and writes the result back through
 * the same column table. The formats are read at each call, so a changed cur_sz applies from the
 * next one.
 */
#include "goods/stocktake_figures.h"

#include "platform/dataset/dataset.h"
#include "platform/core/format.h"
#include "shell/cur_sz.h"

#include <QVariant>

namespace qv::goods {

StocktakeFigures stocktakeFigures(StocktakeFigures in)
{
    auto sl = [](double v) { return qv::roundByMask(v, cur_sz.sl); };
    auto dj = [](double v) { return qv::roundByMask(v, cur_sz.dj); };
    auto je = [](double v) { return qv::roundByMask(v, cur_sz.je); };
    StocktakeFigures f = in;
    f.kcsl = sl(in.kcsl);
    f.pdsl = sl(in.pdsl);
    f.qcsl = sl(in.qcsl);
    f.rksl = sl(in.rksl);
    f.cksl = sl(in.cksl);
    f.dj = dj(in.dj);
    f.qcdj = dj(in.qcdj);
    f.kcdj = dj(in.kcdj);
    f.sysl = sl(f.pdsl - f.kcsl);
    f.kcje = je(f.kcsl * f.dj);
    f.pdje = je(f.pdsl * f.dj);
    // Taken from the two rounded amounts, not as sysl × dj, so that the three amounts of a line
    // add up: with two decimals for amounts and three for prices, kcsl 1 and pdsl 2 at 0.334 give
    // 0.33 and 0.67, hence 0.34, where sysl × dj would give 0.33.
    f.syje = je(f.pdje - f.kcje);
    f.qcje = je(f.qcsl * f.qcdj);
    f.rkje = je(f.rksl * f.dj);
    f.ckje = je(f.cksl * f.dj);
    return f;
}

void applyStocktakeFigures(qv::Dataset &line)
{
    struct Column {
        const char *name;
        double StocktakeFigures::*member;
    };
    // Drives both loops; the computed columns are read as well, but stocktakeFigures overwrites
    // them.
    static const Column columns[] = {
        {"kcsl", &StocktakeFigures::kcsl}, {"pdsl", &StocktakeFigures::pdsl}, {"dj", &StocktakeFigures::dj},
        {"qcsl", &StocktakeFigures::qcsl}, {"qcdj", &StocktakeFigures::qcdj}, {"rksl", &StocktakeFigures::rksl},
        {"cksl", &StocktakeFigures::cksl}, {"kcdj", &StocktakeFigures::kcdj}, {"sysl", &StocktakeFigures::sysl},
        {"kcje", &StocktakeFigures::kcje}, {"pdje", &StocktakeFigures::pdje}, {"syje", &StocktakeFigures::syje},
        {"qcje", &StocktakeFigures::qcje}, {"rkje", &StocktakeFigures::rkje}, {"ckje", &StocktakeFigures::ckje}};
    StocktakeFigures in;
    for (const Column &c : columns) {
        const QString name = QString::fromLatin1(c.name);
        // The member keeps its 0, so without a dj column the amounts priced by it become 0.
        if (!line.field(name))
            continue;
        const QVariant v = line.value(name);
        in.*c.member = v.isNull() || v.toString().trimmed().isEmpty() ? 0.0 : qv::parseNumber(v.toString());
    }
    const StocktakeFigures out = stocktakeFigures(in);
    for (const Column &c : columns) {
        const QString name = QString::fromLatin1(c.name);
        const qv::Field *f = line.field(name);
        if (!f)
            continue;
        if (f->type() == qv::FieldType::String) {
            // a text column (a picker's scratch line): the amounts of the book
            // figures as the amount format shows them, the rest as numbers
            static const QStringList formatted{"kcje", "pdje", "qcje", "rkje", "ckje"};
            line.setValue(name, formatted.contains(name) ? qv::formatFloat(cur_sz.je, out.*c.member)
                                                         : qv::decimalText(out.*c.member));
        } else {
            line.setValue(name, out.*c.member);
        }
    }
}

} // namespace qv::goods
