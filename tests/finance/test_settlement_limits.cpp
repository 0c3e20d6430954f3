// What vouchers and offsets may book on a document, as cases: seed rows, the
// calls in order (each in its own transaction), the message of the last call
// and the rows read afterwards. A document takes no more money than its total
// (a return's refund counted in magnitude), and a document whose money was
// booked by a voucher or an offset other than its own automatic voucher is
// not reversed or voided until that booking is taken back.
//
// The fixture holds documents approved through their own steps: for customer
// K01 the shipment XC1 (8), the return XT1 (30, stored positive) and the
// exchange XH1 (20); for supplier S01 the receipt CJ1 (8), the return CT1 (30)
// and the exchange CH1 (20); and the approved advances YS9 and YF9 of 100.
#include "support/admin_fixture.h"
#include "support/posting_cases.h"
#include "support/workstations.h"

namespace {

class SettlementLimits : public qvtest::PostingCaseTest<qvtest::AdminDbTest> {
protected:
    void SetUp() override
    {
        qvtest::AdminDbTest::SetUp();
        run("insert into sp_ckb (ckbh, ckmc) values ('01', '主仓');"
            "insert into sp_spb (spbh, spmc, spdwmc, spcbj) values ('G1', '可乐', '瓶', 2);"
            "insert into sp_spkcb (ckbh, spbh, kcsl, kcdj) values ('01', 'G1', 100, 2);"
            "insert into sp_xschb (djbh, kdrq, ckbh, ckmc, wldwbh, ze, yje, sfsh) values"
            " ('XC1', '2026-12-01', '01', '主仓', 'K01', 8, 0, 'N'),"
            " ('XT1', '2026-12-01', '01', '主仓', 'K01', 30, 0, 'N'),"
            " ('XH1', '2026-12-01', '01', '主仓', 'K01', 20, 0, 'N');"
            "insert into sp_xschjlb (djbh, spbh, spdwmc, sl, dj, je) values ('XC1', 'G1', '瓶', 1, 8, 8),"
            " ('XT1', 'G1', '瓶', 3, 10, 30), ('XH1', 'G1', '瓶', 2, 10, 20);"
            "insert into sp_cgjhb (djbh, kdrq, ckbh, ckmc, wldwbh, ze, yje, sfsh) values"
            " ('CJ1', '2026-12-01', '01', '主仓', 'S01', 8, 0, 'N'),"
            " ('CT1', '2026-12-01', '01', '主仓', 'S01', 30, 0, 'N'),"
            " ('CH1', '2026-12-01', '01', '主仓', 'S01', 20, 0, 'N');"
            "insert into sp_cgjhjlb (djbh, spbh, spdwmc, sl, dj, je) values ('CJ1', 'G1', '瓶', 1, 8, 8),"
            " ('CT1', 'G1', '瓶', 3, 10, 30), ('CH1', 'G1', '瓶', 2, 10, 20);"
            "select xsch_sh('XC1'), xsth_sh('XT1'), xshh_sh('XH1'), cgjh_sh('CJ1'), cgth_sh('CT1'), cghh_sh('CH1');"
            "update sp_xschb set sfsh = 'Y'; update sp_cgjhb set sfsh = 'Y';"
            "insert into sp_skdb (djbh, kdrq, wldwbh, lx, ze, sfsh) values ('YS9', '2026-12-02', 'K01', '预收款', 100, 'Y');"
            "insert into sp_fkdb (djbh, kdrq, wldwbh, lx, ze, sfsh) values ('YF9', '2026-12-02', 'S01', '预付款', 100, 'Y');");
    }
};

TEST_P(SettlementLimits, Case)
{
    runCase();
}

// Receipt voucher `no` of K01 (payment voucher of S01), not approved, with one
// line settling `dh` by `bckje` (signed as the line holds it).
#define YS(no, dh, bckje)                                                                                     \
    "insert into sp_skdb (djbh, kdrq, wldwbh, lx, ze, sfsh, djlx) values ('" no "', '2026-12-02', 'K01',"       \
    " '应收款', " bckje ", 'N', '手动生成'); insert into sp_skdjlb (djbh, dh, bckje) values ('" no "', '" dh "', " bckje ");"
#define YF(no, dh, bckje)                                                                                     \
    "insert into sp_fkdb (djbh, kdrq, wldwbh, lx, ze, sfsh, djlx) values ('" no "', '2026-12-02', 'S01',"       \
    " '应付款', " bckje ", 'N', '手动生成'); insert into sp_fkdjlb (djbh, dh, bckje) values ('" no "', '" dh "', " bckje ");"
// The offsets of advance YS9 (YF9) saved as one line settling `dh` by `bckje`.
#define OFFSET_S(dh, bckje) \
    "select offset_save('skd', 'YS9', '[{\"dh\": \"" dh "\", \"rq\": \"2026-12-01\", \"bckje\": " bckje "}]', '001', '张三')"
#define OFFSET_F(dh, bckje) \
    "select offset_save('fkd', 'YF9', '[{\"dh\": \"" dh "\", \"rq\": \"2026-12-01\", \"bckje\": " bckje "}]', '001', '张三')"
// A document's received (paid) amount, settled flag and state; a voucher's state.
#define DOC(no) "select djbh || '=' || trim_scale(yje) || sfcw || sfsh || sfzf from sp_xschb where djbh = '" no "'" \
    " union all select djbh || '=' || trim_scale(yje) || sfcw || sfsh || sfzf from sp_cgjhb where djbh = '" no "'"
#define VOUCHERS(side)                                                                                        \
    " union all (select djbh || '=' || sfsh || sfzf from sp_" side "db where djbh not like 'Y_9' order by djbh)"

constexpr const char *kWholeSales = "销售单据:XC1的本次收款金额8.00超过了未收金额0.00!";

INSTANTIATE_TEST_SUITE_P(
    Cases, SettlementLimits,
    ::testing::Values(
        // two vouchers settling one shipment, saved while it was open: the
        // second approval finds it settled, whichever goes first
        qvtest::PostingCase{"TwoWholeVouchers", YS("YS1", "XC1", "8") YS("YS2", "XC1", "8"),
                            {"select skd_sh('YS1')", "select skd_sh('YS2')"}, kWholeSales, DOC("XC1") VOUCHERS("sk"),
                            {"XC1=8YYN", "YS1=YN", "YS2=NN"}},
        qvtest::PostingCase{"TwoWholeVouchersOtherOrder", YS("YS1", "XC1", "8") YS("YS2", "XC1", "8"),
                            {"select skd_sh('YS2')", "select skd_sh('YS1')"}, kWholeSales, DOC("XC1") VOUCHERS("sk"),
                            {"XC1=8YYN", "YS1=NN", "YS2=YN"}},
        qvtest::PostingCase{"PartAndPartMakeWhole", YS("YS1", "XC1", "3") YS("YS2", "XC1", "5"),
                            {"select skd_sh('YS1')", "select skd_sh('YS2')"}, "", DOC("XC1") VOUCHERS("sk"),
                            {"XC1=8YYN", "YS1=YN", "YS2=YN"}},
        qvtest::PostingCase{"PartThenWholeRefused", YS("YS1", "XC1", "3") YS("YS2", "XC1", "8"),
                            {"select skd_sh('YS1')", "select skd_sh('YS2')"},
                            "销售单据:XC1的本次收款金额8.00超过了未收金额5.00!", DOC("XC1") VOUCHERS("sk"),
                            {"XC1=3NYN", "YS1=YN", "YS2=NN"}},
        qvtest::PostingCase{"ExchangeBeyondItsTotal", YS("YS1", "XH1", "21"), {"select skd_sh('YS1')"},
                            "销售单据:XH1的本次收款金额21.00超过了未收金额20.00!", DOC("XH1"), {"XH1=0NYN"}},
        // a return's refund is carried negated and counted in magnitude
        qvtest::PostingCase{"ReturnRefundedInParts", YS("YS1", "XT1", "-10") YS("YS2", "XT1", "-20"),
                            {"select skd_sh('YS1')", "select skd_sh('YS2')"}, "", DOC("XT1"), {"XT1=30YYN"}},
        qvtest::PostingCase{"ReturnRefundedTwice", YS("YS1", "XT1", "-20") YS("YS2", "XT1", "-20"),
                            {"select skd_sh('YS1')", "select skd_sh('YS2')"},
                            "销售单据:XT1的本次收款金额-20.00超过了未收金额-10.00!", DOC("XT1"), {"XT1=20NYN"}},
        // the purchase side: receipts, returns and exchanges (both negated)
        qvtest::PostingCase{"ReceiptPaidTwice", YF("YF1", "CJ1", "8") YF("YF2", "CJ1", "8"),
                            {"select fkd_sh('YF1')", "select fkd_sh('YF2')"},
                            "采购单据:CJ1的本次付款金额8.00超过了未付金额0.00!", DOC("CJ1") VOUCHERS("fk"),
                            {"CJ1=8YYN", "YF1=YN", "YF2=NN"}},
        qvtest::PostingCase{"PurchaseReturnBeyond", YF("YF1", "CT1", "-30") YF("YF2", "CT1", "-1"),
                            {"select fkd_sh('YF1')", "select fkd_sh('YF2')"},
                            "采购单据:CT1的本次付款金额-1.00超过了未付金额0.00!", DOC("CT1"), {"CT1=30YYN"}},
        qvtest::PostingCase{"PurchaseExchangeWhole", YF("YF1", "CH1", "-5") YF("YF2", "CH1", "-15"),
                            {"select fkd_sh('YF1')", "select fkd_sh('YF2')"}, "", DOC("CH1"), {"CH1=20YYN"}},
        // offsets and vouchers count together
        qvtest::PostingCase{"OffsetAfterVoucher", YS("YS1", "XC1", "5"), {"select skd_sh('YS1')", OFFSET_S("XC1", "4")},
                            "销售单据:XC1的本次冲款金额4.00超过了未收金额3.00!",
                            DOC("XC1") " union all select trim_scale(ycje)::text from sp_skdb where djbh = 'YS9'",
                            {"XC1=5NYN", "0"}},
        qvtest::PostingCase{"VoucherAfterOffset", YS("YS1", "XC1", "4"), {OFFSET_S("XC1", "5"), "select skd_sh('YS1')"},
                            "销售单据:XC1的本次收款金额4.00超过了未收金额3.00!", DOC("XC1"), {"XC1=5NYN"}},
        qvtest::PostingCase{"OffsetSavedAgainCountsOnce", "select 1", {OFFSET_F("CJ1", "8"), OFFSET_F("CJ1", "8")}, "",
                            DOC("CJ1"), {"CJ1=8YYN"}},
        qvtest::PostingCase{"OffsetBeyond", "select 1", {OFFSET_F("CJ1", "9")},
                            "采购单据:CJ1的本次冲款金额9.00超过了未付金额8.00!", DOC("CJ1"), {"CJ1=0NYN"}},

        // reversal and void refused while another voucher or an offset books on the document
        qvtest::PostingCase{"ShipmentNotReversed", YS("YS1", "XC1", "5"), {"select skd_sh('YS1')", "select xsch_fs('XC1')"},
                            "此单据已经被收款单YS1冲款,不能反审!", DOC("XC1"), {"XC1=5NYN"}},
        qvtest::PostingCase{"ShipmentNotVoided", YS("YS1", "XC1", "5"), {"select skd_sh('YS1')", "select xsch_zf('XC1')"},
                            "此单据已经被收款单YS1冲款,不能作废!", DOC("XC1"), {"XC1=5NYN"}},
        qvtest::PostingCase{"ReturnNotReversed", YS("YS1", "XT1", "-5"), {"select skd_sh('YS1')", "select xsth_fs('XT1')"},
                            "此单据已经被收款单YS1冲款,不能反审!", DOC("XT1"), {"XT1=5NYN"}},
        qvtest::PostingCase{"ExchangeNotVoided", YS("YS1", "XH1", "5"), {"select skd_sh('YS1')", "select xshh_zf('XH1')"},
                            "此单据已经被收款单YS1冲款,不能作废!", DOC("XH1"), {"XH1=5NYN"}},
        qvtest::PostingCase{"ReceiptNotReversed", YF("YF1", "CJ1", "5"), {"select fkd_sh('YF1')", "select cgjh_fs('CJ1')"},
                            "此单据已经被付款单YF1冲款,不能反审!", DOC("CJ1"), {"CJ1=5NYN"}},
        qvtest::PostingCase{"PurchaseReturnNotVoided", YF("YF1", "CT1", "-5"),
                            {"select fkd_sh('YF1')", "select cgth_zf('CT1')"}, "此单据已经被付款单YF1冲款,不能作废!",
                            DOC("CT1"), {"CT1=5NYN"}},
        qvtest::PostingCase{"PurchaseExchangeNotReversed", YF("YF1", "CH1", "-5"),
                            {"select fkd_sh('YF1')", "select cghh_fs('CH1')"}, "此单据已经被付款单YF1冲款,不能反审!",
                            DOC("CH1"), {"CH1=5NYN"}},
        qvtest::PostingCase{"SalesOffsetBlocks", "select 1", {OFFSET_S("XC1", "5"), "select xsch_fs('XC1')"},
                            "此单据已经被收款单YS9冲款,不能反审!", DOC("XC1"), {"XC1=5NYN"}},
        qvtest::PostingCase{"PurchaseOffsetBlocks", "select 1", {OFFSET_F("CJ1", "5"), "select cgjh_zf('CJ1')"},
                            "此单据已经被付款单YF9冲款,不能作废!", DOC("CJ1"), {"CJ1=5NYN"}},
        // the first voucher in number order is named
        qvtest::PostingCase{"FirstVoucherNamed", YS("YS2", "XC1", "3") YS("YS1", "XC1", "2"),
                            {"select skd_sh('YS2')", "select skd_sh('YS1')", "select xsch_fs('XC1')"},
                            "此单据已经被收款单YS1冲款,不能反审!", DOC("XC1"), {"XC1=5NYN"}},

        // the booking taken back first: the step goes through
        qvtest::PostingCase{"ReversedAfterVoucherReversed", YS("YS1", "XC1", "5"),
                            {"select skd_sh('YS1')", "select skd_fs('YS1')", "select xsch_fs('XC1')"}, "", DOC("XC1"),
                            {"XC1=0NNN"}},
        qvtest::PostingCase{"VoidedAfterVoucherVoided", YF("YF1", "CT1", "-5"),
                            {"select fkd_sh('YF1')", "select fkd_zf('YF1')", "select cgth_zf('CT1')"}, "", DOC("CT1"),
                            {"CT1=0NYY"}},
        qvtest::PostingCase{"ReversedAfterOffsetRemoved", "select 1",
                            {OFFSET_S("XC1", "5"), "select offset_remove('skd', 'YS9', '001', '张三')",
                             "select xsch_fs('XC1')"},
                            "", DOC("XC1"), {"XC1=0NNN"}},
        qvtest::PostingCase{"UnapprovedVoucherDoesNotBlock", YF("YF1", "CJ1", "5"), {"select cgjh_fs('CJ1')"}, "",
                            DOC("CJ1"), {"CJ1=0NNN"}},
        // the document's own automatic voucher goes with it
        qvtest::PostingCase{"OwnVoucherRemoved",
                            YS("YS1", "XC1", "5") "update sp_skdb set sfsh = 'Y', djlx = '自动生成', yddh = 'XC1';"
                                                  "update sp_xschb set cwdh = 'YS1', yje = 5 where djbh = 'XC1';",
                            {"select xsch_fs('XC1')"}, "",
                            DOC("XC1") " union all select count(*)::text from sp_skdb where djbh = 'YS1'",
                            {"XC1=0NNN", "0"}}),
    [](const auto &info) { return std::string(info.param.name); });

struct SettlementRace {
    const char *name;
    const char *seed;
    const char *first;   ///< the first workstation's step, holding its rows while the second starts
    const char *second;  ///< the second workstation's step
    const char *message; ///< of the second
    const char *document;
    QStringList rows; ///< the document and the vouchers afterwards
};

class SettlementRaces : public SettlementLimits {};

// Two workstations at once: the second waits for the document the first
// holds, then finds the state the first left; exactly one of them books or
// steps, and the money booked on the document is what its approved vouchers
// hold.
TEST_F(SettlementRaces, OneWins)
{
    const SettlementRace races[] = {
        {"two vouchers approved at once", YS("YS1", "XC1", "8") YS("YS2", "XC1", "8"), "select skd_sh('YS1')",
         "select skd_sh('YS2')", kWholeSales, "XC1", {"XC1=8YYN", "YS1=YN", "YS2=NN"}},
        {"two payments approved at once", YF("YF1", "CT1", "-30") YF("YF2", "CT1", "-30"), "select fkd_sh('YF2')",
         "select fkd_sh('YF1')", "采购单据:CT1的本次付款金额-30.00超过了未付金额0.00!", "CT1",
         {"CT1=30YYN", "YF1=NN", "YF2=YN"}},
        {"shipment reversed while a voucher is approved", YS("YS1", "XC1", "5"), "select xsch_fs('XC1')",
         "select skd_sh('YS1')", "销售单据:XC1还没有审核!", "XC1", {"XC1=0NNN", "YS1=NN"}},
        {"voucher approved while the shipment is reversed", YS("YS1", "XC1", "5"), "select skd_sh('YS1')",
         "select xsch_fs('XC1')", "此单据已经被收款单YS1冲款,不能反审!", "XC1", {"XC1=5NYN", "YS1=YN"}},
        {"receipt voided while a payment is approved", YF("YF1", "CJ1", "5"), "select cgjh_zf('CJ1')",
         "select fkd_sh('YF1')", "采购单据:CJ1已经被作废!", "CJ1", {"CJ1=0NYY", "YF1=NN"}},
        {"payment approved while the receipt is voided", YF("YF1", "CJ1", "5"), "select fkd_sh('YF1')",
         "select cgjh_zf('CJ1')", "此单据已经被付款单YF1冲款,不能作废!", "CJ1", {"CJ1=5NYN", "YF1=YN"}},
    };
    // every document's received amount is what its approved vouchers book
    const QString booked = QStringLiteral(
        "select count(*)::text from sp_xschb as h where h.yje <> coalesce((select sum(case when l.dh ~* '^XT'"
        " then -l.bckje else l.bckje end) from sp_skdjlb as l join sp_skdb as v on v.djbh = l.djbh"
        " where l.dh = h.djbh and v.sfsh = 'Y' and v.sfzf = 'N'), 0)"
        " union all select count(*)::text from sp_cgjhb as h where h.yje <> coalesce((select sum(case when"
        " l.dh ~* '^(CT|CH)' then -l.bckje else l.bckje end) from sp_fkdjlb as l join sp_fkdb as v"
        " on v.djbh = l.djbh where l.dh = h.djbh and v.sfsh = 'Y' and v.sfzf = 'N'), 0)");
    const QSqlDatabase watcher = openSecond(QStringLiteral("watcher"));
    for (const SettlementRace &r : races) {
        SCOPED_TRACE(r.name);
        run("delete from sp_skdjlb; delete from sp_skdb where djbh <> 'YS9'; delete from sp_fkdjlb;"
            " delete from sp_fkdb where djbh <> 'YF9'; update sp_xschb set yje = 0, sfcw = 'N';"
            " update sp_cgjhb set yje = 0, sfcw = 'N';"
            " select xsch_sh(djbh) from sp_xschb where djbh = 'XC1' and sfsh = 'N';"
            " update sp_xschb set sfsh = 'Y';"
            " update sp_cgjhb set sfsh = 'Y', sfzf = 'N';");
        run(QString::fromUtf8(r.seed));
        qvtest::Workstation other;
        {
            qv::Transaction tx(db());
            qv::exec(db(), QString::fromUtf8(r.first));
            const char *second = r.second;
            other.start(m_dbName, QStringLiteral("other"),
                        [second](QSqlDatabase on) { return qvtest::inOwnTransaction(on, second); });
            ASSERT_TRUE(qvtest::lockWaiters(watcher, 1)) << "the second workstation did not wait";
            tx.commit();
        }
        other.join();
        EXPECT_EQ(other.result, QString::fromUtf8(r.message));
        const QString doc = QString::fromUtf8(r.document);
        const QString side = doc.startsWith(QLatin1Char('X')) ? QStringLiteral("sk") : QStringLiteral("fk");
        EXPECT_EQ(rows(QStringLiteral("select djbh || '=' || trim_scale(yje) || sfcw || sfsh || sfzf from %1 where djbh = '%2'"
                                      " union all (select djbh || '=' || sfsh || sfzf from sp_%3db where djbh not like 'Y_9'"
                                      " order by djbh)")
                           .arg(side == QLatin1String("sk") ? QStringLiteral("sp_xschb") : QStringLiteral("sp_cgjhb"), doc, side)),
                  r.rows);
        EXPECT_EQ(rows(booked), (QStringList{"0", "0"}));
    }
}

} // namespace

#undef YS
#undef YF
#undef OFFSET_S
#undef OFFSET_F
#undef DOC
#undef VOUCHERS
