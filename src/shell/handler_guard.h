#pragma once
// The one wrapper of button and menu handlers: whatever a handler throws ends
// there and the window stays usable. A refusal or a posting function's answer
// shows its own text; anything else is an error no handler caught and goes to
// the application's error display (reportUncaught).
#include "platform/core/messages.h"
#include "platform/core/on_failure.h"
#include "platform/db/db.h"
#include "platform/db/refusal.h"
#include "platform/dataset/dataset.h"

#include <QSqlDatabase>
#include <QSqlError>

#include <QDebug>
#include <QWidget>

#include <exception>
#include <functional>
#include <utility>

namespace qv {

/// The application's handling of an error that no handler caught: a lost
/// connection is opened again (silently when that works, else
/// showConnectionLost with the reason); any other error goes to the error
/// display (showError) with its own text: the server's, a posting function's,
/// a refused row's.
inline void reportUncaught(const std::exception &e, QWidget *parent)
{
    if (const auto *db = dynamic_cast<const DbError *>(&e)) {
        qWarning().noquote() << "uncaught:" << db->message << db->sqlState << db->statement;
        if (db->connectionLost()) {
            if (!ensureConnected(kConnAccountSet)) {
                const QString why = QSqlDatabase::contains(kConnAccountSet)
                    ? QSqlDatabase::database(kConnAccountSet, false).lastError().text()
                    : QString();
                showConnectionLost(why.trimmed().isEmpty() ? db->message : why, parent);
            }
            return;
        }
        showError(db->message, parent);
    } else if (const auto *proc = dynamic_cast<const ProcError *>(&e)) {
        showError(proc->text, parent);
    } else if (const auto *refusal = dynamic_cast<const Refusal *>(&e)) {
        showError(refusal->text, parent);
    } else if (const auto *row = dynamic_cast<const DatasetError *>(&e)) {
        showError(row->message, parent);
    } else {
        showError(QString::fromUtf8(e.what()), parent);
    }
}

/// Tells the error `e` of a step of `parent` as `policy` says.
inline void reportFailure(const std::exception &e, QWidget *parent, const OnFailure &policy)
{
    // a lock another session held past the limit is said whatever the step's
    // policy: the operator tries again later, nothing was done
    if (const auto *db = dynamic_cast<const DbError *>(&e); db && db->lockBusy()) {
        showInfo(db->message, parent);
        return;
    }
    const auto *refusal = dynamic_cast<const Refusal *>(&e);
    switch (policy.kind()) {
    case OnFailure::Kind::Ignored:
        if (refusal) // the step's own message, not an error
            showInfo(refusal->text, parent);
        else if (const auto *db = dynamic_cast<const DbError *>(&e); db && db->connectionLost())
            ensureConnected(kConnAccountSet);
        return;
    case OnFailure::Kind::Message:
        if (const auto *db = dynamic_cast<const DbError *>(&e); db && db->connectionLost())
            ensureConnected(kConnAccountSet); // for the next attempt
        showInfo(refusal ? refusal->text : policy.text(), parent);
        return;
    case OnFailure::Kind::ErrorDisplay:
        if (refusal)
            showInfo(refusal->text, parent);
        else if (const auto *proc = dynamic_cast<const ProcError *>(&e))
            showInfo(proc->text, parent);
        else
            reportUncaught(e, parent);
        return;
    }
}

/// Runs `step` for `parent`; an error it throws is told as `policy` says.
/// True when the step went through.
inline bool runReporting(QWidget *parent, const OnFailure &policy, const std::function<void()> &step)
{
    try {
        step();
        return true;
    } catch (const std::exception &e) {
        reportFailure(e, parent, policy);
    }
    return false;
}

/// Runs `handler` for a button of `parent`: what it does not catch goes to
/// the error display.
inline void runGuarded(QWidget *parent, const std::function<void()> &handler)
{
    runReporting(parent, OnFailure::errorDisplay(), handler);
}

/// A slot that runs `handler` guarded (for connect()).
inline std::function<void()> guarded(QWidget *parent, std::function<void()> handler)
{
    return [parent, h = std::move(handler)] { runGuarded(parent, h); };
}

} // namespace qv
