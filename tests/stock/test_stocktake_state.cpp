// 盘点开启与关闭: the warehouses with their stocktake state, opened and
// closed after a question, a state changed at another workstation answered
// by its message, and the buttons' rights. The account set is the stock
// documents' (warehouses 主仓库 01 and 门店仓 02).
#include "stock_fixture.h"
#include "shell/cur_user.h"
#include "support/ui.h"

#include "shell/actionregistry.h"
#include "stock/sp_pdkqygb.h"

void qv_register_stock_windows();

namespace {

class StocktakeState : public StockMoveDb {
protected:
    /// The list with 主仓库 current.
    void showMain(Tsp_pdkqygb_frm &w)
    {
        ASSERT_TRUE(w.frame()->ADOQuery1.locate(QStringLiteral("ckbh"), {QStringLiteral("01")}));
    }
    QString stored() { return value(QStringLiteral("select coalesce(sfpd, '<null>') from sp_ckb where ckbh = '01'")); }
};

TEST_F(StocktakeState, MenuOpensTheWarehousesByName)
{
    run(QStringLiteral("insert into sp_ckb (ckbh, ckmc) select 'W' || i, 'A' || lpad(i::text, 3, '0')"
                       " from generate_series(1, 100) as i"));
    qv_register_stock_windows();
    qv::actionOpener(QStringLiteral("kcgl_pdkqygb"))();
    Tsp_pdkqygb_frm *w = sp_pdkqygb_frm;
    ASSERT_NE(w, nullptr);
    qv::actionOpener(QStringLiteral("kcgl_pdkqygb"))();
    EXPECT_EQ(sp_pdkqygb_frm, w) << "one window";
    EXPECT_EQ(w->windowTitle(), QStringLiteral("盘点开启与关闭"));
    qv::Dataset &ds = w->frame()->ADOQuery1;
    // the first 100 by name: 主仓库 (last by name of the 102) is not among them
    EXPECT_EQ(ds.recordCount(), 100);
    ds.first();
    EXPECT_EQ(ds.str(QStringLiteral("ckmc")), QStringLiteral("A001"));
    EXPECT_FALSE(ds.locate(QStringLiteral("ckbh"), {QStringLiteral("01")}));
    qvtest::child<QToolButton>(w, "SpeedButton1")->click(); // 全部
    EXPECT_EQ(ds.recordCount(), 102);
    // the buttons kept and its own, by their names
    for (const char *name : {"SpeedButton1", "SpeedButton2", "SpeedButton3", "SpeedButton_help", "SpeedButton7"})
        EXPECT_TRUE(qvtest::child<QToolButton>(w, name)->isVisibleTo(w)) << name;
    EXPECT_EQ(qvtest::child<QToolButton>(w, "SpeedButton2")->text(), QStringLiteral("开启盘点&N"));
    EXPECT_EQ(qvtest::child<QToolButton>(w, "SpeedButton3")->text(), QStringLiteral("关闭盘点&E"));
    for (qv::RegisterTool t : {qv::RegisterTool::Latest, qv::RegisterTool::Add, qv::RegisterTool::Query,
                               qv::RegisterTool::Print, qv::RegisterTool::Export, qv::RegisterTool::Columns})
        EXPECT_FALSE(w->frame()->tool(t)->property("visible").toBool());
    delete w;
    EXPECT_EQ(sp_pdkqygb_frm, nullptr);
}

struct SwitchCase {
    const char *name;
    const char *before;   ///< sfpd of 主仓库 (nullptr: NULL)
    bool open;            ///< 开启盘点, else 关闭盘点
    bool yes;             ///< the answer to the question
    const char *messages; ///< what the operator saw, "|"-joined
    const char *after;    ///< stored and shown afterwards ("<null>": NULL)
};

class StocktakeSwitch : public StocktakeState, public ::testing::WithParamInterface<SwitchCase> {};

TEST_P(StocktakeSwitch, OpensOrCloses)
{
    const SwitchCase &c = GetParam();
    if (c.before)
        qv::exec(db(), QStringLiteral("update sp_ckb set sfpd = :v where ckbh = '01'"),
                 {{"v", QString::fromUtf8(c.before)}});
    Tsp_pdkqygb_frm w;
    showMain(w);
    rec().clear();
    rec().answers = {c.yes};
    if (c.open)
        w.SpeedButton2Click();
    else
        w.SpeedButton3Click();
    EXPECT_EQ(rec().texts().join('|'), QString::fromUtf8(c.messages));
    EXPECT_EQ(stored(), QString::fromUtf8(c.after));
    const QString shown = w.frame()->ADOQuery1.str(QStringLiteral("sfpd"));
    EXPECT_EQ(shown.isEmpty() ? QStringLiteral("<null>") : shown,
              QString::fromUtf8(c.after).isEmpty() ? QStringLiteral("<null>") : QString::fromUtf8(c.after));
    EXPECT_EQ(w.frame()->ADOQuery1.str(QStringLiteral("ckbh")), QStringLiteral("01")) << "the row stays current";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StocktakeSwitch,
    ::testing::Values(SwitchCase{"OpenNull", nullptr, true, true, "真的要开启盘点吗?", "Y"},
                      SwitchCase{"OpenEmpty", "", true, true, "真的要开启盘点吗?", "Y"},
                      SwitchCase{"OpenClosed", "N", true, true, "真的要开启盘点吗?", "Y"},
                      SwitchCase{"OpenAnsweredNo", "N", true, false, "真的要开启盘点吗?", "N"},
                      SwitchCase{"OpenAgain", "Y", true, true, "主仓库已经开启了盘点状态!", "Y"},
                      SwitchCase{"OpenLowerCase", "y", true, true, "主仓库已经开启了盘点状态!", "y"},
                      SwitchCase{"Close", "Y", false, true, "真的要关闭盘点吗?", "N"},
                      SwitchCase{"CloseAnsweredNo", "Y", false, false, "真的要关闭盘点吗?", "Y"},
                      SwitchCase{"CloseAgain", "N", false, true, "主仓库已经是关闭盘点的状态了!", "N"},
                      SwitchCase{"CloseNull", nullptr, false, true, "主仓库已经是关闭盘点的状态了!", "<null>"},
                      SwitchCase{"CloseEmpty", "", false, true, "主仓库已经是关闭盘点的状态了!", ""}),
    [](const ::testing::TestParamInfo<SwitchCase> &i) { return std::string(i.param.name); });

// The list's copy is stale: another workstation switched the warehouse (or
// deleted it) after the list was read. Nothing is written twice; the
// operator gets the message of the real state and the row shows it.
TEST_F(StocktakeState, AStaleStateIsAnsweredByTheStoredOne)
{
    Tsp_pdkqygb_frm w;
    showMain(w);
    run(QStringLiteral("update sp_ckb set sfpd = 'Y' where ckbh = '01'"));
    rec().clear();
    rec().answers = {true};
    w.SpeedButton2Click();
    EXPECT_EQ(rec().texts().join('|'), QStringLiteral("真的要开启盘点吗?|主仓库已经开启了盘点状态!"));
    EXPECT_EQ(w.frame()->ADOQuery1.str(QStringLiteral("sfpd")), QStringLiteral("Y"));

    run(QStringLiteral("update sp_ckb set sfpd = null where ckbh = '01'"));
    rec().clear();
    rec().answers = {true};
    w.SpeedButton3Click();
    EXPECT_EQ(rec().texts().join('|'), QStringLiteral("真的要关闭盘点吗?|主仓库已经是关闭盘点的状态了!"));
    EXPECT_EQ(stored(), QStringLiteral("<null>")) << "a closed warehouse is not written";
    EXPECT_TRUE(w.frame()->ADOQuery1.isNull(QStringLiteral("sfpd")));

    run(QStringLiteral("delete from sp_ckb where ckbh = '02'"));
    ASSERT_TRUE(w.frame()->ADOQuery1.locate(QStringLiteral("ckbh"), {QStringLiteral("02")}));
    rec().clear();
    rec().answers = {true};
    w.SpeedButton2Click();
    EXPECT_EQ(rec().texts().join('|'), QStringLiteral("真的要开启盘点吗?|没有数据!"));

    // an empty list
    w.frame()->reload(w.frame()->config().statement(QStringLiteral(" where false")));
    rec().clear();
    w.SpeedButton2Click();
    w.SpeedButton3Click();
    EXPECT_EQ(rec().texts().join('|'), QStringLiteral("没有数据!|没有数据!"));
}

// Every operator but the administrator sees 开启盘点/关闭盘点 by k1z and
// 全部 by k2z; 帮助 and 退出 always.
TEST_F(StocktakeState, RightsShowTheButtons)
{
    struct Case {
        const char *rights;
        bool all, switches;
    };
    cur_user.czybh = QStringLiteral("00001");
    for (const Case &c : {Case{"", false, false}, Case{"06b1f1k1z_2/", false, true}, Case{"06b1f1k2z_2/", true, false},
                          Case{"06b1f1k1z_2/06b1f1k2z_2/", true, true}}) {
        cur_user.czyqx = QString::fromLatin1(c.rights);
        Tsp_pdkqygb_frm w;
        EXPECT_EQ(qvtest::child<QToolButton>(&w, "SpeedButton1")->isVisibleTo(&w), c.all) << c.rights;
        EXPECT_EQ(qvtest::child<QToolButton>(&w, "SpeedButton2")->isVisibleTo(&w), c.switches) << c.rights;
        EXPECT_EQ(qvtest::child<QToolButton>(&w, "SpeedButton3")->isVisibleTo(&w), c.switches) << c.rights;
        EXPECT_TRUE(qvtest::child<QToolButton>(&w, "SpeedButton_help")->isVisibleTo(&w));
        EXPECT_TRUE(qvtest::child<QToolButton>(&w, "SpeedButton7")->isVisibleTo(&w));
    }
    cur_user.czybh = QStringLiteral("00000");
    cur_user.czyqx.clear();
}

} // namespace
