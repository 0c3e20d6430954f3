// The receipt voucher's settings window (skdgl_ rows) and query dialog over
// sp_skdb, on the settings and query frames.
#include "support/admin_fixture.h"

#include "documents/doc_query_dialog.h"
#include "documents/doc_settings_dialog.h"
#include "finance/receipt_rows.h"
#include "platform/dataset/dataset.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>

#include <functional>

namespace {

using namespace qv::docs;

// Both tests share these master rows: partner K01 in use, partner K02 stopped (ty 'Y'), and one
// staff member, payment method and account each, so a refusal comes from the value a test types
// and not from an empty table.
class ReceiptDialogs : public qvtest::AdminDbTest {
protected:
    void SetUp() override
    {
        AdminDbTest::SetUp();
        run("insert into sp_wldwb (wldwbh, wldwmc, ty) values ('K01', '往来甲', 'N'), ('K02', '停用往来', 'Y');"
            "insert into sp_ryb (rybh, ryxm, ryty) values ('R01', '李四', 'N');"
            "insert into sp_zffsb (zffs) values ('现金'); insert into sp_zhxxb (zhmc) values ('工行');");
    }
    // Joins each row as key=required=default, sorted by key. A null default prints as ~, since
    // without coalesce the null would turn the whole joined string null.
    QStringList settingsRows() { return rows("select gjz || '=' || bt || '=' || coalesce(sz, '~') from sp_kdszb order by gjz"); }
};

// Three stages build on the same stored rows: a full save leaves seven of them, each refused save
// must still leave seven, and a last save with everything emptied removes them all.
TEST_F(ReceiptDialogs, SettingsKeepTheEightKeys)
{
    {
        DocSettingsDialog dlg(qv::finance::receiptSettings());
        dlg.FormShow();
        EXPECT_TRUE(dlg.radioButton("RadioButton12")->isChecked()); // 无操作
        EXPECT_EQ(dlg.comboBox("ComboBox75")->count(), 3);
        dlg.lineEdit("Edit1")->setText("R01");
        dlg.lineEdit("Edit3")->setText("K01");
        dlg.checkBox("CheckBox4")->setChecked(true);
        dlg.comboBox("ComboBox67")->setEditText("现金");
        dlg.comboBox("ComboBox68")->setEditText("工行");
        dlg.comboBox("ComboBox75")->setEditText("押金"); // any text is a receipt kind
        // This choice is stored as skdgl_bcwdjh=N=2, while 无操作 stores no row, as the last save
        // shows.
        dlg.radioButton("RadioButton11")->setChecked(true);
        dlg.SpeedButton1Click();
    }
    EXPECT_EQ(rec().texts(), QStringList{"数据保存成功!"});
    // A row exists when a key has a default or is required: CheckBox4 alone gives skdgl_lxr=Y=~,
    // required without a default, and the filled boxes give N with their value.
    EXPECT_EQ(settingsRows(), (QStringList{"skdgl_bcwdjh=N=2", "skdgl_jbr=N=R01", "skdgl_lx=N=押金", "skdgl_lxr=Y=~",
                                           "skdgl_wldw=N=K01", "skdgl_zffs=N=现金", "skdgl_zhmc=N=工行"}));

    struct Refusal {
        const char *what, *box, *text, *message;
    };
    // Each case spoils one box and leaves the others as loaded. K99 does not exist while K02
    // exists but is stopped, so the two partner messages are told apart.
    const Refusal refusals[] = {
        {"unknown partner", "Edit3", "K99", "往来单位信息中没有这个往来单位编号!"},
        {"stopped partner", "Edit3", "K02", "这个往来单位编号已经被停用,不能再用!"},
        {"payment method not listed", "ComboBox67", "支票", "没有这个支付方式,请从下拉框中选择!"},
        {"account not listed", "ComboBox68", "农行", "没有这个帐户名称,请从下拉框中选择!"},
    };
    for (const Refusal &r : refusals) {
        SCOPED_TRACE(r.what);
        rec().clear();
        DocSettingsDialog d(qv::finance::receiptSettings());
        d.FormShow();
        // The table names both kinds of box, so a null from the line edit lookup sends the
        // ComboBox names to the else branch.
        if (QLineEdit *e = d.lineEdit(QString::fromLatin1(r.box)))
            e->setText(QString::fromUtf8(r.text));
        else
            d.comboBox(QString::fromLatin1(r.box))->setEditText(QString::fromUtf8(r.text));
        d.SpeedButton1Click();
        EXPECT_EQ(rec().texts(), QStringList{QString::fromUtf8(r.message)});
        EXPECT_EQ(settingsRows().size(), 7);
    }

    // nothing required, no default, 无操作: every row goes
    rec().clear();
    DocSettingsDialog d(qv::finance::receiptSettings());
    d.FormShow();
    // A newly opened window shows the first save's values, so loading works and the refused saves
    // did not replace them.
    EXPECT_EQ(d.comboBox("ComboBox75")->currentText(), "押金");
    EXPECT_TRUE(d.radioButton("RadioButton11")->isChecked());
    for (const char *box : {"Edit1", "Edit3"})
        d.lineEdit(box)->clear();
    for (const char *box : {"ComboBox67", "ComboBox68", "ComboBox75"})
        d.comboBox(box)->setEditText(QString());
    // The tick has to go as well, because a required key keeps its row even with no default.
    d.checkBox("CheckBox4")->setChecked(false);
    d.radioButton("RadioButton12")->setChecked(true);
    d.SpeedButton1Click();
    EXPECT_EQ(rec().texts(), QStringList{"数据保存成功!"});
    EXPECT_EQ(settingsRows(), QStringList{});
}

TEST_F(ReceiptDialogs, QueryCriteria)
{
    // A%1 and AB1 differ only in the middle character, which lets the wildcard cases tell a
    // pattern from literal text. The doubled quote stores O'Brien.
    run("insert into sp_skdb (djbh, kdrq, wldwbh, wldwmc, lx, djlx, ysdh, dddh, yddh, zffs, sfsh) values"
        " ('YS2612010001', '2026-12-01', 'K01', '往来甲', '预收款', '自动生成', 'A%1', 'XD1', 'XD1', '现金', 'Y'),"
        " ('YS2612020001', '2026-12-02', 'K01', '往来甲', '应收款', '手动生成', 'AB1', null, null, '现金', 'N'),"
        " ('YS2612030001', '2026-12-03', 'K02', 'O''Brien', '其它收款', '自动转手动', null, null, 'XC12', null, 'N')");
    QStringList got;
    // The dialog only builds the SQL and its parameters; this callback runs them and replaces got
    // with the last six digits of each number, so YS2612030001 becomes 030001.
    DocQueryDialog dialog("sp_skdglfind_frm", qv::finance::receiptQuery(),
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
    // Expected lists are in result order, newest first. In the last case 现金 matches 010001 and
    // 020001, and a lower-case n matches the unapproved 020001 and 030001, so only 020001 meets
    // both.
    const QList<Case> cases{
        {"nothing: every voucher, newest first", [] {}, {"030001", "020001", "010001"}},
        {"receipt kind", [&] { dialog.comboBox("ComboBox75")->setEditText("应收款"); }, {"020001"}},
        {"origin", [&] { dialog.comboBox("ComboBox76")->setEditText("自动转手动"); }, {"030001"}},
        {"sales order, upper case", [&] { dialog.lineEdit("Edit76")->setText("xd1"); }, {"010001"}},
        {"source document contains", [&] { dialog.lineEdit("Edit77")->setText("xc1"); }, {"030001"}},
        {"typed % is a wildcard", [&] { dialog.lineEdit("Edit69")->setText("A%1"); }, {"020001", "010001"}},
        {"typed _ is a wildcard", [&] { dialog.lineEdit("Edit69")->setText("A_1"); }, {"020001", "010001"}},
        {"a quote matches literally", [&] { dialog.lineEdit("Edit4")->setText("O'B"); }, {"030001"}},
        {"payment method and approval",
         [&] {
             dialog.comboBox("ComboBox67")->setEditText("现金");
             dialog.comboBox("ComboBox51")->setEditText("n");
         },
         {"020001"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // One dialog serves all cases, so old criteria must go first: 应收款 left over from the
        // receipt kind case would exclude 030001 from the origin case.
        dialog.clearBoxes();
        c.fill();
        EXPECT_TRUE(dialog.SpeedButton1Click());
        EXPECT_EQ(got, c.expected);
    }
    // The recorder is not cleared between cases, so this covers every search above.
    EXPECT_EQ(rec().texts(), QStringList{});
}

} // namespace
