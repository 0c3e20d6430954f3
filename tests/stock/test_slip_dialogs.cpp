// The dialogs around the slips and production receipts: the settings window
// and what it writes per kind, the list's query dialog on seeded slips, and
// the Excel import of lines into an edit window (all or nothing). The
// account set is the stock documents' with a department tree and a stopped
// handler.
#include "stock_fixture.h"
#include "support/query_cases.h"
#include "support/sheets.h"
#include "support/ui.h"

#include "documents/doc_import.h"
#include "documents/doc_list_window.h"
#include "documents/doc_query_dialog.h"
#include "documents/doc_settings_dialog.h"
#include "platform/core/paths.h"
#include "platform/core/settings.h"
#include "stock/slips.h"

#include <QCheckBox>
#include <QRadioButton>

#include <functional>

namespace {

using qv::docs::DocSettingsDialog;
using qv::stock::Slip;

class SlipDialogs : public StockMoveDb {
protected:
    void SetUp() override
    {
        StockMoveDb::SetUp();
        // The code of 一组 begins with that of 车间, which puts it below that department; R02 is the
        // stopped handler, and Shop has letters whose case can differ. The base class has to run
        // first, as these inserts need its database.
        run("insert into sp_bmb (bmbh, bmmc) values ('00000001', '车间'), ('000000010001', '一组'), ('00000002', '仓储');"
            "insert into sp_ryb (rybh, ryxm, ryty) values ('R02', '王五', 'Y');"
            "insert into sp_ckb (ckbh, ckmc) values ('04', 'Shop')");
    }
    // The tests pick kinds by position, so slips() must keep materials at 0, production at 2 and
    // usage at 3.
    static const Slip &slip(int i) { return qv::stock::slips()[size_t(i)]; }
    static const Slip &materials() { return slip(0); }
    static const Slip &production() { return slip(2); }
    static const Slip &usage() { return slip(3); }
    static qv::docs::DocFamily family(const Slip &s) { return qv::stock::slipFamily(s); }

    /// The settings rows of a key prefix, "item=mc=bt=sz" in the order written.
    QStringList settingRows(const char *prefix)
    {
        // Both %1 places take the prefix, and the % left after the second is LIKE's wildcard. With
        // lydgl_ the key lydgl_jbr is cut to jbr, and a null sz prints as empty, so a row can end
        // in =.
        return rows(QStringLiteral("select substr(gjz, length('%1') + 1) || '=' || mc || '=' || bt || '='"
                                   " || coalesce(sz, '') from sp_kdszb where gjz like '%1%' order by id")
                        .arg(QLatin1String(prefix)));
    }
};

// The settings window of each kind, one use per case: what 确定 writes or
// refuses, rows back at their defaults deleted, the kind's own default price.
TEST_F(SlipDialogs, SettingsRoundTrip)
{
    using Fill = std::function<void(DocSettingsDialog &)>;
    // One window session: seed the table, fill the boxes, press 确定, then compare the messages and
    // the rows left. An empty written list means that no row of the kind's prefix may remain,
    // whether none was inserted or a seeded one was deleted.
    struct Case {
        const char *name;
        const Slip &kind;
        const char *seed; ///< statements run first; "" for none
        Fill fill;
        QStringList messages;
        QStringList written; ///< rows of the kind's prefix afterwards
    };
    // Tries a line edit first and takes the name for a combo box when there is none. The lambda
    // keeps the two bare pointers, which works because the callers pass string literals.
    auto text = [](const char *box, const char *t) -> Fill {
        return [box, t](DocSettingsDialog &d) {
            if (QLineEdit *e = d.lineEdit(QString::fromLatin1(box)))
                e->setText(QString::fromUtf8(t));
            else
                d.comboBox(QString::fromLatin1(box))->setEditText(QString::fromUtf8(t));
        };
    };
    auto tick = [](const char *name) -> Fill {
        return [name](DocSettingsDialog &d) {
            if (QCheckBox *c = d.checkBox(QString::fromLatin1(name)))
                c->setChecked(true);
            else
                d.radioButton(QString::fromLatin1(name))->setChecked(true);
        };
    };
    const QStringList saved{"数据保存成功!"};
    // The expected rows show what counts as a default. Ticking CheckBox1 alone stores Y with an
    // empty code; RadioButton6 leaves no row for the usage slip, even over a seeded 2, but stores
    // 6 for materials, whose default differs. For the quantity, 1000000 is still accepted and
    // 1000000.5 refused, and a refusal writes no row.
    const QList<Case> cases = {
        {"NothingChanged", usage(), "", [](DocSettingsDialog &) {}, saved, {}},
        {"RequiredHandlerWithoutOne", usage(), "", tick("CheckBox1"), saved, {"jbr=经办人=Y="}},
        {"HandlerWithoutTheTick", usage(), "", text("Edit1", "R01"), saved, {"jbr=经办人=N=R01"}},
        {"HandlerAndTickCleared", usage(),
         "insert into sp_kdszb (gjz, mc, bt, sz) values ('lydgl_jbr', '经办人', 'Y', 'R01')",
         [](DocSettingsDialog &d) {
             d.checkBox("CheckBox1")->setChecked(false);
             d.lineEdit("Edit1")->clear();
         },
         saved, {}},
        {"DepartmentRequiredKeepsItsCode", usage(),
         "insert into sp_kdszb (gjz, mc, bt, sz) values ('lydgl_bmmc', '领用部门', 'N', '000000010001')",
         tick("CheckBox2"), saved, {"bmmc=领用部门=Y=000000010001"}},
        {"DepartmentNoLongerThereLoadsAsNone", usage(),
         "insert into sp_kdszb (gjz, mc, bt, sz) values ('lydgl_bmmc', '领用部门', 'N', '09')",
         [](DocSettingsDialog &d) { EXPECT_EQ(d.lineEdit("Edit25")->text(), ""); }, saved, {}},
        {"RetailPriceIsTheUsageDefault", usage(),
         "insert into sp_kdszb (gjz, mc, bt, sz) values ('lydgl_dj', '单价', 'N', '2')", tick("RadioButton6"), saved,
         {}},
        {"RetailPriceOnMaterials", materials(), "", tick("RadioButton6"), saved, {"dj=单价=N=6"}},
        {"UnknownPriceCodeLoadsTheDefault", usage(),
         "insert into sp_kdszb (gjz, mc, bt, sz) values ('lydgl_dj', '单价', 'N', '9')",
         [](DocSettingsDialog &d) { EXPECT_TRUE(d.radioButton("RadioButton6")->isChecked()); }, saved, {}},
        {"BarcodeBoxAndNewSlip", usage(), "",
         [tick](DocSettingsDialog &d) {
             tick("RadioButton9")(d);
             tick("RadioButton10")(d);
         },
         saved, {"gbwz=光标位置=N=2", "bcwdjh=保存完单据后=N=1"}},
        {"Print", usage(), "", tick("RadioButton11"), saved, {"bcwdjh=保存完单据后=N=2"}},
        {"QuantityAtItsLimit", usage(), "", text("Edit92", "1000000"), saved, {"sl=数量=N=1000000"}},
        {"QuantityTooLarge", usage(), "", text("Edit92", "1000000.5"), {"输入的数量太大了!"}, {}},
        {"NegativeQuantity", usage(), "", text("Edit92", "-1"), {"数量不能小于零!"}, {}},
        {"QuantityNoNumber", usage(), "", text("Edit92", "abc"), {"您输入的不是小数类型的数量!"}, {}},
        {"StoppedHandler", usage(), "",
         [](DocSettingsDialog &d) {
             d.lineEdit("Edit1")->setText("R02");
             d.nameLookUp("jbr");
             EXPECT_EQ(d.lineEdit("Edit2")->text(), "王五");
         },
         {"这个人员信息已经被停用,不能再用!"}, {}},
        {"WarehouseInAnotherLetterCase", usage(), "", text("ComboBox120", "shop"), saved, {"ckmc=出库仓库=N=shop"}},
        {"WarehouseNotInTheList", usage(), "", text("ComboBox120", "后仓"), {"没有这个出库仓库,请从下拉框中选择!"},
         {}},
        {"ProductionReceiptWarehouse", production(), "", text("ComboBox120", "后仓"),
         {"没有这个入库仓库,请从下拉框中选择!"}, {}},
        {"ProductionReceiptSixKeys", production(), "",
         [tick, text](DocSettingsDialog &d) {
             // This kind has no department, so both look-ups must give null and the six rows
             // expected below have no bmmc.
             EXPECT_EQ(d.checkBox("CheckBox2"), nullptr);
             EXPECT_EQ(d.lineEdit("Edit25"), nullptr);
             EXPECT_TRUE(d.radioButton("RadioButton2")->isChecked()); // 商品进价
             for (const char *b : {"CheckBox1", "RadioButton20", "RadioButton9", "RadioButton11"})
                 tick(b)(d);
             text("Edit1", "R01")(d);
             text("ComboBox120", "主仓库")(d);
             text("Edit92", "2")(d);
         },
         saved,
         {"jbr=经办人=Y=R01", "ckmc=入库仓库=N=主仓库", "sl=数量=N=2", "dj=单价=N=8", "gbwz=光标位置=N=2",
          "bcwdjh=保存完单据后=N=2"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a table with one foreign row. It has the handler's mc but another
        // prefix, so a save that matched rows by mc instead of gjz would change it.
        run("delete from sp_kdszb; insert into sp_kdszb (gjz, mc, bt, sz) values ('zz_other', '经办人', 'Y', 'R01')");
        if (*c.seed)
            run(c.seed);
        rec().clear();
        const qv::docs::DocFamily f = family(c.kind);
        // The window is built and shown after the seed, so the boxes load the seeded rows before
        // fill changes or checks them.
        DocSettingsDialog dlg(f.settings);
        dlg.FormShow();
        c.fill(dlg);
        dlg.SpeedButton1Click();
        EXPECT_EQ(rec().texts(), c.messages);
        const QString prefix = QString::fromLatin1(c.kind.code) + "gl_";
        EXPECT_EQ(settingRows(prefix.toLatin1().constData()), c.written);
        EXPECT_EQ(settingRows("zz_"), QStringList{"other=经办人=Y=R01"});
    }

    // zero under a quantity format of two decimals is the formatted text
    cur_sz.sl = "0.00";
    run("delete from sp_kdszb");
    // With the format 0.00 the typed 0 is stored as 0.00: a zero counts as an entry, not as an
    // empty box that would leave no row.
    DocSettingsDialog zero(family(usage()).settings);
    zero.FormShow();
    zero.lineEdit("Edit92")->setText("0");
    zero.SpeedButton1Click();
    EXPECT_EQ(settingRows("lydgl_"), QStringList{"sl=数量=N=0.00"});
    // cur_sz is not part of the window, so the format would carry over into the windows opened
    // after this one.
    cur_sz.sl = "0.##";

    // the fourth write failing leaves every row as it was; the usage and
    // the materials slips keep their own rows
    run("delete from sp_kdszb;"
        "insert into sp_kdszb (gjz, mc, bt, sz) values ('lydgl_jbr', '经办人', 'N', 'R01'), ('lldgl_jbr', '经办人',"
        " 'Y', 'R01');"
        "create function refuse_quantity() returns trigger language plpgsql as"
        " $$ begin raise exception 'refused'; end $$;"
        "create trigger refuse_quantity before insert on sp_kdszb for each row when (new.gjz = 'lydgl_sl')"
        " execute function refuse_quantity()");
    rec().clear();
    DocSettingsDialog failing(family(usage()).settings);
    failing.FormShow();
    // Clearing the handler would delete its row, and the warehouse would be inserted before the
    // quantity. The trigger raises on the lydgl_sl insert, so finding jbr with R01 and no ckmc
    // afterwards shows that the earlier writes were rolled back too.
    failing.lineEdit("Edit1")->clear();
    failing.comboBox("ComboBox120")->setEditText("主仓库");
    failing.lineEdit("Edit92")->setText("3");
    failing.SpeedButton1Click();
    EXPECT_EQ(rec().texts(), QStringList{"保存数据时出现错误!"});
    EXPECT_EQ(settingRows("lydgl_"), QStringList{"jbr=经办人=N=R01"});
    EXPECT_EQ(settingRows("lldgl_"), QStringList{"jbr=经办人=Y=R01"});
}

// 默认项 of the settings window in tab order: the handler, the warehouse,
// then the department of the kinds that have one, the quantity last (the ▼
// pickers beside them are speed buttons, no stop of Tab); the rows are still
// written handler, department, warehouse.
TEST_F(SlipDialogs, SettingsDefaultsInTheirOrder)
{
    struct Case {
        const Slip &kind;
        const char *order;
    };
    const Case cases[] = {{usage(), "Edit1,Edit2,ComboBox120,Edit25,Edit92"},
                          {production(), "Edit1,Edit2,ComboBox120,Edit92"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.kind.name);
        DocSettingsDialog dlg(family(c.kind).settings);
        dlg.FormShow();
        const QWidget *group = qvtest::child<QWidget>(&dlg, "GroupBox3");
        QStringList chain;
        // Follows the focus chain instead of pressing Tab: the window is not shown here, so the
        // filter asks for the focus policy and leaves visibility out.
        for (QWidget *w = dlg.nextInFocusChain(); w != &dlg; w = w->nextInFocusChain())
            if (w->parentWidget() == group && (w->focusPolicy() & Qt::TabFocus))
                chain << w->objectName();
        EXPECT_EQ(chain.join(','), QString::fromLatin1(c.order));
    }
    DocSettingsDialog dlg(family(usage()).settings);
    dlg.FormShow();
    dlg.lineEdit("Edit1")->setText("R01");
    dlg.comboBox("ComboBox120")->setEditText("主仓库");
    // Ticked without a department, so that a bmmc row exists at all; it is expected between
    // handler and warehouse although Tab reaches the department after the warehouse.
    dlg.checkBox("CheckBox2")->setChecked(true);
    dlg.SpeedButton1Click();
    EXPECT_EQ(settingRows("lydgl_"), (QStringList{"jbr=经办人=N=R01", "bmmc=领用部门=Y=", "ckmc=出库仓库=N=主仓库"}));
}

// The list query dialog on seeded usage slips: warehouse values and lists,
// a remark whose % and _ keep their meaning, whole days, a department with
// those below it; a malformed list runs nothing.
TEST_F(SlipDialogs, QueryConditions)
{
    // The rows sit on the edges of the conditions: KL0002 falls in the last minute of March and
    // KL0003 on the first of April, the remarks 50%, 5a and 5 differ in what follows the 5, 一组
    // lies below 车间, and KL0004 has no warehouse.
    run("insert into sp_lydb (djbh, kdrq, ckbh, ckmc, bmbh, bmmc, bz)"
        " select 'KLF' || lpad(i::text, 3, '0'), '2025-01-01', '02', '门店仓', '00000002', '仓储', ''"
        " from generate_series(1, 110) i;"
        "insert into sp_lydb (djbh, kdrq, ckbh, ckmc, bmbh, bmmc, bz) values"
        " ('KL0001', '2024-03-01 10:00', '01', '主仓库', '00000001', '车间', '50%'),"
        " ('KL0002', '2024-03-31 23:59', '03', '分仓', '000000010001', '一组', '5a'),"
        " ('KL0003', '2024-04-01 00:00', '05', 'O''Brien', '00000002', '仓储', '5'),"
        " ('KL0004', '2024-05-01', '', '', '00000002', '仓储', '')");
    QStringList got;
    bool ran = false;
    const qv::docs::DocFamily f = family(usage());
    // The dialog hands its SQL and parameters to this callback. A search overwrites got, which the
    // case runner below compares, and ran tells whether a search came this far.
    qv::docs::DocQueryDialog dlg(f.queryName, f.query, [&](const QString &sql, const QVariantMap &params) {
        ran = true;
        got = numbers(sql, params);
    });
    EXPECT_EQ(dlg.objectName(), "sp_lydglfind_frm");
    // Emptied boxes set no condition, so the 110 filler slips and the four named ones give 114.
    dlg.clearBoxes();
    ASSERT_TRUE(dlg.SpeedButton1Click());
    EXPECT_EQ(got.size(), 114);
    // The fillers have later dates than KL0004 and numbers that sort above it, but were inserted
    // before it. KL0004 in front therefore fits newest row first, not a descending order by date
    // or number.
    EXPECT_EQ(got.mid(0, 2), (QStringList{"KL0004", "KL0003"}));

    auto dates = [](QDate from, QDate to) {
        return [from, to](qv::docs::DocQueryDialog &d) {
            if (from.isValid())
                qvtest::tick(d.dateBox("DateTimePicker1"), from);
            qvtest::tick(d.dateBox("DateTimePicker2"), to);
        };
    };
    // Between slashes stands a list of which one must match, between backslashes a list of which
    // none may; a lone / finds the slip with an empty warehouse. In 5_% the underscore needs one
    // character, so 50% and 5a match and 5 does not. March takes in KL0002 at 23:59 and leaves out
    // KL0003 at 00:00 the next day.
    qvtest::expectQueryCases(
        dlg, got,
        {
            {"EitherWarehouse", qvtest::typed("ComboBox120", "/主仓库/分仓/"), {"KL0002", "KL0001"}},
            {"NoneOfTheWarehouses", qvtest::typed("ComboBox120", "\\门店仓\\主仓库\\"), {"KL0004", "KL0003", "KL0002"}},
            {"LoneSeparator", qvtest::typed("ComboBox120", "/"), {"KL0004"}},
            {"NameWithAnApostrophe", qvtest::typed("ComboBox120", "O'Brien"), {"KL0003"}},
            {"RemarkKeepsItsWildcards", qvtest::typed("Edit2", "5_%"), {"KL0002", "KL0001"}},
            {"NumberInUpperCase", qvtest::typed("Edit1", "kl0003"), {"KL0003"}},
            {"March", dates(QDate(2024, 3, 1), QDate(2024, 3, 31)), {"KL0002", "KL0001"}},
            {"UpToMarch", dates(QDate(), QDate(2024, 3, 31)), {"KL0002", "KL0001"}},
            {"DepartmentAndThoseBelow",
             [](qv::docs::DocQueryDialog &d) {
                 d.lineEdit("Edit25")->setText("车间");
                 d.setCode("Edit25", "00000001");
             },
             {"KL0002", "KL0001"}},
        });
    // Reset because the searches above set it; the unclosed list 主仓库/分仓 must be refused before the
    // callback is called.
    ran = false;
    qvtest::expectWarehouseRefused(dlg, rec(), {"主仓库/分仓"}, "出库仓库不规范!");
    EXPECT_FALSE(ran);

    const qv::docs::DocFamily receipts = family(production());
    qv::docs::DocQueryDialog receipt(receipts.queryName, receipts.query, [](const QString &, const QVariantMap &) {});
    EXPECT_EQ(receipt.lineEdit("Edit25"), nullptr);
    qvtest::expectWarehouseRefused(receipt, rec(), {"\\主仓库"}, "入库仓库不规范!");
}

// 导入 of a materials slip holding two lines: every refusal removes exactly
// the lines of its run; prices by the window's source unless taken from the
// sheet; the options kept for the next import window.
TEST_F(SlipDialogs, ImportAllOrNothing)
{
    const QStringList titles{"商品编号", "商品名称", "单位", "数量", "单价", "备注", "条码"};
    struct Case {
        const char *name;
        QList<QStringList> rows;
        bool byName = false, priceFromSheet = true;
        const char *setting = ""; ///< the materials slip's price source
        QStringList messages;
        QStringList added; ///< spbh=spdwmc=sl=dj=je of the lines after the two
        QStringList columns = {};
        bool xls = false;
    };
    const QStringList ok{"数据导入成功!"};
    // Messages count sheet rows with the titles as row 1, so the fourth entry is row 5, and its
    // refusal takes back the three good lines before it. A 记录数 row ends the reading, so the -1
    // behind it is not refused. An empty unit becomes 瓶, while a given one is kept as it stands.
    // Without the sheet's price G1 costs 2.6, so 2 make 5.2 and the 9 is ignored; with it, an
    // empty price gives 0.
    const QList<Case> cases = {
        {"NegativeQuantityInRow5",
         {{"G1", "", "", "1", "3", "", ""}, {"G2", "", "", "1", "3", "", ""}, {"G1", "", "", "2", "3", "", ""},
          {"G1", "", "", "-1", "3", "", ""}},
         false, true, "", {"Excel表的第5行:数量不能小于零!"}, {}},
        {"CountRowEndsTheRows",
         {{"G1", "", "", "1", "3", "", ""}, {"G2", "", "箱", "2", "", "", ""}, {"记录数", "", "", "", "", "", ""},
          {"G1", "", "", "-1", "3", "", ""}},
         false, true, "", ok, {"G1=瓶=1=3=3", "G2=箱=2=0=0"}, {}, true},
        {"NoBarcodeTitle", {{"G1", "", "", "1", "3", ""}}, false, true, "", {"Excel的列不规范!"}, {},
         {"商品编号", "商品名称", "单位", "数量", "单价", "备注"}},
        {"ByNameWithANumberOnly", {{"G1", "", "", "1", "3", "", ""}}, true, true, "",
         {"Excel表的第2行的商品名称不能为空!"}, {}},
        {"ByName", {{"", "雪碧", "", "1", "", "", ""}}, true, false, "", ok, {"G2=瓶=1=1.8=1.8"}},
        {"UnknownNumber", {{"G9", "", "", "1", "3", "", ""}}, false, true, "",
         {"Excel表的第2行:商品信息中没有商品编号为:G9的信息,请先将它加入到商品信息界面中!"}, {}},
        {"PurchasePriceWithoutTheSheetsPrice", {{"G1", "", "", "2", "9", "", ""}}, false, false, "", ok,
         {"G1=瓶=2=2.6=5.2"}},
        {"StockPriceFailingAlsoWithTheSheetsPrice", {{"G1", "", "", "2", "9", "", ""}}, false, true, "8",
         {"没有这个仓库:无此仓,取不到库存成本价!", "Excel表的第2行:取单价时出现错误!"}, {}},
        {"EmptyQuantityTakesTheDefault", {{"G1", "", "", "", "3", "", ""}}, false, true, "", ok, {"G1=瓶=0=3=0"}},
        {"UnitTakenAsWritten", {{"G1", "", "盒", "1", "3", "", ""}}, false, true, "", ok, {"G1=盒=1=3=3"}},
        {"OnlyEmptyRows", {{"", "", "", "1", "3", "", ""}, {"", "", "", "", "", "x", ""}}, false, true, "", ok, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        run("delete from sp_kdszb");
        if (*c.setting)
            qv::exec(db(), "insert into sp_kdszb (gjz, mc, bt, sz) values ('lldgl_dj', '单价', 'N', :s)",
                     {{"s", QString::fromLatin1(c.setting)}});
        const QStringList columns = c.columns.isEmpty() ? titles : c.columns;
        const QString path = c.xls ? qvtest::writeXls(m_home + "/lines.xls", columns, c.rows)
                                   : qvtest::writeBook(m_home + "/lines.xls", columns, c.rows);
        ASSERT_FALSE(path.isEmpty());
        auto w = std::make_unique<qv::docs::DocEditWindow>(qv::stock::slipEditConfig(materials()),
                                                           QStringLiteral("add"));
        w->lx = QStringLiteral("add");
        ASSERT_TRUE(w->FormShow());
        qvtest::child<QComboBox>(w.get(), "ComboBox120")->setEditText("主仓库");
        // These two lines are what a refused import must leave in place; the comparison further
        // down skips them.
        for (const char *goods : {"G1", "G2"}) {
            w->lines()->codeBox()->setText(goods);
            w->lines()->SpeedButton7Click();
        }
        // The warehouse changes after the two lines are in, so their own prices are not affected
        // and the failure falls on the import. The case takes its price from the sheet and is
        // still refused, since the price source is asked all the same.
        if (*c.setting) // the stock price of a warehouse that does not exist
            qvtest::child<QComboBox>(w.get(), "ComboBox120")->setEditText("无此仓");
        rec().clear();
        int shown = 0;
        // The hook is called where the dialog would wait for the user, so the whole import runs
        // inside SpeedButton34Click. It captures this pass's locals by reference and has to be
        // cleared before they go out of scope.
        rec().onModal = [&](QDialog *d) {
            auto *dlg = qobject_cast<qv::docs::DocImportDialog *>(d);
            if (!dlg)
                return 0;
            ++shown;
            EXPECT_EQ(dlg->objectName(), "sp_djdr_lld_frm");
            (c.byName ? dlg->RadioButton2 : dlg->RadioButton1)->setChecked(true);
            dlg->CheckBox2->setChecked(c.priceFromSheet);
            dlg->Edit20->setText(path);
            dlg->SpeedButton1Click();
            return 0;
        };
        w->lines()->SpeedButton34Click();
        rec().onModal = nullptr;
        EXPECT_EQ(shown, 1);
        EXPECT_EQ(rec().texts(), c.messages);
        QStringList got;
        qv::Dataset *ds = w->lines()->lines();
        for (ds->first(); !ds->eof(); ds->next())
            got << ds->str("spbh") + "=" + ds->str("spdwmc") + "=" + ds->str("sl") + "=" + ds->str("dj") + "="
                       + ds->str("je");
        // Stops here when one of the first two lines was lost: mid(2) would then give an empty
        // list, which is just what the refusal cases expect.
        ASSERT_GE(got.size(), 2);
        // Rows with no goods number add nothing, yet the import still reports success, so an empty
        // list can go with the success message as well as with a refusal.
        EXPECT_EQ(got.mid(2), c.added);
    }

    // the options of the last window closed open the next import of another kind
    {
        // No import is run here: closing the window is what saves the options, set in a usage
        // import and read back by one for production receipts.
        qv::docs::DocImportDialog byName(family(usage()).import);
        byName.FormShow();
        byName.RadioButton2->setChecked(true);
        byName.CheckBox2->setChecked(false);
        byName.FormCloseQuery();
    }
    EXPECT_EQ(qv::readIni(qv::dataFile(QStringLiteral("RedEZ.ini")), QStringLiteral("DR"), QStringLiteral("SPBH")), "2");
    qv::docs::DocImportDialog next(family(production()).import);
    next.FormShow();
    EXPECT_TRUE(next.RadioButton2->isChecked());
    EXPECT_FALSE(next.CheckBox2->isChecked());

    // Tab runs from the path through the options to the buttons
    const QStringList named{"Edit20",    "SpeedButton4", "RadioButton1", "RadioButton2",
                            "CheckBox2", "Memo1",        "SpeedButton1", "SpeedButton2"};
    QStringList chain;
    for (QWidget *w = next.nextInFocusChain(); w != &next; w = w->nextInFocusChain())
        if (named.contains(w->objectName()))
            chain << w->objectName();
    EXPECT_EQ(chain, named);
}

// From the list: 查询 keeps one dialog with its entries until the list
// closes, a new list starts on the current month unticked; 设置 opens the
// kind's settings, and the next edit window takes them.
TEST_F(SlipDialogs, DialogsFromTheList)
{
    run("insert into sp_lydb (djbh, kdrq, ckbh, ckmc) values ('KL0001', '2026-12-01', '01', '主仓库'),"
        " ('KL0002', '2026-12-02', '01', '主仓库')");
    const QDate first(QDate::currentDate().year(), QDate::currentDate().month(), 1);
    QStringList seen;
    // Opens the query dialog and notes what it shows before touching it, as number|start
    // date|tick. A number is then searched for; an empty string just looks and leaves the entries
    // as they were.
    auto query = [&](qv::docs::DocListWindow &list, const char *number) {
        rec().onModal = [&](QDialog *d) {
            auto *q = qobject_cast<qv::docs::DocQueryDialog *>(d);
            if (!q)
                return 0;
            seen << q->lineEdit("Edit1")->text() + "|" + q->dateBox("DateTimePicker1")->date().toString("yyyy-MM-dd")
                        + "|" + (q->dateBox("DateTimePicker1")->isChecked() ? "ticked" : "unticked");
            if (*number) {
                q->lineEdit("Edit1")->setText(QString::fromLatin1(number));
                EXPECT_TRUE(q->SpeedButton1Click());
            }
            return 0;
        };
        list.SpeedButton5Click();
        rec().onModal = nullptr;
    };
    const QString month = first.toString("yyyy-MM-dd");
    {
        // The block ends the first list, and the entries kept with it, before the second list
        // opens.
        qv::docs::DocListWindow list(family(usage()));
        query(list, "KL0002");
        EXPECT_EQ(list.headerQuery()->recordCount(), 1);
        EXPECT_EQ(list.headerQuery()->str("djbh"), "KL0002");
        query(list, "");
    }
    qv::docs::DocListWindow fresh(family(usage()));
    query(fresh, "");
    // The second entry still has KL0002 because the same list reused its dialog; the third is
    // empty again because it came from a new list.
    EXPECT_EQ(seen, (QStringList{"|" + month + "|unticked", "KL0002|" + month + "|unticked", "|" + month + "|unticked"}));

    // 设置 from the list: a default handler and quantity, taken by the next
    // new slip and, for the quantity, by a slip changed
    rec().onModal = [](QDialog *d) {
        if (auto *s = qobject_cast<DocSettingsDialog *>(d)) {
            s->FormShow(); // as showing it does
            s->lineEdit("Edit1")->setText("R01");
            s->lineEdit("Edit92")->setText("4");
            s->SpeedButton1Click();
        }
        return 0;
    };
    fresh.SpeedButton12Click();
    rec().onModal = nullptr;
    EXPECT_EQ(settingRows("lydgl_"), (QStringList{"jbr=经办人=N=R01", "sl=数量=N=4"}));
    // Both modes use the settings saved just above, so this must follow 确定. The handler default
    // belongs to the new slip: add shows R01, while the slip being changed keeps its empty
    // handler. The quantity applies to a line entered in either mode, so G1 gets 4 both times.
    for (const char *mode : {"add", "update"}) {
        SCOPED_TRACE(mode);
        fresh.headerQuery()->first();
        qv::docs::DocEditWindow w(qv::stock::slipEditConfig(usage()), QString::fromLatin1(mode));
        w.lx = QString::fromLatin1(mode);
        w.ADOQuery_gd_temp = fresh.headerQuery();
        ASSERT_TRUE(w.FormShow());
        EXPECT_EQ(qvtest::boxText(w, "Edit1"), QString::fromLatin1(*mode == 'a' ? "R01" : ""));
        w.lines()->codeBox()->setText("G1");
        w.lines()->SpeedButton7Click();
        w.lines()->lines()->last();
        EXPECT_EQ(w.lines()->lines()->str("sl"), "4");
    }
}

// The five template workbooks carry the seven titles.
TEST_F(SlipDialogs, TemplateWorkbooks)
{
    // These are the seven titles, in the same order, that ImportAllOrNothing writes. Its
    // NoBarcodeTitle case shows that a sheet lacking one is refused, so a template without all of
    // them could not be imported back.
    for (const Slip &s : qv::stock::slips())
        EXPECT_EQ(qvtest::templateTitles(s.workbook),
                  (QStringList{"商品编号", "商品名称", "单位", "数量", "单价", "备注", "条码"}))
            << s.workbook;
}

} // namespace
