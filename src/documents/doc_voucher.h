#pragma once
// The automatic voucher of an approval: money paid or received with a
// document (cxyje) becomes an approved voucher of its own (付款单 YF, 收款单 YS),
// its number kept in the document's cwdh and the money added to the
// document; reversal and void remove it again. One step for every family,
// configured by a VoucherPolicy and run by the database (doc_voucher_write
// and doc_voucher_remove, db/routines/steps.sql): inside the step's one
// server call, or on the locked row of a step the program holds in a
// transaction of its own (a kind whose own step is C++). The step runs it
// through its hooks (docStepHooks, doc_state.h); this header holds the
// policy alone.
#include "shell/doc_kind.h"

#include <QString>

namespace qv::docs {

/// What a family's automatic voucher is. The voucher tables, prefix, series
/// and removal routine belong to the family that declares the policy (its
/// side of the money vouchers, onVouchers); empty is not set.
struct VoucherPolicy {
    QString headerTable;                             ///< voucher headers
    QString lineTable;                               ///< voucher lines
    QString prefix;                                  ///< number prefix
    QString series;                                  ///< series name in sp_lsh; also the word of the texts
    QString lx;                                      ///< the voucher's lx ("应付款", "预付款", "预收款")
    /// true: one voucher line naming the document (a receipt settles itself);
    /// false: the header alone, with dddh = the document (an order's advance).
    bool lineNamingDocument = false;
    /// The document's column that holds the money booked ("yje" or "cwyje").
    QString moneyColumn;
    /// The document's settled flag (sfcw) follows the money against its total.
    bool settledFlag = false;
    /// 1, or -1 for a document whose money flows back (a return refunds what a
    /// receipt voucher books): the voucher then carries the document's figures
    /// negated (header ze = -cxyje; line ze = -ze, yje = -yje, bckje = -cxyje,
    /// wje and hsje from them), while the document books cxyje as it is.
    int sign = 1;
    /// The settled flag is "Y" once the money booked reaches the total
    /// (ze <= yje) whatever the total's sign; false: the database's rule
    /// doc_settled (a negative total is settled when yje <= ze).
    bool settledAtLeastTotal = false;
    /// The switch row's key after the family's settings prefix (<prefix>cw);
    /// bt "N" turns the voucher off.
    QString switchItem = QStringLiteral("cw");
    QString writeFailed;  ///< "保存到<series>中时出现错误!"
    QString removeFailed; ///< "处理<series>时出现错误!"
    /// The database routine that removes the voucher named in cwdh by the
    /// vouchers' own rule (<side>_remove_auto): it takes back only what the
    /// voucher still books (nothing after the voucher list reversed or voided
    /// it), refuses a voucher used by advance offsets, deletes it, and does
    /// nothing when it is gone already. Empty: the voucher is deleted and
    /// cxyje taken back from the document unconditionally.
    QString removeRoutine;

    /// This voucher for money flowing back (a return's refund): the
    /// document's figures negated (sign -1), settled once yje reaches ze.
    VoucherPolicy refunded() const;
    /// A voucher of one side of the money vouchers: its tables, number
    /// prefix, series (and the texts of a failed write or removal, which name
    /// it) and the routine that removes it; `lx` its kind, the document's money
    /// in cwyje, the header alone (an advance).
    static VoucherPolicy onVouchers(const QString &headerTable, const QString &lineTable, const QString &prefix,
                                    const QString &series, const QString &removeRoutine, const QString &lx);
    /// This voucher settling the document itself: one line naming it, the
    /// money in yje and the settled flag following it.
    VoucherPolicy settlingDocument() const;
};

/// The policy as the database routines read it (JSON), with the kind's switch item.
QString voucherJson(const VoucherPolicy &policy, const qv::DocKind &kind);

} // namespace qv::docs
