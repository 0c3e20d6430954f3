#include "platform/grid/datagrid.h"

#include "platform/core/format.h"
#include "platform/core/messages.h"
#include "platform/grid/editor_commit.h"
#include "platform/grid/gridfind.h"

#include <QApplication>
#include <QGuiApplication>
#include <QCalendarWidget>
#include <QClipboard>
#include <QComboBox>
#include <QFontMetrics>
#include <QHeaderView>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QProxyStyle>
#include <QScopeGuard>
#include <QScreen>
#include <QScrollBar>
#include <QSizeGrip>
#include <QStyleOption>
#include <QStyledItemDelegate>
#include <QToolTip>

namespace qv {

QColor delphiColor(int tcolor) { return QColor(tcolor & 0xFF, (tcolor >> 8) & 0xFF, (tcolor >> 16) & 0xFF); }

namespace {

constexpr int kRowsMeasured = 200; // the first page tells the widths

/// Whether `grid`'s window is being hidden or closed: hidden already, not
/// yet taken off the screen.
bool windowGoingAway(const QWidget *grid)
{
    const QWidget *w = grid->window();
    return w->isHidden() && w->testAttribute(Qt::WA_WState_Visible);
}

/// A cell of the grid whose typed text or line was refused and told: the
/// cursor stays there. Until the refusal's message is gone and the editor's
/// closes are done, whatever the leaving meant to do next (Tab's move, the
/// next column's editor, the line's post) is undone or waits; then the
/// editor opens again on the cell holding the refused text, selected. Esc
/// in that editor puts back the value the cell held before the refused
/// typing (a refused line's cell; a refused text never reached the row).
class RefusedCell : public QObject {
public:
    static constexpr const char *kName = "qv_refused_cell";
    explicit RefusedCell(DataGrid *grid) : QObject(grid), m_grid(grid) { setObjectName(QLatin1String(kName)); }

    /// The grid's keeper (made at the first need).
    static RefusedCell *of(DataGrid *grid)
    {
        auto *keeper = static_cast<RefusedCell *>(
            grid->findChild<QObject *>(QLatin1String(kName), Qt::FindDirectChildrenOnly));
        return keeper ? keeper : new RefusedCell(grid);
    }
    /// Whether the grid's refused cell is waiting for its editor.
    static bool pending(const DataGrid *grid)
    {
        const auto *keeper = static_cast<const RefusedCell *>(
            grid->findChild<QObject *>(QLatin1String(kName), Qt::FindDirectChildrenOnly));
        return keeper && keeper->m_cell.isValid();
    }

    /// The cell typed into last and the value it held before.
    void typed(const QModelIndex &cell, const QVariant &before)
    {
        m_typed = cell;
        m_typedBefore = before;
    }
    bool typedWas(const QModelIndex &cell) const { return m_typed.isValid() && m_typed == cell; }
    QVariant typedBefore() const { return m_typedBefore; }

    /// Keeps the cursor on `cell`, refused with `text`; Esc there puts `before` back (when valid).
    void keep(const QModelIndex &cell, const QString &text, const QVariant &before = {})
    {
        m_cell = cell;
        m_text = text;
        m_before = before;
        m_typed = QPersistentModelIndex();
    }

    /// Opens the editor again once the event loop runs (the refusal's message closed).
    void reopenSoon()
    {
        if (!m_cell.isValid() || m_scheduled)
            return;
        m_scheduled = true;
        QTimer::singleShot(0, this, [this] { reopen(); });
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_reopened && event->type() == QEvent::KeyPress
            && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape && m_reopenedBefore.isValid()) {
            // after the editor has closed without its text
            QTimer::singleShot(0, this, [this, cell = m_reopenedCell, before = m_reopenedBefore] {
                Dataset *ds = m_grid->dataset();
                if (!cell.isValid() || !ds || !ds->isEditing() || ds->currentRow() != cell.row()
                    || cell.column() >= m_grid->columnCount())
                    return;
                try {
                    ds->setValue(m_grid->column(cell.column())->fieldName(), before);
                } catch (const DatasetError &) {
                    // the value stays as the field takes it
                }
            });
        }
        return false;
    }

private:
    void closeOpenEditor()
    {
        if (QWidget *editor = m_grid->openEditor())
            QMetaObject::invokeMethod(m_grid, "closeEditor", Qt::DirectConnection, Q_ARG(QWidget *, editor),
                                      Q_ARG(QAbstractItemDelegate::EndEditHint, QAbstractItemDelegate::NoHint));
    }

    void reopen()
    {
        m_scheduled = false;
        const QPersistentModelIndex cell = m_cell;
        const auto done = qScopeGuard([this] { m_cell = QPersistentModelIndex(); });
        Dataset *ds = m_grid->dataset();
        if (!cell.isValid() || !ds || !m_grid->isVisible() || windowGoingAway(m_grid))
            return;
        if (m_grid->currentIndex() != cell) {
            // the leaving went on (Tab's move, the next column's editor): back
            // to the cell, as long as the line is still the dataset's current
            if (ds->currentRow() != cell.row())
                return;
            closeOpenEditor();
            m_grid->setCurrentIndex(cell); // still kept: the move posts nothing
        }
        closeOpenEditor();
        if (!(m_grid->model()->flags(cell) & Qt::ItemIsEditable))
            return;
        m_grid->edit(cell);
        QWidget *editor = m_grid->openEditor();
        if (!editor)
            return;
        QLineEdit *line = qobject_cast<QLineEdit *>(editor);
        if (auto *combo = qobject_cast<QComboBox *>(editor)) {
            combo->setEditText(m_text);
            line = combo->lineEdit();
        } else if (line) {
            line->setText(m_text);
        }
        if (line)
            line->selectAll();
        editor->setFocus(Qt::OtherFocusReason);
        if (m_reopened)
            m_reopened->removeEventFilter(this);
        m_reopened = editor;
        m_reopenedCell = cell;
        m_reopenedBefore = m_before;
        editor->installEventFilter(this);
    }

    DataGrid *m_grid;
    QPersistentModelIndex m_cell; ///< the refused cell, while its editor is to open again
    QString m_text;
    QVariant m_before;
    bool m_scheduled = false;
    QPersistentModelIndex m_typed;
    QVariant m_typedBefore;
    QPointer<QWidget> m_reopened;
    QPersistentModelIndex m_reopenedCell;
    QVariant m_reopenedBefore;
};

QString upperTitle(const QString &t)
{
    const int bar = int(t.indexOf(QLatin1Char('|')));
    return bar < 0 ? QString() : t.left(bar);
}

QString lowerTitle(const QString &t)
{
    const int bar = int(t.indexOf(QLatin1Char('|')));
    return bar < 0 ? t : t.mid(bar + 1);
}

} // namespace

// --- header ------------------------------------------------------------------

/// Column titles: two-level captions with the upper part merged over
/// neighbours that share it, title colours and sort markers.
class GridHeader : public QHeaderView {
public:
    GridHeader(DataGrid *grid, QWidget *parent) : QHeaderView(Qt::Horizontal, parent), m_grid(grid)
    {
        setSectionsClickable(true);
        // a title dragged sideways moves its column (DataGrid::titleDragged)
        setSectionsMovable(true);
        setHighlightSections(false);
        setDefaultAlignment(Qt::AlignCenter);
        // the house look of every grid: blue titles on sky-blue fixed cells; a
        // column's own title colour (red for a required one) still wins
        QPalette look = palette();
        look.setColor(QPalette::Button, QColor(0xA6, 0xCA, 0xF0));
        look.setColor(QPalette::ButtonText, Qt::blue);
        setPalette(look);
    }

    /// The grid is going away: stop asking it anything.
    void detach() { m_grid = nullptr; }

    bool twoLevel() const
    {
        if (!m_grid)
            return false;
        for (DataGridColumn *c : m_grid->visibleColumns())
            if (c->title().contains(QLatin1Char('|')))
                return true;
        return false;
    }

    QSize sizeHint() const override
    {
        QSize s = QHeaderView::sizeHint();
        const int line = fontMetrics().height() + 6;
        s.setHeight(twoLevel() ? 2 * line : line);
        return s;
    }

protected:
    void paintSection(QPainter *p, const QRect &rect, int logical) const override
    {
        if (!m_grid || logical < 0 || logical >= m_grid->columnCount())
            return;
        const DataGridColumn *c = m_grid->column(logical);
        p->save();
        QStyleOptionHeader opt;
        initStyleOption(&opt);
        opt.rect = rect;
        opt.section = logical;
        opt.text.clear();
        opt.sortIndicator = QStyleOptionHeader::None;
        style()->drawControl(QStyle::CE_HeaderSection, &opt, p, this);
        QFont f = font();
        p->setFont(f);
        p->setPen(c->titleColor().isValid() ? c->titleColor() : palette().color(QPalette::ButtonText));
        const QString title = c->title();
        QRect textRect = rect.adjusted(2, 0, -2, 0);
        if (twoLevel() && title.contains(QLatin1Char('|'))) {
            const QString up = upperTitle(title);
            const int half = rect.height() / 2;
            // the upper caption spans the run of neighbours that share it
            int first = logical, last = logical;
            auto sameUpper = [&](int i) {
                return i >= 0 && i < m_grid->columnCount() && !isSectionHidden(i)
                       && upperTitle(m_grid->column(i)->title()) == up;
            };
            for (int i = logical - 1; i >= 0 && (isSectionHidden(i) || sameUpper(i)); --i)
                if (sameUpper(i))
                    first = i;
            for (int i = logical + 1; i < m_grid->columnCount() && (isSectionHidden(i) || sameUpper(i)); ++i)
                if (sameUpper(i))
                    last = i;
            const int x0 = sectionViewportPosition(first);
            const int x1 = sectionViewportPosition(last) + sectionSize(last);
            const QRect upRect(rect.left(), rect.top(), rect.width(), half);
            const QRect groupRect(x0, rect.top(), x1 - x0, half);
            p->fillRect(upRect.adjusted(0, 0, 0, -1), palette().color(QPalette::Button));
            p->save();
            p->setClipRect(upRect);
            p->drawText(groupRect, Qt::AlignCenter, up);
            p->setPen(palette().color(QPalette::Mid));
            p->drawLine(upRect.bottomLeft(), upRect.bottomRight());
            if (logical == last)
                p->drawLine(upRect.topRight(), upRect.bottomRight());
            p->restore();
            textRect = QRect(rect.left() + 2, rect.top() + half, rect.width() - 4, rect.height() - half);
        }
        int markerSpace = 0;
        if (c->sortMarker() != DataGridColumn::NoSort)
            markerSpace = 10;
        p->drawText(textRect.adjusted(0, 0, -markerSpace, 0), Qt::AlignCenter | Qt::TextSingleLine, lowerTitle(title));
        if (markerSpace) {
            const int cx = textRect.right() - 5, cy = textRect.center().y();
            QPolygon tri;
            if (c->sortMarker() == DataGridColumn::Ascending)
                tri << QPoint(cx - 4, cy + 2) << QPoint(cx + 4, cy + 2) << QPoint(cx, cy - 3);
            else
                tri << QPoint(cx - 4, cy - 2) << QPoint(cx + 4, cy - 2) << QPoint(cx, cy + 3);
            p->setRenderHint(QPainter::Antialiasing);
            p->setBrush(palette().color(QPalette::Dark));
            p->setPen(Qt::NoPen);
            p->drawPolygon(tri);
        }
        p->restore();
    }

private:
    DataGrid *m_grid;
};

// --- texts wider than their cells -------------------------------------------------

namespace {

/// What a cell `width` pixels wide shows of `text`: the text when it fits; a
/// number that does not fit becomes "###…" filling the cell, as spreadsheets
/// show it (cut at either end it would read as another number, and a
/// right-aligned one would lose its sign); other text is cut at its right end.
QString fittedText(const QString &text, const QFontMetrics &fm, int width, bool number)
{
    if (fm.horizontalAdvance(text) <= width)
        return text;
    if (!number)
        return fm.elidedText(text, Qt::ElideRight, width);
    return QString(qMax(1, width / qMax(1, fm.horizontalAdvance(QLatin1Char('#')))), QLatin1Char('#'));
}

/// Whether a cell's text is a number as the formats write it.
bool isNumberText(const QString &text)
{
    bool ok = false;
    parseNumber(text, &ok);
    return ok;
}

/// The room for the text of an item view cell, as the style lays it out.
int cellTextWidth(const QStyle *style, const QStyleOptionViewItem &item, const QWidget *w)
{
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, w) + 1;
    return style->subElementRect(QStyle::SE_ItemViewItemText, &item, w).width() - 2 * margin;
}

/// The style of the grids' cells: a right-aligned number that does not fit
/// its cell is drawn as fittedText() shows it, whatever delegate draws the
/// cell (windows give their grids their own, for row colours and bold
/// columns); everything else is the application's style.
class GridCellStyle : public QProxyStyle {
public:
    void drawControl(ControlElement element, const QStyleOption *option, QPainter *p, const QWidget *w) const override
    {
        const auto *item = qstyleoption_cast<const QStyleOptionViewItem *>(option);
        if (element == CE_ItemViewItem && item && (item->displayAlignment & Qt::AlignRight) && !item->text.isEmpty()
            && isNumberText(item->text)) {
            QStyleOptionViewItem fitted(*item);
            fitted.text = fittedText(item->text, QFontMetrics(item->font), cellTextWidth(this, *item, w), true);
            QProxyStyle::drawControl(element, &fitted, p, w);
            return;
        }
        QProxyStyle::drawControl(element, option, p, w);
    }
};

/// The one GridCellStyle every grid draws its cells with.
QStyle *gridCellStyle()
{
    static QPointer<GridCellStyle> style;
    if (!style) {
        style = new GridCellStyle;
        style->setParent(qApp);
    }
    return style;
}

} // namespace

// --- footer ------------------------------------------------------------------

/// The footer rows under the grid's columns, scrolled with them; the frozen
/// columns' cells stay at the left. A text that does not fit its cell shows
/// as fittedText() makes it and whole in the cell's tooltip.
class GridFooter : public QWidget {
public:
    explicit GridFooter(DataGrid *grid) : QWidget(grid), m_grid(grid) { setObjectName(QStringLiteral("gridFooter")); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(rect(), palette().color(QPalette::Button));
        bool frozenCleared = false;
        for (const Cell &cell : cells()) {
            if (cell.frozen && !frozenCleared) {
                // the frozen cells lie over the scrolled ones
                p.fillRect(QRect(0, 0, frozenWidth(), height()), palette().color(QPalette::Button));
                frozenCleared = true;
            }
            p.setPen(palette().color(QPalette::Mid));
            p.drawRect(cell.rect.adjusted(0, 0, -1, -1));
            if (!cell.footer)
                continue;
            const QFont f = fontOf(*cell.footer);
            p.setFont(f);
            p.setPen(cell.footer->color);
            p.drawText(textRect(cell), int(cell.footer->alignment | Qt::AlignVCenter),
                       fittedText(text(cell), QFontMetrics(f), textRect(cell).width(), isNumber(cell)));
        }
    }

    bool event(QEvent *e) override
    {
        if (e->type() != QEvent::ToolTip)
            return QWidget::event(e);
        auto *he = static_cast<QHelpEvent *>(e);
        const QList<Cell> all = cells();
        for (auto it = all.crbegin(); it != all.crend(); ++it) { // frozen cells first: they lie on top
            if (!it->rect.contains(he->pos()))
                continue;
            const QString full = it->footer ? text(*it) : QString();
            if (!full.isEmpty() && QFontMetrics(fontOf(*it->footer)).horizontalAdvance(full) > textRect(*it).width()) {
                QToolTip::showText(he->globalPos(), full, this, it->rect);
                return true;
            }
            break;
        }
        QToolTip::hideText();
        e->ignore();
        return true;
    }

private:
    struct Cell {
        DataGridColumn *column;
        const FooterCell *footer; ///< null: an empty cell
        QRect rect;
        bool frozen;
        int row;
    };

    int frozenWidth() const { return m_grid->frozenWidth(); }

    /// The cells shown: the scrolled ones, then the frozen ones drawn over them.
    QList<Cell> cells() const
    {
        QList<Cell> out;
        const int rows = m_grid->footerRowCount();
        const int h = m_grid->rowHeightPx() + 1;
        QHeaderView *hh = m_grid->horizontalHeader();
        const QList<DataGridColumn *> cols = m_grid->visibleColumns();
        const int frozen = qMin(m_grid->frozenColumns(), int(cols.size()));
        const int fw = frozenWidth();
        auto add = [&](DataGridColumn *c, int x, bool isFrozen) {
            for (int k = 0; k < rows; ++k)
                out.append({c, k < c->footers().size() ? &c->footers().at(k) : nullptr, QRect(x, k * h, c->width(), h),
                            isFrozen, k});
        };
        for (int i = frozen; i < cols.size(); ++i) {
            const int x = hh->sectionViewportPosition(cols[i]->index());
            if (!hh->isSectionHidden(cols[i]->index()) && x + cols[i]->width() >= fw && x <= width())
                add(cols[i], x, false);
        }
        for (int i = 0, x = 0; i < frozen; x += cols[i]->width(), ++i)
            add(cols[i], x, true);
        return out;
    }

    QFont fontOf(const FooterCell &fc) const
    {
        QFont f = font();
        f.setBold(fc.bold);
        return f;
    }
    static QRect textRect(const Cell &cell) { return cell.rect.adjusted(3, 0, -3, 0); }
    QString text(const Cell &cell) const { return m_grid->footerText(cell.column->index(), cell.row, false); }
    static bool isNumber(const Cell &cell)
    {
        return cell.footer->kind == FooterCell::Sum || cell.footer->kind == FooterCell::RecordCount;
    }

    DataGrid *m_grid;
};

// --- delegate ----------------------------------------------------------------

/// The size grip of an open pick list: it sits over the bottom-right corner of
/// the list's popup (outside its layout, so the list keeps all its rows) and
/// follows the popup's size.
class PickListSizeGrip : public QSizeGrip {
public:
    explicit PickListSizeGrip(QWidget *popup) : QSizeGrip(popup)
    {
        setObjectName(QStringLiteral("PickListSizeGrip"));
        popup->installEventFilter(this);
        place();
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == parentWidget() && (event->type() == QEvent::Resize || event->type() == QEvent::Show))
            place();
        return QSizeGrip::eventFilter(watched, event);
    }

private:
    void place()
    {
        const QWidget *popup = parentWidget();
        resize(sizeHint());
        move(popup->width() - width(), popup->height() - height());
        raise();
    }
};

class GridDelegate : public QStyledItemDelegate {
public:
    explicit GridDelegate(DataGrid *grid) : QStyledItemDelegate(grid), m_grid(grid) {}

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        if (index.column() < 0 || index.column() >= m_grid->columnCount())
            return nullptr;
        DataGridColumn *c = m_grid->column(index.column());
        Field *f = c->field();
        if (!f || (f->type() == FieldType::Boolean && !f->hasGetText()))
            return nullptr;
        if (!c->pickList().isEmpty()) {
            auto *combo = new QComboBox(parent);
            combo->setEditable(true);
            if (f->size() > 0 && f->type() == FieldType::String)
                combo->lineEdit()->setMaxLength(f->size());
            combo->addItems(c->pickList());
            combo->setMaxVisibleItems(qMax(1, c->dropDownRows()));
            combo->setFrame(false);
            if (c->dropDownSizable())
                new PickListSizeGrip(combo->view()->parentWidget()); // view() makes the popup
            if (c->autoDropDown())
                QTimer::singleShot(0, combo, [combo] {
                    if (combo->isVisible())
                        combo->showPopup();
                });
            return combo;
        }
        auto *edit = new QLineEdit(parent);
        edit->setFrame(false);
        if (isNumeric(f->type()))
            edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        if (f->size() > 0 && f->type() == FieldType::String)
            edit->setMaxLength(f->size());
        Q_UNUSED(option);
        return edit;
    }

    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        if (!m_grid->m_rowTextColor)
            return;
        try {
            const QColor c = m_grid->m_rowTextColor(index.row());
            if (c.isValid()) {
                option->palette.setColor(QPalette::Text, c);
                option->palette.setColor(QPalette::HighlightedText, c);
            }
        } catch (const std::exception &) {
            // drawing never fails: the default colour stays
        }
    }

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        // a cell's text stands left of its edit button, never under it (a
        // number, aligned right, would vanish under the button); the editor
        // still takes the whole cell
        const QRect button = m_grid->editButtonRect(index);
        if (button.isEmpty() || !option.rect.intersects(button)) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        QStyleOptionViewItem left = option;
        left.rect.setRight(button.left() - 1);
        QStyledItemDelegate::paint(painter, left, index);
    }

    void setEditorData(QWidget *editor, const QModelIndex &index) const override
    {
        const QString text = index.data(Qt::EditRole).toString();
        if (auto *combo = qobject_cast<QComboBox *>(editor)) {
            combo->setEditText(text);
            // selected whole, as the view selects a line editor's text: a
            // key that opens the editor replaces the value, it does not add to it
            if (QLineEdit *edit = combo->lineEdit())
                edit->selectAll();
        } else if (auto *edit = qobject_cast<QLineEdit *>(editor)) {
            edit->setText(text);
        }
    }

    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override
    {
        QString text;
        if (auto *combo = qobject_cast<QComboBox *>(editor))
            text = combo->currentText();
        else if (auto *edit = qobject_cast<QLineEdit *>(editor))
            text = edit->text();
        else
            return;
        if (text == index.data(Qt::EditRole).toString())
            return;
        model->setData(index, text, Qt::EditRole); // the grid's model tells a refusal
    }

private:
    DataGrid *m_grid;
};

// --- DataGridColumn --------------------------------------------------------------

Field *DataGridColumn::field() const
{
    Dataset *ds = m_grid->dataset();
    return ds ? ds->field(m_field) : nullptr;
}

int DataGridColumn::index() const
{
    for (int i = 0; i < m_grid->columnCount(); ++i)
        if (m_grid->column(i) == this)
            return i;
    return -1;
}

void DataGridColumn::setTitle(const QString &t)
{
    m_title = t;
    m_grid->columnChanged(this);
}

QString DataGridColumn::flatTitle() const
{
    QString t = m_title;
    const int bar = int(t.indexOf(QLatin1Char('|')));
    if (bar >= 0)
        t.remove(bar, 1);
    return t;
}

void DataGridColumn::setReadOnly(bool on)
{
    m_readOnly = on;
    m_grid->viewport()->update(); // its edit buttons come and go with it
}

void DataGridColumn::setAlwaysShowEditButton(bool on)
{
    m_alwaysShowEditButton = on;
    m_grid->viewport()->update();
}

void DataGridColumn::setButtonStyle(ButtonStyle style)
{
    m_buttonStyle = style;
    m_grid->viewport()->update();
}

DataGridColumn::ButtonStyle DataGridColumn::shownButtonStyle() const
{
    if (m_buttonStyle != AutoButton)
        return m_buttonStyle;
    if (!m_pickList.isEmpty())
        return DropDownButton;
    const Field *f = field();
    const bool date = f && (f->type() == FieldType::Date || f->type() == FieldType::DateTime);
    return date ? DropDownButton : EllipsisButton;
}

void DataGridColumn::setTitleColor(const QColor &c)
{
    m_titleColor = c;
    m_grid->columnChanged(this);
}

void DataGridColumn::setWidth(int px)
{
    m_width = qMax(0, px);
    m_fitContent = false;
    m_grid->columnChanged(this);
}

void DataGridColumn::setVisible(bool on)
{
    m_visible = on;
    m_grid->columnChanged(this);
}

void DataGridColumn::setColor(const QColor &c)
{
    m_color = c;
    m_grid->viewport()->update();
}

void DataGridColumn::setBold(bool on)
{
    m_bold = on;
    m_grid->viewport()->update();
}

void DataGridColumn::setDisplayFormat(const QString &mask)
{
    m_displayFormat = mask;
    m_grid->viewport()->update();
    m_grid->footersChanged();
}

void DataGridColumn::clearFooters()
{
    m_footers.clear();
    m_grid->footersChanged();
}

void DataGridColumn::addFooter(const FooterCell &cell)
{
    m_footers.append(cell);
    m_grid->footersChanged();
}

// --- GridModel ---------------------------------------------------------------

GridModel::GridModel(DataGrid *grid, Dataset *ds) : DatasetModel(ds, grid), m_grid(grid) {}

QVariant GridModel::data(const QModelIndex &index, int role) const
{
    const int col = index.column();
    if (col < 0 || col >= m_grid->columnCount())
        return {};
    const DataGridColumn *c = m_grid->column(col);
    if (role == Qt::DisplayRole && !c->displayFormat().isEmpty()) {
        const int fi = fieldIndex(col);
        if (fi >= 0) {
            const Field *f = dataset()->fieldAt(fi);
            if (isNumeric(f->type())) { // the column's mask wins over the field's handler
                const QVariant v = dataset()->valueAt(index.row(), fi);
                return v.isNull() ? QString() : formatFloat(c->displayFormat(), v.toDouble());
            }
        }
    }
    if (role == Qt::BackgroundRole && m_grid->m_rowHighlight && index.row() == m_grid->currentIndex().row())
        return m_grid->rowHighlightColor();
    if (role == Qt::BackgroundRole && c->color().isValid())
        return c->color();
    if (role == Qt::FontRole && c->isBold()) {
        QFont bold = m_grid->font();
        bold.setBold(true);
        return bold;
    }
    if (role == Qt::ToolTipRole)
        return {};
    return DatasetModel::data(index, role);
}

bool GridModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    const QVariant before = role == Qt::EditRole ? DatasetModel::data(index, Qt::EditRole) : QVariant();
    if (DatasetModel::setData(index, value, role)) {
        if (role == Qt::EditRole)
            RefusedCell::of(m_grid)->typed(index, before);
        return true;
    }
    if (role == Qt::EditRole && !lastError().isEmpty()) {
        m_grid->m_cellRefused = true;
        // an editor closing with its window (退出, 取消) goes untold
        if (m_grid->m_tellCellRefusal && !windowGoingAway(m_grid)) {
            const QString message = lastError();
            // the cursor stays on the cell, whatever leaving it meant to do next
            RefusedCell *refused = RefusedCell::of(m_grid);
            refused->keep(index, value.toString());
            showError(message, m_grid);
            refused->reopenSoon();
        }
    }
    return false;
}

Qt::ItemFlags GridModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags fl = DatasetModel::flags(index);
    const int col = index.column();
    if (m_grid->isReadOnly() || (col >= 0 && col < m_grid->columnCount() && m_grid->column(col)->isReadOnly()))
        fl &= ~(Qt::ItemIsEditable | Qt::ItemIsUserCheckable);
    return fl;
}

QVariant GridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < m_grid->columnCount())
        return m_grid->column(section)->flatTitle();
    return DatasetModel::headerData(section, orientation, role);
}

// --- DataGrid ----------------------------------------------------------------

DataGrid::DataGrid(QWidget *parent) : QTableView(parent)
{
    installButtonsCommitEditors(); // a button's press takes the text being typed first
    // scrolls the unfrozen columns when some are frozen (see setFrozenColumns)
    m_columnBar = new QScrollBar(Qt::Horizontal, this);
    m_columnBar->setObjectName(QStringLiteral("columnScrollBar"));
    m_columnBar->setFocusPolicy(Qt::NoFocus);
    m_columnBar->hide();
    connect(m_columnBar, &QScrollBar::valueChanged, this, [this](int first) {
        if (first == m_scrolledOff)
            return;
        m_scrolledOff = first;
        applyColumnGeometry();
    });
    m_header = new GridHeader(this, this);
    setHorizontalHeader(m_header);
    m_footer = new GridFooter(this);
    m_footer->hide();
    setStyle(gridCellStyle());
    setItemDelegate(new GridDelegate(this));
    setHorizontalScrollMode(ScrollPerPixel);
    setVerticalScrollMode(ScrollPerItem);
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setMinimumSectionSize(8);
    verticalHeader()->setDefaultSectionSize(m_rowHeight);
    setSelectionMode(SingleSelection);
    setEditTriggers(DoubleClicked | EditKeyPressed | AnyKeyPressed | SelectedClicked);
    setWordWrap(false);
    m_fetchTimer.setSingleShot(true);
    m_fetchTimer.setInterval(0);
    connect(&m_fetchTimer, &QTimer::timeout, this, &DataGrid::backgroundFetch);
    m_clickEditTimer.setSingleShot(true);
    connect(&m_clickEditTimer, &QTimer::timeout, this, [this] {
        const QModelIndex cell = m_clickEditCell;
        m_clickEditCell = QPersistentModelIndex();
        if (cell.isValid() && cell == currentIndex() && state() != EditingState)
            edit(cell);
    });
    connect(m_header, &QHeaderView::sectionClicked, this, [this](int logical) {
        if (logical >= 0 && logical < columnCount() && column(logical)->titleButton())
            toggleSortMarker(logical, QApplication::keyboardModifiers() & Qt::ControlModifier);
    });
    connect(m_header, &QHeaderView::sectionMoved, this, &DataGrid::titleDragged);
    connect(m_header, &QHeaderView::sectionResized, this, [this](int logical, int, int size) {
        if (m_rebuilding || logical < 0 || logical >= columnCount() || isColumnHidden(logical))
            return;
        m_columns[size_t(logical)]->m_width = size;
        m_columns[size_t(logical)]->m_fitContent = false; // the operator's width
        updateColumnBar();
        m_footer->update();
    });
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, m_footer, qOverload<>(&QWidget::update));
    m_focusConnection = connect(qApp, &QApplication::focusChanged, this, [this](QWidget *old, QWidget *now) {
        auto inside = [this](QWidget *w) { return w && (w == this || isAncestorOf(w)); };
        if (inside(old) && !inside(now)) {
            // another control entered (the window's other grid, a box): the
            // read-only cell editor is done; a window losing the focus keeps it
            if (now)
                closeCellTextEditor();
            emit exited();
            // a window going away takes its line with it: whoever closes it
            // to keep the line (its save) has posted it first. Only another
            // control of the grid's window ends the line: a message box, a
            // dialog (a question before closing, a picker) or another
            // program taking the focus leaves it as it is, and the grid has
            // it again when its window comes back
            if (postsLineOnExit() && !windowGoingAway(this) && now && now->window() == window())
                postLine();
        }
    });
}

DataGrid::~DataGrid()
{
    for (const auto &c : std::as_const(m_dsConnections))
        disconnect(c);
    m_fetchTimer.stop();
    disconnect(m_focusConnection);
    // its events come to the grid's filter until it is gone: taken off
    // first, so the filter never sees a half-destroyed editor
    if (QLineEdit *editor = m_textEditor.data()) {
        editor->removeEventFilter(this);
        delete editor;
    }
    // Nothing the grid does as it goes reaches anyone: emptied below, it
    // would move its scroll bars and its current cell, and whoever listens
    // (its window's handlers) may be half destroyed already, the grid going
    // with its window's children.
    blockSignals(true);
    verticalScrollBar()->blockSignals(true);
    horizontalScrollBar()->blockSignals(true);
    m_columnBar->blockSignals(true);
    if (QItemSelectionModel *selection = selectionModel())
        selection->blockSignals(true);
    // the header and the model call back into the grid:
    // take them down while its members still exist
    m_header->detach();
    setModel(nullptr);
    delete m_model;
    m_model = nullptr;
}

void DataGrid::setDataset(Dataset *ds)
{
    for (const auto &c : std::as_const(m_dsConnections))
        disconnect(c);
    m_dsConnections.clear();
    closeCellTextEditor();
    m_ds = ds;
    GridModel *old = m_model;
    m_model = ds ? new GridModel(this, ds) : nullptr;
    setModel(m_model);
    delete old;
    if (!ds)
        return;
    m_dsConnections << connect(ds, &Dataset::reset, this, [this] {
        ensureAutoColumns();
        applyColumnGeometry();
        fitColumnsToContent();
        syncFromDataset();
        footersChanged();
    });
    m_dsConnections << connect(ds, &Dataset::currentChanged, this, [this] { syncFromDataset(); });
    // rows added or changed widen their columns as the first page does
    m_dsConnections << connect(ds, &Dataset::rowsAboutToBeInserted, this, [this](int first, int last) {
        m_insertedRows = {first, last};
    });
    m_dsConnections << connect(ds, &Dataset::rowsInserted, this, [this] {
        if (m_insertedRows.first < kRowsMeasured)
            fitColumnsToRows(m_insertedRows.first, qMin(m_insertedRows.second, kRowsMeasured - 1));
    });
    m_dsConnections << connect(ds, &Dataset::rowChanged, this, [this](int row) { fitColumnsToRows(row, row); });
    m_dsConnections << connect(ds, &Dataset::aggregatesChanged, this, [this] { footersChanged(); });
    // the read-only cell editor shows one row's text: any other row, or other rows, close it
    m_dsConnections << connect(ds, &Dataset::currentChanged, this, [this](int row) {
        if (m_textEditor && row != m_textCell.row())
            closeCellTextEditor();
    });
    m_dsConnections << connect(ds, &Dataset::aboutToReset, this, &DataGrid::closeCellTextEditor);
    // a row marked by a click stays marked until the cursor or the rows change
    for (auto signal : {&Dataset::currentChanged, &Dataset::rowChanged})
        m_dsConnections << connect(ds, signal, this, &DataGrid::endClickedRowSelect);
    for (auto signal : {&Dataset::reset, &Dataset::rowsInserted, &Dataset::rowsRemoved})
        m_dsConnections << connect(ds, signal, this, &DataGrid::endClickedRowSelect);
    m_dsConnections << connect(ds, &Dataset::rowsInserted, this, &DataGrid::closeCellTextEditor);
    m_dsConnections << connect(ds, &Dataset::rowsRemoved, this, &DataGrid::closeCellTextEditor);
    m_dsConnections << connect(ds, &Dataset::rowChanged, this, [this](int row) {
        if (m_textEditor && row == m_textCell.row())
            closeCellTextEditor();
    });
    m_dsConnections << connect(ds, &Dataset::fieldsChanged, this, [this] {
        fitColumnsToContent();
        m_footer->update();
    });
    ensureAutoColumns();
    rebuildModelColumns();
    fitColumnsToContent();
    syncFromDataset();
}

DataGridColumn *DataGrid::addColumn(const QString &field, const QString &title, int width)
{
    if (m_autoColumns) {
        m_columns.clear();
        m_autoColumns = false;
    }
    m_columns.emplace_back(new DataGridColumn(this, field));
    DataGridColumn *c = m_columns.back().get();
    c->m_width = width;
    if (!title.isEmpty())
        c->m_title = title;
    else if (m_ds && m_ds->field(field))
        c->m_title = m_ds->field(field)->label();
    else
        c->m_title = field;
    rebuildModelColumns();
    if (m_ds && m_model && fitColumn(columnCount() - 1, 0, kRowsMeasured - 1))
        applyColumnGeometry();
    return c;
}

DataGridColumn *DataGrid::columnByField(const QString &field) const
{
    const int i = columnOfField(field);
    return i < 0 ? nullptr : m_columns[size_t(i)].get();
}

int DataGrid::columnOfField(const QString &field) const
{
    for (size_t i = 0; i < m_columns.size(); ++i)
        if (m_columns[i]->m_field.compare(field, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

void DataGrid::moveColumn(int from, int to)
{
    if (from < 0 || from >= columnCount() || to < 0 || to >= columnCount() || from == to)
        return;
    const int current = currentColumnIndex();
    const DataGridColumn *currentColumn = current >= 0 && current < columnCount() ? column(current) : nullptr;
    closeCellTextEditor(); // it stands on a cell of the columns as they were
    auto c = std::move(m_columns[size_t(from)]);
    m_columns.erase(m_columns.begin() + from);
    m_columns.insert(m_columns.begin() + to, std::move(c));
    rebuildModelColumns();
    if (currentColumn && currentColumn->index() != currentColumnIndex() && currentColumn->isVisible()) {
        m_syncing = true; // the same row: nothing to post or move
        setCurrentColumn(currentColumn->index());
        m_syncing = false;
    }
}

int DataGrid::dropPosition(int from, int to) const
{
    const int frozen = frozenCount();
    if (from < 0 || from >= columnCount() || to < 0 || to >= columnCount() || frozen == 0)
        return to;
    // the position of the last frozen column among all columns, hidden ones counted
    const QList<DataGridColumn *> vis = visibleColumns();
    const int lastFrozen = vis[frozen - 1]->index();
    const int pos = int(vis.indexOf(m_columns[size_t(from)].get()));
    if (pos >= 0 && pos < frozen) // a frozen column: among the frozen ones
        return qMin(to, lastFrozen);
    // another column (hidden ones too): after the frozen ones
    return qMax(to, from < lastFrozen ? lastFrozen : lastFrozen + 1);
}

void DataGrid::titleDragged(int logical, int oldVisual, int newVisual)
{
    if (m_undoingTitleDrag || m_rebuilding)
        return;
    // the header keeps its sections in the columns' order (the model's
    // columns are the grid's, in display order): its own move is undone and
    // the column moved instead, as 网格列 moves it
    m_undoingTitleDrag = true;
    m_header->moveSection(newVisual, oldVisual);
    m_undoingTitleDrag = false;
    Q_ASSERT(logical == oldVisual);
    const int to = dropPosition(oldVisual, newVisual);
    if (to == oldVisual)
        return;
    moveColumn(oldVisual, to);
    emit columnMoved(oldVisual, to);
}

QList<DataGridColumn *> DataGrid::visibleColumns() const
{
    QList<DataGridColumn *> out;
    for (const auto &c : m_columns)
        if (c->m_visible)
            out.append(c.get());
    return out;
}

void DataGrid::clearColumns()
{
    m_columns.clear();
    m_sortOrder.clear();
    m_autoColumns = false;
    rebuildModelColumns();
}

void DataGrid::ensureAutoColumns()
{
    if (!m_ds || (!m_columns.empty() && !m_autoColumns))
        return;
    QStringList want;
    for (int i = 0; i < m_ds->fieldCount(); ++i)
        want << m_ds->fieldAt(i)->name();
    QStringList have;
    for (const auto &c : m_columns)
        have << c->m_field;
    if (want == have)
        return;
    m_columns.clear();
    m_sortOrder.clear();
    for (int i = 0; i < m_ds->fieldCount(); ++i) {
        Field *f = m_ds->fieldAt(i);
        m_columns.emplace_back(new DataGridColumn(this, f->name()));
        DataGridColumn *c = m_columns.back().get();
        c->m_title = f->label();
        const int textWidth = fontMetrics().horizontalAdvance(c->m_title) + 16;
        c->m_width = qBound(64, textWidth, 240);
    }
    m_autoColumns = true;
    rebuildModelColumns();
}

void DataGrid::rebuildModelColumns()
{
    if (!m_model) {
        updateHeaderHeight();
        return;
    }
    QStringList names;
    for (const auto &c : m_columns)
        names << c->m_field;
    m_rebuilding = true;
    if (m_model->columns() != names || m_model->columnCount() != int(names.size()))
        m_model->setColumns(names);
    else
        emit m_model->headerDataChanged(Qt::Horizontal, 0, qMax(0, int(names.size()) - 1));
    m_rebuilding = false;
    applyColumnGeometry();
    syncFromDataset();
}

void DataGrid::applyColumnGeometry()
{
    m_rebuilding = true;
    for (int i = 0; i < columnCount(); ++i) {
        const DataGridColumn *c = m_columns[size_t(i)].get();
        const bool shown = shownInView(i);
        setColumnHidden(i, !shown);
        if (shown)
            setColumnWidth(i, c->m_width);
    }
    m_rebuilding = false;
    updateHeaderHeight();
    updateColumnBar();
    m_footer->update();
    placeCellTextEditor();
}

QString DataGrid::representativeText(const Field &field, const QString &mask)
{
    switch (field.type()) {
    case FieldType::Integer:
    case FieldType::Float:
    case FieldType::Currency:
        // an amount of five whole digits and two decimals, as the column's
        // mask or the field (its mask or text handler) shows it
        return mask.isEmpty() ? field.displayText(88888.88) : formatFloat(mask, 88888.88);
    case FieldType::Date:
        return field.displayText(QDate(2026, 12, 28));
    case FieldType::DateTime:
        return field.displayText(QDateTime(QDate(2026, 12, 28), QTime(0, 0)));
    case FieldType::Time:
        return field.displayText(QTime(20, 58, 58));
    case FieldType::String:
        // document numbers (djbh, and the …dh numbers of other documents):
        // a prefix, yymmdd and four digits
        if (field.name().compare(QLatin1String("djbh"), Qt::CaseInsensitive) == 0
            || field.name().endsWith(QLatin1String("dh"), Qt::CaseInsensitive))
            return QStringLiteral("XS2612280001");
        return {};
    default:
        return {};
    }
}

bool DataGrid::fitColumn(int i, int firstRow, int lastRow)
{
    constexpr int kPadding = 12;   // the cell's margins and grid line
    constexpr int kMaxWidth = 320; // longer texts show whole in their tooltip
    DataGridColumn *c = m_columns[size_t(i)].get();
    if (!c->m_fitContent || !c->m_visible)
        return false;
    const Field *f = c->field();
    if (!f)
        return false;
    // a two-level title shares its upper part: the lower one is the column's
    const int bar = int(c->m_title.indexOf(QLatin1Char('|')));
    const int title = m_titleWidths.of(m_header->font(), bar >= 0 ? c->m_title.mid(bar + 1) : c->m_title);
    const QFont cells = font();
    int need = qMax(title, m_cellWidths.of(cells, representativeText(*f, c->m_displayFormat)));
    int content = 0;
    for (int r = qMax(0, firstRow); r <= lastRow && r < m_ds->loadedCount(); ++r)
        content = qMax(content, m_cellWidths.of(cells, cellText(r, i)));
    need = qMax(need + kPadding, qMin(content + kPadding, kMaxWidth));
    if (need <= c->m_width)
        return false;
    c->m_width = need;
    return true;
}

int DataGrid::TextWidths::of(const QFont &font, const QString &text)
{
    if (!(font == m_font)) { // another font measures every text anew
        m_font = font;
        m_widths.clear();
    }
    if (const auto it = m_widths.constFind(text); it != m_widths.cend())
        return *it;
    if (m_widths.size() >= 4096) // a long list's many texts: keep the memory small
        m_widths.clear();
    const int width = QFontMetrics(font).horizontalAdvance(text);
    m_widths.insert(text, width);
    return width;
}

void DataGrid::fitColumnsToRows(int firstRow, int lastRow)
{
    if (!m_ds || !m_model)
        return;
    bool widened = false;
    for (int i = 0; i < columnCount(); ++i)
        widened = fitColumn(i, firstRow, lastRow) || widened;
    if (widened)
        applyColumnGeometry();
}

void DataGrid::fitColumnsToContent() { fitColumnsToRows(0, kRowsMeasured - 1); }

void DataGrid::columnChanged(DataGridColumn *c)
{
    const int i = c->index();
    if (i < 0)
        return;
    if (m_model && i < m_model->columnCount()) {
        if (scrollsByColumn()) {
            // showing or hiding a column moves the ones after it among the scrolled
            applyColumnGeometry();
        } else {
            m_rebuilding = true;
            setColumnHidden(i, !c->m_visible);
            if (c->m_visible)
                setColumnWidth(i, c->m_width);
            m_rebuilding = false;
        }
    }
    updateHeaderHeight();
    updateColumnBar();
    m_header->viewport()->update();
    m_footer->update();
}

void DataGrid::updateHeaderHeight()
{
    const int h = m_header->sizeHint().height();
    if (m_header->height() != h) {
        m_header->setFixedHeight(h);
        updateGeometries();
    }
    m_header->viewport()->update();
}

void DataGrid::setRowHeight(int px)
{
    m_rowHeight = qMax(8, px);
    verticalHeader()->setDefaultSectionSize(m_rowHeight);
    updateGeometries();
}

void DataGrid::setReadOnly(bool on)
{
    // an editor left open would take keys into rows that may no longer change
    if (on)
        endEditor(false);
    else
        closeCellTextEditor();
    m_readOnly = on;
    setEditTriggers(on ? NoEditTriggers : (DoubleClicked | EditKeyPressed | AnyKeyPressed | SelectedClicked));
    viewport()->update(); // the edit buttons come and go with it
}

void DataGrid::setRowTextColor(std::function<QColor(int)> color)
{
    m_rowTextColor = std::move(color);
    viewport()->update();
}

void DataGrid::setRowSelect(bool on)
{
    m_rowSelect = on;
    setSelectionBehavior(on || m_clickedRowSelected ? SelectRows : SelectItems);
}

void DataGrid::setRowHighlight(bool on)
{
    m_rowHighlight = on;
    viewport()->update();
}

QColor DataGrid::rowHighlightColor() const
{
    // a quarter of the selection colour over the cells' own
    const QColor base = palette().color(QPalette::Base);
    const QColor mark = palette().color(QPalette::Active, QPalette::Highlight);
    return QColor((3 * base.red() + mark.red()) / 4, (3 * base.green() + mark.green()) / 4,
                  (3 * base.blue() + mark.blue()) / 4);
}

void DataGrid::setSelection(const QRect &rect, QItemSelectionModel::SelectionFlags flags)
{
    // a key's move computes its selection before the move and applies it
    // after: a row whose click mark the move ended gets the cell only
    if (selectionBehavior() == SelectItems)
        flags &= ~QItemSelectionModel::SelectionFlags(QItemSelectionModel::Rows);
    QTableView::setSelection(rect, flags);
}

void DataGrid::setRowSelectOnClick(bool on)
{
    m_rowSelectOnClick = on;
    if (!on)
        endClickedRowSelect();
}

void DataGrid::endClickedRowSelect()
{
    if (!m_clickedRowSelected)
        return;
    m_clickedRowSelected = false;
    if (m_rowSelect)
        return;
    setSelectionBehavior(SelectItems);
    // the row's other cells lose their mark; the current cell keeps its own
    if (selectionModel() && currentIndex().isValid())
        selectionModel()->select(currentIndex(), QItemSelectionModel::ClearAndSelect);
}

// --- the cell editor -----------------------------------------------------------

QAbstractItemView *DataGrid::editingView() const
{
    const QModelIndex cell = currentIndex();
    if (!cell.isValid())
        return nullptr;
    // indexWidget() answers the editor a delegate opened on the cell too
    if (indexWidget(cell))
        return const_cast<DataGrid *>(this);
    return nullptr;
}

QWidget *DataGrid::openEditor() const
{
    QAbstractItemView *view = editingView();
    return view ? view->indexWidget(currentIndex()) : nullptr;
}

void DataGrid::endEditor(bool commit)
{
    QAbstractItemView *view = editingView();
    if (!view)
        return;
    QPointer<QWidget> editor = view->indexWidget(currentIndex());
    // the view's own slots, as its delegate calls them when the cell is left
    if (commit)
        QMetaObject::invokeMethod(view, "commitData", Qt::DirectConnection, Q_ARG(QWidget *, editor.data()));
    // a refusal not told (an action its window declares quiet) leaves the
    // typed text in its editor, where the operator sees it; a window closing
    // takes the editor away itself (discardGridEditors)
    if (commit && m_cellRefused && !m_tellCellRefusal)
        return;
    if (editor)
        QMetaObject::invokeMethod(view, "closeEditor", Qt::DirectConnection, Q_ARG(QWidget *, editor.data()),
                                  Q_ARG(QAbstractItemDelegate::EndEditHint, QAbstractItemDelegate::NoHint));
}

bool DataGrid::commitEditor(bool tellRefusal)
{
    m_cellRefused = false;
    m_tellCellRefusal = tellRefusal;
    const auto done = qScopeGuard([this] { m_tellCellRefusal = true; });
    endEditor(true);
    return !m_cellRefused;
}

// --- a read-only grid's cell text -------------------------------------------------------

QLineEdit *DataGrid::cellTextEditor() const
{
    return m_textEditor && !m_textEditor->isHidden() ? m_textEditor.data() : nullptr;
}

void DataGrid::openCellTextEditor()
{
    const QModelIndex cell = currentIndex();
    if (!m_readOnly || !m_model || !cell.isValid() || cell.column() >= columnCount())
        return;
    const Field *f = column(cell.column())->field();
    if (!f || (f->type() == FieldType::Boolean && !f->hasGetText())) // a tick box has no text
        return;
    if (!m_textEditor) {
        auto *edit = new QLineEdit(viewport());
        edit->setObjectName(QStringLiteral("cellTextEditor"));
        edit->setReadOnly(true);
        edit->setFrame(false);
        // the grid's own menu (print, export …) stays on the right button
        edit->setContextMenuPolicy(Qt::NoContextMenu);
        edit->installEventFilter(this);
        m_textEditor = edit;
    }
    m_textCell = cell;
    m_textEditor->setAlignment(isNumeric(f->type()) ? Qt::AlignRight | Qt::AlignVCenter
                                                    : Qt::AlignLeft | Qt::AlignVCenter);
    m_textEditor->setText(cellText(cell.row(), cell.column()));
    m_textEditor->selectAll();
    placeCellTextEditor();
    m_textEditor->show();
    m_textEditor->setFocus();
}

void DataGrid::closeCellTextEditor()
{
    if (!m_textEditor || m_textEditor->isHidden())
        return;
    // the keys go on to the grid; handed over before hiding, since a hidden
    // focus widget passes the focus on as Tab does, a cell to the right
    if (m_textEditor->hasFocus())
        setFocus();
    m_textEditor->hide();
    m_textCell = QPersistentModelIndex();
}

void DataGrid::copyCellText()
{
    const QModelIndex cell = currentIndex();
    if (cell.isValid() && cell.column() < columnCount())
        QGuiApplication::clipboard()->setText(cellText(cell.row(), cell.column()));
}

void DataGrid::placeCellTextEditor()
{
    if (!m_textEditor || !m_textCell.isValid()) // closed
        return;
    const QRect r = visualRect(m_textCell);
    if (r.isEmpty() || isColumnHidden(m_textCell.column())) {
        m_textEditor->setGeometry(QRect(-r.width() - 10, 0, r.width(), r.height())); // out of view, still open
        return;
    }
    m_textEditor->setGeometry(r.adjusted(1, 0, -1, -1));
}

bool DataGrid::cellTextEditorKey(const QKeyEvent *e)
{
    if (e->matches(QKeySequence::Copy) || e->matches(QKeySequence::SelectAll))
        return true;
    if (e->modifiers() & (Qt::AltModifier | Qt::MetaModifier))
        return false;
    switch (e->key()) {
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Home:
    case Qt::Key_End:
        return true;
    default:
        return false;
    }
}

bool DataGrid::eventFilter(QObject *watched, QEvent *event)
{
    if (!m_textEditor || watched != m_textEditor)
        return QTableView::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::KeyPress:
        if (cellTextEditorKey(static_cast<QKeyEvent *>(event)))
            return false;
        // the grid's keys: its moves, its window's Esc and Enter, its find;
        // what the grid leaves goes on to its window from there, not through
        // the editor's parents (the grid again)
        QCoreApplication::sendEvent(this, event);
        event->accept();
        return true;
    case QEvent::MouseButtonDblClick: {
        auto *me = static_cast<QMouseEvent *>(event);
        const QPointF at = m_textEditor->mapTo(viewport(), me->position());
        QMouseEvent onGrid(QEvent::MouseButtonDblClick, at, viewport()->mapToGlobal(at), me->button(),
                           me->buttons(), me->modifiers());
        mouseDoubleClickEvent(&onGrid);
        return true;
    }
    default:
        return false;
    }
}

// --- the cell's edit button ---------------------------------------------------------

bool DataGrid::showsEditButton(const QModelIndex &index) const
{
    if (!index.isValid() || !m_model || index.model() != m_model || index.column() >= columnCount())
        return false;
    const DataGridColumn *c = column(index.column());
    return c->alwaysShowEditButton() && c->isVisible() && (m_model->flags(index) & Qt::ItemIsEditable);
}

QRect DataGrid::editButtonRect(const QModelIndex &index) const
{
    if (!showsEditButton(index))
        return {};
    const QRect cell = visualRect(index).intersected(viewport()->rect());
    if (cell.isEmpty() || (cell.width() < visualRect(index).width()))
        return {}; // partly scrolled out: its right edge is not where the button goes
    const int w = qMin(qMax(16, cell.height() - 1), cell.width() / 2);
    return QRect(cell.right() - w + 1, cell.top(), w, cell.height());
}

void DataGrid::paintEditButton(QPainter &p, const QRect &r, DataGridColumn::ButtonStyle look) const
{
    QStyleOptionButton opt;
    opt.initFrom(this);
    opt.rect = r;
    opt.state = QStyle::State_Enabled | QStyle::State_Raised;
    style()->drawControl(QStyle::CE_PushButtonBevel, &opt, &p, this);
    if (look == DataGridColumn::DropDownButton) {
        QStyleOption arrow;
        arrow.initFrom(this);
        arrow.state = QStyle::State_Enabled;
        const int side = qMin(r.width(), r.height()) / 2;
        arrow.rect = QRect(0, 0, side, side);
        arrow.rect.moveCenter(r.center());
        style()->drawPrimitive(QStyle::PE_IndicatorArrowDown, &arrow, &p, this);
    } else {
        p.save();
        p.setPen(palette().color(QPalette::ButtonText));
        p.drawText(r, Qt::AlignCenter, QStringLiteral("…"));
        p.restore();
    }
}

void DataGrid::paintEditButtons(QPainter &p) const
{
    if (!m_model || m_readOnly)
        return;
    QList<int> columns;
    for (int i = 0; i < columnCount(); ++i)
        if (m_columns[size_t(i)]->alwaysShowEditButton() && m_columns[size_t(i)]->isVisible() && !isColumnHidden(i))
            columns << i;
    if (columns.isEmpty())
        return;
    const int first = rowAt(0);
    if (first < 0)
        return;
    int last = rowAt(viewport()->height() - 1);
    if (last < 0)
        last = m_model->rowCount() - 1;
    for (int row = first; row <= last; ++row)
        for (int col : std::as_const(columns)) {
            const QModelIndex cell = m_model->index(row, col);
            const QRect r = editButtonRect(cell);
            if (!r.isEmpty())
                paintEditButton(p, r, m_columns[size_t(col)]->shownButtonStyle());
        }
}

void DataGrid::mousePressEvent(QMouseEvent *e)
{
    const QModelIndex at = indexAt(e->position().toPoint());
    m_buttonCell = QPersistentModelIndex();
    m_pressedCell = e->button() == Qt::LeftButton ? QPersistentModelIndex(at) : QPersistentModelIndex();
    if (e->button() == Qt::LeftButton && editButtonRect(at).contains(e->position().toPoint())) {
        // pressed on release: a list or calendar opened now would take the
        // release outside itself for a click that closes it
        e->accept();
        m_buttonCell = at;
        return;
    }
    QTableView::mousePressEvent(e);
}

void DataGrid::mouseReleaseEvent(QMouseEvent *e)
{
    const QPoint pos = e->position().toPoint();
    if (m_buttonCell.isValid() && e->button() == Qt::LeftButton) {
        const QModelIndex cell = m_buttonCell;
        m_buttonCell = QPersistentModelIndex();
        e->accept();
        if (editButtonRect(cell).contains(pos))
            clickEditButton(cell);
        return;
    }
    const QModelIndex pressed = m_pressedCell;
    m_pressedCell = QPersistentModelIndex();
    QPointer<DataGrid> self(this);
    QTableView::mouseReleaseEvent(e); // the window's click handlers run here
    if (!self || e->button() != Qt::LeftButton || !pressed.isValid() || !m_ds)
        return;
    if (m_rowSelectOnClick && indexAt(pos) == pressed && currentIndex().row() == pressed.row()
        && m_ds->currentRow() == pressed.row() && selectionModel()) {
        m_clickedRowSelected = true;
        setSelectionBehavior(SelectRows);
        selectionModel()->select(currentIndex(), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }
    if (!m_readOnly)
        return;
    // the click stayed on the cell, the cursor moved there, and no handler
    // took the focus elsewhere
    const QWidget *focus = window()->focusWidget();
    if (indexAt(pos) == pressed && currentIndex() == pressed && m_ds->currentRow() == pressed.row()
        && (focus == this || isAncestorOf(focus)))
        openCellTextEditor();
}

bool DataGrid::edit(const QModelIndex &index, EditTrigger trigger, QEvent *event)
{
    // A click on the cell already selected (any cell of a selected row) opens
    // its editor only when no double click follows. Qt waits for that with a
    // timer of its own and refuses every key typed meanwhile, so the text
    // typed right after the click was lost. The grid waits itself: a key
    // typed meanwhile opens the editor with it, a double click opens it.
    const EditTrigger last = m_lastEditTrigger;
    m_lastEditTrigger = trigger;
    if (trigger == SelectedClicked) {
        // the release after a double click, or an editor open already
        if (last == DoubleClicked || state() == EditingState || !(editTriggers() & SelectedClicked)
            || !index.isValid() || !(model()->flags(index) & Qt::ItemIsEditable))
            return false;
        m_clickEditCell = index;
        m_clickEditTimer.start(QApplication::doubleClickInterval());
        return true;
    }
    m_clickEditTimer.stop();
    m_clickEditCell = QPersistentModelIndex();
    const bool opened = QTableView::edit(index, trigger, event);
    if (opened)
        fitEditorBesideButton();
    return opened;
}

void DataGrid::updateEditorGeometries()
{
    QTableView::updateEditorGeometries();
    fitEditorBesideButton();
    placeCellTextEditor();
}

void DataGrid::fitEditorBesideButton()
{
    QWidget *editor = openEditor();
    const QRect button = editButtonRect(currentIndex());
    // a pick list's editor has its own arrow, which stands for the button
    if (!editor || button.isEmpty() || qobject_cast<QComboBox *>(editor))
        return;
    QRect g = editor->geometry();
    if (g.right() >= button.left())
        g.setRight(button.left() - 1);
    editor->setGeometry(g);
}

void DataGrid::clickEditButton(const QModelIndex &cell)
{
    if (!showsEditButton(cell))
        return;
    if (currentIndex() != cell) {
        setCurrentIndex(cell);
        // a line the move could not post keeps the cursor
        if (currentIndex() != cell || !m_ds || m_ds->currentRow() != cell.row())
            return;
    }
    clickEditButton();
}

void DataGrid::clickEditButton()
{
    const QModelIndex cell = currentIndex();
    if (!showsEditButton(cell))
        return;
    DataGridColumn *c = column(cell.column());
    if (const std::function<void()> action = c->editButtonAction()) {
        if (commitEditor())
            action();
        return;
    }
    if (!c->pickList().isEmpty()) {
        dropDownPickList();
        return;
    }
    const Field *f = c->field();
    if (!f || (f->type() != FieldType::Date && f->type() != FieldType::DateTime) || !commitEditor())
        return;
    const QVariant v = m_ds ? m_ds->valueAt(cell.row(), m_ds->fieldIndex(f->name())) : QVariant();
    const QDate stored = v.typeId() == QMetaType::QDateTime ? v.toDateTime().date() : v.toDate();
    dropDownCalendar(cell, stored.isValid() ? stored : QDate::currentDate(), [this, cell](const QDate &d) {
        if (m_model && cell.isValid())
            m_model->setData(cell, d.toString(QStringLiteral("yyyy-MM-dd")), Qt::EditRole);
    });
}

void DataGrid::dropDownPickList()
{
    const QModelIndex cell = currentIndex();
    if (!cell.isValid() || cell.column() >= columnCount())
        return;
    const QStringList items = column(cell.column())->pickList();
    auto *combo = qobject_cast<QComboBox *>(openEditor());
    bool current = combo && combo->count() == items.size();
    for (int i = 0; current && i < items.size(); ++i)
        current = combo->itemText(i) == items[i];
    if (!current) {
        // the editor was made on another list (or none): open it anew on this one
        if (!commitEditor())
            return;
        edit(cell);
        combo = qobject_cast<QComboBox *>(openEditor());
    }
    if (!combo)
        return;
    combo->setFocus();
    combo->showPopup();
}

QCalendarWidget *DataGrid::calendar() const
{
    return qobject_cast<QCalendarWidget *>(m_calendar.data());
}

QCalendarWidget *DataGrid::dropDownCalendar(const QModelIndex &cell, const QDate &start,
                                            std::function<void(const QDate &)> picked)
{
    if (m_calendar)
        m_calendar->close();
    auto *cal = new QCalendarWidget(this);
    cal->setObjectName(QStringLiteral("gridCalendar"));
    cal->setWindowFlags(Qt::Popup);
    cal->setAttribute(Qt::WA_DeleteOnClose);
    cal->setSelectedDate(start);
    m_calendar = cal;
    // a double click is a click and an activation: the day is taken once
    auto take = [cal, picked = std::move(picked)](const QDate &d) {
        if (!cal->isVisible())
            return;
        cal->close();
        if (picked)
            picked(d);
    };
    connect(cal, &QCalendarWidget::clicked, this, take);
    connect(cal, &QCalendarWidget::activated, this, take);
    cal->adjustSize();
    QPoint at = viewport()->mapToGlobal(visualRect(cell).bottomLeft() + QPoint(0, 1));
    if (const QScreen *screen = this->screen()) {
        const QRect area = screen->availableGeometry();
        at.setX(qBound(area.left(), at.x(), qMax(area.left(), area.right() - cal->width())));
        if (at.y() + cal->height() > area.bottom()) // no room below: above the cell
            at.setY(qMax(area.top(), viewport()->mapToGlobal(visualRect(cell).topLeft()).y() - cal->height()));
    }
    cal->move(at);
    cal->show();
    cal->setFocus();
    return cal;
}

// --- posting the line being typed -------------------------------------------------

void DataGrid::setLinePost(std::function<void()> post) { m_linePost = std::move(post); }

bool DataGrid::postsLineOnExit() const
{
    return m_postsOnExit && !m_readOnly && m_ds && (m_linePost || m_ds->beforePost);
}

void DataGrid::postLine()
{
    // a refused cell's line waits for its editor
    if (m_postingLine || !m_ds || !m_ds->isEditing() || RefusedCell::pending(this))
        return;
    m_postingLine = true;
    const auto done = qScopeGuard([this] { m_postingLine = false; });
    if (m_linePost) {
        m_linePost();
        return;
    }
    try {
        m_ds->post();
    } catch (const DatasetError &e) {
        showError(e.message, this);
    } catch (const std::exception &e) { // from a hook: the line stays in edit
        qWarning("line post failed: %s", e.what());
        showError(QString::fromUtf8(e.what()), this);
    }
}

// --- frozen columns -----------------------------------------------------------
//
// Frozen columns stay at the left while the others scroll by whole columns:
// scrolling hides the first unfrozen columns in the view (not in the column
// list), so no scrolled cell ever lies under a frozen one, and a frozen cell
// is edited, selected and painted as any other. The view's own horizontal
// offset stays 0 then; the grid's column bar stands in for its scroll bar,
// its value the number of unfrozen columns scrolled off.

void DataGrid::setFrozenColumns(int n)
{
    n = qMax(0, n);
    if (n > 0 && m_frozen == 0)
        horizontalScrollBar()->setValue(0); // back to no pixel offset before scrolling by columns
    m_frozen = n;
    if (!scrollsByColumn())
        m_scrolledOff = 0;
    applyColumnGeometry();
    updateGeometries();
}

int DataGrid::frozenCount() const { return qMin(m_frozen, int(visibleColumns().size())); }

bool DataGrid::scrollsByColumn() const { return frozenCount() > 0; }

int DataGrid::frozenWidth() const
{
    const QList<DataGridColumn *> vis = visibleColumns();
    int width = 0;
    for (int i = 0; i < frozenCount(); ++i)
        width += vis[i]->m_width;
    return width;
}

bool DataGrid::shownInView(int col) const
{
    const DataGridColumn *c = m_columns[size_t(col)].get();
    if (!c->m_visible)
        return false;
    if (!scrollsByColumn() || m_scrolledOff <= 0)
        return true;
    const int pos = int(visibleColumns().indexOf(const_cast<DataGridColumn *>(c)));
    const int n = frozenCount();
    return pos < n || pos - n >= m_scrolledOff;
}

int DataGrid::columnsToScrollOff(int viewportWidth) const
{
    if (!scrollsByColumn())
        return 0;
    // the fewest columns to scroll off before the rest fits beside the frozen ones
    const QList<DataGridColumn *> vis = visibleColumns();
    const int n = frozenCount();
    const int room = viewportWidth - frozenWidth();
    int rest = 0;
    for (int i = n; i < vis.size(); ++i)
        rest += vis[i]->m_width;
    int most = 0;
    for (int i = n; i < vis.size() - 1 && rest > room; ++i, ++most)
        rest -= vis[i]->m_width;
    return most;
}

void DataGrid::updateColumnBar()
{
    if (!m_columnBar)
        return;
    const int most = columnsToScrollOff(viewport()->width());
    {
        QSignalBlocker block(m_columnBar);
        m_columnBar->setRange(0, most);
        m_columnBar->setPageStep(qMax(1, visibleColumnCount() - frozenCount() - most));
        m_columnBar->setValue(m_scrolledOff);
    }
    if (m_columnBar->value() != m_scrolledOff) { // the range shrank
        m_scrolledOff = m_columnBar->value();
        applyColumnGeometry();
        return;
    }
    // whether the bar is shown is the layout's choice (see updateGeometries)
    if (!m_inGeometry && (most > 0) != m_columnBar->isVisibleTo(this))
        updateGeometries();
}

void DataGrid::scrollToColumn(int col)
{
    if (!scrollsByColumn() || col < 0 || col >= columnCount())
        return;
    const QList<DataGridColumn *> vis = visibleColumns();
    const int n = frozenCount();
    const int pos = int(vis.indexOf(m_columns[size_t(col)].get()));
    if (pos < n)
        return; // frozen columns never move
    const int unfrozen = pos - n;
    int first = m_scrolledOff;
    if (unfrozen < first) {
        first = unfrozen;
    } else {
        const int room = viewport()->width() - frozenWidth();
        int right = 0;
        for (int i = first; i <= unfrozen; ++i)
            right += vis[n + i]->m_width;
        while (first < unfrozen && right > room)
            right -= vis[n + first++]->m_width;
    }
    m_columnBar->setValue(first);
}

QModelIndex DataGrid::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers)
{
    const QModelIndex current = currentIndex();
    if (scrollsByColumn() && current.isValid()
        && (action == MoveLeft || action == MoveRight || action == MoveNext || action == MovePrevious)) {
        // the neighbour in the column list, scrolled off or not (the view skips hidden ones)
        const QList<DataGridColumn *> vis = visibleColumns();
        const int pos = int(vis.indexOf(m_columns[size_t(current.column())].get()));
        const int step = action == MoveLeft || action == MovePrevious ? -1 : 1;
        if (pos >= 0 && pos + step >= 0 && pos + step < vis.size())
            return m_model->index(current.row(), vis[pos + step]->index());
    }
    return QTableView::moveCursor(action, modifiers);
}

void DataGrid::scrollTo(const QModelIndex &index, ScrollHint hint)
{
    if (!scrollsByColumn() || !index.isValid() || !m_model) {
        QTableView::scrollTo(index, hint);
    } else {
        // rows through the first frozen cell of the row (it never moves sideways),
        // columns by the column bar
        QTableView::scrollTo(m_model->index(index.row(), visibleColumns().first()->index()), hint);
        scrollToColumn(index.column());
    }
    if (!index.isValid() || hint != EnsureVisible || verticalScrollMode() != ScrollPerItem)
        return;
    // The table view measures the rows against the row header, whose size
    // lags behind the grid's (hidden, or laid out before the footer's
    // margin): the row it scrolled to could stay below the grid. The rows
    // scroll by whole rows as the grid's range counts them (updateGeometries).
    QScrollBar *bar = verticalScrollBar();
    const int row = index.row();
    const int fit = qMax(1, viewport()->height() / qMax(1, m_rowHeight));
    int first = bar->value();
    if (row < first)
        first = row;
    else if (row >= first + fit)
        first = row - fit + 1;
    if (first > bar->maximum())
        updateGeometries(); // rows added that the range does not count yet
    bar->setValue(first);
    alignRowOffset();
}

// --- geometry ------------------------------------------------------------------

// The layout of the grid: header, viewport, footer rows, the column bar and
// the scroll bars. Qt's own choice of scroll bars follows their ranges through
// queued signals and posted layout requests, one step behind the viewport the
// ranges were computed for; with the footer's margin taken off the viewport
// after the table view's own layout, that choice could flip back and forth for
// ever (a scroll bar shown makes the rows fit, hidden makes them overflow).
// So the grid chooses its bars itself, from its own size alone: the fewest
// bars that leave room for what they do not show. Showing a bar only takes
// room, so starting from none and adding what is missing reaches that choice
// in at most three steps, and the same size always gives the same choice. The
// bars' policies then say exactly that, the ranges agree with it, and a
// layout request that follows finds everything in place.

int DataGrid::scrollBarRoom(Qt::Orientation o) const
{
    QStyleOption opt;
    opt.initFrom(this);
    const int overlap = style()->pixelMetric(QStyle::PM_ScrollView_ScrollBarOverlap, &opt, this);
    int room = 0;
    if (overlap == 0) // a bar drawn over the viewport takes no room from it
        room = o == Qt::Vertical ? verticalScrollBar()->sizeHint().width() : horizontalScrollBar()->sizeHint().height();
    if (frameStyle() != NoFrame && style()->styleHint(QStyle::SH_ScrollView_FrameOnlyAroundContents, &opt, this))
        room += style()->pixelMetric(QStyle::PM_ScrollView_ScrollBarSpacing, &opt, this) + overlap;
    return room;
}

DataGrid::Bars DataGrid::settledBars() const
{
    // the viewport without any bar: the frame, the header and the footer off the grid's size
    auto headerExtent = [](const QHeaderView *h, bool height) {
        if (h->isHidden())
            return 0;
        return height ? qMin(qMax(h->minimumHeight(), h->sizeHint().height()), h->maximumHeight())
                      : qMin(qMax(h->minimumWidth(), h->sizeHint().width()), h->maximumWidth());
    };
    const int frame = 2 * frameWidth();
    const int width = this->width() - frame - headerExtent(verticalHeader(), false);
    const int height = this->height() - frame - headerExtent(horizontalHeader(), true) - footerHeight();
    const int rows = m_model ? m_model->rowCount() : 0;
    const bool byColumn = scrollsByColumn();
    const int columnsRoom = byColumn ? m_columnBar->sizeHint().height() : scrollBarRoom(Qt::Horizontal);
    Bars bars;
    for (int step = 0; step < 3; ++step) {
        const int w = width - (bars.rows ? scrollBarRoom(Qt::Vertical) : 0);
        const int h = height - (bars.columns ? columnsRoom : 0);
        const bool rowsOver = verticalScrollMode() == ScrollPerItem ? rows > qMax(1, h / qMax(1, m_rowHeight))
                                                                     : verticalHeader()->length() > h;
        const bool columnsOver = byColumn ? columnsToScrollOff(w) > 0 : horizontalHeader()->length() > w;
        if (rowsOver == bars.rows && columnsOver == bars.columns)
            break;
        bars.rows = bars.rows || rowsOver;
        bars.columns = bars.columns || columnsOver;
    }
    return bars;
}

int DataGrid::footerHeight() const { return m_footerRows > 0 ? m_footerRows * (m_rowHeight + 1) : 0; }

void DataGrid::updateGeometries()
{
    // setting margins and policies resizes the viewport, which comes back here
    if (m_inGeometry)
        return;
    m_inGeometry = true;
    const Bars bars = settledBars();
    const bool byColumn = scrollsByColumn();
    const auto policy = [](bool on) { return on ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff; };
    if (verticalScrollBarPolicy() != policy(bars.rows))
        setVerticalScrollBarPolicy(policy(bars.rows));
    if (horizontalScrollBarPolicy() != policy(bars.columns && !byColumn))
        setHorizontalScrollBarPolicy(policy(bars.columns && !byColumn));
    if (m_columnBar->isVisibleTo(this) != (bars.columns && byColumn))
        m_columnBar->setVisible(bars.columns && byColumn);
    QTableView::updateGeometries(); // the header and its margin; ranges we set again below
    const int fh = footerHeight();
    const int bar = bars.columns && byColumn ? m_columnBar->sizeHint().height() : 0;
    const QMargins m = viewportMargins();
    if (m.bottom() != fh + bar)
        setViewportMargins(m.left(), m.top(), m.right(), fh + bar);
    // the ranges for the viewport as it now stands (the base computed them
    // without the footer's margin); rows are all one height
    const QSize vp = viewport()->size();
    if (m_model && verticalScrollMode() == ScrollPerItem) {
        const int fit = qMax(1, vp.height() / qMax(1, m_rowHeight));
        const int rows = m_model->rowCount();
        QScrollBar *vbar = verticalScrollBar();
        const int first = vbar->value();
        vbar->setRange(0, qMax(0, rows - fit));
        vbar->setPageStep(fit);
        // A viewport that shrinks (a window manager's late resize, footer
        // rows or the column bar taking room) keeps the current row in view
        // when it was: the rows scroll up under it, as far as it takes.
        const int row = currentIndex().isValid() ? currentIndex().row() : -1;
        if (fit < m_rowsInView && row >= first && row < first + m_rowsInView && row >= first + fit)
            vbar->setValue(row - fit + 1);
        m_rowsInView = fit;
    }
    if (byColumn) {
        horizontalScrollBar()->setRange(0, 0); // the column bar scrolls instead
    } else if (horizontalScrollMode() == ScrollPerPixel) {
        horizontalScrollBar()->setRange(0, qMax(0, horizontalHeader()->length() - vp.width()));
        horizontalScrollBar()->setPageStep(vp.width());
    }
    updateColumnBar();
    alignRowOffset();
    const QRect vg = viewport()->geometry();
    m_footer->setGeometry(vg.left(), vg.bottom() + 1, vg.width(), fh);
    if (bar > 0)
        m_columnBar->setGeometry(vg.left(), vg.bottom() + 1 + fh, vg.width(), bar);
    m_inGeometry = false;
}

// Scrolled to the end of its range, the table view aligns the last row with
// the bottom of the row header's viewport; a hidden row header (most grids)
// keeps the size it had when it was hidden, so the rows were shifted by the
// difference and the last ones fell below the grid (the counter's 29th line
// at 1024 × 768). The rows scroll by whole rows: the first row shown is the
// one the scroll bar names, and our range (updateGeometries) lets the last
// row stand whole above the footer.
void DataGrid::alignRowOffset()
{
    QHeaderView *vh = verticalHeader();
    if (verticalScrollMode() != ScrollPerItem || vh->count() == 0)
        return;
    const int first = qBound(0, verticalScrollBar()->value(), vh->count() - 1);
    const int want = vh->sectionPosition(vh->logicalIndex(first));
    if (vh->offset() == want)
        return;
    vh->setOffset(want);
    viewport()->update();
    updateEditorGeometries();
}

void DataGrid::showEvent(QShowEvent *e)
{
    QTableView::showEvent(e);
    if (m_shown)
        return;
    // a grid opens on its first column, whatever the cursor was scrolled to
    // while the window was built
    m_shown = true;
    horizontalScrollBar()->setValue(0);
    m_columnBar->setValue(0);
}

void DataGrid::wheelEvent(QWheelEvent *e)
{
    const QPoint delta = e->angleDelta();
    if (scrollsByColumn() && qAbs(delta.x()) > qAbs(delta.y())) {
        QCoreApplication::sendEvent(m_columnBar, e);
        return;
    }
    QTableView::wheelEvent(e);
}

void DataGrid::paintEvent(QPaintEvent *e)
{
    QTableView::paintEvent(e);
    QPainter p(viewport());
    paintEditButtons(p);
    if (!scrollsByColumn())
        return;
    // the edge of the frozen columns
    p.setPen(palette().color(QPalette::Dark));
    const int x = frozenWidth() - 1;
    p.drawLine(x, 0, x, viewport()->height());
}

void DataGrid::resizeEvent(QResizeEvent *e)
{
    QTableView::resizeEvent(e);
    updateGeometries();
}

void DataGrid::scrollContentsBy(int dx, int dy)
{
    if (dx && scrollsByColumn()) {
        // scrolling by columns: the view's own offset stays 0 (its scroll bar
        // is hidden, but scrolling to a cell or dragging a selection moves it)
        dx = 0;
        if (horizontalScrollBar()->value() != 0)
            horizontalScrollBar()->setValue(0); // comes back here
        if (m_header->offset() != 0) {
            m_header->setOffset(0);
            viewport()->update();
        }
    }
    if (dx || dy)
        QTableView::scrollContentsBy(dx, dy);
    if (dx)
        m_footer->update();
    if (dy)
        alignRowOffset();
}

// --- footers ------------------------------------------------------------------

void DataGrid::setFooterRowCount(int n)
{
    m_footerRows = qMax(0, n);
    m_footer->setVisible(m_footerRows > 0);
    updateGeometries();
    footersChanged();
}

void DataGrid::footersChanged()
{
    fitColumnsToFooters();
    m_footer->update();
    if (!m_ds || !m_ds->canFetchMore())
        return;
    for (const auto &c : m_columns)
        for (const FooterCell &fc : c->m_footers)
            if (fc.kind == FooterCell::RecordCount || fc.kind == FooterCell::Sum) {
                scheduleBackgroundFetch();
                return;
            }
}

void DataGrid::scheduleBackgroundFetch()
{
    if (!m_fetchTimer.isActive())
        m_fetchTimer.start();
}

void DataGrid::backgroundFetch()
{
    if (!m_ds || !m_ds->canFetchMore())
        return;
    m_ds->fetchMore(5000); // a slice short enough to keep the window responsive
    if (m_ds->canFetchMore())
        m_fetchTimer.start();
    else
        fitColumnsToFooters(); // the totals over every row are known now
    m_footer->update();
}

void DataGrid::fitColumnsToFooters()
{
    constexpr int kPadding = 8; // the footer cell's margins (3 each side) and its line
    if (!m_ds || m_footerRows == 0)
        return;
    bool widened = false;
    for (int i = 0; i < columnCount(); ++i) {
        DataGridColumn *c = m_columns[size_t(i)].get();
        if (!c->m_visible)
            continue;
        for (int k = 0; k < qMin(int(c->m_footers.size()), m_footerRows); ++k) {
            const FooterCell &fc = c->m_footers.at(k);
            if (fc.kind != FooterCell::Sum && fc.kind != FooterCell::RecordCount)
                continue;
            // a total still loading is measured once it is known (backgroundFetch)
            const QString text = footerText(i, k, false);
            if (text.isEmpty())
                continue;
            QFont f = m_footer->font();
            f.setBold(fc.bold);
            const int need = QFontMetrics(f).horizontalAdvance(text) + kPadding;
            if (need > c->m_width) {
                c->m_width = need;
                widened = true;
            }
        }
    }
    if (widened)
        applyColumnGeometry();
}

void DataGrid::fetchAll()
{
    if (m_ds)
        m_ds->fetchAll();
}

QString DataGrid::footerText(int col, int k) { return footerText(col, k, true); }

QString DataGrid::footerText(int col, int k, bool complete)
{
    if (col < 0 || col >= columnCount() || k < 0 || k >= m_footerRows)
        return {};
    const DataGridColumn *c = m_columns[size_t(col)].get();
    if (k >= c->m_footers.size())
        return {};
    const FooterCell &fc = c->m_footers.at(k);
    switch (fc.kind) {
    case FooterCell::None:
        return {};
    case FooterCell::StaticText:
        return fc.text;
    case FooterCell::RecordCount:
    case FooterCell::Sum:
        break;
    }
    if (!m_ds || !m_ds->isOpen())
        return {};
    if (m_ds->canFetchMore()) {
        if (!complete) {
            const_cast<DataGrid *>(this)->scheduleBackgroundFetch();
            return {};
        }
        m_ds->fetchAll();
    }
    if (fc.kind == FooterCell::RecordCount)
        return fc.text.isEmpty() ? QString::number(m_ds->recordCount())
                                 : fc.text + QLatin1Char(':') + QString::number(m_ds->recordCount());
    Field *f = m_ds->field(c->m_field);
    if (!f)
        return {};
    const double total = m_ds->sum(c->m_field);
    QString mask = fc.displayFormat;
    if (mask.isEmpty())
        mask = c->m_displayFormat;
    if (mask.isEmpty())
        mask = f->displayFormat();
    if (mask.isEmpty())
        return Field::plainNumber(total);
    return formatFloat(mask, total);
}

// --- sorting ------------------------------------------------------------------

void DataGrid::toggleSortMarker(int col, bool add)
{
    if (col < 0 || col >= columnCount())
        return;
    DataGridColumn *c = m_columns[size_t(col)].get();
    const DataGridColumn::SortMarker next = c->m_sort == DataGridColumn::Ascending ? DataGridColumn::Descending : DataGridColumn::Ascending;
    if (!add) {
        for (const auto &o : m_columns)
            if (o.get() != c)
                o->m_sort = DataGridColumn::NoSort;
        m_sortOrder.clear();
    }
    c->m_sort = next;
    if (!m_sortOrder.contains(c))
        m_sortOrder.append(c);
    m_header->viewport()->update();
    if (m_sortLocal)
        applySort();
    emit sortMarkingChanged();
}

void DataGrid::clearSortMarkers()
{
    for (const auto &o : m_columns)
        o->m_sort = DataGridColumn::NoSort;
    m_sortOrder.clear();
    m_header->viewport()->update();
}

QList<DataGridColumn *> DataGrid::sortMarkedColumns() const
{
    QList<DataGridColumn *> out;
    for (DataGridColumn *c : m_sortOrder)
        if (c->m_sort != DataGridColumn::NoSort)
            out.append(c);
    return out;
}

QString DataGrid::sortText() const
{
    QStringList parts;
    for (DataGridColumn *c : sortMarkedColumns())
        parts << (c->m_sort == DataGridColumn::Descending ? c->m_field + QStringLiteral(" DESC") : c->m_field);
    return parts.join(QStringLiteral(", "));
}

void DataGrid::applySort()
{
    if (!m_ds || !m_ds->isOpen())
        return;
    try {
        m_ds->setSort(sortText());
    } catch (const DatasetError &e) {
        showError(e.message, this);
    }
}

// --- cells and cursor -------------------------------------------------------------

QString DataGrid::cellText(int row, int col) const
{
    if (!m_model)
        return {};
    const QModelIndex i = m_model->index(row, col);
    if (i.isValid())
        return m_model->data(i, Qt::DisplayRole).toString();
    // rows beyond what the view was told about yet
    if (!m_ds || col < 0 || col >= columnCount())
        return {};
    const DataGridColumn *c = m_columns[size_t(col)].get();
    const int fi = m_ds->fieldIndex(c->m_field);
    if (fi < 0)
        return {};
    const Field *f = m_ds->fieldAt(fi);
    if (!c->m_displayFormat.isEmpty() && isNumeric(f->type())) {
        const QVariant v = m_ds->valueAt(row, fi);
        return v.isNull() ? QString() : formatFloat(c->m_displayFormat, v.toDouble());
    }
    return m_ds->textAt(row, fi);
}

int DataGrid::currentColumnIndex() const { return currentIndex().isValid() ? currentIndex().column() : -1; }

void DataGrid::setCurrentColumn(int col)
{
    if (!m_model || !m_ds || col < 0 || col >= columnCount())
        return;
    const int row = qMax(0, m_ds->currentRow());
    if (row < m_model->rowCount())
        setCurrentIndex(m_model->index(row, col));
}

void DataGrid::syncFromDataset()
{
    if (!m_model || !m_ds || m_syncing)
        return;
    const int row = m_ds->currentRow();
    if (row < 0 || row >= m_model->rowCount())
        return;
    int col = currentIndex().isValid() ? currentIndex().column() : -1;
    if (col < 0 || col >= columnCount() || !m_columns[size_t(col)]->m_visible) { // a scrolled-off column stays current
        const QList<DataGridColumn *> vis = visibleColumns();
        col = vis.isEmpty() ? -1 : vis.first()->index();
    }
    if (col < 0)
        return;
    const QModelIndex want = m_model->index(row, col);
    if (currentIndex() != want) {
        m_syncing = true;
        selectionModel()->setCurrentIndex(want, QItemSelectionModel::ClearAndSelect
                                                    | (selectionBehavior() == SelectRows ? QItemSelectionModel::Rows
                                                                                         : QItemSelectionModel::NoUpdate));
        m_syncing = false;
    }
    // a row clicked stays under the pointer, as the view scrolls nothing on a press
    if (QGuiApplication::mouseButtons() != Qt::NoButton)
        return;
    // the row the window moved to (a line appended, a line removed, a find)
    // is the row the operator sees: the next key or 删行 acts on it
    scrollTo(want);
}

void DataGrid::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    if (m_textEditor && current != m_textCell)
        closeCellTextEditor();
    QTableView::currentChanged(current, previous);
    if (m_rowHighlight && current.row() != previous.row())
        viewport()->update(); // the tint leaves one row for another
    if (m_syncing || !m_ds)
        return;
    // the cursor goes back to a refused cell: the line waits, the row stays
    const bool refusedCellPending = RefusedCell::pending(this);
    if (current.isValid() && previous.isValid() && current.column() != previous.column()) {
        emit columnExited(previous.column());
        // within the line: the move below posts when the row changes
        if (m_ds && current.row() == m_ds->currentRow() && postsLineOnExit() && !refusedCellPending
            && !m_postingLine) {
            RefusedCell *refused = RefusedCell::of(this);
            const bool typedHere = refused->typedWas(previous);
            const QVariant before = refused->typedBefore();
            postLine();
            // a line refused as the cell just typed into was left: the cursor
            // goes back there, the refused value selected; Esc puts back the
            // value it held before
            if (typedHere && m_ds && m_ds->isEditing() && m_ds->currentRow() == previous.row()
                && !windowGoingAway(this)) {
                refused->keep(previous, previous.data(Qt::EditRole).toString(), before);
                refused->reopenSoon();
            }
        }
        if (!m_ds)
            return;
    }
    if (!current.isValid() || current.row() == m_ds->currentRow() || refusedCellPending)
        return;
    // the move posts the line; its refusal's message takes the focus, which
    // must not post the line a second time
    const bool posting = m_postingLine;
    m_postingLine = true;
    const auto done = qScopeGuard([this, posting] { m_postingLine = posting; });
    try {
        m_ds->moveTo(current.row());
    } catch (const DatasetError &e) {
        // the row could not be posted: stay on it
        showError(e.message, this);
        QTimer::singleShot(0, this, [this, previous] {
            if (previous.isValid() && m_model && previous.row() < m_model->rowCount()) {
                m_syncing = true;
                setCurrentIndex(previous);
                m_syncing = false;
            }
        });
    }
}

// --- events -------------------------------------------------------------------

void DataGrid::keyPressEvent(QKeyEvent *e)
{
    e->ignore();
    emit keyDown(e);
    if (e->isAccepted())
        return;
    e->accept();
    if (e->matches(QKeySequence::Find)) {
        showFindDialog();
        return;
    }
    if (e->matches(QKeySequence::Copy)) {
        copyCellText();
        return;
    }
    if (m_ds && e->key() == Qt::Key_Escape && state() != EditingState && m_ds->isEditing()) {
        m_ds->cancel();
        return;
    }
    if (m_ds && m_allowInsert && !m_readOnly && m_ds->isOpen()) {
        try {
            if (e->key() == Qt::Key_Insert && e->modifiers() == Qt::NoModifier) {
                m_ds->insert();
                return;
            }
            if (e->key() == Qt::Key_Down && e->modifiers() == Qt::NoModifier
                && (m_ds->currentRow() < 0 || m_ds->currentRow() == m_ds->recordCount() - 1)
                && m_ds->state() != Dataset::Insert) {
                m_ds->append();
                return;
            }
        } catch (const DatasetError &err) {
            showError(err.message, this);
            return;
        }
    }
    QTableView::keyPressEvent(e);
}

void DataGrid::focusOutEvent(QFocusEvent *e) { QTableView::focusOutEvent(e); }

void DataGrid::mouseDoubleClickEvent(QMouseEvent *e)
{
    // the second click on a button is no double click on its cell
    if (editButtonRect(indexAt(e->position().toPoint())).contains(e->position().toPoint())) {
        e->accept();
        return;
    }
    // a double click acts on its row (a picker takes it and may stay open):
    // the read-only editor its first click opened leaves the cell
    closeCellTextEditor();
    QTableView::mouseDoubleClickEvent(e);
    const QModelIndex i = indexAt(e->position().toPoint());
    if (i.isValid())
        emit doubleClickedRow(i.row());
}

bool DataGrid::viewportEvent(QEvent *e)
{
    if (e->type() == QEvent::ToolTip) {
        auto *he = static_cast<QHelpEvent *>(e);
        const QModelIndex i = indexAt(he->pos());
        if (i.isValid() && i.column() < columnCount()) {
            const QString text = cellText(i.row(), i.column());
            if (cellTextCut(i, text)) {
                QToolTip::showText(he->globalPos(), text, viewport(), visualRect(i));
                return true;
            }
        }
        QToolTip::hideText();
        return true;
    }
    return QTableView::viewportEvent(e);
}

bool DataGrid::cellTextCut(const QModelIndex &index, const QString &text) const
{
    if (text.isEmpty())
        return false;
    const bool number = (m_model->data(index, Qt::TextAlignmentRole).value<Qt::Alignment>() & Qt::AlignRight)
                        && isNumberText(text);
    if (!number) // a cut text tells itself only in columns that ask for it
        return m_columns[size_t(index.column())]->m_toolTips
               && fontMetrics().horizontalAdvance(text) > columnWidth(index.column()) - 6;
    QStyleOptionViewItem item;
    initViewItemOption(&item);
    item.rect = visualRect(index);
    item.text = text;
    item.features |= QStyleOptionViewItem::HasDisplay;
    item.displayAlignment = Qt::AlignRight | Qt::AlignVCenter;
    // a window's delegate may draw the cell bold: measure the wider of the two
    QFont bold = font();
    bold.setBold(true);
    return QFontMetrics(bold).horizontalAdvance(text) > cellTextWidth(style(), item, this);
}

// --- find ---------------------------------------------------------------------

void DataGrid::showFindDialog()
{
    GridFindDialog dlg(this);
    showModal(&dlg);
}

bool DataGrid::findNext(const QString &text, int col, bool wholeCell, bool caseSensitive, bool forward)
{
    if (!m_ds || text.isEmpty())
        return false;
    fetchAll();
    const int rows = m_ds->recordCount();
    QList<int> cols;
    if (col >= 0)
        cols << col;
    else
        for (DataGridColumn *c : visibleColumns())
            cols << c->index();
    const Qt::CaseSensitivity cs = caseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive;
    const int start = m_ds->currentRow();
    const int curCol = currentColumnIndex();
    // continue after the current cell in the current row, then row by row
    for (int row = start, step = 0; row >= 0 && row < rows; row += forward ? 1 : -1, ++step) {
        QList<int> order = cols;
        if (!forward)
            std::reverse(order.begin(), order.end());
        for (int c : order) {
            if (step == 0) {
                const int pc = int(cols.indexOf(curCol));
                const int pi = int(cols.indexOf(c));
                if (pc >= 0 && (forward ? pi <= pc : pi >= pc))
                    continue;
            }
            const QString cell = cellText(row, c);
            const bool hit = wholeCell ? cell.compare(text, cs) == 0 : cell.contains(text, cs);
            if (hit) {
                m_ds->moveTo(row);
                setCurrentColumn(c);
                return true;
            }
        }
    }
    return false;
}

} // namespace qv
