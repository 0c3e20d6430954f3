/*
 * Shows one partner's goods links in a grid with a category tree, a search panel and a goods view,
 * and doubles as the line picker of documents. The constructor builds and connects the widgets and
 * loads the first 100 links; afterwards 全部, the tree and the search extend partnerWhere() and go
 * through reloadAll(). The window and its dialogs share ADOQuery1, whose current row is the link
 * that 选中, 修改 and 查看 act on. runLinkPicker() keeps a window between calls, changes its partner
 * when needed and hands it the target for 选中.
 */
#include "goods/link_register.h"
#include "goods/goods_browser.h"
#include "platform/ui/child_links.h"

#include "goods/goods_conditions.h"
#include "goods/link_register_edit.h"
#include "goods/link_register_query.h"
#include "goods/sp_sp01.h"
#include "goods/sp_spselect_pick.h"
#include "platform/core/format.h"
#include "platform/core/messages.h"
#include "platform/core/paths.h"
#include "platform/core/settings.h"
#include "platform/db/db.h"
#include "platform/db/lock_wait.h"
#include "platform/grid/datagrid.h"
#include "platform/ui/box_width.h"
#include "platform/ui/tool_button.h"
#include "platform/ui/window_placement.h"
#include "shell/handler_guard.h"
#include "shell/query_helpers.h"
#include "shell/sp_code_tree.h"
#include "shell/sp_grid_public.h"
#include "shell/sp_main.h"
#include "shell/sp_public_unit.h"
#include "shell/sp_rights.h"
#include "shell/sp_stock_public.h"
#include "shell/sp_tssx_public.h"
#include "shell/sql_where.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QSplitter>
#include <QSqlQuery>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

namespace {

const QString kLoadError = QStringLiteral("出现错误,可能是数据库连接中断引起的!");
const QString kSearchError = QStringLiteral("查询过程中出现错误!");
const QString kOptionsFile = QStringLiteral("RedEZ.ini");

// The statements of this window and its dialogs. %1: the article-number
// column, %2: the goods-entered special-attribute columns, %3: the link
// table, %4: the condition (" where …"), %5: the limit.
const QString kSqlList = QStringLiteral(
    "select hh.spbh, hh.spmc, hh.spgg, hh.spflbh, hh.spflmc, hh.spdwmc, hh.sptxm, hh.spty, hh.spms,"
    " hh.spcbj, hh.spjj, hh.spbj, hh.spzdbj, hh.sppfj, hh.spsj, hh.spbdz, hh.spzk,"
    " b.spdj, b.%1, b.jydw, b.bz, b.czrq, b.czyxm, b.id%2"
    " from %3 as b left join sp_spb as hh on hh.spbh = b.spbh%4 order by hh.spbh, b.id%5");
const QString kSqlCategories = QStringLiteral("select flbh, flmc from sp_flb order by flbh");

// A grid column in display order. A null field marks the place of the partner's article number,
// whose name and title differ per role and come from the LinkRegisterConfig; its width still
// counts.
struct Column {
    const char *field, *title;
    int width;
};
const Column kColumns[] = {
    {"spbh", "商品编号", 60},  {"spmc", "商品名称", 150},  {"spgg", "商品规格", 80}, {"spflmc", "分类名称", 80},
    {"jydw", "交易单位", 60},  {"spdj", "单价", 50},       {nullptr, nullptr, 100},  {"sptxm", "条码", 120},
    {"spty", "停用", 40},      {"spms", "商品描述", 150},  {"bz", "备注", 150},      {"czyxm", "操作员", 50},
    {"czrq", "操作日期", 110},
};

/// Links of disabled goods (spty "Y") are drawn in red in every column.
class DisabledGoodsDelegate : public QStyledItemDelegate {
public:
    explicit DisabledGoodsDelegate(qv::DataGrid *grid) : QStyledItemDelegate(grid), m_grid(grid) {}

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        // The base class fills the option first, palette included; the red set below would be lost
        // if this call came later.
        QStyledItemDelegate::initStyleOption(option, index);
        qv::Dataset *ds = m_grid->dataset();
        const int f = ds ? ds->fieldIndex(QStringLiteral("spty")) : -1;
        // The row is checked against loadedCount() before its value is read, so a row that the
        // dataset has not loaded yet keeps the normal colour. The same goes for a grid without a
        // dataset or a list without the spty field.
        if (f >= 0 && index.row() < ds->loadedCount() && ds->valueAt(index.row(), f).toString() == QLatin1String("Y")) {
            option->palette.setColor(QPalette::Text, Qt::red);
            // The grid selects whole rows, so the highlighted text needs the colour too, or a
            // disabled goods would lose its red while selected.
            option->palette.setColor(QPalette::HighlightedText, Qt::red);
        }
    }

private:
    qv::DataGrid *m_grid;
};

} // namespace

namespace qv::goods {

QString linkListSql(const LinkRegisterConfig &config, const SqlWhere &where, bool top100)
{
    // One arg() call with all five values replaces the markers in a single pass, so a % followed
    // by a digit inside the condition text is not taken for a marker. With itemNoColumn "khlh" and
    // top100 set, the statement selects b.khlh and ends in "order by hh.spbh, b.id limit 100".
    return kSqlList.arg(config.itemNoColumn, tssx_sql[1], config.table, where.text(),
                        top100 ? QStringLiteral(" limit 100") : QString());
}

SqlWhere partnerWhere(const LinkRegisterConfig &config, const QString &wldwbh)
{
    // The column name comes from the configuration and becomes part of the statement text, while
    // the partner number travels as a parameter value. Callers add further conditions to the
    // returned object.
    SqlWhere where;
    where.raw(QStringLiteral("b.") + config.partnerColumn + QStringLiteral(" = :%1"), {wldwbh});
    return where;
}

// Keeps a reference to config, not a copy, so the configuration must outlive the window. The order
// matters: FormCreate() comes last because it uses the grid, the boxes and the tree, and its first
// load already reports to currentGoodsChanged().
LinkRegisterWindow::LinkRegisterWindow(const LinkRegisterConfig &config, const QString &partner, QWidget *parent)
    : QDialog(parent), wldwbh(partner), m_config(config)
{
    setObjectName(config.windowName);
    setWindowTitle(config.caption);
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    // the buttons, 连续选择 and the search panel in a row that wraps: on a
    // narrow screen the search panel stands whole under the buttons
    BrowserToolBar tools(this);
    QWidget *bar = tools.bar;
    bar->setObjectName(QStringLiteral("Panel1"));
    bar->setFocusPolicy(Qt::StrongFocus);
    SpeedButton1 = tools.button("SpeedButton1", "全部&A");
    SpeedButton55 = tools.button("SpeedButton55", "选中&S");
    SpeedButton2 = tools.button("SpeedButton2", "添加&B");
    SpeedButton3 = tools.button("SpeedButton3", "修改&E");
    SpeedButton5 = tools.button("SpeedButton5", "查询&F");
    SpeedButton82 = tools.button("SpeedButton82", "查看&V");
    SpeedButton_wgl = tools.button("SpeedButton_wgl", "网格列&T");
    SpeedButton6 = tools.button("SpeedButton6", "退出&Q");
    CheckBox1 = new QCheckBox(QStringLiteral("连续选择"), bar);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    CheckBox1->setChecked(true);
    tools.addWidget(CheckBox1);
    tools.addSearchPanel(Edit1, Edit2, Edit3, SpeedButton20, &Edit4, config.itemNoCaption + QLatin1Char('%'));
    lay->addWidget(bar);

    auto *split = new QSplitter(this);
    auto *panel4 = new QWidget(split);
    panel4->setObjectName(QStringLiteral("Panel4"));
    auto *treeLay = new QVBoxLayout(panel4);
    treeLay->setContentsMargins(0, 0, 0, 0);
    TreeView1 = new QTreeView(panel4);
    TreeView1->setObjectName(QStringLiteral("TreeView1"));
    TreeView1->setHeaderHidden(true);
    TreeView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    TreeView1->setModel(&treeModel);
    treeLay->addWidget(TreeView1);
    DBGridEh1 = new qv::DataGrid(split);
    DBGridEh1->setObjectName(QStringLiteral("DBGridEh1"));
    DBGridEh1->setReadOnly(true);
    DBGridEh1->setRowSelect(true);
    DBGridEh1->setFooterRowCount(2);
    DBGridEh1->setDataset(&ADOQuery1);
    // The title and field name of the role's article number are filled in where the table holds a
    // null field, which is the seventh column, between 单价 and 条码.
    for (const Column &c : kColumns) {
        if (c.field)
            DBGridEh1->addColumn(QString::fromUtf8(c.field), QString::fromUtf8(c.title), c.width);
        else // the partner's article number
            DBGridEh1->addColumn(config.itemNoColumn, config.itemNoCaption, c.width);
    }
    DBGridEh1->setFrozenColumns(2);
    DBGridEh1->setItemDelegate(new DisabledGoodsDelegate(DBGridEh1));
    sp_sp01_frm1 = addGoodsView(split, Panel99);
    qv::setPaneWidths(split, {185, 0, 315});
    lay->addWidget(split, 1);

    connect(SpeedButton1, &QToolButton::clicked, this, &LinkRegisterWindow::SpeedButton1Click);
    connect(SpeedButton55, &QToolButton::clicked, this, &LinkRegisterWindow::SpeedButton55Click);
    connect(SpeedButton2, &QToolButton::clicked, this, &LinkRegisterWindow::SpeedButton2Click);
    connect(SpeedButton3, &QToolButton::clicked, this, &LinkRegisterWindow::SpeedButton3Click);
    connect(SpeedButton5, &QToolButton::clicked, this, &LinkRegisterWindow::SpeedButton5Click);
    connect(SpeedButton82, &QToolButton::clicked, this, &LinkRegisterWindow::SpeedButton82Click);
    connect(SpeedButton_wgl, &QToolButton::clicked, this, &LinkRegisterWindow::SpeedButton_wglClick);
    connect(SpeedButton6, &QToolButton::clicked, this, &LinkRegisterWindow::SpeedButton6Click);
    connect(SpeedButton20, &QToolButton::clicked, this, &LinkRegisterWindow::SpeedButton20Click);
    connect(CheckBox1, &QCheckBox::clicked, this, &LinkRegisterWindow::CheckBox1Click);
    connect(TreeView1, &QTreeView::doubleClicked, this, [this](const QModelIndex &) { TreeView1DblClick(); });
    connect(DBGridEh1, &qv::DataGrid::doubleClickedRow, this, [this](int) { SpeedButton55Click(); });
    // Enter chooses the current link just as a double click does, and Escape closes. Both events
    // are accepted here, so they do not travel on to the dialog's own key handling and act a
    // second time.
    connect(DBGridEh1, &qv::DataGrid::keyDown, this, [this](QKeyEvent *e) {
        if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
            e->accept();
            SpeedButton55Click();
        } else if (e->key() == Qt::Key_Escape) {
            e->accept();
            reject();
        }
    });
    // Enter in a search box searches (and must not reach the dialog's default button).
    for (QLineEdit *e : {Edit1, Edit2, Edit3, Edit4})
        connect(e, &QLineEdit::returnPressed, this, &LinkRegisterWindow::SpeedButton20Click);
    // Two signals lead to the same handler, so the goods view follows a move within the list as
    // well as a list that was read again.
    connect(&ADOQuery1, &qv::Dataset::currentChanged, this, [this](int) { currentGoodsChanged(); });
    connect(&ADOQuery1, &qv::Dataset::reset, this, [this] { currentGoodsChanged(); });

    // A dialog that is not shown yet cannot be closed from its constructor. The zero timer fires
    // once an event loop runs, which is the one of the modal showing, and rejects the window then.
    if (!FormCreate())
        QTimer::singleShot(0, this, &QDialog::reject);
}

LinkRegisterWindow::~LinkRegisterWindow()
{
    qv::cutChildLinks(this); // its children's handlers end first (docs/window-rules.md)
    // The query dialog is a child that points to ADOQuery1. Members are destroyed before the
    // QDialog base deletes its children, so the dialog has to go here, while the dataset still
    // exists.
    delete m_find.data();
}

LinkQueryDialog *LinkRegisterWindow::queryDialog() const { return m_find; }

void LinkRegisterWindow::done(int r)
{
    // m_find is a QPointer and turns null with this delete, which is how SpeedButton5Click() knows
    // that it must create a new dialog.
    delete m_find.data();
    QDialog::done(r);
}

// Prepares the grid in a fixed order: the special-attribute columns and number formats come first,
// then the saved layout is applied to the full set of columns, and the data is read last. Both
// failure paths have shown their message before returning false, so the constructor only has to
// close the window.
bool LinkRegisterWindow::FormCreate()
{
    // The operator kAdminOperator keeps both buttons whatever rights are stored; for the others
    // each button depends on its own right. Hiding the button is the one place here where these
    // rights are tested.
    if (cur_user.czybh != kAdminOperator) {
        SpeedButton2->setVisible(has_right(cur_user.czyqx, m_config.addRight));
        SpeedButton3->setVisible(has_right(cur_user.czyqx, m_config.changeRight));
    }
    // A missing entry reads as "1", so 连续选择 starts ticked; a stored value other than "1" leaves it
    // unticked.
    CheckBox1->setChecked(qv::readIni(qv::dataFile(kOptionsFile), m_config.iniSection, QStringLiteral("bs"),
                                      QStringLiteral("1"))
                          == QLatin1String("1"));
    add_tssx_columns(QStringLiteral("sp"), &ADOQuery1, DBGridEh1, QStringLiteral("N"), QStringLiteral("Z"));
    set_field_formats(&ADOQuery1, QStringLiteral("dj"), QStringLiteral("spcbj,spjj,spbj,spzdbj,sppfj,spsj,spdj"));
    set_field_formats(&ADOQuery1, QStringLiteral("common"), QStringLiteral("spzk"));
    if (!load_grid_layout(m_config.windowName, DBGridEh1, false)) {
        qv::showInfo(kGridLayoutLoadError, this);
        return false;
    }
    // currentGoodsChanged() tests the same setting, so a hidden goods view is not filled either.
    Panel99->setVisible(cur_sz.spxjl != 0);
    try {
        reload(partnerWhere(m_config, wldwbh), true);
        QSqlQuery q = qv::exec(qv::conn(), kSqlCategories);
        QList<qv::CodeTreeRow> rows;
        while (q.next())
            rows.append({q.value(0).toString(), q.value(1).toString()});
        load_code_tree(QStringLiteral("商品分类信息"), rows, treeModel);
        // The first top node becomes current before the tree is used, because TreeView1DblClick()
        // works from the current index.
        if (treeModel.rowCount() > 0)
            TreeView1->setCurrentIndex(treeModel.index(0, 0));
        TreeView1->expandAll();
        setup_grid(DBGridEh1, QString(), QStringLiteral("ado"), true);
        add_count_footer(DBGridEh1, false);
    } catch (const std::exception &e) {
        qv::showInfo(qv::failureText(e, kLoadError), this);
        return false;
    }
    return true;
}

void LinkRegisterWindow::FormShow()
{
    qv::fitToScreen(this);
}

int LinkRegisterWindow::run()
{
    FormShow();
    return qv::showModal(this);
}

int LinkRegisterWindow::run(const qv::docs::PickTarget &target)
{
    // The target is stored before the window is shown and stays set after it closes, until the
    // next opening or setTarget() replaces it.
    m_target = target;
    return run();
}

void LinkRegisterWindow::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    Edit2->setFocus();
}

bool LinkRegisterWindow::loadPartner(const QString &partner)
{
    // The same partner counts as loaded while the query is open. A list that a failure has closed
    // is read again.
    if (partner == wldwbh && ADOQuery1.isOpen())
        return false;
    wldwbh = partner;
    reload(partnerWhere(m_config, wldwbh), true);
    return true;
}

void LinkRegisterWindow::reload(const qv::SqlWhere &where, bool top100)
{
    // Statement text and parameter values come from the same condition object and must stay
    // together. A database failure is not caught here; each caller decides how to report it.
    ADOQuery1.open(qv::conn(), linkListSql(m_config, where, top100), where.params());
}

void LinkRegisterWindow::currentGoodsChanged()
{
    if (cur_sz.spxjl == 0)
        return;
    // A closed or empty list gives an empty goods number, which is passed on so that the view is
    // told about it instead of keeping the goods of the former list.
    const QString spbh = ADOQuery1.isOpen() && !ADOQuery1.isEmpty() ? ADOQuery1.str(QStringLiteral("spbh")) : QString();
    sp_sp01_frm1->setGoods(spbh);
}

void LinkRegisterWindow::reloadAll(const qv::SqlWhere &where, const qv::OnFailure &failure)
{
    // After a failure the list is closed, so that the rows of the previous query cannot be
    // mistaken for the result of this one. No limit applies here, unlike the first load with its
    // 100 links.
    if (!qv::runReporting(this, failure, [&] { reload(where, false); }))
        ADOQuery1.close();
}

// 全部 and the tree catch nothing (the error display); the search says
// "查询过程中出现错误!"
void LinkRegisterWindow::SpeedButton1Click()
{
    reloadAll(partnerWhere(m_config, wldwbh), qv::OnFailure::errorDisplay());
}

void LinkRegisterWindow::SpeedButton20Click()
{
    // The search starts from the partner's condition and narrows it, so it cannot reach another
    // partner's links. The goods number and name are looked up in the joined goods table (hh), the
    // article number in the link table (b).
    qv::SqlWhere where = partnerWhere(m_config, wldwbh);
    where.contains(QStringLiteral("hh.spbh"), Edit1->text());
    where.contains(QStringLiteral("hh.spmc"), Edit2->text());
    barcodeCondition(where, QStringLiteral("hh."), Edit3->text());
    where.contains(QStringLiteral("b.") + m_config.itemNoColumn, Edit4->text());
    reloadAll(where, qv::OnFailure::message(kSearchError));
}

void LinkRegisterWindow::TreeView1DblClick()
{
    const QModelIndex index = TreeView1->currentIndex();
    const QString code = index.isValid() ? index.data(qv::kTreeCodeRole).toString() : QString();
    qv::SqlWhere where = partnerWhere(m_config, wldwbh);
    // The root stands for all categories and adds no condition. Another node is matched by the
    // start of its code, so "01" also finds goods filed under "0102".
    if (code != qv::kTreeRootCode)
        where.startsWith(QStringLiteral("hh.spflbh"), code);
    reloadAll(where, qv::OnFailure::errorDisplay());
}

void LinkRegisterWindow::SpeedButton5Click()
{
    if (sp_main_frm)
        sp_main_frm->tssx_bs = QStringLiteral("sp");
    if (!m_find)
        m_find = m_config.newQueryDialog(this);
    // Partner and dataset are handed over at each opening, not just on creation, because the
    // dialog may be reused while it exists and its queries must filter on the partner held now.
    m_find->wldwbh = wldwbh;
    m_find->ADOQuery_gd_temp = &ADOQuery1;
    qv::showModal(m_find);
}

void LinkRegisterWindow::openEdit(const QString &lx)
{
    // A new dialog is made for each call. Its mode (lx) and the list have to be set before
    // FormShow(), since the dialog reads the link to edit from the current row of
    // ADOQuery_gd_temp.
    LinkEditDialog *w = m_config.newEditDialog(wldwbh, this);
    w->lx = lx;
    w->ADOQuery_gd_temp = &ADOQuery1;
    w->FormShow();
    qv::showModal(w);
    delete w;
}

void LinkRegisterWindow::SpeedButton2Click()
{
    openEdit(QStringLiteral("add"));
    try {
        // The list is read again however the dialog ended, because its result does not tell
        // whether links were saved before it was closed. If that fails, the list is closed rather
        // than left showing old rows.
        ADOQuery1.refresh();
    } catch (const std::exception &e) {
        ADOQuery1.close();
        qv::showInfo(qv::failureText(e, kLoadError), this);
    }
}

void LinkRegisterWindow::SpeedButton3Click()
{
    if (ADOQuery1.isEmpty()) {
        qv::showInfo(QStringLiteral("没有数据!"), this);
        return;
    }
    openEdit(QStringLiteral("update"));
    try {
        ADOQuery1.refresh();
    } catch (const std::exception &e) {
        ADOQuery1.close();
        qv::showInfo(qv::failureText(e, kLoadError), this);
    }
}

void LinkRegisterWindow::SpeedButton82Click()
{
    if (ADOQuery1.isEmpty()) {
        qv::showInfo(QStringLiteral("没有数据!"), this);
        return;
    }
    // Viewing changes nothing, so no refresh follows, in contrast to 添加 and 修改.
    openEdit(QStringLiteral("look"));
}

void LinkRegisterWindow::SpeedButton_wglClick() { show_grid_columns(DBGridEh1, m_config.windowName, windowTitle()); }

void LinkRegisterWindow::SpeedButton6Click() { reject(); }

void LinkRegisterWindow::CheckBox1Click()
{
    // Stored as "1" or "0", the form FormCreate() compares with. The clicked signal is raised by
    // the operator and not by setChecked(), so restoring the box does not write the file.
    qv::writeIni(qv::dataFile(kOptionsFile), m_config.iniSection, QStringLiteral("bs"),
                 CheckBox1->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
}

void LinkRegisterWindow::SpeedButton55Click()
{
    if (!ADOQuery1.isOpen() || ADOQuery1.isEmpty()) {
        qv::showInfo(QStringLiteral("没有选中数据!"), this);
        return;
    }
    // Checked before the mode, so a disabled goods is refused even when the window was opened
    // without a document.
    if (ADOQuery1.str(QStringLiteral("spty")) == QLatin1String("Y")) {
        qv::showInfo(QStringLiteral("此商品信息已停用!"), this);
        return;
    }
    const int mode = m_target.mode;
    // Other modes, such as 0 for a window opened as plain register, write no line and go straight
    // to the closing test below.
    if (mode == 1 || mode == 2) {
        // A link's own price (discount 1) and trading unit go before the goods' own.
        qv::goods::GoodsLineRule rule;
        rule.attributes = QStringLiteral("sp");
        rule.ownPriceField = QStringLiteral("spdj");
        rule.unitField = QStringLiteral("jydw");
        rule.itemNoField = m_config.itemNoColumn;
        // After a failed line the window stays open, even with 连续选择 unticked, so the operator can
        // choose again.
        if (writeGoodsLine(m_target, ADOQuery1, rule, this) == qv::goods::GoodsLineResult::Failed)
            return;
    }
    // With 连续选择 ticked the window stays open: three goods chosen one after the other give three
    // lines in one showing. Unticked, the first choice closes it with the accepted result.
    if (!CheckBox1->isHidden() && !CheckBox1->isChecked())
        accept();
}

// --- the document windows' side ----------------------------------------------------

int runLinkPicker(const LinkRegisterConfig &config, QPointer<LinkRegisterWindow> &instance,
                  const LinkPickerCall &call, QWidget *parent)
{
    const qv::docs::PickTarget &target = call.target;
    // A line still being edited is posted first, even when the call is refused below for an empty
    // partner. It stands outside the guarded part, so a failure to post is not dropped.
    if (target.lines && target.lines->isEditing())
        target.lines->post();
    if (target.partner.isEmpty()) {
        qv::showInfo(call.emptyPartnerMessage.isEmpty() ? config.emptyPartner : call.emptyPartnerMessage, parent);
        return 0;
    }
    int result = 0;
    // the picker writes the partner's article numbers itself
    partner_filter.wldwlh = QStringLiteral("N");
    // a failure of the picker (its list read again, its showing) is dropped:
    // the lines it already wrote stay
    qv::runReporting(parent, qv::OnFailure::ignored(), [&] {
        // An existing window is refilled only for a different partner. A new one loads its links
        // in the constructor and needs no loadPartner(). The QPointer is null again if the window
        // was deleted in the meantime, and a new one is then made.
        if (instance && instance->wldwbh != target.partner)
            instance->loadPartner(target.partner);
        if (!instance)
            instance = config.newWindow(target.partner);
        result = instance->run(target);
    });
    // Reached after a failure as well, because the guarded call above drops it; the setting must
    // not stay at "N" once the picker is done.
    partner_filter.wldwlh = QStringLiteral("Y");
    return result;
}

int runLinkPicker(const LinkRegisterConfig &config, const LinkPickerCall &call, QWidget *parent)
{
    // config.shared is null by default and is dereferenced here, so this form requires a
    // configuration that names its shared instance.
    return runLinkPicker(config, *config.shared, call, parent);
}

void freeLinkPicker(QPointer<LinkRegisterWindow> &instance)
{
    // Deleting a null pointer does nothing, so a picker that was not opened can be freed too. The
    // next runLinkPicker() call creates the window again.
    delete instance.data();
    instance = nullptr;
}

void freeLinkPickers()
{
    freeLinkPicker(*LinkRegisterConfig::supplier().shared);
    freeLinkPicker(*LinkRegisterConfig::customer().shared);
}

} // namespace qv::goods
