/*
 * Declares the two offset sides and turns each step on an advance into one SQL select of a
 * database function. The function's single json answer becomes the map handed back to the caller.
 * Saving, removing and finishing all pass through runStep, and each sends the side's code, so the
 * same routines serve payments and receipts.
 */
#include "finance/offset_side.h"

#include "finance/payment_kind.h"
#include "finance/receipt_kind.h"
#include "platform/db/db.h"
#include "shell/cur_user.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <optional>

namespace qv::finance {

const OffsetSide &offsetPaymentSide()
{
    // Built on the first call and shared by reference afterwards. paymentSide() finishes its own
    // static while this one is being built, so the voucher it points to is destroyed later than
    // this object.
    static const OffsetSide s = [] {
        OffsetSide s;
        s.voucher = &paymentSide();
        s.code = QStringLiteral("fkd");
        s.kindCode = QStringLiteral("yfcyf");
        s.title = QStringLiteral("预付冲应付");
        s.offsetTable = QStringLiteral("sp_fkdjl02b");
        s.undoRoutine = QStringLiteral("yfcyf_fs");
        s.listName = QStringLiteral("sp_yfcyfgl_frm");
        s.menuAction = QStringLiteral("cwgl_yfcyfgl");
        // right("k1") puts this node in front and "z" behind, giving "07a4f1k1z".
        s.rightNode = QStringLiteral("07a4f1");
        s.importWindow = QStringLiteral("sp_djdr_yfcyf_frm");
        return s;
    }();
    return s;
}

const OffsetSide &offsetReceiptSide()
{
    static const OffsetSide s = [] {
        OffsetSide s;
        s.voucher = &receiptSide();
        s.code = QStringLiteral("skd");
        s.kindCode = QStringLiteral("yscys");
        s.title = QStringLiteral("预收冲应收");
        s.offsetTable = QStringLiteral("sp_skdjl02b");
        s.undoRoutine = QStringLiteral("yscys_fs");
        s.listName = QStringLiteral("sp_yscysgl_frm");
        s.menuAction = QStringLiteral("cwgl_yscysgl");
        s.rightNode = QStringLiteral("07a3f1");
        s.importWindow = QStringLiteral("sp_djdr_yscys_frm");
        return s;
    }();
    return s;
}

namespace {

/// Runs `sql` (one call answering the state as json) in a transaction of
/// its own, or in the caller's.
OffsetState runStep(QSqlDatabase db, const QString &sql, const QVariantMap &params,
                    OffsetCall call = OffsetCall::OwnTransaction)
{
    // Stays empty when the caller owns the transaction; the commit below is then skipped and left
    // to the caller.
    std::optional<qv::Transaction> tx;
    if (call == OffsetCall::OwnTransaction)
        tx.emplace(db);
    QSqlQuery q = qv::exec(db, sql, params);
    // No row or a null answer leaves the bytes empty, which parse to an empty map, so the caller
    // sees missing keys and not an error. The answer is read before the commit.
    const QByteArray state = q.next() ? q.value(0).toString().toUtf8() : QByteArray();
    if (tx)
        tx->commit();
    return QJsonDocument::fromJson(state).object().toVariantMap();
}

QJsonValue jsonOf(const QVariant &v)
{
    // Empty text is sent as null too, because PostgreSQL cannot cast "" to a number or a date.
    if (!v.isValid() || v.isNull() || (v.typeId() == QMetaType::QString && v.toString().isEmpty()))
        return QJsonValue::Null;
    // A plain date gains midnight: 5 March 2024 becomes "2024-03-05 00:00:00.000", whatever the
    // user's locale.
    if (v.typeId() == QMetaType::QDateTime || v.typeId() == QMetaType::QDate)
        return v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
    // Json numbers are doubles here, so whole numbers stay exact up to 2^53. Types not named in
    // this function go out as text.
    if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Int || v.typeId() == QMetaType::LongLong)
        return v.toDouble();
    return v.toString();
}

} // namespace

OffsetState saveOffsets(QSqlDatabase db, const OffsetSide &side, const QString &djbh, const QList<QVariantMap> &lines)
{
    // Each name is both the key read from the line and the key written to the json. A field the
    // line lacks is still sent, as null.
    static const char *const kFields[] = {"dh", "rq", "ze", "yje", "wje", "bckje", "hsje", "bz"};
    QJsonArray rows;
    for (const QVariantMap &line : lines) {
        QJsonObject o;
        const QVariant id = line.value(QStringLiteral("id"));
        // An id that is null, zero or negative is left out, so the line goes to the database as a
        // new one.
        if (id.isValid() && !id.isNull() && id.toLongLong() > 0)
            o.insert(QStringLiteral("id"), id.toLongLong());
        for (const char *f : kFields)
            o.insert(QLatin1String(f), jsonOf(line.value(QLatin1String(f))));
        rows.append(o);
    }
    // Takes no OffsetCall, so a save opens its own transaction every time. An empty list is sent
    // as "[]".
    return runStep(db,
                   QStringLiteral("select offset_save(:side, :djbh, cast(:lines as jsonb), :czybh, :czyxm)::text"),
                   {{QStringLiteral("side"), side.code},
                    {QStringLiteral("djbh"), djbh},
                    {QStringLiteral("lines"), QString::fromUtf8(QJsonDocument(rows).toJson(QJsonDocument::Compact))},
                    {QStringLiteral("czybh"), cur_user.czybh},
                    {QStringLiteral("czyxm"), cur_user.czyxm}});
}

OffsetState removeOffsets(QSqlDatabase db, const OffsetSide &side, const QString &djbh, OffsetCall call)
{
    return runStep(db, QStringLiteral("select offset_remove(:side, :djbh, :czybh, :czyxm)::text"),
                   {{QStringLiteral("side"), side.code},
                    {QStringLiteral("djbh"), djbh},
                    {QStringLiteral("czybh"), cur_user.czybh},
                    {QStringLiteral("czyxm"), cur_user.czyxm}},
                   call);
}

// Unlike saving and removing, this step sends no operator.
OffsetState finishOffsets(QSqlDatabase db, const OffsetSide &side, const QString &djbh, OffsetCall call)
{
    return runStep(db, QStringLiteral("select offset_finish(:side, :djbh)::text"),
                   {{QStringLiteral("side"), side.code}, {QStringLiteral("djbh"), djbh}}, call);
}

} // namespace qv::finance
