/*
 * Builds family descriptors, keeps them in one map and answers look-ups from it. storeFamily fills
 * the map; the look-ups by code and by number hand out pointers into it, so they find only what
 * was stored before. Label building and draft saving work on the descriptor they are handed and
 * never touch the map.
 */
#include "documents/doc_family_descriptor.h"

#include "documents/doc_draft.h"

#include <map>
#include <stdexcept>

namespace qv::docs {

DocFamily familyOf(const qv::DocKind &kind, const QString &menuAction)
{
    DocFamily f;
    f.kind = kind;
    f.listName = QStringLiteral("sp_%1gl_frm").arg(kind.code);
    f.listCaption = kind.name + QStringLiteral("管理");
    f.menuAction = menuAction;
    f.queryName = QStringLiteral("sp_%1glfind_frm").arg(kind.code);
    return f;
}

std::optional<qv::Refusal> saveFamilyDraft(QSqlDatabase db, const qv::LoginContext &login, const DocFamily &family,
                                           DocDraft &draft, const DocAnswerer &answer)
{
    // A declared model save wins even when the family also has an edit window.
    if (family.model.save)
        return family.model.save(db, login, draft, answer);
    if (!family.edit)
        throw std::logic_error("a family without an edit window declares its model save");
    return saveDraft(db, login, family.edit(), draft, answer);
}

namespace {

// Keyed by the family's code; a map keeps the entries in place, since menu
// actions and windows hold references to them.
std::map<QString, DocFamily> &familyRegistry()
{
    static std::map<QString, DocFamily> r;
    return r;
}

} // namespace

const DocFamily &storeFamily(const DocFamily &family, bool *added)
{
    auto [it, isNew] = familyRegistry().try_emplace(family.kind.code, family);
    // try_emplace leaves an existing entry untouched, so the new value is assigned into it:
    // references handed out earlier stay valid and see the new contents.
    if (!isNew)
        it->second = family;
    if (added)
        *added = isNew;
    return it->second;
}

const DocFamily *findFamily(const QString &code)
{
    const auto it = familyRegistry().find(code);
    return it == familyRegistry().end() ? nullptr : &it->second;
}

QList<const DocFamily *> registeredFamilies()
{
    QList<const DocFamily *> out;
    for (const auto &[code, f] : familyRegistry())
        out << &f;
    return out;
}

namespace {

/// `label` for `field` in `labels` unless one is there already; field names
/// as the datasets spell them (lower case).
void addLabel(QHash<QString, QString> &labels, const QString &field, QString label)
{
    label.remove(QLatin1Char('|'));
    label = label.trimmed();
    if (field.isEmpty() || label.isEmpty() || label.compare(field, Qt::CaseInsensitive) == 0)
        return;
    // The first label wins: once "yje" has one, a later call for "YJE" writes the old label back.
    labels.insert(field.toLower(), labels.value(field.toLower(), label));
}

void addColumns(QHash<QString, QString> &labels, const DocColumns &columns)
{
    for (const DocColumn &c : columns)
        addLabel(labels, c.field, c.title);
}

} // namespace

FamilyFieldLabels familyFieldLabels(const DocFamily &family)
{
    FamilyFieldLabels out;
    for (auto it = family.list.fieldLabels.cbegin(); it != family.list.fieldLabels.cend(); ++it)
        addLabel(out.header, it.key(), it.value());
    addColumns(out.header, family.headerColumns);
    // The range binds to a data member of the returned configuration, which keeps that temporary
    // alive through the loop.
    if (family.edit)
        for (const HeaderField &f : family.edit().fields)
            addLabel(out.header, f.column, f.caption);
    // Here the column titles go in first and so beat the explicit labels, the reverse of the
    // header.
    addColumns(out.lines, family.lineColumns);
    for (auto it = family.list.lineFieldLabels.cbegin(); it != family.list.lineFieldLabels.cend(); ++it)
        addLabel(out.lines, it.key(), it.value());
    addColumns(out.payments, family.paymentColumns);
    return out;
}

bool numberHasPrefix(const QString &djbh, const QString &prefix)
{
    return djbh.startsWith(prefix, Qt::CaseInsensitive);
}

const DocFamily *familyOfNumber(const QString &djbh, const QString &headerTable)
{
    // An empty prefix would match every number, so such families are skipped. Where several
    // families fit, the one with the lowest code is returned.
    for (const auto &[code, f] : familyRegistry())
        if (!f.kind.prefix.isEmpty() && numberHasPrefix(djbh, f.kind.prefix) && f.kind.openEditWindow
            && (headerTable.isEmpty() || f.kind.headerTable == headerTable))
            return &f;
    return nullptr;
}

} // namespace qv::docs
