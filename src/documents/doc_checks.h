#pragma once
// The checks a document's save and its family's settings page share: the
// staff member, the partner, the tax rate and the register lists. Each
// returns the operator's message of a refusal, or an empty text when the
// value passes; the caller shows it and puts the focus on its box.
#include <QSqlDatabase>
#include <QSqlRecord>
#include <QString>
#include <QStringList>

namespace qv::docs {

/// The messages of a partner look-up, by the partner's role.
struct PartnerCheckTexts {
    QString notFound{}; ///< "供应商信息中没有这个供应商编号!"
    QString stopped{};  ///< "这个供应商编号已经被停用,不能再用!"
};
PartnerCheckTexts supplierCheckTexts();
PartnerCheckTexts customerCheckTexts();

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

} // namespace qv::docs
