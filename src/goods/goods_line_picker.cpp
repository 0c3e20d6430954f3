/*
 * Carries a goods picker from construction to choice. The constructor builds the widgets and
 * declares the fields, FormCreate() adds attribute columns, formats, layout and tree, and
 * FormShow() or openAtCreation() reads the first rows. Reads go through reload(), which joins the
 * picker's fixed conditions with those of the caller and has the derived class write the
 * statement. It throws on failure, so the handlers here close the rows and show a message. Signals
 * of the dataset keep the detail panel on the current row, and 选中 hands the rows and the stored
 * target to writeGoodsLine().
 */
#include "goods/goods_line_picker.h"
#include "platform/ui/child_links.h"

#include "goods/sp_sp01.h"
#include "platform/core/format.h"
#include "platform/core/messages.h"
#include "platform/core/paths.h"
#include "platform/core/settings.h"
#include "platform/db/db.h"
#include "platform/db/lock_wait.h"
#include "platform/grid/datagrid.h"
#include "platform/ui/window_placement.h"
#include "shell/cur_sz.h"
#include "shell/option_flags.h"
#include "shell/row_color_delegate.h"
#include "shell/sp_code_tree.h"
#include "shell/sp_grid_public.h"
#include "shell/sp_main.h"
#include "shell/sp_tssx_public.h"
#include "shell/sql_where.h"
#include "shell/tool_bar.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QSplitter>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

namespace qv::goods {

namespace {

const QString kLoadError = QStringLiteral("出现错误,可能是数据库连接中断引起的!");
// FormCreate() reads these columns by position: code first, then name.
const QString kSqlCategories = QStringLiteral("select flbh, flmc from sp_flb order by flbh");

} // namespace

// Declares only what is missing, so a field already in the dataset keeps its type and title, and a
// name in both lists is added once.
void declareStockFields(Dataset &rows, const QList<LinePickerColumn> &columns, const QStringList &hiddenNumbers)
{
    for (const LinePickerColumn &c : columns) {
        const QString name = QString::fromUtf8(c.field);
        if (rows.fieldIndex(name) < 0)
            rows.addField(name, c.number ? FieldType::Float : FieldType::String, QString::fromUtf8(c.title));
    }
    for (const QString &name : hiddenNumbers)
        if (rows.fieldIndex(name) < 0)
            rows.addField(name, FieldType::Float);
}

QColor stockRowColor(const Dataset &rows, int row, const QString &quantityField, bool limits)
{
    if (row < 0 || row >= rows.loadedCount())
        return {};
    auto index = [&rows](const QString &f) { return rows.fieldIndex(f); };
    const int spty = index(QStringLiteral("spty"));
    // Disabled goods come before the limit colours and are red even when limits is off.
    if (spty >= 0 && rows.valueAt(row, spty).toString() == QLatin1String("Y"))
        return QColor(Qt::red);
    if (!limits)
        return {};
    // Compared as shown: the quantity format rounds each value first.
    auto shown = [&](const QString &f, double &out) {
        // False for a field that is absent, null or not readable as a number. Without a quantity
        // the row gets no limit colour; without one limit only that comparison drops out.
        const int i = index(f);
        if (i < 0)
            return false;
        const QVariant v = rows.valueAt(row, i);
        if (v.isNull() || !v.isValid())
            return false;
        bool ok = false;
        // With a format of two decimals, 4.996 is compared as 5.00 and so is not below a lower
        // limit of 5.
        out = parseNumber(formatFloat(cur_sz.sl, v.toDouble()), &ok);
        return ok;
    };
    double qty = 0, low = 0, high = 0;
    if (!shown(quantityField, qty))
        return {};
    // Tested first, so a quantity of 3 with a lower limit of 5 and an upper limit of 2 is green,
    // not blue.
    if (shown(QStringLiteral("spkcxx"), low) && qty < low)
        return QColor(Qt::darkGreen);
    // An upper limit of 0 counts as none; without the last test, goods with that limit would turn
    // blue as soon as they had stock.
    if (shown(QStringLiteral("spkcsx"), high) && qty > high && high > 0)
        return QColor(Qt::blue);
    return {};
}

void colourStockRows(DataGrid *grid, const QString &quantityField, bool limits)
{
    // The lambda copies its two settings because it runs at painting, after this function has
    // returned.
    grid->setItemDelegate(new RowColorDelegate(
        grid,
        [quantityField, limits](const Dataset &rows, int row) {
            return stockRowColor(rows, row, quantityField, limits);
        },
        quantityField));
}

GoodsLinePicker::GoodsLinePicker(const GoodsLinePickerConfig &config, QWidget *parent)
    : QDialog(parent), m_config(config)
{
    setObjectName(config.windowName);
    setWindowTitle(config.caption);
    resize(892, 623);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    QWidget *page = this;
    // page becomes the parent of the tool bar and the splitter: a tab page when there is a
    // caption, else the dialog itself. PageControl1 stays null in the second case, which the
    // layout code below tests.
    if (!config.pageCaption.isEmpty()) {
        PageControl1 = new QTabWidget(this);
        PageControl1->setObjectName(QStringLiteral("PageControl1"));
        page = new QWidget(PageControl1);
        page->setObjectName(QStringLiteral("TabSheet1"));
        PageControl1->addTab(page, config.pageCaption);
        outer->addWidget(PageControl1);
    }
    auto *lay = new QVBoxLayout;
    lay->setContentsMargins(0, 0, 0, 0);
    if (PageControl1)
        page->setLayout(lay);
    else
        outer->addLayout(lay);

    auto *bar = newToolRow(page, QStringLiteral("Panel1"));
    bar->setFocusPolicy(Qt::StrongFocus);
    auto *barLay = static_cast<QHBoxLayout *>(bar->layout());
    SpeedButton1 = addToolButton(bar, "SpeedButton1", "全部&A");
    SpeedButton55 = addToolButton(bar, "SpeedButton55", "选中&S");
    SpeedButton2 = addToolButton(bar, "SpeedButton2", "查询&F");
    SpeedButton_wgl = addToolButton(bar, "SpeedButton_wgl", "网格列&T");
    SpeedButton6 = addToolButton(bar, "SpeedButton6", "退出&Q");
    CheckBox1 = new QCheckBox(QStringLiteral("连续选择"), bar);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    CheckBox1->setChecked(true);
    barLay->addWidget(CheckBox1);
    barLay->addStretch();
    lay->addWidget(bar);

    auto *split = new QSplitter(page);
    TreeView1 = new QTreeView(split);
    TreeView1->setObjectName(QStringLiteral("TreeView1"));
    TreeView1->setHeaderHidden(true);
    TreeView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    TreeView1->setModel(&treeModel);
    grid = new DataGrid(split);
    grid->setObjectName(config.gridName);
    grid->setReadOnly(true);
    grid->setFooterRowCount(2);
    grid->setDataset(&rows);
    // Sets both Panel99 and the view, which FormCreate() and followRow() use without a null test,
    // so it must run before either.
    sp_sp01_frm1 = addGoodsView(split, Panel99);
    qv::setPaneWidths(split, {185, 0, 315});
    lay->addWidget(split, 1);

    // Columns of width 0 are declared here too and only skipped in the loop below, so code can
    // read their values by name.
    declareStockFields(rows, config.columns, config.hiddenNumbers);
    for (const LinePickerColumn &c : config.columns) {
        if (c.width <= 0)
            continue;
        grid->addColumn(QString::fromUtf8(c.field), QString::fromUtf8(c.title), c.width);
    }
    // With false only the red of disabled goods is drawn, not the limit colours.
    colourStockRows(grid, config.quantityField, false);
    grid->setFrozenColumns(2);

    connect(SpeedButton1, &QToolButton::clicked, this, &GoodsLinePicker::SpeedButton1Click);
    connect(SpeedButton55, &QToolButton::clicked, this, &GoodsLinePicker::SpeedButton55Click);
    connect(SpeedButton2, &QToolButton::clicked, this, &GoodsLinePicker::SpeedButton2Click);
    connect(SpeedButton_wgl, &QToolButton::clicked, this, &GoodsLinePicker::SpeedButton_wglClick);
    connect(SpeedButton6, &QToolButton::clicked, this, &QDialog::reject);
    connect(CheckBox1, &QCheckBox::clicked, this, &GoodsLinePicker::CheckBox1Click);
    connect(TreeView1, &QTreeView::doubleClicked, this, [this](const QModelIndex &) { TreeView1DblClick(); });
    connect(grid, &DataGrid::doubleClickedRow, this, [this](int) { SpeedButton55Click(); });
    // accept() marks the key as handled, so the dialog's own Enter and Escape handling does not
    // act on it a second time.
    connect(grid, &DataGrid::keyDown, this, [this](QKeyEvent *e) {
        if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
            e->accept();
            SpeedButton55Click();
        } else if (e->key() == Qt::Key_Escape) {
            e->accept();
            reject();
        }
    });
    // Both signals are followed, since the detail panel has to change when the row moves and also
    // when the whole list is replaced or emptied.
    connect(&rows, &Dataset::currentChanged, this, [this](int) { followRow(); });
    connect(&rows, &Dataset::reset, this, [this] { followRow(); });

    // Put off to the event loop: the dialog is not shown yet, so a direct reject() would have
    // nothing to close and the later showing would go ahead.
    if (!FormCreate())
        QTimer::singleShot(0, this, &QDialog::reject);
}

GoodsLinePicker::~GoodsLinePicker()
{
    qv::cutChildLinks(this); // its children's handlers end first (docs/window-rules.md)
    delete m_find.data();
}

bool GoodsLinePicker::FormCreate()
{
    // A missing file or key keeps the box ticked; anything but "1" unticks it.
    CheckBox1->setChecked(readOptionFlag(m_config.iniSection, QStringLiteral("bs")));
    add_tssx_columns(m_config.attributeMode, &rows, grid, QStringLiteral("N"), QStringLiteral("Z"));
    set_field_formats(&rows, QStringLiteral("sl"), QStringLiteral("spkcxx,spkcsx,") + m_config.quantityField);
    set_field_formats(&rows, QStringLiteral("dj"), QStringLiteral("spcbj,spjj,spbj,spzdbj,sppfj,spsj"));
    set_field_formats(&rows, QStringLiteral("common"), QStringLiteral("spzk"));
    // Comes after all columns, attribute columns included, have been added. The window name is the
    // key of the layout, the same one SpeedButton_wglClick() uses, so changing it separates users
    // from their stored layouts.
    if (!load_grid_layout(m_config.windowName, grid, false)) {
        showInfo(kGridLayoutLoadError, this);
        return false;
    }
    try {
        // followRow() tests the same option, so a hidden panel is not loaded for each row.
        Panel99->setVisible(cur_sz.spxjl != 0);
        QSqlQuery q = qv::exec(qv::conn(), kSqlCategories);
        QList<CodeTreeRow> tree;
        while (q.next())
            tree.append({q.value(0).toString(), q.value(1).toString()});
        load_code_tree(QStringLiteral("商品分类信息"), tree, treeModel);
        TreeView1->expandAll();
        if (treeModel.rowCount() > 0)
            TreeView1->setCurrentIndex(treeModel.index(0, 0));
        setup_grid(grid, QString(), QStringLiteral("ado"), true);
        add_count_footer(grid, false);
        set_footer_format(grid, QStringLiteral("合计"), m_config.quantityField, cur_sz.sl);
        set_footer_format(grid, QStringLiteral("千分位"), QStringLiteral("spkcxx,spkcsx"), cur_sz.sl);
    } catch (const std::exception &e) {
        showInfo(qv::failureText(e, kLoadError), this);
        return false;
    }
    return true;
}

void GoodsLinePicker::FormShow()
{
    qv::fitToScreen(this);
    // A picker that keeps its list shows what it showed at its last closing.
    if (m_config.keepsList)
        return;
    try {
        reload(true, SqlWhere());
    } catch (const std::exception &e) {
        // Closed rows make 选中 answer "没有选中数据!" instead of acting on a list left from an earlier
        // read.
        rows.close();
        showInfo(qv::failureText(e, kLoadError), this);
    }
}

// The derived constructor has to call this: reload() needs statement(), which is still pure
// virtual while the base constructor runs.
void GoodsLinePicker::openAtCreation()
{
    try {
        reload(true, SqlWhere());
    } catch (const std::exception &e) {
        rows.close();
        showInfo(qv::failureText(e, kLoadError), this);
        QTimer::singleShot(0, this, &QDialog::reject);
    }
}

int GoodsLinePicker::run()
{
    FormShow();
    return showModal(this);
}

// accept() and reject() both end here. Deleting the query dialog clears the QPointer, so
// SpeedButton2Click() makes a new one at the next opening; deleting null does nothing.
void GoodsLinePicker::done(int r)
{
    // The query dialog lasts one opening.
    delete m_find.data();
    QDialog::done(r);
}

void GoodsLinePicker::reload(bool firstHundred, const SqlWhere &where)
{
    // The fixed conditions go in first and take the first value numbers.
    SqlWhere all;
    fixedConditions(all);
    const QString text = where.text();
    // Both builders number their values from p1: the second one's are renumbered.
    if (!text.isEmpty()) {
        QVariantList values;
        // The text starts with " where ", which is cut off because the condition is added to a
        // builder that writes its own.
        QString condition = text.mid(QStringLiteral(" where ").size());
        const QVariantMap &own = where.params();
        // Runs from the highest number down, because ":p1" is also the start of ":p10". Each ":p2"
        // becomes ":%2", the placeholder form raw() takes. With one fixed value, the caller's p1
        // and p2 thus end up as p2 and p3.
        for (int i = own.size(); i >= 1; --i)
            condition.replace(QStringLiteral(":p%1").arg(i), QStringLiteral(":%%1").arg(i));
        // Fetched by name, not by walking the map: its keys are sorted as text, which puts p10
        // before p2 and would bind values to the wrong placeholders.
        for (int i = 1; i <= own.size(); ++i)
            values << own.value(QStringLiteral("p%1").arg(i));
        all.raw(condition, values);
    }
    rows.open(conn(), statement(firstHundred, all), all.params());
}

void GoodsLinePicker::SpeedButton1Click()
{
    try {
        reload(false, SqlWhere());
    } catch (const std::exception &) {
        rows.close();
        showInfo(reloadFailure(), this);
    }
}

QString GoodsLinePicker::reloadFailure() const
{
    return m_config.reloadFailure.isEmpty() ? kLoadError : m_config.reloadFailure;
}

void GoodsLinePicker::TreeView1DblClick()
{
    const QModelIndex index = TreeView1->currentIndex();
    const QString code = index.isValid() ? index.data(kTreeCodeRole).toString() : QString();
    SqlWhere where;
    // The root adds no condition and so lists all categories. Any other node matches codes that
    // begin with its own, so "01" also finds "0102". The column is written with the alias hh,
    // which every statement() must therefore give the goods table.
    if (code != kTreeRootCode)
        where.startsWith(QStringLiteral("hh.spflbh"), code);
    try {
        reload(m_config.treeFirstHundred, where);
    } catch (const std::exception &) {
        rows.close();
        showInfo(reloadFailure(), this);
    }
}

void GoodsLinePicker::SpeedButton55Click()
{
    if (!rows.isOpen() || rows.isEmpty()) {
        showInfo(QStringLiteral("没有选中数据!"), this);
        return;
    }
    // Disabled goods are listed but cannot be chosen; this stops them before anything is written.
    if (rows.str(QStringLiteral("spty")) == QLatin1String("Y")) {
        showInfo(QStringLiteral("此商品信息已停用!"), this);
        return;
    }
    // A failed write leaves the picker open for another try. A mode that does not write skips this
    // step and goes on to the closing rule.
    if (writesMode(m_target.mode) && writeGoodsLine(m_target, rows, lineRule(), this) == GoodsLineResult::Failed)
        return;
    // Closes after one choice only when 连续选择 is visible and unticked; a hidden box counts as
    // ticked.
    if (!CheckBox1->isHidden() && !CheckBox1->isChecked())
        accept();
}

void GoodsLinePicker::SpeedButton2Click()
{
    // Set at each click and before the dialog is made, since the main window's value is shared and
    // may hold another window's mode.
    if (sp_main_frm)
        sp_main_frm->tssx_bs = m_config.findMode;
    // Made at the first click and used again while the picker stays open, unless it was deleted
    // meanwhile, which the QPointer notices.
    if (!m_find)
        m_find = makeQueryDialog();
    showModal(m_find);
}

void GoodsLinePicker::SpeedButton_wglClick()
{
    show_grid_columns(grid, m_config.windowName, windowTitle());
}

void GoodsLinePicker::CheckBox1Click()
{
    writeOptionFlag(m_config.iniSection, QStringLiteral("bs"), CheckBox1->isChecked());
}

void GoodsLinePicker::followRow()
{
    if (cur_sz.spxjl == 0)
        return;
    // A closed or empty list passes an empty number, so the panel does not keep the goods of the
    // previous list.
    const QString spbh = rows.isOpen() && !rows.isEmpty() ? rows.str(QStringLiteral("spbh")) : QString();
    sp_sp01_frm1->setGoods(spbh);
}

} // namespace qv::goods
