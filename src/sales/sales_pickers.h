#pragma once
// The opening every line picker of a sales edit window shares (source lines
// and copies): the flag the lines need while it is shown (restored when it
// closes, also after an error), the picker made on first use, kept in its
// global and owned by the edit window's picker registry, which frees it when
// the window closes.
#include "documents/doc_edit_window.h"
#include "shell/actionregistry.h"
#include "shell/handler_guard.h"
#include "shell/scoped_context.h"
#include "shell/sp_public_unit.h"

#include <QPointer>

namespace qv::sales {

template <class Picker>
void openLinePicker(QPointer<Picker> &picker, qv::docs::DocEditWindow *window)
{
    // lines are taken only while a window waits for them; they keep the
    // customer article numbers the picker copies
    qv::ScopedContext context;
    context.set(partner_filter.wldwlh, QStringLiteral("N"));
    qv::runGuarded(window, [&] {
        window->pickers().own(picker);
        if (!picker)
            picker = new Picker(modalParent());
        picker->open(window);
    });
}

} // namespace qv::sales
