/*
 * Loads the option rows stored under a key prefix into a hash and answers questions about them,
 * with a default wherever a row is absent; separate functions write, renumber and clear such rows.
 * Loaded settings are a snapshot: the writers go straight to the table and do not touch a
 * DocSettings object. The writers open no transaction of their own, so a caller that needs several
 * statements to succeed or fail together must supply one.
 */
#include "shell/sp_doc_settings.h"

#include "platform/core/format.h"
#include "platform/db/db.h"
#include "shell/sql_where.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSqlQuery>
#include <QVariant>

#include <algorithm>

namespace qv {

namespace {

// The prefix as a LIKE pattern that matches itself literally (its "_" is
// part of every window's prefix and must not act as a wildcard).
QString prefixPattern(const QString &prefix) { return likeLiteral(prefix) + QLatin1Char('%'); }

// The settings tables; a table name is never taken from typed text.
QString settingsTable(const QString &table)
{
    // The name is pasted into the SQL text, since a table name cannot be a bound parameter, so
    // only these two spellings pass and anything else throws.
    if (table == QLatin1String("sp_kdszb") || table == QLatin1String("sp_pos_kdszb"))
        return table;
    throw DbError(QStringLiteral("not a settings table: ") + table, {}, {});
}

// A null string becomes an SQL NULL of text type, while an empty one stays an empty text; the
// writers depend on this difference.
QVariant textOrNull(const QString &s)
{
    return s.isNull() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(s);
}

} // namespace

DocSettings DocSettings::load(QSqlDatabase db, const QString &prefix, const QString &defaultPriceSource,
                              const QString &table)
{
    DocSettings s;
    s.m_prefix = prefix;
    s.m_defaultPriceSource = defaultPriceSource;
    QSqlQuery q = exec(db, QStringLiteral("select gjz, mc, bt, sz, cs from %1 where gjz like :p").arg(settingsTable(table)),
                       {{"p", prefixPattern(prefix)}});
    while (q.next()) {
        const QString key = q.value(0).toString();
        // Passes over a key that is the prefix alone, since no item name would be left.
        if (key.size() <= prefix.size() || key.left(prefix.size()).compare(prefix, Qt::CaseInsensitive) != 0)
            continue;
        // Items are stored in lower case: with prefix "cgjhgl_", the key "cgjhgl_DJ" becomes "dj".
        // has, row and value look up the name exactly as given, so callers must pass it in lower
        // case. Keys differing only in case share one entry, and the one read last stays.
        s.m_rows.insert(key.mid(prefix.size()).toLower(),
                        {q.value(1).toString(), q.value(2).toString(), q.value(3).toString(),
                         q.value(4).isNull() ? QString() : q.value(4).toString()});
    }
    return s;
}

QList<std::pair<QString, DocSettingRow>> DocSettings::numbered(const QString &stem) const
{
    QList<std::pair<QString, DocSettingRow>> out;
    const QString lower = stem.toLower();
    for (auto it = m_rows.cbegin(); it != m_rows.cend(); ++it)
        if (it.key().startsWith(lower))
            out.append({it.key(), it.value()});
    // The hash has no order of its own. Sorting as text gives numeric order because the numbers
    // are zero-padded: "wgl0002" comes before "wgl0010".
    std::sort(out.begin(), out.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    return out;
}

// Without a row the flag is empty, so the answer is false.
bool DocSettings::required(const QString &item) const
{
    return row(item).bt.compare(QLatin1String("Y"), Qt::CaseInsensitive) == 0;
}

// The fallback stands in only for an absent row; a row whose `sz` is empty returns that empty
// text.
QString DocSettings::value(const QString &item, const QString &fallback) const
{
    auto it = m_rows.constFind(item);
    return it == m_rows.constEnd() ? fallback : it->sz;
}

// Only a zk row flagged "N" or "n" hides the discount; no row, or any other flag, shows it.
bool DocSettings::discountShown() const
{
    return !(has(QStringLiteral("zk")) && row(QStringLiteral("zk")).bt.compare(QLatin1String("N"), Qt::CaseInsensitive) == 0);
}

QString DocSettings::discountRule() const
{
    if (!discountShown())
        return QStringLiteral("1");
    const QString rule = value(QStringLiteral("zk"), QStringLiteral("1"));
    // Anything but "2", "3" or "4" counts as rule "1", so a stored "7" or an empty value yields
    // "1".
    return rule == QLatin1String("2") || rule == QLatin1String("3") || rule == QLatin1String("4") ? rule
                                                                                                   : QStringLiteral("1");
}

QString DocSettings::uniformDiscount() const
{
    if (discountRule() != QLatin1String("2"))
        return QStringLiteral("1");
    // Rule "2" can only come from an existing zk row, so there is a row to read; its `cs` is
    // returned as stored, even when empty.
    return row(QStringLiteral("zk")).cs;
}

bool DocSettings::paymentOn() const
{
    return !(has(QStringLiteral("cw")) && row(QStringLiteral("cw")).bt.compare(QLatin1String("N"), Qt::CaseInsensitive) == 0);
}

// Both ends are allowed: "0", "0.85" and "1" pass, "-0.1" and "1.2" are refused. The range is
// tested only once the text has parsed as a number.
QString uniformDiscountRefusal(const QString &typed)
{
    if (typed.isEmpty())
        return QStringLiteral("折扣不能为空!");
    bool ok = false;
    const double d = parseNumber(typed, &ok);
    if (!ok)
        return QStringLiteral("折扣应在0到1之间,您输入的不是小数类型的折扣!");
    if (d < 0)
        return QStringLiteral("折扣应在0到1之间,不能小于零!");
    if (d > 1)
        return QStringLiteral("折扣应在0到1之间,不能大于1!");
    return {};
}

void writeDocSettings(QSqlDatabase db, const QString &prefix, const QList<DocSettingWrite> &writes,
                      const QString &table)
{
    const QString t = settingsTable(table);
    for (const DocSettingWrite &w : writes) {
        const QString key = prefix + w.item;
        if (!w.keep) {
            exec(db, QStringLiteral("delete from %1 where gjz = :k").arg(t), {{"k", key}});
            continue;
        }
        // an existing row takes only the columns this write sets
        QString set = QStringLiteral("mc = excluded.mc");
        // Builds the update list from the columns that are not null: a write with only `bt` set
        // gives "mc = excluded.mc, bt = excluded.bt", which leaves `sz` and `cs` of an existing
        // row alone. `mc` is overwritten in every case.
        for (const auto &[column, value] : {std::pair{"bt", &w.row.bt}, {"sz", &w.row.sz}, {"cs", &w.row.cs}})
            if (!value->isNull())
                set += QStringLiteral(", %1 = excluded.%1").arg(QLatin1String(column));
        // The conflict clause needs a unique index on gjz in whichever table is used.
        exec(db,
             QStringLiteral("insert into %1 (gjz, mc, bt, sz, cs) values (:k, :mc, :bt, :sz, :cs) "
                            "on conflict (gjz) do update set %2")
                 .arg(t, set),
             {{"k", key},
              {"mc", w.row.mc},
              {"bt", textOrNull(w.row.bt)},
              {"sz", textOrNull(w.row.sz)},
              {"cs", textOrNull(w.row.cs)}});
    }
}

void replaceNumberedDocSettings(QSqlDatabase db, const QString &prefix, const QString &stem,
                                const QList<DocSettingRow> &rows, const QString &table)
{
    const QString t = settingsTable(table);
    // Deleting first removes surplus numbers: going from five rows to three must not leave 0004
    // and 0005 behind. Every key that begins with prefix and stem goes, so a stem must not also
    // begin an unrelated item's name.
    exec(db, QStringLiteral("delete from %1 where gjz like :p").arg(t), {{"p", prefixPattern(prefix + stem)}});
    if (rows.isEmpty())
        return;
    // All rows travel as one JSON parameter, so the insert is a single statement however many
    // there are.
    QJsonArray list;
    for (int i = 0; i < rows.size(); ++i) {
        const DocSettingRow &r = rows[i];
        // A null string becomes JSON null, which arrives in the column as NULL; an empty text
        // stays empty.
        const auto text = [](const QString &s) { return s.isNull() ? QJsonValue() : QJsonValue(s); };
        // Index 0 gives "0001" and index 11 gives "0012". From 10000 on the number has five
        // digits, and the text order used by numbered no longer matches the row order.
        list.append(QJsonObject{{"gjz", prefix + stem + QStringLiteral("%1").arg(i + 1, 4, 10, QLatin1Char('0'))},
                                {"mc", text(r.mc)},
                                {"bt", text(r.bt)},
                                {"sz", text(r.sz)},
                                {"cs", text(r.cs)}});
    }
    exec(db,
         QStringLiteral("insert into %1 (gjz, mc, bt, sz, cs) select x.gjz, x.mc, x.bt, x.sz, x.cs"
                        " from jsonb_to_recordset(cast(:rows as jsonb)) as x(gjz text, mc text, bt text, sz text, cs text)")
             .arg(t),
         {{"rows", QString::fromUtf8(QJsonDocument(list).toJson(QJsonDocument::Compact))}});
}

// An empty `keep` excludes nothing, so every row of the prefix goes. An empty entry within `keep`
// has the same pattern as the prefix itself and would keep them all.
void clearDocSettings(QSqlDatabase db, const QString &prefix, const QStringList &keep, const QString &table)
{
    QJsonArray kept;
    for (const QString &k : keep)
        kept.append(prefixPattern(prefix + k));
    exec(db,
         QStringLiteral("delete from %1 where gjz like :p and not exists"
                        " (select 1 from jsonb_array_elements_text(cast(:keep as jsonb)) as k(p) where gjz like k.p)")
             .arg(settingsTable(table)),
         {{"p", prefixPattern(prefix)}, {"keep", QString::fromUtf8(QJsonDocument(kept).toJson(QJsonDocument::Compact))}});
}

} // namespace qv
