#pragma once
// The one wrapper of button and menu handlers: whatever a handler throws ends
// there and the window stays usable. A refusal or a posting function's answer
// shows its own text, a database error the server's text (after the
// connection is checked again); anything else is logged, never swallowed.
#include "platform/core/messages.h"
#include "platform/db/db.h"
#include "platform/db/refusal.h"

#include <QDebug>
#include <QWidget>

#include <exception>
#include <functional>
#include <utility>

namespace qv {

/// Runs `handler` for a button of `parent`.
inline void runGuarded(QWidget *parent, const std::function<void()> &handler)
{
    try {
        handler();
    } catch (const Refusal &r) {
        showInfo(r.text, parent);
    } catch (const ProcError &e) {
        showInfo(e.text, parent);
    } catch (const DbError &e) {
        qWarning().noquote() << "handler failed:" << e.message << e.sqlState << e.statement;
        ensureConnected();
        showInfo(e.message, parent);
    } catch (const std::exception &e) {
        qWarning().noquote() << "handler failed:" << e.what();
    }
}

/// A slot that runs `handler` guarded (for connect()).
inline std::function<void()> guarded(QWidget *parent, std::function<void()> handler)
{
    return [parent, h = std::move(handler)] { runGuarded(parent, h); };
}

} // namespace qv
