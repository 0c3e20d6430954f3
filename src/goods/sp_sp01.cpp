/*
 * Builds and fills the panels that show one goods record's stock, barcodes, pictures and further
 * details. DetailPanelBase holds the grids, the nineteen picture slots and the reads that its two
 * subclasses share; GoodsListDetail takes its goods from the current row of a list, Tsp_sp01_frm
 * from the text of Edit1. A read waits until its tab is on screen, and a mark (the yd_ strings)
 * remembers which goods the tab was last read for, so coming back to it costs no query. Clearing a
 * mark makes the next show read again. Quantity and price fields have to be declared before their
 * datasets are first opened.
 */
#include "goods/sp_sp01.h"

#include "platform/core/format.h"
#include "platform/db/db.h"
#include "platform/dataset/dataset.h"
#include "platform/grid/datagrid.h"
#include "platform/ui/web_address.h"
#include "shell/cur_sz.h"
#include "shell/row_color_delegate.h"
#include "shell/sp_goods_picture.h"
#include "shell/sp_grid_public.h"
#include "shell/sp_tssx_public.h"

#include <QEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTabWidget>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

// Every statement of the panel, with bound parameters.
const QString kSqlGoods = QStringLiteral("select * from sp_spb where spbh = :spbh limit 1");
// The pictures are read as they are shown: the default picture alone, one
// page of six, the addresses as one row of short columns; never the whole row.
const QString kSqlDefaultAddress = QStringLiteral("select wz01 from sp_sp_gqtb where spbh = :spbh limit 1");
// readAddresses takes these columns by position, value 0 for slot 1 up to value 18 for slot 19, so
// their order here must stay the slot order.
const QString kSqlAddresses = QStringLiteral(
    "select wz01, wz02, wz03, wz04, wz05, wz06, wz07, wz08, wz09, wz10,"
    " wz11, wz12, wz13, wz14, wz15, wz16, wz17, wz18, wz19 from sp_sp_gqtb where spbh = :spbh limit 1");
// Stored pictures go through qv::read_stored_pictures: one past the bound
// is not fetched.
const QList<int> kPicturePageSlots[3] = {{2, 3, 4, 5, 6, 7}, {8, 9, 10, 11, 12, 13}, {14, 15, 16, 17, 18, 19}};
// The result is ordered by barcode, and its twin below must deliver the same columns.
const QString kSqlBarcodes = QStringLiteral("select * from sp_sp_sptxmb where spbh = :spbh order by sptxm");
// The condition 1 = 2 matches no row but still delivers the columns, so a grid without goods stays
// open with its fields instead of being closed. The other "No" statements work the same way and
// need no :spbh, which is why reopen binds nothing for an empty number.
const QString kSqlNoBarcodes = QStringLiteral("select * from sp_sp_sptxmb where 1 = 2 order by sptxm");
// The left join keeps a link whose partner is missing from sp_wldwb; its khmc is then null instead
// of the row disappearing.
const QString kSqlCustomerLinks = QStringLiteral(
    "select a.*, b.wldwmc as khmc from sp_sp_khb as a left join sp_wldwb as b on a.khbh = b.wldwbh "
    "where a.spbh = :spbh order by a.khbh");
const QString kSqlNoCustomerLinks = QStringLiteral(
    "select a.*, b.wldwmc as khmc from sp_sp_khb as a left join sp_wldwb as b on a.khbh = b.wldwbh "
    "where 1 = 2 order by a.khbh");
// Same shape as the customer links, with the partner's name delivered as gysmc, the field the
// supplier grid shows.
const QString kSqlSupplierLinks = QStringLiteral(
    "select a.*, b.wldwmc as gysmc from sp_sp_gysb as a left join sp_wldwb as b on a.gysbh = b.wldwbh "
    "where a.spbh = :spbh order by a.gysbh");
const QString kSqlNoSupplierLinks = QStringLiteral(
    "select a.*, b.wldwmc as gysmc from sp_sp_gysb as a left join sp_wldwb as b on a.gysbh = b.wldwbh "
    "where 1 = 2 order by a.gysbh");
const QString kSqlUnits = QStringLiteral("select * from sp_sp_dwb where spbh = :spbh order by dwmc");
const QString kSqlNoUnits = QStringLiteral("select * from sp_sp_dwb where 1 = 2 order by dwmc");

// Pads the slot to two digits, so 3 becomes "03" and 14 stays "14". The result goes into shared
// picture file names and window captions, so a change here also changes which files are looked
// for.
QString slotText(int slot) { return QStringLiteral("%1").arg(slot, 2, 10, QLatin1Char('0')); }

// Read-only rather than disabled, so the text can still be selected and copied, and a double click
// still reaches an event filter.
QLineEdit *greyEdit(QWidget *parent, const QString &name)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setReadOnly(true);
    e->setStyleSheet(QStringLiteral("background: #e0e0e0"));
    return e;
}

// Moves the grid into a new page, which owns it from then on. The page itself has no parent until
// the caller adds it to a tab widget.
QWidget *gridPage(const QString &pageName, qv::DataGrid *grid)
{
    auto *page = new QWidget;
    page->setObjectName(pageName);
    auto *lay = new QVBoxLayout(page);
    lay->setContentsMargins(0, 0, 0, 0);
    grid->setParent(page);
    lay->addWidget(grid);
    return page;
}

// The grid is made without a parent; the subclass that places it through gridPage gives it an
// owner.
qv::DataGrid *readOnlyGrid(const QString &name, qv::Dataset *ds)
{
    auto *grid = new qv::DataGrid;
    grid->setObjectName(name);
    grid->setDataset(ds);
    grid->setReadOnly(true);
    return grid;
}

struct Column {
    const char *field, *title;
    int width;
};

// Field names are read as Latin-1 but titles as UTF-8, because the titles hold Chinese text;
// swapping the two conversions would garble the headers.
void addColumns(qv::DataGrid *grid, std::initializer_list<Column> columns)
{
    for (const Column &c : columns)
        grid->addColumn(QString::fromLatin1(c.field), QString::fromUtf8(c.title), c.width);
}

} // namespace

namespace qv::goods {

// --- shared base -------------------------------------------------------------------------------

DetailPanelBase::DetailPanelBase(QWidget *parent) : QWidget(parent)
{
    // DBGridEh9, DBGridEh20 and PageControl3 are created here without a parent or a place on
    // screen. A subclass must put them into its own pages, which also gives them an owner.
    ADOQuery9 = new qv::Dataset(this);
    ADOQuery20 = new qv::Dataset(this);
    DBGridEh9 = readOnlyGrid(QStringLiteral("DBGridEh9"), ADOQuery9);
    DBGridEh20 = readOnlyGrid(QStringLiteral("DBGridEh20"), ADOQuery20);
    addColumns(DBGridEh9, {{"ckmc", "仓库名称", 150}, {"sumkcsl", "库存数量", 100}});
    // the stock quantity stands out in bold, in the default colours
    DBGridEh9->setItemDelegate(new qv::RowColorDelegate(
        DBGridEh9, [](const qv::Dataset &, int) { return QColor(); }, QStringLiteral("sumkcsl")));
    addColumns(DBGridEh20, {{"sptxm", "条码", 110}});

    PageControl3 = new QTabWidget;
    PageControl3->setObjectName(QStringLiteral("PageControl3"));
    auto *mrt = new qv::PicturePanel(QStringLiteral("Panel11"), QStringLiteral("Image11"), this);
    mrt->setMinimumHeight(120);
    // The default picture has to be appended first and the others in slot order, since slotImage
    // and emptySlot find slot n at index n - 1.
    picturePanels.append(mrt);
    const char *titles[3] = {"01-06张图片", "07-12张图片", "13-18张图片"};
    const int sheets[3] = {6, 9, 10};
    for (int p = 0; p < 3; ++p) {
        auto *sheet = new QWidget;
        sheet->setObjectName(QStringLiteral("TabSheet%1").arg(sheets[p]));
        auto *g = new QGridLayout(sheet);
        g->setContentsMargins(2, 2, 2, 2);
        // With margins and spacing of 2, three panels in a row need 3 × 84 + 8 = 260 pixels at
        // least and 3 × 100 + 8 = 308 at most, which stays within the 315 of the goods view.
        g->setSpacing(2);
        for (int i = 0; i < 6; ++i) {
            // Slot 1 is the default picture, so the pages start at 2: page 0 holds slots 2 to 7,
            // page 1 slots 8 to 13, page 2 slots 14 to 19. The widget names run ten ahead, so slot
            // 2 is Panel12 with Image12.
            const int slot = 2 + p * 6 + i;
            auto *panel = new qv::PicturePanel(QStringLiteral("Panel%1").arg(10 + slot),
                                               QStringLiteral("Image%1").arg(10 + slot), sheet);
            // three to a row, each up to 100 × 71: narrower where the goods
            // view's panel of 315 pixels also holds its scroll bar
            panel->setMinimumSize(84, 60);
            panel->setMaximumSize(100, 71);
            g->addWidget(panel, i / 3, i % 3);
            picturePanels.append(panel);
        }
        PageControl3->addTab(sheet, QString::fromUtf8(titles[p]));
        (p == 0 ? TabSheet6 : p == 1 ? TabSheet9 : TabSheet10) = sheet;
    }
    for (int slot = 1; slot <= 19; ++slot) {
        // The slot is captured by value, but the goods number is asked for at the moment of the
        // click, so the caption follows the goods then shown: slot 2 of goods A100 gives
        // "A100-02".
        connect(picturePanels[slot - 1], &qv::PicturePanel::clicked, this, [this, slot] {
            qv::show_picture_window(slotImage(slot), currentGoods() + QLatin1Char('-') + slotText(slot));
        });
    }
}

qv::PictureImage *DetailPanelBase::slotImage(int slot) const { return picturePanels.at(slot - 1)->image(); }

// Both subclasses call this before their first read: GoodsListDetail from setup(), the goods frame
// from its constructor.
void DetailPanelBase::setupStockAndBarcodes()
{
    // Declared before the first opening so the quantity format sticks.
    ADOQuery9->addField(QStringLiteral("sumkcsl"), qv::FieldType::Float);
    set_field_formats(ADOQuery9, QStringLiteral("sl"), QStringLiteral("sumkcsl"));
    add_tssx_columns(QStringLiteral("ck"), ADOQuery9, DBGridEh9, QStringLiteral("N"), QStringLiteral("Z"));
    add_tssx_columns(QStringLiteral("ck"), ADOQuery20, DBGridEh20, QStringLiteral("N"), QStringLiteral("Z"));
}

// Takes a slot from 1 to 19 without checking it. The caption goes too, so a loading text left by
// an earlier download does not stay on an empty panel.
void DetailPanelBase::emptySlot(int slot)
{
    qv::PicturePanel *p = picturePanels[slot - 1];
    p->image()->clearPicture();
    p->image()->setToolTip(QString());
    p->setToolTip(QString());
    p->setCaption(QString());
}

// Returns a pointer to the member itself, so loadPicturePage can set the mark and withdraw it
// after a failure. The index is clamped, so page 5 would share the mark of page 2; callers must
// reject other pages first.
QString *DetailPanelBase::pageMark(int page)
{
    QString *marks[3] = {&yd_gqt0106, &yd_gqt0712, &yd_gqt1318};
    return marks[qBound(0, page, 2)];
}

// Both variants deliver the same columns, so the grid fits either result. Number and date
// attributes are taken as they are, because empty text is no value of those types; other
// attributes turn null into empty text. The same expressions follow the warehouse name in the
// sort, which keeps a warehouse's several stock rows in a steady order.
QString DetailPanelBase::stockSql(bool empty) const
{
    // Warehouse-distinguished attribute columns of the stock rows, checked and quoted.
    QString select, order;
    for (const TssxDefinition &d : tssx_definitions()) {
        if (d.sjlrfs != kTssxWarehouse)
            continue;
        const QString col = qv::quoteIdent(d.zdbh);
        const bool plain = d.nx == kTssxNumber || d.nx == kTssxDate;
        select += plain ? QStringLiteral(", b.%1").arg(col) : QStringLiteral(", coalesce(b.%1, '') as %1").arg(col);
        order += plain ? QStringLiteral(", b.%1").arg(col) : QStringLiteral(", coalesce(b.%1, '')").arg(col);
    }
    // The three texts are filled in by one arg call, which replaces %1 to %3 in a single pass.
    // Chained calls would search the inserted column names for place markers again.
    return QStringLiteral("select a.ckmc, b.kcsl as sumkcsl%1 from sp_ckb as a inner join sp_spkcb as b "
                          "on a.ckbh = b.ckbh where %2 order by a.ckmc%3")
        .arg(select, empty ? QStringLiteral("1 = 2") : QStringLiteral("b.spbh = :spbh"), order);
}

// Pass an empty spbh only with a statement that has no :spbh. A failure is not reported to the
// user: the dataset is left closed and false returned, and callers use either sign to read again
// later. The query counter goes up before the attempt, so failed reads count as well.
bool DetailPanelBase::reopen(qv::Dataset *ds, const QString &sql, const QString &spbh)
{
    try {
        ++m_queries;
        if (spbh.isEmpty())
            ds->open(qv::conn(), sql);
        else
            ds->open(qv::conn(), sql, {{"spbh", spbh}});
        return true;
    } catch (const std::exception &) {
        ds->close();
        return false;
    }
}

// Loads slot 1 from one of three sources: the address in wz01 when cur_sz.wz is 1, the picture
// stored in the database when it is 0, otherwise a shared file such as "A100-01" for goods A100.
// Goods without a stored picture leave the slot empty and count as loaded.
void DetailPanelBase::loadDefaultPicture(const QString &spbh)
{
    if (!yd_mrt.isEmpty() && yd_mrt == spbh)
        return;
    // The mark is set before the load and cleared again in the catch, so a failed picture is tried
    // again at the next call. An empty number leaves the mark empty and the slot blank.
    yd_mrt = spbh;
    emptySlot(1);
    if (spbh.isEmpty())
        return;
    try {
        if (cur_sz.wz == 1) {
            ++m_queries;
            QSqlQuery q = qv::exec(qv::conn(), kSqlDefaultAddress, {{"spbh", spbh}});
            const bool found = q.next();
            // The download shows "正在加载图片" on the panel until it ends.
            Ttpthread::create(false, slotImage(1), found ? q.value(0).toString() : QString());
        } else if (cur_sz.wz == 0) {
            ++m_queries;
            const QList<qv::StoredPicture> stored = qv::read_stored_pictures(qv::conn(), spbh, {1});
            if (!stored.isEmpty() && !qv::show_stored_picture(slotImage(1), stored[0]))
                throw std::runtime_error("picture");
        } else {
            qv::load_picture_file(slotImage(1), qv::shared_picture_file(spbh, spbh + QStringLiteral("-01")));
        }
    } catch (const std::exception &) {
        yd_mrt.clear();
    }
}

// The list has nineteen entries whether or not a row exists, with the address of slot n at index n
// - 1; missing goods give empty strings. Database errors pass through to the caller, which has to
// withdraw its own yd_wz mark.
QStringList DetailPanelBase::readAddresses(const QString &spbh)
{
    ++m_queries;
    QSqlQuery q = qv::exec(qv::conn(), kSqlAddresses, {{"spbh", spbh}});
    const bool found = q.next();
    QStringList urls;
    for (int slot = 1; slot <= 19; ++slot)
        urls << (found ? q.value(slot - 1).toString() : QString());
    return urls;
}

// Fills the six slots of a page unless its mark already names these goods. urls is used when
// cur_sz.wz is 1 and must be indexed by slot - 1: page 1 starts at slot 8, so its first panel
// takes urls[7], the value of wz08.
void DetailPanelBase::loadPicturePage(int page, const QString &spbh, const QStringList &urls)
{
    if (page < 0 || page > 2)
        return; // not a picture page
    QString &mark = *pageMark(page);
    if (!mark.isEmpty() && mark == spbh)
        return;
    mark = spbh;
    const int first = 2 + page * 6;
    for (int n = 0; n < 6; ++n)
        emptySlot(first + n);
    try {
        if (cur_sz.wz == 0) {
            ++m_queries;
            const QList<qv::StoredPicture> stored = qv::read_stored_pictures(qv::conn(), spbh, kPicturePageSlots[page]);
            // Entry n goes to slot first + n, so this relies on the pictures coming back in the
            // order of kPicturePageSlots. A shorter list leaves the remaining slots empty.
            for (int n = 0; n < stored.size(); ++n)
                if (!qv::show_stored_picture(slotImage(first + n), stored[n]))
                    throw std::runtime_error("picture");
        } else if (cur_sz.wz == 1) {
            for (int n = 0; n < 6; ++n)
                Ttpthread::create(false, slotImage(first + n), urls.value(first + n - 1));
        } else {
            for (int n = 0; n < 6; ++n)
                qv::load_picture_file(slotImage(first + n),
                                      qv::shared_picture_file(spbh, spbh + QLatin1Char('-') + slotText(first + n)));
        }
    } catch (const std::exception &) {
        // One failing picture gives up the whole page: the six slots are emptied, including those
        // already filled, and the cleared mark lets the next show try again.
        mark.clear();
        for (int n = 0; n < 6; ++n)
            emptySlot(first + n);
    }
}

// --- the detail area of goods lists ---------------------------------------------------------------

GoodsListDetail::GoodsListDetail(QWidget *parent) : DetailPanelBase(parent)
{
    setObjectName(QStringLiteral("sp_sp01_frm1"));
    ADOQuery5 = new qv::Dataset(this);
    ADOQuery3 = new qv::Dataset(this);
    ADOQuery23 = new qv::Dataset(this);
    DBGridEh5 = readOnlyGrid(QStringLiteral("DBGridEh5"), ADOQuery5);
    DBGridEh3 = readOnlyGrid(QStringLiteral("DBGridEh3"), ADOQuery3);
    DBGridEh23 = readOnlyGrid(QStringLiteral("DBGridEh23"), ADOQuery23);
    addColumns(DBGridEh5, {{"khbh", "客户编号", 60}, {"khmc", "客户名称", 120}, {"spdj", "单价", 50},
                           {"jydw", "交易单位", 60}, {"khlh", "客户料号", 100}, {"bz", "备注", 120},
                           {"czyxm", "操作员", 50}, {"czrq", "操作日期", 110}});
    addColumns(DBGridEh3, {{"gysbh", "供应商编号", 60}, {"gysmc", "供应商名称", 120}, {"spdj", "单价", 50},
                           {"jydw", "交易单位", 60}, {"gyslh", "供应商料号", 100}, {"bz", "备注", 120},
                           {"czyxm", "操作员", 50}, {"czrq", "操作日期", 110}});
    addColumns(DBGridEh23, {{"snone", "数量1", 60}, {"dwmc", "单位", 100}, {"sntwo", "数量2", 60}});

    Ribsetpage = new QTabWidget(this);
    Ribsetpage->setObjectName(QStringLiteral("Ribsetpage"));
    TabSheet5 = gridPage(QStringLiteral("TabSheet5"), DBGridEh9);
    Ribsetpage->addTab(TabSheet5, QStringLiteral("库存信息"));
    TabSheet2 = gridPage(QStringLiteral("TabSheet2"), DBGridEh5);
    Ribsetpage->addTab(TabSheet2, QStringLiteral("客户--商品关联"));
    TabSheet4 = gridPage(QStringLiteral("TabSheet4"), DBGridEh3);
    Ribsetpage->addTab(TabSheet4, QStringLiteral("供应商--商品关联"));
    TabSheet23 = gridPage(QStringLiteral("TabSheet23"), DBGridEh23);
    Ribsetpage->addTab(TabSheet23, QStringLiteral("多单位"));
    TabSheet1 = gridPage(QStringLiteral("TabSheet1"), DBGridEh20);
    Ribsetpage->addTab(TabSheet1, QStringLiteral("条码信息"));
    TabSheet3 = new QWidget;
    TabSheet3->setObjectName(QStringLiteral("TabSheet3"));
    (new QVBoxLayout(TabSheet3))->addWidget(PageControl3);
    Ribsetpage->addTab(TabSheet3, QStringLiteral("高清图"));

    // The address pages: six read-only addresses each, "网址01" … "网址18".
    const char *titles[3] = {"01-06张网址", "07-12张网址", "13-18张网址"};
    // These pages must follow the three picture pages in PageControl3, because the tab index
    // doubles as the page number: 0 to 2 are pictures, 3 to 5 addresses.
    for (int p = 0; p < 3; ++p) {
        auto *sheet = new QWidget;
        sheet->setObjectName(QStringLiteral("TabSheet%1").arg(11 + p));
        auto *form = new QFormLayout(sheet);
        for (int i = 0; i < 6; ++i) {
            // The labels count from 01, but the first address belongs to slot 2, as slot 1 is the
            // default picture. So 网址01 in Edit61 shows wz02, and 网址18 in Edit78 shows wz19.
            const int n = p * 6 + i + 1;
            QLineEdit *e = greyEdit(sheet, QStringLiteral("Edit%1").arg(60 + n));
            e->installEventFilter(this);
            form->addRow(QStringLiteral("网址%1").arg(n, 2, 10, QLatin1Char('0')), e);
            urlEdits.append(e);
        }
        PageControl3->addTab(sheet, QString::fromUtf8(titles[p]));
        (p == 0 ? TabSheet11 : p == 1 ? TabSheet12 : TabSheet13) = sheet;
    }

    auto *lay = new QHBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->addWidget(Ribsetpage, 1);
    picturePanels[0]->setFixedWidth(160);
    lay->addWidget(picturePanels[0]);

    Ribsetpage->setCurrentIndex(0);
    PageControl3->setCurrentIndex(0);
    // Tab changes are ignored until showEvent sets m_tabEvents, so hiding tabs or picking a start
    // page during set-up runs no queries.
    connect(Ribsetpage, &QTabWidget::currentChanged, this, [this](int) {
        if (!m_tabEvents)
            return;
        if (Ribsetpage->currentWidget() == TabSheet3)
            gqt_show();
        else
            mx_show();
    });
    connect(PageControl3, &QTabWidget::currentChanged, this, [this](int) {
        if (m_tabEvents)
            gqt_show();
    });
}

// Moving to another row refreshes the visible detail tab and blanks the pictures, which stay blank
// until a click in the grid or a change of tab asks for them. The goods list must be attached
// before the panel can show anything, as currentGoods reads from it.
void GoodsListDetail::attachTo(qv::Dataset *goods, qv::DataGrid *grid)
{
    m_goods = goods;
    connect(goods, &qv::Dataset::currentChanged, this, [this](int) {
        mx_show();
        resetPictures();
    });
    // Closing or reopening the list, or editing one of its rows, makes every detail tab read again.
    connect(goods, &qv::Dataset::aboutToReset, this, &GoodsListDetail::forgetDetailTabs);
    connect(goods, &qv::Dataset::stateChanged, this, [this](qv::Dataset::State s) {
        if (s != qv::Dataset::Browse)
            forgetDetailTabs();
    });
    // A click in the list shows the pictures; moving with the keyboard never loads them.
    connect(grid, &QAbstractItemView::clicked, this, [this](const QModelIndex &) { gqt_show(); });
}

// Declares the price and quantity fields with their formats, then hides the tabs the settings rule
// out, so it has to run before the first tab is read. The address pages appear when cur_sz.wz is
// 1; with cur_sz.sptp at 0 both the picture tab and the default picture beside the tabs are
// hidden.
void GoodsListDetail::setup()
{
    setupStockAndBarcodes();
    for (qv::Dataset *ds : {ADOQuery5, ADOQuery3}) {
        ds->addField(QStringLiteral("spdj"), qv::FieldType::Float);
        set_field_formats(ds, QStringLiteral("dj"), QStringLiteral("spdj"));
    }
    ADOQuery23->addField(QStringLiteral("snone"), qv::FieldType::Float);
    ADOQuery23->addField(QStringLiteral("sntwo"), qv::FieldType::Float);
    set_field_formats(ADOQuery23, QStringLiteral("sl"), QStringLiteral("snone,sntwo"));
    for (QWidget *page : {TabSheet11, TabSheet12, TabSheet13})
        PageControl3->setTabVisible(PageControl3->indexOf(page), cur_sz.wz == 1);
    if (cur_sz.sptp == 0) {
        Ribsetpage->setTabVisible(Ribsetpage->indexOf(TabSheet3), false);
        picturePanels[0]->hide();
    }
}

// Stops at the first layout that fails, so the grids after it keep the columns they had. The
// barcode grid takes its key from barcodeKey, apart from the other four.
bool GoodsListDetail::loadLayouts(const QString &listKey, const QString &barcodeKey)
{
    return load_grid_layout(listKey + QStringLiteral("kcxx"), DBGridEh9, false)
           && load_grid_layout(listKey + QStringLiteral("khspgl"), DBGridEh5, false)
           && load_grid_layout(listKey + QStringLiteral("gysspgl"), DBGridEh3, false)
           && load_grid_layout(listKey + QStringLiteral("ddw"), DBGridEh23, false)
           && load_grid_layout(barcodeKey + QStringLiteral("dtxm"), DBGridEh20, false);
}

void GoodsListDetail::setupGrids()
{
    for (qv::DataGrid *g : {DBGridEh9, DBGridEh5, DBGridEh3, DBGridEh23, DBGridEh20}) {
        setup_grid(g, QString(), QStringLiteral("ado"), true);
        add_count_footer(g, false);
    }
    set_footer_format(DBGridEh9, QStringLiteral("合计"), QStringLiteral("sumkcsl"), cur_sz.sl);
}

// Hidden tabs keep their place in Ribsetpage. They also read nothing, because onScreen asks for a
// visible tab.
void GoodsListDetail::setLinkTabsVisible(bool visible)
{
    for (QWidget *page : {TabSheet2, TabSheet4})
        Ribsetpage->setTabVisible(Ribsetpage->indexOf(page), visible);
}

// Empty means there is no goods to show: no list attached, a closed or empty list, or no current
// row. Callers treat these cases alike.
QString GoodsListDetail::currentGoods() const
{
    if (!m_goods || !m_goods->isOpen() || m_goods->isEmpty() || m_goods->currentRow() < 0)
        return QString();
    return m_goods->str(QStringLiteral("spbh"));
}

// True for the front page when its tab is not hidden. It does not ask whether the panel itself is
// visible.
bool GoodsListDetail::onScreen(QWidget *page) const
{
    const int i = Ribsetpage->indexOf(page);
    return i >= 0 && Ribsetpage->currentIndex() == i && Ribsetpage->isTabVisible(i);
}

void GoodsListDetail::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    m_tabEvents = true;
}

// The event is passed on after the address is opened, so the double click still selects text in
// the box.
bool GoodsListDetail::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonDblClick) {
        // The boxes hold picture addresses: a web page's opens in the browser.
        if (auto *e = qobject_cast<QLineEdit *>(watched); e && urlEdits.contains(e))
            qv::openWebAddress(e->text());
    }
    return QWidget::eventFilter(watched, event);
}

// Clears the marks alone. The grids keep their rows until the next mx_show, which then reads the
// visible tab again.
void GoodsListDetail::forgetDetailTabs()
{
    yd_kcxx.clear(), yd_khspgl.clear(), yd_gysspgl.clear(), yd_sptxm.clear(), yd_ddw.clear();
}

// Clearing the slots without the marks would leave pages blank, since loadPicturePage would take
// them as already loaded.
void GoodsListDetail::resetPictures()
{
    yd_mrt.clear(), yd_wz.clear(), yd_gqt0106.clear(), yd_gqt0712.clear(), yd_gqt1318.clear();
    for (int slot = 1; slot <= 19; ++slot)
        emptySlot(slot);
    for (QLineEdit *e : urlEdits)
        e->clear();
}

void GoodsListDetail::showTab(qv::Dataset *ds, QString &mark, const QString &sql, const QString &emptySql,
                              const QString &spbh)
{
    // Without goods the tab is reopened with the empty statement, which keeps its columns, and is
    // left alone if it is already open and empty. So stepping through an empty list does not
    // repeat the query.
    if (spbh.isEmpty()) {
        if (ds->isOpen() && ds->isEmpty())
            return;
        reopen(ds, emptySql, QString());
        mark.clear();
        return;
    }
    if (ds->isOpen() && mark == spbh)
        return;
    // The mark follows a successful read only: a failed tab is read again next time.
    if (reopen(ds, sql, spbh))
        mark = spbh;
}

// One page is in front at a time, so at most one of these branches reads. The other tabs catch up
// when they are opened, as their marks still name the earlier goods.
void GoodsListDetail::mx_show()
{
    const QString spbh = currentGoods();
    if (onScreen(TabSheet5))
        showTab(ADOQuery9, yd_kcxx, stockSql(false), stockSql(true), spbh);
    if (onScreen(TabSheet2))
        showTab(ADOQuery5, yd_khspgl, kSqlCustomerLinks, kSqlNoCustomerLinks, spbh);
    if (onScreen(TabSheet4))
        showTab(ADOQuery3, yd_gysspgl, kSqlSupplierLinks, kSqlNoSupplierLinks, spbh);
    if (onScreen(TabSheet1))
        showTab(ADOQuery20, yd_sptxm, kSqlBarcodes, kSqlNoBarcodes, spbh);
    if (onScreen(TabSheet23))
        showTab(ADOQuery23, yd_ddw, kSqlUnits, kSqlNoUnits, spbh);
}

void GoodsListDetail::mrt_show()
{
    if (cur_sz.sptp == 1)
        loadDefaultPicture(currentGoods());
}

// Loads the default picture first, whichever tab is in front, because it stands beside the tabs.
// The addresses and the six pictures of the current page follow only while the picture tab is on
// screen.
void GoodsListDetail::gqt_show()
{
    const QString spbh = currentGoods();
    if (spbh.isEmpty())
        return;
    mrt_show();
    if (!onScreen(TabSheet3) || cur_sz.sptp != 1)
        return;
    if (cur_sz.wz == 1 && (yd_wz.isEmpty() || yd_wz != spbh)) {
        yd_wz = spbh;
        try {
            const QStringList urls = readAddresses(spbh);
            // urls is indexed by slot - 1 and box i belongs to slot i + 2, hence i + 1: box 0
            // takes urls[1], which is wz02.
            for (int i = 0; i < urlEdits.size(); ++i)
                urlEdits[i]->setText(urls.value(i + 1));
        } catch (const std::exception &) {
            yd_wz.clear();
            for (QLineEdit *e : urlEdits)
                e->clear();
        }
    }
    const int page = PageControl3->currentIndex();
    if (page < 0 || page > 2)
        return; // an address page
    // The leading empty entry stands for slot 1 and restores the slot - 1 index that
    // loadPicturePage expects, so box 0 lands at urls[1] again.
    QStringList urls{QString()};
    for (QLineEdit *e : urlEdits)
        urls << e->text();
    loadPicturePage(page, spbh, urls);
}

} // namespace qv::goods

// --- the goods detail frame ---------------------------------------------------------------------

Tsp_sp01_frm::Tsp_sp01_frm(QWidget *parent) : DetailPanelBase(parent)
{
    setObjectName(QStringLiteral("sp_sp01_frm1"));
    // a window opened to look still hands the frame its goods: the frame keeps following
    markEmbeddedFrame(this);
    ClientDataSet33 = new qv::Dataset(this);

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    PageControl1->setDocumentMode(true);

    TabSheet1 = new QWidget;
    TabSheet1->setObjectName(QStringLiteral("TabSheet1"));
    PageControl2 = new QTabWidget(TabSheet1);
    PageControl2->setObjectName(QStringLiteral("PageControl2"));
    auto *inner = new QVBoxLayout(TabSheet1);
    inner->setContentsMargins(0, 0, 0, 0);
    inner->addWidget(PageControl2);
    TabSheet7 = new QWidget;
    TabSheet7->setObjectName(QStringLiteral("TabSheet7"));
    auto *form = new QFormLayout(TabSheet7);
    Edit1 = greyEdit(TabSheet7, QStringLiteral("Edit1"));
    Edit2 = greyEdit(TabSheet7, QStringLiteral("Edit2"));
    Edit6 = greyEdit(TabSheet7, QStringLiteral("Edit6"));
    Edit4 = greyEdit(TabSheet7, QStringLiteral("Edit4"));
    Edit5 = greyEdit(TabSheet7, QStringLiteral("Edit5"));
    Edit3 = greyEdit(TabSheet7, QStringLiteral("Edit3"));
    Memo1 = new QPlainTextEdit(TabSheet7);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    form->addRow(QStringLiteral("商品编号"), Edit1);
    form->addRow(QStringLiteral("商品名称"), Edit2);
    form->addRow(QStringLiteral("商品规格"), Edit6);
    form->addRow(QStringLiteral("条码"), Edit4);
    form->addRow(QStringLiteral("分类名称"), Edit5);
    form->addRow(QStringLiteral("单位"), Edit3);
    form->addRow(QStringLiteral("商品描述"), Memo1);
    PageControl2->addTab(TabSheet7, QStringLiteral("基本信息"));
    TabSheet8 = new QWidget;
    TabSheet8->setObjectName(QStringLiteral("TabSheet8"));
    DBGridEh33 = new qv::DataGrid(TabSheet8);
    DBGridEh33->setObjectName(QStringLiteral("DBGridEh33"));
    (new QVBoxLayout(TabSheet8))->addWidget(DBGridEh33);
    PageControl2->addTab(TabSheet8, QStringLiteral("特殊属性"));
    PageControl1->addTab(TabSheet1, QStringLiteral("商品信息"));

    TabSheet3 = gridPage(QStringLiteral("TabSheet3"), DBGridEh9);
    PageControl1->addTab(TabSheet3, QStringLiteral("库存信息"));
    TabSheet4 = gridPage(QStringLiteral("TabSheet4"), DBGridEh20);
    PageControl1->addTab(TabSheet4, QStringLiteral("条码信息"));
    TabSheet2 = new QWidget;
    TabSheet2->setObjectName(QStringLiteral("TabSheet2"));
    auto *pictures = new QVBoxLayout(TabSheet2);
    pictures->setContentsMargins(0, 0, 0, 0);
    pictures->addWidget(PageControl3);
    PageControl1->addTab(TabSheet2, QStringLiteral("高清图"));

    Panel11Area = new QWidget(this);
    (new QVBoxLayout(Panel11Area))->addWidget(picturePanels[0]);
    // Nineteen empty entries, so loadPicturePage finds the full list by slot - 1 even before any
    // address was read.
    wz = QStringList(19, QString());

    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->addWidget(PageControl1, 1);
    lay->addWidget(Panel11Area);

    // Set-up; a failure leaves the panel usable with what was done.
    try {
        setupStockAndBarcodes();
        setup_grid(DBGridEh33, QString(), QStringLiteral("cli"), true);
        setup_grid(DBGridEh9, QString(), QStringLiteral("ado"), true);
        setup_grid(DBGridEh20, QString(), QStringLiteral("ado"), true);
        for (qv::DataGrid *g : {DBGridEh33, DBGridEh9, DBGridEh20})
            add_count_footer(g, false);
        set_footer_format(DBGridEh9, QStringLiteral("合计"), QStringLiteral("sumkcsl"), cur_sz.sl);
        PageControl2->setCurrentIndex(0);
        PageControl3->setCurrentIndex(0);
        const QString first = cur_sz.spxjl_mrxsy;
        // The numbers are tab positions in PageControl1 and depend on the order of the addTab
        // calls above: 1 stock, 2 barcodes, 3 pictures. Any other setting opens the goods
        // information.
        PageControl1->setCurrentIndex(first == QLatin1String("kcxx") ? 1
                                      : first == QLatin1String("sptxm") ? 2
                                      : first == QLatin1String("gqt")   ? 3
                                                                        : 0);
        // The attribute grid lives in memory with one row per goods attribute. The rows are made
        // once here with their names and kinds; loadBasic later fills zdnr for the goods shown.
        // Without this setting the dataset stays closed, which loadBasic and spdow_mrt check
        // before touching it.
        if (cur_sz.spxjl_spxx == 1) {
            // The fields are strings even for numbers and dates, as loadBasic stores the finished
            // display text.
            for (const char *f : {"zdbh", "zdmc", "zdnr", "nx"})
                ClientDataSet33->addField(QString::fromLatin1(f), qv::FieldType::String);
            ClientDataSet33->createDataset();
            DBGridEh33->setDataset(ClientDataSet33);
            DBGridEh33->addColumn(QStringLiteral("zdmc"), QStringLiteral("特殊属性名称"), 110);
            DBGridEh33->addColumn(QStringLiteral("zdnr"), QStringLiteral("特殊属性内容"), 150);
            DBGridEh33->setReadOnly(true);
            for (const TssxDefinition &d : tssx_definitions()) {
                if (d.sjlrfs != kTssxGoods)
                    continue;
                ClientDataSet33->append();
                ClientDataSet33->setValue(QStringLiteral("zdbh"), d.zdbh);
                ClientDataSet33->setValue(QStringLiteral("zdmc"), d.zdmc);
                ClientDataSet33->setValue(QStringLiteral("nx"), d.nx);
                ClientDataSet33->post();
            }
            ClientDataSet33->commitUpdates();
            // Position 1 is the attribute page, which is hidden when no goods attributes are
            // defined.
            PageControl2->setTabVisible(1, !ClientDataSet33->isEmpty());
        } else {
            setPageVisible(TabSheet1, false);
        }
        setPageVisible(TabSheet3, cur_sz.spxjl_kcxx == 1);
        setPageVisible(TabSheet4, cur_sz.spxjl_sptxm == 1);
        setPageVisible(TabSheet2, cur_sz.spxjl_gqt == 1);
        // This comes after the spxjl_gqt setting on purpose of order: with pictures off, the
        // picture tab is hidden even if that setting asks for it.
        if (cur_sz.sptp != 1) {
            Panel11Area->hide();
            setPageVisible(TabSheet2, false);
        }
        if (load_grid_layout(QStringLiteral("spxjl_kcxx"), DBGridEh9, true))
            load_grid_layout(QStringLiteral("spxjl_sptxm"), DBGridEh20, true);
    } catch (const std::exception &) {
    }

    // Edit1 drives the whole frame: a new number clears the marks, then the visible page is read.
    // The signals are connected after the set-up, so choosing and hiding tabs above triggers no
    // reads.
    connect(Edit1, &QLineEdit::textChanged, this, [this] {
        yd_mrt.clear(), yd_spxx.clear(), yd_kcxx.clear(), yd_sptxm.clear(), yd_wz.clear();
        yd_gqt0106.clear(), yd_gqt0712.clear(), yd_gqt1318.clear();
        spdow_mrt();
    });
    connect(PageControl1, &QTabWidget::currentChanged, this, [this] { spdow_mrt(); });
    connect(PageControl3, &QTabWidget::currentChanged, this, [this] { spdow_mrt(); });
}

QString Tsp_sp01_frm::currentGoods() const { return Edit1->text(); }

// Setting the number already shown does nothing, so this cannot be used to force a fresh read.
void Tsp_sp01_frm::setGoods(const QString &spbh)
{
    if (Edit1->text() != spbh)
        Edit1->setText(spbh);
}

void Tsp_sp01_frm::setPageVisible(QWidget *page, bool visible)
{
    PageControl1->setTabVisible(PageControl1->indexOf(page), visible);
}

bool Tsp_sp01_frm::onScreen(QWidget *page) const
{
    const int i = PageControl1->indexOf(page);
    return i >= 0 && PageControl1->currentIndex() == i && PageControl1->isTabVisible(i);
}

// Runs on a change of goods or of tab and brings what is on screen up to date. With goods it reads
// through the marks; with an empty number it blanks the visible page and the default picture.
void Tsp_sp01_frm::spdow_mrt()
{
    if (cur_sz.spxjl == 0)
        return;
    const QString spbh = Edit1->text();
    if (!spbh.isEmpty()) {
        if (cur_sz.sptp == 1)
            loadDefaultPicture(spbh);
        if (onScreen(TabSheet1))
            loadBasic(spbh);
        // The mark is set before the read here, so the isOpen test matters: a failed reopen leaves
        // the dataset closed, and the next call reads again although the mark matches.
        if (onScreen(TabSheet3) && !(ADOQuery9->isOpen() && yd_kcxx == spbh)) {
            yd_kcxx = spbh;
            reopen(ADOQuery9, stockSql(false), spbh);
        }
        if (onScreen(TabSheet4) && !(ADOQuery20->isOpen() && yd_sptxm == spbh)) {
            yd_sptxm = spbh;
            reopen(ADOQuery20, kSqlBarcodes, spbh);
        }
        if (onScreen(TabSheet2) && cur_sz.sptp == 1) {
            // The addresses are read once per goods and kept in wz, so turning between the three
            // picture pages does not fetch them again.
            if (cur_sz.wz == 1 && (yd_wz.isEmpty() || yd_wz != spbh)) {
                yd_wz = spbh;
                try {
                    wz = readAddresses(spbh);
                } catch (const std::exception &) {
                    yd_wz.clear();
                    wz = QStringList(19, QString());
                }
            }
            loadPicturePage(PageControl3->currentIndex(), spbh, wz);
        }
        return;
    }
    emptySlot(1);
    if (onScreen(TabSheet1)) {
        for (QLineEdit *e : {Edit2, Edit6, Edit3, Edit4, Edit5})
            e->clear();
        Memo1->clear();
        if (ClientDataSet33->isOpen())
            for (int i = 0; i < ClientDataSet33->recordCount(); ++i)
                ClientDataSet33->setValueAt(i, ClientDataSet33->fieldIndex(QStringLiteral("zdnr")), QString());
    }
    if (onScreen(TabSheet3) && !(ADOQuery9->isOpen() && ADOQuery9->isEmpty()))
        reopen(ADOQuery9, stockSql(true), QString());
    if (onScreen(TabSheet4) && !(ADOQuery20->isOpen() && ADOQuery20->isEmpty()))
        reopen(ADOQuery20, kSqlNoBarcodes, QString());
    if (onScreen(TabSheet2))
        for (int slot = 2 + PageControl3->currentIndex() * 6, n = 0; n < 6; ++n)
            emptySlot(slot + n);
}

// The old texts and attribute values are blanked before the query, so goods that are not found
// show empty boxes instead of those of the goods before.
void Tsp_sp01_frm::loadBasic(const QString &spbh)
{
    if (yd_spxx == spbh)
        return;
    yd_spxx = spbh;
    for (QLineEdit *e : {Edit2, Edit6, Edit3, Edit4, Edit5})
        e->clear();
    Memo1->clear();
    const bool attrs = ClientDataSet33->isOpen();
    const int zdnr = attrs ? ClientDataSet33->fieldIndex(QStringLiteral("zdnr")) : -1;
    if (attrs)
        for (int i = 0; i < ClientDataSet33->recordCount(); ++i)
            ClientDataSet33->setValueAt(i, zdnr, QString());
    try {
        ++m_queries;
        QSqlQuery q = qv::exec(qv::conn(), kSqlGoods, {{"spbh", spbh}});
        if (!q.next())
            return;
        Edit2->setText(q.value(QStringLiteral("spmc")).toString());
        Edit6->setText(q.value(QStringLiteral("spgg")).toString());
        Edit3->setText(q.value(QStringLiteral("spdwmc")).toString());
        Edit4->setText(q.value(QStringLiteral("sptxm")).toString());
        Edit5->setText(q.value(QStringLiteral("spflmc")).toString());
        Memo1->setPlainText(q.value(QStringLiteral("spms")).toString());
        if (!attrs)
            return;
        ClientDataSet33->disableControls();
        for (int i = 0; i < ClientDataSet33->recordCount(); ++i) {
            const QString zdbh = ClientDataSet33->textAt(i, ClientDataSet33->fieldIndex(QStringLiteral("zdbh")));
            const QString nx = ClientDataSet33->textAt(i, ClientDataSet33->fieldIndex(QStringLiteral("nx")));
            // An attribute whose column is missing from sp_spb is skipped and its row stays blank.
            // The goods statement selects every column, so the attribute columns need no list of
            // their own.
            if (q.record().indexOf(zdbh) < 0)
                continue;
            const QVariant v = q.value(zdbh);
            QString text;
            if (nx == kTssxNumber)
                text = v.isNull() || v.toString().isEmpty() ? QString() : qv::formatFloat(cur_sz.sl, v.toDouble());
            else if (nx == kTssxDate && !v.isNull())
                text = v.toDate().toString(QStringLiteral("yyyy-MM-dd"));
            else
                text = v.toString();
            ClientDataSet33->setValueAt(i, zdnr, text);
        }
        ClientDataSet33->commitUpdates();
        ClientDataSet33->enableControls();
    } catch (const std::exception &) {
        // An error inside the loop would otherwise leave the controls disabled and the attribute
        // grid frozen.
        if (ClientDataSet33->controlsDisabled())
            ClientDataSet33->enableControls();
    }
}

namespace qv::goods {

// Hands back two objects: the fixed-width outer panel through the reference, for the caller to
// place, and the goods view inside it as the result. Both belong to parent through the chain of
// widgets, so the caller deletes neither.
Tsp_sp01_frm *addGoodsView(QWidget *parent, QWidget *&panel, const QString &panelName, const QString &viewName)
{
    panel = new QWidget(parent);
    panel->setObjectName(panelName);
    panel->setFixedWidth(315);
    auto *lay = new QVBoxLayout(panel);
    lay->setContentsMargins(0, 0, 0, 0);
    // the view scrolls in its own area rather than hold its window taller
    // than the screen, as beside the document lines
    auto *scroll = new QScrollArea(panel);
    scroll->setObjectName(panelName + QStringLiteral("_scroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    // The view is resized to the width of the area, so with no sideways scroll bar its content has
    // to fit beside the vertical one.
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *view = new Tsp_sp01_frm(scroll);
    // Replaces the name the frame gave itself in its constructor, so that several views can be
    // told apart.
    view->setObjectName(viewName);
    scroll->setWidget(view);
    // Ignoring the vertical size hint keeps the height of the view from stretching the window; the
    // area takes what height there is and scrolls the rest.
    scroll->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Ignored);
    lay->addWidget(scroll);
    return view;
}

} // namespace qv::goods
