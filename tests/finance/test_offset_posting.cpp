// Advance offsets in the database as cases: seed rows, the calls in order
// (each in its own transaction), the message of the last call and the rows
// read afterwards. The fixture holds, for supplier S01, approved purchase
// documents CJ1 (500), CJ2 (300, 20 paid before), a return CT1 (200, stored
// positive) and an exchange CH1 (50); CJ8 of supplier S02; and the approved
// advance YF1 of 800. For customer K01 the approved sales documents XC1
// (400), XH1 (100) and the return XT1 (60), and the approved advance YS1 of
// 500. Amounts show two decimals.
#include "support/admin_fixture.h"
#include "support/posting_cases.h"
#include "support/workstations.h"

namespace {

class OffsetPosting : public qvtest::PostingCaseTest<qvtest::AdminDbTest> {
protected:
    void SetUp() override
    {
        qvtest::AdminDbTest::SetUp();
        run("insert into sp_szb (gjz, sz) values ('ze', 2) on conflict (gjz) do update set sz = 2;"
            "insert into sp_cgjhb (djbh, kdrq, wldwbh, ze, yje, sfsh) values"
            " ('CJ1', '2026-12-01', 'S01', 500, 0, 'Y'),"
            " ('CJ2', '2026-12-01', 'S01', 300, 20, 'Y'),"
            " ('CT1', '2026-12-01', 'S01', 200, 0, 'Y'),"
            " ('CH1', '2026-12-01', 'S01', 50, 0, 'Y'),"
            " ('CJ8', '2026-12-01', 'S02', 90, 0, 'Y');"
            "insert into sp_fkdb (djbh, kdrq, wldwbh, lx, ze, sfsh) values"
            " ('YF1', '2026-12-02', 'S01', '预付款', 800, 'Y');"
            "insert into sp_xschb (djbh, kdrq, wldwbh, ze, yje, sfsh) values"
            " ('XC1', '2026-12-01', 'K01', 400, 0, 'Y'),"
            " ('XH1', '2026-12-01', 'K01', 100, 0, 'Y'),"
            " ('XT1', '2026-12-01', 'K01', 60, 0, 'Y');"
            "insert into sp_skdb (djbh, kdrq, wldwbh, lx, ze, sfsh) values"
            " ('YS1', '2026-12-02', 'K01', '预收款', 500, 'Y');");
    }
};

TEST_P(OffsetPosting, Case)
{
    runCase();
}

// A line for document `dh` applying `bckje` (signed as the window holds it).
#define L(dh, bckje) "{\"dh\": \"" dh "\", \"rq\": \"2026-12-01\", \"bckje\": " bckje "}"
// Saving the offsets of YF1 (YS1) as the given lines, by operator 001 张三.
#define SAVE(lines) "select offset_save('fkd', 'YF1', '[" lines "]', '001', '张三')"
#define SAVE_S(lines) "select offset_save('skd', 'YS1', '[" lines "]', '001', '张三')"
// The purchase documents' paid amounts and settled flags, in number order.
#define DOCUMENTS "(select djbh || '=' || trim_scale(yje) || sfcw from sp_cgjhb order by djbh)"
#define SALES "(select djbh || '=' || trim_scale(yje) || sfcw from sp_xschb order by djbh)"
// The advance's offset state and lines.
#define STATE "select 'YF1=' || trim_scale(ycje) || sfone || '=' || coalesce(ckrxm, '-') from sp_fkdb"
#define STATE_S "select 'YS1=' || trim_scale(ycje) || sfone || '=' || coalesce(ckrxm, '-') from sp_skdb"
#define LINES "(select dh || ':' || trim_scale(bckje) from sp_fkdjl02b order by id)"
#define ALL DOCUMENTS " union all " STATE " union all " LINES
#define UNTOUCHED "CH1=0N", "CJ1=0N", "CJ2=20N", "CJ8=0N", "CT1=0N", "YF1=0N=-"

constexpr const char *kAdvanceOffsetUsed = "此单据已经在预付冲应付冲了单据,请先到预付冲应付界面删除掉再操作!";

INSTANTIATE_TEST_SUITE_P(
    Cases, OffsetPosting,
    ::testing::Values(
        // the lines raise their documents' paid amounts; the advance records its use
        qvtest::PostingCase{"UsedUp", "update sp_fkdb set ze = 780;", {SAVE(L("CJ1", "500") "," L("CJ2", "280"))}, "", ALL,
                            {"CH1=0N", "CJ1=500Y", "CJ2=300Y", "CJ8=0N", "CT1=0N", "YF1=780Y=张三", "CJ1:500",
                             "CJ2:280"}},
        qvtest::PostingCase{"PartlyUsed", "select 1", {SAVE(L("CJ1", "500") "," L("CJ2", "200"))}, "", ALL,
                            {"CH1=0N", "CJ1=500Y", "CJ2=220N", "CJ8=0N", "CT1=0N", "YF1=700N=张三", "CJ1:500",
                             "CJ2:200"}},
        // a write the database refuses names what failed and leaves everything as it was:
        // the first document of the lines (in their order) whose paid amount failed …
        qvtest::PostingCase{"DocumentUpdateFailsNamesIt",
                            "alter table sp_cgjhb add constraint refused check (djbh <> 'CJ2' or yje <= 100);",
                            {SAVE(L("CJ1", "100")), SAVE(L("CJ1", "500") "," L("CJ2", "200"))},
                            "保存采购单据CJ2时出现错误!", ALL,
                            {"CH1=0N", "CJ1=100N", "CJ2=20N", "CJ8=0N", "CT1=0N", "YF1=100N=张三", "CJ1:100"}},
        qvtest::PostingCase{"FirstFailingDocumentInLineOrder",
                            "alter table sp_cgjhb add constraint refused check (yje <= 250);",
                            {SAVE(L("CJ2", "250") "," L("CJ1", "300"))}, "保存采购单据CJ2时出现错误!", ALL,
                            {UNTOUCHED}},
        qvtest::PostingCase{"SalesDocumentUpdateFailsNamesIt",
                            "alter table sp_xschb add constraint refused check (djbh <> 'XH1' or yje <= 10);",
                            {SAVE_S(L("XC1", "5") "," L("XH1", "50"))}, "保存销售单据XH1时出现错误!",
                            STATE_S " union all " SALES, {"YS1=0N=-", "XC1=0N", "XH1=0N", "XT1=0N"}},
        // … or the offset lines
        qvtest::PostingCase{"OffsetLinesFail", "alter table sp_fkdjl02b add constraint refused check (bckje <> 200);",
                            {SAVE(L("CJ1", "500") "," L("CJ2", "200"))}, "保存预付冲应付记录时出现错误!", ALL,
                            {UNTOUCHED}},
        qvtest::PostingCase{"SalesOffsetLinesFail",
                            "alter table sp_skdjl02b add constraint refused check (bckje <> 50);",
                            {SAVE_S(L("XC1", "5") "," L("XH1", "50"))}, "保存预收冲应收记录时出现错误!",
                            STATE_S " union all " SALES " union all select count(*)::text from sp_skdjl02b",
                            {"YS1=0N=-", "XC1=0N", "XH1=0N", "XT1=0N", "0"}},
        qvtest::PostingCase{"MoreThanTheAdvance", "select 1", {SAVE(L("CJ1", "500") "," L("CJ2", "400"))},
                            "本次冲款金额不能大于预付款总额!", ALL, {UNTOUCHED}},
        qvtest::PostingCase{"NegativeTotal", "select 1", {SAVE(L("CT1", "-100"))}, "本次冲款金额不能小于零!", ALL,
                            {UNTOUCHED}},
        // saved again unchanged: the saved lines are taken back first
        qvtest::PostingCase{"SavedTwiceBooksOnce", "select 1",
                            {SAVE(L("CJ1", "500") "," L("CJ2", "200")), SAVE(L("CJ1", "500") "," L("CJ2", "200"))},
                            "", ALL,
                            {"CH1=0N", "CJ1=500Y", "CJ2=220N", "CJ8=0N", "CT1=0N", "YF1=700N=张三", "CJ1:500",
                             "CJ2:200"}},
        // a return or an exchange enters negated: its paid amount grows by the absolute value
        qvtest::PostingCase{"ReturnAndExchange", "select 1",
                            {SAVE(L("CJ1", "500") "," L("CT1", "-200") "," L("CH1", "-30"))}, "", ALL,
                            {"CH1=30N", "CJ1=500Y", "CJ2=20N", "CJ8=0N", "CT1=200Y", "YF1=270N=张三", "CJ1:500",
                             "CT1:-200", "CH1:-30"}},
        // a line taken out: its amount comes back off its document
        qvtest::PostingCase{"LineRemoved", "select 1",
                            {SAVE(L("CJ1", "500") "," L("CJ2", "200")), SAVE(L("CJ2", "250"))}, "", ALL,
                            {"CH1=0N", "CJ1=0N", "CJ2=270N", "CJ8=0N", "CT1=0N", "YF1=250N=张三", "CJ2:250"}},
        qvtest::PostingCase{"KeptLineKeepsItsRow", "select 1",
                            {SAVE(L("CJ1", "100")),
                             "select offset_save('fkd', 'YF1', jsonb_build_array(jsonb_build_object('id', id, 'dh', dh,"
                             " 'rq', rq, 'bckje', 150)), '001', '张三') from sp_fkdjl02b"},
                            "", "select count(*) || '/' || max(id) || trim_scale(sum(bckje)) from sp_fkdjl02b",
                            {"1/1150"}},
        // a zero advance takes only lines that sum to zero, and is then used up
        qvtest::PostingCase{"ZeroAdvance", "update sp_fkdb set ze = 0;", {SAVE(L("CJ1", "100") "," L("CT1", "-100"))},
                            "", ALL,
                            {"CH1=0N", "CJ1=100N", "CJ2=20N", "CJ8=0N", "CT1=100N", "YF1=0Y=张三", "CJ1:100",
                             "CT1:-100"}},
        qvtest::PostingCase{"NegativeAdvance", "update sp_fkdb set ze = -100;", {SAVE(L("CJ1", "50"))},
                            "本次冲款金额不能大于零!", STATE, {"YF1=0N=-"}},
        qvtest::PostingCase{"BelowNegativeAdvance", "update sp_fkdb set ze = -100;", {SAVE(L("CT1", "-150"))},
                            "本次冲款金额不能小于预付款总额!", STATE, {"YF1=0N=-"}},
        // amounts are rounded to the amount format before they are booked
        qvtest::PostingCase{"Rounded", "select 1", {SAVE(L("CJ1", "100.004") "," L("CJ2", "0.005"))}, "", ALL,
                            {"CH1=0N", "CJ1=100N", "CJ2=20.01N", "CJ8=0N", "CT1=0N", "YF1=100.01N=张三", "CJ1:100",
                             "CJ2:0.01"}},

        // the lines' own refusals
        qvtest::PostingCase{"EmptyDocument", "select 1", {SAVE(L("CJ1", "5") "," L(" ", "5"))},
                            "网格中的采购单据不能为空!", ALL, {UNTOUCHED}},
        qvtest::PostingCase{"EmptyDate", "select 1", {SAVE("{\"dh\": \"CJ1\", \"bckje\": 5}")},
                            "网格中的进货日期不能为空!", ALL, {UNTOUCHED}},
        qvtest::PostingCase{"RepeatedDocument", "select 1", {SAVE(L("CJ1", "5") "," L("CJ2", "5") "," L("cj1", "5"))},
                            "网格中存在采购单据cj1重复,请删除后再保存!", ALL, {UNTOUCHED}},
        // documents changed since the line was made: refused, named
        qvtest::PostingCase{"DocumentGone", "delete from sp_cgjhb where djbh = 'CJ2';",
                            {SAVE(L("CJ1", "5") "," L("CJ2", "5"))}, "采购单据:CJ2不存在!", STATE, {"YF1=0N=-"}},
        qvtest::PostingCase{"DocumentOfAnotherSupplier", "select 1", {SAVE(L("CJ8", "5"))},
                            "采购单据:CJ8不是属于此往来单位的!", ALL, {UNTOUCHED}},
        qvtest::PostingCase{"DocumentReversed", "update sp_cgjhb set sfsh = 'N' where djbh = 'CJ1';",
                            {SAVE(L("CJ1", "5"))}, "采购单据:CJ1还没有审核!", STATE, {"YF1=0N=-"}},
        qvtest::PostingCase{"DocumentVoided", "select 1",
                            {SAVE(L("CJ1", "5")), "update sp_cgjhb set sfzf = 'Y' where djbh = 'CJ2'",
                             SAVE(L("CJ1", "5") "," L("CJ2", "5"))},
                            "采购单据:CJ2已经被作废!", ALL,
                            {"CH1=0N", "CJ1=5N", "CJ2=20N", "CJ8=0N", "CT1=0N", "YF1=5N=张三", "CJ1:5"}},
        // the voucher as it is now, read on its locked row
        qvtest::PostingCase{"VoucherReversed", "update sp_fkdb set sfsh = 'N';", {SAVE(L("CJ1", "5"))},
                            "此单据还没有审核!", ALL, {UNTOUCHED}},
        qvtest::PostingCase{"VoucherVoided", "update sp_fkdb set sfzf = 'Y';", {SAVE(L("CJ1", "5"))},
                            "此单据已经作废!", ALL, {UNTOUCHED}},
        qvtest::PostingCase{"NotAnAdvance", "update sp_fkdb set lx = '应付款';", {SAVE(L("CJ1", "5"))},
                            "此单据的付款类型不是预付款!", ALL, {UNTOUCHED}},
        qvtest::PostingCase{"VoucherGone", "delete from sp_fkdb;", {SAVE(L("CJ1", "5"))},
                            "此单据已经删除了,不能修改!", DOCUMENTS,
                            {"CH1=0N", "CJ1=0N", "CJ2=20N", "CJ8=0N", "CT1=0N"}},

        // the receipt side: an exchange behaves like a shipment, only a return is negated
        qvtest::PostingCase{"ReceiptSide", "select 1", {SAVE_S(L("XC1", "400") "," L("XH1", "50") "," L("XT1", "-60"))},
                            "", SALES " union all " STATE_S, {"XC1=400Y", "XH1=50N", "XT1=60Y", "YS1=390N=张三"}},
        qvtest::PostingCase{"ReceiptSideUndone", "select 1",
                            {SAVE_S(L("XC1", "400") "," L("XH1", "100")), "select yscys_fs('YS1')"}, "",
                            SALES " union all (select dh || ':' || trim_scale(bckje) from sp_skdjl02b order by id)",
                            {"XC1=0N", "XH1=0N", "XT1=0N", "XC1:400", "XH1:100"}},
        qvtest::PostingCase{"ReceiptSideWords", "update sp_skdb set lx = '应收款';", {SAVE_S(L("XC1", "5"))},
                            "此单据的收款类型不是预收款!", STATE_S, {"YS1=0N=-"}},
        qvtest::PostingCase{"ReceiptSideTotal", "select 1", {SAVE_S(L("XC1", "400") "," L("XH1", "101"))},
                            "本次冲款金额不能大于预收款总额!", STATE_S, {"YS1=0N=-"}},
        qvtest::PostingCase{"ReceiptSideDocument", "select 1", {SAVE_S(L("XC2", "4"))}, "销售单据:XC2不存在!", STATE_S,
                            {"YS1=0N=-"}},

        // the undo alone takes the amounts back and leaves the lines
        qvtest::PostingCase{"UndoLeavesLines", "select 1", {SAVE(L("CJ1", "500") "," L("CT1", "-200")), "select yfcyf_fs('YF1')"},
                            "", ALL,
                            {"CH1=0N", "CJ1=0N", "CJ2=20N", "CJ8=0N", "CT1=0N", "YF1=300N=张三", "CJ1:500", "CT1:-200"}},
        // the list's 删除 and 完成
        qvtest::PostingCase{"RemoveAll", "select 1",
                            {SAVE(L("CJ1", "500") "," L("CJ2", "280")), "select offset_remove('fkd', 'YF1', '002', '李四')"},
                            "", ALL " union all select ckrbh || (ckrq is not null) from sp_fkdb",
                            {"CH1=0N", "CJ1=0N", "CJ2=20N", "CJ8=0N", "CT1=0N", "YF1=0N=李四", "002true"}},
        qvtest::PostingCase{"RemoveWithoutLines", "select 1", {"select offset_remove('fkd', 'YF1', '002', '李四')"},
                            "此单据没有冲款,不用删除!", STATE, {"YF1=0N=-"}},
        qvtest::PostingCase{"RemoveUnapproved", "update sp_fkdb set sfsh = 'N';",
                            {"select offset_remove('fkd', 'YF1', '002', '李四')"}, "未审核的单据不能删除!", STATE,
                            {"YF1=0N=-"}},
        qvtest::PostingCase{"RemoveGone", "delete from sp_fkdb;", {"select offset_remove('fkd', 'YF1', '002', '李四')"},
                            "没有要删除的数据!", STATE, {}},
        qvtest::PostingCase{"FinishPartlyUsed", "select 1",
                            {SAVE(L("CJ1", "200")), "select offset_finish('fkd', 'YF1')"}, "", ALL,
                            {"CH1=0N", "CJ1=200N", "CJ2=20N", "CJ8=0N", "CT1=0N", "YF1=200Y=张三", "CJ1:200"}},
        qvtest::PostingCase{"FinishedTwice", "select 1",
                            {"select offset_finish('fkd', 'YF1')", "select offset_finish('fkd', 'YF1')"},
                            "此单据已经处于完成状态了!", STATE, {"YF1=0Y=-"}},
        qvtest::PostingCase{"FinishReversed", "update sp_fkdb set sfsh = 'N';", {"select offset_finish('fkd', 'YF1')"},
                            "此单据还没有审核!", STATE, {"YF1=0N=-"}},
        qvtest::PostingCase{"SavedAgainAfterFinish", "select 1",
                            {SAVE(L("CJ1", "200")), "select offset_finish('fkd', 'YF1')", SAVE(L("CJ1", "300"))}, "",
                            STATE, {"YF1=300N=张三"}},

        // the voucher list and the order cannot take back an advance offsets use
        qvtest::PostingCase{"VoucherNotReversedWhileOffset", "select 1", {SAVE(L("CJ1", "5")), "select fkd_fs('YF1')"},
                            kAdvanceOffsetUsed, "select sfsh from sp_fkdb", {"Y"}},
        qvtest::PostingCase{"VoucherReversedAfterRemove", "select 1",
                            {SAVE(L("CJ1", "5")), "select offset_remove('fkd', 'YF1', '002', '李四')",
                             "select fkd_fs('YF1')"},
                            "", "select sfsh from sp_fkdb union all " DOCUMENTS,
                            {"N", "CH1=0N", "CJ1=0N", "CJ2=20N", "CJ8=0N", "CT1=0N"}},
        qvtest::PostingCase{"OrderNotReversedWhileOffset",
                            "insert into sp_cgddb (djbh, kdrq, wldwbh, ze, cwyje, cwdh, sfsh) values"
                            " ('CD1', '2026-12-01', 'S01', 900, 800, 'YF1', 'Y');"
                            "update sp_fkdb set dddh = 'CD1', yddh = 'CD1', djlx = '自动生成';",
                            {SAVE(L("CJ1", "5")), "select cgdd_fs('CD1')"}, kAdvanceOffsetUsed,
                            "select sfsh || cwdh from sp_cgddb union all " DOCUMENTS,
                            {"YYF1", "CH1=0N", "CJ1=5N", "CJ2=20N", "CJ8=0N", "CT1=0N"}},
        qvtest::PostingCase{"SalesOrderNotReversedWhileOffset",
                            "insert into sp_xsddb (djbh, kdrq, wldwbh, ze, cwyje, cwdh, sfsh) values"
                            " ('XD1', '2026-12-01', 'K01', 900, 500, 'YS1', 'Y');"
                            "update sp_skdb set dddh = 'XD1', yddh = 'XD1', djlx = '自动生成';",
                            {SAVE_S(L("XC1", "5")), "select xsdd_fs('XD1')"},
                            "此单据已经在预收冲应收冲了单据,请先到预收冲应收界面删除掉再操作!",
                            "select sfsh || cwdh from sp_xsddb union all " SALES,
                            {"YYS1", "XC1=5N", "XH1=0N", "XT1=0N"}}),
    [](const auto &info) { return std::string(info.param.name); });

class OffsetRaces : public OffsetPosting {};

// Two workstations saving one voucher's offsets: the second waits for the
// voucher row the first holds, then replaces its lines, so the documents
// hold what one save books.
TEST_F(OffsetRaces, TwoSavesBookOnce)
{
    const QSqlDatabase watcher = openSecond(QStringLiteral("watcher"));
    qvtest::Workstation other;
    {
        qv::Transaction tx(db());
        qv::exec(db(), QStringLiteral(SAVE(L("CJ1", "500") "," L("CJ2", "200"))));
        other.start(m_dbName, QStringLiteral("other"), [](QSqlDatabase on) {
            return qvtest::inOwnTransaction(on, SAVE(L("CJ1", "500") "," L("CJ2", "200")));
        });
        ASSERT_TRUE(qvtest::lockWaiters(watcher, 1)) << "the second workstation did not wait";
        tx.commit();
    }
    other.join();
    EXPECT_EQ(other.result, QString());
    EXPECT_EQ(rows(ALL), (QStringList{"CH1=0N", "CJ1=500Y", "CJ2=220N", "CJ8=0N", "CT1=0N", "YF1=700N=张三",
                                      "CJ1:500", "CJ2:200"}));
}

// The voucher reversed at another workstation while the offsets are being
// entered: the save waits for the reversal and then refuses.
TEST_F(OffsetRaces, VoucherReversedMeanwhile)
{
    const QSqlDatabase watcher = openSecond(QStringLiteral("watcher"));
    qvtest::Workstation other;
    {
        qv::Transaction tx(db());
        qv::exec(db(), QStringLiteral("select fkd_fs('YF1')"));
        other.start(m_dbName, QStringLiteral("other"),
                    [](QSqlDatabase on) { return qvtest::inOwnTransaction(on, SAVE(L("CJ1", "500"))); });
        ASSERT_TRUE(qvtest::lockWaiters(watcher, 1)) << "the save did not wait";
        tx.commit();
    }
    other.join();
    EXPECT_EQ(other.result, QStringLiteral("此单据还没有审核!"));
    EXPECT_EQ(rows(DOCUMENTS), (QStringList{"CH1=0N", "CJ1=0N", "CJ2=20N", "CJ8=0N", "CT1=0N"}));
}

// A document voided while the line naming it waits to be saved: the void
// holds the document, the save waits for it and then refuses.
TEST_F(OffsetRaces, DocumentVoidedMeanwhile)
{
    const QSqlDatabase watcher = openSecond(QStringLiteral("watcher"));
    qvtest::Workstation other;
    {
        qv::Transaction tx(db());
        qv::exec(db(), QStringLiteral("update sp_cgjhb set sfzf = 'Y' where djbh = 'CJ2'"));
        other.start(m_dbName, QStringLiteral("other"), [](QSqlDatabase on) {
            return qvtest::inOwnTransaction(on, SAVE(L("CJ1", "500") "," L("CJ2", "200")));
        });
        ASSERT_TRUE(qvtest::lockWaiters(watcher, 1)) << "the save did not wait";
        tx.commit();
    }
    other.join();
    EXPECT_EQ(other.result, QStringLiteral("采购单据:CJ2已经被作废!"));
    EXPECT_EQ(rows(STATE), (QStringList{"YF1=0N=-"}));
}

} // namespace

#undef L
#undef SAVE
#undef SAVE_S
#undef DOCUMENTS
#undef SALES
#undef STATE
#undef STATE_S
#undef LINES
#undef ALL
#undef UNTOUCHED
