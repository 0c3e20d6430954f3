// The goods-structure list window: opened from the menu, the category tree
// and the three quick-search boxes, the components following the current
// structure, the disabled goods in red, 删除 and the rights of its buttons.
#include "shell/cur_sz.h"
#include "shell/cur_user.h"
#include "support/admin_fixture.h"
#include "support/ui.h"

#include "platform/report/report.h"
#include "shell/actionregistry.h"
#include "shell/sp_code_tree.h"
#include "shell/sp_report_services.h"
#include "shell/sp_xslsz.h"
#include "stock/sp_spgz.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <QTreeView>

#include <functional>

void qv_register_stock_windows();

namespace {

class StructureListWindow : public qvtest::AdminDbTest {
protected:
    void SetUp() override
    {
        AdminDbTest::SetUp();
        cur_sz.sl = QStringLiteral("0.##");
        run(QStringLiteral(
            "insert into sp_flb (flbh, flmc) values ('00000001', '电器'), ('000000010001', '配件'),"
            " ('00000002', '材料');"
            "insert into sp_spb (spbh, spmc, spflbh, spflmc, spdwmc, spty) values"
            " ('AB01', '电风扇', '00000001', '电器', '台', 'N'),"
            " ('P1', '电机', '000000010001', '配件', '个', 'N'),"
            " ('P2', '导线', '00000002', '材料', '米', 'N'),"
            " ('D1', '旧叶片', '00000002', '材料', '个', 'Y');"
            "insert into sp_spgzb (gzbh, spbh, spdwmc, sl) values ('GZ0001', 'AB01', '台', 1),"
            " ('GZ0100', 'P1', '个', 2), ('GZ0200', 'P2', '米', 1), ('X9', 'D1', '个', 1);"
            "insert into sp_spgzjlb (gzbh, spbh, spdwmc, sl) values ('GZ0001', 'P1', '个', 2),"
            " ('GZ0001', 'P2', '米', 0.5), ('GZ0100', 'P2', '米', 3), ('GZ0200', 'D1', '个', 1);"));
        qv_register_stock_windows();
    }
    void TearDown() override
    {
        delete sp_spgz_frm;
        AdminDbTest::TearDown();
    }

    static Tsp_spgz_frm *open()
    {
        qv::actionOpener(QStringLiteral("kcgl_spgzb"))();
        return sp_spgz_frm;
    }

    /// A dataset's values of `field`, sorted.
    static QStringList column(qv::Dataset &ds, const char *field)
    {
        QStringList out;
        const int keep = ds.currentRow();
        for (ds.first(); !ds.eof(); ds.next())
            out << ds.str(QString::fromLatin1(field));
        if (keep >= 0)
            ds.moveTo(keep);
        out.sort();
        return out;
    }

    /// The components the window shows with the structure `gzbh` current.
    static QString componentsOf(Tsp_spgz_frm *w, const char *gzbh)
    {
        qv::Dataset &rows = w->frame()->ADOQuery1;
        if (!rows.locate(QStringLiteral("gzbh"), {QString::fromLatin1(gzbh)}))
            return QStringLiteral("not listed");
        QStringList out;
        for (w->ClientDataSet1.first(); !w->ClientDataSet1.eof(); w->ClientDataSet1.next())
            out << w->ClientDataSet1.str(QStringLiteral("spbh")) + QLatin1Char('=')
                       + w->ClientDataSet1.str(QStringLiteral("sl"));
        return out.join(QLatin1Char(','));
    }

    static bool selectNode(QTreeView *tree, const QString &code)
    {
        auto *model = tree->model();
        std::function<QModelIndex(const QModelIndex &)> find = [&](const QModelIndex &parent) -> QModelIndex {
            for (int r = 0; r < model->rowCount(parent); ++r) {
                const QModelIndex i = model->index(r, 0, parent);
                if (i.data(qv::kTreeCodeRole).toString() == code)
                    return i;
                const QModelIndex below = find(i);
                if (below.isValid())
                    return below;
            }
            return {};
        };
        const QModelIndex i = find({});
        tree->setCurrentIndex(i);
        return i.isValid();
    }
};

// The menu opens one window (a second use shows the same), newest first; the
// components follow the current structure; disabled goods are red in both grids.
TEST_F(StructureListWindow, MenuOpensTheListAndTheComponentsFollowTheCurrentRow)
{
    ASSERT_TRUE(qv::isActionRegistered(QStringLiteral("kcgl_spgzb")));
    Tsp_spgz_frm *w = open();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(open(), w);
    EXPECT_EQ(w->windowTitle(), "商品构造表");
    qv::RegisterBrowser *b = w->frame();
    b->ADOQuery1.first();
    EXPECT_EQ(b->ADOQuery1.str("gzbh"), "X9");
    EXPECT_EQ(column(b->ADOQuery1, "gzbh"), QStringList({"GZ0001", "GZ0100", "GZ0200", "X9"}));
    ASSERT_NE(b->Edit3, nullptr);

    EXPECT_EQ(componentsOf(w, "GZ0001"), "P1=2,P2=0.5");
    EXPECT_EQ(w->last_mx_gzbh, "GZ0001");
    EXPECT_EQ(componentsOf(w, "GZ0100"), "P2=3");
    EXPECT_EQ(componentsOf(w, "X9"), "");

    // the disabled product above, the disabled component below
    ASSERT_TRUE(b->ADOQuery1.locate("gzbh", {"X9"}));
    EXPECT_EQ(b->config().rowColor(b->ADOQuery1, b->ADOQuery1.currentRow()), QColor(Qt::red));
    ASSERT_TRUE(b->ADOQuery1.locate("gzbh", {"GZ0001"}));
    EXPECT_FALSE(b->config().rowColor(b->ADOQuery1, b->ADOQuery1.currentRow()).isValid());
    EXPECT_EQ(componentsOf(w, "GZ0200"), "D1=1");
    EXPECT_EQ(b->config().rowColor(w->ClientDataSet1, 0), QColor(Qt::red));

    // the edit window and the query dialog are there
    for (QToolButton *t : {b->SpeedButton2, b->SpeedButton3, b->SpeedButton82, b->SpeedButton5})
        EXPECT_TRUE(t->isEnabled()) << t->objectName().toStdString();
}

// Esc in either grid, the structures' or the components', closes the list.
TEST_F(StructureListWindow, EscInEitherGridCloses)
{
    Tsp_spgz_frm *w = open();
    ASSERT_NE(w, nullptr);
    for (qv::DataGrid *grid : {w->frame()->DBGridEh1, w->DBGridEh2}) {
        QSignalSpy closing(w->frame(), &qv::RegisterBrowser::closeRequested);
        QTest::keyClick(grid, Qt::Key_Escape);
        EXPECT_EQ(closing.count(), 1) << grid->objectName().toStdString();
    }
}

// The tree's node lists its own and its sub-categories' structures, the root
// all; each quick-search box matches any part, the filled ones together.
TEST_F(StructureListWindow, TreeAndQuickSearchFindTheStructures)
{
    Tsp_spgz_frm *w = open();
    ASSERT_NE(w, nullptr);
    qv::RegisterBrowser *b = w->frame();
    struct Node {
        const char *code;
        QStringList found;
    };
    for (const Node &n : {Node{"0000", {"GZ0001", "GZ0100", "GZ0200", "X9"}}, Node{"00000001", {"GZ0001", "GZ0100"}},
                          Node{"000000010001", {"GZ0100"}}, Node{"00000002", {"GZ0200", "X9"}}}) {
        ASSERT_TRUE(selectNode(b->TreeView1, QString::fromLatin1(n.code))) << n.code;
        b->TreeView1DblClick();
        EXPECT_EQ(column(b->ADOQuery1, "gzbh"), n.found) << n.code;
    }
    struct Search {
        const char *gzbh, *spbh, *spmc;
        QStringList found;
    };
    for (const Search &s : {Search{"01", "", "", {"GZ0001", "GZ0100"}}, Search{"", "p", "", {"GZ0100", "GZ0200"}},
                            Search{"", "", "电", {"GZ0001", "GZ0100"}}, Search{"", "P", "电", {"GZ0100"}},
                            Search{"gz", "", "叶", {}}, Search{"", "", "'", {}},
                            Search{"", "", "", {"GZ0001", "GZ0100", "GZ0200", "X9"}}}) {
        b->Edit1->setText(QString::fromUtf8(s.gzbh));
        b->Edit2->setText(QString::fromUtf8(s.spbh));
        b->Edit3->setText(QString::fromUtf8(s.spmc));
        rec().clear();
        b->SpeedButton20Click();
        EXPECT_TRUE(rec().messages.isEmpty()) << rec().last().toStdString();
        EXPECT_EQ(column(b->ADOQuery1, "gzbh"), s.found) << s.gzbh << "|" << s.spbh << "|" << s.spmc;
    }
    // Enter in the third box searches too
    b->Edit1->clear();
    b->Edit3->setText(QStringLiteral("导线"));
    emit b->Edit3->returnPressed();
    EXPECT_EQ(column(b->ADOQuery1, "gzbh"), QStringList({"GZ0200"}));
}

// 删除 asks; 否 keeps everything; 是 removes the structure with its
// components, the list stays on its row number and shows that row's components.
TEST_F(StructureListWindow, DeleteRemovesTheStructureWithItsComponents)
{
    Tsp_spgz_frm *w = open();
    ASSERT_NE(w, nullptr);
    qv::RegisterBrowser *b = w->frame();
    ASSERT_TRUE(b->ADOQuery1.locate("gzbh", {"GZ0100"}));
    const int row = b->ADOQuery1.currentRow();
    const QString all = "select (select string_agg(gzbh, ',' order by gzbh) from sp_spgzb) || '|'"
                        " || (select string_agg(gzbh || spbh, ',' order by id) from sp_spgzjlb)";
    const QString before = rows(all).value(0);

    rec().answers = {false};
    b->SpeedButton4Click();
    EXPECT_EQ(rec().last(), "真的要删除这条数据吗?");
    EXPECT_EQ(rows(all).value(0), before);

    rec().answers = {true};
    b->SpeedButton4Click();
    EXPECT_EQ(rows(all).value(0), "GZ0001,GZ0200,X9|GZ0001P1,GZ0001P2,GZ0200D1");
    EXPECT_EQ(b->ADOQuery1.currentRow(), row);
    EXPECT_EQ(b->ADOQuery1.str("gzbh"), "GZ0001");
    EXPECT_EQ(w->last_mx_gzbh, "GZ0001");
    EXPECT_EQ(w->ClientDataSet1.recordCount(), 2);

    // the last row deleted: the list stands on the new last row
    b->ADOQuery1.last();
    rec().answers = {true};
    b->SpeedButton4Click();
    EXPECT_EQ(b->ADOQuery1.recordCount(), 2);
    EXPECT_EQ(b->ADOQuery1.str("gzbh"), "GZ0200");
    EXPECT_EQ(w->ClientDataSet1.str("spbh"), "D1");
}

// 打印 prints the current structure ("主") above its components ("明细");
// 导出 offers either grid without and with pictures (only without while
// pictures are off), each under its right; 网格列 either grid's layout.
TEST_F(StructureListWindow, PrintExportAndColumnsOfBothGrids)
{
    cur_sz.sptp = 1;
    Tsp_spgz_frm *w = open();
    ASSERT_NE(w, nullptr);
    qv::RegisterBrowser *b = w->frame();
    ASSERT_TRUE(b->ADOQuery1.locate("gzbh", {"GZ0001"}));
    const qv::ReportJob job = w->printJob();
    EXPECT_EQ(job.key, "sp_spgz_frm");
    ASSERT_TRUE(job.lines && job.header);
    // the rows of each grid, every field of them
    const auto rowsOf = [](const qv::ReportBinding &r) {
        auto *m = qobject_cast<qv::DatasetModel *>(r.data.model);
        return m ? m->dataset() : nullptr;
    };
    EXPECT_EQ(rowsOf(*job.header), b->DBGridEh1->dataset());
    EXPECT_EQ(job.header->data.currentRow, b->ADOQuery1.currentRow());
    EXPECT_EQ(rowsOf(*job.lines), w->DBGridEh2->dataset());
    EXPECT_EQ(w->ClientDataSet1.recordCount(), 2);
    // the shipped template: the structure's number above its components
    qv::ReportHost host(nullptr);
    qv::setReportHost(&host);
    QString printed;
    rec().onModal = [&](QDialog *) {
        printed = host.frxReport1->prepare().texts().join(QLatin1Char('|'));
        return 0;
    };
    w->N60Click();
    rec().onModal = nullptr;
    qv::setReportHost(nullptr);
    for (const char *t : {"GZ0001", "电风扇", "电机", "导线"})
        EXPECT_TRUE(printed.contains(QString::fromUtf8(t))) << t << " in " << printed.toStdString();
    EXPECT_FALSE(printed.contains(QStringLiteral("GZ0100"))) << printed.toStdString();

    QStringList opened;
    rec().onModal = [&opened](QDialog *d) {
        if (auto *c = qobject_cast<Tsp_xslsz_frm *>(d))
            opened << c->jmbh + QLatin1Char('/') + c->DBGridEh33->objectName();
        return int(QDialog::Rejected);
    };
    w->N7Click();
    w->N9Click();
    rec().onModal = nullptr;
    EXPECT_EQ(opened, (QStringList{"sp_spgz_frm/DBGridEh1", "sp_spgz_frmmx/DBGridEh2"}));

    const struct Case {
        int sptp;
        const char *czybh, *czyqx;
        QStringList items;
    } cases[] = {
        {1,
         "00000",
         "",
         {"N62=商品构造表(无默认图)", "N621=商品构造表(有默认图)", "N63=商品构造明细表(无默认图)",
          "N64=商品构造明细表(有默认图)"}},
        {0, "00000", "", {"N62=商品构造表", "N63=商品构造明细表"}},
        {1, "00001", "06b8f4k7z_2/", {"N62=商品构造表(无默认图)", "N63=商品构造明细表(无默认图)"}},
        {1, "00001", "06b8f4k8z_2/", {"N621=商品构造表(有默认图)", "N64=商品构造明细表(有默认图)"}},
    };
    for (const Case &c : cases) {
        delete sp_spgz_frm;
        cur_sz.sptp = c.sptp;
        cur_user.czybh = QString::fromLatin1(c.czybh);
        cur_user.czyqx = QString::fromLatin1(c.czyqx);
        Tsp_spgz_frm *list = open();
        ASSERT_NE(list, nullptr);
        QStringList items;
        for (QAction *a : list->PopupMenu2->actions())
            if (!a->isSeparator() && a->isVisible())
                items << a->objectName() + QLatin1Char('=') + a->text();
        EXPECT_EQ(items, c.items) << c.sptp << c.czyqx;
    }
}

// 打印 and 设计 read the components of the current structure first: when that
// read fails (the session dropped) they say so and show nothing, rather than
// the components last read, another structure's, under this one's header.
TEST_F(StructureListWindow, PrintAndDesignStopWhenTheComponentsCannotBeRead)
{
    Tsp_spgz_frm *w = open();
    ASSERT_NE(w, nullptr);
    qv::RegisterBrowser *b = w->frame();
    qv::ReportHost host(nullptr);
    qv::setReportHost(&host);
    int shown = 0;
    QString printed;
    rec().onModal = [&](QDialog *) {
        ++shown;
        printed = host.frxReport1->prepare().texts().join(QLatin1Char('|'));
        return 0;
    };
    const std::pair<const char *, void (Tsp_spgz_frm::*)()> items[] = {{"N60", &Tsp_spgz_frm::N60Click},
                                                                        {"N61", &Tsp_spgz_frm::N61Click}};
    QSqlDatabase other = openSecond(QStringLiteral("killer"));
    for (const auto &[name, handler] : items) {
        ASSERT_TRUE(b->ADOQuery1.locate("gzbh", {"GZ0001"})) << name;
        ASSERT_EQ(componentsOf(w, "GZ0001"), "P1=2,P2=0.5") << name;
        ASSERT_GT(qvtest::terminateSessions(other), 0);
        // the move's own read fails unseen: the grid still holds GZ0001's components
        ASSERT_TRUE(b->ADOQuery1.locate("gzbh", {"GZ0100"})) << name;
        ASSERT_EQ(w->last_mx_gzbh, "GZ0001") << name;
        rec().clear();
        shown = 0;
        (w->*handler)();
        EXPECT_EQ(rec().texts(), QStringList{"查询出现错误,可能是数据库连接中断引起的!"}) << name;
        EXPECT_EQ(shown, 0) << name << " showed " << printed.toStdString();
    }
    // the connection is back: the next print reads and shows GZ0100's components
    rec().clear();
    w->N60Click();
    rec().onModal = nullptr;
    qv::setReportHost(nullptr);
    EXPECT_TRUE(rec().messages.isEmpty()) << rec().texts().join(' ').toStdString();
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(w->last_mx_gzbh, "GZ0100");
    EXPECT_TRUE(printed.contains(QStringLiteral("GZ0100"))) << printed.toStdString();
    EXPECT_FALSE(printed.contains(QStringLiteral("GZ0001"))) << printed.toStdString();
    EXPECT_FALSE(printed.contains(QStringLiteral("电风扇"))) << printed.toStdString();
}

// An operator's rights show the buttons of the table; the quick search is
// always there.
TEST_F(StructureListWindow, RightsShowTheirButtons)
{
    cur_user.czybh = QStringLiteral("00001");
    cur_user.czyqx = QStringLiteral("06b8f4k3z_2/06b8f4k6z_2/");
    Tsp_spgz_frm *w = open();
    ASSERT_NE(w, nullptr);
    qv::RegisterBrowser *b = w->frame();
    EXPECT_FALSE(b->SpeedButton4->isHidden());
    EXPECT_FALSE(b->SpeedButton6->isHidden());
    EXPECT_TRUE(b->N61->isVisible());
    EXPECT_FALSE(b->N60->isVisible());
    for (QToolButton *t : {b->SpeedButton1, b->SpeedButton2, b->SpeedButton5, b->SpeedButton82, b->SpeedButton78,
                           b->SpeedButton12, b->SpeedButton_wgl})
        EXPECT_TRUE(t->isHidden()) << t->objectName().toStdString();
    EXPECT_FALSE(b->SpeedButton20->isHidden());
    EXPECT_FALSE(b->Edit3->isHidden());
}

} // namespace
