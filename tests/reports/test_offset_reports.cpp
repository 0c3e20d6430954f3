// The advance offset reports of both sides: the detail's rows per offset
// line (an advance without lines as one empty-lined row), the summary's
// totals per partner in base currency, the dialog's conditions and defaults,
// the footers, the column rules while currencies are off, printing, export,
// restore, the menu actions and the rights; no goods view on any voucher
// report.
#include "reports/report_fixture.h"

#include "platform/db/db.h"
#include "platform/grid/datagrid.h"
#include "reports/voucher_reports.h"
#include "shell/actionregistry.h"
#include "shell/checked_date_edit.h"
#include "shell/cur_sz.h"
#include "shell/cur_user.h"
#include "shell/sp_report_services.h"

#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>

#include <functional>
#include <memory>

void qv_register_reports_windows();

namespace {

class OffsetReports : public ReportFixture {
protected:
    void SetUp() override
    {
        ReportFixture::SetUp();
        run("insert into sp_bbyhlb (bbmc, bwb, hl) values ('人民币', 'Y', 1), ('美元', 'N', 7);"
            "insert into sp_wldwb (wldwbh, wldwmc, ty) values ('K01', '东方商贸', 'N'), ('K02', '西城超市', 'N'),"
            " ('K03', '旧客户', 'N');");
        login();
        noon = today.startOfDay().addSecs(12 * 3600);
    }

    /// An advance of side "fk" or "sk": "lx/sfsh" ("预付款/Y"), total and
    /// offset amount, done flag, the dates; lines "dh/ze/bckje" (yje 0).
    void advance(const char *side, const QString &djbh, const QString &wldwbh, const QString &bbmc,
                 const QString &lxsh, double ze, double ycje, const char *sfone, const QVariant &ckrq,
                 const QStringList &lines = {}, const QDateTime &kdrq = {})
    {
        const QStringList t = lxsh.split(QLatin1Char('/'));
        qv::exec(db(),
                 QStringLiteral("insert into sp_%1db (djbh, kdrq, wldwbh, wldwmc, bbmc, lx, sfsh, sfzf, ze, ycje, sfone,"
                                " ckrxm, ckrq, ysdh)"
                                " select :d, :k, wldwbh, wldwmc, :b, :lx, :sh, 'N', :ze, :yc, :one, '张三', :ck, :ys"
                                " from sp_wldwb where wldwbh = :w")
                     .arg(QLatin1String(side)),
                 {{"d", djbh},
                  {"k", kdrq.isValid() ? kdrq : today.startOfDay()},
                  {"w", wldwbh},
                  {"b", bbmc},
                  {"lx", t[0]},
                  {"sh", t[1]},
                  {"ze", ze},
                  {"yc", ycje},
                  {"one", QString::fromLatin1(sfone)},
                  {"ck", ckrq},
                  {"ys", djbh == QLatin1String("YF01") ? QStringLiteral("O'1") : QString()}});
        for (const QString &line : lines) {
            const QStringList p = line.split(QLatin1Char('/'));
            qv::exec(db(),
                     QStringLiteral("insert into sp_%1djl02b (djbh, dh, ze, yje, wje, bckje, hsje)"
                                    " values (:d, :h, cast(:ze as numeric), 0, cast(:ze as numeric),"
                                    " cast(:b as numeric), cast(:ze as numeric) - cast(:b as numeric))")
                         .arg(QLatin1String(side)),
                     {{"d", djbh}, {"h", p[0]}, {"ze", p[1]}, {"b", p[2]}});
        }
    }

    /// The payment side's advances: each case below says which it selects.
    void paymentAdvances()
    {
        const QDateTime lastMonth = QDate(today.year(), today.month(), 1).addDays(-1).startOfDay();
        // another day of this month
        const QDateTime otherDay = noon.addDays(today.day() > 1 ? -1 : 1);
        advance("fk", "YF01", "K01", "人民币", "预付款/Y", 100, 60, "N", noon, {"CJ01/50/40", "CJ02/20/20"},
                today.addYears(-1).startOfDay());
        advance("fk", "YF02", "K02", "美元", "预付款/Y", 10, 10, "Y", today.startOfDay().addSecs(86370),
                {"CJ03/10/10"});
        advance("fk", "YF03", "K02", "人民币", "预付款/Y", 30, 0, "N", otherDay); // offsets all removed
        advance("fk", "YF04", "K01", "人民币", "预付款/Y", 50, 0, "N", QVariant(QMetaType(QMetaType::QDateTime)));
        advance("fk", "YF05", "K03", "人民币", "预付款/Y", 8, 8, "Y", lastMonth, {"CJ05/8/8"});
        advance("fk", "YF06", "K01", "人民币", "预付款/N", 70, 0, "N", noon);  // not approved
        advance("fk", "YF07", "K01", "人民币", "应付款/Y", 90, 0, "N", noon);  // no advance
        advance("fk", "YF08", "K02", "日元", "预付款/Y", 20, 5, "N", noon, {"CJ04/20/5"}); // no rate row
        advance("sk", "YS01", "K01", "人民币", "预收款/Y", 1000, 30, "N", noon, {"XC01/30/30"});
        run("update sp_wldwb set wldwmc = '新东方' where wldwbh = 'K01'; delete from sp_wldwb where wldwbh = 'K03'");
    }

    /// The footer's sum under `field` ("" when the column has none).
    static QString footerSum(ReportWindow *w, const char *field)
    {
        for (int i = 0; i < w->DBGridEh1->columnCount(); ++i)
            if (w->DBGridEh1->column(i)->fieldName() == QLatin1String(field))
                return w->DBGridEh1->footerText(i, 1);
        return QStringLiteral("<none>");
    }

    QDateTime noon;
};

// The first query with the defaults lists the advances whose offsets changed
// this month, one row per offset line and an advance without lines as one
// row; the line amounts in base currency at the advance's rate (1 without a
// rate row); the footer sums the lines, not the advances' totals.
TEST_F(OffsetReports, DetailRowsAndFooters)
{
    paymentAdvances();
    ReportWindow *w = open("sp_yfcyfmx_frm");
    EXPECT_TRUE(rec().texts().isEmpty()) << rec().texts().join('|').toStdString();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("预付冲应付明细表"));
    EXPECT_EQ(w->ADOQuery1.recordCount(), 0);
    query(w);
    EXPECT_EQ(rows(w, {"djbh", "djdh", "yze", "ycje", "bckje", "sumbckje", "hsje"}),
              (QStringList{"YF01|CJ01|100|60|40|40|10", "YF01|CJ02|100|60|20|20|0", "YF02|CJ03|10|10|10|70|0",
                           "YF03||30|0|||", "YF08|CJ04|20|5|5|5|15"}));
    QStringList colours; // finished advances blue
    for (int row = 0; row < w->ADOQuery1.recordCount(); ++row)
        colours << w->rowColour(w->ADOQuery1, row).name();
    EXPECT_EQ(colours.join(','), QStringLiteral("#000000,#000000,#0000ff,#000000,#000000"));
    EXPECT_EQ(footerSum(w, "bckje"), QStringLiteral("75.00"));
    EXPECT_EQ(footerSum(w, "sumbckje"), QStringLiteral("135.00"));
    EXPECT_EQ(footerSum(w, "yze"), QString()) << "a voucher's total repeats on its lines";
    EXPECT_EQ(footerSum(w, "ycje"), QString());

    ReportQueryDialog *q = w->queryDialog();
    EXPECT_EQ(q->objectName(), QStringLiteral("sp_yfcyfmxfind_frm"));
    EXPECT_FALSE(q->dateBox("DateTimePicker1")->isChecked()) << "付款日期 starts unticked";
    EXPECT_TRUE(q->dateBox("DateTimePicker5")->isChecked()) << "冲款日期 starts on this month";
    EXPECT_TRUE(q->dateBox("DateTimePicker6")->isChecked());
    EXPECT_EQ(q->dateBox("DateTimePicker6")->date(), QDate(today.year(), today.month(), 1).addMonths(1).addDays(-1));
    EXPECT_EQ(q->comboBox("ComboBox75"), nullptr) << "the type is the advance";
    EXPECT_EQ(q->comboBox("ComboBox51"), nullptr) << "only approved advances";
    EXPECT_TRUE(rec().texts().isEmpty()) << rec().texts().join('|').toStdString();
}

// The dialog's conditions, each on a fresh window of both reports: detail
// voucher numbers per row, summary rows "wldwbh|wldwmc|advances|offset" in
// base currency (the summary has no 采购单据 box: nullptr).
TEST_F(OffsetReports, DialogConditionsOnDetailAndSummary)
{
    paymentAdvances();
    const QDate day = today;
    struct Case {
        const char *what;
        std::function<void(ReportQueryDialog &)> fill;
        const char *detail, *summary;
    };
    auto box = [](const char *name, const char *text) {
        return [name, text](ReportQueryDialog &d) { type(d, QString::fromUtf8(name), QString::fromUtf8(text)); };
    };
    auto radio = [](int i) { return [i](ReportQueryDialog &d) { d.executionButton(i)->setChecked(true); }; };
    const Case cases[] = {
        {"defaults", {}, "YF01,YF01,YF02,YF03,YF08", "K01|新东方|100|60,K02|西城超市|120|75"},
        {"已完成", radio(1), "YF02", "K02|西城超市|70|70"},
        {"未完成", radio(2), "YF01,YF01,YF03,YF08", "K01|新东方|100|60,K02|西城超市|50|5"},
        {"冲款日期 unticked",
         [](ReportQueryDialog &d) {
             d.dateBox("DateTimePicker5")->setChecked(false);
             d.dateBox("DateTimePicker6")->setChecked(false);
         },
         "YF01,YF01,YF04,YF02,YF03,YF08,YF05", "K01|新东方|150|60,K02|西城超市|120|75,K03||8|8"},
        {"冲款日期 one day, the end counted whole",
         [day](ReportQueryDialog &d) {
             d.dateBox("DateTimePicker5")->setDate(day);
             d.dateBox("DateTimePicker6")->setDate(day);
         },
         "YF01,YF01,YF02,YF08", "K01|新东方|100|60,K02|西城超市|90|75"},
        {"付款日期 ticked", [](ReportQueryDialog &d) { d.dateBox("DateTimePicker1")->setChecked(true);
                                                      d.dateBox("DateTimePicker2")->setChecked(true); },
         "YF02,YF03,YF08", "K02|西城超市|120|75"},
        {"采购单据", box("Edit70", "CJ03"), "YF02", nullptr},
        {"a quote in 原始单号%", box("Edit69", "O'1"), "YF01,YF01", "K01|新东方|100|60"},
        {"% keeps its meaning", box("Edit69", "O%1"), "YF01,YF01", "K01|新东方|100|60"},
        {"name on the voucher / in the register", box("Edit56", "商贸"), "YF01,YF01", ""},
        {"the register's current name", box("Edit56", "新东"), "", "K01|新东方|100|60"},
        {"交易币别", box("ComboBox93", "美元"), "YF02", "K02|西城超市|70|70"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        window.reset();
        ReportWindow *mx = open("sp_yfcyfmx_frm");
        query(mx, c.fill);
        EXPECT_EQ(rows(mx, {"djbh"}).join(','), QString::fromUtf8(c.detail));
        window.reset();
        ReportWindow *hz = open("sp_yfcyfhz_frm");
        if (!c.summary) {
            query(hz, [](ReportQueryDialog &d) { EXPECT_EQ(d.lineEdit("Edit70"), nullptr); });
            continue;
        }
        query(hz, c.fill);
        EXPECT_EQ(rows(hz, {"wldwbh", "wldwmc", "sumwqsje", "sumwqsycje"}).join(','), QString::fromUtf8(c.summary));
    }
    EXPECT_TRUE(rec().texts().isEmpty()) << rec().texts().join('|').toStdString();
}

// The receipt side: its own tables, words and advance type.
TEST_F(OffsetReports, ReceiptSide)
{
    paymentAdvances();
    ReportWindow *mx = open("sp_yscysmx_frm");
    EXPECT_EQ(mx->windowTitle(), QStringLiteral("预收冲应收明细表"));
    EXPECT_EQ(title(mx, "yze"), QStringLiteral("预收款总额"));
    EXPECT_EQ(title(mx, "djdh"), QStringLiteral("销售单据"));
    EXPECT_EQ(title(mx, "sumbckje"), QStringLiteral("本位币|本次冲款金额"));
    query(mx);
    EXPECT_EQ(rows(mx, {"djbh", "djdh", "bckje"}), QStringList{"YS01|XC01|30"});
    EXPECT_EQ(mx->queryDialog()->objectName(), QStringLiteral("sp_yscysmxfind_frm"));

    ReportWindow *hz = open("sp_yscyshz_frm");
    EXPECT_EQ(hz->windowTitle(), QStringLiteral("预收冲应收汇总表"));
    EXPECT_EQ(title(hz, "sumwqsje"), QStringLiteral("本位币|预收款金额"));
    query(hz);
    EXPECT_EQ(rows(hz, {"wldwbh", "wldwmc", "sumwqsje", "sumwqsycje"}), QStringList{"K01|新东方|1000|30"});
    EXPECT_TRUE(rec().texts().isEmpty()) << rec().texts().join('|').toStdString();
}

// Currencies off: the detail hides 交易币别 and the base-currency amounts, the
// summary's titles lose "本位币|"; also after the grid-columns dialog.
TEST_F(OffsetReports, ColumnRulesWhileCurrenciesAreOff)
{
    cur_sz.bbmc = 0;
    const QStringList hidden{"bbmc", "sumze", "sumyje", "sumwje", "sumbckje", "sumhsje"};
    struct Case {
        std::function<ReportWindow *()> make;
        QStringList hidden;
        const char *field, *title;
    };
    const Case cases[] = {
        {[this] { return open("sp_yfcyfmx_frm"); }, hidden, "bckje", "本次冲款金额"},
        {[this] { return open("sp_yscysmx_frm"); }, hidden, "yze", "预收款总额"},
        {[this] { return open("sp_yfcyfhz_frm"); }, {}, "sumwqsje", "预付款金额"},
        {[this] { return open("sp_yscyshz_frm"); }, {}, "sumwqsycje", "已冲金额"},
    };
    for (const Case &c : cases) {
        ReportWindow *w = c.make();
        SCOPED_TRACE(w->objectName().toStdString());
        for (int pass = 0; pass < 2; ++pass) { // at creation, then after 网格列
            for (const QString &f : c.hidden)
                EXPECT_FALSE(shown(w, f.toUtf8().constData())) << f.toStdString();
            EXPECT_EQ(title(w, c.field), QString::fromUtf8(c.title));
            w->SpeedButton_wglClick();
        }
        query(w);
        EXPECT_TRUE(w->queryDialog()->comboBox("ComboBox93")->isHidden());
    }
    EXPECT_TRUE(rec().texts().isEmpty()) << rec().texts().join('|').toStdString();
}

// Each window prints through its shipped template, exports and restores.
TEST_F(OffsetReports, PrintExportAndRestoreThroughTheirTemplates)
{
    paymentAdvances();
    qv::ReportHost host(nullptr);
    qv::setReportHost(&host);
    struct Case {
        std::function<ReportWindow *()> make;
        const char *value;
    };
    const Case cases[] = {
        {[this] { return open("sp_yfcyfmx_frm"); }, "CJ03"},
        {[this] { return open("sp_yscysmx_frm"); }, "XC01"},
        {[this] { return open("sp_yfcyfhz_frm"); }, "西城超市"},
        {[this] { return open("sp_yscyshz_frm"); }, "新东方"},
    };
    for (const Case &c : cases) {
        ReportWindow *w = c.make();
        SCOPED_TRACE(w->objectName().toStdString());
        query(w);
        printExportRestore(w, QString::fromUtf8(c.value), host);
    }
}

// The voucher and offset reports list vouchers, not goods: none has a goods
// view beside its grid.
TEST_F(OffsetReports, VoucherReportsHaveNoGoodsView)
{
    const QList<qv::reports::ReportDecl> reports = qv::reports::voucherReports();
    EXPECT_EQ(reports.size(), 8);
    for (const qv::reports::ReportDecl &d : reports) {
        auto w = std::make_unique<ReportWindow>(d);
        EXPECT_EQ(w->Panel99, nullptr) << d.name.toStdString();
    }
}

// The menu opens each window; an operator sees only the buttons of his rights.
TEST_F(OffsetReports, MenuActionsAndRights)
{
    qv_register_reports_windows();
    for (const char *action : {"cwgl_yfcyfmx", "cwgl_yscysmx", "cwgl_yfcyfhz", "cwgl_yscyshz"})
        EXPECT_TRUE(qv::isActionRegistered(QString::fromUtf8(action))) << action;
    qv::actionOpener(QStringLiteral("cwgl_yscyshz"))();
    ReportWindow *opened = qv::reports::openReport(QStringLiteral("sp_yscyshz_frm"));
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(opened->windowTitle(), QStringLiteral("预收冲应收汇总表"));
    opened->close();
    qvtest::pump();
    EXPECT_EQ(qv::reports::openReport(QStringLiteral("sp_yscyshz_frm")), nullptr);

    cur_user.czybh = QStringLiteral("00009");
    cur_user.czyqx = QStringLiteral("07a4f2k1z_0,07a4f2k4z_0,07a3f2k5z_0,07a4f3k2z_0,07a3f3k1z_0,07a3f3k3z_0");
    struct Case {
        std::function<ReportWindow *()> make;
        const char *visible; // 查询 打印 导出 网格列
    };
    const Case cases[] = {
        {[this] { return open("sp_yfcyfmx_frm"); }, "YNYN"},
        {[this] { return open("sp_yscysmx_frm"); }, "NNNY"},
        {[this] { return open("sp_yfcyfhz_frm"); }, "NYNN"},
        {[this] { return open("sp_yscyshz_frm"); }, "YYNN"},
    };
    for (const Case &c : cases) {
        ReportWindow *w = c.make();
        EXPECT_EQ(commandsShown(w), QString::fromUtf8(c.visible)) << w->objectName().toStdString();
    }
}

} // namespace
