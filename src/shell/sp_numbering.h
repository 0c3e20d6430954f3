#pragma once
// Document and series numbers. Every generated number (documents, staff,
// partners, goods, goods structures, shops, special attributes) comes from a
// counter row of sp_lsh in the account set; POS receipt numbers come from
// sp_pos_lshb in the local POS database.
#include "platform/db/db.h"

#include <QDate>
#include <QDateTime>
#include <QString>

#include <map>
#include <optional>

namespace qv {

/// When a series starts again from 1.
enum class SerialRestart {
    Never,   ///< plain series: prefix + running number
    Monthly, ///< dated document series: prefix + yymmdd + number, restarting each month
    Daily,   ///< POS receipts: prefix + yymmdd + number, restarting each day (or new prefix)
};

/// One step of a series: the new counter value and the number it makes.
struct SerialStep {
    qlonglong counter = 0;
    QString number;
};

/// The step that follows a counter row (`lastCounter` = lsh, `lastNumber` =
/// zhdh). The running number gets at least `width` digits (more when it needs
/// them). `date` is ignored by plain series. nullopt when `lastCounter` is not
/// the text of a decimal integer.
std::optional<SerialStep> nextSerial(SerialRestart restart, int width, const QString &prefix,
                                     const QString &lastCounter, const QString &lastNumber, const QDate &date);

/// Whether a goods number may be used as a file or folder name (it names the
/// goods' picture folder and cache file).
bool goodsNumberIsSafePath(const QString &spbh);

/// Numbers drawn many to a run (an import numbering every row it writes).
/// While a batch lives on a connection, next_doc_number on that connection
/// draws through it: the first number of a series locks and reads the
/// series' counter row as a single draw does (the lock is held until the
/// transaction ends, so savers elsewhere queue on it); every further number
/// is counted on from the last one, still passing over numbers the target
/// holds, and writes nothing. flush() writes each series' counter once,
/// where the run's last number left it. A single draw writes the counter
/// row every time, and every write leaves a row version that the next
/// draws of the same transaction walk through: a run of thousands would
/// slow down row by row.
///
///   qv::Transaction tx(db);
///   qv::SerialBatch numbers(db);
///   … next_doc_number(…, db) for each row …
///   numbers.flush();
///   tx.commit();
///
/// Open it inside the transaction and flush right before the commit; a
/// batch that ends unflushed writes nothing, as the rollback that follows
/// wants. A run that rolls back to a savepoint it set before a series' first
/// number gives that lock back: such a run draws without a batch. Batches
/// do not nest on one connection (the inner one draws through the outer).
class SerialBatch {
public:
    explicit SerialBatch(QSqlDatabase db);
    ~SerialBatch();
    SerialBatch(const SerialBatch &) = delete;
    SerialBatch &operator=(const SerialBatch &) = delete;

    /// Writes the counter of every series drawn since the last flush: one
    /// update each. Throws DbError.
    void flush();
    /// Numbers drawn through this batch.
    int drawn() const { return m_drawn; }

    /// The batch drawing on `db`, or nullptr.
    static SerialBatch *on(const QSqlDatabase &db);

    /// next_doc_number's draw while the batch lives (same arguments, same
    /// answers).
    QString draw(int kind, int width, const QString &dh, const QString &prefix, const QString &mc,
                 const QString &table, const QString &column, const QDateTime &date);

private:
    /// A series as the batch holds it: its counter row's lsh and zhdh.
    struct Counter {
        QString dh; ///< the key as the first draw spelt it
        QString lsh;
        QString number;
        bool changed = false;
    };
    QSqlDatabase m_db;
    bool m_registered = false; ///< false: another batch draws on the connection
    std::map<QString, Counter> m_series; ///< by series key, case folded
    int m_drawn = 0;
};

} // namespace qv

/// Draws the next number of a series of sp_lsh. kind 1: plain series; kind 2:
/// dated document series. `width` is the minimum digit count of the running
/// number; `dh` the series key (its row is created with `mc` on first use);
/// `table`.`column` the target whose existing values are skipped (checked and
/// quoted as identifiers). `date` is the saving time of a dated number; when
/// not given, the server's clock is read once the counter row is locked.
///
/// Call it inside the save's transaction on `db`: the counter row stays locked
/// until that transaction ends, so concurrent savers queue on it, and a
/// rollback gives the number back. Without a transaction the routine commits
/// the counter itself. Returns an empty string when the number cannot be
/// drawn (the counter is then left as it was; the server's text is logged);
/// throws qv::DbError when the connection is lost or the counter row stayed
/// locked by another session past the limit (DbError::lockBusy), so the
/// caller reports the connection or the busy database and not the numbering.
QString next_doc_number(int kind, int width, const QString &dh, const QString &prefix, const QString &mc,
                        const QString &table, const QString &column, const QDateTime &date = QDateTime(),
                        QSqlDatabase db = qv::conn(qv::kConnAccountSet));

/// Draws the next POS receipt number from sp_pos_lshb of the local POS
/// database: `prefix` + yymmdd of `date` + a running number of at least
/// `width` digits that restarts each day and whenever the prefix changes.
/// `date` defaults to this computer's clock. Empty string on any failure.
QString next_pos_number(int width, const QString &dh, const QString &prefix, const QString &mc,
                        const QDateTime &date = QDateTime(), QSqlDatabase db = qv::conn(qv::kConnLocalPos));
