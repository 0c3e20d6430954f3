// Purchase returns (CT) and exchanges (CH): the posting of stock, thsl/hhsl and
// the receipt's done flags as a table of cases, two workstations approving one
// return, approval money with the payment voucher of negative amounts and its
// removal, the save's checks through the window, an update keeping what
// vouchers booked, and the settings windows.
#include "purchase/purchase_edit_fixture.h"
#include "shell/cur_sz.h"
#include "support/posting_cases.h"
#include "support/workstations.h"

#include "documents/doc_questions.h"
#include "documents/doc_state.h"
#include "platform/core/format.h"
#include "platform/grid/datagrid.h"
#include "purchase/purchase_families.h"
#include "purchase/purchase_kinds.h"
#include "purchase/sp_cghhgl.h"
#include "purchase/sp_cghhgladd.h"
#include "purchase/sp_cghhglsz.h"
#include "purchase/sp_cgthgl.h"
#include "purchase/sp_cgthgladd.h"
#include "purchase/sp_cgthglsz.h"
#include "shell/sp_doc_settings.h"

#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QMenu>
#include <QRadioButton>
#include <QToolButton>

namespace {

using qv::docs::DocStep;

// --- the posting functions -------------------------------------------------------------

// An approved receipt CJ2612010001 of 24 bottles of G1 into warehouse 01
// (approved by the case's first call), and a saved document `num` of the
// receipt tables taking `sl` `unit` of G1 back out of 01, its line naming the
// receipt's line.
#define RECEIPT                                                                                                    \
    "insert into sp_cgjhb (djbh, kdrq, ckbh, ckmc) values ('CJ2612010001', '2026-12-01', '01', '主仓库');"          \
    "insert into sp_cgjhjlb (djbh, spbh, spdwmc, sl, dj, je) values ('CJ2612010001', 'G1', '瓶', 24, 2, 48);"
// The line is an insert-select over the receipt's lines, so RECEIPT must have run first, and the
// document gets one line for each line the receipt has at that moment. With no receipt line it
// gets a header alone. `yddh` is free text while `ydid` is always taken from CJ2612010001, which
// lets a case make the two disagree. `sl` is pasted in unquoted and also multiplied by the price
// 2, so it must be a plain SQL number.
#define ANSWER(num, spbh, unit, sl, yddh)                                                                          \
    "insert into sp_cgjhb (djbh, kdrq, ckbh, ckmc) values ('" num "', '2026-12-02', '01', '主仓库');"               \
    "insert into sp_cgjhjlb (djbh, spbh, spdwmc, sl, dj, je, yddh, ydid) select '" num "', '" spbh "', '" unit     \
    "', " sl ", 2, 2 * " sl ", '" yddh "', id from sp_cgjhjlb where djbh = 'CJ2612010001';"
// Fixes the return's number to CT2612010001, the number kApprove, kReverse and kReceiptState spell
// out. A case with another number has to use ANSWER and its own calls.
#define RETURNED(unit, sl) RECEIPT ANSWER("CT2612010001", "G1", unit, sl, "CJ2612010001")

// Comes first in the cases that read kReceiptState: it brings in the 24 bottles, and in SQL a
// missing stock row would make the subquery null and with it the whole concatenated text.
const char *const kApproveReceipt = "select cgjh_sh('CJ2612010001')";
const char *const kApprove = "select cgth_sh('CT2612010001')";
const char *const kReverse = "select cgth_fs('CT2612010001')";

// The receipt line's thsl|hhsl, the receipt's sfone sftwo, G1's stock in 01
// and the return's flags.
const char *const kReceiptState =
    "select trim_scale(l.thsl) || '|' || trim_scale(l.hhsl) || '|' || h.sfone || h.sftwo || '|'"
    " || (select trim_scale(kcsl) from sp_spkcb where spbh = 'G1' and ckbh = '01') || '|'"
    " || coalesce((select sfsh || sfzf from sp_cgjhb where djbh = 'CT2612010001'), '-')"
    " from sp_cgjhjlb as l join sp_cgjhb as h on h.djbh = l.djbh where h.djbh = 'CJ2612010001'";
// Every line's document, executed quantities and what approval booked.
const char *const kLines = "select djbh, trim_scale(thsl), trim_scale(hhsl), coalesce(trim_scale(gz_ydsl)::text, '-')"
                           " from sp_cgjhjlb order by id";

// Each row gives the name, the setup SQL, the calls in order, the refusal expected ("" for none),
// the query and its rows. One 箱 counts as 12 瓶: returning 2 箱 puts 24 into thsl, which reaches the
// receipt's 24, so sfone becomes Y and stock falls to 0. Four bottles leave thsl 4, sfone N and
// stock 20. Where a call is refused, the state still shows what the earlier calls did:
// ApprovingTwice keeps 12 returned and 12 in stock.
const qvtest::PostingCase kPostingCases[] = {
    {"TwoCasesLowerStockBy24AndFinishTheReceipt", RETURNED("箱", "2"), {kApproveReceipt, kApprove}, "",
     kReceiptState, {"24|0|YN|0|YN"}},
    {"FourBottlesInTheReceiptsUnit", RETURNED("瓶", "4"), {kApproveReceipt, kApprove}, "", kReceiptState,
     {"4|0|NN|20|YN"}},
    {"OtherGoodsBookNothing", RECEIPT ANSWER("CT2612010001", "G2", "瓶", "4", "CJ2612010001"),
     {kApproveReceipt, kApprove}, "", kReceiptState, {"0|0|NN|24|YN"}},
    {"NamingAnotherReceiptBooksNothing",
     RECEIPT ANSWER("CT2612010001", "G1", "瓶", "4", "CJ2612010002")
         "insert into sp_cgjhb (djbh, kdrq, ckbh) values ('CJ2612010002', '2026-12-01', '01');",
     {kApproveReceipt, kApprove}, "", kReceiptState, {"0|0|NN|20|YN"}},
    {"ReceiptLineDeletedIsPassedOver", RETURNED("瓶", "4") "delete from sp_cgjhjlb where djbh = 'CJ2612010001';",
     {kApprove}, "", kLines, {"CT2612010001=0=0=0"}},
    {"ReversalOpensTheReceiptAgain", RETURNED("箱", "2"), {kApproveReceipt, kApprove, kReverse}, "",
     kReceiptState, {"0|0|NN|24|NN"}},
    {"VoidOpensTheReceiptAgain", RETURNED("箱", "2"),
     {kApproveReceipt, kApprove, "select cgth_zf('CT2612010001')"}, "", kReceiptState, {"0|0|NN|24|YY"}},
    {"DoneByHandStaysDone", RETURNED("瓶", "4") "update sp_cgjhb set sfone = 'Y' where djbh = 'CJ2612010001';",
     {kApproveReceipt, kApprove, kReverse}, "", kReceiptState, {"0|0|YN|24|NN"}},
    {"ExchangeBooksHhslAndSftwo", RECEIPT ANSWER("CH2612010001", "G1", "箱", "2", "CJ2612010001"),
     {kApproveReceipt, "select cghh_sh('CH2612010001')"}, "", kReceiptState, {"0|24|NY|0|-"}},
    {"ReversalExactAfterTheUnitChanged", RETURNED("箱", "1"),
     {kApproveReceipt, kApprove, "update sp_sp_dwb set sntwo = 6 where spbh = 'G1' and dwmc = '箱'", kReverse}, "",
     kReceiptState, {"0|0|NN|24|NN"}},
    {"ApprovingTwice", RETURNED("箱", "1"), {kApproveReceipt, kApprove, kApprove}, "此单据已经审核过了,不能再审核了!",
     kReceiptState, {"12|0|NN|12|YN"}},
    {"ExchangeNumberThroughTheReturns", RECEIPT ANSWER("CH2612010001", "G1", "箱", "1", "CJ2612010001"),
     {kApproveReceipt, "select cgth_sh('CH2612010001')"}, "没有要审核的数据!", kReceiptState, {"0|0|NN|24|-"}},
    {"ReturnNumberThroughTheReceipts", RETURNED("箱", "1"), {kApproveReceipt, "select cgjh_sh('CT2612010001')"},
     "没有要审核的数据!", kReceiptState, {"0|0|NN|24|NN"}},
    {"NoWarehouse", RETURNED("箱", "1") "update sp_cgjhb set ckbh = null where djbh = 'CT2612010001';",
     {kApproveReceipt, kApprove}, "出库仓库不能为空!", kReceiptState, {"0|0|NN|24|NN"}},
    // a return's line naming a line of another return books nothing there
    {"NamingAReturnBooksNothing",
     RETURNED("瓶", "4") ANSWER("CT2612010002", "G1", "瓶", "1", "CT2612010001")
         "update sp_cgjhjlb set ydid = (select id from sp_cgjhjlb where djbh = 'CT2612010001')"
         " where djbh = 'CT2612010002';",
     {kApproveReceipt, kApprove, "select cgth_sh('CT2612010002')"}, "", kLines,
     {"CJ2612010001=4=0=-", "CT2612010001=0=0=4", "CT2612010002=0=0=0"}},
};

// Carries one table row as the test's parameter. The tests written out below take no parameter, so
// they sit on a fixture of their own.
class ReturnPosting : public qvtest::PostingCaseTest<PurchaseDb> {};

TEST_P(ReturnPosting, Case)
{
    runCase();
}
// The row's name becomes part of the test's name. GoogleTest wants such names unique and made of
// letters, digits and underscores, so a new row's name may have no spaces or dashes.
INSTANTIATE_TEST_SUITE_P(Table, ReturnPosting, ::testing::ValuesIn(kPostingCases),
                         [](const auto &info) { return std::string(info.param.name); });

class ReturnPostingDb : public PurchaseDb {};

// Lines of one batch kept per warehouse leave that batch's stock row; the
// history rows name the kind.
TEST_F(ReturnPostingDb, AttributesKeptPerWarehouseLeaveTheirOwnRows)
{
    // Has to run before the setup below, whose inserts and updates already name the attribute
    // column zd0001.
    qv::callPosting(db(), QStringLiteral("spsx_cj"), {"zd0001", "文字(100以内)", "ck"});
    // The receipt has two lines, 24 bottles without an attribute and 10 of 'B', so ANSWER produces
    // two return lines. The update turns both into 'B' and cuts their link to the receipt, and the
    // delete keeps the one with the lowest id. What remains is a single return line of 3 bottles
    // of 'B'.
    run(RECEIPT "insert into sp_cgjhjlb (djbh, spbh, spdwmc, sl, dj, je, zd0001) values"
                " ('CJ2612010001', 'G1', '瓶', 10, 2, 20, 'B');" ANSWER("CT2612010001", "G1", "瓶", "3", "")
                    "update sp_cgjhjlb set zd0001 = 'B', yddh = null, ydid = null where djbh = 'CT2612010001';"
                    "delete from sp_cgjhjlb where djbh = 'CT2612010001' and id <> (select min(id) from sp_cgjhjlb"
                    " where djbh = 'CT2612010001');");
    ASSERT_EQ(post(QStringLiteral("cgjh_sh"), QStringLiteral("CJ2612010001")), "");
    ASSERT_EQ(post(QStringLiteral("cgth_sh"), QStringLiteral("CT2612010001")), "");
    // Only the 'B' row pays for the return: 10 - 3 = 7, while the row without an attribute keeps
    // its 24.
    EXPECT_EQ(rows("select coalesce(zd0001, ''), trim_scale(kcsl) from sp_spkcb where spbh = 'G1'"
                   " order by coalesce(zd0001, '')"),
              (QStringList{"=24", "B=7"}));
    EXPECT_EQ(rows("select djlx, cz, trim_scale(cksl) from sp_spkclslsb where djbh = 'CT2612010001'"),
              QStringList{"采购退货=审核=3"});
    ASSERT_EQ(post(QStringLiteral("cgth_fs"), QStringLiteral("CT2612010001")), "");
    EXPECT_EQ(rows("select coalesce(zd0001, ''), trim_scale(kcsl) from sp_spkcb where spbh = 'G1'"
                   " order by coalesce(zd0001, '')"),
              (QStringList{"=24", "B=10"}));
    // Reversal adds a second history row and leaves the approval's row in place, so the order by
    // id shows both steps in sequence.
    EXPECT_EQ(value("select string_agg(cz, ',' order by id) from sp_spkclslsb where djbh = 'CT2612010001'"),
              "审核,反审");
}

// Two workstations approve one return at once: the second waits for the
// first's lock on the header and is then refused; the stock moves once.
TEST_F(ReturnPostingDb, TwoWorkstationsApprovingOneReturnPostOnce)
{
    run(RETURNED("箱", "1"));
    ASSERT_EQ(post(QStringLiteral("cgjh_sh"), QStringLiteral("CJ2612010001")), "");
    QSqlDatabase holder = openSecond(QStringLiteral("holder"));
    // A row lock taken with "for update" lasts until its transaction ends, so the holder needs an
    // open transaction to keep both approvals waiting.
    auto tx = std::make_unique<qv::Transaction>(holder);
    qv::exec(holder, "select 1 from sp_cgjhb where djbh = 'CT2612010001' for update");
    // Each approval gets a thread and a connection of its own, because a call blocked on the lock
    // would otherwise stop the test itself, and one session does not wait for its own locks.
    qvtest::Workstation first, second;
    first.start(m_dbName, QStringLiteral("first"),
                [this](QSqlDatabase on) { return post(QStringLiteral("cgth_sh"), QStringLiteral("CT2612010001"), on); });
    // The second approval starts only once the first is seen waiting. Without this the order of
    // the two would be left to thread timing, and the joined result below could come out the other
    // way round.
    ASSERT_TRUE(qvtest::lockWaiters(db(), 1));
    second.start(m_dbName, QStringLiteral("second"),
                 [this](QSqlDatabase on) { return post(QStringLiteral("cgth_sh"), QStringLiteral("CT2612010001"), on); });
    // Both must be queued before the lock is let go, otherwise the second might start after the
    // first had finished and nothing would have competed.
    ASSERT_TRUE(qvtest::lockWaiters(db(), 2));
    // Ending the holder's transaction releases the header row and lets the queue move.
    tx.reset();
    // The results are filled in by the threads, so both are joined before either result is read.
    first.thread.join();
    second.thread.join();
    // The text before the bar is the first workstation's result, empty for success; the refusal
    // must stand after it.
    EXPECT_EQ(QStringList({first.result, second.result}).join('|'), "|此单据已经审核过了,不能再审核了!");
    // One 箱 is 12 bottles, so a single posting leaves thsl 12 and stock 24 - 12 = 12. A double
    // posting would show 24 and 0.
    EXPECT_EQ(value(kReceiptState), "12|0|NN|12|YN");
}

// --- approval money ------------------------------------------------------------------------

class ReturnMoney : public PurchaseListDb {
protected:
    /// The return CT2612010001 of 10 bottles of G1 worth `ze`, `cxyje` paid
    /// back, stock of 100 in 01.
    void savedReturn(const QString &ze, const QString &cxyje)
    {
        // Tests call this once per case within one database, so it removes everything the previous
        // case left, including the settings rows. A case that needs the switch off must therefore
        // set it after this call.
        run("delete from sp_fkdjlb; delete from sp_fkdb; delete from sp_cgjhjlb; delete from sp_cgjhb;"
            "delete from sp_spkclslsb; delete from sp_spkcb; delete from sp_kdszb;");
        // The approved receipt supplies the 100 bottles in stock, so an approved return of 10
        // reads as 90 in state(). It is a separate document that the return does not name.
        saveDoc(QStringLiteral("sp_cgjh"), QStringLiteral("CJ2612010009"), {{"G1", "瓶", "100", "200"}});
        ASSERT_EQ(post(QStringLiteral("cgjh_sh"), QStringLiteral("CJ2612010009")), "");
        saveDoc(QStringLiteral("sp_cgjh"), QStringLiteral("CT2612010001"), {{"G1", "瓶", "10", ze}});
        // Writes the total and the amount paid back onto the saved header; these two figures
        // decide whether approval writes a voucher and for how much.
        setPayment(QStringLiteral("sp_cgjhb"), QStringLiteral("CT2612010001"), ze, cxyje);
    }
    qv::docs::DocStepResult step(DocStep s, QList<qv::docs::DocQuestion> *asked = nullptr)
    {
        // Runs the real step with its questions answered by the table, so no window is needed. The
        // questions are collected in `asked` when the caller passes a list.
        return qv::docs::runStep(db(), qv::currentLogin(), qv::purchase::returnKind(), s,
                                 QStringLiteral("CT2612010001"), qv::docs::tableAnswerer({}, true, asked));
    }
    /// The return's flags|yje|sfcw|names a voucher|G1's stock.
    QString state()
    {
        // The voucher part is a comparison and prints as true or false; the coalesce makes a null
        // cwdh and an empty one both count as naming no voucher. The stock subquery has no
        // warehouse condition, so it relies on G1 having a single stock row.
        return value("select h.sfsh || h.sfzf || '|' || trim_scale(h.yje) || '|' || h.sfcw || '|'"
                     " || (coalesce(h.cwdh, '') <> '') || '|' || (select trim_scale(kcsl) from sp_spkcb"
                     " where spbh = 'G1') from sp_cgjhb as h where h.djbh = 'CT2612010001'");
    }
    QStringList vouchers()
    {
        // The inner join yields one row for each voucher line, so a voucher header left without
        // lines would not appear. That is why the tests check removal by counting sp_fkdb
        // directly.
        return rows("select v.lx, v.djlx, trim_scale(v.ze), v.sfsh, v.yddh, v.wldwbh, l.dh, trim_scale(l.ze),"
                    " trim_scale(l.yje), trim_scale(l.wje), trim_scale(l.bckje), trim_scale(l.hsje)"
                    " from sp_fkdb as v join sp_fkdjlb as l on l.djbh = v.djbh order by v.djbh");
    }
    // Only an explicit row with bt 'N' turns the money off. With no row at all, as savedReturn
    // leaves it, approval does write vouchers.
    void switchOff() { run("insert into sp_kdszb (gjz, mc, bt) values ('cgthgl_cw', '收款', 'N')"); }
};

// Approve (the confirmation alone is asked), reverse (money, stock and the
// voucher back), approve again and void.
TEST_F(ReturnMoney, ApprovalWritesTheNegativeVoucherAndReversalAndVoidRemoveIt)
{
    struct Case {
        const char *name, *ze, *cxyje;
        bool switchOff;
        const char *approved; ///< state()
        const char *voucher;  ///< vouchers(); "" none
    };
    // The document holds the money as a positive yje, the voucher as negative amounts. In
    // PaidBackInPart yje is 40 and the voucher's ze -40; its line carries the whole return of
    // -100, with -40 booked now and -100 - (-40) = -60 left over. Only the full 100 turns sfcw to
    // Y. An amount of 0.001 formats as zero and leaves no voucher, just as the switch does.
    const Case cases[] = {
        {"RefundFormatsAsZero", "100", "0.001", false, "YN|0|N|false|90", ""},
        {"SwitchOff", "100", "40", true, "YN|0|N|false|90", ""},
        {"PaidBackInFull", "100", "100", false, "YN|100|Y|true|90",
         "应付款=自动生成=-100=Y=CT2612010001=S01=CT2612010001=-100=0=-100=-100=0"},
        {"PaidBackInPart", "100", "40", false, "YN|40|N|true|90",
         "应付款=自动生成=-40=Y=CT2612010001=S01=CT2612010001=-100=0=-100=-40=-60"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        savedReturn(QString::fromLatin1(c.ze), QString::fromLatin1(c.cxyje));
        // Must follow savedReturn, which empties sp_kdszb and would wipe the switch again.
        if (c.switchOff)
            switchOff();
        QList<qv::docs::DocQuestion> asked;
        const qv::docs::DocStepResult r = step(DocStep::Approve, &asked);
        ASSERT_TRUE(r.done) << r.message.toStdString();
        ASSERT_EQ(asked.size(), 1);
        EXPECT_EQ(asked[0].text, "审核过后,商品的库存数量将会相应的减少,单据将不能修改与删除,真的要审核吗?");
        EXPECT_EQ(state(), c.approved);
        EXPECT_EQ(vouchers(), *c.voucher ? QStringList{QString::fromUtf8(c.voucher)} : QStringList{});

        ASSERT_TRUE(step(DocStep::Reverse).done);
        // The stock returns to 100 and cwdh no longer names a voucher, so the document can be
        // approved a second time as if new.
        EXPECT_EQ(state(), "NN|0|N|false|100");
        EXPECT_EQ(value("select count(*) from sp_fkdb"), "0");
        ASSERT_TRUE(step(DocStep::Approve).done);
        ASSERT_TRUE(step(DocStep::Void).done);
        // Void gives back stock and money as reversal does, but leaves the approval flag standing:
        // YY here against NN after a reversal.
        EXPECT_EQ(state(), "YY|0|N|false|100");
        EXPECT_EQ(value("select count(*) from sp_fkdb"), "0");
    }
}

// Between approval and reversal the voucher was reversed in the voucher list
// (the money is taken back once), or the switch was turned off (the voucher
// named in cwdh still goes, after the question naming it).
TEST_F(ReturnMoney, ReversalTakesBackWhatTheVoucherStillBooks)
{
    struct Case {
        const char *name;
        std::function<void()> meanwhile;
        const char *before; ///< state() before the reversal
    };
    // Reversing the voucher on its own already takes yje from 40 to 0 while cwdh still names it,
    // so subtracting the 40 once more would end at -40. With the switch turned off the 40 is still
    // booked and has to be taken back by the return's reversal, whatever the setting now says.
    const Case cases[] = {
        {"VoucherReversedElsewhere",
         [this] { ASSERT_EQ(post(QStringLiteral("fkd_fs"), value("select djbh from sp_fkdb")), ""); },
         "YN|0|N|true|90"},
        {"SwitchTurnedOff", [this] { switchOff(); }, "YN|40|N|true|90"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        savedReturn(QStringLiteral("100"), QStringLiteral("40"));
        ASSERT_TRUE(step(DocStep::Approve).done);
        // Read before the reversal, which clears cwdh and deletes the voucher; the number is
        // needed afterwards to check the question's text.
        const QString yf = value("select cwdh from sp_cgjhb where djbh = 'CT2612010001'");
        c.meanwhile();
        EXPECT_EQ(state(), c.before);
        QList<qv::docs::DocQuestion> asked;
        ASSERT_TRUE(step(DocStep::Reverse, &asked).done);
        // The first question is the ordinary confirmation of the step, the second the one about
        // the voucher. It is asked in both cases, even when the voucher has already been reversed.
        ASSERT_EQ(asked.size(), 2);
        EXPECT_EQ(asked[1].text, QStringLiteral("由于此单据自动生成了已审核的付款单") + yf
                                     + QStringLiteral(",反审将会自动删除掉此付款单,真的要反审吗?"));
        EXPECT_EQ(state(), "NN|0|N|false|100");
        EXPECT_EQ(value("select count(*) from sp_fkdb"), "0");
    }
}

// The voucher cannot be written: the stock and the money stay as they were.
TEST_F(ReturnMoney, AFailingVoucherRollsTheStockBack)
{
    savedReturn(QStringLiteral("100"), QStringLiteral("40"));
    // The trigger makes the database itself refuse every voucher insert, so the approval fails for
    // a reason that none of its own checks could catch beforehand.
    run("create function refuse_vouchers() returns trigger language plpgsql as"
        " $$ begin raise exception 'no vouchers'; end $$;"
        "create trigger refuse_vouchers before insert on sp_fkdb for each row execute function refuse_vouchers()");
    const qv::docs::DocStepResult r = step(DocStep::Approve);
    EXPECT_FALSE(r.done);
    EXPECT_EQ(state(), "NN|0|N|false|100");
    // The history is checked besides the stock figure, because a posting that was undone by a
    // counter-entry would also show 100 but would leave rows here.
    EXPECT_EQ(value("select count(*) from sp_spkclslsb where djbh = 'CT2612010001'"), "0");
}

// --- the edit window -----------------------------------------------------------------------

class ReturnEdit : public PurchaseEditDb {};

TEST_F(ReturnEdit, SaveChecksRefuseWithTheirMessages)
{
    const auto set = setText;
    // The two numbers are the quantity and price of the line, so 10 and 10 make a total of 100:
    // paying back 100 is accepted and 100.01 refused. The tax rate is tested the same way on both
    // sides of its limit, 1000 and 1000.01. An empty message means the save goes through.
    const QList<SaveCase> cases = {
        {"money equals total", 10, 10, set("Edit70", "100"), ""},
        {"money a cent above", 10, 10, set("Edit70", "100.01"), "收款金额不正常,收款金额应为不大于单据总额的正数或零!"},
        {"money negative", 10, 10, set("Edit70", "-1"), "收款金额不能小于零!"},
        {"money not a number", 10, 10, set("Edit70", "abc"), "您输入的不是小数类型的收款金额!"},
        {"unknown payment method", 1, 1, set("ComboBox67", "支票"), "没有这个支付方式,请从下拉框中选择!"},
        {"unknown account", 1, 1, set("ComboBox68", "农行"), "没有这个帐户名称,请从下拉框中选择!"},
        {"warehouse empty", 1, 1, set("ComboBox120", ""), "出库仓库不能为空!"},
        {"warehouse unknown", 1, 1, set("ComboBox120", "外仓"), "出库仓库不存在!"},
        {"tax rate 1000", 1, 1, set("Edit91", "1000"), ""},
        {"tax rate 1000.01", 1, 1, set("Edit91", "1000.01"), "税率(%)不能大于1000!"},
        {"tax rate text", 1, 1, set("Edit91", "abc"), "您输入的不是小数类型的税率(%)!"},
        {"stopped supplier", 1, 1, set("Edit3", "S02"), "这个供应商编号已经被停用,不能再用!"},
        {"contact of another supplier", 1, 1, contactOfAnotherSupplier(), "没有这个联系人,请从下拉框中选择!"},
    };
    // fillReceipt supplies an otherwise valid header, so a message can only come from the one
    // field the case changes.
    expectSaveOutcomes<Tsp_cgthgladd_frm>(cases, [this](qv::docs::DocEditWindow &w) { fillReceipt(w); });
}

// 收款管理 hidden by the switch: the amount saved is 0, method and account empty.
TEST_F(ReturnEdit, HiddenMoneyGroupSavesNoMoney)
{
    // The key belongs to the exchanges (cghhgl_), not to the returns (cgthgl_), and the row is in
    // place before the window opens.
    run("insert into sp_kdszb (gjz, mc, bt) values ('cghhgl_cw', '收款', 'N')");
    auto w = open<Tsp_cghhgladd_frm>("add");
    EXPECT_EQ(w->windowTitle(), "添加采购换货");
    fillReceipt(*w);
    // isVisibleTo asks whether the group would show if the window did, so the check does not
    // depend on the window being on screen.
    EXPECT_FALSE(qvtest::child<QGroupBox>(w.get(), "GroupBox53")->isVisibleTo(w.get()));
    // The hidden fields are filled on purpose: if they stayed empty, the zero and the empty texts
    // found after saving would prove nothing.
    combo(w.get(), "ComboBox67")->setEditText("现金");
    edit(w.get(), "Edit70")->setText("5");
    addLine(*w, "G1", 2, 10);
    // Drops messages recorded while the window was opened and filled, so that only those of the
    // save are compared.
    rec().clear();
    w->SpeedButton2Click();
    EXPECT_EQ(rec().texts(), QStringList{});
    // 2 × 10 gives the total 20. The entered 5 and 现金 are gone, the warehouse chosen by name is
    // stored as 01, and a new document starts with all its done flags N and nothing booked.
    EXPECT_EQ(rows("select left(djbh, 2), trim_scale(cxyje), coalesce(zffs, ''), coalesce(zhmc, ''), ckbh,"
                   " trim_scale(ze), sfone || sftwo || sfcw || trim_scale(yje) from sp_cgjhb"),
              QStringList{"CH=0===01=20=NNN0"});
}

// An update keeps what payment vouchers booked; one approved or deleted
// meanwhile is refused.
TEST_F(ReturnEdit, UpdateKeepsTheMoneyBookedAndRefusesAStaleReturn)
{
    struct Case {
        const char *name, *meanwhile, *message;
    };
    const Case cases[] = {
        {"Kept", "", ""},
        {"ApprovedMeanwhile", "update sp_cgjhb set sfsh = 'Y'", "此单据已经审核了,不能修改!"},
        {"DeletedMeanwhile", "delete from sp_cgjhjlb; delete from sp_cgjhb", "此单据已经删除了,不能修改!"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        run("delete from sp_cgjhb; delete from sp_cgjhjlb;");
        saveDoc("sp_cgjh", "CT2612010001", {{"G1", "瓶", "4", "40"}});
        // Gives the return a booked amount and a voucher number that no field entry produces, so
        // an update that rewrote the whole header from the window would lose them.
        run("update sp_cgjhb set ze = 40, yje = 7, cwdh = 'YF2612010001', sfcw = 'N', sfone = 'N', sftwo = 'N'");
        qv::Dataset header;
        // The header is read before the change made meanwhile, so the window works on a copy that
        // is out of date by the time it saves.
        header.open(db(), "select * from sp_cgjhb");
        auto w = open<Tsp_cgthgladd_frm>("update", &header);
        EXPECT_EQ(w->windowTitle(), "修改采购退货");
        qv::Dataset *ds = w->lines()->lines();
        // Raising the quantity from 4 to 5 at a price of 10 moves the total from 40 to 50, which
        // shows that the save really wrote something.
        ds->edit();
        ds->setValue("sl", 5);
        ds->post();
        // Done on a second connection after the window has opened and before it saves, as another
        // workstation would. The save has to look at the stored row again to notice it.
        if (*c.meanwhile)
            qv::exec(openSecond("other"), QString::fromUtf8(c.meanwhile));
        rec().clear();
        w->SpeedButton2Click();
        if (!*c.message) {
            EXPECT_EQ(rec().texts(), QStringList{});
            EXPECT_EQ(rows("select trim_scale(ze), trim_scale(yje), cwdh, sfcw from sp_cgjhb"),
                      QStringList{"50=7=YF2612010001=N"});
        } else {
            EXPECT_EQ(rec().texts(), QStringList{QString::fromUtf8(c.message)});
        }
    }
}

// The line sources: 采购进货 (the receipt picker), the supplier's links,
// recent receipts and stock.
TEST_F(ReturnEdit, WindowOffersItsLineSources)
{
    auto w = open<Tsp_cgthgladd_frm>("add");
    // Each entry is the action's object name with '+' for enabled or '-' for disabled, so the
    // comparison covers order, presence and state together.
    QStringList items;
    for (QAction *a : w->lines()->sourceMenu()->actions())
        items << a->objectName() + QLatin1Char(a->isEnabled() ? '+' : '-');
    EXPECT_EQ(items, (QStringList{"N2+", "MenuItem2+", "N4+", "N3+"}));
}

// A line added to a return by its goods number, priced by the settings rows:
// the discount rules with the goods' own (0.9) and the supplier's (0.8)
// discount, never-discounted goods, the discount hidden, the default line,
// and the stock cost price "8" of 出库仓库 (when it cannot be had: no line).
TEST_F(ReturnEdit, LinePricing)
{
    struct Case {
        const char *name, *setup;
        const char *line; ///< "sl×dj×zk=je" of the new line; "" no line
        bool discountShown = true;
        const char *warehouse = "主仓库";
    };
    // A new line has quantity 0, so its money is 0 whatever the price. The goods' price is 2.6;
    // rule 3 picks the goods' discount 0.9 and rule 4 the supplier's 0.8, while spbdz 'Y' forces 1
    // even under rule 4. With the discount hidden the factor is 1 as well. StockCostPrice replaces
    // 2.6 with the 2.35 stored for warehouse 01.
    const Case cases[] = {
        {"Default", "", "0×2.6×1=0"},
        {"Rule3GoodsFirst", "insert into sp_kdszb (gjz, mc, bt, sz) values ('cgthgl_zk', '折扣', 'Y', '3')",
         "0×2.6×0.9=0"},
        {"Rule4SupplierFirst", "insert into sp_kdszb (gjz, mc, bt, sz) values ('cgthgl_zk', '折扣', 'Y', '4')",
         "0×2.6×0.8=0"},
        {"NeverDiscounted",
         "insert into sp_kdszb (gjz, mc, bt, sz) values ('cgthgl_zk', '折扣', 'Y', '4');"
         "update sp_spb set spbdz = 'Y' where spbh = 'G1'",
         "0×2.6×1=0"},
        {"DiscountHidden", "insert into sp_kdszb (gjz, mc, bt, sz, cs) values ('cgthgl_zk', '折扣', 'N', '1', '1')",
         "0×2.6×1=0", false},
        {"StockCostPrice",
         "insert into sp_kdszb (gjz, mc, bt, sz) values ('cgthgl_dj', '单价', 'N', '8');"
         "insert into sp_spkcb (ckbh, spbh, kcsl, kcdj) values ('01', 'G1', 10, 2.35)",
         "0×2.35×1=0"},
        {"StockCostOfAnUnknownWarehouse",
         "insert into sp_kdszb (gjz, mc, bt, sz) values ('cgthgl_dj', '单价', 'N', '8')", "", true, "外仓"},
    };
    // Set once, since no case changes the supplier. The settings and the goods' own fields are
    // reset inside the loop because cases do change them. The stock row from StockCostPrice stays
    // behind, which does not matter to the last case as it asks for another warehouse.
    run("update sp_wldwb set zk = 0.8 where wldwbh = 'S01'");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        run("delete from sp_kdszb; update sp_spb set spzk = 0.9, spbdz = 'N' where spbh = 'G1';");
        if (*c.setup)
            run(c.setup);
        auto w = open<Tsp_cgthgladd_frm>("add");
        fillReceipt(*w);
        // Comes after fillReceipt, which chooses a warehouse of its own and would overwrite the
        // case's.
        combo(w.get(), "ComboBox120")->setEditText(QString::fromUtf8(c.warehouse));
        rec().clear();
        qv::docs::DocLines *l = w->lines();
        l->codeBox()->setText("G1");
        l->SpeedButton7Click();
        qv::Dataset *ds = l->lines();
        if (!*c.line) {
            EXPECT_EQ(ds->recordCount(), 0);
            EXPECT_EQ(rec().texts(), QStringList{"没有这个仓库:外仓,取不到库存成本价!"});
            continue;
        }
        ASSERT_EQ(ds->recordCount(), 1);
        const auto line = [ds] {
            return ds->text("sl") + "×" + ds->text("dj") + "×" + ds->text("zk") + "=" + ds->text("je");
        };
        EXPECT_EQ(line(), QString::fromUtf8(c.line));
        EXPECT_EQ(l->discountShown(), c.discountShown);
        // The quantity is changed because the zero line says nothing about the calculation. With 3
        // bottles the default gives 3 × 2.6 = 7.8, rule 3 gives 7.02 and the stock cost price
        // 7.05.
        ds->edit();
        ds->setValue("sl", 3);
        ds->post();
        EXPECT_EQ(ds->num("je"), qv::roundByMask(3 * ds->num("dj") * ds->num("zk"), cur_sz.je));
    }
}

// --- the list windows ----------------------------------------------------------------------

// The lists show their documents' columns, and the lines', in their order;
// what the payment vouchers booked (yje) is formatted for printing, not shown.
TEST_F(ReturnEdit, ListsShowTheirColumns)
{
    const auto fields = [](qv::DataGrid *g) {
        QStringList out;
        for (int i = 0; i < g->columnCount(); ++i)
            out << g->column(i)->fieldName();
        return out.join(',');
    };
    const QString headers = "djbh,kdrq,ckmc,wldwbh,wldwmc,ze,bbmc,hsl,jzfs,fkqx,zffs,zhmc,cxyje,cwdh,wldwdh,dz,yb,dh,"
                            "shouji,zk,cz,lxr_xm,lxr_bm,lxr_lxdh,lxr_shouji,sfsh,shrxm,sfzf,zfrxm,jbrxm,czyxm,czrq,"
                            "shrq,zfrq,bz";
    const QString lines = "spbh,spmc,spgg,spflmc,spdwmc,sl,dj,zk,je,sptxm,wldwlh,yddh,bz";
    run("insert into sp_cgjhb (djbh, kdrq, yje) values ('CT2612010001', '2026-12-01', 2.5),"
        " ('CH2612010001', '2026-12-01', 2.5)");
    // Set before the two windows are built, so the mask is there when their queries load and 2.5
    // comes out as 2.50.
    cur_sz.je = "0.00";
    Tsp_cgthgl_frm returns;
    Tsp_cghhgl_frm exchanges;
    // The casts give both pointers one type; a braced list of two different pointer types would
    // not compile in a range-for.
    for (qv::docs::DocListWindow *list :
         {static_cast<qv::docs::DocListWindow *>(&returns), static_cast<qv::docs::DocListWindow *>(&exchanges)}) {
        SCOPED_TRACE(list->objectName().toStdString());
        EXPECT_EQ(fields(list->DBGridEh1), headers);
        EXPECT_EQ(fields(list->DBGridEh2), lines);
        // The two documents share one table and each list is opened on its own kind. The amount is
        // read from the query because the grid has no yje column.
        EXPECT_EQ(list->headerQuery()->text("yje"), "2.50");
    }
}

// --- settings ----------------------------------------------------------------------------------

TEST_F(ReturnEdit, SettingsRoundTrip)
{
    // A null prints as '~' and so stays distinct from an empty text. In LIKE the prefix's final
    // underscore matches any single character.
    const auto family = [this](const char *prefix) {
        return rows(QStringLiteral("select gjz, mc, bt, coalesce(sz, '~'), coalesce(cs, '~') from sp_kdszb"
                                   " where gjz like '%1%' order by gjz")
                        .arg(QLatin1String(prefix)));
    };
    {
        // Saving the untouched dialog reports success but stores no row: the defaults are
        // represented by the absence of rows, which is also how the pricing and money tests above
        // obtain them.
        Tsp_cgthglsz_frm dlg;
        dlg.FormShow();
        EXPECT_EQ(dlg.checkBox("CheckBox53")->text(), "关闭收款管理");
        dlg.SpeedButton1Click();
        EXPECT_EQ(rec().texts(), QStringList{"数据保存成功!"});
        EXPECT_EQ(family("cgthgl_"), QStringList{});
    }
    struct Case {
        const char *name;
        std::function<void(qv::docs::DocSettingsDialog &)> set;
        const char *message;
        QStringList rows;
    };
    // RadioButton22 is stored as sz 2 with its figure 0.85 in cs. A refused entry, such as a
    // discount of 1.2, must leave the table empty, so the expected rows are none and not just a
    // missing discount row.
    const QList<Case> cases{
        {"UniformDiscount",
         [](auto &d) {
             d.radioButton("RadioButton22")->setChecked(true);
             d.lineEdit("Edit22")->setText("0.85");
         },
         "数据保存成功!", {"cghhgl_zk=折扣=Y=2=0.85"}},
        {"DiscountAboveOne",
         [](auto &d) {
             d.radioButton("RadioButton22")->setChecked(true);
             d.lineEdit("Edit22")->setText("1.2");
         },
         "折扣应在0到1之间,不能大于1!", {}},
        {"NegativeQuantity", [](auto &d) { d.lineEdit("Edit92")->setText("-1"); }, "数量不能小于零!", {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        run("delete from sp_kdszb");
        rec().clear();
        Tsp_cghhglsz_frm dlg;
        dlg.FormShow();
        c.set(dlg);
        dlg.SpeedButton1Click();
        EXPECT_EQ(rec().texts(), QStringList{QString::fromUtf8(c.message)});
        EXPECT_EQ(family("cghhgl_"), c.rows);
    }

    // 不显示折扣 hides zk in both list grids at once
    run("delete from sp_kdszb");
    Tsp_cgthgl_frm list;
    qv::DataGrid *headers = list.findChild<qv::DataGrid *>(QStringLiteral("DBGridEh1"));
    qv::DataGrid *lines = list.findChild<qv::DataGrid *>(QStringLiteral("DBGridEh2"));
    ASSERT_TRUE(headers && lines);
    // Makes sure the columns exist before the save; the last two checks dereference them.
    ASSERT_TRUE(headers->columnByField("zk") && lines->columnByField("zk"));
    Tsp_cgthglsz_frm dlg;
    // Hands the dialog the open list's grids, so that its save can hide the column without the
    // list being opened again.
    dlg.setListGrids(headers, lines);
    dlg.FormShow();
    dlg.checkBox("CheckBox33")->setChecked(true);
    // Called by hand because setChecked does not emit Qt's clicked signal.
    dlg.CheckBox33Click();
    dlg.SpeedButton1Click();
    // The stored row has bt 'N' with sz and cs 1, the same form the DiscountHidden pricing case
    // inserts directly, so dialog and edit window are tested against one format.
    EXPECT_EQ(family("cgthgl_zk"), QStringList{"cgthgl_zk=折扣=N=1=1"});
    EXPECT_FALSE(headers->columnByField("zk")->isVisible());
    EXPECT_FALSE(lines->columnByField("zk")->isVisible());
}

} // namespace

#undef RECEIPT
#undef ANSWER
#undef RETURNED
