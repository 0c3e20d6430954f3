/*
 * Connects a voucher's settlement lines to its edit window: it builds the entry bar and the grid,
 * routes button and key events to the line rules, and supplies the save with rows and checks. The
 * user actions that add lines first settle the pending grid edit through commitPendingEdit, then
 * ask the advance rule, and only then add a line or open a picker. Changes to the dataset come
 * back through its callbacks, which refresh the delete buttons and report the line count. The free
 * functions at the end package the part and its save checks for a voucher family; those checks
 * work on the draft and not on the widgets.
 */
#include "documents/doc_settlement_part.h"

#include "documents/doc_box_keys.h"
#include "documents/doc_draft.h"
#include "documents/doc_edit_window.h"
#include "documents/doc_line_grid.h"
#include "platform/core/format.h"
#include "platform/core/messages.h"
#include "platform/dataset/dataset.h"
#include "platform/db/db.h"
#include "platform/grid/datagrid.h"
#include "platform/grid/editor_commit.h"
#include "platform/ui/tool_button.h"
#include "shell/cur_sz.h"
#include "shell/query_helpers.h"
#include "shell/sp_grid_public.h"

#include <QAbstractItemDelegate>
#include <QEvent>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScopeGuard>
#include <QSet>
#include <QToolButton>

namespace qv::docs {

namespace {

// Shared by the field formats and the footers, so an amount column added here gets both.
const QString kAmountFields = QStringLiteral("ze,yje,wje,bckje,hsje");

// Text made only of spaces counts as blank, as do null and invalid values.
bool blank(const QVariant &v)
{
    return v.isNull() || !v.isValid() || v.toString().trimmed().isEmpty();
}

/// The refusal the approval would give the first line of `lines` that
/// settles its document beyond its total, as the documents stand now; empty
/// when every document can take its amount. One statement.
QString excessOf(QSqlDatabase db, const QString &side, const QString &amountWord, const QList<QVariantMap> &lines)
{
    // All lines travel as one JSON array of number and amount, so the database judges them
    // together in a single call. The number is trimmed and a null amount goes as 0.
    QJsonArray rows;
    for (const QVariantMap &line : lines)
        rows.append(QJsonObject{{QStringLiteral("dh"), line.value(QStringLiteral("dh")).toString().trimmed()},
                                {QStringLiteral("bckje"), line.value(QStringLiteral("bckje")).toDouble()}});
    return qv::scalar(db, QStringLiteral("select voucher_excess_refusal(:side, cast(:lines as jsonb), :word)"),
                      {{"side", side},
                       {"lines", QString::fromUtf8(QJsonDocument(rows).toJson(QJsonDocument::Compact))},
                       {"word", amountWord}})
        .toString();
}

} // namespace

QStringList settlementLineColumns()
{
    // lineRows() reads these names from the dataset and settlementLines() declares them as the
    // columns to write, so the two stay in step. The helper field qv_dh must stay out: it exists
    // only in memory.
    return {QStringLiteral("dh"),  QStringLiteral("rq"),    QStringLiteral("ze"),   QStringLiteral("yje"),
            QStringLiteral("wje"), QStringLiteral("bckje"), QStringLiteral("hsje"), QStringLiteral("bz")};
}

// The widgets are created under the window or the bar and are held here as plain pointers; only
// `lines` is owned by this struct.
struct SettlementLinesPart::Private {
    SettlementPartConfig config;
    DocEditWindow *window = nullptr;
    std::unique_ptr<SettlementLines> lines;
    QWidget *bar = nullptr;
    qv::DataGrid *grid = nullptr;
    QLineEdit *number = nullptr;
    QToolButton *add = nullptr, *del = nullptr, *delAll = nullptr, *pick = nullptr, *import = nullptr;
    BoxKeys *keys = nullptr;
    bool posting = false; ///< a post of the line is running (its refusal being told)
    // The effective state, after look mode has been taken into account; the handlers and
    // updateButtons() read this one.
    bool editable = false;
    // Set by setLookMode() and not cleared again; while it is set, setEditable(true) has no
    // effect.
    bool look = false;
    int pickMode = 1; ///< the mode of the line picker being opened

    // Gives an empty string when there is no window, which the rules then read as no partner and
    // no kind.
    QString header(const QString &column) const { return window ? window->headerValue(column) : QString(); }
    qv::Dataset &ds() const { return *lines->dataset(); }
};

SettlementLinesPart::SettlementLinesPart(const SettlementPartConfig &config, DocEditWindow *window)
    : DocLinesPart(window), d(std::make_unique<Private>())
{
    d->config = config;
    d->window = window;
    d->lines = std::make_unique<SettlementLines>(config.settlement);
    // cells and imported cells take at most their line column's length
    d->lines->dataset()->setTextTable(config.lineTable);
    SettlementLines &s = *d->lines;
    s.partner = [this] { return d->header(d->config.partnerColumn); };
    s.isAdvance = [this] {
        // An empty advance value switches the rule off. Without that test, a voucher with an empty
        // kind would match it and refuse its lines.
        return !d->config.advanceValue.isEmpty() && d->header(d->config.kindColumn) == d->config.advanceValue;
    };
    s.voucherNumber = [this] { return d->header(d->config.numberColumn); };

    d->bar = new QWidget(window);
    d->bar->setObjectName(QStringLiteral("Panel3"));
    auto *bar = new QHBoxLayout(d->bar);
    bar->setContentsMargins(0, 0, 0, 0);
    bar->addWidget(new QLabel(config.barCaption, d->bar));
    d->number = new QLineEdit(d->bar);
    d->number->setObjectName(QStringLiteral("Edit5"));
    // Upper-cases the number while it is typed. textEdited fires for user input only, so the
    // setText() here does not call the handler again. setText() moves the cursor to the end, hence
    // the position is saved and put back for typing in the middle of a number.
    connect(d->number, &QLineEdit::textEdited, d->number, [box = d->number](const QString &t) {
        if (t != t.toUpper()) {
            const int at = box->cursorPosition();
            box->setText(t.toUpper());
            box->setCursorPosition(at);
        }
    });
    bar->addWidget(d->number);
    d->add = qv::toolBarButton(d->bar, QStringLiteral("SpeedButton7"), QStringLiteral("增行&Y"));
    d->del = qv::toolBarButton(d->bar, QStringLiteral("SpeedButton10"), QStringLiteral("删行&D"));
    d->delAll = qv::toolBarButton(d->bar, QStringLiteral("SpeedButton_delall"), QStringLiteral("删除全部&C"));
    d->pick = qv::toolBarButton(d->bar, QStringLiteral("SpeedButton8"), config.pickCaption);
    d->import = qv::toolBarButton(d->bar, QStringLiteral("SpeedButton34"), QStringLiteral("导入&R"));
    for (QToolButton *b : {d->add, d->del, d->delAll, d->pick, d->import})
        bar->addWidget(b);
    // the document picker and 导入 take the cell being typed themselves, told
    // or quiet as the family declares
    for (QToolButton *b : {d->pick, d->import})
        qv::setTakesTypingItself(b);
    bar->addStretch();

    qv::Dataset &ds = d->ds();
    ds.setObjectName(QStringLiteral("ClientDataSet1"));
    d->grid = new qv::DataGrid(window);
    d->grid->setObjectName(QStringLiteral("DBGridEh1"));
    d->grid->setFooterRowCount(2);
    d->grid->setDataset(&ds);
    for (const DocLineColumn &c : config.columns) {
        qv::DataGridColumn *col = d->grid->addColumn(c.field, c.title, c.width);
        // Number, this time's amount and remark are the operator's input. The remaining columns
        // come from the document or are calculated, so they stay read-only even while the grid is
        // editable.
        const bool editable =
            c.field == QLatin1String("dh") || c.field == QLatin1String("bckje") || c.field == QLatin1String("bz");
        col->setReadOnly(!editable);
        if (editable)
            col->setColor(qv::kEditableColor);
        if (c.field == QLatin1String("dh")) {
            col->setTitleColor(Qt::red);
            col->setAlwaysShowEditButton(true);
        }
    }
    d->grid->setFrozenColumns(2);

    // after every post and delete: buttons, 总额 and the save follow the count
    ds.afterPost = [this](qv::Dataset &) { afterChange(); };
    // Deleting a row runs no post, so afterPost alone would miss it.
    connect(&ds, &qv::Dataset::rowsRemoved, this, [this] { afterChange(); });
    connect(&ds, &qv::Dataset::reset, this, [this] {
        updateButtons();
        tellLineCount(d->ds(), false); // rows removed with the controls off come as a reset
    });

    // The grid's way of posting a line, with any refusal shown. It does nothing in look mode or
    // when no line is in edit.
    auto postFromGrid = [this] {
        if (!d->look && d->ds().isEditing())
            commitPendingEdit(true);
    };
    connectLineGrid(d->grid, this, postFromGrid, QStringLiteral("dh"), [this] { DBGridEh1Columns0EditButtonClick(); });
    connect(d->grid, &qv::DataGrid::keyDown, this, [this](QKeyEvent *e) {
        if (e->key() == Qt::Key_Escape && !d->ds().isEditing()) { // else the grid reverts the line
            e->accept();
            emit closeRequested();
        }
    });
    d->keys = new BoxKeys([this] { SpeedButton7Click(); }, [this] { emit closeRequested(); }, this);
    d->number->installEventFilter(d->keys);
    connect(d->add, &QToolButton::clicked, this, &SettlementLinesPart::SpeedButton7Click);
    connect(d->del, &QToolButton::clicked, this, &SettlementLinesPart::SpeedButton10Click);
    connect(d->delAll, &QToolButton::clicked, this, &SettlementLinesPart::SpeedButton_delallClick);
    connect(d->pick, &QToolButton::clicked, this, &SettlementLinesPart::SpeedButton8Click);
    connect(d->import, &QToolButton::clicked, this, &SettlementLinesPart::SpeedButton34Click);
    // The part starts locked; the window has to call setEditable(true) before lines can be
    // entered.
    setEditable(false);
}

SettlementLinesPart::~SettlementLinesPart()
{
    // `d`, and the dataset with it, is destroyed only after this body has run. Signals or posts
    // during that teardown would call back into a part whose state is going away, so both routes
    // are cut first.
    qv::Dataset &ds = d->ds();
    disconnect(&ds, nullptr, this, nullptr);
    ds.afterPost = nullptr;
}

SettlementLines &SettlementLinesPart::settlement() const
{
    return *d->lines;
}
QWidget *SettlementLinesPart::lineBar() const
{
    return d->bar;
}
qv::DataGrid *SettlementLinesPart::grid() const
{
    return d->grid;
}
qv::Dataset *SettlementLinesPart::lines() const
{
    return &d->ds();
}
QWidget *SettlementLinesPart::entryBox() const
{
    return d->number;
}
QLineEdit *SettlementLinesPart::numberBox() const
{
    return d->number;
}

bool SettlementLinesPart::loadLayout()
{
    return load_grid_layout(d->config.layoutKey, d->grid, true);
}

bool SettlementLinesPart::setFormats()
{
    return set_field_formats(&d->ds(), QStringLiteral("je"), kAmountFields);
}

bool SettlementLinesPart::setupGrid()
{
    // An exception from the grid setup becomes the false that reports failure here, so callers
    // need no handler of their own.
    try {
        return setup_grid(d->grid, QString(), QStringLiteral("cli"), true);
    } catch (const std::exception &) {
        return false;
    }
}

bool SettlementLinesPart::setupFooters()
{
    // The amount footers are set only if the count footer succeeded; either failure yields false.
    return add_count_footer(d->grid, false)
           && set_footer_format(d->grid, QStringLiteral("合计"), kAmountFields, cur_sz.je);
}

// Starts a voucher without lines. afterChange() is called directly because no line is posted here
// that would trigger it.
void SettlementLinesPart::openEmpty()
{
    d->ds().createDataset();
    d->ds().commitUpdates();
    afterChange();
}

void SettlementLinesPart::openDocument(const QString &djbh)
{
    // qv_dh: the number each line was filled from, so that an unchanged number is not looked up again
    d->ds().open(qv::conn(),
                 QStringLiteral("select id, djbh, dh, rq, ze, yje, wje, bckje, hsje, bz, dh as qv_dh from %1"
                                " where djbh = :djbh order by id")
                     .arg(qv::quoteIdent(d->config.lineTable)),
                 {{"djbh", djbh}});
    // total() and lineRows() work on the rows in memory, so the whole result is loaded before
    // anything counts or sums it.
    d->ds().fetchAll();
    d->ds().first();
    afterChange();
}

// Copies the lines of another dataset into a fresh one, matching fields by name; fields the source
// lacks stay unset. A null or closed source leaves the voucher without lines.
void SettlementLinesPart::openFrom(qv::Dataset *source)
{
    qv::Dataset &ds = d->ds();
    ds.createDataset();
    if (source && source->isOpen()) {
        auto rule = std::move(ds.beforePost); // the copy is not looked up again
        // A moved-from std::function has an unspecified value, so the rule is cleared explicitly
        // to be sure that the copied rows post without it.
        ds.beforePost = nullptr;
        for (int row = 0; row < source->recordCount(); ++row) {
            ds.append();
            for (int i = 0; i < ds.fieldCount(); ++i) {
                const QString name = ds.fieldAt(i)->name();
                // qv_dh is filled from the source's dh: a line copied with dh XS001 also gets
                // qv_dh XS001. A later edit of its amount then finds the number unchanged and does
                // not reload the line.
                const int si = source->fieldIndex(name == QLatin1String("qv_dh") ? QStringLiteral("dh") : name);
                if (si >= 0)
                    ds.setValue(name, source->valueAt(row, si));
            }
            ds.post();
        }
        // The rule has to be back before the operator edits, or typed lines would be posted
        // without look-up and rounding.
        ds.beforePost = std::move(rule);
        ds.commitUpdates();
        ds.first();
    }
    afterChange();
}

void SettlementLinesPart::setEditable(bool on)
{
    // Look mode wins over the request. The value is stored first because the lines below and
    // updateButtons() read it.
    d->editable = on && !d->look;
    d->number->setEnabled(d->editable);
    d->add->setEnabled(d->editable);
    d->pick->setEnabled(d->editable && bool(linePicker(d->config.picker)));
    d->import->setEnabled(d->editable && bool(linePicker(d->config.importer)));
    d->grid->setReadOnly(!d->editable);
    d->grid->setAllowInsert(d->editable);
    updateButtons();
}

// Turns the part into a viewer. `look` must be set before setEditable() is called, since it is
// what keeps later calls from unlocking the part.
void SettlementLinesPart::setLookMode()
{
    d->look = true;
    d->keys->enabled = false;
    d->ds().beforePost = nullptr;
    setEditable(false);
    d->number->setReadOnly(true);
}

// Brings typed input into the lines: first the open cell editor, then the post of the line, which
// runs the line rule. Returns true also when nothing was pending. On false the line has not been
// posted, and the handlers here stop their action.
bool SettlementLinesPart::commitPendingEdit(bool showRefusal)
{
    if (!d->grid->commitEditor(showRefusal))
        return false;
    qv::Dataset &ds = d->ds();
    if (!ds.isEditing())
        return true;
    if (d->posting) // its refusal is being told: the focus the message takes posts nothing more
        return false;
    d->posting = true;
    // The flag is reset on every way out, exceptions included. It stays set while the message
    // below is shown, which is when a focus change can call this method again.
    const auto done = qScopeGuard([this] { d->posting = false; });
    // Both kinds of failure end up as one text: a DatasetError carries the rule's refusal, a
    // DbError a failed database call such as the document look-up.
    QString message;
    try {
        ds.post();
        return true;
    } catch (const qv::DatasetError &e) {
        message = e.message;
    } catch (const qv::DbError &e) {
        message = e.message;
    }
    if (showRefusal) {
        qv::showError(message, d->window);
        d->grid->setFocus(); // the line stays in edit, where Esc reverts it
    }
    return false;
}

double SettlementLinesPart::total() const
{
    return d->lines->total();
}

// The lines as the save takes them, one map per row. Pending input is not included unless
// commitPendingEdit() has succeeded before.
QList<QVariantMap> SettlementLinesPart::lineRows() const
{
    qv::Dataset &ds = d->ds();
    QList<QVariantMap> out;
    const int id = ds.fieldIndex(QStringLiteral("id"));
    for (int row = 0; row < ds.recordCount(); ++row) {
        QVariantMap line;
        for (const QString &c : settlementLineColumns()) {
            const QVariant v = ds.valueAt(row, ds.fieldIndex(c));
            if (c == QLatin1String("dh") || c == QLatin1String("bz") || c == QLatin1String("rq"))
                line.insert(c, v);
            else
                line.insert(c, qv::roundByMask(v.toDouble(), cur_sz.je));
        }
        // A row without an id, such as one just typed in, gets no id key at all, which lets the
        // receiver tell it from a stored row.
        if (!ds.valueAt(row, id).isNull())
            line.insert(QStringLiteral("id"), ds.valueAt(row, id));
        out << line;
    }
    return out;
}

void SettlementLinesPart::commitChanges()
{
    d->ds().commitUpdates();
}

// The common end of each change to the lines: the buttons first, then the line count is reported.
void SettlementLinesPart::afterChange()
{
    updateButtons();
    tellLineCount(d->ds(), true);
}

void SettlementLinesPart::updateButtons()
{
    // The open test matters because the constructor gets here through setEditable(false) before
    // any lines have been opened.
    const bool any = d->ds().isOpen() && !d->ds().isEmpty();
    d->del->setEnabled(d->editable && any);
    d->delAll->setEnabled(d->editable && any);
}

// --- the line bar ----------------------------------------------------------------------

void SettlementLinesPart::SpeedButton7Click()
{
    // The editable test is needed here too, as the key handler of the number box calls this method
    // without going through the button. A pending line that is refused stops the adding, and the
    // typed number stays in the box.
    if (!d->editable || !commitPendingEdit(true))
        return;
    if (const QString why = d->lines->advanceRefusal(SettlementWay::Add); !why.isEmpty()) {
        qv::showInfo(why, d->window);
        return;
    }
    // addByNumber() returns its refusal as text while a database failure is thrown; both are shown
    // the same way, and an empty message means the line was added.
    QString message;
    try {
        message = d->lines->addByNumber(d->number->text());
    } catch (const qv::DbError &e) {
        message = e.message;
    }
    if (message.isEmpty()) {
        d->number->clear();
        d->number->setFocus();
        return;
    }
    qv::showInfo(message, d->window);
    // After a refusal the number stays, selected, so the next typing replaces it. After success
    // the box was emptied for the next number.
    d->number->setFocus();
    d->number->selectAll();
}

void SettlementLinesPart::SpeedButton10Click()
{
    // The pending line is posted before the question, so a refused line has to be corrected or
    // reverted with Esc before a deletion can go on.
    if (!commitPendingEdit(true))
        return;
    qv::Dataset &ds = d->ds();
    if (!ds.isOpen() || ds.isEmpty()) {
        qv::showInfo(QStringLiteral("没有要删除的数据!"), d->window);
        return;
    }
    // No afterChange() is needed here: the dataset's rowsRemoved signal leads to it.
    if (qv::askYesNo(QStringLiteral("真的要删除这条数据吗?"), d->window))
        ds.remove();
}

void SettlementLinesPart::SpeedButton_delallClick()
{
    qv::Dataset &ds = d->ds();
    if (!ds.isOpen() || ds.isEmpty()) {
        qv::showInfo(QStringLiteral("没有要删除的数据!"), d->window);
        return;
    }
    if (!qv::askYesNo(QStringLiteral("真的要删除全部数据吗?"), d->window))
        return;
    // The pending edit is dropped rather than posted, since its line goes as well and a refusal
    // would only block the deletion. This comes after the question, so answering no leaves the
    // edit untouched.
    ds.cancel();
    ds.removeAll();
    afterChange();
}

// Called back by a picker to learn where to write. `lines` is borrowed: the part keeps ownership,
// so the target must not outlive it.
SettlementPickTarget SettlementLinesPart::pickTarget() const
{
    SettlementPickTarget t;
    t.lines = d->lines.get();
    t.partner = d->header(d->config.partnerColumn);
    t.mode = d->pickMode;
    t.closeAfterChoice = d->pickMode == 100;
    return t;
}

void SettlementLinesPart::openSource(SettlementWay way, LineAction action, const QString &picker, int mode)
{
    // The pending line is settled first so that the picker does not write into a half-typed one.
    // Whether its refusal is shown depends on the action.
    if (!commitPendingEdit(tellsPendingRefusal(action)))
        return;
    if (const QString why = d->lines->advanceRefusal(way); !why.isEmpty()) {
        qv::showInfo(why, d->window);
        return;
    }
    // The picker receives only the window, so the mode must be stored before it opens, for
    // pickTarget() to report.
    d->pickMode = mode;
    // An unregistered name gives an empty picker, and nothing opens.
    if (const LinePicker open = linePicker(picker))
        open(d->window);
}

void SettlementLinesPart::SpeedButton8Click()
{
    openSource(SettlementWay::Pick, LineAction::SourceDocuments, d->config.picker, 1);
}

void SettlementLinesPart::DBGridEh1Columns0EditButtonClick()
{
    // the ellipsis answers an advance with the import's text, also on a
    // read-only grid (saved, look mode), where it does nothing else
    if (d->editable) {
        // Opens the document picker, not the importer, although an advance is refused with the
        // import's text. Mode 100 makes the picker close after one choice.
        openSource(SettlementWay::Import, LineAction::Ellipsis, d->config.picker, 100);
        return;
    }
    if (const QString why = d->lines->advanceRefusal(SettlementWay::Import); !why.isEmpty())
        qv::showInfo(why, d->window);
}

void SettlementLinesPart::SpeedButton34Click()
{
    openSource(SettlementWay::Import, LineAction::Import, d->config.importer, 1);
}

// --- the family's declarations -------------------------------------------------------------

OtherLines settlementLines(const SettlementPartConfig &config)
{
    // The factory keeps its own copy of `config`, because it may run long after the caller's
    // object is gone.
    OtherLines o;
    o.make = [config](DocEditWindow *window) -> DocLinesPart * { return new SettlementLinesPart(config, window); };
    o.columns = settlementLineColumns();
    o.totalColumn = QStringLiteral("bckje");
    // Without a text of the family's own, the default of OtherLines stays in place.
    if (!config.save.lineFailed.isEmpty())
        o.lineFailed = config.save.lineFailed;
    o.lineKey = QStringLiteral("dh");
    return o;
}

// Builds three checks, each tied to its own stage of the save. The lambdas capture their data by
// value, because they run after this function has returned.
QList<DocCheck> settlementChecks(const SettlementPartConfig &config, const QList<HeaderField> &fields)
{
    // The draft is read by field name while the configuration names a column, so the column is
    // translated here. If the header has no such field the name stays empty and the advance rule
    // never refuses.
    const HeaderField *kind = fieldOfColumn(fields, config.kindColumn);
    const QString kindField = kind ? kind->name : QString();
    const SettlementSaveTexts t = config.save;
    const QString advance = config.advanceValue;

    DocCheck advanceRule;
    advanceRule.at = DocCheck::At::AfterRequired;
    advanceRule.run = [kindField, advance, t](QSqlDatabase, DocDraft &draft,
                                              const DocAnswerer &) -> std::optional<qv::Refusal> {
        // The refusal names the kind field, not a line, since the kind is what conflicts with
        // having lines.
        if (!draft.lines.isEmpty() && !kindField.isEmpty() && !advance.isEmpty() && draft.value(kindField) == advance)
            return qv::Refusal(t.advanceWithLines, kindField);
        return std::nullopt;
    };

    DocCheck lines;
    lines.at = DocCheck::At::Lines;
    lines.run = [t](QSqlDatabase, DocDraft &draft, const DocAnswerer &) -> std::optional<qv::Refusal> {
        const QList<QVariantMap> &rows = draft.lines;
        for (int i = 0; i < rows.size(); ++i)
            if (blank(rows[i].value(QStringLiteral("dh"))))
                return qv::Refusal(t.numberEmpty, {}, i);
        QSet<QString> met; // numbers compare ignoring case
        for (int i = 0; i < rows.size(); ++i) {
            const QString dh = rows[i].value(QStringLiteral("dh")).toString().trimmed();
            if (blank(rows[i].value(QStringLiteral("rq"))))
                return qv::Refusal(t.dateEmpty, {}, i);
            if (met.contains(dh.toLower()))
                return qv::Refusal(t.duplicate.arg(dh), {}, i);
            met.insert(dh.toLower());
        }
        return std::nullopt;
    };

    DocCheck questions;
    questions.at = DocCheck::At::Questions;
    QString amountWord; // the title of the line's amount
    for (const DocLineColumn &c : config.columns)
        if (c.field == QLatin1String("bckje"))
            amountWord = c.title;
    questions.run = [t, config, fields, amountWord](QSqlDatabase db, DocDraft &draft,
                                                    const DocAnswerer &answer) -> std::optional<qv::Refusal> {
        // Without an answerer every question counts as answered no, so a save that cannot ask is
        // refused instead of passing silently.
        auto ask = [&answer](const QString &key, const QString &text) { return answer && answer({key, text}); };
        bool zero = false;
        // One question covers all zero lines, however many there are; a missing amount counts as
        // 0.
        for (const QVariantMap &line : std::as_const(draft.lines))
            zero = zero || line.value(QStringLiteral("bckje")).toDouble() == 0;
        // The refusal's text is empty because the question has already told the operator why. A no
        // also ends the check, so the later questions are not asked.
        if (zero && !ask(QStringLiteral("zeroSettled"), t.zeroAmount))
            return qv::Refusal(QString());
        if (!config.voucherSide.isEmpty() && !draft.lines.isEmpty()) {
            QString excess = excessOf(db, config.voucherSide, amountWord, draft.lines);
            if (!excess.isEmpty()) {
                // The database's sentence is turned into a question: its closing exclamation mark
                // is cut off so that the text can run on with a comma.
                if (excess.endsWith(QLatin1Char('!')))
                    excess.chop(1);
                if (!ask(QStringLiteral("overSettled"), excess + QStringLiteral(",是否真的要保存?")))
                    return qv::Refusal(QString());
            }
        }
        DocEditConfig c;
        // Only the header fields are filled in; this temporary configuration serves the total
        // calculation and nothing else.
        c.fields = fields;
        const double total = documentTotal(qv::currentLogin(), c, draft,
                                           settledTotal(qv::currentLogin(), draft.lines, QStringLiteral("bckje")));
        // Returns enter with negative amounts, so a total below 0 can be intended; it is therefore
        // asked about and not refused outright.
        if (total < 0 && !ask(QStringLiteral("negativeTotal"), t.negativeTotal))
            return qv::Refusal(QString());
        return std::nullopt;
    };
    return {advanceRule, lines, questions};
}

} // namespace qv::docs
