// Activities through the sale window on a real account set: a points
// exchange from its button (member only, the document's points on its first
// line, checked against the member's points at payment), a failing line
// leaving the lines of the choice posted before it, the chooser's creation
// and showing failures, and gift and points sales paid and posted.
#include "pos_entry_script.h"
#include "pos_activity_fixture.h"

#include "platform/db/db.h"
#include "pos/pos_activity_choosers.h"
#include "pos/pos_sale_dialogs.h"
#include "pos/sp_posxs.h"
#include "pos/sp_posxs_select.h"
#include "pos/sp_posxs_sk.h"
#include "shell/cur_sz.h"
#include "shell/localdb.h"

#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>

namespace {

class ActivityFlowTest : public PosActivityWindowTest {
protected:
    void SetUp() override
    {
        PosActivityWindowTest::SetUp();
        cur_sz.common = QStringLiteral("0.##");
        cur_sz.jf_kyyzf_posb = QStringLiteral("N");
        run("insert into sp_spb (spbh, spmc, spdwmc, sptxm, spsj, spbdz, spty, spcbj) values"
            " ('G1', '笔', '个', '690001', 10, 'N', 'N', 2), ('G2', '尺', '把', '690002', 5, 'N', 'N', 1),"
            " ('G3', '本', '本', '690003', 3, 'N', 'N', 1), ('P1', '包', '个', '690875', 125, 'N', 'N', 50);"
            "insert into sp_spkcb (ckbh, spbh, kcsl, kcdj) values"
            " ('01', 'G1', 40, 2), ('01', 'G2', 40, 1), ('01', 'G3', 40, 1), ('01', 'P1', 40, 50);"
            "insert into sp_wldwb (wldwbh, wldwmc, pos_y, hykh, hydj) values ('C1', '甲', 'N', 'K1', '金卡');"
            // a points exchange of 500 points: one G1 and two G2 per exchange
            "insert into sp_jfdhspb (djbh, sm, jf, sfsh, sfzf) values ('PJ01', '换购', 500, 'Y', 'N');"
            "insert into sp_jfdhspjlb (djbh, spbh, spmc, spdwmc, sl, dj, je) values"
            " ('PJ01', 'G1', '笔', '个', 1, 10, 10), ('PJ01', 'G2', '尺', '把', 2, 5, 10);"
            // a gift from a sale of 100, stacking allowed: one G3
            "insert into sp_zpb (djbh, sm, je, djzs, sfsh, sfzf) values ('PZ01', '满百送', 100, 'Y', 'Y', 'N');"
            "insert into sp_zpjlb (djbh, spbh, spmc, spdwmc, sl) values ('PZ01', 'G3', '本', '本', 1);");
    }
    /// The member C1 through the member card dialog, as the cashier does.
    void memberCard(Tsp_posxs_frm &w)
    {
        rec().onModal = [](QDialog *d) {
            auto *card = dynamic_cast<Tsp_posxs_hykselect_frm *>(d);
            card->Edit21->setText(QStringLiteral("K1"));
            card->SpeedButton1Click();
            return card->result();
        };
        w.runFunction(QStringLiteral("会员卡"));
        rec().onModal = nullptr;
        ASSERT_EQ(w.Label208->text(), QStringLiteral("C1"));
    }
    /// The function button `name` whose chooser takes its first document
    /// `times` times, one choice per showing.
    void take(Tsp_posxs_frm &w, const char *name, int times)
    {
        rec().onModal = [](QDialog *d) {
            auto *chooser = dynamic_cast<Tsp_posxs_activityselect *>(d);
            return chooser && chooser->addgdposxs() ? int(QDialog::Accepted) : int(QDialog::Rejected);
        };
        for (int k = 0; k < times; ++k)
            w.runFunction(QString::fromUtf8(name));
        rec().onModal = nullptr;
    }
    static void scan(Tsp_posxs_frm &w, const char *barcode)
    {
        w.Edit202->setText(QString::fromLatin1(barcode));
        QTest::keyClick(w.Edit202, Qt::Key_Return);
    }
    /// 现金 clicked, `amount` typed into the payment entry when it opens.
    void payCash(Tsp_posxs_frm &w, const QString &amount)
    {
        rec().onModal = [amount](QDialog *d) {
            auto *e = dynamic_cast<Tsp_posxs_sk_sklb_frm *>(d);
            return e ? qvtest::confirmAmounts(*e, {amount}) : int(QDialog::Rejected);
        };
        QToolButton *cash = nullptr;
        for (QToolButton *b : w.paymentButtons)
            if (b->objectName() == QStringLiteral("现金"))
                cash = b;
        ASSERT_NE(cash, nullptr);
        cash->click();
        rec().onModal = nullptr;
    }
    static void setQuantity(Tsp_posxs_frm &w, int row, double sl)
    {
        w.ClientDataSet1.moveTo(row);
        w.ClientDataSet1.edit();
        w.ClientDataSet1.setValue(QStringLiteral("sl"), sl);
        w.ClientDataSet1.post();
    }
};

// Only a sale with a member opens the chooser; a choice writes both goods as
// zero-priced points lines of one batch, the document's 500 points on the
// first; doubled quantities cost 1000. At payment the member's shown points
// must cover them: a member without a points row never passes.
TEST_F(ActivityFlowTest, PointsExchangeCarriesTheDocumentsPointsOnItsFirstLine)
{
    auto w = openWindow();
    take(*w, "积分兑换", 1);
    EXPECT_EQ(rec().texts(), QStringList{"积分兑换只能用于有会员卡号的客户!"});
    EXPECT_EQ(rec().modalClasses, QStringList());
    EXPECT_EQ(w->ClientDataSet1.recordCount(), 0);

    memberCard(*w); // C1 has no points row: nothing shown
    EXPECT_TRUE(w->Label202->text().isEmpty());
    rec().clear();
    take(*w, "积分兑换", 1);
    EXPECT_EQ(rec().modalClasses, QStringList{"Tsp_posxs_jfdhspselect_frm"});
    auto *chooser = w->findChild<Tsp_posxs_jfdhspselect_frm *>();
    ASSERT_NE(chooser, nullptr);
    EXPECT_EQ(chooser->windowTitle(), QStringLiteral("积分兑换商品管理"));
    ASSERT_EQ(w->ClientDataSet1.recordCount(), 2);
    struct Expect {
        const char *field;
        QString first, second;
    };
    const Expect expected[] = {
        {"xslb", "3", "3"}, {"spbh", "G1", "G2"}, {"sl", "1", "2"},   {"dj", "0", "0"},        {"je", "0", "0"},
        {"zk", "1", "1"},   {"jf", "500", "0"},   {"dwjf", "500", "0"}, {"yd_djbh", "PJ01", "PJ01"},
        {"yd_sl", "1", "2"}, {"yd_je", "", ""},   {"yd_djzs", "", ""},
    };
    for (const Expect &e : expected) {
        SCOPED_TRACE(e.field);
        EXPECT_EQ(at(*w, 0, e.field), e.first);
        EXPECT_EQ(at(*w, 1, e.field), e.second);
    }
    EXPECT_EQ(at(*w, 0, "str_time"), at(*w, 1, "str_time"));
    EXPECT_NE(at(*w, 0, "yd_id"), at(*w, 1, "yd_id"));

    setQuantity(*w, 0, 2);
    setQuantity(*w, 1, 4);
    EXPECT_EQ(at(*w, 0, "jf"), QStringLiteral("1000"));
    EXPECT_EQ(at(*w, 1, "jf"), QStringLiteral("0"));

    rec().clear();
    EXPECT_FALSE(qv::pos::checkSaleBeforePayment(*w));
    EXPECT_EQ(rec().texts(), QStringList{"客户没有足够的积分兑换商品!"});

    // the member's shown points against the 1000 the sale costs
    const struct {
        const char *shown;
        bool passes;
    } points[] = {{"999", false}, {"1000", true}, {"", false}};
    for (const auto &p : points) {
        SCOPED_TRACE(p.shown);
        w->Label202->setText(QString::fromLatin1(p.shown));
        rec().clear();
        EXPECT_EQ(qv::pos::checkSaleBeforePayment(*w), p.passes) << rec().texts().join('|').toStdString();
        EXPECT_EQ(rec().texts(), p.passes ? QStringList() : QStringList{"客户没有足够的积分兑换商品!"});
    }
}

// A line refused in the middle of a choice ends it without a word: the lines
// posted before stay on the sale as one batch, the chooser stays open, "删行"
// takes them back.
TEST_F(ActivityFlowTest, ARefusedLineKeepsTheLinesPostedBeforeAndTheChooserOpen)
{
    auto w = openWindow();
    memberCard(*w);
    qv::Dataset &lines = w->ClientDataSet1;
    const auto rule = lines.beforePost;
    lines.beforePost = [rule](qv::Dataset &ds) {
        if (ds.str(QStringLiteral("spbh")) == QStringLiteral("G2"))
            throw qv::DatasetError(QStringLiteral("尺已售完"));
        rule(ds);
    };
    Tsp_posxs_jfdhspselect_frm chooser(w.get());
    chooser.FormShow();
    ASSERT_EQ(chooser.ClientDataSet1.recordCount(), 2);
    rec().clear();
    EXPECT_FALSE(chooser.addgdposxs());
    EXPECT_EQ(rec().texts(), QStringList()) << "the choice ends without a word";
    ASSERT_EQ(lines.recordCount(), 1);
    EXPECT_EQ(at(*w, 0, "spbh"), QStringLiteral("G1"));
    EXPECT_EQ(at(*w, 0, "jf"), QStringLiteral("500"));
    EXPECT_FALSE(at(*w, 0, "str_time").isEmpty());
    EXPECT_FALSE(lines.isEditing());

    lines.beforePost = rule;
    EXPECT_TRUE(chooser.addgdposxs());
    ASSERT_EQ(lines.recordCount(), 3);
    EXPECT_NE(at(*w, 0, "str_time"), at(*w, 1, "str_time"));
    lines.moveTo(0);
    w->runFunction(QStringLiteral("删行"));
    ASSERT_EQ(lines.recordCount(), 2);
    EXPECT_EQ(at(*w, 0, "spbh") + at(*w, 1, "spbh"), QStringLiteral("G1G2"));
}

// A stored layout that cannot be read closes the chooser before it shows and
// the next use makes it anew; a list that cannot be read shows the chooser
// with what it has, and the next showing reads it.
TEST_F(ActivityFlowTest, CreationAndShowingFailuresAreReported)
{
    auto w = openWindow();
    memberCard(*w);
    run("alter table sp_jmwgxslb rename to sp_jmwgxslb_away");
    rec().clear();
    take(*w, "积分兑换", 1);
    run("alter table sp_jmwgxslb_away rename to sp_jmwgxslb");
    EXPECT_EQ(rec().texts(), QStringList{"加载网格列时出现错误,可能是数据库连接中断引起的!"});
    EXPECT_EQ(rec().modalClasses, QStringList());
    EXPECT_EQ(w->findChild<Tsp_posxs_jfdhspselect_frm *>(), nullptr);

    run("alter table sp_jfdhspb rename to sp_jfdhspb_away");
    rec().clear();
    take(*w, "积分兑换", 1);
    run("alter table sp_jfdhspb_away rename to sp_jfdhspb");
    EXPECT_EQ(rec().texts(), QStringList{"启动时出现错误!"});
    EXPECT_EQ(rec().modalClasses, QStringList{"Tsp_posxs_jfdhspselect_frm"});
    EXPECT_EQ(w->ClientDataSet1.recordCount(), 0);

    rec().clear();
    take(*w, "积分兑换", 1);
    EXPECT_EQ(rec().texts(), QStringList());
    EXPECT_EQ(w->ClientDataSet1.recordCount(), 2);
    EXPECT_EQ(w->findChildren<Tsp_posxs_jfdhspselect_frm *>().size(), 1);
}

// A sale of 250 with the gift of a 100 sale taken twice is paid and posted
// with its gift lines; taken three times the next sale is refused at payment
// and nothing is stored.
TEST_F(ActivityFlowTest, GiftSalesArePaidUpToTheirThreshold)
{
    auto w = openWindow();
    const struct {
        int takes;
        bool paid;
    } cases[] = {{2, true}, {3, false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.takes);
        scan(*w, "690875");
        scan(*w, "690875");
        const int sold = w->ClientDataSet1.recordCount();
        ASSERT_GT(sold, 0);
        take(*w, "赠品", c.takes);
        ASSERT_EQ(w->ClientDataSet1.recordCount(), sold + c.takes);
        const QString posdh = w->Label300->text();
        rec().clear();
        payCash(*w, QStringLiteral("250"));
        if (c.paid) {
            EXPECT_EQ(rec().texts(), QStringList());
            EXPECT_EQ(qvtest::rowsOf(db(), "select sfsh || '|' || trim_scale(je) from sp_posb where posdh = :posdh",
                                     {{"posdh", posdh}}),
                      QStringList{"Y|250"});
            EXPECT_EQ(qvtest::rowsOf(db(),
                                     "select l.spbh || '|' || l.xslb || '|' || trim_scale(l.sl) || '|'"
                                     " || trim_scale(l.je) || '|' || l.yd_djbh from sp_posjlb as l"
                                     " join sp_posb as h on h.djbh = l.djbh where h.posdh = :posdh and l.xslb = 1",
                                     {{"posdh", posdh}}),
                      (QStringList{"G3|1|1|0|PZ01", "G3|1|1|0|PZ01"}));
            EXPECT_EQ(rows("select trim_scale(kcsl)::text from sp_spkcb where spbh = 'G3'"), QStringList{"38"});
            EXPECT_EQ(w->ClientDataSet1.recordCount(), 0);
        } else {
            EXPECT_EQ(rec().texts(), QStringList{"此单未达到赠品的起步金额!"});
            EXPECT_EQ(rec().modalClasses, QStringList());
            EXPECT_EQ(rows("select count(*)::text from sp_posb"), QStringList{"1"});
            EXPECT_EQ(w->ClientDataSet1.recordCount(), sold + 3);
        }
    }
}

// A paid points exchange: the posting function takes the exchanged points
// from the member's account and records it in the points history.
TEST_F(ActivityFlowTest, APaidPointsExchangeSpendsTheMembersPoints)
{
    run("insert into sp_wldw_jfb (wldwbh, kyjf) values ('C1', 1200)");
    auto w = openWindow();
    memberCard(*w);
    EXPECT_EQ(w->Label202->text(), QStringLiteral("1200"));
    scan(*w, "690001");
    ASSERT_EQ(w->ClientDataSet1.recordCount(), 1);
    take(*w, "积分兑换", 1);
    ASSERT_EQ(w->ClientDataSet1.recordCount(), 3);
    const QString posdh = w->Label300->text();
    rec().clear();
    payCash(*w, QStringLiteral("10"));
    EXPECT_EQ(rec().texts(), QStringList());
    const QStringList stored = qvtest::rowsOf(
        db(), "select trim_scale(gz_syjf) || '|' || trim_scale(coalesce(gz_hdjf, 0)) || '|' || djbh from sp_posb"
              " where posdh = :posdh",
        {{"posdh", posdh}});
    ASSERT_EQ(stored.size(), 1);
    EXPECT_EQ(stored[0].section('|', 0, 0), QStringLiteral("500"));
    const double earned = stored[0].section('|', 1, 1).toDouble();
    EXPECT_EQ(rows("select trim_scale(kyjf)::text from sp_wldw_jfb where wldwbh = 'C1'"),
              QStringList{QString::number(1200 - 500 + earned)});
    EXPECT_EQ(qvtest::rowsOf(db(),
                             "select trim_scale(bcjf)::text from sp_wldw_jflslsb"
                             " where wldwbh = 'C1' and djbh = :djbh and bcjf < 0",
                             {{"djbh", stored[0].section('|', 2, 2)}}),
              QStringList{"-500"});
}

} // namespace
