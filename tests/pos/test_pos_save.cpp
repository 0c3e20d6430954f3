// Saving a paid sale or recharge without windows: what is stored and posted,
// the refusals of each step with nothing left behind, and a second save of
// the same sale posting nothing, on the account set of PosSaleTest.
#include "pos/pos_kinds.h"
#include "pos/pos_save.h"
#include "pos/pos_sale_fixture.h"

namespace {

using qv::pos::PosPayment;
using qv::pos::PosRecharge;
using qv::pos::PosSale;

class PosSave : public qvtest::PosSaleTest {
protected:
    /// The refusal text of saving `s`, "" when it was saved.
    QString refusalOf(const PosSale &s)
    {
        try {
            qv::pos::savePosSale(db(), qv::currentLogin(), s);
        } catch (const qv::Refusal &r) {
            return r.text;
        }
        return {};
    }
    QString value(const QString &sql) { return rows(sql).value(0); }
    QStringList stock() { return rows("select trim_scale(kcsl)::text from sp_spkcb"); }
    QString counter() { return value("select coalesce((select lsh::text from sp_lsh where dh = 'XP'), '-')"); }
};

// A member sale: the header and lines as the counter gives them, the cash row
// with its change, stock and stored value posted, the approval marks set.
TEST_F(PosSave, MemberSaleStoredApproved)
{
    const PosSale s = sale(87.5, {line("箱", 1, 30, 28.5, 0.95), line("个", 5, 12, 59)},
                           {{QStringLiteral("会员卡"), 30, 0, 30, 30, 0}, cash(57.5, 100)}, true);
    const qv::pos::PosSaved saved = qv::pos::savePosSale(db(), qv::currentLogin(), s);
    EXPECT_FALSE(saved.earlier);
    EXPECT_TRUE(saved.djbh.startsWith(QLatin1String("XP"))) << saved.djbh.toStdString();
    EXPECT_EQ(saved.djbh.size(), 12);
    EXPECT_EQ(rows("select wldwbh || hykh || hydj || trim_scale(zk) || syybh || czybh || sfsh || shrbh || sfzf"
                   " || trim_scale(je) || '|' || trim_scale(jm_je) || '|' || trim_scale(ys_je) || sdbh || posjh"
                   " || to_char(bcrq, 'yyyy-mm-dd') || bcmc || posdh || (kdrq = date_trunc('day', czrq))::text"
                   " from sp_posb"),
              QStringList{"C1K1金卡0.950000000000Y00000N87.5|0|87.5S1012026-12-01早班0001true"});
    EXPECT_EQ(rows("select spdwmc || trim_scale(sl) || '|' || coalesce(trim_scale(zk)::text, '-') || '|'"
                   " || xgsl_bs || xgdj_bs || xgzk_bs || xgje_bs || xgbz_bs || xgtxm_bs || '|' || trim_scale(cbj)"
                   " from sp_posjlb order by id"),
              (QStringList{"箱1|0.95|NNNNNN|2", "个5|-|NNNNNN|2"}));
    EXPECT_EQ(rows("select sklb || trim_scale(je) || '/' || trim_scale(ys) || '/' || trim_scale(sje) || '/'"
                   " || trim_scale(zlje) from sp_posskb order by id"),
              (QStringList{"会员卡30/30/30/0", "现金57.5/57.5/100/42.5"}));
    EXPECT_EQ(stock(), QStringList{"83"});
    EXPECT_EQ(rows("select trim_scale(hysyje)::text from sp_wldw_hysyjeb"), QStringList{"70"});
}

// A return, a zero-total sale and a sale without member, each with its one
// zero payment row, stored and approved.
TEST_F(PosSave, ReturnZeroAndAnonymousSales)
{
    const PosPayment zero{QStringLiteral("现金"), 0, 0, 0, 0, 0};
    qv::pos::savePosSale(db(), qv::currentLogin(), sale(-24, {line("个", -2, 12, -24)}, {zero}, false));
    qv::pos::savePosSale(db(), qv::currentLogin(), sale(0, {line("个", 1, 0, 0)}, {zero}, true));
    EXPECT_EQ(rows("select trim_scale(je) || '|' || trim_scale(jm_je) || '|' || trim_scale(ys_je) || '|'"
                   " || coalesce(wldwbh, '') || coalesce(hykh, '') || coalesce(hydj, '') || coalesce(zk::text, '-')"
                   " || sfsh from sp_posb order by id"),
              (QStringList{"-24|0|0|-Y", "0|0|0|C1K1金卡0.95Y"}));
    EXPECT_EQ(stock(), QStringList{"101"});
}

// Every step's failure rolls the whole sale back, the number included; a
// line or header the server refuses is named as the counter names it, with
// the server's reason below.
TEST_F(PosSave, RefusalsLeaveNothing)
{
    const QString before = counter();
    struct Case {
        const char *name;
        const char *fixture;
        PosSale sale;
        const char *message;
        const char *reason = ""; ///< in the lines after the message; "": none
    };
    QVariantMap badLine = line("个", 1, 1, 1);
    badLine.insert("sl", "abc");
    QVariantMap refusedLine = line("个", 1, 1, 1);
    refusedLine.insert("bz", "拒");
    PosSale refusedHeader = sale(1, {line("个", 1, 1, 1)}, {cash(1, 1)}, false);
    refusedHeader.header.insert("bcmc", "拒班");
    const Case cases[] = {
        {"line", "", sale(1, {badLine}, {cash(1, 1)}, false), "保存商品编号G1出现错误!"},
        {"payment", "", sale(1, {line("个", 1, 1, 1)}, {{QString(), 1, 0, 1, 1, 0}}, false), "保存收款类别时出现错误!"},
        {"raised", "", sale(150, {line("个", 1, 150, 150)}, {{QStringLiteral("会员卡"), 150, 0, 150, 150, 0}}, true),
         "此会员的客户余额小于本次支付的金额,操作后客户余额为-50.00,会员卡不够支付!"},
        {"ret", "create or replace function posxs_sh(a text) returns integer language sql as $$ select 1 $$;",
         sale(1, {line("个", 1, 1, 1)}, {cash(1, 1)}, false), "执行语句时出现错误,无返回值!"},
        {"line refused by the server",
         "alter table sp_posjlb add constraint refuses_line check (bz is distinct from '拒');",
         sale(1, {line("个", 1, 1, 1), refusedLine}, {cash(1, 1)}, false), "保存商品编号G1出现错误!", "refuses_line"},
        {"header refused by the server",
         "alter table sp_posb add constraint refuses_header check (bcmc is distinct from '拒班');", refusedHeader,
         "保存主表时出现错误!", "refuses_header"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        if (*c.fixture)
            run(QString::fromUtf8(c.fixture));
        const QString refusal = refusalOf(c.sale);
        EXPECT_EQ(refusal.section('\n', 0, 0), QString::fromUtf8(c.message));
        if (*c.reason)
            EXPECT_TRUE(refusal.section('\n', 1).contains(QString::fromUtf8(c.reason))) << refusal.toStdString();
        else
            EXPECT_EQ(refusal.section('\n', 1), QString());
        EXPECT_EQ(value("select count(*) from sp_posb") + value("select count(*) from sp_posjlb")
                      + value("select count(*) from sp_posskb"),
                  "000");
        EXPECT_EQ(counter(), before);
        EXPECT_EQ(stock(), QStringList{"100"});
    }
}

// The same sale handed over twice (its first commit's answer lost) is stored
// once and moves stock once; the second save gives back the first number.
TEST_F(PosSave, SameSubmitKeyPostsOnce)
{
    const PosSale s = sale(12, {line("个", 1, 12, 12)}, {cash(12, 12)}, false);
    const qv::pos::PosSaved first = qv::pos::savePosSale(db(), qv::currentLogin(), s);
    const qv::pos::PosSaved second = qv::pos::savePosSale(db(), qv::currentLogin(), s);
    EXPECT_FALSE(first.earlier);
    EXPECT_TRUE(second.earlier);
    EXPECT_EQ(second.djbh, first.djbh);
    EXPECT_EQ(value("select count(*) from sp_posb"), "1");
    EXPECT_EQ(stock(), QStringList{"99"});
}

// A recharge of 100 with a bonus of 20 paid in cash: the amounts as stored,
// the payment row, the balance raised by both.
TEST_F(PosSave, RechargeStoredApproved)
{
    PosRecharge r;
    r.submitKey = qv::pos::newSubmitKey();
    r.header = {{"wldwbh", "C1"}, {"wldwmc", "甲"}, {"hykh", "K1"}, {"hydj", "金卡"}, {"zk", ""},
                {"czybh", "00000"}, {"czyxm", "管理员"}, {"czje", 100}, {"zsje", 20}, {"sdbh", "S1"},
                {"posjh", "01"}, {"bcrq", "2026-12-01"}, {"bcmc", "早班"}};
    r.payments = {cash(100, 100)};
    const qv::pos::PosSaved saved = qv::pos::savePosRecharge(db(), qv::currentLogin(), r);
    EXPECT_TRUE(saved.djbh.startsWith(QLatin1String("XY")));
    EXPECT_EQ(rows("select trim_scale(czje) || '/' || trim_scale(zsje) || '/' || trim_scale(hjje) || sfsh || shrbh"
                   " || coalesce(zk::text, '-') from sp_pos_hyczjlb"),
              QStringList{"100/20/120Y00000-"});
    EXPECT_EQ(rows("select sklb || trim_scale(je) || '/' || trim_scale(ys) || '/' || trim_scale(sje)"
                   " from sp_pos_hyczjlskb"),
              QStringList{"现金100/100/100"});
    EXPECT_EQ(rows("select trim_scale(hysyje) || '/' || trim_scale(hyljczje) from sp_wldw_hysyjeb"),
              QStringList{"220/120"});
    EXPECT_TRUE(qv::pos::savePosRecharge(db(), qv::currentLogin(), r).earlier);
    EXPECT_EQ(rows("select trim_scale(hysyje)::text from sp_wldw_hysyjeb"), QStringList{"220"});
}

} // namespace
