#include "reports/report_window.h"

#include "goods/sp_sp01.h"
#include "platform/core/messages.h"
#include "platform/db/db.h"
#include "platform/grid/datagrid.h"
#include "shell/handler_guard.h"
#include "shell/help_window.h"
#include "shell/query_helpers.h"
#include "shell/row_color_delegate.h"
#include "shell/sp_grid_public.h"
#include "shell/sp_main.h"
#include "shell/sp_public_unit.h"
#include "shell/sp_register_browser.h"
#include "shell/sp_rights.h"
#include "shell/sp_tssx_public.h"
#include "shell/tool_bar.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace qv::reports {

namespace {

const QString kLoadError = QStringLiteral("出现错误,可能是数据库连接中断引起的!");
const QString kExportError = QStringLiteral("数据导出时发生错误!");
const QString kEmptyReport = QStringLiteral(" where 1=2 ");

const QStringList yesNo{QStringLiteral("Y"), QStringLiteral("N")};

bool isYes(const QVariant &v) { return v.toString().compare(QLatin1String("Y"), Qt::CaseInsensitive) == 0; }

qv::docs::DocQueryConfig queryConfig(const ReportDecl &decl)
{
    qv::docs::DocQueryConfig c;
    c.rows = decl.queryRows;
    c.datesTicked = true;
    c.attributeAlias = decl.attributeAlias;
    c.statement = decl.statement;
    c.fixedCondition = decl.fixedCondition;
    c.fixedValues = decl.fixedValues;
    c.executionColumn = decl.executionColumn;
    // the group's columns (sfsh, sfzf, ksrq, jsrq) are the header's alone
    // among the report's tables, so they stand unqualified
    c.runningCaption = decl.runningCaption;
    return c;
}

} // namespace

// --- query dialog ------------------------------------------------------------------------

using qv::docs::DocQueryRow;
using qv::docs::QueryMatch;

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


ReportQueryDialog::ReportQueryDialog(const ReportDecl &decl, Run run, QWidget *parent)
    : DocQueryDialog(decl.queryName, queryConfig(decl), std::move(run), parent)
{
}

// --- window --------------------------------------------------------------------------------

ReportWindow::ReportWindow(const ReportDecl &decl) : MdiChild(decl.name, decl.caption), m_decl(decl)
{
    setObjectName(decl.name);
    setDeclaredClass(QStringLiteral("T") + decl.name); // one frame class serves every report
    qv::help::setWindowTopic(this, decl.helpFolder + decl.caption); // 帮助 and F1
    auto *lay = new QVBoxLayout(body());
    lay->setContentsMargins(0, 0, 0, 0);
    QWidget *bar = newToolBar(body());
    SpeedButton1 = addToolButton(bar, "SpeedButton1", "查询&F");
    SpeedButton2 = addToolButton(bar, "SpeedButton2", "打印&P");
    SpeedButton78 = addToolButton(bar, "SpeedButton78", "导出&C");
    SpeedButton_wgl = addToolButton(bar, "SpeedButton_wgl", "网格列&T");
    SpeedButton_help = addToolButton(bar, "SpeedButton_help", "帮助&K");
    SpeedButton5 = addToolButton(bar, "SpeedButton5", "退出&Q");
    static_cast<QBoxLayout *>(bar->layout())->addStretch();
    lay->addWidget(bar);

    const QString &c = decl.caption;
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
    DBGridEh1->setFooterRowCount(2);
    DBGridEh1->setDataset(&ADOQuery1);
    areaLay->addWidget(DBGridEh1, 1);
    sp_sp01_frm1 = qv::goods::addGoodsView(area, Panel99);
    areaLay->addWidget(Panel99);
    lay->addWidget(area, 1);
    if (decl.rowColours != RowColours::None)
        DBGridEh1->setItemDelegate(new RowColorDelegate(
            DBGridEh1, [this](const qv::Dataset &ds, int row) { return rowColour(ds, row); }));

    auto guardedSlot = [this](void (ReportWindow::*handler)()) {
        return qv::guarded(this, [this, handler] { (this->*handler)(); });
    };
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
    closeOnEscape(DBGridEh1);

    if (!FormCreate())
        QTimer::singleShot(0, this, &QWidget::close);
}

ReportWindow::~ReportWindow()
{
    // the rows go before the grid and the goods view that watch them
    disconnect(&ADOQuery1, nullptr, this, nullptr);
    delete m_query;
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
    if (cur_sz.spxjl == 0)
        Panel99->hide();
    for (const ReportColumn &col : std::as_const(m_decl.columns))
        DBGridEh1->addColumn(col.field, col.title, col.width);
    DBGridEh1->setFrozenColumns(m_decl.frozen);
    try {
        // the first rows (the empty report unless declared) make every
        // field, so the formats find them
        reopen(m_decl.statement(m_decl.firstRows.isEmpty() ? kEmptyReport : m_decl.firstRows));
        if (!m_decl.attributeMode.isEmpty())
            add_tssx_columns(m_decl.attributeMode, &ADOQuery1, DBGridEh1, QStringLiteral("N"), QStringLiteral("N"));
        const ReportFormats &f = m_decl.formats;
        for (const auto &[kind, fields] : {std::pair{"sl", f.sl}, {"dj", f.dj}, {"je", f.je}, {"common", f.common}})
            if (!fields.isEmpty())
                set_field_formats(&ADOQuery1, QString::fromLatin1(kind), fields);
    } catch (const std::exception &) {
        ensureConnected();
        showInfo(kLoadError, this);
        return false;
    }
    if (!load_grid_layout(m_decl.name, DBGridEh1, false)) {
        showInfo(kGridLayoutLoadError, this);
        return false;
    }
    try {
        applyColumnRules();
        setup_grid(DBGridEh1, QString(), QStringLiteral("ado"), true);
        add_count_footer(DBGridEh1, false);
        const ReportFormats &f = m_decl.formats;
        auto footer = [this](const char *mode, const QString &fields, const QString &mask) {
            if (!fields.isEmpty())
                set_footer_format(DBGridEh1, QString::fromUtf8(mode), fields, mask);
        };
        footer("合计", f.sumSl, cur_sz.sl);
        footer("合计", f.sumJe, cur_sz.je);
        footer("千分位", f.groupDj, cur_sz.dj);
        footer("千分位", f.groupCommon, cur_sz.common);
        footer("千分位", f.groupJe, cur_sz.je);
    } catch (const std::exception &) {
        ensureConnected();
        showInfo(kLoadError, this);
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
    for (const QString &field : std::as_const(m_decl.currencyStripped)) {
        DataGridColumn *col = DBGridEh1->columnByField(field);
        auto declared = std::find_if(m_decl.columns.cbegin(), m_decl.columns.cend(),
                                     [&field](const ReportColumn &c) { return c.field == field; });
        if (col && declared != m_decl.columns.cend())
            col->setTitle(currencies ? declared->title : declared->title.mid(m_decl.currencyStrip));
    }
    if (hid && DBGridEh1->visibleColumnCount() > 3)
        DBGridEh1->setFrozenColumns(m_decl.frozen);
    if (m_decl.staffColumns)
        hide_staff_columns(DBGridEh1);
}

void ReportWindow::reopen(const QString &sql, const QVariantMap &params) { ADOQuery1.open(conn(), sql, params); }

bool ReportWindow::canClose()
{
    delete m_query;
    return true;
}

QColor ReportWindow::rowColour(const qv::Dataset &ds, int row) const
{
    auto flag = [&ds, row](const QString &name) {
        const int i = ds.fieldIndex(name);
        return i >= 0 && isYes(ds.valueAt(row, i));
    };
    QColor c;
    if (m_decl.rowColours == RowColours::Finished)
        return flag(QStringLiteral("sfone")) ? QColor(Qt::blue) : c;
    if (flag(QStringLiteral("sfsh")))
        c = Qt::blue;
    if (flag(QStringLiteral("sfzf")))
        c = Qt::red;
    return c;
}

// --- commands ------------------------------------------------------------------------------

void ReportWindow::SpeedButton1Click()
{
    if (!m_query) {
        if (sp_main_frm)
            sp_main_frm->tssx_bs = m_decl.queryAttributeMode;
        QPointer<ReportWindow> self(this);
        m_query = new ReportQueryDialog(
            m_decl,
            [self](const QString &sql, const QVariantMap &params) {
                if (self)
                    self->reopen(sql, params);
            },
            this);
    }
    showModal(m_query);
}

qv::ReportJob ReportWindow::printJob() { return gridPrintJob(m_decl.name, m_decl.caption, this, DBGridEh1, ADOQuery1); }

void ReportWindow::N60Click()
{
    if (ReportHost *h = reportHostFor(this))
        h->print(printJob());
}

void ReportWindow::N61Click()
{
    if (ReportHost *h = reportHostFor(this))
        h->design(printJob());
}

void ReportWindow::N611Click()
{
    if (ReportHost *h = reportHostFor(this))
        h->restoreInitial(printJob());
}

void ReportWindow::SpeedButton78Click()
{
    if (m_decl.pictureExport && cur_sz.sptp != 0)
        popupUnder(PopupMenu20, SpeedButton78);
    else
        export_grid(QStringLiteral("N"), m_decl.caption, nullptr, DBGridEh1);
}

void ReportWindow::N63Click() { export_grid(QStringLiteral("N"), m_decl.caption + QStringLiteral("(无默认图)"), nullptr, DBGridEh1); }

void ReportWindow::N64Click()
{
    try {
        export_grid(QStringLiteral("Y"), m_decl.caption + QStringLiteral("(有默认图)"), nullptr, DBGridEh1);
    } catch (const std::exception &) {
        ensureConnected();
        showInfo(kExportError, this);
    }
}

void ReportWindow::SpeedButton_wglClick()
{
    show_grid_columns(DBGridEh1, m_decl.name, m_decl.caption);
    if (m_decl.reapplyRules)
        applyColumnRules();
}

void ReportWindow::SpeedButton_helpClick() { openHelpTopic(m_decl.helpFolder + m_decl.caption); }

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
