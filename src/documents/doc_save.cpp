#include "documents/doc_save.h"
#include "documents/doc_checks.h"
#include "documents/doc_goods_lock.h"

#include "platform/core/format.h"
#include "platform/db/db.h"
#include "platform/db/text_lengths.h"
#include "platform/db/prepared.h"
#include "platform/db/refusal.h"

#include <QDateTime>
#include <QDebug>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMutex>
#include <QSet>
#include <QSqlQuery>
#include <QSqlRecord>

#include <memory>
#include <tuple>
#include <utility>

namespace qv::docs {

EditMode editModeFrom(const QString &text)
{
    if (text == QLatin1String("add"))
        return EditMode::Add;
    if (text == QLatin1String("update"))
        return EditMode::Update;
    return EditMode::Look;
}

QString editModeText(EditMode mode)
{
    switch (mode) {
    case EditMode::Add:
        return QStringLiteral("add");
    case EditMode::Update:
        return QStringLiteral("update");
    case EditMode::Look:
        break;
    }
    return QStringLiteral("look");
}

namespace {

const QString kSaveFailed = QStringLiteral("保存数据时出现错误!");

QStringList quoted(const QStringList &columns)
{
    QStringList out;
    for (const QString &c : columns)
        out << qv::quoteIdent(c);
    return out;
}

DocStatements buildStatements(const qv::DocKind &kind, const QStringList &headerColumns,
                              const QStringList &lineColumns)
{
    DocStatements s;
    const QString header = qv::quoteIdent(kind.headerTable);
    const QString lines = qv::quoteIdent(kind.lineTable);
    // the server's clock comes with the lock: the save's time needs no trip of its own
    s.lockHeader = QStringLiteral("select sfsh, sfzf, clock_timestamp()::timestamp(3) from %1 where djbh = :djbh"
                                  " for update")
                       .arg(header);

    QStringList names = quoted(headerColumns), values, sets;
    for (const QString &c : headerColumns) {
        values << QLatin1Char(':') + c;
        sets << qv::quoteIdent(c) + QStringLiteral(" = :") + c;
    }
    s.insertHeader = QStringLiteral("insert into %1 (%2) values (%3) returning *")
                         .arg(header, names.join(QStringLiteral(", ")), values.join(QStringLiteral(", ")));
    s.updateHeader = QStringLiteral("update %1 set %2 where djbh = :key_djbh returning *")
                         .arg(header, sets.join(QStringLiteral(", ")));

    // the lines travel as one json array, read into rows of the line table
    const QStringList cols = quoted(lineColumns);
    QStringList fromRow, assign;
    for (const QString &c : cols) {
        fromRow << QStringLiteral("r.") + c;
        assign << c + QStringLiteral(" = r.") + c;
    }
    s.insertLines = QStringLiteral("insert into %1 (djbh%2) select :djbh%3"
                                   " from json_populate_recordset(null::%1, :rows::json) with ordinality as r"
                                   " order by r.ordinality")
                        .arg(lines, cols.isEmpty() ? QString() : QStringLiteral(", ") + cols.join(QStringLiteral(", ")),
                             fromRow.isEmpty() ? QString() : QStringLiteral(", ") + fromRow.join(QStringLiteral(", ")));
    s.updateLines = assign.isEmpty()
                        ? QString()
                        : QStringLiteral("update %1 as t set %2 from json_populate_recordset(null::%1, :rows::json) as r"
                                         " where t.id = r.id and t.djbh = :djbh")
                              .arg(lines, assign.join(QStringLiteral(", ")));
    s.deleteLines = QStringLiteral("delete from %1 where djbh = :djbh and id <> all(:keep::bigint[])").arg(lines);

    // the whole save in one statement each way, the header read from json
    // into the table's own row type (so every value takes its column's type)
    QStringList headerNames, headerFromRow, headerAssign;
    for (const QString &c : headerColumns) {
        if (c == QLatin1String("djbh"))
            continue;
        headerAssign << qv::quoteIdent(c) + QStringLiteral(" = r.") + qv::quoteIdent(c);
        if (c == QLatin1String("czrq")) // a new document's time is its number's
            continue;
        headerNames << qv::quoteIdent(c) + QStringLiteral(", ");
        headerFromRow << QStringLiteral("r.") + qv::quoteIdent(c) + QStringLiteral(", ");
    }
    const QString lineNames = cols.isEmpty() ? QString() : QStringLiteral(", ") + cols.join(QStringLiteral(", "));
    const QString lineValues =
        fromRow.isEmpty() ? QString() : QStringLiteral(", ") + fromRow.join(QStringLiteral(", "));
    // the number is drawn only when every goods is there, after their lock
    s.addDocument =
        QStringLiteral(
            "with g as materialized (select doc_lock_goods(cast(:goods as jsonb)) as gone,"
            " doc_unit_missing(cast(:units as jsonb)) as unit_at),"
            " n as materialized (select d.djbh, d.drawn_at from g cross join lateral"
            " (select * from doc_number_draw(:dh, :prefix, :mc, :tbl, 4)"
            " where g.gone is null and g.unit_at is null) as d),"
            " l as (insert into %2 (djbh%3) select n.djbh%4 from n cross join"
            " json_populate_recordset(null::%2, cast(:rows as json)) with ordinality as r order by r.ordinality),"
            " h as (insert into %1 (%5djbh, czrq) select %6n.djbh, n.drawn_at from n cross join"
            " json_populate_record(null::%1, cast(:header as json)) as r returning *)"
            " select g.gone as qv_gone, g.unit_at as qv_unit_at, h.* from g left join h on true")
            .arg(header, lines, lineNames, lineValues, headerNames.join(QString()), headerFromRow.join(QString()));
    s.lockForUpdate = QStringLiteral("select x.*, doc_lock_goods(cast(:goods as jsonb)) as qv_gone,"
                                     " doc_unit_missing(cast(:units as jsonb)) as qv_unit_at from"
                                     " (select sfsh, sfzf, clock_timestamp()::timestamp(3) as qv_now from %1"
                                     " where djbh = :djbh for update) as x")
                          .arg(header);
    s.updateDocument =
        QStringLiteral(
            "with d as (delete from %2 where djbh = :djbh and id <> all(cast(:keep as bigint[]))),"
            " u as (%3),"
            " i as (insert into %2 (djbh%4) select :djbh%5 from"
            " json_populate_recordset(null::%2, cast(:fresh as json)) with ordinality as r order by r.ordinality),"
            " h as (update %1 as x set %6 from json_populate_record(null::%1, cast(:header as json)) as r"
            " where x.djbh = :djbh returning x.*)"
            " select (select count(*) from u) as qv_updated, h.* from h")
            .arg(header, lines,
                 assign.isEmpty()
                     ? QStringLiteral("select null::bigint as id where false")
                     : QStringLiteral("update %1 as t set %2 from json_populate_recordset(null::%1, cast(:stored as json))"
                                      " as r where t.id = r.id and t.djbh = :djbh returning t.id")
                           .arg(lines, assign.join(QStringLiteral(", "))),
                 lineNames, lineValues, headerAssign.join(QStringLiteral(", ")));
    return s;
}

QMutex g_statementsLock;
QHash<QString, std::shared_ptr<DocStatements>> g_statements;

/// The line columns written: every key of the lines but the identity and the number.
QStringList recordLineColumns(const QList<QVariantMap> &lines)
{
    QSet<QString> seen;
    QStringList out;
    for (const QVariantMap &line : lines)
        for (auto it = line.cbegin(); it != line.cend(); ++it)
            if (it.key() != QLatin1String("id") && it.key() != QLatin1String("djbh") && !seen.contains(it.key())) {
                seen.insert(it.key());
                out << it.key();
            }
    out.sort();
    return out;
}

QJsonValue jsonOf(const QVariant &v) { return qv::jsonValue(v); }

QString rowsJson(const QList<const QVariantMap *> &lines, const QStringList &columns, bool withId)
{
    QStringList all = columns;
    if (withId)
        all << QStringLiteral("id");
    return qv::jsonRows(lines, all);
}

/// Refuses a record whose line numbers or total reach the number limit
/// (imports and other callers without a window come this way too).
void checkNumberLimit(const DocRecord &record)
{
    double total = 0;
    for (const QVariantMap &line : record.lines2)
        if (const QString refusal = lineNumberRefusal(line); !refusal.isEmpty())
            throw qv::Refusal(QStringLiteral("商品编号") + line.value(record.goodsColumn).toString()
                              + QStringLiteral("的") + refusal);
    for (const QVariantMap &line : record.lines) {
        if (const QString refusal = lineNumberRefusal(line); !refusal.isEmpty())
            throw qv::Refusal(QStringLiteral("商品编号") + line.value(record.goodsColumn).toString()
                              + QStringLiteral("的") + refusal);
        total += line.value(QStringLiteral("je")).toDouble();
    }
    if (const QString refusal = totalNumberRefusal(qv::roundTo(total, 4)); !refusal.isEmpty())
        throw qv::Refusal(refusal);
}

/// A statement of the save the server refused (not a lost connection), with
/// what doc_save_explain needs to run its steps again one by one and tell
/// which of them failed. Thrown by the writers and turned into the
/// operator's refusal (explained()) once the caller's transaction has ended.
struct FailedSave {
    qv::DbError error{QString(), QString(), QString()};
    EditMode mode = EditMode::Add;
    QString head, lines, djbh; ///< the tables (empty: step skipped) and the stored document
    QVariantMap number;        ///< dh, prefix, mc, tbl of a new document's number; empty: none drawn
    QString header;            ///< the header as json; empty: not written
    QString keep;              ///< the kept line ids (update); empty: none deleted
    QString stored, fresh;     ///< the lines as json
    QList<QVariantMap> freshLines; ///< the new lines, in the order of `fresh`
    QString lineFailed, lineKey, linesFailed, headerFailed = kSaveFailed;
};

/// Throws the failure of a save's statement: a lost connection goes on as itself.
[[noreturn]] void throwFailed(const qv::DbError &e, FailedSave f)
{
    // a lost connection, and a lock another session held past the limit
    // (the steps run again would only wait for it again), go on as themselves
    if (e.connectionLost() || e.lockBusy())
        throw e;
    qWarning().noquote() << "saving a document failed:" << e.message << e.sqlState << e.statement;
    f.error = e;
    throw f;
}

/// The operator's refusal of a failed save: the server runs its steps again
/// (doc_save_explain, which writes nothing) and names the first that fails;
/// the number's with "生成编号时出现错误!", the header's with
/// "保存数据时出现错误!", a new document's line with its own text (the goods
/// number or the settled document) and any other line change with the lines'
/// text, each but the number's with the server's reason. Inside a transaction
/// the statement aborted, or when the steps go through this time, the
/// failure is told as the save's ("保存数据时出现错误!"; lines written on
/// their own: the lines' text).
qv::Refusal explained(QSqlDatabase db, const FailedSave &f)
{
    auto orNull = [](const QString &json) { return json.isEmpty() ? QVariant() : QVariant(json); };
    QString number;
    if (!f.number.isEmpty())
        number = QString::fromUtf8(QJsonDocument(QJsonObject::fromVariantMap(f.number)).toJson(QJsonDocument::Compact));
    try {
        QSqlQuery q = qv::exec(db,
                               QStringLiteral("select step, line, reason from doc_save_explain(:head, :lines, :djbh,"
                                              " cast(:number as jsonb), cast(:header as jsonb), cast(:keep as bigint[]),"
                                              " cast(:stored as jsonb), cast(:fresh as jsonb))"),
                               {{"head", orNull(f.head)},
                                {"lines", orNull(f.lines)},
                                {"djbh", f.djbh},
                                {"number", orNull(number)},
                                {"header", orNull(f.header)},
                                {"keep", orNull(f.keep)},
                                {"stored", orNull(f.stored)},
                                {"fresh", orNull(f.fresh)}});
        if (q.next()) {
            const QString step = q.value(0).toString();
            // a text longer than its column is told in the database's words
            QString reason = q.value(2).toString();
            if (const QString words = qv::textTooLongMessage(reason); !words.isEmpty())
                reason = words;
            if (step == QLatin1String("number")) {
                qWarning().noquote() << "drawing a number failed:" << reason;
                return qv::Refusal(QStringLiteral("生成编号时出现错误!"));
            }
            if (step == QLatin1String("header"))
                return qv::Refusal(f.headerFailed + QLatin1Char('\n') + reason);
            if (step == QLatin1String("lines")) {
                const int n = q.value(1).isNull() ? 0 : q.value(1).toInt();
                if (f.mode == EditMode::Add && n >= 1 && n <= f.freshLines.size())
                    return qv::Refusal(f.lineFailed.arg(f.freshLines.at(n - 1).value(f.lineKey).toString())
                                           + QLatin1Char('\n') + reason,
                                       QString(), n - 1);
                return qv::Refusal(f.linesFailed + QLatin1Char('\n') + reason);
            }
        }
    } catch (const qv::DbError &x) {
        if (x.connectionLost() || x.lockBusy())
            throw x;
        qWarning().noquote() << "telling the failed step apart failed:" << x.message << x.sqlState;
    }
    // lines written on their own are the lines' failure whatever the step
    return qv::Refusal((f.head.isEmpty() ? f.linesFailed : kSaveFailed) + QLatin1Char('\n') + f.error.message);
}

/// A failed change of a stored document's lines: the lines' text with the
/// server's; a lost connection goes on as itself.
qv::Refusal linesFailed(const QString &message, const qv::DbError &e)
{
    if (e.connectionLost() || e.lockBusy())
        throw e;
    qWarning().noquote() << "writing document lines failed:" << e.message << e.sqlState << e.statement;
    return qv::Refusal(message + QLatin1Char('\n') + e.message);
}

bool hasId(const QVariantMap &line)
{
    const QVariant id = line.value(QStringLiteral("id"));
    return id.isValid() && !id.isNull() && !id.toString().isEmpty();
}

} // namespace

QVariantMap rowOf(const QSqlQuery &q)
{
    QVariantMap row;
    const QSqlRecord rec = q.record();
    for (int i = 0; i < rec.count(); ++i)
        row.insert(rec.fieldName(i).toLower(), q.value(i));
    return row;
}

const DocStatements &docStatements(const qv::DocKind &kind, QStringList headerColumns, QStringList lineColumns)
{
    headerColumns.sort();
    lineColumns.sort();
    const QString key = kind.headerTable + QLatin1Char('|') + kind.lineTable + QLatin1Char('|')
                        + headerColumns.join(QLatin1Char(',')) + QLatin1Char('|') + lineColumns.join(QLatin1Char(','));
    QMutexLocker lock(&g_statementsLock);
    std::shared_ptr<DocStatements> &s = g_statements[key];
    if (!s)
        s = std::make_shared<DocStatements>(buildStatements(kind, headerColumns, lineColumns));
    return *s;
}

namespace {

/// Locks the goods of `lines` for share, so that nobody deletes them under
/// the document; a goods that is gone already is refused by name.
void lockGoodsOf(QSqlDatabase db, const QList<QVariantMap> &lines, const QString &goodsColumn)
{
    QStringList goods;
    QSet<QString> seen; // goods numbers compare case-insensitively (citext)
    goods.reserve(lines.size());
    for (const QVariantMap &line : lines) {
        const QString g = line.value(goodsColumn).toString();
        if (!g.isEmpty() && !seen.contains(g.toLower())) {
            seen.insert(g.toLower());
            goods << g;
        }
    }
    if (const QString gone = lockLineGoods(db, goods); !gone.isEmpty())
        throw qv::Refusal(gone);
}

/// The goods of `lines` for doc_lock_goods: each once (numbers compare
/// case-insensitively), in line order.
QString goodsJson(const QList<QVariantMap> &lines, const QString &goodsColumn)
{
    QJsonArray list;
    QSet<QString> seen;
    for (const QVariantMap &line : lines) {
        const QString g = line.value(goodsColumn).toString();
        if (!g.isEmpty() && !seen.contains(g.toLower())) {
            seen.insert(g.toLower());
            list.append(g);
        }
    }
    return QString::fromUtf8(QJsonDocument(list).toJson(QJsonDocument::Compact));
}

/// The goods and units of `lines` for doc_unit_missing: [goods, unit,
/// position] for each pair once (compared case-insensitively), at its first
/// line; lines without a unit column are passed over.
QString unitsJson(const QList<QVariantMap> &lines, const QString &goodsColumn, const QString &unitColumn)
{
    QJsonArray list;
    QSet<QString> seen;
    for (int i = 0; i < lines.size(); ++i) {
        const QVariantMap &line = lines[i];
        const auto unit = line.constFind(unitColumn);
        const QString g = line.value(goodsColumn).toString();
        if (unit == line.cend() || g.isEmpty())
            continue;
        const QString u = unit->toString();
        const QString key = g.toLower() + QChar(0) + u.toLower();
        if (seen.contains(key))
            continue;
        seen.insert(key);
        list.append(QJsonArray{g, u, i});
    }
    return QString::fromUtf8(QJsonDocument(list).toJson(QJsonDocument::Compact));
}

/// The refusal of the line at `position` of the record's lines and second
/// lines together, whose goods has no such unit (the approval's text).
qv::Refusal unitRefusal(const DocRecord &record, int position)
{
    const bool second = position >= record.lines.size();
    const int row = second ? position - int(record.lines.size()) : position;
    const QVariantMap &line = second ? record.lines2.value(row) : record.lines.value(row);
    return qv::Refusal(QStringLiteral("商品编号%1的单位%2不存在!")
                           .arg(line.value(record.goodsColumn).toString(), line.value(record.unitColumn).toString()),
                       second ? record.lines2Field : QString(), row);
}

/// Whether a header value is SQL NULL as a bound parameter takes it: a
/// null string, byte array or date counts as NULL too.
bool boundNull(const QVariant &v)
{
    if (!v.isValid() || v.isNull())
        return true;
    switch (v.metaType().id()) {
    case QMetaType::QString:
        return v.toString().isNull();
    case QMetaType::QByteArray:
        return v.toByteArray().isNull();
    case QMetaType::QDateTime:
        return !v.toDateTime().isValid();
    case QMetaType::QDate:
        return !v.toDate().isValid();
    case QMetaType::QTime:
        return !v.toTime().isValid();
    default:
        return false;
    }
}

/// The header values as one json object (read into the table's row type),
/// with NULL where a bound parameter would have been NULL.
QString headerJson(const QVariantMap &cols)
{
    QJsonObject o;
    for (auto it = cols.cbegin(); it != cols.cend(); ++it)
        o.insert(it.key(), boundNull(it.value()) ? QJsonValue(QJsonValue::Null) : jsonOf(it.value()));
    return QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact));
}

/// The texts of a document's lines when they cannot be written.
struct LineTexts {
    QString linesFailed = QStringLiteral("保存明细时出现错误!"); ///< a stored document's lines
    QString lineFailed = QStringLiteral("保存商品编号%1时出现错误!"); ///< a new one's line, %1 its key
    QString lineKey = QStringLiteral("spbh");
};

/// Writes the lines of document `djbh`, their goods locked already.
void writeLines(QSqlDatabase db, const qv::DocKind &kind, const QString &djbh, const QList<QVariantMap> &lines,
                EditMode mode, const LineTexts &texts = {})
{
    const QStringList columns = recordLineColumns(lines);
    const DocStatements &s = docStatements(kind, {}, columns);
    QList<const QVariantMap *> fresh, stored;
    QStringList keep;
    for (const QVariantMap &line : lines) {
        if (mode == EditMode::Update && hasId(line)) {
            stored << &line;
            keep << line.value(QStringLiteral("id")).toString();
        } else {
            fresh << &line;
        }
    }
    if (mode == EditMode::Add) {
        if (fresh.isEmpty())
            return;
        const QString rows = rowsJson(fresh, columns, false);
        try {
            qv::exec(db, s.insertLines, {{"djbh", djbh}, {"rows", rows}});
        } catch (const qv::DbError &e) {
            FailedSave f;
            f.lines = kind.lineTable;
            f.djbh = djbh;
            f.fresh = rows;
            f.freshLines = lines;
            f.lineFailed = texts.lineFailed;
            f.lineKey = texts.lineKey;
            f.linesFailed = texts.linesFailed;
            throwFailed(e, f);
        }
        return;
    }
    try {
        qv::exec(db, s.deleteLines, {{"djbh", djbh}, {"keep", QLatin1Char('{') + keep.join(QLatin1Char(',')) + QLatin1Char('}')}});
        if (!stored.isEmpty() && !s.updateLines.isEmpty()) {
            QSqlQuery q = qv::exec(db, s.updateLines, {{"djbh", djbh}, {"rows", rowsJson(stored, columns, true)}});
            if (q.numRowsAffected() != stored.size())
                throw qv::Refusal(texts.linesFailed); // a line deleted under the document
        }
        if (!fresh.isEmpty())
            qv::exec(db, s.insertLines, {{"djbh", djbh}, {"rows", rowsJson(fresh, columns, false)}});
    } catch (const qv::DbError &e) {
        throw linesFailed(texts.linesFailed, e);
    }
}

} // namespace

void writeDocLines(QSqlDatabase db, const qv::DocKind &kind, const QString &djbh, const QList<QVariantMap> &lines,
                   EditMode mode, const QString &goodsColumn)
{
    lockGoodsOf(db, lines, goodsColumn);
    try {
        LineTexts texts;
        texts.lineKey = goodsColumn;
        writeLines(db, kind, djbh, lines, mode, texts);
    } catch (const FailedSave &f) {
        throw explained(db, f);
    }
}

namespace {

/// The header columns `cols` of an update take the record's relabels whose
/// stored value (read under the lock the caller holds) is their `from`.
void relabel(QSqlDatabase db, const qv::DocKind &kind, const DocRecord &record, QVariantMap &cols)
{
    if (record.relabels.isEmpty())
        return;
    QStringList names;
    for (const ColumnRelabel &r : std::as_const(record.relabels))
        names << qv::quoteIdent(r.column);
    QSqlQuery q = qv::exec(db, QStringLiteral("select %1 from %2 where djbh = :djbh")
                                   .arg(names.join(QStringLiteral(", ")), qv::quoteIdent(kind.headerTable)),
                           {{"djbh", record.djbh}});
    if (q.next())
        for (int i = 0; i < record.relabels.size(); ++i)
            if (q.value(i).toString() == record.relabels[i].from)
                cols.insert(record.relabels[i].column, record.relabels[i].to);
}

/// writeDocument, a refused statement thrown as FailedSave.
void writeRecord(QSqlDatabase db, const qv::DocKind &kind, DocRecord &record, EditMode mode)
{
    if (mode == EditMode::Look)
        throw qv::Refusal(kSaveFailed);
    checkNumberLimit(record);
    const QString goods = goodsJson(record.lines + record.lines2, record.goodsColumn);
    const QString units = unitsJson(record.lines + record.lines2, record.goodsColumn, record.unitColumn);
    const QStringList lineColumns = recordLineColumns(record.lines);
    QVariantMap cols = record.header;
    cols.insert(QStringLiteral("djbh"), record.djbh);
    cols.insert(QStringLiteral("czrq"), QVariant());
    const QString failed = record.linesFailed;
    // what tells a refused statement's step apart
    FailedSave refused;
    refused.mode = mode;
    refused.head = kind.headerTable;
    refused.lines = kind.lineTable;
    refused.djbh = record.djbh;
    refused.lineFailed = record.lineFailed;
    refused.lineKey = record.lineKey;
    refused.linesFailed = failed;
    refused.headerFailed = record.headerFailed;
    // the second line table, written as the first once the header stands
    // (its goods are locked with the first's)
    auto writeSecond = [&] {
        if (kind.lineTable2.isEmpty())
            return;
        qv::DocKind second = kind;
        second.lineTable = kind.lineTable2;
        writeLines(db, second, record.djbh, record.lines2, mode,
                   {record.lines2Failed, record.lineFailed, record.goodsColumn});
    };

    if (mode == EditMode::Add) {
        // goods lock, number, lines and header in one statement: the series'
        // counter is drawn after every goods is locked and stays locked for
        // the rest of the statement and the commit
        const DocStatements &s = docStatements(kind, cols.keys(), lineColumns);
        QList<const QVariantMap *> all;
        for (const QVariantMap &line : record.lines)
            all << &line;
        const QVariantMap number{{"dh", kind.prefix}, {"prefix", kind.prefix}, {"mc", kind.name},
                                 {"tbl", kind.headerTable}};
        const QString rows = rowsJson(all, lineColumns, false), header = headerJson(cols);
        QSqlQuery q;
        try {
            QVariantMap params = number;
            params.insert({{"goods", goods}, {"units", units}, {"rows", rows}, {"header", header}});
            q = qv::exec(db, s.addDocument, params);
        } catch (const qv::DbError &e) {
            refused.number = number;
            refused.header = header;
            refused.fresh = rows;
            refused.freshLines = record.lines;
            throwFailed(e, refused);
        }
        if (!q.next())
            throw qv::Refusal(kSaveFailed);
        QVariantMap row = rowOf(q);
        if (const QString gone = row.take(QStringLiteral("qv_gone")).toString(); !gone.isEmpty())
            throw qv::Refusal(goodsGoneText(gone));
        if (const QVariant at = row.take(QStringLiteral("qv_unit_at")); !at.isNull())
            throw unitRefusal(record, at.toInt());
        record.djbh = row.value(QStringLiteral("djbh")).toString();
        record.stored = row;
        writeSecond();
        return;
    }

    // the document may have been approved or deleted since it was opened:
    // its header locked, with the goods of its lines
    QSqlQuery lock = qv::exec(db, docStatements(kind, {}, {}).lockForUpdate,
                              {{"djbh", record.djbh}, {"goods", goods}, {"units", units}});
    if (!lock.next())
        throw qv::Refusal(QStringLiteral("此单据已经删除了,不能修改!"));
    if (lock.value(0).toString() == QLatin1String("Y") || lock.value(1).toString() == QLatin1String("Y"))
        throw qv::Refusal(QStringLiteral("此单据已经审核了,不能修改!"));
    cols.insert(QStringLiteral("czrq"), lock.value(2).toDateTime());
    if (const QString gone = lock.value(3).toString(); !gone.isEmpty())
        throw qv::Refusal(goodsGoneText(gone));
    if (!lock.value(4).isNull())
        throw unitRefusal(record, lock.value(4).toInt());
    relabel(db, kind, record, cols);
    // the statement for the columns written, relabelled ones included
    const DocStatements &s = docStatements(kind, cols.keys(), lineColumns);
    QList<const QVariantMap *> fresh, stored;
    QStringList keep;
    for (const QVariantMap &line : record.lines) {
        if (hasId(line)) {
            stored << &line;
            keep << line.value(QStringLiteral("id")).toString();
        } else {
            fresh << &line;
        }
    }
    refused.keep = QLatin1Char('{') + keep.join(QLatin1Char(',')) + QLatin1Char('}');
    refused.stored = rowsJson(stored, lineColumns, true);
    refused.fresh = rowsJson(fresh, lineColumns, false);
    refused.header = headerJson(cols);
    QSqlQuery q;
    try {
        q = qv::exec(db, s.updateDocument,
                     {{"djbh", record.djbh},
                      {"keep", refused.keep},
                      {"stored", refused.stored},
                      {"fresh", refused.fresh},
                      {"header", refused.header}});
    } catch (const qv::DbError &e) {
        throwFailed(e, refused);
    }
    if (!q.next())
        throw qv::Refusal(QStringLiteral("此单据已经删除了,不能修改!"));
    QVariantMap row = rowOf(q);
    if (row.take(QStringLiteral("qv_updated")).toInt() != stored.size() && !lineColumns.isEmpty())
        throw qv::Refusal(failed); // a line deleted under the document
    record.stored = row;
    writeSecond();
}

} // namespace

void writeDocument(QSqlDatabase db, const qv::DocKind &kind, DocRecord &record, EditMode mode)
{
    // a refused statement aborts the caller's transaction: back at the
    // savepoint the steps can be run again to tell which one failed
    qv::exec(db, QStringLiteral("savepoint qv_doc_write"));
    try {
        writeRecord(db, kind, record, mode);
    } catch (const FailedSave &f) {
        qv::exec(db, QStringLiteral("rollback to savepoint qv_doc_write"));
        if (f.error.sqlState == QLatin1String("23505"))
            throw f.error;
        throw explained(db, f);
    }
}

void saveDocument(QSqlDatabase db, const qv::DocKind &kind, DocRecord &record, EditMode mode)
{
    const DocRecord given = record;
    bool committing = false;
    // A new document of one line table is written by one statement, which
    // is its own transaction: the series' counter it draws is held only
    // while the statement runs, not over a further trip for the commit. The
    // connection is tried first, where writing again is still safe.
    const bool oneStatement = mode == EditMode::Add && kind.lineTable2.isEmpty();
    auto save = [&] {
        if (oneStatement) {
            qv::exec(db, QStringLiteral("select 1"));
            committing = true;
            writeRecord(db, kind, record, mode);
            return;
        }
        qv::Transaction tx(db);
        writeRecord(db, kind, record, mode);
        committing = true;
        tx.commit();
    };
    try {
        try {
            save();
        } catch (const qv::DbError &e) {
            if (committing || !e.connectionLost() || !qv::ensureConnected(db.connectionName()))
                throw;
            qWarning().noquote() << "the connection was broken before the save; saving again:" << e.message;
            record = given;
            save();
        }
    } catch (const FailedSave &f) {
        // the transaction has been rolled back: the steps are run again on their own
        record.djbh = given.djbh;
        throw explained(db, f);
    }
}

void prepareDocStatements(QSqlDatabase db, const qv::DocKind &kind, const QStringList &headerColumns,
                          const QStringList &lineColumns)
{
    QStringList header = headerColumns;
    for (const QString &c : {QStringLiteral("djbh"), QStringLiteral("czrq")})
        if (!header.contains(c))
            header << c;
    const DocStatements &s = docStatements(kind, header, lineColumns);
    for (const QString &sql : {s.lockHeader, s.insertHeader, s.updateHeader, s.insertLines, s.updateLines,
                               s.deleteLines, s.addDocument, s.lockForUpdate, s.updateDocument})
        if (!sql.isEmpty())
            qv::prepareOnly(db, sql);
}

} // namespace qv::docs
