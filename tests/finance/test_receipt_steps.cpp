// Receipt vouchers stepped through the frame's step service, as the list's
// 审核, 反审 and 作废 run them: the question fits whether the voucher has
// lines, the approver or voider is written with the flag, and a refusal of
// the posting reaches the operator with its own text, nothing changed.
#include "shell/cur_user.h"
#include "support/admin_fixture.h"

#include "documents/doc_state.h"
#include "finance/receipt_kind.h"

namespace {

using namespace qv::docs;

struct StepCase {
    const char *name;
    bool lines; ///< the voucher settles shipment XC1 (else: an advance on order XD1)
    std::vector<DocStep> steps;
    const char *question; ///< asked by the last step
    const char *message;  ///< of the last step
    const char *state;    ///< sfsh sfzf | approver | voider | XC1's yje | XD1's cwyje
};

class ReceiptSteps : public qvtest::AdminDbTest, public ::testing::WithParamInterface<StepCase> {
protected:
    void SetUp() override
    {
        AdminDbTest::SetUp();
        cur_user.czybh = QStringLiteral("00001");
        cur_user.czyxm = QStringLiteral("张三");
        run("insert into sp_xschb (djbh, kdrq, wldwbh, ze, sfsh) values ('XC1', '2026-12-01', 'K01', 100, 'Y');"
            "insert into sp_xsddb (djbh, kdrq, wldwbh, ze, sfsh) values ('XD1', '2026-12-01', 'K01', 100, 'Y');");
    }
    QString state()
    {
        return rows("select sfsh || sfzf || '|' || coalesce(shrxm, '-') || '|' || coalesce(zfrxm, '-') || '|'"
                    " || (select trim_scale(yje) from sp_xschb) || '|' || (select trim_scale(cwyje) from sp_xsddb)"
                    " from sp_skdb")
            .value(0);
    }
};

TEST_P(ReceiptSteps, Case)
{
    const StepCase &c = GetParam();
    if (c.lines)
        run("insert into sp_skdb (djbh, wldwbh, lx, ze) values ('YS1', 'K01', '应收款', 60);"
            "insert into sp_skdjlb (djbh, dh, bckje) values ('YS1', 'XC1', 60);");
    else
        run("insert into sp_skdb (djbh, wldwbh, lx, ze, dddh) values ('YS1', 'K01', '预收款', 60, 'XD1');"
            "insert into sp_skdjl02b (djbh, dh, bckje) values ('YS1', 'XC1', 10);");
    DocStepResult r;
    QList<DocQuestion> asked;
    for (DocStep step : c.steps) {
        asked.clear();
        r = runStep(db(), qv::currentLogin(), qv::finance::receiptVoucherKind(), step, QStringLiteral("YS1"),
                    tableAnswerer({}, true, &asked));
    }
    ASSERT_FALSE(asked.isEmpty());
    EXPECT_EQ(asked.last().text, QString::fromUtf8(c.question));
    EXPECT_EQ(r.message, QString::fromUtf8(c.message));
    EXPECT_EQ(state(), QString::fromUtf8(c.state));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ReceiptSteps,
    ::testing::Values(
        StepCase{"ApproveWithLines", true, {DocStep::Approve},
                 "审核过后,销售单据的已收金额将会相应的增加,单据将不能修改与删除,真的要审核吗?", "",
                 "YN|张三|-|60|0"},
        StepCase{"ReverseWithLines", true, {DocStep::Approve, DocStep::Reverse},
                 "反审过后,销售单据的已收金额将会相应的减少,单据将可以修改与删除,真的要反审吗?", "", "NN|-|-|0|0"},
        StepCase{"VoidWithLines", true, {DocStep::Approve, DocStep::Void},
                 "作废过后,销售单据的已收金额将会相应的减少,单据将不能反审与删除,真的要作废吗?", "",
                 "YY|张三|张三|0|0"},
        StepCase{"ApproveAdvance", false, {DocStep::Approve}, "审核过后,单据将不能修改与删除,真的要审核吗?", "",
                 "YN|张三|-|0|60"},
        StepCase{"ReverseOffsetAdvance", false, {DocStep::Approve, DocStep::Reverse},
                 "反审过后,单据将可以修改与删除,真的要反审吗?",
                 "此单据已经在预收冲应收冲了单据,请先到预收冲应收界面删除掉再操作!", "YN|张三|-|0|60"},
        StepCase{"VoidOffsetAdvance", false, {DocStep::Approve, DocStep::Void},
                 "作废过后,单据将不能反审与删除,真的要作废吗?",
                 "此单据已经在预收冲应收冲了单据,请先到预收冲应收界面删除掉再操作!", "YN|张三|-|0|60"}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
