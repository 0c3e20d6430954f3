// The promotion reports and the stocktake reports: the twelve windows from
// their menus with their rights codes; the running-now rule against the
// server's clock (a fixed clock stands in for it), which every query of a
// running-now list keeps; the details' computed columns, filters, state
// group and period ranges; the stocktake summary's grouping; attribute rows;
// printing, export and rights.
#include "reports/report_fixture.h"

#include "platform/report/report.h"
#include "reports/promotion_reports.h"
#include "reports/stocktake_reports.h"
#include "shell/actionregistry.h"
#include "shell/checked_date_edit.h"
#include "shell/cur_user.h"
#include "shell/menutable.h"
#include "shell/sp_tssx_public.h"

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QRadioButton>
#include <QToolButton>

void qv_register_reports_windows();

namespace {

/// A promotion kind's tables and its two windows.
struct PromoKind {
    const char *code;     ///< sp_<code>b, sp_<code>jlb
    const char *quantity; ///< the line's number: sl, or mz of the vouchers
    std::function<ReportFixture::ReportWindow *()> detail, running;
};

class PromotionReports : public ReportFixture {
protected:
    void SetUp() override
    {
        ReportFixture::SetUp();
        hardwareGoods();
        login();
    }
    void TearDown() override
    {
        qv::exec(db(), QStringLiteral("reset search_path"));
        ReportFixture::TearDown();
    }

    /// The server's clock held at `at` for this connection: clock_timestamp()
    /// resolves to a function of the same name earlier on the search path.
    void holdClock(const char *at)
    {
        qv::exec(db(), QStringLiteral("create schema if not exists qvclock"));
        qv::exec(db(), QStringLiteral("create or replace function qvclock.clock_timestamp() returns timestamptz"
                                      " language sql stable as $$ select current_setting('qv.now')::timestamptz $$"));
        qv::exec(db(),
                 QStringLiteral("select set_config('qv.now', :t, false), set_config('search_path',"
                                " 'qvclock, pg_catalog, ' || current_setting('search_path'), false)"),
                 {{"t", QString::fromLatin1(at)}});
        // the report windows read through connections of their own: they hold the same clock
        const QString database = qv::quoteIdent(qv::scalar(db(), QStringLiteral("select current_database()")).toString());
        qv::execScript(db(), QStringLiteral("alter database %1 set qv.now = '%2';"
                                            "alter database %1 set search_path = qvclock, pg_catalog, \"$user\", public")
                                 .arg(database, QString::fromLatin1(at)));
    }

    PromoKind gifts()
    {
        return {"zp", "sl", [this] { return open("sp_zpmx_frm"); }, [this] { return open("sp_jxzdzpb_frm"); }};
    }
    PromoKind vouchers()
    {
        return {"gwj", "mz", [this] { return open("sp_gwjmx_frm"); }, [this] { return open("sp_jxzdgwjb_frm"); }};
    }
    PromoKind specialPrices()
    {
        return {"tjsp", "sl", [this] { return open("sp_tjspmx_frm"); },
                [this] { return open("sp_jxzdtjspb_frm"); }};
    }
    PromoKind goodsPromotions()
    {
        return {"spcx", "sl", [this] { return open("sp_spcxmx_frm"); },
                [this] { return open("sp_jxzdspcxb_frm"); }};
    }
    PromoKind pointsGoods()
    {
        return {"jfdhsp", "sl", [this] { return open("sp_jfdhspmx_frm"); },
                [this] { return open("sp_jxzdjfdhspb_frm"); }};
    }
    QList<PromoKind> kinds() { return {gifts(), vouchers(), specialPrices(), goodsPromotions(), pointsGoods()}; }

    /// A document of `kind` with its flags ("YN": approved, not void), period
    /// (empty: open) and lines "spbh/unit/number" named as the goods are now.
    void promotion(const PromoKind &kind, const QString &djbh, const QString &flags, const QString &ksrq = {},
                   const QString &jsrq = {}, const QStringList &lines = {}, const QString &sm = QStringLiteral("促销"))
    {
        const QString code = QString::fromLatin1(kind.code);
        qv::exec(db(),
                 QStringLiteral("insert into sp_%1b (djbh, sm, ksrq, jsrq, sfsh, sfzf) values (:d, :m,"
                                " cast(nullif(:k, '') as timestamp), cast(nullif(:j, '') as timestamp), :s, :z)")
                     .arg(code),
                 {{"d", djbh}, {"m", sm}, {"k", ksrq}, {"j", jsrq}, {"s", flags.left(1)}, {"z", flags.mid(1, 1)}});
        for (const QString &line : lines) {
            const QStringList p = line.split(QLatin1Char('/'));
            qv::exec(db(),
                     QStringLiteral("insert into sp_%1jlb (djbh, spbh, spmc, spflbh, spdwmc, %2)"
                                    " select :d, spbh, spmc, spflbh, :u, cast(:n as numeric) from sp_spb"
                                    " where spbh = :s")
                         .arg(code, QLatin1String(kind.quantity)),
                     {{"d", djbh}, {"s", p[0]}, {"u", p[1]}, {"n", p[2]}});
        }
    }

    /// A stocktake in `ckmc` dated `kdrq` with lines "spbh/kcsl/pdsl/pdje".
    void stocktake(const QString &djbh, const QString &flags, const QDate &kdrq, const QString &ckmc,
                   const QStringList &lines)
    {
        qv::exec(db(),
                 QStringLiteral("insert into sp_sppdb (djbh, kdrq, ckmc, pdlx, sfsh, sfzf, ze)"
                                " values (:d, :k, :c, '按整个仓库盘点', :s, :z, 0)"),
                 {{"d", djbh}, {"k", kdrq.startOfDay()}, {"c", ckmc}, {"s", flags.left(1)}, {"z", flags.mid(1, 1)}});
        for (const QString &line : lines) {
            const QStringList p = line.split(QLatin1Char('/'));
            qv::exec(db(),
                     QStringLiteral("insert into sp_sppdjlb (djbh, spbh, spmc, spflbh, spdwmc, kcsl, pdsl, sysl,"
                                    " pdje) select :d, spbh, spmc, spflbh, spdwmc, cast(:k as numeric),"
                                    " cast(:p as numeric), cast(:p as numeric) - cast(:k as numeric),"
                                    " cast(:j as numeric) from sp_spb where spbh = :s"),
                     {{"d", djbh}, {"s", p[0]}, {"k", p[1]}, {"p", p[2]}, {"j", p[3]}});
        }
    }

    static QString ids(ReportWindow *w) { return rows(w, {"djbh"}).join(QLatin1Char(',')); }
};

// Each window opens from its menu action under its caption without a
// message; its six rights codes are nodes of the rights tree.
TEST_F(PromotionReports, TwelveWindowsOpenFromTheirMenus)
{
    qv_register_reports_windows();
    const QList<qv::reports::ReportDecl> decls = qv::reports::promotionReports() + qv::reports::stocktakeReports();
    ASSERT_EQ(decls.size(), 12);
    for (const qv::reports::ReportDecl &d : decls) {
        SCOPED_TRACE(d.name.toStdString());
        QWidget *opened = openFromMenu(d);
        ASSERT_NE(opened, nullptr);
        opened->close();
        qvtest::pump();
    }
}

// The running-now rule by the server's clock: approved, not void, start and
// end inclusive, open ends open. The lists open on it, their dialogs only
// narrow it, and a document approved while the list is open appears at the
// next 查询. The details' state group gives the same set for 进行中.
TEST_F(PromotionReports, RunningNowByTheServerClock)
{
    holdClock("2026-03-31 18:00:00");
    for (const PromoKind &kind : kinds()) {
        SCOPED_TRACE(kind.code);
        promotion(kind, "R1", "YN", "2026-03-31 18:00:00.001"); // starts a moment after now
        promotion(kind, "R2", "YN", "2026-03-31 18:00:00");     // starts now
        promotion(kind, "R3", "YN", "", "2026-03-31 18:00:00"); // ends now
        promotion(kind, "R4", "YN", "", "2026-03-31 17:59:59.999"); // ended
        promotion(kind, "R5", "YY");                            // void
        promotion(kind, "R6", "NN");                            // saved
        promotion(kind, "R7", "YN");                            // no period

        ReportWindow *w = kind.running();
        EXPECT_TRUE(rec().texts().isEmpty()) << rec().texts().join('|').toStdString();
        EXPECT_EQ(ids(w), QStringLiteral("R2,R3,R7"));
        EXPECT_EQ(w->rowColour(w->ADOQuery1, 0), QColor(Qt::blue));
        query(w, [](ReportQueryDialog &d) { type(d, "Edit61", "r5"); });
        EXPECT_EQ(ids(w), QString()) << "a filter does not widen the rule";
        query(w, [](ReportQueryDialog &d) { type(d, "Edit61", "r7"); });
        EXPECT_EQ(ids(w), QStringLiteral("R7"));
        qv::exec(db(), QStringLiteral("update sp_%1b set sfsh = 'Y' where djbh = 'R6'").arg(QLatin1String(kind.code)));
        EXPECT_EQ(ids(w), QStringLiteral("R7")) << "the rows stay until the next query";
        query(w, [](ReportQueryDialog &d) { type(d, "Edit61", ""); });
        EXPECT_EQ(ids(w), QStringLiteral("R2,R3,R6,R7"));

        ReportWindow *detail = kind.detail();
        struct Case {
            int state; // 全部, 进行中, 已过期, 未进行
            bool flags; // 审核 "Y" and 作废 "N" kept
            const char *expected;
        };
        const Case cases[] = {
            {0, true, "R1,R2,R3,R4,R6,R7"}, {1, true, "R2,R3,R6,R7"}, {2, true, "R4"},
            {3, true, "R1"},                {0, false, "R1,R2,R3,R4,R5,R6,R7"}, {1, false, "R2,R3,R6,R7"},
        };
        for (const Case &c : cases) {
            query(detail, [&c](ReportQueryDialog &d) {
                type(d, "ComboBox51", c.flags ? "Y" : "");
                type(d, "ComboBox52", c.flags ? "N" : "");
                d.runningButton(c.state)->setChecked(true);
            });
            EXPECT_EQ(ids(detail), QString::fromLatin1(c.expected)) << c.state << c.flags;
        }
        window.reset();
        run(QStringLiteral("delete from sp_%1b").arg(QLatin1String(kind.code)));
    }
    EXPECT_TRUE(rec().texts().isEmpty()) << rec().texts().join('|').toStdString();
}

// The details list a line per row with its stock unit and its quantity in
// stock units; a document without lines is one row until a goods filter is
// set; vouchers have neither column. The dialog's boxes filter as typed.
TEST_F(PromotionReports, DetailColumnsAndFilters)
{
    const PromoKind tj = specialPrices();
    promotion(tj, "PT01", "YN", {}, {}, {"G1/箱/2", "G2/箱/3", "G3/个/1"}, "周末特价");
    promotion(tj, "PT02", "YN", {}, {}, {}, "月末");
    run("delete from sp_spb where spbh = 'G3'");
    ReportWindow *w = specialPrices().detail();
    EXPECT_EQ(w->ADOQuery1.recordCount(), 0) << "opens empty";
    query(w);
    EXPECT_EQ(rows(w, {"djbh", "spbh", "sl", "kcdwmc", "sumsl"}),
              (QStringList{"PT01|G1|2|个|24", "PT01|G2|3|个|3", "PT01|G3|1||1", "PT02||||"}));
    query(w, [](ReportQueryDialog &d) { type(d, "Edit51", "丝"); });
    EXPECT_EQ(rows(w, {"djbh", "spbh"}), (QStringList{"PT01|G1"})) << "a goods filter drops the empty document";

    const PromoKind gw = vouchers();
    promotion(gw, "PG01", "YN", {}, {}, {"G1/个/50"});
    ReportWindow *v = gw.detail();
    query(v);
    EXPECT_EQ(rows(v, {"djbh", "mz"}), QStringList{"PG01|50"});
    EXPECT_LT(v->ADOQuery1.fieldIndex(QStringLiteral("sumsl")), 0);
    EXPECT_LT(v->ADOQuery1.fieldIndex(QStringLiteral("kcdwmc")), 0);
    EXPECT_EQ(title(v, "sumsl"), QStringLiteral("<none>"));

    // each box on its own, the defaults 审核 "Y" and 作废 "N" kept
    const PromoKind zp = gifts(), cx = goodsPromotions();
    promotion(zp, "PZ01", "YN", {}, {}, {"G1/个/1"}, "满百送");
    promotion(zp, "PZ02", "YN", {}, {}, {"G2/个/1"}, "满千送_");
    run("update sp_zpb set djzs = 'Y' where djbh = 'PZ01'");
    promotion(cx, "PC01", "YN", {}, {}, {"G1/个/1"});
    promotion(cx, "PC02", "YN", {}, {}, {"G2/个/1"});
    run("update sp_spcxb set cxlx = case djbh when 'PC01' then '单品促销' else '固定组合' end;"
        "update sp_spcxjlb set sptxm = '690' where spbh = 'G1'");
    struct Case {
        std::function<ReportWindow *()> make;
        const char *box, *text, *expected;
    };
    const Case cases[] = {
        {zp.detail, "ComboBox1", "n", "PZ02"},
        {zp.detail, "ComboBox1", "", "PZ01,PZ02"},
        {zp.detail, "Edit3", "满_送", "PZ01,PZ02"},     // a typed _ keeps its LIKE meaning
        {zp.detail, "Edit3", "百送'", ""},              // a quote is a value
        {zp.detail, "Edit61", "pz01", "PZ01"},
        {zp.detail, "Edit50", "G2", "PZ02"},
        {zp.detail, "ComboBox50", "箱", ""},
        {cx.detail, "ComboBox3", "固定组合", "PC02"},
        {cx.running, "ComboBox3", "单品促销", "PC01"},
        {cx.detail, "Edit52", "%", "PC01"},             // so does a typed %
    };
    for (const Case &c : cases) {
        ReportWindow *r = c.make();
        query(r, [&c](ReportQueryDialog &d) { type(d, QString::fromLatin1(c.box), QString::fromUtf8(c.text)); });
        EXPECT_EQ(ids(r), QString::fromLatin1(c.expected)) << c.box << " " << c.text;
    }
    // the chosen category and those below it
    ReportWindow *r = zp.detail();
    query(r, [](ReportQueryDialog &d) {
        d.lineEdit("Edit54")->setText(QStringLiteral("螺丝类"));
        d.setCode("Edit54", QStringLiteral("0101"));
    });
    EXPECT_EQ(ids(r), QStringLiteral("PZ01"));
    EXPECT_TRUE(rec().texts().isEmpty()) << rec().texts().join('|').toStdString();
}

// The period ranges take whole days: a start at any time of 31 March is in
// 1–31 March, one on 1 April is not; both ranges start unticked.
TEST_F(PromotionReports, PeriodRangesTakeWholeDays)
{
    const PromoKind jf = pointsGoods();
    promotion(jf, "PJ01", "YN", "2026-03-31 23:59:59.999", "2026-04-30 00:00:00");
    promotion(jf, "PJ02", "YN", "2026-04-01 00:00:00", "2026-04-30 12:00:00");
    promotion(jf, "PJ03", "YN", "2026-03-01 00:00:00", "2026-05-01 00:00:00");
    ReportWindow *w = jf.detail();
    query(w);
    EXPECT_EQ(ids(w), QStringLiteral("PJ01,PJ02,PJ03")) << "the dates start unticked";
    ReportQueryDialog *q = w->queryDialog();
    EXPECT_FALSE(q->dateBox("DateTimePicker1")->isChecked());
    EXPECT_FALSE(q->dateBox("DateTimePicker5")->isChecked());
    struct Case {
        const char *from, *to, *fromBox, *toBox, *expected;
    };
    const Case cases[] = {
        {"2026-03-01", "2026-03-31", "DateTimePicker1", "DateTimePicker2", "PJ01,PJ03"},
        {"2026-04-01", "2026-04-01", "DateTimePicker1", "DateTimePicker2", "PJ02"},
        {"2026-04-30", "2026-04-30", "DateTimePicker5", "DateTimePicker6", "PJ01,PJ02"},
    };
    for (const Case &c : cases) {
        query(w, [&c](ReportQueryDialog &d) {
            for (const char *box : {"DateTimePicker1", "DateTimePicker2", "DateTimePicker5", "DateTimePicker6"})
                d.dateBox(box)->setChecked(false);
            d.dateBox(c.fromBox)->setDate(QDate::fromString(QString::fromLatin1(c.from), Qt::ISODate));
            d.dateBox(c.fromBox)->setChecked(true);
            d.dateBox(c.toBox)->setDate(QDate::fromString(QString::fromLatin1(c.to), Qt::ISODate));
            d.dateBox(c.toBox)->setChecked(true);
        });
        EXPECT_EQ(ids(w), QString::fromLatin1(c.expected)) << c.from << " " << c.fromBox;
    }
}

// The stocktake reports: the first query covers approved, not void
// stocktakes of this month; the summary adds up a goods over stocktakes and
// tests the goods' current name, the detail the name on the line; the
// warehouse lists; two values of a per-warehouse attribute are two rows.
TEST_F(PromotionReports, StocktakeDetailAndSummary)
{
    qv::exec(db(), QStringLiteral("select spsx_cj('zd0001', '文字(100以内)', 'ck')"));
    define(QStringLiteral("zd0001"), QStringLiteral("批号"), QStringLiteral("文字(100以内)"), kTssxWarehouse);
    login();
    const QDate first(today.year(), today.month(), 1);
    stocktake("KF01", "YN", first, "总仓", {"G1/5/6/60", "G2/1/1/10"});
    stocktake("KF02", "YN", first, "分仓", {"G1/3/2/20"});
    stocktake("KF03", "YN", first.addDays(-1), "总仓", {"G1/100/100/1"}); // last month
    stocktake("KF04", "NN", first, "总仓", {"G1/100/100/1"});             // saved
    stocktake("KF05", "YY", first, "总仓", {"G1/100/100/1"});             // void
    run("update sp_spb set spmc = '新螺丝' where spbh = 'G1'");

    ReportWindow *sum = open("sp_sppdhz_frm");
    EXPECT_TRUE(rec().texts().isEmpty()) << rec().texts().join('|').toStdString();
    EXPECT_TRUE(shown(sum, "zd0001"));
    EXPECT_FALSE(sum->rowColour(sum->ADOQuery1, 0).isValid()) << "the summary has no row colours";
    query(sum);
    EXPECT_EQ(rows(sum, {"spbh", "spmc", "sumkcsl", "sumpdsl", "sumsysl", "sumpdje"}),
              (QStringList{"G1|新螺丝|8|8|0|80", "G2|垫片|1|1|0|10"}));
    ReportQueryDialog *q = sum->queryDialog();
    EXPECT_TRUE(q->dateBox("DateTimePicker1")->isChecked());
    EXPECT_EQ(q->dateBox("DateTimePicker1")->date(), first);

    run("update sp_sppdjlb set zd0001 = case djbh when 'KF02' then 'B' else 'A' end");
    query(sum);
    EXPECT_EQ(rows(sum, {"spbh", "zd0001", "sumpdsl"}), (QStringList{"G1|A|6", "G1|B|2", "G2|A|1"}));

    ReportWindow detailWindow(declared("sp_sppdmx_frm"));
    ReportWindow *detail = &detailWindow;
    struct Case {
        ReportWindow *w;
        const char *box, *text, *expected, *message;
    };
    const Case cases[] = {
        {sum, "Edit51", "新", "G1,G1", ""},              // the goods' name now
        {detail, "Edit51", "新", "", ""},                // the name counted
        {detail, "Edit51", "螺丝", "KF01,KF02", ""},
        {detail, "ComboBox120", "/总仓/分仓/", "KF01,KF01,KF02", ""},
        {detail, "ComboBox120", "\\总仓\\", "KF02", ""},
        {detail, "ComboBox120", "总仓", "KF01,KF01", ""},
        {detail, "ComboBox120", "总仓/分仓", "KF01,KF01", "盘点仓库不规范!"}, // refused: the rows stay
        {detail, "ComboBox51", "", "KF01,KF01,KF02,KF04", ""},
        {detail, "ComboBox1", "按仓库的商品编号盘点", "", ""},
    };
    for (const Case &c : cases) {
        rec().clear();
        query(c.w, [&c](ReportQueryDialog &d) {
            for (const char *box : {"Edit51", "ComboBox120"})
                type(d, box, QString());
            type(d, "ComboBox51", "Y");
            type(d, QString::fromLatin1(c.box), QString::fromUtf8(c.text));
        });
        const QString got = c.w == sum ? rows(sum, {"spbh"}).join(',') : ids(c.w);
        EXPECT_EQ(got, QString::fromUtf8(c.expected)) << c.box << " " << c.text;
        EXPECT_EQ(rec().texts().join('|'), QString::fromUtf8(c.message));
    }
    // the stocktake's own category, apart from the lines' (a stored
    // stocktake's scope is kept by a trigger: set it past it)
    run("alter table sp_sppdb disable trigger sp_sppdb_scope_kept");
    run("update sp_sppdb set spflbh = '01' where djbh = 'KF02'");
    run("alter table sp_sppdb enable trigger sp_sppdb_scope_kept");
    query(detail, [](ReportQueryDialog &d) {
        type(d, "ComboBox120", QString());
        type(d, "ComboBox1", QString());
        type(d, "ComboBox51", "Y");
        d.lineEdit("Edit2")->setText(QStringLiteral("五金"));
        d.setCode("Edit2", QStringLiteral("01"));
    });
    EXPECT_EQ(ids(detail), QStringLiteral("KF02"));
}

// Attribute rows: 不等于 on a text attribute also finds lines without a
// value; a first row joined with 或 does not select everything; a row
// without its value is refused and nothing runs. Goods-entered attributes
// are tested on the goods master in the stocktake summary.
TEST_F(PromotionReports, AttributeRows)
{
    for (const auto &[zdbh, zdmc, code, sjlrfs] : {std::tuple{"zd0001", "颜色", "", kTssxLine},
                                                   std::tuple{"zd0002", "产地", "sp", kTssxGoods}}) {
        qv::exec(db(), QStringLiteral("select spsx_cj(:a, '文字(100以内)', :c)"),
                 {{"a", QString::fromLatin1(zdbh)}, {"c", QString::fromLatin1(code)}});
        define(QString::fromLatin1(zdbh), QString::fromUtf8(zdmc), QStringLiteral("文字(100以内)"), sjlrfs);
    }
    login();
    const PromoKind zp = gifts();
    promotion(zp, "PZ01", "YN", {}, {}, {"G1/个/1", "G1/个/2", "G2/个/3"});
    run("update sp_zpjlb set zd0001 = case sl when 1 then '红' when 2 then '蓝' end;"
        "update sp_spb set zd0002 = '广州' where spbh = 'G1'");
    const QDate first(today.year(), today.month(), 1);
    stocktake("KF01", "YN", first, "总仓", {"G1/1/1/1", "G2/2/2/2"});

    struct Case {
        std::function<ReportWindow *()> make;
        const char *zdmc, *fh, *zdnr, *yh, *field, *expected;
    };
    const Case cases[] = {
        {zp.detail, "颜色", "不等于", "红", "与", "sl", "2,3"},
        {zp.running, "颜色", "等于", "蓝", "或", "sl", "2"}, // a first 或 is no "1=1 or"
        {zp.detail, "颜色", "包含", "%", "与", "sl", "1,2"}, // a typed % keeps its meaning: every colour
        {[this] { return open("sp_sppdhz_frm"); }, "产地", "等于", "广州", "与", "spbh", "G1"},
    };
    for (const Case &c : cases) {
        ReportWindow *w = c.make();
        SCOPED_TRACE(w->objectName().toStdString());
        query(w, [&c](ReportQueryDialog &d) { ASSERT_TRUE(attributeRow(d, 0, c.zdmc, c.fh, c.zdnr, c.yh)); });
        EXPECT_EQ(rows(w, {QString::fromLatin1(c.field)}).join(','), QString::fromUtf8(c.expected));
    }
    ReportWindow *w = zp.detail();
    query(w);
    refusesRowWithoutValue(w, "颜色", "红", "sl");
}

// Every window prints its rows through its shipped template with the
// operator's name in YMemo18, designs, exports and restores; rights leave an
// operator the commands he holds, 帮助 and 退出 always.
TEST_F(PromotionReports, PrintExportAndRights)
{
    for (const PromoKind &kind : kinds())
        promotion(kind, "D01", "YN", {}, {}, {"G1/个/3"});
    stocktake("KF01", "YN", today, "总仓", {"G1/1/2/3"});
    qv::ReportHost host(nullptr);
    qv::setReportHost(&host);
    for (const PromoKind &kind : kinds())
        for (const auto &make : {kind.detail, kind.running}) {
            ReportWindow *w = make();
            SCOPED_TRACE(w->objectName().toStdString());
            query(w);
            printExportRestore(w, QStringLiteral("D01"), host);
        }
    ReportWindow *d = open("sp_sppdmx_frm");
    query(d);
    printExportRestore(d, QStringLiteral("KF01"), host);
    ReportWindow *s = open("sp_sppdhz_frm");
    query(s);
    printExportRestore(s, QStringLiteral("螺丝"), host);

    cur_user.czybh = QStringLiteral("00009");
    struct Case {
        std::function<ReportWindow *()> make;
        const char *rights, *visible; // 查询 打印 导出 网格列
    };
    const Case cases[] = {
        {[this] { return open("sp_tjspmx_frm"); }, "", "NNNN"},
        {[this] { return open("sp_tjspmx_frm"); },
         "05b4f3k2p1z_0,05b4f3k2p2z_0,05b4f3k2p3z_0,05b4f3k2p4z_0,05b4f3k2p5z_0,05b4f3k2p6z_0", "YYYY"},
        {[this] { return open("sp_tjspmx_frm"); }, "05b4f3k3p1z_0,05b4f3k2p3z_0", "NYNN"},
        {[this] { return open("sp_jxzdjfdhspb_frm"); }, "05b2f6k1z_0,05b2f6k6z_0", "YNNY"},
        {[this] { return open("sp_jfdhspmx_frm"); }, "05b2f6k1z_0", "NNNN"},
        {[this] { return open("sp_sppdhz_frm"); }, "06b1f4k4z_0", "NNYN"},
    };
    for (const Case &c : cases) {
        cur_user.czyqx = QString::fromLatin1(c.rights);
        ReportWindow *w = c.make();
        EXPECT_EQ(commandsShown(w), QString::fromUtf8(c.visible)) << w->objectName().toStdString() << c.rights;
        EXPECT_TRUE(w->SpeedButton_help->isVisibleTo(w) && w->SpeedButton5->isVisibleTo(w));
    }

    // right 5 alone, pictures off: 导出 writes the file at once
    cur_user.czyqx = QStringLiteral("05b4f1k3p5z_0");
    ReportWindow *w = open("sp_jxzdzpb_frm");
    EXPECT_EQ(commandsShown(w), QStringLiteral("NNYN"));
    EXPECT_FALSE(w->N63->isVisible());
    const QString base = m_home + QStringLiteral("/running_gifts");
    answerSaveDialog(base);
    w->SpeedButton78Click();
    rec().onModal = nullptr;
    QFile exported(base + QStringLiteral(".htm"));
    ASSERT_TRUE(exported.open(QIODevice::ReadOnly)) << rec().texts().join('|').toStdString();
    EXPECT_TRUE(QString::fromUtf8(exported.readAll()).contains(QStringLiteral("D01")));
}

} // namespace
