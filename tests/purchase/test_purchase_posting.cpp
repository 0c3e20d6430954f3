// Approval, reversal and void of purchase receipts and orders: stock in stock
// units per warehouse and attribute, history, cost methods, executed
// quantities on source lines, refusals and two workstations at once.
#include "purchase_fixture.h"

#include <QThread>

#include <atomic>
#include <thread>

namespace {

// The refusal a second approval of the same receipt must return; the two-workstation test compares
// it with the result brought back from its thread.
const QString kApproved = QStringLiteral("此单据已经审核过了,不能再审核了!");

// Follows one receipt through approval and reversal. A stock() entry reads
// warehouse=kcsl=kcdj=rksl=cksl, and a history() entry reads document=operation=quantity
// before=quantity after=in=out=cost before=cost after.
TEST_F(PurchaseDb, ReceiptPostsStockInStockUnitsPerWarehouseAndAttribute)
{
    // zd0001 kept per warehouse (part of the stock key), zd0002 per line only
    qv::callPosting(db(), QStringLiteral("spsx_cj"), {"zd0001", "文字(100以内)", "ck"});
    // The entry mode stored here, with warehouses told apart, goes with the 'ck' argument of the
    // call above; zd0002 below has an empty argument and the mode without that distinction.
    run("insert into sp_sp_columnb (zdbh, zdmc, nx, sjlrfs) values"
        " ('zd0001', '批号', '文字(100以内)', '在单据中录入(仓库要区分)')");
    qv::callPosting(db(), QStringLiteral("spsx_cj"), {"zd0002", "数字", ""});
    run("insert into sp_sp_columnb (zdbh, zdmc, nx, sjlrfs) values ('zd0002', '长度', '数字', '在单据中录入(仓库不区分)')");
    // every purchase line table carries both, the stock table only the warehouse-kept one
    EXPECT_EQ(rows("select table_name || ':' || string_agg(column_name, ',' order by column_name)"
                   " from information_schema.columns where column_name in ('zd0001', 'zd0002')"
                   " and table_name in ('sp_cgsqjlb', 'sp_cgddjlb', 'sp_cgjhjlb', 'sp_spkcb')"
                   " group by table_name order by table_name"),
              (QStringList{"sp_cgddjlb:zd0001,zd0002", "sp_cgjhjlb:zd0001,zd0002", "sp_cgsqjlb:zd0001,zd0002",
                           "sp_spkcb:zd0001"}));

    // Each line is goods, unit, quantity and amount. The returned line ids keep the order given,
    // so ids[2] is the line of 5 bottles.
    const auto ids = saveDoc("sp_cgjh", "CJ2612010001",
                             {{"G1", "箱", "2", "72"}, {"G1", "瓶", "3", "9"}, {"G1", "瓶", "5", "15"},
                              {"G2", "半打", "3", "54"}});
    // The attributes must be on the line before approval, because posting picks the stock row by
    // zd0001. B7 therefore splits its 5 bottles from the other 27, while zd0002 only travels into
    // the history.
    run(QStringLiteral("update sp_cgjhjlb set zd0001 = 'B7', zd0002 = 4 where id = %1").arg(ids[2]));
    saveDoc("sp_cgjh", "CJ2612010002", {{"G1", "瓶", "4", "12"}}, "02");

    // post() gives an empty string on success and the refusal text otherwise, so a failing
    // assertion shows the reason.
    ASSERT_EQ(post("cgjh_sh", "CJ2612010001"), "");
    ASSERT_EQ(post("cgjh_sh", "CJ2612010002"), "");
    EXPECT_EQ(value("select sfsh from sp_cgjhb where djbh = 'CJ2612010001'"), "Y");
    // 2 cases of 12 + 3 bottles in one row, the batch B7 apart, warehouse 02 apart
    EXPECT_EQ(stock(), (QStringList{"01=27=2.1=27=0", "01=5=2.1=5=0", "02=4=2.1=4=0"}));
    EXPECT_EQ(value("select zd0001 from sp_spkcb where spbh = 'G1' and kcsl = 5"), "B7");
    EXPECT_EQ(stock("G2"), QStringList{"01=18=1.5=18=0"}); // 3 × 12 / 2
    // rows the approvals created start at the goods' cost price before their first receipt
    EXPECT_EQ(history(), (QStringList{"CJ2612010001=审核=0=24=24=0=2.1=2.1", "CJ2612010001=审核=24=27=3=0=2.1=2.1",
                                      "CJ2612010001=审核=0=5=5=0=2.1=2.1", "CJ2612010002=审核=0=4=4=0=2.1=2.1"}));
    // the history row carries the line's attributes, the warehouse name and kind
    EXPECT_EQ(rows("select ckmc, djlx, to_char(kdrq, 'YYYY-MM-DD'), zd0001, trim_scale(zd0002)::text"
                   " from sp_spkclslsb where zd0001 = 'B7'"),
              QStringList{"主仓库=采购进货=2026-12-01=B7=4"});

    // Reversal keeps the emptied stock rows: quantity and rksl return to 0, and cksl stays 0
    // because the receipt is taken out of the incoming total, not booked as an issue.
    ASSERT_EQ(post("cgjh_fs", "CJ2612010001"), "");
    EXPECT_EQ(value("select sfsh from sp_cgjhb where djbh = 'CJ2612010001'"), "N");
    // and go back to nothing at that cost
    EXPECT_EQ(stock(), (QStringList{"01=0=2.1=0=0", "01=0=2.1=0=0", "02=4=2.1=4=0"}));
    EXPECT_EQ(stock("G2"), QStringList{"01=0=1.5=0=0"});
    // Reversal walks the lines from last to first, so each history row undoes the latest remaining
    // step: 5 to 0, then 27 to 24, then 24 to 0. Its quantities stand under cksl, unlike in the
    // stock row.
    EXPECT_EQ(rows("select cz, trim_scale(ykcsl)::text, trim_scale(hkcsl)::text, trim_scale(rksl)::text,"
                   " trim_scale(cksl)::text from sp_spkclslsb where djbh = 'CJ2612010001' and cz = '反审'"
                   " and spbh = 'G1' order by id"),
              (QStringList{"反审=5=0=0=5", "反审=27=24=0=3", "反审=24=0=0=24"}));
    // posting data of the lines is cleared, so a corrected receipt posts afresh
    EXPECT_EQ(value("select count(*) from sp_cgjhjlb where djbh = 'CJ2612010001' and gz_kcsl is not null"), "0");
}

TEST_F(PurchaseDb, NegativeLineTakesGoodsOutAndReversalPutsThemBack)
{
    // Stock is written straight into the table, so the history holds nothing but what the postings
    // below add.
    run("insert into sp_spkcb (ckbh, spbh, kcsl, kcdj, rksl) values ('01', 'G1', 30, 2, 30)");
    saveDoc("sp_cgjh", "CJ2612010001", {{"G1", "箱", "-1", "-36"}});
    ASSERT_EQ(post("cgjh_sh", "CJ2612010001"), "");
    // One case is 12 bottles, so 30 − 12 = 18. The quantity is added to cksl and rksl stays 30,
    // and the cost still moves from 2 to the goods' cost price 2.1.
    EXPECT_EQ(stock(), QStringList{"01=18=2.1=30=12"});
    EXPECT_EQ(history(), QStringList{"CJ2612010001=审核=30=18=0=12=2=2.1"});
    ASSERT_EQ(post("cgjh_fs", "CJ2612010001"), "");
    // The cost goes back to the 2 that stood before the approval, not to the goods' cost price,
    // and cksl drops to 0 again.
    EXPECT_EQ(stock(), QStringList{"01=30=2=30=0"});
}

// Numbers are kept as text: the inputs are cast to numeric in SQL and the results are compared as
// trimmed text, so 2.545455 also pins the rounding to six decimals.
struct CostCase {
    const char *method;
    const char *flag;     // sp_spcbjsfsb.bs of the receipt kind
    const char *stockQty; // existing stock row, nullptr: none
    const char *stockCost;
    const char *after; // kcdj after receiving 1 case (12 bottles) for 36
};

class ReceiptCost : public PurchaseDb, public ::testing::WithParamInterface<CostCase> {};

// Runs once per CostCase, checking the cost in both the stock row and its history row after
// approval, then again after reversal. With existing stock of −5 at 2 an average would give (−10 +
// 36) / 7, about 3.71, but the expected cost is the new price 3.
TEST_P(ReceiptCost, ApprovalSetsTheCostAndReversalRestoresIt)
{
    const CostCase c = GetParam();
    setCostMethod(QString::fromUtf8(c.method), c.flag);
    // Without a quantity no row is inserted, and the approval has to create it. The rksl of 7
    // differs from the stock quantities used, so a reversal that mixed up the two columns would
    // show.
    if (c.stockQty)
        qv::exec(db(), "insert into sp_spkcb (ckbh, spbh, kcsl, kcdj, rksl) values ('01', 'G1', cast(:q as numeric),"
                       " cast(:c as numeric), 7)",
                 {{"q", c.stockQty}, {"c", c.stockCost}});
    // Snapshot of the whole stock row, so the later comparison covers rksl and cksl as well as
    // quantity and cost.
    const QStringList before = stock();
    saveDoc("sp_cgjh", "CJ2612010001", {{"G1", "箱", "1", "36"}});

    ASSERT_EQ(post("cgjh_sh", "CJ2612010001"), "");
    EXPECT_EQ(value("select trim_scale(kcdj)::text from sp_spkcb where spbh = 'G1'"), c.after);
    EXPECT_EQ(value("select trim_scale(hkcdj)::text from sp_spkclslsb where cz = '审核'"), c.after);

    // a row the approval created goes back to nothing at the cost it started
    // at, the goods' cost price 2.1
    ASSERT_EQ(post("cgjh_fs", "CJ2612010001"), "");
    if (c.stockQty)
        EXPECT_EQ(stock(), before);
    else
        EXPECT_EQ(stock(), QStringList{"01=0=2.1=0=0"});
    // The history row of the reversal must end at the restored cost: the old stock's cost, or 2.1
    // where the approval had created the row.
    EXPECT_EQ(value("select trim_scale(hkcdj)::text from sp_spkclslsb where cz = '反审'"),
              c.stockQty ? QString::fromLatin1(c.stockCost) : QStringLiteral("2.1"));
}

// Goods G1: cost price 2.1, purchase price 2.6; the case costs 3 a bottle.
INSTANTIATE_TEST_SUITE_P(
    Methods, ReceiptCost,
    ::testing::Values(CostCase{"商品成本价", "Y", "10", "2", "2.1"}, CostCase{"商品进价", "Y", "10", "2", "2.6"},
                      CostCase{"移动平均法", "Y", "10", "2", "2.545455"}, // (10×2 + 12×3) / 22
                      CostCase{"移动平均法", "N", "10", "2", "2"}, CostCase{"最新进价法", "Y", "10", "2", "3"},
                      CostCase{"最新进价法", "N", "10", "2", "2"},
                      CostCase{"移动平均法", "Y", "-5", "2", "3"}, // stock below zero: the new price
                      CostCase{"移动平均法", "Y", nullptr, nullptr, "3"},
                      CostCase{"移动平均法", "N", nullptr, nullptr, "2.1"}, // a new row starts at the cost price
                      CostCase{"", "Y", "10", "2", "2.1"}));               // an empty method is the default

// The receipts are reversed in the order they were approved, so the first one cannot simply put
// back the cost it found; its value has to be taken out of the current average.
TEST_F(PurchaseDb, ReversalOfAnEarlierReceiptTakesItOutOfTheMovingAverage)
{
    setCostMethod(QStringLiteral("移动平均法"), QStringLiteral("Y"));
    saveDoc("sp_cgjh", "CJ2612010001", {{"G1", "瓶", "10", "20"}});
    saveDoc("sp_cgjh", "CJ2612010002", {{"G1", "瓶", "10", "40"}});
    ASSERT_EQ(post("cgjh_sh", "CJ2612010001"), "");
    ASSERT_EQ(post("cgjh_sh", "CJ2612010002"), "");
    // 10 bottles at 2 and 10 at 4 average to (20 + 40) / 20 = 3.
    EXPECT_EQ(stock(), QStringList{"01=20=3=20=0"});
    ASSERT_EQ(post("cgjh_fs", "CJ2612010001"), "");
    EXPECT_EQ(stock(), QStringList{"01=10=4=10=0"}); // (20×3 − 10×2) / 10
    ASSERT_EQ(post("cgjh_fs", "CJ2612010002"), "");
    // With no quantity left there is nothing to divide by, and the row keeps its last cost of 4.
    EXPECT_EQ(stock(), QStringList{"01=0=4=0=0"});

    // a thirds price: reversal right after approval gives the old cost back exactly
    run("update sp_spkcb set kcsl = 7, kcdj = 1.234567, rksl = 7");
    saveDoc("sp_cgjh", "CJ2612010003", {{"G1", "瓶", "3", "10"}});
    ASSERT_EQ(post("cgjh_sh", "CJ2612010003"), "");
    // (7 × 1.234567 + 10) / 10 = 1.8641969, stored as 1.864197.
    EXPECT_EQ(stock(), QStringList{"01=10=1.864197=10=0"});
    ASSERT_EQ(post("cgjh_fs", "CJ2612010003"), "");
    EXPECT_EQ(stock(), QStringList{"01=7=1.234567=7=0"});
}

TEST_F(PurchaseDb, VoidTakesStockBackAndIsFinal)
{
    saveDoc("sp_cgjh", "CJ2612010001", {{"G1", "箱", "1", "36"}});
    ASSERT_EQ(post("cgjh_sh", "CJ2612010001"), "");
    ASSERT_EQ(post("cgjh_zf", "CJ2612010001"), "");
    // Void leaves the approval flag at Y and sets sfzf beside it, so a void document still counts
    // as approved.
    EXPECT_EQ(rows("select sfsh, sfzf from sp_cgjhb"), QStringList{"Y=Y"});
    EXPECT_EQ(stock(), QStringList{"01=0=2.1=0=0"});
    EXPECT_EQ(rows("select cz from sp_spkclslsb order by id"), (QStringList{"审核", "作废"}));

    struct Refusal {
        const char *proc;
        const char *text;
    };
    // The text depends on the operation: reversal and a second void name the void state, while
    // approval reports the document as already approved because sfsh is still Y.
    for (const Refusal r : {Refusal{"cgjh_fs", "此单据已经作废,不能进行反审操作!"}, Refusal{"cgjh_zf", "此单据已经作废过了,不能再作废了!"},
                            Refusal{"cgjh_sh", "此单据已经审核过了,不能再审核了!"}})
        EXPECT_EQ(post(r.proc, "CJ2612010001"), QString::fromUtf8(r.text)) << r.proc;
    // Still the approval and the void: the three refusals wrote no history.
    EXPECT_EQ(value("select count(*) from sp_spkclslsb"), "2");
}

TEST_F(PurchaseDb, WrongStateIsRefusedAndChangesNothing)
{
    saveDoc("sp_cgjh", "CJ2612010001", {{"G1", "箱", "1", "36"}});
    saveDoc("sp_cgjh", "CJ2612010002", {{"G1", "箱", "1", "36"}});
    // The null string leaves this receipt without a warehouse, which is refused at approval, not
    // on saving.
    saveDoc("sp_cgjh", "CJ2612010003", {{"G1", "箱", "1", "36"}}, QString());
    saveDoc("sp_cgdd", "CD2612010001", {{"G1", "箱", "1", "36"}});
    ASSERT_EQ(post("cgjh_sh", "CJ2612010002"), "");
    ASSERT_EQ(post("cgdd_sh", "CD2612010001"), "");
    // Taken after the two approvals that are meant to succeed, so any later difference comes from
    // a refused call.
    const QStringList stockBefore = stock();

    struct Refusal {
        const char *proc;
        const char *djbh;
        const char *text;
    };
    // One receipt is unapproved, one approved and one without a warehouse; the number ending in
    // 9999 was never saved. Passing an order's number to a receipt procedure, or the reverse,
    // gives the same answer as a missing document.
    for (const Refusal r : {
             Refusal{"cgjh_sh", "CJ2612010002", "此单据已经审核过了,不能再审核了!"},
             Refusal{"cgjh_fs", "CJ2612010001", "此单据还没有审核,不能进行反审操作!"},
             Refusal{"cgjh_zf", "CJ2612010001", "此单据还没有审核,不能作废,如不需要请直接删除!"},
             Refusal{"cgjh_sh", "CJ2612019999", "没有要审核的数据!"},
             Refusal{"cgjh_fs", "CJ2612019999", "没有要反审的数据!"},
             Refusal{"cgjh_sh", "CD2612010001", "没有要审核的数据!"}, // an order is no receipt
             Refusal{"cgjh_sh", "CJ2612010003", "入库仓库不能为空!"},
             Refusal{"cgdd_sh", "CD2612010001", "此单据已经审核过了,不能再审核了!"},
             Refusal{"cgdd_fs", "CJ2612010001", "没有要反审的数据!"},
         })
        EXPECT_EQ(post(r.proc, r.djbh), QString::fromUtf8(r.text)) << r.proc << " " << r.djbh;
    EXPECT_EQ(stock(), stockBefore);
    EXPECT_EQ(rows("select djbh, sfsh, sfzf from sp_cgjhb order by djbh"),
              (QStringList{"CJ2612010001=N=N", "CJ2612010002=Y=N", "CJ2612010003=N=N"}));
    // The single row belongs to receipt CJ2612010002; approving the order wrote no stock history.
    EXPECT_EQ(value("select count(*) from sp_spkclslsb"), "1");
}

// Follows quantities up the chain: approving an order books ddsl on the requisition lines,
// approving a receipt books jhsl on the order lines, and reversal or void takes them off again.
TEST_F(PurchaseDb, OrderAndReceiptsKeepExecutedQuantitiesAndDoneFlags)
{
    const auto sq = saveDoc("sp_cgsq", "CS2612010001", {{"G1", "瓶", "24", "72"}, {"G2", "瓶", "6", "12"}});
    // A line points to its source with both the document number and the line id, and both have to
    // match for a quantity to be booked.
    const auto dd = saveDoc("sp_cgdd", "CD2612010001",
                            {{"G1", "箱", "2", "72", "CS2612010001", sq[0]}, {"G2", "瓶", "6", "12", "CS2612010001", sq[1]}});
    ASSERT_EQ(post("cgdd_sh", "CD2612010001"), "");
    // 2 cases against a requisition in bottles: 24 bottles ordered
    EXPECT_EQ(rows("select trim_scale(ddsl)::text from sp_cgsqjlb order by id"), (QStringList{"24", "6"}));
    // Both requisition lines are fully ordered, 24 of 24 and 6 of 6, which turns its done flag on
    // without a separate step.
    EXPECT_EQ(value("select sfone from sp_cgsqb"), "Y");
    EXPECT_EQ(value("select sfone from sp_cgddb"), "N");

    saveDoc("sp_cgjh", "CJ2612010001", {{"G1", "瓶", "12", "36", "CD2612010001", dd[0]}});
    saveDoc("sp_cgjh", "CJ2612010002",
            {{"G1", "瓶", "12", "36", "CD2612010001", dd[0]}, {"G2", "瓶", "6", "12", "CD2612010001", dd[1]}});
    // a line naming a line of another document books nothing
    saveDoc("sp_cgjh", "CJ2612010003", {{"G1", "瓶", "5", "15", "CD2612019999", dd[0]}});
    ASSERT_EQ(post("cgjh_sh", "CJ2612010001"), "");
    // jhsl is kept in the unit of the order line: 12 bottles count as 1 case of the 2 ordered.
    EXPECT_EQ(rows("select trim_scale(jhsl)::text from sp_cgddjlb order by id"), (QStringList{"1", "0"}));
    EXPECT_EQ(value("select sfone from sp_cgddb"), "N");
    ASSERT_EQ(post("cgjh_sh", "CJ2612010002"), "");
    ASSERT_EQ(post("cgjh_sh", "CJ2612010003"), "");
    // The second receipt completes both lines. Had the third one's 5 bottles been booked, the
    // first line would show more than 2 cases.
    EXPECT_EQ(rows("select trim_scale(jhsl)::text from sp_cgddjlb order by id"), (QStringList{"2", "6"}));
    EXPECT_EQ(value("select sfone from sp_cgddb"), "Y");

    ASSERT_EQ(post("cgjh_fs", "CJ2612010002"), "");
    EXPECT_EQ(rows("select trim_scale(jhsl)::text from sp_cgddjlb order by id"), (QStringList{"1", "0"}));
    // The order was complete before this reversal and no longer is, so the done flag goes back to
    // N.
    EXPECT_EQ(value("select sfone from sp_cgddb"), "N");

    // marked done by hand while half received: taking a receipt back leaves the mark
    run("update sp_cgddb set sfone = 'Y'");
    ASSERT_EQ(post("cgjh_zf", "CJ2612010001"), "");
    EXPECT_EQ(rows("select trim_scale(jhsl)::text from sp_cgddjlb order by id"), (QStringList{"0", "0"}));
    // Here the order was already incomplete before the void, so the flag set by hand is not
    // cleared, although jhsl falls to 0.
    EXPECT_EQ(value("select sfone from sp_cgddb"), "Y");

    ASSERT_EQ(post("cgdd_fs", "CD2612010001"), "");
    EXPECT_EQ(rows("select trim_scale(ddsl)::text from sp_cgsqjlb order by id"), (QStringList{"0", "0"}));
    // The requisition was never approved, yet the order could book on it; its done flag falls once
    // the ordered quantities are gone.
    EXPECT_EQ(rows("select sfone, sfsh from sp_cgsqb"), QStringList{"N=N"});
    EXPECT_EQ(value("select sfsh from sp_cgddb"), "N");
    // Approving again books the 24 and 6 once more, so the zeros below show that the void took
    // them back.
    ASSERT_EQ(post("cgdd_sh", "CD2612010001"), "");
    ASSERT_EQ(post("cgdd_zf", "CD2612010001"), "");
    EXPECT_EQ(rows("select trim_scale(ddsl)::text from sp_cgsqjlb order by id"), (QStringList{"0", "0"}));
    EXPECT_EQ(rows("select sfsh, sfzf from sp_cgddb"), QStringList{"Y=Y"});
}

TEST_F(PurchaseDb, TwoWorkstationsApprovingOneReceiptPostItOnce)
{
    saveDoc("sp_cgjh", "CJ2612010001", {{"G1", "箱", "1", "36"}});
    QSqlDatabase first = openSecond(QStringLiteral("workstation1"));
    // The transaction stays open over the first approval, so whatever it locks is held until the
    // commit further down.
    qv::Transaction tx(first);
    qv::callPosting(first, QStringLiteral("cgjh_sh"), {QStringLiteral("CJ2612010001")});

    // the other workstation's approval starts while the first is still open
    const qv::ConnParams params = qvtest::server(m_dbName);
    // Atomic because the main thread polls it while the other one sets it; secondResult is a plain
    // string and is read only after join().
    std::atomic<bool> done{false};
    QString secondResult = QStringLiteral("not run");
    std::thread other([&] {
        {
            // Qt allows a database connection to be used only in the thread that created it, so it
            // is opened here. The inner block destroys the handle before the connection is closed
            // by name.
            QSqlDatabase c = qv::openPg(QStringLiteral("workstation2"), params);
            secondResult = post(QStringLiteral("cgjh_sh"), QStringLiteral("CJ2612010001"), c);
        }
        qv::closeConnection(QStringLiteral("workstation2"));
        done = true;
    });
    bool waiting = false;
    // Stops as soon as a session waits for a lock, or when the second approval has ended without
    // waiting, which the check after the loop reports.
    for (int i = 0; i < 1500 && !waiting && !done; ++i) { // at most 30 s
        waiting = value("select count(*) from pg_stat_activity where datname = current_database()"
                        " and wait_event_type = 'Lock'") != QLatin1String("0");
        if (!waiting)
            QThread::msleep(20);
    }
    // A non-fatal check on purpose: returning here would destroy a thread that is still joinable
    // and end the whole test program.
    EXPECT_TRUE(waiting) << "the second approval did not wait for the first";
    // The commit has to come before join(): the second approval waits for the lock, so joining
    // first would block for ever.
    tx.commit();
    other.join();

    EXPECT_EQ(secondResult, kApproved);
    // One case posted once gives 12 bottles; a double posting would show 24 and a second history
    // row.
    EXPECT_EQ(stock(), QStringList{"01=12=2.1=12=0"});
    EXPECT_EQ(value("select count(*) from sp_spkclslsb"), "1");
}

} // namespace
