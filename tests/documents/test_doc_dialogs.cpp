// The declared settings and query frames in shapes other than the purchase
// windows (a customer-side settings table, a query on a second flag column),
// and the checks that settings and saves share.
#include "support/admin_fixture.h"

#include "documents/doc_checks.h"
#include "documents/doc_query_dialog.h"
#include "documents/doc_settings_dialog.h"
#include "partners/sp_ry.h"
#include "platform/dataset/dataset.h"
#include "shell/sp_doc_settings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QSqlRecord>
#include <QTest>

#include <functional>

namespace {

using namespace qv::docs;

/// A sales-order shaped settings table: customer texts, 收款管理, retail price
/// "6" as the default price source, no stock cost price.
DocSettingsConfig customerSettings()
{
    DocSettingsConfig c;
    // The prefix is put in front of each item name to form the key in sp_kdszb: item "dj" is
    // stored as xsddgl_dj. DocSettings::load has to be given the same prefix to find the rows
    // again.
    c.prefix = QStringLiteral("xsddgl_");
    c.partner = customerCheckTexts();
    // Each row ties a setting to its widgets by object name, and the tests find the boxes by these
    // names. An option lists its widget, its text and the value stored when it is chosen, so
    // RadioButton2 saves dj as "2". A setting still at its default is not stored.
    c.rows = {
        {.item = "jbr", .kind = SettingKind::Staff, .caption = "经办人", .requiredName = "CheckBox1",
         .requiredCaption = "经办人", .widget = "Edit1", .label = "经办人编号", .pickerName = "SpeedButton5",
         .nameBox = "Edit2"},
        {.item = "wldw", .kind = SettingKind::Partner, .caption = "客户", .requiredName = "CheckBox3",
         .requiredCaption = "客户", .widget = "Edit3", .label = "客户编号", .pickerName = "SpeedButton6",
         .nameBox = "Edit4"},
        {.item = "hsl", .kind = SettingKind::Rate, .caption = "税率(%)", .requiredName = "CheckBox5",
         .requiredCaption = "税率(%)", .widget = "Edit91", .label = "税率%"},
        {.item = "sl", .kind = SettingKind::Quantity, .caption = "数量", .widget = "Edit92", .label = "数量",
         .defaultValue = "0"},
        {.item = "dj", .kind = SettingKind::Choice, .caption = "单价", .widget = "GroupBox4", .label = "单价",
         .defaultValue = "6",
         .options = {{"RadioButton1", "商品成本价", "1"}, {"RadioButton2", "商品进价", "2"},
                     {"RadioButton6", "商品零售价", "6"}, {"RadioButton7", "0", "7"}}},
        {.item = "zk", .kind = SettingKind::Discount, .caption = "折扣", .widget = "GroupBox6", .label = "折扣",
         .options = {{"RadioButton21", "不打折", "1"},
                     {"RadioButton22", "统一折扣为", "2"},
                     {"RadioButton23", "优先使用商品折扣", "3"},
                     {"RadioButton24", "优先使用客户折扣", "4"}}},
        {.item = "cw", .kind = SettingKind::Switch, .caption = "收款", .widget = "GroupBox7", .label = "收款管理",
         .options = {{"CheckBox53", "关闭收款管理", "1"}}},
    };
    return c;
}

// Gives each test one usable customer (K01) and one stopped customer (K02), and a way to read back
// the stored settings as text.
class DocDialogsTest : public qvtest::AdminDbTest {
protected:
    void SetUp() override
    {
        // This override replaces the base class's set-up, so it has to be called here, before the
        // insert that builds on it.
        AdminDbTest::SetUp();
        run("insert into sp_wldwb (wldwbh, wldwmc, ty) values ('K01', '客户甲', 'N'), ('K02', '停用客户', 'Y')");
    }
    // Reads the whole settings table without filtering by prefix, so an empty list shows that no
    // setting was stored under any key. Columns are joined with "=", and a null sz or cs reads as
    // "~", which keeps it apart from an empty string: xsddgl_dj=N=2=~.
    QStringList family() { return rows("select gjz, bt, coalesce(sz, '~'), coalesce(cs, '~') from sp_kdszb order by gjz"); }
};

TEST_F(DocDialogsTest, CustomerSettingsKeepTheFamilysDefaultsAndTexts)
{
    DocSettingsDialog dlg(customerSettings());
    dlg.FormShow();
    EXPECT_TRUE(dlg.radioButton("RadioButton6")->isChecked()); // the family's default price source
    EXPECT_EQ(dlg.groupBox("GroupBox7")->title(), "收款管理");
    EXPECT_EQ(dlg.checkBox("CheckBox53")->text(), "关闭收款管理");
    EXPECT_EQ(dlg.radioButton("RadioButton24")->text(), "优先使用客户折扣");
    // The settings table declares no widget of this name, and the look-up answers with null
    // instead of creating one.
    EXPECT_EQ(dlg.comboBox("ComboBox120"), nullptr);
    dlg.SpeedButton1Click();
    EXPECT_EQ(family(), QStringList{}); // every option at its default: no row
    // The last argument is the price source used when no dj row is stored. After the later save
    // the stored "2" wins over the same argument.
    EXPECT_EQ(qv::DocSettings::load(db(), "xsddgl_", "6").priceSource(), "6");

    struct Refusal {
        const char *what, *box, *text, *message;
    };
    // Each case breaks a single rule and leaves the other boxes as loaded, so the message can only
    // come from that box.
    const Refusal refusals[] = {
        {"unknown customer", "Edit3", "K99", "客户信息中没有这个客户编号!"},
        {"stopped customer", "Edit3", "K02", "这个客户编号已经被停用,不能再用!"},
        {"tax rate above 1000", "Edit91", "1000.5", "税率(%)不能大于1000!"},
        {"quantity below zero", "Edit92", "-1", "数量不能小于零!"},
    };
    for (const Refusal &r : refusals) {
        SCOPED_TRACE(r.what);
        // Drops the messages of earlier saves; the comparison below expects exactly one text.
        rec().clear();
        // A new page for each case, so a bad value typed in the previous case cannot cause this
        // refusal.
        DocSettingsDialog d(customerSettings());
        d.FormShow();
        d.radioButton("RadioButton2")->setChecked(true); // would be written if the check passed
        d.lineEdit(QString::fromLatin1(r.box))->setText(QString::fromUtf8(r.text));
        d.SpeedButton1Click();
        EXPECT_EQ(rec().texts(), QStringList{QString::fromUtf8(r.message)});
        // A refusal stops the whole save: the valid price choice made above is not stored either.
        EXPECT_EQ(family(), QStringList{});
    }

    rec().clear();
    // Carries on with the first page, whose boxes the refused cases never touched. The rate 1000
    // is the limit itself and is accepted, where 1000.5 was refused.
    dlg.lineEdit("Edit3")->setText("K01");
    dlg.lineEdit("Edit91")->setText("1000");
    dlg.radioButton("RadioButton2")->setChecked(true);
    dlg.radioButton("RadioButton22")->setChecked(true);
    // Edit22 holds the uniform discount that goes with RadioButton22. Rule and figure share one
    // row: "2" goes to sz and 0.85 to cs.
    dlg.lineEdit("Edit22")->setText("0.85");
    dlg.checkBox("CheckBox53")->setChecked(true);
    dlg.SpeedButton1Click();
    EXPECT_EQ(rec().texts(), QStringList{"数据保存成功!"});
    // Only the customer's code was typed; by the end of the save the name box shows the name from
    // the customer's row.
    EXPECT_EQ(dlg.lineEdit("Edit4")->text(), "客户甲");
    // jbr was left empty and sl at "0", so neither has a row. The others come in key order.
    EXPECT_EQ(family(), (QStringList{"xsddgl_cw=N=1=~", "xsddgl_dj=N=2=~", "xsddgl_hsl=N=1000=~",
                                     "xsddgl_wldw=N=K01=~", "xsddgl_zk=Y=2=0.85"}));
    EXPECT_EQ(qv::DocSettings::load(db(), "xsddgl_", "6").priceSource(), "2");

    // A second page knows nothing of the first one's widgets, so what it shows has come from the
    // stored rows.
    DocSettingsDialog again(customerSettings());
    again.FormShow();
    EXPECT_TRUE(again.radioButton("RadioButton2")->isChecked());
    EXPECT_EQ(again.lineEdit("Edit4")->text(), "客户甲");
    EXPECT_TRUE(again.checkBox("CheckBox53")->isChecked());
    EXPECT_EQ(again.lineEdit("Edit22")->text(), "0.85");
    EXPECT_TRUE(again.lineEdit("Edit22")->isEnabled());
}

// The checks return an empty string for an accepted value and the message otherwise. They need no
// database here, hence no fixture.
TEST(DocChecks, RateAndListRefusals)
{
    struct Case {
        const char *text;
        const char *refusal;
    };
    // Both ends of the range, 0 and 1000, are accepted. Text that is not a number gets its own
    // message, and the caption passed in becomes part of each message.
    const Case rates[] = {
        {"0", ""}, {"1000", ""}, {"17.5", ""}, {"1000.01", "税率(%)不能大于1000!"},
        {"-0.5", "税率(%)不能小于零!"}, {"abc", "您输入的不是小数类型的税率(%)!"},
    };
    for (const Case &c : rates)
        EXPECT_EQ(checkRate(QString::fromUtf8(c.text), "税率(%)"), QString::fromUtf8(c.refusal)) << c.text;
    const QStringList items{"月结", "Cash"};
    // Leaving the box empty is allowed; only a name that is not in the list is refused.
    EXPECT_EQ(checkListItem("", items, "结帐方式"), "");
    EXPECT_EQ(checkListItem("月结", items, "结帐方式"), "");
    EXPECT_EQ(checkListItem("cash", items, "结帐方式"), ""); // names compare without case, as in the database
    EXPECT_EQ(checkListItem("季结", items, "结帐方式"), "没有这个结帐方式,请从下拉框中选择!");
}

// The look-ups the edit window and the settings page share: a staff member or
// partner that is unknown or stopped ("y" as well as "Y") is refused with the
// role's texts; a usable one comes back with its row.
TEST_F(DocDialogsTest, StaffAndPartnerLookUpsAreSharedByWindowAndSettings)
{
    run("insert into sp_ryb (rybh, ryxm, ryty) values ('R1', '张三', 'N'), ('R2', '李四', 'y');"
        "insert into sp_wldwb (wldwbh, wldwmc, ty) values ('K03', '小写停用', 'y')");
    struct Case {
        const char *code, *refusal;
    };
    // "r1" finds R1, so staff codes match without regard to case.
    const Case staff[] = {{"R1", ""}, {"r1", ""}, {"R2", "这个人员信息已经被停用,不能再用!"},
                          {"R9", "人员信息中没有这个人员编号!"}};
    for (const Case &c : staff) {
        // The same code is taken both ways, look-up plus refusal text and then the combined check,
        // and both must give the same answer.
        const StaffLookup found = lookUpStaff(db(), QString::fromUtf8(c.code));
        EXPECT_EQ(staffRefusal(found), QString::fromUtf8(c.refusal)) << c.code;
        // Declared anew for each code, so a refused one must leave it empty instead of showing the
        // name found before.
        QString name;
        EXPECT_EQ(checkStaff(db(), QString::fromUtf8(c.code), &name), QString::fromUtf8(c.refusal)) << c.code;
        EXPECT_EQ(name, *c.refusal ? QString() : QStringLiteral("张三")) << c.code;
    }
    const Case partners[] = {{"K01", ""}, {"K02", "这个客户编号已经被停用,不能再用!"},
                             {"K03", "这个客户编号已经被停用,不能再用!"}, {"K09", "客户信息中没有这个客户编号!"}};
    for (const Case &c : partners) {
        const PartnerLookup found = lookUpPartner(db(), QString::fromUtf8(c.code));
        EXPECT_EQ(partnerRefusal(found, customerCheckTexts()), QString::fromUtf8(c.refusal)) << c.code;
        QSqlRecord row;
        EXPECT_EQ(checkPartner(db(), QString::fromUtf8(c.code), customerCheckTexts(), &row),
                  QString::fromUtf8(c.refusal))
            << c.code;
        EXPECT_EQ(row.value("wldwmc").toString(), *c.refusal ? QString() : QStringLiteral("客户甲")) << c.code;
    }
}

// A picker opened from a window belongs to it: it goes with the window (even
// one deleted without closing) and its global forgets it; a window taking a
// picker another one made takes it over.
TEST_F(DocDialogsTest, PickersBelongToTheWindowThatOpenedThem)
{
    DocQueryConfig config;
    config.headerTable = "sp_cgjhb";
    config.lineTable = "sp_cgjhjlb";
    config.rows = {{.name = "Edit5", .caption = "经办人编号", .column = "jbrbh", .picker = QueryPicker::Staff,
                    .pickerName = "SpeedButton4"}};
    int shown = 0;
    // Runs in place of the modal loop and counts staff pickers only. Returning 0 equals
    // QDialog::Rejected, so the picker closes without a choice.
    rec().onModal = [&shown](QDialog *d) {
        shown += qobject_cast<Tsp_ryselect_frm *>(d) ? 1 : 0;
        return 0;
    };
    // Both windows are created with new so that the test decides when each is destroyed, without
    // closing it first.
    auto *first = new DocQueryDialog("first_frm", config, {});
    first->pickerClick("Edit5");
    ASSERT_EQ(shown, 1);
    Tsp_ryselect_frm *picker = sp_ryselect_frm;
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(picker->parentWidget(), first);

    auto *second = new DocQueryDialog("second_frm", config, {});
    second->pickerClick("Edit5");
    EXPECT_EQ(shown, 2);
    EXPECT_EQ(sp_ryselect_frm, picker);
    // The same picker object is used again but now has the second window as its parent. Qt deletes
    // children with their parent, so deleting the first window leaves the picker alive and
    // deleting the second destroys it.
    EXPECT_EQ(picker->parentWidget(), second);
    delete first;
    EXPECT_EQ(sp_ryselect_frm, picker);
    delete second;
    EXPECT_EQ(sp_ryselect_frm, nullptr);
    // The hook refers to the local counter, so it is removed before the counter goes out of scope.
    rec().onModal = nullptr;
}

TEST_F(DocDialogsTest, QueryFrameWithTypedPrefixAndASecondFlagColumn)
{
    // One document is done (sftwo 'Y'). The CT number fails the fixed condition and must never be
    // found, and CJ2413 differs from the two CJ2403 numbers in its fifth digit position, which the
    // prefix cases use.
    run("insert into sp_cgjhb (djbh, kdrq, wldwbh, wldwmc, sftwo) values"
        " ('CJ2403010001', '2024-03-01', 'K01', '客户甲', 'Y'), ('CJ2403020002', '2024-03-02', 'K01', '客户甲', 'N'),"
        " ('CJ2413020003', '2024-03-03', 'K02', 'A%B', 'N'), ('CT2403020001', '2024-03-02', 'K01', '客户甲', 'N')");
    DocQueryConfig config;
    config.headerTable = "sp_cgjhb";
    config.lineTable = "sp_cgjhjlb";
    // The colon makes this a bound parameter, with its value taken from fixedValues. The condition
    // applies in every case, whatever is typed.
    config.fixedCondition = "djbh like :%1";
    config.fixedValues = {"CJ%"};
    config.executionColumn = "sftwo";
    config.rows = {
        {.name = "Edit1", .caption = "单据编号", .column = "djbh", .match = QueryMatch::Prefix, .upperCase = true},
        {.name = "Edit4", .caption = "客户名称%", .column = "wldwmc", .match = QueryMatch::Contains},
    };
    QStringList got;
    // The dialog only builds the statement and its parameters; this callback runs them on the test
    // database. The list is emptied on each run, or results of earlier cases would pile up.
    DocQueryDialog dialog("find", config, [&](const QString &sql, const QVariantMap &params) {
        qv::Dataset ds;
        ds.open(db(), sql, params);
        got.clear();
        for (ds.first(); !ds.eof(); ds.next())
            got << ds.str("djbh");
    });
    struct Case {
        const char *what;
        std::function<void()> fill;
        QStringList expected;
    };
    // The expected order is part of the check: the latest document comes first. CJ24_3 finds all
    // three, since "_" matches the 1 of CJ2413 as well as the 0 of CJ2403.
    const QList<Case> cases{
        {"fixed condition only", [] {}, {"CJ2413020003", "CJ2403020002", "CJ2403010001"}},
        {"typed prefix, upper case", [&] { dialog.lineEdit("Edit1")->setText("cj2403"); },
         {"CJ2403020002", "CJ2403010001"}},
        {"typed _ in a prefix is a wildcard", [&] { dialog.lineEdit("Edit1")->setText("CJ24_3"); },
         {"CJ2413020003", "CJ2403020002", "CJ2403010001"}},
        {"typed % in a contains box is a wildcard", [&] { dialog.lineEdit("Edit4")->setText("A%B"); },
         {"CJ2413020003"}},
        {"done on the configured column", [&] { dialog.executionButton(1)->setChecked(true); }, {"CJ2403010001"}},
        {"not done", [&] { dialog.executionButton(2)->setChecked(true); }, {"CJ2413020003", "CJ2403020002"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Conditions add up, so what the previous case filled in has to go before this one is
        // filled.
        dialog.clearBoxes();
        c.fill();
        EXPECT_TRUE(dialog.SpeedButton1Click());
        EXPECT_EQ(got, c.expected);
    }
    // Enter on a choice of the group runs 确定 with it; Esc there closes
    dialog.clearBoxes();
    dialog.show();
    // The last case left its results here; emptied, the list can only be filled by the Enter key
    // below.
    got.clear();
    QRadioButton *done = dialog.executionButton(1);
    done->setChecked(true);
    done->setFocus();
    QTest::keyClick(done, Qt::Key_Return);
    EXPECT_EQ(got, QStringList{"CJ2403010001"});
    EXPECT_TRUE(dialog.isVisible());
    QTest::keyClick(done, Qt::Key_Escape);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(rec().texts(), QStringList{});
}

} // namespace
