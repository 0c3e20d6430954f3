// A mixed sequence of postings over every kind that posts (purchase orders and
// receipts, sales orders, shipments, returns and exchanges, a two-leg
// transfer), with batches kept per warehouse, a line attribute, units, source
// links, negative lines, refusals, reversals out of order and voids, under the
// moving-average cost. What it leaves is compared, every column of every row
// as its text, with posting_sequence.golden: a change of the posting
// functions that is meant to change nothing must leave all of it as it was.
// Stock rows are compared without their ids (row ids are surrogates; the rows
// are ordered by their key), history rows in id order without id and time.
//
// QV_WRITE_GOLDEN=1 writes the file from the functions as they are instead.
#include "purchase_fixture.h"

#include <QFile>

namespace {

const char *const kGolden = QV_SOURCE_DIR "/tests/purchase/posting_sequence.golden";

// The account set: goods G1 (瓶, 箱 = 12), G2 (瓶, 半打 = 6) and G3 (个)
// from the fixture and here, batch zd0001 kept per warehouse, colour zd0002
// per line, customers C1 (points and stored value) and C2, the moving average
// with returns entering the cost, stock of batch A in warehouse 01.
const char *const kSeed =
    "select spsx_cj('zd0001', '文字(100以内)', 'ck');"
    "insert into sp_sp_columnb (zdbh, zdmc, nx, sjlrfs) values"
    " ('zd0001', '批号', '文字(100以内)', '在单据中录入(仓库要区分)');"
    "select spsx_cj('zd0002', '文字(100以内)', '');"
    "insert into sp_sp_columnb (zdbh, zdmc, nx, sjlrfs) values"
    " ('zd0002', '颜色', '文字(100以内)', '在单据中录入(仓库不区分)');"
    "insert into sp_spb (spbh, spmc, spdwmc, spcbj, spjj) values ('G3', '芬达', '个', 1, 1.2);"
    "delete from sp_szb where gjz in ('spcbjsfs', 'jf_kyyzf');"
    "insert into sp_szb (gjz, mc, sz) values ('spcbjsfs', '移动平均法', 0), ('jf_kyyzf', '111100;1', 1);"
    "update sp_spcbjsfsb set bs = 'Y' where lx = 'spcbjs' and djh in ('cgjh', 'xsth');"
    "insert into sp_wldwb (wldwbh, wldwmc, xsch_y) values ('C1', '甲', 'N'), ('C2', '乙', 'Y');"
    "insert into sp_wldw_jfb (wldwbh, kyjf) values ('C1', 5000);"
    "insert into sp_wldw_hysyjeb (wldwbh, hysyje) values ('C1', 1000);"
    "insert into sp_spkcb (ckbh, spbh, zd0001, kcsl, kcdj, qcsl, qcdj) values ('01', 'G1', 'A', 10, 2, 10, 2);"
    // purchase: requisition CS1 -> order CD1 -> receipts CJ1 (from CD1), CJ2
    "insert into sp_cgsqb (djbh, kdrq, sfsh) values ('CS1', '2026-12-01', 'Y');"
    "insert into sp_cgsqjlb (djbh, spbh, spdwmc, sl) values ('CS1', 'G1', '瓶', 24), ('CS1', 'G2', '瓶', 12);"
    "insert into sp_cgddb (djbh, kdrq) values ('CD1', '2026-12-01');"
    "insert into sp_cgddjlb (djbh, spbh, spdwmc, sl, yddh, ydid) select 'CD1', spbh,"
    " case spbh when 'G1' then '箱' else '半打' end, case spbh when 'G1' then 2 else 2 end, djbh, id"
    " from sp_cgsqjlb order by id;"
    "insert into sp_cgjhb (djbh, kdrq, ckbh, ckmc) values ('CJ1', '2026-12-02', '01', '主仓库'),"
    " ('CJ2', '2026-12-03', '01', '主仓库'), ('CJ3', '2026-12-04', '02', '门店仓');"
    "insert into sp_cgjhjlb (djbh, spbh, spdwmc, sl, dj, zk, je, zd0001, zd0002, yddh, ydid)"
    " select 'CJ1', 'G1', '箱', 1, 36, 1, 36, 'A', '红', 'CD1', id from sp_cgddjlb where spbh = 'G1';"
    "insert into sp_cgjhjlb (djbh, spbh, spdwmc, sl, dj, zk, je, zd0001, zd0002) values"
    " ('CJ1', 'G1', '瓶', 6, 2.5, 1, 15, 'B', null),"
    " ('CJ1', 'G3', '个', 5, 1, 1, 5, null, '蓝');"
    "insert into sp_cgjhjlb (djbh, spbh, spdwmc, sl, dj, zk, je, zd0001, yddh, ydid)"
    " select 'CJ1', 'G2', '半打', 1, 9, 1, 9, null, 'CD1', id from sp_cgddjlb where spbh = 'G2';"
    "insert into sp_cgjhjlb (djbh, spbh, spdwmc, sl, dj, zk, je, zd0001) values"
    " ('CJ2', 'G1', '瓶', 12, 3, 0.9, 32.4, 'A'), ('CJ2', 'G2', '瓶', -2, 1.7, 1, -3.4, null),"
    " ('CJ2', 'G1', '瓶', 1, 2.9, 1, null, 'a'),"
    " ('CJ3', 'G2', '半打', 3, 10, 1, 30, null), ('CJ3', 'G1', '箱', 1, 30, 1, 30, 'B');"
    // sales: quotation XB1 -> order XD1 -> shipment XC1 -> return XT1, exchange XH1; XC2 without source
    "insert into sp_xsbjb (djbh, sfsh) values ('XB1', 'Y');"
    "insert into sp_xsbjjlb (djbh, spbh, spdwmc, sl) values ('XB1', 'G1', '瓶', 24), ('XB1', 'G3', '个', 10);"
    "insert into sp_xsddb (djbh, kdrq) values ('XD1', '2026-12-05');"
    "insert into sp_xsddjlb (djbh, spbh, spdwmc, sl, yddh, ydid) select 'XD1', spbh,"
    " case spbh when 'G1' then '箱' else '个' end, case spbh when 'G1' then 1 else 4 end, djbh, id"
    " from sp_xsbjjlb order by id;"
    "insert into sp_xschb (djbh, kdrq, ckbh, ckmc, wldwbh, czkh, ze, jfzfje, bbmc) values"
    " ('XC1', '2026-12-06', '01', '主仓库', 'C1', 'Y', 120, 2, ''),"
    " ('XC2', '2026-12-06', '02', '门店仓', 'C2', 'Y', 40, 0, ''),"
    " ('XT1', '2026-12-07', '01', '主仓库', 'C1', 'Y', 18, 1, ''),"
    " ('XH1', '2026-12-08', '01', '主仓库', 'C1', 'N', 10, 0, '');"
    "insert into sp_xschjlb (djbh, spbh, spdwmc, sl, dj, zk, je, zd0001, zd0002, yddh, ydid, jf)"
    " select 'XC1', spbh, spdwmc, sl, 10, 1, 10 * sl, case spbh when 'G1' then 'A' end, '绿', djbh, id,"
    " case spbh when 'G3' then 30 else 0 end from sp_xsddjlb order by id;"
    "insert into sp_xschjlb (djbh, spbh, spdwmc, sl, dj, zk, je, zd0001) values"
    " ('XC2', 'G2', '瓶', 5, 8, 1, 40, null), ('XC2', 'G1', '瓶', -1, 3, 1, -3, 'B');";

// The steps, each in its own transaction; a refusal is part of the sequence.
const char *const kSteps[] = {
    "select cgdd_sh('CD1')",
    "select cgjh_sh('CJ1')",
    "select cgjh_sh('CJ2')",
    "select cgjh_sh('CJ1')",
    "select cgjh_sh('CJ3')",
    "select stock_post_document('sp_cgjhjlb', 'CJ3', '[{\"ckbh\": \"02\", \"sign\": -1},"
    " {\"ckbh\": \"01\", \"ckmc\": \"x\", \"sign\": 1}]', 'sh', 'cgjh', '调拨', '2026-12-04')",
    "select cgjh_fs('CJ1')",
    "select cgjh_sh('CJ1')",
    "select xsdd_sh('XD1')",
    "select xsch_sh('XC1')",
    "select xsch_sh('XC2')",
    "insert into sp_xschjlb (djbh, spbh, spdwmc, sl, dj, zk, je, zd0001, yddh, ydid)"
    " select 'XT1', 'G1', '瓶', 3, 6, 1, 18, 'A', djbh, id from sp_xschjlb where djbh = 'XC1' and spbh = 'G1'",
    "select xsth_sh('XT1')",
    "insert into sp_xschjlb (djbh, spbh, spdwmc, sl, dj, zk, je, yddh, ydid)"
    " select 'XH1', 'G3', '个', 1, 10, 1, 10, djbh, id from sp_xschjlb where djbh = 'XC1' and spbh = 'G3'",
    "select xshh_sh('XH1')",
    "select xsch_fs('XC1')",
    "select xsth_fs('XT1')",
    "select xsch_fs('XC1')",
    "select xshh_zf('XH1')",
    "select cgjh_zf('CJ2')",
    "select xsch_sh('XC1')",
    "select cgdd_fs('CD1')",
    "select cgjh_fs('CJ1')",
    "select cgdd_fs('CD1')",
    "select xsdd_zf('XD1')",
    "select xsch_zf('XC2')",
    "update sp_sp_dwb set sntwo = 24 where spbh = 'G1' and dwmc = '箱'",
    "select cgjh_fs('CJ3')",
    "select cgjh_sh('CJ3')",
    "select xsch_fs('XC1')",
    "select xsch_sh('XC1')",
    // a further attribute kept per warehouse, then dropped again (its stock rows merge)
    "select spsx_cj('zd0003', '数字', 'ck');"
    "insert into sp_sp_columnb (zdbh, zdmc, nx, sjlrfs) values ('zd0003', '等级', '数字', '在单据中录入(仓库要区分)')",
    "insert into sp_cgjhb (djbh, kdrq, ckbh, ckmc) values ('CJ4', '2026-12-09', '01', '主仓库');"
    "insert into sp_cgjhjlb (djbh, spbh, spdwmc, sl, dj, zk, je, zd0001, zd0003) values"
    " ('CJ4', 'G1', '瓶', 2, 3, 1, 6, 'A', 1), ('CJ4', 'G1', '瓶', 3, 3.5, 1, 10.5, 'A', 2),"
    " ('CJ4', 'G1', '瓶', 4, 3, 1, 12, 'A', null), ('CJ4', 'G2', '瓶', 1, 2, 1, 2, null, 0)",
    "select cgjh_sh('CJ4')",
    "select cgjh_fs('CJ4')",
    "select cgjh_sh('CJ4')",
    "select spsx_del('zd0003', '数字', 'ck'); delete from sp_sp_columnb where zdbh = 'zd0003'",
    "select cgjh_fs('CJ4')",
};

// Every column of every row the postings write, as text; stock by key.
const char *const kDumps[] = {
    "select 'stock ' || (to_jsonb(k) - 'id')::text from sp_spkcb as k"
    " order by k.ckbh, k.spbh, coalesce(k.zd0001, ''), k.id",
    "select 'history ' || (to_jsonb(h) - 'id' - 'czrq')::text from sp_spkclslsb as h order by h.id",
    "select 'line ' || to_jsonb(l)::text from sp_cgsqjlb as l order by l.id",
    "select 'line ' || to_jsonb(l)::text from sp_cgddjlb as l order by l.id",
    "select 'line ' || to_jsonb(l)::text from sp_cgjhjlb as l order by l.id",
    "select 'line ' || to_jsonb(l)::text from sp_xsbjjlb as l order by l.id",
    "select 'line ' || to_jsonb(l)::text from sp_xsddjlb as l order by l.id",
    "select 'line ' || to_jsonb(l)::text from sp_xschjlb as l order by l.id",
    "select 'head ' || (to_jsonb(h) - 'id' - 'czrq')::text from sp_cgsqb as h order by h.id",
    "select 'head ' || (to_jsonb(h) - 'id' - 'czrq')::text from sp_cgddb as h order by h.id",
    "select 'head ' || (to_jsonb(h) - 'id' - 'czrq')::text from sp_cgjhb as h order by h.id",
    "select 'head ' || (to_jsonb(h) - 'id' - 'czrq')::text from sp_xsbjb as h order by h.id",
    "select 'head ' || (to_jsonb(h) - 'id' - 'czrq')::text from sp_xsddb as h order by h.id",
    "select 'head ' || (to_jsonb(h) - 'id' - 'czrq')::text from sp_xschb as h order by h.id",
    "select 'points ' || (to_jsonb(a) - 'id')::text from sp_wldw_jfb as a order by a.wldwbh",
    "select 'points ' || (to_jsonb(a) - 'id' - 'czrq')::text from sp_wldw_jflslsb as a order by a.id",
    "select 'balance ' || (to_jsonb(a) - 'id')::text from sp_wldw_hysyjeb as a order by a.wldwbh",
    "select 'balance ' || (to_jsonb(a) - 'id' - 'czrq')::text from sp_wldw_hyczyxflsb as a order by a.id",
};

class PostingSequence : public PurchaseDb {
protected:
    /// One statement in its own transaction: "ok" or the database's message.
    QString step(const QString &sql)
    {
        qv::Transaction tx(db());
        try {
            qv::exec(db(), sql);
        } catch (const qv::DbError &e) {
            return e.message;
        }
        tx.commit();
        return QStringLiteral("ok");
    }

    QStringList rowsOf(const QString &sql)
    {
        QStringList out;
        QSqlQuery q = qv::exec(db(), sql);
        while (q.next())
            out << q.value(0).toString();
        return out;
    }
};

TEST_F(PostingSequence, LeavesEveryRowAsTheGoldenRecord)
{
    run(QString::fromUtf8(kSeed));
    QStringList got;
    for (const char *s : kSteps)
        got << QString::fromUtf8(s).left(40) + QStringLiteral(" -> ") + step(QString::fromUtf8(s));
    for (const char *d : kDumps)
        got << rowsOf(QString::fromUtf8(d));

    QFile f(QString::fromUtf8(kGolden));
    if (qEnvironmentVariableIntValue("QV_WRITE_GOLDEN") == 1) {
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write((got.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8());
        GTEST_SKIP() << "written " << kGolden;
    }
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << kGolden;
    const QStringList expected = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // the first differing row, then the whole count
    for (qsizetype i = 0; i < std::min(got.size(), expected.size()); ++i)
        ASSERT_EQ(got.at(i), expected.at(i)) << "row " << i;
    EXPECT_EQ(got.size(), expected.size());
    // the sequence reaches what it is meant to: each step kind ran and some were refused
    EXPECT_GE(got.filter(QStringLiteral(" -> ok")).size(), 20);
    EXPECT_GE(got.filter(QStringLiteral("不")).size(), 1);
}

} // namespace
