/*
 * Decides whether a sale may go on to payment, giving an empty string for yes and otherwise the
 * message to show. activityLines copies the sale's dataset into plain records, and
 * checkBeforePayment runs the rules over them in a fixed order, stopping at the first message. The
 * rules pick their lines by the first two letters of yd_djbh; takenOf merges and sorts these so
 * that multiplesOf can walk them document by document.
 */
#include "pos/pos_activity_check.h"

#include "platform/core/format.h"
#include "platform/dataset/dataset.h"
#include "shell/cur_sz.h"
#include "shell/sp_amount_words.h"
#include "shell/sp_rights.h"

#include <algorithm>
#include <cmath>
#include <exception>

namespace qv::pos {

namespace {

// Whole numbers keep binary fractions from tipping a comparison: 0.1 + 0.2 and 0.3 both become
// 3000.
qint64 tenThousandths(double v)
{
    return qint64(std::llround(qv::roundTo(v, 4) * 10000.0));
}

/// One activity line of one kind, its quantity summed over the sale's lines.
struct Taken {
    ActivityLine line; ///< the fields of the last sale line of this activity line
    double sl = 0;
};

/// The activity lines of the kind whose documents begin with `prefix`,
/// summed per document and line (keys compared without regard to case),
/// in document order.
QList<Taken> takenOf(const QList<ActivityLine> &lines, const QString &prefix, bool *anyUnstacked = nullptr)
{
    QList<Taken> out;
    for (const ActivityLine &l : lines) {
        // The document number is upper-cased and cut to two characters, so prefix must be in
        // capitals and no longer than that.
        if (!l.yd_djbh.left(2).toUpper().startsWith(prefix))
            continue;
        // The flag is only raised here, so the caller must start it at false.
        if (anyUnstacked && l.yd_djzs == QLatin1String("N"))
            *anyUnstacked = true;
        const QString key = (l.yd_djbh + QLatin1Char('+') + QString::number(l.yd_id)).toUpper();
        auto it = std::find_if(out.begin(), out.end(), [&](const Taken &t) {
            return (t.line.yd_djbh + QLatin1Char('+') + QString::number(t.line.yd_id)).toUpper() == key;
        });
        if (it == out.end()) {
            out << Taken{l, l.sl};
        } else {
            // Sale lines of 1 and 2 for the same document and yd_id become one row of 3, and it is
            // this sum that must be a multiple.
            it->sl = qv::roundByMask(it->sl, cur_sz.sl) + qv::roundByMask(l.sl, cur_sz.sl);
            it->line = l;
        }
    }
    // multiplesOf sees a new document when the number differs from the row before, so a document's
    // rows must be adjacent. The stable sort keeps them in their order of first appearance.
    std::stable_sort(out.begin(), out.end(), [](const Taken &a, const Taken &b) {
        return a.line.yd_djbh.compare(b.line.yd_djbh, Qt::CaseInsensitive) < 0;
    });
    return out;
}

QString rowMessage(const Taken &t, const char *what)
{
    return QStringLiteral("原始单号") + t.line.yd_djbh + QString::fromUtf8(what);
}

/// Whole multiples per activity line, one multiple per document: the first
/// failing row's message, empty when all hold. Without `unequal` the lines
/// of one document may differ in their multiples. `each` sees every row with
/// its multiple.
QString multiplesOf(const QList<Taken> &rows, const char *notMultiple, const char *unequal,
                    const std::function<void(const Taken &, qint64 multiple, bool firstOfDocument)> &each = {})
{
    QString document;
    qint64 multiple = 0;
    for (const Taken &t : rows) {
        if (!is_multiple(t.sl, t.line.yd_sl))
            return rowMessage(t, notMultiple);
        // The division leaves no remainder once is_multiple has passed. With yd_sl 2 and 1 in one
        // document, quantities 4 and 2 both give 2; quantities 4 and 1 give 2 and 1, which fails
        // if unequal is set.
        const qint64 m = tenThousandths(t.sl) / tenThousandths(t.line.yd_sl);
        const bool first = document.isNull() || t.line.yd_djbh.toUpper() != document;
        if (first) {
            document = t.line.yd_djbh.toUpper();
            multiple = m;
        } else if (unequal && m != multiple) {
            return rowMessage(t, unequal);
        }
        if (each)
            each(t, m, first);
    }
    return {};
}

double sumOf(const QList<ActivityLine> &lines, double ActivityLine::*field)
{
    // Covers every line of the sale, whatever its document, and adds whole numbers so that
    // rounding errors do not build up.
    qint64 sum = 0;
    for (const ActivityLine &l : lines)
        sum += tenThousandths(l.*field);
    return double(sum) / 10000.0;
}

QString giftRule(const QList<ActivityLine> &lines)
{
    bool unstacked = false;
    const QList<Taken> gifts = takenOf(lines, QStringLiteral("PZ"), &unstacked);
    if (gifts.isEmpty())
        return {};
    // One line marked N restricts all gifts of the sale: they must come from a single document,
    // with each row taken exactly once. With yd_sl 1, a quantity of 2 is refused.
    if (unstacked) {
        const QString first = gifts.first().line.yd_djbh.toUpper();
        for (const Taken &t : gifts)
            if (t.line.yd_djbh.toUpper() != first)
                return QStringLiteral("赠品不允许叠加赠送!");
        for (const Taken &t : gifts)
            if (tenThousandths(t.sl) != tenThousandths(t.line.yd_sl))
                return QStringLiteral("赠品活动不允许叠加赠送!");
    }
    qint64 threshold = 0;
    const QString wrong = multiplesOf(gifts, "赠品规则不正确,请核对数量是否正确!", "赠品活动不正确,请核对数量是否正确!",
                                      [&](const Taken &t, qint64 m, bool first) {
                                          // The amount counts once per document, however many gift
                                          // rows it has. A document with yd_je 100 taken twice and
                                          // one with 50 taken once need a sale total of 250.
                                          if (first)
                                              threshold += tenThousandths(t.line.yd_je) * m;
                                      });
    if (!wrong.isEmpty())
        return wrong;
    if (tenThousandths(sumOf(lines, &ActivityLine::je)) < threshold)
        return QStringLiteral("此单未达到赠品的起步金额!");
    return {};
}

QString promotionRule(const QList<ActivityLine> &lines)
{
    const QList<Taken> rows = takenOf(lines, QStringLiteral("PC"));
    QList<Taken> fixedKinds;
    QList<Taken> freeMix; ///< one row per 随意组合 document with its total quantity
    for (const Taken &t : rows) {
        if (t.line.yd_djzs == QStringLiteral("单品促销") || t.line.yd_djzs == QStringLiteral("固定组合")) {
            fixedKinds << t;
        } else if (t.line.yd_djzs == QStringLiteral("随意组合")) {
            // Here the document's total counts and not the single row: with yd_sl 3, one piece of
            // one article and two of another pass together. yd_sl is read from the document's
            // first row.
            auto it = std::find_if(freeMix.begin(), freeMix.end(), [&](const Taken &d) {
                return d.line.yd_djbh.toUpper() == t.line.yd_djbh.toUpper();
            });
            if (it == freeMix.end())
                freeMix << t;
            else
                it->sl = qv::roundByMask(it->sl, cur_sz.sl) + qv::roundByMask(t.sl, cur_sz.sl);
        }
    }
    const QString wrong =
        multiplesOf(fixedKinds, "商品促销规则不正确,请核对数量是否正确!", "商品促销不正确,请核对数量是否正确!");
    if (!wrong.isEmpty())
        return wrong;
    for (const Taken &d : freeMix)
        if (!is_multiple(d.sl, d.line.yd_sl))
            return rowMessage(d, "商品促销规则不正确,请核对数量是否正确!");
    return {};
}

QString pointsRule(const QList<ActivityLine> &lines, const QString &shownPoints)
{
    const QList<Taken> rows = takenOf(lines, QStringLiteral("PJ"));
    if (rows.isEmpty())
        return {};
    const QString wrong =
        multiplesOf(rows, "积分兑换规则不正确,请核对数量是否正确!", "积分兑换活动不正确,请核对数量是否正确!");
    if (!wrong.isEmpty())
        return wrong;
    bool ok = false;
    const double points = qv::parseNumber(shownPoints, &ok);
    // Blank or unreadable points count as too few; exactly the points needed are enough.
    if (shownPoints.trimmed().isEmpty() || !ok
        || tenThousandths(points) < tenThousandths(sumOf(lines, &ActivityLine::jf)))
        return QStringLiteral("客户没有足够的积分兑换商品!");
    return {};
}

} // namespace

QList<ActivityLine> activityLines(const Dataset &lines)
{
    // A missing column gives an invalid QVariant, which turns into 0, an empty text or an invalid
    // date. A line without a valid yd_jsrq is later passed over by the expiry test.
    const auto at = [&lines](int row, const char *name) {
        const int f = lines.fieldIndex(QString::fromLatin1(name));
        return f < 0 ? QVariant() : lines.valueAt(row, f);
    };
    QList<ActivityLine> out;
    // Only loaded rows are seen, so the whole sale must be loaded before the call.
    for (int r = 0; r < lines.loadedCount(); ++r) {
        ActivityLine l;
        l.spbh = at(r, "spbh").toString();
        l.sl = at(r, "sl").toDouble();
        l.je = at(r, "je").toDouble();
        l.jf = at(r, "jf").toDouble();
        l.yd_djbh = at(r, "yd_djbh").toString();
        l.yd_id = at(r, "yd_id").toLongLong();
        l.yd_sl = at(r, "yd_sl").toDouble();
        l.yd_je = at(r, "yd_je").toDouble();
        l.yd_jsrq = at(r, "yd_jsrq").toDateTime();
        l.yd_djzs = at(r, "yd_djzs").toString();
        out << l;
    }
    return out;
}

QString checkBeforePayment(const ActivityCheckInput &in)
{
    if (in.czybh != kAdminOperator && !has_right(in.czyqx, QStringLiteral("05b3f6k1z")))
        return QStringLiteral("此操作员无商品销售的权限!");
    if (in.lines.isEmpty())
        return QStringLiteral("空单不能收款!");

    struct Step {
        std::function<QString()> run;
        const char *failed;
    };
    // The order decides which message wins when several rules fail. The lambdas hold in by
    // reference and must not outlive this call.
    const Step steps[] = {
        {[&in]() -> QString {
             QDateTime now;
             for (const ActivityLine &l : in.lines) {
                 if (!l.yd_jsrq.isValid())
                     continue;
                 // The time is fetched at the first line with an end date and reused for the rest,
                 // so they are judged against the same moment. An activity ending exactly then
                 // still passes.
                 if (!now.isValid())
                     now = in.serverNow();
                 if (l.yd_jsrq < now)
                     return QStringLiteral("商品编号为") + l.spbh + QStringLiteral("的销售活动的结束日期已到!");
             }
             return {};
         },
         "验证结束日期是否过期时出现错误!"},
        {[&in] { return giftRule(in.lines); }, "验证赠品时出现错误!"},
        {[&in] {
             // Passing null for unequal lets the lines of one PT document have different
             // multiples.
             const QString wrong = multiplesOf(takenOf(in.lines, QStringLiteral("PT")),
                                               "特价商品规则不正确,请核对数量是否正确!", nullptr);
             return wrong;
         },
         "验证特价商品时出现错误!"},
        {[&in] { return promotionRule(in.lines); }, "验证商品促销时出现错误!"},
        {[&in] { return pointsRule(in.lines, in.shownPoints); }, "验证积分兑换时出现错误!"},
    };
    for (const Step &s : steps) {
        // An exception in a rule blocks the payment with that step's own message, so a check that
        // could not finish never counts as passed.
        try {
            const QString message = s.run();
            if (!message.isEmpty())
                return message;
        } catch (const std::exception &) {
            return QString::fromUtf8(s.failed);
        }
    }
    return {};
}

} // namespace qv::pos
