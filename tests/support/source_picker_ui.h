#pragma once
// Running a line-source picker of an edit window from its source menu.
#include "shell/picker_context.h"
#include "support/ui.h"

#include "documents/doc_edit_window.h"
#include "documents/doc_lines.h"

#include <QAction>
#include <QDialog>
#include <QMenu>

#include <functional>

namespace qvtest {

/// Runs the line source `action` of `window` with `script` in its picker of
/// class `Picker`; the lines' article-number look-up is off while the picker
/// is shown and on again afterwards.
template <class Picker>
void inSourcePicker(qv::MessageRecorder &rec, qv::docs::DocEditWindow &window, const char *action,
                    const std::function<void(Picker &)> &script)
{
    bool shown = false;
    rec.onModal = [&](QDialog *d) {
        auto *picker = qobject_cast<Picker *>(d);
        if (!picker)
            return 0;
        shown = true;
        EXPECT_EQ(partner_filter.wldwlh, QStringLiteral("N"));
        EXPECT_EQ(picker->target(), &window); // the lines go to this window while it waits
        script(*picker);
        return 0;
    };
    QAction *a = window.lines()->sourceMenu()->findChild<QAction *>(QString::fromLatin1(action));
    EXPECT_TRUE(a && a->isEnabled()) << action;
    if (a)
        a->trigger();
    EXPECT_TRUE(shown) << action;
    EXPECT_EQ(partner_filter.wldwlh, QStringLiteral("Y"));
    rec.onModal = nullptr;
}

} // namespace qvtest
