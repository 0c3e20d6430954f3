#include "platform/ui/box_order.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextEdit>
#include <QTimer>
#include <QWidget>

#include <algorithm>

namespace qv {

namespace {

QRect rectIn(const QWidget *w, const QWidget *window) { return QRect(w->mapTo(window, QPoint(0, 0)), w->size()); }

bool sameRow(const QRect &a, const QRect &b)
{
    const auto within = [](int y, const QRect &r) { return y >= r.top() && y <= r.bottom(); };
    return within(a.center().y(), b) || within(b.center().y(), a);
}

/// A part of a composite box (the line edit of a spin or combo box, a grid's
/// editor or scroll bar): the composite takes the focus in the chain.
bool insideComposite(const QWidget *w, const QWidget *window)
{
    for (const QWidget *p = w->parentWidget(); p && p != window; p = p->parentWidget())
        if (qobject_cast<const QAbstractSpinBox *>(p) || qobject_cast<const QComboBox *>(p)
            || qobject_cast<const QAbstractItemView *>(p) || qobject_cast<const QTextEdit *>(p)
            || qobject_cast<const QPlainTextEdit *>(p))
            return true;
    return false;
}

/// Selects the section under the cursor after a click, so digits typed then
/// replace it (with the cursor inside a full section the edit refuses them).
class TypedTime : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::MouseButtonRelease || event->type() == QEvent::FocusIn) {
            // the click lands on the box's own line edit
            auto *box = qobject_cast<QDateTimeEdit *>(watched);
            if (!box && watched->parent())
                box = qobject_cast<QDateTimeEdit *>(watched->parent());
            QPointer<QDateTimeEdit> edit = box;
            if (edit && !edit->isReadOnly())
                QTimer::singleShot(0, edit, [edit] {
                    if (edit && edit->hasFocus())
                        edit->setSelectedSection(edit->currentSection());
                });
        }
        return false;
    }
};

class TabKeeper : public QObject {
public:
    explicit TabKeeper(QWidget *window) : QObject(window), m_window(window), m_time(new TypedTime(this))
    {
        setObjectName(kName);
    }
    static constexpr const char *kName = "qv_tabs_in_screen_order";

    void order()
    {
        m_pending = false;
        orderTabsByPosition(m_window);
        // Tab leaves a remark box as it leaves any other
        for (QPlainTextEdit *m : m_window->findChildren<QPlainTextEdit *>())
            m->setTabChangesFocus(true);
        for (QTextEdit *m : m_window->findChildren<QTextEdit *>())
            m->setTabChangesFocus(true);
        const QList<QDateTimeEdit *> times = m_window->findChildren<QDateTimeEdit *>();
        for (QDateTimeEdit *t : times)
            if (!m_watched.contains(t)) {
                m_watched.append(t);
                t->installEventFilter(m_time);
                for (QObject *part : t->children())
                    if (part->isWidgetType())
                        part->installEventFilter(m_time);
            }
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched != m_window)
            return false;
        if (event->type() == QEvent::Show) {
            order();
        } else if (event->type() == QEvent::LayoutRequest && !m_pending) {
            // after the layout has placed the boxes
            m_pending = true;
            QTimer::singleShot(0, this, [this] {
                if (m_window->isVisible())
                    order();
                else
                    m_pending = false;
            });
        }
        return false;
    }

private:
    QWidget *m_window;
    TypedTime *m_time;
    QList<QPointer<QDateTimeEdit>> m_watched;
    bool m_pending = false;
};

} // namespace

bool beforeOnScreen(const QWidget *a, const QWidget *b, const QWidget *window)
{
    const QRect ra = rectIn(a, window), rb = rectIn(b, window);
    if (sameRow(ra, rb))
        return ra.left() < rb.left();
    return ra.center().y() < rb.center().y();
}

void orderTabsByPosition(QWidget *window)
{
    QList<QWidget *> boxes;
    const QList<QWidget *> all = window->findChildren<QWidget *>();
    for (QWidget *w : all)
        if ((w->focusPolicy() & Qt::TabFocus) && !w->focusProxy() && w->window() == window && w->isVisibleTo(window)
            && !insideComposite(w, window))
            boxes << w;
    if (boxes.size() < 2)
        return;
    // rows first (by the middle), then each row by its left edge
    std::stable_sort(boxes.begin(), boxes.end(), [window](const QWidget *a, const QWidget *b) {
        return rectIn(a, window).center().y() < rectIn(b, window).center().y();
    });
    QList<QWidget *> ordered;
    for (qsizetype i = 0; i < boxes.size();) {
        const QRect anchor = rectIn(boxes[i], window);
        qsizetype j = i + 1;
        while (j < boxes.size() && sameRow(anchor, rectIn(boxes[j], window)))
            ++j;
        QList<QWidget *> row = boxes.mid(i, j - i);
        std::stable_sort(row.begin(), row.end(), [window](const QWidget *a, const QWidget *b) {
            return rectIn(a, window).left() < rectIn(b, window).left();
        });
        ordered << row;
        i = j;
    }
    for (qsizetype i = 1; i < ordered.size(); ++i)
        QWidget::setTabOrder(ordered[i - 1], ordered[i]);
}

void keepTabsInScreenOrder(QWidget *window)
{
    if (window->findChild<QObject *>(QString::fromLatin1(TabKeeper::kName), Qt::FindDirectChildrenOnly))
        return;
    window->installEventFilter(new TabKeeper(window));
}

} // namespace qv
