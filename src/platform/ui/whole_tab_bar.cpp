#include "platform/ui/whole_tab_bar.h"

#include <QResizeEvent>
#include <QSignalBlocker>
#include <QStyleOptionTab>
#include <QStylePainter>
#include <QToolButton>

namespace qv {

WholeTabBar::WholeTabBar(QWidget *parent)
    : QTabBar(parent), m_left(new QToolButton(this)), m_right(new QToolButton(this))
{
    setUsesScrollButtons(false);
    setElideMode(Qt::ElideNone);
    m_left->setObjectName(QStringLiteral("ScrollLeftButton"));
    m_right->setObjectName(QStringLiteral("ScrollRightButton"));
    m_left->setArrowType(Qt::LeftArrow);
    m_right->setArrowType(Qt::RightArrow);
    for (QToolButton *b : {m_left, m_right}) {
        b->setAutoRaise(true);
        b->setFocusPolicy(Qt::NoFocus);
        b->hide();
    }
    // the arrows shift the shown tabs, the current one too out of view
    connect(m_left, &QToolButton::clicked, this, [this] {
        m_first = qMax(0, m_first - 1);
        arrange(false);
    });
    connect(m_right, &QToolButton::clicked, this, [this] {
        ++m_first;
        arrange(false);
    });
    // a tab made current (opened, chosen, its window brought to the front) is shown
    connect(this, &QTabBar::currentChanged, this, [this](int index) {
        if (index >= 0 && !m_arranging)
            setFirstShown(qMin(m_first, index));
    });
}

void WholeTabBar::choose(int index)
{
    // shown first: Qt makes no hidden tab current
    m_chosen = index;
    arrange();
    m_chosen = -1;
    setCurrentIndex(index);
}

void WholeTabBar::setFirstShown(int index)
{
    m_first = qMax(0, index);
    arrange();
}

int WholeTabBar::fitting(int first, int room) const
{
    int n = 0;
    for (int i = first, used = 0; i < count(); ++i, ++n) {
        used += tabSizeHint(i).width();
        if (used > room)
            break;
    }
    return n;
}

void WholeTabBar::arrange(bool followCurrent)
{
    if (m_arranging)
        return;
    m_arranging = true;
    const int tabs = count();
    int total = 0;
    for (int i = 0; i < tabs; ++i)
        total += tabSizeHint(i).width();
    int shown = tabs;
    const bool scrolls = total > width();
    if (!scrolls) {
        m_first = 0;
    } else {
        const int arrow = m_left->sizeHint().width();
        const int room = width() - 2 * arrow;
        // no room left empty at the end while earlier tabs are hidden
        int last = tabs - 1;
        while (last > 0 && fitting(last - 1, room) >= tabs - (last - 1))
            --last;
        m_first = qBound(0, m_first, last);
        // the current tab among the shown ones, whole
        if (const int current = m_chosen >= 0 ? m_chosen : currentIndex(); followCurrent && current >= 0) {
            if (current < m_first)
                m_first = current;
            while (m_first < current && m_first + fitting(m_first, room) <= current)
                ++m_first;
        }
        shown = qMax(1, fitting(m_first, room));
        m_left->setGeometry(width() - 2 * arrow, 0, arrow, height());
        m_right->setGeometry(width() - arrow, 0, arrow, height());
        m_left->setEnabled(m_first > 0);
        m_right->setEnabled(m_first + shown < tabs);
    }
    {
        // hiding the current tab makes another current: the strip keeps its own
        const int current = currentIndex();
        const QSignalBlocker block(this);
        // only the tabs that change: a call that changes nothing takes back
        // the relayout an earlier one asked for
        for (int i = 0; i < tabs; ++i)
            if (const bool show = i >= m_first && i < m_first + shown; isTabVisible(i) != show)
                setTabVisible(i, show);
        if (currentIndex() != current)
            setCurrentIndex(current);
    }
    m_left->setVisible(scrolls);
    m_right->setVisible(scrolls);
    m_left->raise();
    m_right->raise();
    m_arranging = false;
}

QSize WholeTabBar::minimumSizeHint() const
{
    return QSize(2 * m_left->sizeHint().width() + (count() ? tabSizeHint(currentIndex() < 0 ? 0 : currentIndex()).width() : 0),
                 QTabBar::minimumSizeHint().height());
}

QSize WholeTabBar::sizeHint() const
{
    int total = 0;
    for (int i = 0; i < count(); ++i)
        total += tabSizeHint(i).width();
    return QSize(total, QTabBar::sizeHint().height());
}

void WholeTabBar::paintEvent(QPaintEvent *event)
{
    const int current = currentIndex();
    if (current < 0 || isTabVisible(current)) {
        QTabBar::paintEvent(event);
        return;
    }
    // the current tab shifted out of view: QTabBar would still draw it, on
    // top, where it last stood
    QStylePainter painter(this);
    for (int i = 0; i < count(); ++i) {
        if (!isTabVisible(i))
            continue;
        QStyleOptionTab tab;
        initStyleOption(&tab, i);
        painter.drawControl(QStyle::CE_TabBarTab, tab);
    }
}

void WholeTabBar::resizeEvent(QResizeEvent *event)
{
    QTabBar::resizeEvent(event);
    arrange();
}

void WholeTabBar::tabInserted(int index)
{
    QTabBar::tabInserted(index);
    arrange();
}

void WholeTabBar::tabRemoved(int index)
{
    QTabBar::tabRemoved(index);
    arrange();
}

} // namespace qv
