#include "platform/grid/editor_commit.h"

#include "platform/dataset/dataset.h"
#include "platform/grid/datagrid.h"

#include <QAbstractButton>
#include <QAbstractItemDelegate>
#include <QAbstractItemView>
#include <QApplication>
#include <QMouseEvent>
#include <QPointer>
#include <QScopedValueRollback>

namespace qv {

namespace {

/// Closes `grid`'s open cell editor without taking its text, as its view
/// closes an editor left by Esc (nothing written).
void discardEditor(DataGrid *grid)
{
    QWidget *editor = grid->openEditor();
    QAbstractItemView *view = nullptr;
    for (QWidget *w = editor ? editor->parentWidget() : nullptr; w && !view; w = w->parentWidget())
        view = qobject_cast<QAbstractItemView *>(w);
    if (view)
        QMetaObject::invokeMethod(view, "closeEditor", Qt::DirectConnection, Q_ARG(QWidget *, editor),
                                  Q_ARG(QAbstractItemDelegate::EndEditHint, QAbstractItemDelegate::NoHint));
}

/// The application's filter: a press on a button commits the open cell
/// editors of the button's window before the button sees it.
class ButtonsCommitEditors : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const QEvent::Type type = event->type();
        if (type != QEvent::MouseButtonPress && type != QEvent::Shortcut)
            return false;
        auto *button = qobject_cast<QAbstractButton *>(watched);
        if (!button || !button->isEnabled() || m_committing)
            return false;
        if (type == QEvent::MouseButtonPress && static_cast<QMouseEvent *>(event)->button() != Qt::LeftButton)
            return false;
        if (discardsTyping(button)) {
            // what is being typed goes unchecked: the editors close without it
            discardGridEditors(editingScope(button));
            return false;
        }
        // its handler takes the cell, told or quiet as its window declares
        if (takesTypingItself(button))
            return false;
        // a button of the cell's own editor belongs to the typing
        for (QWidget *w = button->parentWidget(); w && !w->isWindow(); w = w->parentWidget())
            if (qobject_cast<DataGrid *>(w))
                return false;
        const QList<DataGrid *> grids = gridsWithOpenEditor(editingScope(button));
        if (grids.isEmpty())
            return false;
        // a refusal's message runs a loop of its own: no second commit meanwhile
        QScopedValueRollback<bool> once(m_committing, true);
        for (const QPointer<DataGrid> grid : grids)
            if (grid && !grid->commitEditor())
                return true; // told; the press goes no further
        return false;
    }

private:
    bool m_committing = false;
};

} // namespace

bool cellTakesTyping(const DataGrid *grid, const QModelIndex &cell)
{
    if (!grid || !cell.isValid() || grid->isReadOnly() || !grid->gridModel() || grid->gridModel()->isReadOnly()
        || cell.column() >= grid->columnCount())
        return false;
    const DataGridColumn *column = grid->column(cell.column());
    const Field *field = column->field();
    return !column->isReadOnly() && field && !field->isReadOnly();
}

bool discardsTyping(const QAbstractButton *button)
{
    QString caption = button->text();
    caption.remove(QLatin1Char('&'));
    caption = caption.trimmed();
    // the key letter after the caption: "退出Q", "取消(C)"
    if (caption.endsWith(QLatin1Char(')')) && caption.size() >= 3 && caption.at(caption.size() - 3) == QLatin1Char('('))
        caption.chop(3);
    while (!caption.isEmpty() && caption.back().unicode() < 128 && caption.back().isLetter())
        caption.chop(1);
    return caption == QStringLiteral("退出") || caption == QStringLiteral("取消");
}

QWidget *editingScope(QWidget *widget)
{
    QWidget *w = widget;
    while (w && !w->isWindow() && !w->inherits("QMdiSubWindow"))
        w = w->parentWidget();
    return w;
}

QList<DataGrid *> gridsWithOpenEditor(QWidget *scope)
{
    QList<DataGrid *> out;
    if (!scope)
        return out;
    QList<DataGrid *> grids = scope->findChildren<DataGrid *>();
    if (auto *self = qobject_cast<DataGrid *>(scope))
        grids.prepend(self);
    for (DataGrid *grid : std::as_const(grids))
        // a dialog owned by the window is a window of its own
        if (grid->openEditor() && cellTakesTyping(grid, grid->currentIndex()) && editingScope(grid) == scope)
            out << grid;
    return out;
}

bool commitGridEditors(QWidget *scope, bool tellRefusal)
{
    const QList<DataGrid *> grids = gridsWithOpenEditor(scope);
    for (const QPointer<DataGrid> grid : grids)
        if (grid && !grid->commitEditor(tellRefusal))
            return false;
    return true;
}

void discardGridEditors(QWidget *scope)
{
    for (const QPointer<DataGrid> grid : gridsWithOpenEditor(scope))
        if (grid)
            discardEditor(grid);
}

namespace {
constexpr const char *kTakesTyping = "qv_takes_typing";
}

void setTakesTypingItself(QAbstractButton *button) { button->setProperty(kTakesTyping, true); }

bool takesTypingItself(const QAbstractButton *button) { return button->property(kTakesTyping).toBool(); }

void installButtonsCommitEditors()
{
    static QPointer<QObject> filter;
    QCoreApplication *app = QCoreApplication::instance();
    if (filter || !app)
        return;
    filter = new ButtonsCommitEditors(app);
    app->installEventFilter(filter);
}

} // namespace qv
