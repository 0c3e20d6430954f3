// The program's voucher sides and the policies of the vouchers the purchase
// and sales documents write say what the rows of voucher_sides say, which
// the database's routines read: a side's name, prefix, tables, settled
// documents, orders, negated prefixes and words, its offsets' table and undo,
// the word of its orders.
#include "support/admin_fixture.h"

#include "finance/offset_side.h"
#include "finance/payment_kind.h"
#include "finance/receipt_kind.h"
#include "purchase/purchase_vouchers.h"
#include "sales/xsch_tables.h"

namespace {

using qv::finance::OffsetSide;
using qv::finance::VoucherSide;

class VoucherSides : public qvtest::AdminDbTest {
};

TEST_F(VoucherSides, TheProgramSaysWhatTheRowsSay)
{
    struct Side {
        const VoucherSide &side;
        const qv::DocKind &kind;
        const OffsetSide &offsets;
        QList<qv::docs::VoucherPolicy> written; ///< the vouchers documents write on this side
    };
    const QList<Side> sides = {
        {qv::finance::receiptSide(), qv::finance::receiptVoucherKind(), qv::finance::offsetReceiptSide(),
         {qv::sales::receiptVoucher(QStringLiteral("预收款")), qv::sales::shipmentReceiptPolicy()}},
        {qv::finance::paymentSide(), qv::finance::paymentVoucherKind(), qv::finance::offsetPaymentSide(),
         {qv::purchase::advanceOfOrder(), qv::purchase::payableOfReceipt()}},
    };
    const QString row = "select side, name, prefix, head, lines, offsets, docs, orders, negated, word, date,"
                        " offset_kind || '_fs', order_word from voucher_sides where side = '%1'";
    EXPECT_EQ(rows("select side from voucher_sides order by side"), (QStringList{"fkd", "skd"}));
    for (const Side &s : sides) {
        SCOPED_TRACE(s.side.code.toStdString());
        const QString negated = QStringLiteral("^(") + s.side.negatedPrefixes.join('|') + QLatin1Char(')');
        const QStringList program = {s.side.code,          s.side.name,       s.side.prefix,
                                     s.kind.headerTable,   s.kind.lineTable,  s.offsets.offsetTable,
                                     s.side.documentTable, s.side.orderTable, negated,
                                     s.side.documentWord,  s.side.dateWord,   s.offsets.undoRoutine,
                                     s.side.orderWord};
        EXPECT_EQ(rows(row.arg(s.side.code)), QStringList{program.join('=')});
        EXPECT_EQ(s.offsets.code, s.side.code);
        for (const qv::docs::VoucherPolicy &p : s.written)
            EXPECT_EQ((QStringList{p.headerTable, p.lineTable, p.prefix, p.series, p.removeRoutine}),
                      (QStringList{s.kind.headerTable, s.kind.lineTable, s.side.prefix, s.side.name,
                                   s.side.code + QStringLiteral("_remove_auto")}));
    }
}

} // namespace
