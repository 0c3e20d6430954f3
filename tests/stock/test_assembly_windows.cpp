// The assembly list's query dialog and settings window: conditions on the
// header with the OUT and IN warehouse each as a name or a list, staff
// number and name on their own, half-open dates; the seven zzycxgl_ rows
// written in their order, defaults leaving none, and the checks of the
// staff member, the warehouses and the quantity. The account set is the
// stock documents' (warehouses 主仓库 01 and 门店仓 02, staff R01 李四).
#include "stock_fixture.h"
#include "shell/cur_sz.h"
#include "support/query_cases.h"
#include "support/sheets.h"

#include "documents/doc_import.h"
#include "documents/doc_lines.h"
#include "documents/doc_query_dialog.h"
#include "documents/doc_settings_dialog.h"
#include "stock/sp_zzycxgladd.h"
#include "stock/sp_zzycxglfind.h"
#include "stock/sp_zzycxglsz.h"

#include <QCheckBox>
#include <QComboBox>
#include <QRadioButton>

namespace {

using qvtest::QueryCase;
using qvtest::tick;
using qvtest::typed;

// Fixture for the assembly list's two dialogs and the line import. It adds one reader of the
// stored settings to the stock database fixture, so the tests compare the rows themselves and not
// what a dialog says about them.
class AssemblyListDialogs : public StockMoveDb {
protected:
    /// The zzycxgl_ rows as item=label=bt=sz in the order written.
    QStringList settings()
    {
        // The prefix zzycxgl_ is eight characters long, so substr from 9 turns zzycxgl_dj into dj.
        // The escaped underscore matches literally; bare, it would be LIKE's wildcard for one
        // character. A null sz shows as ~, which keeps it apart from an empty value.
        return rows("select substr(gjz, 9) || '=' || mc || '=' || bt || '=' || coalesce(sz, '~') from sp_kdszb"
                    " where gjz like 'zzycxgl\\_%' order by id");
    }
};

TEST_F(AssemblyListDialogs, QueryConditions)
{
    // The rows overlap on purpose. R01 goes with 李四 and 王五, and 李四 goes with R01 and R02, so the
    // number and the name each pick a different pair. KX0002 and KX0003 lie one hour apart on
    // either side of midnight, which tests the end of a date range.
    run("insert into sp_zzycxb (djbh, kdrq, ckbh, ckmc, rkckbh, rkckmc, jbrbh, jbrxm, sfsh, sfzf, bz) values"
        " ('KX0001', '2024-03-01 10:00', '01', '主仓库', '02', '门店仓', 'R01', '李四', 'Y', 'N', '拆箱'),"
        " ('KX0002', '2024-03-31 23:00', '02', '门店仓', '01', '主仓库', 'R02', '李四', 'N', 'N', ''),"
        " ('KX0003', '2024-04-01 00:00', '01', '主仓库', '01', '主仓库', 'R01', '王五', 'Y', 'Y', '');");
    // Builds an action that fills both warehouse boxes. The pointers are captured by value and
    // point at string literals, so the action stays valid inside the case table.
    auto both = [](const char *out, const char *in) {
        return [out, in](qv::docs::DocQueryDialog &d) {
            typed("ComboBox120", out)(d);
            typed("ComboBox121", in)(d);
        };
    };
    // In the second case the OUT list admits all three documents, and the backslash list then
    // drops KX0001, whose IN warehouse is 门店仓. In the mixed case the leading slash sets the
    // separator, so the names are 门店仓 and 主仓库 with a trailing backslash. The latter matches no
    // warehouse, which leaves KX0002.
    const QList<QueryCase> cases = {
        {"nothing: every document, newest first", [](auto &) {}, {"KX0003", "KX0002", "KX0001"}},
        {"any of two OUT and none of one IN together", both("/主仓库/门店仓/", "\\门店仓\\"), {"KX0003", "KX0002"}},
        {"one IN warehouse", typed("ComboBox121", "门店仓"), {"KX0001"}},
        {"both separators read as a slash list", typed("ComboBox120", "/门店仓/主仓库\\/"), {"KX0002"}},
        {"number in capitals", typed("Edit1", "kx0002"), {"KX0002"}},
        {"remark contains", typed("Edit2", "拆"), {"KX0001"}},
        {"staff number alone", typed("Edit5", "R01"), {"KX0003", "KX0001"}},
        {"staff name alone", typed("Edit6", "李四"), {"KX0002", "KX0001"}},
        {"not approved", typed("ComboBox51", "n"), {"KX0002"}},
        {"void", typed("ComboBox2", "Y"), {"KX0003"}},
        {"one day whole",
         [](auto &d) {
             // The same day at both ends must still cover the whole day: 23:00 on 31 March is
             // found, and 00:00 on 1 April is not.
             tick(d.dateBox("DateTimePicker1"), QDate(2024, 3, 31));
             tick(d.dateBox("DateTimePicker2"), QDate(2024, 3, 31));
         },
         {"KX0002"}},
    };
    // Declared before the dialog because the dialog's callback holds a reference to it. Each query
    // that runs replaces its content with the document numbers found.
    QStringList got;
    Tsp_zzycxglfind_frm dialog([&](const QString &sql, const QVariantMap &params) { got = numbers(sql, params); });
    qvtest::expectQueryCases(dialog, got, cases);
    EXPECT_EQ(rec().texts(), QStringList{});

    // a malformed list is refused with its own box's message, before any query
    struct Refused {
        const char *box, *text, *message;
    };
    // The first text opens with a backslash and never closes it. The second has a separator inside
    // but none at either end, so it is neither a single name nor a list.
    for (const Refused &r : {Refused{"ComboBox120", "\\主仓库", "出库仓库不规范!"},
                             Refused{"ComboBox121", "主仓库/门店仓", "入库仓库不规范!"}}) {
        SCOPED_TRACE(r.text);
        rec().clear();
        // A marker and not an empty list, so a query that ran and found nothing cannot pass for
        // one that never ran.
        got = {"untouched"};
        // Takes out the malformed text of the previous round, so that the message can come only
        // from the box under test.
        dialog.clearBoxes();
        typed(r.box, r.text)(dialog);
        EXPECT_FALSE(dialog.SpeedButton1Click());
        EXPECT_EQ(rec().texts(), QStringList{QString::fromUtf8(r.message)});
        EXPECT_EQ(got, QStringList{"untouched"});
    }
}

// The dialogs share one database and build on each other: the second block's rows are what the
// third reads back and what the loop at the end has to clear. Each block destroys its dialog
// before the next opens, so values can pass between them only through storage.
TEST_F(AssemblyListDialogs, SettingsRoundTrip)
{
    {
        // all at their defaults: nothing stored
        Tsp_zzycxglsz_frm dlg;
        // Called directly because the dialog is never shown here. It loads the stored settings
        // into the controls.
        dlg.FormShow();
        EXPECT_TRUE(dlg.radioButton("RadioButton6")->isChecked()); // 商品零售价
        EXPECT_EQ(dlg.radioButton("RadioButton20")->text(), "库存成本价");
        EXPECT_EQ(dlg.lineEdit("Edit92")->text(), "0");
        dlg.SpeedButton1Click();
        EXPECT_EQ(rec().texts(), QStringList{"数据保存成功!"});
        // The save reports success although every value equals its default and no row is written.
        EXPECT_EQ(settings(), QStringList{});
    }
    {
        // every row, one warehouse in both boxes allowed
        rec().clear();
        Tsp_zzycxglsz_frm dlg;
        dlg.FormShow();
        dlg.checkBox("CheckBox1")->setChecked(true);
        dlg.lineEdit("Edit1")->setText("R01");
        dlg.comboBox("ComboBox120")->setEditText("主仓库");
        dlg.comboBox("ComboBox121")->setEditText("主仓库");
        // The largest quantity accepted; the refusals below try 1000000.01.
        dlg.lineEdit("Edit92")->setText("1000000");
        // These three leave their defaults and come back below as dj=8, gbwz=2 and bcwdjh=1.
        dlg.radioButton("RadioButton20")->setChecked(true);
        dlg.radioButton("RadioButton9")->setChecked(true);
        dlg.radioButton("RadioButton10")->setChecked(true);
        dlg.SpeedButton1Click();
        EXPECT_EQ(rec().texts(), QStringList{"数据保存成功!"});
        // CheckBox1 was the one box ticked, hence Y in the jbr row alone. The parentheses around
        // the list are needed because the macro would otherwise split its arguments at the commas
        // inside the braces.
        EXPECT_EQ(settings(), (QStringList{"jbr=经办人=Y=R01", "ckmc=出库仓库=N=主仓库", "rkckmc=入库仓库=N=主仓库",
                                           "sl=数量=N=1000000", "dj=单价=N=8", "gbwz=光标位置=N=2",
                                           "bcwdjh=保存完单据后=N=1"}));
    }
    {
        // read back, then each refusal saves nothing
        rec().clear();
        // R09 exists but is stopped, so it must draw a different message from R77, which is not on
        // file at all.
        run("insert into sp_ryb (rybh, ryxm, ryty) values ('R09', '停用者', 'Y')");
        Tsp_zzycxglsz_frm dlg;
        dlg.FormShow();
        // The stored jbr row holds just R01, so the name must have been looked up from the number
        // when the dialog loaded.
        EXPECT_EQ(dlg.lineEdit("Edit2")->text(), "李四");
        EXPECT_TRUE(dlg.radioButton("RadioButton20")->isChecked());
        EXPECT_EQ(dlg.comboBox("ComboBox121")->currentText(), "主仓库");
        // The seven rows saved above. Comparing with them after each refusal shows that no part of
        // a refused save was written.
        const QStringList stored = settings();
        struct Refused {
            const char *box, *text, *message;
        };
        const Refused refusals[] = {
            {"Edit1", "R77", "人员信息中没有这个人员编号!"},
            {"Edit1", "R09", "这个人员信息已经被停用,不能再用!"},
            {"ComboBox120", "无此仓", "没有这个出库仓库,请从下拉框中选择!"},
            {"ComboBox121", "无此仓", "没有这个入库仓库,请从下拉框中选择!"},
            {"Edit92", "1000000.01", "输入的数量太大了!"},
            {"Edit92", "-1", "数量不能小于零!"},
            {"Edit92", "两个", "您输入的不是小数类型的数量!"},
        };
        // One dialog serves all the cases, so each round spoils one box, saves, and puts the old
        // text back.
        for (const Refused &r : refusals) {
            SCOPED_TRACE(r.text);
            rec().clear();
            const QString box = QString::fromLatin1(r.box);
            // Null when the name belongs to a combo box, and that decides which kind of control is
            // read, filled and restored.
            QLineEdit *edit = dlg.lineEdit(box);
            const QString before = edit ? edit->text() : dlg.comboBox(box)->currentText();
            if (edit)
                edit->setText(QString::fromUtf8(r.text));
            else
                dlg.comboBox(box)->setEditText(QString::fromUtf8(r.text));
            dlg.SpeedButton1Click();
            EXPECT_EQ(rec().texts(), QStringList{QString::fromUtf8(r.message)});
            EXPECT_EQ(settings(), stored);
            // Without this the bad value would stay for the next round, and its message could come
            // up in place of the expected one.
            if (edit)
                edit->setText(before);
            else
                dlg.comboBox(box)->setEditText(before);
        }
    }
    // a zero quantity: its own row under a fixed-decimals format, none otherwise
    for (const auto &[format, expected] : {std::pair{"0.00", QStringList{"sl=数量=N=0.00"}},
                                           std::pair{"0.##", QStringList{}}}) {
        SCOPED_TRACE(format);
        // The save uses this global quantity format. Zero becomes 0.00 under the first, which
        // differs from the default text 0 and is stored; under the second it stays 0 and needs no
        // row.
        cur_sz.sl = QString::fromLatin1(format);
        rec().clear();
        Tsp_zzycxglsz_frm dlg;
        dlg.FormShow();
        // FormShow has just loaded the rows of the earlier save, so every other control goes back
        // to its default by hand. The expected lists then also show that saving removes rows whose
        // values have returned to the default.
        dlg.checkBox("CheckBox1")->setChecked(false);
        dlg.lineEdit("Edit1")->clear();
        dlg.comboBox("ComboBox120")->setEditText(QString());
        dlg.comboBox("ComboBox121")->setEditText(QString());
        dlg.lineEdit("Edit92")->setText("0");
        dlg.radioButton("RadioButton6")->setChecked(true);
        dlg.radioButton("RadioButton8")->setChecked(true);
        dlg.radioButton("RadioButton12")->setChecked(true);
        dlg.SpeedButton1Click();
        EXPECT_EQ(rec().texts(), QStringList{"数据保存成功!"});
        EXPECT_EQ(settings(), expected);
    }
}

// The line import into either grid: each grid's own lines, priced by its
// own warehouse under source "8" (G1 costs 2 in 主仓库, 3 in 门店仓) unless
// the sheet's price is taken; a "记录数" row skipped; a refused row removes
// the lines of this import and keeps those entered before.
TEST_F(AssemblyListDialogs, ImportIntoEitherGrid)
{
    // Gives G1 a cost of 3 in the second warehouse and sets the price source to 8, the stock cost
    // choice. A line's price therefore tells which warehouse it was priced by.
    run("insert into sp_spkcb (ckbh, spbh, kcsl, kcdj) values ('02', 'G1', 10, 3);"
        "insert into sp_kdszb (gjz, mc, bt, sz) values ('zzycxgl_dj', '单价', 'N', '8')");
    const QStringList titles{"商品编号", "商品名称", "单位", "数量", "单价", "备注", "条码"};
    struct Case {
        const char *name;
        bool in;             ///< the IN grid's 导入 (else the OUT grid's)
        // Finds the goods by the sheet's 商品名称 column instead of 商品编号.
        bool byName;
        bool priceFromSheet;
        // Data rows in the order of the titles. The title row is row 1 of the sheet, so the fourth
        // entry is row 5, the number the refusal message gives.
        QList<QStringList> rows;
        QStringList messages;
        QStringList out, inLines; ///< spbh=sl=dj=je after the import; G2 (quantity 0) entered by hand first in the target grid
    };
    // The sheet's price of 9 is ignored in the first two cases: 2 at cost 2 makes 4, and 2 at cost
    // 3 makes 6. With the sheet price taken, 2 at 9 makes 18, and an empty price makes 1 at 0. In
    // the refused case three good rows precede the bad one, so there is something to undo.
    const QList<Case> cases = {
        {"OUT grid at the OUT warehouse's cost", false, false, false,
         {{"G1", "", "", "2", "9", "", ""}},
         {"数据导入成功!"},
         {"G2=0=1.5=0", "G1=2=2=4"},
         {}},
        {"IN grid by name at the IN warehouse's cost", true, true, false,
         {{"", "可乐", "", "2", "9", "", ""}},
         {"数据导入成功!"},
         {},
         {"G2=0=0=0", "G1=2=3=6"}},
        {"sheet price, an empty one 0, count row skipped", true, false, true,
         {{"G1", "", "", "2", "9", "", ""}, {"记录数", "", "", "", "", "", ""}, {"G1", "", "", "1", "", "", ""}},
         {"数据导入成功!"},
         {},
         {"G2=0=0=0", "G1=2=9=18", "G1=1=0=0"}},
        {"a refused row undoes this import only", false, false, true,
         {{"G1", "", "", "1", "1", "", ""}, {"G1", "", "", "2", "1", "", ""}, {"G1", "", "", "3", "1", "", ""},
          {"G1", "", "", "-1", "1", "", ""}},
         {"Excel表的第5行:数量不能小于零!"},
         {"G2=0=1.5=0"},
         {}},
        {"rows without number and name import nothing", true, false, false,
         {{"", "", "", "2", "9", "", ""}},
         {"数据导入成功!"},
         {},
         {"G2=0=0=0"}},
    };
    // Walks the dataset with its own cursor and leaves it at the end. A grid that never received a
    // line may have no open dataset, which counts as an empty list.
    auto listing = [](qv::docs::DocLines *l) {
        QStringList got;
        qv::Dataset *ds = l->lines();
        if (ds->isOpen())
            for (ds->first(); !ds->eof(); ds->next())
                got << ds->str("spbh") + "=" + ds->str("sl") + "=" + ds->str("dj") + "=" + ds->str("je");
        return got;
    };
    // Every case runs with a file from each of the two writers, and the expected result is the
    // same for both.
    for (const bool xls : {false, true})
        for (const Case &c : cases) {
            SCOPED_TRACE(std::string(c.name) + (xls ? " (xlwt)" : " (own writer)"));
            const QString path = xls ? qvtest::writeXls(m_home + "/lines.xls", titles, c.rows)
                                     : qvtest::writeBook(m_home + "/lines.xls", titles, c.rows);
            rec().clear();
            auto w = addWindow<Tsp_zzycxgladd_frm>();
            // The warehouses are set before any line is entered, because the price source takes
            // its cost from them.
            qvtest::child<QComboBox>(w.get(), "ComboBox120")->setEditText("主仓库");
            qvtest::child<QComboBox>(w.get(), "ComboBox121")->setEditText("门店仓");
            qv::docs::DocLines *target = c.in ? w->lines2() : w->lines();
            ASSERT_NE(target, nullptr);
            // Enters G2 by hand and posts it, so the grid holds a finished line before the import.
            // It has to survive a refused import too.
            target->codeBox()->setText("G2");
            target->SpeedButton7Click();
            ASSERT_TRUE(target->postPending());
            rec().clear();
            QString shown;
            // Plays the operator when the import dialog opens: chooses the matching and the price
            // source, names the file and starts the import. Other dialogs get 0 and leave shown
            // empty, which fails the check below.
            rec().onModal = [&](QDialog *d) {
                auto *dlg = qobject_cast<qv::docs::DocImportDialog *>(d);
                if (!dlg)
                    return 0;
                shown = dlg->objectName();
                (c.byName ? dlg->RadioButton2 : dlg->RadioButton1)->setChecked(true);
                dlg->CheckBox2->setChecked(c.priceFromSheet);
                dlg->Edit20->setText(path);
                dlg->SpeedButton1Click();
                return 0;
            };
            target->SpeedButton34Click();
            // The hook refers to locals of this round, so it must not outlive them.
            rec().onModal = nullptr;
            EXPECT_EQ(shown, "sp_djdr_zzycx_frm");
            EXPECT_EQ(rec().texts(), c.messages);
            // Both grids are compared each time, so a line that landed in the wrong one is
            // noticed.
            EXPECT_EQ(listing(w->lines()), c.out);
            EXPECT_EQ(listing(w->lines2()), c.inLines);
        }
}

// The template must carry the same titles, in the same order, as the sheets the import test
// writes.
TEST(AssemblyImportTemplate, HoldsTheSevenTitles)
{
    EXPECT_EQ(qvtest::templateTitles("组装与拆卸单.xls"),
              (QStringList{"商品编号", "商品名称", "单位", "数量", "单价", "备注", "条码"}));
}

} // namespace
