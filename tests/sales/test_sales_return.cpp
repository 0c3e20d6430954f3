// Sales returns: the posting of thsl, sfone and stock; approval money with
// the points payment and the refund voucher of negative amounts, reversal and
// void taking it back; the save's refusals and the stored-value credit; a
// stale update; the shipment picker of the return window; and the whole cycle
// through the windows.
#include "sales/shipment_answer_fixture.h"
#include "support/posting_cases.h"
#include "support/ui.h"

#include "documents/doc_draft.h"
#include "documents/doc_lines.h"
#include "documents/doc_state.h"
#include "platform/dataset/dataset.h"
#include "platform/report/report.h"
#include "sales/return_families.h"
#include "sales/shipment_edit.h"
#include "sales/shipment_kinds.h"
#include "sales/sp_xschgl.h"
#include "sales/sp_xsthgl.h"
#include "sales/sp_xsthgladd.h"
#include "shell/sp_report_services.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QLineEdit>
#include <QMenu>
#include <QRegularExpression>

#include <algorithm>
#include <array>
#include <functional>
#include <memory>
#include <utility>

namespace {

using qv::docs::DocStep;

class SalesReturns
    : public ShipmentAnswerDb<Tsp_xsthgladd_frm, Tsp_xschglselect_frm, Tsp_xsthgl_frm> {
protected:
    SalesReturns()
        : ShipmentAnswerDb(qv::sales::returnKind(), qv::sales::returnEditConfig, "thsl", "sfone", "sftwo", sp_xschglselect_frm, "XT2612010001")
    {}

    /// A saved return XT2612010001 of K01 into warehouse 01: one line of 10
    /// bottles of G1 worth `ze`, and its money.
    void savedReturn(const QString &ze, const QString &cxyje, const QString &jfzfje)
    {
        shipmentTableDoc(QStringLiteral("XT2612010001"), QStringLiteral("10"),
                         QString::number(ze.toDouble() / 10, 'g', 15), ze, cxyje, jfzfje);
    }
    qv::docs::DocDraft draft(const QString &warehouse, const QString &customer, const QString &refund,
                             const QString &points, const std::vector<std::array<const char *, 4>> &lines)
    {
        return shipmentTableDraft(warehouse, customer, refund, points, lines);
    }
    std::unique_ptr<Tsp_xsthgladd_frm> returnWindow() { return answerWindow(); }
};

// --- the database's part: stock, thsl, sfone ---------------------------------------

class ReturnPosting : public qvtest::PostingCaseTest<SalesReturns> {};

// An approved shipment XC2612010001 of 10 bottles of G1, and a saved return
// of `sl` bottles of that line into warehouse 01.
#define SHIPPED_AND_RETURNED(sl)                                                                                    \
    "insert into sp_xschb (djbh, kdrq, ckbh, ckmc, wldwbh, wldwmc, ze, sfsh, sfzf, sfone) values"                     \
    " ('XC2612010001', '2026-12-01', '01', '主仓库', 'K01', '大华商店', 30, 'Y', 'N', 'N');"                          \
    "insert into sp_xschjlb (djbh, spbh, spmc, spdwmc, sl, dj, zk, je) values"                                        \
    " ('XC2612010001', 'G1', '可乐', '瓶', 10, 3, 1, 30);"                                                             \
    "insert into sp_xschb (djbh, kdrq, ckbh, ckmc, wldwbh, wldwmc, ze) values"                                       \
    " ('XT2612010001', '2026-12-02', '01', '主仓库', 'K01', '大华商店', 3 * " sl ");"                                   \
    "insert into sp_xschjlb (djbh, spbh, spmc, spdwmc, sl, dj, zk, je, yddh, ydid)"                                   \
    " select 'XT2612010001', 'G1', '可乐', '瓶', " sl ", 3, 1, 3 * " sl ", djbh, id from sp_xschjlb"                    \
    " where djbh = 'XC2612010001';"

const char *const kShipmentState =
    "select trim_scale(l.thsl) || '|' || h.sfone || '|' || (select trim_scale(kcsl) from sp_spkcb where spbh = 'G1')"
    " || '|' || (select sfsh || sfzf from sp_xschb where djbh = 'XT2612010001')"
    " from sp_xschjlb as l join sp_xschb as h on h.djbh = l.djbh where l.djbh = 'XC2612010001'";

const qvtest::PostingCase kPostingCases[] = {
    {"PartReturned", SHIPPED_AND_RETURNED("4"), {"select xsth_sh('XT2612010001')"}, "", kShipmentState,
     {"4|N|104|YN"}},
    {"AllReturnedIsDone", SHIPPED_AND_RETURNED("10"), {"select xsth_sh('XT2612010001')"}, "", kShipmentState,
     {"10|Y|110|YN"}},
    {"ReversalOpensTheShipmentAgain", SHIPPED_AND_RETURNED("10"),
     {"select xsth_sh('XT2612010001')", "select xsth_fs('XT2612010001')"}, "", kShipmentState, {"0|N|100|NN"}},
    {"VoidOpensTheShipmentAgain", SHIPPED_AND_RETURNED("10"),
     {"select xsth_sh('XT2612010001')", "select xsth_zf('XT2612010001')"}, "", kShipmentState, {"0|N|100|YY"}},
};

TEST_P(ReturnPosting, Case)
{
    runCase();
}
INSTANTIATE_TEST_SUITE_P(Table, ReturnPosting, ::testing::ValuesIn(kPostingCases),
                         [](const auto &info) { return std::string(info.param.name); });

// --- approval money --------------------------------------------------------------------

const AnswerMoneyCase kReturnMoneyCases[] = {
    {"NoRefund", "10", "80", "0", "30", false, "YN|30|N|false|110", ""},
    {"RefundFormatsAsZero", "10", "80", "0.001", "0", false, "YN|0|N|false|110", ""},
    {"SwitchOff", "10", "80", "50", "30", true, "YN|30|N|false|110", ""},
    {"RefundWithPointsSettles", "10", "80", "50", "30", false, "YN|80|Y|true|110",
     "应收款=自动生成=-50=Y=XT2612010001=K01=现金=XT2612010001=-80=-30=-50=-50=0"},
    {"RefundInPart", "10", "80", "20", "0", false, "YN|20|N|true|110",
     "应收款=自动生成=-20=Y=XT2612010001=K01=现金=XT2612010001=-80=0=-80=-20=-60"},
};

// Approve, reverse (money, stock and the voucher back through skd_remove_auto,
// which undoes the return's negative line), approve again and void.
TEST_F(SalesReturns, ApprovalBooksPointsAndTheNegativeVoucherAndReversalAndVoidRestore)
{
    expectApprovalMoney(kReturnMoneyCases, QStringLiteral("审核过后,商品的库存数量将会相应的增加,单据将不能修改与删除,真的要审核吗?"));
}

// What happens between approval and reversal: the voucher reversed in the
// voucher list (the reversal takes nothing back a second time), or the
// switch turned off (the voucher named in cwdh still goes); either way the
// reversal deletes the voucher.
TEST_F(SalesReturns, ReversalTakesBackWhatTheVoucherStillBooks)
{
    struct Case {
        const char *name;
        const char *meanwhile;
        const char *before; ///< state() before the reversal
    };
    const Case cases[] = {
        {"VoucherReversedElsewhere", "select skd_take_back(djbh) from sp_skdb; update sp_skdb set sfsh = 'N'",
         "YN|0|N|true|110"},
        {"SwitchTurnedOff", "insert into sp_kdszb (gjz, mc, bt) values ('xsthgl_cw', '付款', 'N')",
         "YN|50|N|true|110"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        run(QStringLiteral("delete from sp_skdjlb; delete from sp_skdb; delete from sp_xschjlb; delete from sp_xschb;"
                           "delete from sp_kdszb where gjz = 'xsthgl_cw'; update sp_spkcb set kcsl = 100;"));
        savedReturn(QStringLiteral("80"), QStringLiteral("50"), QStringLiteral("0"));
        ASSERT_TRUE(step(DocStep::Approve).done);
        run(QString::fromUtf8(c.meanwhile));
        EXPECT_EQ(state(), c.before);
        ASSERT_TRUE(step(DocStep::Reverse).done);
        EXPECT_EQ(state(), "NN|0|N|false|100");
        EXPECT_EQ(value(QStringLiteral("select count(*) from sp_skdb")), "0");
    }
}

// --- the save --------------------------------------------------------------------------

TEST_F(SalesReturns, SaveRefusals)
{
    struct Case {
        const char *name;
        const char *warehouse, *customer, *refund, *points;
        std::vector<std::array<const char *, 4>> lines;
        const char *message, *field;
    };
    const std::vector<std::array<const char *, 4>> hundred{{"G1", "10", "10", "0"}};
    const Case cases[] = {
        {"RefundAboveTotalLessPoints", "主仓库", "K01", "70.01", "30", hundred,
         "付款金额不正常,付款金额应为不大于70.00的正数或零!", "Edit70"},
        {"PointsAboveTotal", "主仓库", "K01", "0", "120", hundred,
         "积分支付金额不正常,积分支付金额应为不大于单据总额的正数或零!", "Edit30"},
        {"NegativeRefund", "主仓库", "K01", "-1", "0", hundred, "付款金额不能小于零!", "Edit70"},
        {"NoWarehouse", "", "K01", "0", "0", hundred, "入库仓库不能为空!", "ComboBox120"},
        {"UnknownWarehouse", "后仓", "K01", "0", "0", hundred, "入库仓库不存在!", "ComboBox120"},
        {"PointsWithoutCustomer", "主仓库", "", "0", "10", hundred, "本单使用积分,需要选择客户进行交易!", "Edit3"},
        {"PointsGoodsWithoutCustomer", "主仓库", "", "0", "0", {{"G1", "1", "0", "3"}},
         "本单使用积分,需要选择客户进行交易!", "Edit3"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        qv::docs::DocDraft d = draft(QString::fromUtf8(c.warehouse), QString::fromUtf8(c.customer),
                                     QString::fromUtf8(c.refund), QString::fromUtf8(c.points), c.lines);
        const std::optional<qv::Refusal> r = save(d);
        ASSERT_TRUE(r);
        EXPECT_EQ(r->text, QString::fromUtf8(c.message));
        EXPECT_EQ(r->field, QString::fromLatin1(c.field));
    }
    EXPECT_EQ(value(QStringLiteral("select count(*) from sp_xschb")), "0");

    // the limit itself is taken, and the number is the return's series
    qv::docs::DocDraft d = draft(QStringLiteral("主仓库"), QStringLiteral("K01"), QStringLiteral("70"),
                                 QStringLiteral("30"), hundred);
    ASSERT_FALSE(save(d));
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^XT\\d{6}0001$")).match(d.djbh).hasMatch()) << d.djbh.toStdString();
    EXPECT_EQ(rows(QStringLiteral("select ckbh, trim_scale(ze), trim_scale(cxyje), trim_scale(jfzfje), sfsh from sp_xschb")),
              QStringList{"01=100=70=30=N"});
}

// A return gives points back (its refund paid in points, points-exchange
// goods taken back): a customer holding fewer points than it names is not
// refused, while the shipment's save of the same document is.
TEST_F(SalesReturns, PointsGivenBackNeedNoPointsHeld)
{
    run(QStringLiteral("update sp_wldw_jfb set kyjf = 50 where wldwbh = 'K01'"));
    auto returned = [this] {
        qv::docs::DocDraft d = draft(QStringLiteral("主仓库"), QStringLiteral("K01"), QStringLiteral("0"),
                                     QStringLiteral("30"), {{"G1", "10", "10", "0"}, {"G1", "1", "0", "3"}});
        d.lines[1][QStringLiteral("jf")] = 500; // the points-exchange goods' points
        return d;
    };
    qv::docs::DocDraft d = returned();
    const std::optional<qv::Refusal> r = save(d);
    EXPECT_FALSE(r) << r->text.toStdString();
    EXPECT_EQ(rows(QStringLiteral("select djbh, trim_scale(jfzfje) from sp_xschb")), QStringList{d.djbh + "=30"});

    d = returned();
    const std::optional<qv::Refusal> shipped = qv::docs::saveDraft(
        db(), qv::currentLogin(), qv::sales::shipmentEditConfig(), d, qv::docs::tableAnswerer({}, true, nullptr));
    ASSERT_TRUE(shipped);
    EXPECT_EQ(shipped->text, QStringLiteral("此单目前积分50,本次消费积分3500\r,还差积分3450"));
    EXPECT_EQ(value(QStringLiteral("select count(*) from sp_xschb")), "1");
}

// A stored-value customer: the credit (total less points) is asked about
// and becomes the refund whatever was typed; No saves nothing.
TEST_F(SalesReturns, StoredValueCustomerIsCreditedTheTotalLessPoints)
{
    const std::vector<std::array<const char *, 4>> hundred{{"G1", "10", "10", "0"}};
    qv::docs::DocDraft no = draft(QStringLiteral("主仓库"), QStringLiteral("K04"), QStringLiteral("0"),
                                  QStringLiteral("0"), hundred);
    const std::optional<qv::Refusal> declined = save(no, nullptr, {}, false);
    ASSERT_TRUE(declined);
    EXPECT_EQ(declined->text, QString());
    EXPECT_EQ(value(QStringLiteral("select count(*) from sp_xschb")), "0");

    QList<qv::docs::DocQuestion> asked;
    qv::docs::DocDraft d = draft(QStringLiteral("主仓库"), QStringLiteral("K04"), QStringLiteral("0"),
                                 QStringLiteral("0"), hundred);
    ASSERT_FALSE(save(d, &asked));
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked[0].key, qv::docs::questions::storedValue);
    EXPECT_EQ(asked[0].text, "审核单据后,客户余额将会增加100.00,是否真的要保存?");
    EXPECT_EQ(d.value("Edit70"), "100.00");
    EXPECT_EQ(rows(QStringLiteral("select czkh, trim_scale(hysyje), trim_scale(cxyje) from sp_xschb")),
              QStringList{"Y=30=100"});
}

// An update of a return approved or deleted meanwhile is refused; an update
// keeps the money a voucher booked; sfone, sftwo and e_mail are never written.
TEST_F(SalesReturns, UpdateRefusesAStaleReturnAndKeepsTheMoneyBooked)
{
    expectUpdateKeepsTheMoneyBookedAndRefusesAStaleDocument();
}

// --- the shipment picker -----------------------------------------------------------------

// What one shipment line gives the return (thsl counts what was returned).
TEST_F(SalesReturns, PickerQuantityRule)
{
    expectPickerQuantityRule();
}

TEST_F(SalesReturns, PickerRefusesNegativeLinesAndFillsAnEmptyHeaderOnce)
{
    expectPickerRefusesNegativeLinesAndFillsAnEmptyHeaderOnce();
}

TEST_F(SalesReturns, PickerApprovesAShipmentAsTheShipmentListDoes)
{
    expectPickerApprovesAShipmentAsTheShipmentListDoes();
}

// --- through the windows -------------------------------------------------------------------

// Goods come back: the stock rises, thsl and sfone follow, the refund is a
// receipt voucher with the return's figures negated.
TEST_F(SalesReturns, ShipmentToReturnsAndBack)
{
    expectShipmentToDocumentsAndBack(QStringLiteral("添加销售退货"), QStringLiteral("-5=-12=-5=5=N"));
}

// Printing a return through its list: the return's own template (derived
// from the shipment's when the account set was made) shows the return's words,
// the customer's number and due date where the shipment prints the company's
// telephone and fax, and the total in words; a customer who gets notes
// without prices gets it without amounts.
TEST_F(SalesReturns, PrintShowsTheReturnWithTheCustomersNumberAndDueDate)
{
    savedReturn(QStringLiteral("35"), QStringLiteral("0"), QStringLiteral("0"));
    run(QStringLiteral("update sp_xschb set wldwdh = 'KD-77', fkqx = '2026-12-20' where djbh = 'XT2612010001'"));
    auto list = std::make_unique<Tsp_xsthgl_frm>();
    list->SpeedButton66Click();
    ASSERT_TRUE(list->headerQuery()->locate(QStringLiteral("djbh"), {QStringLiteral("XT2612010001")}));
    qv::ReportHost host(nullptr);
    qv::setReportHost(&host);
    QStringList texts;
    rec().onModal = [&](QDialog *) {
        texts = host.frxReport1->prepare().texts();
        return 0;
    };
    auto shows = [&texts](const char *part) {
        return std::any_of(texts.begin(), texts.end(),
                           [part](const QString &t) { return t.contains(QString::fromUtf8(part)); });
    };
    list->N60Click();
    for (const char *t : {"销售退货单", "XT2612010001", "大华商店", "主仓库", "退货日期", "入库仓库", "付款金额",
                          "客户单号", "KD-77", "付款期限", "2026-12-20", "35", "叁拾伍"})
        EXPECT_TRUE(shows(t)) << t << " in " << texts.join('|').toStdString();
    for (const char *t : {"销售出货单", "出库仓库", "电话：", "传真："})
        EXPECT_FALSE(shows(t)) << t << " in " << texts.join('|').toStdString();
    run(QStringLiteral("update sp_wldwb set bdr = 'Y' where wldwbh = 'K01'"));
    texts.clear();
    list->N60Click();
    rec().onModal = nullptr;
    qv::setReportHost(nullptr);
    EXPECT_TRUE(shows("XT2612010001")) << texts.join('|').toStdString();
    for (const char *t : {"35", "叁拾伍"})
        EXPECT_FALSE(shows(t)) << t << " in " << texts.join('|').toStdString();
}

// The return window's line sources: 销售出货 open, 积分兑换 waiting for its picker;
// a points-exchange line may be edited.
TEST_F(SalesReturns, WindowOffersItsLineSources)
{
    // waiting: no picker under 积分兑换 (the sales windows' registration adds one)
    qv::docs::registerLinePicker(QStringLiteral("积分兑换"), {});
    auto w = returnWindow();
    QMenu *menu = w->lines()->sourceMenu();
    QStringList items;
    for (QAction *a : menu->actions())
        items << a->objectName() + QLatin1Char(a->isEnabled() ? '+' : '-');
    EXPECT_EQ(items, (QStringList{"N1+", "MenuItem2+", "N2+", "N3+", "N4-"}));
    expectPointsExchangeLineEditable(*w);
    qv::docs::DocEditWindow *opened = nullptr;
    qv::docs::registerLinePicker(QStringLiteral("积分兑换"),
                                 [&](qv::docs::DocEditWindow *window) { opened = window; });
    auto later = returnWindow();
    QAction *points = later->lines()->sourceMenu()->findChild<QAction *>(QStringLiteral("N4"));
    ASSERT_TRUE(points && points->isEnabled());
    points->trigger();
    EXPECT_EQ(opened, later.get()); // for the window that holds the lines
    qv::docs::registerLinePicker(QStringLiteral("积分兑换"), {});
}

} // namespace

#undef SHIPPED_AND_RETURNED
