// The requisition and order reports and the execution details of
// requisitions, orders and receipts: the dialogs' defaults, empty boxes,
// date pairs and department; the base-currency and stock-unit figures; the
// executed quantities as the postings booked them, the open quantity with
// its sign, the done flag as stored with its colours and its group; the
// refusals.
#include "reports/report_fixture.h"

#include "platform/db/db.h"
#include "registers/sp_bm.h"
#include "shell/checked_date_edit.h"

#include <QRadioButton>

namespace {

/// A purchase document: its table's stem ("sp_cgsq"), number, state flags
/// ("YN": approved, not void), done flag and header columns beyond those.
struct PurchaseDoc {
    const char *table;
    const char *djbh;
    const char *flags = "YN";
    const char *sfone = "N";
    QVariantMap more = {};
};

class PurchaseOrderReports : public ReportFixture {
protected:
    void SetUp() override
    {
        ReportFixture::SetUp();
        hardwareGoods();
        run("insert into sp_bbyhlb (bbmc, bwb, hl) values ('人民币', 'Y', 1), ('美元', 'N', 7);"
            "insert into sp_wldwb (wldwbh, wldwmc, ty) values ('S1', '一号供应商', 'N');"
            "insert into sp_bmb (bmbh, bmmc) values ('00000001', '采购部'), ('000000010001', '采购一组'),"
            " ('00000002', '销售部');");
        login();
        noon = today.startOfDay().addSecs(12 * 3600);
    }

    /// `h` dated today at noon (unless it says otherwise) with lines
    /// "spbh/unit/sl/je" named as the goods are named now; the lines' ids.
    QList<qint64> document(const PurchaseDoc &h, const QStringList &lines = {})
    {
        QVariantMap values = h.more;
        values.insert(QStringLiteral("djbh"), QString::fromLatin1(h.djbh));
        values.insert(QStringLiteral("sfsh"), QString::fromLatin1(h.flags).left(1));
        values.insert(QStringLiteral("sfzf"), QString::fromLatin1(h.flags).mid(1, 1));
        values.insert(QStringLiteral("sfone"), QString::fromLatin1(h.sfone));
        values.insert(QStringLiteral("wldwbh"), QStringLiteral("S1"));
        if (!values.contains(QStringLiteral("kdrq")))
            values.insert(QStringLiteral("kdrq"), noon);
        QStringList columns, names;
        QVariantMap params;
        for (auto it = values.cbegin(); it != values.cend(); ++it) {
            columns << it.key();
            names << QStringLiteral(":") + it.key();
            params.insert(it.key(), it.value());
        }
        qv::exec(db(),
                 QStringLiteral("insert into %1b (%2) values (%3)")
                     .arg(QLatin1String(h.table), columns.join(','), names.join(',')),
                 params);
        QList<qint64> ids;
        for (const QString &line : lines) {
            const QStringList p = line.split(QLatin1Char('/'));
            ids << qv::scalar(db(),
                              QStringLiteral("insert into %1jlb (djbh, spbh, spmc, spflbh, spdwmc, sl, dj, je)"
                                             " select :d, spbh, spmc, spflbh, :u, cast(:sl as numeric), 1,"
                                             " cast(:je as numeric) from sp_spb where spbh = :s returning id")
                                  .arg(QLatin1String(h.table)),
                              {{"d", QString::fromLatin1(h.djbh)}, {"s", p[0]}, {"u", p[1]}, {"sl", p[2]}, {"je", p[3]}})
                       .toLongLong();
        }
        return ids;
    }

    /// 查询 with `fill`, the department picker answering with the node `code`.
    void queryPickingDepartment(ReportWindow *w, const QString &code)
    {
        rec().onModal = [code](QDialog *d) {
            if (auto *picker = qobject_cast<Tsp_bmselect_frm *>(d)) {
                EXPECT_TRUE(picker->frame()->selectCode(code)) << code.toStdString();
                picker->SpeedButton6Click();
            } else if (auto *q = qobject_cast<ReportQueryDialog *>(d)) {
                q->pickerClick(QStringLiteral("Edit25"));
                q->SpeedButton1Click();
            }
            return 0;
        };
        w->SpeedButton1Click();
        rec().onModal = nullptr;
    }

    /// The footer "合计" of `field`.
    static QString footer(ReportWindow *w, const char *field)
    {
        qv::DataGrid *g = w->DBGridEh1;
        return g->footerText(g->columnByField(QString::fromLatin1(field))->index(), 1);
    }

    QDateTime noon;
};

// The first values list approved, not void requisitions of this month
// whatever their arrival date; empty flags and dates: no where clause, every
// requisition, coloured; 计划到货日期 on one day keeps that day, and a
// requisition without one drops out as soon as either end is ticked.
TEST_F(PurchaseOrderReports, RequisitionDialogDefaultsAndArrivalDates)
{
    const QDate day = today.addDays(40);
    document({"sp_cgsq", "CS01", "YN", "N", {{"jhdhrq", day.startOfDay().addSecs(23 * 3600)}}}, {"G1/个/1/1"});
    document({"sp_cgsq", "CS02", "NN", "N", {{"jhdhrq", day.addDays(1).startOfDay()}}}, {"G1/个/1/1"});
    document({"sp_cgsq", "CS03", "YY", "N", {{"jhdhrq", day.addDays(-1).startOfDay()}}}, {"G1/个/1/1"});
    document({"sp_cgsq", "CS04", "YN", "N", {{"kdrq", noon.addMonths(-2)}}}, {"G1/个/1/1"});
    document({"sp_cgsq", "CS05"}, {"G1/个/1/1"});
    ReportWindow *w = open("sp_cgsqmx_frm");
    query(w);
    ReportQueryDialog *q = w->queryDialog();
    ASSERT_NE(q, nullptr);
    EXPECT_EQ(q->objectName(), QStringLiteral("sp_cgsqmxfind_frm"));
    EXPECT_EQ(rows(w, {"djbh"}).join(','), QStringLiteral("CS01,CS05"));
    EXPECT_FALSE(q->dateBox("DateTimePicker5")->isChecked());
    EXPECT_EQ(q->lineEdit("Edit33"), nullptr) << "requisitions have no source";
    EXPECT_TRUE(q->lineEdit("Edit25")->isReadOnly()) << "the department comes from its picker only";

    auto emptied = [](ReportQueryDialog &d) {
        type(d, "ComboBox51", {});
        type(d, "ComboBox52", {});
        d.dateBox("DateTimePicker1")->setChecked(false);
        d.dateBox("DateTimePicker2")->setChecked(false);
    };
    query(w, emptied);
    QString sql;
    QVariantMap params;
    ASSERT_TRUE(q->statement(sql, params));
    EXPECT_FALSE(sql.contains(QLatin1String("where"))) << sql.toStdString();
    EXPECT_EQ(rows(w, {"djbh"}).join(','), QStringLiteral("CS01,CS02,CS03,CS04,CS05"));
    QStringList colours;
    for (int i = 0; i < w->ADOQuery1.recordCount(); ++i)
        colours << w->rowColour(w->ADOQuery1, i).name();
    EXPECT_EQ(colours.join(','), QStringLiteral("#0000ff,#000000,#ff0000,#0000ff,#0000ff"));

    struct Case {
        bool from, to;
        const char *expected;
    };
    for (const Case &c : {Case{true, true, "CS01"}, Case{true, false, "CS01,CS02"}, Case{false, true, "CS01,CS03"}}) {
        query(w, [&](ReportQueryDialog &d) {
            emptied(d);
            d.dateBox("DateTimePicker5")->setDate(day);
            d.dateBox("DateTimePicker6")->setDate(day);
            d.dateBox("DateTimePicker5")->setChecked(c.from);
            d.dateBox("DateTimePicker6")->setChecked(c.to);
        });
        EXPECT_EQ(rows(w, {"djbh"}).join(','), QString::fromLatin1(c.expected)) << c.from << c.to;
    }
}

// A department takes in those below it; the root clears the box and the
// condition; the code is the picker's, the box shows the name.
TEST_F(PurchaseOrderReports, RequisitionDepartment)
{
    for (const auto &[djbh, bmbh] : {std::pair{"CS01", "00000001"}, std::pair{"CS02", "000000010001"},
                                     std::pair{"CS03", "00000002"}})
        document({"sp_cgsq", djbh, "YN", "N", {{"bmbh", QString::fromLatin1(bmbh)}}}, {"G1/个/1/1"});
    for (const char *name : {"sp_cgsqmx_frm", "sp_cgsqhz_frm", "sp_cgsqzxmx_frm"}) {
        SCOPED_TRACE(name);
        ReportWindow *w = open(name);
        const bool summary = QString::fromLatin1(name).contains(QLatin1String("hz"));
        const QStringList field{QString::fromLatin1(summary ? "sumsl" : "djbh")};
        queryPickingDepartment(w, QStringLiteral("00000001"));
        EXPECT_EQ(w->queryDialog()->lineEdit("Edit25")->text(), QStringLiteral("采购部"));
        EXPECT_EQ(rows(w, field).join(','), QString::fromLatin1(summary ? "2" : "CS01,CS02"));
        queryPickingDepartment(w, QStringLiteral("0000"));
        EXPECT_TRUE(w->queryDialog()->lineEdit("Edit25")->text().isEmpty());
        EXPECT_EQ(rows(w, field).join(','), QString::fromLatin1(summary ? "3" : "CS01,CS02,CS03"));
        ASSERT_NE(sp_bmselect_frm, nullptr);
        w->queryDialog()->reject();
        EXPECT_EQ(sp_bmselect_frm, nullptr) << "the dialog frees the department picker when it closes";
    }
}

// Rate 7, tax 17: 100 is 700 with tax and 700 × 100 / 117 without; the
// summary adds 2 箱 of 12 and 6 个 as 30 and averages over 30, the detail
// over each line's own quantity; a goods renamed in the master is found by
// its line name in the detail and its master name in the summary.
TEST_F(PurchaseOrderReports, RequisitionFigures)
{
    document({"sp_cgsq", "CS01", "YN", "N", {{"bbmc", "美元"}, {"hsl", 17}}}, {"G2/个/1/100"});
    document({"sp_cgsq", "CS02"}, {"G1/箱/2/120", "G1/个/6/30"});
    run("update sp_spb set spmc = '新螺丝' where spbh = 'G1'");
    ReportWindow *w = open("sp_cgsqmx_frm");
    query(w);
    EXPECT_EQ(rows(w, {"djbh", "sumwqsje", "avgwqsdj", "sumsl", "spmc"}),
              (QStringList{"CS01|700|700|1|垫片", "CS02|120|60|24|螺丝", "CS02|30|5|6|螺丝"}));
    w->ADOQuery1.first();
    EXPECT_NEAR(w->ADOQuery1.value("sumyqsje").toDouble(), 70000.0 / 117, 1e-9);
    query(w, [](ReportQueryDialog &d) { type(d, "Edit51", "新螺"); });
    EXPECT_TRUE(rows(w, {"djbh"}).isEmpty());
    query(w, [](ReportQueryDialog &d) { type(d, "Edit51", "螺丝"); });
    EXPECT_EQ(rows(w, {"djbh"}).join(','), QStringLiteral("CS02,CS02"));

    window.reset();
    ReportWindow *sum = open("sp_cgsqhz_frm");
    query(sum, [](ReportQueryDialog &d) { type(d, "Edit51", "新螺"); });
    EXPECT_EQ(rows(sum, {"spbh", "spmc", "sumsl", "sumwqsje", "avgwqsdj"}), QStringList{"G1|新螺丝|30|150|5"});
}

// 折扣 follows cgsqgl_zk at opening and after 网格列 in both details that
// show it; the order details follow cgddgl_zk.
TEST_F(PurchaseOrderReports, DiscountSettings)
{
    run("insert into sp_kdszb (gjz, bt) values ('cgsqgl_zk', 'N')");
    struct Case {
        const char *name;
        bool discount;
    };
    for (const Case &c : {Case{"sp_cgsqmx_frm", false}, Case{"sp_cgsqzxmx_frm", false}, Case{"sp_cgddmx_frm", true},
                          Case{"sp_cgddzxmx_frm", true}}) {
        SCOPED_TRACE(c.name);
        ReportWindow *w = open(c.name);
        EXPECT_EQ(shown(w, "zk"), c.discount);
        w->DBGridEh1->columnByField(QStringLiteral("zk"))->setVisible(true); // as a saved layout would
        w->SpeedButton_wglClick();
        EXPECT_EQ(shown(w, "zk"), c.discount);
    }
}

// An order without lines is one detail row with empty line columns and a
// summary group without goods; the three date pairs each count to the end
// of their last day, and the one ticked alone filters alone; deposit and
// advance are summed once per line, the total never.
TEST_F(PurchaseOrderReports, OrderDatesEmptyOrdersAndFooters)
{
    const QDateTime last(QDate(2024, 3, 31), QTime(23, 59, 59)), next(QDate(2024, 4, 1), QTime(0, 0));
    document({"sp_cgdd", "CD01", "YN", "N", {{"sxdj", 10}, {"cxyje", 4}, {"ze", 40}}}, {"G1/个/1/10", "G2/个/3/30"});
    document({"sp_cgdd", "CD02"});
    ReportWindow *w = open("sp_cgddmx_frm");
    query(w);
    EXPECT_EQ(rows(w, {"djbh", "spbh", "sl"}), (QStringList{"CD01|G1|1", "CD01|G2|3", "CD02||"}));
    EXPECT_EQ(footer(w, "sxdj"), QStringLiteral("20.00"));
    EXPECT_EQ(footer(w, "cxyje"), QStringLiteral("8.00"));
    EXPECT_EQ(footer(w, "je"), QStringLiteral("40.00"));
    EXPECT_TRUE(footer(w, "ze").isEmpty());
    EXPECT_EQ(w->DBGridEh1->columnCount(), 48);
    EXPECT_TRUE(w->queryDialog()->dateBox("DateTimePicker1")->isChecked());
    EXPECT_FALSE(w->queryDialog()->dateBox("DateTimePicker5")->isChecked());
    EXPECT_FALSE(w->queryDialog()->dateBox("DateTimePicker3")->isChecked());
    {
        ReportWindow *sum = open("sp_cgddhz_frm");
        query(sum);
        EXPECT_EQ(rows(sum, {"spbh", "sumsl"}), (QStringList{"|", "G1|1", "G2|3"}));
    }
    w = open("sp_cgddmx_frm");

    run("delete from sp_cgddb; delete from sp_cgddjlb");
    struct Dated {
        const char *djbh;
        const char *column;
        QDateTime at;
    };
    const Dated dated[] = {{"CD11", "kdrq", last}, {"CD12", "kdrq", next}, {"CD13", "jhdhrq", last},
                           {"CD14", "jhdhrq", next}, {"CD15", "fkqx", last}, {"CD16", "fkqx", next}};
    for (const Dated &d : dated) {
        QVariantMap more{{QString::fromLatin1(d.column), d.at}};
        if (QLatin1String(d.column) != QLatin1String("kdrq"))
            more.insert(QStringLiteral("kdrq"), last); // inside the order dates
        document({"sp_cgdd", d.djbh, "YN", "N", more}, {"G1/个/1/1"});
    }
    struct Case {
        const char *from, *to; // the pair ticked on 1-31 March 2024
        const char *expected;
    };
    const Case cases[] = {
        {"DateTimePicker1", "DateTimePicker2", "CD11,CD13,CD14,CD15,CD16"},
        {"DateTimePicker5", "DateTimePicker6", "CD13"},
        {"DateTimePicker3", "DateTimePicker4", "CD15"},
    };
    for (const Case &c : cases) {
        query(w, [&c](ReportQueryDialog &d) {
            for (const char *box : {"DateTimePicker1", "DateTimePicker2", "DateTimePicker3", "DateTimePicker4",
                                    "DateTimePicker5", "DateTimePicker6"}) {
                auto *e = d.dateBox(QString::fromLatin1(box));
                e->setDate(QString::fromLatin1(box).back().digitValue() % 2 ? QDate(2024, 3, 1) : QDate(2024, 3, 31));
                e->setChecked(QLatin1String(box) == QLatin1String(c.from) || QLatin1String(box) == QLatin1String(c.to));
            }
        });
        EXPECT_EQ(rows(w, {"djbh"}).join(','), QString::fromLatin1(c.expected)) << c.from;
    }
}

// The execution details, one case a row: what was booked, what is open (a
// line received beyond its quantity goes negative and is summed so), the
// done flag as stored under each choice of 执行情况, the colours, the
// receipt report's own documents and quantities, a document without lines.
TEST_F(PurchaseOrderReports, ExecutionDetails)
{
    const QList<qint64> requisitionLines = document({"sp_cgsq", "CS01"}, {"G1/个/10/10", "G2/个/10/10"});
    document({"sp_cgsq", "CS02", "YN", "Y"}, {"G1/个/5/5"});
    document({"sp_cgsq", "CS03", "YN", ""}, {"G1/个/5/5"});
    document({"sp_cgsq", "CS04"});
    // an order for 4 of the first line, approved by the real posting
    document({"sp_cgdd", "CD01", "NN", "N"});
    qv::exec(db(),
             QStringLiteral("insert into sp_cgddjlb (djbh, spbh, spmc, spdwmc, sl, dj, je, yddh, ydid)"
                            " values ('CD01', 'G1', '螺丝', '个', 4, 1, 4, 'CS01', :id)"),
             {{"id", requisitionLines[0]}});
    {
        qv::Transaction tx(db());
        qv::callPosting(db(), QStringLiteral("cgdd_sh"), {QStringLiteral("CD01")});
        tx.commit();
    }
    document({"sp_cgdd", "CD02", "YY", "Y"}, {"G1/个/10/10"});
    run("update sp_cgddjlb set jhsl = 12 where djbh = 'CD02'");
    document({"sp_cgjh", "CJ01"}, {"G1/个/5/5"});
    document({"sp_cgjh", "CT01"}, {"G1/个/1/1"});
    document({"sp_cgjh", "CH01"}, {"G1/个/1/1"});
    run("update sp_cgjhjlb set thsl = 3, hhsl = 1 where djbh = 'CJ01'");

    struct Case {
        const char *name;
        int execution; // 0 全部, 1 已完成, 2 未完成
        const char *fields;
        const char *expected;
        const char *footers = ""; // field=合计
    };
    const Case cases[] = {
        {"sp_cgsqzxmx_frm", 0, "djbh,spbh,sl,ddsl,hssl,sfone",
         "CS01|G1|10|4|6|N;CS01|G2|10|0|10|N;CS02|G1|5|0|5|Y;CS03|G1|5|0|5|;CS04|||0||N", "ddsl=4;hssl=26"},
        {"sp_cgsqzxmx_frm", 1, "djbh", "CS02"},
        {"sp_cgsqzxmx_frm", 2, "djbh", "CS01;CS01;CS04"},
        {"sp_cgddzxmx_frm", 0, "djbh,sl,jhsl,hssl,sfone", "CD01|4|0|4|N;CD02|10|12|-2|Y", "hssl=2;jhsl=12"},
        {"sp_cgddzxmx_frm", 1, "djbh,hssl", "CD02|-2", "hssl=-2"},
        {"sp_cgjhzxmx_frm", 0, "djbh,sl,thsl,hhsl", "CJ01|5|3|1", "thsl=3;hhsl=1"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.execution));
        ReportWindow *w = open(c.name);
        query(w, [&c](ReportQueryDialog &d) {
            type(d, "ComboBox51", {});
            type(d, "ComboBox52", {});
            if (c.execution)
                d.executionButton(c.execution)->setChecked(true);
        });
        EXPECT_TRUE(rec().texts().isEmpty()) << rec().texts().join('|').toStdString();
        EXPECT_EQ(rows(w, QString::fromLatin1(c.fields).split(',')).join(';'), QString::fromLatin1(c.expected));
        for (const QString &f : QString::fromLatin1(c.footers).split(';', Qt::SkipEmptyParts))
            EXPECT_EQ(footer(w, f.section('=', 0, 0).toLatin1().constData()), f.section('=', 1)) << f.toStdString();
    }

    // colours: approved open blue, a void done order green; receipts have no done colour
    ReportWindow *orders = open("sp_cgddzxmx_frm");
    query(orders, [](ReportQueryDialog &d) { type(d, "ComboBox52", {}); type(d, "ComboBox51", {}); });
    EXPECT_EQ(orders->rowColour(orders->ADOQuery1, 0), QColor(Qt::blue));
    EXPECT_EQ(orders->rowColour(orders->ADOQuery1, 1), QColor(Qt::green));
    run("update sp_cgjhb set sfone = 'Y' where djbh = 'CJ01'");
    ReportWindow *receipts = open("sp_cgjhzxmx_frm");
    query(receipts);
    EXPECT_EQ(receipts->rowColour(receipts->ADOQuery1, 0), QColor(Qt::blue));
    EXPECT_EQ(receipts->queryDialog()->executionButton(1), nullptr) << "no 执行情况 on receipts";

    // a line condition drops the document without lines
    ReportWindow *requisitions = open("sp_cgsqzxmx_frm");
    query(requisitions, [](ReportQueryDialog &d) { type(d, "Edit50", "G1"); });
    EXPECT_EQ(rows(requisitions, {"djbh"}).join(','), QStringLiteral("CS01,CS02,CS03"));
}

// A malformed warehouse list refuses with the window's message and keeps
// the rows; a lost connection fails the query with its message and the
// window stays.
TEST_F(PurchaseOrderReports, Refusals)
{
    document({"sp_cgjh", "CJ01", "YN", "N", {{"ckmc", "总仓"}}}, {"G1/个/5/5"});
    ReportWindow *w = open("sp_cgjhzxmx_frm");
    query(w);
    ASSERT_EQ(rows(w, {"djbh"}), QStringList{"CJ01"});
    rec().clear();
    query(w, [](ReportQueryDialog &d) { type(d, "ComboBox120", "仓库一/"); });
    EXPECT_EQ(rec().texts(), QStringList{"入库仓库不规范!"});
    EXPECT_EQ(rows(w, {"djbh"}), QStringList{"CJ01"});

    EXPECT_GT(qvtest::terminateSessions(db()), 0);
    rec().clear();
    query(w, [](ReportQueryDialog &d) { type(d, "ComboBox120", {}); });
    EXPECT_EQ(rec().texts(), QStringList{"查询过程中出现错误!"});
    EXPECT_EQ(rows(w, {"djbh"}), QStringList{"CJ01"}) << "the window keeps what it showed";
}

} // namespace
