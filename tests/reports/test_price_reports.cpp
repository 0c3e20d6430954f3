// The price analyses, price histories and the purchase plan: the prices per
// stock unit in base currency from the lines selected, the latest line by
// its id (not its date), the histories' order and measures, the plan's
// shortfalls against the default supplier's first link, its first hundred
// goods and 全部, and the dialogs' conditions and refusals.
#include "reports/report_fixture.h"

#include "platform/db/db.h"
#include "purchase/sp_spcgjhfxbselect.h"
#include "shell/sp_tssx_public.h"

namespace {

/// A document of the purchase (CJ…, CT…, CH… in sp_cgjhb) or sales side
/// (XC… in sp_xschb), by its prefix.
struct PriceDoc {
    const char *djbh;
    const char *flags = "YN"; ///< approved, void
    int day = 10;             ///< of March 2024
    const char *bbmc = "人民币";
    QVariant hsl = 0;
    const char *ckmc = "总仓";
    const char *wldwbh = "S1";
    const char *wldwmc = "一号供应商";
};

class PriceReports : public ReportFixture {
protected:
    void SetUp() override
    {
        ReportFixture::SetUp();
        hardwareGoods();
        run("insert into sp_bbyhlb (bbmc, bwb, hl) values ('人民币', 'Y', 1), ('港币', 'N', 6.5);"
            "insert into sp_wldwb (wldwbh, wldwmc, ty) values ('S1', '一号供应商', 'N'), ('S2', '二号供应商', 'N');"
            "insert into sp_sp_dwb (spbh, dwmc, snone, sntwo) values ('G3', '箱', 1, 12);");
        login();
    }

    static QDateTime march(int day) { return QDateTime(QDate(2024, 3, day), QTime(9, 0)); }

    /// The days of March of the rows' zjkdrq.
    static QList<int> latestDays(ReportWindow *w)
    {
        QList<int> days;
        qv::Dataset &ds = w->ADOQuery1;
        for (ds.first(); !ds.eof(); ds.next())
            days << ds.value(QStringLiteral("zjkdrq")).toDateTime().date().day();
        return days;
    }

    /// `h` with lines "spbh/unit/sl/je[/zk]", inserted in order (ids rising).
    void doc(const PriceDoc &h, const QStringList &lines)
    {
        const bool sales = QByteArray(h.djbh).startsWith("X");
        const QString header = sales ? QStringLiteral("sp_xschb") : QStringLiteral("sp_cgjhb");
        const QString table = sales ? QStringLiteral("sp_xschjlb") : QStringLiteral("sp_cgjhjlb");
        qv::exec(db(),
                 QStringLiteral("insert into %1 (djbh, kdrq, wldwbh, wldwmc, bbmc, hsl, ckmc, sfsh, sfzf)"
                                " values (:d, :k, :p, :w, :b, cast(:h as numeric), :c, :s, :z)")
                     .arg(header),
                 {{"d", QString::fromLatin1(h.djbh)},
                  {"k", march(h.day)},
                  {"p", QString::fromLatin1(h.wldwbh)},
                  {"w", QString::fromUtf8(h.wldwmc)},
                  {"b", QString::fromUtf8(h.bbmc)},
                  {"h", h.hsl},
                  {"c", QString::fromUtf8(h.ckmc)},
                  {"s", QString::fromLatin1(h.flags).left(1)},
                  {"z", QString::fromLatin1(h.flags).mid(1, 1)}});
        for (const QString &line : lines) {
            const QStringList p = line.split(QLatin1Char('/'));
            qv::exec(db(),
                     QStringLiteral("insert into %1 (djbh, spbh, spmc, sptxm, spflbh, spdwmc, sl, dj, je, zk)"
                                    " select :d, :s, coalesce(g.spmc, 'gone'), g.sptxm, g.spflbh, :u,"
                                    " cast(:sl as numeric), 0, cast(:je as numeric), cast(:zk as numeric)"
                                    " from (select 1) as one left join sp_spb as g on g.spbh = :s")
                         .arg(table),
                     {{"d", QString::fromLatin1(h.djbh)},
                      {"s", p[0]},
                      {"u", p[1]},
                      {"sl", p[2]},
                      {"je", p[3]},
                      {"zk", p.value(4, QStringLiteral("1"))}});
        }
    }

    /// 查询 over March 2024 with the boxes `fill` sets.
    void queryMarch(ReportWindow *w, const std::function<void(ReportQueryDialog &)> &fill = {})
    {
        query(w, [fill](ReportQueryDialog &d) {
            d.dateBox(QStringLiteral("DateTimePicker1"))->setDate(QDate(2024, 3, 1));
            d.dateBox(QStringLiteral("DateTimePicker2"))->setDate(QDate(2024, 3, 31));
            if (fill)
                fill(d);
        });
    }
};

// Highest, lowest and weighted average per stock unit, the latest line by
// id with its own date, rate and unit; lines that never count.
TEST_F(PriceReports, PurchaseAnalysisFigures)
{
    doc({.djbh = "CJ01", .day = 10}, {"G1/个/10/1000/0.9"});
    doc({.djbh = "CJ02", .day = 5, .ckmc = "分仓", .wldwbh = "S2", .wldwmc = "二号供应商"}, {"G1/个/30/1800/0.8"});
    doc({.djbh = "CJ03"}, {"G3/箱/2/240"});               // 24 个: 10 a stock unit
    doc({.djbh = "CJ04", .bbmc = "欧元"}, {"G2/箱/2/8"}); // no rate row, no unit row: 4
    doc({.djbh = "CJ05"}, {"G9/个/1/7"});                 // goods no longer in the master
    doc({.djbh = "CT06"}, {"G2/个/1/999"});
    doc({.djbh = "CH07"}, {"G2/个/1/999"});
    doc({.djbh = "CJ08", .flags = "NN"}, {"G2/个/1/999"});
    doc({.djbh = "CJ09", .flags = "YY"}, {"G2/个/1/999"});
    doc({.djbh = "CJ10"}, {"G2/个/0/999", "G2/个/-1/999"});
    doc({.djbh = "CJ11"}, {"G2/个/1/1"}); // moved before the period below
    doc({.djbh = "CJ12", .day = 29}, {"G3/个/1/1"});
    run("update sp_cgjhb set kdrq = '2024-02-28 23:59' where djbh = 'CJ11'");
    ReportWindow *w = open("sp_spcgjgfxb_frm");
    queryMarch(w);
    EXPECT_EQ(rows(w, {"spbh", "wmaxdj", "wmindj", "wavgdj", "avgwqszjdj", "zk", "spmc", "spdwmc"}),
              (QStringList{"G1|100|60|70|60|0.8|螺丝|个", "G2|4|4|4|4|1|垫片|个", "G3|10|1|9.64|1|1|螺母|个",
                           "G9|7|7|7|7|1||"}));
    EXPECT_EQ(latestDays(w), (QList<int>{5, 10, 29, 10}));

    struct Case {
        const char *box, *text;
        const char *expected; ///< spbh:avgwqszjdj:wmaxdj of each row
    };
    const Case cases[] = {
        {"Edit55", "S1", "G1:100:100,G2:4:4,G3:1:10,G9:7:7"}, // the supplier's own latest
        {"ComboBox120", "总仓", "G1:100:100,G2:4:4,G3:1:10,G9:7:7"},
        {"ComboBox120", "\\总仓\\", "G1:60:60"},
        {"ComboBox50", "箱", "G2:4:4,G3:10:10"}, // lines in 箱, prices per stock unit
        {"Edit51", "螺丝", "G1:60:100"},
        {"Edit56", "二号", "G1:60:60"},
    };
    for (const Case &c : cases) {
        queryMarch(w, [&](ReportQueryDialog &d) {
            for (const Case &other : cases)
                type(d, other.box, QString());
            type(d, c.box, QString::fromUtf8(c.text));
        });
        QStringList got;
        for (const QString &r : rows(w, {"spbh", "avgwqszjdj", "wmaxdj"}))
            got << QString(r).replace(QLatin1Char('|'), QLatin1Char(':'));
        EXPECT_EQ(got.join(','), QString::fromLatin1(c.expected)) << c.box << " " << c.text;
    }

    // the name box tests the line's copy; the row shows the master's name
    run("update sp_spb set spmc = '新螺丝' where spbh = 'G1'");
    queryMarch(w, [](ReportQueryDialog &d) { type(d, "Edit56", ""); });
    queryMarch(w, [](ReportQueryDialog &d) { type(d, "Edit51", "螺丝"); });
    EXPECT_EQ(rows(w, {"spbh", "spmc"}), QStringList{"G1|新螺丝"});
    queryMarch(w, [](ReportQueryDialog &d) { type(d, "Edit51", "新螺"); });
    EXPECT_TRUE(rows(w, {"spbh"}).isEmpty());
}

// The sales twin: 10 个 for 100 and 1 箱 of 12 for 132; a rate of 6.5; the
// line saved last is the latest though dated earlier; returns and
// exchanges never count.
TEST_F(PriceReports, SalesAnalysisFigures)
{
    run("insert into sp_sp_dwb (spbh, dwmc, snone, sntwo) values ('G2', '箱', 1, 12)");
    doc({.djbh = "XC01", .day = 5, .wldwbh = "K1", .wldwmc = "客户"}, {"G2/个/10/100"});
    doc({.djbh = "XC02", .day = 1, .wldwbh = "K1", .wldwmc = "客户"}, {"G2/箱/1/132/0.95"});
    doc({.djbh = "XC03", .bbmc = "港币"}, {"G1/个/2/20"});
    doc({.djbh = "XT05"}, {"G1/个/1/999"});
    doc({.djbh = "XH06"}, {"G1/个/1/999"});
    ReportWindow *w = open("sp_spxsjgfxb_frm");
    EXPECT_EQ(title(w, "zjkdrq"), QStringLiteral("最近|出货日期"));
    queryMarch(w);
    EXPECT_EQ(rows(w, {"spbh", "wmaxdj", "wmindj", "wavgdj", "avgwqszjdj", "zk"}),
              (QStringList{"G1|65|65|65|65|1", "G2|11|10|" + QString::number(232.0 / 22, 'g', 12) + "|11|0.95"}));
    EXPECT_EQ(latestDays(w), (QList<int>{10, 1})) << "the line saved last, dated earlier";
    queryMarch(w, [](ReportQueryDialog &d) { type(d, "Edit56", "客"); });
    EXPECT_EQ(rows(w, {"spbh"}), QStringList{"G2"});
}

// The histories: lines of a goods together, the line saved last first,
// goods in text order; measures per document unit; every row blue.
TEST_F(PriceReports, HistoriesOrderAndMeasures)
{
    run("insert into sp_spb (spbh, spmc, spdwmc) values ('G10', '钉子', '个')");
    doc({.djbh = "CJ01", .day = 20}, {"G2/个/1/5", "G1/箱/2/240"});
    doc({.djbh = "CJ02", .day = 3, .hsl = 13}, {"G1/个/10/1130", "G10/个/1/1"});
    doc({.djbh = "CJ03", .hsl = QVariant()}, {"G2/个/2/10"});
    doc({.djbh = "CT04"}, {"G2/个/1/1"});
    ReportWindow *w = open("sp_splscgjgb_frm");
    queryMarch(w);
    EXPECT_EQ(rows(w, {"djbh", "spbh", "sumsl", "avgwqsdj", "sumwqsje", "sumyqsje", "kcdwmc"}),
              (QStringList{"CJ02|G1|10|113|1130|1000|个", "CJ01|G1|24|120|240|240|个",
                           "CJ02|G10|1|1|1|" + QString::number(100.0 / 113, 'g', 12) + "|个", "CJ03|G2|2|5|10|10|个",
                           "CJ01|G2|1|5|5|5|个"}));
    for (int i = 0; i < w->ADOQuery1.recordCount(); ++i)
        EXPECT_EQ(w->rowColour(w->ADOQuery1, i), QColor(Qt::blue));

    window.reset();
    doc({.djbh = "XC05", .wldwbh = "K1", .wldwmc = "客户"}, {"G1/箱/2/240", "G1/个/1/10"});
    ReportWindow *sales = open("sp_splsxsjgb_frm");
    queryMarch(sales);
    EXPECT_EQ(rows(sales, {"djbh", "spbh", "sl", "sumsl", "avgwqsdj"}),
              (QStringList{"XC05|G1|1|1|10", "XC05|G1|2|24|120"}));
}

// Column rules: currencies off, the discount setting and the points column,
// also after 网格列.
TEST_F(PriceReports, ColumnRules)
{
    run("insert into sp_kdszb (gjz, bt) values ('cgjhgl_zk', 'N')");
    cur_sz.bbmc = 0;
    cur_sz.jf_kyyzf_xschb = QStringLiteral("Y");
    struct Case {
        const char *name, *field, *stripped;
        bool discount, currency;
    };
    const Case cases[] = {
        {"sp_spcgjgfxb_frm", "wmaxdj", "未去税|最高单价", false, true},
        {"sp_splscgjgb_frm", "sumyqsje", "已去税|金额", false, false},
        {"sp_spxsjgfxb_frm", "avgwqszjdj", "未去税|最近单价", true, true},
        {"sp_splsxsjgb_frm", "avgwqsdj", "未去税|单价", true, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ReportWindow *w = open(c.name);
        for (int pass = 0; pass < 2; ++pass) {
            EXPECT_EQ(title(w, c.field), QString::fromUtf8(c.stripped));
            EXPECT_EQ(shown(w, "zk"), c.discount);
            if (!c.currency) {
                EXPECT_FALSE(shown(w, "bbmc"));
            }
            w->SpeedButton_wglClick();
        }
    }
    ReportWindow *w = open("sp_splsxsjgb_frm");
    EXPECT_FALSE(shown(w, "jfzfje"));
    w->SpeedButton_wglClick();
    EXPECT_FALSE(shown(w, "jfzfje"));
    cur_sz.jf_kyyzf_xschb = QStringLiteral("N");
    EXPECT_TRUE(shown(open("sp_splsxsjgb_frm"), "jfzfje"));
}

// An attribute condition tests the goods record in the analyses and the
// line in the histories; a row without a value is refused.
TEST_F(PriceReports, AttributeConditions)
{
    qv::exec(db(), QStringLiteral("select spsx_cj('zd0003', '文字(100以内)', 'sp')"));
    define(QStringLiteral("zd0003"), QStringLiteral("产地"), QStringLiteral("文字(100以内)"), kTssxGoods);
    login();
    doc({.djbh = "XC01"}, {"G1/个/1/10", "G2/个/1/10"});
    run("update sp_spb set zd0003 = '上海' where spbh = 'G1';"
        "update sp_xschjlb set zd0003 = '北京' where spbh = 'G1'");
    ReportWindow *analysis = open("sp_spxsjgfxb_frm");
    queryMarch(analysis, [](ReportQueryDialog &d) { ASSERT_TRUE(attributeRow(d, 0, "产地", "等于", "上海")); });
    EXPECT_EQ(rows(analysis, {"spbh", "zd0003"}), QStringList{"G1|上海"});
    refusesRowWithoutValue(analysis, "产地", "上海", "spbh");
    window.reset();
    ReportWindow *history = open("sp_splsxsjgb_frm");
    queryMarch(history, [](ReportQueryDialog &d) { ASSERT_TRUE(attributeRow(d, 0, "产地", "等于", "上海")); });
    EXPECT_TRUE(rows(history, {"spbh"}).isEmpty());
    queryMarch(history, [](ReportQueryDialog &d) { ASSERT_TRUE(attributeRow(d, 0, "产地", "等于", "北京")); });
    EXPECT_EQ(rows(history, {"spbh", "zd0003"}), QStringList{"G1|北京"});
}

// Malformed warehouse lists are refused with the box's words and the rows
// stay; typed quotes and wildcards are values keeping their LIKE meaning.
TEST_F(PriceReports, DialogInput)
{
    doc({.djbh = "CJ01", .wldwmc = "O'Neil"}, {"G1/个/1/10"});
    doc({.djbh = "CJ02", .wldwmc = "五金店"}, {"G2/个/1/10"});
    doc({.djbh = "XC03"}, {"G1/个/1/10"});
    for (const auto &[name, message] :
         {std::pair{"sp_spcgjgfxb_frm", "入库仓库不规范!"}, std::pair{"sp_splsxsjgb_frm", "出库仓库不规范!"}}) {
        SCOPED_TRACE(name);
        ReportWindow *w = open(name);
        queryMarch(w);
        const QStringList before = rows(w, {"spbh"});
        ASSERT_FALSE(before.isEmpty());
        rec().clear();
        queryMarch(w, [](ReportQueryDialog &d) { type(d, "ComboBox120", "仓库一/"); });
        EXPECT_EQ(rec().texts(), QStringList{QString::fromUtf8(message)});
        EXPECT_EQ(rows(w, {"spbh"}), before);
    }
    ReportWindow *w = open("sp_splscgjgb_frm");
    const std::pair<const char *, const char *> typed[] = {{"O'N", "CJ01"}, {"五%店", "CJ02"}, {"O_N", "CJ01"}};
    for (const auto &[text, found] : typed) {
        queryMarch(w, [text](ReportQueryDialog &d) { type(d, "Edit56", QString::fromUtf8(text)); });
        EXPECT_EQ(rows(w, {"djbh"}).join(','), QString::fromLatin1(found)) << text;
    }
}

// --- the purchase plan --------------------------------------------------------------------

class PurchasePlan : public ReportFixture {
protected:
    void SetUp() override
    {
        ReportFixture::SetUp();
        hardwareGoods();
        // G1: level 100, stock 30 + 10, S1's links id 5 (箱 at 30) and id 7 (99), 1 箱 = 12;
        // G2 at its level; G3 with level 0; P4 without stock row nor supplier; P5 below
        // zero and out of use; P6 whose default supplier has no link
        run("insert into sp_wldwb (wldwbh, wldwmc, ty) values ('S1', '一号供应商', 'N');"
            "update sp_spb set sphlkcl = 100, mrgysbh = 'S1', mrgysmc = '一号供应商' where spbh = 'G1';"
            "update sp_spb set sphlkcl = 50 where spbh = 'G2';"
            "insert into sp_spb (spbh, spmc, spdwmc, sphlkcl, spty, mrgysbh, spms) values"
            " ('P4', '四', '个', 20, 'N', null, 'it''s 50% off'), ('P5', '五', '个', 10, 'Y', null, ''),"
            " ('P6', '六', '个', 8, 'N', 'S1', '');"
            "insert into sp_spkcb (ckbh, spbh, kcsl) values ('01', 'G1', 30), ('02', 'G1', 10),"
            " ('01', 'G2', 50), ('01', 'P5', -5);"
            "insert into sp_sp_gysb (id, gysbh, spbh, jydw, spdj, gyslh, bz) values"
            " (7, 'S1', 'G1', '个', 99, 'L7', '后'), (5, 'S1', 'G1', '箱', 30, 'L5', '先');"
            "insert into sp_sp_sptxmb (spbh, sptxm) values ('P4', '69001')");
        login();
    }
};

TEST_F(PurchasePlan, ShortfallsAndTheDefaultSuppliersFirstLink)
{
    ReportWindow *w = open("sp_spcgjhfxb_frm");
    const QStringList fields{"spbh", "sumkcsl", "cysl", "jydw", "gyssumsl", "spdj", "gysje", "gyslh", "mrgysbh"};
    const QStringList expected{"G1|40|60|箱|5|30|150|L5|S1", "P4|0|20||20|0|0||", "P5|-5|15||15|0|0||",
                               "P6|0|8||8|0|0||S1"};
    EXPECT_EQ(rows(w, fields), expected) << "the opening lists at once";
    EXPECT_FALSE(w->rowColour(w->ADOQuery1, 0).isValid());
    EXPECT_EQ(w->rowColour(w->ADOQuery1, 2), QColor(Qt::red));

    struct Case {
        const char *box, *text, *found;
    };
    const Case cases[] = {
        {"Edit32", "9001", "P4"}, {"Edit30", "it's", "P4"}, {"Edit30", "50%", "P4"}, {"Edit30", "t_s", "P4"},
        {"Edit3", "S1", "G1,P6"}, {"Edit4", "一号", "G1"},  {"Edit21", "P5", "P5"},
    };
    for (const Case &c : cases) {
        query(w, [&](ReportQueryDialog &d) {
            for (const Case &other : cases)
                type(d, other.box, QString());
            type(d, c.box, QString::fromUtf8(c.text));
        });
        EXPECT_EQ(rows(w, {"spbh"}).join(','), QString::fromLatin1(c.found)) << c.box << " " << c.text;
    }

    // the plan picker reads the same statement
    Tsp_spcgjhfxbselect_frm picker(QStringLiteral("S1"));
    QStringList picked;
    qv::Dataset &ds = picker.ADOQuery1;
    for (ds.first(); !ds.eof(); ds.next()) {
        QStringList cells;
        for (const QString &f : fields)
            cells << (ds.value(f).isNull() ? QString() : ds.value(f).toString());
        picked << cells.join(QLatin1Char('|'));
    }
    EXPECT_EQ(picked, (QStringList{expected[0], expected[3]}));
}

// The opening shows the first hundred goods, 全部 and 确定 all of them;
// 全部 stands with 查询 under "04a7f1z"; a failing 全部 keeps the rows.
TEST_F(PurchasePlan, FirstHundredAllAndRights)
{
    run("insert into sp_spb (spbh, spmc, spdwmc, sphlkcl, spty)"
        " select 'Q' || lpad(g::text, 3, '0'), 'q', '个', 1, 'N' from generate_series(1, 110) as g");
    ReportWindow *w = open("sp_spcgjhfxb_frm");
    EXPECT_EQ(w->ADOQuery1.recordCount(), 100);
    w->buttonClick(QStringLiteral("SpeedButton11"));
    EXPECT_EQ(w->ADOQuery1.recordCount(), 114);
    query(w);
    EXPECT_EQ(w->ADOQuery1.recordCount(), 114);

    // not caught by the window: a lost connection is opened again without a
    // word, any other failure reaches the error display
    EXPECT_GT(qvtest::terminateSessions(db()), 0);
    rec().clear();
    w->buttonClick(QStringLiteral("SpeedButton11"));
    EXPECT_EQ(rec().texts(), QStringList());
    EXPECT_EQ(w->ADOQuery1.recordCount(), 114);
    run("alter table sp_spb rename to sp_spb_away");
    w->buttonClick(QStringLiteral("SpeedButton11"));
    ASSERT_EQ(rec().messages.size(), 1);
    EXPECT_EQ(rec().messages.first().kind, qv::Message::Error);
    EXPECT_TRUE(rec().last().contains(QStringLiteral("sp_spb"))) << rec().last().toStdString();
    run("alter table sp_spb_away rename to sp_spb");

    window.reset();
    cur_user.czybh = QStringLiteral("00009");
    cur_user.czyqx = QStringLiteral("04a7f1z_0");
    w = open("sp_spcgjhfxb_frm");
    EXPECT_EQ(commandsShown(w), QStringLiteral("YNNN"));
    EXPECT_TRUE(w->button(QStringLiteral("SpeedButton11"))->isVisibleTo(w));
    cur_user.czyqx = QStringLiteral("04a7f6z_0");
    w = open("sp_spcgjhfxb_frm");
    EXPECT_EQ(commandsShown(w), QStringLiteral("NNNY"));
    EXPECT_FALSE(w->button(QStringLiteral("SpeedButton11"))->isVisibleTo(w));
}

} // namespace
