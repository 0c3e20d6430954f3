// The receipt vouchers' steps as cases: seed rows, the calls in order (each
// in its own transaction), the message of the last call and the rows read
// afterwards. The fixture holds approved sales documents of customer K01: a
// shipment XC1 (total 100), a return XT1 (30, stored positive) and an
// exchange XH1 (20, 5 received before), and an approved order XD1; goods G1
// in warehouse 01 for the documents whose own steps run.
#include "support/admin_fixture.h"
#include "support/posting_cases.h"
#include "support/workstations.h"

namespace {

class ReceiptPosting : public qvtest::PostingCaseTest<qvtest::AdminDbTest> {
protected:
    void SetUp() override
    {
        qvtest::AdminDbTest::SetUp();
        run("insert into sp_ckb (ckbh, ckmc) values ('01', '主仓');"
            "insert into sp_spb (spbh, spmc, spdwmc, spcbj) values ('G1', '可乐', '瓶', 2);"
            "insert into sp_spkcb (ckbh, spbh, kcsl, kcdj) values ('01', 'G1', 100, 2);"
            "insert into sp_xschb (djbh, kdrq, ckbh, ckmc, wldwbh, ze, yje, sfsh) values"
            " ('XC1', '2026-12-01', '01', '主仓', 'K01', 100, 0, 'N'),"
            " ('XT1', '2026-12-01', '01', '主仓', 'K01', 30, 0, 'Y'),"
            " ('XH1', '2026-12-01', '01', '主仓', 'K01', 20, 5, 'Y');"
            "insert into sp_xschjlb (djbh, spbh, spdwmc, sl, dj, je) values ('XC1', 'G1', '瓶', 10, 10, 100);"
            "select xsch_sh('XC1');"
            "insert into sp_xsddb (djbh, kdrq, wldwbh, ze, sfsh) values ('XD1', '2026-12-01', 'K01', 80, 'Y');");
    }
};

TEST_P(ReceiptPosting, Case)
{
    runCase();
}

// Voucher YS1 of customer K01, kind `lx`, total `ze`, on sales order `dddh`,
// approved (`sfsh`) and written by `djlx`.
#define VOUCHER(lx, ze, dddh, sfsh, djlx)                                                                       \
    "insert into sp_skdb (djbh, kdrq, wldwbh, lx, ze, dddh, sfsh, djlx) values ('YS1', '2026-12-02', 'K01', '" lx \
    "', " ze ", " dddh ", '" sfsh "', '" djlx "');"
// A line of YS1 settling `dh` with `bckje` (signed as the line holds it).
#define LINE(dh, bckje) "insert into sp_skdjlb (djbh, dh, bckje) values ('YS1', '" dh "', " bckje ");"
// The voucher settling all three documents: 100 + 10 on the exchange − 30 refunded.
#define SETTLES_ALL VOUCHER("应收款", "80", "null", "N", "手动生成") LINE("XC1", "100") LINE("XT1", "-30") LINE("XH1", "10")
#define ADVANCE(dddh) VOUCHER("预收款", "50", dddh, "N", "手动生成")
// The shipment's automatic voucher of 60 as its approval writes it.
#define AUTO_ON_SHIPMENT                                                                                        \
    VOUCHER("应收款", "60", "null", "Y", "自动生成")                                                           \
    LINE("XC1", "60") "update sp_skdb set yddh = 'XC1';"                                                        \
    "update sp_xschb set cwdh = 'YS1', yje = 60, sfcw = 'N' where djbh = 'XC1';"
// The order's automatic advance of 30.
#define AUTO_ON_ORDER                                                                                           \
    VOUCHER("预收款", "30", "'XD1'", "Y", "自动生成")                                                          \
    "update sp_skdb set yddh = 'XD1'; update sp_xsddb set cwdh = 'YS1', cwyje = 30;"
// The documents' received amounts and settled flags, in number order.
#define DOCUMENTS "(select djbh || '=' || trim_scale(yje) || sfcw from sp_xschb order by djbh)"
#define ORDER "select 'XD1=' || trim_scale(cwyje) || '=' || coalesce(cwdh, '-') from sp_xsddb"
#define VOUCHERS "select djbh || '=' || sfsh || sfzf || '=' || coalesce(djlx, '-') from sp_skdb"

INSTANTIATE_TEST_SUITE_P(
    Cases, ReceiptPosting,
    ::testing::Values(
        // lines book on shipments, returns (sign undone) and exchanges
        qvtest::PostingCase{"ApprovalSettles", SETTLES_ALL, {"select skd_sh('YS1')"}, "",
                            DOCUMENTS " union all " VOUCHERS,
                            {"XC1=100Y", "XH1=15N", "XT1=30Y", "YS1=YN=手动生成"}},
        qvtest::PostingCase{"ReversalOpensAgain", SETTLES_ALL, {"select skd_sh('YS1')", "select skd_fs('YS1')"}, "",
                            DOCUMENTS " union all " VOUCHERS, {"XC1=0N", "XH1=5N", "XT1=0N", "YS1=NN=手动生成"}},
        qvtest::PostingCase{"VoidOpensAgain", SETTLES_ALL, {"select skd_sh('YS1')", "select skd_zf('YS1')"}, "",
                            DOCUMENTS " union all " VOUCHERS, {"XC1=0N", "XH1=5N", "XT1=0N", "YS1=YY=手动生成"}},
        qvtest::PostingCase{"PartPaymentOpen", VOUCHER("应收款", "40", "null", "N", "手动生成") LINE("XC1", "40"),
                            {"select skd_sh('YS1')"}, "", DOCUMENTS, {"XC1=40N", "XH1=5N", "XT1=0N"}},
        // a return is not refunded beyond its total (its amounts negated)
        qvtest::PostingCase{"OverpaidReturnRefused", VOUCHER("应收款", "-40", "null", "N", "手动生成") LINE("XT1", "-40"),
                            {"select skd_sh('YS1')"}, "销售单据:XT1的本次收款金额-40.00超过了未收金额-30.00!",
                            DOCUMENTS " union all " VOUCHERS, {"XC1=0N", "XH1=5N", "XT1=0N", "YS1=NN=手动生成"}},

        // an advance on an order moves the order's deposit
        qvtest::PostingCase{"AdvanceRaisesOrder", ADVANCE("'XD1'"), {"select skd_sh('YS1')"}, "", ORDER, {"XD1=50=-"}},
        qvtest::PostingCase{"AdvanceReversedLowersOrder", ADVANCE("'xd1'"),
                            {"select skd_sh('YS1')", "select skd_fs('YS1')"}, "", ORDER, {"XD1=0=-"}},
        qvtest::PostingCase{"AdvanceVoidedLowersOrder", ADVANCE("'XD1'"),
                            {"select skd_sh('YS1')", "select skd_zf('YS1')"}, "", ORDER " union all " VOUCHERS,
                            {"XD1=0=-", "YS1=YY=手动生成"}},
        qvtest::PostingCase{"AdvanceOnMissingOrder", ADVANCE("'XD9'"), {"select skd_sh('YS1')"}, "",
                            ORDER " union all " VOUCHERS, {"XD1=0=-", "YS1=YN=手动生成"}},
        qvtest::PostingCase{"OffsetAdvanceNotReversed", ADVANCE("'XD1'"),
                            {"select skd_sh('YS1')",
                             "insert into sp_skdjl02b (djbh, dh, bckje) values ('YS1', 'XC1', 20)",
                             "select skd_fs('YS1')"},
                            "此单据已经在预收冲应收冲了单据,请先到预收冲应收界面删除掉再操作!",
                            ORDER " union all " VOUCHERS, {"XD1=50=-", "YS1=YN=手动生成"}},
        qvtest::PostingCase{"OffsetAdvanceNotVoided", ADVANCE("'XD1'"),
                            {"select skd_sh('YS1')",
                             "insert into sp_skdjl02b (djbh, dh, bckje) values ('YS1', 'XC1', 20)",
                             "select skd_zf('YS1')"},
                            "此单据已经在预收冲应收冲了单据,请先到预收冲应收界面删除掉再操作!",
                            ORDER " union all " VOUCHERS, {"XD1=50=-", "YS1=YN=手动生成"}},

        // automatic vouchers step here like any other, and their documents
        // take back only what they still book
        qvtest::PostingCase{"AutoReversedThenShipmentReversed", AUTO_ON_SHIPMENT,
                            {"select skd_fs('YS1')", "select xsch_fs('XC1')"}, "",
                            DOCUMENTS " union all select coalesce(cwdh, '-') || (select count(*) from sp_skdb)"
                                      " from sp_xschb where djbh = 'XC1'",
                            {"XC1=0N", "XH1=5N", "XT1=0N", "-0"}},
        qvtest::PostingCase{"AutoVoidedThenOrderReversed", AUTO_ON_ORDER,
                            {"select skd_zf('YS1')", "select xsdd_fs('XD1')"}, "",
                            ORDER " union all select count(*)::text from sp_skdb", {"XD1=0=-", "0"}},
        qvtest::PostingCase{"AutoReversedChangedDeleted", AUTO_ON_SHIPMENT,
                            {"select skd_fs('YS1')", "update sp_skdb set djlx = '自动转手动'",
                             "delete from sp_skdjlb; delete from sp_skdb", "select xsch_fs('XC1')"},
                            "", DOCUMENTS " union all select coalesce(cwdh, '-') from sp_xschb where djbh = 'XC1'",
                            {"XC1=0N", "XH1=5N", "XT1=0N", "-"}},
        qvtest::PostingCase{"AutoReversedAndApprovedAgain", AUTO_ON_SHIPMENT,
                            {"select skd_fs('YS1')", "select skd_sh('YS1')"}, "", DOCUMENTS " union all " VOUCHERS,
                            {"XC1=60N", "XH1=5N", "XT1=0N", "YS1=YN=自动生成"}},

        // a line whose document cannot take money any more: refused, named
        qvtest::PostingCase{"LineDocumentGone", SETTLES_ALL LINE("XC0", "5"), {"select skd_sh('YS1')"},
                            "销售单据:XC0不存在!", DOCUMENTS " union all " VOUCHERS,
                            {"XC1=0N", "XH1=5N", "XT1=0N", "YS1=NN=手动生成"}},
        qvtest::PostingCase{"LineDocumentReversed", SETTLES_ALL "update sp_xschb set sfsh = 'N' where djbh = 'XT1';",
                            {"select skd_sh('YS1')"}, "销售单据:XT1还没有审核!", DOCUMENTS,
                            {"XC1=0N", "XH1=5N", "XT1=0N"}},
        qvtest::PostingCase{"LineDocumentVoid", SETTLES_ALL "update sp_xschb set sfzf = 'Y' where djbh = 'XH1';",
                            {"select skd_sh('YS1')"}, "销售单据:XH1已经被作废!", DOCUMENTS,
                            {"XC1=0N", "XH1=5N", "XT1=0N"}},

        // states
        qvtest::PostingCase{"ApprovedTwice", SETTLES_ALL, {"select skd_sh('YS1')", "select skd_sh('YS1')"},
                            "此单据已经审核过了,不能再审核了!", DOCUMENTS, {"XC1=100Y", "XH1=15N", "XT1=30Y"}},
        qvtest::PostingCase{"ReversedUnapproved", SETTLES_ALL, {"select skd_fs('YS1')"},
                            "此单据还没有审核,不能进行反审操作!", DOCUMENTS, {"XC1=0N", "XH1=5N", "XT1=0N"}},
        qvtest::PostingCase{"VoidedTwice", SETTLES_ALL,
                            {"select skd_sh('YS1')", "select skd_zf('YS1')", "select skd_zf('YS1')"},
                            "此单据已经作废过了,不能再作废了!", DOCUMENTS, {"XC1=0N", "XH1=5N", "XT1=0N"}},
        qvtest::PostingCase{"VoidReversed", SETTLES_ALL,
                            {"select skd_sh('YS1')", "select skd_zf('YS1')", "select skd_fs('YS1')"},
                            "此单据已经作废,不能进行反审操作!", DOCUMENTS, {"XC1=0N", "XH1=5N", "XT1=0N"}},
        qvtest::PostingCase{"MissingVoucher", "select 1", {"select skd_sh('YS9')"}, "没有要审核的数据!", VOUCHERS, {}},
        qvtest::PostingCase{"NotAVoucherNumber", "insert into sp_skdb (djbh, sfsh) values ('XC1', 'N');",
                            {"select skd_sh('XC1')"}, "没有要审核的数据!", VOUCHERS, {"XC1=NN=-"}}),
    [](const auto &info) { return std::string(info.param.name); });

struct Race {
    const char *name;
    const char *seed;
    const char *lock;   ///< the first workstation's step up to the rows it holds when the second starts
    const char *first;  ///< the rest of the first workstation's step, run while the second waits
    const char *second; ///< the second workstation's step
    const char *message; ///< of the second
    QStringList documents;
};

class ReceiptRaces : public ReceiptPosting {};

// Two workstations at once: the second waits for the rows the first holds,
// then finds the state the first left, and the money is booked once.
TEST_F(ReceiptRaces, TwoWorkstations)
{
    const Race races[] = {
        {"two approvals of one voucher", SETTLES_ALL, "select skd_sh('YS1')", "select 1", "select skd_sh('YS1')", "此单据已经审核过了,不能再审核了!",
         {"XC1=100Y", "XH1=15N", "XT1=30Y"}},
        // the voucher's reversal locks the shipment before the voucher: it
        // waits behind the shipment's reversal, which removes the voucher
        {"shipment reversed while its voucher is reversed", AUTO_ON_SHIPMENT,
         "select 1 from sp_xschb where djbh = 'XC1' for update", "select xsch_fs('XC1')", "select skd_fs('YS1')",
         "没有要反审的数据!", {"XC1=0N", "XH1=5N", "XT1=0N"}},
    };
    const QSqlDatabase watcher = openSecond(QStringLiteral("watcher"));
    for (const Race &r : races) {
        SCOPED_TRACE(r.name);
        run("delete from sp_skdjlb; delete from sp_skdb; update sp_xschb set yje = case djbh when 'XH1' then 5 else 0"
            " end, sfcw = 'N', cwdh = null; update sp_xschb set sfsh = 'Y' where djbh = 'XC1';");
        run(QString::fromUtf8(r.seed));
        qvtest::Workstation other;
        {
            qv::Transaction tx(db());
            qv::exec(db(), QString::fromUtf8(r.lock));
            const char *second = r.second;
            other.start(m_dbName, QStringLiteral("other"), [second](QSqlDatabase on) { return qvtest::inOwnTransaction(on, second); });
            ASSERT_TRUE(qvtest::lockWaiters(watcher, 1)) << "the second workstation did not wait";
            qv::exec(db(), QString::fromUtf8(r.first));
            tx.commit();
        }
        other.join();
        EXPECT_EQ(other.result, QString::fromUtf8(r.message));
        EXPECT_EQ(rows(DOCUMENTS), r.documents);
    }
}

} // namespace

#undef VOUCHER
#undef LINE
#undef SETTLES_ALL
#undef ADVANCE
#undef AUTO_ON_SHIPMENT
#undef AUTO_ON_ORDER
#undef DOCUMENTS
#undef ORDER
#undef VOUCHERS
