// The reports of loans, gifts and outside processing: the detail's amounts
// in base currency with and without tax and its quantities in stock units;
// the column rules while currencies are off, the print keeping the declared
// titles; the summary per goods and warehouse-distinguished attribute values
// with the goods master's names; the dialog's conditions; rights, print and
// export, the menu.
#include "reports/report_fixture.h"

#include "platform/report/report_dataset.h"
#include "reports/stock_reports.h"
#include "platform/ui/aqua_box.h"
#include "stock/partner_stock.h"
#include "shell/checked_date_edit.h"
#include "shell/sp_report_services.h"
#include "shell/sp_tssx_public.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QTest>

void qv_register_reports_windows();

namespace {

class PartnerStockReports : public ReportFixture {
protected:
    void SetUp() override
    {
        ReportFixture::SetUp();
        hardwareGoods();
        run("insert into sp_bbyhlb (bbmc, bwb, hl) values ('人民币', 'Y', 1), ('美元', 'N', 7);"
            "insert into sp_ckb (ckbh, ckmc) values ('11', '甲仓'), ('12', '乙仓');"
            "insert into sp_spb (spbh, spmc, spdwmc, spflbh, spty) values ('G8', '旧货', '个', '03', 'N');");
    }

    /// A document of kind `code` ("jrd") with its flags ("YN": approved, not
    /// void), lines "spbh/unit/sl/je" named as the goods are, its currency
    /// and tax rate (null: none), warehouse and partner; dated `kdrq` (empty:
    /// today at noon).
    void move(const char *code, const QString &djbh, const QString &flags, const QStringList &lines,
              const QString &bbmc = QStringLiteral("人民币"), const QVariant &hsl = 0,
              const QString &ckmc = QStringLiteral("甲仓"), const QString &wldwmc = QStringLiteral("丙商行"),
              QDateTime kdrq = {})
    {
        const QString c = QString::fromLatin1(code);
        if (!kdrq.isValid())
            kdrq = today.startOfDay().addSecs(12 * 3600);
        qv::exec(db(),
                 QStringLiteral("insert into sp_%1b (djbh, kdrq, ckmc, wldwbh, wldwmc, bbmc, hsl, jbrbh, jbrxm, sfsh,"
                                " sfzf, ze) values (:d, :k, :c, 'W1', :w, :b, cast(:h as numeric), 'R1', '张三', :s,"
                                " :z, 0)")
                     .arg(c),
                 {{"d", djbh}, {"k", kdrq}, {"c", ckmc}, {"w", wldwmc}, {"b", bbmc}, {"h", hsl},
                  {"s", flags.left(1)}, {"z", flags.mid(1, 1)}});
        insertLines(QStringLiteral("sp_%1jlb").arg(c), djbh, lines);
    }

    /// The print label of `field` in `w`'s print job.
    static QString printLabel(ReportWindow *w, const char *field)
    {
        const qv::ReportJob job = w->printJob();
        const qsizetype i = job.lines->data.fields.indexOf(QString::fromLatin1(field));
        return i < 0 ? QString() : job.lines->data.labels.value(i);
    }
};

// The detail of 借入单 and 借出单 alike: the base-currency amount at the
// currency's rate (1 without a rate row), net of the tax rate (none: the
// same), the averages per line unit (0 without a quantity), the stock
// quantity by the unit row (1:1 without one, also for a unit the goods
// lack); no category or partner number columns.
TEST_F(PartnerStockReports, DetailValues)
{
    for (const char *code : {"jrd", "jcd"}) {
        SCOPED_TRACE(code);
        move(code, "K01", "YN", {"G1/个/1/117"}, "美元", 17);
        move(code, "K02", "YN", {"G1/个/0/5"});
        move(code, "K03", "YN", {"G1/箱/2/24"});
        move(code, "K04", "YN", {"G2/箱/2/20"});
        move(code, "K05", "NN", {"G1/桶/3/3"});
        move(code, "K06", "YN", {"G2/个/1/10"}, "欧元");
        move(code, "K07", "YN", {"G2/个/1/10"}, "美元", QVariant());
        ReportWindow *w = open(QStringLiteral("sp_%1mx_frm").arg(QLatin1String(code)).toLatin1().constData());
        EXPECT_TRUE(rec().texts().isEmpty()) << rec().texts().join('|').toStdString();
        EXPECT_EQ(w->ADOQuery1.fieldIndex("wldwdh"), -1);
        query(w, [](ReportQueryDialog &d) { type(d, "ComboBox51", QString()); });
        EXPECT_EQ(rows(w, {"djbh", "spbh", "sl", "sumsl", "kcdwmc", "sumwqsje", "sumyqsje", "avgwqsdj", "avgyqsdj"}),
                  (QStringList{"K01|G1|1|1|个|819|700|819|700", "K02|G1|0|0|个|5|5|0|0", "K03|G1|2|24|个|24|24|12|12",
                               "K04|G2|2|2|个|20|20|10|10", "K05|G1|3|3|个|3|3|1|1", "K06|G2|1|1|个|10|10|10|10",
                               "K07|G2|1|1|个|70|70|70|70"}));
        EXPECT_EQ(w->DBGridEh1->footerText(w->DBGridEh1->columnByField("sumyqsje")->index(), 1),
                  QStringLiteral("832.00"));
    }
    EXPECT_TRUE(rec().texts().isEmpty()) << rec().texts().join('|').toStdString();

    // currencies off: the titles lose "本位币", 交易币别 stays hidden after
    // 网格列, the print keeps the declared titles
    cur_sz.bbmc = 0;
    for (const char *name : {"sp_jrdmx_frm", "sp_jrdhz_frm"}) {
        ReportWindow *w = open(name);
        SCOPED_TRACE(name);
        for (int pass = 0; pass < 2; ++pass) {
            EXPECT_EQ(title(w, "avgwqsdj") + title(w, "sumwqsje") + title(w, "avgyqsdj") + title(w, "sumyqsje"),
                      QStringLiteral("未去税|单价未去税|金额已去税|单价已去税|金额"));
            EXPECT_FALSE(shown(w, "bbmc"));
            w->SpeedButton_wglClick();
        }
        EXPECT_EQ(printLabel(w, "sumwqsje"), QStringLiteral("本位币未去税|金额"));
        // a template written for the title without its "|" still finds the field
        const qv::ReportJob job = w->printJob();
        qv::ReportDataset lines(QStringLiteral("明细"));
        lines.bind(job.lines->data);
        for (qsizetype i = 0; i < job.lines->data.fields.size(); ++i)
            lines.addAlias(job.lines->data.fields.at(i), job.lines->data.labels.at(i));
        const int column = lines.columnOf(QStringLiteral("本位币未去税|金额"));
        EXPECT_GE(column, 0);
        EXPECT_EQ(lines.columnOf(QStringLiteral("本位币未去税金额")), column);
        EXPECT_EQ(lines.columnOf(QStringLiteral("sumwqsje")), column);
    }
}

// The summary of 借出单: per goods of the lines with the goods master's
// current name (a goods gone: an empty name), stock units added up, lines in
// two currencies each at its rate; per value of a warehouse-distinguished
// attribute, never split by a goods-entered one, without a column for one of
// the lines alone; a document without lines one row until a goods condition
// is set. A goods-entered attribute is tested on the goods master here and
// on the line in the detail.
TEST_F(PartnerStockReports, SummaryValues)
{
    defineAttributes({{"zd0001", "批号", "文字(100以内)", "ck", kTssxWarehouse},
                {"zd0002", "颜色", "文字(100以内)", "", kTssxLine},
                {"zd0003", "产地", "文字(100以内)", "sp", kTssxGoods}});
    move("jcd", "J01", "YN", {"G1/箱/2/24", "G1/个/5/5"});
    move("jcd", "J02", "YN", {"G2/个/1/10"}, "美元");
    move("jcd", "J03", "YN", {"G2/个/1/10", "G3/个/1/3", "G3/个/2/6", "G8/个/1/4"});
    move("jcd", "J04", "YN", {});
    run("update sp_jcdjlb set zd0001 = case sl when 1 then 'A' else 'B' end, zd0002 = djbh where spbh = 'G3';"
        "update sp_jcdjlb set zd0003 = case sl when 2 then '上海' else '北京' end where spbh = 'G1';"
        "update sp_spb set zd0003 = '广州' where spbh = 'G1';"
        "update sp_spb set spmc = '新垫片' where spbh = 'G2'; delete from sp_spb where spbh = 'G8'");

    ReportWindow *w = open("sp_jcdhz_frm");
    EXPECT_TRUE(shown(w, "zd0001") && shown(w, "zd0003"));
    EXPECT_FALSE(shown(w, "zd0002"));
    query(w);
    const QStringList fields{"spbh", "spmc", "zd0001", "zd0003", "sumsl", "sumwqsje", "sumyqsje"};
    EXPECT_EQ(rows(w, fields), (QStringList{"|||||0|0", "G1|螺丝||广州|29|29|29", "G2|新垫片|||2|80|80",
                                           "G3|螺母|A||1|3|3", "G3|螺母|B||2|6|6", "G8||||1|4|4"}));

    struct SummaryCase {
        const char *box, *text, *zdmc, *zdnr, *summary, *detail; // spbh of the rows
    };
    const SummaryCase cases[] = {
        {"Edit51", "新垫", "", "", "G2", ""},         // the current name; the detail keeps the old one
        {"Edit51", "垫片", "", "", "G2", "G2,G2"},
        {"Edit50", "G3", "", "", "G3,G3", "G3,G3"},
        {"", "", "产地", "广州", "G1", ""},           // the goods master here, the line in the detail
        {"", "", "产地", "上海", "", "G1"},
    };
    ReportWindow *detail = nullptr;
    for (ReportWindow *r : {w, detail}) {
        if (!r) {
            window.reset();
            r = detail = open("sp_jcdmx_frm");
        }
        for (const SummaryCase &c : cases) {
            query(r, [&c](ReportQueryDialog &d) {
                for (const char *box : {"Edit51", "Edit50"})
                    type(d, QString::fromLatin1(box), QString());
                if (*c.box)
                    type(d, QString::fromLatin1(c.box), QString::fromUtf8(c.text));
                ASSERT_TRUE(attributeRow(d, 0, c.zdmc, *c.zdmc ? "等于" : "", c.zdnr, *c.zdmc ? "与" : ""));
            });
            EXPECT_EQ(rows(r, {"spbh"}).join(','), QString::fromUtf8(r == detail ? c.detail : c.summary))
                << r->objectName().toStdString() << " " << c.box << c.text << c.zdmc << c.zdnr;
        }
    }
    EXPECT_TRUE(rec().texts().isEmpty()) << rec().texts().join('|').toStdString();
}

// The dialog's conditions, one case a row, on 借入单: the first values, the
// states, the dates unticked, warehouse lists and their refusal (借出单 has
// its own word), the category subtree, typed texts as typed with their LIKE
// meaning, attribute rows.
TEST_F(PartnerStockReports, DialogConditions)
{
    defineAttributes({{"zd0001", "长度", "数字", "", kTssxLine}});
    const QDate first(today.year(), today.month(), 1);
    move("jrd", "P01", "YN", {"G1/个/1/1"}, "人民币", 0, "甲仓", "甲'乙商行");
    move("jrd", "P02", "YN", {"G2/个/1/1"}, "人民币", 0, "乙仓", "丙商行", first.addMonths(1).startOfDay().addSecs(-60));
    move("jrd", "P03", "NN", {"G3/个/1/1"});
    move("jrd", "P04", "YY", {"G1/个/1/1"});
    move("jrd", "P05", "YN", {"G1/个/1/1"}, "人民币", 0, "甲仓", "丙商行", first.startOfDay().addSecs(-1));
    run("update sp_jrdjlb set zd0001 = case djbh when 'P01' then 5 when 'P05' then 9 end");

    ReportWindow *w = open("sp_jrdmx_frm");
    auto reset = [](ReportQueryDialog &d) {
        for (const char *box : {"ComboBox120", "Edit51", "Edit54", "Edit56"})
            type(d, QString::fromLatin1(box), QString());
        d.setCode(QStringLiteral("Edit54"), QString());
        type(d, "ComboBox51", "Y");
        type(d, "ComboBox52", "N");
    };
    struct DialogCase {
        const char *box, *text, *expected, *message;
    };
    const DialogCase cases[] = {
        {"", "", "P01,P02", ""}, // this month, its last day whole
        {"ComboBox51", "", "P01,P02,P03", ""},
        {"ComboBox51", "N", "P03", ""},
        {"ComboBox52", "Y", "P04", ""},
        {"ComboBox120", "/甲仓/乙仓/", "P01,P02", ""},
        {"ComboBox120", "\\甲仓\\", "P02", ""},
        {"ComboBox120", "甲仓/乙仓/", "P02", "入库仓库不规范!"}, // refused: the rows stay
        {"ComboBox120", "//", "", ""},
        {"Edit56", "甲'乙", "P01", ""},
        {"Edit51", "螺_", "P01", ""},
        {"Edit54", "01", "P01,P02", ""}, // the category code and those below it
    };
    for (const DialogCase &c : cases) {
        rec().clear();
        query(w, [&c, &reset](ReportQueryDialog &d) {
            reset(d);
            if (*c.box)
                type(d, QString::fromLatin1(c.box), QString::fromUtf8(c.text));
            if (QLatin1String(c.box) == QLatin1String("Edit54"))
                d.setCode(QStringLiteral("Edit54"), QString::fromLatin1(c.text));
        });
        EXPECT_EQ(rec().texts().join('|'), QString::fromUtf8(c.message)) << c.box << " " << c.text;
        EXPECT_EQ(rows(w, {"djbh"}).join(','), QString::fromUtf8(c.expected)) << c.box << " " << c.text;
    }
    query(w, [&reset](ReportQueryDialog &d) {
        reset(d);
        d.dateBox("DateTimePicker1")->setChecked(false);
        d.dateBox("DateTimePicker2")->setChecked(false);
    });
    EXPECT_EQ(rows(w, {"djbh"}).join(','), QStringLiteral("P01,P02,P05")) << "no date range";

    struct AttributeCase {
        const char *fh, *zdnr, *yh, *expected;
    };
    const AttributeCase attributeCases[] = {
        {"不等于", "5", "与", "P02,P05"}, // a line without a value too
        {"大于", "7", "或", "P05"},       // a first 或 does not open the group
        {"等于", "5", "", "P01,P02,P05"}, // a row without connector counts for nothing
    };
    for (const AttributeCase &c : attributeCases) {
        query(w, [&c, &reset](ReportQueryDialog &d) {
            reset(d);
            d.dateBox("DateTimePicker1")->setChecked(false);
            d.dateBox("DateTimePicker2")->setChecked(false);
            ASSERT_TRUE(attributeRow(d, 0, "长度", c.fh, c.zdnr, c.yh));
        });
        EXPECT_EQ(rows(w, {"djbh"}).join(','), QString::fromUtf8(c.expected)) << c.fh << c.zdnr << c.yh;
    }
    refusesRowWithoutValue(w, "长度", "5", "djbh");

    window.reset();
    ReportWindow *issue = open("sp_jcdmx_frm");
    rec().clear();
    query(issue, [](ReportQueryDialog &d) { type(d, "ComboBox120", "\\甲仓"); });
    EXPECT_EQ(rec().texts(), QStringList{"出库仓库不规范!"});
}

// The category box shows the picked category in blue on aqua, and the
// partner's boxes stand before the staff boxes in the third row while the
// staff boxes take the focus first, in every detail dialog and in the
// summary dialogs of the gifts and outside processing (their detail dialogs
// with another statement); the loans' summary dialogs keep plain aqua and
// their own order.
/// The boxes of `d` the focus reaches by `n` - 1 Tabs from box `from`, then
/// by as many Shift+Tabs back ("…|…"); the dialog shown.
QString tabbedBoxes(qv::reports::ReportQueryDialog &d, const char *from, int n)
{
    d.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&d));
    d.activateWindow();
    QWidget *start = d.findChild<QWidget *>(QString::fromLatin1(from));
    start->setFocus();
    auto box = [&d] {
        for (QWidget *w = QApplication::focusWidget(); w && w != &d; w = w->parentWidget())
            if (w->objectName().startsWith(QLatin1String("Edit")) || w->objectName().startsWith(QLatin1String("Combo")))
                return w->objectName();
        return QStringLiteral("?");
    };
    QStringList forward, back;
    for (int i = 1; i < n; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        forward << box();
    }
    for (int i = 1; i < n; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
        back << box();
    }
    d.hide();
    return forward.join(QLatin1Char(',')) + QLatin1Char('|') + back.join(QLatin1Char(','));
}

TEST_F(PartnerStockReports, CategoryBoxAndStaffOrderFollowTheDetailDialog)
{
    const QStringList loans{"jrd", "jrghd", "jcd", "jcghd"};
    const QStringList boxes{"Edit55", "Edit56", "Edit57", "Edit58"};
    int seen = 0;
    for (const qv::stock::StockMove &m : qv::stock::partnerStockMoves()) {
        for (const bool detail : {true, false}) {
            const QString code = QString::fromLatin1(m.code);
            const QString name = QStringLiteral("sp_%1%2_frm").arg(code, detail ? "mx" : "hz");
            SCOPED_TRACE(name.toStdString());
            const bool asDetail = detail || !loans.contains(code);
            ReportWindow *w = open(name.toLatin1().constData());
            query(w, [&](ReportQueryDialog &d) {
                ++seen;
                QLineEdit *category = d.lineEdit(QStringLiteral("Edit54"));
                ASSERT_NE(category, nullptr);
                EXPECT_TRUE(qv::isAquaBox(category));
                EXPECT_EQ(category->styleSheet().contains(QStringLiteral("color: #0000ff")), asDetail)
                    << category->styleSheet().toStdString();
                if (asDetail) {
                    EXPECT_EQ(tabOrder(&d, boxes), QStringLiteral("Edit57,Edit58,Edit55,Edit56"));
                    // 结帐方式 ends the second row, the partner's and the staff
                    // boxes make the third, the warehouse begins the fourth
                    EXPECT_EQ(standingOrder(&d, {"ComboBox92", "Edit55", "Edit56", "Edit57", "Edit58", "ComboBox120"}),
                              QStringLiteral("ComboBox92,Edit55,Edit56,Edit57,Edit58,ComboBox120"));
                    EXPECT_EQ(tabOrder(&d, {"ComboBox92", "Edit55", "Edit57", "ComboBox120"}),
                              QStringLiteral("ComboBox92,Edit57,Edit55,ComboBox120"));
                    // the keys as an operator types them: Tab from 结帐方式 on, Shift+Tab back
                    if (detail && (code == QLatin1String("zsd") || code == QLatin1String("jrd")))
                        EXPECT_EQ(tabbedBoxes(d, "ComboBox92", 6), QStringLiteral("Edit57,Edit58,Edit55,Edit56,ComboBox120|"
                                                                           "Edit56,Edit55,Edit58,Edit57,ComboBox92"));
                }
            });
        }
    }
    EXPECT_EQ(seen, 16);
}

// The detail dialogs' drop-downs (and both dialogs of gifts and outside
// processing) open their list as the operator types, 20 rows high; the
// loans' summary dialogs have plain drop-downs.
TEST_F(PartnerStockReports, DialogDropDownsOpenOnTyping)
{
    for (const auto &[name, drops] :
         {std::pair{"sp_jrdmx_frm", true}, std::pair{"sp_zsdhz_frm", true}, std::pair{"sp_jcdhz_frm", false}}) {
        ReportWindow *w = open(name);
        query(w, [name, drops](ReportQueryDialog &d) {
            d.show();
            EXPECT_EQ(qvtest::typingOpensList(d.comboBox(QStringLiteral("ComboBox120")), QStringLiteral("甲")), drops)
                << name;
            EXPECT_EQ(qvtest::typingOpensList(d.comboBox(QStringLiteral("ComboBox51")), QStringLiteral("Y")), drops)
                << name;
        });
    }
}

// Rights: export without pictures alone offers only its item; print,
// design, export and restore through the shipped template; every window is
// bound to its menu action.
TEST_F(PartnerStockReports, RightsPrintAndMenu)
{
    qv_register_reports_windows();
    const QList<qv::reports::ReportDecl> reports = qv::reports::partnerStockReports();
    EXPECT_EQ(reports.size(), 16);
    for (const qv::reports::ReportDecl &d : reports) {
        EXPECT_TRUE(qv::isActionRegistered(d.action)) << d.action.toStdString();
        EXPECT_EQ(qv::windowInstanceFor(d.action), d.name);
    }

    move("zsd", "Z01", "YN", {"G1/个/3/36"});
    qv::ReportHost host(nullptr);
    qv::setReportHost(&host);
    for (const char *name : {"sp_zsdmx_frm", "sp_zsdhz_frm"}) {
        ReportWindow *w = open(name);
        SCOPED_TRACE(name);
        query(w);
        printExportRestore(w, QStringLiteral("螺丝"), host);
    }

    cur_user.czybh = QStringLiteral("00009");
    cur_user.czyqx = QStringLiteral("06b6f2k4z_0,06b6f3k5z_0");
    cur_sz.sptp = 1;
    ReportWindow *w = open("sp_zsdmx_frm");
    EXPECT_EQ(commandsShown(w), QStringLiteral("NNYN"));
    EXPECT_TRUE(w->N63->isVisible());
    EXPECT_FALSE(w->N64->isVisible());
    EXPECT_EQ(w->N63->text(), QStringLiteral("赠送单明细表(无默认图)"));
}

} // namespace
