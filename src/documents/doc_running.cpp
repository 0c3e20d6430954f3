/*
 * Turns a running state into SQL condition text for a caller's where clause; nothing is executed
 * here.
 */
#include "documents/doc_running.h"

namespace qv::docs {

QString runningCondition(RunningState state, const QString &alias)
{
    const QString a = alias.isEmpty() ? QString() : alias + QLatin1Char('.');
    const QString now = QStringLiteral("clock_timestamp()::timestamp(3)");
    const QString approved = QStringLiteral("%1sfsh = 'Y' and %1sfzf = 'N'").arg(a);
    switch (state) {
    case RunningState::Any:
        return {};
    case RunningState::Running:
        return QStringLiteral("%1 and (%2ksrq is null or %2ksrq <= %3) and (%2jsrq is null or %2jsrq >= %3)")
            .arg(approved, a, now);
    case RunningState::Expired:
        // A NULL jsrq makes the comparison NULL, so open-ended rows drop out without a test of
        // their own; NotStarted relies on the same for ksrq.
        return QStringLiteral("%1 and %2jsrq < %3").arg(approved, a, now);
    case RunningState::NotStarted:
        return QStringLiteral("%1 and %2ksrq > %3").arg(approved, a, now);
    }
    return {};
}

} // namespace qv::docs
