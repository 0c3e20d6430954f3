// The goods list window: listings, search, rights, the edit window and the
// delete through it; the goods query dialog and its special-attribute rows.
#include "goods_fixture.h"

#include "app/program.h"
#include "shell/sp_main.h"
#include "shell/startup.h"

#include "goods/sp_sp.h"
#include "goods/sp_sp_tssx_find.h"
#include "goods/sp_spfind.h"
#include "platform/db/scripts.h"
#include "platform/grid/datagrid.h"
#include "platform/report/report.h"
#include "shell/cur_user.h"
#include "shell/sp_code_tree.h"
#include "shell/sp_rights.h"
#include "shell/checked_date_edit.h"
#include "shell/sp_report_services.h"
#include "support/sheets.h"
#include "support/ui.h"

#include <QAbstractItemView>
#include <QAction>
#include <QElapsedTimer>
#include <QPointer>
#include <QCalendarWidget>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <QTreeView>

namespace {

// Reads the goods numbers by row index in the dataset's own order, so a comparison with a
// QStringList checks the sorting as well as which rows are there. An empty dataset gives an empty
// list.
QStringList goodsNumbers(qv::Dataset &ds)
{
    QStringList out;
    const int f = ds.fieldIndex(QStringLiteral("spbh"));
    for (int i = 0; i < ds.recordCount(); ++i)
        out << ds.valueAt(i, f).toString();
    return out;
}

} // namespace

// Holds one goods list window for a test. seed() writes the sample goods, openList() builds a
// fresh window on them, and the tests then call its button handlers and read ADOQuery1 back. A
// window loads when it is opened, so rows written later show up only after a reload or another
// openList().
class GoodsList : public GoodsFixture {
protected:
    // The window goes before the base class tears down what it stands on. A test that never opened
    // one leaves list null, and deleting null does nothing.
    void TearDown() override
    {
        delete list;
        list = nullptr;
        GoodsFixture::TearDown();
    }
    // Four goods picked for their edges. The cj_rq values lie on both sides of March 2024: A1 at
    // its first minute, A2 at its last, B2 one minute before it and B1 one minute after. B1 has no
    // barcode of its own but an extra one, 777001, and B2 has an empty barcode, no discount and a
    // literal underscore in its name. A1 sits in a sub-category of 00000001 and A2 in 00000001
    // itself.
    void seed()
    {
        qv::execScript(db(), QStringLiteral(
            "insert into sp_flb (flbh, flmc) values ('0000000100000001', '碳酸'), ('00000002', '零食');"
            "insert into sp_spb (spbh, spmc, spflbh, sptxm, spzk, spty, cj_rq, xg_rq) values"
            " ('A1', '可乐', '0000000100000001', '690001', 0.9, 'N', '2024-03-01 00:00', '2024-03-05'),"
            " ('A2', '雪碧', '00000001', '690002', 0.5, 'N', '2024-03-31 23:59', '2024-04-02'),"
            " ('B1', '薯片', '00000002', null, 1, 'Y', '2024-04-01 00:00', '2024-04-01'),"
            " ('B2', '饼干_1', '00000002', '', null, 'N', '2024-02-29 23:59', null);"
            "insert into sp_sp_sptxmb (spbh, sptxm) values ('B1', '777001');"
            "insert into sp_sp_khb (spbh, khbh) values ('A1', 'K01'), ('B1', 'G01');"));
    }
    // Replaces the window of an earlier call, so pointers taken from the old one, its dataset
    // included, are dead afterwards. The global sp_sp_frm is set to the same object; list stays
    // the owner.
    Tsp_sp_frm *openList()
    {
        delete list;
        list = new Tsp_sp_frm;
        sp_sp_frm = list;
        return list;
    }
    // Owned by the fixture and deleted in openList() and TearDown(). A test that deletes the
    // window itself has to set this back to null, or it would be deleted twice.
    Tsp_sp_frm *list = nullptr;
};

TEST_F(GoodsList, ListingsTreeAndSearchPanel)
{
    // 105 goods, five more than the first listing shows. Padding to three digits (N001 to N105)
    // makes the text order the same as the number order.
    qv::execScript(db(), QStringLiteral(
        "insert into sp_spb (spbh, spmc) select 'N' || lpad(g::text, 3, '0'), '批量' || g from generate_series(1, 105) g"));
    openList();
    EXPECT_TRUE(rec().texts().isEmpty()) << rec().texts().join('|').toStdString();
    EXPECT_EQ(list->ADOQuery1.recordCount(), 100) << "the latest 100 first";
    EXPECT_EQ(list->ADOQuery1.value(QStringLiteral("spbh")).toString(), QStringLiteral("N105"));
    // This button lists without the limit of 100, so the five oldest goods appear as well.
    list->SpeedButton1Click();
    EXPECT_EQ(list->ADOQuery1.recordCount(), 105);

    // The bulk goods go first, so that the four seeded ones are the whole table and the exact
    // lists below hold.
    qv::execScript(db(), QStringLiteral("delete from sp_spb"));
    seed();
    // The window was opened before these rows were written; this reloads it in place.
    list->SpeedButton66Click();
    EXPECT_EQ(goodsNumbers(list->ADOQuery1), (QStringList{"B2", "B1", "A2", "A1"}));

    // The tree: a category lists itself and its sub-categories; the root lists all.
    delete list;
    // openList() deletes whatever list points to, so the pointer must be null after the delete
    // above. A new window is needed here because the first one was opened before seed() added the
    // categories.
    list = nullptr;
    openList();
    QStandardItemModel &tree = list->treeModel;
    QModelIndex drinks;
    // A std::function rather than auto, because the lambda has to call itself to go down the tree.
    // An invalid index stands for the invisible root, so find({}) starts at the top level.
    std::function<void(const QModelIndex &)> find = [&](const QModelIndex &parent) {
        for (int r = 0; r < tree.rowCount(parent); ++r) {
            const QModelIndex i = tree.index(r, 0, parent);
            if (i.data(qv::kTreeCodeRole).toString() == QLatin1String("00000001"))
                drinks = i;
            find(i);
        }
    };
    find({});
    ASSERT_TRUE(drinks.isValid());
    list->TreeView1->setCurrentIndex(drinks);
    list->TreeView1DblClick();
    // A2 is filed under 00000001 and A1 under 0000000100000001, whose code begins with the
    // parent's; B1 and B2 are under 00000002 and stay out.
    EXPECT_EQ(goodsNumbers(list->ADOQuery1), (QStringList{"A2", "A1"}));
    list->TreeView1->setCurrentIndex(tree.index(0, 0));
    list->TreeView1DblClick();
    EXPECT_EQ(list->ADOQuery1.recordCount(), 4);

    struct Case {
        const char *code, *name, *barcode;
        QStringList expected;
    };
    // Filled boxes must hold together and empty ones do not count. "A" with "可" and "69" leaves
    // only A1, since A2 fits the code and the barcode but is named 雪碧. "69%2" fits 690002 and not
    // 690001. The last row types quotes into the name box: they are looked for as text, so nothing
    // is found, where a condition that had become true would list all four goods.
    const Case cases[] = {
        {"", "", "", {"B2", "B1", "A2", "A1"}},
        {"a", "", "", {"A2", "A1"}},            // contains, case-insensitive
        {"a_", "", "", {"A2", "A1"}},           // a typed _ keeps its LIKE meaning
        {"", "可_", "", {"A1"}},                 // in the name too
        {"", "", "69%2", {"A2"}},               // and a typed % in the barcode
        {"", "", "777", {"B1"}},                // an extra barcode
        {"", "", "6900", {"A2", "A1"}},         // the goods' own barcode
        {"A", "可", "69", {"A1"}},
        {"", "x' or '1'='1", "", {}},
    };
    // The three boxes are written in each pass, empty ones too, so nothing typed for one case is
    // left for the next.
    for (const Case &c : cases) {
        list->Edit1->setText(QString::fromUtf8(c.code));
        list->Edit2->setText(QString::fromUtf8(c.name));
        list->Edit3->setText(QString::fromUtf8(c.barcode));
        list->SpeedButton20Click();
        EXPECT_EQ(goodsNumbers(list->ADOQuery1), c.expected) << c.code << "/" << c.name << "/" << c.barcode;
    }
    // None of the searches may raise a message, the one with quotes included; an empty result
    // alone could also come from a statement that failed.
    EXPECT_TRUE(rec().texts().isEmpty());
}

// Each time the list comes to the front the cursor stands in 商品名称%,
// wherever it was when another window came in front of it.
TEST_F(GoodsList, TheNameBoxTakesTheCursorEachTimeTheListComesToTheFront)
{
    QMdiArea area;
    Tsp_sp_frm *l = openList();
    area.addSubWindow(l);
    QMdiSubWindow *other = area.addSubWindow(new QLineEdit);
    area.show();
    l->show();
    other->show();
    // The cursor is parked in Edit1 and then in Edit3, never in Edit2, so finding it in Edit2
    // afterwards shows that coming to the front moved it there.
    for (QLineEdit *typedIn : {l->Edit1, l->Edit3}) {
        area.setActiveSubWindow(l);
        typedIn->setFocus();
        // Lets the pending activation and focus events run before the next switch; without it the
        // switches could run together and the list would never be seen leaving the front.
        qvtest::pump();
        area.setActiveSubWindow(other);
        qvtest::pump();
        area.setActiveSubWindow(l);
        qvtest::pump();
        // focusWidget() asks the window for its own focus child, which does not depend on the test
        // program being the active application.
        EXPECT_EQ(l->focusWidget(), l->Edit2) << typedIn->objectName().toStdString();
    }
    // Adding the list to the area made it a descendant of the area. Left in, it would be deleted
    // with the area at the end of this scope and then a second time in TearDown().
    area.removeSubWindow(l); // the fixture frees the list
}

TEST_F(GoodsList, ButtonsFollowTheOperatorsRights)
{
    struct Case {
        const char *rights;
        QStringList shown;
    };
    // A rights string is a run of entries, each a code, an underscore and a digit, closed by a
    // slash. The digit counts: 03a3f1k5z_1 in the first row leaves SpeedButton6 and N60 hidden,
    // while 03a3f1k5z_2 in the second shows them. SpeedButton6 also appears for 03a3f1k6z_2, so
    // one button can hang on more than one right.
    const Case cases[] = {
        {"03a3f1k4z_2/03a3f1k5z_1/", {"SpeedButton66", "SpeedButton1", "SpeedButton5", "SpeedButton82"}},
        {"03a3f1k5z_2/", {"SpeedButton6", "N60"}},
        {"03a3f1k6z_2/", {"SpeedButton6", "N61", "N611"}},
        {"03a3f1k1z_2/03a3f1k8z_2/", {"SpeedButton2", "SpeedButton25", "SpeedButton78", "N64"}},
        {"03a3f1k9z_2/03a3f1l1z_2/", {"SpeedButton12", "SpeedButton_wgl"}},
    };
    // SpeedButton3, SpeedButton4 and N63 stand in no case's shown list, so they are checked as
    // hidden under each of these rights strings.
    const QStringList governed = {"SpeedButton66", "SpeedButton1", "SpeedButton2", "SpeedButton25", "SpeedButton3",
                                  "SpeedButton4", "SpeedButton5", "SpeedButton82", "SpeedButton6", "SpeedButton78",
                                  "SpeedButton12", "SpeedButton_wgl", "N60", "N61", "N611", "N63", "N64"};
    for (const Case &c : cases) {
        // The rights are set before the window is built, and each case gets a new window, so
        // nothing shown for the last operator carries over.
        cur_user.czyqx = QString::fromUtf8(c.rights);
        openList();
        for (const QString &name : governed) {
            bool shown;
            // The list is never shown in this test, and a child of an unshown window reports
            // isVisible() false whatever its own setting. isHidden() gives the button's own
            // setting. A name that is not a tool button has to be a QAction, which has no such
            // dependence on its window.
            if (auto *b = list->findChild<QToolButton *>(name))
                shown = !b->isHidden();
            else
                shown = list->findChild<QAction *>(name)->isVisible();
            EXPECT_EQ(shown, c.shown.contains(name)) << c.rights << " " << name.toStdString();
        }
        for (const char *always : {"SpeedButton_help", "SpeedButton7", "SpeedButton20"})
            EXPECT_FALSE(list->findChild<QToolButton *>(QString::fromUtf8(always))->isHidden());
    }
    // The administrator sees the governed buttons even with an empty rights string. Names that
    // belong to menu actions are passed over in this loop.
    cur_user.czybh = kAdminOperator;
    cur_user.czyqx.clear();
    openList();
    for (const QString &name : governed) {
        if (auto *b = list->findChild<QToolButton *>(name)) {
            EXPECT_FALSE(b->isHidden()) << name.toStdString();
        }
    }
}

// 导出 → 商品信息(有默认图): each row's default picture, fetched from where
// the account set keeps pictures, sits in the cell after the row's last
// column of the Excel 97-2003 workbook (a typed ".xlsx" gets ".xls" after it);
// a goods without a picture has none.
TEST_F(GoodsList, ExportWithDefaultPicturesCarriesEachGoodsPictureAtItsRow)
{
    seed();
    struct Case {
        int wz; // 0 in the database, 2 files in the shared folder
        const char *suffix;  ///< typed
        const char *written; ///< the workbook's name: .xls always
    } cases[] = {{0, ".xls", ".xls"}, {0, ".xlsx", ".xlsx.xls"}, {2, ".XLS", ".XLS"}, {2, ".xlsx", ".xlsx.xls"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.wz) + c.suffix);
        // Tells the program where this account set keeps its pictures, so it has to be set before
        // the export runs.
        cur_sz.wz = c.wz;
        // Both stores are emptied in each pass. A picture left in the database could otherwise
        // stand in for one that should have come from the shared folder, or the other way round.
        qv::execScript(db(), QStringLiteral("delete from sp_sp_gqtb"));
        QDir(cur_sz.lj).removeRecursively();
        // A2 and B2 carry a picture each, of their own size
        const QHash<QString, QByteArray> pictures{{QStringLiteral("A2"), jpeg(30, 20, Qt::green)},
                                                  {QStringLiteral("B2"), jpeg(24, 18, Qt::blue)}};
        for (auto it = pictures.begin(); it != pictures.end(); ++it) {
            // In the database a picture is the bytes in column t01 of the goods' row; in the
            // shared folder it is a file named after the goods with "-01", for example A2-01.
            if (c.wz == 0) {
                qv::exec(db(), QStringLiteral("insert into sp_sp_gqtb (spbh, t01) values (:s, :t)"),
                         {{"s", it.key()}, {"t", it.value()}});
            } else {
                const QString file = qv::shared_picture_file(it.key(), it.key() + QStringLiteral("-01"));
                QDir().mkpath(QFileInfo(file).absolutePath());
                QFile f(file);
                ASSERT_TRUE(f.open(QIODevice::WriteOnly));
                // The QFile ends with this block, which flushes and closes it, so the export later
                // reads a complete file.
                f.write(it.value());
            }
        }
        openList();
        ASSERT_EQ(goodsNumbers(list->ADOQuery1), (QStringList{"B2", "B1", "A2", "A1"}));
        const QString typed = m_home + QStringLiteral("/goods") + QString::fromLatin1(c.suffix);
        const QString file = m_home + QStringLiteral("/goods") + QString::fromLatin1(c.written);
        // Two of the cases write the same goods.xlsx.xls. Removing it first means the workbook
        // read below can only come from this pass.
        QFile::remove(file);
        rec().clear();
        // One answer for one question: yes to the warning that exporting pictures may take long.
        rec().answers = {true};
        // Stands in for the user while the export waits in its file dialog. A dialog of another
        // kind is rejected, which would leave no workbook and fail the checks below.
        rec().onModal = [&](QDialog *d) {
            auto *fd = qobject_cast<QFileDialog *>(d);
            if (!fd)
                return int(QDialog::Rejected);
            EXPECT_EQ(fd->nameFilters(), QStringList{QStringLiteral("Microsoft Excel(*.xls)")});
            fd->selectNameFilter(fd->nameFilters().value(0));
            // The name is given as typed, so what is tested is how the export completes it:
            // "goods.xls" and "goods.XLS" stay, while "goods.xlsx" becomes "goods.xlsx.xls".
            fd->selectFile(typed);
            return int(QDialog::Accepted);
        };
        list->N64->trigger();
        // The question counts the rows exported, 4, and not the two that have a picture.
        EXPECT_EQ(rec().texts(), (QStringList{QStringLiteral("您将导出带有图片的4笔数据,可能需要的时间较长,真的要导出吗?"),
                                              QStringLiteral("数据导出成功!")}));
        // rows 2 and 4 of the sheet (B2 and A2 under the title row), in the
        // column after the grid's visible ones
        const int pictureColumn = int(list->DBGridEh1->visibleColumns().size());
        QList<std::tuple<int, int, QByteArray>> found;
        const qvtest::XlsDrawing drawing = qvtest::xlsDrawing(file);
        ASSERT_TRUE(drawing.ok);
        // A shape refers to its picture by a number that starts at 1, hence the minus one. value()
        // gives an empty picture for a number out of range, which then fails the comparison
        // instead of crashing.
        for (const qvtest::XlsDrawing::Shape &shape : drawing.shapes)
            found.append({shape.row, shape.col, drawing.blips.value(shape.blip - 1).data});
        // Rows count from zero here, with the titles in row 0. The list order B2, B1, A2, A1 fills
        // rows 1 to 4, so B2 is in row 1 and A2 in row 3. The bytes must equal those stored, so
        // the pictures go in without being encoded again.
        EXPECT_EQ(found, (QList<std::tuple<int, int, QByteArray>>{
                             {1, pictureColumn, pictures.value(QStringLiteral("B2"))},
                             {3, pictureColumn, pictures.value(QStringLiteral("A2"))}}));
        QString error;
        const qv::Sheet sheet = qv::Workbook::open(file, &error).sheet(0, &error);
        ASSERT_FALSE(sheet.isNull()) << error.toStdString();
        // The picture column has a title of its own, although it is no column of the grid.
        EXPECT_EQ(sheet.cellText(0, pictureColumn), QStringLiteral("默认图"));
    }
}

TEST_F(GoodsList, AddChangeLookAndDeleteThroughTheEditWindow)
{
    cur_user.czybh = kAdminOperator;
    seed();
    openList();
    QStringList modes;
    // Runs inside each button click, while the edit window is modal, and plays the user according
    // to the window's mode in lx. The three modes build on each other: the goods added is the one
    // changed, and the changed one is looked at.
    rec().onModal = [&](QDialog *d) {
        auto *w = qobject_cast<Tsp_spadd_frm *>(d);
        if (!w)
            return 0;
        modes << w->lx;
        if (w->lx == QLatin1String("add")) {
            w->Edit2->setText(QStringLiteral("橙汁"));
            w->ComboBox1->setCurrentText(QStringLiteral("个"));
            w->SpeedButton1Click();
        } else if (w->lx == QLatin1String("update")) {
            // The add step typed no number, so SP0001 was given by the program. Seeing it here
            // also shows that the change button opened the row the add had left current.
            EXPECT_EQ(w->Edit1->text(), QStringLiteral("SP0001"));
            w->Edit2->setText(QStringLiteral("鲜橙汁"));
            w->SpeedButton1Click();
        } else {
            // The look window must show the name saved by the update, not the one first entered.
            EXPECT_EQ(w->Edit2->text(), QStringLiteral("鲜橙汁"));
        }
        return 0;
    };
    rec().answers = {false}; // 还要添加数据吗? No
    list->SpeedButton2Click();
    EXPECT_EQ(list->ADOQuery1.value(QStringLiteral("spbh")).toString(), QStringLiteral("SP0001"))
        << "the new goods is the list's current row";
    list->SpeedButton3Click();
    list->SpeedButton82Click();
    EXPECT_EQ(modes, (QStringList{"add", "update", "look"}));
    // The new name has to be in the table and in the list's current row alike, without a reload by
    // the test.
    EXPECT_EQ(value(QStringLiteral("select spmc from sp_spb where spbh = 'SP0001'")), QStringLiteral("鲜橙汁"));
    EXPECT_EQ(list->ADOQuery1.value(QStringLiteral("spmc")).toString(), QStringLiteral("鲜橙汁"));

    // Delete: refused while stock rows exist, otherwise the goods and its rows go.
    qv::execScript(db(), QStringLiteral("insert into sp_spkcb (ckbh, spbh, kcsl) values ('01', 'A1', 0)"));
    // The answers serve three delete clicks in order: no for B1, yes for B1, yes for A1. A1 has
    // just been given a stock row with quantity 0, and that row alone is enough to refuse the
    // delete: what counts is that the row exists, not its amount.
    rec().messages.clear();
    rec().answers = {false, true, true};
    list->ADOQuery1.locate(QStringLiteral("spbh"), {QStringLiteral("B1")});
    list->SpeedButton4Click(); // No
    list->SpeedButton4Click(); // Yes
    list->ADOQuery1.locate(QStringLiteral("spbh"), {QStringLiteral("A1")});
    list->SpeedButton4Click(); // Yes, refused
    // The refusal comes after the confirmation, so A1 gives two messages. B1 gives just its
    // question twice: neither declining nor a successful delete says anything more.
    EXPECT_EQ(rec().texts().mid(rec().texts().size() - 4),
              (QStringList{QStringLiteral("真的要删除这条数据吗?"), QStringLiteral("真的要删除这条数据吗?"),
                           QStringLiteral("真的要删除这条数据吗?"),
                           QStringLiteral("这个商品已经有库存或单据记录,不能删除!")}));
    EXPECT_EQ(value(QStringLiteral("select string_agg(spbh, ',' order by spbh) from sp_spb")),
              QStringLiteral("A1,A2,B2,SP0001"));
    // The only extra barcode belonged to B1 and so did customer link G01; both went with the
    // goods, while A1's link K01 stays.
    EXPECT_EQ(count(QStringLiteral("sp_sp_sptxmb")), 0);
    EXPECT_EQ(value(QStringLiteral("select string_agg(spbh, ',') from sp_sp_khb")), QStringLiteral("A1"));
    EXPECT_EQ(goodsNumbers(list->ADOQuery1), (QStringList{"SP0001", "B2", "A2", "A1"}));
    // The delete may not remain in the list's dataset as a pending change, or a later save of that
    // dataset would carry it again.
    EXPECT_FALSE(list->ADOQuery1.hasChanges());

    // Replaces the query result with an empty dataset, so there is no current row for the three
    // buttons to act on.
    list->ADOQuery1.close();
    list->ADOQuery1.createDataset();
    const int before = rec().texts().size();
    list->SpeedButton3Click();
    list->SpeedButton82Click();
    list->SpeedButton4Click();
    // Change, look and delete each have their own wording for an empty list, and the delete stops
    // before it asks for confirmation.
    EXPECT_EQ(rec().texts().mid(before), (QStringList{QStringLiteral("没有要修改的数据!"),
                                                      QStringLiteral("没有要查看的数据!"),
                                                      QStringLiteral("没有要删除的数据!")}));
}

// --- query dialog ----------------------------------------------------------------------

// 商品打印 prints the goods list with its own template, not the one another
// window loaded last; every window that prints its own list finds its
// template in a new account set, and an account set made before those
// templates shipped gets them when it is brought up to date.
TEST_F(GoodsList, PrintsItsOwnTemplateAndEveryListKeyHasOne)
{
    // the windows that print their own list (the document lists and report
    // windows are walked by their own table tests)
    const QStringList keys = {"sp_sp_frm",     "sp_ry_frm",       "sp_wldw_frm",  "sp_wldw_frmlxr",
                              "sp_spkc_frm",   "sp_spkc2_frm",    "sp_txm_frm",   "sp_txm_frm_bq",
                              "sp_spgz_frm",   "sp_jfgl_frm",     "sp_khyegl_frm", "sp_jftz_frm",
                              "sp_khcz_frm",   "sp_jflsls_frm",   "sp_khczyxflslsb_frm"};
    // Returns the keys that do not have exactly one template. Comparing with 1 reports a doubled
    // template as well as an absent one.
    const auto missing = [this, &keys] {
        QStringList out;
        for (const QString &k : keys)
            if (qv::scalar(db(), QStringLiteral("select count(*) from sp_reportb where bbbh = :k"), {{"k", k}}).toInt()
                != 1)
                out << k;
        return out;
    };
    EXPECT_EQ(missing(), QStringList{});
    qv::exec(db(), QStringLiteral("delete from sp_reportb where bbbh in ('sp_sp_frm', 'sp_ry_frm', 'sp_wldw_frm',"
                                  " 'sp_spkc_frm', 'sp_spkc2_frm')"));
    // Removing five templates makes the account set look like one from before they shipped; this
    // call is expected to bring them back.
    qv::exec(db(), QStringLiteral("select qv_scripts_applied()"));
    EXPECT_EQ(missing(), QStringList{});

    seed();
    qv::ReportHost host(nullptr);
    // The host is a local object registered for the whole program, so it must be taken out again
    // before this function ends.
    qv::setReportHost(&host);
    openList();
    // another window's template is the last one loaded
    qv::ReportTemplate other;
    qv::ReportBand title;
    title.type = qv::BandType::ReportTitle;
    title.name = QStringLiteral("ReportTitle1");
    title.height = 10;
    qv::ReportObject text;
    text.name = QStringLiteral("Other");
    text.rect = QRectF(0, 0, 80, 8);
    text.text = QStringLiteral("别的报表");
    title.objects << text;
    other.bands << title;
    // Puts the foreign template in the report object the goods list is about to print with. If the
    // list did not load its own, the single text 别的报表 would be what comes out.
    host.frxReport1->setTemplate(other);
    const auto print = [&] { return qvtest::printedTexts(rec(), host, [this] { list->N60Click(); }); };
    // with its own template
    QStringList texts = print();
    // The title, a column heading and values of two goods show that the template was found and
    // also filled with the list's rows.
    for (const char *s : {"商品信息", "商品编号", "A1", "可乐", "B2"})
        EXPECT_TRUE(texts.contains(QString::fromUtf8(s))) << s << " in " << texts.join('|').toStdString();
    // a key without a template prints the list's own rows, never the one held
    host.frxReport1->setTemplate(other);
    // Without its template row the list has to fall back on a plain print of its own data. The
    // foreign template was put back just before, so an unchanged report object would show itself
    // by its text.
    qv::exec(db(), QStringLiteral("delete from sp_reportb where bbbh = 'sp_sp_frm'"));
    texts = print();
    // From here on no window can reach the host, which is destroyed when the test ends.
    qv::setReportHost(nullptr);
    EXPECT_FALSE(texts.contains(QStringLiteral("别的报表")));
    for (const char *s : {"商品编号", "A1", "可乐"})
        EXPECT_TRUE(texts.contains(QString::fromUtf8(s))) << s << " in " << texts.join('|').toStdString();
    EXPECT_EQ(rec().texts(), QStringList{});
}

// A window that sums nothing prints no total line: no shipped template ends
// in an empty "合计金额：" ([SUM()] with no field), the goods list prints none,
// and an account set whose templates had one loses it at its upgrade (in
// its current and its initial template), keeping every other object.
TEST_F(GoodsList, AWindowThatSumsNothingPrintsNoTotalLine)
{
    // Names the templates that hold [SUM()] in either of their two template columns. The columns
    // are bytea, so the text is converted to bytes before the search, and coalesce lets a null
    // column count as not holding it. No hit gives an empty string instead of null.
    const QString emptyTotals = QStringLiteral(
        "select coalesce(string_agg(bbbh, ',' order by bbbh), '') from sp_reportb"
        " where position(convert_to('[SUM()]', 'UTF8') in coalesce(zdybb, ''::bytea)) > 0"
        "    or position(convert_to('[SUM()]', 'UTF8') in coalesce(mrbb, ''::bytea)) > 0");
    EXPECT_EQ(value(emptyTotals).toString(), QString());

    // the registers' templates as they shipped before: the summary held the empty total
    const QString objects = QStringLiteral(
        "select string_agg(o ->> 'name', ',' order by b.n, o.n) from sp_reportb,"
        " jsonb_array_elements(convert_from(%1, 'UTF8')::jsonb -> 'bands') with ordinality as b(v, n),"
        " jsonb_array_elements(b.v -> 'objects') with ordinality as o(o, n) where bbbh = 'sp_ry_frm'");
    const QString before = value(objects.arg(QStringLiteral("zdybb"))).toString();
    // Appends a summary band with the label and the empty sum to five templates, then copies the
    // result to the second column for two of them. So the upgrade meets templates with the total
    // in both columns and others changed in the first only. Deleting the script's record makes it
    // count as not yet applied.
    qv::execScript(db(), "update sp_reportb set zdybb = convert_to(jsonb_set(t, '{bands}', (t -> 'bands') || jsonb_build_array("
        "  jsonb_build_object('type', 'summary', 'name', 'ReportSummary1', 'height', 8, 'objects', jsonb_build_array("
        "    jsonb_build_object('type', 'text', 'name', 'Memo90', 'text', '合计金额：'),"
        "    jsonb_build_object('type', 'text', 'name', 'Memo91', 'text', '[SUM()]', 'format', '0.00')))))::text, 'UTF8')"
        " from (select bbbh as k, convert_from(zdybb, 'UTF8')::jsonb as t from sp_reportb) as x"
        " where bbbh = x.k and bbbh in ('sp_sp_frm', 'sp_ry_frm', 'sp_wldw_frm', 'sp_spkc_frm', 'sp_spkc2_frm');"
        "update sp_reportb set mrbb = zdybb where bbbh in ('sp_sp_frm', 'sp_ry_frm');"
        "delete from qv_schema_scripts where script = '0980_empty_print_totals.sql'");
    // Makes sure the totals really are in place; otherwise finding none after the upgrade would
    // prove nothing.
    EXPECT_EQ(value(emptyTotals).toString(), QStringLiteral("sp_ry_frm,sp_sp_frm,sp_spkc2_frm,sp_spkc_frm,sp_wldw_frm"));
    const QStringList applied = qv::applyScripts(db(), QStringLiteral(QV_SOURCE_DIR "/db"));
    // applyScripts() returns the names of the scripts it ran, and this one must be among them
    // because its record was removed.
    EXPECT_TRUE(applied.contains(QStringLiteral("0980_empty_print_totals.sql"))) << applied.join(' ').toStdString();
    EXPECT_EQ(value(emptyTotals).toString(), QString());
    EXPECT_EQ(value(objects.arg(QStringLiteral("zdybb"))).toString(), before) << "every other object stays";
    // mrbb is measured against the list read from zdybb, because the setup above copied the one
    // over the other. Both must lose the label Memo90 along with the sum Memo91.
    EXPECT_EQ(value(objects.arg(QStringLiteral("mrbb"))).toString(), before);

    seed();
    qv::ReportHost host(nullptr);
    qv::setReportHost(&host);
    openList();
    const QStringList texts = qvtest::printedTexts(rec(), host, [this] { list->N60Click(); });
    qv::setReportHost(nullptr);
    // Shows that goods were printed at all, since an empty print would also lack the total line.
    EXPECT_TRUE(texts.contains(QStringLiteral("A1"))) << texts.join('|').toStdString();
    EXPECT_FALSE(texts.contains(QStringLiteral("合计金额："))) << texts.join('|').toStdString();
}

// Adds the query dialog to the goods list. query() hands out the dialog, the tests fill its boxes
// directly, and run() presses its query button and reads the result from the list behind it.
class GoodsQuery : public GoodsList {
protected:
    // The dialog is modal, so the handler ends it at once and the click returns. The list keeps
    // the dialog object, and the tests go on working with it while it is closed. This replaces a
    // handler set earlier in rec().onModal.
    Tsp_spfind_frm *query()
    {
        if (!list)
            openList();
        rec().onModal = [](QDialog *) { return 0; };
        list->SpeedButton5Click();
        return list->queryDialog();
    }
    // Returns what the list shows after the press. When the dialog refuses its entries the list is
    // left alone, so the rows from before come back.
    QStringList run(Tsp_spfind_frm *q)
    {
        q->SpeedButton1Click();
        return goodsNumbers(list->ADOQuery1);
    }
};

TEST_F(GoodsQuery, CriteriaNarrowTheList)
{
    seed();
    Tsp_spfind_frm *q = query();
    ASSERT_NE(q, nullptr);
    EXPECT_EQ(q->windowTitle(), QStringLiteral("查询商品信息"));
    EXPECT_TRUE(q->Panel_zdyl->isHidden()) << "no goods-entered attributes";
    EXPECT_EQ(run(q), (QStringList{"B2", "B1", "A2", "A1"}));

    // The larger bound is typed first. Exchanged they give 0.5 to 0.9 with both ends included: A2
    // has 0.5 and A1 has 0.9, while B1 has 1 and B2 has none.
    q->Edit95->setText(QStringLiteral("0.9"));
    q->Edit96->setText(QStringLiteral("0.5"));
    EXPECT_EQ(run(q), (QStringList{"A2", "A1"})) << "bounds exchanged";
    q->Edit96->clear();
    // A single bound works alone: from 0.9 upwards are A1 with 0.9 and B1 with 1. B2 has no
    // discount and matches no bound.
    EXPECT_EQ(run(q), (QStringList{"B1", "A1"}));
    q->Edit95->clear();

    // The range is on cj_rq: A1 at 03-01 00:00 and A2 at 03-31 23:59 are in, B2 one minute before
    // and B1 one minute after are out. On xg_rq A2 would fall out, since it was changed on 04-02.
    // The check box switches a bound on, so unchecking is enough to drop it.
    q->DateTimePicker17->setChecked(true);
    q->DateTimePicker17->setDate(QDate(2024, 3, 1));
    q->DateTimePicker18->setChecked(true);
    q->DateTimePicker18->setDate(QDate(2024, 3, 31));
    EXPECT_EQ(run(q), (QStringList{"A2", "A1"})) << "the to-day included up to its end";
    q->DateTimePicker17->setChecked(false);
    q->DateTimePicker18->setChecked(false);

    q->Edit25->setText(QStringLiteral("乙"));
    EXPECT_EQ(run(q), (QStringList{"A1"})) << "customer name";
    // a typed % or _ keeps its LIKE meaning in the link boxes and the barcode
    q->Edit25->setText(QStringLiteral("客_乙"));
    EXPECT_EQ(run(q), (QStringList{"A1"}));
    q->Edit25->clear();
    // Matches B1's extra barcode 777001: 7, any one character, 7, then % for the two zeros, and 1.
    q->Edit32->setText(QStringLiteral("7_7%1"));
    EXPECT_EQ(run(q), (QStringList{"B1"}));
    q->Edit32->clear();
    // The customer number is found whatever its case: g01 finds the link G01.
    q->Edit24->setText(QStringLiteral("g01"));
    EXPECT_EQ(run(q), (QStringList{"B1"}));
    q->Edit24->clear();

    // Criteria in different boxes must hold together. Barcode 777 is B1's, whose spty is Y, so
    // switching the box to N leaves nothing.
    q->Edit32->setText(QStringLiteral("777"));
    q->ComboBox27->setCurrentText(QStringLiteral("Y"));
    EXPECT_EQ(run(q), (QStringList{"B1"}));
    q->ComboBox27->setCurrentText(QStringLiteral("N"));
    EXPECT_EQ(run(q), QStringList{});
    q->Edit32->clear();
    q->ComboBox27->setCurrentText(QString());

    // The category counts by the code in flbh, with its name in the box beside it. 00000001 takes
    // in its sub-category and so covers A1 and A2, and 碧 in the name then leaves A2.
    q->flbh = QStringLiteral("00000001");
    q->Edit23->setText(QStringLiteral("饮料"));
    q->Edit22->setText(QStringLiteral("碧"));
    EXPECT_EQ(run(q), (QStringList{"A2"}));
    EXPECT_TRUE(rec().texts().isEmpty()) << rec().texts().join('|').toStdString();

    // The dialog keeps its entries between showings; Enter in a box queries.
    list->SpeedButton5Click();
    EXPECT_EQ(list->queryDialog(), q);
    EXPECT_EQ(q->Edit22->text(), QStringLiteral("碧"));
    q->Edit22->setText(QStringLiteral("可"));
    // The category from before is still in force: 可 under 00000001 gives A1.
    QTest::keyClick(q->Edit22, Qt::Key_Return);
    EXPECT_EQ(goodsNumbers(list->ADOQuery1), (QStringList{"A1"}));

    // A statement the database refuses is reported, not thrown at the event loop.
    qv::execScript(db(), QStringLiteral("alter table sp_spb rename column spms to spms_old"));
    q->Edit30->setText(QStringLiteral("x"));
    // Presses the button itself instead of calling the handler, so an error has to be dealt with
    // on the path a real click takes. Exactly one message may come of it.
    q->SpeedButton1->click();
    EXPECT_EQ(rec().texts(), QStringList{QStringLiteral("查询过程中出现错误!")});
}

TEST_F(GoodsQuery, DiscountBoxesAreChecked)
{
    seed();
    Tsp_spfind_frm *q = query();
    // Each row has one bad bound. In the last one the lower bound is valid, so the upper one must
    // be checked before anything runs: a query on 0.2 alone would drop B2, which has no discount,
    // and list three goods instead of four.
    const struct {
        const char *from, *to, *message;
    } cases[] = {
        {"a", "", "您输入的不是小数类型的折扣(0到1)!"},
        {"1.5", "", "折扣(0到1)不能大于1!"},
        {"", "-0.1", "折扣(0到1)不能小于零!"},
        {"0.2", "x", "您输入的不是小数类型的折扣(0到1)!"},
    };
    for (const auto &c : cases) {
        // Brings back the full list, so that four rows after the press mean the list was not
        // touched.
        list->SpeedButton66Click();
        q->Edit95->setText(QString::fromUtf8(c.from));
        q->Edit96->setText(QString::fromUtf8(c.to));
        rec().messages.clear();
        EXPECT_EQ(run(q).size(), 4) << "nothing queried";
        EXPECT_EQ(rec().texts(), QStringList{QString::fromUtf8(c.message)});
    }
}

TEST_F(GoodsQuery, SpecialAttributeRows)
{
    // Two attributes are entered on the goods and the third is of another kind, kTssxLine. The
    // dialog may offer just the first two, and typing the third is refused further down.
    define(QStringLiteral("zd0001"), QStringLiteral("颜色"), QStringLiteral("文字(100以内)"), kTssxGoods);
    define(QStringLiteral("zd0002"), QStringLiteral("重量"), QStringLiteral("数字"), kTssxGoods);
    define(QStringLiteral("zd0003"), QStringLiteral("批号"), QStringLiteral("文字(100以内)"), kTssxLine);
    // The attribute values live in columns of the goods table named after the attribute's code,
    // one text and one numeric to suit the two types.
    qv::execScript(db(), QStringLiteral("alter table sp_spb add column zd0001 citext, add column zd0002 numeric"));
    login();
    seed();
    qv::execScript(db(), QStringLiteral("update sp_spb set zd0001 = '大红', zd0002 = 5 where spbh = 'A1';"
                                        "update sp_spb set zd0001 = '蓝', zd0002 = 2.5 where spbh = 'A2';"));
    Tsp_spfind_frm *q = query();
    Tsp_sp_tssx_find_frm *f = q->sp_sp_tssx_find_frm1;
    EXPECT_FALSE(q->Panel_zdyl->isHidden());
    EXPECT_EQ(f->attributeNames(), (QStringList{"颜色", "重量"})) << "only goods-entered attributes";
    qv::Dataset &rows = f->ClientDataSet1;
    // The grid starts with six blank rows. Blank rows add no condition, so a query works with one
    // row filled.
    EXPECT_EQ(rows.recordCount(), 6);
    // Fills one condition row and posts it. The attribute is written first, because choosing it
    // fills yh and fh, and the caller's values have to come after that. False means the row check
    // refused the row; it is then still being edited, and the caller must cancel it before going
    // on.
    auto setRow = [&](int row, const char *yh, const char *zdmc, const char *fh, const char *zdnr) {
        rows.moveTo(row);
        rows.edit();
        rows.setValue(QStringLiteral("zdmc"), QString::fromUtf8(zdmc));
        rows.setValue(QStringLiteral("yh"), QString::fromUtf8(yh));
        rows.setValue(QStringLiteral("fh"), QString::fromUtf8(fh));
        rows.setValue(QStringLiteral("zdnr"), QString::fromUtf8(zdnr));
        return f->postPending();
    };

    // Choosing an attribute fills 与 and 等于.
    rows.moveTo(0);
    rows.edit();
    rows.setValue(QStringLiteral("zdmc"), QStringLiteral("颜色"));
    EXPECT_EQ(rows.value(QStringLiteral("yh")).toString(), QStringLiteral("与"));
    EXPECT_EQ(rows.value(QStringLiteral("fh")).toString(), QStringLiteral("等于"));
    rows.cancel();

    // Refusals of the row check reach the box as errors nothing caught, as
    // 确定 posts the row and as the grid leaves it for another.
    EXPECT_FALSE(setRow(0, "与", "重量", "包含", "5"));
    EXPECT_EQ(rec().texts().last(), QStringLiteral("发生如下异常：\n重量为小数类型,不能使用包含符号!"));
    rows.cancel();
    // The value is checked against the attribute's type: 重量 is numeric, so abc is refused.
    EXPECT_FALSE(setRow(0, "与", "重量", "等于", "abc"));
    EXPECT_EQ(rec().texts().last(), QStringLiteral("发生如下异常：\n重量必须为小数类型!"));
    rows.cancel();
    // 批号 is a defined attribute but not one entered on goods, so here it counts as an unknown
    // name.
    EXPECT_FALSE(setRow(0, "与", "批号", "等于", "x"));
    EXPECT_EQ(rec().texts().last(), QStringLiteral("发生如下异常：\n没有这个特殊属性名称,请从下拉框中选择!"));
    // Row 0 still holds the refused entry. Moving the grid to row 1 tries to post it again, and
    // the move must not succeed.
    f->DBGridEh1->setCurrentIndex(f->DBGridEh1->model()->index(1, 1));
    qvtest::pump();
    EXPECT_EQ(rec().texts().last(), QStringLiteral("发生如下异常：\n没有这个特殊属性名称,请从下拉框中选择!"));
    EXPECT_EQ(rows.currentRow(), 0) << "the refused row stays current";
    rows.cancel();
    ASSERT_TRUE(setRow(0, "与", "重量", "等于", "2.50"));
    // A numeric value is written back in its short form: 2.50 becomes 2.5.
    EXPECT_EQ(rows.value(QStringLiteral("zdnr")).toString(), QStringLiteral("2.5"));

    // Clears the refusals above, because the queries that follow are expected to raise no message.
    rec().messages.clear();
    // Only A2 weighs 2.5. The next conditions reuse the same row, so they replace one another and
    // do not add up.
    EXPECT_EQ(run(q), (QStringList{"A2"}));
    ASSERT_TRUE(setRow(0, "与", "颜色", "包含", "红"));
    EXPECT_EQ(run(q), (QStringList{"A1"}));
    ASSERT_TRUE(setRow(0, "与", "颜色", "包含", "_"));
    // B1 and B2 have no colour, and an empty value has no character for the underscore to match.
    EXPECT_EQ(run(q), (QStringList{"A2", "A1"})) << "a typed _ stands for any one character";
    ASSERT_TRUE(setRow(0, "与", "颜色", "不等于", "蓝"));
    EXPECT_EQ(run(q), (QStringList{"B2", "B1", "A1"})) << "empty values match 不等于";
    ASSERT_TRUE(setRow(0, "与", "重量", "不等于", "5"));
    // The same holds for numbers: A1 weighs 5 and drops out, while B1 and B2 without a weight stay
    // in.
    EXPECT_EQ(run(q), (QStringList{"B2", "B1", "A2"}));
    // A first row joined by 或 does not make the whole condition true.
    ASSERT_TRUE(setRow(0, "或", "颜色", "等于", "蓝"));
    // Row 0 gives A2, the blue one, and row 1 gives A1, whose weight 5 is above 4.
    ASSERT_TRUE(setRow(1, "或", "重量", "大于", "4"));
    EXPECT_EQ(run(q), (QStringList{"A2", "A1"}));
    // With the goods number added, both must hold. If the 或 of the first row reached outside the
    // bracket, A2 would be listed as well.
    q->Edit21->setText(QStringLiteral("A1"));
    EXPECT_EQ(run(q), (QStringList{"A1"})) << "the rows are one parenthesised condition";
    q->Edit21->clear();
    // Quotes in a value are data.
    ASSERT_TRUE(setRow(1, "与", "颜色", "等于", "x' or '1'='1"));
    // Row 1 is now joined by 与 to 颜色 等于 蓝 in row 0, and no colour equals the typed text. A value
    // read as part of the statement could have brought rows back.
    EXPECT_EQ(run(q), QStringList{});
    EXPECT_TRUE(rec().texts().isEmpty()) << rec().texts().join('|').toStdString();

    // A row without a value stops the query.
    list->SpeedButton66Click();
    // The row keeps its attribute and loses just its value. Posting it is allowed; the missing
    // value is noticed when the query is pressed.
    rows.moveTo(1);
    rows.edit();
    rows.setValue(QStringLiteral("zdnr"), QString());
    rows.post();
    // A1 alone would narrow the list to one row, so four rows show that the query did not run.
    q->Edit21->setText(QStringLiteral("A1"));
    EXPECT_EQ(run(q).size(), 4) << "not queried";
    EXPECT_EQ(rec().texts(), QStringList{QStringLiteral("请输入特殊属性内容!")});
    EXPECT_EQ(rows.currentRow(), 1);
    // Column 3 is the value column, the one press() in the next test clicks in too.
    EXPECT_EQ(f->DBGridEh1->currentColumnIndex(), 3) << "the cursor waits on the missing value";

    // Row buttons: at most 31 rows; 删行 on the last row clears it; 全清.
    for (int i = 0; i < 40; ++i)
        f->Button1Click();
    // Forty presses on top of the rows already there stop at 31.
    EXPECT_EQ(rows.recordCount(), 31);
    // Ends because each press removes a row as long as more than one is left.
    while (rows.recordCount() > 1)
        f->Button2Click();
    rows.first();
    ASSERT_TRUE(setRow(0, "与", "颜色", "等于", "蓝"));
    // On the last row the same button empties the fields and keeps the row, so the grid never runs
    // out of a row to type in.
    f->Button2Click();
    EXPECT_EQ(rows.recordCount(), 1);
    EXPECT_TRUE(rows.value(QStringLiteral("zdmc")).toString().isEmpty());
    q->Edit21->clear();
    // The emptied row adds no condition, so with the goods number cleared too the query lists all
    // four.
    EXPECT_EQ(run(q).size(), 4);
}

// The value button of a condition row offers the attribute's common values,
// or for a date attribute the calendar, whose day is written yyyy-mm-dd.
TEST_F(GoodsQuery, ValueButtonOffersCommonValuesOrTheCalendar)
{
    // The last argument holds the common values, one to a line, here with spaces around the first
    // and an empty line between, to see both tidied away.
    define(QStringLiteral("zd0001"), QStringLiteral("颜色"), QStringLiteral("文字(100以内)"), kTssxGoods,
           QStringLiteral("N"), QStringLiteral(" 红 \n\n蓝"));
    define(QStringLiteral("zd0002"), QStringLiteral("上市"), QStringLiteral("日期"), kTssxGoods);
    qv::execScript(db(), QStringLiteral("alter table sp_spb add column zd0001 citext, add column zd0002 timestamp(3)"));
    login();
    seed();
    qv::execScript(db(), QStringLiteral("update sp_spb set zd0002 = '2024-06-02' where spbh = 'A2'"));
    Tsp_spfind_frm *q = query();
    Tsp_sp_tssx_find_frm *f = q->sp_sp_tssx_find_frm1;
    qv::DataGrid *grid = f->DBGridEh1;
    qv::DataGridColumn *value = grid->columnByField(QStringLiteral("zdnr"));
    // The dialog is really shown in this test, because the button rectangle and the mouse click
    // need a grid that has been laid out.
    q->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(q));
    qv::Dataset &rows = f->ClientDataSet1;
    // Names the attribute and leaves the value empty. An ASSERT inside a lambda returns from the
    // lambda only, which is why it returns nothing.
    auto choose = [&](int row, const char *zdmc) {
        rows.moveTo(row);
        rows.edit();
        rows.setValue(QStringLiteral("zdmc"), QString::fromUtf8(zdmc));
        ASSERT_TRUE(f->postPending());
    };
    // Makes the row's value cell current and clicks the middle of its button. The rectangle is in
    // viewport coordinates, so the click goes to the viewport and not to the grid.
    auto press = [&](int row) {
        rows.moveTo(row);
        const QModelIndex cell = grid->gridModel()->index(row, 3);
        grid->setCurrentIndex(cell);
        const QRect button = grid->editButtonRect(cell);
        ASSERT_FALSE(button.isEmpty()) << row;
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, button.center());
    };
    choose(0, "颜色");
    choose(1, "上市");

    // a text attribute: one empty item, then its common values trimmed
    press(0);
    auto *combo = qobject_cast<QComboBox *>(grid->openEditor());
    ASSERT_NE(combo, nullptr);
    EXPECT_TRUE(combo->view()->isVisible());
    // The empty line between the two values yields no item; the one empty item comes first and
    // lets the user clear the value.
    EXPECT_EQ(comboItems(combo), (QStringList{QString(), QStringLiteral("红"), QStringLiteral("蓝")}));
    EXPECT_EQ(grid->calendar(), nullptr);
    combo->hidePopup();
    // Closes the editor of row 0 before row 1 is pressed. The empty item was left chosen, so the
    // row has an attribute and still no value.
    ASSERT_TRUE(grid->commitEditor());
    // The button style belongs to the column, which the rows share. It is automatic for the text
    // row and becomes a drop-down button once the date row is pressed.
    EXPECT_EQ(value->buttonStyle(), qv::DataGridColumn::AutoButton);

    // a date attribute: the calendar, on today first, then on the day written
    const struct {
        // The first pass finds the row empty and so opens on today; the second opens on
        // 2024-05-01, the day the first one wrote, and picks the day A2 carries.
        QDate opensOn, picked;
    } dates[] = {{QDate::currentDate(), QDate(2024, 5, 1)}, {QDate(2024, 5, 1), QDate(2024, 6, 2)}};
    for (const auto &c : dates) {
        press(1);
        EXPECT_EQ(value->buttonStyle(), qv::DataGridColumn::DropDownButton);
        QCalendarWidget *cal = grid->calendar();
        ASSERT_NE(cal, nullptr);
        EXPECT_EQ(cal->selectedDate(), c.opensOn);
        cal->setSelectedDate(c.picked);
        // Return goes to the table inside the calendar, which takes the selected day the way a
        // user at the keyboard would.
        QTest::keyClick(cal->findChild<QTableView *>(), Qt::Key_Return);
        EXPECT_EQ(rows.str(QStringLiteral("zdnr")), c.picked.toString(QStringLiteral("yyyy-MM-dd")));
        EXPECT_FALSE(rows.isEditing()) << "posted";
    }
    // the day picked is the row's condition
    rows.moveTo(0);
    rows.edit();
    // Row 0 names an attribute without a value, and such a row would stop the query. With its
    // fields emptied the row is blank and is passed over, leaving the date in row 1 as the one
    // condition.
    for (const char *field : {"yh", "zdmc", "fh"})
        rows.setValue(QString::fromLatin1(field), QString());
    ASSERT_TRUE(f->postPending());
    EXPECT_EQ(run(q), QStringList{"A2"});
    EXPECT_TRUE(rec().texts().isEmpty()) << rec().texts().join('|').toStdString();
}

// Another workstation (the same shared login) holds the goods table in a
// transaction it leaves open: 商品信息 opened from the menu gives up within
// the session's lock limit and says the database is busy, while the other
// session still holds it; once it lets go the window opens with its goods.
TEST_F(GoodsList, AnotherSessionsLockEndsTheOpeningWithinTheLimitAndSaysSo)
{
    seed();
    qv::StartupResult started;
    // The start result is filled in by hand, so the main window can be built without going through
    // the start itself.
    started.outcome = qv::StartupOutcome::Ok;
    std::unique_ptr<Tsp_main_frm> main = qv::createMainWindow(started);
    QSqlDatabase other = openSecond(QStringLiteral("another_workstation"));
    // the old way waited until the server ended the other's idle transaction
    qv::execScript(other, QStringLiteral("set idle_in_transaction_session_timeout = 10000;"
                                         " begin; lock table sp_spb in access exclusive mode"));
    // Asks the other connection, by its own backend number, whether it still has the table. An
    // exception means the server has ended that session, and its lock went with it, so the answer
    // is false.
    const auto held = [&other] {
        try {
            return qv::scalar(other, QStringLiteral("select count(*) from pg_locks where pid = pg_backend_pid()"
                                                    " and mode = 'AccessExclusiveLock' and relation = 'sp_spb'::regclass"))
                       .toInt()
                == 1;
        } catch (const qv::DbError &) {
            return false;
        }
    };
    rec().clear();
    QElapsedTimer clock;
    clock.start();
    // trigger() returns when the attempt to open is over, so the clock measures the whole wait. An
    // access exclusive lock stops even plain reading, so loading the goods has to wait for it.
    main->action(QStringLiteral("jcxx_spxx"))->trigger();
    const qint64 took = clock.elapsed();
    // Tells giving up from waiting it out. Without a limit the opening would last until the server
    // ended the idle session after 10000 ms, and the lock would then be gone.
    EXPECT_TRUE(held()) << "it ended only when the other let go (" << took << " ms)";
    EXPECT_LT(took, qv::kLockTimeoutMs + 30000); // bounded: the other holds the table until the test lets go
    EXPECT_EQ(rec().texts(), QStringList{qv::kMsgDatabaseBusy});
    // This window comes from the menu and not from openList(), so the fixture's list is null and
    // TearDown() would not free it.
    delete sp_sp_frm;

    // Ending the transaction releases the lock; the same menu entry must now work in the same main
    // window, with no message.
    qv::execScript(other, QStringLiteral("rollback"));
    rec().clear();
    main->action(QStringLiteral("jcxx_spxx"))->trigger();
    EXPECT_EQ(rec().texts(), QStringList{});
    QPointer<Tsp_sp_frm> opened = sp_sp_frm;
    ASSERT_FALSE(opened.isNull());
    // Deleted here for the same reason, while the main window still exists.
    delete opened;
}
