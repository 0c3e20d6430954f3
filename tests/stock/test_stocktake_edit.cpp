// Stocktakes without windows: the book-stock fill of each type and price
// source, the line figures, and the save's checks and questions as tables.
// The account set is the stock documents' (warehouses 主仓库 01 and 门店仓
// 02, G1 100 at 2 and G2 5 at 1.5 in 01) with categories: G1 in 00000001,
// G2 in 000000010002, A120 in 00000002; A120 has a stock row of 0 in 01 and
// G1 one of 7 in 02.
#include "stock_fixture.h"

#include "goods/stocktake_figures.h"
#include "login/login_state.h"
#include "shell/cur_sz.h"
#include "stock/stocktake.h"

namespace {

using qv::docs::DocDraft;
using qv::stock::StocktakeScope;

class StocktakeDb : public StockMoveDb {
protected:
    void SetUp() override
    {
        StockMoveDb::SetUp();
        run("update sp_spb set spflbh = '00000001', spflmc = '饮料' where spbh = 'G1';"
            "update sp_spb set spflbh = '000000010002', spflmc = '汽水' where spbh = 'G2';"
            "update sp_spb set spflbh = '00000002', spflmc = '果汁' where spbh = 'A120';"
            "update sp_spkcb set qcsl = 10, qcdj = 1.8, rksl = 95, cksl = 5 where spbh = 'G1';"
            "insert into sp_spkcb (ckbh, spbh, kcsl, kcdj) values ('01', 'A120', 0, 0), ('02', 'G1', 7, 2.2);"
            "update sp_ckb set sfpd = 'Y' where ckbh = '01';");
        cur_sz.spcbjsfs = QStringLiteral("商品成本价");
    }
    void TearDown() override
    {
        cur_sz.spcbjsfs = QStringLiteral("商品成本价");
        StockMoveDb::TearDown();
    }
};

// --- the book-stock fill --------------------------------------------------------

struct FillCase {
    const char *name;
    const char *type;
    const char *category;
    const char *priceSource;
    const char *costMethod;
    /// spbh=kcsl=pdsl=sysl=dj=kcje=pdje=syje=qcje=rkje per line, in order
    QStringList lines;
};

class StocktakeFill : public StocktakeDb, public ::testing::WithParamInterface<FillCase> {};

TEST_P(StocktakeFill, Lines)
{
    const FillCase &c = GetParam();
    cur_sz.spcbjsfs = QString::fromUtf8(c.costMethod);
    const QList<QVariantMap> rows =
        qv::stock::stocktakeFill(db(), StocktakeScope{"01", QString::fromUtf8(c.type), QString::fromLatin1(c.category)},
                                 QString::fromLatin1(c.priceSource), cur_sz.spcbjsfs);
    QStringList got;
    for (const QVariantMap &r : rows) {
        QStringList v{r.value("spbh").toString()};
        for (const char *f : {"kcsl", "pdsl", "sysl", "dj", "kcje", "pdje", "syje", "qcje", "rkje"})
            v << QString::number(r.value(QString::fromLatin1(f)).toDouble());
        got << v.join('=');
        EXPECT_EQ(r.value("id").toInt(), 0) << "a filled line is a new line";
    }
    EXPECT_EQ(got, c.lines);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StocktakeFill,
    ::testing::Values(
        // every stock row of 01, by goods; counted = book, no difference
        FillCase{"WholeWarehouseAtCostPrice", "按整个仓库盘点", "", "1", "商品成本价",
                 {"A120=0=0=0=1=0=0=0=0=0", "G1=100=100=0=2.1=210=210=0=18=199.5", "G2=5=5=0=1.5=7.5=7.5=0=0=0"}},
        // the category and those below it: 00000001 takes 000000010002, not 00000002
        FillCase{"CategoryAndBelow", "按仓库的商品分类盘点", "00000001", "6", "商品成本价",
                 {"G1=100=100=0=3.5=350=350=0=18=332.5", "G2=5=5=0=2.5=12.5=12.5=0=0=0"}},
        FillCase{"GoodsByHandFillsNothing", "按仓库的商品编号盘点", "", "8", "商品成本价", {}},
        // "7": price and amounts 0 but the opening amount
        FillCase{"ZeroPrice", "按仓库的商品分类盘点", "00000001", "7", "商品成本价",
                 {"G1=100=100=0=0=0=0=0=18=0", "G2=5=5=0=0=0=0=0=0=0"}},
        // "8" by the cost method: cost price, purchase price, else the stock row's kcdj
        FillCase{"ByCostMethodCostPrice", "按仓库的商品分类盘点", "00000001", "8", "商品成本价",
                 {"G1=100=100=0=2.1=210=210=0=18=199.5", "G2=5=5=0=1.5=7.5=7.5=0=0=0"}},
        FillCase{"ByCostMethodPurchasePrice", "按仓库的商品分类盘点", "00000001", "8", "商品进价",
                 {"G1=100=100=0=2.6=260=260=0=18=247", "G2=5=5=0=1.8=9=9=0=0=0"}},
        FillCase{"ByCostMethodStockPrice", "按仓库的商品分类盘点", "00000001", "8", "移动平均法",
                 {"G1=100=100=0=2=200=200=0=18=190", "G2=5=5=0=1.5=7.5=7.5=0=0=0"}},
        // a quoted price of 0: price and amounts 0
        FillCase{"PriceTheGoodsLacks", "按仓库的商品分类盘点", "000000010002", "3", "商品成本价",
                 {"G2=5=5=0=0=0=0=0=0=0"}},
        FillCase{"UnknownPriceSource", "按整个仓库盘点", "", "9", "商品成本价", {}}),
    [](const ::testing::TestParamInfo<FillCase> &info) { return std::string(info.param.name); });

// --- the line figures --------------------------------------------------------------

struct FiguresCase {
    const char *name;
    qv::goods::StocktakeFigures in;
    const char *expected; ///< sysl=kcje=pdje=syje=qcje=rkje=ckje
};

class StocktakeFiguresTest : public ::testing::TestWithParam<FiguresCase> {};

TEST_P(StocktakeFiguresTest, Computed)
{
    cur_sz.sl = QStringLiteral("0.##");
    cur_sz.dj = QStringLiteral("0.00");
    cur_sz.je = QStringLiteral("0.00");
    const qv::goods::StocktakeFigures f = qv::goods::stocktakeFigures(GetParam().in);
    QStringList v;
    for (double x : {f.sysl, f.kcje, f.pdje, f.syje, f.qcje, f.rkje, f.ckje})
        v << QString::number(x);
    EXPECT_EQ(v.join('='), QString::fromLatin1(GetParam().expected));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StocktakeFiguresTest,
    ::testing::Values(
        // book 8, count 10 at 2.5
        FiguresCase{"Gain", {.kcsl = 8, .pdsl = 10, .dj = 2.5}, "2=20=25=5=0=0=0"},
        // an emptied count is 0: the difference is the negative book quantity
        FiguresCase{"EmptiedCount", {.kcsl = 8, .pdsl = 0, .dj = 2.5}, "-8=20=0=-20=0=0=0"},
        // the opening amount at the opening price, received and issued at the line price
        FiguresCase{"OpeningReceivedIssued", {.kcsl = 8, .pdsl = 8, .dj = 2, .qcsl = 3, .qcdj = 1.5, .rksl = 6, .cksl = 1},
                    "0=16=16=0=4.5=12=2"},
        // quantities and prices rounded first: 1.005 × 2.004 uses 1 (0.##) and 2
        FiguresCase{"RoundedBeforeMultiplied", {.kcsl = 0, .pdsl = 1.004, .dj = 2.004}, "1=0=2=2=0=0=0"},
        // negative counts and prices are kept for the save to ask about
        FiguresCase{"NegativeKept", {.kcsl = 1, .pdsl = -1, .dj = -2}, "-2=-2=2=4=0=0=0"}),
    [](const ::testing::TestParamInfo<FiguresCase> &info) { return std::string(info.param.name); });

// --- the save ----------------------------------------------------------------------

struct SaveCase {
    const char *name;
    QHash<QString, QString> header; ///< beside the date and staff
    /// the lines: spbh, spflbh, pdsl, dj, zd0001 (the batch kept per warehouse)
    std::vector<std::array<const char *, 5>> lines;
    QHash<QString, bool> answers;
    const char *refusal; ///< "" when the save goes through; a question answered No: "-"
    const char *field;
    int line;
};

class StocktakeSave : public StocktakeDb, public ::testing::WithParamInterface<SaveCase> {
protected:
    void SetUp() override
    {
        StocktakeDb::SetUp();
        defineBatch();
    }
    void TearDown() override
    {
        dropBatch();
        StocktakeDb::TearDown();
    }
};

DocDraft stocktakeDraft(const SaveCase &c)
{
    DocDraft d;
    d.values = {{"DateTimePicker1", QStringLiteral("2026-12-14")}, {"Edit1", QStringLiteral("R01")}};
    for (auto it = c.header.cbegin(); it != c.header.cend(); ++it)
        d.values.insert(it.key(), it.value());
    for (const auto &l : c.lines) {
        const double pdsl = QString::fromLatin1(l[2]).toDouble(), dj = QString::fromLatin1(l[3]).toDouble();
        d.lines << QVariantMap{{"spbh", QString::fromLatin1(l[0])}, {"spmc", QString::fromLatin1(l[0])},
                               {"spdwmc", QStringLiteral("瓶")},   {"spflbh", QString::fromLatin1(l[1])},
                               {"kcsl", 2},                         {"pdsl", pdsl},
                               {"sysl", pdsl - 2},                  {"dj", dj},
                               {"pdje", pdsl * dj},                 {"zd0001", QString::fromUtf8(l[4])}};
    }
    return d;
}

TEST_P(StocktakeSave, ChecksInOrder)
{
    const SaveCase &c = GetParam();
    DocDraft d = stocktakeDraft(c);
    const std::optional<qv::Refusal> r = qv::docs::saveDraft(db(), qv::currentLogin(), qv::stock::stocktakeEditConfig(),
                                                             d, qv::docs::tableAnswerer(c.answers, true));
    if (!*c.refusal) {
        ASSERT_FALSE(r) << r->text.toStdString();
        EXPECT_TRUE(d.djbh.startsWith(QStringLiteral("KF"))) << d.djbh.toStdString();
        // the total is the counted amounts' sum; the scope is written beside the fields
        double total = 0;
        for (const QVariantMap &l : d.lines)
            total += l.value("pdje").toDouble();
        EXPECT_EQ(rows("select trim_scale(ze)::text || ckbh || ckmc || pdlx || coalesce(spflbh, '') from sp_sppdb"),
                  QStringList{QString::number(total) + QStringLiteral("01主仓库") + d.value("Edit3")
                              + d.value("Edit_spflbh")});
        EXPECT_EQ(value("select count(*) from sp_sppdjlb"), QString::number(d.lines.size()));
        return;
    }
    ASSERT_TRUE(r);
    EXPECT_EQ(r->text, QString::fromUtf8(*c.refusal == '-' ? "" : c.refusal));
    EXPECT_EQ(r->field, QString::fromLatin1(c.field));
    EXPECT_EQ(r->line, c.line);
    EXPECT_EQ(value("select count(*) from sp_sppdb"), "0");
}

const QHash<QString, QString> kWhole{{"Edit3", "按整个仓库盘点"}, {"Edit120", "主仓库"}};
const QHash<QString, QString> kCategory{
    {"Edit3", "按仓库的商品分类盘点"}, {"Edit120", "主仓库"}, {"Edit121", "饮料"}, {"Edit_spflbh", "00000001"}};
const QHash<QString, QString> kByGoods{{"Edit3", "按仓库的商品编号盘点"}, {"Edit120", "主仓库"}};

INSTANTIATE_TEST_SUITE_P(
    Cases, StocktakeSave,
    ::testing::Values(
        SaveCase{"WholeWarehouse", kWhole, {{"G1", "00000001", "3", "2", ""}, {"G2", "", "1.5", "1", ""}}, {}, "", "", -1},
        // an empty grid is accepted for the whole warehouse
        SaveCase{"WholeWarehouseWithoutLines", kWhole, {}, {}, "", "", -1},
        // a category may hold no stock either; only a count by goods needs a line
        SaveCase{"CategoryWithoutLines", kCategory, {}, {}, "", "", -1},
        SaveCase{"ByGoodsWithoutLines", kByGoods, {}, {}, "网格中的商品编号不能为空!", "", -1},
        SaveCase{"WithoutType", {{"Edit120", "主仓库"}}, {{"G1", "", "3", "2", ""}}, {}, "盘点类型不能为空!", "Edit3", -1},
        SaveCase{"WithoutWarehouse", {{"Edit3", "按整个仓库盘点"}}, {{"G1", "", "3", "2", ""}}, {}, "盘点仓库不能为空!",
                 "Edit120", -1},
        SaveCase{"DuplicateGoods", kWhole, {{"G1", "", "3", "2", ""}, {"G2", "", "1", "1", ""}, {"g1", "", "1", "1", ""}},
                 {}, "网格中的商品编号g1重复,请删除后再保存!", "", 2},
        // one goods in two batches is two lines; the same batch twice is a duplicate
        SaveCase{"TwoBatches", kWhole, {{"G1", "", "3", "2", "P1"}, {"G1", "", "1", "1", "P2"}, {"G1", "", "1", "1", ""}},
                 {}, "", "", -1},
        SaveCase{"SameBatchTwice", kWhole, {{"G1", "", "3", "2", "P1"}, {"G1", "", "1", "1", "P1"}}, {},
                 "网格中的商品编号G1重复,请删除后再保存!", "", 1},
        SaveCase{"CategoryBelow", kCategory, {{"G2", "000000010002", "1", "1", ""}}, {}, "", "", -1},
        SaveCase{"OutsideTheCategory", kCategory, {{"G2", "000000010002", "1", "1", ""}, {"A120", "00000002", "1", "1", ""}},
                 {}, "网格中的商品编号A120不属于盘点的商品分类,请删除后再保存!", "", 1},
        SaveCase{"WithoutCategory", kCategory, {{"G1", "", "1", "1", ""}}, {},
                 "网格中的商品编号G1不属于盘点的商品分类,请删除后再保存!", "", 0},
        SaveCase{"NegativeCountDeclined", kWhole, {{"G1", "", "-1", "2", ""}}, {{"negativeCount", false}}, "-", "", -1},
        SaveCase{"NegativeCountAccepted", kWhole, {{"G1", "", "-1", "2", ""}}, {}, "", "", -1},
        SaveCase{"NegativePriceDeclined", kWhole, {{"G1", "", "1", "-2", ""}}, {{"negativePrice", false}}, "-", "", -1},
        // a count of 0 asks nothing
        SaveCase{"ZeroCount", kWhole, {{"G1", "", "0", "2", ""}}, {{"negativeCount", false}}, "", "", -1}),
    [](const ::testing::TestParamInfo<SaveCase> &info) { return std::string(info.param.name); });

// A required handler is refused before the type.
TEST_F(StocktakeDb, RequiredHandler)
{
    run("insert into sp_kdszb (gjz, mc, bt, sz) values ('sppdgl_jbr', 'sppdgl_jbr', 'Y', '')");
    DocDraft d;
    d.values = {{"DateTimePicker1", QStringLiteral("2026-12-14")}};
    const std::optional<qv::Refusal> r = qv::docs::saveDraft(db(), qv::currentLogin(), qv::stock::stocktakeEditConfig(),
                                                             d, qv::docs::tableAnswerer({}, true));
    ASSERT_TRUE(r);
    EXPECT_EQ(r->text, "经办人编号不能为空!");
    EXPECT_EQ(r->field, "Edit1");
}

} // namespace
