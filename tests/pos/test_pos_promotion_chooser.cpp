// The goods-promotion chooser of the sale window on a real account set: a
// promotion of a fixed set enters the sale whole, a free combination through
// its goods chooser one unit a pick at the promotion price (the goods lines
// of such a promotion store an amount of 0), only in whole multiples of the
// promotion's total quantity, and the lines pass the check before payment.
#include "pos_activity_fixture.h"

#include "platform/db/db.h"
#include "pos/sp_posxs.h"
#include "pos/sp_posxs_select.h"
#include "pos/sp_posxs_spcx.h"
#include "shell/cur_sz.h"

#include <QLineEdit>

#include <functional>

namespace {

class PromotionChooserTest : public PosActivityWindowTest {
protected:
    void SetUp() override
    {
        PosActivityWindowTest::SetUp();
        cur_sz.dj = QStringLiteral("0.00");
        run("insert into sp_spb (spbh, spmc, spdwmc, sptxm, spsj, spty) values"
            " ('G1', '笔', '个', '690001', 10, 'N'), ('G2', '尺', '把', '690002', 6, 'N');"
            // a fixed set: two pens and a ruler
            "insert into sp_spcxb (djbh, sm, sfsh, sfzf, cxlx, zsl, ze) values"
            " ('PC01', '套装', 'Y', 'N', '固定组合', 3, 19), ('PC02', '任选三件', 'Y', 'N', '随意组合', 3, 15);"
            "insert into sp_spcxjlb (djbh, spbh, spmc, spdwmc, sl, ydj, dj, yh, yje, je, yhe) values"
            " ('PC01', 'G1', '笔', '个', 2, 10, 7.5, 2.5, 20, 15, 5), ('PC01', 'G2', '尺', '把', 1, 6, 4, 2, 6, 4, 2),"
            // a free combination: every goods at 5 a unit, amounts stored as 0
            " ('PC02', 'G1', '笔', '个', 1, 10, 4.999, 5, 10, 0, 0), ('PC02', 'G2', '尺', '把', 1, 6, 4.999, 1, 6, 0, 0)");
        w = openWindow();
        chooser = std::make_unique<Tsp_posxs_spcxselect_frm>(w.get());
        chooser->FormShow();
    }
    void TearDown() override
    {
        rec().onModal = nullptr;
        chooser.reset();
        w.reset();
        PosActivityWindowTest::TearDown();
    }
    QString at(int row, const char *field) const { return PosActivityWindowTest::at(*w, row, field); }
    void current(const char *djbh)
    {
        qv::Dataset &docs = chooser->ADOQuery1;
        for (int row = 0; row < docs.recordCount(); ++row) {
            docs.moveTo(row);
            if (docs.str(QStringLiteral("djbh")) == QLatin1String(djbh)) {
                chooser->get_mx();
                return;
            }
        }
        FAIL() << "not listed " << djbh;
    }
    /// Chooses the free combination PC02; `script` runs in its goods chooser
    /// (picks by goods number, then what it does). Returns what the
    /// promotions chooser answered.
    bool inGoodsChooser(const std::function<void(Tsp_posxs_spcxmxselect_frm &)> &script)
    {
        current("PC02");
        bool shown = false;
        rec().onModal = [&](QDialog *d) {
            auto *goods = qobject_cast<Tsp_posxs_spcxmxselect_frm *>(d);
            if (!goods)
                return 0;
            shown = true;
            EXPECT_EQ(goods->Edit1->text(), QStringLiteral("3"));
            EXPECT_EQ(goods->ClientDataSet3.recordCount(), 0); // emptied at every showing
            script(*goods);
            return 0;
        };
        const bool answer = chooser->addgdposxs();
        rec().onModal = nullptr;
        EXPECT_TRUE(shown);
        return answer;
    }
    static void pickGoods(Tsp_posxs_spcxmxselect_frm &goods, const QStringList &spbh)
    {
        for (const QString &g : spbh) {
            ASSERT_TRUE(goods.ClientDataSet1.locate(QStringLiteral("spbh"), {g}));
            goods.pickCurrent();
        }
    }

    std::unique_ptr<Tsp_posxs_frm> w;
    std::unique_ptr<Tsp_posxs_spcxselect_frm> chooser;
};

TEST_F(PromotionChooserTest, AWholePromotionAndFreeCombinationPicksWriteTheirLines)
{
    EXPECT_EQ(chooser->windowTitle(), QStringLiteral("商品促销管理"));
    ASSERT_EQ(chooser->ADOQuery1.recordCount(), 2);
    current("PC01");
    ASSERT_TRUE(chooser->addgdposxs());
    EXPECT_FALSE(inGoodsChooser([](Tsp_posxs_spcxmxselect_frm &goods) {
        pickGoods(goods, {"G2", "G1", "G1"});
        EXPECT_TRUE(goods.addgdposxs());
    }));
    ASSERT_EQ(w->ClientDataSet1.recordCount(), 5);

    struct Expect {
        const char *field;
        QString set1, set2, pick1, pick2;
    };
    const Expect expected[] = {
        {"xslb", "5", "5", "5", "5"},
        {"spbh", "G1", "G2", "G2", "G1"},
        {"sl", "2", "1", "1", "1"},
        {"dj", "7.5", "4", "5", "5"},
        {"zk", "1", "1", "1", "1"},
        {"je", "15", "4", "5", "5"}, // a pick: one unit at the rounded promotion price, not the stored 0
        {"jf", "0", "0", "0", "0"},
        {"dwjf", "0", "0", "0", "0"},
        {"yd_djbh", "PC01", "PC01", "PC02", "PC02"},
        {"yd_djzs", "固定组合", "固定组合", "随意组合", "随意组合"},
        {"yd_sl", "2", "1", "3", "3"},
        {"yd_je", "", "", "", ""},
    };
    for (const Expect &e : expected) {
        SCOPED_TRACE(e.field);
        EXPECT_EQ(at(0, e.field), e.set1);
        EXPECT_EQ(at(1, e.field), e.set2);
        EXPECT_EQ(at(2, e.field), e.pick1);
        EXPECT_EQ(at(3, e.field), e.pick2);
    }
    // yd_id names the promotion's goods line the line or pick came from
    const auto goodsLine = [](const char *djbh, const char *spbh) {
        return qv::scalar(qv::conn(), QStringLiteral("select id from sp_spcxjlb where djbh = :d and spbh = :s"),
                          {{"d", QString::fromLatin1(djbh)}, {"s", QString::fromLatin1(spbh)}})
            .toString();
    };
    EXPECT_EQ(at(0, "yd_id"), goodsLine("PC01", "G1"));
    EXPECT_EQ(at(2, "yd_id"), goodsLine("PC02", "G2"));
    // one stamp per choice
    EXPECT_EQ(at(0, "str_time"), at(1, "str_time"));
    EXPECT_EQ(at(2, "str_time"), at(3, "str_time"));
    EXPECT_EQ(at(2, "str_time"), at(4, "str_time"));
    EXPECT_NE(at(0, "str_time"), at(2, "str_time"));
    // the goods chooser added: the promotions chooser closed itself and let its goods chooser go
    EXPECT_EQ(chooser->result(), int(QDialog::Accepted));
    EXPECT_EQ(chooser->str_inter, QStringLiteral("Y"));
    EXPECT_EQ(chooser->goodsChooser(), nullptr);
}

TEST_F(PromotionChooserTest, AFreeCombinationIsTakenOnlyInWholeMultiplesOfItsTotal)
{
    // nothing picked, then four of three: refused, nothing added, the goods chooser stays
    EXPECT_FALSE(inGoodsChooser([&](Tsp_posxs_spcxmxselect_frm &goods) {
        EXPECT_FALSE(goods.addgdposxs());
        pickGoods(goods, {"G1", "G1", "G2", "G2"});
        EXPECT_FALSE(goods.addgdposxs());
    }));
    EXPECT_EQ(rec().texts(), (QStringList{"请选择商品到下面网格中!", "已选商品的数量不是总数量的整数倍!"}));
    EXPECT_EQ(w->ClientDataSet1.recordCount(), 0);
    EXPECT_EQ(chooser->str_inter, QStringLiteral("N")); // left without adding: the promotions chooser stays open

    // A, A, B: three lines at 5.00, 15.00 in all
    EXPECT_FALSE(inGoodsChooser([&](Tsp_posxs_spcxmxselect_frm &goods) {
        pickGoods(goods, {"G1", "G1", "G2"});
        EXPECT_TRUE(goods.addgdposxs());
    }));
    ASSERT_EQ(w->ClientDataSet1.recordCount(), 3);
    EXPECT_DOUBLE_EQ(w->ClientDataSet1.sum(QStringLiteral("je")), 15.0);

    // six picks are twice the promotion; a pick taken back with Delete before adding
    chooser = std::make_unique<Tsp_posxs_spcxselect_frm>(w.get());
    chooser->FormShow();
    EXPECT_FALSE(inGoodsChooser([&](Tsp_posxs_spcxmxselect_frm &goods) {
        pickGoods(goods, {"G1", "G2", "G2", "G2", "G1", "G1", "G2"});
        goods.ClientDataSet3.last();
        EXPECT_TRUE(goods.make_focus(goods.DBGridEh3, Qt::Key_Delete));
        ASSERT_EQ(goods.ClientDataSet3.recordCount(), 6);
        EXPECT_TRUE(goods.addgdposxs());
    }));
    ASSERT_EQ(w->ClientDataSet1.recordCount(), 9);
    EXPECT_DOUBLE_EQ(w->ClientDataSet1.sum(QStringLiteral("je")), 45.0);
    rec().clear();
    EXPECT_TRUE(qv::pos::checkSaleBeforePayment(*w)) << rec().texts().join('|').toStdString();
}

} // namespace
