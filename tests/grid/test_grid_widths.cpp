// Windows opened on the demo records show their grids' titles and values
// whole (a document list, the partner picker, the stock information, the
// account-set window), the stock information shows 商品规格 beside its frozen
// columns, 联系我们 its whole address, and file dialogs start in the folder
// the operator last used.
#include "shell/cur_user.h"
#include "support/admin_fixture.h"
#include "support/ui.h"

#include "goods/sp_spkc.h"
#include "login/fixture.h"
#include "partners/sp_wldw.h"
#include "platform/core/desktop.h"
#include "platform/grid/datagrid.h"
#include "purchase/sp_cgjhgl.h"
#include "shell/sp_grid_public.h"
#include "shell/sp_lxwm.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QLineEdit>
#include <QScreen>
#include <QTabWidget>
#include <QTableView>

#include <functional>
#include <memory>

namespace {

using qv::DataGrid;

/// The titles and cell texts of a grid that do not fit their columns (as
/// "title: text"). A text wider than a column is ever widened to (320
/// pixels) is left to its tooltip.
QStringList cutTexts(QTableView *view)
{
    constexpr int kCellMargins = 6, kTitleMargins = 4, kWidest = 320;
    QStringList cut;
    const QFontMetrics cells(view->font());
    const QFontMetrics titles(view->horizontalHeader()->font());
    auto *grid = qobject_cast<DataGrid *>(view);
    QAbstractItemModel *m = view->model();
    for (int c = 0; c < m->columnCount(); ++c) {
        if (view->isColumnHidden(c) || (grid && !grid->column(c)->isVisible()))
            continue;
        const int width = view->columnWidth(c);
        QString title = m->headerData(c, Qt::Horizontal).toString();
        if (grid)
            title = grid->column(c)->title().section(QLatin1Char('|'), -1); // the lower part of a two-level title
        if (titles.horizontalAdvance(title) + kTitleMargins > width)
            cut << title + QStringLiteral(": (title)");
        for (int r = 0; r < m->rowCount(); ++r) {
            const QString text = m->index(r, c).data().toString();
            const int need = cells.horizontalAdvance(text) + kCellMargins;
            if (need > width && need <= kWidest)
                cut << title + QStringLiteral(": ") + text;
        }
    }
    return cut;
}

class GridWidths : public qvtest::AdminDbTest {
protected:
    void SetUp() override
    {
        AdminDbTest::SetUp();
        QFile demo(QStringLiteral(QV_SOURCE_DIR "/db/demo/0001_demo.sql"));
        ASSERT_TRUE(demo.open(QIODevice::ReadOnly));
        qv::execScript(db(), QString::fromUtf8(demo.readAll()));
        // a receipt as a first purchase leaves it, paid at once, and its stock
        run(QStringLiteral(
            "insert into sp_cgjhb (djbh, kdrq, ckbh, ckmc, wldwbh, wldwmc, ze, cxyje, cwdh, bbmc, dz, dh, shouji,"
            " czyxm, czrq) values ('CJ2612140001', '2026-12-14', 'CK0001', '总仓', '00001', '恒丰食品贸易有限公司',"
            " 1234.5, 1234.5, 'FK2612140001', '人民币', '广州市白云区货运路18号', '020-86001234', '13800138001',"
            " '管理员', '2026-12-14 10:11:12');"
            "insert into sp_cgjhjlb (djbh, spbh, spmc, spgg, spflmc, spdwmc, sl, dj, je, sptxm) values"
            " ('CJ2612140001', '00001', '橙汁饮料', '1L', '饮料', '个', 100, 3.5, 350, '6901234500011'),"
            " ('CJ2612140001', '00002', '苏打饼干', '400g', '食品', '个', 20, 6.8, 136, '6901234500028');"
            "insert into sp_spkcb (ckbh, spbh, kcsl, kcdj) values ('CK0001', '00001', 100, 3.5),"
            " ('CK0001', '00002', 20, 6.8);"));
    }
};

struct WindowCase {
    const char *name;
    /// Opens the window shown at its size; returns it and its grids.
    std::function<std::unique_ptr<QWidget>(GridWidths &, QList<QTableView *> &)> open;
};

std::unique_ptr<QWidget> shown(std::unique_ptr<QWidget> w, QSize size = {1400, 860})
{
    if (!size.isEmpty())
        w->resize(size);
    w->show();
    qvtest::pump();
    return w;
}

const WindowCase kWindows[] = {
    {"采购进货管理",
     [](GridWidths &, QList<QTableView *> &grids) {
         auto w = shown(std::make_unique<Tsp_cgjhgl_frm>());
         grids << w->findChild<DataGrid *>(QStringLiteral("DBGridEh1"))
               << w->findChild<DataGrid *>(QStringLiteral("DBGridEh2"));
         return w;
     }},
    {"往来单位选择",
     [](GridWidths &, QList<QTableView *> &grids) {
         auto w = shown(std::make_unique<Tsp_wldwselect_frm>(), {});
         grids << w->findChild<DataGrid *>(QStringLiteral("DBGridEh1"));
         return w;
     }},
    {"商品库存信息",
     [](GridWidths &, QList<QTableView *> &grids) {
         auto w = shown(std::make_unique<Tsp_spkc_frm>());
         auto *spkc = static_cast<Tsp_spkc_frm *>(w.get());
         grids << w->findChild<DataGrid *>(QStringLiteral("DBGridEh1"));
         spkc->PageControl1->setCurrentIndex(1);
         qvtest::pump();
         grids << w->findChild<DataGrid *>(QStringLiteral("DBGridEh4"));
         return w;
     }},
};

TEST_F(GridWidths, WindowsOnTheDemoRecordsShowTitlesAndValuesWhole)
{
    for (const WindowCase &c : kWindows) {
        SCOPED_TRACE(c.name);
        QList<QTableView *> grids;
        std::unique_ptr<QWidget> w = c.open(*this, grids);
        const QString shots = qEnvironmentVariable("QV_SHOT_DIR"); // a picture of each window for a look
        if (!shots.isEmpty())
            w->grab().save(shots + QStringLiteral("/widths_%1.png").arg(QString::fromUtf8(c.name)));
        for (QTableView *g : grids) {
            ASSERT_NE(g, nullptr);
            ASSERT_GT(g->model()->rowCount(), 0) << qPrintable(g->objectName());
            EXPECT_EQ(cutTexts(g), QStringList()) << qPrintable(g->objectName());
        }
    }
    EXPECT_TRUE(rec().texts().isEmpty()) << rec().texts().join('|').toStdString();
}

// The account-set window: long database names whole, and the first window
// in the middle of the screen.
TEST_F(GridWidths, AccountSetWindowShowsTheDatabaseNamesWholeInTheMiddle)
{
    logintest::FlowGuard guard;
    QSqlDatabase master = qv::openPg(QStringLiteral("test_master"), qvtest::server(qv::login::kMaintenanceDb));
    qv::login::createCatalogue(master);
    const QString names[] = {guard.names.xtmc + QStringLiteral("_20261214_shop"),
                             guard.names.xtmc + QStringLiteral("_b")};
    qv::login::catalogueAccountSet(master, {names[0], QStringLiteral("数据库(自动)"), guard.names.xtmc,
                                            guard.names.xtbb, QStringLiteral("第一家门店的账套")});
    qv::login::catalogueAccountSet(master,
                                   {names[1], QStringLiteral("账套乙"), guard.names.xtmc, guard.names.xtbb, QString()});
    qv::openPg(qv::kConnCatalogue, qvtest::server());
    qv::login::showAccountSetWindow();
    qvtest::pump();
    QWidget *w = sp_zt_select_frm;
    ASSERT_NE(w, nullptr);
    auto *grid = qvtest::child<QTableView>(w, QStringLiteral("DBGridEh1"));
    ASSERT_EQ(grid->model()->rowCount(), 2);
    EXPECT_EQ(cutTexts(grid), QStringList());
    EXPECT_LE(grid->horizontalHeader()->length(), grid->viewport()->width()) << "the window shows every column";
    const QPoint centre = w->screen()->availableGeometry().center();
    EXPECT_LE((w->frameGeometry().center() - centre).manhattanLength(), 2);
    qv::exec(master, QStringLiteral("delete from wqx_sp_ztglb where yycx = :x"), {{"x", guard.names.xtmc}});
    master = QSqlDatabase();
    qv::closeConnection(QStringLiteral("test_master"));
}

// 商品库存信息 on a smaller screen: the grid opens on its first column and
// 商品规格 shows beside the frozen columns, inside the grid.
TEST_F(GridWidths, StockInformationShowsTheSpecificationBesideTheFrozenColumns)
{
    auto w = shown(std::make_unique<Tsp_spkc_frm>(), {1000, 700});
    auto *grid = w->findChild<DataGrid *>(QStringLiteral("DBGridEh1"));
    ASSERT_NE(grid, nullptr);
    ASSERT_EQ(grid->frozenColumns(), 2);
    EXPECT_EQ(grid->scrolledOffColumns(), 0);
    const int spgg = grid->columnByField(QStringLiteral("spgg"))->index();
    const QRect r = grid->visualRect(grid->gridModel()->index(0, spgg));
    EXPECT_GE(r.left(), grid->frozenWidth());
    EXPECT_LE(r.right(), grid->viewport()->width());
    EXPECT_EQ(grid->cellText(0, spgg), QStringLiteral("1L"));
}

TEST_F(GridWidths, ContactWindowShowsTheWholeAddress)
{
    Tsp_lxwm_frm w;
    w.show();
    qvtest::pump();
    auto *mail = qvtest::child<QLineEdit>(&w, QStringLiteral("Edit2"));
    ASSERT_FALSE(mail->text().isEmpty());
    EXPECT_GT(mail->width(), mail->fontMetrics().horizontalAdvance(mail->text()));
}

// The export dialog starts in the folder the operator last exported to; each
// operator has their own.
TEST_F(GridWidths, ExportDialogsStartInTheOperatorsLastFolder)
{
    const QString first = m_home + QStringLiteral("/exports-a"), second = m_home + QStringLiteral("/exports-b");
    QDir().mkpath(first);
    QDir().mkpath(second);
    auto w = shown(std::make_unique<Tsp_cgjhgl_frm>());
    auto *grid = w->findChild<DataGrid *>(QStringLiteral("DBGridEh1"));
    ASSERT_NE(grid, nullptr);
    QStringList startedIn;
    auto exportTo = [&](const QString &operatorNumber, const QString &dir) {
        cur_user.czybh = operatorNumber;
        rec().onModal = [&](QDialog *d) {
            auto *dialog = qobject_cast<QFileDialog *>(d);
            if (!dialog)
                return 0;
            startedIn << QDir(dialog->directory()).absolutePath();
            dialog->selectFile(dir + QStringLiteral("/list.csv"));
            dialog->selectNameFilter(dialog->nameFilters().filter(QStringLiteral("csv"), Qt::CaseInsensitive).value(0));
            return int(QDialog::Accepted);
        };
        export_grid(QStringLiteral("N"), QStringLiteral("采购进货"), nullptr, grid);
        rec().onModal = nullptr;
    };
    exportTo(QStringLiteral("00001"), first);
    exportTo(QStringLiteral("00002"), second);
    exportTo(QStringLiteral("00001"), first);
    exportTo(QStringLiteral("00002"), second);
    ASSERT_EQ(startedIn.size(), 4);
    EXPECT_EQ(startedIn[2], first);
    EXPECT_EQ(startedIn[3], second);
    EXPECT_NE(startedIn[0], first) << "nothing remembered yet";
    EXPECT_TRUE(QFile::exists(first + QStringLiteral("/list.csv")));
}

} // namespace
