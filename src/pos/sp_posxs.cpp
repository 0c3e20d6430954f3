/*
 * Runs the cashier's sale window and the stock dialog it opens when a code fits several goods.
 * Opening checks rights, this computer's POS identity and its open shift, draws a receipt number,
 * then reads settings and buttons; a failed step refuses and closes the window. A typed or scanned
 * code is looked up, and the chosen goods become a line of ClientDataSet1, whose posted changes
 * refresh the totals. Buttons and hot keys meet in runFunction and runPaymentType, which call
 * actions that other units register by name. After each of these the focus returns to the entry
 * box, so the next scan lands where it should.
 */
#include "pos/sp_posxs.h"
#include "platform/ui/child_links.h"

#include "goods/goods_line_picker.h"
#include "goods/sp_spkcselect.h"
#include "platform/core/format.h"
#include "platform/core/messages.h"
#include "platform/db/db.h"
#include "platform/grid/datagrid.h"
#include "platform/ui/bare_dialog.h"
#include "platform/ui/box_width.h"
#include "platform/ui/window_owner.h"
#include "platform/ui/window_placement.h"
#include "pos/pos_hotkey.h"
#include "pos/pos_sale_dialogs.h"
#include "pos/pos_sale_tools.h"
#include "pos/sp_posxs_sk.h"
#include "shell/doc_line_pricer.h"
#include "shell/handler_guard.h"
#include "shell/sp_grid_public.h"
#include "shell/sp_main.h"
#include "shell/sp_numbering.h"
#include "shell/sp_pos_identity.h"
#include "shell/sp_public_unit.h"
#include "shell/sp_report_services.h"
#include "shell/sp_rights.h"
#include "shell/sp_tssx_public.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDateTime>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QSqlError>
#include <QSqlRecord>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

Tsp_posxs_frm *sp_posxs_frm = nullptr;

using qv::pos::ButtonRow;

namespace qv::pos {

namespace {
// The registries live inside functions, so they are built on first use. A unit may therefore
// register its action while the program's static objects are still being set up, whatever their
// order.
QHash<QString, SaleAction> &saleActions()
{
    static QHash<QString, SaleAction> actions;
    return actions;
}
PaymentAction &paymentStart()
{
    static PaymentAction action;
    return action;
}
PaymentCheck &paymentCheck()
{
    // While no check is registered, runPaymentType asks only that the sale has at least one line.
    static PaymentCheck check;
    return check;
}
} // namespace

void registerSaleAction(const QString &name, SaleAction action)
{
    // Registering a name again replaces the earlier action.
    saleActions().insert(name, std::move(action));
}
void unregisterSaleAction(const QString &name)
{
    saleActions().remove(name);
}
SaleAction saleAction(const QString &name)
{
    // Returns a copy, and an empty action for an unknown name. The copy stays valid even if the
    // name is unregistered while the action runs.
    return saleActions().value(name);
}
void registerPaymentStart(PaymentAction action)
{
    // There is one start for all payment types; a later registration replaces it. The type and the
    // way it was started are passed as arguments.
    paymentStart() = std::move(action);
}
void registerPaymentCheck(PaymentCheck check)
{
    paymentCheck() = std::move(check);
}

} // namespace qv::pos

namespace {

/// The button panels' width: four function buttons of the default size.
constexpr int kPanelWidth = 401;
const QString kOpenError = QStringLiteral("出现错误,可能是数据库连接中断引起的!");
const QString kNoIdentity = QStringLiteral("请先到POS设置界面设置POS销售需要的相关信息!");
const QString kListsError = QStringLiteral("加载数据时出现错误,可能是网络中断的原因!");
const QString kNumberError = QStringLiteral("生成POS单号时出现错误,请与供应商联系!");
// The name of the button that leads to the payment dialog; runPaymentType and layoutButtons
// compare against it, so it must match the name in the button list.
const QString kMore = QStringLiteral("更多收款");
const QString kCash = QStringLiteral("现金");
const QString kCard = QStringLiteral("会员卡");
const QString kReturnsCashOnly = QStringLiteral("退货只能退现金,请选择现金退货!");

// The goods of a code with their stock in the shop's warehouse: %1 the
// per-warehouse and goods attribute columns, %2 the condition, %3 the
// attribute sort keys. The barcode is matched by two exact, indexed lookups
// (the main barcode and the extra barcodes); the goods number by the trigram
// index of spbh's text.
const QString kLookup =
    QStringLiteral("select hh.spbh, %4 as sptxm, hh.spty, hh.spbdz, hh.spzk, hh.sppfj, hh.spsj, hh.spmc, hh.spdwmc,"
                   " hh.spflbh, hh.spflmc, hh.spgg, coalesce(b.kcsl, 0) as sumkcsl %1"
                   " from sp_spb as hh left join sp_spkcb as b on b.ckbh = :ck and b.spbh = hh.spbh"
                   " where %2 order by hh.spbh %3");
// Testing membership instead of joining the barcode table gives each of the goods once, even when
// the same code stands in both tables.
const QString kByBarcode = QStringLiteral("hh.spbh in (select spbh from sp_spb where sptxm = :code"
                                          " union all select spbh from sp_sp_sptxmb where sptxm = :code)");
// The matching numbers are found first (the trigram index), so that the
// order and the limit do not lead the planner along the number index.
const QString kByNumber = QStringLiteral("hh.spbh in (select spbh from sp_spb where spbh::text ilike :code offset 0)");

QString lookupSql(bool byBarcode)
{
    using qv::goods::attributeList;
    // The fourth part decides which barcode the sale line will carry. For a scan it is the scanned
    // code itself, so goods found by an extra barcode keep that code on the line; for a goods
    // number it is the main barcode. The four parts go in with one arg call, so a percent sign
    // inside one part is not taken for a place to fill.
    const QString b = QStringLiteral("b.");
    return kLookup.arg(attributeList(5, b) + attributeList(1), byBarcode ? kByBarcode : kByNumber,
                       attributeList(6, b) + attributeList(2),
                       byBarcode ? QStringLiteral(":code::text") : QStringLiteral("hh.sptxm::text"));
}

QLabel *valueLabel(QWidget *parent, const char *name)
{
    // The object name matters: shown and setShown find a value by it. The least width keeps the
    // place of a value that is still empty.
    auto *l = new QLabel(parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setMinimumWidth(80);
    return l;
}

void reconnect()
{
    // Called from error handlers that show their own message, so a second failure is swallowed
    // here and the next lookup simply tries again.
    try {
        qv::ensureConnected();
    } catch (...) {
    }
}

bool isOffscreen()
{
    // This Qt platform has no real screen, so the window is not forced to full screen there.
    return QGuiApplication::platformName() == QLatin1String("offscreen");
}

} // namespace

// --- construction ----------------------------------------------------------------

Tsp_posxs_frm::Tsp_posxs_frm(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("sp_posxs_frm"));
    setWindowTitle(QStringLiteral("本机POS销售"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    buildUi();
    try {
        // Stays false until every step has passed. Showing, resizing and closing look at it, so a
        // refused window neither starts its clock and hot keys nor asks before it closes.
        m_opened = FormCreate();
    } catch (...) {
        refuse(kOpenError);
        m_opened = false;
    }
}

Tsp_posxs_frm::~Tsp_posxs_frm()
{
    qv::cutChildLinks(this); // its children's handlers end first (docs/window-rules.md)
    // The dialogs hold a reference to this window and so must go while it is still whole.
    m_dialogs.reset();
    clearHotKeys();
    delete m_stock;
    // The posting rules refer to ClientDataSet1 and read this window's labels, so they are dropped
    // before either disappears.
    m_posting.reset();
    if (sp_posxs_frm == this)
        sp_posxs_frm = nullptr;
}

void Tsp_posxs_frm::buildUi()
{
    auto *root = new QVBoxLayout(this);
    // top band: company, clock, mode
    auto *top = new QHBoxLayout;
    Label6 = valueLabel(this, "Label6");
    Label6->setAlignment(Qt::AlignCenter);
    QFont big = Label6->font();
    big.setPointSize(16);
    big.setBold(true);
    Label6->setFont(big);
    Label100 = valueLabel(this, "Label100");
    Label104 = valueLabel(this, "Label104");
    Label104->setText(QStringLiteral("连网销售"));
    top->addWidget(new QLabel(QStringLiteral("当前时间:"), this));
    top->addWidget(Label100);
    top->addWidget(Label6, 1);
    top->addWidget(Label104);
    root->addLayout(top);

    // the sale's facts
    auto *facts = new QGridLayout;
    // Holds the address of the label member, so one loop can create the labels and store them in
    // their members.
    struct Fact {
        QLabel **label;
        const char *name;
        const char *caption;
    };
    const Fact fs[] = {
        {&Label101, "Label101", "商店编号:"},   {&Label102, "Label102", "商店名称:"},
        {&Label106, "Label106", "POS机号:"},    {&Label300, "Label300", "POS单号:"},
        {&Label103, "Label103", "班次日期:"},   {&Label113, "Label113", "班次名称:"},
        {&Label114, "Label114", "交班时间:"},   {&Label105, "Label105", "收银员:"},
        {&Label201, "Label201", "会员卡号:"},   {&Label202, "Label202", "积分:"},
        {&Label203, "Label203", "折扣:"},       {&Label204, "Label204", "客户名称:"},
        {&Label205, "Label205", "客户余额"},    {&Label206, "Label206", "交易次数:"},
        {&Label208, "Label208", "客户编号:"},   {&Label209, "Label209", "会员等级:"},
        {&Label207, "Label207", "整单折扣:"},   {&Label251, "Label251", "上一单应收:"},
        {&Label252, "Label252", "上一单实收:"}, {&Label253, "Label253", "上一单找零:"},
    };
    // Four facts to a row, each taking a caption column and a value column. Fact 5, for example,
    // goes to row 5 / 4 = 1 and columns 2 and 3.
    int i = 0;
    for (const Fact &f : fs) {
        *f.label = valueLabel(this, f.name);
        auto *caption = new QLabel(QString::fromUtf8(f.caption), this);
        // The suffix is a fixed rule: setDiscountsShown finds the caption of a label by it.
        caption->setObjectName(QString::fromLatin1(f.name) + QStringLiteral("_caption"));
        facts->addWidget(caption, i / 4, (i % 4) * 2);
        facts->addWidget(*f.label, i / 4, (i % 4) * 2 + 1);
        ++i;
    }
    root->addLayout(facts);

    auto *middle = new QHBoxLayout;
    auto *left = new QVBoxLayout;
    DBGridEh1 = new qv::DataGrid(this);
    DBGridEh1->setObjectName(QStringLiteral("DBGridEh1"));
    left->addWidget(DBGridEh1, 1);
    auto *entry = new QHBoxLayout;
    Edit201 = new QLineEdit(this);
    Edit201->setObjectName(QStringLiteral("Edit201"));
    Edit202 = new QLineEdit(this);
    Edit202->setObjectName(QStringLiteral("Edit202"));
    Label254 = valueLabel(this, "Label254");
    Label255 = valueLabel(this, "Label255");
    QFont totals = Label255->font();
    totals.setPointSize(18);
    totals.setBold(true);
    Label254->setFont(totals);
    Label255->setFont(totals);
    // The boxes keep a whole goods number and barcode on a 1024-pixel
    // screen: the totals stand on a row of their own below them.
    qv::setTypicalContent(Edit201, qv::kTypicalCode);
    qv::setTypicalContent(Edit202, qv::kTypicalBarcode);
    entry->addWidget(new QLabel(QStringLiteral("商品编号%"), this));
    entry->addWidget(Edit201, 1);
    entry->addWidget(new QLabel(QStringLiteral("条码"), this));
    entry->addWidget(Edit202, 1);
    left->addLayout(entry);
    auto *sums = new QHBoxLayout;
    sums->addWidget(new QLabel(QStringLiteral("合计数量:"), this));
    sums->addWidget(Label254);
    sums->addSpacing(20);
    sums->addWidget(new QLabel(QStringLiteral("合计金额:"), this));
    sums->addWidget(Label255);
    sums->addStretch(1);
    left->addLayout(sums);
    middle->addLayout(left, 1);

    auto *right = new QVBoxLayout;
    // two rows of four, or more rows where the panels below them narrow
    m_tools = new QGridLayout;
    m_tools->setSpacing(2);
    auto tool = [this](const char *name, const QString &text) {
        auto *b = new QToolButton(this);
        b->setObjectName(QString::fromLatin1(name));
        b->setText(text);
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        // The count before the button is added is its position: the fifth button has k = 4 and
        // starts the second row. setPanelWidth relies on the same order when it places the buttons
        // again.
        const int k = int(m_toolButtons.size());
        m_tools->addWidget(b, k / 4, k % 4);
        m_toolButtons << b;
        return b;
    };
    SpeedButton1 = tool("SpeedButton1", QStringLiteral("锁屏&S"));
    SpeedButton5 = tool("SpeedButton5", QStringLiteral("本班销售单&C"));
    SpeedButton7 = tool("SpeedButton7", QStringLiteral("本班充值单&D"));
    SpeedButton3 = tool("SpeedButton3", QStringLiteral("任务栏&A"));
    SpeedButton6 = tool("SpeedButton6", QStringLiteral("打印&P"));
    SpeedButton_wgl = tool("SpeedButton_wgl", QStringLiteral("网格列&T"));
    SpeedButton_help = tool("SpeedButton_help", QStringLiteral("帮助&H"));
    SpeedButton2 = tool("SpeedButton2", QStringLiteral("退出&Q"));
    printMenu = new QMenu(this);
    printMenu->setObjectName(QStringLiteral("printMenu"));
    // Matched by position with the captions from salePrintMenuCaptions, which may hold at most
    // these six entries. FormCreate also decides by position which entries need which right.
    const char *const entryNames[] = {"N60", "N61", "N611", "N70", "N71", "N711"};
    const QStringList entryCaptions = qv::pos::salePrintMenuCaptions();
    for (int k = 0; k < entryCaptions.size(); ++k) {
        const QString text = entryCaptions.at(k);
        // The caption is the name runFunction looks up, so an action must be registered under
        // exactly this text.
        printMenu->addAction(text, this, [this, text] { runFunction(text); })
            ->setObjectName(QString::fromLatin1(entryNames[k]));
    }
    SpeedButton6->setMenu(printMenu);
    SpeedButton6->setPopupMode(QToolButton::InstantPopup);
    connect(SpeedButton2, &QToolButton::clicked, this, &QDialog::reject);
    // The button's whole text is passed on, shortcut mark included, as in "锁屏&S". Changing the
    // caption without changing the registered name would leave the button without effect.
    connect(SpeedButton1, &QToolButton::clicked, this, [this] { runFunction(SpeedButton1->text()); });
    for (QToolButton *b : {SpeedButton5, SpeedButton7})
        connect(b, &QToolButton::clicked, this, [this, b] { runFunction(b->text()); });
    connect(SpeedButton_wgl, &QToolButton::clicked, this, &Tsp_posxs_frm::SpeedButton_wglClick);
    connect(SpeedButton3, &QToolButton::clicked, this, &Tsp_posxs_frm::SpeedButton3Click);
    connect(SpeedButton_help, &QToolButton::clicked, this, &Tsp_posxs_frm::SpeedButton_helpClick);
    right->addLayout(m_tools);
    // Four function buttons of the default size fit side by side, unless
    // the lines grid needs the room (fitButtonPanels). The payment buttons
    // keep the height of their row whatever the screen; the function buttons
    // take the room left above them and scroll where they need more.
    Panel21 = new QWidget;
    Panel21->setObjectName(QStringLiteral("Panel21"));
    Panel21->setFixedWidth(kPanelWidth);
    ScrollBox21 = new QScrollArea(this);
    ScrollBox21->setObjectName(QStringLiteral("ScrollBox21"));
    ScrollBox21->setFrameShape(QFrame::NoFrame);
    // a click on a function button leaves the cursor in its box: the panel
    // around the buttons takes no focus
    ScrollBox21->setFocusPolicy(Qt::NoFocus);
    ScrollBox21->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ScrollBox21->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    ScrollBox21->setWidget(Panel21);
    // The room for the scroll bar is added to the panel's width, so the bar does not cover the
    // last column of buttons when it appears.
    ScrollBox21->setFixedWidth(Panel21->width() + ScrollBox21->verticalScrollBar()->sizeHint().width());
    ScrollBox21->setMinimumHeight(0);
    Panel22 = new QWidget(this);
    Panel22->setObjectName(QStringLiteral("Panel22"));
    Panel22->setFixedWidth(kPanelWidth);
    right->addWidget(ScrollBox21, 1);
    right->addWidget(Panel22, 0, Qt::AlignLeft);
    middle->addLayout(right);
    root->addLayout(middle, 1);

    Timer1 = new QTimer(this);
    // Only prepared here; showEvent starts the clock and reject stops it.
    Timer1->setInterval(1000);
    connect(Timer1, &QTimer::timeout, this, &Tsp_posxs_frm::Timer1Timer);

    for (QWidget *w :
         {static_cast<QWidget *>(Edit201), static_cast<QWidget *>(Edit202), static_cast<QWidget *>(DBGridEh1)})
        w->installEventFilter(this);
}

void Tsp_posxs_frm::refuse(const QString &message)
{
    qv::showInfo(message, this);
    // The close is queued because a refusal comes from the constructor, before the window is
    // shown. A direct reject would have no effect on a dialog that starts afterwards; the queued
    // one is carried out as soon as events are handled.
    QMetaObject::invokeMethod(this, &QDialog::reject, Qt::QueuedConnection);
}

bool Tsp_posxs_frm::FormCreate()
{
    // 1. rights
    if (cur_user.czybh != kAdminOperator) {
        const QList<QAction *> entries = printMenu->actions();
        // The printing right opens the menu entries 0 and 3, the design right the other four. The
        // button itself disappears when neither right is held, so no empty menu is offered.
        const bool prints = has_right(cur_user.czyqx, QStringLiteral("05b3f6l1z"));
        const bool designs = has_right(cur_user.czyqx, QStringLiteral("05b3f6l2z"));
        SpeedButton6->setVisible(prints || designs);
        for (int k = 0; k < entries.size(); ++k) {
            const bool printEntry = k == 0 || k == 3;
            entries[k]->setVisible(printEntry ? prints : designs);
        }
        SpeedButton_wgl->setVisible(has_right(cur_user.czyqx, QStringLiteral("05b3f6l3z")));
    }

    // the lines, their attribute fields and the grid's columns
    qv::pos::declareSaleLineFields(ClientDataSet1);
    struct Col {
        const char *field;
        int width;
    };
    // the columns up to 金额 within the grid's width on a 1024-pixel screen
    // beside three function buttons of the default size
    const Col cols[] = {{"spbh", 80},   {"spmc", 110}, {"spgg", 64}, {"spflmc", 64},  {"spdwmc", 40},
                        {"sl", 56},     {"dj", 64},    {"zk", 50},   {"je", 80},      {"bz", 100},
                        {"sptxm", 110}, {"jf", 60},    {"xslb", 70}, {"yd_djbh", 110}};
    // The fields must be declared before this point: the column titles below are taken from their
    // labels.
    DBGridEh1->setDataset(&ClientDataSet1);
    for (const Col &c : cols) {
        const QString f = QString::fromLatin1(c.field);
        auto *col = DBGridEh1->addColumn(f, ClientDataSet1.fieldByName(f)->label(), c.width);
        if (f == QLatin1String("xslb"))
            col->setPickList(qv::pos::saleKindNames());
    }
    DBGridEh1->setReadOnly(true);

    // 2. the stored layout
    if (!load_grid_layout(objectName(), DBGridEh1, false)) {
        // The layout is read here for the fixed columns and once more in step 7, because the
        // attribute columns do not exist until step 6.
        refuse(kGridLayoutLoadError);
        return false;
    }

    // 3. this computer's POS
    access_pos.sdbh.clear();
    // Emptied before loading, so that values from an earlier load cannot pass for this computer's
    // identity; the check below then refuses.
    access_pos.posjh.clear();
    if (!load_pos_settings()) {
        refuse(QStringLiteral("获取本机POS信息时出现错误!"));
        return false;
    }
    // The window works with its own copies, so a later change of access_pos does not move a sale
    // that is open to another shop.
    sdbh = access_pos.sdbh;
    sdmc = access_pos.sdmc;
    ckbh = access_pos.ckbh;
    ckmc = access_pos.ckmc;
    posjh = access_pos.posjh;
    Label101->setText(sdbh);
    Label102->setText(sdmc);
    Label106->setText(posjh);
    // Both parts are needed from here on: the shift is searched by them and the receipt number is
    // built from them.
    if (sdbh.isEmpty() || posjh.isEmpty()) {
        refuse(kNoIdentity);
        return false;
    }

    // 4. the open shift
    if (!readShift())
        return false;

    // 5. the receipt number
    if (!drawReceiptNumber()) {
        refuse(kNumberError);
        return false;
    }

    // 6. the special attributes, then the formats
    add_tssx_columns(QStringLiteral("djhz"), &ClientDataSet1, DBGridEh1, QStringLiteral("N"), QStringLiteral("Z"));
    set_field_formats(&ClientDataSet1, QStringLiteral("sl"), QStringLiteral("sl"));
    set_field_formats(&ClientDataSet1, QStringLiteral("dj"), QStringLiteral("dj"));
    set_field_formats(&ClientDataSet1, QStringLiteral("je"), QStringLiteral("je"));
    set_field_formats(&ClientDataSet1, QStringLiteral("common"), QStringLiteral("zk,jf,dwjf"));

    // 7. the layout again, with the attribute columns
    if (!load_grid_layout(objectName(), DBGridEh1, false)) {
        refuse(kGridLayoutLoadError);
        return false;
    }

    // 8. the grid
    setup_grid(DBGridEh1, QString(), QStringLiteral("cli"), true);
    add_count_footer(DBGridEh1, false);
    set_footer_format(DBGridEh1, QStringLiteral("合计"), QStringLiteral("sl"), cur_sz.sl);
    set_footer_format(DBGridEh1, QStringLiteral("合计"), QStringLiteral("je"), cur_sz.je);
    set_footer_format(DBGridEh1, QStringLiteral("合计"), QStringLiteral("jf"), cur_sz.common);
    set_footer_format(DBGridEh1, QStringLiteral("千分位"), QStringLiteral("dj"), cur_sz.dj);
    set_footer_format(DBGridEh1, QStringLiteral("千分位"), QStringLiteral("zk"), cur_sz.common);
    // The first two columns, goods number and name in the default order, stay in sight while the
    // others scroll sideways.
    DBGridEh1->setFrozenColumns(2);

    // 9. the datasets
    ClientDataSet1.createDataset();
    // Takes a function instead of a ready state, so each posted line sees the receipt number and
    // whole-order discount as they are at that moment.
    m_posting = std::make_unique<qv::pos::SaleLinePosting>(ClientDataSet1, [this] { return lineState(); });
    // Totals once per posted or removed line, not per value set while a line is built.
    connect(&ClientDataSet1, &qv::Dataset::aggregatesChanged, this, [this] {
        if (!ClientDataSet1.isEditing())
            updateTotals();
    });
    // The order of the fields is relied on. The function list has no id, so its name, key and key
    // text are columns 0, 1 and 2, while in the three payment lists they are 1, 2 and 3. The
    // layout and hot-key code reads them by these positions.
    for (qv::Dataset *ds : {&ClientDataSet_ansz, &ClientDataSet_sklb, &ClientDataSet_2sklb, &ClientDataSet_hycz_sklb}) {
        if (ds != &ClientDataSet_ansz)
            ds->addField(QStringLiteral("id"), qv::FieldType::Integer);
        ds->addField(ds == &ClientDataSet_ansz ? QStringLiteral("ansz") : QStringLiteral("sklb"),
                     qv::FieldType::String);
        ds->addField(QStringLiteral("kjj"), qv::FieldType::String);
        ds->addField(QStringLiteral("kjj_ch"), qv::FieldType::String);
        ds->createDataset();
    }
    for (const char *f : {"yd_djbh", "yd_djzs"})
        ClientDataSet_cy.addField(QString::fromLatin1(f), qv::FieldType::String);
    ClientDataSet_cy.addField(QStringLiteral("yd_id"), qv::FieldType::Integer);
    ClientDataSet_cy.addField(QStringLiteral("yd_jsrq"), qv::FieldType::DateTime);
    for (const char *f : {"yd_sl", "yd_je", "sl", "double", "dwjf"})
        ClientDataSet_cy.addField(QString::fromLatin1(f), qv::FieldType::Float);
    ClientDataSet_hd.addField(QStringLiteral("yd_djbh"), qv::FieldType::String);
    for (const char *f : {"je", "jf", "yd_sl", "sl"})
        ClientDataSet_hd.addField(QString::fromLatin1(f), qv::FieldType::Float);
    ClientDataSet_cy.createDataset();
    ClientDataSet_hd.createDataset();
    set_field_formats(&ClientDataSet_cy, QStringLiteral("sl"), QStringLiteral("yd_sl,sl"));
    set_field_formats(&ClientDataSet_cy, QStringLiteral("je"), QStringLiteral("yd_je"));
    set_field_formats(&ClientDataSet_cy, QStringLiteral("common"), QStringLiteral("dwjf"));
    set_field_formats(&ClientDataSet_hd, QStringLiteral("sl"), QStringLiteral("yd_sl,sl"));
    set_field_formats(&ClientDataSet_hd, QStringLiteral("je"), QStringLiteral("je"));
    set_field_formats(&ClientDataSet_hd, QStringLiteral("common"), QStringLiteral("jf"));

    // 10. the settings
    if (!readSettings()) {
        refuse(QStringLiteral("加载默认设置时出现错误!"));
        return false;
    }
    // 11.-13. the buttons
    if (!readButtons()) {
        refuse(kListsError);
        return false;
    }
    // Comes after both reads: the button sizes are from the settings, the names from the lists.
    layoutButtons();
    // Gives the totals their texts for a sale without lines, as no line has been posted yet.
    updateTotals();
    return true;
}

bool Tsp_posxs_frm::readShift()
{
    QSqlQuery q;
    try {
        // The shift counts as open while jbbs is 'N'. Should several be open for this shop and
        // POS, the one with the highest id, the last added, is taken.
        q = qv::exec(qv::conn(),
                     QStringLiteral("select bcrq, bcmc, to_char(kssj, 'HH24:MI:SS'), to_char(jssj, 'HH24:MI:SS')"
                                    " from sp_poskbb where sdbh = :sdbh and posjh = :posjh and jbbs = 'N'"
                                    " order by id desc limit 1"),
                     {{"sdbh", sdbh}, {"posjh", posjh}});
    } catch (...) {
        refuse(kOpenError);
        return false;
    }
    // Selling needs an open shift, so the window is refused here before a receipt number is drawn.
    if (!q.next()) {
        refuse(QStringLiteral("本机POS无开班信息,请先到本机POS开班界面进行开班!"));
        return false;
    }
    const QDate bcrq = q.value(0).toDate();
    Label103->setText(bcrq.toString(QStringLiteral("yyyy-MM-dd")));
    Label113->setText(q.value(1).toString());
    // The reminder in Timer1Timer compares this text with the clock's text character by character,
    // so it has to keep the same layout of date and time.
    Label114->setText(qv::pos::handoverTime(bcrq, q.value(2).toString(), q.value(3).toString()));
    return true;
}

bool Tsp_posxs_frm::drawReceiptNumber()
{
    // The shop and POS numbers are joined into the key, which keeps the numbers of different POS
    // apart. An empty result means failure; it leaves the label empty, and enterCode then takes no
    // goods.
    const QString number = next_pos_number(4, QStringLiteral("POS"), sdbh + posjh, QStringLiteral("POS单号"),
                                           QDateTime::currentDateTime());
    Label300->setText(number);
    return !number.isEmpty();
}

bool Tsp_posxs_frm::readSettings()
{
    // A setting without a row keeps the value the member already has. Must run before readButtons
    // and layoutButtons, which depend on discountsOn and the button sizes.
    try {
        // Rows by their literal prefix "pos_" ("_" of a LIKE would match any character).
        QSqlQuery q = qv::exec(qv::conn(), QStringLiteral("select gjz, sz, cs, bt from sp_pos_kdszb"
                                                          " where left(gjz::text, 4) = 'pos_'"));
        // A size that is not a whole number keeps the former value: " 88 " gives 88, "abc" changes
        // nothing.
        auto toInt = [](const QString &v, int fallback) {
            bool ok = false;
            const int n = v.trimmed().toInt(&ok);
            return ok ? n : fallback;
        };
        while (q.next()) {
            // The key is compared in lower case, so "pos_SL" works as well; the prefix in the
            // query must be written in small letters, though.
            const QString gjz = q.value(0).toString().toLower();
            const QString sz = q.value(1).toString();
            if (gjz == QLatin1String("pos_sl"))
                pos_sl = sz;
            else if (gjz == QLatin1String("pos_jbsj")) {
                // Only "Y" switches the handover reminder on; another value leaves it as it was.
                if (sz == QLatin1String("Y"))
                    str_jbts = QStringLiteral("Y");
            } else if (gjz == QLatin1String("pos_dj"))
                pos_dj = sz;
            else if (gjz == QLatin1String("pos_zk")) {
                pos_zk = sz;
                pos_zkcs = q.value(2).toString();
                // An "N" in bt switches discounts off altogether: rule and value both become 1,
                // and discountsOn also hides the discount column and labels and leaves out the two
                // discount buttons.
                if (q.value(3).toString() == QLatin1String("N")) {
                    pos_zk = pos_zkcs = QStringLiteral("1");
                    discountsOn = false;
                }
            } else if (gjz == QLatin1String("pos_gbwz"))
                pos_gbwz = sz;
            else if (gjz == QLatin1String("pos_sk_xssp"))
                pos_sk_xssp = sz;
            else if (gjz == QLatin1String("pos_sk_hycz"))
                pos_sk_hycz = sz;
            else if (gjz == QLatin1String("pos_ansz_w"))
                pos_ansz_w = toInt(sz, pos_ansz_w);
            else if (gjz == QLatin1String("pos_ansz_h"))
                pos_ansz_h = toInt(sz, pos_ansz_h);
            else if (gjz == QLatin1String("pos_sklb_w"))
                pos_sklb_w = toInt(sz, pos_sklb_w);
            else if (gjz == QLatin1String("pos_sklb_h"))
                pos_sklb_h = toInt(sz, pos_sklb_h);
        }
        // Done after the loop, when the discount row has been seen wherever it stood among the
        // rows.
        setDiscountsShown(discountsOn);
        // Without a report host the receipt printer is left alone and the settings still count as
        // read.
        if (qv::ReportHost *host = qv::reportHost())
            host->loadReceiptPrinter(qv::conn(qv::kConnLocalPos));
    } catch (...) {
        return false;
    }
    return true;
}

void Tsp_posxs_frm::setDiscountsShown(bool on)
{
    // The column may be missing, so it is checked before use. Labels and their captions change
    // together, so no caption stands without its value.
    if (auto *c = DBGridEh1->columnByField(QStringLiteral("zk")))
        c->setVisible(on);
    for (QLabel *l : {Label203, Label207}) {
        l->setVisible(on);
        if (auto *caption = findChild<QLabel *>(l->objectName() + QStringLiteral("_caption")))
            caption->setVisible(on);
    }
}

bool Tsp_posxs_frm::readButtons()
{
    try {
        // Rows with an empty (null) ty are left out as well, because in SQL null <> 'Y' is not
        // true. Rows without a px come first. The method adds to the lists without emptying them
        // and so may run once per window.
        QSqlQuery q = qv::exec(qv::conn(), QStringLiteral("select ansz, kjj, kjj_ch from sp_pos_anszb"
                                                          " where ty <> 'Y' order by px nulls first"));
        while (q.next()) {
            const QString name = q.value(0).toString();
            // Left out of the list itself and not merely hidden, so that these functions get
            // neither a button nor a hot key while discounts are off.
            if (!discountsOn && (name == QStringLiteral("修改折扣") || name == QStringLiteral("整单折扣")))
                continue;
            ClientDataSet_ansz.append();
            ClientDataSet_ansz.setValue(QStringLiteral("ansz"), name);
            ClientDataSet_ansz.setValue(QStringLiteral("kjj"), q.value(1).toString());
            ClientDataSet_ansz.setValue(QStringLiteral("kjj_ch"), q.value(2).toString());
            ClientDataSet_ansz.post();
        }
        QList<ButtonRow> enabled;
        QSqlQuery t = qv::exec(qv::conn(), QStringLiteral("select sklb, kjj, kjj_ch from sp_pos_sklbb"
                                                          " where ty <> 'Y' order by px nulls first"));
        while (t.next())
            enabled << ButtonRow{t.value(0).toString(), t.value(1).toString(), t.value(2).toString()};
        // Splits the enabled types into the full payment list, those shown as buttons and those
        // for recharging; the second argument tells whether points may be used to pay at the POS.
        const qv::pos::PaymentTypeLists lists =
            qv::pos::paymentTypeLists(enabled, cur_sz.jf_kyyzf_posb == QLatin1String("Y"));
        // Numbers the rows from 1 within each list.
        auto fill = [](qv::Dataset &ds, const QList<ButtonRow> &rows) {
            qint64 id = 0;
            for (const ButtonRow &r : rows) {
                ds.append();
                ds.setValue(QStringLiteral("id"), ++id);
                ds.setValue(QStringLiteral("sklb"), r.name);
                ds.setValue(QStringLiteral("kjj"), r.kjj);
                ds.setValue(QStringLiteral("kjj_ch"), r.kjjText);
                ds.post();
            }
        };
        fill(ClientDataSet_sklb, lists.payment);
        fill(ClientDataSet_2sklb, lists.buttons);
        fill(ClientDataSet_hycz_sklb, lists.recharge);
    } catch (...) {
        return false;
    }
    return true;
}

void Tsp_posxs_frm::layoutButtons()
{
    // Builds the buttons anew from the lists, first on opening and again when the panel width
    // changes. The old buttons are deleted at once, so this must not be called from the click of
    // one of them.
    qDeleteAll(functionButtons);
    functionButtons.clear();
    qDeleteAll(paymentButtons);
    paymentButtons.clear();
    auto makeButton = [](QWidget *panel, const ButtonRow &row, int w, int h, QPoint at) {
        auto *b = new QToolButton(panel);
        b->setAutoRaise(true);
        b->setText(qv::pos::buttonCaption(row));
        b->setObjectName(row.name);
        QFont f = b->font();
        f.setPointSize(10);
        f.setBold(true);
        b->setFont(f);
        b->setCursor(Qt::PointingHandCursor);
        b->setGeometry(at.x(), at.y(), w, h);
        // Follows the font and the geometry, since the caption is fitted to the button as it then
        // is.
        qv::pos::fitButtonCaption(b);
        b->show(); // laid out again on a shown window too
        return b;
    };
    QList<ButtonRow> functions;
    for (int r = 0; r < ClientDataSet_ansz.recordCount(); ++r)
        functions << ButtonRow{ClientDataSet_ansz.valueAt(r, 0).toString(), ClientDataSet_ansz.valueAt(r, 1).toString(),
                               ClientDataSet_ansz.valueAt(r, 2).toString()};
    // One place for each function, in list order, worked out from the panel's width and the set
    // button size.
    const QList<QPoint> places =
        qv::pos::functionButtonPlaces(Panel21->width(), pos_ansz_w, pos_ansz_h, int(functions.size()));
    for (int k = 0; k < functions.size(); ++k) {
        const QString name = functions[k].name;
        QToolButton *b = makeButton(Panel21, functions[k], pos_ansz_w, pos_ansz_h, places[k]);
        // The name is captured by value, because the list it comes from is gone when the click
        // arrives.
        connect(b, &QToolButton::clicked, this, [this, name] { runFunction(name); });
        functionButtons << b;
    }
    // The last button ends the panel: with y = 120 and a height of 40 the panel is 161 high. The
    // scroll area scrolls when that is more than it can show.
    Panel21->setFixedHeight(places.isEmpty() ? 0 : places.last().y() + pos_ansz_h + 1);

    QList<ButtonRow> types;
    bool jm = false;
    // Looks in the full payment list, since 减免 may be among the enabled types without being in the
    // list for the buttons.
    for (int r = 0; r < ClientDataSet_sklb.recordCount(); ++r)
        if (ClientDataSet_sklb.valueAt(r, 1).toString() == QStringLiteral("减免"))
            jm = true;
    for (int r = 0; r < ClientDataSet_2sklb.recordCount(); ++r)
        types << ButtonRow{ClientDataSet_2sklb.valueAt(r, 1).toString(), ClientDataSet_2sklb.valueAt(r, 2).toString(),
                           ClientDataSet_2sklb.valueAt(r, 3).toString()};
    // The panel may be too narrow for the types, so the names to show depend on its width and can
    // differ from the list.
    const QStringList shown = qv::pos::paymentButtonNames(types, jm, Panel22->width(), pos_sklb_w);
    const QList<QPoint> payPlaces = qv::pos::buttonPlaces(qv::pos::paymentButtonColumns(Panel22->width(), pos_sklb_w),
                                                          pos_sklb_w, pos_sklb_h, int(shown.size()));
    for (int k = 0; k < shown.size(); ++k) {
        // A shown name without an entry in the list keeps this bare row: it gets a button, but no
        // key text.
        ButtonRow row{shown[k], {}, {}};
        for (const ButtonRow &t : types)
            if (t.name == shown[k])
                row = t;
        QToolButton *b = makeButton(Panel22, row, pos_sklb_w, pos_sklb_h, payPlaces[k]);
        b->setToolTip(row.name);
        const QString name = row.name;
        connect(b, &QToolButton::clicked, this, [this, name] {
            // The button for more payments opens the dialog, while the others start their own type
            // directly.
            runPaymentType(name, name == kMore ? qv::pos::PaymentStart::Dialog : qv::pos::PaymentStart::Button);
        });
        paymentButtons << b;
    }
    Panel22->setFixedHeight(payPlaces.isEmpty() ? 0 : payPlaces.last().y() + pos_sklb_h + 1);
}

void Tsp_posxs_frm::setPanelWidth(int width)
{
    Panel21->setFixedWidth(width);
    Panel22->setFixedWidth(width);
    // The scroll bar's width is added again, as in buildUi, so that it stands beside the buttons.
    ScrollBox21->setFixedWidth(width + ScrollBox21->verticalScrollBar()->sizeHint().width());
    // the tool buttons in as many columns (four at most) as the column holds
    int widest = 0;
    for (QToolButton *b : std::as_const(m_toolButtons))
        widest = std::max(widest, b->sizeHint().width());
    // The widest button decides for all columns, as they share the room.
    const int room = ScrollBox21->width();
    int columns = 4;
    // Takes columns away until the rest fits, but keeps at least one. With buttons 90 wide, a
    // spacing of 2 and room for 300, four need 366 and three need 274, so three remain.
    while (columns > 1 && columns * widest + (columns - 1) * m_tools->horizontalSpacing() > room)
        --columns;
    // The buttons leave the grid first and keep their order in m_toolButtons, so the new places do
    // not mix with the old ones.
    for (QToolButton *b : std::as_const(m_toolButtons))
        m_tools->removeWidget(b);
    for (int k = 0; k < m_toolButtons.size(); ++k)
        m_tools->addWidget(m_toolButtons[k], k / columns, k % columns);
}

void Tsp_posxs_frm::fitButtonPanels()
{
    // Before the window is opened, the grid's columns and the button sizes are not settled yet.
    if (!m_opened)
        return;
    // the width the grid's columns up to 金额 take
    int need = 0;
    bool amount = false;
    // Adds up the visible columns in their present order and stops after the amount column; what
    // stands behind it may scroll out of sight.
    for (qv::DataGridColumn *c : DBGridEh1->visibleColumns()) {
        need += c->width();
        if (c->fieldName() == QLatin1String("je")) {
            amount = true;
            break;
        }
    }
    // With the amount column hidden there is no width to aim for, so the panels stay as they are.
    if (!amount)
        return;
    // a vertical scroll bar may come with the lines
    const QScrollBar *bar = DBGridEh1->verticalScrollBar();
    // Sets the scroll bar's width aside while it is hidden, so that its later appearance does not
    // cover the amount: a viewport of 700 with a bar of 16 counts as 684.
    const int have = DBGridEh1->viewport()->width() - (bar->isVisible() ? 0 : bar->sizeHint().width());
    // never narrower than three of the larger buttons side by side
    const int least = std::min(kPanelWidth, 3 * std::max(pos_ansz_w, pos_sklb_w) + 1);
    // Room to spare widens the panels and missing room narrows them. With a panel of 401, 684 at
    // hand and 750 needed, the result is 335, which lies within 301 and 401.
    const int width = std::clamp(Panel21->width() + have - need, least, kPanelWidth);
    // Without this each resize would delete and rebuild the buttons although nothing about them
    // changes.
    if (width == Panel21->width())
        return;
    setPanelWidth(width);
    layoutButtons();
}

void Tsp_posxs_frm::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    fitButtonPanels();
}

qv::pos::SaleLineState Tsp_posxs_frm::lineState() const
{
    // Read from the labels at the moment of the call: they hold the current receipt number and
    // whole-order discount, and there is no second copy to keep in step.
    return {Label300->text(), Label207->text(), zd_czybh, zd_czymc};
}

QString Tsp_posxs_frm::shown(const QString &label) const
{
    // Searches the window's own labels only. The dialogs are children of this window too, and a
    // label of the same name inside one of them must not be found. An unknown name gives an empty
    // text.
    const auto *l = findChild<QLabel *>(label, Qt::FindDirectChildrenOnly);
    return l ? l->text() : QString();
}

void Tsp_posxs_frm::setShown(const QString &label, const QString &text)
{
    if (auto *l = findChild<QLabel *>(label, Qt::FindDirectChildrenOnly))
        l->setText(text);
}

QList<qv::pos::PosPayType> Tsp_posxs_frm::payTypes() const
{
    // Uses the full payment list, not the shorter one for the buttons. Column 0 is the id, so
    // name, key and key text start at 1.
    QList<qv::pos::PosPayType> types;
    for (int r = 0; r < ClientDataSet_sklb.loadedCount(); ++r)
        types << qv::pos::PosPayType{ClientDataSet_sklb.valueAt(r, 1).toString(),
                                     ClientDataSet_sklb.valueAt(r, 2).toString(),
                                     ClientDataSet_sklb.valueAt(r, 3).toString()};
    return types;
}

qv::ReportHost *Tsp_posxs_frm::receiptHost()
{
    return qv::reportHost();
}

qv::pos::PosSaleDialogs &Tsp_posxs_frm::dialogs()
{
    // Made when first needed and kept, so later calls reach the same dialogs.
    if (!m_dialogs)
        m_dialogs = std::make_unique<qv::pos::PosSaleDialogs>(*this);
    return *m_dialogs;
}

// --- showing, clock, closing -------------------------------------------------------

void Tsp_posxs_frm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A running clock marks a window that has been shown before; hot keys, clock and focus are set
    // up once, until reject stops the clock.
    if (!m_opened || event->spontaneous() || Timer1->isActive())
        return;
    if (!isOffscreen())
        setWindowState(windowState() | Qt::WindowFullScreen);
    Label6->setText(cur_company.gsmc);
    all_kjj();
    // Called by hand so that the time is there at once and not after the first second.
    Timer1Timer();
    Timer1->start();
    Label105->setText(cur_user.czyxm);
    focusEntry();
}

void Tsp_posxs_frm::changeEvent(QEvent *event)
{
    QDialog::changeEvent(event);
    // The way back after the task bar button, or anything else that took the window out of full
    // screen: the next activation restores it.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && m_opened && !isOffscreen()
        && !(windowState() & Qt::WindowFullScreen))
        setWindowState(windowState() | Qt::WindowFullScreen);
}

void Tsp_posxs_frm::Timer1Timer()
{
    const QString now = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    Label100->setText(now);
    // Below the limit a tick only counts. This delays the first check after opening, when the
    // cashier is just starting.
    if (int_jbts <= 10) {
        ++int_jbts;
        return;
    }
    // Set back to 10, not to 0: the next tick raises it to 11 and returns, the one after checks
    // again. The handover time is thus looked at on every second tick.
    int_jbts = 10;
    // Comparing texts works because year, month, day and time stand in this order with fixed
    // digits: "2024-01-02 08:00:00" sorts after "2024-01-01 22:00:00".
    if (str_jbts == QLatin1String("Y") && now >= Label114->text()) {
        // Switched off before the message shows. The clock goes on ticking while the message is
        // open and would otherwise raise another one on top; it also makes the reminder appear
        // once.
        str_jbts = QStringLiteral("N");
        qv::showInfo(QStringLiteral("交班时间[") + Label114->text() + QStringLiteral("]已到,请及时交班!"), this);
        // the reminder came by itself, maybe over a dialog of the sale (the
        // payment): the cashier goes on where the reminder found him
        QWidget *over = QApplication::activeModalWidget();
        if (!over || over == this)
            backAtTheSale();
    }
}

void Tsp_posxs_frm::reject()
{
    // 否 preselected: a code scanned while the question shows ends with the
    // scanner's Enter, which must keep the sale
    if (m_opened && !m_closing && ClientDataSet1.recordCount() > 0
        && !qv::askYesNo(QStringLiteral("真的要退出POS销售吗?"), false, this)) {
        backAtTheSale();
        return;
    }
    // Set before anything is taken down: from here on backAtTheSale and activateAgain do nothing,
    // so a function that is just ending does not pull the focus back to a closing window.
    m_closing = true;
    Timer1->stop();
    clearHotKeys();
    QDialog::reject();
}

void Tsp_posxs_frm::focusEntry()
{
    // The setting "1" chooses the goods number box; other values, an empty one included, choose
    // the barcode box.
    QLineEdit *box = pos_gbwz == QLatin1String("1") ? Edit201 : Edit202;
    box->setFocus();
    box->selectAll(); // a code left in the box (a refused scan) is replaced by the next one
}

void Tsp_posxs_frm::clearall()
{
    try {
        // Starts the next sale: lines, entry boxes, customer and discount labels are emptied. The
        // three amounts of the last receipt stay, so that the cashier can still read the change.
        qv::pos::clearSaleLines(ClientDataSet1);
        Edit201->clear();
        Edit202->clear();
        for (QLabel *l : {Label201, Label202, Label203, Label204, Label205, Label206, Label207, Label208, Label209})
            l->clear();
        Label254->setText(QStringLiteral("00"));
        Label255->setText(QStringLiteral("00.00"));
        // Emptied before a new number is drawn. If the drawing fails, the label stays empty and
        // enterCode refuses goods, so no sale goes on under the old number.
        Label300->clear();
        focusEntry();
    } catch (...) {
        qv::showInfo(QStringLiteral("清理数据时出现错误!"), this);
        return;
    }
    if (sdbh.isEmpty() || posjh.isEmpty()) {
        qv::showInfo(kNoIdentity, this);
        return;
    }
    if (!drawReceiptNumber())
        qv::showInfo(kNumberError, this);
}

void Tsp_posxs_frm::updateTotals()
{
    // Both sums come from the dataset, so they follow removed lines as well as added ones.
    Label254->setText(qv::pos::totalQuantityText(ClientDataSet1.sum(QStringLiteral("sl"))));
    Label255->setText(qv::pos::totalAmountText(ClientDataSet1.sum(QStringLiteral("je"))));
}

// --- keys and entry --------------------------------------------------------------------

bool Tsp_posxs_frm::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    auto *ke = static_cast<QKeyEvent *>(event);
    const int key = ke->key();
    if (watched == Edit201 || watched == Edit202) {
        // False lets the box itself handle ordinary typing. The keys named here are handled by the
        // window and stop, so Enter does not also reach the dialog.
        if (key != Qt::Key_Up && key != Qt::Key_Down && key != Qt::Key_Return && key != Qt::Key_Enter
            && key != Qt::Key_Escape)
            return false;
        if (watched == Edit201)
            Edit201KeyDown(key);
        else
            Edit202KeyDown(key);
        return true;
    }
    if (watched == DBGridEh1) {
        qv::Dataset &ds = ClientDataSet1;
        const int n = ds.recordCount();
        // Up and Down lead round in a ring: goods number, barcode, grid and back to the goods
        // number. The grid gives the focus away only at its first or last line, or when it is
        // empty; in between the keys move through the lines.
        if (key == Qt::Key_Up && (n == 0 || ds.currentRow() <= 0)) {
            Edit202->setFocus();
            return true;
        }
        if (key == Qt::Key_Down && (n == 0 || ds.currentRow() >= n - 1)) {
            Edit201->setFocus();
            return true;
        }
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            try {
                // Enter finishes the line being edited. The posting rules may refuse it, and the
                // refusal is shown here because an exception must not leave an event filter.
                ds.post();
            } catch (const qv::DatasetError &e) {
                qv::reportUncaught(e, this); // the line's refusal, as the grid shows it
                backAtTheSale();
            }
            return true;
        }
        if (key == Qt::Key_Escape) {
            reject();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void Tsp_posxs_frm::Edit201KeyDown(int key)
{
    // The false passed on Enter means a search by goods number, where a part of the number is
    // enough.
    if (key == Qt::Key_Up)
        DBGridEh1->setFocus();
    else if (key == Qt::Key_Down)
        Edit202->setFocus();
    else if (key == Qt::Key_Return || key == Qt::Key_Enter)
        enterCode(false);
    else if (key == Qt::Key_Escape)
        reject();
}

void Tsp_posxs_frm::Edit202KeyDown(int key)
{
    // The true passed on Enter means a search by barcode, which must match whole.
    if (key == Qt::Key_Up)
        Edit201->setFocus();
    else if (key == Qt::Key_Down)
        DBGridEh1->setFocus();
    else if (key == Qt::Key_Return || key == Qt::Key_Enter)
        enterCode(true);
    else if (key == Qt::Key_Escape)
        reject();
}

Tsp_posxs_spkcselect_frm *Tsp_posxs_frm::stockDialog()
{
    // Made on the first entry and kept, because setting up its grid takes database reads. A null
    // result means that the set-up failed, and the dialog has already said so.
    if (!m_stock) {
        auto *made = new Tsp_posxs_spkcselect_frm(this);
        // a dialog that could not be set up is dropped; the next entry makes it anew
        if (!made->created()) {
            delete made;
            return nullptr;
        }
        m_stock = made;
    }
    return m_stock;
}

void Tsp_posxs_frm::enterCode(bool byBarcode)
{
    QLineEdit *box = byBarcode ? Edit202 : Edit201;
    // Blanks around the code are removed, and the box shows the code as it is searched. An empty
    // box does nothing, so a stray Enter gives no message.
    const QString code = box->text().trimmed();
    box->setText(code);
    if (code.isEmpty())
        return;
    // after a refusal the code stays in its box, selected: the next scan replaces it
    auto back = [this, box] {
        box->setFocus();
        box->selectAll();
        activateAgain();
    };
    if (Label300->text().isEmpty()) {
        qv::showInfo(QStringLiteral("POS单号不能为空!"), this);
        back();
        return;
    }
    // Goods numbers keep "%" and "_" as wildcards, as in every goods-number box.
    const QString bound = byBarcode ? code : QLatin1Char('%') + code + QLatin1Char('%');
    // Needed even when one of the goods fits and nothing is shown: addposxs reads the goods from
    // this dialog's dataset.
    Tsp_posxs_spkcselect_frm *dialog = stockDialog();
    if (!dialog) {
        back();
        return;
    }
    QList<QSqlRecord> found;
    try {
        // Both statements are prepared once and reused for later scans, which spares the server
        // planning the long query each time. Index 0 holds the search by number and 1 the one by
        // barcode, as byBarcode picks them.
        if (!m_prepared) {
            m_lookupSql[0] = lookupSql(false);
            m_lookupSql[1] = lookupSql(true);
            m_byNumber = QSqlQuery(qv::conn());
            m_byBarcode = QSqlQuery(qv::conn());
            // Two rows tell "one" from "several"; the dialog reads the rest.
            if (!m_byNumber.prepare(m_lookupSql[0] + QStringLiteral(" limit 2"))
                || !m_byBarcode.prepare(m_lookupSql[1] + QStringLiteral(" limit 2")))
                throw std::runtime_error("prepare");
            m_prepared = true;
        }
        QSqlQuery &q = byBarcode ? m_byBarcode : m_byNumber;
        q.bindValue(QStringLiteral(":ck"), ckbh);
        q.bindValue(QStringLiteral(":code"), bound);
        if (!q.exec())
            throw std::runtime_error(q.lastError().text().toStdString());
        while (q.next())
            found << q.record();
        // Releases the result but keeps the statement prepared for the next code.
        q.finish();
        // Two rows mean several goods fit, so the dialog reads the whole list without the limit. A
        // single row is handed over as it is, which saves a second query.
        if (found.size() > 1)
            dialog->ADOQuery1.open(qv::conn(), m_lookupSql[byBarcode ? 1 : 0], {{"ck", ckbh}, {"code", bound}});
        else if (found.size() == 1)
            dialog->ADOQuery1.openRecords(found);
    } catch (...) {
        // The statements belonged to the connection that failed, so the next code must prepare
        // them again on the repaired one.
        m_prepared = false;
        reconnect();
        qv::showInfo(QStringLiteral("查询数据时出现错误,可能是因为数据库连接失败!"), this);
        back();
        return;
    }
    if (found.isEmpty()) {
        qv::showInfo((byBarcode ? QStringLiteral("不存在这个条码") : QStringLiteral("不存在这个商品编号")) + code
                         + QStringLiteral("的商品信息!"),
                     this);
        back();
        return;
    }
    if (found.size() == 1) {
        // A single match goes straight into the sale without showing the dialog. On success
        // addposxs has already emptied the boxes and set the focus; otherwise the code stays
        // selected.
        if (!dialog->addposxs()) // stopped or deleted goods: refused
            back();
        return;
    }
    {
        // The sale's hot keys rest while the dialog is open and come back at the end of this
        // block, before the window is activated again.
        qv::pos::HotKeyPause pause(this);
        qv::fitToScreen(dialog); // before it shows: its size is fixed then
        qv::showModal(dialog);
    }
    activateAgain();
}

// --- buttons and hot keys ---------------------------------------------------------

void Tsp_posxs_frm::clearHotKeys()
{
    // Used before new keys are set, on closing and on destruction; emptying the list as well keeps
    // a repeated call from deleting twice.
    qDeleteAll(m_shortcuts);
    m_shortcuts.clear();
}

void Tsp_posxs_frm::all_kjj()
{
    // The old keys go first, so a second call does not register the same key twice.
    clearHotKeys();
    // a function's key goes before a payment type's: the pressed key is
    // looked up among the functions first
    const auto pressed = [this](int code) { HotKeyManager1HotKeyPressed(code); };
    for (int r = 0; r < ClientDataSet_ansz.recordCount(); ++r)
        qv::pos::addHotKey(this, ClientDataSet_ansz.valueAt(r, 1).toString(), m_shortcuts, pressed);
    for (int r = 0; r < ClientDataSet_2sklb.recordCount(); ++r)
        qv::pos::addHotKey(this, ClientDataSet_2sklb.valueAt(r, 2).toString(), m_shortcuts, pressed);
}

void Tsp_posxs_frm::HotKeyManager1HotKeyPressed(int code)
{
    // Code 0 stands for no key. A press that arrives while another window is active must not act
    // on the sale behind it.
    if (code == 0 || QApplication::activeWindow() != this)
        return;
    // The lists keep the key code as decimal text, so the number is turned into text once: code
    // 112 is compared as "112".
    const QString text = QString::number(code);
    for (int r = 0; r < ClientDataSet_ansz.recordCount(); ++r)
        if (ClientDataSet_ansz.valueAt(r, 1).toString() == text) {
            runFunction(ClientDataSet_ansz.valueAt(r, 0).toString());
            return;
        }
    for (int r = 0; r < ClientDataSet_2sklb.recordCount(); ++r)
        if (ClientDataSet_2sklb.valueAt(r, 2).toString() == text) {
            const QString sklb = ClientDataSet_2sklb.valueAt(r, 1).toString();
            // Passing HotKey makes runPaymentType do the checks for returns and member cards,
            // which it skips for a start by button.
            runPaymentType(sklb, sklb == kMore ? qv::pos::PaymentStart::Dialog : qv::pos::PaymentStart::HotKey);
            return;
        }
}

void Tsp_posxs_frm::SpeedButton_wglClick()
{
    runAtTheSale([this] {
        // The column dialog may bring the discount column back, so it is hidden again afterwards
        // while discounts are off.
        show_grid_columns(DBGridEh1, objectName(), windowTitle(), true);
        if (!discountsOn)
            if (auto *c = DBGridEh1->columnByField(QStringLiteral("zk")))
                c->setVisible(false);
    });
}

void Tsp_posxs_frm::SpeedButton_helpClick()
{
    if (sp_main_frm)
        sp_main_frm->open_help(Tsp_main_frm::helpTopic(QStringLiteral("销售管理"), QStringLiteral("POS管理"),
                                                       QStringLiteral("本机POS销售")));
}

void Tsp_posxs_frm::SpeedButton3Click()
{
    // changeEvent puts the window back to full screen on its next activation.
    setWindowState((windowState() & ~Qt::WindowFullScreen) | Qt::WindowMaximized);
}

void Tsp_posxs_frm::SpeedButtonspbhkClick()
{
    // Goes to this box for the next entry only; focusEntry still chooses by the setting.
    Edit201->setFocus();
}
void Tsp_posxs_frm::SpeedButtontxmkClick()
{
    Edit202->setFocus();
}

void Tsp_posxs_frm::SpeedButtonshClick()
{
    try {
        // The refusal is reported here because runAtTheSale swallows what gets out of a function,
        // and the cashier would see nothing.
        qv::pos::removeSaleLineOrBatch(ClientDataSet1);
    } catch (const qv::DatasetError &e) {
        qv::reportUncaught(e, this);
    }
}

void Tsp_posxs_frm::SpeedButtonsdClick()
{
    // No is preselected, so the Enter a scanner sends cannot delete the sale.
    if (qv::askYesNo(QStringLiteral("要删除这次的单据吗?"), false, this))
        clearall();
}

void Tsp_posxs_frm::runFunction(const QString &name)
{
    // the two box functions choose the box the cursor goes to
    if (name == QStringLiteral("商品编号框") || name == QStringLiteral("条码框")) {
        // These two do not go through runAtTheSale: it ends by setting the focus to the default
        // box and would undo the choice just made.
        name == QStringLiteral("商品编号框") ? SpeedButtonspbhkClick() : SpeedButtontxmkClick();
        activateAgain();
        return;
    }
    // The names handled by this window come first, then the registered actions. A name that nobody
    // registered does nothing.
    runAtTheSale([this, name] {
        if (name == QStringLiteral("删行"))
            return SpeedButtonshClick();
        if (name == QStringLiteral("删单"))
            return SpeedButtonsdClick();
        // Points belong to a customer, so without a customer number the registered action is not
        // started.
        if (name == QStringLiteral("积分兑换") && Label208->text().isEmpty()) {
            qv::showInfo(QStringLiteral("积分兑换只能用于有会员卡号的客户!"), this);
            return;
        }
        if (const qv::pos::SaleAction action = qv::pos::saleAction(name))
            action(*this);
    });
}

void Tsp_posxs_frm::runPaymentType(const QString &sklb, qv::pos::PaymentStart how)
{
    runAtTheSale([this, sklb, how] {
        // Tells what follows whether one given type is to be used ("Y") or the dialog for several
        // was asked for ("N").
        posxs_dysk = sklb == kMore ? QStringLiteral("N") : QStringLiteral("Y");
        // Starts as refused: a registered check has to set "Y" on the window for the payment to go
        // on, and one that returns early leaves it refused.
        posxs_sktg = QStringLiteral("N");
        if (const qv::pos::PaymentCheck &check = qv::pos::paymentCheck())
            check(*this);
        else if (ClientDataSet1.recordCount() > 0)
            posxs_sktg = QStringLiteral("Y");
        if (posxs_sktg != QLatin1String("Y"))
            return;
        // A start by hot key is checked here before any payment begins. Cash needs neither check.
        if (how == qv::pos::PaymentStart::HotKey && sklb != kCash) {
            // The sign is read from the total as shown: "-12.50" is a return, and returns are paid
            // back in cash.
            if (Label255->text().startsWith(QLatin1Char('-'))) {
                qv::showInfo(kReturnsCashOnly, this);
                return;
            }
            if (sklb == kCard && Label208->text().isEmpty()) {
                qv::showInfo(QStringLiteral("会员卡只能用于选择了客户的销售!"), this);
                return;
            }
        }
        if (const qv::pos::PaymentAction &start = qv::pos::paymentStart())
            start(*this, sklb, how);
    });
}

void Tsp_posxs_frm::runAtTheSale(const std::function<void()> &function)
{
    {
        // The inner block ends the pause before the focus goes back, so the hot keys work again
        // when the cashier can type.
        qv::pos::HotKeyPause pause(this);
        // The dialogs' own failures end here: the sale stays as it is.
        try {
            function();
        } catch (...) {
        }
    }
    backAtTheSale();
}

void Tsp_posxs_frm::backAtTheSale()
{
    // whatever the function did, by a click or its hot key, the next goods
    // are awaited in the box they always are
    if (!isVisible() || m_closing)
        return;
    // Focus first, activation second: when the window becomes active again the cursor already
    // stands in the entry box.
    focusEntry();
    activateAgain();
}

void Tsp_posxs_frm::activateAgain()
{
    // Every modal window gives the activation back as it closes; the sale
    // window also asks for it at the end of each function, since a function
    // may end without a modal window (a focus change, a scan's message box
    // already gone while the window manager still chooses).
    if (m_closing)
        return;
    qv::activateAgain(this);
}

// --- the stock-info dialog ---------------------------------------------------------

namespace {
using qv::goods::LinePickerColumn;
// Describes the dataset fields and the grid together. A width of 0 declares the field without a
// column: spflbh is not shown, but addposxs copies it to the sale line.
const QList<LinePickerColumn> kStockColumns = {
    {"spbh", "商品编号", 90},
    {"spmc", "商品名称", 160},
    {"sppfj", "批发价", 70, false, true},
    {"spsj", "零售价", 70, false, true},
    {"spdwmc", "单位", 50},
    {"sumkcsl", "库存数量", 70, true, true},
    {"sptxm", "条码", 110},
    {"spzk", "折扣(0到1)", 70, false, true},
    {"spbdz", "不打折", 50},
    {"spgg", "商品规格", 80},
    {"spflmc", "分类名称", 80},
    {"spty", "停用", 40},
    {"spflbh", "商品分类编号", 0},
};
} // namespace

Tsp_posxs_spkcselect_frm::Tsp_posxs_spkcselect_frm(Tsp_posxs_frm *sale) : QDialog(sale), m_sale(sale)
{
    setObjectName(QStringLiteral("sp_posxs_spkcselect_frm"));
    qv::setDialogBorder(this, qv::DialogBorder::CloseOnly);
    setWindowTitle(QStringLiteral("商品库存信息"));
    auto *root = new QVBoxLayout(this);
    auto *memo = new QPlainTextEdit(this);
    memo->setObjectName(QStringLiteral("Memo1"));
    memo->setReadOnly(true);
    memo->setPlainText(QStringLiteral("键盘的[Enter]键或鼠标双击网格可以选中商品库存信息\n"
                                      "键盘的[↑]键与[↓]键可以在网格里上下移动"));
    memo->setMaximumHeight(48);
    // The hint takes no focus, so the arrow keys and Enter stay with the grid.
    memo->setFocusPolicy(Qt::NoFocus);
    root->addWidget(memo);
    DBGridEh1 = new qv::DataGrid(this);
    DBGridEh1->setObjectName(QStringLiteral("DBGridEh1"));
    root->addWidget(DBGridEh1, 1);

    qv::goods::declareStockFields(ADOQuery1, kStockColumns, {});
    DBGridEh1->setDataset(&ADOQuery1);
    // A layout that cannot be read gives its own message; any other failure
    // is taken for a lost connection, repaired for the next try.
    try {
        // stockDialog asks for this result and drops a dialog that was not set up, so a half-built
        // one is not used.
        m_created = setupGrid();
        if (!m_created)
            qv::showInfo(kGridLayoutLoadError, sale);
    } catch (...) {
        reconnect();
        qv::showInfo(kOpenError, sale);
    }
    DBGridEh1->installEventFilter(this);
    // The dialog closes only after the line has been added; refused goods leave it open for
    // another choice.
    connect(DBGridEh1, &QAbstractItemView::doubleClicked, this, [this] {
        if (addposxs())
            accept();
    });
}

bool Tsp_posxs_spkcselect_frm::setupGrid()
{
    for (const LinePickerColumn &c : kStockColumns)
        if (c.width > 0)
            DBGridEh1->addColumn(QString::fromUtf8(c.field), QString::fromUtf8(c.title), c.width);
    add_tssx_columns(QStringLiteral("djhz"), &ADOQuery1, DBGridEh1, QStringLiteral("N"), QStringLiteral("Z"));
    set_field_formats(&ADOQuery1, QStringLiteral("sl"), QStringLiteral("sumkcsl"));
    set_field_formats(&ADOQuery1, QStringLiteral("dj"), QStringLiteral("sppfj,spsj"));
    set_field_formats(&ADOQuery1, QStringLiteral("common"), QStringLiteral("spzk"));
    DBGridEh1->setReadOnly(true);
    // Read after the attribute columns were added, so that the stored layout can cover them too.
    if (!load_grid_layout(objectName(), DBGridEh1, false))
        return false;
    setup_grid(DBGridEh1, QString(), QStringLiteral("ado"), true);
    add_count_footer(DBGridEh1, false);
    set_footer_format(DBGridEh1, QStringLiteral("合计"), QStringLiteral("sumkcsl"), cur_sz.sl);
    set_footer_format(DBGridEh1, QStringLiteral("千分位"), QStringLiteral("sppfj,spsj"), cur_sz.dj);
    set_footer_format(DBGridEh1, QStringLiteral("千分位"), QStringLiteral("spzk"), cur_sz.common);
    // Only the price the sale uses is shown.
    const bool wholesale = m_sale->pos_dj == QLatin1String("5");
    // Set after the layout, so a stored layout cannot show the other price. With pos_dj "5" the
    // wholesale price sppfj stays, otherwise the retail price spsj.
    if (auto *c = DBGridEh1->columnByField(QStringLiteral("sppfj")))
        c->setVisible(wholesale);
    if (auto *c = DBGridEh1->columnByField(QStringLiteral("spsj")))
        c->setVisible(!wholesale);
    qv::goods::colourStockRows(DBGridEh1, QStringLiteral("sumkcsl"), false);
    return true;
}

void Tsp_posxs_spkcselect_frm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The dialog is reused, so each showing puts the focus back into the grid and Enter picks the
    // current row at once.
    DBGridEh1->setFocus();
}

bool Tsp_posxs_spkcselect_frm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == DBGridEh1 && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (addposxs())
                accept();
            // Also stops the key when the goods were refused, so Enter does not trigger anything
            // else in the dialog.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

bool Tsp_posxs_spkcselect_frm::addposxs()
{
    qv::Dataset &q = ADOQuery1;
    // Turns the current row into a sale line and returns true only once the line is in. It serves
    // the shown dialog and the hidden one alike, so its callers decide what to do with the result:
    // close, or keep the code selected.
    if (!q.isOpen() || q.currentRow() < 0)
        return false;
    const QString refusal = qv::pos::goodsStateRefusal(q.str(QStringLiteral("spty")));
    if (!refusal.isEmpty()) {
        qv::showInfo(refusal, this);
        return false;
    }
    Tsp_posxs_frm &w = *m_sale;
    try {
        // Quantity and price are rounded by their own masks before the amount is worked out, so
        // the amount fits the figures the line shows.
        const double sl = qv::roundByMask(qv::parseNumber(w.pos_sl), cur_sz.sl);
        const double dj = qv::roundByMask(
            qv::pos::priceBySource(w.pos_dj, q.num(QStringLiteral("sppfj")), q.num(QStringLiteral("spsj"))), cur_sz.dj);
        // Brings together what may lower the price: the set rule and its value, the goods' own
        // discount, the member's and that of the whole order. The last two are read from the sale
        // window's labels, which are empty while nothing applies.
        qv::pos::DiscountInputs in;
        in.rule = w.pos_zk;
        in.fixed = w.pos_zkcs;
        // Goods without a discount pass an empty text, which keeps "none set" apart from a
        // discount of 0.
        in.goodsDiscount = q.isNull(QStringLiteral("spzk")) ? QString() : q.str(QStringLiteral("spzk"));
        in.memberDiscount = w.Label203->text();
        in.wholeOrder = w.Label207->text();
        in.neverDiscounted = q.str(QStringLiteral("spbdz")) == QLatin1String("Y");
        const double zk = qv::pos::discountByRule(in);
        QVariantMap v;
        // These fields have the same names in the stock list and in the sale line, so they are
        // copied by name. The barcode is the one lookupSql put in, the scanned one after a scan.
        for (const char *f : {"spbh", "spmc", "sptxm", "spdwmc", "spflbh", "spflmc", "spgg"})
            v[QString::fromLatin1(f)] = q.str(QString::fromLatin1(f));
        v[QStringLiteral("sl")] = sl;
        v[QStringLiteral("dj")] = dj;
        v[QStringLiteral("zk")] = zk;
        v[QStringLiteral("je")] = qv::docs::lineAmount(qv::currentLogin(), sl, dj, zk);
        // The special attributes are copied by a function given to addSaleLine, because their
        // columns depend on the settings and cannot be named here.
        qv::pos::addSaleLine(w.ClientDataSet1, v,
                             [&q](qv::Dataset &lines) { copy_tssx_values(QStringLiteral("djhz"), &q, &lines); });
    } catch (...) {
        return false;
    }
    // Reached only when the line is in; after a failure the code stays in its box.
    w.Edit201->clear();
    w.Edit202->clear();
    w.focusEntry();
    return true;
}

QString qv::pos::goodsStateRefusal(const QString &spty)
{
    // An empty result lets the goods pass: "Y" is refused as stopped, an empty state as deleted,
    // and another value such as "N" is accepted.
    if (spty == QLatin1String("Y"))
        return QStringLiteral("此商品信息已停用!");
    if (spty.isEmpty())
        return QStringLiteral("此商品信息已删除!");
    return {};
}
