// The lists of counter documents: the steps by state for a sale and a
// recharge with their messages and the rows' colours, a document changed at
// another workstation after the list was loaded, a posting that answers ret 1,
// stock, points and stored value following the steps, the scope of this
// computer's shop and POS, the query dialogs' conditions on a real database,
// the receipt reprint, the payments grid and a recharge's delete.
//
// The account set holds warehouse 01 (主仓) with goods G1 100 个 at cost 2 and
// member C1 (card K1, 100 stored value, 10 points); this computer is shop S1,
// POS 01.
#include "shell/cur_sz.h"
#include "shell/cur_user.h"
#include "support/admin_fixture.h"
#include "support/query_cases.h"
#include "support/ui.h"

#include "documents/doc_state.h"
#include "platform/dataset/dataset.h"
#include "platform/grid/datagrid.h"
#include "platform/report/report.h"
#include "platform/report/report_preview.h"
#include "pos/pos_kinds.h"
#include "pos/pos_lists.h"
#include "pos/pos_receipt_template.h"
#include "pos/pos_save.h"
#include "pos/sp_posgl.h"
#include "pos/sp_posxs_bb.h"
#include "purchase/purchase_families.h"
#include "stock/assembly.h"
#include "documents/doc_list_body.h"
#include "shell/localdb.h"
#include "shell/sp_pos_identity.h"
#include "shell/sp_report_services.h"

#include <QAction>
#include <QFile>
#include <QFileDialog>
#include <QGroupBox>
#include <QMenu>
#include <QToolButton>

#include <functional>
#include <memory>

namespace {

using qv::docs::DocListWindow;
using qv::docs::DocStep;
using qv::pos::PosPayment;

const QString kDeleteQuestion = QStringLiteral("真的要删除这条数据吗?");

class PosListDb : public qvtest::AdminDbTest {
protected:
    void SetUp() override
    {
        AdminDbTest::SetUp();
        cur_sz.je = QStringLiteral("0.00");
        qv::openSqlite(qv::kConnLocalPos, m_home + QStringLiteral("/sp_data.pdb"));
        qv::applyLocalScripts(qv::conn(qv::kConnLocalPos), QStringLiteral(QV_SOURCE_DIR "/db/local"));
        setIdentity(QStringLiteral("S1"), QStringLiteral("01"));
        run("insert into sp_ckb (ckbh, ckmc) values ('01', '主仓');"
            "insert into sp_spb (spbh, spmc, spdwmc, spcbj) values ('G1', '笔', '个', 2);"
            "insert into sp_spkcb (ckbh, spbh, kcsl, kcdj) values ('01', 'G1', 100, 2);"
            "insert into sp_wldwb (wldwbh, wldwmc, pos_y, hykh, hydj) values ('C1', '甲', 'N', 'K1', '金卡');"
            "insert into sp_wldw_hysyjeb (wldwbh, hysyje) values ('C1', 100);"
            "insert into sp_wldw_jfb (wldwbh, kyjf) values ('C1', 10);");
    }
    void TearDown() override
    {
        windows.clear();
        qv::closeConnection(qv::kConnLocalPos);
        AdminDbTest::TearDown();
    }

    /// This computer's shop and POS in the local settings (empty: not set up).
    void setIdentity(const QString &shop, const QString &pos)
    {
        QSqlDatabase local = qv::conn(qv::kConnLocalPos);
        qv::exec(local, QStringLiteral("delete from sp_pos_szb"));
        qv::exec(local, QStringLiteral("insert into sp_pos_szb (bs, nr01) values ('sdxx', :s), ('posjh', :p)"),
                 {{"s", shop}, {"p", pos}});
    }

    static QVariantMap counter(const char *shop, const char *pos)
    {
        return {{"sdbh", shop}, {"sdmc", "店"},         {"ckbh", "01"},  {"ckmc", "主仓"},
                {"posjh", pos}, {"bcrq", "2026-12-01"}, {"bcmc", "早班"}};
    }

    /// A member sale of 2 个 G1 at 15 at `shop`/`pos`, 10 on the card and 20 in cash.
    QString sale(const char *shop = "S1", const char *pos = "01")
    {
        qv::pos::PosSale s;
        s.submitKey = qv::pos::newSubmitKey();
        s.header = counter(shop, pos);
        s.header.insert({{"posdh", "0001"},
                         {"je", 30},
                         {"wldwbh", "C1"},
                         {"wldwmc", "甲"},
                         {"hykh", "K1"},
                         {"hydj", "金卡"},
                         {"zk", ""}});
        s.lines = {{{"spbh", "G1"},
                    {"spmc", "笔"},
                    {"spdwmc", "个"},
                    {"sl", 2},
                    {"dj", 15},
                    {"zk", QVariant()},
                    {"je", 30},
                    {"xslb", 0},
                    {"jf", 0}}};
        s.payments = {{QStringLiteral("会员卡"), 10, 0, 10, 10, 0}, {QStringLiteral("现金"), 20, 0, 20, 50, 30}};
        return qv::pos::savePosSale(db(), qv::currentLogin(), s).djbh;
    }

    /// A recharge of 100 with 20 given, paid in cash, at `shop`/`pos`.
    QString recharge(const char *shop = "S1", const char *pos = "01")
    {
        qv::pos::PosRecharge r;
        r.submitKey = qv::pos::newSubmitKey();
        r.header = counter(shop, pos);
        r.header.insert({{"wldwbh", "C1"},
                         {"wldwmc", "甲"},
                         {"hykh", "K1"},
                         {"hydj", "金卡"},
                         {"zk", ""},
                         {"czybh", "00000"},
                         {"czyxm", "管理员"},
                         {"czje", 100},
                         {"zsje", 20}});
        r.payments = {{QStringLiteral("现金"), 100, 0, 100, 100, 0}};
        return qv::pos::savePosRecharge(db(), qv::currentLogin(), r).djbh;
    }

    /// Steps `djbh` of `kind` without a window (another workstation).
    void step(const qv::DocKind &kind, DocStep s, const QString &djbh)
    {
        const qv::docs::DocStepResult r = qv::docs::runStep(db(), qv::currentLogin(), kind, s, djbh,
                                                            [](const qv::docs::DocQuestion &) { return true; });
        ASSERT_TRUE(r.done) << r.message.toStdString();
    }

    /// sfsh + sfzf of `djbh` in `table`, "-" when it is gone.
    QString flags(const QString &table, const QString &djbh)
    {
        const QStringList r = rows(QStringLiteral("select sfsh || sfzf from %1 where djbh = '%2'").arg(table, djbh));
        return r.isEmpty() ? QStringLiteral("-") : r.first();
    }

    /// Stock of G1, the member's stored value and points.
    QString holdings()
    {
        return rows("select trim_scale(k.kcsl) || '|' || trim_scale(h.hysyje) || '|' || trim_scale(j.kyjf)"
                    " from sp_spkcb as k, sp_wldw_hysyjeb as h, sp_wldw_jfb as j")
            .value(0);
    }

    template <class W> W *open()
    {
        auto *w = new W;
        windows.emplace_back(w);
        return w;
    }

    /// The numbers the list shows, in its order.
    static QStringList listed(DocListWindow *w)
    {
        QStringList out;
        qv::Dataset *h = w->headerQuery();
        for (h->first(); !h->eof(); h->next())
            out << h->str(QStringLiteral("djbh"));
        return out;
    }

    static bool standOn(DocListWindow *w, const QString &djbh)
    {
        return w->headerQuery()->locate(QStringLiteral("djbh"), {djbh});
    }

    static QString colour(DocListWindow *w)
    {
        const QColor c = w->headerRowColor(w->headerQuery()->currentRow());
        return !c.isValid()            ? QStringLiteral("black")
               : c == QColor(Qt::blue) ? QStringLiteral("blue")
               : c == QColor(Qt::red)  ? QStringLiteral("red")
                                       : c.name();
    }

    std::vector<std::unique_ptr<DocListWindow>> windows;
};

enum class ListStep { Delete, Approve, Reverse, Void };

void press(DocListWindow *w, ListStep s)
{
    switch (s) {
    case ListStep::Delete:
        w->SpeedButton4Click();
        break;
    case ListStep::Approve:
        w->SpeedButton60Click();
        break;
    case ListStep::Reverse:
        w->SpeedButton7Click();
        break;
    case ListStep::Void:
        w->SpeedButton8Click();
        break;
    }
}

struct StateCase {
    const char *state; // sfsh + sfzf before
    ListStep step;
    QString text;      // the message or question
    const char *after; // sfsh + sfzf after, "-" when deleted
    const char *colour;
};

/// The table of one kind: its three questions, the refusals every kind shares.
QList<StateCase> stateCases(const QString &approve, const QString &reverse, const QString &voidIt)
{
    const QString approved = QStringLiteral("审核过的单据不能删除!");
    const QString again = QStringLiteral("此单据已经审核过了,不能再审核了!");
    return {
        {"NN", ListStep::Delete, kDeleteQuestion, "-", ""},
        {"NN", ListStep::Approve, approve, "YN", "blue"},
        {"NN", ListStep::Reverse, QStringLiteral("此单据还没有审核,不能进行反审操作!"), "NN", "black"},
        {"NN", ListStep::Void, QStringLiteral("此单据还没有审核,不能作废,如不需要请直接删除!"), "NN", "black"},
        {"YN", ListStep::Delete, approved, "YN", "blue"},
        {"YN", ListStep::Approve, again, "YN", "blue"},
        {"YN", ListStep::Reverse, reverse, "NN", "black"},
        {"YN", ListStep::Void, voidIt, "YY", "red"},
        {"YY", ListStep::Delete, approved, "YY", "red"},
        {"YY", ListStep::Approve, again, "YY", "red"},
        {"YY", ListStep::Reverse, QStringLiteral("此单据已经作废,不能进行反审操作!"), "YY", "red"},
        {"YY", ListStep::Void, QStringLiteral("此单据已经作废过了,不能再作废了!"), "YY", "red"},
    };
}

// Each step on a sale and on a recharge in each state: the one message or
// question, the state stored afterwards and the colour of the listed row.
TEST_F(PosListDb, StepsByState)
{
    struct Kind {
        const char *name;
        const qv::DocKind &kind;
        std::function<QString()> save;
        std::function<DocListWindow *()> list;
        QList<StateCase> cases;
    };
    const Kind kinds[] = {
        {"sale", qv::pos::saleKind(), [this] { return sale(); }, [this] { return open<Tsp_posgl_frm>(); },
         stateCases(QStringLiteral("审核过后,商品的库存数量将会相应的减少,单据将不能修改与删除,真的要审核吗?"),
                    QStringLiteral("反审过后,商品的库存数量将会相应的增加,单据将可以修改与删除,真的要反审吗?"),
                    QStringLiteral("作废过后,商品的库存数量将会相应的增加,单据将不能反审与删除,真的要作废吗?"))},
        {"recharge", qv::pos::rechargeKind(), [this] { return recharge(); },
         [this] { return open<Tsp_poshyczgl_frm>(); },
         stateCases(QStringLiteral("审核过后,单据将不能修改与删除,真的要审核吗?"),
                    QStringLiteral("反审过后,单据将可以修改与删除,真的要反审吗?"),
                    QStringLiteral("作废过后,单据将不能反审与删除,真的要作废吗?"))},
    };
    for (const Kind &k : kinds) {
        for (const StateCase &c : k.cases) {
            SCOPED_TRACE(std::string(k.name) + " " + c.state + " step " + std::to_string(int(c.step)));
            const QString djbh = k.save();
            if (QLatin1String(c.state) == QLatin1String("NN"))
                step(k.kind, DocStep::Reverse, djbh);
            else if (QLatin1String(c.state) == QLatin1String("YY"))
                step(k.kind, DocStep::Void, djbh);
            DocListWindow *w = k.list();
            ASSERT_TRUE(standOn(w, djbh));
            rec().clear();
            press(w, c.step);
            EXPECT_EQ(rec().texts(), QStringList{c.text});
            EXPECT_EQ(flags(k.kind.headerTable, djbh), QString::fromLatin1(c.after));
            if (*c.colour) {
                ASSERT_TRUE(standOn(w, djbh));
                EXPECT_EQ(colour(w), QString::fromLatin1(c.colour));
            } else {
                EXPECT_FALSE(standOn(w, djbh));
            }
        }
    }
}

// Reversing a sale gives the stock, the card payment and the points back;
// approving again takes them once more; void gives them back for good. The
// payment rows follow the current header.
TEST_F(PosListDb, SaleStepsMoveStockPointsAndStoredValue)
{
    const QString before = holdings();
    const QString djbh = sale();
    const QString sold = holdings();
    EXPECT_NE(sold, before);
    Tsp_posgl_frm *w = open<Tsp_posgl_frm>();
    ASSERT_TRUE(standOn(w, djbh));
    ASSERT_NE(w->DBGridEh3, nullptr);
    EXPECT_EQ(w->paymentQuery()->recordCount(), 2);
    EXPECT_EQ(w->lineQuery()->recordCount(), 1);
    EXPECT_EQ(w->lineQuery()->field("xslb")->text(), QStringLiteral("正常商品")) << "the sale kind by name";
    EXPECT_EQ(w->last_mx_djbh, djbh);

    w->SpeedButton7Click();
    EXPECT_EQ(holdings(), before);
    EXPECT_EQ(colour(w), "black");
    w->SpeedButton60Click();
    EXPECT_EQ(holdings(), sold);
    EXPECT_EQ(colour(w), "blue");
    EXPECT_EQ(rows("select shrxm from sp_posb"), QStringList{"管理员"});
    w->SpeedButton8Click();
    EXPECT_EQ(holdings(), before);
    EXPECT_EQ(colour(w), "red");
    EXPECT_EQ(rows("select zfrxm || (zfrq is not null)::text from sp_posb"), QStringList{"管理员true"});
}

// A sale approved at another workstation after the list was loaded is
// refused by the stored state and posted once; a recharge reversed elsewhere
// cannot be voided from the stale row.
TEST_F(PosListDb, ChangedElsewhereAfterTheListWasLoaded)
{
    const QString djbh = sale();
    step(qv::pos::saleKind(), DocStep::Reverse, djbh);
    Tsp_posgl_frm *w = open<Tsp_posgl_frm>();
    ASSERT_TRUE(standOn(w, djbh));
    step(qv::pos::saleKind(), DocStep::Approve, djbh);
    const QString approved = holdings();
    rec().clear();
    w->SpeedButton60Click();
    EXPECT_EQ(rec().texts(), QStringList{"此单据已经审核过了,不能再审核了!"});
    EXPECT_EQ(holdings(), approved);

    const QString r = recharge();
    Tsp_poshyczgl_frm *l = open<Tsp_poshyczgl_frm>();
    ASSERT_TRUE(standOn(l, r));
    step(qv::pos::rechargeKind(), DocStep::Reverse, r);
    rec().clear();
    l->SpeedButton8Click();
    EXPECT_EQ(rec().texts(), QStringList{"此单据还没有审核,不能作废,如不需要请直接删除!"});
    EXPECT_EQ(flags("sp_pos_hyczjlb", r), "NN");
    // listed as saved, approved elsewhere: the delete goes by the locked row
    windows.clear();
    l = open<Tsp_poshyczgl_frm>();
    ASSERT_TRUE(standOn(l, r));
    step(qv::pos::rechargeKind(), DocStep::Approve, r);
    rec().clear();
    l->SpeedButton4Click();
    EXPECT_EQ(rec().texts(), (QStringList{kDeleteQuestion, "审核过的单据不能删除!"}));
    EXPECT_EQ(flags("sp_pos_hyczjlb", r), "YN");
    EXPECT_EQ(rows("select count(*) from sp_pos_hyczjlskb"), QStringList{"1"});
}

// A posting function that answers 1 leaves the stored recharge and the
// balance as they were.
TEST_F(PosListDb, PostingAnsweringOneChangesNothing)
{
    const QString djbh = recharge();
    step(qv::pos::rechargeKind(), DocStep::Reverse, djbh);
    const QString before = holdings();
    run("create or replace function posxs_hycz_sh(a text) returns integer language sql as $$ select 1 $$");
    Tsp_poshyczgl_frm *w = open<Tsp_poshyczgl_frm>();
    ASSERT_TRUE(standOn(w, djbh));
    rec().clear();
    w->SpeedButton60Click();
    EXPECT_EQ(rec().texts(),
              (QStringList{"审核过后,单据将不能修改与删除,真的要审核吗?", "执行语句时出现错误,无返回值!"}));
    EXPECT_EQ(flags("sp_pos_hyczjlb", djbh), "NN");
    EXPECT_EQ(rows(QStringLiteral("select coalesce(shrxm, '-') from sp_pos_hyczjlb")), QStringList{"-"});
    EXPECT_EQ(holdings(), before);
}

// Deleting a saved recharge removes its payment rows and its header together;
// a sale's delete takes its lines and payment rows with it.
TEST_F(PosListDb, DeleteTakesThePaymentRows)
{
    const QString r = recharge();
    const QString s = sale();
    step(qv::pos::rechargeKind(), DocStep::Reverse, r);
    step(qv::pos::saleKind(), DocStep::Reverse, s);
    Tsp_poshyczgl_frm *l = open<Tsp_poshyczgl_frm>();
    ASSERT_TRUE(standOn(l, r));
    l->SpeedButton4Click();
    EXPECT_EQ(rows("select count(*) from sp_pos_hyczjlb"), QStringList{"0"});
    EXPECT_EQ(rows("select count(*) from sp_pos_hyczjlskb"), QStringList{"0"});
    Tsp_posgl_frm *w = open<Tsp_posgl_frm>();
    ASSERT_TRUE(standOn(w, s));
    w->SpeedButton4Click();
    EXPECT_EQ(rows("select (select count(*) from sp_posb)::text || (select count(*) from sp_posjlb)::text"
                   " || (select count(*) from sp_posskb)::text"),
              QStringList{"000"});
    EXPECT_EQ(w->headerQuery()->recordCount(), 0);
    EXPECT_EQ(w->paymentQuery()->recordCount(), 0);
}

// This POS lists its own shop and POS only, nothing without an identity; the
// all-POS lists list everything whatever the identity. The recharge lists
// have no lines grid.
TEST_F(PosListDb, ScopeOfThisComputer)
{
    const QString mine = sale(), other = sale("S2", "01"), third = sale("S1", "1");
    const QString myRecharge = recharge(), otherRecharge = recharge("S2", "02");
    EXPECT_EQ(listed(open<Tsp_posgl_frm>()), QStringList{mine});
    EXPECT_EQ(listed(open<Tsp_poshyczgl_frm>()), QStringList{myRecharge});
    EXPECT_EQ(listed(open<Tsp_qbposgl_frm>()), (QStringList{third, other, mine}));
    EXPECT_EQ(listed(open<Tsp_qbposhyczgl_frm>()), (QStringList{otherRecharge, myRecharge}));

    setIdentity(QString(), QStringLiteral("01"));
    windows.clear();
    Tsp_posgl_frm *w = open<Tsp_posgl_frm>();
    EXPECT_EQ(listed(w), QStringList{});
    w->SpeedButton1Click();
    EXPECT_EQ(listed(w), QStringList{});
    EXPECT_EQ(listed(open<Tsp_qbposgl_frm>()).size(), 3);
    Tsp_poshyczgl_frm *r = open<Tsp_poshyczgl_frm>();
    EXPECT_EQ(listed(r), QStringList{});
    EXPECT_FALSE(r->DBGridEh2->isVisibleTo(r));
    EXPECT_FALSE(r->N63->isVisible());
    EXPECT_TRUE(r->N631->isVisible());
    EXPECT_EQ(rec().texts(), QStringList{});
}

// New POS settings saved while a this-POS list and its dialog are open (the
// settings window reloads access_pos): 最近, 全部 and the dialog's 确定 each
// take the shop and POS as they are then, and an identity without a shop
// lists nothing; the dialog was made under the old identity.
TEST_F(PosListDb, ThisPosScopeIsReadAtEachQuery)
{
    const QString mine = sale(), other = sale("S2", "02");
    const QString myRecharge = recharge(), otherRecharge = recharge("S2", "02");
    QStringList got;
    const auto into = [this, &got](const QString &sql, const QVariantMap &params) { got = numbers(sql, params); };
    struct Place {
        const char *what;
        DocListWindow *list;
        std::unique_ptr<qv::docs::DocQueryDialog> dialog;
        QString mine, other;
    };
    Place places[] = {
        {"本机POS销售单", open<Tsp_posgl_frm>(), std::make_unique<Tsp_posglfind_frm>(into), mine, other},
        {"本机POS充值单", open<Tsp_poshyczgl_frm>(), std::make_unique<Tsp_poshyczglfind_frm>(into), myRecharge,
         otherRecharge},
    };
    struct Step {
        const char *what;
        std::function<QStringList(Place &)> run;
    };
    const Step steps[] = {
        {"最近", [&](Place &p) { p.list->SpeedButton66Click(); return listed(p.list); }},
        {"全部", [&](Place &p) { p.list->SpeedButton1Click(); return listed(p.list); }},
        {"确定", [&](Place &p) {
             got.clear();
             EXPECT_TRUE(p.dialog->SpeedButton1Click());
             return got;
         }},
    };
    for (Place &p : places)
        EXPECT_EQ(listed(p.list), QStringList{p.mine}) << p.what;

    setIdentity(QStringLiteral("S2"), QStringLiteral("02"));
    ASSERT_TRUE(load_pos_settings());
    for (Place &p : places)
        for (const Step &step : steps)
            EXPECT_EQ(step.run(p), QStringList{p.other}) << p.what << " " << step.what;

    setIdentity(QString(), QStringLiteral("02"));
    ASSERT_TRUE(load_pos_settings());
    for (Place &p : places)
        for (const Step &step : steps)
            EXPECT_EQ(step.run(p), QStringList{}) << p.what << " " << step.what;
    EXPECT_EQ(rec().texts(), QStringList{});
}

// The grid layouts are kept per window: the all-POS list's keys are its own.
TEST_F(PosListDb, LayoutKeysAreTheWindowsOwn)
{
    run("insert into sp_jmwgxslb (jmbh, nr) values ('sp_posgl_frmmx02', ';sje/000700')");
    Tsp_posgl_frm *mine = open<Tsp_posgl_frm>();
    Tsp_qbposgl_frm *all = open<Tsp_qbposgl_frm>();
    EXPECT_FALSE(mine->DBGridEh3->columnByField(QStringLiteral("sje"))->isVisible());
    EXPECT_TRUE(all->DBGridEh3->columnByField(QStringLiteral("sje"))->isVisible());
    EXPECT_EQ(mine->N9->text(), "中间网格");
    EXPECT_EQ(mine->N631->text(), "本机POS销售单收款类别");
    EXPECT_EQ(all->N60->text(), "全部POS销售单打印");
}

// The group boxes around a list's lower grids, as each family declares them:
// the counter sale lists (this POS, all POS and the shift's list) box their
// lines under "商品明细" above the payments' "收款类别"; the assembly boxes its
// two line sets; a recharge list boxes its payments only, a purchase order
// list nothing.
TEST_F(PosListDb, LowerGridsStandInTheBoxesTheirFamilyDeclares)
{
    struct Case {
        const char *list;
        std::function<std::unique_ptr<QWidget>()> make;
        const char *linesBox;    ///< GroupBox1's caption; null: the lines grid stands alone
        const char *secondName;  ///< the lower box's name; null: none
        const char *secondTitle;
    };
    auto body = [](const qv::docs::DocFamily &f) {
        return [&f] { return std::unique_ptr<QWidget>(new qv::docs::DocListBody(f)); };
    };
    const Case cases[] = {
        {"本机POS销售单", body(qv::pos::posSaleListFamily()), "商品明细", "GroupBox3", "收款类别"},
        {"全部POS销售单", body(qv::pos::allPosSaleListFamily()), "商品明细", "GroupBox3", "收款类别"},
        {"本班销售单", [] { return std::unique_ptr<QWidget>(new Tsp_posxs_bbposgl_frm); }, "商品明细", "GroupBox3",
         "收款类别"},
        {"本机POS充值单", body(qv::pos::posRechargeListFamily()), nullptr, "GroupBox3", "收款类别"},
        {"组装与拆卸", body(qv::stock::assemblyFamily()), "出库商品", "GroupBox2", "入库商品"},
        {"采购订单", body(qv::purchase::orderFamily()), nullptr, nullptr, nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.list);
        std::unique_ptr<QWidget> w = c.make();
        auto *lines = w->findChild<qv::DataGrid *>(QStringLiteral("DBGridEh2"));
        ASSERT_NE(lines, nullptr);
        auto *box = w->findChild<QGroupBox *>(QStringLiteral("GroupBox1"));
        if (c.linesBox) {
            ASSERT_NE(box, nullptr);
            EXPECT_EQ(box->title(), QString::fromUtf8(c.linesBox));
            EXPECT_EQ(lines->parentWidget(), box);
            EXPECT_EQ(box->height(), 190);
        } else {
            EXPECT_EQ(box, nullptr);
            EXPECT_EQ(qobject_cast<QGroupBox *>(lines->parentWidget()), nullptr);
        }
        auto *lower = c.secondName ? w->findChild<QGroupBox *>(QString::fromLatin1(c.secondName)) : nullptr;
        if (c.secondName) {
            ASSERT_NE(lower, nullptr);
            EXPECT_EQ(lower->title(), QString::fromUtf8(c.secondTitle));
            EXPECT_EQ(w->findChild<qv::DataGrid *>(QStringLiteral("DBGridEh3"))->parentWidget(), lower);
        } else {
            EXPECT_EQ(w->findChild<QGroupBox *>(QStringLiteral("GroupBox3")), nullptr);
            EXPECT_EQ(w->findChild<QGroupBox *>(QStringLiteral("GroupBox2")), nullptr);
        }
    }
}

// The conditions of the all-POS sale dialog on stored headers.
TEST_F(PosListDb, SaleQueryConditions)
{
    run("insert into sp_posb (djbh, sdbh, sdmc, posjh, ckmc, bcrq, kdrq, posdh, wldwmc) values"
        " ('XP2603010001', 'S1', '一店', '01', 'A', '2026-03-01', '2026-03-01 09:00', 'P-1', '甲'),"
        " ('XP2603310001', 'S1', '一店', '1', 'B', '2026-03-31 21:00', '2026-03-31 21:00', 'P-2', 'O''Brien'),"
        " ('XP2604010001', 'S2', '二店', '02', 'C', '2026-04-01', '2026-04-01', 'P_3', '乙')");
    using qvtest::tick;
    const QList<qvtest::QueryCase> cases = {
        {"nothing: every sale, newest first", [](auto &) {}, {"XP2604010001", "XP2603310001", "XP2603010001"}},
        {"the whole last shift day",
         [](auto &d) {
             tick(d.dateBox("DateTimePicker1"), QDate(2026, 3, 1)),
                 tick(d.dateBox("DateTimePicker2"), QDate(2026, 3, 31));
         },
         {"XP2603310001", "XP2603010001"}},
        {"01 is not 1", [](auto &d) { d.comboBox("ComboBox3")->setCurrentText("01"); }, {"XP2603010001"}},
        {"any of a list",
         [](auto &d) { d.comboBox("ComboBox120")->setCurrentText("/A/B/"); },
         {"XP2603310001", "XP2603010001"}},
        {"none of a list", [](auto &d) { d.comboBox("ComboBox120")->setCurrentText("\\A\\B\\"); }, {"XP2604010001"}},
        {"a quote in a name", [](auto &d) { d.lineEdit("Edit4")->setText("O'B"); }, {"XP2603310001"}},
        {"_ keeps its meaning",
         [](auto &d) { d.lineEdit("Edit2")->setText("P_"); },
         {"XP2604010001", "XP2603310001", "XP2603010001"}},
        {"sale date from a day",
         [](auto &d) { tick(d.dateBox("DateTimePicker3"), QDate(2026, 3, 31)); },
         {"XP2604010001", "XP2603310001"}},
    };
    QStringList got;
    Tsp_qbposglfind_frm dialog([&](const QString &sql, const QVariantMap &params) { got = numbers(sql, params); });
    qvtest::expectQueryCases(dialog, got, cases);
    EXPECT_EQ(rec().texts(), QStringList{});
    qvtest::expectWarehouseRefused(dialog, rec(), {"/A/B", "A\\B\\"}, "出库仓库不规范!");

    // the shop's boxes in their screen and tab order, the warehouse list
    // between the shop's name and the POS number, before the member's boxes
    QStringList order;
    const QStringList shopBoxes{"Edit7", "Edit8", "ComboBox120", "ComboBox3", "Edit3"};
    QWidget *w = dialog.nextInFocusChain();
    for (int i = 0; w && w != &dialog && i < 500; ++i, w = w->nextInFocusChain())
        if (shopBoxes.contains(w->objectName()) && !order.contains(w->objectName()))
            order << w->objectName();
    EXPECT_EQ(order, shopBoxes);
}

// This POS's dialogs keep the scope: an empty dialog lists every document of
// this shop and POS without the 100 of 最近; the recharge dialog has no POS
// receipt box and takes the recharge date first.
TEST_F(PosListDb, ThisPosQueryKeepsTheScope)
{
    run("insert into sp_posb (djbh, sdbh, posjh, kdrq) select 'XP' || lpad(g::text, 10, '0'), 'S1', '01',"
        " '2026-03-01' from generate_series(1, 101) as g;"
        "insert into sp_posb (djbh, sdbh, posjh, kdrq) values ('XP9', 'S2', '01', '2026-03-01');"
        "insert into sp_pos_hyczjlb (djbh, sdbh, posjh, kdrq, bcrq) values"
        " ('XY1', 'S1', '01', '2026-03-31 20:00', '2026-04-01'), ('XY2', 'S1', '02', '2026-03-31', '2026-03-31')");
    Tsp_posgl_frm *w = open<Tsp_posgl_frm>();
    EXPECT_EQ(w->headerQuery()->recordCount(), 100);
    QStringList got;
    Tsp_posglfind_frm dialog([&](const QString &sql, const QVariantMap &params) { got = numbers(sql, params); });
    EXPECT_TRUE(dialog.SpeedButton1Click());
    EXPECT_EQ(got.size(), 101);
    EXPECT_FALSE(got.contains("XP9"));

    Tsp_poshyczglfind_frm recharges([&](const QString &sql, const QVariantMap &params) { got = numbers(sql, params); });
    EXPECT_EQ(recharges.lineEdit("Edit2"), nullptr);
    qvtest::tick(recharges.dateBox("DateTimePicker2"), QDate(2026, 3, 31));
    EXPECT_TRUE(recharges.SpeedButton1Click());
    EXPECT_EQ(got, QStringList{"XY1"});
    qvtest::tick(recharges.dateBox("DateTimePicker4"), QDate(2026, 3, 31));
    EXPECT_TRUE(recharges.SpeedButton1Click());
    EXPECT_EQ(got, QStringList{});
}

// 打印 shows the current document's receipt again in the print view, read
// from the stored document: the sale's POS number and the member's present
// balance; a recharge's number and amounts. Nothing goes to the receipt
// printer, and a template that cannot be read is told without "saved".
TEST_F(PosListDb, PrintShowsTheReceiptInThePrintView)
{
    qv::ReportHost host(nullptr);
    qv::setReportHost(&host);
    const QString pdf = qvtest::tempDir() + QStringLiteral("/reprint.pdf");
    host.receiptPdfFile = pdf;
    const QString djbh = sale();
    const QString topUp = recharge();
    const QString later = recharge(); // listed first, above topUp
    // the card paid 10 of the sale, the recharges added 120 each: the balance now
    const QString balance = rows("select trim_scale(hysyje) from sp_wldw_hysyjeb").value(0);
    ASSERT_EQ(balance, "330");
    QStringList shown;
    rec().onModal = [&](QDialog *d) {
        if (auto *preview = qobject_cast<qv::ReportPreview *>(d))
            shown = preview->prepared().texts();
        return 0;
    };
    const auto previewed = [&](const QStringList &texts) {
        const QString all = shown.join(QLatin1Char('|'));
        for (const QString &t : texts)
            EXPECT_TRUE(all.contains(t)) << t.toStdString() << " in " << all.toStdString();
        shown.clear();
    };

    Tsp_posgl_frm *w = open<Tsp_posgl_frm>();
    ASSERT_TRUE(standOn(w, djbh));
    w->N60->trigger();
    // the sums of the payment rows as "0.##": collected 30, tendered 60, change 30
    EXPECT_EQ(shown.count(QStringLiteral("30")), 3) << shown.join('|').toStdString();
    EXPECT_TRUE(shown.contains(QStringLiteral("60"))) << shown.join('|').toStdString();
    previewed({QStringLiteral("0001"), balance});

    // the header rows are the recharge receipt's dataset: a template's field
    // of the header prints the current recharge's, not the first row's
    qvtest::addHeaderTotalText(db(), QStringLiteral("sp_posxs_hycz_frm"));
    run("update sp_pos_hyczjlb set hjje = 999 where djbh = '" + later + "'");
    Tsp_poshyczgl_frm *r = open<Tsp_poshyczgl_frm>();
    ASSERT_TRUE(standOn(r, topUp));
    r->N60->trigger();
    previewed({topUp, QStringLiteral("100"), QStringLiteral("20"), balance, QStringLiteral("总额120")});
    EXPECT_FALSE(QFile::exists(pdf));
    EXPECT_EQ(rec().texts(), QStringList{});

    // a template that cannot be read
    run("update sp_reportb set zdybb = 'broken'::bytea, mrbb = 'broken'::bytea where bbbh = 'sp_posxs_frm'");
    w->N60->trigger();
    rec().onModal = nullptr;
    EXPECT_TRUE(shown.isEmpty());
    EXPECT_FALSE(rec().texts().join(QLatin1Char('|')).contains(QStringLiteral("保存成功")))
        << rec().texts().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(rec().texts().contains(qv::pos::kMsgReprintLoadFailed))
        << rec().texts().join(QLatin1Char('|')).toStdString();
    qv::setReportHost(nullptr);
}

// The payments export writes the payment grid, offered under the list's name.
TEST_F(PosListDb, PaymentsExport)
{
    const QString djbh = sale();
    Tsp_posgl_frm *w = open<Tsp_posgl_frm>();
    ASSERT_TRUE(standOn(w, djbh));
    const QString file = m_home + QStringLiteral("/payments");
    QString offered;
    rec().onModal = [&](QDialog *d) {
        auto *fd = qobject_cast<QFileDialog *>(d);
        if (!fd)
            return int(QDialog::Rejected);
        offered = fd->selectedFiles().value(0);
        fd->selectNameFilter(fd->nameFilters().value(2)); // 网页
        fd->selectFile(file);
        return int(QDialog::Accepted);
    };
    w->N631->trigger();
    rec().onModal = nullptr;
    EXPECT_TRUE(offered.contains(QStringLiteral("本机POS销售单收款类别"))) << offered.toStdString();
    EXPECT_EQ(rec().texts(), QStringList{"数据导出成功!"});
    QFile page(file + QStringLiteral(".htm"));
    ASSERT_TRUE(page.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(page.readAll());
    for (const char *t : {"收款类别", "会员卡", "现金", "实收金额"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(t))) << t;
}

// The points a sale's lines take (所需积分) are summed under the lines, in
// this POS's list and in the list of every POS.
TEST_F(PosListDb, PointsOfTheLinesSummedInTheFooter)
{
    cur_sz.common = QStringLiteral("0.##");
    const QString djbh = sale();
    run("update sp_posjlb set jf = 1200");
    const std::pair<const char *, DocListWindow *> lists[] = {{"本机POS销售单", open<Tsp_posgl_frm>()},
                                                              {"全部POS销售单", open<Tsp_qbposgl_frm>()}};
    for (const auto &[what, w] : lists) {
        SCOPED_TRACE(what);
        ASSERT_TRUE(standOn(w, djbh));
        qv::DataGridColumn *jf = w->DBGridEh2->columnByField(QStringLiteral("jf"));
        ASSERT_NE(jf, nullptr);
        EXPECT_EQ(w->DBGridEh2->footerText(jf->index(), 0), QStringLiteral("合计"));
        EXPECT_EQ(w->DBGridEh2->footerText(jf->index(), 1), QStringLiteral("1,200"));
    }
}

/// The tool-bar buttons of `w` an operator sees, in their order.
QStringList shownButtons(DocListWindow *w)
{
    QStringList out;
    for (QToolButton *b :
         {w->SpeedButton66, w->SpeedButton1, w->SpeedButton2, w->SpeedButton3, w->SpeedButton4, w->SpeedButton5,
          w->SpeedButton82, w->SpeedButton60, w->SpeedButton7, w->SpeedButton8, w->SpeedButton9, w->SpeedButton78,
          w->SpeedButton12, w->SpeedButton_wgl, w->SpeedButton_help, w->SpeedButton13})
        if (b->isVisibleTo(w))
            out << b->objectName();
    return out;
}

QStringList shownItems(DocListWindow *w)
{
    QStringList out;
    for (QAction *a : {w->N60, w->N61, w->N611, w->N62, w->N63, w->N64, w->N631, w->N7, w->N9, w->N1})
        if (a->isVisible())
            out << a->objectName();
    return out;
}

// The tool bar has no 添加, 修改, 查看 or 设置; an operator sees what the
// rights under the list's own node grant, the recharge list no goods items.
TEST_F(PosListDb, ButtonsFollowTheRightsOfTheirList)
{
    const QStringList all = {"SpeedButton66", "SpeedButton1",    "SpeedButton4",     "SpeedButton5",
                             "SpeedButton60", "SpeedButton7",    "SpeedButton8",     "SpeedButton9",
                             "SpeedButton78", "SpeedButton_wgl", "SpeedButton_help", "SpeedButton13"};
    EXPECT_EQ(shownButtons(open<Tsp_posgl_frm>()), all);
    EXPECT_EQ(shownItems(windows.back().get()),
              (QStringList{"N60", "N61", "N611", "N62", "N63", "N64", "N631", "N7", "N9", "N1"}));
    EXPECT_EQ(shownItems(open<Tsp_qbposhyczgl_frm>()), (QStringList{"N60", "N61", "N611", "N62", "N631", "N7", "N1"}));

    cur_user.czybh = QStringLiteral("00002");
    cur_user.czyqx = QStringLiteral("05b3f9k2z_0,05b3f9k8z_0,05b3g4k3z_0,05b3g1l1z_0");
    windows.clear();
    Tsp_posgl_frm *w = open<Tsp_posgl_frm>();
    EXPECT_EQ(shownButtons(w), (QStringList{"SpeedButton66", "SpeedButton1", "SpeedButton5", "SpeedButton78",
                                            "SpeedButton_help", "SpeedButton13"}));
    EXPECT_EQ(shownItems(w), (QStringList{"N62", "N63", "N631"}));
    // the right of another list's node grants nothing here
    EXPECT_EQ(shownButtons(open<Tsp_poshyczgl_frm>()), (QStringList{"SpeedButton_help", "SpeedButton13"}));
    EXPECT_EQ(shownButtons(open<Tsp_qbposgl_frm>()),
              (QStringList{"SpeedButton60", "SpeedButton_help", "SpeedButton13"}));
}

// A 全部 that fails: the recharges of all POS leave it to the error display, the
// other counter lists stay silent. 设计 when the current document's lines or
// payments cannot be read: "查询明细信息时出现错误!" and no designer.
TEST_F(PosListDb, FailedAllAndDesignWithoutLines)
{
    qv::ReportHost host(nullptr);
    qv::setReportHost(&host);
    const QString djbh = sale();
    const QString topUp = recharge();
    struct Case {
        const char *what;
        std::function<DocListWindow *()> open;
        bool recharges;
        bool told; ///< a failed 全部 is told
    };
    const Case cases[] = {
        {"本机POS销售单", [this] { return open<Tsp_posgl_frm>(); }, false, false},
        {"全部POS销售单", [this] { return open<Tsp_qbposgl_frm>(); }, false, false},
        {"本机POS充值单", [this] { return open<Tsp_poshyczgl_frm>(); }, true, false},
        {"全部POS充值单", [this] { return open<Tsp_qbposhyczgl_frm>(); }, true, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        DocListWindow *w = c.open();
        ASSERT_TRUE(standOn(w, c.recharges ? topUp : djbh));
        const QString table = w->family().kind.headerTable;
        // the lines and payments of the current document cannot be read
        const char *detail = c.recharges ? "sp_pos_hyczjlskb" : "sp_posjlb";
        run(QStringLiteral("alter table %1 rename to detail_away").arg(QLatin1String(detail)));
        w->last_mx_djbh.clear();
        rec().clear();
        w->N61->trigger();
        EXPECT_EQ(rec().texts(), QStringList{"查询明细信息时出现错误!"});
        EXPECT_EQ(rec().modalClasses, QStringList());
        run(QStringLiteral("alter table detail_away rename to %1").arg(QLatin1String(detail)));

        run("alter table " + table + " rename to header_away");
        rec().clear();
        w->SpeedButton1Click();
        if (c.told) { // the standard error box, not 信息框
            ASSERT_EQ(rec().texts().size(), 1);
            EXPECT_EQ(rec().messages.constFirst().kind, qv::Message::Error);
            EXPECT_TRUE(rec().texts().constFirst().startsWith(qv::kUncaughtPrefix));
            EXPECT_TRUE(rec().texts().constFirst().contains(table)) << rec().texts().constFirst().toStdString();
        } else {
            EXPECT_EQ(rec().texts(), QStringList());
        }
        run("alter table header_away rename to " + table);
    }
    qv::setReportHost(nullptr);
}

} // namespace
