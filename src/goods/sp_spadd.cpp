#include "goods/sp_spadd.h"

#include "goods/sp_gqt.h"
#include "goods/sp_spselect02.h"

#include "platform/ui/box_width.h"
#include "platform/core/format.h"
#include "platform/core/messages.h"
#include "platform/core/paths.h"
#include "platform/db/db.h"
#include "platform/db/refusal.h"
#include "platform/grid/datagrid.h"
#include "partners/sp_wldw.h"
#include "registers/sp_dw.h"
#include "registers/sp_fl.h"
#include "shell/cur_sz.h"
#include "shell/cur_user.h"
#include "shell/picker_context.h"
#include "shell/pickers.h"
#include "shell/name_suggestions.h"
#include "shell/query_helpers.h"
#include "shell/sp_goods_picture.h"
#include "shell/sp_grid_public.h"
#include "shell/sp_numbering.h"
#include "shell/sp_tssx_public.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDesktopServices>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

Tsp_spadd_frm *sp_spadd_frm = nullptr;

namespace {

// Every statement of the window, with bound parameters.
const QString kSqlGoodsByNumber = QStringLiteral("select 1 from sp_spb where spbh = :spbh limit 1");
const QString kSqlGoodsByName = QStringLiteral("select 1 from sp_spb where spmc = :spmc limit 1");
const QString kSqlOtherGoodsByName =
    QStringLiteral("select 1 from sp_spb where spmc = :spmc and spbh <> :spbh limit 1");
const QString kSqlCategory = QStringLiteral("select 1 from sp_flb where flbh = :flbh limit 1");
const QString kSqlPartner = QStringLiteral("select wldwmc, ty from sp_wldwb where wldwbh = :bh limit 1");
const QString kSqlUnits = QStringLiteral("select dwmc from sp_dwb order by dwmc");
const QString kSqlSuggest =
    QStringLiteral("select spmc, spbh from sp_spb where spmc like :pattern limit 5");
const QString kSqlCustomerLinks = QStringLiteral(
    "select a.*, b.wldwmc as khmc from sp_sp_khb as a left join sp_wldwb as b on a.khbh = b.wldwbh "
    "where a.spbh = :spbh order by a.khbh");
const QString kSqlSupplierLinks = QStringLiteral(
    "select a.*, b.wldwmc as gysmc from sp_sp_gysb as a left join sp_wldwb as b on a.gysbh = b.wldwbh "
    "where a.spbh = :spbh order by a.gysbh");
const QString kSqlUnitRows = QStringLiteral("select * from sp_sp_dwb where spbh = :spbh order by dwmc");
const QString kSqlEmptyGoods = QStringLiteral("select * from sp_spb where 1 = 2");
const QString kSqlLockGoods = QStringLiteral("select id from sp_spb where spbh = :spbh for update");
const QString kSqlInsertCustomerLink = QStringLiteral(
    "insert into sp_sp_khb (spbh, khbh, spdj, jydw, khlh, bz, czybh, czyxm, czrq) "
    "values (:spbh, :bh, :spdj, :jydw, :lh, :bz, :czybh, :czyxm, :czrq)");
const QString kSqlInsertSupplierLink = QStringLiteral(
    "insert into sp_sp_gysb (spbh, gysbh, spdj, jydw, gyslh, bz, czybh, czyxm, czrq) "
    "values (:spbh, :bh, :spdj, :jydw, :lh, :bz, :czybh, :czyxm, :czrq)");
const QString kSqlInsertUnit = QStringLiteral(
    "insert into sp_sp_dwb (spbh, dwmc, snone, sntwo) values (:spbh, :dwmc, :snone, :sntwo)");
const QString kSqlPictureBlobs = QStringLiteral("select * from sp_sp_gqtb where spbh = :spbh limit 1");

const QString kLook = QStringLiteral("look");
const QString kAdd = QStringLiteral("add");
const QString kUpdate = QStringLiteral("update");
const QString kDbFailure = QStringLiteral("出现错误,可能是数据库连接中断引起的!");

// Add/delete buttons of the picture slots 01..19.
const int kAddButtons[19] = {31, 34, 37, 40, 43, 46, 49, 15, 13, 11, 5, 3, 1, 27, 25, 23, 21, 19, 17};

QString slotText(int slot) { return QStringLiteral("%1").arg(slot, 2, 10, QLatin1Char('0')); }

QLineEdit *lineEdit(QWidget *parent, const QString &name, bool readOnly = false)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(name);
    if (readOnly) {
        e->setReadOnly(true);
        e->setStyleSheet(QStringLiteral("background: aqua"));
    }
    return e;
}

QComboBox *unitCombo(QWidget *parent, const QString &name)
{
    auto *c = new QComboBox(parent);
    c->setObjectName(name);
    c->setEditable(true);
    c->setMaxVisibleItems(20);
    c->setInsertPolicy(QComboBox::NoInsert);
    return c;
}

bool comboHas(QComboBox *c, const QString &text, Qt::CaseSensitivity cs)
{
    for (int i = 0; i < c->count(); ++i)
        if (c->itemText(i).compare(text, cs) == 0)
            return true;
    return false;
}

// The value as the mask shows it, bound as its decimal text (no trailing zeros).
QVariant dec(double v, const QString &mask) { return qv::decimalText(qv::roundByMask(v, mask)); }

} // namespace

bool GoodsSubTab::editing() const { return ds && ds->isEditing(); }

// --- construction -------------------------------------------------------------------

Tsp_spadd_frm::Tsp_spadd_frm(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("sp_spadd_frm"));
    resize(882, 568); // grows to what its boxes need
    ADOQuery2 = new qv::Dataset(this);
    ClientDataSet44 = new qv::Dataset(this);
    ClientDataSet5 = new qv::Dataset(this);
    ClientDataSet3 = new qv::Dataset(this);
    ClientDataSet23 = new qv::Dataset(this);

    auto *top = new QHBoxLayout;
    top->addWidget(buildHeader(), 1);
    top->addWidget(buildDefaultPicture());

    Ribsetpage = new QTabWidget(this);
    Ribsetpage->setObjectName(QStringLiteral("Ribsetpage"));
    TabSheet1 = new QWidget;
    TabSheet1->setObjectName(QStringLiteral("TabSheet1"));
    DBGridEh44 = new qv::DataGrid(TabSheet1);
    DBGridEh44->setObjectName(QStringLiteral("DBGridEh44"));
    (new QVBoxLayout(TabSheet1))->addWidget(DBGridEh44);
    Ribsetpage->addTab(TabSheet1, QStringLiteral("特殊属性"));
    TabSheet2 = buildLinkTab(true);
    Ribsetpage->addTab(TabSheet2, QStringLiteral("客户--商品关联"));
    TabSheet4 = buildLinkTab(false);
    Ribsetpage->addTab(TabSheet4, QStringLiteral("供应商--商品关联"));
    TabSheet23 = buildUnitTab();
    Ribsetpage->addTab(TabSheet23, QStringLiteral("多单位"));
    TabSheet3 = buildPictureTab();
    Ribsetpage->addTab(TabSheet3, QStringLiteral("高清图"));

    using qv::toolButton;
    SpeedButton_help = toolButton(this, QStringLiteral("SpeedButton_help"), QStringLiteral("帮助&K"));
    CheckBox33 = new QCheckBox(QStringLiteral("保存后保留数据"), this);
    CheckBox33->setObjectName(QStringLiteral("CheckBox33"));
    CheckBox34 = new QCheckBox(QStringLiteral("继续修改下一笔"), this);
    CheckBox34->setObjectName(QStringLiteral("CheckBox34"));
    SpeedButton57 = toolButton(this, QStringLiteral("SpeedButton57"), QStringLiteral("上一笔&F"));
    SpeedButton1 = toolButton(this, QStringLiteral("SpeedButton1"), QStringLiteral("确定&Y"));
    SpeedButton58 = toolButton(this, QStringLiteral("SpeedButton58"), QStringLiteral("下一笔&N"));
    SpeedButton2 = toolButton(this, QStringLiteral("SpeedButton2"), QStringLiteral("退出&Q"));
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(SpeedButton_help);
    bottom->addWidget(CheckBox33);
    bottom->addWidget(CheckBox34);
    bottom->addStretch();
    for (QToolButton *b : {SpeedButton57, SpeedButton1, SpeedButton58, SpeedButton2})
        bottom->addWidget(b);

    auto *main = new QVBoxLayout(this);
    main->addLayout(top);
    main->addWidget(Ribsetpage, 1);
    main->addLayout(bottom);

    connect(SpeedButton1, &QToolButton::clicked, this, &Tsp_spadd_frm::SpeedButton1Click);
    connect(SpeedButton2, &QToolButton::clicked, this, &Tsp_spadd_frm::SpeedButton2Click);
    connect(SpeedButton57, &QToolButton::clicked, this, &Tsp_spadd_frm::SpeedButton57Click);
    connect(SpeedButton58, &QToolButton::clicked, this, &Tsp_spadd_frm::SpeedButton58Click);
    connect(SpeedButton_help, &QToolButton::clicked, this, &Tsp_spadd_frm::SpeedButton_helpClick);

    // Special-attribute rows live in memory only.
    for (const char *f : {"zdbh", "zdmc", "zdnr", "bt", "cyz", "nx", "zdnx"})
        ClientDataSet44->addField(QString::fromLatin1(f), qv::FieldType::String);
    ClientDataSet44->createDataset();
    DBGridEh44->setDataset(ClientDataSet44);
    DBGridEh44->addColumn(QStringLiteral("zdmc"), QStringLiteral("特殊属性名称"), 200)->setReadOnly(true);
    DBGridEh44->addColumn(QStringLiteral("zdnr"), QStringLiteral("特殊属性内容"), 200);
    DBGridEh44->setAllowInsert(false);

    // Stored grid layouts; the first failure skips the rest, the window still opens.
    const std::pair<const char *, qv::DataGrid *> layouts[] = {
        {"sp_sp_frmkhspgl", DBGridEh5}, {"sp_sp_frmgysspgl", DBGridEh3}, {"sp_sp_frmddw", DBGridEh23}};
    for (const auto &[key, grid] : layouts) {
        if (!qv::ensureConnected())
            break;
        if (!load_grid_layout(QString::fromLatin1(key), grid, true)) {
            qv::showInfo(QStringLiteral("加载网格列时出现错误,可能是数据库连接中断引起的!"), this);
            break;
        }
    }
    Ribsetpage->setCurrentIndex(0);
    PageControl1->setCurrentIndex(0);
}

Tsp_spadd_frm::~Tsp_spadd_frm()
{
    // The pickers this window created live until it goes.
    qv::freePicker(sp_flselect_frm);
    qv::freePicker(sp_dwselect_frm);
    qv::freePicker(sp_wldwselect_frm);
    freeSpselect02();
    if (sp_spadd_frm == this)
        sp_spadd_frm = nullptr;
}

QWidget *Tsp_spadd_frm::buildHeader()
{
    auto *w = new QWidget(this);
    auto *g = new QGridLayout(w);
    auto label = [w](const QString &text, bool required = false) {
        auto *l = new QLabel(text, w);
        if (required)
            l->setStyleSheet(QStringLiteral("color: red"));
        return l;
    };
    Button7 = new QPushButton(QStringLiteral("复制"), w);
    Button7->setObjectName(QStringLiteral("Button7"));
    connect(Button7, &QPushButton::clicked, this, &Tsp_spadd_frm::Button7Click);
    Label6 = label(QStringLiteral("商品编号"), true);
    Label6->setObjectName(QStringLiteral("Label6"));
    Edit1 = lineEdit(w, QStringLiteral("Edit1"));
    Edit2 = lineEdit(w, QStringLiteral("Edit2"));
    Edit3 = lineEdit(w, QStringLiteral("Edit3"));
    Edit89 = lineEdit(w, QStringLiteral("Edit89"));
    qv::setTypicalContent(Edit89, qv::kTypicalBarcode); // all 13 digits
    ComboBox1 = unitCombo(w, QStringLiteral("ComboBox1"));
    SpeedButton3 = qv::toolButton(w, QStringLiteral("SpeedButton3"), QStringLiteral("▼"));
    Edit12 = lineEdit(w, QStringLiteral("Edit12"), true);
    SpeedButton4 = qv::toolButton(w, QStringLiteral("SpeedButton4"), QStringLiteral("▼"));
    Edit7 = lineEdit(w, QStringLiteral("Edit7"));
    Edit8 = lineEdit(w, QStringLiteral("Edit8"));
    Edit15 = lineEdit(w, QStringLiteral("Edit15"));
    Edit16 = lineEdit(w, QStringLiteral("Edit16"));
    Edit17 = lineEdit(w, QStringLiteral("Edit17"));
    Edit9 = lineEdit(w, QStringLiteral("Edit9"));
    Edit6 = lineEdit(w, QStringLiteral("Edit6"));
    Edit5 = lineEdit(w, QStringLiteral("Edit5"));
    Edit85 = lineEdit(w, QStringLiteral("Edit85"));
    Edit86 = lineEdit(w, QStringLiteral("Edit86"));
    SpeedButton6 = qv::toolButton(w, QStringLiteral("SpeedButton6"), QStringLiteral("▼"));
    Edit87 = lineEdit(w, QStringLiteral("Edit87"), true);
    Edit88 = lineEdit(w, QStringLiteral("Edit88"));
    CheckBox2 = new QCheckBox(QStringLiteral("不打折"), w);
    CheckBox2->setObjectName(QStringLiteral("CheckBox2"));
    CheckBox3 = new QCheckBox(QStringLiteral("不积分"), w);
    CheckBox3->setObjectName(QStringLiteral("CheckBox3"));
    CheckBox1 = new QCheckBox(QStringLiteral("停用"), w);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    Memo4 = new QPlainTextEdit(w);
    Memo4->setObjectName(QStringLiteral("Memo4"));
    Memo1 = new QPlainTextEdit(w);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    DBGridEh1 = new qv::DataGrid(this);
    DBGridEh1->setObjectName(QStringLiteral("DBGridEh1"));
    DBGridEh1->setDataset(ADOQuery2);
    DBGridEh1->addColumn(QStringLiteral("spmc"), QStringLiteral("商品名称"), 200);
    DBGridEh1->addColumn(QStringLiteral("spbh"), QStringLiteral("商品编号"), 100);
    DBGridEh1->setReadOnly(true);
    DBGridEh1->hide();

    int r = 0;
    g->addWidget(Button7, r, 0);
    g->addWidget(Label6, r, 1);
    g->addWidget(Edit1, r, 2);
    g->addWidget(label(QStringLiteral("商品名称"), true), r, 3);
    g->addWidget(Edit2, r, 4, 1, 3);
    ++r;
    g->addWidget(label(QStringLiteral("商品规格")), r, 0);
    g->addWidget(Edit3, r, 1, 1, 2);
    g->addWidget(label(QStringLiteral("条码")), r, 3);
    g->addWidget(Edit89, r, 4);
    g->addWidget(label(QStringLiteral("库存单位"), true), r, 5);
    auto *unitBox = new QHBoxLayout;
    unitBox->addWidget(ComboBox1, 1);
    unitBox->addWidget(SpeedButton3);
    g->addLayout(unitBox, r, 6);
    ++r;
    g->addWidget(label(QStringLiteral("分类名称")), r, 0);
    auto *catBox = new QHBoxLayout;
    catBox->addWidget(Edit12, 1);
    catBox->addWidget(SpeedButton4);
    g->addLayout(catBox, r, 1, 1, 2);
    const std::pair<const char *, QLineEdit *> numbers[] = {
        {"成本价", Edit7}, {"进价", Edit8}, {"报价", Edit15}, {"最低报价", Edit16}, {"批发价", Edit17},
        {"零售价", Edit9}, {"库存下限", Edit6}, {"库存上限", Edit5}, {"合理库存量", Edit85}};
    for (int i = 0; i < 9; ++i) {
        if (i % 3 == 0)
            ++r;
        g->addWidget(label(QString::fromUtf8(numbers[i].first)), r, (i % 3) * 2);
        g->addWidget(numbers[i].second, r, (i % 3) * 2 + 1);
    }
    ++r;
    g->addWidget(label(QStringLiteral("默认供应商编号")), r, 0);
    auto *supBox = new QHBoxLayout;
    supBox->addWidget(Edit86, 1);
    supBox->addWidget(SpeedButton6);
    g->addLayout(supBox, r, 1);
    g->addWidget(label(QStringLiteral("默认供应商名称")), r, 2);
    g->addWidget(Edit87, r, 3);
    g->addWidget(label(QStringLiteral("折扣(0到1)")), r, 4);
    g->addWidget(Edit88, r, 5);
    ++r;
    g->addWidget(CheckBox2, r, 0);
    g->addWidget(CheckBox3, r, 1);
    g->addWidget(CheckBox1, r, 2);
    ++r;
    g->addWidget(label(QStringLiteral("商品描述")), r, 0);
    g->addWidget(Memo4, r, 1, 1, 3);
    g->addWidget(label(QStringLiteral("备注")), r, 4);
    g->addWidget(Memo1, r, 5, 1, 3);

    connect(SpeedButton3, &QToolButton::clicked, this, &Tsp_spadd_frm::SpeedButton3Click);
    connect(SpeedButton4, &QToolButton::clicked, this, &Tsp_spadd_frm::SpeedButton4Click);
    connect(SpeedButton6, &QToolButton::clicked, this, &Tsp_spadd_frm::SpeedButton6Click);
    connect(Edit86, &QLineEdit::editingFinished, this, &Tsp_spadd_frm::Edit86Exit);
    connect(ComboBox1, &QComboBox::currentTextChanged, this, &Tsp_spadd_frm::ComboBox1Change);
    m_suggest = new qv::NameSuggestions(Edit2, DBGridEh1, ADOQuery2, QStringLiteral("spmc"), kSqlSuggest);
    m_suggest->setLiteral(true);
    m_suggest->setFloating(true);
    for (QWidget *x : std::initializer_list<QWidget *>{Edit1, Edit2, Edit3, Edit5, Edit6, Edit7, Edit8, Edit9, Edit12,
                                                       Edit15, Edit16, Edit17, Edit85, Edit86, Edit87, Edit88,
                                                       CheckBox1, CheckBox2, CheckBox3, ComboBox1, Memo1, Memo4})
        x->installEventFilter(this);
    return w;
}

QWidget *Tsp_spadd_frm::buildLinkTab(bool customer)
{
    auto *page = new QWidget;
    page->setObjectName(customer ? QStringLiteral("TabSheet2") : QStringLiteral("TabSheet4"));
    GoodsSubTab &t = customer ? customerTab : supplierTab;
    t.page = page;
    t.ds = customer ? ClientDataSet5 : ClientDataSet3;
    auto name = [customer](int cust, int sup) { return QString::number(customer ? cust : sup); };
    const int base = customer ? 20 : 30;
    QToolButton *b[6];
    const char *captions[6] = {"添加&N", "修改&E", "删除&D", "保存&S", "取消&C", "▼"};
    for (int i = 0; i < 6; ++i)
        b[i] = qv::toolButton(page, QStringLiteral("SpeedButton%1").arg(base + i), QString::fromUtf8(captions[i]));
    QLineEdit *bh = lineEdit(page, QStringLiteral("Edit") + name(13, 10));
    QLineEdit *mc = lineEdit(page, QStringLiteral("Edit") + name(14, 11), true);
    QLineEdit *dj = lineEdit(page, QStringLiteral("Edit") + name(81, 91));
    QLineEdit *lh = lineEdit(page, QStringLiteral("Edit") + name(82, 92));
    QComboBox *unit = unitCombo(page, QStringLiteral("ComboBox") + name(71, 81));
    QToolButton *unitBtn = qv::toolButton(page, QStringLiteral("SpeedButton") + name(71, 81), QStringLiteral("▼"));
    auto *memo = new QPlainTextEdit(page);
    memo->setObjectName(QStringLiteral("Memo") + name(3, 2));
    auto *grid = new qv::DataGrid(page);
    grid->setObjectName(QStringLiteral("DBGridEh") + name(5, 3));
    grid->setDataset(t.ds);
    const QString who = customer ? QStringLiteral("kh") : QStringLiteral("gys");
    grid->addColumn(who + QStringLiteral("bh"), customer ? QStringLiteral("客户编号") : QStringLiteral("供应商编号"), 60);
    grid->addColumn(who + QStringLiteral("mc"), customer ? QStringLiteral("客户名称") : QStringLiteral("供应商名称"), 100);
    grid->addColumn(QStringLiteral("spdj"), QStringLiteral("单价"), 50);
    grid->addColumn(QStringLiteral("jydw"), QStringLiteral("交易单位"), 60);
    grid->addColumn(who + QStringLiteral("lh"), customer ? QStringLiteral("客户料号") : QStringLiteral("供应商料号"), 80);
    grid->addColumn(QStringLiteral("bz"), QStringLiteral("备注"), 200);
    grid->setReadOnly(true);
    grid->setFrozenColumns(2);

    auto *lay = new QVBoxLayout(page);
    auto *row = new QHBoxLayout;
    row->addWidget(new QLabel(customer ? QStringLiteral("客户编号") : QStringLiteral("供应商编号"), page));
    row->addWidget(bh);
    row->addWidget(b[5]);
    row->addWidget(new QLabel(customer ? QStringLiteral("客户名称") : QStringLiteral("供应商名称"), page));
    row->addWidget(mc);
    row->addWidget(new QLabel(QStringLiteral("单价"), page));
    row->addWidget(dj);
    row->addWidget(new QLabel(customer ? QStringLiteral("客户料号") : QStringLiteral("供应商料号"), page));
    row->addWidget(lh);
    row->addWidget(new QLabel(QStringLiteral("交易单位"), page));
    row->addWidget(unit);
    row->addWidget(unitBtn);
    lay->addLayout(row);
    auto *row2 = new QHBoxLayout;
    row2->addWidget(new QLabel(QStringLiteral("备注"), page));
    row2->addWidget(memo, 1);
    for (int i = 0; i < 5; ++i)
        row2->addWidget(b[i]);
    lay->addLayout(row2);
    lay->addWidget(grid, 1);

    t.grid = grid;
    t.add = b[0];
    t.change = b[1];
    t.remove = b[2];
    t.save = b[3];
    t.cancel = b[4];
    t.pickers = {b[5], unitBtn};
    t.editables = {bh, dj, lh};
    t.shownOnly = {mc};
    t.unit = unit;
    t.memo = memo;
    if (customer) {
        SpeedButton20 = b[0], SpeedButton21 = b[1], SpeedButton22 = b[2], SpeedButton23 = b[3], SpeedButton24 = b[4],
        SpeedButton25 = b[5];
        Edit13 = bh, Edit14 = mc, Edit81 = dj, Edit82 = lh, ComboBox71 = unit, SpeedButton71 = unitBtn, Memo3 = memo;
        DBGridEh5 = grid;
    } else {
        SpeedButton30 = b[0], SpeedButton31 = b[1], SpeedButton32 = b[2], SpeedButton33 = b[3], SpeedButton34 = b[4],
        SpeedButton35 = b[5];
        Edit10 = bh, Edit11 = mc, Edit91 = dj, Edit92 = lh, ComboBox81 = unit, SpeedButton81 = unitBtn, Memo2 = memo;
        DBGridEh3 = grid;
    }
    connect(b[0], &QToolButton::clicked, this, [this, customer] { linkAdd(customer); });
    connect(b[1], &QToolButton::clicked, this, [this, customer] { linkChange(customer); });
    connect(b[2], &QToolButton::clicked, this, [this, customer] { linkDelete(customer); });
    connect(b[3], &QToolButton::clicked, this, [this, customer] { linkSave(customer); });
    connect(b[4], &QToolButton::clicked, this, [this, customer] { linkCancel(customer); });
    connect(b[5], &QToolButton::clicked, this, [this, bh, mc, dj] {
        try {
            if (const auto picked = qv::pick(sp_wldwselect_frm)) {
                bh->setText(picked->wldwbh);
                mc->setText(picked->wldwmc);
                dj->setFocus();
            }
        } catch (const std::exception &) {
        }
    });
    connect(unitBtn, &QToolButton::clicked, this, [this, unit] {
        if (const auto picked = qv::pick(sp_dwselect_frm))
            unit->setCurrentText(picked->dwmc);
        fillUnitLists(true);
    });
    connect(bh, &QLineEdit::editingFinished, this, [this, customer] { linkPartnerExit(customer); });
    t.ds->afterScroll = [this, customer](qv::Dataset &) { showLinkRow(customer); };
    for (QWidget *x : std::initializer_list<QWidget *>{bh, mc, dj, lh, unit, memo})
        x->installEventFilter(this);
    setTabEditing(t, false);
    return page;
}

QWidget *Tsp_spadd_frm::buildUnitTab()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("TabSheet23"));
    GoodsSubTab &t = unitTab;
    t.page = page;
    t.ds = ClientDataSet23;
    QToolButton *b[5];
    const char *captions[5] = {"添加&N", "修改&E", "删除&D", "保存&S", "取消&C"};
    for (int i = 0; i < 5; ++i)
        b[i] = qv::toolButton(page, QStringLiteral("SpeedButton%1").arg(50 + i), QString::fromUtf8(captions[i]));
    SpeedButton50 = b[0], SpeedButton51 = b[1], SpeedButton52 = b[2], SpeedButton53 = b[3], SpeedButton54 = b[4];
    Edit94 = lineEdit(page, QStringLiteral("Edit94"));
    ComboBox95 = unitCombo(page, QStringLiteral("ComboBox95"));
    SpeedButton95 = qv::toolButton(page, QStringLiteral("SpeedButton95"), QStringLiteral("▼"));
    Edit96 = lineEdit(page, QStringLiteral("Edit96"));
    Label88 = new QLabel(page);
    Label88->setObjectName(QStringLiteral("Label88"));
    Label88->setStyleSheet(QStringLiteral("color: blue; font-weight: bold"));
    DBGridEh23 = new qv::DataGrid(page);
    DBGridEh23->setObjectName(QStringLiteral("DBGridEh23"));
    DBGridEh23->setDataset(ClientDataSet23);
    DBGridEh23->addColumn(QStringLiteral("snone"), QStringLiteral("数量1"), 60);
    DBGridEh23->addColumn(QStringLiteral("dwmc"), QStringLiteral("单位"), 100);
    DBGridEh23->addColumn(QStringLiteral("sntwo"), QStringLiteral("数量2"), 60);
    DBGridEh23->setReadOnly(true);
    auto *lay = new QVBoxLayout(page);
    auto *row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("数量1"), page));
    row->addWidget(Edit94);
    row->addWidget(new QLabel(QStringLiteral("单位"), page));
    row->addWidget(ComboBox95);
    row->addWidget(SpeedButton95);
    row->addWidget(new QLabel(QStringLiteral("等于"), page));
    row->addWidget(new QLabel(QStringLiteral("数量2"), page));
    row->addWidget(Edit96);
    row->addWidget(Label88);
    for (auto *x : b)
        row->addWidget(x);
    lay->addLayout(row);
    lay->addWidget(DBGridEh23, 1);
    t.grid = DBGridEh23;
    t.add = b[0];
    t.change = b[1];
    t.remove = b[2];
    t.save = b[3];
    t.cancel = b[4];
    t.pickers = {SpeedButton95};
    t.editables = {Edit94, Edit96};
    t.unit = ComboBox95;
    connect(b[0], &QToolButton::clicked, this, &Tsp_spadd_frm::SpeedButton50Click);
    connect(b[1], &QToolButton::clicked, this, &Tsp_spadd_frm::SpeedButton51Click);
    connect(b[2], &QToolButton::clicked, this, &Tsp_spadd_frm::SpeedButton52Click);
    connect(b[3], &QToolButton::clicked, this, &Tsp_spadd_frm::SpeedButton53Click);
    connect(b[4], &QToolButton::clicked, this, &Tsp_spadd_frm::SpeedButton54Click);
    connect(SpeedButton95, &QToolButton::clicked, this, [this] {
        if (const auto picked = qv::pick(sp_dwselect_frm))
            ComboBox95->setCurrentText(picked->dwmc);
        fillUnitLists(true);
    });
    ClientDataSet23->afterScroll = [this](qv::Dataset &) { showUnitRow(); };
    for (QWidget *x : std::initializer_list<QWidget *>{Edit94, Edit96, ComboBox95})
        x->installEventFilter(this);
    setTabEditing(t, false);
    return page;
}

QWidget *Tsp_spadd_frm::buildDefaultPicture()
{
    GroupBox1 = new QGroupBox(QStringLiteral("默认图"), this);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    auto *lay = new QVBoxLayout(GroupBox1);
    Panel111 = new QWidget(GroupBox1);
    Panel111->setObjectName(QStringLiteral("Panel111"));
    auto *pl = new QVBoxLayout(Panel111);
    auto *panel = new qv::PicturePanel(QStringLiteral("Panel11"), QStringLiteral("Image11"), Panel111);
    panel->setFixedSize(245, 161);
    pl->addWidget(panel);
    auto *buttons = new QHBoxLayout;
    for (int k = 0; k < 2; ++k) {
        auto *btn = new QPushButton(k ? QStringLiteral("删除") : QStringLiteral("添加"), Panel111);
        btn->setObjectName(QStringLiteral("Button%1").arg(31 + k));
        connect(btn, &QPushButton::clicked, this, [this, k] { k ? deletePicture(1) : addPicture(1); });
        buttons->addWidget(btn);
    }
    pl->addLayout(buttons);
    lay->addWidget(Panel111);
    Panel55 = new QWidget(GroupBox1);
    Panel55->setObjectName(QStringLiteral("Panel55"));
    auto *ul = new QHBoxLayout(Panel55);
    ul->addWidget(new QLabel(QStringLiteral("网址"), Panel55));
    auto *url = lineEdit(Panel55, QStringLiteral("Edit61"));
    url->installEventFilter(this);
    ul->addWidget(url);
    lay->addWidget(Panel55);
    Panel55->hide();
    picturePanels.append(panel);
    urls.append(url);
    connect(panel, &qv::PicturePanel::clicked, this, [this] { clickPicture(1); });
    return GroupBox1;
}

QWidget *Tsp_spadd_frm::buildPictureTab()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("TabSheet3"));
    PageControl1 = new QTabWidget(page);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    (new QVBoxLayout(page))->addWidget(PageControl1);
    const char *titles[3] = {"01-06张图片", "07-12张图片", "13-18张图片"};
    const int urlPanels[3] = {53, 63, 73};
    const int viewButtons[3] = {29, 30, 33};
    for (int p = 0; p < 3; ++p) {
        auto *sheet = new QWidget;
        sheet->setObjectName(QStringLiteral("TabSheet%1").arg(5 + p));
        auto *sl = new QVBoxLayout(sheet);
        auto *pics = new QWidget(sheet);
        auto *g = new QGridLayout(pics);
        auto *urlPanel = new QWidget(sheet);
        urlPanel->setObjectName(QStringLiteral("Panel%1").arg(urlPanels[p]));
        auto *ug = new QGridLayout(urlPanel);
        for (int i = 0; i < 6; ++i) {
            const int slot = 2 + p * 6 + i;
            auto *cell = new QWidget(pics);
            auto *cl = new QHBoxLayout(cell);
            auto *panel = new qv::PicturePanel(QStringLiteral("Panel%1").arg(10 + slot),
                                               QStringLiteral("Image%1").arg(10 + slot), cell);
            panel->setFixedSize(100, 71);
            cl->addWidget(panel);
            auto *bl = new QVBoxLayout;
            for (int k = 0; k < 2; ++k) {
                auto *btn = new QPushButton(k ? QStringLiteral("删除") : QStringLiteral("添加"), cell);
                btn->setObjectName(QStringLiteral("Button%1").arg(kAddButtons[slot - 1] + k));
                connect(btn, &QPushButton::clicked, this,
                        [this, k, slot] { k ? deletePicture(slot) : addPicture(slot); });
                bl->addWidget(btn);
            }
            cl->addLayout(bl);
            g->addWidget(cell, i / 3, i % 3);
            picturePanels.append(panel);
            connect(panel, &qv::PicturePanel::clicked, this, [this, slot] { clickPicture(slot); });
            auto *url = lineEdit(urlPanel, QStringLiteral("Edit%1").arg(60 + slot));
            ug->addWidget(new QLabel(QStringLiteral("网址%1").arg(slot - 1, 2, 10, QLatin1Char('0')), urlPanel), i, 0);
            ug->addWidget(url, i, 1);
            urls.append(url);
        }
        auto *view = new QPushButton(QStringLiteral("查看图片"), urlPanel);
        view->setObjectName(QStringLiteral("Button%1").arg(viewButtons[p]));
        connect(view, &QPushButton::clicked, this, [this, p] { showHdViewer(p); });
        ug->addWidget(view, 6, 1);
        urlPanel->hide();
        sl->addWidget(pics);
        sl->addWidget(urlPanel);
        PageControl1->addTab(sheet, QString::fromUtf8(titles[p]));
        if (p == 0)
            Panel53 = urlPanel;
        else if (p == 1)
            Panel63 = urlPanel;
        else
            Panel73 = urlPanel;
    }
    for (QLineEdit *u : urls) {
        u->installEventFilter(this);
        connect(u, &QLineEdit::textChanged, u, [u](const QString &t) {
            u->setToolTip(t.isEmpty() ? QString() : QStringLiteral("双击打开图片网址"));
        });
    }
    return page;
}

qv::PictureImage *Tsp_spadd_frm::slotImage(int slot) const { return picturePanels.at(slot - 1)->image(); }

qv::Dataset *Tsp_spadd_frm::goodsRows()
{
    if (ADOQuery_gd_temp)
        return ADOQuery_gd_temp;
    if (!m_ownRows) {
        m_ownRows = new qv::Dataset(this);
        m_ownRows->open(qv::conn(), kSqlEmptyGoods);
    }
    return m_ownRows;
}

void Tsp_spadd_frm::requestClose(const QString &message)
{
    if (!message.isEmpty())
        qv::showInfo(message, this);
    m_closeRequested = true;
    QTimer::singleShot(0, this, [this] { reject(); });
}

// --- showing ----------------------------------------------------------------------------

void Tsp_spadd_frm::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    if (!m_shown) {
        m_shown = true;
        FormShow();
    }
}

void Tsp_spadd_frm::closeEvent(QCloseEvent *e)
{
    qv::freePicker(sp_flselect_frm);
    qv::freePicker(sp_dwselect_frm);
    qv::freePicker(sp_wldwselect_frm);
    freeSpselect02();
    QDialog::closeEvent(e);
}

void Tsp_spadd_frm::buildAttributeRows()
{
    ClientDataSet44->beforePost = nullptr;
    ClientDataSet44->removeAll();
    ClientDataSet44->commitUpdates();
    for (const TssxDefinition &d : tssx_definitions()) {
        if (d.sjlrfs != kTssxGoods)
            continue;
        ClientDataSet44->append();
        ClientDataSet44->setValue(QStringLiteral("zdbh"), d.zdbh);
        ClientDataSet44->setValue(QStringLiteral("zdmc"), d.zdmc);
        ClientDataSet44->setValue(QStringLiteral("bt"), d.bt);
        ClientDataSet44->setValue(QStringLiteral("cyz"), d.cyz);
        ClientDataSet44->setValue(QStringLiteral("nx"), d.nx);
        ClientDataSet44->setValue(QStringLiteral("zdnx"), d.zdnx);
        ClientDataSet44->post();
    }
    ClientDataSet44->commitUpdates();
    ClientDataSet44->first();
    Ribsetpage->setTabVisible(Ribsetpage->indexOf(TabSheet1), !ClientDataSet44->isEmpty());
}

void Tsp_spadd_frm::ClientDataSet44BeforePost(qv::Dataset &ds)
{
    const QString value = ds.str(QStringLiteral("zdnr"));
    if (value.isEmpty())
        return;
    const QString nx = ds.str(QStringLiteral("nx"));
    QString answer;
    check_tssx_value(nx, value, answer);
    if (answer != QLatin1String("Y"))
        throw qv::DatasetError(ds.str(QStringLiteral("zdmc")) + QLatin1Char(',') + answer);
    if (nx == kTssxNumber) {
        bool ok = false;
        const double v = qv::parseNumber(value, &ok);
        ds.setValue(QStringLiteral("zdnr"), qv::formatFloat(cur_sz.common, v));
    }
}

void Tsp_spadd_frm::fillUnitLists(bool keepTexts)
{
    QStringList names;
    try {
        QSqlQuery q = qv::exec(qv::conn(), kSqlUnits);
        while (q.next())
            names << q.value(0).toString();
    } catch (const qv::DbError &) {
        qv::showInfo(keepTexts ? QStringLiteral("查询数据时出现错误!") : QStringLiteral("添加单位时出现错误!"), this);
        return;
    }
    for (QComboBox *c : {ComboBox1, ComboBox71, ComboBox81, ComboBox95}) {
        const QString text = c->currentText();
        QSignalBlocker block(c);
        c->clear();
        c->addItems(names);
        c->setCurrentText(keepTexts ? text : QString());
    }
}

void Tsp_spadd_frm::openEmptyTabs()
{
    const std::tuple<qv::Dataset *, QString, QString> tabs[] = {
        {ClientDataSet5, kSqlCustomerLinks, QStringLiteral("加载客户-商品关联时出现错误!")},
        {ClientDataSet3, kSqlSupplierLinks, QStringLiteral("加载供应商-商品关联时出现错误!")},
        {ClientDataSet23, kSqlUnitRows, QStringLiteral("加载多单位时出现错误!")}};
    for (const auto &[ds, sql, message] : tabs) {
        try {
            // No goods has an empty number, so this opens the tab with its fields and no rows.
            ds->open(qv::conn(), sql, {{"spbh", QString()}});
        } catch (const qv::DbError &) {
            requestClose(message);
            return;
        }
    }
}

void Tsp_spadd_frm::FormShow()
{
    m_closeRequested = false;
    try {
        set_field_formats(ClientDataSet5, QStringLiteral("dj"), QStringLiteral("spdj"));
        set_field_formats(ClientDataSet3, QStringLiteral("dj"), QStringLiteral("spdj"));
        set_field_formats(ClientDataSet23, QStringLiteral("sl"), QStringLiteral("snone,sntwo"));
        for (qv::DataGrid *g : {DBGridEh5, DBGridEh3, DBGridEh23}) {
            setup_grid(g, QString(), QStringLiteral("cli"), true);
            add_count_footer(g, false);
        }
        const bool urlMode = cur_sz.wz == 1;
        for (QWidget *p : {Panel55, Panel53, Panel63, Panel73})
            p->setVisible(urlMode);
        Panel111->setVisible(!urlMode);
        if (urlMode) {
            // The URL boxes cover the picture boxes of the HD pages.
            for (int i = 1; i < picturePanels.size(); ++i)
                picturePanels[i]->parentWidget()->parentWidget()->setVisible(false);
        }
        const bool pictures = cur_sz.sptp != 0;
        Ribsetpage->setTabVisible(Ribsetpage->indexOf(TabSheet3), pictures);
        GroupBox1->setVisible(pictures);

        try {
            buildAttributeRows();
        } catch (const std::exception &) {
            requestClose(QStringLiteral("添加特殊属性时错误,可能是数据库连接中断引起的!"));
            return;
        }
        if (lx == kAdd || lx == kUpdate)
            fillUnitLists(false);
        if (lx == kUpdate || lx == kLook) {
            if (goodsRows()->isEmpty()) {
                requestClose(lx == kUpdate ? QStringLiteral("没有要修改的数据!") : QStringLiteral("没有要查看的数据!"));
                return;
            }
            get_data();
            if (m_closeRequested)
                return;
        }
        ClientDataSet44->beforePost = [this](qv::Dataset &ds) { ClientDataSet44BeforePost(ds); };

        if (lx == kAdd) {
            Button7->setVisible(true);
            openEmptyTabs();
            if (m_closeRequested)
                return;
            flbh.clear();
            if (cur_sz.spbh == 1) {
                Label6->setStyleSheet(QStringLiteral("color: blue"));
                Edit1->setStyleSheet(QStringLiteral("background: aqua"));
                Edit1->setReadOnly(true);
            }
            setWindowTitle(QStringLiteral("添加商品信息"));
            CheckBox33->setVisible(true);
            SpeedButton1->setVisible(true);
            CheckBox34->setVisible(false);
            SpeedButton57->setVisible(false);
            SpeedButton58->setVisible(false);
        } else if (lx == kUpdate) {
            Button7->setVisible(false);
            setWindowTitle(QStringLiteral("修改商品信息"));
            SpeedButton1->setVisible(true);
            CheckBox34->setVisible(true);
            CheckBox33->setVisible(false);
            SpeedButton57->setVisible(false);
            SpeedButton58->setVisible(false);
            Label6->setEnabled(false);
            Edit1->setEnabled(false);
        } else {
            Button7->setVisible(false);
            setWindowTitle(QStringLiteral("查看商品信息"));
            SpeedButton57->setVisible(true);
            SpeedButton58->setVisible(true);
            CheckBox33->setVisible(false);
            SpeedButton1->setVisible(false);
            CheckBox34->setVisible(false);
            set_form_readonly(this);
            for (QWidget *b : {SpeedButton_help, SpeedButton57, SpeedButton58, SpeedButton2})
                b->setEnabled(true);
            updateNavigation();
        }
        if (!Edit1->isReadOnly() && Edit1->isEnabled())
            Edit1->setFocus();
        else if (Edit2->isEnabled())
            Edit2->setFocus();
    } catch (const std::exception &) {
        requestClose(kDbFailure);
    }
}

void Tsp_spadd_frm::updateNavigation()
{
    qv::Dataset *rows = goodsRows();
    const int n = rows->recordCount();
    SpeedButton57->setEnabled(rows->currentRow() > 0);
    SpeedButton58->setEnabled(rows->currentRow() >= 0 && rows->currentRow() < n - 1);
}

// --- loading ---------------------------------------------------------------------------------

void Tsp_spadd_frm::get_data()
{
    pictures_changed = QStringLiteral("N");
    qv::Dataset *rows = goodsRows();
    const QString spbh = rows->str(QStringLiteral("spbh"));
    const std::tuple<qv::Dataset *, QString, QString> tabs[] = {
        {ClientDataSet5, kSqlCustomerLinks, QStringLiteral("加载客户--商品关联时出现错误!")},
        {ClientDataSet3, kSqlSupplierLinks, QStringLiteral("加载供应商--商品关联时出现错误!")},
        {ClientDataSet23, kSqlUnitRows, QStringLiteral("加载多单位时出现错误!")}};
    for (const auto &[ds, sql, message] : tabs) {
        try {
            ds->open(qv::conn(), sql, {{"spbh", spbh}});
            for (const char *f : {"id", "khmc", "gysmc"})
                if (qv::Field *field = ds->field(QString::fromLatin1(f)))
                    field->setInUpdate(false);
            ds->first();
        } catch (const qv::DbError &) {
            requestClose(message);
            return;
        }
    }
    if (cur_sz.sptp != 0) {
        try {
            loadPictures(spbh);
        } catch (const qv::DbError &) {
            requestClose(QStringLiteral("加截商品图片信息时失败!"));
            return;
        }
    }
    try {
        fillHeader(*rows, true);
    } catch (const std::exception &) {
        requestClose(QStringLiteral("加截商品信息时失败!"));
        return;
    }
    try {
        fillAttributes(*rows);
    } catch (const std::exception &) {
        requestClose(QStringLiteral("加载特殊属性的值时出现错误!"));
    }
}

void Tsp_spadd_frm::fillHeader(const qv::Dataset &row, bool withNumber)
{
    if (withNumber)
        Edit1->setText(row.str(QStringLiteral("spbh")));
    Edit2->setText(row.str(QStringLiteral("spmc")));
    ComboBox1->setCurrentText(row.str(QStringLiteral("spdwmc")));
    ComboBox1Change();
    flbh = row.str(QStringLiteral("spflbh"));
    Edit12->setText(row.str(QStringLiteral("spflmc")));
    const std::pair<QLineEdit *, const char *> prices[] = {{Edit7, "spcbj"}, {Edit8, "spjj"},  {Edit15, "spbj"},
                                                           {Edit16, "spzdbj"}, {Edit17, "sppfj"}, {Edit9, "spsj"}};
    for (const auto &[box, col] : prices)
        box->setText(qv::formatFloat(cur_sz.dj, row.num(QString::fromLatin1(col))));
    const std::pair<QLineEdit *, const char *> qty[] = {{Edit6, "spkcxx"}, {Edit5, "spkcsx"}, {Edit85, "sphlkcl"}};
    for (const auto &[box, col] : qty)
        box->setText(qv::formatFloat(cur_sz.sl, row.num(QString::fromLatin1(col))));
    Edit86->setText(row.str(QStringLiteral("mrgysbh")));
    Edit87->setText(row.str(QStringLiteral("mrgysmc")));
    Memo4->setPlainText(row.str(QStringLiteral("spms")));
    Memo1->setPlainText(row.str(QStringLiteral("spbz")));
    Edit89->setText(row.str(QStringLiteral("sptxm")));
    Edit3->setText(row.str(QStringLiteral("spgg")));
    Edit88->setText(row.isNull(QStringLiteral("spzk")) ? QString()
                                                       : qv::formatFloat(cur_sz.common, row.num(QStringLiteral("spzk"))));
    CheckBox2->setChecked(row.str(QStringLiteral("spbdz")) == QLatin1String("Y"));
    CheckBox3->setChecked(row.str(QStringLiteral("spbjf")) == QLatin1String("Y"));
    CheckBox1->setChecked(row.str(QStringLiteral("spty")) == QLatin1String("Y"));
}

void Tsp_spadd_frm::fillAttributes(const qv::Dataset &row)
{
    ClientDataSet44->disableControls();
    try {
        for (int i = 0; i < ClientDataSet44->recordCount(); ++i) {
            ClientDataSet44->moveTo(i);
            const QString zdbh = ClientDataSet44->str(QStringLiteral("zdbh"));
            const QVariant v = row.field(zdbh) ? row.value(zdbh) : QVariant();
            QString text;
            if (v.metaType().id() == QMetaType::QDateTime || v.metaType().id() == QMetaType::QDate)
                text = v.toDate().toString(QStringLiteral("yyyy-MM-dd"));
            else if (!v.isNull())
                text = v.toString();
            QString shown;
            if (!text.isEmpty())
                format_tssx_value(ClientDataSet44->str(QStringLiteral("nx")), text, shown);
            ClientDataSet44->edit();
            ClientDataSet44->setValue(QStringLiteral("zdnr"), shown);
            ClientDataSet44->post();
        }
        ClientDataSet44->commitUpdates();
        ClientDataSet44->first();
        ClientDataSet44->enableControls();
    } catch (...) {
        ClientDataSet44->cancel();
        ClientDataSet44->first();
        ClientDataSet44->enableControls();
        throw;
    }
}

void Tsp_spadd_frm::loadPictures(const QString &spbh)
{
    for (qv::PicturePanel *p : picturePanels) {
        p->image()->clearPicture();
        p->image()->setToolTip(QString());
        p->setCaption(QString());
        p->setToolTip(QString());
    }
    if (cur_sz.wz == 0 || cur_sz.wz == 1) {
        QSqlQuery q = qv::exec(qv::conn(), kSqlPictureBlobs, {{"spbh", spbh}});
        const bool found = q.next();
        for (int slot = 1; slot <= 19; ++slot) {
            if (cur_sz.wz == 1) {
                urls[slot - 1]->setText(found ? q.value(QStringLiteral("wz") + slotText(slot)).toString() : QString());
                continue;
            }
            if (!found || q.value(QStringLiteral("t") + slotText(slot)).isNull())
                continue;
            const QByteArray bytes = q.value(QStringLiteral("t") + slotText(slot)).toByteArray();
            const QImage img = QImage::fromData(bytes, "JPEG");
            if (img.isNull())
                throw qv::DbError(QStringLiteral("picture"), QString(), QString());
            slotImage(slot)->setPicture(img, bytes);
            qv::fit_picture(slotImage(slot));
        }
        return;
    }
    for (int slot = 1; slot <= 19; ++slot)
        qv::load_picture_file(slotImage(slot), qv::shared_picture_file(spbh, spbh + QLatin1Char('-') + slotText(slot)));
}

// --- header helpers ------------------------------------------------------------------------------

void Tsp_spadd_frm::SpeedButton2Click() { reject(); }

void Tsp_spadd_frm::SpeedButton3Click()
{
    if (const auto picked = qv::pick(sp_dwselect_frm))
        ComboBox1->setCurrentText(picked->dwmc);
    fillUnitLists(true);
}

void Tsp_spadd_frm::SpeedButton4Click()
{
    if (const auto picked = qv::pick(sp_flselect_frm)) {
        flbh = picked->flbh;
        Edit12->setText(picked->flmc);
    }
}

void Tsp_spadd_frm::SpeedButton6Click()
{
    try {
        if (const auto picked = qv::pick(sp_wldwselect_frm)) {
            Edit86->setText(picked->wldwbh);
            Edit87->setText(picked->wldwmc);
        }
    } catch (const std::exception &) {
    }
}

void Tsp_spadd_frm::Edit86Exit()
{
    const QString bh = Edit86->text().trimmed();
    if (bh.isEmpty()) {
        Edit87->clear();
        return;
    }
    try {
        QSqlQuery q = qv::exec(qv::conn(), kSqlPartner, {{"bh", bh}});
        Edit87->setText(q.next() ? q.value(0).toString() : QString());
    } catch (const qv::DbError &) {
        Edit87->clear();
    }
}

void Tsp_spadd_frm::ComboBox1Change() { Label88->setText(ComboBox1->currentText()); }

void Tsp_spadd_frm::Edit2F1() { m_suggest->show(); }

void Tsp_spadd_frm::SpeedButton57Click()
{
    try {
        if (goodsRows()->currentRow() > 0) {
            goodsRows()->prior();
            get_data();
        }
        updateNavigation();
    } catch (const std::exception &) {
        requestClose(kDbFailure);
    }
}

void Tsp_spadd_frm::SpeedButton58Click()
{
    try {
        if (goodsRows()->currentRow() < goodsRows()->recordCount() - 1) {
            goodsRows()->next();
            get_data();
        }
        updateNavigation();
    } catch (const std::exception &) {
        requestClose(kDbFailure);
    }
}

void Tsp_spadd_frm::SpeedButton_helpClick()
{
    qv::openHelpTopic(QStringLiteral("基础信息\\商品\\商品信息"));
}

bool Tsp_spadd_frm::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonDblClick) {
        // A double click on an address opens it with the desktop's handler.
        if (auto *u = qobject_cast<QLineEdit *>(watched); u && urls.contains(u) && !u->text().trimmed().isEmpty())
            QDesktopServices::openUrl(QUrl::fromUserInput(u->text().trimmed()));
        return QDialog::eventFilter(watched, event);
    }
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    if (auto *u = qobject_cast<QLineEdit *>(watched); u && urls.indexOf(u) > 0)
        return QDialog::eventFilter(watched, event); // only the default picture's address saves on Enter
    auto *k = static_cast<QKeyEvent *>(event);
    const bool enter = k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
    if (k->key() == Qt::Key_Escape) {
        reject();
        return true;
    }
    if (watched == Edit2 && m_suggest->keyPressed(k->key()))
        return true;
    if (!enter || qobject_cast<QPlainTextEdit *>(watched))
        return QDialog::eventFilter(watched, event);
    if (auto *combo = qobject_cast<QComboBox *>(watched); combo && combo->view()->isVisible())
        return QDialog::eventFilter(watched, event);
    for (GoodsSubTab *t : {&customerTab, &supplierTab, &unitTab}) {
        if (t->page->isAncestorOf(static_cast<QWidget *>(watched))) {
            if (t->editing())
                t->save->click();
            return true;
        }
    }
    SpeedButton1Click();
    return true;
}

// --- sub-grid tabs -----------------------------------------------------------------------------

void Tsp_spadd_frm::setTabEditing(GoodsSubTab &t, bool editing)
{
    t.add->setEnabled(!editing);
    t.change->setEnabled(!editing);
    t.remove->setEnabled(!editing);
    t.save->setEnabled(editing);
    t.cancel->setEnabled(editing);
    for (QToolButton *b : t.pickers)
        b->setEnabled(editing);
    for (QLineEdit *e : t.editables)
        e->setReadOnly(!editing);
    for (QLineEdit *e : t.shownOnly)
        e->setReadOnly(true);
    if (t.unit)
        t.unit->setEnabled(editing);
    if (t.memo)
        t.memo->setReadOnly(!editing);
    t.grid->setEnabled(!editing);
}

void Tsp_spadd_frm::showLinkRow(bool customer)
{
    GoodsSubTab &t = customer ? customerTab : supplierTab;
    const QString who = customer ? QStringLiteral("kh") : QStringLiteral("gys");
    qv::Dataset *ds = t.ds;
    const bool row = ds->currentRow() >= 0;
    auto s = [&](const QString &f) { return row && ds->field(f) ? ds->str(f) : QString(); };
    t.editables[0]->setText(s(who + QStringLiteral("bh")));
    t.shownOnly[0]->setText(s(who + QStringLiteral("mc")));
    t.editables[1]->setText(row && ds->field(QStringLiteral("spdj")) && !ds->isNull(QStringLiteral("spdj"))
                                ? qv::Field::plainNumber(ds->num(QStringLiteral("spdj")))
                                : QString());
    t.editables[2]->setText(s(who + QStringLiteral("lh")));
    t.unit->setCurrentText(s(QStringLiteral("jydw")));
    t.memo->setPlainText(s(QStringLiteral("bz")));
}

void Tsp_spadd_frm::linkAdd(bool customer)
{
    GoodsSubTab &t = customer ? customerTab : supplierTab;
    setTabEditing(t, true);
    t.editables[0]->setFocus();
    t.ds->append();
    showLinkRow(customer);
    t.unit->setCurrentText(ComboBox1->currentText());
}

void Tsp_spadd_frm::linkChange(bool customer)
{
    GoodsSubTab &t = customer ? customerTab : supplierTab;
    if (t.ds->isEmpty()) {
        qv::showInfo(QStringLiteral("没有要修改的数据!"), this);
        return;
    }
    setTabEditing(t, true);
    t.editables[0]->setFocus();
    t.ds->edit();
}

void Tsp_spadd_frm::linkDelete(bool customer)
{
    GoodsSubTab &t = customer ? customerTab : supplierTab;
    if (t.ds->isEmpty()) {
        qv::showInfo(QStringLiteral("没有要删除的数据!"), this);
        return;
    }
    if (qv::askYesNo(QStringLiteral("真的要删除这条数据吗?"), this))
        t.ds->remove();
}

void Tsp_spadd_frm::linkCancel(bool customer)
{
    GoodsSubTab &t = customer ? customerTab : supplierTab;
    t.ds->cancel();
    setTabEditing(t, false);
    showLinkRow(customer);
}

void Tsp_spadd_frm::linkPartnerExit(bool customer)
{
    GoodsSubTab &t = customer ? customerTab : supplierTab;
    if (t.editables[0]->isReadOnly())
        return;
    const QString bh = t.editables[0]->text().trimmed();
    if (bh.isEmpty()) {
        t.shownOnly[0]->clear();
        return;
    }
    QSqlQuery q = qv::exec(qv::conn(), kSqlPartner, {{"bh", bh}});
    t.shownOnly[0]->setText(q.next() ? q.value(0).toString() : QString());
}

void Tsp_spadd_frm::linkSave(bool customer)
{
    GoodsSubTab &t = customer ? customerTab : supplierTab;
    const QString who = customer ? QStringLiteral("客户") : QStringLiteral("供应商");
    const QString f = customer ? QStringLiteral("kh") : QStringLiteral("gys");
    QLineEdit *bh = t.editables[0], *dj = t.editables[1], *lh = t.editables[2];
    auto refuse = [this](const QString &m, QWidget *focus) {
        qv::showInfo(m, this);
        focus->setFocus();
    };
    const QString number = bh->text().trimmed();
    if (number.isEmpty())
        return refuse(who + QStringLiteral("编号不能为空!"), bh);
    try {
        QSqlQuery q = qv::exec(qv::conn(), kSqlPartner, {{"bh", number}});
        if (!q.next())
            return refuse(who + QStringLiteral("信息中没有这个") + who + QStringLiteral("编号!"), bh);
        if (q.value(1).toString() == QLatin1String("Y"))
            return refuse(QStringLiteral("这个") + who + QStringLiteral("编号已经被停用,不能再用!"), bh);
        t.shownOnly[0]->setText(q.value(0).toString());
    } catch (const qv::DbError &e) {
        qv::showInfo(QStringLiteral("发生如下异常：\n") + e.message, this);
        return;
    }
    if (dj->text().trimmed().isEmpty())
        dj->setText(QStringLiteral("0"));
    bool ok = false;
    double price = qv::parseNumber(dj->text(), &ok);
    if (!ok)
        return refuse(QStringLiteral("您输入的不是小数类型的单价!"), dj);
    dj->setText(qv::formatFloat(cur_sz.dj, price));
    price = qv::roundByMask(price, cur_sz.dj);
    if (price < 0)
        return refuse(QStringLiteral("单价不能小于零!"), dj);
    const QString unit = t.unit->currentText();
    if (unit.isEmpty())
        return refuse(QStringLiteral("交易单位不能为空!"), t.unit);
    if (!comboHas(t.unit, unit, Qt::CaseInsensitive))
        return refuse(QStringLiteral("没有这个交易单位,请从下拉框中选择!"), t.unit);
    const int current = t.ds->currentRow();
    for (int i = 0; i < t.ds->recordCount(); ++i) {
        if (i == current)
            continue;
        if (t.ds->textAt(i, t.ds->fieldIndex(f + QStringLiteral("bh"))).compare(number, Qt::CaseInsensitive) == 0) {
            if (!qv::askYesNo(QStringLiteral("此") + who + QStringLiteral("已经与这个商品关联过了,是否还要关联?"), this))
                return;
            break;
        }
    }
    qv::Dataset *ds = t.ds;
    ds->setValue(QStringLiteral("spbh"), Edit1->text().trimmed());
    ds->setValue(f + QStringLiteral("bh"), number);
    ds->setValue(f + QStringLiteral("mc"), t.shownOnly[0]->text());
    ds->setValue(QStringLiteral("spdj"), price);
    ds->setValue(f + QStringLiteral("lh"), lh->text());
    ds->setValue(QStringLiteral("jydw"), unit);
    ds->setValue(QStringLiteral("bz"), t.memo->toPlainText());
    if (lx == kUpdate) {
        ds->setValue(QStringLiteral("czybh"), cur_user.czybh);
        ds->setValue(QStringLiteral("czyxm"), cur_user.czyxm);
        ds->setValue(QStringLiteral("czrq"), qv::serverNow(qv::conn()));
    }
    ds->post();
    setTabEditing(t, false);
}

void Tsp_spadd_frm::showUnitRow()
{
    qv::Dataset *ds = ClientDataSet23;
    const bool row = ds->currentRow() >= 0 && ds->field(QStringLiteral("dwmc"));
    Edit94->setText(row && !ds->isNull(QStringLiteral("snone")) ? qv::Field::plainNumber(ds->num(QStringLiteral("snone")))
                                                                 : QString());
    ComboBox95->setCurrentText(row ? ds->str(QStringLiteral("dwmc")) : QString());
    Edit96->setText(row && !ds->isNull(QStringLiteral("sntwo")) ? qv::Field::plainNumber(ds->num(QStringLiteral("sntwo")))
                                                                 : QString());
}

void Tsp_spadd_frm::SpeedButton50Click()
{
    setTabEditing(unitTab, true);
    ComboBox95->setFocus();
    ClientDataSet23->append();
    showUnitRow();
    Edit94->setText(QStringLiteral("1"));
}

void Tsp_spadd_frm::SpeedButton51Click()
{
    if (ClientDataSet23->isEmpty()) {
        qv::showInfo(QStringLiteral("没有要修改的数据!"), this);
        return;
    }
    setTabEditing(unitTab, true);
    Edit94->setFocus();
    ClientDataSet23->edit();
}

void Tsp_spadd_frm::SpeedButton52Click()
{
    if (ClientDataSet23->isEmpty()) {
        qv::showInfo(QStringLiteral("没有要删除的数据!"), this);
        return;
    }
    if (qv::askYesNo(QStringLiteral("真的要删除这条数据吗?"), this))
        ClientDataSet23->remove();
}

void Tsp_spadd_frm::SpeedButton54Click()
{
    ClientDataSet23->cancel();
    setTabEditing(unitTab, false);
    showUnitRow();
}

void Tsp_spadd_frm::SpeedButton53Click()
{
    auto refuse = [this](const QString &m, QWidget *focus) {
        qv::showInfo(m, this);
        focus->setFocus();
    };
    auto quantity = [&](QLineEdit *box, const QString &name, double &out) {
        if (box->text().trimmed().isEmpty()) {
            refuse(name + QStringLiteral("不能为空!"), box);
            return false;
        }
        bool ok = false;
        const double v = qv::parseNumber(box->text(), &ok);
        if (!ok) {
            refuse(QStringLiteral("您输入的不是小数类型的") + name + QLatin1Char('!'), box);
            return false;
        }
        box->setText(qv::formatFloat(cur_sz.sl, v));
        out = qv::roundByMask(v, cur_sz.sl);
        if (!(out > 0)) {
            refuse(name + QStringLiteral("必须大于零!"), box);
            return false;
        }
        return true;
    };
    double one = 0, two = 0;
    if (!quantity(Edit94, QStringLiteral("数量1"), one))
        return;
    const QString unit = ComboBox95->currentText();
    if (unit.isEmpty())
        return refuse(QStringLiteral("单位不能为空!"), ComboBox95);
    if (!comboHas(ComboBox95, unit, Qt::CaseInsensitive))
        return refuse(QStringLiteral("没有这个单位,请从下拉框中选择!"), ComboBox95);
    if (unit == ComboBox1->currentText())
        return refuse(QStringLiteral("这个单位是商品的库存单位,没有必要再添加!"), ComboBox95);
    if (!quantity(Edit96, QStringLiteral("数量2"), two))
        return;
    const int current = ClientDataSet23->currentRow();
    const int col = ClientDataSet23->fieldIndex(QStringLiteral("dwmc"));
    for (int i = 0; i < ClientDataSet23->recordCount(); ++i)
        if (i != current && ClientDataSet23->textAt(i, col).compare(unit, Qt::CaseInsensitive) == 0)
            return refuse(QStringLiteral("此单位已经与这个商品关联过了!"), ComboBox95);
    ClientDataSet23->setValue(QStringLiteral("spbh"), Edit1->text().trimmed());
    ClientDataSet23->setValue(QStringLiteral("snone"), one);
    ClientDataSet23->setValue(QStringLiteral("dwmc"), unit);
    ClientDataSet23->setValue(QStringLiteral("sntwo"), two);
    ClientDataSet23->post();
    setTabEditing(unitTab, false);
}

// --- pictures ----------------------------------------------------------------------------------------

void Tsp_spadd_frm::addPicture(int slot)
{
    pictures_changed = QStringLiteral("Y");
    qv::choose_picture(slotImage(slot));
}

void Tsp_spadd_frm::deletePicture(int slot)
{
    pictures_changed = QStringLiteral("Y");
    qv::clear_picture(slotImage(slot));
}

void Tsp_spadd_frm::showHdViewer(int page)
{
    try {
        if (!sp_gqt_frm)
            sp_gqt_frm = new Tsp_gqt_frm(nullptr);
        sp_gqt_frm->str_yd_gqt0106.clear();
        sp_gqt_frm->str_yd_gqt0712.clear();
        sp_gqt_frm->str_yd_gqt1318.clear();
        sp_gqt_frm->spbh = Edit1->text();
        for (int i = 0; i < 18; ++i)
            sp_gqt_frm->wz[i] = urls[i + 1]->text();
        {
            QSignalBlocker block(sp_gqt_frm->PageControl3);
            sp_gqt_frm->PageControl3->setCurrentIndex(page);
        }
        sp_gqt_frm->pageShow(page);
        qv::showModal(sp_gqt_frm);
    } catch (const std::exception &) {
    }
}

void Tsp_spadd_frm::clickPicture(int slot)
{
    qv::show_picture_window(slotImage(slot), Edit1->text() + QLatin1Char('-') + slotText(slot));
}

// --- save ----------------------------------------------------------------------------------------------

bool Tsp_spadd_frm::checkNumberBox(QLineEdit *box, const QString &mask, const QString &caption)
{
    if (box->text().trimmed().isEmpty())
        box->setText(QStringLiteral("0"));
    bool ok = false;
    const double v = qv::parseNumber(box->text(), &ok);
    if (!ok) {
        qv::showInfo(QStringLiteral("您输入的不是小数类型的") + caption + QLatin1Char('!'), this);
        box->setFocus();
        return false;
    }
    box->setText(qv::formatFloat(mask, v));
    if (qv::roundByMask(v, mask) < 0) {
        qv::showInfo(caption + QStringLiteral("不能小于零!"), this);
        box->setFocus();
        return false;
    }
    return true;
}

bool Tsp_spadd_frm::checkHeader()
{
    auto refuse = [this](const QString &m, QWidget *focus) {
        qv::showInfo(m, this);
        if (focus)
            focus->setFocus();
        return false;
    };
    // 1. a special-attribute row still being edited
    if (ClientDataSet44->isEditing()) {
        try {
            ClientDataSet44->post();
        } catch (const std::exception &e) {
            qv::showInfo(QStringLiteral("发生如下异常：\n") + QString::fromUtf8(e.what()), this);
            return false;
        }
    }
    // 2. unsaved tab rows
    if (customerTab.editing()) {
        if (lx == kAdd)
            Ribsetpage->setCurrentWidget(TabSheet2);
        return refuse(QStringLiteral("客户--商品关联没有保存!"), nullptr);
    }
    if (supplierTab.editing()) {
        if (lx == kAdd)
            Ribsetpage->setCurrentWidget(TabSheet4);
        return refuse(QStringLiteral("供应商--商品关联没有保存!"), nullptr);
    }
    if (unitTab.editing()) {
        Ribsetpage->setCurrentWidget(TabSheet23);
        return refuse(QStringLiteral("多单位没有保存!"), nullptr);
    }
    QSqlDatabase db = qv::conn();
    if (lx == kAdd && cur_sz.spbh != 1) {
        Edit1->setText(Edit1->text().trimmed());
        if (Edit1->text().isEmpty())
            return refuse(QStringLiteral("商品编号不能为空!"), Edit1);
        // The number names the goods' picture folder and cache file.
        if (!qv::goodsNumberIsSafePath(Edit1->text()))
            return refuse(QStringLiteral("商品编号不能含有/或\\,也不能是.或..!"), Edit1);
        if (qv::exec(db, kSqlGoodsByNumber, {{"spbh", Edit1->text()}}).next())
            return refuse(QStringLiteral("已经存在这个商品编号,请输入另外一个!"), Edit1);
    }
    Edit2->setText(Edit2->text().trimmed());
    if (Edit2->text().isEmpty())
        return refuse(QStringLiteral("商品名称不能为空!"), Edit2);
    if (lx == kAdd) {
        if (qv::exec(db, kSqlGoodsByName, {{"spmc", Edit2->text()}}).next() &&
            !qv::askYesNo(QStringLiteral("已经存在这个商品名称了,还要添加吗?"), this)) {
            Edit2->setFocus();
            return false;
        }
    } else if (Edit2->text().compare(goodsRows()->str(QStringLiteral("spmc")), Qt::CaseInsensitive) != 0) {
        if (qv::exec(db, kSqlOtherGoodsByName, {{"spmc", Edit2->text()}, {"spbh", Edit1->text()}}).next() &&
            !qv::askYesNo(QStringLiteral("已经存在这个商品名称了,还要修改吗?"), this)) {
            Edit2->setFocus();
            return false;
        }
    }
    if (ComboBox1->currentText().isEmpty())
        return refuse(QStringLiteral("库存单位不能为空!"), ComboBox1);
    if (!comboHas(ComboBox1, ComboBox1->currentText(), Qt::CaseSensitive))
        return refuse(QStringLiteral("没有这个库存单位,请从下拉框中选择!"), ComboBox1);
    if (!Edit12->text().isEmpty() && !qv::exec(db, kSqlCategory, {{"flbh", flbh}}).next())
        return refuse(QStringLiteral("没有这个分类名称!"), Edit12);
    const std::tuple<QLineEdit *, const QString *, const char *> numbers[] = {
        {Edit7, &cur_sz.dj, "成本价"}, {Edit8, &cur_sz.dj, "进价"},    {Edit15, &cur_sz.dj, "报价"},
        {Edit16, &cur_sz.dj, "最低报价"}, {Edit17, &cur_sz.dj, "批发价"}, {Edit9, &cur_sz.dj, "零售价"},
        {Edit6, &cur_sz.sl, "库存下限"}, {Edit5, &cur_sz.sl, "库存上限"}};
    for (const auto &[box, mask, caption] : numbers)
        if (!checkNumberBox(box, *mask, QString::fromUtf8(caption)))
            return false;
    const double lower = qv::parseNumber(Edit6->text()), upper = qv::parseNumber(Edit5->text());
    if (upper > 0 && lower > upper)
        return refuse(QStringLiteral("库存下限不能大于库存上限!"), Edit6);
    if (!checkNumberBox(Edit85, cur_sz.sl, QStringLiteral("合理库存量")))
        return false;
    Edit86->setText(Edit86->text().trimmed());
    if (!Edit86->text().isEmpty()) {
        QSqlQuery q = qv::exec(db, kSqlPartner, {{"bh", Edit86->text()}});
        if (!q.next())
            return refuse(QStringLiteral("供应商信息中没有这个默认供应商编号!"), Edit86);
        if (q.value(1).toString() == QLatin1String("Y"))
            return refuse(QStringLiteral("这个默认供应商编号已经被停用,不能再用!"), Edit86);
        Edit87->setText(q.value(0).toString());
    } else {
        Edit87->clear();
    }
    if (!Edit88->text().trimmed().isEmpty()) {
        bool ok = false;
        const double v = qv::parseNumber(Edit88->text(), &ok);
        if (!ok)
            return refuse(QStringLiteral("您输入的不是小数类型的折扣(0到1)!"), Edit88);
        Edit88->setText(qv::formatFloat(cur_sz.common, v));
        const double r = qv::roundByMask(v, cur_sz.common);
        if (r < 0)
            return refuse(QStringLiteral("折扣(0到1)不能小于零!"), Edit88);
        if (r > 1)
            return refuse(QStringLiteral("折扣(0到1)不能大于1!"), Edit88);
    } else {
        Edit88->clear();
    }
    Edit89->setText(Edit89->text().trimmed());
    for (int i = 0; i < ClientDataSet44->recordCount(); ++i) {
        ClientDataSet44->moveTo(i);
        if (ClientDataSet44->str(QStringLiteral("bt")) == QLatin1String("Y") &&
            ClientDataSet44->str(QStringLiteral("zdnr")).trimmed().isEmpty()) {
            Ribsetpage->setCurrentWidget(TabSheet1);
            return refuse(ClientDataSet44->str(QStringLiteral("zdmc")) + QStringLiteral("是必填项!"), DBGridEh44);
        }
    }
    return true;
}

void Tsp_spadd_frm::SpeedButton1Click()
{
    if (lx == kLook)
        return;
    try {
        if (!checkHeader())
            return;
    } catch (const qv::DbError &) {
        qv::showInfo(kDbFailure, this);
        return;
    }
    if (!writeGoods())
        return;
    const QString spbh = Edit1->text();
    if (lx == kAdd) {
        if (!qv::askYesNo(QStringLiteral("还要添加数据吗?"), this)) {
            m_closeRequested = true;
            accept();
            return;
        }
        Edit1->clear();
        if (!CheckBox33->isChecked())
            clearForNext();
        if (!Edit1->isReadOnly() && Edit1->isEnabled())
            Edit1->setFocus();
        else
            Edit2->setFocus();
        return;
    }
    if (!CheckBox34->isChecked()) {
        m_closeRequested = true;
        accept();
        return;
    }
    qv::showInfo(QStringLiteral("数据保存成功!"), this);
    qv::Dataset *rows = goodsRows();
    if (rows->currentRow() >= rows->recordCount() - 1) {
        qv::showInfo(QStringLiteral("已经是最后一笔数据了!"), this);
        m_closeRequested = true;
        accept();
        return;
    }
    try {
        rows->next();
        get_data();
    } catch (const std::exception &) {
        requestClose(kDbFailure);
    }
}

bool Tsp_spadd_frm::writeGoods()
{
    QSqlDatabase db = qv::conn();
    if (!qv::ensureConnected()) {
        qv::showInfo(QStringLiteral("保存数据时出现错误!"), this);
        return false;
    }
    const bool add = lx == kAdd;
    QString failure = QStringLiteral("保存数据时出现错误!");
    QString spbh = Edit1->text().trimmed();
    try {
        qv::Transaction tx(db);
        const QDateTime now = qv::serverNow(db);
        if (add && cur_sz.spbh == 1) {
            spbh = next_doc_number(1, cur_sz.sp_lshws, QStringLiteral("SPBH"), cur_sz.sp_qz, QStringLiteral("商品编号"),
                                   QStringLiteral("sp_spb"), QStringLiteral("spbh"), QDateTime(), db);
            if (spbh.isEmpty() || !qv::goodsNumberIsSafePath(spbh))
                throw qv::Refusal(QStringLiteral("生成编号时出现错误!"));
        }
        if (!add) {
            if (!qv::exec(db, kSqlLockGoods, {{"spbh", spbh}}).next())
                throw qv::Refusal(QStringLiteral("这个商品已经被删除了,不能再修改!"));
        }
        // Side tables: new goods insert every tab row; a changed goods applies the tab's changes by id.
        const std::tuple<GoodsSubTab *, QString, QString, QString> links[] = {
            {&customerTab, QStringLiteral("kh"), QStringLiteral("保存客户--商品关联信息时出现错误!"),
             QStringLiteral("保存客户--商品关联时出现错误!")},
            {&supplierTab, QStringLiteral("gys"), QStringLiteral("保存供应商--商品关联信息时出现错误!"),
             QStringLiteral("保存供应商--商品关联时出现错误!")}};
        for (const auto &[tab, f, addMessage, updateMessage] : links) {
            failure = add ? addMessage : updateMessage;
            qv::Dataset *ds = tab->ds;
            if (add) {
                const QString sql = f == QLatin1String("kh") ? kSqlInsertCustomerLink : kSqlInsertSupplierLink;
                for (int i = 0; i < ds->recordCount(); ++i) {
                    ds->moveTo(i);
                    qv::exec(db, sql,
                             {{"spbh", spbh},
                              {"bh", ds->str(f + QStringLiteral("bh"))},
                              {"spdj", dec(ds->num(QStringLiteral("spdj")), cur_sz.dj)},
                              {"jydw", ds->str(QStringLiteral("jydw"))},
                              {"lh", ds->str(f + QStringLiteral("lh"))},
                              {"bz", ds->str(QStringLiteral("bz"))},
                              {"czybh", cur_user.czybh},
                              {"czyxm", cur_user.czyxm},
                              {"czrq", now}});
                }
            } else if (ds->hasChanges()) {
                ds->applyUpdates(db, f == QLatin1String("kh") ? QStringLiteral("sp_sp_khb") : QStringLiteral("sp_sp_gysb"),
                                 {QStringLiteral("id")});
            }
        }
        failure = QStringLiteral("保存多单位时出现错误!");
        if (add) {
            for (int i = 0; i < ClientDataSet23->recordCount(); ++i) {
                ClientDataSet23->moveTo(i);
                qv::exec(db, kSqlInsertUnit,
                         {{"spbh", spbh},
                          {"dwmc", ClientDataSet23->str(QStringLiteral("dwmc"))},
                          {"snone", dec(ClientDataSet23->num(QStringLiteral("snone")), cur_sz.sl)},
                          {"sntwo", dec(ClientDataSet23->num(QStringLiteral("sntwo")), cur_sz.sl)}});
            }
        } else if (ClientDataSet23->hasChanges()) {
            ClientDataSet23->applyUpdates(db, QStringLiteral("sp_sp_dwb"), {QStringLiteral("id")});
        }

        // The goods row.
        failure = QStringLiteral("保存数据时出现错误!");
        QVariantMap v;
        v[QStringLiteral("spbh")] = spbh;
        v[QStringLiteral("spmc")] = Edit2->text();
        v[QStringLiteral("spdwmc")] = ComboBox1->currentText();
        v[QStringLiteral("spflbh")] = Edit12->text().isEmpty() ? QString() : flbh;
        v[QStringLiteral("spflmc")] = Edit12->text();
        const std::pair<const char *, QLineEdit *> prices[] = {{"spcbj", Edit7},  {"spjj", Edit8},   {"spbj", Edit15},
                                                               {"spzdbj", Edit16}, {"sppfj", Edit17}, {"spsj", Edit9}};
        for (const auto &[col, box] : prices)
            v[QString::fromLatin1(col)] = dec(qv::parseNumber(box->text()), cur_sz.dj);
        const std::pair<const char *, QLineEdit *> qty[] = {{"spkcxx", Edit6}, {"spkcsx", Edit5}, {"sphlkcl", Edit85}};
        for (const auto &[col, box] : qty)
            v[QString::fromLatin1(col)] = dec(qv::parseNumber(box->text()), cur_sz.sl);
        v[QStringLiteral("mrgysbh")] = Edit86->text();
        v[QStringLiteral("mrgysmc")] = Edit87->text();
        v[QStringLiteral("sptxm")] = Edit89->text();
        v[QStringLiteral("spgg")] = Edit3->text();
        v[QStringLiteral("spms")] = Memo4->toPlainText();
        v[QStringLiteral("spbz")] = Memo1->toPlainText();
        v[QStringLiteral("spzk")] = Edit88->text().isEmpty() ? QVariant() : dec(qv::parseNumber(Edit88->text()), cur_sz.common);
        v[QStringLiteral("spbdz")] = CheckBox2->isChecked() ? QStringLiteral("Y") : QStringLiteral("N");
        v[QStringLiteral("spbjf")] = CheckBox3->isChecked() ? QStringLiteral("Y") : QStringLiteral("N");
        v[QStringLiteral("spty")] = CheckBox1->isChecked() ? QStringLiteral("Y") : QStringLiteral("N");
        v[QStringLiteral("xg_rbh")] = cur_user.czybh;
        v[QStringLiteral("xg_rxm")] = cur_user.czyxm;
        v[QStringLiteral("xg_rq")] = now;
        if (add) {
            v[QStringLiteral("cj_rbh")] = cur_user.czybh;
            v[QStringLiteral("cj_rxm")] = cur_user.czyxm;
            v[QStringLiteral("cj_rq")] = now;
        }
        // Column names: the fixed ones above, and attribute columns checked and quoted.
        QStringList cols = v.keys();
        QStringList names;
        for (const QString &c : cols)
            names << c;
        QVariantMap params;
        int k = 0;
        QStringList placeholders, assignments;
        for (const QString &c : cols) {
            const QString p = QStringLiteral("p%1").arg(k++);
            params[p] = v[c];
            placeholders << QLatin1Char(':') + p;
            assignments << c + QStringLiteral(" = :") + p;
        }
        failure = QStringLiteral("保存特殊属性时出现错误!");
        for (int i = 0; i < ClientDataSet44->recordCount(); ++i) {
            const int zdbhCol = ClientDataSet44->fieldIndex(QStringLiteral("zdbh"));
            const QString zdbh = ClientDataSet44->textAt(i, zdbhCol);
            const QString nx = ClientDataSet44->textAt(i, ClientDataSet44->fieldIndex(QStringLiteral("nx")));
            const QString raw = ClientDataSet44->textAt(i, ClientDataSet44->fieldIndex(QStringLiteral("zdnr")));
            QString value;
            if (!raw.isEmpty())
                format_tssx_value(nx, raw, value);
            const QString p = QStringLiteral("p%1").arg(k++);
            const bool typed = nx == kTssxNumber || nx == kTssxDate;
            params[p] = value.isEmpty() && typed ? QVariant() : QVariant(value);
            const QString col = qv::quoteIdent(zdbh);
            names << col;
            placeholders << QLatin1Char(':') + p;
            assignments << col + QStringLiteral(" = :") + p;
        }
        failure = QStringLiteral("保存数据时出现错误!");
        if (add) {
            qv::exec(db,
                     QStringLiteral("insert into sp_spb (%1) values (%2)")
                         .arg(names.join(QLatin1Char(',')), placeholders.join(QLatin1Char(','))),
                     params);
        } else {
            params[QStringLiteral("key")] = spbh;
            qv::exec(db, QStringLiteral("update sp_spb set %1 where spbh = :key").arg(assignments.join(QLatin1Char(','))),
                     params);
        }

        // Pictures in the database (blobs or addresses); shared files come after the commit.
        const bool pictures = cur_sz.sptp != 0;
        const bool writeRow = pictures && (cur_sz.wz == 1 || (cur_sz.wz == 0 && (add || pictures_changed == QLatin1String("Y"))));
        if (writeRow) {
            QStringList pcols{QStringLiteral("spbh")}, pvals{QStringLiteral(":spbh")}, pset;
            QVariantMap pp{{QStringLiteral("spbh"), spbh}};
            for (int slot = 1; slot <= 19; ++slot) {
                const QString col = (cur_sz.wz == 1 ? QStringLiteral("wz") : QStringLiteral("t")) + slotText(slot);
                pcols << col;
                pvals << QLatin1Char(':') + col;
                pset << col + QStringLiteral(" = excluded.") + col;
                if (cur_sz.wz == 1)
                    pp[col] = urls[slot - 1]->text().trimmed();
                else
                    pp[col] = slotImage(slot)->isEmpty() ? QVariant(QMetaType::fromType<QByteArray>())
                                                         : QVariant(slotImage(slot)->jpegBytes());
            }
            qv::exec(db,
                     QStringLiteral("insert into sp_sp_gqtb (%1) values (%2) on conflict (spbh) do update set %3")
                         .arg(pcols.join(QLatin1Char(',')), pvals.join(QLatin1Char(',')), pset.join(QLatin1Char(','))),
                     pp);
        }
        tx.commit();
    } catch (const qv::Refusal &r) {
        // the transaction has ended: nothing waits on the operator
        qv::showInfo(r.text, this);
        return false;
    } catch (const qv::DbError &e) {
        // Another workstation saved the same number meanwhile: the unique index answers.
        if (e.sqlState == QLatin1String("23505") && e.message.contains(QLatin1String("sp_spb_spbh")))
            failure = QStringLiteral("已经存在这个商品编号,请输入另外一个!");
        qv::showInfo(failure, this);
        return false;
    } catch (const std::exception &) {
        qv::showInfo(failure, this);
        return false;
    }
    ClientDataSet5->commitUpdates();
    ClientDataSet3->commitUpdates();
    ClientDataSet23->commitUpdates();
    Edit1->setText(spbh);

    // Shared picture files, once the goods is in the database.
    if (cur_sz.sptp != 0 && cur_sz.wz != 0 && cur_sz.wz != 1 && (add || pictures_changed == QLatin1String("Y"))) {
        try {
            for (int slot = 1; slot <= 19; ++slot) {
                const QString name = spbh + QLatin1Char('-') + slotText(slot);
                if (slotImage(slot)->isEmpty())
                    qv::delete_shared_picture(spbh, name);
                else
                    qv::save_shared_picture(slotImage(slot), spbh, name);
            }
            pictures_changed = QStringLiteral("N");
        } catch (const std::exception &) {
            qv::showInfo(QStringLiteral("商品信息已经保存,但保存图片文件时出现错误!"), this);
        }
    }

    // The opener's result set shows the saved row.
    try {
        qv::Dataset *rows = goodsRows();
        if (rows->isOpen()) {
            rows->refresh();
            rows->locate(QStringLiteral("spbh"), {spbh}, true);
        }
    } catch (const std::exception &) {
    }
    return true;
}

void Tsp_spadd_frm::Button7Click()
{
    if (lx != kAdd)
        return;
    Tsp_spselect02_frm *picker = spselect02Instance();
    picker->setTarget(this, this);
    goods_pick.sp_select_bs = 0;
    picker->run();
}

bool Tsp_spadd_frm::copyTakesNumber() const { return !Edit1->isReadOnly() && Edit1->isEnabled(); }

void Tsp_spadd_frm::clearForCopy()
{
    // A tab row still being entered is dropped, as leaving its tab by 取消 would.
    if (customerTab.editing())
        linkCancel(true);
    if (supplierTab.editing())
        linkCancel(false);
    if (unitTab.editing())
        SpeedButton54Click();
    if (ClientDataSet44->isEditing())
        ClientDataSet44->cancel();
    clearForNext();
}

void Tsp_spadd_frm::clearForNext()
{
    if (cur_sz.wz == 1) {
        for (QLineEdit *u : urls)
            u->clear();
    } else {
        for (qv::PicturePanel *p : picturePanels)
            p->image()->clearPicture();
    }
    for (qv::Dataset *ds : {ClientDataSet3, ClientDataSet5, ClientDataSet23}) {
        ds->removeAll();
        ds->commitUpdates();
    }
    for (QLineEdit *e : {Edit10, Edit11, Edit91, Edit92, Edit13, Edit14, Edit81, Edit82, Edit94, Edit96})
        e->clear();
    for (QComboBox *c : {ComboBox81, ComboBox71, ComboBox95, ComboBox1})
        c->setCurrentText(QString());
    Memo2->clear();
    Memo3->clear();
    Ribsetpage->setCurrentIndex(0);
    PageControl1->setCurrentIndex(0);
    flbh.clear();
    for (QLineEdit *e : {Edit2, Edit12, Edit7, Edit8, Edit15, Edit16, Edit17, Edit9, Edit6, Edit5, Edit85, Edit86, Edit87,
                         Edit88, Edit89, Edit3})
        e->clear();
    Memo4->clear();
    Memo1->clear();
    Label88->clear();
    for (QCheckBox *c : {CheckBox2, CheckBox3, CheckBox1})
        c->setChecked(false);
    ClientDataSet44->disableControls();
    auto before = ClientDataSet44->beforePost;
    ClientDataSet44->beforePost = nullptr;
    for (int i = 0; i < ClientDataSet44->recordCount(); ++i)
        ClientDataSet44->setValueAt(i, ClientDataSet44->fieldIndex(QStringLiteral("zdnr")), QString());
    ClientDataSet44->commitUpdates();
    ClientDataSet44->beforePost = before;
    ClientDataSet44->first();
    ClientDataSet44->enableControls();
}
