#pragma once
// The placeholders of the sending templates (subject, body, SMS text) and the
// one routine that fills them from a document, for e-mail and SMS alike.
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace qv::messaging {

/// The words a family uses for its date and partner: 订单日期, 供应商编号,
/// 供应商名称 for purchase orders; 出货日期, 客户编号, 客户名称 for shipments.
/// They are the column titles of the sending windows and, in brackets,
/// three of the placeholders.
struct DocWords {
    QString date, partnerNo, partnerName;
};
const DocWords &orderWords();
const DocWords &shipmentWords();

/// The seven placeholders of a family in the order they are filled:
/// [单据编号], [<date>], [<partner number>], [<partner name>], [总额],
/// [当前日期], [当前时间].
QStringList placeholderNames(const DocWords &words);

/// The header values a template is filled from.
struct SendDocument {
    QString djbh;
    QVariant kdrq; ///< a date and time (null: empty)
    QString wldwbh, wldwmc;
    double ze = 0;
};

/// `text` with every occurrence of each placeholder replaced (letter case
/// ignored), in the order above: the date as "yyyy-MM-dd" with
/// " hh:mm:ss" when its time is not midnight, the total as a plain number
/// without grouping (1234.5), [当前日期] and [当前时间] from `now` as
/// "yyyy-MM-dd" and "yyyy-MM-dd hh:mm:ss". Text without placeholders comes
/// back as it is.
QString fill_placeholders(const QString &text, const SendDocument &doc, const DocWords &words, const QDateTime &now);

} // namespace qv::messaging
