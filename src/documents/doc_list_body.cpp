/*
 * Shows a list of documents with the detail rows of the current one below: lines, and in a third
 * grid either payments or second lines. The constructor derives the statements and field lists
 * from the document family, builds a dataset and grid per level, and connects the header's signals
 * to get_mx(), which opens the details by the header row's key. last_mx_djbh remembers whose
 * details are loaded, so a signal that keeps the key costs no query; clearing it forces a reload.
 * Columns, formats, footers and layouts are set up by separate calls, each reading the same
 * configuration.
 */
#include "documents/doc_list_body.h"
#include "platform/ui/child_links.h"

#include "platform/core/format.h"
#include "platform/dataset/dataset.h"
#include "platform/db/db.h"
#include "platform/grid/datagrid.h"
#include "shell/cur_sz.h"
#include "shell/query_helpers.h"
#include "shell/sp_grid_public.h"
#include "shell/sp_tssx_public.h"

#include <QGroupBox>
#include <QRegularExpression>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

#include <functional>

namespace qv::docs {

namespace {

// Marks finished work in both grids: a header whose done column says Y, and a line with nothing
// left to execute.
const QColor kGreen(0, 128, 0);

/// Draws the rows of a grid in the colour its list gives them.
class RowColourDelegate : public QStyledItemDelegate {
public:
    RowColourDelegate(QObject *parent, std::function<QColor(int)> colour)
        : QStyledItemDelegate(parent), m_colour(std::move(colour))
    {
    }

protected:
    // The base class fills the option's palette first, so the row's colour has to be set after it.
    // Both the plain and the highlighted text role take the colour, so a selected row still shows
    // its state. An invalid colour leaves the palette as the base made it.
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        try {
            const QColor c = m_colour(index.row());
            if (c.isValid()) {
                option->palette.setColor(QPalette::Text, c);
                option->palette.setColor(QPalette::HighlightedText, c);
            }
        } catch (const std::exception &) {
            // drawing never fails
        }
    }

private:
    std::function<QColor(int)> m_colour;
};

// Accepts "Y" and "y"; a null value reads as an empty string and so counts as no.
bool isYes(const QVariant &v) { return v.toString().compare(QLatin1String("Y"), Qt::CaseInsensitive) == 0; }

// An empty string gives an empty list, and doubled commas add no nameless field: "je,,sl" gives je
// and sl. Names are not trimmed, so the lists must be written without spaces.
QStringList fieldList(const QString &fields) { return fields.split(QLatin1Char(','), Qt::SkipEmptyParts); }

// Carries the configuration's field lists into the form the format and footer helpers take. It is
// read anew on each call, so setupColumns() and setupFooters() each see the configuration as it
// stands then.
GridFormats formatsOf(const DocListConfig &c)
{
    GridFormats f;
    f.headerAmounts = c.headerAmountFields;
    f.headerSums = c.headerSumFields;
    f.headerCommon = c.headerCommonFields;
    f.headerQuantities = c.headerQuantityFields;
    f.headerQuantitySums = c.headerQuantitySumFields;
    f.lineQuantities = c.lineQuantityFields;
    f.linePrices = c.linePriceFields;
    f.lineAmounts = c.lineAmountFields;
    f.lineCommon = c.lineCommonFields;
    f.lineCommonSums = c.lineCommonSumFields;
    f.linePlain = c.linePlainFields;
    return f;
}

/// Freezes two columns again when more than three are shown.
void frozenRule(DataGrid *grid)
{
    // Callers set the frozen count to 0 and hide their column first, so the count tested here is
    // the one after hiding. With three or fewer columns left, nothing is frozen.
    if (grid->visibleColumnCount() > 3)
        grid->setFrozenColumns(2);
}

// Row selection and row highlight exclude each other: one flag switches the one on and the other
// off. The grid belongs to `parent`, and the dataset must exist already because it is attached
// here.
DataGrid *newListGrid(QWidget *parent, const char *objectName, qv::Dataset *ds, bool rowHighlight)
{
    auto *g = new DataGrid(parent);
    g->setObjectName(QString::fromUtf8(objectName));
    g->setReadOnly(true);
    g->setRowSelect(!rowHighlight);
    g->setRowHighlight(rowHighlight);
    g->setFooterRowCount(2);
    g->setDataset(ds);
    return g;
}

} // namespace

void setupDocGrids(DataGrid *headers, DataGrid *lines, const GridFormats &f)
{
    for (DataGrid *g : {headers, lines}) {
        setup_grid(g, QString(), QStringLiteral("ado"), true);
        add_count_footer(g, false);
    }
    set_footer_format(headers, QStringLiteral("合计"), f.headerSums, cur_sz.je);
    set_footer_format(headers, QStringLiteral("千分位"), f.headerCommon, cur_sz.common);
    set_footer_format(headers, QStringLiteral("合计"), f.headerQuantitySums, cur_sz.sl);
    // A header quantity that is also summed already got its footer format above, so it is taken
    // out before the separator-only format is applied. With quantities "sl,hssl" and sums "sl",
    // only hssl remains for this call.
    QStringList plainQuantities = fieldList(f.headerQuantities);
    for (const QString &summed : fieldList(f.headerQuantitySums))
        plainQuantities.removeAll(summed);
    set_footer_format(headers, QStringLiteral("千分位"), plainQuantities.join(QLatin1Char(',')), cur_sz.sl);
    set_footer_format(lines, QStringLiteral("合计"), f.lineQuantities, cur_sz.sl);
    set_footer_format(lines, QStringLiteral("合计"), f.lineAmounts, cur_sz.je);
    set_footer_format(lines, QStringLiteral("千分位"), f.separatedLinePrices(), cur_sz.dj);
    set_footer_format(lines, QStringLiteral("千分位"), f.lineCommon, cur_sz.common);
    set_footer_format(lines, QStringLiteral("合计"), f.lineCommonSums, cur_sz.common);
}

// Formats the values in the cells, where setupDocGrids() formats the footers. The fields must be
// declared before this runs; setupColumns() sees to that.
void setDocFieldFormats(qv::Dataset *headers, qv::Dataset *lines, const GridFormats &f)
{
    set_field_formats(headers, QStringLiteral("je"), f.headerAmounts);
    set_field_formats(headers, QStringLiteral("common"), f.headerCommon);
    set_field_formats(headers, QStringLiteral("sl"), f.headerQuantities);
    set_field_formats(lines, QStringLiteral("sl"), f.lineQuantities);
    set_field_formats(lines, QStringLiteral("dj"), f.linePrices);
    set_field_formats(lines, QStringLiteral("je"), f.lineAmounts);
    set_field_formats(lines, QStringLiteral("common"), f.lineCommon);
}

// The three datasets are children of the widget, so deleting this struct does not delete them.
// Which grids take part is decided by the table names of the document kind: an empty name means
// that level does not exist.
struct DocListBody::Private {
    DocFamily family;
    DocListConfig config;
    qv::Dataset *header = nullptr;
    qv::Dataset *lines = nullptr;
    qv::Dataset *payments = nullptr;
    // While set, header signals load no lines. The remembered key is still cleared by a reset or
    // an edit, so the next get_mx() after the hold reloads.
    bool holdLines = false;
    bool lines_() const { return !family.kind.lineTable.isEmpty(); }
    // When true, payments_() is true as well, and the `payments` dataset and DBGridEh3 carry the
    // second lines instead of payment rows.
    bool lines2_() const { return !family.kind.lineTable2.isEmpty(); }
    /// The third grid: the payment rows, or the second lines in their place.
    bool payments_() const { return !family.kind.paymentTable.isEmpty() || lines2_(); }
};

// Datasets come first because the grids attach to them, then the layout from top to bottom, and
// the signal connections last, so no handler runs before the grids exist.
DocListBody::DocListBody(const DocFamily &family, QWidget *parent) : QWidget(parent), d(new Private)
{
    setObjectName(QStringLiteral("ListBody"));
    d->family = family;
    d->config = listConfigOf(family);
    d->header = new qv::Dataset(this);
    d->header->setObjectName(QStringLiteral("ADOQuery1"));
    d->lines = new qv::Dataset(this);
    d->lines->setObjectName(QStringLiteral("ClientDataSet1"));
    d->payments = new qv::Dataset(this);
    d->payments->setObjectName(QStringLiteral("ADOQuery3"));

    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    DBGridEh1 = newListGrid(this, "DBGridEh1", d->header, d->config.rowHighlight);
    lay->addWidget(DBGridEh1, 1);
    auto groupBox = [this](const QString &title, const char *name, int height) {
        auto *box = new QGroupBox(title, this);
        box->setObjectName(QString::fromLatin1(name));
        auto *boxLay = new QVBoxLayout(box);
        boxLay->setContentsMargins(2, 2, 2, 2);
        box->setFixedHeight(height);
        return box;
    };
    // second goods lines with a caption of their own: two boxes of one height
    const bool twoBoxes = d->lines2_() && !d->family.list.linesCaption.isEmpty();
    // A box title given for the lines wins; else the lines' caption is used when second lines need
    // a box beside it; else the title is empty and the grid stands without a box.
    const QString linesBox = !d->family.list.linesBox.isEmpty() ? d->family.list.linesBox
                             : twoBoxes                         ? d->family.list.linesCaption
                                                                : QString();
    if (!linesBox.isEmpty() && d->lines_()) {
        auto *box = groupBox(linesBox, "GroupBox1", 190);
        DBGridEh2 = newListGrid(box, "DBGridEh2", d->lines, d->config.rowHighlight);
        box->layout()->addWidget(DBGridEh2);
        lay->addWidget(box);
        GroupBox1 = box;
    } else {
        // Built even for a family without lines and then only hidden, so the code that sets
        // columns, footers and the row colours can use DBGridEh2 without testing it. It is lower,
        // 190 instead of 248, when a third grid shares the space.
        DBGridEh2 = newListGrid(this, "DBGridEh2", d->lines, d->config.rowHighlight);
        DBGridEh2->setFixedHeight(d->payments_() ? 190 : 248);
        DBGridEh2->setVisible(d->lines_());
        lay->addWidget(DBGridEh2);
    }
    // Later methods test DBGridEh3 to learn whether this block ran. GroupBox3 points to the box in
    // both cases, though its object name is GroupBox2 when the lines have a captioned box too.
    if (d->payments_()) {
        auto *box = groupBox(d->family.list.paymentCaption, twoBoxes ? "GroupBox2" : "GroupBox3", twoBoxes ? 190 : 150);
        DBGridEh3 = newListGrid(box, "DBGridEh3", d->payments, d->config.rowHighlight);
        box->layout()->addWidget(DBGridEh3);
        lay->addWidget(box);
        GroupBox3 = box;
    }

    DBGridEh1->setItemDelegate(new RowColourDelegate(DBGridEh1, [this](int row) { return headerRowColor(row); }));
    DBGridEh2->setItemDelegate(new RowColourDelegate(DBGridEh2, [this](int row) { return lineRowColor(row); }));

    // the lines follow the header row; a header that was reopened or written
    // loads its lines again
    auto follow = [this] {
        if (d->holdLines)
            return;
        try {
            get_mx();
        } catch (const std::exception &) {
            // the lines stay as they were; printing reports a failure
        }
    };
    // The key is forgotten before following: after a reopen the current row may carry the same
    // number, and get_mx() would otherwise keep the old lines.
    connect(d->header, &qv::Dataset::reset, this, [this, follow] {
        last_mx_djbh.clear();
        follow();
    });
    // Moving to a row with the same key loads nothing, since get_mx() compares it with the
    // remembered one.
    connect(d->header, &qv::Dataset::currentChanged, this, follow);
    connect(d->header, &qv::Dataset::rowsRemoved, this, follow);
    // Leaving the browse state only marks the loaded lines as outdated; they are read again at the
    // next header signal or direct get_mx() call.
    connect(d->header, &qv::Dataset::stateChanged, this, [this](qv::Dataset::State s) {
        if (s != qv::Dataset::Browse)
            last_mx_djbh.clear();
    });
}

DocListBody::~DocListBody()
{
    qv::cutChildLinks(this); // its children's handlers end first (docs/window-rules.md)
    // the datasets go before the grids that watch them
    disconnect(d->header, nullptr, this, nullptr);
    // The datasets and grids are children and are destroyed later, by the QWidget base. Handlers
    // that read `d` must therefore be cut off before it is deleted here.
    delete d;
}

const DocFamily &DocListBody::family() const { return d->family; }
// Writable, and read at different times: the line statements at each load, the colour function at
// each painted cell, the field lists only when setupColumns() or setupFooters() runs.
DocListConfig &DocListBody::config() { return d->config; }
const DocListConfig &DocListBody::config() const { return d->config; }
qv::Dataset *DocListBody::headerQuery() const { return d->header; }
qv::Dataset *DocListBody::lineQuery() const { return d->lines; }
qv::Dataset *DocListBody::paymentQuery() const { return d->payments; }
bool DocListBody::hasLines() const { return d->lines_(); }
bool DocListBody::hasPayments() const { return d->payments_(); }
bool DocListBody::hasSecondLines() const { return d->lines2_(); }
// Releasing the hold does not load by itself; the caller runs get_mx() or waits for the next
// header signal.
void DocListBody::setHoldLines(bool hold) { d->holdLines = hold; }

// Works in a fixed order: grid columns, then attribute columns, then the declared fields, then
// their formats. Formats attach to fields, so declaring has to precede them.
void DocListBody::setupColumns()
{
    const DocListConfig &config = d->config;
    for (const DocColumn &c : d->family.headerColumns)
        DBGridEh1->addColumn(c.field, c.title, c.width);
    for (const DocColumn &c : d->family.lineColumns)
        DBGridEh2->addColumn(c.field, c.title, c.width);
    DBGridEh1->setFrozenColumns(2);
    DBGridEh2->setFrozenColumns(2);
    if (DBGridEh3) {
        for (const DocColumn &c : d->family.paymentColumns)
            DBGridEh3->addColumn(c.field, c.title, c.width);
        DBGridEh3->setFrozenColumns(2);
    }

    // attribute columns and display formats (the fields exist before the first open)
    if (config.goodsLines && d->lines_())
        add_tssx_columns(config.lineAttributeMode, d->lines, DBGridEh2, QStringLiteral("N"), QStringLiteral("N"));
    if (d->lines2_())
        add_tssx_columns(config.lineAttributeMode, d->payments, DBGridEh3, QStringLiteral("N"), QStringLiteral("N"));
    // Adds a number field only where the dataset has none of that name, so a field listed twice or
    // declared earlier keeps its definition.
    auto declare = [](qv::Dataset *ds, const QString &fields) {
        for (const QString &f : fieldList(fields))
            if (!ds->field(f))
                ds->addField(f, FieldType::Float);
    };
    const GridFormats formats = formatsOf(config);
    declare(d->header, joinFields(joinFields(formats.headerAmounts, formats.headerCommon), formats.headerQuantities));
    declare(d->lines, joinFields(joinFields(formats.lineQuantities, formats.linePrices),
                                 joinFields(formats.lineAmounts, formats.lineCommon)));
    setDocFieldFormats(d->header, d->lines, formats);
    for (const auto &[ds, columns] : {std::pair{d->header, &d->family.headerColumns},
                                      std::pair{d->lines, &d->family.lineColumns}})
        for (const DocColumn &c : *columns)
            if (c.codes)
                set_coded_field(ds, c.field, *c.codes);
    // Amount columns of the payment rows, used only when the third grid really holds payments and
    // not second lines.
    const QString paymentAmounts = fieldsOf(d->family.paymentColumns, ColumnFormat::Amount);
    if (DBGridEh3 && d->lines2_()) {
        // the second lines take the lines' formats
        declare(d->payments, joinFields(joinFields(formats.lineQuantities, formats.linePrices),
                                        joinFields(formats.lineAmounts, formats.lineCommon)));
        // The header is passed again only because the helper takes a pair; it receives the same
        // formats as before.
        setDocFieldFormats(d->header, d->payments, formats);
    } else if (DBGridEh3) {
        declare(d->payments, paymentAmounts);
        set_field_formats(d->payments, QStringLiteral("je"), paymentAmounts);
    }
}

// Layouts are stored per grid under derived names: "list" gives "list", "listmx" and "listmx02". A
// level the family lacks counts as loaded, and the first failure stops the rest and returns false.
bool DocListBody::loadLayouts(const QString &name)
{
    return load_grid_layout(name, DBGridEh1, false)
           && (!d->lines_() || load_grid_layout(name + QStringLiteral("mx"), DBGridEh2, false))
           && (!DBGridEh3 || load_grid_layout(name + QStringLiteral("mx02"), DBGridEh3, false));
}

// The third grid follows the lines' formats when it holds second lines; otherwise its footers come
// from the payment columns.
void DocListBody::setupFooters()
{
    const GridFormats formats = formatsOf(d->config);
    setupDocGrids(DBGridEh1, DBGridEh2, formats);
    if (DBGridEh3 && d->lines2_()) {
        setup_grid(DBGridEh3, QString(), QStringLiteral("ado"), true);
        add_count_footer(DBGridEh3, false);
        set_footer_format(DBGridEh3, QStringLiteral("合计"), formats.lineQuantities, cur_sz.sl);
        set_footer_format(DBGridEh3, QStringLiteral("合计"), formats.lineAmounts, cur_sz.je);
        set_footer_format(DBGridEh3, QStringLiteral("千分位"), formats.separatedLinePrices(), cur_sz.dj);
    } else if (DBGridEh3) {
        setup_grid(DBGridEh3, QString(), QStringLiteral("ado"), true);
        add_count_footer(DBGridEh3, false);
        set_footer_format(DBGridEh3, QStringLiteral("合计"),
                          fieldsOf(d->family.paymentColumns, ColumnFormat::Amount, true), cur_sz.je);
    }
}

// Hides columns the settings switch off. The discount setting is looked up by the kind's prefix
// plus "zk", and only a stored "N" hides the column; a missing setting leaves it shown.
void DocListBody::applyColumnRules(bool currency)
{
    const QVariant bt = scalar(conn(), QStringLiteral("select bt from sp_kdszb where gjz = :gjz limit 1"),
                               {{"gjz", d->family.kind.settingsPrefix + QStringLiteral("zk")}});
    if (bt.isValid() && bt.toString() == QLatin1String("N")) {
        for (DataGrid *g : {DBGridEh1, DBGridEh2}) {
            // Freezing is lifted before the column is hidden, then decided anew by frozenRule()
            // from the columns still visible.
            g->setFrozenColumns(0);
            if (DataGridColumn *zk = g->columnByField(QStringLiteral("zk")))
                zk->setVisible(false);
            frozenRule(g);
        }
    }
    if (currency && cur_sz.bbmc != 1) {
        DBGridEh1->setFrozenColumns(0);
        if (DataGridColumn *bb = DBGridEh1->columnByField(QStringLiteral("bbmc")))
            bb->setVisible(false);
        frozenRule(DBGridEh1);
    }
    // The list's own rule runs last, so it finds the columns as the settings above left them.
    if (currency && d->config.headerColumnRules)
        d->config.headerColumnRules(DBGridEh1);
}

// Opens the header alone; the details follow through the header's signals connected in the
// constructor.
void DocListBody::reopenHeader(const QString &sql, const QVariantMap &params)
{
    d->header->open(conn(), sql, params);
}

// Tells whether the details on screen differ from what `djbh` calls for. Without detail tables
// there is nothing to load. For an empty key, details that are all open and empty will do; for a
// real key, all must be open and last_mx_djbh must equal it. With "A1" loaded, asking for "A1"
// gives false and "A2" gives true.
bool DocListBody::reloadLinesNeeded(const QString &djbh) const
{
    QList<qv::Dataset *> details;
    if (d->lines_())
        details << d->lines;
    if (d->payments_())
        details << d->payments;
    bool open = !details.isEmpty(), empty = true;
    for (qv::Dataset *ds : std::as_const(details)) {
        open = open && ds->isOpen();
        // A dataset not yet open counts as empty here, but it also makes `open` false, so a reload
        // is still asked for.
        empty = empty && (!ds->isOpen() || ds->isEmpty());
    }
    if (details.isEmpty())
        return false;
    if (djbh.isEmpty())
        return !(open && empty);
    return !(open && !last_mx_djbh.isEmpty() && last_mx_djbh == djbh);
}

void DocListBody::get_mx()
{
    // A closed header or one without a current row gives an empty key, which leads to empty
    // details below.
    const bool onRow = d->header->isOpen() && d->header->currentRow() >= 0;
    const QString djbh = onRow ? d->header->str(d->config.keyColumn) : QString();
    if (!reloadLinesNeeded(djbh))
        return;
    // Cleared before the first open and set again only after the last one. If an open throws in
    // between, the key stays empty and the next call loads all details again.
    last_mx_djbh.clear();
    if (djbh.isEmpty()) {
        // This statement matches no row but names the same columns as the real one, so the grid
        // shows an empty table with its fields intact.
        if (d->lines_())
            d->lines->open(conn(), d->config.emptyLinesSql);
        if (d->payments_())
            d->payments->open(conn(), d->config.emptyPaymentsSql);
        return;
    }
    if (d->lines_())
        d->lines->open(conn(), d->config.linesSql, {{"djbh", djbh}});
    if (d->payments_())
        d->payments->open(conn(), d->config.paymentsSql, {{"djbh", djbh}});
    last_mx_djbh = djbh;
}

// Later tests override earlier ones: sfsh gives blue, sfzf turns it red, and the done column turns
// either green. A row with no flag returns an invalid colour, which the delegate leaves at the
// default. A colour function in the configuration replaces these rules entirely.
QColor DocListBody::headerRowColor(int row) const
{
    const qv::Dataset *ds = d->header;
    if (d->config.headerColour)
        return d->config.headerColour(ds, row);
    auto flag = [ds, row](const QString &name) {
        const int i = ds->fieldIndex(name);
        // A field the query did not return counts as not set.
        return i >= 0 && isYes(ds->valueAt(row, i));
    };
    QColor c;
    if (flag(QStringLiteral("sfsh")))
        c = Qt::blue;
    if (flag(QStringLiteral("sfzf")))
        c = Qt::red;
    if (!d->config.doneColumn.isEmpty() && flag(d->config.doneColumn))
        c = kGreen;
    return c;
}

// Uses hssl, the line quantity less the executed one, as computed in the line statement: 10 - 10 =
// 0 and 10 - 12 = -2 are green, 10 - 4 = 6 keeps the default. Text that is no number is not
// coloured. The done column serves only as the switch for the rule.
QColor DocListBody::lineRowColor(int row) const
{
    if (d->config.doneColumn.isEmpty())
        return {};
    const int i = d->lines->fieldIndex(QStringLiteral("hssl"));
    if (i < 0)
        return {};
    const QString text = d->lines->textAt(row, i);
    bool ok = false;
    const double left = parseNumber(text, &ok);
    return ok && left <= 0 ? kGreen : QColor();
}

// Builds the list's statements from the kind's tables and from the condition, key and order
// columns already in `c`, which must be set beforehand. Changing those later has no effect on the
// statements until this runs again.
void deriveListStatements(DocListConfig &c, const qv::DocKind &kind)
{
    // the prefix is the program's own constant; checked before it enters a pattern
    static const QRegularExpression plain(QStringLiteral("^[A-Z]{1,8}$"));
    // The prefix matters only where several kinds share a table. It is written into the statement
    // rather than bound, hence the check for one to eight capital letters; a prefix that fails it
    // adds no condition.
    const bool filtered = kind.sharedTables && plain.match(kind.prefix).hasMatch();
    const QString header = quoteIdent(kind.headerTable);
    QStringList conditions;
    // Only the %1 is replaced and the last percent sign stays as the wildcard: prefix XS gives
    // djbh like 'XS%'.
    if (filtered)
        conditions << QStringLiteral("djbh like '%1%'").arg(kind.prefix);
    // The brackets keep an "or" inside the condition from reaching past the "and" that joins it to
    // the prefix test.
    if (!c.headerCondition.isEmpty())
        conditions << QStringLiteral("(%1)").arg(c.headerCondition);
    const QString where =
        conditions.isEmpty() ? QString() : QStringLiteral(" where ") + conditions.join(QStringLiteral(" and "));
    // Both values go in with one arg call, so percent signs in the condition are not taken for
    // placeholders. The order by id descending makes the limit below pick the 100 highest ids.
    c.allSql = QStringLiteral("select * from %1%2 order by id desc").arg(header, where);
    c.recentSql = c.allSql + QStringLiteral(" limit 100");
    c.linesSql.clear();
    c.emptyLinesSql.clear();
    if (!kind.lineTable.isEmpty()) {
        // With an executed column the line also carries hssl, which lineRowColor() reads; without
        // one the field is absent and lines stay uncoloured.
        const QString columns = kind.executedColumn.isEmpty()
                                    ? QStringLiteral("a.*")
                                    : QStringLiteral("a.*, a.sl - a.%1 as hssl").arg(quoteIdent(kind.executedColumn));
        const QString lines = QStringLiteral("select %1 from %2 as a where ").arg(columns, quoteIdent(kind.lineTable));
        // the key and order columns are the program's own; quoted as any identifier
        const QString order = c.lineOrder.isEmpty() || c.lineOrder == QLatin1String("id")
                                  ? QStringLiteral("a.id")
                                  : QStringLiteral("a.%1, a.id").arg(quoteIdent(c.lineOrder));
        // The placeholder is named :djbh whichever column keyColumn names, because get_mx() binds
        // the key under that name. When lineOrder names another column, a.id follows it so that
        // equal values keep a fixed order.
        c.linesSql = lines + QStringLiteral("a.%1 = :djbh order by %2").arg(quoteIdent(c.keyColumn), order);
        c.emptyLinesSql = lines + QStringLiteral("1 = 2 order by %1").arg(order);
    }
    c.paymentsSql.clear();
    c.emptyPaymentsSql.clear();
    // Second lines take precedence over a payment table, matching how the body decides what the
    // third grid holds.
    if (!kind.lineTable2.isEmpty()) {
        // the second lines in the payments' place, in line order
        const QString lines2 = QStringLiteral("select a.* from %1 as a where ").arg(quoteIdent(kind.lineTable2));
        c.paymentsSql = lines2 + QStringLiteral("a.%1 = :djbh order by a.id").arg(quoteIdent(c.keyColumn));
        c.emptyPaymentsSql = lines2 + QStringLiteral("1 = 2 order by a.id");
    } else if (!kind.paymentTable.isEmpty()) {
        // Without an order column the payments come by id; the a.id added after it settles ties
        // for any other column.
        const QString order = quoteIdent(c.paymentOrder.isEmpty() ? QStringLiteral("id") : c.paymentOrder);
        const QString payments = QStringLiteral("select a.* from %1 as a where ").arg(quoteIdent(kind.paymentTable));
        c.paymentsSql = payments + QStringLiteral("a.djbh = :djbh order by a.%1, a.id").arg(order);
        c.emptyPaymentsSql = payments + QStringLiteral("1 = 2 order by a.%1").arg(order);
    }
}


// Starts from the family's own list settings, derives the statements, then joins the fields found
// in the shown columns with those listed by hand.
DocListConfig listConfigOf(const DocFamily &family)
{
    DocListConfig c = family.list;
    // Replaces any list, line or payment statement the family's settings may already hold.
    deriveListStatements(c, family.kind);
    const GridFormats f = gridFormatsOf(family.headerColumns, family.lineColumns);
    // the list's own fields are those formatted beyond the shown columns
    c.headerAmountFields = joinFields(f.headerAmounts, c.headerAmountFields);
    c.headerSumFields = joinFields(f.headerSums, c.headerSumFields);
    c.headerCommonFields = joinFields(f.headerCommon, c.headerCommonFields);
    c.headerQuantityFields = joinFields(f.headerQuantities, c.headerQuantityFields);
    c.headerQuantitySumFields = joinFields(f.headerQuantitySums, c.headerQuantitySumFields);
    c.lineQuantityFields = joinFields(f.lineQuantities, c.lineQuantityFields);
    c.linePriceFields = joinFields(f.linePrices, c.linePriceFields);
    c.lineAmountFields = joinFields(f.lineAmounts, c.lineAmountFields);
    c.lineCommonFields = joinFields(f.lineCommon, c.lineCommonFields);
    c.lineCommonSumFields = joinFields(f.lineCommonSums, c.lineCommonSumFields);
    c.linePlainFields = joinFields(f.linePlain, c.linePlainFields);
    return c;
}


} // namespace qv::docs
