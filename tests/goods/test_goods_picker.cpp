// The goods picker: what each mode does to the caller's lines, the prices,
// discounts and amounts it computes, the stocktake rows, closing after a
// choice, 连续选择 in RedEZ.ini, rights and the search.
#include "goods_fixture.h"

#include "goods/sp_spselect.h"
#include "goods/sp_spselect_pick.h"
#include "platform/core/format.h"
#include "platform/core/paths.h"
#include "platform/core/settings.h"
#include "platform/grid/datagrid.h"
#include "shell/cur_sz.h"
#include "shell/cur_user.h"
#include "shell/pickers.h"

#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QToolButton>

namespace {

// Drives the goods picker the way a calling document does: a target with the caller's dataset,
// mode and pricing settings is handed over, the list is placed on one goods, and the choose
// button's handler is called directly. The tests then read back what arrived in the caller's
// lines, the dialog result, and the messages the recorder collected. The picker is one shared
// instance, so its target, list position and checkbox carry over between calls until freeSpselect
// drops it. Settings and the operator also live in globals (cur_sz, cur_user), which must be set
// before the picker is created or the choice is made.
const char *const kLineFields[] = {"spbh", "spmc", "spdwmc", "spflbh", "spflmc", "spgg", "sptxm",
                                   "sl",   "dj",   "zk",     "je",     "ydj",    "bz"};
// Kept apart from the document fields because just the stocktake mode (4) is checked against them.
// The caller's dataset gets both sets in each test, so one fixture serves all modes.
const char *const kStocktakeFields[] = {"kcsl", "qcsl", "qcdj", "rksl", "cksl", "kcdj", "pdsl",
                                        "sysl", "kcje", "pdje", "syje", "qcje", "rkje", "ckje"};

} // namespace

// Fixture with four goods, each there for a reason: SP0001 has a discount of its own (0.9) and a
// stock row in warehouse 01, SP0002 has neither but has an extra barcode, SP0003 is disabled (spty
// 'Y'), and SP0004 is marked spbdz 'Y' and has a % in its name. Changing a price here changes the
// expected values in the tables below.
class GoodsPicker : public GoodsFixture {
protected:
    void SetUp() override
    {
        // The base comes first: the inserts below need the database it provides.
        GoodsFixture::SetUp();
        cur_user.czybh = QStringLiteral("00000");
        // Two decimals for amounts, which is why the tables expect texts such as "3.00" and "1.80"
        // while prices stay as stored ("3.5", "9.999").
        cur_sz.je = QStringLiteral("0.00");
        // Defaults that tests override one by one: source "6" takes spsj, and rule "1" gives a
        // discount of 1 whatever the goods or the header carry.
        target.pricing.priceSource = QStringLiteral("6");
        target.pricing.quantity = QStringLiteral("1");
        target.pricing.discountRule = QStringLiteral("1");
        qv::execScript(db(), QStringLiteral(
            "insert into sp_spb (spbh, spmc, spgg, sptxm, spdwmc, spflbh, spflmc, spcbj, spjj, spbj, spzdbj,"
            " sppfj, spsj, spzk, spbdz, spty) values"
            " ('SP0001', '可乐', '330ml', '690001', '个', '00000001', '饮料', 1.5, 2, 3, 2.8, 2.5, 3.5, 0.9, 'N', 'N'),"
            " ('SP0002', '雪碧', '500ml', '690002', '个', '00000001', '饮料', 1, 1.2, 2, 1.8, 1.6, 9.999, null, 'N', 'N'),"
            " ('SP0003', '停用水', '', '690003', '箱', '00000001', '饮料', 1, 1, 1, 1, 1, 1, null, 'N', 'Y'),"
            " ('SP0004', '100%果汁', '', '690004', '个', '00000001', '饮料', 4, 5, 6, 6, 6, 8, 0.8, 'Y', 'N');"
            "insert into sp_sp_sptxmb (spbh, sptxm) values ('SP0002', '770099');"
            "insert into sp_spkcb (ckbh, spbh, kcsl, kcdj, qcsl, qcdj, rksl, cksl)"
            " values ('01', 'SP0001', 12, 1.6, 10, 1.4, 5, 3);"));
        // String fields keep the exact text the picker writes, so the tests can tell "0" from
        // "0.00" and from an empty value.
        for (const char *f : kLineFields)
            lines.addField(QString::fromLatin1(f), qv::FieldType::String);
        for (const char *f : kStocktakeFields)
            lines.addField(QString::fromLatin1(f), qv::FieldType::String);
        lines.createDataset();
    }
    void TearDown() override
    {
        // Freed before the base is torn down, because the shared picker was given a pointer to
        // this fixture's lines and holds a query opened on its database. It also makes the next
        // test start with a new instance.
        freeSpselect();
        GoodsFixture::TearDown();
    }

    /// The picker over sp_spb standing on goods `spbh`, opened by a caller in
    /// `mode` with `target` (its lines `lines`, its header discount `header`).
    Tsp_spselect_frm *picker(int mode, const QString &spbh, const QString &strClose = QStringLiteral("N"))
    {
        Tsp_spselect_frm *p = spselectInstance();
        // The target is filled in afresh on each call but keeps whatever pricing, barcode or
        // warehouse the test set earlier. The header discount is read from the edit box at this
        // moment, so a test must set the text before calling.
        target.lines = &lines;
        target.mode = mode;
        target.headerDiscount = header.text().trimmed();
        p->setTarget(target);
        p->str_close = strClose;
        p->ADOQuery1.open(db(), QStringLiteral("select * from sp_spb order by spbh"));
        // The choose handler takes the goods the list stands on, so this position is the choice. A
        // failed locate is reported but does not stop the test, and the choice would then act on
        // another row.
        EXPECT_TRUE(p->ADOQuery1.locate(QStringLiteral("spbh"), {spbh}));
        p->FormShow();
        return p;
    }
    /// Adds a posted line the operator typed.
    void typedLine(const QString &spbh, const QString &sl, const QString &bz)
    {
        // The goods code is normally one that sp_spb does not hold (X0, X1), so a line the picker
        // wrote cannot be mistaken for one that was there before.
        lines.append();
        lines.setValue(QStringLiteral("spbh"), spbh);
        lines.setValue(QStringLiteral("sl"), sl);
        lines.setValue(QStringLiteral("bz"), bz);
        lines.post();
    }
    QString at(int row, const char *f) { return lines.textAt(row, lines.fieldIndex(QString::fromLatin1(f))); }

    // Handed to the picker by address, so it has to outlive any choice made through it.
    qv::Dataset lines;
    QLineEdit header;
    qv::docs::PickTarget target;
};

TEST_F(GoodsPicker, EachModeWritesTheCallersLinesItsOwnWay)
{
    struct Case {
        int mode;
        int linesBefore;     // posted lines the caller holds
        bool editing;        // the caller is posting its current line
        int linesAfter;
        qv::Dataset::State stateAfter;
        int row;             // the row that received the goods (-1: none)
        const char *sl, *dj, *sptxm, *bz;
    };
    // Read the rows in pairs. Mode 1 with one line gives two, the goods in row 1; mode 100 with
    // two lines still has two, with the last one overwritten and its typed note gone. Modes 109
    // and 122 on a line in edit leave it in edit and keep the note, and 122 also keeps the typed
    // quantity 7. Modes 3 and 103 write quantity "0" and no price, 99 and 121 a price without
    // quantity or barcode. Mode 55, a number with no meaning to the picker, changes nothing.
    const Case cases[] = {
        {1, 1, false, 2, qv::Dataset::Browse, 1, "1", "3.5", "690001", ""},
        {2, 0, false, 1, qv::Dataset::Browse, 0, "1", "3.5", "690001", ""},
        {100, 2, false, 2, qv::Dataset::Browse, 1, "1", "3.5", "690001", ""},
        {102, 0, false, 1, qv::Dataset::Browse, 0, "1", "3.5", "690001", ""},
        {109, 1, true, 1, qv::Dataset::Edit, 0, "1", "3.5", "690001", "备注"},
        {3, 1, false, 2, qv::Dataset::Browse, 1, "0", "", "690001", ""},
        {103, 1, false, 1, qv::Dataset::Browse, 0, "0", "", "690001", ""},
        {99, 1, false, 2, qv::Dataset::Browse, 1, "", "3.5", "", ""},
        {121, 1, false, 1, qv::Dataset::Browse, 0, "", "3.5", "", ""},
        {122, 0, false, 0, qv::Dataset::Browse, -1, "", "", "", ""},
        {122, 1, true, 1, qv::Dataset::Edit, 0, "7", "3.5", "", "备注"},
        {55, 1, false, 1, qv::Dataset::Browse, -1, "", "", "", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.mode);
        lines.removeAll();
        lines.commitUpdates();
        for (int i = 0; i < c.linesBefore; ++i)
            typedLine(QStringLiteral("X%1").arg(i), QStringLiteral("7"), QStringLiteral("备注"));
        // The last appended line is the current one, so this is the line a mode that fills the
        // caller's current line has to hit.
        if (c.editing)
            lines.edit();
        Tsp_spselect_frm *p = picker(c.mode, QStringLiteral("SP0001"), QStringLiteral("Y"));
        p->SpeedButton55Click();
        EXPECT_TRUE(rec().texts().isEmpty()) << rec().texts().join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(lines.recordCount(), c.linesAfter);
        EXPECT_EQ(lines.state(), c.stateAfter);
        if (c.row < 0) {
            // No row may hold the goods: an unchanged line count alone would miss an existing line
            // being overwritten.
            for (int i = 0; i < lines.recordCount(); ++i)
                EXPECT_NE(at(i, "spbh"), QStringLiteral("SP0001"));
            if (c.stateAfter == qv::Dataset::Edit)
                lines.cancel();
            continue;
        }
        // The picker left the line in edit, so posting is the caller's job. The goods code is
        // checked on the current record first, then the post lets the row checks below read the
        // line like any other.
        if (c.stateAfter == qv::Dataset::Edit) {
            EXPECT_EQ(lines.str(QStringLiteral("spbh")), QStringLiteral("SP0001"));
            lines.post();
        }
        EXPECT_EQ(at(c.row, "spbh"), QStringLiteral("SP0001"));
        EXPECT_EQ(at(c.row, "spmc"), QStringLiteral("可乐"));
        EXPECT_EQ(at(c.row, "sl"), QString::fromUtf8(c.sl));
        EXPECT_EQ(at(c.row, "dj"), QString::fromUtf8(c.dj));
        EXPECT_EQ(at(c.row, "sptxm"), QString::fromUtf8(c.sptxm));
        EXPECT_EQ(at(c.row, "bz"), QString::fromUtf8(c.bz));
        // a choice with str_close "Y" closes the picker
        EXPECT_EQ(p->result(), QDialog::Accepted);
    }
}

TEST_F(GoodsPicker, QueryDialogModeAnswersTheGoodsAndTakesDisabledGoods)
{
    // SP0003 is disabled, which a document mode refuses; a query may still ask for it.
    Tsp_spselect_frm *p = picker(0, QStringLiteral("SP0003"));
    EXPECT_TRUE(p->CheckBox1->isHidden());
    EXPECT_FALSE(p->answered());
    p->SpeedButton55Click();
    const auto goods = p->answer<Tsp>();
    ASSERT_TRUE(goods);
    EXPECT_EQ(goods->spbh, QStringLiteral("SP0003"));
    EXPECT_EQ(goods->spmc, QStringLiteral("停用水"));
    EXPECT_EQ(goods->spdwmc, QStringLiteral("箱"));
    EXPECT_EQ(goods->sptxm, QStringLiteral("690003"));
    EXPECT_EQ(lines.recordCount(), 0);

    // closed without a choice: no answer, the caller keeps its field
    p = picker(0, QStringLiteral("SP0001"));
    // Closing this way leaves the list on SP0001, and the modal part below relies on that
    // position.
    p->SpeedButton7->click();
    EXPECT_FALSE(p->answered());

    // the caller's way: shown again with its list as left, answering the choice
    rec().onModal = [](QDialog *d) {
        auto *shown = qobject_cast<Tsp_spselect_frm *>(d);
        EXPECT_FALSE(shown->answered());
        EXPECT_EQ(shown->ADOQuery1.str(QStringLiteral("spbh")), QStringLiteral("SP0001"));
        shown->SpeedButton55Click();
        return shown->result();
    };
    // Called without the picker() helper on purpose: the instance keeps the mode 0 target and the
    // open list from the call above.
    const auto chosen = qv::pickWith(spselectInstance());
    ASSERT_TRUE(chosen);
    EXPECT_EQ(chosen->spbh, QStringLiteral("SP0001"));
}

TEST_F(GoodsPicker, DisabledGoodsAndAnEmptyListWriteNothing)
{
    Tsp_spselect_frm *p = picker(1, QStringLiteral("SP0003"));
    p->SpeedButton55Click();
    EXPECT_EQ(rec().texts(), QStringList{QStringLiteral("此商品信息已停用!")});
    EXPECT_EQ(lines.recordCount(), 0);
    // An empty result that still has its columns, so the handler meets a list with no current
    // goods rather than a closed query.
    p->ADOQuery1.open(db(), QStringLiteral("select * from sp_spb where false"));
    p->SpeedButton55Click();
    EXPECT_EQ(rec().texts().last(), QStringLiteral("没有选中数据!"));
    EXPECT_EQ(lines.recordCount(), 0);
}

TEST_F(GoodsPicker, PriceDiscountAndAmountOfADocumentLine)
{
    struct Case {
        const char *spbh, *source, *rule, *zkcs, *header, *sl;
        const char *dj, *zk, *je;
    };
    // Sources "1" to "6" take spcbj, spjj, spbj, spzdbj, sppfj and spsj in that order. Rule "2"
    // uses the fixed parameter, rule "3" the goods' discount, then the header's, then 1, and rule
    // "4" the header's before the goods'. For example SP0001 with source "5" and rule "4" has
    // price 2.5: a header of 0.7 gives 1.75, an empty header falls back to 0.9 and gives 2.25.
    // SP0004 keeps 1 under both rules because of its spbdz 'Y'.
    const Case cases[] = {
        // 9.999 rounds to 10.00 before it is multiplied: 10.00 × 0.5 × 2
        {"SP0002", "6", "2", "0.5", "", "2", "9.999", "0.5", "10.00"},
        {"SP0001", "1", "1", "", "0.7", "2", "1.5", "1", "3.00"},
        {"SP0001", "2", "3", "", "0.7", "1", "2", "0.9", "1.80"},   // goods discount first
        {"SP0002", "3", "3", "", "0.7", "1", "2", "0.7", "1.40"},   // none of its own: the header's
        {"SP0002", "4", "3", "", "", "1", "1.8", "1", "1.80"},      // neither: 1
        {"SP0001", "5", "4", "", "0.7", "1", "2.5", "0.7", "1.75"}, // partner discount first
        {"SP0001", "5", "4", "", "", "1", "2.5", "0.9", "2.25"},
        {"SP0004", "6", "2", "0.5", "0.7", "1", "8", "1", "8.00"},  // never discounted
        {"SP0004", "6", "4", "", "0.7", "1", "8", "1", "8.00"},
        {"SP0001", "7", "1", "", "", "3", "0", "1", "0.00"},
        {"SP0001", "9", "1", "", "", "3", "0", "1", "0.00"},        // a code of no source: 0, as "7"
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.spbh) + " " + c.source + " " + c.rule);
        lines.removeAll();
        target.pricing.priceSource = QString::fromUtf8(c.source);
        target.pricing.discountRule = QString::fromUtf8(c.rule);
        target.pricing.discountParam = QString::fromUtf8(c.zkcs);
        target.pricing.quantity = QString::fromUtf8(c.sl);
        // Must precede picker(), which copies the text into the target.
        header.setText(QString::fromUtf8(c.header));
        picker(1, QString::fromUtf8(c.spbh))->SpeedButton55Click();
        ASSERT_EQ(lines.recordCount(), 1);
        EXPECT_EQ(at(0, "dj"), QString::fromUtf8(c.dj));
        // Both price fields hold the price before discount; the discount shows just in zk and in
        // the amount.
        EXPECT_EQ(at(0, "ydj"), QString::fromUtf8(c.dj));
        EXPECT_EQ(at(0, "zk"), QString::fromUtf8(c.zk));
        EXPECT_EQ(at(0, "je"), QString::fromUtf8(c.je));
    }
}

TEST_F(GoodsPicker, TypedBarcodeAndStockPriceOfADocumentLine)
{
    // The target names the warehouse by its name while stock rows are keyed by code, so this row
    // is needed to get from 总仓 to 01 and its stock price of 1.6.
    qv::execScript(db(), QStringLiteral("insert into sp_ckb (ckbh, ckmc) values ('01', '总仓')"));
    target.barcode = QStringLiteral("770099");
    target.pricing.priceSource = QStringLiteral("8");
    target.warehouse = QStringLiteral("总仓");
    picker(1, QStringLiteral("SP0001"))->SpeedButton55Click();
    ASSERT_EQ(lines.recordCount(), 1);
    // The typed barcode wins over the goods' own 690001, and it is written as typed even though
    // the extra barcode table lists it under SP0002.
    EXPECT_EQ(at(0, "sptxm"), QStringLiteral("770099"));
    EXPECT_EQ(qv::parseNumber(at(0, "dj")), 1.6);
}

TEST_F(GoodsPicker, StocktakeLinesCarryTheBookQuantities)
{
    // Here the warehouse is given by its code, unlike the name used for a document's stock price.
    target.stocktakeWarehouse = QStringLiteral("01");
    struct Case {
        const char *spbh, *source, *method;
        const char *dj, *kcsl, *kcje, *qcje, *rkje, *ckje;
    };
    // The stock row of SP0001 has 12 in stock, 10 at opening, 5 in and 3 out. At price 3.5 that is
    // 12 × 3.5 = 42.00, 5 × 3.5 = 17.50 and 3 × 3.5 = 10.50, but the opening amount uses its own
    // price: 10 × 1.4 = 14.00 in each SP0001 row. Under source "8" the costing method picks the
    // price, spjj (2) or the stock price (1.6); under source "6" the method has no say and spsj is
    // used.
    const Case cases[] = {
        {"SP0001", "6", "商品成本价", "3.5", "12", "42.00", "14.00", "17.50", "10.50"},
        {"SP0001", "8", "商品进价", "2", "12", "24.00", "14.00", "10.00", "6.00"},
        {"SP0001", "8", "移动加权平均", "1.6", "12", "19.20", "14.00", "8.00", "4.80"},
        {"SP0002", "8", "移动加权平均", "0", "0", "0.00", "0.00", "0.00", "0.00"}, // no stock there
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.spbh) + " " + c.method);
        lines.removeAll();
        target.pricing.priceSource = QString::fromUtf8(c.source);
        cur_sz.spcbjsfs = QString::fromUtf8(c.method);
        picker(4, QString::fromUtf8(c.spbh))->SpeedButton55Click();
        ASSERT_EQ(lines.recordCount(), 1);
        EXPECT_EQ(lines.state(), qv::Dataset::Browse);
        // Compared as numbers, so a price text with trailing zeros passes too; the amounts below
        // are compared as exact text.
        EXPECT_EQ(qv::parseNumber(at(0, "dj")), qv::parseNumber(QString::fromUtf8(c.dj)));
        EXPECT_EQ(at(0, "kcsl"), QString::fromUtf8(c.kcsl));
        // The counted quantity starts equal to the book quantity, so the difference starts at 0
        // until someone enters a count.
        EXPECT_EQ(at(0, "pdsl"), at(0, "kcsl"));
        EXPECT_EQ(at(0, "sysl"), QStringLiteral("0"));
        EXPECT_EQ(at(0, "kcje"), QString::fromUtf8(c.kcje));
        EXPECT_EQ(at(0, "pdje"), at(0, "kcje"));
        EXPECT_EQ(at(0, "syje"), QStringLiteral("0"));
        EXPECT_EQ(at(0, "qcje"), QString::fromUtf8(c.qcje));
        EXPECT_EQ(at(0, "rkje"), QString::fromUtf8(c.rkje));
        EXPECT_EQ(at(0, "ckje"), QString::fromUtf8(c.ckje));
    }
}

TEST_F(GoodsPicker, ContinuousChoiceKeepsThePickerOpenAndIsRemembered)
{
    const QString ini = qv::dataFile(QStringLiteral("RedEZ.ini"));
    // Removed before the picker is created, so that the checked state below is the default and not
    // something an earlier run stored.
    QFile::remove(ini);
    Tsp_spselect_frm *p = picker(1, QStringLiteral("SP0001"));
    EXPECT_TRUE(p->CheckBox1->isChecked());
    EXPECT_FALSE(p->CheckBox1->isHidden());
    // A value that is neither Accepted nor Rejected, so any closing of the dialog would show as a
    // change.
    p->setResult(-1);
    p->SpeedButton55Click();
    // Choosing the same goods twice gives two lines; they are not merged into one with a larger
    // quantity.
    p->SpeedButton55Click();
    p->ADOQuery1.locate(QStringLiteral("spbh"), {QStringLiteral("SP0002")});
    p->SpeedButton55Click();
    EXPECT_EQ(lines.recordCount(), 3);
    EXPECT_EQ(p->result(), -1); // still open

    p->CheckBox1->click();
    // Stored at the click itself, before any choice or closing.
    EXPECT_EQ(qv::readIni(ini, QStringLiteral("sp"), QStringLiteral("bs")), QStringLiteral("0"));
    p->SpeedButton55Click();
    EXPECT_EQ(p->result(), QDialog::Accepted);
    // str_close is still "N", so the dialog closed because of the unchecked box alone.
    EXPECT_EQ(p->str_close, QStringLiteral("N"));

    // A new instance has to read the setting from the file, which proves it was not just
    // remembered in the old one.
    freeSpselect();
    EXPECT_FALSE(spselectInstance()->CheckBox1->isChecked());
    freeSpselect();
    QFile::remove(ini);
    EXPECT_TRUE(spselectInstance()->CheckBox1->isChecked());
}

TEST_F(GoodsPicker, RightsDecideMaintenanceButtonsAndPriceColumns)
{
    struct Case {
        const char *rights;
        bool add, change, remove, prices;
    };
    // Rights are tokens that end in a slash, and the digit after the underscore counts:
    // 03a3f1k1z_1 in the second row does not bring the add button. The third row shows the price
    // columns without that token.
    const Case cases[] = {
        {"", false, false, false, false},
        {"03a3f1k2z_2/03a3f1k1z_1/", false, true, false, true},
        {"03a3f1k1z_2/03a3f1k3z_2/", true, false, true, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.rights);
        // Rights are checked on a newly created picker, without FormShow; an instance left from
        // the previous row would have been built under that row's rights.
        freeSpselect();
        // Not the 00000 of SetUp, so the rights text is what decides.
        cur_user.czybh = QStringLiteral("00001");
        cur_user.czyqx = QString::fromUtf8(c.rights);
        Tsp_spselect_frm *p = spselectInstance();
        EXPECT_EQ(!p->SpeedButton2->isHidden(), c.add);
        EXPECT_EQ(!p->SpeedButton3->isHidden(), c.change);
        EXPECT_EQ(!p->SpeedButton4->isHidden(), c.remove);
        EXPECT_EQ(p->DBGridEh1->columnByField(QStringLiteral("spjj"))->isVisible(), c.prices);
        EXPECT_EQ(p->DBGridEh1->columnByField(QStringLiteral("spcbj"))->isVisible(), c.prices);
        EXPECT_FALSE(p->SpeedButton55->isHidden());
    }
}

TEST_F(GoodsPicker, SearchKeepsTypedWildcardsAndFindsExtraBarcodes)
{
    Tsp_spselect_frm *p = spselectInstance();
    struct Case {
        const char *spbh, *spmc, *barcode;
        QStringList expected;
    };
    // Filled boxes must all match: "sp000" fits every goods and "乐" narrows it to SP0001. In the
    // last row "0%汁" finds "100%果汁" just because % stands for 果 as well; taken literally it would
    // find nothing, as 0%汁 does not occur in the name. Likewise p_0_4 fits P0004 with each _
    // standing for a 0.
    const Case cases[] = {
        {"", "", "770099", {QStringLiteral("SP0002")}},  // an extra barcode
        {"", "", "90001", {QStringLiteral("SP0001")}},   // part of the goods' own
        {"", "100%", "", {QStringLiteral("SP0004")}},    // "100%果汁"
        {"sp000", "乐", "", {QStringLiteral("SP0001")}}, // without case
        {"p_0_4", "", "", {QStringLiteral("SP0004")}},   // a typed _ keeps its LIKE meaning
        {"", "0%汁", "", {QStringLiteral("SP0004")}},    // and so does a typed %
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.spmc);
        p->Edit1->setText(QString::fromUtf8(c.spbh));
        p->Edit2->setText(QString::fromUtf8(c.spmc));
        p->Edit3->setText(QString::fromUtf8(c.barcode));
        p->SpeedButton20Click();
        QStringList got;
        for (int i = 0; i < p->ADOQuery1.recordCount(); ++i)
            got << p->ADOQuery1.textAt(i, p->ADOQuery1.fieldIndex(QStringLiteral("spbh")));
        // The whole list is compared, so a search that finds too much fails as well as one that
        // finds too little.
        EXPECT_EQ(got, c.expected);
    }
    EXPECT_TRUE(rec().texts().isEmpty());
}
