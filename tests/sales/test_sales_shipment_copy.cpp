// The shipment-copy picker of the shipment edit window: earlier XC shipments
// only, lines copied with their own values and no link, an empty customer
// filled from the source once.
#include "sales_fixture.h"
#include "shell/cur_sz.h"
#include "shell/picker_context.h"
#include "support/ui.h"

#include "documents/doc_lines.h"
#include "platform/dataset/dataset.h"
#include "platform/grid/datagrid.h"
#include "sales/sp_xschgladd.h"
#include "sales/sp_xschglselect_xsch.h"

#include <QAction>
#include <QMenu>

#include <memory>

namespace {

class ShipmentCopy : public SalesDb {
protected:
    void SetUp() override
    {
        SalesDb::SetUp();
        cur_sz.spxjl = 0;
        cur_sz.jf_kyyzf_xschb = QStringLiteral("Y"); // points never pay for shipments
        cur_sz.xsyj = 0;                              // no staff columns in the grids
    }
};

TEST_F(ShipmentCopy, CopiesOwnLinesOfShipmentsOnlyAndFillsAnEmptyCustomerOnce)
{
    saveDoc("sp_xsch", "XC2612010001", {{"G1", "瓶", "6", "15"}}, "K03");
    run("update sp_xschb set jzfs = '现金', hsl = 17, bbmc = '美元', lxr_xm = '赵六', lxr_bm = '仓库',"
        " lxr_bh = (select id from sp_wldw_lxrb where xm = '赵六');"
        "update sp_xschjlb set bz = '样品', yddh = 'XD2612010001', ydid = 7, zk = 0.5, dj = 5");
    // a later return in the same tables is never offered
    saveDoc("sp_xsch", "XT2612010001", {{"G2", "瓶", "1", "2.5"}}, "K01");

    auto w = std::make_unique<Tsp_xschgladd_frm>("add");
    w->lx = "add";
    ASSERT_TRUE(w->FormShow()) << rec().texts().join('|').toStdString();
    QAction *n4 = w->lines()->sourceMenu()->findChild<QAction *>("N4");
    ASSERT_TRUE(n4);
    EXPECT_TRUE(n4->isEnabled());
    w->lines()->openEmpty();

    int shown = 0;
    rec().onModal = [&](QDialog *d) {
        auto *p = qobject_cast<Tsp_xschglselect_xsch_frm *>(d);
        if (!p)
            return 0;
        ++shown;
        EXPECT_EQ(partner_filter.wldwlh, "N");
        EXPECT_EQ(p->windowTitle(), "销售出货管理");
        EXPECT_EQ(p->ADOQuery1.recordCount(), 1);
        // the shipment list's column rules
        EXPECT_FALSE(p->DBGridEh1->columnByField("zrxm")->isVisible());
        EXPECT_FALSE(p->DBGridEh1->columnByField("jfzfje")->isVisible());
        // the done flag, and none of the list's mailing columns
        EXPECT_TRUE(p->DBGridEh1->columnByField("sfone"));
        for (const char *mailing : {"e_mail", "fyj", "fdx"})
            EXPECT_EQ(p->DBGridEh1->columnByField(mailing), nullptr) << mailing;
        // the shipments' footer has two rows: 记录数 and 合计 over the count and the sums
        qv::DataGrid *headers = p->DBGridEh1;
        EXPECT_EQ(headers->footerRowCount(), 2);
        const int first = headers->visibleColumns().first()->index();
        const int ze = headers->columnByField("ze")->index();
        EXPECT_EQ(headers->footerText(first, 0), "记录数");
        EXPECT_EQ(headers->footerText(first, 1), "1");
        EXPECT_EQ(headers->footerText(ze, 0), "合计");
        EXPECT_EQ(headers->footerText(ze, 1), headers->cellText(0, ze));
        p->SpeedButton2Click(); // 选中全部
        return 0;
    };
    n4->trigger();
    // the customer is there now: the second copy leaves it
    run("update sp_xschb set wldwbh = 'K01', jzfs = '月结' where djbh = 'XC2612010001'");
    n4->trigger();
    rec().onModal = nullptr;
    EXPECT_EQ(shown, 2);
    EXPECT_EQ(partner_filter.wldwlh, "Y");

    qv::Dataset *lines = w->lines()->lines();
    ASSERT_EQ(lines->recordCount(), 2);
    for (int i = 0; i < 2; ++i) {
        lines->moveTo(i);
        EXPECT_EQ(lines->str("spbh"), "G1");
        EXPECT_EQ(lines->num("sl"), 6);
        EXPECT_EQ(lines->num("dj"), 5);
        EXPECT_EQ(lines->num("zk"), 0.5);
        EXPECT_EQ(lines->num("je"), 15);
        EXPECT_EQ(lines->str("bz"), "样品");
        EXPECT_TRUE(lines->str("yddh").isEmpty());
        EXPECT_TRUE(lines->value("ydid").isNull());
    }
    EXPECT_EQ(w->headerValue("wldwbh"), "K03");
    EXPECT_EQ(w->headerValue("wldwmc"), "远方客户");
    EXPECT_EQ(w->headerValue("jzfs"), "现金");
    EXPECT_EQ(w->headerValue("bbmc"), "美元");
    EXPECT_TRUE(w->headerValue("lxr_xm").startsWith("赵六["));
    EXPECT_EQ(w->headerValue("lxr_bm"), "仓库");
}

// A copied row the shipment's line checks refuse stops the copy there: its
// refusal is shown, the row stays unposted in the shipment for the operator
// to correct, the rows before it stay, no further row is copied and the
// picker stays open.
TEST_F(ShipmentCopy, ARefusedRowStaysUnpostedForCorrection)
{
    saveDoc("sp_xsch", "XC2612010001", {{"G1", "瓶", "6", "15"}, {"G2", "瓶", "1", "-2"}, {"G1", "瓶", "2", "5"}},
            "K03");
    auto w = std::make_unique<Tsp_xschgladd_frm>("add");
    w->lx = "add";
    ASSERT_TRUE(w->FormShow()) << rec().texts().join('|').toStdString();
    w->lines()->openEmpty();
    QAction *n4 = w->lines()->sourceMenu()->findChild<QAction *>("N4");
    ASSERT_TRUE(n4);
    int result = -1;
    rec().onModal = [&](QDialog *d) {
        auto *p = qobject_cast<Tsp_xschglselect_xsch_frm *>(d);
        if (!p)
            return 0;
        p->CheckBox1->setChecked(false); // one choice closes the picker: the refusal keeps it open
        p->SpeedButton2Click();          // 选中全部
        result = p->result();
        return 0;
    };
    n4->trigger();
    rec().onModal = nullptr;
    EXPECT_EQ(rec().texts(), QStringList{QStringLiteral("发生如下异常：\n")
                                         + w->config().lines.scheme.negativePrice});
    EXPECT_NE(result, int(QDialog::Accepted));
    qv::Dataset *lines = w->lines()->lines();
    ASSERT_EQ(lines->recordCount(), 2);
    EXPECT_TRUE(lines->isEditing());
    EXPECT_EQ(lines->str("spbh"), "G2");
    EXPECT_EQ(lines->num("dj"), -2);
    // corrected, it posts like any typed line
    lines->setValue("dj", 2);
    lines->setValue("je", 2);
    lines->post();
    lines->first();
    EXPECT_EQ(lines->str("spbh"), "G1");
    EXPECT_EQ(lines->num("sl"), 6);
}

} // namespace
