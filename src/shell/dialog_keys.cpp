/*
 * Turns Enter and Esc in watched inputs into the two callbacks given at construction. The event
 * filter passes each key press to dialogKeyAction, which decides from the kind of input and its
 * present state; a key that leads to a callback is consumed, and others go on to the input.
 */
#include "shell/dialog_keys.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTextEdit>

namespace qv {

DialogKeyAction dialogKeyAction(const QObject *input, int key)
{
    if (key == Qt::Key_Escape)
        return DialogKeyAction::Close;
    // Key_Return is the main Enter key, Key_Enter the one on the numeric keypad.
    if (key != Qt::Key_Return && key != Qt::Key_Enter)
        return DialogKeyAction::None;
    if (qobject_cast<const QPlainTextEdit *>(input) || qobject_cast<const QTextEdit *>(input))
        return DialogKeyAction::None; // a new line
    // a combo box's own line edit is the combo box
    auto *combo = qobject_cast<const QComboBox *>(input);
    // A key seen at the inner line edit is judged as one pressed in the combo box; otherwise Enter
    // would confirm the dialog while the list is open.
    if (!combo && input)
        if (auto *owner = qobject_cast<const QComboBox *>(input->parent()); owner && owner->lineEdit() == input)
            combo = owner;
    if (combo && combo->view()->isVisible())
        return DialogKeyAction::None; // the list takes its choice
    return DialogKeyAction::Confirm;
}

DialogKeys::DialogKeys(QWidget *dialog, std::function<void()> ok, std::function<void()> close)
    : QObject(dialog), m_ok(std::move(ok)), m_close(std::move(close))
{
    // The search covers all levels and also returns line edits inside combo boxes. Memos are not
    // picked, so their keys do not reach this filter.
    const QList<QWidget *> inputs = dialog->findChildren<QWidget *>();
    for (QWidget *w : inputs)
        if (qobject_cast<QLineEdit *>(w) || qobject_cast<QCheckBox *>(w) || qobject_cast<QRadioButton *>(w)
            || qobject_cast<QComboBox *>(w) || qobject_cast<QAbstractSpinBox *>(w))
            w->installEventFilter(this);
}

DialogKeys::DialogKeys(const QList<QWidget *> &inputs, QObject *parent, std::function<void()> ok,
                       std::function<void()> close)
    : QObject(parent), m_ok(std::move(ok)), m_close(std::move(close))
{
    for (QWidget *w : inputs)
        watch(w);
}

void DialogKeys::watch(QWidget *input)
{
    // Qt keeps a filter object once per input, so watching the same input again does not run a
    // callback twice.
    input->installEventFilter(this);
}

bool DialogKeys::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    switch (dialogKeyAction(watched, static_cast<QKeyEvent *>(event)->key())) {
    case DialogKeyAction::Close:
        m_close();
        return true;
    case DialogKeyAction::Confirm:
        m_ok();
        return true;
    case DialogKeyAction::None:
        break;
    }
    return false;
}

} // namespace qv
