#include "platform/ui/box_order.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QEvent>
#include <QKeyEvent>
#include <QKeySequenceEdit>
#include <QLayout>
#include <QPlainTextEdit>
#include <QPointer>
#include <QSet>
#include <QTextEdit>
#include <QTimer>
#include <QWidget>

#include <algorithm>

namespace qv {

namespace {

const char *const kKeeperName = "qv_tabs_in_screen_order";

QRect rectIn(const QWidget *w, const QWidget *window) { return QRect(w->mapTo(window, QPoint(0, 0)), w->size()); }

bool sameRow(const QRect &a, const QRect &b)
{
    const auto within = [](int y, const QRect &r) { return y >= r.top() && y <= r.bottom(); };
    return within(a.center().y(), b) || within(b.center().y(), a);
}

/// A box whose parts are not stops of their own.
bool composite(const QWidget *w)
{
    return qobject_cast<const QAbstractSpinBox *>(w) || qobject_cast<const QComboBox *>(w)
           || qobject_cast<const QAbstractItemView *>(w) || qobject_cast<const QTextEdit *>(w)
           || qobject_cast<const QPlainTextEdit *>(w) || qobject_cast<const QKeySequenceEdit *>(w);
}

/// A widget, or a layout's group of widgets, as it stands in its window.
struct Unit {
    QRect rect;
    QWidget *widget = nullptr;
    QLayout *layout = nullptr;
};

/// `units` in rows by their middles, each row left to right.
QList<Unit> inScreenOrder(QList<Unit> units)
{
    std::stable_sort(units.begin(), units.end(),
                     [](const Unit &a, const Unit &b) { return a.rect.center().y() < b.rect.center().y(); });
    QList<Unit> ordered;
    for (qsizetype i = 0; i < units.size();) {
        qsizetype j = i + 1;
        while (j < units.size() && sameRow(units[i].rect, units[j].rect))
            ++j;
        QList<Unit> row = units.mid(i, j - i);
        std::stable_sort(row.begin(), row.end(), [](const Unit &a, const Unit &b) { return a.rect.left() < b.rect.left(); });
        ordered << row;
        i = j;
    }
    return ordered;
}

void markLaidOut(QLayout *lay, QSet<QWidget *> &seen)
{
    for (int i = 0; i < lay->count(); ++i) {
        QLayoutItem *item = lay->itemAt(i);
        if (QWidget *w = item->widget())
            seen.insert(w);
        else if (QLayout *l = item->layout())
            markLaidOut(l, seen);
    }
}

void collectStops(QWidget *container, const QWidget *window, QList<QWidget *> &stops);

/// The stops of `units` in screen order: a widget and what is inside it, a
/// layout's widgets together in the layout's place (a column of boxes beside
/// a grid comes before the grid, whatever their heights).
void collectUnits(const QList<Unit> &units, QWidget *container, const QWidget *window, QList<QWidget *> &stops)
{
    for (const Unit &u : inScreenOrder(units)) {
        if (u.widget) {
            if ((u.widget->focusPolicy() & Qt::TabFocus) && !u.widget->focusProxy())
                stops << u.widget;
            if (!composite(u.widget))
                collectStops(u.widget, window, stops);
            continue;
        }
        QList<Unit> inner;
        for (int i = 0; i < u.layout->count(); ++i) {
            QLayoutItem *item = u.layout->itemAt(i);
            if (QWidget *w = item->widget()) {
                if (!w->isWindow() && w->isVisibleTo(window))
                    inner.append({rectIn(w, window), w, nullptr});
            } else if (QLayout *l = item->layout()) {
                inner.append({QRect(container->mapTo(window, l->geometry().topLeft()), l->geometry().size()), nullptr, l});
            }
        }
        collectUnits(inner, container, window, stops);
    }
}

void collectStops(QWidget *container, const QWidget *window, QList<QWidget *> &stops)
{
    QList<Unit> units;
    QSet<QWidget *> laidOut;
    if (QLayout *lay = container->layout()) {
        markLaidOut(lay, laidOut);
        units.append({rectIn(container, window), nullptr, lay});
    }
    // children placed by hand (a tab widget's bar and pages)
    for (QObject *o : container->children())
        if (o->isWidgetType()) {
            auto *w = static_cast<QWidget *>(o);
            if (!laidOut.contains(w) && !w->isWindow() && w->isVisibleTo(window))
                units.append({rectIn(w, window), w, nullptr});
        }
    collectUnits(units, container, window, stops);
}

QList<QWidget *> tabStops(QWidget *window)
{
    QList<QWidget *> stops;
    collectStops(window, window, stops);
    return stops;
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

/// Takes Tab and Shift+Tab in the window's boxes to the next stop in screen
/// order (Qt's own chain follows the order the boxes were made in).
class TabKeeper : public QObject {
public:
    explicit TabKeeper(QWidget *window) : QObject(window), m_window(window), m_time(new TypedTime(this))
    {
        setObjectName(QString::fromLatin1(kKeeperName));
    }

    /// Watches the boxes there are now (a box added later is watched after
    /// the layout request its adding makes).
    void watch()
    {
        m_pending = false;
        for (QWidget *w : m_window->findChildren<QWidget *>()) {
            if (m_watched.contains(w))
                continue;
            m_watched.insert(w);
            w->installEventFilter(this);
            // Tab leaves a remark box as it leaves any other
            if (auto *m = qobject_cast<QPlainTextEdit *>(w))
                m->setTabChangesFocus(true);
            else if (auto *t = qobject_cast<QTextEdit *>(w))
                t->setTabChangesFocus(true);
            if (qobject_cast<QDateTimeEdit *>(w) || qobject_cast<QDateTimeEdit *>(w->parentWidget()))
                w->installEventFilter(m_time);
            connect(w, &QObject::destroyed, this, [this, w] { m_watched.remove(w); });
        }
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_window) {
            if (event->type() == QEvent::Show) {
                watch();
            } else if (event->type() == QEvent::LayoutRequest && !m_pending) {
                m_pending = true;
                QTimer::singleShot(0, this, [this] { watch(); });
            }
            return false;
        }
        if (event->type() != QEvent::KeyPress)
            return false;
        auto *key = static_cast<QKeyEvent *>(event);
        const bool forward = key->key() == Qt::Key_Tab && !(key->modifiers() & ~Qt::KeypadModifier);
        const bool back = key->key() == Qt::Key_Backtab
                          || (key->key() == Qt::Key_Tab && key->modifiers() == Qt::ShiftModifier);
        if ((!forward && !back) || qobject_cast<QKeySequenceEdit *>(watched))
            return false; // a hot-key box records Tab
        return move(static_cast<QWidget *>(watched), forward);
    }

public:
    void setOrder(const QList<QWidget *> &order)
    {
        m_order.clear();
        for (QWidget *w : order)
            m_order << w;
    }

private:
    /// The stops in screen order, the boxes of m_order in their places in
    /// the order given.
    QList<QWidget *> orderedStops() const
    {
        QList<QWidget *> stops = tabStops(m_window);
        QList<qsizetype> places;
        QList<QWidget *> named;
        for (const QPointer<QWidget> &w : m_order)
            if (const qsizetype at = w ? stops.indexOf(w.data()) : -1; at >= 0) {
                places << at;
                named << w.data();
            }
        std::sort(places.begin(), places.end());
        for (qsizetype i = 0; i < places.size(); ++i)
            stops[places.at(i)] = named.at(i);
        return stops;
    }

    bool move(QWidget *from, bool forward)
    {
        const QList<QWidget *> stops = orderedStops();
        qsizetype at = stops.indexOf(from);
        for (QWidget *p = from; at < 0 && p && p != m_window; p = p->parentWidget())
            at = stops.indexOf(p); // a part of a box
        if (at < 0 || stops.size() < 2)
            return false;
        for (qsizetype step = 1; step < stops.size(); ++step) {
            QWidget *next = stops[(at + (forward ? step : stops.size() - step)) % stops.size()];
            if (next->isEnabled() && next->isVisible()) {
                next->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
                return true;
            }
        }
        return false;
    }

    QWidget *m_window;
    TypedTime *m_time;
    QSet<QObject *> m_watched;
    bool m_pending = false;
    QList<QPointer<QWidget>> m_order;
};

} // namespace

void keepTabsInScreenOrder(QWidget *window)
{
    if (window->findChild<QObject *>(QString::fromLatin1(kKeeperName), Qt::FindDirectChildrenOnly))
        return;
    auto *keeper = new TabKeeper(window);
    window->installEventFilter(keeper);
    keeper->watch();
}

void keepTabsInOrder(QWidget *window, const QList<QWidget *> &order)
{
    keepTabsInScreenOrder(window);
    auto *keeper = static_cast<TabKeeper *>(
        window->findChild<QObject *>(QString::fromLatin1(kKeeperName), Qt::FindDirectChildrenOnly));
    keeper->setOrder(order);
}

} // namespace qv
