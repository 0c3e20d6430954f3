#pragma once
// An account set with the administrator logged in, and small helpers to read
// register tables.
#include "support/admin_fixture.h"
#include "support/ui.h"

#include "registers/flat_register.h"

#include <QStringList>

#include <functional>

class RegisterTest : public qvtest::AdminDbTest {
protected:
    /// Opens the edit window `Edit` from the list's button with `script` run
    /// instead of its modal loop.
    template <class Edit>
    void withEdit(qv::FlatRegisterPanel *p, void (qv::FlatRegisterPanel::*button)(), const std::function<void(Edit *)> &script)
    {
        rec().onModal = [&](QDialog *d) {
            auto *w = qobject_cast<Edit *>(d);
            EXPECT_NE(w, nullptr);
            if (w)
                script(w);
            return d->result();
        };
        (p->*button)();
        rec().onModal = nullptr;
    }
};
