/*
 * Parks the sale in progress in the local POS database and takes parked sales up again. Holding
 * goes from the button handler through prepareHeldSales and holdSale to clearing the window;
 * recalling opens a dialog with two linked grids, where a change of the current header makes
 * get_mx read that sale's lines. The dialog is built once for a sale window and reads its headers
 * again on each showing. The pair m_shownDjbh and m_linesShown records which lines are loaded and
 * must be reset whenever the headers are reopened.
 */
#include "pos/sp_posxs_gd.h"

#include "documents/doc_columns.h"
#include "documents/doc_list_window.h"
#include "platform/ui/window_placement.h"
#include "platform/core/messages.h"
#include "platform/db/db.h"
#include "platform/db/lock_wait.h"
#include "platform/grid/datagrid.h"
#include "platform/ui/bare_dialog.h"
#include "pos/pos_held.h"
#include "pos/pos_sale_host.h"
#include "pos/pos_sale_lines.h"
#include "pos/sp_posxs.h"
#include "shell/cur_sz.h"
#include "shell/sp_grid_public.h"
#include "shell/sp_tssx_public.h"

#include <QDateTime>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace {

const QString kCreateFailed = QStringLiteral("出现错误,可能是数据库连接中断引起的!");
const QString kShowFailed = QStringLiteral("启动时出现错误!");
const QString kHeadersSql = QStringLiteral("select * from sp_pos_posb order by id desc");
const QString kLinesSql = QStringLiteral("select a.* from sp_pos_posjlb as a where a.djbh = :d order by a.id");
// The condition is never true, so this yields the columns of the line table without rows; the
// lower grid needs them when no held sale is current.
const QString kNoLinesSql = QStringLiteral("select a.* from sp_pos_posjlb as a where 1 = 2 order by a.id");

struct Col {
    const char *field, *title;
    int width;
};
const Col kHeaderCols[] = {{"djbh", "单据编号", 130}, {"czrq", "操作日期", 150},
                           {"syyxm", "收银员", 70},   {"hykh", "会员卡号", 100}, {"zdzk", "整单折扣", 70},
                           {"ze", "总额", 80},        {"sdbh", "商店编号", 70},  {"sdmc", "商店名称", 100},
                           {"posjh", "POS机号", 60}};
const Col kLineCols[] = {{"spbh", "商品编号", 90}, {"spmc", "商品名称", 160}, {"spgg", "商品规格", 80},
                         {"spflmc", "分类名称", 80}, {"spdwmc", "单位", 50},  {"sl", "数量", 60},
                         {"dj", "单价", 70},        {"zk", "折扣", 50},      {"je", "金额", 80},
                         {"bz", "备注", 100},       {"sptxm", "条码", 110},  {"jf", "所需积分", 60},
                         {"xslb", "销售类别", 70},  {"yd_djbh", "原始单号", 110}};

/// The held-sales dialog of the sale window, made on first use.
Tsp_posxs_gdselect_frm *heldDialog(qv::pos::PosSaleHost &host)
{
    QWidget *sale = host.saleWidget();
    // The constructor makes the sale window the dialog's parent, which is how a later call finds
    // it here and why it is freed with that window.
    if (auto *d = sale->findChild<Tsp_posxs_gdselect_frm *>(QString(), Qt::FindDirectChildrenOnly))
        return d;
    auto *d = new Tsp_posxs_gdselect_frm(host);
    // A half-built dialog is deleted at once; otherwise the next click would find it as a child
    // and show it. Deleting it lets that click try the creation again.
    if (!d->isCreated()) {
        delete d;
        return nullptr;
    }
    return d;
}

void focusSaleEntry(qv::pos::PosSaleHost &host)
{
    // A host whose widget is not the sale window itself is left without a change of focus.
    if (auto *w = qobject_cast<Tsp_posxs_frm *>(host.saleWidget()))
        w->focusEntry();
}

} // namespace

namespace qv::pos {

// Each step can end the action with the sale untouched: no lines, a "no" to the question, a failed
// preparation, a failed hold. The helpers report failure as a text, and an empty text means
// success.
void holdSaleClick(PosSaleHost &host)
{
    QWidget *parent = host.saleWidget();
    if (host.saleLines().recordCount() == 0) {
        qv::showInfo(kMsgHeldNoLines, parent);
        return;
    }
    if (!qv::askYesNo(kMsgHeldAsk, parent))
        return;
    const QString prep = prepareHeldSales(qv::conn(), qv::conn(qv::kConnLocalPos));
    if (!prep.isEmpty()) {
        qv::showInfo(prep, parent);
        return;
    }
    const QString failed = holdSale(host, qv::conn(qv::kConnLocalPos), QDateTime::currentDateTime());
    if (!failed.isEmpty()) {
        qv::showInfo(failed, parent);
        return;
    }
    // Reached only after holdSale reported success; clearing earlier would lose the lines when the
    // hold fails.
    host.clearall();
}

// The preparation runs before the test for lines, so a failed preparation is reported even when
// the window still holds a sale.
void recallSaleClick(PosSaleHost &host)
{
    QWidget *parent = host.saleWidget();
    // the recall tells a failed rebuild of the held lines in its own words
    if (!prepareHeldSales(qv::conn(), qv::conn(qv::kConnLocalPos)).isEmpty()) {
        qv::showInfo(kMsgHeldFailed, parent);
        return;
    }
    if (host.saleLines().recordCount() > 0) {
        qv::showInfo(kMsgRecallHasLines, parent);
        return;
    }
    if (Tsp_posxs_gdselect_frm *d = heldDialog(host)) {
        qv::fitToScreen(d); // before it shows: its size is fixed then
        qv::showModal(d);
    }
}

void registerHeldSales()
{
    registerSaleAction(QStringLiteral("挂单"), [](Tsp_posxs_frm &w) { holdSaleClick(w); });
    registerSaleAction(QStringLiteral("取单"), [](Tsp_posxs_frm &w) { recallSaleClick(w); });
}

} // namespace qv::pos

Tsp_posxs_gdselect_frm::Tsp_posxs_gdselect_frm(qv::pos::PosSaleHost &host)
    : QDialog(host.saleWidget()), m_host(host)
{
    setObjectName(QStringLiteral("sp_posxs_gdselect_frm"));
    qv::setDialogBorder(this, qv::DialogBorder::CloseOnly);
    setWindowTitle(QStringLiteral("挂单管理"));
    auto *root = new QVBoxLayout(this);
    auto *memo = new QPlainTextEdit(this);
    memo->setObjectName(QStringLiteral("Memo1"));
    memo->setReadOnly(true);
    memo->setPlainText(QStringLiteral("键盘的[Enter]键或鼠标双击网格可以选中\n"
                                      "键盘的[F5]键定位在上面网格里,[F6]键定位在下面网格里\n"
                                      "键盘的[Delete]键可以删除挂单,[↑]键与[↓]键可以在网格里上下移动"));
    memo->setMaximumHeight(64);
    memo->setFocusPolicy(Qt::NoFocus);
    root->addWidget(memo);
    DBGridEh1 = new qv::DataGrid(this);
    DBGridEh1->setObjectName(QStringLiteral("DBGridEh1"));
    DBGridEh2 = new qv::DataGrid(this);
    DBGridEh2->setObjectName(QStringLiteral("DBGridEh2"));
    root->addWidget(DBGridEh1, 1);
    root->addWidget(DBGridEh2, 1);
    // Creation runs before the event filters and the currentChanged connection below, so opening
    // the header query there does not trigger get_mx.
    m_created = FormCreate();
    for (qv::DataGrid *g : {DBGridEh1, DBGridEh2}) {
        g->installEventFilter(this);
        connect(g, &QAbstractItemView::doubleClicked, this, &Tsp_posxs_gdselect_frm::recallAndClose);
    }
    // Ties the lower grid to the upper one: moving to another held sale loads its lines.
    connect(&ADOQuery1, &qv::Dataset::currentChanged, this, [this] { get_mx(); });
}

// Opens both queries without rows, then adds columns, formats and stored layouts. Any exception or
// a layout that cannot be loaded ends in a message and false, which heldDialog answers by deleting
// the dialog.
bool Tsp_posxs_gdselect_frm::FormCreate()
{
    try {
        QSqlDatabase local = qv::conn(qv::kConnLocalPos);
        // The fields with their database types first, so the formats hold.
        ADOQuery1.open(local, kHeadersSql + QStringLiteral(" limit 0"));
        // First of two calls with the same arguments: this one extends the line query before it is
        // opened, the one further down extends the grid after its fixed columns.
        add_tssx_columns(QStringLiteral("djhz"), &ADOQuery2, nullptr, QStringLiteral("N"), QStringLiteral("Z"));
        ADOQuery2.open(local, kNoLinesSql);
        m_linesShown = false;
        DBGridEh1->setDataset(&ADOQuery1);
        DBGridEh2->setDataset(&ADOQuery2);
        for (const Col &c : kHeaderCols)
            DBGridEh1->addColumn(QString::fromLatin1(c.field), QString::fromUtf8(c.title), c.width);
        for (const Col &c : kLineCols) {
            auto *col = DBGridEh2->addColumn(QString::fromLatin1(c.field), QString::fromUtf8(c.title), c.width);
            // The sale kind is the one column that gets a pick list.
            if (QLatin1String(c.field) == QLatin1String("xslb"))
                col->setPickList(qv::pos::saleKindNames());
        }
        add_tssx_columns(QStringLiteral("djhz"), nullptr, DBGridEh2, QStringLiteral("N"), QStringLiteral("Z"));
        qv::docs::GridFormats f;
        f.headerAmounts = f.headerSums = QStringLiteral("ze");
        f.headerCommon = QStringLiteral("zdzk");
        f.lineQuantities = QStringLiteral("sl,yd_sl");
        f.linePrices = QStringLiteral("dj");
        f.lineAmounts = QStringLiteral("je,yd_je");
        f.lineCommon = QStringLiteral("zk,jf,dwjf");
        qv::docs::setDocFieldFormats(&ADOQuery1, &ADOQuery2, f);
        DBGridEh1->setReadOnly(true);
        DBGridEh2->setReadOnly(true);
        // The layouts are stored under the dialog's object name, the lower grid's with the suffix
        // "mx"; renaming the dialog would cut it off from layouts already saved.
        if (!load_grid_layout(objectName(), DBGridEh1, false)
            || !load_grid_layout(objectName() + QStringLiteral("mx"), DBGridEh2, false)) {
            qv::showInfo(kGridLayoutLoadError, m_host.saleWidget());
            return false;
        }
        qv::docs::setupDocGrids(DBGridEh1, DBGridEh2, f);
        set_footer_format(DBGridEh2, QStringLiteral("合计"), QStringLiteral("jf"), cur_sz.common);
    } catch (const std::exception &e) {
        qv::showInfo(qv::failureText(e, kCreateFailed), m_host.saleWidget());
        return false;
    }
    return true;
}

// Forgets the loaded lines first. Otherwise get_mx would skip the read whenever the same number is
// current after reopening, and the lower grid could show old rows.
bool Tsp_posxs_gdselect_frm::openHeaders()
{
    try {
        m_shownDjbh.clear();
        m_linesShown = false;
        ADOQuery1.open(qv::conn(qv::kConnLocalPos), kHeadersSql);
        // Called directly as well, so the lines are right even if opening the query emits no
        // change of the current row; a repeated call for the same number returns early.
        get_mx();
    } catch (const std::exception &) {
        return false;
    }
    return true;
}

void Tsp_posxs_gdselect_frm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A spontaneous show comes from the window system, for example on restoring a minimised
    // window; the lists are not read again then.
    if (event->spontaneous())
        return;
    if (!openHeaders())
        qv::showInfo(kShowFailed, this);
    DBGridEh1->setFocus();
}

// Loads the lines of the current header, or the empty line query when there is none. The read is
// skipped only when lines are loaded and the number is unchanged.
void Tsp_posxs_gdselect_frm::get_mx()
{
    const bool current = ADOQuery1.isOpen() && ADOQuery1.currentRow() >= 0;
    const QString djbh = current ? ADOQuery1.str(QStringLiteral("djbh")) : QString();
    if (m_linesShown && djbh == m_shownDjbh)
        return;
    try {
        if (current)
            ADOQuery2.open(qv::conn(qv::kConnLocalPos), kLinesSql, {{"d", djbh}});
        else
            ADOQuery2.open(qv::conn(qv::kConnLocalPos), kNoLinesSql);
        // Read to the end: no result stays open on the local database.
        ADOQuery2.fetchAll();
        m_shownDjbh = djbh;
        // Stays false without a current header, so the empty query is opened again on the next
        // call instead of being taken for loaded lines.
        m_linesShown = current;
    } catch (const std::exception &) {
        // A failed read shows no message; the flag makes the next call for the same sale try
        // again.
        m_linesShown = false;
    }
}

// Passes an empty number on when no header is current and leaves the answer to recallHeldSale. The
// message and the done flag are independent: a finished recall may carry a message too.
bool Tsp_posxs_gdselect_frm::addgdposxs()
{
    const bool current = ADOQuery1.isOpen() && ADOQuery1.currentRow() >= 0;
    const QString djbh = current ? ADOQuery1.str(QStringLiteral("djbh")) : QString();
    const qv::pos::RecallOutcome r =
        qv::pos::recallHeldSale(m_host, qv::conn(), qv::conn(qv::kConnLocalPos), djbh);
    if (!r.message.isEmpty())
        qv::showInfo(r.message, this);
    if (r.done)
        focusSaleEntry(m_host);
    return r.done;
}

// Shared by Enter and the double click in either grid. A recall that is not done keeps the dialog
// open for another choice.
void Tsp_posxs_gdselect_frm::recallAndClose()
{
    if (addgdposxs())
        accept();
}

// Works on the header row even when Delete is pressed in the lower grid, so the whole held sale
// goes and not a single line.
void Tsp_posxs_gdselect_frm::deleteCurrent()
{
    if (!ADOQuery1.isOpen() || ADOQuery1.currentRow() < 0) {
        qv::showInfo(qv::pos::kMsgHeldNothingToDelete, this);
        return;
    }
    if (!qv::askYesNo(qv::pos::kMsgHeldAskDelete, false, this))
        return;
    try {
        qv::pos::deleteHeldSale(qv::conn(qv::kConnLocalPos), ADOQuery1.str(QStringLiteral("djbh")));
    } catch (const std::exception &) {
        qv::showInfo(qv::pos::kMsgHeldSaveFailed, this);
        return;
    }
    // Reads the list again only after a successful delete, which also replaces the lines of the
    // deleted sale.
    if (!openHeaders())
        qv::showInfo(kShowFailed, this);
}

bool Tsp_posxs_gdselect_frm::eventFilter(QObject *watched, QEvent *event)
{
    if ((watched == DBGridEh1 || watched == DBGridEh2) && event->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(event);
        qv::Dataset &ds = watched == DBGridEh1 ? ADOQuery1 : ADOQuery2;
        qv::DataGrid *other = watched == DBGridEh1 ? DBGridEh2 : DBGridEh1;
        switch (k->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            recallAndClose();
            return true;
        case Qt::Key_F5:
            DBGridEh1->setFocus();
            return true;
        case Qt::Key_F6:
            DBGridEh2->setFocus();
            return true;
        case Qt::Key_Delete:
            deleteCurrent();
            return true;
        case Qt::Key_Up:
            // Zero or below covers both the first row and a grid without a current row, so an
            // empty grid does not trap the focus.
            if (ds.currentRow() <= 0) {
                other->setFocus();
                return true;
            }
            break;
        case Qt::Key_Down:
            // With three rows the last is row 2 and 2 >= 2 leaves the grid; with no rows the right
            // side is -1, so Down leaves an empty grid as well.
            if (ds.currentRow() >= ds.recordCount() - 1) {
                other->setFocus();
                return true;
            }
            break;
        default:
            break;
        }
    }
    return QDialog::eventFilter(watched, event);
}
