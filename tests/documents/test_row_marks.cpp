// How the lists, registers and pickers mark their current row: the grids
// their windows declare with row highlight tint every cell of the current
// row and select only the current cell; the others select the whole row.
// One table of windows; the document lists are every registered family, each
// named below one way or the other, so a family registered later must say
// which way its list marks its rows.
#include "doc_service_fixture.h"

#include "documents/doc_list_window.h"
#include "goods/sp_sp.h"
#include "goods/sp_spselect.h"
#include "partners/sp_ry.h"
#include "partners/sp_wldw.h"
#include "platform/grid/datagrid.h"
#include "pos/local_pos_db.h"
#include "pos/member_lists.h"
#include "pos/sp_poskb.h"
#include "pos/sp_posxs_bb.h"
#include "stock/sp_pdkqygb.h"
#include "stock/sp_spgz.h"
#include "stock/sp_spgzselect.h"
#include "support/ui.h"

#include <QItemSelectionModel>
#include <QPointer>
#include <QSet>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace {

using qv::DataGrid;
using qv::DataGridColumn;

/// The document lists whose grids (headers, lines, payments or second lines)
/// highlight the current row: purchase receipts, orders and requisitions,
/// purchase returns and exchanges, shipments and sales exchanges, receipt and
/// payment vouchers, both advance offsets, stock adjustments, transfers and
/// assemblies, the slips and production receipts, loans, gifts and outside
/// processing, and the POS sales of this POS and of all.
const QSet<QString> kHighlightingLists{
    "cgjh", "cgdd",  "cgsq", "cgth",  "cghh",  "xsch", "xshh",   "skd",    "fkd", "yscys",
    "yfcyf", "kctz", "spdb", "zzycx", "lld",   "llghd", "lyd",   "lyghd",  "scrk", "jrd",
    "jrghd", "jcd",  "jcghd", "zsd",  "hzd",   "wfjgrk", "wfjgck", "posxs", "qbposxs"};
/// The document lists that select the whole row: sales orders, quotations and
/// returns, the points-exchange goods, other receipts and issues, stocktakes,
/// the four promotions, both shift handovers and both POS recharge lists.
const QSet<QString> kSelectingLists{"xsdd", "xsbj",   "xsth", "jfdhsp", "sprk",  "spck",       "sppd",
                                    "zp",   "gwj",    "tjsp", "spcx",   "posjb", "qbposjb", "posxs_hycz",
                                    "qbposxs_hycz"};

struct RowMarkWindow {
    std::string name;
    std::function<std::unique_ptr<QWidget>()> open;
    /// Shown before the check; a modal dialog whose first showing needs more
    /// than this account set (the counter's shift lists) is checked unshown.
    bool show = true;
    /// Its grids by object name, each with true where it highlights.
    std::vector<std::pair<QString, bool>> grids;
};

template <class Window> std::function<std::unique_ptr<QWidget>()> windowOf()
{
    return [] { return std::unique_ptr<QWidget>(std::make_unique<Window>()); };
}

const QString kHeaders = QStringLiteral("DBGridEh1");
const QString kLower = QStringLiteral("DBGridEh2");

std::vector<RowMarkWindow> registerAndPickerWindows()
{
    return {
        {"人员信息 (list)", windowOf<Tsp_ry_frm>(), true, {{kHeaders, true}}},
        {"人员信息 (picker)", windowOf<Tsp_ryselect_frm>(), true, {{kHeaders, true}}},
        // the contacts below the partners say nothing of a highlight
        {"往来单位信息 (list)", windowOf<Tsp_wldw_frm>(), true, {{kHeaders, true}, {kLower, false}}},
        {"往来单位信息 (picker)", windowOf<Tsp_wldwselect_frm>(), true, {{kHeaders, true}}},
        {"商品信息 (list)", windowOf<Tsp_sp_frm>(), true, {{kHeaders, true}}},
        {"商品信息 (picker)", windowOf<Tsp_spselect_frm>(), true, {{kHeaders, false}}},
        {"商品构造表 (list)", windowOf<Tsp_spgz_frm>(), true, {{kHeaders, true}, {kLower, true}}},
        {"商品构造表 (picker)", windowOf<Tsp_spgzselect_frm>(), true, {{kHeaders, true}, {kLower, true}}},
        {"客户积分调整", windowOf<Tsp_jftz_frm>(), true, {{kHeaders, true}}},
        {"客户积分管理", windowOf<Tsp_jfgl_frm>(), true, {{kHeaders, false}}},
        {"开班 (this POS)", windowOf<Tsp_poskb_frm>(), true, {{kHeaders, true}}},
        {"全部POS开班", windowOf<Tsp_qbposkb_frm>(), true, {{kHeaders, true}}},
        {"盘点开启与关闭", windowOf<Tsp_pdkqygb_frm>(), true, {{kHeaders, false}}},
        {"本班销售单", windowOf<Tsp_posxs_bbposgl_frm>(), false,
         {{kHeaders, true}, {kLower, true}, {QStringLiteral("DBGridEh3"), true}}},
        {"本班充值单", windowOf<Tsp_posxs_bbhyczgl_frm>(), false,
         {{kHeaders, false}, {QStringLiteral("DBGridEh3"), false}}},
    };
}

class RowMarks : public DocServiceDb {
protected:
    void SetUp() override
    {
        DocServiceDb::SetUp();
        // this computer's shop and POS, which the counter's lists are scoped by
        qvtest::openLocalPos(m_home);
        qvtest::setLocalPosIdentity(QStringLiteral("S1"), QStringLiteral("一店"), QStringLiteral("主仓库"),
                                    QStringLiteral("01"));
        run("insert into sp_spgzb (gzbh, spbh, spdwmc, sl) values ('Z1', 'G1', '瓶', 1), ('Z2', 'G2', '瓶', 1);"
            "insert into sp_spgzjlb (gzbh, spbh, spdwmc, sl) values ('Z1', 'G2', '瓶', 2), ('Z2', 'G1', '瓶', 1);"
            "insert into sp_wldw_jftzb (wldwbh, wldwmc, jftz) values ('P01', '往来甲', 5), ('P01', '往来甲', 7);");
    }

    void TearDown() override
    {
        qvtest::closeLocalPos();
        DocServiceDb::TearDown();
    }

    /// `grid` marks its current row by row highlight (`highlight`) or by
    /// whole-row selection: its options, and on a window with rows the marks
    /// its first row shows.
    void expectMark(DataGrid *grid, bool highlight)
    {
        EXPECT_EQ(grid->rowHighlight(), highlight);
        EXPECT_EQ(grid->rowSelect(), !highlight);
        EXPECT_FALSE(grid->rowSelectOnClick());
        if (!grid->isVisible() || !grid->dataset() || grid->dataset()->recordCount() == 0)
            return;
        ++m_rowsSeen;
        const QList<DataGridColumn *> shown = grid->visibleColumns();
        ASSERT_FALSE(shown.isEmpty());
        grid->setCurrentIndex(grid->gridModel()->index(0, shown.last()->index()));
        int tinted = 0, selected = 0;
        for (DataGridColumn *c : shown) {
            const QModelIndex i = grid->gridModel()->index(0, c->index());
            tinted += i.data(Qt::BackgroundRole) == QVariant(grid->rowHighlightColor()) ? 1 : 0;
            selected += grid->selectionModel()->isSelected(i) ? 1 : 0;
        }
        EXPECT_EQ(tinted, highlight ? shown.size() : 0);
        EXPECT_EQ(selected, highlight ? 1 : shown.size());
    }

    void check(const RowMarkWindow &w)
    {
        SCOPED_TRACE(w.name);
        rec().clear();
        std::unique_ptr<QWidget> window = w.open();
        QPointer<QWidget> alive = window.get();
        if (w.show) {
            window->resize(1200, 700);
            window->show();
            qvtest::pump();
        }
        if (!alive) { // a window that closed itself is gone
            (void)window.release();
            FAIL() << "closed itself: " << rec().texts().join('|').toStdString();
        }
        for (const auto &[name, highlight] : w.grids) {
            SCOPED_TRACE(name.toStdString());
            auto *grid = window->findChild<DataGrid *>(name);
            ASSERT_NE(grid, nullptr);
            expectMark(grid, highlight);
        }
        EXPECT_TRUE(rec().texts().isEmpty()) << rec().texts().join('|').toStdString();
    }

    int m_rowsSeen = 0; ///< grids whose shown rows were checked
};

TEST_F(RowMarks, EveryListRegisterAndPickerMarksItsCurrentRowAsDeclared)
{
    std::vector<RowMarkWindow> windows = registerAndPickerWindows();
    QSet<QString> named = kHighlightingLists + kSelectingLists;
    EXPECT_FALSE(kHighlightingLists.intersects(kSelectingLists));
    for (const qv::docs::DocFamily *f : qv::docs::registeredFamilies()) {
        const QString code = f->kind.code;
        EXPECT_TRUE(named.remove(code)) << code.toStdString() << " is not named above";
        const bool highlight = kHighlightingLists.contains(code);
        RowMarkWindow list{(f->listCaption + QStringLiteral(" (") + code + QStringLiteral(")")).toStdString(),
                           [f] { return std::unique_ptr<QWidget>(std::make_unique<qv::docs::DocListWindow>(*f)); },
                           true,
                           {{kHeaders, highlight}}};
        // the lines, and the payments or second lines, where the kind has them
        const qv::DocKind &k = f->kind;
        if (!k.lineTable.isEmpty())
            list.grids.push_back({kLower, highlight});
        if (!k.paymentTable.isEmpty() || !k.lineTable2.isEmpty())
            list.grids.push_back({QStringLiteral("DBGridEh3"), highlight});
        windows.push_back(std::move(list));
    }
    EXPECT_TRUE(named.isEmpty()) << QStringList(named.cbegin(), named.cend()).join(',').toStdString();
    for (const RowMarkWindow &w : windows)
        check(w);
    // the staff, partner, goods, structure and points-adjustment lists showed rows
    EXPECT_GE(m_rowsSeen, 8);
}

} // namespace
