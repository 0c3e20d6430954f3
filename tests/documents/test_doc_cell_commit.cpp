// The cell being typed in when an action of a document edit window runs: the
// tool buttons take no focus, so the cell is never left by a click on them.
// Every action takes the cell first as leaving it would (the amount follows,
// the cell's checks run), in the edit window of every registered family;
// Enter does the same at once; after a save no cell editor stays open.
#include "shell/cur_sz.h"
#include "shell/picker_context.h"
#include "support/admin_fixture.h"
#include "support/ui.h"
#include "support/bare_window_manager.h"

#include "documents/doc_edit_window.h"
#include "documents/doc_family.h"
#include "documents/doc_lines.h"
#include "documents/doc_list_window.h"
#include "platform/dataset/dataset.h"
#include "platform/grid/datagrid.h"
#include "platform/grid/editor_commit.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QTest>

#include <functional>

void qv_register_purchase_windows();
void qv_register_sales_windows();
void qv_register_all_windows();

namespace {

using qv::docs::DocEditWindow;
using qv::docs::DocFamily;

class CellCommit : public qvtest::AdminDbTest {
protected:
    void SetUp() override
    {
        AdminDbTest::SetUp();
        cur_sz.spxjl = 0; // no goods view beside the lines
        cur_sz.sl = QStringLiteral("0.##");
        cur_sz.dj = QStringLiteral("0.00");
        cur_sz.je = QStringLiteral("0.00");
        cur_sz.common = QStringLiteral("0.#####");
        partner_filter = Tgl_bs{};
        goods_pick = Tsp_spbs{};
        run("insert into sp_dwb (dwmc) values ('瓶');"
            "insert into sp_ckb (ckbh, ckmc) values ('01', '主仓库'), ('02', '门店仓');"
            "insert into sp_spb (spbh, spmc, spdwmc, spcbj, spjj, spbj, spzdbj, sppfj, spsj, spbdz, spty) values"
            " ('G1', '可乐', '瓶', 2, 2, 2, 2, 2, 2, 'N', 'N');"
            "insert into sp_spkcb (ckbh, spbh, kcsl, kcdj) values ('01', 'G1', 100, 2);");
        qv_register_purchase_windows();
        qv_register_sales_windows();
    }
    // A goods number no goods has, typed into the current line and not
    // posted yet; `opened` records every window shown from then on.
    void typeUnknownPendingGoods(qv::Dataset *ds, QStringList &opened)
    {
        ds->edit();
        ds->setValue(QStringLiteral("spbh"), QStringLiteral("NOSUCH"));
        recordOpened(opened);
    }
    /// From now on `opened` records every window shown; no message yet.
    void recordOpened(QStringList &opened)
    {
        rec().onModal = [&opened](QDialog *d) {
            opened << QString::fromLatin1(d->metaObject()->className());
            return 0;
        };
        rec().clear();
    }
    void TearDown() override
    {
        rec().onModal = nullptr;
        rec().onInfo = nullptr;
        AdminDbTest::TearDown();
    }

    /// Runs `script` in the edit window the list opens with 添加 (`update`
    /// false) or 修改 on its current row.
    void inEditWindow(qv::docs::DocListWindow &list, bool update, const std::function<void(DocEditWindow &)> &script)
    {
        inEditWindow(list, update ? &qv::docs::DocListWindow::SpeedButton3Click
                                  : &qv::docs::DocListWindow::SpeedButton2Click,
                     script);
    }
    /// Runs `script` in the edit window the list's button `open` opens
    /// (添加, 修改 or 查看).
    void inEditWindow(qv::docs::DocListWindow &list, void (qv::docs::DocListWindow::*open)(),
                      const std::function<void(DocEditWindow &)> &script)
    {
        bool shown = false;
        rec().onModal = [&](QDialog *d) {
            if (auto *w = qobject_cast<DocEditWindow *>(d)) {
                shown = true;
                try {
                    script(*w);
                } catch (const std::exception &e) {
                    ADD_FAILURE() << "the script stopped: " << e.what(); // not swallowed by the dialog
                }
            }
            return 0;
        };
        (list.*open)();
        rec().onModal = nullptr;
        EXPECT_TRUE(shown) << rec().texts().join('|').toStdString();
    }

    /// A new document's warehouse (where the family has one), its numbers
    /// that must be above zero (the points of an offer) and one line of G1
    /// with quantity `sl` and price `dj`, posted.
    void startDocument(DocEditWindow &w, double sl, double dj)
    {
        // the lines' warehouse holds the stock; a second warehouse is another
        int warehouses = 0;
        for (const qv::docs::HeaderField &f : w.config().fields) {
            if (f.kind == qv::docs::FieldKind::Register && !f.codeColumn.isEmpty())
                w.setHeaderValue(f.column, warehouses++ == 0 ? QStringLiteral("主仓库") : QStringLiteral("门店仓"));
            else if (f.kind == qv::docs::FieldKind::PositiveNumber)
                w.setHeaderValue(f.column, QStringLiteral("1"));
            else if (f.kind == qv::docs::FieldKind::Choice && f.alwaysRequired && !f.items.isEmpty())
                w.setHeaderValue(f.column, f.items.first()); // a goods promotion's kind
        }
        w.lines()->codeBox()->setText(QStringLiteral("G1"));
        w.lines()->SpeedButton7Click();
        qv::Dataset *ds = w.lines()->lines();
        ASSERT_EQ(ds->recordCount(), 1);
        ds->edit();
        // a stocktake's line counts, it has no quantity or discount of its own
        for (const auto &[field, v] : {std::pair{"sl", sl}, std::pair{"dj", dj}, std::pair{"zk", 1.0}})
            if (ds->field(QString::fromLatin1(field)))
                ds->setValue(QString::fromLatin1(field), v);
        ds->post();
        // a second line set takes a line too: 保存 waits for both
        if (qv::docs::DocLines *second = w.lines2()) {
            second->codeBox()->setText(QStringLiteral("G1"));
            second->SpeedButton7Click();
            qv::Dataset *in = second->lines();
            ASSERT_EQ(in->recordCount(), 1) << rec().texts().join('|').toStdString();
            in->edit();
            in->setValue(QStringLiteral("sl"), 1);
            in->post();
        }
    }

    /// Opens the editor of `column` on the first line as a double click
    /// would, and types `text` over its contents.
    static QPointer<QLineEdit> typeInto(DocEditWindow &w, const QString &column, const QString &text)
    {
        qv::DataGrid *grid = w.lines()->grid();
        const QModelIndex cell = grid->gridModel()->index(0, grid->columnByField(column)->index());
        grid->setCurrentIndex(cell);
        grid->edit(cell);
        QPointer<QLineEdit> editor = qobject_cast<QLineEdit *>(grid->indexWidget(cell));
        if (!editor) {
            ADD_FAILURE() << "no editor on " << column.toStdString();
            return editor;
        }
        editor->selectAll();
        QTest::keyClicks(editor, text);
        return editor;
    }

    /// Opens the editor of `column` on the current line of `lines` as a
    /// double click would, and types `text` over its contents.
    static QPointer<QLineEdit> typeInto(qv::docs::DocLines &lines, const QString &column, const QString &text)
    {
        qv::DataGrid *grid = lines.grid();
        const QModelIndex cell =
            grid->gridModel()->index(lines.lines()->currentRow(), grid->columnByField(column)->index());
        grid->setCurrentIndex(cell);
        grid->edit(cell);
        QPointer<QLineEdit> editor = qobject_cast<QLineEdit *>(grid->indexWidget(cell));
        if (!editor)
            return editor;
        editor->selectAll();
        QTest::keyClicks(editor, text);
        return editor;
    }

    /// The number cell the operator types into on a line of `lines`: 数量
    /// where it takes typing, else the first shown number column that does.
    static QString numberColumn(const qv::docs::DocLines &lines)
    {
        qv::DataGrid *grid = lines.grid();
        const int row = lines.lines()->currentRow();
        QString first;
        for (int i = 0; i < grid->columnCount(); ++i) {
            const qv::Field *f = grid->column(i)->field();
            if (grid->isColumnHidden(i) || !f || (f->type() != qv::FieldType::Float && f->type() != qv::FieldType::Currency)
                || !qv::cellTakesTyping(grid, grid->gridModel()->index(row, i)))
                continue;
            if (grid->column(i)->fieldName() == QLatin1String("sl"))
                return QStringLiteral("sl");
            if (first.isEmpty())
                first = grid->column(i)->fieldName();
        }
        return first;
    }

    /// Whether the family shows `column` without letting it be typed in.
    static bool readOnlyColumn(const DocFamily &f, const QString &column)
    {
        for (const qv::docs::DocLineColumn &c : f.edit().lines.columns)
            if (c.field == column)
                return c.readOnly;
        return false;
    }

    /// `lines` ("sl=dj=je"), then "ze " + the last line's amount where the family keeps a total.
    static QStringList expected(const DocFamily &f, const QString &line)
    {
        QStringList out{line};
        if (!f.edit().totalColumn.isEmpty())
            out << QStringLiteral("ze ") + line.section(QLatin1Char('='), 2);
        return out;
    }

    /// "sl=dj=je" of the stored lines of `djbh`, then "ze" of its header (where it has one).
    QStringList stored(const DocFamily &f, const QString &djbh)
    {
        QStringList out;
        QSqlQuery q = qv::exec(db(),
                               QStringLiteral("select trim_scale(sl)::text || '=' || trim_scale(dj)::text || '='"
                                              " || trim_scale(je)::text from %1 where djbh = :d order by id")
                                   .arg(f.kind.lineTable),
                               {{"d", djbh}});
        while (q.next())
            out << q.value(0).toString();
        if (f.edit().totalColumn.isEmpty())
            return out;
        out << QStringLiteral("ze ")
                   + qv::scalar(
                         db(),
                         QStringLiteral("select trim_scale(ze)::text from %1 where djbh = :d").arg(f.kind.headerTable),
                         {{"d", djbh}})
                         .toString();
        return out;
    }

    /// No editor is left on the lines after an action that made them read-only:
    /// the one typed in is closed, and keys typed next open none.
    static void noEditorLeft(DocEditWindow &w, const QPointer<QLineEdit> &typedIn)
    {
        qv::DataGrid *grid = w.lines()->grid();
        EXPECT_TRUE(typedIn.isNull() || typedIn->isHidden()) << "the cell editor stays open";
        EXPECT_EQ(grid->indexWidget(grid->currentIndex()), nullptr);
        QTest::keyClicks(grid->viewport(), QStringLiteral("ss"));
        EXPECT_EQ(grid->indexWidget(grid->currentIndex()), nullptr) << "keys open an editor on a saved document";
        EXPECT_FALSE(w.lines()->lines()->isEditing());
    }
};

// 保存 with the cell still open, or after Enter, in a new document and again
// in the same document opened with 修改; then 审核 from the edit window: the
// typed value is stored, the amount follows it and the total is the sum of
// the amounts; no editor stays open on the saved document.
TEST_F(CellCommit, EveryFamilysActionsTakeTheCellBeingTyped)
{
    struct Case {
        const char *name;
        const char *column;
        double sl, dj;        ///< the line before the cell is typed in
        bool enter;           ///< the cell ended with Enter before 保存
        const char *typed;    ///< in the new document
        const char *stored;   ///< "sl=dj=je" after its 保存
        const char *retyped;  ///< in the same column with 修改
        const char *restored; ///< after that 保存
    };
    const Case cases[] = {
        {"quantity left open", "sl", 0, 3, false, "4", "4=3=12", "7", "7=3=21"},
        {"price left open", "dj", 2, 3, false, "5", "2=5=10", "2.5", "2=2.5=5"},
        {"quantity ended with Enter", "sl", 0, 3, true, "4", "4=3=12", "6", "6=3=18"},
    };
    ASSERT_FALSE(qv::docs::registeredFamilies().isEmpty());
    for (const DocFamily *f : qv::docs::registeredFamilies()) {
        if (!f->edit || f->edit().otherLines || !f->edit().lines.scheme.pricedLines)
            continue; // the cells typed here are priced goods lines' cells
        if (f->edit().newDocument)
            continue; // its lines start from its own choice (the stocktake's scope), sl/dj are not its cells
        qv::docs::DocListWindow list(*f);
        for (const Case &c : cases) {
            SCOPED_TRACE(f->kind.code.toStdString() + ": " + c.name);
            const QString column = QString::fromLatin1(c.column);
            if (readOnlyColumn(*f, column))
                continue; // filled by the goods, not typed: no editor (checked below)
            QString djbh;
            inEditWindow(list, false, [&](DocEditWindow &w) {
                startDocument(w, c.sl, c.dj);
                QPointer<QLineEdit> editor = typeInto(w, column, QString::fromLatin1(c.typed));
                qv::Dataset *ds = w.lines()->lines();
                if (c.enter) {
                    QTest::keyClick(editor, Qt::Key_Return);
                    qvtest::pump(); // the delegate commits on the next turn of the event loop
                    EXPECT_FALSE(ds->isEditing()) << "Enter posts the line";
                    EXPECT_DOUBLE_EQ(ds->num(QStringLiteral("je")),
                                     QString::fromLatin1(c.stored).section(QLatin1Char('='), 2).toDouble())
                        << "the amount follows at once";
                }
                rec().clear();
                w.SpeedButton2Click(); // 保存
                EXPECT_EQ(rec().texts(), QStringList{});
                djbh = w.headerValue(QStringLiteral("djbh"));
                EXPECT_FALSE(djbh.isEmpty());
                noEditorLeft(w, editor);
                EXPECT_EQ(rec().texts(), QStringList{});
            });
            EXPECT_EQ(stored(*f, djbh), expected(*f, QString::fromLatin1(c.stored)));

            ASSERT_TRUE(list.headerQuery()->locate(QStringLiteral("djbh"), {djbh}));
            inEditWindow(list, true, [&](DocEditWindow &w) {
                QPointer<QLineEdit> editor = typeInto(w, column, QString::fromLatin1(c.retyped));
                rec().clear();
                w.SpeedButton2Click(); // 保存
                EXPECT_EQ(rec().texts(), QStringList{});
                noEditorLeft(w, editor);
                rec().answers = {true, true, true};
                w.SpeedButton60Click(); // 审核
            });
            EXPECT_EQ(stored(*f, djbh), expected(*f, QString::fromLatin1(c.restored)));
            EXPECT_EQ(qv::scalar(db(), QStringLiteral("select sfsh from %1 where djbh = :d").arg(f->kind.headerTable),
                                 {{"d", djbh}})
                          .toString(),
                      QStringLiteral("Y"))
                << rec().texts().join('|').toStdString();
        }
    }
}

// A value the cell refuses stops the action with the cell's own message and
// writes nothing; 退出 and 删行 take the cell before their questions; 删除全部
// drops it.
TEST_F(CellCommit, ARefusedCellStopsTheActionAndQuestionsSeeTheTypedValue)
{
    for (const DocFamily *f : qv::docs::registeredFamilies()) {
        if (!f->edit || f->edit().otherLines || !f->edit().lines.scheme.pricedLines)
            continue; // the cells typed here are priced goods lines' cells
        if (f->edit().newDocument)
            continue; // its lines start from its own choice (the stocktake's scope), sl/dj are not its cells
        SCOPED_TRACE(f->kind.code.toStdString());
        qv::docs::DocListWindow list(*f);
        inEditWindow(list, false, [&](DocEditWindow &w) {
            startDocument(w, 2, 3);
            qv::Dataset *ds = w.lines()->lines();
            struct Refused {
                const char *column, *typed;
                QString message;
            };
            // the price's refusal is the family's line scheme's ("…单价!" of priced lines)
            EXPECT_EQ(qv::docs::LineScheme::priced().negativePrice,
                      QStringLiteral("必须为不能小于零的小数类型的单价!"));
            const Refused refusals[] = {
                {"sl", "ss", QStringLiteral("发生如下异常：\n\"ss\"不是有效的数字!")},
                {"dj", "-1", QStringLiteral("发生如下异常：\n") + w.config().lines.scheme.negativePrice},
            };
            for (const Refused &r : refusals) {
                if (readOnlyColumn(*f, QString::fromLatin1(r.column))) {
                    qv::DataGrid *grid = w.lines()->grid();
                    const QModelIndex cell =
                        grid->gridModel()->index(0, grid->columnByField(QString::fromLatin1(r.column))->index());
                    grid->edit(cell);
                    EXPECT_EQ(grid->indexWidget(cell), nullptr) << r.column << " is not typed in";
                    continue;
                }
                typeInto(w, QString::fromLatin1(r.column), QString::fromUtf8(r.typed));
                rec().clear();
                w.SpeedButton2Click(); // 保存
                EXPECT_EQ(rec().texts(), QStringList{r.message});
                EXPECT_EQ(qv::scalar(db(), QStringLiteral("select count(*) from %1").arg(f->kind.headerTable)).toInt(),
                          0);
                ds->cancel();
            }
            EXPECT_DOUBLE_EQ(ds->num(QStringLiteral("sl")), 2);
            EXPECT_DOUBLE_EQ(ds->num(QStringLiteral("je")), 6);

            typeInto(w, QStringLiteral("sl"), QStringLiteral("4"));
            rec().clear();
            rec().answers = {false};
            w.SpeedButton4Click(); // 退出, answered 否
            EXPECT_EQ(rec().texts(), QStringList{QStringLiteral("数据没有保存,真的要退出吗?")});
            EXPECT_DOUBLE_EQ(ds->num(QStringLiteral("je")), 12);

            typeInto(w, QStringLiteral("sl"), QStringLiteral("5"));
            rec().clear();
            rec().answers = {false};
            w.lines()->SpeedButton10Click(); // 删行, answered 否
            EXPECT_EQ(rec().texts(), QStringList{QStringLiteral("真的要删除这条数据吗?")});
            EXPECT_DOUBLE_EQ(ds->num(QStringLiteral("je")), 15);

            // 删除全部 drops the line being edited with the rest, and the cell's text with it
            QPointer<QLineEdit> editor = typeInto(w, QStringLiteral("sl"), QStringLiteral("ss"));
            rec().clear();
            rec().answers = {true};
            w.lines()->SpeedButton_delallClick();
            EXPECT_EQ(rec().texts(), QStringList{QStringLiteral("真的要删除全部数据吗?")});
            EXPECT_TRUE(ds->isEmpty());
            EXPECT_TRUE(editor.isNull() || editor->isHidden());
        });
    }
}

// A refused line as the operator meets it in the shown window: Enter posts
// it and tells why once, although the message box takes the focus from the
// grid while it is open; the line stays in edit with the typed value; 保存
// (clicked or Alt+S) posts it again, tells the refusal again and writes
// nothing; 退出 asks; Esc in the grid reverts the line; a corrected quantity
// saves. Answered 是, 退出 closes a window whose line is refused.
TEST_F(CellCommit, ARefusedLineIsToldOncePerPost)
{
    int families = 0;
    for (const DocFamily *f : qv::docs::registeredFamilies()) {
        if (!f->edit || f->edit().otherLines || !f->edit().lines.scheme.pricedLines || f->edit().newDocument
            || f->edit().lines.negativeAllowed || readOnlyColumn(*f, QStringLiteral("sl")))
            continue; // the quantity typed here may not be negative
        SCOPED_TRACE(f->kind.code.toStdString());
        ++families;
        qv::docs::DocListWindow list(*f);
        // families may share a header table: the documents of this one's kind
        auto stored = [&] {
            return qv::scalar(db(),
                              QStringLiteral("select count(*) from %1 where djbh like :p").arg(f->kind.headerTable),
                              {{"p", f->kind.prefix + QLatin1Char('%')}})
                .toInt();
        };
        // the window shown and active, the focus in its lines; a message box
        // takes the focus while it is open and gives it back when closed
        QWidget box;
        QLineEdit boxButton(&box);
        auto showWindow = [&](DocEditWindow &w) {
            w.show();
            QApplication::setActiveWindow(&w);
            w.lines()->grid()->setFocus();
            rec().onInfo = [&](const QString &) {
                box.show();
                QApplication::setActiveWindow(&box);
                box.hide();
                QApplication::setActiveWindow(&w);
            };
        };
        auto enterQuantity = [&](DocEditWindow &w, const char *typed) {
            QPointer<QLineEdit> editor = typeInto(w, QStringLiteral("sl"), QString::fromLatin1(typed));
            rec().clear();
            QTest::keyClick(editor, Qt::Key_Return);
            qvtest::pump(); // the delegate commits on the next turn of the event loop
        };
        inEditWindow(list, false, [&](DocEditWindow &w) {
            startDocument(w, 2, 3);
            showWindow(w);
            qv::Dataset *ds = w.lines()->lines();
            qv::DataGrid *grid = w.lines()->grid();
            const QStringList told{QStringLiteral("发生如下异常：\n") + w.config().lines.scheme.negativeQuantity};

            enterQuantity(w, "-2");
            EXPECT_EQ(rec().texts(), told) << "one refusal per post";
            EXPECT_TRUE(ds->isEditing());
            EXPECT_DOUBLE_EQ(ds->num(QStringLiteral("sl")), -2);

            rec().clear();
            w.SpeedButton2Click(); // 保存
            EXPECT_EQ(rec().texts(), told) << "保存 posts the line again";
            rec().clear();
            auto *save = w.findChild<QAbstractButton *>(QStringLiteral("SpeedButton2"));
            ASSERT_NE(save, nullptr);
            QTest::mouseClick(save, Qt::LeftButton); // 保存 clicked while the line is in edit
            EXPECT_EQ(rec().texts(), told) << "clicking 保存 posts the line again";
            EXPECT_TRUE(ds->isEditing());
            EXPECT_EQ(stored(), 0);

            rec().clear();
            rec().answers = {false};
            w.SpeedButton4Click(); // 退出, answered 否
            EXPECT_EQ(rec().texts(), QStringList{QStringLiteral("数据没有保存,真的要退出吗?")});
            EXPECT_TRUE(w.isVisible());

            rec().clear();
            QTest::keyClick(grid, Qt::Key_Escape);
            EXPECT_EQ(rec().texts(), QStringList{});
            EXPECT_TRUE(w.isVisible()) << "Esc reverts the line being typed, it does not close";
            EXPECT_FALSE(ds->isEditing());
            EXPECT_DOUBLE_EQ(ds->num(QStringLiteral("sl")), 2);

            enterQuantity(w, "-2");
            EXPECT_EQ(rec().texts(), told);
            enterQuantity(w, "3");
            EXPECT_EQ(rec().texts(), QStringList{});
            EXPECT_FALSE(ds->isEditing());
            w.SpeedButton2Click();
            EXPECT_EQ(rec().texts(), QStringList{});
            EXPECT_EQ(stored(), 1);
        });

        inEditWindow(list, false, [&](DocEditWindow &w) {
            startDocument(w, 2, 3);
            showWindow(w);
            int closed = 0;
            QObject::connect(&w, &QDialog::finished, &w, [&closed] { ++closed; });
            enterQuantity(w, "-2");
            rec().clear();
            rec().answers = {true};
            w.SpeedButton4Click(); // 退出, answered 是
            EXPECT_EQ(rec().texts(), QStringList{QStringLiteral("数据没有保存,真的要退出吗?")});
            EXPECT_EQ(closed, 1);
        });
        rec().onInfo = nullptr;
        EXPECT_EQ(stored(), 1);
    }
    EXPECT_GT(families, 0);
}

// Closing a new document with its header typed and no line asks nothing:
// 保存 still waits for a line, so nothing counts as unsaved work; Esc in a
// header box closes the window at once, in every family's window.
TEST_F(CellCommit, ATypedHeaderWithoutLinesClosesWithoutAQuestion)
{
    int families = 0;
    for (const DocFamily *f : qv::docs::registeredFamilies()) {
        if (!f->edit || f->edit().otherLines || f->edit().newDocument || f->edit().readOnlyHeader)
            continue;
        QString remark; // the remark's box
        for (const qv::docs::HeaderField &h : f->edit().fields)
            if (h.column == QLatin1String("bz"))
                remark = h.name;
        if (remark.isEmpty())
            continue;
        SCOPED_TRACE(f->kind.code.toStdString());
        ++families;
        qv::docs::DocListWindow list(*f);
        inEditWindow(list, false, [&](DocEditWindow &w) {
            int closed = 0;
            QObject::connect(&w, &QDialog::finished, &w, [&closed] { ++closed; });
            QWidget *box = w.findChild<QWidget *>(remark);
            ASSERT_TRUE(box);
            box->setFocus();
            ASSERT_TRUE(w.setHeaderValue(QStringLiteral("bz"), QStringLiteral("明早送到")));
            EXPECT_FALSE(w.findChild<QWidget *>(QStringLiteral("SpeedButton2"))->isEnabled());
            rec().clear();
            QTest::keyClick(box, Qt::Key_Escape);
            EXPECT_EQ(rec().texts(), QStringList{});
            EXPECT_EQ(closed, 1);
        });
    }
    EXPECT_GT(families, 0);
}

// A pending line its rules refuse (a goods number that does not exist), or
// "abc" pending in a number cell's editor, as the operator meets it: a click
// on 其它信息 drops its menu and leaves the line or the text pending; a click
// on an item takes it (a quiet item leaves the text in its editor). The purchase receipt's and
// order's source-document and copy items, and every item of the stock
// adjustment, transfer, stocktake and assembly, drop the refusal without a
// message and open nothing; every other source, and those items of the
// other families, tell it and open nothing either. The line stays in edit.
TEST_F(CellCommit, ARefusedPendingLineEndsTheSourcesQuietlyOnlyWhereTheFamilySaysSo)
{
    qv_register_all_windows();
    run("insert into sp_wldwb (wldwbh, wldwmc, ty) values ('S01', '供货甲', 'N')");
    struct Source {
        const char *family, *item;
        bool told;
    };
    // the receipt's 采购订单 (N2) and 采购进货 (N6), the order's 采购申请 (N2)
    // and 采购订单 (N4); 供应商--商品关联 (MenuItem2) and 商品库存信息 (N3) tell the refusal;
    // the requisition's 供应商--商品关联, the purchase return's 采购进货, the
    // sales return's and exchange's 销售出货, the shipment's 销售订单 and
    // 销售出货, the sales order's 销售报价 and 销售订单, a borrowing's and a
    // gift's 往来单位--商品关联 tell it; the adjustment's, transfer's and
    // stocktake's 商品库存信息 and the assembly's 商品构造表--组装 (N1),
    // 商品构造表--拆卸 (N2) and 商品库存信息 drop it
    const Source sources[] = {{"CJ", "N2", false},       {"CD", "N2", false}, {"CJ", "N6", false},
                              {"CD", "N4", false},       {"CJ", "MenuItem2", true}, {"CJ", "N3", true},
                              {"CS", "MenuItem2", true}, {"CT", "N2", true},  {"CH", "N2", true},
                              {"XT", "N1", true},        {"XH", "N1", true},  {"XC", "N1", true},
                              {"XC", "N4", true},        {"XD", "N1", true},  {"XD", "N2", true},
                              {"KJ", "MenuItem2", true}, {"KZ", "MenuItem2", true},
                              {"KM", "N3", false},       {"KB", "N3", false}, {"KF", "N3", false},
                              {"KX", "N1", false},       {"KX", "N2", false}, {"KX", "N3", false}};
    for (const Source &s : sources) {
        SCOPED_TRACE(std::string(s.family) + " " + s.item);
        const DocFamily *family = nullptr;
        for (const DocFamily *f : qv::docs::registeredFamilies())
            if (f->kind.prefix == QLatin1String(s.family))
                family = f;
        ASSERT_TRUE(family);
        qv::docs::DocListWindow list(*family);
        inEditWindow(list, false, [&](DocEditWindow &w) {
            w.setHeaderValue(QStringLiteral("wldwbh"), QStringLiteral("S01"));
            startDocument(w, 2, 3);
            if (w.config().newDocument)
                w.enableEntry(true); // the stocktake's scope is the header's warehouse
            w.show();
            QApplication::setActiveWindow(&w);
            QMenu *menu = w.lines()->sourceMenu();
            QAction *item = menu->findChild<QAction *>(QString::fromLatin1(s.item));
            ASSERT_TRUE(item);
            qv::Dataset *ds = w.lines()->lines();
            // a pending line, then "abc" pending in a number cell's editor
            for (const bool typed : {false, true}) {
                SCOPED_TRACE(typed ? "\"abc\" in a number cell" : "an unknown goods number");
                QStringList opened;
                QPointer<QLineEdit> editor;
                const QString number = numberColumn(*w.lines());
                const QString before = ds->str(number);
                if (typed) {
                    recordOpened(opened);
                    editor = typeInto(*w.lines(), number, QStringLiteral("abc"));
                    ASSERT_TRUE(editor);
                } else {
                    typeUnknownPendingGoods(ds, opened);
                }
                QTest::mouseClick(qvtest::child<QAbstractButton>(&w, QStringLiteral("SpeedButton111")), Qt::LeftButton);
                EXPECT_TRUE(menu->isVisible()) << "其它信息 drops its menu";
                EXPECT_EQ(rec().texts(), QStringList{}) << "the line is still pending";
                EXPECT_EQ(ds->isEditing(), !typed);
                QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
                rec().onModal = nullptr;
                EXPECT_FALSE(menu->isVisible());
                const QStringList told{typed ? QStringLiteral("发生如下异常：\n\"abc\"不是有效的数字!")
                                             : QStringLiteral("发生如下异常：\n没有这个商品编号的商品信息!")};
                EXPECT_EQ(rec().texts(), s.told ? told : QStringList{});
                EXPECT_EQ(opened, QStringList{});
                if (typed) {
                    EXPECT_EQ(ds->str(number), before);
                    if (!s.told) // the text stays where it was typed
                        EXPECT_TRUE(editor && editor->isVisible() && editor->text() == QLatin1String("abc"));
                    qvtest::pump(); // a told refusal opens its cell's editor again
                    qv::discardGridEditors(&w);
                } else {
                    EXPECT_TRUE(ds->isEditing());
                    EXPECT_EQ(ds->str(QStringLiteral("spbh")), QStringLiteral("NOSUCH"));
                }
                ds->cancel();
            }
        });
    }
}

// The goods-number ellipsis, 商品信息 and 导入 clicked on a pending line its
// rules refuse (a goods number that does not exist), and 商品信息 and 导入
// clicked while a number cell's editor holds "abc": the purchase receipt,
// order and requisition and the borrowing, lending, gift and
// outside-processing kinds end the ellipsis without a word; the stock
// adjustment, transfer, stocktake and assembly end all three without a
// word; the promotions, the slips and the production receipt end 导入
// without a word; every other family, and the other buttons, tell the
// refusal. Nothing opens; the line stays in edit, or the text stays in its
// cell's editor where the button was quiet, in each line set of the window.
// (The ellipsis stands in another cell than the number: a click there
// leaves the cell, which tells its refusal.)
TEST_F(CellCommit, TheLineButtonsEndOnARefusedPendingLineAsTheFamilyDeclares)
{
    using qv::docs::LineAction;
    qv_register_all_windows();
    const QStringList quietPickers{"KM", "KB", "KF", "KX"};
    const QStringList quietEllipsis = QStringList{"CS", "CD", "CJ", "KJ", "KK", "KD", "KE", "KZ", "KH", "KW", "KQ"}
                                      + quietPickers;
    // the four promotions; the four slips and the production receipt
    const QStringList quietImport =
        QStringList{"PZ", "PG", "PT", "PC", "KS", "KY", "KL", "KT", "KA"} + quietPickers;
    QStringList quietImportSeen;
    const QStringList told{QStringLiteral("发生如下异常：\n没有这个商品编号的商品信息!")};
    const QStringList notANumber{QStringLiteral("发生如下异常：\n\"abc\"不是有效的数字!")};
    QStringList quietSeen;
    int toldSeen = 0;
    for (const DocFamily *f : qv::docs::registeredFamilies()) {
        if (!f->edit || f->edit().otherLines)
            continue; // the settlement lines have no goods number
        const QString prefix = f->kind.prefix;
        SCOPED_TRACE(f->kind.code.toStdString() + " " + prefix.toStdString());
        const bool ellipsisQuiet = quietEllipsis.contains(prefix);
        const bool pickersQuiet = quietPickers.contains(prefix);
        const bool importQuiet = quietImport.contains(prefix);
        const qv::docs::LineActions declared = f->edit().quietPendingRefusal;
        EXPECT_EQ(declared.testFlag(LineAction::Ellipsis), ellipsisQuiet);
        EXPECT_EQ(declared.testFlag(LineAction::GoodsPicker), pickersQuiet);
        EXPECT_EQ(declared.testFlag(LineAction::Import), importQuiet);
        qv::docs::DocListWindow list(*f);
        inEditWindow(list, false, [&](DocEditWindow &w) {
            startDocument(w, 2, 3);
            if (w.config().newDocument)
                w.enableEntry(true); // the stocktake's scope is the header's warehouse
            w.show();
            QApplication::setActiveWindow(&w);
            for (qv::docs::DocLines *l : {w.lines(), w.lines2()}) {
                if (!l)
                    continue;
                qv::Dataset *ds = l->lines();
                qv::DataGrid *grid = l->grid();
                ASSERT_EQ(ds->recordCount(), 1) << rec().texts().join('|').toStdString();
                const qv::docs::DocLinesNames &names = l->config().names;
                // the ellipsis (an empty name) and the two buttons of the line
                // bar; a pending line, then a pending text
                for (const bool typed : {false, true})
                for (const QString &action : {QString(), names.goods, names.import}) {
                    if (typed && action.isEmpty())
                        continue;
                    SCOPED_TRACE(action.isEmpty() ? std::string("ellipsis") : action.toStdString());
                    SCOPED_TRACE(typed ? "\"abc\" in a number cell" : "an unknown goods number");
                    const bool quiet = action.isEmpty()           ? ellipsisQuiet
                                       : action == names.import ? importQuiet
                                                                : pickersQuiet;
                    QStringList opened;
                    if (typed) {
                        recordOpened(opened);
                        const QString number = numberColumn(*l);
                        ASSERT_FALSE(number.isEmpty());
                        const QString before = ds->str(number);
                        QPointer<QLineEdit> editor = typeInto(*l, number, QStringLiteral("abc"));
                        ASSERT_TRUE(editor);
                        QTest::mouseClick(qvtest::child<QAbstractButton>(l->lineBar(), action), Qt::LeftButton);
                        rec().onModal = nullptr;
                        EXPECT_EQ(rec().texts(), quiet ? QStringList{} : notANumber);
                        EXPECT_EQ(opened, QStringList{});
                        EXPECT_EQ(ds->str(number), before);
                        if (quiet) // the text stays where it was typed
                            EXPECT_TRUE(editor && editor->isVisible() && editor->text() == QLatin1String("abc"));
                        qvtest::pump(); // a told refusal opens its cell's editor again
                        qv::discardGridEditors(&w);
                        ds->cancel();
                        continue;
                    }
                    typeUnknownPendingGoods(ds, opened);
                    if (action.isEmpty()) {
                        const QRect button = grid->editButtonRect(grid->gridModel()->index(
                            ds->currentRow(), grid->columnByField(QStringLiteral("spbh"))->index()));
                        ASSERT_FALSE(button.isEmpty());
                        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, button.center());
                    } else {
                        auto *button = qvtest::child<QAbstractButton>(l->lineBar(), action);
                        ASSERT_TRUE(button->isEnabled());
                        QTest::mouseClick(button, Qt::LeftButton);
                    }
                    rec().onModal = nullptr;
                    EXPECT_EQ(rec().texts(), quiet ? QStringList{} : told);
                    EXPECT_EQ(opened, QStringList{});
                    EXPECT_TRUE(ds->isEditing());
                    EXPECT_EQ(ds->str(QStringLiteral("spbh")), QStringLiteral("NOSUCH"));
                    ds->cancel();
                }
            }
        });
        if (ellipsisQuiet)
            quietSeen << prefix;
        else
            ++toldSeen;
        if (importQuiet)
            quietImportSeen << prefix;
    }
    quietSeen.sort();
    QStringList expectedQuiet = quietEllipsis;
    expectedQuiet.sort();
    EXPECT_EQ(quietSeen, expectedQuiet);
    quietImportSeen.sort();
    QStringList expectedImportQuiet = quietImport;
    expectedImportQuiet.sort();
    EXPECT_EQ(quietImportSeen, expectedImportQuiet);
    EXPECT_GT(toldSeen, 10);
}

// A pending line's refusal the ellipsis kept quiet does not come back at
// an unrelated moment: 退出 then asks only its question (the focus leaving
// the grid for the question's box posts nothing), answered 否 the window
// and the pending line stay. Every family whose ellipsis is quiet, with the
// real message boxes.
TEST_F(CellCommit, AQuietPendingRefusalIsNotToldWhenTheWindowAsksBeforeClosing)
{
    qv_register_all_windows();
    int families = 0;
    for (const DocFamily *f : qv::docs::registeredFamilies()) {
        if (!f->edit || f->edit().otherLines
            || !f->edit().quietPendingRefusal.testFlag(qv::docs::LineAction::Ellipsis))
            continue;
        SCOPED_TRACE(f->kind.code.toStdString() + " " + f->kind.prefix.toStdString());
        ++families;
        qv::docs::DocListWindow list(*f);
        inEditWindow(list, false, [&](DocEditWindow &w) {
            startDocument(w, 2, 3);
            if (w.config().newDocument)
                w.enableEntry(true);
            qvtest::showActive(&w);
            qv::docs::DocLines *l = w.lines();
            qv::Dataset *ds = l->lines();
            qv::DataGrid *grid = l->grid();
            QStringList opened;
            typeUnknownPendingGoods(ds, opened);
            const QRect button = grid->editButtonRect(
                grid->gridModel()->index(ds->currentRow(), grid->columnByField(QStringLiteral("spbh"))->index()));
            ASSERT_FALSE(button.isEmpty());
            QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, button.center());
            rec().onModal = nullptr;
            ASSERT_EQ(rec().texts(), QStringList{}) << "quiet";
            grid->setFocus(); // the cursor in the line, as after the click
            const QStringList texts = qvtest::underABareWindowManager(
                [&] { QTest::mouseClick(qvtest::child<QAbstractButton>(&w, QStringLiteral("SpeedButton4")), Qt::LeftButton); },
                [](QWidget *shown) { qvtest::answerBox(shown); });
            EXPECT_EQ(texts, QStringList{QStringLiteral("数据没有保存,真的要退出吗?")});
            EXPECT_TRUE(w.isVisible());
            EXPECT_TRUE(ds->isEditing());
            EXPECT_EQ(ds->str(QStringLiteral("spbh")), QStringLiteral("NOSUCH"));
            ds->cancel();
        });
    }
    EXPECT_GT(families, 5);
}

// A header field its family declares read-only (the stocktake's type,
// warehouse and category) is never typed into or opened, in every mode:
// its line edit read-only, any other box and its picker button disabled.
// Add mode blank, started (as 开新单 leaves it) and saved; 修改 and 查看 of
// the saved document.
TEST_F(CellCommit, AReadOnlyHeaderFieldIsNeverEditableInAnyMode)
{
    qv_register_all_windows();
    int families = 0;
    for (const DocFamily *f : qv::docs::registeredFamilies()) {
        if (!f->edit)
            continue;
        QList<qv::docs::HeaderField> readOnly;
        for (const qv::docs::HeaderField &h : f->edit().fields)
            if (h.readOnly)
                readOnly << h;
        if (readOnly.isEmpty())
            continue;
        SCOPED_TRACE(f->kind.code.toStdString());
        ++families;
        const auto check = [&readOnly](DocEditWindow &w, const char *mode) {
            for (const qv::docs::HeaderField &h : readOnly) {
                SCOPED_TRACE(h.name.toStdString() + " " + mode);
                auto *box = w.findChild<QWidget *>(h.name);
                ASSERT_TRUE(box);
                if (auto *e = qobject_cast<QLineEdit *>(box))
                    EXPECT_TRUE(e->isReadOnly() || !e->isEnabled());
                else
                    EXPECT_FALSE(box->isEnabled());
                if (!h.button.isEmpty())
                    EXPECT_FALSE(qvtest::child<QWidget>(&w, h.button)->isEnabled());
            }
        };
        qv::docs::DocListWindow list(*f);
        inEditWindow(list, false, [&](DocEditWindow &w) {
            check(w, "add");
            for (const qv::docs::HeaderField &h : readOnly)
                if (!h.items.isEmpty())
                    w.setHeaderValue(h.column, h.items.first()); // the stocktake's type
            startDocument(w, 2, 3);
            if (w.config().newDocument)
                w.enableEntry(true); // as a started document has it
            check(w, "add, started");
            w.SpeedButton2Click(); // 保存
            ASSERT_FALSE(w.headerValue(QStringLiteral("djbh")).isEmpty()) << rec().texts().join('|').toStdString();
            check(w, "add, saved");
        });
        list.SpeedButton66Click(); // 最近: the saved document is the list's row
        inEditWindow(list, &qv::docs::DocListWindow::SpeedButton3Click,
                     [&](DocEditWindow &w) { check(w, "update"); });
        inEditWindow(list, &qv::docs::DocListWindow::SpeedButton82Click, [&](DocEditWindow &w) { check(w, "look"); });
    }
    EXPECT_GT(families, 0);
}

// Enter in a header's partner box looks the partner up as leaving the box
// does, in every family's window.
TEST_F(CellCommit, EnterInThePartnerBoxFillsThePartner)
{
    run("insert into sp_wldwb (wldwbh, wldwmc, ty) values ('K01', '往来甲', 'N')");
    int families = 0;
    for (const DocFamily *f : qv::docs::registeredFamilies()) {
        if (!f->edit || f->edit().newDocument || f->edit().readOnlyHeader
            || f->edit().party.table != QLatin1String("sp_wldwb"))
            continue;
        QString party; // the partner number's box
        bool named = false;
        for (const qv::docs::HeaderField &h : f->edit().fields) {
            if (h.kind == qv::docs::FieldKind::Party)
                party = h.name;
            named = named || (h.kind == qv::docs::FieldKind::PartyCopy && h.column == QLatin1String("wldwmc"));
        }
        if (party.isEmpty() || !named)
            continue;
        SCOPED_TRACE(f->kind.code.toStdString());
        ++families;
        qv::docs::DocListWindow list(*f);
        inEditWindow(list, false, [&](DocEditWindow &w) {
            auto *box = w.findChild<QLineEdit *>(party);
            ASSERT_TRUE(box);
            box->setFocus();
            box->clear();
            QTest::keyClicks(box, QStringLiteral("K01"));
            QTest::keyClick(box, Qt::Key_Return);
            EXPECT_EQ(w.headerValue(QStringLiteral("wldwmc")), QStringLiteral("往来甲"));
        });
    }
    EXPECT_GT(families, 2);
}

// 开新单 after a save starts with an empty goods panel: the saved
// document's goods go with its lines.
TEST_F(CellCommit, ANewDocumentsGoodsPanelIsEmpty)
{
    cur_sz.spxjl = 1;
    const DocFamily *receipt = nullptr;
    for (const DocFamily *f : qv::docs::registeredFamilies())
        if (f->kind.prefix == QLatin1String("CJ"))
            receipt = f;
    ASSERT_TRUE(receipt);
    qv::docs::DocListWindow list(*receipt);
    inEditWindow(list, false, [&](DocEditWindow &w) {
        QWidget *panel = w.findChild<QWidget *>(QStringLiteral("sp_sp01_frm1"));
        ASSERT_TRUE(panel);
        auto *goods = panel->findChild<QLineEdit *>(QStringLiteral("Edit1"));
        ASSERT_TRUE(goods);
        startDocument(w, 2, 3);
        goods->setText(QStringLiteral("G1")); // the panel follows the line chosen
        w.SpeedButton2Click();                // 保存
        ASSERT_FALSE(w.headerValue(QStringLiteral("djbh")).isEmpty()) << rec().texts().join('|').toStdString();
        w.SpeedButton1Click(); // 开新单
        EXPECT_EQ(goods->text(), QString());
    });
}

} // namespace
