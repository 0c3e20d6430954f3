// Document numbers of the purchase families: each family counts in its own
// series, also where families share one table.
#include "support/admin_fixture.h"

#include "purchase/purchase_kinds.h"

namespace {

class PurchaseKindsTest : public qvtest::AdminDbTest {};

TEST_F(PurchaseKindsTest, EachFamilyDrawsItsOwnDatedSeries)
{
    const QDateTime when(QDate(2026, 12, 13), QTime(9, 30));
    const qv::DocKind &receipt = qv::purchase::receiptKind();
    // A return stored in the receipt tables on the same day does not move the receipt series.
    run("insert into sp_cgjhb (djbh) values ('CT2612130001')");
    qv::Transaction tx(db());
    EXPECT_EQ(receipt.drawNumber(db(), when), "CJ2612130001");
    EXPECT_EQ(receipt.drawNumber(db(), when), "CJ2612130002");
    EXPECT_EQ(qv::purchase::orderKind().drawNumber(db(), when), "CD2612130001");
    EXPECT_EQ(qv::purchase::requisitionKind().drawNumber(db(), when), "CS2612130001");
    tx.commit();
    EXPECT_EQ(rows("select dh, mc from sp_lsh where dh in ('CJ', 'CD', 'CS') order by dh"),
              (QStringList{"CD=采购订单", "CJ=采购进货", "CS=采购申请"}));
    EXPECT_EQ(rows(QStringLiteral("select count(*) from sp_cgjhb where djbh like '%1'").arg(receipt.numberPattern())),
              QStringList{"0"});
}

} // namespace
