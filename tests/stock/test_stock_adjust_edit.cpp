// Saves of stock adjustments (KM) and transfers (KB) through the document
// service: the header's checks and their messages, lines written as typed,
// and the stale update refused. The account set is the stock documents'
// (warehouses 主仓库 01 and 门店仓 02) with a warehouse "Shop" 03 typed in
// other letter cases and one adjustment reason.
#include "stock_fixture.h"

#include "stock/stock_adjust.h"

namespace {

using qv::docs::DocDraft;

class StockAdjustEdit : public StockMoveDb {
protected:
    void SetUp() override
    {
        StockMoveDb::SetUp();
        run("insert into sp_ckb (ckbh, ckmc) values ('03', 'Shop');"
            "insert into sp_kctzyyb (kctzyy) values ('盘点差异');");
    }

    /// A document typed with `header` (box -> text) and one line of G1.
    static DocDraft typed(const QHash<QString, QString> &header, double sl = 2)
    {
        DocDraft d;
        d.values = header;
        d.values.insert(QStringLiteral("DateTimePicker1"), QStringLiteral("2026-12-14"));
        d.lines << QVariantMap{{"spbh", "G1"}, {"spmc", "可乐"}, {"spdwmc", "瓶"}, {"sl", sl}, {"dj", 2.0},
                               {"je", sl * 2}};
        return d;
    }
    std::optional<qv::Refusal> saveShift(bool transfer, DocDraft &d)
    {
        return qv::docs::saveDraft(db(), qv::currentLogin(),
                                   transfer ? qv::stock::stockTransferEditConfig()
                                            : qv::stock::stockAdjustmentEditConfig(),
                                   d, qv::docs::tableAnswerer({}, true));
    }
};

struct HeaderCase {
    const char *name;
    bool transfer;
    QHash<QString, QString> header;
    const char *refusal; ///< "" when the save goes through
    const char *field;   ///< the box the refusal points at
};

class StockAdjustHeader : public StockAdjustEdit, public ::testing::WithParamInterface<HeaderCase> {};

TEST_P(StockAdjustHeader, Save)
{
    const HeaderCase &c = GetParam();
    DocDraft d = typed(c.header);
    const std::optional<qv::Refusal> r = saveShift(c.transfer, d);
    if (!*c.refusal) {
        ASSERT_FALSE(r) << r->text.toStdString();
        return;
    }
    ASSERT_TRUE(r);
    EXPECT_EQ(r->text, QString::fromUtf8(c.refusal));
    EXPECT_EQ(r->field, QString::fromLatin1(c.field));
    EXPECT_EQ(value(c.transfer ? "select count(*) from sp_spdbb" : "select count(*) from sp_kctzb"), "0");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StockAdjustHeader,
    ::testing::Values(
        HeaderCase{"TransferBetweenTwoWarehouses", true, {{"ComboBox120", "主仓库"}, {"ComboBox121", "门店仓"}}, "", ""},
        HeaderCase{"TransferIntoItsOwnWarehouse", true, {{"ComboBox120", "主仓库"}, {"ComboBox121", "主仓库"}},
                   "出库仓库与入库仓库不能为相同的仓库!", "ComboBox121"},
        // another letter case finds the same warehouse: compared by its code
        HeaderCase{"TransferIntoItsOwnWarehouseInAnotherCase", true, {{"ComboBox120", "SHOP"}, {"ComboBox121", "shop"}},
                   "出库仓库与入库仓库不能为相同的仓库!", "ComboBox121"},
        HeaderCase{"TransferWithoutReceivingWarehouse", true, {{"ComboBox120", "主仓库"}}, "入库仓库不能为空!",
                   "ComboBox121"},
        HeaderCase{"TransferIntoAnUnknownWarehouse", true, {{"ComboBox120", "主仓库"}, {"ComboBox121", "后仓"}},
                   "入库仓库不存在!", "ComboBox121"},
        HeaderCase{"TransferWithoutIssuingWarehouse", true, {{"ComboBox121", "门店仓"}}, "出库仓库不能为空!",
                   "ComboBox120"},
        HeaderCase{"AdjustmentWithReason", false, {{"ComboBox120", "主仓库"}, {"ComboBox13", "盘点差异"}}, "", ""},
        HeaderCase{"AdjustmentWithoutWarehouse", false, {{"ComboBox13", "盘点差异"}}, "调整仓库不能为空!",
                   "ComboBox120"}),
    [](const ::testing::TestParamInfo<HeaderCase> &info) { return std::string(info.param.name); });

// A reason typed that is not in the register is refused even though the
// reason is not required.
TEST_F(StockAdjustEdit, ReasonMustBeARegisterEntry)
{
    DocDraft d = typed({{"ComboBox120", "主仓库"}, {"ComboBox13", "丢失"}});
    const std::optional<qv::Refusal> r = saveShift(false, d);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->field, "ComboBox13");
    EXPECT_TRUE(r->text.contains("库存调整原因")) << r->text.toStdString();
    EXPECT_EQ(value("select count(*) from sp_kctzb"), "0");
}

// The transfer writes both warehouses by the codes found; the adjustment
// keeps its signed quantity without a question.
TEST_F(StockAdjustEdit, SavesWriteTheWarehouseCodesAndSignedLines)
{
    DocDraft t = typed({{"ComboBox120", "主仓库"}, {"ComboBox121", "shop"}});
    ASSERT_FALSE(saveShift(true, t));
    EXPECT_TRUE(t.djbh.startsWith("KB"));
    EXPECT_EQ(rows("select ckbh || ckmc || '>' || rkckbh || rkckmc || sfsh || sfzf from sp_spdbb"),
              QStringList{"01主仓库>03shopNN"});

    DocDraft a = typed({{"ComboBox120", "门店仓"}, {"ComboBox13", "盘点差异"}}, -3);
    QList<qv::docs::DocQuestion> asked;
    ASSERT_FALSE(qv::docs::saveDraft(db(), qv::currentLogin(), qv::stock::stockAdjustmentEditConfig(), a,
                                     qv::docs::tableAnswerer({}, true, &asked)));
    EXPECT_TRUE(asked.isEmpty());
    EXPECT_TRUE(a.djbh.startsWith("KM"));
    EXPECT_EQ(rows("select h.ckbh || h.kctzyy || trim_scale(l.sl) || '=' || trim_scale(h.ze) from sp_kctzb as h"
                   " join sp_kctzjlb as l on l.djbh = h.djbh"),
              QStringList{"02盘点差异-3=-6"});
}

// An update of a transfer approved or deleted meanwhile is refused.
TEST_F(StockAdjustEdit, UpdateRefusesAStaleTransfer)
{
    DocDraft d = typed({{"ComboBox120", "主仓库"}, {"ComboBox121", "门店仓"}});
    ASSERT_FALSE(saveShift(true, d));
    DocDraft update = typed({{"ComboBox120", "主仓库"}, {"ComboBox121", "门店仓"}}, 5);
    update.mode = qv::docs::EditMode::Update;
    update.djbh = d.djbh;
    run("update sp_spdbb set sfsh = 'Y'");
    std::optional<qv::Refusal> r = saveShift(true, update);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->text, "此单据已经审核了,不能修改!");
    EXPECT_EQ(rows("select trim_scale(sl)::text from sp_spdbjlb"), QStringList{"2"});
    run("delete from sp_spdbjlb; delete from sp_spdbb");
    r = saveShift(true, update);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->text, "此单据已经删除了,不能修改!");
}

// The steps of a transfer through the document service: the questions say
// the stock is adjusted; a declined question changes nothing; approval moves
// the goods from 主仓库 (100) to 门店仓 and reversal takes them back.
TEST_F(StockAdjustEdit, TransferStepsAskAboutAdjustingAndMoveBothWarehouses)
{
    using qv::docs::DocStep;
    DocDraft d = typed({{"ComboBox120", "主仓库"}, {"ComboBox121", "门店仓"}}, 4);
    ASSERT_FALSE(saveShift(true, d));
    const qv::DocKind &k = qv::stock::stockTransferKind();
    const QString stock = "select ckbh || '=' || trim_scale(kcsl) from sp_spkcb where spbh = 'G1' order by ckbh";

    QList<qv::docs::DocQuestion> asked;
    qv::docs::DocStepResult r = qv::docs::runStep(db(), qv::currentLogin(), k, DocStep::Approve, d.djbh,
                                                  qv::docs::tableAnswerer({}, false, &asked));
    EXPECT_FALSE(r.done);
    ASSERT_FALSE(asked.isEmpty());
    EXPECT_EQ(asked.last().text, "审核过后,商品的库存数量将会相应的调整,单据将不能修改与删除,真的要审核吗?");
    EXPECT_EQ(rows(stock), QStringList{"01=100"});
    EXPECT_EQ(value("select sfsh from sp_spdbb"), "N");

    r = qv::docs::runStep(db(), qv::currentLogin(), k, DocStep::Approve, d.djbh, qv::docs::tableAnswerer({}, true));
    ASSERT_TRUE(r.done) << r.message.toStdString();
    EXPECT_EQ(rows(stock), (QStringList{"01=96", "02=4"}));

    asked.clear();
    r = qv::docs::runStep(db(), qv::currentLogin(), k, DocStep::Reverse, d.djbh,
                          qv::docs::tableAnswerer({}, true, &asked));
    ASSERT_TRUE(r.done) << r.message.toStdString();
    ASSERT_FALSE(asked.isEmpty());
    EXPECT_EQ(asked.last().text, "反审过后,商品的库存数量将会相应的调整,单据将可以修改与删除,真的要反审吗?");
    EXPECT_EQ(rows(stock), (QStringList{"01=100", "02=0"}));
}

} // namespace
