// The settings windows of the purchase families and the option rows they keep.
#include "shell/cur_sz.h"
#include "support/admin_fixture.h"
#include "support/ui.h"

#include "platform/dataset/dataset.h"
#include "platform/grid/datagrid.h"
#include "purchase/sp_cgddglsz.h"
#include "purchase/sp_cgjhglsz.h"
#include "purchase/sp_cgsqglsz.h"
#include "shell/sp_doc_settings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>

namespace {

// The tests drive the purchase settings dialogs against a seeded database. Each test that saves
// opens a dialog with FormShow, which loads the stored options, then changes controls found by
// object name and saves with SpeedButton1Click. The outcome is read from the messages that rec()
// collects and from the sp_kdszb rows that family() returns, and in some tests also from
// DocSettings or a second dialog. FormShow comes before any edit, so that loading cannot overwrite
// what the test entered.
class PurchaseSettingsTest : public qvtest::AdminDbTest {
protected:
    void SetUp() override
    {
        AdminDbTest::SetUp();
        // R02 carries ryty 'Y' and serves as the stopped handler, while R01 is the one that can be
        // saved. R99, used further down, is absent on purpose.
        run("insert into sp_ryb (rybh, ryxm, ryty) values ('R01', '李四', 'N'), ('R02', '王五', 'Y')");
        run("insert into sp_wldwb (wldwbh, wldwmc, ty) values ('G01', '大华公司', 'N')");
        // The refusal test enters 季结, so that name must stay out of this list.
        run("insert into sp_jzfsb (jzfs) values ('月结'), ('现金')");
        run("insert into sp_ckb (ckbh, ckmc) values ('CK0001', '总仓')");
    }
    // Gives each option row whose key starts with the prefix as "gjz=mc=bt=sz=cs", in key order,
    // so expected lists must be sorted by key. A null sz or cs shows as "~", which keeps it apart
    // from an empty string. A longer prefix such as "cgjhgl_zk" narrows the result to one option.
    QStringList family(const QString &prefix)
    {
        // Only %1 is replaced by arg(); the percent sign after it stays as the LIKE wildcard. An
        // underscore in the prefix is not escaped here, so it matches any one character.
        return rows(QStringLiteral("select gjz, mc, bt, coalesce(sz, '~'), coalesce(cs, '~') from sp_kdszb "
                                   "where gjz like '%1%' order by gjz")
                        .arg(prefix));
    }
};

TEST_F(PurchaseSettingsTest, DefaultsWriteNoRowAndDropTheFamilysOldRows)
{
    // One row belongs to the receipt family under test and two to other families, so the save can
    // be seen to remove the first and leave the others.
    run("insert into sp_kdszb (gjz, mc, bt, sz) values ('cgjhgl_dj', '单价', 'N', '5'), "
        "('cgddgl_dj', '单价', 'N', '6'), ('txm_dj', '单价', 'N', '1')");
    Tsp_cgjhglsz_frm dlg;
    dlg.FormShow();
    EXPECT_TRUE(dlg.radioButton("RadioButton5")->isChecked());
    // Moves the price source from the stored 5 to its default. With the discount rule and the
    // quantity also at their defaults, the save has nothing to write and must delete the old row.
    dlg.radioButton("RadioButton2")->setChecked(true);
    EXPECT_TRUE(dlg.radioButton("RadioButton21")->isChecked());
    EXPECT_EQ(dlg.lineEdit("Edit92")->text(), "0");
    dlg.SpeedButton1Click();
    EXPECT_EQ(rec().texts(), QStringList{"数据保存成功!"});
    EXPECT_EQ(family("cgjhgl_"), QStringList{});
    // other windows' rows stay, and "_" in a prefix is no wildcard
    EXPECT_EQ(rows("select gjz from sp_kdszb order by gjz"), (QStringList{"cgddgl_dj", "txm_dj"}));
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
}

// 默认项 shows who and where first, then the quantity, then tax rate,
// settlement and currency, one box a line; the tab order goes the same way.
TEST_F(PurchaseSettingsTest, DefaultsGroupShowsTheQuantityAfterThePartner)
{
    // Reads the object names in grid column 1 from top to bottom, then collects the same names in
    // tab order, and expects both lists to agree. The returned list lets the caller check the
    // order itself.
    auto order = [](QDialog &dlg) {
        auto *grid = static_cast<QGridLayout *>(dlg.findChild<QGroupBox *>("GroupBox3")->layout());
        QStringList byLine, byTab;
        for (int line = 0; line < grid->rowCount(); ++line)
            if (QLayoutItem *item = grid->itemAtPosition(line, 1))
                byLine << item->widget()->objectName();
        // The focus chain is a ring, so the walk ends when it comes back to the dialog. Widgets
        // outside column 1, such as check boxes, are passed over.
        for (QWidget *w = dlg.nextInFocusChain(); w != &dlg; w = w->nextInFocusChain())
            if (byLine.contains(w->objectName()))
                byTab << w->objectName();
        EXPECT_EQ(byTab, byLine);
        return byLine;
    };
    Tsp_cgjhglsz_frm receipt;
    EXPECT_EQ(order(receipt),
              (QStringList{"Edit1", "ComboBox120", "Edit3", "Edit92", "Edit91", "ComboBox2", "ComboBox93"}));
    Tsp_cgsqglsz_frm requisition;
    EXPECT_EQ(order(requisition),
              (QStringList{"Edit1", "Edit25", "Edit3", "Edit92", "Edit91", "ComboBox2", "ComboBox93"}));
}

TEST_F(PurchaseSettingsTest, EveryOptionRoundTripsThroughRowsAndReader)
{
    Tsp_cgjhglsz_frm dlg;
    dlg.FormShow();
    dlg.checkBox("CheckBox1")->setChecked(true);
    dlg.lineEdit("Edit1")->setText("R01");
    dlg.comboBox("ComboBox120")->setEditText("总仓");
    dlg.lineEdit("Edit3")->setText("G01");
    dlg.checkBox("CheckBox4")->setChecked(true);
    // 1000 is the highest tax rate accepted; the refusal test shows 1000.01 being turned down.
    dlg.lineEdit("Edit91")->setText("1000");
    dlg.checkBox("CheckBox6")->setChecked(true);
    dlg.lineEdit("Edit92")->setText("3");
    dlg.radioButton("RadioButton20")->setChecked(true);
    dlg.radioButton("RadioButton22")->setChecked(true);
    // The discount option fills two columns: the rule 2 goes to sz and this 0.5 goes to cs, giving
    // "cgjhgl_zk=折扣=Y=2=0.5".
    dlg.lineEdit("Edit22")->setText("0.5");
    dlg.checkBox("CheckBox53")->setChecked(true);
    dlg.radioButton("RadioButton9")->setChecked(true);
    dlg.radioButton("RadioButton11")->setChecked(true);
    dlg.SpeedButton1Click();
    ASSERT_EQ(rec().texts(), QStringList{"数据保存成功!"});
    EXPECT_EQ(dlg.lineEdit("Edit2")->text(), "李四");
    // An option that is only marked as required still gets a row, though it has no default value.
    // For such rows jzfs keeps an empty sz and lxr a null one, hence "Y==~" against "Y=~=~".
    EXPECT_EQ(family("cgjhgl_"), (QStringList{
                                     "cgjhgl_bcwdjh=保存完单据后=N=2=~",
                                     "cgjhgl_ckmc=入库仓库=N=总仓=~",
                                     "cgjhgl_cw=付款=N=1=~",
                                     "cgjhgl_dj=单价=N=8=~",
                                     "cgjhgl_gbwz=光标位置=N=2=~",
                                     "cgjhgl_hsl=税率(%)=N=1000=~",
                                     "cgjhgl_jbr=经办人=Y=R01=~",
                                     "cgjhgl_jzfs=结帐方式=Y==~",
                                     "cgjhgl_lxr=联系人=Y=~=~",
                                     "cgjhgl_sl=数量=N=3=~",
                                     "cgjhgl_wldw=供应商=N=G01=~",
                                     "cgjhgl_zk=折扣=Y=2=0.5",
                                 }));

    // The reader takes the family prefix once and is then asked for the short key, so "jbr" here
    // is the row cgjhgl_jbr.
    const qv::DocSettings s = qv::DocSettings::load(db(), QStringLiteral("cgjhgl_"));
    EXPECT_TRUE(s.required("jbr"));
    EXPECT_FALSE(s.required("wldw"));
    EXPECT_EQ(s.value("wldw"), "G01");
    EXPECT_EQ(s.priceSource(), "8");
    EXPECT_EQ(s.discountRule(), "2");
    EXPECT_EQ(s.uniformDiscount(), "0.5");
    EXPECT_FALSE(s.paymentOn());
    EXPECT_EQ(s.cursorStart(), "2");
    EXPECT_EQ(s.afterSave(), "2");
    EXPECT_EQ(s.defaultQuantity(), "3");

    // A second dialog has only the stored rows to go by. The names in Edit2 and Edit4 are not in
    // those rows, which hold the codes R01 and G01, so they must be looked up again on loading.
    Tsp_cgjhglsz_frm again;
    again.FormShow();
    EXPECT_TRUE(again.checkBox("CheckBox1")->isChecked());
    EXPECT_EQ(again.lineEdit("Edit2")->text(), "李四");
    EXPECT_EQ(again.lineEdit("Edit4")->text(), "大华公司");
    EXPECT_EQ(again.comboBox("ComboBox120")->currentText(), "总仓");
    EXPECT_TRUE(again.checkBox("CheckBox6")->isChecked());
    EXPECT_TRUE(again.radioButton("RadioButton20")->isChecked());
    EXPECT_TRUE(again.radioButton("RadioButton22")->isChecked());
    EXPECT_TRUE(again.lineEdit("Edit22")->isEnabled());
    EXPECT_EQ(again.lineEdit("Edit22")->text(), "0.5");
    EXPECT_TRUE(again.checkBox("CheckBox53")->isChecked());
    EXPECT_TRUE(again.radioButton("RadioButton9")->isChecked());
    EXPECT_TRUE(again.radioButton("RadioButton11")->isChecked());
}

TEST_F(PurchaseSettingsTest, RefusalsWriteNothing)
{
    // The setter takes the base dialog class and reaches controls by name, so a case is not tied
    // to one family's window.
    struct Case {
        const char *what;
        std::function<void(qv::docs::DocSettingsDialog &)> set;
        QString message;
    };
    // Each case breaks a single rule, and the numeric ones sit just past a limit where there is
    // one, such as 1000.01 or 1000001. The discount cases also select RadioButton22, the rule that
    // goes with the value in Edit22.
    const QList<Case> cases{
        {"stopped handler", [](auto &d) { d.lineEdit("Edit1")->setText("R02"); }, "这个人员信息已经被停用,不能再用!"},
        {"unknown handler", [](auto &d) { d.lineEdit("Edit1")->setText("R99"); }, "人员信息中没有这个人员编号!"},
        {"unknown supplier", [](auto &d) { d.lineEdit("Edit3")->setText("G99"); }, "供应商信息中没有这个供应商编号!"},
        {"tax rate", [](auto &d) { d.lineEdit("Edit91")->setText("1000.01"); }, "税率(%)不能大于1000!"},
        {"tax text", [](auto &d) { d.lineEdit("Edit91")->setText("abc"); }, "您输入的不是小数类型的税率(%)!"},
        {"settlement", [](auto &d) { d.comboBox("ComboBox2")->setEditText("季结"); }, "没有这个结帐方式,请从下拉框中选择!"},
        {"order quantity", [](auto &d) { d.lineEdit("Edit92")->setText("-1"); }, "数量不能小于零!"},
        {"too many", [](auto &d) { d.lineEdit("Edit92")->setText("1000001"); }, "输入的数量太大了!"},
        {"discount high", [](auto &d) { d.radioButton("RadioButton22")->setChecked(true); d.lineEdit("Edit22")->setText("1.5"); },
         "折扣应在0到1之间,不能大于1!"},
        {"discount low", [](auto &d) { d.radioButton("RadioButton22")->setChecked(true); d.lineEdit("Edit22")->setText("-0.1"); },
         "折扣应在0到1之间,不能小于零!"},
        {"discount text", [](auto &d) { d.radioButton("RadioButton22")->setChecked(true); d.lineEdit("Edit22")->setText("x"); },
         "折扣应在0到1之间,您输入的不是小数类型的折扣!"},
        {"discount empty", [](auto &d) { d.radioButton("RadioButton22")->setChecked(true); d.lineEdit("Edit22")->clear(); }, "折扣不能为空!"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // The recorder outlives each pass of the loop, and the texts are compared as a whole list,
        // so messages of the previous case must go first.
        rec().messages.clear();
        Tsp_cgddglsz_frm dlg;
        dlg.FormShow();
        dlg.radioButton("RadioButton5")->setChecked(true); // would be written if the check passed
        c.set(dlg);
        dlg.SpeedButton1Click();
        EXPECT_EQ(rec().texts(), QStringList{c.message});
        // The valid price source chosen above must be missing too, which shows that a refusal
        // stops the whole save and not just the bad option.
        EXPECT_EQ(family("cgddgl_"), QStringList{});
        EXPECT_NE(dlg.result(), QDialog::Accepted);
    }
}

TEST_F(PurchaseSettingsTest, ReceiptNegativeQuantityAsksFirst)
{
    // Sets the quantity format that turns the entered -5 into the stored -5.00.
    cur_sz.sl = QStringLiteral("0.00");
    Tsp_cgjhglsz_frm dlg;
    dlg.FormShow();
    dlg.lineEdit("Edit92")->setText("-5");
    // The answer is queued before the click because the question is asked during the save. After a
    // "no" the dialog keeps -5, so the second click repeats the same save with a "yes".
    rec().answers = {false};
    dlg.SpeedButton1Click();
    EXPECT_EQ(rec().texts(), QStringList{"输入的数量为负数,代表商品出库,是否真的要保存?"});
    EXPECT_EQ(family("cgjhgl_"), QStringList{});
    rec().messages.clear();
    rec().answers = {true};
    dlg.SpeedButton1Click();
    EXPECT_EQ(family("cgjhgl_"), QStringList{"cgjhgl_sl=数量=N=-5.00=~"});

    // "0" is the default; "0.00" (the same number, formatted) is kept as a row
    Tsp_cgsqglsz_frm req;
    req.FormShow();
    req.lineEdit("Edit92")->setText("0.00");
    req.SpeedButton1Click();
    EXPECT_EQ(family("cgsqgl_"), QStringList{"cgsqgl_sl=数量=N=0.00=~"});
}

TEST_F(PurchaseSettingsTest, HiddenDiscountStoresNoRuleAndAdjustsTheListGrids)
{
    qv::Dataset rows;
    // The grid needs only fields and columns for this test, so the dataset stays without records.
    for (const char *f : {"djbh", "kdrq", "wldwmc", "zk", "ze"})
        rows.addField(QLatin1String(f), qv::FieldType::String);
    rows.createDataset();
    qv::DataGrid headers;
    headers.setDataset(&rows);
    for (const char *f : {"djbh", "kdrq", "wldwmc", "zk", "ze"})
        headers.addColumn(QLatin1String(f));
    headers.setFrozenColumns(2);

    Tsp_cgjhglsz_frm dlg;
    // Handed over before the save, which hides the zk column in this grid. The second grid may be
    // null.
    dlg.setListGrids(&headers, nullptr);
    dlg.FormShow();
    dlg.radioButton("RadioButton24")->setChecked(true);
    dlg.checkBox("CheckBox33")->setChecked(true);
    dlg.CheckBox33Click();
    EXPECT_FALSE(dlg.radioButton("RadioButton24")->isEnabled());
    EXPECT_FALSE(dlg.lineEdit("Edit22")->isEnabled());
    dlg.SpeedButton1Click();
    // The rule picked with RadioButton24 is not kept: a hidden discount is stored as rule 1 with a
    // discount of 1, and bt 'N' marks it as hidden.
    EXPECT_EQ(family("cgjhgl_zk"), QStringList{"cgjhgl_zk=折扣=N=1=1"});
    EXPECT_FALSE(headers.columnByField("zk")->isVisible());
    // The hidden zk is the fourth column, outside the two frozen ones, so the frozen count must
    // not change.
    EXPECT_EQ(headers.frozenColumns(), 2);
    const qv::DocSettings s = qv::DocSettings::load(db(), QStringLiteral("cgjhgl_"));
    EXPECT_FALSE(s.discountShown());
    EXPECT_EQ(s.discountRule(), "1");

    Tsp_cgjhglsz_frm again;
    again.FormShow();
    EXPECT_TRUE(again.checkBox("CheckBox33")->isChecked());
    EXPECT_TRUE(again.radioButton("RadioButton21")->isChecked());
    EXPECT_FALSE(again.radioButton("RadioButton21")->isEnabled());
}

TEST_F(PurchaseSettingsTest, RequisitionDepartmentDefault)
{
    run("insert into sp_bmb (bmbh, bmmc) values ('00000001', '采购部')");
    run("insert into sp_kdszb (gjz, mc, bt, sz) values ('cgsqgl_sqbm', '申请部门', 'N', '00000001')");
    Tsp_cgsqglsz_frm dlg;
    dlg.FormShow();
    // The box shows the department's name while code() holds the stored number. The save must
    // write the number back, not the name.
    EXPECT_EQ(dlg.lineEdit("Edit25")->text(), "采购部");
    EXPECT_EQ(dlg.code("sqbm"), "00000001");
    // The lookups return null for a control the window does not have; the requisition lacks these
    // two, which the receipt window has.
    EXPECT_EQ(dlg.checkBox("CheckBox53"), nullptr);
    EXPECT_EQ(dlg.comboBox("ComboBox120"), nullptr);
    dlg.SpeedButton1Click();
    EXPECT_EQ(family("cgsqgl_"), QStringList{"cgsqgl_sqbm=申请部门=N=00000001=~"});

    // a department that no longer exists loads as none and the default is dropped
    run("delete from sp_bmb");
    Tsp_cgsqglsz_frm again;
    again.FormShow();
    EXPECT_EQ(again.lineEdit("Edit25")->text(), "");
    again.SpeedButton1Click();
    EXPECT_EQ(family("cgsqgl_"), QStringList{});
}

} // namespace
