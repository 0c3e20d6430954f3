/*
 * Runs a picker from FormShow() to its close; done() records the close, so run() can tell whether
 * the modal loop ended without one.
 */
#include "shell/picker_dialog.h"
#include "platform/ui/child_links.h"

#include "platform/core/messages.h"
#include "shell/dialog_keys.h"

namespace qv {

// its children's handlers end first (docs/window-rules.md)
PickerDialog::~PickerDialog() { qv::cutChildLinks(this); }

PickerDialog::PickerDialog(QWidget *parent) : QDialog(parent) {}

void PickerDialog::confirmOnEnter(const QList<QWidget *> &boxes, std::function<void()> ok)
{
    new DialogKeys(boxes, this, std::move(ok), [this] { reject(); });
}

void PickerDialog::acceptChoice(std::any answer)
{
    // The answer is stored before accept() ends the modal loop, after which the caller reads it.
    setAnswer(std::move(answer));
    accept();
}

void PickerDialog::done(int r)
{
    m_closed = true;
    QDialog::done(r);
}

int PickerDialog::run()
{
    m_closed = false;
    FormShow();
    if (m_closeAtShowing) {
        m_closeAtShowing = false;
        done(QDialog::Rejected);
        return QDialog::Rejected;
    }
    const int r = showModal(this);
    if (!m_closed)
        done(QDialog::Rejected);
    return r;
}

} // namespace qv
