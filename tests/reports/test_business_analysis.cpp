// The business analysis sheet 经营分析报表: a golden run over March 2024 with
// one approved document of every kind (and a saved, a void and an April one
// never counted), the April run replacing it; a table of figure cases on
// small fixtures (signs, rates, units, the rows moving up, the range); the
// finance figures and the profit; the stock value by each cost method; a
// section forced to fail; five statements a run; the dialog's dates and the
// printed range label; the printed sheet's columns, read back from its PDF.
#include "reports/report_fixture.h"

#include "platform/db/db.h"
#include "platform/db/prepared.h"
#include "platform/grid/datagrid.h"
#include "platform/report/report.h"
#include "platform/report/report_preview.h"
#include "reports/business_analysis.h"
#include "shell/checked_date_edit.h"

#include <QLabel>
#include <QRegularExpression>

// Writes documents, stock and master records straight into the tables, runs the sheet's sections
// over a date range, and compares the grid as rows of text joined with "|". The sheet is one table
// in which four column groups (cggl, xsgl, kcgl, cwgl) stand side by side and fill from the top
// independently, so a row pairs unrelated kinds. Data has to be in place before runSections or the
// query dialog's run, since the figures are computed at that moment. The table and the range label
// belong to the window and outlive a run, and several tests rely on that by running the same
// window twice.
void qv_register_reports_windows();

namespace {

using qv::reports::ReportDecl;

// Both ends of a range are whole days. 31 March 23:59 still counts for March, while 1 April 00:00
// belongs to April, and the fixtures below place records on exactly these two instants.
const QDate kMarch1(2024, 3, 1), kMarch31(2024, 3, 31), kApril1(2024, 4, 1), kApril30(2024, 4, 30);

/// The stock kinds' header tables in the sheet's order.
const char *const kStockHeaders[] = {"sp_lldb",  "sp_llghdb", "sp_scrkb", "sp_lydb",   "sp_lyghdb", "sp_wfjgckb",
                                     "sp_wfjgrkb", "sp_spdbb", "sp_kctzb", "sp_sppdb",  "sp_jrdb",   "sp_jrghdb",
                                     "sp_jcdb",  "sp_jcghdb", "sp_zsdb",  "sp_hzdb",   "sp_zzycxb", "sp_sprkb",
                                     "sp_spckb"};

// Supplies the seeding helpers and the group reader. The helpers insert rows without touching a
// window, so a test may seed before or after opening the sheet, as long as it seeds before the run
// it checks.
class BusinessAnalysis : public ReportFixture {
protected:
    void SetUp() override
    {
        ReportFixture::SetUp();
        hardwareGoods();
        // Cost price and purchase price differ for G1 (5 and 4) and for G2 (6 and 3), so a stock
        // value shows which price was used. The base currency has rate 1; 7 and 6.5 make a
        // converted amount differ from the one entered.
        run("insert into sp_bbyhlb (bbmc, bwb, hl) values ('人民币', 'Y', 1), ('美元', 'N', 7), ('港币', 'N', 6.5);"
            "update sp_spb set spcbj = case spbh when 'G1' then 5 when 'G2' then 6 else 0 end,"
            " spjj = case spbh when 'G1' then 4 when 'G2' then 3 else 0 end");
    }

    /// Document `djbh` of `header` dated `kdrq`, approved and not void
    /// unless `flags` says otherwise, with further header columns and values.
    void doc(const char *header, const char *djbh, const char *kdrq, const char *flags = "YN",
             const char *columns = "", const char *values = "")
    {
        // Table and column names cannot be bound as parameters, so they are spliced into the text
        // together with the extra values. `columns` and `values` must each begin with a comma and
        // match in number, and text values bring their own SQL quotes. `values` is read as UTF-8
        // because it carries currency names. `flags` needs both of its characters, since each is
        // read by index.
        qv::exec(db(),
                 QStringLiteral("insert into %1 (djbh, kdrq, sfsh, sfzf%2) values (:d, cast(:k as timestamp), :s, :z%3)")
                     .arg(QLatin1String(header), QLatin1String(columns), QString::fromUtf8(values)),
                 {{"d", QLatin1String(djbh)},
                  {"k", QLatin1String(kdrq)},
                  {"s", QString(QLatin1Char(flags[0]))},
                  {"z", QString(QLatin1Char(flags[1]))}});
    }
    /// A line of `spbh` in `unit` on document `djbh` of `header` (its lines
    /// table: the header's name with "jlb" for its last letter).
    void line(const char *header, const char *djbh, const char *spbh, const char *unit, const char *sl,
              const char *je, const char *columns = "", const char *values = "")
    {
        // Dropping the last letter turns "sp_cgjhb" into "sp_cgjh", and the suffix makes
        // "sp_cgjhjlb". The header name must therefore end in that one letter.
        const QString lines = QLatin1String(header).chopped(1) + QStringLiteral("jlb");
        // a stocktake's line holds its counted quantity and amount
        const QString sums = lines == QLatin1String("sp_sppdjlb") ? QStringLiteral("pdsl, pdje") : QStringLiteral("sl, je");
        // The unit is stored as given and not converted here; turning boxes into stock units is
        // left to the report. The extra `values` pass through Latin-1, unlike in doc(), so they
        // must be plain ASCII such as ", 10".
        qv::exec(db(),
                 QStringLiteral("insert into %1 (djbh, spbh, spdwmc, %4%2) values (:d, :p, :u, cast(:sl as numeric),"
                                " cast(:je as numeric)%3)")
                     .arg(lines, QLatin1String(columns), QLatin1String(values), sums),
                 {{"d", QLatin1String(djbh)},
                  {"p", QLatin1String(spbh)},
                  {"u", QString::fromUtf8(unit)},
                  {"sl", QLatin1String(sl)},
                  {"je", QLatin1String(je)}});
    }

    ReportWindow *openSheet() { return open("sp_jyfxbb_frm"); }

    /// One group's rows "name|quantity|amount|count" from the top, down to its last figure.
    static QStringList group(ReportWindow *w, const char *prefix)
    {
        // The four fields of a group share its prefix and differ in their endings, so "cggl" gives
        // cgglmc, cgglsl, cgglje and cggljls.
        const QString p = QLatin1String(prefix);
        QStringList out = rows(w, {p + "mc", p + "sl", p + "je", p + "jls"});
        // A group shorter than its neighbours has blank cells down to the table's end, and four
        // blank cells join to "|||". Just the trailing ones are dropped, so a gap inside a group
        // stays visible and fails the comparison.
        while (!out.isEmpty() && out.last() == QLatin1String("|||"))
            out.removeLast();
        return out;
    }

    /// March: one approved document of every kind, a saved, a void and an
    /// April receipt; stock of G1 and G2; vouchers, recharges, a partner and
    /// a goods created in the range.
    void marchFixture()
    {
        // Mid-month, so the documents using it stay clear of both range ends. The boundary cases
        // have their own dates below.
        const char *const day = "2024-03-15 10:00";
        for (const char *h : {"sp_cgsqb", "sp_cgddb"}) {
            doc(h, h == QLatin1String("sp_cgsqb") ? "CS1" : "CD1", day);
            line(h, h == QLatin1String("sp_cgsqb") ? "CS1" : "CD1", "G2", "个", "2", "30");
        }
        // Two conversions meet in this receipt: 1 箱 of G1 becomes 12 个, and 120 at rate 7 becomes
        // 840.
        doc("sp_cgjhb", "CJ1", day, "YN", ", bbmc", ", '美元'");
        line("sp_cgjhb", "CJ1", "G1", "箱", "1", "120"); // 12 个 at rate 7
        // Both share the receipts' table; the number's prefix alone makes them a return and an
        // exchange. Entered as positive 2 and 30, they are expected on the sheet as -2 and -30.
        for (const char *djbh : {"CT1", "CH1"}) {
            doc("sp_cgjhb", djbh, day);
            line("sp_cgjhb", djbh, "G2", "个", "2", "30");
        }
        // never counted: saved, void, April
        for (const auto &[djbh, kdrq, flags] : {std::tuple{"CJ2", day, "NN"}, std::tuple{"CJ3", day, "YY"},
                                               std::tuple{"CJ4", "2024-04-01 00:00", "YN"}}) {
            // Each of the three fails a single condition: CJ2 is not approved, CJ3 is void, CJ4 is
            // dated at the first instant of April. CJ4 is also the receipt that the April run has
            // to find.
            doc("sp_cgjhb", djbh, kdrq, flags);
            line("sp_cgjhb", djbh, "G2", "个", "2", "30");
        }
        // the quotation on the last day of the range
        doc("sp_xsbjb", "XB1", "2024-03-31 23:59");
        // Its date, one minute before midnight, would be lost if the range ended at the start of
        // 31 March.
        line("sp_xsbjb", "XB1", "G2", "个", "2", "30");
        doc("sp_xsddb", "XD1", day);
        line("sp_xsddb", "XD1", "G2", "个", "2", "30");
        // The 'Y' in czkh marks this shipment as paid from the stored value, which is what later
        // excludes the voucher SK2 that refers to it. The shipment itself still counts as a sale.
        doc("sp_xschb", "XC1", day, "YN", ", czkh", ", 'Y'");
        // cbj is the cost of one unit, so this line adds 2 × 10 = 20 to the cost figure. With 30
        // from the POS sale, -10 from the return and 20 from the exchange, the cost comes to 60.
        line("sp_xschb", "XC1", "G2", "个", "2", "30", ", cbj", ", 10");
        doc("sp_xschb", "XT1", day);
        line("sp_xschb", "XT1", "G2", "个", "1", "15", ", cbj", ", 10");
        doc("sp_xschb", "XH1", day);
        line("sp_xschb", "XH1", "G2", "个", "2", "30", ", cbj", ", 10");
        doc("sp_posb", "XP1", day);
        line("sp_posb", "XP1", "G2", "个", "3", "45", ", cbj", ", 10");
        int n = 0;
        for (const char *h : kStockHeaders) {
            // Numbers run K1 to K19 in the order of kStockHeaders, so the assembly sp_zzycxb is
            // K17. The insert after the loop relies on that position; reordering the list means
            // changing it there too.
            const QByteArray djbh = "K" + QByteArray::number(++n);
            const bool dollars = h == QLatin1String("sp_wfjgckb");
            doc(h, djbh.constData(), day, "YN", dollars ? ", bbmc" : "", dollars ? ", '美元'" : "");
            const bool counted = h == QLatin1String("sp_sppdb");
            // The stocktake gets 4 and 60 where the others get 2 and 30, so its row can be told
            // apart from its neighbours. The dollar document turns into 2 and 210.
            line(h, djbh.constData(), "G2", "个", counted ? "4" : "2", counted ? "60" : "30");
        }
        // the assembly's taken-in goods are not read
        run("insert into sp_zzycxjl02b (djbh, spbh, spdwmc, sl, je) values ('K17', 'G2', '个', 5, 75)");
        // The rows' own costs would give 10 × 3 + 20 × 4 = 110, not the expected 170, so the run
        // also shows that they are not used without a cost method having been chosen here.
        run("insert into sp_spkcb (ckbh, spbh, kcsl, kcdj) values ('01', 'G1', 10, 3), ('02', 'G2', 20, 4)");
        // the voucher of the shipment paid from the stored value is left out
        doc("sp_skdb", "SK1", day, "YN", ", ze, yddh", ", 100, 'XD1'");
        // Its yddh names XC1, the shipment with czkh 'Y', so its 50 stays out. SK1 names the order
        // XD1 and its 100 counts.
        doc("sp_skdb", "SK2", day, "YN", ", ze, yddh", ", 50, 'XC1'");
        doc("sp_pos_hyczjlb", "XY1", day, "YN", ", czje", ", 200");
        // This table takes no approval flags, unlike the POS recharges above. The 10 are dollars
        // and appear as 70.
        run("insert into sp_wldw_hyczjlb (wldwbh, bbmc, kdrq, cz) values ('K1', '美元', '2024-03-15 10:00', 10)");
        doc("sp_fkdb", "FK1", day, "YN", ", ze", ", 80");
        // One partner falls in each month, so each run finds exactly one. G3 is created in the
        // last minute of March, so it counts there and no longer in April.
        run("insert into sp_wldwb (wldwbh, wldwmc, ty, cj_rq) values ('K1', '东方', 'N', '2024-03-05 09:00'),"
            " ('K2', '西城', 'N', '2024-04-02 09:00');"
            "update sp_spb set cj_rq = '2024-03-31 23:59' where spbh = 'G3'");
    }
};

/// Zips the groups' rows into the table's rows.
QStringList sheet(const QList<QStringList> &groups)
{
    // The longest group decides the number of rows. In March that is the stock group with 20 rows:
    // nineteen document kinds and the stock value.
    qsizetype n = 0;
    for (const QStringList &g : groups)
        n = std::max(n, g.size());
    QStringList out;
    for (qsizetype i = 0; i < n; ++i) {
        QStringList cells;
        // A group that has run out still contributes four empty cells, so the columns of the
        // groups after it keep their places.
        for (const QStringList &g : groups)
            cells << (i < g.size() ? g[i] : QStringLiteral("|||"));
        out << cells.join(QLatin1Char('|'));
    }
    return out;
}

// The second run uses the same window on purpose: a figure left over from March would show up in
// the single row expected for April.
TEST_F(BusinessAnalysis, GoldenMarchRunAndTheAprilRunReplacingIt)
{
    marchFixture();
    ReportWindow *w = openSheet();
    ASSERT_TRUE(w->runSections(kMarch1, kMarch31)) << rec().texts().join('|').toStdString();
    // The receipt row holds CJ1 alone, which proves that CJ2, CJ3 and CJ4 were kept out; any of
    // them would raise both the count and the quantity.
    const QStringList purchase{"采购申请|2|30|1", "采购订单|2|30|1", "采购进货|12|840|1", "采购退货|-2|-30|1",
                               "采购换货|-2|-30|1"};
    const QStringList sales{"销售报价|2|30|1", "销售订单|2|30|1", "销售出货|2|30|1",
                            "POS销售|3|45|1",  "销售退货|-1|-15|1", "销售换货|2|30|1"};
    QStringList stock;
    const char *const names[] = {"领料单", "领料归还单", "生产入库", "领用单", "领用归还单", "外发加工出库", "外发加工入库",
                                 "商品调拨", "库存调整", "商品盘点", "借入单", "借入归还单", "借出单", "借出归还单",
                                 "赠送单", "获赠单", "组装与拆卸", "其它入库", "其它出库"};
    for (const char *name : names)
        stock << QString::fromUtf8(name) + (QString::fromUtf8(name) == "外发加工出库" ? "|2|210|1"
                                            : QString::fromUtf8(name) == "商品盘点" ? "|4|60|1"
                                                                                    : "|2|30|1");
    stock << "当前库存成本|30|170|2"; // 10 × 5 + 20 × 6 at the goods' cost price
    // 销售额 is 30 + 45 - 15 + 30 = 90 from the sales group's last four kinds, so quotations and
    // orders do not enter it. Less the cost of 60 this leaves a profit of 30. These three rows
    // carry a count of 0.
    const QStringList finance{"收款-收款单|0|100|1", "收款-POS会员充值|0|200|1", "收款-客户充值|0|70|1",
                              "付款-付款单|0|80|1",  "销售额|0|90|0",            "成本额|0|60|0",
                              "利润|0|30|0",        "新增往来单位|0|0|1",       "新增商品|0|0|1"};
    EXPECT_EQ(rows(w, {"cgglmc", "cgglsl", "cgglje", "cggljls", "xsglmc", "xsglsl", "xsglje", "xsgljls", "kcglmc",
                       "kcglsl", "kcglje", "kcgljls", "cwglmc", "cwglsl", "cwglje", "cwgljls"}),
              sheet({purchase, sales, stock, finance}));
    EXPECT_EQ(w->rangeLabel(), "[2024-03-01到2024-03-31共31天]");
    qv::DataGrid *g = w->DBGridEh1;
    auto footer = [g](const char *field) { return g->footerText(g->columnByField(field)->index(), 1); };
    // The total adds the signed amounts: 30 + 30 + 840 - 30 - 30 = 840.
    EXPECT_EQ(footer("cgglje"), "840.00");

    // April: the receipt dated 1 April and the partner of 2 April; every March figure goes
    ASSERT_TRUE(w->runSections(kApril1, kApril30));
    // The stock value comes out as in March because it reads the present stock and takes no date.
    // Of the sales group just the name column is compared, and it has to be blank.
    EXPECT_EQ(rows(w, {"cgglmc", "cgglsl", "cgglje", "cggljls", "xsglmc", "kcglmc", "kcglsl", "kcglje", "kcgljls",
                       "cwglmc", "cwglsl", "cwglje", "cwgljls"}),
              QStringList{"采购进货|2|30|1||当前库存成本|30|170|2|新增往来单位|0|0|1"});
    EXPECT_EQ(w->rangeLabel(), "[2024-04-01到2024-04-30共30天]");
    EXPECT_EQ(footer("cgglje"), "30.00");
    EXPECT_EQ(footer("kcglje"), "170.00");
}

// The parameter is an index into figureCases(), and the test traces the case's name so that a
// failure can be recognised. The using-declarations make protected helpers public, because the
// seeds are free lambdas and not members.
class BusinessFigures : public BusinessAnalysis, public ::testing::WithParamInterface<int> {
public:
    // the fixture's helpers, for the cases' seeds
    using BusinessAnalysis::doc;
    using BusinessAnalysis::line;
    using BusinessAnalysis::run;
};

/// A case on a small fixture: what it adds, the range, one group's rows.
struct FigureCase {
    // One case compares the rows of one group, given by its prefix in `group`; `label` is checked
    // as well when it is set. `expected` lists the whole group, so an unwanted extra row fails
    // too.
    const char *name;
    std::function<void(BusinessFigures &)> seed;
    QDate from, to;
    const char *group;
    QStringList expected;
    const char *label = nullptr;
};

const QList<FigureCase> &figureCases()
{
    // The seeds outlive this call inside a static list, so they capture this pointer by value. It
    // points to a string literal, which lasts as long as the program.
    const char *const day = "2024-03-10 12:00";
    static const QList<FigureCase> cases{
        {"purchase return negative",
         [day](BusinessFigures &f) {
             // The line is entered with positive figures; the minus in the expected row comes from
             // the report, by the CT prefix.
             f.doc("sp_cgjhb", "CT1", day);
             f.line("sp_cgjhb", "CT1", "G2", "个", "5", "100");
         },
         kMarch1, kMarch31, "cggl", {"采购退货|-5|-100|1"}},
        {"sales exchange positive",
         [day](BusinessFigures &f) {
             // A sales exchange keeps its sign, whereas a purchase exchange (CH1 in the March
             // fixture) is negative.
             f.doc("sp_xschb", "XH1", day);
             f.line("sp_xschb", "XH1", "G2", "个", "5", "100");
         },
         kMarch1, kMarch31, "xsgl", {"销售换货|5|100|1"}},
        {"receipts at their currency's rate, 1 without a rate row",
         [day](BusinessFigures &f) {
             // 英镑 has no row in the currency table, so its amount is taken at 1: 100 × 7 + 10 × 1
             // = 710. The document must not drop out for want of a rate, hence a quantity of 6 and
             // a count of 2.
             f.doc("sp_cgjhb", "CJ1", day, "YN", ", bbmc", ", '美元'");
             f.line("sp_cgjhb", "CJ1", "G2", "个", "5", "100");
             f.doc("sp_cgjhb", "CJ2", day, "YN", ", bbmc", ", '英镑'");
             f.line("sp_cgjhb", "CJ2", "G2", "个", "1", "10");
         },
         kMarch1, kMarch31, "cggl", {"采购进货|6|710|2"}},
        {"transfers, adjustments and stocktakes take no rate; 2 箱 on a receipt are 24",
         [day](BusinessFigures &f) {
             f.doc("sp_spdbb", "DB1", day);
             f.line("sp_spdbb", "DB1", "G2", "个", "5", "100");
             f.doc("sp_kctzb", "TZ1", day);
             f.line("sp_kctzb", "TZ1", "G2", "个", "5", "100");
             f.doc("sp_sppdb", "PD1", day);
             f.line("sp_sppdb", "PD1", "G2", "个", "5", "100");
             f.doc("sp_sprkb", "RK1", day, "YN", ", bbmc", ", '人民币'");
             f.line("sp_sprkb", "RK1", "G1", "箱", "2", "100");
         },
         kMarch1, kMarch31, "kcgl", {"商品调拨|5|100|1", "库存调整|5|100|1", "商品盘点|5|100|1", "其它入库|24|100|1"}},
        {"a kind without documents has no row: the next moves up",
         [day](BusinessFigures &f) {
             // The order's row must be the group's first, although requests come before orders on
             // the sheet. The request seeded next lies in April and so has no figure for March.
             f.doc("sp_cgddb", "CD1", day);
             f.line("sp_cgddb", "CD1", "G2", "个", "1", "10");
             f.doc("sp_cgsqb", "CS1", "2024-04-10 12:00");
             f.line("sp_cgsqb", "CS1", "G2", "个", "1", "10");
         },
         kMarch1, kMarch31, "cggl", {"采购订单|1|10|1"}},
        {"a document without lines adds 0",
         [day](BusinessFigures &f) { f.doc("sp_cgddb", "CD1", day); }, kMarch1,
         kMarch31, "cggl", {"采购订单|0|0|1"}},
        {"one day", [](BusinessFigures &) {}, kMarch1, kMarch1, "cggl", {}, "[2024-03-01到2024-03-01共1天]"},
        {"end before start: no document or new-record figure, the stock value still",
         [day](BusinessFigures &f) {
             // The transfer lies on 10 March, so it would be counted if the two ends were swapped.
             // The day count is 5 - 10 + 1 = -4, and the stock value is 2 × 6 = 12 whatever the
             // dates.
             f.doc("sp_spdbb", "DB1", day);
             f.line("sp_spdbb", "DB1", "G2", "个", "5", "100");
             f.run("insert into sp_spkcb (ckbh, spbh, kcsl, kcdj) values ('01', 'G2', 2, 1);"
                   "update sp_spb set cj_rq = '2024-03-07 12:00'");
         },
         QDate(2024, 3, 10), QDate(2024, 3, 5), "kcgl", {"当前库存成本|2|12|1"}, "[2024-03-10到2024-03-05共-4天]"},
        // finance
        {"profit right below the cost",
         [day](BusinessFigures &f) {
             // 10 pieces at a unit cost of 60 make 600, which leaves 400 of the 1000. With no
             // vouchers or new records in the range, the three rows move to the top of the group.
             f.doc("sp_xschb", "XC1", day);
             f.line("sp_xschb", "XC1", "G2", "个", "10", "1000", ", cbj", ", 60");
         },
         kMarch1, kMarch31, "cwgl", {"销售额|0|1000|0", "成本额|0|600|0", "利润|0|400|0"}},
        {"vouchers: one for a stored-value shipment left out, one for an order counted",
         [day](BusinessFigures &f) {
             // The shipment is dated in February, outside the range, so it adds no sales figure,
             // yet its voucher must still be recognised as a stored-value one. The lookup
             // therefore cannot be limited to shipments of the range.
             f.doc("sp_xschb", "XC1", "2024-02-10 12:00", "YN", ", czkh", ", 'Y'");
             f.doc("sp_skdb", "SK1", day, "YN", ", ze, yddh", ", 100, 'XC1'");
             f.doc("sp_skdb", "SK2", day, "YN", ", ze, yddh", ", 40, 'XD1'");
         },
         kMarch1, kMarch31, "cwgl", {"收款-收款单|0|40|1"}},
        {"two customer recharges at rate 6.5",
         [](BusinessFigures &f) {
             // Both rows are added before they are shown: (10 + 20) × 6.5 = 195, with a count of
             // 2.
             f.run(
                 "insert into sp_wldw_hyczjlb (wldwbh, bbmc, kdrq, cz) values"
                 " ('K1', '港币', '2024-03-02 10:00', 10), ('K1', '港币', '2024-03-03 10:00', 20)");
         },
         kMarch1, kMarch31, "cwgl", {"收款-客户充值|0|195|2"}},
        {"partners and goods created on 31 March at 23:59 counted, on 1 April not",
         [](BusinessFigures &f) {
             // The update gives all goods a creation time, so those set up by the fixture cannot
             // add to the count. G1 falls in the last minute of March, the rest at midnight after
             // it.
             f.run(
                 "insert into sp_wldwb (wldwbh, wldwmc, ty, cj_rq) values ('K1', '东方', 'N', '2024-03-31 23:59'),"
                 " ('K2', '西城', 'N', '2024-04-01 00:00');"
                 "update sp_spb set cj_rq = case spbh when 'G1' then timestamp '2024-03-31 23:59'"
                 " else timestamp '2024-04-01 00:00' end");
         },
         kMarch1, kMarch31, "cwgl", {"新增往来单位|0|0|1", "新增商品|0|0|1"}},
    };
    return cases;
}

TEST_P(BusinessFigures, FigureCase)
{
    const FigureCase &c = figureCases()[GetParam()];
    SCOPED_TRACE(c.name);
    // The seed runs on top of what SetUp wrote and before the sheet is run. A fresh fixture object
    // per case keeps the cases' members apart.
    c.seed(*this);
    ReportWindow *w = openSheet();
    ASSERT_TRUE(w->runSections(c.from, c.to)) << rec().texts().join('|').toStdString();
    EXPECT_EQ(group(w, c.group), c.expected);
    if (c.label) {
        EXPECT_EQ(w->rangeLabel(), QString::fromUtf8(c.label));
    }
}

// The range's end is exclusive and follows the list's size, so a case added to the list runs
// without a change here.
INSTANTIATE_TEST_SUITE_P(Cases, BusinessFigures, ::testing::Range(0, int(figureCases().size())));

TEST_F(BusinessAnalysis, StockValueByEachCostMethodOverTwoWarehouses)
{
    // G1 lies in two warehouses at different costs, giving three stock rows for two goods. The
    // expected count of 2 shows that goods are counted, not rows.
    run("insert into sp_spkcb (ckbh, spbh, kcsl, kcdj) values ('01', 'G1', 10, 3), ('02', 'G1', 5, 2),"
        " ('02', 'G2', 20, 5)");
    ReportWindow *w = openSheet();
    // goods cost price 5 and 6, purchase price 4 and 3, the stock rows' own cost
    for (const auto &[method, value] : {std::pair{"商品成本价", "35|195|2"}, std::pair{"商品进价", "35|120|2"},
                                        std::pair{"移动加权平均", "35|140|2"}}) {
        // For 15 of G1 and 20 of G2 the values are 15 × 5 + 20 × 6 = 195 at cost price, 15 × 4 +
        // 20 × 3 = 120 at purchase price, and 10 × 3 + 5 × 2 + 20 × 5 = 140 at the rows' own cost.
        SCOPED_TRACE(method);
        // The upsert works whether or not the setting already has a row, and on later passes it
        // replaces the method. The window stays open meanwhile, so the method has to be read anew
        // at each run.
        qv::exec(db(),
                 QStringLiteral("insert into sp_szb (gjz, mc) values ('spcbjsfs', :m)"
                                " on conflict (gjz) do update set mc = excluded.mc"),
                 {{"m", QString::fromUtf8(method)}});
        ASSERT_TRUE(w->runSections(kMarch1, kMarch31));
        EXPECT_EQ(group(w, "kcgl"), QStringList{QStringLiteral("当前库存成本|") + QString::fromUtf8(value)});
    }
    // The method is still 移动加权平均 from the loop's last pass, so the value is 10 × 3 + 20 × 5 = 130.
    // G1 remains in the count through its other warehouse.
    run("update sp_spkcb set kcsl = 0 where spbh = 'G1' and ckbh = '02'");
    ASSERT_TRUE(w->runSections(kMarch1, kMarch31));
    EXPECT_EQ(group(w, "kcgl"), QStringList{"当前库存成本|30|130|2"});

    // no stock at all: no stock value row, the finance figures and the label still come
    run("delete from sp_spkcb;"
        "insert into sp_fkdb (djbh, kdrq, sfsh, sfzf, ze) values ('FK1', '2024-03-03 10:00', 'Y', 'N', 80)");
    ASSERT_TRUE(w->runSections(kMarch1, kMarch31));
    EXPECT_EQ(group(w, "kcgl"), QStringList{});
    EXPECT_EQ(group(w, "cwgl"), QStringList{"付款-付款单|0|80|1"});
    EXPECT_EQ(w->rangeLabel(), "[2024-03-01到2024-03-31共31天]");
}

TEST_F(BusinessAnalysis, AFailingSectionKeepsWhatWasWrittenAndRunsNoLaterSection)
{
    marchFixture();
    ReportWindow *w = openSheet();
    // A complete April run comes first, so the table and the label hold something that the failing
    // run can be measured against.
    ASSERT_TRUE(w->runSections(kApril1, kApril30));
    // the stock section's statement breaks: a table it reads is gone
    run("alter table sp_sppdjlb rename to sp_sppdjlb_gone");
    // Clears the messages recorded so far, so the comparison below sees those of the failing run
    // alone.
    rec().clear();
    EXPECT_FALSE(w->runSections(kMarch1, kMarch31));
    EXPECT_EQ(rec().texts(), QStringList{"查询库存管理时出现错误!"});
    // purchase and sales written; no stock, stock value or finance figure
    EXPECT_EQ(group(w, "cggl").size(), 5);
    EXPECT_EQ(group(w, "xsgl").size(), 6);
    // April had left a stock value here, so an empty group shows that the old figures were cleared
    // before the failure and not kept.
    EXPECT_EQ(group(w, "kcgl"), QStringList{});
    EXPECT_EQ(group(w, "cwgl"), QStringList{});
    // The label still names April although purchase and sales now hold March figures: it changes
    // when a run succeeds.
    EXPECT_EQ(w->rangeLabel(), "[2024-04-01到2024-04-30共30天]");
    run("alter table sp_sppdjlb_gone rename to sp_sppdjlb");
}

TEST_F(BusinessAnalysis, FiveStatementsARunWhateverTheRangeAndTheData)
{
    ReportWindow *w = openSheet();
    for (const auto &[from, to] : {std::pair{kMarch1, kMarch31}, std::pair{kMarch1, kMarch1}}) {
        // The counter is cumulative, so it is read just before the run and the difference is
        // compared. Opening the window stays outside the measurement.
        const quint64 before = qv::roundTrips();
        ASSERT_TRUE(w->runSections(from, to));
        EXPECT_EQ(qv::roundTrips() - before, 5u);
    }
    // The fixture sends many statements of its own, so it is placed before the counter is read.
    // With all kinds filled the run must still need five, which rules out a query per kind or per
    // document.
    marchFixture();
    const quint64 before = qv::roundTrips();
    ASSERT_TRUE(w->runSections(kMarch1, kMarch31));
    EXPECT_EQ(qv::roundTrips() - before, 5u);
}

TEST_F(BusinessAnalysis, DialogDatesAndThePrintedRangeLabel)
{
    marchFixture();
    qv_register_reports_windows();
    qv::ReportHost host(nullptr);
    qv::setReportHost(&host);
    ReportWindow *w = openFromMenu(declared("sp_jyfxbb_frm"));
    ASSERT_NE(w, nullptr);
    query(w, [](ReportQueryDialog &q) {
        // 日期 Label10, 到 Label12 between the pickers
        for (const auto &[label, text] : {std::pair{"Label10", "日期"}, std::pair{"Label12", "到"}}) {
            auto *l = q.findChild<QLabel *>(QLatin1String(label));
            ASSERT_NE(l, nullptr) << label;
            EXPECT_EQ(l->text(), QString::fromUtf8(text));
        }
        for (const char *name : {"DateTimePicker1", "DateTimePicker2"}) {
            // With the check boxes hidden the user has no way to switch a date off, so the range
            // has both its ends.
            EXPECT_TRUE(q.dateBox(name)->checkBox()->isHidden());
            EXPECT_EQ(q.dateBox(name)->date(), QDate::currentDate());
        }
        q.dateBox("DateTimePicker1")->setDate(kMarch1);
        q.dateBox("DateTimePicker2")->setDate(kMarch31);
    });
    EXPECT_EQ(w->rangeLabel(), "[2024-03-01到2024-03-31共31天]");
    QDate kept;
    // The dialog is opened again on the same window and merely read, so it shows the dates it
    // kept; the run that follows repeats March.
    query(w, [&kept](ReportQueryDialog &q) { kept = q.dateBox("DateTimePicker2")->date(); });
    EXPECT_EQ(kept, kMarch31);

    // the shipped template names the label's memo and draws the groups over their columns
    const QString tpl = qv::scalar(db(), "select convert_from(mrbb, 'UTF8') from sp_reportb where bbbh = 'sp_jyfxbb_frm'")
                            .toString();
    EXPECT_TRUE(tpl.contains("\"YMemosj\"")) << tpl.toStdString();
    EXPECT_TRUE(tpl.contains("\"text\": \"财务管理/其它\"")) << tpl.toStdString();
    const QStringList texts = printedTexts(w, host);
    EXPECT_TRUE(texts.contains("[2024-03-01到2024-03-31共31天]")) << texts.join('|').toStdString();
    EXPECT_TRUE(texts.contains("管理员"));

    // a new window's dialog starts at today again
    w->close();
    qvtest::pump();
    w = openFromMenu(declared("sp_jyfxbb_frm"));
    ASSERT_NE(w, nullptr);
    // Nothing is set this time, so the run uses the dialog's first dates. That is why the label
    // below covers today alone and counts 1 day.
    query(w, [&kept](ReportQueryDialog &q) { kept = q.dateBox("DateTimePicker1")->date(); });
    EXPECT_EQ(kept, QDate::currentDate());
    EXPECT_EQ(w->rangeLabel(), "[" + QDate::currentDate().toString("yyyy-MM-dd") + "到" +
                                   QDate::currentDate().toString("yyyy-MM-dd") + "共1天]");
    w->close();
    qvtest::pump();
}

// 打印 and 导出PDF: every group prints its four columns, the finance group's
// count too (8 partners new in March), read back from the PDF as printed.
TEST_F(BusinessAnalysis, ThePrintedSheetCarriesEveryGroupsCount)
{
    marchFixture();
    // Seven partners join K1, who was created on 5 March, which makes 8; K2 of April stays out. An
    // 8 is easy to tell from the 1 found in the other counts.
    run("insert into sp_wldwb (wldwbh, wldwmc, ty, cj_rq)"
        " select 'N' || n, '新客' || n, 'N', timestamp '2024-03-20 09:00' from generate_series(1, 7) as n");
    qv_register_reports_windows();
    qv::ReportHost host(nullptr);
    qv::setReportHost(&host);
    ReportWindow *w = openFromMenu(declared("sp_jyfxbb_frm"));
    ASSERT_NE(w, nullptr);
    query(w, [](ReportQueryDialog &q) {
        q.dateBox("DateTimePicker1")->setDate(kMarch1);
        q.dateBox("DateTimePicker2")->setDate(kMarch31);
    });
    EXPECT_EQ(group(w, "cwgl").filter("新增往来单位"), QStringList{"新增往来单位|0|0|8"});

    const QString pdf = qvtest::tempDir() + QStringLiteral("/jyfxbb.pdf");
    QStringList printed;
    qv::PreparedPage last;
    // Texts and last page are copied while the preview is at hand, because they are compared after
    // printing has returned. The PDF is exported from the same preview, so both checks concern the
    // same prepared pages.
    rec().onModal = [&](QDialog *d) {
        if (auto *preview = qobject_cast<qv::ReportPreview *>(d)) {
            printed = preview->prepared().texts();
            last = preview->prepared().pages.last();
            EXPECT_TRUE(preview->exportPdf(pdf));
        }
        return 0;
    };
    w->N60Click();
    // The handler captures this test's local variables by reference, so it is removed before they
    // go out of scope.
    rec().onModal = nullptr;
    for (const char *title : {"采购管理", "销售管理", "库存管理", "财务管理/其它"})
        EXPECT_TRUE(printed.contains(QString::fromUtf8(title))) << title;
    // Four headings, one for each group; a group printed without its count column would lower the
    // number.
    EXPECT_EQ(printed.count("记录数"), 4) << printed.join('|').toStdString();
    // the summary prints what the grid's footer shows, each total under its own column
    EXPECT_FALSE(printed.contains(QStringLiteral("合计金额："))) << printed.join('|').toStdString();
    qv::DataGrid *grid = w->DBGridEh1;
    for (const char *field : {"cgglsl", "cgglje", "xsglsl", "xsglje", "kcglje", "cwglje"}) {
        qv::DataGridColumn *c = grid->columnByField(QString::fromLatin1(field));
        ASSERT_NE(c, nullptr) << field;
        // The template numbers its items from 1 and the grid its columns from 0, hence the added
        // 1: the column with index 2 belongs to Sum3 and Cell3.
        const qv::PreparedItem *sum = last.find(QStringLiteral("Sum%1").arg(c->index() + 1));
        ASSERT_NE(sum, nullptr) << field;
        EXPECT_EQ(sum->text, grid->footerText(c->index(), grid->footerRowCount() - 1)) << field;
        const qv::PreparedItem *cell = last.find(QStringLiteral("Cell%1").arg(c->index() + 1));
        ASSERT_NE(cell, nullptr) << field;
        // Equal left edges tie each total to its own column, which the matching text alone would
        // not show.
        EXPECT_DOUBLE_EQ(sum->rect.left(), cell->rect.left()) << field;
    }
    // a count stands right-aligned in its own column
    const qv::DataGridColumn *count = grid->columnByField(QStringLiteral("cwgljls"));
    const qv::PreparedItem *countCell = last.find(QStringLiteral("Cell%1").arg(count->index() + 1));
    ASSERT_NE(countCell, nullptr);
    EXPECT_EQ(countCell->halign, int(Qt::AlignRight));
    const QString text = qvtest::pdfText(pdf);
    // Without the tool the PDF cannot be read back, and the test is reported as skipped. The
    // checks on the prepared pages have already run by then.
    if (text.isNull())
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    // The spacing between cells depends on how the text is extracted, so any run of blanks is
    // accepted. The closing group demands a blank or the end after the 8, so that 80 or 8.00 does
    // not match.
    const QRegularExpression row(QStringLiteral("新增往来单位\\s+0\\s+0\\.00\\s+8(\\s|$)"));
    EXPECT_TRUE(text.contains(row)) << text.toStdString();
    w->close();
    qvtest::pump();
}

} // namespace
