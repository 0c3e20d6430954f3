/*
 * Lists the documents of one shift for the sale window, lets the cashier search them by part of a
 * number, and reprints the selected receipt. One dialog base does the work; two small subclasses
 * give it their texts, search column and receipt kind. A sale action hands the list the shift
 * shown on the sale's labels, has it query, then runs it modally, and that order matters because
 * the query reads the stored shift. Closing only hides a list, so the same object serves later
 * showings.
 */
#include "pos/sp_posxs_bb.h"
#include "platform/ui/child_links.h"

#include "documents/doc_list_body.h"
#include "platform/core/messages.h"
#include "platform/dataset/dataset.h"
#include "platform/db/db.h"
#include "platform/db/lock_wait.h"
#include "platform/grid/datagrid.h"
#include "platform/ui/bare_dialog.h"
#include "pos/pos_lists.h"
#include "pos/sp_posxs.h"
#include "shell/handler_guard.h"
#include "shell/sp_grid_public.h"
#include "shell/sp_public_unit.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScreen>
#include <QTextBlockFormat>
#include <QTextCursor>
#include <QToolButton>
#include <QVBoxLayout>

namespace qv::pos {

namespace {

// Each text goes to failureText with the caught exception: the first from FormCreate, the second
// from FormShow, the third from a search.
const QString kCreateError = QStringLiteral("出现错误,可能是数据库连接中断引起的!");
const QString kShowError = QStringLiteral("启动时出现错误!");
const QString kSearchError = QStringLiteral("查询数据时出现错误,可能是因为数据库连接失败!");

} // namespace

// A constructor cannot return failure, so the result of FormCreate is kept in m_created. Whoever
// makes a list asks isCreated() before showing it.
PosShiftList::PosShiftList(const docs::DocFamily &family, const ShiftListShape &shape, QWidget *parent)
    : QDialog(parent), m_shape(shape), m_body(new docs::DocListBody(family, this))
{
    setObjectName(QString::fromLatin1(shape.objectName));
    qv::setDialogBorder(this, qv::DialogBorder::CloseOnly);
    setWindowTitle(QString::fromUtf8(shape.caption));
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(2, 2, 2, 2);

    m_topPanel = new QWidget(this);
    m_topPanel->setObjectName(QStringLiteral("Panel1"));
    m_topPanel->setFixedHeight(120);
    m_topPanel->setFocusPolicy(Qt::StrongFocus);
    auto *top = new QHBoxLayout(m_topPanel);
    auto *left = new QVBoxLayout;
    auto *label = new QLabel(QString::fromUtf8(shape.searchLabel), m_topPanel);
    left->addWidget(label);
    Edit21 = new QLineEdit(m_topPanel);
    Edit21->setObjectName(QStringLiteral("Edit21"));
    QFont big = Edit21->font();
    big.setBold(true);
    big.setPointSize(big.pointSize() + 6);
    Edit21->setFont(big);
    left->addWidget(Edit21);
    auto *buttons = new QHBoxLayout;
    auto button = [this, buttons](const char *name, const char *text) {
        auto *b = new QToolButton(m_topPanel);
        b->setObjectName(QString::fromLatin1(name));
        b->setText(QString::fromUtf8(text));
        // A click leaves the focus in the search box or grid where it was, so the keys handled by
        // eventFilter keep working after it.
        b->setFocusPolicy(Qt::NoFocus);
        buttons->addWidget(b);
        return b;
    };
    SpeedButton4 = button("SpeedButton4", "打印小票[F9]");
    SpeedButton2 = button("SpeedButton2", "退出[ESC]");
    SpeedButton1 = button("SpeedButton1", "查询[F2]");
    buttons->addStretch(1);
    left->addLayout(buttons);
    top->addLayout(left, 1);
    Memo1 = new QPlainTextEdit(m_topPanel);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setPlainText(shape.help.join(QLatin1Char('\n')));
    Memo1->setReadOnly(true);
    // Disabled as well as read-only, so the help text takes neither focus nor clicks and stays
    // outside the ring of widgets the arrow keys walk through.
    Memo1->setEnabled(false);
    Memo1->setFrameShape(QFrame::NoFrame);
    {
        // The cursor selects only blocks that already exist, so this has to come after
        // setPlainText.
        QTextCursor c(Memo1->document());
        c.select(QTextCursor::Document);
        QTextBlockFormat centred;
        centred.setAlignment(Qt::AlignCenter);
        c.mergeBlockFormat(centred);
    }
    top->addWidget(Memo1, 1);
    lay->addWidget(m_topPanel);
    lay->addWidget(m_body, 1);

    DBGridEh1 = m_body->DBGridEh1;
    // Null for a family without document lines; code that touches DBGridEh2 has to test it first.
    DBGridEh2 = m_body->hasLines() ? m_body->DBGridEh2 : nullptr;
    DBGridEh3 = m_body->DBGridEh3;
    Edit21->installEventFilter(this);
    // focusRing() reads the three grid pointers, so they must be set by now. It also returns
    // Edit21, which already has the filter; Qt keeps a single installation of the same filter.
    for (QWidget *g : focusRing())
        g->installEventFilter(this);

    connect(SpeedButton1, &QToolButton::clicked, this, [this] { SpeedButton1Click(); });
    connect(SpeedButton2, &QToolButton::clicked, this, &QDialog::reject);
    // SpeedButton4Click has no try of its own, unlike SpeedButton1Click, so the click goes through
    // guarded.
    connect(SpeedButton4, &QToolButton::clicked, this, qv::guarded(this, [this] { SpeedButton4Click(); }));

    // Comes last because it works on the grids and shows its own message on failure.
    m_created = FormCreate();
}

// its children's handlers end first (docs/window-rules.md)
PosShiftList::~PosShiftList() { qv::cutChildLinks(this); }

qv::Dataset *PosShiftList::headerQuery() const { return m_body->headerQuery(); }
qv::Dataset *PosShiftList::lineQuery() const { return m_body->lineQuery(); }
qv::Dataset *PosShiftList::paymentQuery() const { return m_body->paymentQuery(); }

// Position carries meaning here: index 0 is the search box and the grids follow from top to
// bottom. A null grid is left out without a gap, so when DBGridEh2 is null, DBGridEh3 moves up to
// index 2 and F6 reaches it instead of F7.
QList<QWidget *> PosShiftList::focusRing() const
{
    QList<QWidget *> ring{Edit21};
    for (QWidget *g : {static_cast<QWidget *>(DBGridEh1), static_cast<QWidget *>(DBGridEh2),
                       static_cast<QWidget *>(DBGridEh3)})
        if (g)
            ring << g;
    return ring;
}

// Returns false once the reason has been shown. A layout that does not load is reported by return
// value, other failures by exception, hence the two exits.
bool PosShiftList::FormCreate()
{
    try {
        m_body->setupColumns();
        if (!m_body->loadLayouts(QString::fromLatin1(m_shape.layoutKey))) {
            showInfo(kGridLayoutLoadError, this);
            return false;
        }
        // an empty list until the first showing; the fields exist from here on
        m_shiftDate = QDate();
        // The null date just set sends openShift to its "where 1 = 2" query, which yields the
        // columns but no rows. The column rules and footers below are applied after that.
        openShift(QString());
        m_body->applyColumnRules(true);
        m_body->setupFooters();
        // of the lines only zk shows thousands separators here: dj and jf keep
        // their own formats (jf's sum stays in the footer)
        if (DBGridEh2)
            for (const QString &field : {QStringLiteral("dj"), QStringLiteral("jf")})
                if (qv::DataGridColumn *c = DBGridEh2->columnByField(field))
                    c->setDisplayFormat(QString());
    } catch (const std::exception &e) {
        ensureConnected();
        showInfo(qv::failureText(e, kCreateError), this);
        return false;
    }
    return true;
}

// Only stores the shift; FormShow runs the query. The date must read like 2024-03-05: another form
// such as 2024/03/05 parses to an invalid date, and openShift then lists nothing. The name is kept
// untrimmed and compared as it stands.
void PosShiftList::setShift(const QString &dateText, const QString &name)
{
    m_shiftDate = QDate::fromString(dateText.trimmed(), QStringLiteral("yyyy-MM-dd"));
    m_shiftName = name;
}

// Reopens the header query for this shop, this POS and the stored shift, highest id first. An
// empty number means the whole shift. It catches nothing itself, so its callers hold the try
// blocks.
void PosShiftList::openShift(const QString &number)
{
    const QString table = quoteIdent(m_body->family().kind.headerTable);
    // without this computer's shop and POS, or before a shift is known, nothing is listed
    if (access_pos.sdbh.isEmpty() || access_pos.posjh.isEmpty() || !m_shiftDate.isValid()) {
        // Opening an empty result instead of returning early replaces the rows of an earlier shift
        // and keeps the fields available to the grid.
        m_body->reopenHeader(QStringLiteral("select * from %1 where 1 = 2 order by id desc").arg(table));
        return;
    }
    QString sql = QStringLiteral("select * from %1 where sdbh = :sdbh and posjh = :posjh and bcrq = :bcrq"
                                 " and bcmc = :bcmc")
                      .arg(table);
    // bcrq is compared with equality, so the day is bound as a date-time at midnight.
    QVariantMap params{{QStringLiteral("sdbh"), access_pos.sdbh},
                       {QStringLiteral("posjh"), access_pos.posjh},
                       {QStringLiteral("bcrq"), QDateTime(m_shiftDate, QTime(0, 0))},
                       {QStringLiteral("bcmc"), m_shiftName}};
    if (!number.isEmpty()) {
        // a part of the number as typed: its % and _ keep their meaning
        sql += QStringLiteral(" and %1 like :number").arg(quoteIdent(QString::fromLatin1(m_shape.searchColumn)));
        // Typing 0012 binds %0012%, which finds these digits anywhere in the number. The value is
        // bound, while the column name, which cannot be a parameter, comes from the shape.
        params.insert(QStringLiteral("number"), QLatin1Char('%') + number + QLatin1Char('%'));
    }
    sql += QStringLiteral(" order by id desc");
    m_body->reopenHeader(sql, params);
}

// Called by showShiftList before the modal run, not by a show event, and it needs setShift to have
// run first. If the query fails, the message is shown and the window still opens.
void PosShiftList::FormShow()
{
    if (QScreen *s = screen() ? screen() : QGuiApplication::primaryScreen()) {
        const QRect area = s->geometry();
        resize(area.width() - 100, area.height() - 100);
        // On a 1920x1080 screen at the origin the window becomes 1820x980. The centres are (959,
        // 539) and (909, 489), so it moves to (50, 50). The resize must come first, since rect()
        // is read here.
        move(area.center() - rect().center());
    }
    try {
        openShift(QString());
    } catch (const std::exception &e) {
        ensureConnected();
        showInfo(qv::failureText(e, kShowError), this);
    }
    Edit21->setFocus();
}

// The old text is selected so that the next number typed replaces it.
void PosShiftList::selectSearch()
{
    Edit21->setFocus();
    Edit21->selectAll();
}

// An empty box lists the whole shift again, and the not-found message appears whenever the result
// has no rows. The focus returns to the box after a hit, a miss or an error alike.
void PosShiftList::SpeedButton1Click()
{
    const QString text = Edit21->text().trimmed();
    Edit21->setText(text);
    try {
        openShift(text);
        if (headerQuery()->isEmpty())
            showInfo(QString::fromUtf8(m_shape.notFound), this);
    } catch (const std::exception &e) {
        ensureConnected();
        showInfo(qv::failureText(e, kSearchError), this);
    }
    selectSearch();
}

// Exceptions pass through to the caller; the button and F9 each wrap this call in their own guard.
void PosShiftList::SpeedButton4Click() { reprintReceipt(DBGridEh1, headerQuery(), m_shape.receipt, this); }

void PosShiftList::make_focus(int key)
{
    const QList<QWidget *> ring = focusRing();
    switch (key) {
    case Qt::Key_Escape: reject(); break;
    case Qt::Key_F1: Edit21->setFocus(); break;
    case Qt::Key_F2: SpeedButton1Click(); break;
    case Qt::Key_F5:
    case Qt::Key_F6:
    case Qt::Key_F7: {
        // the grids from the top
        const int i = 1 + (key - Qt::Key_F5);
        // F5 gives index 1, F6 gives 2 and F7 gives 3. With only two grids the ring has three
        // entries, so F7 falls outside it and does nothing.
        if (i < ring.size())
            ring.at(i)->setFocus();
        break;
    }
    case Qt::Key_F9: runGuarded(this, [this] { SpeedButton4Click(); }); break;
    default: break;
    }
}

// Sees the key presses of the search box and the grids before they do. Returning true consumes the
// key; whatever is not handled goes on to the widget, so typing and the grid's own keys still
// work.
bool PosShiftList::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    const QList<QWidget *> ring = focusRing();
    // The cast serves only to compare pointers; an object outside the ring gives -1 and is passed
    // on.
    const int at = int(ring.indexOf(static_cast<QWidget *>(watched)));
    if (at < 0)
        return QDialog::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent *>(event)->key();
    const int n = int(ring.size());
    // Wraps at both ends. With four entries, Up from the search box gives (-1 + 4) % 4 = 3, the
    // last grid, and Down from that grid gives (4 + 4) % 4 = 0. Adding n first keeps the remainder
    // from going negative.
    auto go = [&ring, n](int i) {
        ring.at((i + n) % n)->setFocus();
        return true;
    };
    if (at == 0) {
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            SpeedButton1Click();
            return true;
        }
        if (key == Qt::Key_Down)
            return go(1);
        if (key == Qt::Key_Up)
            return go(-1);
    } else if (key == Qt::Key_Down || key == Qt::Key_Up) {
        // Index 0 was dealt with above, so the widget is one of the grids and the cast holds.
        qv::Dataset *ds = static_cast<qv::DataGrid *>(watched)->dataset();
        const int rows = ds && ds->isOpen() ? ds->recordCount() : 0;
        const int row = rows > 0 ? ds->currentRow() : -1;
        // An arrow leaves the grid only at its edge. With five rows, Down on row 4 goes to the
        // next widget, while on row 3 the grid moves its own row. A missing, closed or empty
        // dataset counts as no rows, so the first press leaves at once.
        if (key == Qt::Key_Down && (rows == 0 || row >= rows - 1))
            return go(at + 1);
        if (key == Qt::Key_Up && (rows == 0 || row <= 0))
            return go(at - 1);
        return QDialog::eventFilter(watched, event); // the grid moves its row
    }
    switch (key) {
    case Qt::Key_Escape:
    case Qt::Key_F1:
    case Qt::Key_F2:
    case Qt::Key_F5:
    case Qt::Key_F6:
    case Qt::Key_F7:
    case Qt::Key_F9: make_focus(key); return true;
    default: return QDialog::eventFilter(watched, event);
    }
}

// The 退出 button and Escape both call reject, which ends here, so the focus has left the search box
// and grids before the window hides.
void PosShiftList::done(int result)
{
    // closing only hides: the next showing lists the shift again
    m_topPanel->setFocus();
    QDialog::done(result);
}

// --- the sale window's buttons -----------------------------------------------------------

namespace {

// The QPointer turns null by itself when the list is deleted, so no caller gets a dangling
// pointer. It is returned by reference so that the action can store a new list in it.
QPointer<PosShiftList> &keptRechargeList()
{
    static QPointer<PosShiftList> list;
    return list;
}

/// Shows `list` modally over `sale` for the shift its labels show.
void showShiftList(PosShiftList *list, Tsp_posxs_frm &sale)
{
    // The labels are read at each showing, so a reused list follows the sale window to a new
    // shift.
    list->setShift(sale.Label103->text(), sale.Label113->text());
    list->FormShow();
    qv::showModal(list);
}

} // namespace

// Null until the recharge list has been opened successfully once.
PosShiftList *rechargeShiftList() { return keptRechargeList(); }

void registerShiftLists()
{
    // the window runs these under a HotKeyPause: its hot keys are off meanwhile
    registerSaleAction(QStringLiteral("本班销售单&C"), [](Tsp_posxs_frm &sale) {
        // one per sale window, freed with it
        auto *list = sale.findChild<Tsp_posxs_bbposgl_frm *>(QString(), Qt::FindDirectChildrenOnly);
        if (!list) {
            list = new Tsp_posxs_bbposgl_frm(&sale);
            // The reason was already shown during creation. Deleting the list matters because it
            // is a child of the sale window: left in place, findChild would return it at the next
            // click as if it were ready.
            if (!list->isCreated()) {
                delete list;
                return;
            }
        }
        showShiftList(list, sale);
    });
    registerSaleAction(QStringLiteral("本班充值单&D"), [](Tsp_posxs_frm &sale) {
        // one for the program's life, whichever sale window shows it
        QPointer<PosShiftList> &list = keptRechargeList();
        if (!list) {
            // Made without a parent, so closing a sale window does not destroy it.
            auto *made = new Tsp_posxs_bbhyczgl_frm;
            if (!made->isCreated()) {
                delete made;
                return;
            }
            // Stored only after successful creation; a failed attempt leaves the pointer null and
            // the next click tries again.
            list = made;
            // No parent frees this list, so its deletion is tied to the end of the application.
            QObject::connect(qApp, &QCoreApplication::aboutToQuit, made, &QObject::deleteLater);
        }
        showShiftList(list, sale);
    });
}

} // namespace qv::pos

// The shape is filled by position, so these values must keep the order of the fields in
// ShiftListShape. The layout key sp_posgl_frm differs from the object name, and loadLayouts
// receives the key.
Tsp_posxs_bbposgl_frm::Tsp_posxs_bbposgl_frm(QWidget *parent)
    : PosShiftList(qv::pos::posSaleListFamily(),
                   {"sp_posxs_bbposgl_frm",
                    "本班销售单",
                    "sp_posgl_frm",
                    "POS单号%",
                    "posdh",
                    "无此POS单号或此POS单号不属于此商店的!",
                    {QStringLiteral("键盘的[F1]键定位在POS单号框,[F2]键执行查询操作"),
                     QStringLiteral("键盘的[F5]键定位在上面网格里,[F6]键定位在中间网格里"),
                     QStringLiteral("[F7]键定位在下面网格里,键盘的[F9]键打印选中的小票"),
                     QStringLiteral("键盘[↑]键与[↓]键可以在网格里上下移动")},
                    qv::pos::ReceiptKind::Sale},
                   parent)
{
}

// Searches djbh instead of posdh. The help text names two grids, reached with F5 and F6, and
// matches the ring as it is when DBGridEh2 is null.
Tsp_posxs_bbhyczgl_frm::Tsp_posxs_bbhyczgl_frm(QWidget *parent)
    : PosShiftList(qv::pos::posRechargeListFamily(),
                   {"sp_posxs_bbhyczgl_frm",
                    "本班充值单",
                    "sp_poshyczgl_frm",
                    "单据编号%",
                    "djbh",
                    "无此单据编号或此单据编号不属于此商店的!",
                    {QStringLiteral("键盘的[F1]键定位在单据编号框,[F2]键执行查询操作"),
                     QStringLiteral("键盘的[F5]键定位在上面网格里,[F6]键定位在下面网格里"),
                     QStringLiteral("键盘的[F9]键打印选中的小票"),
                     QStringLiteral("键盘[↑]键与[↓]键可以在网格里上下移动")},
                    qv::pos::ReceiptKind::Recharge},
                   parent)
{
}
