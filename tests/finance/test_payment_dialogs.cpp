// The payment voucher's settings window (fkdgl_ rows) and query dialog over
// sp_fkdb, on the settings and query frames.
#include "support/admin_fixture.h"

#include "documents/doc_query_dialog.h"
#include "documents/doc_settings_dialog.h"
#include "finance/payment_family.h"
#include "platform/dataset/dataset.h"
#include "shell/checked_date_edit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>

#include <functional>

namespace {

using namespace qv::docs;

// Runs two dialogs against a real test database. The settings test fills the window's boxes,
// saves, compares the stored rows, then opens a second window to show that the values load and can
// be emptied. The query test feeds one dialog a series of criteria and runs the SQL and parameters
// it builds on three seeded vouchers. Both reach the boxes by control name and check the recorded
// messages as well as the data.
class PaymentDialogs : public qvtest::AdminDbTest {
protected:
    void SetUp() override
    {
        AdminDbTest::SetUp();
        // Seeds the codes and names that the settings test later types in: R01, S01, 现金 and 工行.
        run("insert into sp_wldwb (wldwbh, wldwmc, ty) values ('S01', '供应甲', 'N');"
            "insert into sp_ryb (rybh, ryxm, ryty) values ('R01', '李四', 'N');"
            "insert into sp_zffsb (zffs) values ('现金'); insert into sp_zhxxb (zhmc) values ('工行');");
    }
    // Gives each row as key=required flag=value. The ~ stands in for a null value, since in SQL a
    // null operand would turn the whole joined string into null.
    QStringList settingsRows() { return rows("select gjz || '=' || bt || '=' || coalesce(sz, '~') from sp_kdszb order by gjz"); }
};

// Saved in the fkdgl_ keys and read back; emptied with 无操作, every row goes
// (fkdgl_bcwdjh included).
TEST_F(PaymentDialogs, SettingsRoundTrip)
{
    {
        // The inner block destroys this window before the second one opens, so what the second
        // shows has to come from the saved rows.
        DocSettingsDialog dlg(qv::finance::paymentSettings());
        dlg.FormShow();
        EXPECT_EQ(dlg.comboBox("ComboBox75")->count(), 3);
        dlg.lineEdit("Edit1")->setText("R01");
        dlg.lineEdit("Edit3")->setText("S01");
        dlg.checkBox("CheckBox4")->setChecked(true);
        // the required flags of 支付方式, 帐户名称 and 付款类型 by their names
        for (const char *box : {"CheckBox67", "CheckBox68", "CheckBox75"})
            dlg.checkBox(box)->setChecked(true);
        dlg.comboBox("ComboBox67")->setEditText("现金");
        dlg.comboBox("ComboBox68")->setEditText("工行");
        dlg.comboBox("ComboBox75")->setEditText("预付款");
        dlg.radioButton("RadioButton10")->setChecked(true);
        dlg.SpeedButton1Click();
    }
    EXPECT_EQ(rec().texts(), QStringList{"数据保存成功!"});
    // fkdgl_lxr has its flag ticked but no value, and still gets a row; fkdgl_jbr is the reverse,
    // a value with flag N. Either one is enough to keep a row.
    EXPECT_EQ(settingsRows(), (QStringList{"fkdgl_bcwdjh=N=1", "fkdgl_jbr=N=R01", "fkdgl_lx=Y=预付款", "fkdgl_lxr=Y=~",
                                           "fkdgl_wldw=N=S01", "fkdgl_zffs=Y=现金", "fkdgl_zhmc=Y=工行"}));
    // Drops the first save's message so that the check after the second save sees only its own.
    rec().clear();
    DocSettingsDialog d(qv::finance::paymentSettings());
    d.FormShow();
    EXPECT_EQ(d.comboBox("ComboBox75")->currentText(), "预付款");
    EXPECT_TRUE(d.radioButton("RadioButton10")->isChecked());
    for (const char *box : {"Edit1", "Edit3"})
        d.lineEdit(box)->clear();
    for (const char *box : {"ComboBox67", "ComboBox68", "ComboBox75"})
        d.comboBox(box)->setEditText(QString());
    // The flags must be cleared along with the values, because a ticked flag alone keeps its row.
    for (const char *box : {"CheckBox4", "CheckBox67", "CheckBox68", "CheckBox75"})
        d.checkBox(box)->setChecked(false);
    d.radioButton("RadioButton12")->setChecked(true);
    d.SpeedButton1Click();
    EXPECT_EQ(rec().texts(), QStringList{"数据保存成功!"});
    EXPECT_EQ(settingsRows(), QStringList{});
}

TEST_F(PaymentDialogs, QueryCriteria)
{
    // The three vouchers differ in kind, order number and day, so a wrong criterion shows up as a
    // wrong set of numbers.
    run("insert into sp_fkdb (djbh, kdrq, wldwbh, wldwmc, lx, djlx, ysdh, dddh, bz, sfsh) values"
        " ('YF2612010001', '2026-12-01 23:59', 'S01', '供应甲', '预付款', '自动生成', 'A%1', 'CD1', 'it''s', 'Y'),"
        " ('YF2612020001', '2026-12-02', 'S01', '供应甲', '应付款', '手动生成', 'AB1', null, 'plain', 'N'),"
        " ('YF2612030001', '2026-12-03', 'S01', '供应甲', '其它付款', '自动转手动', null, null, null, 'N')");
    // Declared before the dialog because the callback writes to it by reference. The last six
    // characters identify a voucher: YF2612010001 becomes 010001.
    QStringList got;
    DocQueryDialog dialog("sp_fkdglfind_frm", qv::finance::paymentQuery(),
                          [&](const QString &sql, const QVariantMap &params) {
                              qv::Dataset ds;
                              ds.open(db(), sql, params);
                              got.clear();
                              for (ds.first(); !ds.eof(); ds.next())
                                  got << ds.str("djbh").right(6);
                          });
    struct Case {
        const char *what;
        std::function<void()> fill;
        QStringList expected;
    };
    // Neighbouring cases expect different lists, so rows left over from the previous query cannot
    // pass. A%1 finds both A%1 and AB1, where a literal match would find only the first. The range
    // 1 to 2 December leaves out 030001, dated the 3rd.
    const QList<Case> cases{
        {"nothing: every voucher, newest first", [] {}, {"030001", "020001", "010001"}},
        {"payment kind", [&] { dialog.comboBox("ComboBox75")->setEditText("应付款"); }, {"020001"}},
        {"purchase order, upper case", [&] { dialog.lineEdit("Edit76")->setText("cd1"); }, {"010001"}},
        {"typed % is a wildcard", [&] { dialog.lineEdit("Edit69")->setText("A%1"); }, {"020001", "010001"}},
        {"a quote in 备注", [&] { dialog.lineEdit("Edit2")->setText("it's"); }, {"010001"}},
        {"dates half open: the last day whole",
         [&] {
             for (const char *box : {"DateTimePicker1", "DateTimePicker2"})
                 dialog.dateBox(box)->setChecked(true);
             dialog.dateBox("DateTimePicker1")->setDate(QDate(2026, 12, 1));
             dialog.dateBox("DateTimePicker2")->setDate(QDate(2026, 12, 2));
         },
         {"020001", "010001"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // One dialog serves all cases, so criteria would pile up without this.
        dialog.clearBoxes();
        c.fill();
        EXPECT_TRUE(dialog.SpeedButton1Click());
        EXPECT_EQ(got, c.expected);
    }
    // None of the queries may have raised a message.
    EXPECT_EQ(rec().texts(), QStringList{});
}

} // namespace
