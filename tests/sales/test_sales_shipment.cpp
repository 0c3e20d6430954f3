// The shipment edit window: the customer with its stored value and points,
// the money group with the points payment, the save's checks and questions,
// pricing of new lines, points-exchange groups, update saves.
#include "shell/cur_sz.h"
#include "shell/picker_context.h"
#include "support/admin_fixture.h"
#include "support/ui.h"

#include "documents/doc_lines.h"
#include "goods/link_register.h"
#include "platform/core/format.h"
#include "platform/dataset/dataset.h"
#include "sales/sp_xschgladd.h"

#include <QComboBox>
#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QAction>
#include <QToolButton>

#include <functional>
#include <memory>

namespace {

// Drives the shipment edit window through its own boxes and buttons and checks messages, lines and
// stored rows. SetUp fixes the shared settings in cur_sz and seeds customers, goods and stock; a
// test then opens a window, fills in warehouse and customer, adds lines and clicks save. Settings
// rows in sp_kdszb are written before the window is opened. Questions are answered from
// rec().answers, and results are read from rec(), the line dataset or sp_xschb and sp_xschjlb.
// Update and look modes also need a header dataset positioned on the document to show.
class ShipmentEditTest : public qvtest::AdminDbTest {
protected:
    void SetUp() override
    {
        AdminDbTest::SetUp();
        cur_sz.spxjl = 0; // no goods view beside the lines
        cur_sz.jf_kyyzf_xschb = QStringLiteral("N");
        cur_sz.jf_kyyzf_jf = QStringLiteral("100"); // 100 points are worth 1
        cur_sz.jf_kyyzf_je = QStringLiteral("1");
        // The partner filter is shared between windows, so it starts from its defaults whatever
        // ran before.
        partner_filter = Tgl_bs{};
        // The customers differ on purpose: K01 has 450 points and no stored value, K02 and K03
        // have 30 stored and no points, and only K03 may overdraw (xsch_y). G1 and G2 share the
        // price 10.567, which needs rounding, but spbz Y keeps G2 from being discounted. Stock
        // exists for G1 alone, at 2.25.
        run("insert into sp_dwb (dwmc) values ('瓶');"
            "insert into sp_ckb (ckbh, ckmc) values ('01', '主仓库');"
            "insert into sp_ryb (rybh, ryxm, ryty) values ('R01', '李四', 'N');"
            "insert into sp_jzfsb (jzfs) values ('月结');"
            "insert into sp_bbyhlb (bbmc, bwb, hl) values ('人民币', 'Y', 1), ('美元', 'N', 2);"
            "insert into sp_zffsb (zffs) values ('现金');"
            "insert into sp_zhxxb (zhmc) values ('工行');"
            "insert into sp_wldwb (wldwbh, wldwmc, dz, zk, hsl, jzfs, bbmc, e_mail, czkh, xsch_y, ty, zrbh, zrxm) values"
            " ('K01', '华联超市', '南京路2号', 0.9, 13, '月结', '人民币', 'hl@x.cn', 'N', 'N', 'N', 'Y1', '业务甲'),"
            " ('K02', '储值客户', '', null, null, '', '', '', 'Y', 'N', 'N', '', ''),"
            " ('K03', '透支客户', '', null, null, '', '', '', 'Y', 'Y', 'N', '', '');"
            "insert into sp_wldw_hysyjeb (wldwbh, hysyje) values ('K02', 30), ('K03', 30);"
            "insert into sp_wldw_jfb (wldwbh, kyjf) values ('K01', 450);"
            "insert into sp_spb (spbh, spmc, spdwmc, spcbj, spjj, spbj, spzdbj, sppfj, spsj, spzk, spbdz, spty) values"
            " ('G1', '可乐', '瓶', 2.1, 2.6, 3, 2.8, 3.2, 10.567, 0.8, 'N', 'N'),"
            " ('G2', '特价米', '瓶', 1, 1, 1, 1, 1, 10.567, 0.8, 'Y', 'N');"
            "insert into sp_spkcb (ckbh, spbh, kcsl, kcdj) values ('01', 'G1', 10, 2.25);");
    }

    // The mode and header are set before FormShow, which uses them to fill the window. The window
    // keeps a bare pointer to the header, so the caller's dataset must outlive it. A failed
    // FormShow prints the recorded messages.
    std::unique_ptr<Tsp_xschgladd_frm> open(const QString &mode, qv::Dataset *header = nullptr)
    {
        auto w = std::make_unique<Tsp_xschgladd_frm>(mode);
        w->lx = mode;
        w->ADOQuery_gd_temp = header;
        EXPECT_TRUE(w->FormShow()) << rec().texts().join('|').toStdString();
        return w;
    }

    static QLineEdit *edit(QWidget *w, const char *name) { return qvtest::child<QLineEdit>(w, name); }
    static QComboBox *combo(QWidget *w, const char *name) { return qvtest::child<QComboBox>(w, name); }

    /// Warehouse and customer `customer` (none when empty).
    static void fill(Tsp_xschgladd_frm &w, const QString &customer)
    {
        combo(&w, "ComboBox120")->setEditText("主仓库");
        edit(&w, "Edit3")->setText(customer);
        // Setting text in code does not move the focus, so the exit handler that looks the
        // customer up is called by hand.
        w.Edit3Exit();
    }

    /// Adds goods `spbh` through the goods-number box and sets quantity and price.
    static void addLine(Tsp_xschgladd_frm &w, const QString &spbh, double sl, double dj)
    {
        qv::docs::DocLines *l = w.lines();
        l->codeBox()->setText(spbh);
        l->SpeedButton7Click();
        qv::Dataset *ds = l->lines();
        // Makes sure the current row is the new line before it is changed. A failure here leaves
        // only this helper; the calling test runs on.
        ASSERT_EQ(ds->str("spbh"), spbh);
        ds->edit();
        // The amount is not set here: it follows from quantity and price, as in 10 x 10 saved as
        // je 100.
        ds->setValue("sl", sl);
        ds->setValue("dj", dj);
        ds->post();
    }

    /// Appends a line of a points-exchange group as the points-goods picker does.
    static void addExchangeLine(Tsp_xschgladd_frm &w, const QString &spbh, double sl, double jf, const QString &stamp)
    {
        // Lines with the same str_time form one group, marked by xslb 3. The price is 0, so the
        // group costs points (jf) and adds nothing to the document total.
        qv::Dataset *ds = w.lines()->lines();
        ds->append();
        for (const auto &[f, v] : std::initializer_list<std::pair<const char *, QVariant>>{
                 {"spbh", spbh}, {"spmc", "兑换品"}, {"spdwmc", "瓶"}, {"sl", sl}, {"dj", 0}, {"zk", 1},
                 {"yddh", "PJ2612010001"}, {"ydid", 7}, {"jf", jf}, {"str_time", stamp}, {"xslb", 3}})
            ds->setValue(f, v);
        ds->post();
    }

    // Leaves the questions out, so an empty list means that nothing was refused or reported even
    // if something was asked.
    QStringList infos()
    {
        QStringList out;
        for (const qv::Message &m : rec().messages)
            if (m.kind == qv::Message::Info)
                out << m.text;
        return out;
    }
    QString value(const QString &sql) { return qv::scalar(db(), sql).toString(); }
};

// Follows the customer's data from the lookup to the saved header. K02 comes first so that the
// change to K01 also shows the old balance and stored-value flag being replaced.
TEST_F(ShipmentEditTest, CustomerBringsBalanceAndPointsAndTheSaveWritesThem)
{
    auto w = open("add");
    EXPECT_EQ(w->windowTitle(), "添加销售出货");
    EXPECT_TRUE(w->isRequired("ComboBox120"));
    EXPECT_EQ(qvtest::child<QWidget>(w.get(), "GroupBox53")->property("title").toString(), "收款管理");
    fill(*w, "K02");
    EXPECT_EQ(edit(w.get(), "Edit316")->text(), "30");
    EXPECT_EQ(edit(w.get(), "Edit317")->text(), "Y");
    EXPECT_EQ(qvtest::child<QLabel>(w.get(), "Label30")->text(), "积分支付金额"); // no points row
    fill(*w, "K01");
    EXPECT_EQ(edit(w.get(), "Edit316")->text(), "0"); // no stored-value row
    EXPECT_EQ(edit(w.get(), "Edit317")->text(), "N");
    EXPECT_EQ(edit(w.get(), "Edit311")->text(), "业务甲");
    // 100 points are worth 1, so 450 points give 450 / 100 = 4.5; at rate 2 the same points are
    // worth 4.5 / 2 = 2.25.
    EXPECT_EQ(qvtest::child<QLabel>(w.get(), "Label30")->text(), "积分支付金额   目前积分450,相当于4.5金额人民币");
    combo(w.get(), "ComboBox93")->setEditText("美元"); // worth shown in the currency of rate 2
    EXPECT_EQ(qvtest::child<QLabel>(w.get(), "Label30")->text(), "积分支付金额   目前积分450,相当于2.25金额美元");
    combo(w.get(), "ComboBox93")->setEditText("人民币");

    addLine(*w, "G1", 10, 10);
    // The points payment of 2 and the 98 received add up to the total of 100, so both are within
    // their limits.
    edit(w.get(), "Edit30")->setText("2");
    edit(w.get(), "Edit70")->setText("98");
    w->SpeedButton2Click();
    // Checked before the tables are read, so a refused save shows its message instead of a
    // puzzling row difference.
    ASSERT_EQ(infos(), QStringList{});
    const QString djbh = edit(w.get(), "Edit6")->text();
    EXPECT_TRUE(djbh.startsWith("XC" + QDate::currentDate().toString("yyMMdd"))) << djbh.toStdString();
    // trim_scale drops trailing zeros, so the texts do not depend on the scale of the columns. The
    // header joins its fields with =.
    EXPECT_EQ(rows("select ckbh, ckmc, wldwbh, trim_scale(hysyje)::text, czkh, xsch_y, e_mail, trim_scale(ze)::text,"
                   " trim_scale(jfzfje)::text, trim_scale(cxyje)::text, trim_scale(yje)::text, sfcw, sfone, sftwo,"
                   " zrbh, zrxm from sp_xschb"),
              QStringList{"01=主仓库=K01=0=N=N=hl@x.cn=100=2=98=0=N=N=N=Y1=业务甲"});
    EXPECT_EQ(rows("select spbh, trim_scale(sl)::text, trim_scale(je)::text, trim_scale(jf)::text, xslb, str_time is null"
                   " from sp_xschjlb"),
              QStringList{"G1=10=100=0=0=true"});
}

// Each case is a whole save in a new window. The exact message list fixes which check speaks first
// and that a refusal ends the save.
TEST_F(ShipmentEditTest, SaveChecksMoneyPointsAndStoredValueInOrder)
{
    struct Case {
        const char *name;
        QString customer;
        double sl, dj;          ///< one line of G1
        QString points, received; ///< 积分支付金额, 收款金额
        // Replies in the order the questions come. A case that should pass two questions needs two
        // entries, and false stands for No.
        QList<bool> answers;
        QStringList messages;   ///< every message and question, in order
        QString saved;          ///< "cxyje=jfzfje" as written; empty: nothing written
        double exchangePoints = 0; ///< a points-exchange group costing this
        // SQL run before the window opens. A case that gives it must also spell out
        // exchangePoints, since the fields are filled by position.
        const char *settings = "";
    };
    // Worked numbers: after 2 paid by points, at most 100 - 2 = 98 may be received. Paying 3 takes
    // 300 points and the group 200, so 500 against 450 is 50 short, while 2.5 gives 250 + 200 =
    // 450 and just fits. A balance of 30 less 100 leaves -70, refused for K02 and only warned
    // about for K03. For stored-value customers cxyje is the document total, so the 5 typed as
    // received is ignored and 20 is saved. With the money group closed, typed amounts are saved as
    // 0.
    const QList<Case> cases = {
        {"points above the total", "K01", 10, 10, "120", "", {},
         {"积分支付金额不正常,积分支付金额应为不大于单据总额的正数或零!"}, ""},
        {"points below a negative total", "K01", -5, 10, "-60", "", {},
         {"积分支付金额不正常,积分支付金额应为不小于单据总额的负数或零!"}, ""},
        {"received above total less points", "K01", 10, 10, "2", "99", {},
         {"收款金额不正常,收款金额应为不大于98的正数或零!"}, ""},
        {"received positive on a negative total", "K01", -5, 10, "0", "10", {},
         {"收款金额不正常,收款金额应为不小于-50的负数或零!"}, ""},
        {"negative total within its limits", "K01", -5, 10, "-1", "-49", {true, true},
         {"存在着一些商品的数量为负数,代表商品入库的意思,是否真的要保存?",
          "存在着一些商品的金额为负数,代表付款的意思,是否真的要保存?"},
         "-49=-1"},
        {"points without customer", "", 10, 10, "1", "", {}, {"本单使用积分,需要选择客户进行交易!"}, ""},
        {"points exchange without customer", "", 10, 10, "", "", {}, {"本单使用积分,需要选择客户进行交易!"}, "", 50},
        {"points short", "K01", 10, 10, "3", "", {}, {"此单目前积分450,本次消费积分500\r,还差积分50"}, "", 200},
        {"points enough", "K01", 10, 10, "2.5", "", {}, {}, "0=2.5", 200},
        {"stored value: refused overdraft", "K02", 10, 10, "", "", {true},
         {"审核单据后,将直接从客户余额中扣除金额100,是否真的要保存?",
          "客户余额小于本次出货的金额,操作后客户余额为-70,不能保存!"},
         ""},
        {"stored value: No ends the save", "K02", 2, 10, "", "", {false},
         {"审核单据后,将直接从客户余额中扣除金额20,是否真的要保存?"}, ""},
        {"stored value: enough", "K02", 2, 10, "", "5", {true},
         {"审核单据后,将直接从客户余额中扣除金额20,是否真的要保存?"}, "20=0"},
        {"stored value: overdraft allowed", "K03", 10, 10, "", "", {true},
         {"审核单据后,将直接从客户余额中扣除金额100,是否真的要保存?",
          "客户余额小于本次出货的金额,操作后客户余额为-70,请及时提醒客户充值!"},
         "100=0"},
        {"stored value: negative total credits", "K02", -1, 10, "", "", {true, true, true},
         {"审核单据后,客户余额将会增加10,是否真的要保存?",
          "存在着一些商品的数量为负数,代表商品入库的意思,是否真的要保存?",
          "存在着一些商品的金额为负数,代表付款的意思,是否真的要保存?"},
         "-10=0"},
        {"zero quantity: No ends the save", "K01", 0, 10, "", "", {false},
         {"存在着一些商品的数量等于零,是否真的要保存?"}, ""},
        {"money group closed", "K01", 2, 10, "1", "5", {}, {}, "0=0", 0,
         "insert into sp_kdszb (gjz, mc, bt) values ('xschgl_cw', '收款管理', 'N')"},
        {"money group closed, stored value still due", "K02", 2, 10, "", "", {true},
         {"审核单据后,将直接从客户余额中扣除金额20,是否真的要保存?"}, "20=0", 0,
         "insert into sp_kdszb (gjz, mc, bt) values ('xschgl_cw', '收款管理', 'N')"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Documents must go because the checks count all rows in sp_xschb, and settings must go so
        // that a closed money group does not reach the next case.
        run("delete from sp_xschb; delete from sp_xschjlb; delete from sp_kdszb;");
        if (*c.settings)
            run(c.settings);
        auto w = open("add");
        fill(*w, c.customer);
        addLine(*w, "G1", c.sl, c.dj);
        // The first line carries the whole cost in points and the second none, so the group costs
        // exactly exchangePoints.
        if (c.exchangePoints != 0) {
            addExchangeLine(*w, "G2", 1, c.exchangePoints, "20261201101010001");
            addExchangeLine(*w, "G1", 2, 0, "20261201101010001");
        }
        edit(w.get(), "Edit30")->setText(c.points);
        edit(w.get(), "Edit70")->setText(c.received);
        // Messages from opening and filling the window do not belong to the save, so they are
        // dropped just before it.
        rec().clear();
        rec().answers = c.answers;
        w->SpeedButton2Click();
        EXPECT_EQ(rec().texts(), c.messages);
        if (c.saved.isEmpty()) {
            EXPECT_EQ(value("select count(*) from sp_xschb"), "0");
            // A refused save must not leave a document number in the window.
            EXPECT_EQ(edit(w.get(), "Edit6")->text(), "");
        } else {
            EXPECT_EQ(rows("select trim_scale(cxyje)::text, trim_scale(jfzfje)::text from sp_xschb"),
                      QStringList{c.saved});
        }
        // An answer left over would be given to a question of the next case.
        rec().answers.clear();
    }
}

// With jf_kyyzf_xschb set to Y the points payment is hidden, and a value put into its box must not
// count.
TEST_F(ShipmentEditTest, PointsPaymentHiddenWhenPointsMayNotPay)
{
    cur_sz.jf_kyyzf_xschb = QStringLiteral("Y");
    auto w = open("add");
    EXPECT_TRUE(edit(w.get(), "Edit30")->isHidden());
    EXPECT_TRUE(qvtest::child<QLabel>(w.get(), "Label30")->isHidden());
    fill(*w, "K01");
    addLine(*w, "G1", 1, 10);
    // Paying 5 would need 500 points and K01 has 450, so the save could not pass without a message
    // if the hidden box were read.
    edit(w.get(), "Edit30")->setText("5");
    w->SpeedButton2Click();
    EXPECT_EQ(infos(), QStringList{});
    EXPECT_EQ(value("select trim_scale(jfzfje)::text from sp_xschb"), "0");
}

// The sp_kdszb rows choose where a new line's price comes from (xschgl_dj), which discount applies
// (xschgl_zk, with the uniform one in cs) and the default quantity, here 2.
TEST_F(ShipmentEditTest, NewLinesArePricedBySourceRuleAndDiscount)
{
    struct Case {
        const char *name;
        QString source, rule, uniform, spbh;
        QString header; ///< customer K01 (discount 0.9) or none
        QString zk, dj, je; ///< the new line of quantity 2
    };
    // The price is rounded before the amount is taken: 10.567 becomes 10.57, and 10.57 x 2 x 0.9 =
    // 19.026 gives 19.03, where the unrounded price would give 19.02. Rule 4 takes the customer's
    // 0.9 and falls back to the goods' 0.8 without a customer; rule 3 takes 0.8 even for K01. G2
    // stays at 1 under rule 4.
    const QList<Case> cases = {
        {"retail, customer discount first", "6", "4", "", "G1", "K01", "0.9", "10.57", "19.03"},
        {"retail, never discounted goods", "6", "4", "", "G2", "K01", "1", "10.57", "21.14"},
        {"retail, goods discount first", "6", "3", "", "G1", "K01", "0.8", "10.57", "16.91"},
        {"customer discount without customer", "6", "4", "", "G1", "", "0.8", "10.57", "16.91"},
        {"uniform discount", "2", "2", "0.5", "G1", "K01", "0.5", "2.6", "2.6"},
        {"no discount, wholesale", "5", "1", "", "G1", "K01", "1", "3.2", "6.4"},
        {"price 0", "7", "1", "", "G1", "K01", "1", "0", "0"},
        {"stock cost of the warehouse", "8", "1", "", "G1", "K01", "1", "2.25", "4.5"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        run("delete from sp_kdszb;");
        // A missing uniform discount is bound as a typed null, not as an empty string, so cs is
        // really null in the table.
        qv::exec(db(),
                 "insert into sp_kdszb (gjz, mc, bt, sz, cs) values ('xschgl_dj', '单价', 'N', :s, null),"
                 " ('xschgl_zk', '折扣', 'Y', :r, :u), ('xschgl_sl', '数量', 'N', '2', null)",
                 {{"s", c.source}, {"r", c.rule}, {"u", c.uniform.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : c.uniform}});
        auto w = open("add");
        fill(*w, c.header);
        qv::docs::DocLines *l = w->lines();
        l->codeBox()->setText(c.spbh);
        l->SpeedButton7Click();
        EXPECT_EQ(infos(), QStringList{});
        qv::Dataset *ds = l->lines();
        ASSERT_EQ(ds->recordCount(), 1);
        EXPECT_EQ(ds->str("zk"), c.zk);
        // Formatting to at most two decimals compares the value as text without floating-point
        // noise or trailing zeros.
        EXPECT_EQ(qv::formatFloat("0.##", ds->num("dj")), c.dj);
        EXPECT_EQ(qv::formatFloat("0.##", ds->num("je")), c.je);
        rec().clear();
    }
}

// Price source 8 reads the stock cost of the chosen warehouse. When that cannot be found, the line
// must not stay behind with a wrong or empty price.
TEST_F(ShipmentEditTest, StockPriceFailureCancelsTheNewLine)
{
    run("insert into sp_kdszb (gjz, mc, bt, sz) values ('xschgl_dj', '单价', 'N', '8')");
    auto w = open("add");
    fill(*w, "K01");
    combo(w.get(), "ComboBox120")->setEditText("外仓"); // no such warehouse: no stock price
    w->lines()->codeBox()->setText("G1");
    w->lines()->SpeedButton7Click();
    EXPECT_EQ(infos(), QStringList{"没有这个仓库:外仓,取不到库存成本价!"});
    EXPECT_EQ(w->lines()->lines()->recordCount(), 0);
}

// Lines of an exchange group belong together: they cannot be changed one by one, and deleting one
// takes the others along.
TEST_F(ShipmentEditTest, PointsExchangeGroupIsLockedAndDeletedWhole)
{
    auto w = open("add");
    fill(*w, "K01");
    // Row positions count from 0: the plain line is row 0 and the group is rows 1 and 2. G1 is in
    // both, told apart by quantity 1 and 3.
    addLine(*w, "G1", 1, 10);
    addExchangeLine(*w, "G2", 1, 100, "20261201101010001");
    addExchangeLine(*w, "G1", 3, 0, "20261201101010001");
    qv::Dataset *ds = w->lines()->lines();
    ASSERT_EQ(ds->recordCount(), 3);

    // an edit of a group line is refused and put back
    ds->moveTo(2);
    ds->edit();
    ds->setValue("sl", 9);
    EXPECT_FALSE(w->lines()->postPending());
    EXPECT_EQ(rec().last(), "发生如下异常：\n积分兑换商品信息不能修改!");
    // The refusal also ends the edit, so the row is back at its stored quantity of 3 and the
    // dataset can be moved again.
    EXPECT_FALSE(ds->isEditing());
    EXPECT_EQ(ds->num("sl"), 3);

    // deleting one line of the group deletes the group, the other line stays
    rec().answers = {true};
    ds->moveTo(1);
    w->lines()->SpeedButton10Click();
    ASSERT_EQ(ds->recordCount(), 1);
    EXPECT_EQ(ds->str("spbh"), "G1");
    // Quantity 1 proves that the plain G1 line survived and not the group's G1 line.
    EXPECT_EQ(ds->num("sl"), 1);
    // a plain line is deleted alone
    rec().answers = {true};
    w->lines()->SpeedButton10Click();
    EXPECT_EQ(ds->recordCount(), 0);
    // With no lines left there is nothing to save, so the save button goes off.
    EXPECT_FALSE(qvtest::child<QToolButton>(w.get(), "SpeedButton2")->isEnabled());
}

// Checks the order and state of the source menu, then follows one entry through its picker into
// the lines.
TEST_F(ShipmentEditTest, MenuOffersTheShipmentSourcesInOrder)
{
    // waiting: no picker under 积分兑换 (the sales windows' registration adds one)
    qv::docs::registerLinePicker(QStringLiteral("积分兑换"), {});
    // Opened after the empty registration, so the entry for points exchange is still listed but
    // disabled.
    auto w = open("add");
    QStringList items;
    for (QAction *a : w->lines()->sourceMenu()->actions())
        items << a->objectName() + ":" + a->text() + (a->isEnabled() ? "" : "(off)");
    EXPECT_EQ(items, (QStringList{"N1:销售订单", "N4:销售出货", "MenuItem2:客户--商品关联",
                                  "N2:客户--商品最近出货记录", "N3:商品库存信息", "N5:积分兑换(off)"}));

    // 客户--商品关联 lists the customer's links and writes the link's article
    // number into the shipment's lines
    run("insert into sp_sp_khb (spbh, khbh, khlh, spdj) values ('G1', 'K01', 'KL-9', 3.5), ('G1', 'K02', 'KL-0', 1)");
    fill(*w, "K01");
    int shown = 0;
    // Runs for each modal dialog in place of the operator and passes over other windows. It refers
    // to local variables, so it is removed again before they go out of scope.
    rec().onModal = [&](QDialog *d) {
        auto *p = qobject_cast<qv::goods::LinkRegisterWindow *>(d);
        if (!p)
            return 0;
        ++shown;
        EXPECT_EQ(p->target().warehouse, "主仓库");
        p->SpeedButton55Click();
        return 0;
    };
    w->lines()->sourceMenu()->findChild<QAction *>("MenuItem2")->trigger();
    rec().onModal = nullptr;
    // The checks inside the handler run only if the picker opens, so the count guards against
    // passing without it.
    EXPECT_EQ(shown, 1);
    qv::Dataset *ds = w->lines()->lines();
    ASSERT_EQ(ds->recordCount(), 1);
    EXPECT_EQ(ds->str("spbh"), "G1");
    EXPECT_EQ(ds->str("wldwlh"), "KL-9");
}

// An update must keep what was booked elsewhere, and must look at the document's present state in
// the database, not at what the window loaded.
TEST_F(ShipmentEditTest, UpdateKeepsMoneyReceivedAndRefusesAStaleDocument)
{
    auto w = open("add");
    fill(*w, "K01");
    addLine(*w, "G1", 10, 10);
    w->SpeedButton2Click();
    ASSERT_EQ(infos(), QStringList{});
    const QString djbh = value("select djbh from sp_xschb");
    // a receipt voucher booked part of it while it was approved; reversed since
    run("update sp_xschb set yje = 30, sfcw = 'Y', cwdh = 'YS2612010001'");

    // Read after the booking above, so the window starts with the 30 in yje. Both update windows
    // use this dataset, so it is declared before them.
    qv::Dataset header;
    header.open(db(), "select * from sp_xschb");
    auto u = open("update", &header);
    EXPECT_EQ(u->windowTitle(), "修改销售出货");
    EXPECT_EQ(edit(u.get(), "Edit4")->text(), "华联超市");
    EXPECT_EQ(qvtest::child<QLabel>(u.get(), "Label30")->text(), "积分支付金额   目前积分450,相当于4.5金额人民币");
    qv::Dataset *ds = u->lines()->lines();
    ds->edit();
    // Halving the quantity lowers the total from 100 to 5 x 10 = 50, while yje, sfcw and cwdh must
    // stay as booked.
    ds->setValue("sl", 5);
    ds->post();
    u->SpeedButton2Click();
    ASSERT_EQ(infos(), QStringList{});
    EXPECT_EQ(rows("select trim_scale(ze)::text, trim_scale(yje)::text, sfcw, cwdh from sp_xschb"),
              QStringList{"50=30=Y=YS2612010001"});

    // approved elsewhere while the window was open
    auto stale = open("update", &header);
    run("update sp_xschb set sfsh = 'Y'");
    rec().clear();
    stale->SpeedButton2Click();
    EXPECT_EQ(infos(), QStringList{"此单据已经审核了,不能修改!"});
    EXPECT_EQ(value("select trim_scale(ze)::text from sp_xschb where djbh = '" + djbh + "'"), "50");
}

} // namespace

namespace {

// Shipments and returns share sp_xschb, so stepping on from a shipment can meet a return, which
// this window must not show.
TEST_F(ShipmentEditTest, LookModeShowsTheShipmentAndStopsAtAReturn)
{
    run("insert into sp_xschb (djbh, kdrq, ckbh, ckmc, wldwbh, wldwmc, hysyje, czkh, jfzfje, cxyje, ze) values"
        " ('XC2612010001', '2026-12-01', '01', '主仓库', 'K01', '华联超市', 12.5, 'N', 1, 9, 10),"
        " ('XT2612010001', '2026-12-01', '01', '主仓库', 'K01', '华联超市', 0, 'N', 0, 0, -10);"
        "insert into sp_xschjlb (djbh, spbh, spmc, spdwmc, sl, dj, je, jf, xslb) values"
        " ('XC2612010001', 'G1', '可乐', '瓶', 1, 10, 10, 0, 0);");
    qv::Dataset header;
    // Sorting by number puts XC before XT: the shipment is the current row and the return the next
    // one.
    header.open(db(), "select * from sp_xschb order by djbh");
    auto w = open("look", &header);
    EXPECT_EQ(w->windowTitle(), "查看销售出货");
    // K01 has no stored-value row, so 12.5 can come only from the document: look mode shows the
    // values saved with it, not the customer's present ones.
    EXPECT_EQ(edit(w.get(), "Edit316")->text(), "12.5");
    EXPECT_EQ(edit(w.get(), "Edit30")->text(), "1");
    EXPECT_EQ(edit(w.get(), "Edit70")->text(), "9");
    EXPECT_EQ(w->lines()->lines()->recordCount(), 1);
    // Steps to the next header row, the XT return, and is stopped with a message.
    w->SpeedButton58Click();
    EXPECT_EQ(rec().last(), "下一笔不是销售出货!");
}

} // namespace
