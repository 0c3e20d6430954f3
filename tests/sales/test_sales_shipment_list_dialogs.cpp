// The query dialogs and settings windows of the shipment and return lists on
// a real database.
#include "sales/sales_fixture.h"
#include "shell/cur_sz.h"
#include "support/query_cases.h"

#include "platform/dataset/dataset.h"
#include "sales/sp_xschglfind.h"
#include "sales/sp_xschglsz.h"
#include "sales/sp_xsthglfind.h"
#include "sales/sp_xsthglsz.h"
#include "shell/checked_date_edit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>

#include <functional>

namespace {

// Runs the query dialogs and settings windows of shipments and returns against a small set of
// stored documents. A query dialog hands its SQL and parameters to a callback, which runs them and
// keeps the document numbers found; these are compared case by case. A settings window is filled
// in and saved, and the stored rows are then read back. Shipments and returns share one table and
// differ by the XC or XT prefix, so the data holds both kinds and a query that mixes them fails.
class ShipmentListDialogs : public SalesDb {
protected:
    void SetUp() override
    {
        SalesDb::SetUp();
        // Each document sits on an edge: one at 23:30 on the last day of a range, one on the day
        // after, due dates in January, in February and null. The doubled apostrophe stores the
        // name O'Brien.
        run("insert into sp_ckb (ckbh, ckmc) values ('02', '二仓库'), ('03', '三仓库');"
            "update sp_wldwb set wldwmc = 'O''Brien' where wldwbh = 'K03';"
            "insert into sp_xschb (djbh, kdrq, ckbh, ckmc, wldwbh, wldwmc, fkqx) values"
            " ('XC2612010001', '2026-12-01 08:00', '01', '主仓库', 'K01', '大华商店', '2027-01-15'),"
            " ('XT2612010001', '2026-12-02', '01', '主仓库', 'K01', '大华商店', null),"
            " ('XC2612310001', '2026-12-31 23:30', '02', '二仓库', 'K03', 'O''Brien', '2027-02-15'),"
            " ('XC2701010001', '2027-01-01', '03', '三仓库', 'K01', '大华商店', null);"
            "insert into sp_xschjlb (djbh, spbh, spmc, spdwmc, sl) values ('XC2612010001', 'G1', '可乐', '瓶', 1),"
            " ('XT2612010001', 'G1', '可乐', '瓶', 1), ('XC2701010001', 'G2', '雪碧', '瓶', 1);");
    }
};

using qvtest::expectQueryCases;
using qvtest::QueryCase;
using qvtest::tick;

} // namespace

TEST_F(ShipmentListDialogs, QueryConditions)
{
    const QDate dec1(2026, 12, 1), dec31(2026, 12, 31), jan31(2027, 1, 31);
    // A warehouse box takes one name, a list between slashes for any of them, or a list between
    // backslashes for none of them. With a due date up to 31 January, the shipment due on 15
    // February drops out, and so does the one without a due date, because a comparison with null
    // is not true. Goods number G1 is also on the XT return, which must not appear.
    const QList<QueryCase> cases = {
        {"nothing: XC shipments only, newest first", [](auto &) {},
         {"XC2701010001", "XC2612310001", "XC2612010001"}},
        {"one warehouse", [](auto &d) { d.comboBox("ComboBox120")->setCurrentText("主仓库"); }, {"XC2612010001"}},
        {"any of a list", [](auto &d) { d.comboBox("ComboBox120")->setCurrentText("/主仓库/二仓库/"); },
         {"XC2612310001", "XC2612010001"}},
        {"none of a list", [](auto &d) { d.comboBox("ComboBox120")->setCurrentText("\\主仓库\\"); },
         {"XC2701010001", "XC2612310001"}},
        {"the whole last day",
         [&](auto &d) { tick(d.dateBox("DateTimePicker1"), dec1), tick(d.dateBox("DateTimePicker2"), dec31); },
         {"XC2612310001", "XC2612010001"}},
        {"payment due up to a day", [&](auto &d) { tick(d.dateBox("DateTimePicker4"), jan31); }, {"XC2612010001"}},
        {"goods number", [](auto &d) { d.lineEdit("Edita01")->setText("G1"); }, {"XC2612010001"}},
        {"apostrophe in a customer name", [](auto &d) { d.lineEdit("Edit4")->setText("O'B"); }, {"XC2612310001"}},
    };
    QStringList got;
    // The callback takes the place of the list window. It captures got by reference and overwrites
    // it at each search, so got must outlive the dialog.
    Tsp_xschglfind_frm dialog([&](const QString &sql, const QVariantMap &params) { got = numbers(sql, params); });
    expectQueryCases(dialog, got, cases);
    EXPECT_EQ(rec().texts(), QStringList{});
    // A list that has its separator at one end is neither a name nor a list, so it is refused with
    // a message instead of being searched for.
    qvtest::expectWarehouseRefused(dialog, rec(), {"/主仓库", "主仓库\\"}, "出库仓库不规范!");
}

TEST_F(ShipmentListDialogs, SettingsWarehouseStockPriceReceiptsAndNegativeQuantity)
{
    // The quantity format is set before the window is used; it is why -5 is stored as -5.00 below.
    cur_sz.sl = QStringLiteral("0.00");
    Tsp_xschglsz_frm dlg;
    dlg.FormShow();
    EXPECT_EQ(dlg.radioButton("RadioButton20")->text(), "库存成本价");
    EXPECT_TRUE(dlg.radioButton("RadioButton6")->isChecked());
    dlg.comboBox("ComboBox120")->setCurrentText("二仓库");
    dlg.radioButton("RadioButton20")->setChecked(true);
    dlg.checkBox("CheckBox53")->setChecked(true);
    dlg.lineEdit("Edit92")->setText("-5");
    // The one No is for the first save. A shipment may have a negative default quantity, but it
    // has to be confirmed, and after a No none of the settings are written, not even the valid
    // ones.
    rec().answers = {false};
    dlg.SpeedButton1Click();
    EXPECT_EQ(rec().texts(), QStringList{"输入的数量为负数,代表商品入库,是否真的要保存?"});
    EXPECT_EQ(rows("select gjz from sp_kdszb where gjz like 'xschgl%'"), QStringList{});
    rec().clear();
    dlg.SpeedButton1Click();
    // The tilde stands for null, so a missing value cannot be taken for an empty one. The stock
    // cost price chosen with RadioButton20 is stored as 8.
    EXPECT_EQ(rows("select gjz, mc, bt, coalesce(sz, '~') from sp_kdszb where gjz like 'xschgl%' order by gjz"),
              (QStringList{"xschgl_ckmc=出库仓库=N=二仓库", "xschgl_cw=收款=N=1", "xschgl_dj=单价=N=8",
                           "xschgl_sl=数量=N=-5.00"}));

    // A new window shows that the settings are read back from the database and not kept in the
    // first one.
    Tsp_xschglsz_frm small;
    small.FormShow();
    EXPECT_TRUE(small.radioButton("RadioButton20")->isChecked());
    EXPECT_TRUE(small.checkBox("CheckBox53")->isChecked());
    small.lineEdit("Edit92")->setText("-1000001");
    rec().clear();
    small.SpeedButton1Click();
    // The limit is checked ahead of the question about negative quantities: the refusal is the one
    // message recorded.
    EXPECT_EQ(rec().texts(), QStringList{"输入的数量太小了!"});
}

// XT returns only; the receiving warehouse as one name or a list; the
// return date and the payment due date as ranges.
TEST_F(ShipmentListDialogs, ReturnQueryConditions)
{
    // The first return gets a due date and the new one has none, so the due date case can tell
    // them apart. The new one lies at 23:30 to test that the last day counts in full.
    run("update sp_xschb set fkqx = '2027-01-15' where djbh = 'XT2612010001';"
        "insert into sp_xschb (djbh, kdrq, ckbh, ckmc, wldwbh, wldwmc) values"
        " ('XT2612310001', '2026-12-31 23:30', '02', '二仓库', 'K03', '远方客户')");
    // The due date range includes its first day: the return due on 15 January is found when
    // searching from that day, while the one without a due date is not.
    const QList<QueryCase> cases = {
        {"nothing: XT returns only", [](auto &) {}, {"XT2612310001", "XT2612010001"}},
        {"one warehouse", [](auto &d) { d.comboBox("ComboBox120")->setCurrentText("二仓库"); }, {"XT2612310001"}},
        {"none of a list", [](auto &d) { d.comboBox("ComboBox120")->setCurrentText("\\二仓库\\"); },
         {"XT2612010001"}},
        {"the whole last day",
         [](auto &d) { tick(d.dateBox("DateTimePicker2"), QDate(2026, 12, 31)); },
         {"XT2612310001", "XT2612010001"}},
        {"payment due from a day",
         [](auto &d) { tick(d.dateBox("DateTimePicker3"), QDate(2027, 1, 15)); },
         {"XT2612010001"}},
    };
    QStringList got;
    Tsp_xsthglfind_frm dialog([&](const QString &sql, const QVariantMap &params) { got = numbers(sql, params); });
    EXPECT_EQ(dialog.objectName(), "sp_xsthglfind_frm");
    expectQueryCases(dialog, got, cases);
    rec().clear();
    // The last case left a due date ticked, which has to be cleared so that the warehouse is the
    // one condition under test.
    dialog.clearBoxes();
    dialog.comboBox("ComboBox120")->setCurrentText("/主仓库");
    EXPECT_FALSE(dialog.SpeedButton1Click());
    EXPECT_EQ(rec().texts(), QStringList{"入库仓库不规范!"});
}

// The receiving warehouse default, the stock cost price, 关闭付款管理, 统一折扣为
// last among the discount rules, and a negative default quantity refused
// without a question.
TEST_F(ShipmentListDialogs, ReturnSettingsWarehousePaymentSwitchAndNoNegativeQuantity)
{
    cur_sz.sl = QStringLiteral("0.00");
    Tsp_xsthglsz_frm dlg;
    dlg.FormShow();
    EXPECT_EQ(dlg.radioButton("RadioButton20")->text(), "库存成本价");
    EXPECT_TRUE(dlg.radioButton("RadioButton6")->isChecked());
    EXPECT_EQ(dlg.checkBox("CheckBox53")->text(), "关闭付款管理");
    // the return lists 统一折扣为 with its box after the other rules; the shipment second
    const auto ruleOrder = [](QDialog &d) {
        auto *rules = d.findChild<QGroupBox *>("GroupBox33");
        auto *grid = qobject_cast<QGridLayout *>(rules->layout());
        QStringList names(grid->rowCount());
        for (QRadioButton *b : rules->findChildren<QRadioButton *>()) {
            int row = 0, column = 0, rows = 0, columns = 0;
            grid->getItemPosition(grid->indexOf(b), &row, &column, &rows, &columns);
            names[row] = b->objectName();
        }
        return names;
    };
    // RadioButton22 comes last for returns and second for shipments, so the two windows cannot
    // share one fixed order.
    EXPECT_EQ(ruleOrder(dlg), (QStringList{"RadioButton21", "RadioButton23", "RadioButton24", "RadioButton22"}));
    Tsp_xschglsz_frm shipment;
    shipment.FormShow();
    EXPECT_EQ(ruleOrder(shipment), (QStringList{"RadioButton21", "RadioButton22", "RadioButton23", "RadioButton24"}));
    dlg.comboBox("ComboBox120")->setCurrentText("二仓库");
    dlg.radioButton("RadioButton20")->setChecked(true);
    dlg.checkBox("CheckBox53")->setChecked(true);
    dlg.lineEdit("Edit92")->setText("-5");
    dlg.SpeedButton1Click();
    // A return refuses a negative quantity outright, where the shipment window asks. The
    // warehouse, price and switch entered with it are not stored either.
    EXPECT_EQ(rec().texts(), QStringList{"数量不能小于零!"});
    EXPECT_EQ(rows("select gjz from sp_kdszb where gjz like 'xsthgl%'"), QStringList{});
    rec().clear();
    // Only the quantity is corrected; the other entries are still in the window after the refusal
    // and are saved now. The 2 is stored as 2.00.
    dlg.lineEdit("Edit92")->setText("2");
    dlg.SpeedButton1Click();
    EXPECT_EQ(rec().texts(), QStringList{"数据保存成功!"});
    EXPECT_EQ(rows("select gjz, mc, bt, coalesce(sz, '~') from sp_kdszb where gjz like 'xsthgl%' order by gjz"),
              (QStringList{"xsthgl_ckmc=入库仓库=N=二仓库", "xsthgl_cw=付款=N=1", "xsthgl_dj=单价=N=8",
                           "xsthgl_sl=数量=N=2.00"}));
}
