// The sales document reports: the order detail, summary and execution
// detail, the shipment detail, summary and execution detail, the return and
// exchange pairs and the quotation execution detail. Figures as stored in
// base currency and stock units, each report reading its own kind of
// document, the executed quantities as the postings keep them, the dialogs'
// states, dates, warehouse lists and 执行情况, the words of each kind and the
// column rules.
#include "reports/report_fixture.h"

#include "platform/db/db.h"
#include "reports/sales_reports.h"
#include "shell/checked_date_edit.h"

#include <QLabel>
#include <QRadioButton>

namespace {

/// A sales document: number (its prefix names its table), state flags ("YN":
/// approved, not void), done flag, currency, tax rate, warehouse (shipment
/// tables), customer, handler, date, money received and total.
struct SalesHeader {
    QString djbh;
    const char *flags = "YN";
    const char *sfone = "N";
    const char *bbmc = "人民币";
    QVariant hsl = 0;
    const char *ckmc = "总仓";
    const char *wldwmc = "一号客户";
    const char *jbrxm = "张三";
    QDateTime kdrq = {};
    double cxyje = 0, ze = 0;
};

class SalesReports : public ReportFixture {
protected:
    void SetUp() override
    {
        ReportFixture::SetUp();
        hardwareGoods();
        run("insert into sp_bbyhlb (bbmc, bwb, hl) values ('人民币', 'Y', 1), ('美元', 'N', 7);"
            "insert into sp_wldwb (wldwbh, wldwmc, ty) values ('K1', '一号客户', 'N');");
        login();
    }

    /// `h` with lines "spbh/unit/sl/dj/je/executed" (an empty sl is none;
    /// executed: the order line's chsl, the quotation line's ddsl, the
    /// shipment line's thsl).
    void document(const SalesHeader &h, const QStringList &lines)
    {
        const QString &djbh = h.djbh;
        const QString prefix = djbh.left(2);
        const bool shipments = prefix != QLatin1String("XD") && prefix != QLatin1String("XB");
        const QString header = prefix == QLatin1String("XD")   ? QStringLiteral("sp_xsddb")
                               : prefix == QLatin1String("XB") ? QStringLiteral("sp_xsbjb")
                                                               : QStringLiteral("sp_xschb");
        const QString executed = prefix == QLatin1String("XD")   ? QStringLiteral("chsl")
                                 : prefix == QLatin1String("XB") ? QStringLiteral("ddsl")
                                                                 : QStringLiteral("thsl");
        // the money received (not on a quotation) and the warehouse (shipment tables)
        QString own, ownValues;
        if (prefix != QLatin1String("XB")) {
            own = QStringLiteral(", cxyje");
            ownValues = QStringLiteral(", :p");
        }
        if (shipments) {
            own += QStringLiteral(", ckmc");
            ownValues += QStringLiteral(", :c");
        }
        qv::exec(db(),
                 QStringLiteral("insert into %1 (djbh, kdrq, wldwbh, wldwmc, jbrbh, jbrxm, bbmc, hsl, sfsh, sfzf,"
                                " sfone, ze%2) values (:d, :k, 'K1', :w, 'R1', :j, :b, cast(:h as numeric), :s, :z,"
                                " :o, :e%3)")
                     .arg(header, own, ownValues),
                 {{"d", djbh},
                  {"k", h.kdrq.isValid() ? h.kdrq : today.startOfDay()},
                  {"w", QString::fromUtf8(h.wldwmc)},
                  {"j", QString::fromUtf8(h.jbrxm)},
                  {"b", QString::fromUtf8(h.bbmc)},
                  {"h", h.hsl},
                  {"s", QString::fromLatin1(h.flags).left(1)},
                  {"z", QString::fromLatin1(h.flags).mid(1, 1)},
                  {"o", QString::fromLatin1(h.sfone)},
                  {"e", h.ze},
                  {"c", QString::fromUtf8(h.ckmc)},
                  {"p", h.cxyje}});
        for (const QString &line : lines) {
            const QStringList p = line.split(QLatin1Char('/'));
            qv::exec(db(),
                     QStringLiteral("insert into %1 (djbh, spbh, spmc, spflbh, spdwmc, sl, dj, je, %2)"
                                    " select :d, spbh, spmc, spflbh, :u, cast(nullif(:sl, '') as numeric),"
                                    " cast(:dj as numeric), cast(:je as numeric), cast(:x as numeric)"
                                    " from sp_spb where spbh = :s")
                         .arg(header.chopped(1) + QStringLiteral("jlb"), executed),
                     {{"d", djbh}, {"s", p[0]}, {"u", p[1]}, {"sl", p[2]}, {"dj", p[3]}, {"je", p[4]},
                      {"x", p.value(5, QStringLiteral("0"))}});
        }
    }

    /// Each row's number and its text colour ("" the grid's own).
    static QStringList coloured(ReportWindow *w)
    {
        QStringList out;
        qv::Dataset &ds = w->ADOQuery1;
        for (int row = 0; row < ds.recordCount(); ++row) {
            const QColor c = w->rowColour(ds, row);
            out << ds.valueAt(row, ds.fieldIndex(QStringLiteral("djbh"))).toString() + QLatin1Char(' ')
                       + (c.isValid() ? c.name() : QString());
        }
        return out;
    }

    static void states(ReportQueryDialog &d, const char *sfsh, const char *sfzf)
    {
        type(d, "ComboBox51", QString::fromLatin1(sfsh));
        type(d, "ComboBox52", QString::fromLatin1(sfzf));
    }
};

// The order detail and the quotation and order execution details start with
// approved, valid documents of this month; 审核 emptied adds the unapproved
// ones in the grid's colour, 作废 "Y" lists the void ones alone, red; a done
// document is green in the execution details, also when void.
TEST_F(SalesReports, StatesAndColours)
{
    const QDateTime lastMonth = QDate(today.year(), today.month(), 1).addDays(-1).startOfDay();
    for (const char *prefix : {"XD", "XB"}) {
        const QString p = QString::fromLatin1(prefix);
        document({.djbh = p + "01"}, {"G1/个/1/1/1"});
        document({.djbh = p + "02", .flags = "NN"}, {"G1/个/1/1/1"});
        document({.djbh = p + "03", .flags = "YY"}, {"G1/个/1/1/1"});
        document({.djbh = p + "04", .flags = "YY", .sfone = "Y"}, {"G1/个/1/1/1"});
        document({.djbh = p + "05", .sfone = "Y"}, {"G1/个/1/1/1"});
        document({.djbh = p + "06", .kdrq = lastMonth}, {"G1/个/1/1/1"});
    }
    struct Case {
        const char *report, *sfsh, *sfzf, *expected;
    };
    const Case cases[] = {
        {"sp_xsddmx_frm", "Y", "N", "XD01 #0000ff,XD05 #0000ff"},
        {"sp_xsddmx_frm", "", "N", "XD01 #0000ff,XD02 ,XD05 #0000ff"},
        {"sp_xsddmx_frm", "Y", "Y", "XD03 #ff0000,XD04 #ff0000"},
        {"sp_xsddzxmx_frm", "Y", "N", "XD01 #0000ff,XD05 #00ff00"},
        {"sp_xsddzxmx_frm", "Y", "Y", "XD03 #ff0000,XD04 #00ff00"},
        {"sp_xsbjzxmx_frm", "Y", "N", "XB01 #0000ff,XB05 #00ff00"},
        {"sp_xsbjzxmx_frm", "", "", "XB01 #0000ff,XB02 ,XB03 #ff0000,XB04 #00ff00,XB05 #00ff00"},
    };
    for (const Case &c : cases) {
        ReportWindow *w = open(c.report);
        query(w, [&c](ReportQueryDialog &d) { states(d, c.sfsh, c.sfzf); });
        EXPECT_EQ(coloured(w).join(','), QString::fromLatin1(c.expected)) << c.report << " " << c.sfsh << c.sfzf;
    }
}

// Order detail and summary figures: the detail's averages per line unit
// (2 箱 for 240 are 120 a 箱 and 24 个), 0 without a quantity; the summary's
// per stock unit, empty where no line has a quantity; the header's deposit
// and money summed once per line, the total not at all; 单位 tests the
// line's unit in the detail and the goods' stock unit in the summary.
TEST_F(SalesReports, OrderFigures)
{
    document({.djbh = "XD01", .cxyje = 30, .ze = 240}, {"G1/箱/2/120/240"});
    document({.djbh = "XD02", .cxyje = 5}, {"G2/个/0/5/0", "G2/个/3/5/15"});
    document({.djbh = "XD03"}, {"G3/个//0/0"});
    run("update sp_xsddb set sxdj = 10");
    ReportWindow *w = open("sp_xsddmx_frm");
    query(w);
    EXPECT_EQ(rows(w, {"djbh", "sl", "sumwqsje", "avgwqsdj", "avgyqsdj", "sumsl", "kcdwmc"}),
              (QStringList{"XD01|2|240|120|120|24|个", "XD02|0|0|0|0|0|个", "XD02|3|15|5|5|3|个",
                           "XD03||0|0|0||个"}));
    qv::DataGrid *g = w->DBGridEh1;
    EXPECT_EQ(g->footerText(g->columnByField("cxyje")->index(), 1), QStringLiteral("40.00"));
    EXPECT_EQ(g->footerText(g->columnByField("sxdj")->index(), 1), QStringLiteral("40.00"));
    EXPECT_TRUE(g->footerText(g->columnByField("ze")->index(), 1).isEmpty());
    window.reset();

    ReportWindow *sum = open("sp_xsddhz_frm");
    query(sum);
    EXPECT_EQ(rows(sum, {"spbh", "spdwmc", "sumsl", "sumwqsje", "avgwqsdj", "avgyqsdj"}),
              (QStringList{"G1|个|24|240|10|10", "G2|个|3|15|5|5", "G3|个||0||"}));

    struct Case {
        const char *report, *unit, *expected;
    };
    const Case cases[] = {
        {"sp_xsddmx_frm", "箱", "XD01"},
        {"sp_xsddhz_frm", "箱", ""},
        {"sp_xsddmx_frm", "个", "XD02,XD02,XD03"},
        {"sp_xsddhz_frm", "个", "G1,G2,G3"},
    };
    for (const Case &c : cases) {
        ReportWindow *r = open(c.report);
        query(r, [&c](ReportQueryDialog &d) { type(d, "ComboBox50", QString::fromUtf8(c.unit)); });
        EXPECT_EQ(rows(r, {QString::fromLatin1(c.report).contains("mx") ? "djbh" : "spbh"}).join(','),
                  QString::fromLatin1(c.expected))
            << c.report << " " << c.unit;
    }
}

// Shipped and remaining quantities as the order lines keep them: a line
// shipped beyond its quantity remains below 0; 执行情况 on the done flag;
// the footers add them.
TEST_F(SalesReports, OrderExecution)
{
    document({.djbh = "XD01"}, {"G1/个/5/1/5/7", "G2/个/3/1/3/0"});
    document({.djbh = "XD02", .sfone = "Y"}, {"G2/箱/4/1/4/4"});
    ReportWindow *w = open("sp_xsddzxmx_frm");
    EXPECT_EQ(title(w, "chsl"), QStringLiteral("已出数量"));
    EXPECT_EQ(title(w, "hssl"), QStringLiteral("还剩数量"));
    EXPECT_EQ(w->DBGridEh1->columnByField("chsl")->index(), w->DBGridEh1->columnByField("sl")->index() + 1);
    struct Case {
        int choice; // 全部, 已完成, 未完成
        const char *expected;
    };
    for (const Case &c : {Case{0, "XD01|5|7|-2|N;XD01|3|0|3|N;XD02|4|4|0|Y"}, Case{1, "XD02|4|4|0|Y"},
                          Case{2, "XD01|5|7|-2|N;XD01|3|0|3|N"}}) {
        query(w, [&c](ReportQueryDialog &d) { d.executionButton(c.choice)->setChecked(true); });
        EXPECT_EQ(rows(w, {"djbh", "sl", "chsl", "hssl", "sfone"}).join(';'), QString::fromLatin1(c.expected))
            << c.choice;
    }
    query(w, [](ReportQueryDialog &d) { d.executionButton(0)->setChecked(true); });
    qv::DataGrid *g = w->DBGridEh1;
    EXPECT_EQ(g->footerText(g->columnByField("chsl")->index(), 1), QStringLiteral("11"));
    EXPECT_EQ(g->footerText(g->columnByField("hssl")->index(), 1), QStringLiteral("1"));
}

// The shipment reports read shipments alone, also when a return's or an
// exchange's number is typed; the warehouse lists with their message, the
// grid keeping its rows.
TEST_F(SalesReports, ShipmentKindsAndWarehouses)
{
    document({.djbh = "XC01"}, {"G1/个/1/1/1"});
    document({.djbh = "XC02", .ckmc = "分仓"}, {"G1/个/1/1/1"});
    document({.djbh = "XC03", .ckmc = ""}, {"G1/个/1/1/1"});
    document({.djbh = "XT01"}, {"G1/个/1/1/1"});
    document({.djbh = "XH01"}, {"G1/个/1/1/1"});
    ReportWindow *w = open("sp_xschmx_frm");
    query(w);
    ReportQueryDialog *q = w->queryDialog();
    ASSERT_NE(q, nullptr);
    EXPECT_EQ(q->objectName(), QStringLiteral("sp_xschmxfind_frm"));
    EXPECT_TRUE(q->dateBox("DateTimePicker1")->isChecked());
    EXPECT_FALSE(q->dateBox("DateTimePicker3")->isChecked()) << "收款期限 starts unticked";
    EXPECT_NE(q->pickerButton("ComboBox120"), nullptr);
    EXPECT_EQ(q->pickerButton("ComboBox120")->objectName(), QStringLiteral("SpeedButton5"));
    struct Case {
        const char *box, *text, *expected, *message;
    };
    const Case cases[] = {
        {"", "", "XC01,XC02,XC03", ""},
        {"Edit61", "XT01", "", ""},
        {"Edit61", "xh01", "", ""},
        {"Edit61", "xc02", "XC02", ""},
        {"ComboBox120", "/总仓/分仓/", "XC01,XC02", ""},
        {"ComboBox120", "\\总仓\\", "XC02,XC03", ""},
        {"ComboBox120", "总仓/", "", "出库仓库不规范!"},
    };
    for (const Case &c : cases) {
        const QStringList before = rows(w, {"djbh"});
        rec().clear();
        query(w, [&c](ReportQueryDialog &d) {
            for (const char *box : {"ComboBox120", "Edit61"})
                type(d, box, QString());
            if (*c.box)
                type(d, QString::fromLatin1(c.box), QString::fromUtf8(c.text));
        });
        if (*c.message) {
            EXPECT_EQ(rec().texts(), QStringList{QString::fromUtf8(c.message)}) << c.text;
            EXPECT_EQ(rows(w, {"djbh"}), before) << "the grid keeps its rows";
        } else {
            EXPECT_TRUE(rec().texts().isEmpty()) << rec().texts().join('|').toStdString();
            EXPECT_EQ(rows(w, {"djbh"}).join(','), QString::fromLatin1(c.expected)) << c.box << " " << c.text;
        }
    }
}

// Shipment figures: the rate of the currency (1 without a row), the tax
// taken out (none without a rate); a shipment without lines gives a detail
// row with 0 and a summary row with empty goods columns; the execution
// detail shows what came back of a line in its own unit.
TEST_F(SalesReports, ShipmentFigures)
{
    document({.djbh = "XC01", .bbmc = "美元", .hsl = 25}, {"G1/箱/2/60/120/1"}); // rate 7, tax 25 %
    document({.djbh = "XC02", .bbmc = "欧元", .hsl = QVariant()}, {"G2/个/2/4/8"});
    document({.djbh = "XC03"}, {});
    run("update sp_xschjlb set hhsl = 0.5 where djbh = 'XC01'");
    struct Case {
        const char *report, *fields, *expected;
    };
    const Case cases[] = {
        {"sp_xschmx_frm", "djbh,spbh,sumwqsje,sumyqsje,avgwqsdj,avgyqsdj,sumsl",
         "XC01|G1|840|672|420|336|24;XC02|G2|8|8|4|4|2;XC03||0|0|0|0|"},
        {"sp_xschhz_frm", "spbh,spmc,sumsl,sumwqsje,avgwqsdj", "|||0|;G1|螺丝|24|840|35;G2|垫片|2|8|4"},
        {"sp_xschzxmx_frm", "djbh,sl,thsl,hhsl", "XC01|2|1|0.5;XC02|2|0|0;XC03||0|0"},
    };
    for (const Case &c : cases) {
        ReportWindow *w = open(c.report);
        query(w);
        EXPECT_EQ(rows(w, QString::fromLatin1(c.fields).split(',')).join(';'), QString::fromUtf8(c.expected))
            << c.report;
    }
    ReportWindow *w = open("sp_xschzxmx_frm");
    EXPECT_EQ(title(w, "thsl"), QStringLiteral("已退数量"));
    EXPECT_EQ(title(w, "hhsl"), QStringLiteral("已换数量"));
    EXPECT_EQ(w->DBGridEh1->columnByField("hhsl")->index(), w->DBGridEh1->columnByField("sl")->index() + 2);
}

// The points column of the shipment-table details follows the setting,
// also after 网格列; 折扣 follows each detail's own discount setting.
TEST_F(SalesReports, PointsAndDiscountColumns)
{
    run("insert into sp_kdszb (gjz, bt) values ('xsthgl_zk', 'N')");
    struct Case {
        const char *report;
        bool discount;
    };
    for (const char *points : {"Y", "N"}) {
        cur_sz.jf_kyyzf_xschb = QString::fromLatin1(points);
        for (const Case &c : {Case{"sp_xschmx_frm", true}, Case{"sp_xschzxmx_frm", true},
                              Case{"sp_xsthmx_frm", false}, Case{"sp_xshhmx_frm", true}}) {
            ReportWindow *w = open(c.report);
            SCOPED_TRACE(std::string(c.report) + " " + points);
            for (int pass = 0; pass < 2; ++pass) {
                EXPECT_EQ(shown(w, "jfzfje"), *points == 'N');
                EXPECT_EQ(shown(w, "zk"), c.discount);
                w->SpeedButton_wglClick();
            }
        }
    }
    cur_sz.jf_kyyzf_xschb = QStringLiteral("Y");
}

// Returns and exchanges as stored: a return line of 5 for 50 shows and adds
// 5 and 50; a goods on two exchange lines is one summary row; each kind's
// words in its columns, its dialog and its message.
TEST_F(SalesReports, ReturnsAndExchanges)
{
    document({.djbh = "XT01"}, {"G1/个/5/10/50"});
    document({.djbh = "XH01"}, {"G2/个/1/10/10", "G2/个/2/10/20"});
    document({.djbh = "XC01"}, {"G1/个/9/1/9"});
    struct Figures {
        const char *report, *fields, *expected;
    };
    const Figures figures[] = {
        {"sp_xsthmx_frm", "djbh,sl,dj,je,sumsl", "XT01|5|10|50|5"},
        {"sp_xsthhz_frm", "spbh,sumsl,sumwqsje", "G1|5|50"},
        {"sp_xshhmx_frm", "djbh,sl,je", "XH01|1|10;XH01|2|20"},
        {"sp_xshhhz_frm", "spbh,sumsl,sumwqsje", "G2|3|30"},
    };
    for (const Figures &c : figures) {
        ReportWindow *w = open(c.report);
        query(w);
        EXPECT_EQ(rows(w, QString::fromLatin1(c.fields).split(',')).join(';'), QString::fromUtf8(c.expected))
            << c.report;
    }

    struct Words {
        const char *report, *date, *due, *warehouse, *money;
    };
    const Words words[] = {
        {"sp_xschmx_frm", "出货日期", "收款期限", "出库仓库", "收款金额"},
        {"sp_xsthmx_frm", "退货日期", "付款期限", "入库仓库", "付款金额"},
        {"sp_xshhmx_frm", "换货日期", "收款期限", "出库仓库", "收款金额"},
        {"sp_xsthhz_frm", "退货日期", "付款期限", "入库仓库", nullptr},
    };
    for (const Words &x : words) {
        ReportWindow *w = open(x.report);
        SCOPED_TRACE(x.report);
        if (x.money) {
            EXPECT_EQ(title(w, "kdrq"), QString::fromUtf8(x.date));
            EXPECT_EQ(title(w, "fkqx"), QString::fromUtf8(x.due));
            EXPECT_EQ(title(w, "ckmc"), QString::fromUtf8(x.warehouse));
            EXPECT_EQ(title(w, "cxyje"), QString::fromUtf8(x.money));
            EXPECT_EQ(title(w, "cwdh"), QStringLiteral("收款单号"));
        }
        rec().clear();
        query(w, [](ReportQueryDialog &d) { type(d, "ComboBox120", "/总仓"); });
        EXPECT_EQ(rec().texts(), QStringList{QString::fromUtf8(x.warehouse) + QStringLiteral("不规范!")});
        ReportQueryDialog *q = w->queryDialog();
        EXPECT_EQ(q->findChild<QLabel *>("Label120")->text(), QString::fromUtf8(x.warehouse));
        EXPECT_EQ(q->findChild<QLabel *>("Label10")->text(), QString::fromUtf8(x.date));
        EXPECT_EQ(q->findChild<QLabel *>("Label19")->text(), QString::fromUtf8(x.due));
    }
}

// The quotation execution detail: ordered and open quantities as the lines
// keep them (an order approved against a line books it through xsdd_sh); a
// quotation marked done with open lines; every box empty lists every line
// of every quotation without a where clause; the handler's name whole, the
// customer's a part; 2 箱 of 12 for 240; the quotations' discount setting.
TEST_F(SalesReports, QuotationExecution)
{
    document({.djbh = "XB01"}, {"G1/个/10/1/10/4", "G2/个/5/1/5"});
    document({.djbh = "XB02", .sfone = "Y"}, {"G3/个/3/1/3/1"});
    document({.djbh = "XB03", .flags = "NY", .wldwmc = "二号客户", .jbrxm = "李四",
              .kdrq = today.addYears(-2).startOfDay()},
             {"G1/箱/2/120/240"});
    run("insert into sp_xsddb (djbh, kdrq) values ('XD01', now());"
        "insert into sp_xsddjlb (djbh, spbh, spdwmc, sl, yddh, ydid)"
        " select 'XD01', 'G2', '个', 2, 'XB01', id from sp_xsbjjlb where djbh = 'XB01' and spbh = 'G2';"
        "select xsdd_sh('XD01')");
    ReportWindow *w = open("sp_xsbjzxmx_frm");
    EXPECT_EQ(title(w, "ddsl"), QStringLiteral("已订数量"));
    EXPECT_EQ(title(w, "sfone"), QStringLiteral("已完成"));
    struct Case {
        const char *what;
        std::function<void(ReportQueryDialog &)> fill;
        const char *expected; // djbh|spbh|sl|ddsl|hssl
    };
    auto everyBoxEmpty = [](ReportQueryDialog &d) {
        for (const char *box : {"ComboBox51", "ComboBox52", "Edit56", "Edit58"})
            type(d, box, QString());
        d.dateBox("DateTimePicker1")->setChecked(false);
        d.dateBox("DateTimePicker2")->setChecked(false);
        d.executionButton(0)->setChecked(true);
    };
    const Case cases[] = {
        {"defaults", {}, "XB01|G1|10|4|6;XB01|G2|5|2|3;XB02|G3|3|1|2"},
        {"未完成", [](ReportQueryDialog &d) { d.executionButton(2)->setChecked(true); },
         "XB01|G1|10|4|6;XB01|G2|5|2|3"},
        {"已完成", [](ReportQueryDialog &d) { d.executionButton(1)->setChecked(true); }, "XB02|G3|3|1|2"},
        {"every box empty", everyBoxEmpty, "XB01|G1|10|4|6;XB01|G2|5|2|3;XB02|G3|3|1|2;XB03|G1|2|0|2"},
        {"经办人姓名 a part",
         [&](ReportQueryDialog &d) {
             everyBoxEmpty(d);
             type(d, "Edit58", "李");
         },
         ""},
        {"经办人姓名 whole",
         [&](ReportQueryDialog &d) {
             everyBoxEmpty(d);
             type(d, "Edit58", "李四");
         },
         "XB03|G1|2|0|2"},
        {"客户名称% a part",
         [&](ReportQueryDialog &d) {
             everyBoxEmpty(d);
             type(d, "Edit56", "二号");
         },
         "XB03|G1|2|0|2"},
    };
    for (const Case &c : cases) {
        query(w, c.fill);
        EXPECT_EQ(rows(w, {"djbh", "spbh", "sl", "ddsl", "hssl"}).join(';'), QString::fromUtf8(c.expected))
            << c.what;
    }
    QString sql;
    QVariantMap params;
    query(w, everyBoxEmpty);
    ASSERT_TRUE(w->queryDialog()->statement(sql, params));
    EXPECT_FALSE(sql.contains(QLatin1String("where"), Qt::CaseInsensitive)) << sql.toStdString();
    query(w, [](ReportQueryDialog &d) { type(d, "Edit61", "XB03"); });
    EXPECT_EQ(rows(w, {"djbh", "sl", "sumwqsje", "avgwqsdj", "sumsl"}), QStringList{"XB03|2|240|120|24"});

    run("insert into sp_kdszb (gjz, bt) values ('xschgl_zk', 'N')");
    EXPECT_TRUE(shown(open("sp_xsbjzxmx_frm"), "zk")) << "the shipments' setting is not the quotations'";
    run("insert into sp_kdszb (gjz, bt) values ('xsbjgl_zk', 'N')");
    EXPECT_FALSE(shown(open("sp_xsbjzxmx_frm"), "zk"));
}

} // namespace
