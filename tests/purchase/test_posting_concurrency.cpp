// Postings and saves on two workstations at once: approvals, reversals and
// voids lock the stock rows they touch in one order, and a goods deletion and
// a document save naming those goods exclude each other. Each case holds a
// lock on a third connection so that both workstations are queued behind it,
// then releases it: the order in which they go on is then fixed, not timing.
#include "purchase_fixture.h"

#include "documents/doc_goods_lock.h"
#include "support/workstations.h"

namespace {

class TwoWorkstations : public PurchaseDb {
protected:
    using Workstation = qvtest::Workstation;

    void start(Workstation &w, const QString &name, std::function<QString(QSqlDatabase)> work)
    {
        w.start(m_dbName, name, std::move(work));
    }

    /// Waits until `n` sessions of this database wait for a lock (at most 5 s).
    bool lockWaiters(int n) { return qvtest::lockWaiters(db(), n); }

    void defineBatch()
    {
        // zd0001 kept per warehouse: part of the stock key
        qv::callPosting(db(), QStringLiteral("spsx_cj"), {"zd0001", "文字(100以内)", "ck"});
        run("insert into sp_sp_columnb (zdbh, zdmc, nx, sjlrfs) values"
            " ('zd0001', '批号', '文字(100以内)', '在单据中录入(仓库要区分)')");
    }

    /// A receipt of G1 lines in bottles, each "batch:quantity" ("" no batch).
    void receipt(const QString &djbh, const QStringList &lines)
    {
        std::vector<Line> ls;
        for (const QString &l : lines)
            ls.push_back({"G1", "瓶", l.section(':', 1), l.section(':', 1)});
        const auto ids = saveDoc("sp_cgjh", djbh, ls);
        for (size_t i = 0; i < ids.size(); ++i)
            qv::exec(db(), "update sp_cgjhjlb set zd0001 = nullif(:b, '') where id = :id",
                     {{"b", lines.at(static_cast<int>(i)).section(':', 0, 0)}, {"id", ids[i]}});
    }

    /// G1's stock per batch: "batch=kcsl".
    QStringList batches()
    {
        return rows("select coalesce(zd0001, ''), trim_scale(kcsl)::text from sp_spkcb where spbh = 'G1'"
                    " order by coalesce(zd0001, '')");
    }
};

struct InterleaveCase {
    const char *name;
    const char *firstProc;
    const char *firstDoc;
    const char *secondProc;
    const char *secondDoc;
    QStringList expected; ///< G1's stock per batch afterwards
};

class Interleaving : public TwoWorkstations, public ::testing::WithParamInterface<InterleaveCase> {};

// Receipts with a line of G1 without batch and one of batch B. CJ…01 is
// approved; the others are saved, CJ…04 listing the batches the other way
// round. Both workstations are queued behind a third one holding the stock
// row without batch; when it lets go, a posting that locked rows in line
// order would hold batch B and wait for the other, which holds the row
// without batch and waits for B.
TEST_P(Interleaving, BothPostingsFinishWithoutADeadlock)
{
    const InterleaveCase c = GetParam();
    defineBatch();
    receipt("CJ2612010001", {":5", "B:7"});
    receipt("CJ2612010002", {":2", "B:3"});
    receipt("CJ2612010003", {":2", "B:3"});
    receipt("CJ2612010004", {"B:4", ":1"});
    ASSERT_EQ(post("cgjh_sh", "CJ2612010001"), "");

    QSqlDatabase holder = openSecond(QStringLiteral("holder"));
    auto tx = std::make_unique<qv::Transaction>(holder);
    qv::exec(holder, "select id from sp_spkcb where spbh = 'G1' and zd0001 is null for update");

    Workstation first, second;
    start(first, QStringLiteral("first"),
          [this, c](QSqlDatabase on) { return post(c.firstProc, c.firstDoc, on); });
    ASSERT_TRUE(lockWaiters(1)) << "the first posting did not wait";
    start(second, QStringLiteral("second"),
          [this, c](QSqlDatabase on) { return post(c.secondProc, c.secondDoc, on); });
    ASSERT_TRUE(lockWaiters(2)) << "the second posting did not wait";
    tx.reset(); // rolls back: both go on
    first.thread.join();
    second.thread.join();

    EXPECT_EQ(first.result, "");
    EXPECT_EQ(second.result, "");
    EXPECT_EQ(batches(), c.expected);
    // every history row continues the one before it on its stock row
    EXPECT_EQ(value("select count(*) from (select hkcsl, lead(ykcsl) over (partition by coalesce(zd0001, '')"
                    " order by id) as next from sp_spkclslsb) as h where next is not null and next <> hkcsl"),
              "0");
}

INSTANTIATE_TEST_SUITE_P(
    Postings, Interleaving,
    ::testing::Values(
        InterleaveCase{"ApproveWhileReversing", "cgjh_sh", "CJ2612010002", "cgjh_fs", "CJ2612010001",
                       {"=2", "B=3"}},
        InterleaveCase{"ApproveWhileVoiding", "cgjh_sh", "CJ2612010002", "cgjh_zf", "CJ2612010001",
                       {"=2", "B=3"}},
        InterleaveCase{"TwoApprovalsInOppositeLineOrder", "cgjh_sh", "CJ2612010003", "cgjh_sh", "CJ2612010004",
                       {"=8", "B=14"}}),
    [](const ::testing::TestParamInfo<InterleaveCase> &info) { return std::string(info.param.name); });

// A receipt line of G3 being saved while another workstation deletes G3.
class GoodsDeleteAndSave : public TwoWorkstations {
protected:
    void SetUp() override
    {
        TwoWorkstations::SetUp();
        run("insert into sp_spb (spbh, spmc, spdwmc, spcbj) values ('G3', '芬达', '瓶', 2.5);"
            "insert into sp_sp_dwb (spbh, dwmc, snone, sntwo) values ('G3', '箱', 1, 12);"
            "insert into sp_cgjhb (djbh, kdrq, ckbh) values ('CJ2612010001', '2026-12-01', '01');");
    }

    /// The save's part that matters here: lock the goods, then write the line.
    static QString save(QSqlDatabase on)
    {
        const QString gone = qv::docs::lockLineGoods(on, {QStringLiteral("G1"), QStringLiteral("g3")});
        if (!gone.isEmpty())
            return gone;
        qv::exec(on, "insert into sp_cgjhjlb (djbh, spbh, spdwmc, sl, dj, je)"
                     " values ('CJ2612010001', 'G3', '箱', 1, 30, 30)");
        return {};
    }

    QString deleteGoods(QSqlDatabase on)
    {
        qv::Transaction tx(on);
        try {
            qv::callPosting(on, QStringLiteral("sp_goods_delete"), {QStringLiteral("G3")});
        } catch (const qv::ProcError &e) {
            return e.text;
        }
        tx.commit();
        return {};
    }
};

TEST_F(GoodsDeleteAndSave, TheDeletionWaitsForTheSaveAndIsThenRefused)
{
    QSqlDatabase saving = openSecond(QStringLiteral("saving"));
    auto tx = std::make_unique<qv::Transaction>(saving);
    ASSERT_EQ(save(saving), "");

    Workstation deleting;
    start(deleting, QStringLiteral("deleting"), [this](QSqlDatabase on) { return deleteGoods(on); });
    ASSERT_TRUE(lockWaiters(1)) << "the deletion did not wait for the save";
    tx->commit();
    deleting.thread.join();

    EXPECT_EQ(deleting.result, "这个商品已经有库存或单据记录,不能删除!");
    EXPECT_EQ(value("select count(*) from sp_spb where spbh = 'G3'"), "1");
    // the line posts 12 bottles, the unit still being there
    ASSERT_EQ(post("cgjh_sh", "CJ2612010001"), "");
    EXPECT_EQ(stock("G3"), QStringList{"01=12=2.5=12=0"});
}

TEST_F(GoodsDeleteAndSave, TheSaveWaitsForTheDeletionAndIsThenRefused)
{
    QSqlDatabase deleting = openSecond(QStringLiteral("deleting"));
    auto tx = std::make_unique<qv::Transaction>(deleting);
    qv::callPosting(deleting, QStringLiteral("sp_goods_delete"), {QStringLiteral("G3")});

    Workstation saving;
    start(saving, QStringLiteral("saving"), [](QSqlDatabase on) {
        qv::Transaction tx(on);
        const QString result = save(on);
        if (result.isEmpty())
            tx.commit();
        return result;
    });
    ASSERT_TRUE(lockWaiters(1)) << "the save did not wait for the deletion";
    tx->commit();
    saving.thread.join();

    // named as the line names it
    EXPECT_EQ(saving.result, qv::docs::goodsGoneText(QStringLiteral("g3")));
    EXPECT_EQ(saving.result, "商品编号g3的商品信息已经被删除了,不能保存!");
    EXPECT_EQ(value("select count(*) from sp_cgjhjlb"), "0");
}

} // namespace
