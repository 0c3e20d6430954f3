/*
 * Turns a chosen goods, stock row or barcode variant into lines of the caller's document. For most
 * callers the mode number selects from kModes how the line is opened and which fields are filled;
 * LineWriter does both on the target's dataset, and the functions after it decide when to post,
 * cancel or report. writeBarcodeVariant() handles stocktake modes itself and passes the rest to
 * writePickedGoods(), while writeGoodsLine() works without the table, from the fields its rule
 * names. The order of writes matters, since amounts are computed from values just put into the
 * line.
 */
#include "goods/sp_spselect_pick.h"

#include "goods/stocktake_figures.h"

#include "platform/core/format.h"
#include "platform/core/messages.h"
#include "platform/dataset/dataset.h"
#include "platform/db/db.h"
#include "platform/db/refusal.h"
#include "shell/doc_line_pricer.h"
#include "shell/handler_guard.h"
#include "shell/sp_public_unit.h"
#include "shell/sp_tssx_public.h"

#include <QSqlQuery>

namespace {

// The stock rows of one goods in the stocktake's warehouse, one per
// combination of per-warehouse attribute values; the ordering list names
// attribute columns checked when the definitions were loaded.
const QString kSqlStockRows = QStringLiteral("select * from sp_spkcb where ckbh = :ckbh and spbh = :spbh order by spbh");

// The stock row of an extra barcode's variant: the one whose warehouse-kept
// attribute values are the barcode's (a missing value equal to an empty one,
// as the stock key compares them).
const QString kSqlBarcodeStockRow =
    QStringLiteral("select hh.* from sp_spkcb as hh inner join sp_sp_sptxmb as hi on hi.spbh = hh.spbh"
                   " where hh.ckbh = :ckbh and hh.spbh = :spbh and hi.sptxm = :sptxm");

// Append adds a line, Replace reuses the current one, and Posting fills a line whose post is left
// to the caller. None opens nothing, so begin() answers false.
enum class Handling { Append, Replace, Posting, None };
// A is the priced line with optional quantity, discount and amount. B has a zero quantity and no
// price, C takes its figures from a stock row, and D writes a price but neither quantity nor
// barcode.
enum class FieldSet { A, B, C, D, None };

struct ModeRule {
    int mode;
    Handling handling;
    FieldSet set;
};
// A mode missing here is skipped quietly, because the lookups leave their rule null and the
// writers then return true. Keep each mode to one entry: the lookup loops do not stop at a match,
// so a later duplicate would win. Example: mode 102 reuses the current line and fills set A.
const ModeRule kModes[] = {
    {1, Handling::Append, FieldSet::A},    {2, Handling::Append, FieldSet::A},
    {100, Handling::Replace, FieldSet::A}, {102, Handling::Replace, FieldSet::A},
    {109, Handling::Posting, FieldSet::A}, {3, Handling::Append, FieldSet::B},
    {103, Handling::Replace, FieldSet::B}, {4, Handling::Append, FieldSet::C},
    {104, Handling::Replace, FieldSet::C}, {149, Handling::Posting, FieldSet::C},
    {99, Handling::Append, FieldSet::D},   {121, Handling::Replace, FieldSet::D},
    {122, Handling::Posting, FieldSet::D},
};

/// Shows a refusal's message when it carries one.
void tell(const qv::Refusal &r, QWidget *parent)
{
    if (!r.text.isEmpty())
        qv::showInfo(r.text, parent);
}

QString fje(double v) { return qv::formatFloat(cur_sz.je, v); }

// Keeps references to the goods and the target, so it must not outlive either. The target's lines
// must be non-null, since the methods use the pointer unchecked.
class LineWriter {
public:
    LineWriter(const qv::Dataset &goods, const qv::docs::PickTarget &target)
        : m_goods(goods), m_target(target), m_lines(target.lines), m_mode(target.mode)
    {
    }

    // Gives the display text, which suits names and codes. Prices go through gv() instead, so that
    // a display format does not alter their digits.
    QString g(const char *f) const { return m_goods.text(QString::fromLatin1(f)); }
    /// The goods column as stored (numbers without display format).
    QString gv(const char *f) const { return gv(QString::fromLatin1(f)); }
    QString gv(const QString &f) const
    {
        const QVariant v = m_goods.value(f);
        // Null becomes empty text, which the callers read as "no value" and not as zero. Only
        // doubles pass through decimalText(); other types use the variant's own text.
        return v.isNull() ? QString() : v.typeId() == QMetaType::Double ? qv::decimalText(v.toDouble()) : v.toString();
    }
    // Lines of different documents do not share all columns, so optional ones are tested with this
    // before they are set or read.
    bool has(const char *f) const { return m_lines->fieldIndex(QString::fromLatin1(f)) >= 0; }
    void set(const char *f, const QString &v) { m_lines->setValue(QString::fromLatin1(f), v); }
    QString line(const char *f) const { return m_lines->str(QString::fromLatin1(f)); }

    /// Puts the lines into the state the handling asks for; false: nothing to write into.
    bool begin(Handling h)
    {
        switch (h) {
        case Handling::Append:
            m_lines->append();
            return true;
        case Handling::Posting:
            // Only a line the caller is posting is written; without one there is nothing to fill.
            if (!m_lines->isEditing()) {
                if (m_lines->isEmpty())
                    return false;
                m_lines->edit();
            }
            return true;
        case Handling::Replace:
            // A line already in edit state is taken as it stands, without the clearing done below.
            if (m_lines->isEditing())
                return true;
            if (m_lines->isEmpty()) {
                if (m_mode == 122)
                    return false;
                m_lines->append();
                return true;
            }
            m_lines->edit();
            // The field sets write only their own columns, so values of the former goods in other
            // columns would survive without this clearing.
            for (int i = 0; i < m_lines->fieldCount(); ++i) {
                qv::Field *f = m_lines->fieldAt(i);
                if (f->isReadOnly())
                    continue;
                // A field that does not accept an empty value keeps its old one, and the loop goes
                // on to clear the rest.
                try {
                    m_lines->setValue(f->name(), QVariant());
                } catch (const std::exception &) {
                }
            }
            return true;
        case Handling::None:
            break;
        }
        return false;
    }

    /// The goods' price of price source "1" … "7" for field sets C and D;
    /// empty text: leave dj unchanged.
    QString price(const QString &source) const
    {
        // The text "0" is a real price of zero; empty text would tell the caller that there is no
        // price.
        if (source == QLatin1String("7"))
            return QStringLiteral("0");
        // A source without a column and a null goods price both end as empty text. Set C then
        // leaves dj alone, while set D falls back to spsj.
        const QString column = qv::docs::priceColumn(source);
        return column.isEmpty() ? QString() : gv(column);
    }

    // The steps depend on each other: quantity first, then price and discount, then the amount
    // read back from the line, and ydj last as a copy of dj. Moving the amount up would compute it
    // from stale values.
    void fieldSetA(qv::Dataset *stock)
    {
        set("spbh", g("spbh"));
        set("spmc", g("spmc"));
        set("spdwmc", g("spdwmc"));
        set("spflbh", g("spflbh"));
        set("spflmc", g("spflmc"));
        set("spgg", g("spgg"));
        set("sptxm", m_target.barcode.isEmpty() ? g("sptxm") : m_target.barcode);
        if (has("sl"))
            set("sl", m_target.pricing.quantity);
        // Pricing is asked for only when the line can hold a result. It can refuse by throwing, in
        // which case writePickedGoods() cancels the line.
        if (has("dj") || has("zk")) {
            const qv::docs::LinePrice p = qv::docs::priceLine(m_goods, m_target);
            if (has("dj") && !p.price.isEmpty())
                set("dj", p.price);
            if (has("zk"))
                set("zk", p.discount);
        }
        if (has("je")) {
            // Lines without a zk column count as undiscounted. Example: sl 3, dj 10 and zk 0.9
            // pass 3, 10 and 0.9 to lineAmount(); without zk the last value is 1.0.
            const double zk = has("zk") ? qv::parseNumber(line("zk")) : 1.0;
            set("je", fje(qv::docs::lineAmount(qv::currentLogin(), qv::parseNumber(line("sl")),
                                               qv::parseNumber(line("dj")), zk)));
        }
        // Read from the line and not from the pricing result, so both fields agree even when
        // pricing gave no price and dj kept its value.
        if (has("ydj"))
            set("ydj", line("dj"));
        // The cast only fits the parameter type: the goods dataset is the source of the copy and
        // the lines are its destination.
        copy_tssx_values(QStringLiteral("sp"), const_cast<qv::Dataset *>(&m_goods), m_lines);
        if (stock)
            copy_tssx_values(QStringLiteral("ck"), stock, m_lines);
    }

    // Asks for no price and ignores both the target's quantity and its scanned barcode; the goods'
    // own sptxm is used.
    void fieldSetB()
    {
        set("spbh", g("spbh"));
        set("spmc", g("spmc"));
        set("spdwmc", g("spdwmc"));
        set("spflmc", g("spflmc"));
        set("spgg", g("spgg"));
        set("sptxm", g("sptxm"));
        set("sl", QStringLiteral("0"));
        copy_tssx_values(QStringLiteral("sp"), const_cast<qv::Dataset *>(&m_goods), m_lines);
    }

    /// One stocktake line from a stock row (null: no stock in the warehouse).
    void fieldSetC(qv::Dataset *row)
    {
        // A missing stock row and a null column both give "0", so the figures computed later have
        // numbers to work with.
        auto stockValue = [row](const char *f) {
            if (!row)
                return QStringLiteral("0");
            const QVariant v = row->value(QString::fromLatin1(f));
            return v.isNull() ? QStringLiteral("0") : qv::decimalText(v.toDouble());
        };
        set("spbh", g("spbh"));
        set("spmc", g("spmc"));
        set("spgg", g("spgg"));
        set("spdwmc", g("spdwmc"));
        set("spflbh", g("spflbh"));
        set("spflmc", g("spflmc"));
        set("sptxm", g("sptxm"));
        set("bz", QString());
        // An empty price leaves dj untouched. For source "8" the block further down sets dj
        // afterwards and has the last word.
        if (const QString p = price(m_target.pricing.priceSource); !p.isEmpty())
            set("dj", p);
        for (const char *f : {"kcsl", "qcsl", "qcdj", "rksl", "cksl", "kcdj"})
            set(f, stockValue(f));
        // Source "8" is a cost price: the setting selects spcbj or spjj of the goods, and any
        // other setting takes kcdj of the stock row. That last case gives "0" when the warehouse
        // has no row.
        if (m_target.pricing.priceSource == QLatin1String("8")) {
            if (cur_sz.spcbjsfs == QStringLiteral("商品成本价"))
                set("dj", gv("spcbj"));
            else if (cur_sz.spcbjsfs == QStringLiteral("商品进价"))
                set("dj", gv("spjj"));
            else
                set("dj", stockValue("kcdj"));
        }
        // counted = book; the difference and amounts as every stocktake line has them
        set("pdsl", line("kcsl"));
        // Has to follow kcsl, pdsl and dj, because it works from the values in the line. Example:
        // a book stock of 12 puts "12" into kcsl and pdsl, so the count starts without a
        // difference.
        qv::goods::applyStocktakeFigures(*m_lines);
        copy_tssx_values(QStringLiteral("sp"), const_cast<qv::Dataset *>(&m_goods), m_lines);
        if (row)
            copy_tssx_values(QStringLiteral("ck"), row, m_lines);
    }

    void fieldSetD(qv::Dataset *stock)
    {
        set("spbh", g("spbh"));
        set("spmc", g("spmc"));
        set("spgg", g("spgg"));
        set("spflmc", g("spflmc"));
        set("spdwmc", g("spdwmc"));
        set("sptxm", QString());
        // Unlike set C, an empty price is replaced by spsj. Source "7" gives "0", which is not
        // empty, so a zero price stays zero.
        const QString p = price(m_target.pricing.priceSource);
        set("dj", p.isEmpty() ? gv("spsj") : p);
        copy_tssx_values(QStringLiteral("sp"), const_cast<qv::Dataset *>(&m_goods), m_lines);
        if (stock)
            copy_tssx_values(QStringLiteral("ck"), stock, m_lines);
    }

private:
    const qv::Dataset &m_goods;
    const qv::docs::PickTarget &m_target;
    qv::Dataset *m_lines;
    int m_mode;
};

/// The per-warehouse attribute ordering of the stock rows (", zd0001, …"
/// without the alias), from the fragments built and checked at login.
QString stockOrder()
{
    // kSqlStockRows reads its table without an alias, so ", hh.zd0001" has to become ", zd0001"
    // before it is appended to "order by spbh". remove() edits in place, hence the copy that
    // leaves the shared fragment unchanged.
    QString order = tssx_sql[6];
    return order.remove(QStringLiteral("hh."));
}

} // namespace

namespace qv::goods {

// All fields are display texts, prices included, so the answer carries formatted numbers and not
// the stored values that gv() would give.
Tsp goodsPickOf(const qv::Dataset &goods)
{
    Tsp pick;
    auto t = [&goods](const char *f) { return goods.text(QString::fromLatin1(f)); };
    pick.spbh = t("spbh");
    pick.spmc = t("spmc");
    pick.spflbh = t("spflbh");
    pick.spflmc = t("spflmc");
    pick.spgg = t("spgg");
    pick.sptxm = t("sptxm");
    pick.spdwmc = t("spdwmc");
    pick.spcbj = t("spcbj");
    pick.spjj = t("spjj");
    pick.spbj = t("spbj");
    pick.spzdbj = t("spzdbj");
    pick.sppfj = t("sppfj");
    pick.spsj = t("spsj");
    return pick;
}

// True means the caller may go on, which includes the cases where nothing was written: unknown
// mode, no lines, or no line to fill. False means that a refusal or an error stopped the write.
bool writePickedGoods(const qv::docs::PickTarget &target, const qv::Dataset &goods, qv::Dataset *stock, QWidget *parent)
{
    const ModeRule *rule = nullptr;
    for (const ModeRule &r : kModes)
        if (r.mode == target.mode)
            rule = &r;
    qv::Dataset *lines = target.lines;
    if (!rule || !lines)
        return true;
    LineWriter w(goods, target);
    // The caller of a Posting mode posts the line itself, so it is left open here.
    const bool post = rule->handling != Handling::Posting;
    try {
        // Stocktake modes ignore the `stock` argument and read the rows of the target's own
        // warehouse.
        if (rule->set == FieldSet::C) {
            qv::Dataset rows;
            rows.open(qv::conn(), kSqlStockRows + stockOrder(),
                      {{"ckbh", target.stocktakeWarehouse}, {"spbh", goods.value(QStringLiteral("spbh"))}});
            const int n = rows.recordCount();
            // At least one pass is made, so a goods without stock still gets a line, with zero
            // figures. Example for mode 4: three stock rows append three lines, and none appends
            // one.
            for (int i = 0; i < qMax(1, n); ++i) {
                if (!w.begin(rule->handling))
                    return true;
                if (n > 0)
                    rows.moveTo(i);
                w.fieldSetC(n > 0 ? &rows : nullptr);
                if (post)
                    lines->post();
            }
            return true;
        }
        if (!w.begin(rule->handling))
            return true;
        try {
            switch (rule->set) {
            case FieldSet::A: w.fieldSetA(stock); break;
            case FieldSet::B: w.fieldSetB(); break;
            case FieldSet::D: w.fieldSetD(stock); break;
            default: break;
            }
        } catch (const qv::Refusal &r) {
            // An appended line disappears, a replaced one returns to its posted values.
            lines->cancel();
            tell(r, parent);
            return false;
        }
        if (post)
            lines->post();
        return true;
    } catch (const std::exception &e) {
        // a failed write is no refusal of the picker's: the error display shows it
        qv::reportUncaught(e, parent);
    }
    return false;
}

bool writeBarcodeVariant(const qv::docs::PickTarget &target, const qv::Dataset &variant, QWidget *parent)
{
    const ModeRule *rule = nullptr;
    for (const ModeRule &r : kModes)
        if (r.mode == target.mode)
            rule = &r;
    auto *row = const_cast<qv::Dataset *>(&variant);
    // The variant is passed as goods and as stock row, so sets A and D copy its "ck" attributes
    // too. An unknown mode takes the same way and returns true with nothing written.
    if (!rule || rule->set != FieldSet::C)
        return writePickedGoods(target, variant, row, parent);
    qv::Dataset *lines = target.lines;
    if (!lines)
        return true;
    try {
        qv::Dataset stock;
        // Sorting by id before the limit makes the pick repeatable: if several stock rows match
        // the barcode, the one with the lowest id supplies the figures.
        stock.open(qv::conn(), kSqlBarcodeStockRow + tssx_sql[7] + QStringLiteral(" order by hh.id limit 1"),
                   {{"ckbh", target.stocktakeWarehouse},
                    {"spbh", variant.value(QStringLiteral("spbh"))},
                    {"sptxm", target.barcode}});
        LineWriter w(variant, target);
        if (!w.begin(rule->handling))
            return true;
        w.fieldSetC(stock.isEmpty() ? nullptr : &stock);
        // the barcode's own values, also where no stock row holds them yet
        copy_tssx_values(QStringLiteral("djhz"), row, lines);
        if (rule->handling != Handling::Posting)
            lines->post();
        return true;
    } catch (const std::exception &e) {
        qv::reportUncaught(e, parent);
    }
    return false;
}

// Neither opens nor posts a line: the caller must already have one in append or edit state, and
// errors pass through to it. A null `stock` gives zero figures.
void fillStocktakeLine(const qv::docs::PickTarget &target, const qv::Dataset &goods, qv::Dataset *stock)
{
    if (target.lines)
        LineWriter(goods, target).fieldSetC(stock);
}

} // namespace qv::goods

namespace qv::goods {

// Appends one line for the chosen row, whatever line is current. Skipped means that nothing was
// attempted, Written that the line was posted, and Failed that it was given up after a refusal or
// an error.
GoodsLineResult writeGoodsLine(const qv::docs::PickTarget &target, const qv::Dataset &row, const GoodsLineRule &rule,
                               QWidget *parent)
{
    qv::Dataset *lines = target.lines;
    const int mode = target.mode;
    // Tested before append(), so a skipped call leaves the lines untouched.
    if (!lines || (mode != 1 && mode != 2 && mode != 4))
        return GoodsLineResult::Skipped;
    // Throws on text that is not a number, so an empty price or quantity fails the line and does
    // not count as zero in the amount.
    auto strict = [](const QString &text) {
        bool ok = false;
        const double v = qv::parseNumber(text, &ok);
        if (!ok)
            throw qv::DatasetError(QStringLiteral("not a number: ") + text);
        return v;
    };
    LineWriter w(row, target);
    try {
        lines->append();
        if (mode == 4) {
            // The row serves as goods and as stock row at once, so the stock figures come from the
            // chosen row without another query.
            w.fieldSetC(const_cast<qv::Dataset *>(&row));
        } else {
            for (const char *f : {"spbh", "spmc", "spgg", "spdwmc", "spflbh", "spflmc", "sptxm"})
                w.set(f, w.g(f));
            // Has to come after the loop, which has just written the row's own spdwmc; an empty
            // unit leaves that value in place.
            if (!rule.unitField.isEmpty()) {
                if (const QString unit = row.str(rule.unitField); !unit.isEmpty())
                    w.set("spdwmc", unit);
            }
            if (rule.quantityField.isEmpty())
                w.set("sl", target.pricing.quantity);
            else
                w.set("sl", qv::decimalText(qv::roundByMask(strict(w.gv(rule.quantityField)), cur_sz.sl)));
            copy_tssx_values(rule.attributes, const_cast<qv::Dataset *>(&row), lines);
            // A priceField is final: even empty it gives "0" and blocks system pricing. An
            // ownPriceField counts only when it is not zero, so a value of "0" there leads to
            // priceLine().
            bool ownPriced = false;
            if (!rule.priceField.isEmpty()) {
                const QString own = w.gv(rule.priceField);
                w.set("dj", own.isEmpty() ? QStringLiteral("0") : own);
                ownPriced = true;
            } else if (!rule.ownPriceField.isEmpty()) {
                const QString own = w.gv(rule.ownPriceField);
                if (qv::parseNumber(own) != 0) {
                    w.set("dj", own);
                    ownPriced = true;
                }
            }
            qv::docs::LinePrice system;
            if (!ownPriced) {
                // the stock cost ("8") is the caller's warehouse's, never the
                // chosen row's: a document saved for another warehouse would
                // carry a cost not its own; without a warehouse it is refused
                system = qv::docs::priceLine(row, target);
                // an empty goods price (or no price source) leaves dj empty, which refuses the line
                w.set("dj", system.price);
            }
            // Both numbers are read back from the line, so the amount matches what the line holds.
            const double dj = strict(w.line("dj"));
            const double sl = strict(w.line("sl"));
            // Only mode 1 writes a discount. noDiscount comes first, then the row's discount
            // field, then "1" for a row priced by itself, and last the discount from priceLine();
            // an empty result becomes "1". Example: own price 20, quantity 3 and no discount field
            // give zk "1", and lineAmount() receives 3, 20 and 1.
            if (mode == 1) {
                QString zk;
                if (rule.noDiscount)
                    zk = QStringLiteral("1");
                else if (!rule.discountField.isEmpty())
                    zk = w.gv(rule.discountField);
                else
                    zk = ownPriced ? QStringLiteral("1") : system.discount;
                w.set("zk", zk.isEmpty() ? QStringLiteral("1") : zk);
                w.set("je", fje(qv::docs::lineAmount(qv::currentLogin(), sl, dj, strict(w.line("zk")))));
            } else {
                w.set("je", fje(qv::docs::lineAmount(qv::currentLogin(), sl, dj, 1.0)));
            }
            if (!rule.itemNoField.isEmpty() && w.has("wldwlh"))
                w.set("wldwlh", row.str(rule.itemNoField));
        }
        lines->post();
        return GoodsLineResult::Written;
    } catch (const qv::Refusal &r) {
        lines->cancel();
        tell(r, parent);
    } catch (const std::exception &) {
        // The error may come from append() itself, before any line is open, so the state is tested
        // before cancelling.
        if (lines->isEditing())
            lines->cancel();
        qv::showInfo(rule.failureMessage.isEmpty() ? QStringLiteral("添加商品信息时出现错误!") : rule.failureMessage,
                     parent);
    }
    return GoodsLineResult::Failed;
}

} // namespace qv::goods
