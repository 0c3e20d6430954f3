// The daily and monthly reports and the receipt/return/exchange statistics:
// the period box (a whole day, a whole calendar month, whatever time the box
// holds), 审核 and the void documents, each report's kinds, the warehouse and
// kind lists with their messages, and the signed figures of both sides'
// statistics in their details, summaries and daily reports.
#include "reports/sales_report_fixture.h"

#include "platform/db/db.h"
#include "shell/checked_date_edit.h"
#include "shell/sp_tssx_public.h"

#include <QDateEdit>
#include <QLabel>

#include <algorithm>

namespace {

class PeriodReports : public SalesReportFixture {
protected:
    /// A purchase document of the receipt tables (or of the orders with
    /// `orders`): number, flags ("YN": approved, not void), date, currency,
    /// total and paid amount, lines "spbh/sl/dj/je" in 个 (an empty je: none).
    void purchaseDoc(const char *djbh, const char *flags, const QDateTime &kdrq, const QStringList &lines,
                     bool orders = false, const char *ckmc = "总仓", const char *bbmc = "人民币", double ze = 0,
                     double cxyje = 0)
    {
        const QString header = orders ? QStringLiteral("sp_cgddb") : QStringLiteral("sp_cgjhb");
        qv::exec(db(),
                 QStringLiteral("insert into %1 (djbh, kdrq, wldwbh, wldwmc, bbmc, hsl, %2 sfsh, sfzf, ze, cxyje)"
                                " values (:d, :k, 'S1', '一号供应商', :b, 0, %3 :s, :z, :e, :p)")
                     .arg(header, orders ? QString() : QStringLiteral("ckmc,"),
                          orders ? QString() : QStringLiteral(":c,")),
                 {{"d", QString::fromLatin1(djbh)},
                  {"k", kdrq},
                  {"b", QString::fromUtf8(bbmc)},
                  {"c", QString::fromUtf8(ckmc)},
                  {"s", QString::fromLatin1(flags).left(1)},
                  {"z", QString::fromLatin1(flags).mid(1, 1)},
                  {"e", ze},
                  {"p", cxyje}});
        for (const QString &line : lines) {
            const QStringList p = line.split(QLatin1Char('/'));
            qv::exec(db(),
                     QStringLiteral("insert into %1 (djbh, spbh, spmc, spflbh, spdwmc, sl, dj, zk, je)"
                                    " select :d, spbh, spmc, spflbh, '个', cast(:sl as numeric), cast(:dj as numeric),"
                                    " 90, cast(nullif(:je, '') as numeric) from sp_spb where spbh = :s")
                         .arg(orders ? QStringLiteral("sp_cgddjlb") : QStringLiteral("sp_cgjhjlb")),
                     {{"d", QString::fromLatin1(djbh)}, {"s", p[0]}, {"sl", p[1]}, {"dj", p[2]}, {"je", p[3]}});
        }
    }

    QDateTime at(const QDate &day, int hour = 12, int minute = 0) { return QDateTime(day, QTime(hour, minute)); }

    /// 确定 in `w`'s dialog with the period box on `date` and the boxes
    /// `texts` ({box, text} …) typed.
    void periodQuery(ReportWindow *w, const QDateTime &date, const QList<std::pair<const char *, QString>> &texts = {})
    {
        query(w, [&](ReportQueryDialog &d) {
            d.periodBox(QStringLiteral("DateTimePicker1"))->setDateTime(date);
            for (const auto &[box, text] : texts)
                type(d, QString::fromLatin1(box), text);
        });
    }

    /// The dates bound by the dialog's statement, in order.
    static QList<QDateTime> boundDates(ReportQueryDialog *d)
    {
        QString sql;
        QVariantMap params;
        if (!d->statement(sql, params))
            return {};
        QList<QDateTime> out;
        for (const QVariant &v : std::as_const(params))
            if (v.typeId() == QMetaType::QDateTime)
                out << v.toDateTime();
        std::sort(out.begin(), out.end());
        return out;
    }
};

// A day takes its last minute and not the next midnight, whatever time the
// box holds; a month runs from its first to the next month's first (29
// days in February 2024, December into January); the first showing puts
// today or this month's first day in the box, later showings keep it.
TEST_F(PeriodReports, PeriodBoxes)
{
    const QDate d(2024, 2, 29);
    purchaseDoc("CJ01", "YN", at(d.addDays(-1), 23, 59), {"G1/1/1/1"});
    purchaseDoc("CJ02", "YN", at(d, 0, 0), {"G1/2/1/1"});
    purchaseDoc("CJ03", "YN", at(d, 23, 59), {"G1/4/1/1"});
    purchaseDoc("CJ04", "YN", at(d.addDays(1), 0, 0), {"G1/8/1/1"});
    purchaseDoc("CJ05", "YN", at(QDate(2024, 1, 31), 23, 59), {"G1/16/1/1"});
    purchaseDoc("CJ06", "YN", at(QDate(2023, 12, 31), 23, 0), {"G1/32/1/1"});
    purchaseDoc("CJ07", "YN", at(QDate(2023, 12, 1)), {"G1/64/1/1"});

    ReportWindow *daily = open("sp_cgjhrbb_frm");
    query(daily);
    ReportQueryDialog *q = daily->queryDialog();
    ASSERT_NE(q, nullptr);
    EXPECT_EQ(q->objectName(), QStringLiteral("sp_cgjhrbbfind_frm"));
    EXPECT_EQ(q->dateBox(QStringLiteral("DateTimePicker1")), nullptr) << "no tick box";
    EXPECT_EQ(q->periodBox(QStringLiteral("DateTimePicker1"))->date(), today);
    EXPECT_EQ(q->findChild<QLabel *>("Label10")->text(), QStringLiteral("进货日期"));
    EXPECT_EQ(q->comboBox(QStringLiteral("ComboBox51"))->currentText(), QStringLiteral("Y"));

    struct Case {
        const char *report;
        QDateTime box;
        const char *sumsl;
        QDate a, b;
    };
    const Case cases[] = {
        {"sp_cgjhrbb_frm", at(d, 15, 30), "6", d, d.addDays(1)},
        {"sp_cgjhrbb_frm", at(d, 0, 0), "6", d, d.addDays(1)},
        {"sp_cgjhybb_frm", at(QDate(2024, 2, 17), 9), "7", QDate(2024, 2, 1), QDate(2024, 3, 1)},
        {"sp_cgjhybb_frm", at(QDate(2023, 12, 31), 23, 59), "96", QDate(2023, 12, 1), QDate(2024, 1, 1)},
    };
    for (const Case &c : cases) {
        ReportWindow *w = daily;
        if (c.report != QLatin1String("sp_cgjhrbb_frm"))
            w = open(c.report);
        periodQuery(w, c.box);
        EXPECT_EQ(rows(w, {"sumsl"}).join(','), QString::fromLatin1(c.sumsl)) << c.report;
        EXPECT_EQ(boundDates(w->queryDialog()), (QList<QDateTime>{c.a.startOfDay(), c.b.startOfDay()})) << c.report;
    }

    // the monthly box: this month's first day at first, shown as year and month
    ReportWindow *monthly = open("sp_cgjhybb_frm");
    query(monthly);
    QDateEdit *box = monthly->queryDialog()->periodBox(QStringLiteral("DateTimePicker1"));
    EXPECT_EQ(box->date(), today.addDays(1 - today.day()));
    EXPECT_EQ(box->displayFormat(), QStringLiteral("yyyy年  MM月"));
    EXPECT_FALSE(box->calendarPopup()) << "up-down arrows";
    EXPECT_EQ(monthly->queryDialog()->findChild<QLabel *>("Label10")->text(), QStringLiteral("进货月份"));
    periodQuery(monthly, at(QDate(2024, 2, 3)));
    query(monthly); // shown again: the month as entered
    EXPECT_EQ(box->date(), QDate(2024, 2, 3));
    EXPECT_EQ(rows(monthly, {"sumsl"}), QStringList{"7"});
}

// 审核 empty counts approved and saved documents, "N" saved ones; void ones
// never count. The receipt reports read CJ alone, the statistics every kind
// (CT, CH negative), the order reports any number.
TEST_F(PeriodReports, StatesAndKinds)
{
    const QDateTime noon = at(today);
    purchaseDoc("CJ01", "YN", noon, {"G1/1/1/1"});
    purchaseDoc("CJ02", "NN", noon, {"G1/2/1/1"});
    purchaseDoc("CJ03", "YY", noon, {"G1/4/1/1"});
    purchaseDoc("CJ04", "NY", noon, {"G1/8/1/1"});
    purchaseDoc("CT01", "YN", noon, {"G1/16/1/1"});
    purchaseDoc("CH01", "NN", noon, {"G1/32/1/1"});
    purchaseDoc("CD01", "YN", noon, {"G1/1/1/1"}, true);
    purchaseDoc("QQ01", "NN", noon, {"G1/2/1/1"}, true);
    purchaseDoc("CD02", "YY", noon, {"G1/4/1/1"}, true);

    struct Case {
        const char *report, *approved, *sumsl;
    };
    const Case cases[] = {
        {"sp_cgjhrbb_frm", "Y", "1"},   {"sp_cgjhrbb_frm", "", "3"},    {"sp_cgjhrbb_frm", "N", "2"},
        {"sp_cgjhybb_frm", "", "3"},    {"sp_cgjthhrbb_frm", "Y", "-15"}, {"sp_cgjthhrbb_frm", "", "-45"},
        {"sp_cgjthhybb_frm", "N", "-30"}, {"sp_cgddrbb_frm", "Y", "1"}, {"sp_cgddybb_frm", "", "3"},
    };
    for (const Case &c : cases) {
        ReportWindow *w = open(c.report);
        periodQuery(w, at(today), {{"ComboBox51", QString::fromLatin1(c.approved)}});
        EXPECT_EQ(rows(w, {"sumsl"}).join(','), QString::fromLatin1(c.sumsl)) << c.report << " " << c.approved;
    }
    EXPECT_TRUE(rec().texts().isEmpty()) << rec().texts().join('|').toStdString();
}

// The sales order daily and monthly reports by their names: a day whole and
// not the next midnight, a month from its first to the next month's first,
// 审核 as chosen (empty: saved ones too), void orders never.
TEST_F(PeriodReports, SalesOrderDailyAndMonthly)
{
    const QDate d(2024, 2, 29);
    const struct {
        const char *djbh, *flags;
        QDateTime kdrq;
        int sl;
    } orders[] = {
        {"XD01", "YN", at(d.addDays(-1), 23, 59), 1},
        {"XD02", "YN", at(d, 0, 0), 2},
        {"XD03", "YN", at(d, 23, 59), 4},
        {"XD04", "YN", at(d.addDays(1), 0, 0), 8},
        {"XD05", "NN", at(d, 12), 16},
        {"XD06", "YY", at(d, 12), 32},
        {"XD07", "YN", at(QDate(2024, 1, 31), 23, 59), 64},
    };
    for (const auto &o : orders) {
        qv::exec(db(),
                 QStringLiteral("insert into sp_xsddb (djbh, kdrq, wldwbh, wldwmc, bbmc, hsl, sfsh, sfzf, ze)"
                                " values (:d, :k, 'K1', '一号客户', '人民币', 0, :s, :z, 0)"),
                 {{"d", QString::fromLatin1(o.djbh)},
                  {"k", o.kdrq},
                  {"s", QString::fromLatin1(o.flags).left(1)},
                  {"z", QString::fromLatin1(o.flags).mid(1, 1)}});
        qv::exec(db(),
                 QStringLiteral("insert into sp_xsddjlb (djbh, spbh, spmc, spflbh, spdwmc, sl, dj, je)"
                                " select :d, spbh, spmc, spflbh, '个', :sl, 1, :je from sp_spb where spbh = 'G1'"),
                 {{"d", QString::fromLatin1(o.djbh)}, {"sl", o.sl}, {"je", o.sl}});
    }
    struct Case {
        const char *report;
        QDateTime period;
        const char *approved, *sumsl;
    };
    const Case cases[] = {
        {"sp_xsddrbb_frm", at(d, 15, 30), "Y", "6"},
        {"sp_xsddrbb_frm", at(d, 0, 0), "", "22"},
        {"sp_xsddrbb_frm", at(d), "N", "16"},
        {"sp_xsddrbb_frm", at(d.addDays(2)), "", ""},
        {"sp_xsddybb_frm", at(QDate(2024, 2, 17), 9), "Y", "7"},
        {"sp_xsddybb_frm", at(QDate(2024, 2, 1)), "", "23"},
        {"sp_xsddybb_frm", at(QDate(2024, 1, 2)), "Y", "64"},
    };
    for (const Case &c : cases) {
        ReportWindow *w = open(c.report);
        periodQuery(w, c.period, {{"ComboBox51", QString::fromLatin1(c.approved)}});
        EXPECT_EQ(rows(w, {"sumsl"}).join(','), QString::fromLatin1(c.sumsl))
            << c.report << " " << c.period.toString(Qt::ISODate).toStdString() << " " << c.approved;
    }
    EXPECT_TRUE(rec().texts().isEmpty()) << rec().texts().join('|').toStdString();
}

// The shipment daily and monthly reports by their names: shipments (XC)
// alone, never returns, exchanges or void ones; a day whole and not the next
// midnight, a month from its first to the next month's first; 审核 as chosen;
// the warehouse list any of, none of, one name, or refused leaving the rows
// as they were; per goods the stock quantity, the amounts in the base
// currency with and without tax and their averages over the stock quantity
// (none without a quantity).
TEST_F(PeriodReports, SalesShipmentDailyAndMonthly)
{
    const QDate d(2024, 2, 29);
    const struct {
        const char *djbh, *flags;
        QDateTime kdrq;
        const char *ckmc;
        QStringList lines;
        const char *bbmc = "人民币";
        int hsl = 0;
    } shipments[] = {
        {"XC01", "YN", at(d.addDays(-1), 23, 59), "总仓", {"G1/个/1/1/1"}},
        {"XC02", "YN", at(d, 0, 0), "总仓", {"G1/个/2/1/2"}},
        {"XC03", "YN", at(d, 23, 59), "分仓", {"G1/个/4/1/4"}},
        {"XC04", "YN", at(d.addDays(1), 0, 0), "总仓", {"G1/个/8/1/8"}},
        {"XC05", "NN", at(d), "总仓", {"G1/个/16/1/16"}},
        {"XC06", "YY", at(d), "总仓", {"G1/个/32/1/32"}},
        {"XT01", "YN", at(d), "总仓", {"G1/个/64/1/64"}},
        {"XH01", "NN", at(d), "总仓", {"G1/个/128/1/128"}},
        {"XC07", "YN", at(QDate(2024, 1, 31), 23, 59), "门店", {"G1/个/256/1/256"}},
        {"XC08", "YN", at(QDate(2024, 2, 1), 0, 0), "门店", {"G1/个/512/1/512"}},
        // in March: 2 箱 of 12 个 for 10 美元 at 7 with 25 % tax, G2 without a quantity
        {"XC09", "YN", at(QDate(2024, 3, 15)), "分仓", {"G1/箱/2/5/10", "G2/个//0/5"}, "美元", 25},
    };
    for (const auto &s : shipments)
        doc({.djbh = s.djbh, .flags = s.flags, .bbmc = s.bbmc, .hsl = s.hsl, .ckmc = s.ckmc, .kdrq = s.kdrq},
            s.lines);
    struct Case {
        const char *report;
        QDateTime period;
        const char *approved, *warehouses, *rows, *message;
    };
    const Case cases[] = {
        {"sp_xschrbb_frm", at(d, 15, 30), "Y", "", "G1|6", ""},
        {"sp_xschrbb_frm", at(d, 0, 0), "", "", "G1|22", ""},
        {"sp_xschrbb_frm", at(d), "N", "", "G1|16", ""},
        {"sp_xschrbb_frm", at(d), "Y", "/分仓/门店/", "G1|4", ""},
        {"sp_xschrbb_frm", at(d), "", "\\分仓\\", "G1|18", ""},
        {"sp_xschrbb_frm", at(d), "", "分仓/", "G1|22", "出库仓库不规范!"}, // the rows without a list stay
        {"sp_xschrbb_frm", at(d), "Y", "总仓", "G1|2", ""},
        {"sp_xschrbb_frm", at(d.addDays(2)), "", "", "", ""},
        {"sp_xschybb_frm", at(QDate(2024, 2, 17), 9), "Y", "", "G1|519", ""},
        {"sp_xschybb_frm", at(QDate(2024, 2, 1)), "", "", "G1|535", ""},
        {"sp_xschybb_frm", at(QDate(2024, 2, 29)), "Y", "/门店/", "G1|512", ""},
        {"sp_xschybb_frm", at(QDate(2024, 1, 2)), "Y", "", "G1|256", ""},
    };
    for (const Case &c : cases) {
        rec().clear();
        ReportWindow *w = open(c.report);
        if (*c.message) { // the rows the refused list finds: those of the day without a list
            periodQuery(w, c.period, {{"ComboBox51", QString::fromLatin1(c.approved)}});
            rec().clear();
        }
        periodQuery(w, c.period,
                    {{"ComboBox51", QString::fromLatin1(c.approved)}, {"ComboBox120", QString::fromUtf8(c.warehouses)}});
        EXPECT_EQ(rows(w, {"spbh", "sumsl"}).join(','), QString::fromUtf8(c.rows))
            << c.report << " " << c.period.toString(Qt::ISODate).toStdString() << " " << c.approved << " "
            << c.warehouses;
        EXPECT_EQ(rec().texts().join('|'), QString::fromUtf8(c.message)) << c.report << " " << c.warehouses;
    }

    // March: XC04's 8 个 at 1 and XC09's 2 箱 (24 个) at 10 美元 with 25 % tax
    ReportWindow *march = open("sp_xschybb_frm");
    periodQuery(march, at(QDate(2024, 3, 1)), {{"ComboBox51", QStringLiteral("Y")}});
    EXPECT_EQ(rows(march, {"spbh", "spmc", "spdwmc", "sumsl", "sumwqsje", "sumyqsje", "avgwqsdj", "avgyqsdj"}),
              (QStringList{"G1|螺丝|个|32|78|64|2.4375|2", "G2|垫片|个||35|28||"}));
    EXPECT_TRUE(rec().texts().isEmpty()) << rec().texts().join('|').toStdString();
}

// The kind and warehouse lists of the statistics daily report on real rows
// (CJ +1, CT -2, CH -4 of G1): a malformed warehouse list is refused before
// the kind list is read, a malformed kind list leaves the rows as they were.
TEST_F(PeriodReports, KindAndWarehouseLists)
{
    const QDateTime noon = at(today);
    purchaseDoc("CJ01", "YN", noon, {"G1/1/1/1"});
    purchaseDoc("CT01", "YN", noon, {"G1/2/1/1"}, false, "分仓");
    purchaseDoc("CH01", "YN", noon, {"G1/4/1/1"});
    ReportWindow *w = open("sp_cgjthhrbb_frm");
    struct Case {
        const char *warehouses, *kinds, *sumsl, *message;
    };
    const Case cases[] = {
        {"", "", "-5", ""},
        {"", "/采购进货/采购退货/", "-1", ""},
        {"", "\\采购换货\\", "-1", ""},
        {"", "采购退货", "-2", ""},
        {"", "进货", "", ""},
        {"", "/", "-5", ""},
        {"/总仓/", "", "-3", ""},
        {"\\总仓\\", "/采购退货/", "-2", ""},
        {"", "/采购进货", "-2", "采购单据不规范!"}, // the rows of the case before
        {"仓库一/", "/采购进货", "-2", "入库仓库不规范!"},
    };
    for (const Case &c : cases) {
        rec().clear();
        periodQuery(w, noon,
                    {{"ComboBox120", QString::fromUtf8(c.warehouses)}, {"ComboBox78", QString::fromUtf8(c.kinds)}});
        EXPECT_EQ(rows(w, {"sumsl"}).join(','), QString::fromLatin1(c.sumsl)) << c.warehouses << " " << c.kinds;
        EXPECT_EQ(rec().texts().join('|'), QString::fromUtf8(c.message)) << c.warehouses << " " << c.kinds;
    }
    EXPECT_EQ(w->queryDialog()->findChild<QLabel *>("Label78")->text(), QStringLiteral("采购单据"));
    EXPECT_NE(w->queryDialog()->pickerButton(QStringLiteral("ComboBox120")), nullptr);
    EXPECT_EQ(w->queryDialog()->pickerButton(QStringLiteral("ComboBox120"))->objectName(),
              QStringLiteral("SpeedButton3"));
}

// The purchase statistics' figures: a CT line of 5 for 50 negated in the
// detail with its prices, discount, tax rate and paid amount as stored and
// its document's total negated; receipts less returns in the summary and
// the daily report, 0 averages without a net quantity, an empty amount for
// lines without one where the receipt daily report shows 0.
TEST_F(PeriodReports, PurchaseStatisticsFigures)
{
    const QDateTime noon = at(today);
    purchaseDoc("CJ01", "YN", noon, {"G1/10/10/100", "G2/3/10/30", "G3/2/0/"});
    purchaseDoc("CT01", "YN", noon, {"G1/5/10/50", "G2/3/10/30"}, false, "总仓", "人民币", 80, 20);

    ReportWindow *detail = open("sp_cgjthhmx_frm");
    query(detail, [](ReportQueryDialog &d) { type(d, QStringLiteral("Edit61"), QStringLiteral("CT01")); });
    EXPECT_EQ(rows(detail, {"spbh", "sl", "je", "sumwqsje", "sumyqsje", "avgwqsdj", "avgyqsdj", "dj", "zk", "hsl",
                            "cxyje", "ze", "sumsl"}),
              (QStringList{"G1|-5|-50|-50|-50|10|10|10|90|0|20|-80|-5", "G2|-3|-30|-30|-30|10|10|10|90|0|20|-80|-3"}));

    const QStringList fields{"spbh", "sumsl", "sumwqsje", "avgwqsdj", "sumyqsje", "avgyqsdj"};
    const QStringList netted{"G1|5|50|10|50|10", "G2|0|0|0|0|0", "G3|2||||"};
    for (const char *report : {"sp_cgjthhhz_frm", "sp_cgjthhrbb_frm", "sp_cgjthhybb_frm"}) {
        ReportWindow *w = open(report);
        query(w);
        EXPECT_EQ(rows(w, fields), netted) << report;
    }
    ReportWindow *receipts = open("sp_cgjhrbb_frm");
    query(receipts);
    EXPECT_EQ(rows(receipts, fields), (QStringList{"G1|10|100|10|100|10", "G2|3|30|10|30|10", "G3|2|0|0|0|0"}));
    EXPECT_TRUE(rec().texts().isEmpty()) << rec().texts().join('|').toStdString();
}

// The sales statistics: a shipment of 10 and a return of 4 net to 6; the
// kind list on returns alone gives negative quantities at positive prices;
// a warehouse-distinguished attribute splits the rows; the detail signs a
// return line; with 审核, 作废 and the dates cleared the summary has no
// condition at all and counts void documents too.
TEST_F(PeriodReports, SalesStatisticsFigures)
{
    defineAttributes({{"zd0001", "批号", "文字(100以内)", "ck", kTssxWarehouse}});
    doc({.djbh = "XC01"}, {"G1/个/10/10/100"});
    doc({.djbh = "XT01", .bbmc = "美元", .ze = 50, .cxyje = 7}, {"G1/个/4/12.5/50"});
    doc({.djbh = "XH01"}, {"G2/个/2/5/10"});
    doc({.djbh = "XC02", .flags = "YY"}, {"G2/个/1/5/5"});
    run("update sp_xschjlb set zd0001 = case when djbh = 'XH01' then 'B' else 'A' end;"
        "update sp_xschjlb set zd0001 = 'B' where djbh = 'XC02'");

    ReportWindow *daily = open("sp_xscthhrbb_frm");
    EXPECT_EQ(daily->queryDialog(), nullptr);
    const QStringList fields{"spbh", "zd0001", "sumsl", "sumwqsje", "avgwqsdj"};
    struct Case {
        const char *kinds;
        QStringList rows;
        const char *message;
    };
    const Case cases[] = {
        {"", {"G1|A|6|-250|-41.6666666667", "G2|B|2|10|5"}, ""}, // 100 less 50 at rate 7
        {"/销售退货/", {"G1|A|-4|-350|87.5"}, ""},
        {"退货", {}, ""},
        {"/", {"G1|A|6|-250|-41.6666666667", "G2|B|2|10|5"}, ""},
        {"销售出货/", {"G1|A|6|-250|-41.6666666667", "G2|B|2|10|5"}, "销售单据不规范!"},
    };
    for (const Case &c : cases) {
        rec().clear();
        periodQuery(daily, at(today), {{"ComboBox78", QString::fromUtf8(c.kinds)}});
        EXPECT_EQ(rows(daily, fields), c.rows) << c.kinds;
        EXPECT_EQ(rec().texts().join('|'), QString::fromUtf8(c.message)) << c.kinds;
    }

    rec().clear();
    ReportWindow *detail = open("sp_xscthhmx_frm");
    query(detail, [](ReportQueryDialog &d) { type(d, QStringLiteral("ComboBox78"), QStringLiteral("销售退货")); });
    EXPECT_EQ(rows(detail, {"djbh", "sl", "je", "dj", "avgwqsdj", "ze", "cxyje"}),
              QStringList{"XT01|-4|-50|12.5|87.5|-50|7"});

    ReportWindow *summary = open("sp_xscthhhz_frm");
    query(summary, [](ReportQueryDialog &d) {
        for (const char *flag : {"ComboBox51", "ComboBox52"})
            type(d, QString::fromLatin1(flag), QString());
        for (const char *date : {"DateTimePicker1", "DateTimePicker2"})
            d.dateBox(QString::fromLatin1(date))->setChecked(false);
    });
    QString sql;
    QVariantMap params;
    ASSERT_TRUE(summary->queryDialog()->statement(sql, params));
    EXPECT_FALSE(sql.contains(QStringLiteral(" where "))) << sql.toStdString();
    EXPECT_EQ(rows(summary, {"spbh", "zd0001", "sumsl"}), (QStringList{"G1|A|6", "G2|B|3"}));
    EXPECT_TRUE(rec().texts().isEmpty()) << rec().texts().join('|').toStdString();

    // both dialogs take the handler's boxes before the customer's
    for (const char *name : {"sp_xscthhmx_frm", "sp_xscthhhz_frm"}) {
        ReportWindow *w = open(name);
        query(w);
        ASSERT_NE(w->queryDialog(), nullptr) << name;
        EXPECT_EQ(tabOrder(w->queryDialog(), {"Edit61", "ComboBox93", "Edit55", "Edit56", "Edit57", "Edit58", "ComboBox120"}),
                  QStringLiteral("Edit61,ComboBox93,Edit57,Edit58,Edit55,Edit56,ComboBox120"))
            << name;
    }
}

} // namespace
