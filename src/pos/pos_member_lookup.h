#pragma once
// Finding the member of a sale at the counter by what the cashier typed: the
// member card number first, then the mobile number; a mobile number shared
// by several partners finds the oldest of them (by id) every time. Used by
// the member card dialog, the recall of a held sale and the counter recharge.
#include <QDate>
#include <QSqlDatabase>
#include <QString>

namespace qv::pos {

/// The member as the sale window shows it.
struct PosMember {
    QString hykh;   ///< card number (Label201)
    QString kyjf;   ///< usable points, "0"; empty without a points row (Label202)
    QString zk;     ///< discount as stored (Label203)
    QString wldwmc; ///< name (Label204)
    QString hysyje; ///< stored-value balance, "0.00"; empty without a balance row (Label205)
    QString jycs;   ///< number of transactions (Label206)
    QString wldwbh; ///< partner number (Label208)
    QString hydj;   ///< level (Label209)
    QDate csrq;     ///< birthday, null when unknown
    QString bbmc;   ///< trading currency
};

struct MemberLookup {
    bool found = false;
    PosMember member;
    /// The refusal when not found (empty for an empty text), or after a
    /// find the greeting "此会员今天过生日!" when `today` is the birthday.
    QString message;
};

/// Looks up `typed` (trimmed) as card number, then (unless `cardOnly`) as
/// mobile number. A stopped partner is refused ("这个会员信息已经被停用,不能再用!"),
/// an unknown text gives "会员卡号不存在!". Throws qv::DbError.
MemberLookup lookUpMember(QSqlDatabase db, const QString &typed, const QDate &today, bool cardOnly = false);
/// As lookUpMember, by card number only (a card kept with a held sale).
MemberLookup lookUpMemberCard(QSqlDatabase db, const QString &card, const QDate &today);

inline const QString kMsgMemberStopped = QStringLiteral("这个会员信息已经被停用,不能再用!");
inline const QString kMsgMemberUnknown = QStringLiteral("会员卡号不存在!");
inline const QString kMsgMemberBirthday = QStringLiteral("此会员今天过生日!");

} // namespace qv::pos
