// The stock document reports: other receipts and issues in base currency
// with and without tax, adjustments and transfers at their stored amounts;
// each detail one row per line, each summary per goods and grouping
// attribute values; their dialogs' value lists, dates and attribute rows;
// the column rules while currencies are off; printing, export and rights.
#include "reports/report_fixture.h"

#include "platform/report/report.h"
#include "reports/stock_reports.h"
#include "shell/actionregistry.h"
#include "shell/checked_date_edit.h"
#include "shell/cur_sz.h"
#include "shell/cur_user.h"
#include "shell/menutable.h"
#include "shell/sp_tssx_public.h"

#include <QFile>
#include <QFileDialog>
#include <QToolButton>

#include <algorithm>

void qv_register_reports_windows();

namespace {

/// The four families' tables and windows.
struct Kind {
    const char *code;     ///< table stem: sp_<code>b, sp_<code>jlb
    const char *second;   ///< the header's category, reason or receiving warehouse column
    std::function<ReportFixture::ReportWindow *()> detail, summary;
};

class StockReports : public ReportFixture {
protected:
    void SetUp() override
    {
        ReportFixture::SetUp();
        hardwareGoods();
        run("insert into sp_bbyhlb (bbmc, bwb, hl) values ('人民币', 'Y', 1), ('美元', 'N', 6.5);");
        login();
    }

    Kind receipt()
    {
        return {"sprk", "rklb", [this] { return open("sp_sprkmx_frm"); }, [this] { return open("sp_sprkhz_frm"); }};
    }
    Kind issue()
    {
        return {"spck", "cklb", [this] { return open("sp_spckmx_frm"); }, [this] { return open("sp_spckhz_frm"); }};
    }
    Kind adjustment()
    {
        return {"kctz", "kctzyy", [this] { return open("sp_kctzmx_frm"); }, [this] { return open("sp_kctzhz_frm"); }};
    }
    Kind transfer()
    {
        return {"spdb", "rkckmc", [this] { return open("sp_spdbmx_frm"); }, [this] { return open("sp_spdbhz_frm"); }};
    }

    /// A document of `kind` dated `daysAgo` before today in warehouse `ckmc`
    /// with `second` (category, reason or receiving warehouse), its state
    /// flags ("YN": approved, not void), and lines "spbh/unit/sl/je" with the
    /// goods' name as it is now. Other receipts and issues also take a
    /// currency and a tax rate.
    void document(const Kind &kind, const QString &djbh, const QString &flags, const QStringList &lines,
                  const QString &bbmc = QString(), double hsl = 0, const QString &ckmc = QStringLiteral("总仓"),
                  const QString &second = QStringLiteral("盘盈"), int daysAgo = 0)
    {
        const QString code = QString::fromLatin1(kind.code);
        const bool money = code == QLatin1String("sprk") || code == QLatin1String("spck");
        qv::exec(db(),
                 QStringLiteral("insert into sp_%1b (djbh, kdrq, ckmc, %2, sfsh, sfzf, ze%3)"
                                " values (:d, :k, :c, :x, :s, :z, 0%4)")
                     .arg(code, QLatin1String(kind.second), money ? QStringLiteral(", bbmc, hsl") : QString(),
                          money ? QStringLiteral(", :b, :h") : QString()),
                 {{"d", djbh},
                  {"k", today.addDays(-daysAgo).startOfDay()},
                  {"c", ckmc},
                  {"x", second},
                  {"s", flags.left(1)},
                  {"z", flags.mid(1, 1)},
                  {"b", bbmc},
                  {"h", hsl}});
        insertLines(QStringLiteral("sp_%1jlb").arg(code), djbh, lines);
    }
};

// Other receipts and issues: base-currency amounts with and without the
// header's tax, quantities in stock units; the detail keeps the names on the
// lines, the summary shows the goods master's; a document without lines is
// one row without goods. Both kinds give the same figures.
TEST_F(StockReports, ReceiptAndIssueFigures)
{
    for (const Kind &kind : {receipt(), issue()}) {
        SCOPED_TRACE(kind.code);
        run(QStringLiteral("delete from sp_%1b; delete from sp_%1jlb; update sp_spb set spmc = '螺丝' where spbh = 'G1'")
                .arg(QLatin1String(kind.code)));
        document(kind, "K01", "YN", {"G1/箱/2/240", "G1/个/6/60"}, "人民币"); // 24 + 6 pieces for 300
        document(kind, "K02", "YN", {"G2/箱/2/113"}, "美元", 13);             // rate 6.5, tax 13 %, no unit row
        document(kind, "K03", "YN", {"G2/个/1/10"}, "欧元");                   // no rate row: rate 1
        document(kind, "K04", "NN", {"G1/个/1/1"}, "人民币");                  // saved
        document(kind, "K05", "YY", {"G1/个/1/1"}, "人民币");                  // void
        document(kind, "K06", "YN", {}, "人民币");                             // no lines
        run("update sp_spb set spmc = '新螺丝' where spbh = 'G1'");

        ReportWindow *detail = kind.detail();
        EXPECT_TRUE(rec().texts().isEmpty()) << rec().texts().join('|').toStdString();
        EXPECT_EQ(detail->ADOQuery1.recordCount(), 0) << "opens empty";
        query(detail);
        EXPECT_EQ(rows(detail, {"djbh", "spbh", "spmc", "sumsl", "sumwqsje", "sumyqsje", "avgwqsdj", "avgyqsdj"}),
                  (QStringList{"K01|G1|螺丝|24|240|240|120|120", "K01|G1|螺丝|6|60|60|10|10",
                               "K02|G2|垫片|2|734.5|650|367.25|325", "K03|G2|垫片|1|10|10|10|10",
                               "K06||||0|0|0|0"}));
        const int sum = detail->DBGridEh1->columnByField("sumwqsje")->index();
        EXPECT_EQ(detail->DBGridEh1->footerText(sum, 1), QStringLiteral("1,044.50"));

        ReportWindow *summary = kind.summary();
        query(summary);
        EXPECT_EQ(rows(summary, {"spbh", "spmc", "spdwmc", "sumsl", "sumwqsje", "sumyqsje", "avgwqsdj"}),
                  (QStringList{"||||0|0|", "G1|新螺丝|个|30|300|300|10", "G2|垫片|个|3|744.5|660|248.166666667"}));
        query(summary, [](ReportQueryDialog &d) { type(d, "Edit51", "螺"); });
        EXPECT_EQ(rows(summary, {"spbh"}), QStringList{"G1"}) << "a goods condition leaves out the empty document";
    }
    EXPECT_TRUE(rec().texts().isEmpty()) << rec().texts().join('|').toStdString();
}

// Adjustments and transfers list the stored amounts: the summary's price is
// the amount per stock unit, 0 when the quantities cancel out; a line without
// an amount still counts its quantity.
TEST_F(StockReports, AdjustmentAndTransferFigures)
{
    for (const Kind &kind : {adjustment(), transfer()}) {
        SCOPED_TRACE(kind.code);
        run(QStringLiteral("delete from sp_%1b; delete from sp_%1jlb").arg(QLatin1String(kind.code)));
        document(kind, "M01", "YN", {"G1/箱/2/240", "G1/个/6/60"});
        document(kind, "M02", "YN", {"G2/个/5/50", "G3/个/4/"});
        document(kind, "M03", "YN", {"G2/个/-5/-20"});
        document(kind, "M04", "YY", {"G3/个/9/9"});

        ReportWindow *detail = kind.detail();
        EXPECT_TRUE(rec().texts().isEmpty()) << rec().texts().join('|').toStdString();
        query(detail);
        EXPECT_EQ(rows(detail, {"djbh", "spbh", "sl", "je", "sumsl", "kcdwmc", kind.second}),
                  (QStringList{"M01|G1|2|240|24|个|盘盈", "M01|G1|6|60|6|个|盘盈", "M02|G2|5|50|5|个|盘盈",
                               "M02|G3|4||4|个|盘盈", "M03|G2|-5|-20|-5|个|盘盈"}));
        EXPECT_EQ(detail->ADOQuery1.fieldIndex("sumwqsje"), -1) << "no currency, no tax";

        ReportWindow *summary = kind.summary();
        query(summary);
        EXPECT_EQ(rows(summary, {"spbh", "sumsl", "sumwqsje", "avgwqsdj"}),
                  (QStringList{"G1|30|300|10", "G2|0|30|0", "G3|4|0|0"}));
        const int sum = summary->DBGridEh1->columnByField("sumwqsje")->index();
        EXPECT_EQ(summary->DBGridEh1->footerText(sum, 1), QStringLiteral("330.00"));
    }
    EXPECT_TRUE(rec().texts().isEmpty()) << rec().texts().join('|').toStdString();
}

// The dialog's conditions, one case a row: value lists of warehouses and
// categories (one name, any of, none of, an empty list, a malformed one with
// its own message), the picked category and those below it, the end date
// counted whole, the state boxes emptied.
TEST_F(StockReports, DialogConditions)
{
    const Kind kr = receipt();
    document(kr, "K01", "YN", {"G1/个/1/1"}, "人民币", 0, "总仓", "采购");
    document(kr, "K02", "YN", {"G2/个/1/1"}, "人民币", 0, "分仓", "赠送");
    document(kr, "K03", "YN", {"G3/个/1/1"}, "人民币", 0, "门店", "采购", 40);
    document(kr, "K04", "NN", {"G1/个/1/1"}, "人民币", 0, "门店", "退回");
    document(kr, "K05", "YY", {"G1/个/1/1"}, "人民币", 0, "总仓", "采购");
    ReportWindow *w = open("sp_sprkmx_frm");
    query(w);
    ReportQueryDialog *q = w->queryDialog();
    ASSERT_NE(q, nullptr);
    EXPECT_EQ(q->objectName(), QStringLiteral("sp_sprkmxfind_frm"));
    EXPECT_EQ(q->comboBox("ComboBox51")->currentText(), QStringLiteral("Y"));
    EXPECT_EQ(q->comboBox("ComboBox52")->currentText(), QStringLiteral("N"));
    EXPECT_EQ(q->pickerButton("ComboBox120")->text(), QStringLiteral("多仓库"));
    EXPECT_EQ(q->pickerButton("ComboBox13")->text(), QStringLiteral("多类别"));

    struct Case {
        const char *box, *text, *expected, *message;
    };
    const Case cases[] = {
        {"", "", "K01,K02", ""},                          // approved, not void, this month
        {"ComboBox120", "总仓", "K01", ""},
        {"ComboBox120", "/总仓/分仓/", "K01,K02", ""},
        {"ComboBox120", "\\总仓\\", "K02", ""},
        {"ComboBox120", "/", "", ""},                     // the empty name only: none here
        {"ComboBox120", "/总仓", "K01,K02", "入库仓库不规范!"}, // refused: the report stays
        {"ComboBox13", "/赠送/", "K02", ""},
        {"ComboBox13", "采购\\", "K02", "入库类别不规范!"},
        {"ComboBox51", "", "K01,K02,K04", ""},            // saved ones too
        {"ComboBox52", "", "K01,K02,K05", ""},            // void ones too
        {"Edit51", "螺_", "K01", ""},                     // a typed _ keeps its LIKE meaning
        {"Edit51", "螺'", "", ""},                        // a quote is a value, not SQL
    };
    QStringList shown = rows(w, {"djbh"});
    for (const Case &c : cases) {
        rec().clear();
        query(w, [&c](ReportQueryDialog &d) {
            for (const char *box : {"ComboBox120", "ComboBox13"})
                type(d, box, QString());
            type(d, "ComboBox51", "Y");
            type(d, "ComboBox52", "N");
            if (*c.box)
                type(d, QString::fromUtf8(c.box), QString::fromUtf8(c.text));
        });
        if (*c.message) {
            EXPECT_EQ(rec().texts(), QStringList{QString::fromUtf8(c.message)}) << c.box << " " << c.text;
            EXPECT_EQ(rows(w, {"djbh"}), shown) << "the report stays as it was";
        } else {
            EXPECT_TRUE(rec().texts().isEmpty()) << rec().texts().join('|').toStdString();
            EXPECT_EQ(rows(w, {"djbh"}).join(','), QString::fromUtf8(c.expected)) << c.box << " " << c.text;
        }
        shown = rows(w, {"djbh"});
    }

    // the picked category selects its goods and those below it, on the lines
    query(w, [](ReportQueryDialog &d) {
        type(d, "ComboBox120", QString());
        type(d, "ComboBox13", QString());
        type(d, "ComboBox52", "N");
        d.lineEdit("Edit51")->clear();
        d.lineEdit("Edit54")->setText(QStringLiteral("五金"));
        d.setCode("Edit54", QStringLiteral("01"));
    });
    EXPECT_EQ(rows(w, {"djbh"}).join(','), QStringLiteral("K01,K02"));
    // only the end date: everything up to that whole day, also older documents
    query(w, [this](ReportQueryDialog &d) {
        d.lineEdit("Edit54")->clear();
        d.setCode("Edit54", QString());
        d.dateBox("DateTimePicker1")->setChecked(false);
        d.dateBox("DateTimePicker2")->setDate(today);
    });
    EXPECT_EQ(rows(w, {"djbh"}).join(','), QStringLiteral("K01,K02,K03"));
    query(w, [this](ReportQueryDialog &d) { d.dateBox("DateTimePicker2")->setDate(today.addDays(-1)); });
    EXPECT_EQ(rows(w, {"djbh"}).join(','), QStringLiteral("K03"));

    // the transfer's receiving warehouse is a value list of its own
    const Kind kb = transfer();
    document(kb, "B01", "YN", {"G1/个/1/1"}, {}, 0, "总仓", "分仓");
    document(kb, "B02", "YN", {"G1/个/1/1"}, {}, 0, "总仓", "门店");
    window.reset();
    ReportWindow *t = open("sp_spdbmx_frm");
    query(t, [](ReportQueryDialog &d) { type(d, "ComboBox121", "\\分仓\\"); });
    EXPECT_EQ(rows(t, {"djbh"}).join(','), QStringLiteral("B02"));
    rec().clear();
    query(t, [](ReportQueryDialog &d) { type(d, "ComboBox121", "分仓/"); });
    EXPECT_EQ(rec().texts(), QStringList{"入库仓库不规范!"});
}

// Attribute columns and rows: the summary splits a goods by the values of an
// attribute kept per warehouse but not by one entered on the lines alone;
// the detail tests every attribute on the line, the summary a goods-entered
// one on the goods master. A first row joined with 或 does not open the
// group to every line; 不等于 on a number also finds lines without a value.
TEST_F(StockReports, AttributeColumnsAndRows)
{
    for (const auto &[zdbh, zdmc, nx, code, sjlrfs] :
         {std::tuple{"zd0001", "批号", "文字(100以内)", "ck", kTssxWarehouse},
          std::tuple{"zd0002", "颜色", "文字(100以内)", "", kTssxLine},
          std::tuple{"zd0003", "长度", "数字", "", kTssxLine},
          std::tuple{"zd0004", "产地", "文字(100以内)", "sp", kTssxGoods}}) {
        qv::exec(db(), QStringLiteral("select spsx_cj(:a, :n, :c)"),
                 {{"a", zdbh}, {"n", QString::fromUtf8(nx)}, {"c", QString::fromUtf8(code)}});
        define(QString::fromUtf8(zdbh), QString::fromUtf8(zdmc), QString::fromUtf8(nx), sjlrfs);
    }
    login();
    const Kind kr = receipt();
    document(kr, "K01", "YN", {"G1/个/1/10", "G1/个/2/20", "G1/个/4/40"}, "人民币");
    run("update sp_spb set zd0004 = '广州' where spbh = 'G1';"
        "update sp_sprkjlb set zd0004 = '上海', zd0001 = case sl when 4 then 'B' else 'A' end,"
        " zd0002 = case sl when 1 then '红' else '蓝' end, zd0003 = case sl when 4 then null else sl * 10 end;");

    ReportWindow *sum = open("sp_sprkhz_frm");
    EXPECT_TRUE(rec().texts().isEmpty()) << rec().texts().join('|').toStdString();
    EXPECT_TRUE(shown(sum, "zd0001") && shown(sum, "zd0004"));
    EXPECT_FALSE(shown(sum, "zd0002")) << "an attribute without warehouse distinction has no summary column";
    query(sum);
    EXPECT_EQ(rows(sum, {"spbh", "zd0001", "zd0004", "sumsl"}), (QStringList{"G1|A|广州|3", "G1|B|广州|4"}));

    struct Case {
        const char *zdmc, *fh, *zdnr, *yh, *detail, *summary; // sl of the lines found; summary rows' sumsl
    };
    const Case cases[] = {
        {"长度", "不等于", "10", "与", "2,4", "2,4"}, // the line without a length too
        {"长度", "大于", "15", "或", "2", "2"},        // a first 或 is no "1=1 or"
        {"颜色", "等于", "红", "与", "1", "1"},
        {"产地", "等于", "广州", "与", "", "3,4"},    // the goods master's value in the summary
        {"产地", "等于", "上海", "与", "1,2,4", ""},  // the line's value in the detail
        {"批号", "包含", "%", "与", "1,2,4", "3,4"},  // a typed % keeps its meaning: every batch
    };
    for (const Case &c : cases) {
        auto fill = [&c](ReportQueryDialog &d) { ASSERT_TRUE(attributeRow(d, 0, c.zdmc, c.fh, c.zdnr, c.yh)); };
        query(sum, fill);
        EXPECT_EQ(rows(sum, {"sumsl"}).join(','), QString::fromUtf8(c.summary)) << c.zdmc << c.fh << c.zdnr;
    }
    window.reset();
    ReportWindow *detail = open("sp_sprkmx_frm");
    EXPECT_TRUE(shown(detail, "zd0001") && shown(detail, "zd0002") && shown(detail, "zd0004"));
    for (const Case &c : cases) {
        auto fill = [&c](ReportQueryDialog &d) { ASSERT_TRUE(attributeRow(d, 0, c.zdmc, c.fh, c.zdnr, c.yh)); };
        query(detail, fill);
        EXPECT_EQ(rows(detail, {"sl"}).join(','), QString::fromUtf8(c.detail)) << c.zdmc << c.fh << c.zdnr;
    }

    // a row without its value: the message, and the report stays as it was
    refusesRowWithoutValue(detail, "批号", "A", "sl");
}

// Currencies off: the receipt and issue reports hide 交易币别 and read
// "未去税|单价", also after 网格列; the adjustment reports have no such rule.
TEST_F(StockReports, ColumnRulesWhileCurrenciesAreOff)
{
    cur_sz.bbmc = 0;
    struct Case {
        std::function<ReportWindow *()> make;
        const char *hidden, *field, *title;
    };
    const Case cases[] = {
        {[this] { return open("sp_sprkmx_frm"); }, "bbmc", "avgwqsdj", "未去税|单价"},
        {[this] { return open("sp_spckmx_frm"); }, "bbmc", "sumyqsje", "已去税|金额"},
        {[this] { return open("sp_sprkhz_frm"); }, "", "avgwqsdj", "未去税|单价"},
        {[this] { return open("sp_kctzhz_frm"); }, "", "avgwqsdj", "单价"},
    };
    for (const Case &c : cases) {
        ReportWindow *w = c.make();
        SCOPED_TRACE(w->objectName().toStdString());
        if (*c.hidden) {
            EXPECT_FALSE(shown(w, c.hidden));
        }
        EXPECT_EQ(title(w, c.field), QString::fromUtf8(c.title));
        w->SpeedButton_wglClick();
        EXPECT_EQ(title(w, c.field), QString::fromUtf8(c.title));
        if (*c.hidden) {
            EXPECT_FALSE(shown(w, c.hidden)) << "hidden again after 网格列";
        }
    }
    cur_sz.bbmc = 1;
    ReportWindow *w = open("sp_sprkmx_frm");
    EXPECT_TRUE(shown(w, "bbmc"));
    EXPECT_EQ(title(w, "avgwqsdj"), QStringLiteral("本位币未去税|单价"));
    EXPECT_TRUE(rec().texts().isEmpty()) << rec().texts().join('|').toStdString();
}

// Every window prints its rows through its shipped template with the
// operator's name, exports its grid under its caption and brings its first
// template back; the menu opens each; rights hide the buttons.
TEST_F(StockReports, PrintExportMenuAndRights)
{
    for (const Kind &kind : {receipt(), issue(), adjustment(), transfer()})
        document(kind, "D01", "YN", {"G1/个/3/36"}, "人民币");
    qv::ReportHost host(nullptr);
    qv::setReportHost(&host);
    for (const Kind &kind : {receipt(), issue(), adjustment(), transfer()}) {
        for (const auto &make : {kind.detail, kind.summary}) {
            ReportWindow *w = make();
            SCOPED_TRACE(w->objectName().toStdString());
            query(w);
            const bool detail = w->objectName().contains(QLatin1String("mx"));
            printExportRestore(w, detail ? QStringLiteral("D01") : QStringLiteral("螺丝"), host);
        }
    }

    qv_register_reports_windows();
    for (const qv::reports::ReportDecl &d : qv::reports::stockReports()) {
        ASSERT_TRUE(qv::isActionRegistered(d.action)) << d.action.toStdString();
        EXPECT_EQ(qv::windowInstanceFor(d.action), d.name);
    }
    qv::actionOpener(QStringLiteral("kcgl_spdbhz"))();
    ReportWindow *opened = qv::reports::openReport(QStringLiteral("sp_spdbhz_frm"));
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(opened->windowTitle(), QStringLiteral("商品调拨汇总表"));
    opened->close();
    qvtest::pump();
    EXPECT_EQ(qv::reports::openReport(QStringLiteral("sp_spdbhz_frm")), nullptr);

    cur_user.czybh = QStringLiteral("00009");
    cur_user.czyqx = QStringLiteral("06b9f2k1z_0,06b9f2k5z_0,06a8f3k3z_0,06a8f3k6z_0");
    struct Case {
        std::function<ReportWindow *()> make;
        const char *visible; // 查询 打印 导出 网格列
    };
    const Case cases[] = {
        {[this] { return open("sp_sprkmx_frm"); }, "YNYN"},
        {[this] { return open("sp_spdbhz_frm"); }, "NYNY"},
        {[this] { return open("sp_spckmx_frm"); }, "NNNN"},
    };
    for (const Case &c : cases) {
        ReportWindow *w = c.make();
        EXPECT_EQ(commandsShown(w), QString::fromUtf8(c.visible)) << w->objectName().toStdString();
    }
}

} // namespace
