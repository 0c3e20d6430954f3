/*
 * Reads the registers a document's entry depends on and keeps the results for later use. The
 * DocLookups methods store what they read in the struct's own members and, for settings, staff and
 * partner, return a reference into them, so the next read of the same kind overwrites what a
 * caller still holds. The free functions at the end keep nothing and return an empty optional when
 * no row matches.
 */
#include "documents/doc_lookups.h"

#include "platform/db/db.h"

#include <QSqlQuery>

namespace qv::docs {

const qv::DocSettings &DocLookups::readSettings(QSqlDatabase db, const DocEditConfig &config)
{
    settings = qv::DocSettings::load(db, config.kind.settingsPrefix, config.lines.defaultPriceSource);
    return *settings;
}

const qv::DocSettings &DocLookups::settingsOf(QSqlDatabase db, const DocEditConfig &config)
{
    // Once settings are kept, `config` is ignored, so one DocLookups value must serve a single
    // family.
    return settings ? *settings : readSettings(db, config);
}

const StaffLookup &DocLookups::lookUpStaff(QSqlDatabase db, const QString &code)
{
    // The qualified name reaches the free function; unqualified, this method would call itself
    // without end.
    staff = qv::docs::lookUpStaff(db, code);
    return *staff;
}

const PartnerLookup &DocLookups::lookUpPartner(QSqlDatabase db, const PartyRole &party, const QString &code)
{
    partner = qv::docs::lookUpPartner(db, code, party.table, party.keyColumn);
    return *partner;
}

QStringList DocLookups::readRegister(QSqlDatabase db, const HeaderField &f)
{
    if (!f.items.isEmpty()) // fixed choices
        return f.items;
    const bool coded = !f.codeColumn.isEmpty();
    // Without a code column the literal null keeps the select at two columns.
    const QString code =
        coded ? qv::quoteIdent(f.registerCodeColumn.isEmpty() ? f.codeColumn : f.registerCodeColumn)
              : QStringLiteral("null");
    QSqlQuery q = qv::exec(db, QStringLiteral("select %1, %3 from %2 order by %1")
                                   .arg(qv::quoteIdent(f.tableColumn), qv::quoteIdent(f.table), code));
    QStringList items;
    QHash<QString, QString> codes;
    while (q.next()) {
        const QString name = q.value(0).toString();
        items << name;
        // Keys ignore case: "Abc" with code 1 followed by "ABC" with code 2 keeps 1, while both
        // names stay in the list.
        if (coded && !codes.contains(name.toLower()))
            codes.insert(name.toLower(), q.value(1).toString());
    }
    if (coded)
        registerCodes.insert(f.name, codes);
    return items;
}

QList<DocLookups::Contact> DocLookups::readContacts(QSqlDatabase db, const QString &partnerCode)
{
    QSqlQuery q = qv::exec(db, QStringLiteral("select id, xm from sp_wldw_lxrb where wldwbh = :b order by xm"),
                           {{"b", partnerCode}});
    // Set only after the query has run, so a throw leaves the previous partner and ids matching
    // each other.
    contactsOf = partnerCode;
    contactIds.clear();
    QList<Contact> out;
    while (q.next()) {
        // The id makes equal names distinguishable: id 17 gives "name[17]".
        const qlonglong id = q.value(0).toLongLong();
        contactIds.insert(id);
        out.append({q.value(1).toString() + QLatin1Char('[') + q.value(0).toString() + QLatin1Char(']'), id});
    }
    return out;
}

std::optional<std::pair<QString, QString>> lookUpDepartment(QSqlDatabase db, const QString &code)
{
    QSqlQuery q = qv::exec(db, QStringLiteral("select bmbh, bmmc from sp_bmb where bmbh = :b limit 1"), {{"b", code}});
    if (!q.next())
        return std::nullopt;
    return std::pair{q.value(0).toString(), q.value(1).toString()};
}

QString storedHeaderStatement(const qv::DocKind &kind)
{
    // A table name cannot be bound, so it is quoted into the text; only the number is a parameter.
    return QStringLiteral("select * from %1 where djbh = :djbh limit 1").arg(qv::quoteIdent(kind.headerTable));
}

std::optional<QSqlRecord> storedHeader(QSqlDatabase db, const qv::DocKind &kind, const QString &djbh)
{
    QSqlQuery q = qv::exec(db, storedHeaderStatement(kind), {{"djbh", djbh}});
    if (!q.next())
        return std::nullopt;
    // The record carries the row's values and outlives the query.
    return q.record();
}

std::optional<QSqlRecord> contactRow(QSqlDatabase db, qlonglong id)
{
    QSqlQuery q = qv::exec(db, QStringLiteral("select * from sp_wldw_lxrb where id = :id limit 1"), {{"id", id}});
    if (!q.next())
        return std::nullopt;
    return q.record();
}

} // namespace qv::docs
