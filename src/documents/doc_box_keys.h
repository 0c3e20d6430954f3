#pragma once
// BoxKeys — the keys of a line bar's entry boxes: Enter runs the bar's add
// step, Esc asks the window to close. Installed as an event filter on each
// box; `enabled` false (look mode) lets the keys through.
#include <QEvent>
#include <QKeyEvent>
#include <QObject>

#include <functional>

namespace qv::docs {

class BoxKeys : public QObject {
public:
    BoxKeys(std::function<void()> enter, std::function<void()> escape, QObject *parent)
        : QObject(parent), m_enter(std::move(enter)), m_escape(std::move(escape))
    {
    }
    bool enabled = true;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (enabled && event->type() == QEvent::KeyPress) {
            auto *k = static_cast<QKeyEvent *>(event);
            if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
                m_enter();
                return true;
            }
            if (k->key() == Qt::Key_Escape) {
                m_escape();
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_enter, m_escape;
};

} // namespace qv::docs
