// The goods-line editor of the document edit windows: adding lines by code and
// barcode, pricing, discounts and amounts, the post rules, deletion and the
// writing of the lines into the real line tables.
#include "documents/doc_fixture.h"

#include "documents/doc_edit_fields.h"
#include "documents/doc_import.h"

#include "goods/link_register.h"
#include "goods/sp_sp01.h"
#include "goods/sp_spselect.h"
#include "platform/core/format.h"
#include "platform/core/messages.h"
#include "platform/db/refusal.h"
#include "platform/excel/xls_writer.h"
#include "platform/grid/datagrid.h"
#include "shell/cur_sz.h"
#include "shell/picker_context.h"
#include "shell/sp_doc_settings.h"
#include "shell/sp_tssx_public.h"

#include <QAction>
#include <QCheckBox>
#include <QLayout>
#include <QMenu>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

using qv::docs::DocLines;

namespace {

const QString kRefused = QStringLiteral("发生如下异常：\n");

/// Chooses the goods `spbh` in the goods picker when it is shown; an empty
/// number closes it without a choice. Records the goods offered.
std::function<int(QDialog *)> chooseGoods(const QString &spbh, QStringList *offered = nullptr)
{
    return [spbh, offered](QDialog *d) {
        auto *p = qobject_cast<Tsp_spselect_frm *>(d);
        if (!p)
            return 0;
        if (offered) {
            const int fi = p->ADOQuery1.fieldIndex(QStringLiteral("spbh"));
            for (int i = 0; i < p->ADOQuery1.recordCount(); ++i)
                *offered << p->ADOQuery1.valueAt(i, fi).toString();
        }
        if (spbh.isEmpty())
            return 0;
        if (!p->ADOQuery1.locate(QStringLiteral("spbh"), {spbh}))
            return 0;
        p->SpeedButton55Click();
        return p->result();
    };
}

} // namespace

TEST_F(DocLinesTest, PriceSourcesFillThePriceAndTheAmount)
{
    struct Case {
        const char *source, *spbh, *warehouse;
        double dj;
    };
    const Case cases[] = {
        {"1", "G1", "主仓库", 2.1}, {"2", "G1", "主仓库", 2.6}, {"3", "G1", "主仓库", 3},
        {"4", "G1", "主仓库", 2.8}, {"5", "G1", "主仓库", 3.2}, {"6", "G1", "主仓库", 3.5},
        {"7", "G1", "主仓库", 0},   {"8", "G1", "主仓库", 2.25}, // the stock row's cost price
        {"8", "G2", "主仓库", 0},   // no stock row in the warehouse
    };
    pricing.quantity = QStringLiteral("2");
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.source) + " " + c.spbh);
        pricing.priceSource = QString::fromLatin1(c.source);
        make();
        warehouse = QString::fromUtf8(c.warehouse);
        add(QString::fromLatin1(c.spbh));
        ASSERT_EQ(codes(), QStringList{QString::fromLatin1(c.spbh)}) << rec().last().toStdString();
        EXPECT_DOUBLE_EQ(n("dj"), c.dj);
        EXPECT_DOUBLE_EQ(n("sl"), 2);
        EXPECT_DOUBLE_EQ(n("je"), qv::roundByMask(2 * c.dj, cur_sz.je));
        EXPECT_EQ(s("djbh"), number);
        EXPECT_EQ(s("spmc"), c.spbh == QLatin1String("G1") ? QStringLiteral("可乐") : QStringLiteral("雪碧"));
    }

    // a warehouse the stock price cannot be had for: its message, no line
    pricing.priceSource = QStringLiteral("8");
    make();
    warehouse = QStringLiteral("无此仓");
    rec().clear();
    add(QStringLiteral("G1"));
    EXPECT_TRUE(ds().isEmpty());
    EXPECT_EQ(rec().texts(), QStringList{QStringLiteral("没有这个仓库:无此仓,取不到库存成本价!")});
}

// A line added from the line bar and a line imported from a workbook (price
// and discount from the system, not the sheet) are priced by the one line
// pricer: for every price source the same goods gets the same price, discount
// and amount both ways.
TEST_F(DocLinesTest, PickedAndImportedLinesArePricedAlike)
{
    struct Case {
        const char *source, *rule, *uniform;
        double dj, zk;
    };
    const Case cases[] = {
        {"1", "1", "1", 2.1, 1},   {"2", "2", "0.85", 2.6, 0.85}, {"3", "3", "1", 3, 0.9}, {"4", "4", "1", 2.8, 0.8},
        {"5", "3", "1", 3.2, 0.9}, {"6", "4", "1", 3.5, 0.8},     {"7", "1", "1", 0, 1},   {"8", "3", "1", 2.25, 0.9},
    };
    const QString path = m_home + QStringLiteral("/lines.xls");
    {
        qv::XlsWriter w(path);
        const QStringList titles = qv::docs::DocImportDialog::columnTitles();
        for (int c = 0; c < titles.size(); ++c)
            w.writeString(0, c, titles[c]);
        w.writeString(1, 0, QStringLiteral("G1")); // no quantity: the default one
        ASSERT_TRUE(w.save()) << w.error().toStdString();
    }
    pricing.quantity = QStringLiteral("2");
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.source) + " " + c.rule);
        pricing.priceSource = QString::fromLatin1(c.source);
        pricing.discountRule = QString::fromLatin1(c.rule);
        pricing.discountParam = QString::fromLatin1(c.uniform);
        make();
        discount->setText(QStringLiteral("0.8"));
        add(QStringLiteral("G1"));

        qv::docs::DocImportDialog dlg({QStringLiteral("sp_djdr_test_frm"), QStringLiteral("采购进货.xls")});
        dlg.setTarget(dl->pickTarget(1));
        dlg.FormShow();
        dlg.RadioButton1->setChecked(true);
        dlg.CheckBox2->setChecked(false);
        dlg.CheckBox3->setChecked(false);
        dlg.Edit20->setText(path);
        rec().clear();
        dlg.SpeedButton1Click();
        EXPECT_EQ(rec().texts(), QStringList{QStringLiteral("数据导入成功!")});
        ASSERT_EQ(codes(), (QStringList{QStringLiteral("G1"), QStringLiteral("G1")}));
        for (int row = 0; row < 2; ++row) {
            SCOPED_TRACE(row == 0 ? "picked" : "imported");
            ds().moveTo(row);
            EXPECT_DOUBLE_EQ(n("dj"), c.dj);
            EXPECT_DOUBLE_EQ(n("zk"), c.zk);
            EXPECT_DOUBLE_EQ(n("sl"), 2);
            EXPECT_DOUBLE_EQ(n("je"), DocLines::lineAmount(2, c.dj, c.zk));
        }
    }
}

TEST_F(DocLinesTest, DiscountRulesTakeTheGoodsOrTheHeaderDiscount)
{
    struct Case {
        const char *rule, *uniform, *header, *spbh;
        double zk;
    };
    const Case cases[] = {
        {"1", "1", "0.8", "G1", 1},     {"2", "0.85", "0.8", "G1", 0.85}, {"3", "1", "0.8", "G1", 0.9},
        {"3", "1", "0.8", "G2", 0.8},   {"3", "1", "", "G2", 1},          {"4", "1", "0.8", "G1", 0.8},
        {"4", "1", "", "G1", 0.9},      {"4", "1", "", "G2", 1},          {"9", "1", "0.8", "G1", 1},
        {"2", "0.85", "0.8", "N1", 1},  {"3", "1", "0.8", "N1", 1},       {"4", "1", "0.8", "N1", 1},
    };
    pricing.quantity = QStringLiteral("3");
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.rule) + " " + c.header + " " + c.spbh);
        pricing.discountRule = QString::fromLatin1(c.rule);
        pricing.discountParam = QString::fromLatin1(c.uniform);
        make();
        discount->setText(QString::fromLatin1(c.header));
        add(QString::fromLatin1(c.spbh));
        ASSERT_EQ(ds().recordCount(), 1) << rec().last().toStdString();
        EXPECT_DOUBLE_EQ(n("zk"), c.zk);
        EXPECT_DOUBLE_EQ(n("je"), qv::roundByMask(3 * n("dj") * c.zk, cur_sz.je));
    }
}

// A family whose lines have no discount (transfers, stocktaking): no zk field
// or column, no discount rule applies, and the lines are written without it.
TEST_F(DocLinesTest, LinesWithoutADiscountColumn)
{
    pricing.quantity = QStringLiteral("3");
    pricing.discountRule = QStringLiteral("3"); // the goods' own discount first, were there one
    make(QStringLiteral("cgjh"), false);
    discount->setText(QStringLiteral("0.8"));
    add(QStringLiteral("G1"));
    ASSERT_EQ(ds().recordCount(), 1) << rec().texts().join('|').toStdString();
    EXPECT_EQ(ds().field(QStringLiteral("zk")), nullptr);
    EXPECT_EQ(dl->grid()->columnByField(QStringLiteral("zk")), nullptr);
    EXPECT_DOUBLE_EQ(n("je"), qv::roundByMask(3 * 2.6, cur_sz.je));
    EXPECT_FALSE(qv::docs::lineColumnsOf(dl->config()).contains(QStringLiteral("zk")));

    number = QStringLiteral("CJ2612310001");
    dl->insertAll(db(), number);
    EXPECT_EQ(rows(QStringLiteral("select spbh, sl, je, coalesce(zk::text, 'null') from sp_cgjhjlb"
                                   " where djbh = 'CJ2612310001'")),
              QStringList{QStringLiteral("G1=3=7.8=null")});
}

TEST_F(DocLinesTest, AmountRoundsQuantityAndPriceBeforeTheProduct)
{
    EXPECT_DOUBLE_EQ(DocLines::lineAmount(3, 1.236, 0.9), 3.35);
    EXPECT_DOUBLE_EQ(DocLines::lineAmount(2.004, 3.333, 1), 6.66);

    make();
    add(QStringLiteral("G1"));
    ds().edit();
    ds().setValue(QStringLiteral("sl"), 3);
    ds().setValue(QStringLiteral("dj"), 1.236);
    ds().setValue(QStringLiteral("zk"), 0.9);
    ASSERT_TRUE(dl->postPending());
    EXPECT_DOUBLE_EQ(n("dj"), 1.24);
    EXPECT_DOUBLE_EQ(n("je"), 3.35);

    ds().edit();
    ds().setValue(QStringLiteral("sl"), 2.004);
    ds().setValue(QStringLiteral("dj"), 3.333);
    ds().setValue(QStringLiteral("zk"), QVariant());
    ASSERT_TRUE(dl->postPending());
    EXPECT_DOUBLE_EQ(n("sl"), 2);
    EXPECT_DOUBLE_EQ(n("zk"), 1); // an empty discount is none
    EXPECT_DOUBLE_EQ(n("je"), 6.66);

    // an amount typed alone stays, rounded
    ds().edit();
    ds().setValue(QStringLiteral("je"), 7.777);
    ASSERT_TRUE(dl->postPending());
    EXPECT_DOUBLE_EQ(n("je"), 7.78);
    EXPECT_DOUBLE_EQ(dl->total(), 7.78);
}

TEST_F(DocLinesTest, AddingByCode)
{
    make();
    QSignalSpy count(dl, &DocLines::lineCountChanged);

    add(QString());
    EXPECT_EQ(rec().last(), QStringLiteral("请输入商品编号或条码!"));
    add(QStringLiteral("ZZZ"));
    EXPECT_EQ(rec().last(), QStringLiteral("没有这个商品编号!"));
    add(QStringLiteral("X1"));
    EXPECT_EQ(rec().last(), QStringLiteral("此商品信息已停用!"));
    // a typed "_" keeps its LIKE meaning: "X__" finds X_1 (X1 is one character short)
    add(QStringLiteral("X__"));
    EXPECT_EQ(codes(), QStringList{QStringLiteral("X_1")});
    EXPECT_TRUE(rec().modalClasses.isEmpty());

    // the code box wins; the barcode box is left as it is
    add(QStringLiteral("G1"), QStringLiteral("690002"));
    EXPECT_EQ(codes(), (QStringList{QStringLiteral("X_1"), QStringLiteral("G1")}));
    EXPECT_EQ(s("sptxm"), QStringLiteral("690001"));
    EXPECT_EQ(dl->barcodeBox()->text(), QStringLiteral("690002"));
    EXPECT_EQ(dl->codeBox()->selectedText(), QStringLiteral("G1"));
    ASSERT_FALSE(count.isEmpty());
    EXPECT_TRUE(count.last().at(0).toBool());
    EXPECT_TRUE(qvtest::child<QToolButton>(host.get(), QStringLiteral("SpeedButton10"))->isEnabled());

    // "01" is part of 01 and A012: the picker offers both; a closed picker adds nothing
    QStringList offered;
    rec().onModal = chooseGoods(QString(), &offered);
    add(QStringLiteral("01"));
    EXPECT_EQ(offered, (QStringList{QStringLiteral("01"), QStringLiteral("A012")}));
    EXPECT_EQ(ds().recordCount(), 2);
    EXPECT_EQ(sp_spselect_frm, nullptr); // freed after the add step
    rec().onModal = chooseGoods(QStringLiteral("A012"));
    add(QStringLiteral("01"));
    EXPECT_EQ(codes().last(), QStringLiteral("A012"));
    EXPECT_DOUBLE_EQ(n("dj"), 4);
    EXPECT_EQ(s("djbh"), number);
}

TEST_F(DocLinesTest, AddingByBarcode)
{
    make();
    // 690001 is G1's own barcode and an extra barcode of G2: the extra one wins
    add(QString(), QStringLiteral("690001"));
    EXPECT_EQ(codes(), QStringList{QStringLiteral("G2")});
    EXPECT_EQ(s("sptxm"), QStringLiteral("690001"));
    EXPECT_EQ(dl->barcodeBox()->selectedText(), QStringLiteral("690001"));

    add(QString(), QStringLiteral("690003"));
    EXPECT_EQ(codes().last(), QStringLiteral("G3"));
    EXPECT_EQ(s("sptxm"), QStringLiteral("690003"));

    rec().clear();
    add(QString(), QStringLiteral("000000"));
    add(QString(), QStringLiteral("690009")); // own barcode of a disabled goods
    add(QString(), QStringLiteral("690077")); // extra barcode of a disabled goods
    EXPECT_EQ(rec().texts(), (QStringList{QStringLiteral("没有这个条码的商品信息!"),
                                          QStringLiteral("此条码的商品信息已停用!"),
                                          QStringLiteral("此条码的商品信息已停用!")}));
    EXPECT_EQ(ds().recordCount(), 2);

    // two goods share a barcode: the picker offers both and the line keeps the typed barcode
    QStringList offered;
    rec().onModal = chooseGoods(QStringLiteral("G5"), &offered);
    add(QString(), QStringLiteral("690055"));
    EXPECT_EQ(offered, (QStringList{QStringLiteral("G4"), QStringLiteral("G5")}));
    EXPECT_EQ(codes().last(), QStringLiteral("G5"));
    EXPECT_EQ(s("sptxm"), QStringLiteral("690055"));
    // the typed barcode went with that pick: the next goods chosen keeps its own
    rec().onModal = chooseGoods(QStringLiteral("G3"));
    add(QStringLiteral("G"));
    EXPECT_EQ(codes().last(), QStringLiteral("G3"));
    EXPECT_EQ(s("sptxm"), QStringLiteral("690003"));
}

TEST_F(DocLinesTest, PostRefusesValuesOutOfRange)
{
    struct Case {
        const char *kind, *field;
        double value;
        const char *message; // empty: accepted
    };
    const Case cases[] = {
        {"cgjh", "dj", -1, "必须为不能小于零的小数类型的单价!"},
        {"cgjh", "zk", -0.01, "必须为不能小于零的小数类型的折扣!"},
        {"cgjh", "zk", 1.01, "必须为不能大于1的小数类型的折扣!"},
        {"cgjh", "zk", 0, ""},
        {"cgjh", "zk", 1, ""},
        {"cgjh", "sl", -2, ""},
        {"cgjh", "je", -1, ""},
        {"cgdd", "sl", -2, "必须为不能小于零的小数类型的数量!"},
        {"cgsq", "sl", -2, "必须为不能小于零的小数类型的数量!"},
        {"cgdd", "je", -1, "必须为不能小于零的小数类型的金额!"},
        {"cgsq", "dj", -0.5, "必须为不能小于零的小数类型的单价!"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " " + c.field + " " + std::to_string(c.value));
        make(QString::fromLatin1(c.kind));
        add(QStringLiteral("G1"));
        ASSERT_EQ(ds().recordCount(), 1);
        rec().clear();
        ds().edit();
        ds().setValue(QString::fromLatin1(c.field), c.value);
        const QString message = QString::fromUtf8(c.message);
        EXPECT_EQ(dl->postPending(true), message.isEmpty());
        if (message.isEmpty()) {
            EXPECT_TRUE(rec().texts().isEmpty());
            EXPECT_DOUBLE_EQ(n(c.field), c.value);
        } else {
            EXPECT_EQ(rec().texts(), QStringList{kRefused + message});
            EXPECT_TRUE(ds().isEditing()); // the line stays as typed
            EXPECT_DOUBLE_EQ(n(c.field), c.value);
            EXPECT_FALSE(dl->postPending(false));
            EXPECT_EQ(rec().texts().size(), 1);
        }
    }
    // a receipt line of -2 gives a negative amount
    make();
    add(QStringLiteral("G1"));
    ds().edit();
    ds().setValue(QStringLiteral("sl"), -2);
    ASSERT_TRUE(dl->postPending());
    EXPECT_DOUBLE_EQ(n("je"), -5.2);
    EXPECT_TRUE(dl->anyQuantityNegative());
    EXPECT_TRUE(dl->anyAmountNegative());
    EXPECT_FALSE(dl->anyQuantityZero());
}

TEST_F(DocLinesTest, ChangingTheCodeOfALineReplacesIt)
{
    supplier = QStringLiteral("S01");
    make();
    add(QStringLiteral("G1"));
    EXPECT_EQ(s("wldwlh"), QStringLiteral("S-G1")); // the supplier's item number

    // a picker bringing its own item numbers: a new line looks none up
    partner_filter.wldwlh = QStringLiteral("N");
    add(QStringLiteral("G1"));
    EXPECT_EQ(s("wldwlh"), QString());
    partner_filter.wldwlh = QStringLiteral("Y");
    ds().remove();

    ds().first();
    ds().edit();
    ds().setValue(QStringLiteral("bz"), QStringLiteral("备注"));
    ds().setValue(QStringLiteral("yddh"), QStringLiteral("CD001"));
    ds().setValue(QStringLiteral("ydid"), 7);
    ds().setValue(QStringLiteral("wldwlh"), QStringLiteral("OLD"));
    ds().setValue(QStringLiteral("sl"), 5);
    ASSERT_TRUE(dl->postPending());

    // the same code with blanks: trimmed, values kept, only the item number looked up again
    ds().edit();
    ds().setValue(QStringLiteral("spbh"), QStringLiteral(" G1 "));
    ASSERT_TRUE(dl->postPending());
    EXPECT_EQ(s("spbh"), QStringLiteral("G1"));
    EXPECT_EQ(s("bz"), QStringLiteral("备注"));
    EXPECT_EQ(s("yddh"), QStringLiteral("CD001"));
    EXPECT_DOUBLE_EQ(n("sl"), 5);
    EXPECT_EQ(s("wldwlh"), QStringLiteral("S-G1"));

    // another code: remark, item number, source link cleared, the default quantity again
    ds().edit();
    ds().setValue(QStringLiteral("spbh"), QStringLiteral("G2"));
    ASSERT_TRUE(dl->postPending());
    EXPECT_EQ(s("spmc"), QStringLiteral("雪碧"));
    EXPECT_EQ(s("bz"), QString());
    EXPECT_EQ(s("wldwlh"), QString());
    EXPECT_EQ(s("yddh"), QString());
    EXPECT_TRUE(ds().isNull(QStringLiteral("ydid")));
    EXPECT_DOUBLE_EQ(n("sl"), 1);
    EXPECT_DOUBLE_EQ(n("dj"), 1.8);

    // codes the lookup refuses
    for (const auto &[code, message] : {std::pair{"NOPE", "没有这个商品编号的商品信息!"},
                                        std::pair{"X1", "此商品信息已停用!"}}) {
        rec().clear();
        ds().edit();
        ds().setValue(QStringLiteral("spbh"), QString::fromLatin1(code));
        EXPECT_FALSE(dl->postPending(true));
        EXPECT_EQ(rec().texts(), QStringList{kRefused + QString::fromUtf8(message)});
        ds().cancel();
    }

    // a new line typed in the grid is looked up like any other
    ds().append();
    ds().setValue(QStringLiteral("spbh"), QStringLiteral("G2"));
    ASSERT_TRUE(dl->postPending());
    EXPECT_EQ(codes(), (QStringList{QStringLiteral("G2"), QStringLiteral("G2")}));
    EXPECT_EQ(s("spdwmc"), QStringLiteral("瓶"));
    EXPECT_DOUBLE_EQ(n("je"), 1.8);

    // a new line left without a value is dropped
    ds().append();
    ASSERT_TRUE(dl->postPending());
    EXPECT_EQ(ds().recordCount(), 2);
}

TEST_F(DocLinesTest, DeletingAsksFirst)
{
    make();
    dl->SpeedButton10Click();
    dl->SpeedButton_delallClick();
    EXPECT_EQ(rec().texts(), (QStringList{QStringLiteral("没有要删除的数据!"), QStringLiteral("没有要删除的数据!")}));
    EXPECT_FALSE(qvtest::child<QToolButton>(host.get(), QStringLiteral("SpeedButton_delall"))->isEnabled());

    add(QStringLiteral("G1"));
    add(QStringLiteral("G2"));
    add(QStringLiteral("G3"));
    QSignalSpy count(dl, &DocLines::lineCountChanged);
    rec().clear();
    rec().answers = {false, true};
    dl->SpeedButton10Click();
    EXPECT_EQ(ds().recordCount(), 3);
    dl->SpeedButton10Click();
    EXPECT_EQ(codes(), (QStringList{QStringLiteral("G1"), QStringLiteral("G2")}));
    EXPECT_EQ(rec().texts(),
              (QStringList{QStringLiteral("真的要删除这条数据吗?"), QStringLiteral("真的要删除这条数据吗?")}));

    // 删除全部 while a line is edited with a refused value: no post, the line goes with the rest
    ds().first();
    ds().edit();
    ds().setValue(QStringLiteral("zk"), 5);
    rec().clear();
    rec().answers = {false, true};
    dl->SpeedButton_delallClick();
    EXPECT_EQ(ds().recordCount(), 2);
    dl->SpeedButton_delallClick();
    EXPECT_TRUE(ds().isEmpty());
    EXPECT_EQ(rec().texts(),
              (QStringList{QStringLiteral("真的要删除全部数据吗?"), QStringLiteral("真的要删除全部数据吗?")}));
    ASSERT_FALSE(count.isEmpty());
    EXPECT_FALSE(count.last().at(0).toBool());
    EXPECT_FALSE(qvtest::child<QToolButton>(host.get(), QStringLiteral("SpeedButton10"))->isEnabled());
}

TEST_F(DocLinesTest, LinesAreWrittenAndChangedInTheLineTable)
{
    number = QStringLiteral("CJ261201");
    supplier = QStringLiteral("S01");
    pricing.quantity = QStringLiteral("3");
    pricing.discountRule = QStringLiteral("3");
    make();
    add(QStringLiteral("G1"));
    add(QStringLiteral("G2"));
    add(QStringLiteral("G3"));
    ds().edit();
    ds().setValue(QStringLiteral("yddh"), QStringLiteral("CD9"));
    ds().setValue(QStringLiteral("ydid"), 42);
    ASSERT_TRUE(dl->postPending());
    ASSERT_EQ(dl->checkLines(), QString());
    {
        qv::Transaction tx(db());
        dl->insertAll(db(), number);
        tx.commit();
    }
    dl->commitChanges();
    EXPECT_EQ(rows(QStringLiteral("select djbh, spbh, spmc, spdwmc, trim_scale(sl)::text, trim_scale(dj)::text,"
                                  " trim_scale(zk)::text, trim_scale(je)::text, coalesce(wldwlh, ''),"
                                  " coalesce(yddh, ''), coalesce(ydid::text, '')"
                                  " from sp_cgjhjlb order by id")),
              (QStringList{QStringLiteral("CJ261201=G1=可乐=瓶=3=2.6=0.9=7.02=S-G1=="),
                           QStringLiteral("CJ261201=G2=雪碧=瓶=3=1.8=1=5.4==="),
                           QStringLiteral("CJ261201=G3=芬达=瓶=3=1.2=1=3.6==CD9=42")}));
    const QStringList ids = rows(QStringLiteral("select id from sp_cgjhjlb order by id"));

    // the document again: one line changed, one deleted, one added, one untouched
    make();
    dl->openDocument(number);
    ASSERT_EQ(codes(), (QStringList{QStringLiteral("G1"), QStringLiteral("G2"), QStringLiteral("G3")}));
    EXPECT_EQ(s("spmc"), QStringLiteral("可乐"));
    ds().moveTo(1);
    ds().edit();
    ds().setValue(QStringLiteral("sl"), 4);
    ASSERT_TRUE(dl->postPending());
    ds().moveTo(2);
    rec().answers = {true};
    dl->SpeedButton10Click();
    add(QStringLiteral("G4"));
    {
        qv::Transaction tx(db());
        dl->applyChanges(db());
        tx.commit();
    }
    dl->commitChanges();
    EXPECT_EQ(rows(QStringLiteral("select id, spbh, trim_scale(sl)::text, trim_scale(je)::text, djbh"
                                  " from sp_cgjhjlb order by id")),
              (QStringList{ids[0] + QStringLiteral("=G1=3=7.02=CJ261201"),
                           ids[1] + QStringLiteral("=G2=4=7.2=CJ261201"),
                           rows(QStringLiteral("select id from sp_cgjhjlb where spbh = 'G4'")).value(0)
                               + QStringLiteral("=G4=3=3=CJ261201")}));
    EXPECT_FALSE(ds().hasChanges());

    // lines that cannot be written say why in the server's words, and a goods
    // deleted under the document is refused by its number before any line
    {
        qv::exec(db(), QStringLiteral("delete from sp_spb where spbh = 'G4'"));
        make();
        dl->openDocument(number);
        qv::Transaction tx(db());
        try {
            dl->applyChanges(db());
            ADD_FAILURE() << "no refusal";
        } catch (const qv::Refusal &e) {
            EXPECT_EQ(e.text, QStringLiteral("商品编号G4的商品信息已经被删除了,不能保存!"));
        }
    }
    qv::DocKind broken = qv::purchase::receiptKind();
    broken.lineTable = QStringLiteral("sp_no_such_lines");
    qv::docs::DocLines other({broken}, host.get());
    other.openEmpty();
    other.lines()->append();
    other.lines()->setValue(QStringLiteral("spbh"), QStringLiteral("G1"));
    other.lines()->post();
    qv::Transaction tx(db());
    try {
        other.insertAll(db(), number);
        ADD_FAILURE() << "no error";
    } catch (const qv::Refusal &e) {
        // one statement wrote every line: the message blames no line's goods and carries the server's text
        EXPECT_TRUE(e.text.startsWith(QStringLiteral("保存明细时出现错误!\n"))) << e.text.toStdString();
        EXPECT_TRUE(e.text.contains(QStringLiteral("sp_no_such_lines"))) << e.text.toStdString();
        EXPECT_FALSE(e.text.contains(QStringLiteral("G1"))) << e.text.toStdString();
    }
}

TEST_F(DocLinesTest, SaveChecksOfTheLines)
{
    make();
    EXPECT_EQ(dl->checkLines(), QString());
    add(QStringLiteral("G1"));
    add(QStringLiteral("G2"));
    ds().edit();
    ds().setValue(QStringLiteral("spdwmc"), QString());
    ds().setValue(QStringLiteral("sl"), 0);
    ASSERT_TRUE(dl->postPending());
    ds().first();
    EXPECT_EQ(dl->checkLines(), QStringLiteral("商品编号G2的单位不能为空!"));
    EXPECT_EQ(ds().currentRow(), 1);
    EXPECT_TRUE(dl->anyQuantityZero());
    EXPECT_FALSE(dl->anyQuantityNegative());

    // an empty goods number comes first, on whatever line
    dl->setLineCheckOn(false);
    ds().first();
    ds().edit();
    ds().setValue(QStringLiteral("spbh"), QString());
    ASSERT_TRUE(dl->postPending());
    dl->setLineCheckOn(true);
    EXPECT_EQ(dl->checkLines(), QStringLiteral("网格中的商品编号不能为空!"));
    EXPECT_DOUBLE_EQ(dl->total(), 2.6);
}

TEST_F(DocLinesTest, SettingsGiveThePricingContext)
{
    qv::execScript(db(), QStringLiteral("insert into sp_kdszb (gjz, bt, sz, cs) values ('cgjhgl_dj', null, '5', null),"
                                        " ('cgjhgl_sl', null, '3', null), ('cgjhgl_zk', 'Y', '2', '0.7')"));
    make();
    dl->applySettings(qv::DocSettings::load(db(), QStringLiteral("cgjhgl_")));
    EXPECT_EQ(dl->pricing().priceSource, QStringLiteral("5"));
    EXPECT_EQ(dl->pricing().quantity, QStringLiteral("3"));
    EXPECT_EQ(dl->pricing().discountRule, QStringLiteral("2"));
    EXPECT_EQ(dl->pricing().discountParam, QStringLiteral("0.7"));
    EXPECT_TRUE(dl->discountShown());
    add(QStringLiteral("G1"));
    EXPECT_DOUBLE_EQ(n("dj"), 3.2);
    EXPECT_DOUBLE_EQ(n("zk"), 0.7);
    EXPECT_DOUBLE_EQ(n("je"), 6.72);

    // the discount switched off: rule and uniform discount "1", the column hidden
    qv::execScript(db(), QStringLiteral("update sp_kdszb set bt = 'N' where gjz = 'cgjhgl_zk'"));
    make();
    dl->applySettings(qv::DocSettings::load(db(), QStringLiteral("cgjhgl_")));
    EXPECT_FALSE(dl->discountShown());
    EXPECT_EQ(dl->pricing().discountRule, QStringLiteral("1"));
    EXPECT_EQ(dl->pricing().discountParam, QStringLiteral("1"));
    EXPECT_FALSE(dl->grid()->columnByField(QStringLiteral("zk"))->isVisible());
    EXPECT_EQ(dl->grid()->frozenColumns(), 2);

    // no rows: the defaults
    qv::execScript(db(), QStringLiteral("delete from sp_kdszb"));
    dl->applySettings(qv::DocSettings::load(db(), QStringLiteral("cgjhgl_")));
    EXPECT_EQ(dl->pricing().priceSource, QStringLiteral("2"));
    EXPECT_EQ(dl->pricing().quantity, QStringLiteral("0"));
    EXPECT_EQ(dl->pricing().discountRule, QStringLiteral("1"));
}

TEST_F(DocLinesTest, TheEllipsisReplacesTheCurrentLine)
{
    supplier = QStringLiteral("S01");
    make();
    add(QStringLiteral("G2"));
    add(QStringLiteral("G3"));
    ds().first();
    QStringList seen;
    rec().onModal = [this, &seen](QDialog *d) {
        // the picker replaces the line without looking the code up again
        seen << (dl->lineCheckOn() ? QStringLiteral("Y") : QStringLiteral("N"));
        return chooseGoods(QStringLiteral("G1"))(d);
    };
    dl->DBGridEh1Columns0EditButtonClick();
    EXPECT_EQ(seen, QStringList{QStringLiteral("N")});
    EXPECT_TRUE(dl->lineCheckOn());
    EXPECT_EQ(codes(), (QStringList{QStringLiteral("G1"), QStringLiteral("G3")}));
    EXPECT_EQ(s("spmc"), QStringLiteral("可乐"));
    EXPECT_EQ(s("wldwlh"), QStringLiteral("S-G1"));
    EXPECT_DOUBLE_EQ(n("je"), 2.6);

    // look mode: nothing opens, nothing is added
    dl->setLookMode();
    rec().clear();
    dl->DBGridEh1Columns0EditButtonClick();
    add(QStringLiteral("G1"));
    EXPECT_TRUE(rec().modalClasses.isEmpty());
    EXPECT_EQ(ds().recordCount(), 2);
    EXPECT_TRUE(dl->grid()->isReadOnly());
    for (const char *b : {"SpeedButton7", "SpeedButton10", "SpeedButton_delall", "SpeedButton8", "SpeedButton34",
                          "SpeedButton111"})
        EXPECT_FALSE(qvtest::child<QToolButton>(host.get(), QString::fromLatin1(b))->isEnabled()) << b;
}

TEST_F(DocLinesTest, SourcesPostThePendingLineFirst)
{
    make();
    int ran = 0;
    QString targetWarehouse; // the warehouse of the target the source would open its picker with
    dl->addSource(QStringLiteral("测试来源"), QStringLiteral("N9"), [this, &ran, &targetWarehouse] {
        ++ran;
        targetWarehouse = dl->pickTarget(1).warehouse;
        throw std::runtime_error("dropped");
    });
    dl->addLinkPickerSource();
    QAction *source = dl->sourceMenu()->findChild<QAction *>(QStringLiteral("N9"));
    QAction *link = dl->sourceMenu()->findChild<QAction *>(QStringLiteral("MenuItem2"));
    ASSERT_NE(source, nullptr);
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(link->text(), QStringLiteral("供应商--商品关联"));

    add(QStringLiteral("G1"));
    ds().edit();
    ds().setValue(QStringLiteral("dj"), -3);
    rec().clear();
    source->trigger();
    EXPECT_EQ(ran, 0);
    EXPECT_EQ(rec().texts(), QStringList{kRefused + QStringLiteral("必须为不能小于零的小数类型的单价!")});
    ds().cancel();

    warehouse = QStringLiteral("主仓库");
    rec().clear();
    source->trigger();
    EXPECT_EQ(ran, 1);
    EXPECT_EQ(targetWarehouse, QStringLiteral("主仓库"));
    EXPECT_TRUE(rec().texts().isEmpty()); // the handler's error is dropped

    link->trigger();
    EXPECT_EQ(rec().texts(), QStringList{QStringLiteral("供应商编号不能为空!")});

    // the importer runs with the pick target pointed at these lines
    qv::Dataset *seen = nullptr;
    dl->setImporter([this, &seen] { seen = dl->pickTarget(1).lines; });
    dl->SpeedButton34Click();
    EXPECT_EQ(seen, dl->lines());
}

TEST_F(DocLinesTest, CustomerLinesPickThroughTheCustomerLinkRegister)
{
    // Lines whose article numbers come from the customer links offer that register as 客户--商品关联.
    host = std::make_unique<QWidget>();
    qv::docs::DocLinesConfig config{qv::purchase::orderKind()};
    config.itemTable = QStringLiteral("sp_sp_khb");
    config.itemKey = QStringLiteral("khbh");
    config.itemColumn = QStringLiteral("khlh");
    config.itemCaption = QStringLiteral("客户料号");
    dl = new qv::docs::DocLines(config, host.get());
    QString customer;
    qv::docs::DocLinesContext context;
    context.partyCode = [&customer] { return customer; };
    dl->setContext(context);
    dl->openEmpty();
    dl->setEditable(true);
    dl->addLinkPickerSource();
    QAction *link = dl->sourceMenu()->findChild<QAction *>(QStringLiteral("MenuItem2"));
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(link->text(), QStringLiteral("客户--商品关联"));

    rec().clear();
    link->trigger();
    EXPECT_EQ(rec().texts(), QStringList{QStringLiteral("客户编号不能为空!")});

    qv::execScript(db(), QStringLiteral("insert into sp_wldwb (wldwbh, wldwmc, ty) values ('K01', '客户甲', 'N');"
                                        "insert into sp_sp_khb (khbh, spbh, spdj, jydw, khlh) values"
                                        " ('K01', 'G2', 0, '箱', 'K-G2');"));
    customer = QStringLiteral("K01");
    QString shownFor;
    qv::docs::PickTarget target;
    rec().onModal = [&shownFor, &target](QDialog *d) {
        auto *w = qobject_cast<qv::goods::LinkRegisterWindow *>(d);
        shownFor = w ? w->objectName() + QLatin1Char('/') + w->wldwbh : QString();
        if (w)
            target = w->target();
        return int(QDialog::Rejected);
    };
    link->trigger();
    EXPECT_EQ(shownFor, QStringLiteral("sp_kh_spglselect_frm/K01"));
    EXPECT_EQ(target.partner, QStringLiteral("K01"));
    EXPECT_EQ(target.mode, 1);
    EXPECT_EQ(target.lines, dl->lines());
    EXPECT_EQ(partner_filter.wldwlh, QStringLiteral("Y"));
    qv::goods::freeLinkPickers();
}

TEST_F(DocLinesTest, PerWarehouseAttributesGoThroughThePicker)
{
    qv::callPosting(db(), QStringLiteral("spsx_cj"),
                    {QStringLiteral("zd0001"), QStringLiteral("文字(100以内)"), QStringLiteral("ck")});
    define(QStringLiteral("zd0001"), QStringLiteral("颜色"), QStringLiteral("文字(100以内)"), kTssxWarehouse);
    login();
    qv::execScript(db(), QStringLiteral("insert into sp_sp_sptxmb (spbh, sptxm, zd0001) values ('G3', '777', '红')"));
    make();
    ASSERT_NE(ds().field(QStringLiteral("zd0001")), nullptr);
    ASSERT_NE(dl->grid()->columnByField(QStringLiteral("zd0001")), nullptr);

    // even a unique code opens the picker on that goods; closing it adds nothing
    QStringList offered;
    rec().onModal = chooseGoods(QString(), &offered);
    add(QStringLiteral("G1"));
    EXPECT_EQ(offered, QStringList{QStringLiteral("G1")});
    EXPECT_TRUE(ds().isEmpty());
    rec().onModal = chooseGoods(QStringLiteral("G1"));
    add(QStringLiteral("G1"));
    EXPECT_EQ(codes(), QStringList{QStringLiteral("G1")});

    // an extra barcode brings its own attribute values, without the picker
    rec().clear();
    add(QString(), QStringLiteral("777"));
    EXPECT_TRUE(rec().modalClasses.isEmpty());
    EXPECT_EQ(codes().last(), QStringLiteral("G3"));
    EXPECT_EQ(s("zd0001"), QStringLiteral("红"));
    EXPECT_EQ(s("sptxm"), QStringLiteral("777"));

    // the post lookup of a typed code: the picker fills the line being posted
    rec().onModal = chooseGoods(QStringLiteral("G2"));
    ds().append();
    ds().setValue(QStringLiteral("spbh"), QStringLiteral("G2"));
    ASSERT_TRUE(dl->postPending());
    EXPECT_EQ(s("spmc"), QStringLiteral("雪碧"));
    EXPECT_DOUBLE_EQ(n("je"), 1.8);
    EXPECT_EQ(ds().recordCount(), 3);
    // closed without a choice: the line keeps its code alone, which the save refuses
    rec().onModal = chooseGoods(QString());
    ds().append();
    ds().setValue(QStringLiteral("spbh"), QStringLiteral("G2"));
    ASSERT_TRUE(dl->postPending());
    EXPECT_EQ(s("spbh"), QStringLiteral("G2"));
    EXPECT_EQ(s("spmc"), QString());
    EXPECT_EQ(dl->checkLines(), QStringLiteral("商品编号G2的单位不能为空!"));
}

TEST_F(DocLinesTest, AStockPriceThatCannotBeHadCancelsThePostedLine)
{
    pricing.priceSource = QStringLiteral("8");
    make();
    add(QStringLiteral("G1"));
    ds().edit();
    ds().setValue(QStringLiteral("bz"), QStringLiteral("留着"));
    ASSERT_TRUE(dl->postPending());

    // the warehouse is gone: an edited line returns to its values before the edit
    warehouse = QStringLiteral("无此仓");
    rec().clear();
    ds().edit();
    ds().setValue(QStringLiteral("spbh"), QStringLiteral("G2"));
    EXPECT_TRUE(dl->postPending(true));
    EXPECT_EQ(rec().texts(), QStringList{QStringLiteral("没有这个仓库:无此仓,取不到库存成本价!")});
    EXPECT_FALSE(ds().isEditing());
    EXPECT_EQ(codes(), QStringList{QStringLiteral("G1")});
    EXPECT_EQ(s("bz"), QStringLiteral("留着"));
    EXPECT_DOUBLE_EQ(n("dj"), 2.25);

    // a new line disappears
    ds().append();
    ds().setValue(QStringLiteral("spbh"), QStringLiteral("G2"));
    EXPECT_TRUE(dl->postPending(true));
    EXPECT_EQ(codes(), QStringList{QStringLiteral("G1")});
    EXPECT_EQ(ds().currentRow(), 0);
}

TEST_F(DocLinesTest, KeysAndTheGoodsViewFrame)
{
    make();
    Tsp_sp01_frm *view = withGoodsView();
    QSignalSpy close(dl, &DocLines::closeRequested);

    // Enter in either box adds, Esc asks to close
    dl->codeBox()->setText(QStringLiteral("G1"));
    QTest::keyClick(dl->codeBox(), Qt::Key_Return);
    dl->codeBox()->setText(QString());
    dl->barcodeBox()->setText(QStringLiteral("690003"));
    QTest::keyClick(dl->barcodeBox(), Qt::Key_Enter);
    EXPECT_EQ(codes(), (QStringList{QStringLiteral("G1"), QStringLiteral("G3")}));
    QTest::keyClick(dl->barcodeBox(), Qt::Key_Escape);
    EXPECT_EQ(close.count(), 1);

    // moving by the keyboard and clicking refresh the frame; typing does not
    qv::DataGrid *grid = dl->grid();
    host->resize(800, 400);
    grid->resize(780, 300);
    grid->setCurrentIndex(grid->model()->index(1, 0));
    EXPECT_EQ(view->Edit1->text(), QString());
    QTest::keyClick(grid, Qt::Key_Up);
    EXPECT_EQ(ds().currentRow(), 0);
    EXPECT_EQ(view->Edit1->text(), QStringLiteral("G1"));
    ds().edit();
    ds().setValue(QStringLiteral("bz"), QStringLiteral("x"));
    ds().moveTo(1);
    EXPECT_EQ(view->Edit1->text(), QStringLiteral("G1"));
    const QRect cell = grid->visualRect(grid->model()->index(1, 1));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    EXPECT_EQ(view->Edit1->text(), QStringLiteral("G3"));

    // the grid posts the line when a column of it is left (the grid's own
    // rule, with the lines' post)
    const int row = ds().currentRow();
    ds().edit();
    ds().setValue(QStringLiteral("dj"), -1);
    rec().clear();
    grid->setCurrentIndex(grid->model()->index(row, 2));
    EXPECT_EQ(rec().texts(), QStringList{kRefused + QStringLiteral("必须为不能小于零的小数类型的单价!")});
    ds().setValue(QStringLiteral("dj"), 1.5);
    grid->setCurrentIndex(grid->model()->index(row, 1));
    EXPECT_FALSE(ds().isEditing());
    EXPECT_DOUBLE_EQ(n("je"), 1.5);
    QTest::keyClick(grid, Qt::Key_Escape);
    EXPECT_EQ(close.count(), 2);
}

// 删行 and 删除全部: the goods view leaves the deleted goods for the line that
// becomes current, or for none.
TEST_F(DocLinesTest, TheGoodsViewFollowsTheLineLeftAfterADelete)
{
    make();
    Tsp_sp01_frm *view = withGoodsView();
    for (const char *code : {"G1", "G2", "G3"}) {
        dl->codeBox()->setText(QString::fromLatin1(code));
        dl->SpeedButton7Click();
    }
    ASSERT_EQ(codes(), (QStringList{"G1", "G2", "G3"}));
    ds().moveTo(1);
    view->setGoods(QStringLiteral("G2"));
    rec().answers = {true};
    dl->SpeedButton10Click();
    ASSERT_EQ(codes(), (QStringList{"G1", "G3"}));
    EXPECT_EQ(view->currentGoods(), ds().str(QStringLiteral("spbh")));
    EXPECT_NE(view->currentGoods(), QStringLiteral("G2"));
    ds().moveTo(1);
    view->setGoods(QStringLiteral("G3"));
    rec().answers = {true};
    dl->SpeedButton10Click(); // the last line: the one before it becomes current
    ASSERT_EQ(codes(), QStringList{"G1"});
    EXPECT_EQ(view->currentGoods(), QStringLiteral("G1"));
    rec().answers = {true};
    dl->SpeedButton_delallClick();
    EXPECT_EQ(view->currentGoods(), QString());
}

// The line bar, left to right: the two boxes (each beside its caption), then
// 增行, 删行, 删除全部, 商品信息, 其它信息 and 导入 last.
TEST_F(DocLinesTest, TheLineBarRunsLeftToRight)
{
    make();
    QLayout *row = dl->lineBar()->layout();
    QStringList order;
    for (int i = 0; i < row->count(); ++i) {
        QWidget *w = row->itemAt(i)->widget();
        if (!w)
            continue;
        if (!w->objectName().isEmpty()) {
            order << w->objectName();
            continue;
        }
        // a caption and its box: the box
        QLayout *pair = w->layout();
        for (int j = 0; pair && j < pair->count(); ++j)
            if (QWidget *box = pair->itemAt(j)->widget(); box && !box->objectName().isEmpty())
                order << box->objectName();
    }
    EXPECT_EQ(order, (QStringList{"Edit5", "Edit7", "SpeedButton7", "SpeedButton10", "SpeedButton_delall",
                                  "SpeedButton8", "SpeedButton111", "SpeedButton34"}));
}

TEST_F(DocLinesTest, LookModeShowsACopyOfTheOpenersLines)
{
    qv::Dataset opener;
    opener.open(db(), QStringLiteral("select 'CJ1'::text as djbh, 'G1'::text as spbh, '旧名'::text as spmc,"
                                     " 2.5::numeric as sl, -1::numeric as dj, 9::numeric as zk, 7::numeric as je,"
                                     " 'x'::text as other"));
    make();
    dl->setLookMode();
    dl->openFrom(&opener);
    // shown as stored: no lookup, no checks, nothing to save
    EXPECT_EQ(codes(), QStringList{QStringLiteral("G1")});
    EXPECT_EQ(s("spmc"), QStringLiteral("旧名"));
    EXPECT_DOUBLE_EQ(n("zk"), 9);
    EXPECT_FALSE(ds().hasChanges());
    EXPECT_EQ(ds().field(QStringLiteral("other")), nullptr);

    // the goods number column's double click stands for its ellipsis: nothing opens here
    dl->grid()->setCurrentIndex(dl->grid()->model()->index(0, 0));
    emit dl->grid()->doubleClickedRow(0);
    EXPECT_TRUE(rec().modalClasses.isEmpty());
    EXPECT_TRUE(dl->grid()->editButtonRect(dl->grid()->currentIndex()).isEmpty()) << "no ellipsis drawn";

    // editable lines: the double click replaces the line through the picker
    make();
    add(QStringLiteral("G2"));
    rec().onModal = chooseGoods(QStringLiteral("G3"));
    dl->grid()->setCurrentIndex(dl->grid()->model()->index(0, 0));
    emit dl->grid()->doubleClickedRow(0);
    EXPECT_EQ(codes(), QStringList{QStringLiteral("G3")});

    // and so does a click on the ellipsis the grid draws in the goods-number cell
    qv::DataGrid *grid = dl->grid();
    grid->resize(600, 200);
    host->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(host.get()));
    const QModelIndex cell = grid->model()->index(0, 0);
    grid->setCurrentIndex(cell);
    const QRect button = grid->editButtonRect(cell);
    ASSERT_FALSE(button.isEmpty());
    EXPECT_EQ(grid->column(0)->shownButtonStyle(), qv::DataGridColumn::EllipsisButton);
    rec().onModal = chooseGoods(QStringLiteral("G4"));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, button.center());
    EXPECT_EQ(codes(), QStringList{QStringLiteral("G4")});
    // beside the ellipsis the cell is typed into as before
    const auto shown = rec().modalClasses.size();
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier,
                      grid->visualRect(cell).topLeft() + QPoint(3, 3));
    EXPECT_EQ(codes(), QStringList{QStringLiteral("G4")});
    EXPECT_EQ(rec().modalClasses.size(), shown);
}

TEST_F(DocLinesTest, TypedQuantitiesAndPricesAreNumbersOrRefused)
{
    struct Case {
        const char *typed;
        double stored;       // 0: refused, the line keeps its value
        const char *message; // empty: taken
    };
    const Case cases[] = {
        {"1.5", 1.5, ""},
        {" 3 ", 3, ""},
        {"1,5", 0, "\"1,5\"不是有效的数字!"},
        {"2,000.5", 0, "\"2,000.5\"不是有效的数字!"},
        {"abc", 0, "\"abc\"不是有效的数字!"},
    };
    make();
    add(QStringLiteral("G1"));
    ASSERT_EQ(ds().recordCount(), 1);
    qv::DataGrid *g = dl->grid();
    for (const char *field : {"sl", "dj"}) {
        const qv::DataGridColumn *col = g->columnByField(QString::fromLatin1(field));
        ASSERT_NE(col, nullptr) << field;
        for (const Case &c : cases) {
            SCOPED_TRACE(std::string(field) + " " + c.typed);
            const double before = n(field);
            rec().clear();
            QLineEdit editor;
            editor.setText(QString::fromUtf8(c.typed));
            g->itemDelegate()->setModelData(&editor, g->gridModel(), g->gridModel()->index(0, col->index()));
            // a refused text reaches the error display
            EXPECT_EQ(rec().texts().join(QLatin1Char('|')),
                      *c.message ? QStringLiteral("发生如下异常：\n") + QString::fromUtf8(c.message) : QString());
            EXPECT_DOUBLE_EQ(n(field), *c.message ? before : c.stored);
        }
    }
}

TEST_F(DocLinesTest, NumbersReachingOneTrillionAreRefusedAtTheCell)
{
    const QString tooLarge = QStringLiteral("太大了,绝对值不能达到一万亿(1,000,000,000,000)!");
    make();
    add(QStringLiteral("G1"));
    qv::DataGrid *g = dl->grid();
    auto type = [&](const char *field, const char *text) {
        QLineEdit editor;
        editor.setText(QString::fromLatin1(text));
        const QModelIndex cell = g->gridModel()->index(0, g->columnByField(QString::fromLatin1(field))->index());
        g->itemDelegate()->setModelData(&editor, g->gridModel(), cell);
    };
    // typed into a cell: refused there with nothing taken, or taken
    struct Typed {
        const char *field, *text;
        const char *refusal; // null: taken
    };
    const Typed typed[] = {
        {"sl", "1e12", "输入的数量"},     {"sl", "-1000000000000", "输入的数量"}, {"dj", "1e20", "输入的单价"},
        {"zk", "1e12", "输入的折扣"},     {"je", "-1e12", "输入的金额"},         {"dj", "999999999999.99", nullptr},
    };
    for (const Typed &t : typed) {
        SCOPED_TRACE(std::string(t.field) + " " + t.text);
        const double before = n(t.field);
        rec().clear();
        type(t.field, t.text);
        ASSERT_TRUE(dl->postPending());
        if (t.refusal) {
            EXPECT_EQ(rec().texts(), QStringList{QStringLiteral("发生如下异常：\n") + QString::fromUtf8(t.refusal) + tooLarge});
            EXPECT_DOUBLE_EQ(n(t.field), before);
        } else {
            EXPECT_EQ(rec().texts(), QStringList{});
            EXPECT_DOUBLE_EQ(n("je"), 999999999999.99);
        }
    }

    // values under the limit whose amount, or the document total, reaches it:
    // the line is refused when it posts and keeps what was stored
    ds().edit();
    ds().setValue(QStringLiteral("dj"), 500000000000.0);
    ASSERT_TRUE(dl->postPending());
    add(QStringLiteral("G2"));
    ASSERT_EQ(ds().recordCount(), 2);
    struct Posted {
        double quantity, price;
        const char *refusal; // null: posted
    };
    const Posted posted[] = {
        {1000000, 1000000, "金额"},
        {1, 500000000000.0, "单据总额"},
        {1, 499999999999.99, nullptr},
    };
    for (const Posted &p : posted) {
        SCOPED_TRACE(p.price);
        rec().clear();
        ds().edit();
        ds().setValue(QStringLiteral("sl"), p.quantity);
        ds().setValue(QStringLiteral("dj"), p.price);
        EXPECT_EQ(dl->postPending(true), p.refusal == nullptr);
        if (p.refusal) {
            EXPECT_EQ(rec().texts(), QStringList{kRefused + QString::fromUtf8(p.refusal) + tooLarge});
            ds().cancel();
        }
        EXPECT_DOUBLE_EQ(dl->total(), 500000000000.0 + n("je"));
        EXPECT_LT(dl->total(), qv::kNumberLimit);
    }
}
