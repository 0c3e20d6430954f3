/*
 * Dresses the data grids of the program's windows and works on the datasets behind them. Saved
 * column layouts are parsed into entries and applied to a grid, and the same text form is written
 * back from the grid's current columns. Separate helpers set up title sorting, footers and the
 * text shown for numbers, dates and codes. Another part turns a whole form read-only, guided by
 * marks that the window must set on its frames, datasets and keys beforehand. The rest walks
 * datasets row by row to test or trim them, and exports a grid as text or as a workbook with
 * optional pictures.
 */
#include "shell/sp_grid_public.h"

#include "platform/core/format.h"
#include "platform/core/messages.h"
#include "platform/core/desktop.h"
#include "platform/core/paths.h"
#include "platform/db/db.h"
#include "platform/grid/gridexport.h"
#include "platform/ui/bare_dialog.h"
#include "shell/cur_sz.h"
#include "shell/sp_goods_picture.h"
#include "shell/sp_jdt.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDir>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTextEdit>

#include <memory>
#include <set>

using qv::DataGrid;
using qv::Dataset;
using qv::FooterCell;
using qv::DataGridColumn;

namespace {

// Splits at commas, trims each name and drops blank ones, so " a, ,b," gives "a" and "b" and an
// empty string gives an empty list.
QStringList nameList(const QString &fields)
{
    QStringList out;
    for (const QString &n : fields.split(QLatin1Char(',')))
        if (!n.trimmed().isEmpty())
            out << n.trimmed();
    return out;
}

// One column of a saved layout. The position in the parsed list is the column's place in the grid,
// so no index is stored.
struct LayoutEntry {
    QString field;
    int width = 0;
    bool visible = true;
};

// ";field/WWWWWV" entries in order; malformed entries are skipped so one bad
// row never locks a window.
QList<LayoutEntry> parseLayout(const QString &nr)
{
    QList<LayoutEntry> out;
    for (const QString &seg : nr.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const int slash = int(seg.indexOf(QLatin1Char('/')));
        // Rejects a segment without a slash and one whose field name is empty (slash at 0).
        if (slash <= 0)
            continue;
        // For "spbh/001201" the rest is "001201": five digits of width, 120, then the flag "1".
        // Anything after the sixth character is ignored.
        const QString rest = seg.mid(slash + 1);
        if (rest.size() < 6)
            continue;
        bool ok = false;
        const int width = rest.left(5).toInt(&ok);
        // toInt accepts a sign, so "-0001" parses as -1 and has to be refused here.
        if (!ok || width < 0)
            continue;
        // Any flag other than '0' counts as visible.
        out.append({seg.left(slash), width, rest.at(5) != QLatin1Char('0')});
    }
    return out;
}

// Kept in lower case because hide_staff_columns lowers a column's field name before looking it up
// here.
const QStringList kStaffColumns = {QStringLiteral("kfybh"), QStringLiteral("kfyxm"), QStringLiteral("zrbh"),
                                   QStringLiteral("zrxm"),  QStringLiteral("gdybh"), QStringLiteral("gdyxm"),
                                   QStringLiteral("ywybh"), QStringLiteral("ywyxm"), QStringLiteral("bmbh"),
                                   QStringLiteral("bmmc")};

const QString kCountLabel = QStringLiteral("记录数");

FooterCell footer(FooterCell::Kind kind, Qt::Alignment align, const QString &text = {}, const QString &fmt = {})
{
    FooterCell f;
    f.kind = kind;
    f.alignment = align;
    f.text = text;
    f.displayFormat = fmt;
    f.color = Qt::blue;
    f.bold = true;
    return f;
}

// Null becomes 0 and text goes through parseNumber. Callers that must tell null from zero have to
// test for null first, as the get_text_ functions do.
double numberOf(const QVariant &v)
{
    if (v.isNull())
        return 0;
    if (v.typeId() == QMetaType::QString)
        return qv::parseNumber(v.toString());
    return v.toDouble();
}

QString formatWith(const QString &mask, const QVariant &v) { return qv::formatFloat(mask, numberOf(v)); }

} // namespace

// --- layouts -------------------------------------------------------------------

bool load_grid_layout(const QString &jmbh, DataGrid *grid, bool keep_visibility)
{
    try {
        // Unfreezes the columns before any is moved or hidden; the freeze is decided again at the
        // end from what is then visible. When an error intervenes, the grid stays unfrozen.
        grid->setFrozenColumns(0);
        QSqlQuery q = qv::exec(qv::conn(qv::kConnAccountSet),
                               QStringLiteral("select nr from sp_jmwgxslb where jmbh = :jmbh limit 1"),
                               {{"jmbh", jmbh}});
        // Without a saved row the columns stay as they are and the function still succeeds.
        if (q.next()) {
            const QList<LayoutEntry> entries = parseLayout(q.value(0).toString());
            // Compares without regard to case and returns the first match, so of two entries for
            // one field the earlier sets the width, just as the earlier sets the position below.
            auto entryOf = [&](const QString &field) -> const LayoutEntry * {
                for (const LayoutEntry &e : entries)
                    if (e.field.compare(field, Qt::CaseInsensitive) == 0)
                        return &e;
                return nullptr;
            };
            for (int i = 0; i < grid->columnCount(); ++i) {
                DataGridColumn *c = grid->column(i);
                if (const LayoutEntry *e = entryOf(c->fieldName())) {
                    c->setWidth(e->width);
                    // The layout can hide a column but not show one: a column the window has
                    // already hidden stays hidden even when its saved flag is '1'.
                    if (!keep_visibility && !e->visible)
                        c->setVisible(false);
                }
            }
            // The target position advances just for entries that have a column. With saved fields
            // C, X, A and no X in the grid, C goes to 0 and A to 1, leaving no gap; columns the
            // layout does not name are not moved explicitly.
            int pos = 0;
            QSet<QString> seen;
            for (const LayoutEntry &e : entries) {
                const QString key = e.field.toLower();
                if (seen.contains(key))
                    continue;
                seen.insert(key);
                DataGridColumn *c = grid->columnByField(e.field);
                if (!c)
                    continue;
                grid->moveColumn(c->index(), pos++);
            }
        }
        // Two columns are frozen when at least four are visible; hide_staff_columns applies the
        // same threshold (more than 3).
        if (grid->visibleColumnCount() >= 4)
            grid->setFrozenColumns(2);
        return true;
    } catch (const std::exception &) {
        // Whatever was applied before the error stays applied; the caller learns of the failure
        // through false alone.
        qv::ensureConnected(qv::kConnAccountSet);
        return false;
    }
}

// The layout's key is the window's object name plus the suffix, so renaming the window object
// detaches it from its saved layout. The suffix tells apart several grids of one window.
bool applyGridLayout(QWidget *window, DataGrid *grid, const QString &suffix)
{
    if (load_grid_layout(window->objectName() + suffix, grid, false))
        return true;
    qv::showInfo(kGridLayoutLoadError, window);
    return false;
}

// The inverse of parseLayout: columns in their current order, hidden ones included, such as
// ";spbh/001201" for a visible column 120 wide.
QString grid_layout_text(DataGrid *grid)
{
    QString nr;
    for (int i = 0; i < grid->columnCount(); ++i) {
        const DataGridColumn *c = grid->column(i);
        // The bounds keep the width at exactly five digits. A sixth digit would land where
        // parseLayout reads the visibility flag.
        nr += QStringLiteral(";%1/%2%3")
                  .arg(c->fieldName())
                  .arg(qBound(0, c->width(), 99999), 5, 10, QLatin1Char('0'))
                  .arg(c->isVisible() ? QLatin1Char('1') : QLatin1Char('0'));
    }
    return nr;
}

// --- setup, sorting, footers ------------------------------------------------------

bool setup_grid(DataGrid *grid, const QString &fields, const QString &kind, bool title_buttons)
{
    // title_buttons is the setting for the whole grid, and `fields` lists the exceptions that get
    // the opposite. With true and "bz", each column except bz can be clicked for sorting.
    grid->setRowHeight(17);
    for (int i = 0; i < grid->columnCount(); ++i) {
        grid->column(i)->setTitleButton(title_buttons);
        if (title_buttons)
            grid->column(i)->setToolTips(true);
    }
    for (const QString &name : nameList(fields)) {
        DataGridColumn *c = grid->columnByField(name);
        // An unknown name throws before the sorting is wired, with the columns treated so far
        // already changed.
        if (!c)
            throw qv::DatasetError(QStringLiteral("网格中没有字段%1的列!").arg(name));
        c->setTitleButton(!title_buttons);
    }
    // Drops earlier connections of this signal that have the grid as receiver, so calling
    // setup_grid again does not make one click sort twice.
    QObject::disconnect(grid, &DataGrid::sortMarkingChanged, grid, nullptr);
    // "ado" sorts through the dataset whenever the title marks change, "cli" lets the grid sort
    // locally. Any other kind leaves the local-sort setting untouched and has no sort handler
    // connected here.
    if (kind == QLatin1String("ado")) {
        grid->setSortLocal(false);
        QObject::connect(grid, &DataGrid::sortMarkingChanged, grid, [grid] { sort_grid_by_titles(grid); });
    } else if (kind == QLatin1String("cli")) {
        grid->setSortLocal(true);
    }
    return true;
}

// Runs from a signal handler set in setup_grid, and Qt does not support exceptions leaving a slot,
// so they all end here. A missing or closed dataset is left alone.
void sort_grid_by_titles(DataGrid *grid)
{
    try {
        Dataset *ds = grid->dataset();
        if (ds && ds->isOpen())
            ds->setSort(grid->sortText());
    } catch (...) {
    }
}

bool add_count_footer(DataGrid *grid, bool first_column_of_all)
{
    try {
        grid->setRowHeight(17);
        DataGridColumn *target = nullptr;
        // With first_column_of_all the count goes to column 0 even when that column is hidden;
        // otherwise to the first visible one. Without a candidate the result is false.
        if (first_column_of_all) {
            if (grid->columnCount() > 0)
                target = grid->column(0);
        } else {
            const QList<DataGridColumn *> vis = grid->visibleColumns();
            if (!vis.isEmpty())
                target = vis.first();
        }
        if (!target)
            return false;
        const int rows = grid->footerRowCount();
        if (rows <= 1) {
            // one footer row: the count alone ("5")
            grid->setFooterRowCount(1);
            // Old footers go first, so that repeated calls replace the count instead of adding
            // further cells to the column.
            target->clearFooters();
            target->addFooter(footer(FooterCell::RecordCount, Qt::AlignRight));
        } else if (rows == 2) {
            // With two footer rows the label fills the upper and the count the lower. With three
            // or more nothing is changed and the result is still true.
            target->clearFooters();
            target->addFooter(footer(FooterCell::StaticText, Qt::AlignCenter, kCountLabel));
            target->addFooter(footer(FooterCell::RecordCount, Qt::AlignRight));
        }
        return true;
    } catch (...) {
        return false;
    }
}

bool set_footer_format(DataGrid *grid, const QString &mode, const QString &fields, const QString &fmt)
{
    try {
        grid->setRowHeight(17);
        if (grid->footerRowCount() <= 1)
            grid->setFooterRowCount(1);
        const int rows = grid->footerRowCount();
        // Grids with more than two footer rows are left as they are, and this counts as success.
        if (rows > 2)
            return true;
        // Replaces the first character of fmt with a grouped integer part: "0.00" becomes
        // "###,##0.00" and "0" becomes "###,##0". This expects fmt to start with a one-character
        // integer part; a mask such as "#0.00" would give "###,##00.00".
        const QString thousands = QStringLiteral("###,##0") + fmt.mid(1);
        for (const QString &name : nameList(fields)) {
            DataGridColumn *c = grid->columnByField(name);
            if (!c)
                continue; // one bad name does not stop the others
            const qv::Field *f = c->field();
            // A column without a field counts as not Float: it gets no grouped display format, and
            // its sum uses fmt as given.
            const bool isFloat = f && f->type() == qv::FieldType::Float;
            if (mode == QStringLiteral("千分位")) {
                // Clears the footers for every named column in this mode, including those whose
                // display format is not changed because they are not Float.
                c->clearFooters();
                if (isFloat)
                    c->setDisplayFormat(thousands);
            } else if (mode == QStringLiteral("合计")) {
                c->clearFooters();
                const QString sumFormat = isFloat ? thousands : fmt;
                // Follows the row scheme of add_count_footer: a single row holds the figure alone,
                // two rows hold label above figure, so the sums line up with the record count.
                if (rows == 1) {
                    c->addFooter(footer(FooterCell::Sum, Qt::AlignRight, {}, sumFormat));
                } else {
                    c->addFooter(footer(FooterCell::StaticText, Qt::AlignCenter, QStringLiteral("合计")));
                    c->addFooter(footer(FooterCell::Sum, Qt::AlignRight, {}, sumFormat));
                }
                if (isFloat)
                    c->setDisplayFormat(thousands);
            }
        }
        return true;
    } catch (...) {
        return false;
    }
}

bool hide_staff_columns(DataGrid *grid)
{
    // With this setting at 1 the columns are not touched, which also means that columns hidden
    // earlier are not shown again.
    if (cur_sz.xsyj == 1)
        return true;
    try {
        // Freezing is lifted before hiding, because the first two columns may be among those
        // hidden. It returns when more than three columns remain visible.
        grid->setFrozenColumns(0);
        for (int i = 0; i < grid->columnCount(); ++i) {
            DataGridColumn *c = grid->column(i);
            if (kStaffColumns.contains(c->fieldName().toLower()))
                c->setVisible(false);
        }
        if (grid->visibleColumnCount() > 3)
            grid->setFrozenColumns(2);
        return true;
    } catch (...) {
        return false;
    }
}

// --- number display ---------------------------------------------------------------

QString decimals_mask(int places)
{
    // 3 gives "0.###", where trailing zeros are dropped. A count outside 1 to 9 falls back to
    // whole numbers instead of failing.
    if (places < 1 || places > 9)
        return QStringLiteral("0");
    return QStringLiteral("0.") + QString(places, QLatin1Char('#'));
}

QString fixed_decimals_mask(int places)
{
    // The counterpart with fixed places: 2 gives "0.00", so 1.5 shows as "1.50".
    if (places < 1 || places > 9)
        return QStringLiteral("0");
    return QStringLiteral("0.") + QString(places, QLatin1Char('0'));
}

// Null gives an empty cell, whereas formatWith would turn it into 0. The masks in cur_sz are read
// at each call, so a changed setting applies the next time the text is asked for.
QString get_text_common(const qv::Field &, const QVariant &v) { return v.isNull() ? QString() : formatWith(cur_sz.common, v); }
QString get_text_int(const qv::Field &, const QVariant &v) { return v.isNull() ? QString() : formatWith(QStringLiteral("0"), v); }
QString get_text_sl(const qv::Field &, const QVariant &v) { return v.isNull() ? QString() : formatWith(cur_sz.sl, v); }
QString get_text_dj(const qv::Field &, const QVariant &v) { return v.isNull() ? QString() : formatWith(cur_sz.dj, v); }
QString get_text_je(const qv::Field &, const QVariant &v) { return v.isNull() ? QString() : formatWith(cur_sz.je, v); }

QString get_text_time(const qv::Field &, const QVariant &v)
{
    if (v.isNull())
        return {};
    // A value that is not a plain time is converted through a date-time. If that fails the time is
    // invalid, and an invalid QTime formats as an empty string.
    const QTime t = v.typeId() == QMetaType::QTime ? v.toTime() : v.toDateTime().time();
    return t.toString(QStringLiteral("hh:mm:ss"));
}

QString get_text_date(const qv::Field &, const QVariant &v)
{
    if (v.isNull())
        return {};
    const QDate d = v.typeId() == QMetaType::QDate ? v.toDate() : v.toDateTime().date();
    return d.toString(QStringLiteral("yyyy-MM-dd"));
}

bool set_field_formats(Dataset *dataset, const QString &kind, const QString &fields)
{
    // An unknown kind leaves the handler empty: the names are then just checked for existence and
    // no format is set.
    qv::Field::GetText handler;
    if (kind == QLatin1String("sl"))
        handler = get_text_sl;
    else if (kind == QLatin1String("dj"))
        handler = get_text_dj;
    else if (kind == QLatin1String("je"))
        handler = get_text_je;
    else if (kind == QLatin1String("common"))
        handler = get_text_common;
    else if (kind == QLatin1String("int"))
        handler = get_text_int;
    for (const QString &name : nameList(fields)) {
        qv::Field *f = dataset->field(name);
        // Stops at the first missing field. The fields before it keep their new handler, those
        // after it are not reached.
        if (!f)
            return false;
        if (handler)
            f->setGetText(handler);
    }
    return true;
}

// Shows a stored number as the name at that index and adds the field as Integer when the dataset
// has none. With two names, 0 and 1 show as the first and second; 2, -1 or text that is no number
// shows unchanged.
void set_coded_field(qv::Dataset *dataset, const QString &field, const QStringList &names)
{
    qv::Field *f = dataset->field(field);
    if (!f)
        f = dataset->addField(field, qv::FieldType::Integer);
    // The names are captured by copy, because the handler outlives this call and the caller's
    // list.
    f->setGetText([names](const qv::Field &, const QVariant &v) {
        bool ok = false;
        const qlonglong n = v.toLongLong(&ok);
        return ok && n >= 0 && n < names.size() ? names.at(int(n)) : v.toString();
    });
}

// --- read-only forms ------------------------------------------------------------------

namespace {

/// The key handling set_form_readonly takes from a box. The box keeps what it
/// does by itself (moving the cursor, selecting, copying); no handler of the
/// window hears its keys: not the window's event filters on the box (installed
/// before this one, so asked after it), not the window's plain-key shortcuts
/// (Esc, Enter, F1 …; Ctrl and Alt keys still reach the buttons), not the
/// window behind the box.
class KeysRemoved : public QObject {
public:
    // The owner is the QObject parent, so the filter is freed with the form it was installed for.
    KeysRemoved(QObject *owner, QList<int> kept) : QObject(owner), m_kept(std::move(kept)) {}
    static void install(QWidget *box, QObject *owner, const QList<int> &kept)
    {
        // The mark on the box keeps a second set_form_readonly from stacking another filter. It
        // also means that the kept keys of the first call remain in force for that box.
        if (box->property(kProperty).toBool())
            return;
        box->setProperty(kProperty, true);
        box->installEventFilter(new KeysRemoved(owner, kept));
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The first switch sorts out what passes untouched: events that are no keys, and keys in
        // m_kept. What reaches the second switch is a key to be withheld from the window.
        switch (event->type()) {
        case QEvent::ShortcutOverride:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
            // a key the window declared goes on to the window's own handling
            if (m_kept.contains(static_cast<QKeyEvent *>(event)->key()))
                return false;
            break;
        default:
            return false;
        }
        switch (event->type()) {
        case QEvent::ShortcutOverride:
            if (static_cast<QKeyEvent *>(event)->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
                return false;
            // Qt asks with ShortcutOverride before it runs a shortcut. Accepting it makes the key
            // arrive as an ordinary KeyPress, which the branch below then handles.
            event->accept(); // the key stays with the box: no shortcut runs
            return true;
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
            watched->event(event); // the box's own handling, and nothing else:
            // Has to follow the call, since a box calls ignore() on a key it does not use and the
            // key would then travel to the parent.
            event->accept();       // a key the box ignores goes no further up
            return true;
        default:
            return false;
        }
    }

private:
    static constexpr const char *kProperty = "qvKeysRemoved";
    QList<int> m_kept;
};

// These dynamic properties are set on a frame, a dataset and a form respectively.
// set_form_readonly reads them once while it runs, so marks set afterwards have no effect on that
// call.
constexpr const char *kEmbeddedFrame = "qvEmbeddedFrame";
constexpr const char *kFollowsInLookMode = "qvFollowsInLookMode";
constexpr const char *kLookModeKeys = "qvLookModeKeys";

} // namespace

void markEmbeddedFrame(QWidget *frame)
{
    frame->setProperty(kEmbeddedFrame, true);
}

bool insideEmbeddedFrame(const QObject *w, const QObject *form)
{
    // The walk starts at the parent, so a marked frame is not inside itself, and it ends at the
    // form, so a mark on the form itself is ignored. Making an embedded frame read-only by passing
    // it as the form therefore works.
    for (const QObject *p = w ? w->parent() : nullptr; p && p != form; p = p->parent())
        if (p->property(kEmbeddedFrame).toBool())
            return true;
    return false;
}

void keepFollowingInLookMode(Dataset *dataset)
{
    // This spares afterScroll alone; set_form_readonly still clears beforePost on the dataset.
    dataset->setProperty(kFollowsInLookMode, true);
}

void keepLookModeKeys(QWidget *form, const QList<int> &keys)
{
    // Replaces an earlier list instead of adding to it.
    form->setProperty(kLookModeKeys, QVariant::fromValue(keys));
}

// The window's drawn caption (qv::partOfDrawnCaption) is its border, not an
// input: its close box, Alt+F4 and window menu close it in every mode.
bool set_form_readonly(QWidget *form)
{
    try {
        const QList<int> keptKeys = form->property(kLookModeKeys).value<QList<int>>();
        // Takes the children at all depths as they exist now. Widgets created later stay editable
        // unless the function is called again.
        const QList<QWidget *> widgets = form->findChildren<QWidget *>();
        for (QWidget *w : widgets) {
            // the drawn caption is the border: its close box closes in every mode
            if (insideEmbeddedFrame(w, form) || qv::partOfDrawnCaption(w))
                continue;
            // The filter goes on before the type-specific branches, so the edit inside a combo box
            // or spin box gets it too, although the branch below skips that edit.
            if (qobject_cast<QLineEdit *>(w) || qobject_cast<QTextEdit *>(w) || qobject_cast<QPlainTextEdit *>(w)
                || qobject_cast<QComboBox *>(w) || qobject_cast<QDateTimeEdit *>(w) || qobject_cast<QCheckBox *>(w)
                || qobject_cast<DataGrid *>(w))
                KeysRemoved::install(w, form, keptKeys);
            if (auto *e = qobject_cast<QLineEdit *>(w)) {
                if (qobject_cast<QComboBox *>(e->parentWidget()) || qobject_cast<QAbstractSpinBox *>(e->parentWidget()))
                    continue; // the edit part of another input
                e->setReadOnly(true);
                // Read-only stops typing, but setText still emits textChanged. Detaching the
                // handlers keeps the window's edit logic from running when the code fills in the
                // box.
                QObject::disconnect(e, &QLineEdit::textChanged, nullptr, nullptr);
                QObject::disconnect(e, &QLineEdit::textEdited, nullptr, nullptr);
                QObject::disconnect(e, &QLineEdit::returnPressed, nullptr, nullptr);
                QObject::disconnect(e, &QLineEdit::editingFinished, nullptr, nullptr);
                QObject::disconnect(e, &QLineEdit::inputRejected, nullptr, nullptr);
            } else if (auto *t = qobject_cast<QTextEdit *>(w)) {
                t->setReadOnly(true);
                QObject::disconnect(t, &QTextEdit::textChanged, nullptr, nullptr);
            } else if (auto *pt = qobject_cast<QPlainTextEdit *>(w)) {
                pt->setReadOnly(true);
                QObject::disconnect(pt, &QPlainTextEdit::textChanged, nullptr, nullptr);
            } else if (auto *c = qobject_cast<QComboBox *>(w)) {
                // Disabled but still connected: a change of the index made in code continues to
                // reach the window's handlers.
                c->setEnabled(false);
            } else if (auto *d = qobject_cast<QDateTimeEdit *>(w)) {
                d->setEnabled(false);
            } else if (auto *r = qobject_cast<QRadioButton *>(w)) {
                r->setEnabled(false);
                QObject::disconnect(r, &QAbstractButton::clicked, nullptr, nullptr);
            } else if (auto *cb = qobject_cast<QCheckBox *>(w)) {
                cb->setEnabled(false);
            } else if (auto *b = qobject_cast<QAbstractButton *>(w)) {
                // Must stay behind the radio button and check box branches, because both classes
                // derive from QAbstractButton and would be caught here.
                b->setEnabled(false);
            } else if (auto *g = qobject_cast<DataGrid *>(w)) {
                // The grid is made read-only, not disabled, so it can still be scrolled and its
                // other signals stay connected.
                g->setReadOnly(true);
                QObject::disconnect(g, &DataGrid::keyDown, nullptr, nullptr);
            }
        }
        const QList<Dataset *> sets = form->findChildren<Dataset *>();
        for (Dataset *ds : sets) {
            if (insideEmbeddedFrame(ds, form))
                continue;
            // Clearing afterScroll stops what the window does on a row change. A dataset marked by
            // keepFollowingInLookMode keeps it, so views that depend on the current row still
            // follow.
            if (!ds->property(kFollowsInLookMode).toBool())
                ds->afterScroll = nullptr;
            ds->beforePost = nullptr;
        }
        return true;
    } catch (...) {
        return false;
    }
}

// --- dataset tests ------------------------------------------------------------------------

namespace {

// Walks from the first row with the controls disabled; stays on the row
// that matched, otherwise goes back to where it was.
bool walkUntil(Dataset *ds, const std::function<bool()> &match)
{
    // The row to return to when nothing matches. After an exception from `match` the controls are
    // enabled again, but the position is not restored.
    const int keep = ds->currentRow();
    ds->disableControls();
    try {
        for (ds->first(); !ds->eof(); ds->next()) {
            if (match()) {
                ds->enableControls();
                return true;
            }
        }
        // Guards against a dataset that had no current row, or where the remembered row no longer
        // exists.
        if (keep >= 0 && keep < ds->recordCount())
            ds->moveTo(keep);
    } catch (...) {
        ds->enableControls();
        throw;
    }
    ds->enableControls();
    return false;
}

} // namespace

bool ado_has_value_below(Dataset *query, const QString &field, const QString &limit)
{
    bool ok = false;
    // The limit is checked before the walk, so bad input throws without moving the current row.
    const double lim = qv::parseNumber(limit, &ok);
    if (!ok)
        throw qv::DatasetError(QStringLiteral("\"%1\"不是有效的数字!").arg(limit));
    qv::Field *f = query->fieldByName(field);
    // Strictly below: with limit "0" and the rows 3, 0, -2 the walk stops on the third. The caller
    // can then use the current row as the offending one.
    return walkUntil(query, [&] { return f->num() < lim; });
}

bool cds_has_value_below(Dataset *dataset, const QString &field, const QString &limit)
{
    return ado_has_value_below(dataset, field, limit);
}

bool cds_has_value(Dataset *dataset, const QString &field, const QString &value)
{
    qv::Field *f = dataset->fieldByName(field);
    // The field object is looked up once and read anew on each row. The whole text must match,
    // without regard to case.
    return walkUntil(dataset, [&] { return f->str().compare(value, Qt::CaseInsensitive) == 0; });
}

bool all_values_equal(Dataset *dataset, const QString &field, const QString &fmt)
{
    try {
        // A single record is equal by definition, so the field is not even looked up.
        if (dataset->recordCount() == 1)
            return true;
        qv::Field *f = dataset->fieldByName(field);
        const int keep = dataset->currentRow();
        dataset->disableControls();
        bool equal = true;
        QString first;
        bool haveFirst = false;
        for (dataset->first(); !dataset->eof(); dataset->next()) {
            // Compares the formatted texts, so the mask sets the precision: with "0.00", 1.001 and
            // 1.004 both read "1.00" and count as equal. Null is formatted as 0 and equals it. An
            // empty dataset gives true.
            const QString text = formatWith(fmt, f->value());
            if (!haveFirst) {
                first = text;
                haveFirst = true;
            } else if (text != first) {
                equal = false;
                break;
            }
        }
        // Unlike walkUntil, this goes back to the starting row whether or not a difference was
        // found.
        if (keep >= 0 && keep < dataset->recordCount())
            dataset->moveTo(keep);
        dataset->enableControls();
        return equal;
    } catch (...) {
        dataset->enableControls();
        return false;
    }
}

void keep_first_rows(int n, Dataset *dataset)
{
    if (dataset->recordCount() <= n)
        return;
    dataset->disableControls();
    try {
        // Rows count from 0, so row n is the first to go: with n = 3 and five rows, rows 3 and 4
        // are removed. The loop has no step of its own and relies on remove() leaving the next row
        // current.
        dataset->moveTo(qMax(0, n));
        while (dataset->recordCount() > qMax(0, n))
            dataset->remove();
    } catch (...) {
        dataset->enableControls();
        throw;
    }
    dataset->enableControls();
}

// --- export -------------------------------------------------------------------------------

QString goodsPictureCacheFile(const QString &spbh)
{
    // The empty result stands for a number that cannot be a file name. A non-empty path does not
    // promise that the file exists.
    if (!qv::goodsNumberIsSafePath(spbh))
        return {};
    return qv::picture_cache_dir() + QLatin1Char('/') + spbh + QStringLiteral(".jpg");
}

void export_grid(const QString &with_pictures, const QString &name, QFileDialog *dialog, DataGrid *grid)
{
    try {
        const bool pictures = with_pictures == QLatin1String("Y");
        if (pictures) {
            const int rows = grid->dataset() && grid->dataset()->isOpen() ? grid->dataset()->recordCount() : 0;
            if (!qv::askYesNo(QStringLiteral("您将导出带有图片的%1笔数据,可能需要的时间较长,真的要导出吗?").arg(rows), grid))
                return;
        }
        std::unique_ptr<QFileDialog> own;
        // A dialog passed in keeps its own directory, but its filters, title and file name are set
        // below in either case. One made here starts in the remembered folder and is freed on
        // return.
        if (!dialog) {
            own = std::make_unique<QFileDialog>(grid->window());
            own->setDirectory(qv::dialogDir());
            dialog = own.get();
        }
        dialog->setOption(QFileDialog::DontUseNativeDialog, true);
        dialog->setOption(QFileDialog::DontConfirmOverwrite, true); // asked below, with our own words
        dialog->setAcceptMode(QFileDialog::AcceptSave);
        dialog->setFileMode(QFileDialog::AnyFile);
        const QStringList filters = qv::exportFilters(pictures);
        dialog->setNameFilters(filters);
        dialog->selectNameFilter(filters.first());
        dialog->setWindowTitle(QStringLiteral("导出"));
        // The suggestion is the name with today's date, such as the name followed by 20240131; the
        // extension comes later from exportFileName.
        dialog->selectFile(name + QDate::currentDate().toString(QStringLiteral("yyyyMMdd")));
        if (qv::showModal(dialog) != QDialog::Accepted)
            return;
        const QStringList chosen = dialog->selectedFiles();
        if (chosen.isEmpty() || chosen.first().isEmpty())
            return;
        qv::rememberDialogDir(chosen.first());
        // The chosen filter, not the typed extension, decides the format.
        const qv::ExportFormat format = qv::exportFormatOfFilter(dialog->selectedNameFilter());
        const QString file = qv::exportFileName(chosen.first(), format);
        // Tests the name returned by exportFileName, which may differ from the one the dialog
        // returned. That is why the question is asked here and not by the dialog.
        if (QFile::exists(file) && !qv::askConfirm(QStringLiteral("这个文件名已经存在,要覆盖吗?"), grid))
            return;
        // The workbook export reports its own success or failure, so returning here avoids a
        // second message.
        if (format == qv::ExportFormat::Excel || format == qv::ExportFormat::Xls) {
            export_grid_excel(with_pictures, file, grid, QStringLiteral("Y"), QStringLiteral("Y"));
            return;
        }
        QString error;
        if (!qv::exportGridAsText(grid, format, file, &error))
            throw std::runtime_error(error.toStdString());
        qv::showInfo(kExportDone, grid);
    } catch (...) {
        qv::showInfo(QStringLiteral("数据导出时发生错误!"), grid);
    }
}

void export_grid_excel(const QString &with_pictures, const QString &file, DataGrid *grid, const QString &with_header,
                       const QString &with_footers)
{
    const bool pictures = with_pictures == QLatin1String("Y");
    Dataset *ds = grid->dataset();
    qv::XlsxExportOptions opt;
    opt.header = with_header == QLatin1String("Y");
    opt.footers = with_footers == QLatin1String("Y");
    std::unique_ptr<qv::ProgressRun> progress;
    try {
        const int rows = ds && ds->isOpen() ? ds->recordCount() : 0;
        if (pictures) {
            // the cache starts empty and each row's default picture is fetched
            // into it from where the goods keep their pictures
            qv::reset_picture_cache(1);
            // Looked up once for all rows. It is also -1 without a dataset, and the check in the
            // callback then throws before `ds` is used.
            const int spbhIndex = ds ? ds->fieldIndex(QStringLiteral("spbh")) : -1;
            opt.picture = [ds, spbhIndex, grid](int row, QString *pic) {
                if (spbhIndex < 0)
                    throw std::runtime_error("spbh");
                const QString spbh = ds->valueAt(row, spbhIndex).toString();
                // True also covers a goods without a picture, so the path handed over below may
                // name a file that does not exist.
                if (!qv::cache_goods_picture(spbh)) {
                    qv::showInfo(QStringLiteral("处理商品编号为%1的图片时出现错误!").arg(spbh), grid);
                    return false;
                }
                *pic = goodsPictureCacheFile(spbh);
                return true;
            };
        }
        // The exporter's call with a negative row must come first: it creates the progress run
        // that later calls step. The rows + 1 steps leave one beyond the data rows. `progress` is
        // captured by reference and has to outlive the export.
        opt.progress = [&progress, rows](int row) {
            if (row < 0) {
                progress = std::make_unique<qv::ProgressRun>(rows + 1);
                return true;
            }
            return progress->step();
        };
        // the workbook's form follows the file's name, the pictures in either
        const qv::XlsxExportResult r = qv::excelFormatOfName(file) == qv::ExportFormat::Xls
                                           ? qv::exportGridAsXls(grid, file, opt)
                                           : qv::exportGridAsXlsx(grid, file, opt);
        // Ends the progress display before a message appears; the catch block does the same for an
        // export that threw.
        progress.reset();
        switch (r.outcome) {
        case qv::XlsxExportResult::Done:
            qv::showInfo(kExportDone, grid);
            break;
        // An abandoned export ends without a message, while a failed row shows the exporter's own
        // text with a fixed ending.
        case qv::XlsxExportResult::Abandoned:
            break;
        case qv::XlsxExportResult::RowFailed:
            qv::showInfo(r.error + QStringLiteral(",出现错误!"), grid);
            break;
        case qv::XlsxExportResult::Failed:
            qv::showInfo(kExcelExportFailed, grid);
            break;
        }
    } catch (...) {
        progress.reset();
        qv::showInfo(kExcelExportFailed, grid);
    }
}
