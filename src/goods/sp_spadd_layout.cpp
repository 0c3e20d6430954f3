// The goods edit window's construction: its boxes, tabs and picture slots
// with their object names, and the connections to its handlers.
#include "goods/sp_spadd.h"
#include "platform/ui/bare_dialog.h"
#include "platform/ui/aqua_box.h"

#include "goods/goods_record.h"
#include "goods/sp_spselect02.h"
#include "platform/ui/tool_button.h"

#include "partners/sp_wldw.h"
#include "platform/core/messages.h"
#include "platform/db/db.h"
#include "platform/grid/datagrid.h"
#include "platform/ui/box_width.h"
#include "platform/ui/combo_drop_down.h"
#include "registers/sp_dw.h"
#include "registers/sp_fl.h"
#include "shell/name_suggestions.h"
#include "shell/pickers.h"
#include "shell/query_helpers.h"
#include "shell/sp_goods_picture.h"
#include "shell/sp_grid_public.h"
#include "platform/ui/text_bound.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Add/delete buttons of the picture slots 01..19.
const int kAddButtons[19] = {31, 34, 37, 40, 43, 46, 49, 15, 13, 11, 5, 3, 1, 27, 25, 23, 21, 19, 17};

// Builds a line edit that can be found by its object name. With readOnly set, aquaBox styles it
// and a handler is added for text that the program writes. The edit itself is the connection's
// context, so the handler goes when the box goes.
QLineEdit *lineEdit(QWidget *parent, const QString &name, bool readOnly = false)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(name);
    if (readOnly) {
        qv::aquaBox(e);
        // a name the program fills in shows its start, not its tail
        QObject::connect(e, &QLineEdit::textChanged, e, [e] {
            // setText leaves the cursor at the end, which scrolls a long name to its tail. The
            // focus test keeps the cursor where it is while the user is in the box.
            if (!e->hasFocus())
                e->setCursorPosition(0);
        });
    }
    return e;
}

// An editable combo that takes a unit from its list or as typed text. NoInsert keeps Enter from
// adding the typed text to the list, so the list holds just what the program put there. It starts
// empty, and up to 20 rows show before it scrolls.
QComboBox *unitCombo(QWidget *parent, const QString &name)
{
    auto *c = new QComboBox(parent);
    c->setObjectName(name);
    c->setEditable(true);
    c->setMaxVisibleItems(20);
    c->setInsertPolicy(QComboBox::NoInsert);
    return c;
}

} // namespace

// Builds in dependency order: datasets, then the boxes and grids bound to them, then the steps
// that walk over finished widgets (auto-default, stored layouts, first pages). The build functions
// return widgets and also fill the members and tab records that the handlers use later, so a step
// moved up may read a pointer not yet set.
Tsp_spadd_frm::Tsp_spadd_frm(QWidget *parent) : QDialog(parent)
{
    qv::setDialogBorder(this, qv::DialogBorder::CloseOnly); // 882 × 568, the window menu only
    setObjectName(QStringLiteral("sp_spadd_frm"));
    resize(882, 568); // grows to what its boxes need
    // The build functions pass these pointers to grids and tab records at once, so the five
    // datasets have to exist before the first of those calls. Having the window as parent, they
    // are deleted with it.
    ADOQuery2 = new qv::Dataset(this);
    ClientDataSet44 = new qv::Dataset(this);
    ClientDataSet5 = new qv::Dataset(this);
    ClientDataSet3 = new qv::Dataset(this);
    ClientDataSet23 = new qv::Dataset(this);

    auto *top = new QHBoxLayout;
    // Stretch 1 gives spare width to the header, while the picture box beside it keeps the width
    // it asks for.
    top->addWidget(buildHeader(), 1);
    // Has to run before buildPictureTab. Both append to picturePanels and urls, and this one adds
    // slot 1, so slot n sits at index n - 1 in both lists.
    top->addWidget(buildDefaultPicture());

    Ribsetpage = new QTabWidget(this);
    Ribsetpage->setObjectName(QStringLiteral("Ribsetpage"));
    // Tab pages are made without a parent; addTab hands them to the tab widget, which then owns
    // them.
    TabSheet1 = new QWidget;
    TabSheet1->setObjectName(QStringLiteral("TabSheet1"));
    DBGridEh44 = new qv::DataGrid(TabSheet1);
    DBGridEh44->setObjectName(QStringLiteral("DBGridEh44"));
    (new QVBoxLayout(TabSheet1))->addWidget(DBGridEh44);
    Ribsetpage->addTab(TabSheet1, QStringLiteral("特殊属性"));
    // The customer and supplier tabs come from one function. The flag chooses the dataset, the
    // table, the captions and the object names.
    TabSheet2 = buildLinkTab(true);
    Ribsetpage->addTab(TabSheet2, QStringLiteral("客户--商品关联"));
    TabSheet4 = buildLinkTab(false);
    Ribsetpage->addTab(TabSheet4, QStringLiteral("供应商--商品关联"));
    TabSheet23 = buildUnitTab();
    Ribsetpage->addTab(TabSheet23, QStringLiteral("多单位"));
    TabSheet3 = buildPictureTab();
    Ribsetpage->addTab(TabSheet3, QStringLiteral("高清图"));
    // Runs when both picture functions are done, so that all 19 slots are in picturePanels.
    captionEmptySlots(); // a new goods starts with every slot empty

    using qv::toolButton;
    SpeedButton_help = qv::toolBarButton(this, QStringLiteral("SpeedButton_help"), QStringLiteral("帮助&K"));
    CheckBox33 = new QCheckBox(QStringLiteral("保存后保留数据"), this);
    CheckBox33->setObjectName(QStringLiteral("CheckBox33"));
    CheckBox34 = new QCheckBox(QStringLiteral("继续修改下一笔"), this);
    CheckBox34->setObjectName(QStringLiteral("CheckBox34"));
    SpeedButton57 = qv::toolBarButton(this, QStringLiteral("SpeedButton57"), QStringLiteral("上一笔&F"));
    SpeedButton1 = qv::toolBarButton(this, QStringLiteral("SpeedButton1"), QStringLiteral("确定&Y"));
    SpeedButton58 = qv::toolBarButton(this, QStringLiteral("SpeedButton58"), QStringLiteral("下一笔&N"));
    SpeedButton2 = qv::toolBarButton(this, QStringLiteral("SpeedButton2"), QStringLiteral("退出&Q"));
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(SpeedButton_help);
    bottom->addWidget(CheckBox33);
    bottom->addWidget(CheckBox34);
    bottom->addStretch();
    // The list order is the order on screen. The stretch before it pushes these four to the right,
    // away from the help button and the save options.
    for (QToolButton *b : {SpeedButton57, SpeedButton1, SpeedButton58, SpeedButton2})
        bottom->addWidget(b);

    // Constructed with the window as parent, this becomes the window's layout and takes over the
    // two row layouts. The tabs have the only stretch among the three rows, so extra height goes
    // to their grids.
    auto *main = new QVBoxLayout(this);
    main->addLayout(top);
    main->addWidget(Ribsetpage, 1);
    main->addLayout(bottom);

    connect(SpeedButton1, &QToolButton::clicked, this, &Tsp_spadd_frm::SpeedButton1Click);
    connect(SpeedButton2, &QToolButton::clicked, this, &Tsp_spadd_frm::SpeedButton2Click);
    connect(SpeedButton57, &QToolButton::clicked, this, &Tsp_spadd_frm::SpeedButton57Click);
    connect(SpeedButton58, &QToolButton::clicked, this, &Tsp_spadd_frm::SpeedButton58Click);
    connect(SpeedButton_help, &QToolButton::clicked, this, &Tsp_spadd_frm::SpeedButton_helpClick);
    // Enter in the save options saves, as in the header; Enter in a box
    // without a key of its own (the barcode, which a scanner ends with Enter)
    // clicks no button of the window
    CheckBox33->installEventFilter(this);
    CheckBox34->installEventFilter(this);
    // A push button inside a dialog is auto-default unless told otherwise, and Enter would then
    // click one. findChildren sees just the buttons already under the window, so this loop must
    // stay after the pages and the header are built; a push button added later needs its own
    // setAutoDefault(false).
    for (QPushButton *b : findChildren<QPushButton *>())
        b->setAutoDefault(false);

    // Special-attribute rows live in memory only.
    for (const char *f : {"zdbh", "zdmc", "zdnr", "bt", "cyz", "nx", "zdnx"})
        ClientDataSet44->addField(QString::fromLatin1(f), qv::FieldType::String);
    // No query supplies these columns, so the seven text fields are declared by hand, and before
    // the dataset is created. The grid is attached after that, when the fields are there for its
    // columns.
    ClientDataSet44->createDataset();
    DBGridEh44->setDataset(ClientDataSet44);
    // The attribute's name is fixed for the user; the value column next to it is the one that can
    // be edited.
    DBGridEh44->addColumn(QStringLiteral("zdmc"), QStringLiteral("特殊属性名称"), 200)->setReadOnly(true);
    qv::DataGridColumn *value = DBGridEh44->addColumn(QStringLiteral("zdnr"), QStringLiteral("特殊属性内容"), 200);
    value->setAlwaysShowEditButton(true);
    // The list starts with a single blank entry. The edit button runs the handler set on the next
    // line, which knows the row the user is on.
    value->setPickList({QString()});
    value->setEditButtonAction([this] { DBGridEh44Columns1EditButtonDown(); });
    // The user can fill in the attribute rows but not add new ones through the grid.
    DBGridEh44->setAllowInsert(false);
    // a required attribute's row is drawn in red
    DBGridEh44->setRowTextColor([this](int row) {
        // The field is looked up by name on each call, so the field order may change. The
        // comparison is exact: "Y" gives red, while "y", "N" or an empty value gives QColor(), an
        // invalid colour that stands for no colour of its own.
        const int bt = ClientDataSet44->fieldIndex(QStringLiteral("bt"));
        return ClientDataSet44->valueAt(row, bt).toString() == QLatin1String("Y") ? QColor(Qt::red) : QColor();
    });
    // Set after the grid is attached; from here on a move to another attribute row calls the
    // window's handler.
    ClientDataSet44->afterScroll = [this](qv::Dataset &) { ClientDataSet44AfterScroll(); };
    // The date box is a child of the tab page but in no layout, so it can be placed over the grid.
    // Without a layout it would appear at the page's top left corner, which is why it is hidden at
    // once.
    DateTimePicker44 = new QDateEdit(TabSheet1);
    DateTimePicker44->setObjectName(QStringLiteral("DateTimePicker44"));
    // The quoted parts are literal text, and the single M and d drop leading zeros: 5 March 2024
    // reads 2024年3月5日.
    DateTimePicker44->setDisplayFormat(QStringLiteral("yyyy'年'M'月'd'日'"));
    DateTimePicker44->hide();

    // Stored grid layouts; the first failure skips the rest, the window still opens.
    const std::pair<const char *, qv::DataGrid *> layouts[] = {
        {"sp_sp_frmkhspgl", DBGridEh5}, {"sp_sp_frmgysspgl", DBGridEh3}, {"sp_sp_frmddw", DBGridEh23}};
    // The grids must exist by now with their columns added. The connection is tested before each
    // load, and the break keeps a lost connection from raising the same message three times. If
    // the second load fails, the customer grid has its stored layout, and the supplier and unit
    // grids go on with the columns set in code.
    for (const auto &[key, grid] : layouts) {
        // a connection that cannot be opened again fails as the layout would
        if (!qv::ensureConnected() || !load_grid_layout(QString::fromLatin1(key), grid, true)) {
            qv::showInfo(QStringLiteral("加载网格列时出现错误,可能是数据库连接中断引起的!"), this);
            break;
        }
    }
    Ribsetpage->setCurrentIndex(0);
    PageControl1->setCurrentIndex(0);
}

// Releases the pickers first; the child widgets and datasets follow when the base classes are
// destroyed. The global sp_spadd_frm is cleared just when it points at this window, so the end of
// one instance does not wipe a pointer to another.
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

// Builds the header in three passes: create the boxes, place them in a grid of seven columns (0 to
// 6), then connect them. The creation order sets the tab order unless it is changed later, since
// Qt chains widgets for Tab as they are made.
QWidget *Tsp_spadd_frm::buildHeader()
{
    auto *w = new QWidget(this);
    auto *g = new QGridLayout(w);
    // Red marks a field as required. It is a colour only; no check is tied to it here. The lambda
    // copies the pointer w, so the labels belong to the header widget.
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
    qv::dropDownOnTyping(ComboBox1, 20); // the stock unit's list drops as typing starts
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
    qv::setTypicalContent(Edit87, qv::kTypicalName);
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
    // The suggestion list has the window as parent, not the header, because a child is clipped to
    // its parent and this list has to reach over the tabs below. It is in no layout and stays
    // hidden until there is something to suggest.
    DBGridEh1 = new qv::DataGrid(this);
    DBGridEh1->setObjectName(QStringLiteral("DBGridEh1"));
    DBGridEh1->setDataset(ADOQuery2);
    DBGridEh1->addColumn(QStringLiteral("spmc"), QStringLiteral("商品名称"), 200);
    DBGridEh1->addColumn(QStringLiteral("spbh"), QStringLiteral("商品编号"), 100);
    DBGridEh1->setReadOnly(true);
    DBGridEh1->hide();

    // r is the current grid row. It is raised before a new row is filled, so a row can be put in
    // between without renumbering the rest.
    int r = 0;
    g->addWidget(Button7, r, 0);
    g->addWidget(Label6, r, 1);
    g->addWidget(Edit1, r, 2);
    g->addWidget(label(QStringLiteral("商品名称"), true), r, 3);
    // The name spans columns 4 to 6, which lines its right edge up with the unit box in column 6
    // of the next row.
    g->addWidget(Edit2, r, 4, 1, 3);
    ++r;
    g->addWidget(label(QStringLiteral("商品规格")), r, 0);
    g->addWidget(Edit3, r, 1, 1, 2);
    g->addWidget(label(QStringLiteral("条码")), r, 3);
    g->addWidget(Edit89, r, 4);
    g->addWidget(label(QStringLiteral("库存单位"), true), r, 5);
    // Box and button share one grid cell through a row of their own, so the button stays beside
    // the box when the column grows.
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
    // The order here is the order on screen, three pairs to a row. The loop below relies on there
    // being nine entries.
    const std::pair<const char *, QLineEdit *> numbers[] = {
        {"成本价", Edit7}, {"进价", Edit8}, {"报价", Edit15}, {"最低报价", Edit16}, {"批发价", Edit17},
        {"零售价", Edit9}, {"库存下限", Edit6}, {"库存上限", Edit5}, {"合理库存量", Edit85}};
    for (int i = 0; i < 9; ++i) {
        // Starts a new row at i = 0, 3 and 6, so r must still be the category's row when the loop
        // begins. Label and box take two columns: i = 4 (批发价) lands in the second of the three
        // rows, label in column 2 and box in column 3.
        if (i % 3 == 0)
            ++r;
        g->addWidget(label(QString::fromUtf8(numbers[i].first)), r, (i % 3) * 2);
        g->addWidget(numbers[i].second, r, (i % 3) * 2 + 1);
    }
    ++r;
    // the supplier's row on its own across the header: its long labels do
    // not widen the columns above, so the window fits a 1024 × 768 screen,
    // and its name box shows a whole name
    auto *supRow = new QHBoxLayout;
    supRow->addWidget(label(QStringLiteral("默认供应商编号")));
    supRow->addWidget(Edit86, 1);
    supRow->addWidget(SpeedButton6);
    supRow->addWidget(label(QStringLiteral("默认供应商名称")));
    supRow->addWidget(Edit87, 2);
    supRow->addWidget(label(QStringLiteral("折扣(0到1)")));
    supRow->addWidget(Edit88, 1);
    // Spans all seven columns. Within the row the stretches are 1, 2 and 1, so the supplier's name
    // gets twice the spare width of the number or the discount.
    g->addLayout(supRow, r, 0, 1, 7);
    ++r;
    g->addWidget(CheckBox2, r, 0);
    g->addWidget(CheckBox3, r, 1);
    g->addWidget(CheckBox1, r, 2);
    ++r;
    g->addWidget(label(QStringLiteral("商品描述")), r, 0);
    g->addWidget(Memo4, r, 1, 1, 3);
    g->addWidget(label(QStringLiteral("备注")), r, 4);
    g->addWidget(Memo1, r, 5, 1, 2);

    connect(SpeedButton3, &QToolButton::clicked, this, &Tsp_spadd_frm::SpeedButton3Click);
    connect(SpeedButton4, &QToolButton::clicked, this, &Tsp_spadd_frm::SpeedButton4Click);
    connect(SpeedButton6, &QToolButton::clicked, this, &Tsp_spadd_frm::SpeedButton6Click);
    // editingFinished comes on Enter or when the box loses focus, not while typing. A setText from
    // code does not raise it either.
    connect(Edit86, &QLineEdit::editingFinished, this, &Tsp_spadd_frm::Edit86Exit);
    // Unlike the supplier's box, this reacts at once: to typing, to a choice from the list and to
    // text set by the program, so the handler also runs while a goods is being loaded into the
    // boxes.
    connect(ComboBox1, &QComboBox::currentTextChanged, this, &Tsp_spadd_frm::ComboBox1Change);
    // Ties the name box, the hidden grid and its dataset together: text typed in Edit2 is looked
    // up through ADOQuery2 and the hits appear in DBGridEh1. spmc is the column searched for the
    // name.
    m_suggest = new qv::NameSuggestions(Edit2, DBGridEh1, ADOQuery2, QStringLiteral("spmc"), qv::goods::nameSuggestionsStatement());
    m_suggest->setFloating(true);
    // The keys are object names of widgets under w and the values are columns of sp_spb. A box
    // that is renamed above must be renamed here too. The price and stock boxes are not in the
    // map.
    qv::boundToColumns(w, QStringLiteral("sp_spb"),
                       {{"Edit1", "spbh"}, {"Edit2", "spmc"}, {"Edit3", "spgg"}, {"Edit89", "sptxm"},
                        {"ComboBox1", "spdwmc"}, {"Edit86", "mrgysbh"}, {"Edit87", "mrgysmc"},
                        {"Memo4", "spms"}, {"Memo1", "spbz"}});
    // Key presses in these boxes pass through the window's eventFilter first. The barcode box
    // Edit89 is left out on purpose, as its Enter comes from a scanner. A new header box needs an
    // entry here to take part in the key handling.
    for (QWidget *x : std::initializer_list<QWidget *>{Edit1, Edit2, Edit3, Edit5, Edit6, Edit7, Edit8, Edit9, Edit12,
                                                       Edit15, Edit16, Edit17, Edit85, Edit86, Edit87, Edit88,
                                                       CheckBox1, CheckBox2, CheckBox3, ComboBox1, Memo1, Memo4})
        x->installEventFilter(this);
    return w;
}

// Builds either link tab, which differ in names, captions, dataset and table but not in layout.
// The result is kept twice: in the tab's GoodsSubTab record, which the shared link functions work
// on, and in the individually named members. Both point at the same widgets.
QWidget *Tsp_spadd_frm::buildLinkTab(bool customer)
{
    auto *page = new QWidget;
    page->setObjectName(customer ? QStringLiteral("TabSheet2") : QStringLiteral("TabSheet4"));
    // A reference, so the assignments below fill the window's own record and not a copy.
    GoodsSubTab &t = customer ? customerTab : supplierTab;
    t.page = page;
    t.ds = customer ? ClientDataSet5 : ClientDataSet3;
    // Picks the number for an object name: "Edit" + name(13, 10) is Edit13 on the customer tab and
    // Edit10 on the supplier tab.
    auto name = [customer](int cust, int sup) { return QString::number(customer ? cust : sup); };
    // The six buttons are numbered on from the base: SpeedButton20 to 25 for customers, 30 to 35
    // for suppliers. The last, b[5], is the partner picker and sits beside the number box; the
    // other five go in the second row.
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
    // The prefix of the partner's columns: with "bh" it gives khbh or gysbh. The same prefix is
    // used for the grid's columns and for the length limits below, so the two cannot drift apart.
    const QString who = customer ? QStringLiteral("kh") : QStringLiteral("gys");
    grid->addColumn(who + QStringLiteral("bh"), customer ? QStringLiteral("客户编号") : QStringLiteral("供应商编号"), 60);
    grid->addColumn(who + QStringLiteral("mc"), customer ? QStringLiteral("客户名称") : QStringLiteral("供应商名称"), 100);
    grid->addColumn(QStringLiteral("spdj"), QStringLiteral("单价"), 50);
    grid->addColumn(QStringLiteral("jydw"), QStringLiteral("交易单位"), 60);
    grid->addColumn(who + QStringLiteral("lh"), customer ? QStringLiteral("客户料号") : QStringLiteral("供应商料号"), 80);
    grid->addColumn(QStringLiteral("bz"), QStringLiteral("备注"), 200);
    // Links are edited in the boxes above, not in the grid. Number and name stay in view when the
    // grid is scrolled sideways.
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

    // The record has to be complete before setTabEditing at the end, which works from it. The
    // partner's name goes in shownOnly and not in editables, because it follows from the number
    // and is not typed.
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
    // the link's typed boxes take at most its table's lengths
    const QString linkTable = customer ? QStringLiteral("sp_sp_khb") : QStringLiteral("sp_sp_gysb");
    // The price box dj has no such limit. The partner's name has none either, as the program fills
    // it in.
    qv::boundToColumn(bh, linkTable, who + QStringLiteral("bh"));
    qv::boundToColumn(lh, linkTable, who + QStringLiteral("lh"));
    qv::boundToColumn(unit, linkTable, QStringLiteral("jydw"));
    qv::boundToColumn(memo, linkTable, QStringLiteral("bz"));
    // Keeps the named members in step with the record. A widget added to this tab has to be
    // entered in both branches, or one of the tabs is left with an unset pointer.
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
    // The lambdas carry just the flag, by value, so one set of link functions serves both tabs and
    // finds its record again from the flag.
    connect(b[0], &QToolButton::clicked, this, [this, customer] { linkAdd(customer); });
    connect(b[1], &QToolButton::clicked, this, [this, customer] { linkChange(customer); });
    connect(b[2], &QToolButton::clicked, this, [this, customer] { linkDelete(customer); });
    connect(b[3], &QToolButton::clicked, this, [this, customer] { linkSave(customer); });
    connect(b[4], &QToolButton::clicked, this, [this, customer] { linkCancel(customer); });
    // A cancelled pick leaves the boxes as they were. setText does not raise editingFinished, so
    // the name is written here along with the number, and focus moves on to the price. An
    // exception is caught and the click ends without a message, because Qt does not support
    // exceptions leaving a slot.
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
    connect(unitBtn, &QToolButton::clicked, this, [this, unit] { pickUnit(unit); });
    connect(bh, &QLineEdit::editingFinished, this, [this, customer] { linkPartnerExit(customer); });
    // Moving to another grid row copies that row into the boxes. The lambda holds the window's
    // pointer; the dataset is the window's child.
    t.ds->afterScroll = [this, customer](qv::Dataset &) { showLinkRow(customer); };
    keepFollowingInLookMode(t.ds); // the boxes show the row the grid stands on, also when only looking
    for (QWidget *x : std::initializer_list<QWidget *>{bh, mc, dj, lh, unit, memo})
        x->installEventFilter(this);
    // The tab opens for looking, not for editing. This comes last because it needs the buttons and
    // boxes already entered in the record.
    setTabEditing(t, false);
    return page;
}

// Follows the same pattern as the link tabs, but there is just one of it, so its buttons go
// straight to named handlers and the members are assigned as the widgets are made. The record gets
// no memo and no shown-only boxes.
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
    // Created without text, at the end of the row that reads as an equation: quantity 1 of a unit
    // equals quantity 2, followed by this label.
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
    // Named lists let setTabEditing treat this tab like the link tabs, although it has fewer
    // boxes.
    t.pickers = {SpeedButton95};
    t.editables = {Edit94, Edit96};
    t.unit = ComboBox95;
    // Of the three inputs just the unit's name is limited by its column; the two quantities are
    // not.
    qv::boundToColumn(ComboBox95, QStringLiteral("sp_sp_dwb"), QStringLiteral("dwmc"));
    connect(b[0], &QToolButton::clicked, this, &Tsp_spadd_frm::SpeedButton50Click);
    connect(b[1], &QToolButton::clicked, this, &Tsp_spadd_frm::SpeedButton51Click);
    connect(b[2], &QToolButton::clicked, this, &Tsp_spadd_frm::SpeedButton52Click);
    connect(b[3], &QToolButton::clicked, this, &Tsp_spadd_frm::SpeedButton53Click);
    connect(b[4], &QToolButton::clicked, this, &Tsp_spadd_frm::SpeedButton54Click);
    connect(SpeedButton95, &QToolButton::clicked, this, [this] { pickUnit(ComboBox95); });
    // As on the link tabs, the row under the grid's cursor is copied into the boxes, and the next
    // line keeps that going while nothing is being edited.
    ClientDataSet23->afterScroll = [this](qv::Dataset &) { showUnitRow(); };
    keepFollowingInLookMode(ClientDataSet23);
    for (QWidget *x : std::initializer_list<QWidget *>{Edit94, Edit96, ComboBox95})
        x->installEventFilter(this);
    setTabEditing(t, false);
    return page;
}

// Builds slot 1, the default picture, by hand but with the numbering of the other slots: Panel11
// and Image11 (10 + slot), Edit61 (60 + slot), Button31 and 32 (the first entry of kAddButtons and
// the one after). It has two faces, the picture with its buttons and the web address.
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
    // k = 0 makes the add button and k = 1 the delete button. k is captured by value, so each
    // button keeps its own action after the loop has ended.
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
    // The window starts with the picture face; the address row stays out of sight until it is
    // asked for.
    Panel55->hide();
    // First entry in both lists, so slot 1 is index 0. Appending anything before this would shift
    // all slots.
    picturePanels.append(panel);
    urls.append(url);
    connect(panel, &qv::PicturePanel::clicked, this, [this] { clickPicture(1); });
    return GroupBox1;
}

// Builds slots 2 to 19 on three pages of six and appends them in slot order after the default
// picture. The user sees them as pictures 01 to 18, one less than the slot number.
QWidget *Tsp_spadd_frm::buildPictureTab()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("TabSheet3"));
    PageControl1 = new QTabWidget(page);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    (new QVBoxLayout(page))->addWidget(PageControl1);
    const char *titles[3] = {"01-06张图片", "07-12张图片", "13-18张图片"};
    const int urlPanels[3] = {53, 63, 73};
    // The numbers of the view buttons fall between the add/delete pairs of kAddButtons, so no two
    // buttons share an object name.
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
            // Page p holds slots 2 + 6p to 7 + 6p. For p = 1, i = 3 this is slot 11: Panel21 and
            // Image21, Edit71, and Button5 and 6 from kAddButtons[10].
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
                // The add button's number comes from the table and the delete button takes the
                // next one. The table is indexed from slot 1, hence slot - 1.
                btn->setObjectName(QStringLiteral("Button%1").arg(kAddButtons[slot - 1] + k));
                connect(btn, &QPushButton::clicked, this,
                        [this, k, slot] { k ? deletePicture(slot) : addPicture(slot); });
                bl->addWidget(btn);
            }
            cl->addLayout(bl);
            // Three cells across and two down: i = 3 starts the second row.
            g->addWidget(cell, i / 3, i % 3);
            picturePanels.append(panel);
            connect(panel, &qv::PicturePanel::clicked, this, [this, slot] { clickPicture(slot); });
            auto *url = lineEdit(urlPanel, QStringLiteral("Edit%1").arg(60 + slot));
            // Padded to two digits with a zero: slot 2 is labelled 网址01, slot 11 网址10, in line
            // with the page titles.
            ug->addWidget(new QLabel(QStringLiteral("网址%1").arg(slot - 1, 2, 10, QLatin1Char('0')), urlPanel), i, 0);
            ug->addWidget(url, i, 1);
            urls.append(url);
        }
        auto *view = new QPushButton(QStringLiteral("查看图片"), urlPanel);
        view->setObjectName(QStringLiteral("Button%1").arg(viewButtons[p]));
        connect(view, &QPushButton::clicked, this, [this, p] { showHdViewer(p); });
        // Row 6 is the first one free below the six addresses in rows 0 to 5. The button belongs
        // to the address panel and so is hidden along with it.
        ug->addWidget(view, 6, 1);
        // Pictures and addresses share the page one above the other; with the address panel
        // hidden, the pictures have the page to themselves.
        urlPanel->hide();
        sl->addWidget(pics);
        sl->addWidget(urlPanel);
        PageControl1->addTab(sheet, QString::fromUtf8(titles[p]));
        // The panels are kept in members so that they can be shown and hidden after this loop has
        // finished.
        if (p == 0)
            Panel53 = urlPanel;
        else if (p == 1)
            Panel63 = urlPanel;
        else
            Panel73 = urlPanel;
    }
    // Covers all 19 address boxes, the default picture's included, which is another reason for
    // that one to be built first. Its filter was already installed there; Qt keeps a single
    // registration per filter, so the events are not seen twice.
    for (QLineEdit *u : urls) {
        u->installEventFilter(this);
        // The hint about double-clicking shows just while there is an address to open, and
        // clearing the box removes it. The box is its own context, so the connection ends with it.
        connect(u, &QLineEdit::textChanged, u, [u](const QString &t) {
            u->setToolTip(t.isEmpty() ? QString() : QStringLiteral("双击打开图片网址"));
        });
    }
    return page;
}
