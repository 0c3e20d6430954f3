#include "documents/doc_lines.h"
#include "documents/doc_box_keys.h"
#include "documents/doc_draft.h"
#include "documents/doc_line_grid.h"
#include "platform/ui/tool_button.h"

#include "documents/doc_checks.h"
#include "documents/doc_lines_sql.h"
#include "documents/doc_save.h"
#include "goods/link_register.h"
#include "goods/recent_lines_picker.h"
#include "goods/sp_kcbjselect.h"
#include "goods/sp_sp01.h"
#include "goods/sp_spkcselect.h"
#include "goods/sp_spselect.h"
#include "goods/sp_spselect_pick.h"
#include "platform/core/format.h"
#include "platform/core/messages.h"
#include "platform/dataset/dataset.h"
#include "platform/db/db.h"
#include "platform/db/refusal.h"
#include "platform/grid/datagrid.h"
#include "platform/grid/editor_commit.h"
#include "platform/ui/box_width.h"
#include "platform/ui/flow_layout.h"
#include "shell/doc_line_pricer.h"
#include "shell/pickers.h"
#include "shell/query_helpers.h"
#include "shell/sp_doc_settings.h"
#include "shell/sp_grid_public.h"
#include "shell/sp_public_unit.h"
#include "shell/sp_tssx_public.h"
#include "shell/sql_where.h"

#include <QAbstractItemDelegate>
#include <QAction>
#include <QEvent>
#include <QHBoxLayout>
#include <QHash>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QScopeGuard>
#include <QSqlQuery>
#include <QTimer>
#include <QToolButton>
#include <QWidget>

namespace qv::docs {

namespace {

// A single goods match goes through the picker, whose stock tab chooses the
// warehouse-distinguished variant, where the lines carry such attributes;
// lines of the attributes entered with the goods only (mode "sp": a goods
// structure's components) have no variant and take the goods at once.
bool picksVariant(const DocLinesConfig &config, const QStringList &warehouseAttributes)
{
    return config.attributeMode != QLatin1String("sp") && !warehouseAttributes.isEmpty();
}


} // namespace

namespace {

/// Shows the button that drops a menu only while the menu has items: a
/// document whose lines take no other sources shows no 其它信息.
class MenuButtonShown : public QObject {
public:
    MenuButtonShown(QMenu *menu, QWidget *button) : QObject(button), m_button(button)
    {
        menu->installEventFilter(this);
        button->setHidden(menu->actions().isEmpty());
    }
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::ActionAdded || event->type() == QEvent::ActionRemoved)
            m_button->setHidden(static_cast<QMenu *>(watched)->actions().isEmpty());
        return false;
    }

private:
    QWidget *m_button;
};

/// Runs `released` when a key is released over the watched widget (the
/// lines grid, its editors' releases coming on to it): a navigation key's
/// handling is over.
class KeyReleased : public QObject {
public:
    KeyReleased(QWidget *watched, QObject *owner, std::function<void()> released)
        : QObject(owner), m_released(std::move(released))
    {
        watched->installEventFilter(this);
    }
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::KeyRelease)
            m_released();
        return false;
    }

private:
    std::function<void()> m_released;
};

bool isEmptyText(const QVariant &v)
{
    return v.isNull() || v.toString().trimmed().isEmpty();
}

/// A value of a line field as it is bound: numbers as their decimal text.
QVariant boundValue(const qv::Field *f, const QVariant &v)
{
    if (v.isNull()) {
        switch (f->type()) {
        case qv::FieldType::Integer:
            return QVariant(QMetaType(QMetaType::LongLong));
        case qv::FieldType::DateTime:
        case qv::FieldType::Date:
            return QVariant(QMetaType(QMetaType::QDateTime));
        default:
            return QVariant(QMetaType(QMetaType::QString));
        }
    }
    if (f->type() == qv::FieldType::Float || f->type() == qv::FieldType::Currency)
        return qv::decimalText(v.toDouble());
    return v;
}

/// Sets the empty fields of `to` like those of `from`, for a scratch line.
void copyStructure(const qv::Dataset &from, qv::Dataset &to)
{
    for (int i = 0; i < from.fieldCount(); ++i) {
        const qv::Field *f = from.fieldAt(i);
        qv::Field *n = to.addField(f->name(), f->type(), f->label(), f->size());
        n->setReadOnly(f->isReadOnly());
    }
    to.createDataset();
}

} // namespace

struct DocLines::Private {
    DocLinesConfig config;
    DocLinesContext context;
    QWidget *parent = nullptr;
    QWidget *bar = nullptr;
    qv::DataGrid *grid = nullptr;
    qv::Dataset *lines = nullptr;
    QMenu *menu = nullptr;
    QLineEdit *code = nullptr;
    QLineEdit *barcode = nullptr;
    QToolButton *add = nullptr, *del = nullptr, *delAll = nullptr, *goods = nullptr, *import = nullptr, *more = nullptr;
    BoxKeys *boxKeys = nullptr;
    std::function<void()> importer;

    // line-entry state (see the post rules)
    bool codeChanged = false;
    bool valuesChanged = false;
    bool lineCheckOn = true;
    QString oldSpbh;
    bool navKey = false;
    qv::RowValues beforeEdit; ///< the row's values when editing began
    /// A post of the line is running: its refusal's message takes the focus
    /// from the grid, and leaving the grid must not post it a second time.
    bool posting = false;
    /// The line the grid last posted and had refused, as the refusal left
    /// it: the grid posting it again unchanged (Enter, then the editor
    /// closing or the focus leaving) is the same post and tells nothing.
    int refusedRow = -1;
    qv::RowValues refused;
    bool dropAfterPost = false; ///< the line being posted disappears once posted
    bool loading = false;       ///< rows copied in: no post rules
    bool look = false;
    bool editable = false;
    bool discountShown = true;
    QString opened; ///< the document openDocument() read
    LinePricing pricing;
    qv::PickerRegistry ownPickers; ///< without a window's registry

    QString warehouse() const { return context.warehouse ? context.warehouse() : QString(); }
    QString supplier() const { return context.partyCode ? context.partyCode().trimmed() : QString(); }
    QString number() const { return context.documentNumber ? context.documentNumber() : QString(); }
    qv::PickerRegistry &pickers() { return context.pickers ? *context.pickers : ownPickers; }

    // parts of the constructor
    void makeBar(const DocLinesConfig &config, QWidget *parent);
    void addLineFields(const DocLinesConfig &config);
    void makeGrid(const DocLinesConfig &config, QWidget *parent);
    // parts of the post rules (DocLines::postRules)
    enum class GoodsLookup { Kept, Refilled, Cancelled };
    GoodsLookup lookUpGoods(DocLines &q, bool inserting, bool lastLine);
    void pricedRules(DocLines &q, bool inserting, bool goodsRefilled);
};

void DocLines::Private::makeBar(const DocLinesConfig &config, QWidget *parent)
{
    bar = new QWidget(parent);
    bar->setObjectName(config.names.bar);
    // the tools go on to a further row where the window is too narrow for
    // one (after the boxes stack, below); a caption stays with its box
    auto *row = new qv::FlowLayout(bar);
    row->setContentsMargins(0, 0, 0, 0);
    const auto captioned = [this](const QString &caption, const QString &name, const QString &typical) {
        auto *pair = new QWidget(bar);
        auto *lay = new QHBoxLayout(pair);
        lay->setContentsMargins(0, 0, 0, 0);
        lay->addWidget(new QLabel(caption, pair));
        auto *box = new QLineEdit(pair);
        box->setObjectName(name);
        qv::setTypicalContent(box, typical);
        lay->addWidget(box);
        return std::pair{pair, box};
    };
    const auto [codePair, codeBox] = captioned(QStringLiteral("商品编号%"), config.names.code, qv::kTypicalCode);
    const auto [barcodePair, barcodeBox] =
        captioned(QStringLiteral("条码"), config.names.barcode, qv::kTypicalBarcode);
    code = codeBox;
    barcode = barcodeBox;
    add = qv::toolBarButton(bar, config.names.add, QStringLiteral("增行&Y"));
    del = qv::toolBarButton(bar, config.names.del, QStringLiteral("删行&D"));
    delAll = qv::toolBarButton(bar, config.names.delAll, QStringLiteral("删除全部&C"));
    goods = qv::toolBarButton(bar, config.names.goods, QStringLiteral("商品信息&A"));
    more = qv::toolBarButton(bar, config.names.more, QStringLiteral("其它信息&B"));
    import = qv::toolBarButton(bar, config.names.import, QStringLiteral("导入&R"));
    row->addWidget(codePair);
    row->addWidget(barcodePair);
    for (QToolButton *b : {add, del, delAll, goods, more, import})
        row->addWidget(b);
    // 商品信息 and 导入 take the cell being typed themselves, told or quiet as
    // the family declares; 其它信息 leaves it to the item chosen
    for (QToolButton *b : {goods, more, import})
        qv::setTakesTypingItself(b);
    // in a narrow window the two boxes stand one above the other, as tall
    // as a tool with its caption, before any tool goes on to a further row
    row->stackWhenWrapping(0, 2);
}

void DocLines::Private::addLineFields(const DocLinesConfig &config)
{
    // the grid's text cells take at most their line column's length
    lines->setTextTable(config.kind.lineTable);
    for (const DocLineField &f : config.fields) {
        if ((f.sourceLink && !config.sourceLink) || (f.name == QLatin1String("zk") && !config.discountColumn))
            continue;
        const QString label = f.name == QLatin1String("wldwlh") ? config.itemCaption : f.label;
        qv::Field *field = lines->addField(f.name, f.type, label, f.size);
        if (f.name == QLatin1String("id")) {
            field->setReadOnly(true);
            field->setInUpdate(false);
        }
        if (f.displayOnly)
            field->setInUpdate(false);
    }
}

void DocLines::Private::makeGrid(const DocLinesConfig &config, QWidget *parent)
{
    grid = new qv::DataGrid(parent);
    grid->setObjectName(config.names.grid);
    grid->setFooterRowCount(2);
    grid->setDataset(lines);
    for (const DocLineColumn &c : config.columns) {
        if ((c.sourceLink && !config.sourceLink) || (c.field == QLatin1String("zk") && !config.discountColumn))
            continue;
        const QString title = c.field == QLatin1String("wldwlh") ? config.itemCaption : c.title;
        qv::DataGridColumn *col = grid->addColumn(c.field, title, c.width);
        const QString &name = c.field;
        if (name == QLatin1String("yddh") || c.readOnly) {
            col->setReadOnly(true);
            continue;
        }
        col->setColor(qv::kEditableColor);
        if (name == QLatin1String("spbh")) {
            col->setTitleColor(Qt::red);
            col->setAlwaysShowEditButton(true);
        } else if (name == QLatin1String("spdwmc")) {
            // the unit names: a drop-down button on the current cell, the list
            // dropping as typing starts, 20 rows, its size the operator's
            col->setTitleColor(Qt::red);
            col->setAlwaysShowEditButton(true);
            col->setButtonStyle(qv::DataGridColumn::DropDownButton);
            col->setAutoDropDown(true);
            col->setDropDownRows(20);
            col->setDropDownSizable(true);
        }
    }
    grid->setFrozenColumns(2);
    grid->setAllowInsert(true);
    grid->setRowHighlight(config.rowHighlight);
}

DocLines::DocLines(const DocLinesConfig &config, QWidget *parent) : DocLinesPart(parent), d(new Private)
{
    d->config = config;
    d->parent = parent;
    // as the settings without rows give them
    d->pricing = {config.defaultPriceSource, QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("1")};

    d->makeBar(config, parent);

    d->menu = new QMenu(parent);
    d->menu->setObjectName(config.names.menu);
    new MenuButtonShown(d->menu, d->more);

    d->lines = new qv::Dataset(this);
    d->lines->setObjectName(config.names.dataset);
    d->addLineFields(config);

    d->makeGrid(config, parent);

    // the rules of a line
    d->lines->beforePost = [this](qv::Dataset &) { ClientDataSet1BeforePost(); };
    d->lines->afterPost = [this](qv::Dataset &) { ClientDataSet1AfterPost(); };
    d->lines->field(QStringLiteral("spbh"))->setOnChange([this](qv::Dataset &, qv::Field &) { d->codeChanged = true; });
    for (const QString &f :
         {QStringLiteral("sl"), QStringLiteral("dj"), QStringLiteral("zk"), config.scheme.quantityColumn})
        if (qv::Field *field = d->lines->field(f)) // lines may have no discount, no price
            field->setOnChange([this](qv::Dataset &, qv::Field &) { d->valuesChanged = true; });
    connect(d->lines, &qv::Dataset::stateChanged, this, [this](qv::Dataset::State s) {
        d->refusedRow = -1; // posted, cancelled or edited anew: a refusal is told again
        if (s == qv::Dataset::Edit) {
            d->oldSpbh = d->lines->str(QStringLiteral("spbh"));
            d->beforeEdit.clear();
            for (int i = 0; i < d->lines->fieldCount(); ++i)
                d->beforeEdit << d->lines->fieldAt(i)->value();
        } else if (s == qv::Dataset::Insert) {
            d->oldSpbh.clear();
            d->beforeEdit.clear();
        }
    });
    connect(d->lines, &qv::Dataset::currentChanged, this, [this](int) { DataSource2DataChange(); });
    connect(d->lines, &qv::Dataset::rowChanged, this, [this](int) { DataSource2DataChange(); });
    connect(d->lines, &qv::Dataset::rowsRemoved, this, [this] { ClientDataSet1AfterDelete(); });
    // rows removed with the controls off (an import's failed run) come as a
    // reset: the buttons and 保存 follow the count all the same
    connect(d->lines, &qv::Dataset::reset, this, [this] {
        updateButtons();
        if (!d->loading)
            tellLineCount(*d->lines, false);
    });

    // the grid: posts on column exit and focus loss, navigation keys, Esc, the ellipsis
    auto rowValues = [this] {
        qv::RowValues out;
        for (int i = 0; i < d->lines->fieldCount(); ++i)
            out << d->lines->fieldAt(i)->value();
        return out;
    };
    auto postFromGrid = [this, rowValues] {
        if (d->look || !d->lines->isEditing())
            return;
        if (d->refusedRow == d->lines->currentRow() && d->refused == rowValues())
            return; // this post was refused and told; 保存 posts it again
        if (!postPending(true) && d->lines->isEditing()) {
            d->refusedRow = d->lines->currentRow();
            d->refused = rowValues();
        }
    };
    // Enter ends the cell as leaving it does: the line is posted at once and
    // its amount follows the quantity or price typed; a double click on the
    // goods number stands for its ellipsis
    connectLineGrid(d->grid, this, postFromGrid, QStringLiteral("spbh"),
                    [this] { DBGridEh1Columns0EditButtonClick(); });
    connect(d->grid, &qv::DataGrid::keyDown, this, [this](QKeyEvent *e) {
        if (d->look)
            return;
        switch (e->key()) {
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
        case Qt::Key_Left:
        case Qt::Key_Up:
        case Qt::Key_Right:
        case Qt::Key_Down:
            // the key's data changes (the post of the line left, then the
            // move) make the goods view follow, the last to the line moved
            // to; the key's release ends them (or, when the release goes
            // elsewhere, the next turn of the event loop)
            d->navKey = true;
            QTimer::singleShot(0, this, [this] { d->navKey = false; });
            break;
        case Qt::Key_Escape:
            if (d->lines->isEditing())
                break; // the grid reverts the line being typed
            e->accept();
            emit closeRequested();
            break;
        default:
            break;
        }
    });
    new KeyReleased(d->grid, this, [this] { d->navKey = false; });
    connect(d->grid, &QAbstractItemView::pressed, this, [this](const QModelIndex &) { followCurrentLine(); });
    // the line bar
    d->boxKeys = new BoxKeys([this] { SpeedButton7Click(); }, [this] { emit closeRequested(); }, this);
    d->code->installEventFilter(d->boxKeys);
    d->barcode->installEventFilter(d->boxKeys);
    connect(d->add, &QToolButton::clicked, this, &DocLines::SpeedButton7Click);
    connect(d->del, &QToolButton::clicked, this, &DocLines::SpeedButton10Click);
    connect(d->delAll, &QToolButton::clicked, this, &DocLines::SpeedButton_delallClick);
    connect(d->goods, &QToolButton::clicked, this, &DocLines::SpeedButton8Click);
    connect(d->import, &QToolButton::clicked, this, &DocLines::SpeedButton34Click);
    // 其它信息 only drops its menu: the line being typed stays pending, and
    // the item chosen posts it and tells or drops its refusal itself
    connect(d->more, &QToolButton::clicked, this,
            [this] { d->menu->popup(d->more->mapToGlobal(d->more->rect().bottomLeft())); });
    setEditable(false);
}

DocLines::~DocLines()
{
    // the lines go first: their hooks and signals reach into d
    disconnect(d->lines, nullptr, this, nullptr);
    d->lines->beforePost = nullptr;
    d->lines->afterPost = nullptr;
    delete d->lines;
    delete d;
}

const DocLinesConfig &DocLines::config() const
{
    return d->config;
}
void DocLines::setContext(const DocLinesContext &context)
{
    d->context = context;
}
QWidget *DocLines::lineBar() const
{
    return d->bar;
}
qv::DataGrid *DocLines::grid() const
{
    return d->grid;
}
qv::Dataset *DocLines::lines() const
{
    return d->lines;
}
QMenu *DocLines::sourceMenu() const
{
    return d->menu;
}
QLineEdit *DocLines::codeBox() const
{
    return d->code;
}
QWidget *DocLines::entryBox() const
{
    return d->code;
}
QLineEdit *DocLines::barcodeBox() const
{
    return d->barcode;
}
const LinePricing &DocLines::pricing() const
{
    return d->pricing;
}
void DocLines::setPricing(const LinePricing &pricing)
{
    d->pricing = pricing;
}
qv::PickerRegistry &DocLines::pickers() const
{
    return d->pickers();
}

PickTarget DocLines::pickTarget(int mode) const
{
    PickTarget t;
    t.lines = d->lines;
    t.mode = mode;
    t.warehouse = d->warehouse();
    t.partner = d->supplier();
    if (d->context.headerDiscount)
        t.headerDiscount = d->context.headerDiscount->text().trimmed();
    t.pricing = d->pricing;
    // a stocktake's lines come from the stock rows of its warehouse
    if ((mode == 4 || mode == 104 || mode == 149) && d->context.warehouseCode)
        t.stocktakeWarehouse = d->context.warehouseCode();
    return t;
}

// --- line sources ------------------------------------------------------------------------

void DocLines::addSource(const QString &caption, const QString &objectName, std::function<void()> handler,
                         bool showRefusal)
{
    QAction *a = d->menu->addAction(caption);
    a->setObjectName(objectName);
    connect(a, &QAction::triggered, this, [this, handler, showRefusal] {
        if (!commitPendingEdit(showRefusal))
            return;
        try {
            handler();
        } catch (const std::exception &) {
            // a source that fails is dropped without a message
        }
    });
}

namespace {
QHash<QString, LinePicker> &linePickers()
{
    static QHash<QString, LinePicker> pickers;
    return pickers;
}
} // namespace

void registerLinePicker(const QString &name, LinePicker open)
{
    linePickers().insert(name, std::move(open));
}

LinePicker linePicker(const QString &name)
{
    return linePickers().value(name);
}

void DocLines::addWaitingSource(const QString &caption, const QString &objectName, const QString &picker,
                                bool showRefusal)
{
    const LinePicker open = linePicker(picker);
    auto *host = dynamic_cast<DocLinesHost *>(parent());
    DocEditWindow *window = host ? host->lineTargetWindow() : nullptr;
    addSource(caption, objectName, [open, window] {
        if (open && window)
            open(window);
    }, showRefusal);
    if (QAction *a = d->menu->findChild<QAction *>(objectName))
        a->setEnabled(open && window);
}

void DocLines::addLinkPickerSource(const QString &objectName, const QString &linkTable, int mode,
                                   const QString &emptyPartnerMessage)
{
    // The register of the partner role named, else of the one whose article numbers the lines carry.
    const qv::goods::LinkRegisterConfig *links =
        qv::goods::LinkRegisterConfig::ofTable(linkTable.isEmpty() ? d->config.itemTable : linkTable);
    if (!links)
        links = &qv::goods::LinkRegisterConfig::supplier();
    addSource(links->caption, objectName, [this, links, mode, emptyPartnerMessage] {
        qv::goods::LinkPickerCall call;
        call.target = pickTarget(mode);
        call.emptyPartnerMessage = emptyPartnerMessage;
        d->pickers().own(*links->shared);
        qv::goods::runLinkPicker(*links, call, d->parent);
    });
}

void DocLines::addAlarmPickerSource(const QString &objectName)
{
    addSource(QStringLiteral("库存报警信息"), objectName, [this] {
        d->pickers().own(sp_kcbjselect_frm);
        kcbjselectInstance()->run(pickTarget(1));
    });
}

void DocLines::addStockPickerSource(const QString &objectName, int mode)
{
    addSource(
        QStringLiteral("商品库存信息"), objectName,
        [this, mode] {
            d->pickers().own(sp_spkcselect_frm);
            spkcselectInstance()->run(pickTarget(mode));
        },
        tellsPendingRefusal(LineAction::StockPicker));
}

void DocLines::addRecentLinesSource(const QString &objectName)
{
    const qv::goods::RecentLinesConfig *recent = qv::goods::RecentLinesConfig::ofLineTable(d->config.kind.lineTable);
    if (!recent)
        return;
    addSource(recent->caption, objectName, [this, recent] {
        qv::goods::RecentLinesCall call;
        call.target = pickTarget(1);
        call.discountShown = d->discountShown;
        d->pickers().own(*recent->shared);
        qv::goods::runRecentLines(*recent, call, d->parent);
    });
}

void DocLines::setImporter(std::function<void()> importer)
{
    d->importer = std::move(importer);
}

// --- creation and showing ------------------------------------------------------------------

bool DocLines::addAttributeColumns()
{
    try {
        add_tssx_columns(d->config.attributeMode, d->lines, d->grid, QStringLiteral("Y"), QStringLiteral("Y"));
        return true;
    } catch (const std::exception &) {
        return false;
    }
}

bool DocLines::markRequired()
{
    try {
        mark_tssx_required(d->grid);
        return true;
    } catch (const std::exception &) {
        return false;
    }
}

bool DocLines::loadLayout()
{
    return load_grid_layout(d->config.kind.linesLayoutKey, d->grid, false);
}

bool DocLines::setFormats()
{
    const LineScheme &scheme = d->config.scheme;
    if (!scheme.pricedLines)
        return set_field_formats(d->lines, scheme.quantityFormat, scheme.quantityColumn);
    return set_field_formats(d->lines, QStringLiteral("sl"), d->config.quantityFields)
           && set_field_formats(d->lines, QStringLiteral("dj"), d->config.priceFields)
           && set_field_formats(d->lines, QStringLiteral("je"), d->config.amountFields)
           && (!d->lines->field(QStringLiteral("zk"))
               || set_field_formats(d->lines, QStringLiteral("common"), QStringLiteral("zk")))
           && (!d->lines->field(QStringLiteral("jf"))
               || set_field_formats(d->lines, QStringLiteral("common"), QStringLiteral("jf")));
}

bool DocLines::fillUnitList()
{
    try {
        QStringList units;
        QSqlQuery q = qv::exec(qv::conn(), lines_sql::units());
        while (q.next())
            units << q.value(0).toString();
        if (qv::DataGridColumn *c = d->grid->columnByField(QStringLiteral("spdwmc")))
            c->setPickList(units);
        return true;
    } catch (const std::exception &) {
        return false;
    }
}

bool DocLines::setupGrid()
{
    try {
        return setup_grid(d->grid, QString(), QStringLiteral("cli"), true);
    } catch (const std::exception &) {
        return false;
    }
}

bool DocLines::setupFooters()
{
    if (d->grid->footerRowCount() != 2)
        d->grid->setFooterRowCount(2);
    const LineScheme &scheme = d->config.scheme;
    if (!scheme.pricedLines) // a quantity is summed, a face value only counted
        return add_count_footer(d->grid, false)
               && (scheme.quantityFormat != QLatin1String("sl")
                   || set_footer_format(d->grid, QStringLiteral("合计"), scheme.quantityColumn, cur_sz.sl));
    return add_count_footer(d->grid, false)
           && set_footer_format(d->grid, QStringLiteral("合计"), d->config.quantityFields, cur_sz.sl)
           && set_footer_format(d->grid, QStringLiteral("合计"), d->config.amountFields, cur_sz.je)
           && set_footer_format(d->grid, QStringLiteral("千分位"), d->config.priceFields, cur_sz.dj)
           && set_footer_format(d->grid, QStringLiteral("千分位"), QStringLiteral("zk"), cur_sz.common);
}

void DocLines::applySettings(const qv::DocSettings &settings)
{
    LinePricing &p = d->pricing;
    p.priceSource = settings.priceSource();
    p.quantity = d->config.defaultQuantity;
    p.discountRule = QStringLiteral("1");
    p.discountParam = QStringLiteral("1");
    if (settings.has(QStringLiteral("sl")))
        p.quantity = settings.value(QStringLiteral("sl"));
    if (settings.has(QStringLiteral("zk"))) {
        p.discountRule = settings.value(QStringLiteral("zk"));
        p.discountParam = settings.row(QStringLiteral("zk")).cs;
    }
    d->discountShown = settings.discountShown();
    if (!d->discountShown) {
        p.discountRule = QStringLiteral("1");
        p.discountParam = QStringLiteral("1");
        d->grid->setFrozenColumns(0);
        if (qv::DataGridColumn *c = d->grid->columnByField(QStringLiteral("zk")))
            c->setVisible(false);
        if (d->grid->visibleColumnCount() > 3)
            d->grid->setFrozenColumns(2);
    }
}

bool DocLines::discountShown() const
{
    return d->discountShown;
}

// --- loading -------------------------------------------------------------------------------

void DocLines::openEmpty()
{
    d->opened.clear();
    d->lines->createDataset();
    d->lines->commitUpdates();
    d->codeChanged = d->valuesChanged = false;
}

void DocLines::openDocument(const QString &djbh)
{
    const bool joined = !d->config.displayJoin.isEmpty();
    QStringList columns;
    for (int i = 0; i < d->lines->fieldCount(); ++i) {
        const qv::Field *f = d->lines->fieldAt(i);
        const bool shown = joined && !f->inUpdate() && !f->isReadOnly();
        columns << (shown ? QStringLiteral("hh.") : QStringLiteral("a.")) + qv::quoteIdent(f->name());
    }
    d->lines->open(
        qv::conn(),
        lines_sql::documentLines(d->config.kind.lineTable, columns, d->config.linkColumn, d->config.displayJoin),
        {{"djbh", djbh}});
    d->opened = djbh;
    d->lines->fetchAll();
    d->lines->first();
    d->codeChanged = d->valuesChanged = false;
}

void DocLines::openFrom(qv::Dataset *source)
{
    d->lines->createDataset();
    if (!source || !source->isOpen())
        return;
    d->loading = true;
    d->lines->disableControls();
    try {
        const int n = source->recordCount();
        for (int row = 0; row < n; ++row) {
            d->lines->append();
            for (int i = 0; i < d->lines->fieldCount(); ++i) {
                const qv::Field *f = d->lines->fieldAt(i);
                const int si = source->fieldIndex(f->name());
                if (si >= 0)
                    d->lines->setValue(f->name(), source->valueAt(row, si));
            }
            d->lines->post();
        }
        d->lines->commitUpdates();
    } catch (...) {
        d->loading = false;
        d->lines->enableControls();
        throw;
    }
    d->loading = false;
    d->lines->enableControls();
    d->lines->first();
    d->codeChanged = d->valuesChanged = false;
}

// --- states --------------------------------------------------------------------------------

void DocLines::setEditable(bool on)
{
    d->editable = on && !d->look;
    for (QWidget *w : std::initializer_list<QWidget *>{d->code, d->barcode, d->add, d->goods, d->more, d->import})
        w->setEnabled(d->editable);
    d->grid->setReadOnly(!d->editable);
    d->grid->setAllowInsert(d->editable);
    updateButtons();
}

void DocLines::setLookMode()
{
    d->look = true;
    d->boxKeys->enabled = false;
    d->lines->beforePost = nullptr;
    setEditable(false);
    d->code->setReadOnly(true);
    d->barcode->setReadOnly(true);
}

bool DocLines::commitPendingEdit(bool showRefusal)
{
    // a text the field refuses is told by the grid, as when leaving the cell
    return d->grid->commitEditor(showRefusal) && postPending(showRefusal);
}

bool DocLines::postPending(bool showRefusal)
{
    if (!d->lines->isEditing())
        return true;
    if (d->posting)
        return false;
    d->posting = true;
    const auto done = qScopeGuard([this] { d->posting = false; });
    QString message;
    try {
        d->lines->post();
        return true;
    } catch (const qv::DatasetError &e) {
        message = e.message;
    } catch (const qv::DbError &e) {
        message = e.message;
    } catch (const std::exception &e) {
        message = QString::fromUtf8(e.what());
    }
    // each post tells its refusal; the line stays in edit and the grid takes
    // the focus back, where Esc reverts it
    if (showRefusal) {
        qv::showError(message, d->parent);
        d->grid->setFocus();
    }
    return false;
}

void DocLines::updateButtons()
{
    const bool any = d->lines->isOpen() && !d->lines->isEmpty();
    d->del->setEnabled(d->editable && any);
    d->delAll->setEnabled(d->editable && any);
}

// --- the post rules --------------------------------------------------------------------------

void DocLines::ClientDataSet1BeforePost()
{
    if (d->loading)
        return;
    // a failed lookup refuses the post like any rule (grids catch only refusals)
    try {
        postRules();
    } catch (const qv::DbError &e) {
        throw qv::DatasetError(e.message);
    }
}

DocLines::Private::GoodsLookup DocLines::Private::lookUpGoods(DocLines &q, bool inserting, bool lastLine)
{
    qv::Dataset &ds = *lines;
    const QString spbhField = QStringLiteral("spbh");
    if (lineCheckOn && (isEmptyText(ds.value(QStringLiteral("spmc"))) || (codeChanged && !inserting))) {
        const QString code = ds.str(spbhField).trimmed();
        ds.setValue(spbhField, code);
        if (code != oldSpbh.trimmed()) {
            for (int i = 0; i < ds.fieldCount(); ++i) {
                qv::Field *f = ds.fieldAt(i);
                if (f->isReadOnly())
                    continue;
                try {
                    ds.setValue(f->name(), QVariant());
                } catch (const std::exception &) {
                }
            }
            ds.setValue(spbhField, code);
            if (!code.isEmpty()) {
                qv::Dataset goods;
                goods.open(qv::conn(), lines_sql::goodsByNumber(), {{"spbh", code}});
                if (goods.isEmpty())
                    throw qv::DatasetError(QStringLiteral("没有这个商品编号的商品信息!"));
                if (goods.str(QStringLiteral("spty")) == QLatin1String("Y"))
                    throw qv::DatasetError(QStringLiteral("此商品信息已停用!"));
                try {
                    if (picksVariant(config, q.warehouseAttributes()))
                        q.fillFromPicker(lines_sql::goodsExactly(), {{"spbh", code}});
                    else
                        q.fillLine(goods, nullptr, QString());
                } catch (const qv::Refusal &r) {
                    if (!r.text.isEmpty())
                        throw; // a refusal to show: the post's own message
                    // the stock price could not be had (its message shown): the line is cancelled
                    if (inserting) {
                        dropAfterPost = lastLine;
                    } else {
                        for (int i = 0; i < ds.fieldCount() && i < beforeEdit.size(); ++i)
                            if (!ds.fieldAt(i)->isReadOnly())
                                ds.setValue(ds.fieldAt(i)->name(), beforeEdit.at(i));
                        codeChanged = false;
                        valuesChanged = false;
                    }
                    return GoodsLookup::Cancelled;
                }
                return GoodsLookup::Refilled;
            }
        }
    }
    return GoodsLookup::Kept;
}

void DocLines::Private::pricedRules(DocLines &q, bool inserting, bool goodsRefilled)
{
    qv::Dataset &ds = *lines;
    // quantity, price and discount rounded and checked; the amount follows them
    if (valuesChanged) {
        const QVariant sl = ds.value(QStringLiteral("sl"));
        const double quantity = isEmptyText(sl) ? 0.0 : qv::roundByMask(sl.toDouble(), cur_sz.sl);
        ds.setValue(QStringLiteral("sl"), quantity);
        if (!config.negativeAllowed && quantity < 0)
            throw qv::DatasetError(config.scheme.negativeQuantity);
        const QVariant dj = ds.value(QStringLiteral("dj"));
        const double price = isEmptyText(dj) ? 0.0 : qv::roundByMask(dj.toDouble(), cur_sz.dj);
        ds.setValue(QStringLiteral("dj"), price);
        if (price < 0)
            throw qv::DatasetError(config.scheme.negativePrice);
        const bool hasDiscount = ds.field(QStringLiteral("zk")) != nullptr;
        if (hasDiscount && isEmptyText(ds.value(QStringLiteral("zk"))))
            ds.setValue(QStringLiteral("zk"), 1.0);
        const double discount = hasDiscount ? ds.num(QStringLiteral("zk")) : 1.0;
        if (discount < 0)
            throw qv::DatasetError(QStringLiteral("必须为不能小于零的小数类型的折扣!"));
        if (discount > 1)
            throw qv::DatasetError(QStringLiteral("必须为不能大于1的小数类型的折扣!"));
        if (!inserting)
            ds.setValue(QStringLiteral("je"), q.lineAmount(quantity, price, discount));
    }
    // the values are handled
    valuesChanged = false;

    // the amount, rounded and checked
    const QVariant je = ds.value(QStringLiteral("je"));
    const double amount = isEmptyText(je) ? 0.0 : qv::roundByMask(je.toDouble(), cur_sz.je);
    ds.setValue(QStringLiteral("je"), amount);
    if (!config.negativeAllowed && amount < 0)
        throw qv::DatasetError(config.scheme.negativeAmount);
    q.checkNumberLimit(amount);

    // the regular price beside the special one, and the reductions
    if (const QString &regular = config.scheme.regularPrice; !regular.isEmpty()) {
        if (goodsRefilled || isEmptyText(ds.value(regular)))
            ds.setValue(regular, ds.value(QStringLiteral("dj")));
        const double ydj = qv::roundByMask(ds.num(regular), cur_sz.dj);
        const double dj = qv::roundByMask(ds.num(QStringLiteral("dj")), cur_sz.dj);
        const double sl = qv::roundByMask(ds.num(QStringLiteral("sl")), cur_sz.sl);
        const double yje = qv::roundByMask(sl * ydj, cur_sz.je);
        ds.setValue(regular, ydj);
        ds.setValue(QStringLiteral("yh"), qv::roundByMask(ydj - dj, cur_sz.dj));
        ds.setValue(QStringLiteral("yje"), yje);
        ds.setValue(QStringLiteral("yhe"), qv::roundByMask(yje - amount, cur_sz.je));
    }
}

void DocLines::postRules()
{
    qv::Dataset &ds = *d->lines;
    const bool inserting = ds.state() == qv::Dataset::Insert;
    d->dropAfterPost = false;
    // Only a new last line can be dropped after its post: a row removed above
    // the one the cursor is moving to would shift the cursor.
    const bool lastLine = ds.currentRow() == ds.loadedCount() - 1;

    // A new line nothing was typed into is dropped when the cursor leaves it.
    if (inserting && lastLine) {
        bool untouched = true;
        for (int i = 0; i < ds.fieldCount() && untouched; ++i)
            untouched = ds.fieldAt(i)->isNull();
        if (untouched) {
            d->dropAfterPost = true;
            return;
        }
    }

    // a line the family locks (points-exchange goods) is put back as it was
    if (!inserting && !d->config.lockedSourcePrefix.isEmpty() && ds.field(QStringLiteral("yddh"))
        && ds.str(QStringLiteral("yddh")).startsWith(d->config.lockedSourcePrefix, Qt::CaseInsensitive)) {
        ds.cancel();
        d->codeChanged = d->valuesChanged = false;
        throw qv::DatasetError(d->config.lockedSourceMessage);
    }

    const QString spbhField = QStringLiteral("spbh");
    // the goods of the line, looked up by its number
    const Private::GoodsLookup goods = d->lookUpGoods(*this, inserting, lastLine);
    if (goods == Private::GoodsLookup::Cancelled)
        return;
    const bool goodsRefilled = goods == Private::GoodsLookup::Refilled; // the line took another goods' values

    // the partner's own article number of the goods
    const QString code = ds.str(spbhField);
    const QString supplier = d->supplier();
    if (((inserting && partner_filter.wldwlh != QLatin1String("N")) || (!inserting && d->codeChanged))
        && !supplier.isEmpty() && !code.isEmpty() && ds.field(QStringLiteral("wldwlh"))
        && !d->config.itemTable.isEmpty()) {
        QSqlQuery q = qv::exec(qv::conn(),
                               lines_sql::partnerItemNumber(d->config.itemTable, d->config.itemKey,
                                                            d->config.itemColumn, d->config.fallbackItemTable,
                                                            d->config.fallbackItemKey, d->config.fallbackItemColumn),
                               {{"spbh", code}, {"party", supplier}});
        if (q.next())
            ds.setValue(QStringLiteral("wldwlh"), q.value(0));
    }

    // the goods number is handled
    d->codeChanged = false;

    // a scheme of its own computes the line's figures
    if (d->config.scheme.figures) {
        d->valuesChanged = false;
        d->config.scheme.figures(ds);
        QString message;
        normalize_tssx_values(d->grid, &ds, message);
        ds.setValue(d->config.linkColumn, d->number());
        return;
    }
    if (!d->config.scheme.pricedLines) {
        unpricedRules();
        return;
    }

    d->pricedRules(*this, inserting, goodsRefilled);

    // the kind and points of a line (shipment-table lines) are never empty
    for (const QString &name : {QStringLiteral("xslb"), QStringLiteral("jf")})
        if (ds.field(name) && isEmptyText(ds.value(name)))
            ds.setValue(name, 0);

    // the attribute values (a failure here is not the post's business)
    QString message;
    normalize_tssx_values(d->grid, &ds, message);

    // the line belongs to the document shown
    ds.setValue(d->config.linkColumn, d->number());
}

void DocLines::unpricedRules()
{
    qv::Dataset &ds = *d->lines;
    const LineScheme &scheme = d->config.scheme;
    // the one number of the line: rounded and checked when typed, never left empty
    const QVariant v = ds.value(scheme.quantityColumn);
    if (d->valuesChanged || isEmptyText(v)) {
        const double value = isEmptyText(v) ? 0.0 : qv::roundByMask(v.toDouble(), scheme.quantityMask(cur_sz));
        ds.setValue(scheme.quantityColumn, value);
        if (!d->config.negativeAllowed && value < 0)
            throw qv::DatasetError(scheme.negativeQuantity);
        if (!qv::withinNumberLimit(value))
            throw qv::DatasetError(qv::numberTooLargeMessage(scheme.quantityCaption));
    }
    d->valuesChanged = false;
    QString message;
    normalize_tssx_values(d->grid, &ds, message);
    ds.setValue(d->config.linkColumn, d->number());
}

void DocLines::checkNumberLimit(double amount) const
{
    qv::Dataset &ds = *d->lines;
    QVariantMap line{{QStringLiteral("je"), amount}};
    for (const QString &name : {QStringLiteral("sl"), QStringLiteral("dj"), QStringLiteral("zk")})
        if (ds.field(name))
            line.insert(name, ds.value(name));
    if (const QString refusal = lineNumberRefusal(line); !refusal.isEmpty())
        throw qv::DatasetError(refusal);
    // the document total with this line as it now stands
    const int je = ds.fieldIndex(QStringLiteral("je"));
    double total = amount;
    for (int row = 0; row < ds.recordCount(); ++row)
        if (row != ds.currentRow())
            total += ds.valueAt(row, je).toDouble();
    if (const QString refusal = totalNumberRefusal(qv::roundByMask(total, cur_sz.je)); !refusal.isEmpty())
        throw qv::DatasetError(refusal);
}

void DocLines::ClientDataSet1AfterPost()
{
    if (d->dropAfterPost) {
        d->dropAfterPost = false;
        // only a new line is dropped; remove() erases it without a trace
        d->lines->remove();
    }
    updateButtons();
    tellLineCount(*d->lines, true);
}

void DocLines::ClientDataSet1AfterDelete()
{
    if (d->loading)
        return;
    updateButtons();
    tellLineCount(*d->lines, true);
}

double DocLines::lineAmount(double quantity, double price, double discount)
{
    return qv::docs::lineAmount(qv::currentLogin(), quantity, price, discount);
}

QStringList DocLines::warehouseAttributes()
{
    QStringList out;
    const QList<TssxDefinition> defs = tssx_definitions();
    for (const TssxDefinition &def : defs)
        if (def.sjlrfs == kTssxWarehouse)
            out << def.zdbh;
    return out;
}

// --- filling lines from goods ------------------------------------------------------------------

// Lines are filled from a goods row by the goods picker's own line writer
// (field set A: price source, discount rule, amount, attributes), run on a
// scratch line of the same fields and copied over. The writer cancels its
// line when the stock price cannot be had; done on the line being posted
// that cancel would pull the row out from under the post.
bool DocLines::fillScratch(const qv::Dataset &goods, qv::Dataset *stock, const QString &barcode, qv::Dataset &scratch)
{
    copyStructure(*d->lines, scratch);
    scratch.append();
    PickTarget target = pickTarget(d->config.scheme.postFillMode);
    target.lines = &scratch;
    target.barcode = barcode;
    // a row given as `stock` is an extra barcode's: the goods with the
    // barcode's warehouse-kept attribute values, the variant to write
    const bool ok = stock ? qv::goods::writeBarcodeVariant(target, *stock, d->parent)
                          : qv::goods::writePickedGoods(target, goods, nullptr, d->parent);
    return ok && scratch.isEditing();
}

void DocLines::copyLine(const qv::Dataset &scratch)
{
    for (int i = 0; i < d->lines->fieldCount(); ++i) {
        const qv::Field *f = d->lines->fieldAt(i);
        if (f->isReadOnly())
            continue;
        const int si = scratch.fieldIndex(f->name());
        if (si >= 0)
            d->lines->setValue(f->name(), scratch.fieldAt(si)->value());
    }
}

void DocLines::fillLine(const qv::Dataset &goods, qv::Dataset *stock, const QString &barcode)
{
    qv::Dataset scratch;
    if (!fillScratch(goods, stock, barcode, scratch))
        throw qv::Refusal(QString()); // the stock price could not be had (its message shown)
    copyLine(scratch);
}

void DocLines::fillFromPicker(const QString &sql, const QVariantMap &params)
{
    // The picker writes the chosen goods (with the attribute values of the
    // stock row chosen on its stock tab) into a scratch line that stands for
    // the line being posted; a closed picker writes nothing.
    qv::Dataset scratch;
    copyStructure(*d->lines, scratch);
    scratch.append();
    PickTarget target = pickTarget(d->config.scheme.postFillMode);
    target.lines = &scratch;
    try {
        Tsp_spselect_frm *p = spselectInstance();
        p->str_close = QStringLiteral("Y");
        p->ADOQuery1.open(qv::conn(), sql, params);
        p->run(target);
    } catch (...) {
        freeSpselect();
        throw;
    }
    freeSpselect();
    if (scratch.isEditing() && !isEmptyText(scratch.value(QStringLiteral("spmc"))))
        copyLine(scratch);
}

void DocLines::openSinglePicker(const QString &sql, const QVariantMap &params, const QString &barcode)
{
    PickTarget target = pickTarget(d->config.goodsPickerMode);
    target.barcode = barcode;
    try {
        Tsp_spselect_frm *p = spselectInstance();
        p->str_close = QStringLiteral("Y");
        p->ADOQuery1.open(qv::conn(), sql, params);
        p->run(target);
    } catch (...) {
        freeSpselect();
        throw;
    }
    freeSpselect();
}

void DocLines::appendFromGoods(const qv::Dataset &goods, qv::Dataset *stock, const QString &barcode)
{
    qv::Dataset scratch;
    if (!fillScratch(goods, stock, barcode, scratch))
        return; // the stock price could not be had: nothing is added
    d->lines->append();
    copyLine(scratch);
    postPending(true);
}

// --- handlers -----------------------------------------------------------------------------------

void DocLines::SpeedButton7Click()
{
    if (d->look || !commitPendingEdit(true))
        return;
    const QString code = d->code->text().trimmed();
    const QString barcode = d->barcode->text().trimmed();
    if (code.isEmpty() && barcode.isEmpty()) {
        qv::showInfo(QStringLiteral("请输入商品编号或条码!"), d->parent);
        d->code->setFocus();
        return;
    }
    const bool perWarehouse = picksVariant(d->config, warehouseAttributes());
    QLineEdit *box = code.isEmpty() ? d->barcode : d->code;
    try {
        if (!code.isEmpty()) {
            qv::SqlWhere like;
            like.contains(QStringLiteral("spbh"), code);
            qv::Dataset goods;
            goods.open(qv::conn(), lines_sql::goodsContaining(like.text(), 2), like.params());
            const int n = goods.recordCount();
            if (n == 0) {
                qv::showInfo(QStringLiteral("没有这个商品编号!"), d->parent);
            } else if (n == 1) {
                if (goods.str(QStringLiteral("spty")) == QLatin1String("Y")) {
                    qv::showInfo(QStringLiteral("此商品信息已停用!"), d->parent);
                } else if (perWarehouse) {
                    openSinglePicker(lines_sql::goodsExactly(),
                                     {{QStringLiteral("spbh"), goods.value(QStringLiteral("spbh"))}}, QString());
                } else {
                    appendFromGoods(goods, nullptr, QString());
                }
            } else {
                openSinglePicker(lines_sql::goodsContaining(like.text(), 0), like.params(), QString());
            }
        } else {
            qv::Dataset extra;
            extra.open(qv::conn(), lines_sql::extraBarcode(tssx_sql[5]), {{"sptxm", barcode}});
            if (!extra.isEmpty()) {
                if (extra.str(QStringLiteral("spty")) == QLatin1String("Y"))
                    qv::showInfo(QStringLiteral("此条码的商品信息已停用!"), d->parent);
                else
                    appendFromGoods(extra, &extra, barcode);
            } else {
                qv::Dataset goods;
                goods.open(qv::conn(), lines_sql::ownBarcode(2), {{"sptxm", barcode}});
                const int n = goods.recordCount();
                if (n == 0) {
                    qv::showInfo(QStringLiteral("没有这个条码的商品信息!"), d->parent);
                } else if (n == 1) {
                    if (goods.str(QStringLiteral("spty")) == QLatin1String("Y"))
                        qv::showInfo(QStringLiteral("此条码的商品信息已停用!"), d->parent);
                    else if (perWarehouse)
                        openSinglePicker(lines_sql::goodsExactly(),
                                         {{QStringLiteral("spbh"), goods.value(QStringLiteral("spbh"))}}, barcode);
                    else
                        appendFromGoods(goods, nullptr, barcode);
                } else {
                    openSinglePicker(lines_sql::ownBarcode(0), {{QStringLiteral("sptxm"), barcode}}, barcode);
                }
            }
        }
    } catch (const qv::DbError &e) {
        qv::showError(e.message, d->parent);
    } catch (const qv::DatasetError &e) {
        qv::showError(e.message, d->parent);
    }
    // the box keeps the focus with its text selected: the next scan replaces it
    box->setFocus();
    box->selectAll();
}

void DocLines::SpeedButton10Click()
{
    if (!commitPendingEdit(true))
        return;
    if (!d->lines->isOpen() || d->lines->isEmpty()) {
        qv::showInfo(QStringLiteral("没有要删除的数据!"), d->parent);
        return;
    }
    if (qv::askYesNo(QStringLiteral("真的要删除这条数据吗?"), d->parent)) {
        // a line of a points-exchange group goes with the whole group
        const int stamp = d->lines->fieldIndex(QStringLiteral("str_time"));
        const QString group = stamp >= 0 ? d->lines->str(QStringLiteral("str_time")) : QString();
        if (group.isEmpty()) {
            d->lines->remove();
        } else {
            for (int row = d->lines->recordCount() - 1; row >= 0; --row)
                if (d->lines->valueAt(row, stamp).toString() == group) {
                    d->lines->moveTo(row);
                    d->lines->remove();
                }
        }
        followCurrentLine(); // the deleted goods leaves the view with its line
    }
    updateButtons();
}

void DocLines::SpeedButton_delallClick()
{
    if (!d->lines->isOpen() || d->lines->isEmpty()) {
        qv::showInfo(QStringLiteral("没有要删除的数据!"), d->parent);
        return;
    }
    if (!qv::askYesNo(QStringLiteral("真的要删除全部数据吗?"), d->parent))
        return;
    // the line being edited goes with the others, unposted
    d->lines->cancel();
    d->lines->removeAll();
    ClientDataSet1AfterDelete();
    followCurrentLine();
}

void DocLines::SpeedButton8Click()
{
    if (d->look || !commitPendingEdit(tellsPendingRefusal(LineAction::GoodsPicker)))
        return;
    try {
        d->pickers().own(sp_spselect_frm);
        Tsp_spselect_frm *p = spselectInstance();
        p->str_close = QStringLiteral("N");
        p->run(pickTarget(d->config.goodsPickerMode));
    } catch (const std::exception &) {
        // dropped without a message
    }
}

void DocLines::SpeedButton34Click()
{
    if (d->look || !commitPendingEdit(tellsPendingRefusal(LineAction::Import)))
        return;
    // the import takes pickTarget(): the document's warehouse as it stands now (source "8")
    try {
        if (d->importer)
            d->importer();
    } catch (const std::exception &) {
        // dropped without a message
    }
}

void DocLines::DBGridEh1Columns0EditButtonClick()
{
    if (!commitPendingEdit(tellsPendingRefusal(LineAction::Ellipsis)) || d->look || d->grid->isReadOnly())
        return;
    d->lineCheckOn = false;
    try {
        d->pickers().own(sp_spselect_frm);
        Tsp_spselect_frm *p = spselectInstance();
        p->str_close = QStringLiteral("Y");
        p->run(pickTarget(d->config.goodsPickerMode == 1 ? 100 : 100 + d->config.goodsPickerMode));
    } catch (const std::exception &) {
        // dropped without a message
    }
    d->lineCheckOn = true;
}

bool DocLines::lineCheckOn() const
{
    return d->lineCheckOn;
}
void DocLines::setLineCheckOn(bool on)
{
    d->lineCheckOn = on;
}

void DocLines::DataSource2DataChange()
{
    // only the changes a navigation key makes: typing does not refresh the view
    if (d->navKey)
        followCurrentLine();
}

void DocLines::followCurrentLine()
{
    if (!d->context.goodsView || cur_sz.spxjl == 0)
        return;
    try {
        const QString spbh = d->lines->isOpen() && d->lines->currentRow() >= 0 ? d->lines->str(QStringLiteral("spbh"))
                                                                                : QString();
        d->context.goodsView->setGoods(spbh);
    } catch (const std::exception &) {
    }
}

// --- saving ---------------------------------------------------------------------------------------

QString DocLines::checkLines() const
{
    if (!d->lines->isOpen())
        return {};
    const std::optional<qv::Refusal> r = checkLineRows(lineRows(), requiredAttributes());
    if (!r)
        return {};
    if (r->line >= 0)
        d->lines->moveTo(r->line);
    return r->text;
}

QList<std::pair<QString, QString>> DocLines::requiredAttributes() const
{
    return tssx_required_columns(d->grid, d->lines);
}

bool DocLines::anyQuantityZero() const
{
    return d->lines->isOpen() && lineSigns(lineRows(), d->config.scheme).zeroQuantity;
}
bool DocLines::anyQuantityNegative() const
{
    return d->lines->isOpen() && lineSigns(lineRows(), d->config.scheme).negativeQuantity;
}
bool DocLines::anyAmountNegative() const
{
    return d->lines->isOpen() && lineSigns(lineRows(), d->config.scheme).negativeAmount;
}

double DocLines::total() const
{
    if (!d->lines->isOpen() || !d->config.scheme.pricedLines)
        return 0;
    return qv::roundByMask(d->lines->sum(d->config.scheme.totalField), cur_sz.je);
}

QList<QVariantMap> DocLines::lineRows() const
{
    qv::Dataset &ds = *d->lines;
    ds.post();
    // every line field but the read-only ones; the identity of a stored line
    QList<const qv::Field *> fields;
    for (int i = 0; i < ds.fieldCount(); ++i) {
        const qv::Field *f = ds.fieldAt(i);
        if (f->isReadOnly() || !f->inUpdate() || f->name() == d->config.linkColumn)
            continue;
        fields << f;
    }
    const qv::Field *idField = ds.field(QStringLiteral("id"));
    QList<QVariantMap> out;
    const int n = ds.recordCount();
    out.reserve(n);
    for (int row = 0; row < n; ++row) {
        QVariantMap line;
        for (const qv::Field *f : std::as_const(fields)) {
            QVariant v = ds.valueAt(row, f->index());
            const QString name = f->name();
            if (name == d->config.scheme.quantityColumn && !v.isNull())
                v = qv::roundByMask(v.toDouble(), d->config.scheme.quantityMask(cur_sz));
            else if (name == QLatin1String("sl") && !v.isNull())
                v = qv::roundByMask(v.toDouble(), cur_sz.sl);
            else if (name == QLatin1String("dj") && !v.isNull())
                v = qv::roundByMask(v.toDouble(), cur_sz.dj);
            else if (name == QLatin1String("je") && !v.isNull())
                v = qv::roundByMask(v.toDouble(), cur_sz.je);
            else if (name == QLatin1String("zk") && !isEmptyText(v))
                v = qv::roundByMask(v.toDouble(), cur_sz.common);
            else if (name == QLatin1String("zk"))
                v = QVariant();
            line.insert(name, boundValue(f, v));
        }
        if (idField && !ds.valueAt(row, idField->index()).isNull())
            line.insert(QStringLiteral("id"), ds.valueAt(row, idField->index()));
        out << line;
    }
    return out;
}

void DocLines::insertAll(QSqlDatabase db, const QString &djbh)
{
    writeDocLines(db, d->config.kind, djbh, lineRows(), EditMode::Add);
}

void DocLines::applyChanges(QSqlDatabase db)
{
    writeDocLines(db, d->config.kind, d->opened.isEmpty() ? d->number() : d->opened, lineRows(), EditMode::Update);
}

void DocLines::commitChanges()
{
    d->lines->commitUpdates();
}

} // namespace qv::docs
