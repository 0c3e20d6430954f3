/*
 * Runs the dialog that adds barcode lines in a grid, or edits or shows one stored barcode.
 * ClientDataSet1 holds the lines in memory, and posting one runs ClientDataSet1BeforePost, which
 * fetches the goods behind a typed number and checks price, attributes and barcode text. The goods
 * picker writes into the same dataset, in a mode that depends on where it was opened. A save posts
 * the open line, lets checkLines refuse empty or duplicate barcodes, and then writes in one
 * transaction, with the table's unique index as the last check. On success str_save becomes "Y",
 * which the opener reads to refresh its list.
 */
#include "goods/sp_txmadd.h"

#include "goods/barcode_sql.h"
#include "goods/sp_spselect.h"
#include "platform/core/format.h"
#include "platform/core/messages.h"
#include "platform/db/db.h"
#include "platform/db/lock_wait.h"
#include "platform/db/text_lengths.h"
#include "platform/grid/datagrid.h"
#include "platform/ui/tool_button.h"
#include "shell/cur_sz.h"
#include "shell/cur_user.h"
#include "shell/handler_guard.h"
#include "shell/picker_context.h"
#include "shell/query_helpers.h"
#include "shell/sp_grid_public.h"
#include "shell/sp_tssx_public.h"

#include <QHBoxLayout>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSqlQuery>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QString kSqlGoods = QStringLiteral("select * from sp_spb where spbh = :spbh limit 1");
// Opened as the picker's list when a number was typed, so the operator chooses only within that
// goods.
const QString kSqlPickerGoods = QStringLiteral("select * from sp_spb where spbh = :spbh order by spbh");
// The grid's barcodes already stored (by another row than :id): one statement for all lines.
const QString kSqlTaken = QStringLiteral(
    "select distinct t.sptxm::text from sp_sp_sptxmb as t"
    " where t.sptxm in (select cast(x as citext) from json_array_elements_text(cast(:list as json)) as x)"
    " and t.id is distinct from cast(:id as bigint)");
// The lines travel as one json array, in grid order.
const QString kSqlInsert = QStringLiteral(
    "insert into sp_sp_sptxmb (%1) select %2"
    " from json_populate_recordset(null::sp_sp_sptxmb, cast(:rows as json)) with ordinality as r"
    " order by r.ordinality");
// "returning id" yields a row only when one was updated, which is how saveUpdate notices a row
// deleted in the meantime.
const QString kSqlUpdate = QStringLiteral("update sp_sp_sptxmb set %1 where id = :id returning id");
// The database server's clock in milliseconds, so the workstations' own clocks do not matter.
const QString kSqlNow = QStringLiteral("select clock_timestamp()::timestamp(3)");

// Columns the operator cannot type in; they are copied from the goods row under the same names.
const char *const kInfoFields[] = {"spmc", "spgg", "spdwmc", "spflmc"};

/// The line check is off while a lines-grid button has the goods picker open.
class LineCheckOff {
public:
    explicit LineCheckOff(bool &on) : m_on(on) { m_on = false; }
    // Switches the check on again when an exception leaves the block too. It sets true rather than
    // the former value, so two guards must not be nested on one flag.
    ~LineCheckOff() { m_on = true; }

private:
    bool &m_on;
};

/// The goods picker's target: barcode lines of `lines`, priced at the
/// register's label price (goods_pick.sp_dj, read from its settings row).
qv::docs::PickTarget pickTarget(qv::Dataset *lines, int mode)
{
    qv::docs::PickTarget t;
    t.lines = lines;
    t.mode = mode;
    t.pricing.priceSource = goods_pick.sp_dj;
    return t;
}

/// The per-warehouse attributes: the values a barcode row stores.
QList<TssxDefinition> warehouseAttributes()
{
    // An empty result means that a barcode stands for the goods alone; the line check then does
    // not open the picker.
    QList<TssxDefinition> out;
    const QList<TssxDefinition> all = tssx_definitions();
    for (const TssxDefinition &d : all)
        if (tssx_selects(QStringLiteral("ck"), d.sjlrfs))
            out << d;
    return out;
}

/// Texts as one json array (a bound list).
QString jsonList(const QStringList &texts)
{
    // For example, A1 and B2 become ["A1","B2"]; no texts give [], which matches no stored row.
    return QString::fromUtf8(QJsonDocument(QJsonArray::fromStringList(texts)).toJson(QJsonDocument::Compact));
}

/// Which of `barcodes` are stored already (by another row than `exceptId`),
/// lower-cased: one statement whatever their number. Throws qv::DbError.
QSet<QString> takenBarcodes(const QStringList &barcodes, const QVariant &exceptId)
{
    QSet<QString> taken;
    // A null exceptId, as when adding, is distinct from every stored id, so each row counts. With
    // id 7, row 7 is left out and a barcode does not clash with itself.
    QSqlQuery q = qv::exec(qv::conn(), kSqlTaken, {{"list", jsonList(barcodes)}, {"id", exceptId}});
    while (q.next())
        taken.insert(q.value(0).toString().toLower());
    return taken;
}

/// A dataset value as it is bound: numbers as their decimal text.
QVariant boundValue(const qv::Dataset &ds, const QString &field)
{
    const QVariant v = ds.value(field);
    if (v.isNull())
        return QVariant();
    // Decimal text spares the database the binary rounding of a double.
    if (v.typeId() == QMetaType::Double)
        return qv::decimalText(v.toDouble());
    return v;
}

} // namespace

// Passes the titles for adding, editing and viewing and the help topic to RecordEditDialog, which
// supplies the button bar.
Tsp_txmadd_frm::Tsp_txmadd_frm(QWidget *parent)
    : RecordEditDialog({QStringLiteral("添加条码信息"), QStringLiteral("修改条码信息"), QStringLiteral("查看条码信息"),
                        QStringLiteral("基础信息\\商品\\条码信息")},
                       parent)
{
    setObjectName(QStringLiteral("sp_txmadd_frm"));
    resize(900, 480);
    auto *lay = new QVBoxLayout(this);
    Panel3 = new QWidget(this);
    Panel3->setObjectName(QStringLiteral("Panel3"));
    auto *barLay = new QHBoxLayout(Panel3);
    barLay->setContentsMargins(0, 0, 0, 0);
    SpeedButton8 = qv::toolBarButton(Panel3, QStringLiteral("SpeedButton8"), QStringLiteral("商品信息"));
    SpeedButton10 = qv::toolBarButton(Panel3, QStringLiteral("SpeedButton10"), QStringLiteral("删行"));
    SpeedButton_delall = qv::toolBarButton(Panel3, QStringLiteral("SpeedButton_delall"), QStringLiteral("删除全部"));
    for (QToolButton *b : {SpeedButton8, SpeedButton10, SpeedButton_delall})
        barLay->addWidget(b);
    barLay->addStretch();
    lay->addWidget(Panel3);
    DBGridEh1 = new qv::DataGrid(this);
    DBGridEh1->setObjectName(QStringLiteral("DBGridEh1"));
    DBGridEh1->setFooterRowCount(1);
    lay->addWidget(DBGridEh1, 1);
    lay->addWidget(buttonBar());

    connect(SpeedButton8, &QToolButton::clicked, this, &Tsp_txmadd_frm::SpeedButton8Click);
    connect(SpeedButton10, &QToolButton::clicked, this, &Tsp_txmadd_frm::SpeedButton10Click);
    connect(SpeedButton_delall, &QToolButton::clicked, this, &Tsp_txmadd_frm::SpeedButton_delallClick);
    // The ellipsis of 商品编号 (its button, or a double click on the cell) opens the goods picker.
    connect(DBGridEh1, &qv::DataGrid::doubleClickedRow, this, [this](int) {
        if (DBGridEh1->currentColumnIndex() == 0)
            DBGridEh1Columns0EditButtonClick();
    });
    connect(DBGridEh1, &qv::DataGrid::keyDown, this, [this](QKeyEvent *e) {
        // Escape leaves the dialog only when no line is being edited; during an edit the key is
        // not taken here.
        if (e->key() == Qt::Key_Escape && !ClientDataSet1.isEditing()) {
            e->accept();
            reject();
        }
    });
    // Lines posted by the grid go through postLine, so a refusal is reported the same way as from
    // the buttons.
    DBGridEh1->setLinePost([this] { postLine(); });
    // Remembers the goods number a line had when its edit began, for ClientDataSet1BeforePost to
    // compare. Opening a line with A001 stores A001; a new line stores nothing, so whatever number
    // is typed there differs.
    connect(&ClientDataSet1, &qv::Dataset::stateChanged, this, [this](qv::Dataset::State s) {
        if (s == qv::Dataset::Edit)
            m_startSpbh = ClientDataSet1.str(QStringLiteral("spbh"));
        else if (s == qv::Dataset::Insert)
            m_startSpbh.clear();
    });
    // The opener sets lx and ADOQuery_gd_temp only after construction, so FormCreate must not
    // depend on the mode; that part waits for loadRecord and modeShown.
    m_created = FormCreate();
    watchInputs();
}

Tsp_txmadd_frm::~Tsp_txmadd_frm()
{
    // The picker comes from a shared instance and was given a pointer to ClientDataSet1, so it is
    // released before the dataset goes.
    freeSpselect();
}

// Works in two stages with a message each: first the columns, then formats, layout and the empty
// dataset. As it runs inside the constructor, a failure queues the reject and returns false, which
// created() reports to the opener.
bool Tsp_txmadd_frm::FormCreate()
{
    try {
        const struct {
            const char *field, *title;
            int width;
        } columns[] = {{"spbh", "商品编号", 80},  {"spmc", "商品名称", 150}, {"spgg", "商品规格", 80},
                       {"spdwmc", "库存单位", 60}, {"spflmc", "分类名称", 80}, {"sptxm", "条码", 120},
                       {"dj", "单价", 70}};
        DBGridEh1->setDataset(&ClientDataSet1);
        for (const auto &c : columns) {
            const QString name = QString::fromLatin1(c.field);
            qv::Field *f = ClientDataSet1.addField(name, name == QLatin1String("dj") ? qv::FieldType::Float
                                                                                      : qv::FieldType::String,
                                                   QString::fromUtf8(c.title), name == QLatin1String("dj") ? 0 : 100);
            qv::DataGridColumn *col = DBGridEh1->addColumn(name, QString::fromUtf8(c.title), c.width);
            if (name == QLatin1String("spbh")) {
                col->setAlwaysShowEditButton(true);
                col->setButtonStyle(qv::DataGridColumn::EllipsisButton);
                col->setEditButtonAction([this] { DBGridEh1Columns0EditButtonClick(); });
            }
            for (const char *info : kInfoFields)
                if (name == QLatin1String(info)) {
                    // Closed for typing in both the field and the column; loadRecord and the line
                    // check still fill it with setValue.
                    f->setReadOnly(true);
                    col->setReadOnly(true);
                }
        }
        // Of the two attribute groups only this one is stored: storedValues takes the
        // per-warehouse attributes, while those of the goods below are just shown.
        add_tssx_columns(QStringLiteral("ck"), &ClientDataSet1, DBGridEh1, QStringLiteral("Y"), QStringLiteral("N"));
        add_tssx_columns(QStringLiteral("sp"), &ClientDataSet1, DBGridEh1, QStringLiteral("N"), QStringLiteral("Z"));
    } catch (const std::exception &e) {
        qv::showInfo(qv::failureText(e, QStringLiteral("加载商品列时出现错误,可能是数据库连接中断引起的!")), this);
        QTimer::singleShot(0, this, &QDialog::reject);
        return false;
    }
    try {
        set_field_formats(&ClientDataSet1, QStringLiteral("dj"), QStringLiteral("dj"));
        // Uses the register's window name, so both grids read the same layout. A failure is
        // reported and the dialog carries on.
        if (!load_grid_layout(QStringLiteral("sp_txm_frm"), DBGridEh1, false))
            qv::showInfo(kGridLayoutLoadError, this);
        // Has to follow the addField and add_tssx_columns calls, since it opens the dataset in
        // memory with the fields known by then.
        ClientDataSet1.createDataset();
        ClientDataSet1.beforePost = [this](qv::Dataset &ds) { ClientDataSet1BeforePost(ds); };
        setup_grid(DBGridEh1, QString(), QStringLiteral("cli"), true);
        add_count_footer(DBGridEh1, false);
    } catch (const std::exception &e) {
        qv::showInfo(qv::failureText(e, QStringLiteral("打开时出现错误,可能是数据库连接中断引起的!")), this);
        QTimer::singleShot(0, this, &QDialog::reject);
        return false;
    }
    return true;
}

// --- showing --------------------------------------------------------------------------

void Tsp_txmadd_frm::loadRecord()
{
    // Kept for the save: it names the row to update and the row that checkLines leaves out of the
    // duplicate search.
    m_id = ADOQuery_gd_temp->value(QStringLiteral("id"));
    qv::Dataset row;
    // Reads the row again by its id instead of copying the list's, which may be older than the
    // stored one.
    row.open(qv::conn(), qv::goods::barcodeListSql(QStringLiteral(" where a.id = :id"), false), {{"id", m_id}});
    if (row.isEmpty())
        throw std::runtime_error("the barcode row no longer exists");
    // Switches ClientDataSet1BeforePost off for the post below, so stored values are shown as they
    // are; otherwise a row whose goods has since been stopped could be refused.
    m_loading = true;
    try {
        ClientDataSet1.removeAll();
        ClientDataSet1.append();
        for (const char *f : {"spbh", "spmc", "spgg", "spflmc", "spdwmc", "sptxm", "dj"})
            ClientDataSet1.setValue(QString::fromLatin1(f), row.value(QString::fromLatin1(f)));
        copy_tssx_values(QStringLiteral("djhz"), &row, &ClientDataSet1);
        ClientDataSet1.post();
    } catch (...) {
        // The flag must be cleared on this path too, or later edits would post unchecked.
        m_loading = false;
        throw;
    }
    m_loading = false;
}

void Tsp_txmadd_frm::startNew(bool keep)
{
    // An open line is dropped without being posted, so its check cannot refuse it here. With keep
    // the posted lines stay in the grid.
    if (ClientDataSet1.isEditing())
        ClientDataSet1.cancel();
    if (!keep)
        ClientDataSet1.removeAll();
}

void Tsp_txmadd_frm::modeShown()
{
    const bool add = lx == QLatin1String("add");
    const bool look = lx == QLatin1String("look");
    Panel3->setVisible(add);
    // Only adding may bring in further lines; saveUpdate accepts exactly one.
    DBGridEh1->setAllowInsert(add);
    if (look) {
        set_form_readonly(this);
        // Comes after set_form_readonly, which would otherwise leave these buttons disabled along
        // with the rest.
        for (QWidget *w : std::initializer_list<QWidget *>{SpeedButton_help, SpeedButton57, SpeedButton58, SpeedButton2})
            w->setEnabled(true);
        // Without a list this gives row -1 of 0, and both step buttons end up disabled. In a list
        // of 5, row 0 enables only SpeedButton58 and row 4 only SpeedButton57.
        const int row = ADOQuery_gd_temp ? ADOQuery_gd_temp->currentRow() : -1;
        const int count = ADOQuery_gd_temp ? ADOQuery_gd_temp->recordCount() : 0;
        SpeedButton57->setEnabled(row > 0);
        SpeedButton58->setEnabled(row >= 0 && row < count - 1);
    } else {
        DBGridEh1->setReadOnly(false);
    }
    DBGridEh1->setFocus();
}

void Tsp_txmadd_frm::focusFirst() { DBGridEh1->setFocus(); }

// --- lines ----------------------------------------------------------------------------

bool Tsp_txmadd_frm::postLine()
{
    // No open line counts as success, so callers can post first without testing. On false they
    // must stop, because the line was refused.
    if (!ClientDataSet1.isEditing())
        return true;
    // a refused line (or a failing goods look-up) reaches the error display
    // from every path that posts: typing, the buttons, the save
    return qv::runReporting(this, qv::OnFailure::errorDisplay(), [this] { ClientDataSet1.post(); });
}

// Throwing DatasetError refuses the line. The goods look-up comes first because it may replace the
// line's price, attributes and barcode, which the checks at the end then see.
void Tsp_txmadd_frm::ClientDataSet1BeforePost(qv::Dataset &ds)
{
    if (m_loading)
        return;
    const QString spbhField = QStringLiteral("spbh");
    // Off while the picker opened from the cell rewrites the line; price, attributes and barcode
    // are still checked below.
    if (m_lineCheckOn) {
        const QString typed = ds.str(spbhField);
        // Only an edited line can count as changed. A line the picker appends already has its
        // goods name and so skips the look-up, while a typed one has none and gets it.
        const bool changed = ds.state() == qv::Dataset::Edit && typed != m_startSpbh;
        if (ds.str(QStringLiteral("spmc")).isEmpty() || changed) {
            const QString spbh = typed.trimmed();
            // On a new line the start number is empty, so an empty number is not looked up here;
            // checkLines refuses it at the save.
            if (spbh != m_startSpbh) {
                // Empties the whole line, including attributes, price and barcode, so that nothing
                // of the former goods stays beside the new number.
                for (int i = 0; i < ds.fieldCount(); ++i)
                    ds.setValue(ds.fieldAt(i)->name(), QVariant());
                ds.setValue(spbhField, spbh);
                if (!spbh.isEmpty()) {
                    qv::Dataset goods;
                    goods.open(qv::conn(), kSqlGoods, {{"spbh", spbh}});
                    if (goods.isEmpty())
                        throw qv::DatasetError(QStringLiteral("没有这个商品编号的商品信息!"));
                    // A goods marked "Y" here is stopped and cannot get a new line.
                    if (goods.str(QStringLiteral("spty")) == QLatin1String("Y"))
                        throw qv::DatasetError(QStringLiteral("此商品信息已停用!"));
                    if (!warehouseAttributes().isEmpty()) {
                        // The operator picks the goods row with the attribute values it stands for.
                        Tsp_spselect_frm *p = spselectInstance();
                        p->str_close = QStringLiteral("Y");
                        p->ADOQuery1.open(qv::conn(), kSqlPickerGoods, {{"spbh", spbh}});
                        // Mode 122 fills the line and leaves it unposted. This code already runs
                        // inside the line's post, and a mode that posts would start a second one
                        // within it.
                        p->run(pickTarget(&ds, 122));
                        freeSpselect();
                    }
                    // The fields were emptied above, so a name present now can only have come from
                    // the picker.
                    if (ds.str(QStringLiteral("spmc")).isEmpty()) {
                        // No pick (or no per-warehouse attributes): the goods alone.
                        ds.setValue(QStringLiteral("spbh"), goods.value(QStringLiteral("spbh")));
                        for (const char *f : kInfoFields)
                            ds.setValue(QString::fromLatin1(f), goods.value(QString::fromLatin1(f)));
                        ds.setValue(QStringLiteral("sptxm"), QString());
                        // The register's price source names the goods column to read; a source
                        // without a column gives price 0.
                        const QString price = qv::goods::barcodePriceField(goods_pick.sp_dj);
                        ds.setValue(QStringLiteral("dj"), price.isEmpty() ? QVariant(0.0) : goods.value(price));
                        copy_tssx_values(QStringLiteral("sp"), &goods, &ds);
                    }
                }
            }
        }
    }
    if (ds.isNull(QStringLiteral("dj")))
        ds.setValue(QStringLiteral("dj"), 0.0);
    // Rounded before the sign is tested: with a two-decimal mask -0.004 becomes 0 and passes,
    // while -0.01 is refused.
    const double dj = qv::roundByMask(ds.num(QStringLiteral("dj")), cur_sz.dj);
    if (dj < 0)
        throw qv::DatasetError(QStringLiteral("必须为不能小于零的小数类型的单价!"));
    ds.setValue(QStringLiteral("dj"), dj);
    QString message;
    // Reports a bad attribute value through message instead of throwing, so it is turned into a
    // refusal here.
    normalize_tssx_values(DBGridEh1, &ds, message);
    if (!message.isEmpty())
        throw qv::DatasetError(message);
    // Trimmed at the post so that checkLines compares clean text: a barcode of blanks counts as
    // empty, and "A1 " equals "A1".
    ds.setValue(QStringLiteral("sptxm"), ds.str(QStringLiteral("sptxm")).trimmed());
}

void Tsp_txmadd_frm::SpeedButton8Click()
{
    // Mode 99 appends lines to the same dataset, so a line still open has to be posted first.
    if (!postLine())
        return;
    Tsp_spselect_frm *p = spselectInstance();
    p->str_close = QStringLiteral("N");
    p->run(pickTarget(&ClientDataSet1, 99));
}

// Mode 121 replaces the current line with the picked goods. In view mode the grid is read-only and
// the picker is not opened.
void Tsp_txmadd_frm::DBGridEh1Columns0EditButtonClick()
{
    if (!postLine() || DBGridEh1->isReadOnly())
        return;
    // Replacing A001 by B002 would look like a changed number to the line check, which would empty
    // the picked values and look the goods up again.
    LineCheckOff off(m_lineCheckOn);
    try {
        Tsp_spselect_frm *p = spselectInstance();
        p->str_close = QStringLiteral("Y");
        p->run(pickTarget(&ClientDataSet1, 121));
    } catch (const std::exception &) {
        // the picker reports its own failures
    }
}

void Tsp_txmadd_frm::SpeedButton10Click()
{
    // Also applies to the line about to be deleted: while its post is refused, the deletion does
    // not go ahead.
    if (!postLine())
        return;
    if (ClientDataSet1.isEmpty()) {
        qv::showInfo(QStringLiteral("没有要删除的数据!"), this);
        return;
    }
    // Takes the line out of the grid only; the stored table is not touched.
    if (qv::askYesNo(QStringLiteral("真的要删除这条数据吗?"), this))
        ClientDataSet1.remove();
}

void Tsp_txmadd_frm::SpeedButton_delallClick()
{
    if (!postLine())
        return;
    if (ClientDataSet1.isEmpty()) {
        qv::showInfo(QStringLiteral("没有要删除的数据!"), this);
        return;
    }
    if (qv::askYesNo(QStringLiteral("真的要删除全部数据吗?"), this))
        ClientDataSet1.removeAll();
}

// --- saving ---------------------------------------------------------------------------

bool Tsp_txmadd_frm::checkLines(const QVariant &exceptId)
{
    // The stored barcodes among the grid's, read once before the lines are walked.
    QStringList barcodes;
    // This walk and the next move the current row. On a refusal the grid is left standing on the
    // line the message is about.
    for (int i = 0; i < ClientDataSet1.recordCount(); ++i) {
        ClientDataSet1.moveTo(i);
        if (const QString sptxm = ClientDataSet1.str(QStringLiteral("sptxm")); !sptxm.isEmpty())
            barcodes << sptxm;
    }
    QSet<QString> taken;
    bool lookupFailed = false;
    try {
        taken = takenBarcodes(barcodes, exceptId);
    } catch (const qv::DbError &) {
        // Remembered instead of shown, so that an empty or repeated barcode is reported ahead of
        // it. The first line that passes those tests then gets the look-up message.
        lookupFailed = true;
    }
    QStringList seen;
    for (int i = 0; i < ClientDataSet1.recordCount(); ++i) {
        ClientDataSet1.moveTo(i);
        const QString spbh = ClientDataSet1.str(QStringLiteral("spbh"));
        const QString sptxm = ClientDataSet1.str(QStringLiteral("sptxm"));
        QString message;
        // The first matching case wins, from faults visible in the grid to those in the table.
        // With "ab1" and "AB1" in the grid the second line is reported, as case is ignored.
        if (spbh.isEmpty())
            message = QStringLiteral("商品编号不能为空!");
        else if (sptxm.isEmpty())
            message = QStringLiteral("商品编号") + spbh + QStringLiteral("的条码不能为空!");
        else if (seen.contains(sptxm, Qt::CaseInsensitive))
            message = QStringLiteral("网格中输入的条码") + sptxm + QStringLiteral("有重复!");
        else if (lookupFailed)
            message = QStringLiteral("查询商品编号") + spbh + QStringLiteral("时出现错误!");
        else if (taken.contains(sptxm.toLower()))
            message = QStringLiteral("商品编号") + spbh + QStringLiteral("的条码已经存在了!");
        if (!message.isEmpty()) {
            qv::showInfo(message, this);
            return false;
        }
        seen << sptxm;
    }
    return true;
}

QVariantMap Tsp_txmadd_frm::storedValues()
{
    // Reads the current line, so callers move to it first, and they add czrq themselves. The price
    // and the goods' name, specification, unit and category are not stored with the barcode.
    QVariantMap values;
    values.insert(QStringLiteral("spbh"), ClientDataSet1.str(QStringLiteral("spbh")));
    values.insert(QStringLiteral("sptxm"), ClientDataSet1.str(QStringLiteral("sptxm")));
    values.insert(QStringLiteral("czybh"), cur_user.czybh);
    values.insert(QStringLiteral("czyxm"), cur_user.czyxm);
    const QList<TssxDefinition> attrs = warehouseAttributes();
    // An attribute defined without a field in the grid is left out. As this depends on the dataset
    // and not on the line, every line of a save yields the same keys.
    for (const TssxDefinition &d : attrs)
        if (ClientDataSet1.fieldIndex(d.zdbh) >= 0)
            values.insert(d.zdbh, boundValue(ClientDataSet1, d.zdbh));
    return values;
}

namespace {

/// The failure of a save: a barcode that another workstation stored in the
/// meantime hits the unique index and gets the duplicate message.
QString saveFailure(const qv::DbError &e, const QString &spbh)
{
    // PostgreSQL's code for a violated unique constraint.
    if (e.sqlState == QLatin1String("23505"))
        return QStringLiteral("商品编号") + spbh + QStringLiteral("的条码已经存在了!");
    return qv::saveFailureText(e, QStringLiteral("保存数据时出现错误!"));
}

} // namespace

bool Tsp_txmadd_frm::saveAdd()
{
    if (!postLine())
        return false;
    if (ClientDataSet1.isEmpty()) {
        qv::showInfo(QStringLiteral("没有数据!"), this);
        return false;
    }
    // A null id leaves no stored row out: none of these lines is in the table yet.
    if (!checkLines(QVariant()))
        return false;
    // Collected before the transaction and kept outside the try block, because the failure branch
    // searches them for the barcode that clashed.
    QList<QVariantMap> rows;
    for (int i = 0; i < ClientDataSet1.recordCount(); ++i) {
        ClientDataSet1.moveTo(i);
        rows << storedValues();
    }
    try {
        QSqlDatabase db = qv::conn();
        qv::Transaction tx(db);
        // one time for every line of the save
        const QVariant now = qv::scalar(db, kSqlNow);
        // Holds pointers into rows, which must not grow or shrink until the insert has run.
        QList<const QVariantMap *> all;
        for (QVariantMap &row : rows) {
            row.insert(QStringLiteral("czrq"), now);
            all << &row;
        }
        // The first line's keys serve for all, since storedValues gives each line the same set.
        const QStringList cols = rows.first().keys();
        QStringList quoted, picked;
        for (const QString &c : cols) {
            // Attribute names come from definitions, so they are quoted as identifiers. spbh
            // appears as a quoted name in the target list and with the prefix r. in the select
            // list.
            quoted << qv::quoteIdent(c);
            picked << QStringLiteral("r.") + qv::quoteIdent(c);
        }
        // Both lists go into one arg call, so a percent sign within a name is not taken for a
        // place marker. One statement stores all lines or none.
        qv::exec(db, kSqlInsert.arg(quoted.join(QLatin1Char(',')), picked.join(QLatin1Char(','))),
                 {{"rows", qv::jsonRows(all, cols)}});
        tx.commit();
    } catch (const qv::DbError &e) {
        // a barcode stored elsewhere since the check: name the first such line
        QString spbh = rows.first().value(QStringLiteral("spbh")).toString();
        if (e.sqlState == QLatin1String("23505"))
            try {
                QStringList barcodes;
                for (const QVariantMap &row : rows)
                    barcodes << row.value(QStringLiteral("sptxm")).toString();
                // The transaction object left scope with the try block, so this query does not run
                // inside the failed transaction, where PostgreSQL would reject it.
                const QSet<QString> taken = takenBarcodes(barcodes, QVariant());
                for (const QVariantMap &row : rows)
                    if (taken.contains(row.value(QStringLiteral("sptxm")).toString().toLower())) {
                        spbh = row.value(QStringLiteral("spbh")).toString();
                        break;
                    }
            } catch (const qv::DbError &) {
            }
        // If the second look-up failed or found nothing, spbh is still the first line's number and
        // the original error is the one reported.
        qv::showInfo(saveFailure(e, spbh), this);
        return false;
    }
    str_save = QStringLiteral("Y");
    return true;
}

bool Tsp_txmadd_frm::saveUpdate()
{
    if (!postLine())
        return false;
    if (ClientDataSet1.isEmpty()) {
        qv::showInfo(QStringLiteral("没有数据!"), this);
        return false;
    }
    // m_id names a single stored row, so there must be exactly one line to write into it.
    if (ClientDataSet1.recordCount() != 1) {
        qv::showInfo(QStringLiteral("网格中只能有一行数据!"), this);
        return false;
    }
    // Leaves the row's own id out, so saving with an unchanged barcode is not refused as a
    // duplicate.
    if (!checkLines(m_id))
        return false;
    ClientDataSet1.first();
    const QString spbh = ClientDataSet1.str(QStringLiteral("spbh"));
    try {
        QSqlDatabase db = qv::conn();
        qv::Transaction tx(db);
        QVariantMap values = storedValues();
        values.insert(QStringLiteral("czrq"), qv::scalar(db, kSqlNow));
        QStringList sets;
        QVariantMap params;
        int n = 0;
        for (auto it = values.cbegin(); it != values.cend(); ++it) {
            // Numbered marks keep the column names out of the parameter names. Keys come sorted,
            // so without attributes czrq gets v1, czybh v2, czyxm v3, spbh v4 and sptxm v5.
            const QString mark = QStringLiteral("v%1").arg(++n);
            sets << qv::quoteIdent(it.key()) + QStringLiteral(" = :") + mark;
            params.insert(mark, it.value());
        }
        params.insert(QStringLiteral("id"), m_id);
        // A row deleted elsewhere in the meantime is not brought back.
        if (!qv::exec(db, kSqlUpdate.arg(sets.join(QLatin1Char(','))), params).next())
            throw qv::DbError(QStringLiteral("the barcode row no longer exists"), QString(), QString());
        // Not reached when the update found no row: the throw above leaves the block first.
        tx.commit();
    } catch (const qv::DbError &e) {
        // The vanished row thrown above does not carry the duplicate code, so it gets the general
        // save message.
        qv::showInfo(saveFailure(e, spbh), this);
        return false;
    }
    str_save = QStringLiteral("Y");
    return true;
}
