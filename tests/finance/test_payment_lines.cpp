// The payment voucher's lines on the settlement lines frame: purchase
// receipts as stored, returns and exchanges negated, the refusals by
// document and the advance's three, and a line typed into the grid with the
// number of the line above, which is looked up like any new line.
#include "shell/cur_sz.h"
#include "support/admin_fixture.h"

#include "documents/doc_settlement_lines.h"
#include "finance/payment_kind.h"
#include "platform/dataset/dataset.h"

#include <memory>

namespace {

using qv::docs::SettlementLines;
using qv::docs::SettlementWay;

class PaymentLines : public qvtest::AdminDbTest {
protected:
    void SetUp() override
    {
        AdminDbTest::SetUp();
        cur_sz.je = QStringLiteral("0.00");
        run("insert into sp_cgjhb (djbh, kdrq, wldwbh, ze, yje, sfsh, sfzf) values"
            " ('CJ1', '2026-12-01', 'S01', 120, 20, 'Y', 'N'), ('CT1', '2026-12-02', 'S01', 300, 50, 'Y', 'N'),"
            " ('CH1', '2026-12-03', 'S01', 40, 0, 'Y', 'N'), ('CJ2', '2026-12-04', 'S01', 250, 0, 'N', 'N')");
        m_lines = std::make_unique<SettlementLines>(qv::finance::voucherSettlement(qv::finance::paymentSide()));
        lines().partner = [] { return QStringLiteral("S01"); };
        lines().isAdvance = [this] { return advance; };
    }

    QStringList linesOf()
    {
        QStringList out;
        qv::Dataset *ds = lines().dataset();
        for (int r = 0; r < ds->recordCount(); ++r) {
            QStringList cells{ds->valueAt(r, ds->fieldIndex(QStringLiteral("dh"))).toString(),
                              ds->valueAt(r, ds->fieldIndex(QStringLiteral("rq"))).toDate().toString(Qt::ISODate)};
            for (const char *f : {"ze", "yje", "wje", "bckje", "hsje"})
                cells << qv::Field::plainNumber(ds->valueAt(r, ds->fieldIndex(QString::fromLatin1(f))).toDouble());
            out << cells.join(QLatin1Char('|'));
        }
        return out;
    }

    SettlementLines &lines() { return *m_lines; }

    bool advance = false;
    std::unique_ptr<SettlementLines> m_lines;
};

// Added by number: the sign rule and the refusals in the voucher's words.
TEST_F(PaymentLines, AddedByNumber)
{
    struct Add {
        const char *number;
        const char *message;
    };
    for (const Add &a : {Add{"CJ1", ""}, Add{"ct1", ""}, Add{"CH1", ""}, Add{"CJ2", "此采购单据没有审核,不能使用!"},
                         Add{"CJ9", "无此采购单据!"}, Add{"CJ1", "付款单中已经添加了这个采购单据,不能重复添加!"}}) {
        SCOPED_TRACE(a.number);
        EXPECT_EQ(lines().addByNumber(QString::fromLatin1(a.number)), QString::fromUtf8(a.message));
    }
    EXPECT_EQ(linesOf(), (QStringList{"CJ1|2026-12-01|120|20|100|100|0", "CT1|2026-12-02|-300|-50|-250|-250|0",
                                      "CH1|2026-12-03|-40|0|-40|-40|0"}));
    EXPECT_DOUBLE_EQ(lines().total(), -190);
    EXPECT_EQ(lines().setThisTime(0, 30), "");
    EXPECT_EQ(linesOf().first(), "CJ1|2026-12-01|120|20|100|30|70");

    advance = true;
    EXPECT_EQ(lines().addByNumber(QStringLiteral("CJ2")), "付款类型为预付款的,不用添加采购单据!");
    EXPECT_EQ(lines().advanceRefusal(SettlementWay::Pick), "付款类型为预付款的,不用选择采购单据!");
    EXPECT_EQ(lines().advanceRefusal(SettlementWay::Import), "付款类型为预付款的,不用导入采购单据!");
    EXPECT_EQ(lines().retype(0, QStringLiteral("CH1")), "付款类型为预付款的,不用添加采购单据!");
}

// A new grid line typed with the number of the line above is looked up (its
// date and amounts filled) and then refused by the save's duplicate check; an
// inserted line naming an unapproved document is refused at once.
TEST_F(PaymentLines, NewGridLineIsLookedUp)
{
    ASSERT_EQ(lines().addByNumber(QStringLiteral("CJ1")), "");
    qv::Dataset *ds = lines().dataset();
    ds->append();
    ds->setValue(QStringLiteral("dh"), QStringLiteral("CJ1"));
    ds->post();
    EXPECT_EQ(linesOf(), (QStringList{"CJ1|2026-12-01|120|20|100|100|0", "CJ1|2026-12-01|120|20|100|100|0"}));

    ds->append();
    ds->setValue(QStringLiteral("dh"), QStringLiteral("CJ2"));
    QString refused;
    try {
        ds->post();
    } catch (const qv::DatasetError &e) {
        refused = e.message;
        ds->cancel();
    }
    EXPECT_EQ(refused, "此采购单据没有审核,不能使用!");
    EXPECT_EQ(ds->recordCount(), 2);
}

} // namespace
