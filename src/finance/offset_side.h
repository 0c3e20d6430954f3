#pragma once
// Advance offsets (预付冲应付, 预收冲应收) as one declaration: an OffsetSide
// names a side's tables, words, rights and windows; the calls below run the
// side's steps in the database (db/routines/vouchers_offsets.sql), each one
// statement inside its own transaction. The two sides declare only their
// differences (offsetPaymentSide, offsetReceiptSide).
#include "finance/voucher_family.h"

#include <QList>
#include <QSqlDatabase>
#include <QVariantMap>

namespace qv::finance {

struct OffsetSide {
    const VoucherSide *voucher = nullptr; ///< the advances' voucher side
    QString code;           ///< the routines' side: "fkd" / "skd"
    QString kindCode;       ///< the offsets' kind: "yfcyf" / "yscys"
    QString title;          ///< "预付冲应付" / "预收冲应收"
    QString offsetTable;    ///< sp_fkdjl02b / sp_skdjl02b
    QString undoRoutine;    ///< yfcyf_fs / yscys_fs
    QString listName;       ///< sp_yfcyfgl_frm / sp_yscysgl_frm
    QString menuAction;     ///< cwgl_yfcyfgl / cwgl_yscysgl
    QString rightNode;      ///< "07a4f1" / "07a3f1": rights k1 … k9
    QString importWindow;   ///< sp_djdr_yfcyf_frm / sp_djdr_yscys_frm

    /// The registry name of the offset lines' import: "预付冲应付导入".
    QString importer() const { return title + QStringLiteral("导入"); }

    /// "07a4f1" + pair + "z"
    QString right(const QString &pair) const { return rightNode + pair + QLatin1Char('z'); }
    /// "预付款总额" / "预收款总额"
    QString totalWord() const { return voucher->advance() + QStringLiteral("总额"); }
    /// "此单据的付款类型不是预付款!" / "此单据的收款类型不是预收款!"
    QString wrongTypeText() const
    {
        return QStringLiteral("此单据的") + voucher->word(QStringLiteral("类型不是")) + voucher->advance() +
               QStringLiteral("!");
    }
};

const OffsetSide &offsetPaymentSide();
const OffsetSide &offsetReceiptSide();

/// The offset state of an advance as the list shows it: ycje, sfone, ckrbh,
/// ckrxm, ckrq.
using OffsetState = QVariantMap;

/// Saves `lines` (id, dh, rq, ze, yje, wje, bckje, hsje, bz; id empty for a
/// new line) as the offsets of advance `djbh`, replacing the saved ones, by
/// the current operator. The database checks the voucher and the lines on
/// the locked rows. Throws qv::DbError with the refusal's text.
OffsetState saveOffsets(QSqlDatabase db, const OffsetSide &side, const QString &djbh,
                        const QList<QVariantMap> &lines);
/// Whether a call opens its own transaction or runs in the caller's (a list
/// action of the state service holds the advance locked).
enum class OffsetCall { OwnTransaction, InCallersTransaction };
/// 删除 of the list: every offset of `djbh` taken back and removed.
OffsetState removeOffsets(QSqlDatabase db, const OffsetSide &side, const QString &djbh,
                          OffsetCall call = OffsetCall::OwnTransaction);
/// 完成 of the list: `djbh` marked finished (only an open advance).
OffsetState finishOffsets(QSqlDatabase db, const OffsetSide &side, const QString &djbh,
                          OffsetCall call = OffsetCall::OwnTransaction);

} // namespace qv::finance
