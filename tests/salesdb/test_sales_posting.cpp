// The sales postings as cases: seed rows, the calls in order (each in its own
// transaction), the message of the last call and the rows a query reads
// afterwards. The fixture holds goods G1 (stock unit 个, 箱 = 12 个, cost price
// 2) with 100 个 in warehouse 01, customer C1 (may not overdraw; 100 stored
// value, 500 points) and C2 (may overdraw), 100 points = 1 of money for
// points payment, and currency USD at rate 2.
#include "support/admin_fixture.h"

#include "support/posting_cases.h"

namespace {

// Supplies the rows that the cases below share; each case then adds its own documents through the
// macros and lists its calls and expected rows. The two parts are tied by numbers: a case that
// ships 2 箱 expects 76 left because the seed gives 100 个 in stock and 12 个 to a 箱. A change to a
// seeded quantity, factor, balance or rate therefore means going through the expected rows of the
// cases that use it.
class SalesPosting : public qvtest::PostingCaseTest<qvtest::AdminDbTest> {
protected:
    // GoogleTest calls this before each case, so a case can count on the seeded figures and not on
    // what an earlier case has posted. Only master data and opening balances belong here;
    // quotations, orders and shipments come from the seed text of the case itself.
    void SetUp() override
    {
        // The inserts that follow need their tables, and nothing in this class creates them, so
        // the base set-up has to come first.
        qvtest::AdminDbTest::SetUp();
        // Order of the statements matters for jf_kyyzf: its row is deleted before the insert, so
        // exactly one setting with that key remains whether or not the database already had one.
        // C2 gets neither a stored value row nor a points row. Its balance therefore appears in a
        // query only once a posting has written it, as OverdrawAllowed shows, where a shipment of
        // 30 leaves C2 at -30. The cost price 2 comes back as cbj on an approved shipment line,
        // the 2 in the expected 24=2.
        run("insert into sp_ckb (ckbh, ckmc) values ('01', '主仓');"
            "insert into sp_spb (spbh, spmc, spdwmc, spcbj) values ('G1', '笔', '个', 2);"
            "insert into sp_sp_dwb (spbh, dwmc, snone, sntwo) values ('G1', '箱', 1, 12);"
            "insert into sp_spkcb (ckbh, spbh, kcsl, kcdj) values ('01', 'G1', 100, 2);"
            "insert into sp_wldwb (wldwbh, wldwmc, xsch_y) values ('C1', '甲', 'N'), ('C2', '乙', 'Y');"
            "insert into sp_wldw_hysyjeb (wldwbh, hysyje) values ('C1', 100);"
            "insert into sp_wldw_jfb (wldwbh, kyjf) values ('C1', 500);"
            "delete from sp_szb where gjz = 'jf_kyyzf';"
            "insert into sp_szb (gjz, sz, mc) values ('jf_kyyzf', 1, '111100;1');"
            "insert into sp_bbyhlb (bbmc, hl) values ('USD', 2);");
    }
};

// One body serves the whole table, so a new posting rule is tested by adding an entry to the list
// below and not by writing another test. Behaviour that only one case needs belongs in that case's
// seed text or query.
TEST_P(SalesPosting, Case)
{
    runCase();
}

// A quotation XB1 with one line of 24 个, and an order XD1 whose line orders
// `sl` 箱 of it.
#define QUOTED_ORDER(sl)                                                                                    \
    "insert into sp_xsbjb (djbh, sfsh) values ('XB1', 'Y');"                                                \
    "insert into sp_xsbjjlb (djbh, spbh, spdwmc, sl) values ('XB1', 'G1', '个', 24);"                       \
    "insert into sp_xsddb (djbh, kdrq) values ('XD1', '2026-12-01');"                                       \
    "insert into sp_xsddjlb (djbh, spbh, spdwmc, sl, yddh, ydid) select 'XD1', 'G1', '箱', " sl ", 'XB1', id" \
    " from sp_xsbjjlb;"
// Gives ddsl, the quantity already ordered, and the quotation's done flag as one text. The
// quotation line is for 24 个, so an order of 2 箱 books 2 x 12 = 24 and yields 24=Y, while 1 箱
// yields 12=N. Reversing or voiding the order brings it back to 0=N. The text has no order by and
// no closing semicolon, so that a case can append a union all to it.
#define QUOTATION "select trim_scale(l.ddsl) || '=' || h.sfone from sp_xsbjjlb as l join sp_xsbjb as h on h.djbh = l.djbh"
// A document `djbh` of customer `wldwbh` from warehouse 01 with total `ze`,
// points payment `jfzfje`, paid from the stored value when `czkh` is 'Y'.
#define HEAD(djbh, wldwbh, czkh, ze, jfzfje)                                                                   \
    "insert into sp_xschb (djbh, kdrq, ckbh, ckmc, wldwbh, czkh, ze, jfzfje) values ('" djbh "', '2026-12-01', '01'," \
    " '主仓', '" wldwbh "', '" czkh "', " ze ", " jfzfje ");"
// The amount je is 10 whatever the quantity, so it is no guide to the document's money. The stored
// value cases follow the total given to HEAD: with a total of 60 the balance falls from 100 to 40
// although the line says 10. The quantity is pasted in as a bare number, which lets a case pass
// -1. No source line is set, so a document built from this alone books nothing on an order or
// shipment. SHIPPED uses it for the line of XC0 and reads that line's id afterwards, so there the
// insert must come first.
#define LINE(djbh, unit, sl)                                                                                   \
    "insert into sp_xschjlb (djbh, spbh, spdwmc, sl, je) values ('" djbh "', 'G1', '" unit "', " sl ", 10);"
// An approved shipment XC0 of 2 箱 to return or exchange from, and a line of
// `djbh` taking back `sl` 箱 of it.
#define SHIPPED(djbh, sl)                                                                                      \
    "insert into sp_xschb (djbh, sfsh) values ('XC0', 'Y');" LINE("XC0", "箱", "2")                           \
    "insert into sp_xschjlb (djbh, spbh, spdwmc, sl, yddh, ydid) select '" djbh "', 'G1', '箱', " sl ", 'XC0', id" \
    " from sp_xschjlb where djbh = 'XC0';"
// Needs no where clause because the seed holds a single stock row. A shipment of 2 箱 leaves 100 -
// 24 = 76, a return of 2 箱 gives 124, and a shipment line of -1 箱 gives 112. trim_scale drops
// trailing zeros, so the expected text does not depend on the scale of the column, and the cast to
// text lets the row stand in a union all beside text columns.
#define STOCK "select trim_scale(kcsl)::text from sp_spkcb"
// The parentheses are required: PostgreSQL does not accept an order by in front of union all
// unless that select is enclosed. Sorting by wldwbh puts C1 before C2, which OverdrawAllowed
// relies on for its rows 100 and -30. In OverdrawRefused the total of 150 would leave 100 - 150 =
// -50, and reading the balance together with STOCK shows that the refusal left both at 100.
#define BALANCE "(select trim_scale(hysyje)::text from sp_wldw_hysyjeb order by wldwbh)"
// Joins the points still available and the points used. In ShipmentSpendsPoints, 2 USD at rate 2
// and 100 points each make 400, and the line's jf adds 50, so 500 becomes 50 and 450 are used:
// 50=450. A return runs the other way: paying back 1 gives 600=-100, so the used figure may go
// below zero. In PointsShortageRefused, 3 x 100 + 250 = 550 exceeds 500 by 50 and the row stays
// 500=0.
#define POINTS "(select trim_scale(kyjf) || '=' || trim_scale(yyjf) from sp_wldw_jfb order by wldwbh)"

// The fields are positional: name, seed text, calls, message of the last call, query, expected
// rows. In ExchangeIssues the third call is the refused one, because voiding keeps sfsh at Y
// whereas a reversal sets it back to N; the stock is 100 again after the void. Queries turn a
// cleared column into '-' with coalesce, since joining NULL to text in SQL gives NULL and would
// hide the rest of the row. The name becomes part of the GoogleTest name, so it must be unique
// here and hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, SalesPosting,
    ::testing::Values(
        // orders keep the ordered quantity on the quotation, in its unit
        qvtest::PostingCase{"OrderCompletesQuotation", QUOTED_ORDER("2"), {"select xsdd_sh('XD1')"}, "",
                         QUOTATION " union all select trim_scale(gz_ydsl) || '=' || h.sfsh from sp_xsddjlb"
                                   " join sp_xsddb as h using (djbh)",
                         {"24=Y", "24=Y"}},
        qvtest::PostingCase{"OrderPartlyOrders", QUOTED_ORDER("1"), {"select xsdd_sh('XD1')"}, "", QUOTATION, {"12=N"}},
        qvtest::PostingCase{"OrderReversalRestores", QUOTED_ORDER("2"), {"select xsdd_sh('XD1')", "select xsdd_fs('XD1')"},
                         "", QUOTATION " union all select coalesce(gz_ydsl::text, '-') from sp_xsddjlb", {"0=N", "-"}},
        qvtest::PostingCase{"OrderVoidRestores", QUOTED_ORDER("2"), {"select xsdd_sh('XD1')", "select xsdd_zf('XD1')"},
                         "", QUOTATION " union all select sfsh || sfzf from sp_xsddb", {"0=N", "YY"}},
        qvtest::PostingCase{"OrderApprovedTwice", QUOTED_ORDER("1"), {"select xsdd_sh('XD1')", "select xsdd_sh('XD1')"},
                         "此单据已经审核过了,不能再审核了!", QUOTATION, {"12=N"}},
        qvtest::PostingCase{"OrderWrongPrefix", QUOTED_ORDER("1") HEAD("XC1", "C1", "N", "0", "0"),
                         {"select xsdd_sh('XC1')"}, "没有要审核的数据!", QUOTATION, {"0=N"}},

        // stock in stock units: shipments and exchanges issue, returns receive
        qvtest::PostingCase{"ShipmentIssues", HEAD("XC1", "C1", "N", "10", "0") LINE("XC1", "箱", "2"),
                         {"select xsch_sh('XC1')"}, "",
                         STOCK " union all select djlx || cz || trim_scale(cksl) from sp_spkclslsb"
                               " union all select trim_scale(gz_kcsl) || '=' || trim_scale(cbj) from sp_xschjlb",
                         {"76", "销售出货审核24", "24=2"}},
        qvtest::PostingCase{"NegativeShipmentLineReceives", HEAD("XC1", "C1", "N", "-10", "0") LINE("XC1", "箱", "-1"),
                         {"select xsch_sh('XC1')"}, "", STOCK, {"112"}},
        qvtest::PostingCase{"ShipmentReversalRestores", HEAD("XC1", "C1", "N", "10", "0") LINE("XC1", "箱", "2"),
                         {"select xsch_sh('XC1')", "select xsch_fs('XC1')"}, "",
                         STOCK " union all (select djlx || cz from sp_spkclslsb order by id)"
                               " union all select coalesce(cbj::text, '-') || sfsh from sp_xschjlb join sp_xschb using (djbh)",
                         {"100", "销售出货审核", "销售出货反审", "-N"}},
        qvtest::PostingCase{"ReturnReceives", HEAD("XT1", "C1", "N", "10", "0") LINE("XT1", "箱", "2"),
                         {"select xsth_sh('XT1')"}, "",
                         STOCK " union all select djlx || cz || trim_scale(rksl) from sp_spkclslsb", {"124", "销售退货审核24"}},
        qvtest::PostingCase{"ExchangeIssues", HEAD("XH1", "C1", "N", "10", "0") LINE("XH1", "箱", "2"),
                         {"select xshh_sh('XH1')", "select xshh_zf('XH1')", "select xshh_sh('XH1')"},
                         "此单据已经审核过了,不能再审核了!",
                         STOCK " union all (select djlx || cz || trim_scale(cksl) from sp_spkclslsb order by id)",
                         {"100", "销售换货审核24", "销售换货作废0"}},
        qvtest::PostingCase{"ShipmentWithoutWarehouse",
                         HEAD("XC1", "C1", "N", "10", "0") LINE("XC1", "箱", "1") "update sp_xschb set ckbh = null;",
                         {"select xsch_sh('XC1')"}, "出库仓库不能为空!", STOCK, {"100"}},
        qvtest::PostingCase{"ReturnWithoutWarehouse",
                         HEAD("XT1", "C1", "N", "10", "0") LINE("XT1", "箱", "1") "update sp_xschb set ckbh = '';",
                         {"select xsth_sh('XT1')"}, "入库仓库不能为空!", STOCK, {"100"}},
        qvtest::PostingCase{"LineWithoutGoods",
                         HEAD("XC1", "C1", "N", "10", "0") LINE("XC1", "箱", "1") "update sp_xschjlb set spbh = '';",
                         {"select xsch_sh('XC1')"}, "商品编号不能为空!", STOCK, {"100"}},
        qvtest::PostingCase{"ShipmentApprovedTwice", HEAD("XC1", "C1", "N", "10", "0") LINE("XC1", "箱", "1"),
                         {"select xsch_sh('XC1')", "select xsch_sh('XC1')"}, "此单据已经审核过了,不能再审核了!", STOCK,
                         {"88"}},
        qvtest::PostingCase{"ReturnThroughShipmentFunction", HEAD("XT1", "C1", "N", "10", "0") LINE("XT1", "箱", "1"),
                         {"select xsch_sh('XT1')"}, "没有要审核的数据!", STOCK, {"100"}},

        // executed quantities on the sources, converted into their units
        qvtest::PostingCase{"ShipmentBooksOrder",
                         "insert into sp_xsddb (djbh, sfsh) values ('XD1', 'Y');"
                         "insert into sp_xsddjlb (djbh, spbh, spdwmc, sl) values ('XD1', 'G1', '个', 24);" HEAD(
                             "XC1", "C1", "N", "10", "0") "insert into sp_xschjlb (djbh, spbh, spdwmc, sl, yddh, ydid)"
                                                          " select 'XC1', 'G1', '箱', 2, 'XD1', id from sp_xsddjlb;",
                         {"select xsch_sh('XC1')"}, "",
                         "select trim_scale(chsl) || '=' || sfone from sp_xsddjlb join sp_xsddb using (djbh)",
                         {"24=Y"}},
        qvtest::PostingCase{"ShipmentReversalUnbooksOrder",
                         "insert into sp_xsddb (djbh, sfsh) values ('XD1', 'Y');"
                         "insert into sp_xsddjlb (djbh, spbh, spdwmc, sl) values ('XD1', 'G1', '个', 24);" HEAD(
                             "XC1", "C1", "N", "10", "0") "insert into sp_xschjlb (djbh, spbh, spdwmc, sl, yddh, ydid)"
                                                          " select 'XC1', 'G1', '箱', 2, 'XD1', id from sp_xsddjlb;",
                         {"select xsch_sh('XC1')", "select xsch_fs('XC1')"}, "",
                         "select trim_scale(chsl) || '=' || sfone from sp_xsddjlb join sp_xsddb using (djbh)",
                         {"0=N"}},
        qvtest::PostingCase{"ReturnBooksShipment", HEAD("XT1", "C1", "N", "10", "0") SHIPPED("XT1", "2"),
                         {"select xsth_sh('XT1')"}, "",
                         "select trim_scale(thsl) || '=' || trim_scale(hhsl) || '=' || sfone || sftwo from sp_xschjlb"
                         " join sp_xschb using (djbh) where djbh = 'XC0'",
                         {"2=0=YN"}},
        qvtest::PostingCase{"ExchangeBooksShipment", HEAD("XH1", "C1", "N", "10", "0") SHIPPED("XH1", "1"),
                         {"select xshh_sh('XH1')"}, "",
                         "select trim_scale(thsl) || '=' || trim_scale(hhsl) || '=' || sfone || sftwo from sp_xschjlb"
                         " join sp_xschb using (djbh) where djbh = 'XC0'",
                         {"0=1=NN"}},

        // stored value
        qvtest::PostingCase{"ShipmentTakesStoredValue", HEAD("XC1", "C1", "Y", "60", "0") LINE("XC1", "个", "1"),
                         {"select xsch_sh('XC1')"}, "",
                         BALANCE " union all select djlx || cz || trim_scale(y) || '=' || trim_scale(bc) || '='"
                                 " || trim_scale(h) from sp_wldw_hyczyxflsb union all select trim_scale(gz_hysyje)::text"
                                 " from sp_xschb",
                         {"40", "销售出货审核100=-60=40", "-60"}},
        qvtest::PostingCase{"ShipmentVoidRestoresStoredValue", HEAD("XC1", "C1", "Y", "60", "0") LINE("XC1", "个", "1"),
                         {"select xsch_sh('XC1')", "select xsch_zf('XC1')"}, "",
                         BALANCE " union all select coalesce(gz_hysyje::text, '-') from sp_xschb", {"100", "-"}},
        qvtest::PostingCase{"OverdrawRefused", HEAD("XC1", "C1", "Y", "150", "0") LINE("XC1", "个", "1"),
                         {"select xsch_sh('XC1')"}, "客户余额小于本次出货的金额,操作后客户余额为-50,不能审核!",
                         BALANCE " union all " STOCK, {"100", "100"}},
        qvtest::PostingCase{"OverdrawAllowed", HEAD("XC1", "C2", "Y", "30", "0") LINE("XC1", "个", "1"),
                         {"select xsch_sh('XC1')"}, "", BALANCE, {"100", "-30"}},
        qvtest::PostingCase{"NegativeShipmentAddsStoredValue", HEAD("XC1", "C1", "Y", "-30", "0") LINE("XC1", "个", "-1"),
                         {"select xsch_sh('XC1')"}, "", BALANCE, {"130"}},
        qvtest::PostingCase{"ReturnCreditsStoredValue", HEAD("XT1", "C1", "Y", "30", "0") LINE("XT1", "个", "1"),
                         {"select xsth_sh('XT1')"}, "", BALANCE, {"130"}},

        // points: 2 of money in USD are 2 x 100 x 2 points, plus the lines' jf
        qvtest::PostingCase{"ShipmentSpendsPoints",
                         HEAD("XC1", "C1", "N", "10", "2") LINE("XC1", "个", "1")
                         "update sp_xschb set bbmc = 'USD'; update sp_xschjlb set jf = 50;",
                         {"select xsch_sh('XC1')"}, "",
                         POINTS " union all select trim_scale(gz_kyjf)::text from sp_xschb"
                                " union all select djlx || cz || trim_scale(bcjf) from sp_wldw_jflslsb",
                         {"50=450", "-450", "销售出货审核-450"}},
        qvtest::PostingCase{"PointsShortageRefused",
                         HEAD("XC1", "C1", "N", "10", "3") LINE("XC1", "个", "1") "update sp_xschjlb set jf = 250;",
                         {"select xsch_sh('XC1')"}, "此单目前积分500,本次消费积分550\r,还差积分50",
                         POINTS " union all " STOCK, {"500=0", "100"}},
        qvtest::PostingCase{"ShipmentReversalRestoresPoints",
                         HEAD("XC1", "C1", "N", "10", "3") LINE("XC1", "个", "1"),
                         {"select xsch_sh('XC1')", "select xsch_fs('XC1')"}, "",
                         POINTS " union all select coalesce(gz_kyjf::text, '-') from sp_xschb", {"500=0", "-"}},
        qvtest::PostingCase{"ReturnGivesPointsBack", HEAD("XT1", "C1", "N", "10", "1") LINE("XT1", "个", "1"),
                         {"select xsth_sh('XT1')"}, "", POINTS, {"600=-100"}},
        qvtest::PostingCase{"PointsPaymentNotSetUp",
                         HEAD("XC1", "C1", "N", "10", "1") LINE("XC1", "个", "1") "delete from sp_szb where gjz = 'jf_kyyzf';",
                         {"select xsch_sh('XC1')"}, "积分支付没有设置,积分支付金额应为0!", POINTS, {"500=0"}}),
    [](const ::testing::TestParamInfo<qvtest::PostingCase> &info) { return std::string(info.param.name); });

} // namespace

#undef QUOTED_ORDER
#undef QUOTATION
#undef HEAD
#undef LINE
#undef SHIPPED
#undef STOCK
#undef BALANCE
#undef POINTS
