#include "shell/dialog_keys.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRadioButton>

namespace qv {

DialogKeys::DialogKeys(QWidget *dialog, std::function<void()> ok, std::function<void()> close)
    : QObject(dialog), m_ok(std::move(ok)), m_close(std::move(close))
{
    const QList<QWidget *> inputs = dialog->findChildren<QWidget *>();
    for (QWidget *w : inputs)
        if (qobject_cast<QLineEdit *>(w) || qobject_cast<QCheckBox *>(w) || qobject_cast<QRadioButton *>(w)
            || qobject_cast<QComboBox *>(w) || qobject_cast<QAbstractSpinBox *>(w))
            w->installEventFilter(this);
}

bool DialogKeys::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const int key = static_cast<QKeyEvent *>(event)->key();
    if (key == Qt::Key_Escape) {
        m_close();
        return true;
    }
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        auto *combo = qobject_cast<QComboBox *>(watched);
        if (combo && combo->view()->isVisible())
            return false;
        m_ok();
        return true;
    }
    return false;
}

} // namespace qv
