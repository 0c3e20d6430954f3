// The purchase cycle as an operator runs it through the windows: a requisition
// typed in and approved, an order taking its lines and paying a deposit, a
// receipt taking part of the order into stock and paying, reversing and
// changing the receipt, and the saved documents reopened, looked at and printed.
#include "purchase/purchase_fixture.h"
#include "shell/cur_sz.h"
#include "support/ui.h"

#include "documents/doc_edit_window.h"
#include "documents/doc_lines.h"
#include "documents/doc_source_picker.h"
#include "platform/dataset/dataset.h"
#include "platform/report/report.h"
#include "purchase/sp_cgddgl.h"
#include "purchase/sp_cgjhgl.h"
#include "purchase/sp_cgsqgl.h"
#include "shell/sp_report_services.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QToolButton>

#include <functional>

namespace {

using qv::docs::DocEditWindow;
using qv::docs::SourcePicker;

// The windows are modal, so a test can't act between opening one and its closing. Instead it sets
// inEdit, inPicker or onOther and presses a list button; the recorder's onModal hook then runs
// that step on the window it is handed, inside the button's call. Database rows are compared after
// the call returns.
class PurchaseCycle : public PurchaseDb {
protected:
    void SetUp() override
    {
        PurchaseDb::SetUp();
        cur_sz.spxjl = 0;
        run("insert into sp_ryb (rybh, ryxm, ryty) values ('R01', '李四', 'N');"
            "insert into sp_bmb (bmbh, bmmc) values ('00000001', '采购部');"
            "insert into sp_zffsb (zffs) values ('现金');"
            "insert into sp_jzfsb (jzfs) values ('月结');"
            "insert into sp_bbyhlb (bbmc, bwb, hl) values ('人民币', 'Y', 1);"
            "insert into sp_zhxxb (zhmc) values ('工行');"
            "insert into sp_wldwb (wldwbh, wldwmc, dz, jzfs, bbmc, ty) values"
            " ('S01', '大华公司', '北京路1号', '月结', '人民币', 'N');");
        // Takes the place of running the dialog: the step works on the window and the 0 goes back
        // as its result. Edit windows and pickers are counted even when no step is set, and any
        // other dialog without a handler fails the test.
        rec().onModal = [this](QDialog *d) {
            if (auto *e = qobject_cast<DocEditWindow *>(d)) {
                ++editWindows;
                if (inEdit)
                    inEdit(*e);
                return 0;
            }
            if (auto *p = qobject_cast<SourcePicker *>(d)) {
                ++pickers;
                if (inPicker)
                    inPicker(*p);
                return 0;
            }
            if (onOther)
                return onOther(d);
            ADD_FAILURE() << "unexpected window " << d->metaObject()->className();
            return 0;
        };
    }

    void TearDown() override
    {
        // The hook goes first. The steps it calls refer to locals of the test body, which are gone
        // by now, so a dialog raised during the deletes must not reach them.
        rec().onModal = nullptr;
        delete receipts;
        delete orders;
        delete requisitions;
        // cur_sz is global, so its defaults are put back for the next test.
        cur_sz = Tsp_sz{};
        PurchaseDb::TearDown();
    }

    static QLineEdit *edit(QWidget *w, const char *name) { return qvtest::child<QLineEdit>(w, name); }
    static QComboBox *combo(QWidget *w, const char *name) { return qvtest::child<QComboBox>(w, name); }
    static QToolButton *button(QWidget *w, const char *name) { return qvtest::child<QToolButton>(w, name); }

    /// Staff and supplier typed and looked up as on leaving their boxes.
    static void fillParties(DocEditWindow &w, bool supplier = true)
    {
        edit(&w, "Edit1")->setText("R01");
        // setText alone moves no focus, so the exit handler that looks the code up is called by
        // hand.
        w.Edit1Exit();
        if (supplier) {
            edit(&w, "Edit3")->setText("S01");
            w.Edit3Exit();
        }
    }

    /// A goods number typed into Edit5 and added with Enter (or 增行).
    static void typeGoods(DocEditWindow &w, const QString &spbh, bool enter)
    {
        qv::docs::DocLines *l = w.lines();
        l->codeBox()->setText(spbh);
        if (enter) {
            QKeyEvent key(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
            // Sent straight to the box and handled before sendEvent returns, so the new line is
            // there for the caller's next statement.
            QCoreApplication::sendEvent(l->codeBox(), &key);
        } else {
            button(&w, "SpeedButton7")->click();
        }
    }

    /// Edits the current line's cells as in the grid.
    static void setCells(DocEditWindow &w, const QVariantMap &cells)
    {
        qv::Dataset *ds = w.lines()->lines();
        ds->edit();
        // QVariantMap runs through its keys in sorted order, whatever order the caller wrote: dj,
        // then sl, then spdwmc. Mind this if one cell's change resets another.
        for (auto it = cells.cbegin(); it != cells.cend(); ++it)
            ds->setValue(it.key(), it.value());
        ds->post();
    }

    /// Runs the source entry `objectName` of the window's 其它信息 menu.
    static void source(DocEditWindow &w, const char *objectName)
    {
        w.SpeedButton111Click();
        QMenu *menu = w.lines()->sourceMenu();
        // The menu is hidden at once; the entry is triggered by its object name and needs no
        // click.
        menu->hide();
        QAction *a = nullptr;
        for (QAction *x : menu->actions())
            if (x->objectName() == QLatin1String(objectName))
                a = x;
        // ASSERT leaves this helper alone, and the caller's step goes on; it also requires the
        // helper to return void.
        ASSERT_NE(a, nullptr) << objectName;
        a->trigger();
    }

    static bool locateLine(qv::Dataset &ds, const QString &spbh)
    {
        return ds.locate(QStringLiteral("spbh"), {spbh});
    }

    // Replaced before each step of a test. They capture by reference, so the values they fill in
    // can be read once the list button returns.
    std::function<void(DocEditWindow &)> inEdit;
    std::function<void(SourcePicker &)> inPicker;
    std::function<int(QDialog *)> onOther;
    int editWindows = 0, pickers = 0;
    Tsp_cgsqgl_frm *requisitions = nullptr;
    Tsp_cgddgl_frm *orders = nullptr;
    Tsp_cgjhgl_frm *receipts = nullptr;

    /// Step 1: requisition typed in, saved and approved from its window.
    QString requisition()
    {
        // Has to be the first thing a test does: it expects one edit window and one message since
        // the start. Returns the number read from the window after saving.
        requisitions = new Tsp_cgsqgl_frm;
        QString djbh;
        inEdit = [&](DocEditWindow &w) {
            EXPECT_EQ(w.windowTitle(), "添加采购申请");
            fillParties(w);
            edit(&w, "Edit25")->setText("采购部");
            w.setDeptCode("00000001");
            typeGoods(w, "G1", true);
            // 5 at 30 gives 150, and the second line's 3 at 2 gives 6, so the total is 156.
            setCells(w, {{"spdwmc", "箱"}, {"sl", 5}, {"dj", 30}});
            typeGoods(w, "G2", false);
            setCells(w, {{"sl", 3}, {"dj", 2}});
            EXPECT_EQ(w.lines()->lines()->recordCount(), 2);
            w.SpeedButton2Click();
            djbh = edit(&w, "Edit6")->text();
            EXPECT_TRUE(button(&w, "SpeedButton60")->isEnabled());
            w.SpeedButton60Click();
            EXPECT_FALSE(button(&w, "SpeedButton60")->isEnabled());
        };
        requisitions->SpeedButton2Click();
        EXPECT_EQ(editWindows, 1);
        EXPECT_EQ(rec().texts(), QStringList{"审核过后,单据将不能修改与删除,真的要审核吗?"});
        return djbh;
    }
};

TEST_F(PurchaseCycle, RequisitionOrderReceiptReverseAndChange)
{
    // With the moving average the purchase price reaches the stock cost, which the 2.5 below
    // depends on.
    setCostMethod("移动平均法", "Y");
    // 1. requisition
    const QString sq = requisition();
    ASSERT_TRUE(sq.startsWith("CS")) << sq.toStdString();
    EXPECT_EQ(rows("select djbh, jbrbh, jbrxm, wldwbh, wldwmc, bmbh, bmmc, trim_scale(ze)::text, sfsh from sp_cgsqb"),
              QStringList{sq + "=R01=李四=S01=大华公司=00000001=采购部=156=Y"});
    // ddsl, the quantity already ordered, is 0 until an order takes the lines.
    EXPECT_EQ(rows("select spbh, spdwmc, trim_scale(sl)::text, trim_scale(dj)::text, trim_scale(je)::text,"
                   " trim_scale(ddsl)::text from sp_cgsqjlb order by id"),
              (QStringList{"G1=箱=5=30=150=0", "G2=瓶=3=2=6=0"}));
    EXPECT_EQ(requisitions->headerQuery()->str("sfsh"), "Y");

    // 2. order from the requisition's lines, with a deposit
    rec().clear();
    orders = new Tsp_cgddgl_frm;
    QString cd;
    inPicker = [&](SourcePicker &p) {
        ASSERT_EQ(p.ADOQuery1.recordCount(), 1);
        EXPECT_EQ(p.ADOQuery1.str("djbh"), sq);
        p.SpeedButton2Click(); // 选中全部
    };
    inEdit = [&](DocEditWindow &w) {
        EXPECT_EQ(w.windowTitle(), "添加采购订单");
        // Staff only: the supplier must arrive with the requisition's lines, as checked a few
        // lines on.
        fillParties(w, false);
        source(w, "N2");
        EXPECT_EQ(pickers, 1);
        EXPECT_EQ(edit(&w, "Edit3")->text(), "S01");
        EXPECT_EQ(edit(&w, "Edit4")->text(), "大华公司");
        EXPECT_EQ(w.lines()->lines()->recordCount(), 2);
        combo(&w, "ComboBox67")->setEditText("现金");
        combo(&w, "ComboBox68")->setEditText("工行");
        edit(&w, "Edit70")->setText("30");
        w.SpeedButton2Click();
        cd = edit(&w, "Edit6")->text();
        w.SpeedButton60Click();
    };
    orders->SpeedButton2Click();
    ASSERT_TRUE(cd.startsWith("CD")) << cd.toStdString() << rec().texts().join('|').toStdString();
    EXPECT_EQ(rec().texts(), QStringList{"审核过后,单据将不能修改与删除,真的要审核吗?"});
    EXPECT_EQ(rows("select djbh, wldwbh, trim_scale(ze)::text, trim_scale(cxyje)::text, trim_scale(cwyje)::text,"
                   " sfsh, cwdh like 'YF%' from sp_cgddb"),
              QStringList{cd + "=S01=156=30=30=Y=true"});
    // Each line keeps the requisition's number in yddh, the link back to the lines whose ddsl is
    // then 5 and 3.
    EXPECT_EQ(rows("select spbh, spdwmc, trim_scale(sl)::text, trim_scale(je)::text, yddh from sp_cgddjlb order by id"),
              (QStringList{"G1=箱=5=150=" + sq, "G2=瓶=3=6=" + sq}));
    // Joined without a condition, which is fine while there is one voucher and one order: more of
    // either would give extra rows and fail.
    EXPECT_EQ(rows("select d.lx, trim_scale(d.ze)::text, d.sfsh, d.dddh, d.djbh = o.cwdh from sp_fkdb d, sp_cgddb o"),
              QStringList{"预付款=30=Y=" + cd + "=true"});
    EXPECT_EQ(rows("select spbh, trim_scale(ddsl)::text from sp_cgsqjlb order by id"), (QStringList{"G1=5", "G2=3"}));

    // 3. receipt of part of the order's first line, paid in part
    rec().clear();
    receipts = new Tsp_cgjhgl_frm;
    pickers = 0;
    QString cj;
    inPicker = [&](SourcePicker &p) {
        ASSERT_EQ(p.ADOQuery1.str("djbh"), cd);
        // The current line decides what 选中 takes, so G1 is found first; G2 stays on the order.
        ASSERT_TRUE(locateLine(p.ClientDataSet1, "G1"));
        p.SpeedButton55Click(); // 选中
    };
    inEdit = [&](DocEditWindow &w) {
        EXPECT_EQ(w.windowTitle(), "添加采购进货");
        fillParties(w, false);
        combo(&w, "ComboBox120")->setEditText("主仓库");
        source(w, "N2");
        EXPECT_EQ(pickers, 1);
        EXPECT_EQ(edit(&w, "Edit3")->text(), "S01");
        qv::Dataset *ds = w.lines()->lines();
        ASSERT_EQ(ds->recordCount(), 1);
        EXPECT_EQ(ds->str("yddh"), cd);
        // The order has 5 箱; taking 2 at 30 brings the amount to 60.
        setCells(w, {{"sl", 2}});
        EXPECT_EQ(ds->value("je").toDouble(), 60);
        combo(&w, "ComboBox67")->setEditText("现金");
        combo(&w, "ComboBox68")->setEditText("工行");
        edit(&w, "Edit70")->setText("10");
        w.SpeedButton2Click();
        cj = edit(&w, "Edit6")->text();
        w.SpeedButton60Click();
    };
    receipts->SpeedButton2Click();
    ASSERT_TRUE(cj.startsWith("CJ")) << cj.toStdString() << rec().texts().join('|').toStdString();
    EXPECT_EQ(rec().texts(), QStringList{"审核过后,商品的库存数量将会相应的增加,单据将不能修改与删除,真的要审核吗?"});
    EXPECT_EQ(rows("select djbh, ckbh, ckmc, wldwbh, trim_scale(ze)::text, trim_scale(cxyje)::text,"
                   " trim_scale(yje)::text, sfsh, cwdh like 'YF%' from sp_cgjhb"),
              QStringList{cj + "=01=主仓库=S01=60=10=10=Y=true"});
    // Stock is kept in bottles, so 60 spread over 24 gives the cost 2.5.
    EXPECT_EQ(stock(), QStringList{"01=24=2.5=24=0"}) << "2 箱 of 12 bottles at 60";
    // jhsl counts in the order line's own unit, so it is 2 and not 24.
    EXPECT_EQ(rows("select spbh, trim_scale(jhsl)::text from sp_cgddjlb order by id"), (QStringList{"G1=2", "G2=0"}));
    EXPECT_EQ(rows("select d.lx, trim_scale(d.ze)::text, d.sfsh, l.dh, trim_scale(l.bckje)::text"
                   " from sp_fkdb d join sp_fkdjlb l on l.djbh = d.djbh where d.djbh = (select cwdh from sp_cgjhb)"),
              QStringList{"应付款=10=Y=" + cj + "=10"});

    // 4. reversed from the list: stock, executed quantity and voucher go back
    rec().clear();
    // Read before the reversal, which clears cwdh; the number is needed for the question and for
    // the check that the voucher is gone.
    const QString yf = value("select cwdh from sp_cgjhb");
    receipts->SpeedButton7Click();
    EXPECT_EQ(rec().texts(), (QStringList{"反审过后,商品的库存数量将会相应的减少,单据将可以修改与删除,真的要反审吗?",
                                          "由于此单据自动生成了已审核的付款单" + yf +
                                              ",反审将会自动删除掉此付款单,真的要反审吗?"}));
    EXPECT_EQ(rows("select sfsh, coalesce(cwdh, ''), trim_scale(yje)::text from sp_cgjhb"), QStringList{"N==0"});
    EXPECT_EQ(stock(), QStringList{"01=0=2.1=0=0"}); // back to nothing at the goods' cost price
    EXPECT_EQ(rows("select spbh, trim_scale(jhsl)::text from sp_cgddjlb order by id"), (QStringList{"G1=0", "G2=0"}));
    EXPECT_EQ(value("select count(*) from sp_fkdb where djbh = '" + yf + "'"), "0");
    // No lines are left at all, since the order's advance voucher has none.
    EXPECT_EQ(value("select count(*) from sp_fkdjlb"), "0");

    // … changed: 3 箱 now, saved and approved again
    rec().clear();
    editWindows = 0;
    inEdit = [&](DocEditWindow &w) {
        EXPECT_EQ(w.lx, "update");
        EXPECT_EQ(w.windowTitle(), "修改采购进货");
        EXPECT_EQ(edit(&w, "Edit6")->text(), cj);
        // The payment typed in survives the reversal, although yje, the sum counted as paid, went
        // back to 0.
        EXPECT_EQ(edit(&w, "Edit70")->text(), "10");
        qv::Dataset *ds = w.lines()->lines();
        ASSERT_EQ(ds->recordCount(), 1);
        setCells(w, {{"sl", 3}});
        w.SpeedButton2Click();
        w.SpeedButton60Click();
    };
    receipts->SpeedButton3Click();
    EXPECT_EQ(editWindows, 1);
    EXPECT_EQ(rec().texts(), QStringList{"审核过后,商品的库存数量将会相应的增加,单据将不能修改与删除,真的要审核吗?"});
    // Same number, new total: 3 at 30 is 90, with 10 paid once.
    EXPECT_EQ(rows("select djbh, trim_scale(ze)::text, trim_scale(yje)::text, sfsh from sp_cgjhb"),
              QStringList{cj + "=90=10=Y"});
    EXPECT_EQ(rows("select trim_scale(sl)::text, yddh from sp_cgjhjlb"), QStringList{"3=" + cd});
    // 36 is 3 箱 of 12, and 90 / 36 is again 2.5. Without the reversal's withdrawal the first 24
    // would still be in it.
    EXPECT_EQ(stock(), QStringList{"01=36=2.5=36=0"});
    // 3, not 5: the first 2 were given back by the reversal.
    EXPECT_EQ(rows("select spbh, trim_scale(jhsl)::text from sp_cgddjlb order by id"), (QStringList{"G1=3", "G2=0"}));
    // Counted by lx because the order's 预付款 voucher is still there.
    EXPECT_EQ(value("select count(*) from sp_fkdb where lx = '应付款'"), "1");
}

// Saved documents reopened: an approved one refuses 修改, 查看 shows it as
// stored, an open one comes back in 修改; 打印 from the window prints through
// its list.
TEST_F(PurchaseCycle, SavedDocumentsReopenLookAndPrint)
{
    // Leaves the requisition approved, which is what 修改 has to refuse.
    const QString sq = requisition();
    rec().clear();
    editWindows = 0;
    requisitions->SpeedButton3Click();
    EXPECT_EQ(rec().texts(), QStringList{"审核过的单据不能修改!"});
    EXPECT_EQ(editWindows, 0);

    inEdit = [&](DocEditWindow &w) {
        EXPECT_EQ(w.lx, "look");
        EXPECT_EQ(w.windowTitle(), "查看采购申请");
        EXPECT_EQ(edit(&w, "Edit6")->text(), sq);
        EXPECT_EQ(edit(&w, "Edit2")->text(), "李四");
        EXPECT_EQ(edit(&w, "Edit4")->text(), "大华公司");
        EXPECT_EQ(edit(&w, "Edit25")->text(), "采购部");
        EXPECT_EQ(w.lines()->lines()->recordCount(), 2);
        EXPECT_FALSE(button(&w, "SpeedButton57")->isHidden());
        EXPECT_TRUE(edit(&w, "Edit3")->isReadOnly());
    };
    requisitions->SpeedButton82Click();
    EXPECT_EQ(editWindows, 1);

    // an open order: 修改 shows it for change; 打印 reaches the list's print
    orders = new Tsp_cgddgl_frm;
    QString cd;
    inEdit = [&](DocEditWindow &w) {
        fillParties(w);
        typeGoods(w, "G2", true);
        setCells(w, {{"sl", 4}, {"dj", 2.5}});
        w.SpeedButton2Click();
        cd = edit(&w, "Edit6")->text();
    };
    rec().clear();
    orders->SpeedButton2Click();
    // Saving without approving asks nothing, and the order stays open for 修改.
    ASSERT_EQ(rec().texts(), QStringList{});
    ASSERT_FALSE(cd.isEmpty());

    qv::ReportHost host(nullptr);
    // The report host is a local object behind a global pointer, so the pointer is taken back
    // below before the host goes out of scope.
    qv::setReportHost(&host);
    QStringList printed;
    // Printing raises a dialog that is neither an edit window nor a picker, so it lands here, and
    // the report's texts are collected while it is open.
    onOther = [&](QDialog *) {
        printed = host.frxReport1->prepare().texts();
        return 0;
    };
    inEdit = [&](DocEditWindow &w) {
        EXPECT_EQ(w.lx, "update");
        EXPECT_EQ(edit(&w, "Edit6")->text(), cd);
        EXPECT_EQ(edit(&w, "Edit4")->text(), "大华公司");
        ASSERT_EQ(w.lines()->lines()->recordCount(), 1);
        EXPECT_EQ(w.lines()->lines()->str("spbh"), "G2");
        EXPECT_TRUE(button(&w, "SpeedButton2")->isEnabled());
        // Opens the print dialog from within the edit step, so the hook is entered a second time
        // before this step ends.
        w.SpeedButton9Click();
    };
    orders->SpeedButton3Click();
    qv::setReportHost(nullptr);
    for (const char *t : {"采购订单", "G2", "大华公司"})
        EXPECT_TRUE(printed.contains(QString::fromUtf8(t))) << t << " in " << printed.join('|').toStdString();
    EXPECT_TRUE(printed.contains(cd)) << printed.join('|').toStdString();
}

} // namespace
