// A shipment's reversal and the reversal of the receipt voucher its approval
// wrote, on two workstations at once. Both lock the shipment before the
// voucher, so neither waits on the other crosswise, and the money the voucher
// booked is taken back once, whichever goes first. Each case runs one side
// step by step on the test's own connection and the other on a second
// workstation, which is seen waiting before the first side goes on.
#include "support/admin_fixture.h"
#include "support/workstations.h"

namespace {

class VoucherLocks : public qvtest::AdminDbTest {
protected:
    void SetUp() override
    {
        AdminDbTest::SetUp();
        // an approved shipment XC1 of 10 瓶 (total 500) and its voucher YS1 of
        // 300 written as the approval writes it
        run("insert into sp_ckb (ckbh, ckmc) values ('01', '主仓');"
            "insert into sp_spb (spbh, spmc, spdwmc, spcbj) values ('G1', '可乐', '瓶', 2);"
            "insert into sp_spkcb (ckbh, spbh, kcsl, kcdj) values ('01', 'G1', 100, 2);"
            "insert into sp_xschb (djbh, kdrq, ckbh, ckmc, wldwbh, ze, cxyje) values"
            " ('XC1', '2026-12-01', '01', '主仓', 'K01', 500, 300);"
            "insert into sp_xschjlb (djbh, spbh, spdwmc, sl, dj, je) values ('XC1', 'G1', '瓶', 10, 50, 500);"
            "select xsch_sh('XC1');"
            "insert into sp_skdb (djbh, sfsh, sfzf, lx, ze, djlx, yddh, wldwbh) values"
            " ('YS1', 'Y', 'N', '应收款', 300, '自动生成', 'XC1', 'K01');"
            "insert into sp_skdjlb (djbh, dh, ze, yje, wje, bckje, hsje) values ('YS1', 'XC1', 500, 0, 500, 300, 200);"
            "update sp_xschb set cwdh = 'YS1', yje = yje + 300, sfcw = doc_settled(ze, yje + 300);");
    }

    /// The shipment's reversal as the step runs it: the posting, then the
    /// voucher its approval wrote removed when the shipment still names it.
    static void reverseShipment(QSqlDatabase on)
    {
        qv::exec(on, "select xsch_fs('XC1')");
        qv::exec(on, "select skd_remove_auto(cwdh) from sp_xschb where djbh = 'XC1' and cwdh is not null");
        qv::exec(on, "update sp_xschb set cwdh = null where djbh = 'XC1'");
    }
    /// The voucher's reversal: its money taken back, then its flag.
    static void reverseVoucher(QSqlDatabase on)
    {
        qv::exec(on, "select skd_take_back('YS1')");
        qv::exec(on, "update sp_skdb set sfsh = 'N' where djbh = 'YS1'");
    }
    /// Runs `work` in a transaction of its own; "" or the database's message.
    static QString inTransaction(QSqlDatabase on, void (*work)(QSqlDatabase))
    {
        try {
            qv::Transaction tx(on);
            work(on);
            tx.commit();
        } catch (const qv::DbError &e) {
            return e.message;
        }
        return {};
    }
    /// The shipment's state, received money and settled flag, its voucher,
    /// the stock, and the vouchers left (number and approval flag).
    QStringList state()
    {
        return rows("select sfsh || '|' || trim_scale(yje) || '|' || sfcw || '|' || coalesce(cwdh, '-') || '|'"
                    " || (select trim_scale(kcsl) from sp_spkcb) from sp_xschb"
                    " union all select djbh || '|' || sfsh from sp_skdb");
    }
};

// The shipment's reversal has locked the shipment when the voucher's reversal
// begins: the voucher's reversal waits for the shipment without holding the
// voucher, so the shipment's reversal reaches the voucher, takes its money
// back and removes it; the voucher's reversal then finds nothing to take back.
TEST_F(VoucherLocks, ShipmentReversalFirst)
{
    ASSERT_EQ(state(), (QStringList{"Y|300|N|YS1|90", "YS1|Y"}));
    qvtest::Workstation voucherList; // joined after the transaction ends
    qv::Transaction tx(db());
    qv::exec(db(), "select 1 from sp_xschb where djbh = 'XC1' for update"); // as the posting begins
    voucherList.start(m_dbName, QStringLiteral("voucherList"),
                      [](QSqlDatabase on) { return inTransaction(on, reverseVoucher); });
    const QSqlDatabase watcher = openSecond(QStringLiteral("watcher"));
    ASSERT_TRUE(qvtest::lockWaiters(watcher, 1)) << "the voucher's reversal did not wait for the shipment";

    reverseShipment(db());
    tx.commit();
    voucherList.join();

    EXPECT_EQ(voucherList.result, "");
    EXPECT_EQ(state(), QStringList{"N|0|N|-|100"});
}

// The voucher's reversal has locked the shipment and the voucher and taken the
// money back when the shipment's reversal begins: the shipment's reversal
// waits, then only removes the reversed voucher.
TEST_F(VoucherLocks, VoucherReversalFirst)
{
    qvtest::Workstation shipmentList; // joined after the transaction ends
    qv::Transaction tx(db());
    qv::exec(db(), "select skd_take_back('YS1')");
    shipmentList.start(m_dbName, QStringLiteral("shipmentList"),
                       [](QSqlDatabase on) { return inTransaction(on, reverseShipment); });
    const QSqlDatabase watcher = openSecond(QStringLiteral("watcher"));
    ASSERT_TRUE(qvtest::lockWaiters(watcher, 1)) << "the shipment's reversal did not wait for the voucher's";

    qv::exec(db(), "update sp_skdb set sfsh = 'N' where djbh = 'YS1'");
    tx.commit();
    shipmentList.join();

    EXPECT_EQ(shipmentList.result, "");
    EXPECT_EQ(state(), QStringList{"N|0|N|-|100"});
}

// Taking back twice takes back once: a voucher that is no longer approved
// books nothing.
TEST_F(VoucherLocks, TakingBackTwiceTakesBackOnce)
{
    EXPECT_EQ(inTransaction(db(), reverseVoucher), "");
    EXPECT_EQ(inTransaction(db(), reverseVoucher), "");
    EXPECT_EQ(state(), (QStringList{"Y|0|N|YS1|90", "YS1|N"}));
    EXPECT_EQ(inTransaction(db(), reverseShipment), "");
    EXPECT_EQ(state(), QStringList{"N|0|N|-|100"});
}

} // namespace
