// The assembly reports: both windows from their menus with their rights
// codes; the detail as the OUT and IN halves of each document (商品类型
// keeping one half, an empty half still a row), its filters and row colours;
// the summary adding a goods' OUT and IN lines in stock units; printing,
// export and rights.
#include "reports/report_fixture.h"

#include "reports/assembly_reports.h"
#include "shell/actionregistry.h"
#include "shell/cur_user.h"
#include "shell/menutable.h"
#include "shell/checked_date_edit.h"
#include "shell/sp_tssx_public.h"

#include <QApplication>

void qv_register_reports_windows();

namespace {

class AssemblyReports : public ReportFixture {
protected:
    void SetUp() override
    {
        ReportFixture::SetUp();
        hardwareGoods();
        qv::exec(db(), QStringLiteral("select spsx_cj('zd0001', '文字(100以内)', 'ck')"));
        define(QStringLiteral("zd0001"), QStringLiteral("批号"), QStringLiteral("文字(100以内)"), kTssxWarehouse);
        login();
        first = QDate(today.year(), today.month(), 1);
        // an assembly: two 垫片 and three 螺母 out of 总仓 make two boxes of 螺丝 in 分仓
        assembly("KX01", "YN", first, "总仓", "分仓", {"G2/个/2/4", "G3/个/3/3"}, {"G1/箱/2/30"});
        // a dismantling: one box of 螺丝 out of 分仓 gives 垫片 and 螺母 in 总仓
        assembly("KX02", "YN", first, "分仓", "总仓", {"G1/箱/1/6"}, {"G2/个/6/9", "G3/个/6/6"});
        // OUT lines only
        assembly("KX03", "YN", first, "门店", "门店", {"G3/个/1/1"}, {});
        assembly("KX04", "YN", first.addDays(-1), "总仓", "总仓", {"G2/个/0/5"}, {}); // last month
        assembly("KX05", "NN", first, "总仓", "总仓", {"G1/个/100/1"}, {});         // saved
        assembly("KX06", "YY", first, "总仓", "总仓", {"G1/个/100/1"}, {});         // void
    }

    /// An assembly document with its flags ("YN": approved, not void) and
    /// OUT and IN lines "spbh/unit/sl/je" named as the goods are.
    void assembly(const QString &djbh, const QString &flags, const QDate &kdrq, const QString &ckmc,
                  const QString &rkckmc, const QStringList &out, const QStringList &in)
    {
        qv::exec(db(),
                 QStringLiteral("insert into sp_zzycxb (djbh, kdrq, ckmc, rkckmc, jbrbh, jbrxm, sfsh, sfzf)"
                                " values (:d, :k, :c, :r, 'R1', '张三', :s, :z)"),
                 {{"d", djbh}, {"k", kdrq.startOfDay().addSecs(86399)}, {"c", ckmc}, {"r", rkckmc},
                  {"s", flags.left(1)}, {"z", flags.mid(1, 1)}});
        for (const auto &[table, lines] : {std::pair{"sp_zzycxjlb", out}, {"sp_zzycxjl02b", in}})
            for (const QString &line : lines) {
                const QStringList p = line.split(QLatin1Char('/'));
                qv::exec(db(),
                         QStringLiteral("insert into %1 (djbh, spbh, spmc, spflbh, spdwmc, sl, dj, je)"
                                        " select :d, spbh, spmc, spflbh, :u, cast(:n as numeric),"
                                        " cast(:j as numeric) / nullif(cast(:n as numeric), 0), cast(:j as numeric)"
                                        " from sp_spb where spbh = :s")
                             .arg(QLatin1String(table)),
                         {{"d", djbh}, {"s", p[0]}, {"u", p[1]}, {"n", p[2]}, {"j", p[3]}});
            }
    }

    /// The dialog's boxes back to their first values but for `box`.
    static void only(ReportQueryDialog &d, const char *box, const char *text)
    {
        for (const char *b : {"Edit50", "ComboBox50", "ComboBox122", "ComboBox120", "ComboBox121", "ComboBox51"})
            type(d, QString::fromLatin1(b), QString());
        type(d, "ComboBox51", "Y");
        if (*box)
            type(d, QString::fromLatin1(box), QString::fromUtf8(text));
    }

    /// Both date boxes on the month before this one.
    void lastMonth(ReportQueryDialog &d) const
    {
        d.dateBox("DateTimePicker1")->setDate(first.addMonths(-1));
        d.dateBox("DateTimePicker2")->setDate(first.addDays(-1));
    }

    QDate first;
};

// Both windows open from their menu actions under their captions; their six
// rights codes are nodes of the rights tree; they open empty.
TEST_F(AssemblyReports, WindowsOpenFromTheirMenus)
{
    qv_register_reports_windows();
    for (const qv::reports::ReportDecl &d : qv::reports::assemblyReports()) {
        SCOPED_TRACE(d.name.toStdString());
        ReportWindow *opened = openFromMenu(d);
        ASSERT_NE(opened, nullptr);
        EXPECT_EQ(opened->ADOQuery1.recordCount(), 0);
        opened->close();
        qvtest::pump();
    }
}

// The detail: every OUT and IN line of the approved, not void documents of
// this month, OUT before IN, quantities as entered with the stock-unit
// quantity beside them, a document without IN lines one empty IN row;
// 商品类型 keeps one half, any other text none; the other boxes filter
// both halves.
TEST_F(AssemblyReports, DetailHalves)
{
    ReportWindow *w = open("sp_zzycxmx_frm");
    EXPECT_TRUE(rec().texts().isEmpty()) << rec().texts().join('|').toStdString();
    EXPECT_TRUE(shown(w, "zd0001"));
    query(w);
    const QStringList fields{"djbh", "spcklx", "spbh", "spdwmc", "sl", "kcdwmc", "sumsl", "je", "ckmc", "rkckmc"};
    EXPECT_EQ(rows(w, fields), (QStringList{
                                   "KX01|出库商品|G2|个|2|个|2|4|总仓|分仓",
                                   "KX01|出库商品|G3|个|3|个|3|3|总仓|分仓",
                                   "KX01|入库商品|G1|箱|2|个|24|30|总仓|分仓",
                                   "KX02|出库商品|G1|箱|1|个|12|6|分仓|总仓",
                                   "KX02|入库商品|G2|个|6|个|6|9|分仓|总仓",
                                   "KX02|入库商品|G3|个|6|个|6|6|分仓|总仓",
                                   "KX03|出库商品|G3|个|1|个|1|1|门店|门店",
                                   "KX03|入库商品|||||||门店|门店",
                               }));
    EXPECT_EQ(w->rowColour(w->ADOQuery1, 0), QColor(Qt::blue));

    struct Case {
        const char *box, *text, *expected, *message;
    };
    const Case cases[] = {
        {"ComboBox122", "出库商品", "KX01出,KX01出,KX02出,KX03出", ""},
        {"ComboBox122", "入库商品", "KX01入,KX02入,KX02入,KX03入", ""},
        {"ComboBox122", "出库", "", ""},
        {"Edit50", "G3", "KX01出,KX02入,KX03出", ""}, // a goods condition drops the empty half
        {"ComboBox50", "箱", "KX01入,KX02出", ""},     // the line's unit
        {"ComboBox120", "总仓", "KX01出,KX01出,KX01入", ""},
        {"ComboBox121", "/总仓/门店/", "KX02出,KX02入,KX02入,KX03出,KX03入", ""},
        {"ComboBox121", "\\总仓\\门店\\", "KX01出,KX01出,KX01入", ""},
        {"ComboBox120", "总仓/分仓", "KX01出,KX01出,KX01入", "出库仓库不规范!"}, // refused: the rows stay
        {"ComboBox51", "", "KX01出,KX01出,KX01入,KX02出,KX02入,KX02入,KX03出,KX03入,KX05出,KX05入", ""},
    };
    for (const Case &c : cases) {
        rec().clear();
        query(w, [&c](ReportQueryDialog &d) { only(d, c.box, c.text); });
        QStringList got;
        for (const QString &r : rows(w, {"djbh", "spcklx"}))
            got << r.left(4) + r.mid(5, 1);
        EXPECT_EQ(got.join(','), QString::fromUtf8(c.expected)) << c.box << " " << c.text;
        EXPECT_EQ(rec().texts().join('|'), QString::fromUtf8(c.message));
    }

    // last month's document by the dates; a void one in red when 作废 is cleared
    query(w, [this](ReportQueryDialog &d) {
        only(d, "", "");
        lastMonth(d);
    });
    EXPECT_EQ(rows(w, {"djbh", "spcklx", "sl"}), (QStringList{"KX04|出库商品|0", "KX04|入库商品|"}));
    query(w, [this](ReportQueryDialog &d) {
        only(d, "ComboBox52", "Y");
        d.dateBox("DateTimePicker1")->setDate(first);
        d.dateBox("DateTimePicker2")->setDate(first.addMonths(1).addDays(-1));
    });
    EXPECT_EQ(rows(w, {"djbh"}), (QStringList{"KX06", "KX06"}));
    EXPECT_EQ(w->rowColour(w->ADOQuery1, 0), QColor(Qt::red));

    // an attribute kept per warehouse, tested on the line of either half
    run("update sp_zzycxjl02b set zd0001 = 'A' where spbh = 'G2';"
        "update sp_zzycxjlb set zd0001 = 'A' where djbh = 'KX01' and spbh = 'G3'");
    query(w, [](ReportQueryDialog &d) {
        only(d, "ComboBox52", "N");
        ASSERT_TRUE(attributeRow(d, 0, "批号", "等于", "A"));
    });
    EXPECT_EQ(rows(w, {"djbh", "spcklx", "spbh"}), (QStringList{"KX01|出库商品|G3", "KX02|入库商品|G2"}));
}

// The summary: per goods, OUT and IN lines added without sign in the goods'
// stock unit, the amount summed and the price its average (0 without a
// quantity); names and unit from the goods master; 商品类型 on the line's
// table; two values of a per-warehouse attribute are two rows.
TEST_F(AssemblyReports, SummaryPerGoods)
{
    ReportWindow *w = open("sp_zzycxhz_frm");
    EXPECT_TRUE(rec().texts().isEmpty()) << rec().texts().join('|').toStdString();
    EXPECT_FALSE(w->rowColour(w->ADOQuery1, 0).isValid()) << "the summary has no row colours";
    run("update sp_spb set spmc = '新螺丝' where spbh = 'G1'");
    query(w);
    const QStringList fields{"spbh", "spmc", "spdwmc", "sumsl", "sumwqsje", "avgwqsdj"};
    EXPECT_EQ(rows(w, fields), (QStringList{"G1|新螺丝|个|36|36|1", "G2|垫片|个|8|13|1.625", "G3|螺母|个|10|10|1"}));

    struct Case {
        const char *box, *text;
        QStringList expected;
        const char *message;
    };
    const Case cases[] = {
        {"ComboBox122", "出库商品", {"G1|新螺丝|个|12|6|0.5", "G2|垫片|个|2|4|2", "G3|螺母|个|4|4|1"}, ""},
        {"ComboBox122", "入库商品", {"G1|新螺丝|个|24|30|1.25", "G2|垫片|个|6|9|1.5", "G3|螺母|个|6|6|1"}, ""},
        {"ComboBox122", "其它", {}, ""},
        {"ComboBox50", "个", {"G1|新螺丝|个|36|36|1", "G2|垫片|个|8|13|1.625", "G3|螺母|个|10|10|1"}, ""}, // the goods' unit
        {"ComboBox50", "箱", {}, ""},
        {"ComboBox120", "分仓", {"G1|新螺丝|个|12|6|0.5", "G2|垫片|个|6|9|1.5", "G3|螺母|个|6|6|1"}, ""},
        {"ComboBox121", "A/B", {"G1|新螺丝|个|12|6|0.5", "G2|垫片|个|6|9|1.5", "G3|螺母|个|6|6|1"},
         "入库仓库不规范!"},
    };
    for (const Case &c : cases) {
        rec().clear();
        query(w, [&c](ReportQueryDialog &d) { only(d, c.box, c.text); });
        EXPECT_EQ(rows(w, fields), c.expected) << c.box << " " << c.text;
        EXPECT_EQ(rec().texts().join('|'), QString::fromUtf8(c.message));
    }

    // a goods without quantity has no price
    query(w, [this](ReportQueryDialog &d) {
        only(d, "", "");
        lastMonth(d);
    });
    EXPECT_EQ(rows(w, fields), QStringList{"G2|垫片|个|0|5|0"});

    run("update sp_zzycxjl02b set zd0001 = 'A' where spbh = 'G2'");
    query(w, [this](ReportQueryDialog &d) {
        only(d, "Edit50", "G2");
        d.dateBox("DateTimePicker1")->setDate(first);
        d.dateBox("DateTimePicker2")->setDate(first.addMonths(1).addDays(-1));
    });
    EXPECT_EQ(rows(w, {"spbh", "zd0001", "sumsl"}), (QStringList{"G2||2", "G2|A|6"}));

    // the lines' tables are united by named columns: one table gaining a
    // column changes nothing
    run("alter table sp_zzycxjlb add column zz_later numeric");
    rec().clear();
    query(w);
    EXPECT_TRUE(rec().texts().isEmpty()) << rec().texts().join('|').toStdString();
    EXPECT_EQ(rows(w, {"spbh", "zd0001", "sumsl"}), (QStringList{"G2||2", "G2|A|6"}));
}

// Both windows print their rows through the shipped templates, design,
// export and restore; rights leave an operator the commands he holds.
TEST_F(AssemblyReports, PrintExportAndRights)
{
    qv::ReportHost host(nullptr);
    qv::setReportHost(&host);
    ReportWindow *d = open("sp_zzycxmx_frm");
    query(d);
    printExportRestore(d, QStringLiteral("KX01"), host);
    ReportWindow *s = open("sp_zzycxhz_frm");
    query(s);
    printExportRestore(s, QStringLiteral("螺丝"), host);

    cur_user.czybh = QStringLiteral("00009");
    struct Case {
        std::function<ReportWindow *()> make;
        const char *rights, *visible; // 查询 打印 导出 网格列
    };
    const Case cases[] = {
        {[this] { return open("sp_zzycxmx_frm"); }, "", "NNNN"},
        {[this] { return open("sp_zzycxmx_frm"); }, "06b8f2k1z_0,06b8f2k3z_0", "YYNN"},
        {[this] { return open("sp_zzycxmx_frm"); }, "06b8f3k1z_0,06b8f3k6z_0", "NNNN"}, // the summary's
        {[this] { return open("sp_zzycxhz_frm"); }, "06b8f3k1z_0,06b8f3k6z_0", "YNNY"},
        {[this] { return open("sp_zzycxhz_frm"); }, "06b8f3k5z_0", "NNYN"},
    };
    for (const Case &c : cases) {
        cur_user.czyqx = QString::fromLatin1(c.rights);
        ReportWindow *w = c.make();
        EXPECT_EQ(commandsShown(w), QString::fromUtf8(c.visible)) << w->objectName().toStdString() << c.rights;
    }
}

} // namespace
