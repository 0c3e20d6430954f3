// The windows around stock adjustments (KM) and transfers (KB): line entry
// in the edit windows (signs and the amount rule), the settings windows, the
// query dialogs and the line import. The account set is the stock
// documents' (warehouses 主仓库 01 and 门店仓 02, goods G1 and G2) with two
// adjustment reasons.
#include "stock_fixture.h"
#include "shell/cur_sz.h"
#include "support/sheets.h"
#include "support/ui.h"

#include "documents/doc_import.h"
#include "documents/doc_query_dialog.h"
#include "documents/doc_settings_dialog.h"
#include "stock/sp_djdr_kctz.h"
#include "stock/sp_djdr_spdb.h"
#include "stock/sp_kctzgl.h"
#include "stock/sp_kctzgladd.h"
#include "stock/sp_kctzglfind.h"
#include "stock/sp_kctzglsz.h"
#include "stock/sp_spdbgl.h"
#include "stock/sp_spdbgladd.h"
#include "stock/sp_spdbglfind.h"
#include "stock/sp_spdbglsz.h"

#include "platform/report/report.h"
#include "shell/sp_report_services.h"

#include "shell/checked_date_edit.h"

#include <QCheckBox>
#include <QLabel>
#include <QRadioButton>
#include <QToolButton>

#include <algorithm>

#include <functional>

namespace {

// One fixture serves both kinds of document. A test keeps its cases in a table with a transfer
// flag and runs the same steps on either window, so a difference between adjustment and transfer
// shows up as a different expected value.
class StockAdjustWindows : public StockMoveDb {
protected:
    void SetUp() override
    {
        StockMoveDb::SetUp();
        // The two reasons are the values the settings and query cases type into ComboBox13.
        // Warehouse 04 has a Latin name because the settings test needs a name that exists in two
        // letter cases, which the Chinese names cannot give.
        run("insert into sp_kctzyyb (kctzyy) values ('盘点差异'), ('损坏');"
            "insert into sp_ckb (ckbh, ckmc) values ('04', 'Shop')");
    }
    // Builds a fresh edit window and hands its ownership to the caller. The base type is enough
    // for the tests, which reach the boxes by object name and the lines through lines().
    std::unique_ptr<qv::docs::DocEditWindow> window(bool transfer)
    {
        if (transfer)
            return addWindow<Tsp_spdbgladd_frm>();
        return addWindow<Tsp_kctzgladd_frm>();
    }
};

// A line typed into either window: the transfer refuses a negative
// quantity, price or amount at its post with the line's own texts, the
// adjustment keeps a negative quantity; the amount is the rounded quantity
// times the rounded price (1.005 × 2.004 → 1.01 × 2 = 2.02).
TEST_F(StockAdjustWindows, LineSignsAndTheAmountRule)
{
    // One typed value and its outcome. A case fills either refusal or line, and the first
    // character of refusal decides which branch below is checked.
    struct Case {
        const char *name;
        bool transfer;
        const char *field;
        const char *typed;
        const char *refusal; ///< "" when the line posts
        const char *line;    ///< sl=dj=je after the post
    };
    const Case cases[] = {
        {"TransferNegativeQuantity", true, "sl", "-1", "必须为不能小于零的小数类型的数量!", ""},
        {"TransferNegativePrice", true, "dj", "-1", "必须为不能小于零的小数类型的单价!", ""},
        {"TransferNegativeAmount", true, "je", "-1", "必须为不能小于零的小数类型的金额!", ""},
        {"AdjustmentNegativeQuantity", false, "sl", "-3", "", "-3=2=-6"},
        {"AdjustmentNegativePrice", false, "dj", "-1", "必须为不能小于零的小数类型的单价!", ""},
        {"TransferAmountOfTheRoundedFigures", true, "sl", "1.005", "", "1.01=2=2.02"},
        {"AdjustmentAmountOfTheRoundedFigures", false, "sl", "1.005", "", "1.01=2=2.02"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto w = window(c.transfer);
        qvtest::child<QComboBox>(w.get(), "ComboBox120")->setEditText("主仓库");
        qv::docs::DocLines *l = w->lines();
        l->codeBox()->setText("G1");
        l->SpeedButton7Click();
        qv::Dataset *ds = l->lines();
        // The code box and the button must have produced exactly one line, since the edits below
        // go to the first row. A failure here leaves the whole test, so later cases do not run.
        ASSERT_EQ(ds->recordCount(), 1);
        ds->first();
        ds->edit();
        const QString field = QString::fromLatin1(c.field);
        // The price goes in before the typed field. In the price cases the -1 then overwrites
        // 2.004, and in the quantity cases 2.004 stays and is rounded to 2, so a typed -3 gives -3
        // × 2 = -6.
        if (field != QLatin1String("je")) // a typed amount stands alone
            ds->setValue("dj", "2.004");
        ds->setValue(field, QString::fromLatin1(c.typed));
        // Messages from opening the window and picking the goods are dropped here, so what is read
        // below comes from the post.
        rec().clear();
        const bool posted = l->postPending();
        // Only the end of the message is compared, so it may carry other text in front. The
        // refused row is still being edited, and cancel drops it before the window is destroyed at
        // the end of the pass.
        if (*c.refusal) {
            EXPECT_FALSE(posted);
            EXPECT_TRUE(rec().last().endsWith(QString::fromUtf8(c.refusal))) << rec().last().toStdString();
            ds->cancel();
            continue;
        }
        EXPECT_TRUE(posted) << rec().texts().join('|').toStdString();
        EXPECT_EQ(ds->str("sl") + "=" + ds->str("dj") + "=" + ds->str("je"), QString::fromLatin1(c.line));
    }
}

// The settings windows: each of the seven rows written, all back at their
// defaults deletes them; the adjustment keeps a negative quantity after its
// question, the transfer refuses one and one warehouse in both boxes.
TEST_F(StockAdjustWindows, SettingsRoundTrip)
{
    // Reads the stored settings of one window as key=flag=value. Both prefixes are seven
    // characters long, so substr from 8 leaves the bare key. A null value shows as ~ and so
    // differs from an empty one, and ordering by id makes the order of writing part of the
    // expectation.
    auto keys = [this](const char *prefix) {
        return rows(QStringLiteral("select substr(gjz, 8) || '=' || bt || '=' || coalesce(sz, '~') from sp_kdszb"
                                   " where gjz like '%1%' order by id")
                        .arg(QLatin1String(prefix)));
    };
    struct Case {
        const char *name;
        bool transfer;
        const char *prefix;
        const char *second;       ///< the box after the warehouse
        const char *secondValue;
        QStringList written;
    };
    // The expected rows follow from the first pass below: R01 is typed with CheckBox1 ticked,
    // hence jbr=Y. CheckBox13 is ticked for the adjustment alone, so kctzyy has Y while the
    // transfer's rkckmc has N. The 2 of sl is typed into Edit92, and the last three rows come from
    // the radio buttons.
    const Case cases[] = {
        {"Adjustment", false, "kctzgl_", "ComboBox13", "损坏",
         {"jbr=Y=R01", "ckmc=N=主仓库", "kctzyy=Y=损坏", "sl=N=2", "dj=N=2", "gbwz=N=2", "bcwdjh=N=1"}},
        {"Transfer", true, "spdbgl_", "ComboBox121", "门店仓",
         {"jbr=Y=R01", "ckmc=N=主仓库", "rkckmc=N=门店仓", "sl=N=2", "dj=N=2", "gbwz=N=2", "bcwdjh=N=1"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each pass builds a new dialog, so what it shows was read back from the database and not
        // left over in the boxes. The return type is spelled out because the two branches make
        // pointers of different types, which a lambda cannot deduce.
        auto dialog = [&c]() -> std::unique_ptr<qv::docs::DocSettingsDialog> {
            if (c.transfer)
                return std::make_unique<Tsp_spdbglsz_frm>();
            return std::make_unique<Tsp_kctzglsz_frm>();
        };
        {
            rec().clear();
            auto dlg = dialog();
            dlg->FormShow();
            EXPECT_TRUE(dlg->radioButton("RadioButton6")->isChecked()); // 商品零售价
            EXPECT_EQ(dlg->checkBox("CheckBox3"), nullptr);             // no partner
            dlg->checkBox("CheckBox1")->setChecked(true);
            if (!c.transfer)
                dlg->checkBox("CheckBox13")->setChecked(true);
            dlg->lineEdit("Edit1")->setText("R01");
            dlg->comboBox("ComboBox120")->setEditText("主仓库");
            dlg->comboBox(QString::fromLatin1(c.second))->setEditText(QString::fromUtf8(c.secondValue));
            dlg->lineEdit("Edit92")->setText("2");
            dlg->radioButton("RadioButton2")->setChecked(true);
            dlg->radioButton("RadioButton9")->setChecked(true);
            dlg->radioButton("RadioButton10")->setChecked(true);
            dlg->SpeedButton1Click();
            EXPECT_EQ(rec().texts(), QStringList{"数据保存成功!"});
        }
        EXPECT_EQ(keys(c.prefix), c.written);
        {
            rec().clear();
            auto dlg = dialog();
            dlg->FormShow();
            // The value saved by the first dialog has to appear in the second before anything is
            // changed, which proves the loading half of the round trip.
            EXPECT_EQ(dlg->comboBox(QString::fromLatin1(c.second))->currentText(), QString::fromUtf8(c.secondValue));
            dlg->checkBox("CheckBox1")->setChecked(false);
            if (!c.transfer)
                dlg->checkBox("CheckBox13")->setChecked(false);
            dlg->lineEdit("Edit1")->clear();
            for (const char *box : {"ComboBox120", c.second})
                dlg->comboBox(QString::fromLatin1(box))->setEditText(QString());
            // A quantity of 0 counts as the default, like an empty box, so its row is deleted and
            // not stored as 0.
            dlg->lineEdit("Edit92")->setText("0");
            dlg->radioButton("RadioButton6")->setChecked(true);
            dlg->radioButton("RadioButton8")->setChecked(true);
            dlg->radioButton("RadioButton12")->setChecked(true);
            dlg->SpeedButton1Click();
            EXPECT_EQ(rec().texts(), QStringList{"数据保存成功!"});
        }
        EXPECT_EQ(keys(c.prefix), QStringList{});

        rec().clear();
        // This dialog stays open over several saves. A refused save must leave it usable, because
        // the next values are typed into the same boxes.
        auto dlg = dialog();
        dlg->FormShow();
        if (c.transfer) {
            // one warehouse in both boxes, also in another letter case
            for (const auto &[out, in] : {std::pair{"主仓库", "主仓库"}, std::pair{"Shop", "shop"}}) {
                rec().clear();
                dlg->comboBox("ComboBox120")->setEditText(QString::fromUtf8(out));
                dlg->comboBox("ComboBox121")->setEditText(QString::fromUtf8(in));
                dlg->SpeedButton1Click();
                EXPECT_EQ(rec().texts(), QStringList{"出库仓库与入库仓库不能为相同的仓库!"}) << in;
                EXPECT_EQ(keys(c.prefix), QStringList{});
            }
            // Both boxes are emptied so that the refusal of equal warehouses cannot hide the
            // refusal of the negative quantity that is tested next.
            dlg->comboBox("ComboBox120")->setEditText(QString());
            dlg->comboBox("ComboBox121")->setEditText(QString());
            rec().clear();
        }
        dlg->lineEdit("Edit92")->setText("-5");
        // The answer has to be queued before the click, because the adjustment asks its question
        // during the save. The transfer gives its refusal as the only message.
        rec().answers = {false};
        dlg->SpeedButton1Click();
        if (c.transfer) {
            EXPECT_EQ(rec().texts(), QStringList{"数量不能小于零!"});
            EXPECT_EQ(keys(c.prefix), QStringList{});
            continue;
        }
        // Answering no must write nothing. The second click repeats the save with yes and stores
        // the quantity alone, since every other box still holds its default and so gets no row.
        EXPECT_EQ(questions(), QStringList{"输入的数量为负数,代表商品出库,是否真的要保存?"});
        EXPECT_EQ(keys(c.prefix), QStringList{});
        rec().clear();
        rec().answers = {true};
        dlg->SpeedButton1Click();
        EXPECT_EQ(keys(c.prefix), QStringList{"sl=N=-5"});
    }
}

// The query dialogs: header conditions only, the warehouses and reasons as
// value or list, a malformed list refused with its box's caption, and
// half-open dates.
TEST_F(StockAdjustWindows, QueryConditionsOnARealDatabase)
{
    // KM0002 at 23:00 on 31 March and KM0003 at midnight on 1 April lie on either side of the end
    // of March. A range up to 31 March must take in the first and leave out the second. KM0003
    // also has no staff, so the staff conditions meet null columns.
    run("insert into sp_kctzb (djbh, kdrq, ckbh, ckmc, kctzyy, jbrbh, jbrxm) values"
        " ('KM0001', '2024-03-01 10:00', '01', '主仓库', '盘点差异', 'R01', '张三'),"
        " ('KM0002', '2024-03-31 23:00', '02', '门店仓', '损坏', 'R02', '李四'),"
        " ('KM0003', '2024-04-01 00:00', '01', '主仓库', '损坏', null, null);"
        "insert into sp_spdbb (djbh, kdrq, ckbh, ckmc, rkckbh, rkckmc) values"
        " ('KB0001', '2024-03-01', '01', '主仓库', '02', '门店仓'),"
        " ('KB0002', '2024-03-02', '02', '门店仓', '01', '主仓库');");
    using Dialog = qv::docs::DocQueryDialog;
    // A case fills the dialog through a function, so one table can hold text, list and date
    // conditions. The default of refusal lets the cases that run their query leave it out.
    struct Case {
        const char *name;
        bool transfer;
        std::function<void(Dialog &)> fill;
        QStringList expected; ///< empty with `refusal`
        const char *refusal = "";
    };
    // Makes a fill step for a box that may be a line edit or a combo box: the line edit is looked
    // up first, and the combo box is used when there is none. The pointers are captured by value
    // and stay valid because the callers pass string literals.
    auto text = [](const char *box, const char *t) {
        return [box, t](Dialog &d) {
            if (QLineEdit *e = d.lineEdit(QString::fromLatin1(box)))
                e->setText(QString::fromUtf8(t));
            else
                d.comboBox(QString::fromLatin1(box))->setEditText(QString::fromUtf8(t));
        };
    };
    auto dates = [](QDate from, QDate to) {
        return [from, to](Dialog &d) {
            for (const auto &[box, date] : {std::pair{"DateTimePicker1", from}, std::pair{"DateTimePicker2", to}}) {
                d.dateBox(box)->setDate(date);
                d.dateBox(box)->setChecked(true);
            }
        };
    };
    const QList<Case> cases = {
        {"nothing", false, [](Dialog &) {}, {"KM0003", "KM0002", "KM0001"}},
        {"number", false, text("Edit1", "KM0002"), {"KM0002"}},
        {"staff number", false, text("Edit5", "R01"), {"KM0001"}},
        {"staff name", false, text("Edit6", "李四"), {"KM0002"}},
        {"reason", false, text("ComboBox13", "损坏"), {"KM0003", "KM0002"}},
        {"reasons left out", false, text("ComboBox13", "\\损坏\\"), {"KM0001"}},
        {"malformed reason list", false, text("ComboBox13", "/损坏"), {}, "库存调整原因不规范!"},
        {"warehouse list", false, text("ComboBox120", "/门店仓/主仓库/"), {"KM0003", "KM0002", "KM0001"}},
        {"malformed warehouse list", false, text("ComboBox120", "/主仓库"), {}, "调整仓库不规范!"},
        {"March, its last day whole", false, dates(QDate(2024, 3, 1), QDate(2024, 3, 31)), {"KM0002", "KM0001"}},
        {"issuing warehouse", true, text("ComboBox120", "门店仓"), {"KB0002"}},
        {"receiving warehouse", true, text("ComboBox121", "门店仓"), {"KB0001"}},
        {"receiving warehouses left out", true, text("ComboBox121", "\\主仓库\\"), {"KB0001"}},
        {"malformed issuing list", true, text("ComboBox120", "\\主仓库"), {}, "出库仓库不规范!"},
        {"malformed receiving list", true, text("ComboBox121", "/门店仓"), {}, "入库仓库不规范!"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        rec().clear();
        QStringList got;
        bool ran = false;
        // The dialog hands its SQL and parameters to this callback, which runs them on the test
        // database. The ran flag is needed because a refused query and a query without matches
        // both leave got empty.
        Dialog::Run run = [&](const QString &sql, const QVariantMap &params) {
            ran = true;
            got = numbers(sql, params);
        };
        std::unique_ptr<Dialog> d;
        if (c.transfer)
            d = std::make_unique<Tsp_spdbglfind_frm>(run);
        else
            d = std::make_unique<Tsp_kctzglfind_frm>(run);
        // The boxes are emptied first so that the conditions of a case are the only ones, and the
        // case that fills nothing gets all three adjustments.
        d->clearBoxes();
        // the boxes in their tab order: number, remark, warehouse, reason or receiving warehouse, staff, flags, dates
        QStringList order;
        // The focus chain is a ring, so the walk ends when it comes back to the dialog. Unnamed
        // widgets and those named qt_ are inner parts of Qt's own controls and would disturb the
        // order. Date boxes and flags are neither line edits nor combo boxes, so they do not
        // appear in the compared string.
        for (QWidget *w = d->nextInFocusChain(); w && w != d.get(); w = w->nextInFocusChain())
            if (!w->objectName().isEmpty() && !w->objectName().startsWith(QLatin1String("qt_"))
                && (qobject_cast<QLineEdit *>(w) || qobject_cast<QComboBox *>(w)) && !order.contains(w->objectName()))
                order << w->objectName();
        EXPECT_EQ(order.join(','), QString::fromLatin1(c.transfer
                                                           ? "Edit1,Edit2,ComboBox120,ComboBox121,Edit5,Edit6,ComboBox51,ComboBox2"
                                                           : "Edit1,Edit2,ComboBox120,ComboBox13,Edit5,Edit6,ComboBox51,ComboBox2"));
        c.fill(*d);
        const bool ok = d->SpeedButton1Click();
        // A refusal has to come before the query: the callback must not have run at all, and the
        // message names the box at fault.
        if (*c.refusal) {
            EXPECT_FALSE(ok);
            EXPECT_FALSE(ran);
            EXPECT_EQ(rec().texts(), QStringList{QString::fromUtf8(c.refusal)});
        } else {
            EXPECT_TRUE(ok) << rec().texts().join('|').toStdString();
            EXPECT_EQ(got, c.expected);
        }
    }
}

// The line import, all or nothing: the adjustment keeps a negative quantity,
// the transfer refuses the workbook; figures are rounded to their formats
// (2.345 × 1.115 → 2.35 × 1.12 = 2.63); a "记录数" row ends the rows.
TEST_F(StockAdjustWindows, ImportAllOrNothing)
{
    const QStringList titles{"商品编号", "商品名称", "单位", "数量", "单价", "备注", "条码"};
    struct Case {
        const char *name;
        bool transfer;
        QList<QStringList> rows;
        QStringList messages;
        QStringList lines; ///< spbh=sl=dj=je
    };
    // Titles take row 1 of the sheet, so the second data row is reported as row 3. In the refused
    // case the valid G2 comes first and must still not arrive, which proves that nothing is kept.
    // In the last case the same kind of negative row stands after the count row and is never
    // reached.
    const QList<Case> cases = {
        {"AdjustmentKeepsANegativeQuantity", false,
         {{"G1", "", "", "-2", "3", "", ""}, {"G2", "", "", "2.345", "1.115", "", ""}},
         {"数据导入成功!"},
         {"G1=-2=3=-6", "G2=2.35=1.12=2.63"}},
        {"TransferRefusesANegativeQuantity", true,
         {{"G2", "", "", "2.345", "1.115", "", ""}, {"G1", "", "", "-2", "3", "", ""}},
         {"Excel表的第3行:数量不能小于零!"},
         {}},
        {"TransferReadsUpToTheCountRow", true,
         {{"G2", "", "", "2.345", "1.115", "", ""}, {"记录数", "", "", "", "", "", ""}, {"G1", "", "", "-2", "", "", ""}},
         {"数据导入成功!"},
         {"G2=2.35=1.12=2.63"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = qvtest::writeBook(m_home + "/lines.xls", titles, c.rows);
        // Cleared before the window is built, so the comparison of messages below also fails if
        // opening the window or the import dialog says anything.
        rec().clear();
        auto w = window(c.transfer);
        qvtest::child<QComboBox>(w.get(), "ComboBox120")->setEditText("主仓库");
        std::unique_ptr<qv::docs::DocImportDialog> dlg;
        if (c.transfer)
            dlg = std::make_unique<Tsp_djdr_spdb_frm>();
        else
            dlg = std::make_unique<Tsp_djdr_kctz_frm>();
        // The dialog writes into the lines of the edit window. It is declared after w and
        // therefore destroyed first, while its target still exists.
        dlg->setTarget(w->lines()->pickTarget(1));
        dlg->FormShow();
        dlg->RadioButton1->setChecked(true);
        dlg->CheckBox2->setChecked(true);
        dlg->Edit20->setText(path);
        dlg->SpeedButton1Click();
        EXPECT_EQ(rec().texts(), c.messages);
        QStringList got;
        qv::Dataset *ds = w->lines()->lines();
        // Read from the window's own line table, in its order, so both the values and the sequence
        // of the workbook rows are checked.
        for (ds->first(); !ds->eof(); ds->next())
            got << ds->str("spbh") + "=" + ds->str("sl") + "=" + ds->str("dj") + "=" + ds->str("je");
        EXPECT_EQ(got, c.lines);
    }
}

// The edit windows' header: the warehouse captions red, the adjustment's
// hint, and a warehouse picker that reloads both warehouse lists of the
// transfer (a warehouse added meanwhile shows in both).
TEST_F(StockAdjustWindows, HeaderCaptionsHintAndWarehouseLists)
{
    struct Case {
        const char *name;
        bool transfer;
        QStringList required;
        const char *hint; ///< text of Label2, "" without one
        QStringList reloaded; ///< boxes listing 后仓 after 选择 of SpeedButton120
    };
    const Case cases[] = {
        {"Adjustment", false, {"ComboBox120"}, "数量填入正值代表增加库存,负值代表减少库存", {"ComboBox120"}},
        {"Transfer", true, {"ComboBox120", "ComboBox121"}, "", {"ComboBox120", "ComboBox121"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The previous case has inserted warehouse 03. It must be gone before the window loads its
        // lists, otherwise finding it later would not prove a reload.
        run("delete from sp_ckb where ckbh = '03'");
        auto w = window(c.transfer);
        for (const QString &box : c.required)
            EXPECT_TRUE(w->isRequired(box)) << box.toStdString();
        // The transfer may have no such label at all. The null string used then compares equal to
        // the empty expected text.
        auto *hint = w->findChild<QLabel *>(QStringLiteral("Label2"));
        EXPECT_EQ(hint ? hint->text() : QString(), QString::fromUtf8(c.hint));

        run("insert into sp_ckb (ckbh, ckmc) values ('03', '后仓')");
        // Returning 0 stands for closing the picker without a choice, so the lists must reload
        // even when nothing was picked. The hook is taken away right after the click so that it
        // cannot answer a later dialog.
        rec().onModal = [](QDialog *) { return 0; }; // the picker closed without a choice
        w->pickerClick(QStringLiteral("SpeedButton120"));
        rec().onModal = nullptr;
        QStringList listing;
        // ComboBox121 is skipped where the window has none, so the adjustment is expected to list
        // ComboBox120 alone.
        for (const char *box : {"ComboBox120", "ComboBox121"})
            if (auto *combo = w->findChild<QComboBox *>(QString::fromLatin1(box)))
                if (combo->findText(QStringLiteral("后仓")) >= 0)
                    listing << QString::fromLatin1(box);
        EXPECT_EQ(listing, c.reloaded);
    }
}

// 上一笔 onto a row of another kind closes the window with the kind's word.
TEST_F(StockAdjustWindows, PreviousRowOfAnotherKind)
{
    // Apart from the number both rows are alike, so the number is what marks AA0001 as another
    // kind. It sorts before KM2612140001, which makes it the previous row once the cursor stands
    // on the last one.
    run("insert into sp_kctzb (djbh, kdrq, ckbh, ckmc) values ('AA0001', '2026-12-14', '01', '主仓库'),"
        " ('KM2612140001', '2026-12-14', '01', '主仓库')");
    // The window keeps a plain pointer to this dataset. Declared before the window, it outlives
    // it.
    qv::Dataset header;
    header.open(db(), "select * from sp_kctzb order by djbh");
    header.last();
    auto w = std::make_unique<Tsp_kctzgladd_frm>(QStringLiteral("look"));
    w->lx = QStringLiteral("look");
    w->ADOQuery_gd_temp = &header;
    ASSERT_TRUE(w->FormShow()) << rec().texts().join('|').toStdString();
    rec().clear();
    w->SpeedButton57Click();
    EXPECT_EQ(rec().texts(), QStringList{"上一笔不是库存调整单!"});
}

// The lists: their print and export items, and 打印 of a transfer with both
// warehouses and the lines' total in capital figures (YMemo88).
TEST_F(StockAdjustWindows, ListPrintAndExports)
{
    cur_sz.sptp = 1;
    Tsp_kctzgl_frm adjustments;
    EXPECT_EQ(adjustments.N60->text(), "库存调整打印");
    EXPECT_EQ(adjustments.N63->text(), "库存调整商品信息(无默认图)");
    EXPECT_EQ(adjustments.N64->text(), "库存调整商品信息(有默认图)");

    // The header total of 12.5 agrees with its lines, 4 × 3 = 12 and 1 × 0.5 = 0.5. It must print
    // both as 12.50 and in capitals as 壹拾贰元伍角, that is 12 yuan and 5 jiao.
    run("insert into sp_spdbb (djbh, kdrq, ckbh, ckmc, rkckbh, rkckmc, ze) values"
        " ('KB2612140001', '2026-12-14', '01', '主仓库', '02', '门店仓', 12.5);"
        "insert into sp_spdbjlb (djbh, spbh, spmc, spdwmc, sl, dj, je) values"
        " ('KB2612140001', 'G1', '可乐', '瓶', 4, 3, 12), ('KB2612140001', 'G2', '雪碧', '瓶', 1, 0.5, 0.5)");
    Tsp_spdbgl_frm list;
    EXPECT_EQ(list.N63->text(), "商品调拨商品信息(无默认图)");
    EXPECT_EQ(list.N64->text(), "商品调拨商品信息(有默认图)");
    list.SpeedButton66Click();
    // Puts the cursor on the transfer to be printed. The assertion stands before the report host
    // is registered, so a failure that leaves the test here cannot leave a registered pointer to a
    // local object behind.
    ASSERT_TRUE(list.headerQuery()->locate("djbh", {"KB2612140001"}));
    qv::ReportHost host(nullptr);
    qv::setReportHost(&host);
    QStringList texts;
    // The report is read inside the hook, while the print dialog is open, and its texts are copied
    // out for the checks after the click.
    rec().onModal = [&](QDialog *) {
        texts = host.frxReport1->prepare().texts();
        return 0;
    };
    list.N60Click();
    rec().onModal = nullptr;
    // The host is a local object, so its registration is withdrawn before it goes out of scope.
    qv::setReportHost(nullptr);
    // Each text has to occur somewhere inside a printed item, so captions or units printed in the
    // same item do not matter.
    for (const char *t : {"商品调拨单", "KB2612140001", "主仓库", "门店仓", "可乐", "12.50", "壹拾贰元伍角"})
        EXPECT_TRUE(std::any_of(texts.begin(), texts.end(),
                                [t](const QString &x) { return x.contains(QString::fromUtf8(t)); }))
            << t << " in " << texts.join('|').toStdString();
}

// The header boxes in their tab order: date, staff, warehouse, reason or
// receiving warehouse, then the number and the remark.
TEST_F(StockAdjustWindows, HeaderTabOrder)
{
    for (const bool transfer : {false, true}) {
        auto w = window(transfer);
        // The window is shown and pending events are processed first, so the order is read from
        // the window as a user would meet it.
        w->show();
        qvtest::pump();
        // One list covers both windows: a box that a window lacks never turns up in its focus
        // chain. Widgets outside the list are passed over, so only the relative order of the
        // header boxes is fixed here.
        const QStringList boxes{"DateTimePicker1", "Edit1", "Edit2", "ComboBox120", "ComboBox13", "ComboBox121", "Edit6", "Edit10"};
        QStringList seen;
        for (QWidget *x = w->nextInFocusChain(); x && x != w.get(); x = x->nextInFocusChain())
            if (boxes.contains(x->objectName()) && !seen.contains(x->objectName()))
                seen << x->objectName();
        EXPECT_EQ(seen.join(','), QString::fromLatin1(transfer ? "DateTimePicker1,Edit1,Edit2,ComboBox120,ComboBox121,Edit6,Edit10"
                                                               : "DateTimePicker1,Edit1,Edit2,ComboBox120,ComboBox13,Edit6,Edit10"));
    }
}

} // namespace
