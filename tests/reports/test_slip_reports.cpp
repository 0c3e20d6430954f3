// The reports of the slips and production receipts: the detail's rows (the
// quantity in stock units whatever the line's unit, the goods' own unit, the
// total on every line and in no footer, a slip without lines, the colours by
// state, the department only where the kind has one); the summary per goods
// and grouping attribute values from the goods master; the dialog's
// conditions (dates, states, warehouse lists, department and category
// subtrees, typed texts, attribute rows) and its tab order; rights, export
// with pictures and a fresh dialog after the window closes.
#include "reports/report_fixture.h"

#include "reports/stock_reports.h"
#include "shell/checked_date_edit.h"
#include "shell/sp_tssx_public.h"

#include <QAction>
#include <QLineEdit>
#include <QPalette>

void qv_register_reports_windows();

namespace {

class SlipReports : public ReportFixture {
protected:
    void SetUp() override
    {
        ReportFixture::SetUp();
        hardwareGoods();
        run("insert into sp_bmb (bmbh, bmmc) values ('00000001', '一车间'), ('000000010001', '一车间甲组'),"
            " ('00000002', '二车间');"
            "insert into sp_spb (spbh, spmc, spdwmc, spflbh, spty) values ('G4', '木箱', '箱', '03', 'N'),"
            " ('G5', '螺''钉', '个', '03', 'N'), ('G9', '旧货', '个', '03', 'N');");
    }

    /// A slip of kind `code` ("lyd") with its flags ("YN": approved, not
    /// void), lines "spbh/unit/sl/je" named as the goods are, its total the
    /// lines' amounts; dated `kdrq` (empty: today at noon), in warehouse
    /// `ckmc` for department `bmbh` (kinds with a department).
    void slip(const char *code, const QString &djbh, const QString &flags, const QStringList &lines,
              QDateTime kdrq = {}, const QString &ckmc = QStringLiteral("总仓"),
              const QString &bmbh = QStringLiteral("00000001"))
    {
        const QString c = QString::fromLatin1(code);
        const bool department = c != QLatin1String("scrk");
        if (!kdrq.isValid())
            kdrq = today.startOfDay().addSecs(12 * 3600);
        qv::exec(db(),
                 QStringLiteral("insert into sp_%1b (djbh, kdrq, ckmc, jbrbh, jbrxm, sfsh, sfzf%2)"
                                " values (:d, :k, :c, 'R1', '张三', :s, :z%3)")
                     .arg(c, department ? QStringLiteral(", bmbh, bmmc") : QString(),
                          department ? QStringLiteral(", :b, (select bmmc from sp_bmb where bmbh = :b)") : QString()),
                 {{"d", djbh}, {"k", kdrq}, {"c", ckmc}, {"s", flags.left(1)}, {"z", flags.mid(1, 1)}, {"b", bmbh}});
        insertLines(QStringLiteral("sp_%1jlb").arg(c), djbh, lines);
        qv::exec(db(), QStringLiteral("update sp_%1b set ze = (select sum(je) from sp_%1jlb where djbh = :d)"
                                      " where djbh = :d").arg(c),
                 {{"d", djbh}});
    }

    static QString footer(ReportWindow *w, const char *field)
    {
        return w->DBGridEh1->footerText(w->DBGridEh1->columnByField(QString::fromLatin1(field))->index(), 1);
    }

    /// The next named box after `box` in the dialog's tab order.
    static QString nextBox(ReportQueryDialog &d, const char *box)
    {
        QWidget *w = d.findChild<QWidget *>(QString::fromLatin1(box));
        if (!w)
            return QStringLiteral("<no %1>").arg(QString::fromLatin1(box));
        for (w = w->nextInFocusChain(); w && w != &d; w = w->nextInFocusChain())
            if ((qobject_cast<QLineEdit *>(w) || qobject_cast<QComboBox *>(w)) && !w->objectName().isEmpty()
                && (w->objectName().startsWith(QLatin1String("Edit"))
                    || w->objectName().startsWith(QLatin1String("ComboBox"))))
                return w->objectName();
        return {};
    }

    /// The goods boxes in the dialog's tab order, from 商品编号 to the box after them.
    static QString goodsTabs(ReportQueryDialog &d)
    {
        QStringList chain{QStringLiteral("Edit50")};
        while (chain.size() < 7)
            chain << nextBox(d, chain.last().toLatin1().constData());
        return chain.join(QLatin1Char(','));
    }
};

// The detail: one row per line with the slip beside it; the stock quantity
// by the unit row, 1:1 without one (also a unit the goods lacks); the goods'
// own unit, empty once the goods are gone; the total on every line, no sum
// of it; a slip without lines one row until a goods condition is set;
// colours by state; the production receipt has no department.
TEST_F(SlipReports, DetailRows)
{
    defineAttributes({{"zd0001", "长度", "数字", "", kTssxLine}});
    slip("lyd", "L01", "YN", {"G1/箱/2/240", "G1/个/6/60"});
    slip("lyd", "L02", "YN", {"G2/个/3/30"});
    slip("lyd", "L03", "NN", {"G1/桶/5/5"});
    slip("lyd", "L04", "YN", {"G9/个/1/7"});
    slip("lyd", "L05", "YY", {"G2/个/1/1"});
    slip("lyd", "L06", "YN", {});
    run("delete from sp_spb where spbh = 'G9'; update sp_lydjlb set zd0001 = sl * 1.5");

    ReportWindow *w = open("sp_lydmx_frm");
    EXPECT_TRUE(rec().texts().isEmpty()) << rec().texts().join('|').toStdString();
    EXPECT_EQ(w->ADOQuery1.recordCount(), 0) << "opens empty";
    EXPECT_EQ(title(w, "kdrq") + title(w, "ckmc") + title(w, "bmmc"), QStringLiteral("领用日期出库仓库领用部门"));
    query(w, [](ReportQueryDialog &d) {
        type(d, "ComboBox51", QString());
        type(d, "ComboBox52", QString());
    });
    EXPECT_EQ(rows(w, {"djbh", "bmmc", "spbh", "spdwmc", "sl", "sumsl", "kcdwmc", "ze"}),
              (QStringList{"L01|一车间|G1|箱|2|24|个|300", "L01|一车间|G1|个|6|6|个|300", "L02|一车间|G2|个|3|3|个|30",
                           "L03|一车间|G1|桶|5|5|个|5", "L04|一车间|G9|个|1|1||7", "L05|一车间|G2|个|1|1|个|1",
                           "L06|一车间||||||"}));
    EXPECT_EQ(w->rowColour(w->ADOQuery1, 0), QColor(Qt::blue));
    EXPECT_FALSE(w->rowColour(w->ADOQuery1, 3).isValid()) << "a saved slip";
    EXPECT_EQ(w->rowColour(w->ADOQuery1, 5), QColor(Qt::red));
    EXPECT_EQ(footer(w, "sl") + "|" + footer(w, "sumsl") + "|" + footer(w, "je") + "|" + footer(w, "zd0001"),
              QStringLiteral("18|40|343.00|27"));
    EXPECT_TRUE(footer(w, "ze").isEmpty()) << "the total is not summed";

    query(w, [](ReportQueryDialog &d) {
        type(d, "ComboBox51", "Y");
        type(d, "ComboBox52", "N");
    });
    EXPECT_EQ(rows(w, {"djbh"}).join(','), QStringLiteral("L01,L01,L02,L04,L06"));
    query(w, [](ReportQueryDialog &d) { type(d, "Edit51", "螺"); });
    EXPECT_EQ(rows(w, {"djbh"}).join(','), QStringLiteral("L01,L01")) << "a goods condition drops the empty slip";

    window.reset();
    ReportWindow *ka = open("sp_scrkmx_frm");
    EXPECT_EQ(ka->ADOQuery1.fieldIndex("bmmc"), -1);
    EXPECT_EQ(title(ka, "bmmc"), QStringLiteral("<none>"));
    EXPECT_EQ(title(ka, "ckmc"), QStringLiteral("入库仓库"));
    EXPECT_TRUE(rec().texts().isEmpty()) << rec().texts().join('|').toStdString();
}

// The summary: per goods of the lines with the goods master's current
// columns, quantities in stock units, a goods adding up to nothing priced
// 0; per value of a warehouse-distinguished attribute (NULL and empty text
// one group), not of one entered on the lines alone; the goods boxes test
// the goods master, 单位 its stock unit.
TEST_F(SlipReports, SummaryRows)
{
    defineAttributes({{"zd0002", "批号", "文字(100以内)", "ck", kTssxWarehouse},
                {"zd0004", "颜色", "文字(100以内)", "", kTssxLine}});
    slip("lyd", "L01", "YN", {"G1/箱/2/240", "G1/个/6/60", "G3/个/0/5", "G4/箱/1/9"});
    slip("lyd", "L02", "YN", {"G2/个/1/1", "G2/个/2/2", "G2/个/4/4", "G2/个/8/8"});
    slip("scrk", "A01", "YN", {"G2/个/3/30"});
    slip("scrk", "A02", "YN", {"G2/个/2/40"});
    run("update sp_lydjlb set zd0002 = case sl when 1 then null when 2 then '' when 4 then 'B' else 'A' end,"
        " zd0004 = case sl when 8 then '红' else '蓝' end where djbh = 'L02';"
        "update sp_spb set spmc = '新螺丝' where spbh = 'G1'");

    ReportWindow *w = open("sp_lydhz_frm");
    EXPECT_TRUE(shown(w, "zd0002"));
    EXPECT_FALSE(shown(w, "zd0004")) << "an attribute of the lines alone is no group";
    EXPECT_FALSE(w->rowColour(w->ADOQuery1, 0).isValid());
    query(w);
    const QStringList fields{"spbh", "spmc", "spdwmc", "zd0002", "sumsl", "sumwqsje", "avgwqsdj"};
    EXPECT_EQ(rows(w, fields), (QStringList{"G1|新螺丝|个||30|300|10", "G2|垫片|个||3|3|1", "G2|垫片|个|A|8|8|1",
                                           "G2|垫片|个|B|4|4|1", "G3|螺母|个||0|5|0", "G4|木箱|箱||1|9|9"}));
    EXPECT_EQ(footer(w, "sumsl") + "|" + footer(w, "sumwqsje"), QStringLiteral("46|329.00"));

    struct SummaryCase {
        const char *box, *text, *expected;
    };
    const SummaryCase cases[] = {
        {"Edit51", "新螺", "G1"},  // the current name
        {"Edit51", "螺丝", "G1"},  // contains, as typed
        {"ComboBox50", "箱", "G4"}, // the goods' stock unit, not the line's
        {"Edit50", "G2", "G2,G2,G2"},
    };
    for (const SummaryCase &c : cases) {
        query(w, [&c](ReportQueryDialog &d) {
            for (const char *box : {"Edit51", "ComboBox50", "Edit50"})
                type(d, QString::fromLatin1(box), QString());
            type(d, QString::fromLatin1(c.box), QString::fromUtf8(c.text));
        });
        EXPECT_EQ(rows(w, {"spbh"}).join(','), QString::fromUtf8(c.expected)) << c.box << " " << c.text;
    }

    window.reset();
    ReportWindow *ka = open("sp_scrkhz_frm");
    query(ka);
    EXPECT_EQ(rows(ka, {"spbh", "sumsl", "sumwqsje", "avgwqsdj"}), QStringList{"G2|5|70|14"})
        << "one goods on two receipts";
    EXPECT_TRUE(rec().texts().isEmpty()) << rec().texts().join('|').toStdString();
}

// The dialog's conditions, one case a row: the first values (approved, not
// void, this month with its last day whole), the states emptied, warehouse
// lists and their refusal, typed texts keeping their LIKE meaning and their
// quotes, the department's and the category's subtrees, attribute rows.
TEST_F(SlipReports, DialogConditions)
{
    defineAttributes({{"zd0001", "长度", "数字", "", kTssxLine}});
    const QDate first(today.year(), today.month(), 1);
    const QDateTime lastMinute = first.addMonths(1).startOfDay().addSecs(-60);
    slip("lld", "D01", "YN", {"G1/个/1/1"}, {}, "总仓", "00000001");
    slip("lld", "D02", "YN", {"G2/个/1/1"}, lastMinute, "分仓", "000000010001");
    slip("lld", "D03", "YN", {"G1/个/1/1"}, first.addMonths(1).startOfDay(), "总仓");
    slip("lld", "D04", "NN", {"G3/个/1/1"}, {}, "门店", "00000002");
    slip("lld", "D05", "YY", {"G1/个/1/1"}, {}, "总仓");
    slip("lld", "D06", "YN", {"G1/个/1/1"}, first.startOfDay().addSecs(-1), "总仓");
    slip("lld", "D07", "YN", {"G5/个/1/1"}, {}, "门店", "00000002");
    run("update sp_lldjlb set zd0001 = case djbh when 'D01' then 10 when 'D07' then 20 end");

    ReportWindow *w = open("sp_lldmx_frm");
    query(w);
    ReportQueryDialog *q = w->queryDialog();
    ASSERT_NE(q, nullptr);
    EXPECT_EQ(q->objectName(), QStringLiteral("sp_lldmxfind_frm"));
    EXPECT_EQ(q->pickerButton("ComboBox120")->text(), QStringLiteral("多仓库"));
    EXPECT_EQ(goodsTabs(*q), QStringLiteral("Edit50,Edit51,Edit54,ComboBox50,Edit1,Edit52,Edit61"));
    EXPECT_EQ(nextBox(*q, "Edit58"), QStringLiteral("Edit25")) << "the department after the handler";
    EXPECT_EQ(nextBox(*q, "Edit25"), QStringLiteral("ComboBox120"));
    // the picked names (their codes kept apart) are read-only on aqua
    for (const char *box : {"Edit54", "Edit25"}) {
        QLineEdit *e = q->lineEdit(QString::fromLatin1(box));
        ASSERT_NE(e, nullptr) << box;
        e->ensurePolished();
        EXPECT_TRUE(e->isReadOnly()) << box;
        EXPECT_EQ(e->palette().color(QPalette::Base), QColor(Qt::cyan)) << box;
    }

    struct DialogCase {
        const char *box, *text, *code, *expected, *message;
    };
    const DialogCase cases[] = {
        {"", "", "", "D01,D02,D07", ""}, // the last minute of the month in, the next midnight out
        {"ComboBox51", "", "", "D01,D02,D04,D07", ""},
        {"ComboBox52", "", "", "D01,D02,D05,D07", ""},
        {"ComboBox120", "/总仓/分仓/", "", "D01,D02", ""},
        {"ComboBox120", "\\总仓\\", "", "D02,D07", ""},
        {"ComboBox120", "总仓/分仓", "", "D02,D07", "出库仓库不规范!"}, // refused: the rows stay
        {"ComboBox120", "/总仓/分仓", "", "D02,D07", "出库仓库不规范!"},
        {"ComboBox120", "/", "", "", ""},
        {"Edit51", "螺'", "", "D07", ""},       // a quote is a value
        {"Edit51", "螺_", "", "D01,D07", ""},   // a typed _ keeps its LIKE meaning
        {"Edit25", "一车间", "00000001", "D01,D02", ""}, // the department and those below it
        {"Edit25", "", "", "D01,D02,D07", ""},  // the root clears it
        {"Edit54", "五金", "01", "D01,D02", ""}, // the category and those below it
    };
    // every box back to its first value
    auto reset = [](ReportQueryDialog &d) {
        for (const char *box : {"ComboBox120", "Edit51", "Edit25", "Edit54"})
            type(d, QString::fromLatin1(box), QString());
        d.setCode(QStringLiteral("Edit25"), QString());
        d.setCode(QStringLiteral("Edit54"), QString());
        type(d, "ComboBox51", "Y");
        type(d, "ComboBox52", "N");
    };
    for (const DialogCase &c : cases) {
        rec().clear();
        query(w, [&c, &reset](ReportQueryDialog &d) {
            reset(d);
            if (*c.box)
                type(d, QString::fromLatin1(c.box), QString::fromUtf8(c.text));
            if (*c.code)
                d.setCode(QString::fromLatin1(c.box), QString::fromLatin1(c.code));
        });
        EXPECT_EQ(rec().texts().join('|'), QString::fromUtf8(c.message)) << c.box << " " << c.text;
        EXPECT_EQ(rows(w, {"djbh"}).join(','), QString::fromUtf8(c.expected)) << c.box << " " << c.text;
    }

    struct AttributeCase {
        const char *fh, *zdnr, *yh, *expected;
    };
    const AttributeCase attributeCases[] = {
        {"不等于", "10", "与", "D02,D07"}, // a line without a value too
        {"大于", "15", "或", "D07"},       // a first 或 does not open the group
    };
    for (const AttributeCase &c : attributeCases) {
        query(w, [&c, &reset](ReportQueryDialog &d) {
            reset(d);
            ASSERT_TRUE(attributeRow(d, 0, "长度", c.fh, c.zdnr, c.yh));
        });
        EXPECT_EQ(rows(w, {"djbh"}).join(','), QString::fromUtf8(c.expected)) << c.fh << c.zdnr << c.yh;
    }
    // a row the frame refuses runs nothing and adds no message of the dialog's
    rec().clear();
    query(w, [](ReportQueryDialog &d) { EXPECT_FALSE(attributeRow(d, 0, "长度", "等于", "10", "乱")); });
    EXPECT_EQ(rows(w, {"djbh"}).join(','), QStringLiteral("D07"));
    EXPECT_FALSE(rec().texts().contains(QStringLiteral("查询过程中出现错误!")));
    w->queryDialog()->attributeRows()->ClientDataSet1.cancel();
    refusesRowWithoutValue(w, "长度", "10", "djbh");

    // the production receipt: its warehouse right after the number, no department
    window.reset();
    ReportWindow *ka = open("sp_scrkhz_frm");
    query(ka);
    ASSERT_NE(ka->queryDialog(), nullptr);
    EXPECT_EQ(goodsTabs(*ka->queryDialog()), QStringLiteral("Edit50,Edit51,Edit54,ComboBox50,Edit1,Edit52,Edit61"));
    EXPECT_EQ(nextBox(*ka->queryDialog(), "Edit61"), QStringLiteral("ComboBox120"));
    EXPECT_EQ(ka->queryDialog()->lineEdit("Edit25"), nullptr);
}

// Rights as a table; pictures on split 导出; no attribute on offer hides the
// attribute rows and shortens the dialog; a window closed and opened again
// from the menu starts its dialog on the first values.
TEST_F(SlipReports, WindowRightsAndDialogLife)
{
    qv_register_reports_windows();
    ReportWindow *w = nullptr;
    for (const qv::reports::ReportDecl &d : qv::reports::slipReports()) {
        if (d.name != QLatin1String("sp_lyghdmx_frm"))
            continue;
        w = openFromMenu(d);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->key(), QStringLiteral("Tsp_lyghdmx_frm|sp_lyghdmx_frm"));
        query(w, [](ReportQueryDialog &q) {
            EXPECT_TRUE(q.findChild<QWidget *>(QStringLiteral("Panel_zdyl"))->isHidden()) << "no attributes";
            type(q, "ComboBox51", "N");
        });
        const int shortHeight = w->queryDialog()->sizeHint().height();
        w->close();
        qvtest::pump();
        defineAttributes({{"zd0001", "长度", "数字", "", kTssxLine}});
        w = openFromMenu(d);
        ASSERT_NE(w, nullptr);
        query(w, [shortHeight](ReportQueryDialog &q) {
            EXPECT_EQ(q.comboBox("ComboBox51")->currentText(), QStringLiteral("Y")) << "a fresh dialog";
            EXPECT_FALSE(q.findChild<QWidget *>(QStringLiteral("Panel_zdyl"))->isHidden());
            EXPECT_GT(q.sizeHint().height(), shortHeight);
        });
        w->close();
        qvtest::pump();
    }
    ASSERT_NE(w, nullptr);

    cur_user.czybh = QStringLiteral("00009");
    cur_sz.sptp = 1;
    struct RightsCase {
        const char *rights, *commands, *items; // 查询 打印 导出 网格列; N60 N61 N611 N63 N64
    };
    const RightsCase cases[] = {
        {"06a4f2k3z_0", "NYNN", "NYYNN"},
        {"06a4f2k1z_0,06a4f2k2z_0,06a4f2k6z_0", "YYNY", "YNNNN"},
        {"06a4f2k4z_0", "NNYN", "NNNYN"},
        {"06a4f2k5z_0,06a4f3k4z_0", "NNYN", "NNNNY"},
    };
    for (const RightsCase &c : cases) {
        cur_user.czyqx = QString::fromLatin1(c.rights);
        ReportWindow *r = open("sp_lydmx_frm");
        QString items;
        for (QAction *a : {r->N60, r->N61, r->N611, r->N63, r->N64})
            items += a->isVisible() ? QLatin1Char('Y') : QLatin1Char('N');
        EXPECT_EQ(commandsShown(r) + " " + items, QString::fromLatin1(c.commands) + " " + c.items) << c.rights;
    }
    cur_user.czybh = QStringLiteral("00000");
    cur_user.czyqx.clear();
    ReportWindow *all = open("sp_lydhz_frm");
    EXPECT_EQ(commandsShown(all), QStringLiteral("YYYY"));
    EXPECT_EQ(all->N63->text(), QStringLiteral("领用单汇总表(无默认图)"));
    EXPECT_EQ(all->N60->text(), QStringLiteral("领用单汇总表打印"));
}

} // namespace
