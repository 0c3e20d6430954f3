#include "shell/picker_dialog.h"

#include "platform/core/messages.h"

namespace qv {

PickerDialog::PickerDialog(int *efficient, QWidget *parent) : QDialog(parent), m_efficient(efficient) {}

void PickerDialog::resetCount()
{
    m_closed = false;
    if (m_efficient)
        *m_efficient = 0;
}

void PickerDialog::acceptChoice()
{
    if (m_efficient)
        ++*m_efficient;
    accept();
}

void PickerDialog::done(int r)
{
    if (!m_closed) {
        m_closed = true;
        if (m_efficient)
            ++*m_efficient; // the close query counts every close
    }
    QDialog::done(r);
}

int PickerDialog::run()
{
    FormShow();
    const int r = showModal(this);
    if (!m_closed)
        done(QDialog::Rejected);
    return r;
}

} // namespace qv
