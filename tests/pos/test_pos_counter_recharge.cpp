// The member recharge at the counter over a sale window stand-in on a real
// account set: the look-up by card or mobile number, stopped and unknown
// members, a recharge paid in cash and stored with its receipt, a bonus-only
// recharge, a negative recharge refused for any type but cash, a refused
// save that keeps the payment list, the hot keys only while the dialog is in
// front, and the payment-type button rules.
#include "pos/pos_entry_script.h"
#include "pos/pos_sale_host_fixture.h"
#include "pos/sp_posxs.h"
#include "pos/sp_posxs_hycz.h"

#include "platform/grid/datagrid.h"
#include "platform/ui/message_recorder.h"
#include "support/ui.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QToolButton>

namespace {

using qvtest::TestSaleHost;

class CounterRecharge : public qvtest::PosSaleTest {
protected:
    void SetUp() override
    {
        PosSaleTest::SetUp();
        rec = std::make_unique<qv::RecorderGuard>();
        run("insert into sp_wldwb (wldwbh, wldwmc, hykh, shouji, hydj, zk) values ('C2', '乙', 'K2', '13900001111',"
            " '银卡', 0.9);"
            "insert into sp_wldwb (wldwbh, wldwmc, hykh, shouji, ty) values ('C3', '丙', 'K3', '13700002222', 'Y')");
        // a business's own type with a hot key (F4) beside cash (F1, taken by the card box)
        host.types.insert(5, {QStringLiteral("银行卡"), QStringLiteral("115"), QStringLiteral("F4")});
        host.state.dl_czybh = QStringLiteral("00000");
        host.state.dl_czymc = QStringLiteral("管理员");
        recorder().onModal = [this](QDialog *d) {
            if (auto *e = dynamic_cast<Tsp_posxs_sk_sklb_frm *>(d))
                return qvtest::confirmAmounts(*e, m_amounts);
            if (onPay && dynamic_cast<Tsp_posxs_hycz_sk_frm *>(d))
                return onPay();
            return int(QDialog::Rejected);
        };
    }
    void TearDown() override
    {
        rec.reset();
        PosSaleTest::TearDown();
    }
    qv::MessageRecorder &recorder() { return **rec; }

    /// Scripts the entry dialog: each amount is typed and confirmed in turn.
    void typeAmounts(QStringList amounts) { m_amounts = std::move(amounts); }
    /// A fresh showing with the three boxes typed.
    void fill(Tsp_posxs_hyczselect_frm &d, const QString &card, const QString &recharge, const QString &bonus)
    {
        d.FormShow();
        d.Edit21->setText(card);
        d.Edit22->setText(recharge);
        d.Edit23->setText(bonus);
    }
    QString balance(const char *wldwbh)
    {
        return rows(QStringLiteral("select coalesce(trim_scale(hysyje)::text, '-') from sp_wldw_hysyjeb where"
                                   " wldwbh = '%1'")
                        .arg(QLatin1String(wldwbh)))
            .value(0);
    }

    /// Receipts print to a fresh PDF file of that name.
    QString printToPdf(const QString &name)
    {
        const QString pdf = qvtest::tempDir() + QLatin1Char('/') + name;
        QFile::remove(pdf);
        printer.receiptPdfFile = pdf;
        host.printer = &printer;
        return pdf;
    }

    qv::ReportHost printer{nullptr};
    TestSaleHost host;
    std::unique_ptr<qv::RecorderGuard> rec;
    QStringList m_amounts;
    std::function<int()> onPay; ///< the payment dialog (更多收款) in place of its modal loop
};

// Enter in the card box: a mobile number is replaced by the member's card
// number and the boxes filled; stopped and unknown members are refused; a
// payment button checks the text as a card number only.
TEST_F(CounterRecharge, LookUpByCardOrMobile)
{
    Tsp_posxs_hyczselect_frm d(host, QStringLiteral("1"));
    EXPECT_EQ(d.windowTitle(), QStringLiteral("会员充值"));
    d.FormShow();
    d.Edit21->setText(QStringLiteral(" 13900001111 "));
    d.Edit21Enter();
    EXPECT_EQ(recorder().texts(), QStringList());
    EXPECT_EQ((QStringList{d.Edit21->text(), d.Edit24->text(), d.Edit25->text(), d.Edit28->text(), d.Edit26->text(),
                           d.Edit27->text()}),
              (QStringList{"K2", "", "银卡", "0.9", "C2", "乙"}));
    d.Edit21->setText(QStringLiteral("K1"));
    d.Edit21Enter();
    EXPECT_EQ(d.Edit24->text(), QStringLiteral("100.00"));

    struct Case {
        const char *typed;
        bool enter; ///< Enter in the card box, else a payment button
        QStringList messages;
    };
    const Case cases[] = {
        {"", true, {"请输入会员卡号!"}},
        {"K3", true, {"这个会员信息已经被停用,不能再用!"}},
        {"13700002222", true, {"这个会员信息已经被停用,不能再用!"}},
        {"K9", true, {"会员卡号不存在!"}},
        {"", false, {"会员卡号不能为空!"}},
        {"K3", false, {"这个会员信息已经被停用,不能再用!"}},
        {"13900001111", false, {"会员卡号不存在!"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        recorder().clear();
        fill(d, QString::fromUtf8(c.typed), QStringLiteral("100"), QString());
        if (c.enter)
            d.Edit21Enter();
        else
            d.payTypeClick(QStringLiteral("现金"));
        EXPECT_EQ(recorder().texts(), c.messages);
        EXPECT_EQ(d.Edit26->text(), QString());
        EXPECT_EQ(recorder().modalClasses, QStringList());
    }
    EXPECT_TRUE(rows("select djbh from sp_pos_hyczjlb").isEmpty());
}

// 100 recharged and 20 given, paid by the cash button: 120 in cash short,
// then 150; the XY document stored approved with its cash row, the stored
// value raised by 120, the receipt printed, all dialogs closed.
TEST_F(CounterRecharge, CashRechargeStoredAndPrinted)
{
    const QString pdf = printToPdf(QStringLiteral("recharge.pdf"));
    host.addLine(1, 12, 12);
    Tsp_posxs_hyczselect_frm d(host, QStringLiteral("1"));
    fill(d, QStringLiteral("K1"), QStringLiteral("100"), QStringLiteral("20"));
    typeAmounts({QStringLiteral("50"), QStringLiteral("150")});
    d.payTypeClick(QStringLiteral("现金"));

    EXPECT_EQ(recorder().texts(), QStringList{QStringLiteral("实收金额输入不足!")});
    EXPECT_EQ(rows("select left(djbh, 2) || '|' || trim_scale(czje) || '/' || trim_scale(zsje) || '/'"
                   " || trim_scale(hjje) || '|' || sfsh || '|' || hykh || wldwbh || '|' || czybh || '|' || sdbh"
                   " || posjh || '|' || bcmc from sp_pos_hyczjlb"),
              QStringList{"XY|100/20/120|Y|K1C1|00000|S101|早班"});
    EXPECT_EQ(rows("select sklb || trim_scale(je) || '/' || trim_scale(ys) || '/' || trim_scale(sje) || '/'"
                   " || trim_scale(zlje) from sp_pos_hyczjlskb"),
              QStringList{"现金100/100/150/50"});
    EXPECT_EQ(balance("C1"), QStringLiteral("220"));
    EXPECT_TRUE(QFile::exists(pdf));
    EXPECT_EQ(d.result(), int(QDialog::Accepted));
    EXPECT_EQ(d.payDialog()->windowTitle(), QStringLiteral("收款--[打印小票]"));
    EXPECT_EQ(d.hotKeyCount(), 0);
    // the sale in progress is untouched
    EXPECT_EQ(host.lines.recordCount(), 1);
    EXPECT_EQ(host.resets, 0);
}

// Recharge box empty and a bonus of 50: the box becomes "0", the payment is
// 0.00 and the recharge is stored with one zero cash row; no receipt with
// pos_sk_hycz "2".
TEST_F(CounterRecharge, BonusOnlyStoresOneZeroRow)
{
    const QString pdf = printToPdf(QStringLiteral("bonus.pdf"));
    Tsp_posxs_hyczselect_frm d(host, QStringLiteral("2"));
    fill(d, QStringLiteral("K1"), QString(), QStringLiteral("50"));
    typeAmounts({QStringLiteral("")});
    d.payTypeClick(QStringLiteral("现金"));
    EXPECT_EQ(d.Edit22->text(), QStringLiteral("0"));
    EXPECT_EQ(d.payDialog()->Edit21->text(), QStringLiteral("0.00"));
    EXPECT_EQ(d.payDialog()->windowTitle(), QStringLiteral("收款--[不打印小票]"));
    EXPECT_EQ(recorder().texts(), QStringList());
    EXPECT_EQ(rows("select trim_scale(czje) || '/' || trim_scale(zsje) from sp_pos_hyczjlb"), QStringList{"0/50"});
    EXPECT_EQ(rows("select sklb || trim_scale(je) || trim_scale(ys) || trim_scale(sje) || trim_scale(zlje)"
                   " from sp_pos_hyczjlskb"),
              QStringList{"现金0000"});
    EXPECT_EQ(balance("C1"), QStringLiteral("150"));
    EXPECT_FALSE(QFile::exists(pdf));

    recorder().clear();
    fill(d, QStringLiteral("K1"), QString(), QString());
    d.payTypeClick(QStringLiteral("现金"));
    EXPECT_EQ(recorder().texts(), QStringList{QStringLiteral("请输入充值金额或赠送金额!")});
    recorder().clear();
    fill(d, QStringLiteral("K1"), QStringLiteral("1x"), QString());
    d.payTypeClick(QStringLiteral("现金"));
    fill(d, QStringLiteral("K1"), QStringLiteral("1"), QStringLiteral("y"));
    d.payTypeClick(QStringLiteral("现金"));
    EXPECT_EQ(recorder().texts(),
              (QStringList{QStringLiteral("请输入小数类型的充值金额!"), QStringLiteral("请输入小数类型的赠送金额!")}));
    EXPECT_EQ(recorder().modalClasses, QStringList());
}

// A negative recharge is paid back in cash only: the other type's button and
// the payment dialog's other type refuse it; cash stores it.
TEST_F(CounterRecharge, NegativeRechargeOnlyInCash)
{
    Tsp_posxs_hyczselect_frm d(host, QStringLiteral("1"));
    fill(d, QStringLiteral("K1"), QStringLiteral("-30"), QString());
    typeAmounts({QStringLiteral("")});
    d.payTypeClick(QStringLiteral("银行卡"));
    EXPECT_EQ(recorder().texts(), QStringList{QStringLiteral("退充值只能退现金,请选择现金退充值!")});
    EXPECT_EQ(recorder().modalClasses, QStringList());
    recorder().clear();
    d.payDialog()->payTypeClick(QStringLiteral("银行卡"));
    EXPECT_EQ(recorder().texts(), QStringList{QStringLiteral("退充值只能退现金,请选择现金退充值!")});
    EXPECT_TRUE(rows("select djbh from sp_pos_hyczjlb").isEmpty());

    recorder().clear();
    d.payTypeClick(QStringLiteral("现金"));
    EXPECT_EQ(recorder().texts(), QStringList());
    EXPECT_EQ(rows("select trim_scale(czje)::text from sp_pos_hyczjlb"), QStringList{"-30"});
    EXPECT_EQ(balance("C1"), QStringLiteral("70"));
}

// The payment dialog of a recharge: no 减免, 会员卡, 购物卷 or 积分 and no jm
// column; a save refused by the database keeps the payment list and the next
// attempt stores the recharge once.
TEST_F(CounterRecharge, RefusedSaveKeepsThePaymentList)
{
    Tsp_posxs_hyczselect_frm d(host, QStringLiteral("1"));
    QStringList types;
    for (const qv::pos::PosPayType &t : d.types)
        types << t.sklb;
    EXPECT_EQ(types, (QStringList{"现金", "银行卡", "更多收款", "退出"}));
    Tsp_posxs_hycz_sk_frm *pay = d.payDialog();
    QStringList columns;
    for (int c = 0; c < pay->DBGridEh1->columnCount(); ++c)
        columns << pay->DBGridEh1->column(c)->fieldName();
    EXPECT_EQ(columns, (QStringList{"sklb", "je", "ys", "sje", "zlje"}));

    fill(d, QStringLiteral("K1"), QStringLiteral("80"), QString());
    onPay = [&] {
        // split: 30 by bank card, then the rest in cash
        typeAmounts({QStringLiteral("30")});
        pay->payTypeClick(QStringLiteral("银行卡"));
        run("alter table sp_pos_hyczjlskb add constraint no_cash_yet check (sklb <> '现金')");
        typeAmounts({QStringLiteral("50")});
        pay->payTypeClick(QStringLiteral("现金"));
        return pay->result();
    };
    d.payTypeClick(QStringLiteral("更多收款"));
    ASSERT_EQ(recorder().texts().size(), 1);
    EXPECT_TRUE(rows("select djbh from sp_pos_hyczjlb").isEmpty());
    EXPECT_EQ(pay->ClientDataSet1->loadedCount(), 2);
    EXPECT_EQ((QStringList{pay->Edit21->text(), pay->Edit22->text(), pay->Edit23->text()}),
              (QStringList{"80.00", "80.00", "0.00"}));
    EXPECT_NE(d.result(), int(QDialog::Accepted));

    run("alter table sp_pos_hyczjlskb drop constraint no_cash_yet");
    recorder().clear();
    typeAmounts({QStringLiteral("")});
    pay->payTypeClick(QStringLiteral("现金"));
    EXPECT_EQ(recorder().texts(), QStringList());
    EXPECT_EQ(rows("select sklb || trim_scale(je) from sp_pos_hyczjlskb order by id"),
              (QStringList{"银行卡30", "现金50"}));
    EXPECT_EQ(balance("C1"), QStringLiteral("180"));
    EXPECT_EQ(d.result(), int(QDialog::Accepted));
}

// The hot keys: every recharge type's key but those of the boxes (F1 … F3,
// Esc); a key acts only while the dialog is the active window.
TEST_F(CounterRecharge, HotKeysOnlyWhileActive)
{
    Tsp_posxs_hyczselect_frm d(host, QStringLiteral("1"));
    d.FormShow();
    EXPECT_EQ(d.hotKeyCount(), 1);
    QWidget other;
    other.show();
    QApplication::setActiveWindow(&other);
    qvtest::pump();
    d.HotKeyManager1HotKeyPressed(115);
    EXPECT_EQ(recorder().texts(), QStringList());
    d.show();
    QApplication::setActiveWindow(&d);
    qvtest::pump();
    d.HotKeyManager1HotKeyPressed(115);
    EXPECT_EQ(recorder().texts(), QStringList{QStringLiteral("会员卡号不能为空!")});
    EXPECT_EQ(d.hotKeyCount(), 1);
    d.reject();
    EXPECT_EQ(d.hotKeyCount(), 0);
}

// Which payment-type buttons a 401-pixel row shows.
TEST(CounterRechargeButtons, RowRules)
{
    using T = qv::pos::PosPayType;
    const T cash{QStringLiteral("现金"), {}, {}}, bank{QStringLiteral("银行卡"), {}, {}},
        wx{QStringLiteral("微信"), {}, {}}, more{QStringLiteral("更多收款"), {}, {}},
        quit{QStringLiteral("退出"), QStringLiteral("27"), QStringLiteral("Esc")};
    struct Case {
        const char *name;
        QList<T> types;
        int w;
        QStringList shown;
    };
    const Case cases[] = {
        {"n = 1, three types", {more, cash, quit}, 300, {"现金"}},
        {"n = 1, four types", {cash, bank, more, quit}, 300, {"更多收款"}},
        {"n = 1, two types, no 更多收款", {cash, quit}, 400, {}},
        {"n > 1, three types", {cash, more, quit}, 100, {"现金", "退出"}},
        {"n > 1, three types, one row of two", {cash, bank, quit}, 200, {"现金", "银行卡"}},
        {"n > 1, five types", {cash, bank, wx, more, quit}, 100, {"现金", "银行卡", "更多收款", "退出"}},
        {"n > 1, five types, many slots", {cash, bank, wx, more, quit}, 50, {"现金", "银行卡", "微信", "更多收款", "退出"}},
        {"n = 2, four types", {cash, bank, more, quit}, 200, {"更多收款", "退出"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(qv::pos::rechargeButtonTypes(c.types, qv::pos::kRechargePanelWidth, c.w), c.shown);
    }
}

// The sale window's 会员充值 opens the recharge dialog.
TEST_F(CounterRecharge, BoundToTheSaleWindow)
{
    qv::pos::registerCounterRecharge();
    EXPECT_TRUE(bool(qv::pos::saleAction(QStringLiteral("会员充值"))));
    Tsp_posxs_hyczselect_frm d(host, QStringLiteral("1"));
    QStringList shown;
    for (QToolButton *b : d.buttons)
        shown << b->toolTip();
    EXPECT_EQ(shown, (QStringList{"现金", "银行卡", "更多收款", "退出"}));
}

} // namespace
