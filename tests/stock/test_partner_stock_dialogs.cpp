// The settings windows, list query dialogs and line imports of the loans,
// gifts and outside processing kinds: what 确定 of the settings writes,
// deletes and refuses, and the edit window taking it up; the query
// conditions on a few hundred documents; the import, all rows or none.
#include "stock_fixture.h"
#include "support/query_cases.h"
#include "support/sheets.h"
#include "support/ui.h"

#include "documents/doc_family_dialogs.h"
#include "documents/doc_import.h"
#include "documents/doc_list_window.h"
#include "documents/doc_settings_dialog.h"
#include "platform/core/paths.h"
#include "platform/core/settings.h"
#include "platform/excel/xls_writer.h"
#include "shell/sp_jdt.h"
#include "stock/partner_stock.h"

#include <QApplication>
#include <QTest>
#include <QCheckBox>
#include <QComboBox>
#include <QToolButton>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QRadioButton>

#include <functional>
#include <memory>

namespace {

using qv::docs::DocSettingsDialog;

// Checks the settings, query and import dialogs of the partner stock kinds against a real
// database. The tests call the dialogs' own click handlers, then compare the messages gathered by
// rec() and the rows read back by SQL. Settings pass between windows through the table sp_kdszb,
// under keys made of the kind's code, "gl_" and an item, so a dialog must have saved before
// another window can take its choices up. The import tests build on the same helpers and add
// workbooks written into the test's home directory.
class PartnerStockDialogs : public StockMoveDb {
protected:
    void SetUp() override
    {
        // The base set-up comes first, since the update below needs the database and its goods row
        // G1.
        StockMoveDb::SetUp();
        // Must come before the first call of family(), which looks the kinds up among those
        // registered here.
        qv::stock::registerPartnerStockFamilies();
        // Later results rest on the 12.5: a new loan line priced by RadioButton2 shows it, and an
        // import of 2 pieces without workbook prices gives 2 x 12.5 = 25.
        run("update sp_spb set spjj = 12.5, spsj = 20 where spbh = 'G1'");
    }
    static const qv::docs::DocFamily &family(const char *code)
    {
        // The pointer found is dereferenced unchecked, so the code has to name a registered kind.
        return *qv::docs::findFamily(QString::fromLatin1(code));
    }
    /// The kind's settings rows in the order written: item=mc=bt=sz (~ for null).
    QStringList settingRows(const char *code)
    {
        // SQL counts characters from 1 and "gl_" takes three, hence the length plus 4: for jcd the
        // item starts at 3 + 4 = 7, which turns jcdgl_dj into dj. The backslash makes the
        // underscore a plain character in the like pattern. A null shows as ~ to keep it apart
        // from an empty text, and ordering by id makes the order of writing part of each
        // comparison.
        return rows(QStringLiteral("select substr(gjz, %1) || '=' || mc || '=' || bt || '=' || coalesce(sz, '~')"
                                   " from sp_kdszb where gjz like '%2gl\\_%' order by id")
                        .arg(int(strlen(code)) + 4)
                        .arg(QLatin1String(code)));
    }
    /// A new edit window of `code` in mode add.
    std::unique_ptr<qv::docs::DocEditWindow> addWindow(const char *code)
    {
        auto w = std::make_unique<qv::docs::DocEditWindow>(family(code).edit(), QStringLiteral("add"));
        // EXPECT and not ASSERT, because an ASSERT cannot be used in a function that returns a
        // value. On failure the messages recorded so far tell why the window refused to open.
        EXPECT_TRUE(w->FormShow()) << rec().texts().join('|').toStdString();
        return w;
    }
};

// 确定 of the settings window as one table: the stored rows before, what is
// typed, and the rows after or the refusal that leaves them as they were.
TEST_F(PartnerStockDialogs, SettingsRoundTrip)
{
    using Fill = std::function<void(DocSettingsDialog &)>;
    // The three helpers return closures that run only once the dialog of a case exists. They keep
    // bare pointers to the names, which is enough for string literals.
    auto tick = [](const char *box) { return [box](DocSettingsDialog &d) { d.checkBox(box)->setChecked(true); }; };
    auto choose = [](const char *button) {
        return [button](DocSettingsDialog &d) { d.radioButton(button)->setChecked(true); };
    };
    auto type = [](const char *box, const char *text) {
        return [box, text](DocSettingsDialog &d) {
            // The same helper serves both sorts of box: a name that is no line edit yields null
            // here and is then taken as a combo box.
            if (QLineEdit *e = d.lineEdit(box))
                e->setText(QString::fromUtf8(text));
            else
                d.comboBox(box)->setEditText(QString::fromUtf8(text));
        };
    };
    // Aggregate for one case. A success case leaves the last member out, and the empty refusal
    // then picks the success branch of the loop.
    struct Case {
        const char *name, *code;
        const char *stored; ///< rows before (sql values of gjz, mc, bt, sz), or empty
        Fill fill;
        QStringList after;   ///< with "数据保存成功!"
        const char *refusal = "";
    };
    // A choice equal to the kind's default is kept as no row at all: RadioButton6 is the default
    // of jcd, so choosing it deletes the stored '2', while for jrd it is RadioButton2 that deletes
    // the '6'. A ticked contact, which has no value, stores null, but a ticked staff box left
    // blank stores an empty text. The limits themselves are allowed: quantity 1000000 and tax 1000
    // pass, 1000001 and 1000.01 do not. An empty quantity writes nothing, a tax of 0 is written.
    const QList<Case> cases = {
        {"NothingChanged", "jcd", "", [](DocSettingsDialog &) {}, {}},
        {"OnlyTheContactTicked", "jcd", "", tick("CheckBox4"), {"lxr=联系人=Y=~"}},
        {"StaffWithoutTheTick", "jcd", "", type("Edit1", "R01"), {"jbr=经办人=N=R01"}},
        {"TheTickWithoutStaff", "jcd", "", tick("CheckBox1"), {"jbr=经办人=Y="}},
        {"PurchasePriceInAnIssueKind", "jcd", "", choose("RadioButton2"), {"dj=单价=N=2"}},
        {"RetailPriceInAnIssueKind", "jcd", "('jcdgl_dj', '单价', 'N', '2')", choose("RadioButton6"), {}},
        {"RetailPriceInAReceiptKind", "jrd", "", choose("RadioButton6"), {"dj=单价=N=6"}},
        {"PurchasePriceInAReceiptKind", "jrd", "('jrdgl_dj', '单价', 'N', '6')", choose("RadioButton2"), {}},
        {"AStoredPriceOfNoSource", "jcd", "('jcdgl_dj', '单价', 'N', '9')", [](DocSettingsDialog &) {}, {}},
        {"BarcodeBox", "jcd", "", choose("RadioButton9"), {"gbwz=光标位置=N=2"}},
        {"NewDocumentAfterSaving", "jcd", "", choose("RadioButton10"), {"bcwdjh=保存完单据后=N=1"}},
        {"PrintAfterSaving", "jcd", "", choose("RadioButton11"), {"bcwdjh=保存完单据后=N=2"}},
        {"NothingAfterSaving", "jcd", "('jcdgl_bcwdjh', '保存完单据后', 'N', '1')", choose("RadioButton12"), {}},
        {"EmptyQuantity", "jcd", "", type("Edit92", ""), {}},
        {"LargestQuantity", "jcd", "", type("Edit92", "1000000"), {"sl=数量=N=1000000"}},
        {"QuantityTooLarge", "jcd", "", type("Edit92", "1000001"), {}, "输入的数量太大了!"},
        {"NegativeQuantity", "jcd", "", type("Edit92", "-1"), {}, "数量不能小于零!"},
        {"QuantityNotANumber", "jcd", "", type("Edit92", "abc"), {}, "您输入的不是小数类型的数量!"},
        {"TaxZero", "jcd", "", type("Edit91", "0"), {"hsl=税率(%)=N=0"}},
        {"Tax1000", "jrd", "", type("Edit91", "1000"), {"hsl=税率(%)=N=1000"}},
        {"TaxAbove1000", "jcd", "", type("Edit91", "1000.01"), {}, "税率(%)不能大于1000!"},
        {"TaxBelowZero", "jcd", "", type("Edit91", "-1"), {}, "税率(%)不能小于零!"},
        {"TaxNotANumber", "jcd", "", type("Edit91", "abc"), {}, "您输入的不是小数类型的税率(%)!"},
        {"AWarehouseNoLongerThere", "jrd", "('jrdgl_ckmc', '入库仓库', 'N', '旧仓')", [](DocSettingsDialog &) {},
         {}, "没有这个入库仓库,请从下拉框中选择!"},
        {"AStoppedPartner", "jcd", "", type("Edit3", "P02"), {}, "这个往来单位编号已经被停用,不能再用!"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // All cases share one database, so rows left by the case before would otherwise count as
        // stored ones.
        run("delete from sp_kdszb");
        if (*c.stored)
            run(QStringLiteral("insert into sp_kdszb (gjz, mc, bt, sz) values ") + QString::fromUtf8(c.stored));
        // Read through the same helper as the result, so a refusal is checked against what was
        // really stored. In AWarehouseNoLongerThere that is one row, not none.
        const QStringList before = settingRows(c.code);
        rec().clear();
        {
            std::unique_ptr<DocSettingsDialog> d(qv::docs::makeSettingsDialog(family(c.code), nullptr));
            // Loading comes before filling, so that a case changes boxes already showing the
            // stored rows and 确定 sees both together.
            d->FormShow();
            c.fill(*d);
            d->SpeedButton1Click();
        }
        if (*c.refusal) {
            // The whole list is compared: a refusal gives one message and no word of success after
            // it.
            EXPECT_EQ(rec().texts(), QStringList{QString::fromUtf8(c.refusal)});
            EXPECT_EQ(settingRows(c.code), before);
        } else {
            EXPECT_EQ(rec().texts(), QStringList{"数据保存成功!"});
            EXPECT_EQ(settingRows(c.code), c.after);
        }
    }
}

// Loading shows the kind's default price source where the stored one names
// none; with currencies off the currency is hidden and emptied while its
// required flag stays; a write failing on the ninth row leaves every row
// as it was.
TEST_F(PartnerStockDialogs, SettingsLoadingCurrenciesAndAFailedWrite)
{
    // One row names a price source that does not exist, the other a required currency with a
    // value. Saving has to treat them differently: the first disappears, the second loses only its
    // value.
    run("insert into sp_kdszb (gjz, mc, bt, sz) values ('jcdgl_dj', '单价', 'N', '9'),"
        " ('jcdgl_bbmc', '交易币别', 'Y', '人民币')");
    // Program-wide state and no argument of the dialog, so it is set before the dialog is made.
    cur_sz.bbmc = 0;
    {
        std::unique_ptr<DocSettingsDialog> d(qv::docs::makeSettingsDialog(family("jcd"), nullptr));
        d->FormShow();
        EXPECT_TRUE(d->radioButton("RadioButton6")->isChecked());
        // isHidden and not isVisible, because this dialog is never shown: isVisible would be false
        // for every box in it and prove nothing.
        EXPECT_TRUE(d->comboBox("ComboBox93")->isHidden());
        EXPECT_TRUE(d->checkBox("CheckBox7")->isHidden());
        d->SpeedButton1Click();
    }
    // The price 9 was loaded as the default RadioButton6 and so saved as no row. The currency row
    // stays with its Y, its value now empty text and not null, which would read ~.
    EXPECT_EQ(settingRows("jcd"), QStringList{"bbmc=交易币别=Y="});

    // The trigger refuses the price row alone and lets other rows through. Rows written ahead of
    // it therefore succeed at first, and only a write undone as a whole leaves the table as it
    // was.
    run("create function refuse_price_row() returns trigger language plpgsql as $$"
        " begin if new.gjz = 'jcdgl_dj' then raise exception 'no'; end if; return new; end $$;"
        "create trigger refuse_price_row before insert or update on sp_kdszb for each row"
        " execute function refuse_price_row()");
    rec().clear();
    {
        std::unique_ptr<DocSettingsDialog> d(qv::docs::makeSettingsDialog(family("jcd"), nullptr));
        d->FormShow();
        // Several items are changed, so that a partial write would show: a staff row with R01, for
        // one, would be left behind.
        d->checkBox("CheckBox4")->setChecked(true);
        d->lineEdit("Edit1")->setText("R01");
        d->radioButton("RadioButton2")->setChecked(true);
        d->radioButton("RadioButton10")->setChecked(true);
        d->SpeedButton1Click();
    }
    EXPECT_EQ(rec().texts(), QStringList{"保存数据时出现错误!"});
    // Still the single row from the first half: neither the new contact, staff and after-saving
    // choices nor a deletion has stayed.
    EXPECT_EQ(settingRows("jcd"), QStringList{"bbmc=交易币别=Y="});
}

// The settings window's drop-downs open their list as the operator types,
// 20 rows high.
TEST_F(PartnerStockDialogs, SettingsDropDownsOpenOnTyping)
{
    std::unique_ptr<DocSettingsDialog> d(qv::docs::makeSettingsDialog(family("jrd"), nullptr));
    d->FormShow();
    // The other settings tests do without show(); here keys are typed and a list has to drop down,
    // which takes a window on screen.
    d->show();
    const std::pair<const char *, const char *> boxes[] = {
        {"ComboBox120", "门"}, {"ComboBox2", "月"}, {"ComboBox93", "人"}};
    for (const auto &[box, typed] : boxes)
        EXPECT_TRUE(qvtest::typingOpensList(d->comboBox(QString::fromLatin1(box)), QString::fromUtf8(typed))) << box;
}

// What the settings window keeps, the edit window takes up: a required
// contact and the purchase price of a new line.
TEST_F(PartnerStockDialogs, TheEditWindowTakesUpTheSettings)
{
    {
        // The dialog is saved and destroyed in its own block before the edit window is made.
        // Nothing is handed from one to the other, so the window must find the settings itself.
        std::unique_ptr<DocSettingsDialog> d(qv::docs::makeSettingsDialog(family("jcd"), nullptr));
        d->FormShow();
        d->checkBox("CheckBox4")->setChecked(true);
        d->radioButton("RadioButton2")->setChecked(true);
        d->SpeedButton1Click();
    }
    auto w = addWindow("jcd");
    EXPECT_TRUE(w->isRequired("ComboBox51"));
    w->lines()->codeBox()->setText("G1");
    // Adds a line for the goods number in the box. Its price has to be the 12.5 set up for G1, as
    // RadioButton2 was saved above.
    w->lines()->SpeedButton7Click();
    EXPECT_EQ(w->lines()->lines()->str("dj"), "12.5");
    w->lines()->lines()->edit();
    w->lines()->lines()->setValue("sl", 1);
    w->lines()->lines()->post();
    // Quantity and warehouse are filled in so that the contact is the one thing left to complain
    // about.
    qvtest::child<QComboBox>(w.get(), "ComboBox120")->setEditText("主仓库");
    rec().clear();
    w->SpeedButton2Click();
    EXPECT_EQ(rec().texts(), QStringList{"联系人不能为空!"});
    // Only the destruction of w follows, so this yes is meant for a question asked while the
    // window goes away with its unsaved line.
    rec().answers = {true};
}

// The query dialog's conditions on 150 借入单 and 30 赠送单: each condition
// against the documents the seed gives it, newest first and all of them.
TEST_F(PartnerStockDialogs, QueryConditions)
{
    // The remainders of g spread the values in cycles of different length, with 1 added because
    // SQL arrays start at 1. KJ0006 gets 门店仓 (6 % 5 = 1), P01 (6 % 2 = 0) and Y (6 % 3 = 0). Where
    // g % 5 is 4 the warehouse is null. Loans lie an hour apart and gifts a day, so no two of a
    // kind share a time and newest first has one answer only.
    run("insert into sp_spb (spbh, spmc, spdwmc) values ('0012', '红茶', '瓶');"
        "insert into sp_jrdb (djbh, kdrq, ckmc, wldwbh, wldwmc, bz, sfsh, sfzf)"
        " select 'KJ' || lpad(g::text, 4, '0'), timestamp '2026-01-01' + g * interval '1 hour',"
        "  (array['主仓库', '门店仓', '后仓', '', null])[g % 5 + 1], (array['P01', 'P03'])[g % 2 + 1],"
        "  (array['供应甲', '甲''乙商行'])[g % 2 + 1], (array['50', '5a', '5', 'x'])[g % 4 + 1],"
        "  case when g % 3 = 0 then 'Y' else 'N' end, case when g % 9 = 0 then 'Y' else 'N' end"
        " from generate_series(1, 150) g;"
        "insert into sp_zsdb (djbh, kdrq, ckmc) select 'KZ' || lpad(g::text, 4, '0'),"
        "  timestamp '2026-02-01' + g * interval '1 day', (array['主仓库', ''])[g % 2 + 1]"
        " from generate_series(1, 30) g;"
        "insert into sp_jrdjlb (djbh, spbh, spmc) values ('KJ0007', 'G1', '可乐'), ('KJ0007', '0012', '红茶'),"
        " ('KJ0008', 'G1', '可乐'), ('KJ0009', 'G1', '红可乐');");
    // The reference answer comes from a plain condition on the table, written apart from the SQL
    // that the dialog builds.
    auto expected = [this](const char *table, const char *where) {
        return rows(QStringLiteral("select djbh from %1 where %2 order by kdrq desc")
                        .arg(QLatin1String(table), QString::fromUtf8(where)));
    };
    // The callbacks of both dialogs hold a reference to this list and overwrite it on each query,
    // so it is declared before them and outlives them.
    QStringList got;
    std::unique_ptr<qv::docs::DocQueryDialog> loans(qv::docs::makeQueryDialog(
        family("jrd"), [&](const QString &sql, const QVariantMap &params) { got = numbers(sql, params); }, nullptr));
    EXPECT_EQ(loans->objectName(), "sp_jrdglfind_frm");
    const QStringList p01ApprovedInTwo =
        expected("sp_jrdb", "wldwbh = 'P01' and sfsh = 'Y' and ckmc in ('主仓库', '门店仓')");
    // P01 and approved means g divisible by 6, and the two warehouses leave g % 30 at 0 or 6: two
    // in every 30, ten in 150. The guard keeps the case from passing on next to nothing.
    ASSERT_GE(p01ApprovedInTwo.size(), 10);
    // A warehouse list between slashes names those wanted, one between backslashes those left out,
    // and a lone slash means the empty name. Leaving 主仓库 out still finds the empty name but not
    // the null ones. In the remark, 5_ stands for 5 and one more character, so it finds 50 and 5a
    // but not the bare 5.
    qvtest::expectQueryCases(
        *loans, got,
        {{"PartnerApprovedTwoWarehouses",
          [](qv::docs::DocQueryDialog &d) {
              qvtest::typed("Edit3", "P01")(d);
              qvtest::typed("ComboBox51", "Y")(d);
              qvtest::typed("ComboBox120", "/主仓库/门店仓/")(d);
          },
          p01ApprovedInTwo},
         {"EverythingNewestFirst", [](qv::docs::DocQueryDialog &) {}, expected("sp_jrdb", "true")},
         {"WarehousesLeftOutAndNone", qvtest::typed("ComboBox120", "\\主仓库\\"),
          expected("sp_jrdb", "ckmc in ('门店仓', '后仓', '')")},
         {"NoWarehouseName", qvtest::typed("ComboBox120", "/"), expected("sp_jrdb", "ckmc = ''")},
         {"ApostropheAsTyped", qvtest::typed("Edit4", "甲'乙商行"), expected("sp_jrdb", "wldwbh = 'P03'")},
         {"UnderscoreKeepsItsMeaning", qvtest::typed("Edit2", "5_"), expected("sp_jrdb", "bz in ('50', '5a')")},
         {"GoodsConditionsMetByTwoLines",
          [](qv::docs::DocQueryDialog &d) {
              // Each goods condition may be met by a different line: KJ0007 has G1 on one and 红茶
              // on another. KJ0009 meets both with its one line 红可乐, KJ0008 has no 红 and drops
              // out.
              qvtest::typed("Edita01", "G1")(d);
              qvtest::typed("Edita02", "红")(d);
          },
          {"KJ0009", "KJ0007"}},
         {"TheEndDayIsIn",
          [](qv::docs::DocQueryDialog &d) {
              // With one hour per document, KJ0001 to KJ0023 fall on January 1. KJ0024 is dated
              // midnight of the 2nd and must stay out.
              qvtest::tick(d.dateBox("DateTimePicker1"), QDate(2026, 1, 1));
              qvtest::tick(d.dateBox("DateTimePicker2"), QDate(2026, 1, 1));
          },
          expected("sp_jrdb", "kdrq < '2026-01-02'")},
         {"StartAfterEnd",
          [](qv::docs::DocQueryDialog &d) {
              // A reversed range is no error: the query gives no documents.
              qvtest::tick(d.dateBox("DateTimePicker1"), QDate(2026, 1, 3));
              qvtest::tick(d.dateBox("DateTimePicker2"), QDate(2026, 1, 2));
          },
          {}}});
    // The list lacks its closing slash. The message names the warehouse as the kind does: 入库仓库 for
    // these loans, 出库仓库 for the gifts below.
    qvtest::expectWarehouseRefused(*loans, rec(), {"/主仓库"}, "入库仓库不规范!");

    std::unique_ptr<qv::docs::DocQueryDialog> gifts(qv::docs::makeQueryDialog(
        family("zsd"), [&](const QString &sql, const QVariantMap &params) { got = numbers(sql, params); }, nullptr));
    qvtest::expectQueryCases(*gifts, got,
                             {{"GiftsOutOfTheMainWarehouse", qvtest::typed("ComboBox120", "/主仓库/"),
                               expected("sp_zsdb", "ckmc = '主仓库'")}});
    qvtest::expectWarehouseRefused(*gifts, rec(), {"/主仓库"}, "出库仓库不规范!");

    // the boxes of both in their tab order: number, remark, partner, staff,
    // settlement, currency, the two flags, the warehouse, the goods
    for (qv::docs::DocQueryDialog *d : {loans.get(), gifts.get()}) {
        QStringList order;
        // Qt's focus chain is a ring, so the walk ends on coming back to the dialog. Widgets
        // without a name and Qt's own inner ones, whose names begin with qt_, are passed over,
        // which leaves the boxes the dialog itself named.
        for (QWidget *w = d->nextInFocusChain(); w && w != d; w = w->nextInFocusChain())
            if (!w->objectName().isEmpty() && !w->objectName().startsWith(QLatin1String("qt_"))
                && (qobject_cast<QLineEdit *>(w) || qobject_cast<QComboBox *>(w)) && !order.contains(w->objectName()))
                order << w->objectName();
        EXPECT_EQ(order.join(','), "Edit1,Edit2,Edit3,Edit4,Edit5,Edit6,ComboBox92,ComboBox93,ComboBox51,ComboBox2,"
                                   "ComboBox120,Edita01,Edita02,Edita03,Edita04")
            << d->objectName().toStdString();
    }
    // the gifts' lists open on typing, 20 rows high
    gifts->show();
    EXPECT_TRUE(qvtest::typingOpensList(gifts->comboBox(QStringLiteral("ComboBox120")), QStringLiteral("主")));
    EXPECT_TRUE(qvtest::typingOpensList(gifts->comboBox(QStringLiteral("ComboBox51")), QStringLiteral("Y")));
}

// The list query of each kind as its dialog is drawn: those of the gifts
// and outside processing drop their lists while the operator types, 20 rows,
// and their 确定 and 退出 are flat buttons with a hand cursor; those of the
// loans do neither.
TEST_F(PartnerStockDialogs, QueryDialogDrawnByKind)
{
    const struct {
        const char *code;
        bool giftOrProcessing;
    } cases[] = {{"jrd", false}, {"jrghd", false}, {"jcd", false},   {"jcghd", false},
                 {"zsd", true},  {"hzd", true},    {"wfjgrk", true}, {"wfjgck", true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.code);
        // The callback does nothing, as this test looks at the drawing and runs no query.
        std::unique_ptr<qv::docs::DocQueryDialog> d(
            qv::docs::makeQueryDialog(family(c.code), [](const QString &, const QVariantMap &) {}, nullptr));
        d->show();
        for (const char *name : {"SpeedButton1", "SpeedButton2"}) {
            auto *b = d->findChild<QToolButton *>(QString::fromLatin1(name));
            ASSERT_NE(b, nullptr) << name;
            EXPECT_EQ(b->autoRaise(), c.giftOrProcessing) << name;
            // An arrow is what a Qt widget shows when no cursor has been set.
            EXPECT_EQ(b->cursor().shape(), c.giftOrProcessing ? Qt::PointingHandCursor : Qt::ArrowCursor) << name;
        }
        QComboBox *approved = d->comboBox(QStringLiteral("ComboBox51"));
        if (c.giftOrProcessing) {
            EXPECT_TRUE(qvtest::typingOpensList(approved, QStringLiteral("Y")));
        } else {
            // The counterpart of typingOpensList: the key goes to the box's own line edit, then
            // pending events are worked off, so a list about to open would be there when the check
            // is made.
            approved->lineEdit()->setFocus();
            QTest::keyClicks(approved->lineEdit(), QStringLiteral("Y"));
            qvtest::pump();
            EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << "a list dropped down";
        }
        rec().clear();
    }
}

// 查询 of the list: the dialog kept with its entries for the list's next
// 查询, a refused list leaving the list as it was; a new list window gets a
// fresh dialog.
TEST_F(PartnerStockDialogs, TheListKeepsItsQueryDialog)
{
    run("insert into sp_jrdb (djbh, kdrq, ckmc, wldwbh) values ('KJ0001', current_date, '主仓库', 'P01'),"
        " ('KJ0002', current_date, '门店仓', 'P03')");
    QStringList seen;
    auto list = std::make_unique<qv::docs::DocListWindow>(family("jrd"));
    list->SpeedButton1Click();
    // Both loans are listed at the start, so the single one left after the query shows that the
    // conditions took effect.
    ASSERT_EQ(list->headerQuery()->recordCount(), 2);
    // Plays the operator for each modal dialog that opens; dialogs of another type are left alone.
    rec().onModal = [&seen](QDialog *d) {
        auto *q = qobject_cast<qv::docs::DocQueryDialog *>(d);
        if (!q)
            return 0;
        // Noted before anything is typed, so each entry is the state in which the dialog opened.
        seen << q->lineEdit("Edit3")->text() + "|" + q->comboBox("ComboBox120")->currentText();
        // Only the first opening types. Its first 查询 is refused for the missing slash, and the
        // same dialog then takes the corrected list.
        if (seen.size() == 1) {
            q->lineEdit("Edit3")->setText("P01");
            q->comboBox("ComboBox120")->setEditText("/主仓库");
            q->SpeedButton1Click();
            q->comboBox("ComboBox120")->setEditText("/主仓库/");
            q->SpeedButton1Click();
        }
        return 0;
    };
    list->SpeedButton5Click();
    EXPECT_EQ(rec().texts(), QStringList{"入库仓库不规范!"});
    // P01 and 主仓库 leave KJ0001 alone.
    EXPECT_EQ(list->headerQuery()->recordCount(), 1);
    list->SpeedButton5Click();
    list = std::make_unique<qv::docs::DocListWindow>(family("jrd"));
    list->SpeedButton5Click();
    // The handler refers to the local list, so it is taken out before the test ends.
    rec().onModal = nullptr;
    // First opening empty, second with the entries kept, third empty again because it belongs to a
    // new list window.
    EXPECT_EQ(seen, (QStringList{"|", "P01|/主仓库/", "|"}));
}

// The line import: seven titles, a "记录数" row ending the rows, never a
// negative quantity, all rows or none whatever the grid's sort.
class PartnerStockImport : public PartnerStockDialogs {
protected:
    // The rows of all sheets below follow this order: the quantity is the fourth cell, the price
    // the fifth.
    const QStringList titles{"商品编号", "商品名称", "单位", "数量", "单价", "备注", "条码"};

    QString sheet(const QList<QStringList> &rows, const QStringList &head = {})
    {
        // Each call writes the same path anew. The titles take row 1, so the first line of goods
        // is row 2 in the messages.
        return qvtest::writeBook(m_home + "/lines.xls", head.isEmpty() ? titles : head, rows);
    }
    /// Imports `path` into `w` by goods number (by name when `byName`),
    /// prices from the workbook when `prices`.
    void import(qv::docs::DocEditWindow &w, const QString &path, bool byName = false, bool prices = true,
                const std::function<void(qv::docs::DocImportDialog &)> &during = {})
    {
        std::unique_ptr<qv::docs::DocImportDialog> d(qv::docs::makeImportDialog(family(code), &w));
        d->setTarget(w.lines()->pickTarget(1));
        d->FormShow();
        (byName ? d->RadioButton2 : d->RadioButton1)->setChecked(true);
        // Set after FormShow, which brings back the choices of an earlier import; each call thus
        // states its own.
        d->CheckBox2->setChecked(prices);
        d->Edit20->setText(path);
        // Runs when all is set but nothing has started, the place to hang a hook on the dialog.
        if (during)
            during(*d);
        d->SpeedButton1Click();
    }
    // Gives number=quantity=price=amount for each line in the grid's present order, so a sort
    // shows in the result. It leaves the dataset on its last row.
    QStringList lines(qv::docs::DocEditWindow &w)
    {
        QStringList out;
        qv::Dataset *ds = w.lines()->lines();
        for (int i = 0; i < ds->recordCount(); ++i) {
            ds->moveTo(i);
            out << ds->str("spbh") + "=" + ds->str("sl") + "=" + ds->str("dj") + "=" + ds->str("je");
        }
        return out;
    }
    const char *code = "jrd";
};

// Each case imports into a fresh edit window and compares the one message and all lines. A refusal
// names the sheet row and leaves the grid empty.
TEST_F(PartnerStockImport, RowsAndTheirRefusals)
{
    // N2 goes in before N1, so taking the first row stored would give the wrong one of the two
    // goods named alike. The stored quantity 3 is what an empty quantity cell must turn into.
    run("insert into sp_spb (spbh, spmc, spdwmc, spjj) values ('N2', '同名', '瓶', 2), ('N1', '同名', '瓶', 1);"
        "insert into sp_kdszb (gjz, mc, bt, sz) values ('jrdgl_sl', '数量', 'N', '3')");
    struct Case {
        const char *name;
        QList<QStringList> rows;
        bool byName, prices;
        const char *lines, *message;
    };
    // An empty price cell counts as 0 when prices come from the workbook, not as the goods' own
    // price: G1=3=0=0. Rounding comes before multiplying: 2.345 and 1.115 become 2.35 and 1.12,
    // whose product 2.632 gives 2.63, where the unrounded figures would give 2.61. Nothing after
    // the 记录数 row is read, so the 9 pieces of G2 do not arrive.
    const Case cases[] = {
        {"NamedAlikeTakesTheLowerNumber", {{"", "同名", "", "1", "", "", ""}}, true, false, "N1=1=1=1",
         "数据导入成功!"},
        {"CountRowEndsTheRows",
         {{"G1", "", "", "1", "1", "", ""}, {"G1", "", "", "2", "1", "", ""}, {"G2", "", "", "3", "1", "", ""},
          {"记录数", "", "", "", "", "", ""}, {"G2", "", "", "9", "1", "", ""}},
         false, true, "G1=1=1=1|G1=2=1=2|G2=3=1=3", "数据导入成功!"},
        {"NegativeQuantity", {{"G1", "", "", "-1", "", "", ""}}, false, true, "", "Excel表的第2行:数量不能小于零!"},
        {"QuantityNotANumber", {{"G1", "", "", "abc", "", "", ""}}, false, true, "", "Excel表的第2行:数量不是小数类型!"},
        {"EmptyQuantityAndPrice", {{"G1", "", "", "", "", "", ""}}, false, true, "G1=3=0=0", "数据导入成功!"},
        {"Rounded", {{"G1", "", "", "2.345", "1.115", "", ""}}, false, true, "G1=2.35=1.12=2.63", "数据导入成功!"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto w = addWindow("jrd");
        rec().clear();
        import(*w, sheet(c.rows), c.byName, c.prices);
        EXPECT_EQ(rec().texts(), QStringList{QString::fromUtf8(c.message)});
        EXPECT_EQ(lines(*w).join('|'), QString::fromUtf8(c.lines));
        // For the window of this case, which is destroyed with its unsaved lines at the end of the
        // round.
        rec().answers = {true};
    }
    // no 条码 column
    auto w = addWindow("jrd");
    rec().clear();
    import(*w, sheet({{"G1", "", "", "1", "1", ""}}, titles.mid(0, 6)));
    // Six titles instead of seven are refused before any line is added.
    EXPECT_EQ(rec().texts(), QStringList{"Excel的列不规范!"});
    rec().answers = {true};
}

// A failed or stopped run removes exactly its own lines, whatever the
// grid's sort; a stock price that cannot be had stops the run, also with
// prices from the workbook.
TEST_F(PartnerStockImport, AllOrNothing)
{
    auto w = addWindow("jrd");
    for (const char *sl : {"1", "5"}) {
        w->lines()->codeBox()->setText("G2");
        w->lines()->SpeedButton7Click();
        w->lines()->lines()->edit();
        w->lines()->lines()->setValue("sl", QString::fromLatin1(sl));
        w->lines()->lines()->post();
    }
    // Sorted by quantity, the imported 3, 4, 0.5, 2 and 6 fall before, between and after the
    // window's own 5 and 1. Taking lines back by position would hit the wrong ones.
    w->lines()->lines()->setSort("sl DESC");
    const QStringList before = lines(*w);
    ASSERT_EQ(before, (QStringList{"G2=5=1.8=9", "G2=1=1.8=1.8"}));
    rec().clear();
    import(*w, sheet({{"G1", "", "", "3", "1", "", ""}, {"G1", "", "", "4", "1", "", ""}, {"G1", "", "", "0.5", "1", "", ""},
                      {"G1", "", "", "2", "1", "", ""}, {"G1", "", "", "6", "1", "", ""}, {"NOPE", "", "", "1", "1", "", ""}}));
    // NOPE is the sixth line of goods, hence row 7; the five good lines before it have to go
    // again.
    EXPECT_EQ(rec().texts(),
              QStringList{"Excel表的第7行:商品信息中没有商品编号为:NOPE的信息,请先将它加入到商品信息界面中!"});
    EXPECT_EQ(lines(*w), before);

    rec().clear();
    // a row without number and name (a count typed alone) steps the bar like
    // any other (the window gets its turn however many rows are passed over);
    // the stop takes back the run
    int stepsBefore = -1;
    import(*w, sheet({{"G1", "", "", "3", "1", "", ""}, {"", "", "", "2", "", "", ""}, {"G1", "", "", "7", "1", "", ""}}),
           false, true, [&stepsBefore](qv::docs::DocImportDialog &d) {
               // The hook gets the sheet's row number and is called before that row's own step is
               // counted, so at row 4 the count stands at 2.
               d.afterRow = [&stepsBefore](int row) {
                   if (row == 4 && sp_jdt_frm) {
                       stepsBefore = sp_jdt_frm->stepsDone;
                       // Presses the progress window's stop button in the middle of the run, after
                       // its count has been read.
                       sp_jdt_frm->SpeedButton2Click();
                   }
               };
           });
    EXPECT_EQ(stepsBefore, 2) << "rows 2 and 4 imported, row 3 passed over: rows 2 and 3 stepped";
    // A stop by the operator gives no message, neither of success nor of failure.
    EXPECT_EQ(rec().texts(), QStringList{});
    EXPECT_EQ(lines(*w), before);

    // Stored before the window opens. This price source needs the stock of the chosen warehouse,
    // and 无此仓 does not exist.
    run("insert into sp_kdszb (gjz, mc, bt, sz) values ('jrdgl_dj', '单价', 'N', '8')");
    auto priced = addWindow("jrd");
    qvtest::child<QComboBox>(priced.get(), "ComboBox120")->setEditText("无此仓");
    rec().clear();
    import(*priced, sheet({{"G1", "", "", "1", "4", "", ""}}));
    // The cause comes first, then the row it happened in. The price 4 in the workbook does not
    // save the row.
    EXPECT_EQ(rec().texts(),
              (QStringList{"没有这个仓库:无此仓,取不到库存成本价!", "Excel表的第2行:取单价时出现错误!"}));
    EXPECT_EQ(lines(*priced), QStringList{});
    rec().answers = {true};
}

// A sheet whose titles begin at B3 imports all its rows; an xlwt-made
// workbook imports as our own; the options chosen are shown again next time.
TEST_F(PartnerStockImport, WorkbooksAndOptions)
{
    const QString shifted = m_home + "/shifted.xls";
    {
        // The writer counts rows and columns from 0, so row 2 and column 1 are the cell B3. The
        // quantity, fourth of the titles, lands in column 4.
        qv::XlsWriter x(shifted);
        for (int c = 0; c < titles.size(); ++c)
            x.writeString(2, c + 1, titles[c]);
        x.writeString(3, 1, "G1");
        x.writeString(3, 4, "2");
        x.writeString(4, 1, "G2");
        x.writeString(4, 4, "1");
        ASSERT_TRUE(x.save());
    }
    auto w = addWindow("jrd");
    // 导入 of the edit window opens the kind's import
    QStringList opened;
    rec().onModal = [&opened](QDialog *d) {
        opened << d->objectName();
        return 0;
    };
    w->lines()->SpeedButton34Click();
    rec().onModal = nullptr;
    EXPECT_EQ(opened, QStringList{"sp_djdr_jrd_frm"});
    rec().clear();
    import(*w, shifted, false, false);
    EXPECT_EQ(rec().texts(), QStringList{"数据导入成功!"});
    // Prices come from the goods: 2 x 12.5 = 25 for G1 and 1 x 1.8 for G2.
    EXPECT_EQ(lines(*w), (QStringList{"G1=2=12.5=25", "G2=1=1.8=1.8"}));

    {
        // Made over a loan window, which does no harm here: nothing is imported, only the options
        // are set and kept.
        std::unique_ptr<qv::docs::DocImportDialog> d(qv::docs::makeImportDialog(family("zsd"), w.get()));
        EXPECT_EQ(d->objectName(), "sp_djdr_zsd_frm");
        EXPECT_EQ(d->CheckBox3, nullptr);
        EXPECT_TRUE(d->Memo1->toPlainText().contains("赠送单.xls"));
        d->FormShow();
        d->RadioButton2->setChecked(true);
        d->CheckBox2->setChecked(false);
        // Closing is what writes the options; no import has to run for that.
        d->FormCloseQuery();
    }
    const QString ini = qv::dataFile("RedEZ.ini");
    // The two values joined: 2 for matching by name, 0 for prices not taken from the workbook.
    EXPECT_EQ(qv::readIni(ini, "DR", "SPBH", "") + qv::readIni(ini, "DR", "DJ", ""), "20");
    {
        // A dialog of another kind shows the choices made in the gifts' one, so all kinds share
        // the same entries.
        std::unique_ptr<qv::docs::DocImportDialog> d(qv::docs::makeImportDialog(family("wfjgck"), w.get()));
        d->FormShow();
        EXPECT_TRUE(d->RadioButton2->isChecked());
        EXPECT_FALSE(d->CheckBox2->isChecked());
    }

    // An empty path means that the Python library could not write the file. The test is then
    // skipped, and it stands last so that the checks above have already run.
    const QString xls = qvtest::writeXls(m_home + "/lines.xls", titles, {{"G2", "", "", "4", "", "", ""}});
    if (xls.isEmpty())
        GTEST_SKIP() << "python3-xlwt missing";
    rec().clear();
    import(*w, xls, false, false);
    EXPECT_EQ(rec().texts(), QStringList{"数据导入成功!"});
    // The two lines of the shifted sheet are still in the window, so only the last is compared: 4
    // x 1.8 = 7.2.
    EXPECT_EQ(lines(*w).last(), "G2=4=1.8=7.2");
    rec().answers = {true};
}

// The eight template workbooks carry the seven titles the import requires.
TEST(PartnerStockImportTemplates, CarryTheSevenTitles)
{
    // Goes through the registered moves, so a new kind needs its template, named after it. The
    // titles are compared with the import dialog's own list and not with a copy kept here.
    for (const qv::stock::StockMove &m : qv::stock::partnerStockMoves())
        EXPECT_EQ(qvtest::templateTitles((QString::fromUtf8(m.name) + ".xls").toUtf8().constData()),
                  qv::docs::DocImportDialog::columnTitles(false))
            << m.name;
}

} // namespace
