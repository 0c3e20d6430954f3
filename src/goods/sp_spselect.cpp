#include "goods/sp_spselect.h"

#include "goods/goods_grid.h"

#include "goods/goods_store.h"
#include "goods/sp_sp01.h"
#include "goods/sp_spadd.h"
#include "goods/sp_spfind.h"
#include "goods/sp_spselect_pick.h"
#include "platform/core/messages.h"
#include "platform/core/paths.h"
#include "platform/core/settings.h"
#include "platform/db/db.h"
#include "platform/grid/datagrid.h"
#include "shell/query_helpers.h"
#include "shell/sp_code_tree.h"
#include "shell/sp_grid_public.h"
#include "shell/sp_main.h"
#include "shell/sp_public_unit.h"
#include "shell/sp_rights.h"
#include "shell/sp_tssx_public.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QShortcut>
#include <QSplitter>
#include <QSqlQuery>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

QPointer<Tsp_spselect_frm> sp_spselect_frm;

Tsp_spselect_frm *spselectInstance()
{
    if (!sp_spselect_frm)
        sp_spselect_frm = new Tsp_spselect_frm;
    return sp_spselect_frm;
}

void freeSpselect() { delete sp_spselect_frm.data(); }

namespace {

using namespace qv::goods;

const QString kLoadError = QStringLiteral("出现错误,可能是数据库连接中断引起的!");
const QString kListKey = QStringLiteral("sp_sp_frm"); // layouts are those of the goods list window
const QString kWindowName = QStringLiteral("sp_spselect_frm");
const QString kOptionsFile = QStringLiteral("RedEZ.ini");

} // namespace

Tsp_spselect_frm::Tsp_spselect_frm(QWidget *parent) : QDialog(parent)
{
    setObjectName(kWindowName);
    setWindowTitle(QStringLiteral("商品信息"));
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    auto *bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("ToolBar1"));
    auto *barLay = new QHBoxLayout(bar);
    auto button = [bar, barLay](const char *name, const char *caption) {
        QToolButton *b = qv::toolButton(bar, QString::fromUtf8(name), QString::fromUtf8(caption));
        barLay->addWidget(b);
        return b;
    };
    SpeedButton66 = button("SpeedButton66", "最近&U");
    SpeedButton1 = button("SpeedButton1", "全部&A");
    SpeedButton2 = button("SpeedButton2", "添加&N");
    SpeedButton3 = button("SpeedButton3", "修改&E");
    SpeedButton4 = button("SpeedButton4", "删除&D");
    SpeedButton55 = button("SpeedButton55", "选中&S");
    SpeedButton5 = button("SpeedButton5", "查询&F");
    SpeedButton7 = button("SpeedButton7", "退出&Q");

    auto *panel = new QWidget(bar);
    panel->setObjectName(QStringLiteral("Panel9"));
    panel->setFocusPolicy(Qt::StrongFocus);
    auto *panelLay = new QHBoxLayout(panel);
    panelLay->setContentsMargins(0, 0, 0, 0);
    CheckBox1 = new QCheckBox(QStringLiteral("连续选择"), panel);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    CheckBox1->setChecked(true);
    panelLay->addWidget(CheckBox1);
    auto edit = [panel, panelLay](const char *name, const char *label) {
        auto *e = new QLineEdit(panel);
        e->setObjectName(QString::fromUtf8(name));
        panelLay->addWidget(new QLabel(QString::fromUtf8(label), panel));
        panelLay->addWidget(e);
        return e;
    };
    Edit1 = edit("Edit1", "商品编号%");
    Edit2 = edit("Edit2", "商品名称%");
    Edit3 = edit("Edit3", "条码%");
    SpeedButton20 = qv::toolButton(panel, QStringLiteral("SpeedButton20"), QStringLiteral("查询&Y"));
    panelLay->addWidget(SpeedButton20);
    barLay->addWidget(panel);
    barLay->addStretch();
    lay->addWidget(bar);

    auto *split = new QSplitter(this);
    TreeView1 = new QTreeView(split);
    TreeView1->setObjectName(QStringLiteral("TreeView1"));
    TreeView1->setHeaderHidden(true);
    TreeView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    TreeView1->setModel(&treeModel);
    TreeView1->setMinimumWidth(185);
    TreeView1->setMaximumWidth(185);
    auto *right = new QSplitter(Qt::Vertical, split);
    DBGridEh1 = new qv::DataGrid(right);
    DBGridEh1->setObjectName(QStringLiteral("DBGridEh1"));
    qv::goods::setupGoodsGrid(DBGridEh1, &ADOQuery1);
    detail = new qv::goods::GoodsListDetail(right);
    detail->attachTo(&ADOQuery1, DBGridEh1);
    right->setStretchFactor(0, 3);
    right->setStretchFactor(1, 2);
    split->addWidget(TreeView1);
    split->addWidget(right);
    split->setStretchFactor(1, 1);
    lay->addWidget(split, 1);

    connect(SpeedButton66, &QToolButton::clicked, this, &Tsp_spselect_frm::SpeedButton66Click);
    connect(SpeedButton1, &QToolButton::clicked, this, &Tsp_spselect_frm::SpeedButton1Click);
    connect(SpeedButton2, &QToolButton::clicked, this, &Tsp_spselect_frm::SpeedButton2Click);
    connect(SpeedButton3, &QToolButton::clicked, this, &Tsp_spselect_frm::SpeedButton3Click);
    connect(SpeedButton4, &QToolButton::clicked, this, &Tsp_spselect_frm::SpeedButton4Click);
    connect(SpeedButton55, &QToolButton::clicked, this, &Tsp_spselect_frm::SpeedButton55Click);
    connect(SpeedButton5, &QToolButton::clicked, this, &Tsp_spselect_frm::SpeedButton5Click);
    connect(SpeedButton7, &QToolButton::clicked, this, &QDialog::reject);
    connect(SpeedButton20, &QToolButton::clicked, this, &Tsp_spselect_frm::SpeedButton20Click);
    connect(CheckBox1, &QCheckBox::clicked, this, &Tsp_spselect_frm::CheckBox1Click);
    connect(TreeView1, &QTreeView::doubleClicked, this, [this](const QModelIndex &) { TreeView1DblClick(); });
    connect(DBGridEh1, &qv::DataGrid::doubleClickedRow, this, [this](int) { SpeedButton55Click(); });
    connect(detail->DBGridEh9, &qv::DataGrid::doubleClickedRow, this, [this](int) { SpeedButton55Click(); });
    connect(DBGridEh1, &qv::DataGrid::keyDown, this, [this](QKeyEvent *e) {
        if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
            e->accept();
            SpeedButton55Click();
        }
    });
    // Enter in a search box searches (and must not reach the dialog's default button).
    for (QLineEdit *e : {Edit1, Edit2, Edit3})
        connect(e, &QLineEdit::returnPressed, this, &Tsp_spselect_frm::SpeedButton20Click);

    if (!FormCreate())
        QTimer::singleShot(0, this, &QDialog::reject);
}

Tsp_spselect_frm::~Tsp_spselect_frm() { delete m_find.data(); }

bool Tsp_spselect_frm::FormCreate()
{
    if (cur_user.czybh != kAdminOperator) {
        const QString &r = cur_user.czyqx;
        SpeedButton2->setVisible(has_right(r, QStringLiteral("03a3f1k1z")));
        SpeedButton3->setVisible(has_right(r, QStringLiteral("03a3f1k2z")));
        SpeedButton4->setVisible(has_right(r, QStringLiteral("03a3f1k3z")));
    }
    const bool maintains = !SpeedButton2->isHidden() || !SpeedButton3->isHidden() || !SpeedButton4->isHidden();
    // A missing file keeps the box ticked; anything but "1" in it unticks it.
    const QString bs = qv::readIni(qv::dataFile(kOptionsFile), QStringLiteral("sp"), QStringLiteral("bs"),
                                   QStringLiteral("1"));
    CheckBox1->setChecked(bs == QLatin1String("1"));
    try {
        detail->setup();
        reload(kSqlLatest);
        add_tssx_columns(QStringLiteral("sp"), &ADOQuery1, DBGridEh1, QStringLiteral("N"), QStringLiteral("Z"));
        set_field_formats(&ADOQuery1, QStringLiteral("sl"), QStringLiteral("spkcxx,spkcsx,sphlkcl"));
        set_field_formats(&ADOQuery1, QStringLiteral("dj"), QStringLiteral("spcbj,spjj,spbj,spzdbj,sppfj,spsj"));
        set_field_formats(&ADOQuery1, QStringLiteral("common"), QStringLiteral("spzk"));
    } catch (const std::exception &) {
        qv::showInfo(kLoadError, this);
        return false;
    }
    if (!load_grid_layout(kListKey, DBGridEh1, false) || !detail->loadLayouts(kListKey, kWindowName)) {
        qv::showInfo(kGridLayoutLoadError, this);
        return false;
    }
    try {
        QSqlQuery q = qv::exec(qv::conn(), kSqlCategories);
        QList<qv::CodeTreeRow> rows;
        while (q.next())
            rows.append({q.value(0).toString(), q.value(1).toString()});
        load_code_tree(QStringLiteral("商品分类信息"), rows, treeModel);
        TreeView1->expandAll();
        if (treeModel.rowCount() > 0)
            TreeView1->setCurrentIndex(treeModel.index(0, 0));
        // Without the maintenance rights the prices a clerk should not see stay hidden.
        if (!maintains) {
            for (const char *f : {"spcbj", "spjj"})
                if (qv::DataGridColumn *c = DBGridEh1->columnByField(QString::fromUtf8(f)))
                    c->setVisible(false);
            detail->setLinkTabsVisible(false);
        }
        setup_grid(DBGridEh1, QString(), QStringLiteral("ado"), true);
        add_count_footer(DBGridEh1, false);
        detail->setupGrids();
    } catch (const std::exception &) {
        qv::showInfo(kLoadError, this);
        return false;
    }
    return true;
}

void Tsp_spselect_frm::FormShow()
{
    m_closing = false;
    CheckBox1->setVisible(!(goods_pick.sp_select_bs == 0 || str_close == QLatin1String("Y")));
    pick_sp.efficient = 0;
    if (const QScreen *s = QGuiApplication::primaryScreen()) {
        const QRect r = s->availableGeometry();
        resize(qMax(400, r.width() - 100), qMax(300, r.height() - 100));
        move(r.center() - rect().center());
    }
}

int Tsp_spselect_frm::run()
{
    FormShow();
    return qv::showModal(this);
}

void Tsp_spselect_frm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    Edit2->setFocus();
}

void Tsp_spselect_frm::closed()
{
    if (m_closing)
        return;
    m_closing = true;
    ++pick_sp.efficient;
    delete m_find.data();
    str_close = QStringLiteral("N");
    CheckBox1->show();
}

void Tsp_spselect_frm::closeEvent(QCloseEvent *event)
{
    closed();
    QDialog::closeEvent(event);
}

void Tsp_spselect_frm::done(int r)
{
    closed();
    QDialog::done(r);
}

void Tsp_spselect_frm::reload(const QString &sql, const QVariantMap &params) { ADOQuery1.open(qv::conn(), sql, params); }

void Tsp_spselect_frm::SpeedButton66Click() { reload(kSqlLatest); }

void Tsp_spselect_frm::SpeedButton1Click() { reload(kSqlAll); }

void Tsp_spselect_frm::TreeView1DblClick()
{
    const QModelIndex index = TreeView1->currentIndex();
    const QString code = index.isValid() ? index.data(qv::kTreeCodeRole).toString() : QString();
    qv::SqlWhere where;
    if (code != qv::kTreeRootCode)
        where.startsWith(QStringLiteral("spflbh"), code);
    reload(kSqlWhere.arg(where.text()), where.params());
}

void Tsp_spselect_frm::SpeedButton20Click()
{
    const qv::goods::GoodsSearch s = qv::goods::goodsSearch(Edit1->text(), Edit2->text(), Edit3->text());
    try {
        reload(kSqlWhere.arg(s.where), s.params);
    } catch (const std::exception &) {
        ADOQuery1.close();
        qv::showInfo(QStringLiteral("查询过程中出现错误!"), this);
    }
}

void Tsp_spselect_frm::openEdit(const QString &lx, const QString &emptyText)
{
    qv::goods::editGoodsRow(this, &ADOQuery1, lx, emptyText);
}

void Tsp_spselect_frm::SpeedButton2Click() { openEdit(QStringLiteral("add")); }

void Tsp_spselect_frm::SpeedButton3Click() { openEdit(QStringLiteral("update"), QStringLiteral("没有要修改的数据!")); }

void Tsp_spselect_frm::SpeedButton4Click() { qv::goods::deleteGoodsRow(this, &ADOQuery1); }

void Tsp_spselect_frm::SpeedButton5Click()
{
    if (sp_main_frm)
        sp_main_frm->tssx_bs = QStringLiteral("sp");
    if (!m_find)
        m_find = new Tsp_spfind_frm(this);
    m_find->ADOQuery_gd_temp = &ADOQuery1;
    qv::showModal(m_find);
}

void Tsp_spselect_frm::CheckBox1Click()
{
    qv::writeIni(qv::dataFile(kOptionsFile), QStringLiteral("sp"), QStringLiteral("bs"),
                 CheckBox1->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
}

void Tsp_spselect_frm::SpeedButton55Click()
{
    if (ADOQuery1.isEmpty()) {
        qv::showInfo(QStringLiteral("没有选中数据!"), this);
        return;
    }
    if (goods_pick.sp_select_bs == 0) {
        qv::goods::fillPickSp(ADOQuery1);
        ++pick_sp.efficient;
        accept();
        return;
    }
    if (ADOQuery1.str(QStringLiteral("spty")) == QLatin1String("Y")) {
        qv::showInfo(QStringLiteral("此商品信息已停用!"), this);
        return;
    }
    qv::Dataset *stock = detail->ADOQuery9 && detail->ADOQuery9->isOpen() && !detail->ADOQuery9->isEmpty()
                             ? detail->ADOQuery9 : nullptr;
    if (!qv::goods::writePickedGoods(goods_pick.sp_select_bs, ADOQuery1, stock, this))
        return;
    const bool close = CheckBox1->isHidden() ? str_close == QLatin1String("Y") : !CheckBox1->isChecked();
    if (close)
        accept();
}
