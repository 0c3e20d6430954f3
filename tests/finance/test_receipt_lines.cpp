// Lines of a receipt voucher entered as the line bar and the grid enter them:
// each case adds documents by number, then retypes or changes a line, and
// checks the message of the last action and the lines left. The account set
// holds sales documents of customer K01: shipment XC1 (100, 20 received), a
// return XT1 (30.456, 10 refunded), an exchange XH1 (20, 5), an unapproved
// XC2, a void XC3, XC4 of customer K02 and XC5 of customer "k01" (another
// customer for the exact comparison).
#include "support/admin_fixture.h"

#include "finance/settlement_rows.h"

#include "documents/doc_settlement_lines.h"
#include "finance/receipt_kind.h"

namespace {

using qv::docs::SettlementLines;

struct LineCase {
    const char *name;
    bool advance;
    std::vector<const char *> added; ///< numbers added first (each must go in)
    /// The last action: "+N" adds N by number, "=N" retypes the first line
    /// as N, "$x" sets the first line's bckje to x.
    const char *action;
    const char *message;
    QStringList lines; ///< dh|ze|yje|wje|bckje|hsje
};

class ReceiptLines : public qvtest::AdminDbTest, public ::testing::WithParamInterface<LineCase> {
protected:
    void SetUp() override
    {
        AdminDbTest::SetUp();
        run("insert into sp_xschb (djbh, kdrq, wldwbh, ze, yje, sfsh, sfzf) values"
            " ('XC1', '2026-12-01', 'K01', 100, 20, 'Y', 'N'), ('XT1', '2026-12-02', 'K01', 30.456, 10, 'Y', 'N'),"
            " ('XH1', '2026-12-03', 'K01', 20, 5, 'Y', 'N'), ('XC2', '2026-12-04', 'K01', 10, 0, 'N', 'N'),"
            " ('XC3', '2026-12-05', 'K01', 10, 0, 'Y', 'Y'), ('XC4', '2026-12-06', 'K02', 10, 0, 'Y', 'N'),"
            " ('XC5', '2026-12-07', 'k01', 10, 0, 'Y', 'N')");
    }

    static QStringList linesOf(SettlementLines &s) { return qvtest::settlementRows(s); }
};

TEST_P(ReceiptLines, Case)
{
    const LineCase &c = GetParam();
    SettlementLines lines(qv::finance::receiptSettlement());
    lines.partner = [] { return QStringLiteral("K01"); };
    lines.isAdvance = [] { return false; };
    for (const char *n : c.added)
        ASSERT_EQ(lines.addByNumber(QString::fromUtf8(n)), "") << n;
    const bool advance = c.advance;
    lines.isAdvance = [advance] { return advance; };
    const QString action = QString::fromUtf8(c.action);
    const QString arg = action.mid(1);
    QString message;
    switch (action.at(0).toLatin1()) {
    case '+':
        message = lines.addByNumber(arg);
        break;
    case '=':
        message = lines.retype(0, arg);
        break;
    default:
        message = lines.setThisTime(0, arg.toDouble());
        break;
    }
    EXPECT_EQ(message, QString::fromUtf8(c.message));
    EXPECT_EQ(linesOf(lines), c.lines);
}

#define XC1 "XC1|100|20|80|80|0"
#define XT1 "XT1|-30.46|-10|-20.46|-20.46|0"

INSTANTIATE_TEST_SUITE_P(
    Cases, ReceiptLines,
    ::testing::Values(
        LineCase{"Shipment", false, {}, "+ xc1 ", "", {XC1}},
        LineCase{"ReturnNegated", false, {"XC1"}, "+XT1", "", {XC1, XT1}},
        LineCase{"ExchangeAsStored", false, {}, "+XH1", "", {"XH1|20|5|15|15|0"}},
        LineCase{"Empty", false, {}, "+  ", "销售单据不能为空!", {}},
        LineCase{"DuplicateOtherCase", false, {"XC1"}, "+xc1", "收款单中已经添加了这个销售单据,不能重复添加!", {XC1}},
        LineCase{"Missing", false, {}, "+XC9", "无此销售单据!", {}},
        LineCase{"OtherCustomer", false, {}, "+XC4", "此销售单据不是属于此往来单位的!", {}},
        LineCase{"LowerCaseCustomerIsAnother", false, {}, "+XC5", "此销售单据不是属于此往来单位的!", {}},
        LineCase{"Unapproved", false, {}, "+XC2", "此销售单据没有审核,不能使用!", {}},
        LineCase{"Void", false, {}, "+XC3", "此销售单据已经作废,不能使用!", {}},
        LineCase{"AdvanceAdds", true, {}, "+XC1", "收款类型为预收款的,不用添加销售单据!", {}},
        LineCase{"AdvanceTypesIntoGrid", true, {"XC1"}, "=XH1", "收款类型为预收款的,不用添加销售单据!", {XC1}},
        LineCase{"RetypedSameNotReloaded", false, {"XC1"}, "$50", "", {"XC1|100|20|80|50|30"}},
        LineCase{"AmountAboveOpen", false, {"XT1"}, "$-25", "", {"XT1|-30.46|-10|-20.46|-25|4.54"}},
        LineCase{"AnotherNumberReloads", false, {"XC1"}, "=XH1", "", {"XH1|20|5|15|15|0"}},
        LineCase{"AnotherNumberMissing", false, {"XC1"}, "=XC9", "没有这个销售单据!", {XC1}}),
    [](const auto &info) { return std::string(info.param.name); });

// A retyped same number keeps this time's amount the operator changed; the
// advance's four refusals by way of adding lines.
TEST_F(ReceiptLines, RetypedSameNumberKeepsTheAmount)
{
    SettlementLines lines(qv::finance::receiptSettlement());
    lines.partner = [] { return QStringLiteral("K01"); };
    ASSERT_EQ(lines.addByNumber(QStringLiteral("XC1")), "");
    ASSERT_EQ(lines.setThisTime(0, 50), "");
    EXPECT_EQ(lines.retype(0, QStringLiteral(" XC1 ")), "");
    EXPECT_EQ(linesOf(lines), QStringList{"XC1|100|20|80|50|30"});
    EXPECT_EQ(lines.retype(0, QStringLiteral("XT1")), "");
    EXPECT_EQ(linesOf(lines), QStringList{XT1});
    EXPECT_DOUBLE_EQ(lines.total(), -20.46);

    using qv::docs::SettlementWay;
    lines.isAdvance = [] { return true; };
    EXPECT_EQ(lines.advanceRefusal(SettlementWay::Add), "收款类型为预收款的,不用添加销售单据!");
    EXPECT_EQ(lines.advanceRefusal(SettlementWay::Pick), "收款类型为预收款的,不用选择销售单据!");
    EXPECT_EQ(lines.advanceRefusal(SettlementWay::Import), "收款类型为预收款的,不用导入销售单据!");
    lines.isAdvance = [] { return false; };
    EXPECT_EQ(lines.advanceRefusal(SettlementWay::Pick), "");
}

} // namespace

#undef XC1
#undef XT1
