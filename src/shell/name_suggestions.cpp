/*
 * Looks up names for a line edit and offers the hits in a grid supplied by the host. The host
 * passes the box's keys to keyPressed(), while an event filter sees focus changes and clicks. The
 * dataset's current row is the selection: the arrow keys move it and take() reads the name from
 * it. The object is a child of the edit and goes with it; grid and dataset are only pointed to and
 * must stay alive as long.
 */
#include "shell/name_suggestions.h"

#include "platform/dataset/dataset.h"
#include "platform/db/db.h"
#include "platform/grid/datagrid.h"
#include "shell/handler_guard.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiSubWindow>

namespace qv {

namespace {
bool isEnter(int key) { return key == Qt::Key_Return || key == Qt::Key_Enter; }
} // namespace

NameSuggestions::NameSuggestions(QLineEdit *edit, DataGrid *grid, Dataset *rows, const QString &column,
                                 const QString &sql)
    : QObject(edit), m_edit(edit), m_grid(grid), m_rows(rows), m_column(column), m_sql(sql)
{
    m_grid->setDataset(m_rows);
    m_grid->setReadOnly(true);
    m_grid->setRowSelect(true);
    m_grid->hide();
    connect(m_grid, &DataGrid::doubleClickedRow, this, [this](int) { take(); });
    connect(m_grid, &DataGrid::keyDown, this, [this](QKeyEvent *e) {
        if (isEnter(e->key())) {
            e->accept();
            take();
        }
    });
    m_edit->installEventFilter(this);
}

// isHidden() tells whether the grid itself was hidden; isVisible() would also be false while a
// parent is not showing.
bool NameSuggestions::isShown() const { return !m_grid->isHidden(); }

bool NameSuggestions::keyPressed(int key)
{
    // Enter and the arrows are claimed only while the list is open; otherwise the caller gets
    // false and can give them their usual meaning.
    if (isShown() && (isEnter(key) || key == Qt::Key_Up || key == Qt::Key_Down)) {
        if (key == Qt::Key_Up)
            m_rows->prior();
        else if (key == Qt::Key_Down)
            m_rows->next();
        else
            take();
        return true;
    }
    if (key == Qt::Key_F1) {
        show();
        return true;
    }
    if (key == Qt::Key_F2) {
        hide();
        return true;
    }
    return false;
}

void NameSuggestions::show()
{
    QString text = m_edit->text();
    if (text.isEmpty()) {
        hide();
        return;
    }
    // Backslashes must be doubled first, or those added for % and _ would be doubled too. "5%_"
    // becomes "5\%\_".
    if (m_literal)
        text.replace(QLatin1Char('\\'), QStringLiteral("\\\\"))
            .replace(QLatin1Char('%'), QStringLiteral("\\%"))
            .replace(QLatin1Char('_'), QStringLiteral("\\_"));
    // not caught: a failing look-up reaches the error display, the box keeps its text
    const bool read = runReporting(m_edit, OnFailure::errorDisplay(), [&] {
        m_rows->open(conn(kConnAccountSet), m_sql, {{"pattern", QLatin1Char('%') + text + QLatin1Char('%')}});
    });
    if (!read) {
        hide();
        return;
    }
    // Both positions are in parent coordinates, so the grid lands under the box only if they share
    // a parent.
    if (m_floating)
        m_grid->setGeometry(m_edit->x(), m_edit->y() + m_edit->height(), m_edit->width(), 120);
    m_grid->setVisible(!m_rows->isEmpty());
    m_grid->raise();
    watchWindowClicks();
}

void NameSuggestions::watchWindowClicks()
{
    // A press that no control takes travels up to the box's window: the
    // window's own area was clicked. The walk stops at the window (a dialog,
    // or the MDI child the box lives in). Installing again keeps one filter.
    for (QWidget *w = m_edit->parentWidget(); w; w = w->parentWidget()) {
        w->installEventFilter(this);
        if (w->isWindow() || qobject_cast<QMdiSubWindow *>(w))
            break;
    }
}

void NameSuggestions::hide() { m_grid->hide(); }

void NameSuggestions::take()
{
    if (m_rows->isOpen() && !m_rows->isEmpty())
        m_edit->setText(m_rows->str(m_column));
    // Hiding a focused grid passes the focus on, so the box takes it back afterwards.
    hide();
    m_edit->setFocus();
}

bool NameSuggestions::eventFilter(QObject *watched, QEvent *event)
{
    // Qt has already set the new focus widget when FocusOut arrives, so moving into the grid can
    // be told from leaving.
    if (watched == m_edit && event->type() == QEvent::FocusOut && QApplication::focusWidget() != m_grid)
        hide();
    else if (watched != m_edit && event->type() == QEvent::MouseButtonPress && isShown())
        hide();
    return QObject::eventFilter(watched, event);
}

} // namespace qv
