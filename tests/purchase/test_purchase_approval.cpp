// Approval, reversal and void from the purchase lists: the payment vouchers a
// paid receipt or order gets and loses, the questions asked, the refusals by
// state, and a second workstation acting between the question and the posting.
#include "purchase_fixture.h"
#include "support/ui.h"

#include "documents/doc_state.h"
#include "documents/doc_window_answers.h"
#include "platform/dataset/dataset.h"
#include "purchase/purchase_kinds.h"
#include "purchase/sp_cgddgl.h"
#include "purchase/sp_cgjhgl.h"
#include "purchase/sp_cgsqgl.h"

#include <QToolButton>

namespace {

// Asked for receipts, whose approval moves stock; orders and requisitions get the plain wording
// below. The concurrency test also relies on the two texts differing, to know which window is
// asking.
const QString kApproveReceiptQuestion =
    QStringLiteral("审核过后,商品的库存数量将会相应的增加,单据将不能修改与删除,真的要审核吗?");
const QString kApprovePlain = QStringLiteral("审核过后,单据将不能修改与删除,真的要审核吗?");
const QString kReverseReceipt =
    QStringLiteral("反审过后,商品的库存数量将会相应的减少,单据将可以修改与删除,真的要反审吗?");

using qvtest::RacingRecorder;

} // namespace

// The open helpers keep each window in a member that TearDown deletes. A second call of the same
// helper in one test would overwrite the pointer and leak the first window.
class PurchaseApproval : public PurchaseListDb {
protected:
    void TearDown() override
    {
        // The windows go before the base class takes down what they were opened on. Deleting a
        // null pointer does nothing, so a test opens just the lists it needs.
        delete receipts;
        delete orders;
        delete requisitions;
        PurchaseListDb::TearDown();
    }
    Tsp_cgjhgl_frm *openReceipts()
    {
        receipts = new Tsp_cgjhgl_frm;
        return receipts;
    }
    Tsp_cgddgl_frm *openOrders()
    {
        orders = new Tsp_cgddgl_frm;
        return orders;
    }
    Tsp_cgsqgl_frm *openRequisitions()
    {
        requisitions = new Tsp_cgsqgl_frm;
        return requisitions;
    }
    // The newest voucher by id, so call it right after the approval that should have written one.
    QString voucherNumber() { return value(QStringLiteral("select djbh from sp_fkdb order by id desc limit 1")); }

    Tsp_cgjhgl_frm *receipts = nullptr;
    Tsp_cgddgl_frm *orders = nullptr;
    Tsp_cgsqgl_frm *requisitions = nullptr;
};

// One reading of the server's clock serves the approval's time and the
// automatic voucher's times and date, however long the step's statements take
// (a trigger makes the header's update slow).
TEST_F(PurchaseApproval, OneServerTimeServesTheApprovalAndItsVoucher)
{
    saveDoc(QStringLiteral("sp_cgjh"), QStringLiteral("CJ2612010001"), {{"G1", "瓶", "10", "100"}});
    // A total of 100 with 40 paid now, which is what makes the approval write a voucher at all.
    setPayment(QStringLiteral("sp_cgjhb"), QStringLiteral("CJ2612010001"), QStringLiteral("100"), QStringLiteral("40"));
    // Each update of a receipt header now takes at least 20 ms. If the header and the voucher took
    // separate readings around it, their times would differ and the equalities below would turn
    // false.
    qv::execScript(db(), QStringLiteral(
                             "create function qv_test_slow() returns trigger language plpgsql as"
                             " $$ begin perform pg_sleep(0.02); return new; end $$;"
                             "create trigger qv_test_slow before update on sp_cgjhb"
                             " for each row execute function qv_test_slow()"));
    Tsp_cgjhgl_frm *w = openReceipts();
    w->SpeedButton60Click();
    // The voucher is found through the receipt's cwdh. Its kdrq holds just the day, so it is
    // compared with the approval time cut to midnight.
    EXPECT_EQ(rows(QStringLiteral("select h.sfsh, v.czrq = h.shrq, v.shrq = h.shrq, v.kdrq = date_trunc('day', h.shrq)"
                                  " from sp_cgjhb as h join sp_fkdb as v on v.djbh = h.cwdh")),
              QStringList{QStringLiteral("Y=true=true=true")});
}

TEST_F(PurchaseApproval, PaidReceiptGetsAPayableVoucherThatReversalRemoves)
{
    saveDoc(QStringLiteral("sp_cgjh"), QStringLiteral("CJ2612010001"), {{"G1", "瓶", "10", "100"}});
    setPayment(QStringLiteral("sp_cgjhb"), QStringLiteral("CJ2612010001"), QStringLiteral("100"), QStringLiteral("40"));
    Tsp_cgjhgl_frm *w = openReceipts();

    w->SpeedButton60Click();
    EXPECT_EQ(rec().texts(), QStringList{kApproveReceiptQuestion});
    const QString yf = voucherNumber();
    // Twelve characters: YF, six that are left unchecked, and the running number 0001, the same
    // shape as CJ2612010001.
    EXPECT_TRUE(yf.startsWith(QLatin1String("YF")) && yf.endsWith(QLatin1String("0001")) && yf.size() == 12)
        << yf.toStdString();
    // rows() joins columns with '=', so an empty one shows as two signs together. Here that is
    // dddh: a receipt is named in yddh alone, while an order's voucher fills both.
    EXPECT_EQ(rows(QStringLiteral(
                  "select lx, djlx, trim_scale(ze), sfsh, sfzf, shrxm, czyxm, yddh, coalesce(dddh, ''), wldwbh, wldwmc,"
                  " zffs, zhmc, bbmc, lxr_xm, kdrq = date_trunc('day', czrq), shrq = czrq from sp_fkdb")),
              QStringList{QStringLiteral("应付款=自动生成=40=Y=N=管理员=管理员=CJ2612010001==S01=东方批发=现金=基本户="
                                         "人民币=王五=true=true")});
    // The line's sums: 100 total less 0 paid earlier leaves 100 owed, and 100 less the 40 paid now
    // leaves 60.
    EXPECT_EQ(rows(QStringLiteral("select djbh, dh, to_char(rq, 'yyyy-mm-dd'), trim_scale(ze), trim_scale(yje),"
                                  " trim_scale(wje), trim_scale(bckje), trim_scale(hsje) from sp_fkdjlb")),
              QStringList{yf + QStringLiteral("=CJ2612010001=2026-12-01=100=0=100=40=60")});
    // sfcw stays N because 40 of 100 doesn't settle the receipt.
    EXPECT_EQ(rows(QStringLiteral("select sfsh, shrxm, cwdh, trim_scale(yje), sfcw, shrq is not null from sp_cgjhb")),
              QStringList{QStringLiteral("Y=管理员=") + yf + QStringLiteral("=40=N=true")});
    // Warehouse, quantity, cost price, received, issued. The cost stays at 2.1 although the
    // bottles were bought at 10 each.
    EXPECT_EQ(stock(), QStringList{QStringLiteral("01=10=2.1=10=0")});
    // the list's row shows the stored state
    qv::Dataset *h = w->headerQuery();
    // The same dataset, not reopened by the test: the approval itself has to refresh the row.
    EXPECT_EQ(h->str(QStringLiteral("sfsh")), QStringLiteral("Y"));
    EXPECT_EQ(h->str(QStringLiteral("cwdh")), yf);
    EXPECT_DOUBLE_EQ(h->num(QStringLiteral("yje")), 40);

    // 反审: No to the voucher question leaves everything
    rec().clear();
    // Yes to the reversal, No to losing the voucher. Further down nothing is queued, and the
    // recorder then answers Yes.
    rec().answers = {true, false};
    w->SpeedButton7Click();
    const QString voucherQuestion = QStringLiteral("由于此单据自动生成了已审核的付款单") + yf
        + QStringLiteral(",反审将会自动删除掉此付款单,真的要反审吗?");
    EXPECT_EQ(rec().texts(), (QStringList{kReverseReceipt, voucherQuestion}));
    // After the No both the voucher and the approval are still there, so nothing of the reversal
    // was kept.
    EXPECT_EQ(value(QStringLiteral("select count(*) from sp_fkdb")), QStringLiteral("1"));
    EXPECT_EQ(value(QStringLiteral("select sfsh from sp_cgjhb")), QStringLiteral("Y"));

    rec().clear();
    w->SpeedButton7Click();
    EXPECT_EQ(rec().texts(), (QStringList{kReverseReceipt, voucherQuestion}));
    EXPECT_EQ(value(QStringLiteral("select count(*) from sp_fkdb")), QStringLiteral("0"));
    EXPECT_EQ(value(QStringLiteral("select count(*) from sp_fkdjlb")), QStringLiteral("0"));
    // coalesce lets null and the empty string both count as cleared; shrq has to be null.
    EXPECT_EQ(rows(QStringLiteral("select sfsh, coalesce(shrxm, ''), coalesce(cwdh, ''), trim_scale(yje), sfcw,"
                                  " shrq is null from sp_cgjhb")),
              QStringList{QStringLiteral("N===0=N=true")});
    EXPECT_EQ(stock(), QStringList{QStringLiteral("01=0=2.1=0=0")}); // back to nothing at the goods' cost price
    EXPECT_EQ(h->str(QStringLiteral("sfsh")), QStringLiteral("N"));
}

TEST_F(PurchaseApproval, PaidOrderGetsAnAdvanceVoucherWithoutLinesThatVoidRemoves)
{
    saveDoc(QStringLiteral("sp_cgdd"), QStringLiteral("CD2612010001"), {{"G1", "瓶", "10", "80"}});
    // An order keeps its paid sum in cwyje, where a receipt uses yje.
    setPayment(QStringLiteral("sp_cgddb"), QStringLiteral("CD2612010001"), QStringLiteral("80"), QStringLiteral("30"));
    Tsp_cgddgl_frm *w = openOrders();

    w->SpeedButton60Click();
    EXPECT_EQ(rec().texts(), QStringList{kApprovePlain});
    const QString yf = voucherNumber();
    EXPECT_EQ(rows(QStringLiteral("select lx, djlx, trim_scale(ze), sfsh, dddh, yddh from sp_fkdb")),
              QStringList{QStringLiteral("预付款=自动生成=30=Y=CD2612010001=CD2612010001")});
    // Unlike the receipt's voucher, which lists the receipt it pays, this one has a header only.
    EXPECT_EQ(value(QStringLiteral("select count(*) from sp_fkdjlb")), QStringLiteral("0"));
    EXPECT_EQ(rows(QStringLiteral("select sfsh, cwdh, trim_scale(cwyje) from sp_cgddb")),
              QStringList{QStringLiteral("Y=") + yf + QStringLiteral("=30")});

    rec().clear();
    // The void takes the voucher with it, as a reversal does for a receipt, and so asks the same
    // second question worded for 作废.
    w->SpeedButton8Click();
    EXPECT_EQ(rec().texts(),
              (QStringList{QStringLiteral("作废过后,单据将不能反审与删除,真的要作废吗?"),
                           QStringLiteral("由于此单据自动生成了已审核的付款单") + yf
                               + QStringLiteral(",作废将会自动删除掉此付款单,真的要作废吗?")}));
    EXPECT_EQ(value(QStringLiteral("select count(*) from sp_fkdb")), QStringLiteral("0"));
    // A void document keeps sfsh at Y and gets sfzf on top, while cwdh and cwyje are cleared.
    EXPECT_EQ(rows(QStringLiteral("select sfsh, sfzf, zfrxm, zfrq is not null, coalesce(cwdh, ''), trim_scale(cwyje)"
                                  " from sp_cgddb")),
              QStringList{QStringLiteral("Y=Y=管理员=true==0")});
}

// When money counts as paid, and what the voucher switch decides; a voucher
// written while the switch was on is removed by a reversal after it is off.
TEST_F(PurchaseApproval, VoucherSwitchRoundingAndSettledFlag)
{
    // Total, sum paid now, the switch's stored value (nullptr for no row at all), then what is
    // expected: a voucher or not, the sum recorded as paid, and the settled flag.
    struct Case {
        const char *ze, *cxyje, *switchBt;
        bool voucher;
        const char *yje, *sfcw;
    } cases[] = {
        {"100", "0.001", nullptr, false, "0", "N"}, // rounds to nothing: not paid
        {"100", "100", nullptr, true, "100", "Y"},  // paid in full
        {"100", "40", "N", false, "0", "N"},        // switched off
        {"100", "40", "Y", true, "40", "N"},
        {"-50", "-50", nullptr, true, "-50", "Y"},  // a negative total is settled going down
    };
    int n = 0;
    QStringList expected;
    for (const Case &c : cases) {
        SCOPED_TRACE(n);
        // n grows here, after the trace has taken it, so a failure traced as 0 belongs to receipt
        // 0001.
        const QString djbh = QStringLiteral("CJ261201%1").arg(++n, 4, 10, QLatin1Char('0'));
        // Each case starts without a switch row. With none, the second case still gets its
        // voucher, so an absent row counts as on.
        run(QStringLiteral("delete from sp_kdszb where gjz = 'cgjhgl_cw'"));
        if (c.switchBt)
            qv::exec(db(), QStringLiteral("insert into sp_kdszb (gjz, bt) values ('cgjhgl_cw', :bt)"), {{"bt", c.switchBt}});
        saveDoc(QStringLiteral("sp_cgjh"), djbh, {{"G2", "瓶", "5", c.ze}});
        setPayment(QStringLiteral("sp_cgjhb"), djbh, QString::fromLatin1(c.ze), QString::fromLatin1(c.cxyje));
        // The step is called directly on a dataset holding just this receipt, with no list window.
        qv::Dataset ds;
        ds.open(db(), QStringLiteral("select * from sp_cgjhb where djbh = :d"), {{"d", djbh}});
        ASSERT_TRUE(qv::docs::runDocStep(qv::purchase::receiptKind(), qv::docs::DocStep::Approve, &ds, nullptr))
            << rec().texts().join('|').toStdString();
        expected << QStringList{djbh, c.voucher ? "true" : "false", c.yje, c.sfcw}.join(QLatin1Char('='));
    }
    EXPECT_EQ(rows(QStringLiteral("select djbh, coalesce(cwdh, '') <> '', trim_scale(yje), sfcw from sp_cgjhb"
                                  " order by djbh")),
              expected);
    // From the second, fourth and fifth cases.
    EXPECT_EQ(value(QStringLiteral("select count(*) from sp_fkdb")), QStringLiteral("3"));
    // receipt 4 has its voucher; the switch goes off; the reversal still removes it
    const QString djbh = QStringLiteral("CJ2612010004");
    const QString cwdh = value(QStringLiteral("select cwdh from sp_cgjhb where djbh = 'CJ2612010004'"));
    // With an empty number the question expected below would be built wrong, so the test stops
    // here.
    ASSERT_FALSE(cwdh.isEmpty());
    run(QStringLiteral("update sp_kdszb set bt = 'N' where gjz = 'cgjhgl_cw'"));
    qv::Dataset ds;
    ds.open(db(), QStringLiteral("select * from sp_cgjhb where djbh = :d"), {{"d", djbh}});
    rec().clear();
    ASSERT_TRUE(qv::docs::runDocStep(qv::purchase::receiptKind(), qv::docs::DocStep::Reverse, &ds, nullptr));
    EXPECT_TRUE(rec().texts().contains(QStringLiteral("由于此单据自动生成了已审核的付款单") + cwdh
                                       + QStringLiteral(",反审将会自动删除掉此付款单,真的要反审吗?")));
    EXPECT_EQ(value(QStringLiteral("select count(*) from sp_fkdb")), QStringLiteral("2"));
    EXPECT_EQ(rows(QStringLiteral("select coalesce(cwdh, ''), trim_scale(yje), sfcw from sp_cgjhb"
                                  " where djbh = 'CJ2612010004'")),
              QStringList{QStringLiteral("=0=N")});
}

// The list row and the stored row are both checked; the refusals name the state.
TEST_F(PurchaseApproval, RefusalsByState)
{
    saveDoc(QStringLiteral("sp_cgdd"), QStringLiteral("CD2612010001"), {{"G1", "瓶", "1", "5"}}); // saved
    saveDoc(QStringLiteral("sp_cgdd"), QStringLiteral("CD2612010002"), {{"G1", "瓶", "1", "5"}}); // approved
    saveDoc(QStringLiteral("sp_cgdd"), QStringLiteral("CD2612010003"), {{"G1", "瓶", "1", "5"}}); // void
    // A void document is an approved one with sfzf set as well, so CD2612010003 gets both flags.
    run(QStringLiteral("update sp_cgddb set sfsh = 'Y' where djbh in ('CD2612010002', 'CD2612010003');"
                       "update sp_cgddb set sfzf = 'Y' where djbh = 'CD2612010003'"));
    Tsp_cgddgl_frm *w = openOrders();
    using Handler = void (qv::docs::DocListWindow::*)();
    struct Case {
        const char *djbh;
        Handler step;
        const char *message;
    } cases[] = {
        {"CD2612010001", &qv::docs::DocListWindow::SpeedButton7Click, "此单据还没有审核,不能进行反审操作!"},
        {"CD2612010001", &qv::docs::DocListWindow::SpeedButton8Click, "此单据还没有审核,不能作废,如不需要请直接删除!"},
        {"CD2612010002", &qv::docs::DocListWindow::SpeedButton60Click, "此单据已经审核过了,不能再审核了!"},
        {"CD2612010003", &qv::docs::DocListWindow::SpeedButton7Click, "此单据已经作废,不能进行反审操作!"},
        {"CD2612010003", &qv::docs::DocListWindow::SpeedButton8Click, "此单据已经作废过了,不能再作废了!"},
    };
    for (const Case &c : cases) {
        // The handlers act on the list's current row, so the case's order is made current first.
        ASSERT_TRUE(w->headerQuery()->locate(QStringLiteral("djbh"), {QString::fromLatin1(c.djbh)}));
        rec().clear();
        (w->*c.step)();
        EXPECT_EQ(rec().texts(), QStringList{QString::fromUtf8(c.message)}) << c.djbh;
    }
    // a row approved elsewhere after the list was read is refused by the stored row
    ASSERT_TRUE(w->headerQuery()->locate(QStringLiteral("djbh"), {QStringLiteral("CD2612010001")}));
    // Written behind the list's back: its row still says N, so just the stored row can give the
    // refusal. No question appears, so that row is read before asking.
    run(QStringLiteral("update sp_cgddb set sfsh = 'Y' where djbh = 'CD2612010001'"));
    rec().clear();
    w->SpeedButton60Click();
    EXPECT_EQ(rec().texts(), QStringList{QStringLiteral("此单据已经审核过了,不能再审核了!")});
    // and a row deleted elsewhere, or an empty list, has nothing to act on
    run(QStringLiteral("delete from sp_cgddb where djbh = 'CD2612010001'"));
    rec().clear();
    w->SpeedButton60Click();
    EXPECT_EQ(rec().texts(), QStringList{QStringLiteral("没有要审核的数据!")});
    // The condition is never true, which gives an open but empty list. Each button then words the
    // message for its own action.
    w->reopenHeader(QStringLiteral("select * from sp_cgddb where 1 = 2"));
    rec().clear();
    w->SpeedButton60Click();
    w->SpeedButton8Click();
    EXPECT_EQ(rec().texts(), (QStringList{QStringLiteral("没有要审核的数据!"), QStringLiteral("没有要作废的数据!")}));
}

// Another workstation approves the same receipt while this one waits on its
// question: the stock is received once and this one is refused, nothing written.
TEST_F(PurchaseApproval, ConcurrentApprovalPostsOnce)
{
    saveDoc(QStringLiteral("sp_cgjh"), QStringLiteral("CJ2612010001"), {{"G1", "箱", "2", "48"}});
    setPayment(QStringLiteral("sp_cgjhb"), QStringLiteral("CJ2612010001"), QStringLiteral("48"), QStringLiteral("48"));
    saveDoc(QStringLiteral("sp_cgsq"), QStringLiteral("CS2612010001"), {{"G1", "瓶", "3", "6"}});
    Tsp_cgjhgl_frm *w = openReceipts();
    Tsp_cgsqgl_frm *r = openRequisitions();
    QSqlDatabase other = openSecond(QStringLiteral("workstation2"));

    // The racing recorder replaces the usual one for the two clicks. installMessageService takes
    // ownership, hence the plain pointer kept for reading it, and hands back the previous service.
    auto racing = std::make_unique<RacingRecorder>();
    RacingRecorder *racer = racing.get();
    auto previous = qv::installMessageService(std::move(racing));
    // Runs while the question is being asked, after this window has already checked the row and
    // before it posts. That gap is where the other connection gets in.
    racer->onQuestion = [&](const QString &text) {
        // The other side posts the receipt with the stock function alone, which writes neither
        // approver nor voucher. Anything found in those places afterwards would come from this
        // workstation.
        if (text == kApproveReceiptQuestion)
            EXPECT_EQ(post(QStringLiteral("cgjh_sh"), QStringLiteral("CJ2612010001"), other), QString());
        else if (text == kApprovePlain)
            qv::exec(other, QStringLiteral("update sp_cgsqb set sfsh = 'Y' where djbh = 'CS2612010001'"));
    };
    w->SpeedButton60Click();
    r->SpeedButton60Click();
    // Copied before the previous service goes back in, because that call replaces the recorder and
    // the returned owner, being dropped, destroys it.
    const QStringList texts = racer->texts();
    qv::installMessageService(std::move(previous));

    EXPECT_EQ(texts, (QStringList{kApproveReceiptQuestion, QStringLiteral("此单据已经审核过了,不能再审核了!"), kApprovePlain,
                                  QStringLiteral("此单据已经审核过了,不能再审核了!")}));
    // 2 箱 of 12 is 24; a second posting would show 48.
    EXPECT_EQ(stock(), QStringList{QStringLiteral("01=24=2.1=24=0")}) << "received once";
    EXPECT_EQ(history().size(), 1);
    EXPECT_EQ(value(QStringLiteral("select count(*) from sp_fkdb")), QStringLiteral("0"));
    EXPECT_EQ(rows(QStringLiteral("select coalesce(shrxm, ''), trim_scale(yje) from sp_cgjhb")),
              QStringList{QStringLiteral("=0")});
    // The other connection set just sfsh, so an empty approver means this window wrote nothing.
    EXPECT_EQ(value(QStringLiteral("select coalesce(shrxm, '') from sp_cgsqb")), QString());
}

// A requisition has no posting function: its flags, approver and voider only.
TEST_F(PurchaseApproval, RequisitionStepsSetTheFlags)
{
    saveDoc(QStringLiteral("sp_cgsq"), QStringLiteral("CS2612010001"), {{"G1", "瓶", "3", "6"}});
    Tsp_cgsqgl_frm *w = openRequisitions();
    w->SpeedButton60Click();
    EXPECT_EQ(rows(QStringLiteral("select sfsh, shrbh, shrxm, shrq is not null from sp_cgsqb")),
              QStringList{QStringLiteral("Y=00000=管理员=true")});
    w->SpeedButton7Click();
    // Reversal empties the approver and the time, so the document is ready to be approved again.
    EXPECT_EQ(rows(QStringLiteral("select sfsh, shrbh is null, shrq is null from sp_cgsqb")),
              QStringList{QStringLiteral("N=true=true")});
    // Approved again first, since a document that isn't approved can't be voided.
    w->SpeedButton60Click();
    w->SpeedButton8Click();
    EXPECT_EQ(rows(QStringLiteral("select sfsh, sfzf, zfrxm, zfrq is not null from sp_cgsqb")),
              QStringList{QStringLiteral("Y=Y=管理员=true")});
    EXPECT_EQ(rec().texts(),
              (QStringList{kApprovePlain, QStringLiteral("反审过后,单据将可以修改与删除,真的要反审吗?"), kApprovePlain,
                           QStringLiteral("作废过后,单据将不能反审与删除,真的要作废吗?")}));
    EXPECT_EQ(w->headerQuery()->str(QStringLiteral("sfzf")), QStringLiteral("Y"));
}

// A receipt with lines going out asks first; No changes nothing.
TEST_F(PurchaseApproval, NegativeLinesAskBeforeApproving)
{
    saveDoc(QStringLiteral("sp_cgjh"), QStringLiteral("CJ2612010001"), {{"G1", "瓶", "5", "10"}, {"G2", "瓶", "-1", "-2"}});
    // G2 needs something to issue: 10 on hand, of which the line of -1 takes one.
    run(QStringLiteral("insert into sp_spkcb (ckbh, spbh, kcsl, kcdj) values ('01', 'G2', 10, 1.5)"));
    Tsp_cgjhgl_frm *w = openReceipts();
    // Yes to the negative quantity, No to the negative amount; the usual approval question isn't
    // reached.
    rec().answers = {true, false};
    w->SpeedButton60Click();
    EXPECT_EQ(rec().texts(),
              (QStringList{QStringLiteral("存在着一些商品的数量为负数,代表商品出库的意思,是否真的要审核?"),
                           QStringLiteral("存在着一些商品的金额为负数,代表收款的意思,是否真的要审核?")}));
    EXPECT_EQ(value(QStringLiteral("select sfsh from sp_cgjhb")), QStringLiteral("N"));
    rec().clear();
    w->SpeedButton60Click();
    EXPECT_EQ(rec().texts().size(), 3);
    EXPECT_EQ(value(QStringLiteral("select sfsh from sp_cgjhb")), QStringLiteral("Y"));
    // 10 less 1 leaves 9 at the unchanged cost of 1.5, booked as 1 issued.
    EXPECT_EQ(stock(QStringLiteral("G2")), QStringList{QStringLiteral("01=9=1.5=0=1")});
}

// A voucher that cannot be written takes the whole approval back: the stock,
// the voucher number and the header stay as they were.
TEST_F(PurchaseApproval, AFailedVoucherRollsTheApprovalBack)
{
    saveDoc(QStringLiteral("sp_cgjh"), QStringLiteral("CJ2612010001"), {{"G1", "瓶", "10", "100"}});
    setPayment(QStringLiteral("sp_cgjhb"), QStringLiteral("CJ2612010001"), QStringLiteral("100"), QStringLiteral("40"));
    // Makes the voucher's line impossible to store, so the failure strikes inside the approval and
    // not at its checks.
    run(QStringLiteral("alter table sp_fkdjlb add constraint no_lines check (bz is null)"));
    Tsp_cgjhgl_frm *w = openReceipts();
    // each refused approval leaves the receipt, the stock and the vouchers as they were
    auto approveRefused = [&](const QString &message) {
        rec().clear();
        w->SpeedButton60Click();
        EXPECT_EQ(rec().texts(), (QStringList{kApproveReceiptQuestion, message}));
        EXPECT_EQ(rows(QStringLiteral("select sfsh, coalesce(cwdh, ''), trim_scale(yje) from sp_cgjhb")),
                  QStringList{QStringLiteral("N==0")});
        // No row at all, where a posted and reversed receipt leaves one with quantity 0: the stock
        // posting was rolled back, not reversed.
        EXPECT_TRUE(stock().isEmpty());
        EXPECT_EQ(value(QStringLiteral("select count(*) from sp_fkdb")), QStringLiteral("0"));
        EXPECT_EQ(w->headerQuery()->str(QStringLiteral("sfsh")), QStringLiteral("N"));
    };
    approveRefused(QStringLiteral("保存到付款单中时出现错误!"));
    // The number counter goes back as well, so the failed attempt uses up no YF number.
    EXPECT_EQ(value(QStringLiteral("select count(*) from sp_lsh where dh = 'YF'")), QStringLiteral("0"));

    // the voucher's series refusing its number says so
    run(QStringLiteral("alter table sp_fkdjlb drop constraint no_lines;"
                       " insert into sp_lsh (dh, lsh, mc) values ('YF', 'x', '付款单')"));
    // 'x' can't be counted on from, so no number is made. The constraint was dropped first so that
    // nothing else stands in the way.
    approveRefused(QStringLiteral("生成编号时出现错误!"));
}
