#include "documents/doc_save.h"
#include "documents/doc_checks.h"
#include "documents/doc_goods_lock.h"

#include "platform/core/format.h"
#include "platform/db/db.h"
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

QJsonValue jsonOf(const QVariant &v)
{
    if (!v.isValid() || v.isNull())
        return QJsonValue(QJsonValue::Null);
    switch (v.metaType().id()) {
    case QMetaType::QDateTime:
        return v.toDateTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
    case QMetaType::QDate:
        return v.toDate().toString(Qt::ISODate);
    default:
        // numbers as their decimal text: the server reads them exactly
        return v.toString();
    }
}

QString rowsJson(const QList<const QVariantMap *> &lines, const QStringList &columns, bool withId)
{
    QJsonArray rows;
    for (const QVariantMap *line : lines) {
        QJsonObject o;
        for (const QString &c : columns)
            o.insert(c, jsonOf(line->value(c)));
        if (withId)
            o.insert(QStringLiteral("id"), jsonOf(line->value(QStringLiteral("id"))));
        rows.append(o);
    }
    return QString::fromUtf8(QJsonDocument(rows).toJson(QJsonDocument::Compact));
}

/// Refuses a record whose line numbers or total reach the number limit
/// (imports and other callers without a window come this way too).
void checkNumberLimit(const DocRecord &record)
{
    double total = 0;
    for (const QVariantMap &line : record.lines) {
        if (const QString refusal = lineNumberRefusal(line); !refusal.isEmpty())
            throw qv::Refusal(QStringLiteral("商品编号") + line.value(record.goodsColumn).toString()
                              + QStringLiteral("的") + refusal);
        total += line.value(QStringLiteral("je")).toDouble();
    }
    if (const QString refusal = totalNumberRefusal(qv::roundTo(total, 4)); !refusal.isEmpty())
        throw qv::Refusal(refusal);
}

/// A failed write of the lines: the operator's message with the server's
/// text (logged with its statement); a lost connection goes on as itself.
qv::Refusal linesFailed(const QString &message, const qv::DbError &e)
{
    if (e.connectionLost())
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

/// Writes the lines of document `djbh`, their goods locked already.
void writeLines(QSqlDatabase db, const qv::DocKind &kind, const QString &djbh, const QList<QVariantMap> &lines,
                EditMode mode)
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
    const QString failed = QStringLiteral("保存明细时出现错误!");
    if (mode == EditMode::Add) {
        try {
            if (!fresh.isEmpty())
                qv::exec(db, s.insertLines, {{"djbh", djbh}, {"rows", rowsJson(fresh, columns, false)}});
        } catch (const qv::DbError &e) {
            // one statement wrote them all: no line stands for the others, the server's text says why
            throw linesFailed(failed, e);
        }
        return;
    }
    try {
        qv::exec(db, s.deleteLines, {{"djbh", djbh}, {"keep", QLatin1Char('{') + keep.join(QLatin1Char(',')) + QLatin1Char('}')}});
        if (!stored.isEmpty() && !s.updateLines.isEmpty()) {
            QSqlQuery q = qv::exec(db, s.updateLines, {{"djbh", djbh}, {"rows", rowsJson(stored, columns, true)}});
            if (q.numRowsAffected() != stored.size())
                throw qv::Refusal(failed); // a line deleted under the document
        }
        if (!fresh.isEmpty())
            qv::exec(db, s.insertLines, {{"djbh", djbh}, {"rows", rowsJson(fresh, columns, false)}});
    } catch (const qv::DbError &e) {
        throw linesFailed(failed, e);
    }
}

/// Draws the number of a new document of `kind` (see doc_number_draw) and
/// the server time it was drawn at.
std::pair<QString, QDateTime> drawDocNumber(QSqlDatabase db, const qv::DocKind &kind)
{
    try {
        QSqlQuery q = qv::exec(db,
                               QStringLiteral("select djbh, drawn_at from doc_number_draw(:dh, :prefix, :mc, :tbl, 4)"),
                               {{"dh", kind.prefix}, {"prefix", kind.prefix}, {"mc", kind.name}, {"tbl", kind.headerTable}});
        if (q.next() && !q.value(0).toString().isEmpty())
            return {q.value(0).toString(), q.value(1).toDateTime()};
    } catch (const qv::DbError &e) {
        // a lost connection is no numbering fault: the caller says so
        if (e.connectionLost())
            throw;
        qWarning().noquote() << "drawing a number of" << kind.prefix << "failed:" << e.message << e.sqlState;
    }
    throw qv::Refusal(QStringLiteral("生成编号时出现错误!"));
}

} // namespace

void writeDocLines(QSqlDatabase db, const qv::DocKind &kind, const QString &djbh, const QList<QVariantMap> &lines,
                   EditMode mode, const QString &goodsColumn)
{
    lockGoodsOf(db, lines, goodsColumn);
    writeLines(db, kind, djbh, lines, mode);
}

void writeDocument(QSqlDatabase db, const qv::DocKind &kind, DocRecord &record, EditMode mode)
{
    if (mode == EditMode::Look)
        throw qv::Refusal(kSaveFailed);
    checkNumberLimit(record);
    QDateTime now;
    if (mode == EditMode::Update) {
        // the document may have been approved or deleted since it was opened
        const DocStatements &s = docStatements(kind, {}, {});
        QSqlQuery lock = qv::exec(db, s.lockHeader, {{"djbh", record.djbh}});
        if (!lock.next())
            throw qv::Refusal(QStringLiteral("此单据已经删除了,不能修改!"));
        if (lock.value(0).toString() == QLatin1String("Y") || lock.value(1).toString() == QLatin1String("Y"))
            throw qv::Refusal(QStringLiteral("此单据已经审核了,不能修改!"));
        now = lock.value(2).toDateTime();
    }
    lockGoodsOf(db, record.lines, record.goodsColumn);
    if (mode == EditMode::Add) {
        // the counter row stays locked from here to the commit: the number is
        // drawn after every check and lock, right before the rows that carry it
        std::tie(record.djbh, now) = drawDocNumber(db, kind);
    }
    writeLines(db, kind, record.djbh, record.lines, mode);

    QVariantMap cols = record.header;
    if (mode == EditMode::Update && !record.relabels.isEmpty()) {
        // the stored values, read under the lock taken above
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
    cols.insert(QStringLiteral("djbh"), record.djbh);
    cols.insert(QStringLiteral("czrq"), now);
    const DocStatements &s = docStatements(kind, cols.keys(), {});
    if (mode == EditMode::Update)
        cols.insert(QStringLiteral("key_djbh"), record.djbh);
    QSqlQuery q = qv::exec(db, mode == EditMode::Add ? s.insertHeader : s.updateHeader, cols);
    record.stored = q.next() ? rowOf(q) : QVariantMap();
}

void saveDocument(QSqlDatabase db, const qv::DocKind &kind, DocRecord &record, EditMode mode)
{
    qv::Transaction tx(db);
    writeDocument(db, kind, record, mode);
    tx.commit();
}

void prepareDocStatements(QSqlDatabase db, const qv::DocKind &kind, const QStringList &headerColumns,
                          const QStringList &lineColumns)
{
    QStringList header = headerColumns;
    for (const QString &c : {QStringLiteral("djbh"), QStringLiteral("czrq")})
        if (!header.contains(c))
            header << c;
    const DocStatements &s = docStatements(kind, header, lineColumns);
    for (const QString &sql : {s.lockHeader, s.insertHeader, s.updateHeader, s.insertLines,
                               s.updateLines, s.deleteLines})
        if (!sql.isEmpty())
            qv::prepareOnly(db, sql);
}

} // namespace qv::docs
