// The sales return list's query dialog and settings window on a real database.
#include "sales/sales_fixture.h"

#include "platform/dataset/dataset.h"
#include "sales/sp_xsthglfind.h"
#include "sales/sp_xsthglsz.h"
#include "shell/checked_date_edit.h"
#include "shell/sp_public_unit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>

#include <functional>

namespace {

// Checks the return list's two dialogs against real tables. SetUp adds a second warehouse and
// three documents that differ in number prefix, date, warehouse and due date, so a condition can
// be judged by the document numbers it leaves. The query dialog hands its SQL and parameters to a
// callback that runs them through numbers(); the settings window is judged by the sp_kdszb rows
// its save leaves. Both tests compare the full message list in rec(), so it is cleared between
// steps.
class ReturnListDialogs : public SalesDb {
protected:
    void SetUp() override
    {
        SalesDb::SetUp();
        run("insert into sp_ckb (ckbh, ckmc) values ('02', '二仓库');"
            "insert into sp_xschb (djbh, kdrq, ckbh, ckmc, wldwbh, wldwmc, fkqx) values"
            " ('XT2612010001', '2026-12-01', '01', '主仓库', 'K01', '大华商店', '2027-01-15'),"
            " ('XC2612020001', '2026-12-02', '01', '主仓库', 'K01', '大华商店', null),"
            " ('XT2612310001', '2026-12-31 23:30', '02', '二仓库', 'K03', '远方客户', null);");
    }
};

struct QueryCase {
    const char *name;
    std::function<void(qv::docs::DocQueryDialog &)> fill;
    // Compared as an ordered list: the later return has to come first.
    QStringList expected;
};

} // namespace

// XT returns only; the receiving warehouse as one name or a list; the
// return date and the payment due date as ranges.
TEST_F(ReturnListDialogs, QueryConditions)
{
    const QList<QueryCase> cases = {
        {"nothing: XT returns only", [](auto &) {}, {"XT2612310001", "XT2612010001"}},
        {"one warehouse", [](auto &d) { d.comboBox("ComboBox120")->setCurrentText("二仓库"); }, {"XT2612310001"}},
        {"none of a list", [](auto &d) { d.comboBox("ComboBox120")->setCurrentText("\\二仓库\\"); },
         {"XT2612010001"}},
        {"the whole last day",
         [](auto &d) {
             // The date carries no time, yet the return stamped 23:30 on that day must be found;
             // an upper bound at midnight would lose XT2612310001.
             d.dateBox("DateTimePicker2")->setDate(QDate(2026, 12, 31));
             d.dateBox("DateTimePicker2")->setChecked(true);
         },
         {"XT2612310001", "XT2612010001"}},
        {"payment due from a day",
         [](auto &d) {
             // XT2612010001 is due on exactly this day, so the bound is inclusive; the other
             // return has a null due date and drops out.
             d.dateBox("DateTimePicker3")->setDate(QDate(2027, 1, 15));
             d.dateBox("DateTimePicker3")->setChecked(true);
         },
         {"XT2612010001"}},
    };
    QStringList got;
    Tsp_xsthglfind_frm dialog([&](const QString &sql, const QVariantMap &params) { got = numbers(sql, params); });
    EXPECT_EQ(dialog.objectName(), "sp_xsthglfind_frm");
    for (const QueryCase &c : cases) {
        SCOPED_TRACE(c.name);
        // One dialog serves all cases, so the previous case's conditions must go first. Emptying
        // got as well keeps an old result from passing for a new one.
        dialog.clearBoxes();
        got.clear();
        c.fill(dialog);
        EXPECT_TRUE(dialog.SpeedButton1Click());
        EXPECT_EQ(got, c.expected);
    }
    rec().clear();
    dialog.clearBoxes();
    // A leading slash without a closing one is no valid list: the click returns false and the
    // message is the only one shown.
    dialog.comboBox("ComboBox120")->setCurrentText("/主仓库");
    EXPECT_FALSE(dialog.SpeedButton1Click());
    EXPECT_EQ(rec().texts(), QStringList{"入库仓库不规范!"});
}

// The receiving warehouse default, the stock cost price, 关闭付款管理, and a
// negative default quantity refused without a question.
TEST_F(ReturnListDialogs, SettingsWarehousePaymentSwitchAndNoNegativeQuantity)
{
    cur_sz.sl = QStringLiteral("0.00");
    Tsp_xsthglsz_frm dlg;
    dlg.FormShow();
    EXPECT_EQ(dlg.radioButton("RadioButton20")->text(), "库存成本价");
    EXPECT_TRUE(dlg.radioButton("RadioButton6")->isChecked());
    EXPECT_EQ(dlg.checkBox("CheckBox53")->text(), "关闭付款管理");
    dlg.comboBox("ComboBox120")->setCurrentText("二仓库");
    dlg.radioButton("RadioButton20")->setChecked(true);
    dlg.checkBox("CheckBox53")->setChecked(true);
    dlg.lineEdit("Edit92")->setText("-5");
    dlg.SpeedButton1Click();
    EXPECT_EQ(rec().texts(), QStringList{"数量不能小于零!"});
    // The refused quantity stops the whole save: the warehouse, price and payment choices made
    // above are not stored either.
    EXPECT_EQ(rows("select gjz from sp_kdszb where gjz like 'xsthgl%'"), QStringList{});
    rec().clear();
    dlg.lineEdit("Edit92")->setText("2");
    dlg.SpeedButton1Click();
    EXPECT_EQ(rec().texts(), QStringList{"数据保存成功!"});
    // A row reads gjz=mc=bt=sz, with ~ standing for a null sz. The typed 2 comes back as 2.00, the
    // format set in cur_sz.sl.
    EXPECT_EQ(rows("select gjz, mc, bt, coalesce(sz, '~') from sp_kdszb where gjz like 'xsthgl%' order by gjz"),
              (QStringList{"xsthgl_ckmc=入库仓库=N=二仓库", "xsthgl_cw=付款=N=1", "xsthgl_dj=单价=N=8",
                           "xsthgl_sl=数量=N=2.00"}));
}
