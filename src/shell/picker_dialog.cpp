#include "shell/picker_dialog.h"

#include "platform/core/messages.h"

namespace qv {

PickerDialog::PickerDialog(QWidget *parent) : QDialog(parent) {}

void PickerDialog::acceptChoice(std::any answer)
{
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
    const int r = showModal(this);
    if (!m_closed)
        done(QDialog::Rejected);
    return r;
}

} // namespace qv
