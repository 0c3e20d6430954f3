// The shipment list: approval, reversal and void with the points payment and
// the automatic receipt voucher, the refusals, a second workstation, the
// rights of the buttons, the row colours and printing for a customer who gets
// notes without prices.
#include "sales/sales_fixture.h"
#include "shell/cur_sz.h"
#include "shell/cur_user.h"
#include "support/ui.h"

#include "platform/dataset/dataset.h"
#include "documents/doc_family.h"
#include "platform/db/refusal.h"
#include "platform/grid/datagrid.h"
#include "platform/report/report.h"
#include "sales/sp_xschgl.h"
#include "shell/actionregistry.h"
#include "shell/sp_report_services.h"

#include <QToolButton>

#include <algorithm>
#include <stdexcept>

// Drives the shipment list window by calling its button handlers, then compares the database, the
// recorded messages and the window's own rows with what is expected. A test first stores a
// shipment, then opens the list, so that the window reads finished data. Stock, points, paid
// amount and voucher are read back through SQL and not from the window, which shows that a posting
// was stored. The tests share process-wide state: the settings, the current user, the message
// service, the report host and the action registry. What a test changes there has to be put back
// before objects captured by reference go out of scope.
void qv_register_sales_windows();

namespace {

// The tests compare these questions with the recorded messages character by character. The
// approval text also triggers the second workstation's posting in the racing test, so a change of
// wording there would stop the race from taking place.
const QString kApproveShipment = QStringLiteral("审核过后,商品的库存数量将会相应的减少,单据将不能修改与删除,真的要审核吗?");
const QString kReverseShipment = QStringLiteral("反审过后,商品的库存数量将会相应的增加,单据将可以修改与删除,真的要反审吗?");
const QString kVoidShipment = QStringLiteral("作废过后,商品的库存数量将会相应的增加,单据将不能反审与删除,真的要作废吗?");

using qvtest::RacingRecorder;

// Fixture with one stock row and one list window at a time. The helpers rely on that: state()
// reads the stock through a subquery that may return one row, and voucher() cross joins the
// shipments, so a second shipment would double its rows.
class ShipmentList : public SalesDb {
protected:
    void SetUp() override
    {
        // The base fixture comes first because the inserts need its tables. Stock starts at 100
        // and the points of K01 at 100000, the figures the expected results count from. The points
        // setting is deleted before it is inserted, so that one row with this key is left.
        SalesDb::SetUp();
        run(QStringLiteral("insert into sp_spkcb (ckbh, spbh, kcsl, kcdj) values ('01', 'G1', 100, 2);"
                           "insert into sp_wldw_jfb (wldwbh, kyjf) values ('K01', 100000);"
                           "delete from sp_szb where gjz = 'jf_kyyzf';"
                           "insert into sp_szb (gjz, sz, mc) values ('jf_kyyzf', 1, '111100;1');"));
    }
    void TearDown() override
    {
        // The window goes before the base fixture is torn down, while what it was opened on still
        // exists.
        delete list;
        SalesDb::TearDown();
    }
    /// A saved shipment XC2612010001 from warehouse 01 to K01 with one line of
    /// `sl` 瓶 of G1 and the header's money.
    void saveShipment(const QString &sl, const QString &ze, const QString &cxyje, const QString &jfzfje)
    {
        shipmentTableDoc(QStringLiteral("XC2612010001"), sl, QStringLiteral("1"), ze, cxyje, jfzfje);
    }
    // The tests pass N to stop approvals from writing a receipt voucher and Y to have them write
    // one again.
    void receiptSwitch(const QString &bt) { moneySwitch(QStringLiteral("xschgl_cw"), QStringLiteral("收款"), bt); }
    Tsp_xschgl_frm *open()
    {
        // Opening again destroys the window of the call before, so a pointer kept from an earlier
        // open() must not be used afterwards.
        delete list;
        list = new Tsp_xschgl_frm;
        return list;
    }
    /// The shipment's money: sfsh, yje, sfcw, whether cwdh is set, then the stock.
    QString state()
    {
        // One string checks the whole posting at once. YN|320|N|true|90 reads: approved, not void,
        // 320 paid, not settled, a voucher number present, 90 in stock. The coalesce makes a null
        // and an empty voucher number both read as false.
        return value(QStringLiteral(
            "select h.sfsh || h.sfzf || '|' || trim_scale(h.yje) || '|' || h.sfcw || '|'"
            " || (coalesce(h.cwdh, '') <> '') || '|' || (select trim_scale(kcsl) from sp_spkcb)"
            " from sp_xschb as h"));
    }
    QStringList voucher()
    {
        // The inner join with the voucher's lines means that a voucher without a line gives no
        // row, and one with two lines gives two. The last column tells whether the shipment points
        // at this very voucher. An empty dddh shows as two equals signs in a row.
        return rows(QStringLiteral(
            "select v.lx, v.djlx, trim_scale(v.ze), v.sfsh, v.yddh, coalesce(v.dddh, ''), v.wldwbh, v.zffs,"
            " l.dh, to_char(l.rq, 'yyyy-mm-dd'), trim_scale(l.ze), trim_scale(l.yje), trim_scale(l.wje),"
            " trim_scale(l.bckje), trim_scale(l.hsje), v.djbh = h.cwdh"
            " from sp_skdb as v join sp_skdjlb as l on l.djbh = v.djbh cross join sp_xschb as h"));
    }

    Tsp_xschgl_frm *list = nullptr;
};

using MoneyCase = ShipmentTableMoneyCase;

// The columns are name, quantity, total, receipt amount, points amount, switch off, state after
// approval, and voucher. PaidInPart: of 500, points pay 20 and the voucher 300, so the shipment
// has 320 paid. The voucher line shows 20 paid before, 480 open, 300 received now and 180 left. In
// ReceiptFormatsAsZero the 0.001 counts as no receipt, so no voucher is written. An empty last
// column means that no voucher is expected.
const MoneyCase kShipmentMoneyCases[] = {
    {"ReceiptFormatsAsZero", "10", "500", "0.001", "20", false, "YN|20|N|false|90", ""},
    {"SwitchOff", "10", "500", "300", "20", true, "YN|20|N|false|90", ""},
    {"PaidInPart", "10", "500", "300", "20", false, "YN|320|N|true|90",
     "应收款=自动生成=300=Y=XC2612010001==K01=现金=XC2612010001=2026-12-01=500=20=480=300=180=true"},
    {"NegativeTotal", "-10", "-100", "-100", "0", false, "YN|-100|Y|true|110",
     "应收款=自动生成=-100=Y=XC2612010001==K01=现金=XC2612010001=2026-12-01=-100=0=-100=-100=0=true"},
    // points alone settle a shipment as a voucher does, with or without the voucher switch
    {"PointsOnly", "10", "20", "0", "20", false, "YN|20|Y|false|90", ""},
    {"PaidInFullWithPoints", "10", "8", "0", "8", false, "YN|8|Y|false|90", ""},
    {"PointsOnlySwitchOff", "10", "8", "0", "8", true, "YN|8|Y|false|90", ""},
    {"PointsPlusVoucher", "10", "500", "480", "20", false, "YN|500|Y|true|90",
     "应收款=自动生成=480=Y=XC2612010001==K01=现金=XC2612010001=2026-12-01=500=20=480=480=0=true"},
    {"PointsInPartSwitchOff", "10", "500", "480", "20", true, "YN|20|N|false|90", ""},
};

} // namespace

// Each case: approve, then reverse (all back, the settled flag with it),
// approve again and void (the money back, the void kept).
TEST_F(ShipmentList, ApprovalBooksPointsAndReceiptAndReversalAndVoidRestore)
{
    for (const MoneyCase &c : kShipmentMoneyCases) {
        SCOPED_TRACE(c.name);
        // The cases share one database and the same shipment number, so the rows of the case
        // before have to go, lines ahead of their headers. Deleting the xschgl_cw row also undoes
        // a switch that an earlier case turned off. Stock returns to 100; the points balance is
        // not reset.
        run(QStringLiteral("delete from sp_skdjlb; delete from sp_skdb; delete from sp_xschjlb; delete from sp_xschb;"
                           "delete from sp_kdszb where gjz = 'xschgl_cw'; update sp_spkcb set kcsl = 100;"));
        saveShipment(c.sl, c.ze, c.cxyje, c.jfzfje);
        if (c.switchOff)
            receiptSwitch(QStringLiteral("N"));
        Tsp_xschgl_frm *w = open();
        rec().clear();
        w->SpeedButton60Click();
        EXPECT_EQ(state(), c.approved);
        // An empty voucher text has its terminating null as first character, so the condition is
        // false and an empty list is expected.
        EXPECT_EQ(voucher(), *c.voucher ? QStringList{c.voucher} : QStringList{});
        EXPECT_EQ(w->headerQuery()->str("sfsh"), "Y"); // the row shows the stored state
        EXPECT_EQ(w->headerQuery()->str("yje"), value("select trim_scale(yje) from sp_xschb"));
        // A minus sign on the quantity brings two further questions, on goods and on money, ahead
        // of the usual one. NegativeTotal is the case that takes this path, and its stock rises
        // from 100 to 110.
        const bool negative = QByteArray(c.sl).startsWith('-');
        QStringList asked;
        if (negative)
            asked << QStringLiteral("存在着一些商品的数量为负数,代表商品入库的意思,是否真的要审核?")
                  << QStringLiteral("存在着一些商品的金额为负数,代表付款的意思,是否真的要审核?");
        asked << kApproveShipment;
        EXPECT_EQ(rec().texts(), asked);

        rec().clear();
        w->SpeedButton7Click();
        // Reversal clears both the paid amount and the voucher number and gives the stock back.
        // For PaidInPart, 320 returns to 0 and 90 to 100.
        EXPECT_EQ(state(), "NN|0|N|false|100");
        EXPECT_EQ(value("select count(*) from sp_skdb"), "0");
        // A shipment with a voucher asks a second question, because the voucher is deleted with
        // the reversal. PaidInPart therefore asks twice and SwitchOff once.
        EXPECT_EQ(rec().texts().size(), *c.voucher ? 2 : 1) << rec().texts().join('|').toStdString();

        w->SpeedButton60Click();
        rec().clear();
        w->SpeedButton8Click();
        // A void differs from a reversal in the flags alone: the shipment stays approved and is
        // marked void, while money and stock return just the same.
        EXPECT_EQ(state(), "YY|0|N|false|100");
        EXPECT_EQ(value("select count(*) from sp_skdb"), "0");
    }
}

// The voucher goes with the reversal also after the receipt switch was turned
// off; a voucher the voucher list reversed meanwhile is taken back only once.
TEST_F(ShipmentList, ReversalRemovesTheVoucherWhateverTheSwitchAndTakesBackOnce)
{
    saveShipment("10", "500", "300", "20");
    Tsp_xschgl_frm *w = open();
    w->SpeedButton60Click();
    ASSERT_EQ(state(), "YN|320|N|true|90");
    // The number is read now because the reversal clears cwdh, and the question checked below has
    // to name it.
    const QString ys = value("select cwdh from sp_xschb");
    EXPECT_TRUE(ys.startsWith("YS")) << ys.toStdString();
    receiptSwitch(QStringLiteral("N"));
    rec().clear();
    w->SpeedButton7Click();
    EXPECT_EQ(rec().texts(), (QStringList{kReverseShipment, QStringLiteral("由于此单据自动生成了已审核的收款单") + ys
                                                        + QStringLiteral(",反审将会自动删除掉此收款单,真的要反审吗?")}));
    EXPECT_EQ(state(), "NN|0|N|false|100");
    EXPECT_EQ(value("select count(*) from sp_skdb"), "0");

    // the voucher list reverses the voucher first: its 300 leave the shipment there
    receiptSwitch(QStringLiteral("Y"));
    w->SpeedButton60Click();
    ASSERT_EQ(state(), "YN|320|N|true|90");
    // This imitates the voucher list: the 300 leave the shipment, but its cwdh still points at the
    // voucher, which is no longer approved. The void then has 20 of points to take back. Taking
    // the 300 back again would leave the paid amount at -300 instead of 0.
    run("select skd_take_back(cwdh) from sp_xschb; update sp_skdb set sfsh = 'N'");
    ASSERT_EQ(state(), "YN|20|N|true|90");
    rec().clear();
    w->SpeedButton8Click();
    EXPECT_EQ(rec().texts().first(), kVoidShipment);
    EXPECT_EQ(state(), "YY|0|N|false|100");
    EXPECT_EQ(value("select count(*) from sp_skdb"), "0");
}

// A voucher that cannot be written rolls the approval back whole; a second
// workstation approving meanwhile leaves one posting.
TEST_F(ShipmentList, FailingVoucherAndSecondWorkstation)
{
    saveShipment("10", "500", "300", "20");
    // The constraint makes the insert of the voucher line fail late in the approval, after the
    // voucher itself is due. A check lets null pass, so this works because the line is written
    // with an empty bz.
    run("alter table sp_skdjlb add constraint test_no_line check (bz <> '')");
    Tsp_xschgl_frm *w = open();
    w->SpeedButton60Click();
    EXPECT_EQ(rec().last(), "保存到收款单中时出现错误!");
    EXPECT_EQ(state(), "NN|0|N|false|100");
    // Points are part of the same transaction: the 20 that the approval takes must be back after
    // the failure.
    EXPECT_EQ(value("select trim_scale(kyjf)::text from sp_wldw_jfb"), "100000");
    EXPECT_EQ(value("select count(*) from sp_skdb"), "0");
    // With the constraint gone, the refusal in the second half can come from the race alone.
    run("alter table sp_skdjlb drop constraint test_no_line");

    auto racing = std::make_unique<RacingRecorder>();
    // Ownership moves to the message service in the next step, so a plain pointer is kept for
    // setting the hook and reading the messages.
    RacingRecorder *racer = racing.get();
    auto previous = qv::installMessageService(std::move(racing));
    QSqlDatabase second = openSecond(QStringLiteral("second"));
    // The hook runs while the approval question is open, which is after the window has read the
    // shipment as unapproved and before it posts. The second connection approves in that gap, and
    // an empty answer means that its posting succeeded.
    racer->onQuestion = [&](const QString &text) {
        if (text == kApproveShipment) {
            EXPECT_EQ(post("xsch_sh", "XC2612010001", second), "");
        }
    };
    w->SpeedButton60Click();
    // The text is copied before the old service is put back, because that step destroys the racing
    // recorder and leaves racer dangling.
    const QString last = racer->last();
    qv::installMessageService(std::move(previous));
    EXPECT_EQ(last, "此单据已经审核过了,不能再审核了!");
    EXPECT_EQ(w->headerQuery()->str("sfsh"), "Y") << "the row is read again after the rollback";
    // One posting of 10 leaves 90, two would leave 80. The second connection posted stock without
    // money, so a voucher or a paid amount here would come from the approval that was refused.
    EXPECT_EQ(value("select trim_scale(kcsl) from sp_spkcb"), "90");
    EXPECT_EQ(value("select count(*) from sp_skdb"), "0");
    EXPECT_EQ(value("select trim_scale(yje) from sp_xschb"), "0");
}

// The menu opens the list with its columns, the rights show the buttons.
TEST_F(ShipmentList, MenuColumnsAndRights)
{
    qv_register_sales_windows();
    ASSERT_TRUE(qv::isActionRegistered("xsgl_xschgl"));
    saveShipment("10", "500", "0", "20");
    // One row for each rule of the list: XT2612010001 must be filtered out, 0002 is void, 0003 is
    // approved with sfone and sfcw both set, and 0004 has sfcw without sfone.
    run("insert into sp_xschb (djbh, kdrq, ckbh, wldwbh, sfsh, sfzf, sfone, sfcw) values ('XT2612010001', '2026-12-01',"
        " '01', 'K01', 'N', 'N', 'N', 'N'), ('XC2612010002', '2026-12-02', '01', 'K01', 'Y', 'Y', 'N', 'N'),"
        " ('XC2612010003', '2026-12-03', '01', 'K01', 'Y', 'N', 'Y', 'Y'), ('XC2612010004', '2026-12-04', '01', 'K01',"
        " 'Y', 'N', 'N', 'Y')");
    // The setting is global, so it is kept here and put back once the window is gone. With Y the
    // list hides its points column.
    const QString pointsBarred = cur_sz.jf_kyyzf_xschb;
    cur_sz.jf_kyyzf_xschb = QStringLiteral("Y");
    qv::actionOpener("xsgl_xschgl")();
    Tsp_xschgl_frm *w = sp_xschgl_frm;
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), "销售出货管理");
    EXPECT_EQ(w->headerQuery()->recordCount(), 4) << "only XC shipments";
    EXPECT_FALSE(w->DBGridEh1->columnByField("jfzfje")->isVisible());
    EXPECT_EQ(w->DBGridEh1->columnByField("hysyje")->title(), "客户余额");
    ASSERT_TRUE(w->headerQuery()->locate("djbh", {"XC2612010002"}));
    EXPECT_EQ(w->headerRowColor(w->headerQuery()->currentRow()), QColor(Qt::red));
    ASSERT_TRUE(w->headerQuery()->locate("djbh", {"XC2612010003"}));
    // The row has sfone and sfcw set and still gets the colour of an approved shipment, since this
    // list names no done column.
    EXPECT_EQ(w->headerRowColor(w->headerQuery()->currentRow()), QColor(Qt::blue)) << "no done colour";
    delete w;
    cur_sz.jf_kyyzf_xschb = pointsBarred;
    {
        // a list coloured by another done flag
        qv::docs::DocFamily settled = qv::sales::shipmentFamily();
        // The change is made on a copy of the family, so other windows are unaffected. With sfcw
        // as done column, 0003 and 0004 turn green, listed newest first.
        settled.list.doneColumn = QStringLiteral("sfcw");
        qv::docs::DocListWindow l(settled);
        QStringList green;
        for (int row = 0; row < l.headerQuery()->recordCount(); ++row)
            if (l.headerRowColor(row) == QColor(0, 128, 0))
                green << l.headerQuery()->textAt(row, l.headerQuery()->fieldIndex("djbh"));
        EXPECT_EQ(green, (QStringList{"XC2612010004", "XC2612010003"}));
    }

    // Rights are tested with this user because 00000 sees the buttons even without rights, as the
    // end of this test shows.
    cur_user.czybh = QStringLiteral("00001");
    cur_user.czyqx = QStringLiteral("05a3f1k4z_2/");
    w = open();
    const QList<QToolButton *> browse = {w->SpeedButton66, w->SpeedButton1, w->SpeedButton5, w->SpeedButton82,
                                         w->SpeedButton_help, w->SpeedButton13};
    // isHidden() reports whether the button itself was hidden, so it works although the window is
    // not shown; isVisible() would be false for them all.
    for (QToolButton *b : {w->SpeedButton66, w->SpeedButton1, w->SpeedButton2, w->SpeedButton3, w->SpeedButton4,
                           w->SpeedButton5, w->SpeedButton82, w->SpeedButton60, w->SpeedButton7, w->SpeedButton8,
                           w->SpeedButton9, w->SpeedButton78, w->SpeedButton_fyj, w->SpeedButton_fdx,
                           w->SpeedButton12, w->SpeedButton_wgl, w->SpeedButton_help, w->SpeedButton13})
        EXPECT_EQ(b->isHidden(), !browse.contains(b)) << b->objectName().toStdString();
    EXPECT_TRUE(w->SpeedButton12->isHidden());
    // l3 and l4 are the mailing buttons', l5 and l6 settings' and grid columns'
    struct Grant {
        const char *rights;
        QStringList shown; ///< of 发邮件, 发短信, 设置, 网格列
    };
    const Grant grants[] = {
        {"05a3f1l3z_2/05a3f1l4z_2/05a3f1l5z_2/05a3f1l6z_2/",
         {"SpeedButton_fyj", "SpeedButton_fdx", "SpeedButton12", "SpeedButton_wgl"}},
        {"05a3f1l3z_2/05a3f1l6z_2/", {"SpeedButton_fyj", "SpeedButton_wgl"}},
        {"05a3f1l4z_2/05a3f1l5z_2/", {"SpeedButton_fdx", "SpeedButton12"}},
    };
    for (const Grant &g : grants) {
        SCOPED_TRACE(g.rights);
        // The rights are set before the window is opened, and each grant gets a new window. None
        // of these grants holds the browsing right, so SpeedButton66 stays hidden.
        cur_user.czyqx = QString::fromUtf8(g.rights);
        w = open();
        QStringList shown;
        for (QToolButton *b : {w->SpeedButton_fyj, w->SpeedButton_fdx, w->SpeedButton12, w->SpeedButton_wgl})
            if (!b->isHidden())
                shown << b->objectName();
        EXPECT_EQ(shown, g.shown);
        EXPECT_TRUE(w->SpeedButton66->isHidden());
    }
    // one right approves a shipment wherever it is approved: the list's 审核
    // tests the code of the edit window and the pickers
    cur_user.czyqx = QStringLiteral("29w1s6s4i_2/");
    w = open();
    EXPECT_FALSE(w->SpeedButton60->isHidden()) << "approval is 29w1s6s4i";
    cur_user.czyqx = QStringLiteral("05a3f1k5z_2/05a3f1k6z_2/");
    w = open();
    EXPECT_TRUE(w->SpeedButton60->isHidden()) << "05a3f1k5z approves nothing";
    EXPECT_FALSE(w->SpeedButton7->isHidden()) << "反审 stays k6";
    cur_user.czybh = QStringLiteral("00000");
    cur_user.czyqx.clear();

    // The mailing buttons wait for their windows, which work on the list's
    // current row through its instance.
    rec().clear();
    // This window comes from the menu action and not from open(), so the fixture does not own it
    // and the test deletes it at the end.
    qv::actionOpener("xsgl_xschgl")();
    w = sp_xschgl_frm;
    ASSERT_NE(w, nullptr);
    for (QToolButton *b : {w->SpeedButton_fyj, w->SpeedButton_fdx}) {
        EXPECT_FALSE(b->isHidden()) << b->objectName().toStdString();
        EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
    }
    QStringList opened;
    w->SpeedButton_fyjClick(); // nothing registered: nothing opens
    // Registering an action enables the button of a window that is already open. The lambda holds
    // a reference to the local list, so both actions must be unregistered before the test returns.
    qv::registerAction("Tsp_xschgl_fyj_frm",
                       [&opened] { opened << "fyj " + sp_xschgl_frm->headerQuery()->str("djbh"); });
    EXPECT_TRUE(w->SpeedButton_fyj->isEnabled());
    EXPECT_FALSE(w->SpeedButton_fdx->isEnabled());
    qv::registerAction("Tsp_xschgl_fdx_frm", [&opened] {
        opened << "fdx " + sp_xschgl_frm->headerQuery()->str("djbh");
        // The refusal has to be caught inside the click handler and turned into a message, since
        // Qt does not support exceptions that leave a slot.
        throw qv::Refusal(QStringLiteral("短信发送失败!"));
    });
    EXPECT_TRUE(w->SpeedButton_fdx->isEnabled());
    ASSERT_TRUE(w->headerQuery()->locate("djbh", {"XC2612010002"}));
    w->SpeedButton_fyj->click();
    w->SpeedButton_fdx->click(); // its failure is shown, the list stays
    EXPECT_EQ(opened, (QStringList{"fyj XC2612010002", "fdx XC2612010002"}));
    EXPECT_EQ(rec().texts(), QStringList{QStringLiteral("短信发送失败!")});
    qv::unregisterAction("Tsp_xschgl_fyj_frm");
    qv::unregisterAction("Tsp_xschgl_fdx_frm");
    EXPECT_FALSE(w->SpeedButton_fyj->isEnabled());
    EXPECT_FALSE(w->SpeedButton_fdx->isEnabled());
    delete w;
}

// A customer who gets delivery notes without prices: prices, amounts and
// totals printed empty; another customer's notes keep them.
TEST_F(ShipmentList, PrintingForACustomerWithoutPrices)
{
    saveShipment("10", "35", "0", "0");
    Tsp_xschgl_frm *w = open();
    qv::ReportHost host(nullptr);
    qv::setReportHost(&host);
    QStringList texts;
    // The hook stands in for the user at the preview: it collects the texts of the prepared report
    // and returns, which ends the dialog.
    rec().onModal = [&](QDialog *) {
        texts = host.frxReport1->prepare().texts();
        return 0;
    };
    w->N60Click();
    // The lambda refers to texts and does not copy it, so the same check serves the second
    // printing. It looks for a part of a text, so 35 must not occur anywhere on the note without
    // prices.
    auto shows = [&texts](const char *part) {
        return std::any_of(texts.begin(), texts.end(),
                           [part](const QString &t) { return t.contains(QString::fromUtf8(part)); });
    };
    for (const char *t : {"销售出货单", "XC2612010001", "大华商店", "主仓库", "35", "叁拾伍"})
        EXPECT_TRUE(shows(t)) << t << " in " << texts.join('|').toStdString();
    run("update sp_wldwb set bdr = 'Y' where wldwbh = 'K01'");
    // Without clearing, the texts of the first printing could stay and pass for the second. The
    // check for the document number then proves that a note was printed at all, so the missing
    // amounts mean something.
    texts.clear();
    w->N60Click();
    rec().onModal = nullptr;
    // The host is a local object, so the global pointer is reset before it goes out of scope.
    qv::setReportHost(nullptr);
    EXPECT_TRUE(shows("XC2612010001")) << texts.join('|').toStdString();
    for (const char *t : {"35", "叁拾伍"})
        EXPECT_FALSE(shows(t)) << t << " in " << texts.join('|').toStdString();
}
