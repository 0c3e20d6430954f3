#include "goods/sp_spselect02.h"

#include "goods/goods_grid.h"
#include "goods/sp_sp01.h"
#include "goods/sp_spadd.h"
#include "goods/sp_spfind.h"
#include "platform/core/messages.h"
#include "platform/db/db.h"
#include "platform/grid/datagrid.h"
#include "shell/query_helpers.h"
#include "shell/sp_code_tree.h"
#include "shell/sp_grid_public.h"
#include "shell/sp_main.h"
#include "shell/sp_public_unit.h"
#include "shell/sp_tssx_public.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QSplitter>
#include <QSqlQuery>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

QPointer<Tsp_spselect02_frm> sp_spselect02_frm;

Tsp_spselect02_frm *spselect02Instance()
{
    if (!sp_spselect02_frm)
        sp_spselect02_frm = new Tsp_spselect02_frm;
    return sp_spselect02_frm;
}

void freeSpselect02() { delete sp_spselect02_frm.data(); }

namespace {

using namespace qv::goods;

const QString kLoadError = QStringLiteral("出现错误,可能是数据库连接中断引起的!");
const QString kListKey = QStringLiteral("sp_sp_frm"); // layouts are those of the goods list window
const QString kWindowName = QStringLiteral("sp_spselect02_frm");

// The copy's statements: the chosen goods' side rows.
const QString kSqlCustomerLinks = QStringLiteral(
    "select a.*, b.wldwmc as khmc from sp_sp_khb as a left join sp_wldwb as b on a.khbh = b.wldwbh "
    "where a.spbh = :spbh order by a.khbh");
const QString kSqlSupplierLinks = QStringLiteral(
    "select a.*, b.wldwmc as gysmc from sp_sp_gysb as a left join sp_wldwb as b on a.gysbh = b.wldwbh "
    "where a.spbh = :spbh order by a.gysbh");
const QString kSqlUnits = QStringLiteral("select * from sp_sp_dwb where spbh = :spbh order by dwmc");

} // namespace

Tsp_spselect02_frm::Tsp_spselect02_frm(QWidget *parent) : QDialog(parent)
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
    SpeedButton55 = button("SpeedButton55", "选中&S");
    SpeedButton5 = button("SpeedButton5", "查询&F");
    SpeedButton7 = button("SpeedButton7", "退出&Q");

    m_panel9 = new QWidget(bar);
    m_panel9->setObjectName(QStringLiteral("Panel9"));
    m_panel9->setFocusPolicy(Qt::StrongFocus);
    auto *panelLay = new QHBoxLayout(m_panel9);
    panelLay->setContentsMargins(0, 0, 0, 0);
    auto edit = [this, panelLay](const char *name, const char *label) {
        auto *e = new QLineEdit(m_panel9);
        e->setObjectName(QString::fromUtf8(name));
        panelLay->addWidget(new QLabel(QString::fromUtf8(label), m_panel9));
        panelLay->addWidget(e);
        return e;
    };
    Edit1 = edit("Edit1", "商品编号%");
    Edit2 = edit("Edit2", "商品名称%");
    Edit3 = edit("Edit3", "条码%");
    SpeedButton20 = qv::toolButton(m_panel9, QStringLiteral("SpeedButton20"), QStringLiteral("查询&Y"));
    panelLay->addWidget(SpeedButton20);
    barLay->addWidget(m_panel9);
    barLay->addStretch();
    lay->addWidget(bar);

    auto *split = new QSplitter(this);
    TreeView1 = new QTreeView(split);
    TreeView1->setObjectName(QStringLiteral("TreeView1"));
    TreeView1->setHeaderHidden(true);
    TreeView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    TreeView1->setModel(&treeModel);
    TreeView1->setFixedWidth(185);
    auto *right = new QSplitter(Qt::Vertical, split);
    DBGridEh1 = new qv::DataGrid(right);
    DBGridEh1->setObjectName(QStringLiteral("DBGridEh1"));
    setupGoodsGrid(DBGridEh1, &ADOQuery1);
    detail = new GoodsListDetail(right);
    detail->attachTo(&ADOQuery1, DBGridEh1);
    right->setStretchFactor(0, 3);
    right->setStretchFactor(1, 2);
    split->addWidget(TreeView1);
    split->addWidget(right);
    split->setStretchFactor(1, 1);
    lay->addWidget(split, 1);

    connect(SpeedButton66, &QToolButton::clicked, this, &Tsp_spselect02_frm::SpeedButton66Click);
    connect(SpeedButton1, &QToolButton::clicked, this, &Tsp_spselect02_frm::SpeedButton1Click);
    connect(SpeedButton55, &QToolButton::clicked, this, &Tsp_spselect02_frm::SpeedButton55Click);
    connect(SpeedButton5, &QToolButton::clicked, this, &Tsp_spselect02_frm::SpeedButton5Click);
    connect(SpeedButton7, &QToolButton::clicked, this, &QDialog::reject);
    connect(SpeedButton20, &QToolButton::clicked, this, &Tsp_spselect02_frm::SpeedButton20Click);
    connect(TreeView1, &QTreeView::doubleClicked, this, [this](const QModelIndex &) { TreeView1DblClick(); });
    connect(DBGridEh1, &qv::DataGrid::doubleClickedRow, this, [this](int) { SpeedButton55Click(); });
    connect(DBGridEh1, &qv::DataGrid::keyDown, this, [this](QKeyEvent *e) {
        if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
            e->accept();
            SpeedButton55Click();
        }
    });
    // Enter in a search box searches (and must not reach the dialog's default button).
    for (QLineEdit *e : {Edit1, Edit2, Edit3})
        connect(e, &QLineEdit::returnPressed, this, &Tsp_spselect02_frm::SpeedButton20Click);

    if (!FormCreate())
        QTimer::singleShot(0, this, &QDialog::reject);
}

Tsp_spselect02_frm::~Tsp_spselect02_frm() { delete m_find.data(); }

Tsp_spfind_frm *Tsp_spselect02_frm::queryDialog() const { return m_find; }

bool Tsp_spselect02_frm::FormCreate()
{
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
        setup_grid(DBGridEh1, QString(), QStringLiteral("ado"), true);
        add_count_footer(DBGridEh1, false);
        detail->setupGrids();
    } catch (const std::exception &) {
        qv::showInfo(kLoadError, this);
        return false;
    }
    return true;
}

void Tsp_spselect02_frm::FormShow()
{
    m_closing = false;
    if (const QScreen *s = QGuiApplication::primaryScreen()) {
        const QRect r = s->availableGeometry();
        resize(qMax(400, r.width() - 100), qMax(300, r.height() - 100));
        move(r.center() - rect().center());
    }
}

int Tsp_spselect02_frm::run()
{
    FormShow();
    return qv::showModal(this);
}

void Tsp_spselect02_frm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    Edit2->setFocus();
}

void Tsp_spselect02_frm::closed()
{
    if (m_closing)
        return;
    m_closing = true;
    // The next 查询 starts with an empty query dialog.
    delete m_find.data();
    m_panel9->setFocus();
}

void Tsp_spselect02_frm::closeEvent(QCloseEvent *event)
{
    closed();
    QDialog::closeEvent(event);
}

void Tsp_spselect02_frm::done(int r)
{
    closed();
    QDialog::done(r);
}

void Tsp_spselect02_frm::reload(const QString &sql, const QVariantMap &params)
{
    ADOQuery1.open(qv::conn(), sql, params);
}

void Tsp_spselect02_frm::SpeedButton66Click() { reload(kSqlLatest); }

void Tsp_spselect02_frm::SpeedButton1Click() { reload(kSqlAll); }

void Tsp_spselect02_frm::TreeView1DblClick()
{
    const QModelIndex index = TreeView1->currentIndex();
    const QString code = index.isValid() ? index.data(qv::kTreeCodeRole).toString() : QString();
    qv::SqlWhere where;
    if (code != qv::kTreeRootCode)
        where.startsWith(QStringLiteral("spflbh"), code);
    reload(kSqlWhere.arg(where.text()), where.params());
}

void Tsp_spselect02_frm::SpeedButton20Click()
{
    const GoodsSearch s = goodsSearch(Edit1->text(), Edit2->text(), Edit3->text());
    try {
        reload(kSqlWhere.arg(s.where), s.params);
    } catch (const std::exception &) {
        ADOQuery1.close();
        qv::showInfo(QStringLiteral("查询过程中出现错误!"), this);
    }
}

void Tsp_spselect02_frm::SpeedButton5Click()
{
    if (sp_main_frm)
        sp_main_frm->tssx_bs = QStringLiteral("sp");
    if (!m_find)
        m_find = new Tsp_spfind_frm(this);
    m_find->ADOQuery_gd_temp = &ADOQuery1;
    qv::showModal(m_find);
}

bool Tsp_spselect02_frm::copyRows(qv::Dataset *target, const QString &sql, const QStringList &fields,
                                  const QString &spbh, const QString &failure)
{
    try {
        QSqlQuery q = qv::exec(qv::conn(), sql, {{"spbh", spbh}});
        while (q.next()) {
            // A new row of the new goods: no number yet, no id, no operator or time.
            target->append();
            target->setValue(QStringLiteral("spbh"), QString());
            for (const QString &f : fields)
                target->setValue(f, q.value(f));
            target->post();
        }
        target->first();
        // The tab's entry boxes show the first row even when the cursor did not move.
        if (target->afterScroll && !target->isEmpty())
            target->afterScroll(*target);
        return true;
    } catch (const std::exception &) {
        if (target->isEditing())
            target->cancel();
        qv::showInfo(failure, this);
        return false;
    }
}

void Tsp_spselect02_frm::SpeedButton55Click()
{
    if (ADOQuery1.isEmpty()) {
        qv::showInfo(QStringLiteral("没有选中数据!"), this);
        return;
    }
    Tsp_spadd_frm *w = edit_frm;
    if (goods_pick.sp_select_bs != 0 || !w)
        return;
    const QString spbh = ADOQuery1.str(QStringLiteral("spbh"));
    // Errors without a message of their own go to the program's error display.
    auto unexpected = [](const std::exception &e) {
        if (sp_main_frm)
            sp_main_frm->ApplicationEvents1Exception(e);
    };
    try {
        w->clearForCopy();
    } catch (const std::exception &e) {
        unexpected(e);
        return;
    }
    if (!copyRows(w->ClientDataSet5, kSqlCustomerLinks,
                  {QStringLiteral("khbh"), QStringLiteral("khmc"), QStringLiteral("spdj"), QStringLiteral("khlh"),
                   QStringLiteral("jydw"), QStringLiteral("bz")},
                  spbh, QStringLiteral("加载客户--商品关联时出现错误!"))
        || !copyRows(w->ClientDataSet3, kSqlSupplierLinks,
                     {QStringLiteral("gysbh"), QStringLiteral("gysmc"), QStringLiteral("spdj"), QStringLiteral("gyslh"),
                      QStringLiteral("jydw"), QStringLiteral("bz")},
                     spbh, QStringLiteral("加载供应商-商品关联时出现错误!"))
        || !copyRows(w->ClientDataSet23, kSqlUnits,
                     {QStringLiteral("snone"), QStringLiteral("dwmc"), QStringLiteral("sntwo")}, spbh,
                     QStringLiteral("加载多单位时出现错误!")))
        return;
    if (cur_sz.sptp != 0) {
        try {
            w->loadPictures(spbh);
        } catch (const std::exception &e) {
            if (cur_sz.wz != 0) {
                unexpected(e);
                return;
            }
            qv::showInfo(QStringLiteral("加截商品图片信息时失败!"), this);
            QTimer::singleShot(0, this, &QDialog::reject);
            return;
        }
    }
    try {
        w->fillHeader(ADOQuery1, !w->Edit1->isReadOnly() && w->Edit1->isEnabled());
    } catch (const std::exception &) {
        qv::showInfo(QStringLiteral("加截商品信息时失败!"), this);
        return;
    }
    try {
        w->fillAttributes(ADOQuery1);
    } catch (const std::exception &) {
        qv::showInfo(QStringLiteral("加载特殊属性的值时出现错误!"), this);
        return;
    }
    accept();
}
