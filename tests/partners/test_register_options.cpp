// The register browser's options for lists beyond the staff and partner
// registers: a declared join, no tree, a rights table per button and print
// item, buttons left out, renamed components, opening empty, the currency
// column and the batch-delete button.
#include "partners_fixture.h"

#include "shell/cur_sz.h"
#include "shell/cur_user.h"
#include "shell/sp_record_edit.h"
#include "shell/sp_register_browser.h"
#include "shell/sql_where.h"

#include <QAction>
#include <QLineEdit>
#include <QToolButton>
#include <QTreeView>

namespace {

using qv::RegisterTool;

/// A card that shows nothing: what 查看 opens in these tests.
class BlankCard : public qv::RecordEditDialog {
public:
    // The titles stand in the order add, change, look; the fourth entry stays empty.
    explicit BlankCard(QWidget *parent) : RecordEditDialog({QStringLiteral("添加"), QStringLiteral("修改"), QStringLiteral("查看"), {}}, parent) {}

protected:
    void loadRecord() override {}
    void startNew(bool) override {}
    // Both saves refuse, so nothing can be written through this card.
    bool saveAdd() override { return false; }
    bool saveUpdate() override { return false; }
    void focusFirst() override {}
};

/// A points list as the member windows declare it: partners joined to their
/// points rows, read-only, with 设置 and no edit buttons.
qv::RegisterBrowserConfig pointsListConfig()
{
    using T = RegisterTool;
    qv::RegisterBrowserConfig c;
    c.windowName = QStringLiteral("sp_optiontest_frm");
    c.caption = QStringLiteral("积分列表");
    c.printName = c.caption;
    c.table = QStringLiteral("sp_wldwb");
    // The inner join drops a partner that has no points row. Columns carry the aliases a and b,
    // which the order, the search columns and any added condition must use too.
    c.selectSql = QStringLiteral("select a.id, a.wldwbh, a.wldwmc, a.bbmc, b.kyjf from sp_wldwb as a "
                                 "inner join sp_wldw_jfb as b on b.wldwbh = a.wldwbh");
    c.orderBy = QStringLiteral("a.id desc");
    // Smaller than the three joined rows the fixture inserts, so the latest rows and all rows give
    // different results.
    c.latestRows = 2;
    // A right is spelled as node, key and level: 05b2f1 with k1z appears in the user's rights as
    // "05b2f1k1z_2/".
    c.rightsNode = QStringLiteral("05b2f1");
    // A tool may stand under several keys, and any one of them shows it. Print is under k2z and
    // k3z, so either right brings the button, while each print item comes only with its own key.
    c.rights = {{QStringLiteral("k1z"), {T::All, T::Query, T::Look}},
                {QStringLiteral("k2z"), {T::Print, T::PrintItem}},
                {QStringLiteral("k3z"), {T::Print, T::DesignItem, T::RestoreItem}},
                {QStringLiteral("k4z"), {T::Export}},
                {QStringLiteral("k5z"), {T::Settings}},
                {QStringLiteral("k6z"), {T::Columns}}};
    // These tools stay away whatever the rights say, for the administrator too.
    c.leaveOut = {T::Latest, T::Import, T::Add, T::Change, T::Delete};
    // The alias is needed: both joined tables have a wldwbh column, and the bare name would be
    // ambiguous in a condition.
    c.codeColumn = QStringLiteral("a.wldwbh");
    c.codeLabel = QStringLiteral("客户编号%");
    c.nameColumn = QStringLiteral("a.wldwmc");
    c.nameLabel = QStringLiteral("客户名称%");
    // This is the field name as the grid knows it, without the table alias that the search columns
    // need.
    c.currencyColumn = QStringLiteral("bbmc");
    c.columns = {{QStringLiteral("wldwbh"), QStringLiteral("客户编号"), 85},
                 {QStringLiteral("wldwmc"), QStringLiteral("客户名称"), 120},
                 {QStringLiteral("bbmc"), QStringLiteral("交易币别"), 60},
                 {QStringLiteral("kyjf"), QStringLiteral("可用积分"), 70},
                 {QStringLiteral("id"), QStringLiteral("序号"), 40}};
    // The fields declared here match the five selected columns by name; a column added to the
    // select needs its field here as well.
    c.declareFields = [](qv::Dataset &ds) {
        ds.addField(QStringLiteral("id"), qv::FieldType::Integer);
        for (const char *f : {"wldwbh", "wldwmc", "bbmc"})
            ds.addField(QString::fromLatin1(f), qv::FieldType::String);
        ds.addField(QStringLiteral("kyjf"), qv::FieldType::Float);
    };
    c.fieldFormats = {{QStringLiteral("common"), QStringLiteral("kyjf")}};
    c.footers = {{QStringLiteral("合计"), QStringLiteral("kyjf"), QStringLiteral("common")}};
    c.makeEdit = [](QWidget *p) -> qv::RecordEditDialog * { return new BlankCard(p); };
    // The parent p owns the dialog, so a plain pointer can be returned.
    c.makeSettings = [](QWidget *p) -> QDialog * { return new QDialog(p); };
    return c;
}

class RegisterOptionsTest : public PartnersTest {
protected:
    void SetUp() override
    {
        PartnersTest::SetUp();
        // The ids rise in the order of insertion, so newest first reads C0300, C0099, 1200, C0012.
        // C0099 gets no points row below and drops out of the join.
        run("insert into sp_wldwb (wldwbh, wldwmc, bbmc) values ('C0012', '甲店', 'USD'), ('1200', '乙店', 'RMB'), "
            "('C0099', '无积分', 'RMB'), ('C0300', '丙店', 'RMB')");
        run("insert into sp_wldw_jfb (wldwbh, kyjf) values ('C0012', 10), ('1200', 5.5), ('C0300', 1)");
    }
    // Keeps the order of the rows, so comparing the result checks the sorting as well as the
    // content.
    QStringList codes(qv::Dataset &ds)
    {
        QStringList out;
        for (int r = 0; r < ds.recordCount(); ++r)
            out << ds.valueAt(r, ds.fieldIndex(QStringLiteral("wldwbh"))).toString();
        return out;
    }
    /// The tools of `b` visible to its window, by object name.
    QStringList visibleTools(qv::RegisterBrowser *b, QWidget *window)
    {
        QStringList out;
        // Walks the enum from Latest to Close, so the names come out in enum order. Tests that
        // compare without sorting rely on that.
        for (int t = int(RegisterTool::Latest); t <= int(RegisterTool::Close); ++t) {
            QObject *o = b->tool(RegisterTool(t));
            // The windows are never shown here, so isVisible() would be false for every button.
            // isVisibleTo() tells whether the button would appear if its window did.
            if (auto *w = qobject_cast<QWidget *>(o); w && w->isVisibleTo(window))
                out << w->objectName();
            else if (auto *a = qobject_cast<QAction *>(o); a && a->isVisible())
                out << a->objectName();
        }
        return out;
    }
};

TEST_F(RegisterOptionsTest, DeclaredJoinWithoutTreeReadsLatestAllAndQuickSearch)
{
    // Building the window is enough to read the list; no show is needed.
    qv::RegisterListWindow list(pointsListConfig());
    qv::RegisterBrowser *b = list.frame();
    EXPECT_FALSE(b->TreeView1->isVisibleTo(&list));
    // the latest rows of the join, newest partner first; a partner without points never shows
    EXPECT_EQ(codes(b->ADOQuery1), (QStringList{"C0300", "1200"}));
    // Reads all rows, which adds C0012, the oldest, left out by the limit of two.
    b->SpeedButton1Click();
    EXPECT_EQ(codes(b->ADOQuery1), (QStringList{"C0300", "1200", "C0012"}));
    // the quick search binds its text: "12" finds C0012 and 1200 alike, typed _ keeps its meaning
    const struct {
        const char *code, *name;
        QStringList found;
    } searches[] = {{"12", "", {"1200", "C0012"}}, {"C00_2", "", {"C0012"}}, {"", "店", {"C0300", "1200", "C0012"}},
                    {"", "无积分", {}}, {"'; drop table sp_wldwb; --", "", {}}};
    // Each text is looked for anywhere in its column, and an empty box sets no condition. In C00_2
    // the _ stands for one character, so C0012 fits and C0300 does not. The name 无积分 exists, but
    // its partner has no points row, so nothing is found.
    for (const auto &s : searches) {
        b->Edit1->setText(QString::fromUtf8(s.code));
        b->Edit2->setText(QString::fromUtf8(s.name));
        b->SpeedButton20Click();
        EXPECT_EQ(codes(b->ADOQuery1), s.found) << s.code << s.name;
    }
    EXPECT_TRUE(rec().texts().isEmpty()) << rec().texts().join('|').toStdString();
    // The quote and the drop statement were searched for as plain text: all four partners are
    // still there, C0099 among them.
    EXPECT_EQ(rows("select count(*) from sp_wldwb"), QStringList{"4"});
}

TEST_F(RegisterOptionsTest, RightsTableShowsButtonsAndPrintItems)
{
    // Any number other than the administrator's 00000 makes the rights string count.
    cur_user.czybh = QStringLiteral("00001");
    // Help and close stand in no line of the rights table, so they show for everyone.
    const QStringList always{"SpeedButton_help", "SpeedButton7"};
    const struct {
        const char *rights;
        QStringList shown;
    } cases[] = {
        {"", {}},
        {"05b2f1k1z_2/", {"SpeedButton1", "SpeedButton5", "SpeedButton82"}},
        {"05b2f1k2z_2/", {"SpeedButton6", "N60"}},
        {"05b2f1k3z_2/", {"SpeedButton6", "N61", "N611"}},
        {"05b2f1k4z_2/05b2f1k6z_2/", {"SpeedButton78", "SpeedButton_wgl"}},
        {"05b2f1k5z_2/", {"SpeedButton12"}},
        // a right of another list shows nothing here
        {"05b2f2k1z_2/", {}},
    };
    for (const auto &c : cases) {
        // The rights are set before the window is built, and each case builds a window of its own.
        cur_user.czyqx = QString::fromLatin1(c.rights);
        qv::RegisterListWindow list(pointsListConfig());
        qv::RegisterBrowser *b = list.frame();
        QStringList expected = c.shown;
        expected += always;
        QStringList shown = visibleTools(b, &list);
        // Both lists are sorted because only the set of visible tools matters here, not their
        // order.
        std::sort(shown.begin(), shown.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(shown, expected) << c.rights;
        // the quick search never depends on a right
        EXPECT_TRUE(b->Edit1->isVisibleTo(&list) && b->Edit2->isVisibleTo(&list) && b->SpeedButton20->isVisibleTo(&list));
        // a double click opens 查看 only where it is shown
        rec().clear();
        // The record was cleared just before, so the count covers this double click alone: one
        // card for the k1z case, none for the others.
        b->DBGridEh1->doubleClickedRow(0);
        EXPECT_EQ(rec().modalClasses.size(), expected.contains("SpeedButton82") ? 1 : 0) << c.rights;
    }
    // the administrator keeps every offered tool, and the left-out ones stay away
    cur_user.czybh = QStringLiteral("00000");
    // The empty string shows that the administrator's tools do not come from rights.
    cur_user.czyqx.clear();
    qv::RegisterListWindow list(pointsListConfig());
    const QStringList admin = visibleTools(list.frame(), &list);
    for (const char *name : {"SpeedButton1", "SpeedButton5", "SpeedButton82", "SpeedButton6", "SpeedButton78", "SpeedButton12"})
        EXPECT_TRUE(admin.contains(QString::fromLatin1(name))) << name;
    for (const char *name : {"SpeedButton66", "SpeedButton25", "SpeedButton2", "SpeedButton3", "SpeedButton4"})
        EXPECT_FALSE(admin.contains(QString::fromLatin1(name))) << name;
}

TEST_F(RegisterOptionsTest, OpensEmptyRenamesToolsAndOffersBatchDelete)
{
    qv::RegisterBrowserConfig c = pointsListConfig();
    c.opensEmpty = true;
    // Replaces the whole list of left-out tools; nothing is added to the one set by
    // pointsListConfig().
    c.leaveOut = {RegisterTool::Latest, RegisterTool::All, RegisterTool::Import, RegisterTool::Add,
                  RegisterTool::Change, RegisterTool::Delete, RegisterTool::Look, RegisterTool::Settings};
    // Query takes SpeedButton1, the usual name of the button that reads all rows, so that one
    // moves to SpeedButton_all, although it is left out, and no two tools share a name. Close
    // likewise takes SpeedButton5, which Query gave up.
    c.objectNames = {{RegisterTool::Query, QStringLiteral("SpeedButton1")},
                     {RegisterTool::All, QStringLiteral("SpeedButton_all")},
                     {RegisterTool::Print, QStringLiteral("SpeedButton2")},
                     {RegisterTool::Close, QStringLiteral("SpeedButton5")}};
    int batches = 0;
    // Setting this factory is what offers the batch-delete button; the counter shows how often it
    // was called.
    c.makeBatchDelete = [&batches](QWidget *p) {
        ++batches;
        return new QDialog(p);
    };
    // The new table names only two tools. Those it leaves unnamed, such as Print and Export, need
    // no right any more, which the second window below shows.
    c.rights = {{QStringLiteral("k1z"), {RegisterTool::Query}}, {QStringLiteral("k5z"), {RegisterTool::BatchDelete}}};
    qv::RegisterListWindow list(c);
    qv::RegisterBrowser *b = list.frame();
    // An empty opening still opens the query, only without rows.
    EXPECT_TRUE(b->ADOQuery1.isOpen());
    EXPECT_EQ(b->ADOQuery1.recordCount(), 0);
    // Compared unsorted, so the enum order counts. The names are the new object names, while the
    // C++ members keep their own.
    EXPECT_EQ(visibleTools(b, &list),
              (QStringList{"SpeedButton1", "SpeedButton2", "N60", "N61", "N611", "SpeedButton78", "SpeedButton_wgl",
                           "SpeedButton18", "SpeedButton_help", "SpeedButton5"}));
    b->SpeedButton18->click();
    EXPECT_EQ(batches, 1);

    cur_user.czybh = QStringLiteral("00001");
    // Holds the Query right but not k5z, so SpeedButton18 is the one tool missing compared with
    // the first window.
    cur_user.czyqx = QStringLiteral("05b2f1k1z_2/");
    qv::RegisterListWindow limited(c);
    EXPECT_EQ(visibleTools(limited.frame(), &limited),
              (QStringList{"SpeedButton1", "SpeedButton2", "N60", "N61", "N611", "SpeedButton78", "SpeedButton_wgl",
                           "SpeedButton_help", "SpeedButton5"}));
}

TEST_F(RegisterOptionsTest, QueryDialogReadsTheDeclaredJoin)
{
    // The dialog names only the table sp_wldwb, yet its condition uses b.kyjf. That alias exists
    // only in the declared join, so the query can run only if the list's own select is used.
    class PointsFind : public qv::RegisterQueryDialog {
    public:
        explicit PointsFind(QWidget *p) : RegisterQueryDialog(QStringLiteral("sp_wldwb"), p) {}
        // Public, so that the test can set the limits without any edit boxes.
        QVariant low, high;

    protected:
        bool buildConditions(qv::SqlWhere &where) override
        {
            where.range(QStringLiteral("b.kyjf"), low, high);
            return true;
        }
    };
    qv::RegisterBrowserConfig c = pointsListConfig();
    PointsFind *find = nullptr;
    // Keeps a plain pointer to the dialog for the test; its parent widget owns it.
    c.makeFind = [&find](QWidget *p) -> qv::RegisterQueryDialog * { return find = new PointsFind(p); };
    qv::RegisterListWindow list(c);
    qv::RegisterBrowser *b = list.frame();
    // Opens the dialog and returns at once, leaving it alive, so the limits can be set and the
    // search pressed afterwards.
    b->SpeedButton5Click();
    ASSERT_NE(find, nullptr);
    // The limits are given the wrong way round on purpose. They are read as 1 to 6, so the points
    // 1 and 5.5 are found and 10 is not.
    find->low = 6;
    find->high = 1;
    find->SpeedButton1Click();
    EXPECT_EQ(codes(b->ADOQuery1), (QStringList{"C0300", "1200"}));
}

TEST_F(RegisterOptionsTest, CurrencyColumnHiddenWhileCurrenciesAreOff)
{
    for (int bbmc : {1, 0}) {
        // Set before the window is built, since the first check looks at the column right after
        // construction.
        cur_sz.bbmc = bbmc;
        qv::RegisterListWindow list(pointsListConfig());
        qv::DataGrid *g = list.frame()->DBGridEh1;
        EXPECT_EQ(g->columnByField(QStringLiteral("bbmc"))->isVisible(), bbmc == 1);
        // Hiding the currency column still leaves four visible columns, enough to keep two frozen.
        EXPECT_EQ(g->frozenColumns(), 2);
        // the column comes back after the columns dialog only while currencies are on
        g->columnByField(QStringLiteral("bbmc"))->setVisible(true);
        // Plays the step after the columns dialog: a column the user switched on is hidden again
        // when currencies are off.
        list.frame()->applyCurrencyColumn();
        EXPECT_EQ(g->columnByField(QStringLiteral("bbmc"))->isVisible(), bbmc == 1);
    }
    // three visible columns left: nothing frozen
    cur_sz.bbmc = 0;
    qv::RegisterBrowserConfig c = pointsListConfig();
    // The two removals take id and then kyjf, leaving wldwbh, wldwmc and the hidden bbmc.
    c.columns.removeLast();
    c.columns.removeLast();
    qv::RegisterListWindow narrow(c);
    EXPECT_EQ(narrow.frame()->DBGridEh1->frozenColumns(), 0);
}

} // namespace
