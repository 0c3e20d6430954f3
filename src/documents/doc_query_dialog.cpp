/*
 * Turns a table of configured rows into boxes on a dialog and, on 确定, into one SQL statement with
 * bound values that goes to a callback. The constructor builds the boxes and files them in m_boxes
 * by name, which is how later steps find them; the attribute rows are kept apart.
 * SpeedButton1Click calls statement, which has buildConditions pass one SqlWhere through
 * rowCondition row by row; a false on the way stops the run before the callback. Picker buttons
 * fill boxes and, for departments and categories, also keep a code in m_codes. runListQuery reuses
 * one dialog per list window and reports whether a query ran.
 */
#include "documents/doc_query_dialog.h"
#include "platform/ui/aqua_box.h"
#include "platform/ui/box_order.h"

#include "documents/doc_running.h"
#include "goods/goods_conditions.h"
#include "goods/sp_sp_tssx_find.h"
#include "goods/sp_spselect.h"
#include "partners/sp_ry.h"
#include "partners/sp_wldw.h"
#include "platform/core/messages.h"
#include "platform/db/db.h"
#include "platform/ui/combo_drop_down.h"
#include "registers/sp_bm.h"
#include "registers/sp_ck.h"
#include "registers/sp_fl.h"
#include "shell/checked_date_edit.h"
#include "shell/cur_sz.h"
#include "shell/name_list_condition.h"
#include "shell/pickers.h"
#include "shell/query_helpers.h"
#include "shell/sp_main.h"
#include "shell/sql_where.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace qv::docs {

namespace {

// A line of the document meets the test: %1 lines, %2 header table, %3 the test.
const QString kLineTest = QStringLiteral("exists (select 1 from %1 as l where l.djbh = %2.djbh and %3)");
// The attribute rows over the lines and their goods: %1 lines, %2 header table, %3 the rows' condition.
const QString kAttributeTest = QStringLiteral("exists (select 1 from %1 as l left join sp_spb as g on g.spbh = l.spbh"
                                              " where l.djbh = %2.djbh and %3)");

/// Typed letters become capitals (document numbers, the Y/N flags).
void upperCase(QLineEdit *edit)
{
    // textEdited fires for typing but not for setText, so the setText below does not call this
    // again. The cursor is put back because setText moves it to the end: typing b between the
    // letters of AC gives ABC with the cursor at 2, not 3.
    QObject::connect(edit, &QLineEdit::textEdited, edit, [edit](const QString &text) {
        const QString upper = text.toUpper();
        if (upper != text) {
            const int pos = edit->cursorPosition();
            edit->setText(upper);
            edit->setCursorPosition(pos);
        }
    });
}

} // namespace

/// Label/box pairs, four to a row (fewer where the screen is narrower), in
/// the order they stand and take the focus.
class DocQueryDialog::Cells {
public:
    // The grid has no parent until the dialog's constructor adds it to its own layout, which then
    // owns it.
    explicit Cells(QWidget *owner) : m_owner(owner), m_grid(new QGridLayout) {}
    QLabel *add(const QString &label, QWidget *box, QWidget *extra = nullptr)
    {
        auto *l = new QLabel(label, m_owner);
        m_cells << Cell{l, box, extra};
        place(m_cells.size() - 1);
        return l;
    }
    /// A cell that is one widget over the label's, box's and button's columns
    /// (a group of choices carrying its own caption).
    void addWhole(QWidget *w)
    {
        // The null label marks a cell of full width; place tests for it, and the loops that empty
        // the grid skip it.
        m_cells << Cell{nullptr, w, nullptr};
        place(m_cells.size() - 1);
    }
    /// Puts a cell right after the one whose box is `after` (last when no box
    /// has that name), the cells behind it one place on, in the grid and in
    /// the focus chain.
    void insertAfter(const QString &after, QLabel *label, QWidget *box, QWidget *extra)
    {
        qsizetype at = m_cells.size();
        for (qsizetype i = 0; i < m_cells.size(); ++i)
            if (m_cells.at(i).box->objectName() == after)
                at = i + 1;
        // A cell's row and column follow from its index, and the cells behind the new one all move
        // up by one, so the grid is emptied and filled again. removeWidget leaves the widgets
        // themselves alive.
        for (const Cell &c : std::as_const(m_cells))
            for (QWidget *w : {static_cast<QWidget *>(c.label), c.box, c.extra})
                if (w)
                    m_grid->removeWidget(w);
        m_cells.insert(at, Cell{label, box, extra});
        for (qsizetype i = 0; i < m_cells.size(); ++i)
            place(i);
        // The new box has to follow the last widget of the cell before it, which is that cell's
        // button when it has one. With no cell before it the box stays where it is in the chain.
        QWidget *before = nullptr;
        if (at > 0)
            before = m_cells.at(at - 1).extra ? m_cells.at(at - 1).extra : m_cells.at(at - 1).box;
        if (before)
            QWidget::setTabOrder(before, box);
        if (extra)
            QWidget::setTabOrder(box, extra);
        // The insertion has shifted the indexes and put the box behind its grid neighbour, so a
        // focus order set earlier is applied again over the new list.
        applyFocusOrder();
    }
    /// The cells whose boxes `order` names take the focus in that order, in
    /// the places those cells hold in the focus chain; they keep their places
    /// in the grid, as does every other cell in both.
    void setFocusOrder(const QStringList &order)
    {
        // Kept as well as applied, because insertAfter needs it again for cells added later.
        m_focusOrder = order;
        applyFocusOrder();
    }
    QGridLayout *layout() const { return m_grid; }
    int perRow() const { return m_perRow; }
    /// Sets the cells `perRow` to a row, in the order they stand.
    void setPerRow(int perRow)
    {
        // An unchanged count saves the rebuild; a count below 1 must not get through, since place
        // divides by it.
        if (perRow == m_perRow || perRow < 1)
            return;
        for (const Cell &c : std::as_const(m_cells))
            for (QWidget *w : {static_cast<QWidget *>(c.label), c.box, c.extra})
                if (w)
                    m_grid->removeWidget(w);
        m_perRow = perRow;
        for (qsizetype i = 0; i < m_cells.size(); ++i)
            place(i);
    }

private:
    // The label is null for a cell of full width and extra is null without a button. The box must
    // be set, because its object name is read without a test.
    struct Cell {
        QLabel *label;
        QWidget *box;
        QWidget *extra;
    };
    void place(qsizetype i)
    {
        // Each cell takes three grid columns: label, box, button. With four to a row, cell 5 lands
        // in row 1 at column 3, and with two to a row in row 2 at column 3.
        const int row = int(i / m_perRow), col = int(i % m_perRow) * 3;
        const Cell &c = m_cells.at(i);
        if (!c.label) {
            m_grid->addWidget(c.box, row, col, 1, 3);
            return;
        }
        m_grid->addWidget(c.label, row, col);
        m_grid->addWidget(c.box, row, col + 1);
        if (c.extra)
            m_grid->addWidget(c.extra, row, col + 2);
    }

    /// Rechains the focus from the first cell named in m_focusOrder to the
    /// last: the named cells change places among themselves, the cells
    /// between them keep theirs.
    void applyFocusOrder()
    {
        // Both lists get the same indexes; places is sorted below, while named keeps the order
        // asked for. Names without a cell are passed over, and fewer than two found cells leave
        // nothing to exchange.
        QList<qsizetype> places, named;
        for (const QString &name : std::as_const(m_focusOrder))
            for (qsizetype i = 0; i < m_cells.size(); ++i)
                if (m_cells.at(i).box->objectName() == name) {
                    places << i;
                    named << i;
                    break;
                }
        if (places.size() < 2)
            return;
        std::sort(places.begin(), places.end());
        // Starts as the identity and then exchanges the named cells alone. For cells A B C D E and
        // the order D, B, places is 1, 3 and named is 3, 1, so the focus runs A D C B E.
        QList<qsizetype> order;
        for (qsizetype i = 0; i < m_cells.size(); ++i)
            order << i;
        for (qsizetype k = 0; k < places.size(); ++k)
            order[places.at(k)] = named.at(k);
        // each widget of the span moved right after the one before it: what
        // follows the span in the chain stays behind it
        QWidget *previous = nullptr;
        // The widget in front of the span is the anchor for the first one moved. When the span
        // starts at the first cell there is no anchor, and the first widget keeps its place in the
        // chain while the others line up behind it.
        if (places.first() > 0) {
            const Cell &c = m_cells.at(places.first() - 1);
            previous = c.extra ? c.extra : c.box;
        }
        for (qsizetype i = places.first(); i <= places.last(); ++i) {
            const Cell &c = m_cells.at(order.at(i));
            // A box and its button travel together, so Tab still goes from the box to its own
            // button after the exchange.
            for (QWidget *w : {c.box, c.extra}) {
                if (!w)
                    continue;
                if (previous)
                    QWidget::setTabOrder(previous, w);
                previous = w;
            }
        }
    }

    QWidget *m_owner;
    QGridLayout *m_grid;
    QList<Cell> m_cells;
    QStringList m_focusOrder;
    // The same count the constructor gives setRowPlacer as its starting value; keep the two equal,
    // as setPerRow does nothing for a count it already holds.
    int m_perRow = 4;
};

namespace {

// Name lists and mapped values are combos by their kind of match. Another row becomes one as soon
// as it has a source of entries: a SQL list, fixed items or a callback.
bool isCombo(const DocQueryRow &row)
{
    return row.match == QueryMatch::NameList || row.match == QueryMatch::Mapped || !row.listSql.isEmpty()
           || !row.items.isEmpty() || row.listItems;
}

} // namespace

// The configuration is copied, so the rows that clicks and statements read later do not depend on
// the caller's object. The order of the steps counts: the boxes go into m_boxes and the cells
// first, the focus order follows once the cells exist, and the dates come last because they look
// their boxes up by name.
DocQueryDialog::DocQueryDialog(const QString &name, const DocQueryConfig &config, Run run, QWidget *parent)
    : RegisterQueryDialog(config.headerTable, parent), m_config(config), m_run(std::move(run))
{
    setObjectName(name);
    setWindowTitle(QStringLiteral("查询"));
    m_cells = std::make_unique<Cells>(this);
    Cells &cells = *m_cells;
    // the group 执行情况: among the rows where the configuration places it
    // (made there, so it takes the focus in its place), else below them
    QGroupBox *execution = nullptr;
    // Fills m_execution with three buttons in one go. buildConditions takes a size of 3 as the
    // sign that the group exists and reads the buttons by position: the first sets no condition,
    // the second means Y, the third N.
    auto makeExecution = [this, &execution] {
        execution = new QGroupBox(m_config.executionCaption, this);
        execution->setObjectName(QStringLiteral("GroupBox1"));
        auto *groupLay = new QHBoxLayout(execution);
        for (int i = 0; i < 3; ++i) {
            auto *b = new QRadioButton(m_config.executionCaptions.value(i), execution);
            b->setObjectName(QStringLiteral("RadioButton%1").arg(i + 1));
            groupLay->addWidget(b);
            m_execution << b;
        }
        m_execution[0]->setChecked(true);
    };
    // Reached from the end of the row loop, so rows that leave it early (attributes and date
    // ranges) do not place the group. If no row places it, it is made below the grid instead.
    const auto executionHere = [this, &execution, &cells, &makeExecution](const QString &after) {
        if (execution || m_config.executionColumn.isEmpty() || m_config.executionAfter.isEmpty()
            || after != m_config.executionAfter)
            return;
        makeExecution();
        cells.addWhole(execution);
    };
    for (const DocQueryRow &row : std::as_const(m_config.rows)) {
        if (row.match == QueryMatch::Attributes) {
            // The rows offer the attributes of the mode the main window names when they are made.
            if (sp_main_frm)
                sp_main_frm->tssx_bs = row.column;
            m_attributePanel = new QWidget(this);
            m_attributePanel->setObjectName(QStringLiteral("Panel_zdyl"));
            auto *panelLay = new QVBoxLayout(m_attributePanel);
            panelLay->setContentsMargins(0, 0, 0, 0);
            m_attributes = new Tsp_sp_tssx_find_frm(m_attributePanel);
            m_attributes->setObjectName(row.name);
            panelLay->addWidget(m_attributes);
            continue;
        }
        // One row makes two boxes and two cells, each filed under its own name. Leaving the loop
        // here also means that a date row gets no picker button.
        if (row.match == QueryMatch::DateRange) {
            auto *from = new CheckedDateEdit(row.name, this);
            auto *to = new CheckedDateEdit(row.toName, this);
            m_boxes.insert(row.name, from);
            m_boxes.insert(row.toName, to);
            QLabel *label = cells.add(row.caption, from);
            if (!row.labelName.isEmpty())
                label->setObjectName(row.labelName);
            QLabel *toLabel = cells.add(row.toCaption, to);
            if (!row.toLabelName.isEmpty())
                toLabel->setObjectName(row.toLabelName);
            continue;
        }
        QWidget *box = nullptr;
        if (isCombo(row)) {
            QStringList items = row.items;
            for (const auto &[name, value] : row.mapped)
                items << name;
            if (row.listItems)
                items << row.listItems();
            QComboBox *combo = goods::newCombo(this, row.name.toUtf8().constData(), items);
            // A combo filled with entries selects the first one by itself, and that text would
            // filter the query without the operator choosing it. Clearing index and text leaves
            // the row without a condition until something is entered.
            if (!items.isEmpty()) {
                combo->setCurrentIndex(-1);
                combo->setCurrentText(QString());
            }
            if (!row.start.isEmpty())
                combo->setCurrentText(row.start);
            if (row.upperCase)
                upperCase(combo->lineEdit());
            if (!row.listSql.isEmpty())
                goods::fillList(combo, row.listSql);
            if (m_config.comboDropDownRows > 0)
                qv::dropDownOnTyping(combo, m_config.comboDropDownRows);
            box = combo;
        } else {
            QLineEdit *edit = goods::newEdit(this, row.name.toUtf8().constData());
            if (row.upperCase)
                upperCase(edit);
            if (row.readOnly) // a picked name: its code is kept apart
                qv::aquaBox(edit, row.blueText ? QColor(Qt::blue) : QColor());
            edit->setText(row.start);
            box = edit;
        }
        m_boxes.insert(row.name, box);
        QToolButton *button = nullptr;
        if (row.picker != QueryPicker::None) {
            button = toolButton(this, row.pickerName, row.pickerCaption, QColor(row.pickerColour));
            button->setToolTip(QStringLiteral("选择"));
            m_pickers.insert(row.name, button);
            // The handler runs long after this loop, so it captures a copy of the name, and
            // pickerClick looks the row up again by it.
            const QString rowName = row.name;
            connect(button, &QToolButton::clicked, this, [this, rowName] { pickerClick(rowName); });
        }
        QLabel *label = cells.add(row.caption, box, button);
        if (!row.labelName.isEmpty())
            label->setObjectName(row.labelName);
        // A hidden row keeps its cell in the grid and its entry in m_boxes, so the places of the
        // other cells and the lookups by name do not change.
        if (row.currency && cur_sz.bbmc != 1) {
            label->hide();
            box->hide();
            if (button)
                button->hide();
        }
        executionHere(row.name);
    }

    auto *lay = new QVBoxLayout(this);
    lay->addLayout(cells.layout());
    if (m_attributePanel) {
        lay->addWidget(m_attributePanel);
        // Without attributes on offer the rows are hidden.
        if (m_attributes->attributeNames().isEmpty())
            m_attributePanel->hide();
    }
    if (!m_config.executionColumn.isEmpty() && !execution) {
        makeExecution();
        lay->addWidget(execution);
    }
    if (!m_config.runningCaption.isEmpty()) {
        // the first group of the dialog takes the first names
        const bool first = m_execution.isEmpty();
        auto *group = new QGroupBox(m_config.runningCaption, this);
        group->setObjectName(first ? QStringLiteral("GroupBox1") : QStringLiteral("GroupBox2"));
        auto *groupLay = new QHBoxLayout(group);
        const char *const captions[] = {"全部", "进行中", "已过期", "未进行"};
        for (int i = 0; i < 4; ++i) {
            auto *b = new QRadioButton(QString::fromUtf8(captions[i]), group);
            // Without the execution group the buttons are RadioButton1 to RadioButton4; with it
            // they are RadioButton11 to RadioButton14, clear of the numbers 1 to 3 that group has
            // used.
            b->setObjectName(QStringLiteral("RadioButton%1").arg(i + (first ? 1 : 11)));
            groupLay->addWidget(b);
            m_running << b;
        }
        m_running[0]->setChecked(true);
        lay->addWidget(group);
    }
    lay->addWidget(buttonBar());
    // Has to come after the last cell is added, since names are matched against the cells that
    // exist at this moment.
    cells.setFocusOrder(m_config.focusOrder);
    if (!m_config.focusOrder.isEmpty()) {
        // Tab goes through the boxes as they stand but for these
        QList<QWidget *> order;
        for (const QString &name : std::as_const(m_config.focusOrder))
            if (QWidget *box = m_boxes.value(name))
                order << box;
        qv::keepTabsInOrder(this, order);
    }

    // four cells to a row, fewer on a screen too narrow for them
    setRowPlacer(4, [this](int perRow) { m_cells->setPerRow(perRow); });

    // 确定 is this dialog's own (the base runs its own statement).
    disconnect(SpeedButton1, &QToolButton::clicked, nullptr, nullptr);
    connect(SpeedButton1, &QToolButton::clicked, this, [this] { SpeedButton1Click(); });
    watchInputs();
    initialiseDates();
}

// done already frees the goods picker and drops the flag, so this takes effect when the dialog is
// destroyed after a goods pick without having passed through done. The destructor must also stay
// in this file, because the unique_ptr needs the full definition of Cells.
DocQueryDialog::~DocQueryDialog()
{
    if (m_usedGoodsPicker)
        freeSpselect();
}

void DocQueryDialog::insertCellAfter(const QString &after, QLabel *label, QWidget *box, QWidget *extra)
{
    m_cells->insertAfter(after, label, box, extra);
}

// An unknown name and a box of another kind both give nullptr, as in comboBox and dateBox.
// pickerClick relies on this to tell which kind of box it has to fill.
QLineEdit *DocQueryDialog::lineEdit(const QString &name) const
{
    return qobject_cast<QLineEdit *>(m_boxes.value(name));
}

QComboBox *DocQueryDialog::comboBox(const QString &name) const
{
    return qobject_cast<QComboBox *>(m_boxes.value(name));
}

CheckedDateEdit *DocQueryDialog::dateBox(const QString &name) const
{
    return dynamic_cast<CheckedDateEdit *>(m_boxes.value(name));
}

QToolButton *DocQueryDialog::pickerButton(const QString &name) const { return m_pickers.value(name); }

QRadioButton *DocQueryDialog::executionButton(int index) const
{
    return index >= 0 && index < m_execution.size() ? m_execution[index] : nullptr;
}

QRadioButton *DocQueryDialog::runningButton(int index) const
{
    return index >= 0 && index < m_running.size() ? m_running[index] : nullptr;
}

void DocQueryDialog::clearBoxes()
{
    for (QWidget *box : std::as_const(m_boxes)) {
        if (auto *e = qobject_cast<QLineEdit *>(box))
            e->clear();
        else if (auto *c = qobject_cast<QComboBox *>(box))
            c->setCurrentText(QString());
        else if (auto *d = dynamic_cast<CheckedDateEdit *>(box))
            d->setChecked(false);
    }
    // The codes have to go together with the names they belong to; otherwise a text entered later
    // in such a box would be matched by the code of the earlier pick.
    m_codes.clear();
    if (!m_execution.isEmpty())
        m_execution[0]->setChecked(true);
    if (!m_running.isEmpty())
        m_running[0]->setChecked(true);
}

void DocQueryDialog::initialiseDates()
{
    // From the first to the last day of this month (or of this year), unticked
    // unless the dialog starts on them.
    const QDate today = QDate::currentDate();
    // The end of a month is the day before the first of the next one, which gets every length
    // right: February 2024 starts on the 1st, a month on is 1 March, and one day back is 29
    // February.
    const QDate first(today.year(), m_config.datesOfTheYear ? 1 : today.month(), 1);
    const QDate last = m_config.datesOfTheYear ? QDate(today.year(), 12, 31) : first.addMonths(1).addDays(-1);
    for (const DocQueryRow &row : std::as_const(m_config.rows)) {
        if (row.match != QueryMatch::DateRange)
            continue;
        dateBox(row.name)->setDate(first);
        // A row's own setting goes before that of the whole dialog, and both ends of the range get
        // the same tick.
        const bool ticked = row.ticked.value_or(m_config.datesTicked);
        dateBox(row.name)->setChecked(ticked);
        dateBox(row.toName)->setDate(last);
        dateBox(row.toName)->setChecked(ticked);
    }
}

// Repeats the date setup of the constructor, so dates set between construction and the first
// showing are overwritten, and codes given through setCode by then are dropped.
void DocQueryDialog::firstShow()
{
    initialiseDates();
    m_codes.clear();
}

bool DocQueryDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && !watched->property(qv::kKeysIgnored).toBool()) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        auto *combo = qobject_cast<QComboBox *>(watched);
        // While a combo's list is open, Enter belongs to the list and chooses the entry. In the
        // other case the event is consumed here, so the dialog's own handling of Enter does not
        // follow the query with a second action.
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && !(combo && combo->view()->isVisible())) {
            SpeedButton1Click();
            return true;
        }
    }
    return RegisterQueryDialog::eventFilter(watched, event);
}

// Capitals are applied here once more because a text put in by a picker or by setText does not
// pass through the handler in upperCase, which follows typing alone.
QString DocQueryDialog::text(const DocQueryRow &row) const
{
    QWidget *box = m_boxes.value(row.name);
    QString t;
    if (auto *e = qobject_cast<QLineEdit *>(box))
        t = e->text();
    else if (auto *c = qobject_cast<QComboBox *>(box))
        t = c->currentText();
    return row.upperCase ? t.toUpper() : t;
}

// False stops the whole query, while true means the row is dealt with, even when it added nothing.
// A caller must therefore not take true as a sign that a condition was set.
bool DocQueryDialog::rowCondition(const DocQueryRow &row, SqlWhere &where)
{
    if (row.match == QueryMatch::Attributes) {
        // isHidden asks whether the panel itself was hidden, as the constructor does without
        // attributes on offer. isVisible would also be false while the dialog is not on screen,
        // and a statement built then would lose the attribute conditions.
        if (!m_attributes || m_attributePanel->isHidden())
            return true;
        if (!m_attributes->postPending())
            return false;
        QString condition;
        QVariantList values;
        // With an alias function in the configuration the condition goes straight into the
        // statement, so the aliases it returns must exist there. Without one it is wrapped in an
        // exists over the lines and goods.
        if (m_config.attributeAlias) {
            if (!m_attributes->condition(condition, values, m_config.attributeAlias))
                return false;
            if (!condition.isEmpty())
                where.raw(condition, values);
            return true;
        }
        const QString header = m_config.headerTable + QLatin1Char('.');
        // The aliases fit kAttributeTest: sp goes to the goods row g, djhz to the header table of
        // the outer query, and anything else to the line l.
        auto alias = [&header](const QString &sjlrfs) {
            if (sjlrfs == QLatin1String("sp"))
                return QStringLiteral("g.");
            return sjlrfs == QLatin1String("djhz") ? header : QStringLiteral("l.");
        };
        if (!m_attributes->condition(condition, values, alias))
            return false;
        if (!condition.isEmpty())
            where.raw(kAttributeTest.arg(m_config.lineTable, m_config.headerTable, condition), values);
        return true;
    }
    if (row.match == QueryMatch::DateRange) {
        CheckedDateEdit *from = dateBox(row.name);
        CheckedDateEdit *to = dateBox(row.toName);
        // The ends are tested separately, so one tick alone gives a range open on the other side,
        // and no tick sets no limit.
        if (from->isChecked())
            where.fromDay(row.column, from->date());
        if (to->isChecked())
            where.throughDay(row.column, to->date());
        return true;
    }
    // An empty box does not restrict the query. The tests below can count on a non-empty value.
    const QString value = text(row);
    if (value.isEmpty())
        return true;
    if (row.match == QueryMatch::NameList) {
        if (nameListCondition(where, row.column, value))
            return true;
        showInfo(row.refusal, this);
        return false;
    }
    if (row.match == QueryMatch::Mapped) {
        // A text that is not among the mapped names must not be ignored, or the query would show
        // all rows; 1 = 2 makes it find none.
        const auto it = std::find_if(row.mapped.cbegin(), row.mapped.cend(),
                                     [&value](const auto &m) { return m.first == value; });
        if (it == row.mapped.cend())
            where.raw(QStringLiteral("1 = 2"), {});
        else
            where.raw(row.column + QStringLiteral(" = :%1"), {it->second});
        return true;
    }
    if (row.onLines) {
        // The test is built with the column and a number still open. For Contains, a column spbh
        // and the text A1 it becomes l.spbh like :%1, with %A1% as the bound value.
        QString test;
        QString bound = value;
        switch (row.match) {
        case QueryMatch::Contains:
            test = QStringLiteral("l.%1 like :%2");
            bound = QLatin1Char('%') + value + QLatin1Char('%');
            break;
        case QueryMatch::Prefix:
            test = QStringLiteral("l.%1 like :%2");
            bound = value + QLatin1Char('%');
            break;
        default:
            test = QStringLiteral("l.%1 = :%2");
            break;
        }
        // Passing %1 as the second argument leaves that marker in the text for where.raw. It
        // survives the next step because arg with several strings replaces them in one pass and
        // does not look into what it has just put in; chained single calls would fill it with the
        // wrong text.
        test = test.arg(row.column, QStringLiteral("%1"));
        where.raw(kLineTest.arg(m_config.lineTable, m_config.headerTable, test), {bound});
        return true;
    }
    switch (row.match) {
    case QueryMatch::Contains:
        where.contains(row.column, value);
        break;
    // For departments and categories the shown name merely decides, by not being empty, that the
    // row counts; the matching uses the code pickerClick or setCode stored under the row's name.
    case QueryMatch::Prefix:
        // A picked code selects its node and the nodes below; a typed prefix keeps its wildcards.
        if (row.picker == QueryPicker::Department || row.picker == QueryPicker::Category)
            where.startsWith(row.column, code(row.name));
        else
            where.prefix(row.column, value);
        break;
    default:
        where.equals(row.column, value);
        break;
    }
    return true;
}

bool DocQueryDialog::buildConditions(SqlWhere &where)
{
    // fixedValuesNow is called anew for each statement, for values that can change while the
    // dialog is kept; it goes before the fixed list when both are given.
    if (!m_config.fixedCondition.isEmpty())
        where.raw(m_config.fixedCondition, m_config.fixedValuesNow ? m_config.fixedValuesNow() : m_config.fixedValues);
    for (const DocQueryRow &row : std::as_const(m_config.rows))
        if (!rowCondition(row, where))
            return false;
    if (m_execution.size() == 3) {
        const QString flag = m_execution[1]->isChecked() ? QStringLiteral("Y")
                             : m_execution[2]->isChecked() ? QStringLiteral("N")
                                                           : QString();
        if (!flag.isEmpty()) {
            // "sfone" or "a.sfone": each part a checked identifier
            QStringList parts = m_config.executionColumn.split(QLatin1Char('.'));
            // The parts are quoted one by one, since quoting a.sfone as a whole would name a
            // single column with a dot in it instead of a column of the table a.
            for (QString &part : parts)
                part = quoteIdent(part);
            where.raw(parts.join(QLatin1Char('.')) + QStringLiteral(" = :%1"), {flag});
        }
    }
    // The states stand in the order of the captions in the constructor, and a button's index picks
    // its state, so the two arrays must change together. The loop starts at 1 because 全部 sets no
    // condition, and without the group it does not run.
    const RunningState states[] = {RunningState::Any, RunningState::Running, RunningState::Expired,
                                   RunningState::NotStarted};
    for (int i = 1; i < m_running.size(); ++i)
        if (m_running[i]->isChecked())
            where.raw(runningCondition(states[i]), {});
    return true;
}

bool DocQueryDialog::statement(QString &sql, QVariantMap &params)
{
    // A date being typed counts.
    for (QWidget *box : std::as_const(m_boxes))
        if (auto *d = dynamic_cast<CheckedDateEdit *>(box))
            d->dateEdit()->interpretText();
    // Starts empty for each statement, so nothing of an earlier query stays in. After a refusal
    // sql and params are left as the caller passed them.
    SqlWhere where;
    if (!buildConditions(where))
        return false;
    // A statement function in the configuration receives the finished where text and takes over
    // the whole query, its sorting included. The parameters come from the same SqlWhere, so their
    // names fit the placeholders in that text.
    sql = m_config.statement ? m_config.statement(where.text())
                             : QStringLiteral("select * from %1%2 order by id desc").arg(m_config.headerTable, where.text());
    params = where.params();
    return true;
}

bool DocQueryDialog::SpeedButton1Click()
{
    QString sql;
    QVariantMap params;
    try {
        if (!statement(sql, params))
            return false;
        if (m_run)
            m_run(sql, params);
        // Counted after the callback has returned, so a refused or failed query does not count;
        // runListQuery compares this number to learn whether the list was reopened.
        ++m_runs;
    } catch (const std::exception &) {
        // Errors from building the statement and from running it end in the same configured
        // message. The dialog stays open with its boxes, so the operator can correct them and try
        // again.
        showInfo(m_config.failure, this);
        return false;
    }
    return true;
}

void DocQueryDialog::pickerClick(const QString &name)
{
    auto it = std::find_if(m_config.rows.cbegin(), m_config.rows.cend(),
                           [&name](const DocQueryRow &r) { return r.name == name; });
    if (it == m_config.rows.cend())
        return;
    QLineEdit *edit = lineEdit(name);
    QComboBox *combo = comboBox(name);
    // Exactly one of the two pointers is set for a box with a picker, because the constructor
    // makes either a combo or a line edit for it.
    auto put = [edit, combo](const QString &value) {
        if (edit)
            edit->setText(value);
        else if (combo)
            combo->setCurrentText(value);
    };
    try {
        switch (it->picker) {
        case QueryPicker::Partner:
            if (const auto picked = qv::pick(sp_wldwselect_frm, this))
                put(picked->wldwbh);
            break;
        case QueryPicker::Staff:
            if (const auto picked = qv::pick(sp_ryselect_frm, this))
                put(picked->rybh);
            break;
        case QueryPicker::Warehouses:
            if (const auto picked = qv::pick(sp_find_ck_select_frm, this))
                put(*picked);
            break;
        case QueryPicker::Chooser: {
            QString value;
            // The value is taken over when the chooser returns true; a row without a chooser
            // function does nothing.
            if (it->choose && it->choose(this, value))
                put(value);
            break;
        }
        case QueryPicker::Department:
            // The root of the tree answers both empty: no department condition.
            if (const auto picked = qv::pick(sp_bmselect_frm, this)) {
                // The code is stored under the row's name next to the shown text, because the name
                // alone would not find the departments below it. rowCondition reads it back for
                // the prefix match.
                m_codes.insert(name, picked->bmbh);
                put(picked->bmmc);
            }
            break;
        case QueryPicker::Category:
            // The root of the tree answers both empty: no category condition.
            if (const auto picked = qv::pick(sp_flselect_frm, this)) {
                m_codes.insert(name, picked->flbh);
                put(picked->flmc);
            }
            break;
        case QueryPicker::Goods:
            // Set before the picker opens, so it is freed later even if the pick fails with an
            // exception.
            m_usedGoodsPicker = true;
            if (edit)
                goods::pickGoodsNumber(edit);
            break;
        case QueryPicker::None:
            break;
        }
    } catch (const std::exception &) {
        // a failing picker leaves the box as it was
    }
}

void DocQueryDialog::done(int r)
{
    // The pickers opened here read their lists afresh next time.
    for (const DocQueryRow &row : std::as_const(m_config.rows)) {
        // Goes by the configured pickers, not by those that were opened, so freePicker can meet a
        // slot whose picker was never used, or the same slot again when two rows share a picker.
        switch (row.picker) {
        case QueryPicker::Partner:
            freePicker(sp_wldwselect_frm);
            break;
        case QueryPicker::Staff:
            freePicker(sp_ryselect_frm);
            break;
        case QueryPicker::Warehouses:
            freePicker(sp_find_ck_select_frm);
            break;
        case QueryPicker::Chooser:
            if (row.freeChooser)
                row.freeChooser();
            break;
        case QueryPicker::Department:
            freePicker(sp_bmselect_frm);
            break;
        case QueryPicker::Category:
            freePicker(sp_flselect_frm);
            break;
        case QueryPicker::Goods:
        case QueryPicker::None:
            break;
        }
    }
    if (m_usedGoodsPicker) {
        // Dropped together with the freeing, so the destructor does not free the goods picker a
        // second time.
        m_usedGoodsPicker = false;
        freeSpselect();
    }
    // Comes last, so the pickers are released before the base class ends the dialog with its
    // result.
    RegisterQueryDialog::done(r);
}

bool runListQuery(QWidget *list, const std::function<void(const QString &sql, const QVariantMap &params)> &reopen,
                  const std::function<DocQueryDialog *(DocQueryDialog::Run run, QWidget *parent)> &make)
{
    if (!list)
        return false;
    // One dialog per list window, kept with its boxes until the list closes.
    auto *dialog = list->findChild<DocQueryDialog *>(QString(), Qt::FindDirectChildrenOnly);
    // Only the first call for a list uses make and reopen. The dialog keeps its own copy of
    // reopen, so on later calls the arguments are ignored and the first callback still runs.
    if (!dialog) {
        // The guarded pointer turns null when the list is destroyed, and the callback then skips
        // reopen.
        QPointer<QWidget> target(list);
        dialog = make(
            [target, reopen](const QString &sql, const QVariantMap &params) {
                if (target)
                    reopen(sql, params);
            },
            list);
    }
    // The dialog stays open after 确定 and can run several queries in one showing, so the result
    // comes from the counter and not from how the dialog was closed: 2 before and 4 after means
    // the list was reopened.
    const int before = dialog->runs();
    showModal(dialog);
    return dialog->runs() != before;
}

} // namespace qv::docs
