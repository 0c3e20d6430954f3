// Assembly and dismantling documents (KX) saved, checked and stepped: the
// save's checks of the header and of both line sets with their prefixes, the
// zero questions OUT first then IN, both line tables written in add and
// update, the stale update refused, the two-warehouse negative-stock check
// with one leg per line table, and the edit window's two grids (保存 waits
// for both, the structure expansion fills both). The account set is the
// stock documents' (主仓库 01 holds G1 100 and G2 5; G1 箱 = 12 瓶).
#include "stock_fixture.h"

#include "goods/sp_sp01.h"
#include "platform/core/format.h"
#include "platform/grid/datagrid.h"
#include "shell/cur_sz.h"
#include "stock/assembly.h"
#include "platform/report/report.h"
#include "shell/sp_report_services.h"
#include "stock/sp_zzycxgl.h"
#include "stock/sp_slselect.h"
#include "stock/sp_spgzselect.h"
#include "stock/sp_zzycxgladd.h"

#include <QAction>
#include <QGroupBox>
#include <QLineEdit>
#include <QMenu>
#include <QSqlRecord>
#include <QTest>
#include <QToolButton>

#include <algorithm>

namespace {

using qv::docs::DocDraft;
using qv::docs::DocStep;

/// A line {goods, unit, sl, dj} as the save writes it.
QVariantMap assemblyLine(const char *spbh, const char *unit, double sl, double dj)
{
    return QVariantMap{{"spbh", QString::fromLatin1(spbh)}, {"spmc", QString::fromLatin1(spbh)},
                       {"spdwmc", QString::fromUtf8(unit)}, {"sl", sl}, {"dj", dj}, {"je", sl * dj}};
}

class AssemblyEdit : public StockMoveDb {
protected:
    /// A document out of 主仓库 into 门店仓: OUT G1 6, IN G2 3 (each line as given).
    static DocDraft typed(QList<QVariantMap> out = {assemblyLine("G1", "瓶", 6, 2)},
                          QList<QVariantMap> in = {assemblyLine("G2", "瓶", 3, 4)})
    {
        DocDraft d;
        d.values = {{"DateTimePicker1", QStringLiteral("2026-12-14")},
                    {"ComboBox120", QStringLiteral("主仓库")},
                    {"ComboBox121", QStringLiteral("门店仓")}};
        d.lines = std::move(out);
        d.lines2 = std::move(in);
        return d;
    }
    std::optional<qv::Refusal> saveAssembly(DocDraft &d, QList<qv::docs::DocQuestion> *asked = nullptr,
                                            bool yes = true)
    {
        return qv::docs::saveDraft(db(), qv::currentLogin(), qv::stock::assemblyEditConfig(), d,
                                   qv::docs::tableAnswerer({}, yes, asked));
    }
    /// Both line tables as "OUT|IN" lists of goods=sl.
    QString stored()
    {
        return value("select coalesce((select string_agg(spbh || '=' || trim_scale(sl), ',' order by id)"
                     " from sp_zzycxjlb), '') || '|' || coalesce((select string_agg(spbh || '=' || trim_scale(sl),"
                     " ',' order by id) from sp_zzycxjl02b), '')");
    }
};

struct AssemblySaveCase {
    const char *name;
    QHash<QString, QString> header; ///< replaces the typed warehouses
    QList<QVariantMap> out, in;
    const char *refusal; ///< "" when the save goes through
    const char *field;
    int line;
};

class AssemblySave : public AssemblyEdit, public ::testing::WithParamInterface<AssemblySaveCase> {};

TEST_P(AssemblySave, Checks)
{
    const AssemblySaveCase &c = GetParam();
    DocDraft d = typed(c.out, c.in);
    d.values.remove(QStringLiteral("ComboBox120"));
    d.values.remove(QStringLiteral("ComboBox121"));
    for (auto it = c.header.cbegin(); it != c.header.cend(); ++it)
        d.values.insert(it.key(), it.value());
    const std::optional<qv::Refusal> r = saveAssembly(d);
    if (!*c.refusal) {
        ASSERT_FALSE(r) << r->text.toStdString();
        EXPECT_TRUE(d.djbh.startsWith("KX")) << d.djbh.toStdString();
        return;
    }
    ASSERT_TRUE(r);
    EXPECT_EQ(r->text, QString::fromUtf8(c.refusal));
    EXPECT_EQ(r->field, QString::fromLatin1(c.field));
    EXPECT_EQ(r->line, c.line);
    EXPECT_EQ(value("select count(*) from sp_zzycxb"), "0");
}

const QHash<QString, QString> kBoth{{"ComboBox120", "主仓库"}, {"ComboBox121", "门店仓"}};

INSTANTIATE_TEST_SUITE_P(
    Cases, AssemblySave,
    ::testing::Values(
        AssemblySaveCase{"Saved", kBoth, {assemblyLine("G1", "瓶", 6, 2)}, {assemblyLine("G2", "瓶", 3, 4)}, "", "", -1},
        // both legs may name one warehouse
        AssemblySaveCase{"OneWarehouseForBoth", {{"ComboBox120", "主仓库"}, {"ComboBox121", "主仓库"}},
                         {assemblyLine("G1", "瓶", 6, 2)}, {assemblyLine("G2", "瓶", 3, 4)}, "", "", -1},
        AssemblySaveCase{"WithoutOutWarehouse", {{"ComboBox121", "门店仓"}}, {assemblyLine("G1", "瓶", 6, 2)},
                         {assemblyLine("G2", "瓶", 3, 4)}, "出库仓库不能为空!", "ComboBox120", -1},
        AssemblySaveCase{"UnknownOutWarehouse", {{"ComboBox120", "后仓"}, {"ComboBox121", "门店仓"}},
                         {assemblyLine("G1", "瓶", 6, 2)}, {assemblyLine("G2", "瓶", 3, 4)}, "出库仓库不存在!",
                         "ComboBox120", -1},
        AssemblySaveCase{"WithoutInWarehouse", {{"ComboBox120", "主仓库"}}, {assemblyLine("G1", "瓶", 6, 2)},
                         {assemblyLine("G2", "瓶", 3, 4)}, "入库仓库不能为空!", "ComboBox121", -1},
        AssemblySaveCase{"OutLineWithoutGoods", kBoth, {assemblyLine("G1", "瓶", 6, 2), assemblyLine("", "瓶", 1, 1)},
                         {assemblyLine("G2", "瓶", 3, 4)}, "出库商品网格中的商品编号不能为空!", "", 1},
        AssemblySaveCase{"OutLineWithoutUnit", kBoth, {assemblyLine("G1", "", 6, 2)}, {assemblyLine("G2", "瓶", 3, 4)},
                         "出库商品编号G1的单位不能为空!", "", 0},
        AssemblySaveCase{"InLineWithoutGoods", kBoth, {assemblyLine("G1", "瓶", 6, 2)},
                         {assemblyLine("G2", "瓶", 3, 4), assemblyLine("", "瓶", 1, 1)},
                         "入库商品网格中的商品编号不能为空!", "DBGridEh3", 1},
        AssemblySaveCase{"InLineWithoutUnit", kBoth, {assemblyLine("G1", "瓶", 6, 2)}, {assemblyLine("G2", "", 3, 4)},
                         "入库商品编号G2的单位不能为空!", "DBGridEh3", 0}),
    [](const ::testing::TestParamInfo<AssemblySaveCase> &info) { return std::string(info.param.name); });

// Lines of quantity 0 are asked about, the OUT lines first; 否 to either
// writes nothing.
TEST_F(AssemblyEdit, ZeroQuestionsAskOutThenIn)
{
    const QStringList both{"出库商品存在着一些数量等于零,是否真的要保存?",
                           "入库商品存在着一些数量等于零,是否真的要保存?"};
    DocDraft d = typed({assemblyLine("G1", "瓶", 0, 2)}, {assemblyLine("G2", "瓶", 0, 4)});
    QList<qv::docs::DocQuestion> asked;
    ASSERT_FALSE(saveAssembly(d, &asked));
    QStringList texts;
    for (const qv::docs::DocQuestion &q : asked)
        texts << q.text;
    EXPECT_EQ(texts, both);

    DocDraft declined = typed({assemblyLine("G1", "瓶", 0, 2)}, {assemblyLine("G2", "瓶", 0, 4)});
    asked.clear();
    const std::optional<qv::Refusal> r = saveAssembly(declined, &asked, false);
    ASSERT_TRUE(r);
    EXPECT_TRUE(r->text.isEmpty());
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked.first().text, both.first());
    EXPECT_EQ(value("select count(*) from sp_zzycxb"), "1");
}

// Add writes both tables; an update that deletes one saved line and adds one
// in each table writes exactly that, the kept lines under their ids.
TEST_F(AssemblyEdit, BothLineTablesWrittenInAddAndUpdate)
{
    DocDraft d = typed({assemblyLine("G1", "瓶", 6, 2), assemblyLine("G2", "瓶", 1, 1)},
                       {assemblyLine("G2", "瓶", 3, 4), assemblyLine("A120", "瓶", 2, 4)});
    ASSERT_FALSE(saveAssembly(d));
    EXPECT_EQ(stored(), "G1=6,G2=1|G2=3,A120=2");
    EXPECT_EQ(value("select djbh || ckbh || '>' || rkckbh || sfsh || sfzf from sp_zzycxb"), d.djbh + "01>02NN");
    const QStringList ids = rows("select 'O' || id from sp_zzycxjlb where spbh = 'G1' union all "
                                 "select 'I' || id from sp_zzycxjl02b where spbh = 'G2'");

    DocDraft update = typed({}, {});
    update.mode = qv::docs::EditMode::Update;
    update.djbh = d.djbh;
    update.lines = {assemblyLine("G1", "瓶", 6, 2), assemblyLine("A120", "瓶", 4, 1)};
    update.lines[0].insert("id", value("select id from sp_zzycxjlb where spbh = 'G1'"));
    update.lines2 = {assemblyLine("G2", "瓶", 5, 4), assemblyLine("G1", "箱", 1, 24)};
    update.lines2[0].insert("id", value("select id from sp_zzycxjl02b where spbh = 'G2'"));
    ASSERT_FALSE(saveAssembly(update));
    EXPECT_EQ(stored(), "G1=6,A120=4|G2=5,G1=1");
    EXPECT_EQ(rows("select 'O' || id from sp_zzycxjlb where spbh = 'G1' union all "
                   "select 'I' || id from sp_zzycxjl02b where spbh = 'G2'"),
              ids);
}

// An update of a document approved or deleted meanwhile is refused, its
// lines as they were.
TEST_F(AssemblyEdit, UpdateRefusesAStaleDocument)
{
    DocDraft d = typed();
    ASSERT_FALSE(saveAssembly(d));
    DocDraft update = typed({assemblyLine("G1", "瓶", 9, 2)}, {assemblyLine("G2", "瓶", 9, 4)});
    update.mode = qv::docs::EditMode::Update;
    update.djbh = d.djbh;
    run("update sp_zzycxb set sfsh = 'Y'");
    std::optional<qv::Refusal> r = saveAssembly(update);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->text, "此单据已经审核了,不能修改!");
    EXPECT_EQ(stored(), "G1=6|G2=3");
    run("delete from sp_zzycxjlb; delete from sp_zzycxjl02b; delete from sp_zzycxb");
    r = saveAssembly(update);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->text, "此单据已经删除了,不能修改!");
    EXPECT_EQ(stored(), "|");
}

// The negative-stock check runs over both legs whatever the switch says: the
// OUT lines leaving 主仓库, the IN lines entering the IN warehouse; an OUT row
// and an IN row of one warehouse and goods are listed apart; 否 ends the
// step with nothing changed.
TEST_F(AssemblyEdit, TwoWarehouseCheckOnEveryStep)
{
    struct Case {
        const char *name;
        int spfkcstx;
        const char *in; ///< the IN warehouse
        QList<QVariantMap> out, inLines;
        const char *before;
        DocStep step;
        bool warningYes;
        QStringList listed;
        bool done;
        const char *after;
    };
    const Case cases[] = {
        {"ShortOutLineListedSwitchedOff", 0, "门店仓", {assemblyLine("G2", "瓶", 8, 1)}, {assemblyLine("G1", "瓶", 1, 1)},
         "", DocStep::Approve, true, {"主仓库 G2 5 8 -3"}, true, "YN|01G1=100,01G2=-3,02G1=1"},
        {"ShortOutLineListedSwitchedOn", 1, "门店仓", {assemblyLine("G2", "瓶", 8, 1)}, {assemblyLine("G1", "瓶", 1, 1)},
         "", DocStep::Approve, true, {"主仓库 G2 5 8 -3"}, true, "YN|01G1=100,01G2=-3,02G1=1"},
        // the same goods out and in of one warehouse: judged apart (netted,
        // the 8 out and the 8 in would leave 5 and list nothing)
        {"SameGoodsOutAndInListedApart", 0, "主仓库", {assemblyLine("G2", "瓶", 8, 1)}, {assemblyLine("G2", "瓶", 8, 1)},
         "", DocStep::Approve, true, {"主仓库 G2 5 8 -3"}, true, "YN|01G1=100,01G2=5"},
        {"NoChangesNothing", 0, "门店仓", {assemblyLine("G2", "瓶", 8, 1)}, {assemblyLine("G1", "瓶", 1, 1)}, "",
         DocStep::Approve, false, {"主仓库 G2 5 8 -3"}, false, "NN|01G1=100,01G2=5"},
        // a dismantling whose parts left the IN warehouse meanwhile
        {"ReversalListsTheInWarehouse", 0, "门店仓", {assemblyLine("G1", "瓶", 1, 1)}, {assemblyLine("G2", "瓶", 8, 1)},
         "update sp_spkcb set kcsl = 3 where ckbh = '02' and spbh = 'G2'", DocStep::Reverse, true,
         {"门店仓 G2 3 -8 -5"}, true, "NN|01G1=100,01G2=5,02G2=-5"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        run("delete from sp_zzycxjlb; delete from sp_zzycxjl02b; delete from sp_zzycxb; delete from sp_spkcb;"
            "insert into sp_spkcb (ckbh, spbh, kcsl, kcdj) values ('01', 'G1', 100, 2), ('01', 'G2', 5, 1.5)");
        DocDraft d = typed(c.out, c.inLines);
        d.values.insert(QStringLiteral("ComboBox121"), QString::fromUtf8(c.in));
        ASSERT_FALSE(saveAssembly(d));
        auto step = [&](DocStep s, bool yes, bool *done) {
            QStringList listed{QStringLiteral("no warning")};
            const qv::docs::DocStepResult r = qv::docs::runStep(
                db(), qv::currentLogin(), qv::stock::assemblyKind(), s, d.djbh, [&](const qv::docs::DocQuestion &q) {
                    if (q.key != qv::docs::questions::negativeStock)
                        return true;
                    listed.clear();
                    for (const QSqlRecord &row : q.rows)
                        listed << QStringList{row.value("ckmc").toString(), row.value("spbh").toString(),
                                              qv::formatFloat("0.##", row.value("kcsl").toDouble()),
                                              qv::formatFloat("0.##", row.value("sumsl").toDouble()),
                                              qv::formatFloat("0.##", row.value("hkcsl").toDouble())}
                                      .join(' ');
                    return yes;
                });
            *done = r.done;
            return listed;
        };
        bool done = false;
        if (c.step != DocStep::Approve) {
            cur_sz.spfkcstx = 0;
            step(DocStep::Approve, true, &done);
            ASSERT_TRUE(done);
            run(c.before);
        }
        cur_sz.spfkcstx = c.spfkcstx;
        EXPECT_EQ(step(c.step, c.warningYes, &done), c.listed);
        EXPECT_EQ(done, c.done);
        EXPECT_EQ(value("select sfsh || sfzf || '|' || (select string_agg(ckbh || spbh || '=' || trim_scale(kcsl), ','"
                        " order by ckbh, spbh) from sp_spkcb) from sp_zzycxb"),
                  QString::fromUtf8(c.after));
    }
}

// The edit window: 保存 waits for a line in both grids; each grid adds by
// its own bar; the save writes both tables.
TEST_F(AssemblyEdit, WindowSavesWhenBothGridsHoldALine)
{
    auto w = addWindow<Tsp_zzycxgladd_frm>();
    ASSERT_NE(w->lines2(), nullptr);
    auto *save = qvtest::child<QToolButton>(w.get(), "SpeedButton2");
    qvtest::child<QComboBox>(w.get(), "ComboBox120")->setEditText("主仓库");
    qvtest::child<QComboBox>(w.get(), "ComboBox121")->setEditText("门店仓");
    EXPECT_FALSE(save->isEnabled());
    // the second bar's widgets carry their own names
    EXPECT_EQ(w->lines2()->codeBox()->objectName(), "Edit51");
    EXPECT_EQ(w->lines2()->lines()->objectName(), "ClientDataSet3");
    EXPECT_NE(w->findChild<QToolButton *>("SpeedButton71"), nullptr);
    EXPECT_NE(w->findChild<QToolButton *>("SpeedButton_2delall"), nullptr);
    w->lines()->codeBox()->setText("G1");
    w->lines()->SpeedButton7Click();
    EXPECT_EQ(w->lines()->lines()->recordCount(), 1);
    EXPECT_FALSE(save->isEnabled());
    w->lines2()->codeBox()->setText("G2");
    w->lines2()->SpeedButton7Click();
    EXPECT_EQ(w->lines2()->lines()->recordCount(), 1);
    EXPECT_TRUE(save->isEnabled());
    // each grid in its own group box
    EXPECT_EQ(qvtest::child<QGroupBox>(w.get(), "GroupBox1")->title(), "出库商品");
    EXPECT_EQ(qvtest::child<QGroupBox>(w.get(), "GroupBox2")->title(), "入库商品");
    EXPECT_NE(w->findChild<qv::DataGrid *>("DBGridEh3"), nullptr);

    for (qv::Dataset *ds : {w->lines()->lines(), w->lines2()->lines()}) {
        ds->first();
        ds->edit();
        ds->setValue("sl", "2");
        ds->post();
    }
    rec().clear();
    w->SpeedButton2Click();
    EXPECT_EQ(rec().texts(), QStringList{});
    EXPECT_EQ(stored(), "G1=2|G2=2");
    EXPECT_EQ(value("select count(*) from sp_zzycxb where djbh like 'KX%'"), "1");
}

// Esc in the entry boxes or the grid of either line set closes the window.
TEST_F(AssemblyEdit, EscapeInEitherLineSetClosesTheWindow)
{
    for (const char *name : {"Edit5", "Edit7", "DBGridEh1", "Edit51", "Edit71", "DBGridEh3"}) {
        SCOPED_TRACE(name);
        auto w = addWindow<Tsp_zzycxgladd_frm>();
        w->show();
        qvtest::pump();
        auto *box = w->findChild<QWidget *>(QString::fromLatin1(name));
        ASSERT_NE(box, nullptr);
        box->setFocus();
        QTest::keyClick(box, Qt::Key_Escape);
        qvtest::pump();
        EXPECT_FALSE(w->isVisible());
        EXPECT_EQ(w->result(), int(QDialog::Rejected));
    }
}

// The structure expansion: 组装 puts the product into the IN grid and the
// scaled components into the OUT grid, 拆卸 the reverse; each line passes its
// grid's post.
TEST_F(AssemblyEdit, StructureExpansionFillsBothGrids)
{
    run("insert into sp_spgzb (gzbh, spbh, sl, spdwmc) values ('S1', 'A120', 1, '瓶');"
        "insert into sp_spgzjlb (gzbh, spbh, spdwmc, sl) values ('S1', 'G1', '瓶', 2), ('S1', 'G2', '瓶', 0.5);");
    struct Case {
        const char *name;
        qv::stock::StructureWay way;
        QStringList out, in;
    };
    const Case cases[] = {
        {"Assemble", qv::stock::StructureWay::Assemble, {"G1=6", "G2=1.5"}, {"A120=3"}},
        {"Dismantle", qv::stock::StructureWay::Dismantle, {"A120=3"}, {"G1=6", "G2=1.5"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto w = addWindow<Tsp_zzycxgladd_frm>();
        qvtest::child<QComboBox>(w.get(), "ComboBox120")->setEditText("主仓库");
        qvtest::child<QComboBox>(w.get(), "ComboBox121")->setEditText("门店仓");
        rec().clear();
        ASSERT_TRUE(qv::stock::expandStructure(w.get(), "S1", 3, c.way)) << rec().texts().join('|').toStdString();
        auto linesOf = [](qv::Dataset *ds) {
            QStringList out;
            for (int i = 0; i < ds->recordCount(); ++i) {
                ds->moveTo(i);
                out << ds->str("spbh") + "=" + qv::formatFloat("0.##", ds->num("sl"));
            }
            return out;
        };
        EXPECT_EQ(linesOf(w->lines()->lines()), c.out);
        EXPECT_EQ(linesOf(w->lines2()->lines()), c.in);
        EXPECT_TRUE(qvtest::child<QToolButton>(w.get(), "SpeedButton2")->isEnabled());
    }
}

// 组装 from either grid's menu gives the same lines: the structure chosen in
// the structure picker, taken with the quantity the prompt gives; the prompt
// proposes the default quantity of the settings.
TEST_F(AssemblyEdit, StructureFromEitherGridsMenu)
{
    run("insert into sp_spgzb (gzbh, spbh, sl, spdwmc) values ('S1', 'A120', 1, '瓶');"
        "insert into sp_spgzjlb (gzbh, spbh, spdwmc, sl) values ('S1', 'G1', '瓶', 2), ('S1', 'G2', '瓶', 0.5);"
        "insert into sp_kdszb (gjz, mc, bt, sz) values ('zzycxgl_sl', '数量', 'N', '2');");
    QStringList proposed;
    rec().onModal = [&proposed](QDialog *d) {
        if (auto *picker = qobject_cast<Tsp_spgzselect_frm *>(d)) {
            if (!picker->frame()->ADOQuery1.locate("gzbh", {"S1"}))
                return int(QDialog::Rejected);
            picker->SpeedButton10Click();
            return int(QDialog::Accepted);
        }
        auto *prompt = qobject_cast<Tsp_slselect_frm *>(d);
        if (!prompt)
            return 0;
        proposed << prompt->Edit1->text();
        prompt->Edit1->setText("3");
        prompt->SpeedButton1Click();
        return int(QDialog::Accepted);
    };
    struct Case {
        const char *name;
        bool inGrid;
        const char *item;
    };
    for (const Case &c : {Case{"FromTheOutGrid", false, "N1"}, Case{"FromTheInGrid", true, "MenuItem1"}}) {
        SCOPED_TRACE(c.name);
        auto w = addWindow<Tsp_zzycxgladd_frm>();
        qvtest::child<QComboBox>(w.get(), "ComboBox120")->setEditText("主仓库");
        qvtest::child<QComboBox>(w.get(), "ComboBox121")->setEditText("门店仓");
        qv::docs::DocLines *grid = c.inGrid ? w->lines2() : w->lines();
        QAction *item = grid->sourceMenu()->findChild<QAction *>(QString::fromLatin1(c.item));
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->text(), "商品构造表--组装");
        rec().clear();
        item->trigger();
        EXPECT_EQ(rec().texts(), QStringList{});
        EXPECT_EQ(w->lines()->lines()->recordCount(), 2);
        EXPECT_EQ(w->lines2()->lines()->recordCount(), 1);
        EXPECT_EQ(w->lines2()->lines()->str("spbh"), "A120");
    }
    EXPECT_EQ(proposed, QStringList({"2", "2"}));
    rec().onModal = nullptr;
}

// The list: the IN lines in the third grid beside the OUT lines, 审核 and
// 反审 moving both warehouses, 打印 with both line groups, 删除 of both line
// tables with the header.
TEST_F(AssemblyEdit, ListShowsStepsPrintsAndDeletesBothLineSets)
{
    DocDraft d = typed({assemblyLine("G1", "瓶", 6, 2)}, {assemblyLine("G2", "瓶", 3, 4)});
    ASSERT_FALSE(saveAssembly(d));
    Tsp_zzycxgl_frm list;
    list.SpeedButton66Click();
    ASSERT_TRUE(list.headerQuery()->locate("djbh", {d.djbh}));
    list.get_mx();
    ASSERT_NE(list.secondLinesQuery(), nullptr);
    EXPECT_EQ(list.lineQuery()->recordCount(), 1);
    EXPECT_EQ(list.lineQuery()->str("spbh"), "G1");
    EXPECT_EQ(list.secondLinesQuery()->recordCount(), 1);
    EXPECT_EQ(list.secondLinesQuery()->str("spbh"), "G2");
    ASSERT_NE(list.DBGridEh3, nullptr);
    EXPECT_EQ(list.GroupBox3->property("title").toString(), "入库商品");

    auto stock = [this] {
        return value("select string_agg(ckbh || spbh || '=' || trim_scale(kcsl), ',' order by ckbh, spbh) from sp_spkcb");
    };
    rec().answers = {true};
    list.SpeedButton60Click();
    EXPECT_EQ(value("select sfsh from sp_zzycxb"), "Y") << rec().texts().join('|').toStdString();
    EXPECT_EQ(stock(), "01G1=94,01G2=5,02G2=3");

    qv::ReportHost host(nullptr);
    qv::setReportHost(&host);
    QStringList texts;
    rec().onModal = [&](QDialog *) {
        texts = host.frxReport1->prepare().texts();
        return 0;
    };
    list.N60Click();
    rec().onModal = nullptr;
    qv::setReportHost(nullptr);
    for (const char *t : {"组装与拆卸单", "主仓库", "门店仓", "G1", "G2"})
        EXPECT_TRUE(std::any_of(texts.begin(), texts.end(),
                                [t](const QString &x) { return x.contains(QString::fromUtf8(t)); }))
            << t << " in " << texts.join('|').toStdString();
    EXPECT_TRUE(value("select convert_from(mrbb, 'UTF8') from sp_reportb where bbbh = 'sp_zzycxgl_frm'")
                    .contains(QStringLiteral("明细2")));

    rec().answers = {true};
    list.SpeedButton7Click();
    EXPECT_EQ(value("select sfsh from sp_zzycxb"), "N");
    EXPECT_EQ(stock(), "01G1=100,01G2=5,02G2=0");
    rec().answers = {true};
    list.SpeedButton4Click();
    EXPECT_EQ(value("select (select count(*) from sp_zzycxb) || '/' || (select count(*) from sp_zzycxjlb) || '/'"
                    " || (select count(*) from sp_zzycxjl02b)"),
              "0/0/0");
}

// A click in either line grid of the list shows the clicked line's goods in
// the goods view: the OUT lines and the IN lines alike.
TEST_F(AssemblyEdit, AClickInEitherLineGridShowsItsGoods)
{
    DocDraft d = typed({assemblyLine("G1", "瓶", 6, 2)}, {assemblyLine("G2", "瓶", 3, 4)});
    ASSERT_FALSE(saveAssembly(d));
    const int spxjl = cur_sz.spxjl;
    for (const int shown : {1, 0}) {
        SCOPED_TRACE(shown);
        cur_sz.spxjl = shown;
        Tsp_zzycxgl_frm list;
        list.resize(1200, 760);
        list.show();
        list.SpeedButton66Click();
        ASSERT_TRUE(list.headerQuery()->locate("djbh", {d.djbh}));
        list.get_mx();
        qvtest::pump();
        QStringList seen;
        for (qv::DataGrid *grid : {list.DBGridEh3, list.DBGridEh2}) {
            ASSERT_NE(grid, nullptr);
            const QModelIndex cell = grid->indexAt(QPoint(10, 5)); // the first line's first column shown
            ASSERT_TRUE(cell.isValid()) << grid->objectName().toStdString();
            QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(cell).center());
            seen << grid->objectName() + QLatin1Char('=') + list.sp_sp01_frm1->Edit1->text();
        }
        EXPECT_EQ(seen, shown ? QStringList({"DBGridEh3=G2", "DBGridEh2=G1"})
                              : QStringList({"DBGridEh3=", "DBGridEh2="}));
    }
    cur_sz.spxjl = spxjl;
}

// The list's two line grids stand in boxes of their own captions and are
// exported by them, each with and without pictures; without pictures in the
// system the picture items go and the others lose their mark.
TEST_F(AssemblyEdit, ListExportsBothLineGridsByTheirCaptions)
{
    const int sptp = cur_sz.sptp;
    struct Case {
        int sptp;
        const char *item;
        const char *caption; ///< empty: hidden
    };
    const Case cases[] = {
        {1, "N62", "组装与拆卸列表"},
        {1, "N63", "组装与拆卸出库商品信息(无默认图)"},
        {1, "N64", "组装与拆卸出库商品信息(有默认图)"},
        {1, "N631", "组装与拆卸入库商品信息(无默认图)"},
        {1, "N641", "组装与拆卸入库商品信息(有默认图)"},
        {0, "N63", "组装与拆卸出库商品信息"},
        {0, "N64", ""},
        {0, "N631", "组装与拆卸入库商品信息"},
        {0, "N641", ""},
    };
    const QString today = QDate::currentDate().toString("yyyyMMdd");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.item);
        cur_sz.sptp = c.sptp;
        Tsp_zzycxgl_frm list;
        auto *box1 = list.findChild<QGroupBox *>("GroupBox1");
        auto *box2 = list.findChild<QGroupBox *>("GroupBox2");
        ASSERT_TRUE(box1 && box2);
        EXPECT_EQ(box1->title(), "出库商品");
        EXPECT_EQ(box2->title(), "入库商品");
        EXPECT_TRUE(box1->isAncestorOf(list.DBGridEh2));
        EXPECT_TRUE(box2->isAncestorOf(list.DBGridEh3));
        auto *item = list.findChild<QAction *>(c.item);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->isVisible(), *c.caption != 0);
        if (!*c.caption)
            continue;
        EXPECT_EQ(item->text(), QString::fromUtf8(c.caption));
        EXPECT_EQ(qvtest::proposedSaveName(rec(), [item] { item->trigger(); }), QString::fromUtf8(c.caption) + today);
    }
    cur_sz.sptp = sptp;
}

} // namespace
