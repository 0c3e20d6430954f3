// Drop-downs that open as the operator types, over every window that has
// them: the window opened offscreen, a character typed into the box, and the
// list is shown, as many rows high as the window's lists are.
#include "stock_fixture.h"
#include "support/ui.h"

#include "documents/doc_query_dialog.h"
#include "documents/doc_settings_dialog.h"
#include "goods/sp_spadd.h"
#include "login/sp_userenter.h"
#include "partners/sp_ry.h"
#include "pos/sp_poskb.h"
#include "pos/sp_possz.h"
#include "registers/sp_bbyhl.h"
#include "reports/report_registry.h"
#include "sales/quotation_kind.h"
#include "reports/report_window.h"
#include "stock/partner_stock.h"
#include "stock/slips.h"
#include "stock/sp_ckandspflselect.h"
#include "stock/stock_adjust.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include <functional>

namespace {

/// A window opened as the operator meets it.
using WindowOpener = std::function<std::unique_ptr<QWidget>()>;

// Opens a family's edit window for a new document. FormShow is called by hand after lx is set, so
// the window is prepared before any test shows it. The result is a plain QWidget to fit
// WindowOpener.
std::unique_ptr<QWidget> docEdit(const qv::docs::DocFamily &family)
{
    auto w = std::make_unique<qv::docs::DocEditWindow>(family.edit(), QStringLiteral("add"));
    w->lx = QStringLiteral("add");
    w->FormShow();
    return w;
}

std::unique_ptr<QWidget> docSettings(const qv::docs::DocFamily &family)
{
    auto w = std::make_unique<qv::docs::DocSettingsDialog>(family);
    w->FormShow();
    return w;
}

// The callback discards the query, because the tests using this opener look at the drop-downs and
// never at results.
std::unique_ptr<QWidget> docQuery(const qv::docs::DocFamily &family)
{
    return std::make_unique<qv::docs::DocQueryDialog>(family, [](const QString &, const QVariantMap &) {});
}

// Adds to the stock database the list entries that the boxes under test offer, and frees the
// shared scope picker afterwards.
class DropDownOnTyping : public StockMoveDb {
protected:
    void SetUp() override
    {
        // The base class goes first, since run needs the database it sets up.
        StockMoveDb::SetUp();
        run("insert into sp_kctzyyb (kctzyy) values ('报损'), ('盘亏');"
            "insert into sp_dwb (dwmc) values ('瓶'), ('箱');"
            "update sp_ckb set sfpd = 'Y';"
            "insert into sp_bcmcb (bcmc, kssj, jssj) values ('早班', '08:00', '14:00'), ('晚班', '14:00', '22:00');");
    }
    void TearDown() override
    {
        // This picker is held in a global and not by the test, so it is freed here, before the
        // base class takes its own set-up down.
        qv::freePicker(sp_ckandspflselect_frm);
        StockMoveDb::TearDown();
    }
};

// Every box the windows declare to drop down as the operator types: the list
// shows at the first character, the typing stays in the box.
TEST_F(DropDownOnTyping, EveryDeclaredBoxOpensItsListAtTheFirstCharacter)
{
    using qv::stock::stockAdjustmentFamily;
    using qv::stock::stockTransferFamily;
    // One window with the boxes to try. The same character is typed into each box of the row, and
    // rows is the list height expected of all of them.
    struct Case {
        const char *window;
        WindowOpener open;
        QStringList boxes;
        const char *typed;
        int rows;
    };
    // Several rows type one character into boxes with quite different lists, for example 报 into
    // both ComboBox120 and ComboBox13. What is tested is that typing opens the list, not that the
    // character finds an entry.
    const QList<Case> cases{
        {"currency edit window, 本位币",
         [] {
             auto w = std::make_unique<Tsp_bbyhladd_frm>();
             w->lx = QStringLiteral("add");
             w->FormShow();
             return std::unique_ptr<QWidget>(std::move(w));
         },
         {"ComboBox2"}, "Y", 20},
        {"login window, 公司名称",
         [] {
             auto w = std::make_unique<Tsp_userenter_frm>();
             // the companies of the catalogue, as the window lists them
             w->findChild<QComboBox *>(QStringLiteral("ComboBox1"))
                 ->addItems({QStringLiteral("甲公司"), QStringLiteral("乙公司")});
             return std::unique_ptr<QWidget>(std::move(w));
         },
         {"ComboBox1"}, "乙", 20},
        {"goods edit window, 库存单位",
         [] {
             auto w = std::make_unique<Tsp_spadd_frm>();
             w->lx = QStringLiteral("add");
             return std::unique_ptr<QWidget>(std::move(w));
         },
         {"ComboBox1"}, "箱", 20},
        {"other receipt edit window", [] { return docEdit(qv::stock::otherReceiptFamily()); },
         {"ComboBox120", "ComboBox13", "ComboBox92", "ComboBox93"}, "门", 20},
        {"other issue settings", [] { return docSettings(qv::stock::otherIssueFamily()); },
         {"ComboBox120", "ComboBox13", "ComboBox2", "ComboBox93"}, "主", 20},
        {"stock adjustment edit window", [] { return docEdit(stockAdjustmentFamily()); },
         {"ComboBox120", "ComboBox13"}, "报", 20},
        {"transfer edit window", [] { return docEdit(stockTransferFamily()); }, {"ComboBox120", "ComboBox121"}, "门",
         20},
        {"stock adjustment settings", [] { return docSettings(stockAdjustmentFamily()); },
         {"ComboBox120", "ComboBox13"}, "盘", 20},
        {"transfer settings", [] { return docSettings(stockTransferFamily()); }, {"ComboBox120", "ComboBox121"}, "主",
         20},
        {"this computer's POS settings",
         [] {
             auto w = std::make_unique<Tsp_possz_frm>();
             // this computer's printers, as the system would list them
             w->ComboBox2->addItems({QStringLiteral("Receipt-80"), QStringLiteral("Office")});
             return std::unique_ptr<QWidget>(std::move(w));
         },
         {"ComboBox1", "ComboBox2"}, "0", 20},
        {"stocktake scope picker, 盘点仓库",
         [] {
             auto w = std::make_unique<Tsp_ckandspflselect_frm>();
             w->FormShow();
             return std::unique_ptr<QWidget>(std::move(w));
         },
         {"ComboBox1"}, "门", 20},
        {"slip edit window", [] { return docEdit(qv::stock::slipFamily(qv::stock::slips()[0])); }, {"ComboBox120"},
         "主", 20},
        {"borrowing edit window", [] { return docEdit(partnerMoveFamily("jrd")); },
         {"ComboBox120", "ComboBox92", "ComboBox93"}, "月", 20},
        {"borrowing settings", [] { return docSettings(partnerMoveFamily("jrd")); },
         {"ComboBox120", "ComboBox2", "ComboBox93"}, "人", 20},
        {"gift edit window", [] { return docEdit(partnerMoveFamily("zsd")); }, {"ComboBox120", "ComboBox92", "ComboBox93"},
         "门", 20},
        {"gift list query dialog", [] { return docQuery(partnerMoveFamily("zsd")); }, {"ComboBox120"}, "门", 20},
        {"borrowing detail report query", [] { return reportWithQuery(QStringLiteral("借入单明细表")); }, {"ComboBox120"}, "主", 20},
        {"gift detail report query", [] { return reportWithQuery(QStringLiteral("赠送单明细表")); }, {"ComboBox120"}, "主", 20},
        {"purchase daily report query, 审核", [] { return reportWithQuery(QStringLiteral("采购进货日报表")); }, {"ComboBox51"}, "N", 20},
        {"goods sales ranking query", [] { return reportWithQuery(QStringLiteral("商品销售量排行榜")); }, {"ComboBox120"}, "主", 20},
        {"staff query dialog, 停用", [] { return std::unique_ptr<QWidget>(new Tsp_ryfind_frm); }, {"ComboBox3"}, "N",
         20},
        {"shift opening of this POS, 班次名称",
         [] {
             auto w = std::make_unique<Tsp_poskbadd_frm>();
             // the shop's shifts, as this POS's settings would give them
             if (w->ComboBox11->count() == 0)
                 w->ComboBox11->addItems({QStringLiteral("早班"), QStringLiteral("晚班")});
             return std::unique_ptr<QWidget>(std::move(w));
         },
         {"ComboBox11"}, "晚", 20},
        {"shift opening of all POS, POS机号",
         [] {
             auto w = std::make_unique<Tsp_qbposkbadd_frm>();
             // the POS numbers the window lists when it is shown to add
             if (w->ComboBox1->count() == 0)
                 w->ComboBox1->addItems({QStringLiteral("01"), QStringLiteral("02")});
             return std::unique_ptr<QWidget>(std::move(w));
         },
         {"ComboBox1"}, "0", 20},
        {"shift opening of all POS, 班次名称", [] { return std::unique_ptr<QWidget>(new Tsp_qbposkbadd_frm); },
         {"ComboBox11"}, "早", 20},
    };
    // Each window is opened once and its boxes are tried one after another; it is destroyed before
    // the next case opens.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.window);
        std::unique_ptr<QWidget> w = c.open();
        for (const QString &name : c.boxes) {
            SCOPED_TRACE(name.toStdString());
            QComboBox *box = nullptr;
            // Several boxes in one window may bear the same name. An editable one replaces
            // whatever was found before, since typing needs an edit field; failing that, the first
            // match stays.
            for (QComboBox *b : w->findChildren<QComboBox *>(name))
                if (!box || b->isEditable())
                    box = b;
            ASSERT_NE(box, nullptr);
            // Shows the top-level window that holds the box, which need not be the widget the
            // opener returned. A list cannot drop down from a window that is not on show.
            box->window()->show();
            // The helper returns a description of what went wrong, so an empty string means the
            // box passed and a failure prints its reason.
            EXPECT_EQ(qvtest::dropDownOnTypingFaults(box, QString::fromUtf8(c.typed), c.rows), QString());
        }
        // Drops the messages of this window so that they do not run into the next case.
        rec().clear();
    }
}

// The borrowing and lending list queries keep their lists closed while the
// operator types: "Y" typed into 审核 and Enter runs 确定 with that value,
// where an opened list would have taken the Enter for its pick.
TEST_F(DropDownOnTyping, BorrowingQueriesKeepTheirListsClosedWhileTyping)
{
    for (const char *code : {"jrd", "jrghd", "jcd", "jcghd"}) {
        SCOPED_TRACE(code);
        QVariantMap ran;
        int runs = 0;
        // Records the parameters and counts the runs, so the test can tell that Enter started the
        // query once and with which values.
        qv::docs::DocQueryDialog d(partnerMoveFamily(code), [&](const QString &, const QVariantMap &params) {
            ++runs;
            ran = params;
        });
        // The dialog must be on show: the loop skips boxes that are not visible, and the keys need
        // a focused edit field.
        d.show();
        for (QComboBox *box : d.findChildren<QComboBox *>()) {
            if (!box->isEditable() || !box->isVisible())
                continue;
            SCOPED_TRACE(box->objectName().toStdString());
            box->setEditText(QString());
            box->lineEdit()->setFocus();
            QTest::keyClicks(box->lineEdit(), QStringLiteral("Y"));
            // Lets queued events run first. A list opened with a delay would otherwise escape the
            // two checks that follow.
            qvtest::pump();
            // Looks for a popup anywhere in the application, while the next check looks at this
            // box's own list.
            EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << "a list dropped down";
            EXPECT_FALSE(box->view()->isVisible());
        }
        auto *approved = d.findChild<QComboBox *>(QStringLiteral("ComboBox51"));
        ASSERT_NE(approved, nullptr);
        // The loop above has already left a Y here; without clearing, the box would read YY.
        approved->setEditText(QString());
        approved->lineEdit()->setFocus();
        QTest::keyClicks(approved->lineEdit(), QStringLiteral("Y"));
        QTest::keyClick(approved->lineEdit(), Qt::Key_Return);
        EXPECT_EQ(runs, 1);
        // Looks among the values, so the test does not depend on what the parameter is called.
        EXPECT_TRUE(ran.values().contains(QVariant(QStringLiteral("Y")))) << rec().texts().join('|').toStdString();
        rec().clear();
    }
}

// A lines grid's unit column: a character typed into the cell opens the
// cell's editor with its list dropped down.
TEST_F(DropDownOnTyping, UnitCellOfTheLinesOpensItsListAtTheFirstCharacter)
{
    // Three stock families and the quotation, to cover the same lines grid in different kinds of
    // document.
    const qv::docs::DocFamily *families[] = {&qv::stock::otherReceiptFamily(), &partnerMoveFamily("jrd"),
                                             &partnerMoveFamily("zsd"), &qv::sales::quotationFamily()};
    for (const qv::docs::DocFamily *family : families) {
        SCOPED_TRACE(family->kind.name.toStdString());
        std::unique_ptr<QWidget> w = docEdit(*family);
        // The cast is sound because docEdit creates nothing but a DocEditWindow.
        auto *edit = static_cast<qv::docs::DocEditWindow *>(w.get());
        edit->show();
        // Enters one line of goods, so that row 0 exists and has a unit cell to type into.
        edit->lines()->codeBox()->setText(QStringLiteral("G1"));
        edit->lines()->SpeedButton7Click();
        qv::DataGrid *grid = edit->lines()->grid();
        // The column is looked up by field name, so the test does not rely on its position being
        // the same in every family.
        int unit = -1;
        for (int i = 0; i < grid->columnCount(); ++i)
            if (grid->column(i)->fieldName() == QLatin1String("spdwmc"))
                unit = i;
        ASSERT_GE(unit, 0);
        grid->setFocus();
        grid->setCurrentIndex(grid->model()->index(0, unit));
        // 箱 has no key code of its own, so the event carries it as text under Key_unknown. It is
        // sent to the grid and not to an editor, because opening the editor is the grid's task
        // here.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QStringLiteral("箱"));
        QApplication::sendEvent(grid, &press);
        qvtest::pump();
        // The editor belongs to the grid and is created or shown on demand, so it is found as the
        // visible combo box among the grid's children.
        QComboBox *editor = nullptr;
        for (QComboBox *b : grid->findChildren<QComboBox *>())
            if (b->isVisible())
                editor = b;
        ASSERT_NE(editor, nullptr) << "no editor opened";
        EXPECT_TRUE(editor->view()->isVisible()) << "the list did not drop down";
        EXPECT_EQ(editor->maxVisibleItems(), 20);
        // Closes the list before the window is destroyed at the end of the round, so no popup is
        // left open when the next family starts.
        editor->hidePopup();
    }
}

} // namespace
