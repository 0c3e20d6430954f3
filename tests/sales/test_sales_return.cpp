// Sales returns: the posting of thsl, sfone and stock; approval money with
// the points payment and the refund voucher of negative amounts, reversal and
// void taking it back; the save's refusals and the stored-value credit; a
// stale update; the shipment picker of the return window; and the whole cycle
// through the windows.
#include "sales/sales_fixture.h"
#include "support/posting_cases.h"
#include "support/ui.h"

#include "documents/doc_draft.h"
#include "documents/doc_lines.h"
#include "documents/doc_state.h"
#include "platform/dataset/dataset.h"
#include "platform/report/report.h"
#include "sales/return_families.h"
#include "sales/shipment_kinds.h"
#include "sales/sp_xschgl.h"
#include "sales/sp_xsthgl.h"
#include "sales/sp_xsthgladd.h"
#include "shell/sp_public_unit.h"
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

const QString kDoneG1 = QStringLiteral("选中的商品编号为G1的商品已经完成了,如要选择这条数据,请去掉省略已完成选择框!");

class SalesReturns : public SalesDb {
protected:
    void SetUp() override
    {
        SalesDb::SetUp();
        membersAndStock();
    }
    void TearDown() override
    {
        delete sp_xschglselect_frm.data();
        SalesDb::TearDown();
    }

    std::vector<qint64> shipment(const QString &djbh, const QString &flags,
                                 const std::vector<std::array<const char *, 5>> &lines)
    {
        return answeredShipment(QStringLiteral("thsl"), djbh, flags, lines);
    }

    /// A saved return XT2612010001 of K01 into warehouse 01: one line of 10
    /// bottles of G1 worth `ze`, and its money.
    void savedReturn(const QString &ze, const QString &cxyje, const QString &jfzfje)
    {
        shipmentTableDoc(QStringLiteral("XT2612010001"), QStringLiteral("10"),
                         QString::number(ze.toDouble() / 10, 'g', 15), ze, cxyje, jfzfje);
    }
    void refundSwitch(const QString &bt) { moneySwitch(QStringLiteral("xsthgl_cw"), QStringLiteral("付款"), bt); }
    qv::docs::DocStepResult step(DocStep s, const QString &djbh = QStringLiteral("XT2612010001"))
    {
        return qv::docs::runStep(db(), qv::sales::returnKind(), s, djbh, qv::docs::tableAnswerer({}, true));
    }
    QString state() { return shipmentTableState(QStringLiteral("XT2612010001")); }
    QStringList vouchers() { return receiptVouchers(); }
    qv::docs::DocDraft draft(const QString &warehouse, const QString &customer, const QString &refund,
                             const QString &points, const std::vector<std::array<const char *, 4>> &lines)
    {
        return shipmentTableDraft(warehouse, customer, refund, points, lines);
    }
    std::optional<qv::Refusal> save(qv::docs::DocDraft &d, QList<qv::docs::DocQuestion> *asked = nullptr,
                                     bool yes = true)
    {
        return qv::docs::saveDraft(db(), qv::sales::returnEditConfig(), d, qv::docs::tableAnswerer({}, yes, asked));
    }

    std::unique_ptr<Tsp_xsthgladd_frm> returnWindow()
    {
        auto w = addWindow<Tsp_xsthgladd_frm>();
        w->lines()->openEmpty();
        return w;
    }
    void inPicker(Tsp_xsthgladd_frm &window, const std::function<void(Tsp_xschglselect_frm &)> &script)
    {
        inSourcePicker<Tsp_xschglselect_frm>(window, "N1", script);
    }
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

struct MoneyCase {
    const char *name;
    const char *ze, *cxyje, *jfzfje;
    bool switchOff;
    const char *approved; ///< state() after approval
    const char *voucher;  ///< the voucher with its line, empty: none
};

const MoneyCase kMoneyCases[] = {
    {"NoRefund", "80", "0", "30", false, "YN|30|N|false|110", ""},
    {"RefundFormatsAsZero", "80", "0.001", "0", false, "YN|0|N|false|110", ""},
    {"SwitchOff", "80", "50", "30", true, "YN|30|N|false|110", ""},
    {"RefundWithPointsSettles", "80", "50", "30", false, "YN|80|Y|true|110",
     "应收款=自动生成=-50=Y=XT2612010001=K01=现金=XT2612010001=-80=-30=-50=-50=0"},
    {"RefundInPart", "80", "20", "0", false, "YN|20|N|true|110",
     "应收款=自动生成=-20=Y=XT2612010001=K01=现金=XT2612010001=-80=0=-80=-20=-60"},
};

// Approve, reverse (money, stock and the voucher back through skd_remove_auto,
// which undoes the return's negative line), approve again and void.
TEST_F(SalesReturns, ApprovalBooksPointsAndTheNegativeVoucherAndReversalAndVoidRestore)
{
    for (const MoneyCase &c : kMoneyCases) {
        SCOPED_TRACE(c.name);
        run(QStringLiteral("delete from sp_skdjlb; delete from sp_skdb; delete from sp_xschjlb; delete from sp_xschb;"
                           "delete from sp_kdszb where gjz = 'xsthgl_cw'; update sp_spkcb set kcsl = 100;"));
        savedReturn(c.ze, c.cxyje, c.jfzfje);
        if (c.switchOff)
            refundSwitch(QStringLiteral("N"));
        QList<qv::docs::DocQuestion> asked;
        qv::docs::DocStepResult r = qv::docs::runStep(db(), qv::sales::returnKind(), DocStep::Approve,
                                                      QStringLiteral("XT2612010001"),
                                                      qv::docs::tableAnswerer({}, true, &asked));
        ASSERT_TRUE(r.done) << r.message.toStdString();
        ASSERT_EQ(asked.size(), 1); // no negative-line question for a return
        EXPECT_EQ(asked[0].text, "审核过后,商品的库存数量将会相应的增加,单据将不能修改与删除,真的要审核吗?");
        EXPECT_EQ(state(), c.approved);
        EXPECT_EQ(vouchers(), *c.voucher ? QStringList{QString::fromUtf8(c.voucher)} : QStringList{});

        ASSERT_TRUE(step(DocStep::Reverse).done);
        EXPECT_EQ(state(), "NN|0|N|false|100");
        EXPECT_EQ(vouchers(), QStringList{});
        ASSERT_TRUE(step(DocStep::Approve).done);
        ASSERT_TRUE(step(DocStep::Void).done);
        EXPECT_EQ(state(), "YY|0|N|false|100");
        EXPECT_EQ(value(QStringLiteral("select count(*) from sp_skdb")), "0");
    }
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

// A stored-value customer: the credit (total less points) is asked about
// and becomes the refund whatever was typed; No saves nothing.
TEST_F(SalesReturns, StoredValueCustomerIsCreditedTheTotalLessPoints)
{
    const std::vector<std::array<const char *, 4>> hundred{{"G1", "10", "10", "0"}};
    qv::docs::DocDraft no = draft(QStringLiteral("主仓库"), QStringLiteral("K04"), QStringLiteral("0"),
                                  QStringLiteral("0"), hundred);
    const std::optional<qv::Refusal> declined = save(no, nullptr, false);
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
// keeps the money a voucher booked.
TEST_F(SalesReturns, UpdateRefusesAStaleReturnAndKeepsTheMoneyBooked)
{
    const std::vector<std::array<const char *, 4>> lines{{"G1", "2", "5", "0"}};
    qv::docs::DocDraft d = draft(QStringLiteral("主仓库"), QStringLiteral("K01"), QStringLiteral("0"),
                                 QStringLiteral("0"), lines);
    ASSERT_FALSE(save(d));
    const QString djbh = d.djbh;
    run(QStringLiteral("update sp_xschb set yje = 7, cwdh = 'YS2612010001', sfcw = 'Y'"));
    qv::docs::DocDraft update = draft(QStringLiteral("主仓库"), QStringLiteral("K01"), QStringLiteral("0"),
                                      QStringLiteral("0"), {{"G1", "3", "5", "0"}});
    update.mode = qv::docs::EditMode::Update;
    update.djbh = djbh;
    ASSERT_FALSE(save(update));
    EXPECT_EQ(rows(QStringLiteral("select trim_scale(ze), trim_scale(yje), cwdh, sfcw from sp_xschb")),
              QStringList{"15=7=YS2612010001=Y"});

    run(QStringLiteral("update sp_xschb set sfsh = 'Y'"));
    std::optional<qv::Refusal> r = save(update);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->text, "此单据已经审核了,不能修改!");
    run(QStringLiteral("delete from sp_xschjlb; delete from sp_xschb"));
    r = save(update);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->text, "此单据已经删除了,不能修改!");
}

// --- the shipment picker -----------------------------------------------------------------

// What one shipment line gives the return: nothing returned yet its own sl
// and je, partly returned the rest with je recomputed, over-returned 0 and 0
// (refused while 省略已完成 is ticked).
TEST_F(SalesReturns, PickerQuantityRule)
{
    struct Case {
        const char *thsl;
        bool skipDone;
        QString taken;
    };
    const Case cases[] = {
        {"0", true, "10/29.97"}, {"4", true, "6/17.98"}, {"10", true, kDoneG1},
        {"12", true, kDoneG1},   {"12", false, "0/0.00"},
    };
    auto w = returnWindow();
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.thsl) + (c.skipDone ? " skip" : ""));
        const QString djbh = QStringLiteral("XC261201%1").arg(++n, 4, 10, QLatin1Char('0'));
        const auto ids = shipment(djbh, QStringLiteral("YN"), {{"G1", "10", "3.33", "0.9", c.thsl}});
        EXPECT_EQ(takeFirstLine<Tsp_xschglselect_frm>(*w, "N1", djbh, c.skipDone), c.taken);
        if (c.taken.contains(QLatin1Char('/')))
            EXPECT_EQ(w->lines()->lines()->value(QStringLiteral("ydid")).toLongLong(), ids[0]);
    }
}

// Negative shipment lines are refused by 选中 and skipped by 选中全部; the
// header is filled from the first shipment only while the return has no
// customer; returns and unapproved shipments are not offered.
TEST_F(SalesReturns, PickerRefusesNegativeLinesAndFillsAnEmptyHeaderOnce)
{
    shipment(QStringLiteral("XC2612010001"), QStringLiteral("YN"),
             {{"G1", "-2", "3", "1", "0"}, {"G2", "3", "-2", "1", "0"}, {"G1", "4", "3", "1", "0"}});
    shipment(QStringLiteral("XC2612010002"), QStringLiteral("NN"), {{"G1", "1", "3", "1", "0"}});
    shipment(QStringLiteral("XC2612010003"), QStringLiteral("YN"), {{"G2", "1", "2", "1", "0"}});
    run(QStringLiteral("update sp_xschb set wldwbh = 'K03', wldwmc = '远方客户', hsl = 5, jzfs = '月结'"
                       " where djbh = 'XC2612010003';"
                       "insert into sp_xschb (djbh, kdrq, wldwbh, sfsh, sfzf, sfone) values"
                       " ('XT2612010009', '2026-12-01', 'K01', 'Y', 'N', 'N')"));
    auto w = returnWindow();
    inPicker(*w, [&](Tsp_xschglselect_frm &p) {
        EXPECT_EQ(p.windowTitle(), QStringLiteral("销售出货管理"));
        ASSERT_EQ(p.ADOQuery1.recordCount(), 2) << "approved, open shipments only";
        ASSERT_TRUE(p.ADOQuery1.locate(QStringLiteral("djbh"), {QStringLiteral("XC2612010001")}));
        for (int row = 0; row < 2; ++row) {
            p.ClientDataSet1.moveTo(row);
            p.SpeedButton55Click();
        }
        p.SpeedButton2Click();
        ASSERT_TRUE(p.ADOQuery1.locate(QStringLiteral("djbh"), {QStringLiteral("XC2612010003")}));
        p.SpeedButton2Click();
        p.SpeedButton1Click(); // 全部: shipments only
        EXPECT_EQ(p.ADOQuery1.recordCount(), 3);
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

// The picker's 审核 is the shipment list's approval: the same receipt
// voucher, the same right; 查看 opens the shipment window.
TEST_F(SalesReturns, PickerApprovesAShipmentAsTheShipmentListDoes)
{
    shipment(QStringLiteral("XC2612010001"), QStringLiteral("NN"), {{"G1", "2", "3", "1", "0"}});
    run(QStringLiteral("update sp_xschb set cxyje = 5, zffs = '现金', zhmc = '工行', bbmc = '人民币', czkh = 'N'"));
    auto w = returnWindow();
    inPicker(*w, [&](Tsp_xschglselect_frm &p) {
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
    EXPECT_EQ(rows(QStringLiteral("select v.lx, trim_scale(v.ze), trim_scale(l.ze), trim_scale(l.bckje),"
                                  " trim_scale(h.yje), h.cwdh = v.djbh, (select trim_scale(kcsl) from sp_spkcb"
                                  " where spbh = 'G1') from sp_skdb as v join sp_skdjlb as l on l.djbh = v.djbh"
                                  " cross join sp_xschb as h")),
              QStringList{"应收款=5=6=5=5=true=98"});

    // 审核 is guarded by the shipment list's approve right, not the return's
    cur_user.czybh = QStringLiteral("00001");
    for (const auto &[rights, shown] : {std::pair{"05a4f1k5z_2/", false}, std::pair{"05a3f1k5z_2/", true}}) {
        cur_user.czyqx = QString::fromLatin1(rights);
        Tsp_xschglselect_frm picker;
        EXPECT_EQ(picker.SpeedButton60->isVisibleTo(&picker), shown) << rights;
    }
    cur_user.czybh = QStringLiteral("00000");
    cur_user.czyqx.clear();
}

// --- through the windows -------------------------------------------------------------------

// A shipment of 10 approved; a return takes 4 of its line, refunds money and
// is approved in the return list (stock up, thsl 4, a negative voucher); a
// second return takes the 6 left, its approval turns the shipment done and
// the picker no longer offers it; the first return's reversal (its voucher
// removed through skd_remove_auto) opens the shipment again.
TEST_F(SalesReturns, ShipmentToReturnsAndBack)
{
    const auto ids = shipment(QStringLiteral("XC2612010001"), QStringLiteral("YN"), {{"G1", "10", "3", "1", "0"}});
    run(QStringLiteral("update sp_xschb set bbmc = '人民币', lxr_xm = '', lxr_bh = ''"));
    auto list = std::make_unique<Tsp_xsthgl_frm>();

    auto enter = [&](const QString &sl, const QString &refund) {
        auto w = returnWindow();
        EXPECT_EQ(w->windowTitle(), QStringLiteral("添加销售退货"));
        qvtest::child<QComboBox>(w.get(), "ComboBox120")->setEditText(QStringLiteral("主仓库"));
        inPicker(*w, [&](Tsp_xschglselect_frm &p) {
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
        qvtest::child<QLineEdit>(w.get(), "Edit70")->setText(refund);
        rec().clear();
        w->SpeedButton2Click();
        EXPECT_EQ(rec().texts(), QStringList{});
        return w->lines()->lines()->recordCount() ? qvtest::child<QLineEdit>(w.get(), "Edit6")->text() : QString();
    };
    auto approve = [&](const QString &djbh) {
        list->SpeedButton66Click();
        ASSERT_TRUE(list->headerQuery()->locate(QStringLiteral("djbh"), {djbh}));
        rec().clear();
        rec().answers = {true};
        list->SpeedButton60Click();
    };
    auto shipmentState = [&] {
        return value(QStringLiteral("select trim_scale(l.thsl) || '|' || h.sfone || '|'"
                                    " || (select trim_scale(kcsl) from sp_spkcb where spbh = 'G1')"
                                    " from sp_xschjlb as l join sp_xschb as h on h.djbh = l.djbh"
                                    " where h.djbh = 'XC2612010001'"));
    };

    const QString first = enter(QStringLiteral("4"), QStringLiteral("5"));
    ASSERT_TRUE(first.startsWith(QStringLiteral("XT"))) << first.toStdString();
    EXPECT_EQ(rows(QStringLiteral("select yddh, ydid, trim_scale(sl), trim_scale(je) from sp_xschjlb where djbh = '%1'")
                       .arg(first)),
              QStringList{QStringLiteral("XC2612010001=%1=4=12").arg(ids[0])});
    approve(first);
    EXPECT_EQ(shipmentState(), "4|N|104") << rec().texts().join('|').toStdString();
    EXPECT_EQ(rows(QStringLiteral("select trim_scale(v.ze), trim_scale(l.ze), trim_scale(l.bckje), trim_scale(h.yje),"
                                  " h.sfcw from sp_skdb as v join sp_skdjlb as l on l.djbh = v.djbh"
                                  " join sp_xschb as h on h.cwdh = v.djbh")),
              QStringList{"-5=-12=-5=5=N"});

    const QString second = enter(QString(), QStringLiteral("0"));
    ASSERT_TRUE(second.startsWith(QStringLiteral("XT"))) << second.toStdString();
    EXPECT_EQ(value(QStringLiteral("select trim_scale(sl) from sp_xschjlb where djbh = '%1'").arg(second)), "6");
    approve(second);
    EXPECT_EQ(shipmentState(), "10|Y|110");
    auto third = returnWindow();
    inPicker(*third, [&](Tsp_xschglselect_frm &p) { EXPECT_EQ(p.ADOQuery1.recordCount(), 0); });

    list->SpeedButton66Click();
    ASSERT_TRUE(list->headerQuery()->locate(QStringLiteral("djbh"), {first}));
    rec().clear();
    rec().answers = {true, true};
    list->SpeedButton7Click(); // 反审, the voucher question answered Yes
    EXPECT_EQ(shipmentState(), "6|N|106") << rec().texts().join('|').toStdString();
    EXPECT_EQ(value(QStringLiteral("select sfsh || '|' || trim_scale(yje) || '|' || coalesce(cwdh, '')"
                                   " || '|' || (select count(*) from sp_skdb) from sp_xschb where djbh = '%1'")
                        .arg(first)),
              "N|0||0");
    inPicker(*third, [&](Tsp_xschglselect_frm &p) { EXPECT_EQ(p.ADOQuery1.recordCount(), 1); });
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

// The return window's line sources: 销售出货 open, 积分兑换 waiting for its picker.
TEST_F(SalesReturns, WindowOffersItsLineSources)
{
    auto w = returnWindow();
    QMenu *menu = w->lines()->sourceMenu();
    QStringList items;
    for (QAction *a : menu->actions())
        items << a->objectName() + QLatin1Char(a->isEnabled() ? '+' : '-');
    EXPECT_EQ(items, (QStringList{"N1+", "MenuItem2+", "N2+", "N3+", "N4-"}));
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
