// The order picker of the shipment window: what an order line gives the
// shipment (its own quantity, the rest, or nothing), the refusals, the
// customer filled only while the shipment has none, 完成 against a change
// made elsewhere, the frame's done flag and negative-line options, and the
// whole cycle through the windows: a shipment takes part of an order line,
// its approval moves stock, books chsl and writes the receipt voucher, the
// picker offers the rest, 完成 closes the order, the reversal takes it all back.
#include "sales/sales_fixture.h"
#include "shell/cur_sz.h"
#include "shell/cur_user.h"
#include "shell/picker_context.h"
#include "support/ui.h"

#include "app/program.h"
#include "documents/doc_lines.h"
#include "platform/core/paths.h"
#include "platform/core/settings.h"
#include "platform/dataset/dataset.h"
#include "platform/grid/datagrid.h"
#include "platform/report/report.h"
#include "platform/report/report_preview.h"
#include "sales/sales_families.h"
#include "sales/sp_xschgl.h"
#include "sales/sp_xschgladd.h"
#include "sales/sp_xschglselect_xsch.h"
#include "sales/sp_xsddgl.h"
#include "sales/sp_xsddglfind.h"
#include "sales/sp_xsddglselect.h"
#include "sales/sp_xsddglselect_xsdd.h"
#include "shell/sp_main.h"
#include "shell/sp_report_services.h"
#include "shell/startup.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QToolButton>

#include <array>
#include <functional>
#include <memory>

namespace {

const QString kDoneG1 = QStringLiteral("选中的商品编号为G1的商品已经完成了,如要选择这条数据,请去掉省略已完成选择框!");

class ShipmentOrders : public SalesDb {
protected:
    void SetUp() override
    {
        SalesDb::SetUp();
        pickerFormats();
        cur_sz.xsyj = 0; // no staff columns in the grids
        partner_filter = Tgl_bs{};
        run(QStringLiteral(
            "insert into sp_spkcb (ckbh, spbh, kcsl, kcdj) values ('01', 'G1', 100, 2), ('01', 'G2', 50, 1)"));
    }
    void TearDown() override
    {
        qv::sales::freeShipmentPickers();
        qv::sales::freeOrderPickers();
        SalesDb::TearDown();
    }

    std::vector<qint64> order(const QString &djbh, const QString &flags,
                              const std::vector<std::array<const char *, 5>> &lines)
    {
        return sourceDoc(QStringLiteral("sp_xsdd"), QStringLiteral("chsl"), QStringLiteral("订单"), djbh, flags, lines);
    }

    std::unique_ptr<Tsp_xschgladd_frm> shipmentWindow()
    {
        auto w = addWindow<Tsp_xschgladd_frm>();
        w->lines()->openEmpty();
        return w;
    }

    /// Runs the shipment window's 销售订单 (N1) with `script` in the picker.
    void inPicker(Tsp_xschgladd_frm &window, const std::function<void(Tsp_xsddglselect_frm &)> &script)
    {
        inSourcePicker<Tsp_xsddglselect_frm>(window, "N1", script);
    }

    /// A picker of the shipment tables as a family with another done flag
    /// and negative lines refused would declare it (returns, exchanges).
    static qv::docs::SourcePickerConfig shipmentSourceConfig(const QString &done, const QString &executed)
    {
        qv::docs::SourcePickerConfig c;
        c.windowName = QStringLiteral("shipment_source");
        c.caption = QStringLiteral("销售出货管理");
        c.headerTable = QStringLiteral("sp_xschb");
        c.lineTable = QStringLiteral("sp_xschjlb");
        c.numberPattern = QStringLiteral("XC%");
        c.executedColumn = executed;
        c.doneColumn = done;
        c.negativeLines = qv::docs::SourcePickerConfig::NegativeLines::Refuse;
        c.layoutKey = QStringLiteral("sp_xschgl_frm");
        c.settingsPrefix = QStringLiteral("xschgl_");
        c.iniSection = QStringLiteral("xschgl");
        c.headerColumns = qv::sales::shipmentHeaderColumns();
        c.lineColumns = qv::sales::shipmentLineColumns();
        return c;
    }
};

} // namespace

// What one order line gives the shipment: nothing shipped yet its own sl and
// je, partly shipped the rest with je recomputed, more shipped than ordered 0
// and 0 (refused while 省略已完成 is ticked); negative order lines are no
// concern of this picker.
TEST_F(ShipmentOrders, QuantityRule)
{
    struct Case {
        const char *sl, *dj, *zk, *chsl;
        bool skipDone;
        QString taken; // "sl/je", or the refusal
    };
    const Case cases[] = {
        {"10", "3.33", "0.9", "0", true, "10/29.97"},    {"10", "3.33", "0.9", "4", true, "6/17.98"},
        {"10", "3.33", "0.9", "9.996", true, kDoneG1}, // 0.004 left shows as 0: done
        {"10", "3.33", "0.9", "9.996", false, "0/0.00"}, {"10", "3.33", "0.9", "10", true, kDoneG1},
        {"10", "3.33", "0.9", "12", true, kDoneG1},      {"10", "3.33", "0.9", "12", false, "0/0.00"},
        {"10", "3.33", "0.9", "-2", true, "10/29.97"}, // more left than ordered
        {"-3", "2", "1", "0", false, "-3/-6.00"},
    };
    auto w = shipmentWindow();
    qv::Dataset *lines = w->lines()->lines();
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.sl) + " " + c.chsl + (c.skipDone ? " skip" : ""));
        const QString djbh = QStringLiteral("XD261201%1").arg(++n, 4, 10, QLatin1Char('0'));
        const auto ids = order(djbh, QStringLiteral("YN"), {{"G1", c.sl, c.dj, c.zk, c.chsl}});
        EXPECT_EQ(takeFirstLine<Tsp_xsddglselect_frm>(*w, "N1", djbh, c.skipDone), c.taken);
        if (c.taken.contains(QLatin1Char('/'))) {
            EXPECT_EQ(lines->value(QStringLiteral("ydid")).toLongLong(), ids[0]);
            EXPECT_EQ(lines->str(QStringLiteral("bz")), QStringLiteral("订单"));
        }
    }
}

// A saved or void order gives nothing; 选中全部 skips shipped lines without a
// word; the first order fills the empty customer and its terms, a later one
// of another customer changes none of them.
TEST_F(ShipmentOrders, RefusalsSkipsAndTheHeaderFilledOnce)
{
    order(QStringLiteral("XD2612010001"), QStringLiteral("NN"), {{"G1", "1", "3", "1", "0"}});
    order(QStringLiteral("XD2612010002"), QStringLiteral("YY"), {{"G1", "1", "3", "1", "0"}});
    order(QStringLiteral("XD2612010003"), QStringLiteral("YN"),
          {{"G1", "2", "3", "1", "0"}, {"G2", "5", "2", "1", "5"}});
    order(QStringLiteral("XD2612010004"), QStringLiteral("YN"), {{"G2", "1", "2", "1", "0"}});
    run(QStringLiteral("update sp_xsddb set wldwbh = 'K03', wldwmc = '远方客户', hsl = 5, jzfs = '月结',"
                       " bbmc = '人民币', lxr_xm = '赵六' where djbh = 'XD2612010004'"));
    auto w = shipmentWindow();
    inPicker(*w, [&](Tsp_xsddglselect_frm &p) {
        EXPECT_EQ(p.windowTitle(), QStringLiteral("销售订单管理"));
        // the order list's column rules: staff columns hidden with xsyj 0
        EXPECT_FALSE(p.DBGridEh1->columnByField(QStringLiteral("zrxm"))->isVisible());
        EXPECT_EQ(p.ADOQuery1.recordCount(), 2) << "approved, not void, not done";
        p.SpeedButton1Click(); // 全部
        EXPECT_EQ(p.ADOQuery1.recordCount(), 4);
        for (const char *refused : {"XD2612010001", "XD2612010002"}) {
            ASSERT_TRUE(p.ADOQuery1.locate(QStringLiteral("djbh"), {QString::fromLatin1(refused)}));
            p.SpeedButton55Click();
            p.SpeedButton2Click();
        }
        ASSERT_TRUE(p.ADOQuery1.locate(QStringLiteral("djbh"), {QStringLiteral("XD2612010003")}));
        p.SpeedButton2Click(); // G2 is shipped in full: skipped silently
        ASSERT_TRUE(p.ADOQuery1.locate(QStringLiteral("djbh"), {QStringLiteral("XD2612010004")}));
        p.SpeedButton2Click();
    });
    EXPECT_EQ(rec().texts(),
              (QStringList{"此单据还没有审核!", "此单据还没有审核!", "此单据已经被作废!", "此单据已经被作废!"}));
    qv::Dataset *lines = w->lines()->lines();
    ASSERT_EQ(lines->recordCount(), 2);
    lines->first();
    EXPECT_EQ(lines->str(QStringLiteral("yddh")), QStringLiteral("XD2612010003"));
    lines->last();
    EXPECT_EQ(lines->str(QStringLiteral("yddh")), QStringLiteral("XD2612010004"));
    EXPECT_EQ(box(*w, "Edit3"), QStringLiteral("K01"));
    EXPECT_EQ(box(*w, "Edit4"), QStringLiteral("大华商店"));
    EXPECT_EQ(box(*w, "Edit91"), QStringLiteral("9"));
    EXPECT_EQ(box(*w, "ComboBox92"), QStringLiteral("现金"));
    EXPECT_EQ(box(*w, "ComboBox93"), QStringLiteral("美元"));
    EXPECT_EQ(box(*w, "ComboBox51"), QStringLiteral("钱七[7]"));
    EXPECT_EQ(box(*w, "Edit56"), QStringLiteral("财务"));
    EXPECT_EQ(box(*w, "Edit58"), QStringLiteral("66"));
    EXPECT_EQ(box(*w, "Edit36"), QStringLiteral("135"));
}

// 完成 tests the order as stored and as locked: completed elsewhere since the
// list was read, it is refused; the picker's settings and 审核 right.
TEST_F(ShipmentOrders, DoneOnAnOrderCompletedElsewhereAndTheOptions)
{
    order(QStringLiteral("XD2612010001"), QStringLiteral("YN"), {{"G1", "2", "3", "1", "0"}});
    order(QStringLiteral("XD2612010002"), QStringLiteral("YN"), {{"G1", "2", "3", "1", "0"}});
    auto w = shipmentWindow();
    QSqlDatabase other = openSecond(QStringLiteral("other"));
    inPicker(*w, [&](Tsp_xsddglselect_frm &p) {
        EXPECT_TRUE(p.SpeedButton60->isVisibleTo(&p)); // operator 00000
        ASSERT_TRUE(p.ADOQuery1.locate(QStringLiteral("djbh"), {QStringLiteral("XD2612010001")}));
        qv::exec(other, QStringLiteral("update sp_xsddb set sfone = 'Y' where djbh = 'XD2612010001'"));
        p.SpeedButton12Click();
        EXPECT_EQ(p.ADOQuery1.str(QStringLiteral("sfone")), QStringLiteral("N"));
        p.SpeedButton12Click();
        ASSERT_TRUE(p.ADOQuery1.locate(QStringLiteral("djbh"), {QStringLiteral("XD2612010002")}));
        p.SpeedButton12Click();
        EXPECT_EQ(p.ADOQuery1.str(QStringLiteral("sfone")), QStringLiteral("Y"));
        p.SpeedButton12Click(); // now refused from the row shown
        p.SpeedButton10Click(); // 未完成
        EXPECT_EQ(p.ADOQuery1.recordCount(), 0);
        // 查询: the order query with 执行情况 fills the picker's list
        p.SpeedButton5Click();
        auto *find = qobject_cast<Tsp_xsddglselectfind_frm *>(p.queryDialog());
        ASSERT_NE(find, nullptr);
        find->lineEdit(QStringLiteral("Edit1"))->setText(QStringLiteral("XD2612010002"));
        find->SpeedButton1Click();
        ASSERT_EQ(p.ADOQuery1.recordCount(), 1);
        EXPECT_EQ(p.ADOQuery1.str(QStringLiteral("djbh")), QStringLiteral("XD2612010002"));
        p.CheckBox1->setChecked(false);
        p.CheckBox1Click();
    });
    EXPECT_EQ(rec().texts(), (QStringList{"此单据已经处于完成状态了!", "此单据已经处于完成状态了!",
                                          "真的要标识此单据为完成状态吗?", "此单据已经处于完成状态了!"}));
    EXPECT_EQ(value(QStringLiteral("select string_agg(sfone, '' order by djbh) from sp_xsddb")), QStringLiteral("YY"));

    // 连续选择 is one setting with the order-copy picker
    EXPECT_EQ(qv::readIni(qv::dataFile(QStringLiteral("RedEZ.ini")), QStringLiteral("xsddgl"), QStringLiteral("bs")),
              QStringLiteral("0"));
    Tsp_xsddglselect_xsdd_frm copies;
    EXPECT_FALSE(copies.CheckBox1->isChecked());

    // 审核 needs the order windows' approval code, not the list's 审核
    cur_user.czybh = QStringLiteral("00001");
    cur_user.czyqx = QStringLiteral("05a2f1k4z_2/05a2f1k5z_2/");
    {
        Tsp_xsddglselect_frm picker;
        EXPECT_FALSE(picker.SpeedButton60->isVisibleTo(&picker));
    }
    cur_user.czyqx = QStringLiteral("69y3k9i2r_2/");
    {
        Tsp_xsddglselect_frm picker;
        EXPECT_TRUE(picker.SpeedButton60->isVisibleTo(&picker));
    }
    cur_user.czybh = QStringLiteral("00000");
    cur_user.czyqx.clear();
}

// 审核 in the picker is the order list's approval: the money received with
// the order becomes a YS deposit voucher, which the list's reversal removes;
// 查看 shows the order in its edit window.
TEST_F(ShipmentOrders, ApproveAndLookAreTheOrderListsOwn)
{
    order(QStringLiteral("XD2612010001"), QStringLiteral("NN"), {{"G1", "2", "3", "1", "0"}});
    run(QStringLiteral("update sp_xsddb set cxyje = 5, zffs = '现金', zhmc = '工行'"));
    auto w = shipmentWindow();
    inPicker(*w, [&](Tsp_xsddglselect_frm &p) {
        EXPECT_EQ(p.ADOQuery1.recordCount(), 0);
        p.SpeedButton66Click(); // 最近
        ASSERT_EQ(p.ADOQuery1.recordCount(), 1);
        p.SpeedButton55Click();
        p.SpeedButton60Click();
        EXPECT_EQ(p.ADOQuery1.str(QStringLiteral("sfsh")), QStringLiteral("Y"));
        p.SpeedButton55Click();
        p.SpeedButton82Click();
    });
    EXPECT_EQ(rec().texts(), (QStringList{"此单据还没有审核!", "审核过后,单据将不能修改与删除,真的要审核吗?"}));
    EXPECT_TRUE(rec().modalClasses.contains(QStringLiteral("Tsp_xsddgladd_frm")))
        << rec().modalClasses.join(',').toStdString();
    EXPECT_EQ(w->lines()->lines()->recordCount(), 1);
    EXPECT_EQ(rows(QStringLiteral("select v.lx, trim_scale(v.ze), h.sfsh, trim_scale(h.cwyje), h.cwdh = v.djbh"
                                  " from sp_skdb as v cross join sp_xsddb as h")),
              QStringList{QStringLiteral("预收款=5=Y=5=true")});

    auto list = std::make_unique<Tsp_xsddgl_frm>();
    ASSERT_TRUE(list->headerQuery()->locate(QStringLiteral("djbh"), {QStringLiteral("XD2612010001")}));
    list->SpeedButton7Click(); // 反审
    EXPECT_EQ(value(QStringLiteral("select sfsh || (select count(*) from sp_skdb) from sp_xsddb")),
              QStringLiteral("N0"));
}

// The frame's options as a family of the shipment tables declares them: the
// done flag sftwo drives 未完成, 完成 and the colour; lines with a negative
// quantity or amount are refused by 选中 (before 省略已完成) and skipped by 选中全部.
TEST_F(ShipmentOrders, DoneFlagAndNegativeLinesAreTheFamilysOptions)
{
    const auto ids =
        saveDoc(QStringLiteral("sp_xsch"), QStringLiteral("XC2612010001"),
                {{"G1", "瓶", "-2", "-5"}, {"G2", "瓶", "3", "-6"}, {"G1", "瓶", "4", "10"}, {"G2", "瓶", "1", "2"}});
    saveDoc(QStringLiteral("sp_xsch"), QStringLiteral("XC2612010002"), {{"G1", "瓶", "1", "2"}});
    run(QStringLiteral("update sp_xschb set sfsh = 'Y', sfone = 'Y', sftwo = 'N';"
                       "update sp_xschb set sftwo = 'Y' where djbh = 'XC2612010002';"));
    qv::exec(db(), QStringLiteral("update sp_xschjlb set hhsl = 1 where id = :id"), {{"id", ids[3]}});
    auto w = shipmentWindow();
    qv::docs::SourcePicker p(shipmentSourceConfig(QStringLiteral("sftwo"), QStringLiteral("hhsl")));
    p.setTarget(w.get());
    p.SpeedButton10Click(); // 未完成: by sftwo, whatever sfone says
    ASSERT_EQ(p.ADOQuery1.recordCount(), 1);
    EXPECT_EQ(p.ADOQuery1.str(QStringLiteral("djbh")), QStringLiteral("XC2612010001"));
    for (int row = 0; row < 4; ++row) {
        p.ClientDataSet1.moveTo(row);
        p.SpeedButton55Click();
    }
    p.SpeedButton2Click();
    EXPECT_EQ(rec().texts(),
              (QStringList{"选中的商品编号为G1的商品的数量为负数,代表商品入库的意思,不能选择!",
                           "选中的商品编号为G2的商品的金额为负数,代表付款的意思,不能选择!",
                           "选中的商品编号为G2的商品已经完成了,如要选择这条数据,请去掉省略已完成选择框!"}));
    qv::Dataset *lines = w->lines()->lines();
    ASSERT_EQ(lines->recordCount(), 2); // the fourth line by 选中, the fourth again by 选中全部
    for (int i = 0; i < 2; ++i) {
        lines->moveTo(i);
        EXPECT_EQ(lines->value(QStringLiteral("ydid")).toLongLong(), ids[2]);
        EXPECT_EQ(lines->text(QStringLiteral("sl")), QStringLiteral("4"));
    }

    rec().answers = {true};
    p.SpeedButton12Click();
    EXPECT_EQ(value(QStringLiteral("select sfone || sftwo from sp_xschb where djbh = 'XC2612010001'")),
              QStringLiteral("YY"));
    EXPECT_EQ(p.ADOQuery1.str(QStringLiteral("sftwo")), QStringLiteral("Y"));

    // without a done flag there is no 完成 and 未完成 lists every approved document
    qv::docs::SourcePicker plain(shipmentSourceConfig(QString(), QStringLiteral("thsl")));
    EXPECT_EQ(plain.SpeedButton12, nullptr);
    plain.SpeedButton10Click();
    EXPECT_EQ(plain.ADOQuery1.recordCount(), 2);
}

// Through the windows: a shipment takes 4 of an order line of 10 (the empty
// customer filled from the order), is saved with money received and approved
// in the list (stock down, chsl 4, the receipt voucher); the picker then
// offers 6; 完成 closes the order; the reversal takes stock, chsl and the
// voucher back, and the order keeps the 完成 given by hand.
TEST_F(ShipmentOrders, OrderToShipmentAndBack)
{
    const auto ids = order(QStringLiteral("XD2612010001"), QStringLiteral("YN"), {{"G1", "10", "3", "1", "0"}});
    run(QStringLiteral("update sp_xsddb set bbmc = '人民币', lxr_xm = '', lxr_bh = ''"));
    auto w = shipmentWindow();
    qvtest::child<QComboBox>(w.get(), "ComboBox120")->setEditText(QStringLiteral("主仓库"));
    inPicker(*w, [&](Tsp_xsddglselect_frm &p) {
        ASSERT_EQ(p.ADOQuery1.recordCount(), 1);
        EXPECT_EQ(p.ClientDataSet1.text(QStringLiteral("hssl")), QStringLiteral("10"));
        p.CheckBox1->setChecked(false);
        p.SpeedButton55Click();
        EXPECT_EQ(p.result(), QDialog::Accepted); // closes after the pick
    });
    EXPECT_EQ(box(*w, "Edit3"), QStringLiteral("K01"));
    EXPECT_EQ(box(*w, "Edit4"), QStringLiteral("大华商店"));
    EXPECT_EQ(box(*w, "ComboBox92"), QStringLiteral("现金"));
    qv::Dataset *lines = w->lines()->lines();
    ASSERT_EQ(lines->recordCount(), 1);
    lines->first();
    lines->edit();
    lines->setValue(QStringLiteral("sl"), 4);
    lines->post();
    EXPECT_EQ(lines->text(QStringLiteral("je")), QStringLiteral("12.00"));
    qvtest::child<QLineEdit>(w.get(), "Edit70")->setText(QStringLiteral("5"));
    rec().clear();
    w->SpeedButton2Click();
    ASSERT_EQ(rec().texts(), QStringList{});
    const QString shipment = value(QStringLiteral("select djbh from sp_xschb"));
    EXPECT_EQ(rows(QStringLiteral("select yddh, ydid, trim_scale(sl)::text from sp_xschjlb")),
              QStringList{QStringLiteral("XD2612010001=%1=4").arg(ids[0])});

    auto list = std::make_unique<Tsp_xschgl_frm>();
    ASSERT_TRUE(list->headerQuery()->locate(QStringLiteral("djbh"), {shipment}));
    list->SpeedButton60Click();
    auto state = [&] {
        return value(QStringLiteral(
            "select h.sfsh || '|' || (select trim_scale(kcsl) from sp_spkcb where spbh = 'G1') || '|'"
            " || (select trim_scale(chsl) from sp_xsddjlb) || '|' || (select sfone from sp_xsddb) || '|'"
            " || trim_scale(h.yje) || '|' || coalesce(h.cwdh, '') || '|' || (select count(*) from sp_skdb)"
            " from sp_xschb as h"));
    };
    const QString voucher = value(QStringLiteral("select djbh from sp_skdb"));
    EXPECT_TRUE(voucher.startsWith(QStringLiteral("YS"))) << rec().texts().join('|').toStdString();
    EXPECT_EQ(state(), QStringLiteral("Y|96|4|N|5|%1|1").arg(voucher));
    EXPECT_EQ(rows(QStringLiteral("select v.lx, trim_scale(v.ze), v.yddh, l.dh, trim_scale(l.ze), trim_scale(l.bckje)"
                                  " from sp_skdb as v join sp_skdjlb as l on l.djbh = v.djbh")),
              QStringList{QStringLiteral("应收款=5=%1=%1=12=5").arg(shipment)});

    auto second = shipmentWindow();
    inPicker(*second, [&](Tsp_xsddglselect_frm &p) {
        ASSERT_EQ(p.ADOQuery1.recordCount(), 1);
        EXPECT_EQ(p.ClientDataSet1.text(QStringLiteral("chsl")), QStringLiteral("4"));
        EXPECT_EQ(p.ClientDataSet1.text(QStringLiteral("hssl")), QStringLiteral("6"));
        p.SpeedButton55Click();
        rec().answers = {true};
        p.SpeedButton12Click(); // 完成
        p.SpeedButton10Click(); // 未完成
        EXPECT_EQ(p.ADOQuery1.recordCount(), 0);
    });
    second->lines()->lines()->first();
    EXPECT_EQ(second->lines()->lines()->text(QStringLiteral("sl")), QStringLiteral("6"));
    EXPECT_EQ(second->lines()->lines()->text(QStringLiteral("je")), QStringLiteral("18.00"));
    EXPECT_EQ(value(QStringLiteral("select sfone from sp_xsddb")), QStringLiteral("Y"));

    rec().clear();
    list->SpeedButton7Click(); // 反审
    EXPECT_EQ(state(), QStringLiteral("N|100|0|Y|0||0")) << rec().texts().join('|').toStdString();

    // the picker lives until the shipment window closes
    ASSERT_TRUE(sp_xsddglselect_frm);
    rec().answers = {true};
    second->reject();
    EXPECT_FALSE(sp_xsddglselect_frm);
}

// The program's own start-up and menu, as an operator uses them: 销售出货管理
// from the menu, 添加 opens the shipment window, 销售订单 takes the order's
// line, 保存; the list approves it and 打印 previews the delivery note with
// the report services the program installed itself.
TEST_F(ShipmentOrders, ThroughTheProgramsMenu)
{
    order(QStringLiteral("XD2612010001"), QStringLiteral("YN"), {{"G1", "10", "3", "1", "0"}});
    run(QStringLiteral("update sp_xsddb set bbmc = '人民币', lxr_xm = '', lxr_bh = ''"));
    qv::StartupResult started;
    started.outcome = qv::StartupOutcome::Ok;
    std::unique_ptr<Tsp_main_frm> main = qv::createMainWindow(started);
    main->action(QStringLiteral("xsgl_xschgl"))->trigger();
    QPointer<Tsp_xschgl_frm> list = sp_xschgl_frm;
    ASSERT_FALSE(list.isNull());

    QStringList shown;
    QStringList printed;
    rec().onModal = [&](QDialog *d) {
        shown << QString::fromLatin1(d->metaObject()->className());
        if (auto *w = qobject_cast<Tsp_xschgladd_frm *>(d)) {
            qvtest::child<QComboBox>(w, "ComboBox120")->setEditText(QStringLiteral("主仓库"));
            w->lines()->sourceMenu()->findChild<QAction *>(QStringLiteral("N1"))->trigger();
            qvtest::child<QLineEdit>(w, "Edit70")->setText(QStringLiteral("5"));
            w->SpeedButton2Click(); // 保存
        } else if (auto *p = qobject_cast<Tsp_xsddglselect_frm *>(d)) {
            p->CheckBox1->setChecked(false);
            p->SpeedButton55Click();
        } else if (auto *preview = qobject_cast<qv::ReportPreview *>(d)) {
            printed = main->reportServices()->frxReport1->prepare().texts();
            (void)preview;
        }
        return 0;
    };
    list->SpeedButton2Click(); // 添加
    const QString shipment = value(QStringLiteral("select djbh from sp_xschb"));
    ASSERT_TRUE(shipment.startsWith(QStringLiteral("XC")))
        << rec().texts().join('|').toStdString() << " shown " << shown.join('|').toStdString();
    ASSERT_TRUE(list->headerQuery()->locate(QStringLiteral("djbh"), {shipment}));
    rec().answers = {true, true};
    list->SpeedButton60Click(); // 审核
    list->N60Click();           // 打印
    rec().onModal = nullptr;
    EXPECT_EQ(shown, (QStringList{QStringLiteral("Tsp_xschgladd_frm"), QStringLiteral("Tsp_xsddglselect_frm"),
                                  QStringLiteral("qv::ReportPreview")}));
    EXPECT_EQ(value(QStringLiteral("select sfsh || '|' || trim_scale(yje) || '|' || (cwdh like 'YS%') from sp_xschb")),
              QStringLiteral("Y|5|true"))
        << rec().texts().join('|').toStdString();
    EXPECT_EQ(value(QStringLiteral("select trim_scale(chsl) from sp_xsddjlb")), QStringLiteral("10"));
    for (const QString &t : {shipment, QStringLiteral("大华商店"), QStringLiteral("可乐")})
        EXPECT_TRUE(printed.contains(t)) << t.toStdString() << " in " << printed.join('|').toStdString();
    main.reset();
    EXPECT_TRUE(list.isNull());
}
