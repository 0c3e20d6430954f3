// The numbering settings of the registers and the numbers they draw.
#include "partners_fixture.h"

#include "partners/sp_rysz.h"
#include "shell/cur_sz.h"
#include "shell/sp_numbering.h"

#include <QCheckBox>
#include <QLineEdit>

namespace {

// The first three tests drive a settings dialog as a user would: FormShow loads its sp_szb row,
// the boxes are changed, and SpeedButton1Click checks and stores. The outcome is read from the
// row, from cur_sz and from the recorded messages.
class NumberingTest : public PartnersTest {
protected:
    // Reads a setting as sz, a bar and mc, such as "1|KH,6". Without a row the list is empty and
    // the join gives "", which is how the tests see that nothing is stored.
    QString row(const QString &key)
    {
        return rows(QStringLiteral("select sz || '|' || mc from sp_szb where gjz = '%1'").arg(key)).join(',');
    }
};

TEST_F(NumberingTest, LoadsDefaultsAndDeletesTheRowAtTheDefault)
{
    run("insert into sp_szb (gjz, sz, mc) values ('rybh', 1, 'RY,6')");
    Tsp_rysz_frm dlg;
    dlg.FormShow();
    EXPECT_TRUE(dlg.CheckBox1->isChecked());
    EXPECT_EQ(dlg.Edit30->text(), "RY");
    EXPECT_EQ(dlg.Edit31->text(), "6");
    // An empty prefix with width 5 is the default pair, so this save removes the row, while cur_sz
    // still receives 1 and 5.
    dlg.Edit30->clear();
    dlg.Edit31->setText("5");
    dlg.SpeedButton1Click();
    EXPECT_EQ(rec().texts(), QStringList{"数据保存成功!"});
    EXPECT_EQ(row("rybh"), "");
    EXPECT_EQ(cur_sz.rybh, 1);
    EXPECT_EQ(cur_sz.ry_lshws, 5);

    // a row without a comma loads as the defaults
    run("insert into sp_szb (gjz, sz, mc) values ('wldwbh', 1, 'XYZ')");
    Tsp_wldwsz_frm partners;
    partners.FormShow();
    EXPECT_EQ(partners.Edit30->text(), "");
    EXPECT_EQ(partners.Edit31->text(), "5");
}

TEST_F(NumberingTest, SavesPrefixWidthAndManualNumbering)
{
    Tsp_wldwsz_frm dlg;
    dlg.FormShow();
    dlg.Edit30->setText("KH");
    dlg.Edit31->setText("6");
    dlg.SpeedButton1Click();
    EXPECT_EQ(row("wldwbh"), "1|KH,6");
    EXPECT_EQ(cur_sz.wldw_qz, "KH");
    EXPECT_EQ(cur_sz.wldw_lshws, 6);

    Tsp_wldwsz_frm again;
    again.FormShow();
    EXPECT_EQ(again.Edit30->text(), "KH");
    // Unticking the box discards the loaded KH and 6: the row becomes "0|,5" and stays, since
    // manual numbering is not the default.
    again.CheckBox1->setChecked(false);
    again.SpeedButton1Click();
    EXPECT_EQ(row("wldwbh"), "0|,5");
    EXPECT_EQ(cur_sz.wldwbh, 0);
    EXPECT_EQ(cur_sz.wldw_qz, "");

    Tsp_wldwsz_frm manual;
    manual.FormShow();
    EXPECT_FALSE(manual.CheckBox1->isChecked());
    manual.CheckBox1->setChecked(true);
    manual.CheckBox1Click();
    EXPECT_EQ(manual.Edit31->text(), "5");
}

TEST_F(NumberingTest, RefusesBadPrefixesAndWidths)
{
    const struct {
        const char *prefix, *width, *message;
    } cases[] = {
        {"A-1", "5", "编号前缀只能是英文或数字!"},
        {"编号", "5", "编号前缀只能是英文或数字!"},
        {"ＡＢ", "5", "编号前缀只能是英文或数字!"},
        {"ABCDEFGHIJ", "5", "编号前缀最多为九位的英文或数字!"},
        {"A", "", "编号流水号位数不能为空!"},
        {"A", "x", "您输入的不是整数类型的编号流水号位数!"},
        {"A", "0", "编号流水号位数要大于零!"},
        {"A", "10", "编号流水号位数不能大于9!"},
    };
    // Each case expects exactly one message, so a save stops at its first refusal. Widths run from
    // 1 to 9 and prefixes to nine characters; full-width letters do not count as letters.
    for (const auto &c : cases) {
        rec().clear();
        Tsp_spsz_frm dlg;
        dlg.FormShow();
        dlg.Edit30->setText(QString::fromUtf8(c.prefix));
        dlg.Edit31->setText(QString::fromUtf8(c.width));
        dlg.SpeedButton1Click();
        EXPECT_EQ(rec().texts(), QStringList{QString::fromUtf8(c.message)}) << c.prefix << " " << c.width;
    }
    EXPECT_EQ(row("spbh"), "");
}

TEST_F(NumberingTest, AutomaticNumbersSkipHandTypedOnes)
{
    cur_sz.ry_qz = "RY";
    cur_sz.ry_lshws = 4;
    run("insert into sp_ryb (rybh, ryxm) values ('RY0002', '手工')");
    QStringList drawn;
    for (int i = 0; i < 3; ++i) {
        // The number is inserted before its own transaction commits, so the next draw finds it
        // used. RY0002 is already taken, so the second draw passes over it to RY0003.
        qv::Transaction tx(db());
        drawn << next_doc_number(1, 4, "RYBH", "RY", "人员编号", "sp_ryb", "rybh");
        run(QStringLiteral("insert into sp_ryb (rybh, ryxm) values ('%1', 'x')").arg(drawn.last()));
        tx.commit();
    }
    EXPECT_EQ(drawn, (QStringList{"RY0001", "RY0003", "RY0004"}));
}

} // namespace
