// The sales order's settings window, query dialog, order-copy picker and
// line import, and the quotation query dialog, on a real database.
#include "sales/sales_fixture.h"
#include "shell/cur_sz.h"
#include "shell/picker_context.h"
#include "support/sheets.h"
#include "support/ui.h"

#include "documents/doc_lines.h"
#include "platform/dataset/dataset.h"
#include "platform/excel/xls_writer.h"
#include "sales/sp_djdr_xsdd.h"
#include "sales/sp_xsbjglfind.h"
#include "sales/sp_xsddgladd.h"
#include "sales/sp_xsddglfind.h"
#include "sales/sp_xsddglselect_xsdd.h"
#include "sales/sp_xsddglsz.h"
#include "shell/checked_date_edit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>

#include <functional>
#include <memory>

namespace {

// Runs the order and quotation dialogs on a real database and compares what they store, ask for or
// hand over with exact expected lists. The settings dialog writes rows that an order window opened
// later reads for its new lines; the query dialogs pass their SQL and parameters to a callback;
// the copy picker and the import put lines into an open order window. Messages collect in rec(),
// so a test that expects a second exact list clears it first. Settings must be stored before the
// window that is to use them opens.
class SalesOrderDialogs : public SalesDb {
protected:
    void SetUp() override
    {
        SalesDb::SetUp();
        // Set after the base set-up, so nothing done there can replace the zero.
        cur_sz.spxjl = 0;
    }
    // A null sz or cs comes back as "~", which keeps it apart from an empty text. A row reads like
    // "xsddgl_dj=N=5=~", and the sort by gjz makes whole lists comparable.
    QStringList orderRows() { return rows("select gjz, bt, coalesce(sz, '~'), coalesce(cs, '~') from sp_kdszb"
                                          " where gjz like 'xsddgl%' order by gjz"); }
    std::unique_ptr<Tsp_xsddgladd_frm> window()
    {
        // A failed FormShow is reported with EXPECT, because ASSERT cannot be used in a function
        // that returns a value.
        auto w = std::make_unique<Tsp_xsddgladd_frm>("add");
        w->lx = "add";
        EXPECT_TRUE(w->FormShow());
        return w;
    }
};

TEST_F(SalesOrderDialogs, SettingsAtTheirDefaultsLeaveNoRow)
{
    // These rows are loaded into the boxes: dj 6 checks RadioButton6 and cw 1 ticks CheckBox53.
    // Once CheckBox53 is cleared, all three settings stand at their defaults.
    setting("dj", "N", "6");
    setting("sl", "N", "0");
    setting("cw", "N", "1");
    Tsp_xsddglsz_frm dlg;
    dlg.FormShow();
    EXPECT_TRUE(dlg.radioButton("RadioButton6")->isChecked());
    EXPECT_TRUE(dlg.checkBox("CheckBox53")->isChecked());
    EXPECT_EQ(dlg.checkBox("CheckBox3")->text(), "客户");
    EXPECT_EQ(dlg.radioButton("RadioButton24")->text(), "优先使用客户折扣");
    EXPECT_EQ(dlg.radioButton("RadioButton20"), nullptr); // no stock price
    dlg.checkBox("CheckBox53")->setChecked(false);
    // Saving has to delete as well as write: three rows existed before the click and none may
    // remain after it.
    dlg.SpeedButton1Click();
    EXPECT_EQ(rec().texts(), QStringList{"数据保存成功!"});
    EXPECT_EQ(orderRows(), QStringList{});

    // a customer default checked with the customer's texts
    Tsp_xsddglsz_frm again;
    again.FormShow();
    again.lineEdit("Edit3")->setText("K02");
    // The success text of the first save is still recorded; without the clear the exact comparison
    // below would see two messages.
    rec().clear();
    again.SpeedButton1Click();
    EXPECT_EQ(rec().texts(), QStringList{"这个客户编号已经被停用,不能再用!"});
}

// A save writes only the columns its rows set: ticking 联系人 stores its
// flag and leaves the row's stored value and parameter as they were.
TEST_F(SalesOrderDialogs, SaveKeepsTheColumnsARowDoesNotSet)
{
    // Both sz and cs are filled beforehand, so a save that wrote nulls into them would show as "~"
    // below.
    setting("lxr", "N", "张三", "p");
    Tsp_xsddglsz_frm dlg;
    dlg.FormShow();
    dlg.checkBox("CheckBox4")->setChecked(true);
    dlg.SpeedButton1Click();
    EXPECT_EQ(rec().texts(), QStringList{"数据保存成功!"});
    EXPECT_EQ(rows("select bt || '=' || coalesce(sz, '~') || '=' || coalesce(cs, '~') from sp_kdszb where gjz = 'xsddgl_lxr'"),
              QStringList{"Y=张三=p"});
}

// 统一折扣为 writes its discount; a new line takes it, a goods never
// discounted keeps 1.
TEST_F(SalesOrderDialogs, UniformDiscountReachesNewLinesButNeverDiscountedGoods)
{
    {
        Tsp_xsddglsz_frm dlg;
        dlg.FormShow();
        dlg.radioButton("RadioButton22")->setChecked(true);
        // setChecked does not emit clicked, so the button's handler is called by hand before the
        // discount is typed.
        dlg.RadioButton22Click();
        dlg.lineEdit("Edit22")->setText("0.85");
        dlg.radioButton("RadioButton5")->setChecked(true);
        dlg.SpeedButton1Click();
        ASSERT_EQ(rec().texts(), QStringList{"数据保存成功!"});
    }
    // The discount setting uses both value columns: sz holds the choice, 2, and cs the discount,
    // 0.85. The price source needs only sz, so its cs stays null.
    EXPECT_EQ(orderRows(), (QStringList{"xsddgl_dj=N=5=~", "xsddgl_zk=Y=2=0.85"}));
    // With sppfj at 4 for all goods, a dj of 4 on both lines shows that price source 5 reads this
    // column.
    run("update sp_spb set sppfj = 4");
    auto w = window();
    qv::docs::DocLines *l = w->lines();
    for (const char *g : {"G1", "G2"}) {
        l->codeBox()->setText(g);
        l->SpeedButton7Click();
    }
    qv::Dataset *ds = l->lines();
    ds->first();
    EXPECT_EQ(ds->str("spbh") + "=" + ds->str("dj") + "=" + ds->str("zk"), "G1=4=0.85");
    ds->next();
    EXPECT_EQ(ds->str("spbh") + "=" + ds->str("dj") + "=" + ds->str("zk"), "G2=4=1");
}

// The order and quotation query dialogs: each condition alone on a few
// documents, the quotation dialog's main path (customer name, a typed y for
// 审核, the whole last day of its range, goods on a line) in one run.
TEST_F(SalesOrderDialogs, QueryConditionsOnARealDatabase)
{
    // The times sit on both sides of a month's end: XD0002 at 23:00 on 31 March must fall within
    // an end date of that day, XD0003 at midnight must not. The doubled apostrophe stores a single
    // one, which the search for "O'N" then has to carry through the query.
    run("insert into sp_xsddb (djbh, kdrq, wldwbh, wldwmc, wldwdh, fkqx, sfsh, sfone) values"
        " ('XD0001', '2024-03-01 10:00', 'K01', 'O''Neil %商店', 'A-1', '2024-03-31 18:00', 'Y', 'N'),"
        " ('XD0002', '2024-03-31 23:00', 'K03', '远方客户', 'B-2', null, 'Y', 'Y'),"
        " ('XD0003', '2024-04-01 00:00', 'K01', 'ONeil', null, null, 'N', 'N')");
    // XD0001 holds G1 on two lines, so a query that simply joined the lines would list the order
    // twice.
    run("insert into sp_xsddjlb (djbh, spbh, spmc, wldwlh) values ('XD0001', 'G1', '可乐', 'L-9'),"
        " ('XD0001', 'G1', '可乐', null), ('XD0003', 'G2', '雪碧', null)");
    // BJ0004 matches BJ0001 in goods, approval and period, and only its sfzf of Y sets it apart.
    run("insert into sp_xsbjb (djbh, kdrq, wldwbh, wldwmc, bz, sfsh, sfzf) values"
        " ('BJ0001', '2024-03-01 10:00', 'K01', 'O''Neil %商店', '首单', 'Y', 'N'),"
        " ('BJ0002', '2024-03-31 23:00', 'K03', '远方客户', null, 'Y', 'N'),"
        " ('BJ0003', '2024-04-01 00:00', 'K01', 'ONeil', null, 'N', 'N'),"
        " ('BJ0004', '2024-03-15 09:00', 'K01', 'ONeil', null, 'Y', 'Y')");
    run("insert into sp_xsbjjlb (djbh, spbh, spmc, spgg, wldwlh) values ('BJ0001', 'G1', '可乐', '500ml', 'L-9'),"
        " ('BJ0002', 'G2', '雪碧', null, null), ('BJ0003', 'G1', '可乐', null, null), ('BJ0004', 'G1', '可乐', null, null)");
    using Dialog = qv::docs::DocQueryDialog;
    enum class Which { Orders, OrderPicker, Quotations };
    struct Case {
        const char *name;
        Which which;
        std::function<void(Dialog &)> fill;
        QStringList expected;
    };
    // The check mark comes last, so the box ends up checked whatever setting the date does to it.
    auto tick = [](qv::CheckedDateEdit *box, const QDate &d) {
        box->setDate(d);
        box->setChecked(true);
    };
    // Lists are compared in order. BJ0004 comes first among the quotations although its kdrq is
    // earlier than those of BJ0002 and BJ0003, so the rows are not sorted by kdrq. Letter case
    // does not matter in the order number conditions: "b" finds B-2 and "xd0003" finds XD0003.
    const QList<Case> cases = {
        {"nothing", Which::Orders, [](Dialog &) {}, {"XD0003", "XD0002", "XD0001"}},
        {"apostrophe in a name", Which::Orders, [](Dialog &d) { d.lineEdit("Edit4")->setText("O'N"); }, {"XD0001"}},
        {"typed % keeps its meaning", Which::Orders, [](Dialog &d) { d.lineEdit("Edit4")->setText("O%l"); },
         {"XD0003", "XD0001"}},
        {"end date alone", Which::Orders, [&](Dialog &d) { tick(d.dateBox("DateTimePicker2"), QDate(2024, 3, 31)); },
         {"XD0002", "XD0001"}},
        {"delivery deadline", Which::Orders,
         [&](Dialog &d) { tick(d.dateBox("DateTimePicker3"), QDate(2024, 3, 31)); }, {"XD0001"}},
        {"goods on some line, each order once", Which::Orders, [](Dialog &d) { d.lineEdit("Edita01")->setText("G1"); },
         {"XD0001"}},
        {"customer article number", Which::Orders, [](Dialog &d) { d.lineEdit("Edita04")->setText("L-"); },
         {"XD0001"}},
        {"customer order number", Which::Orders, [](Dialog &d) { d.lineEdit("Edit67")->setText("b"); }, {"XD0002"}},
        {"number in capitals", Which::Orders, [](Dialog &d) { d.lineEdit("Edit1")->setText("xd0003"); }, {"XD0003"}},
        {"done only", Which::OrderPicker, [](Dialog &d) { d.executionButton(1)->setChecked(true); }, {"XD0002"}},
        {"open only", Which::OrderPicker, [](Dialog &d) { d.executionButton(2)->setChecked(true); },
         {"XD0003", "XD0001"}},
        {"quotations: nothing, newest first", Which::Quotations, [](Dialog &) {},
         {"BJ0004", "BJ0003", "BJ0002", "BJ0001"}},
        {"quotations: name, typed y, the range's whole last day, goods on a line", Which::Quotations,
         [&](Dialog &d) {
             // The conditions are combined with "and": the name drops BJ0002, the typed y drops
             // BJ0003 and the n drops BJ0004, which leaves BJ0001. The lower-case letters must
             // match the stored capitals.
             d.lineEdit("Edit4")->setText("Neil");
             d.comboBox("ComboBox51")->setEditText("y");
             d.comboBox("ComboBox2")->setEditText("n");
             tick(d.dateBox("DateTimePicker1"), QDate(2024, 3, 1));
             tick(d.dateBox("DateTimePicker2"), QDate(2024, 3, 31));
             d.lineEdit("Edita01")->setText("G1");
         },
         {"BJ0001"}},
        {"quotations: the range's last day", Which::Quotations,
         [&](Dialog &d) {
             // Start and end on the same day still span that whole day, so the quotation of 23:00
             // is found.
             tick(d.dateBox("DateTimePicker1"), QDate(2024, 3, 31));
             tick(d.dateBox("DateTimePicker2"), QDate(2024, 3, 31));
         },
         {"BJ0002"}},
        {"quotations: note, 规格 and article number on a line", Which::Quotations,
         [](Dialog &d) {
             d.lineEdit("Edit2")->setText("首");
             d.lineEdit("Edita03")->setText("500");
             d.lineEdit("Edita04")->setText("L-");
         },
         {"BJ0001"}},
    };
    for (const Case &c : cases) {
        QStringList got;
        // The dialog does not run its query itself; it calls this with the SQL and its parameters.
        // got is declared before the dialog and so outlives it.
        Dialog::Run run = [&](const QString &sql, const QVariantMap &params) { got = numbers(sql, params); };
        std::unique_ptr<Dialog> d;
        switch (c.which) {
        case Which::Orders:
            d = std::make_unique<Tsp_xsddglfind_frm>(run);
            break;
        case Which::OrderPicker:
            d = std::make_unique<Tsp_xsddglselectfind_frm>(run);
            break;
        case Which::Quotations:
            d = std::make_unique<Tsp_xsbjglfind_frm>(run);
            EXPECT_EQ(d->objectName(), "sp_xsbjglfind_frm");
            break;
        }
        // Emptying the boxes before fill removes what the dialog preset, so only the condition
        // under test narrows the result.
        d->clearBoxes();
        c.fill(*d);
        EXPECT_TRUE(d->SpeedButton1Click()) << c.name;
        EXPECT_EQ(got, c.expected) << c.name;
    }
}

TEST_F(SalesOrderDialogs, OrderCopyFillsAnEmptyCustomerOnceAndCopiesOwnLines)
{
    // The first line carries a source document of its own, XB1 with id 7. The copy must not take
    // these over, as the checks on yddh and ydid show.
    saveDoc("sp_xsdd", "XD2612010001", {{"G1", "瓶", "6", "15", "XB1", 7}, {"G2", "瓶", "2", "3"}}, "K03");
    run("update sp_xsddb set jzfs = '现金', lxr_xm = '赵六', lxr_bh = (select id from sp_wldw_lxrb where xm = '赵六'),"
        " sfsh = 'Y'");
    // Despite a chsl of 4 the copied sl is still 6: the copy takes the full quantity, not a
    // remainder of 2.
    run("update sp_xsddjlb set chsl = 4");
    auto w = window();
    w->lines()->openEmpty();
    int shown = 0;
    // copyLines opens the picker modally, so its checks and the selection have to happen in this
    // hook. The counter proves that the picker appeared; otherwise the expectations inside could
    // be skipped unnoticed.
    rec().onModal = [&](QDialog *d) {
        auto *p = qobject_cast<Tsp_xsddglselect_xsdd_frm *>(d);
        if (!p)
            return 0;
        ++shown;
        EXPECT_EQ(partner_filter.wldwlh, "N");
        EXPECT_EQ(p->windowTitle(), "销售订单管理");
        p->SpeedButton2Click(); // 选中全部
        return 0;
    };
    w->kind().copyLines(w.get());
    // the customer is already there: the second copy leaves it
    run("update sp_xsddb set wldwbh = 'K01', jzfs = '月结'");
    w->kind().copyLines(w.get());
    // The hook holds a reference to the local counter and must not stay installed after the test
    // ends.
    rec().onModal = nullptr;
    EXPECT_EQ(shown, 2);
    qv::Dataset *lines = w->lines()->lines();
    // Two lines copied twice give four: a repeated copy appends and does not merge equal goods.
    ASSERT_EQ(lines->recordCount(), 4);
    lines->first();
    EXPECT_EQ(lines->num("sl"), 6);
    EXPECT_EQ(lines->num("je"), 15);
    EXPECT_TRUE(lines->str("yddh").isEmpty());
    EXPECT_TRUE(lines->value("ydid").isNull());
    EXPECT_EQ(w->headerValue("wldwbh"), "K03");
    EXPECT_EQ(w->headerValue("wldwmc"), "远方客户");
    EXPECT_EQ(w->headerValue("jzfs"), "现金");
    EXPECT_TRUE(w->headerValue("lxr_xm").startsWith("赵六["));
}

TEST_F(SalesOrderDialogs, OrderImportIsAllOrNothing)
{
    auto w = window();
    qv::Dataset *lines = w->lines()->lines();
    // A line entered by hand comes first, so the test can tell a refused import, which leaves one
    // line, from one that cleared or partly filled the order.
    w->lines()->codeBox()->setText("G2");
    w->lines()->SpeedButton7Click();
    const QStringList titles{"商品编号", "商品名称", "单位", "数量", "单价", "折扣", "备注", "条码"};
    auto sheet = [&](const QList<QStringList> &rows) { return qvtest::writeBook(m_home + "/lines.xls", titles, rows); };
    // A new dialog serves each import. The choices are made after FormShow, so they have the last
    // word over what it loads.
    auto import = [&](const QString &path) {
        Tsp_djdr_xsdd_frm dlg;
        dlg.setTarget(w->lines()->pickTarget(1)); // the window's lines, priced as the window prices
        dlg.FormShow();
        dlg.RadioButton1->setChecked(true);
        dlg.CheckBox2->setChecked(false); // prices from the order's price source
        dlg.CheckBox3->setChecked(true);
        dlg.Edit20->setText(path);
        dlg.SpeedButton1Click();
    };
    import(sheet({{"G1", "", "", "2", "", "1", "", ""}, {"G1", "", "", "-1", "", "", "", ""}}));
    // Rows are counted as in the sheet, titles included: the titles are row 1, the good line row 2
    // and the quantity of -1 row 3. The good line is not kept either.
    EXPECT_EQ(rec().texts(), QStringList{"Excel表的第3行:数量不能小于零!"});
    EXPECT_EQ(lines->recordCount(), 1);
    rec().clear();
    import(sheet({{"G1", "", "", "2", "", "1", "", ""}, {"G1", "", "箱", "1", "", "0.5", "", ""}}));
    EXPECT_EQ(rec().texts(), QStringList{"数据导入成功!"});
    ASSERT_EQ(lines->recordCount(), 3);
    // The first record is the G2 line entered by hand; the next is the first imported one, whose
    // price cell was empty.
    lines->first();
    lines->next();
    EXPECT_EQ(lines->str("spbh") + "=" + lines->str("dj"), "G1=3.5"); // the retail price, source 6
}

} // namespace
