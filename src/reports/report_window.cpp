#include "reports/report_window.h"
#include "platform/ui/aqua_box.h"
#include "platform/ui/child_links.h"

#include "documents/doc_family_descriptor.h"
#include "login/login_state.h"

#include "goods/goods_conditions.h"
#include "goods/sp_sp01.h"
#include "partners/sp_ry.h"
#include "platform/core/format.h"
#include "platform/core/messages.h"
#include "platform/db/db.h"
#include "platform/db/lock_wait.h"
#include "platform/grid/datagrid.h"
#include "platform/ui/combo_drop_down.h"
#include "registers/flat_register.h"
#include "registers/sp_dq.h"
#include "registers/sp_hy.h"
#include "registers/tree_register.h"
#include "shell/checked_date_edit.h"
#include "shell/cur_sz.h"
#include "shell/cur_user.h"
#include "shell/handler_guard.h"
#include "shell/help_window.h"
#include "shell/name_list_condition.h"
#include "shell/pickers.h"
#include "shell/query_helpers.h"
#include "shell/row_color_delegate.h"
#include "shell/sp_grid_public.h"
#include "shell/sp_jdt.h"
#include "shell/sp_main.h"
#include "shell/sp_register_browser.h"
#include "shell/sp_rights.h"
#include "shell/sp_tssx_public.h"
#include "shell/sql_where.h"
#include "shell/tool_bar.h"

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QRadioButton>
#include <QScopeGuard>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSqlDriver>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QThread>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>

namespace qv::reports {

namespace {

const QString kLoadError = QStringLiteral("出现错误,可能是数据库连接中断引起的!");
const QString kExportError = QStringLiteral("数据导出时发生错误!");
const QString kNothingToLook = QStringLiteral("没有要查看的数据!");
const QString kEmptyReport = QStringLiteral(" where 1=2 ");
const QString kProgressCaption = QStringLiteral("进度");
const QString kProgressRunning = QStringLiteral("正在查询,请稍候...");
/// Rows read from the report's cursor at a time.
constexpr int kBlock = 512;
/// Work still running after this long shows the progress dialog.
constexpr int kProgressDelayMs = 1000;

const QStringList yesNo{QStringLiteral("Y"), QStringLiteral("N")};

/// Names the report windows' own connections apart.
std::atomic<int> g_reportConnections{0};

/// `rows` with the rows named in `order` moved into the places those rows
/// held, in that order; the others stay where they stand.
QList<qv::docs::DocQueryRow> inTabOrder(QList<qv::docs::DocQueryRow> rows, const QStringList &order)
{
    QList<qsizetype> places;
    QList<qv::docs::DocQueryRow> named;
    for (const QString &name : order)
        for (qsizetype i = 0; i < rows.size(); ++i)
            if (rows.at(i).name == name) {
                places << i;
                named << rows.at(i);
                break;
            }
    std::sort(places.begin(), places.end());
    for (qsizetype i = 0; i < places.size(); ++i)
        rows[places.at(i)] = named.at(i);
    return rows;
}

qv::docs::DocQueryConfig queryConfig(const ReportDecl &decl)
{
    qv::docs::DocQueryConfig c;
    c.rows = inTabOrder(decl.queryRows, decl.tabOrder);
    c.focusOrder = decl.focusOrder;
    // the attribute rows offer the attributes the report's own statement can
    // test: those of its query mode, not the line mode the row declares
    if (!decl.queryAttributeMode.isEmpty())
        for (qv::docs::DocQueryRow &row : c.rows)
            if (row.match == qv::docs::QueryMatch::Attributes)
                row.column = decl.queryAttributeMode;
    c.datesTicked = true;
    c.attributeAlias = decl.attributeAlias;
    c.statement = decl.statement;
    c.fixedCondition = decl.fixedCondition;
    c.fixedValues = decl.fixedValues;
    c.executionColumn = decl.executionColumn;
    c.executionCaption = decl.executionCaption;
    c.executionCaptions = decl.executionCaptions;
    // the group's columns (sfsh, sfzf, ksrq, jsrq) are the header's alone
    // among the report's tables, so they stand unqualified
    c.runningCaption = decl.runningCaption;
    c.failure = decl.queryFailure;
    return c;
}

QString limited(const QString &sql, int limit)
{
    return limit > 0 ? sql + QStringLiteral(" limit %1").arg(limit) : sql;
}

bool numeric(const qv::Field *f)
{
    return f && (f->type() == qv::FieldType::Float || f->type() == qv::FieldType::Integer);
}

/// Keeps the interface painting while workers run, the operator's input held
/// back; the progress dialog shows once the wait has taken a second. The
/// workers call wake() whenever what the interface waits for may have come.
class Wait {
public:
    void wake()
    {
        std::lock_guard lock(m_mutex);
        m_cv.notify_all();
        if (m_loop)
            QMetaObject::invokeMethod(m_loop, &QEventLoop::quit, Qt::QueuedConnection);
    }
    /// Until `done` holds (what the workers set before they wake the wait);
    /// `pump`: with the event loop and the progress dialog, else blocking
    /// (while the window is being made).
    void until(const std::function<bool()> &done, bool pump)
    {
        if (!pump) {
            std::unique_lock lock(m_mutex);
            while (!done())
                m_cv.wait_for(lock, std::chrono::milliseconds(50));
            return;
        }
        if (done())
            return;
        QEventLoop loop;
        QEventLoop *outer = nullptr;
        {
            std::lock_guard lock(m_mutex);
            outer = std::exchange(m_loop, &loop);
        }
        std::unique_ptr<Tsp_jdt_frm> dialog;
        QTimer later;
        later.setSingleShot(true);
        QObject::connect(&later, &QTimer::timeout, &loop, [&dialog] {
            dialog = std::make_unique<Tsp_jdt_frm>(nullptr);
            dialog->setAttribute(Qt::WA_DeleteOnClose, false);
            dialog->setWindowTitle(kProgressCaption);
            dialog->Label1->setText(kProgressRunning);
            dialog->ProgressBar1->hide();
            dialog->SpeedButton2->hide();
            dialog->setWindowModality(Qt::ApplicationModal);
            dialog->show();
        });
        later.start(kProgressDelayMs);
        // a wake before the loop runs is queued to it, not lost
        while (!done())
            loop.exec(QEventLoop::ExcludeUserInputEvents);
        std::lock_guard lock(m_mutex);
        m_loop = outer;
        // what the outer wait waits for may have come while this one ran
        if (outer)
            QMetaObject::invokeMethod(outer, &QEventLoop::quit, Qt::QueuedConnection);
    }

    /// Blocking, until `done` holds or `limit` has passed; whether it holds.
    bool until(const std::function<bool()> &done, std::chrono::milliseconds limit)
    {
        std::unique_lock lock(m_mutex);
        return m_cv.wait_for(lock, limit, done);
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_cv;
    QEventLoop *m_loop = nullptr;
};

/// The rows of a fetch.
QList<QSqlRecord> fetchBlock(QSqlDatabase c)
{
    QSqlQuery q = qv::exec(c, QStringLiteral("fetch %1 from qv_rows").arg(kBlock));
    QList<QSqlRecord> rows;
    while (q.next())
        rows << q.record();
    return rows;
}

} // namespace

/// `sql` with each ":name" of `params` outside quoted text written as the
/// value the driver sends for it in its own EXECUTE (quoted and escaped by
/// the driver, as qv::exec sends every bound value): a cursor's statement
/// takes no parameters.
QString withValues(const QSqlDriver *driver, const QString &sql, const QVariantMap &params)
{
    QString out;
    out.reserve(sql.size() + 64);
    bool quoted = false;
    for (qsizetype i = 0; i < sql.size(); ++i) {
        const QChar c = sql.at(i);
        if (c == QLatin1Char('\'')) {
            quoted = !quoted;
        } else if (!quoted && c == QLatin1Char(':') && i + 1 < sql.size() &&
                   (sql.at(i + 1).isLetter() || sql.at(i + 1) == QLatin1Char('_')) &&
                   (i == 0 || sql.at(i - 1) != QLatin1Char(':'))) {
            qsizetype j = i + 1;
            while (j < sql.size() && (sql.at(j).isLetterOrNumber() || sql.at(j) == QLatin1Char('_')))
                ++j;
            auto it = params.constFind(sql.mid(i + 1, j - i - 1));
            if (it != params.cend()) {
                QSqlField f(QString(), it->metaType());
                if (it->isNull())
                    f.clear();
                else
                    f.setValue(*it);
                out += driver->formatValue(f);
                i = j - 1;
                continue;
            }
        }
        out += c;
    }
    return out;
}

/// What a run of a report's statement shares with its workers: the rows'
/// job (a snapshot, the cursor over the statement and its first block, then
/// the commit after which the server keeps the rows not read yet) and the
/// footers' job (the aggregate in that snapshot on the second connection).
/// The window owns it; both jobs end before it goes. Each flag is set after
/// what it announces is written.
struct ReportRunState {
    Wait wait;
    std::atomic<bool> snapshotOut{false}; ///< `snapshot` is written (empty: the rows' job failed first)
    std::atomic<bool> imported{false};    ///< the footers' job took the snapshot or gave up
    std::atomic<bool> rowsIn{false};      ///< `rows` (or `rowsFailure`) is written
    std::atomic<bool> footersIn{false};   ///< `count` and `sums` (or `footersFailure`) are written
    std::atomic<bool> rowsDone{false};    ///< the rows' job ended (`commitFailure` if its commit failed)
    QString snapshot;
    QList<QSqlRecord> rows;
    qint64 count = 0;
    QList<double> sums;
    std::exception_ptr rowsFailure, footersFailure, commitFailure;
};

using qv::docs::DocQueryRow;
using qv::docs::QueryMatch;

// --- declarations ----------------------------------------------------------------------

ReportDecl namedReport(const QString &name, const QString &caption, const QString &action,
                       const QString &helpFolder, const QString &node)
{
    ReportDecl d;
    d.name = name;
    d.caption = caption;
    d.action = action;
    d.helpFolder = helpFolder;
    d.rights.node = node;
    d.queryName = name.chopped(4) + QStringLiteral("find_frm");
    return d;
}

QList<DocQueryRow> stateReportRows()
{
    return {
        {.name = "ComboBox51", .caption = "审核", .column = "a.sfsh", .items = yesNo, .upperCase = true, .start = "Y"},
        {.name = "ComboBox52", .caption = "作废", .column = "a.sfzf", .items = yesNo, .upperCase = true, .start = "N"},
    };
}

QList<DocQueryRow> staffReportRows()
{
    return {
        {.name = "Edit57", .caption = "经办人编号", .column = "a.jbrbh", .picker = qv::docs::QueryPicker::Staff,
         .pickerName = "SpeedButton4"},
        {.name = "Edit58", .caption = "经办人姓名", .column = "a.jbrxm"},
    };
}

DocQueryRow dateReportRow(const QString &caption, const QString &column, const QString &from, const QString &to)
{
    return {.name = from, .caption = caption, .column = column, .match = QueryMatch::DateRange, .toName = to};
}

DocQueryRow attributeReportRow()
{
    return {.name = "sp_sp_tssx_find_frm1", .column = "djmx", .match = QueryMatch::Attributes};
}

QString regroupedSql(const RegroupedRows &r, const QString &where)
{
    // every header twice: as its header row (hs 1, no line joined) and as
    // its line rows (hs 2, a document without lines giving one empty row)
    QStringList columns{QStringLiteral("k.hs"), r.group + QStringLiteral(" as tempbh")};
    for (const auto &[name, expr] : r.headerColumns)
        columns << QStringLiteral("case when k.hs = 1 then %1 end as %2").arg(expr, qv::quoteIdent(name));
    for (const auto &[name, expr] : r.lineColumns)
        columns << QStringLiteral("%1 as %2").arg(expr, qv::quoteIdent(name));
    return QStringLiteral("select %1%2 from %3 as a cross join (values (1), (2)) as k(hs)"
                          " left join %4 as b on k.hs = 2 and b.djbh = a.djbh"
                          " left join sp_spb as hh on b.spbh = hh.spbh"
                          " left join sp_bbyhlb as w on w.bbmc = a.bbmc%5"
                          " order by %6 nulls first, %7, a.id, k.hs, b.id")
        .arg(columns.join(QStringLiteral(", ")), qv::login::tssx_fragment(qv::login::AllSelect, QStringLiteral("b")),
             r.header, r.lines, where, r.group, r.date);
}

QList<RowColourRule> rowColourRules(const ReportDecl &decl)
{
    QList<RowColourRule> rules;
    switch (decl.rowColours) {
    case RowColours::None:
        break;
    case RowColours::ApprovedVoid:
        rules = {{"sfsh", "Y", Qt::blue}, {"sfzf", "Y", Qt::red}};
        break;
    case RowColours::Finished:
        rules = {{"sfone", "Y", Qt::blue}};
        break;
    }
    return rules + decl.colourRules;
}


const KindListBox &purchaseKinds()
{
    static const KindListBox box{"采购单据", "sp_find_cgdj_select_frm", "选择采购单据", "cgdj",
                                 {{"采购进货", "CJ"}, {"采购退货", "CT"}, {"采购换货", "CH"}}};
    return box;
}

const KindListBox &salesKinds()
{
    static const KindListBox box{"销售单据", "sp_find_xsdj_select_frm", "选择销售单据", "xsdj",
                                 {{"销售出货", "XC"}, {"销售退货", "XT"}, {"销售换货", "XH"}}};
    return box;
}

ReportBox staffRoleBox(const QString &alias) { return {.kind = ReportBoxKind::StaffRoles, .column = alias}; }

ReportBox regionBox(const QString &column, const QString &pickerName)
{
    return {.kind = ReportBoxKind::Region, .column = column, .pickerName = pickerName};
}

ReportBox industryBox(const QString &column, const QString &pickerName)
{
    return {.kind = ReportBoxKind::Industry, .column = column, .pickerName = pickerName};
}

ReportBox kindBox(const KindListBox &kinds, const QString &column)
{
    return {.kind = ReportBoxKind::Kinds, .column = column, .kinds = kinds};
}

ReportBox barcodeBox(const QString &goodsAlias) { return {.kind = ReportBoxKind::Barcode, .column = goodsAlias}; }

ReportBox periodBox(ReportBoxKind kind, const QString &caption, const QString &column)
{
    Q_ASSERT(kind == ReportBoxKind::Day || kind == ReportBoxKind::Month);
    return {.kind = kind, .column = column, .caption = caption};
}

// --- the kind chooser --------------------------------------------------------------------

namespace {

QStringList kindNames(const KindListBox &box)
{
    QStringList names;
    for (const auto &kind : box.kinds)
        names << kind.first;
    return names;
}

} // namespace

/// Tsp_find_cgdj_select_frm / Tsp_find_xsdj_select_frm: the multi-choice
/// chooser of a kind box over its kind names, answering into the box. Its
/// kinds are fixed, so a failed sorting set-up closes it.
class KindChooser : public qv::FlatChooser {
public:
    KindChooser(const KindListBox &box, QWidget *parent)
        : FlatChooser(box.chooserName, box.chooserCaption, kindNames(box), box.chooserColumn, box.caption, parent)
    {
        setSortFailure(SortFailure::Closes);
    }
    /// Shows the chooser; true with "/A/B/" or "\\A\\B\\" (empty: nothing ticked) in `answer`.
    bool choose(QString &answer)
    {
        const auto picked = qv::pickWith(this);
        if (!picked)
            return false;
        answer = *picked;
        return true;
    }
};

// --- query dialog ------------------------------------------------------------------------

ReportQueryDialog::ReportQueryDialog(const ReportDecl &decl, Run run, QWidget *parent)
    : DocQueryDialog(decl.queryName, queryConfig(decl), std::move(run), parent), m_boxes(decl.boxes),
      m_scope(decl.scope)
{
    // Enter on a choice of 执行情况 runs 确定, as it does in the boxes
    for (int i = 0; executionButton(i); ++i)
        executionButton(i)->installEventFilter(this);
    // a client table's range always applies and starts on today
    if (!decl.clientTable.fields.isEmpty()) {
        for (const DocQueryRow &row : decl.queryRows)
            if (row.match == QueryMatch::DateRange) {
                m_todayBoxes << row.name << row.toName;
                for (const QString &name : {row.name, row.toName})
                    dateBox(name)->checkBox()->hide();
                break;
            }
        datesToday();
    }
    if (m_boxes.isEmpty()) {
        dropListsOnTyping(decl.listsDropOnTyping);
        return;
    }
    // the report's own boxes, label and box side by side, under the family rows
    auto *grid = new QGridLayout;
    int row = 0;
    // an own box the report names in its tabOrder stands among the rows,
    // after the box named before it
    const QStringList order = decl.tabOrder;
    auto add = [this, grid, &row, order](const QString &caption, QWidget *box, QToolButton *button) {
        auto *label = new QLabel(caption, this);
        if (const qsizetype at = order.indexOf(box->objectName()); at > 0) {
            insertCellAfter(order.at(at - 1), label, box, button);
            return label;
        }
        grid->addWidget(label, row, 0);
        grid->addWidget(box, row, 1);
        if (button)
            grid->addWidget(button, row, 2);
        ++row;
        return label;
    };
    auto picker = [this](const QString &box, const QString &name, const QString &caption, const QColor &colour = {}) {
        QToolButton *b = toolButton(this, name, caption, colour);
        b->setToolTip(QStringLiteral("选择"));
        m_ownPickers.insert(box, b);
        connect(b, &QToolButton::clicked, this, [this, box] { pickerClick(box); });
        return b;
    };
    for (const ReportBox &box : std::as_const(m_boxes)) {
        switch (box.kind) {
        case ReportBoxKind::StaffRoles: {
            QLineEdit *number = goods::newEdit(this, "Edit2");
            QLineEdit *name = goods::newEdit(this, "Edit3");
            m_own.insert(QStringLiteral("Edit2"), number);
            m_own.insert(QStringLiteral("Edit3"), name);
            add(QStringLiteral("业务员编号"), number, picker(QStringLiteral("Edit2"), QStringLiteral("SpeedButton5"),
                                                              QStringLiteral("▼")));
            add(QStringLiteral("业务员姓名"), name, nullptr);
            break;
        }
        case ReportBoxKind::Region:
        case ReportBoxKind::Industry: {
            const bool region = box.kind == ReportBoxKind::Region;
            const QString name = region ? QStringLiteral("Edit60") : QStringLiteral("Edit61");
            QLineEdit *edit = qv::aquaBox(goods::newEdit(this, name.toLatin1().constData()));
            if (box.keysIgnored)
                edit->setProperty(qv::kKeysIgnored, true);
            m_own.insert(name, edit);
            add(region ? QStringLiteral("所在地区") : QStringLiteral("所属行业"), edit,
                picker(name, box.pickerName, QStringLiteral("▼")));
            break;
        }
        case ReportBoxKind::Kinds: {
            QComboBox *combo = goods::newCombo(this, "ComboBox78", kindNames(box.kinds));
            combo->setCurrentIndex(-1);
            combo->setCurrentText(QString());
            m_own.insert(QStringLiteral("ComboBox78"), combo);
            QToolButton *chooser =
                picker(QStringLiteral("ComboBox78"), QStringLiteral("SpeedButton78"), QStringLiteral("多单据"), kOliveCaption);
            add(box.kinds.caption, combo, chooser)->setObjectName(QStringLiteral("Label78"));
            break;
        }
        case ReportBoxKind::Barcode: {
            QLineEdit *edit = goods::newEdit(this, "Edit32");
            m_own.insert(QStringLiteral("Edit32"), edit);
            add(QStringLiteral("条码%"), edit, nullptr);
            break;
        }
        case ReportBoxKind::Day:
        case ReportBoxKind::Month: {
            // one date, always applied: no tick box
            auto *edit = new QDateEdit(this);
            edit->setObjectName(QStringLiteral("DateTimePicker1"));
            if (box.kind == ReportBoxKind::Day) {
                edit->setDisplayFormat(QStringLiteral("yyyy年M月d日"));
                edit->setCalendarPopup(true);
            } else {
                edit->setDisplayFormat(QStringLiteral("yyyy年  MM月"));
                edit->setCurrentSection(QDateTimeEdit::MonthSection);
            }
            m_own.insert(edit->objectName(), edit);
            add(box.caption, edit, nullptr)->setObjectName(QStringLiteral("Label10"));
            break;
        }
        }
    }
    initialisePeriods();
    if (auto *lay = qobject_cast<QVBoxLayout *>(layout()))
        lay->insertLayout(1, grid);
    watchInputs(); // Enter in the new boxes runs 确定 too
    dropListsOnTyping(decl.listsDropOnTyping);
}

void ReportQueryDialog::dropListsOnTyping(const TypingDrop &drop)
{
    // the boxes are the dialog's own children; the attribute rows keep their pick lists
    for (QComboBox *box : findChildren<QComboBox *>(Qt::FindDirectChildrenOnly))
        if (box->isEditable() && drop.drops(box->objectName()))
            qv::dropDownOnTyping(box, 20);
}

void ReportQueryDialog::datesToday()
{
    const QDate today = QDate::currentDate();
    for (const QString &name : std::as_const(m_todayBoxes))
        if (CheckedDateEdit *box = dateBox(name)) {
            box->setDate(today);
            box->setChecked(true);
        }
}

QLineEdit *ReportQueryDialog::lineEdit(const QString &name) const
{
    if (auto *e = qobject_cast<QLineEdit *>(m_own.value(name)))
        return e;
    return DocQueryDialog::lineEdit(name);
}

QComboBox *ReportQueryDialog::comboBox(const QString &name) const
{
    if (auto *c = qobject_cast<QComboBox *>(m_own.value(name)))
        return c;
    return DocQueryDialog::comboBox(name);
}

QToolButton *ReportQueryDialog::pickerButton(const QString &name) const
{
    if (QToolButton *b = m_ownPickers.value(name))
        return b;
    return DocQueryDialog::pickerButton(name);
}

QDateEdit *ReportQueryDialog::periodBox(const QString &name) const
{
    return qobject_cast<QDateEdit *>(m_own.value(name));
}

void ReportQueryDialog::initialisePeriods()
{
    const QDate today = QDate::currentDate();
    for (const ReportBox &box : std::as_const(m_boxes))
        if (box.kind == ReportBoxKind::Day || box.kind == ReportBoxKind::Month)
            periodBox(QStringLiteral("DateTimePicker1"))
                ->setDate(box.kind == ReportBoxKind::Day ? today : today.addDays(1 - today.day()));
}

QString ReportQueryDialog::code(const QString &name) const
{
    return m_codes.contains(name) ? m_codes.value(name) : DocQueryDialog::code(name);
}

void ReportQueryDialog::pickerClick(const QString &name)
{
    if (!m_ownPickers.contains(name)) {
        DocQueryDialog::pickerClick(name);
        return;
    }
    auto it = std::find_if(m_boxes.cbegin(), m_boxes.cend(), [&name](const ReportBox &b) {
        switch (b.kind) {
        case ReportBoxKind::StaffRoles:
            return name == QLatin1String("Edit2");
        case ReportBoxKind::Region:
            return name == QLatin1String("Edit60");
        case ReportBoxKind::Industry:
            return name == QLatin1String("Edit61");
        case ReportBoxKind::Kinds:
            return name == QLatin1String("ComboBox78");
        case ReportBoxKind::Barcode:
        case ReportBoxKind::Day:
        case ReportBoxKind::Month:
            return false;
        }
        return false;
    });
    if (it == m_boxes.cend())
        return;
    try {
        switch (it->kind) {
        case ReportBoxKind::StaffRoles:
            if (const auto picked = qv::pick(sp_ryselect_frm, this))
                lineEdit(name)->setText(picked->rybh);
            break;
        case ReportBoxKind::Region:
        case ReportBoxKind::Industry: {
            // the root answers both empty: no condition
            QString code, picked;
            if (runTreePicker(it->kind, code, picked)) {
                m_codes.insert(name, code);
                lineEdit(name)->setText(picked);
            }
            break;
        }
        case ReportBoxKind::Kinds: {
            // one chooser per dialog, its ticks kept until the dialog closes
            if (!m_chooser)
                m_chooser = new KindChooser(it->kinds, this);
            QString value;
            if (m_chooser->choose(value))
                comboBox(name)->setCurrentText(value);
            break;
        }
        case ReportBoxKind::Barcode:
        case ReportBoxKind::Day:
        case ReportBoxKind::Month:
            break;
        }
    } catch (const std::exception &) {
        // a failing picker leaves the box as it was
    }
}

bool ReportQueryDialog::runTreePicker(ReportBoxKind kind, QString &code, QString &name)
{
    // the dialog keeps its own pickers: two dialogs never answer each other
    QPointer<QDialog> &picker = m_trees[int(kind)];
    if (kind == ReportBoxKind::Region) {
        if (!picker)
            picker = new Tsp_dqselect_frm(this);
        const auto picked = qv::pickWith(static_cast<Tsp_dqselect_frm *>(picker.data()));
        if (!picked)
            return false;
        code = picked->dqbh;
        name = picked->dqmc;
        return true;
    }
    if (!picker)
        picker = new Tsp_hyselect_frm(this);
    const auto picked = qv::pickWith(static_cast<Tsp_hyselect_frm *>(picker.data()));
    if (!picked)
        return false;
    code = picked->hybh;
    name = picked->hymc;
    return true;
}

bool ReportQueryDialog::boxCondition(const ReportBox &box, qv::SqlWhere &where)
{
    switch (box.kind) {
    case ReportBoxKind::StaffRoles: {
        const QString number = lineEdit(QStringLiteral("Edit2"))->text();
        const QString name = lineEdit(QStringLiteral("Edit3"))->text();
        if (number.isEmpty() && name.isEmpty())
            return true;
        const QString alias = box.column.isEmpty() ? QString() : quoteIdent(box.column) + QLatin1Char('.');
        const std::pair<const char *, const char *> staffSlots[] = {
            {"zrbh", "zrxm"}, {"kfybh", "kfyxm"}, {"gdybh", "gdyxm"}, {"ywybh", "ywyxm"}};
        QStringList tests;
        QVariantList values;
        for (const auto &[bh, xm] : staffSlots) {
            QStringList slot;
            if (!number.isEmpty()) {
                values << number;
                slot << alias + QLatin1String(bh) + QStringLiteral(" = :%") + QString::number(values.size());
            }
            if (!name.isEmpty()) {
                values << name;
                slot << alias + QLatin1String(xm) + QStringLiteral(" = :%") + QString::number(values.size());
            }
            tests << QLatin1Char('(') + slot.join(QStringLiteral(" and ")) + QLatin1Char(')');
        }
        where.raw(QLatin1Char('(') + tests.join(QStringLiteral(" or ")) + QLatin1Char(')'), values);
        return true;
    }
    case ReportBoxKind::Region:
    case ReportBoxKind::Industry: {
        const QString name = box.kind == ReportBoxKind::Region ? QStringLiteral("Edit60") : QStringLiteral("Edit61");
        if (!lineEdit(name)->text().isEmpty())
            where.startsWith(box.column, m_codes.value(name));
        return true;
    }
    case ReportBoxKind::Kinds:
        if (kindListCondition(where, box.column, comboBox(QStringLiteral("ComboBox78"))->currentText(),
                              box.kinds.kinds))
            return true;
        showInfo(box.kinds.caption + QStringLiteral("不规范!"), this);
        return false;
    case ReportBoxKind::Barcode: {
        const QString typed = lineEdit(QStringLiteral("Edit32"))->text();
        if (typed.isEmpty())
            return true;
        const QString alias = quoteIdent(box.column);
        where.raw(QStringLiteral("(%1.sptxm like :%2 or exists (select 1 from sp_sp_sptxmb as x"
                                 " where x.spbh = %1.spbh and x.sptxm like :%2))")
                      .arg(alias, QStringLiteral("%1")),
                  {QLatin1Char('%') + typed + QLatin1Char('%')});
        return true;
    }
    case ReportBoxKind::Day:
    case ReportBoxKind::Month: {
        // the whole day, or the whole month, of the box's date (a date being typed counts)
        QDateEdit *edit = periodBox(QStringLiteral("DateTimePicker1"));
        edit->interpretText();
        const QDate date = edit->date();
        const QDate first = box.kind == ReportBoxKind::Day ? date : date.addDays(1 - date.day());
        where.fromDay(box.column, first);
        where.throughDay(box.column, box.kind == ReportBoxKind::Day ? first : first.addMonths(1).addDays(-1));
        return true;
    }
    }
    return true;
}

bool ReportQueryDialog::buildConditions(qv::SqlWhere &where)
{
    if (!DocQueryDialog::buildConditions(where))
        return false;
    for (const ReportBox &box : std::as_const(m_boxes))
        if (!boxCondition(box, where))
            return false;
    if (m_scope.condition) {
        const auto [condition, values] = m_scope.condition();
        where.raw(condition, values);
    }
    return true;
}

void ReportQueryDialog::firstShow()
{
    DocQueryDialog::firstShow();
    m_codes.clear();
    initialisePeriods();
    datesToday();
}

void ReportQueryDialog::done(int r)
{
    // the pickers made here read their lists afresh next time
    for (QPointer<QDialog> &picker : m_trees)
        delete picker.data();
    m_trees.clear();
    delete m_chooser.data();
    freeItemChoosers(this);
    for (const ReportBox &box : std::as_const(m_boxes))
        if (box.kind == ReportBoxKind::StaffRoles)
            freePicker(sp_ryselect_frm);
    DocQueryDialog::done(r);
}

// --- window --------------------------------------------------------------------------------

ReportWindow::ReportWindow(const ReportDecl &decl)
    : MdiChild(decl.name, decl.caption), m_decl(decl), m_colourRules(rowColourRules(decl)),
      m_connection(QStringLiteral("qv_report_%1").arg(++g_reportConnections)),
      m_footerConnection(m_connection + QStringLiteral("_footers"))
{
    withoutBorderIcons(); // the report window frame: single border, no border icons
    setObjectName(decl.name);
    setDeclaredClass(QStringLiteral("T") + decl.name); // one frame class serves every report
    qv::help::setWindowTopic(this, decl.helpFolder + decl.caption); // 帮助 and F1
    auto *lay = new QVBoxLayout(body());
    lay->setContentsMargins(0, 0, 0, 0);
    QWidget *bar = newToolBar(body());
    // the declared buttons keep their declaration's order in m_buttons (their
    // rights are read by index); on the bar each stands after its frame button
    m_buttons.fill(nullptr, decl.buttons.size());
    auto declaredAfter = [&](const QString &after) {
        for (qsizetype i = 0; i < decl.buttons.size(); ++i)
            if (!m_buttons[i] && decl.buttons[i].after == after)
                m_buttons[i] = addToolButton(bar, decl.buttons[i].name.toUtf8().constData(),
                                             decl.buttons[i].caption.toUtf8().constData());
    };
    auto frameButton = [&](const char *name, const char *caption) {
        QToolButton *b = addToolButton(bar, name, caption);
        declaredAfter(QString::fromLatin1(name));
        return b;
    };
    declaredAfter(QString());
    SpeedButton1 = frameButton("SpeedButton1", "查询&F");
    if (decl.look.open != ReportLook::None)
        SpeedButton82 = frameButton("SpeedButton82", "查看&V");
    SpeedButton2 = frameButton("SpeedButton2", "打印&P");
    SpeedButton78 = frameButton("SpeedButton78", "导出&C");
    SpeedButton_wgl = frameButton("SpeedButton_wgl", "网格列&T");
    SpeedButton_help = frameButton("SpeedButton_help", "帮助&K");
    SpeedButton5 = frameButton(decl.closeName.toLatin1().constData(), "退出&Q");
    for (qsizetype i = 0; i < decl.buttons.size(); ++i) // after a button this report's bar lacks
        if (!m_buttons[i])
            m_buttons[i] = addToolButton(bar, decl.buttons[i].name.toUtf8().constData(),
                                         decl.buttons[i].caption.toUtf8().constData());
    lay->addWidget(bar);

    const QString &c = decl.exportName.isEmpty() ? decl.caption : decl.exportName;
    PopupMenu1 = newPopupMenu(this, "PopupMenu1");
    N60 = addMenuItem(PopupMenu1, "N60", c + QStringLiteral("打印"));
    PopupMenu1->addSeparator();
    N61 = addMenuItem(PopupMenu1, "N61", c + QStringLiteral("设计"));
    N611 = addMenuItem(PopupMenu1, "N611", c + QStringLiteral("设计(恢复初始报表)"));
    PopupMenu20 = newPopupMenu(this, "PopupMenu20");
    N63 = addMenuItem(PopupMenu20, "N63", c + QStringLiteral("(无默认图)"));
    PopupMenu20->addSeparator();
    N64 = addMenuItem(PopupMenu20, "N64", c + QStringLiteral("(有默认图)"));

    auto *area = new QWidget(body());
    auto *areaLay = new QHBoxLayout(area);
    areaLay->setContentsMargins(0, 0, 0, 0);
    DBGridEh1 = new DataGrid(area);
    DBGridEh1->setObjectName(QStringLiteral("DBGridEh1"));
    DBGridEh1->setReadOnly(true);
    DBGridEh1->setRowHighlight(true);
    DBGridEh1->setRowSelectOnClick(decl.rowSelectOnClick);
    DBGridEh1->setFooterRowCount(2);
    DBGridEh1->setDataset(&ADOQuery1);
    areaLay->addWidget(DBGridEh1, 1);
    addTrees(area);
    if (decl.goodsView) {
        sp_sp01_frm1 = qv::goods::addGoodsView(area, Panel99);
        areaLay->addWidget(Panel99);
    }
    lay->addWidget(area, 1);
    if (!m_colourRules.isEmpty())
        DBGridEh1->setItemDelegate(new RowColorDelegate(
            DBGridEh1, [this](const qv::Dataset &ds, int row) { return rowColour(ds, row); }));

    auto guardedSlot = [this](void (ReportWindow::*handler)()) {
        return qv::guarded(this, [this, handler] { (this->*handler)(); });
    };
    for (QToolButton *b : std::as_const(m_buttons)) {
        const QString name = b->objectName();
        connect(b, &QToolButton::clicked, this, qv::guarded(this, [this, name] { buttonClick(name); }));
    }
    connect(SpeedButton1, &QToolButton::clicked, this, guardedSlot(&ReportWindow::SpeedButton1Click));
    connect(SpeedButton2, &QToolButton::clicked, this, [this] { popupUnder(PopupMenu1, SpeedButton2); });
    connect(SpeedButton78, &QToolButton::clicked, this, guardedSlot(&ReportWindow::SpeedButton78Click));
    connect(SpeedButton_wgl, &QToolButton::clicked, this, guardedSlot(&ReportWindow::SpeedButton_wglClick));
    connect(SpeedButton_help, &QToolButton::clicked, this, guardedSlot(&ReportWindow::SpeedButton_helpClick));
    connect(SpeedButton5, &QToolButton::clicked, this, &QWidget::close);
    connect(N60, &QAction::triggered, this, guardedSlot(&ReportWindow::N60Click));
    connect(N61, &QAction::triggered, this, guardedSlot(&ReportWindow::N61Click));
    connect(N611, &QAction::triggered, this, guardedSlot(&ReportWindow::N611Click));
    connect(N63, &QAction::triggered, this, guardedSlot(&ReportWindow::N63Click));
    connect(N64, &QAction::triggered, this, guardedSlot(&ReportWindow::N64Click));
    connect(DBGridEh1, &QAbstractItemView::clicked, this, [this](const QModelIndex &) { DBGridEh1CellClick(); });
    if (SpeedButton82) {
        connect(SpeedButton82, &QToolButton::clicked, this, guardedSlot(&ReportWindow::SpeedButton82Click));
        connect(DBGridEh1, &QAbstractItemView::doubleClicked, this,
                qv::guarded(this, [this] { DBGridEh1DblClick(); }));
    }
    // the rows not read yet come as the grid scrolls to its end
    connect(DBGridEh1->verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int value) {
        if (m_more && value >= DBGridEh1->verticalScrollBar()->maximum() - DBGridEh1->verticalScrollBar()->pageStep()) {
            try {
                fetchMoreRows();
            } catch (const std::exception &) {
                m_more = false; // the rows read stay
            }
        }
    });
    closeOnEscape(DBGridEh1);

    if (!FormCreate())
        QTimer::singleShot(0, this, &QWidget::close);
}

void ReportWindow::openFirstRows()
{
    reopen(limited(m_decl.statement(m_decl.firstRows.isEmpty() ? kEmptyReport : m_decl.firstRows),
                   m_decl.firstRowsLimit));
}

ReportWindow::~ReportWindow()
{
    // the grid's scroll bar fetches from the query freed below: its handler
    // ends first (and so every handler of the window's children)
    qv::cutChildLinks(this);
    settleRows(true);
    // the rows go before the grid and the goods view that watch them
    disconnect(&ADOQuery1, nullptr, this, nullptr);
    delete m_query;
    closeConnection(m_connection);
    closeConnection(m_footerConnection);
    for (qsizetype i = 1; i < m_decl.clientTable.sections.size(); ++i)
        closeConnection(sectionConnectionName(i));
}

void ReportWindow::applyRights()
{
    if (cur_user.czybh == kAdminOperator)
        return;
    const ReportRights &r = m_decl.rights;
    auto right = [&r](const QString &suffix) {
        return !suffix.isEmpty() && has_right(cur_user.czyqx, r.node + suffix + QLatin1Char('z'));
    };
    SpeedButton1->setVisible(right(r.query));
    if (SpeedButton82)
        SpeedButton82->setVisible(right(r.query));
    for (int i = 0; i < m_buttons.size(); ++i)
        m_buttons[i]->setVisible(right(m_decl.buttons[i].right));
    const bool print = right(r.print), design = right(r.design);
    N60->setVisible(print);
    N61->setVisible(design);
    N611->setVisible(design);
    SpeedButton2->setVisible(print || design);
    const bool plain = right(r.exportPlain), pictures = right(r.exportPictures);
    N63->setVisible(plain);
    N64->setVisible(pictures);
    SpeedButton78->setVisible(plain || pictures);
    SpeedButton_wgl->setVisible(right(r.columns));
}

bool ReportWindow::FormCreate()
{
    applyRights();
    if (Panel99 && cur_sz.spxjl == 0)
        Panel99->hide();
    for (const ReportColumn &col : std::as_const(m_decl.columns))
        DBGridEh1->addColumn(col.field, col.title, col.width)->setBold(col.font == ColumnFont::Bold);
    DBGridEh1->setFrozenColumns(m_decl.frozen);
    try {
        loadTrees();
        // the first rows (the empty report unless declared) make every
        // field, so the formats find them; a client table declares its own
        if (isClientTable())
            createClientTable();
        else if (!m_decl.pageOf.isEmpty())
            reopen(m_decl.statement(kEmptyReport)); // a page reads its first rows when first shown
        else
            openFirstRows();
        if (!m_decl.attributeMode.isEmpty())
            add_tssx_columns(m_decl.attributeMode, &ADOQuery1, DBGridEh1, QStringLiteral("N"), QStringLiteral("N"));
        const ReportFormats &f = m_decl.formats;
        for (const auto &[kind, fields] : {std::pair{"sl", f.sl}, {"dj", f.dj}, {"je", f.je}, {"common", f.common}})
            if (!fields.isEmpty())
                set_field_formats(&ADOQuery1, QString::fromLatin1(kind), fields);
        for (const ReportColumn &col : std::as_const(m_decl.columns))
            if (!col.codes.isEmpty())
                set_coded_field(&ADOQuery1, col.field, col.codes);
    } catch (const std::exception &e) {
        ensureConnected();
        showInfo(qv::failureText(e, kLoadError), this);
        return false;
    }
    if (!load_grid_layout(m_decl.name, DBGridEh1, false)) {
        showInfo(kGridLayoutLoadError, this);
        return false;
    }
    if (m_decl.scope.load) {
        bool known = false;
        try {
            known = m_decl.scope.load();
        } catch (const std::exception &) {
            known = false;
        }
        if (!known) {
            showInfo(m_decl.scope.failure, this);
            return false;
        }
    }
    try {
        applyColumnRules();
        setup_grid(DBGridEh1, QString(),
                   m_decl.titleSorting && !isClientTable() ? QStringLiteral("ado") : QStringLiteral("cli"),
                   m_decl.titleSorting);
        add_count_footer(DBGridEh1, false);
        const ReportFormats &f = m_decl.formats;
        auto footer = [this](const char *mode, const QString &fields, const QString &mask) {
            if (!fields.isEmpty())
                set_footer_format(DBGridEh1, QString::fromUtf8(mode), fields, mask);
        };
        footer("合计", f.sumSl, cur_sz.sl);
        footer("合计", f.sumJe, cur_sz.je);
        footer("合计", f.sumCommon, cur_sz.common);
        footer("千分位", f.groupDj, cur_sz.dj);
        footer("千分位", f.groupCommon, cur_sz.common);
        footer("千分位", f.groupJe, cur_sz.je);
        footer("千分位", f.groupSl, cur_sz.sl);
        if (isClientTable()) {
            // the grid sorts and adds up the rows it holds; the sections
            // read on the window's connections, one each
            openSectionConnections();
            m_created = true;
            return true;
        }
        // a title click runs the statement again in the marked order
        QObject::disconnect(DBGridEh1, &DataGrid::sortMarkingChanged, DBGridEh1, nullptr);
        if (m_decl.titleSorting)
            connect(DBGridEh1, &DataGrid::sortMarkingChanged, this, [this] {
                try {
                    sortByTitles();
                } catch (const std::exception &) {
                    ensureConnected(); // the rows stay as they were
                }
            });
        m_footers.clear();
        for (int i = 0; i < DBGridEh1->columnCount(); ++i)
            if (!DBGridEh1->column(i)->footers().isEmpty())
                m_footers.append({DBGridEh1->column(i)->fieldName(), DBGridEh1->column(i)->footers()});
        footerTotals(); // the footers are known now
        m_created = true;
    } catch (const std::exception &e) {
        ensureConnected();
        showInfo(qv::failureText(e, kLoadError), this);
        return false;
    }
    return true;
}

void ReportWindow::applyColumnRules()
{
    bool hid = false;
    auto hide = [this, &hid](const QString &field) {
        if (DataGridColumn *col = DBGridEh1->columnByField(field)) {
            if (!hid)
                DBGridEh1->setFrozenColumns(0);
            hid = true;
            col->setVisible(false);
        }
    };
    for (const SettingHiddenColumn &rule : std::as_const(m_decl.settingHidden))
        if (rule.holds && rule.holds())
            hide(rule.field);
    if (!m_decl.discountSetting.isEmpty()) {
        const QVariant bt = scalar(conn(), QStringLiteral("select bt from sp_kdszb where gjz = :gjz limit 1"),
                                   {{"gjz", m_decl.discountSetting}});
        if (bt.isValid() && bt.toString() == QLatin1String("N"))
            hide(QStringLiteral("zk"));
    }
    const bool currencies = cur_sz.bbmc == 1;
    if (!currencies)
        for (const QString &field : std::as_const(m_decl.currencyHidden))
            hide(field);
    // titles come from the declaration, so applying the rule again changes nothing
    auto strip = [this, currencies](const QString &field, int length) {
        DataGridColumn *col = DBGridEh1->columnByField(field);
        auto declared = std::find_if(m_decl.columns.cbegin(), m_decl.columns.cend(),
                                     [&field](const ReportColumn &c) { return c.field == field; });
        if (col && declared != m_decl.columns.cend())
            col->setTitle(currencies ? declared->title : declared->title.mid(length));
    };
    for (const QString &field : std::as_const(m_decl.currencyStripped))
        strip(field, m_decl.currencyStrip);
    for (const StrippedTitle &t : std::as_const(m_decl.strippedTitles))
        strip(t.field, t.strip);
    if (hid && DBGridEh1->visibleColumnCount() > 3)
        DBGridEh1->setFrozenColumns(m_decl.frozen);
    if (m_decl.staffColumns)
        hide_staff_columns(DBGridEh1);
}

QString reportSessionSettings()
{
    // A report statement runs once over many rows: compiling it to machine
    // code costs more than it saves (seconds for a year's summary), and its
    // sorts and groups of some ten thousand rows spill to disk at the
    // server's default working memory. A grouped report read whole may scan
    // the large tables with four workers (their parallel_workers).
    return QStringLiteral("set default_transaction_read_only = on; set jit = off; set work_mem = '32MB';"
                          " set max_parallel_workers_per_gather = 4");
}

namespace {

/// The account set's connection `name`, read-only, of one report window:
/// opened on first use and again when the account set changed or it closed
/// after a loss. `opened` tells whether it is new.
QSqlDatabase windowConnection(const QString &name, bool &opened)
{
    QSqlDatabase main = conn();
    opened = false;
    if (QSqlDatabase::contains(name)) {
        {
            QSqlDatabase c = QSqlDatabase::database(name, false);
            if (c.isOpen() && c.databaseName() == main.databaseName() && c.hostName() == main.hostName() &&
                c.port() == main.port() && c.userName() == main.userName())
                return c;
        }
        closeConnection(name);
    }
    QSqlDatabase c = QSqlDatabase::cloneDatabase(main, name);
    if (!c.open())
        throw std::runtime_error("the report's connection did not open");
    qv::execScript(c, reportSessionSettings());
    opened = true;
    return c;
}

/// Ends the failed transaction of `c` (a connection already lost has none).
void rollbackQuietly(QSqlDatabase c)
{
    try {
        qv::execScript(c, QStringLiteral("rollback"));
    } catch (const std::exception &) {
    }
}

/// Closes `name` after `failure` if that lost the connection (the next run
/// opens it again).
void closeIfLost(const std::exception_ptr &failure, const QString &name)
{
    try {
        std::rethrow_exception(failure);
    } catch (const DbError &e) {
        if (e.connectionLost())
            closeConnection(name);
    } catch (...) {
    }
}

} // namespace

QSqlDatabase ReportWindow::reportConnection()
{
    // its cursor stays open while the operator reads the rows
    bool opened = false;
    QSqlDatabase c = windowConnection(m_connection, opened);
    if (opened)
        m_rowsPid = scalar(c, QStringLiteral("select pg_backend_pid()")).toLongLong();
    return c;
}

QSqlDatabase ReportWindow::footerConnection()
{
    bool opened = false;
    return windowConnection(m_footerConnection, opened);
}

void ReportWindow::reopen(const QString &sql, const QVariantMap &params)
{
    run(sql, params, true);
    m_sql = sql;
    m_params = params;
    DBGridEh1->clearSortMarkers();
}

void ReportWindow::runWhole(const QString &sql, const QVariantMap &params, bool totals)
{
    // no cursor: the server plans for every row, in parallel where it can,
    // and the footers need no second pass over the data
    QSqlRecord shape;
    const QList<QSqlRecord> rows = readRows(sql, params, &shape);
    m_more = false;
    ADOQuery1.openRecords(rows, shape);
    // while the window is being made its footers are not known yet (FormCreate counts them)
    if (totals && !m_footers.isEmpty())
        rowTotals();
}

void ReportWindow::run(const QString &sql, const QVariantMap &params, bool totals)
{
    if (readsWhole()) {
        runWhole(sql, params, totals);
        return;
    }
    settleRows(true); // the rows of the last run not read yet go
    QSqlDatabase c = reportConnection();
    // while the window is being made its footers are not known yet (FormCreate counts them)
    const bool counted = totals && !m_footers.isEmpty();
    const QString aggregate = counted ? totalsSql(sql) : QString();
    const bool footers = !aggregate.isEmpty();
    QSqlDatabase f = footers ? footerConnection() : QSqlDatabase();
    const QString statement = withValues(c.driver(), sql, params);
    m_runState = std::make_unique<ReportRunState>();
    ReportRunState *s = m_runState.get();

    // The rows' job. The footers and the rows come from one snapshot, which
    // the footers' job takes over before the rows' transaction ends. The
    // cursor outlives its transaction, so the window holds no lock while the
    // operator reads (a column added meanwhile, by this program too, does
    // not wait for it); its commit, which hands the rows not read yet to
    // the server, runs on after the first block is shown.
    m_rowsJob = std::thread([s, c, statement, footers] {
        try {
            qv::execScript(c, QStringLiteral("close all"));
            qv::execScript(c, QStringLiteral("begin isolation level repeatable read read only"));
            if (footers) {
                s->snapshot = scalar(c, QStringLiteral("select pg_export_snapshot()")).toString();
                s->snapshotOut = true;
                s->wait.wake();
            }
            qv::execScript(c, QStringLiteral("declare qv_rows no scroll cursor with hold for ") + statement);
            s->rows = fetchBlock(c);
        } catch (...) {
            s->rowsFailure = std::current_exception();
            rollbackQuietly(c);
            s->snapshotOut = true;
            s->rowsIn = true;
            s->rowsDone = true;
            s->wait.wake();
            return;
        }
        s->rowsIn = true;
        s->wait.wake();
        s->wait.until([s, footers] { return !footers || s->imported.load(); }, false);
        try {
            qv::execScript(c, QStringLiteral("commit"));
        } catch (...) {
            // a failed commit (a cancel while the rest is handed over) has
            // ended the transaction already: nothing to roll back
            s->commitFailure = std::current_exception();
        }
        s->rowsDone = true;
        s->wait.wake();
    });
    std::thread footersJob;
    if (footers)
        footersJob = std::thread([s, f, aggregate, params, n = m_totalFields.size()] {
            s->wait.until([s] { return s->snapshotOut.load(); }, false);
            try {
                // the server's own name of the snapshot ("00000003-0000001B-1")
                static const QRegularExpression name(QStringLiteral("^[0-9A-Fa-f-]+$"));
                if (name.match(s->snapshot).hasMatch()) {
                    qv::execScript(f, QStringLiteral("begin isolation level repeatable read read only;"
                                                     " set transaction snapshot '%1'")
                                          .arg(s->snapshot));
                    s->imported = true;
                    s->wait.wake();
                    QSqlQuery q = qv::exec(f, aggregate, params);
                    if (q.next()) {
                        s->count = q.value(0).toLongLong();
                        for (int i = 1; i <= n; ++i)
                            s->sums << q.value(i).toDouble(); // null (no rows): 0
                    }
                    q.finish();
                    qv::execScript(f, QStringLiteral("commit"));
                }
            } catch (...) {
                s->footersFailure = std::current_exception();
                rollbackQuietly(f);
            }
            s->imported = true;
            s->footersIn = true;
            s->wait.wake();
        });

    // the opening runs while the window is being made, before it takes part in the main window
    const bool pump = m_created;
    m_running = true;
    s->wait.until([s] { return s->rowsIn.load(); }, pump);
    if (s->rowsFailure) {
        s->wait.until([s, footers] { return !footers || s->footersIn.load(); }, pump);
        if (footersJob.joinable())
            footersJob.join();
        m_rowsJob.join();
        m_running = false;
        m_more = false; // the rows shown stay, the last cursor is closed
        // a lost server takes both connections; the next run opens them again
        closeIfLost(s->rowsFailure, m_connection);
        closeIfLost(s->footersFailure ? s->footersFailure : s->rowsFailure, m_footerConnection);
        std::rethrow_exception(s->rowsFailure);
    }
    m_more = s->rows.size() == kBlock;
    if (s->rows.isEmpty()) {
        m_running = false;
        settleRows(false); // nothing was left to keep: the commit is quick
        ADOQuery1.open(c, QStringLiteral("select * from (%1) as r where false").arg(statement)); // the fields
    } else {
        ADOQuery1.openRecords(s->rows);
    }
    s->rows.clear();
    if (footers) {
        blankTotals(); // until the aggregate is in
        s->wait.until([s] { return s->footersIn.load(); }, pump);
        footersJob.join();
    }
    m_running = false;
    if (footers) {
        if (s->footersFailure) {
            // the rows are shown; their figures are not known
            closeIfLost(s->footersFailure, m_footerConnection);
            showInfo(m_decl.queryFailure, this);
        } else {
            showTotals(s->count, s->sums);
        }
    } else if (counted) {
        declaredFooters(); // a sum the database cannot take: the grid adds up every row
        readAllRows();
    }
}

void ReportWindow::settleRows(bool cancel)
{
    if (!m_rowsJob.joinable())
        return;
    ReportRunState *s = m_runState.get();
    const bool stopped = cancel && !s->rowsDone.load();
    if (stopped) {
        // the rows' connection is busy handing the rest to the server: stop it
        // there. A cancel that reaches the server before the job's commit has
        // begun stops nothing, so it is sent again until the job has ended.
        do {
            try {
                qv::exec(conn(), QStringLiteral("select pg_cancel_backend(:pid)"), {{"pid", m_rowsPid}});
            } catch (const std::exception &) {
            }
        } while (!s->wait.until([s] { return s->rowsDone.load(); }, std::chrono::milliseconds(100)));
    }
    s->wait.until([s] { return s->rowsDone.load(); }, m_created && !cancel);
    m_rowsJob.join();
    if (stopped) {
        // a late cancel must not meet the next statement: the connection goes
        m_more = false;
        closeConnection(m_connection);
        return;
    }
    if (s->commitFailure) {
        m_more = false;
        const std::exception_ptr failure = std::exchange(s->commitFailure, nullptr);
        closeIfLost(failure, m_connection);
        if (!cancel)
            std::rethrow_exception(failure);
    }
}

bool ReportWindow::summedFields()
{
    m_totalFields.clear();
    for (const auto &[field, cells] : std::as_const(m_footers)) {
        if (std::none_of(cells.cbegin(), cells.cend(), [](const FooterCell &f) { return f.kind == FooterCell::Sum; }))
            continue;
        if (!numeric(ADOQuery1.field(field))) {
            m_totalFields.clear();
            return false;
        }
        m_totalFields << field;
    }
    return true;
}

QString ReportWindow::totalsSql(const QString &sql)
{
    // the count and the sum of each summed footer's field, exact in the database
    if (!summedFields())
        return {};
    QStringList sums;
    for (const QString &field : std::as_const(m_totalFields))
        sums << QStringLiteral("sum(r.%1)").arg(quoteIdent(field));
    return QStringLiteral("select count(*)%1 from (%2) as r")
        .arg(sums.isEmpty() ? QString() : QStringLiteral(", ") + sums.join(QStringLiteral(", ")), sql);
}

void ReportWindow::rowTotals()
{
    if (!summedFields()) {
        declaredFooters(); // the grid adds up the rows it holds
        return;
    }
    // compensated sums (Neumaier): the figures of some thousand rows come
    // out as the database's exact sum does, to the last digit shown
    const int n = ADOQuery1.recordCount();
    QList<double> sums;
    for (const QString &field : std::as_const(m_totalFields)) {
        const int column = ADOQuery1.fieldIndex(field);
        double sum = 0, carry = 0;
        for (int row = 0; row < n; ++row) {
            const double x = ADOQuery1.valueAt(row, column).toDouble(); // null: 0
            const double t = sum + x;
            carry += std::abs(sum) >= std::abs(x) ? (sum - t) + x : (x - t) + sum;
            sum = t;
        }
        sums << sum + carry;
    }
    showTotals(n, sums);
}

void ReportWindow::footerTotals()
{
    if (readsWhole()) {
        rowTotals();
        return;
    }
    const QString aggregate = totalsSql(m_sql);
    if (aggregate.isEmpty()) {
        declaredFooters();
        readAllRows();
        return;
    }
    // the rows' connection may still be handing the opening's rows to the server
    QSqlQuery q = qv::exec(footerConnection(), aggregate, m_params);
    if (!q.next())
        return;
    QList<double> sums;
    for (int i = 1; i <= m_totalFields.size(); ++i)
        sums << q.value(i).toDouble();
    showTotals(q.value(0).toLongLong(), sums);
}

void ReportWindow::showTotals(qint64 count, const QList<double> &sums)
{
    for (const auto &[field, cells] : std::as_const(m_footers)) {
        DataGridColumn *col = DBGridEh1->columnByField(field);
        if (!col)
            continue;
        col->clearFooters();
        for (FooterCell cell : cells) {
            if (cell.kind == FooterCell::RecordCount) {
                cell.text = cell.text.isEmpty() ? QString::number(count)
                                                : cell.text + QLatin1Char(':') + QString::number(count);
                cell.kind = FooterCell::StaticText;
            } else if (cell.kind == FooterCell::Sum) {
                const double total = sums.value(m_totalFields.indexOf(field));
                QString mask = cell.displayFormat;
                if (mask.isEmpty())
                    mask = col->displayFormat();
                if (mask.isEmpty() && ADOQuery1.field(field))
                    mask = ADOQuery1.field(field)->displayFormat();
                cell.text = mask.isEmpty() ? Field::plainNumber(total) : formatFloat(mask, total);
                cell.kind = FooterCell::StaticText;
            }
            col->addFooter(cell);
        }
    }
}

void ReportWindow::blankTotals()
{
    for (const auto &[field, cells] : std::as_const(m_footers))
        if (DataGridColumn *col = DBGridEh1->columnByField(field)) {
            col->clearFooters();
            for (FooterCell cell : cells) {
                if (cell.kind == FooterCell::RecordCount || cell.kind == FooterCell::Sum) {
                    cell.kind = FooterCell::StaticText;
                    cell.text.clear();
                }
                col->addFooter(cell);
            }
        }
}

void ReportWindow::declaredFooters()
{
    for (const auto &[field, cells] : std::as_const(m_footers))
        if (DataGridColumn *col = DBGridEh1->columnByField(field)) {
            col->clearFooters();
            for (const FooterCell &cell : cells)
                col->addFooter(cell);
        }
}

void ReportWindow::appendRows(const QList<QSqlRecord> &rows)
{
    const int keep = ADOQuery1.currentRow();
    ADOQuery1.disableControls();
    for (const QSqlRecord &r : rows) {
        ADOQuery1.append();
        for (int i = 0; i < r.count(); ++i)
            ADOQuery1.setValue(r.fieldName(i), r.value(i));
        ADOQuery1.post();
    }
    if (keep >= 0)
        ADOQuery1.moveTo(keep);
    ADOQuery1.enableControls();
}

// --- tables built on the client -------------------------------------------------------

void ReportWindow::createClientTable()
{
    if (ADOQuery1.fieldCount() == 0)
        for (const ClientField &f : std::as_const(m_decl.clientTable.fields)) {
            auto column = std::find_if(m_decl.columns.cbegin(), m_decl.columns.cend(),
                                       [&f](const ReportColumn &c) { return c.field == f.name; });
            ADOQuery1.addField(f.name, f.type, column == m_decl.columns.cend() ? QString() : column->title, f.size);
        }
    ADOQuery1.createDataset();
}

QList<QSqlRecord> ReportWindow::readRows(const QString &sql, const QVariantMap &params, QSqlRecord *shape)
{
    settleRows(true);
    QSqlDatabase c = reportConnection();
    const QString statement = withValues(c.driver(), sql, params);
    Wait wait;
    std::atomic<bool> done{false};
    QList<QSqlRecord> rows;
    std::exception_ptr failure;
    std::thread job([&] {
        try {
            QSqlQuery q = qv::exec(c, statement);
            if (shape)
                *shape = q.record();
            while (q.next())
                rows << q.record();
        } catch (...) {
            failure = std::current_exception();
        }
        done = true;
        wait.wake();
    });
    m_running = true;
    wait.until([&done] { return done.load(); }, m_created);
    job.join();
    m_running = false;
    if (failure) {
        closeIfLost(failure, m_connection);
        std::rethrow_exception(failure);
    }
    return rows;
}

void ReportWindow::writeSection(const ClientSection &section, const QList<QSqlRecord> &rows)
{
    Dataset &t = ADOQuery1;
    const ClientFigureFields &f = section.fields;
    // the grid is not repainted while the section writes, also when it fails
    t.disableControls();
    const auto enable = qScopeGuard([&t] { t.enableControls(); });
    auto put = [&t, &f](const QString &name, double quantity, double amount, qint64 count) {
        t.setValue(f.name, name);
        t.setValue(f.quantity, roundByMask(quantity, cur_sz.sl));
        t.setValue(f.amount, roundByMask(amount, cur_sz.je));
        t.setValue(f.count, count);
        t.post();
    };
    auto putRow = [&put](const QSqlRecord &r) {
        put(r.value(QStringLiteral("b_mx")).toString(), r.value(QStringLiteral("sumsl")).toDouble(),
            r.value(QStringLiteral("sumwqsje")).toDouble(), r.value(QStringLiteral("count_djbh")).toLongLong());
    };
    switch (section.write) {
    case ClientWrite::Replace:
        t.createDataset();
        for (const QSqlRecord &r : rows) {
            t.append();
            putRow(r);
        }
        break;
    case ClientWrite::FirstEmpty: {
        if (rows.isEmpty())
            break;
        const int name = t.fieldIndex(f.name);
        const int n = t.recordCount();
        int target = 0;
        while (target < n && !t.valueAt(target, name).toString().isEmpty())
            ++target;
        if (target < n) {
            t.moveTo(target);
            t.edit();
        } else {
            t.append();
        }
        putRow(rows.first());
        break;
    }
    case ClientWrite::FromTop: {
        const int n = t.recordCount();
        int k = 0;
        auto nextRow = [&t, &k, n] {
            if (k < n) {
                t.moveTo(k);
                t.edit();
            } else {
                t.append();
            }
            ++k;
        };
        // the figures' amounts as the statement gave them, for the computed rows
        QHash<QString, double> amounts;
        for (const QSqlRecord &r : rows) {
            nextRow();
            putRow(r);
            const QString name = r.value(QStringLiteral("b_mx")).toString();
            amounts.insert(name, r.value(QStringLiteral("sumwqsje")).toDouble());
            for (const ClientDifference &d : section.computed)
                if (d.after == name) {
                    nextRow();
                    put(d.name, 0, amounts.value(d.minuend) - amounts.value(d.subtrahend), 0);
                }
        }
        break;
    }
    }
    t.first();
}

QString ReportWindow::sectionConnectionName(qsizetype section) const
{
    return section == 0 ? m_connection : m_connection + QStringLiteral("_section%1").arg(section);
}

void ReportWindow::openSectionConnections()
{
    reportConnection();
    for (qsizetype i = 1; i < m_decl.clientTable.sections.size(); ++i) {
        bool opened = false;
        windowConnection(sectionConnectionName(i), opened);
    }
}

QList<ReportWindow::SectionRows> ReportWindow::readSections(const QVariantMap &params)
{
    const QList<ClientSection> &sections = m_decl.clientTable.sections;
    QList<SectionRows> read(sections.size());
    Wait wait;
    std::atomic<qsizetype> left{sections.size()};
    std::vector<std::thread> jobs;
    for (qsizetype i = 0; i < sections.size(); ++i) {
        SectionRows *out = &read[i];
        QSqlDatabase c;
        try {
            bool opened = false;
            c = i == 0 ? reportConnection() : windowConnection(sectionConnectionName(i), opened);
        } catch (...) {
            out->failure = std::current_exception();
            --left;
            continue;
        }
        const QString statement = withValues(c.driver(), sections.at(i).statement, params);
        jobs.emplace_back([c, statement, out, &left, &wait] {
            try {
                QSqlQuery q = qv::exec(c, statement);
                while (q.next())
                    out->rows << q.record();
            } catch (...) {
                out->failure = std::current_exception();
            }
            --left;
            wait.wake();
        });
    }
    m_running = true;
    wait.until([&left] { return left.load() == 0; }, m_created);
    for (std::thread &job : jobs)
        job.join();
    m_running = false;
    for (qsizetype i = 0; i < read.size(); ++i)
        if (read.at(i).failure)
            closeIfLost(read.at(i).failure, sectionConnectionName(i));
    return read;
}

bool ReportWindow::runSections(const QDate &from, const QDate &to)
{
    const ClientTable &table = m_decl.clientTable;
    try {
        // the figures land in the order of their groups
        DBGridEh1->clearSortMarkers();
        ADOQuery1.setSort(QString());
        const QVariantMap params{{QStringLiteral("a"), from.startOfDay()},
                                 {QStringLiteral("b"), to.addDays(1).startOfDay()}};
        // every section at once, each on a connection of its own; written in their order
        const QList<SectionRows> read = readSections(params);
        for (qsizetype i = 0; i < table.sections.size(); ++i) {
            const ClientSection &section = table.sections.at(i);
            try {
                if (read.at(i).failure)
                    std::rethrow_exception(read.at(i).failure);
                writeSection(section, read.at(i).rows);
            } catch (const std::exception &) {
                ensureConnected();
                showInfo(section.failure, this);
                return false;
            }
        }
        ADOQuery1.first();
        m_rangeLabel = table.rangeLabel ? table.rangeLabel(from, to) : QString();
    } catch (const std::exception &) {
        showInfo(table.failure, this);
        return false;
    }
    return true;
}

void ReportWindow::fetchMoreRows()
{
    if (!m_more || m_running)
        return;
    settleRows(false); // the server has the rest once the rows' job is done
    m_more = false; // again when a whole block came
    const QList<QSqlRecord> rows = fetchBlock(QSqlDatabase::database(m_connection, false));
    m_more = rows.size() == kBlock;
    appendRows(rows);
}

void ReportWindow::readAllRows()
{
    // the bar counts blocks; it shows once the reading takes longer than a second
    std::unique_ptr<ProgressRun> progress;
    QElapsedTimer clock;
    clock.start();
    while (m_more) {
        fetchMoreRows();
        if (!progress && m_more && clock.elapsed() > kProgressDelayMs)
            progress = std::make_unique<ProgressRun>(int(qMin<qint64>(ADOQuery1.loadedCount() / kBlock * 2, 1 << 30)));
        if (progress)
            progress->step();
    }
}

void ReportWindow::sortByTitles()
{
    if (m_sql.isEmpty())
        return;
    // SQL Server's order: missing values first going up, last going down
    QStringList order;
    for (const DataGridColumn *c : DBGridEh1->sortMarkedColumns())
        order << quoteIdent(c->fieldName()) + (c->sortMarker() == DataGridColumn::Descending
                                                   ? QStringLiteral(" desc nulls last")
                                                   : QStringLiteral(" nulls first"));
    run(order.isEmpty() ? m_sql
                        : QStringLiteral("select * from (%1) as r order by %2").arg(m_sql, order.join(QStringLiteral(", "))),
        m_params, false);
}

void ReportWindow::buttonClick(const QString &name)
{
    auto it = std::find_if(m_decl.buttons.cbegin(), m_decl.buttons.cend(),
                           [&name](const ReportButton &b) { return b.name == name; });
    if (it == m_decl.buttons.cend())
        return;
    if (it->dialog) {
        std::unique_ptr<QDialog> d(it->dialog(this));
        showModal(d.get());
        return;
    }
    // not caught by the window (全部): a failure reaches the error display
    const auto &statement = it->statement ? it->statement : m_decl.statement;
    runGuarded(this, [&] { reopen(limited(statement(it->where), it->limit)); });
}

QToolButton *ReportWindow::button(const QString &name) const
{
    for (QToolButton *b : m_buttons)
        if (b->objectName() == name)
            return b;
    return nullptr;
}

bool ReportWindow::canClose()
{
    delete m_query;
    return true;
}

QColor ReportWindow::rowColour(const qv::Dataset &ds, int row) const
{
    QColor c;
    for (const RowColourRule &rule : std::as_const(m_colourRules)) {
        const int i = ds.fieldIndex(rule.field);
        if (i >= 0 && ds.valueAt(row, i).toString().compare(rule.value, Qt::CaseInsensitive) == 0)
            c = rule.colour;
    }
    return c;
}

// --- commands ------------------------------------------------------------------------------

void ReportWindow::SpeedButton1Click()
{
    // what escapes the dialog (its 确定 tells its own failures) is told as
    // the report declares
    runReporting(this, m_decl.toolFailure, [this] { openQueryDialog(); });
}

void ReportWindow::openQueryDialog()
{
    if (!m_query) {
        if (sp_main_frm && !m_decl.queryAttributeMode.isEmpty())
            sp_main_frm->tssx_bs = m_decl.queryAttributeMode;
        QPointer<ReportWindow> self(this);
        m_query = new ReportQueryDialog(
            m_decl,
            [self](const QString &sql, const QVariantMap &params) {
                if (!self)
                    return;
                if (!self->isClientTable()) {
                    self->reopen(sql, params);
                    return;
                }
                // a client table runs over the dialog's first date range
                for (const DocQueryRow &row : std::as_const(self->m_decl.queryRows))
                    if (row.match == QueryMatch::DateRange) {
                        self->runSections(self->m_query->dateBox(row.name)->date(),
                                          self->m_query->dateBox(row.toName)->date());
                        return;
                    }
            },
            this);
    }
    showModal(m_query);
}

qv::ReportJob ReportWindow::printJob()
{
    qv::ReportJob job = gridPrintJob(m_decl.name, m_decl.caption, this, DBGridEh1, ADOQuery1);
    // The fields reach a template under their declared titles, a two-level
    // title with its "|", whatever the column rules made of a grid title
    // ("本位币未去税|金额" while currencies are off and the grid reads "未去税|金额").
    QStringList &labels = job.lines->data.labels;
    for (const ReportColumn &c : std::as_const(m_decl.columns)) {
        const qsizetype i = job.lines->data.fields.indexOf(c.field);
        if (i >= 0 && i < labels.size())
            labels[i] = c.title;
    }
    return job;
}

void ReportWindow::N60Click()
{
    // what escapes it is told as the report declares
    runReporting(this, m_decl.printFailure, [this] {
        readAllRows();
        qv::ReportJob job = printJob();
        if (!m_decl.printMemos.isEmpty()) {
            QList<std::pair<QString, QString>> memos;
            for (const ReportMemo &m : std::as_const(m_decl.printMemos))
                memos.append({m.name, m.value ? m.value(*this) : QString()});
            job.setMemos = [base = job.setMemos, memos](ReportHost &h) {
                if (base)
                    base(h);
                for (const auto &[name, text] : memos)
                    h.report_savetext(h.frxReport1, name, text);
            };
        }
        if (ReportHost *h = reportHostFor(this))
            h->print(job);
    });
}

void ReportWindow::N61Click()
{
    // what escapes it is told as the report declares
    runReporting(this, m_decl.printFailure, [this] {
        readAllRows();
        if (ReportHost *h = reportHostFor(this))
            h->design(printJob());
    });
}

void ReportWindow::N611Click()
{
    if (ReportHost *h = reportHostFor(this))
        h->restoreInitial(printJob());
}

void ReportWindow::SpeedButton78Click()
{
    if (m_decl.pictureExport && cur_sz.sptp != 0) {
        popupUnder(PopupMenu20, SpeedButton78);
    } else {
        readAllRows();
        export_grid(QStringLiteral("N"), exportName(), nullptr, DBGridEh1);
    }
}

void ReportWindow::N63Click()
{
    readAllRows();
    export_grid(QStringLiteral("N"), exportName() + QStringLiteral("(无默认图)"), nullptr, DBGridEh1);
}

void ReportWindow::N64Click()
{
    try {
        // the rows not read yet are part of the export: their failure is the export's
        readAllRows();
        export_grid(QStringLiteral("Y"), exportName() + QStringLiteral("(有默认图)"), nullptr, DBGridEh1);
    } catch (const std::exception &e) {
        ensureConnected();
        showInfo(qv::failureText(e, kExportError), this);
    }
}

void ReportWindow::SpeedButton_wglClick()
{
    // a rule that cannot be read again (the discount setting) is told as the
    // report declares: dropped, the columns stay as the dialog left them
    runReporting(this, m_decl.toolFailure, [this] {
        show_grid_columns(DBGridEh1, m_decl.name, m_decl.caption);
        if (m_decl.reapplyRules)
            applyColumnRules();
    });
}

void ReportWindow::SpeedButton82Click()
{
    if (!ADOQuery1.isOpen() || ADOQuery1.isEmpty()) {
        showInfo(kNothingToLook, this);
        return;
    }
    const ReportLook &look = m_decl.look;
    const qv::docs::DocFamily *f =
        look.open == ReportLook::Family ? qv::docs::findFamily(look.family)
        : look.open == ReportLook::ByPrefix
            ? qv::docs::familyOfNumber(ADOQuery1.str(QStringLiteral("djbh")), look.table)
            : nullptr;
    // another prefix opens nothing; the window steps through these rows;
    // what escapes the edit window is dropped, the report stays as it is
    if (f && f->kind.openEditWindow)
        runReporting(this, OnFailure::ignored(),
                     [&] { f->kind.openEditWindow(QStringLiteral("look"), &ADOQuery1, nullptr, nullptr); });
}

void ReportWindow::DBGridEh1DblClick()
{
    if (!SpeedButton82 || !SpeedButton82->isEnabled()
        || (m_decl.look.doubleClickNeedsVisible && !SpeedButton82->isVisibleTo(this)))
        return;
    SpeedButton82Click();
}

void ReportWindow::SpeedButton_helpClick()
{
    // the declared topic: a page of a window with pages takes the window's
    const QString topic = qv::help::windowTopic(this);
    openHelpTopic(topic.isEmpty() ? m_decl.helpFolder + m_decl.caption : topic);
}

void ReportWindow::DBGridEh1CellClick()
{
    if (cur_sz.spxjl == 0 || !sp_sp01_frm1)
        return;
    const int i = ADOQuery1.fieldIndex(QStringLiteral("spbh"));
    if (i < 0)
        return;
    const QString spbh = ADOQuery1.isOpen() && ADOQuery1.currentRow() >= 0 ? ADOQuery1.str(QStringLiteral("spbh"))
                                                                           : QString();
    if (sp_sp01_frm1->Edit1->text() != spbh)
        sp_sp01_frm1->setGoods(spbh);
}

} // namespace qv::reports
