/*
 * Takes a member's recharge at the counter, from the card number to the stored document and its
 * receipt. The first dialog looks the member up, checks the amounts and offers payment types; the
 * second, built on the sale's payment dialog, collects the payment and saves. A payment may start
 * only after SpeedButtonskClick has set posxs_sktg to "Y". The payment dialog reads the amount and
 * member from the first dialog's boxes, and a successful save closes that dialog through
 * finishRecharge. Hot keys belong to whichever dialog is working, so they are removed before a
 * payment and restored after it.
 */
#include "pos/sp_posxs_hycz.h"

#include "platform/core/format.h"
#include "platform/core/messages.h"
#include "platform/core/typed_number.h"
#include "platform/db/db.h"
#include "platform/db/lock_wait.h"
#include "platform/ui/bare_dialog.h"
#include "pos/pos_authorise.h"
#include "pos/pos_payment.h"
#include "pos/pos_receipt.h"
#include "pos/sp_posxs.h"
#include "shell/cur_sz.h"
#include "shell/cur_user.h"
#include "shell/handler_guard.h"

#include <QApplication>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QShortcut>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

using qv::pos::kPayCash;
using qv::pos::kPayExit;
using qv::pos::kPayMore;
using qv::pos::Payment;
using qv::pos::PosPayType;

namespace qv::pos {

// Chooses which payment types fit in one row of the panel, in display order. The names returned
// all come from the given types, which lets the caller look each one up without handling a failed
// search.
QStringList rechargeButtonTypes(const QList<PosPayType> &types, int panelWidth, int w)
{
    // The number of buttons that fit, at least one: a panel of 401 with buttons of 80 gives 400 /
    // 80 = 5. The inner qMax keeps a width of zero from dividing by zero.
    const int n = qMax(1, (panelWidth - 1) / qMax(1, w));
    const int count = int(types.size());
    const auto plain = [](const PosPayType &t) { return t.sklb != kPayMore && t.sklb != kPayExit; };
    const auto has = [&types](const QString &name) {
        return std::any_of(types.begin(), types.end(), [&name](const PosPayType &t) { return t.sklb == name; });
    };
    QStringList out;
    // With room for one button, a list of three types shows its first plain type; any other list
    // shows the "more" button if it has one, since the remaining types are reached through it.
    if (n == 1) {
        if (count == 3) {
            for (const PosPayType &t : types)
                if (plain(t)) {
                    out << t.sklb;
                    break;
                }
        } else if (has(kPayMore)) {
            out << kPayMore;
        }
        return out;
    }
    // Three types with room for two or more: "more" is dropped and the others, the exit type
    // included, keep their order.
    if (count == 3) {
        for (const PosPayType &t : types)
            if (t.sklb != kPayMore && out.size() < n)
                out << t.sklb;
        return out;
    }
    // Two places are held back for "more" and exit: with n = 5 at most three plain types appear,
    // with n = 2 none. The places stay reserved even if one of the two is not among the types.
    for (const PosPayType &t : types)
        if (plain(t) && out.size() < n - 2)
            out << t.sklb;
    if (has(kPayMore))
        out << kPayMore;
    if (has(kPayExit))
        out << kPayExit;
    return out;
}

void registerCounterRecharge()
{
    registerSaleAction(QStringLiteral("会员充值"), [](Tsp_posxs_frm &sale) {
        // The right is checked before the dialog is made or shown; a cancelled authorisation
        // changes nothing on the sale window.
        const std::optional<PosActor> actor = authorise(kRightRecharge, &sale);
        if (!actor)
            return;
        sale.dl_czybh = actor->czybh;
        sale.dl_czymc = actor->czymc;
        // one dialog per sale window, freed with it
        auto *dialog = sale.findChild<Tsp_posxs_hyczselect_frm *>(QString(), Qt::FindDirectChildrenOnly);
        if (!dialog)
            dialog = new Tsp_posxs_hyczselect_frm(sale, sale.pos_sk_hycz, &sale);
        // The dialog is reused, so the value given to its constructor may be out of date by a
        // later click.
        dialog->pos_sk_hycz = sale.pos_sk_hycz;
        dialog->FormShow();
        showModal(dialog);
        dialog->clearHotKeys();
    });
}

} // namespace qv::pos

namespace {

using qv::pos::isEnterKey;
using qv::pos::paymentBox;

const QString kMsgQueryFailed = QStringLiteral("查询数据时出现错误,可能是因为数据库连接失败!");

} // namespace

// --- recharge dialog ------------------------------------------------------------------------

Tsp_posxs_hyczselect_frm::Tsp_posxs_hyczselect_frm(qv::pos::PosSaleHost &host, const QString &afterPayment,
                                                   QWidget *parent)
    : QDialog(parent), pos_sk_hycz(afterPayment), m_host(host)
{
    setObjectName(QStringLiteral("sp_posxs_hyczselect_frm"));
    qv::setDialogBorder(this, qv::DialogBorder::CloseOnly);
    setWindowTitle(QStringLiteral("会员充值"));
    // Keeps only what the recharge variant of the payment offers; buttons, hot keys and look-ups
    // by name all work on this list.
    types = Payment(Payment::Variant::Recharge).offered(host.payTypes());

    auto *layout = new QVBoxLayout(this);
    helpText = new QLabel(QStringLiteral("键盘的[F1]键定位在会员卡号框,[F2]键定位在充值金额框,\n"
                                         "[F3]键定位在赠送金额框  上下键可以在框中移动"),
                          this);
    helpText->setObjectName(QStringLiteral("Label1"));
    layout->addWidget(helpText);

    auto *grid = new QGridLayout;
    Edit21 = paymentBox(this, "Edit21", false);
    Edit22 = paymentBox(this, "Edit22", false);
    Edit23 = paymentBox(this, "Edit23", false);
    Edit24 = paymentBox(this, "Edit24", true);
    Edit6 = paymentBox(this, "Edit6", true);
    Edit25 = paymentBox(this, "Edit25", true);
    Edit28 = paymentBox(this, "Edit28", true);
    Edit26 = paymentBox(this, "Edit26", true);
    Edit27 = paymentBox(this, "Edit27", true);
    Label6 = new QLabel(QStringLiteral("交易币别"), this);
    Label6->setObjectName(QStringLiteral("Label6"));
    const std::pair<const char *, QLineEdit *> rows[] = {
        {"会员卡号(或手机号)", Edit21}, {"充值金额", Edit22}, {"赠送金额", Edit23}, {"客户余额", Edit24},
        {"会员等级", Edit25},           {"折扣", Edit28},     {"客户编号", Edit26}, {"客户名称", Edit27}};
    int r = 0;
    for (const auto &[label, edit] : rows) {
        grid->addWidget(new QLabel(QString::fromUtf8(label), this), r, 0);
        grid->addWidget(edit, r, 1);
        if (edit == Edit24) {
            grid->addWidget(Label6, r, 2);
            grid->addWidget(Edit6, r, 3);
        }
        ++r;
    }
    layout->addLayout(grid);

    // one row of payment-type buttons
    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFixedWidth(qv::pos::kRechargePanelWidth);
    const qv::pos::PosSaleState &st = host.saleState();
    const int w = qMax(1, st.pos_sklb_w), h = qMax(1, st.pos_sklb_h);
    Panel1->setFixedHeight(h + 2);
    int slot = 0;
    // Buttons lie side by side from x = 1: a width of 80 puts them at 1, 81 and 161. The slot
    // number also goes into the object name.
    for (const QString &name : qv::pos::rechargeButtonTypes(types, qv::pos::kRechargePanelWidth, w)) {
        const auto t =
            std::find_if(types.begin(), types.end(), [&name](const PosPayType &p) { return p.sklb == name; });
        QToolButton *b = qv::pos::payTypeButton(Panel1, *t, QRect(slot * w + 1, 1, w, h));
        b->setObjectName(QStringLiteral("SpeedButton_sklb%1").arg(slot));
        // The name is captured by value because the loop variable is gone by the time the button
        // is clicked.
        connect(b, &QToolButton::clicked, this, qv::guarded(this, [this, name] { payTypeClick(name); }));
        buttons << b;
        ++slot;
    }
    layout->addWidget(Panel1);

    for (QLineEdit *e : {Edit21, Edit22, Edit23, Edit24, Edit6, Edit25, Edit28, Edit26, Edit27})
        e->installEventFilter(this);
}

Tsp_posxs_hyczselect_frm::~Tsp_posxs_hyczselect_frm()
{
    clearHotKeys();
}

// Made on the first payment and kept for later ones, so its state outlives a single recharge;
// FormShow therefore clears its submit key.
Tsp_posxs_hycz_sk_frm *Tsp_posxs_hyczselect_frm::payDialog()
{
    if (!m_pay)
        m_pay = std::make_unique<Tsp_posxs_hycz_sk_frm>(*this);
    return m_pay.get();
}

void Tsp_posxs_hyczselect_frm::FormShow()
{
    // Has to come before all_kjj, which registers nothing while the dialog counts as closed.
    m_closed = false;
    setResult(0);
    all_kjj();
    const bool currencies = cur_sz.bbmc == 1;
    Edit6->setVisible(currencies);
    Label6->setVisible(currencies);
    // The balance box gives up width when the currency label and box stand beside it.
    Edit24->setFixedWidth(currencies ? 120 : 231);
    for (QLineEdit *e : {Edit21, Edit22, Edit23, Edit24, Edit6, Edit25, Edit28, Edit26, Edit27})
        e->clear();
    // Starts unconfirmed: no payment may run on the checks of an earlier recharge.
    posxs_sktg = QStringLiteral("N");
    // A key kept from a refused save belongs to that recharge; dropping it makes storePaid create
    // a new one for this member.
    if (m_pay)
        m_pay->submitKey.clear();
    Edit21->setFocus();
}

// Removes the old keys first, so repeated calls do not register a key twice. Types on F1, F2, F3
// or Esc get no hot key, because eventFilter uses those keys for the boxes and for closing.
void Tsp_posxs_hyczselect_frm::all_kjj()
{
    clearHotKeys();
    if (m_closed)
        return;
    static const QStringList ownKeys = {QStringLiteral("F1"), QStringLiteral("F2"), QStringLiteral("F3"),
                                        QStringLiteral("Esc")};
    for (const PosPayType &t : types)
        if (!ownKeys.contains(t.kjj_ch))
            qv::pos::addHotKey(this, t.kjj, m_keys, [this](int code) { HotKeyManager1HotKeyPressed(code); });
}

void Tsp_posxs_hyczselect_frm::clearHotKeys()
{
    qDeleteAll(m_keys);
    m_keys.clear();
}

void Tsp_posxs_hyczselect_frm::done(int r)
{
    // Set before the dialog closes, because a payment started in payTypeClick may still be
    // unwinding and its guard calls all_kjj afterwards.
    m_closed = true;
    clearHotKeys();
    QDialog::done(r);
}

void Tsp_posxs_hyczselect_frm::focusBox(QLineEdit *box)
{
    box->setFocus();
    box->selectAll();
}

// Fills the member boxes from the look-up and returns true, or returns false with the boxes as
// they were. With cardOnly set, a database error gives false without a message; a member not found
// is reported in both modes.
bool Tsp_posxs_hyczselect_frm::findMember(bool cardOnly, QString *greeting)
{
    qv::pos::MemberLookup found;
    try {
        found = qv::pos::lookUpMember(qv::conn(), Edit21->text(), QDate::currentDate(), cardOnly);
    } catch (const qv::DbError &e) {
        // the check before payment swallows its errors
        if (!cardOnly) {
            qv::showInfo(qv::failureText(e, kMsgQueryFailed), this);
            focusBox(Edit21);
        }
        return false;
    }
    if (!found.found) {
        qv::showInfo(found.message, this);
        focusBox(Edit21);
        return false;
    }
    const qv::pos::PosMember &m = found.member;
    // Replaces what was typed by the member's card number. A member found by mobile number thus
    // passes the later check, which accepts the card number only.
    Edit21->setText(m.hykh);
    // An empty balance stays an empty box and is not shown as zero; the discount below is treated
    // the same way.
    Edit24->setText(m.hysyje.isEmpty() ? QString() : qv::formatFloat(cur_sz.je, qv::parseNumber(m.hysyje)));
    Edit6->setText(m.bbmc);
    Edit25->setText(m.hydj);
    Edit28->setText(m.zk.isEmpty() ? QString() : qv::formatFloat(cur_sz.common, qv::parseNumber(m.zk)));
    Edit26->setText(m.wldwbh);
    Edit27->setText(m.wldwmc);
    if (greeting)
        *greeting = found.message;
    return true;
}

// Enter in the card box: trims, looks the member up by card or mobile number, shows the greeting
// if there is one and moves on to the amount.
void Tsp_posxs_hyczselect_frm::Edit21Enter()
{
    Edit21->setText(Edit21->text().trimmed());
    if (Edit21->text().isEmpty()) {
        qv::showInfo(QStringLiteral("请输入会员卡号!"), this);
        focusBox(Edit21);
        return;
    }
    QString greeting;
    if (!findMember(false, &greeting))
        return;
    if (!greeting.isEmpty())
        qv::showInfo(greeting, this);
    Edit22->setFocus();
}

// Turns one amount box into a number in the configured format. Empty counts as 0; text that is not
// a number or exceeds the limit is refused with the given message, and the focus returns to the
// box.
bool Tsp_posxs_hyczselect_frm::amountBox(QLineEdit *box, const QString &refusal)
{
    if (box->text().isEmpty()) {
        box->setText(QStringLiteral("0"));
        return true;
    }
    bool ok = false;
    const double v = qv::parseTypedNumber(box->text(), &ok);
    if (!ok || !qv::withinNumberLimit(v)) {
        qv::showInfo(refusal, this);
        focusBox(box);
        return false;
    }
    box->setText(qv::formatFloat(cur_sz.je, v));
    return true;
}

// The check before a payment. It reports through posxs_sktg: "N" is set first and "Y" only at the
// very end, so each early return leaves the payment blocked.
void Tsp_posxs_hyczselect_frm::SpeedButtonskClick()
{
    posxs_sktg = QStringLiteral("N");
    for (QLineEdit *e : {Edit21, Edit22, Edit23})
        e->setText(e->text().trimmed());
    if (Edit21->text().isEmpty()) {
        qv::showInfo(QStringLiteral("会员卡号不能为空!"), this);
        focusBox(Edit21);
        return;
    }
    // the card number only: a mobile number is taken by the look-up (Enter)
    if (!findMember(true, nullptr))
        return;
    // Comes before amountBox, which writes "0" into an empty box and would hide that nothing was
    // typed. One amount is enough: 100 with an empty bonus becomes 100 and 0.
    if (Edit22->text().isEmpty() && Edit23->text().isEmpty()) {
        qv::showInfo(QStringLiteral("请输入充值金额或赠送金额!"), this);
        focusBox(Edit22);
        return;
    }
    if (!amountBox(Edit22, QStringLiteral("请输入小数类型的充值金额!"))
        || !amountBox(Edit23, QStringLiteral("请输入小数类型的赠送金额!")))
        return;
    posxs_sktg = QStringLiteral("Y");
}

// The recharge box alone. With 100 to recharge and a bonus of 20 the member pays 100, since the
// bonus is never part of the sum due.
double Tsp_posxs_hyczselect_frm::rechargeAmount() const
{
    return qv::parseNumber(Edit22->text());
}

// Common path of the buttons and hot keys. Exit closes the dialog without any check; each other
// type must first pass SpeedButtonskClick.
void Tsp_posxs_hyczselect_frm::payTypeClick(const QString &type)
{
    if (type == kPayExit) {
        reject();
        return;
    }
    // this dialog's keys are off while the payment runs, back after it (unless it closed)
    clearHotKeys();
    // The destructor runs on every way out, including a failed check or an exception. After a
    // finished recharge m_closed is already set, so all_kjj then registers nothing.
    struct Back {
        Tsp_posxs_hyczselect_frm *d;
        ~Back() { d->all_kjj(); }
    } back{this};
    // Tells the payment dialog through directFlag whether one type is paid directly ("Y") or its
    // full window is used ("N"); it must be set before that dialog starts.
    posxs_dysk = type == kPayMore ? QStringLiteral("N") : QStringLiteral("Y");
    SpeedButtonskClick();
    if (posxs_sktg != QLatin1String("Y"))
        return;
    Tsp_posxs_hycz_sk_frm *pay = payDialog();
    // "More" opens the full payment window; any other type goes straight to payDirect without that
    // window being shown from here.
    if (type == kPayMore) {
        pay->FormShow();
        qv::showModal(pay);
        pay->clearHotKeys();
        return;
    }
    pay->payDirect(type);
}

void Tsp_posxs_hyczselect_frm::HotKeyManager1HotKeyPressed(int code)
{
    // Ignores a key while another window, such as a message box, is the active one.
    if (!isActiveWindow())
        return;
    // The types keep their key code as text, so code 116 is compared as "116". The first type with
    // that code wins.
    const QString text = QString::number(code);
    for (const PosPayType &t : types)
        if (t.kjj == text) {
            qv::runGuarded(this, [this, type = t.sklb] { payTypeClick(type); });
            return;
        }
}

// Called by the payment dialog after a successful save. accept leads to done, which marks this
// dialog closed and removes its keys.
void Tsp_posxs_hyczselect_frm::finishRecharge()
{
    accept();
}

// Down rings through card, recharge amount, bonus and back to the card; Up runs the other way.
// From a read-only box Up goes to the card and Down to the bonus. Enter is handled in the card box
// only.
bool Tsp_posxs_hyczselect_frm::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent *>(event)->key();
    switch (key) {
    case Qt::Key_Escape:
        reject();
        return true;
    case Qt::Key_F1:
        focusBox(Edit21);
        return true;
    case Qt::Key_F2:
        focusBox(Edit22);
        return true;
    case Qt::Key_F3:
        focusBox(Edit23);
        return true;
    default:
        break;
    }
    if (watched == Edit21) {
        if (isEnterKey(key)) {
            qv::runGuarded(this, [this] { Edit21Enter(); });
            return true;
        }
        if (key == Qt::Key_Up || key == Qt::Key_Down) {
            focusBox(key == Qt::Key_Up ? Edit23 : Edit22);
            return true;
        }
    } else if (watched == Edit23) {
        if (key == Qt::Key_Up || key == Qt::Key_Down) {
            focusBox(key == Qt::Key_Up ? Edit22 : Edit21);
            return true;
        }
    } else if (key == Qt::Key_Up || key == Qt::Key_Down) {
        // the recharge box and every read-only box
        focusBox(key == Qt::Key_Up ? Edit21 : Edit23);
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

// --- recharge payment dialog ----------------------------------------------------------------

Tsp_posxs_hycz_sk_frm::Tsp_posxs_hycz_sk_frm(Tsp_posxs_hyczselect_frm &recharge)
    : Tsp_posxs_sk_frm(recharge.host(), Payment::Variant::Recharge, &recharge), m_recharge(recharge)
{
    setObjectName(QStringLiteral("sp_posxs_hycz_sk_frm"));
    for (QLabel *l : findChildren<QLabel *>())
        if (l->text() == QLatin1String("合计金额:"))
            l->setText(QStringLiteral("充值金额:"));
    entry()->setObjectName(QStringLiteral("sp_posxs_hycz_sk_sklb_frm"));
}

// Read from the box at each call and not cached, so the sum due follows the amount last confirmed.
double Tsp_posxs_hycz_sk_frm::dueTotal()
{
    return m_recharge.rechargeAmount();
}

QString Tsp_posxs_hycz_sk_frm::afterPayment()
{
    return m_recharge.pos_sk_hycz;
}

// Hands out a reference, so a change made through it lands in the recharge dialog's own flag.
QString &Tsp_posxs_hycz_sk_frm::directFlag()
{
    return m_recharge.posxs_dysk;
}

// Saves the recharge, prints the receipt and closes the recharge dialog, in that order. On a
// refusal nothing is printed and both dialogs keep their contents; the return value tells a
// refused payment row from a refusal of the whole document.
qv::pos::PaidStore Tsp_posxs_hycz_sk_frm::storePaid(QWidget *over)
{
    qv::pos::PosSaleHost &h = host();
    const qv::pos::PosSaleState &st = h.saleState();
    // One key stands for one recharge: it is created at the first attempt and sent again after a
    // refusal, so the repeated attempt carries the same key.
    if (submitKey.isEmpty())
        submitKey = qv::pos::newSubmitKey();
    qv::pos::PosRecharge r;
    r.submitKey = submitKey;
    r.payments = payment.payments();
    const Tsp_posxs_hyczselect_frm &d = m_recharge;
    // The member and amount values are the box texts, which findMember and amountBox have already
    // brought into their final form. Operator, shop and POS come from the sale state, the shift
    // from the sale window's labels.
    r.header = {{"wldwbh", d.Edit26->text()},
                {"wldwmc", d.Edit27->text()},
                {"hykh", d.Edit21->text()},
                {"hydj", d.Edit25->text()},
                {"zk", d.Edit28->text()},
                {"czybh", st.dl_czybh},
                {"czyxm", st.dl_czymc},
                {"czje", d.Edit22->text()},
                {"zsje", d.Edit23->text()},
                {"sdbh", st.sdbh},
                {"sdmc", st.sdmc},
                {"ckbh", st.ckbh},
                {"ckmc", st.ckmc},
                {"posjh", st.posjh},
                {"bcrq", h.shown(QStringLiteral("Label103"))},
                {"bcmc", h.shown(QStringLiteral("Label113"))}};
    qv::pos::PosSaved saved;
    try {
        // Only a Refusal is handled here; another exception leaves the function with the key still
        // held.
        saved = qv::pos::savePosRecharge(qv::conn(), qv::currentLogin(), r);
    } catch (const qv::Refusal &refusal) {
        // the payment list and the key stay for another attempt
        qv::showInfo(refusal.text, over);
        return qv::pos::rowRefused(refusal) ? qv::pos::PaidStore::RowRefused : qv::pos::PaidStore::Refused;
    }
    // The recharge is stored, so the key is used up. Clearing it before printing means that
    // trouble with the receipt cannot carry it into the next recharge.
    submitKey.clear();
    // Without a receipt host the recharge still counts as stored and just no receipt is printed.
    if (qv::ReportHost *printer = h.receiptHost()) {
        qv::pos::ReceiptValues v;
        v.afterPayment = m_recharge.pos_sk_hycz;
        // The receipt names the logged-in user, while the stored header carries the operator from
        // the sale state, who may be a different, authorising one.
        v.cashier = cur_user.czyxm;
        v.memberCard = d.Edit21->text();
        v.customerName = d.Edit27->text();
        v.rechargeAmount = d.Edit22->text();
        v.bonusAmount = d.Edit23->text();
        qv::pos::printPosReceipt(*printer, qv::pos::ReceiptKind::Recharge, saved.djbh, v, over);
    }
    m_recharge.finishRecharge();
    return qv::pos::PaidStore::Stored;
}
