// The counter's postings as cases: seed rows, the calls in order (each in its
// own transaction), the message of the last call and the rows a query reads
// afterwards; then the races of two tills. The fixture holds warehouse 01
// with goods G1 (个, 箱 = 12 个, batch zd0001 kept per warehouse) 100 个 of
// batch A at cost 2, and G2 (个) 10 个 at cost 3; member C1 (may not
// overdraw; 100 stored value, 500 points) and C2 (may overdraw, no accounts);
// 100 points pay 1 of money.
#include "support/admin_fixture.h"

#include "support/posting_cases.h"
#include "support/workstations.h"

namespace {

// One string of statements run in order, so later ones rely on earlier ones: zd0001 is set up
// before the stock rows that fill it, and the old 'jf' and 'jf_kyyzf' settings go before the new
// one is inserted. No 'jf' row is left, so a sale earns nothing unless its case adds RULE. G2 has
// a null batch, and C2 has neither a balance row nor a points row, which lets the cases cover
// accounts that a posting has to create.
const char *const kSeed =
    "select spsx_cj('zd0001', '文字(100以内)', 'ck');"
    "insert into sp_sp_columnb (zdbh, zdmc, nx, sjlrfs) values"
    " ('zd0001', '批号', '文字(100以内)', '在单据中录入(仓库要区分)');"
    "insert into sp_ckb (ckbh, ckmc) values ('01', '主仓');"
    "insert into sp_spb (spbh, spmc, spdwmc, spcbj) values ('G1', '笔', '个', 2), ('G2', '本', '个', 3);"
    "insert into sp_sp_dwb (spbh, dwmc, snone, sntwo) values ('G1', '箱', 1, 12);"
    "insert into sp_spkcb (ckbh, spbh, zd0001, kcsl, kcdj) values ('01', 'G1', 'A', 100, 2), ('01', 'G2', null, 10, 3);"
    "insert into sp_wldwb (wldwbh, wldwmc, pos_y, hykh) values ('C1', '甲', 'N', 'K1'), ('C2', '乙', 'Y', 'K2');"
    "insert into sp_wldw_hysyjeb (wldwbh, hysyje) values ('C1', 100);"
    "insert into sp_wldw_jfb (wldwbh, kyjf) values ('C1', 500);"
    "delete from sp_szb where gjz in ('jf', 'jf_kyyzf');"
    "insert into sp_szb (gjz, sz, mc) values ('jf_kyyzf', 1, '111100;1');";

// Joins the parameterised case runner to the database fixture. GoogleTest builds a new fixture
// object for each case and calls SetUp on it, so the expected rows can be worked out from the seed
// alone.
class PosPosting : public qvtest::PostingCaseTest<qvtest::AdminDbTest> {
protected:
    void SetUp() override
    {
        // The database has to be ready before the seed can run. The call names AdminDbTest
        // directly, so a SetUp added to PostingCaseTest would be skipped here until this line
        // changes.
        qvtest::AdminDbTest::SetUp();
        // The seed holds Chinese text in a narrow literal. Decoding it as UTF-8 keeps units such
        // as 箱 equal to those in the sale lines, provided the compiler also stores narrow literals
        // as UTF-8.
        run(QString::fromUtf8(kSeed));
    }
};

// The body is the same for all cases, since the inputs and expectations come from the list in
// INSTANTIATE_TEST_SUITE_P. A new case is a new entry there.
TEST_P(PosPosting, Case)
{
    runCase();
}

// A sale `djbh` of customer `wldwbh` ('' without member) from warehouse 01
// with total `je`; a line of `sl` `unit` of goods `spbh` (batch `batch`,
// amount `je`); a payment row.
#define SALE(djbh, wldwbh, je)                                                                                \
    "insert into sp_posb (djbh, kdrq, ckbh, ckmc, wldwbh, je) values ('" djbh "', '2026-12-01', '01', '主仓', '" \
    wldwbh "', " je ");"
// Arguments must be string literals, because they are joined to the SQL at compile time. The
// number, goods and unit get their quotes here, while sl, je and batch go in as raw SQL: a batch
// is written "'A'" with its own quotes, or "null" for goods without one. The closing semicolon
// lets sales, lines and payments be chained without separators. A negative sl makes a return line,
// as in ReturnLineRaisesStock, where -1 takes G2 from 10 to 11.
#define LINE(djbh, spbh, unit, sl, je, batch)                                                                 \
    "insert into sp_posjlb (djbh, spbh, spdwmc, sl, je, zd0001) values ('" djbh "', '" spbh "', '" unit "', " sl \
    ", " je ", " batch ");"
// An exchange line costs points instead of money: its amount is 0, so it adds nothing to what the
// sale earns by amount, and jf is taken from the member's points. With jf 200, C1 goes from 500 to
// 300. It adds to the points of a 积分 payment in the same sale: in PointsShort 300 here and 300 for
// the payment make 600, more than the 500 held, so the sale is refused.
#define EXCHANGE(djbh, jf)                                                                                    \
    "insert into sp_posjlb (djbh, spbh, spdwmc, sl, je, xslb, jf) values ('" djbh "', 'G2', '个', 1, 0, 3, " jf ");"
// A sale may have several payment rows, and sklb decides what each one touches. With 会员卡 30 and 现金
// 20, only the 30 leaves the stored value, 100 to 70. 减免 and 积分 reduce the amount that earns: of
// 100 with 5 and 3 paid that way, 92 is left.
#define PAY(djbh, sklb, je) "insert into sp_posskb (djbh, sklb, je) values ('" djbh "', '" sklb "', " je ");"
// Inserts the earning rule, so use it once per case; the seed has removed any earlier one. Under
// '11110;1' an amount of 95 earns 9, as the part step is dropped, and -95 takes back 9, not 10, so
// rounding goes towards zero. Under '2112;3' the 12 个 of one 箱 and 3 个 more make 15, seven full
// pairs, which earn 21. A 0 as third digit stops counter sales from earning, and a 0 as second
// digit stops shipments.
#define RULE(mc) "insert into sp_szb (gjz, sz, mc) values ('jf', 1, '" mc "');"
// Changes the row the seed put in, so it works only after the seed. The number after the semicolon
// is the money that 100 points pay: at 1.5 a payment of 3 uses 3 / 1.5 * 100 = 200 points. With
// '110100' in front, payment by points at the counter is refused.
#define POINTS_PAY(mc) "update sp_szb set mc = '" mc "' where gjz = 'jf_kyyzf';"
// A member sale XP1 of C1: 1 箱 of G1 for `je`, paid in cash.
#define MEMBER_SALE(je) SALE("XP1", "C1", je) LINE("XP1", "G1", "箱", "1", je, "'A'") PAY("XP1", "现金", je)

// The parentheses keep the order by inside this select, so that it can be one arm of a union all.
// trim_scale drops trailing zeros, so the expected text doesn't depend on the column's scale. The
// coalesce is needed because a null batch would turn the whole joined text into null; goods
// without a batch show as "G2==8".
#define STOCK "(select spbh || '=' || coalesce(zd0001, '') || '=' || trim_scale(kcsl) from sp_spkcb order by spbh, zd0001)"
// Lists only customers that have a balance row. C2 therefore appears only after a posting has made
// one, as in OverdrawAllowed, where it shows as C2=-30.
#define BALANCE "(select wldwbh || '=' || trim_scale(hysyje) from sp_wldw_hysyjeb order by wldwbh)"
// Shows points available, points used and the number of sales. "C1=309=200=1" is 500 less 200 used
// plus 9 earned, after one sale. The count goes up even when a sale earns nothing, and reversal
// and void lower it again. Shipments and direct adjustments leave it alone.
#define POINTS                                                                                                \
    "(select wldwbh || '=' || trim_scale(kyjf) || '=' || trim_scale(yyjf) || '=' || trim_scale(jycs)"        \
    " from sp_wldw_jfb order by wldwbh)"
// Each row reads before/change/after, in the order written, so the after value of one row is the
// before value of the next. Using and earning are separate rows: 500/-200/300, then 300/9/309.
// Reversal adds rows of its own, first giving back the used points, 309/200/509, then taking the
// earned ones, 509/-9/500. Where nothing changes, as in ShipmentsExcluded, no row is expected.
#define POINTS_HISTORY "(select djlx || cz || trim_scale(yjf) || '/' || trim_scale(bcjf) || '/' || trim_scale(hjf)" \
                       " from sp_wldw_jflslsb order by id)"
// The same before/change/after form for stored value. A void keeps the approval's row and adds the
// opposite one: 100/-40/60 is followed by 60/40/100.
#define BALANCE_HISTORY "(select djlx || cz || trim_scale(y) || '/' || trim_scale(bc) || '/' || trim_scale(h)" \
                        " from sp_wldw_hyczyxflsb order by id)"
// Shows the approved and void flags, then the points used, points earned and balance change that
// approval kept on the sale. Those kept values are what make a later reversal exact: the cases
// change or delete the rule in between and still expect the old amounts back. "-" stands for null,
// seen on sales without a member or not posted, and differs from 0, which is a member sale with no
// such change. There is no filter on the number, so it suits cases with one sale.
#define POSTED                                                                                                \
    "(select sfsh || sfzf || '=' || coalesce(trim_scale(gz_syjf)::text, '-') || '=' || "                   \
    "coalesce(trim_scale(gz_hdjf)::text, '-') || '=' || coalesce(trim_scale(gz_hysyje)::text, '-') from sp_posb)"
// Tied to XP1, so a case using another number spells out its call, as NumberWithoutPrefix does.
#define SH "select posxs_sh('XP1')"
// Takes an approved sale back to its unposted state: the flags return to NN, and the values that
// approval kept on the sale and its lines become null again. A sale that isn't approved is
// refused.
#define FS "select posxs_fs('XP1')"
// Gives back the same things as FS but leaves the sale closed: the flags read YY, so the approved
// mark stays, and a second void is refused.
#define ZF "select posxs_zf('XP1')"

// Each case gives its name, rows, calls, expected message, query and expected rows; an empty
// message means success. Expected rows follow the order of the union's arms. Refused cases query
// the accounts too, to show that nothing was half posted: OverdrawRefused expects balance, stock,
// points and flags all as seeded. RechargeReversalTakesBack sets hjje to 999 between its calls and
// still expects 100, so the reversal must use the amount kept at approval. Names end up in test
// names, so they must be unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, PosPosting,
    ::testing::Values(
        // stock in stock units, on the batch kept per warehouse; cbj the cost before
        qvtest::PostingCase{"SaleIssuesInStockUnits",
                            SALE("XP1", "", "38") LINE("XP1", "G1", "箱", "1", "30", "'A'")
                                LINE("XP1", "G2", "个", "2", "8", "null") PAY("XP1", "现金", "38"),
                            {SH}, "",
                            STOCK " union all (select djlx || cz || coalesce(zd0001, '') || trim_scale(cksl)"
                                  " from sp_spkclslsb order by spbh)"
                                  " union all (select trim_scale(gz_kcsl) || '=' || trim_scale(cbj) from sp_posjlb"
                                  " order by id) union all " POSTED,
                            {"G1=A=88", "G2==8", "POS销售审核A12", "POS销售审核2", "12=2", "2=3", "YN=-=-=-"}},
        qvtest::PostingCase{"ReturnLineRaisesStock",
                            SALE("XP1", "", "-4") LINE("XP1", "G2", "个", "-1", "-4", "null") PAY("XP1", "现金", "0"),
                            {SH}, "", STOCK, {"G1=A=100", "G2==11"}},
        qvtest::PostingCase{"ReversalRestoresStock",
                            SALE("XP1", "", "30") LINE("XP1", "G1", "箱", "1", "30", "'A'") PAY("XP1", "现金", "30"),
                            {SH, FS}, "",
                            STOCK " union all (select djlx || cz from sp_spkclslsb order by id)"
                                  " union all select coalesce(cbj::text, '-') || coalesce(gz_kcsl::text, '-') from sp_posjlb"
                                  " union all " POSTED,
                            {"G1=A=100", "G2==10", "POS销售审核", "POS销售反审", "--", "NN=-=-=-"}},
        qvtest::PostingCase{"VoidRestoresStock",
                            SALE("XP1", "", "30") LINE("XP1", "G1", "箱", "1", "30", "'A'") PAY("XP1", "现金", "30"),
                            {SH, ZF}, "", STOCK " union all " POSTED, {"G1=A=100", "G2==10", "YY=-=-=-"}},
        qvtest::PostingCase{"ApprovedTwice", MEMBER_SALE("30"), {SH, SH}, "此单据已经审核过了,不能再审核了!",
                            STOCK " union all " POINTS, {"G1=A=88", "G2==10", "C1=500=0=1"}},
        qvtest::PostingCase{"ReversedWhenNotApproved", MEMBER_SALE("30"), {FS}, "此单据还没有审核,不能进行反审操作!",
                            STOCK, {"G1=A=100", "G2==10"}},
        qvtest::PostingCase{"VoidTwice", MEMBER_SALE("30"), {SH, ZF, ZF}, "此单据已经作废过了,不能再作废了!",
                            STOCK " union all " POINTS, {"G1=A=100", "G2==10", "C1=500=0=0"}},
        qvtest::PostingCase{"NumberWithoutPrefix", SALE("XC1", "", "0"), {"select posxs_sh('XC1')"},
                            "没有要审核的数据!", POSTED, {"NN=-=-=-"}},
        qvtest::PostingCase{"SaleWithoutWarehouse", MEMBER_SALE("30") "update sp_posb set ckbh = '';", {SH},
                            "商店所属仓库不能为空!", STOCK " union all " POINTS, {"G1=A=100", "G2==10", "C1=500=0=0"}},

        // stored value: 会员卡 rows leave the balance, checked on the locked row
        qvtest::PostingCase{"MemberPaysByCardAndCash",
                            SALE("XP1", "C1", "50") LINE("XP1", "G2", "个", "2", "50", "null") PAY("XP1", "会员卡", "30")
                                PAY("XP1", "现金", "20"),
                            {SH}, "", BALANCE " union all " BALANCE_HISTORY " union all " POSTED,
                            {"C1=70", "POS销售审核100/-30/70", "YN=0=0=-30"}},
        qvtest::PostingCase{"OverdrawRefused",
                            SALE("XP1", "C1", "150") LINE("XP1", "G2", "个", "2", "150", "null")
                                PAY("XP1", "会员卡", "150"),
                            {SH}, "此会员的客户余额小于本次支付的金额,操作后客户余额为-50.00,会员卡不够支付!",
                            BALANCE " union all " STOCK " union all " POINTS " union all " POSTED,
                            {"C1=100", "G1=A=100", "G2==10", "C1=500=0=0", "NN=-=-=-"}},
        qvtest::PostingCase{"OverdrawAllowed",
                            SALE("XP1", "C2", "30") LINE("XP1", "G2", "个", "1", "30", "null") PAY("XP1", "会员卡", "30"),
                            {SH}, "", BALANCE, {"C1=100", "C2=-30"}},
        qvtest::PostingCase{"CardWithoutMember",
                            SALE("XP1", "", "30") LINE("XP1", "G2", "个", "1", "30", "null") PAY("XP1", "会员卡", "30"),
                            {SH}, "会员卡只能用于选择了客户的销售!", STOCK, {"G1=A=100", "G2==10"}},

        // points earned by each basis; 减免 and 积分 do not earn
        qvtest::PostingCase{"EarnsByAmount", RULE("11110;1") MEMBER_SALE("95"), {SH}, "",
                            POINTS " union all " POINTS_HISTORY " union all " POSTED,
                            {"C1=509=0=1", "POS销售审核500/9/509", "YN=0=9=0"}},
        qvtest::PostingCase{"EarnsByQuantity",
                            RULE("2112;3") MEMBER_SALE("30") LINE("XP1", "G2", "个", "3", "0", "null"), {SH}, "",
                            POINTS, {"C1=521=0=1"}},
        qvtest::PostingCase{"EarnsPerTransaction", RULE("3111;5") MEMBER_SALE("30"), {SH}, "", POINTS,
                            {"C1=505=0=1"}},
        qvtest::PostingCase{"PosSalesExcluded", RULE("11010;1") MEMBER_SALE("95"), {SH}, "", POINTS,
                            {"C1=500=0=1"}},
        qvtest::PostingCase{"ReductionAndPointsDoNotEarn",
                            RULE("11110;1") POINTS_PAY("111100;1.5") SALE("XP1", "C1", "100")
                                LINE("XP1", "G2", "个", "1", "100", "null") PAY("XP1", "减免", "5")
                                    PAY("XP1", "积分", "3") PAY("XP1", "现金", "92"),
                            {SH}, "", POINTS " union all " POSTED, {"C1=309=200=1", "YN=200=9=0"}},
        qvtest::PostingCase{"ReturnTakesBackWhatTheSaleEarns",
                            RULE("11110;1") SALE("XP1", "C1", "-95") LINE("XP1", "G2", "个", "-1", "-95", "null")
                                PAY("XP1", "现金", "0"),
                            {SH}, "", POINTS, {"C1=491=0=1"}},
        // the cash handed back on a return changes neither points nor stored value
        qvtest::PostingCase{"ReturnRefundedInCashTakesBackTheSame",
                            RULE("11110;1") SALE("XP1", "C1", "-95") LINE("XP1", "G2", "个", "-1", "-95", "null")
                                PAY("XP1", "现金", "-95"),
                            {SH}, "", POINTS " union all " BALANCE, {"C1=491=0=1", "C1=100"}},

        // points used by exchange lines and by the 积分 payment, checked on the locked row
        qvtest::PostingCase{"ExchangeLinesUsePoints", MEMBER_SALE("30") EXCHANGE("XP1", "200"), {SH}, "",
                            POINTS " union all " POINTS_HISTORY " union all " POSTED,
                            {"C1=300=200=1", "POS销售审核500/-200/300", "YN=200=0=0"}},
        qvtest::PostingCase{"PointsPaymentUsesPoints",
                            POINTS_PAY("111100;1.5") SALE("XP1", "C1", "30") LINE("XP1", "G2", "个", "1", "30", "null")
                                PAY("XP1", "积分", "3") PAY("XP1", "现金", "27"),
                            {SH}, "", POINTS, {"C1=300=200=1"}},
        qvtest::PostingCase{"PointsShort", MEMBER_SALE("30") EXCHANGE("XP1", "300") PAY("XP1", "积分", "3"), {SH},
                            "客户没有足够的积分兑换商品!", POINTS " union all " STOCK " union all " POINTS_HISTORY,
                            {"C1=500=0=0", "G1=A=100", "G2==10"}},
        qvtest::PostingCase{"PointsPaymentWithoutMember",
                            SALE("XP1", "", "30") LINE("XP1", "G2", "个", "1", "30", "null") PAY("XP1", "积分", "1"),
                            {SH}, "积分收款只能用于有会员卡号的客户!", STOCK, {"G1=A=100", "G2==10"}},
        qvtest::PostingCase{"PointsPaymentOffAtThePos",
                            POINTS_PAY("110100;1") SALE("XP1", "C1", "30") LINE("XP1", "G2", "个", "1", "30", "null")
                                PAY("XP1", "积分", "1"),
                            {SH}, "POS销售不能使用积分支付!", POINTS, {"C1=500=0=0"}},

        // reversal and void take back what approval did, whatever the rules say by then
        qvtest::PostingCase{"ReversalRestoresAfterRuleChanged",
                            RULE("11110;1") MEMBER_SALE("95") EXCHANGE("XP1", "200") PAY("XP1", "会员卡", "0"),
                            {SH, "update sp_szb set mc = '3111;50' where gjz = 'jf'", FS}, "",
                            POINTS " union all " BALANCE " union all " POINTS_HISTORY " union all " POSTED,
                            {"C1=500=0=0", "C1=100", "POS销售审核500/-200/300", "POS销售审核300/9/309",
                             "POS销售反审309/200/509", "POS销售反审509/-9/500", "NN=-=-=-"}},
        qvtest::PostingCase{"VoidRestoresAfterRuleChanged",
                            RULE("11110;1") SALE("XP1", "C1", "95") LINE("XP1", "G2", "个", "1", "95", "null")
                                PAY("XP1", "会员卡", "40") PAY("XP1", "现金", "55"),
                            {SH, "delete from sp_szb where gjz = 'jf'", ZF}, "",
                            POINTS " union all " BALANCE " union all " BALANCE_HISTORY " union all " POSTED,
                            {"C1=500=0=0", "C1=100", "POS销售审核100/-40/60", "POS销售作废60/40/100", "YY=-=-=-"}},

        // member recharges at the counter
        qvtest::PostingCase{"RechargeAddsRechargeAndBonus",
                            "insert into sp_pos_hyczjlb (djbh, kdrq, wldwbh, czje, zsje, hjje)"
                            " values ('XY1', '2026-12-01', 'C1', 100, 20, 120);",
                            {"select posxs_hycz_sh('XY1')"}, "",
                            "select wldwbh || '=' || trim_scale(hysyje) || '=' || trim_scale(hyljczje) || '='"
                            " || trim_scale(hyljczcs) || '=' || to_char(zjczrq, 'yyyy-mm-dd') from sp_wldw_hysyjeb"
                            " union all " BALANCE_HISTORY
                            " union all select sfsh || trim_scale(gz_hysyje) from sp_pos_hyczjlb",
                            {"C1=220=120=1=2026-12-01", "POS会员充值审核100/120/220", "Y120"}},
        qvtest::PostingCase{"RechargeReversalTakesBack",
                            "insert into sp_pos_hyczjlb (djbh, kdrq, wldwbh, czje, zsje, hjje)"
                            " values ('XY1', '2026-12-01', 'C1', 100, 20, 120);",
                            {"select posxs_hycz_sh('XY1')", "update sp_pos_hyczjlb set hjje = 999",
                             "select posxs_hycz_fs('XY1')"},
                            "",
                            "select wldwbh || '=' || trim_scale(hysyje) || '=' || trim_scale(hyljczje) || '='"
                            " || trim_scale(hyljczcs) from sp_wldw_hysyjeb"
                            " union all select sfsh || coalesce(gz_hysyje::text, '-') from sp_pos_hyczjlb",
                            {"C1=100=0=0", "N-"}},
        qvtest::PostingCase{"RechargeApprovedTwice",
                            "insert into sp_pos_hyczjlb (djbh, kdrq, wldwbh, czje, zsje, hjje)"
                            " values ('XY1', '2026-12-01', 'C1', 100, 20, 120);",
                            {"select posxs_hycz_sh('XY1')", "select posxs_hycz_sh('XY1')"},
                            "此单据已经审核过了,不能再审核了!", BALANCE, {"C1=220"}},
        qvtest::PostingCase{"RechargeWrongPrefix",
                            "insert into sp_pos_hyczjlb (djbh, kdrq, wldwbh, hjje) values ('XP9', '2026-12-01', 'C1', 5);",
                            {"select posxs_hycz_sh('XP9')"}, "没有要审核的数据!", BALANCE, {"C1=100"}},

        // direct changes of a member account
        qvtest::PostingCase{"PointsAdjustment", "select 1;", {"select jftz('C1', '-50', '2026-12-01 10:00:00')"}, "",
                            POINTS " union all " POINTS_HISTORY, {"C1=450=0=0", "积分调整审核500/-50/450"}},
        qvtest::PostingCase{"BalanceRecharge", "select 1;", {"select khcz('C2', '80', '2026-12-01', '2026-12-01 10:00:00')"}, "",
                            "select wldwbh || '=' || trim_scale(hysyje) || '=' || trim_scale(hyljczje) || '='"
                            " || trim_scale(hyljczcs) || '=' || to_char(zjczrq, 'yyyy-mm-dd') from sp_wldw_hysyjeb"
                            " where wldwbh = 'C2' union all " BALANCE_HISTORY,
                            {"C2=80=80=1=2026-12-01", "客户充值审核0/80/80"}},

        // shipments earn by the rule only when shipments earn, and take it back
        qvtest::PostingCase{"ShipmentEarns",
                            RULE("11110;1")
                            "insert into sp_xschb (djbh, kdrq, ckbh, ckmc, wldwbh, ze) values ('XC1', '2026-12-01', '01',"
                            " '主仓', 'C1', 50);"
                            "insert into sp_xschjlb (djbh, spbh, spdwmc, sl, je) values ('XC1', 'G2', '个', 1, 50);",
                            {"select xsch_sh('XC1')"}, "",
                            POINTS " union all " POINTS_HISTORY " union all select trim_scale(gz_hdjf)::text from sp_xschb",
                            {"C1=505=0=0", "销售出货审核500/5/505", "5"}},
        qvtest::PostingCase{"ShipmentReversalTakesEarnedBack",
                            RULE("11110;1")
                            "insert into sp_xschb (djbh, kdrq, ckbh, ckmc, wldwbh, ze) values ('XC1', '2026-12-01', '01',"
                            " '主仓', 'C1', 50);"
                            "insert into sp_xschjlb (djbh, spbh, spdwmc, sl, je) values ('XC1', 'G2', '个', 1, 50);",
                            {"select xsch_sh('XC1')", "select xsch_fs('XC1')"}, "",
                            POINTS " union all " POINTS_HISTORY " union all select coalesce(gz_hdjf::text, '-') from sp_xschb",
                            {"C1=500=0=0", "销售出货审核500/5/505", "销售出货反审505/-5/500", "-"}},
        qvtest::PostingCase{"ShipmentsExcluded",
                            RULE("10110;1")
                            "insert into sp_xschb (djbh, kdrq, ckbh, ckmc, wldwbh, ze) values ('XC1', '2026-12-01', '01',"
                            " '主仓', 'C1', 50);"
                            "insert into sp_xschjlb (djbh, spbh, spdwmc, sl, je) values ('XC1', 'G2', '个', 1, 50);",
                            {"select xsch_sh('XC1')"}, "", POINTS " union all " POINTS_HISTORY, {"C1=500=0=0"}}),
    [](const ::testing::TestParamInfo<qvtest::PostingCase> &info) { return std::string(info.param.name); });

// Two tills at once, each on a connection of its own.
class PosRaces : public qvtest::AdminDbTest {
protected:
    // Gives each race the same starting rows as the cases, without the case parameter.
    void SetUp() override
    {
        qvtest::AdminDbTest::SetUp();
        // The tills and the watcher connect separately and see only committed rows, so the seed
        // can't be left in an open transaction.
        run(QString::fromUtf8(kSeed));
    }

    /// Approves XP1 and, while its transaction is open, XP2 on a second till,
    /// which has to wait; then commits the first. The second till's message.
    QString secondTillAfterFirst()
    {
        // Declared before the transaction so that it is destroyed after it. If an exception leaves
        // this method early, the transaction ends first and its locks don't outlast it while the
        // second till is still waiting.
        qvtest::Workstation second;
        // Keeps the row locks of the first approval until the commit below; without it they would
        // be gone before the second till starts.
        qv::Transaction tx(db());
        // Has to finish before the second till starts, so that it is certain which of the two
        // holds the locks and which waits.
        qv::exec(db(), SH);
        // The work uses the connection passed in as `on`, not db(): a Qt database connection
        // belongs to the thread that made it, and the second till needs a transaction of its own
        // to be blocked.
        second.start(m_dbName, QStringLiteral("till2"),
                     [](QSqlDatabase on) { return qvtest::inOwnTransaction(on, "select posxs_sh('XP2')"); });
        // A third connection, since db() is inside the open transaction and the second till's
        // connection is busy waiting.
        const QSqlDatabase watcher = openSecond(QStringLiteral("watcher"));
        // Without this check the test could pass with the two approvals simply running one after
        // the other. It is an EXPECT so that a failure still reaches the commit and the join; an
        // ASSERT would also not compile in a method that returns a value.
        EXPECT_TRUE(qvtest::lockWaiters(watcher, 1)) << "the second till did not wait for the first";
        // Must come before the join: the second till waits for these locks, so joining first would
        // wait for ever.
        tx.commit();
        // The result may be read only after the second till has finished writing it.
        second.join();
        return second.result;
    }
};

// Two sales of the same goods with their lines in opposite order lock the
// stock rows in one order: the second waits for the first and then posts.
TEST_F(PosRaces, OppositeLineOrderWithoutDeadlock)
{
    // Neither sale has a customer or a payment, so no member account is involved and the two meet
    // on the stock rows of G1 and G2.
    run(SALE("XP1", "", "0") LINE("XP1", "G1", "个", "1", "0", "'A'") LINE("XP1", "G2", "个", "1", "0", "null")
            SALE("XP2", "", "0") LINE("XP2", "G2", "个", "1", "0", "null") LINE("XP2", "G1", "个", "1", "0", "'A'"));
    EXPECT_EQ(secondTillAfterFirst(), "");
    // Both sales count: 100 - 1 - 1 = 98 and 10 - 1 - 1 = 8. If the second had worked from
    // quantities read before its wait, 99 and 9 would be left.
    EXPECT_EQ(rows(STOCK), (QStringList{"G1=A=98", "G2==8"}));
}

// Two tills pay with one card whose balance holds only one of the payments:
// the second sees the first's debit on the locked row and is refused.
TEST_F(PosRaces, OneCardTwoTills)
{
    // The sales take different goods, so they share the card's balance but no stock row. 70 and 60
    // each fit into the 100 on the card, but not together, and C1 may not overdraw.
    run(SALE("XP1", "C1", "70") LINE("XP1", "G2", "个", "1", "70", "null") PAY("XP1", "会员卡", "70")
            SALE("XP2", "C1", "60") LINE("XP2", "G1", "个", "1", "60", "'A'") PAY("XP2", "会员卡", "60"));
    // The balance in the message shows what the second till read: 100 - 70 - 60 = -30. From the
    // balance before the first payment it would have got 40 and let the sale through.
    EXPECT_EQ(secondTillAfterFirst(), "此会员的客户余额小于本次支付的金额,操作后客户余额为-30.00,会员卡不够支付!");
    // The order by 1 sorts the whole union, so the balance row comes before the sales. XP2N shows
    // that the refused sale stays unapproved, and C1=30 that only the 70 was taken.
    EXPECT_EQ(rows(BALANCE " union all select djbh || sfsh from sp_posb order by 1"),
              (QStringList{"C1=30", "XP1Y", "XP2N"}));
}

} // namespace

#undef SALE
#undef LINE
#undef EXCHANGE
#undef PAY
#undef RULE
#undef POINTS_PAY
#undef MEMBER_SALE
#undef STOCK
#undef BALANCE
#undef POINTS
#undef POINTS_HISTORY
#undef BALANCE_HISTORY
#undef POSTED
#undef SH
#undef FS
#undef ZF
