// Cashier shifts: the proposal of the next shift, the opening with its
// refusals and races, modification and deletion, and the handover with its
// takings per payment type, deletion, approval and reversal.
#include "shell/cur_sz.h"
#include "shell/cur_user.h"
#include "support/admin_fixture.h"

#include "pos/pos_shifts.h"
#include "support/workstations.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

namespace {

using qv::pos::HandoverLine;
using qv::pos::ShiftOpening;
using qv::pos::ShiftScope;

// Turns the outcome of an action into a string that can be compared. A qv::Refusal becomes its
// text, and an action that goes through gives the empty string, so expecting QString() below means
// "not refused". Other exception types are not caught here and fail the test instead of passing
// for a refusal.
QString refusalOf(const std::function<void()> &f)
{
    try {
        f();
    } catch (const qv::Refusal &r) {
        return r.text;
    }
    return {};
}

TEST(ShiftProposal, FollowsTheShopsShifts)
{
    // Deliberately far from d: a proposal that took today's date instead of the newest shift's
    // would show up in each case that has a newest shift.
    const QDate today(2025, 3, 1);
    const QDate d(2025, 2, 10);
    // The fourth slot is empty, so the day ends after 丙: the next proposal has to wrap to the
    // first slot instead of pointing at index 3.
    const qv::pos::ShiftSlots three = {{{"甲", "08:00:00", "12:00:00"}, {"乙", "12:00:00", "18:00:00"},
                                        {"丙", "18:00:00", "23:00:00"}, {}}};
    const qv::pos::ShiftSlots one = {{{"甲", "", ""}, {}, {}, {}}};
    const qv::pos::ShiftSlots four = {{{"甲", "", ""}, {"乙", "", ""}, {"丙", "", ""}, {"丁", "", ""}}};
    struct Case {
        const char *what;
        std::optional<qv::pos::NewestShift> newest;
        qv::pos::ShiftSlots shifts;
        qv::pos::ShiftProposal expected;
    };
    // The number in each expected proposal is a zero-based slot index. After 乙 (index 1) of three
    // comes index 2 on the same date; after 丙 comes index 0 on 2025-02-11. With four slots 丙 is
    // not the last, so it leads to index 3 on the same date. A name found in no slot is treated
    // like the last shift of its day.
    const Case cases[] = {
        {"no row", std::nullopt, three, {today, 0}},
        {"after shift 1", qv::pos::NewestShift{d, "甲"}, three, {d, 1}},
        {"after shift 2", qv::pos::NewestShift{d, "乙"}, three, {d, 2}},
        {"after the last", qv::pos::NewestShift{d, "丙"}, three, {d.addDays(1), 0}},
        {"one shift only", qv::pos::NewestShift{d, "甲"}, one, {d.addDays(1), 0}},
        {"after shift 4", qv::pos::NewestShift{d, "丁"}, four, {d.addDays(1), 0}},
        {"after shift 3 of four", qv::pos::NewestShift{d, "丙"}, four, {d, 3}},
        {"a name of none", qv::pos::NewestShift{d, "夜班"}, three, {d.addDays(1), 0}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(qv::pos::proposeNextShift(c.newest, c.shifts, today), c.expected) << c.what;
}

class ShiftTest : public qvtest::AdminDbTest {
protected:
    void SetUp() override
    {
        AdminDbTest::SetUp();
        // cur_sz is program state outside the test database, so it is set again for each test.
        cur_sz.je = QStringLiteral("0.00");
        // S1 and S2 are enabled and S9 is disabled (sdty 'Y'). S8 is left out on purpose: the
        // opening test uses it as the shop that does not exist.
        run("insert into sp_sdxxb (sdbh, sdmc, sdty) values ('S1', '一店', 'N'), ('S2', '二店', 'N'),"
            " ('S9', '停店', 'Y')");
    }

    // The shop name is 一店 whatever sdbh says, so a row of S2 that ends up with 二店 proves that the
    // name came from the shop register. The empty end time is stored as null.
    ShiftOpening shift(const QString &sdbh, const QString &posjh, const QDate &bcrq, const QString &bcmc,
                       const QString &je = QStringLiteral("0"))
    {
        return {sdbh, QStringLiteral("一店"), posjh, bcrq, bcmc, QStringLiteral("08:00:00"), QString(), je};
    }
    qint64 open(const ShiftOpening &s, ShiftScope scope = ShiftScope::ThisPos)
    {
        return qv::pos::openShift(db(), s, scope);
    }
    // An empty result means the shift was opened after all, and its row then stays in the table
    // for the rest of the test.
    QString refusedOpening(const ShiftOpening &s, ShiftScope scope = ShiftScope::ThisPos)
    {
        return refusalOf([&] { open(s, scope); });
    }
    /// A sale or recharge of a shift with its payment rows "sklb:je:jm:ys".
    void seed(const QString &table, const QString &djbh, const QString &bcrq, const QString &bcmc,
              const QString &sfsh, const QString &sfzf, const QStringList &payments,
              const QString &posjh = QStringLiteral("01"))
    {
        // The shop is fixed to S1, so a seeded sale belongs to a shift of S1 with the same POS,
        // date and shift name. The table name goes in through arg() because SQL cannot bind an
        // identifier.
        qv::exec(db(),
                 QStringLiteral("insert into %1 (djbh, sdbh, posjh, bcrq, bcmc, sfsh, sfzf)"
                                " values (:djbh, 'S1', :posjh, :bcrq, :bcmc, :sfsh, :sfzf)")
                     .arg(table),
                 {{"djbh", djbh}, {"posjh", posjh}, {"bcrq", bcrq}, {"bcmc", bcmc}, {"sfsh", sfsh}, {"sfzf", sfzf}});
        // Sales and recharges keep their payments in separate tables; a table other than sp_posb
        // is taken for the recharge one.
        const QString payTable = table == QLatin1String("sp_posb") ? QStringLiteral("sp_posskb")
                                                                   : QStringLiteral("sp_pos_hyczjlskb");
        for (const QString &p : payments) {
            // All four parts must be present, since f[3] is read without a check. The amounts are
            // bound as text, hence the casts to numeric in the statement. An empty payment list
            // gives a sale without payment rows.
            const QStringList f = p.split(':');
            qv::exec(db(),
                     QStringLiteral("insert into %1 (djbh, sklb, je, jm, ys) values (:djbh, :sklb, cast(:je as numeric),"
                                    " cast(:jm as numeric), cast(:ys as numeric))")
                         .arg(payTable),
                     {{"djbh", djbh}, {"sklb", f[0]}, {"je", f[1]}, {"jm", f[2]}, {"ys", f[3]}});
        }
    }
    // Writes each line as sklb=hjje=jm=ys=ss=cy=cyyy. A line without a reason therefore ends in
    // "=", as the expected strings below do.
    static QStringList linesText(const QList<HandoverLine> &lines)
    {
        QStringList out;
        for (const HandoverLine &l : lines)
            out << QStringLiteral("%1=%2=%3=%4=%5=%6=%7")
                       .arg(l.sklb)
                       .arg(l.hjje)
                       .arg(l.jm)
                       .arg(l.ys)
                       .arg(l.ss)
                       .arg(l.cy)
                       .arg(l.cyyy);
        return out;
    }
};

TEST_F(ShiftTest, TypedAmountsAreRoundedOrRefused)
{
    struct Case {
        const char *typed, *stored, *message;
    };
    // Empty input counts as zero. The amount is rounded to two places before its sign is checked,
    // so -0.001 is accepted and stored as "0", without a minus sign, while -1 is refused.
    const Case cases[] = {
        {"", "0", ""},
        {"12.346", "12.35", ""},
        {"abc", "", "您输入的不是小数类型的开班零钱!"},
        {"-1", "", "开班零钱不能小于零!"},
        {"-0.001", "0", ""}, // rounds to zero
    };
    for (const Case &c : cases) {
        QString stored;
        // When typedAmount throws, the assignment never takes place and stored stays empty; that
        // is why the refused cases expect "" there.
        const QString refusal = refusalOf([&] {
            stored = qv::pos::typedAmount(QString::fromUtf8(c.typed), QStringLiteral("开班零钱"), "Edit23");
        });
        EXPECT_EQ(refusal, QString::fromUtf8(c.message)) << c.typed;
        EXPECT_EQ(stored, QString::fromUtf8(c.stored)) << c.typed;
    }
}

TEST_F(ShiftTest, OpeningRefusesASecondOpenShiftAndTheSameShift)
{
    const QDate d(2025, 2, 10);
    const qint64 id = open(shift("S1", "01", d, "早班", "12.35"));
    // Beside the values passed in, the row shows what the opening adds: the operator's number,
    // both state flags at N, and the opening time. The end time given as an empty string reads
    // back as null.
    EXPECT_EQ(rows("select sdbh, posjh, bcrq, bcmc, kssj::text, coalesce(jssj::text, '-'), je, kbybh, jbbs, sfsh,"
                   " cj_kbrq is not null from sp_poskbb"),
              QStringList{"S1=01=2025-02-10=早班=08:00:00=-=12.35=00000=N=N=true"});
    // an open shift of the POS, in either window's words
    EXPECT_EQ(refusedOpening(shift("S1", "01", d, "晚班")), qv::pos::kThisPosOpenShift);
    // The same rule refuses in both scopes; the scope picks the wording.
    EXPECT_EQ(refusedOpening(shift("S1", "01", d, "晚班"), ShiftScope::AllPos), qv::pos::kAnyPosOpenShift);
    // the same shift, also once handed over (and in another letter case)
    qv::pos::saveHandover(db(), id, {}, "0");
    // With the first shift handed over, the rule against a second open shift no longer applies, so
    // this refusal comes from the repeated shop, POS, date and shift name alone. "s1" matches the
    // stored "S1".
    EXPECT_EQ(refusedOpening(shift("s1", "01", d, "早班")), qv::pos::kShiftTaken);
    // other POS and shops are free
    EXPECT_NO_THROW(open(shift("S1", "02", d, "早班")));
    // The same opening was refused above while 早班 was open; after the handover it goes through.
    EXPECT_NO_THROW(open(shift("S1", "01", d, "晚班")));
    // any POS: the shop from the register, which must exist and be enabled
    EXPECT_EQ(refusedOpening(shift("S8", "03", d, "早班"), ShiftScope::AllPos), qv::pos::kShopMissing);
    // POS 03 has no shift yet, so nothing but the shop check can refuse here and in the S8 case.
    EXPECT_EQ(refusedOpening(shift("S9", "03", d, "早班"), ShiftScope::AllPos), qv::pos::kShopDisabled);
    ShiftOpening other = shift("S2", "03", d, "早班");
    // In the any-POS scope the name passed in is ignored: the row gets 二店 from the register.
    other.sdmc = "typed";
    const qint64 s2 = open(other, ShiftScope::AllPos);
    EXPECT_EQ(rows(QStringLiteral("select sdmc from sp_poskbb where id = %1").arg(s2)), QStringList{"二店"});
}

// Two workstations opening at once: the second's checks ran before the first
// committed, so the unique indexes decide, and the loser gets the message.
TEST_F(ShiftTest, ConcurrentOpeningsLeaveOneShift)
{
    const QDate d(2025, 2, 10);
    struct Case {
        const char *theirs, *ours, *message;
    };
    // The first case breaks both rules, the same shift twice and two open shifts on one POS, and
    // must report the repeated shift. The second case has different shift names, so it can only
    // hit the rule of one open shift.
    const Case cases[] = {{"早班", "早班", "此POS机已经开过此班次了!"},
                          {"早班", "晚班", "此POS机存在未交班的班次,请到本机POS交班界面交班后再开班!"}};
    int n = 0;
    for (const Case &c : cases) {
        // Each case uses its own POS number, because the row committed by the case before stays in
        // the table and would refuse the next opening without any race.
        const QString posjh = QStringLiteral("0%1").arg(++n);
        // the other workstation has inserted and commits once this one waits on the index
        std::atomic<bool> inserted{false};
        qvtest::Workstation other;
        other.start(m_dbName, "other", [&](QSqlDatabase o) {
            // Until this transaction commits, its row is invisible to the checks of the opening
            // below. That opening passes them, and its insert then blocks on the unique index.
            qv::Transaction tx(o);
            qv::exec(o, "insert into sp_poskbb (sdbh, posjh, bcrq, bcmc) values ('S1', :posjh, :bcrq, :bcmc)",
                     {{"posjh", posjh}, {"bcrq", d}, {"bcmc", QString::fromUtf8(c.theirs)}});
            // Set after the insert and before the commit, so the main thread starts its opening
            // exactly while the row is pending.
            inserted = true;
            // Holds the commit back until one session waits on a lock. The answer is returned as
            // "raced" or "no race", so a run in which the two openings did not overlap cannot pass
            // as a tested race.
            const bool waited = qvtest::lockWaiters(o, 1);
            tx.commit();
            return waited ? QStringLiteral("raced") : QStringLiteral("no race");
        });
        // The second condition ends the wait if the other workstation finishes without reaching
        // the flag; otherwise this loop would never stop.
        while (!inserted && !other.done)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        const QString refusal = refusedOpening(shift("S1", posjh, d, QString::fromUtf8(c.ours)));
        // The result is written on the other thread, so it may be read only after the join.
        other.join();
        EXPECT_EQ(other.result, "raced") << c.ours; // this insert waited on the index
        EXPECT_EQ(refusal, QString::fromUtf8(c.message)) << c.ours;
        EXPECT_EQ(rows(QStringLiteral("select count(*) from sp_poskbb where posjh = '%1'").arg(posjh)),
                  QStringList{"1"});
    }
}

// Sales refer to their shift by shop, POS, date and shift name, not by its id. Changing one of
// these would detach the sales, while the opening amount can change freely.
TEST_F(ShiftTest, ModifyingAShiftWithSalesKeepsItsKey)
{
    const QDate d(2025, 2, 10);
    const qint64 id = open(shift("S1", "01", d, "早班"));
    seed("sp_posb", "XP1", "2025-02-10", "早班", "Y", "N", {"现金:10:0:10"});
    // Another operator than the one who opened the shift: the modification replaces kbybh along
    // with the amount.
    cur_user.czybh = "00007";
    qv::pos::modifyShift(db(), id, shift("S1", "01", d, "早班", "50"), ShiftScope::ThisPos);
    EXPECT_EQ(rows("select je, kbybh from sp_poskbb"), QStringList{"50=00007"});
    EXPECT_EQ(refusalOf([&] {
                  qv::pos::modifyShift(db(), id, shift("S1", "01", d.addDays(1), "早班"), ShiftScope::ThisPos);
              }),
              qv::pos::kSalesNoRekey);
    // a void sale does not hold the key
    run("update sp_posb set sfzf = 'Y'");
    EXPECT_NO_THROW(qv::pos::modifyShift(db(), id, shift("S1", "01", d.addDays(1), "早班"), ShiftScope::ThisPos));
    // handed over: neither modified nor deleted
    qv::pos::saveHandover(db(), id, {}, "0");
    EXPECT_EQ(refusalOf([&] { qv::pos::checkShiftModifiable(db(), id); }), qv::pos::kHandedOverNoModify);
    EXPECT_EQ(refusalOf([&] { qv::pos::deleteShift(db(), id); }), qv::pos::kHandedOverNoDelete);
}

TEST_F(ShiftTest, AnyPosModificationDoesNotMoveAnOpenShiftOntoAnotherOpenShift)
{
    const QDate d(2025, 2, 10);
    // Two shifts may be open at once because they are on different POS. The move tried below must
    // not bring them together on POS 02.
    open(shift("S1", "02", d, "早班"));
    const qint64 id = open(shift("S1", "01", d, "早班", "5"));
    // The target is 晚班, not the 早班 already on POS 02, so the rule against repeating a shift cannot
    // be what refuses.
    const QString refusal = refusalOf(
        [&] { qv::pos::modifyShift(db(), id, shift("S1", "02", d, "晚班"), ShiftScope::AllPos); });
    EXPECT_EQ(refusal, qv::pos::kAnyPosOpenShift);
    EXPECT_EQ(refusalOf([&] { qv::pos::modifyShift(db(), id, shift("S9", "05", d, "早班"), ShiftScope::AllPos); }),
              qv::pos::kShopDisabled);
    // A free POS of an enabled shop is accepted, and the shop name follows the register: 二店,
    // although shift() passes 一店.
    qv::pos::modifyShift(db(), id, shift("S2", "03", d, "晚班", "5"), ShiftScope::AllPos);
    EXPECT_EQ(rows("select sdbh, sdmc, posjh, bcmc from sp_poskbb order by id"),
              (QStringList{"S1=一店=02=早班", "S2=二店=03=晚班"}));
}

TEST_F(ShiftTest, DeletionIsRefusedWhenASaleCameMeanwhile)
{
    const QDate d(2025, 2, 10);
    const qint64 id = open(shift("S1", "01", d, "早班"));
    // This is the check made before the question is asked. It passes, so the refusal further down
    // must come from deleteShift looking again.
    EXPECT_EQ(refusalOf([&] { qv::pos::checkShiftDeletable(db(), id); }), QString());
    // the question is on screen while the counter sells in this shift
    seed("sp_posb", "XP1", "2025-02-10", "早班", "N", "N", {});
    // A sale that is neither approved nor paid is enough to keep the shift. Once voided, it no
    // longer does.
    EXPECT_EQ(refusalOf([&] { qv::pos::deleteShift(db(), id); }), qv::pos::kSalesNoDelete);
    run("update sp_posb set sfzf = 'Y'");
    qv::pos::deleteShift(db(), id);
    EXPECT_EQ(rows("select count(*) from sp_poskbb"), QStringList{"0"});
    // Deleting a shift that is already gone is refused with a message and does not pass silently
    // as a success.
    EXPECT_EQ(refusalOf([&] { qv::pos::deleteShift(db(), id); }), qv::pos::kNothingToDelete);
}

class HandoverTest : public ShiftTest {
protected:
    void SetUp() override
    {
        ShiftTest::SetUp();
        // Card is enabled and 旧卡 disabled (ty 'Y'). The sale below pays with "CARD", which shows
        // that takings find their payment type whatever the letter case.
        run("insert into sp_pos_sklbb (sklb, kjj, kjj_ch, px, ty) values ('Card', '', '', 7, 'N'),"
            " ('旧卡', '', '', 8, 'Y')");
        // Opened with the shop, POS, date and shift name that the seeded sales carry, which is
        // what ties them to this id.
        id = open(shift("S1", "01", QDate(2025, 2, 10), "早班"));
        seed("sp_posb", "XP1", "2025-02-10", "早班", "Y", "N", {"现金:50:0:50", "积分:15:0:15"});
        seed("sp_posb", "XP2", "2025-02-10", "早班", "Y", "N", {"现金:30:0:30", "CARD:7:0:7", "旧卡:9:0:9"});
        seed("sp_posb", "XP3", "2025-02-10", "早班", "Y", "Y", {"现金:25:0:25"});          // void
        seed("sp_posb", "XP4", "2025-02-10", "早班", "N", "N", {"现金:4:0:4"});            // not approved
        seed("sp_posb", "XP5", "2025-02-11", "早班", "Y", "N", {"现金:3:0:3"});            // another date
        seed("sp_posb", "XP6", "2025-02-10", "早班", "Y", "N", {"现金:6:0:6"}, "02");      // another POS
        // Approved and in the right shift, yet 更多收款 gets no handover line, and neither does the
        // disabled 旧卡 of XP2. The 8 and the 9 are missing from the totals too.
        seed("sp_posb", "XP7", "2025-02-10", "早班", "Y", "N", {"更多收款:8:0:8"});
        // A recharge counts with the sales of its shift. Its 减免 payment is waived in full: je 2
        // less jm 2 leaves ys 0.
        seed("sp_pos_hyczjlb", "XY1", "2025-02-10", "早班", "Y", "N", {"现金:35:0:35", "减免:2:2:0"});
    }
    qint64 id = 0;
};

TEST_F(HandoverTest, TakingsPerPaymentTypeAndTheirHandover)
{
    // Cash is 50 + 30 from the sales and 35 from the recharge, 115 in all. Payment types without
    // takings still get a line of zeros, and ss starts equal to ys so that cy is 0.
    const QStringList proposed = {"Card=7=0=7=7=0=",  "会员卡=0=0=0=0=0=", "减免=2=2=0=0=0=",
                                  "积分=15=0=15=15=0=", "现金=115=0=115=115=0=", "购物卷=0=0=0=0=0="};
    QList<HandoverLine> lines = qv::pos::proposedHandoverLines(db(), id);
    // the database's order of the names, whatever it is, with the rows above
    QStringList got = linesText(lines);
    QStringList sorted = got;
    std::sort(sorted.begin(), sorted.end());
    QStringList want = proposed;
    std::sort(want.begin(), want.end());
    EXPECT_EQ(sorted, want);

    for (HandoverLine &l : lines)
        if (l.sklb == QStringLiteral("现金")) {
            l.ss = 100;
            l.cyyy = "少收";
            // Must run after ss is changed: it works out cy as ys less ss, here 115 - 100 = 15.
            qv::pos::settleHandoverLine(l);
            EXPECT_EQ(l.cy, 15);
        }
    qv::pos::saveHandover(db(), id, lines, "12.35");
    // The shift carries the sums of its lines: hjje 7 + 2 + 15 + 115 = 139, less jm 2 gives ys
    // 137. Counted are 7 + 15 + 100 = 122, which leaves cy 15.
    EXPECT_EQ(rows("select jbbs, jbybh, hjje, jm, ys, ss, cy, gxyblq, cj_jbrq is not null from sp_poskbb"),
              QStringList{"Y=00000=139=2=137=122=15=12.35=true"});
    EXPECT_EQ(rows("select sklb, ss, cy, cyyy from sp_poskbmxb where sklb = '现金'"), QStringList{"现金=100=15=少收"});
    EXPECT_EQ(rows("select count(*) from sp_poskbmxb"), QStringList{"6"});

    // a repeated handover keeps the counted amounts and reasons, with the takings of now
    seed("sp_posb", "XP8", "2025-02-10", "早班", "Y", "N", {"现金:5:0:5"});
    lines = qv::pos::proposedHandoverLines(db(), id);
    // The due amount grows by the new sale to 120 while the stored count stays 100, so the
    // difference becomes 20 and the reason is kept.
    EXPECT_TRUE(linesText(lines).contains("现金=120=0=120=100=20=少收"));
    qv::pos::saveHandover(db(), id, lines, "0");
    EXPECT_EQ(rows("select hjje, ss, cy from sp_poskbb"), QStringList{"144=122=20"});
    // Still six: saving again replaces the lines of the shift and does not add a second set.
    EXPECT_EQ(rows("select count(*) from sp_poskbmxb"), QStringList{"6"});

    // deleting the handover opens the shift again, with zero totals and no lines
    qv::pos::deleteHandover(db(), id);
    EXPECT_EQ(rows("select jbbs, coalesce(jbybh, '-'), hjje, jm, ys, ss, cy, gxyblq from sp_poskbb"),
              QStringList{"N=-=0=0=0=0=0=0"});
    EXPECT_EQ(rows("select count(*) from sp_poskbmxb"), QStringList{"0"});
    // and a new handover starts from the amounts due again
    lines = qv::pos::proposedHandoverLines(db(), id);
    // With the stored lines gone there is no earlier count to keep, so ss is again the full 120
    // and the reason is empty.
    EXPECT_TRUE(linesText(lines).contains("现金=120=0=120=120=0="));
}

TEST_F(HandoverTest, StepsFollowTheShiftsState)
{
    using qv::pos::approveHandover;
    using qv::pos::deleteHandover;
    using qv::pos::reverseHandover;
    // Fits saveHandover, which also takes lines and an amount, to the two-argument form that the
    // step table calls.
    auto saveIt = [&](QSqlDatabase d, qint64 i) { qv::pos::saveHandover(d, i, {}, "0"); };
    struct Step {
        const char *what;
        std::function<void(QSqlDatabase, qint64)> run;
        QString message;
        const char *state; ///< jbbs=sfsh afterwards
    };
    // The steps share one shift and run in order, each starting from the state the one before
    // left. A refused step must therefore show the same state as its predecessor.
    const Step steps[] = {
        {"approve an open shift", approveHandover, qv::pos::kNotHandedOverYet, "N=N"},
        {"reverse an open shift", reverseHandover, qv::pos::kNotApprovedYet, "N=N"},
        {"delete an open shift's handover", deleteHandover, qv::pos::kNotHandedOverNoDelete, "N=N"},
        {"hand over", saveIt, QString(), "Y=N"},
        {"approve", approveHandover, QString(), "Y=Y"},
        {"approve twice", approveHandover, qv::pos::kApprovedAlready, "Y=Y"},
        {"hand over an approved shift", saveIt, qv::pos::kApprovedNoHandover, "Y=Y"},
        {"delete an approved handover", deleteHandover, qv::pos::kApprovedNoDelete, "Y=Y"},
        {"reverse", reverseHandover, QString(), "Y=N"},
        {"reverse twice", reverseHandover, qv::pos::kNotApprovedYet, "Y=N"},
        {"delete the handover", deleteHandover, QString(), "N=N"},
    };
    for (const Step &s : steps) {
        EXPECT_EQ(refusalOf([&] { s.run(db(), id); }), s.message) << s.what;
        EXPECT_EQ(rows("select jbbs, sfsh from sp_poskbb"), QStringList{QString::fromUtf8(s.state)}) << s.what;
    }
    // The reversal also cleared the approver, so nothing of the approval is left on the shift.
    EXPECT_EQ(rows("select coalesce(shrbh, '-') from sp_poskbb"), QStringList{"-"});
    // The fixture has a single shift, so id + 1 belongs to no row; each action has its own message
    // for that.
    EXPECT_EQ(refusalOf([&] { approveHandover(db(), id + 1); }), qv::pos::kNothingToApprove);
    EXPECT_EQ(refusalOf([&] { saveIt(db(), id + 1); }), qv::pos::kNoShiftChosen);
}

TEST_F(HandoverTest, DeletingAHandoverNeverGivesThePosTwoOpenShifts)
{
    // Handing over the morning shift frees the POS for the evening one. Deleting that handover
    // would reopen the morning shift beside it, so it is refused and the evening shift stays the
    // one open shift.
    qv::pos::saveHandover(db(), id, {}, "0");
    open(shift("S1", "01", QDate(2025, 2, 10), "晚班"));
    EXPECT_EQ(refusalOf([&] { qv::pos::deleteHandover(db(), id); }), qv::pos::kAnyPosOpenShift);
    EXPECT_EQ(rows("select count(*) from sp_poskbb where jbbs = 'N'"), QStringList{"1"});
}

} // namespace
