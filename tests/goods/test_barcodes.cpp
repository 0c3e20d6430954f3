// The extra barcode register: the line check of typed goods numbers, the
// label price source in lines and list, the save's checks (uniqueness without
// regard to case, the goods' own barcodes not compared), update and look,
// delete, searches, per-warehouse attribute values and the price setting.
#include "barcode_fixture.h"

#include "goods/sp_sp_tssx_find.h"
#include "goods/sp_txmfind.h"
#include "goods/sp_txmsz.h"
#include "platform/grid/datagrid.h"
#include "shell/picker_context.h"
#include "support/ui.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>

using Barcodes = BarcodeFixture;

// The price source is switched through goods_pick.sp_dj alone, and both readers are checked for
// each code: the line check in the edit window and the register's list query.
TEST_F(Barcodes, TypedGoodsNumberTakesTheGoodsAndThePriceOfTheLabelSource)
{
    // In each of the two goods the six seeded prices differ, so a code can match only one column.
    // For SP0001, codes 1 to 6 give spcbj 1.50, spjj 2.00, spbj 3.00, spzdbj 2.80, sppfj 2.50 and
    // spsj 3.50. Code 7 gives zero, and both 9 and an empty code give the same price as 6.
    const struct {
        const char *code;
        const char *lineDj;
        const char *listDj; // SP0002's row in the list
    } cases[] = {{"1", "1.50", "1.00"}, {"2", "2.00", "1.20"}, {"3", "3.00", "2.00"}, {"4", "2.80", "1.80"},
                 {"5", "2.50", "1.60"}, {"6", "3.50", "4.25"}, {"7", "0.00", "0.00"}, {"9", "3.50", "4.25"},
                 {"", "3.50", "4.25"}};
    // The register must exist before the loop sets a code: creating one overwrites
    // goods_pick.sp_dj with the stored source, and openEdit creates one when there is none.
    openRegister();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.code);
        goods_pick.sp_dj = QString::fromLatin1(c.code);
        openEdit(QStringLiteral("add"));
        qv::Dataset &ds = edit->ClientDataSet1;
        ds.append();
        // The spaces test trimming: the lookup must still find SP0001, and the line must keep the
        // trimmed number.
        ds.setValue(QStringLiteral("spbh"), QStringLiteral("  SP0001 "));
        ASSERT_TRUE(edit->postLine()) << rec().last().toStdString();
        EXPECT_EQ(ds.str(QStringLiteral("spbh")), QStringLiteral("SP0001"));
        EXPECT_EQ(ds.str(QStringLiteral("spmc")), QStringLiteral("可乐"));
        EXPECT_EQ(ds.str(QStringLiteral("spgg")), QStringLiteral("330ml"));
        EXPECT_EQ(ds.str(QStringLiteral("spdwmc")), QStringLiteral("个"));
        EXPECT_EQ(ds.str(QStringLiteral("spflmc")), QStringLiteral("饮料"));
        // The goods' own barcode 690001 is not copied into the line; the extra barcode is left for
        // the user to type.
        EXPECT_EQ(ds.str(QStringLiteral("sptxm")), QString());
        EXPECT_EQ(ds.text(QStringLiteral("dj")), QString::fromLatin1(c.lineDj));
        // the list reads the source again on every reload
        reg->SpeedButton1Click();
        // The list runs newest first, so index 0 is AbC9 of SP0004 and index 1 is 770099 of
        // SP0002, the row that listDj describes.
        const QStringList dj = listed(QStringLiteral("dj"));
        ASSERT_EQ(dj.size(), 2);
        EXPECT_EQ(dj.at(1), QString::fromLatin1(c.listDj));
    }
}

// A refused postLine leaves the dataset in edit state with the typed values, so a line can be
// corrected and posted again without another edit().
TEST_F(Barcodes, LineCheckRefusesUnknownDisabledGoodsAndNegativePrices)
{
    openEdit(QStringLiteral("add"));
    qv::Dataset &ds = edit->ClientDataSet1;
    const struct {
        const char *spbh;
        const char *message;
    } refused[] = {{"NOPE", "没有这个商品编号的商品信息!"}, {"SP0003", "此商品信息已停用!"}};
    for (const auto &r : refused) {
        ds.append();
        ds.setValue(QStringLiteral("spbh"), QString::fromLatin1(r.spbh));
        EXPECT_FALSE(edit->postLine());
        // a refused line reaches the error display, whoever posted it
        EXPECT_EQ(rec().last(), qv::kUncaughtPrefix + QLatin1Char('\n') + QString::fromUtf8(r.message));
        EXPECT_EQ(rec().messages.last().kind, qv::Message::Error);
        EXPECT_TRUE(ds.isEditing()); // the line stays for correction
        // Dropping the refused line lets the next case append to an empty set, and lets the check
        // after the loop show that neither number left a line behind.
        ds.cancel();
    }
    EXPECT_TRUE(ds.isEmpty());

    // addLine posts twice, first to look the goods up and then with the barcode, so this also
    // shows that the barcode is trimmed when the line is posted.
    ASSERT_TRUE(addLine(QStringLiteral("SP0001"), QStringLiteral(" B1 ")));
    EXPECT_EQ(ds.str(QStringLiteral("sptxm")), QStringLiteral("B1"));
    ds.edit();
    ds.setValue(QStringLiteral("dj"), -0.01);
    EXPECT_FALSE(edit->postLine());
    EXPECT_EQ(rec().last(), qv::kUncaughtPrefix + QStringLiteral("\n必须为不能小于零的小数类型的单价!"));
    // The line is still being edited after the refusal, so no edit() is needed here. An empty
    // price is accepted and becomes zero, unlike a negative one.
    ds.setValue(QStringLiteral("dj"), QVariant());
    ASSERT_TRUE(edit->postLine());
    EXPECT_EQ(ds.text(QStringLiteral("dj")), QStringLiteral("0.00"));

    // Changing the number of an existing line looks the new goods up.
    ds.edit();
    ds.setValue(QStringLiteral("spbh"), QStringLiteral("SP0002"));
    ASSERT_TRUE(edit->postLine());
    EXPECT_EQ(ds.str(QStringLiteral("spmc")), QStringLiteral("雪碧"));
    // The price follows the new goods too: the 0.00 from the step before gives way to SP0002's
    // spsj, since SetUp selects source 6.
    EXPECT_EQ(ds.text(QStringLiteral("dj")), QStringLiteral("4.25"));
    // A new line with the same number as the line before is looked up as well.
    ds.append();
    ds.setValue(QStringLiteral("spbh"), QStringLiteral("SP0002"));
    ASSERT_TRUE(edit->postLine());
    EXPECT_EQ(ds.str(QStringLiteral("spmc")), QStringLiteral("雪碧"));
}

// The save must be all or nothing. Some cases begin with a line that would be valid by itself, so
// a save that wrote while still checking would leave N1 in the table.
TEST_F(Barcodes, AddChecksEveryLineBeforeWritingAny)
{
    const QStringList before = {QStringLiteral("SP0002=770099"), QStringLiteral("SP0004=AbC9")};
    // Barcodes are compared without regard to case, both within the grid (ab01 against AB01) and
    // against the table (abc9 against the stored AbC9). The message for a stored duplicate names
    // the goods of the typed line, SP0002 in the last case, and not SP0004, which owns the stored
    // code.
    const struct {
        QList<QPair<const char *, const char *>> lines;
        const char *message;
    } cases[] = {
        {{{"SP0001", "N1"}, {"SP0002", ""}}, "商品编号SP0002的条码不能为空!"},
        {{{"", "N1"}}, "商品编号不能为空!"},
        {{{"SP0001", "ab01"}, {"SP0002", "AB01"}}, "网格中输入的条码AB01有重复!"},
        {{{"SP0001", "N1"}, {"SP0001", "770099"}}, "商品编号SP0001的条码已经存在了!"},
        {{{"SP0002", "abc9"}}, "商品编号SP0002的条码已经存在了!"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.message);
        openEdit(QStringLiteral("add"));
        // Lines with an empty goods number or an empty barcode must get through the line check
        // here; these two rules are enforced by the save, not by postLine.
        for (const auto &[spbh, sptxm] : c.lines)
            ASSERT_TRUE(addLine(QString::fromLatin1(spbh), QString::fromLatin1(sptxm))) << rec().last().toStdString();
        // Messages from typing the lines are dropped, so the comparison below sees only what the
        // save reports, which must be the first failure and nothing more.
        rec().clear();
        edit->SpeedButton1Click();
        EXPECT_EQ(rec().texts(), QStringList{QString::fromUtf8(c.message)});
        EXPECT_EQ(stored(), before);
        // After a refusal the typed lines stay in the grid for correction, and str_save still
        // reads N, meaning that nothing was stored.
        EXPECT_EQ(edit->ClientDataSet1.recordCount(), c.lines.size());
        EXPECT_EQ(edit->str_save, QStringLiteral("N"));
    }
}

// Follows the three endings of a successful add: more lines with the old ones kept, more lines
// with the grid emptied, and no more lines, which closes the window.
TEST_F(Barcodes, AddStoresTheLinesAndAsksForMore)
{
    openEdit(QStringLiteral("add"));
    // another goods' own barcode is no obstacle
    ASSERT_TRUE(addLine(QStringLiteral("SP0001"), QStringLiteral("690002")));
    ASSERT_TRUE(addLine(QStringLiteral("SP0004"), QStringLiteral("x-1")));
    // The answer has to be queued before the save asks its question; true means yes, so the window
    // stays open for more lines.
    rec().answers = {true};
    edit->CheckBox33->setChecked(true);
    edit->SpeedButton1Click();
    EXPECT_EQ(rec().texts(), QStringList{QStringLiteral("还要添加数据吗?")});
    EXPECT_EQ(stored(), (QStringList{QStringLiteral("SP0002=770099"), QStringLiteral("SP0004=AbC9"),
                                     QStringLiteral("SP0001=690002"), QStringLiteral("SP0004=x-1")}));
    // The two seeded rows were inserted without czybh, so this counts only the new rows and shows
    // that the save stamps the operator and the time on each.
    EXPECT_EQ(qv::scalar(db(), QStringLiteral("select count(*) from sp_sp_sptxmb where czybh = '00000'"
                                              " and czyxm = '张三' and czrq is not null")).toInt(), 2);
    EXPECT_EQ(edit->str_save, QStringLiteral("Y"));
    // 保存后保留数据: the lines stay; saving them again meets the stored codes
    EXPECT_EQ(edit->ClientDataSet1.recordCount(), 2);
    // The first kept line, 690002, is now in the table, so the save stops there and never reaches
    // the question; no answer is queued for it.
    rec().clear();
    edit->SpeedButton1Click();
    EXPECT_EQ(rec().texts(), QStringList{QStringLiteral("商品编号SP0001的条码已经存在了!")});

    edit->CheckBox33->setChecked(false);
    // The two kept lines have to go first, or the save would meet their stored barcodes again and
    // never reach N2.
    edit->ClientDataSet1.removeAll();
    ASSERT_TRUE(addLine(QStringLiteral("SP0001"), QStringLiteral("N2")));
    rec().answers = {true};
    edit->SpeedButton1Click();
    EXPECT_TRUE(edit->ClientDataSet1.isEmpty());
    // With the box unticked, yes empties the grid and no accepts the dialog. The table then holds
    // 2 seeded rows, 2 from the first save, N2 and N3, which makes 6.
    rec().answers = {false};
    ASSERT_TRUE(addLine(QStringLiteral("SP0001"), QStringLiteral("N3")));
    edit->SpeedButton1Click();
    EXPECT_EQ(edit->result(), QDialog::Accepted);
    EXPECT_EQ(stored().size(), 6);
}

TEST_F(Barcodes, RegisterReloadsAfterTheEditWindowSaved)
{
    openRegister();
    EXPECT_EQ(listed(QStringLiteral("sptxm")), (QStringList{QStringLiteral("AbC9"), QStringLiteral("770099")}));
    // Answering no to the question about more data lets the window finish after a single save.
    rec().answers = {false};
    // The handler acts as the user inside the window that the register itself opens, so it works
    // on the dialog passed in and not on the fixture's edit, which is null here. It must be set
    // before the button is clicked.
    rec().onModal = [](QDialog *d) {
        auto *w = qobject_cast<Tsp_txmadd_frm *>(d);
        w->ClientDataSet1.append();
        w->ClientDataSet1.setValue(QStringLiteral("spbh"), QStringLiteral("SP0001"));
        w->postLine(); // leaving the column looks the goods up
        w->ClientDataSet1.edit();
        w->ClientDataSet1.setValue(QStringLiteral("sptxm"), QStringLiteral("NEW1"));
        w->SpeedButton1Click();
        // Hands back the result that the save left on the dialog, so the register sees the same
        // outcome as after a real session.
        return d->result();
    };
    reg->SpeedButton2Click();
    EXPECT_EQ(listed(QStringLiteral("sptxm")),
              (QStringList{QStringLiteral("NEW1"), QStringLiteral("AbC9"), QStringLiteral("770099")}));
    EXPECT_EQ(listed(QStringLiteral("spmc")).first(), QStringLiteral("可乐"));
}

// One window goes through the refusals first and then two successful saves, so each step relies on
// the line state left by the one before.
TEST_F(Barcodes, UpdateKeepsOneLineAndExcludesItsOwnRowFromTheCheck)
{
    openRegister();
    reg->ADOQuery1.first(); // AbC9 of SP0004
    openEdit(QStringLiteral("update"));
    qv::Dataset &ds = edit->ClientDataSet1;
    EXPECT_EQ(edit->windowTitle(), QStringLiteral("修改条码信息"));
    EXPECT_TRUE(edit->Panel3->isHidden());
    ASSERT_EQ(ds.recordCount(), 1);
    EXPECT_EQ(ds.str(QStringLiteral("spmc")), QStringLiteral("果汁"));
    EXPECT_EQ(ds.str(QStringLiteral("sptxm")), QStringLiteral("AbC9"));

    // The extra line is not posted before the save, and it still counts towards the limit of one
    // line.
    ds.append();
    ds.setValue(QStringLiteral("spbh"), QStringLiteral("SP0001"));
    ds.setValue(QStringLiteral("sptxm"), QStringLiteral("Z1"));
    edit->SpeedButton1Click();
    EXPECT_EQ(rec().last(), QStringLiteral("网格中只能有一行数据!"));
    // With the extra line gone the count rule holds again, so the next refusal can come only from
    // the barcode check.
    ds.remove();

    ds.first();
    ds.edit();
    // This code belongs to SP0002's row, so leaving out the edited row does not help; the message
    // names SP0004, the goods of the line being saved.
    ds.setValue(QStringLiteral("sptxm"), QStringLiteral("770099"));
    edit->SpeedButton1Click();
    EXPECT_EQ(rec().last(), QStringLiteral("商品编号SP0004的条码已经存在了!"));

    // its own code in other letters passes: the edited row is left out
    ds.edit();
    ds.setValue(QStringLiteral("sptxm"), QStringLiteral("ABC9"));
    edit->CheckBox34->setChecked(true);
    rec().clear();
    edit->SpeedButton1Click();
    EXPECT_EQ(rec().texts(), (QStringList{QStringLiteral("数据保存成功!")}));
    // The order is by id, so SP0004 in second place shows that its row was changed where it stood
    // and not deleted and inserted again.
    EXPECT_EQ(stored(), (QStringList{QStringLiteral("SP0002=770099"), QStringLiteral("SP0004=ABC9")}));
    EXPECT_EQ(edit->str_save, QStringLiteral("Y"));
    // 继续修改下一笔 moved the list to its next (last) row
    EXPECT_EQ(ds.str(QStringLiteral("sptxm")), QStringLiteral("770099"));
    // The line now holds the last row unchanged. Saving it passes because its own barcode is not
    // compared with itself, and the attempt to move on then finds no further row.
    rec().clear();
    edit->SpeedButton1Click();
    EXPECT_EQ(rec().texts(), (QStringList{QStringLiteral("数据保存成功!"), QStringLiteral("已经是最后一笔数据了!")}));
}

TEST_F(Barcodes, LookMovesThroughTheListReadOnly)
{
    openRegister();
    reg->ADOQuery1.first();
    openEdit(QStringLiteral("look"));
    EXPECT_EQ(edit->windowTitle(), QStringLiteral("查看条码信息"));
    EXPECT_TRUE(edit->DBGridEh1->isReadOnly());
    // On the first of two rows there is nothing before and one row after, so a single step forward
    // must swap the enabled state of the two buttons.
    EXPECT_FALSE(edit->SpeedButton57->isEnabled());
    EXPECT_TRUE(edit->SpeedButton58->isEnabled());
    edit->SpeedButton58Click();
    EXPECT_EQ(edit->ClientDataSet1.str(QStringLiteral("sptxm")), QStringLiteral("770099"));
    EXPECT_TRUE(edit->SpeedButton57->isEnabled());
    EXPECT_FALSE(edit->SpeedButton58->isEnabled());
}

// The 商品编号 cell carries an ellipsis button: the goods picker replaces the
// line's goods with the one chosen (the line check stays off meanwhile); a
// read-only grid shows no button.
TEST_F(Barcodes, GoodsNumberButtonReplacesTheLinesGoods)
{
    openEdit(QStringLiteral("add"));
    ASSERT_TRUE(addLine(QStringLiteral("SP0001"), QStringLiteral("X-1")));
    edit->show();
    // The click below is aimed at real pixel positions, so the window has to be on screen and laid
    // out first.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(edit));
    qv::DataGrid *grid = edit->DBGridEh1;
    const QModelIndex cell = grid->gridModel()->index(0, 0);
    grid->setCurrentIndex(cell);
    EXPECT_EQ(grid->column(0)->shownButtonStyle(), qv::DataGridColumn::EllipsisButton);
    const QRect button = grid->editButtonRect(cell);
    ASSERT_FALSE(button.isEmpty());
    // Starts as true so that the EXPECT_FALSE after the click also proves that the picker was
    // opened and the handler ran.
    bool checkOnWhilePicking = true;
    rec().onModal = [&](QDialog *d) {
        auto *p = qobject_cast<Tsp_spselect_frm *>(d);
        if (!p)
            return 0;
        checkOnWhilePicking = edit->lineCheckOn();
        // The picker's search has to fill its list before SP0004 can be located;
        // SpeedButton55Click then takes the row the list stands on.
        p->SpeedButton1Click();
        EXPECT_TRUE(p->ADOQuery1.locate(QStringLiteral("spbh"), {QStringLiteral("SP0004")}));
        p->SpeedButton55Click();
        return p->result();
    };
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, button.center());
    EXPECT_FALSE(checkOnWhilePicking);
    // The check must come back on once the picker closes, or later typed numbers would no longer
    // be looked up.
    EXPECT_TRUE(edit->lineCheckOn());
    qv::Dataset &ds = edit->ClientDataSet1;
    ASSERT_EQ(ds.recordCount(), 1) << "the chosen goods replaces the line";
    EXPECT_EQ(ds.str(QStringLiteral("spbh")), QStringLiteral("SP0004"));
    EXPECT_EQ(ds.str(QStringLiteral("spmc")), QStringLiteral("果汁"));
    EXPECT_TRUE(rec().texts().isEmpty()) << rec().texts().join('|').toStdString();

    // The second half repeats the setup in look mode over a stored row, where the same cell must
    // offer no button.
    reg->ADOQuery1.first();
    openEdit(QStringLiteral("look"));
    edit->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(edit));
    edit->DBGridEh1->setCurrentIndex(edit->DBGridEh1->gridModel()->index(0, 0));
    EXPECT_TRUE(edit->DBGridEh1->editButtonRect(edit->DBGridEh1->currentIndex()).isEmpty());
}

// 商品信息 opens the goods picker, which stays open while its box is ticked:
// a double click on a goods row adds the goods and leaves the row's cells as
// they are, read-only, with no edit box over the cell clicked first.
TEST_F(Barcodes, AGoodsDoubleClickedInThePickerIsAddedAndItsCellsStayAsShown)
{
    openEdit(QStringLiteral("add"));
    edit->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(edit));
    // Set at the end of the handler's path through the picker, so the test cannot pass when the
    // picker never opened.
    bool picked = false;
    rec().onModal = [&](QDialog *d) {
        auto *p = qobject_cast<Tsp_spselect_frm *>(d);
        if (!p)
            return 0;
        p->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(p));
        p->CheckBox1->setChecked(true);
        p->SpeedButton1Click();
        EXPECT_TRUE(p->ADOQuery1.locate(QStringLiteral("spbh"), {QStringLiteral("SP0004")}));
        qv::DataGrid *grid = p->DBGridEh1;
        // Row and column are both looked up after the search, so the click lands on SP0004's name
        // whatever the sort order or column layout.
        const int row = p->ADOQuery1.currentRow();
        const QModelIndex name = grid->gridModel()->index(row, grid->columnByField(QStringLiteral("spmc"))->index());
        // the first click of the double click opens the cell's read-only text,
        // the second lands on it
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, grid->visualRect(name).center());
        QLineEdit *text = grid->cellTextEditor();
        // EXPECT with a separate null test is used because a gtest ASSERT returns without a value
        // and so cannot stand in a lambda that returns int.
        EXPECT_NE(text, nullptr);
        if (text)
            QTest::mouseDClick(text, Qt::LeftButton, Qt::NoModifier, QPoint(3, 3));
        picked = true;
        // The grid is examined while the picker is still open, since a leftover editor could be
        // seen only then.
        EXPECT_TRUE(p->isVisible()) << "the picker stays open for the next goods";
        EXPECT_EQ(grid->cellTextEditor(), nullptr);
        EXPECT_EQ(grid->indexWidget(name), nullptr);
        EXPECT_EQ(grid->openEditor(), nullptr);
        EXPECT_TRUE(grid->isReadOnly());
        EXPECT_FALSE(grid->gridModel()->flags(name) & Qt::ItemIsEditable);
        EXPECT_EQ(grid->cellText(row, name.column()), QStringLiteral("果汁"));
        p->hide();
        // The picker reports a rejection, yet the line must be there afterwards: the double click
        // adds the goods at once and does not wait for the dialog's result.
        return int(QDialog::Rejected);
    };
    edit->SpeedButton8Click();
    ASSERT_TRUE(picked);
    qv::Dataset &ds = edit->ClientDataSet1;
    ASSERT_EQ(ds.recordCount(), 1);
    EXPECT_EQ(ds.str(QStringLiteral("spbh")), QStringLiteral("SP0004"));
    EXPECT_EQ(ds.str(QStringLiteral("spmc")), QStringLiteral("果汁"));
    EXPECT_TRUE(rec().texts().isEmpty()) << rec().texts().join('|').toStdString();
}

TEST_F(Barcodes, DeleteAndEmptyList)
{
    openRegister();
    // One answer for each confirmation: no leaves both rows, then each yes deletes one. The third
    // click needs no repositioning, because the list still stands on a row after the second.
    rec().answers = {false, true, true};
    reg->SpeedButton4Click();
    EXPECT_EQ(stored().size(), 2);
    reg->SpeedButton4Click();
    reg->SpeedButton4Click();
    EXPECT_TRUE(stored().isEmpty());
    EXPECT_TRUE(reg->ADOQuery1.isEmpty());
    // On the empty list each of the three buttons must stop with its own message; no answers are
    // queued, since no confirmation should be asked.
    rec().clear();
    reg->SpeedButton4Click();
    reg->SpeedButton3Click();
    reg->SpeedButton82Click();
    EXPECT_EQ(rec().texts(), (QStringList{QStringLiteral("没有要删除的数据!"), QStringLiteral("没有数据!"),
                                          QStringLiteral("没有数据!")}));
}

TEST_F(Barcodes, SearchesNarrowTheList)
{
    // The second barcode has two zeros before ff, not the letter o, so it looks like the first but
    // matches neither 5%o nor off.
    qv::execScript(db(), QStringLiteral("insert into sp_sp_sptxmb (spbh, sptxm) values ('SP0001', '50%off'),"
                                        " ('SP0001', '500ff');"));
    openRegister();
    // quick search: a typed % keeps its LIKE meaning
    reg->Edit3->setText(QStringLiteral("5%o"));
    reg->SpeedButton20Click();
    // As a pattern, 5%o finds the 5 and a later o in 50%off. Taken literally it would find
    // nothing, because that barcode has a 0 between the 5 and the percent sign.
    EXPECT_EQ(listed(QStringLiteral("sptxm")), QStringList{QStringLiteral("50%off")});
    reg->Edit3->clear();
    // This box searches the goods name: 雪 is part of 雪碧, whose only extra barcode is 770099.
    reg->Edit2->setText(QStringLiteral("雪"));
    reg->SpeedButton20Click();
    EXPECT_EQ(listed(QStringLiteral("sptxm")), QStringList{QStringLiteral("770099")});

    reg->SpeedButton5Click();
    Tsp_txmfind_frm *find = reg->queryDialog();
    ASSERT_NE(find, nullptr);
    // Both conditions must hold: SP0001 alone would leave two barcodes, and off removes 500ff.
    find->Edit50->setText(QStringLiteral("SP0001"));
    find->Edit52->setText(QStringLiteral("off"));
    find->SpeedButton1Click();
    EXPECT_EQ(listed(QStringLiteral("sptxm")), QStringList{QStringLiteral("50%off")});
    // The same dialog keeps its texts between searches, so the old conditions are cleared before
    // searching by the specification 1L, which belongs to SP0004.
    find->Edit50->clear();
    find->Edit52->clear();
    find->Edit1->setText(QStringLiteral("1L"));
    find->SpeedButton1Click();
    EXPECT_EQ(listed(QStringLiteral("sptxm")), QStringList{QStringLiteral("AbC9")});
}

TEST_F(Barcodes, PerWarehouseAttributeValuesAreStoredOnTheBarcode)
{
    qv::callPosting(db(), QStringLiteral("spsx_cj"),
                    {QStringLiteral("zd0001"), QStringLiteral("文字(100以内)"), QStringLiteral("ck")});
    // The attribute is defined and login() is run before the register is opened, and both grids
    // are then expected to have a column for it.
    define(QStringLiteral("zd0001"), QStringLiteral("颜色"), QStringLiteral("文字(100以内)"), kTssxWarehouse);
    login();
    openRegister();
    ASSERT_NE(reg->DBGridEh1->columnByField(QStringLiteral("zd0001")), nullptr);
    openEdit(QStringLiteral("add"));
    qv::DataGridColumn *color = edit->DBGridEh1->columnByField(QStringLiteral("zd0001"));
    ASSERT_NE(color, nullptr);
    EXPECT_FALSE(color->isReadOnly());

    // a typed number opens the goods picker on that goods alone, which fills the line
    QStringList offered;
    // Must be in place before postLine, because the line check itself opens the picker. Collecting
    // every offered number shows that the list was narrowed to the typed goods.
    rec().onModal = [&offered](QDialog *d) {
        auto *p = qobject_cast<Tsp_spselect_frm *>(d);
        if (!p)
            return 0;
        for (int i = 0; i < p->ADOQuery1.recordCount(); ++i)
            offered << p->ADOQuery1.valueAt(i, p->ADOQuery1.fieldIndex(QStringLiteral("spbh"))).toString();
        p->SpeedButton55Click();
        return p->result();
    };
    qv::Dataset &ds = edit->ClientDataSet1;
    ds.append();
    ds.setValue(QStringLiteral("spbh"), QStringLiteral("SP0001"));
    ASSERT_TRUE(edit->postLine()) << rec().last().toStdString();
    EXPECT_EQ(offered, QStringList{QStringLiteral("SP0001")});
    EXPECT_TRUE(edit->lineCheckOn());
    EXPECT_EQ(ds.str(QStringLiteral("spmc")), QStringLiteral("可乐"));
    // The lookup has already posted the line, so it is opened again to add the attribute value and
    // the barcode.
    ds.edit();
    ds.setValue(QStringLiteral("zd0001"), QStringLiteral("红"));
    ds.setValue(QStringLiteral("sptxm"), QStringLiteral("R-330"));
    ASSERT_TRUE(edit->postLine());
    rec().answers = {false};
    edit->SpeedButton1Click();
    EXPECT_EQ(qv::scalar(db(), QStringLiteral("select zd0001 from sp_sp_sptxmb where sptxm = 'R-330'")).toString(),
              QStringLiteral("红"));

    // The save ran in a window opened by the fixture and not by the register's own button, so the
    // list is refreshed here before the new row is expected on top.
    reg->SpeedButton66Click();
    EXPECT_EQ(listed(QStringLiteral("zd0001")).first(), QStringLiteral("红"));
    reg->ADOQuery1.first();
    openEdit(QStringLiteral("update"));
    EXPECT_EQ(edit->ClientDataSet1.str(QStringLiteral("zd0001")), QStringLiteral("红"));
    // Only the attribute changes; the barcode stays R-330, which the update accepts because the
    // edited row is left out of the duplicate check.
    edit->ClientDataSet1.edit();
    edit->ClientDataSet1.setValue(QStringLiteral("zd0001"), QStringLiteral("蓝"));
    edit->SpeedButton1Click();
    EXPECT_EQ(qv::scalar(db(), QStringLiteral("select zd0001 from sp_sp_sptxmb where sptxm = 'R-330'")).toString(),
              QStringLiteral("蓝"));
}

TEST_F(Barcodes, PriceSettingStoresItsRowAndTheSource)
{
    // The order of the cases matters. Going from 7 to 2 must replace the row, so the count stays
    // 1, and going on to 6 must remove it, because 6 is the default and is kept as no row at all.
    const struct {
        // A pointer to member lets the same case pick its button in both windows, the one that
        // saves and the one that reads the setting back.
        QRadioButton *Tsp_txmsz_frm::*button;
        const char *code;
        int rows;
    } cases[] = {{&Tsp_txmsz_frm::RadioButton7, "7", 1}, {&Tsp_txmsz_frm::RadioButton2, "2", 1},
                 {&Tsp_txmsz_frm::RadioButton6, "6", 0}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.code);
        rec().clear();
        Tsp_txmsz_frm w;
        ASSERT_TRUE(w.FormShow());
        (w.*c.button)->setChecked(true);
        w.SpeedButton1Click();
        EXPECT_EQ(rec().texts(), QStringList{QStringLiteral("数据保存成功!")});
        EXPECT_EQ(goods_pick.sp_dj, QString::fromLatin1(c.code));
        EXPECT_EQ(qv::scalar(db(), QStringLiteral("select count(*) from sp_kdszb where gjz = 'txm_dj'")).toInt(), c.rows);
        // The three columns are joined into one text, for example 7单价N for the first case.
        if (c.rows)
            EXPECT_EQ(qv::scalar(db(), QStringLiteral("select sz || mc || bt from sp_kdszb where gjz = 'txm_dj'"))
                          .toString(),
                      QString::fromLatin1(c.code) + QStringLiteral("单价N"));
        // A second window starts from the database, so its checked button shows what was stored;
        // with no row, the button for 6 must be checked.
        Tsp_txmsz_frm again;
        ASSERT_TRUE(again.FormShow());
        EXPECT_TRUE((again.*c.button)->isChecked());
        // a register created now takes the stored source
        goods_pick.sp_dj = QStringLiteral("1");
        // sp_dj was just set to 1, which is none of the tested codes, so any match afterwards must
        // come from the new register. With no row stored it falls back to 6.
        openRegister();
        EXPECT_EQ(goods_pick.sp_dj, QString::fromLatin1(c.code));
    }
    openRegister();
    // The loop ends on source 6, so the list shows spsj: 8.00 for SP0004 and 4.25 for SP0002.
    EXPECT_EQ(listed(QStringLiteral("dj")), (QStringList{QStringLiteral("8.00"), QStringLiteral("4.25")}));
}

// The goods view stands beside the list, as in the other goods windows, so
// that the list keeps the window's height (below it, the view left the list
// one row); with the view off the list takes the width.
TEST_F(Barcodes, TheGoodsViewStandsBesideTheListThatKeepsTheHeight)
{
    // cur_sz is global, so the destructor puts the setting back even when an ASSERT leaves the
    // test early; otherwise later tests would run with the view switched on.
    struct KeepSetting {
        int was = cur_sz.spxjl;
        ~KeepSetting() { cur_sz.spxjl = was; }
    } keep;
    cur_sz.spxjl = 1;
    openRegister();
    reg->resize(1000, 600);
    reg->show();
    // Pending events must run so that the layout has placed both widgets before their positions
    // are read.
    qvtest::pump();
    ASSERT_TRUE(reg->Panel99->isVisible());
    // Both rectangles are mapped to the register's coordinates, because positions relative to
    // different parents could not be compared.
    const QRect grid(reg->DBGridEh1->mapTo(reg, QPoint(0, 0)), reg->DBGridEh1->size());
    const QRect view(reg->Panel99->mapTo(reg, QPoint(0, 0)), reg->Panel99->size());
    // QRect::right() is left plus width minus 1, so widgets that merely touch also satisfy this.
    EXPECT_GE(view.left(), grid.right()) << "beside, not below";
    EXPECT_EQ(view.top(), grid.top());
    EXPECT_EQ(reg->Panel99->width(), 315);
    EXPECT_GT(grid.height(), 600 / 2) << "the list keeps the window's height";
    reg->hide();
}
