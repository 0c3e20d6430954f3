/*
 * Takes the payment of a sale, either split over several types or by one type directly, then
 * stores it and prints the receipt. The payment dialog owns the Payment object, which decides
 * amounts and refusals; the grid and the three total boxes are only redrawn from it. Choosing a
 * type opens the entry dialog, whose confirm step records an amount and, once the total is
 * covered, checks the member card for a sale and calls storePaid. Due total, receipt setting,
 * direct flag and storing are reached through methods the recharge dialog overrides, so both kinds
 * of payment share this flow.
 */
#include "pos/sp_posxs_sk.h"

#include "platform/core/format.h"
#include "platform/core/messages.h"
#include "platform/dataset/dataset.h"
#include "platform/db/db.h"
#include "platform/grid/datagrid.h"
#include "platform/ui/bare_dialog.h"
#include "pos/pos_hotkey.h"
#include "pos/pos_receipt.h"
#include "shell/cur_sz.h"
#include "shell/cur_user.h"
#include "shell/handler_guard.h"
#include "shell/sp_grid_public.h"
#include "shell/sp_report_services.h"

#include <QFontMetrics>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QShortcut>
#include <QToolButton>
#include <QScrollBar>
#include <QVBoxLayout>

using qv::pos::Payment;

namespace {

constexpr int kPanelWidth = 606;

/// 现金, 会员卡 and the other types of the payment dialog: a failure of the
/// entry dialog they open is swallowed.
const qv::OnFailure kEntryFailure = qv::OnFailure::ignored();

using qv::pos::isEnterKey;

QLineEdit *box(QWidget *parent, const char *name, bool readOnly)
{
    return qv::pos::paymentBox(parent, name, readOnly);
}

QToolButton *textButton(QWidget *parent, const char *name, const QString &text)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setText(text);
    return b;
}

} // namespace

QLineEdit *qv::pos::paymentBox(QWidget *parent, const char *name, bool readOnly)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    e->setReadOnly(readOnly);
    return e;
}

// Qt reports the main key as Key_Return and the one on the number pad as Key_Enter; both have to
// count.
bool qv::pos::isEnterKey(int key)
{
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

// Builds the caption as the type with its key text in brackets below, so a type A with key text F2
// reads "A" over "[F2]". The tooltip keeps the bare type name, which the caption may have to break
// over lines.
QToolButton *qv::pos::payTypeButton(QWidget *panel, const PosPayType &type, const QRect &place)
{
    auto *b = new QToolButton(panel);
    b->setText(type.kjj_ch.isEmpty() ? type.sklb : type.sklb + QStringLiteral("\n[") + type.kjj_ch + QLatin1Char(']'));
    b->setToolTip(type.sklb);
    b->setAutoRaise(true);
    b->setCursor(Qt::PointingHandCursor);
    QFont f = b->font();
    f.setPointSize(10);
    f.setBold(true);
    b->setFont(f);
    // Size and font must be set before the caption is fitted, because fitButtonCaption measures
    // against both.
    b->setGeometry(place);
    qv::pos::fitButtonCaption(b);
    return b;
}

namespace {

/// One caption line broken into lines no wider than `room`: before a "[" and
/// after a "+" outside the brackets; a bracketed key text ("[Ctrl+Shift+D]")
/// stays whole, and so does any piece too wide, unless `breakAnywhere` (the
/// smallest font has failed) lets it break between characters.
QStringList wrapCaptionLine(const QString &line, const QFontMetrics &fm, int room, bool breakAnywhere)
{
    if (fm.horizontalAdvance(line) <= room)
        return {line};
    // First cuts the line into pieces at the allowed places, then packs the pieces into lines.
    // "AB+CD[Ctrl+D]" gives "AB+", "CD" and "[Ctrl+D]".
    QStringList pieces;
    QString piece;
    bool inKey = false;
    for (const QChar c : line) {
        if (c == QLatin1Char('[') && !piece.isEmpty()) {
            pieces << piece;
            piece.clear();
        }
        piece += c;
        // Turns true at "[" and false again at "]". It is updated before the test for "+", so a
        // plus inside the brackets does not cut.
        inKey = (inKey || c == QLatin1Char('[')) && c != QLatin1Char(']');
        // With `breakAnywhere` a plus inside the brackets cuts too: "[Ctrl+Shift+D]" becomes
        // "[Ctrl+", "Shift+" and "D]".
        if (c == QLatin1Char('+') && (!inKey || breakAnywhere)) {
            pieces << piece;
            piece.clear();
        }
    }
    if (!piece.isEmpty())
        pieces << piece;
    QStringList out;
    QString current;
    // Greedy packing: a piece joins the current line while it fits, otherwise it starts the next.
    // An empty line takes any piece, even one too wide, so no blank line is produced.
    const auto add = [&](const QString &text) {
        if (current.isEmpty() || fm.horizontalAdvance(current + text) <= room) {
            current += text;
            return;
        }
        out << current;
        current = text;
    };
    for (const QString &p : std::as_const(pieces)) {
        if (fm.horizontalAdvance(p) <= room || !breakAnywhere) {
            add(p);
            continue;
        }
        // Adding single characters lets a piece that is too wide fill the rest of the current line
        // before it runs on to the next.
        for (const QChar c : p)
            add(QString(c));
    }
    if (!current.isEmpty())
        out << current;
    return out;
}

} // namespace

// Shrinks the font one point at a time until the wrapped caption fits the button's present size,
// then sets both font and text. The line breaks become part of the button's text, so a second call
// would start from the caption already broken.
void qv::pos::fitButtonCaption(QToolButton *button)
{
    // the button's frame and the text's margins take a few pixels each side
    const int room = button->width() - 8;
    const int height = button->height() - 6;
    const QString text = button->text();
    QFont font = button->font();
    // pointSize() is -1 for a font whose size was set in pixels; 10 is then the starting size.
    const int largest = font.pointSize() > 0 ? font.pointSize() : 10;
    constexpr int kSmallest = 6;
    // the largest font whose lines fit with each key text whole; only when
    // none does, the smallest with the key text broken too
    for (int size = largest; size >= kSmallest; --size) {
        font.setPointSize(size);
        const QFontMetrics fm(font);
        const bool last = size == kSmallest;
        for (const bool breakAnywhere : {false, true}) {
            // Above the smallest size only the gentle wrapping is tried, so a smaller font is
            // preferred to a broken key text.
            if (breakAnywhere && !last)
                break;
            QStringList lines;
            for (const QString &line : text.split(QLatin1Char('\n')))
                lines << wrapCaptionLine(line, fm, room, breakAnywhere);
            // For a button 50 high, 44 remain: at a line spacing of 15, two lines (30) fit and
            // three (45) do not, so the next smaller font is tried.
            bool fits = lines.size() * fm.lineSpacing() <= height;
            for (const QString &line : std::as_const(lines))
                fits = fits && fm.horizontalAdvance(line) <= room;
            // The last attempt is taken whether it fits or not, so the search ends with a wrapped
            // caption even on a tiny button.
            if (fits || breakAnywhere) {
                button->setFont(font);
                button->setText(lines.join(QLatin1Char('\n')));
                return;
            }
        }
    }
}

// --- payment dialog -------------------------------------------------------------------------

Tsp_posxs_sk_frm::Tsp_posxs_sk_frm(qv::pos::PosSaleHost &host, Payment::Variant variant, QWidget *parent)
    : QDialog(parent), payment(variant), m_host(host)
{
    // The buttons are made once, from the types offered at construction, whereas all_kjj rebuilds
    // the hot keys at each FormShow.
    setObjectName(QStringLiteral("sp_posxs_sk_frm"));
    qv::setDialogBorder(this, qv::DialogBorder::CloseOnly);
    auto *layout = new QVBoxLayout(this);
    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFixedWidth(kPanelWidth);
    layout->addWidget(Panel1);

    // one flat button per type but 更多收款, rows of as many as the panel holds
    const qv::pos::PosSaleState &st = host.saleState();
    // The lower limit of 1 keeps a missing or zero button size from causing a division by zero
    // below.
    const int w = qMax(1, st.pos_sklb_w), h = qMax(1, st.pos_sklb_h);
    // With buttons 100 wide, (606 - 1) / 100 gives 6 per row. The seventh, n = 6, then lies at x =
    // 1 in the second row, y = h + 1.
    const int perRow = qMax(1, (kPanelWidth - 1) / w);
    int n = 0;
    for (const qv::pos::PosPayType &t : payment.offered(host.payTypes())) {
        if (t.sklb == qv::pos::kPayMore)
            continue;
        QToolButton *b = qv::pos::payTypeButton(Panel1, t, QRect((n % perRow) * w + 1, (n / perRow) * h + 1, w, h));
        b->setObjectName(QStringLiteral("SpeedButton_sklb%1").arg(n));
        // Copied so that the click handler holds its own string; `t` is a reference that ends with
        // the loop step.
        const QString type = t.sklb;
        connect(b, &QToolButton::clicked, this, qv::guarded(this, [this, type] { payTypeClick(type); }));
        ++n;
    }
    // Rounds up: 7 buttons at 6 per row give (7 + 5) / 6 = 2 rows. The panel stops growing at 201
    // pixels, which is four rows of height 50.
    const int rows = (n + perRow - 1) / perRow;
    Panel1->setFixedHeight(qMin(rows * h + 1, 201));

    auto *grid = new QGridLayout;
    Edit21 = box(this, "Edit21", true);
    Edit22 = box(this, "Edit22", true);
    Edit23 = box(this, "Edit23", true);
    grid->addWidget(new QLabel(QStringLiteral("合计金额:"), this), 0, 0);
    grid->addWidget(Edit21, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("已收金额:"), this), 1, 0);
    grid->addWidget(Edit22, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("未收金额:"), this), 2, 0);
    grid->addWidget(Edit23, 2, 1);
    layout->addLayout(grid);

    // This dataset exists for display only: showPayment rebuilds it from the Payment object, so a
    // change made here alone would be lost at the next redraw.
    ClientDataSet1 = new qv::Dataset(this);
    ClientDataSet1->addField(QStringLiteral("id"), qv::FieldType::Integer);
    ClientDataSet1->addField(QStringLiteral("sklb"), qv::FieldType::String, QStringLiteral("收款类别"), 100);
    // One list drives both the dataset fields and the grid columns. The dataset always has jm,
    // even when the grid leaves it out, so showPayment can fill the same fields for either
    // variant.
    const std::pair<const char *, const char *> amounts[] = {
        {"je", "已收金额"}, {"jm", "减免金额"}, {"ys", "应收金额"}, {"sje", "实收金额"}, {"zlje", "找零金额"}};
    for (const auto &[field, title] : amounts)
        ClientDataSet1->addField(QLatin1String(field), qv::FieldType::Float, QString::fromUtf8(title));
    ClientDataSet1->createDataset();
    DBGridEh1 = new qv::DataGrid(this);
    DBGridEh1->setObjectName(QStringLiteral("DBGridEh1"));
    DBGridEh1->setDataset(ClientDataSet1);
    DBGridEh1->addColumn(QStringLiteral("sklb"), QStringLiteral("收款类别"), 150);
    // a recharge knows no reduction: its grid has no jm column
    const bool reductions = payment.offers(qv::pos::kPayReduction);
    for (const auto &[field, title] : amounts)
        if (reductions || qstrcmp(field, "jm") != 0)
            DBGridEh1->addColumn(QLatin1String(field), QString::fromUtf8(title), 70);
    DBGridEh1->setReadOnly(true);
    // "记录数" above the count, the sums in the row below
    DBGridEh1->setFooterRowCount(2);
    set_field_formats(ClientDataSet1, QStringLiteral("je"), QStringLiteral("je,jm,ys,sje,zlje"));
    setup_grid(DBGridEh1, QString(), QStringLiteral("cli"), false);
    add_count_footer(DBGridEh1, false);
    set_footer_format(DBGridEh1, QStringLiteral("合计"),
                      reductions ? QStringLiteral("je,jm,ys,sje,zlje") : QStringLiteral("je,ys,sje,zlje"), cur_sz.je);
    // However small the window is made (the screen, the window manager), the
    // rows of a split payment stand whole: titles, three rows, the footers
    // and the bar of the columns wider than the dialog
    const int rowPx = DBGridEh1->rowHeightPx();
    DBGridEh1->setMinimumHeight(2 * DBGridEh1->frameWidth() + DBGridEh1->horizontalHeader()->sizeHint().height()
                                + 3 * rowPx + DBGridEh1->footerRowCount() * (rowPx + 1)
                                + DBGridEh1->horizontalScrollBar()->sizeHint().height());
    layout->addWidget(DBGridEh1);
    // Focus can rest on these four, and key presses go to the focused widget, so Esc and the arrow
    // keys work only where the filter is installed.
    for (QWidget *w2 : {static_cast<QWidget *>(Edit21), static_cast<QWidget *>(Edit22), static_cast<QWidget *>(Edit23),
                        static_cast<QWidget *>(DBGridEh1)})
        w2->installEventFilter(this);
}

Tsp_posxs_sk_frm::~Tsp_posxs_sk_frm() = default;

// Made on first use and then reused, so FormShow has to reset its boxes for each type. It gets
// `*this` to reach the payment, the host and the virtual methods.
Tsp_posxs_sk_sklb_frm *Tsp_posxs_sk_frm::entry()
{
    if (!m_entry)
        m_entry = std::make_unique<Tsp_posxs_sk_sklb_frm>(*this);
    return m_entry.get();
}

// Starts a payment from zero: fresh hot keys, the total due now and no rows, so nothing from an
// abandoned attempt is carried over. It has to run before a type is chosen.
void Tsp_posxs_sk_frm::FormShow()
{
    all_kjj();
    payment.reset(dueTotal());
    setWindowTitle(afterPayment() != QLatin1String("2") ? QStringLiteral("收款--[打印小票]")
                                                        : QStringLiteral("收款--[不打印小票]"));
    showPayment();
    // In a direct payment this dialog is prepared without being shown, and there is then no window
    // to take the focus.
    if (isVisible())
        DBGridEh1->setFocus();
}

void Tsp_posxs_sk_frm::showPayment()
{
    Edit21->setText(payment.total());
    Edit22->setText(payment.received());
    Edit23->setText(payment.outstanding());
    // Closing and recreating the dataset empties it, so the rows appended below are exactly those
    // of the payment, in the same order.
    ClientDataSet1->close();
    ClientDataSet1->createDataset();
    for (const Payment::Row &p : payment.rows()) {
        ClientDataSet1->append();
        ClientDataSet1->setValue(QStringLiteral("sklb"), p.sklb);
        const std::pair<const char *, qv::pos::Fixed> amounts[] = {
            {"je", p.je}, {"jm", p.jm}, {"ys", p.ys}, {"sje", p.sje}, {"zlje", p.zlje}};
        // Fixed counts ten-thousandths: 123400 stands for 12.34. The conversion to double is for
        // display; the payment keeps its own values.
        for (const auto &[field, value] : amounts)
            ClientDataSet1->setValue(QLatin1String(field), double(value) / 10000.0);
        ClientDataSet1->post();
    }
}

// Leaves on 退出; otherwise asks the payment whether the type may be used now and only then opens
// the entry dialog. Buttons, hot keys and payDirect all come through here, so the refusals apply
// to each route.
void Tsp_posxs_sk_frm::payTypeClick(const QString &type)
{
    if (type == qv::pos::kPayExit) {
        reject();
        return;
    }
    const QString refusal = payment.refusal(type, !m_host.shown(QStringLiteral("Label208")).isEmpty());
    if (!refusal.isEmpty()) {
        qv::showInfo(refusal, this);
        return;
    }
    // what escapes the entry dialog is dropped (its 确定 tells what fails in
    // the saving); the payment stays as it stands
    qv::runReporting(this, kEntryFailure, [&] {
        // the payment dialog's keys are off while the entry dialog is open
        const qv::pos::HotKeyPause pause(this);
        Tsp_posxs_sk_sklb_frm *e = entry();
        // The type must be set before FormShow, which chooses labels and checks by it. When
        // FormShow returns false, the cashier has already been told why and the dialog is not
        // opened.
        e->sklb = type;
        e->setWindowTitle(type);
        if (e->FormShow())
            qv::showModal(e);
    });
    // the next type is chosen here by its hot key: a split payment's dialog
    // is the active window again once the entry dialog is gone
    if (isVisible()) {
        raise();
        activateWindow();
    }
}

// Pays the whole amount by one type with only the entry dialog on screen. FormShow also installs
// hot keys, so they are removed again at the end. The flag remains "Y" afterwards, so a split
// payment needs it set to something else first.
void Tsp_posxs_sk_frm::payDirect(const QString &type)
{
    directFlag() = QStringLiteral("Y");
    FormShow();
    payTypeClick(type);
    clearHotKeys();
}

// The grid's row number serves as the index into the payment's rows, which holds because
// showPayment appends them in that order.
void Tsp_posxs_sk_frm::deleteRow(int row)
{
    payment.removeRow(row);
    showPayment();
}

void Tsp_posxs_sk_frm::all_kjj()
{
    // Clearing first keeps repeated calls from stacking shortcuts: two enabled ones on the same
    // key are ambiguous to Qt, and neither would fire as a normal activation.
    clearHotKeys();
    for (const qv::pos::PosPayType &t : payment.offered(m_host.payTypes())) {
        if (t.sklb == qv::pos::kPayMore)
            continue;
        // a window shortcut acts only while the payment dialog is the active window
        const QString type = t.sklb;
        const std::function<void()> press = qv::guarded(this, [this, type] { payTypeClick(type); });
        qv::pos::addHotKey(this, t.kjj, m_keys, [press](int) { press(); });
    }
}

void Tsp_posxs_sk_frm::clearHotKeys()
{
    qDeleteAll(m_keys);
    m_keys.clear();
}

// For a sale the amount due is the sum of the lines' je, read again at each call, so it follows
// the lines as they stand.
double Tsp_posxs_sk_frm::dueTotal()
{
    return m_host.saleLines().sum(QStringLiteral("je"));
}

QString Tsp_posxs_sk_frm::afterPayment()
{
    return m_host.saleState().pos_sk_xssp;
}

QString &Tsp_posxs_sk_frm::directFlag()
{
    // Returned by reference because payDirect writes through it, while the entry dialog reads it
    // on confirming.
    return m_host.saleState().posxs_dysk;
}

// Saves the sale, prints the receipt, shows the totals and clears the sale, in that order. A
// refusal returns before any of the later steps, so lines, labels and payment rows are still there
// for another attempt.
qv::pos::PaidStore Tsp_posxs_sk_frm::storePaid(QWidget *over)
{
    qv::pos::PosSaleState &st = m_host.saleState();
    // Drawn only when none is held, so a retry after a refusal goes out under the same key. It is
    // dropped only after the save has succeeded.
    if (st.submitKey.isEmpty())
        st.submitKey = qv::pos::newSubmitKey();
    const QList<qv::pos::PosPayment> paid = payment.payments();
    const qv::pos::PosSale sale = qv::pos::saleOf(m_host, qv::parseNumber(payment.total()), paid);
    qv::pos::PosSaved saved;
    try {
        saved = qv::pos::savePosSale(qv::conn(), qv::currentLogin(), sale);
    } catch (const qv::Refusal &r) {
        qv::showInfo(r.text, over);
        // The two kinds of refusal differ in what follows: RowRefused keeps the entry dialog open
        // for another confirmation, Refused closes it.
        return qv::pos::rowRefused(r) ? qv::pos::PaidStore::RowRefused : qv::pos::PaidStore::Refused;
    }
    // Without a receipt host the sale is stored and simply not printed. The labels must be read
    // here, while the sale is still on the window and clearall has not run.
    if (qv::ReportHost *printer = m_host.receiptHost()) {
        qv::pos::ReceiptValues v;
        v.afterPayment = st.pos_sk_xssp;
        v.number = m_host.shown(QStringLiteral("Label300"));
        v.cashier = cur_user.czyxm;
        v.memberCard = m_host.shown(QStringLiteral("Label201"));
        v.payments = paid;
        qv::pos::printPosReceipt(*printer, qv::pos::ReceiptKind::Sale, saved.djbh, v, over);
    }
    // Sums over the payment rows: rows with ys 60, sje 60, zlje 0 and ys 40, sje 50, zlje 10 show
    // 100.00, 110.00 and 10.00.
    double ys = 0, sje = 0, zlje = 0;
    for (const qv::pos::PosPayment &p : paid) {
        ys += p.ys;
        sje += p.sje;
        zlje += p.zlje;
    }
    m_host.setShown(QStringLiteral("Label251"), qv::formatFloat(QStringLiteral("0.00"), ys));
    m_host.setShown(QStringLiteral("Label252"), qv::formatFloat(QStringLiteral("0.00"), sje));
    m_host.setShown(QStringLiteral("Label253"), qv::formatFloat(QStringLiteral("0.00"), zlje));
    st.submitKey.clear();
    m_host.clearall();
    return qv::pos::PaidStore::Stored;
}

bool Tsp_posxs_sk_frm::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent *>(event)->key();
    if (key == Qt::Key_Escape) {
        reject();
        return true;
    }
    // The grid stands at both ends, so for the boxes at 1 to 3 the neighbours i - 1 and i + 1
    // always exist: Up from Edit21 and Down from Edit23 both lead to the grid.
    QWidget *order[] = {DBGridEh1, Edit21, Edit22, Edit23, DBGridEh1};
    if (watched == DBGridEh1) {
        const int row = ClientDataSet1->currentRow();
        if (key == Qt::Key_Delete) {
            qv::runGuarded(this, [this, row] { deleteRow(row); });
            return true;
        }
        // Up leaves the grid only from its first row and Down only from its last; in between the
        // grid moves its own row. In an empty grid both tests hold, so the arrows still lead out.
        if (key == Qt::Key_Up && row <= 0) {
            Edit23->setFocus();
            return true;
        }
        if (key == Qt::Key_Down && row >= ClientDataSet1->loadedCount() - 1) {
            Edit21->setFocus();
            return true;
        }
        return QDialog::eventFilter(watched, event);
    }
    for (int i = 1; i <= 3; ++i) {
        if (watched != order[i])
            continue;
        if (key == Qt::Key_Up)
            order[i - 1]->setFocus();
        else if (key == Qt::Key_Down)
            order[i + 1]->setFocus();
        else
            break;
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

// --- entry dialog ---------------------------------------------------------------------------

Tsp_posxs_sk_sklb_frm::Tsp_posxs_sk_sklb_frm(Tsp_posxs_sk_frm &pay) : QDialog(&pay), m_pay(pay)
{
    // Only Edit26 can be typed in; Edit25 and Edit27 show the open amount and the change.
    setObjectName(QStringLiteral("sp_posxs_sk_sklb_frm"));
    qv::setDialogBorder(this, qv::DialogBorder::CloseOnly);
    auto *grid = new QGridLayout(this);
    Edit25 = box(this, "Edit25", true);
    Edit26 = box(this, "Edit26", false);
    Edit27 = box(this, "Edit27", true);
    Label26 = new QLabel(QStringLiteral("实收金额:"), this);
    Label26->setObjectName(QStringLiteral("Label26"));
    Label27 = new QLabel(QStringLiteral("找零金额:"), this);
    Label27->setObjectName(QStringLiteral("Label27"));
    Label28 = new QLabel(this);
    Label28->setObjectName(QStringLiteral("Label28"));
    grid->addWidget(new QLabel(QStringLiteral("未收金额:"), this), 0, 0);
    grid->addWidget(Edit25, 0, 1);
    grid->addWidget(Label26, 1, 0);
    grid->addWidget(Edit26, 1, 1);
    grid->addWidget(Label27, 2, 0);
    grid->addWidget(Edit27, 2, 1);
    grid->addWidget(Label28, 3, 0, 1, 2);
    auto *ok = textButton(this, "SpeedButton1", QStringLiteral("确定&Y"));
    auto *quit = textButton(this, "SpeedButton2", QStringLiteral("退出&Q"));
    grid->addWidget(ok, 4, 0);
    grid->addWidget(quit, 4, 1);
    connect(ok, &QToolButton::clicked, this, qv::guarded(this, [this] { SpeedButton1Click(); }));
    connect(quit, &QToolButton::clicked, this, [this] { SpeedButton2Click(); });
    // textChanged also fires when code sets the text, so FormShow and SpeedButton1Click have to
    // reckon with Edit26Change running.
    connect(Edit26, &QLineEdit::textChanged, this, [this] { Edit26Change(); });
    for (QLineEdit *e : {Edit25, Edit26, Edit27})
        e->installEventFilter(this);
}

// Prepares the boxes for the type in `sklb`; false means that points cannot be used and the dialog
// must not be shown.
bool Tsp_posxs_sk_sklb_frm::FormShow()
{
    const QString due = m_pay.payment.outstanding();
    Edit25->setText(due);
    // Proposes the whole open amount, so a plain Enter settles the rest. Setting it can run
    // Edit26Change, which is why the change box is written afterwards.
    Edit26->setText(due);
    Edit27->setText(QStringLiteral("0.00"));
    const bool cash = sklb == qv::pos::kPayCash;
    Edit27->setVisible(cash);
    Label27->setVisible(cash);
    Label26->setText(sklb == qv::pos::kPayReduction ? QStringLiteral("减免金额:") : QStringLiteral("实收金额:"));
    Label28->clear();
    Label28->setVisible(false);
    if (sklb == qv::pos::kPayPoints) {
        qv::pos::PosSaleHost &host = m_pay.host();
        // The offer depends on whether a member is chosen, the points on Label202 and the jf sum
        // of the sale's lines.
        const Payment::PointsOffer offer = m_pay.payment.offerPoints(!host.shown(QStringLiteral("Label208")).isEmpty(),
                                                                     host.shown(QStringLiteral("Label202")),
                                                                     host.saleLines().sum(QStringLiteral("jf")));
        if (!offer.refusal.isEmpty()) {
            qv::showInfo(offer.refusal, this);
            return false;
        }
        Label28->setText(offer.line);
        Label28->setVisible(true);
    }
    focusAmount();
    return true;
}

// Runs at each change of the amount and keeps the change box in step. Text that is no number
// brings a message and is selected, ready to be typed over.
void Tsp_posxs_sk_sklb_frm::Edit26Change()
{
    bool ok = true;
    const QString change = m_pay.payment.changeFor(Edit26->text(), &ok);
    if (!ok) {
        qv::showInfo(sklb == qv::pos::kPayReduction ? QStringLiteral("只能输入小数类型的减免金额!")
                                                    : QStringLiteral("只能输入小数类型的实收金额!"),
                     this);
        focusAmount();
        return;
    }
    // A lone minus sign is the start of a number, so the change shown stays as it was until a
    // digit follows.
    if (Edit26->text() != QLatin1String("-"))
        Edit27->setText(change);
}

// Records the amount through Payment::confirm and acts on its verdict: stay open, close with the
// row recorded, or go on to card check and saving.
void Tsp_posxs_sk_sklb_frm::SpeedButton1Click()
{
    // Messages shown during saving let further key presses in; this keeps a second Enter from
    // starting another save.
    if (m_saving)
        return;
    qv::pos::PosSaleHost &host = m_pay.host();
    const bool direct = m_pay.directFlag() == QLatin1String("Y");
    // A direct payment starts over at each confirmation. After a refused save of 100 the row of
    // 100 would still count, leaving nothing open for the second attempt.
    if (direct)
        m_pay.payment.reset(m_pay.dueTotal());
    const Payment::Outcome o = m_pay.payment.confirm(sklb, Edit26->text(), direct);
    {
        // The amount returned by confirm replaces the typed one. Signals are blocked so that
        // Edit26Change does not recompute the change or raise a message over it.
        const QSignalBlocker quiet(Edit26);
        Edit26->setText(o.amount);
    }
    if (!o.change.isEmpty())
        Edit27->setText(o.change);
    m_pay.showPayment();
    switch (o.next) {
    case Payment::Next::Refused:
    case Payment::Next::Short:
        qv::showInfo(o.message, this);
        focusAmount();
        return;
    // The row is recorded but the total is not yet covered: control returns to the payment dialog
    // for the next type.
    case Payment::Next::Recorded:
        accept();
        return;
    case Payment::Next::Save:
        break;
    }
    m_saving = true;
    // Resets the flag on each way out, including an exception thrown while saving, so the dialog
    // can be confirmed again.
    struct Done {
        bool &flag;
        ~Done() { flag = false; }
    } done{m_saving};
    // Only a sale checks the member card; a recharge goes straight to storing. A warning is shown
    // and saving goes on, whereas a refusal or a failed check closes this dialog before anything
    // is stored.
    if (m_pay.payment.variant() == Payment::Variant::Sale) {
        const qv::pos::CardCheck card =
            qv::pos::checkMemberCard(qv::conn(), host.shown(QStringLiteral("Label208")), m_pay.payment);
        switch (card.result) {
        case qv::pos::CardCheck::Pass:
            break;
        case qv::pos::CardCheck::Warn:
            qv::showInfo(card.message, this);
            break;
        case qv::pos::CardCheck::Refuse:
        case qv::pos::CardCheck::Failed:
            // The check was handed the payment, so rows and totals are drawn again from it before
            // the message appears.
            m_pay.showPayment();
            qv::showInfo(card.message, this);
            reject();
            return;
        }
    }
    // Virtual: a sale and a recharge store differently, but the three results mean the same for
    // this dialog.
    switch (m_pay.storePaid(this)) {
    case qv::pos::PaidStore::Stored:
        finish();
        return;
    case qv::pos::PaidStore::RowRefused:
        // the lines and the payment rows stay: the same payment can be confirmed again
        focusAmount();
        return;
    case qv::pos::PaidStore::Refused:
        reject();
        return;
    }
}

void Tsp_posxs_sk_sklb_frm::SpeedButton2Click()
{
    reject();
}

// Closes the entry dialog first and the payment dialog behind it second. With that one hidden,
// payTypeClick finds it invisible and does not raise it again.
void Tsp_posxs_sk_sklb_frm::finish()
{
    accept();
    m_pay.clearHotKeys();
    m_pay.reject();
}

void Tsp_posxs_sk_sklb_frm::focusAmount()
{
    Edit26->setFocus();
    Edit26->selectAll();
}

bool Tsp_posxs_sk_sklb_frm::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent *>(event)->key();
    if (isEnterKey(key)) {
        // Enter confirms from any of the three boxes, the read-only ones included, through the
        // same method as the button.
        qv::runGuarded(this, [this] { SpeedButton1Click(); });
        return true;
    }
    if (key == Qt::Key_Escape) {
        reject();
        return true;
    }
    QList<QLineEdit *> order{Edit25, Edit26};
    // Edit27 joins the order only for cash. isVisibleTo looks at the box's own hidden state, so
    // the answer is right even while the dialog itself is not on screen.
    if (Edit27->isVisible() || Edit27->isVisibleTo(this))
        order << Edit27;
    const int at = order.indexOf(static_cast<QLineEdit *>(watched));
    if (at >= 0 && (key == Qt::Key_Up || key == Qt::Key_Down)) {
        const int next = key == Qt::Key_Up ? at - 1 : at + 1;
        // The order does not wrap: Up on the first box and Down on the last change nothing, yet
        // the key is still consumed.
        if (next >= 0 && next < order.size())
            order[next]->setFocus();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}
