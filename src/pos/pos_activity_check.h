#pragma once
// The check a sale passes before its payment opens: the cashier's right to
// sell, a sale with lines, and every activity line still within its rules
// (end date by the server's clock, gift stacking and threshold, whole
// multiples of the activity quantities, the member's points for exchanged
// goods). Answers the first rule that fails; nothing of the sale changes.
#include <QDateTime>
#include <QList>
#include <QString>

#include <functional>

namespace qv {
class Dataset;
}

namespace qv::pos {

/// What the check reads of one sale line.
struct ActivityLine {
    QString spbh;
    double sl = 0, je = 0, jf = 0;
    QString yd_djbh;   ///< activity document: PZ gift, PT special price, PC promotion, PJ points exchange, PG voucher
    qint64 yd_id = 0;  ///< activity line
    double yd_sl = 0;  ///< the activity line's quantity
    double yd_je = 0;  ///< a gift document's threshold
    QDateTime yd_jsrq; ///< the activity's end; invalid for none
    QString yd_djzs;   ///< a gift's stacking ("Y"/"N"), a promotion's type
};

/// The lines of a sale line dataset (fields spbh, sl, je, jf, yd_*).
QList<ActivityLine> activityLines(const Dataset &lines);

struct ActivityCheckInput {
    QString czybh, czyqx; ///< the operator taking the payment
    QList<ActivityLine> lines;
    QString shownPoints; ///< the member's points as the sale window shows them; empty for none
    /// The server's clock; read once, at the first line with an end date.
    /// May throw (a database error).
    std::function<QDateTime()> serverNow;
};

/// The message of the first rule the sale breaks, empty when it may be paid.
QString checkBeforePayment(const ActivityCheckInput &in);

} // namespace qv::pos
