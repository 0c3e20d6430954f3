// Warehouses, currencies and member levels: what they add to the flat frame.
#include "registers_fixture.h"

#include "registers/sp_bbyhl.h"
#include "registers/sp_ck.h"
#include "registers/sp_bm.h"
#include "registers/sp_hydj.h"
#include "shell/cur_user.h"

#include <QComboBox>
#include <QLineEdit>

namespace {

// Drives the warehouse, currency and member-level registers through their own list, edit, query
// and picker windows, then checks the messages shown and the rows left in the tables. A test
// builds a list window, takes its panel from frame() and presses the panel's buttons; edit() puts
// a script into rec().onModal that fills and saves the edit window while it is shown. Two
// subclasses further down override a step of the save to write through a second connection, so
// that a race between workstations happens at the same point each run.
class MoneyStockTest : public RegisterTest {
protected:
    /// Runs the edit window of `list` in mode lx on its current row.
    template <class Edit>
    void edit(qv::FlatRegisterPanel *p, const QString &lx, const std::function<void(Edit *)> &script)
    {
        // The handler holds `script` by reference, so it is good only while this call lasts. The
        // click below shows the window and runs the script before it returns.
        rec().onModal = [&](QDialog *d) {
            auto *w = qobject_cast<Edit *>(d);
            // EXPECT and not ASSERT: the lambda returns an int, and a failed ASSERT returns
            // without a value. The null test below therefore has to stand on its own.
            EXPECT_NE(w, nullptr);
            if (w)
                script(w);
            return 1;
        };
        // Any lx other than "add" presses the change button, which works on the current row, so
        // callers locate the row first.
        if (lx == "add")
            p->SpeedButton2Click();
        else
            p->SpeedButton3Click();
        // Cleared so that a window shown later does not call a handler whose references are gone.
        rec().onModal = nullptr;
    }
};

TEST_F(MoneyStockTest, WarehouseCodesAreDrawnAfterTheHighestAndNamesRefuseSeparators)
{
    Tsp_ck_frm list;
    auto *p = list.frame();
    rec().defaultAnswer = true; // 还要添加数据吗?
    edit<Tsp_ckadd_frm>(p, "add", [](Tsp_ckadd_frm *w) {
        for (const char *name : {"一号库", "二号库", "三号库", "A/B", "A\\B"}) {
            w->Edit1->setText(QString::fromUtf8(name));
            w->SpeedButton1Click();
        }
    });
    // The three saved names each ask once; the two refused ones show only the refusal, which
    // proves the check comes before the question.
    EXPECT_EQ(rec().texts(), (QStringList{"还要添加数据吗?", "还要添加数据吗?", "还要添加数据吗?",
                                          "仓库名称中不能存在特殊符号/与\\!", "仓库名称中不能存在特殊符号/与\\!"}));
    EXPECT_EQ(rows("select ckbh, ckmc from sp_ckb order by ckbh"),
              (QStringList{"CK0001=一号库", "CK0002=二号库", "CK0003=三号库"}));

    run("delete from sp_ckb where ckbh = 'CK0003'");
    // With CK0003 gone the highest code left is CK0002, so CK0003 is handed out again.
    EXPECT_EQ(next_ck_code(db()), "CK0003");
    run("delete from sp_ckb where ckbh = 'CK0001'");
    // The gap at CK0001 is not filled: the highest is still CK0002, and 2 + 1 gives CK0003.
    EXPECT_EQ(next_ck_code(db()), "CK0003");
    run("insert into sp_ckb (ckbh, ckmc) values ('CK9999', 'x')");
    EXPECT_EQ(next_ck_code(db()), "CK10000"); // past CK9999 the numbers keep counting

    // Rename keeps the code; the rule holds for renames too.
    rec().clear();
    // The rows were changed by plain SQL behind the list, so it is loaded again before a row is
    // looked up.
    p->SpeedButton1Click();
    ASSERT_TRUE(p->ADOQuery1.locate("ckmc", {"二号库"}));
    // Two saves in one showing: the first is refused and leaves the window usable, the second goes
    // through.
    edit<Tsp_ckadd_frm>(p, "update", [](Tsp_ckadd_frm *w) {
        w->Edit1->setText("二/号");
        w->SpeedButton1Click();
        w->Edit1->setText("主仓");
        w->SpeedButton1Click();
    });
    // One message for two saves: a successful rename does not ask whether to add more.
    EXPECT_EQ(rec().texts(), QStringList{"仓库名称中不能存在特殊符号/与\\!"});
    EXPECT_EQ(qv::scalar(db(), "select ckbh from sp_ckb where ckmc = '主仓'").toString(), "CK0002");
}

TEST_F(MoneyStockTest, AWarehouseWithStockRowsIsNotDeleted)
{
    run("insert into sp_ckb (ckbh, ckmc) values ('CK0001', '一号库'), ('CK0002', '二号库')");
    // The quantity is 0 on purpose: the existence of a stock row blocks the delete, whatever
    // amount it holds.
    run("insert into sp_spkcb (ckbh, spbh, kcsl) values ('CK0001', 'SP1', 0)");
    Tsp_ckselect_frm picker;
    auto *p = picker.frame();
    ASSERT_NE(p->SpeedButton_help, nullptr);
    p->ADOQuery1.locate("ckbh", {"CK0001"});
    p->SpeedButton4Click();
    EXPECT_EQ(rec().texts(), QStringList{"这个仓库已经有商品库存信息了,不能删除!"});
    p->ADOQuery1.locate("ckbh", {"CK0002"});
    p->SpeedButton4Click();
    // CK0002 has no stock row, so this delete gets as far as the question, and the check below
    // finds the row gone.
    EXPECT_EQ(rec().last(), "真的要删除这条数据吗?");
    EXPECT_EQ(rows("select ckbh from sp_ckb"), QStringList{"CK0001"});

    // The choice is made while the picker is shown, on its current row; CK0001 is the only
    // warehouse left. The record is read from answer() after run() has returned.
    rec().onModal = [&](QDialog *) {
        picker.SpeedButton10Click();
        return 1;
    };
    picker.run();
    const auto ck = picker.answer<Tsp_ck>();
    ASSERT_TRUE(ck);
    EXPECT_EQ(ck->ckbh, "CK0001");
    EXPECT_EQ(ck->ckmc, "一号库");
}

TEST_F(MoneyStockTest, OneBaseCurrencyAndRatesRoundedToFiveDecimals)
{
    Tsp_bbyhl_frm list;
    auto *p = list.frame();
    // One answer for each of the three saves that succeed; the refused steps ask nothing and use
    // none up.
    rec().answers = {true, true, false};
    edit<Tsp_bbyhladd_frm>(p, "add", [&](Tsp_bbyhladd_frm *w) {
        struct Step {
            QString name, flag, rate;
        };
        // The steps go through the checks in order: each refused one passes the check before it
        // and fails the next. The lower-case y is accepted and stored as Y, and 6.8345678 is
        // stored as 6.83457.
        const Step steps[] = {
            {"人民币", "", "1"},          // 本位币不能为空
            {"人民币", "X", "1"},         // not an item
            {"人民币", "y", ""},          // rate empty
            {"人民币", "y", "abc"},       // not a number
            {"人民币", "y", "-0.5"},      // negative
            {"人民币", "y", "1"},         // saved as Y
            {"美元", "Y", "6.8"},         // a second base currency
            {"美元", "N", "6.8345678"},   // saved, rate rounded
            {"欧元", "N", "0"},           // 0 is a rate
        };
        for (const Step &s : steps) {
            w->Edit1->setText(s.name);
            // Typed as text and not picked from the items, so that values outside the drop-down
            // reach the check.
            w->ComboBox2->setEditText(s.flag);
            w->Edit2->setText(s.rate);
            w->SpeedButton1Click();
        }
    });
    EXPECT_EQ(rec().texts(), (QStringList{"本位币不能为空!", "本位币不存在,请从下拉框中选择!", "汇率不能为空!",
                                          "您输入的不是小数类型的汇率!", "汇率不能小于零!", "还要添加数据吗?",
                                          "系统已经设置了[人民币]为本位币了,只能设置一个币别为本位币!",
                                          "还要添加数据吗?", "还要添加数据吗?"}));
    // Ordering by id gives the order of saving, so the three rows line up with the steps that
    // passed.
    EXPECT_EQ(rows("select bbmc, bwb, hl from sp_bbyhlb order by id"),
              (QStringList{"人民币=Y=1", "美元=N=6.83457", "欧元=N=0"}));

    // The base currency may keep its flag under a new name; another may not take it.
    rec().clear();
    p->ADOQuery1.locate("bbmc", {"人民币"});
    // The flag stays Y here, so the check for a second base currency must not count the row being
    // edited.
    edit<Tsp_bbyhladd_frm>(p, "update", [](Tsp_bbyhladd_frm *w) {
        EXPECT_EQ(w->Edit2->text(), "1");
        w->Edit1->setText("RMB");
        w->SpeedButton1Click();
    });
    p->ADOQuery1.locate("bbmc", {"美元"});
    edit<Tsp_bbyhladd_frm>(p, "update", [](Tsp_bbyhladd_frm *w) {
        EXPECT_EQ(w->Edit2->text(), "6.83457");
        w->ComboBox2->setEditText("Y");
        w->SpeedButton1Click();
    });
    // The refusal names RMB, the name saved a moment before, so the holder is looked up afresh.
    // The rename itself gave no message.
    EXPECT_EQ(rec().texts(), QStringList{"系统已经设置了[RMB]为本位币了,只能设置一个币别为本位币!"});
    EXPECT_EQ(rows("select bbmc, bwb from sp_bbyhlb order by id"), (QStringList{"RMB=Y", "美元=N", "欧元=N"}));

    // The query compares the rate exactly.
    rec().onModal = [&](QDialog *d) {
        auto *f = qobject_cast<Tsp_bbyhlfind_frm *>(d);
        f->Edit2->setText("6.83457");
        f->SpeedButton1Click();
        return 0;
    };
    p->SpeedButton5Click();
    ASSERT_EQ(p->ADOQuery1.recordCount(), 1);
    EXPECT_EQ(p->ADOQuery1.str("bbmc"), "美元");
    EXPECT_EQ(p->DBGridEh1->cellText(0, 2), "6.83457");
}

TEST_F(MoneyStockTest, MemberLevelDiscountsLieBetweenZeroAndOne)
{
    Tsp_hydj_frm list;
    auto *p = list.frame();
    rec().defaultAnswer = true;
    edit<Tsp_hydjadd_frm>(p, "add", [](Tsp_hydjadd_frm *w) {
        // The first three are refused, so the fourth is the first 金卡 to be stored, with 0.8888888
        // rounded to 0.88889. Unlike a currency's rate, the discount may be empty and is then
        // stored as null; 0 and 1 are both accepted as limits.
        const std::pair<const char *, const char *> steps[] = {
            {"金卡", "1.01"}, {"金卡", "-0.1"}, {"金卡", "八折"}, {"金卡", "0.8888888"},
            {"银卡", ""},     {"铜卡", "0"},    {"钻石", "1"},
        };
        for (const auto &[name, zk] : steps) {
            w->Edit1->setText(QString::fromUtf8(name));
            w->Edit2->setText(QString::fromUtf8(zk));
            w->SpeedButton1Click();
        }
    });
    // Just the refusals are compared; what follows them in the list comes from the four saves.
    EXPECT_EQ(rec().texts().mid(0, 3),
              (QStringList{"折扣不能大于1!", "折扣不能小于零!", "您输入的不是小数类型的折扣!"}));
    // The null is spelled out to tell an empty discount from 0; the cast gives both arguments of
    // coalesce the same type.
    EXPECT_EQ(rows("select hydj, coalesce(zk::text, 'null') from sp_hydjb order by id"),
              (QStringList{"金卡=0.88889", "银卡=null", "铜卡=0", "钻石=1"}));

    Tsp_hydjselect_frm picker;
    // One picker is run twice, so the second answer must replace the first. The null discount of
    // 银卡 arrives as an empty text.
    for (const auto &[name, zk] : {std::pair{"金卡", "0.88889"}, std::pair{"银卡", ""}}) {
        ASSERT_TRUE(picker.frame()->ADOQuery1.locate("hydj", {QString::fromUtf8(name)}));
        rec().onModal = [&](QDialog *) {
            picker.SpeedButton10Click();
            return 1;
        };
        picker.run();
        const auto level = picker.answer<Tsp_hydj>();
        ASSERT_TRUE(level);
        EXPECT_EQ(level->hydj, QString::fromUtf8(name));
        EXPECT_EQ(level->zk, QString::fromUtf8(zk));
    }

    // The query's discount box is checked, then compared exactly.
    rec().clear();
    rec().onModal = [&](QDialog *d) {
        auto *f = qobject_cast<Tsp_hydjfind_frm *>(d);
        // The 2 is refused and the dialog stays usable for the second try with 0.
        f->Edit2->setText("2");
        f->SpeedButton1Click();
        f->Edit2->setText("0");
        f->SpeedButton1Click();
        return 0;
    };
    p->SpeedButton5Click();
    EXPECT_EQ(rec().texts(), QStringList{"折扣(0到1)不能大于1!"});
    // Only 铜卡 holds 0; the null of 银卡 does not match it.
    ASSERT_EQ(p->ADOQuery1.recordCount(), 1);
    EXPECT_EQ(p->ADOQuery1.str("hydj"), "铜卡");
}

TEST_F(MoneyStockTest, MemberLevelListRightsFirstHundredAndUncheckedDelete)
{
    // 101 levels: the list opens on the first 100 by name, 全部 shows them all
    run("insert into sp_hydjb (hydj, zk) select 'L' || lpad(g::text, 3, '0'), 0.9 from generate_series(1, 101) as g");
    run("insert into sp_wldwb (wldwbh, wldwmc, hydj) values ('M1', '会员甲', 'L001')");
    {
        Tsp_hydj_frm list;
        auto *p = list.frame();
        // Padding to three digits makes the order by name the order by number, so L101 is the
        // level left out.
        ASSERT_EQ(p->ADOQuery1.recordCount(), 100);
        EXPECT_EQ(p->ADOQuery1.str("hydj"), "L001");
        p->SpeedButton1Click();
        EXPECT_EQ(p->ADOQuery1.recordCount(), 101);
        // deleting a level in use asks once and leaves its partners as they are
        ASSERT_TRUE(p->ADOQuery1.locate("hydj", {"L001"}));
        rec().clear();
        p->SpeedButton4Click();
        EXPECT_EQ(rec().texts(), QStringList{"真的要删除这条数据吗?"});
        EXPECT_EQ(rows("select count(*) from sp_hydjb where hydj = 'L001'"), QStringList{"0"});
        EXPECT_EQ(rows("select hydj from sp_wldwb where wldwbh = 'M1'"), QStringList{"L001"});
        EXPECT_EQ(p->ADOQuery1.recordCount(), 100);
    }
    // each right shows its buttons; without k4z a double click opens nothing
    cur_user.czybh = QStringLiteral("00001");
    // Each right ends in a slash, and several are joined in one string. k1z goes with adding, k2z
    // and k3z together with changing and deleting, and k4z with the three buttons tested in the
    // inner loop and the double click.
    const struct {
        const char *rights;
        bool add, change, remove, browse;
    } cases[] = {{"", false, false, false, false},
                 {"03a2f8k1z_2/", true, false, false, false},
                 {"03a2f8k2z_2/03a2f8k3z_2/", false, true, true, false},
                 {"03a2f8k4z_2/", false, false, false, true}};
    for (const auto &c : cases) {
        cur_user.czyqx = QString::fromLatin1(c.rights);
        // Built anew for each case, after the rights are set, so that its buttons reflect them.
        Tsp_hydj_frm list;
        auto *p = list.frame();
        // The list is never shown here, so isVisible() would be false for every button;
        // isVisibleTo() tells whether the button itself is hidden inside the list.
        EXPECT_EQ(p->SpeedButton2->isVisibleTo(&list), c.add) << c.rights;
        EXPECT_EQ(p->SpeedButton3->isVisibleTo(&list), c.change) << c.rights;
        EXPECT_EQ(p->SpeedButton4->isVisibleTo(&list), c.remove) << c.rights;
        for (QToolButton *b : {p->SpeedButton1, p->SpeedButton5, p->SpeedButton82})
            EXPECT_EQ(b->isVisibleTo(&list), c.browse) << c.rights << b->objectName().toStdString();
        rec().clear();
        p->DBGridEh1->doubleClickedRow(0);
        EXPECT_EQ(rec().modalClasses.size(), c.browse ? 1 : 0) << c.rights;
    }
    // cur_user outlives the test, so the user code set for the cases is not left to later ones.
    cur_user.czybh = QStringLiteral("00000");
}

} // namespace

namespace {

/// The warehouse edit window with another workstation adding a warehouse
/// under the code this one has just drawn.
class RacingCkAdd : public Tsp_ckadd_frm {
public:
    QSqlDatabase other;
    // Limits the theft to the first draw; otherwise each newly drawn code would be taken as well
    // and the save could not succeed.
    bool raced = false;

protected:
    void drawCode(QVariantMap &values) override
    {
        // The base class goes first because it puts the drawn code into `values`, which the insert
        // below reads.
        Tsp_ckadd_frm::drawCode(values);
        if (!raced) {
            raced = true;
            qv::exec(other, "insert into sp_ckb (ckbh, ckmc) values (:c, '别处')", {{"c", values.value("ckbh")}});
        }
    }
};

TEST_F(MoneyStockTest, CodesTakenMeanwhileByAnotherWorkstationAreDrawnAgain)
{
    Tsp_ck_frm list;
    // Built by hand, since the list's own add button would not open this subclass. The mode and
    // the list's query are therefore set here, before FormShow().
    RacingCkAdd w;
    w.other = openSecond("ADOConnection_other");
    w.lx = "add";
    w.ADOQuery_gd_temp = &list.frame()->ADOQuery1;
    w.FormShow();
    rec().answers = {false};
    w.Edit1->setText("一号库");
    w.SpeedButton1Click();
    // The first draw gives CK0001, which the other connection inserts at once; the save is refused
    // by the key, draws CK0002 and succeeds.
    EXPECT_EQ(rows("select ckbh, ckmc from sp_ckb order by ckbh"), (QStringList{"CK0001=别处", "CK0002=一号库"}));
    EXPECT_EQ(list.frame()->ADOQuery1.str("ckbh"), "CK0002");

    // A tree code refused by the key once is drawn again.
    run("create sequence steal_seq");
    run(R"(create function steal_code() returns trigger language plpgsql as $$
           begin
             if nextval('steal_seq') = 1 then
               raise unique_violation using message = 'duplicate key value violates unique constraint "sp_bmb_pkey"';
             end if;
             return new;
           end $$)");
    run("create trigger steal before insert on sp_bmb for each row execute function steal_code()");
    Tsp_bm_frm tree;
    tree.frame()->Edit1->setText("销售部");
    tree.frame()->SpeedButton2Click();
    // The trigger refused the insert without storing a row, so the second draw gives 00000001
    // again.
    EXPECT_EQ(rows("select bmbh, bmmc from sp_bmb order by bmbh"), QStringList{"00000001=销售部"});
    // This one question comes from the warehouse save; neither retry shows the user anything.
    EXPECT_EQ(rec().texts(), QStringList{"还要添加数据吗?"});
}

} // namespace

namespace {

/// The currency edit window with another workstation saving its base
/// currency after this window's checks passed.
class RacingBbyhlAdd : public Tsp_bbyhladd_frm {
public:
    QSqlDatabase other;

protected:
    void writeExtras(QVariantMap &values) override
    {
        Tsp_bbyhladd_frm::writeExtras(values);
        // The name differs from the one being saved, so the two rows clash over the base-currency
        // flag alone.
        qv::exec(other, "insert into sp_bbyhlb (bbmc, bwb, hl) values ('港币', 'Y', 0.9)");
    }
};

TEST_F(MoneyStockTest, TwoWorkstationsCannotBothSetABaseCurrency)
{
    Tsp_bbyhl_frm list;
    RacingBbyhlAdd w;
    w.other = openSecond("ADOConnection_other");
    w.ADOQuery_gd_temp = &list.frame()->ADOQuery1;
    w.FormShow();
    w.Edit1->setText("人民币");
    w.ComboBox2->setEditText("Y");
    w.Edit2->setText("1");
    w.SpeedButton1Click();
    // The message names 港币, which was not there when the checks ran, so it can only come from a
    // lookup made after them.
    EXPECT_EQ(rec().texts(), QStringList{"系统已经设置了[港币]为本位币了,只能设置一个币别为本位币!"});
    EXPECT_EQ(rows("select bbmc from sp_bbyhlb"), QStringList{"港币"});
}

} // namespace
