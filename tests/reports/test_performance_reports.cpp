// The salesman and department performance reports and the goods and
// customer sales reports over the shipment tables: returns count negative,
// exchanges as stored, amounts in base currency with and without tax, the
// cost of the goods sold from the line's cost price (written by the real
// approval) and the gross profit; the staff-role group and the department
// box, the summaries' groupings, the dialogs' refusals.
#include "reports/sales_report_fixture.h"

#include "platform/db/db.h"
#include "reports/performance_reports.h"
#include "shell/sp_tssx_public.h"

namespace {

using PerformanceReports = SalesReportFixture;

// A return of 2 at 10 counts negative with a positive average price; a line
// without quantity averages 0; the received money is summed once per line,
// the total not at all; unapproved and void documents are never listed.
TEST_F(PerformanceReports, PerformanceDetailSignsAndAverages)
{
    doc({.djbh = "XT01", .ze = 20, .cxyje = 20}, {"G2/个/2/10/20"});
    doc({.djbh = "XC01", .ze = 30, .cxyje = 5}, {"G2/个/0/0/0", "G1/箱/1/30/30"});
    doc({.djbh = "XH01", .bbmc = "美元", .hsl = 25, .ze = 25}, {"G2/个/5/5/25"});
    doc({.djbh = "XC02", .flags = "NN", .ze = 9}, {"G2/个/1/9/9"});
    doc({.djbh = "XC03", .flags = "YY", .ze = 9}, {"G2/个/1/9/9"});
    ReportWindow *w = open("sp_ywyyjmx_frm");
    query(w);
    EXPECT_EQ(rows(w, {"djbh", "sl", "je", "sumwqsje", "sumyqsje", "avgwqsdj", "avgyqsdj", "ze", "sumsl"}),
              (QStringList{"XC01|0|0|0|0|0|0|30|0", "XC01|1|30|30|30|30|30|30|12", "XH01|5|25|175|140|35|28|25|5",
                           "XT01|-2|-20|-20|-20|10|10|-20|-2"}));
    EXPECT_EQ(footer(w, "cxyje"), QStringLiteral("30.00")) << "5 on each of XC01's two lines, 20 of XT01";
    EXPECT_EQ(footer(w, "ze"), QString()) << "the total repeats on its lines";
    EXPECT_EQ(footer(w, "sumwqsje"), QStringLiteral("185.00"));
}

// The salesman summary: one row per combination of the four slots; either
// salesman's number finds the document, number and name of different slots
// nothing; the department reports take a department with the ones below it
// and group by the name stored on the document.
TEST_F(PerformanceReports, SalesmenAndDepartments)
{
    doc({.djbh = "XC01", .slot1 = "A/Ann", .slot2 = "B/Bob", .bmbh = "01", .bmmc = "Sales"}, {"G1/个/1/10/10"});
    doc({.djbh = "XC02", .slot1 = "A/Ann", .bmbh = "0101", .bmmc = "Team1"}, {"G1/个/1/7/7"});
    doc({.djbh = "XT01", .slot1 = "A/Ann", .bmbh = "02", .bmmc = "Store"}, {"G1/个/1/2/2"});
    doc({.djbh = "XC03", .slot1 = "B/Bob", .bmbh = "0101", .bmmc = "OldName"}, {"G1/个/1/4/4"});

    ReportWindow *sum = open("sp_ywyyjhz_frm");
    EXPECT_EQ(sum->DBGridEh1->frozenColumns(), 2);
    const QStringList salesmen{"zrxm", "kfyxm", "gdyxm", "ywyxm", "sumwqsje"};
    query(sum);
    EXPECT_EQ(rows(sum, salesmen), (QStringList{"Ann||||5", "Ann|Bob|||10", "Bob||||4"}));
    const struct {
        const char *number, *name;
        QStringList found;
    } staff[] = {
        {"B", "", {"Ann|Bob|||10", "Bob||||4"}},
        {"", "Bob", {"Ann|Bob|||10", "Bob||||4"}},
        {"B", "Bob", {"Ann|Bob|||10", "Bob||||4"}},
        {"A", "Bob", {}},
    };
    for (const auto &c : staff) {
        query(sum, [&c](ReportQueryDialog &d) {
            type(d, "Edit2", QString::fromLatin1(c.number));
            type(d, "Edit3", QString::fromLatin1(c.name));
        });
        EXPECT_EQ(rows(sum, salesmen), c.found) << c.number << "/" << c.name;
    }

    ReportWindow *dept = open("sp_bmyjhz_frm");
    EXPECT_EQ(dept->DBGridEh1->frozenColumns(), 0) << "three columns";
    query(dept, [](ReportQueryDialog &d) {
        d.setCode(QStringLiteral("Edit25"), QStringLiteral("01"));
        type(d, "Edit25", QStringLiteral("Sales"));
    });
    EXPECT_EQ(rows(dept, {"bmmc", "sumwqsje", "sumyqsje"}), (QStringList{"OldName|4|4", "Sales|10|10", "Team1|7|7"}));
    ReportWindow *detail = open("sp_bmyjmx_frm");
    query(detail);
    EXPECT_EQ(rows(detail, {"bmmc", "djbh", "sl"}),
              (QStringList{"OldName|XC03|1", "Sales|XC01|1", "Store|XT01|-1", "Team1|XC02|1"}));
}

// The approval writes each line's cost price per stock unit: 2 箱 of 12 个
// from stock costing 8 cost 192; reversed, the shipment leaves the report.
TEST_F(PerformanceReports, CostFromTheApproval)
{
    run("update sp_spb set spcbj = 8 where spbh = 'G1';"
        "insert into sp_spkcb (ckbh, spbh, kcsl, kcdj) values ('01', 'G1', 100, 8);"
        "insert into sp_xschb (djbh, kdrq, ckbh, ckmc, wldwbh, wldwmc, bbmc, ze) values"
        " ('XC01', current_date, '01', '总仓', 'K1', '一号客户', '人民币', 240);"
        "insert into sp_xschjlb (djbh, spbh, spmc, spdwmc, sl, dj, je) values ('XC01', 'G1', '螺丝', '箱', 2, 120, 240);");
    qv::callPosting(db(), QStringLiteral("xsch_sh"), {QStringLiteral("XC01")});
    ReportWindow *w = open("sp_spxsmx_frm");
    query(w);
    EXPECT_EQ(rows(w, {"djbh", "sumsl", "cbj", "sumcbje", "xsmlwqs"}), QStringList{"XC01|24|8|192|48"});
    qv::callPosting(db(), QStringLiteral("xsch_fs"), {QStringLiteral("XC01")});
    query(w);
    EXPECT_TRUE(rows(w, {"djbh"}).isEmpty());
}

// Goods sales: a return takes away quantity, amount, cost and profit; an
// exchange counts as stored; a shipment and its full return leave no
// quantity and averages 0; a line without cost has no cost and its whole
// amount as profit; the summary shows the master's present name. A shipment
// without lines leads the detail and the summary, as an empty goods number
// would.
TEST_F(PerformanceReports, GoodsSalesCostAndProfit)
{
    doc({.djbh = "XC01", .ze = 24}, {"G1/箱/1/24/24/1.5", "G2/个/2/5/10/3"});
    doc({.djbh = "XT01", .ze = 10}, {"G2/个/2/5/10/3"});
    doc({.djbh = "XH01", .ze = 6}, {"G3/个/3/2/6"});
    doc({.djbh = "XC02", .ze = 0}, {});
    run("update sp_spb set spmc = '新螺丝' where spbh = 'G1'");
    ReportWindow *w = open("sp_spxsmx_frm");
    query(w);
    EXPECT_EQ(rows(w, {"spbh", "djbh", "sl", "je", "sumsl", "cbj", "sumcbje", "sumwqsje", "xsmlwqs", "avgwqsdj", "ze"}),
              (QStringList{"|XC02|||||||0|0|0", "G1|XC01|1|24|12|1.5|18|24|6|2|24", "G2|XC01|2|10|2|3|6|10|4|5|24",
                           "G2|XT01|-2|-10|-2|3|-6|-10|-4|5|-10", "G3|XH01|3|6|3|||6|6|2|6"}));
    window.reset();
    ReportWindow *sum = open("sp_spxshz_frm");
    query(sum);
    EXPECT_EQ(rows(sum, {"spbh", "spmc", "sumsl", "sumcbje", "avgcbj", "sumwqsje", "avgwqsdj", "xsmlwqs", "xsmlyqs"}),
              (QStringList{"||||0||0|0|0", "G1|新螺丝|12|18|1.5|24|2|6|6", "G2|垫片|0|0|0|0|0|0|0",
                           "G3|螺母|3||0|6|2|6|6"}));
    EXPECT_EQ(footer(sum, "sumcbje"), QStringLiteral("18.00"));
}

// Customer sales: shipments and an exchange less a return on one row under
// the register's name, region and industry (empty for a partner gone from
// the register); the detail keeps the names on the documents, finds the old
// one, and lists by customer, date, document and goods.
TEST_F(PerformanceReports, CustomerSales)
{
    doc({.djbh = "XC02", .wldwmc = "一号旧名"}, {"G2/个/1/10/10/4", "G1/个/1/20/20/5"});
    doc({.djbh = "XC01"}, {"G2/个/3/10/30/4"});
    doc({.djbh = "XT01"}, {"G2/个/1/10/10/4"});
    doc({.djbh = "XH01"}, {"G3/个/1/5/5"});
    doc({.djbh = "XC03", .wldwbh = "K2", .wldwmc = "二号客户"}, {"G3/个/1/7/7"});
    doc({.djbh = "XC04", .wldwbh = "K9", .wldwmc = "已删客户"}, {"G3/个/1/8/8"});
    ReportWindow *sum = open("sp_khxshz_frm");
    query(sum);
    EXPECT_EQ(rows(sum, {"wldwbh", "wldwmc", "dqmc", "hymc", "sumcbje", "sumwqsje", "xsmlwqs", "xsmlyqs"}),
              (QStringList{"K1|一号客户|华东|零售|17|55|38|38", "K2|二号客户||||7|7|7", "K9|||||8|8|8"}));
    query(sum, [](ReportQueryDialog &d) { type(d, "Edit56", QStringLiteral("旧名")); });
    EXPECT_EQ(rows(sum, {"wldwbh", "wldwmc", "sumwqsje"}), QStringList{"K1|一号客户|30"});
    // with goods pictures on, 导出 still writes the grid at once
    cur_sz.sptp = 1;
    const QString base = m_home + QStringLiteral("/khxshz");
    answerSaveDialog(base);
    sum->SpeedButton78Click();
    EXPECT_TRUE(QFile::exists(base + QStringLiteral(".htm")));

    window.reset();
    ReportWindow *detail = open("sp_khxsmx_frm");
    query(detail, [](ReportQueryDialog &d) { type(d, "Edit55", QStringLiteral("K1")); });
    EXPECT_EQ(rows(detail, {"wldwmc", "djbh", "spbh"}),
              (QStringList{"一号客户|XC01|G2", "一号旧名|XC02|G1", "一号旧名|XC02|G2", "一号客户|XH01|G3",
                           "一号客户|XT01|G2"}));
}

// The summaries by salesman, department and customer and the customer trade
// analysis list the row of documents without one first.
TEST_F(PerformanceReports, RowsWithoutTheirKeyComeFirst)
{
    doc({.djbh = "XC01", .slot1 = "A/Ann", .bmbh = "01", .bmmc = "Sales", .ze = 10}, {"G1/个/1/10/10"});
    doc({.djbh = "XC02", .ze = 5}, {"G1/个/1/5/5"});
    run("update sp_xschb set wldwbh = null, zrxm = null, kfyxm = null, gdyxm = null, ywyxm = null, bmmc = null"
        " where djbh = 'XC02'");
    const struct {
        const char *report;
        QStringList fields, rows;
    } cases[] = {
        {"sp_ywyyjhz_frm", {"zrxm", "sumwqsje"}, {"|5", "Ann|10"}},
        {"sp_bmyjhz_frm", {"bmmc", "sumwqsje"}, {"|5", "Sales|10"}},
        {"sp_khxshz_frm", {"wldwbh", "sumwqsje"}, {"|5", "K1|10"}},
        {"sp_khjyfxb_frm", {"wldwbh", "ze"}, {"|5", "K1|10"}},
    };
    for (const auto &c : cases) {
        ReportWindow *w = open(c.report);
        query(w);
        EXPECT_EQ(rows(w, c.fields), c.rows) << c.report;
    }
}

// Bad input refuses with the window's message and keeps the rows; a typed
// quote is a value.
TEST_F(PerformanceReports, BadInput)
{
    doc({.djbh = "XC01", .wldwmc = "O'Brien"}, {"G1/个/1/10/10"});
    ReportWindow *w = open("sp_khxsmx_frm");
    query(w);
    ASSERT_EQ(rows(w, {"djbh"}), QStringList{"XC01"});
    const struct {
        const char *box, *text, *message;
    } refused[] = {
        {"ComboBox78", "销售出货/", "销售单据不规范!"},
        {"ComboBox120", "总仓/", "出库仓库不规范!"},
    };
    for (const auto &c : refused) {
        rec().clear();
        query(w, [&c](ReportQueryDialog &d) {
            d.clearBoxes();
            type(d, QString::fromLatin1(c.box), QString::fromUtf8(c.text));
        });
        EXPECT_EQ(rec().texts(), QStringList{QString::fromUtf8(c.message)});
        EXPECT_EQ(rows(w, {"djbh"}), QStringList{"XC01"});
    }
    query(w, [](ReportQueryDialog &d) {
        d.clearBoxes();
        type(d, "Edit56", QStringLiteral("O'B"));
    });
    EXPECT_EQ(rows(w, {"djbh"}), QStringList{"XC01"});
    query(w, [](ReportQueryDialog &d) { type(d, "ComboBox78", QStringLiteral("销售退货")); });
    EXPECT_TRUE(rows(w, {"djbh"}).isEmpty());
}

// An attribute condition tests the line's copy in the details and the goods
// master's value in the summaries; a row without value refuses.
TEST_F(PerformanceReports, AttributeConditions)
{
    qv::exec(db(), QStringLiteral("select spsx_cj('zd0003', '文字(100以内)', 'sp')"));
    define(QStringLiteral("zd0003"), QStringLiteral("产地"), QStringLiteral("文字(100以内)"), kTssxGoods);
    login();
    doc({.djbh = "XC01", .slot1 = "A/甲"}, {"G1/个/1/10/10"});
    run("update sp_xschjlb set zd0003 = '上海'; update sp_spb set zd0003 = '北京' where spbh = 'G1'");
    for (const auto &[report, onLine] : {std::pair{"sp_ywyyjmx_frm", true}, std::pair{"sp_ywyyjhz_frm", false},
                                         std::pair{"sp_spxsmx_frm", true}, std::pair{"sp_spxshz_frm", false}}) {
        SCOPED_TRACE(report);
        ReportWindow *w = open(report);
        for (const char *value : {"上海", "北京"}) {
            query(w, [value](ReportQueryDialog &d) { ASSERT_TRUE(attributeRow(d, 0, "产地", "等于", value)); });
            EXPECT_EQ(w->ADOQuery1.recordCount(), (QString::fromUtf8(value) == QStringLiteral("上海")) == onLine ? 1 : 0)
                << value;
        }
        refusesRowWithoutValue(w, "产地", "上海", "sumwqsje");
    }
}

// Currencies off: the base-currency titles lose "本位币" (the cost titles
// its bar too) and the details their currency column.
TEST_F(PerformanceReports, CurrenciesOff)
{
    cur_sz.bbmc = 0;
    ReportWindow *w = open("sp_spxsmx_frm");
    EXPECT_EQ(title(w, "sumcbje"), QStringLiteral("成本额"));
    EXPECT_EQ(title(w, "cbj"), QStringLiteral("成本价"));
    EXPECT_EQ(title(w, "avgwqsdj"), QStringLiteral("未去税|单价"));
    EXPECT_FALSE(shown(w, "bbmc"));
    ReportWindow *s = open("sp_khxshz_frm");
    EXPECT_EQ(title(s, "sumcbje"), QStringLiteral("成本额"));
    EXPECT_EQ(title(s, "xsmlyqs"), QStringLiteral("已去税|销售利润"));
    ReportWindow *p = open("sp_ywyyjhz_frm");
    EXPECT_EQ(title(p, "sumwqsje"), QStringLiteral("未去税|销售额"));
}

} // namespace
