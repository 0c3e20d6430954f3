// The lines of a sale at the counter: their fields, the posting rule, the one
// way of adding lines and batches, removing a line or a batch, the totals.
#include "pos/pos_sale_lines.h"

#include "platform/dataset/dataset.h"
#include "shell/cur_sz.h"

#include <gtest/gtest.h>

namespace {

using qv::DatasetError;
using qv::pos::addSaleLine;
using qv::pos::addSaleLineBatch;
using qv::pos::SaleLinePosting;
using qv::pos::SaleLineState;

class SaleLinesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        cur_sz.sl = QStringLiteral("0.##");
        cur_sz.dj = QStringLiteral("0.##");
        cur_sz.je = QStringLiteral("0.00");
        cur_sz.common = QStringLiteral("0.##");
        qv::pos::declareSaleLineFields(lines);
        lines.createDataset();
        posting = std::make_unique<SaleLinePosting>(lines, [this] { return state; });
    }
    QString refusalOf(const std::function<void()> &f)
    {
        try {
            f();
        } catch (const DatasetError &e) {
            return e.message;
        }
        return {};
    }
    qv::Dataset lines;
    SaleLineState state{QStringLiteral("S10100001"), {}, {}, {}};
    std::unique_ptr<SaleLinePosting> posting;
};

TEST_F(SaleLinesTest, FieldsInTheirOrderWithTitles)
{
    const QStringList names = qv::pos::saleLineFieldNames();
    ASSERT_EQ(lines.fieldCount(), names.size());
    EXPECT_EQ(names.first(), QStringLiteral("id"));
    EXPECT_EQ(names.indexOf(QStringLiteral("sl")), 9);
    EXPECT_EQ(names.indexOf(QStringLiteral("xslb")), 15);
    EXPECT_EQ(names.last(), QStringLiteral("str_time"));
    EXPECT_EQ(lines.fieldByName(QStringLiteral("sptxm"))->label(), QStringLiteral("条码"));
    EXPECT_EQ(lines.fieldByName(QStringLiteral("yd_jsrq"))->type(), qv::FieldType::DateTime);
    addSaleLine(lines, {{"spbh", "G1"}, {"xslb", 3}, {"yd_sl", 1}});
    EXPECT_EQ(lines.text(QStringLiteral("xslb")), QStringLiteral("积分兑换"));
}

TEST_F(SaleLinesTest, PostingRuleRefusesWithItsTexts)
{
    struct Case {
        const char *field;
        QVariant value;
        const char *refusal;
    };
    const Case cases[] = {
        {"dj", -0.01, "必须为不能小于零的小数类型的单价!"},
        {"zk", -0.1, "必须为不能小于零的小数类型的折扣!"},
        {"zk", 1.2, "必须为不能大于1的小数类型的折扣!"},
    };
    addSaleLine(lines, {{"spbh", "G1"}, {"sl", 1}, {"dj", 9.99}, {"zk", 1}, {"je", 9.99}});
    for (const Case &c : cases) {
        lines.first();
        lines.setValue(QString::fromLatin1(c.field), c.value);
        EXPECT_EQ(refusalOf([&] { lines.post(); }), QString::fromUtf8(c.refusal)) << c.field;
        // the refused line stays in edit as the caller left it
        EXPECT_TRUE(lines.isEditing());
        EXPECT_DOUBLE_EQ(lines.num(QString::fromLatin1(c.field)), c.value.toDouble());
        lines.cancel();
        EXPECT_DOUBLE_EQ(lines.num(QStringLiteral("je")), 9.99);
    }
    state.posdh.clear();
    EXPECT_EQ(refusalOf([&] { addSaleLine(lines, {{"spbh", "G2"}}); }), QStringLiteral("POS单号不能为空"));
    EXPECT_EQ(lines.recordCount(), 1); // the refused new line is dropped
}

TEST_F(SaleLinesTest, AmountRecalculatedForAnEditedLineKeptForANewOne)
{
    // the author's amount of a new line stays, though it differs from sl × zk × dj
    addSaleLine(lines, {{"sl", 1}, {"dj", 9.99}, {"zk", 0.95}, {"je", 5}});
    EXPECT_DOUBLE_EQ(lines.num(QStringLiteral("je")), 5.0);
    // an edit of the discount recalculates: 1 × 9.99 × 0.95 = 9.4905 → 9.49
    lines.setValue(QStringLiteral("zk"), 0.95);
    lines.post();
    EXPECT_DOUBLE_EQ(lines.num(QStringLiteral("je")), 9.49);
    EXPECT_FALSE(posting->lineChanged());
    // an edit of the remark alone leaves an amount edited by hand
    lines.setValue(QStringLiteral("je"), 7.777);
    lines.setValue(QStringLiteral("bz"), QStringLiteral("x"));
    lines.post();
    EXPECT_DOUBLE_EQ(lines.num(QStringLiteral("je")), 7.78);
    // an emptied discount means full price
    lines.setValue(QStringLiteral("zk"), QVariant());
    lines.setValue(QStringLiteral("sl"), 2.004);
    lines.post();
    EXPECT_DOUBLE_EQ(lines.num(QStringLiteral("zk")), 1.0);
    EXPECT_DOUBLE_EQ(lines.num(QStringLiteral("sl")), 2.0);
    EXPECT_DOUBLE_EQ(lines.num(QStringLiteral("je")), 19.98);
}

TEST_F(SaleLinesTest, PointsOfAPointsExchangeLineAndTheWholeOrderMark)
{
    addSaleLine(lines, {{"sl", 3}, {"dj", 0}, {"zk", 1}, {"xslb", 3}, {"yd_sl", 2}, {"dwjf", 50}});
    EXPECT_DOUBLE_EQ(lines.num(QStringLiteral("jf")), 75.0); // 3 ÷ 2 × 50
    EXPECT_TRUE(lines.str(QStringLiteral("xgzk_bs")).isEmpty());
    // an ordinary line costs no points and gets kind 0, an empty remark
    addSaleLine(lines, {{"sl", 1}, {"dj", 2}, {"xslb", QVariant()}});
    EXPECT_EQ(lines.num(QStringLiteral("xslb")), 0);
    EXPECT_EQ(lines.num(QStringLiteral("jf")), 0);
    // under a whole-order discount new lines carry its operator, edits do not
    state.zdzk = QStringLiteral("0.9");
    state.zdCzybh = QStringLiteral("00007");
    state.zdCzymc = QStringLiteral("店长");
    lines.first();
    lines.setValue(QStringLiteral("bz"), QStringLiteral("y"));
    lines.post();
    EXPECT_TRUE(lines.str(QStringLiteral("xgzk_bs")).isEmpty());
    addSaleLine(lines, {{"sl", 1}, {"dj", 2}, {"zk", 0.9}});
    EXPECT_EQ(lines.str(QStringLiteral("xgzk_bs")), QStringLiteral("Y"));
    EXPECT_EQ(lines.str(QStringLiteral("xgzk_czybh")), QStringLiteral("00007"));
    EXPECT_EQ(lines.str(QStringLiteral("xgzk_czyxm")), QStringLiteral("店长"));
}

TEST_F(SaleLinesTest, BatchesAddAllOrNothingAndRemoveTogether)
{
    addSaleLine(lines, {{"spbh", "A"}, {"sl", 1}, {"dj", 1}});
    const QString first = addSaleLineBatch(
        lines, {{{"spbh", "Z1"}, {"xslb", 1}, {"yd_djbh", "ZP1"}}, {{"spbh", "Z2"}, {"xslb", 1}, {"yd_djbh", "ZP1"}}});
    const QString second = addSaleLineBatch(lines, {{{"spbh", "Z3"}, {"xslb", 1}, {"yd_djbh", "ZP1"}}});
    EXPECT_NE(first, second);
    ASSERT_EQ(lines.recordCount(), 4);
    // a refused line takes back its whole batch
    EXPECT_EQ(refusalOf([&] {
                  addSaleLineBatch(lines, {{{"spbh", "Z4"}, {"yd_djbh", "ZP2"}},
                                           {{"spbh", "Z5"}, {"yd_djbh", "ZP2"}, {"zk", 3}}});
              }),
              QStringLiteral("必须为不能大于1的小数类型的折扣!"));
    EXPECT_EQ(lines.recordCount(), 4);
    // removing the first line of the first batch removes both of its lines only
    lines.moveTo(1);
    EXPECT_EQ(qv::pos::removeSaleLineOrBatch(lines), 2);
    ASSERT_EQ(lines.recordCount(), 2);
    lines.first();
    EXPECT_EQ(lines.str(QStringLiteral("spbh")), QStringLiteral("A"));
    lines.next();
    EXPECT_EQ(lines.str(QStringLiteral("spbh")), QStringLiteral("Z3"));
    // an ordinary line goes alone
    lines.first();
    EXPECT_EQ(qv::pos::removeSaleLineOrBatch(lines), 1);
    EXPECT_EQ(lines.recordCount(), 1);
    lines.first();
    EXPECT_EQ(qv::pos::removeSaleLineOrBatch(lines), 1);
    EXPECT_EQ(qv::pos::removeSaleLineOrBatch(lines), 0);
}

TEST_F(SaleLinesTest, TotalsShowDoubleZerosWhenEmpty)
{
    EXPECT_EQ(qv::pos::totalQuantityText(lines.sum(QStringLiteral("sl"))), QStringLiteral("00"));
    EXPECT_EQ(qv::pos::totalAmountText(lines.sum(QStringLiteral("je"))), QStringLiteral("00.00"));
    addSaleLine(lines, {{"sl", 1.5}, {"dj", 2}, {"zk", 1}, {"je", 3}});
    addSaleLine(lines, {{"sl", 1}, {"dj", 0.5}, {"zk", 1}, {"je", 0.5}});
    EXPECT_EQ(qv::pos::totalQuantityText(lines.sum(QStringLiteral("sl"))), QStringLiteral("2.5"));
    EXPECT_EQ(qv::pos::totalAmountText(lines.sum(QStringLiteral("je"))), QStringLiteral("3.50"));
}

} // namespace
