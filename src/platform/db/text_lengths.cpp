/*
 * Answers how long a text may be in a given column, from one copy of the database's list held for
 * the whole program. The copy is tagged with the host, port and database name it was read from.
 * textLength() reads it again when the open connection has another tag, and forgetTextLengths()
 * clears the tag to force that. The remaining functions turn a refused or shortened text into
 * words for the operator, and textTooLong() recognises a refusal by the lead that
 * textTooLongMessage() wrote.
 */
#include "platform/db/text_lengths.h"

#include "platform/db/db.h"
#include "platform/db/lock_wait.h"

#include <QHash>
#include <QMutex>
#include <QRegularExpression>
#include <QSqlQuery>

namespace qv {

namespace {

// The mutex guards both the tag and the lengths, which change together: a tag without its list
// would give wrong lengths until the next clear.
struct LengthList {
    QMutex mutex;
    QString database; ///< the account set the list was read from ("" : none yet)
    QHash<QString, int> lengths; ///< "table.column" in lower case
};

LengthList &list()
{
    static LengthList l;
    return l;
}

QString keyOf(const QString &table, const QString &column)
{
    return table.toLower() + QLatin1Char('.') + column.toLower();
}

/// Which account set an open connection reaches.
QString databaseOf(const QSqlDatabase &db)
{
    return db.hostName() + QLatin1Char(':') + QString::number(db.port()) + QLatin1Char('/') + db.databaseName();
}

} // namespace

int textLength(const QString &table, const QString &column)
{
    if (table.isEmpty() || column.isEmpty())
        return 0;
    LengthList &l = list();
    QMutexLocker lock(&l.mutex);
    // The false keeps Qt from opening a closed connection just to answer this.
    QSqlDatabase db = QSqlDatabase::database(kConnAccountSet, false);
    if (!db.isValid() || !db.isOpen() || db.driverName() != QLatin1String("QPSQL"))
        return 0;
    const QString database = databaseOf(db);
    if (database != l.database) {
        // Filled apart from the shared list, so that a read failing halfway leaves the old list
        // and its tag as they were.
        QHash<QString, int> read;
        try {
            // asked first, so that a missing list fails no open transaction; an
            // account set without one yet (before its upgrade) has no lengths
            // and is asked again next time: the upgrade may come from another
            // program on the same account set, whose runner forgets nothing here
            if (!scalar(db, QStringLiteral("select to_regclass('qv_text_lengths') is not null")).toBool())
                return 0;
            QSqlQuery q = exec(db, QStringLiteral("select tbl, col, len from qv_text_lengths"));
            while (q.next())
                read.insert(keyOf(q.value(0).toString(), q.value(1).toString()), q.value(2).toInt());
        } catch (const DbError &) {
            return 0; // asked again next time
        }
        l.lengths = std::move(read);
        l.database = database;
    }
    // A column not in the list gives the hash's default, 0, which callers take as unbounded.
    return l.lengths.value(keyOf(table, column));
}

void forgetTextLengths()
{
    LengthList &l = list();
    QMutexLocker lock(&l.mutex);
    // databaseOf() yields at least a colon and a slash, so an empty tag matches no connection and
    // the next ask reads again.
    l.database.clear();
    l.lengths.clear();
}

namespace {

const QString kTextTooLongLead = QStringLiteral("文字超过了允许的长度,不能保存!");

} // namespace

QString textTooLongMessage(const QString &serverText)
{
    // The name must stand in double quotes and end in _len: "goods_name_len" is captured without
    // its quotes, while a quoted "goods" in the same text is passed over.
    static const QRegularExpression tooLong(QStringLiteral("\"([a-z0-9_]+_len)\""));
    const QRegularExpressionMatch m = tooLong.match(serverText);
    return m.hasMatch() ? kTextTooLongLead + QStringLiteral("(%1)").arg(m.captured(1)) : QString();
}

bool textTooLong(const DbError &e)
{
    // 23514 is PostgreSQL's state for any failed check constraint, so the lead is needed to tell a
    // length check from the others.
    return e.sqlState == QLatin1String("23514") && e.message.startsWith(kTextTooLongLead);
}

QString saveFailureText(const std::exception &e, const QString &otherwise)
{
    const auto *db = dynamic_cast<const DbError *>(&e);
    return db && textTooLong(*db) ? db->message : failureText(e, otherwise);
}

QString textTooLongText(const QString &what, int length)
{
    return what + QStringLiteral("的长度不能超过%1个字符!").arg(length);
}

int textCharacters(const QString &text)
{
    // A surrogate pair counts once, by stepping over its low half: a letter and an emoji are three
    // UTF-16 units but two characters. An unpaired half counts as one.
    int n = 0;
    for (int i = 0; i < text.size(); ++i, ++n)
        if (text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            ++i;
    return n;
}

QString cutTextsNotice(QSqlDatabase db)
{
    if (!scalar(db, QStringLiteral("select to_regclass('qv_text_overflow') is not null")).toBool())
        return {};
    // Marking and counting share one statement, so the counted rows are exactly those marked. The
    // notice is used up once this runs, whether or not the caller shows it.
    QSqlQuery q = exec(db, QStringLiteral("with told as (update qv_text_overflow set told_at = clock_timestamp()"
                                          " where told_at is null returning tbl, col)"
                                          " select tbl || '.' || col, count(*) from told group by 1 order by 1"));
    QStringList places;
    qint64 total = 0;
    while (q.next()) {
        places << QStringLiteral("%1(%2条)").arg(q.value(0).toString()).arg(q.value(1).toLongLong());
        total += q.value(1).toLongLong();
    }
    if (total == 0)
        return {};
    return QStringLiteral("账套升级时有%1条记录的文字超过了允许的长度,已截短保存:%2。\n"
                          "完整的文字保存在本账套的数据表qv_text_overflow中。")
        .arg(total)
        .arg(places.join(QStringLiteral(",")));
}

} // namespace qv
