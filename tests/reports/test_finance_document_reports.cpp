// The finance document reports on one customer's month: the statement
// regrouped per document (header rows with the signed money, line rows with
// the goods), the receivables list and the receipt analysis with their
// 查看, the order deposit analysis, the kind texts, rights and column rules;
// the purchase side's statement and payment analysis with their signs.
#include "reports/report_fixture.h"

#include "documents/doc_edit_window.h"
#include "platform/db/db.h"
#include "platform/grid/datagrid.h"
#include "platform/report/report.h"
#include "shell/checked_date_edit.h"

#include <QAction>
#include <QRadioButton>

// Declared at file scope on purpose: inside the unnamed namespace below, these declarations would
// name other, internal functions and the link would fail.
void qv_register_reports_windows();
void qv_register_sales_windows();

namespace {

// All tests here share the rows that SetUp seeds, and their expected lists, sums and row counts
// are worked out by hand from them. A changed amount, date or flag in one seeded document
// therefore moves results in several tests at once.
class FinanceDocumentReports : public ReportFixture {
protected:
    // The steps depend on each other: the partners must be stored before the sales documents,
    // because each document row is selected out of sp_wldwb, and the rates must be there for the
    // base-currency columns.
    void SetUp() override
    {
        ReportFixture::SetUp();
        hardwareGoods();
        // The dollar's rate of 7 turns XC01's 10 into a base total of 70. 欧元 gets no rate row
        // although XC02 uses it, and the reports then show its 7 unchanged, as if the rate were 1.
        // The doubled quote is SQL escaping: the stored name of K2 is 甲'乙商行, which a later query
        // types literally.
        run("insert into sp_bbyhlb (bbmc, bwb, hl) values ('人民币', 'Y', 1), ('美元', 'N', 7);"
            "insert into sp_wldwb (wldwbh, wldwmc, ty) values ('K1', '客户A', 'N'), ('K2', '甲''乙商行', 'N');");
        // Dates are counted from the first of the current month so that the documents stay inside
        // the period queried, whatever day the tests run.
        const QDate first(today.year(), today.month(), 1);
        // number, partner, day of the month (0: the first of the next month), currency, total, settled,
        // sfcw, sfsh, sfzf, due date, lines "spbh/unit/sl/je"
        struct Doc {
            const char *djbh, *partner;
            int day;
            const char *bbmc;
            int ze, yje;
            const char *sfcw, *sfsh, *sfzf;
            bool due;
            QStringList lines;
        };
        // Amounts are stored positive for returns too; the minus signs expected for XT numbers
        // come from the reports. The flags separate the rows: XC03 is settled, XC04 lacks sfsh,
        // XC05 has sfzf set. XC02 has no goods lines and is the one document with a due date.
        const Doc docs[] = {
            {"XC01", "K1", 2, "美元", 10, 0, "N", "Y", "N", false, {"G1/个/1/2", "G2/个/2/3", "G3/个/1/5"}},
            {"XT01", "K1", 3, "人民币", 100, 0, "N", "Y", "N", false, {"G1/个/5/100"}},
            {"XT02", "K1", 4, "人民币", 50, 20, "N", "Y", "N", false, {"G1/个/2/50"}},
            {"XH01", "K1", 5, "人民币", 30, 0, "N", "Y", "N", false, {"G2/个/1/30"}},
            {"XC03", "K1", 6, "人民币", 40, 40, "Y", "Y", "N", false, {"G1/个/1/40"}},
            {"XC04", "K1", 6, "人民币", 9, 0, "N", "N", "N", false, {"G1/个/1/9"}}, // saved
            {"XC05", "K1", 6, "人民币", 9, 0, "N", "Y", "Y", false, {"G1/个/1/9"}}, // void
            {"XC02", "K1", first.daysInMonth(), "欧元", 7, 0, "N", "Y", "N", true, {}},
            {"XC06", "K1", 0, "人民币", 9, 0, "N", "Y", "N", false, {"G1/个/1/9"}}, // next month
            {"XC07", "K2", 7, "人民币", 1, 0, "N", "Y", "N", false, {"G1/个/1/1"}},
        };
        for (const Doc &d : docs) {
            // Day n becomes the n-th at 23:00, so XC02, on the month's last day, is found only if
            // the period runs to the end of that day. Day 0 becomes midnight of the next month's
            // first day, the earliest moment that must be left out.
            const QDateTime at = (d.day == 0 ? first.addMonths(1) : first.addDays(d.day - 1)).startOfDay().addSecs(
                d.day == 0 ? 0 : 23 * 3600);
            // The partner's name is copied from sp_wldwb by the select, so a partner number
            // missing there would insert no row and raise no error. A document without a due date
            // binds a null that still carries the date-time type, and the column stays null.
            qv::exec(db(),
                     QStringLiteral("insert into sp_xschb (djbh, kdrq, fkqx, wldwbh, wldwmc, bbmc, ckmc, ze, yje, sfcw,"
                                    " sfsh, sfzf) select :d, :k, :f, wldwbh, wldwmc, :b, '总仓', :ze, :y, :c, :s, :z"
                                    " from sp_wldwb where wldwbh = :p"),
                     {{"d", QString::fromLatin1(d.djbh)},
                      {"k", at},
                      {"f", d.due ? QVariant(at) : QVariant(QMetaType(QMetaType::QDateTime))},
                      {"p", QString::fromLatin1(d.partner)},
                      {"b", QString::fromUtf8(d.bbmc)},
                      {"ze", d.ze},
                      {"y", d.yje},
                      {"c", QString::fromLatin1(d.sfcw)},
                      {"s", QString::fromLatin1(d.sfsh)},
                      {"z", QString::fromLatin1(d.sfzf)}});
            insertLines(QStringLiteral("sp_xschjlb"), QString::fromLatin1(d.djbh), d.lines);
        }
        // orders asking a deposit of 500 with 500, 600 and 200 taken; one asking none
        run(QStringLiteral("insert into sp_xsddb (djbh, kdrq, wldwbh, wldwmc, bbmc, sfsh, sfzf, ze, sxdj, cwyje, cxyje)"
                           " values ('XD01', '%1', 'K1', '客户A', '美元', 'Y', 'N', 900, 500, 500, 0),"
                           " ('XD02', '%1', 'K1', '客户A', '人民币', 'Y', 'N', 900, 500, 600, 0),"
                           " ('XD03', '%1', 'K1', '客户A', '人民币', 'Y', 'N', 900, 500, 200, 0),"
                           " ('XD04', '%1', 'K1', '客户A', '人民币', 'Y', 'N', 900, 0, 100, 100)")
                .arg(first.addDays(1).toString(Qt::ISODate)));
        login();
    }

    /// The window of `name` as the menu opens it.
    ReportWindow *fromMenu(const char *name)
    {
        // Registration is repeated on each call, and some tests call this more than once, so
        // registering the same windows again has to stay harmless.
        qv_register_reports_windows();
        return openFromMenu(declared(name));
    }

    // The column is looked up by field and used without a check, so the field must have a column
    // in the grid; tempbh, for one, would not do.
    static QString footer(ReportWindow *w, const char *field)
    {
        qv::DataGrid *g = w->DBGridEh1;
        return g->footerText(g->columnByField(QString::fromLatin1(field))->index(), 1);
    }

    /// The numbers of the rows whose field `flag` is `value` (every row: empty flag).
    static QStringList numbers(ReportWindow *w, const char *flag = "", const char *value = "")
    {
        // The walk moves the window's own dataset and leaves it past the last row. A test that
        // needs a current row afterwards has to position it again. The flag is compared as text,
        // so a numeric 1 matches "1".
        QStringList out;
        qv::Dataset &ds = w->ADOQuery1;
        for (ds.first(); !ds.eof(); ds.next())
            if (!*flag || ds.value(QString::fromLatin1(flag)).toString() == QLatin1String(value))
                out << ds.str(QStringLiteral("djbh"));
        return out;
    }
};

TEST_F(FinanceDocumentReports, StatementRegroupsEachDocumentIntoItsHeaderAndLineRows)
{
    ReportWindow *w = fromMenu("sp_khdzmx_frm");
    ASSERT_NE(w, nullptr);
    query(w);
    EXPECT_TRUE(rec().texts().isEmpty()) << rec().texts().join('|').toStdString();
    // kind|partner|number|total|open|base total|goods|quantity|amount
    const QStringList fields{"hs", "tempbh", "djbh", "ze", "wje", "wqsze", "spbh", "sl", "je"};
    // Partner goes before date: XC07 of the 7th follows XC02 of the month's last day because it
    // belongs to K2. Header rows leave the goods fields empty and line rows the number and money,
    // though line rows repeat the partner. The open amount is total less settled, then signed:
    // XT02 gives -(50 - 20) = -30. XC02, without goods, still gets one empty line row.
    EXPECT_EQ(rows(w, fields), (QStringList{
                                   "1|K1|XC01|10|10|70|||",
                                   "2|K1|||||G1|1|2",
                                   "2|K1|||||G2|2|3",
                                   "2|K1|||||G3|1|5",
                                   "1|K1|XT01|-100|-100|-100|||",
                                   "2|K1|||||G1|-5|-100",
                                   "1|K1|XT02|-50|-30|-50|||",
                                   "2|K1|||||G1|-2|-50",
                                   "1|K1|XH01|30|30|30|||",
                                   "2|K1|||||G2|1|30",
                                   "1|K1|XC03|40|0|40|||",
                                   "2|K1|||||G1|1|40",
                                   "1|K1|XC02|7|7|7|||",
                                   "2|K1|||||||",
                                   "1|K2|XC07|1|1|1|||",
                                   "2|K2|||||G1|1|1",
                               }));
    // a header's amount counts once, a line's once; both kinds are counted
    EXPECT_EQ(footer(w, "ze"), QStringLiteral("-62.00"));
    // Lines sum to 10 - 100 - 50 + 30 + 40 + 1 = -69. The headers' -62 is 7 higher because XC02
    // has a total but no lines.
    EXPECT_EQ(footer(w, "je"), QStringLiteral("-69.00"));
    // Seven header rows and nine line rows, counting XC02's empty one, make 16.
    EXPECT_EQ(footer(w, "wldwbh"), QStringLiteral("16"));
    w->ADOQuery1.first();
    // Blue marks the header row here, not a settled document: XC01 is still fully open. An invalid
    // colour means that the line row keeps the grid's default.
    EXPECT_EQ(w->rowColour(w->ADOQuery1, 0), QColor(Qt::blue));
    EXPECT_FALSE(w->rowColour(w->ADOQuery1, 1).isValid());
    EXPECT_FALSE(w->DBGridEh1->columnByField(QStringLiteral("tempbh"))) << "the partner key has no column";

    // the kind texts on the documents' header rows
    struct Case {
        const char *kinds;
        QStringList headers;
        QStringList messages;
    };
    const QStringList all{"XC01", "XT01", "XT02", "XH01", "XC03", "XC02", "XC07"};
    // Names between slashes select those kinds, names between backslashes exclude them, and a lone
    // slash selects all. A bare word must be a whole kind name, so 出货 finds nothing. A missing
    // closing mark is refused, and the rows of the query before remain. The last case therefore
    // expects the same list as the one above it; reordering the cases would break it.
    const Case cases[] = {
        {"/销售出货/销售退货/", {"XC01", "XT01", "XT02", "XC03", "XC02", "XC07"}, {}},
        {"\\销售出货\\", {"XT01", "XT02", "XH01"}, {}},
        {"/", all, {}},
        {"出货", {}, {}},
        {"/销售出货/", {"XC01", "XC03", "XC02", "XC07"}, {}},
        {"/销售出货", {"XC01", "XC03", "XC02", "XC07"}, {"销售单据不规范!"}}, // refused: the rows stay
    };
    for (const Case &c : cases) {
        // Cleared per case, so the messages compared below belong to this query alone.
        rec().clear();
        query(w, [&c](ReportQueryDialog &q) { type(q, QStringLiteral("ComboBox78"), QString::fromUtf8(c.kinds)); });
        EXPECT_EQ(numbers(w, "hs", "1"), c.headers) << c.kinds;
        EXPECT_EQ(rec().texts(), c.messages) << c.kinds;
    }

    // 打印 fills the operator's name; the template groups the rows by partner
    qv::ReportHost host(nullptr);
    qv::setReportHost(&host);
    const QStringList texts = printedTexts(w, host);
    EXPECT_TRUE(std::any_of(texts.begin(), texts.end(), [](const QString &t) { return t.contains("管理员"); }))
        << texts.join('|').toStdString();
    // The template is stored as bytes, hence the decoding to text. Its grouping reads tempbh, so
    // that field must stay in the dataset although the grid shows no column for it.
    const QString tpl = qv::scalar(db(), QStringLiteral("select convert_from(mrbb, 'UTF8') from sp_reportb"
                                                        " where bbbh = 'sp_khdzmx_frm'"))
                            .toString();
    EXPECT_TRUE(tpl.contains(QStringLiteral("\"condition\": \"[tempbh]\""))) << tpl.toStdString();
}

TEST_F(FinanceDocumentReports, ListsShowTheOpenAndSettledDocumentsSignedAndBound)
{
    ReportWindow *w = fromMenu("sp_xsdjysklb_frm");
    ASSERT_NE(w, nullptr);
    query(w);
    // One row per document, without goods lines. XC03 is missing because it is settled, while the
    // partly paid XT02 stays with -50 + 20 = -30 open.
    EXPECT_EQ(rows(w, {"djbh", "ze", "yje", "wje", "wqsze"}),
              (QStringList{"XC01|10|0|10|70", "XT01|-100|0|-100|-100", "XT02|-50|-20|-30|-50", "XH01|30|0|30|30",
                           "XC02|7|0|7|7", "XC07|1|0|1|1"}));
    // The open amounts add up to 10 - 100 - 30 + 30 + 7 + 1 = -82.
    EXPECT_EQ(footer(w, "wje"), QStringLiteral("-82.00"));
    EXPECT_FALSE(w->rowColour(w->ADOQuery1, 0).isValid());

    // typed values are bound: a quote is found as typed, % keeps its LIKE meaning
    struct Case {
        const char *box, *text;
        QStringList found;
    };
    // Edit56 searches the partner's name and Edit55 the number. The last text must be compared as
    // one value, which equals no partner number; read as SQL, its "or" would let other rows
    // through.
    const Case cases[] = {
        {"Edit56", "甲'乙商行", {"XC07"}},
        {"Edit56", "甲%商行", {"XC07"}},
        {"Edit55", "K2", {"XC07"}},
        {"Edit55", "K2' or '1'='1", {}},
    };
    for (const Case &c : cases) {
        // The boxes are emptied first, or the name typed in an earlier case would go on narrowing
        // the later searches by number. The two document dates are then ticked again to keep the
        // month as the period.
        query(w, [&c](ReportQueryDialog &q) {
            q.clearBoxes();
            q.dateBox(QStringLiteral("DateTimePicker1"))->setChecked(true);
            q.dateBox(QStringLiteral("DateTimePicker2"))->setChecked(true);
            type(q, QString::fromLatin1(c.box), QString::fromUtf8(c.text));
        });
        EXPECT_EQ(numbers(w), c.found) << c.text;
    }
    // the due dates ticked: documents without one are out
    query(w, [](ReportQueryDialog &q) {
        q.clearBoxes();
        for (const char *box : {"DateTimePicker1", "DateTimePicker2", "DateTimePicker5", "DateTimePicker6"})
            q.dateBox(QString::fromLatin1(box))->setChecked(true);
    });
    // The other documents hold a null due date, and in SQL a comparison with null is not true, so
    // a due-date range drops them.
    EXPECT_EQ(numbers(w), QStringList{"XC02"});

    // the analysis lists the settled too, blue, and 已收款 alone
    ReportWindow *a = fromMenu("sp_xsdjskfxb_frm");
    ASSERT_NE(a, nullptr);
    query(a);
    EXPECT_EQ(numbers(a), (QStringList{"XC01", "XT01", "XT02", "XH01", "XC03", "XC02", "XC07"}));
    // The assertion guards the pointer used next. A failure leaves only this lambda, not the test,
    // so the query would still run and the checks after it would fail too.
    query(a, [](ReportQueryDialog &q) {
        ASSERT_TRUE(q.executionButton(1));
        EXPECT_EQ(q.executionButton(1)->text(), QStringLiteral("已收款"));
        q.executionButton(1)->setChecked(true);
    });
    EXPECT_EQ(numbers(a), QStringList{"XC03"});
    // In this report blue does mean settled, unlike in the statement, where it marks the header
    // rows.
    EXPECT_EQ(a->rowColour(a->ADOQuery1, 0), QColor(Qt::blue));
    a->close();
}

TEST_F(FinanceDocumentReports, DepositAnalysisListsOrdersAskingADeposit)
{
    ReportWindow *w = fromMenu("sp_xsdddjskfxb_frm");
    ASSERT_NE(w, nullptr);
    query(w);
    // The last field is the remainder in base currency. XD01 is in dollars, so its deposit of 500
    // shows as 3500 while its remainder of 0 stays 0.
    EXPECT_EQ(rows(w, {"djbh", "hsje", "wqssxdj", "wqshsje"}),
              (QStringList{"XD01|0|3500|0", "XD02|-100|500|-100", "XD03|300|500|300"}));
    // Rows turn blue when nothing is left to take, which includes a deposit overpaid: remainders
    // of 0 and -100 are blue, 300 is not.
    QStringList blue;
    for (int i = 0; i < w->ADOQuery1.recordCount(); ++i)
        blue << (w->rowColour(w->ADOQuery1, i) == QColor(Qt::blue) ? "Y" : "N");
    EXPECT_EQ(blue, (QStringList{"Y", "Y", "N"}));
    // Typed in lower case, the number must still find XD03.
    query(w, [](ReportQueryDialog &q) { type(q, QStringLiteral("Edit1"), QStringLiteral("xd03")); });
    EXPECT_EQ(numbers(w), QStringList{"XD03"});

    // currencies off hide its own four base-currency columns; the discount setting hides zk
    cur_sz.bbmc = 0;
    run("insert into sp_kdszb (gjz, bt) values ('xsddgl_zk', 'N')");
    // A new window is opened after the settings change instead of looking at the old one, since
    // the columns are checked as a window shows them on opening.
    w = open("sp_xsdddjskfxb_frm");
    for (const char *f : {"bbmc", "wqsze", "wqssxdj", "wqscwyje", "wqshsje", "zk"})
        EXPECT_FALSE(shown(w, f)) << f;
    // The remainder in the order's own currency is no base-currency column, so it stays.
    EXPECT_TRUE(shown(w, "hsje"));
    w = open("sp_khdzmx_frm");
    for (const char *f : {"bbmc", "wqsze", "wqsyje", "wqswje"})
        EXPECT_FALSE(shown(w, f)) << f;
    // The discount setting was stored for the orders alone, so the customer statement keeps its zk
    // column.
    EXPECT_TRUE(shown(w, "zk"));
}

TEST_F(FinanceDocumentReports, LookOpensTheRowsDocumentAndStepsThroughTheList)
{
    // Looking at a row opens a sales document window, which belongs to another module than the
    // reports and needs its own registration.
    qv_register_sales_windows();
    ReportWindow *w = fromMenu("sp_xsdjysklb_frm");
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(w->SpeedButton82);
    // The member and the object name carry different numbers, so code that finds this button by
    // name must ask for SpeedButton13.
    EXPECT_EQ(w->SpeedButton5->objectName(), QStringLiteral("SpeedButton13"));
    rec().clear();
    // No query has run yet, so there is no row to look at: the command answers with a message and
    // opens no window.
    w->SpeedButton82Click();
    EXPECT_EQ(rec().texts(), QStringList{"没有要查看的数据!"});

    query(w);
    // XT01 is chosen for what follows it in the list: XT02, a return as well, and then XH01, which
    // is not. The two steps below cover both outcomes.
    ASSERT_TRUE(w->ADOQuery1.locate(QStringLiteral("djbh"), {QStringLiteral("XT01")}));
    QStringList seen;
    rec().clear();
    // The hook runs in place of the modal loop and drives the window from inside. It keeps a
    // reference to the local list, so it is taken off again right after the double click.
    rec().onModal = [&seen](QDialog *d) {
        auto *e = qobject_cast<qv::docs::DocEditWindow *>(d);
        if (!e)
            return 0;
        seen << e->windowTitle();
        e->SpeedButton58Click(); // 下一笔: XT02, a return too
        seen << e->windowTitle();
        e->SpeedButton58Click(); // 下一笔: XH01, not a return: the window closes
        return 0;
    };
    w->DBGridEh1DblClick();
    rec().onModal = nullptr;
    // A single class name shows that stepping to the next document reuses the open window instead
    // of opening another.
    EXPECT_EQ(rec().modalClasses, QStringList{"Tsp_xsthgladd_frm"});
    EXPECT_EQ(seen, (QStringList{"查看销售退货", "查看销售退货"}));
    EXPECT_EQ(rec().texts(), QStringList{"下一笔不是销售退货!"});
    EXPECT_EQ(w->ADOQuery1.str(QStringLiteral("djbh")), QStringLiteral("XH01")) << "the window stepped the list";

    // the deposit analysis opens the order window whatever the row
    ReportWindow *o = fromMenu("sp_xsdddjskfxb_frm");
    ASSERT_NE(o, nullptr);
    query(o);
    // The last row is XD03; any listed order would do, as the report holds nothing but orders.
    o->ADOQuery1.last();
    rec().clear();
    rec().onModal = [](QDialog *) { return 0; };
    o->DBGridEh1DblClick();
    rec().onModal = nullptr;
    EXPECT_EQ(rec().modalClasses, QStringList{"Tsp_xsddgladd_frm"});
    o->close();

    // without 查询's right: the analysis answers the double click, the deposit analysis does nothing
    cur_user.czybh = QStringLiteral("00009");
    cur_user.czyqx = QString();
    // Neither window has been queried, so both are empty. The analysis still gets as far as its
    // empty-list message without the right, while the deposit analysis stops before saying
    // anything.
    for (const auto &[name, texts] : {std::pair{"sp_xsdjskfxb_frm", QStringList{"没有要查看的数据!"}},
                                      std::pair{"sp_xsdddjskfxb_frm", QStringList{}}}) {
        ReportWindow *n = open(name);
        rec().clear();
        n->DBGridEh1DblClick();
        EXPECT_EQ(rec().texts(), texts) << name;
    }
}

// The purchase side: the supplier statement and the payment analysis carry
// returns (CT) and exchanges (CH) negated, receipts (CJ) as stored, and the
// kind texts go by the purchase kinds with their own refusal.
TEST_F(FinanceDocumentReports, PurchaseSideNegatesReturnsAndExchanges)
{
    // All three documents share one time, so the date cannot order them. The expected order CJ01,
    // CT01, CH01 is not that of the numbers either, where CH01 would come first.
    const QDateTime at = QDate(today.year(), today.month(), 1).startOfDay().addSecs(23 * 3600);
    // This G1 is a partner number; the G1 in the document lines below is a goods number in another
    // table.
    run("insert into sp_wldwb (wldwbh, wldwmc, ty) values ('G1', '供应甲', 'N')");
    // number, total, paid, paid on entry, settled, lines
    struct Doc {
        const char *djbh;
        int ze, yje, cxyje;
        const char *sfcw;
        QStringList lines;
    };
    // Stored positive throughout, like the sales documents, so each minus sign expected below is
    // the report's work.
    const Doc docs[] = {
        {"CJ01", 10, 4, 4, "N", {"G1/个/2/4", "G2/个/1/6"}},
        {"CT01", 100, 30, 30, "N", {"G1/个/5/100"}},
        {"CH01", 30, 30, 0, "Y", {"G2/个/1/30"}},
    };
    for (const Doc &d : docs) {
        qv::exec(
            db(),
            QStringLiteral("insert into sp_cgjhb (djbh, kdrq, wldwbh, wldwmc, bbmc, ckmc, ze, yje, cxyje, sfcw,"
                           " sfsh, sfzf) values (:d, :k, 'G1', '供应甲', '美元', '总仓', :ze, :y, :cx, :c, 'Y', 'N')"),
            {{"d", QString::fromLatin1(d.djbh)},
             {"k", at},
             {"ze", d.ze},
             {"y", d.yje},
             {"cx", d.cxyje},
             {"c", QString::fromLatin1(d.sfcw)}});
        insertLines(QStringLiteral("sp_cgjhjlb"), QString::fromLatin1(d.djbh), d.lines);
    }
    struct Report {
        const char *name;
        QStringList fields;
        QStringList rows; ///< every purchase document, signed
    };
    // With the dollar at 7, CT01 gives -100 * 7 = -700 in total, -30 * 7 = -210 paid and -70 * 7 =
    // -490 open. CH01 is negated although it is an exchange; the sales exchange XH01 keeps its
    // plus sign. Its zero amounts must print as 0, without a sign.
    const Report reports[] = {
        {"sp_gysdzmx_frm",
         {"djbh", "ze", "yje", "wje", "wqsze", "wqsyje", "wqswje", "spbh", "sl", "je"},
         {"CJ01|10|4|6|70|28|42|||", "|||||||G1|2|4", "|||||||G2|1|6", "CT01|-100|-30|-70|-700|-210|-490|||",
          "|||||||G1|-5|-100", "CH01|-30|-30|0|-210|-210|0|||", "|||||||G2|-1|-30"}},
        {"sp_cgdjfkfxb_frm",
         {"djbh", "ze", "yje", "wje", "wqsze", "wqsyje", "wqswje", "cxyje", "sfcw"},
         {"CJ01|10|4|6|70|28|42|4|N", "CT01|-100|-30|-70|-700|-210|-490|-30|N", "CH01|-30|-30|0|-210|-210|0|0|Y"}},
    };
    // the kind texts: the documents listed (header rows), the messages
    struct Kinds {
        const char *text;
        QStringList documents, messages;
    };
    // The order matters here as well: both refused texts expect CJ01 and CH01, the rows left by
    // the third case.
    const Kinds kinds[] = {
        {"采购换货", {"CH01"}, {}},
        {"\\采购退货\\", {"CJ01", "CH01"}, {}},
        {"/采购进货/采购换货/", {"CJ01", "CH01"}, {}},
        {"/采购进货", {"CJ01", "CH01"}, {"采购单据不规范!"}}, // refused: the rows stay
        {"\\采购进货", {"CJ01", "CH01"}, {"采购单据不规范!"}},
    };
    for (const Report &r : reports) {
        SCOPED_TRACE(r.name);
        ReportWindow *w = fromMenu(r.name);
        ASSERT_NE(w, nullptr);
        rec().clear();
        query(w, [](ReportQueryDialog &q) { type(q, QStringLiteral("Edit55"), QStringLiteral("G1")); });
        EXPECT_EQ(rec().texts(), QStringList{});
        EXPECT_EQ(rows(w, r.fields), r.rows);
        for (const Kinds &k : kinds) {
            rec().clear();
            query(w, [&k](ReportQueryDialog &q) { type(q, QStringLiteral("ComboBox78"), QString::fromUtf8(k.text)); });
            QStringList listed = numbers(w);
            // The statement's line rows carry no document number. Dropping the empty entries
            // leaves the header rows, and the same check then serves the payment analysis, which
            // has one row per document.
            listed.removeAll(QString());
            EXPECT_EQ(listed, k.documents) << k.text;
            EXPECT_EQ(rec().texts(), k.messages) << k.text;
        }
        w->close();
    }
}

// A shipment without a customer leads the statement and the lists: the group
// of no partner comes before every partner's, as an empty partner does.
TEST_F(FinanceDocumentReports, DocumentsWithoutAPartnerLead)
{
    // The partner columns are left out and stay null. Dated the 10th, the document is later than
    // most of K1's, so it can come first only through the order of partners, not by date.
    run("insert into sp_xschb (djbh, kdrq, ckmc, bbmc, ze, yje, sfcw, sfsh, sfzf) values"
        " ('XC09', date_trunc('month', localtimestamp) + interval '9 days', '总仓', '人民币', 5, 0, 'N', 'Y', 'N')");
    insertLines(QStringLiteral("sp_xschjlb"), QStringLiteral("XC09"), {"G1/个/1/5"});
    // The statement needs the header flag, as its line rows have no number; the two lists are read
    // whole.
    const std::pair<const char *, const char *> cases[] = {
        {"sp_khdzmx_frm", "hs"}, {"sp_xsdjskfxb_frm", ""}, {"sp_xsdjysklb_frm", ""}};
    for (const auto &[name, flag] : cases) {
        ReportWindow *w = open(name);
        query(w);
        const QStringList listed = numbers(w, flag, *flag ? "1" : "");
        ASSERT_FALSE(listed.isEmpty()) << name;
        EXPECT_EQ(listed.first(), QStringLiteral("XC09")) << name;
        EXPECT_EQ(listed.last(), QStringLiteral("XC07")) << name;
    }
}

// A statement that cannot run (a column of the lines gone) answers with the
// report's own message: the partner statements say "时", the lists "中".
TEST_F(FinanceDocumentReports, AQueryThatCannotRunShowsTheReportsMessage)
{
    const std::pair<const char *, const char *> cases[] = {
        {"sp_khdzmx_frm", "查询过程时出现错误!"},
        {"sp_xsdjysklb_frm", "查询过程中出现错误!"},
        {"sp_xsdjskfxb_frm", "查询过程中出现错误!"},
    };
    for (const auto &[name, message] : cases) {
        ReportWindow *w = open(name);
        // The columns are renamed after the window has opened, so it is the query that fails and
        // not the opening. They get their names back at the end of each pass, because the next
        // window has to open on a complete schema.
        run("alter table sp_xschjlb rename column yddh to yddh_gone;"
            "alter table sp_xschb rename column wldwdh to wldwdh_gone");
        rec().clear();
        query(w);
        EXPECT_EQ(rec().texts(), QStringList{QString::fromUtf8(message)}) << name;
        // The failed query must leave an empty list behind, not a partial one.
        EXPECT_EQ(w->ADOQuery1.recordCount(), 0) << name;
        run("alter table sp_xschjlb rename column yddh_gone to yddh;"
            "alter table sp_xschb rename column wldwdh_gone to wldwdh");
    }
}

TEST_F(FinanceDocumentReports, RightsShowTheirCommands)
{
    cur_user.czybh = QStringLiteral("00009");
    struct Case {
        const char *report, *rights;
        const char *shown; // 查询 查看 打印 N60 N61 N63 N64 导出 网格列
    };
    // Each mark stands for one command in the order noted above, and "-" means that the report has
    // no 查看 button at all. One right can show several commands: 07a7f3z_0 brings 打印 and N61. The
    // digit after f is not shared between reports: 07a5f5z_0 shows N64 and 导出 on the statement,
    // while 07a7f1z_0 shows both 查询 and 查看 on the list.
    const Case cases[] = {
        {"sp_xsdjysklb_frm", "", "NNNNNNNNN"},
        {"sp_xsdjysklb_frm", "07a7f1z_0", "YYNNNNNNN"},
        {"sp_xsdjysklb_frm", "07a7f3z_0", "NNYNYNNNN"},
        {"sp_xsdjysklb_frm", "07a7f4z_0,07a7f5z_0", "NNNNNYNYY"},
        {"sp_khdzmx_frm", "07a5f1z_0", "Y-NNNNNNN"},
        {"sp_khdzmx_frm", "07a5f5z_0", "N-NNNNYYN"},
        {"sp_khdzmx_frm", "07a5f6z_0", "N-NNNNNNY"},
        {"sp_gysdzmx_frm", "07a9f2z_0", "N-YYNNNNN"},
    };
    for (const Case &c : cases) {
        // Set before the window opens, so each case gets a fresh window built under its own
        // rights.
        cur_user.czyqx = QString::fromLatin1(c.rights);
        ReportWindow *w = open(c.report);
        QString seen;
        auto mark = [&seen](bool on) { seen += on ? QLatin1Char('Y') : QLatin1Char('N'); };
        // isVisibleTo asks whether the button would show if its window did, so the answer does not
        // depend on the window being on screen. The menu actions further down have no parent
        // widget to consider and are asked directly.
        mark(w->SpeedButton1->isVisibleTo(w));
        if (w->SpeedButton82)
            mark(w->SpeedButton82->isVisibleTo(w));
        else
            seen += QLatin1Char('-');
        mark(w->SpeedButton2->isVisibleTo(w));
        for (QAction *a : {w->N60, w->N61, w->N63, w->N64})
            mark(a->isVisible());
        mark(w->SpeedButton78->isVisibleTo(w));
        mark(w->SpeedButton_wgl->isVisibleTo(w));
        EXPECT_EQ(seen, QString::fromLatin1(c.shown)) << c.report << ' ' << c.rights;
    }
}

} // namespace
