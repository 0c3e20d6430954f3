// The goods detail panel: lazy loading per tab, basic data and attributes,
// stock per warehouse, barcodes, pictures.
#include "goods_fixture.h"

#include "goods/sp_sp01.h"

#include <QLineEdit>
#include <QTabWidget>

class GoodsPanel : public GoodsFixture {
protected:
    void SetUp() override
    {
        GoodsFixture::SetUp();
        cur_sz.sl = QStringLiteral("0.##");
        define(QStringLiteral("zd0001"), QStringLiteral("重量"), QStringLiteral("数字"), kTssxGoods);
        define(QStringLiteral("zd0002"), QStringLiteral("产地"), QStringLiteral("文字(100以内)"), kTssxGoods);
        qv::execScript(db(), QStringLiteral(
            "alter table sp_spb add column zd0001 numeric, add column zd0002 citext;"
            "insert into sp_ckb (ckbh, ckmc) values ('01', '总仓'), ('02', '分仓');"
            "insert into sp_spb (spbh, spmc, spgg, spdwmc, zd0001, zd0002) values"
            " ('A1', '可乐', '500ml', '瓶', 3, '上海'), ('A2', '雪碧', '', '瓶', null, null);"
            "insert into sp_spkcb (ckbh, spbh, kcsl) values ('02', 'A1', 5), ('01', 'A1', 7.5);"
            "insert into sp_sp_sptxmb (spbh, sptxm) values ('A1', '690002'), ('A1', '690001');"));
        qv::exec(db(), QStringLiteral("insert into sp_sp_gqtb (spbh, t01, t03) values ('A1', :a, :b)"),
                 {{"a", jpeg(10, 10)}, {"b", jpeg(12, 12)}});
        login();
    }
};

TEST_F(GoodsPanel, ShowsTheGoodsTabsLazily)
{
    Tsp_sp01_frm panel;
    panel.show();
    EXPECT_EQ(panel.PageControl1->currentWidget(), panel.TabSheet1);
    panel.setGoods(QStringLiteral("A1"));
    EXPECT_EQ(panel.Edit2->text(), QStringLiteral("可乐"));
    EXPECT_EQ(panel.Edit6->text(), QStringLiteral("500ml"));
    EXPECT_EQ(panel.ClientDataSet33->textAt(0, panel.ClientDataSet33->fieldIndex(QStringLiteral("zdnr"))),
              QStringLiteral("3"));
    EXPECT_EQ(panel.ClientDataSet33->textAt(1, panel.ClientDataSet33->fieldIndex(QStringLiteral("zdnr"))),
              QStringLiteral("上海"));
    EXPECT_FALSE(panel.slotImage(1)->isEmpty());

    panel.PageControl1->setCurrentWidget(panel.TabSheet3);
    ASSERT_EQ(panel.ADOQuery9->recordCount(), 2);
    EXPECT_EQ(panel.ADOQuery9->str(QStringLiteral("ckmc")), QStringLiteral("分仓")) << "ordered by warehouse name";
    EXPECT_DOUBLE_EQ(panel.ADOQuery9->sum(QStringLiteral("sumkcsl")), 12.5);
    panel.PageControl1->setCurrentWidget(panel.TabSheet4);
    EXPECT_EQ(panel.ADOQuery20->str(QStringLiteral("sptxm")), QStringLiteral("690001"));
    const int reads = panel.queryCount();
    panel.PageControl1->setCurrentWidget(panel.TabSheet3);
    panel.PageControl1->setCurrentWidget(panel.TabSheet4);
    panel.setGoods(QStringLiteral("A1"));
    EXPECT_EQ(panel.queryCount(), reads) << "same goods, same tabs: no new query";

    panel.PageControl1->setCurrentWidget(panel.TabSheet2);
    EXPECT_TRUE(panel.slotImage(2)->isEmpty());
    EXPECT_FALSE(panel.slotImage(3)->isEmpty());

    panel.setGoods(QStringLiteral("A2"));
    EXPECT_TRUE(panel.slotImage(1)->isEmpty());
    EXPECT_TRUE(panel.slotImage(3)->isEmpty());
    panel.PageControl1->setCurrentWidget(panel.TabSheet1);
    EXPECT_EQ(panel.Edit2->text(), QStringLiteral("雪碧"));
    EXPECT_EQ(panel.ClientDataSet33->textAt(0, panel.ClientDataSet33->fieldIndex(QStringLiteral("zdnr"))), QString());

    panel.PageControl1->setCurrentWidget(panel.TabSheet3);
    panel.setGoods(QString());
    EXPECT_TRUE(panel.ADOQuery9->isEmpty());
}

TEST_F(GoodsPanel, FollowsTheWizardSettings)
{
    cur_sz.spxjl_mrxsy = QStringLiteral("sptxm");
    cur_sz.spxjl_gqt = 0;
    {
        Tsp_sp01_frm panel;
        EXPECT_EQ(panel.PageControl1->currentWidget(), panel.TabSheet4);
        EXPECT_FALSE(panel.PageControl1->isTabVisible(panel.PageControl1->indexOf(panel.TabSheet2)));
    }
    cur_sz.spxjl = 0;
    Tsp_sp01_frm off;
    off.setGoods(QStringLiteral("A1"));
    EXPECT_EQ(off.queryCount(), 0);
    EXPECT_TRUE(off.Edit2->text().isEmpty());
}
