// What the report frame offers every declaration beyond its columns: the
// document-kind box with its chooser, the staff-role group, the region and
// industry boxes, the row colour list, per-column title strips and columns
// hidden by a setting, the declared opening and tool buttons, and running a
// large report without reading it whole (first block, footers from one
// aggregate, ordering by the titles, a lost connection) and a grouped one
// read whole; the fixed kind test against LIKE on the number.
#include "reports/report_fixture.h"

#include "platform/dataset/dataset.h"
#include "platform/db/db.h"
#include "platform/grid/datagrid.h"
#include "registers/flat_register.h"
#include "registers/tree_register.h"
#include "reports/report_registry.h"
#include "goods/sp_sp_tssx_find.h"
#include "shell/sp_tssx_defs.h"
#include "reports/goods_line_report.h"
#include "shell/checked_date_edit.h"
#include "shell/name_list_condition.h"
#include "shell/sp_main.h"
#include "shell/sql_where.h"

#include <QAbstractItemView>
#include <QMap>
#include <QSet>
#include <QComboBox>
#include <QCompleter>
#include <QCoreApplication>
#include <QDateEdit>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRadioButton>
#include <QScrollBar>
#include <QToolButton>
#include <QLayout>

#include <algorithm>
#include <optional>

void qv_register_sales_windows();

namespace {

using qv::reports::ReportDecl;
using qv::reports::ReportWindow;

class FrameTest : public ReportFixture {
protected:
    void SetUp() override
    {
        ReportFixture::SetUp();
        // one document of each kind; XC1 with S1 张三 as 主管 and S2 李四 as
        // 开发员, XT1 with S2 李四 as 业务员; K1 in 上海 (under 华东) and in
        // 零售 (under 商业), K2 in 华北 and 批发
        run("insert into sp_dqb (dqbh, dqmc) values ('00000001', '华东'), ('000000010001', '上海'),"
            " ('00000002', '华北');"
            "insert into sp_hyb (hybh, hymc) values ('00000001', '商业'), ('000000010001', '零售'),"
            " ('00000002', '批发');"
            "insert into sp_wldwb (wldwbh, wldwmc, ty, dqbh, hybh) values"
            " ('K1', '东方', 'N', '000000010001', '000000010001'), ('K2', '西城', 'N', '00000002', '00000002');"
            "insert into sp_xschb (djbh, kdrq, wldwbh, zrbh, zrxm, kfybh, kfyxm, ywybh, ywyxm, ze, sfsh, sfzf) values"
            " ('CJ1', now(), 'K1', '', '', '', '', '', '', 1, 'Y', 'N'),"
            " ('CT1', now(), 'K1', '', '', '', '', '', '', 2, 'Y', 'N'),"
            " ('CH1', now(), 'K2', '', '', '', '', '', '', 3, 'Y', 'N'),"
            " ('XC1', now(), 'K1', 'S1', '张三', 'S2', '李四', '', '', 4, 'Y', 'N'),"
            " ('XT1', now(), 'K2', '', '', '', '', 'S2', '李四', 5, 'Y', 'N'),"
            " ('XH1', now(), 'K2', '', '', '', '', '', '', 6, 'Y', 'N')");
    }

    /// The documents with their partners' region and industry, every box
    /// of the frame in its dialog.
    static ReportDecl documents()
    {
        ReportDecl d = qv::reports::namedReport("sp_kjtest_frm", "单据测试表", "", "", "05zz");
        d.columns = {{"djbh", "单据编号", 100}, {"ze", "总额", 80}};
        d.formats.sumJe = "ze";
        d.statement = [](const QString &where) {
            return QStringLiteral("select a.djbh, a.ze from sp_xschb as a left join sp_wldwb as e"
                                  " on e.wldwbh = a.wldwbh%1 order by a.djbh")
                .arg(where);
        };
        d.boxes = {qv::reports::staffRoleBox(), qv::reports::regionBox("e.dqbh", "SpeedButton4"),
                   qv::reports::industryBox("e.hybh", "SpeedButton3"),
                   qv::reports::kindBox(qv::reports::purchaseKinds())};
        return d;
    }

    ReportWindow *openWindow(const ReportDecl &d)
    {
        window = std::make_unique<ReportWindow>(d);
        return window.get();
    }

    QStringList numbers(ReportWindow *w) { return rows(w, {"djbh"}); }
};

// --- the document-kind box ------------------------------------------------------------------

TEST(FrameKindList, NamesBecomeTheirPrefixesAndMalformedListsAreRefused)
{
    const auto purchase = qv::reports::purchaseKinds().kinds;
    const auto sales = qv::reports::salesKinds().kinds;
    struct Case {
        const char *text;
        bool sales;
        bool wellFormed;
        const char *condition; ///< the where text
        QVariantList values;
    };
    const Case cases[] = {
        {"/采购进货/采购退货/", false, true, " where (a.djbh like :p1 or a.djbh like :p2)", {"CJ%", "CT%"}},
        {"\\采购换货\\", false, true, " where (a.djbh not like :p1)", {"CH%"}},
        {"\\采购换货\\采购进货\\", false, true, " where (a.djbh not like :p1 and a.djbh not like :p2)",
         {"CJ%", "CH%"}},
        {"采购退货", false, true, " where a.djbh like :p1", {"CT%"}},
        {"进货", false, true, " where 1=2", {}},
        {"/", false, true, "", {}},
        {"/abc/", false, true, "", {}},
        {"/采购进货\\采购退货/", false, true, "", {}}, // both separators: a "/" list naming neither
        {"/采购进货", false, false, "", {}},
        {"采购退货/", false, false, "", {}},
        {"/销售退货/销售出货/", true, true, " where (a.djbh like :p1 or a.djbh like :p2)", {"XC%", "XT%"}},
        {"\\销售换货\\", true, true, " where (a.djbh not like :p1)", {"XH%"}},
        {"销售出货", true, true, " where a.djbh like :p1", {"XC%"}},
        {"\\销售出货", true, false, "", {}},
        {"", true, true, "", {}},
    };
    for (const Case &c : cases) {
        qv::SqlWhere where;
        EXPECT_EQ(qv::kindListCondition(where, "a.djbh", QString::fromUtf8(c.text), c.sales ? sales : purchase),
                  c.wellFormed)
            << c.text;
        if (!c.wellFormed)
            continue;
        QVariantList values; // p1, p2 … in the order they stand in the text
        for (int i = 1; i <= where.params().size(); ++i)
            values << where.params().value(QStringLiteral("p%1").arg(i));
        EXPECT_EQ(where.text(), QString::fromUtf8(c.condition)) << c.text;
        EXPECT_EQ(values, c.values) << c.text;
    }
}

// The fixed kind test of the reports over a header shared by kinds finds the
// documents LIKE finds on the citext number, whatever the letters' case.
TEST_F(FrameTest, KindPrefixTestFindsWhatLikeFindsOnTheNumber)
{
    run("insert into sp_cgjhb (djbh) values ('CJ0001'), ('cj0002'), ('Cj0003'), ('CT0004'), ('ct0005'), ('CH0006'),"
        " ('XCJ007'), ('C'), ('')");
    for (const char *prefix : {"CJ", "CT", "CH", "XC"}) {
        const QString kind = QString::fromLatin1(prefix);
        auto numbers = [this](const QString &test, const QVariant &value) {
            return qv::scalar(db(),
                              QStringLiteral("select string_agg(a.djbh::text, ',' order by a.djbh::text)"
                                             " from sp_cgjhb as a where %1")
                                  .arg(test),
                              {{"p1", value}})
                .toString();
        };
        QString test = qv::reports::kindPrefixTest();
        EXPECT_EQ(
            numbers(test.replace(QStringLiteral(":%1"), QStringLiteral(":p1")), qv::reports::kindPrefixValue(kind)),
            numbers(QStringLiteral("a.djbh like :p1"), kind + QLatin1Char('%')))
            << prefix;
    }
}

TEST_F(FrameTest, KindBoxFiltersTheReportAndARefusalKeepsTheRows)
{
    ReportWindow *w = openWindow(documents());
    struct Case {
        const char *text;
        QStringList found;
    };
    const Case cases[] = {
        {"/采购进货/采购退货/", {"CJ1", "CT1"}},
        {"\\采购换货\\", {"CJ1", "CT1", "XC1", "XH1", "XT1"}},
        {"采购退货", {"CT1"}},
        {"进货", {}},
        {"/abc/", {"CH1", "CJ1", "CT1", "XC1", "XH1", "XT1"}},
    };
    for (const Case &c : cases) {
        rec().clear();
        query(w, [&c](ReportQueryDialog &d) { type(d, "ComboBox78", QString::fromUtf8(c.text)); });
        EXPECT_TRUE(rec().texts().isEmpty()) << c.text;
        EXPECT_EQ(numbers(w), c.found) << c.text;
    }
    const int runs = w->queryDialog()->runs();
    for (const char *text : {"/采购进货", "采购退货/"}) {
        rec().clear();
        query(w, [text](ReportQueryDialog &d) { type(d, "ComboBox78", QString::fromUtf8(text)); });
        EXPECT_EQ(rec().texts(), QStringList{"采购单据不规范!"}) << text;
        EXPECT_EQ(numbers(w), (QStringList{"CH1", "CJ1", "CT1", "XC1", "XH1", "XT1"})) << text;
    }
    EXPECT_EQ(w->queryDialog()->runs(), runs);
}

// Both kind choosers list fixed kinds: a failed sorting set-up closes them
// (what the closing does: the choosers' own test in the registers).
TEST_F(FrameTest, KindChoosersCloseWhenTheirSortingCannotBeSetUp)
{
    for (const qv::reports::KindListBox *kinds : {&qv::reports::purchaseKinds(), &qv::reports::salesKinds()}) {
        SCOPED_TRACE(kinds->chooserName.toStdString());
        ReportDecl d = documents();
        d.boxes = {qv::reports::kindBox(*kinds)};
        ReportWindow *w = openWindow(d);
        query(w);
        QString name;
        std::optional<qv::FlatChooser::SortFailure> failure;
        rec().onModal = [&](QDialog *dlg) {
            if (auto *c = qobject_cast<qv::FlatChooser *>(dlg)) {
                name = c->objectName();
                failure = c->sortFailure();
            }
            return 0;
        };
        w->queryDialog()->pickerClick("ComboBox78");
        rec().onModal = nullptr;
        EXPECT_EQ(name, kinds->chooserName);
        EXPECT_EQ(failure, qv::FlatChooser::SortFailure::Closes);
    }
}

TEST_F(FrameTest, KindChooserAnswersIntoTheBoxAndKeepsItsTicksWhileTheDialogIsOpen)
{
    ReportWindow *w = openWindow(documents());
    query(w);
    ReportQueryDialog *d = w->queryDialog();
    auto tick = [](qv::FlatChooser *c, const QStringList &names) {
        qv::Dataset &ds = c->ClientDataSet1;
        for (ds.first(); !ds.eof(); ds.next())
            if (names.contains(ds.str("cgdj")))
                ds.setValue("checkbox", true);
        ds.post();
    };
    QStringList shown;
    rec().onModal = [&](QDialog *dlg) {
        auto *c = qobject_cast<qv::FlatChooser *>(dlg);
        if (!c)
            return 0;
        EXPECT_EQ(c->objectName(), "sp_find_cgdj_select_frm");
        EXPECT_EQ(c->windowTitle(), "选择采购单据");
        shown.clear();
        for (c->ClientDataSet1.first(); !c->ClientDataSet1.eof(); c->ClientDataSet1.next())
            shown << c->ClientDataSet1.str("cgdj") + (c->ClientDataSet1.value("checkbox").toBool() ? "*" : "");
        tick(c, {"采购进货", "采购换货"});
        c->SpeedButton1Click();
        return 1;
    };
    d->pickerClick("ComboBox78");
    EXPECT_EQ(shown, (QStringList{"采购进货", "采购退货", "采购换货"}));
    EXPECT_EQ(d->comboBox("ComboBox78")->currentText(), "/采购进货/采购换货/");
    ASSERT_TRUE(d->SpeedButton1Click());
    EXPECT_EQ(numbers(w), (QStringList{"CH1", "CJ1"}));

    // shown again: the ticks stand; 不包含 gives a none-of list
    rec().onModal = [&](QDialog *dlg) {
        auto *c = qobject_cast<qv::FlatChooser *>(dlg);
        if (!c)
            return 0;
        shown.clear();
        for (c->ClientDataSet1.first(); !c->ClientDataSet1.eof(); c->ClientDataSet1.next())
            shown << c->ClientDataSet1.str("cgdj") + (c->ClientDataSet1.value("checkbox").toBool() ? "*" : "");
        c->exclude->setChecked(true);
        c->SpeedButton1Click();
        return 1;
    };
    d->pickerClick("ComboBox78");
    rec().onModal = nullptr;
    EXPECT_EQ(shown, (QStringList{"采购进货*", "采购退货", "采购换货*"}));
    EXPECT_EQ(d->comboBox("ComboBox78")->currentText(), "\\采购进货\\采购换货\\");

    // closing the dialog frees the chooser
    d->reject();
    EXPECT_EQ(d->findChild<qv::FlatChooser *>("sp_find_cgdj_select_frm"), nullptr);
}

// --- the staff-role group, region and industry ----------------------------------------------

TEST_F(FrameTest, StaffRoleGroupMatchesAnySlotWithNumberAndNameInOne)
{
    ReportWindow *w = openWindow(documents());
    struct Case {
        const char *number, *name;
        QStringList found;
    };
    const Case cases[] = {
        {"S1", "", {"XC1"}},               // 主管 alone
        {"S2", "", {"XC1", "XT1"}},        // 开发员 of one, 业务员 of the other
        {"", "李四", {"XC1", "XT1"}},
        {"S2", "李四", {"XC1", "XT1"}},    // both in one slot of each
        {"S1", "李四", {}},                // 主管's number with 开发员's name: two slots
        {"S3", "", {}},
    };
    for (const Case &c : cases) {
        query(w, [&c](ReportQueryDialog &d) {
            type(d, "Edit2", QString::fromUtf8(c.number));
            type(d, "Edit3", QString::fromUtf8(c.name));
        });
        EXPECT_EQ(numbers(w), c.found) << c.number << "/" << c.name;
    }
    EXPECT_NE(w->queryDialog()->pickerButton("Edit2"), nullptr);
    EXPECT_EQ(w->queryDialog()->pickerButton("Edit2")->objectName(), "SpeedButton5");
}

TEST_F(FrameTest, RegionAndIndustryKeepThePickedCodeWithItsSubNodesAndTheRootClears)
{
    ReportWindow *w = openWindow(documents());
    query(w);
    ReportQueryDialog *d = w->queryDialog();
    struct Case {
        const char *box, *picker, *code, *shown;
        QStringList found;
    };
    const Case cases[] = {
        {"Edit60", "sp_dqselect_frm", "00000001", "华东", {"CJ1", "CT1", "XC1"}}, // 上海 lies under 华东
        {"Edit60", "sp_dqselect_frm", "00000002", "华北", {"CH1", "XH1", "XT1"}},
        {"Edit60", "sp_dqselect_frm", "0000", "", {"CH1", "CJ1", "CT1", "XC1", "XH1", "XT1"}},
        {"Edit61", "sp_hyselect_frm", "00000001", "商业", {"CJ1", "CT1", "XC1"}},
        {"Edit61", "sp_hyselect_frm", "000000010001", "零售", {"CJ1", "CT1", "XC1"}},
        {"Edit61", "sp_hyselect_frm", "0000", "", {"CH1", "CJ1", "CT1", "XC1", "XH1", "XT1"}},
    };
    for (const Case &c : cases) {
        QString pickerName;
        rec().onModal = [&](QDialog *dlg) {
            auto *p = qobject_cast<qv::TreeRegisterPicker *>(dlg);
            if (!p)
                return 0;
            pickerName = p->objectName();
            p->frame()->selectCode(QString::fromLatin1(c.code));
            p->SpeedButton6Click();
            return 1;
        };
        d->pickerClick(QString::fromLatin1(c.box));
        rec().onModal = nullptr;
        EXPECT_EQ(pickerName, QString::fromLatin1(c.picker));
        EXPECT_EQ(d->lineEdit(QString::fromLatin1(c.box))->text(), QString::fromUtf8(c.shown));
        EXPECT_TRUE(d->lineEdit(QString::fromLatin1(c.box))->isReadOnly());
        ASSERT_TRUE(d->SpeedButton1Click());
        EXPECT_EQ(numbers(w), c.found) << c.box << " " << c.code;
    }
}

// --- rows, columns and the opening --------------------------------------------------------

TEST_F(FrameTest, RowColoursAreAnOrderedListTheLastMatchWinning)
{
    ReportDecl d = documents();
    d.rowColours = qv::reports::RowColours::ApprovedVoid;
    d.colourRules = {{"sfone", "Y", Qt::green}, {"spty", "Y", Qt::red}};
    ReportWindow *w = openWindow(d);
    qv::Dataset rows;
    for (const char *f : {"sfsh", "sfzf", "sfone", "spty"})
        rows.addField(QString::fromLatin1(f), qv::FieldType::String);
    rows.createDataset();
    struct Case {
        const char *flags; ///< sfsh, sfzf, sfone, spty
        QColor colour;
    };
    const Case cases[] = {
        {"NNNN", QColor()},       {"YNNN", QColor(Qt::blue)}, {"YYNN", QColor(Qt::red)},
        {"YYYN", QColor(Qt::green)}, // void and completed: green
        {"NNYN", QColor(Qt::green)}, {"YNYY", QColor(Qt::red)}, {"yNNN", QColor(Qt::blue)},
    };
    for (const Case &c : cases) {
        rows.append();
        for (int i = 0; i < 4; ++i)
            rows.setValue(rows.fieldAt(i)->name(), QString(QLatin1Char(c.flags[i])));
        rows.post();
    }
    for (int i = 0; i < int(std::size(cases)); ++i)
        EXPECT_EQ(w->rowColour(rows, i), cases[i].colour) << cases[i].flags;
}

TEST_F(FrameTest, StripLengthsPerColumnAndSettingHiddenColumnsHoldAfterGridColumns)
{
    cur_sz.bbmc = 0;
    ReportDecl d = documents();
    d.statement = [](const QString &where) {
        return QStringLiteral("select a.djbh, a.ze, a.ze as sumwqsje, a.ze as sumcbje, a.ze as jfzfje, a.bbmc"
                              " from sp_xschb as a%1 order by a.djbh")
            .arg(where);
    };
    d.columns = {{"djbh", "单据编号", 100}, {"sumwqsje", "本位币未去税|金额", 80}, {"sumcbje", "本位币|成本额", 80},
                 {"jfzfje", "积分支付金额", 80}, {"bbmc", "交易币别", 60}, {"ze", "总额", 80}};
    d.currencyHidden = {"bbmc"};
    d.currencyStripped = {"sumwqsje"};
    d.currencyStrip = 3;
    d.strippedTitles = {{"sumcbje", 4}};
    d.settingHidden = {{"jfzfje", [] { return cur_sz.jf_kyyzf_xschb == QLatin1String("Y"); }}};
    for (const char *setting : {"Y", "N"}) {
        cur_sz.jf_kyyzf_xschb = QString::fromLatin1(setting);
        ReportWindow *w = openWindow(d);
        for (int pass = 0; pass < 2; ++pass) { // at creation, then after 网格列
            EXPECT_EQ(title(w, "sumwqsje"), "未去税|金额");
            EXPECT_EQ(title(w, "sumcbje"), "成本额");
            EXPECT_FALSE(shown(w, "bbmc"));
            EXPECT_EQ(shown(w, "jfzfje"), *setting == 'N') << setting << " pass " << pass;
            EXPECT_EQ(w->DBGridEh1->frozenColumns(), 2);
            w->SpeedButton_wglClick();
        }
    }
    cur_sz.bbmc = 1;
    ReportWindow *w = openWindow(d);
    EXPECT_EQ(title(w, "sumcbje"), "本位币|成本额");
    EXPECT_TRUE(shown(w, "bbmc"));
}

TEST_F(FrameTest, OpeningLimitButtonsGoodsViewAndAttributeMode)
{
    ReportDecl d = documents();
    d.firstRows = " where a.sfsh = 'Y' ";
    d.firstRowsLimit = 2;
    d.goodsView = false;
    d.queryAttributeMode.clear();
    d.buttons = {{.name = "SpeedButton11", .caption = "全部&A", .right = "k7", .where = " where 1=1 ", .limit = 4},
                 {.name = "SpeedButton12", .caption = "坏&B", .right = "k8", .where = " where a.nosuchcolumn = 1 "}};
    ReportWindow *w = openWindow(d);
    EXPECT_EQ(numbers(w), (QStringList{"CH1", "CJ1"}));
    EXPECT_EQ(w->Panel99, nullptr);
    w->DBGridEh1CellClick(); // nothing to follow

    // the declared buttons stand before 查询 and carry their rights
    ASSERT_NE(w->button("SpeedButton11"), nullptr);
    const QList<QToolButton *> bar = w->SpeedButton1->parentWidget()->findChildren<QToolButton *>();
    EXPECT_LT(bar.indexOf(w->button("SpeedButton11")), bar.indexOf(w->SpeedButton1));
    EXPECT_EQ(w->button("SpeedButton11")->text(), "全部&A");

    w->buttonClick("SpeedButton11");
    EXPECT_EQ(numbers(w), (QStringList{"CH1", "CJ1", "CT1", "XC1"}));
    rec().clear();
    w->buttonClick("SpeedButton12");
    // a declared button catches nothing: the error display with the server's text
    ASSERT_EQ(rec().messages.size(), 1);
    EXPECT_EQ(rec().messages.first().kind, qv::Message::Error);
    EXPECT_TRUE(rec().last().startsWith("发生如下异常：\n")) << rec().last().toStdString();
    EXPECT_TRUE(rec().last().contains("nosuchcolumn")) << rec().last().toStdString();
    EXPECT_EQ(numbers(w), (QStringList{"CH1", "CJ1", "CT1", "XC1"}));

    sp_main_frm->tssx_bs = "sp";
    query(w);
    EXPECT_EQ(sp_main_frm->tssx_bs, "sp"); // an empty queryAttributeMode leaves it

    cur_user.czybh = "00001";
    cur_user.czyqx = "05zzk7z_0";
    window.reset();
    w = openWindow(d);
    EXPECT_TRUE(w->button("SpeedButton11")->isVisibleTo(w));
    EXPECT_FALSE(w->button("SpeedButton12")->isVisibleTo(w));
}

// A declared button stands on the bar where its report puts it: after the
// frame button its `after` names, first where it names none. Every report
// that declares buttons is in the table, its bar as captions left to right;
// the buttons keep their own rights wherever they stand.
TEST_F(FrameTest, DeclaredButtonsStandWhereTheirReportPutsThem)
{
    const auto captions = [](ReportWindow *w) {
        QStringList out;
        QLayout *bar = w->SpeedButton1->parentWidget()->layout();
        for (int i = 0; i < bar->count(); ++i)
            if (auto *b = qobject_cast<QToolButton *>(bar->itemAt(i)->widget()))
                out << b->text();
        return out.join(QLatin1Char(' '));
    };
    const QMap<QString, QString> bars = {
        {"sp_kcbj_frm", "全部&A 查询&F 打印&P 导出&C 网格列&T 帮助&K 退出&Q"},
        {"sp_kcbj2_frm", "全部&A 查询&F 打印&P 导出&C 网格列&T 帮助&K 退出&Q"},
        {"sp_spkccbfxb_frm", "全部&A 查询&F 打印&P 导出&C 网格列&T 帮助&K 退出&Q"},
        {"sp_spcgjhfxb_frm", "全部&A 查询&F 打印&P 导出&C 网格列&T 帮助&K 退出&Q"},
        {"sp_spkclsls_frm", "查询&F 打印&P 导出&C 批量删除&A 网格列&T 帮助&K 退出&Q"},
    };
    QStringList declaring;
    for (const ReportDecl &d : qv::reports::declaredReports()) {
        if (d.buttons.isEmpty())
            continue;
        declaring << d.name;
        SCOPED_TRACE(d.name.toStdString());
        EXPECT_EQ(captions(openWindow(d)), bars.value(d.name));
    }
    EXPECT_EQ(declaring.size(), bars.size()) << declaring.join(' ').toStdString();

    // at each place in declaration order; a place the bar lacks puts it last
    ReportDecl d = documents();
    d.buttons = {{.name = "SpeedButton18", .caption = "后&B", .right = "k8", .after = "SpeedButton78"},
                 {.name = "SpeedButton11", .caption = "全部&A", .right = "k7"},
                 {.name = "SpeedButton19", .caption = "再&D", .right = "k7", .after = "SpeedButton78"},
                 {.name = "SpeedButton20", .caption = "末&E", .right = "k7", .after = "SpeedButton82"}};
    d.look.open = qv::reports::ReportLook::None; // no 查看
    cur_user.czybh = "00001";
    cur_user.czyqx = "05zzk7z_0";
    ReportWindow *w = openWindow(d);
    EXPECT_EQ(captions(w), "全部&A 查询&F 打印&P 导出&C 后&B 再&D 网格列&T 帮助&K 退出&Q 末&E");
    EXPECT_FALSE(w->button("SpeedButton18")->isVisibleTo(w));
    for (const char *name : {"SpeedButton11", "SpeedButton19", "SpeedButton20"})
        EXPECT_TRUE(w->button(name)->isVisibleTo(w)) << name;
}

// A report's query dialog offers the attributes its statement can test, by
// the report's query mode: the goods-entered ones ("sp"), those and the
// warehouse-distinguished ones ("djhz"), or all ("djmx"); with none of its
// mode defined the attribute rows are hidden.
TEST_F(FrameTest, AttributeRowsOfferTheAttributesOfTheReportsMode)
{
    const QMap<QString, QStringList> offered{{"sp", {"产地"}}, {"djhz", {"批号", "产地"}}, {"djmx", {"批号", "颜色", "产地"}}};
    auto hasAttributeRows = [](const ReportDecl &d) {
        return std::any_of(d.queryRows.begin(), d.queryRows.end(), [](const qv::docs::DocQueryRow &r) {
            return r.match == qv::docs::QueryMatch::Attributes;
        });
    };
    auto check = [&](bool allDefined) {
        QSet<QString> modes;
        for (const ReportDecl &d : qv::reports::declaredReports()) {
            if (!hasAttributeRows(d) || d.queryAttributeMode.isEmpty())
                continue;
            SCOPED_TRACE(d.name.toStdString());
            sp_main_frm->tssx_bs = QStringLiteral("djmx");
            ReportQueryDialog q(d, {}, nullptr);
            auto *frame = q.findChild<Tsp_sp_tssx_find_frm *>();
            ASSERT_NE(frame, nullptr);
            QStringList names = frame->attributeNames();
            QStringList expected = allDefined ? offered.value(d.queryAttributeMode)
                                              : (d.queryAttributeMode == QLatin1String("djmx") ? QStringList{"颜色"}
                                                                                            : QStringList{});
            names.sort();
            expected.sort();
            EXPECT_EQ(names, expected) << d.queryAttributeMode.toStdString();
            EXPECT_EQ(q.findChild<QWidget *>(QStringLiteral("Panel_zdyl"))->isHidden(), expected.isEmpty());
            modes << d.queryAttributeMode;
        }
        EXPECT_EQ(modes, (QSet<QString>{"sp", "djhz", "djmx"}));
    };
    // only an attribute entered in the documents: the goods reports offer none
    defineAttributes({{"zd0002", "颜色", "文字(100以内)", "", kTssxLine}});
    check(false);
    defineAttributes({{"zd0001", "批号", "文字(100以内)", "ck", kTssxWarehouse},
                      {"zd0003", "产地", "文字(100以内)", "sp", kTssxGoods}});
    check(true);
}

// The barcode box finds a goods by its own barcode or by an extra one;
// typed % keeps its LIKE meaning, a typed quote is a value.
TEST_F(FrameTest, BarcodeBoxTestsOwnAndExtraBarcodes)
{
    run("insert into sp_spb (spbh, spmc, sptxm) values ('B1', '一', '6901'), ('B2', '二', '7002'),"
        " ('B3', '三', 'x''y');"
        "insert into sp_sp_sptxmb (spbh, sptxm) values ('B2', '6955'), ('B2', '6966');");
    ReportDecl d = qv::reports::namedReport("sp_kjtxm_frm", "条码测试表", "", "", "05zz");
    d.columns = {{"spbh", "商品编号", 60}};
    d.statement = [](const QString &where) {
        return QStringLiteral("select hh.spbh from sp_spb as hh%1 order by hh.spbh").arg(where);
    };
    d.boxes = {qv::reports::barcodeBox()};
    ReportWindow *w = openWindow(d);
    const std::pair<const char *, const char *> cases[] = {
        {"69", "B1,B2"}, {"955", "B2"}, {"70", "B2"}, {"6%1", "B1"}, {"x'y", "B3"}, {"", "B1,B2,B3"}, {"zz", ""}};
    for (const auto &[typed, found] : cases) {
        query(w, [typed](ReportQueryDialog &q) { type(q, "Edit32", QString::fromUtf8(typed)); });
        EXPECT_EQ(rows(w, {"spbh"}).join(','), QString::fromLatin1(found)) << typed;
    }
}

// --- running a large report ---------------------------------------------------------------

class FrameRunTest : public ReportFixture {
protected:
    /// `n` rows: id 1…n and je = id / 4, with a text column that is empty
    /// for every third row.
    static ReportDecl numbersReport(int n)
    {
        ReportDecl d = qv::reports::namedReport("sp_kjrun_frm", "大报表", "", "", "05zz");
        d.columns = {{"id", "编号", 60}, {"je", "金额", 80}, {"mc", "名称", 80}};
        d.formats = {.je = "je", .sumJe = "je"};
        d.statement = [n](const QString &where) {
            return QStringLiteral("select g as id, cast(g as numeric) / 4 as je,"
                                  " case when g % 3 = 0 then null else 'N' || g end as mc"
                                  " from generate_series(1, %1) as g%2 order by g")
                .arg(n)
                .arg(where);
        };
        d.firstRows = " where 1=1 ";
        return d;
    }

    QString footer(ReportWindow *w, const char *field, int row)
    {
        qv::DataGrid *g = w->DBGridEh1;
        return g->footerText(g->columnByField(QString::fromLatin1(field))->index(), row);
    }
};

TEST_F(FrameRunTest, FirstBlockShowsBeforeTheRestAndFootersComeFromOneAggregate)
{
    window = std::make_unique<ReportWindow>(numbersReport(100000));
    ReportWindow *w = window.get();
    qv::Dataset &ds = w->ADOQuery1;
    EXPECT_LT(ds.loadedCount(), 100000);
    EXPECT_TRUE(w->canFetchMore());
    // the footers are final at once and reading them reads no rows
    EXPECT_EQ(footer(w, "id", 1), "100000");
    EXPECT_EQ(footer(w, "je", 1), "1,250,012,500.00");
    EXPECT_TRUE(w->canFetchMore());
    EXPECT_LT(ds.loadedCount(), 100000);
    // scrolling on reads the next block
    const int first = ds.loadedCount();
    w->fetchMoreRows();
    EXPECT_EQ(ds.loadedCount(), 2 * first);
    EXPECT_EQ(ds.valueAt(2 * first - 1, ds.fieldIndex("id")).toInt(), 2 * first);

    // a title click runs the statement again in that order; missing values
    // first going up, last going down
    const int mc = w->DBGridEh1->columnByField("mc")->index();
    w->DBGridEh1->toggleSortMarker(mc);
    EXPECT_TRUE(ds.value("mc").isNull());
    EXPECT_TRUE(w->canFetchMore());
    w->DBGridEh1->toggleSortMarker(mc);
    EXPECT_EQ(ds.str("mc"), "N99998"); // text order, descending
    EXPECT_EQ(footer(w, "je", 1), "1,250,012,500.00");
    const int je = w->DBGridEh1->columnByField("je")->index();
    w->DBGridEh1->toggleSortMarker(je);
    w->DBGridEh1->toggleSortMarker(je);
    EXPECT_EQ(ds.num("je"), 25000);
}

// Closed with rows still to read and its grid scrolled down, the window's
// handlers end with it: the grid emptied as the window's children go moves
// its scroll bar, which reaches no handler of a window already half gone
// (its own handler would read the next block from the query the window
// freed; under the sanitizers a use of the destroyed window).
TEST_F(FrameRunTest, ClosingWithRowsToReadFetchesNothingFromTheFreedQuery)
{
    window = std::make_unique<ReportWindow>(numbersReport(100000));
    ReportWindow *w = window.get();
    w->resize(600, 400);
    w->show();
    qvtest::pump();
    ASSERT_TRUE(w->canFetchMore());
    QScrollBar *bar = w->DBGridEh1->verticalScrollBar();
    bar->setValue(bar->maximum() / 2); // short of the end: nothing fetched yet
    ASSERT_GT(bar->value(), 0);
    ASSERT_TRUE(w->canFetchMore());
    // what the scroll bar says once the window's own part has gone
    int signalledWhileGoing = 0;
    QObject *raw = w;
    QObject::connect(bar, &QScrollBar::valueChanged, bar, [raw, &signalledWhileGoing] {
        if (!qobject_cast<ReportWindow *>(raw))
            ++signalledWhileGoing;
    });
    window.reset();
    EXPECT_EQ(signalledWhileGoing, 0) << "the grid signalled as the window's children went";
    EXPECT_EQ(qvtest::clientSessionsSettled(db(), 0), 0);
}

TEST_F(FrameRunTest, RowsLeftToTheServerAreStoppedByTheNextQueryAndByClosing)
{
    // a column costly to compute: the first block comes at once, the rest
    // takes the server seconds to keep; the footers' aggregate never
    // computes the column
    ReportDecl d = numbersReport(0);
    d.firstRows.clear();
    d.statement = [](const QString &where) {
        return QStringLiteral("select g as id, cast(g as numeric) / 4 as je,"
                              " (select count(*) from generate_series(1, 20000 + g % 2))::text as mc"
                              " from generate_series(1, 200000) as g%1")
            .arg(where);
    };
    window = std::make_unique<ReportWindow>(d);
    ReportWindow *w = window.get();
    w->reopen(d.statement(" where 1=1 "));
    EXPECT_TRUE(w->canFetchMore());
    EXPECT_EQ(footer(w, "id", 1), "200000");
    QElapsedTimer t;
    t.start();
    w->reopen(d.statement(" where g <= 10 "));
    // not waiting for the rows no one reads (minutes of the server's work)
    EXPECT_LT(t.elapsed(), 30000);
    EXPECT_EQ(w->ADOQuery1.loadedCount(), 10);
    EXPECT_FALSE(w->canFetchMore());
    EXPECT_EQ(footer(w, "id", 1), "10");
    EXPECT_EQ(footer(w, "je", 1), "13.75");

    w->reopen(d.statement(" where 1=1 "));
    t.restart();
    window.reset();
    EXPECT_LT(t.elapsed(), 30000);
    // neither of the window's connections is left on the server
    EXPECT_EQ(qvtest::clientSessionsSettled(db(), 0), 0);
}

// A grouped report (declared so) is read whole by one plain statement on the
// window's one connection: the same rows and footers as through the cursor,
// every row at once, the footers added up from them (amounts that binary
// fractions do not hold exactly among them).
TEST_F(FrameRunTest, AGroupedReportIsReadWholeWithTheCursorsRowsAndFooters)
{
    ReportDecl lines = numbersReport(0);
    lines.statement = [](const QString &where) {
        return QStringLiteral("select g as id, cast(g as numeric) / 10 + 0.01 as je,"
                              " case when g % 3 = 0 then null else 'N' || g end as mc"
                              " from generate_series(1, 3000) as g%1 order by g")
            .arg(where);
    };
    ReportDecl grouped = lines;
    grouped.grouped = true;
    auto cursorWindow = std::make_unique<ReportWindow>(lines);
    window = std::make_unique<ReportWindow>(grouped);
    ReportWindow *w = window.get();
    EXPECT_FALSE(w->canFetchMore());
    EXPECT_EQ(w->ADOQuery1.loadedCount(), 3000);
    auto shown = [this](ReportWindow *win) {
        while (win->canFetchMore())
            win->fetchMoreRows();
        QStringList out{footer(win, "id", 1), footer(win, "je", 1)};
        for (int i = 0; i < win->ADOQuery1.loadedCount(); ++i)
            out << win->ADOQuery1.valueAt(i, win->ADOQuery1.fieldIndex("je")).toString();
        return out;
    };
    for (const char *where : {" where 1=1 ", " where g <= 7 ", " where g % 7 = 3 ", " where g > 5000 "}) {
        cursorWindow->reopen(lines.statement(QString::fromLatin1(where)));
        w->reopen(grouped.statement(QString::fromLatin1(where)));
        EXPECT_FALSE(w->canFetchMore()) << where;
        EXPECT_EQ(shown(w), shown(cursorWindow.get())) << where;
    }
    EXPECT_EQ(footer(w, "id", 1), "0");
    w->reopen(grouped.statement(" where 1=1 "));
    EXPECT_EQ(footer(w, "je", 1), "450,180.00");
    // a title click sorts every row again; the footers stay
    const int je = w->DBGridEh1->columnByField("je")->index();
    w->DBGridEh1->toggleSortMarker(je);
    w->DBGridEh1->toggleSortMarker(je);
    EXPECT_EQ(w->ADOQuery1.num("je"), 300.01);
    EXPECT_EQ(w->ADOQuery1.loadedCount(), 3000);
    EXPECT_EQ(footer(w, "je", 1), "450,180.00");
    // the footers took no connection of their own
    cursorWindow.reset();
    EXPECT_EQ(qvtest::clientSessionsSettled(db(), 1), 1);
}

TEST_F(FrameRunTest, ExportReadsEveryRowFirst)
{
    window = std::make_unique<ReportWindow>(numbersReport(3000));
    ReportWindow *w = window.get();
    ASSERT_TRUE(w->canFetchMore());
    const QString base = m_home + QStringLiteral("/export");
    answerSaveDialog(base);
    w->SpeedButton78Click();
    rec().onModal = nullptr;
    EXPECT_FALSE(w->canFetchMore());
    EXPECT_EQ(w->ADOQuery1.loadedCount(), 3000);
    QFile exported(base + QStringLiteral(".htm"));
    ASSERT_TRUE(exported.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(exported.readAll()).contains(QStringLiteral("N2999")));
}

TEST_F(FrameRunTest, ALostConnectionFailsTheQueryAndTheNextOneRunsAgain)
{
    window = std::make_unique<ReportWindow>(numbersReport(2000));
    ReportWindow *w = window.get();
    // the report's own connection goes away
    EXPECT_GT(qvtest::terminateSessions(db()), 0);
    rec().clear();
    query(w);
    EXPECT_EQ(rec().texts(), QStringList{"查询过程中出现错误!"});
    EXPECT_EQ(w->ADOQuery1.str("id"), "1"); // the window keeps what it showed
    rec().clear();
    query(w, [](ReportQueryDialog &) {});
    EXPECT_TRUE(rec().texts().isEmpty()) << rec().texts().join('|').toStdString();
    EXPECT_EQ(footer(w, "id", 1), "2000");
}

// Enter on a choice of 执行情况 runs 确定 with that choice.
// A regrouped statement keeps its order (no title buttons); 查看 opens the row's
// family by its prefix among the declared table's families, nothing for another.
TEST_F(FrameTest, StatementOrderWithoutTitleButtonsAndLookByPrefix)
{
    qv_register_sales_windows();
    ReportDecl d = documents();
    d.titleSorting = false;
    d.closeName = QStringLiteral("SpeedButton13");
    d.look = {.open = qv::reports::ReportLook::ByPrefix, .table = QStringLiteral("sp_xschb")};
    ReportWindow *w = openWindow(d);
    for (int i = 0; i < w->DBGridEh1->columnCount(); ++i)
        EXPECT_FALSE(w->DBGridEh1->column(i)->titleButton());
    EXPECT_TRUE(w->DBGridEh1->sortLocal());
    EXPECT_EQ(w->SpeedButton5->objectName(), QStringLiteral("SpeedButton13"));
    ASSERT_TRUE(w->SpeedButton82);
    rec().clear();
    w->DBGridEh1DblClick();
    EXPECT_EQ(rec().texts(), QStringList{"没有要查看的数据!"});

    query(w);
    for (const auto &[number, opened] : {std::pair{"CJ1", ""}, std::pair{"XH1", "Tsp_xshhgladd_frm"}}) {
        ASSERT_TRUE(w->ADOQuery1.locate(QStringLiteral("djbh"), {QString::fromLatin1(number)}));
        rec().clear();
        rec().onModal = [](QDialog *) { return 0; };
        w->SpeedButton82Click();
        rec().onModal = nullptr;
        EXPECT_EQ(rec().modalClasses.join(','), QString::fromLatin1(opened)) << number;
    }
    EXPECT_FALSE(openWindow(documents())->SpeedButton82) << "no 查看 without a declared look";
}

TEST_F(FrameTest, EnterOnAnExecutionChoiceRunsTheQuery)
{
    run("update sp_xschb set sfone = 'Y' where djbh = 'XC1'");
    ReportDecl d = documents();
    d.boxes.clear();
    d.executionColumn = QStringLiteral("a.sfone");
    ReportWindow *w = openWindow(d);
    query(w);
    EXPECT_EQ(numbers(w).size(), 6);
    QRadioButton *done = w->queryDialog()->executionButton(1);
    ASSERT_NE(done, nullptr);
    done->setChecked(true);
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QCoreApplication::sendEvent(done, &enter);
    EXPECT_EQ(numbers(w), QStringList{"XC1"});
}

// An item list box: its chooser lists the combo box's items, answers into
// the box, keeps its ticks while the dialog is open and goes when it closes.
TEST_F(FrameTest, ItemListChooserListsTheBoxItemsUntilTheDialogCloses)
{
    ReportDecl d = documents();
    d.boxes.clear();
    d.queryRows = {qv::reports::itemListReportRow("ComboBox2", "操作", "a.djbh", {"CJ1", "XC1", "XT1"},
                                                  qv::reports::ItemChooser::Operations, "SpeedButton4")};
    ReportWindow *w = openWindow(d);
    query(w);
    ReportQueryDialog *q = w->queryDialog();
    QStringList shown;
    rec().onModal = [&](QDialog *dlg) {
        auto *c = qobject_cast<qv::FlatChooser *>(dlg);
        if (!c)
            return 0;
        EXPECT_EQ(c->objectName(), "sp_find_cz_select_frm");
        shown.clear();
        qv::Dataset &ds = c->ClientDataSet1;
        for (ds.first(); !ds.eof(); ds.next()) {
            shown << ds.str("cz") + (ds.value("checkbox").toBool() ? "*" : "");
            if (ds.str("cz") != QLatin1String("XC1"))
                ds.setValue("checkbox", true);
        }
        ds.post();
        c->SpeedButton1Click();
        return 1;
    };
    q->pickerClick("ComboBox2");
    EXPECT_EQ(shown, (QStringList{"CJ1", "XC1", "XT1"}));
    EXPECT_EQ(q->comboBox("ComboBox2")->currentText(), "/CJ1/XT1/");
    ASSERT_TRUE(q->SpeedButton1Click());
    EXPECT_EQ(numbers(w), (QStringList{"CJ1", "XT1"}));
    q->pickerClick("ComboBox2");
    EXPECT_EQ(shown, (QStringList{"CJ1*", "XC1", "XT1*"}));
    rec().onModal = nullptr;
    // a malformed list: the box's message, the rows kept
    q->comboBox("ComboBox2")->setCurrentText("/CJ1");
    rec().clear();
    q->SpeedButton1Click();
    EXPECT_EQ(rec().texts(), QStringList{"操作不规范!"});
    EXPECT_EQ(numbers(w), (QStringList{"CJ1", "XT1"}));
    q->reject();
    EXPECT_EQ(q->findChild<qv::FlatChooser *>("sp_find_cz_select_frm"), nullptr);
}

// The period box has no tick box and always applies: Enter in it runs 确定
// over the day it holds; emptying the boxes leaves it as it is.
TEST_F(FrameTest, PeriodBoxAlwaysAppliesAndEnterRunsTheQuery)
{
    run("update sp_xschb set kdrq = current_date - 1 where djbh = 'XT1'");
    ReportDecl d = documents();
    d.boxes = {qv::reports::periodBox(qv::reports::ReportBoxKind::Day, QStringLiteral("出货日期"))};
    ReportWindow *w = openWindow(d);
    query(w);
    EXPECT_EQ(numbers(w).size(), 5) << "today at the first showing";
    QDateEdit *box = w->queryDialog()->periodBox(QStringLiteral("DateTimePicker1"));
    ASSERT_NE(box, nullptr);
    box->setDate(today.addDays(-1));
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QCoreApplication::sendEvent(box, &enter);
    EXPECT_EQ(numbers(w), QStringList{"XT1"});
    w->queryDialog()->clearBoxes();
    w->queryDialog()->SpeedButton1Click();
    EXPECT_EQ(numbers(w), QStringList{"XT1"});
}

// A dialog declared to drop its lists as the operator types drops them, 20
// items high, in the family rows and in the report's own boxes: Enter in the
// open list takes the item and runs nothing, the next Enter runs 确定 with it.
TEST_F(FrameTest, ListsDropDownOnTypingAndEnterTakesTheItemFirst)
{
    ReportDecl d = documents();
    d.queryRows = qv::reports::stateReportRows();
    d.listsDropOnTyping = qv::reports::TypingDrop::all();
    ReportWindow *w = openWindow(d);
    query(w);
    ASSERT_EQ(numbers(w).size(), 6);
    ReportQueryDialog *q = w->queryDialog();
    q->show();
    for (const char *name : {"ComboBox51", "ComboBox52", "ComboBox78"}) {
        SCOPED_TRACE(name);
        QComboBox *combo = q->comboBox(QString::fromLatin1(name));
        ASSERT_NE(combo, nullptr);
        ASSERT_NE(combo->completer(), nullptr);
        EXPECT_EQ(combo->completer()->maxVisibleItems(), 20);
        EXPECT_EQ(combo->maxVisibleItems(), 20);
    }
    QComboBox *kinds = q->comboBox("ComboBox78");
    kinds->setEditText(QString());
    kinds->lineEdit()->setFocus();
    for (const QChar ch : QStringLiteral("采购退")) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
        QCoreApplication::sendEvent(kinds->lineEdit(), &press);
    }
    qvtest::pump();
    QAbstractItemView *list = kinds->completer()->popup();
    ASSERT_TRUE(list->isVisible());
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QCoreApplication::sendEvent(list, &enter);
    qvtest::pump();
    EXPECT_FALSE(list->isVisible());
    EXPECT_EQ(kinds->currentText(), QStringLiteral("采购退货"));
    EXPECT_EQ(numbers(w).size(), 6) << "the item taken, nothing run";
    QKeyEvent again(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QCoreApplication::sendEvent(kinds, &again);
    EXPECT_EQ(numbers(w), QStringList{"CT1"});
    q->hide();
}

// A scope read when the window is made and asked at every 确定 (a refusal
// closes the window with its message); a coded column shows names and sorts
// by the stored value; a mapped box turns a name into its value and any
// other text into no rows; "合计" in the common format sums by aggregate.
TEST_F(FrameTest, ScopeCodedColumnMappedBoxAndCommonSums)
{
    int loads = 0;
    QString partner = QStringLiteral("K1");
    ReportDecl d = qv::reports::namedReport("sp_kjscope_frm", "范围测试表", "", "", "05zz");
    // kinds by ze % 3: CJ1 1, CT1 2, CH1 0, XC1 1, XT1 2, XH1 0
    d.columns = {{"djbh", "单据编号", 100}, {"kind", "类别", 60, {"正常", "赠品", "特价"}}, {"ze", "总额", 80}};
    d.formats.sumCommon = "ze";
    d.statement = [](const QString &where) {
        return QStringLiteral("select a.djbh, a.ze::int % 3 as kind, a.ze from sp_xschb as a%1 order by a.djbh")
            .arg(where);
    };
    d.queryRows = {{.name = "ComboBox2", .caption = "类别", .column = "a.ze::int % 3",
                    .match = qv::docs::QueryMatch::Mapped, .mapped = {{"正常", 0}, {"赠品", 1}, {"特价", 2}}}};
    d.scope = {.load = [&loads] { return ++loads > 0; },
               .condition = [&partner] { return std::pair<QString, QVariantList>{"a.wldwbh = :%1", {partner}}; },
               .failure = "范围不明!"};
    ReportWindow *w = openWindow(d);
    EXPECT_EQ(loads, 1);
    query(w);
    EXPECT_EQ(numbers(w), (QStringList{"CJ1", "CT1", "XC1"})) << "K1's documents alone";
    qv::DataGrid *g = w->DBGridEh1;
    EXPECT_EQ(g->footerText(g->columnByField("ze")->index(), 1), QStringLiteral("7"));
    qv::Dataset &ds = w->ADOQuery1;
    ds.first();
    EXPECT_EQ(ds.field("kind")->text(), QStringLiteral("赠品"));
    g->toggleSortMarker(g->columnByField("kind")->index());
    EXPECT_EQ(ds.value("kind").toInt(), 1) << "by value, not by name (特价 sorts before 赠品 as text)";

    partner = QStringLiteral("K2"); // the scope as it stands at 确定
    query(w, [](ReportQueryDialog &q) { type(q, "ComboBox2", "正常"); });
    EXPECT_EQ(numbers(w), (QStringList{"CH1", "XH1"}));
    query(w, [](ReportQueryDialog &q) { type(q, "ComboBox2", "其它"); });
    EXPECT_TRUE(numbers(w).isEmpty());
    EXPECT_EQ(w->queryDialog()->comboBox("ComboBox2")->count(), 3);

    d.scope.load = [] { return false; };
    rec().clear();
    openWindow(d);
    EXPECT_EQ(rec().texts(), QStringList{"范围不明!"});
}

// --- tables built on the client ---------------------------------------------------------

class FrameClientTest : public ReportFixture {
protected:
    /// Two groups a and b of four fields; the sections write figures given
    /// as rows of values, kept only while :a lies before :b (the dates
    /// reach every statement bound).
    static ReportDecl clientReport()
    {
        ReportDecl d = qv::reports::namedReport("sp_khtest_frm", "客户端表", "", "", "05zz");
        d.goodsView = false;
        for (const char *g : {"a", "b"}) {
            const QString p = QString::fromLatin1(g);
            d.columns << qv::reports::ReportColumn{p + "mc", p + "|名称", 80}
                      << qv::reports::ReportColumn{p + "sl", p + "|数量", 70}
                      << qv::reports::ReportColumn{p + "je", p + "|金额", 70}
                      << qv::reports::ReportColumn{p + "js", p + "|记录数", 50};
            d.clientTable.fields << qv::reports::ClientField{p + "mc", qv::FieldType::String, 100}
                                 << qv::reports::ClientField{p + "sl", qv::FieldType::Float}
                                 << qv::reports::ClientField{p + "je", qv::FieldType::Float}
                                 << qv::reports::ClientField{p + "js", qv::FieldType::Integer};
        }
        d.formats = {.sl = "asl,bsl", .je = "aje,bje", .sumSl = "asl,bsl", .sumJe = "aje,bje"};
        d.queryRows = {{.name = "DateTimePicker1", .caption = "日期", .column = "a.kdrq",
                        .match = qv::docs::QueryMatch::DateRange, .toName = "DateTimePicker2"}};
        auto figures = [](const char *values) {
            return QStringLiteral("select * from (values %1) as v(b_mx, sumsl, sumwqsje, count_djbh)"
                                  " where cast(:a as timestamp) < cast(:b as timestamp)")
                .arg(QString::fromUtf8(values));
        };
        using qv::reports::ClientWrite;
        d.clientTable.sections = {
            {figures("('甲', 1.234, 10.005, 1), ('乙', 2, 20, 2)"), "甲败", ClientWrite::Replace,
             {"amc", "asl", "aje", "ajs"}},
            {figures("('丙', 1, 100.004, 3), ('丁', 0, 40, 1), ('戊', 0, 0, 1)"), "乙败", ClientWrite::FromTop,
             {"bmc", "bsl", "bje", "bjs"},
             {{.after = "丁", .name = "差", .minuend = "丙", .subtrahend = "丁"}}},
            {figures("('空', 5, 50, 5), ('多', 6, 60, 6)"), "丙败", ClientWrite::FirstEmpty,
             {"amc", "asl", "aje", "ajs"}},
        };
        d.clientTable.failure = "其它败";
        d.clientTable.rangeLabel = [](const QDate &from, const QDate &to) {
            return from.toString("yyyyMMdd") + "-" + to.toString("yyyyMMdd");
        };
        return d;
    }

    static QStringList table(ReportWindow *w)
    {
        return rows(w, {"amc", "asl", "aje", "ajs", "bmc", "bsl", "bje", "bjs"});
    }
};

TEST_F(FrameClientTest, SectionsWriteByTheirRulesAndAFailureEndsTheRun)
{
    window = std::make_unique<ReportWindow>(clientReport());
    ReportWindow *w = window.get();
    EXPECT_EQ(w->ADOQuery1.recordCount(), 0);
    const QDate march(2024, 3, 1);
    ASSERT_TRUE(w->runSections(march, march.addDays(30)));
    // rounded to the masks; the difference from the unrounded figures; the
    // first row without an a-name takes the first figure of the last section
    EXPECT_EQ(table(w), (QStringList{"甲|1.23|10.01|1|丙|1|100|3", "乙|2|20|2|丁|0|40|1",
                                     "空|5|50|5|差|0|60|0", "||||戊|0|0|1"}));
    EXPECT_EQ(w->rangeLabel(), "20240301-20240331");
    qv::DataGrid *g = w->DBGridEh1;
    EXPECT_EQ(g->footerText(g->columnByField("aje")->index(), 1), "80.01");
    EXPECT_EQ(g->footerText(g->columnByField("bje")->index(), 1), "200.00");

    // a range ending before it starts: every figure goes, the label follows
    ASSERT_TRUE(w->runSections(march, march.addDays(-1)));
    EXPECT_EQ(w->ADOQuery1.recordCount(), 0);
    EXPECT_EQ(w->rangeLabel(), "20240301-20240229");

    // a failing section: its message, the figures written before it kept, no
    // later section run, the label as it was
    ReportDecl broken = clientReport();
    broken.clientTable.sections[1].statement = "select * from no_such_table";
    window = std::make_unique<ReportWindow>(broken);
    w = window.get();
    rec().clear();
    EXPECT_FALSE(w->runSections(march, march.addDays(30)));
    EXPECT_EQ(rec().texts(), QStringList{"乙败"});
    EXPECT_EQ(table(w), (QStringList{"甲|1.23|10.01|1||||", "乙|2|20|2||||"}));
    EXPECT_EQ(w->rangeLabel(), "");
}

TEST_F(FrameClientTest, DialogDatesHaveNoTickBoxesStartTodayAndAreKept)
{
    window = std::make_unique<ReportWindow>(clientReport());
    ReportWindow *w = window.get();
    QDate from;
    query(w, [&](ReportQueryDialog &q) {
        for (const char *name : {"DateTimePicker1", "DateTimePicker2"}) {
            EXPECT_TRUE(q.dateBox(name)->checkBox()->isHidden());
            EXPECT_EQ(q.dateBox(name)->date(), today);
        }
        q.dateBox("DateTimePicker1")->setDate(QDate(2024, 3, 1));
    });
    EXPECT_EQ(w->rangeLabel(), "20240301-" + today.toString("yyyyMMdd"));
    EXPECT_EQ(w->ADOQuery1.recordCount(), 4);
    query(w, [&](ReportQueryDialog &q) { from = q.dateBox("DateTimePicker1")->date(); });
    EXPECT_EQ(from, QDate(2024, 3, 1));
}

} // namespace
