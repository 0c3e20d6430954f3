/*
 * Turns a goods row and a PickTarget into the texts of a new line's price and discount, and works
 * out amounts. priceLine settles the price first, from a column of the row, a stock look-up or a
 * fixed "0", and then has discountOf choose the discount. lineAmount stands apart and works on
 * numbers.
 */
#include "shell/doc_line_pricer.h"

#include "platform/core/format.h"
#include "platform/dataset/dataset.h"
#include "platform/db/refusal.h"
#include "shell/sp_stock_public.h"

namespace qv::docs {

namespace {

/// A goods column as stored: numbers in their shortest decimal form, null as "".
QString stored(const qv::Dataset &goods, const QString &field)
{
    const QVariant v = goods.value(field);
    if (v.isNull())
        return {};
    return v.typeId() == QMetaType::Double ? qv::decimalText(v.toDouble()) : v.toString();
}

QString discountOf(const qv::Dataset &goods, const PickTarget &target)
{
    // Tested before the rule, so not even the uniform discount of rule "2" reaches such goods.
    if (goods.str(QStringLiteral("spbdz")) == QLatin1String("Y"))
        return QStringLiteral("1");
    const QString &header = target.headerDiscount;
    const QString own = stored(goods, QStringLiteral("spzk"));
    const QString &rule = target.pricing.discountRule;
    if (rule == QLatin1String("2"))
        return target.pricing.discountParam;
    // With own "0.8" and header "0.9", this rule gives "0.8" and rule "4" gives "0.9".
    if (rule == QLatin1String("3"))
        return !own.isEmpty() ? own : !header.isEmpty() ? header : QStringLiteral("1");
    if (rule == QLatin1String("4"))
        return !header.isEmpty() ? header : !own.isEmpty() ? own : QStringLiteral("1");
    return QStringLiteral("1");
}

} // namespace

QString priceColumn(const QString &source)
{
    static const char *const columns[] = {"spcbj", "spjj", "spbj", "spzdbj", "sppfj", "spsj"};
    // The size test comes first so that source[0] is not read from an empty text; the range keeps
    // the index inside the array: "3" gives index 2, "spbj".
    if (source.size() != 1 || source[0] < u'1' || source[0] > u'6')
        return {};
    return QString::fromLatin1(columns[source[0].unicode() - u'1']);
}

LinePrice priceLine(const qv::Dataset &goods, const PickTarget &target)
{
    LinePrice out;
    const QString &source = target.pricing.priceSource;
    if (const QString column = priceColumn(source); !column.isEmpty()) {
        out.price = stored(goods, column);
    } else if (source == QLatin1String("8")) {
        out.price = stock_price(target.warehouse, goods.str(QStringLiteral("spbh")));
        bool ok = false;
        // Parsed only as a check; the line keeps the text as the look-up gave it.
        qv::parseNumber(out.price, &ok);
        if (!ok)
            throw qv::Refusal(QString());
    } else { // "7", and a code of no source: no price
        out.price = QStringLiteral("0");
    }
    out.discount = discountOf(goods, target);
    return out;
}

double lineAmount(const qv::LoginContext &login, double quantity, double price, double discount)
{
    const Tsp_sz &formats = login.settings;
    const double sl = qv::roundByMask(quantity, formats.sl);
    const double dj = qv::roundByMask(price, formats.dj);
    // If every mask kept two decimals, price 9.999, quantity 3 and discount 0.85 would give 10.00
    // * 2.55 = 25.50.
    return qv::roundByMask(dj * (discount * sl), formats.je);
}

} // namespace qv::docs
