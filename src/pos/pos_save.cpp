/*
 * Stores a counter sale or a member recharge as one posted document, at most once per submit key.
 * savePosSale and savePosRecharge first check and convert the input without touching the database,
 * then give saveOnce a callback that writes the rows. saveOnce opens the transaction, looks for
 * the key, runs the callback, and lets postAndCommit post, mark and commit. Whatever fails before
 * the commit takes the whole document with it, and database errors reach the caller as a Refusal
 * with text for the operator. A retry has to bring the same key as the first try.
 */
#include "pos/pos_save.h"

#include "documents/doc_save.h"
#include "platform/core/format.h"
#include "platform/db/db.h"
#include "platform/db/lock_wait.h"
#include "platform/db/text_lengths.h"
#include "pos/pos_kinds.h"
#include "shell/login_context.h"

#include <QDebug>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QUuid>

#include <functional>

namespace qv::pos {

namespace {

const QString kSaveFailed = QStringLiteral("保存数据时出现错误!");
const QString kHeaderFailed = QStringLiteral("保存主表时出现错误!");

// savePosSale also calls this with "%1" as the number, which turns the same wording into a pattern
// with a place for the goods number.
QString lineRefusal(const QString &spbh)
{
    return QStringLiteral("保存商品编号") + spbh + QStringLiteral("出现错误!");
}
/// A line that cannot be written, pointing at its row.
qv::Refusal lineRefused(const QString &spbh, int row)
{
    return qv::Refusal(lineRefusal(spbh), QString(), row);
}
/// A payment row that cannot be written, pointing at the payment list's type.
qv::Refusal paymentRefused(const QString &sklb)
{
    return qv::Refusal(QStringLiteral("保存收款类别") + sklb + QStringLiteral("时出现错误!"), QStringLiteral("sklb"));
}

/// Another save of the same sale stored its key first (the unique index).
struct KeyTaken {};

// 23505 is PostgreSQL's code for a unique violation, which other unique columns can raise as well.
// The message therefore has to mention submit_key too, and renaming that column or its index can
// break the test.
bool isKeyTaken(const qv::DbError &e)
{
    return e.sqlState == QLatin1String("23505") && e.message.contains(QLatin1String("submit_key"));
}

/// `v` as a number; false for anything that is not one or reaches the limit.
bool numberOf(const QVariant &v, double *out)
{
    // The result is written to *out even when the answer is false, so a caller must test the
    // answer before using the number.
    bool ok = false;
    *out = v.typeId() == QMetaType::QString ? qv::parseNumber(v.toString(), &ok) : v.toDouble(&ok);
    return ok && qv::withinNumberLimit(*out);
}

bool isEmpty(const QVariant &v)
{
    // Null and blank text count as empty, but a numeric 0 does not: its text is "0", so a zero is
    // stored as a number and not as NULL.
    return v.isNull() || v.toString().trimmed().isEmpty();
}

/// The mask a line's number column is stored with: quantity, price and
/// amount by their formats, the rest by the general one.
QString lineMask(const Tsp_sz &formats, const QString &column)
{
    if (column == QLatin1String("sl"))
        return formats.sl;
    if (column == QLatin1String("dj"))
        return formats.dj;
    if (column == QLatin1String("je") || column == QLatin1String("yd_je"))
        return formats.je;
    if (column == QLatin1String("xslb") || column == QLatin1String("yd_id"))
        return QStringLiteral("0");
    return formats.common;
}

/// The line as stored: numbers rounded by their masks as decimal text, an
/// empty discount NULL, an empty edit mark "N". A line that cannot be stored
/// is refused by its goods number, before anything is written.
QVariantMap storedLine(const Tsp_sz &formats, const QVariantMap &in, int row)
{
    static const QRegularExpression plainName(QStringLiteral("^[a-z_][a-z0-9_]*$"));
    static const QStringList numbers = {QStringLiteral("sl"),    QStringLiteral("dj"),    QStringLiteral("zk"),
                                        QStringLiteral("je"),    QStringLiteral("jf"),    QStringLiteral("xslb"),
                                        QStringLiteral("yd_je"), QStringLiteral("yd_id"), QStringLiteral("yd_sl")};
    static const QStringList marks = {QStringLiteral("xgsl_bs"), QStringLiteral("xgdj_bs"), QStringLiteral("xgzk_bs"),
                                      QStringLiteral("xgje_bs"), QStringLiteral("xgbz_bs"), QStringLiteral("xgtxm_bs")};
    const QString spbh = in.value(QStringLiteral("spbh")).toString();
    if (spbh.trimmed().isEmpty())
        throw lineRefused(spbh, row);
    QVariantMap out;
    for (auto it = in.cbegin(); it != in.cend(); ++it) {
        const QString column = it.key();
        // The map's keys are column names, so a key that is not a plain lower-case name refuses
        // the line: "yd_sl" passes, "Sl" does not. A line that brings its own id or djbh is
        // refused too.
        if (!plainName.match(column).hasMatch() || column == QLatin1String("id") || column == QLatin1String("djbh"))
            throw lineRefused(spbh, row);
        if (numbers.contains(column)) {
            double d = 0;
            if (isEmpty(it.value()))
                out.insert(column, QVariant());
            else if (numberOf(it.value(), &d))
                out.insert(column, qv::decimalText(d, lineMask(formats, column)));
            else
                throw lineRefused(spbh, row);
        } else if (column == QLatin1String("yd_jsrq")) {
            out.insert(column, isEmpty(it.value()) ? QVariant() : it.value());
        } else {
            out.insert(column, it.value().toString());
        }
    }
    // A mark missing from the input reads as empty here, so a stored line carries the whole set of
    // marks whether or not the caller sent them.
    for (const QString &m : marks)
        if (out.value(m).toString().isEmpty())
            out.insert(m, QStringLiteral("N"));
    return out;
}

/// The payment rows as one bound json array, amounts by the amount format;
/// a row that cannot be stored is refused by its payment type.
QString paymentRows(const Tsp_sz &formats, const QList<PosPayment> &payments, double *jm, double *ys)
{
    // The totals are added to *jm and *ys, so the caller must start them at zero. Each amount is
    // rounded before it is added, which keeps the header's totals equal to the sum of the stored
    // rows: with a two-decimal mask, two reductions of 0.333 give 0.33 + 0.33 = 0.66, not the 0.67
    // that rounding 0.666 would give.
    QJsonArray rows;
    for (const PosPayment &p : payments) {
        QJsonObject o;
        o.insert(QStringLiteral("sklb"), p.sklb);
        const std::pair<const char *, double> amounts[] = {
            {"je", p.je}, {"jm", p.jm}, {"ys", p.ys}, {"sje", p.sje}, {"zlje", p.zlje}};
        for (const auto &[name, value] : amounts) {
            if (!qv::withinNumberLimit(value))
                throw paymentRefused(p.sklb);
            // Amounts go into the json as text, and writePayments casts that text to numeric, so
            // the decimal digits reach the table without passing through a binary fraction again.
            o.insert(QLatin1String(name), qv::decimalText(value, formats.je));
        }
        if (p.sklb.trimmed().isEmpty())
            throw paymentRefused(p.sklb);
        *jm += qv::roundByMask(p.jm, formats.je);
        *ys += qv::roundByMask(p.ys, formats.je);
        rows.append(o);
    }
    return QString::fromUtf8(QJsonDocument(rows).toJson(QJsonDocument::Compact));
}

/// Writes the payment rows of `djbh` into `table` in one statement.
void writePayments(QSqlDatabase db, const QString &table, const QString &djbh, const QString &rows,
                   const QList<PosPayment> &payments)
{
    // Besides saving a statement, this keeps payments.first() in the error branch below from being
    // called on an empty list.
    if (payments.isEmpty())
        return;
    try {
        // The ordinality column numbers the array elements, and ordering by it inserts the rows in
        // the order of the payment list.
        qv::exec(db,
                 QStringLiteral("insert into %1 (djbh, sklb, je, jm, ys, sje, zlje)"
                                " select :djbh, r.p->>'sklb', (r.p->>'je')::numeric, (r.p->>'jm')::numeric,"
                                " (r.p->>'ys')::numeric, (r.p->>'sje')::numeric, (r.p->>'zlje')::numeric"
                                " from jsonb_array_elements(cast(:rows as jsonb)) with ordinality as r(p, n)"
                                " order by r.n")
                     .arg(qv::quoteIdent(table)),
                 {{"djbh", djbh}, {"rows", rows}});
    } catch (const qv::DbError &e) {
        // A lost connection or a busy lock is not the fault of a payment row, so it goes on
        // unchanged to saveOnce, which words it. For other errors the first payment type is named,
        // because a single statement for the whole list does not tell which row failed.
        if (e.connectionLost() || e.lockBusy())
            throw;
        qWarning().noquote() << "writing payment rows failed:" << e.message;
        throw paymentRefused(payments.first().sklb);
    }
}

/// The server time and the document stored under `key` already (empty: none).
std::pair<QDateTime, QString> startOf(QSqlDatabase db, const QString &headerTable, const QString &key)
{
    // clock_timestamp() reads the clock when the statement runs, whereas now() would give the
    // start of the transaction. The inner select yields NULL when the key is not stored, so there
    // is still one row to read and the document number comes back empty.
    QSqlQuery q = qv::exec(db,
                           QStringLiteral("select clock_timestamp()::timestamp(3),"
                                          " (select djbh from %1 where submit_key = :k)")
                               .arg(qv::quoteIdent(headerTable)),
                           {{"k", key}});
    q.next();
    return {q.value(0).toDateTime(), q.value(1).toString()};
}

QString storedUnder(QSqlDatabase db, const QString &headerTable, const QString &key)
{
    return qv::scalar(db, QStringLiteral("select djbh from %1 where submit_key = :k").arg(qv::quoteIdent(headerTable)),
                      {{"k", key}})
        .toString();
}

/// Runs the posting function and the approval marks, then commits; the
/// failures as the operator reads them.
void postAndCommit(QSqlDatabase db, const qv::LoginContext &login, qv::Transaction &tx, const QString &proc,
                   const QString &headerTable, const QString &djbh, const QDateTime &now)
{
    try {
        qv::callPosting(db, proc, {djbh});
    } catch (const qv::ProcError &e) {
        // The function's own text is shown to the operator. The exception leaves before the
        // commit, so the rows already written are undone.
        throw qv::Refusal(e.text);
    }
    // Both kinds of document are inserted with sfsh 'N' and turn to 'Y' only after the posting
    // function has returned without an error. The approval time is the server time read at the
    // start of the save, not the time of this update.
    qv::exec(db,
             QStringLiteral("update %1 set sfsh = 'Y', shrbh = :bh, shrxm = :xm, shrq = :rq where djbh = :djbh")
                 .arg(qv::quoteIdent(headerTable)),
             {{"bh", login.user.czybh}, {"xm", login.user.czyxm}, {"rq", now}, {"djbh", djbh}});
    tx.commit();
}

QString key(const QString &submitKey)
{
    if (submitKey.trimmed().isEmpty())
        throw qv::Refusal(kSaveFailed); // a caller that drew no key could post a sale twice
    return submitKey;
}

QVariant textOrNull(const QVariant &v)
{
    return isEmpty(v) ? QVariant() : QVariant(v.toString());
}

/// A number of the header by `mask`, NULL when empty.
QVariant headerNumber(const QVariant &v, const QString &mask)
{
    double d = 0;
    if (isEmpty(v))
        return {};
    if (!numberOf(v, &d))
        throw qv::Refusal(kHeaderFailed);
    return qv::decimalText(d, mask);
}

// Turns the shift date into the start of that day, or NULL when it is empty. Text has to be a real
// date as yyyy-MM-dd: "2024-02-30" refuses the header, as does any other value that gives no valid
// date.
QVariant shiftDate(const QVariant &v)
{
    if (isEmpty(v))
        return {};
    const QDate d =
        v.typeId() == QMetaType::QString ? QDate::fromString(v.toString(), QStringLiteral("yyyy-MM-dd")) : v.toDate();
    if (!d.isValid())
        throw qv::Refusal(kHeaderFailed);
    return d.startOfDay();
}

/// Writes a header row; a row refused by the submit key's unique index means
/// another save of the same sale got there first.
void writeHeader(const std::function<void()> &write, const char *what)
{
    try {
        write();
    } catch (const qv::DbError &e) {
        // This test comes first because a taken key is no failure for the operator: saveOnce
        // catches KeyTaken and answers with the document already stored.
        if (isKeyTaken(e))
            throw KeyTaken{};
        if (e.connectionLost())
            throw;
        qWarning().noquote() << "writing a" << what << "failed:" << e.message << e.statement;
        throw qv::Refusal(qv::saveFailureText(e, kHeaderFailed));
    }
}

/// One save at the counter: in one transaction, the server time and a look
/// for the submit key (stored already: that document, nothing written), then
/// `write` (the rows, drawing the number, answered), the posting function
/// `proc`, the approval marks and the commit. Failures as the operator reads
/// them; nothing stays behind.
PosSaved saveOnce(QSqlDatabase db, const qv::LoginContext &login, const QString &headerTable, const QString &submitKey,
                  const QString &proc, const std::function<QString(const QDateTime &now)> &write)
{
    try {
        qv::Transaction tx(db);
        QDateTime now;
        QString earlier;
        try {
            std::tie(now, earlier) = startOf(db, headerTable, submitKey);
        } catch (const qv::DbError &e) {
            throw qv::Refusal(qv::failureText(e, kSaveFailed));
        }
        // This look catches a retry after a finished save. Two saves running at the same time can
        // both find nothing here, and then the unique index stops the second one in writeHeader.
        // In both cases the answer carries true, which marks a document stored by another call.
        if (!earlier.isEmpty())
            return {earlier, true};
        const QString djbh = write(now);
        postAndCommit(db, login, tx, proc, headerTable, djbh, now);
        return {djbh, false};
    } catch (const KeyTaken &) {
        // The inner block has been left, so tx is already destroyed and this query runs outside
        // it. PostgreSQL accepts no further queries in a transaction after an error in it, so the
        // lookup could not be made there.
        try {
            return {storedUnder(db, headerTable, submitKey), true};
        } catch (const qv::DbError &e) {
            throw qv::Refusal(qv::failureText(e, kSaveFailed));
        }
    } catch (const qv::DbError &e) {
        // Errors that writePayments and writeHeader pass on arrive here, together with those of
        // the approval update and the commit.
        qWarning().noquote() << "saving at the counter failed:" << e.message << e.statement;
        throw qv::Refusal(qv::saveFailureText(e, kSaveFailed));
    }
}

} // namespace

// Draws a random UUID as 36 characters without braces. It should be drawn once per sale or
// recharge and kept for retries, since a new key makes saveOnce treat the same sale as another
// one.
QString newSubmitKey()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

// Tells whether a refusal points at a goods line or a payment row. lineRefused sets a row counted
// from 0, so the first line has to pass the test as well, and paymentRefused sets the field
// "sklb"; a change to either marker has to be made here too.
bool rowRefused(const qv::Refusal &refusal)
{
    return refusal.line >= 0 || refusal.field == QLatin1String("sklb");
}

PosSaved savePosSale(QSqlDatabase db, const qv::LoginContext &login, const PosSale &sale)
{
    const Tsp_sz &formats = login.settings;
    const QString submitKey = key(sale.submitKey);
    const DocKind &kind = saleKind();
    // everything that can be checked is checked before the transaction
    docs::DocRecord record;
    // The size before the append is the index of the line being converted, so a refusal of the
    // first line points at row 0.
    for (const QVariantMap &line : sale.lines)
        record.lines << storedLine(formats, line, int(record.lines.size()));
    double jm = 0, ys = 0;
    const QString payments = paymentRows(formats, sale.payments, &jm, &ys);
    const QVariantMap &h = sale.header;
    // Only the named fields are copied, so anything else the caller puts in the header is ignored,
    // apart from zk, je and bcrq, which are read below.
    static const char *const texts[] = {"wldwbh", "wldwmc", "hykh",  "hydj", "sdbh", "sdmc",
                                        "ckbh",   "ckmc",   "posjh", "bcmc", "posdh"};
    for (const char *c : texts)
        record.header.insert(QLatin1String(c), h.value(QLatin1String(c)).toString());
    record.header.insert(QStringLiteral("zk"), headerNumber(h.value(QStringLiteral("zk")), formats.common));
    record.header.insert(QStringLiteral("je"), headerNumber(h.value(QStringLiteral("je")), QStringLiteral("0.00")));
    record.header.insert(QStringLiteral("bcrq"), shiftDate(h.value(QStringLiteral("bcrq"))));
    // jm and ys were filled by paymentRows above, so that call has to stay ahead of this. The
    // totals come from the payment rows; a jm_je or ys_je in the caller's header is not read.
    record.header.insert(QStringLiteral("jm_je"), qv::decimalText(jm, QStringLiteral("0.00")));
    record.header.insert(QStringLiteral("ys_je"), qv::decimalText(ys, QStringLiteral("0.00")));
    record.header.insert(QStringLiteral("syybh"), login.user.czybh);
    record.header.insert(QStringLiteral("syyxm"), login.user.czyxm);
    record.header.insert(QStringLiteral("czybh"), login.user.czybh);
    record.header.insert(QStringLiteral("czyxm"), login.user.czyxm);
    record.header.insert(QStringLiteral("sfsh"), QStringLiteral("N"));
    record.header.insert(QStringLiteral("shrbh"), QString());
    record.header.insert(QStringLiteral("shrxm"), QString());
    record.header.insert(QStringLiteral("sfzf"), QStringLiteral("N"));
    record.header.insert(QStringLiteral("bz"), QString());
    record.header.insert(QStringLiteral("submit_key"), submitKey);
    record.lineFailed = lineRefusal(QStringLiteral("%1"));
    record.headerFailed = kHeaderFailed;

    return saveOnce(db, login, kind.headerTable, submitKey, kind.approveProc, [&](const QDateTime &now) {
        record.header.insert(QStringLiteral("kdrq"), now.date().startOfDay());
        record.header.insert(QStringLiteral("shrq"), now);
        // The document has to be written before the payments, because record.djbh is filled in by
        // that step and ties the payment rows to the sale.
        writeHeader([&] { docs::writeDocument(db, kind, record, docs::EditMode::Add); }, "POS sale");
        writePayments(db, kind.paymentTable, record.djbh, payments, sale.payments);
        return record.djbh;
    });
}

PosSaved savePosRecharge(QSqlDatabase db, const qv::LoginContext &login, const PosRecharge &recharge)
{
    const Tsp_sz &formats = login.settings;
    const QString submitKey = key(recharge.submitKey);
    const DocKind &kind = rechargeKind();
    double jm = 0, ys = 0;
    const QString payments = paymentRows(formats, recharge.payments, &jm, &ys);
    const QVariantMap &h = recharge.header;
    QVariantMap row;
    // Here czybh and czyxm are taken from the caller's header, unlike in savePosSale, where they
    // are the logged-in user. The login supplies only syybh and syyxm.
    static const char *const texts[] = {"wldwbh", "wldwmc", "hykh", "hydj", "czybh", "czyxm",
                                        "sdbh",   "sdmc",   "ckbh", "ckmc", "posjh", "bcmc"};
    for (const char *c : texts)
        row.insert(QLatin1String(c), h.value(QLatin1String(c)).toString());
    double czje = 0, zsje = 0;
    // A missing or blank amount counts as 0; only a value that is not a number or exceeds the
    // limit refuses the recharge.
    if (!numberOf(isEmpty(h.value(QStringLiteral("czje"))) ? QVariant(0) : h.value(QStringLiteral("czje")), &czje)
        || !numberOf(isEmpty(h.value(QStringLiteral("zsje"))) ? QVariant(0) : h.value(QStringLiteral("zsje")), &zsje))
        throw qv::Refusal(kHeaderFailed);
    // Both parts are rounded before they are added, so the stored total equals the sum of the
    // stored parts. With a two-decimal mask, 100.004 and 10.004 give 100.00 + 10.00 = 110.00,
    // while rounding their raw sum of 110.008 would give 110.01.
    czje = qv::roundByMask(czje, formats.je);
    zsje = qv::roundByMask(zsje, formats.je);
    row.insert(QStringLiteral("czje"), qv::decimalText(czje, formats.je));
    row.insert(QStringLiteral("zsje"), qv::decimalText(zsje, formats.je));
    row.insert(QStringLiteral("hjje"), qv::decimalText(czje + zsje, formats.je));
    row.insert(QStringLiteral("zk"), headerNumber(h.value(QStringLiteral("zk")), formats.common));
    row.insert(QStringLiteral("bcrq"), shiftDate(h.value(QStringLiteral("bcrq"))));
    row.insert(QStringLiteral("syybh"), login.user.czybh);
    row.insert(QStringLiteral("syyxm"), login.user.czyxm);
    row.insert(QStringLiteral("submit_key"), submitKey);

    return saveOnce(db, login, kind.headerTable, submitKey, QStringLiteral("posxs_hycz_sh"), [&](const QDateTime &now) {
        const QString djbh = kind.drawNumber(db, now);
        if (djbh.isEmpty())
            throw qv::Refusal(QStringLiteral("生成编号时出现错误!"));
        // The payments go in before the header here, the reverse of a sale. A taken key therefore
        // shows only at the header insert, and the rollback removes the payment rows written under
        // the new number.
        writePayments(db, kind.paymentTable, djbh, payments, recharge.payments);
        // The number and the server time are known only inside the transaction, so the row is
        // completed here and not with the other fields.
        row.insert(QStringLiteral("djbh"), djbh);
        row.insert(QStringLiteral("kdrq"), now.date().startOfDay());
        row.insert(QStringLiteral("czrq"), now);
        writeHeader(
            [&] {
                // Each placeholder takes its value from the entry of the same name in row, so a
                // new column needs an entry there as well. Amounts and the discount are bound as
                // decimal text or NULL, hence the casts to numeric.
                qv::exec(db,
                         QStringLiteral(
                             "insert into sp_pos_hyczjlb (djbh, kdrq, wldwbh, wldwmc, hykh, hydj, zk, syybh, syyxm,"
                             " czybh, czyxm, czrq, sfsh, sfzf, bz, czje, zsje, hjje, sdbh, sdmc, ckbh, ckmc, posjh,"
                             " bcrq, bcmc, submit_key) values (:djbh, :kdrq, :wldwbh, :wldwmc, :hykh, :hydj,"
                             " cast(:zk as numeric), :syybh, :syyxm, :czybh, :czyxm, :czrq, 'N', 'N', '',"
                             " cast(:czje as numeric), cast(:zsje as numeric), cast(:hjje as numeric), :sdbh, :sdmc,"
                             " :ckbh, :ckmc, :posjh, :bcrq, :bcmc, :submit_key)"),
                         row);
            },
            "POS recharge");
        return djbh;
    });
}

} // namespace qv::pos
