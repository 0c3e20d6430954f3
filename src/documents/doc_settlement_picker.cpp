/*
 * Lists one header table's documents in four tabs and writes the chosen ones into the caller's
 * settlement lines. Construction builds the widgets and opens every dataset without rows to learn
 * its fields; openLists must follow, as it closes them and fills the first tab, while another tab
 * is filled when it is first shown. A list travels from partnerCondition through headerStatement
 * to reopenHeaders, which binds the values, opens the headers and calls loadLines. Moving in a
 * header grid calls loadLines too, and m_linesOf keeps it from reading the same document twice. A
 * choice passes refusal, then take, then closeAfterChoice.
 */
#include "documents/doc_settlement_picker.h"
#include "platform/ui/child_links.h"

#include "documents/doc_family_descriptor.h"
#include "documents/doc_list_window.h"
#include "documents/doc_query_dialog.h"
#include "documents/doc_source_picker.h"
#include "goods/sp_sp01.h"
#include "platform/core/format.h"
#include "platform/core/messages.h"
#include "platform/db/db.h"
#include "platform/db/lock_wait.h"
#include "platform/grid/datagrid.h"
#include "platform/ui/window_placement.h"
#include "shell/cur_sz.h"
#include "shell/handler_guard.h"
#include "shell/option_flags.h"
#include "shell/row_color_delegate.h"
#include "shell/sp_doc_settings.h"
#include "shell/sp_grid_public.h"
#include "shell/sp_tssx_public.h"
#include "shell/tool_bar.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRegularExpression>
#include <QSplitter>
#include <QSqlRecord>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace qv::docs {

namespace {

const QString kLoadError = QStringLiteral("出现错误,可能是数据库连接中断引起的!");
const QString kNoRows = QStringLiteral("没有选中数据!");
const QString kNotApproved = QStringLiteral("此单据还没有审核!");
const QString kVoid = QStringLiteral("此单据已经被作废!");
const QString kNothingToLook = QStringLiteral("没有要查看的数据!");
const QString kDoneFailed = QStringLiteral("处理数据时出现错误!");

// Object names of the tabs' datasets and grids: header query/grid, lines query/grid.
struct TabNames {
    const char *sheet, *headers, *headerGrid, *lines, *lineGrid;
};
// The row index is the tab index used for m_headers, m_lines and both grid arrays. The configured
// kinds start one tab later: tab 2 uses ADOQuery5 and ADOQuery6 and shows kinds[1].
constexpr TabNames kTabs[4] = {{"TabSheet1", "ADOQuery9", "DBGridEh9", "ADOQuery10", "DBGridEh10"},
                               {"TabSheet2", "ADOQuery1", "DBGridEh1", "ClientDataSet1", "DBGridEh2"},
                               {"TabSheet3", "ADOQuery5", "DBGridEh5", "ADOQuery6", "DBGridEh6"},
                               {"TabSheet4", "ADOQuery7", "DBGridEh7", "ADOQuery8", "DBGridEh8"}};

// Amounts the all-documents tab lists negated for the negated kinds.
const char *const kSignedHeader[] = {"ze", "yje", "cxyje"};
// The lengths of these two arrays are passed to names() by hand, 3 and 2, so a column added here
// needs its count raised there.
const char *const kSignedLines[] = {"sl", "je"};

// The + in the pattern refuses an empty prefix, which would otherwise become like '%' and negate
// every numbered document.
bool isPrefix(const QString &p)
{
    static const QRegularExpression form(QStringLiteral("^[A-Za-z0-9]+$"));
    return form.match(p).hasMatch();
}

/// "(a.djbh like 'XT%')or(…)": the configured prefixes are the program's own
/// keys of letters and digits, written into the statement literally.
QString negatedTest(const QStringList &prefixes, const QString &alias)
{
    // With prefixes CT and CH and alias "a." the result is (a.djbh like 'CT%')or(a.djbh like
    // 'CH%'). The text has no outer brackets, so it fits as a whole case condition but not next to
    // an "and".
    QStringList parts;
    for (const QString &p : prefixes)
        if (isPrefix(p))
            parts << QStringLiteral("(%1djbh like '%2%')").arg(alias, p);
    // With no usable prefix the text false keeps the case expression valid and sends each row to
    // its else branch, so nothing is negated.
    return parts.isEmpty() ? QStringLiteral("false") : parts.join(QStringLiteral("or"));
}

/// The column list of `table` with the `signedColumns` negated for the
/// negated kinds (alias `alias`, "" or "a.").
QString signedColumns(const QString &table, const QString &alias, const QStringList &prefixes,
                      const QStringList &signedFields)
{
    // limit 0 fetches no rows but still describes the columns, so the select list follows the
    // table as it is now, in its own order.
    const QSqlRecord r = qv::exec(conn(), QStringLiteral("select * from %1 limit 0").arg(quoteIdent(table))).record();
    const QString test = negatedTest(prefixes, alias);
    QStringList cols;
    for (int i = 0; i < r.count(); ++i) {
        const QString name = r.fieldName(i);
        const QString col = alias + quoteIdent(name);
        // The name comparison is case-sensitive. A negated column keeps its own name through "as",
        // so grid columns and lookups such as "ze" find it on every tab alike.
        if (signedFields.contains(name))
            cols << QStringLiteral("(case when %1 then -%2 else %2 end) as %3").arg(test, col, quoteIdent(name));
        else
            cols << col;
    }
    return cols.join(QStringLiteral(", "));
}

QStringList names(const char *const *list, int n)
{
    QStringList out;
    for (int i = 0; i < n; ++i)
        out << QString::fromLatin1(list[i]);
    return out;
}

} // namespace

SettlementPicker::SettlementPicker(const SettlementPickerConfig &config, const SettlementPickTarget &target,
                                   QWidget *parent)
    : QDialog(parent), m_config(config), m_target(target)
{
    setObjectName(config.windowName);
    setWindowTitle(config.caption);
    resize(1000, 680);
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);

    auto *bar = newToolRow(this, QStringLiteral("ToolBar1"));
    auto *barLay = static_cast<QHBoxLayout *>(bar->layout());
    SpeedButton66 = addToolButton(bar, "SpeedButton66", "最近&U");
    SpeedButton1 = addToolButton(bar, "SpeedButton1", "全部&A");
    SpeedButton10 = addToolButton(bar, "SpeedButton10", "未完成&B");
    SpeedButton55 = addToolButton(bar, "SpeedButton55", "选中&S");
    SpeedButton2 = addToolButton(bar, "SpeedButton2", "选中全部&C");
    SpeedButton5 = addToolButton(bar, "SpeedButton5", "查询&F");
    SpeedButton12 = addToolButton(bar, "SpeedButton12", "完成&H");
    SpeedButton82 = addToolButton(bar, "SpeedButton82", "查看&V");
    SpeedButton13 = addToolButton(bar, "SpeedButton13", "退出&Q");
    CheckBox1 = new QCheckBox(QStringLiteral("连续选择"), bar);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    CheckBox1->setChecked(true);
    barLay->addWidget(CheckBox1);
    CheckBox2 = new QCheckBox(QStringLiteral("省略已完成"), bar);
    CheckBox2->setObjectName(QStringLiteral("CheckBox2"));
    CheckBox2->setChecked(true);
    barLay->addWidget(CheckBox2);
    barLay->addStretch();
    lay->addWidget(bar);

    auto *body = new QSplitter(Qt::Horizontal, this);
    PageControl1 = new QTabWidget(body);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    // Panel99 gets its value from this call, which therefore has to come before FormCreate shows
    // or hides the panel.
    sp_sp01_frm1 = qv::goods::addGoodsView(body, Panel99);
    body->setStretchFactor(0, 1);
    lay->addWidget(body, 1);
    // Later tests override earlier ones: an approved document (sfsh) is blue, a voided one (sfzf)
    // red, and a settled one (sfcw) dark green even if it is voided as well. A field absent from
    // the dataset counts as not set, and with no flag the colour stays invalid.
    auto rowColor = [](const Dataset &ds, int row) {
        auto flag = [&](const char *f) {
            const int i = ds.fieldIndex(QString::fromLatin1(f));
            return i >= 0 && ds.valueAt(row, i).toString() == QLatin1String("Y");
        };
        QColor c;
        if (flag("sfsh"))
            c = Qt::blue;
        if (flag("sfzf"))
            c = Qt::red;
        if (flag("sfcw"))
            c = Qt::darkGreen;
        return c;
    };
    for (int t = 0; t < 4; ++t) {
        const TabNames &n = kTabs[t];
        auto *sheet = new QSplitter(Qt::Vertical, PageControl1);
        sheet->setObjectName(QString::fromLatin1(n.sheet));
        PageControl1->addTab(sheet, t == 0 ? QStringLiteral("全部单据") : config.kinds[t - 1].caption);
        m_headers[t] = new Dataset(this);
        m_headers[t]->setObjectName(QString::fromLatin1(n.headers));
        m_lines[t] = new Dataset(this);
        m_lines[t]->setObjectName(QString::fromLatin1(n.lines));
        // A QSplitter takes in widgets created with it as their parent, so creating the header
        // grid first is what puts it above the lines grid.
        m_headerGrids[t] = new DataGrid(sheet);
        m_headerGrids[t]->setObjectName(QString::fromLatin1(n.headerGrid));
        m_lineGrids[t] = new DataGrid(sheet);
        m_lineGrids[t]->setObjectName(QString::fromLatin1(n.lineGrid));
        m_lineGrids[t]->setMinimumHeight(248);
        for (DataGrid *g : {m_headerGrids[t], m_lineGrids[t]}) {
            g->setReadOnly(true);
            g->setRowHighlight(true); // the current row tinted, its cell selected
            closeOnEscape(g, this);
        }
        m_headerGrids[t]->setFooterRowCount(1);
        m_lineGrids[t]->setFooterRowCount(2);
        m_headerGrids[t]->setDataset(m_headers[t]);
        m_lineGrids[t]->setDataset(m_lines[t]);
        for (const DocColumn &c : config.headerColumns)
            m_headerGrids[t]->addColumn(c.field, c.title, c.width);
        for (const DocColumn &c : config.lineColumns)
            m_lineGrids[t]->addColumn(c.field, c.title, c.width);
        m_headerGrids[t]->setItemDelegate(new RowColorDelegate(m_headerGrids[t], rowColor));
        connect(m_headerGrids[t], &DataGrid::doubleClickedRow, this, [this](int) { SpeedButton55Click(); });
        connect(m_lineGrids[t], &QAbstractItemView::clicked, this, [this, t](const QModelIndex &) { lineGridCellClick(t); });
        // The lines follow the current header; a failure leaves the old lines.
        auto follow = [this, t] {
            // Qt does not support exceptions leaving a slot, so they end here. loadLines records
            // the number after a successful read, so the next call for this document tries again.
            try {
                loadLines(t);
            } catch (const std::exception &) {
            }
        };
        connect(m_headers[t], &Dataset::currentChanged, this, follow);
        connect(m_headers[t], &Dataset::reset, this, follow);
        // Leaving the browse state forgets whose lines are held, so the next loadLines reads them
        // again even if the document number is the same.
        connect(m_headers[t], &Dataset::stateChanged, this, [this, t](Dataset::State s) {
            if (s != Dataset::Browse)
                m_linesOf[t].clear();
        });
    }
    // Connected after the tabs exist: the first addTab already makes tab 0 current and would run
    // this handler while m_headers[0] is still null. The range test also covers the index -1 that
    // a tab widget reports when it has no page.
    connect(PageControl1, &QTabWidget::currentChanged, this, [this](int t) {
        // a tab's list opens when it is first shown, with the text the opening set
        if (t >= 0 && t < 4 && !m_headers[t]->isOpen())
            runGuarded(this, [&] { reopenHeaders(t, headerStatement(t, partnerCondition(true), true)); });
    });

    connect(SpeedButton66, &QToolButton::clicked, this, &SettlementPicker::SpeedButton66Click);
    connect(SpeedButton1, &QToolButton::clicked, this, &SettlementPicker::SpeedButton1Click);
    connect(SpeedButton10, &QToolButton::clicked, this, &SettlementPicker::SpeedButton10Click);
    connect(SpeedButton55, &QToolButton::clicked, this, &SettlementPicker::SpeedButton55Click);
    connect(SpeedButton2, &QToolButton::clicked, this, &SettlementPicker::SpeedButton2Click);
    connect(SpeedButton5, &QToolButton::clicked, this, &SettlementPicker::SpeedButton5Click);
    connect(SpeedButton12, &QToolButton::clicked, this, &SettlementPicker::SpeedButton12Click);
    connect(SpeedButton82, &QToolButton::clicked, this, &SettlementPicker::SpeedButton82Click);
    connect(SpeedButton13, &QToolButton::clicked, this, &SettlementPicker::SpeedButton13Click);
    connect(CheckBox1, &QCheckBox::clicked, this, &SettlementPicker::CheckBox1Click);
    connect(CheckBox2, &QCheckBox::clicked, this, &SettlementPicker::CheckBox2Click);

    // A dialog cannot be ended from its own constructor, before its event loop runs. The zero
    // timer fires once showModal has started that loop and then closes the picker.
    if (!FormCreate())
        QTimer::singleShot(0, this, &QDialog::reject);
}

SettlementPicker::~SettlementPicker()
{
    qv::cutChildLinks(this); // its children's handlers end first (docs/window-rules.md)
    // Usually done() has deleted the query dialog by now and the QPointer is null, which delete
    // accepts.
    delete m_find.data();
}

bool SettlementPicker::FormCreate()
{
    Panel99->setVisible(cur_sz.spxjl != 0);
    GridFormats formats = gridFormatsOf(m_config.headerColumns, m_config.lineColumns);
    try {
        // For a kind tab the text becomes "where false and djbh like :qv_kind_prefix". With no
        // header row, loadLines then opens the lines for an empty number, so the line fields are
        // known too before the formats are set.
        for (int t = 0; t < 4; ++t) {
            add_tssx_columns(QStringLiteral("djmx"), m_lines[t], m_lineGrids[t], QStringLiteral("N"),
                             QStringLiteral("N"));
            // the fields with their database types, so formats hold from the start
            reopenHeaders(t, headerStatement(t, QStringLiteral(" where false"), false));
            setDocFieldFormats(m_headers[t], m_lines[t], formats);
        }
    } catch (const std::exception &e) {
        showInfo(qv::failureText(e, kLoadError), this);
        return false;
    }
    // The four tabs share two stored layouts, one for the header grids and one, under the key with
    // "mx" added, for the lines grids.
    for (int t = 0; t < 4; ++t)
        if (!load_grid_layout(m_config.layoutKey, m_headerGrids[t], false)
            || !load_grid_layout(m_config.layoutKey + QStringLiteral("mx"), m_lineGrids[t], false)) {
            showInfo(kGridLayoutLoadError, this);
            return false;
        }
    try {
        // Columns are hidden after the layouts are loaded, so that these rules have the last word
        // over what a stored layout sets.
        const bool discount = DocSettings::load(conn(), m_config.settingsPrefix).discountShown();
        for (int t = 0; t < 4; ++t) {
            if (!discount) {
                hidePickerColumn(m_headerGrids[t], QStringLiteral("zk"));
                hidePickerColumn(m_lineGrids[t], QStringLiteral("zk"));
            }
            if (cur_sz.bbmc != 1)
                hidePickerColumn(m_headerGrids[t], QStringLiteral("bbmc"));
            if (m_config.headerColumnRules)
                m_config.headerColumnRules(m_headerGrids[t]);
            setupDocGrids(m_headerGrids[t], m_lineGrids[t], formats);
        }
    } catch (const std::exception &e) {
        showInfo(qv::failureText(e, kLoadError), this);
        return false;
    }
    // A missing file or key keeps a box ticked; anything but "1" unticks it.
    CheckBox1->setChecked(readOptionFlag(m_config.iniSection, QStringLiteral("bs")));
    // setChecked does not emit clicked, so loading the two flags does not write them back to the
    // options file.
    CheckBox2->setChecked(readOptionFlag(m_config.iniSection, QStringLiteral("slywc")));
    // Mode 100 overwrites a single line, so taking several documents has no use there. With the
    // box hidden, closeAfterChoice goes by the target's own flag.
    if (m_target.mode == 100) {
        CheckBox1->setVisible(false);
        SpeedButton2->setVisible(false);
    }
    return true;
}

// Returns an empty text when there is neither a partner nor the open filter, never a bare "where".
// The partner is left as a placeholder, which reopenHeaders binds when it finds it in the
// statement.
QString SettlementPicker::partnerCondition(bool open) const
{
    QStringList parts;
    if (!m_target.partner.isEmpty())
        parts << QStringLiteral("wldwbh = :qv_partner");
    if (open)
        parts << QStringLiteral("sfcw = 'N' and sfsh = 'Y' and sfzf = 'N'");
    return parts.isEmpty() ? QString() : QStringLiteral(" where ") + parts.join(QStringLiteral(" and "));
}

// For tab 2 with an empty condition and recent set, the text is "select *, (ze - yje) as wje from
// … where djbh like :qv_kind_prefix order by id desc limit 100". A condition must start with "
// where ", and one with a top-level "or" must be bracketed, because the kind test is joined to its
// end with "and".
QString SettlementPicker::headerStatement(int tab, const QString &condition, bool recent) const
{
    QString where = condition;
    QString columns;
    if (tab == 0) {
        // Built on first use and kept, as it costs a query for the column names. In a select list
        // ze and yje mean the stored columns, not the signed aliases, so wje needs its own case:
        // with stored ze 100 and yje 30 a negated document shows -100, -30 and -70.
        if (m_signedHeader.isEmpty()) {
            const QString test = negatedTest(m_config.negatedPrefixes, QString());
            m_signedHeader =
                signedColumns(m_config.headerTable, QString(), m_config.negatedPrefixes, names(kSignedHeader, 3))
                + QStringLiteral(", (case when %1 then -(ze - yje) else (ze - yje) end) as wje").arg(test);
        }
        columns = m_signedHeader;
    } else {
        columns = QStringLiteral("*, (ze - yje) as wje");
        where = where.isEmpty() ? QStringLiteral(" where djbh like :qv_kind_prefix")
                                : where + QStringLiteral(" and djbh like :qv_kind_prefix");
    }
    // One arg call with all the texts inserts them in a single pass, so percent signs inside the
    // column list or the condition are not taken for placeholders.
    return QStringLiteral("select %1 from %2%3 order by id desc%4")
        .arg(columns, quoteIdent(m_config.headerTable), where, recent ? QStringLiteral(" limit 100") : QString());
}

void SettlementPicker::reopenHeaders(int tab, const QString &sql, const QVariantMap &params)
{
    // The caller's values are kept and a placeholder's value is added when the statement names it.
    // Tab 0 must not use :qv_kind_prefix, since kinds[tab - 1] would then be read at index -1.
    QVariantMap all = params;
    if (sql.contains(QLatin1String(":qv_kind_prefix")))
        all.insert(QStringLiteral("qv_kind_prefix"), m_config.kinds[tab - 1].prefix + QLatin1Char('%'));
    if (sql.contains(QLatin1String(":qv_partner")))
        all.insert(QStringLiteral("qv_partner"), m_target.partner);
    // Forgetting the number makes the lines be read again even when the new list starts with the
    // document that was current before.
    m_linesOf[tab].clear();
    try {
        m_headers[tab]->open(conn(), sql, all);
    } catch (...) {
        // A failed list is closed before the error goes on to the caller. A closed list is also
        // what the tab handler looks for, so showing the tab again retries the opening statement.
        m_headers[tab]->close();
        throw;
    }
    // The slots tied to the header dataset swallow errors, while this direct call passes them on.
    // If a slot has already loaded the lines, it returns at once because the number matches.
    loadLines(tab);
}

void SettlementPicker::openLists()
{
    // FormCreate left all four datasets open and empty, and the tab handler opens closed ones
    // only. Without this step the kind tabs would stay empty when first shown.
    for (int t = 0; t < 4; ++t)
        m_headers[t]->close();
    PageControl1->setCurrentIndex(0);
    // Opened directly and not through the tab handler, which stays silent when tab 0 is already
    // current; a failure here also reaches the caller.
    reopenHeaders(0, headerStatement(0, partnerCondition(true), true));
}

void SettlementPicker::loadLines(int tab)
{
    Dataset &h = *m_headers[tab];
    Dataset &l = *m_lines[tab];
    const QString djbh = h.isOpen() && !h.isEmpty() ? h.str(QStringLiteral("djbh")) : QString();
    // The remembered number counts only while the lines are open; closed lines are read again.
    if (!djbh.isEmpty() && l.isOpen() && m_linesOf[tab] == djbh)
        return;
    // Without a header row there is nothing to fetch if the lines are already empty. Closed lines
    // still go through the open below, with an empty number, to obtain their fields.
    if (djbh.isEmpty() && l.isOpen() && l.isEmpty())
        return;
    if (tab == 0 && m_signedLines.isEmpty())
        m_signedLines =
            signedColumns(m_config.lineTable, QStringLiteral("a."), m_config.negatedPrefixes, names(kSignedLines, 2));
    const QString columns = tab == 0 ? m_signedLines : QStringLiteral("a.*");
    l.open(conn(),
           QStringLiteral("select %1 from %2 as a where a.djbh = :djbh order by a.id")
               .arg(columns, quoteIdent(m_config.lineTable)),
           {{"djbh", djbh}});
    // Set after the open, so a read that throws leaves the old number in place and is not mistaken
    // for a finished one.
    m_linesOf[tab] = djbh;
}

int SettlementPicker::currentTab() const { return PageControl1->currentIndex(); }

void SettlementPicker::setCurrentTab(int tab) { PageControl1->setCurrentIndex(tab); }

void SettlementPicker::showList(const QString &condition, bool recent)
{
    const int t = currentTab();
    try {
        reopenHeaders(t, headerStatement(t, condition, recent));
    } catch (const std::exception &e) {
        showInfo(qv::failureText(e, kLoadError), this);
    }
}

// The three list buttons differ in two switches: this one takes documents in any state but at most
// 100, 全部 lifts the limit, and 未完成 lifts it too but keeps to approved, unsettled documents that
// are not void.
void SettlementPicker::SpeedButton66Click() { showList(partnerCondition(false), true); }

void SettlementPicker::SpeedButton1Click() { showList(partnerCondition(false), false); }

void SettlementPicker::SpeedButton10Click() { showList(partnerCondition(true), false); }

// The approval and void tests hold for every mode, the duplicate test for mode 1 and the partner
// test for modes 1 and 100. Despite being const it can move the current row of the caller's lines,
// when it finds the document there.
QString SettlementPicker::refusal(int tab, int row, bool all) const
{
    const Dataset &q = *m_headers[tab];
    auto at = [&](const char *f) {
        // An absent field reads as an empty text. That passes the three flag tests but fails the
        // partner test when a partner is given.
        const int i = q.fieldIndex(QString::fromLatin1(f));
        return i < 0 ? QString() : q.valueAt(row, i).toString();
    };
    const QString djbh = at("djbh");
    if (at("sfsh") == QLatin1String("N"))
        return all ? QStringLiteral("单据编号:") + djbh + QStringLiteral("还没有审核!") : kNotApproved;
    if (at("sfzf") == QLatin1String("Y"))
        return all ? QStringLiteral("单据编号:") + djbh + QStringLiteral("已经作废!") : kVoid;
    // Not tested for 选中全部, whose loop skips settled rows itself instead of stopping at them.
    if (!all && CheckBox2->isChecked() && at("sfcw") == QLatin1String("Y"))
        return QStringLiteral("选中的单据编号为") + djbh
               + QStringLiteral("已经完成了,如要选择这条数据,请去掉省略已完成选择框!");
    if (m_target.mode != 1 && m_target.mode != 100)
        return {};
    if (m_target.mode == 1 && m_target.lines) {
        if (const int r = m_target.lines->rowOf(djbh); r >= 0) {
            m_target.lines->dataset()->moveTo(r); // the line already there becomes current
            return QStringLiteral("已经添加了这个") + m_config.documentWord + QLatin1Char(':') + djbh
                   + QStringLiteral(",不能重复添加!");
        }
    }
    // exact comparison: the partner as the voucher holds it against the document's own
    if (!m_target.partner.isEmpty() && at("wldwbh") != m_target.partner)
        return QStringLiteral("这个") + m_config.documentWord + QLatin1Char(':') + djbh
               + QStringLiteral("不是属于此往来单位的!");
    return {};
}

QString SettlementPicker::take(int tab, int row)
{
    // An empty result counts as success, so in other modes a choice writes nothing and the picker
    // may still close.
    if (!m_target.lines || (m_target.mode != 1 && m_target.mode != 100))
        return {};
    const Dataset &q = *m_headers[tab];
    auto value = [&](const char *f) { return q.valueAt(row, q.fieldIndex(QString::fromLatin1(f))); };
    ListedDocument doc;
    doc.djbh = value("djbh").toString();
    doc.kdrq = value("kdrq");
    // the all-documents statement has signed the amounts already; a kind tab lists them as stored
    const bool negate = tab > 0 && m_config.negatedPrefixes.contains(m_config.kinds[tab - 1].prefix, Qt::CaseInsensitive);
    // With stored ze 100 and yje 30, a negated kind's own tab delivers -100 and -30 from here. Tab
    // 0 already lists -100 and -30, and negating again would turn them positive.
    doc.ze = negate ? -value("ze").toDouble() : value("ze").toDouble();
    doc.yje = negate ? -value("yje").toDouble() : value("yje").toDouble();
    return m_target.lines->writeListed(doc, m_target.mode == 100);
}

void SettlementPicker::closeAfterChoice()
{
    // While 连续选择 is offered it alone decides: ticked keeps the picker open, unticked closes it.
    // isVisibleTo asks whether the box was hidden explicitly, whatever the state of the dialog
    // itself.
    if (CheckBox1->isVisibleTo(this) ? !CheckBox1->isChecked() : m_target.closeAfterChoice)
        accept();
}

void SettlementPicker::SpeedButton55Click()
{
    const int t = currentTab();
    Dataset &q = *m_headers[t];
    if (!q.isOpen() || q.isEmpty()) {
        showInfo(kNoRows, this);
        return;
    }
    // The checks run before anything is written, so a refused document leaves the content of the
    // caller's lines as it was.
    if (const QString why = refusal(t, q.currentRow(), false); !why.isEmpty()) {
        showInfo(why, this);
        return;
    }
    if (const QString why = take(t, q.currentRow()); !why.isEmpty()) {
        showInfo(why, this);
        return;
    }
    closeAfterChoice();
}

void SettlementPicker::SpeedButton2Click()
{
    const int t = currentTab();
    Dataset &q = *m_headers[t];
    if (!q.isOpen() || q.isEmpty()) {
        showInfo(kNoRows, this);
        return;
    }
    Dataset *lines = m_target.lines ? m_target.lines->dataset() : nullptr;
    // The row count before the run is the mark for undoing it: with 3 lines at the start and 2
    // appended, a refusal at the next document cuts the list back to the first 3.
    const int before = lines ? lines->recordCount() : 0;
    const int count = q.recordCount();
    for (int row = 0; row < count; ++row) {
        const int i = q.fieldIndex(QStringLiteral("sfcw"));
        if (CheckBox2->isChecked() && i >= 0 && q.valueAt(row, i).toString() == QLatin1String("Y"))
            continue;
        // Checked row by row, after the earlier rows were appended, so a number that occurs twice
        // in the list is caught as a duplicate in mode 1.
        if (const QString why = refusal(t, row, true); !why.isEmpty()) {
            showInfo(why, this);
            // a refused document: the rows this run appended go again
            if (lines)
                m_target.lines->keepFirst(before);
            return;
        }
        // an error posting the line ends the run there; the rows appended so far stay
        if (m_target.mode == 1)
            if (const QString why = take(t, row); !why.isEmpty()) {
                showInfo(why, this);
                return;
            }
    }
    // Also reached when every row was skipped as settled; the picker then closes or stays just as
    // after a real choice.
    closeAfterChoice();
}

void SettlementPicker::SpeedButton5Click()
{
    runGuarded(this, [this] {
        // The query dialog is built once and reused until the picker closes, so what was typed
        // survives between clicks. Without a configured query the button does nothing.
        if (!m_find && m_config.query) {
            DocQueryConfig c = m_config.query();
            c.headerTable = m_config.headerTable;
            c.lineTable = m_config.lineTable;
            c.fixedCondition.clear();
            c.fixedValues.clear();
            c.executionColumn = QStringLiteral("sfcw");
            c.executionCaption = m_config.settledCaption;
            c.executionCaptions = m_config.settledCaptions;
            // The tab is looked up when the statement is built, not when the dialog is created, so
            // one dialog serves all four tabs.
            c.statement = [this](const QString &where) { return headerStatement(currentTab(), where, false); };
            auto *find = new DocQueryDialog(
                m_config.queryName, c,
                [this](const QString &sql, const QVariantMap &params) { reopenHeaders(currentTab(), sql, params); },
                this);
            // Prefilled at creation only, so a later click keeps what the user typed. Rows found
            // for another partner are still turned away by refusal in modes 1 and 100.
            if (QLineEdit *partner = find->lineEdit(QStringLiteral("Edit3")))
                partner->setText(m_target.partner);
            m_find = find;
        }
        if (m_find)
            showModal(m_find);
    });
}

void SettlementPicker::SpeedButton12Click()
{
    Dataset &q = *m_headers[currentTab()];
    // a failure of the read before the question is worded as one of the write
    if (!markDocumentDone(m_config.headerTable, QStringLiteral("sfcw"), q, this, kDoneFailed))
        return;
    // The row stays in the list, now shown as settled; the list is not read again.
    q.setValue(QStringLiteral("sfcw"), QStringLiteral("Y"));
    // With sfcw now Y in the listed row, it is drawn dark green and 选中 refuses it as long as 省略已完成
    // is ticked.
    q.post();
    q.commitUpdates();
}

// A number that belongs to no registered family opens nothing and gives no message.
void SettlementPicker::SpeedButton82Click()
{
    const int t = currentTab();
    Dataset &q = *m_headers[t];
    if (!q.isOpen() || q.isEmpty()) {
        showInfo(kNothingToLook, this);
        return;
    }
    // what escapes the window it opens is dropped; the picker stays as it was
    runReporting(this, OnFailure::ignored(), [&] {
        // the all-documents tab hands no lines: the window reads them itself
        if (const DocFamily *f = familyOfNumber(q.str(QStringLiteral("djbh")), m_config.headerTable))
            f->kind.openEditWindow(QStringLiteral("look"), &q, t == 0 ? nullptr : m_lines[t], nullptr);
    });
}

void SettlementPicker::SpeedButton13Click() { reject(); }

void SettlementPicker::CheckBox1Click()
{
    writeOptionFlag(m_config.iniSection, QStringLiteral("bs"), CheckBox1->isChecked());
}

void SettlementPicker::CheckBox2Click()
{
    writeOptionFlag(m_config.iniSection, QStringLiteral("slywc"), CheckBox2->isChecked());
}

void SettlementPicker::lineGridCellClick(int tab)
{
    // With the goods panel hidden the click has no use, so no goods are looked up.
    if (!Panel99->isVisibleTo(this))
        return;
    const Dataset &l = *m_lines[tab];
    const QString spbh = l.isOpen() && l.currentRow() >= 0 ? l.str(QStringLiteral("spbh")) : QString();
    // Further clicks on lines with the same goods do not load the view again. Closed or empty
    // lines give an empty number, which replaces the goods shown before.
    if (sp_sp01_frm1->Edit1->text() != spbh)
        sp_sp01_frm1->setGoods(spbh);
}

// accept() and reject() both end here, so each way of closing removes the query dialog. The
// QPointer turns null with it, and a later 查询 would build a new one.
void SettlementPicker::done(int r)
{
    // the query dialog lives while the picker is shown
    delete m_find.data();
    QDialog::done(r);
}

void runSettlementPicker(const SettlementPickerConfig &config, const SettlementPickTarget &target, QWidget *parent)
{
    // If openLists throws, the picker is destroyed without having been shown and runGuarded deals
    // with the error. After a failed FormCreate the lists are still opened, and the pending timer
    // closes the dialog as soon as it runs.
    runGuarded(parent, [&] {
        SettlementPicker picker(config, target, parent ? parent : qv::modalParent());
        picker.openLists();
        qv::fitToScreen(&picker, 600, 400);
        showModal(&picker);
    });
}

} // namespace qv::docs
