// The flat-register frame on the payment methods: list, edit window, query
// dialog, picker and the multi-choice chooser.
#include "registers_fixture.h"

#include "registers/sp_ck.h"
#include "registers/sp_dw.h"
#include "registers/sp_find_select.h"
#include "registers/sp_kctzyy.h"
#include "registers/sp_zffs.h"
#include "shell/sp_grid_public.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QToolButton>

#include <memory>

namespace {

// The window scripts in these tests run inside the click that opens the window, so each test reads
// as one sequence of clicks with the table checked in between.
class FlatRegisterTest : public RegisterTest {
protected:
    // Reads the table and not the list on screen, so a test sees what was really saved. Ordering
    // by id gives insertion order, and a renamed row keeps its place.
    QStringList names() { return rows("select zffs from sp_zffsb order by id"); }

    // The script has finished by the time this returns, so later lines see the window's final
    // effect. If the button opens no window at all, the script is not run and nothing fails here;
    // the checks after the call have to notice it.
    void withEditWindow(qv::FlatRegisterPanel *p, void (qv::FlatRegisterPanel::*button)(),
                        const std::function<void(Tsp_zffsadd_frm *)> &script)
    {
        withEdit<Tsp_zffsadd_frm>(p, button, script);
    }
};

TEST_F(FlatRegisterTest, AddKeepsNamesUniqueIgnoringCaseAndAllowsACaseOnlyRename)
{
    Tsp_zffs_frm list;
    auto *p = list.frame();
    EXPECT_EQ(list.windowTitle(), "支付方式");
    withEditWindow(p, &qv::FlatRegisterPanel::SpeedButton2Click, [&](Tsp_zffsadd_frm *w) {
        EXPECT_EQ(w->windowTitle(), "添加支付方式");
        EXPECT_FALSE(w->CheckBox33->isHidden());
        EXPECT_TRUE(w->CheckBox34->isHidden());
        // One answer for each save that succeeds: yes after Cash, yes after 刷卡, no after the
        // blanks. The refused saves show a message that takes no answer, so they do not use up the
        // list.
        rec().answers = {true, true, false};
        w->Edit1->setText("Cash");
        w->SpeedButton1Click(); // 还要添加数据吗? yes: box cleared
        EXPECT_EQ(w->Edit1->text(), "");
        w->SpeedButton1Click(); // empty
        w->Edit1->setText("CASH");
        w->SpeedButton1Click(); // same name in other letters
        // With this box ticked a save leaves the typed name in place, which is why the very next
        // click meets the row it has just added and is refused as a duplicate.
        w->CheckBox33->setChecked(true);
        w->Edit1->setText("刷卡");
        w->SpeedButton1Click(); // yes: the name stays
        EXPECT_EQ(w->Edit1->text(), "刷卡");
        w->SpeedButton1Click(); // the kept name again
        w->Edit1->setText("   ");
        w->SpeedButton1Click(); // blanks are a name; no: the window closes
        EXPECT_EQ(w->result(), QDialog::Accepted);
    });
    // Six clicks on save give six texts in order, either the question after a success or the
    // reason for a refusal. A save that did both, or neither, would shift the list.
    EXPECT_EQ(rec().texts(), (QStringList{"还要添加数据吗?", "支付方式不能为空!", "已经存在这个支付方式,请输入另外一个!",
                                          "还要添加数据吗?", "已经存在这个支付方式,请输入另外一个!", "还要添加数据吗?"}));
    EXPECT_EQ(names(), (QStringList{"Cash", "刷卡", "   "}));
    EXPECT_EQ(p->ADOQuery1.recordCount(), 3); // joined the list without a reload

    rec().clear();
    // The edit window works on the list's current row, so the row must be chosen before the button
    // is used.
    p->ADOQuery1.locate("zffs", {"Cash"});
    withEditWindow(p, &qv::FlatRegisterPanel::SpeedButton3Click, [&](Tsp_zffsadd_frm *w) {
        EXPECT_EQ(w->windowTitle(), "修改支付方式");
        EXPECT_EQ(w->Edit1->text(), "Cash");
        // This name belongs to another row and is refused, but the window stays open for a second
        // try. CASH then passes although it equals Cash when case is ignored, because the only row
        // it collides with is the one being edited.
        w->Edit1->setText("刷卡");
        w->SpeedButton1Click();
        w->Edit1->setText("CASH");
        w->SpeedButton1Click();
    });
    // The successful rename adds no text of its own: without CheckBox34 ticked, saving a change is
    // silent.
    EXPECT_EQ(rec().texts(), QStringList{"已经存在这个支付方式,请输入另外一个!"});
    EXPECT_EQ(names(), (QStringList{"CASH", "刷卡", "   "}));
    EXPECT_EQ(p->ADOQuery1.str("zffs"), "CASH");
}

TEST_F(FlatRegisterTest, ContinueWithTheNextRowAndBrowseInLookMode)
{
    // The rows go in before the list is built, since the test relies on the list having loaded
    // them by itself.
    run("insert into sp_zffsb (zffs) values ('A'), ('B')");
    Tsp_zffs_frm list;
    auto *p = list.frame();
    p->ADOQuery1.first();
    withEditWindow(p, &qv::FlatRegisterPanel::SpeedButton3Click, [&](Tsp_zffsadd_frm *w) {
        // Ticked, this box turns a save into save and move on: A becomes A1, the window loads B,
        // and B becomes B1. As no row follows, the second save also closes the window.
        w->CheckBox34->setChecked(true);
        w->Edit1->setText("A1");
        w->SpeedButton1Click();
        EXPECT_EQ(w->Edit1->text(), "B"); // the next row in the same window
        w->Edit1->setText("B1");
        w->SpeedButton1Click();
        EXPECT_EQ(w->result(), QDialog::Accepted);
    });
    // Two saves give three texts, because the last one reports its success first and then that
    // there is no further row.
    EXPECT_EQ(rec().texts(), (QStringList{"数据保存成功!", "数据保存成功!", "已经是最后一笔数据了!"}));
    EXPECT_EQ(names(), (QStringList{"A1", "B1"}));

    p->ADOQuery1.first();
    withEditWindow(p, &qv::FlatRegisterPanel::SpeedButton82Click, [&](Tsp_zffsadd_frm *w) {
        EXPECT_EQ(w->windowTitle(), "查看支付方式");
        EXPECT_TRUE(w->SpeedButton1->isHidden());
        // With two rows and the first one current there is nothing before it, so only the forward
        // button works. After one step the two buttons have changed places.
        EXPECT_FALSE(w->SpeedButton57->isEnabled());
        EXPECT_TRUE(w->SpeedButton58->isEnabled());
        w->SpeedButton58->click();
        EXPECT_EQ(w->Edit1->text(), "B1");
        EXPECT_TRUE(w->SpeedButton57->isEnabled());
        EXPECT_FALSE(w->SpeedButton58->isEnabled());
        EXPECT_FALSE(w->Edit1KeyDown(Qt::Key_F1)); // no key handling when looking
    });
}

TEST_F(FlatRegisterTest, QueryFindsNamesWithQuotesAndDeleteAsks)
{
    run("insert into sp_zffsb (zffs) values ('现金'), ('O''Brien 卡'), ('支票')");
    Tsp_zffs_frm list;
    auto *p = list.frame();
    EXPECT_EQ(p->ADOQuery1.recordCount(), 3);
    // The dialog is left with 0, as if cancelled, yet the list stays filtered: the search takes
    // effect in SpeedButton1Click and does not depend on the dialog's result.
    rec().onModal = [&](QDialog *d) {
        auto *f = qobject_cast<Tsp_zffsfind_frm *>(d);
        EXPECT_EQ(f->windowTitle(), "查询支付方式");
        EXPECT_EQ(f->Label6->text(), "支付方式%");
        // One search text covers three rules: the quote must reach the database as plain text, b
        // must match the B of O'Brien, and the match may begin in the middle of the name.
        f->Edit1->setText("'b");
        f->SpeedButton1Click();
        return 0;
    };
    p->SpeedButton5Click();
    ASSERT_EQ(p->ADOQuery1.recordCount(), 1);
    EXPECT_EQ(p->ADOQuery1.str("zffs"), "O'Brien 卡");

    // The single prepared answer refuses the first deletion and all three rows stay. The second
    // click finds no prepared answer left and goes through.
    rec().answers = {false};
    p->SpeedButton4Click();
    EXPECT_EQ(names().size(), 3);
    p->SpeedButton4Click();
    EXPECT_EQ(names(), (QStringList{"现金", "支票"}));
    // The query still applies after the deletion, so the list is empty while the table holds two
    // rows. The next three clicks need exactly this state: each must stop with its message instead
    // of opening a window on no row.
    EXPECT_TRUE(p->ADOQuery1.isEmpty());
    rec().clear();
    p->SpeedButton3Click();
    p->SpeedButton4Click();
    p->SpeedButton82Click();
    EXPECT_EQ(rec().texts(), (QStringList{"没有要修改的数据!", "没有要删除的数据!", "没有要查看的数据!"}));
    // Drops the query, so the two remaining rows come back.
    p->SpeedButton1Click(); // 全部
    EXPECT_EQ(p->ADOQuery1.recordCount(), 2);
}

TEST_F(FlatRegisterTest, RightsOfOtherOperators)
{
    // The operator is changed before the list is built, because the buttons are checked without
    // the window ever being shown.
    cur_user.czybh = "00001";
    cur_user.czyqx = "03a5f1k4z_2/";
    Tsp_zffs_frm list;
    auto *p = list.frame();
    // Only the buttons that change data disappear; looking, searching and listing all rows remain.
    // isHidden is asked instead of isVisible, which would be false for every button of a window
    // that is not on screen.
    for (QToolButton *b : {p->SpeedButton2, p->SpeedButton3, p->SpeedButton4})
        EXPECT_TRUE(b->isHidden()) << b->objectName().toStdString();
    for (QToolButton *b : {p->SpeedButton1, p->SpeedButton5, p->SpeedButton82, p->SpeedButton_help, p->SpeedButton7})
        EXPECT_FALSE(b->isHidden()) << b->objectName().toStdString();

    // Even with no rights at all the picker lets the operator list rows and choose one; only
    // adding is shown to be withheld here.
    cur_user.czyqx.clear();
    Tsp_zffsselect_frm picker;
    auto *q = picker.frame();
    EXPECT_TRUE(q->SpeedButton2->isHidden());
    EXPECT_FALSE(q->SpeedButton1->isHidden());
    EXPECT_FALSE(q->SpeedButton10->isHidden());
    // A picker has no help button, so code that handles both kinds of panel must test this pointer
    // before using it.
    EXPECT_EQ(q->SpeedButton_help, nullptr);
}

TEST_F(FlatRegisterTest, PickerAnswersThroughItsRecord)
{
    Tsp_dwselect_frm picker;
    EXPECT_EQ(picker.windowTitle(), "商品单位信息");
    // The unit table has no rows yet, so choosing gives a message and leaves no answer. A caller
    // can tell this from a choice by asking answered().
    rec().onModal = [&](QDialog *) {
        picker.SpeedButton10Click();
        return 0;
    };
    picker.run();
    EXPECT_EQ(rec().texts(), QStringList{"没有选中数据!"});
    EXPECT_FALSE(picker.answered()); // closed without a choice

    // A unit added through the picker can be chosen at once.
    rec().clear();
    // The same handler serves two nested windows. It is first called for the picker, falls through
    // to the add button, and that click calls it again for the add window, where the cast
    // succeeds.
    rec().onModal = [&](QDialog *d) {
        if (auto *w = qobject_cast<Tsp_dwadd_frm *>(d)) {
            EXPECT_EQ(w->windowTitle(), "添加商品单位信息");
            EXPECT_EQ(w->Label6->text(), "单位名称");
            // Declines to add another unit, which lets the add window close and control return to
            // the picker.
            rec().answers = {false};
            w->Edit1->setText("箱");
            w->SpeedButton1Click();
            return 1;
        }
        picker.frame()->SpeedButton2Click();
        // Works without selecting a row first, because the newly added unit is already the current
        // one.
        picker.SpeedButton10Click();
        return 1;
    };
    picker.run();
    const auto unit = picker.answer<Tsp_spdwxx>();
    // Stops the test when there is no answer, as the next line reads through it.
    ASSERT_TRUE(unit);
    EXPECT_EQ(unit->dwmc, "箱");

    // the picker's close frees its query dialog: the next search starts empty
    QStringList typed;
    rec().onModal = [&](QDialog *d) {
        if (auto *f = qobject_cast<Tsp_dwfind_frm *>(d)) {
            // Noted before the box is filled, so the list holds what each opening found. Two
            // showings with two openings each give four entries: empty, then 箱, and the same
            // again.
            typed << f->Edit1->text();
            f->Edit1->setText("箱");
            return 0;
        }
        picker.frame()->SpeedButton5Click();
        picker.frame()->SpeedButton5Click(); // kept while the picker shows
        return 0;
    };
    picker.run();
    picker.run();
    EXPECT_EQ(typed, (QStringList{"", "箱", "", "箱"}));
}

/// A chooser whose sorting set-up fails as it does on a lost connection
/// (here: a field the grid has no column for).
class SortFailingChooser : public qv::FlatChooser {
public:
    // The failure mode is given per instance, so the same broken sorting can be tried with both
    // settings.
    explicit SortFailingChooser(SortFailure f)
        : FlatChooser(QStringLiteral("sp_find_test_select_frm"), QStringLiteral("选择"), QStringList{"甲", "乙"},
                      QStringLiteral("mc"), QStringLiteral("名称"), nullptr)
    {
        setSortFailure(f);
    }

protected:
    // The base constructor cannot reach this override, as virtual calls made there stay in the
    // base class. The failure therefore appears only when the chooser is used, within its first
    // showing.
    void setUpSorting() override { setup_grid(DBGridEh1, QStringLiteral("no_such_field"), QStringLiteral("cli"), true); }
};

// A failed sorting set-up says so once; the chooser that closes on it ends
// its first showing at once without a choice, the other one stays usable;
// both open normally the next time. The register choosers and those over the
// caller's items stay (the kind choosers of the reports close: their test).
TEST_F(FlatRegisterTest, AFailedSortingSetUpClosesOnlyTheChoosersThatSaySo)
{
    using SortFailure = qv::FlatChooser::SortFailure;
    struct Case {
        SortFailure failure;
        QStringList shown; ///< the answers of two showings, "-" where the chooser did not show
    };
    // The first mode shows the window both times and answers /甲/. The second skips the first
    // showing and behaves normally on the next, so a caller must be ready for run() to return
    // without a choice.
    const Case cases[] = {{SortFailure::Stays, {"/甲/", "/甲/"}}, {SortFailure::Closes, {"-", "/甲/"}}};
    for (const Case &c : cases) {
        rec().clear();
        SortFailingChooser chooser(c.failure);
        QStringList answers;
        for (int showing = 0; showing < 2; ++showing) {
            // Set only inside the modal handler, so it stays false when run() returns without
            // opening the window.
            bool shown = false;
            rec().onModal = [&](QDialog *) {
                shown = true;
                // EXPECT and not ASSERT, because ASSERT returns without a value and this handler
                // must return an int.
                EXPECT_TRUE(chooser.ClientDataSet1.locate("mc", {QStringLiteral("甲")}));
                chooser.ClientDataSet1.setValue("checkbox", true);
                chooser.SpeedButton1Click();
                return 1;
            };
            chooser.run();
            // The question mark stands for a window that was shown but left no answer, which keeps
            // that case apart from one not shown at all.
            answers << (shown ? chooser.answer<QString>().value_or("?") : QStringLiteral("-"));
            EXPECT_FALSE(!shown && chooser.answered()) << "no choice when it closed at once";
        }
        // The handler refers to variables of the loop by reference, so it is removed before they
        // go out of scope.
        rec().onModal = nullptr;
        EXPECT_EQ(answers, c.shown);
        // One text for two showings: the second one does not report the failure again.
        EXPECT_EQ(rec().texts(), QStringList{"设置排序时出现错误,可能是数据库连接中断引起的!"});
    }

    Tsp_find_djlx_select_frm kinds({"采购进货"});
    Tsp_find_cz_select_frm operations({"审核"});
    Tsp_find_kctzyy_select_frm reasons;
    Tsp_find_ck_select_frm warehouses;
    // The mode is read straight after construction, so these are the settings the choosers come
    // with; none of them is run.
    for (qv::FlatChooser *stays : std::initializer_list<qv::FlatChooser *>{&kinds, &operations, &reasons, &warehouses})
        EXPECT_EQ(stays->sortFailure(), SortFailure::Stays) << stays->objectName().toStdString();
}

TEST_F(FlatRegisterTest, ChooserAnswersIncludeOrExcludeLists)
{
    run("insert into sp_kctzyyb (kctzyy) values ('破损'), ('盘盈'), ('过期')");
    Tsp_find_kctzyy_select_frm chooser;
    EXPECT_EQ(chooser.windowTitle(), "选择库存调整原因");
    auto &ds = chooser.ClientDataSet1;
    ASSERT_EQ(ds.recordCount(), 3); // in name order: 盘盈, 破损, 过期
    struct Case {
        QStringList ticks;
        bool include;
        QString expected;
    };
    // Slashes mark a list to include and backslashes one to exclude; each doubled backslash is a
    // single character. The ticks are given in differing orders, yet the answer follows the rows
    // of the chooser.
    const Case cases[] = {{{}, true, ""}, {{"过期", "破损"}, true, "/破损/过期/"}, {{"破损", "过期"}, false, "\\破损\\过期\\"}};
    for (const Case &c : cases) {
        // Clears the ticks the previous case left, since the chooser keeps them from one showing
        // to the next.
        chooser.SpeedButton4Click();
        for (const QString &name : c.ticks) {
            ASSERT_TRUE(ds.locate("kctzyy", {name}));
            ds.setValue("checkbox", true);
        }
        (c.include ? chooser.include : chooser.exclude)->setChecked(true);
        rec().onModal = [&](QDialog *) {
            chooser.SpeedButton1Click();
            return 1;
        };
        chooser.run();
        // With nothing ticked the answer is an empty text, which is not the same as no answer: a
        // missing one would not compare equal here.
        EXPECT_EQ(chooser.answer<QString>(), c.expected);
    }
    // Builds on the last case, whose ticks on 破损 and 过期 and whose exclude button are still set.
    // Inverting leaves 盘盈, and the answer keeps its backslashes.
    chooser.SpeedButton5Click(); // invert: 盘盈 only
    rec().onModal = [&](QDialog *) {
        chooser.SpeedButton1Click();
        return 1;
    };
    chooser.run();
    EXPECT_EQ(chooser.answer<QString>(), "\\盘盈\\");
}

} // namespace

#include "registers/sp_zhxx.h"
#include "shell/cur_user.h"

#include <QPlainTextEdit>

namespace {

TEST_F(FlatRegisterTest, AccountsKeepBankDataAndAreSearchedOnEveryBox)
{
    cur_user.czybh = "00001";
    cur_user.czyqx = "03a5f2k1z_2/03a5f2k4z_2/";
    Tsp_zhxx_frm list;
    auto *p = list.frame();
    ASSERT_NE(p->SpeedButton_wgl, nullptr);
    EXPECT_TRUE(p->SpeedButton_wgl->isHidden()); // no k5z
    EXPECT_EQ(p->DBGridEh1->frozenColumns(), 2);
    // One answer for each of the three saves; the final no ends the adding.
    rec().answers = {true, true, false};
    rec().onModal = [&](QDialog *d) {
        auto *w = qobject_cast<Tsp_zhxxadd_frm *>(d);
        w->Edit1->setText("基本户");
        w->Edit2->setText("6222");
        w->Edit3->setText("张三");
        w->Edit4->setText("工商银行");
        w->Memo1->setPlainText("对公\n主账户");
        w->SpeedButton1Click(); // yes: all five boxes are cleared
        EXPECT_TRUE(w->Edit2->text().isEmpty() && w->Memo1->toPlainText().isEmpty());
        w->Edit1->setText("零用");
        // Accepted, so the account number does not have to be unique.
        w->Edit2->setText("6222"); // the same number under another name
        w->Edit4->setText("农业银行");
        w->SpeedButton1Click();
        w->Edit1->setText("现金");
        w->SpeedButton1Click(); // only a name
        return 1;
    };
    p->SpeedButton2Click();
    // Columns are joined with an equals sign, so 现金==== is a name followed by four empty fields.
    // The line break in the remark must survive the save.
    EXPECT_EQ(rows("select zhmc, zh, khr, khh, bz from sp_zhxxb order by id"),
              (QStringList{"基本户=6222=张三=工商银行=对公\n主账户", "零用=6222==农业银行=", "现金===="}));

    rec().onModal = [&](QDialog *d) {
        auto *f = qobject_cast<Tsp_zhxxfind_frm *>(d);
        f->Edit4->setText("银行");
        f->SpeedButton1Click();
        // Counted while the dialog is still open, as each search refills the list behind it at
        // once.
        EXPECT_EQ(p->ADOQuery1.recordCount(), 2);
        // Edit4 still holds 银行, and both conditions must be met: two accounts match the bank, but
        // only one also has 对公 in its remark. Joined by or, the search would still find two.
        f->Edit5->setText("对公");
        f->SpeedButton1Click();
        return 0;
    };
    p->SpeedButton5Click();
    ASSERT_EQ(p->ADOQuery1.recordCount(), 1);
    EXPECT_EQ(p->ADOQuery1.str("zhmc"), "基本户");
}

TEST_F(FlatRegisterTest, ChoosersOverTheCallersItemsKeepTheirOrder)
{
    QComboBox kinds;
    kinds.addItems({"销售出货", "销售退货", "POS销售", "积分调整"});
    Tsp_find_djlx_select_frm kindChooser(qv::comboItems(&kinds));
    Tsp_find_cz_select_frm opChooser({"审核", "反审", "作废"});
    EXPECT_EQ(kindChooser.windowTitle(), "选择单据类型");
    EXPECT_EQ(opChooser.windowTitle(), "选择操作");
    struct Case {
        qv::FlatChooser *chooser;
        QString column;
        QStringList ticks;
        bool include;
        QString expected;
    };
    // ticks answer in the caller's order, not in the order they were ticked
    const Case cases[] = {
        {&kindChooser, "djlx", {"POS销售", "销售出货"}, true, "/销售出货/POS销售/"},
        {&kindChooser, "djlx", {"积分调整"}, false, "\\积分调整\\"},
        {&opChooser, "cz", {"作废", "审核"}, true, "/审核/作废/"},
        {&opChooser, "cz", {}, false, ""},
    };
    for (const Case &c : cases) {
        auto &ds = c.chooser->ClientDataSet1;
        // Needed between cases, because each chooser appears more than once in the table and would
        // otherwise add its old ticks to the new answer.
        c.chooser->SpeedButton4Click();
        for (const QString &name : c.ticks) {
            ASSERT_TRUE(ds.locate(c.column, {name}));
            ds.setValue("checkbox", true);
        }
        (c.include ? c.chooser->include : c.chooser->exclude)->setChecked(true);
        rec().onModal = [&](QDialog *) {
            c.chooser->SpeedButton1Click();
            return 1;
        };
        c.chooser->run();
        EXPECT_EQ(c.chooser->answer<QString>(), c.expected);
        // closed, the chooser keeps the focus on RadioGroup1's chosen button for its next showing
        EXPECT_EQ(c.chooser->focusWidget(), c.include ? c.chooser->include : c.chooser->exclude) << c.expected.toStdString();
    }
    // 退出 as well
    kindChooser.DBGridEh1->setFocus();
    // Leaves through the quit button instead of a choice. The focus was put on the grid just
    // before, so the check afterwards shows that this way out also moves it back to the chosen
    // radio button, here exclude from this chooser's last case.
    rec().onModal = [&](QDialog *) {
        kindChooser.SpeedButton2->click();
        return 0;
    };
    kindChooser.run();
    EXPECT_EQ(kindChooser.focusWidget(), kindChooser.exclude);
    // Ticks every row. The last case left this chooser on exclude, so include has to be set again
    // to get slashes.
    opChooser.SpeedButton3Click();
    opChooser.include->setChecked(true);
    rec().onModal = [&](QDialog *) {
        opChooser.SpeedButton1Click();
        return 1;
    };
    opChooser.run();
    EXPECT_EQ(opChooser.answer<QString>(), "/审核/反审/作废/");
}

} // namespace
