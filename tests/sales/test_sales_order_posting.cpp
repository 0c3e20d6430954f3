// Sales order posting and its advance receipt voucher: xsdd_sh/fs/zf as
// posting cases over quotation lines, two workstations approving one order,
// and the list's approval, reversal and void with the voucher they write and
// remove (whatever the switch says now, taking back only what the voucher
// still books).
#include "sales/sales_fixture.h"

#include "support/posting_cases.h"
#include "support/workstations.h"

#include "platform/dataset/dataset.h"
#include "platform/db/db.h"
#include "sales/sp_xsddgl.h"

#include <chrono>
#include <thread>

namespace {

// Checks that approving a sales order books its quantities onto the quotation lines it came from,
// and that reversal and void take them back. The table cases run posting functions in sequence on
// small hand-made rows, then compare a possible refusal and the rows of one query. The second
// fixture, SalesOrderApproval, saves an order through saveDoc and presses the buttons of a real
// list window, reading the database afterwards to follow the receipt voucher. One test there
// leaves the window out and sets two connections against each other on the same order. The SQL
// macros serve both fixtures, so they are undefined only at the end.
class SalesOrderPosting : public qvtest::PostingCaseTest<SalesDb> {};

TEST_P(SalesOrderPosting, Case)
{
    runCase();
}

// Quotation XB1 with a line of 24 瓶 of G1 and one of 10 瓶 of G2; quotation
// XB2 with 5 瓶 of G1; an order XD1 whose line names `source` (the quotation
// line of G1 in XB1 unless told otherwise) as quotation `yddh`.
#define QUOTATIONS                                                                                           \
    "insert into sp_xsbjb (djbh, sfsh) values ('XB1', 'Y'), ('XB2', 'Y');"                                   \
    "insert into sp_xsbjjlb (djbh, spbh, spdwmc, sl) values ('XB1', 'G1', '瓶', 24), ('XB1', 'G2', '瓶', 10),"  \
    " ('XB2', 'G1', '瓶', 5);"                                                                                \
    "insert into sp_xsddb (djbh, kdrq) values ('XD1', '2026-12-01');"
// The insert selects from sp_xsbjjlb, so ydid is the id of the quotation line that `source`
// matches at that moment, and no match inserts no order line. Goods, unit and yddh are given
// separately from `source`, which lets a case point at a line that disagrees with them. The
// arguments are pasted between literals, so each must be a string literal, quantities included.
#define ORDER_LINE(spbh, unit, sl, yddh, source)                                                              \
    "insert into sp_xsddjlb (djbh, spbh, spdwmc, sl, yddh, ydid) select 'XD1', '" spbh "', '" unit "', " sl   \
    ", '" yddh "', id from sp_xsbjjlb where " source ";"
#define G1_OF_XB1 "djbh = 'XB1' and spbh = 'G1'"
// ddsl of every quotation line, then each quotation's done flag, then what
// the order lines recorded
#define BOOKED                                                                                               \
    "select * from (select djbh || spbh || '=' || trim_scale(ddsl) from sp_xsbjjlb order by djbh, spbh) as a" \
    " union all select * from (select djbh || sfone from sp_xsbjb order by djbh) as b"                       \
    " union all select * from (select 'gz=' || coalesce(trim_scale(gz_ydsl)::text, '-') from sp_xsddjlb"     \
    " order by id) as c"

// Every case lists the full state, so a booking on the wrong line shows up too. Two 箱 of G1 book
// 24, so quantities are converted to the quotation line's unit, here 12 瓶 to the 箱. XB1 turns to Y
// only when G1 has 24 and G2 has 10. The reversal case raises G2 from 10 to 11 in between and
// expects 1 left: the recorded gz_ydsl is subtracted, ddsl is not reset. "gz=-" means that record
// is null again.
INSTANTIATE_TEST_SUITE_P(
    Cases, SalesOrderPosting,
    ::testing::Values(
        qvtest::PostingCase{"SameUnit", QUOTATIONS ORDER_LINE("G1", "瓶", "24", "XB1", G1_OF_XB1),
                            {"select xsdd_sh('XD1')"}, "", BOOKED,
                            {"XB1G1=24", "XB1G2=0", "XB2G1=0", "XB1N", "XB2N", "gz=24"}},
        qvtest::PostingCase{"OtherUnitOfTheGoods", QUOTATIONS ORDER_LINE("G1", "箱", "2", "XB1", G1_OF_XB1),
                            {"select xsdd_sh('XD1')"}, "", BOOKED,
                            {"XB1G1=24", "XB1G2=0", "XB2G1=0", "XB1N", "XB2N", "gz=24"}},
        qvtest::PostingCase{"AllLinesOrderedSetsDone",
                            QUOTATIONS ORDER_LINE("G1", "箱", "2", "XB1", G1_OF_XB1)
                                ORDER_LINE("G2", "瓶", "10", "XB1", "djbh = 'XB1' and spbh = 'G2'"),
                            {"select xsdd_sh('XD1')"}, "", BOOKED,
                            {"XB1G1=24", "XB1G2=10", "XB2G1=0", "XB1Y", "XB2N", "gz=24", "gz=10"}},
        qvtest::PostingCase{"OtherGoodsBooksNothing", QUOTATIONS ORDER_LINE("G2", "瓶", "3", "XB1", G1_OF_XB1),
                            {"select xsdd_sh('XD1')"}, "", BOOKED,
                            {"XB1G1=0", "XB1G2=0", "XB2G1=0", "XB1N", "XB2N", "gz=0"}},
        qvtest::PostingCase{"NamingAnotherQuotationBooksNothing",
                            QUOTATIONS ORDER_LINE("G1", "瓶", "3", "XB2", G1_OF_XB1), {"select xsdd_sh('XD1')"}, "",
                            BOOKED, {"XB1G1=0", "XB1G2=0", "XB2G1=0", "XB1N", "XB2N", "gz=0"}},
        qvtest::PostingCase{"SourceLineDeleted",
                            QUOTATIONS ORDER_LINE("G1", "瓶", "3", "XB1", G1_OF_XB1)
                                "delete from sp_xsbjjlb where djbh = 'XB1' and spbh = 'G1';",
                            {"select xsdd_sh('XD1')"}, "", BOOKED, {"XB1G2=0", "XB2G1=0", "XB1N", "XB2N", "gz=0"}},
        qvtest::PostingCase{"ReversalTakesBackWhatWasBooked",
                            QUOTATIONS ORDER_LINE("G1", "箱", "2", "XB1", G1_OF_XB1)
                                ORDER_LINE("G2", "瓶", "10", "XB1", "djbh = 'XB1' and spbh = 'G2'"),
                            {"select xsdd_sh('XD1')", "update sp_xsbjjlb set ddsl = ddsl + 1 where spbh = 'G2'",
                             "select xsdd_fs('XD1')"},
                            "", BOOKED, {"XB1G1=0", "XB1G2=1", "XB2G1=0", "XB1N", "XB2N", "gz=-", "gz=-"}},
        qvtest::PostingCase{"VoidTakesBackAndKeepsApproval",
                            QUOTATIONS ORDER_LINE("G1", "瓶", "24", "XB1", G1_OF_XB1),
                            {"select xsdd_sh('XD1')", "select xsdd_zf('XD1')"}, "",
                            BOOKED " union all select sfsh || sfzf from sp_xsddb",
                            {"XB1G1=0", "XB1G2=0", "XB2G1=0", "XB1N", "XB2N", "gz=-", "YY"}},
        qvtest::PostingCase{"ApprovedTwiceRefused", QUOTATIONS ORDER_LINE("G1", "瓶", "4", "XB1", G1_OF_XB1),
                            {"select xsdd_sh('XD1')", "select xsdd_sh('XD1')"}, "此单据已经审核过了,不能再审核了!",
                            BOOKED, {"XB1G1=4", "XB1G2=0", "XB2G1=0", "XB1N", "XB2N", "gz=4"}},
        qvtest::PostingCase{"VoidOfASavedOrderRefused", QUOTATIONS ORDER_LINE("G1", "瓶", "4", "XB1", G1_OF_XB1),
                            {"select xsdd_zf('XD1')"}, "此单据还没有审核,不能作废,如不需要请直接删除!", BOOKED,
                            {"XB1G1=0", "XB1G2=0", "XB2G1=0", "XB1N", "XB2N", "gz=-"}},
        qvtest::PostingCase{"NotAnOrderNumber", QUOTATIONS, {"select xsdd_sh('XB1')"}, "没有要审核的数据!",
                            "select sfsh from sp_xsbjb where djbh = 'XB1'", {"Y"}}),
    [](const ::testing::TestParamInfo<qvtest::PostingCase> &info) { return std::string(info.param.name); });

// Holds one order and the list window open on it. Tests call openOrder first, press the window's
// buttons, then read the stored result with order() and voucher().
class SalesOrderApproval : public SalesDb {
protected:
    void TearDown() override
    {
        // The window goes before the base class ends the database it reads from. Deleting null is
        // harmless for tests that never opened a list.
        delete list;
        SalesDb::TearDown();
    }

    /// Order XD2612010001 of K01 with total 100 and `cxyje` received, in a
    /// freshly opened list standing on it.
    void openOrder(const QString &cxyje)
    {
        // One line of 10 at 100 is written as the order's line, and the receipt fields are then
        // set directly in SQL. Both happen before the window is made, so its header row already
        // shows the money received.
        saveDoc("sp_xsdd", "XD2612010001", {{"G1", "瓶", "10", "100"}});
        qv::exec(db(),
                 "update sp_xsddb set cxyje = cast(:x as numeric), zffs = '现金', zhmc = '工行', lxr_xm = '张三'",
                 {{"x", cxyje}});
        list = new Tsp_xsddgl_frm;
        // A fatal failure here leaves only this helper, not the test that called it.
        ASSERT_EQ(list->headerQuery()->str("djbh"), "XD2612010001");
    }
    // Example: "-=5=YN" is an order without a voucher number, 5 received, approved and not void.
    // The dash appears only for a null cwdh; an empty string would leave nothing before the equals
    // sign. Several orders would be joined with a bar, so a stray one breaks the comparison.
    QString order() { return rows("select coalesce(cwdh, '-') || '=' || trim_scale(cwyje) || '=' || sfsh || sfzf"
                                  " from sp_xsddb").join('|'); }
    QString voucher() { return value("select djbh from sp_skdb order by id desc limit 1"); }

    Tsp_xsddgl_frm *list = nullptr;
};

// The uncommitted first approval keeps the header locked while a thread tries the same order. The
// order of steps matters: post, start the thread, see it wait, commit, join.
TEST_F(SalesOrderApproval, TwoWorkstationsApprovingPostOnce)
{
    run(QUOTATIONS ORDER_LINE("G1", "瓶", "4", "XB1", G1_OF_XB1));
    qv::Transaction first(db());
    qv::callPosting(db(), "xsdd_sh", {"XD1"});
    // the second workstation waits on the header lock, then finds the order approved
    const qv::ConnParams params = qvtest::server(m_dbName);
    // Three outcomes stay distinguishable: this text if the thread never reached the posting,
    // empty if the second approval went through, and the refusal's text otherwise.
    QString refused = "not run";
    // Qt allows a database connection to be used only in the thread that created it, so the thread
    // opens its own under another name.
    std::thread second([&] {
        {
            // The inner block ends the transaction and drops this handle before the connection is
            // closed below; Qt wants no handle left in use when a connection is removed.
            QSqlDatabase other = qv::openPg("other", params);
            qv::Transaction tx(other);
            try {
                qv::callPosting(other, "xsdd_sh", {"XD1"});
                tx.commit();
                refused.clear();
            } catch (const qv::ProcError &e) {
                refused = e.text;
            }
        }
        qv::closeConnection("other");
    });
    // This must not be a fatal assertion: leaving the test here would destroy a thread that is
    // still joinable, which terminates the program.
    EXPECT_TRUE(qvtest::lockWaiters(db(), 1)) << "the second approval did not wait for the first";
    // The commit releases the lock the thread waits for. Joining first would block forever. After
    // the join `refused` can be read without a lock.
    first.commit();
    second.join();
    EXPECT_EQ(refused, "此单据已经审核过了,不能再审核了!");
    // The order's 4 is booked once; a second posting would have made it 8.
    EXPECT_EQ(value("select trim_scale(ddsl)::text from sp_xsbjjlb where djbh = 'XB1' and spbh = 'G1'"), "4");
}

TEST_F(SalesOrderApproval, MoneyReceivedBecomesAnApprovedAdvanceReceipt)
{
    openOrder("30");
    // The 5 is written after the window read its row. The 35 expected at the end is 5 + 30, so
    // approval adds to the stored cwyje instead of overwriting it or using the value on screen.
    run("update sp_xsddb set cwyje = 5");
    list->SpeedButton60Click();
    EXPECT_EQ(rec().texts(), QStringList{"审核过后,单据将不能修改与删除,真的要审核吗?"});
    const QString ys = voucher();
    // The number is YS followed by ten more characters, twelve in all.
    EXPECT_TRUE(ys.startsWith("YS") && ys.size() == 12) << ys.toStdString();
    EXPECT_EQ(rows("select lx, djlx, sfsh, sfzf, dddh, yddh, trim_scale(ze)::text, wldwbh, lxr_xm, zffs, zhmc,"
                   " shrxm from sp_skdb"),
              QStringList{"预收款=自动生成=Y=N=XD2612010001=XD2612010001=30=K01=张三=现金=工行=管理员"});
    EXPECT_EQ(value("select count(*) from sp_skdjlb"), "0");
    EXPECT_EQ(order(), ys + "=35=YN");
}

TEST_F(SalesOrderApproval, NoVoucherWithoutMoneyOrWithTheSwitchOff)
{
    struct Case {
        const char *cxyje;
        bool switchOff;
    };
    // The amount 0.001 counts as no money. With the switch off even 30 makes no voucher, and cwyje
    // keeps its 5 because nothing was added.
    for (const Case &c : {Case{"0", false}, Case{"0.001", false}, Case{"0", true}, Case{"30", true}}) {
        run("delete from sp_xsddb; delete from sp_xsddjlb; delete from sp_kdszb;");
        delete list;
        // Set to null at once, so that TearDown does not delete the old window again if openOrder
        // fails before it makes a new one.
        list = nullptr;
        if (c.switchOff)
            setting("cw", "N", "1");
        openOrder(c.cxyje);
        run("update sp_xsddb set cwyje = 5");
        list->SpeedButton60Click();
        EXPECT_EQ(value("select count(*) from sp_skdb"), "0") << c.cxyje;
        EXPECT_EQ(order(), "-=5=YN") << c.cxyje;
    }
}

// The voucher named in cwdh is removed by reversal and void whatever the
// switch says now; what it books is taken back once, and only while it books it.
TEST_F(SalesOrderApproval, ReversalAndVoidRemoveTheVoucherByItsState)
{
    struct Case {
        const char *name;
        bool voidStep;
        const char *meanwhile; ///< after the approval, as the voucher list or the settings would
        QString order;         ///< cwdh=cwyje=sfsh sfzf afterwards
        const char *question;  ///< the voucher question, or "" when none is asked
    };
    const char *reverseAsk = "由于此单据自动生成了已审核的收款单%1,反审将会自动删除掉此收款单,真的要反审吗?";
    // Approval brings cwyje to 30. Where the voucher was reversed or voided meanwhile, the
    // statement already took 30 off, and a second subtraction would end at -30. In "another
    // advance" 30 + 12 = 42, less the voucher's own 30, leaves 12.
    const Case cases[] = {
        {"reversal", false, "", "-=0=NN", reverseAsk},
        {"void", true, "", "-=0=YY", "由于此单据自动生成了已审核的收款单%1,作废将会自动删除掉此收款单,真的要作废吗?"},
        {"switch turned off", false, "insert into sp_kdszb (gjz, mc, bt, sz) values ('xsddgl_cw', '收款', 'N', '1')",
         "-=0=NN", reverseAsk},
        // the voucher list reversed it (and took its money back): nothing more is taken
        {"voucher reversed", false,
         "update sp_skdb set sfsh = 'N'; update sp_xsddb set cwyje = cwyje - 30", "-=0=NN", reverseAsk},
        {"voucher void", true, "update sp_skdb set sfzf = 'Y'; update sp_xsddb set cwyje = cwyje - 30", "-=0=YY",
         "由于此单据自动生成了已审核的收款单%1,作废将会自动删除掉此收款单,真的要作废吗?"},
        // a voucher of the list naming the order added its money meanwhile: it stays
        {"another advance", false, "update sp_xsddb set cwyje = cwyje + 12", "-=12=NN", reverseAsk},
        {"voucher deleted", false, "delete from sp_skdb; update sp_xsddb set cwyje = cwyje - 30", "-=0=NN",
         reverseAsk},
    };
    for (const Case &c : cases) {
        run("delete from sp_xsddb; delete from sp_xsddjlb; delete from sp_skdb; delete from sp_kdszb;");
        delete list;
        list = nullptr;
        openOrder("30");
        list->SpeedButton60Click();
        const QString ys = voucher();
        ASSERT_FALSE(ys.isEmpty()) << c.name;
        // Runs behind the open window, which is not refreshed, so the step has to work from what
        // is stored now.
        if (*c.meanwhile)
            run(QString::fromUtf8(c.meanwhile));
        // Drops the approval's own question, so that the two messages counted below belong to the
        // reversal or void alone.
        rec().clear();
        if (c.voidStep)
            list->SpeedButton8Click();
        else
            list->SpeedButton7Click();
        // The step's general question comes first and the voucher question second. The second is
        // asked even when the voucher row is already gone, because the order still names it in
        // cwdh.
        ASSERT_EQ(rec().texts().size(), 2) << c.name << rec().texts().join('|').toStdString();
        EXPECT_EQ(rec().texts().at(1), QString::fromUtf8(c.question).arg(ys)) << c.name;
        EXPECT_EQ(order(), c.order) << c.name;
        EXPECT_EQ(value("select count(*) from sp_skdb"), "0") << c.name;
        // The window's row must show the cleared number as well, without being reopened.
        EXPECT_EQ(list->headerQuery()->str("cwdh"), "") << c.name;
    }
}

TEST_F(SalesOrderApproval, AnAdvanceOffsetBlocksReversalAndVoid)
{
    openOrder("30");
    list->SpeedButton60Click();
    const QString ys = voucher();
    // A row in sp_skdjl02b under the voucher's number stands for 10 of the 30 already being
    // offset. It alone is enough to block both steps.
    qv::exec(db(), "insert into sp_skdjl02b (djbh, dh, bckje) values (:y, 'XC2612010001', 10)", {{"y", ys}});
    // Both steps can be tried on the same order because a refusal must leave the order, its flags
    // and the voucher as they were.
    for (bool voidStep : {false, true}) {
        rec().clear();
        if (voidStep)
            list->SpeedButton8Click();
        else
            list->SpeedButton7Click();
        EXPECT_EQ(rec().last(), "此单据已经在预收冲应收冲了单据,请先到预收冲应收界面删除掉再操作!");
        EXPECT_EQ(order(), ys + "=30=YN");
        EXPECT_EQ(value("select count(*) from sp_skdb"), "1");
    }
}

} // namespace

#undef QUOTATIONS
#undef ORDER_LINE
#undef G1_OF_XB1
#undef BOOKED
