#include "shell/sp_rights.h"

bool has_right(const QString &rights, const QString &code)
{
    if (code.isEmpty())
        return false;
    const qsizetype p = rights.indexOf(code + QLatin1Char('_'));
    if (p < 0)
        return false;
    const qsizetype state = p + code.size() + 1;
    if (state >= rights.size())
        return false; // a string cut before the state digit grants nothing
    const QChar c = rights.at(state);
    return c != QLatin1Char('1') && c != QLatin1Char('/');
}
