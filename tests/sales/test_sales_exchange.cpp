// Sales exchanges: approval money with the points payment and the receipt
// voucher (also for money paid back), reversal and void taking it back; the
// save's money checks, the stored-value deduction and what the save never
// writes; lines that may not be negative; the shipment picker of the
// exchange window and its query dialog; the settings; printing; and the
// whole cycle through the windows.
#include "sales/sales_fixture.h"
#include "support/ui.h"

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

const QString kDoneG1 = QStringLiteral("选中的商品编号为G1的商品已经完成了,如要选择这条数据,请去掉省略已完成选择框!");
const QString kXH = QStringLiteral("XH2612010001");

class SalesExchanges : public SalesDb {
protected:
    void SetUp() override
    {
        SalesDb::SetUp();
        membersAndStock();
    }
    void TearDown() override
    {
        delete sp_xschglselect02_frm.data();
        SalesDb::TearDown();
    }

    std::vector<qint64> shipment(const QString &djbh, const QString &flags,
                                 const std::vector<std::array<const char *, 5>> &lines)
    {
        return answeredShipment(QStringLiteral("hhsl"), djbh, flags, lines);
    }
    qv::docs::DocStepResult step(DocStep s, const QHash<QString, bool> &answers = {})
    {
        return qv::docs::runStep(db(), qv::sales::exchangeKind(), s, kXH, qv::docs::tableAnswerer(answers, true));
    }
    std::optional<qv::Refusal> save(qv::docs::DocDraft &d, QList<qv::docs::DocQuestion> *asked = nullptr,
                                     QHash<QString, bool> answers = {})
    {
        return qv::docs::saveDraft(db(), qv::sales::exchangeEditConfig(), d,
                                   qv::docs::tableAnswerer(std::move(answers), true, asked));
    }
    std::unique_ptr<Tsp_xshhgladd_frm> exchangeWindow()
    {
        auto w = addWindow<Tsp_xshhgladd_frm>();
        w->lines()->openEmpty();
        return w;
    }
    void inPicker(Tsp_xshhgladd_frm &window, const std::function<void(Tsp_xschglselect02_frm &)> &script)
    {
        inSourcePicker<Tsp_xschglselect02_frm>(window, "N1", script);
    }
};

// --- approval money --------------------------------------------------------------------

struct MoneyCase {
    const char *name;
    const char *sl, *ze, *cxyje, *jfzfje;
    bool switchOff;
    const char *approved; ///< shipmentTableState() after approval
    const char *voucher;  ///< the voucher with its line, empty: none
};

// An exchange of `sl` bottles of G1 from stock 100 worth `ze`.
const MoneyCase kMoneyCases[] = {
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
    for (const MoneyCase &c : kMoneyCases) {
        SCOPED_TRACE(c.name);
        run(QStringLiteral("delete from sp_skdjlb; delete from sp_skdb; delete from sp_xschjlb; delete from sp_xschb;"
                           "delete from sp_kdszb where gjz = 'xshhgl_cw'; update sp_spkcb set kcsl = 100;"));
        shipmentTableDoc(kXH, QString::fromLatin1(c.sl), QStringLiteral("10"), QString::fromLatin1(c.ze),
                         QString::fromLatin1(c.cxyje), QString::fromLatin1(c.jfzfje));
        if (c.switchOff)
            moneySwitch(QStringLiteral("xshhgl_cw"), QStringLiteral("收款"), QStringLiteral("N"));
        QList<qv::docs::DocQuestion> asked;
        const qv::docs::DocStepResult r = qv::docs::runStep(db(), qv::sales::exchangeKind(), DocStep::Approve, kXH,
                                                            qv::docs::tableAnswerer({}, true, &asked));
        ASSERT_TRUE(r.done) << r.message.toStdString();
        ASSERT_EQ(asked.size(), 1);
        EXPECT_EQ(asked[0].text, "审核过后,商品的库存数量将会相应的减少,单据将不能修改与删除,真的要审核吗?");
        EXPECT_EQ(shipmentTableState(kXH), c.approved);
        EXPECT_EQ(receiptVouchers(), *c.voucher ? QStringList{QString::fromUtf8(c.voucher)} : QStringList{});
        EXPECT_EQ(value(QStringLiteral("select count(*) from sp_fkdb")), "0"); // never a payment voucher

        ASSERT_TRUE(step(DocStep::Reverse).done);
        EXPECT_EQ(shipmentTableState(kXH), "NN|0|N|false|100");
        EXPECT_EQ(receiptVouchers(), QStringList{});
        ASSERT_TRUE(step(DocStep::Approve).done);
        ASSERT_TRUE(step(DocStep::Void).done);
        EXPECT_EQ(shipmentTableState(kXH), "YY|0|N|false|100");
        EXPECT_EQ(value(QStringLiteral("select count(*) from sp_skdb")), "0");
    }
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

// The limit is taken; the number is the exchange's own series; sfone, sftwo
// and e_mail are never written, and an update keeps what the posting and the
// vouchers put there.
TEST_F(SalesExchanges, SaveDrawsItsNumberAndLeavesTheFlagsAndMailToOthers)
{
    run(QStringLiteral("update sp_wldwb set e_mail = 'k01@example.com' where wldwbh = 'K01'"));
    qv::docs::DocDraft d = shipmentTableDraft(QStringLiteral("主仓库"), QStringLiteral("K01"), QStringLiteral("70"),
                                              QStringLiteral("30"), {{"G1", "10", "10", "0"}});
    ASSERT_FALSE(save(d));
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^XH\\d{6}0001$")).match(d.djbh).hasMatch()) << d.djbh.toStdString();
    EXPECT_EQ(rows(QStringLiteral("select ckbh, trim_scale(ze), trim_scale(cxyje), trim_scale(jfzfje), sfsh, sfone,"
                                  " sftwo, coalesce(e_mail, '') from sp_xschb")),
              QStringList{"01=100=70=30=N=N=N="});

    run(QStringLiteral("update sp_xschb set sfone = 'Y', sftwo = 'Y', e_mail = 'old', yje = 7, cwdh = 'YS1', sfcw = 'Y'"));
    qv::docs::DocDraft update = shipmentTableDraft(QStringLiteral("主仓库"), QStringLiteral("K01"),
                                                   QStringLiteral("0"), QStringLiteral("0"), {{"G1", "3", "5", "0"}});
    update.mode = qv::docs::EditMode::Update;
    update.djbh = d.djbh;
    ASSERT_FALSE(save(update));
    EXPECT_EQ(rows(QStringLiteral("select trim_scale(ze), sfone, sftwo, e_mail, trim_scale(yje), cwdh, sfcw"
                                  " from sp_xschb")),
              QStringList{"15=Y=Y=old=7=YS1=Y"});

    run(QStringLiteral("update sp_xschb set sfsh = 'Y'"));
    std::optional<qv::Refusal> r = save(update);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->text, "此单据已经审核了,不能修改!");
    run(QStringLiteral("delete from sp_xschjlb; delete from sp_xschb"));
    r = save(update);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->text, "此单据已经删除了,不能修改!");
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
    auto w = exchangeWindow();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("添加销售换货"));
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

    ds->append();
    for (const auto &[f, v] : std::initializer_list<std::pair<const char *, QVariant>>{
             {"spbh", "G2"}, {"spmc", "兑换品"}, {"spdwmc", "瓶"}, {"sl", 1}, {"dj", 0}, {"zk", 1},
             {"yddh", "PJ2612010001"}, {"ydid", 7}, {"jf", 20}, {"str_time", "20261201101010001"}, {"xslb", 3}})
        ds->setValue(QString::fromLatin1(f), v);
    ds->post();
    ds->edit();
    ds->setValue(QStringLiteral("sl"), 2);
    rec().clear();
    EXPECT_TRUE(w->lines()->postPending()) << rec().texts().join('|').toStdString();
    EXPECT_EQ(ds->num(QStringLiteral("sl")), 2);
}

// --- the shipment picker -----------------------------------------------------------------

// What one shipment line gives the exchange: nothing exchanged yet its own sl
// and je, partly exchanged the rest with je recomputed, over-exchanged 0 and
// 0 (refused while 省略已完成 is ticked).
TEST_F(SalesExchanges, PickerQuantityRule)
{
    struct Case {
        const char *hhsl;
        bool skipDone;
        QString taken;
    };
    const Case cases[] = {
        {"0", true, "10/29.97"}, {"4", true, "6/17.98"}, {"10", true, kDoneG1},
        {"12", true, kDoneG1},   {"12", false, "0/0.00"},
    };
    auto w = exchangeWindow();
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.hhsl) + (c.skipDone ? " skip" : ""));
        const QString djbh = QStringLiteral("XC261201%1").arg(++n, 4, 10, QLatin1Char('0'));
        const auto ids = shipment(djbh, QStringLiteral("YN"), {{"G1", "10", "3.33", "0.9", c.hhsl}});
        EXPECT_EQ(takeFirstLine<Tsp_xschglselect02_frm>(*w, "N1", djbh, c.skipDone), c.taken);
        if (c.taken.contains(QLatin1Char('/')))
            EXPECT_EQ(w->lines()->lines()->value(QStringLiteral("ydid")).toLongLong(), ids[0]);
    }
}

// Negative shipment lines are refused by 选中 and skipped by 选中全部; the
// header is filled from the first shipment only while the exchange has no
// customer; shipments done for exchanges (sftwo), whatever sfone says, and
// other families are not offered; the picker's own columns.
TEST_F(SalesExchanges, PickerRefusesNegativeLinesAndFillsAnEmptyHeaderOnce)
{
    shipment(QStringLiteral("XC2612010001"), QStringLiteral("YN"),
             {{"G1", "-2", "3", "1", "0"}, {"G2", "3", "-2", "1", "0"}, {"G1", "4", "3", "1", "0"}});
    shipment(QStringLiteral("XC2612010002"), QStringLiteral("NN"), {{"G1", "1", "3", "1", "0"}});
    shipment(QStringLiteral("XC2612010003"), QStringLiteral("YN"), {{"G2", "1", "2", "1", "0"}});
    shipment(QStringLiteral("XC2612010004"), QStringLiteral("YN"), {{"G2", "1", "2", "1", "0"}});
    run(QStringLiteral("update sp_xschb set wldwbh = 'K03', wldwmc = '远方客户', hsl = 5, jzfs = '月结', sfone = 'Y'"
                       " where djbh = 'XC2612010003';"
                       "update sp_xschb set sftwo = 'Y' where djbh = 'XC2612010004';"
                       "insert into sp_xschb (djbh, kdrq, wldwbh, sfsh, sfzf, sfone, sftwo) values"
                       " ('XH2612010009', '2026-12-01', 'K01', 'Y', 'N', 'N', 'N')"));
    auto w = exchangeWindow();
    inPicker(*w, [&](Tsp_xschglselect02_frm &p) {
        EXPECT_EQ(p.objectName(), QStringLiteral("sp_xschglselect02_frm"));
        EXPECT_EQ(p.windowTitle(), QStringLiteral("销售出货管理"));
        EXPECT_EQ(p.config().iniSection, QStringLiteral("xschgl"));
        EXPECT_EQ(p.DBGridEh2->columnByField(QStringLiteral("hhsl"))->title(), QStringLiteral("已换数量"));
        EXPECT_EQ(p.DBGridEh1->columnByField(QStringLiteral("sftwo"))->title(), QStringLiteral("已完成"));
        EXPECT_EQ(p.DBGridEh1->columnByField(QStringLiteral("sfone")), nullptr);
        ASSERT_EQ(p.ADOQuery1.recordCount(), 2) << "approved shipments open for exchange only";
        ASSERT_TRUE(p.ADOQuery1.locate(QStringLiteral("djbh"), {QStringLiteral("XC2612010001")}));
        for (int row = 0; row < 2; ++row) {
            p.ClientDataSet1.moveTo(row);
            p.SpeedButton55Click();
        }
        p.SpeedButton2Click();
        ASSERT_TRUE(p.ADOQuery1.locate(QStringLiteral("djbh"), {QStringLiteral("XC2612010003")}));
        p.SpeedButton2Click();
        p.SpeedButton1Click(); // 全部: shipments only
        EXPECT_EQ(p.ADOQuery1.recordCount(), 4);
    });
    EXPECT_EQ(rec().texts(), (QStringList{"选中的商品编号为G1的商品的数量为负数,代表商品入库的意思,不能选择!",
                                          "选中的商品编号为G2的商品的金额为负数,代表付款的意思,不能选择!"}));
    qv::Dataset *lines = w->lines()->lines();
    ASSERT_EQ(lines->recordCount(), 2);
    lines->first();
    EXPECT_EQ(lines->text(QStringLiteral("sl")), QStringLiteral("4"));
    EXPECT_EQ(box(*w, "Edit3"), QStringLiteral("K01"));
    EXPECT_EQ(box(*w, "Edit91"), QStringLiteral("9"));
    EXPECT_EQ(box(*w, "ComboBox92"), QStringLiteral("现金"));
    EXPECT_EQ(box(*w, "ComboBox51"), QStringLiteral("钱七[7]"));
}

// 执行情况 of the picker's query dialog goes by sftwo, whatever sfone says;
// 完成 marks the shipment done for exchanges only.
TEST_F(SalesExchanges, PickerQueryAndDoneGoBySftwo)
{
    shipment(QStringLiteral("XC2612010001"), QStringLiteral("YN"), {{"G1", "1", "3", "1", "0"}});
    shipment(QStringLiteral("XC2612010002"), QStringLiteral("YN"), {{"G1", "1", "3", "1", "0"}});
    run(QStringLiteral("update sp_xschb set sfone = 'Y' where djbh = 'XC2612010001';"
                       "update sp_xschb set sftwo = 'Y' where djbh = 'XC2612010002'"));
    auto w = exchangeWindow();
    inPicker(*w, [&](Tsp_xschglselect02_frm &p) {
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

// The picker's 审核 is the shipment list's approval with the shipment's
// right; 查看 opens the shipment window.
TEST_F(SalesExchanges, PickerApprovesAShipmentAsTheShipmentListDoes)
{
    shipment(QStringLiteral("XC2612010001"), QStringLiteral("NN"), {{"G1", "2", "3", "1", "0"}});
    run(QStringLiteral("update sp_xschb set cxyje = 5, zffs = '现金', zhmc = '工行', bbmc = '人民币', czkh = 'N'"));
    auto w = exchangeWindow();
    inPicker(*w, [&](Tsp_xschglselect02_frm &p) {
        EXPECT_EQ(p.ADOQuery1.recordCount(), 0);
        p.SpeedButton66Click(); // 最近
        ASSERT_EQ(p.ADOQuery1.recordCount(), 1);
        p.SpeedButton60Click();
        EXPECT_EQ(p.ADOQuery1.str(QStringLiteral("sfsh")), QStringLiteral("Y"));
        p.SpeedButton82Click();
    });
    EXPECT_EQ(rec().texts(),
              QStringList{"审核过后,商品的库存数量将会相应的减少,单据将不能修改与删除,真的要审核吗?"});
    EXPECT_TRUE(rec().modalClasses.contains(QStringLiteral("Tsp_xschgladd_frm")))
        << rec().modalClasses.join(',').toStdString();
    EXPECT_EQ(rows(QStringLiteral("select v.lx, trim_scale(v.ze), trim_scale(h.yje), h.cwdh = v.djbh,"
                                  " (select trim_scale(kcsl) from sp_spkcb where spbh = 'G1')"
                                  " from sp_skdb as v cross join sp_xschb as h")),
              QStringList{"应收款=5=5=true=98"});

    cur_user.czybh = QStringLiteral("00001");
    for (const auto &[rights, shown] : {std::pair{"05a5f1k5z_2/", false}, std::pair{"05a3f1k5z_2/", true}}) {
        cur_user.czyqx = QString::fromLatin1(rights);
        Tsp_xschglselect02_frm picker;
        EXPECT_EQ(picker.SpeedButton60->isVisibleTo(&picker), shown) << rights;
    }
    cur_user.czybh = QStringLiteral("00000");
    cur_user.czyqx.clear();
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

// A shipment of 10 approved; an exchange takes 4 of its line, receives money
// and is approved in the exchange list (stock down, hhsl 4, a receipt); a
// second exchange takes the 6 left, its approval turns the shipment's sftwo
// and the picker no longer offers it; the first exchange's reversal opens
// the shipment again.
TEST_F(SalesExchanges, ShipmentToExchangesAndBack)
{
    const auto ids = shipment(QStringLiteral("XC2612010001"), QStringLiteral("YN"), {{"G1", "10", "3", "1", "0"}});
    run(QStringLiteral("update sp_xschb set bbmc = '人民币', lxr_xm = '', lxr_bh = ''"));
    auto list = std::make_unique<Tsp_xshhgl_frm>();

    auto enter = [&](const QString &sl, const QString &money) {
        auto w = exchangeWindow();
        qvtest::child<QComboBox>(w.get(), "ComboBox120")->setEditText(QStringLiteral("主仓库"));
        inPicker(*w, [&](Tsp_xschglselect02_frm &p) {
            ASSERT_EQ(p.ADOQuery1.recordCount(), 1);
            p.CheckBox1->setChecked(false);
            p.SpeedButton55Click();
        });
        qv::Dataset *lines = w->lines()->lines();
        EXPECT_EQ(lines->recordCount(), 1);
        lines->first();
        if (!sl.isEmpty()) {
            lines->edit();
            lines->setValue(QStringLiteral("sl"), sl);
            lines->post();
        }
        qvtest::child<QLineEdit>(w.get(), "Edit70")->setText(money);
        rec().clear();
        w->SpeedButton2Click();
        EXPECT_EQ(rec().texts(), QStringList{});
        return qvtest::child<QLineEdit>(w.get(), "Edit6")->text();
    };
    auto approve = [&](const QString &djbh) {
        list->SpeedButton66Click();
        ASSERT_TRUE(list->headerQuery()->locate(QStringLiteral("djbh"), {djbh}));
        rec().clear();
        rec().answers = {true};
        list->SpeedButton60Click();
    };
    auto shipmentState = [&] {
        return value(QStringLiteral("select trim_scale(l.hhsl) || '|' || h.sftwo || '|' || h.sfone || '|'"
                                    " || (select trim_scale(kcsl) from sp_spkcb where spbh = 'G1')"
                                    " from sp_xschjlb as l join sp_xschb as h on h.djbh = l.djbh"
                                    " where h.djbh = 'XC2612010001'"));
    };

    const QString first = enter(QStringLiteral("4"), QStringLiteral("5"));
    ASSERT_TRUE(first.startsWith(QStringLiteral("XH"))) << first.toStdString();
    EXPECT_EQ(rows(QStringLiteral("select yddh, ydid, trim_scale(sl), trim_scale(je) from sp_xschjlb where djbh = '%1'")
                       .arg(first)),
              QStringList{QStringLiteral("XC2612010001=%1=4=12").arg(ids[0])});
    approve(first);
    EXPECT_EQ(shipmentState(), "4|N|N|96") << rec().texts().join('|').toStdString();
    EXPECT_EQ(rows(QStringLiteral("select trim_scale(v.ze), trim_scale(l.ze), trim_scale(l.bckje), trim_scale(h.yje),"
                                  " h.sfcw from sp_skdb as v join sp_skdjlb as l on l.djbh = v.djbh"
                                  " join sp_xschb as h on h.cwdh = v.djbh")),
              QStringList{"5=12=5=5=N"});

    const QString second = enter(QString(), QStringLiteral("0"));
    ASSERT_TRUE(second.startsWith(QStringLiteral("XH"))) << second.toStdString();
    EXPECT_EQ(value(QStringLiteral("select trim_scale(sl) from sp_xschjlb where djbh = '%1'").arg(second)), "6");
    approve(second);
    EXPECT_EQ(shipmentState(), "10|Y|N|90");
    auto third = exchangeWindow();
    inPicker(*third, [&](Tsp_xschglselect02_frm &p) { EXPECT_EQ(p.ADOQuery1.recordCount(), 0); });

    list->SpeedButton66Click();
    ASSERT_TRUE(list->headerQuery()->locate(QStringLiteral("djbh"), {first}));
    rec().clear();
    rec().answers = {true, true};
    list->SpeedButton7Click(); // 反审, the voucher question answered Yes
    EXPECT_EQ(shipmentState(), "6|N|N|94") << rec().texts().join('|').toStdString();
    EXPECT_EQ(value(QStringLiteral("select sfsh || '|' || trim_scale(yje) || '|' || coalesce(cwdh, '')"
                                   " || '|' || (select count(*) from sp_skdb) from sp_xschb where djbh = '%1'")
                        .arg(first)),
              "N|0||0");
    inPicker(*third, [&](Tsp_xschglselect02_frm &p) { EXPECT_EQ(p.ADOQuery1.recordCount(), 1); });
}

} // namespace
