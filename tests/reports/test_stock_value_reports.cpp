// The stock alarms, the stock history ledger with its batch delete and the
// stock cost analysis on small fixtures: the rows each statement lists, the
// dialog's conditions and messages, the pages and trees of the frame, the
// batch delete's transaction and what it leaves, the cost by method, rights.
#include "reports/report_fixture.h"

#include "platform/db/db.h"
#include "reports/report_pages.h"
#include "reports/stock_value_reports.h"
#include "shell/help_window.h"
#include "shell/history_batch_delete.h"

#include <QDateEdit>
#include <QSqlError>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTreeView>

namespace {

using qv::reports::ReportPagesWindow;

class StockValueReports : public ReportFixture {
protected:
    void SetUp() override
    {
        ReportFixture::SetUp();
        hardwareGoods();
        run("insert into sp_flb (flbh, flmc) values ('00000001', '五金'), ('000000010001', '螺丝类'), ('00000002', '杂货')");
        login();
    }

    /// The window of the two alarm pages, made from their declarations.
    ReportPagesWindow *alarms()
    {
        m_pages = std::make_unique<ReportPagesWindow>(
            QList<qv::reports::ReportDecl>{declared("sp_kcbj_frm"), declared("sp_kcbj2_frm")});
        return m_pages.get();
    }

    /// Selects node `caption` (a child of the root; empty: the root) of `tree`.
    static void selectNode(QTreeView *tree, const QString &caption)
    {
        const QModelIndex root = tree->model()->index(0, 0);
        if (caption.isEmpty()) {
            tree->setCurrentIndex(root);
            return;
        }
        const QModelIndexList found =
            tree->model()->match(root, Qt::DisplayRole, caption, 1, Qt::MatchExactly | Qt::MatchRecursive);
        ASSERT_EQ(found.size(), 1) << caption.toStdString();
        tree->setCurrentIndex(found.first());
    }

    /// History rows "ckmc/czrq/djlx/cz/spbh" in this order of ids.
    void history(const QStringList &rows)
    {
        for (const QString &r : rows) {
            const QStringList p = r.split(QLatin1Char('/'));
            qv::exec(db(),
                     QStringLiteral("insert into sp_spkclslsb (ckbh, ckmc, czrq, djlx, djbh, kdrq, cz, spbh, ykcsl, rksl,"
                                    " hkcsl, ykcdj, hkcdj) values ((select ckbh from sp_ckb where ckmc = :c), :c,"
                                    " cast(:t as timestamp), :l, 'D' || :s, cast(:t as timestamp), :z, :s, 1, 2, 3, 4, 5)"),
                     {{"c", p[0]}, {"t", p[1]}, {"l", p[2]}, {"z", p[3]}, {"s", p[4]}});
        }
    }

    std::unique_ptr<ReportPagesWindow> m_pages;
};

// --- stock alarms ----------------------------------------------------------------------------

// Both pages as tables: the lower limit met by a missing stock row and by a
// negative total, the upper limit only when set, totals over warehouses; a
// disabled goods red; both pages made with the window, the first one's rows
// read when the window shows, the second one's when its tab is first shown.
TEST_F(StockValueReports, AlarmPagesListTheirGoods)
{
    run("insert into sp_spb (spbh, spmc, spdwmc, spflbh, spty, spkcxx, spkcsx) values"
        " ('A1', '无库存', '个', '00000002', 'N', 5, 0), ('A2', '负库存', '个', '00000002', 'N', 0, 0),"
        " ('A3', '零库存', '个', '00000002', 'N', 0, 0), ('A4', '无上限', '个', '00000002', 'N', 0, 0),"
        " ('A5', '超上限', '个', '00000002', 'N', 0, 15), ('A6', '停用', '个', '00000002', 'Y', 1, 0);"
        "insert into sp_spkcb (ckbh, spbh, kcsl) values ('01', 'A2', -2), ('01', 'A3', 0), ('01', 'A4', 100),"
        " ('01', 'A5', 30), ('02', 'A5', -10)");
    ReportPagesWindow *p = alarms();
    EXPECT_EQ(p->PageControl1->tabText(0), QStringLiteral("     库存数量小于库存下限     "));
    EXPECT_EQ(p->PageControl1->tabText(1), QStringLiteral("     库存数量大于库存上限     "));
    ReportWindow *lower = p->page(QStringLiteral("sp_kcbj_frm"));
    ASSERT_NE(lower, nullptr);
    ReportWindow *upperMade = p->page(QStringLiteral("sp_kcbj2_frm"));
    ASSERT_NE(upperMade, nullptr) << "both pages are made with the window";
    EXPECT_EQ(lower->ADOQuery1.recordCount(), 0) << "nothing runs before the window is shown";
    p->show();
    EXPECT_EQ(upperMade->ADOQuery1.recordCount(), 0) << "the second tab runs nothing before it is shown";
    const QStringList fields{"spbh", "sumkcsl", "cysl"};
    EXPECT_EQ(rows(lower, fields), (QStringList{"A1|0|5", "A2|-2|2", "A6|0|1"}));
    EXPECT_EQ(lower->rowColour(lower->ADOQuery1, 2), QColor(Qt::red));
    EXPECT_FALSE(lower->rowColour(lower->ADOQuery1, 0).isValid());
    EXPECT_EQ(lower->N63->text(), QStringLiteral("库存数量小于库存下限(无默认图)"));

    ReportWindow *upper = p->showPage(QStringLiteral("sp_kcbj2_frm"));
    ASSERT_EQ(upper, upperMade);
    EXPECT_EQ(rows(upper, fields), QStringList{"A5|20|5"});
    // back and forth runs nothing again: the rows stay as they were read
    run("update sp_spkcb set kcsl = 100 where spbh = 'A5' and ckbh = '02'");
    p->PageControl1->setCurrentIndex(0);
    p->PageControl1->setCurrentIndex(1);
    EXPECT_EQ(rows(upper, fields), QStringList{"A5|20|5"});
    // 帮助 and F1 on either page open the window's topic, not the page's caption
    EXPECT_EQ(qv::help::windowTopic(upper), QStringLiteral("库存管理\\库存报警信息"));
    EXPECT_EQ(qv::help::windowTopic(lower), qv::help::windowTopic(upper));
    // 退出 on a page closes the window
    QPointer<ReportPagesWindow> guard(p);
    upper->SpeedButton5->click();
    qvtest::pump();
    EXPECT_TRUE(guard.isNull() || !guard->isVisible());
    if (guard.isNull())
        (void)m_pages.release();
}

// The first hundred by goods number, 全部 all; the tree's node its
// sub-categories, the root everything; the barcode in an extra barcode.
TEST_F(StockValueReports, AlarmFirstRowsTreeAndDialog)
{
    run("insert into sp_spb (spbh, spmc, spdwmc, spflbh, spty, spkcxx)"
        " select 'Z' || lpad(g::text, 3, '0'), 'z', '个', case when g <= 2 then '000000010001' else '00000002' end, 'N', 1"
        " from generate_series(1, 101) as g;"
        "insert into sp_sp_sptxmb (spbh, sptxm) values ('Z050', '6900001')");
    ReportPagesWindow *p = alarms();
    ReportWindow *w = p->showPage(QStringLiteral("sp_kcbj_frm"));
    EXPECT_EQ(w->ADOQuery1.recordCount(), 100);
    EXPECT_EQ(rows(w, {"spbh"}).last(), QStringLiteral("Z100"));
    w->buttonClick(QStringLiteral("SpeedButton11"));
    EXPECT_EQ(w->ADOQuery1.recordCount(), 101);

    QTreeView *tree = w->tree(QStringLiteral("TreeView1"));
    ASSERT_NE(tree, nullptr);
    selectNode(tree, QStringLiteral("五金"));
    w->TreeDblClick();
    EXPECT_EQ(rows(w, {"spbh"}), (QStringList{"Z001", "Z002"}));
    selectNode(tree, QString());
    w->TreeDblClick();
    EXPECT_EQ(w->ADOQuery1.recordCount(), 101);

    // the extra barcode condition, from a recorder with nothing left over
    rec().clear();
    QStringList dialogs;
    rec().onModal = [&dialogs](QDialog *d) {
        dialogs << d->objectName();
        if (auto *q = qobject_cast<ReportQueryDialog *>(d)) {
            q->lineEdit(QStringLiteral("Edit32"))->setText(QStringLiteral("00001"));
            q->SpeedButton1Click();
        }
        return 0;
    };
    w->SpeedButton1Click();
    rec().onModal = nullptr;
    EXPECT_EQ(rows(w, {"spbh"}), QStringList{"Z050"})
        << "dialogs " << dialogs.join(',').toStdString() << "; messages " << rec().texts().join('|').toStdString();
    // a failing double click is not caught: the error display tells the
    // server's text and the rows stay
    run("alter table sp_spkcb rename to sp_spkcb_away");
    rec().clear();
    w->TreeDblClick();
    ASSERT_EQ(rec().messages.size(), 1);
    EXPECT_EQ(rec().messages.first().kind, qv::Message::Error);
    EXPECT_TRUE(rec().last().startsWith(QStringLiteral("发生如下异常：\n"))) << rec().last().toStdString();
    EXPECT_EQ(rows(w, {"spbh"}), QStringList{"Z050"});
    run("alter table sp_spkcb_away rename to sp_spkcb");
}

// --- stock history ledger --------------------------------------------------------------------

// Opens empty; this month latest first; the boxes as cases, a malformed list
// refused with its message and the rows kept; the footers over all rows.
TEST_F(StockValueReports, LedgerFilters)
{
    run("insert into sp_spb (spbh, spmc, spdwmc, spflbh, sptxm, spty) values ('G9', '旧货', '个', '02', '111', 'N');"
        "insert into sp_sp_sptxmb (spbh, sptxm) values ('G2', '999')");
    const QDate first(today.year(), today.month(), 1);
    const QString now = today.toString(Qt::ISODate) + QStringLiteral(" 12:00");
    const QString last = first.addMonths(1).addDays(-1).toString(Qt::ISODate) + QStringLiteral(" 23:59:59");
    const QString next = first.addMonths(1).toString(Qt::ISODate) + QStringLiteral(" 00:00");
    history({QStringLiteral("总仓/%1/采购进货/审核/G1").arg(now), QStringLiteral("分仓/%1/组装与拆卸/审核/G2").arg(now),
             QStringLiteral("门店/%1/销售出货/反审/G9").arg(now), QStringLiteral("总仓/%1/销售出货/作废/G1").arg(last),
             QStringLiteral("总仓/%1/采购进货/审核/G1").arg(next)});
    run("delete from sp_spb where spbh = 'G9'");
    ReportWindow *w = open("sp_spkclsls_frm");
    EXPECT_EQ(w->ADOQuery1.recordCount(), 0);
    query(w);
    EXPECT_EQ(rows(w, {"spbh", "cz"}), (QStringList{"G1|作废", "G9|反审", "G2|审核", "G1|审核"}));
    auto footer = [w](const char *field) {
        return w->DBGridEh1->footerText(w->DBGridEh1->columnByField(QString::fromLatin1(field))->index(), 1)
            .remove(QLatin1Char(','));
    };
    EXPECT_EQ(footer("hkcsl"), QStringLiteral("12"));

    struct Case {
        const char *box, *text, *found;
    } const cases[] = {
        {"ComboBox120", "/总仓/分仓/", "G1,G2,G1"},
        {"ComboBox120", "\\总仓\\", "G9,G2"},
        {"ComboBox1", "/组装与拆卸/", "G2"},
        {"ComboBox2", "\\审核\\", "G1,G9"},
        {"ComboBox2", "审核", "G2,G1"},
        {"Edit51", "旧", ""},
        {"Edit50", "G9", "G9"},
        {"Edit52", "999", ""},
        {"Edit61", "dg2", "G2"},
    };
    for (const Case &c : cases) {
        query(w, [&](ReportQueryDialog &d) {
            for (const Case &other : cases)
                type(d, QString::fromLatin1(other.box), QString());
            type(d, QString::fromLatin1(c.box), QString::fromUtf8(c.text));
        });
        EXPECT_EQ(rows(w, {"spbh"}).join(','), QString::fromLatin1(c.found)) << c.box << " " << c.text;
    }
    query(w, [&](ReportQueryDialog &d) {
        for (const Case &other : cases)
            type(d, QString::fromLatin1(other.box), QString());
    });
    for (const auto &[box, text, message] :
         {std::tuple{"ComboBox120", "/总仓", "仓库名称不规范!"}, std::tuple{"ComboBox1", "\\采购进货", "单据类型不规范!"},
          std::tuple{"ComboBox2", "/审核", "操作不规范!"}}) {
        rec().clear();
        query(w, [&](ReportQueryDialog &d) {
            type(d, QStringLiteral("Edit61"), QString());
            type(d, QString::fromLatin1(box), QString::fromUtf8(text));
        });
        EXPECT_EQ(rec().texts(), QStringList{QString::fromUtf8(message)});
        EXPECT_EQ(rows(w, {"spbh"}).join(','), QStringLiteral("G1,G9,G2,G1")) << "the rows stay";
        query(w, [&](ReportQueryDialog &d) { type(d, QString::fromLatin1(box), QString()); });
    }
    // the day after the range is out, its last second in
    query(w, [&](ReportQueryDialog &d) {
        for (const Case &other : cases)
            type(d, QString::fromLatin1(other.box), QString());
        d.dateBox(QStringLiteral("DateTimePicker2"))->setDate(first.addMonths(1));
    });
    EXPECT_EQ(w->ADOQuery1.recordCount(), 5);

    // the footers are the sums of every row, also while the first block alone is read
    run("insert into sp_spkclslsb (ckbh, ckmc, czrq, djlx, cz, spbh, ykcsl, rksl, cksl, hkcsl)"
        " select '01', '总仓', localtimestamp(3), '采购进货', '审核', 'G1', g, g % 7, 1, g + g % 7 - 1"
        " from generate_series(1, 1500) as g");
    query(w);
    EXPECT_TRUE(w->canFetchMore());
    for (const char *field : {"ykcsl", "rksl", "cksl", "hkcsl"})
        EXPECT_EQ(footer(field), qv::scalar(db(), QStringLiteral("select trim_scale(sum(%1))::text from sp_spkclslsb"
                                                                 " where czrq < :b").arg(QLatin1String(field)),
                                            {{"b", first.addMonths(1).addDays(1).startOfDay()}})
                                     .toString())
            << field;
}

// The kind list names every kind a posting writes into the history.
TEST_F(StockValueReports, KindListNamesEveryPostedKind)
{
    const QStringList kinds = qv::reports::stockHistoryKinds();
    EXPECT_EQ(kinds.size(), 26);
    QSqlQuery q = qv::exec(db(), QStringLiteral("select distinct djlx from doc_postings where djlx is not null"));
    int posted = 0;
    while (q.next()) {
        ++posted;
        EXPECT_TRUE(kinds.contains(q.value(0).toString())) << q.value(0).toString().toUtf8().constData();
    }
    EXPECT_GE(posted, 13);
}

// --- batch delete ----------------------------------------------------------------------------

// The history's chain per stock key and its newest row against the stock row:
// the rows breaking either.
const char *const kBrokenChain =
    "select id::text from (select id, ykcsl, lag(hkcsl) over (partition by ckbh, spbh order by id) as before"
    " from sp_spkclslsb) as h where before is not null and before <> ykcsl";
const char *const kStockMismatch =
    "select k.spbh::text from sp_spkcb as k join (select distinct on (ckbh, spbh) ckbh, spbh, hkcsl, hkcdj"
    " from sp_spkclslsb order by ckbh, spbh, id desc) as h on h.ckbh = k.ckbh and h.spbh = k.spbh"
    " where h.hkcsl <> k.kcsl or h.hkcdj <> k.kcdj";

TEST_F(StockValueReports, BatchDeleteCutsByDayInOneTransaction)
{
    history({"总仓/2024-01-10 08:00/采购进货/审核/G1", "总仓/2024-01-11 23:59/采购进货/审核/G1",
             "总仓/2024-01-12 00:00/采购进货/审核/G1"});
    qv::HistoryBatchDelete dialog(QStringLiteral("sp_spkclslsdel_frm"), QStringLiteral("sp_spkclslsb"));
    EXPECT_EQ(dialog.DateTimePicker1->date(), today.addDays(-90));
    EXPECT_EQ(dialog.Edit2->text(), QStringLiteral("3"));
    dialog.DateTimePicker1->setDate(QDate(2024, 1, 11));

    // No: nothing goes
    rec().answers = {false};
    dialog.SpeedButton1Click();
    EXPECT_EQ(qv::historyRowCount(db(), QStringLiteral("sp_spkclslsb")), 3);

    // a failure after the delete statement undoes it
    run("create function refuse_delete() returns trigger language plpgsql as $$ begin raise exception 'refused'; end $$;"
        "create trigger refuse_delete after delete on sp_spkclslsb for each statement execute function refuse_delete()");
    rec().clear();
    rec().answers = {true};
    dialog.SpeedButton1Click();
    EXPECT_EQ(rec().texts().last(), QStringLiteral("删除数据时出现错误!"));
    EXPECT_EQ(qv::historyRowCount(db(), QStringLiteral("sp_spkclslsb")), 3);
    run("drop trigger refuse_delete on sp_spkclslsb");

    // a row another workstation writes meanwhile stays: no table lock
    QSqlDatabase second = QSqlDatabase::cloneDatabase(db(), QStringLiteral("stock_second"));
    {
        ASSERT_TRUE(second.open());
        ASSERT_TRUE(second.transaction());
        qv::exec(second, QStringLiteral("insert into sp_spkclslsb (ckbh, ckmc, cz, spbh) values ('01', '总仓', '审核', 'G2')"));
        run("set lock_timeout = '2s'");
        rec().clear();
        rec().answers = {true};
        dialog.SpeedButton1Click();
        EXPECT_EQ(rec().texts().last(), QStringLiteral("数据删除成功,目前剩下1笔数据!"));
        EXPECT_EQ(dialog.Edit2->text(), QStringLiteral("1"));
        ASSERT_TRUE(second.commit());
        second.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("stock_second"));
    run("reset lock_timeout");
    EXPECT_EQ(qv::historyRowCount(db(), QStringLiteral("sp_spkclslsb")), 2);
    // numbering goes on after the deleted rows
    EXPECT_TRUE(qv::scalar(db(), QStringLiteral("select min(id) > 3 from sp_spkclslsb where spbh = 'G2'")).toBool());
}

// After deleting history the remaining rows still chain and end at the stock
// row; a receipt approved before the delete is reversed to its stock and cost.
TEST_F(StockValueReports, BatchDeleteKeepsChainsAndReversals)
{
    auto receipt = [this](const char *djbh, const char *sl, const char *je) {
        qv::exec(db(), QStringLiteral("insert into sp_cgjhb (djbh, kdrq, ckbh, ckmc) values (:d, current_date, '01', '总仓')"),
                 {{"d", QString::fromLatin1(djbh)}});
        qv::exec(db(), QStringLiteral("insert into sp_cgjhjlb (djbh, spbh, spdwmc, sl, dj, je) values"
                                      " (:d, 'G1', '个', cast(:s as numeric), cast(:j as numeric) / cast(:s as numeric),"
                                      " cast(:j as numeric))"),
                 {{"d", QString::fromLatin1(djbh)}, {"s", QString::fromLatin1(sl)}, {"j", QString::fromLatin1(je)}});
        qv::exec(db(), QStringLiteral("select cgjh_sh(:d)"), {{"d", QString::fromLatin1(djbh)}});
    };
    receipt("CJ1", "4", "10");
    const QString afterFirst = qv::scalar(db(), QStringLiteral("select trim_scale(kcsl) || '/' || trim_scale(kcdj)"
                                                               " from sp_spkcb where spbh = 'G1'")).toString();
    receipt("CJ2", "6", "33");
    receipt("CJ3", "1", "7");
    run("update sp_spkclslsb set czrq = czrq - interval '1 day' where djbh = 'CJ1'");
    auto violations = [this] {
        return qv::scalar(db(), QStringLiteral("select count(*) from (%1 union all %2) as v")
                                     .arg(QLatin1String(kBrokenChain), QLatin1String(kStockMismatch)))
            .toInt();
    };
    EXPECT_EQ(violations(), 0);
    EXPECT_EQ(qv::deleteHistoryThrough(db(), QStringLiteral("sp_spkclslsb"), today.addDays(-1)), 2);
    EXPECT_EQ(violations(), 0);
    EXPECT_EQ(qv::deleteHistoryThrough(db(), QStringLiteral("sp_spkclslsb"), today), 0);
    qv::exec(db(), QStringLiteral("select cgjh_fs('CJ3')"));
    qv::exec(db(), QStringLiteral("select cgjh_fs('CJ2')"));
    EXPECT_EQ(qv::scalar(db(), QStringLiteral("select trim_scale(kcsl) || '/' || trim_scale(kcdj) from sp_spkcb"
                                              " where spbh = 'G1'")).toString(),
              afterFirst);
    EXPECT_EQ(violations(), 0);
}

// --- stock cost analysis ---------------------------------------------------------------------

TEST_F(StockValueReports, UnitCostByMethod)
{
    struct Case {
        const char *method, *found;
    } const cases[] = {{"商品成本价", "3"}, {"商品进价", "25"}, {"移动平均法", "9"}, {"最新进价法", "9"}};
    for (const Case &c : cases)
        EXPECT_EQ(qv::scalar(db(), QStringLiteral("select trim_scale(stock_unit_cost(:m, 3, 25, 9))::text"),
                             {{"m", QString::fromUtf8(c.method)}})
                      .toString(),
                  QString::fromLatin1(c.found))
            << c.method;
    EXPECT_EQ(qv::scalar(db(), QStringLiteral("select stock_unit_cost('商品进价', 3, null, 9)::text")).toString(),
              QStringLiteral("0"));
}

// The window values every stock row by the method of the settings as the
// statement runs; two warehouses by name; the trees filter together.
TEST_F(StockValueReports, CostAnalysisByMethodAndTrees)
{
    run("update sp_spb set spcbj = 3, spjj = 25 where spbh = 'G1';"
        "update sp_spb set spflbh = '000000010001' where spbh = 'G2';"
        "insert into sp_spkcb (ckbh, spbh, kcsl, kcdj, qcsl, qcdj, rksl, cksl) values"
        " ('02', 'G1', 4, 9, 2, 7, 3, 1), ('01', 'G1', 1, 8, 0, 0, 1, 0), ('01', 'G2', 2, 5, 1, 6, 1, 0)");
    const QStringList fields{"ckmc", "spbh", "kcdj", "kcje", "qcje", "rkje", "ckje"};
    struct Case {
        const char *method;
        QStringList found;
    } const cases[] = {
        {"商品进价", {"分仓|G1|25|100|14|75|25", "总仓|G1|25|25|0|25|0", "总仓|G2|0|0|6|0|0"}},
        {"移动平均法", {"分仓|G1|9|36|14|27|9", "总仓|G1|8|8|0|8|0", "总仓|G2|5|10|6|5|0"}},
        {"商品成本价", {"分仓|G1|3|12|14|9|3", "总仓|G1|3|3|0|3|0", "总仓|G2|0|0|6|0|0"}},
    };
    ReportWindow *w = open("sp_spkccbfxb_frm");
    for (const Case &c : cases) {
        run("delete from sp_szb where gjz = 'spcbjsfs'");
        qv::exec(db(), QStringLiteral("insert into sp_szb (gjz, mc) values ('spcbjsfs', :m)"),
                 {{"m", QString::fromUtf8(c.method)}});
        w->buttonClick(QStringLiteral("SpeedButton11"));
        EXPECT_EQ(rows(w, fields), c.found) << c.method;
    }
    selectNode(w->tree(QStringLiteral("TreeView3")), QStringLiteral("总仓"));
    w->TreeDblClick();
    EXPECT_EQ(rows(w, {"ckmc", "spbh"}), (QStringList{"总仓|G1", "总仓|G2"}));
    selectNode(w->tree(QStringLiteral("TreeView2")), QStringLiteral("螺丝类"));
    w->TreeDblClick();
    EXPECT_EQ(rows(w, {"ckmc", "spbh"}), QStringList{"总仓|G2"});
    selectNode(w->tree(QStringLiteral("TreeView3")), QString());
    selectNode(w->tree(QStringLiteral("TreeView2")), QString());
    w->TreeDblClick();
    EXPECT_EQ(w->ADOQuery1.recordCount(), 3);

    // the first hundred stock rows at the opening, 全部 all
    run("insert into sp_spkcb (ckbh, spbh, kcsl) select '03', 'Y' || g, 1 from generate_series(1, 98) as g");
    w = open("sp_spkccbfxb_frm");
    EXPECT_EQ(w->ADOQuery1.recordCount(), 100);
    w->buttonClick(QStringLiteral("SpeedButton11"));
    EXPECT_EQ(w->ADOQuery1.recordCount(), 101);
}

// --- rights ----------------------------------------------------------------------------------

TEST_F(StockValueReports, Rights)
{
    struct Case {
        const char *report, *rights, *commands, *button, *buttonShown;
    } const cases[] = {
        {"sp_spkclsls_frm", "06c5f6z_0", "NNNN", "SpeedButton18", "Y"},
        {"sp_spkclsls_frm", "06c5f7z_0", "NNNY", "SpeedButton18", "N"},
        {"sp_kcbj_frm", "06c4f1z_0", "YNNN", "SpeedButton11", "Y"},
        {"sp_kcbj2_frm", "06c4f1z_0", "YNNN", "SpeedButton11", "Y"},
        {"sp_spkccbfxb_frm", "06c3f6z_0", "NNNY", "SpeedButton11", "N"},
    };
    for (const char *operatorNumber : {"00009", "00000"})
        for (const Case &c : cases) {
            window.reset();
            cur_user.czybh = QString::fromLatin1(operatorNumber);
            cur_user.czyqx = QString::fromLatin1(c.rights);
            ReportWindow *w = open(c.report);
            const bool admin = cur_user.czybh == QLatin1String("00000");
            EXPECT_EQ(commandsShown(w), admin ? QStringLiteral("YYYY") : QString::fromLatin1(c.commands))
                << c.report << " " << c.rights;
            EXPECT_EQ(w->button(QString::fromLatin1(c.button))->isVisibleTo(w),
                      admin || c.buttonShown[0] == 'Y')
                << c.report << " " << c.rights;
        }
}

// 批量删除 opens the batch delete over the history table and frees it.
TEST_F(StockValueReports, LedgerOpensBatchDelete)
{
    history({"总仓/2024-01-10 08:00/采购进货/审核/G1"});
    ReportWindow *w = open("sp_spkclsls_frm");
    QString count;
    rec().onModal = [&count](QDialog *d) {
        if (auto *del = qobject_cast<qv::HistoryBatchDelete *>(d)) {
            EXPECT_EQ(del->objectName(), QStringLiteral("sp_spkclslsdel_frm"));
            count = del->Edit2->text();
        }
        return 0;
    };
    w->buttonClick(QStringLiteral("SpeedButton18"));
    rec().onModal = nullptr;
    EXPECT_EQ(count, QStringLiteral("1"));
    EXPECT_TRUE(w->findChildren<qv::HistoryBatchDelete *>().isEmpty());
}

} // namespace
