#pragma once
// The checks a document's save and its family's settings page share: the
// staff member, the partner, the tax rate and the register lists. Each
// returns the operator's message of a refusal, or an empty text when the
// value passes; the caller shows it and puts the focus on its box.
#include <QSqlDatabase>
#include <QSqlRecord>
#include <QString>
#include <QStringList>
#include <QVariantMap>

namespace qv::docs {

/// The messages of a partner look-up, by the partner's role.
struct PartnerCheckTexts {
    QString notFound{}; ///< "供应商信息中没有这个供应商编号!"
    QString stopped{};  ///< "这个供应商编号已经被停用,不能再用!"
};
PartnerCheckTexts supplierCheckTexts();
PartnerCheckTexts customerCheckTexts();
/// 往来单位 (any partner: the vouchers).
PartnerCheckTexts partnerCheckTexts();

/// A staff member as the staff register holds it (the edit window keeps the
/// last look-up so a save does not read it again).
struct StaffLookup {
    QString code{};
    QString name{};
    bool found = false;
    bool stopped = false;
};
/// Reads staff number `code` from sp_ryb. Throws qv::DbError.
StaffLookup lookUpStaff(QSqlDatabase db, const QString &code);
/// The refusal of a looked-up staff member; empty when it may be used.
QString staffRefusal(const StaffLookup &staff);

/// A partner as its register holds it.
struct PartnerLookup {
    QString code{};
    QSqlRecord row{};
    bool found = false;
};
/// Reads partner `code` from `table` by `keyColumn` (the family's party
/// register; names from the family's declaration). Throws qv::DbError.
PartnerLookup lookUpPartner(QSqlDatabase db, const QString &code, const QString &table = QStringLiteral("sp_wldwb"),
                            const QString &keyColumn = QStringLiteral("wldwbh"));
/// The refusal of a looked-up partner with `texts`; `stoppedColumn` "Y"
/// marks a stopped partner. Empty when it may be used.
QString partnerRefusal(const PartnerLookup &partner, const PartnerCheckTexts &texts,
                       const QString &stoppedColumn = QStringLiteral("ty"));

/// Staff number `code` (not empty) in sp_ryb: unknown or stopped staff are
/// refused; otherwise `name` (when given) receives ryxm. Throws qv::DbError.
QString checkStaff(QSqlDatabase db, const QString &code, QString *name = nullptr);

/// Partner number `code` (not empty) in sp_wldwb: unknown or stopped partners
/// are refused with `texts`; otherwise `row` (when given) receives the
/// partner's row. Throws qv::DbError.
QString checkPartner(QSqlDatabase db, const QString &code, const PartnerCheckTexts &texts,
                     QSqlRecord *row = nullptr);

/// A tax rate as typed (not empty): a number from 0 to 1000; `caption`
/// ("税率(%)") names it in the messages.
QString checkRate(const QString &text, const QString &caption);

/// A box of a register list: empty, or one of `items` (compared without
/// case, as the database compares names).
QString checkListItem(const QString &text, const QStringList &items, const QString &caption);

/// The refusal of the first number of a goods line (quantity sl, price dj,
/// discount zk, amount je, as numbers or decimal text) at or past the number
/// limit ("数量太大了,…"); empty when every one stays below it.
QString lineNumberRefusal(const QVariantMap &line);

/// The refusal of a document total (the lines' amounts summed) at or past
/// the number limit ("单据总额太大了,…"); empty below it.
QString totalNumberRefusal(double total);

} // namespace qv::docs
