/*
 * Reads goods pictures from numbered slots while leaving oversized ones on the server, and words
 * the refusals. storedPictureColumns selects two values per slot, the bytes and their length, and
 * storedPictureOf compares them to tell an empty slot from a withheld picture.
 * read_stored_pictures runs both for one goods.
 */
#include "shell/goods_picture_store.h"

#include "platform/db/db.h"

#include <QSqlQuery>
#include <QStringList>
#include <QVariant>

#include <stdexcept>

namespace qv {

namespace {
// Pads to two digits: prefix 't' and slot 3 give "t03".
QString slotColumn(QChar prefix, int slot) { return prefix + QStringLiteral("%1").arg(slot, 2, 10, QLatin1Char('0')); }
} // namespace

QString storedPictureColumns(const QList<int> &which)
{
    // octet_length reads a stored value's header, never its bytes; the
    // picture itself is sent only within the bound.
    QStringList columns;
    for (int slot : which) {
        // The number becomes part of a column name in the SQL text, so a bad slot throws before
        // any statement is built.
        if (slot < 1 || slot > 19)
            throw std::invalid_argument("picture slot");
        const QString t = slotColumn(QLatin1Char('t'), slot);
        columns << QStringLiteral("case when octet_length(%1) <= :maxbytes then %1 end as %1").arg(t)
                << QStringLiteral("octet_length(%1) as %2").arg(t, slotColumn(QLatin1Char('n'), slot));
    }
    return columns.join(QStringLiteral(", "));
}

StoredPicture storedPictureOf(const QSqlQuery &q, int slot)
{
    const QVariant length = q.value(slotColumn(QLatin1Char('n'), slot));
    StoredPicture p;
    if (length.isNull())
        return p;
    const QVariant bytes = q.value(slotColumn(QLatin1Char('t'), slot));
    // Null bytes beside a known length mean the select withheld the picture.
    if (length.toLongLong() > kMaxPictureBytes || bytes.isNull()) {
        p.state = StoredPicture::TooLarge;
        return p;
    }
    p.state = StoredPicture::Held;
    p.bytes = bytes.toByteArray();
    // Keeps the bytes of a Held picture non-null even at length zero.
    if (p.bytes.isNull())
        p.bytes = QByteArray("", 0); // stored, but no bytes
    return p;
}

QList<StoredPicture> read_stored_pictures(QSqlDatabase db, const QString &spbh, const QList<int> &which)
{
    QSqlQuery q = exec(db,
                       QStringLiteral("select %1 from sp_sp_gqtb where spbh = :spbh limit 1").arg(storedPictureColumns(which)),
                       {{"spbh", spbh}, {"maxbytes", kMaxPictureBytes}});
    QList<StoredPicture> out;
    if (!q.next())
        return out;
    // Results follow the order of `which`, so out[i] belongs to which[i].
    for (int slot : which)
        out << storedPictureOf(q, slot);
    return out;
}

QString pictureTooLargeText()
{
    // Shifting by 20 turns bytes into whole MiB: 20971520 gives 20.
    return QStringLiteral("这个图片文件超过了%1 MB的上限,不能添加!").arg(kMaxPictureBytes >> 20);
}

QString pictureTooLargeToSaveText()
{
    return QStringLiteral("商品图片超过了%1 MB的上限,不能保存!").arg(kMaxPictureBytes >> 20);
}

} // namespace qv
