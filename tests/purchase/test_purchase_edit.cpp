// The purchase edit windows: header entry and look-ups, the settings applied to
// a new document, the save's checks and what it writes, update and look modes.
#include "purchase/purchase_edit_fixture.h"
#include "shell/cur_sz.h"
#include "shell/cur_user.h"
#include "support/ui.h"

#include "documents/doc_lines.h"
#include "goods/sp_gysspzjjhjlselect.h"
#include "goods/sp_sp01.h"
#include "goods/sp_spselect.h"
#include "platform/dataset/dataset.h"
#include "purchase/sp_cgddgladd.h"
#include "purchase/sp_cgjhgl.h"
#include "purchase/sp_cgjhgladd.h"
#include "purchase/sp_cgsqgladd.h"
#include "shell/checked_date_edit.h"
#include "platform/grid/datagrid.h"

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include <functional>
#include <memory>

namespace {

// Drives the purchase edit windows for receipts, orders and requisitions against a database. A
// test stores rows in sp_kdszb or changes cur_sz and cur_user first, because a window takes its
// settings when it opens; it then fills widgets found by object name, calls the click handlers
// directly, and compares the messages collected by rec() with rows read back by SQL. Collected
// messages pile up until rec().clear(), so a step that compares texts needs a clean recorder, and
// questions draw their replies in order from rec().answers.
class PurchaseEditTest : public PurchaseEditDb {};

// Follows a new receipt from the empty window through header, line and save to the next new
// document. The save button is the guide: disabled without lines, enabled by the first line,
// disabled again once the document is stored.
TEST_F(PurchaseEditTest, ReceiptAddLooksUpHeaderAndSavesTheDocument)
{
    // Has to be set before the window opens. The goods view it brings in holds boxes with names
    // the header uses too, such as Edit2, which makes a look-up by name ambiguous unless the
    // header's box is found first.
    cur_sz.spxjl = 1; // with the goods view
    auto w = open<Tsp_cgjhgladd_frm>("add");
    EXPECT_EQ(w->windowTitle(), "添加采购进货");
    EXPECT_FALSE(qvtest::child<QToolButton>(w.get(), "SpeedButton2")->isEnabled());
    EXPECT_TRUE(w->isRequired("ComboBox120"));
    // pickers find the header's boxes by name, not the goods view's boxes of the same names
    const QWidget *edit3 = w->findChild<QLineEdit *>("Edit3");
    ASSERT_NE(edit3, nullptr);
    // Climbs from the box found to the window and expects no goods view on the way. The walk ends
    // because findChild returned a descendant of w, so w is among its parents.
    for (const QWidget *p = edit3; p != w.get(); p = p->parentWidget())
        EXPECT_EQ(qobject_cast<const Tsp_sp01_frm *>(p), nullptr);
    fillReceipt(*w);
    // From here to Edit36 the values are those the staff and supplier look-ups leave in the
    // header. The save further down must store them as copies in the document's own columns.
    EXPECT_EQ(edit(w.get(), "Edit2")->text(), "李四");
    EXPECT_EQ(edit(w.get(), "Edit4")->text(), "大华公司");
    EXPECT_EQ(edit(w.get(), "Edit35")->text(), "0.9");
    EXPECT_EQ(edit(w.get(), "Edit91")->text(), "13");
    EXPECT_EQ(combo(w.get(), "ComboBox92")->currentText(), "月结");
    EXPECT_EQ(edit(w.get(), "Edit56")->text(), "采购");
    EXPECT_EQ(edit(w.get(), "Edit36")->text(), "137");
    edit(w.get(), "Edit77")->setText("GYS-9");
    edit(w.get(), "Edit10")->setText("首批");
    combo(w.get(), "ComboBox67")->setEditText("现金");
    combo(w.get(), "ComboBox68")->setEditText("工行");
    edit(w.get(), "Edit70")->setText("20");
    addLine(*w, "G1", 10, 2.5);
    EXPECT_TRUE(qvtest::child<QToolButton>(w.get(), "SpeedButton2")->isEnabled());

    w->SpeedButton2Click();
    ASSERT_EQ(rec().texts(), QStringList{});
    // The number can be read only after the save: Edit6 stays empty until a document has been
    // stored, as the refused save in the next test shows.
    const QString djbh = edit(w.get(), "Edit6")->text();
    EXPECT_TRUE(djbh.startsWith("CJ" + QDate::currentDate().toString("yyMMdd"))) << djbh.toStdString();
    // rows() joins the columns of a row with "=", and trim_scale drops trailing zeros so that the
    // text does not depend on the column's scale. The total is 10 × 2.5 = 25: the header's
    // discount 0.9 is stored beside it without reducing it. The 20 typed as payment goes to cxyje,
    // while yje stays 0.
    EXPECT_EQ(rows("select djbh, ckbh, ckmc, jbrbh, jbrxm, wldwbh, wldwmc, dz, trim_scale(zk)::text, lxr_xm, lxr_bh,"
                   " lxr_bm, trim_scale(hsl)::text, jzfs, bbmc, bz, wldwdh, zffs, zhmc, trim_scale(cxyje)::text,"
                   " trim_scale(ze)::text, trim_scale(yje)::text, sfsh, sfzf, sfcw, sftwo, czybh, fkqx is null,"
                   " kdrq::date = current_date from sp_cgjhb"),
              QStringList{djbh + "=01=主仓库=R01=李四=S01=大华公司=北京路1号=0.9=张三=" + contactS01 +
                          "=采购=13=月结=人民币=首批=GYS-9=现金=工行=20=25=0=N=N=N=N=00000=true=true"});
    EXPECT_EQ(rows("select djbh, spbh, trim_scale(sl)::text, trim_scale(dj)::text, trim_scale(je)::text from sp_cgjhjlb"),
              QStringList{djbh + "=G1=10=2.5=25"});
    // saved: header and lines closed, 开新单 offered
    EXPECT_FALSE(qvtest::child<QToolButton>(w.get(), "SpeedButton2")->isEnabled());
    EXPECT_TRUE(qvtest::child<QToolButton>(w.get(), "SpeedButton1")->isEnabled());
    // The fields are closed after the save, so the stored document cannot be changed and saved
    // again from here; the next test step has to go through SpeedButton1.
    EXPECT_FALSE(edit(w.get(), "Edit3")->isEnabled());
    EXPECT_FALSE(qvtest::child<QToolButton>(w.get(), "SpeedButton6")->isEnabled());

    // 开新单: an empty document again, the next save draws the next number
    w->SpeedButton1Click();
    EXPECT_EQ(edit(w.get(), "Edit6")->text(), "");
    EXPECT_EQ(edit(w.get(), "Edit3")->text(), "");
    EXPECT_TRUE(edit(w.get(), "Edit3")->isEnabled());
    fillReceipt(*w);
    addLine(*w, "G2", 1, 1);
    w->SpeedButton2Click();
    ASSERT_EQ(rec().texts(), QStringList{});
    EXPECT_EQ(value("select count(*) from sp_cgjhb"), "2");
    // Edit6 now holds the second document's number. Comparing it with the first guards against a
    // window that keeps its old number after starting a new document.
    EXPECT_NE(edit(w.get(), "Edit6")->text(), djbh);
}

// The goods of a line deleted on another workstation after the line was
// entered: the save refuses it by number and writes nothing.
TEST_F(PurchaseEditTest, SaveRefusesALineWhoseGoodsWereDeletedMeanwhile)
{
    auto w = open<Tsp_cgjhgladd_frm>("add");
    fillReceipt(*w);
    addLine(*w, "G1", 2, 2.5);
    addLine(*w, "G2", 1, 1.5);
    // Runs over a second connection, so the deletion reaches the window's save as stored data and
    // not through anything the window knows about its own lines.
    qv::callPosting(openSecond("other"), "sp_goods_delete", {"G2"});
    rec().clear();
    w->SpeedButton2Click();
    EXPECT_EQ(rec().texts(), QStringList{"商品编号G2的商品信息已经被删除了,不能保存!"});
    // Line G1 is still valid, yet nothing of it may be stored: header and lines are written
    // together or not at all.
    EXPECT_EQ(value("select count(*) from sp_cgjhb"), "0");
    EXPECT_EQ(value("select count(*) from sp_cgjhjlb"), "0");
    // The refused save leaves no number behind, and the save button stays enabled so the user can
    // remove the line and try again.
    EXPECT_EQ(edit(w.get(), "Edit6")->text(), "");
    EXPECT_TRUE(qvtest::child<QToolButton>(w.get(), "SpeedButton2")->isEnabled());
}

// Covers the way from stored row to window and back. The stored copies differ on purpose from the
// registers (旧名称, 旧部门, rate 6), so the checks can tell a value loaded from the document from one
// looked up again.
TEST_F(PurchaseEditTest, UpdateModeLoadsTheStoredDocumentAndRewritesIt)
{
    saveDoc("sp_cgjh", "CJ2612010001", {{"G1", "瓶", "4", "10"}, {"G2", "瓶", "2", "3"}});
    run("update sp_cgjhb set wldwbh = 'S01', wldwmc = '旧名称', jbrbh = 'R01', jbrxm = '李四', hsl = 6,"
        " lxr_xm = '张三', lxr_bh = '" + contactS01 + "', lxr_bm = '旧部门', bz = '原备注', fkqx = '2026-12-31'");
    // Remembers the first line's row id. If the save deleted the lines and inserted them anew, the
    // content could match while the id changed; the last check of this test rules that out.
    const QString keptId = value("select min(id) from sp_cgjhjlb");
    qv::Dataset header;
    header.open(db(), "select * from sp_cgjhb order by djbh");
    auto w = open<Tsp_cgjhgladd_frm>("update", &header);
    EXPECT_EQ(w->windowTitle(), "修改采购进货");
    EXPECT_EQ(edit(w.get(), "Edit6")->text(), "CJ2612010001");
    EXPECT_EQ(edit(w.get(), "Edit4")->text(), "旧名称"); // the stored copy, not the register's
    // Contacts are shown as name and number in brackets. The number is needed because the name
    // alone does not identify a list entry; the save checks below refuse a bare 张三.
    EXPECT_EQ(combo(w.get(), "ComboBox51")->currentText(), "张三[" + contactS01 + "]");
    EXPECT_EQ(edit(w.get(), "Edit56")->text(), "旧部门");
    EXPECT_EQ(combo(w.get(), "ComboBox51")->count(), 1); // the supplier's contacts listed
    EXPECT_EQ(edit(w.get(), "Edit91")->text(), "6");
    EXPECT_EQ(combo(w.get(), "ComboBox120")->currentText(), "主仓库");
    // A payment term is optional: the check mark tells whether there is one. Here the stored date
    // arrives checked, and unchecking it further down must store null, not the date still held by
    // the widget.
    auto *term = qvtest::child<qv::CheckedDateEdit>(w.get(), "DateTimePicker3");
    EXPECT_TRUE(term->isChecked());
    EXPECT_EQ(term->date(), QDate(2026, 12, 31));
    EXPECT_EQ(w->lines()->lines()->recordCount(), 2);
    // In update mode saving is possible from the start, without a change, and the button for a new
    // document is hidden.
    EXPECT_TRUE(qvtest::child<QToolButton>(w.get(), "SpeedButton2")->isEnabled());
    EXPECT_TRUE(qvtest::child<QToolButton>(w.get(), "SpeedButton1")->isHidden());

    edit(w.get(), "Edit10")->setText("改过");
    term->setChecked(false);
    qv::Dataset *ds = w->lines()->lines();
    // Changes the second line alone. post() ends the edit in the window's own line set; the
    // database sees the quantity 3 when the document is saved.
    ds->last();
    ds->edit();
    ds->setValue("sl", 3);
    ds->post();
    w->SpeedButton2Click();
    ASSERT_EQ(rec().texts(), QStringList{});
    // the supplier block is refreshed from the register; the number stays
    EXPECT_EQ(rows("select djbh, wldwmc, bz, fkqx is null, czybh from sp_cgjhb"),
              QStringList{"CJ2612010001=大华公司=改过=true=00000"});
    EXPECT_EQ(rows("select spbh, trim_scale(sl)::text from sp_cgjhjlb order by id"),
              (QStringList{"G1=4", "G2=3"}));
    EXPECT_EQ(value("select min(id) from sp_cgjhjlb"), keptId);
}

// The state of the document is checked again at save time, since it can change between opening and
// saving. Each case alters it over a second connection and expects the message that fits.
TEST_F(PurchaseEditTest, UpdateRefusedWhenTheDocumentChangedElsewhere)
{
    struct Case {
        const char *sql;
        const char *message;
    };
    const Case cases[] = {
        {"update sp_cgjhb set sfsh = 'Y' where djbh = 'CJ2612010001'", "此单据已经审核了,不能修改!"},
        {"delete from sp_cgjhb where djbh = 'CJ2612010001'", "此单据已经删除了,不能修改!"},
    };
    for (const Case &c : cases) {
        // Both tables are emptied because every round stores the same document number again, and
        // the previous round may have left a line without its header.
        run("delete from sp_cgjhb; delete from sp_cgjhjlb;");
        saveDoc("sp_cgjh", "CJ2612010001", {{"G1", "瓶", "4", "10"}});
        qv::Dataset header;
        header.open(db(), "select * from sp_cgjhb");
        auto w = open<Tsp_cgjhgladd_frm>("update", &header);
        // The remark serves as a marker: a header carrying it afterwards would prove that the
        // refused save had updated the row, or inserted the deleted one again.
        edit(w.get(), "Edit10")->setText("不该写入");
        qv::Dataset *ds = w->lines()->lines();
        ds->edit();
        ds->setValue("sl", 9);
        ds->post();
        // another workstation between opening and saving
        qv::exec(openSecond("other"), c.sql);
        rec().clear();
        w->SpeedButton2Click();
        EXPECT_EQ(rec().texts(), QStringList{c.message});
        EXPECT_EQ(value("select count(*) from sp_cgjhb where bz = '不该写入'"), "0");
        // The line keeps its stored 4 and not the 9 posted in the window. The second case deletes
        // only the header, so the line row is still there to be read.
        EXPECT_EQ(value("select trim_scale(sl)::text from sp_cgjhjlb"), "4");
        EXPECT_TRUE(qvtest::child<QToolButton>(w.get(), "SpeedButton2")->isEnabled());
    }
}

// Money that payment vouchers booked on a saved document (after a reversal)
// survives an update save.
TEST_F(PurchaseEditTest, UpdateKeepsWhatVouchersBooked)
{
    saveDoc("sp_cgjh", "CJ2612010001", {{"G1", "瓶", "4", "10"}});
    saveDoc("sp_cgdd", "CD2612010001", {{"G1", "瓶", "4", "10"}});
    // A receipt keeps booked money in yje, an order in cwyje. The windows saved below do not edit
    // these amounts, so a save that wrote its own defaults would reset them to zero.
    run("update sp_cgjhb set yje = 4, sfcw = 'N'; update sp_cgddb set cwyje = 6");
    {
        qv::Dataset header;
        header.open(db(), "select * from sp_cgjhb");
        auto w = open<Tsp_cgjhgladd_frm>("update", &header);
        // Saves without touching a field, so any difference found afterwards comes from the
        // rewrite itself.
        w->SpeedButton2Click();
        ASSERT_EQ(rec().texts(), QStringList{});
    }
    {
        qv::Dataset header;
        header.open(db(), "select * from sp_cgddb");
        auto w = open<Tsp_cgddgladd_frm>("update", &header);
        w->SpeedButton2Click();
        ASSERT_EQ(rec().texts(), QStringList{});
    }
    EXPECT_EQ(value("select trim_scale(yje) || sfcw from sp_cgjhb"), "4N");
    EXPECT_EQ(value("select trim_scale(cwyje)::text from sp_cgddb"), "6");
}

TEST_F(PurchaseEditTest, ReceiptSaveChecksRefuseWithTheirMessages)
{
    const auto set = setText;
    // A case holds a name, the line's quantity and price, the change to the header, the expected
    // message (empty when the save must succeed) and optionally a settings row. Payment lies
    // between zero and the total, both included: 10 × 10 = 100 accepts 100 and 0 but refuses
    // 100.01. With -5 × 10 = -50 the range turns round, so -50 passes while -51 and 1 do not. A
    // field becomes required through bt = 'Y'; without such a row an empty tax rate is saved.
    const QList<SaveCase> cases = {
        {"paid equals total", 10, 10, set("Edit70", "100"), ""},
        {"paid zero", 10, 10, set("Edit70", "0"), ""},
        {"paid above total", 10, 10, set("Edit70", "100.01"), "付款金额不正常,付款金额应为不大于100的正数或零!"},
        {"paid negative", 10, 10, set("Edit70", "-1"), "付款金额不正常,付款金额应为不大于100的正数或零!"},
        {"paid not a number", 10, 10, set("Edit70", "abc"), "您输入的不是小数类型的付款金额!"},
        {"negative total, paid equal", -5, 10, set("Edit70", "-50"), ""},
        {"negative total, paid below", -5, 10, set("Edit70", "-51"),
         "付款金额不正常,付款金额应为不小于-50的负数或零!"},
        {"negative total, paid positive", -5, 10, set("Edit70", "1"),
         "付款金额不正常,付款金额应为不小于-50的负数或零!"},
        {"unknown payment method", 1, 1, set("ComboBox67", "支票"), "没有这个支付方式,请从下拉框中选择!"},
        {"tax rate 1000", 1, 1, set("Edit91", "1000"), ""},
        {"tax rate 1000.5", 1, 1, set("Edit91", "1000.5"), "税率(%)不能大于1000!"},
        {"tax rate negative", 1, 1, set("Edit91", "-1"), "税率(%)不能小于零!"},
        {"tax rate text", 1, 1, set("Edit91", "十三"), "您输入的不是小数类型的税率(%)!"},
        {"stopped supplier", 1, 1, set("Edit3", "S02"), "这个供应商编号已经被停用,不能再用!"},
        {"unknown supplier", 1, 1, set("Edit3", "S99"), "供应商信息中没有这个供应商编号!"},
        {"stopped staff", 1, 1, set("Edit1", "R02"), "这个人员信息已经被停用,不能再用!"},
        {"unknown staff", 1, 1, set("Edit1", "R99"), "人员信息中没有这个人员编号!"},
        {"warehouse empty", 1, 1, set("ComboBox120", ""), "入库仓库不能为空!"},
        {"warehouse unknown", 1, 1, set("ComboBox120", "外仓"), "入库仓库不存在!"},
        {"settlement not listed", 1, 1, set("ComboBox92", "赊账"), "没有这个结帐方式,请从下拉框中选择!"},
        {"currency not listed", 1, 1, set("ComboBox93", "日元"), "没有这个交易币别,请从下拉框中选择!"},
        {"contact typed by hand", 1, 1, set("ComboBox51", "张三"), "没有这个联系人,请从下拉框中选择!"},
        {"contact of another supplier", 1, 1, contactOfAnotherSupplier(), "没有这个联系人,请从下拉框中选择!"},
        {"staff required", 1, 1, set("Edit1", ""), "经办人编号不能为空!",
         "insert into sp_kdszb (gjz, mc, bt, sz) values ('cgjhgl_jbr', '经办人', 'Y', '')"},
        {"contact required", 1, 1, set("ComboBox51", ""), "联系人不能为空!",
         "insert into sp_kdszb (gjz, mc, bt, sz) values ('cgjhgl_lxr', '联系人', 'Y', '')"},
        {"tax rate required", 1, 1, set("Edit91", ""), "税率(%)不能为空!",
         "insert into sp_kdszb (gjz, mc, bt, sz) values ('cgjhgl_hsl', '税率', 'Y', '')"},
        {"tax rate not required", 1, 1, set("Edit91", ""), ""},
    };
    // The callback supplies a complete header, so that the field changed by a case is what decides
    // its outcome.
    expectSaveOutcomes<Tsp_cgjhgladd_frm>(cases, [this](qv::docs::DocEditWindow &w) { fillReceipt(w); });
}

// Zero and negative quantities are allowed, but each kind is confirmed by its own question before
// anything is written.
TEST_F(PurchaseEditTest, QuestionsOnZeroAndNegativeLinesEndTheSaveOnNo)
{
    auto w = open<Tsp_cgjhgladd_frm>("add");
    fillReceipt(*w);
    addLine(*w, "G1", 0, 1);
    addLine(*w, "G2", -1, 2);
    // Yes to the zero quantity, no to the negative one. The save must stop at the first no, so
    // exactly two questions are recorded and no header row exists.
    rec().answers = {true, false};
    w->SpeedButton2Click();
    EXPECT_EQ(rec().texts(), (QStringList{"存在着一些商品的数量等于零,是否真的要保存?",
                                          "存在着一些商品的数量为负数,代表商品出库的意思,是否真的要保存?"}));
    EXPECT_EQ(value("select count(*) from sp_cgjhb"), "0");
    rec().clear();
    // The same lines are still in the window and lead to three questions this time, so three
    // replies are needed. Both lines are then stored, including the one with quantity 0.
    rec().answers = {true, true, true};
    w->SpeedButton2Click();
    EXPECT_EQ(rec().texts().size(), 3);
    EXPECT_EQ(value("select count(*) from sp_cgjhjlb"), "2");
}

TEST_F(PurchaseEditTest, DefaultSupplierComesFirstAndItsFallbackSettingsWin)
{
    // rows stored so that the table would return the tax-rate row first
    run("insert into sp_kdszb (gjz, mc, bt, sz) values ('cgjhgl_hsl', '税率', 'N', '17'),"
        " ('cgjhgl_wldw', '供应商', 'Y', 'S01'), ('cgjhgl_jbr', '经办人', 'N', 'R01'),"
        " ('cgjhgl_ckmc', '入库仓库', 'N', '门店仓'), ('cgjhgl_bcwdjh', '保存完单据后', 'N', '1'),"
        " ('cgjhgl_cw', '付款', 'N', '1')");
    // The settings are applied while the window opens. The supplier has to be handled before the
    // other rows because its look-up fills the tax rate and settlement too; done later, it would
    // overwrite the 17 taken from the settings.
    auto w = open<Tsp_cgjhgladd_frm>("add");
    EXPECT_EQ(edit(w.get(), "Edit3")->text(), "S01");
    EXPECT_EQ(edit(w.get(), "Edit4")->text(), "大华公司");
    EXPECT_EQ(edit(w.get(), "Edit91")->text(), "17");               // the setting's own default wins
    // There is no settings row for the settlement, so the value brought by the supplier stays.
    EXPECT_EQ(combo(w.get(), "ComboBox92")->currentText(), "月结"); // no setting: the supplier's
    EXPECT_EQ(combo(w.get(), "ComboBox51")->count(), 1);
    EXPECT_EQ(edit(w.get(), "Edit2")->text(), "李四");
    EXPECT_EQ(combo(w.get(), "ComboBox120")->currentText(), "门店仓");
    EXPECT_TRUE(w->isRequired("Edit3"));
    // bt decides whether a field is required, independently of its default: the tax rate has the
    // default 17 and may still be emptied.
    EXPECT_FALSE(w->isRequired("Edit91"));
    EXPECT_EQ(w->afterSaveAction(), "1");
    // The value 1 of cgjhgl_cw hides the payment group, which is why the saved row below has an
    // empty payment method and a payment of 0.
    EXPECT_TRUE(qvtest::child<QGroupBox>(w.get(), "GroupBox53")->isHidden());

    // after the save the next document starts with the defaults again
    addLine(*w, "G1", 1, 1);
    w->SpeedButton2Click();
    ASSERT_EQ(rec().texts(), QStringList{});
    // The empty place between the two "=" is the payment method. 02 is the number belonging to
    // 门店仓, found from the name given in the settings.
    EXPECT_EQ(rows("select wldwbh, trim_scale(hsl)::text, ckbh, zffs, trim_scale(cxyje)::text from sp_cgjhb"),
              QStringList{"S01=17=02==0"});
    // Unlike in the first test, the window moves on by itself: with an after-save action of 1 the
    // number is cleared, the defaults return and the fields are open without a click on
    // SpeedButton1.
    EXPECT_EQ(edit(w.get(), "Edit6")->text(), "");
    EXPECT_EQ(edit(w.get(), "Edit3")->text(), "S01");
    EXPECT_TRUE(edit(w.get(), "Edit3")->isEnabled());
}

// An unknown supplier number must not leave the former supplier's data standing beside it. The
// number stays for correction, and whatever came with the old supplier goes.
TEST_F(PurchaseEditTest, SupplierLookupEmptiesTheBlockForAnUnknownNumber)
{
    run("insert into sp_kdszb (gjz, mc, bt, sz) values ('cgjhgl_jzfs', '结帐方式', 'N', '现金')");
    auto w = open<Tsp_cgjhgladd_frm>("add");
    fillReceipt(*w);
    // A rate typed by hand belongs to the supplier block as well, and must vanish along with it.
    edit(w.get(), "Edit91")->setText("5");
    edit(w.get(), "Edit3")->setText("S77");
    // Setting the text from code moves no focus, so the handler for leaving the box is called
    // explicitly to run the look-up.
    w->Edit3Exit();
    EXPECT_EQ(edit(w.get(), "Edit3")->text(), "S77");
    for (const char *name : {"Edit4", "Edit50", "Edit35", "Edit56", "Edit36", "Edit91"})
        EXPECT_EQ(edit(w.get(), name)->text(), "") << name;
    EXPECT_EQ(combo(w.get(), "ComboBox51")->currentText(), "");
    // The list is emptied too; otherwise a contact of the former supplier could still be chosen.
    EXPECT_EQ(combo(w.get(), "ComboBox51")->count(), 0);
    // The settlement does not end up empty like the rest: with no supplier to give one, the
    // default from the settings takes its place.
    EXPECT_EQ(combo(w.get(), "ComboBox92")->currentText(), "现金");
}

TEST_F(PurchaseEditTest, OrderDepositAndPaymentAreHeldAgainstTheTotal)
{
    auto setField = [](qv::docs::DocEditWindow &w, const char *name, const QString &text) {
        w.findChild<QLineEdit *>(name)->setText(text);
    };
    struct Case {
        const char *deposit, *paid, *message;
    };
    // The total is 10 × 10 = 100 in each round. Deposit and payment are held against it
    // separately, so the first case passes with 100 for both although they add up to 200. Negative
    // and non-numeric entries have messages of their own, apart from the one for exceeding the
    // total.
    const Case cases[] = {
        {"100", "100", ""},
        {"100.01", "0", "所需订金不正常,所需订金应为不大于单据总额的正数或零!"},
        {"-1", "0", "所需订金不能小于零!"},
        {"abc", "0", "您输入的不是小数类型的所需订金!"},
        {"0", "-1", "付款金额不能小于零!"},
        {"0", "100.01", "付款金额不正常,付款金额应为不大于单据总额的正数或零!"},
    };
    for (const Case &c : cases) {
        // The std::string in the middle is needed because two plain character pointers cannot be
        // added.
        SCOPED_TRACE(c.deposit + std::string("/") + c.paid);
        run("delete from sp_cgddb; delete from sp_cgddjlb;");
        auto w = open<Tsp_cgddgladd_frm>("add");
        EXPECT_EQ(w->windowTitle(), "添加采购订单");
        EXPECT_EQ(w->findChild<QLabel *>("Label_DateTimePicker1")->text(), "订单日期");
        EXPECT_EQ(w->findChild<QComboBox *>("ComboBox120"), nullptr);
        edit(w.get(), "Edit3")->setText("S01");
        w->Edit3Exit();
        addLine(*w, "G1", 10, 10);
        // In an order Edit77 holds the deposit and is stored in sxdj; in a receipt the box of that
        // name takes free text such as GYS-9.
        setField(*w, "Edit77", c.deposit);
        setField(*w, "Edit70", c.paid);
        rec().clear();
        w->SpeedButton2Click();
        // Looks at the first character of the message: an empty string marks the case that must be
        // saved.
        if (!*c.message) {
            ASSERT_EQ(rec().texts(), QStringList{});
            // The typed payment is stored in cxyje while cwyje starts at 0, as no voucher has
            // booked anything yet. An arrival date left alone is stored as null.
            EXPECT_EQ(rows("select left(djbh, 2), trim_scale(sxdj)::text, trim_scale(cxyje)::text,"
                           " trim_scale(cwyje)::text, e_mail, trim_scale(ze)::text, jhdhrq is null from sp_cgddb"),
                      QStringList{"CD=100=100=0=dh@x.cn=100=true"});
        } else {
            EXPECT_EQ(rec().texts(), QStringList{c.message});
            EXPECT_EQ(value("select count(*) from sp_cgddb"), "0");
        }
    }
}

// A hidden payment box takes no part in the save. It is neither checked nor stored, whatever text
// it contains.
TEST_F(PurchaseEditTest, OrderWithThePaymentGroupHiddenStoresNoPayment)
{
    run("insert into sp_kdszb (gjz, mc, bt, sz) values ('cgddgl_cw', '付款', 'N', '1')");
    auto w = open<Tsp_cgddgladd_frm>("add");
    // 999 lies far above the total of 1 × 5 = 5 and would be refused if the payment were still
    // checked.
    edit(w.get(), "Edit70")->setText("999");
    addLine(*w, "G1", 1, 5);
    // The deposit is not part of the hidden payment: 5 equals the total, passes the check and is
    // stored.
    edit(w.get(), "Edit77")->setText("5");
    w->SpeedButton2Click();
    ASSERT_EQ(rec().texts(), QStringList{});
    EXPECT_EQ(rows("select trim_scale(sxdj)::text, trim_scale(cxyje)::text, zffs from sp_cgddb"),
              QStringList{"5=0="});
}

TEST_F(PurchaseEditTest, RequisitionStoresItsDepartment)
{
    // The setting holds the department's number, while the window shows its name; the save stores
    // both.
    run("insert into sp_kdszb (gjz, mc, bt, sz) values ('cgsqgl_sqbm', '申请部门', 'Y', '00000001')");
    auto w = open<Tsp_cgsqgladd_frm>("add");
    EXPECT_EQ(w->findChild<QGroupBox *>("GroupBox53"), nullptr);
    EXPECT_EQ(edit(w.get(), "Edit25")->text(), "采购部");
    EXPECT_TRUE(w->isRequired("Edit25"));
    addLine(*w, "G1", 2, 3);
    auto *arrival = qvtest::child<qv::CheckedDateEdit>(w.get(), "DateTimePicker61");
    // The date counts only while the box is checked, so the mark is set as well as the date.
    arrival->setChecked(true);
    arrival->setDate(QDate(2027, 1, 5));
    w->SpeedButton2Click();
    ASSERT_EQ(rec().texts(), QStringList{});
    EXPECT_EQ(rows("select left(djbh, 2), bmbh, bmmc, jhdhrq::date::text, trim_scale(ze)::text from sp_cgsqb"),
              QStringList{"CS=00000001=采购部=2027-01-05=6"});

    // the department left empty while required
    w->SpeedButton1Click();
    // The number is kept in the window apart from the name shown in Edit25. Both are emptied here,
    // so that neither can stand in for the missing department.
    w->setDeptCode({});
    edit(w.get(), "Edit25")->clear();
    addLine(*w, "G1", 1, 1);
    rec().clear();
    w->SpeedButton2Click();
    EXPECT_EQ(rec().texts(), QStringList{"申请部门不能为空!"});
    // The one row left is the requisition saved in the first half; the refused one added nothing.
    EXPECT_EQ(value("select count(*) from sp_cgsqb"), "1");
}

TEST_F(PurchaseEditTest, LookModeReadsLinesByNumberAndStopsAtAnotherKind)
{
    saveDoc("sp_cgjh", "CJ2612010001", {{"G1", "瓶", "1", "2"}});
    saveDoc("sp_cgjh", "CJ2612010002", {{"G1", "瓶", "1", "2"}, {"G2", "瓶", "2", "4"}});
    // This document is kept in the same table under another prefix and sorts after the CJ numbers.
    // The header query therefore contains it as a third row, which the receipt window must not
    // show.
    saveDoc("sp_cgjh", "CT2612010001", {{"G1", "瓶", "-1", "-2"}});
    qv::Dataset header;
    header.open(db(), "select * from sp_cgjhb order by djbh");
    // No line set is passed, so the window reads the lines by document number. That is why the
    // count changes from 1 to 2 when it steps to the next document.
    auto w = open<Tsp_cgjhgladd_frm>("look", &header);
    EXPECT_EQ(w->windowTitle(), "查看采购进货");
    EXPECT_TRUE(qvtest::child<QWidget>(w.get(), "ToolBar22")->isHidden());
    // The window stands on the first row, so there is nothing before it; the button opens up after
    // the first step forward.
    EXPECT_FALSE(qvtest::child<QToolButton>(w.get(), "SpeedButton57")->isEnabled());
    EXPECT_TRUE(qvtest::child<QToolButton>(w.get(), "SpeedButton58")->isEnabled());
    EXPECT_TRUE(edit(w.get(), "Edit3")->isReadOnly());
    EXPECT_EQ(w->lines()->lines()->recordCount(), 1);
    w->SpeedButton58Click();
    EXPECT_EQ(edit(w.get(), "Edit6")->text(), "CJ2612010002");
    EXPECT_EQ(w->lines()->lines()->recordCount(), 2);
    EXPECT_TRUE(qvtest::child<QToolButton>(w.get(), "SpeedButton57")->isEnabled());
    // A third row does exist, but it is of another kind. The step ends in a message instead of
    // loading it.
    w->SpeedButton58Click();
    EXPECT_EQ(rec().texts(), QStringList{"下一笔不是采购进货单!"});
    EXPECT_EQ(value("select count(*) from sp_cgjhb"), "3");
}

// A document only looked at still shows the goods of the line clicked beside
// the lines: its data and its stock, not only its number.
TEST_F(PurchaseEditTest, LookModeGoodsViewFollowsTheLineClicked)
{
    cur_sz.spxjl = 1;
    cur_sz.spxjl_spxx = 1;
    cur_sz.spxjl_kcxx = 1;
    // G2 lies in two warehouses, 7 + 5 = 12, and G1 in one with 3, so the sums tell both goods
    // apart.
    run("insert into sp_spkcb (ckbh, spbh, kcsl) values ('01', 'G2', 7), ('02', 'G2', 5), ('01', 'G1', 3)");
    saveDoc("sp_cgjh", "CJ2612010001", {{"G1", "瓶", "1", "2"}, {"G2", "瓶", "2", "4"}});
    qv::Dataset header;
    header.open(db(), "select * from sp_cgjhb");
    auto w = open<Tsp_cgjhgladd_frm>("look", &header);
    w->resize(1200, 700);
    w->show();
    // The clicks below are aimed at cell positions in the grid, which need a window that is laid
    // out and on screen.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
    auto *view = w->findChild<Tsp_sp01_frm *>("sp_sp01_frm1");
    ASSERT_NE(view, nullptr);
    qv::DataGrid *grid = w->lines()->grid();
    auto click = [grid](int row) {
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier,
                          grid->visualRect(grid->model()->index(row, 1)).center());
    };
    click(1);
    EXPECT_EQ(view->currentGoods(), "G2");
    EXPECT_EQ(view->Edit2->text(), "雪碧");
    view->PageControl1->setCurrentWidget(view->TabSheet3);
    EXPECT_DOUBLE_EQ(view->ADOQuery9->sum("sumkcsl"), 12);
    // The stock page is in front during this click, so the sum must be read anew for the other
    // goods: 12 becomes 3.
    click(0);
    EXPECT_EQ(view->currentGoods(), "G1");
    EXPECT_DOUBLE_EQ(view->ADOQuery9->sum("sumkcsl"), 3);
    // Back on the first page the data must belong to G1. 雪碧 would mean that the page kept what it
    // had loaded before the second click.
    view->PageControl1->setCurrentWidget(view->TabSheet1);
    EXPECT_EQ(view->Edit2->text(), "可乐");
    // the window itself stays read-only
    EXPECT_TRUE(w->lines()->codeBox()->isReadOnly());
    EXPECT_TRUE(edit(w.get(), "Edit3")->isReadOnly());
}

// 采购进货管理 → 查看: the goods view beside the lines never shows a goods of
// another document than the one shown. After 上一笔 and 下一笔 it follows the
// current line of the document now shown (its first), and stays empty while
// no line was clicked.
TEST_F(PurchaseEditTest, LookModeGoodsViewFollowsTheDocumentStepped)
{
    cur_sz.spxjl = 1;
    cur_sz.spxjl_spxx = 1;
    cur_sz.spxjl_kcxx = 1;
    run("insert into sp_spb (spbh, spmc, spdwmc) values ('G3', '芬达', '瓶'), ('G5', '橙汁', '瓶');"
        "insert into sp_spkcb (ckbh, spbh, kcsl) values ('01', 'G5', 47), ('01', 'G3', 2)");
    // The documents hold different goods in the same row, so a view that kept the row or the goods
    // of the previous document would show up in the record.
    saveDoc("sp_cgjh", "CJ2612010001", {{"G3", "瓶", "1", "2"}, {"G1", "瓶", "1", "2"}});
    saveDoc("sp_cgjh", "CJ2612010002", {{"G1", "瓶", "1", "2"}, {"G5", "瓶", "2", "4"}});
    Tsp_cgjhgl_frm list;
    list.SpeedButton1Click(); // 全部
    qv::Dataset *header = list.headerQuery();
    header->first();
    // The list puts the higher number first. The first document shown is therefore CJ2612010002,
    // and a step forward leads to CJ2612010001.
    ASSERT_EQ(header->str("djbh"), "CJ2612010002");
    QStringList seen;
    // Runs while the list has the edit window open as a modal dialog, which is the moment to work
    // in it. Other dialogs are left alone by returning 0.
    rec().onModal = [&](QDialog *d) {
        auto *w = qobject_cast<Tsp_cgjhgladd_frm *>(d);
        if (!w)
            return 0;
        w->resize(1200, 700);
        w->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(w));
        auto *view = w->findChild<Tsp_sp01_frm *>("sp_sp01_frm1");
        if (!view)
            return 0;
        qv::DataGrid *grid = w->lines()->grid();
        auto click = [grid](int row) {
            QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier,
                              grid->visualRect(grid->model()->index(row, 1)).center());
        };
        // Records document number, goods and stock sum in one text. A stock query that is not open
        // gives -1, which keeps it apart from goods with a sum of 0.
        auto shown = [&] {
            view->PageControl1->setCurrentWidget(view->TabSheet3);
            seen << w->findChild<QLineEdit *>("Edit6")->text() + " " + view->currentGoods() + " "
                        + QString::number(view->ADOQuery9->isOpen() ? view->ADOQuery9->sum("sumkcsl") : -1);
        };
        seen << "opened " + view->currentGoods();
        click(1); // 00005 of the first document shown
        shown();
        w->SpeedButton58Click(); // 下一笔
        shown();
        click(1);
        shown();
        w->SpeedButton57Click(); // 上一笔
        shown();
        w->SpeedButton59Click();
        return 0;
    };
    list.SpeedButton82Click(); // 查看
    // The handler refers to local variables of this test and must not be called after them.
    rec().onModal = nullptr;
    // The click on row 1 gives G5 with 47. The step forward lands on the first line G3 with 2, and
    // the click there on G1, which has no stock row, so 0. The step back shows G1 again, now as
    // the first line of the other document and not G5, which was clicked there before.
    EXPECT_EQ(seen, (QStringList{"opened ", "CJ2612010002 G5 47", "CJ2612010001 G3 2", "CJ2612010001 G1 0",
                                 "CJ2612010002 G1 0"}))
        << rec().texts().join('|').toStdString();
}

// Whether the window asks depends on the save button being enabled, not on an actual change: the
// update window below is closed untouched and still asks.
TEST_F(PurchaseEditTest, ClosingWithUnsavedWorkAsksFirst)
{
    saveDoc("sp_cgjh", "CJ2612010001", {{"G1", "瓶", "1", "2"}});
    qv::Dataset header;
    header.open(db(), "select * from sp_cgjhb");
    auto w = open<Tsp_cgjhgladd_frm>("update", &header);
    int finished = 0;
    // Counts the end of the dialog through its signal, so a declined question can be told from a
    // window that closed.
    QObject::connect(w.get(), &QDialog::finished, [&] { ++finished; });
    rec().answers = {false};
    w->SpeedButton4Click();
    EXPECT_EQ(rec().texts(), QStringList{"数据没有保存,真的要退出吗?"});
    EXPECT_EQ(finished, 0);
    rec().answers = {true};
    w->SpeedButton4Click();
    EXPECT_EQ(finished, 1);

    // a new document with its header typed and no line: 保存 is still
    // disabled, so the window closes without a question
    rec().clear();
    auto fresh = open<Tsp_cgjhgladd_frm>("add");
    int freshFinished = 0;
    QObject::connect(fresh.get(), &QDialog::finished, [&] { ++freshFinished; });
    fillReceipt(*fresh);
    edit(fresh.get(), "Edit10")->setText("首批");
    EXPECT_FALSE(qvtest::child<QToolButton>(fresh.get(), "SpeedButton2")->isEnabled());
    fresh->SpeedButton4Click();
    EXPECT_EQ(rec().texts(), QStringList{});
    EXPECT_EQ(freshFinished, 1);
}

} // namespace

namespace {

// The edit window has approval and printing carried out by the list it belongs to, so the list
// must stand on the same document as the window.
TEST_F(PurchaseEditTest, ApprovalAndPrintingGoThroughTheListWindow)
{
    Tsp_cgjhgl_frm list;
    list.reopenHeader("select * from sp_cgjhb where djbh like 'CJ%' order by djbh");
    auto w = open<Tsp_cgjhgladd_frm>("add", list.headerQuery());
    // The window keeps a plain pointer to the list. The list is declared first and so outlives the
    // window.
    w->list = &list;
    fillReceipt(*w);
    addLine(*w, "G1", 2, 3);
    w->SpeedButton2Click();
    ASSERT_EQ(rec().texts(), QStringList{});
    const QString djbh = edit(w.get(), "Edit6")->text();
    EXPECT_EQ(list.headerQuery()->str("djbh"), djbh); // the list stands on the saved document
    auto *approve = qvtest::child<QToolButton>(w.get(), "SpeedButton60");
    ASSERT_TRUE(approve->isEnabled());
    EXPECT_TRUE(qvtest::child<QToolButton>(w.get(), "SpeedButton9")->isEnabled());

    rec().answers = {false}; // declined: 审核 stays enabled
    w->SpeedButton60Click();
    EXPECT_TRUE(approve->isEnabled());
    EXPECT_EQ(value("select sfsh from sp_cgjhb"), "N");
    rec().answers = {true};
    w->SpeedButton60Click();
    EXPECT_EQ(value("select sfsh from sp_cgjhb"), "Y");
    EXPECT_FALSE(approve->isEnabled());

    // printing while the list stands elsewhere reloads it with this document alone
    list.reopenHeader("select * from sp_cgjhb where 1 = 0");
    rec().clear();
    w->SpeedButton9Click();
    // The list was empty before, so the single record shows that printing fetched the document by
    // its number.
    EXPECT_EQ(list.headerQuery()->recordCount(), 1);
    EXPECT_EQ(list.headerQuery()->str("djbh"), djbh);

    // a document deleted meanwhile is not printed
    run("delete from sp_cgjhjlb; delete from sp_cgjhb;");
    list.reopenHeader("select * from sp_cgjhb where 1 = 0");
    rec().clear();
    w->SpeedButton9Click();
    EXPECT_EQ(rec().texts(), QStringList{"无此单据,可能已被删除,请重新打开试试!"});
}

// 审核 in the order and requisition windows shows by their own approval
// codes, not by the lists' 审核; the receipt window's is its list's.
TEST_F(PurchaseEditTest, ApproveShowsByTheWindowsOwnCode)
{
    cur_user.czybh = "00001";
    // The first case grants three codes at once, yet 审核 appears in the receipt window alone. The
    // order and requisition windows each need the code of their own case.
    const struct {
        const char *rights;
        bool receipt, order, requisition;
    } cases[] = {
        {"04a3f1k5z_2/04a2f1k5z_2/04a1f1k5z_2/", true, false, false},
        {"73i7l0b8p_2/", false, true, false},
        {"68l2b3g6h_2/", false, false, true},
    };
    // Asks for isHidden() because these windows are not shown: isVisible() would be false for the
    // button whatever the rights say.
    auto approveShown = [](QWidget *w) { return !qvtest::child<QToolButton>(w, "SpeedButton60")->isHidden(); };
    for (const auto &c : cases) {
        cur_user.czyqx = QString::fromLatin1(c.rights);
        // The temporary owner returned by open() lives until the end of the full expression, so
        // the pointer taken from it stays valid during the call.
        EXPECT_EQ(approveShown(open<Tsp_cgjhgladd_frm>("add").get()), c.receipt) << c.rights;
        EXPECT_EQ(approveShown(open<Tsp_cgddgladd_frm>("add").get()), c.order) << c.rights;
        EXPECT_EQ(approveShown(open<Tsp_cgsqgladd_frm>("add").get()), c.requisition) << c.rights;
    }
    // Puts the operator back to the one the saves above are recorded under, and removes the
    // rights.
    cur_user.czybh = "00000";
    cur_user.czyqx.clear();
}

TEST_F(PurchaseEditTest, RightsCurrencyAndDiscountSettingsShapeTheWindow)
{
    // the remark's and the currency's own widths with currencies on (the
    // header's rows share their spare width out on top of these)
    int remarkWidth = 0, currencyWidth = 0;
    {
        // Measured in a block of its own, so this window is gone before the settings change and
        // the second window opens under the new ones.
        auto on = open<Tsp_cgjhgladd_frm>("add");
        on->show();
        remarkWidth = edit(on.get(), "Edit10")->minimumWidth();
        QComboBox *currency = combo(on.get(), "ComboBox93");
        // The larger of minimum and size hint is the width the box needs in its row, and so the
        // width set free when it is hidden.
        currencyWidth = qMax(currency->minimumWidth(), currency->sizeHint().width());
    }
    cur_user.czybh = "00001";
    cur_user.czyqx = "";
    cur_sz.bbmc = 0;
    // The rule read back below is 1, the value in cs, and not the 3 stored in sz.
    run("insert into sp_kdszb (gjz, mc, bt, sz, cs) values ('cgjhgl_zk', '折扣', 'N', '3', '1')");
    auto w = open<Tsp_cgjhgladd_frm>("add");
    EXPECT_TRUE(qvtest::child<QToolButton>(w.get(), "SpeedButton60")->isHidden());
    EXPECT_TRUE(qvtest::child<QToolButton>(w.get(), "SpeedButton9")->isHidden());
    EXPECT_TRUE(combo(w.get(), "ComboBox93")->isHidden());
    EXPECT_TRUE(qvtest::child<QToolButton>(w.get(), "SpeedButton93")->isHidden());
    w->show(); // the remark takes the currency's width and 28 pixels more
    EXPECT_EQ(edit(w.get(), "Edit10")->minimumWidth(), remarkWidth + currencyWidth + 28);
    // The layout may hand the box more than its minimum, so the actual width is checked as a lower
    // bound.
    EXPECT_GE(edit(w.get(), "Edit10")->width(), remarkWidth + currencyWidth + 28);
    EXPECT_TRUE(edit(w.get(), "Edit35")->isHidden());
    EXPECT_EQ(w->lines()->pricing().discountRule, "1");
    fillReceipt(*w);
    EXPECT_EQ(combo(w.get(), "ComboBox93")->currentText(), "人民币");
    addLine(*w, "G1", 1, 1);
    w->SpeedButton2Click();
    ASSERT_EQ(rec().texts(), QStringList{});
    // The hidden box still holds 人民币 from the look-up, but the save must not store it. The "~"
    // would stand for null, so the check also requires an empty string in the column.
    EXPECT_EQ(value("select coalesce(bbmc, '~') from sp_cgjhb"), ""); // currencies off: cleared
}

} // namespace

namespace {

// Leaving a register window without a choice must not touch the text in the box, but the register
// may have been changed meanwhile, so the drop-down list is read again.
TEST_F(PurchaseEditTest, RegisterPickerWithoutChoiceKeepsTheTextAndRereadsTheList)
{
    auto w = open<Tsp_cgjhgladd_frm>("add");
    QComboBox *settlement = combo(w.get(), "ComboBox92");
    EXPECT_EQ(settlement->count(), 2);
    settlement->setEditText("自填");
    // Stands for an entry added while the register was open; the list grows from 2 to 3 although
    // the dialog is rejected.
    run("insert into sp_jzfsb (jzfs) values ('季结')");
    rec().onModal = [](QDialog *) { return int(QDialog::Rejected); };
    w->pickerClick("SpeedButton92");
    EXPECT_EQ(settlement->currentText(), "自填");
    EXPECT_EQ(settlement->count(), 3);
}

} // namespace

namespace {

TEST_F(PurchaseEditTest, LookModeShowsTheOpenersLinesWhenGiven)
{
    saveDoc("sp_cgjh", "CJ2612010001", {{"G1", "瓶", "1", "2"}, {"G2", "瓶", "2", "4"}});
    qv::Dataset header, lines;
    header.open(db(), "select * from sp_cgjhb");
    // The opener's set is narrower than the document: reading by number would give two lines,
    // while the given set has just G2.
    lines.open(db(), "select * from sp_cgjhjlb where spbh = 'G2'");
    auto w = open<Tsp_cgjhgladd_frm>("look", &header, &lines);
    ASSERT_EQ(w->lines()->lines()->recordCount(), 1);
    EXPECT_EQ(w->lines()->lines()->str("spbh"), "G2");
    EXPECT_FALSE(qvtest::child<QToolButton>(w.get(), "SpeedButton57")->isEnabled());
    EXPECT_FALSE(qvtest::child<QToolButton>(w.get(), "SpeedButton58")->isEnabled());
    EXPECT_TRUE(qvtest::child<QToolButton>(w.get(), "SpeedButton59")->isEnabled());
    // closing a look window asks nothing and writes nothing
    w->SpeedButton59Click();
    EXPECT_EQ(rec().texts(), QStringList{});
}

} // namespace

namespace {

TEST_F(PurchaseEditTest, ReceiptN4TakesTheSuppliersRecentPriceInItsUnitAndTheWindowFreesThePicker)
{
    // Amount 54 = 2 × 30 × 0.9. The new line must take over the price 30 and the unit 箱, not the
    // discounted 27.
    run("insert into sp_cgjhb (djbh, kdrq, wldwbh, sfsh, sfzf) values ('CJ1', '2026-12-01', 'S01', 'Y', 'N');"
        "insert into sp_cgjhjlb (djbh, spbh, spmc, spdwmc, sl, dj, zk, je, wldwlh) values"
        " ('CJ1', 'G1', '可乐', '箱', 2, 30, 0.9, 54, 'DH-1')");
    auto w = open<Tsp_cgjhgladd_frm>("add");
    QAction *n4 = w->lines()->sourceMenu()->findChild<QAction *>("N4");
    ASSERT_NE(n4, nullptr);
    EXPECT_EQ(n4->text(), "供应商--商品最近进货记录");
    // Without a supplier there is nothing to search for: the action answers with a message and
    // opens no dialog.
    n4->trigger();
    EXPECT_EQ(rec().texts(), QStringList{"供应商编号不能为空!"});
    EXPECT_TRUE(rec().modalClasses.isEmpty());
    rec().clear();

    fillReceipt(*w);
    // Without this count a picker that did not open would leave the checks inside the handler
    // unrun.
    int shown = 0;
    rec().onModal = [&](QDialog *d) {
        auto *p = qobject_cast<Tsp_gysspzjjhjlselect_frm *>(d);
        if (!p)
            return 0;
        ++shown;
        EXPECT_EQ(p->target().partner, "S01");
        p->SpeedButton55Click();
        return 0;
    };
    n4->trigger();
    rec().onModal = nullptr;
    EXPECT_EQ(shown, 1);
    EXPECT_TRUE(rec().texts().isEmpty()) << rec().texts().join('|').toStdString();
    qv::Dataset *lines = w->lines()->lines();
    ASSERT_EQ(lines->recordCount(), 1);
    EXPECT_EQ(lines->str("spdwmc"), "箱");
    EXPECT_EQ(lines->num("dj"), 30);
    EXPECT_EQ(lines->str("wldwlh"), "DH-1");
    // The picker still exists after its choice was taken. It goes when the window that opened it
    // closes, and the global pointer must then be empty.
    ASSERT_TRUE(sp_gysspzjjhjlselect_frm);
    w->reject();
    EXPECT_FALSE(sp_gysspzjjhjlselect_frm);
}

} // namespace

namespace {

/// The lines of `w` as "spbh=dj", in order.
QStringList pricedLines(qv::docs::DocEditWindow &w)
{
    QStringList out;
    qv::Dataset *ds = w.lines()->lines();
    for (int i = 0; i < ds->recordCount(); ++i) {
        // Moves the current line of the window's own set, so after the loop the last line is
        // current. Callers should not count on the earlier position.
        ds->moveTo(i);
        out << ds->str("spbh") + "=" + ds->text("dj");
    }
    return out;
}

/// Chooses `spbh` in the goods picker when it is shown.
std::function<int(QDialog *)> chooseGoods(const QString &spbh)
{
    // Captures the number by value, since the returned function is called after chooseGoods has
    // ended.
    return [spbh](QDialog *d) {
        auto *p = qobject_cast<Tsp_spselect_frm *>(d);
        // Chooses only if the goods are found. Otherwise the dialog ends without adding a line,
        // and the comparison of the lines fails.
        if (p && p->ADOQuery1.locate("spbh", {spbh}))
            p->SpeedButton55Click();
        return 0;
    };
}

// Two edit windows at once (an order opened while a receipt is still on
// screen): each window's pickers price by that window's settings, whichever
// window applied its settings last, and write into that window's lines only;
// closing a window frees the pickers it opened.
TEST_F(PurchaseEditTest, EachWindowsPickersPriceByItsOwnSettingsAndFillOnlyItsLines)
{
    run("insert into sp_kdszb (gjz, mc, bt, sz) values ('cgddgl_dj', '单价', 'N', '1')"); // orders: cost price
    auto receipt = open<Tsp_cgjhgladd_frm>("add");                                        // no row: the purchase price
    // Opened second, so its settings are the last ones applied. The receipt's pickers below must
    // not price by them.
    auto order = open<Tsp_cgddgladd_frm>("add");

    rec().onModal = chooseGoods("G1");
    receipt->lines()->SpeedButton8Click(); // 商品信息
    receipt->lines()->codeBox()->setText("G2");
    receipt->lines()->SpeedButton7Click();
    // The order chooses the goods the other way round, so both goods are priced in both windows,
    // once through the picker and once through the code box.
    rec().onModal = chooseGoods("G2");
    order->lines()->SpeedButton8Click();
    rec().onModal = nullptr;
    order->lines()->codeBox()->setText("G1");
    order->lines()->SpeedButton7Click();
    EXPECT_TRUE(rec().texts().isEmpty()) << rec().texts().join('|').toStdString();
    // G1 costs 2.6 in the receipt and 2.1 in the order, G2 1.8 and 1.5. Four different prices show
    // any mix-up of settings, and the order of the lines shows which window each choice went to.
    EXPECT_EQ(pricedLines(*receipt), (QStringList{"G1=2.6", "G2=1.8"}));
    EXPECT_EQ(pricedLines(*order), (QStringList{"G2=1.5", "G1=2.1"}));

    ASSERT_TRUE(sp_spselect_frm);
    rec().answers = {true}; // 数据没有保存,真的要退出吗?
    receipt->reject();
    EXPECT_FALSE(sp_spselect_frm);
    // Closing the receipt and freeing its picker must leave the order's lines as they were.
    EXPECT_EQ(pricedLines(*order), (QStringList{"G2=1.5", "G1=2.1"}));
}

} // namespace
