// Sales exchanges: approval money with the points payment and the receipt
// voucher (also for money paid back), reversal and void taking it back; the
// save's money checks, the stored-value deduction and what the save never
// writes; lines that may not be negative; the shipment picker of the
// exchange window and its query dialog; the settings; printing; and the
// whole cycle through the windows.
#include "sales/shipment_answer_fixture.h"

#include "documents/doc_draft.h"
#include "documents/doc_lines.h"
#include "documents/doc_list_window.h"
#include "documents/doc_state.h"
#include "platform/dataset/dataset.h"
#include "platform/report/report.h"
#include "sales/exchange_families.h"
#include "sales/sp_xshhgl.h"
#include "sales/sp_xshhgladd.h"
#include "sales/sp_xshhglfind.h"
#include "sales/sp_xshhglsz.h"
#include "shell/checked_date_edit.h"
#include "shell/sp_public_unit.h"
#include "shell/sp_report_services.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QRegularExpression>
#include <QToolButton>

#include <algorithm>
#include <array>
#include <functional>
#include <memory>
#include <utility>

namespace {

using qv::docs::DocStep;

const QString kXH = QStringLiteral("XH2612010001");

class SalesExchanges
    : public ShipmentAnswerDb<Tsp_xshhgladd_frm, Tsp_xschglselect02_frm, Tsp_xshhgl_frm> {
protected:
    SalesExchanges()
        : ShipmentAnswerDb(qv::sales::exchangeKind(), qv::sales::exchangeEditConfig, "hhsl", "sftwo", "sfone", sp_xschglselect02_frm, "XH2612010001")
    {}
};

// --- approval money --------------------------------------------------------------------

// An exchange of `sl` bottles of G1 from stock 100 worth `ze`.
const AnswerMoneyCase kMoneyCases[] = {
    {"NothingReceived", "10", "100", "0", "0", false, "YN|0|N|false|90", ""},
    {"PointsOnly", "10", "100", "0", "30", false, "YN|30|N|false|90", ""},
    {"ReceivedInPart", "10", "100", "40", "0", false, "YN|40|N|true|90",
     "应收款=自动生成=40=Y=XH2612010001=K01=现金=XH2612010001=100=0=100=40=60"},
    {"PointsAndMoneySettle", "10", "100", "70", "30", false, "YN|100|Y|true|90",
     "应收款=自动生成=70=Y=XH2612010001=K01=现金=XH2612010001=100=30=70=70=0"},
    {"MoneyPaidBackIsStillAReceipt", "10", "100", "-20", "0", false, "YN|-20|N|true|90",
     "应收款=自动生成=-20=Y=XH2612010001=K01=现金=XH2612010001=100=0=100=-20=120"},
    {"SwitchOff", "10", "100", "40", "30", true, "YN|30|N|false|90", ""},
    {"NegativeStoredLineWithoutQuestion", "-10", "-100", "0", "0", false, "YN|0|N|false|110", ""},
};

// Approve (one question, the stock falling), reverse (money, stock and the
// voucher back), approve again and void.
TEST_F(SalesExchanges, ApprovalBooksPointsAndTheReceiptAndReversalAndVoidRestore)
{
    expectApprovalMoney(kMoneyCases,
                        QStringLiteral("审核过后,商品的库存数量将会相应的减少,单据将不能修改与删除,真的要审核吗?"));
}

// The voucher goes with a reversal whatever the switch says by then; No to
// the voucher question leaves the exchange and its voucher as they were.
TEST_F(SalesExchanges, ReversalRemovesTheVoucherItNamesUnlessDeclined)
{
    shipmentTableDoc(kXH, QStringLiteral("10"), QStringLiteral("10"), QStringLiteral("100"), QStringLiteral("40"),
                     QStringLiteral("0"));
    ASSERT_TRUE(step(DocStep::Approve).done);
    const qv::docs::DocStepResult declined = step(DocStep::Reverse, {{qv::docs::questions::voucher, false}});
    EXPECT_FALSE(declined.done);
    EXPECT_EQ(shipmentTableState(kXH), "YN|40|N|true|90");
    EXPECT_EQ(receiptVouchers().size(), 1);

    moneySwitch(QStringLiteral("xshhgl_cw"), QStringLiteral("收款"), QStringLiteral("N"));
    ASSERT_TRUE(step(DocStep::Reverse).done);
    EXPECT_EQ(shipmentTableState(kXH), "NN|0|N|false|100");
    EXPECT_EQ(value(QStringLiteral("select count(*) from sp_skdb")), "0");
}

// --- the save --------------------------------------------------------------------------

TEST_F(SalesExchanges, SaveRefusals)
{
    struct Case {
        const char *name;
        const char *money, *points;
        std::vector<std::array<const char *, 4>> lines;
        const char *message, *field;
        int line = -1;
    };
    const std::vector<std::array<const char *, 4>> hundred{{"G1", "10", "10", "0"}};
    const Case cases[] = {
        {"PointsAboveTotal", "0", "120", hundred, "积分支付金额不正常,积分支付金额应为不大于单据总额的正数或零!",
         "Edit30"},
        {"NegativePoints", "0", "-5", hundred, "积分支付金额不正常,积分支付金额应为不大于单据总额的正数或零!",
         "Edit30"},
        {"NegativeMoneyBeforeItsLimit", "-1", "0", hundred, "收款金额不能小于零!", "Edit70"},
        {"MoneyAboveTotalLessPoints", "90", "20", hundred, "收款金额不正常,收款金额应为不大于80.00的正数或零!",
         "Edit70"},
        {"NegativeQuantity", "0", "0", {{"G1", "1", "10", "0"}, {"G1", "-1", "10", "0"}},
         "必须为不能小于零的小数类型的数量!", "", 1},
        {"NegativeAmount", "0", "0", {{"G1", "1", "-10", "0"}}, "必须为不能小于零的小数类型的金额!", "", 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        qv::docs::DocDraft d = shipmentTableDraft(QStringLiteral("主仓库"), QStringLiteral("K01"),
                                                  QString::fromUtf8(c.money), QString::fromUtf8(c.points), c.lines);
        const std::optional<qv::Refusal> r = save(d);
        ASSERT_TRUE(r);
        EXPECT_EQ(r->text, QString::fromUtf8(c.message));
        EXPECT_EQ(r->field, QString::fromLatin1(c.field));
        EXPECT_EQ(r->line, c.line);
    }
    EXPECT_EQ(value(QStringLiteral("select count(*) from sp_xschb")), "0");

    // points-exchange goods alone (total 0) pass with nothing paid; a zero
    // quantity is the only question
    QList<qv::docs::DocQuestion> asked;
    qv::docs::DocDraft d = shipmentTableDraft(QStringLiteral("主仓库"), QStringLiteral("K01"), QString(), QString(),
                                              {{"G1", "0", "0", "3"}});
    const std::optional<qv::Refusal> declined = save(d, &asked, {{qv::docs::questions::zeroQuantity, false}});
    ASSERT_TRUE(declined);
    EXPECT_EQ(declined->text, QString());
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked[0].text, "存在着一些商品的数量等于零,是否真的要保存?");
    EXPECT_EQ(value(QStringLiteral("select count(*) from sp_xschb")), "0");
}

// The limit is taken; the number is the exchange's own series.
TEST_F(SalesExchanges, SaveTakesTheLimitAndDrawsItsNumber)
{
    qv::docs::DocDraft d = shipmentTableDraft(QStringLiteral("主仓库"), QStringLiteral("K01"), QStringLiteral("70"),
                                              QStringLiteral("30"), {{"G1", "10", "10", "0"}});
    ASSERT_FALSE(save(d));
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^XH\\d{6}0001$")).match(d.djbh).hasMatch()) << d.djbh.toStdString();
    EXPECT_EQ(rows(QStringLiteral("select ckbh, trim_scale(ze), trim_scale(cxyje), trim_scale(jfzfje), sfsh"
                                  " from sp_xschb")),
              QStringList{"01=100=70=30=N"});
}

// sfone, sftwo and e_mail are never written; the money booked stays; a
// stale exchange is refused.
TEST_F(SalesExchanges, SaveLeavesTheFlagsAndMailToOthers)
{
    expectUpdateKeepsTheMoneyBookedAndRefusesAStaleDocument();
}

// A stored-value customer is always charged: the question, then the
// overdraft refused or, for a customer who may overdraw, a warning; the money
// received becomes what is due.
TEST_F(SalesExchanges, StoredValueIsAlwaysADeduction)
{
    struct Case {
        const char *name;
        const char *overdraw;
        const char *dj;
        QStringList texts;
        const char *saved; ///< cxyje written, empty: nothing
    };
    const Case cases[] = {
        {"Covered", "N", "2", {"审核单据后,将直接从客户余额中扣除金额20.00,是否真的要保存?"}, "20"},
        {"OverdraftRefused", "N", "10",
         {"审核单据后,将直接从客户余额中扣除金额100.00,是否真的要保存?",
          "客户余额小于本次出货的金额,操作后客户余额为-70.00,不能保存!"},
         ""},
        {"OverdraftWarned", "Y", "10",
         {"审核单据后,将直接从客户余额中扣除金额100.00,是否真的要保存?",
          "客户余额小于本次出货的金额,操作后客户余额为-70.00,请及时提醒客户充值!"},
         "100"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        run(QStringLiteral("delete from sp_xschjlb; delete from sp_xschb"));
        qv::exec(db(), QStringLiteral("update sp_wldwb set xsch_y = :y where wldwbh = 'K04'"),
                 {{"y", QString::fromLatin1(c.overdraw)}});
        QList<qv::docs::DocQuestion> asked;
        qv::docs::DocDraft d = shipmentTableDraft(QStringLiteral("主仓库"), QStringLiteral("K04"), QStringLiteral("0"),
                                                  QStringLiteral("0"), {{"G1", "10", c.dj, "0"}});
        const std::optional<qv::Refusal> r = save(d, &asked);
        QStringList texts;
        for (const qv::docs::DocQuestion &q : asked)
            texts << q.text;
        if (r)
            texts << r->text;
        EXPECT_EQ(texts, c.texts);
        EXPECT_EQ(rows(QStringLiteral("select trim_scale(cxyje) from sp_xschb")),
                  *c.saved ? QStringList{QString::fromLatin1(c.saved)} : QStringList{});
    }
}

// --- the window's lines ------------------------------------------------------------------

// The line sources in menu order (积分兑换 waiting for its picker); a
// negative quantity or amount refused at the line's post; a points-exchange
// line may be edited.
TEST_F(SalesExchanges, WindowLinesAndSources)
{
    // waiting: no picker under 积分兑换 (the sales windows' registration adds one)
    qv::docs::registerLinePicker(QStringLiteral("积分兑换"), {});
    auto w = answerWindow();
    QStringList items;
    for (QAction *a : w->lines()->sourceMenu()->actions())
        items << a->objectName() + QLatin1Char(a->isEnabled() ? '+' : '-');
    EXPECT_EQ(items, (QStringList{"N1+", "MenuItem2+", "N2+", "N3+", "N4-"}));

    qv::Dataset *ds = w->lines()->lines();
    const std::pair<const char *, const char *> refused[] = {{"sl", "必须为不能小于零的小数类型的数量!"},
                                                             {"je", "必须为不能小于零的小数类型的金额!"}};
    for (const auto &[field, message] : refused) {
        SCOPED_TRACE(field);
        w->lines()->codeBox()->setText(QStringLiteral("G1"));
        w->lines()->SpeedButton7Click();
        ds->edit();
        ds->setValue(QString::fromLatin1(field), -1);
        rec().clear();
        EXPECT_FALSE(w->lines()->postPending());
        EXPECT_TRUE(rec().last().endsWith(QString::fromUtf8(message))) << rec().last().toStdString();
        ds->cancel();
    }

    expectPointsExchangeLineEditable(*w);
}

// --- the shipment picker -----------------------------------------------------------------

// What one shipment line gives the exchange (hhsl counts what was exchanged).
TEST_F(SalesExchanges, PickerQuantityRule)
{
    expectPickerQuantityRule();
}

// Shipments done for exchanges are not offered whatever sfone says.
TEST_F(SalesExchanges, PickerRefusesNegativeLinesAndFillsAnEmptyHeaderOnce)
{
    expectPickerRefusesNegativeLinesAndFillsAnEmptyHeaderOnce();
}

TEST_F(SalesExchanges, PickerApprovesAShipmentAsTheShipmentListDoes)
{
    expectPickerApprovesAShipmentAsTheShipmentListDoes();
}

// 执行情况 of the picker's query dialog goes by sftwo, whatever sfone says;
// 完成 marks the shipment done for exchanges only.
TEST_F(SalesExchanges, PickerQueryAndDoneGoBySftwo)
{
    shipment(QStringLiteral("XC2612010001"), QStringLiteral("YN"), {{"G1", "1", "3", "1", "0"}});
    shipment(QStringLiteral("XC2612010002"), QStringLiteral("YN"), {{"G1", "1", "3", "1", "0"}});
    run(QStringLiteral("update sp_xschb set sfone = 'Y' where djbh = 'XC2612010001';"
                       "update sp_xschb set sftwo = 'Y' where djbh = 'XC2612010002'"));
    auto w = answerWindow();
    inPicker(*w, [&](Tsp_xschglselect02_frm &p) {
        EXPECT_EQ(p.objectName(), QStringLiteral("sp_xschglselect02_frm"));
        p.SpeedButton5Click();
        auto *dialog = qobject_cast<qv::docs::DocQueryDialog *>(p.queryDialog());
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->objectName(), QStringLiteral("sp_xschglselect02find_frm"));
        const std::pair<int, QStringList> cases[] = {{1, {"XC2612010002"}}, {2, {"XC2612010001"}},
                                                     {0, {"XC2612010002", "XC2612010001"}}};
        for (const auto &[button, listed] : cases) {
            dialog->executionButton(button)->setChecked(true);
            EXPECT_TRUE(dialog->SpeedButton1Click());
            QStringList got;
            for (p.ADOQuery1.first(); !p.ADOQuery1.eof(); p.ADOQuery1.next())
                got << p.ADOQuery1.str(QStringLiteral("djbh"));
            EXPECT_EQ(got, listed) << button;
        }
        ASSERT_TRUE(p.ADOQuery1.locate(QStringLiteral("djbh"), {QStringLiteral("XC2612010001")}));
        rec().answers = {true};
        p.SpeedButton12Click(); // 完成
    });
    EXPECT_EQ(rows(QStringLiteral("select djbh, sfone, sftwo from sp_xschb order by djbh")),
              (QStringList{"XC2612010001=Y=Y", "XC2612010002=N=Y"}));
}

// --- list, settings, print -----------------------------------------------------------------

// No mailing buttons; 设置 and 网格列 by l3 and l4; an operator with 查看 alone.
TEST_F(SalesExchanges, ListButtonsByTheExchangeRights)
{
    cur_user.czybh = QStringLiteral("00001");
    cur_user.czyqx = QStringLiteral("05a5f1k4z_2/05a5f1l3z_2/05a5f1l4z_2/");
    {
        Tsp_xshhgl_frm w;
        EXPECT_EQ(w.windowTitle(), QStringLiteral("销售换货管理"));
        const QList<QToolButton *> shown = {w.SpeedButton66, w.SpeedButton1,  w.SpeedButton5,    w.SpeedButton82,
                                            w.SpeedButton12, w.SpeedButton_wgl, w.SpeedButton_help, w.SpeedButton13};
        for (QToolButton *b : {w.SpeedButton66, w.SpeedButton1, w.SpeedButton2, w.SpeedButton3, w.SpeedButton4,
                               w.SpeedButton5, w.SpeedButton82, w.SpeedButton60, w.SpeedButton7, w.SpeedButton8,
                               w.SpeedButton9, w.SpeedButton78, w.SpeedButton_fyj, w.SpeedButton_fdx,
                               w.SpeedButton12, w.SpeedButton_wgl, w.SpeedButton_help, w.SpeedButton13})
            EXPECT_EQ(b->isHidden(), !shown.contains(b)) << b->objectName().toStdString();
    }
    cur_user.czybh = QStringLiteral("00000");
    cur_user.czyqx.clear();
}

// 查询 lists exchanges only, newest first and without a limit; 换货日期 is
// the document date's range.
TEST_F(SalesExchanges, QueryListsExchangesByTheirDate)
{
    run(QStringLiteral("insert into sp_xschb (djbh, kdrq, ckbh, ckmc, wldwbh, wldwmc) values"
                       " ('XC2612010001', '2026-12-01', '01', '主仓库', 'K01', '大华商店'),"
                       " ('XH2612010001', '2026-12-01', '01', '主仓库', 'K01', '大华商店'),"
                       " ('XT2612010001', '2026-12-01', '01', '主仓库', 'K01', '大华商店'),"
                       " ('XH2612310001', '2026-12-31 23:30', '01', '主仓库', 'K03', '远方客户')"));
    QStringList got;
    Tsp_xshhglfind_frm dialog([&](const QString &sql, const QVariantMap &params) { got = numbers(sql, params); });
    EXPECT_EQ(dialog.objectName(), "sp_xshhglfind_frm");
    QStringList labels;
    for (QLabel *l : dialog.findChildren<QLabel *>())
        labels << l->text();
    EXPECT_TRUE(labels.contains(QStringLiteral("换货日期"))) << labels.join(',').toStdString();
    dialog.clearBoxes();
    EXPECT_TRUE(dialog.SpeedButton1Click());
    EXPECT_EQ(got, (QStringList{"XH2612310001", "XH2612010001"}));
    dialog.dateBox("DateTimePicker1")->setDate(QDate(2026, 12, 31));
    dialog.dateBox("DateTimePicker1")->setChecked(true);
    EXPECT_TRUE(dialog.SpeedButton1Click());
    EXPECT_EQ(got, QStringList{"XH2612310001"});
}

// A negative default quantity is refused without a question; 关闭收款管理.
TEST_F(SalesExchanges, SettingsRefuseANegativeQuantity)
{
    cur_sz.sl = QStringLiteral("0.00");
    Tsp_xshhglsz_frm dlg;
    dlg.FormShow();
    EXPECT_EQ(dlg.checkBox("CheckBox53")->text(), "关闭收款管理");
    dlg.checkBox("CheckBox53")->setChecked(true);
    dlg.lineEdit("Edit92")->setText("-1");
    dlg.SpeedButton1Click();
    EXPECT_EQ(rec().texts(), QStringList{"数量不能小于零!"});
    EXPECT_EQ(rows(QStringLiteral("select gjz from sp_kdszb where gjz like 'xshhgl%'")), QStringList{});
    rec().clear();
    dlg.lineEdit("Edit92")->setText("2");
    dlg.SpeedButton1Click();
    EXPECT_EQ(rec().texts(), QStringList{"数据保存成功!"});
    EXPECT_EQ(rows(QStringLiteral("select gjz, mc, bt, coalesce(sz, '~') from sp_kdszb where gjz like 'xshhgl%'"
                                  " order by gjz")),
              (QStringList{"xshhgl_cw=收款=N=1", "xshhgl_sl=数量=N=2.00"}));
}

// The exchange's template: its title and date, the company's telephone as the
// shipment prints it, the total in words.
TEST_F(SalesExchanges, PrintShowsTheExchange)
{
    shipmentTableDoc(kXH, QStringLiteral("10"), QStringLiteral("3.5"), QStringLiteral("35"), QStringLiteral("0"),
                     QStringLiteral("0"));
    cur_company.lxdh = QStringLiteral("0571-888");
    Tsp_xshhgl_frm list;
    list.SpeedButton66Click();
    ASSERT_TRUE(list.headerQuery()->locate(QStringLiteral("djbh"), {kXH}));
    qv::ReportHost host(nullptr);
    qv::setReportHost(&host);
    QStringList texts;
    rec().onModal = [&](QDialog *) {
        texts = host.frxReport1->prepare().texts();
        return 0;
    };
    list.N60Click();
    rec().onModal = nullptr;
    qv::setReportHost(nullptr);
    cur_company.lxdh.clear();
    auto shows = [&texts](const char *part) {
        return std::any_of(texts.begin(), texts.end(),
                           [part](const QString &t) { return t.contains(QString::fromUtf8(part)); });
    };
    for (const char *t : {"销售换货单", "XH2612010001", "大华商店", "换货日期", "出库仓库", "收款金额", "0571-888",
                          "35", "叁拾伍"})
        EXPECT_TRUE(shows(t)) << t << " in " << texts.join('|').toStdString();
    for (const char *t : {"销售出货单", "出货日期"})
        EXPECT_FALSE(shows(t)) << t << " in " << texts.join('|').toStdString();
}

// --- through the windows -------------------------------------------------------------------

// Goods go out: the stock falls, hhsl and sftwo follow (sfone stays as it
// was), the money received is a receipt voucher of the exchange's figures.
TEST_F(SalesExchanges, ShipmentToExchangesAndBack)
{
    expectShipmentToDocumentsAndBack(QStringLiteral("添加销售换货"), QStringLiteral("5=12=5=5=N"));
}

} // namespace
