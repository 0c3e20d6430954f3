// The tree-register frame on the department register (and its picker).
#include "registers_fixture.h"

#include "registers/sp_bm.h"
#include "registers/sp_fl.h"
#include "shell/cur_user.h"

#include <QLineEdit>
#include <QSqlRecord>
#include <QToolButton>

#include <memory>

namespace {

// Drives the tree register's window body against a real database and compares three things after
// each click: the rows of sp_bmb, the nodes of the tree and the messages caught by rec(). A test
// seeds rows with SQL, opens the window and mostly works through add(), which selects a node,
// types a name and clicks. Messages pile up in rec() across the steps of a test, so it is cleared
// wherever a later check must see its own texts alone. The last two tests use the same body in the
// sp_fl window and in the department picker.
class TreeRegisterTest : public RegisterTest {
protected:
    std::unique_ptr<Tsp_bm_frm> open()
    {
        auto w = std::make_unique<Tsp_bm_frm>();
        return w;
    }
    qv::TreeRegisterBody *body(Tsp_bm_frm &w) { return w.frame(); }

    // `below` picks SpeedButton2, which adds a child of `at`; otherwise SpeedButton1 adds a
    // sibling beside it. A failed ASSERT leaves only this helper, so the calling test carries on
    // with its next step.
    void add(qv::TreeRegisterBody *b, const QString &at, const QString &name, bool below)
    {
        ASSERT_TRUE(b->selectCode(at)) << at.toStdString();
        b->Edit1->setText(name);
        below ? b->SpeedButton2Click() : b->SpeedButton1Click();
    }
    // Each row comes back as "code=name". A parent's code is a prefix of its children's codes, so
    // ordering by code lists a parent before its subtree.
    QStringList departments() { return rows(QStringLiteral("select bmbh, bmmc from sp_bmb order by bmbh")); }
};

TEST_F(TreeRegisterTest, NewCodesFollowTheHighestSiblingAndTheRootOnlyTakesChildren)
{
    auto w = open();
    auto *b = w->frame();
    // The root node, code 0000, is no row of sp_bmb: it is there with an empty table too.
    EXPECT_EQ(b->model().item(0)->text(), "部门信息");
    EXPECT_EQ(b->model().item(0)->rowCount(), 0);

    add(b, "0000", "销售部", false);
    EXPECT_EQ(rec().texts(), QStringList{"第一项只能添加子级!"});
    EXPECT_EQ(b->Edit1->text(), "销售部"); // kept after a refusal

    add(b, "0000", "销售部", true);
    add(b, "00000001", "一组", true);
    run("insert into sp_bmb values ('000000010003', '三组')"); // another workstation
    // The open tree has no node for the row just inserted by SQL. The new code is still
    // 000000010004, so the highest sibling, 0003, is looked up in the table, and the gap at 0002
    // is not filled.
    add(b, "000000010001", "四组", false);  // beside: after the highest sibling
    add(b, "00000001", "五组", true);       // below: the same rule
    add(b, "000000010001", "甲班", true);    // grandchild
    EXPECT_EQ(departments(), (QStringList{"00000001=销售部", "000000010001=一组", "0000000100010001=甲班",
                                          "000000010003=三组", "000000010004=四组", "000000010005=五组"}));
    EXPECT_TRUE(b->Edit1->text().isEmpty());
    EXPECT_EQ(rec().texts(), QStringList{"第一项只能添加子级!"});
    // The new nodes are in the tree under their parents.
    EXPECT_TRUE(b->selectCode("0000000100010001"));
    EXPECT_EQ(b->selectedText(), "甲班");
}

TEST_F(TreeRegisterTest, DrawingSkipsTakenSegmentsAndWrapsPast9999)
{
    const qv::TreeRegisterConfig &config = bmRegisterConfig();
    run("insert into sp_bmb values ('00000001', 'A'), ('000000019999', 'x'), ('000000010001', 'y'), "
        "('000000010002', 'z')");
    // The highest segment under 00000001 is 9999, so the draw wraps to 0001, finds 0001 and 0002
    // taken and settles on 0003. The other two codes show the plain cases: one after the highest,
    // and 0001 for a node without children.
    EXPECT_EQ(qv::drawTreeCode(db(), config, "00000001"), "000000010003");
    EXPECT_EQ(qv::drawTreeCode(db(), config, "0000"), "00000002");
    EXPECT_EQ(qv::drawTreeCode(db(), config, "000000010001"), "0000000100010001");
    // All 9999 segments taken: nothing to draw.
    run("insert into sp_bmb select '00000002', 'full' union all "
        "select '00000002' || lpad(g::text, 4, '0'), 'n' from generate_series(1, 9999) g");
    EXPECT_EQ(qv::drawTreeCode(db(), config, "00000002"), "");
}

TEST_F(TreeRegisterTest, LevelLimitsAndEmptyNames)
{
    // Builds a code of 20 segments, 80 characters: the root's 0000 and nineteen times 0001. The
    // second loop adds a row for every prefix from 8 characters up, named L1 to L19, so the
    // deepest node has its whole chain of parents.
    QString deep = "0000";
    for (int i = 0; i < 19; ++i)
        deep += "0001";
    QStringList values;
    for (int len = 8; len <= deep.size(); len += 4)
        values << QStringLiteral("('%1', 'L%2')").arg(deep.left(len)).arg(len / 4 - 1);
    run("insert into sp_bmb values " + values.join(','));
    auto w = open();
    auto *b = w->frame();
    // A child would need a 21st segment and is refused. A sibling stays at the same depth, so it
    // is saved, with its name trimmed and a last segment of 0002.
    add(b, deep, "more", true);
    add(b, deep, "  ", false);
    add(b, deep, "  beside  ", false);
    EXPECT_EQ(rec().texts(), (QStringList{"部门的级别太多,不符合实际,本次操作失败!", "部门名称不能为空!"}));
    EXPECT_TRUE(qv::scalar(db(), "select 1 from sp_bmb where bmbh = :c and bmmc = 'beside'",
                           {{"c", deep.left(deep.size() - 4) + "0002"}}).isValid());
}

TEST_F(TreeRegisterTest, DuplicateNamesAskAndRenameRewritesOnlyTheExactUserRows)
{
    run("insert into sp_bmb values ('00000001', '销售部'), ('000000010001', '一组'), ('00000002', 'Office')");
    run("insert into sp_ryb (rybh, ryxm, bmbh, rybm) values ('1', 'a', '00000001', '销售部'), ('2', 'b', '000000010001', '一组')");
    auto w = open();
    auto *b = w->frame();

    rec().answers = {false};
    add(b, "0000", "销售部", true);
    EXPECT_EQ(rec().texts(), QStringList{"已经存在这个部门名称,继续保存吗?"});
    EXPECT_EQ(b->Edit1->text(), "销售部");

    rec().clear();
    ASSERT_TRUE(b->selectCode("00000001"));
    b->Edit1->setText(" 营销部 ");
    b->SpeedButton3Click();
    ASSERT_TRUE(b->selectCode("00000002"));
    b->Edit1->setText("OFFICE"); // letter case only: no question
    b->SpeedButton3Click();
    EXPECT_TRUE(rec().texts().isEmpty()) << rec().texts().join('|').toStdString();
    EXPECT_EQ(departments(), (QStringList{"00000001=营销部", "000000010001=一组", "00000002=OFFICE"}));
    // The staff row of 00000001 follows the rename; the one in its child department 000000010001
    // keeps its own name.
    EXPECT_EQ(rows("select rybh, rybm from sp_ryb order by rybh"), (QStringList{"1=营销部", "2=一组"}));
    ASSERT_TRUE(b->selectCode("00000001"));
    EXPECT_EQ(b->selectedText(), "营销部");

    b->selectCode("0000");
    b->Edit1->setText("x");
    b->SpeedButton3Click();
    EXPECT_EQ(rec().last(), "第一项不能修改!");
}

TEST_F(TreeRegisterTest, DeleteIsRefusedWhileAnyEntryOfTheSubtreeIsUsed)
{
    run("insert into sp_bmb values ('00000001', 'A'), ('000000010001', 'A1'), ('0000000100010001', 'A11'), "
        "('00000002', 'B'), ('000000020001', 'B1')");
    // The only staff row sits two levels below the entry to be deleted, so the refusal shows that
    // the whole subtree is checked.
    run("insert into sp_ryb (rybh, ryxm, bmbh, rybm) values ('1', 'a', '0000000100010001', 'A11')");
    auto w = open();
    auto *b = w->frame();

    b->selectCode("00000001");
    b->SpeedButton4Click();
    EXPECT_EQ(rec().texts(), QStringList{"这个部门已经有人员信息了,不能删除!"});

    rec().clear();
    rec().answers = {false};
    b->selectCode("00000002");
    b->SpeedButton4Click();
    EXPECT_EQ(rec().texts(), QStringList{"指定的数据与它的子级都将被删除,真的要删除吗?"});
    EXPECT_EQ(departments().size(), 5);

    // The refused question left 00000002 selected, so the click needs no new selection.
    b->SpeedButton4Click(); // yes
    EXPECT_EQ(departments(), (QStringList{"00000001=A", "000000010001=A1", "0000000100010001=A11"}));
    EXPECT_FALSE(b->selectCode("00000002"));

    run("delete from sp_ryb");
    b->selectCode("0000");
    b->SpeedButton4Click();
    EXPECT_TRUE(departments().isEmpty());
    EXPECT_EQ(b->model().item(0)->rowCount(), 0);
    EXPECT_EQ(b->model().item(0)->text(), "部门信息");
}

TEST_F(TreeRegisterTest, VanishedEntriesAreReported)
{
    run("insert into sp_bmb values ('00000001', 'A')");
    auto w = open();
    // Deleted after the window was opened, so the tree still shows a node whose row is gone.
    run("delete from sp_bmb");
    auto *b = w->frame();
    add(b, "00000001", "B", false);
    add(b, "00000001", "C", true);
    // The rename works on the node that the last add() selected; with it the beside, below and
    // rename buttons have each reported the loss once.
    b->Edit1->setText("D");
    b->SpeedButton3Click();
    EXPECT_EQ(rec().texts(), QStringList(3, "您选中的部门信息可能被删除掉了,请重新打开此界面!"));
    EXPECT_TRUE(departments().isEmpty());
}

TEST_F(TreeRegisterTest, RightsHideTheButtonsOfOtherOperators)
{
    cur_user.czybh = "00001";
    cur_user.czyqx = "03a1f2k1z_1/03a1f2k2z_2/03a1f2k3z_2/";
    auto w = open();
    auto *b = w->frame();
    // The window is never shown, so isVisible() would be false for every button; isHidden() tells
    // only whether a button was hidden explicitly.
    EXPECT_TRUE(b->SpeedButton1->isHidden());
    EXPECT_TRUE(b->SpeedButton2->isHidden());
    EXPECT_FALSE(b->SpeedButton3->isHidden());
    EXPECT_FALSE(b->SpeedButton4->isHidden());
    EXPECT_FALSE(b->SpeedButton_help->isHidden());
}

TEST_F(TreeRegisterTest, SuggestionsFillTheNameBox)
{
    run("insert into sp_flb values ('00000001', 'O''Neil 饮料'), ('00000002', '食品')");
    Tsp_fl_frm w;
    auto *b = w.frame();
    // The typed quote must reach the search as plain text, and the match is found inside the name
    // and without regard to case: 'n finds O'Neil.
    b->Edit1->setText("'n");
    EXPECT_TRUE(b->Edit1KeyDown(Qt::Key_F1));
    EXPECT_TRUE(b->DBGridEh1->isVisibleTo(b));
    EXPECT_TRUE(b->Edit1KeyDown(Qt::Key_Return));
    EXPECT_EQ(b->Edit1->text(), "O'Neil 饮料");
    EXPECT_FALSE(b->DBGridEh1->isVisibleTo(b));
    b->Edit1->setText("无此");
    b->Edit1KeyDown(Qt::Key_F1);
    EXPECT_FALSE(b->DBGridEh1->isVisibleTo(b));
}

TEST_F(TreeRegisterTest, PickerReturnsTheChosenEntryOrEmptyForTheRoot)
{
    run("insert into sp_bmb values ('00000001', 'A'), ('000000010001', 'A1')");
    // The hooks below need the concrete picker while run() is executing; the guard owns it and
    // frees it even when an ASSERT ends the test early.
    auto *picker = new Tsp_bmselect_frm;
    std::unique_ptr<Tsp_bmselect_frm> guard(picker);

    rec().onModal = [&](QDialog *) {
        picker->frame()->selectCode("000000010001");
        picker->SpeedButton6Click();
        return 1;
    };
    picker->run();
    auto bm = picker->answer<Tsp_bm>();
    ASSERT_TRUE(bm);
    EXPECT_EQ(bm->bmbh, "000000010001");
    EXPECT_EQ(bm->bmmc, "A1");

    // Choosing the root is still an answer, one with an empty code and name. Escape, in the third
    // showing, leaves no answer at all, not even the one from the showing before.
    rec().onModal = [&](QDialog *) {
        picker->frame()->selectCode("0000");
        picker->SpeedButton6Click();
        return 1;
    };
    picker->run();
    bm = picker->answer<Tsp_bm>();
    ASSERT_TRUE(bm);
    EXPECT_EQ(bm->bmbh, "");
    EXPECT_EQ(bm->bmmc, "");

    rec().onModal = [&](QDialog *) {
        picker->frame()->Edit1KeyDown(Qt::Key_Escape); // closes without a choice
        return 0;
    };
    picker->run();
    EXPECT_FALSE(picker->answered());
    // The selection survives between showings.
    EXPECT_EQ(picker->frame()->selectedCode(), "0000");
}

} // namespace
