// The sales order edit window: the customer block (look-up, salesmen and
// department kept with their numbers, the settings defaults), the save's
// checks with their messages, what add and update write, and the refusal of
// an update to an order changed elsewhere.
#include "sales/sales_fixture.h"
#include "shell/cur_sz.h"
#include "support/ui.h"

#include "documents/doc_lines.h"
#include "documents/doc_save.h"
#include "platform/dataset/dataset.h"
#include "sales/sales_edit.h"
#include "sales/sp_xsddgladd.h"
#include "sales/sp_xschgladd.h"
#include "shell/cur_user.h"

#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QToolButton>

#include <functional>
#include <memory>

namespace {

// Fills in the order window the way a user would, saves it, and compares the recorded messages and
// the stored rows with exact expectations. A usual run is open, customer, addLine, a change to one
// box and then SpeedButton2Click, which either writes the order or leaves one message. For an
// update, open also gets a dataset holding the stored header. The globals cur_sz and cur_user
// steer what a window shows and requires, so tests set them before opening one; messages add up in
// rec() until cleared.
class SalesOrderEditTest : public SalesDb {
public:
    void SetUp() override
    {
        SalesDb::SetUp();
        cur_sz.spxjl = 0; // no goods view beside the lines
        // The contacts' ids are read from the database and not written into the tests, since the
        // expected texts such as "张三[id]" contain them.
        contactK01 = value("select id from sp_wldw_lxrb where xm = '张三'");
        contactK03 = value("select id from sp_wldw_lxrb where xm = '赵六'");
    }

    // The mode and the header must be in place before FormShow, which builds the window's contents
    // from them. The header is passed as a bare pointer: the caller keeps ownership and must keep
    // the dataset alive while the window uses it. If FormShow fails, the recorded messages are
    // printed with the failure.
    std::unique_ptr<Tsp_xsddgladd_frm> open(const QString &mode, qv::Dataset *header = nullptr)
    {
        auto w = std::make_unique<Tsp_xsddgladd_frm>(mode);
        w->lx = mode;
        w->ADOQuery_gd_temp = header;
        EXPECT_TRUE(w->FormShow()) << rec().texts().join('|').toStdString();
        return w;
    }

    static QLineEdit *edit(QWidget *w, const QString &name) { return qvtest::child<QLineEdit>(w, name); }
    static QComboBox *combo(QWidget *w, const QString &name) { return qvtest::child<QComboBox>(w, name); }

    // Entering the code creates the line and makes it the current record, which the values are
    // then written to. A quantity of 10 at a price of 10 gives the total of 100 that the save
    // tests build on. ASSERT leaves only this helper, not the calling test.
    static void addLine(qv::docs::DocEditWindow &w, const QString &spbh, double sl, double dj)
    {
        qv::docs::DocLines *l = w.lines();
        l->codeBox()->setText(spbh);
        l->SpeedButton7Click();
        qv::Dataset *ds = l->lines();
        ASSERT_EQ(ds->str("spbh"), spbh);
        ds->edit();
        ds->setValue("sl", sl);
        ds->setValue("dj", dj);
        ds->post();
    }

    // Setting the text alone does not start the look-up, so the exit handler is called as if the
    // user had left the box. Tests that only set Edit3 let an unchecked number reach the save.
    void customer(qv::docs::DocEditWindow &w, const QString &code)
    {
        edit(&w, "Edit3")->setText(code);
        w.Edit3Exit();
    }

    QString contactK01, contactK03;
};

// 审核 in the sales order and shipment windows shows by their own approval
// codes, not by the lists' 审核.
TEST_F(SalesOrderEditTest, ApproveShowsByTheWindowsOwnCode)
{
    // The rights are tried out under user 00001; the number 00000 and empty rights are put back at
    // the end, because cur_user is shared with other tests.
    cur_user.czybh = QStringLiteral("00001");
    const struct {
        const char *rights;
        bool order, shipment;
    } cases[] = {
        {"05a2f1k5z_2/05a3f1k5z_2/", false, false},
        {"69y3k9i2r_2/", true, false},
        {"29w1s6s4i_2/", false, true},
    };
    // isHidden reports the button's own state, so the result does not depend on whether its window
    // is on screen.
    auto approveShown = [](QWidget *w) { return !qvtest::child<QToolButton>(w, "SpeedButton60")->isHidden(); };
    for (const auto &c : cases) {
        cur_user.czyqx = QString::fromLatin1(c.rights);
        // The rights are set before this, and each check builds a new window, so nothing remains
        // from the row before.
        EXPECT_EQ(approveShown(addWindow<Tsp_xsddgladd_frm>().get()), c.order) << c.rights;
        EXPECT_EQ(approveShown(addWindow<Tsp_xschgladd_frm>().get()), c.shipment) << c.rights;
    }
    cur_user.czybh = QStringLiteral("00000");
    cur_user.czyqx.clear();
}

TEST_F(SalesOrderEditTest, CustomerLookUpFillsTheBlockOrTheDefaults)
{
    // The flag N gives a default value without making the box required.
    setting("hsl", "N", "6");
    setting("jzfs", "N", "现金");
    struct Case {
        const char *code;
        int xsyj;
        QStringList boxes; ///< Edit4, Edit311, Edit312, Edit315, Edit91, ComboBox92, ComboBox93
        bool salesmenShown;
    };
    // K01 brings its own rate of 13 and settlement 月结, so the defaults 6 and 现金 stay out. K99 is
    // unknown and leaves the customer's boxes empty, yet the defaults still apply. In the last row
    // the salesmen's boxes are hidden but filled all the same.
    const Case cases[] = {
        {"K01", 1, {"大华商店", "业务甲", "业务乙", "销售部", "13", "月结", "人民币"}, true},
        // a customer without tax rate and settlement takes the settings rows
        {"K03", 1, {"远方客户", "", "", "", "6", "现金", ""}, true},
        {"K99", 1, {"", "", "", "", "6", "现金", ""}, true},
        {"K01", 0, {"大华商店", "业务甲", "业务乙", "销售部", "13", "月结", "人民币"}, false},
    };
    for (const Case &c : cases) {
        cur_sz.xsyj = c.xsyj;
        auto w = open("add");
        EXPECT_EQ(w->windowTitle(), "添加销售订单");
        EXPECT_EQ(qvtest::child<QGroupBox>(w.get(), "GroupBox53")->title(), "收款管理");
        EXPECT_EQ(w->captionOf("Edit3")->text(), "客户编号");
        customer(*w, c.code);
        const QStringList shown{edit(w.get(), "Edit4")->text(),
                                edit(w.get(), "Edit311")->text(),
                                edit(w.get(), "Edit312")->text(),
                                edit(w.get(), "Edit315")->text(),
                                edit(w.get(), "Edit91")->text(),
                                combo(w.get(), "ComboBox92")->currentText(),
                                combo(w.get(), "ComboBox93")->currentText()};
        EXPECT_EQ(shown, c.boxes) << c.code;
        // isVisibleTo tells whether the box would show if the window did, so the window need not
        // be on screen.
        EXPECT_EQ(edit(w.get(), "Edit311")->isVisibleTo(w.get()), c.salesmenShown);
        EXPECT_EQ(edit(w.get(), "Edit315")->isVisibleTo(w.get()), c.salesmenShown);
    }
}

// A default customer and a default tax rate: the customer is applied first,
// the tax rate's own default wins, whatever order the rows come in.
TEST_F(SalesOrderEditTest, SettingsDefaultsApplyCustomerFirst)
{
    // K01 has a rate of 13 of its own. Were the customer applied after the tax rate, Edit91 would
    // show 13 and not 17.
    setting("hsl", "Y", "17");
    setting("wldw", "Y", "K01");
    setting("jbr", "N", "R01");
    auto w = open("add");
    EXPECT_EQ(edit(w.get(), "Edit3")->text(), "K01");
    EXPECT_EQ(edit(w.get(), "Edit4")->text(), "大华商店");
    EXPECT_EQ(edit(w.get(), "Edit2")->text(), "李四");
    EXPECT_EQ(edit(w.get(), "Edit91")->text(), "17");
    // Only a flag of Y makes a box required: hsl and wldw have it, while no row exists here for
    // the contact in ComboBox51.
    EXPECT_TRUE(w->isRequired("Edit3"));
    EXPECT_TRUE(w->isRequired("Edit91"));
    EXPECT_FALSE(w->isRequired("ComboBox51"));
    // every caption is blue, those the settings require red
    for (QLabel *label : w->findChildren<QLabel *>(QRegularExpression("^Label_"))) {
        // Cutting the six characters of "Label_" leaves the name of the box, so Label_Edit3
        // becomes Edit3.
        const QString field = label->objectName().mid(6);
        // The setting wldw also turns the caption of the customer's name, Edit4, red along with
        // that of the number.
        const bool required = field == "Edit3" || field == "Edit4" || field == "Edit91";
        EXPECT_EQ(label->palette().color(QPalette::WindowText), required ? QColor(Qt::red) : QColor(Qt::blue))
            << field.toStdString();
    }
}

TEST_F(SalesOrderEditTest, AddSavesTheOrderWithTheCustomerCopies)
{
    auto w = open("add");
    edit(w.get(), "Edit1")->setText("R01");
    w->Edit1Exit();
    customer(*w, "K01");
    // The box holds name and id in one text. The save splits them into lxr_xm and lxr_bh and adds
    // the contact's department, 采购, as lxr_bm.
    combo(w.get(), "ComboBox51")->setEditText("张三[" + contactK01 + "]");
    edit(w.get(), "Edit67")->setText("KH-7");
    edit(w.get(), "Edit77")->setText("30");
    combo(w.get(), "ComboBox67")->setEditText("现金");
    combo(w.get(), "ComboBox68")->setEditText("工行");
    edit(w.get(), "Edit70")->setText("20");
    // a new line is priced from the retail price (source 6) with the goods' discount rules
    w->lines()->codeBox()->setText("G1");
    w->lines()->SpeedButton7Click();
    EXPECT_EQ(w->lines()->lines()->str("dj"), "3.5");
    qv::Dataset *ds = w->lines()->lines();
    // The typed price replaces the 3.5 found by the look-up: 10 times 10 at a discount of 1 gives
    // je 100, which is also the order's ze.
    ds->edit();
    ds->setValue("sl", 10);
    ds->setValue("dj", 10);
    ds->post();
    w->SpeedButton2Click();
    // ASSERT stops here, because after a refused save there would be no stored order to compare.
    ASSERT_EQ(rec().texts(), QStringList{});
    // The number is read from the box after the save and must equal the stored one.
    const QString djbh = edit(w.get(), "Edit6")->text();
    EXPECT_TRUE(djbh.startsWith("XD" + QDate::currentDate().toString("yyMMdd"))) << djbh.toStdString();
    // trim_scale drops trailing zeros, so the comparison does not depend on the columns' scale.
    // cwdh is expected as "-", meaning null. The header keeps the customer's discount of 0.95
    // although the line's own is 1.
    EXPECT_EQ(rows("select djbh, jbrbh, jbrxm, wldwbh, wldwmc, dz, trim_scale(zk)::text, zrbh, zrxm, kfybh, kfyxm,"
                   " bmbh, bmmc, lxr_xm, lxr_bh, lxr_bm, trim_scale(hsl)::text, jzfs, bbmc, wldwdh,"
                   " trim_scale(sxdj)::text, zffs, zhmc, trim_scale(cxyje)::text, coalesce(cwdh, '-'),"
                   " trim_scale(cwyje)::text, trim_scale(ze)::text, sfsh, sfzf, sfone, fkqx is null from sp_xsddb"),
              QStringList{djbh + "=R01=李四=K01=大华商店=北京路1号=0.95=Y1=业务甲=Y2=业务乙=00000001=销售部=张三="
                          + contactK01 + "=采购=13=月结=人民币=KH-7=30=现金=工行=20=-=0=100=N=N=N=true"});
    EXPECT_EQ(rows("select spbh, trim_scale(sl)::text, trim_scale(dj)::text, trim_scale(zk)::text,"
                   " trim_scale(je)::text from sp_xsddjlb"),
              QStringList{"G1=10=10=1=100"});
}

TEST_F(SalesOrderEditTest, SaveChecksRefuseWithTheirMessages)
{
    struct Case {
        QString name;
        // Runs on a complete, valid order just before the save, so any refusal comes from this
        // change alone.
        std::function<void(SalesOrderEditTest &, qv::docs::DocEditWindow &)> change;
        QString message; ///< empty: the order is saved
    };
    auto set = [](const char *name, const char *text) {
        // The capture copies the two pointers, not the texts; this holds because the callers pass
        // string literals, which live as long as the program.
        return [=](SalesOrderEditTest &, qv::docs::DocEditWindow &w) {
            if (auto *e = w.findChild<QLineEdit *>(name))
                e->setText(text);
            else
                w.findChild<QComboBox *>(name)->setEditText(text);
        };
    };
    // The order's total is 100, so a deposit of 100 passes and 100.01 is refused. The value -1e12
    // breaks two rules, and the message shows that the size is checked before the sign.
    const QList<Case> cases = {
        {"deposit equals total", set("Edit77", "100"), ""},
        {"deposit above total", set("Edit77", "100.01"), "所需订金不正常,所需订金应为不大于单据总额的正数或零!"},
        {"deposit negative", set("Edit77", "-1"), "所需订金不能小于零!"},
        {"deposit no number", set("Edit77", "x"), "您输入的不是小数类型的所需订金!"},
        {"deposit of one trillion", set("Edit77", "-1e12"), "所需订金太大了,绝对值不能达到一万亿(1,000,000,000,000)!"},
        {"received equals total", set("Edit70", "100"), ""},
        {"received above total", set("Edit70", "101"), "收款金额不正常,收款金额应为不大于单据总额的正数或零!"},
        {"deposit and received both up to total",
         [](SalesOrderEditTest &t, qv::docs::DocEditWindow &w) {
             // Deposit and received amount are each held against the total, not their sum: 90 and
             // 100 make 190, and the order is still saved.
             t.edit(&w, "Edit77")->setText("90");
             t.edit(&w, "Edit70")->setText("100");
         },
         ""},
        {"tax rate 1000", set("Edit91", "1000"), ""},
        {"tax rate above 1000", set("Edit91", "1000.5"), "税率(%)不能大于1000!"},
        {"tax rate negative", set("Edit91", "-1"), "税率(%)不能小于零!"},
        {"unknown customer", set("Edit3", "K99"), "客户信息中没有这个客户编号!"},
        {"stopped customer", set("Edit3", "K02"), "这个客户编号已经被停用,不能再用!"},
        {"contact of another customer",
         [](SalesOrderEditTest &t, qv::docs::DocEditWindow &w) {
             // K03 is looked up after the contact of K01 was typed. That contact is then added to
             // the list again, so being listed is not enough: the save must check that the contact
             // belongs to the customer.
             t.combo(&w, "ComboBox51")->setEditText("张三[" + t.contactK01 + "]");
             t.customer(w, "K03");
             t.combo(&w, "ComboBox51")->addItem("张三[" + t.contactK01 + "]");
             t.combo(&w, "ComboBox51")->setEditText("张三[" + t.contactK01 + "]");
         },
         "没有这个联系人,请从下拉框中选择!"},
        {"settlement not listed", set("ComboBox92", "赊账"), "没有这个结帐方式,请从下拉框中选择!"},
        {"payment method not listed", set("ComboBox67", "支票"), "没有这个支付方式,请从下拉框中选择!"},
        {"stopped staff", set("Edit1", "R02"), "这个人员信息已经被停用,不能再用!"},
    };
    for (const Case &c : cases) {
        // Both tables are emptied, so the count afterwards is exactly 1 for a saved order and 0
        // for a refused one.
        run("delete from sp_xsddb; delete from sp_xsddjlb;");
        // Cleared before the window opens, so a message raised while opening or entering the line
        // would fail the case too.
        rec().clear();
        auto w = open("add");
        customer(*w, "K01");
        addLine(*w, "G1", 10, 10);
        c.change(*this, *w);
        w->SpeedButton2Click();
        if (c.message.isEmpty()) {
            EXPECT_EQ(rec().texts(), QStringList{}) << c.name.toStdString();
            EXPECT_EQ(value("select count(*) from sp_xsddb"), "1") << c.name.toStdString();
        } else {
            EXPECT_EQ(rec().texts(), QStringList{c.message}) << c.name.toStdString();
            EXPECT_EQ(value("select count(*) from sp_xsddb"), "0") << c.name.toStdString();
        }
    }
}

TEST_F(SalesOrderEditTest, RequiredCustomerAndCurrencyWhileCurrenciesAreOff)
{
    // An empty value with the flag Y requires a customer without suggesting one.
    setting("wldw", "Y", "");
    setting("bbmc", "Y", "美元");
    // Switched off before the window opens, this outweighs the Y of the bbmc row: the first save
    // names only the customer, although the currency is empty as well.
    cur_sz.bbmc = 0;
    auto w = open("add");
    addLine(*w, "G1", 1, 1);
    w->SpeedButton2Click();
    EXPECT_EQ(rec().texts(), QStringList{"客户编号不能为空!"});
    rec().clear();
    // The same window is used again: a refused save leaves the order open with its line, ready to
    // be completed.
    customer(*w, "K03");
    combo(w.get(), "ComboBox93")->setEditText("美元");
    w->SpeedButton2Click();
    ASSERT_EQ(rec().texts(), QStringList{});
    // currencies off: never required, and a leftover currency is saved empty
    EXPECT_EQ(value("select coalesce(bbmc, '-') from sp_xsddb"), "");
}

// After approval, reversal and advance receipt vouchers naming the order, an
// update keeps the money they booked.
TEST_F(SalesOrderEditTest, UpdateKeepsWhatVouchersBookedAndRefusesAStaleOrder)
{
    saveDoc("sp_xsdd", "XD2612010001", {{"G1", "瓶", "4", "40"}});
    run("update sp_xsddb set cwyje = 25, zrbh = 'Y1', zrxm = '业务甲' where djbh = 'XD2612010001'");
    {
        // The dataset is declared before the window and therefore destroyed after it, as the
        // pointer held by the window demands.
        qv::Dataset header;
        header.open(db(), "select * from sp_xsddb");
        auto w = open("update", &header);
        EXPECT_EQ(edit(w.get(), "Edit311")->text(), "业务甲");
        // Only the note is changed by hand. cwyje must still be 25 afterwards, and kfybh, which
        // was not set above, comes back as Y2.
        edit(w.get(), "Edit10")->setText("改过");
        w->SpeedButton2Click();
        ASSERT_EQ(rec().texts(), QStringList{});
        // salesmen refreshed from the customer with their numbers
        EXPECT_EQ(rows("select bz, trim_scale(cwyje)::text, zrbh, zrxm, kfybh from sp_xsddb"),
                  QStringList{"改过=25=Y1=业务甲=Y2"});
    }
    struct Case {
        const char *sql;
        const char *message;
    };
    // The second case sets both flags and still gets the approval message, so approval is tested
    // before sfzf.
    const Case cases[] = {
        {"update sp_xsddb set sfsh = 'Y'", "此单据已经审核了,不能修改!"},
        {"update sp_xsddb set sfsh = 'Y', sfzf = 'Y'", "此单据已经审核了,不能修改!"},
        {"delete from sp_xsddb", "此单据已经删除了,不能修改!"},
    };
    for (const Case &c : cases) {
        run("delete from sp_xsddb; delete from sp_xsddjlb;");
        saveDoc("sp_xsdd", "XD2612010001", {{"G1", "瓶", "4", "40"}});
        qv::Dataset header;
        header.open(db(), "select * from sp_xsddb");
        auto w = open("update", &header);
        edit(w.get(), "Edit10")->setText("不该写入");
        // The change is made over a second connection after the window has read the header. The
        // window's copy is now out of date, so the save can notice it only by looking at the
        // database again.
        qv::exec(openSecond("other"), c.sql);
        rec().clear();
        w->SpeedButton2Click();
        EXPECT_EQ(rec().texts(), QStringList{c.message}) << c.sql;
        // No row may carry the new note. In the last case this also shows that a deleted order is
        // not inserted again.
        EXPECT_EQ(value("select count(*) from sp_xsddb where bz = '不该写入'"), "0");
    }
}

// A line takes the customer's article number of its goods (the lowest link),
// and refuses negative values with the lines' own texts.
TEST_F(SalesOrderEditTest, LinesTakeTheCustomerArticleNumberAndRefuseNegativeValues)
{
    // Two links for the same goods and customer test the choice between them, and KL-3 belongs to
    // K03 and must not be taken.
    run("insert into sp_sp_khb (spbh, khbh, khlh) values ('G1', 'K01', 'KL-1'), ('G1', 'K01', 'KL-2'),"
        " ('G1', 'K03', 'KL-3')");
    auto w = open("add");
    // The customer comes before the line, because the line's article number depends on the
    // customer.
    customer(*w, "K01");
    EXPECT_EQ(qvtest::child<QAction>(w.get(), "N2")->isEnabled(), true);
    // the quotation picker and the customer-goods links
    EXPECT_EQ(qvtest::child<QAction>(w.get(), "N1")->isEnabled(), true);
    EXPECT_EQ(qvtest::child<QAction>(w.get(), "MenuItem2")->text(), "客户--商品关联");
    qv::docs::DocLines *l = w->lines();
    l->codeBox()->setText("G1");
    l->SpeedButton7Click();
    qv::Dataset *ds = l->lines();
    EXPECT_EQ(ds->str("wldwlh"), "KL-1");
    struct Case {
        const char *field;
        double value;
        const char *message;
    };
    const Case cases[] = {
        {"sl", -1, "必须为不能小于零的小数类型的数量!"},
        {"dj", -0.5, "必须为不能小于零的小数类型的单价!"},
        {"zk", -0.1, "必须为不能小于零的小数类型的折扣!"},
        {"zk", 1.1, "必须为不能大于1的小数类型的折扣!"},
    };
    for (const Case &c : cases) {
        rec().clear();
        ds->edit();
        // Valid values are set first and one of them is then overwritten, so exactly one field is
        // wrong and the message can be matched to it.
        ds->setValue("sl", 2);
        ds->setValue("dj", 3);
        ds->setValue("zk", 1);
        ds->setValue(c.field, c.value);
        EXPECT_FALSE(l->postPending()) << c.message;
        EXPECT_EQ(rec().texts(), QStringList{QStringLiteral("发生如下异常：\n") + QString::fromUtf8(c.message)});
        // A refused post leaves the line in edit state. Cancelling drops the bad value, so the
        // next case starts from the stored line.
        ds->cancel();
    }
}

// The order writes its own columns beside the frame's (the conformance table
// in tests/documents prepares them against a fresh account set).
TEST_F(SalesOrderEditTest, OrderWritesItsOwnColumns)
{
    const qv::docs::DocEditConfig c = qv::sales::orderEditConfig();
    // The column list is derived from the configuration alone. Testing for contained names, not
    // for an exact list, lets further columns be added without breaking this test.
    const QStringList header = qv::docs::headerColumnsOf(c);
    for (const char *column : {"zrbh", "zrxm", "bmbh", "bmmc", "cwyje", "cwdh", "fkqx", "sxdj", "cxyje", "lxr_bh"})
        EXPECT_TRUE(header.contains(QString::fromLatin1(column))) << column;
}

} // namespace
