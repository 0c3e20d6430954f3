#pragma once
// The opening every line picker of a sales edit window shares (source lines
// and copies): the flags the picker needs while it is shown (restored when it
// closes, also after an error), the picker made on first use and kept in its
// global until the edit window frees it.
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
    context.set(goods_pick.sp_kd_select_bs, 1);
    context.set(partner_filter.wldwlh, QStringLiteral("N"));
    qv::runGuarded(window, [&] {
        if (!picker)
            picker = new Picker(modalParent());
        picker->open(window);
    });
}

} // namespace qv::sales
