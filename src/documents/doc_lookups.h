#pragma once
// DocLookups — what a document's entry has read from the registers besides
// the document: the family's settings, the staff member and partner last
// looked up, the register lists and their codes, the partner's contacts.
// The edit window reads them through the members below while the operator
// types, and hands the same value to the save's checks (checkDocument,
// saveDraft), so no register is read twice; a save without a window starts
// from an empty one and the checks read what they need. No widgets here:
// every read is a bound statement and returns plain values.
#include "documents/doc_checks.h"
#include "documents/doc_edit_config.h"
#include "documents/doc_member.h"
#include "shell/sp_doc_settings.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlRecord>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>

namespace qv::docs {

/// What the caller knows already. Every member may stay unset: the checks
/// then read the database, and keep what they read here.
struct DocLookups {
    std::optional<qv::DocSettings> settings; ///< the family's settings rows
    std::optional<StaffLookup> staff;        ///< the staff member last looked up
    std::optional<PartnerLookup> partner;    ///< the partner last looked up
    /// A Register field's names as its drop-down holds them; a field not here
    /// is looked up in its register table.
    QHash<QString, QStringList> lists;
    /// A Register field with a code column: lower-case name -> code.
    QHash<QString, QHash<QString, QString>> registerCodes;
    /// The contact list shown ("name[id]"); unset: a contact is read by its id.
    std::optional<QStringList> contactItems;
    QString contactsOf;         ///< the partner whose contacts the list holds
    QSet<qlonglong> contactIds; ///< their ids
    /// The line attributes that must not be empty, as (field, title); unset:
    /// every required attribute of the document lines.
    std::optional<QList<std::pair<QString, QString>>> requiredAttributes;
    /// Set by the points check: the customer's points as read (caption, available).
    std::optional<MemberPoints> points;

    // --- reads that keep what they read. Each throws qv::DbError. ----------

    /// The settings rows of `config`'s family, read now and kept.
    const qv::DocSettings &readSettings(QSqlDatabase db, const DocEditConfig &config);
    /// The settings kept, else read as readSettings does.
    const qv::DocSettings &settingsOf(QSqlDatabase db, const DocEditConfig &config);
    /// Staff number `code`, kept as `staff`.
    const StaffLookup &lookUpStaff(QSqlDatabase db, const QString &code);
    /// Partner number `code` in the register of `party`, kept as `partner`.
    const PartnerLookup &lookUpPartner(QSqlDatabase db, const PartyRole &party, const QString &code);
    /// The names of Register field `f` in name order: its fixed items, else
    /// its register's names; a field with a code column keeps each name's
    /// code (the first of equal names) in `registerCodes`.
    QStringList readRegister(QSqlDatabase db, const HeaderField &f);
    /// A contact of the partner's list: "name[id]" and the id.
    struct Contact {
        QString text;
        qlonglong id = 0;
    };
    /// The contacts of partner `partner` by name; their ids are kept in
    /// `contactIds`, the partner in `contactsOf`.
    QList<Contact> readContacts(QSqlDatabase db, const QString &partner);
};

/// Department `code`'s number and name (bmbh, bmmc), or nothing. Throws qv::DbError.
std::optional<std::pair<QString, QString>> lookUpDepartment(QSqlDatabase db, const QString &code);
/// The statement reading the stored header row of a document of `kind` by
/// its number (:djbh).
QString storedHeaderStatement(const qv::DocKind &kind);
/// The stored header row of document `djbh` of `kind`, or nothing when it
/// is no longer stored. Throws qv::DbError.
std::optional<QSqlRecord> storedHeader(QSqlDatabase db, const qv::DocKind &kind, const QString &djbh);
/// Contact `id`'s row in sp_wldw_lxrb, or nothing. Throws qv::DbError.
std::optional<QSqlRecord> contactRow(QSqlDatabase db, qlonglong id);

} // namespace qv::docs
