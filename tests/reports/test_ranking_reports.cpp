// The goods and customer rankings and the trade analyses: largest first,
// ties by number, a missing measure last, a loss below every profit; the
// category, region and industry tested on the registers' present codes;
// the trade analyses' counts, extremes and latest document (the one saved
// last); the supplier analysis over purchase receipts alone.
#include "reports/sales_report_fixture.h"

#include "platform/db/db.h"
#include "reports/ranking_reports.h"
#include "shell/checked_date_edit.h"

#include <QTest>

namespace {

class RankingReports : public SalesReportFixture {
protected:
    /// Both dates of the dialog: the first from `from` (ticked unless
    /// invalid), the second unticked.
    static void openEnded(ReportQueryDialog &d, const QDate &from)
    {
        d.dateBox(QStringLiteral("DateTimePicker1"))->setChecked(from.isValid());
        if (from.isValid())
            d.dateBox(QStringLiteral("DateTimePicker1"))->setDate(from);
        d.dateBox(QStringLiteral("DateTimePicker2"))->setChecked(false);
    }
};

// One fixture, one case a row: quantities in stock units with returns
// taken away and exchanges added, ties by goods number, no quantity last;
// the amount and profit rankings; kinds, categories and dates.
TEST_F(RankingReports, GoodsRankings)
{
    run("insert into sp_spb (spbh, spmc, spdwmc, spflbh, spty) values ('G4', '垫圈', '个', '0201', 'N')");
    doc({.djbh = "XC01"}, {"G1/箱/1/120/120/12", "G2/个/10/5/50/1"});
    doc({.djbh = "XT01"}, {"G2/个/4/5/20/1"});
    doc({.djbh = "XT02"}, {"G1/个/1/10/10/12"});
    doc({.djbh = "XH01"}, {"G2/个/3/5/15/1"});
    doc({.djbh = "XC02", .bbmc = "欧元"}, {"G3/个/9/1/9"}); // no rate row: rate 1, no cost
    doc({.djbh = "XC03"}, {"G4/个//1/1"});                  // no quantity
    doc({.djbh = "XC04", .flags = "NN"}, {"G3/个/100/1/100"});
    doc({.djbh = "XC05", .flags = "YY"}, {"G3/个/100/1/100"});
    doc({.djbh = "XC06", .kdrq = today.addDays(-40).startOfDay()}, {"G3/个/5/1/5"});
    run("update sp_spb set spflbh = '0103' where spbh = 'G3'"); // moved since the sale

    const QStringList base{"G1|11", "G2|9", "G3|9", "G4|"};
    const struct {
        const char *report;
        QStringList fields;
        std::function<void(ReportQueryDialog &)> fill;
        QStringList expected;
    } cases[] = {
        {"sp_spxslphb_frm", {"spbh", "sumsl"}, {}, base},
        {"sp_spxslphb_frm", {"spbh", "sumsl"},
         [](ReportQueryDialog &d) { type(d, "ComboBox78", QStringLiteral("销售退货")); }, {"G1|-1", "G2|-4"}},
        {"sp_spxslphb_frm", {"spbh", "sumsl"},
         [](ReportQueryDialog &d) {
             d.clearBoxes();
             d.setCode(QStringLiteral("Edit54"), QStringLiteral("01"));
             type(d, "Edit54", QStringLiteral("一类"));
             openEnded(d, QDate::currentDate().addDays(-40));
         },
         {"G3|14", "G1|11", "G2|9"}},
        {"sp_spxslphb_frm", {"spbh", "sumsl"},
         [](ReportQueryDialog &d) {
             d.clearBoxes();
             openEnded(d, QDate::currentDate().addDays(-39));
         },
         base},
        {"sp_spxslphb_frm", {"spbh", "sumsl"}, [](ReportQueryDialog &d) { d.clearBoxes(); },
         {"G3|14", "G1|11", "G2|9", "G4|"}},
        {"sp_spxsephb_frm", {"spbh", "spmc", "sumwqsje"}, {}, {"G1|螺丝|110", "G2|垫片|45", "G3|螺母|9", "G4|垫圈|1"}},
        {"sp_spxslrphb_frm", {"spbh", "sumcbje", "sumwqsje", "xsmlwqs"}, {},
         {"G2|9|45|36", "G3||9|9", "G4||1|1", "G1|132|110|-22"}},
    };
    for (const auto &c : cases) {
        ReportWindow *w = open(c.report);
        query(w, c.fill);
        EXPECT_EQ(rows(w, c.fields), c.expected) << c.report;
    }

    ReportWindow *w = open("sp_spxslphb_frm");
    query(w);
    for (const auto &[box, text, message] : {std::tuple{"ComboBox78", "销售出货/", "销售单据不规范!"},
                                             std::tuple{"ComboBox120", "总仓/", "出库仓库不规范!"}}) {
        rec().clear();
        query(w, [box = box, text = text](ReportQueryDialog &d) {
            d.clearBoxes();
            type(d, QString::fromLatin1(box), QString::fromUtf8(text));
        });
        EXPECT_EQ(rec().texts(), QStringList{QString::fromUtf8(message)});
        EXPECT_EQ(rows(w, {"spbh", "sumsl"}), base) << "the rows stay";
    }
}

// A goods whose lines carry no amount has none: it ranks after a goods only
// returned, not among the zeros; in the goods sales detail such a line and a
// shipment without lines show no amount rather than 0.
TEST_F(RankingReports, MissingAmountsRankLastAndShowNone)
{
    doc({.djbh = "XC01"}, {"G1/个/1/10/10"});
    doc({.djbh = "XT01"}, {"G2/个/1/5/5"});
    doc({.djbh = "XC02"}, {"G3/个/2/1/2"});
    run("update sp_xschjlb set je = null where spbh = 'G3'");
    ReportWindow *w = open("sp_spxsephb_frm");
    query(w);
    EXPECT_EQ(rows(w, {"spbh", "sumwqsje", "sumyqsje"}), (QStringList{"G1|10|10", "G2|-5|-5", "G3||"}));
    window.reset();

    doc({.djbh = "XC03"}, {});
    w = open("sp_spxsmx_frm");
    query(w);
    QStringList shown = rows(w, {"djbh", "spbh", "sumwqsje", "sumyqsje", "sumsl"});
    shown.sort();
    EXPECT_EQ(shown, (QStringList{"XC01|G1|10|10|1", "XC02|G3|||2", "XC03||||", "XT01|G2|-5|-5|-1"}));
}

// Customers: 900 shipped less 300 returned, ties by number, only returns
// last; region with its sub-regions, region and industry together, a
// partner without region or gone from the register never in a region, a
// partner moved selected and shown by its present region.
TEST_F(RankingReports, CustomerRankings)
{
    run("insert into sp_wldwb (wldwbh, wldwmc, ty, dqbh, dqmc, hybh, hymc)"
        " values ('K3', '三号客户', 'N', '000000010001', '上海', '00000003', '批发')");
    doc({.djbh = "XC01"}, {"G1/个/9/100/900/50"});
    doc({.djbh = "XT01"}, {"G1/个/3/100/300/50"});
    doc({.djbh = "XC02", .wldwbh = "K2", .wldwmc = "二号客户"}, {"G2/个/6/100/600/10"});
    doc({.djbh = "XT02", .wldwbh = "K3", .wldwmc = "三号客户"}, {"G2/个/1/50/50"});
    doc({.djbh = "XC03", .wldwbh = "K9", .wldwmc = "已删客户"}, {"G2/个/1/10/10"});
    const QStringList fields{"wldwbh", "wldwmc", "dqmc", "sumwqsje"};
    ReportWindow *w = open("sp_khxsephb_frm");
    query(w);
    EXPECT_EQ(rows(w, fields),
              (QStringList{"K1|一号客户|华东|600", "K2|二号客户||600", "K9|||10", "K3|三号客户|上海|-50"}));
    pickAndRun(w, "Edit60", "00000001");
    EXPECT_EQ(rows(w, fields), (QStringList{"K1|一号客户|华东|600", "K3|三号客户|上海|-50"}));
    pickAndRun(w, "Edit61", "00000002");
    EXPECT_EQ(rows(w, fields), QStringList{"K1|一号客户|华东|600"});
    pickAndRun(w, "Edit61", "0000");
    run("update sp_wldwb set dqbh = '00000001', dqmc = '华东' where wldwbh = 'K2'");
    pickAndRun(w, "Edit60", "00000001");
    EXPECT_EQ(rows(w, fields),
              (QStringList{"K1|一号客户|华东|600", "K2|二号客户|华东|600", "K3|三号客户|上海|-50"}));
    pickAndRun(w, "Edit60", "0000");
    EXPECT_EQ(rows(w, fields).size(), 4) << "the root clears the region";
    // the region and industry boxes take neither Enter nor Esc; the warehouse list does
    ReportQueryDialog *q = w->queryDialog();
    q->show();
    const int runs = q->runs();
    for (const char *box : {"Edit60", "Edit61"}) {
        QTest::keyClick(q->lineEdit(QLatin1String(box)), Qt::Key_Return);
        QTest::keyClick(q->lineEdit(QLatin1String(box)), Qt::Key_Escape);
    }
    EXPECT_EQ(q->runs(), runs);
    EXPECT_TRUE(q->isVisible());
    QTest::keyClick(q->comboBox(QStringLiteral("ComboBox120")), Qt::Key_Escape);
    EXPECT_FALSE(q->isVisible());

    ReportWindow *profit = open("sp_khxslrphb_frm");
    query(profit);
    EXPECT_EQ(rows(profit, {"wldwbh", "sumcbje", "xsmlwqs", "xsmlyqs"}),
              (QStringList{"K2|60|540|540", "K1|300|300|300", "K9||10|10", "K3||-50|-50"}));
}

// The trade analyses count a partner's approved, not void documents of
// their kind with a total above 0; the latest is the one saved last; the
// name, region and industry are the register's.
TEST_F(RankingReports, TradeAnalyses)
{
    const QDate first(today.year(), today.month(), 1);
    doc({.djbh = "XC01", .ze = 200, .kdrq = first.addDays(4).startOfDay()}, {});
    doc({.djbh = "XC02", .ze = 600, .kdrq = first.addDays(2).startOfDay()}, {});
    doc({.djbh = "XC03", .ze = 100, .kdrq = first.startOfDay()}, {}); // saved last
    doc({.djbh = "XC04", .wldwbh = "K2", .wldwmc = "二号客户", .bbmc = "美元", .ze = 100}, {});
    doc({.djbh = "XC05", .wldwbh = "K9", .wldwmc = "O'Neil", .ze = 10}, {});
    doc({.djbh = "XC06", .ze = 0}, {});
    doc({.djbh = "XT01", .ze = 50}, {});
    doc({.djbh = "XH01", .ze = 50}, {});
    doc({.djbh = "XC07", .flags = "NN", .ze = 1000}, {});
    doc({.djbh = "XC08", .flags = "YY", .ze = 1000}, {});
    doc({.djbh = "XC09", .wldwbh = "K2", .ze = 50, .kdrq = first.addMonths(-2).startOfDay()}, {});
    const QStringList fields{"wldwbh", "wldwmc", "dqmc", "countjls", "wmaxje", "wminje", "wavgje", "wsumje",
                             "zjkdrq", "ze", "zjje", "bbmc"};
    const QString day1 = first.startOfDay().toString(Qt::ISODateWithMs);
    ReportWindow *w = open("sp_khjyfxb_frm");
    query(w);
    EXPECT_EQ(rows(w, fields), (QStringList{"K1|一号客户|华东|3|600|100|300|900|" + day1 + "|100|100|人民币",
                                            "K2|二号客户||1|700|700|700|700|" + today.startOfDay().toString(Qt::ISODateWithMs)
                                                + "|100|700|美元",
                                            "K9|||1|10|10|10|10|" + today.startOfDay().toString(Qt::ISODateWithMs)
                                                + "|10|10|人民币"}));
    run("update sp_wldwb set wldwmc = '新名' where wldwbh = 'K1'");
    const struct {
        const char *name;
        QStringList found;
    } names[] = {{"新名", {"K1|新名|3"}}, {"一号", {}}, {"O'Neil", {}}};
    for (const auto &c : names) {
        query(w, [&c](ReportQueryDialog &d) { type(d, "Edit4", QString::fromUtf8(c.name)); });
        EXPECT_EQ(rows(w, {"wldwbh", "wldwmc", "countjls"}), c.found) << c.name;
    }
    query(w, [](ReportQueryDialog &d) { d.clearBoxes(); });
    pickAndRun(w, "Edit60", "00000001");
    EXPECT_EQ(rows(w, {"wldwbh", "countjls"}), QStringList{"K1|3"}) << "dates unticked, region 华东";
    pickAndRun(w, "Edit60", "0000"); // the root clears the region
    query(w, [](ReportQueryDialog &d) { type(d, "Edit3", QStringLiteral("K2")); });
    EXPECT_EQ(rows(w, {"wldwbh", "countjls", "wsumje"}), QStringList{"K2|2|750"}) << "every document of the kind";

    // the supplier analysis: receipts alone, its own f-pair rights
    run("insert into sp_wldwb (wldwbh, wldwmc, ty) values ('S1', '一号供应商', 'N');"
        "insert into sp_cgjhb (djbh, kdrq, wldwbh, bbmc, sfsh, sfzf, ze) values"
        " ('CJ01', current_date, 'S1', '人民币', 'Y', 'N', 100), ('CT01', current_date, 'S1', '人民币', 'Y', 'N', 70),"
        " ('CH01', current_date, 'S1', '人民币', 'Y', 'N', 80)");
    ReportWindow *s = open("sp_gysjyfxb_frm");
    EXPECT_EQ(title(s, "zjkdrq"), QStringLiteral("最近|进货日期"));
    query(s);
    EXPECT_EQ(rows(s, {"wldwbh", "wldwmc", "countjls", "wsumje"}), QStringList{"S1|一号供应商|1|100"});
    cur_user.czybh = QStringLiteral("00009");
    for (const auto &[rights, shown] : {std::pair{"04b1f1z_0", "YNNN"}, std::pair{"04b1f5z_0", "NNNY"}}) {
        cur_user.czyqx = QString::fromLatin1(rights);
        EXPECT_EQ(commandsShown(open("sp_gysjyfxb_frm")), QString::fromLatin1(shown)) << rights;
    }
}

} // namespace
