// The quotation picker of the sales order: the quantity a quotation line
// gives (its own, the remainder, or nothing), refusals by state, the header
// filled only while the order has no customer, and the whole cycle through
// the windows: an order takes part of a line, its approval books ddsl, the
// picker offers the rest, 完成 closes the quotation, the reversal gives the
// quantity back.
#include "sales/sales_fixture.h"

#include "documents/doc_lines.h"
#include "platform/dataset/dataset.h"
#include "sales/sp_xsbjglselect.h"
#include "sales/sp_xsddgl.h"
#include "sales/sp_xsddgladd.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>

#include <functional>

namespace {

class QuotationPicker : public SalesDb {
protected:
    void SetUp() override
    {
        SalesDb::SetUp();
        pickerFormats();
    }
    void TearDown() override
    {
        qv::sales::freeQuotationPicker();
        SalesDb::TearDown();
    }

    std::vector<qint64> quotation(const QString &djbh, const QString &flags,
                                  const std::vector<std::array<const char *, 5>> &lines)
    {
        return sourceDoc(QStringLiteral("sp_xsbj"), QStringLiteral("ddsl"), QStringLiteral("报价"), djbh, flags, lines);
    }

    /// Runs the order window's 销售报价 (N1) with `script` in the picker.
    void inPicker(Tsp_xsddgladd_frm &window, const std::function<void(Tsp_xsbjglselect_frm &)> &script)
    {
        inSourcePicker<Tsp_xsbjglselect_frm>(window, "N1", script);
    }

    std::unique_ptr<Tsp_xsddgladd_frm> orderWindow() { return addWindow<Tsp_xsddgladd_frm>(); }
};

} // namespace

// What one quotation line gives the order: nothing ordered yet its own sl and
// je, partly ordered the rest with je recomputed, more ordered than quoted 0
// and 0 (refused while 省略已完成 is ticked).
TEST_F(QuotationPicker, QuantityRule)
{
    struct Case {
        const char *sl, *dj, *zk, *ddsl;
        bool skipDone;
        QString taken; // "sl/je", or the refusal
    };
    const QString refusedG1 =
        QStringLiteral("选中的商品编号为G1的商品已经完成了,如要选择这条数据,请去掉省略已完成选择框!");
    const Case cases[] = {
        {"10", "3.33", "0.9", "0", true, "10/29.97"},
        {"10", "3.33", "0.9", "4", true, "6/17.98"},
        {"10", "3.33", "0.9", "10", true, refusedG1},
        {"10", "3.33", "0.9", "12", true, refusedG1},
        {"10", "3.33", "0.9", "12", false, "0/0.00"},
    };
    auto w = orderWindow();
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.ddsl) + (c.skipDone ? " skip" : ""));
        const QString djbh = QStringLiteral("XB261201%1").arg(++n, 4, 10, QLatin1Char('0'));
        quotation(djbh, QStringLiteral("YN"), {{"G1", c.sl, c.dj, c.zk, c.ddsl}});
        EXPECT_EQ(takeFirstLine<Tsp_xsbjglselect_frm>(*w, "N1", djbh, c.skipDone), c.taken);
    }
}

// A saved or void quotation gives nothing; the first quotation fills the
// empty customer and its terms, a later one of another customer changes none.
TEST_F(QuotationPicker, StateRefusalsAndTheHeaderFilledOnce)
{
    quotation(QStringLiteral("XB2612010001"), QStringLiteral("NN"), {{"G1", "1", "3", "1", "0"}});
    quotation(QStringLiteral("XB2612010002"), QStringLiteral("YY"), {{"G1", "1", "3", "1", "0"}});
    quotation(QStringLiteral("XB2612010003"), QStringLiteral("YN"), {{"G1", "2", "3", "1", "0"}});
    quotation(QStringLiteral("XB2612010004"), QStringLiteral("YN"), {{"G2", "1", "2", "1", "0"}});
    run(QStringLiteral("update sp_xsbjb set wldwbh = 'K03', wldwmc = '远方客户', hsl = 5, jzfs = '月结'"
                       " where djbh = 'XB2612010004'"));
    auto w = orderWindow();
    inPicker(*w, [&](Tsp_xsbjglselect_frm &p) {
        EXPECT_EQ(p.ADOQuery1.recordCount(), 2) << "approved, not void, not done";
        p.SpeedButton1Click(); // 全部
        for (const char *refused : {"XB2612010001", "XB2612010002"}) {
            ASSERT_TRUE(p.ADOQuery1.locate(QStringLiteral("djbh"), {QString::fromLatin1(refused)}));
            p.SpeedButton55Click();
            p.SpeedButton2Click();
        }
        ASSERT_TRUE(p.ADOQuery1.locate(QStringLiteral("djbh"), {QStringLiteral("XB2612010003")}));
        p.SpeedButton2Click();
        ASSERT_TRUE(p.ADOQuery1.locate(QStringLiteral("djbh"), {QStringLiteral("XB2612010004")}));
        p.SpeedButton2Click();
    });
    EXPECT_EQ(rec().texts(), (QStringList{"此单据还没有审核!", "此单据还没有审核!", "此单据已经被作废!",
                                          "此单据已经被作废!"}));
    EXPECT_EQ(w->lines()->lines()->recordCount(), 2);
    EXPECT_EQ(box(*w, "Edit3"), QStringLiteral("K01"));
    EXPECT_EQ(box(*w, "Edit4"), QStringLiteral("大华商店"));
    EXPECT_EQ(box(*w, "Edit91"), QStringLiteral("9"));
    EXPECT_EQ(box(*w, "ComboBox92"), QStringLiteral("现金"));
    EXPECT_EQ(box(*w, "ComboBox51"), QStringLiteral("钱七[7]"));
    EXPECT_EQ(box(*w, "Edit58"), QStringLiteral("66"));
}

// Through the windows: the order takes 4 of 10, its approval books ddsl 4,
// the picker then offers 6; 完成 takes the quotation off the open list; the
// order's reversal gives the 4 back.
TEST_F(QuotationPicker, QuotationToOrderAndBack)
{
    const auto ids = quotation(QStringLiteral("XB2612010001"), QStringLiteral("YN"), {{"G1", "10", "3", "1", "0"}});
    run(QStringLiteral("update sp_xsbjb set lxr_xm = '', lxr_bh = ''")); // no contact of K01 to copy
    auto w = orderWindow();
    inPicker(*w, [&](Tsp_xsbjglselect_frm &p) {
        EXPECT_EQ(p.ClientDataSet1.text(QStringLiteral("hssl")), QStringLiteral("10"));
        p.SpeedButton55Click();
    });
    qv::Dataset *lines = w->lines()->lines();
    ASSERT_EQ(lines->recordCount(), 1);
    lines->first();
    lines->edit();
    lines->setValue(QStringLiteral("sl"), 4);
    lines->post();
    EXPECT_EQ(lines->text(QStringLiteral("je")), QStringLiteral("12.00"));
    rec().clear();
    w->SpeedButton2Click();
    ASSERT_EQ(rec().texts(), QStringList{});
    const QString order = value(QStringLiteral("select djbh from sp_xsddb"));
    EXPECT_EQ(value(QStringLiteral("select ydid from sp_xsddjlb")), QString::number(ids[0]));
    EXPECT_EQ(value(QStringLiteral("select yddh from sp_xsddjlb")), QStringLiteral("XB2612010001"));

    // 审核 in the order list books the ordered quantity on the quotation line
    auto orders = std::make_unique<Tsp_xsddgl_frm>();
    ASSERT_TRUE(orders->headerQuery()->locate(QStringLiteral("djbh"), {order}));
    orders->SpeedButton60Click();
    EXPECT_EQ(value(QStringLiteral("select sfsh from sp_xsddb")), QStringLiteral("Y"));
    EXPECT_EQ(value(QStringLiteral("select trim_scale(ddsl) from sp_xsbjjlb")), QStringLiteral("4"));

    auto second = orderWindow();
    inPicker(*second, [&](Tsp_xsbjglselect_frm &p) {
        ASSERT_EQ(p.ADOQuery1.recordCount(), 1);
        EXPECT_EQ(p.ClientDataSet1.text(QStringLiteral("hssl")), QStringLiteral("6"));
        p.SpeedButton55Click();
        rec().answers = {true};
        p.SpeedButton12Click(); // 完成
        p.SpeedButton10Click(); // 未完成
        EXPECT_EQ(p.ADOQuery1.recordCount(), 0);
    });
    second->lines()->lines()->first();
    EXPECT_EQ(second->lines()->lines()->text(QStringLiteral("sl")), QStringLiteral("6"));
    EXPECT_EQ(value(QStringLiteral("select sfone from sp_xsbjb")), QStringLiteral("Y"));

    // 反审 of the order gives the quantity back
    orders->SpeedButton7Click();
    EXPECT_EQ(value(QStringLiteral("select sfsh from sp_xsddb")), QStringLiteral("N"));
    EXPECT_EQ(value(QStringLiteral("select trim_scale(ddsl) from sp_xsbjjlb")), QStringLiteral("0"));
}
