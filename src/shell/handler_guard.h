#pragma once
// The one wrapper of button and menu handlers: whatever a handler throws ends
// there and the window stays usable. A refusal or a posting function's answer
// shows its own text; anything else is an error no handler caught and goes to
// the application's error display (reportUncaught).
#include "platform/core/messages.h"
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

/// Runs `handler` for a button of `parent`.
inline void runGuarded(QWidget *parent, const std::function<void()> &handler)
{
    try {
        handler();
    } catch (const Refusal &r) {
        showInfo(r.text, parent);
    } catch (const ProcError &e) {
        showInfo(e.text, parent);
    } catch (const std::exception &e) {
        reportUncaught(e, parent);
    }
}

/// A slot that runs `handler` guarded (for connect()).
inline std::function<void()> guarded(QWidget *parent, std::function<void()> handler)
{
    return [parent, h = std::move(handler)] { runGuarded(parent, h); };
}

} // namespace qv
