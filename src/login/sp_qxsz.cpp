/*
 * Edits the rights of operators (page one) and of roles (page two) as trees of ticks, each kept as
 * one text in sp_czyb or sp_jsqxb. FormCreate loads the same catalogue into three trees and fills
 * the two lists; from then on a move in a list shows the rights of its current row. Editing mode
 * locks the list and lets the ticks change until they are saved or cancelled. m_shownOperator and
 * m_shownRole remember whose rights the trees show, and clearing them forces a fresh read. A role
 * serves as a template: its ticks are copied into the operator's tree and saved as the operator's
 * own.
 */
#include "login/sp_qxsz.h"

#include "login/sp_jsadd.h"
#include "login/sp_mmxg03.h"
#include "platform/core/messages.h"
#include "platform/db/db.h"
#include "platform/ui/tool_button.h"
#include "shell/cur_sz.h"
#include "shell/query_helpers.h"
#include "shell/sp_grid_public.h"
#include "shell/sp_register_browser.h"
#include "shell/sp_rights.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QSqlQuery>
#include <QStandardItemModel>
#include <QStyle>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>

Tsp_qxsz_frm *sp_qxsz_frm = nullptr;
// Starts empty; SpeedButton1Click does nothing until a factory is assigned.
std::function<qv::RegisterPicker *(Tsp_qxsz_frm *)> Tsp_qxsz_frm::createStaffPicker;

namespace {

const QString kFormName = QStringLiteral("sp_qxsz_frm");
const QString kCaption = QStringLiteral("权限设置");
const QString kAdminRole = QStringLiteral("管理员");

// The window's statements.
const QString kSqlOperators =
    QStringLiteral("select czybh, czyxm from sp_czyb where czybh <> '00000' order by czyxm, czybh");
// The administrator role is left out because FormCreate puts it first by hand; otherwise a stored
// row of that name would appear twice.
const QString kSqlRoles = QStringLiteral("select jsmc from sp_jsqxb where jsmc <> '管理员' order by jsmc");
// FormCreate reads the columns by position, so this statement and the one without pictures must
// keep the same column order.
const QString kSqlCatalogue = QStringLiteral("select pxbh, qxbh, qxmc from sp_xtqxb order by px");
// Without goods pictures the exports with pictures go and the one without is "导出".
const QString kSqlCatalogueNoPictures = QStringLiteral(
    "select pxbh, qxbh, (case when qxmc like '%导出(无默认图)%' then '导出' else qxmc end) as qxmc"
    " from sp_xtqxb where qxmc not like '%(有默认图)%' order by px");
const QString kSqlOperatorRights = QStringLiteral("select czyqx from sp_czyb where czybh = :czybh limit 1");
const QString kSqlRoleRights = QStringLiteral("select jsqx from sp_jsqxb where jsmc = :jsmc limit 1");
const QString kSqlDeleteOperator = QStringLiteral("delete from sp_czyb where czybh = :czybh");
const QString kSqlDeleteRole = QStringLiteral("delete from sp_jsqxb where jsmc = :jsmc");
const QString kSqlSaveOperator = QStringLiteral("update sp_czyb set czyqx = :czyqx where czybh = :czybh");
const QString kSqlSaveRole = QStringLiteral("update sp_jsqxb set jsqx = :jsqx where jsmc = :jsmc");

const QString kMsgNothingToChange = QStringLiteral("没有要修改的数据!");
const QString kMsgNothingToDelete = QStringLiteral("没有要删除的数据!");
const QString kMsgAdminNotChanged = QStringLiteral("管理员不能被修改!");
const QString kMsgAdminNotDeleted = QStringLiteral("管理员不能被删除!");
const QString kAskSave = QStringLiteral("是否真的要保存?");
// A row deleted on another workstation while it was being edited.
const QString kMsgOperatorGone = QStringLiteral("没有这个操作员编号!");
const QString kMsgRoleGone = QStringLiteral("没有这个角色!");

// Visits the node before its children, from top to bottom. RightsTreeView::load collects its node
// list this way, which fixes the order of the saved text.
template <typename F>
void forEachNode(QStandardItem *node, const F &f)
{
    f(node);
    for (int r = 0; r < node->rowCount(); ++r)
        forEachNode(node->child(r), f);
}

// Works from the leaves upwards: a leaf keeps its own state, and a parent gets its state from its
// children after they have been settled. With three children, 3 ticked give ticked, 3 unticked
// give unticked, and 2 ticked with 1 unticked give partly ticked. A partly ticked child adds to
// neither count, so its parent is partly ticked too.
Qt::CheckState settle(QStandardItem *node)
{
    if (node->rowCount() == 0)
        return node->checkState();
    int ticked = 0, unticked = 0;
    for (int r = 0; r < node->rowCount(); ++r) {
        const Qt::CheckState s = settle(node->child(r));
        ticked += s == Qt::Checked;
        unticked += s == Qt::Unchecked;
    }
    const int n = node->rowCount();
    node->setCheckState(ticked == n ? Qt::Checked : unticked == n ? Qt::Unchecked : Qt::PartiallyChecked);
    return node->checkState();
}

} // namespace

// --- rights trees --------------------------------------------------------------

namespace qv::login {

RightsTreeView::RightsTreeView(QWidget *parent) : QTreeView(parent), m_model(new QStandardItemModel(this))
{
    setModel(m_model);
    header()->hide();
    setEditTriggers(QAbstractItemView::NoEditTriggers);
}

void RightsTreeView::load(const QList<qv::RightsTreeRow> &rows)
{
    // Clearing the model deletes its items, so the pointers in m_nodes must be dropped together
    // with them.
    m_model->clear();
    m_nodes.clear();
    load_rights_tree(rows, *m_model);
    for (int r = 0; r < m_model->rowCount(); ++r)
        forEachNode(m_model->item(r), [this](QStandardItem *n) {
            // ticks change only through the window's handlers
            n->setFlags(n->flags() & ~Qt::ItemIsUserCheckable);
            m_nodes << n;
        });
}

// Sets parents and leaves alike, so the tree stays consistent without a later refresh of the
// parents.
void RightsTreeView::setAll(Qt::CheckState state)
{
    for (QStandardItem *n : m_nodes)
        n->setCheckState(state);
}

// Reports a left press on the check box through stateClicked and leaves the ticks alone; the
// window decides whether the press may change them. Presses elsewhere on the row only select or
// expand as usual.
void RightsTreeView::mousePressEvent(QMouseEvent *event)
{
    const QPoint at = event->position().toPoint();
    const QModelIndex index = indexAt(at);
    if (event->button() == Qt::LeftButton && index.isValid()) {
        QStyleOptionViewItem opt;
        initViewItemOption(&opt);
        opt.rect = visualRect(index);
        opt.index = index;
        // The option filled by the view knows nothing of this item's check box; without this
        // feature the style would return no rectangle for it and no press would ever hit.
        opt.features |= QStyleOptionViewItem::HasCheckIndicator;
        const QRect box = style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &opt, this);
        if (box.contains(at)) {
            // The base class runs first, so the row is already current when the window handles the
            // signal. It does not toggle the tick itself, because load took the user-checkable
            // flag off the nodes.
            QTreeView::mousePressEvent(event);
            emit stateClicked(m_model->itemFromIndex(index));
            return;
        }
    }
    QTreeView::mousePressEvent(event);
}

// These digits are part of the stored text, and apply_rights_string reads them back, so changing
// one would alter the meaning of rights already saved.
QChar stateDigit(Qt::CheckState state)
{
    switch (state) {
    case Qt::Checked:
        return QLatin1Char('2');
    case Qt::PartiallyChecked:
        return QLatin1Char('3');
    default:
        return QLatin1Char('1');
    }
}

// Writes every node, parents included, as code, underscore, digit and slash. A node A1 that is
// partly ticked followed by a ticked B1 gives "A1_3/B1_2/".
QString rights_string(const QList<QStandardItem *> &nodes)
{
    QString out;
    for (const QStandardItem *n : nodes)
        out += n->data(qv::kTreeCodeRole).toString() + QLatin1Char('_') + stateDigit(n->checkState()) +
               QLatin1Char('/');
    return out;
}

// Reverses rights_string by searching the text for each node's code, so the order of the entries
// does not matter and codes without a node are ignored.
void apply_rights_string(const QList<QStandardItem *> &nodes, const QString &rights)
{
    for (QStandardItem *n : nodes) {
        const QString code = n->data(qv::kTreeCodeRole).toString();
        // An empty code would be found at position 0, so it is treated as not found.
        const qsizetype p = code.isEmpty() ? -1 : rights.indexOf(code);
        // Skips the code and the underscore. In "A1_3/B1_2/" the code B1 is found at 5, so its
        // digit is at 5 + 2 + 1 = 8, the "2".
        const qsizetype digit = p + code.size() + 1;
        // Stays in force when the code is not in the text, the text ends before the digit, or the
        // digit is neither 2 nor 3. A right added to the catalogue after the last save therefore
        // shows unticked.
        Qt::CheckState state = Qt::Unchecked;
        if (p >= 0 && digit < rights.size()) {
            if (rights.at(digit) == QLatin1Char('2'))
                state = Qt::Checked;
            else if (rights.at(digit) == QLatin1Char('3'))
                state = Qt::PartiallyChecked;
        }
        n->setCheckState(state);
    }
    // Parents are worked out again from their leaves, which overrides their stored digits. A group
    // saved as fully ticked shows as partly ticked once the catalogue has a new right in it.
    if (!nodes.isEmpty() && nodes.first()->model())
        refresh_parent_states(*nodes.first()->model());
}

} // namespace qv::login

void refresh_parent_states(QStandardItemModel &tree)
{
    for (int r = 0; r < tree.rowCount(); ++r)
        settle(tree.item(r));
}

// Includes the node itself but not its ancestors; the caller updates those afterwards with
// tick_ancestors or untick_ancestors.
void set_subtree_state(QStandardItem *node, Qt::CheckState state)
{
    forEachNode(node, [state](QStandardItem *n) { n->setCheckState(state); });
}

// Call it after the node has been ticked. It climbs from the parent to the root, and looking at
// direct children is enough because each level is set before the one above it is examined. An
// ancestor never ends unticked here: with one of three children ticked it becomes partly ticked,
// with all three ticked.
void tick_ancestors(QStandardItem *node)
{
    for (QStandardItem *p = node->parent(); p; p = p->parent()) {
        bool all = true;
        for (int r = 0; r < p->rowCount(); ++r)
            all = all && p->child(r)->checkState() == Qt::Checked;
        p->setCheckState(all ? Qt::Checked : Qt::PartiallyChecked);
    }
}

// The counterpart for a node just unticked: an ancestor can no longer be fully ticked, so it is
// partly ticked while some direct child still has a tick of either kind, and unticked otherwise.
void untick_ancestors(QStandardItem *node)
{
    for (QStandardItem *p = node->parent(); p; p = p->parent()) {
        bool any = false;
        for (int r = 0; r < p->rowCount(); ++r)
            any = any || p->child(r)->checkState() != Qt::Unchecked;
        p->setCheckState(any ? Qt::PartiallyChecked : Qt::Unchecked);
    }
}

// --- the window ------------------------------------------------------------------

using qv::login::RightsTreeView;

Tsp_qxsz_frm::Tsp_qxsz_frm()
    : MdiChild(kFormName, kCaption), PageControl1(new QTabWidget(body())), ClientDataSet1(new qv::Dataset(this)),
      ClientDataSet2(new qv::Dataset(this))
{
    using qv::toolButton;
    auto *page1 = new QWidget;
    page1->setObjectName(QStringLiteral("TabSheet1"));
    auto *page2 = new QWidget;
    page2->setObjectName(QStringLiteral("TabSheet2"));
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    PageControl1->addTab(page1, QStringLiteral("     操作员权限设置     "));
    PageControl1->addTab(page2, QStringLiteral("     角色权限设置     "));

    // Holds a reference to the member pointer, so makeBar can store the button it creates straight
    // into the window's own field.
    struct Button {
        QToolButton *&b;
        const char *name;
        const char *caption;
        void (Tsp_qxsz_frm::*click)();
    };
    auto makeBar = [this](QWidget *page, std::initializer_list<Button> buttons) {
        auto *bar = new QHBoxLayout;
        for (const Button &d : buttons) {
            d.b = qv::toolBarButton(page, QString::fromLatin1(d.name), QString::fromUtf8(d.caption));
            // A null handler marks the exit button, which closes the window.
            if (d.click)
                connect(d.b, &QToolButton::clicked, this, d.click);
            else
                connect(d.b, &QToolButton::clicked, this, &QWidget::close);
            bar->addWidget(d.b);
        }
        bar->addStretch();
        return bar;
    };
    QHBoxLayout *bar1 = makeBar(page1, {
                                           {SpeedButton1, "SpeedButton1", "添加&N", &Tsp_qxsz_frm::SpeedButton1Click},
                                           {SpeedButton2, "SpeedButton2", "修改&E", &Tsp_qxsz_frm::SpeedButton2Click},
                                           {SpeedButton3, "SpeedButton3", "删除&D", &Tsp_qxsz_frm::SpeedButton3Click},
                                           {SpeedButton4, "SpeedButton4", "保存&S", &Tsp_qxsz_frm::SpeedButton4Click},
                                           {SpeedButton5, "SpeedButton5", "取消&C", &Tsp_qxsz_frm::SpeedButton5Click},
                                           {SpeedButton7, "SpeedButton7", "全选&T", &Tsp_qxsz_frm::SpeedButton7Click},
                                           {SpeedButton8, "SpeedButton8", "全空&W", &Tsp_qxsz_frm::SpeedButton8Click},
                                           {SpeedButton21, "SpeedButton21", "修改密码&T",
                                            &Tsp_qxsz_frm::SpeedButton21Click},
                                           {SpeedButton9, "SpeedButton9", "展开&R", &Tsp_qxsz_frm::SpeedButton9Click},
                                           {SpeedButton10, "SpeedButton10", "收缩&M",
                                            &Tsp_qxsz_frm::SpeedButton10Click},
                                           {SpeedButton_help, "SpeedButton_help", "帮助&K",
                                            &Tsp_qxsz_frm::SpeedButton_helpClick},
                                           {SpeedButton11, "SpeedButton11", "退出&Q", nullptr},
                                       });
    QHBoxLayout *bar2 = makeBar(page2, {
                                           {SpeedButton31, "SpeedButton31", "添加&N", &Tsp_qxsz_frm::SpeedButton31Click},
                                           {SpeedButton32, "SpeedButton32", "修改&E", &Tsp_qxsz_frm::SpeedButton32Click},
                                           {SpeedButton33, "SpeedButton33", "删除&D", &Tsp_qxsz_frm::SpeedButton33Click},
                                           {SpeedButton34, "SpeedButton34", "保存&S", &Tsp_qxsz_frm::SpeedButton34Click},
                                           {SpeedButton35, "SpeedButton35", "取消&C", &Tsp_qxsz_frm::SpeedButton35Click},
                                           {SpeedButton37, "SpeedButton37", "全选&T", &Tsp_qxsz_frm::SpeedButton37Click},
                                           {SpeedButton38, "SpeedButton38", "全空&W", &Tsp_qxsz_frm::SpeedButton38Click},
                                           {SpeedButton39, "SpeedButton39", "展开&R", &Tsp_qxsz_frm::SpeedButton39Click},
                                           {SpeedButton40, "SpeedButton40", "收缩&M",
                                            &Tsp_qxsz_frm::SpeedButton40Click},
                                           {SpeedButton17, "SpeedButton17", "帮助&K",
                                            &Tsp_qxsz_frm::SpeedButton_helpClick},
                                           {SpeedButton41, "SpeedButton41", "退出&Q", nullptr},
                                       });
    SpeedButton6 = toolButton(page1, QStringLiteral("SpeedButton6"), QStringLiteral("分配"));
    connect(SpeedButton6, &QToolButton::clicked, this, &Tsp_qxsz_frm::SpeedButton6Click);

    // datasets and grids
    ClientDataSet1->setObjectName(QStringLiteral("ClientDataSet1"));
    ClientDataSet1->addField(QStringLiteral("czybh"), qv::FieldType::String, QStringLiteral("操作员编号"), 100);
    ClientDataSet1->addField(QStringLiteral("czyxm"), qv::FieldType::String, QStringLiteral("操作员姓名"), 100);
    ClientDataSet2->setObjectName(QStringLiteral("ClientDataSet2"));
    ClientDataSet2->addField(QStringLiteral("jsmc"), qv::FieldType::String, QStringLiteral("角色名称"), 100);
    auto makeGrid = [](QWidget *page, const char *name, qv::Dataset *ds) {
        auto *g = new qv::DataGrid(page);
        g->setObjectName(QString::fromLatin1(name));
        g->setDataset(ds);
        g->setReadOnly(true);
        g->setRowSelect(true);
        return g;
    };
    DBGridEh1 = makeGrid(page1, "DBGridEh1", ClientDataSet1);
    DBGridEh1->addColumn(QStringLiteral("czybh"), QStringLiteral("操作员编号"), 70);
    DBGridEh1->addColumn(QStringLiteral("czyxm"), QStringLiteral("操作员姓名"), 100);
    // Both role grids use ClientDataSet2, so a move in one moves the other and changes the trees
    // of both pages.
    DBGridEh2 = makeGrid(page1, "DBGridEh2", ClientDataSet2);
    DBGridEh2->addColumn(QStringLiteral("jsmc"), QStringLiteral("角色名称"), 170);
    DBGridEh3 = makeGrid(page2, "DBGridEh3", ClientDataSet2);
    DBGridEh3->addColumn(QStringLiteral("jsmc"), QStringLiteral("角色名称"), 170);

    auto makeTree = [this](QWidget *page, const char *name) {
        auto *t = new RightsTreeView(page);
        t->setObjectName(QString::fromLatin1(name));
        closeOnEscape(t);
        return t;
    };
    TreeView2 = makeTree(page1, "TreeView2");
    TreeView4 = makeTree(page1, "TreeView4");
    TreeView6 = makeTree(page2, "TreeView6");
    // TreeView4 is left unconnected: the role tree on page one only displays, and roles are edited
    // in TreeView6 on page two.
    connect(TreeView2, &RightsTreeView::stateClicked, this, &Tsp_qxsz_frm::TreeView2MouseDown);
    connect(TreeView6, &RightsTreeView::stateClicked, this, &Tsp_qxsz_frm::TreeView6MouseDown);

    // page one: operators and roles on the left, the operator's and the role's trees on the right
    auto *left1 = new QVBoxLayout;
    left1->addWidget(DBGridEh1, 3);
    left1->addWidget(SpeedButton6);
    left1->addWidget(DBGridEh2, 2);
    auto *opTree = new QVBoxLayout;
    opTree->addWidget(new QLabel(QStringLiteral("操作员权限列表"), page1));
    opTree->addWidget(TreeView2);
    auto *roleTree = new QVBoxLayout;
    roleTree->addWidget(new QLabel(QStringLiteral("角色权限列表"), page1));
    roleTree->addWidget(TreeView4);
    auto *panes1 = new QHBoxLayout;
    panes1->addLayout(left1, 1);
    panes1->addLayout(opTree, 1);
    panes1->addLayout(roleTree, 1);
    auto *lay1 = new QVBoxLayout(page1);
    lay1->addLayout(bar1);
    lay1->addLayout(panes1);

    auto *panes2 = new QHBoxLayout;
    panes2->addWidget(DBGridEh3, 1);
    panes2->addWidget(TreeView6, 2);
    auto *lay2 = new QVBoxLayout(page2);
    lay2->addLayout(bar2);
    lay2->addLayout(panes2);

    auto *lay = new QVBoxLayout(body());
    lay->setContentsMargins(0, 0, 0, 0);
    lay->addWidget(PageControl1);

    // Must come last, since it uses the grids, trees and buttons built above.
    FormCreate();
}

Tsp_qxsz_frm::~Tsp_qxsz_frm()
{
    if (sp_qxsz_frm == this)
        sp_qxsz_frm = nullptr;
}

// The order matters: trees, then lists, then the dataset events, then the first display. Were the
// events set before the lists are filled, the rows appended here would trigger rights queries of
// their own.
void Tsp_qxsz_frm::FormCreate()
{
    PageControl1->setCurrentIndex(0);
    setup_grid(DBGridEh1, QString(), QStringLiteral("cli"), true);
    setup_grid(DBGridEh2, QString(), QStringLiteral("cli"), true);
    setup_grid(DBGridEh3, QString(), QStringLiteral("cli"), true);
    add_count_footer(DBGridEh1, false);
    add_count_footer(DBGridEh2, false);
    add_count_footer(DBGridEh3, false);

    QSqlDatabase db = qv::conn(qv::kConnAccountSet);
    // the trees first, so that the first display of each list finds them
    QList<qv::RightsTreeRow> rows;
    // Both statements return the same three columns; the setting decides only which export entries
    // appear and under which name.
    QSqlQuery q = qv::exec(db, cur_sz.sptp != 0 ? kSqlCatalogue : kSqlCatalogueNoPictures);
    while (q.next())
        rows.append({q.value(0).toString(), q.value(2).toString(), q.value(1).toString()});
    // All three trees get the same rows and so the same node order, which SpeedButton6Click relies
    // on when it copies ticks by position.
    for (RightsTreeView *t : {TreeView2, TreeView4, TreeView6})
        t->load(rows);

    ClientDataSet1->disableControls();
    ClientDataSet1->createDataset();
    auto addOperator = [this](const QString &czybh, const QString &czyxm) {
        ClientDataSet1->append();
        ClientDataSet1->setValue(QStringLiteral("czybh"), czybh);
        ClientDataSet1->setValue(QStringLiteral("czyxm"), czyxm);
        ClientDataSet1->post();
    };
    // Added by hand so that the administrator is the first row; the query leaves out 00000 and
    // sorts the rest by name.
    addOperator(kAdminOperator, kAdminRole);
    for (QSqlQuery o = qv::exec(db, kSqlOperators); o.next();)
        addOperator(o.value(0).toString(), o.value(1).toString());
    ClientDataSet1->first();
    ClientDataSet1->enableControls();

    ClientDataSet2->disableControls();
    ClientDataSet2->createDataset();
    auto addRole = [this](const QString &jsmc) {
        ClientDataSet2->append();
        ClientDataSet2->setValue(QStringLiteral("jsmc"), jsmc);
        ClientDataSet2->post();
    };
    addRole(kAdminRole);
    for (QSqlQuery r = qv::exec(db, kSqlRoles); r.next();)
        addRole(r.value(0).toString());
    ClientDataSet2->first();
    ClientDataSet2->enableControls();

    // the grids' data-change events: a move, and a posted row (a new operator or role)
    ClientDataSet1->afterScroll = [this](qv::Dataset &) { DataSource1DataChange(); };
    ClientDataSet1->afterPost = [this](qv::Dataset &) { DataSource1DataChange(); };
    // Inserting a row forgets whose rights are shown, so the post that follows loads them afresh.
    ClientDataSet1->onNewRecord = [this](qv::Dataset &) { ClientDataSet1AfterInsert(); };
    ClientDataSet2->afterScroll = [this](qv::Dataset &) { DataSource2DataChange(); };
    ClientDataSet2->afterPost = [this](qv::Dataset &) { DataSource2DataChange(); };
    ClientDataSet2->onNewRecord = [this](qv::Dataset &) { ClientDataSet2AfterInsert(); };

    setOperatorEditing(false);
    setRoleEditing(false);
    // The calls to first() ran before the events were set, so the rights of the first rows are
    // shown explicitly.
    DataSource1DataChange();
    DataSource2DataChange();
}

void Tsp_qxsz_frm::DataSource1DataChange()
{
    // An empty list passes an empty number, which clears the tree.
    const QString czybh = ClientDataSet1->isEmpty() ? QString() : ClientDataSet1->str(QStringLiteral("czybh"));
    show_operator_rights(czybh, TreeView2);
}

void Tsp_qxsz_frm::DataSource2DataChange()
{
    const QString jsmc = ClientDataSet2->isEmpty() ? QString() : ClientDataSet2->str(QStringLiteral("jsmc"));
    show_role_rights(jsmc, TreeView4, TreeView6);
}

void Tsp_qxsz_frm::ClientDataSet1AfterInsert() { m_shownOperator.clear(); }
void Tsp_qxsz_frm::ClientDataSet2AfterInsert() { m_shownRole.clear(); }

// Shows an operator's rights in the tree, reading them from the database only when the operator
// differs from the one already shown.
void Tsp_qxsz_frm::show_operator_rights(const QString &czybh, RightsTreeView *tree)
{
    if (czybh.isEmpty()) {
        tree->setAll(Qt::Unchecked);
        m_shownOperator.clear();
        return;
    }
    // Repeated events for the same row end here, which saves a query and keeps ticks being edited
    // from being overwritten. A caller that wants a reload must clear m_shownOperator first.
    if (czybh == m_shownOperator)
        return;
    // The administrator shows every right ticked, whatever its row holds; SpeedButton2Click in
    // turn refuses to edit it.
    if (czybh == kAdminOperator) {
        tree->setAll(Qt::Checked);
    } else {
        // A missing row or a NULL gives an empty text, and that unticks the whole tree.
        const QString rights =
            qv::scalar(qv::conn(qv::kConnAccountSet), kSqlOperatorRights, {{"czybh", czybh}}).toString();
        qv::login::apply_rights_string(tree->nodes(), rights);
    }
    // Set only after the load: if the query throws, the operator is not taken as shown and the
    // next event tries again.
    m_shownOperator = czybh;
}

// Works like show_operator_rights, but one remembered name covers two trees, so both must be
// filled together on every path.
void Tsp_qxsz_frm::show_role_rights(const QString &jsmc, RightsTreeView *tree4, RightsTreeView *tree6)
{
    if (jsmc.isEmpty()) {
        tree4->setAll(Qt::Unchecked);
        tree6->setAll(Qt::Unchecked);
        m_shownRole.clear();
        return;
    }
    if (jsmc == m_shownRole)
        return;
    if (jsmc == kAdminRole) {
        tree4->setAll(Qt::Checked);
        tree6->setAll(Qt::Checked);
    } else {
        // Read once and applied to both trees, so the two pages show the same state of the role.
        const QString rights = qv::scalar(qv::conn(qv::kConnAccountSet), kSqlRoleRights, {{"jsmc", jsmc}}).toString();
        qv::login::apply_rights_string(tree4->nodes(), rights);
        qv::login::apply_rights_string(tree6->nodes(), rights);
    }
    m_shownRole = jsmc;
}

namespace {
void clickNode(QStandardItem *node)
{
    if (!node)
        return;
    // A partly ticked node becomes ticked, so the first click on a mixed group grants all of it
    // and the second takes all of it away.
    const Qt::CheckState now = node->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked;
    // The subtree goes before the ancestors, because those derive their state from the node's new
    // one.
    set_subtree_state(node, now);
    if (now == Qt::Checked)
        tick_ancestors(node);
    else
        untick_ancestors(node);
}
} // namespace

void Tsp_qxsz_frm::TreeView2MouseDown(QStandardItem *node)
{
    // The save button is enabled only in editing mode and serves as the flag for it; outside that
    // mode clicks change nothing.
    if (SpeedButton4->isEnabled())
        clickNode(node);
}

void Tsp_qxsz_frm::TreeView6MouseDown(QStandardItem *node)
{
    if (SpeedButton34->isEnabled())
        clickNode(node);
}

// Locks the operator list while editing, because saving writes to its current row and a move would
// load other rights over the unsaved ticks. The role list DBGridEh2 is not touched here, so a role
// can still be picked for SpeedButton6.
void Tsp_qxsz_frm::setOperatorEditing(bool editing)
{
    for (QWidget *w : {static_cast<QWidget *>(SpeedButton1), static_cast<QWidget *>(SpeedButton2),
                       static_cast<QWidget *>(SpeedButton3), static_cast<QWidget *>(SpeedButton21),
                       static_cast<QWidget *>(DBGridEh1)})
        w->setEnabled(!editing);
    for (QToolButton *b : {SpeedButton4, SpeedButton5, SpeedButton6, SpeedButton7, SpeedButton8})
        b->setEnabled(editing);
}

// Both role grids are locked, not just the one on page two: they share a dataset, and a move in
// either would reload TreeView6 and lose the unsaved ticks.
void Tsp_qxsz_frm::setRoleEditing(bool editing)
{
    for (QWidget *w : {static_cast<QWidget *>(SpeedButton31), static_cast<QWidget *>(SpeedButton32),
                       static_cast<QWidget *>(SpeedButton33), static_cast<QWidget *>(DBGridEh2),
                       static_cast<QWidget *>(DBGridEh3)})
        w->setEnabled(!editing);
    for (QToolButton *b : {SpeedButton34, SpeedButton35, SpeedButton37, SpeedButton38})
        b->setEnabled(editing);
}

// --- page one: operators --------------------------------------------------------

void Tsp_qxsz_frm::SpeedButton1Click()
{
    if (!createStaffPicker)
        return;
    // Created on first use and kept for later ones; the factory may also return null, hence the
    // second test.
    if (!staffPicker)
        staffPicker = createStaffPicker(this);
    if (staffPicker)
        staffPicker->run();
}

void Tsp_qxsz_frm::SpeedButton2Click()
{
    if (ClientDataSet1->isEmpty()) {
        qv::showInfo(kMsgNothingToChange, this);
        return;
    }
    if (ClientDataSet1->str(QStringLiteral("czybh")) == kAdminOperator) {
        qv::showInfo(kMsgAdminNotChanged, this);
        return;
    }
    // Nothing is loaded here, since the tree already shows the rights of the current row; the mode
    // just allows changes to them.
    setOperatorEditing(true);
}

void Tsp_qxsz_frm::SpeedButton3Click()
{
    if (ClientDataSet1->isEmpty()) {
        qv::showInfo(kMsgNothingToDelete, this);
        return;
    }
    const QString czybh = ClientDataSet1->str(QStringLiteral("czybh"));
    if (czybh == kAdminOperator) {
        qv::showInfo(kMsgAdminNotDeleted, this);
        return;
    }
    if (!qv::askYesNo(QStringLiteral("是否真的要删除这个操作员?"), this))
        return;
    // The database goes first: if the delete throws, the operator stays in the list.
    qv::exec(qv::conn(qv::kConnAccountSet), kSqlDeleteOperator, {{"czybh", czybh}});
    ClientDataSet1->remove();
}

void Tsp_qxsz_frm::SpeedButton4Click()
{
    if (!qv::askYesNo(kAskSave, this))
        return;
    // Still the row that was opened for editing, because the grid has been locked since then.
    const QString czybh = ClientDataSet1->str(QStringLiteral("czybh"));
    QSqlQuery q = qv::exec(qv::conn(qv::kConnAccountSet), kSqlSaveOperator,
                           {{"czyqx", qv::login::rights_string(TreeView2->nodes())}, {"czybh", czybh}});
    if (q.numRowsAffected() == 0) { // deleted elsewhere meanwhile: nothing was stored
        // Editing mode stays on after this message, so the ticks remain on screen until the user
        // cancels.
        qv::showInfo(kMsgOperatorGone, this);
        return;
    }
    // No reload is needed: the tree already shows what was just stored, and m_shownOperator still
    // names this operator.
    setOperatorEditing(false);
}

void Tsp_qxsz_frm::SpeedButton5Click()
{
    // Must be cleared before the reload; otherwise show_operator_rights would find the same
    // operator shown and leave the discarded ticks in the tree.
    m_shownOperator.clear();
    DataSource1DataChange();
    setOperatorEditing(false);
}

void Tsp_qxsz_frm::SpeedButton6Click()
{
    // Replaces the operator's ticks with those of the role shown beside them; it does not merge
    // the two. Nodes are paired by position, which works because both trees were loaded from the
    // same rows. Parent states are copied as well, so no refresh is needed. Nothing is stored
    // until the save button is used.
    const QList<QStandardItem *> &to = TreeView2->nodes();
    const QList<QStandardItem *> &from = TreeView4->nodes();
    for (qsizetype i = 0; i < to.size() && i < from.size(); ++i)
        to[i]->setCheckState(from[i]->checkState());
}

void Tsp_qxsz_frm::SpeedButton7Click() { TreeView2->setAll(Qt::Checked); }
void Tsp_qxsz_frm::SpeedButton8Click() { TreeView2->setAll(Qt::Unchecked); }

void Tsp_qxsz_frm::SpeedButton21Click()
{
    try {
        // The number and name must be filled in before the dialog is shown, because its update
        // takes the operator from Edit4.
        auto dialog = std::make_unique<Tsp_mmxg03_frm>(this);
        dialog->Edit4->setText(ClientDataSet1->str(QStringLiteral("czybh")));
        dialog->Edit5->setText(ClientDataSet1->str(QStringLiteral("czyxm")));
        qv::showModal(dialog.get());
    } catch (const std::exception &) {
        // a failed password change leaves the window as it was
    }
}

void Tsp_qxsz_frm::SpeedButton9Click()
{
    // Both trees open together, so the operator's rights and the role's can be compared side by
    // side.
    TreeView2->expandAll();
    TreeView4->expandAll();
}

void Tsp_qxsz_frm::SpeedButton10Click()
{
    TreeView2->collapseAll();
    TreeView4->collapseAll();
}

void Tsp_qxsz_frm::SpeedButton_helpClick() { qv::openHelpTopic(QStringLiteral("系统设置\\") + kCaption); }

// --- page two: roles --------------------------------------------------------------

void Tsp_qxsz_frm::SpeedButton31Click()
{
    // The window is passed as owner and as parent. On success the dialog has already appended the
    // role to ClientDataSet2 and called SpeedButton32Click, so page two is in editing mode when it
    // returns.
    auto dialog = std::make_unique<Tsp_jsadd_frm>(this, this);
    qv::showModal(dialog.get());
}

// Also called by the add dialog right after it posts a new role, so it must go by the current row
// alone.
void Tsp_qxsz_frm::SpeedButton32Click()
{
    if (ClientDataSet2->isEmpty()) {
        qv::showInfo(kMsgNothingToChange, this);
        return;
    }
    if (ClientDataSet2->str(QStringLiteral("jsmc")) == kAdminRole) {
        qv::showInfo(kMsgAdminNotChanged, this);
        return;
    }
    setRoleEditing(true);
}

void Tsp_qxsz_frm::SpeedButton33Click()
{
    if (ClientDataSet2->isEmpty()) {
        qv::showInfo(kMsgNothingToDelete, this);
        return;
    }
    const QString jsmc = ClientDataSet2->str(QStringLiteral("jsmc"));
    if (jsmc == kAdminRole) {
        qv::showInfo(kMsgAdminNotDeleted, this);
        return;
    }
    if (!qv::askYesNo(QStringLiteral("是否真的要删除这个角色?"), this))
        return;
    // As with operators, the list row goes only after the database row has been deleted.
    qv::exec(qv::conn(qv::kConnAccountSet), kSqlDeleteRole, {{"jsmc", jsmc}});
    ClientDataSet2->remove();
}

void Tsp_qxsz_frm::SpeedButton34Click()
{
    if (!qv::askYesNo(kAskSave, this))
        return;
    const QString jsmc = ClientDataSet2->str(QStringLiteral("jsmc"));
    // Takes the ticks from TreeView6, the role tree that can be edited; TreeView4 still shows the
    // rights as they were before.
    QSqlQuery q = qv::exec(qv::conn(qv::kConnAccountSet), kSqlSaveRole,
                           {{"jsqx", qv::login::rights_string(TreeView6->nodes())}, {"jsmc", jsmc}});
    // No row matched, so the role was deleted meanwhile; editing mode stays on and the ticks are
    // kept.
    if (q.numRowsAffected() == 0) {
        qv::showInfo(kMsgRoleGone, this);
        return;
    }
    // Unlike the operator save, this one reloads: TreeView4 on page one has to pick up the new
    // rights, and clearing the name is what makes the reload happen.
    m_shownRole.clear();
    DataSource2DataChange();
    setRoleEditing(false);
}

void Tsp_qxsz_frm::SpeedButton35Click()
{
    // Cleared first for the same reason as in SpeedButton5Click; the reload then restores both
    // role trees from the database.
    m_shownRole.clear();
    DataSource2DataChange();
    setRoleEditing(false);
}

void Tsp_qxsz_frm::SpeedButton37Click() { TreeView6->setAll(Qt::Checked); }
void Tsp_qxsz_frm::SpeedButton38Click() { TreeView6->setAll(Qt::Unchecked); }
void Tsp_qxsz_frm::SpeedButton39Click() { TreeView6->expandAll(); }
void Tsp_qxsz_frm::SpeedButton40Click() { TreeView6->collapseAll(); }

bool Tsp_qxsz_frm::canClose()
{
    // The picker is kept between uses, so it is deleted when the window closes; deleting null does
    // nothing if it was never opened. Closing is not refused in editing mode, and ticks not yet
    // saved are dropped.
    delete staffPicker.data();
    return true;
}
