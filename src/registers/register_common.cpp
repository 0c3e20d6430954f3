/*
 * Stateless helpers that normalise typed text, recognise PostgreSQL unique violations, probe for a
 * table and pass help requests to the main window.
 */
#include "registers/register_common.h"

#include "shell/sp_main.h"

namespace qv::reg {

QString trimName(const QString &text)
{
    int b = 0;
    int e = int(text.size());
    // Full-width blanks (U+3000) stay; for all-blank text b meets e, giving an empty result.
    while (b < e && text.at(b).unicode() <= 32)
        ++b;
    while (e > b && text.at(e - 1).unicode() <= 32)
        --e;
    return text.mid(b, e - b);
}

QString upperAscii(const QString &text)
{
    QString out = text;
    for (QChar &c : out)
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            c = QChar(c.unicode() - 32);
    return out;
}

bool isUniqueViolation(const DbError &e, const QString &constraint)
{
    if (e.sqlState != QLatin1String("23505"))
        return false;
    // The constraint is recognised by its name appearing in the message text.
    return constraint.isEmpty() || e.message.contains(constraint);
}

bool tableExists(QSqlDatabase db, const QString &table)
{
    // to_regclass yields null for an unknown name instead of raising an error.
    return qv::scalar(db, QStringLiteral("select to_regclass(:t) is not null"), {{"t", table}}).toBool();
}

void openHelp(const QString &group, const QString &sub, const QString &caption)
{
    if (sp_main_frm)
        sp_main_frm->open_help(Tsp_main_frm::helpTopic(group, sub, caption));
}

} // namespace qv::reg
