// The receipt voucher through its windows: the edit window's settlement lines
// and conditional fields, the save's checks in their order with their
// messages and questions, djlx of an operator's voucher and of a resaved
// automatic one, the list's question before changing an automatic voucher,
// the whole cycle (a shipment and a return settled by one voucher, approved,
// reversed), and printing with and without lines.
//
// The account set: partner K01 (and the stopped K02), staff R01, payment 现金,
// account 工行; approved sales documents of K01: shipment XC1 (100, 20
// received) and return XT1 (30, nothing refunded yet); an unapproved XC2;
// sales orders D1 (approved), D2 (not approved) and D3 (void).
#include "voucher_window_test.h"

#include "documents/doc_settlement_part.h"
#include "finance/receipt_family.h"
#include "finance/sp_skdgl.h"
#include "finance/sp_skdgladd.h"
#include "platform/report/report.h"
#include "shell/cur_sz.h"
#include "shell/sp_amount_words.h"
#include "shell/sp_report_services.h"

#include <QComboBox>
#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

#include <algorithm>
#include <functional>
#include <memory>

namespace {

class ReceiptWindow : public qvtest::VoucherWindowTest<Tsp_skdgladd_frm> {
protected:
    ReceiptWindow() : VoucherWindowTest(QStringLiteral("K01"), QStringLiteral("sp_skdb"), QStringLiteral("sp_skdjlb")) {}
    void SetUp() override
    {
        AdminDbTest::SetUp();
        cur_sz.je = QStringLiteral("0.00");
        cur_sz.bbmc = 0;
        run("insert into sp_wldwb (wldwbh, wldwmc, ty) values ('K01', '往来甲', 'N'), ('K02', '停用往来', 'Y');"
            "insert into sp_ryb (rybh, ryxm, ryty) values ('R01', '李四', 'N');"
            "insert into sp_zffsb (zffs) values ('现金'); insert into sp_zhxxb (zhmc) values ('工行');"
            "insert into sp_xschb (djbh, kdrq, wldwbh, ze, yje, sfsh, sfzf, sfcw) values"
            " ('XC1', '2026-12-01', 'K01', 100, 20, 'Y', 'N', 'N'), ('XT1', '2026-12-02', 'K01', 30, 0, 'Y', 'N', 'N'),"
            " ('XC2', '2026-12-03', 'K01', 10, 0, 'N', 'N', 'N');"
            "insert into sp_xsddb (djbh, wldwbh, sfsh, sfzf, cwyje) values ('D1', 'K01', 'Y', 'N', 0),"
            " ('D2', 'K01', 'N', 'N', 0), ('D3', 'K01', 'Y', 'Y', 0);");
    }
};

// 总额 is shown while there are no lines or the kind is an advance, 销售订单号
// only for an advance; the lines follow the kind's advance rule.
TEST_F(ReceiptWindow, ConditionalFieldsFollowTheLinesAndTheKind)
{
    auto w = addWindow();
    EXPECT_EQ(w->captionOf(QStringLiteral("Edit3"))->text(), "往来单位编号");
    EXPECT_EQ(w->windowTitle(), "添加收款单");
    fill(*w, QStringLiteral("应收款"));
    EXPECT_TRUE(shown(*w, "Edit70"));
    EXPECT_FALSE(shown(*w, "Edit76"));
    // the document picker's button waits disabled while no picker is registered; the order picker is the field's own
    EXPECT_FALSE(qvtest::child<QToolButton>(w.get(), "SpeedButton8")->isEnabled());
    EXPECT_TRUE(qvtest::child<QToolButton>(w.get(), "SpeedButton76")->isEnabled());
    EXPECT_TRUE(qvtest::child<QToolButton>(w.get(), "SpeedButton6")->isEnabled());
    addLine(*w, QStringLiteral("XC1"));
    EXPECT_EQ(rec().texts(), QStringList{});
    EXPECT_FALSE(shown(*w, "Edit70"));
    w->setHeaderValue(QStringLiteral("lx"), QStringLiteral("预收款"));
    EXPECT_TRUE(shown(*w, "Edit70")); // switched to an advance while lines exist: the save refuses it
    EXPECT_TRUE(shown(*w, "Edit76"));
    addLine(*w, QStringLiteral("XT1"));
    EXPECT_EQ(rec().last(), "收款类型为预收款的,不用添加销售单据!");
    w->setHeaderValue(QStringLiteral("lx"), QStringLiteral("应收款"));
    rec().answers = {true};
    part(*w).SpeedButton_delallClick();
    EXPECT_TRUE(shown(*w, "Edit70")); // the last line gone: 总额 again
    EXPECT_FALSE(shown(*w, "Edit76"));
}

// The settings rows of a new voucher: 收款类型 "预收款" by default shows the
// order number at once; 往来单位 required turns its caption red; after a save
// "1" starts the next voucher.
TEST_F(ReceiptWindow, SettingsApplyToANewVoucher)
{
    run("insert into sp_kdszb (gjz, mc, bt, sz) values ('skdgl_lx', '收款类型', 'N', '预收款'),"
        " ('skdgl_wldw', '往来单位', 'Y', 'K01'), ('skdgl_bcwdjh', '保存完单据后', 'N', '1')");
    auto w = addWindow();
    EXPECT_EQ(w->headerValue(QStringLiteral("lx")), "预收款");
    EXPECT_EQ(w->headerValue(QStringLiteral("wldwmc")), "往来甲");
    EXPECT_TRUE(w->isRequired(QStringLiteral("Edit3")));
    EXPECT_TRUE(shown(*w, "Edit76"));
    EXPECT_TRUE(shown(*w, "Edit70"));
    w->setHeaderValue(QStringLiteral("ze"), QStringLiteral("8"));
    w->SpeedButton2Click();
    EXPECT_EQ(rec().texts(), QStringList{});
    EXPECT_EQ(vouchers(), QStringList{"预收款|手动生成|8||0"});
    EXPECT_EQ(w->headerValue(QStringLiteral("djbh")), ""); // the next voucher, empty again
    EXPECT_EQ(w->headerValue(QStringLiteral("ze")), "");
    EXPECT_TRUE(qvtest::child<QLineEdit>(w.get(), "Edit70")->isEnabled());
}

// The save's checks in their order, each case on a fresh window filled
// correctly and then spoilt in one place; nothing is written by a refusal.
TEST_F(ReceiptWindow, SaveChecksInOrder)
{
    run("insert into sp_kdszb (gjz, mc, bt, sz) values ('skdgl_jbr', '经办人', 'Y', '')");
    using Case = SaveCase;
    auto set = [](const char *column, const char *value) {
        return [column, value](Tsp_skdgladd_frm &w) {
            w.setHeaderValue(QString::fromLatin1(column), QString::fromUtf8(value));
        };
    };
    const Case cases[] = {
        {"required staff", set("jbrbh", ""), "经办人编号不能为空!"},
        {"advance with lines",
         [](Tsp_skdgladd_frm &w) {
             addLine(w, QStringLiteral("XC1"));
             w.setHeaderValue(QStringLiteral("lx"), QStringLiteral("预收款"));
         },
         "收款类型为预收款,请不要添加销售单据!"},
        {"unknown order", [](Tsp_skdgladd_frm &w) {
             w.setHeaderValue(QStringLiteral("lx"), QStringLiteral("预收款"));
             w.setHeaderValue(QStringLiteral("dddh"), QStringLiteral("D9"));
         }, "销售订单中没有这个销售订单号!"},
        {"unapproved order", [](Tsp_skdgladd_frm &w) {
             w.setHeaderValue(QStringLiteral("lx"), QStringLiteral("预收款"));
             w.setHeaderValue(QStringLiteral("dddh"), QStringLiteral("D2"));
         }, "销售订单号还没有审核!"},
        {"void order", [](Tsp_skdgladd_frm &w) {
             w.setHeaderValue(QStringLiteral("lx"), QStringLiteral("预收款"));
             w.setHeaderValue(QStringLiteral("dddh"), QStringLiteral("D3"));
         }, "销售订单号已经被作废!"},
        {"unknown staff", set("jbrbh", "R09"), "人员信息中没有这个人员编号!"},
        {"unknown partner", set("wldwbh", "K99"), "往来单位信息中没有这个往来单位编号!"},
        {"stopped partner", set("wldwbh", "K02"), "这个往来单位编号已经被停用,不能再用!"},
        {"payment not listed", set("zffs", "支票"), "没有这个支付方式,请从下拉框中选择!"},
        {"account not listed", set("zhmc", "农行"), "没有这个帐户名称,请从下拉框中选择!"},
        {"no total", set("ze", ""), "总额不能为空!"},
        {"total not a number", set("ze", "12元"), "您输入的不是小数类型的总额!"},
        {"line twice",
         [](Tsp_skdgladd_frm &w) {
             addLine(w, QStringLiteral("XC1"));
             addLine(w, QStringLiteral("XT1"));
             EXPECT_EQ(part(w).settlement().retype(1, QStringLiteral("xc1")), ""); // another case, same document
         },
         "网格中存在销售单据xc1重复,请删除后再保存!"},
        {"zero amount, No",
         [this](Tsp_skdgladd_frm &w) {
             addLine(w, QStringLiteral("XC1"));
             part(w).settlement().setThisTime(0, 0);
             rec().answers = {false};
         },
         "存在着一些销售单据的本次收款金额等于零,是否真的要保存?"},
        {"beyond what is open, No",
         [this](Tsp_skdgladd_frm &w) {
             addLine(w, QStringLiteral("XC1"));
             part(w).settlement().setThisTime(0, 81);
             rec().answers = {false};
         },
         "销售单据:XC1的本次收款金额81.00超过了未收金额80.00,是否真的要保存?"},
        {"negative total, No",
         [this](Tsp_skdgladd_frm &w) {
             addLine(w, QStringLiteral("XT1"));
             rec().answers = {false};
         },
         "总额为负数,代表付款的意思,是否真的要保存?"},
    };
    checkSaveRefusals(cases, QStringLiteral("应收款"));
}

// A voucher settling a shipment and a return saves their amounts and the
// difference as its total; an advance saves its typed total rounded, its
// order, and no lines; both are an operator's (手动生成). Answering Yes to the
// negative total saves a refund.
TEST_F(ReceiptWindow, SaveWritesTheVoucher)
{
    auto w = addWindow();
    fill(*w, QStringLiteral("应收款"));
    addLine(*w, QStringLiteral("XC1"));
    addLine(*w, QStringLiteral("XT1"));
    w->SpeedButton2Click();
    EXPECT_EQ(rec().texts(), QStringList{});
    const QString djbh = w->headerValue(QStringLiteral("djbh"));
    EXPECT_TRUE(djbh.startsWith(QStringLiteral("YS") + QDate::currentDate().toString(QStringLiteral("yyMMdd"))))
        << djbh.toStdString();
    EXPECT_EQ(djbh.size(), 12);
    EXPECT_EQ(rows(QStringLiteral("select dh || '|' || trim_scale(ze) || '|' || trim_scale(yje) || '|' || trim_scale(wje)"
                                  " || '|' || trim_scale(bckje) || '|' || trim_scale(hsje) from sp_skdjlb"
                                  " where djbh = '%1' order by id")
                       .arg(djbh)),
              (QStringList{"XC1|100|20|80|80|0", "XT1|-30|0|-30|-30|0"}));

    w->SpeedButton1Click(); // 开新单
    fill(*w, QStringLiteral("预收款"));
    w->setHeaderValue(QStringLiteral("ze"), QStringLiteral("12.346"));
    w->setHeaderValue(QStringLiteral("dddh"), QStringLiteral("D1"));
    w->SpeedButton2Click();
    EXPECT_EQ(w->headerValue(QStringLiteral("ze")), "12.35");

    w->SpeedButton1Click();
    fill(*w, QStringLiteral("应收款"));
    addLine(*w, QStringLiteral("XT1"));
    rec().clear();
    rec().answers = {true};
    w->SpeedButton2Click();
    EXPECT_EQ(rec().texts(), QStringList{"总额为负数,代表付款的意思,是否真的要保存?"});
    EXPECT_EQ(vouchers(), (QStringList{"应收款|手动生成|50||2", "预收款|手动生成|12.35|D1|0", "应收款|手动生成|-30||1"}));
}

// A line the server refuses names the document it settles, with the
// server's reason; nothing is written and the voucher keeps no number.
TEST_F(ReceiptWindow, ALineNotWrittenNamesItsDocument)
{
    run("alter table sp_skdjlb add constraint refuses_xt1 check (dh is distinct from 'XT1')");
    auto w = addWindow();
    fill(*w, QStringLiteral("应收款"));
    addLine(*w, QStringLiteral("XC1"));
    addLine(*w, QStringLiteral("XT1"));
    rec().clear();
    w->SpeedButton2Click();
    const QStringList texts = rec().texts();
    ASSERT_EQ(texts.size(), 1) << texts.join('|').toStdString();
    EXPECT_EQ(texts[0].section(QLatin1Char('\n'), 0, 0), QStringLiteral("保存销售单据XT1时出现错误!"));
    EXPECT_TRUE(texts[0].contains(QStringLiteral("refuses_xt1"))) << texts[0].toStdString();
    EXPECT_EQ(value(QStringLiteral("select count(*) from sp_skdb")) + value(QStringLiteral("select count(*) from sp_skdjlb")),
              QStringLiteral("00"));
    EXPECT_EQ(w->headerValue(QStringLiteral("djbh")), QString());
}

// 修改 of an automatic voucher asks first (No: nothing opens); saving it
// turns it into 自动转手动, an operator's voucher stays 手动生成.
TEST_F(ReceiptWindow, ResavedAutomaticVoucherTurnsManual)
{
    run("insert into sp_skdb (djbh, kdrq, wldwbh, wldwmc, lx, ze, djlx, yddh, sfsh, sfzf) values"
        " ('YS2612010001', '2026-12-01', 'K01', '往来甲', '应收款', 80, '自动生成', 'XC1', 'N', 'N'),"
        " ('YS2612010002', '2026-12-01', 'K01', '往来甲', '其它收款', 5, '手动生成', '', 'N', 'N');"
        "insert into sp_skdjlb (djbh, dh, rq, ze, yje, wje, bckje, hsje) values"
        " ('YS2612010001', 'XC1', '2026-12-01', 100, 20, 80, 80, 0)");
    auto list = std::make_unique<Tsp_skdgl_frm>();
    int opened = 0;
    rec().onModal = [&](QDialog *d) {
        if (auto *w = qobject_cast<qv::docs::DocEditWindow *>(d)) {
            ++opened;
            EXPECT_EQ(w->windowTitle(), "修改收款单");
            w->SpeedButton2Click();
        }
        return 0;
    };
    const QString question = QStringLiteral("此单据由系统自动生成的,建议不要修改,真的要进行修改操作吗?");
    struct Step {
        const char *djbh;
        bool answer;
        int opened;
        QStringList asked;
    };
    const Step steps[] = {{"YS2612010001", false, 0, {question}},
                          {"YS2612010001", true, 1, {question}},
                          {"YS2612010002", true, 2, {}}};
    for (const Step &s : steps) {
        SCOPED_TRACE(s.djbh);
        list->SpeedButton66Click();
        ASSERT_TRUE(list->headerQuery()->locate(QStringLiteral("djbh"), {QString::fromLatin1(s.djbh)}));
        rec().clear();
        rec().answers = {s.answer};
        list->SpeedButton3Click();
        EXPECT_EQ(opened, s.opened);
        EXPECT_EQ(rec().texts(), s.asked);
    }
    rec().onModal = nullptr;
    EXPECT_EQ(rows("select djbh || '|' || djlx || '|' || trim_scale(ze) || '|' || yddh from sp_skdb order by djbh"),
              (QStringList{"YS2612010001|自动转手动|80|XC1", "YS2612010002|手动生成|5|"}));
}

// A voucher approved on another workstation while it is open for a change
// is not overwritten: the save finds it approved under its lock.
TEST_F(ReceiptWindow, ChangeOfAVoucherApprovedMeanwhileIsRefused)
{
    run("insert into sp_skdb (djbh, kdrq, wldwbh, wldwmc, lx, ze, djlx, sfsh, sfzf) values"
        " ('YS2612010001', '2026-12-01', 'K01', '往来甲', '其它收款', 5, '手动生成', 'N', 'N')");
    auto list = std::make_unique<Tsp_skdgl_frm>();
    list->SpeedButton66Click();
    rec().onModal = [&](QDialog *d) {
        if (auto *w = qobject_cast<qv::docs::DocEditWindow *>(d)) {
            w->setHeaderValue(QStringLiteral("ze"), QStringLiteral("9"));
            run("update sp_skdb set sfsh = 'Y'");
            rec().clear();
            w->SpeedButton2Click();
        }
        return 0;
    };
    list->SpeedButton3Click();
    rec().onModal = nullptr;
    EXPECT_EQ(rec().texts(), QStringList{"此单据已经审核了,不能修改!"});
    EXPECT_EQ(value("select trim_scale(ze) || sfsh from sp_skdb"), "5Y");
}

// The cycle through the windows: one voucher settles the approved shipment
// and return (total = shipment − refund); its approval (the question naming
// the settled documents) settles both; its reversal opens them again.
TEST_F(ReceiptWindow, OneVoucherSettlesAShipmentAndAReturn)
{
    auto list = std::make_unique<Tsp_skdgl_frm>();
    EXPECT_TRUE(list->Panel99->isHidden());
    EXPECT_FALSE(list->N64->isVisible());
    EXPECT_EQ(list->N63->text(), "收款单明细信息");
    QString djbh;
    rec().onModal = [&](QDialog *d) {
        auto *w = qobject_cast<Tsp_skdgladd_frm *>(d);
        if (!w)
            return 0;
        EXPECT_EQ(w->windowTitle(), "添加收款单");
        fill(*w, QStringLiteral("应收款"));
        addLine(*w, QStringLiteral("XC1"));
        addLine(*w, QStringLiteral("XT1"));
        w->SpeedButton2Click();
        djbh = w->headerValue(QStringLiteral("djbh"));
        return 0;
    };
    list->SpeedButton2Click();
    rec().onModal = nullptr;
    ASSERT_FALSE(djbh.isEmpty()) << rec().texts().join('|').toStdString();
    EXPECT_EQ(list->headerQuery()->str(QStringLiteral("djbh")), djbh);
    EXPECT_EQ(list->headerQuery()->num(QStringLiteral("ze")), 50.0);
    EXPECT_EQ(list->lineQuery()->recordCount(), 2);

    auto settled = [this] {
        return rows("select djbh || '|' || trim_scale(yje) || '|' || sfcw from sp_xschb where djbh in ('XC1', 'XT1')"
                    " order by djbh");
    };
    rec().clear();
    rec().answers = {true};
    list->SpeedButton60Click();
    EXPECT_EQ(rec().texts(),
              QStringList{"审核过后,销售单据的已收金额将会相应的增加,单据将不能修改与删除,真的要审核吗?"});
    EXPECT_EQ(settled(), (QStringList{"XC1|100|Y", "XT1|30|Y"}));
    EXPECT_EQ(list->headerQuery()->str(QStringLiteral("sfsh")), "Y");

    // 查看 shows the list's lines read-only, without 总额
    bool looked = false;
    rec().onModal = [&](QDialog *d) {
        if (auto *w = qobject_cast<Tsp_skdgladd_frm *>(d)) {
            looked = true;
            EXPECT_EQ(w->windowTitle(), "查看收款单");
            EXPECT_EQ(w->linesPart()->lines()->recordCount(), 2);
            EXPECT_FALSE(shown(*w, "Edit70"));
            EXPECT_FALSE(part(*w).numberBox()->isEnabled());
        }
        return 0;
    };
    list->SpeedButton82Click();
    rec().onModal = nullptr;
    EXPECT_TRUE(looked);

    rec().clear();
    rec().answers = {true};
    list->SpeedButton7Click();
    EXPECT_EQ(rec().texts(),
              QStringList{"反审过后,销售单据的已收金额将会相应的减少,单据将可以修改与删除,真的要反审吗?"});
    EXPECT_EQ(settled(), (QStringList{"XC1|20|N", "XT1|0|N"}));
    EXPECT_EQ(list->headerQuery()->str(QStringLiteral("sfsh")), "N");
}

// Printing: a voucher with lines prints them and the capital of the settled
// amounts; one without lines hides the line memos and prints its total in
// capitals.
TEST_F(ReceiptWindow, PrintWithAndWithoutLines)
{
    run("insert into sp_skdb (djbh, kdrq, wldwbh, wldwmc, lx, ze, djlx, sfsh, sfzf) values"
        " ('YS2612010001', '2026-12-01', 'K01', '往来甲', '预收款', 12.5, '手动生成', 'N', 'N'),"
        " ('YS2612010002', '2026-12-01', 'K01', '往来甲', '应收款', 999, '手动生成', 'N', 'N');"
        "insert into sp_skdjlb (djbh, dh, rq, ze, yje, wje, bckje, hsje) values"
        " ('YS2612010002', 'XC1', '2026-12-01', 100, 20, 80, 70, 10)");
    auto list = std::make_unique<Tsp_skdgl_frm>();
    const QStringList titles{"销售单据", "本次收款金额", "还剩金额"};
    checkPrint(*list, QStringLiteral("YS2612010001"), 12.5, false, titles);
    checkPrint(*list, QStringLiteral("YS2612010002"), 70, true, titles);
}

} // namespace
