// The purchase query dialogs, the source-line pickers (orders into receipts,
// requisitions into orders) and the copy pickers, driven through their
// handlers against a real account set.
#include "purchase_fixture.h"
#include "shell/cur_sz.h"
#include "shell/cur_user.h"
#include "shell/picker_context.h"
#include "support/ui.h"

#include "documents/doc_lines.h"
#include "documents/doc_source_picker.h"
#include "platform/core/paths.h"
#include "platform/core/settings.h"
#include "platform/dataset/dataset.h"
#include "platform/grid/datagrid.h"
#include "purchase/purchase_kinds.h"
#include "purchase/purchase_sources.h"
#include "purchase/sp_cgddgladd.h"
#include "purchase/sp_cgddglfind.h"
#include "purchase/sp_cgddglselect.h"
#include "purchase/sp_cgddglselect_cgdd.h"
#include "purchase/sp_cgddglselectfind.h"
#include "purchase/sp_cgjhgl.h"
#include "purchase/sp_cgjhgladd.h"
#include "purchase/sp_cgjhglfind.h"
#include "purchase/sp_cgjhglselect_cgjh.h"
#include "purchase/sp_cgsqglfind.h"
#include "purchase/sp_cgsqglselect.h"
#include "shell/checked_date_edit.h"
#include "documents/doc_query_dialog.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QToolButton>

#include <functional>
#include <map>
#include <memory>
#include <tuple>

namespace {

using qv::docs::DocQueryDialog;
using Run = std::function<void(const QString &, const QVariantMap &)>;

// --- query dialogs ---------------------------------------------------------------

class PurchaseQueryTest : public PurchaseDb {
protected:
    void SetUp() override
    {
        PurchaseDb::SetUp();
        // Receipts (and one return that no receipt query may list), orders, requisitions.
        run("insert into sp_cgjhb (djbh, kdrq, wldwbh, wldwmc, jbrbh, jbrxm, ckmc, bz, sfsh, sfzf, wldwdh, fkqx, jzfs)"
            " values ('CJ2403310001', timestamp '2024-03-31' + interval '18 hours', 'S1', '大华公司', 'R01', '李四', '主仓库', '100% 纯',"
            " 'Y', 'N', 'D-1', '2024-04-10', '月结'),"
            " ('CJ2404010002', '2024-04-01', 'S2', '小明商店', 'R02', '王五', '门店仓', 'it''s 1203', 'N', 'N',"
            " 'E_2', '2024-05-01', '现金'),"
            " ('CJ2402150003', '2024-02-15', 'S1', '大华公司', 'R01', '李四', '外仓', 'abc', 'Y', 'Y', null, null,"
            " null),"
            " ('CT2403050001', '2024-03-05', 'S1', '大华公司', 'R01', '李四', '主仓库', 'abc', 'Y', 'N', null, null,"
            " null)");
        // CJ2403310001 carries two lines on purpose: a goods number of one line and a goods name
        // of the other must still find the document. Its first line holds the single supplier item
        // number, L-9, that the goods-box cases look for.
        run("insert into sp_cgjhjlb (djbh, spbh, spmc, spgg, wldwlh) values"
            " ('CJ2403310001', 'G1', '可乐', '330ml', 'L-9'), ('CJ2403310001', 'G2', '雪碧', '500ml', null),"
            " ('CJ2404010002', 'G1', '可乐', '330ml', null), ('CJ2402150003', 'G2', '雪碧', '500ml', null),"
            " ('CT2403050001', 'G1', '可乐', '330ml', null)");
        // The three orders cover approved and open, approved and done, and neither. CD0003 has
        // null dates, so a date condition leaves it out, while a query without conditions must
        // still list it.
        run("insert into sp_cgddb (djbh, kdrq, wldwbh, sfsh, sfone, jhdhrq, fkqx) values"
            " ('CD0001', '2024-03-01', 'S1', 'Y', 'N', '2024-03-10', null),"
            " ('CD0002', '2024-03-02', 'S2', 'Y', 'Y', '2024-04-10', '2024-03-20'),"
            " ('CD0003', '2024-03-03', 'S1', 'N', 'N', null, null)");
        // CD0003 gets no lines, so listing the whole table also shows that an order without goods
        // is found.
        run("insert into sp_cgddjlb (djbh, spbh, spmc) values ('CD0001', 'G1', '可乐'), ('CD0002', 'G2', '雪碧')");
        // Department 0101 lies below 01 by its number's prefix and 02 lies outside it. No
        // requisition lines are inserted, which is why asking for goods G1 finds nothing here.
        run("insert into sp_cgsqb (djbh, kdrq, bmbh, bmmc, jhdhrq) values"
            " ('CS0001', '2024-03-01', '01', '采购部', '2024-03-15'), ('CS0002', '2024-03-02', '0101', '采购一组', null),"
            " ('CS0003', '2024-03-03', '02', '仓储部', null)");
    }
};

// A date box counts as a condition when it is ticked, so setting the date alone would not narrow
// the query.
void tickDate(qv::CheckedDateEdit *box, const QDate &d)
{
    box->setDate(d);
    box->setChecked(true);
}

// One query: `fill` sets the boxes of a freshly cleared dialog, and `expected` holds the document
// numbers in result order. The lists are compared whole, so a wrong order fails as well as a wrong
// set.
struct PurchaseQueryCase {
    const char *name;
    const char *family; // "cgjh", "cgdd", "cgsq", "cgddselect"
    std::function<void(DocQueryDialog &)> fill;
    QStringList expected;
};

// Builds the dialog for a family name and hands it the callback that receives the finished SQL and
// its bound values. A name matching none of the three tests gets the requisition dialog, which is
// how "cgsq" is served.
std::unique_ptr<DocQueryDialog> makeDialog(const QString &family, Run run)
{
    if (family == "cgjh")
        return std::make_unique<Tsp_cgjhglfind_frm>(run);
    if (family == "cgdd")
        return std::make_unique<Tsp_cgddglfind_frm>(run);
    if (family == "cgddselect")
        return std::make_unique<Tsp_cgddglselectfind_frm>(run);
    return std::make_unique<Tsp_cgsqglfind_frm>(run);
}

// Each case fills boxes, presses the query button and runs the resulting statement against the
// seeded tables. The return CT2403050001 shares its supplier, staff and warehouse with seeded
// receipts, so it would turn up in several results if the receipt restriction were lost.
TEST_F(PurchaseQueryTest, EachBoxFiltersItsColumnWithBoundValues)
{
    // The receipt CJ2403310001 is dated 18 hours into 31 March. A range ending on mar31 must
    // include it, which a comparison with midnight of that day would not. With apr30 as the last
    // payment date, 2024-04-10 passes, 2024-05-01 does not, and null dates drop out.
    const QDate mar1(2024, 3, 1), mar31(2024, 3, 31), apr30(2024, 4, 30);
    // Expected lists run against insert order, so CJ2402150003 leads despite its early date. Were
    // `_` taken literally, Edit77 would find just E_2; as a wildcard it finds D-1 too, and null
    // numbers stay out. Slashes around warehouse names include them and backslashes exclude them,
    // while "//" names none and so finds nothing. A flag such as X is applied, not ignored. The
    // department condition needs both the code and a visible text: with 01 set but the box empty,
    // all three requisitions come back.
    const QList<PurchaseQueryCase> cases = {
        {"nothing: receipts only, newest first", "cgjh", [](auto &) {},
         {"CJ2402150003", "CJ2404010002", "CJ2403310001"}},
        {"whole last day of the range", "cgjh",
         [&](auto &d) { tickDate(d.dateBox("DateTimePicker1"), mar1), tickDate(d.dateBox("DateTimePicker2"), mar31); }, {"CJ2403310001"}},
        {"open range", "cgjh", [&](auto &d) { tickDate(d.dateBox("DateTimePicker1"), mar1); }, {"CJ2404010002", "CJ2403310001"}},
        {"payment due", "cgjh", [&](auto &d) { tickDate(d.dateBox("DateTimePicker4"), apr30); }, {"CJ2403310001"}},
        // typed % and _ keep their LIKE meaning in the boxes matching part of the text
        {"typed % is a wildcard", "cgjh", [](auto &d) { d.lineEdit("Edit2")->setText("%"); },
         {"CJ2402150003", "CJ2404010002", "CJ2403310001"}},
        {"1%3 finds 1203", "cgjh", [](auto &d) { d.lineEdit("Edit2")->setText("1%3"); }, {"CJ2404010002"}},
        {"typed _ is a wildcard", "cgjh", [](auto &d) { d.lineEdit("Edit77")->setText("_"); },
         {"CJ2404010002", "CJ2403310001"}},
        {"wildcards in a goods box", "cgjh", [](auto &d) { d.lineEdit("Edita04")->setText("L_9"); },
         {"CJ2403310001"}},
        {"quote matched as typed", "cgjh", [](auto &d) { d.lineEdit("Edit2")->setText("'"); }, {"CJ2404010002"}},
        {"supplier", "cgjh", [](auto &d) { d.lineEdit("Edit3")->setText("S1"); }, {"CJ2402150003", "CJ2403310001"}},
        {"supplier name contains", "cgjh", [](auto &d) { d.lineEdit("Edit4")->setText("大华"); },
         {"CJ2402150003", "CJ2403310001"}},
        {"staff number and name", "cgjh", [](auto &d) { d.lineEdit("Edit5")->setText("R02"), d.lineEdit("Edit6")->setText("王五"); },
         {"CJ2404010002"}},
        {"settlement", "cgjh", [](auto &d) { d.comboBox("ComboBox92")->setCurrentText("现金"); }, {"CJ2404010002"}},
        {"approved typed small", "cgjh", [](auto &d) { d.comboBox("ComboBox51")->setCurrentText("y"); },
         {"CJ2402150003", "CJ2403310001"}},
        {"void", "cgjh", [](auto &d) { d.comboBox("ComboBox2")->setCurrentText("Y"); }, {"CJ2402150003"}},
        {"flag other than Y/N", "cgjh", [](auto &d) { d.comboBox("ComboBox51")->setCurrentText("X"); }, {}},
        {"warehouse list include", "cgjh", [](auto &d) { d.comboBox("ComboBox120")->setCurrentText("/主仓库/门店仓/"); },
         {"CJ2404010002", "CJ2403310001"}},
        {"warehouse list exclude", "cgjh", [](auto &d) { d.comboBox("ComboBox120")->setCurrentText("\\主仓库\\门店仓\\"); },
         {"CJ2402150003"}},
        {"one warehouse", "cgjh", [](auto &d) { d.comboBox("ComboBox120")->setCurrentText("主仓库"); }, {"CJ2403310001"}},
        {"list without a name", "cgjh", [](auto &d) { d.comboBox("ComboBox120")->setCurrentText("//"); }, {}},
        {"goods tests met by different lines", "cgjh",
         [](auto &d) { d.lineEdit("Edita01")->setText("G1"), d.lineEdit("Edita02")->setText("雪碧"); }, {"CJ2403310001"}},
        {"goods size and supplier item", "cgjh", [](auto &d) { d.lineEdit("Edita03")->setText("330"), d.lineEdit("Edita04")->setText("L-"); },
         {"CJ2403310001"}},
        {"order planned arrival", "cgdd",
         [&](auto &d) { tickDate(d.dateBox("DateTimePicker5"), mar1), tickDate(d.dateBox("DateTimePicker6"), mar31); }, {"CD0001"}},
        {"order payment due", "cgdd", [&](auto &d) { tickDate(d.dateBox("DateTimePicker3"), mar1); }, {"CD0002"}},
        {"order nothing: the whole table", "cgdd", [](auto &) {}, {"CD0003", "CD0002", "CD0001"}},
        {"picker: not done", "cgddselect", [](auto &d) { d.executionButton(2)->setChecked(true); }, {"CD0003", "CD0001"}},
        {"picker: done and approved", "cgddselect",
         [](auto &d) { d.executionButton(1)->setChecked(true), d.comboBox("ComboBox51")->setCurrentText("Y"); }, {"CD0002"}},
        {"department and those below it", "cgsq", [](auto &d) { d.setCode("Edit25", "01"), d.lineEdit("Edit25")->setText("采购部"); },
         {"CS0002", "CS0001"}},
        {"department shown empty: no condition", "cgsq", [](auto &d) { d.setCode("Edit25", "01"); },
         {"CS0003", "CS0002", "CS0001"}},
        {"requisition goods", "cgsq", [](auto &d) { d.lineEdit("Edita01")->setText("G1"); }, {}},
    };
    // One dialog per family, its boxes emptied before each case.
    QStringList got;
    // `got` and `ran` are captured by reference in the dialogs' callbacks. They are declared
    // before the map, so they outlive the dialogs stored in it.
    bool ran = false;
    std::map<QString, std::unique_ptr<DocQueryDialog>> dialogs;
    for (const PurchaseQueryCase &c : cases) {
        SCOPED_TRACE(c.name);
        // Indexing the map creates an empty slot at a family's first case. The reference lets the
        // new dialog be stored there and found again by later cases.
        auto &dialog = dialogs[QString::fromLatin1(c.family)];
        if (!dialog)
            dialog = makeDialog(c.family, [&](const QString &sql, const QVariantMap &params) {
                // Noting the call separately from the result distinguishes a query that found
                // nothing from one that was never run.
                ran = true;
                got = numbers(sql, params);
            });
        // Boxes keep their contents between queries, so without this the conditions of earlier
        // cases would add up in the reused dialog.
        dialog->clearBoxes();
        // Reset per case; otherwise a refused query would pass on the flag, and perhaps the
        // result, left by the case before.
        ran = false;
        c.fill(*dialog);
        EXPECT_TRUE(dialog->SpeedButton1Click());
        EXPECT_TRUE(ran);
        EXPECT_EQ(got, c.expected);
    }
    // Checked once after the loop: no case may have raised a message, not even those that find
    // nothing.
    EXPECT_EQ(rec().texts(), QStringList{});
}

// Covers the two ways a query ends in false: the dialog rejects the input before running anything,
// or the callback fails while running it. Either way the operator gets one message.
TEST_F(PurchaseQueryTest, MalformedWarehouseListsAndFailuresAreRefused)
{
    // A separator has to open and close the list. These texts have it at the front alone, at the
    // end alone, or in the middle, and none may be taken for a plain warehouse name.
    for (const char *text : {"/主仓库", "主仓库/", "\\主仓库", "A\\B"}) {
        SCOPED_TRACE(text);
        // Cleared in each round so the comparison below sees the message of this text alone.
        rec().clear();
        bool ran = false;
        Tsp_cgjhglfind_frm dialog([&](const QString &, const QVariantMap &) { ran = true; });
        dialog.comboBox("ComboBox120")->setCurrentText(QString::fromUtf8(text));
        EXPECT_FALSE(dialog.SpeedButton1Click());
        EXPECT_FALSE(ran);
        EXPECT_EQ(rec().texts(), QStringList{"入库仓库不规范!"});
    }
    rec().clear();
    // The callback adds a column that does not exist, so opening the dataset fails inside the
    // dialog's own call. The error must stay within SpeedButton1Click() and come out as false plus
    // the general message.
    Tsp_cgddglfind_frm failing([](const QString &sql, const QVariantMap &params) {
        qv::Dataset ds;
        ds.open(qv::conn(), sql + " and no_such_column", params);
    });
    EXPECT_FALSE(failing.SpeedButton1Click());
    EXPECT_EQ(rec().texts(), QStringList{"查询过程中出现错误!"});
}

// Checks which boxes a family has and how they start, then that a second query builds on what the
// first one left in the dialog.
TEST_F(PurchaseQueryTest, BoxesForEachFamilyAndTheyStayBetweenQueries)
{
    // An empty callback is enough here, because this dialog is inspected and never asked to run
    // its query.
    Tsp_cgjhglfind_frm receipt({});
    EXPECT_NE(receipt.comboBox("ComboBox120"), nullptr);
    EXPECT_NE(receipt.lineEdit("Edit77"), nullptr);
    // A box that a family lacks is reported as a null pointer, so code shared between families has
    // to test for it.
    EXPECT_EQ(receipt.dateBox("DateTimePicker5"), nullptr);
    EXPECT_EQ(receipt.executionButton(0), nullptr);
    // the combo lists come from their registers
    EXPECT_EQ(receipt.comboBox("ComboBox120")->count(), 2);
    Tsp_cgsqglfind_frm requisition({});
    EXPECT_NE(requisition.lineEdit("Edit25"), nullptr);
    EXPECT_EQ(requisition.dateBox("DateTimePicker3"), nullptr);
    // The department cannot be typed. That is why the filter cases set its code through setCode()
    // along with the text.
    EXPECT_TRUE(requisition.lineEdit("Edit25")->isReadOnly());

    QStringList got;
    Tsp_cgjhglfind_frm dialog([&](const QString &sql, const QVariantMap &params) { got = numbers(sql, params); });
    // A new dialog starts with its date unticked, so it applies no date condition, though the box
    // already shows the first of a month.
    EXPECT_FALSE(dialog.dateBox("DateTimePicker1")->isChecked());
    EXPECT_EQ(dialog.dateBox("DateTimePicker1")->date().day(), 1);
    dialog.lineEdit("Edit3")->setText("S1");
    dialog.SpeedButton1Click();
    // The supplier from the first query is still in force. S1 alone gives CJ2402150003 and
    // CJ2403310001; asking for documents that are not void then drops the first of them.
    dialog.lineEdit("Edit5")->setText("R01");
    dialog.comboBox("ComboBox2")->setCurrentText("N");
    dialog.SpeedButton1Click();
    EXPECT_EQ(got, QStringList{"CJ2403310001"});
    EXPECT_EQ(dialog.lineEdit("Edit3")->text(), "S1");
    EXPECT_EQ(dialog.runs(), 2);
}

// Runs the query from the list window twice and then closes it unused, to show that the dialog is
// kept with its contents and that the list changes only when a query has run.
TEST_F(PurchaseQueryTest, ListQueryReopensTheListAndKeepsItsDialog)
{
    auto *list = new Tsp_cgjhgl_frm;
    // The unique_ptr owns the window and, through it, the query dialog found among its children.
    // `list` is the plain pointer passed to runListQuery().
    std::unique_ptr<Tsp_cgjhgl_frm> owner(list);
    int shown = 0;
    // The hook stands in for the operator: it receives each modal dialog and its return value is
    // the dialog's result. Dialogs of other types are dismissed with 0.
    rec().onModal = [&](QDialog *d) {
        auto *find = qobject_cast<DocQueryDialog *>(d);
        if (!find)
            return 0;
        ++shown;
        EXPECT_EQ(find->windowTitle(), "查询");
        if (shown == 1)
            find->lineEdit("Edit3")->setText("S1");
        else
            EXPECT_EQ(find->lineEdit("Edit3")->text(), "S1"); // the same dialog, as it was left
        // The hook returns 0 even after pressing the button, yet runListQuery() must give true.
        // Its answer therefore depends on a query having run, not on the dialog's result code.
        find->SpeedButton1Click();
        return 0;
    };
    EXPECT_TRUE(qv::docs::runListQuery<Tsp_cgjhglfind_frm>(list));
    QStringList listed;
    // Reads the rows by index, so the list's current record need not move.
    for (int i = 0; i < list->headerQuery()->recordCount(); ++i)
        listed << list->headerQuery()->valueAt(i, list->headerQuery()->fieldIndex("djbh")).toString();
    EXPECT_EQ(listed, (QStringList{"CJ2402150003", "CJ2403310001"}));
    EXPECT_TRUE(qv::docs::runListQuery<Tsp_cgjhglfind_frm>(list));
    EXPECT_EQ(shown, 2);
    // One child after two openings shows that the second call reused the first dialog instead of
    // adding another.
    EXPECT_EQ(list->findChildren<DocQueryDialog *>().size(), 1);
    // Without the hook nobody presses the query button, so the next call sees a dialog that closes
    // with no query. Clearing it also drops the references to this test's locals.
    rec().onModal = nullptr;
    // closing without a query leaves the list as it was
    EXPECT_FALSE(qv::docs::runListQuery<Tsp_cgjhglfind_frm>(list));
}

// --- source-line pickers -----------------------------------------------------------

class SourcePickerTest : public PurchaseDb {
protected:
    void SetUp() override
    {
        PurchaseDb::SetUp();
        cur_sz.spxjl = 0; // no goods view panel
        // The pickers remember 连续选择 in this file. Removing it before any picker exists keeps a
        // choice saved by an earlier test from changing the starting state.
        QFile::remove(qv::dataFile("RedEZ.ini"));
        // S1 is the supplier on the source documents; S9 is typed into the window beforehand to
        // show that a filled supplier is kept.
        run("insert into sp_wldwb (wldwbh, wldwmc) values ('S1', '大华公司'), ('S9', '九号供应商')");
    }
    void TearDown() override
    {
        // The pickers are released before the base fixture takes down what its own set-up
        // provided.
        qv::purchase::freeSourcePickers();
        PurchaseDb::TearDown();
    }

    /// Source lines carry the goods' names, as saved documents do.
    void nameLines()
    {
        // The names are copied from the goods table by goods number, for every line in the three
        // tables. Call this after saving documents, since lines added later are not covered.
        for (const char *t : {"sp_cgsqjlb", "sp_cgddjlb", "sp_cgjhjlb"})
            run(QStringLiteral("update %1 as l set spmc = s.spmc from sp_spb as s where s.spbh = l.spbh").arg(t));
    }

    /// An approved order of 10 bottles of G1 at 2.5 (discount 1), with supplier terms.
    qint64 approvedOrder(const QString &djbh, const QString &sl = "10", const QString &je = "25")
    {
        const auto ids = saveDoc("sp_cgdd", djbh, {{"G1", "瓶", sl, je}});
        qv::exec(db(),
                 "update sp_cgddb set wldwbh = 'S1', wldwmc = '大华公司', hsl = 13, jzfs = '月结', bbmc = '人民币',"
                 " lxr_bh = 'L1', lxr_xm = '张三', lxr_bm = '采购部', lxr_lxdh = '0571-1', lxr_shouji = '139'"
                 " where djbh = :d",
                 {{"d", djbh}});
        // There is no where clause, so all order lines saved so far get this discount, supplier
        // item and remark, not just those of `djbh`.
        run("update sp_cgddjlb set zk = 1, wldwlh = 'SUP-1', bz = '急'");
        nameLines();
        // An empty text from post() means the approval went through. EXPECT is used because ASSERT
        // cannot return from a function that has a result.
        EXPECT_EQ(post("cgdd_sh", djbh), "");
        return ids[0];
    }

    /// An approved receipt taking `sl` of an order line.
    void receive(const QString &djbh, const QString &order, qint64 line, const QString &sl)
    {
        // The amount repeats the quantity, giving a price of 1, as the callers look at quantities
        // only. The order number and line id are what make the receipt count against the order.
        saveDoc("sp_cgjh", djbh, {{"G1", "瓶", sl, sl, order, line}});
        // A failed ASSERT leaves this helper alone; the calling test carries on.
        ASSERT_EQ(post("cgjh_sh", djbh), "");
    }

    /// The edit window's lines ready for new rows, as the window holds them after 开新单.
    static qv::Dataset *openLines(qv::docs::DocEditWindow &window)
    {
        window.lines()->openEmpty();
        return window.lines()->lines();
    }

    // Reads a line edit or a combo box by object name. A missing widget yields a marker text
    // naming it, so an equality check fails with a readable message instead of following a null
    // pointer.
    static QString box(QWidget &window, const char *name)
    {
        QWidget *w = window.findChild<QWidget *>(name);
        if (auto *e = qobject_cast<QLineEdit *>(w))
            return e->text();
        if (auto *c = qobject_cast<QComboBox *>(w))
            return c->currentText();
        return QStringLiteral("<missing %1>").arg(name);
    }

    /// Opens the picker through the edit window's 其它信息 item `item` and runs `script` in it.
    template <class Picker>
    void inPicker(qv::docs::DocEditWindow &window, const char *item, std::function<void(Picker &)> script)
    {
        bool shown = false;
        rec().onModal = [&](QDialog *d) {
            auto *picker = qobject_cast<Picker *>(d);
            // Dialogs opened from within the script, such as a document window or a query dialog,
            // come through this same hook and are closed at once with 0.
            if (!picker)
                return 0;
            shown = true;
            // The filter must read "N" for as long as the picker is open and be back at "Y" once
            // it has closed, so both moments are checked.
            EXPECT_EQ(partner_filter.wldwlh, "N");
            script(*picker);
            return 0;
        };
        // the item of 其它信息 the window declares, as the operator picks it
        QAction *source = window.lines()->sourceMenu()->findChild<QAction *>(QString::fromLatin1(item));
        ASSERT_NE(source, nullptr) << item;
        source->trigger();
        EXPECT_TRUE(shown);
        EXPECT_EQ(partner_filter.wldwlh, "Y");
        // The hook refers to locals of this call and must not survive it.
        rec().onModal = nullptr;
    }
};

// Follows one order of 10 through two receipts. After 6 are received the picker offers 4, and
// after the other 4 the order counts as done and its line is refused.
TEST_F(SourcePickerTest, RemainingQuantityOfAPartlyReceivedOrderBecomesALinkedLine)
{
    const qint64 line = approvedOrder("CD2612010001");
    receive("CJ2612010001", "CD2612010001", line, "6");

    Tsp_cgjhgladd_frm window("add");
    qv::Dataset *lines = openLines(window);
    ASSERT_TRUE(lines->isOpen());
    inPicker<Tsp_cgddglselect_frm>(window, "N2", [&](Tsp_cgddglselect_frm &p) {
        EXPECT_EQ(p.windowTitle(), "采购订单管理");
        ASSERT_EQ(p.ADOQuery1.recordCount(), 1);
        EXPECT_EQ(p.ClientDataSet1.text("hssl"), "4");
        EXPECT_EQ(p.ClientDataSet1.text("jhsl"), "6");
        // With 连续选择 unticked, taking a line closes the picker as accepted; ticked, the picker
        // would stay open for more.
        p.CheckBox1->setChecked(false);
        p.SpeedButton55Click();
        EXPECT_EQ(p.result(), QDialog::Accepted);
    });
    ASSERT_EQ(lines->recordCount(), 1);
    lines->first();
    EXPECT_EQ(lines->str("spbh"), "G1");
    EXPECT_EQ(lines->num("sl"), 4);
    EXPECT_EQ(lines->num("je"), 10); // 4 × 1 × 2.5
    EXPECT_EQ(lines->str("yddh"), "CD2612010001");
    // The line id is stored next to the order number, so the new receipt line points at one exact
    // order line.
    EXPECT_EQ(lines->value("ydid").toLongLong(), line);
    EXPECT_EQ(lines->str("wldwlh"), "SUP-1");
    EXPECT_EQ(lines->str("bz"), "急");
    // the empty supplier was filled from the order, the order's terms win
    EXPECT_EQ(box(window, "Edit3"), "S1");
    EXPECT_EQ(box(window, "Edit91"), "13");
    EXPECT_EQ(box(window, "ComboBox92"), "月结");
    EXPECT_EQ(box(window, "ComboBox93"), "人民币");
    EXPECT_EQ(box(window, "ComboBox51"), "张三[L1]");
    EXPECT_EQ(box(window, "Edit58"), "0571-1");
    EXPECT_EQ(rec().texts(), QStringList{});

    // Once the rest is received the order is done and no longer offered.
    receive("CJ2612010002", "CD2612010001", line, "4");
    // Approving the second receipt set this flag: 6 + 4 reaches the 10 ordered.
    EXPECT_EQ(value("select sfone from sp_cgddb where djbh = 'CD2612010001'"), "Y");
    inPicker<Tsp_cgddglselect_frm>(window, "N2", [&](Tsp_cgddglselect_frm &p) {
        EXPECT_EQ(p.ADOQuery1.recordCount(), 0);
        p.SpeedButton10Click(); // 未完成
        EXPECT_EQ(p.ADOQuery1.recordCount(), 0);
        p.SpeedButton1Click(); // 全部
        EXPECT_EQ(p.ADOQuery1.recordCount(), 1);
        // 省略已完成 refuses the finished line by its goods number
        p.SpeedButton55Click();
    });
    EXPECT_EQ(rec().texts(),
              QStringList{"选中的商品编号为G1的商品已经完成了,如要选择这条数据,请去掉省略已完成选择框!"});
    // The refused line added nothing, so the line taken the first time is still alone.
    EXPECT_EQ(lines->recordCount(), 1);
}

TEST_F(SourcePickerTest, TakeAllSkipsFinishedLinesAndKeepsAFilledSupplier)
{
    // `ids` follows the order of the lines given, so ids[1] is the G2 line that the receipt below
    // uses up completely.
    const auto ids = saveDoc("sp_cgdd", "CD2612010001", {{"G1", "瓶", "10", "25"}, {"G2", "瓶", "3", "6"}});
    // These two updates touch every row and run before CD2612010002 is saved, so that order gets
    // neither the supplier nor the discount.
    run("update sp_cgddb set wldwbh = 'S1', hsl = 13");
    run("update sp_cgddjlb set zk = 1");
    ASSERT_EQ(post("cgdd_sh", "CD2612010001"), "");
    saveDoc("sp_cgjh", "CJ2612010001", {{"G2", "瓶", "3", "6", "CD2612010001", ids[1]}});
    ASSERT_EQ(post("cgjh_sh", "CJ2612010001"), "");
    saveDoc("sp_cgdd", "CD2612010002", {{"G1", "瓶", "1", "1"}}); // saved, not approved
    nameLines();

    Tsp_cgjhgladd_frm window("add");
    qv::Dataset *lines = openLines(window);
    // A supplier different from the order's S1 is entered first. It must stay, and the order's
    // terms must then be left out as well.
    window.findChild<QLineEdit *>("Edit3")->setText("S9");
    inPicker<Tsp_cgddglselect_frm>(window, "N2", [&](Tsp_cgddglselect_frm &p) {
        p.SpeedButton66Click(); // 最近: every order
        ASSERT_EQ(p.ADOQuery1.recordCount(), 2);
        ASSERT_TRUE(p.ADOQuery1.locate("djbh", {"CD2612010002"}));
        // Taking all lines of an order that is not approved is refused with a message and adds
        // nothing.
        p.SpeedButton2Click();
        EXPECT_EQ(rec().last(), "此单据还没有审核!");
        ASSERT_TRUE(p.ADOQuery1.locate("djbh", {"CD2612010001"}));
        // 省略已完成 is still ticked, so only G1 comes over; G2 has 3 of 3 received.
        p.SpeedButton2Click();
        // without 省略已完成 the finished line comes with 0
        p.CheckBox2->setChecked(false);
        p.ClientDataSet1.last();
        p.SpeedButton55Click();
    });
    // One line came from taking all and one from taking the last line singly. Three would mean the
    // finished line had not been skipped.
    ASSERT_EQ(lines->recordCount(), 2);
    lines->first();
    EXPECT_EQ(lines->str("spbh"), "G1");
    EXPECT_EQ(lines->num("sl"), 10); // nothing received: the order's own quantity and amount
    EXPECT_EQ(lines->num("je"), 25);
    lines->next();
    EXPECT_EQ(lines->str("spbh"), "G2");
    EXPECT_EQ(lines->num("sl"), 0);
    EXPECT_EQ(lines->num("je"), 0);
    EXPECT_EQ(box(window, "Edit3"), "S9");
    // 13 is the value set on the order above, so finding it here would mean the terms were copied
    // despite the other supplier.
    EXPECT_NE(box(window, "Edit91"), "13");
    EXPECT_EQ(rec().texts(), QStringList{"此单据还没有审核!"});
}

TEST_F(SourcePickerTest, DoneMarksTheLockedRowOnlyWhenItIsStillOpen)
{
    approvedOrder("CD2612010001");
    approvedOrder("CD2612010002");
    Tsp_cgjhgladd_frm window("add");
    openLines(window);
    // A second connection plays the other workstation, because a row lock does not hold up the
    // session that took it.
    QSqlDatabase other = openSecond("other");
    inPicker<Tsp_cgddglselect_frm>(window, "N2", [&](Tsp_cgddglselect_frm &p) {
        ASSERT_EQ(p.ADOQuery1.recordCount(), 2);
        // marked done by another workstation since the list was read
        ASSERT_TRUE(p.ADOQuery1.locate("djbh", {"CD2612010001"}));
        qv::exec(other, "update sp_cgddb set sfone = 'Y' where djbh = 'CD2612010001'");
        // The state is checked in the database before the question is asked. The operator sees the
        // message alone, and the row on screen keeps its old "N" because the list is not read
        // again.
        p.SpeedButton12Click();
        EXPECT_EQ(rec().last(), "此单据已经处于完成状态了!");
        EXPECT_EQ(p.ADOQuery1.str("sfone"), "N");

        // locked by another workstation: the update gives up and changes nothing
        ASSERT_TRUE(p.ADOQuery1.locate("djbh", {"CD2612010002"}));
        // The lock taken by "for update" lasts until the transaction ends, so it is held across
        // the click and released by the rollback.
        ASSERT_TRUE(other.transaction());
        qv::exec(other, "select 1 from sp_cgddb where djbh = 'CD2612010002' for update");
        // The short timeout makes the blocked statement fail instead of waiting for a lock that
        // this same thread would have to release. Setting it to 0 afterwards turns the limit off
        // again.
        qv::exec(db(), "set lock_timeout = '100ms'");
        p.SpeedButton12Click();
        EXPECT_EQ(rec().last(), qv::kMsgDatabaseBusy);
        other.rollback();
        qv::exec(db(), "set lock_timeout = 0");
        EXPECT_EQ(value("select sfone from sp_cgddb where djbh = 'CD2612010002'"), "N");

        // One refusal is queued and used up by the next click, which must change nothing. The
        // click after that finds no queued answer and goes through.
        rec().answers = {false};
        p.SpeedButton12Click();
        EXPECT_EQ(value("select sfone from sp_cgddb where djbh = 'CD2612010002'"), "N");
        p.SpeedButton12Click();
        EXPECT_EQ(value("select sfone from sp_cgddb where djbh = 'CD2612010002'"), "Y");
        EXPECT_EQ(p.ADOQuery1.str("sfone"), "Y"); // the row stays, shown done
        EXPECT_EQ(p.ADOQuery1.recordCount(), 2);
    });
    // The question appears three times: for the locked, the declined and the accepted attempt. The
    // first click asked nothing, as the order was already done.
    EXPECT_EQ(rec().texts(), (QStringList{"此单据已经处于完成状态了!", "真的要标识此单据为完成状态吗?",
                                          qv::kMsgDatabaseBusy, "真的要标识此单据为完成状态吗?",
                                          "真的要标识此单据为完成状态吗?"}));
}

// Copying reproduces a document instead of drawing on what is left of it. The source receipt is
// not approved, and one of its lines is linked to an order; neither fact may affect the copy.
TEST_F(SourcePickerTest, CopyPickerCopiesOwnQuantitiesWithoutLinksAndNeverOffersReturns)
{
    const qint64 line = approvedOrder("CD2612010001");
    saveDoc("sp_cgjh", "CJ2612010001", {{"G1", "瓶", "6", "15", "CD2612010001", line}, {"G2", "瓶", "2", "3"}});
    // The return lies in the same table as the receipts, so the picker has to keep it out of its
    // opening list, its full list and its query.
    saveDoc("sp_cgjh", "CT2612010001", {{"G1", "瓶", "-1", "-2.5"}});
    run("update sp_cgjhb set wldwbh = 'S1', jzfs = '现金' where djbh = 'CJ2612010001'");
    nameLines();

    Tsp_cgjhgladd_frm window("add");
    qv::Dataset *lines = openLines(window);
    inPicker<Tsp_cgjhglselect_cgjh_frm>(window, "N6", [&](Tsp_cgjhglselect_cgjh_frm &p) {
        EXPECT_EQ(p.windowTitle(), "采购进货管理");
        // There is no approve button and no 省略已完成 box on this picker, so both pointers are null
        // and shared code must test them.
        EXPECT_EQ(p.SpeedButton60, nullptr);
        EXPECT_EQ(p.CheckBox2, nullptr);
        ASSERT_EQ(p.ADOQuery1.recordCount(), 1); // the saved receipt, not the return
        p.SpeedButton1Click();
        EXPECT_EQ(p.ADOQuery1.recordCount(), 1);
        p.SpeedButton2Click();
        // its query dialog keeps to receipts whatever is asked
        p.SpeedButton5Click();
        auto *find = qobject_cast<DocQueryDialog *>(p.queryDialog());
        ASSERT_NE(find, nullptr);
        find->lineEdit("Edit1")->setText("CT2612010001");
        find->SpeedButton1Click();
        EXPECT_EQ(p.ADOQuery1.recordCount(), 0);
    });
    ASSERT_EQ(lines->recordCount(), 2);
    lines->first();
    EXPECT_EQ(lines->num("sl"), 6);
    EXPECT_EQ(lines->num("je"), 15);
    // The first source line did carry an order link. It must not be copied, or the new receipt
    // would count against that order a second time.
    EXPECT_TRUE(lines->str("yddh").isEmpty());
    EXPECT_TRUE(lines->value("ydid").isNull());
    EXPECT_EQ(box(window, "Edit3"), "S1");
    EXPECT_EQ(box(window, "ComboBox92"), "现金");
}

TEST_F(SourcePickerTest, RequisitionLinesGoIntoTheOrderAndTheCopyOrderPickerSharesItsChoiceSetting)
{
    // 5 are requested for 7.5, which makes the price 1.5. With 2 already ordered, 3 remain, giving
    // an amount of 3 × 1 × 1.5 = 4.5.
    const auto ids = saveDoc("sp_cgsq", "CS2612010001", {{"G2", "瓶", "5", "7.5"}});
    run("update sp_cgsqb set sfsh = 'Y', wldwbh = 'S1'");
    run("update sp_cgsqjlb set zk = 1, ddsl = 2");
    nameLines();

    Tsp_cgddgladd_frm window("add");
    qv::Dataset *lines = openLines(window);
    // The picker is matched by its base class, so the script works through members shared by the
    // source pickers.
    inPicker<qv::docs::SourcePicker>(window, "N2", [&](qv::docs::SourcePicker &p) {
        EXPECT_EQ(p.windowTitle(), "采购申请管理");
        EXPECT_EQ(p.ClientDataSet1.text("hssl"), "3");
        p.SpeedButton55Click();
        // 连续选择 stays ticked: the picker stays open; unticked, it is remembered
        EXPECT_EQ(p.result(), 0);
    });
    ASSERT_EQ(lines->recordCount(), 1);
    lines->first();
    EXPECT_EQ(lines->num("sl"), 3);
    EXPECT_EQ(lines->num("je"), 4.5);
    EXPECT_EQ(lines->str("yddh"), "CS2612010001");
    EXPECT_EQ(lines->value("ydid").toLongLong(), ids[0]);

    // 连续选择 of the order-lines picker and of the copy-from order picker is one setting
    {
        Tsp_cgddglselect_frm orders;
        EXPECT_TRUE(orders.CheckBox1->isChecked());
        EXPECT_TRUE(orders.CheckBox2->isChecked());
        orders.CheckBox1->setChecked(false);
        // setChecked() is followed by the handler itself, and the file is read after both. The
        // inner block ends before the second picker is built, so the two share the setting through
        // the file alone.
        orders.CheckBox1Click();
    }
    EXPECT_EQ(qv::readIni(qv::dataFile("RedEZ.ini"), "cgddgl", "bs"), "0");
    Tsp_cgddglselect_cgdd_frm copies;
    EXPECT_FALSE(copies.CheckBox1->isChecked());
}

// Covers approving from the picker, opening the source document from it, and what decides whether
// the approve button and the discount columns show.
TEST_F(SourcePickerTest, ApproveLookAndTheRightBehindApprove)
{
    saveDoc("sp_cgdd", "CD2612010001", {{"G1", "瓶", "2", "5"}});
    nameLines();
    Tsp_cgjhgladd_frm window("add");
    openLines(window);
    inPicker<Tsp_cgddglselect_frm>(window, "N2", [&](Tsp_cgddglselect_frm &p) {
        EXPECT_TRUE(p.SpeedButton60->isVisibleTo(&p)); // operator 00000
        p.SpeedButton66Click();
        ASSERT_EQ(p.ADOQuery1.recordCount(), 1);
        p.SpeedButton60Click();
        // Approval has to reach both the table and the row on display, so the operator sees the
        // new state without reloading.
        EXPECT_EQ(value("select sfsh from sp_cgddb where djbh = 'CD2612010001'"), "Y");
        EXPECT_EQ(p.ADOQuery1.str("sfsh"), "Y");
        p.SpeedButton82Click();
        // The order's edit window was opened modally and dismissed by the hook; the recorder's
        // list of class names is what proves it.
        EXPECT_TRUE(rec().modalClasses.contains("Tsp_cgddgladd_frm")) << rec().modalClasses.join(',').toStdString();
        // With the query closed there is no current order, so the second click must end in a
        // message instead of opening a window.
        p.ADOQuery1.close();
        p.SpeedButton82Click();
    });
    EXPECT_EQ(rec().last(), "没有要查看的数据!");

    // 审核 shows by the order and requisition windows' own approval codes,
    // not by the lists' 审核
    cur_user.czybh = "00001";
    // Each row pairs a rights text with the expected button on the order picker and on the
    // requisition picker. The first row grants neither; the other two grant one each, so a mix-up
    // between the families would show.
    for (const auto &[rights, order, requisition] :
         {std::tuple{"04a2f1k5z_2/04a1f1k5z_2/", false, false}, std::tuple{"73i7l0b8p_2/", true, false},
          std::tuple{"68l2b3g6h_2/", false, true}}) {
        cur_user.czyqx = QString::fromLatin1(rights);
        Tsp_cgddglselect_frm orders;
        EXPECT_EQ(orders.SpeedButton60->isVisibleTo(&orders), order) << rights;
        Tsp_cgsqglselect_frm requisitions;
        EXPECT_EQ(requisitions.SpeedButton60->isVisibleTo(&requisitions), requisition) << rights;
    }
    // a family whose discount is switched off shows no discount columns
    cur_user.czyqx = QString();
    // Inserted before the picker is built, so the columns can be checked right after construction.
    // Both grids, headers and lines, must hide the discount.
    run("insert into sp_kdszb (gjz, mc, bt, sz) values ('cgsqgl_zk', '折扣', 'N', '1')");
    Tsp_cgsqglselect_frm requisitions;
    EXPECT_FALSE(requisitions.SpeedButton60->isVisibleTo(&requisitions));
    EXPECT_FALSE(requisitions.DBGridEh1->columnByField("zk")->isVisible());
    EXPECT_FALSE(requisitions.DBGridEh2->columnByField("zk")->isVisible());
    EXPECT_EQ(requisitions.DBGridEh2->frozenColumns(), 2);
    // The operator is global state, so it is set back for the tests that follow.
    cur_user.czybh = "00000";
}

// --- the quantity rule -------------------------------------------------------------

TEST(TakenQuantity, RemainderOwnOrNothing)
{
    // takenQuantity() receives no settings as arguments, so the global ones are put back to their
    // defaults to keep earlier tests from influencing the results.
    cur_sz = Tsp_sz{};
    // The inputs are QVariant because a discount may be null, as one case needs; the last two
    // members are the expected quantity and amount.
    struct Case {
        QVariant sl, hssl, je, zk, dj;
        double newSl, newJe;
    };
    // The remainder is held between 0 and the ordered quantity: 12 left of 10 gives 10, and -2
    // gives 0. A real remainder is priced again, as in 6 × 0.9 × 2.5 = 13.5. In the last case both
    // factors are rounded before multiplying: 3.33 × 3.33 = 11.0889, so 11.09, whereas rounding
    // only the product of 3.333 × 3.333 would give 11.11.
    const QList<Case> cases = {
        {10, 10, 25, 1, 2.5, 10, 25},             // nothing received: its own values
        {10, 6, 25, 0.9, 2.5, 6, 13.5},           // the remainder, priced again
        {10, 6, 25, QVariant(), 2.5, 6, 0},       // no discount: no amount
        {10, 12, 25, 1, 2.5, 10, 25},             // more left than ordered: its own values
        {10, -2, 25, 1, 2.5, 0, 0},               // more received than ordered
        {10, 3.333, 33.33, 1, 3.333, 3.33, 11.09}, // rounded: 3.33 × 1 × 3.33
    };
    for (const Case &c : cases) {
        const auto got = qv::docs::takenQuantity(c.sl, c.hssl, c.je, c.zk, c.dj);
        // The remaining quantity labels a failure because it differs from case to case. The
        // comparison allows for the last bits of a double.
        EXPECT_DOUBLE_EQ(got.sl.toDouble(), c.newSl) << c.hssl.toString().toStdString();
        EXPECT_DOUBLE_EQ(got.je.toDouble(), c.newJe) << c.hssl.toString().toStdString();
    }
}

} // namespace
