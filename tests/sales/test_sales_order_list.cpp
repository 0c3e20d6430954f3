// The sales order list: the menu action, the print template with the order
// and the total in words, the remaining quantity of the lines and the row
// colours, the staff columns after 网格列.
#include "sales/sales_fixture.h"

#include "platform/dataset/dataset.h"
#include "platform/grid/datagrid.h"
#include "platform/report/report.h"
#include "sales/sp_xsddgl.h"
#include "shell/actionregistry.h"
#include "shell/sp_public_unit.h"
#include "shell/sp_report_services.h"

void qv_register_sales_windows();

namespace {

class SalesOrderList : public SalesDb {};

TEST_F(SalesOrderList, MenuOpensTheListThatPrintsTheOrder)
{
    qv_register_sales_windows();
    ASSERT_TRUE(qv::isActionRegistered("xsgl_xsddgl"));
    saveDoc("sp_xsdd", "XD2612010001", {{"G1", "瓶", "10", "100.5"}, {"G2", "瓶", "2", "4"}});
    run("update sp_xsddb set ze = 104.5, sxdj = 20, wldwdh = 'KH-1', zrxm = '业务甲'");
    run("update sp_xsddjlb set chsl = sl where spbh = 'G2'");
    saveDoc("sp_xsdd", "XD2612010002", {{"G2", "瓶", "1", "2"}}, "K03");
    run("update sp_xsddb set sfsh = 'Y', sfone = 'Y' where djbh = 'XD2612010002'");
    cur_sz.xsyj = 0;
    qv::actionOpener("xsgl_xsddgl")();
    Tsp_xsddgl_frm *w = sp_xsddgl_frm;
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), "销售订单管理");
    EXPECT_EQ(w->N60->text(), "销售订单打印");
    // staff columns hidden, also after the grid columns were set again
    EXPECT_FALSE(w->DBGridEh1->columnByField("zrxm")->isVisible());
    EXPECT_FALSE(w->DBGridEh1->columnByField("bmmc")->isVisible());
    EXPECT_EQ(w->DBGridEh1->columnByField("cxyje")->title(), "收款金额");

    // approved and done: green over blue; saved: the grid's own colour
    ASSERT_TRUE(w->headerQuery()->locate("djbh", {"XD2612010002"}));
    const QColor done = w->headerRowColor(w->headerQuery()->currentRow());
    EXPECT_TRUE(done.isValid());
    EXPECT_NE(done, QColor(Qt::blue));
    ASSERT_TRUE(w->headerQuery()->locate("djbh", {"XD2612010001"}));
    EXPECT_FALSE(w->headerRowColor(w->headerQuery()->currentRow()).isValid());
    w->get_mx();
    qv::Dataset *lines = w->lineQuery();
    lines->first();
    EXPECT_EQ(lines->str("spbh") + "=" + lines->str("hssl"), "G1=10");
    EXPECT_FALSE(w->lineRowColor(0).isValid());
    lines->next();
    EXPECT_EQ(lines->str("spbh") + "=" + lines->str("hssl"), "G2=0");
    EXPECT_TRUE(w->lineRowColor(1).isValid()); // nothing left: green

    qv::ReportHost host(nullptr);
    qv::setReportHost(&host);
    cur_company.gsmc = "示例商行";
    QStringList texts;
    rec().onModal = [&](QDialog *) {
        texts = host.frxReport1->prepare().texts();
        return 0;
    };
    w->N60Click();
    rec().onModal = nullptr;
    qv::setReportHost(nullptr);
    for (const char *t : {"示例商行", "销售订单", "XD2612010001", "大华商店", "客户：", "KH-1", "G1", "壹佰零肆元伍角"})
        EXPECT_TRUE(texts.contains(QString::fromUtf8(t))) << t << " in " << texts.join('|').toStdString();
    EXPECT_FALSE(texts.contains("XD2612010002"));
    delete w;
}

} // namespace
