// The shared posting routines as cases: seed rows, the calls in order (each
// in its own transaction), the message of the last call and the rows a query
// reads afterwards. Goods G1 (stock unit 瓶, 箱 = 12 瓶, cost price 2.1) and
// G2 (半打 = 6 瓶) in warehouses 01 and 02 come from the fixture.
#include "purchase_fixture.h"

#include "support/posting_cases.h"

namespace {

class PostingCore : public qvtest::PostingCaseTest<PurchaseDb> {
};

TEST_P(PostingCore, Case)
{
    runCase();
}

// The step functions the program calls are made from the kinds' rows: each
// declared kind has them, the account set holds exactly the texts the
// generator makes from the rows and the columns as they are now, and none of
// them (nor the parts they run) builds a statement at run time, so the server
// keeps their plans.
class PostingKinds : public PurchaseDb {
};

TEST_F(PostingKinds, EveryKindsStepsAreStaticSqlMadeFromItsRow)
{
    EXPECT_EQ(rows("select kind from doc_postings order by kind"),
              (QStringList{"cgdd", "cghh", "cgjh", "cgth", "hzd", "jcd", "jcghd", "jrd", "jrghd", "kctz", "lld", "llghd",
                           "lyd", "lyghd", "posxs", "scrk", "spck", "spdb", "sppd", "sprk", "wfjgck", "wfjgrk", "xsch",
                           "xsdd", "xshh", "xsth", "zsd", "zzycx"}));
    // name of each function the rows make = whether its text is the generator's
    const QString made =
        "select p.proname::text || '=' || (strpos(g.text, p.prosrc) > 0)::text"
        " from (select k.kind || s.step as name, doc_posting_kind_sql(k.kind) as text from doc_postings as k,"
        "       unnest(array['_sh', '_fs', '_zf', '_post']) as s(step)"
        "       union all select 'doc_book_sources__' || k.kind, doc_posting_sources_sql(k.kind) from doc_postings as k"
        "        where k.src_head is not null"
        "       union all select 'stock_post_document__' || t.tablename, doc_posting_stock_sql(t.tablename)"
        "         from doc_tables as t where t.role = 'lines' and 'gz_kcsl' = any (doc_table_columns(t.tablename))"
        "       union all select doc_posting_stock_name(doc_posting_kind_tables(k.kind)),"
        "              doc_posting_stock_sql(doc_posting_kind_tables(k.kind)) from doc_postings as k"
        "        where cardinality(doc_posting_kind_tables(k.kind)) > 1) as g"
        " join pg_proc as p on p.proname = g.name and p.pronamespace = current_schema()::regnamespace"
        " order by 1";
    const QStringList before = rows(made);
    // the kinds' four functions, the bookings on sources, the stock posting
    // of each line table and of the assembly's two tables together
    EXPECT_EQ(before.size(), 28 * 4 + 9 + 22 + 1);
    EXPECT_TRUE(before.filter("=false").isEmpty()) << before.join(' ').toStdString();
    EXPECT_EQ(rows("select p.proname from pg_proc as p where p.pronamespace = current_schema()::regnamespace"
                   " and (p.proname ~ '^[a-z]+_(sh|fs|zf|post)$' or p.proname ~ '__')"
                   " and p.prosrc ~* '\\mexecute\\M'"),
              QStringList{});
    // a special attribute kept per warehouse makes the stock postings again with it
    run("select spsx_cj('zd0001', '文字(100以内)', 'ck')");
    EXPECT_EQ(rows(made), before);
    EXPECT_EQ(value("select count(*) from pg_proc where proname = 'stock_post_document__sp_cgjhjlb'"
                    " and prosrc like '%zd0001%'"),
              "1");
}

// A receipt CJ2612010001 into warehouse 01; its lines are added by each case.
#define RECEIPT "insert into sp_cgjhb (djbh, kdrq, ckbh, ckmc) values ('CJ2612010001', '2026-12-01', '01', '主仓库');"
#define LINE(spbh, unit, sl, je)                                                                                    \
    "insert into sp_cgjhjlb (djbh, spbh, spdwmc, sl, dj, je) values ('CJ2612010001', " spbh ", " unit ", " sl ", " \
    je " / " sl ", " je ");"
#define STOCK "select ckbh || '=' || trim_scale(kcsl) || '=' || trim_scale(kcdj) || '=' || trim_scale(rksl) || '=' || " \
              "trim_scale(cksl) from sp_spkcb order by ckbh, spbh, id"
#define HISTORY                                                                                                         \
    "select ckbh || '=' || ckmc || '=' || djlx || '=' || cz || '=' || trim_scale(ykcsl) || '=' || trim_scale(hkcsl) " \
    "|| '=' || trim_scale(rksl) || '=' || trim_scale(cksl) from sp_spkclslsb order by id"
// An order CD2612010001 with one line of 24 瓶 of G1, and the receipt's line
// of 1 箱 received against it.
#define ORDER_AND_RECEIPT                                                                                               \
    "insert into sp_cgddb (djbh, kdrq, sfsh) values ('CD2612010001', '2026-12-01', 'Y');"                             \
    "insert into sp_cgddjlb (djbh, spbh, spdwmc, sl) values ('CD2612010001', 'G1', '瓶', 24);" RECEIPT                \
    "insert into sp_cgjhjlb (djbh, spbh, spdwmc, sl, dj, je, yddh, ydid) select 'CJ2612010001', 'G1', '箱', 1, 36, 36," \
    " djbh, id from sp_cgddjlb;"
#define TRANSFER                                                                                                 \
    "select stock_post_document('sp_cgjhjlb', 'CJ2612010001', '[{\"ckbh\": \"01\", \"sign\": -1},"              \
    " {\"ckbh\": \"02\", \"sign\": 1}]', "

INSTANTIATE_TEST_SUITE_P(
    Cases, PostingCore,
    ::testing::Values(
        // a line left behind by goods or a unit deleted is refused, not posted at factor 1
        qvtest::PostingCase{"GoodsNoLongerThere", RECEIPT LINE("'G1'", "'瓶'", "2", "5") LINE("'G2'", "'瓶'", "3", "6")
                    "delete from sp_spb where spbh = 'G2';",
                    {"select cgjh_sh('CJ2612010001')"}, "商品编号G2的商品信息不存在!",
                    "select (select count(*) from sp_spkcb)::text || sfsh from sp_cgjhb", {"0N"}},
        qvtest::PostingCase{"UnitNoLongerThere", RECEIPT LINE("'G1'", "'箱'", "1", "30") "delete from sp_sp_dwb where dwmc = '箱';",
                    {"select cgjh_sh('CJ2612010001')"}, "商品编号G1的单位箱不存在!", STOCK, {}},
        qvtest::PostingCase{"UnitThatIsNoneOfTheGoods", RECEIPT LINE("'G1'", "'半打'", "1", "30"),
                    {"select cgjh_sh('CJ2612010001')"}, "商品编号G1的单位半打不存在!", STOCK, {}},
        qvtest::PostingCase{"EmptyGoodsNumber", RECEIPT LINE("'G1'", "'瓶'", "1", "3") LINE("''", "'瓶'", "1", "3"),
                    {"select cgjh_sh('CJ2612010001')"}, "商品编号不能为空!", STOCK, {}},
        qvtest::PostingCase{"OrderUnitNoLongerThere",
                    "insert into sp_cgsqb (djbh, kdrq) values ('CS2612010001', '2026-12-01');"
                    "insert into sp_cgsqjlb (djbh, spbh, spdwmc, sl) values ('CS2612010001', 'G1', '瓶', 24);"
                    "insert into sp_cgddb (djbh, kdrq) values ('CD2612010001', '2026-12-01');"
                    "insert into sp_cgddjlb (djbh, spbh, spdwmc, sl, yddh, ydid) select 'CD2612010001', 'G1', '箱', 2,"
                    " djbh, id from sp_cgsqjlb;"
                    "delete from sp_sp_dwb where dwmc = '箱';",
                    {"select cgdd_sh('CD2612010001')"}, "商品编号G1的单位箱不存在!",
                    "select trim_scale(ddsl)::text from sp_cgsqjlb", {"0"}},
        // the stock unit itself needs no unit row
        qvtest::PostingCase{"StockUnitPostsAtFactorOne", RECEIPT LINE("'G1'", "'瓶'", "5", "15"),
                    {"select cgjh_sh('CJ2612010001')"}, "", STOCK, {"01=5=2.1=5=0"}},
        // a source line deleted after the receipt was saved is passed over
        qvtest::PostingCase{"SourceLineDeletedMeanwhile",
                    ORDER_AND_RECEIPT "insert into sp_cgddjlb (djbh, spbh, spdwmc, sl) values ('CD2612010001', 'G2',"
                                      " '瓶', 6);"
                                      "delete from sp_cgddjlb where spbh = 'G1';",
                    {"select cgjh_sh('CJ2612010001')"}, "",
                    "select trim_scale(gz_kcsl) || '=' || trim_scale(gz_ydsl) || '=' || (select sfone from sp_cgddb)"
                    " from sp_cgjhjlb",
                    {"12=0=N"}},
        // reversal takes back what approval recorded, whatever the unit says now
        qvtest::PostingCase{"ReversalAfterTheUnitChanged", ORDER_AND_RECEIPT,
                    {"select cgjh_sh('CJ2612010001')", "update sp_sp_dwb set sntwo = 24 where dwmc = '箱'",
                     "select cgjh_fs('CJ2612010001')"},
                    "",
                    "select trim_scale(k.kcsl) || '=' || trim_scale(d.jhsl) || '=' || coalesce(l.gz_kcsl::text, '-')"
                    " || '=' || coalesce(l.gz_ydsl::text, '-') from sp_spkcb as k, sp_cgddjlb as d, sp_cgjhjlb as l",
                    {"0=0=-=-"}},
        // a booking whose source link was cleared is still cleared on reversal,
        // and the source it can no longer name keeps its quantity
        qvtest::PostingCase{"ReversalClearsABookingWithoutItsLink", ORDER_AND_RECEIPT,
                    {"select cgjh_sh('CJ2612010001')", "update sp_cgjhjlb set ydid = null, yddh = null",
                     "select cgjh_fs('CJ2612010001')"},
                    "",
                    "select trim_scale(d.jhsl) || '=' || coalesce(l.gz_ydsl::text, '-') || '=' || l.sfsh"
                    " from sp_cgddjlb as d, (select gz_ydsl, (select sfsh from sp_cgjhb) as sfsh from sp_cgjhjlb) as l",
                    {"12=-=N"}},
        qvtest::PostingCase{"ApprovalBooksInTheSourceUnit", ORDER_AND_RECEIPT, {"select cgjh_sh('CJ2612010001')"}, "",
                    "select trim_scale(jhsl)::text from sp_cgddjlb", {"12"}},
        // two legs: out of 01, into 02; a new row starts at the cost price
        qvtest::PostingCase{"TransferLegs",
                    RECEIPT LINE("'G1'", "'箱'", "1", "36")
                    "insert into sp_spkcb (ckbh, spbh, kcsl, kcdj, rksl) values ('01', 'G1', 30, 2, 30);",
                    {TRANSFER "'sh', 'cgjh', '调拨', null)"}, "", "(" STOCK ") union all (" HISTORY ")",
                    {"01=18=2.1=30=12", "02=12=2.1=12=0", "01=主仓库=调拨=审核=30=18=0=12", "02=门店仓=调拨=审核=0=12=12=0"}},
        qvtest::PostingCase{"TransferLegsTakenBack",
                    RECEIPT LINE("'G1'", "'箱'", "1", "36")
                    "insert into sp_spkcb (ckbh, spbh, kcsl, kcdj, rksl) values ('01', 'G1', 30, 2, 30);",
                    {TRANSFER "'sh', 'cgjh', '调拨', null)", TRANSFER "'fs', 'cgjh', '调拨', null)"}, "",
                    STOCK " limit 2", {"01=30=2=30=0", "02=0=2.1=0=0"}},
        qvtest::PostingCase{"LegWithoutWarehouse", RECEIPT LINE("'G1'", "'箱'", "1", "36"),
                    {"select stock_post_document('sp_cgjhjlb', 'CJ2612010001', '[{\"ckbh\": \"\", \"sign\": 1}]',"
                     " 'sh', 'cgjh', '采购进货', null)"},
                    "仓库不能为空!", STOCK, {}},
        // only listed tables and columns reach the routines' statements
        qvtest::PostingCase{"TableNotListed", RECEIPT,
                    {"select stock_post_document('sp_spb', 'CJ2612010001', '[{\"ckbh\": \"01\", \"sign\": 1}]',"
                     " 'sh', 'cgjh', '采购进货', null)"},
                    "表名\"sp_spb\"不正确!", STOCK, {}},
        qvtest::PostingCase{"HeaderTableNotListed", RECEIPT, {"select doc_lock_header('sp_cgjhjlb', 'CJ2612010001', 'sh')"},
                    "表名\"sp_cgjhjlb\"不正确!", STOCK, {}},
        qvtest::PostingCase{"ColumnNotListed", RECEIPT,
                    {"select doc_book_sources('sp_cgjhjlb', 'CJ2612010001', 'sp_cgddb', 'sp_cgddjlb', 'sl', 1)"},
                    "列名\"sl\"不正确!", STOCK, {}},
        qvtest::PostingCase{"FlagNotListed", RECEIPT,
                    {"select doc_book_sources('sp_cgjhjlb', 'CJ2612010001', 'sp_cgddb', 'sp_cgddjlb', 'jhsl', 1, 'sfsh')"},
                    "列名\"sfsh\"不正确!", STOCK, {}}),
    [](const ::testing::TestParamInfo<qvtest::PostingCase> &info) { return std::string(info.param.name); });

} // namespace

#undef RECEIPT
#undef LINE
#undef STOCK
#undef HISTORY
#undef ORDER_AND_RECEIPT
#undef TRANSFER
