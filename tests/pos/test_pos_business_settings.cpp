// The POS rules of the account set: the pos_ rows of sp_pos_kdszb written
// from page 初始设置 (a default deletes its row) and the button-size dialogs.
#include "shell/cur_sz.h"
#include "support/admin_fixture.h"

#include "pos/sp_qbpossz.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>

namespace {

class BusinessSettingsTest : public qvtest::AdminDbTest {
protected:
    void SetUp() override
    {
        AdminDbTest::SetUp();
        m_sl = cur_sz.sl;
        w = std::make_unique<Tsp_qbpossz_frm>();
        w->FormShow();
    }
    void TearDown() override
    {
        w.reset();
        cur_sz.sl = m_sl;
        AdminDbTest::TearDown();
    }
    QStringList settings()
    {
        // The sort makes the result comparable with a fixed list, and coalesce shows a null cs as
        // "-". A stored discount reads pos_zk=折扣=Y=2=0.85.
        return rows("select gjz, mc, bt, sz, coalesce(cs, '-') from sp_pos_kdszb where gjz like 'pos%' order by gjz");
    }
    void save()
    {
        // Drops earlier messages, so that rec().texts() afterwards holds just what this click
        // showed.
        rec().clear();
        w->SpeedButton10Click();
    }
    std::unique_ptr<Tsp_qbpossz_frm> w;
    QString m_sl;
};

TEST_F(BusinessSettingsTest, EveryChoiceRoundTripsAndDefaultsDeleteTheRows)
{
    // This key shares the pos prefix but belongs to the size dialogs. It is seeded to prove that
    // saving this page leaves it alone.
    run("insert into sp_pos_kdszb (gjz, mc, sz) values ('pos_ansz_w', '按钮大小_长', '120')");
    w->Edit92->setText("2.5");
    w->CheckBox1->setChecked(true);
    w->RadioButton5->setChecked(true);
    w->RadioButton22->setChecked(true);
    w->Edit22->setText("0.85");
    w->RadioButton8->setChecked(true);
    w->RadioButton12->setChecked(true);
    w->RadioButton2->setChecked(true);
    save();
    EXPECT_EQ(rec().texts(), QStringList{"数据保存成功!"});
    // Seven rows come from the page and one is the seed. In the discount row, sz holds the choice
    // 2 and cs the rate typed in Edit22.
    EXPECT_EQ(settings(), (QStringList{"pos_ansz_w=按钮大小_长==120=-", "pos_dj=单价=N=5=-", "pos_gbwz=光标位置=N=1=-",
                                       "pos_jbsj=交班提醒=N=Y=-", "pos_sk_hycz=会员充值-收完款后=N=2=-",
                                       "pos_sk_xssp=销售商品-收完款后=N=2=-", "pos_sl=默认数量=N=2.5=-",
                                       "pos_zk=折扣=Y=2=0.85"}));

    // A fresh page has to take its state from the database, so these checks cannot pass on what w
    // still holds in its widgets.
    Tsp_qbpossz_frm again;
    again.FormShow();
    EXPECT_EQ(again.Edit92->text(), "2.5");
    EXPECT_TRUE(again.CheckBox1->isChecked());
    EXPECT_TRUE(again.RadioButton5->isChecked());
    EXPECT_TRUE(again.RadioButton22->isChecked());
    EXPECT_EQ(again.Edit22->text(), "0.85");
    EXPECT_TRUE(again.Edit22->isEnabled());
    EXPECT_TRUE(again.RadioButton8->isChecked());
    EXPECT_TRUE(again.RadioButton12->isChecked());
    EXPECT_TRUE(again.RadioButton2->isChecked());

    // back to the defaults: the seven rows go, the size key stays; the window stays open
    again.Edit92->setText("1");
    again.CheckBox1->setChecked(false);
    again.RadioButton6->setChecked(true);
    again.RadioButton21->setChecked(true);
    again.RadioButton9->setChecked(true);
    again.RadioButton11->setChecked(true);
    again.RadioButton1->setChecked(true);
    rec().clear();
    again.SpeedButton10Click();
    EXPECT_EQ(rec().texts(), QStringList{"数据保存成功!"});
    EXPECT_EQ(settings(), QStringList{"pos_ansz_w=按钮大小_长==120=-"});
}

TEST_F(BusinessSettingsTest, HiddenDiscountStoresRuleOneAndReopensAtTheDefaults)
{
    // Chosen before CheckBox33 is ticked, to show that hiding the discount overrides the choice:
    // the row gets sz 1 and cs 1. That row must exist although the choice is the default one,
    // because its bt N is what ticks CheckBox33 again on reopening.
    w->RadioButton23->setChecked(true);
    w->CheckBox33->setChecked(true);
    EXPECT_FALSE(w->RadioButton23->isEnabled());
    save();
    EXPECT_EQ(settings(), QStringList{"pos_zk=折扣=N=1=1"});
    Tsp_qbpossz_frm again;
    again.FormShow();
    EXPECT_TRUE(again.CheckBox33->isChecked());
    EXPECT_TRUE(again.RadioButton21->isChecked());
    EXPECT_FALSE(again.RadioButton21->isEnabled());
    EXPECT_FALSE(again.Edit22->isEnabled());
}

TEST_F(BusinessSettingsTest, DefaultQuantityFollowsTheQuantityFormat)
{
    // The default is recognised by its formatted text. "1.0" becomes "1" under 0.## and needs no
    // row, but "1.00" under 0.00 is stored. An empty box counts as 1, and 1000000 is still
    // accepted. The cases share one database, so the third also proves that the row of the second
    // is deleted.
    struct Case {
        const char *format, *typed, *shown;
        QStringList rows;
    };
    const Case cases[] = {
        {"0.##", "1.0", "1", {}},
        {"0.00", "1.0", "1.00", {"pos_sl=默认数量=N=1.00=-"}},
        {"0.##", "", "1", {}},
        {"0.##", "1000000", "1000000", {"pos_sl=默认数量=N=1000000=-"}},
    };
    for (const Case &c : cases) {
        // The page is already open from SetUp, so the result follows the format in force when
        // saving.
        cur_sz.sl = QString::fromUtf8(c.format);
        w->Edit92->setText(QString::fromUtf8(c.typed));
        save();
        EXPECT_EQ(rec().texts(), QStringList{"数据保存成功!"}) << c.format << " " << c.typed;
        EXPECT_EQ(w->Edit92->text(), QString::fromUtf8(c.shown)) << c.format << " " << c.typed;
        EXPECT_EQ(settings(), c.rows) << c.format << " " << c.typed;
    }
}

TEST_F(BusinessSettingsTest, RefusalsWriteNothing)
{
    // The quantity is checked before the rate: the first three cases also leave the rate empty,
    // yet show the quantity message alone. A quantity below the lower limit is refused outright,
    // without the question a smaller negative one gets.
    struct Case {
        const char *quantity, *rate, *message;
    };
    const Case cases[] = {
        {"abc", "", "您输入的不是小数类型的默认数量!"},
        {"-1000001", "", "输入的默认数量太小了!"},
        {"1000001", "", "输入的默认数量太大了!"},
        {"1", "", "折扣不能为空!"},
        {"1", "x", "折扣应在0到1之间,您输入的不是小数类型的折扣!"},
        {"1", "-0.1", "折扣应在0到1之间,不能小于零!"},
        {"1", "1.01", "折扣应在0到1之间,不能大于1!"},
    };
    // This choice takes its rate from Edit22, which the last four cases fill wrongly.
    w->RadioButton22->setChecked(true);
    for (const Case &c : cases) {
        w->Edit92->setText(QString::fromUtf8(c.quantity));
        w->Edit22->setText(QString::fromUtf8(c.rate));
        save();
        EXPECT_EQ(rec().texts(), QStringList{QString::fromUtf8(c.message)}) << c.message;
    }
    EXPECT_EQ(settings(), QStringList{});

    // a negative quantity asks; No stores nothing, Yes stores it
    w->Edit22->setText("1");
    w->Edit92->setText("-5");
    rec().clear();
    rec().answers = {false};
    w->SpeedButton10Click();
    EXPECT_EQ(rec().texts(), QStringList{"输入的默认数量为负数,代表商品入库,是否真的要保存?"});
    EXPECT_EQ(settings(), QStringList{});
    rec().clear();
    rec().answers = {true};
    w->SpeedButton10Click();
    // A rate of 1 is within range, and choice 2 is stored even with it, since only the default
    // choice goes without a row.
    EXPECT_EQ(settings(), (QStringList{"pos_sl=默认数量=N=-5=-", "pos_zk=折扣=Y=2=1"}));
}

TEST_F(BusinessSettingsTest, AFailedWriteKeepsEveryRow)
{
    // Unticking CheckBox1 below asks for this row to be deleted, so finding it after the failed
    // save shows that the save is all or nothing.
    run("insert into sp_pos_kdszb (gjz, mc, bt, sz) values ('pos_jbsj', '交班提醒', 'N', 'Y')");
    // Only pos_zk raises. Other keys pass through "return new", as a null from a before-row
    // trigger would silently skip the write.
    run("create function no_zk() returns trigger language plpgsql as $$ begin"
        " if new.gjz = 'pos_zk' then raise exception 'no'; end if; return new; end $$");
    run("create trigger no_zk before insert or update on sp_pos_kdszb for each row execute function no_zk()");
    w->Edit92->setText("3");
    w->CheckBox1->setChecked(false);
    // Makes the save write a pos_zk row, which sets off the trigger; the new quantity 3 must then
    // not be stored either.
    w->RadioButton24->setChecked(true);
    save();
    EXPECT_EQ(rec().texts(), QStringList{"保存数据时出现错误!"});
    EXPECT_EQ(settings(), QStringList{"pos_jbsj=交班提醒=N=Y=-"});
}

TEST_F(BusinessSettingsTest, SizeDialogsCheckTheBoxesAndWriteBothKeys)
{
    // The width goes into Edit1, which the messages call 长度, and the height into Edit2, called 宽度.
    // Both kinds of dialog share the limits: 24 and 301 are refused, as are empty, non-numeric and
    // fractional texts.
    struct Case {
        Tsp_qbpossz_andx_frm::Kind kind;
        const char *width, *height, *message;
    };
    const Case cases[] = {
        {Tsp_qbpossz_andx_frm::Buttons, "", "100", "按钮长度不能为空!"},
        {Tsp_qbpossz_andx_frm::Buttons, "1a", "100", "您输入的不是整数类型的按钮长度!"},
        {Tsp_qbpossz_andx_frm::Buttons, "24", "100", "按钮长度不能小于25!"},
        {Tsp_qbpossz_andx_frm::PaymentTypes, "301", "100", "按钮长度不能大于300!"},
        {Tsp_qbpossz_andx_frm::PaymentTypes, "100", "", "按钮宽度不能为空!"},
        {Tsp_qbpossz_andx_frm::PaymentTypes, "100", "2.5", "您输入的不是整数类型的按钮宽度!"},
        {Tsp_qbpossz_andx_frm::Buttons, "100", "24", "按钮宽度不能小于25!"},
        {Tsp_qbpossz_andx_frm::Buttons, "100", "301", "按钮宽度不能大于300!"},
    };
    for (const Case &c : cases) {
        Tsp_qbpossz_andx_frm d(c.kind);
        ASSERT_TRUE(d.load());
        d.Edit1->setText(QString::fromUtf8(c.width));
        d.Edit2->setText(QString::fromUtf8(c.height));
        rec().clear();
        d.SpeedButton1Click();
        EXPECT_EQ(rec().texts(), QStringList{QString::fromUtf8(c.message)}) << c.message;
    }
    EXPECT_EQ(settings(), QStringList{});

    // an existing row keeps its other columns; the sample follows the stored sizes
    run("insert into sp_pos_kdszb (gjz, mc, bt, sz, cs) values ('pos_sklb_h', 'old', 'Y', '40', 'c')");
    // Only the height key is stored, so the width box falls back to 100 while the height box shows
    // 40.
    Tsp_qbpossz_andx_frm types(Tsp_qbpossz_andx_frm::PaymentTypes);
    ASSERT_TRUE(types.load());
    EXPECT_EQ(types.Edit1->text(), "100");
    EXPECT_EQ(types.Edit2->text(), "40");
    EXPECT_EQ(types.Panel33->height(), 40);
    // The leading space is dropped before storing, and 300 and 25 are the outermost sizes
    // accepted.
    types.Edit1->setText(" 300");
    types.Edit2->setText("25");
    rec().clear();
    types.SpeedButton1Click();
    EXPECT_EQ(rec().texts(), QStringList{"保存成功!"});
    // The existing row gets a new mc and sz but keeps bt Y and cs c; the missing width row is
    // inserted without a cs.
    EXPECT_EQ(settings(), (QStringList{"pos_sklb_h=收款类别_宽=Y=25=c", "pos_sklb_w=收款类别_长==300=-"}));

    // the second key fails: neither changes
    run("create function no_h() returns trigger language plpgsql as $$ begin"
        " if new.gjz = 'pos_ansz_h' then raise exception 'height refused'; end if; return new; end $$");
    run("create trigger no_h before insert or update on sp_pos_kdszb for each row execute function no_h()");
    Tsp_qbpossz_andx_frm buttons(Tsp_qbpossz_andx_frm::Buttons);
    ASSERT_TRUE(buttons.load());
    buttons.Edit1->setText("80");
    rec().clear();
    buttons.SpeedButton1Click();
    ASSERT_EQ(rec().texts().size(), 1);
    // Only the start of the message and the trigger's own text are compared, because the database
    // may add its own wording around them.
    EXPECT_TRUE(rec().texts().front().startsWith("更新出错,")) << rec().texts().front().toStdString();
    EXPECT_TRUE(rec().texts().front().contains("height refused"));
    // No pos_ansz row existed before, so a count of 0 means that the width 80 was not kept without
    // its height.
    EXPECT_EQ(rows("select count(*) from sp_pos_kdszb where gjz like 'pos_ansz%'"), QStringList{"0"});
}

} // namespace
