/*
 * Collects query conditions on special attributes in a grid and turns them into one SQL condition
 * with bound values. The operator fills the visible fields of a row in an in-memory dataset;
 * posting the row runs ClientDataSet1BeforePost, which checks it and writes the hidden fields
 * (yhnb, fhnb, zdnrnb and the attribute's definition) that condition() later reads. A row has to
 * be posted before condition() sees its current state, which is what postPending is for. The
 * outcome of the last check is shared through str_post_ok, and a changed attribute name is carried
 * to the next post through m_nameChanged.
 */
#include "goods/sp_sp_tssx_find.h"

#include "platform/core/format.h"
#include "platform/core/messages.h"
#include "platform/db/db.h"
#include "platform/grid/datagrid.h"
#include "shell/cur_sz.h"
#include "shell/sp_grid_public.h"
#include "shell/sp_main.h"
#include "shell/sp_tssx_public.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>

namespace {

const QStringList kConnectors = {QStringLiteral("与"), QStringLiteral("或")};
// Caption and SQL text of each operator. The SQL side carries its own spaces because condition()
// joins column, operator and placeholder without adding any.
const QList<QPair<QString, QString>> kOperators = {
    {QStringLiteral("等于"), QStringLiteral(" = ")},   {QStringLiteral("大于"), QStringLiteral(" > ")},
    {QStringLiteral("大于等于"), QStringLiteral(" >= ")}, {QStringLiteral("小于"), QStringLiteral(" < ")},
    {QStringLiteral("小于等于"), QStringLiteral(" <= ")}, {QStringLiteral("不等于"), QStringLiteral(" <> ")},
    {QStringLiteral("包含"), QStringLiteral(" like ")},
};
constexpr int kMaxRows = 31;

QString operatorSql(const QString &fh)
{
    for (const auto &op : kOperators)
        if (op.first == fh)
            return op.second;
    return {};
}

} // namespace

Tsp_sp_tssx_find_frm::Tsp_sp_tssx_find_frm(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("sp_sp_tssx_find_frm1"));
    markEmbeddedFrame(this);
    const char *fields[] = {"yh", "yhnb", "zdmc", "fh", "fhnb", "zdnr", "zdnrnb", "nx", "zdnx", "cyz", "zdbh", "sjlrfs"};
    for (const char *f : fields)
        ClientDataSet1.addField(QString::fromUtf8(f), qv::FieldType::String, QString(), 100);
    ClientDataSet1.createDataset();
    // a refusal of the row check reaches the operator through the error
    // display, whoever posts the row (确定 here, the grid leaving it there)
    ClientDataSet1.beforePost = [this](qv::Dataset &ds) { ClientDataSet1BeforePost(ds); };
    // A new name makes the attribute details copied into the row stale, so the next post looks
    // them up again. The defaults are skipped for an emptied name; otherwise clearRow, which
    // empties yh before zdmc, would get its connector filled in again.
    ClientDataSet1.field(QStringLiteral("zdmc"))->setOnChange([this](qv::Dataset &ds, qv::Field &) {
        m_nameChanged = true;
        if (!ds.value(QStringLiteral("zdmc")).toString().isEmpty())
            DBGridEh1Columns1UpdateData();
    });
    for (int i = 0; i < 6; ++i) {
        ClientDataSet1.append();
        ClientDataSet1.post();
    }
    ClientDataSet1.first();

    const QString bs = sp_main_frm ? sp_main_frm->tssx_bs : QString();
    const QList<TssxDefinition> defs = tssx_definitions();
    for (const TssxDefinition &d : defs) {
        // The main window's mode picks the attributes: sp takes those of the goods, djmx takes
        // all, djhz takes all but the line attributes. Any other mode, or no main window, leaves
        // the list empty.
        const bool take = bs == QLatin1String("sp")     ? d.sjlrfs == kTssxGoods
                          : bs == QLatin1String("djmx") ? true
                          : bs == QLatin1String("djhz") ? d.sjlrfs != kTssxLine
                                                        : false;
        if (take)
            m_names << d.zdmc;
    }

    DBGridEh1 = new qv::DataGrid(this);
    DBGridEh1->setObjectName(QStringLiteral("DBGridEh1"));
    DBGridEh1->setDataset(&ClientDataSet1);
    DBGridEh1->setAllowInsert(false);
    auto column = [this](const char *field, const char *title, int width, const QStringList &picks) {
        qv::DataGridColumn *c = DBGridEh1->addColumn(QString::fromUtf8(field), QString::fromUtf8(title), width);
        c->setPickList(picks);
        c->setAlwaysShowEditButton(true);
        c->setDropDownRows(20);
    };
    QStringList ops;
    for (const auto &op : kOperators)
        ops << op.first;
    column("yh", "与/或", 40, kConnectors);
    column("zdmc", "特殊属性名称", 120, m_names);
    column("fh", "符号", 65, ops);
    column("zdnr", "特殊属性内容", 120, {QString()});
    DBGridEh1->columnByField(QStringLiteral("zdnr"))->setEditButtonAction([this] {
        DBGridEh1Columns3EditButtonDown();
    });
    ClientDataSet1.afterScroll = [this](qv::Dataset &) { showValueButton(); };

    auto *buttons = new QVBoxLayout;
    auto button = [this, buttons](const char *name, const char *caption) {
        auto *b = new QPushButton(QString::fromUtf8(caption), this);
        b->setObjectName(QString::fromUtf8(name));
        buttons->addWidget(b);
        return b;
    };
    Button3 = button("Button3", "全清");
    Button4 = button("Button4", "清行");
    Button1 = button("Button1", "增行");
    Button2 = button("Button2", "删行");
    buttons->addStretch();
    connect(Button1, &QPushButton::clicked, this, &Tsp_sp_tssx_find_frm::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &Tsp_sp_tssx_find_frm::Button2Click);
    connect(Button3, &QPushButton::clicked, this, &Tsp_sp_tssx_find_frm::Button3Click);
    connect(Button4, &QPushButton::clicked, this, &Tsp_sp_tssx_find_frm::Button4Click);
    auto *lay = new QHBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->addWidget(DBGridEh1, 1);
    lay->addLayout(buttons);
}

// Checks one row and derives its hidden fields; a throw refuses the post. The visible fields may
// be blank, and a blank one skips its own check. The attribute is resolved before operator and
// value because their rules depend on its kind nx.
void Tsp_sp_tssx_find_frm::ClientDataSet1BeforePost(qv::Dataset &ds)
{
    auto str = [&ds](const char *f) { return ds.value(QString::fromUtf8(f)).toString(); };
    auto set = [&ds](const char *f, const QString &v) { ds.setValue(QString::fromUtf8(f), v); };
    // Set to N first, so each throw below leaves the row marked as refused; Y is written after the
    // last check.
    str_post_ok = QStringLiteral("N");
    const QString yh = str("yh");
    if (!yh.isEmpty() && !kConnectors.contains(yh))
        throw qv::DatasetError(QStringLiteral("没有这个与/或,请从下拉框中选择!"));
    set("yhnb", yh == kConnectors[0] ? QStringLiteral(" and ") : yh == kConnectors[1] ? QStringLiteral(" or ") : QString());
    const QString zdmc = str("zdmc");
    if (!zdmc.isEmpty() && !m_names.contains(zdmc))
        throw qv::DatasetError(QStringLiteral("没有这个特殊属性名称,请从下拉框中选择!"));
    if (m_nameChanged || (!zdmc.isEmpty() && str("zdbh").isEmpty())) {
        // The old details go first, so that an emptied name does not keep the column number and
        // kind of the previous attribute. The search runs when the name changed or when a named
        // row has no number yet.
        for (const char *f : {"nx", "zdnx", "cyz", "zdbh", "sjlrfs"})
            set(f, QString());
        const QList<TssxDefinition> defs = tssx_definitions();
        for (const TssxDefinition &d : defs)
            if (!zdmc.isEmpty() && d.zdmc == zdmc) {
                set("nx", d.nx);
                set("zdnx", d.zdnx);
                set("cyz", d.cyz);
                set("zdbh", d.zdbh);
                set("sjlrfs", d.sjlrfs);
                break;
            }
        m_nameChanged = false;
    }
    showValueButton();
    const QString fh = str("fh");
    if (!fh.isEmpty() && operatorSql(fh).isEmpty())
        throw qv::DatasetError(QStringLiteral("没有这个符号,请从下拉框中选择!"));
    const QString nx = str("nx");
    if (fh == QStringLiteral("包含") && nx == kTssxNumber)
        throw qv::DatasetError(zdmc + QStringLiteral("为小数类型,不能使用包含符号!"));
    if (fh == QStringLiteral("包含") && nx == kTssxDate)
        throw qv::DatasetError(zdmc + QStringLiteral("为日期,不能使用包含符号!"));
    set("fhnb", operatorSql(fh));
    QString zdnr = str("zdnr");
    if (!zdnr.isEmpty()) {
        if (nx == kTssxNumber) {
            bool ok = false;
            // A number is rewritten in the common display format, so the grid and zdnrnb hold the
            // same text; surrounding spaces are accepted.
            const double v = zdnr.trimmed().toDouble(&ok);
            if (!ok)
                throw qv::DatasetError(zdmc + QStringLiteral("必须为小数类型!"));
            zdnr = qv::formatFloat(cur_sz.common, v);
            set("zdnr", zdnr);
        } else {
            QString result;
            check_tssx_value(nx, zdnr, result);
            if (result != QLatin1String("Y"))
                throw qv::DatasetError(zdmc + QLatin1Char(',') + result);
        }
    }
    set("zdnrnb", zdnr);
    str_post_ok = QStringLiteral("Y");
}

bool Tsp_sp_tssx_find_frm::postPending()
{
    if (!ClientDataSet1.isEditing())
        return str_post_ok != QLatin1String("N");
    try {
        ClientDataSet1.post();
        return true;
    } catch (const qv::DatasetError &e) {
        qv::showError(e.message, this);
        return false;
    }
}

// Opens the row for editing when needed and fills just a blank connector or operator, so choosing
// another attribute in a filled row keeps both.
void Tsp_sp_tssx_find_frm::DBGridEh1Columns1UpdateData()
{
    if (!ClientDataSet1.isEditing())
        ClientDataSet1.edit();
    if (ClientDataSet1.value(QStringLiteral("yh")).toString().isEmpty())
        ClientDataSet1.setValue(QStringLiteral("yh"), kConnectors[0]);
    if (ClientDataSet1.value(QStringLiteral("fh")).toString().isEmpty())
        ClientDataSet1.setValue(QStringLiteral("fh"), QStringLiteral("等于"));
}

// Builds the text row by row. Suppose an empty alias, a first row zd0001 大于 5 of number kind and a
// second row 或 zd0002 包含 ab: the result is (zd0001 > :%1 or zd0002 like :%2), with the column
// names quoted, and the values are 5 and %ab%. Mixed connectors get no inner brackets, so SQL
// binds and before or.
bool Tsp_sp_tssx_find_frm::condition(QString &text, QVariantList &values,
                                     const std::function<QString(const QString &)> &alias)
{
    static const QRegularExpression columnName(QStringLiteral("^zd[0-9]{4}$"));
    text.clear();
    values.clear();
    for (int row = 0; row < ClientDataSet1.recordCount(); ++row) {
        ClientDataSet1.moveTo(row);
        auto str = [this](const char *f) { return ClientDataSet1.value(QString::fromUtf8(f)).toString(); };
        if (str("yh").isEmpty() || str("zdmc").isEmpty() || str("fh").isEmpty())
            continue;
        // This refusal leaves the loop at once: text and values may already hold earlier rows, so
        // the caller must not use them after a false result.
        if (str("zdnr").isEmpty()) {
            DBGridEh1->setCurrentColumn(3); // the value cell of this row
            DBGridEh1->setFocus();
            qv::showInfo(QStringLiteral("请输入特殊属性内容!"), this);
            return false;
        }
        const QString zdbh = str("zdbh");
        if (!columnName.match(zdbh).hasMatch())
            continue; // not a known attribute column: never put into SQL
        const QString col = alias(str("sjlrfs")) + qv::quoteIdent(zdbh);
        const QString op = str("fhnb");
        const QString nx = str("nx");
        const QString value = str("zdnrnb");
        // The bound value gets the attribute's own type, so numbers and dates are not sent as
        // text; a date is bound as the start of its day.
        QVariant bound = value;
        if (nx == kTssxNumber)
            bound = value.toDouble();
        else if (nx == kTssxDate)
            bound = QDate::fromString(value, QStringLiteral("yyyy-MM-dd")).startOfDay();
        QString part;
        // Counted from the values gathered so far, so skipped rows leave no gap in the numbering.
        const QString ph = QStringLiteral(":%") + QString::number(values.size() + 1);
        // In SQL a comparison with null is never true, so records without a value would be missing
        // from a "not equal" search; the brackets keep this or apart from the row connectors.
        if (str("fh") == QStringLiteral("不等于"))
            part = QStringLiteral("(") + col + op + ph + QStringLiteral(" or ") + col + QStringLiteral(" is null)");
        else if (str("fh") == QStringLiteral("包含"))
            part = col + op + ph, bound = QLatin1Char('%') + value + QLatin1Char('%'); // typed % and _ keep their meaning
        else
            part = col + op + ph;
        values << bound;
        // The first counted row starts the condition whatever its connector.
        text += text.isEmpty() ? part : str("yhnb") + part;
    }
    // the walk over, the cursor goes back to the first row
    if (!ClientDataSet1.isEmpty())
        ClientDataSet1.first();
    if (!text.isEmpty())
        text = QStringLiteral("(") + text + QStringLiteral(")");
    return true;
}

void Tsp_sp_tssx_find_frm::showValueButton()
{
    if (ClientDataSet1.isEmpty())
        return;
    show_tssx_value_button(DBGridEh1, QStringLiteral("zdnr"), ClientDataSet1.str(QStringLiteral("zdnx")),
                           ClientDataSet1.str(QStringLiteral("cyz")));
}

void Tsp_sp_tssx_find_frm::DBGridEh1Columns3EditButtonDown()
{
    if (ClientDataSet1.isEmpty())
        return;
    press_tssx_value_button(DBGridEh1, QStringLiteral("zdnr"), ClientDataSet1.str(QStringLiteral("zdnx")),
                            ClientDataSet1.str(QStringLiteral("cyz")), ClientDataSet1.str(QStringLiteral("zdnr")),
                            [this](const QDate &day) { DateTimePicker44Change(day); });
}

void Tsp_sp_tssx_find_frm::DateTimePicker44Change(const QDate &day)
{
    if (ClientDataSet1.isEmpty())
        return;
    if (!ClientDataSet1.isEditing())
        ClientDataSet1.edit();
    ClientDataSet1.setValue(QStringLiteral("zdnr"), day.toString(QStringLiteral("yyyy-MM-dd")));
    postPending();
}

// Blanks the visible fields and leaves the row in edit state; the hidden ones follow when the
// caller posts it.
void Tsp_sp_tssx_find_frm::clearRow()
{
    if (!ClientDataSet1.isEditing())
        ClientDataSet1.edit();
    for (const char *f : {"yh", "zdmc", "fh", "zdnr"})
        ClientDataSet1.setValue(QString::fromUtf8(f), QString());
}

void Tsp_sp_tssx_find_frm::Button1Click()
{
    if (!postPending() || ClientDataSet1.recordCount() >= kMaxRows)
        return;
    ClientDataSet1.append();
    ClientDataSet1.post();
}

void Tsp_sp_tssx_find_frm::Button2Click()
{
    // The last remaining row is blanked instead of removed, so the grid keeps a row to type in.
    if (ClientDataSet1.recordCount() >= 2) {
        ClientDataSet1.remove();
        return;
    }
    clearRow();
    postPending();
}

void Tsp_sp_tssx_find_frm::Button4Click()
{
    clearRow();
    postPending();
}

void Tsp_sp_tssx_find_frm::Button3Click()
{
    // The rows stay and just lose their contents, with one post per row so that the hidden fields
    // are reset as well.
    for (int row = 0; row < ClientDataSet1.recordCount(); ++row) {
        ClientDataSet1.moveTo(row);
        clearRow();
        ClientDataSet1.post();
    }
    ClientDataSet1.first();
}
