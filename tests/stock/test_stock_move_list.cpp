// The lists of other stock receipts (KR) and issues (KC): approval with its
// questions and the negative-stock warning, printing with the capital total;
// the query dialogs with their category choosers; the settings windows; the
// line import; and one issue entered, approved, reversed and voided through
// the windows.
#include "stock_fixture.h"
#include "shell/cur_sz.h"
#include "support/sheets.h"
#include "support/ui.h"

#include "platform/excel/workbook_reader.h"
#include "platform/excel/xls_writer.h"
#include "platform/grid/datagrid.h"
#include "platform/report/report.h"
#include "registers/sp_rklb.h"
#include "shell/checked_date_edit.h"
#include "shell/sp_report_services.h"
#include "shell/sp_spfkcstx.h"
#include "stock/sp_djdr_spck.h"
#include "stock/sp_djdr_sprk.h"
#include "stock/sp_spckgl.h"
#include "stock/sp_spckgladd.h"
#include "stock/sp_spckglfind.h"
#include "stock/sp_spckglsz.h"
#include "stock/sp_sprkgl.h"
#include "stock/sp_sprkgladd.h"
#include "stock/sp_sprkglfind.h"
#include "stock/sp_sprkglsz.h"

#include <QCheckBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>
#include <functional>

namespace {

// Drives the receipt and issue windows by calling their click handlers against a test database,
// then reads the tables back to check what was stored. Answers to questions are queued in
// rec().answers, and rec().onModal plays the user in a modal window; both are set before the click
// and the record is cleared between steps, so each check sees only its own messages. The two
// helpers here seed one issue and read back its flags with the stock. StockMoveImport adds
// workbook writing and the import calls, and the last tests cover templates, grid titles and a
// whole issue from entry to void.
class StockMoveList : public StockMoveDb {
protected:
    /// An issue KC2612140001 from 主仓库 with lines {goods, unit, sl, dj}.
    void issue(const std::vector<std::array<const char *, 4>> &lines)
    {
        // The total starts at 0 because the lines do not exist yet; the update after the loop
        // fills it in.
        run("insert into sp_spckb (djbh, kdrq, ckbh, ckmc, cklb, wldwbh, wldwmc, ze) values"
            " ('KC2612140001', '2026-12-14', '01', '主仓库', '领用', 'P01', '供应甲', 0)");
        // Quantity and price are bound as text and cast in the SQL, so 1 at 0.5 is stored as
        // exactly 0.5 without passing through a floating-point number.
        for (const auto &l : lines)
            qv::exec(db(),
                     "insert into sp_spckjlb (djbh, spbh, spmc, spdwmc, sl, dj, je) values ('KC2612140001', :s,"
                     " (select spmc from sp_spb where spbh = :s), :u, cast(:sl as numeric), cast(:dj as numeric),"
                     " cast(:sl as numeric) * cast(:dj as numeric))",
                     {{"s", QString::fromLatin1(l[0])}, {"u", QString::fromUtf8(l[1])}, {"sl", l[2]}, {"dj", l[3]}});
        // The sum has no condition on djbh, so the helper works only while this issue is the sole
        // document with lines in sp_spckjlb.
        run("update sp_spckb set ze = (select sum(je) from sp_spckjlb)");
    }
    QString state()
    {
        // Gives approved flag, void flag, then stock by goods number, for example
        // "NN|G1=100,G2=5". It reads a single row of sp_spckb, and the sorted string_agg keeps the
        // text comparable whatever order the rows are stored in.
        return value("select sfsh || sfzf || '|' || (select string_agg(spbh || '=' || trim_scale(kcsl), ','"
                     " order by spbh) from sp_spkcb) from sp_spckb");
    }
};

// 审核 on the list: the negative-line question, the negative-stock warning
// and the confirmation; 否 at any of them leaves stock and flags as they were.
TEST_F(StockMoveList, ApprovalAsksAndADeclinedWarningChangesNothing)
{
    // The cases below expect the warning window with this setting at 1, so it is set before any
    // approval.
    cur_sz.spfkcstx = 1;
    // One line for each obstacle: 6 of G2 against a stock of 5 ends at -1 and raises the warning,
    // while -2 of G1 raises the negative-line question and, once approved, lifts the stock from
    // 100 to 102.
    issue({{"G2", "瓶", "6", "1"}, {"G1", "瓶", "-2", "3"}});
    Tsp_spckgl_frm list;
    list.SpeedButton66Click();
    // The approval acts on the list's current row, so a failed locate must end the test here.
    ASSERT_TRUE(list.headerQuery()->locate("djbh", {"KC2612140001"}));
    const QString before = state();
    EXPECT_EQ(before, "NN|G1=100,G2=5");

    struct Case {
        const char *name;
        QList<bool> answers;
        // Chooses the button pressed in the warning window. It has no effect in the first case,
        // where that window must not appear.
        bool warningYes;
        int warnings;
        const char *after;
    };
    // The order shows in the counts: a no to the first question gives 0 warnings, a no to the
    // confirmation still gives 1, so the warning comes before the confirmation. The accepted case
    // must stay last, because all cases share one issue and the reversal after the loop needs it
    // approved.
    const Case cases[] = {
        {"NoToTheNegativeLine", {false}, true, 0, "NN|G1=100,G2=5"},
        {"NoToTheConfirmation", {true, false}, true, 1, "NN|G1=100,G2=5"},
        {"NoInTheWarning", {true, true}, false, 1, "NN|G1=100,G2=5"},
        {"YesThroughout", {true, true}, true, 1, "YN|G1=102,G2=-1"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        rec().clear();
        rec().answers = c.answers;
        int warnings = 0;
        // Counts the modal windows and presses a button in each. The click settles the dialog's
        // result, which is then handed back as if the user had closed it.
        rec().onModal = [&](QDialog *d) {
            ++warnings;
            auto *w = qobject_cast<Tsp_spfkcstx_frm *>(d);
            EXPECT_NE(w, nullptr);
            if (w)
                (c.warningYes ? w->Button1 : w->Button2)->click();
            return int(d->result());
        };
        list.SpeedButton60Click();
        // The handler refers to locals of this loop pass, so it is removed before they go out of
        // scope.
        rec().onModal = nullptr;
        EXPECT_EQ(warnings, c.warnings);
        EXPECT_EQ(state(), QString::fromUtf8(c.after));
        // The list's own row must show the new flag as well as the database; the first character
        // of the expected state is sfsh.
        EXPECT_EQ(list.headerQuery()->str("sfsh"), QString::fromUtf8(c.after).left(1));
    }
    // The record is cleared at the start of each pass, so these are the questions of the accepted
    // case alone, in the order asked.
    EXPECT_EQ(questions(),
              (QStringList{"存在着一些商品的数量为负数,代表商品入库的意思,是否真的要审核?",
                           "审核过后,商品的库存数量将会相应的减少,单据将不能修改与删除,真的要审核吗?"}));

    // 反审 and 作废 in the other direction
    rec().clear();
    rec().answers = {true};
    list.SpeedButton7Click();
    // The reversal undoes both directions: G1 goes from 102 back to 100 and G2 from -1 back to 5.
    EXPECT_EQ(state(), "NN|G1=100,G2=5");
    EXPECT_EQ(questions(),
              QStringList{"反审过后,商品的库存数量将会相应的增加,单据将可以修改与删除,真的要反审吗?"});
}

// 打印 binds the list's row and lines and writes the lines' total in capital figures.
TEST_F(StockMoveList, PrintShowsTheIssueWithItsCapitalTotal)
{
    // 4 at 3 plus 1 at 0.5 makes 12.50, a total with a jiao part but no fen, so the capital text
    // ends in 伍角.
    issue({{"G1", "瓶", "4", "3"}, {"G2", "瓶", "1", "0.5"}});
    Tsp_spckgl_frm list;
    list.SpeedButton66Click();
    ASSERT_TRUE(list.headerQuery()->locate("djbh", {"KC2612140001"}));
    qv::ReportHost host(nullptr);
    qv::setReportHost(&host);
    QStringList texts;
    // The texts are collected while the modal window is open, during the print call itself, and
    // kept in a local list for the checks afterwards.
    rec().onModal = [&](QDialog *) {
        texts = host.frxReport1->prepare().texts();
        return 0;
    };
    list.N60Click();
    rec().onModal = nullptr;
    // The host is a local object, so the global pointer to it is cleared before the test returns.
    qv::setReportHost(nullptr);
    auto shows = [&texts](const char *part) {
        return std::any_of(texts.begin(), texts.end(),
                           [part](const QString &t) { return t.contains(QString::fromUtf8(part)); });
    };
    for (const char *t : {"其它出库单", "KC2612140001", "供应甲", "主仓库", "出库日期", "出库仓库", "领用", "可乐",
                          "12.50", "壹拾贰元伍角"})
        EXPECT_TRUE(shows(t)) << t << " in " << texts.join('|').toStdString();
    // Words of a purchase receipt and its payment must not turn up on an issue's printout.
    for (const char *t : {"采购进货单", "供应商", "付款金额", "折扣"})
        EXPECT_FALSE(shows(t)) << t << " in " << texts.join('|').toStdString();
}

// The query dialogs: every value bound, the category and warehouse as value
// or list, a malformed list refused, line conditions, half-open dates and
// typed % and _ as wildcards.
TEST_F(StockMoveList, QueryConditionsOnARealDatabase)
{
    // Each row sits on an edge: KR0002 is late on 31 March and KR0003 at midnight on 1 April, for
    // the end date; KR0001 has two G1 lines, to catch a join that returns it twice; the partner
    // names carry an apostrophe and a percent sign.
    run("insert into sp_sprkb (djbh, kdrq, ckmc, rklb, wldwbh, wldwmc, sfsh) values"
        " ('KR0001', '2024-03-01 10:00', '主仓库', '盘盈', 'P01', 'O''Neil %商店', 'Y'),"
        " ('KR0002', '2024-03-31 23:00', '门店仓', '退料', 'P03', '客户丙', 'N'),"
        " ('KR0003', '2024-04-01 00:00', '主仓库', '盘盈', 'P01', 'ONeil_x', 'N');"
        "insert into sp_sprkjlb (djbh, spbh, spmc, wldwlh) values ('KR0001', 'G1', '可乐', 'L-9'),"
        " ('KR0001', 'G1', '可乐', null), ('KR0003', 'G2', '雪碧', null);"
        "insert into sp_spckb (djbh, kdrq, ckmc, cklb) values ('KC0001', '2024-03-01', '主仓库', '领用'),"
        " ('KC0002', '2024-03-02', '主仓库', '报损');");
    using Dialog = qv::docs::DocQueryDialog;
    struct Case {
        const char *name;
        bool receipt;
        std::function<void(Dialog &)> fill;
        QStringList expected; ///< empty with `refusal`
        const char *refusal = "";
    };
    // Makes a filler for one named box. A name that is not a line edit is taken to be a combo box,
    // so a case need not say which kind it means.
    auto text = [](const char *box, const char *t) {
        return [box, t](Dialog &d) {
            if (QLineEdit *e = d.lineEdit(QString::fromLatin1(box)))
                e->setText(QString::fromUtf8(t));
            else
                d.comboBox(QString::fromLatin1(box))->setEditText(QString::fromUtf8(t));
        };
    };
    const QList<Case> cases = {
        {"nothing", true, [](Dialog &) {}, {"KR0003", "KR0002", "KR0001"}},
        {"category", true, text("ComboBox13", "盘盈"), {"KR0003", "KR0001"}},
        {"category list", true, text("ComboBox13", "/退料/盘盈/"), {"KR0003", "KR0002", "KR0001"}},
        {"categories left out", true, text("ComboBox13", "\\盘盈\\"), {"KR0002"}},
        {"malformed category list", true, text("ComboBox13", "/盘盈"), {}, "入库类别不规范!"},
        {"warehouse list", true, text("ComboBox120", "/门店仓/"), {"KR0002"}},
        {"malformed warehouse list", false, text("ComboBox120", "\\主仓库"), {}, "出库仓库不规范!"},
        {"goods on some line, each document once", true, text("Edita01", "G1"), {"KR0001"}},
        {"partner article number", true, text("Edita04", "L-"), {"KR0001"}},
        {"typed % keeps its meaning", true, text("Edit4", "O%l"), {"KR0003", "KR0001"}},
        {"typed _ keeps its meaning", true, text("Edit4", "l_x"), {"KR0003"}},
        {"apostrophe", true, text("Edit4", "O'N"), {"KR0001"}},
        {"end date alone, its whole day", true,
         [](Dialog &d) {
             // With 31 March as the end date, KR0002 at 23:00 is still included and KR0003 at
             // 00:00 the next day is not.
             d.dateBox("DateTimePicker2")->setDate(QDate(2024, 3, 31));
             d.dateBox("DateTimePicker2")->setChecked(true);
         },
         {"KR0002", "KR0001"}},
        {"issue category", false, text("ComboBox13", "领用"), {"KC0001"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        rec().clear();
        QStringList got;
        bool ran = false;
        // Stands in for the list: it runs the SQL and parameters the dialog built and notes that
        // it was called, so a refused condition can be shown never to reach the database.
        Dialog::Run run = [&](const QString &sql, const QVariantMap &params) {
            ran = true;
            got = numbers(sql, params);
        };
        std::unique_ptr<Dialog> d;
        if (c.receipt)
            d = std::make_unique<Tsp_sprkglfind_frm>(run);
        else
            d = std::make_unique<Tsp_spckglfind_frm>(run);
        // Empties the boxes first, so the case's own field is the only condition.
        d->clearBoxes();
        c.fill(*d);
        const bool ok = d->SpeedButton1Click();
        if (*c.refusal) {
            EXPECT_FALSE(ok);
            EXPECT_FALSE(ran);
            EXPECT_EQ(rec().texts(), QStringList{QString::fromUtf8(c.refusal)});
        } else {
            EXPECT_TRUE(ok);
            EXPECT_EQ(got, c.expected);
        }
    }
}

// 多类别 opens the category chooser, whose ticked names become the list.
TEST_F(StockMoveList, CategoryChooserFillsTheList)
{
    // The search callback does nothing, since this test never starts the query.
    Tsp_sprkglfind_frm d([](const QString &, const QVariantMap &) {});
    d.clearBoxes();
    int shown = 0;
    rec().onModal = [&](QDialog *dlg) {
        ++shown;
        auto *c = qobject_cast<Tsp_find_rklb_select_frm *>(dlg);
        EXPECT_NE(c, nullptr);
        if (!c)
            return 0;
        EXPECT_EQ(c->windowTitle(), "选择入库类别");
        c->SpeedButton3Click(); // 全选
        c->SpeedButton1Click();
        return int(c->result());
    };
    // The picker is named after the box it fills. The handler above ticks everything and confirms,
    // and the result must have the slash form that the query dialog accepts as a list.
    d.pickerClick("ComboBox13");
    rec().onModal = nullptr;
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(d.comboBox("ComboBox13")->currentText(), "/盘盈/退料/");
}

// The settings windows: every row written in its order, all back at their
// defaults deletes every row; the default price source is the kind's.
TEST_F(StockMoveList, SettingsRoundTrip)
{
    // Lists the saved rows as name=tick=value in the order they were written. Position 8 skips the
    // seven characters of "sprkgl_" or "spckgl_", and a null value appears as ~, which keeps it
    // apart from an empty one.
    auto keys = [this](const char *prefix) {
        return rows(QStringLiteral("select substr(gjz, 8) || '=' || bt || '=' || coalesce(sz, '~') from sp_kdszb"
                                   " where gjz like '%1%' order by id")
                        .arg(QLatin1String(prefix)));
    };
    {
        Tsp_sprkglsz_frm dlg;
        dlg.FormShow();
        EXPECT_TRUE(dlg.radioButton("RadioButton2")->isChecked());
        EXPECT_TRUE(dlg.radioButton("RadioButton20") != nullptr); // 库存成本价
        EXPECT_EQ(dlg.radioButton("RadioButton21"), nullptr);     // no discount
        EXPECT_EQ(dlg.checkBox("CheckBox53"), nullptr);           // no money switch
        EXPECT_EQ(dlg.checkBox("CheckBox13")->text(), "入库类别");
        // Seven boxes are ticked, but the warehouse's is left out although it gets a value below,
        // so tick and value are shown to be stored separately: ckmc=N=主仓库 against lxr=Y=~.
        for (const char *c : {"CheckBox1", "CheckBox3", "CheckBox4", "CheckBox5", "CheckBox6", "CheckBox7", "CheckBox13"})
            dlg.checkBox(c)->setChecked(true);
        dlg.lineEdit("Edit1")->setText("R01");
        dlg.comboBox("ComboBox120")->setEditText("主仓库");
        dlg.lineEdit("Edit3")->setText("P01");
        dlg.lineEdit("Edit91")->setText("6");
        dlg.comboBox("ComboBox2")->setEditText("月结");
        dlg.comboBox("ComboBox93")->setEditText("人民币");
        dlg.comboBox("ComboBox13")->setEditText("盘盈");
        dlg.lineEdit("Edit92")->setText("2");
        dlg.radioButton("RadioButton6")->setChecked(true);
        dlg.radioButton("RadioButton9")->setChecked(true);
        dlg.radioButton("RadioButton10")->setChecked(true);
        dlg.SpeedButton1Click();
        EXPECT_EQ(rec().texts(), QStringList{"数据保存成功!"});
    }
    EXPECT_EQ(keys("sprkgl_"), (QStringList{"jbr=Y=R01", "ckmc=N=主仓库", "wldw=Y=P01", "lxr=Y=~", "hsl=Y=6",
                                            "jzfs=Y=月结", "bbmc=Y=人民币", "rklb=Y=盘盈", "sl=N=2", "dj=N=6",
                                            "gbwz=N=2", "bcwdjh=N=1"}));
    {
        // A new window must load what the first one saved; the category is checked before
        // everything is put back.
        rec().clear();
        Tsp_sprkglsz_frm dlg;
        dlg.FormShow();
        EXPECT_EQ(dlg.comboBox("ComboBox13")->currentText(), "盘盈");
        for (const char *c : {"CheckBox1", "CheckBox3", "CheckBox4", "CheckBox5", "CheckBox6", "CheckBox7", "CheckBox13"})
            dlg.checkBox(c)->setChecked(false);
        for (const char *e : {"Edit1", "Edit3", "Edit91"})
            dlg.lineEdit(e)->clear();
        for (const char *c : {"ComboBox120", "ComboBox2", "ComboBox93", "ComboBox13"})
            dlg.comboBox(c)->setEditText(QString());
        // For the quantity the default is 0, not an empty box.
        dlg.lineEdit("Edit92")->setText("0");
        dlg.radioButton("RadioButton2")->setChecked(true);
        dlg.radioButton("RadioButton8")->setChecked(true);
        dlg.radioButton("RadioButton12")->setChecked(true);
        dlg.SpeedButton1Click();
        EXPECT_EQ(rec().texts(), QStringList{"数据保存成功!"});
    }
    // No row may be left behind: a setting at its default is represented by having no row.
    EXPECT_EQ(keys("sprkgl_"), QStringList{});

    // the issue's default source is the retail price; a negative quantity is asked about
    rec().clear();
    Tsp_spckglsz_frm dlg;
    dlg.FormShow();
    EXPECT_TRUE(dlg.radioButton("RadioButton6")->isChecked());
    EXPECT_EQ(dlg.checkBox("CheckBox13")->text(), "出库类别");
    // Choice 2 is the receipt's default but not the issue's, so here it has to be written, as
    // dj=N=2.
    dlg.radioButton("RadioButton2")->setChecked(true);
    dlg.lineEdit("Edit92")->setText("-1");
    // After a no, nothing is saved, yet the window keeps its values, so the same click with a yes
    // can save them.
    rec().answers = {false};
    dlg.SpeedButton1Click();
    EXPECT_EQ(questions(), QStringList{"输入的数量为负数,代表商品入库,是否真的要保存?"});
    EXPECT_EQ(keys("spckgl_"), QStringList{});
    rec().clear();
    rec().answers = {true};
    dlg.SpeedButton1Click();
    EXPECT_EQ(keys("spckgl_"), (QStringList{"sl=N=-1", "dj=N=2"}));
}

// The line import: seven titles without 折扣, all or nothing with the row's
// message, from .xls workbooks of our writer and of xlwt; a "记录数" row is passed over.
class StockMoveImport : public StockMoveList {
protected:
    const QStringList titles{"商品编号", "商品名称", "单位", "数量", "单价", "备注", "条码"};

    QString book(const QList<QStringList> &rows) { return qvtest::writeBook(m_home + "/lines.xls", titles, rows); }
    QString xls(const QList<QStringList> &rows) { return qvtest::writeXls(m_home + "/lines.xls", titles, rows); }
    void import(qv::docs::DocEditWindow &w, qv::docs::DocImportDialog &dlg, const QString &path)
    {
        // The dialog needs its target, the line table of the edit window, before it is shown and
        // run.
        dlg.setTarget(w.lines()->pickTarget(1));
        dlg.FormShow();
        dlg.RadioButton1->setChecked(true);
        dlg.CheckBox2->setChecked(true);
        dlg.Edit20->setText(path);
        dlg.SpeedButton1Click();
    }
};

// The imports into the receipt window build on each other: the refused one leaves 0 lines, the
// next makes 2 and the shifted sheet brings them to 4. The last import goes into an issue window
// of its own.
TEST_F(StockMoveImport, SevenTitlesAllOrNothing)
{
    auto w = addWindow<Tsp_sprkgladd_frm>();
    qv::Dataset *lines = w->lines()->lines();
    {
        Tsp_djdr_sprk_frm dlg;
        EXPECT_EQ(dlg.CheckBox3, nullptr);
        EXPECT_FALSE(dlg.Memo1->toPlainText().contains("折扣"));
        EXPECT_TRUE(dlg.Memo1->toPlainText().contains("其它入库.xls"));
        import(*w, dlg, book({{"G1", "", "", "2", "3", "", ""}, {"G9", "", "", "1", "", "", ""}}));
    }
    EXPECT_EQ(rec().texts(),
              QStringList{"Excel表的第3行:商品信息中没有商品编号为:G9的信息,请先将它加入到商品信息界面中!"});
    // The valid G1 row must not be kept when G9 on the next row fails. Titles take sheet row 1, so
    // the second data row is reported as row 3.
    EXPECT_EQ(lines->recordCount(), 0);
    rec().clear();
    {
        Tsp_djdr_sprk_frm dlg;
        import(*w, dlg, book({{"G1", "", "箱", "2", "30", "甲", ""}, {"记录数", "", "", "", "", "", ""},
                              {"G2", "", "", "1", "", "", "X1"}}));
    }
    EXPECT_EQ(rec().texts(), QStringList{"数据导入成功!"});
    // The 记录数 row lies between the two goods rows, so reading must go on after it rather than stop
    // there.
    ASSERT_EQ(lines->recordCount(), 2);
    lines->first();
    // 2 at 30 gives the amount 60, and the remark arrives in bz.
    EXPECT_EQ(lines->str("spbh") + "=" + lines->str("spdwmc") + "=" + lines->str("sl") + "=" + lines->str("je") + "="
                  + lines->str("bz") + "=" + lines->str("wldwlh"),
              "G1=箱=2=60=甲=");
    lines->next();
    // An empty price cell becomes 0, and the 条码 column lands in sptxm.
    EXPECT_EQ(lines->str("spbh") + "=" + lines->str("dj") + "=" + lines->str("sptxm"), "G2=0=X1");

    // a sheet whose used range starts at B1: every row and column still read
    rec().clear();
    {
        const QString shifted = m_home + "/shifted.xls";
        qv::XlsWriter x(shifted);
        // Everything is written one column to the right and empty cells are left out, so column A
        // holds nothing at all.
        for (int c = 0; c < titles.size(); ++c)
            x.writeString(0, c + 1, titles[c]);
        const QList<QStringList> rows{{"G2", "", "", "1", "", "", "Y1"}, {"G2", "", "", "2", "", "", "Y2"}};
        for (int r = 0; r < rows.size(); ++r)
            for (int c = 0; c < rows[r].size(); ++c)
                if (!rows[r][c].isEmpty())
                    x.writeString(r + 1, c + 1, rows[r][c]);
        ASSERT_TRUE(x.save());
        Tsp_djdr_sprk_frm dlg;
        import(*w, dlg, shifted);
    }
    EXPECT_EQ(rec().texts(), QStringList{"数据导入成功!"});
    ASSERT_EQ(lines->recordCount(), 4);
    // Finding Y2 with quantity 2 shows that the last row and the last column were both reached.
    lines->last();
    EXPECT_EQ(lines->str("sl") + "=" + lines->str("sptxm"), "2=Y2");

    const QString path = xls({{"G2", "", "", "1", "", "", ""}, {"G1", "", "", "x", "", "", ""}});
    // An empty path means the workbook could not be written. The skip ends the test here, after
    // all checks that do not need that writer.
    if (path.isEmpty())
        GTEST_SKIP() << "python3-xlwt missing";
    rec().clear();
    auto issue = addWindow<Tsp_spckgladd_frm>();
    {
        Tsp_djdr_spck_frm dlg;
        import(*issue, dlg, path);
    }
    EXPECT_EQ(rec().texts(), QStringList{"Excel表的第3行:数量不是小数类型!"});
    EXPECT_EQ(issue->lines()->lines()->recordCount(), 0);
}

// The program folder's templates carry the seven titles the import requires.
TEST(StockMoveImportTemplates, CarryTheTitlesTheImportRequires)
{
    // Needs no database, only the template files in the source tree.
    for (const char *name : {"其它入库.xls", "其它出库.xls", "库存调整.xls", "商品调拨单.xls"}) {
        QString error;
        const qv::Sheet sheet =
            qv::Workbook::open(QStringLiteral(QV_SOURCE_DIR) + "/program/files/excel/" + QString::fromUtf8(name), &error)
                .sheet(0, &error);
        ASSERT_FALSE(sheet.isNull()) << name << error.toStdString();
        QStringList titles;
        // Reads the whole width of the title row, so an extra or reordered column fails as well as
        // a missing one.
        for (int c = 0; c < sheet.columnCount(); ++c)
            titles << sheet.cellText(0, c);
        EXPECT_EQ(titles, qv::docs::DocImportDialog::columnTitles(false)) << name;
    }
}

// The contact's titles of the lists: the receipt says whose department and
// phones they are, the issue shows the bare words.
TEST_F(StockMoveList, ContactTitlesOfTheTwoLists)
{
    // The lists are not queried, because the column titles are there without any rows.
    Tsp_sprkgl_frm receipts;
    Tsp_spckgl_frm issues;
    const struct {
        qv::docs::DocListWindow *list;
        QStringList titles;
    } cases[] = {{&receipts, {"联系人", "联系人部门", "联系人座机", "联系人手机"}},
                 {&issues, {"联系人", "部门", "座机", "手机"}}};
    for (const auto &c : cases) {
        auto *grid = qvtest::child<qv::DataGrid>(c.list, QStringLiteral("DBGridEh1"));
        ASSERT_NE(grid, nullptr);
        QStringList titles;
        for (const char *field : {"lxr_xm", "lxr_bm", "lxr_lxdh", "lxr_shouji"})
            titles << grid->columnByField(QString::fromLatin1(field))->title();
        EXPECT_EQ(titles, c.titles) << c.list->windowTitle().toStdString();
    }
}

// One issue through the windows: entered and saved, approved from the list,
// reversed and voided; the stock follows each step.
TEST_F(StockMoveList, IssueThroughTheWindows)
{
    Tsp_spckgl_frm list;
    // The global points at a local window, so it is reset at the end of the test, before the list
    // is destroyed.
    sp_spckgl_frm = &list;
    list.SpeedButton66Click();
    QString djbh;
    {
        // The edit window lives only in this block, so it is gone before the list is used again;
        // the new number is read from it first.
        auto w = addWindow<Tsp_spckgladd_frm>();
        qvtest::child<QComboBox>(w.get(), "ComboBox120")->setEditText("主仓库");
        qvtest::child<QComboBox>(w.get(), "ComboBox13")->setEditText("领用");
        qvtest::child<QLineEdit>(w.get(), "Edit3")->setText("P03");
        // Setting the text does not leave the field, so the exit handler is called by hand. The
        // saved row later shows the partner name 客户丙 for P03.
        w->Edit3Exit();
        w->lines()->codeBox()->setText("G1");
        w->lines()->SpeedButton7Click();
        qv::Dataset *ds = w->lines()->lines();
        ds->first();
        ds->edit();
        // Unit and quantity are changed on the line that the code box added; post makes the edit
        // final before saving.
        ds->setValue("spdwmc", "箱");
        ds->setValue("sl", "2");
        ds->post();
        rec().clear();
        w->SpeedButton2Click();
        // Saving must succeed without any message.
        EXPECT_EQ(rec().texts(), QStringList{});
        djbh = qvtest::child<QLineEdit>(w.get(), "Edit6")->text();
    }
    ASSERT_TRUE(djbh.startsWith("KC")) << djbh.toStdString();
    // The line amount is 7 for 2 箱, and the header total must equal it. KH-3 is the article number
    // that came with the partner and goods, not something typed here.
    EXPECT_EQ(rows("select cklb || '=' || wldwmc || '=' || trim_scale(ze) || '=' || l.wldwlh || '=' || trim_scale(l.je)"
                   " from sp_spckb join sp_spckjlb as l using (djbh)"),
              QStringList{"领用=客户丙=7=KH-3=7"});
    // The list was loaded before the issue existed, so it is queried again to find it.
    list.SpeedButton66Click();
    ASSERT_TRUE(list.headerQuery()->locate("djbh", {djbh}));
    // Runs one list handler with a single yes queued and compares the stock of G1; on a mismatch
    // the recorded messages are printed.
    auto step = [&](void (Tsp_spckgl_frm::*handler)(), const char *stock) {
        rec().clear();
        rec().answers = {true};
        (list.*handler)();
        EXPECT_EQ(value("select trim_scale(kcsl) from sp_spkcb where spbh = 'G1'"), stock)
            << rec().texts().join('|').toStdString();
    };
    // 2 箱 take 24 from stock, so 100 becomes 76. Reversal gives the 24 back, which allows a second
    // approval and then a void straight from the approved state.
    step(&Tsp_spckgl_frm::SpeedButton60Click, "76");
    step(&Tsp_spckgl_frm::SpeedButton7Click, "100");
    step(&Tsp_spckgl_frm::SpeedButton60Click, "76");
    step(&Tsp_spckgl_frm::SpeedButton8Click, "100");
    // Voiding an approved issue returns the stock but leaves the approved flag set, hence YY.
    EXPECT_EQ(value("select sfsh || sfzf from sp_spckb"), "YY");
    // Each step adds its own history row, written as out/in: approvals are 24/0, while reversal
    // and void are 0/24.
    EXPECT_EQ(rows("select cz || trim_scale(cksl) || '/' || trim_scale(rksl) from sp_spkclslsb order by id"),
              (QStringList{"审核24/0", "反审0/24", "审核24/0", "作废0/24"}));
    sp_spckgl_frm = nullptr;
}

} // namespace
