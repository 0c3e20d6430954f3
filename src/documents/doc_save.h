#pragma once
// The write path of every document family, free of widgets: a document
// record (header values by column, the lines as rows of column values) and
// saveDocument(), which writes a new document or changes a stored one with the
// same statements, in a number of round trips that does not grow with the
// lines. The edit window fills a record from its boxes and grid; imports, the
// point of sale and tests can fill one themselves.
//
// The statements are built once per family and column set from the kind's
// tables and kept; qv::exec prepares each once per session.
#include "platform/db/refusal.h"
#include "shell/doc_kind.h"

#include <QList>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariantMap>

namespace qv::docs {

/// How an edit window (and a save) treats its document.
enum class EditMode {
    Add,    ///< a new document: the save draws its number
    Update, ///< a stored, unapproved document
    Look,   ///< read only
};
/// "add" / "update" / "look" (the mode the opener gave the window) as a mode; anything else is Look.
EditMode editModeFrom(const QString &text);
QString editModeText(EditMode mode);

/// A header value an update turns into another where it stands: `column`
/// reading `from` becomes `to` (others keep theirs).
struct ColumnRelabel {
    QString column;
    QString from;
    QString to;
};

/// One document as the save writes it.
struct DocRecord {
    /// Mode Update: the stored document. Mode Add: empty before the save, the
    /// drawn number after it.
    QString djbh;
    /// Header columns and their bound values (numbers as decimal text). The
    /// save adds djbh and czrq (server time of the save).
    QVariantMap header;
    /// The lines in their order, each as column -> bound value. A line read
    /// from the database carries its "id"; lines without one are new. Mode
    /// Update: stored lines missing here are deleted.
    QList<QVariantMap> lines;
    /// The lines of the kind's second line table (DocKind::lineTable2), as
    /// `lines` are; written after them in the same transaction.
    QList<QVariantMap> lines2;
    /// The refusal when a stored document's lines cannot be changed, and the second lines'.
    QString linesFailed = QStringLiteral("保存明细时出现错误!");
    QString lines2Failed = QStringLiteral("保存明细时出现错误!");
    /// The refusal when a line of a new document cannot be written, %1 the
    /// line's `lineKey` value ("保存商品编号%1时出现错误!"; a voucher's lines
    /// name the document they settle).
    QString lineFailed = QStringLiteral("保存商品编号%1时出现错误!");
    QString lineKey = QStringLiteral("spbh");
    /// The refusal when the header cannot be written.
    QString headerFailed = QStringLiteral("保存数据时出现错误!");
    /// The goods number column of the lines, locked and checked before writing.
    QString goodsColumn = QStringLiteral("spbh");
    /// The unit column of the lines: a line that carries it must name a unit
    /// of its goods (its stock unit or one of its further units), as the
    /// approval converts it; lines without it take no unit.
    QString unitColumn = QStringLiteral("spdwmc");
    /// The box a refusal of a second-table line points at (its grid).
    QString lines2Field;
    /// Mode Update: header values turned into others where they stand.
    QList<ColumnRelabel> relabels;
    /// After the save: the header row as stored (by lower-case column), as
    /// the insert or update returned it; the list shows it without reading it again.
    QVariantMap stored;
};

/// The current row of `q` by lower-case column name.
QVariantMap rowOf(const QSqlQuery &q);

/// The statements of one family and column set.
struct DocStatements {
    QString lockHeader;   ///< :djbh -> sfsh, sfzf, the server's clock, for update
    QString insertHeader; ///< the header columns as :name, returning the row
    QString updateHeader; ///< the header columns as :name, where djbh = :key_djbh, returning the row
    QString insertLines;  ///< :djbh, :rows (json array of line objects)
    QString updateLines;  ///< :djbh, :rows (lines with id)
    QString deleteLines;  ///< :djbh, :keep (bigint array of the ids kept)
    /// A new document in one statement: :goods (json array, doc_lock_goods),
    /// :units (json array, doc_unit_missing), the number's series :dh,
    /// :prefix, :mc, :tbl (doc_number_draw), the lines :rows and the header
    /// :header (json objects) -> qv_gone (the first goods gone: nothing
    /// written), qv_unit_at (the first line whose goods lacks its unit:
    /// nothing written) and the stored header row.
    QString addDocument;
    /// lockHeader with the goods lock of :goods and the unit check of :units
    /// -> sfsh, sfzf, the clock, qv_gone, qv_unit_at.
    QString lockForUpdate;
    /// A changed document in one statement: :djbh, :keep, :stored and :fresh
    /// (json arrays of lines), :header -> qv_updated (lines changed) and the
    /// stored header row.
    QString updateDocument;
};

/// The statements of `kind` writing `headerColumns` and `lineColumns`, built
/// on first use and kept.
const DocStatements &docStatements(const qv::DocKind &kind, QStringList headerColumns, QStringList lineColumns);

/// Writes `record` as a document of `kind` inside the caller's transaction.
/// The goods of the lines are locked for share and a missing goods refused
/// before anything is written, as is a line whose goods has no such unit
/// ("商品编号…的单位…不存在!", the approval's refusal; Refusal::line its row,
/// Refusal::field record.lines2Field for a second-table line), in the same
/// statement. Add is one statement: the goods lock, then the
/// number (record.djbh), drawn only when every goods is there, then lines and
/// header, so the series' counter stays locked only for the rest of that
/// statement and the commit. Update is two: the header locked with the goods
/// (a document approved or deleted meanwhile is refused), then lines and
/// header. The stored header row comes back in record.stored. A kind with a
/// second line table writes record.lines2 there the same way, with one more
/// statement in mode Add and up to three in mode Update; the goods of both
/// are locked together.
/// A line number (sl, dj, zk, je) or the lines' total at or past the number
/// limit is refused before anything is drawn or written.
/// A statement the server refuses is told by the step that failed: the
/// number ("生成编号时出现错误!"), the header (record.headerFailed), a new
/// document's line (record.lineFailed with the line's key, Refusal::line its
/// row) or a stored one's lines (record.linesFailed), each but the number's
/// with the server's reason. The caller's transaction is rolled back to a
/// savepoint set before the writes, so the steps can be told apart in it
/// (one more round trip). A row a unique index refuses reaches the caller
/// as its qv::DbError (SQLSTATE 23505): a caller that keys its saves tells a
/// save made twice by it.
/// Throws qv::Refusal with the operator's message, qv::DbError otherwise.
void writeDocument(QSqlDatabase db, const qv::DocKind &kind, DocRecord &record, EditMode mode);

/// writeDocument in its own transaction, committed when it went through; a
/// refused statement is told by its step after the rollback.
/// The connection is not tested first: when it turns out broken before the
/// commit was sent (the server has rolled the transaction back) it is opened
/// again and the save runs once more; a commit whose answer was lost is not
/// repeated (its DbError reaches the caller).
void saveDocument(QSqlDatabase db, const qv::DocKind &kind, DocRecord &record, EditMode mode);

/// The lines part of writeDocument alone (the lines of document `djbh`):
/// Add inserts every line, Update also changes the stored ones and deletes
/// those no longer present. Throws qv::Refusal / qv::DbError.
void writeDocLines(QSqlDatabase db, const qv::DocKind &kind, const QString &djbh, const QList<QVariantMap> &lines,
                   EditMode mode, const QString &goodsColumn = QStringLiteral("spbh"));

/// Prepares (without running) every statement `kind` writes with these
/// columns; throws qv::DbError naming a statement that does not fit the tables.
void prepareDocStatements(QSqlDatabase db, const qv::DocKind &kind, const QStringList &headerColumns,
                          const QStringList &lineColumns);

} // namespace qv::docs
