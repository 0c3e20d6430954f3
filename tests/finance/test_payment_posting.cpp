// The payment vouchers' steps as cases: seed rows, the calls in order (each
// in its own transaction), the message of the last call and the rows read
// afterwards. The fixture holds approved purchase documents of supplier S01:
// a receipt CJ1 (total 120, 20 paid before), a return CT1 (300, stored
// positive, 50 paid back before), a receipt CJ2 (250) and an exchange CH1
// (40); a receipt CJ3 (100) approved through its own step, and an approved
// order CD1 with a deposit of 200.004. Amounts show two decimals.
#include "support/admin_fixture.h"
#include "support/posting_cases.h"
#include "support/workstations.h"

namespace {

class PaymentPosting : public qvtest::PostingCaseTest<qvtest::AdminDbTest> {
protected:
    void SetUp() override
    {
        qvtest::AdminDbTest::SetUp();
        run("insert into sp_szb (gjz, sz) values ('ze', 2) on conflict (gjz) do update set sz = 2;"
            "insert into sp_ckb (ckbh, ckmc) values ('01', '主仓');"
            "insert into sp_spb (spbh, spmc, spdwmc, spcbj) values ('G1', '可乐', '瓶', 2);"
            "insert into sp_cgjhb (djbh, kdrq, ckbh, ckmc, wldwbh, ze, yje, sfsh) values"
            " ('CJ1', '2026-12-01', '01', '主仓', 'S01', 120, 20, 'Y'),"
            " ('CT1', '2026-12-01', '01', '主仓', 'S01', 300, 50, 'Y'),"
            " ('CJ2', '2026-12-01', '01', '主仓', 'S01', 250, 0, 'Y'),"
            " ('CH1', '2026-12-01', '01', '主仓', 'S01', 40, 0, 'Y'),"
            " ('CJ3', '2026-12-01', '01', '主仓', 'S01', 100, 0, 'N');"
            "insert into sp_cgjhjlb (djbh, spbh, spdwmc, sl, dj, je) values ('CJ3', 'G1', '瓶', 10, 10, 100);"
            "select cgjh_sh('CJ3');"
            "insert into sp_cgddb (djbh, kdrq, wldwbh, ze, cwyje, sfsh) values"
            " ('CD1', '2026-12-01', 'S01', 500, 200.004, 'Y');");
    }
};

TEST_P(PaymentPosting, Case)
{
    runCase();
}

// Voucher YF1 of supplier S01, kind `lx`, total `ze`, on purchase order
// `dddh`, approved (`sfsh`) and written by `djlx`.
#define VOUCHER(lx, ze, dddh, sfsh, djlx)                                                                       \
    "insert into sp_fkdb (djbh, kdrq, wldwbh, lx, ze, dddh, sfsh, djlx) values ('YF1', '2026-12-02', 'S01', '" lx \
    "', " ze ", " dddh ", '" sfsh "', '" djlx "');"
// A line of YF1 settling `dh` with `bckje` (signed as the line holds it).
#define LINE(dh, bckje) "insert into sp_fkdjlb (djbh, dh, bckje) values ('YF1', '" dh "', " bckje ");"
// The voucher paying the rest of CJ1 (100), taking back the rest of CT1 (−250)
// and paying 30 of the exchange CH1 (−30 as the line carries it).
#define SETTLES_ALL                                                                                             \
    VOUCHER("应付款", "-180", "null", "N", "手动生成") LINE("CJ1", "100") LINE("CT1", "-250") LINE("CH1", "-30")
#define ADVANCE(dddh) VOUCHER("预付款", "30.006", dddh, "N", "手动生成")
// The receipt's automatic voucher of 60 as its approval writes it.
#define AUTO_ON_RECEIPT                                                                                         \
    VOUCHER("应付款", "60", "null", "Y", "自动生成")                                                           \
    LINE("CJ3", "60") "update sp_fkdb set yddh = 'CJ3';"                                                        \
    "update sp_cgjhb set cwdh = 'YF1', yje = 60, sfcw = 'N' where djbh = 'CJ3';"
// The order's automatic advance of 30.
#define AUTO_ON_ORDER                                                                                           \
    VOUCHER("预付款", "30", "'CD1'", "Y", "自动生成")                                                          \
    "update sp_fkdb set yddh = 'CD1'; update sp_cgddb set cwdh = 'YF1', cwyje = 230.004;"
#define OFFSET "insert into sp_fkdjl02b (djbh, dh, bckje) values ('YF1', 'CJ2', 20)"
// The documents' paid amounts and settled flags, in number order.
#define DOCUMENTS "(select djbh || '=' || trim_scale(yje) || sfcw from sp_cgjhb order by djbh)"
#define ORDER "select 'CD1=' || trim_scale(cwyje) || '=' || coalesce(cwdh, '-') from sp_cgddb"
#define VOUCHERS "select djbh || '=' || sfsh || sfzf || '=' || coalesce(djlx, '-') from sp_fkdb"
#define UNTOUCHED {"CH1=0N", "CJ1=20N", "CJ2=0N", "CJ3=0N", "CT1=50N"}

constexpr const char *kOffsetUsed = "此单据已经在预付冲应付冲了单据,请先到预付冲应付界面删除掉再操作!";

INSTANTIATE_TEST_SUITE_P(
    Cases, PaymentPosting,
    ::testing::Values(
        // lines book on receipts, returns and exchanges (their sign undone)
        qvtest::PostingCase{"ApprovalSettles", SETTLES_ALL, {"select fkd_sh('YF1')"}, "",
                            DOCUMENTS " union all " VOUCHERS,
                            {"CH1=30N", "CJ1=120Y", "CJ2=0N", "CJ3=0N", "CT1=300Y", "YF1=YN=手动生成"}},
        qvtest::PostingCase{"ReversalOpensAgain", SETTLES_ALL, {"select fkd_sh('YF1')", "select fkd_fs('YF1')"}, "",
                            DOCUMENTS " union all " VOUCHERS,
                            {"CH1=0N", "CJ1=20N", "CJ2=0N", "CJ3=0N", "CT1=50N", "YF1=NN=手动生成"}},
        qvtest::PostingCase{"VoidOpensAgain", SETTLES_ALL, {"select fkd_sh('YF1')", "select fkd_zf('YF1')"}, "",
                            DOCUMENTS " union all " VOUCHERS,
                            {"CH1=0N", "CJ1=20N", "CJ2=0N", "CJ3=0N", "CT1=50N", "YF1=YY=手动生成"}},
        qvtest::PostingCase{"PartPaymentOpen", VOUCHER("应付款", "100", "null", "N", "手动生成") LINE("CJ2", "100"),
                            {"select fkd_sh('YF1')"}, "", DOCUMENTS,
                            {"CH1=0N", "CJ1=20N", "CJ2=100N", "CJ3=0N", "CT1=50N"}},
        // a negated document is not settled beyond its total
        qvtest::PostingCase{"OverpaidReturnRefused", VOUCHER("应付款", "-260", "null", "N", "手动生成") LINE("CT1", "-260"),
                            {"select fkd_sh('YF1')"}, "采购单据:CT1的本次付款金额-260.00超过了未付金额-250.00!", DOCUMENTS,
                            UNTOUCHED},

        // an advance on an order moves the order's deposit, rounded to the amount format
        qvtest::PostingCase{"AdvanceRaisesOrder", ADVANCE("'CD1'"), {"select fkd_sh('YF1')"}, "", ORDER,
                            {"CD1=230.01=-"}},
        qvtest::PostingCase{"AdvanceReversedLowersOrder", ADVANCE("'cd1'"),
                            {"select fkd_sh('YF1')", "select fkd_fs('YF1')"}, "", ORDER, {"CD1=200=-"}},
        qvtest::PostingCase{"AdvanceVoidedLowersOrder", ADVANCE("'CD1'"),
                            {"select fkd_sh('YF1')", "select fkd_zf('YF1')"}, "", ORDER " union all " VOUCHERS,
                            {"CD1=200=-", "YF1=YY=手动生成"}},
        qvtest::PostingCase{"AdvanceOnMissingOrder", ADVANCE("'CD9'"), {"select fkd_sh('YF1')"}, "",
                            ORDER " union all " VOUCHERS, {"CD1=200.004=-", "YF1=YN=手动生成"}},
        qvtest::PostingCase{"RefusedApprovalLeavesOrder", ADVANCE("'CD1'") LINE("CJ9", "5"), {"select fkd_sh('YF1')"},
                            "采购单据:CJ9不存在!", ORDER " union all " VOUCHERS, {"CD1=200.004=-", "YF1=NN=手动生成"}},
        qvtest::PostingCase{"OffsetAdvanceNotReversed", ADVANCE("'CD1'"),
                            {"select fkd_sh('YF1')", OFFSET, "select fkd_fs('YF1')"}, kOffsetUsed,
                            ORDER " union all " VOUCHERS, {"CD1=230.01=-", "YF1=YN=手动生成"}},
        qvtest::PostingCase{"OffsetAdvanceNotVoided", ADVANCE("'CD1'"),
                            {"select fkd_sh('YF1')", OFFSET, "select fkd_zf('YF1')"}, kOffsetUsed,
                            ORDER " union all " VOUCHERS, {"CD1=230.01=-", "YF1=YN=手动生成"}},
        // offsets belong to advances: a payable voucher does not look
        qvtest::PostingCase{"PayableNotTestedForOffsets", VOUCHER("应付款", "100", "null", "N", "手动生成") LINE("CJ2", "100"),
                            {"select fkd_sh('YF1')", OFFSET, "select fkd_fs('YF1')"}, "",
                            DOCUMENTS " union all " VOUCHERS, {"CH1=0N", "CJ1=20N", "CJ2=0N", "CJ3=0N", "CT1=50N", "YF1=NN=手动生成"}},

        // automatic vouchers step here like any other, and their documents
        // take back only what they still book
        qvtest::PostingCase{"OrderWithOffsetAdvanceNotReversed", AUTO_ON_ORDER,
                            {OFFSET, "select cgdd_fs('CD1')"}, kOffsetUsed, ORDER " union all " VOUCHERS,
                            {"CD1=230.004=YF1", "YF1=YN=自动生成"}},
        qvtest::PostingCase{"OrderWithOffsetAdvanceNotVoided", AUTO_ON_ORDER,
                            {OFFSET, "select cgdd_zf('CD1')"}, kOffsetUsed, ORDER " union all " VOUCHERS,
                            {"CD1=230.004=YF1", "YF1=YN=自动生成"}},
        qvtest::PostingCase{"AutoReversedThenReceiptReversed", AUTO_ON_RECEIPT,
                            {"select fkd_fs('YF1')", "select cgjh_fs('CJ3')"}, "",
                            DOCUMENTS " union all select coalesce(cwdh, '-') || (select count(*) from sp_fkdb)"
                                      " from sp_cgjhb where djbh = 'CJ3'",
                            {"CH1=0N", "CJ1=20N", "CJ2=0N", "CJ3=0N", "CT1=50N", "-0"}},
        qvtest::PostingCase{"AutoVoidedThenOrderReversed", AUTO_ON_ORDER,
                            {"select fkd_zf('YF1')", "select cgdd_fs('CD1')"}, "",
                            ORDER " union all select count(*)::text from sp_fkdb", {"CD1=200=-", "0"}},
        qvtest::PostingCase{"ReceiptReversedTakesItsVoucher", AUTO_ON_RECEIPT, {"select cgjh_fs('CJ3')"}, "",
                            DOCUMENTS " union all select coalesce(cwdh, '-') || (select count(*) from sp_fkdb)"
                                      " from sp_cgjhb where djbh = 'CJ3'",
                            {"CH1=0N", "CJ1=20N", "CJ2=0N", "CJ3=0N", "CT1=50N", "-0"}},
        qvtest::PostingCase{"AutoReversedChangedDeleted", AUTO_ON_RECEIPT,
                            {"select fkd_fs('YF1')", "update sp_fkdb set djlx = '自动转手动'",
                             "delete from sp_fkdjlb; delete from sp_fkdb", "select cgjh_fs('CJ3')"},
                            "", DOCUMENTS " union all select coalesce(cwdh, '-') from sp_cgjhb where djbh = 'CJ3'",
                            {"CH1=0N", "CJ1=20N", "CJ2=0N", "CJ3=0N", "CT1=50N", "-"}},
        qvtest::PostingCase{"AutoReversedAndApprovedAgain", AUTO_ON_RECEIPT,
                            {"select fkd_fs('YF1')", "select fkd_sh('YF1')"}, "", DOCUMENTS " union all " VOUCHERS,
                            {"CH1=0N", "CJ1=20N", "CJ2=0N", "CJ3=60N", "CT1=50N", "YF1=YN=自动生成"}},

        // a line whose document cannot take money any more: refused, named
        qvtest::PostingCase{"LineDocumentGone", SETTLES_ALL LINE("CJ0", "5"), {"select fkd_sh('YF1')"},
                            "采购单据:CJ0不存在!", DOCUMENTS " union all " VOUCHERS,
                            {"CH1=0N", "CJ1=20N", "CJ2=0N", "CJ3=0N", "CT1=50N", "YF1=NN=手动生成"}},
        qvtest::PostingCase{"LineDocumentDeletedMeanwhile", SETTLES_ALL "delete from sp_cgjhb where djbh = 'CJ1';",
                            {"select fkd_sh('YF1')"}, "采购单据:CJ1不存在!", DOCUMENTS,
                            {"CH1=0N", "CJ2=0N", "CJ3=0N", "CT1=50N"}},
        qvtest::PostingCase{"LineDocumentReversed", SETTLES_ALL "update sp_cgjhb set sfsh = 'N' where djbh = 'CT1';",
                            {"select fkd_sh('YF1')"}, "采购单据:CT1还没有审核!", DOCUMENTS, UNTOUCHED},
        qvtest::PostingCase{"LineDocumentVoid", SETTLES_ALL "update sp_cgjhb set sfzf = 'Y' where djbh = 'CH1';",
                            {"select fkd_sh('YF1')"}, "采购单据:CH1已经被作废!", DOCUMENTS, UNTOUCHED},

        // states
        qvtest::PostingCase{"ApprovedTwice", SETTLES_ALL, {"select fkd_sh('YF1')", "select fkd_sh('YF1')"},
                            "此单据已经审核过了,不能再审核了!", DOCUMENTS,
                            {"CH1=30N", "CJ1=120Y", "CJ2=0N", "CJ3=0N", "CT1=300Y"}},
        qvtest::PostingCase{"ReversedUnapproved", SETTLES_ALL, {"select fkd_fs('YF1')"},
                            "此单据还没有审核,不能进行反审操作!", DOCUMENTS, UNTOUCHED},
        qvtest::PostingCase{"VoidedTwice", SETTLES_ALL,
                            {"select fkd_sh('YF1')", "select fkd_zf('YF1')", "select fkd_zf('YF1')"},
                            "此单据已经作废过了,不能再作废了!", DOCUMENTS, UNTOUCHED},
        qvtest::PostingCase{"VoidReversed", SETTLES_ALL,
                            {"select fkd_sh('YF1')", "select fkd_zf('YF1')", "select fkd_fs('YF1')"},
                            "此单据已经作废,不能进行反审操作!", DOCUMENTS, UNTOUCHED},
        qvtest::PostingCase{"MissingVoucher", "select 1", {"select fkd_sh('YF9')"}, "没有要审核的数据!", VOUCHERS, {}},
        qvtest::PostingCase{"NotAVoucherNumber", "insert into sp_fkdb (djbh, sfsh) values ('YS1', 'N');",
                            {"select fkd_sh('YS1')"}, "没有要审核的数据!", VOUCHERS, {"YS1=NN=-"}}),
    [](const auto &info) { return std::string(info.param.name); });

class PaymentRaces : public PaymentPosting {};

// Two workstations approving one voucher: the second waits for the rows the
// first holds, then finds it approved, and the money is booked once.
TEST_F(PaymentRaces, TwoApprovalsBookOnce)
{
    run(SETTLES_ALL);
    const QSqlDatabase watcher = openSecond(QStringLiteral("watcher"));
    qvtest::Workstation other;
    {
        qv::Transaction tx(db());
        qv::exec(db(), QStringLiteral("select fkd_sh('YF1')"));
        other.start(m_dbName, QStringLiteral("other"),
                    [](QSqlDatabase on) { return qvtest::inOwnTransaction(on, "select fkd_sh('YF1')"); });
        ASSERT_TRUE(qvtest::lockWaiters(watcher, 1)) << "the second workstation did not wait";
        tx.commit();
    }
    other.join();
    EXPECT_EQ(other.result, QStringLiteral("此单据已经审核过了,不能再审核了!"));
    EXPECT_EQ(rows(DOCUMENTS), (QStringList{"CH1=30N", "CJ1=120Y", "CJ2=0N", "CJ3=0N", "CT1=300Y"}));
}

} // namespace

#undef VOUCHER
#undef LINE
#undef SETTLES_ALL
#undef ADVANCE
#undef AUTO_ON_RECEIPT
#undef AUTO_ON_ORDER
#undef OFFSET
#undef DOCUMENTS
#undef ORDER
#undef VOUCHERS
#undef UNTOUCHED
