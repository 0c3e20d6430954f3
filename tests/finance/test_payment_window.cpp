// The payment voucher through its windows: 付款类型 toggling 采购订单号 and
// 总额, the line bar's refusals, the save's checks and questions as a table,
// the lines a receipt and a return give, the whole cycle from the list (a
// purchase receipt and a purchase return settled by one voucher, approved,
// reversed, open again), a stale update, and printing with and without lines.
//
// The account set: supplier S01, staff R01, payment 现金, account 工行;
// purchase documents of S01: receipt CJ1 (120, 20 paid) and return CT1 (300,
// 50 paid back), both approved, an unapproved receipt CJ2 and a void CJ3;
// purchase orders D1 (approved), D2 (not approved) and D3 (void).
#include "voucher_window_test.h"

#include "documents/doc_settlement_part.h"
#include "finance/sp_fkdgl.h"
#include "finance/sp_fkdgladd.h"
#include "platform/report/report.h"
#include "shell/cur_sz.h"
#include "shell/sp_amount_words.h"
#include "shell/sp_report_services.h"

#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

#include <algorithm>
#include <functional>
#include <memory>

namespace {

class PaymentWindow : public qvtest::VoucherWindowTest<Tsp_fkdgladd_frm> {
protected:
    PaymentWindow() : VoucherWindowTest(QStringLiteral("S01"), QStringLiteral("sp_fkdb"), QStringLiteral("sp_fkdjlb")) {}
    void SetUp() override
    {
        AdminDbTest::SetUp();
        cur_sz.je = QStringLiteral("0.00");
        cur_sz.bbmc = 0;
        run("insert into sp_wldwb (wldwbh, wldwmc, ty) values ('S01', '供应甲', 'N'), ('S02', '供应乙', 'N');"
            "insert into sp_ryb (rybh, ryxm, ryty) values ('R01', '李四', 'N');"
            "insert into sp_zffsb (zffs) values ('现金'); insert into sp_zhxxb (zhmc) values ('工行');"
            "insert into sp_cgjhb (djbh, kdrq, wldwbh, ze, yje, sfsh, sfzf, sfcw) values"
            " ('CJ1', '2026-12-01', 'S01', 120, 20, 'Y', 'N', 'N'), ('CT1', '2026-12-02', 'S01', 300, 50, 'Y', 'N', 'N'),"
            " ('CJ2', '2026-12-03', 'S01', 10, 0, 'N', 'N', 'N'), ('CJ3', '2026-12-03', 'S01', 10, 0, 'Y', 'Y', 'N'),"
            " ('CJ4', '2026-12-03', 'S02', 10, 0, 'Y', 'N', 'N');"
            "insert into sp_cgddb (djbh, wldwbh, sfsh, sfzf, cwyje) values ('D1', 'S01', 'Y', 'N', 0),"
            " ('D2', 'S01', 'N', 'N', 0), ('D3', 'S01', 'Y', 'Y', 0);");
    }
};

// 总额 is shown while there are no lines or the kind is an advance, 采购订单号
// only for an advance; the line bar refuses by the document and by the kind.
TEST_F(PaymentWindow, KindAndLinesShapeTheWindow)
{
    auto w = addWindow();
    EXPECT_EQ(w->windowTitle(), "添加付款单");
    EXPECT_EQ(w->captionOf(QStringLiteral("Edit76"))->text(), "采购订单号");
    // 总额 is marked required whatever the settings (its label red)
    EXPECT_TRUE(w->isRequired(QStringLiteral("Edit70")));
    fill(*w, QStringLiteral("应付款"));
    EXPECT_TRUE(shown(*w, "Edit70"));
    EXPECT_FALSE(shown(*w, "Edit76"));
    struct Add {
        const char *number;
        const char *message;
    };
    for (const Add &a : {Add{"", "采购单据不能为空!"}, Add{"CJ9", "无此采购单据!"},
                         Add{"CJ2", "此采购单据没有审核,不能使用!"}, Add{"CJ3", "此采购单据已经作废,不能使用!"},
                         Add{"CJ4", "此采购单据不是属于此往来单位的!"}, Add{"CJ1", ""},
                         Add{"cj1", "付款单中已经添加了这个采购单据,不能重复添加!"}}) {
        SCOPED_TRACE(a.number);
        rec().clear();
        addLine(*w, QString::fromLatin1(a.number));
        EXPECT_EQ(rec().last(), QString::fromUtf8(a.message));
    }
    EXPECT_FALSE(shown(*w, "Edit70"));
    w->setHeaderValue(QStringLiteral("lx"), QStringLiteral("预付款"));
    EXPECT_TRUE(shown(*w, "Edit76"));
    rec().clear();
    addLine(*w, QStringLiteral("CT1"));
    EXPECT_EQ(rec().last(), "付款类型为预付款的,不用添加采购单据!");
    EXPECT_EQ(part(*w).lines()->recordCount(), 1);
}

// The header keeps its layout while 总额 and 采购订单号 come and go: adding a
// document hides 总额 and an advance shows 采购订单号, and no other box or
// caption moves under the mouse (备注 stays in its row).
TEST_F(PaymentWindow, HeaderBoxesStayWhereTheyAreWhenTotalAndOrderComeAndGo)
{
    auto w = addWindow();
    w->resize(1366, 700);
    w->show();
    fill(*w, QStringLiteral("应付款"));
    const QStringList boxes = {"DateTimePicker1", "Edit1",      "Edit2",      "Edit69",     "Edit6",
                               "Edit3",           "Edit4",      "ComboBox51", "Edit10",     "ComboBox67",
                               "ComboBox68",      "ComboBox75", "ComboBox93"};
    auto places = [&] {
        qvtest::pump();
        QStringList out;
        for (const QString &name : boxes) {
            auto *b = qvtest::child<QWidget>(w.get(), name);
            const QRect r(b->mapTo(w.get(), QPoint(0, 0)), b->size());
            out << QStringLiteral("%1 %2,%3 %4x%5").arg(name).arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
            if (QLabel *caption = w->captionOf(name))
                out << QStringLiteral("%1 caption %2,%3").arg(name).arg(caption->mapTo(w.get(), QPoint(0, 0)).x())
                           .arg(caption->mapTo(w.get(), QPoint(0, 0)).y());
        }
        return out;
    };
    const QStringList before = places();
    ASSERT_TRUE(shown(*w, "Edit70"));
    addLine(*w, QStringLiteral("CJ1"));
    ASSERT_EQ(part(*w).lines()->recordCount(), 1) << rec().texts().join('|').toStdString();
    EXPECT_FALSE(shown(*w, "Edit70"));
    EXPECT_EQ(places(), before);
    w->setHeaderValue(QStringLiteral("lx"), QStringLiteral("预付款"));
    EXPECT_TRUE(shown(*w, "Edit76"));
    EXPECT_EQ(places(), before);
}

// The save's checks in their order, each case on a fresh window filled
// correctly and then spoilt in one place; nothing is written by a refusal.
TEST_F(PaymentWindow, SaveChecksInOrder)
{
    run("insert into sp_kdszb (gjz, mc, bt, sz) values ('fkdgl_jbr', '经办人', 'Y', '')");
    using Case = SaveCase;
    auto set = [](const char *column, const char *value) {
        return [column, value](Tsp_fkdgladd_frm &w) {
            w.setHeaderValue(QString::fromLatin1(column), QString::fromUtf8(value));
        };
    };
    auto advanceOn = [](const char *order) {
        return [order](Tsp_fkdgladd_frm &w) {
            w.setHeaderValue(QStringLiteral("lx"), QStringLiteral("预付款"));
            w.setHeaderValue(QStringLiteral("dddh"), QString::fromLatin1(order));
        };
    };
    const Case cases[] = {
        {"required staff", set("jbrbh", ""), "经办人编号不能为空!"},
        {"advance with lines",
         [](Tsp_fkdgladd_frm &w) {
             addLine(w, QStringLiteral("CJ1"));
             w.setHeaderValue(QStringLiteral("lx"), QStringLiteral("预付款"));
         },
         "付款类型为预付款,请不要添加采购单据!"},
        {"unknown order", advanceOn("D9"), "采购订单中没有这个采购订单号!"},
        {"unapproved order", advanceOn("D2"), "采购订单号还没有审核!"},
        {"void order", advanceOn("D3"), "采购订单号已经被作废!"},
        {"unknown staff", set("jbrbh", "R09"), "人员信息中没有这个人员编号!"},
        {"unknown partner", set("wldwbh", "S99"), "往来单位信息中没有这个往来单位编号!"},
        {"payment not listed", set("zffs", "支票"), "没有这个支付方式,请从下拉框中选择!"},
        {"account not listed", set("zhmc", "农行"), "没有这个帐户名称,请从下拉框中选择!"},
        {"no total", set("ze", ""), "总额不能为空!"},
        {"total not a number", set("ze", "12元"), "您输入的不是小数类型的总额!"},
        {"line twice",
         [](Tsp_fkdgladd_frm &w) {
             addLine(w, QStringLiteral("CJ1"));
             addLine(w, QStringLiteral("CT1"));
             EXPECT_EQ(part(w).settlement().retype(1, QStringLiteral("cj1")), "");
         },
         "网格中存在采购单据cj1重复,请删除后再保存!"},
        {"zero amount, No",
         [this](Tsp_fkdgladd_frm &w) {
             addLine(w, QStringLiteral("CJ1"));
             part(w).settlement().setThisTime(0, 0);
             rec().answers = {false};
         },
         "存在着一些采购单据的本次付款金额等于零,是否真的要保存?"},
        {"negative total, No",
         [this](Tsp_fkdgladd_frm &w) {
             addLine(w, QStringLiteral("CT1"));
             rec().answers = {false};
         },
         "总额为负数,代表收款的意思,是否真的要保存?"},
    };
    checkSaveRefusals(cases, QStringLiteral("应付款"));
}

// A receipt's line pays its rest, a return's line carries its figures negated
// (−300/−50/−250/−250/0); the total is their sum. An advance keeps its typed
// total rounded and its order; both are an operator's (手动生成), with a YF
// number, currencies off storing no currency.
TEST_F(PaymentWindow, SaveWritesTheVoucher)
{
    auto w = addWindow();
    fill(*w, QStringLiteral("应付款"));
    addLine(*w, QStringLiteral("CJ1"));
    addLine(*w, QStringLiteral("CT1"));
    rec().answers = {true};
    w->SpeedButton2Click();
    EXPECT_EQ(rec().texts(), QStringList{"总额为负数,代表收款的意思,是否真的要保存?"});
    const QString djbh = w->headerValue(QStringLiteral("djbh"));
    EXPECT_TRUE(djbh.startsWith(QStringLiteral("YF") + QDate::currentDate().toString(QStringLiteral("yyMMdd"))))
        << djbh.toStdString();
    EXPECT_EQ(rows(QStringLiteral("select dh || '|' || trim_scale(ze) || '|' || trim_scale(yje) || '|' || trim_scale(wje)"
                                  " || '|' || trim_scale(bckje) || '|' || trim_scale(hsje) from sp_fkdjlb"
                                  " where djbh = '%1' order by id")
                       .arg(djbh)),
              (QStringList{"CJ1|120|20|100|100|0", "CT1|-300|-50|-250|-250|0"}));
    // saved, the grid is read-only: its ellipsis does nothing
    rec().clear();
    part(*w).DBGridEh1Columns0EditButtonClick();
    EXPECT_EQ(rec().texts(), QStringList{});

    w->SpeedButton1Click(); // 开新单
    rec().clear();
    fill(*w, QStringLiteral("预付款"));
    w->setHeaderValue(QStringLiteral("ze"), QStringLiteral("30.006"));
    w->setHeaderValue(QStringLiteral("dddh"), QStringLiteral("D1"));
    w->SpeedButton2Click();
    EXPECT_EQ(rec().texts(), QStringList{});
    EXPECT_EQ(vouchers(), (QStringList{"应付款|手动生成|-150||2", "预付款|手动生成|30.01|D1|0"}));
    // but an advance is still told it takes no documents
    part(*w).DBGridEh1Columns0EditButtonClick();
    EXPECT_EQ(rec().texts(), QStringList{"付款类型为预付款的,不用导入采购单据!"});
    EXPECT_EQ(value("select count(*) from sp_fkdb where coalesce(bbmc, '') = '' and ycje = 0 and sfone = 'N'"), "2");
}

// The cycle through the list: one voucher settles the approved receipt and
// return; its approval (the question naming the purchase documents) settles
// both; its reversal opens them again; a stale change is refused.
TEST_F(PaymentWindow, OneVoucherSettlesAReceiptAndAReturn)
{
    auto list = std::make_unique<Tsp_fkdgl_frm>();
    EXPECT_TRUE(list->Panel99->isHidden());
    EXPECT_EQ(list->N63->text(), "付款单明细信息");
    QString djbh;
    rec().onModal = [&](QDialog *d) {
        auto *w = qobject_cast<Tsp_fkdgladd_frm *>(d);
        if (!w)
            return 0;
        fill(*w, QStringLiteral("应付款"));
        addLine(*w, QStringLiteral("CJ1"));
        addLine(*w, QStringLiteral("CT1"));
        part(*w).settlement().setThisTime(1, -100); // the return: 100 of its 250 back now
        rec().answers = {true};
        w->SpeedButton2Click();
        djbh = w->headerValue(QStringLiteral("djbh"));
        return 0;
    };
    list->SpeedButton2Click();
    rec().onModal = nullptr;
    ASSERT_FALSE(djbh.isEmpty()) << rec().texts().join('|').toStdString();
    EXPECT_EQ(list->headerQuery()->str(QStringLiteral("djbh")), djbh);
    EXPECT_EQ(list->lineQuery()->recordCount(), 2);

    auto settled = [this] {
        return rows("select djbh || '|' || trim_scale(yje) || '|' || sfcw from sp_cgjhb where djbh in ('CJ1', 'CT1')"
                    " order by djbh");
    };
    rec().clear();
    rec().answers = {true};
    list->SpeedButton60Click();
    EXPECT_EQ(rec().texts(),
              QStringList{"审核过后,采购单据的已付金额将会相应的增加,单据将不能修改与删除,真的要审核吗?"});
    EXPECT_EQ(settled(), (QStringList{"CJ1|120|Y", "CT1|150|N"}));

    rec().clear();
    rec().answers = {true};
    list->SpeedButton7Click();
    EXPECT_EQ(rec().texts(),
              QStringList{"反审过后,采购单据的已付金额将会相应的减少,单据将可以修改与删除,真的要反审吗?"});
    EXPECT_EQ(settled(), (QStringList{"CJ1|20|N", "CT1|50|N"}));
    EXPECT_EQ(list->headerQuery()->str(QStringLiteral("sfsh")), "N");

    // approved on another workstation while it is open for a change
    rec().onModal = [&](QDialog *d) {
        if (auto *w = qobject_cast<qv::docs::DocEditWindow *>(d)) {
            EXPECT_EQ(w->windowTitle(), "修改付款单");
            run("update sp_fkdb set sfsh = 'Y'");
            rec().clear();
            w->SpeedButton2Click();
        }
        return 0;
    };
    list->SpeedButton3Click();
    rec().onModal = nullptr;
    EXPECT_EQ(rec().texts(), QStringList{"此单据已经审核了,不能修改!"});
    EXPECT_EQ(value("select count(*) from sp_fkdjlb"), "2");
}

// Printing: a voucher with lines prints them and the capital of the paid
// amounts; one without lines hides the line memos and prints its total.
TEST_F(PaymentWindow, PrintWithAndWithoutLines)
{
    run("insert into sp_fkdb (djbh, kdrq, wldwbh, wldwmc, lx, ze, djlx, sfsh, sfzf) values"
        " ('YF2612010001', '2026-12-01', 'S01', '供应甲', '预付款', 12.5, '手动生成', 'N', 'N'),"
        " ('YF2612010002', '2026-12-01', 'S01', '供应甲', '应付款', 999, '手动生成', 'N', 'N');"
        "insert into sp_fkdjlb (djbh, dh, rq, ze, yje, wje, bckje, hsje) values"
        " ('YF2612010002', 'CJ1', '2026-12-01', 120, 20, 100, 70, 30)");
    auto list = std::make_unique<Tsp_fkdgl_frm>();
    const QStringList titles{"采购单据", "本次付款金额", "还剩金额"};
    checkPrint(*list, QStringLiteral("YF2612010001"), 12.5, false, titles);
    checkPrint(*list, QStringLiteral("YF2612010002"), 70, true, titles);
}

} // namespace
