/*
 * Builds the boxes of a document header from its field declarations and then moves values between
 * them and the document. build() makes each caption, box and button and files it by name, and the
 * other methods find them there, so build() has to run first. Money fields sit in a group box of
 * their own, the others in four wrapping rows. text() gives what is on the screen, trimmed, while
 * value() also covers dates, as ISO text, and ticks, as Y or N. Filling the boxes can set off
 * change handlers, which `loading` silences when the caller raises it.
 */
#include "documents/doc_header_panel.h"
#include "platform/ui/aqua_box.h"

#include "platform/core/format.h"
#include "platform/ui/flow_layout.h"
#include "shell/checked_date_edit.h"
#include "shell/cur_sz.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTimeEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace qv::docs {

namespace {

// Money and balances share the money mask, and every other number takes the common one.
QString maskOf(const HeaderField &f)
{
    return f.kind == FieldKind::Money || f.kind == FieldKind::Balance ? cur_sz.je : cur_sz.common;
}

/// The chosen item of a Choice group box, empty while none is chosen.
QString chosenItem(const QGroupBox *group)
{
    // The value of a choice is its button's text itself, so the items of one group have to differ
    // from each other.
    for (const QRadioButton *b : group->findChildren<QRadioButton *>())
        if (b->isChecked())
            return b->text();
    return {};
}

/// Chooses the radio button reading `item`; none when no button does.
void chooseItem(QGroupBox *group, const QString &item)
{
    for (QRadioButton *b : group->findChildren<QRadioButton *>()) {
        // a checked button of an exclusive group cannot be unchecked alone
        b->setAutoExclusive(false);
        // The match is exact, letter case included; an empty item or an unknown text leaves no
        // button chosen. With A chosen out of A and B, choosing B unchecks A in its own pass and
        // checks B in the next.
        b->setChecked(!item.isEmpty() && b->text() == item);
        b->setAutoExclusive(true);
    }
}

/// Whether the box of a field its family declares read-only is enabled: a
/// line edit stays enabled (read-only, its text can still be selected and
/// copied); any other box (a drop-down, a date) is disabled, in every mode.
bool readOnlyBoxEnabled(const QWidget *box)
{
    return qobject_cast<const QLineEdit *>(box) != nullptr;
}

/// Boxes the program fills: never typed into.
bool programFilled(FieldKind kind)
{
    return kind == FieldKind::Number || kind == FieldKind::StaffName || kind == FieldKind::PartyCopy
           || kind == FieldKind::ContactCopy || kind == FieldKind::Department || kind == FieldKind::Balance;
}

QLineEdit *makeLineEdit(const HeaderField &f, QWidget *host, QObject *watcher)
{
    auto *e = new QLineEdit(host);
    // textEdited reports the operator's input only, so the setText below doesn't call this handler
    // again. setText moves the cursor to the end, hence the saved position: typing b between A and
    // C gives AbC with the cursor at 2, then ABC with the cursor still at 2.
    if (f.upperCase)
        QObject::connect(e, &QLineEdit::textEdited, e, [e](const QString &t) {
            if (t != t.toUpper()) {
                const int at = e->cursorPosition();
                e->setText(t.toUpper());
                e->setCursorPosition(at);
            }
        });
    const bool readOnly = f.readOnly || programFilled(f.kind);
    e->setReadOnly(readOnly);
    // the document number: bold blue on the aqua of every box the program fills
    if (f.kind == FieldKind::Number)
        qv::aquaBox(e, Qt::blue, true);
    else if (readOnly)
        qv::aquaBox(e);
    // Staff and partner numbers are looked up as their boxes are left, so these boxes report their
    // events to `watcher`.
    if (f.kind == FieldKind::Staff || f.kind == FieldKind::Party)
        e->installEventFilter(watcher);
    return e;
}

} // namespace

QString shownNumber(const QVariant &v, const QString &mask)
{
    // A null number is blank, which keeps it apart from a stored 0 that goes through the mask.
    if (v.isNull() || !v.isValid())
        return {};
    return qv::formatFloat(mask, v.toDouble());
}

// Chooses the widget by the field's kind; build() names, sizes and places it. The later static
// casts in load() and value() rest on this pairing, so a kind given another widget here has to be
// changed there too.
QWidget *DocHeaderPanel::makeBox(const HeaderField &f, QWidget *host, QLabel *label, QObject *watcher,
                                 const std::function<void()> &choiceChanged)
{
    switch (f.kind) {
    case FieldKind::Date: {
        auto *de = new QDateEdit(host);
        de->setCalendarPopup(true);
        de->setDisplayFormat(QStringLiteral("yyyy'年'M'月'd'日'"));
        return de;
    }
    case FieldKind::CheckedDate:
        return new qv::CheckedDateEdit(f.name, host);
    case FieldKind::DateTime: {
        auto *cd = new qv::CheckedDateEdit(f.name, host);
        auto *te = new QTimeEdit(host);
        te->setObjectName(f.timeName);
        te->setDisplayFormat(QStringLiteral("HH:mm:ss"));
        te->setEnabled(false);
        // Filed under the date field's name; an entry here is how the other methods recognise a
        // field with a time. The handler below also asks whether the date box is enabled, because
        // a date can be ticked by load() while the header is closed, and that must not open the
        // time.
        m_times.insert(f.name, te);
        // the time counts only with its date: enabled while the date is ticked
        QObject::connect(cd->checkBox(), &QCheckBox::toggled, te,
                         [te, cd](bool on) { te->setEnabled(on && cd->isEnabled()); });
        return cd;
    }
    case FieldKind::Flag:
        // the box carries its caption; the label above stays empty
        label->setText(QString());
        return new QCheckBox(f.caption, host);
    case FieldKind::Choice: {
        // the group carries the caption; one radio button per item
        auto *g = new QGroupBox(f.caption, host);
        label->setText(QString());
        auto *gl = new QVBoxLayout(g);
        for (qsizetype i = 0; i < f.items.size(); ++i) {
            auto *b = new QRadioButton(f.items.at(i), g);
            // Fewer names than items are allowed: value() gives an empty name past the end of the
            // list.
            b->setObjectName(f.choiceNames.value(i));
            gl->addWidget(b);
            // Moving from one button to another toggles both, the one left and the one chosen, so
            // `choiceChanged` can run twice for a single click.
            QObject::connect(b, &QRadioButton::toggled, g, [this, choiceChanged](bool) {
                if (!loading && choiceChanged)
                    choiceChanged();
            });
        }
        return g;
    }
    case FieldKind::Contact:
    case FieldKind::Register: {
        auto *c = new QComboBox(host);
        c->setEditable(true);
        // A typed text may differ from every item; NoInsert keeps it from being added to the list
        // on Enter.
        c->setInsertPolicy(QComboBox::NoInsert);
        return c;
    }
    default:
        return makeLineEdit(f, host, watcher);
    }
}

void DocHeaderPanel::build(QWidget *window, QVBoxLayout *main, const QString &moneyCaption,
                           const QList<HeaderHint> &hints, QObject *watcher, std::function<void()> choiceChanged)
{
    // the money group's row is a box layout; the header's rows wrap where the
    // window is too narrow for a row's boxes at their width
    QLayout *rows[5] = {};
    // The group is made at the first money field and not before, so a header without money fields
    // shows no empty frame, and rows[0] stays null.
    m_money = nullptr;
    for (const HeaderField &f : m_fields)
        if (inMoneyGroup(f) && !m_money) {
            m_money = new QGroupBox(moneyCaption, window);
            m_money->setObjectName(QStringLiteral("GroupBox53"));
            rows[0] = new QHBoxLayout(m_money);
        }
    // All four rows are made whether or not a field uses them, so each clamped row number from 1
    // to 4 finds a layout.
    for (int r = 1; r <= 4; ++r) {
        auto *row = new qv::FlowLayout;
        row->setFill(true);
        rows[r] = row;
        main->addLayout(row);
    }
    for (const HeaderField &f : m_fields) {
        QWidget *host = inMoneyGroup(f) ? static_cast<QWidget *>(m_money) : window;
        auto *cell = new QVBoxLayout;
        cell->setSpacing(1);
        auto *label = new QLabel(f.caption, host);
        label->setObjectName(f.label.isEmpty() ? QStringLiteral("Label_") + f.name : f.label);
        m_captions.insert(f.name, label);
        cell->addWidget(label);
        auto *line = new QHBoxLayout;
        QWidget *box = makeBox(f, host, label, watcher, choiceChanged);
        box->setObjectName(f.name);
        box->setMinimumWidth(f.width);
        m_boxes.insert(f.name, box);
        // Closed already here, so the box starts out right even before setEnabled() is first
        // called.
        if (f.readOnly)
            box->setEnabled(readOnlyBoxEnabled(box));
        if (f.hidden) {
            label->hide();
            box->hide();
        }
        line->addWidget(box, 1);
        // value() gives null for a field that has no time, so only date-and-time fields get the
        // second box.
        if (QTimeEdit *te = m_times.value(f.name))
            line->addWidget(te);
        if (!f.button.isEmpty()) {
            auto *b = new QToolButton(host);
            b->setObjectName(f.button);
            b->setText(QStringLiteral("▼"));
            b->setToolTip(QStringLiteral("选择"));
            b->setEnabled(!f.readOnly);
            // Buttons are filed under their own names, unlike captions and boxes, which go by the
            // field's name.
            m_buttons.insert(f.button, b);
            line->addWidget(b);
        }
        // a field shown by a condition keeps its place while hidden: the
        // boxes after it never move under the operator's mouse
        if (!f.shownWhen.isEmpty())
            for (QWidget *w : {static_cast<QWidget *>(label), box, static_cast<QWidget *>(m_buttons.value(f.button))})
                if (w) {
                    QSizePolicy p = w->sizePolicy();
                    p.setRetainSizeWhenHidden(true);
                    w->setSizePolicy(p);
                }
        cell->addLayout(line);
        // beside a taller box (a group of choices) the caption stays on its box
        cell->addStretch(1);
        // The row is clamped to the array: 7 becomes 4 and -1 becomes 0. Row 0 exists only when
        // there is a money field, so a field outside the group has to declare row 1 or higher. It
        // is also the only box layout; the cast in the else branch rests on rows 1 to 4 being made
        // as FlowLayout above.
        if (QLayout *row = rows[qBound(0, f.row, 4)]; auto *box = qobject_cast<QBoxLayout *>(row))
            box->addLayout(cell);
        else
            static_cast<qv::FlowLayout *>(row)->addLayout(cell);
        // a required caption red, a blue one blue; the document number's bold
        if (f.alwaysRequired)
            setCaptionColour(f.name, Qt::red);
        else if (f.blueCaption)
            setCaptionColour(f.name, Qt::blue);
        if (f.kind == FieldKind::Number) {
            QFont bold = label->font();
            bold.setBold(true);
            label->setFont(bold);
        }
    }
    // Hints come after the fields, so each stands at the end of its row. The clamp starts at 1: a
    // hint declared for row 0 goes to row 1, never into the money group, which may not exist.
    for (const HeaderHint &h : hints) {
        auto *label = new QLabel(h.text, window);
        label->setObjectName(h.name);
        rows[qBound(1, h.row, 4)]->addWidget(label);
    }
}

// isHidden() tells whether the group itself was hidden, so the answer also holds before the window
// is on the screen, when isVisible() would be false.
bool DocHeaderPanel::moneyShown() const { return m_money && !m_money->isHidden(); }

// Null for an unknown name and for a box that is no line edit; combo() answers in the same way for
// drop-downs.
QLineEdit *DocHeaderPanel::edit(const QString &field) const { return qobject_cast<QLineEdit *>(m_boxes.value(field)); }

QComboBox *DocHeaderPanel::combo(const QString &field) const
{
    return qobject_cast<QComboBox *>(m_boxes.value(field));
}

// The pointer returned leads into the panel's field list, so it is good only as long as that list.
const HeaderField *DocHeaderPanel::fieldOfBox(const QObject *box) const
{
    for (const HeaderField &f : m_fields)
        if (m_boxes.value(f.name) == box)
            return &f;
    return nullptr;
}

// Covers line edits, drop-downs and choices. A date or a tick gives an empty string here and has
// to be read with value().
QString DocHeaderPanel::text(const HeaderField &f) const
{
    QWidget *w = m_boxes.value(f.name);
    if (auto *e = qobject_cast<QLineEdit *>(w))
        return e->text().trimmed();
    if (auto *c = qobject_cast<QComboBox *>(w))
        return c->currentText().trimmed();
    if (auto *g = qobject_cast<QGroupBox *>(w))
        return chosenItem(g);
    return {};
}

// A tick is set by Y or y and cleared by anything else, an empty text included. Date boxes match
// no branch and stay as they are; setValue() handles those.
void DocHeaderPanel::setText(const HeaderField &f, const QString &value) const
{
    QWidget *w = m_boxes.value(f.name);
    if (auto *e = qobject_cast<QLineEdit *>(w))
        e->setText(value);
    else if (auto *c = qobject_cast<QComboBox *>(w))
        c->setEditText(value);
    else if (auto *b = qobject_cast<QCheckBox *>(w))
        b->setChecked(value.compare(QLatin1String("Y"), Qt::CaseInsensitive) == 0);
    else if (auto *g = qobject_cast<QGroupBox *>(w))
        chooseItem(g, value);
}

QString DocHeaderPanel::value(const HeaderField &f) const
{
    QWidget *w = m_boxes.value(f.name);
    // Tested first, because the box of a date with a time is itself a CheckedDateEdit and would
    // otherwise give its date alone. A ticked date with the time 08:30 gives the ISO date followed
    // by T08:30:00; an unticked one gives an empty string.
    if (QTimeEdit *te = m_times.value(f.name)) {
        auto *cd = static_cast<qv::CheckedDateEdit *>(w);
        return cd->isChecked() ? QDateTime(cd->date(), te->time()).toString(Qt::ISODate) : QString();
    }
    if (auto *cd = dynamic_cast<qv::CheckedDateEdit *>(w))
        return cd->isChecked() ? cd->date().toString(Qt::ISODate) : QString();
    if (auto *de = qobject_cast<QDateEdit *>(w))
        return de->date().toString(Qt::ISODate);
    // Returned as typed, spaces included, whereas text() trims.
    if (auto *e = qobject_cast<QLineEdit *>(w))
        return e->text();
    if (auto *c = qobject_cast<QComboBox *>(w))
        return c->currentText();
    if (auto *b = qobject_cast<QCheckBox *>(w))
        return b->isChecked() ? QStringLiteral("Y") : QStringLiteral("N");
    if (auto *g = qobject_cast<QGroupBox *>(w))
        return chosenItem(g);
    return {};
}

void DocHeaderPanel::setValue(const HeaderField &f, const QString &value) const
{
    QWidget *w = m_boxes.value(f.name);
    if (auto *cd = dynamic_cast<qv::CheckedDateEdit *>(w)) {
        // The first ten characters of an ISO text are its date, so a time behind them doesn't
        // spoil the parsing. An empty or unreadable text gives an invalid date, which clears the
        // tick and leaves the date shown as it was.
        const QDate date = QDate::fromString(value.left(10), Qt::ISODate);
        cd->setChecked(date.isValid());
        if (date.isValid())
            cd->setDate(date);
    } else if (auto *de = qobject_cast<QDateEdit *>(w)) {
        de->setDate(QDate::fromString(value.left(10), Qt::ISODate));
    } else {
        setText(f, value);
    }
}

void DocHeaderPanel::setItems(const HeaderField &f, const QStringList &items) const
{
    QComboBox *box = combo(f.name);
    // Emptying and refilling would otherwise report text changes the operator never made; the
    // block lasts until the method returns.
    const QSignalBlocker block(box);
    const QString text = box->currentText();
    box->clear();
    box->addItems(items);
    // Adding items to an empty drop-down selects the first one. With abc typed and x, y as the new
    // items, the box would show x; dropping the selection and then restoring the text shows abc
    // again, in that order because the index change alters the text.
    box->setCurrentIndex(-1);
    box->setEditText(text);
}

// A field whose box is no drop-down gives an empty list, whereas setItems() needs a drop-down to
// be there.
QStringList DocHeaderPanel::items(const HeaderField &f) const
{
    QStringList out;
    if (const QComboBox *box = combo(f.name))
        for (int i = 0; i < box->count(); ++i)
            out << box->itemText(i);
    return out;
}

// Doesn't raise `loading`, so a caller that wants the choice and text handlers quiet raises it
// beforehand. The same holds for load().
void DocHeaderPanel::clear(const QDate &today) const
{
    // These numbers belong to the document shown before and must not pass to the next one.
    m_storedCodes.clear();
    for (const HeaderField &f : m_fields) {
        QWidget *w = m_boxes.value(f.name);
        if (auto *de = qobject_cast<QDateEdit *>(w)) {
            de->setDate(today);
        } else if (auto *cd = dynamic_cast<qv::CheckedDateEdit *>(w)) {
            // Today stands ready under the unticked box, yet value() gives an empty string until
            // the operator ticks it.
            cd->setDate(today);
            cd->setChecked(false);
            if (QTimeEdit *te = m_times.value(f.name))
                te->setTime(f.defaultTime);
        } else if (auto *c = qobject_cast<QComboBox *>(w)) {
            // The contacts listed belong to one partner, so the items go along with the text;
            // other drop-downs keep their items for the next document.
            c->setEditText(QString());
            if (f.kind == FieldKind::Contact)
                c->clear();
        } else if (auto *e = qobject_cast<QLineEdit *>(w)) {
            e->clear();
        } else if (auto *b = qobject_cast<QCheckBox *>(w)) {
            b->setChecked(false);
        } else if (auto *g = qobject_cast<QGroupBox *>(w)) {
            chooseItem(g, QString());
        }
    }
}

// Adds to `codes` without emptying it, so the caller has to clear entries of an earlier document
// that should not stay.
void DocHeaderPanel::load(const QSqlRecord &row, const QDate &today, QHash<QString, QString> &codes,
                          QString &deptCode) const
{
    m_storedCodes.clear();
    for (const HeaderField &f : m_fields) {
        QWidget *w = m_boxes.value(f.name);
        // A field that names no column is treated as null, which leaves its text blank or its date
        // at the default.
        const QVariant v = f.column.isEmpty() ? QVariant() : row.value(f.column);
        // Kept only for a read-only register with a code column; clear() and the next load() drop
        // what was kept.
        if (f.readOnly && f.kind == FieldKind::Register && !f.codeColumn.isEmpty())
            m_storedCodes.insert(f.name, row.value(f.codeColumn).toString());
        switch (f.kind) {
        case FieldKind::Date:
            static_cast<QDateEdit *>(w)->setDate(v.isNull() ? today : v.toDateTime().date());
            break;
        case FieldKind::CheckedDate:
        case FieldKind::DateTime: {
            auto *cd = static_cast<qv::CheckedDateEdit *>(w);
            cd->setDate(v.isNull() ? today : v.toDateTime().date());
            // A null date shows today without a tick, so value() still gives an empty string and
            // the null isn't turned into a date.
            cd->setChecked(!v.isNull());
            if (f.kind == FieldKind::DateTime)
                m_times.value(f.name)->setTime(v.isNull() ? f.defaultTime : v.toDateTime().time());
            break;
        }
        case FieldKind::PositiveNumber:
            setText(f, shownNumber(v, cur_sz.common));
            break;
        case FieldKind::Contact:
            break; // the window's, after the list
        case FieldKind::Department:
            // The box shows the `column` text only; the number beside it has no box and goes out
            // through `deptCode`.
            deptCode = row.value(f.codeColumn).toString();
            setText(f, v.toString());
            break;
        case FieldKind::Money:
        case FieldKind::Rate:
        case FieldKind::Balance:
            setText(f, shownNumber(v, maskOf(f)));
            break;
        case FieldKind::PartyCopy:
            if (!f.codeColumn.isEmpty())
                codes.insert(f.name, row.value(f.codeColumn).toString());
            setText(f, f.numeric ? shownNumber(v, cur_sz.common) : v.toString());
            break;
        default:
            // Ticks and choices come this way too: setText() turns a stored Y into a tick and an
            // item's text into its radio button.
            setText(f, f.numeric ? shownNumber(v, cur_sz.common) : v.toString());
            break;
        }
    }
}

// Opens or closes the header for typing. Boxes the family closed keep their own rule whatever `on`
// says, boxes the program fills are left untouched because they are read-only line edits already,
// and the remaining ones follow `on`.
void DocHeaderPanel::setEnabled(bool on) const
{
    for (const HeaderField &f : m_fields) {
        if (f.readOnly) // a box set by the family is never opened
            m_boxes.value(f.name)->setEnabled(readOnlyBoxEnabled(m_boxes.value(f.name)));
        else if (!programFilled(f.kind))
            m_boxes.value(f.name)->setEnabled(on);
        // Enabling the date box sends no toggle, so the time box has to be set here as well. It
        // opens only when the header is open, the field isn't read-only and its date is ticked.
        if (QTimeEdit *te = m_times.value(f.name))
            te->setEnabled(on && !f.readOnly
                           && static_cast<qv::CheckedDateEdit *>(m_boxes.value(f.name))->isChecked());
        // a picker button whose picker is not there yet stays disabled
        const bool picks = !f.readOnly
                           && (f.kind == FieldKind::Staff || f.kind == FieldKind::Party || bool(f.pick)
                               || bool(f.pickIn));
        if (QToolButton *b = m_buttons.value(f.button))
            b->setEnabled(on && picks);
    }
}

// Caption, box and button switch together. A field with a `shownWhen` condition keeps its space
// through the size policy set in build(); for others the row closes up.
void DocHeaderPanel::showField(const HeaderField &f, bool on) const
{
    m_captions.value(f.name)->setVisible(on);
    m_boxes.value(f.name)->setVisible(on);
    if (QToolButton *b = m_buttons.value(f.button))
        b->setVisible(on);
}

void DocHeaderPanel::hideGivingWidth(const HeaderField &f, int extra) const
{
    QWidget *box = m_boxes.value(f.name);
    // Read before showField() hides the box: on a second call it is false, and the neighbour isn't
    // widened again.
    const bool shown = !box->isHidden();
    showField(f, false);
    if (!shown)
        return; // given already
    // `f` has to be one of this panel's fields, since the search below starts at `at` + 1. Names
    // are compared, so a copy of the declaration serves as well.
    const auto at = std::find_if(m_fields.cbegin(), m_fields.cend(),
                                 [&f](const HeaderField &other) { return other.name == f.name; });
    const auto next = std::find_if(at + 1, m_fields.cend(),
                                   [&f](const HeaderField &other) { return other.row == f.row && !other.hidden; });
    // The last shown field of a row has no neighbour to its right, and its width goes to nobody.
    if (next == m_fields.cend())
        return;
    QWidget *wider = m_boxes.value(next->name);
    // The larger of minimum and preferred width is handed on. A box with minimum 80 and hint 95,
    // an extra of 6 and a neighbour of minimum 120 give 120 + 95 + 6 = 221.
    wider->setMinimumWidth(wider->minimumWidth() + qMax(box->minimumWidth(), box->sizeHint().width()) + extra);
}

void DocHeaderPanel::setCaptionColour(const QString &field, const QColor &colour) const
{
    QLabel *l = m_captions.value(field);
    if (!l)
        return;
    // Red carries a meaning beyond its look: isRequired() reads this property, so giving a caption
    // any other colour also makes its field count as not required.
    l->setProperty("required", colour == QColor(Qt::red));
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, colour);
    l->setPalette(p);
    // a group carries its own caption (the label above stays empty): its
    // title takes the colour, its buttons keep theirs
    if (auto *g = qobject_cast<QGroupBox *>(m_boxes.value(field))) {
        // Taken from the group's parent, because the group's own palette may still carry the
        // colour of an earlier call.
        const QColor plain =
            (g->parentWidget() ? g->parentWidget()->palette() : QPalette()).color(QPalette::WindowText);
        QPalette title = g->palette();
        title.setColor(QPalette::WindowText, colour);
        g->setPalette(title);
        // Children inherit the group's palette, so each radio button is given the plain colour
        // explicitly; without this the items would turn red or blue with the title.
        for (QWidget *child : g->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
            QPalette own = child->palette();
            own.setColor(QPalette::WindowText, plain);
            child->setPalette(own);
        }
    }
}

bool DocHeaderPanel::isRequired(const QString &field) const
{
    // An unknown field is not required, and neither is a caption that was never coloured, since a
    // property not set reads as false.
    QLabel *l = m_captions.value(field);
    return l && l->property("required").toBool();
}

} // namespace qv::docs
