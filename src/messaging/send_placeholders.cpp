/*
 * Fills a template by replacing bracketed names with values from a document's header and the given
 * time. The names and the values are two lists in the same order, paired by index, and the word
 * set decides how the date and partner names read.
 */
#include "messaging/send_placeholders.h"

#include "platform/dataset/dataset.h"

namespace qv::messaging {

const DocWords &orderWords()
{
    static const DocWords w{QStringLiteral("订单日期"), QStringLiteral("供应商编号"), QStringLiteral("供应商名称")};
    return w;
}

const DocWords &shipmentWords()
{
    static const DocWords w{QStringLiteral("出货日期"), QStringLiteral("客户编号"), QStringLiteral("客户名称")};
    return w;
}

QStringList placeholderNames(const DocWords &words)
{
    QStringList names;
    // Reordering or adding a name here needs the same change in the values array of
    // fill_placeholders.
    for (const QString &w : {QStringLiteral("单据编号"), words.date, words.partnerNo, words.partnerName,
                             QStringLiteral("总额"), QStringLiteral("当前日期"), QStringLiteral("当前时间")})
        names << QLatin1Char('[') + w + QLatin1Char(']');
    return names;
}

QString fill_placeholders(const QString &text, const SendDocument &doc, const DocWords &words, const QDateTime &now)
{
    QString date;
    // Without a usable date the text stays empty, so its placeholder is simply removed.
    if (doc.kdrq.isValid() && !doc.kdrq.isNull()) {
        const QDateTime dt = doc.kdrq.toDateTime();
        date = dt.time() == QTime(0, 0) ? dt.date().toString(QStringLiteral("yyyy-MM-dd"))
                                        : dt.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    }
    const QStringList names = placeholderNames(words);
    const QString values[] = {doc.djbh,
                              date,
                              doc.wldwbh,
                              doc.wldwmc,
                              Field::plainNumber(doc.ze),
                              now.toString(QStringLiteral("yyyy-MM-dd")),
                              now.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"))};
    QString out = text;
    // Each pass works on the result of the one before, so a later placeholder contained in an
    // inserted value is filled too.
    for (int i = 0; i < names.size(); ++i)
        out.replace(names.at(i), values[i], Qt::CaseInsensitive);
    return out;
}

} // namespace qv::messaging
