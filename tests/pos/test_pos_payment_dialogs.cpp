// The payment dialogs over a sale window stand-in on a real account set: a
// direct cash payment short then full, stored approved with its receipt and
// the next sale begun; the member card against the balance with and without
// overdraft; a split payment; the member card dialog, the whole-order
// discount and the line edits under authorisation.
#include "pos/pos_entry_script.h"
#include "pos/pos_member_lookup.h"
#include "pos/pos_sale_dialogs.h"
#include "pos/pos_sale_host_fixture.h"
#include "pos/sp_posxs_czydl.h"
#include "pos/sp_posxs_select.h"
#include "pos/sp_posxs_sk.h"
#include "pos/pos_shifts.h"
#include "reports/report_registry.h"
#include "reports/report_window.h"

#include "platform/core/password.h"
#include "platform/ui/message_recorder.h"
#include "platform/ui/text_bound.h"
#include "shell/cur_user.h"
#include "support/ui.h"

#include "platform/grid/datagrid.h"
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QShortcut>

namespace {

using qvtest::TestSaleHost;

class PosPayDialogs : public qvtest::PosSaleTest {
protected:
    void SetUp() override
    {
        PosSaleTest::SetUp();
        rec = std::make_unique<qv::RecorderGuard>();
    }
    void TearDown() override
    {
        rec.reset();
        PosSaleTest::TearDown();
    }
    qv::MessageRecorder &recorder() { return **rec; }

    /// Scripts the entry dialog: each amount is typed and confirmed in turn.
    void typeAmounts(QStringList amounts)
    {
        recorder().onModal = [amounts](QDialog *d) mutable {
            auto *e = dynamic_cast<Tsp_posxs_sk_sklb_frm *>(d);
            if (!e)
                return int(QDialog::Rejected);
            return qvtest::confirmAmounts(*e, amounts);
        };
    }
    QString counter() { return rows("select coalesce((select lsh::text from sp_lsh where dh = 'XP'), '-')").value(0); }

    std::unique_ptr<qv::RecorderGuard> rec;
};

// Direct cash: 50 does not cover 87.50 and the entry dialog stays; 100 stores
// the sale approved with its one cash row, prints the receipt, sets the
// previous-sale labels and begins the next sale.
TEST_F(PosPayDialogs, DirectCashShortThenSaved)
{
    TestSaleHost host;
    qv::ReportHost printer(nullptr);
    const QString pdf = qvtest::tempDir() + QStringLiteral("/sale.pdf");
    QFile::remove(pdf);
    printer.receiptPdfFile = pdf;
    host.printer = &printer;
    host.addLine(5, 17.5, 87.5);
    Tsp_posxs_sk_frm pay(host);
    typeAmounts({QStringLiteral("50"), QStringLiteral("100")});
    pay.payDirect(QStringLiteral("现金"));

    EXPECT_EQ(recorder().texts(), QStringList{QStringLiteral("实收金额输入不足!")});
    EXPECT_EQ(rows("select sfsh || shrbh || trim_scale(je) || '|' || trim_scale(ys_je) || '|' || posdh from sp_posb"),
              QStringList{"Y0000087.5|87.5|S1012612150001"});
    EXPECT_EQ(rows("select sklb || trim_scale(je) || '/' || trim_scale(ys) || '/' || trim_scale(sje) || '/'"
                   " || trim_scale(zlje) from sp_posskb"),
              QStringList{"现金87.5/87.5/100/12.5"});
    EXPECT_EQ(rows("select trim_scale(kcsl)::text from sp_spkcb"), QStringList{"95"});
    EXPECT_EQ(
        (QStringList{host.labels.value("Label251"), host.labels.value("Label252"), host.labels.value("Label253")}),
        (QStringList{"87.50", "100.00", "12.50"}));
    EXPECT_EQ(host.resets, 1);
    EXPECT_EQ(host.labels.value("Label300"), QStringLiteral("S1012612150002"));
    EXPECT_TRUE(host.lines.isEmpty());
    EXPECT_TRUE(QFile::exists(pdf));
    EXPECT_TRUE(host.state.submitKey.isEmpty());
}

// A sale paid in cash and a return of part of it: the return hands its cash
// back on its one 现金 row, the previous-sale labels show the refund, the
// shift's handover proposes the cash taken less the cash refunded, and the
// collection reports of the shift agree with its goods reports.
TEST_F(PosPayDialogs, CashRefundOfAReturnNetsTheShiftsTakings)
{
    TestSaleHost host;
    Tsp_posxs_sk_frm pay(host);
    host.addLine(5, 17.5, 87.5);
    typeAmounts({QStringLiteral("100")});
    pay.payDirect(QStringLiteral("现金"));
    host.addLine(-1, 17.5, -17.5);
    for (const char *type : {"会员卡", "购物卷"}) {
        pay.payDirect(QString::fromUtf8(type));
        EXPECT_EQ(recorder().texts().value(0), QStringLiteral("退货只能退现金,请选择现金退货!")) << type;
        recorder().clear();
    }
    typeAmounts({QStringLiteral("20")}); // typed by mistake: a return gives back what it takes back
    pay.payDirect(QStringLiteral("现金"));
    EXPECT_EQ(recorder().texts(), QStringList());
    EXPECT_EQ(host.resets, 2);
    EXPECT_EQ(
        (QStringList{host.labels.value("Label251"), host.labels.value("Label252"), host.labels.value("Label253")}),
        (QStringList{"-17.50", "-17.50", "0.00"}));
    EXPECT_EQ(rows("select a.sfsh || trim_scale(a.je) || '|' || trim_scale(a.jm_je) || '|' || trim_scale(a.ys_je)"
                   " || '|' || b.sklb || trim_scale(b.je) || '/' || trim_scale(b.jm) || '/' || trim_scale(b.ys) || '/'"
                   " || trim_scale(b.sje) || '/' || trim_scale(b.zlje)"
                   " from sp_posb as a join sp_posskb as b on b.djbh = a.djbh order by a.id, b.id"),
              (QStringList{"Y87.5|0|87.5|现金87.5/0/87.5/100/12.5", "Y-17.5|0|-17.5|现金-17.5/0/-17.5/-17.5/0"}));
    EXPECT_EQ(rows("select trim_scale(kcsl)::text from sp_spkcb"), QStringList{"96"});
    EXPECT_EQ(rows("select trim_scale(hysyje)::text from sp_wldw_hysyjeb"), QStringList{"100"});

    // the handover counts the cash the drawer holds
    const qint64 shift =
        rows("insert into sp_poskbb (sdbh, sdmc, posjh, bcrq, bcmc) values ('S1', '一店', '01', '2026-12-01', '早班')"
             " returning id")
            .value(0)
            .toLongLong();
    QStringList handover;
    for (const qv::pos::HandoverLine &l : qv::pos::proposedHandoverLines(db(), shift))
        if (l.sklb == QStringLiteral("现金"))
            handover << QStringLiteral("%1 %2 %3 %4").arg(l.hjje).arg(l.jm).arg(l.ys).arg(l.ss);
    EXPECT_EQ(handover, QStringList{"70 0 70 70"});

    // what the collection reports take in is what the goods reports sold
    const auto reportSum = [this](const char *name, const char *field) {
        qv::reports::ReportDecl decl;
        for (const qv::reports::ReportDecl &d : qv::reports::declaredReports())
            if (d.name == QLatin1String(name))
                decl = d;
        EXPECT_FALSE(decl.name.isEmpty()) << name;
        qv::reports::ReportWindow w(decl);
        recorder().onModal = [](QDialog *d) {
            if (auto *q = qobject_cast<qv::reports::ReportQueryDialog *>(d))
                q->SpeedButton1Click();
            return 0;
        };
        w.SpeedButton1Click();
        recorder().onModal = nullptr;
        double sum = 0;
        for (w.ADOQuery1.first(); !w.ADOQuery1.eof(); w.ADOQuery1.next())
            sum += w.ADOQuery1.value(QString::fromLatin1(field)).toDouble();
        return QString::number(sum);
    };
    EXPECT_EQ(reportSum("sp_qbposxsskhzb_frm", "je"), QStringLiteral("70"));
    EXPECT_EQ(reportSum("sp_qbposxsskmxb_frm", "je"), QStringLiteral("70"));
    EXPECT_EQ(reportSum("sp_qbposxssphzb_frm", "sumwqsje"), QStringLiteral("70"));
    EXPECT_EQ(reportSum("sp_qbposxsspmxb_frm", "je"), QStringLiteral("70"));
}

// Split: 会员卡 30 is recorded and the entry dialog closes with 57.50 left;
// 现金 57.50 stores two rows. Delete takes a row out and the totals follow.
TEST_F(PosPayDialogs, SplitCardThenCash)
{
    TestSaleHost host;
    host.showMember();
    host.addLine(5, 17.5, 87.5);
    host.state.posxs_dysk = QStringLiteral("N");
    Tsp_posxs_sk_frm pay(host);
    pay.FormShow();
    EXPECT_EQ(pay.windowTitle(), QStringLiteral("收款--[打印小票]"));
    typeAmounts({QStringLiteral("20")});
    pay.payTypeClick(QStringLiteral("现金"));
    EXPECT_EQ(pay.Edit23->text(), QStringLiteral("67.50"));
    pay.deleteRow(0);
    EXPECT_EQ(pay.Edit22->text(), QStringLiteral("0.00"));
    EXPECT_EQ(pay.Edit23->text(), QStringLiteral("87.50"));
    typeAmounts({QStringLiteral("30")});
    pay.payTypeClick(QStringLiteral("会员卡"));
    EXPECT_EQ(pay.Edit23->text(), QStringLiteral("57.50"));
    EXPECT_EQ(pay.ClientDataSet1->loadedCount(), 1);
    QStringList footers;
    for (int row = 0; row < pay.DBGridEh1->footerRowCount(); ++row)
        for (int column : {0, 1, 4})
            footers << pay.DBGridEh1->footerText(column, row);
    // two footer rows: "记录数" above the count, the sums in the second row
    ASSERT_EQ(pay.DBGridEh1->footerRowCount(), 2);
    EXPECT_EQ(footers.join('|'), QStringLiteral("记录数|合计|合计|1|30.00|30.00"));
    EXPECT_TRUE(rows("select djbh from sp_posb").isEmpty());
    typeAmounts({QStringLiteral("57.5")});
    pay.payTypeClick(QStringLiteral("现金"));
    EXPECT_EQ(rows("select sklb || trim_scale(je) from sp_posskb order by id"), (QStringList{"会员卡30", "现金57.5"}));
    EXPECT_EQ(rows("select trim_scale(hysyje)::text from sp_wldw_hysyjeb"), QStringList{"70"});
    EXPECT_EQ(recorder().texts(), QStringList());
}

// A split payment at the counter's screens (1024 × 768 and 1366 × 768, the
// default buttons and 100-pixel ones): the payment dialog shows each row of
// 银行卡 and 现金 whole in its grid, with the footers under them.
TEST_F(PosPayDialogs, SplitPaymentRowsStandWholeInTheDialog)
{
    for (const int buttons : {100, 60}) {
        SCOPED_TRACE(buttons);
        TestSaleHost host;
        host.types.insert(1, {QStringLiteral("银行卡"), {}, {}});
        host.state.pos_sklb_w = buttons;
        host.state.pos_sklb_h = buttons;
        host.addLine(5, 17.5, 87.5);
        host.state.posxs_dysk = QStringLiteral("N");
        Tsp_posxs_sk_frm pay(host);
        pay.FormShow();
        typeAmounts({QStringLiteral("20")});
        pay.payTypeClick(QStringLiteral("银行卡"));
        ASSERT_EQ(pay.ClientDataSet1->recordCount(), 1) << recorder().texts().join('|').toStdString();
        typeAmounts({QStringLiteral("10")});
        pay.payTypeClick(QStringLiteral("现金"));
        ASSERT_EQ(pay.ClientDataSet1->recordCount(), 2) << recorder().texts().join('|').toStdString();
        for (const QSize screen : {QSize(1024, 768), QSize(1366, 768)}) {
            SCOPED_TRACE(screen.width());
            // as small as the window can be made, and as it opens
            for (const QSize size : {QSize(0, 0), pay.sizeHint().boundedTo(screen)}) {
            pay.resize(size.expandedTo(pay.minimumSizeHint()));
            pay.show();
            qvtest::pump();
            qv::DataGrid *g = pay.DBGridEh1;
            for (int row = 0; row < 2; ++row) {
                const QRect r = g->visualRect(g->gridModel()->index(row, 0));
                EXPECT_TRUE(r.top() >= 0 && r.bottom() <= g->viewport()->height())
                    << "row " << row + 1 << " at y " << r.top() << ".." << r.bottom() << ", the rows "
                    << g->viewport()->height() << " high";
            }
            pay.hide();
            }
        }
    }
}

// The member card short of the balance: without overdraft the card row goes,
// nothing is stored and no number is drawn; with overdraft the warning and the
// sale stored. A return takes only cash.
TEST_F(PosPayDialogs, MemberCardAgainstBalance)
{
    TestSaleHost host;
    host.showMember();
    host.addLine(5, 30, 150);
    Tsp_posxs_sk_frm pay(host);
    const QString before = counter();
    typeAmounts({QStringLiteral("150")});
    pay.payDirect(QStringLiteral("会员卡"));
    EXPECT_EQ(recorder().texts(),
              QStringList{QStringLiteral("此会员的客户余额小于本次支付的金额,操作后客户余额为-50.00,会员卡不够支付!")});
    EXPECT_TRUE(rows("select djbh from sp_posb").isEmpty());
    EXPECT_EQ(counter(), before);
    EXPECT_EQ(pay.Edit23->text(), QStringLiteral("150.00"));
    EXPECT_EQ(host.resets, 0);

    recorder().clear();
    run("update sp_wldwb set pos_y = 'Y' where wldwbh = 'C1'");
    pay.payDirect(QStringLiteral("会员卡"));
    EXPECT_EQ(
        recorder().texts(),
        QStringList{QStringLiteral("此会员的客户余额小于本次支付的金额,操作后客户余额为-50.00,请及时提醒客户充值!")});
    EXPECT_EQ(rows("select trim_scale(hysyje)::text from sp_wldw_hysyjeb"), QStringList{"-50"});
    EXPECT_EQ(host.resets, 1);

    recorder().clear();
    host.addLine(-1, 12, -12);
    pay.FormShow();
    pay.payTypeClick(QStringLiteral("会员卡"));
    EXPECT_EQ(recorder().texts(), QStringList{QStringLiteral("退货只能退现金,请选择现金退货!")});
    EXPECT_EQ(recorder().modalClasses, QStringList());
}

// The member card dialog: by card, by mobile number (the oldest partner of a
// shared number), stopped, unknown, a birthday today; a member without points
// or balance rows leaves those labels empty.
TEST_F(PosPayDialogs, MemberCardDialog)
{
    const QString today = QDate::currentDate().toString(QStringLiteral("2000-MM-dd"));
    run("insert into sp_wldw_jfb (wldwbh, kyjf, jycs) values ('C1', 12.6, 3);"
        "update sp_wldwb set zk = 0.95, csrq = '"
        + today
        + "' where wldwbh = 'C1';"
          "insert into sp_wldwb (wldwbh, wldwmc, hykh, shouji) values ('C2', '乙', 'K2', '139');"
          "insert into sp_wldwb (wldwbh, wldwmc, hykh, shouji) values ('C3', '丙', 'K3', '139');"
          "insert into sp_wldwb (wldwbh, wldwmc, hykh, shouji, ty) values ('C4', '丁', 'K4', '', 'Y');"
          "insert into sp_wldwb (wldwbh, wldwmc, hykh, shouji) values ('C5', '戊', 'K5', 'K4')");
    TestSaleHost host;
    Tsp_posxs_hykselect_frm dialog(host);
    const auto enter = [&](const char *text) {
        recorder().clear();
        dialog.setResult(0);
        dialog.FormShow();
        dialog.Edit21->setText(QString::fromUtf8(text));
        dialog.SpeedButton1Click();
        return recorder().texts().join(QLatin1Char('|'));
    };
    EXPECT_EQ(enter(" K1 "), QStringLiteral("此会员今天过生日!"));
    EXPECT_EQ(dialog.result(), int(QDialog::Accepted));
    EXPECT_EQ((QStringList{host.labels.value("Label201"), host.labels.value("Label202"), host.labels.value("Label203"),
                           host.labels.value("Label204"), host.labels.value("Label205"), host.labels.value("Label206"),
                           host.labels.value("Label208"), host.labels.value("Label209")}),
              (QStringList{"K1", "13", "0.95", "甲", "100.00", "3", "C1", "金卡"}));
    EXPECT_EQ(enter("139"), QString());
    EXPECT_EQ(host.labels.value("Label208"), QStringLiteral("C2"));
    EXPECT_EQ(host.labels.value("Label202"), QString());
    EXPECT_EQ(host.labels.value("Label205"), QString());
    EXPECT_EQ(enter("K4"), QStringLiteral("这个会员信息已经被停用,不能再用!"));
    EXPECT_EQ(host.labels.value("Label208"), QStringLiteral("C2"));
    EXPECT_NE(dialog.result(), int(QDialog::Accepted));
    EXPECT_EQ(enter("K9"), QStringLiteral("会员卡号不存在!"));
    EXPECT_EQ(enter("  "), QString());
    EXPECT_EQ(host.labels.value("Label208"), QStringLiteral("C2"));
}

// The whole-order discount: 0 and 1 accepted and shown by the general
// format with the acting operator kept; 1.5, -0.1 and text refused.
TEST_F(PosPayDialogs, OrderDiscountValues)
{
    TestSaleHost host;
    host.state.dl_czybh = QStringLiteral("A2");
    host.state.dl_czymc = QStringLiteral("店长");
    Tsp_posxs_zdzkselect_frm dialog(host);
    struct Case {
        const char *typed, *message, *label;
    } cases[] = {{"1.5", "折扣(0到1)不能大于1!", ""},
                 {"-0.1", "折扣(0到1)不能小于零!", ""},
                 {"abc", "您输入的不是小数类型的折扣(0到1)!", ""},
                 {" ", "", ""},
                 {"0", "", "0"},
                 {"1", "", "1"},
                 {"0.855", "", "0.855"}};
    for (const Case &c : cases) {
        recorder().clear();
        host.labels.remove("Label207");
        dialog.FormShow();
        dialog.Edit21->setText(QString::fromUtf8(c.typed));
        dialog.SpeedButton1Click();
        EXPECT_EQ(recorder().texts().join(QLatin1Char('|')), QString::fromUtf8(c.message)) << c.typed;
        EXPECT_EQ(host.labels.value("Label207"), QString::fromUtf8(c.label)) << c.typed;
    }
    EXPECT_EQ(host.state.zd_czybh + host.state.zd_czymc, QStringLiteral("A2店长"));
    EXPECT_EQ(dialog.Edit21->text(), QString());
}

// Line edits under authorisation: a cashier holding the right edits without
// the dialog and the marks name the cashier; one without it gets the dialog,
// where an unknown number, a wrong password and a missing right are refused
// and an operator with the right authorises; "00000" authorises anything;
// Esc cancels the action; an empty sale has nothing to edit.
TEST_F(PosPayDialogs, LineEditsUnderAuthorisation)
{
    run("insert into sp_czyb (czybh, czyxm, czymm, czyqx) values"
        " ('A1', '收银甲', '', '05b3f6k3z_2/'), ('A2', '店长', '"
        + qv::hashPassword(QStringLiteral("pw2"))
        + "', '05b3f6k3z_2/05b3f6k7z_2/'), ('A3', '收银乙', '', '05b3f6k3z_1/');"
          "update sp_czyb set czymm = '"
        + qv::hashPassword(QStringLiteral("root")) + "' where czybh = '00000'");
    TestSaleHost host;
    recorder().clear();
    qv::pos::editSaleLine(host, QStringLiteral("xgsl"));
    EXPECT_EQ(recorder().texts(), QStringList{QStringLiteral("没有要修改的数据!")});
    EXPECT_EQ(recorder().modalClasses, QStringList());
    host.addLine(2, 10, 20);

    // each login typed into the authorising dialog in turn, then the new value
    struct Try {
        const char *czybh, *password;
    };
    QList<Try> logins;
    QString typed;
    recorder().onModal = [&](QDialog *d) {
        if (auto *a = dynamic_cast<Tsp_posxs_czydl_frm *>(d)) {
            for (const Try &t : logins) {
                a->Edit1->setText(QString::fromLatin1(t.czybh));
                a->Edit2->setText(QString::fromLatin1(t.password));
                a->SpeedButton1Click();
                if (a->liv_h == 2)
                    return int(QDialog::Accepted);
            }
            a->reject(); // Esc
            return int(QDialog::Rejected);
        }
        auto *e = dynamic_cast<Tsp_posxs_xgslselect_frm *>(d);
        e->Edit16->setText(typed);
        e->SpeedButton1Click();
        return e->result();
    };
    const auto marks = [&](const char *lx) {
        const QString p = QString::fromLatin1(lx);
        return host.lines.str(p + "_bs") + '|' + host.lines.str(p + "_czybh") + '|' + host.lines.str(p + "_czyxm");
    };

    cur_user = {QStringLiteral("A1"), QStringLiteral("收银甲"), QStringLiteral("05b3f6k3z_2/")};
    recorder().clear();
    typed = QStringLiteral("3");
    qv::pos::editSaleLine(host, QStringLiteral("xgsl"));
    EXPECT_EQ(recorder().modalClasses, QStringList{QStringLiteral("Tsp_posxs_xgslselect_frm")});
    EXPECT_EQ(host.lines.num(QStringLiteral("sl")), 3);
    EXPECT_EQ(marks("xgsl"), QStringLiteral("Y|A1|收银甲"));

    cur_user = {QStringLiteral("A3"), QStringLiteral("收银乙"), QStringLiteral("05b3f6k3z_1/")};
    recorder().clear();
    logins = {{"A9", ""}, {"A2", "bad"}, {"A1", ""}, {"A2", "pw2"}};
    typed = QStringLiteral(" 备注 ");
    qv::pos::editSaleLine(host, QStringLiteral("xgbz"));
    EXPECT_EQ(recorder().texts(),
              (QStringList{QStringLiteral("没有这个操作员编号!"), QStringLiteral("操作员编号或密码不对!"),
                           QStringLiteral("操作员无权限!")}));
    EXPECT_EQ(host.lines.str(QStringLiteral("bz")), QStringLiteral(" 备注 "));
    EXPECT_EQ(marks("xgbz"), QStringLiteral("Y|A2|店长"));

    recorder().clear();
    logins = {{"00000", "root"}};
    typed = QStringLiteral("12.345");
    qv::pos::editSaleLine(host, QStringLiteral("xgje"));
    EXPECT_EQ(host.lines.num(QStringLiteral("je")), 12.35);
    EXPECT_EQ(marks("xgje"), QStringLiteral("Y|00000|管理员"));

    recorder().clear();
    logins = {{"A2", "bad"}};
    typed = QStringLiteral("7");
    qv::pos::editSaleLine(host, QStringLiteral("xgdj"));
    EXPECT_EQ(recorder().modalClasses, QStringList{QStringLiteral("Tsp_posxs_czydl_frm")});
    EXPECT_EQ(host.lines.num(QStringLiteral("dj")), 10);
    EXPECT_EQ(marks("xgdj"), QStringLiteral("||"));
}

// The line-edit dialog's own refusals: no number per mode, a discount out of
// 0 to 1; an empty entry is ignored; an empty barcode is stored and marked.
TEST_F(PosPayDialogs, LineEditRefusals)
{
    TestSaleHost host;
    host.addLine(2, 10, 20, 0.9);
    host.state.dl_czybh = QStringLiteral("00000");
    host.state.dl_czymc = QStringLiteral("管理员");
    Tsp_posxs_xgslselect_frm dialog(host);
    struct Case {
        const char *lx, *typed, *message;
    } cases[] = {{"xgsl", "x", "您输入的不是小数类型的数量!"},
                 {"xgdj", "1,5", "您输入的不是小数类型的单价!"},
                 {"xgzk", "abc", "您输入的不是小数类型的折扣(0到1)!"},
                 {"xgzk", "1.2", "折扣(0到1)不能大于1!"},
                 {"xgzk", "-1", "折扣(0到1)不能小于零!"},
                 {"xgje", "y", "您输入的不是小数类型的金额!"},
                 {"xgsl", "  ", ""}};
    for (const Case &c : cases) {
        recorder().clear();
        dialog.lx = QString::fromLatin1(c.lx);
        dialog.FormShow();
        dialog.Edit16->setText(QString::fromUtf8(c.typed));
        dialog.SpeedButton1Click();
        EXPECT_EQ(recorder().texts().join('|'), QString::fromUtf8(c.message)) << c.lx << c.typed;
    }
    EXPECT_EQ(host.lines.str(QStringLiteral("xgsl_bs")) + host.lines.str(QStringLiteral("xgzk_bs")), QString());
    EXPECT_EQ(host.lines.num(QStringLiteral("zk")), 0.9);
    dialog.lx = QStringLiteral("xgzk");
    dialog.FormShow();
    EXPECT_EQ(dialog.windowTitle() + dialog.Label15->text() + dialog.Edit15->text(),
              QStringLiteral("修改折扣当前折扣0.9"));
    dialog.lx = QStringLiteral("xgtxm");
    dialog.FormShow();
    dialog.Edit16->clear();
    dialog.SpeedButton1Click();
    EXPECT_EQ(host.lines.str(QStringLiteral("sptxm")) + '|' + host.lines.str(QStringLiteral("xgtxm_bs")),
              QStringLiteral("|Y"));
}

} // namespace

namespace {

// 修改备注 and 修改条码 take at most what the line's column keeps (bz 250,
// sptxm 100 characters): a longer text pasted is cut there, the longest
// whole is stored and saved; the number modes take their numbers unbounded
// by it, the dialog being the same one.
TEST_F(PosPayDialogs, LineEditTextsTakeAtMostTheirColumnsLength)
{
    TestSaleHost host;
    host.addLine(2, 10, 20);
    host.state.dl_czybh = QStringLiteral("00000");
    host.state.dl_czymc = QStringLiteral("管理员");
    Tsp_posxs_xgslselect_frm dialog(host);
    const struct {
        const char *lx, *field;
        int bound; ///< 0: none
    } cases[] = {{"xgbz", "bz", 250}, {"xgtxm", "sptxm", 100}, {"xgsl", "sl", 0}, {"xgbz", "bz", 250}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.lx);
        dialog.lx = QString::fromLatin1(c.lx);
        dialog.FormShow();
        EXPECT_EQ(qv::textBound(dialog.Edit16), c.bound);
        if (c.bound == 0)
            continue;
        dialog.Edit16->insert(QString(c.bound + 30, QLatin1Char('x'))); // as a paste inserts it
        EXPECT_EQ(dialog.Edit16->text().size(), c.bound);
        recorder().clear();
        dialog.SpeedButton1Click();
        EXPECT_EQ(recorder().texts(), QStringList{});
        EXPECT_EQ(host.lines.str(QString::fromLatin1(c.field)), QString(c.bound, QLatin1Char('x')));
    }
    // the longest texts go to the server as they are
    qv::exec(db(), QStringLiteral("insert into sp_posjlb (djbh, spbh, bz, sptxm) values ('P1', 'G1', :bz, :txm)"),
             {{"bz", host.lines.str(QStringLiteral("bz"))}, {"txm", host.lines.str(QStringLiteral("sptxm"))}});
    EXPECT_EQ(rows("select char_length(bz) || '/' || char_length(sptxm) from sp_posjlb where djbh = 'P1'"),
              QStringList{"250/100"});
}

// Line edits go through the lines' posting rule: a typed amount stays, a
// later quantity change recalculates it, a negative price is refused at the
// error display and the line keeps its values with the dialog open.
TEST_F(PosPayDialogs, LineEditsFollowThePostingRule)
{
    TestSaleHost host;
    host.addLine(2, 10, 20);
    host.state.dl_czybh = QStringLiteral("00000");
    host.state.dl_czymc = QStringLiteral("管理员");
    Tsp_posxs_xgslselect_frm dialog(host);
    const auto edit = [&](const char *lx, const char *typed) {
        recorder().clear();
        dialog.setResult(0);
        dialog.lx = QString::fromLatin1(lx);
        dialog.FormShow();
        dialog.Edit16->setText(QString::fromLatin1(typed));
        dialog.SpeedButton1Click();
        return QStringList{recorder().texts().join('|'), host.lines.text(QStringLiteral("sl")),
                           host.lines.text(QStringLiteral("dj")), host.lines.text(QStringLiteral("je"))}
            .join(QLatin1Char('/'));
    };
    EXPECT_EQ(edit("xgje", "15"), QStringLiteral("/2/10/15"));
    EXPECT_EQ(dialog.result(), int(QDialog::Accepted));
    EXPECT_EQ(edit("xgsl", "3"), QStringLiteral("/3/10/30"));
    // the line's refusal goes on to the error display
    EXPECT_EQ(edit("xgdj", "-1"), QStringLiteral("发生如下异常：\n必须为不能小于零的小数类型的单价!/3/10/30"));
    ASSERT_EQ(recorder().messages.size(), 1);
    EXPECT_EQ(recorder().messages.first().kind, qv::Message::Error);
    EXPECT_NE(dialog.result(), int(QDialog::Accepted));
    EXPECT_EQ(host.lines.str(QStringLiteral("xgdj_bs")), QString());
    EXPECT_EQ(host.lines.state(), qv::Dataset::Browse);
}

} // namespace

namespace {

// The check before payment over the sale's lines and the server's clock:
// posxs_sktg "Y" only when every rule holds.
TEST_F(PosPayDialogs, CheckBeforePaymentOverTheLines)
{
    TestSaleHost host;
    EXPECT_FALSE(qv::pos::checkSaleBeforePayment(host));
    host.addLine(1, 90, 90);
    const QDateTime tomorrow = QDateTime::currentDateTime().addDays(1);
    qv::pos::addSaleLineBatch(host.lines, {{{"spbh", "G1"},
                                            {"spmc", "笔"},
                                            {"sl", 1},
                                            {"dj", 0},
                                            {"je", 0},
                                            {"xslb", 1},
                                            {"yd_djbh", "PZ1"},
                                            {"yd_id", 7},
                                            {"yd_sl", 1},
                                            {"yd_je", 100},
                                            {"yd_djzs", "Y"},
                                            {"yd_jsrq", tomorrow}}});
    EXPECT_FALSE(qv::pos::checkSaleBeforePayment(host));
    EXPECT_EQ(host.state.posxs_sktg, QStringLiteral("N"));
    host.addLine(1, 10, 10);
    EXPECT_TRUE(qv::pos::checkSaleBeforePayment(host));
    EXPECT_EQ(host.state.posxs_sktg, QStringLiteral("Y"));
    host.lines.first();
    host.lines.next();
    host.lines.setValue(QStringLiteral("yd_jsrq"), QDateTime::currentDateTime().addDays(-1));
    host.lines.post();
    EXPECT_FALSE(qv::pos::checkSaleBeforePayment(host));
    EXPECT_EQ(recorder().texts(),
              (QStringList{QStringLiteral("空单不能收款!"), QStringLiteral("此单未达到赠品的起步金额!"),
                           QStringLiteral("商品编号为G1的销售活动的结束日期已到!")}));
}

} // namespace

namespace {

/// A recorder that confirms the entry dialog once more from inside the first
/// message it is shown (a second Enter while the save runs).
class ReenteringRecorder : public qv::MessageRecorder {
public:
    Tsp_posxs_sk_sklb_frm *entry = nullptr;
    void info(const QString &text, QWidget *parent) override
    {
        MessageRecorder::info(text, parent);
        if (Tsp_posxs_sk_sklb_frm *e = std::exchange(entry, nullptr))
            e->SpeedButton1Click();
    }
};

// A confirmation arriving while the save runs is ignored: one sale stored.
// A refusal of the posting function is shown with its own text; nothing is
// stored and the sale and its payment rows stay for another try.
TEST_F(PosPayDialogs, SaveNotReenteredAndRefusalKeepsThePayment)
{
    auto *reentering = new ReenteringRecorder;
    auto previous = qv::installMessageService(std::unique_ptr<qv::MessageService>(reentering));
    run("update sp_wldwb set pos_y = 'Y' where wldwbh = 'C1'");
    TestSaleHost host;
    host.showMember();
    host.addLine(5, 30, 150);
    Tsp_posxs_sk_frm pay(host);
    reentering->onModal = [reentering](QDialog *d) {
        auto *e = dynamic_cast<Tsp_posxs_sk_sklb_frm *>(d);
        reentering->entry = e;
        e->Edit26->setText(QStringLiteral("150"));
        e->SpeedButton1Click();
        return e->result();
    };
    pay.payDirect(QStringLiteral("会员卡"));
    EXPECT_EQ(reentering->texts().size(), 1);
    EXPECT_EQ(rows("select count(*)::text from sp_posb"), QStringList{"1"});
    EXPECT_EQ(rows("select count(*)::text from sp_posskb"), QStringList{"1"});
    EXPECT_EQ(host.resets, 1);

    reentering->clear();
    run("create or replace function posxs_sh(a text) returns integer language plpgsql as"
        " $$ begin raise exception '库存不足,不能销售!'; end $$;");
    host.addLine(1, 12, 12);
    host.state.posxs_dysk = QStringLiteral("N");
    pay.FormShow();
    reentering->onModal = [](QDialog *d) {
        auto *e = dynamic_cast<Tsp_posxs_sk_sklb_frm *>(d);
        e->Edit26->setText(QStringLiteral("20"));
        e->SpeedButton1Click();
        return e->result();
    };
    pay.payTypeClick(QStringLiteral("现金"));
    EXPECT_EQ(reentering->texts(), QStringList{QStringLiteral("库存不足,不能销售!")});
    EXPECT_EQ(rows("select count(*)::text from sp_posb"), QStringList{"1"});
    EXPECT_EQ(pay.ClientDataSet1->loadedCount(), 1);
    EXPECT_EQ(pay.Edit23->text(), QStringLiteral("0.00"));
    EXPECT_EQ(host.lines.loadedCount(), 1);
    EXPECT_EQ(host.resets, 1);
    qv::installMessageService(std::move(previous));
}

// A payment row the database does not take: its message, and the entry
// dialog stays open over the sale and its payment with nothing stored;
// confirmed again once the row is taken, the sale is stored.
TEST_F(PosPayDialogs, RefusedPaymentRowKeepsTheEntryOpen)
{
    run("create function refuse_row() returns trigger language plpgsql as $$ begin raise exception 'no'; end $$");
    run("create trigger refuse_row before insert on sp_posskb for each row execute function refuse_row()");
    TestSaleHost host;
    host.addLine(5, 17.5, 87.5);
    Tsp_posxs_sk_frm pay(host);
    int closed = 0;
    recorder().onModal = [&](QDialog *d) {
        auto *e = dynamic_cast<Tsp_posxs_sk_sklb_frm *>(d);
        QObject::connect(e, &QDialog::finished, e, [&closed] { ++closed; });
        e->Edit26->setText(QStringLiteral("100"));
        e->SpeedButton1Click();
        EXPECT_EQ(closed, 0);
        EXPECT_EQ(recorder().texts(), QStringList{QStringLiteral("保存收款类别现金时出现错误!")});
        EXPECT_TRUE(rows("select djbh from sp_posb").isEmpty());
        EXPECT_EQ(host.lines.loadedCount(), 1);
        EXPECT_EQ(host.resets, 0);
        run("drop trigger refuse_row on sp_posskb");
        e->SpeedButton1Click();
        return e->result();
    };
    pay.payDirect(QStringLiteral("现金"));
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(rows("select sklb || trim_scale(je) || '/' || trim_scale(zlje) from sp_posskb"),
              QStringList{"现金87.5/12.5"});
    EXPECT_EQ(host.resets, 1);
}

} // namespace

namespace {

// The sale window's actions: the member card and whole-order discount only
// before the first line; no payment without passing the check; 更多收款 opens
// the payment dialog, whose hot keys are cleared while the entry dialog is
// open; each dialog is made once.
TEST_F(PosPayDialogs, SaleWindowActions)
{
    TestSaleHost host;
    qv::pos::PosSaleDialogs dialogs(host);
    EXPECT_EQ(&dialogs.payment(), &dialogs.payment());
    dialogs.pay(qv::pos::kPayMore);
    EXPECT_EQ(recorder().texts(), QStringList{QStringLiteral("空单不能收款!")});
    EXPECT_EQ(recorder().modalClasses, QStringList());

    recorder().clear();
    dialogs.showMemberCard();
    dialogs.showOrderDiscount();
    EXPECT_EQ(recorder().modalClasses,
              (QStringList{QStringLiteral("Tsp_posxs_hykselect_frm"), QStringLiteral("Tsp_posxs_zdzkselect_frm")}));
    host.addLine(5, 17.5, 87.5);
    recorder().clear();
    dialogs.showMemberCard();
    dialogs.showOrderDiscount();
    EXPECT_EQ(recorder().texts(),
              (QStringList{QStringLiteral("会员卡请在开单前操作!"), QStringLiteral("整单折扣请在开单前操作!")}));

    const auto keys = [](QWidget *w) {
        QStringList out;
        for (QShortcut *s : w->findChildren<QShortcut *>())
            if (s->key() != QKeySequence(Qt::ALT | Qt::Key_F4)) // the drawn caption's close, no hot key
                out << s->key().toString();
        return out;
    };
    QStringList keysWhileEntering;
    recorder().onModal = [&](QDialog *d) {
        if (auto *pay = dynamic_cast<Tsp_posxs_sk_frm *>(d)) {
            EXPECT_EQ(keys(pay), (QStringList{QStringLiteral("F1"), QStringLiteral("Esc")}));
            EXPECT_EQ(pay->windowTitle(), QStringLiteral("收款--[不打印小票]"));
            pay->payTypeClick(QStringLiteral("现金"));
            return pay->result();
        }
        auto *e = dynamic_cast<Tsp_posxs_sk_sklb_frm *>(d);
        keysWhileEntering = keys(&dialogs.payment());
        e->Edit26->setText(QStringLiteral("87.5"));
        e->SpeedButton1Click();
        return e->result();
    };
    host.state.pos_sk_xssp = QStringLiteral("2");
    recorder().clear();
    dialogs.pay(qv::pos::kPayMore);
    EXPECT_EQ(recorder().texts(), QStringList());
    EXPECT_EQ(keysWhileEntering, QStringList());
    EXPECT_EQ(host.state.posxs_dysk, QStringLiteral("N"));
    EXPECT_EQ(rows("select sklb || trim_scale(je) from sp_posskb"), QStringList{"现金87.5"});
    EXPECT_EQ(host.resets, 1);
    EXPECT_EQ(keys(&dialogs.payment()), QStringList());
}

} // namespace

namespace {

// 积分 in the entry dialog: refused without points shown, else the usable
// points and their worth on the points line, the amount capped by them.
TEST_F(PosPayDialogs, PointsEntry)
{
    TestSaleHost host;
    host.showMember();
    host.addLine(5, 17.5, 87.5);
    host.state.posxs_dysk = QStringLiteral("N");
    Tsp_posxs_sk_frm pay(host);
    pay.FormShow();
    pay.payTypeClick(QStringLiteral("积分"));
    EXPECT_EQ(recorder().texts(), QStringList{QStringLiteral("此客户无积分,不能使用积分收款!")});
    EXPECT_EQ(recorder().modalClasses, QStringList());

    recorder().clear();
    host.labels.insert("Label202", "30");
    QString line;
    recorder().onModal = [&line](QDialog *d) {
        auto *e = dynamic_cast<Tsp_posxs_sk_sklb_frm *>(d);
        line = e->Label28->text();
        e->Edit26->setText(QStringLiteral("31"));
        e->SpeedButton1Click();
        e->Edit26->setText(QStringLiteral("30"));
        e->SpeedButton1Click();
        return e->result();
    };
    pay.payTypeClick(QStringLiteral("积分"));
    EXPECT_EQ(line, QStringLiteral("可使用的积分30,相当于30.00金额"));
    EXPECT_EQ(recorder().texts(), QStringList{QStringLiteral("实收金额不能大于30.00")});
    EXPECT_EQ(pay.Edit23->text(), QStringLiteral("57.50"));
}

} // namespace
