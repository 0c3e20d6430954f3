// The report windows: the quotation detail and summary and the receipt
// detail and summary, each filled by its query dialog, with their computed
// columns, attribute columns and conditions, the column rules while
// currencies are off, printing through their templates, export and restore.
#include "reports/report_fixture.h"

#include "goods/sp_sp_tssx_find.h"
#include "platform/dataset/dataset.h"
#include "platform/db/db.h"
#include "platform/grid/datagrid.h"
#include "platform/report/report.h"
#include "goods/sp_sp01.h"
#include "reports/quotation_reports.h"
#include "reports/voucher_reports.h"
#include "shell/actionregistry.h"
#include "shell/checked_date_edit.h"
#include "shell/cur_sz.h"
#include "shell/cur_user.h"
#include "shell/sp_report_services.h"
#include "shell/sp_tssx_public.h"

#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QToolButton>

#include <algorithm>
#include <memory>

void qv_register_reports_windows();

namespace {

class ReportWindows : public ReportFixture {
protected:
    void SetUp() override
    {
        ReportFixture::SetUp();
        run("insert into sp_dwb (dwmc) values ('瓶'), ('箱');"
            "insert into sp_spb (spbh, spmc, spdwmc, spty) values ('G1', '可乐', '瓶', 'N'), ('G2', '雪碧', '瓶', 'N');"
            "insert into sp_sp_dwb (spbh, dwmc, snone, sntwo) values ('G1', '箱', 1, 12);"
            "insert into sp_bbyhlb (bbmc, bwb, hl) values ('人民币', 'Y', 1), ('美元', 'N', 7);"
            "insert into sp_wldwb (wldwbh, wldwmc, ty) values ('K01', '东方商贸', 'N'), ('K02', '西城超市', 'N');");
        login(); // the attribute definitions of this account set (none yet)
    }

    /// A quotation of K01 dated `daysAgo` before today with its state flags
    /// ("YN": approved, not void) and lines "spbh/unit/sl/je".
    void quotation(const QString &djbh, const QString &bbmc, double hsl, const QString &flags,
                   const QStringList &lines, int daysAgo = 0)
    {
        qv::exec(db(),
                 QStringLiteral("insert into sp_xsbjb (djbh, kdrq, wldwbh, wldwmc, bbmc, hsl, sfsh, sfzf, ze)"
                                " values (:d, :k, 'K01', '东方商贸', :b, :h, :s, :z, 0)"),
                 {{"d", djbh},
                  {"k", today.addDays(-daysAgo).startOfDay()},
                  {"b", bbmc},
                  {"h", hsl},
                  {"s", flags.left(1)},
                  {"z", flags.mid(1, 1)}});
        for (const QString &line : lines) {
            const QStringList p = line.split(QLatin1Char('/'));
            qv::exec(db(),
                     QStringLiteral("insert into sp_xsbjjlb (djbh, spbh, spmc, spdwmc, sl, je)"
                                    " select :d, spbh, spmc, :u, cast(:sl as numeric), cast(:je as numeric)"
                                    " from sp_spb where spbh = :s"),
                     {{"d", djbh}, {"s", p[0]}, {"u", p[1]}, {"sl", p[2]}, {"je", p[3]}});
        }
    }

    /// A receipt voucher ("sk", or a payment voucher "fk") of a partner
    /// dated today with lines "dh/bckje" ("dh/" leaves bckje empty).
    void voucher(const QString &djbh, const QString &wldwbh, const QString &bbmc, const QString &ze,
                 const QString &flags, const QStringList &lines = {}, const char *side = "sk")
    {
        qv::exec(db(),
                 QStringLiteral("insert into sp_%1db (djbh, kdrq, wldwbh, wldwmc, bbmc, ze, sfsh, sfzf)"
                                " select :d, :k, wldwbh, wldwmc, :b, cast(:ze as numeric), :s, :z"
                                " from sp_wldwb where wldwbh = :w")
                     .arg(QLatin1String(side)),
                 {{"d", djbh},
                  {"k", today.startOfDay()},
                  {"w", wldwbh},
                  {"b", bbmc},
                  {"ze", ze},
                  {"s", flags.left(1)},
                  {"z", flags.mid(1, 1)}});
        for (const QString &line : lines) {
            const QStringList p = line.split(QLatin1Char('/'));
            qv::exec(db(),
                     QStringLiteral("insert into sp_%1djlb (djbh, dh, ze, bckje)"
                                    " values (:d, :h, 100, cast(nullif(:b, '') as numeric))")
                         .arg(QLatin1String(side)),
                     {{"d", djbh}, {"h", p[0]}, {"b", p[1]}});
        }
    }

};

// The detail's computed columns, one quotation line a case: the amount in
// base currency without and with tax taken out, the averages per quoted unit
// and the quantity in stock units with the goods' stock unit.
TEST_F(ReportWindows, QuotationDetailComputesBaseCurrencyAndStockUnits)
{
    struct Case {
        const char *djbh, *bbmc;
        double hsl;
        const char *line, *expected; // djbh|sumwqsje|sumyqsje|avgwqsdj|avgyqsdj|sumsl|kcdwmc
    };
    const Case cases[] = {
        {"XB01", "美元", 17, "G1/瓶/1/117", "XB01|819|700|819|700|1|瓶"},   // rate 7, tax 17 %
        {"XB02", "人民币", 0, "G1/箱/2/24", "XB02|24|24|12|12|24|瓶"},      // a box of 12
        {"XB03", "人民币", 0, "G2/箱/2/10", "XB03|10|10|5|5|2|瓶"},         // no unit row: factor 1
        {"XB04", "人民币", 0, "G1/瓶/0/0", "XB04|0|0|0|0|0|瓶"},            // quantity 0: averages 0
        {"XB05", "日元", 0, "G2/瓶/2/8", "XB05|8|8|4|4|2|瓶"},              // no rate row: rate 1
        {"XB06", "人民币", -100, "G1/瓶/1/5", "XB06|5||5||1|瓶"},           // no net amount, no failure
    };
    QStringList expected;
    for (const Case &c : cases) {
        quotation(c.djbh, QString::fromUtf8(c.bbmc), c.hsl, "YN", {QString::fromUtf8(c.line)});
        expected << QString::fromUtf8(c.expected);
    }
    ReportWindow *w = open("sp_xsbjmx_frm");
    EXPECT_TRUE(rec().texts().isEmpty()) << rec().texts().join('|').toStdString();
    EXPECT_EQ(w->objectName(), QStringLiteral("sp_xsbjmx_frm"));
    EXPECT_EQ(w->ADOQuery1.recordCount(), 0) << "opens empty";
    EXPECT_EQ(title(w, "sumwqsje"), QStringLiteral("本位币未去税|金额"));
    EXPECT_TRUE(shown(w, "bbmc"));
    query(w);
    EXPECT_EQ(rows(w, {"djbh", "sumwqsje", "sumyqsje", "avgwqsdj", "avgyqsdj", "sumsl", "kcdwmc"}), expected);
    const int sumColumn = w->DBGridEh1->columnByField("sumwqsje")->index();
    EXPECT_EQ(w->DBGridEh1->footerText(sumColumn, 1), QStringLiteral("866.00"));
}

// The first query lists approved, not void quotations of this month; the
// state boxes cleared, saved and void ones too; typed conditions are bound.
TEST_F(ReportWindows, QuotationDetailDefaultCriteriaAndTypedConditions)
{
    quotation("XB01", "", 0, "YN", {"G1/瓶/1/3"});
    quotation("XB02", "", 0, "NN", {"G1/瓶/1/3"});
    quotation("XB03", "", 0, "YY", {"G2/瓶/1/3"});
    quotation("XB04", "", 0, "YN", {"G1/瓶/1/3"}, today.day() + 3); // last month
    ReportWindow *w = open("sp_xsbjmx_frm");
    query(w);
    EXPECT_EQ(rows(w, {"djbh"}), QStringList{"XB01"});
    ReportQueryDialog *q = w->queryDialog();
    ASSERT_NE(q, nullptr);
    EXPECT_EQ(q->objectName(), QStringLiteral("sp_xsbjmxfind_frm"));
    EXPECT_TRUE(q->dateBox("DateTimePicker1")->isChecked());
    EXPECT_EQ(q->dateBox("DateTimePicker1")->date(), QDate(today.year(), today.month(), 1));

    struct Case {
        const char *box, *text, *expected;
    };
    const Case cases[] = {
        {"ComboBox51", "", "XB01,XB02,XB03"},
        {"Edit50", "G2", "XB03"},
        {"Edit51", "可_", "XB01,XB02"},       // _ keeps its LIKE meaning
        {"Edit51", "可'乐", ""},              // a quote is a value, not SQL
        {"Edit56", "%商贸", "XB01,XB02,XB03"}, // so does %
    };
    for (const Case &c : cases) {
        rec().clear();
        query(w, [&c](ReportQueryDialog &d) {
            d.comboBox("ComboBox52")->setCurrentText(QString());
            if (auto *e = d.lineEdit(QString::fromUtf8(c.box)))
                e->setText(QString::fromUtf8(c.text));
            else
                d.comboBox(QString::fromUtf8(c.box))->setCurrentText(QString::fromUtf8(c.text));
        });
        EXPECT_EQ(rows(w, {"djbh"}).join(','), QString::fromUtf8(c.expected)) << c.box << " " << c.text;
        EXPECT_TRUE(rec().texts().isEmpty()) << rec().texts().join('|').toStdString();
        query(w, [&c](ReportQueryDialog &d) {
            if (auto *e = d.lineEdit(QString::fromUtf8(c.box)))
                e->clear();
        });
    }
}

// The summary: quantities in stock units per goods, amounts in base currency,
// averages per stock unit; names from the goods master as they are now.
TEST_F(ReportWindows, QuotationSummaryTotalsPerGoodsInStockUnits)
{
    quotation("XB01", "", 0, "YN", {"G1/箱/2/240", "G2/瓶/0/0"});
    quotation("XB02", "美元", 0, "YN", {"G1/瓶/6/10"});
    run("update sp_spb set spmc = '百事' where spbh = 'G1'");
    ReportWindow *w = open("sp_xsbjhz_frm");
    EXPECT_TRUE(rec().texts().isEmpty()) << rec().texts().join('|').toStdString();
    query(w);
    EXPECT_EQ(rows(w, {"spbh", "spmc", "spdwmc", "sumsl", "sumwqsje", "avgwqsdj"}),
              (QStringList{"G1|百事|瓶|30|310|10.3333333333", "G2|雪碧|瓶|0|0|0"}));
    query(w, [](ReportQueryDialog &d) { d.lineEdit("Edit51")->setText(QStringLiteral("百事")); });
    EXPECT_EQ(rows(w, {"spbh"}), QStringList{"G1"}) << "found by its current name";
    query(w, [](ReportQueryDialog &d) { d.lineEdit("Edit51")->setText(QStringLiteral("可乐")); });
    EXPECT_TRUE(rows(w, {"spbh"}).isEmpty()) << "not by the name on the lines";

    // the goods view follows a clicked row
    query(w, [](ReportQueryDialog &d) { d.lineEdit("Edit51")->clear(); });
    ASSERT_TRUE(w->ADOQuery1.locate(QStringLiteral("spbh"), {QStringLiteral("G2")}));
    w->DBGridEh1CellClick();
    EXPECT_EQ(w->sp_sp01_frm1->Edit1->text(), QStringLiteral("G2"));
}

// Attribute columns and conditions: the detail reads and tests every
// attribute on the quotation line; the summary keeps the per-warehouse ones
// from the lines (one row per value) and tests goods-entered ones on the
// goods master.
TEST_F(ReportWindows, AttributeColumnsAndConditionsOnTheirTables)
{
    for (const auto &[zdbh, zdmc, code, sjlrfs] :
         {std::tuple{"zd0001", "批号", "ck", kTssxWarehouse}, std::tuple{"zd0002", "产地", "sp", kTssxGoods}}) {
        qv::exec(db(), QStringLiteral("select spsx_cj(:a, '文字(100以内)', :c)"), {{"a", zdbh}, {"c", code}});
        define(QString::fromUtf8(zdbh), QString::fromUtf8(zdmc), QStringLiteral("文字(100以内)"), sjlrfs);
    }
    login();
    quotation("XB01", "", 0, "YN", {"G1/瓶/1/10", "G1/瓶/2/20", "G1/瓶/4/40"});
    run("update sp_spb set zd0002 = '广州' where spbh = 'G1';"
        "update sp_xsbjjlb set zd0002 = '上海';"
        "update sp_xsbjjlb set zd0001 = case sl when 1 then 'A' when 2 then 'B' end;");

    ReportWindow *sum = open("sp_xsbjhz_frm");
    EXPECT_TRUE(rec().texts().isEmpty()) << rec().texts().join('|').toStdString();
    EXPECT_TRUE(shown(sum, "zd0001") && shown(sum, "zd0002"));
    query(sum);
    EXPECT_EQ(rows(sum, {"spbh", "zd0001", "zd0002", "sumsl"}),
              (QStringList{"G1||广州|4", "G1|A|广州|1", "G1|B|广州|2"}));

    struct Case {
        const char *zdmc, *fh, *zdnr, *detail, *summary; // sl of the lines found; summary rows' sumsl
    };
    const Case cases[] = {
        {"批号", "不等于", "A", "2,4", "4,2"}, // also the line without a value
        {"产地", "等于", "广州", "", "4,1,2"}, // the goods master's value
        {"产地", "等于", "上海", "1,2,4", ""},  // the lines' value
        {"批号", "包含", "_", "1,2", "1,2"},   // a typed _ stands for any one character
    };
    for (const Case &c : cases) {
        auto fill = [&c](ReportQueryDialog &d) { ASSERT_TRUE(attributeRow(d, 0, c.zdmc, c.fh, c.zdnr)); };
        query(sum, fill);
        EXPECT_EQ(rows(sum, {"sumsl"}).join(','), QString::fromUtf8(c.summary)) << c.zdmc << c.fh << c.zdnr;
    }
    window.reset();
    ReportWindow *detail = open("sp_xsbjmx_frm");
    EXPECT_TRUE(shown(detail, "zd0001") && shown(detail, "zd0002"));
    for (const Case &c : cases) {
        auto fill = [&c](ReportQueryDialog &d) { ASSERT_TRUE(attributeRow(d, 0, c.zdmc, c.fh, c.zdnr)); };
        query(detail, fill);
        EXPECT_EQ(rows(detail, {"sl"}).join(','), QString::fromUtf8(c.detail)) << c.zdmc << c.fh << c.zdnr;
    }

    // after 确定 the attribute rows stand on their first row again
    query(detail, [](ReportQueryDialog &d) {
        ASSERT_TRUE(attributeRow(d, 0, "批号", "不等于", "A"));
        ASSERT_TRUE(attributeRow(d, 2, "产地", "等于", "上海"));
        EXPECT_EQ(d.attributeRows()->ClientDataSet1.currentRow(), 2);
    });
    EXPECT_EQ(rows(detail, {"sl"}).join(','), QStringLiteral("2,4"));
    EXPECT_EQ(detail->queryDialog()->attributeRows()->ClientDataSet1.currentRow(), 0);
    query(detail, [](ReportQueryDialog &d) {
        d.attributeRows()->ClientDataSet1.moveTo(2);
        d.attributeRows()->Button4Click(); // 清行
    });
    EXPECT_EQ(rows(detail, {"sl"}).join(','), QStringLiteral("2,4"));

    // a row without its value: the message, and the report stays as it was
    const QStringList before = rows(detail, {"sl"});
    rec().clear();
    query(detail, [](ReportQueryDialog &d) {
        ASSERT_TRUE(attributeRow(d, 0, "批号", "等于", "A"));
        ASSERT_TRUE(attributeRow(d, 0, "批号", "等于", ""));
    });
    EXPECT_EQ(rec().texts(), QStringList{"请输入特殊属性内容!"});
    EXPECT_EQ(rows(detail, {"sl"}), before);
}

// Receipt vouchers: one detail row per line, a voucher without lines as one
// row receiving its total; the summary per customer in base currency under
// the partner's current name.
TEST_F(ReportWindows, ReceiptDetailAndSummary)
{
    voucher("YS01", "K01", "人民币", "50", "YN", {"XC01/30", "XC02/20"});
    voucher("YS02", "K01", "日元", "100", "YN");      // no rate row: rate 1
    voucher("YS03", "K02", "美元", "10", "YN");       // rate 7
    voucher("YS04", "K02", "人民币", "5", "YY");      // void
    voucher("YS05", "K02", "人民币", "999", "YN", {"XC03/"}); // a line without an amount
    run("update sp_wldwb set wldwmc = '新东方' where wldwbh = 'K01'");

    ReportWindow *detail = open("sp_skdmx_frm");
    EXPECT_TRUE(rec().texts().isEmpty()) << rec().texts().join('|').toStdString();
    EXPECT_EQ(detail->ADOQuery1.recordCount(), 0);
    query(detail);
    const QStringList fields{"djbh", "djdh", "bckje", "sumbckje"};
    EXPECT_EQ(rows(detail, fields), (QStringList{"YS01|XC01|30|30", "YS01|XC02|20|20", "YS02||100|100",
                                                 "YS03||10|70", "YS05|XC03||"}));

    struct Case {
        const char *box, *text, *detail, *summary; // detail voucher numbers; summary wldwbh=wldwmc=sum
    };
    const Case cases[] = {
        {"", "", "YS01,YS01,YS02,YS03,YS05", "K01|新东方|150,K02|西城超市|70"},
        {"Edit70", "XC01", "YS01", "K01|新东方|30"},           // 销售单据: vouchers with lines only
        {"Edit56", "新东方", "", "K01|新东方|150"},             // summary: the current name
        {"Edit56", "东方商贸", "YS01,YS01,YS02", ""},           // detail: the name on the voucher
        {"ComboBox52", "", "YS01,YS01,YS02,YS03,YS04,YS05", "K01|新东方|150,K02|西城超市|75"},
    };
    auto fill = [](const Case &c) {
        return [&c](ReportQueryDialog &d) {
            if (!*c.box)
                return;
            if (auto *e = d.lineEdit(QString::fromUtf8(c.box)))
                e->setText(QString::fromUtf8(c.text));
            else
                d.comboBox(QString::fromUtf8(c.box))->setCurrentText(QString::fromUtf8(c.text));
        };
    };
    for (const Case &c : cases) {
        window.reset();
        ReportWindow *mx = open("sp_skdmx_frm");
        query(mx, fill(c));
        EXPECT_EQ(rows(mx, {"djbh"}).join(','), QString::fromUtf8(c.detail)) << c.box << " " << c.text;
        window.reset();
        ReportWindow *hz = open("sp_skdhz_frm");
        query(hz, fill(c));
        EXPECT_EQ(rows(hz, {"wldwbh", "wldwmc", "sumwqsje"}).join(','), QString::fromUtf8(c.summary))
            << c.box << " " << c.text;
    }
    EXPECT_TRUE(rec().texts().isEmpty()) << rec().texts().join('|').toStdString();
}

// Payment vouchers, the receipt's mirror: a voucher paying three documents
// counts their lines, not its total three times; an advance without lines
// pays its total, at its currency's rate (1 without a rate row); a return
// line reduces the supplier's sum; the summary names the partner as the
// register does now, empty for a deleted one.
TEST_F(ReportWindows, PaymentDetailAndSummary)
{
    run("insert into sp_wldwb (wldwbh, wldwmc, ty) values ('K03', '旧供应商', 'N')");
    voucher("YF01", "K01", "人民币", "60", "YN", {"CJ01/30", "CJ02/20", "CJ03/10"}, "fk");
    voucher("YF02", "K02", "美元", "100", "YN", {}, "fk");
    voucher("YF03", "K02", "日元", "50", "YN", {}, "fk");
    voucher("YF04", "K01", "人民币", "-5", "YN", {"CT01/-5"}, "fk");
    voucher("YF05", "K03", "人民币", "8", "YN", {}, "fk");
    voucher("YF06", "K03", "人民币", "9", "NN", {}, "fk");
    voucher("YS01", "K01", "人民币", "1000", "YN"); // a receipt is no payment
    run("update sp_wldwb set wldwmc = '新东方' where wldwbh = 'K01'; delete from sp_wldwb where wldwbh = 'K03'");

    ReportWindow *detail = open("sp_fkdmx_frm");
    EXPECT_TRUE(rec().texts().isEmpty()) << rec().texts().join('|').toStdString();
    EXPECT_EQ(detail->windowTitle(), QStringLiteral("付款单明细表"));
    EXPECT_EQ(title(detail, "sumbckje"), QStringLiteral("本位币|本次付款金额"));
    query(detail);
    EXPECT_EQ(rows(detail, {"djbh", "djdh", "bckje", "sumbckje"}),
              (QStringList{"YF01|CJ01|30|30", "YF01|CJ02|20|20", "YF01|CJ03|10|10", "YF04|CT01|-5|-5",
                           "YF02||100|700", "YF03||50|50", "YF05||8|8"}));
    EXPECT_EQ(detail->queryDialog()->objectName(), QStringLiteral("sp_fkdmxfind_frm"));
    EXPECT_EQ(detail->queryDialog()->comboBox("ComboBox75")->itemText(0), QStringLiteral("预付款"));
    // Tab goes 审核, 作废, then 采购单据 and 交易币别 on the payment side; the
    // receipt side has 销售单据 and 交易币别 before 审核 and 作废.
    const QStringList boxes{"ComboBox51", "ComboBox52", "Edit70", "ComboBox93"};
    EXPECT_EQ(tabOrder(detail->queryDialog(), boxes), QStringLiteral("ComboBox51,ComboBox52,Edit70,ComboBox93"));
    ReportWindow *receipts = open("sp_skdmx_frm");
    query(receipts);
    EXPECT_EQ(tabOrder(receipts->queryDialog(), boxes), QStringLiteral("Edit70,ComboBox93,ComboBox51,ComboBox52"));

    ReportWindow *summary = open("sp_fkdhz_frm");
    query(summary);
    EXPECT_EQ(rows(summary, {"wldwbh", "wldwmc", "sumwqsje"}),
              (QStringList{"K01|新东方|55", "K02|西城超市|750", "K03||8"}));
    query(summary, [](ReportQueryDialog &d) { type(d, "Edit56", "新东"); });
    EXPECT_EQ(rows(summary, {"wldwbh"}), QStringList{"K01"}) << "the register's current name";
    EXPECT_TRUE(rec().texts().isEmpty()) << rec().texts().join('|').toStdString();
}

// Currencies off: each window hides its base-currency columns or shortens
// their titles, and the dialogs hide 交易币别; the discount setting hides 折扣.
TEST_F(ReportWindows, ColumnRulesWhileCurrenciesAreOff)
{
    run("insert into sp_kdszb (gjz, bt) values ('xsbjgl_zk', 'N')");
    cur_sz.bbmc = 0;
    struct Case {
        std::function<ReportWindow *()> make;
        QStringList hidden;
        const char *field, *title;
    };
    const Case cases[] = {
        {[this] { return open("sp_xsbjmx_frm"); }, {"bbmc", "zk"}, "avgyqsdj", "已去税|单价"},
        {[this] { return open("sp_xsbjhz_frm"); }, {}, "sumwqsje", "未去税|金额"},
        {[this] { return open("sp_skdmx_frm"); }, {"bbmc", "sumze", "sumyje", "sumwje", "sumbckje", "sumhsje"},
         "bckje", "本次收款金额"},
        {[this] { return open("sp_skdhz_frm"); }, {}, "sumwqsje", "收款金额"},
        {[this] { return open("sp_fkdmx_frm"); }, {"bbmc", "sumze", "sumyje", "sumwje", "sumbckje", "sumhsje"},
         "bckje", "本次付款金额"},
        {[this] { return open("sp_fkdhz_frm"); }, {}, "sumwqsje", "付款金额"},
    };
    for (const Case &c : cases) {
        ReportWindow *w = c.make();
        SCOPED_TRACE(w->objectName().toStdString());
        for (const QString &f : c.hidden)
            EXPECT_FALSE(shown(w, f.toUtf8().constData())) << f.toStdString();
        EXPECT_EQ(title(w, c.field), QString::fromUtf8(c.title));
        query(w);
        EXPECT_TRUE(w->queryDialog()->comboBox("ComboBox93")->isHidden());
        // the grid-columns dialog leaves the rules in force
        w->SpeedButton_wglClick();
        EXPECT_EQ(title(w, c.field), QString::fromUtf8(c.title));
        for (const QString &f : c.hidden)
            EXPECT_FALSE(shown(w, f.toUtf8().constData())) << f.toStdString();
    }
    EXPECT_TRUE(rec().texts().isEmpty()) << rec().texts().join('|').toStdString();
}

// Each window prints its rows through its shipped template with the
// operator's name, exports its grid, and brings its first template back.
TEST_F(ReportWindows, PrintExportAndRestoreThroughTheirTemplates)
{
    quotation("XB01", "", 0, "YN", {"G1/瓶/3/36"});
    voucher("YS01", "K01", "人民币", "45", "YN");
    voucher("YF01", "K02", "人民币", "46", "YN", {}, "fk");
    qv::ReportHost host(nullptr);
    qv::setReportHost(&host);
    struct Case {
        std::function<ReportWindow *()> make;
        const char *value; // a value of the report rows
    };
    const Case cases[] = {
        {[this] { return open("sp_xsbjmx_frm"); }, "XB01"},
        {[this] { return open("sp_xsbjhz_frm"); }, "可乐"},
        {[this] { return open("sp_skdmx_frm"); }, "YS01"},
        {[this] { return open("sp_skdhz_frm"); }, "东方商贸"},
        {[this] { return open("sp_fkdmx_frm"); }, "YF01"},
        {[this] { return open("sp_fkdhz_frm"); }, "西城超市"},
    };
    for (const Case &c : cases) {
        ReportWindow *w = c.make();
        SCOPED_TRACE(w->objectName().toStdString());
        query(w);
        printExportRestore(w, QString::fromUtf8(c.value), host);
    }
}

// The menu opens each window; an operator sees only the buttons of his rights.
TEST_F(ReportWindows, MenuActionsAndRights)
{
    qv_register_reports_windows();
    for (const char *action : {"xsgl_xsbjmx", "xsgl_xsbjhz", "cwgl_skdmx", "cwgl_skdhz", "cwgl_fkdmx", "cwgl_fkdhz"})
        EXPECT_TRUE(qv::isActionRegistered(QString::fromUtf8(action))) << action;
    qv::actionOpener(QStringLiteral("cwgl_skdhz"))();
    ReportWindow *opened = qv::reports::openReport(QStringLiteral("sp_skdhz_frm"));
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(opened->windowTitle(), QStringLiteral("收款单汇总表"));
    opened->close();
    qvtest::pump();
    EXPECT_EQ(qv::reports::openReport(QStringLiteral("sp_skdhz_frm")), nullptr);

    cur_user.czybh = QStringLiteral("00009");
    cur_user.czyqx = QStringLiteral("05a1f2k1z_0,05a1f2k4z_0,07a1f2k5z_0,07a2f3k2z_0,07a2f3k4z_0");
    struct Case {
        std::function<ReportWindow *()> make;
        const char *visible; // 查询 打印 导出 网格列
    };
    const Case cases[] = {
        {[this] { return open("sp_xsbjmx_frm"); }, "YNYN"},
        {[this] { return open("sp_skdmx_frm"); }, "NNNY"},
        {[this] { return open("sp_fkdhz_frm"); }, "NYYN"},
    };
    for (const Case &c : cases) {
        ReportWindow *w = c.make();
        EXPECT_EQ(commandsShown(w), QString::fromUtf8(c.visible)) << w->objectName().toStdString();
    }
}

} // namespace
