// The purchase receipt, return and exchange reports over the receipt
// tables: base-currency amounts with and without tax, quantities in stock
// units, the detail keeping the lines' names and the summary the goods
// master's; each report reads the documents of its own prefix only; the
// dialogs' warehouse lists, dates, typed values and attribute rows; the
// return and exchange reports' words, discount settings and column rules.
#include "reports/report_fixture.h"

#include "platform/db/db.h"
#include "reports/goods_line_report.h"
#include "reports/purchase_reports.h"
#include "shell/checked_date_edit.h"
#include "shell/sp_tssx_public.h"

#include <QLabel>

namespace {

/// A receipt-table document: number (its prefix is its kind), state flags
/// ("YN": approved, not void), currency, tax rate, warehouse, supplier name,
/// date, paid amount and total.
struct ReceiptHeader {
    const char *djbh;
    const char *flags = "YN";
    const char *bbmc = "人民币";
    QVariant hsl = 0;
    const char *ckmc = "总仓";
    const char *wldwmc = "一号供应商";
    QDateTime kdrq = {};
    double cxyje = 0, ze = 0;
};

class PurchaseReports : public ReportFixture {
protected:
    void SetUp() override
    {
        ReportFixture::SetUp();
        hardwareGoods();
        run("insert into sp_bbyhlb (bbmc, bwb, hl) values ('人民币', 'Y', 1), ('美元', 'N', 7);"
            "insert into sp_wldwb (wldwbh, wldwmc, ty) values ('S1', '一号供应商', 'N');");
        login();
    }

    /// `h` with lines "spbh/unit/sl/dj/je" named as the goods are named now.
    void receipt(const ReceiptHeader &h, const QStringList &lines)
    {
        qv::exec(db(),
                 QStringLiteral("insert into sp_cgjhb (djbh, kdrq, wldwbh, wldwmc, bbmc, hsl, ckmc, sfsh, sfzf, cxyje, ze)"
                                " values (:d, :k, 'S1', :w, :b, cast(:h as numeric), :c, :s, :z, :p, :e)"),
                 {{"d", QString::fromLatin1(h.djbh)},
                  {"k", h.kdrq.isValid() ? h.kdrq : today.startOfDay()},
                  {"w", QString::fromUtf8(h.wldwmc)},
                  {"b", QString::fromUtf8(h.bbmc)},
                  {"h", h.hsl},
                  {"c", QString::fromUtf8(h.ckmc)},
                  {"s", QString::fromLatin1(h.flags).left(1)},
                  {"z", QString::fromLatin1(h.flags).mid(1, 1)},
                  {"p", h.cxyje},
                  {"e", h.ze}});
        for (const QString &line : lines) {
            const QStringList p = line.split(QLatin1Char('/'));
            qv::exec(db(),
                     QStringLiteral("insert into sp_cgjhjlb (djbh, spbh, spmc, spflbh, spdwmc, sl, dj, je)"
                                    " select :d, spbh, spmc, spflbh, :u, cast(:sl as numeric), cast(:dj as numeric),"
                                    " cast(:je as numeric) from sp_spb where spbh = :s"),
                     {{"d", QString::fromLatin1(h.djbh)}, {"s", p[0]}, {"u", p[1]}, {"sl", p[2]}, {"dj", p[3]},
                      {"je", p[4]}});
        }
    }
};

// One line a case: the amount in base currency with and without the
// header's tax, the averages per line unit, the quantity in stock units.
TEST_F(PurchaseReports, ReceiptDetailFigures)
{
    receipt({.djbh = "CJ01", .bbmc = "美元", .hsl = 13}, {"G1/箱/2/56.5/113"}); // rate 7, tax 13 %, 1 箱 = 12
    receipt({.djbh = "CJ02"}, {"G1/个/0/0/0"});                                // no quantity: averages 0
    receipt({.djbh = "CJ03", .bbmc = "欧元"}, {"G2/个/2/4/8"});                 // no rate row: rate 1
    receipt({.djbh = "CJ04", .hsl = QVariant()}, {"G2/个/1/10/10"});           // no tax rate: 0
    receipt({.djbh = "CJ05"}, {"G2/箱/2/5/10"});                               // a unit G2 lacks: factor 1
    ReportWindow *w = open("sp_cgjhmx_frm");
    EXPECT_TRUE(rec().texts().isEmpty()) << rec().texts().join('|').toStdString();
    EXPECT_EQ(w->ADOQuery1.recordCount(), 0) << "opens empty";
    query(w);
    EXPECT_EQ(rows(w, {"djbh", "sumwqsje", "sumyqsje", "avgwqsdj", "avgyqsdj", "sumsl", "kcdwmc"}),
              (QStringList{"CJ01|791|700|395.5|350|24|个", "CJ02|0|0|0|0|0|个", "CJ03|8|8|4|4|2|个",
                           "CJ04|10|10|10|10|1|个", "CJ05|10|10|5|5|2|个"}));
}

// The summary adds a goods' lines in stock units: 2 箱 for 120 and 6 个 for
// 30 are 30 个 at 5; a goods renamed after the receipt keeps its old name in
// the detail and is found there by it, the summary shows and finds the new.
TEST_F(PurchaseReports, SummaryAndRenamedGoods)
{
    receipt({.djbh = "CJ01"}, {"G1/箱/2/60/120"});
    receipt({.djbh = "CJ02"}, {"G1/个/6/5/30"});
    run("update sp_spb set spmc = '新螺丝' where spbh = 'G1'");
    ReportWindow *sum = open("sp_cgjhhz_frm");
    query(sum);
    EXPECT_EQ(rows(sum, {"spbh", "spmc", "spdwmc", "sumsl", "sumwqsje", "avgwqsdj"}),
              QStringList{"G1|新螺丝|个|30|150|5"});
    query(sum, [](ReportQueryDialog &d) { type(d, "Edit51", "螺丝"); });
    EXPECT_EQ(rows(sum, {"spbh"}), QStringList{"G1"});
    query(sum, [](ReportQueryDialog &d) { type(d, "Edit51", "新螺"); });
    EXPECT_EQ(rows(sum, {"spbh"}), QStringList{"G1"});
    window.reset();
    ReportWindow *detail = open("sp_cgjhmx_frm");
    query(detail, [](ReportQueryDialog &d) { type(d, "Edit51", "新螺"); });
    EXPECT_TRUE(rows(detail, {"djbh"}).isEmpty()) << "the lines keep the name they were received under";
    query(detail, [](ReportQueryDialog &d) { type(d, "Edit51", "螺丝"); });
    EXPECT_EQ(rows(detail, {"djbh", "spmc"}), (QStringList{"CJ01|螺丝", "CJ02|螺丝"}));
}

// The dialog's boxes, one case a row: only CJ documents, whatever is typed;
// the dates counted to the end of the last day; the warehouse lists with the
// window's own message; typed quotes and wildcards are values.
TEST_F(PurchaseReports, ReceiptDialogConditions)
{
    const QDateTime lastMinute(QDate(2024, 3, 31), QTime(23, 59)), nextDay(QDate(2024, 4, 1), QTime(0, 0));
    receipt({.djbh = "CJ01"}, {"G1/个/1/1/1"});
    receipt({.djbh = "CJ02", .ckmc = "分仓", .wldwmc = "甲'乙商行"}, {"G2/个/1/1/1"});
    receipt({.djbh = "CJ03", .ckmc = ""}, {"G3/个/1/1/1"});
    receipt({.djbh = "CJ04", .kdrq = lastMinute}, {"G1/个/1/1/1"});
    receipt({.djbh = "CJ05", .kdrq = nextDay}, {"G1/个/1/1/1"});
    receipt({.djbh = "CT01"}, {"G1/个/1/1/1"});
    receipt({.djbh = "CH01"}, {"G1/个/1/1/1"});
    ReportWindow *w = open("sp_cgjhmx_frm");
    query(w);
    ReportQueryDialog *q = w->queryDialog();
    ASSERT_NE(q, nullptr);
    EXPECT_EQ(q->objectName(), QStringLiteral("sp_cgjhmxfind_frm"));
    EXPECT_TRUE(q->dateBox("DateTimePicker1")->isChecked());
    EXPECT_FALSE(q->dateBox("DateTimePicker3")->isChecked()) << "付款期限 starts unticked";
    EXPECT_EQ(q->findChild<QLabel *>("Label19")->text(), QStringLiteral("付款期限"));

    struct Case {
        const char *box, *text, *expected, *message;
    };
    const Case cases[] = {
        {"", "", "CJ01,CJ02,CJ03", ""}, // this month; returns and exchanges never
        {"ComboBox120", "/总仓/分仓/", "CJ01,CJ02", ""},
        {"ComboBox120", "\\总仓\\", "CJ02,CJ03", ""},
        {"ComboBox120", "//", "CJ03", ""}, // the empty warehouse only
        {"ComboBox120", "总仓/分仓", "", "入库仓库不规范!"},
        {"ComboBox120", "/总仓", "", "入库仓库不规范!"},
        {"Edit56", "甲'乙商行", "CJ02", ""},
        {"Edit51", "_丝", "CJ01", ""}, // a typed _ keeps its LIKE meaning
        {"Edit51", "__", "CJ01,CJ02,CJ03", ""},
        {"Edit61", "ct01", "", ""},
    };
    for (const Case &c : cases) {
        const QStringList before = rows(w, {"djbh"});
        rec().clear();
        query(w, [&c](ReportQueryDialog &d) {
            for (const char *box : {"ComboBox120", "Edit56", "Edit51", "Edit61"})
                type(d, box, QString());
            if (*c.box)
                type(d, QString::fromUtf8(c.box), QString::fromUtf8(c.text));
        });
        if (*c.message) {
            EXPECT_EQ(rec().texts(), QStringList{QString::fromUtf8(c.message)}) << c.text;
            EXPECT_EQ(rows(w, {"djbh"}), before) << "the report keeps its rows";
        } else {
            EXPECT_TRUE(rec().texts().isEmpty()) << rec().texts().join('|').toStdString();
            EXPECT_EQ(rows(w, {"djbh"}).join(','), QString::fromUtf8(c.expected)) << c.box << " " << c.text;
        }
    }
    query(w, [](ReportQueryDialog &d) {
        type(d, "Edit61", QString());
        d.dateBox("DateTimePicker1")->setDate(QDate(2024, 3, 1));
        d.dateBox("DateTimePicker2")->setDate(QDate(2024, 3, 31));
    });
    EXPECT_EQ(rows(w, {"djbh"}).join(','), QStringLiteral("CJ04"));
    window.reset();
    ReportWindow *returns = open("sp_cgthmx_frm");
    query(returns, [](ReportQueryDialog &d) { type(d, "ComboBox51", QString()); });
    EXPECT_EQ(rows(returns, {"djbh"}).join(','), QStringLiteral("CT01"));
}

// Attribute rows and columns: a text attribute kept per warehouse, empty on
// one line and missing on another, is one summary group; 不等于 on a number
// keeps the lines without a value; a first row joined with 或 does not
// select every line.
TEST_F(PurchaseReports, AttributeRowsAndGroups)
{
    for (const auto &[zdbh, zdmc, nx, code, sjlrfs] :
         {std::tuple{"zd0001", "批号", "文字(100以内)", "ck", kTssxWarehouse},
          std::tuple{"zd0003", "长度", "数字", "", kTssxLine}}) {
        qv::exec(db(), QStringLiteral("select spsx_cj(:a, :n, :c)"),
                 {{"a", zdbh}, {"n", QString::fromUtf8(nx)}, {"c", QString::fromUtf8(code)}});
        define(QString::fromUtf8(zdbh), QString::fromUtf8(zdmc), QString::fromUtf8(nx), sjlrfs);
    }
    login();
    receipt({.djbh = "CJ01"}, {"G1/个/1/1/1", "G1/个/2/1/2", "G1/个/4/1/4"});
    run("update sp_cgjhjlb set zd0001 = case sl when 1 then '' when 2 then null else 'B' end,"
        " zd0003 = case sl when 4 then null else sl * 5 end");
    ReportWindow *sum = open("sp_cgjhhz_frm");
    query(sum);
    EXPECT_EQ(rows(sum, {"zd0001", "sumsl"}), (QStringList{"|3", "B|4"}));
    window.reset();
    ReportWindow *detail = open("sp_cgjhmx_frm");
    struct Case {
        const char *zdmc, *fh, *zdnr, *yh, *expected; // sl of the lines found
    };
    const Case cases[] = {
        {"长度", "不等于", "5", "与", "2,4"},
        {"长度", "大于", "7", "或", "2"},
    };
    for (const Case &c : cases) {
        query(detail, [&c](ReportQueryDialog &d) { ASSERT_TRUE(attributeRow(d, 0, c.zdmc, c.fh, c.zdnr, c.yh)); });
        EXPECT_EQ(rows(detail, {"sl"}).join(','), QString::fromUtf8(c.expected)) << c.zdmc << c.fh << c.zdnr;
    }
}

// The paid amount stands on every line of its receipt and is summed so; the
// total is not summed.
TEST_F(PurchaseReports, PaidAmountFooter)
{
    receipt({.djbh = "CJ01", .cxyje = 30, .ze = 40}, {"G1/个/1/10/10", "G2/个/3/10/30"});
    ReportWindow *w = open("sp_cgjhmx_frm");
    query(w);
    qv::DataGrid *g = w->DBGridEh1;
    EXPECT_EQ(g->footerText(g->columnByField("cxyje")->index(), 1), QStringLiteral("60.00"));
    EXPECT_EQ(g->footerText(g->columnByField("je")->index(), 1), QStringLiteral("40.00"));
    EXPECT_TRUE(g->footerText(g->columnByField("ze")->index(), 1).isEmpty());
}

// Returns and exchanges show their figures as stored: a return line of 5 at
// 10 for 50, an exchange of two lines of one goods as two detail rows and one
// summary row; each dialog with its words.
TEST_F(PurchaseReports, ReturnAndExchangeFigures)
{
    receipt({.djbh = "CT01"}, {"G1/个/5/10/50"});
    receipt({.djbh = "CH01"}, {"G2/个/1/10/10", "G2/个/2/10/20"});
    receipt({.djbh = "CJ01"}, {"G1/个/9/1/9"});
    struct Case {
        const char *name, *fields, *expected;
    };
    const Case cases[] = {
        {"sp_cgthmx_frm", "djbh,sl,dj,je,sumsl", "CT01|5|10|50|5"},
        {"sp_cgthhz_frm", "spbh,sumsl,sumwqsje", "G1|5|50"},
        {"sp_cghhmx_frm", "djbh,sl,je", "CH01|1|10;CH01|2|20"},
        {"sp_cghhhz_frm", "spbh,sumsl,sumwqsje", "G2|3|30"},
    };
    for (const Case &c : cases) {
        ReportWindow *w = open(c.name);
        SCOPED_TRACE(c.name);
        query(w);
        EXPECT_EQ(rows(w, QString::fromLatin1(c.fields).split(',')).join(';'), QString::fromUtf8(c.expected));
    }

    struct Words {
        const char *name, *date, *due, *warehouse, *money, *message;
    };
    const Words words[] = {
        {"sp_cgthmx_frm", "退货日期", "收款期限", "出库仓库", "收款金额", "出库仓库不规范!"},
        {"sp_cghhmx_frm", "换货日期", "收款期限", "出库仓库", "收款金额", "出库仓库不规范!"},
    };
    for (const Words &x : words) {
        ReportWindow *w = open(x.name);
        SCOPED_TRACE(x.name);
        EXPECT_EQ(title(w, "kdrq"), QString::fromUtf8(x.date));
        EXPECT_EQ(title(w, "fkqx"), QString::fromUtf8(x.due));
        EXPECT_EQ(title(w, "ckmc"), QString::fromUtf8(x.warehouse));
        EXPECT_EQ(title(w, "cxyje"), QString::fromUtf8(x.money));
        EXPECT_EQ(title(w, "cwdh"), QStringLiteral("付款单号"));
        rec().clear();
        query(w, [](ReportQueryDialog &d) { type(d, "ComboBox120", "/总仓"); });
        EXPECT_EQ(rec().texts(), QStringList{QString::fromUtf8(x.message)});
        ReportQueryDialog *q = w->queryDialog();
        EXPECT_EQ(q->findChild<QLabel *>("Label120")->text(), QString::fromUtf8(x.warehouse));
        EXPECT_EQ(q->findChild<QLabel *>("Label10")->text(), QString::fromUtf8(x.date));
        EXPECT_EQ(q->findChild<QLabel *>("Label19")->text(), QString::fromUtf8(x.due));
    }
}

// The discount column follows each detail's own setting, also after 网格列;
// currencies off hide 交易币别 again after 网格列 and strip "本位币".
TEST_F(PurchaseReports, ColumnRules)
{
    run("insert into sp_kdszb (gjz, bt) values ('cgthgl_zk', 'N')");
    struct Case {
        const char *name;
        bool discount;
    };
    for (const Case &c : {Case{"sp_cgthmx_frm", false}, Case{"sp_cghhmx_frm", true}, Case{"sp_cgjhmx_frm", true}}) {
        ReportWindow *w = open(c.name);
        SCOPED_TRACE(c.name);
        EXPECT_EQ(shown(w, "zk"), c.discount);
        w->SpeedButton_wglClick();
        EXPECT_EQ(shown(w, "zk"), c.discount);
    }
    cur_sz.bbmc = 0;
    for (const char *name : {"sp_cgjhmx_frm", "sp_cgthmx_frm", "sp_cgjhhz_frm"}) {
        ReportWindow *w = open(name);
        SCOPED_TRACE(name);
        const bool detail = QString::fromLatin1(name).contains(QLatin1String("mx"));
        EXPECT_EQ(title(w, "avgwqsdj"), QStringLiteral("未去税|单价"));
        EXPECT_EQ(title(w, "sumyqsje"), QStringLiteral("已去税|金额"));
        w->SpeedButton_wglClick();
        EXPECT_EQ(title(w, "avgwqsdj"), QStringLiteral("未去税|单价"));
        if (detail) {
            EXPECT_FALSE(shown(w, "bbmc")) << "hidden again after 网格列";
        }
    }
}

// Each report has rights of its own: the receipt detail's 查询 is not the
// return detail's.
TEST_F(PurchaseReports, RightsOfTheirOwn)
{
    cur_user.czybh = QStringLiteral("00009");
    cur_user.czyqx = QStringLiteral("04a3f4k1z_0,04a5f3k2z_0");
    EXPECT_EQ(commandsShown(open("sp_cgjhmx_frm")), QStringLiteral("YNNN"));
    EXPECT_EQ(commandsShown(open("sp_cgthmx_frm")), QStringLiteral("NNNN"));
    EXPECT_EQ(commandsShown(open("sp_cghhhz_frm")), QStringLiteral("NYNN"));
}

// The signed and cost measures the combined reports compose: receipts add,
// returns and exchanges take away; on the sales side returns take away, a
// shipment's cost is its stock quantity at the line's cost price, the
// margins are the amounts less the cost.
TEST_F(PurchaseReports, SignedAndCostMeasures)
{
    receipt({.djbh = "CJ01"}, {"G1/箱/1/12/12"});
    receipt({.djbh = "CT01"}, {"G1/个/2/1/2"});
    receipt({.djbh = "CH01"}, {"G1/个/1/1/1"});
    const qv::reports::GoodsLineTables purchases{.header = "sp_cgjhb", .lines = "sp_cgjhjlb", .detailColumns = "a.djbh"};
    const QString signedSums = QStringLiteral("sum(%1 * b.sl * coalesce(d.sntwo, 1) / coalesce(d.snone, 1)) as sumsl,"
                                              " sum(%1 * b.je) as sumje");
    qv::Dataset ds;
    ds.open(db(), qv::reports::goodsLineSumsSql(purchases, signedSums.arg(qv::reports::purchaseSign()), {}, {}));
    EXPECT_EQ(ds.value("sumsl").toDouble(), 9);
    EXPECT_EQ(ds.value("sumje").toDouble(), 9);

    run("insert into sp_xschb (djbh, kdrq, bbmc, hsl, sfsh, sfzf) values"
        " ('XC01', now(), '美元', 25, 'Y', 'N'), ('XT01', now(), '美元', 25, 'Y', 'N');"
        "insert into sp_xschjlb (djbh, spbh, spdwmc, sl, je, cbj) values"
        " ('XC01', 'G1', '箱', 1, 15, 10), ('XT01', 'G1', '个', 2, 2.5, 10), ('XC01', 'G2', '个', 0, 0, 3);");
    const qv::reports::GoodsLineTables shipments{.header = "sp_xschb", .lines = "sp_xschjlb", .detailColumns = "a.djbh"};
    const QString sums = QStringLiteral(
        "sum(%1 * b.sl * coalesce(d.sntwo, 1) / coalesce(d.snone, 1)) as sumsl, sum(%1 * %2) as sumcbje,"
        " sum(%1 * coalesce(b.je, 0) * coalesce(w.hl, 1)) as sumwqsje,"
        " sum(%1 * coalesce(b.je, 0) * coalesce(w.hl, 1) * 100 / nullif(100 + coalesce(a.hsl, 0), 0)) as sumyqsje")
                             .arg(qv::reports::salesSign(), qv::reports::lineCost());
    ds.open(db(), qv::reports::goodsLineSumsSql(shipments, sums, qv::reports::costMeasures(), {}));
    QStringList got;
    for (ds.first(); !ds.eof(); ds.next())
        got << QStringList{ds.str("spbh"),
                           QString::number(ds.value("sumsl").toDouble()),
                           QString::number(ds.value("sumcbje").toDouble()),
                           QString::number(ds.value("avgcbj").toDouble()),
                           QString::number(ds.value("xsmlwqs").toDouble()),
                           QString::number(ds.value("xsmlyqs").toDouble())}
                   .join('|');
    // G1: 12 - 2 个 at 10; 7 × (15 - 2.5) = 87.5 with tax, 70 without
    EXPECT_EQ(got, (QStringList{"G1|10|100|10|-12.5|-30", "G2|0|0|0|0|0"}));
}

} // namespace
