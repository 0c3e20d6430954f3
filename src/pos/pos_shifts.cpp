/*
 * Keeps the rows of sp_poskbb, one per cashier shift, and their payment lines in sp_poskbmxb as a
 * shift goes from open to handed over to approved, and back again. The check functions read the
 * row without a lock, so that a window can refuse early. The changing functions read the state
 * again inside a transaction, pass it to refuseState with the rule for that step, and write only
 * if nothing was thrown. A handover starts from proposedHandoverLines, whose result the caller
 * edits and gives to saveHandover. Operator and amount format come from the globals cur_user and
 * cur_sz, which must be filled before these calls.
 */
#include "pos/pos_shifts.h"

#include "platform/core/format.h"
#include "platform/db/db.h"
#include "shell/sp_public_unit.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSqlQuery>

namespace qv::pos {

namespace {

// --- statements -------------------------------------------------------------------------

const QString kReadShift = QStringLiteral("select sdbh, posjh, bcrq, bcmc, jbbs, sfsh from sp_poskbb where id = :id");

// Newest means the highest id, not the latest date: a shift opened last with an earlier bcrq is
// still the one the next proposal starts from.
const QString kNewestShift = QStringLiteral("select bcrq, bcmc from sp_poskbb where sdbh = :sdbh and posjh = :posjh"
                                            " order by id desc limit 1");

// The row with :id is left out, so a shift being modified does not collide with itself.
const QString kShiftExists = QStringLiteral("select exists (select 1 from sp_poskbb where sdbh = :sdbh and posjh = :posjh"
                                            " and bcrq = :bcrq and bcmc = :bcmc and id <> :id)");

// Date and shift name play no part here: a shift of an earlier day that was never handed over
// blocks its POS just as one of today does.
const QString kOpenShiftExists = QStringLiteral("select exists (select 1 from sp_poskbb where sdbh = :sdbh"
                                                " and posjh = :posjh and jbbs = 'N' and id <> :id)");

// Sales and recharges stamped with the shift's key: a shift that has them
// keeps its key, or their takings would belong to no shift.
const QString kShiftHasSales = QStringLiteral(
    "select exists (select 1 from sp_posb where sdbh = :sdbh and posjh = :posjh and bcrq = :bcrq and bcmc = :bcmc"
    " and sfzf <> 'Y')"
    " or exists (select 1 from sp_pos_hyczjlb where sdbh = :sdbh and posjh = :posjh and bcrq = :bcrq"
    " and bcmc = :bcmc and sfzf <> 'Y')");

const QString kShop = QStringLiteral("select sdmc, sdty from sp_sdxxb where sdbh = :sdbh limit 1");

// Times and float arrive as text and are cast by the server, so a time must be null rather than
// empty, and the float never passes through a double. clock_timestamp() is the moment of the
// statement, not the start of the transaction. The new id comes back as the single result row.
const QString kInsertShift = QStringLiteral(
    "insert into sp_poskbb (sdbh, sdmc, posjh, bcrq, bcmc, kssj, jssj, je, kbybh, kbyxm, cj_kbrq)"
    " values (:sdbh, :sdmc, :posjh, :bcrq, :bcmc, cast(:kssj as time(0)), cast(:jssj as time(0)),"
    " cast(:je as numeric), :kbybh, :kbyxm, clock_timestamp()::timestamp(3)) returning id");

// cj_kbrq is stamped anew together with kbybh and kbyxm, so after a modification they name the
// person and time of that change, not of the first opening.
const QString kUpdateShift = QStringLiteral(
    "update sp_poskbb set sdbh = :sdbh, sdmc = :sdmc, posjh = :posjh, bcrq = :bcrq, bcmc = :bcmc,"
    " kssj = cast(:kssj as time(0)), jssj = cast(:jssj as time(0)), je = cast(:je as numeric),"
    " kbybh = :kbybh, kbyxm = :kbyxm, cj_kbrq = clock_timestamp()::timestamp(3) where id = :id");

const QString kDeleteShift = QStringLiteral("delete from sp_poskbb where id = :id");

// The takings of the shift per enabled payment type (but 更多收款): approved,
// not void sales and recharges carrying the shift's shop, POS, date and name.
// Payment type names are citext, so a type differing in letter case joins
// its line. A repeated handover brings its counted amounts and reasons.
const QString kProposedLines = QStringLiteral(
    "with s as (select id, sdbh, posjh, bcrq, bcmc, jbbs from sp_poskbb where id = :id),"
    " t as (select b.sklb, b.je, b.jm, b.ys from s"
    "   join sp_posb as a on a.sdbh = s.sdbh and a.posjh = s.posjh and a.bcrq = s.bcrq and a.bcmc = s.bcmc"
    "   join sp_posskb as b on b.djbh = a.djbh"
    "  where a.sfsh = 'Y' and a.sfzf <> 'Y'"
    " union all"
    " select b.sklb, b.je, b.jm, b.ys from s"
    "   join sp_pos_hyczjlb as a on a.sdbh = s.sdbh and a.posjh = s.posjh and a.bcrq = s.bcrq and a.bcmc = s.bcmc"
    "   join sp_pos_hyczjlskb as b on b.djbh = a.djbh"
    "  where a.sfsh = 'Y' and a.sfzf <> 'Y'),"
    " g as (select sklb, sum(je) as hjje, sum(jm) as jm, sum(ys) as ys from t group by sklb)"
    " select k.sklb, coalesce(g.hjje, 0) as hjje, coalesce(g.jm, 0) as jm, coalesce(g.ys, 0) as ys,"
    "  m.ss, m.cyyy, m.id is not null as kept"
    " from sp_pos_sklbb as k"
    " left join g on g.sklb = k.sklb"
    " left join sp_poskbmxb as m on m.id = :id and m.sklb = k.sklb"
    "  and exists (select 1 from s where s.jbbs = 'Y')"
    " where k.ty <> 'Y' and k.sklb <> :more"
    " order by k.sklb");

// the columns of kProposedLines, every line's counted amount kept
const QString kStoredLines = QStringLiteral("select sklb, hjje, jm, ys, ss, cyyy, true as kept from sp_poskbmxb"
                                            " where id = :id order by sklb");

const QString kDeleteLines = QStringLiteral("delete from sp_poskbmxb where id = :id");

// All lines travel as one JSON array, so the number of statements stays the same however many
// payment types there are. An empty array inserts nothing, and kHandOver then stores zero totals.
const QString kInsertLines = QStringLiteral(
    "insert into sp_poskbmxb (id, sklb, hjje, jm, ys, ss, cy, cyyy)"
    " select :id, x.sklb, x.hjje, x.jm, x.ys, x.ss, x.cy, x.cyyy"
    " from jsonb_to_recordset(cast(:lines as jsonb)) as x(sklb citext, hjje numeric, jm numeric, ys numeric,"
    " ss numeric, cy numeric, cyyy text)");

// The totals come from the stored lines, not from what a grid shows.
const QString kHandOver = QStringLiteral(
    "update sp_poskbb as p set jbbs = 'Y', jbybh = :czybh, jbyxm = :czyxm,"
    " cj_jbrq = clock_timestamp()::timestamp(3),"
    " hjje = l.hjje, jm = l.jm, ys = l.ys, ss = l.ss, cy = l.cy, gxyblq = cast(:gxyblq as numeric)"
    " from (select coalesce(sum(hjje), 0) as hjje, coalesce(sum(jm), 0) as jm, coalesce(sum(ys), 0) as ys,"
    "  coalesce(sum(ss), 0) as ss, coalesce(sum(cy), 0) as cy from sp_poskbmxb where id = :id) as l"
    " where p.id = :id");

// Undoes what kHandOver sets, column by column; a column added to one of the two statements
// belongs in the other as well. The opening data (shop, POS, date, name, times, float) stays.
const QString kReopen = QStringLiteral(
    "update sp_poskbb set jbbs = 'N', jbybh = null, jbyxm = null, cj_jbrq = null,"
    " hjje = 0, jm = 0, ys = 0, ss = 0, cy = 0, gxyblq = 0 where id = :id");

// The update tests no state itself: it relies on the caller having locked the row and run
// refuseState first. The same holds for the other updates and deletes by id.
const QString kApprove = QStringLiteral(
    "update sp_poskbb set sfsh = 'Y', shrbh = :czybh, shrxm = :czyxm, shrq = clock_timestamp()::timestamp(3)"
    " where id = :id");

// jbbs stays 'Y': a reversed shift is still handed over, and its handover can then be repeated,
// deleted or approved again.
const QString kReverse = QStringLiteral("update sp_poskbb set sfsh = 'N', shrbh = null, shrxm = null, shrq = null"
                                        " where id = :id");

// --- helpers ----------------------------------------------------------------------------

struct ShiftState {
    // While this is false the other fields hold only their defaults and say nothing about a stored
    // shift.
    bool found = false;
    QString sdbh, posjh, bcmc;
    QDate bcrq;
    bool handedOver = false;
    bool approved = false;
};

// Reads the columns by position, so their order in kReadShift must match. A missing row is not an
// error here: it comes back with found false, and refuseState turns that into the message. With
// lock set, the row stays locked until the surrounding transaction ends, so the caller must have
// begun one.
ShiftState readShift(QSqlDatabase db, qint64 id, bool lock)
{
    QSqlQuery q = exec(db, lock ? kReadShift + QStringLiteral(" for update") : kReadShift, {{"id", id}});
    ShiftState s;
    if (!q.next())
        return s;
    s.found = true;
    s.sdbh = q.value(0).toString();
    s.posjh = q.value(1).toString();
    s.bcrq = q.value(2).toDate();
    s.bcmc = q.value(3).toString();
    s.handedOver = q.value(4).toString() == QLatin1String("Y");
    s.approved = q.value(5).toString() == QLatin1String("Y");
    return s;
}

// An empty text cast to time would fail on the server, so a missing time is bound as null.
QVariant timeOrNull(const QString &text) { return text.trimmed().isEmpty() ? QVariant() : QVariant(text.trimmed()); }

bool exists(QSqlDatabase db, const QString &sql, const QVariantMap &params)
{
    QSqlQuery q = exec(db, sql, params);
    return q.next() && q.value(0).toBool();
}

// One map serves kShiftExists, kOpenShiftExists and kShiftHasSales, each of which names only the
// placeholders it needs. The id is that of the shift to leave out of the search.
QVariantMap keyParams(const QString &sdbh, const QString &posjh, const QDate &bcrq, const QString &bcmc, qint64 id)
{
    return {{QStringLiteral("sdbh"), sdbh},
            {QStringLiteral("posjh"), posjh},
            {QStringLiteral("bcrq"), bcrq},
            {QStringLiteral("bcmc"), bcmc},
            {QStringLiteral("id"), id}};
}

// Carries what the insert and the update have in common; modifyShift adds the id. The opener is
// taken from cur_user, not from the ShiftOpening. An empty float becomes "0", because the cast to
// numeric would fail on empty text.
QVariantMap shiftParams(const ShiftOpening &s)
{
    return {{QStringLiteral("sdbh"), s.sdbh},
            {QStringLiteral("sdmc"), s.sdmc},
            {QStringLiteral("posjh"), s.posjh},
            {QStringLiteral("bcrq"), s.bcrq},
            {QStringLiteral("bcmc"), s.bcmc},
            {QStringLiteral("kssj"), timeOrNull(s.kssj)},
            {QStringLiteral("jssj"), timeOrNull(s.jssj)},
            {QStringLiteral("je"), s.je.isEmpty() ? QStringLiteral("0") : s.je},
            {QStringLiteral("kbybh"), cur_user.czybh},
            {QStringLiteral("kbyxm"), cur_user.czyxm}};
}

const QString &openShiftMessage(ShiftScope scope)
{
    return scope == ShiftScope::ThisPos ? kThisPosOpenShift : kAnyPosOpenShift;
}

/// A unique index of sp_poskbb that another workstation's row violated.
void explainUniqueViolation(const DbError &e, ShiftScope scope)
{
    // 23505 is PostgreSQL's code for a unique violation, and the index name in the message tells
    // which rule was broken. On any other error this returns without throwing, so the caller has
    // to rethrow the original itself.
    if (e.sqlState != QLatin1String("23505"))
        return;
    if (e.message.contains(QLatin1String("sp_poskbb_shift")))
        throw Refusal(kShiftTaken, QStringLiteral("ComboBox11"));
    if (e.message.contains(QLatin1String("sp_poskbb_open")))
        throw Refusal(openShiftMessage(scope));
}

// Amounts go into the JSON as text in the amount format, so the server reads exact decimals and
// not the digits of a double.
QString amountText(double v) { return decimalText(v, cur_sz.je); }

/// The refusals of a step by the shift's state, in this order: gone, open,
/// handed over, approved, not approved; an empty text lets that state pass.
struct StateRule {
    QString missing, open, handedOver, approved, notApproved;
};

// Throws at the first text that applies, so the order decides what the operator reads. For an open
// shift under kApprovalRule, found passes, then the open text is thrown and approval is never
// looked at. For an approved shift under kHandoverRule, the handed-over text is empty and passes,
// then the approved text is thrown.
void refuseState(const ShiftState &s, const StateRule &rule)
{
    if (!s.found)
        throw Refusal(rule.missing);
    const QString &why = !s.handedOver ? rule.open : rule.handedOver;
    if (!why.isEmpty())
        throw Refusal(why);
    const QString &approval = s.approved ? rule.approved : rule.notApproved;
    if (!approval.isEmpty())
        throw Refusal(approval);
}

// The texts stand in the order missing, open, handed over, approved, not approved. Open and handed
// over are both empty here, which is what lets a handover be saved a second time until it is
// approved.
const StateRule kHandoverRule{kNoShiftChosen, {}, {}, kApprovedNoHandover, {}};
const StateRule kHandoverDeleteRule{kNothingToDelete, kNotHandedOverNoDelete, {}, kApprovedNoDelete, {}};
const StateRule kApprovalRule{kNothingToApprove, kNotHandedOverYet, {}, kApprovedAlready, {}};
const StateRule kReversalRule{kNothingToReverse, {}, {}, {}, kNotApprovedYet};
// The rules for modification and deletion need no text for approved: approval requires a handover,
// and a handed-over shift is refused before approval is looked at.
const StateRule kModificationRule{kNothingToModify, {}, kHandedOverNoModify, {}, {}};
const StateRule kDeletionRule{kNothingToDelete, {}, kHandedOverNoDelete, {}, {}};

// The state goes first: for a missing row the key fields are empty, and the search for sales would
// have nothing to look for. Shared by the check before the question and by the deletion itself.
void refuseDeletion(QSqlDatabase db, const ShiftState &s, qint64 id)
{
    refuseState(s, kDeletionRule);
    if (exists(db, kShiftHasSales, keyParams(s.sdbh, s.posjh, s.bcrq, s.bcmc, id)))
        throw Refusal(kSalesNoDelete);
}

/// Lines from sklb, hjje, jm, ys, ss, cyyy, kept: a line not kept counts
/// its amount due and has no reason yet.
QList<HandoverLine> linesOf(QSqlQuery q)
{
    QList<HandoverLine> lines;
    while (q.next()) {
        HandoverLine l;
        l.sklb = q.value(0).toString();
        l.hjje = q.value(1).toDouble();
        l.jm = q.value(2).toDouble();
        l.ys = q.value(3).toDouble();
        // Columns are read by position, so kProposedLines and kStoredLines must keep the same
        // order.
        const bool kept = q.value(6).toBool();
        l.ss = kept ? q.value(4).toDouble() : l.ys;
        l.cyyy = kept ? q.value(5).toString() : QString();
        // The difference is worked out again rather than read. A line not kept with ys 120 gets ss
        // 120 and so cy 0.
        settleHandoverLine(l);
        lines << l;
    }
    return lines;
}

/// Runs `step` on the shift row locked in a transaction of its own.
template <typename Step> void onLockedShift(QSqlDatabase db, qint64 id, Step step)
{
    // The commit is reached only if step returns; a Refusal or DbError thrown in it leaves before
    // that. For a missing row there is nothing to lock and step still runs with found false, so
    // each step must begin by refusing the state.
    Transaction tx(db);
    const ShiftState s = readShift(db, id, true);
    step(s);
    tx.commit();
}

} // namespace

// --- the next shift ------------------------------------------------------------------------

ShiftSlots shiftSlotsOf(const Taccess_pos &pos)
{
    // The position in this array is the slot number that proposeNextShift returns, so the order 01
    // to 04 matters.
    return {ShiftSlot{pos.bcmc01, pos.kssj01, pos.jssj01}, ShiftSlot{pos.bcmc02, pos.kssj02, pos.jssj02},
            ShiftSlot{pos.bcmc03, pos.kssj03, pos.jssj03}, ShiftSlot{pos.bcmc04, pos.kssj04, pos.jssj04}};
}

ShiftProposal proposeNextShift(const std::optional<NewestShift> &newest, const ShiftSlots &shifts,
                               const QDate &today)
{
    if (!newest)
        return {today, 0};
    // Only the first three slots are searched, since each match looks at slot i + 1; the fourth
    // name drops out of the loop to the next day. Example: newest is the second shift of 3 May, so
    // i is 1. If the third slot has a name the result is 3 May, slot 2; if it has none, 4 May,
    // slot 0.
    for (int i = 0; i < 3; ++i) {
        if (newest->bcmc != shifts[size_t(i)].name)
            continue;
        if (!shifts[size_t(i + 1)].name.isEmpty())
            return {newest->bcrq, i + 1};
        break;
    }
    return {newest->bcrq.addDays(1), 0};
}

std::optional<NewestShift> newestShift(QSqlDatabase db, const QString &sdbh, const QString &posjh)
{
    QSqlQuery q = exec(db, kNewestShift, {{"sdbh", sdbh}, {"posjh", posjh}});
    if (!q.next())
        return std::nullopt;
    return NewestShift{q.value(0).toDate(), q.value(1).toString()};
}

// --- opening -----------------------------------------------------------------------------------

QString typedAmount(const QString &typed, const QString &what, const QString &field)
{
    if (typed.trimmed().isEmpty())
        return QStringLiteral("0");
    bool ok = false;
    const double v = parseNumber(typed, &ok);
    if (!ok || !withinNumberLimit(v))
        throw Refusal(QStringLiteral("您输入的不是小数类型的") + what + QStringLiteral("!"), field);
    // The sign is tested after rounding. With a two-decimal format, -0.004 rounds to zero and is
    // accepted, while -0.01 is refused. Adding 0.0 turns -0.0 into 0.0, so no minus sign reaches
    // the stored text.
    const double rounded = roundByMask(v, cur_sz.je) + 0.0; // no negative zero
    if (rounded < 0)
        throw Refusal(what + QStringLiteral("不能小于零!"), field);
    return decimalText(rounded);
}

QString shopNameForShift(QSqlDatabase db, const QString &sdbh, const QString &field)
{
    QSqlQuery q = exec(db, kShop, {{"sdbh", sdbh}});
    if (!q.next())
        throw Refusal(kShopMissing, field);
    if (q.value(1).toString() == QLatin1String("Y"))
        throw Refusal(kShopDisabled, field);
    return q.value(0).toString();
}

qint64 openShift(QSqlDatabase db, const ShiftOpening &shift, ShiftScope scope)
{
    try {
        Transaction tx(db);
        // A copy, because for AllPos the shop name given by the caller is replaced by the stored
        // one.
        ShiftOpening s = shift;
        if (scope == ShiftScope::AllPos)
            s.sdmc = shopNameForShift(db, s.sdbh);
        // A new shift has no row of its own to leave out, hence -1 in place of an id.
        const QVariantMap key = keyParams(s.sdbh, s.posjh, s.bcrq, s.bcmc, -1);
        if (exists(db, kShiftExists, key))
            throw Refusal(kShiftTaken, QStringLiteral("ComboBox11"));
        if (exists(db, kOpenShiftExists, key))
            throw Refusal(openShiftMessage(scope));
        // The two checks above lock nothing, so two workstations can both pass them. The later
        // insert then breaks a unique index, and the catch block below turns that into the message
        // the check would have given.
        QSqlQuery q = exec(db, kInsertShift, shiftParams(s));
        q.next();
        const qint64 id = q.value(0).toLongLong();
        tx.commit();
        return id;
    } catch (const DbError &e) {
        explainUniqueViolation(e, scope);
        throw;
    }
}

// Read without a lock, so the answer can be out of date by the time the dialog closes; modifyShift
// tests the same rule again on the locked row.
void checkShiftModifiable(QSqlDatabase db, qint64 id) { refuseState(readShift(db, id, false), kModificationRule); }

void modifyShift(QSqlDatabase db, qint64 id, const ShiftOpening &shift, ShiftScope scope)
{
    try {
        Transaction tx(db);
        const ShiftState stored = readShift(db, id, true);
        refuseState(stored, kModificationRule);
        ShiftOpening s = shift;
        if (scope == ShiftScope::AllPos)
            s.sdmc = shopNameForShift(db, s.sdbh);
        // Letter case is ignored, so retyping a shop or POS number in other case is not a change
        // of key.
        const bool samePos = s.sdbh.compare(stored.sdbh, Qt::CaseInsensitive) == 0
                             && s.posjh.compare(stored.posjh, Qt::CaseInsensitive) == 0;
        const bool sameKey = samePos && s.bcmc.compare(stored.bcmc, Qt::CaseInsensitive) == 0 && s.bcrq == stored.bcrq;
        // With the key unchanged, times and float can be corrected even when the shift already has
        // sales, because those find their shift by shop, POS, date and name only.
        if (!sameKey) {
            // Looks for sales under the stored key, not the new one: they are the ones that would
            // lose their shift.
            if (exists(db, kShiftHasSales, keyParams(stored.sdbh, stored.posjh, stored.bcrq, stored.bcmc, id)))
                throw Refusal(kSalesNoRekey);
            // From here the new key counts, with the shift's own id left out.
            const QVariantMap key = keyParams(s.sdbh, s.posjh, s.bcrq, s.bcmc, id);
            if (exists(db, kShiftExists, key))
                throw Refusal(kShiftTaken, QStringLiteral("ComboBox11"));
            // an open shift moved onto a POS with an open shift of its own
            // would leave one of them behind the other at the counter
            if (!samePos && exists(db, kOpenShiftExists, key))
                throw Refusal(openShiftMessage(scope));
        }
        QVariantMap params = shiftParams(s);
        params.insert(QStringLiteral("id"), id);
        exec(db, kUpdateShift, params);
        tx.commit();
    } catch (const DbError &e) {
        explainUniqueViolation(e, scope);
        throw;
    }
}

void checkShiftDeletable(QSqlDatabase db, qint64 id) { refuseDeletion(db, readShift(db, id, false), id); }

void deleteShift(QSqlDatabase db, qint64 id)
{
    onLockedShift(db, id, [&](const ShiftState &s) {
        refuseDeletion(db, s, id);
        exec(db, kDeleteShift, {{"id", id}});
    });
}

// --- handover --------------------------------------------------------------------------------

void settleHandoverLine(HandoverLine &line)
{
    const QString &mask = cur_sz.je;
    line.hjje = roundByMask(line.hjje, mask);
    line.jm = roundByMask(line.jm, mask);
    line.ys = roundByMask(line.ys, mask);
    line.ss = roundByMask(line.ss, mask);
    // Taken from the rounded amounts, so the stored columns always add up: ys 100.00 and ss 98.50
    // give cy 1.50. A positive value means less was counted than was due, a negative one more.
    line.cy = roundByMask(line.ys - line.ss, mask);
}

void checkHandoverAllowed(QSqlDatabase db, qint64 id) { refuseState(readShift(db, id, false), kHandoverRule); }

// In a repeated handover the amounts due are summed afresh while the counted ones are kept. If 100
// was due and counted, and a sale of 20 has been approved since, the line shows ys 120, ss 100 and
// cy 20. A payment type without a stored line starts with ss equal to ys.
QList<HandoverLine> proposedHandoverLines(QSqlDatabase db, qint64 id)
{
    return linesOf(exec(db, kProposedLines, {{"id", id}, {"more", kMorePayments}}));
}

// Reads only what was saved, so a payment type disabled since then still appears and later sales
// do not.
QList<HandoverLine> storedHandoverLines(QSqlDatabase db, qint64 id)
{
    return linesOf(exec(db, kStoredLines, {{"id", id}}));
}

void saveHandover(QSqlDatabase db, qint64 id, const QList<HandoverLine> &lines, const QString &gxyblq)
{
    QJsonArray rows;
    // Each line is copied and settled again, so the caller's rounding and its cy are not relied
    // on. The JSON is finished before the row is locked, which keeps the lock short.
    for (HandoverLine l : lines) {
        settleHandoverLine(l);
        rows.append(QJsonObject{{QStringLiteral("sklb"), l.sklb},
                                {QStringLiteral("hjje"), amountText(l.hjje)},
                                {QStringLiteral("jm"), amountText(l.jm)},
                                {QStringLiteral("ys"), amountText(l.ys)},
                                {QStringLiteral("ss"), amountText(l.ss)},
                                {QStringLiteral("cy"), amountText(l.cy)},
                                {QStringLiteral("cyyy"), l.cyyy}});
    }
    const QString json = QString::fromUtf8(QJsonDocument(rows).toJson(QJsonDocument::Compact));
    onLockedShift(db, id, [&](const ShiftState &s) {
        refuseState(s, kHandoverRule);
        // The order matters: the old lines must go before the new ones come in, or both would
        // count, and kHandOver sums the table, so it has to run after the insert.
        exec(db, kDeleteLines, {{"id", id}});
        exec(db, kInsertLines, {{"id", id}, {"lines", json}});
        exec(db, kHandOver,
             {{"id", id}, {"czybh", cur_user.czybh}, {"czyxm", cur_user.czyxm},
              {"gxyblq", gxyblq.isEmpty() ? QStringLiteral("0") : gxyblq}});
    });
}

// Tests the state only. deleteHandover can still refuse after this has passed, when the POS has
// another open shift.
void checkHandoverDeletable(QSqlDatabase db, qint64 id) { refuseState(readShift(db, id, false), kHandoverDeleteRule); }

void deleteHandover(QSqlDatabase db, qint64 id)
{
    onLockedShift(db, id, [&](const ShiftState &s) {
        refuseState(s, kHandoverDeleteRule);
        // reopened, the shift would be a second open shift of its POS
        if (exists(db, kOpenShiftExists, keyParams(s.sdbh, s.posjh, s.bcrq, s.bcmc, id)))
            throw Refusal(kAnyPosOpenShift);
        // Lines and header change in the same transaction, so no reader finds a reopened shift
        // that still has handover lines.
        exec(db, kDeleteLines, {{"id", id}});
        exec(db, kReopen, {{"id", id}});
    });
}

void checkHandoverApprovable(QSqlDatabase db, qint64 id) { refuseState(readShift(db, id, false), kApprovalRule); }
void checkHandoverReversible(QSqlDatabase db, qint64 id) { refuseState(readShift(db, id, false), kReversalRule); }

void approveHandover(QSqlDatabase db, qint64 id)
{
    // Two approvals at once queue on the row lock; the second then reads sfsh 'Y' and is refused,
    // so the first approver's name and time stay.
    onLockedShift(db, id, [&](const ShiftState &s) {
        refuseState(s, kApprovalRule);
        exec(db, kApprove, {{"id", id}, {"czybh", cur_user.czybh}, {"czyxm", cur_user.czyxm}});
    });
}

void reverseHandover(QSqlDatabase db, qint64 id)
{
    onLockedShift(db, id, [&](const ShiftState &s) {
        refuseState(s, kReversalRule);
        exec(db, kReverse, {{"id", id}});
    });
}

} // namespace qv::pos
