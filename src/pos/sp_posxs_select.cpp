/*
 * Runs the counter's small entry dialogs for member card, whole-order discount and single-line
 * edits, and the check that precedes payment. The dialogs share one base that adds the two buttons
 * and the Enter/Esc keys, and confirming writes straight into the host: shown labels, sale state
 * or the current line. For the discount and the line edits, a free function first gets an operator
 * authorised and puts that operator into the dl_ fields of the sale state. The dialog's confirm
 * step then reads those fields, so authorisation has to come before the dialog is shown.
 */
#include "pos/sp_posxs_select.h"

#include "platform/core/format.h"
#include "platform/core/messages.h"
#include "platform/core/typed_number.h"
#include "platform/dataset/dataset.h"
#include "platform/db/db.h"
#include "platform/db/text_lengths.h"
#include "platform/ui/bare_dialog.h"
#include "platform/ui/text_bound.h"
#include "pos/pos_activity_check.h"
#include "pos/pos_authorise.h"
#include "pos/pos_member_lookup.h"
#include "shell/cur_sz.h"
#include "shell/cur_user.h"
#include "shell/handler_guard.h"

#include <QDate>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The box must be a child of the dialog itself, because finishLayout finds the boxes by searching
// the dialog's children.
QLineEdit *entryBox(QWidget *parent, const char *name, bool readOnly = false)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    e->setReadOnly(readOnly);
    return e;
}

/// Enter in a box runs 确定, Esc closes.
class EntryKeys : public QObject {
public:
    // The dialog is both parent and target, so the filter lives as long as the boxes it watches.
    explicit EntryKeys(PosEntryDialog *d) : QObject(d), m_dialog(d) {}

protected:
    // Returning true ends the key press here, so neither the box nor QDialog's own Enter and Esc
    // handling acts on it a second time. Other keys pass on to the box.
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            qv::runGuarded(m_dialog, [this] { m_dialog->SpeedButton1Click(); });
            return true;
        }
        if (key == Qt::Key_Escape) {
            m_dialog->reject();
            return true;
        }
        return false;
    }

private:
    PosEntryDialog *m_dialog;
};

/// What one line-edit mode changes.
struct LineEditMode {
    // `lx` is the mode key and also the prefix of the line's marker fields; `field` is the column
    // that takes the value. `mask` decides how the entry is treated: with one it is parsed as a
    // number, without one it is stored as text, and `noNumber` is then not used.
    const char *lx, *caption, *current, *entry, *field;
    const QString *mask; ///< nullptr: text as typed
    const char *noNumber;
};

// Returns a pointer into a static table, so it stays valid for the whole run; an unknown key gives
// nullptr, which both callers answer by doing nothing.
const LineEditMode *modeOf(const QString &lx)
{
    // The masks are pointers into cur_sz, not copies, so a format changed after this table was
    // first built is still the one applied.
    static const LineEditMode modes[] = {
        {"xgsl", "修改数量", "当前数量", "数量", "sl", &cur_sz.sl, "您输入的不是小数类型的数量!"},
        {"xgdj", "修改单价", "当前单价", "单价", "dj", &cur_sz.dj, "您输入的不是小数类型的单价!"},
        {"xgzk", "修改折扣", "当前折扣", "折扣(0到1)", "zk", &cur_sz.common, "您输入的不是小数类型的折扣(0到1)!"},
        {"xgje", "修改金额", "当前金额", "金额", "je", &cur_sz.je, "您输入的不是小数类型的金额!"},
        {"xgbz", "修改备注", "当前备注", "备注", "bz", nullptr, ""},
        {"xgtxm", "修改条码", "当前条码", "条码", "sptxm", nullptr, ""},
    };
    for (const LineEditMode &m : modes)
        if (lx == QLatin1String(m.lx))
            return &m;
    return nullptr;
}

/// A discount typed as a factor 0 to 1: the refusal, empty when `*value` holds it.
QString discountRefusal(const QString &text, double *value)
{
    // Both ends are allowed: 0 and 1 pass, 0.85 passes, while 85 typed as a percentage is refused
    // as greater than 1. `*value` is written even when the text is refused, so callers must look
    // at the refusal first.
    bool ok = false;
    *value = qv::parseTypedNumber(text, &ok);
    if (!ok || !qv::withinNumberLimit(*value))
        return QStringLiteral("您输入的不是小数类型的折扣(0到1)!");
    if (*value < 0)
        return QStringLiteral("折扣(0到1)不能小于零!");
    if (*value > 1)
        return QStringLiteral("折扣(0到1)不能大于1!");
    return {};
}

} // namespace

// --- common -----------------------------------------------------------------------------------

PosEntryDialog::PosEntryDialog(qv::pos::PosSaleHost &host, const QString &name, QWidget *parent)
    : QDialog(parent), m_host(host)
{
    setObjectName(name);
    // shown over the full-screen sale window: nothing to minimise it by
    qv::setDialogBorder(this, qv::DialogBorder::CloseOnly);
}

// The order counts at the end: the key filter goes only onto boxes that exist when the search
// below runs, and a box added later would have neither Enter nor Esc.
void PosEntryDialog::finishLayout(QLayout *boxes)
{
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(boxes);
    auto *buttons = new QHBoxLayout;
    auto *ok = new QToolButton(this);
    ok->setObjectName(QStringLiteral("SpeedButton1"));
    ok->setText(QStringLiteral("确定&Y"));
    auto *quit = new QToolButton(this);
    quit->setObjectName(QStringLiteral("SpeedButton2"));
    quit->setText(QStringLiteral("退出&Q"));
    buttons->addWidget(ok);
    buttons->addWidget(quit);
    layout->addLayout(buttons);
    connect(ok, &QToolButton::clicked, this, qv::guarded(this, [this] { SpeedButton1Click(); }));
    connect(quit, &QToolButton::clicked, this, [this] { SpeedButton2Click(); });
    auto *keys = new EntryKeys(this);
    for (QLineEdit *e : findChildren<QLineEdit *>())
        e->installEventFilter(keys);
}

// Selecting the whole text lets the next keystroke replace a refused entry.
void PosEntryDialog::selectEntry(QLineEdit *e)
{
    e->setFocus();
    e->selectAll();
}

// --- member card ------------------------------------------------------------------------------

Tsp_posxs_hykselect_frm::Tsp_posxs_hykselect_frm(qv::pos::PosSaleHost &host, QWidget *parent)
    : PosEntryDialog(host, QStringLiteral("sp_posxs_hykselect_frm"), parent)
{
    setWindowTitle(QStringLiteral("会员卡号"));
    auto *form = new QFormLayout;
    Edit21 = entryBox(this, "Edit21");
    QFont f = Edit21->font();
    f.setPointSize(16);
    Edit21->setFont(f);
    form->addRow(QStringLiteral("会员卡号(或手机号)"), Edit21);
    finishLayout(form);
}

void Tsp_posxs_hykselect_frm::FormShow()
{
    Edit21->clear();
    Edit21->setFocus();
}

// Looks the text up as a member and, when one is found, copies its values into the host's labels.
// The payment dialog later relies on them: a non-empty Label208 means a member is chosen, Label202
// gives the points and Label201 the card number on the receipt.
void Tsp_posxs_hykselect_frm::SpeedButton1Click()
{
    const qv::pos::MemberLookup found = qv::pos::lookUpMember(qv::conn(), Edit21->text(), QDate::currentDate());
    if (!found.found) {
        // A failed lookup may come without a message; the box is then just selected again and the
        // dialog stays open.
        if (!found.message.isEmpty())
            qv::showInfo(found.message, this);
        selectEntry(Edit21);
        return;
    }
    const qv::pos::PosMember &m = found.member;
    const std::pair<const char *, QString> labels[] = {
        {"Label201", m.hykh},   {"Label202", m.kyjf}, {"Label203", m.zk},     {"Label204", m.wldwmc},
        {"Label205", m.hysyje}, {"Label206", m.jycs}, {"Label208", m.wldwbh}, {"Label209", m.hydj}};
    for (const auto &[label, text] : labels)
        m_host.setShown(QLatin1String(label), text);
    // A message can also accompany a member that was found. It comes after the labels are filled
    // and does not stop the dialog from being accepted.
    if (!found.message.isEmpty())
        qv::showInfo(found.message, this);
    accept();
}

// --- whole-order discount -----------------------------------------------------------------------

Tsp_posxs_zdzkselect_frm::Tsp_posxs_zdzkselect_frm(qv::pos::PosSaleHost &host, QWidget *parent)
    : PosEntryDialog(host, QStringLiteral("sp_posxs_zdzkselect_frm"), parent)
{
    setWindowTitle(QStringLiteral("整单折扣"));
    auto *form = new QFormLayout;
    Edit21 = entryBox(this, "Edit21");
    form->addRow(QStringLiteral("折扣(0到1)"), Edit21);
    finishLayout(form);
}

void Tsp_posxs_zdzkselect_frm::FormShow()
{
    // The text is selected, not cleared, so an entry left behind by a cancelled showing is offered
    // again when the same dialog object is reused.
    selectEntry(Edit21);
}

void Tsp_posxs_zdzkselect_frm::SpeedButton1Click()
{
    // An empty box is no error: the focus returns to it without a message.
    if (Edit21->text().trimmed().isEmpty()) {
        selectEntry(Edit21);
        return;
    }
    double zk = 0;
    const QString refusal = discountRefusal(Edit21->text().trimmed(), &zk);
    if (!refusal.isEmpty()) {
        qv::showInfo(refusal, this);
        selectEntry(Edit21);
        return;
    }
    // The label receives the factor as the common mask formats it, so readers of Label207 see that
    // text and not the digits as typed.
    const QString text = qv::formatFloat(cur_sz.common, zk);
    qv::pos::PosSaleState &st = m_host.saleState();
    m_host.setShown(QStringLiteral("Label207"), text);
    // The authorised operator becomes the discount's operator only here, on confirmation. Closing
    // the dialog leaves the zd_ fields with whoever granted the discount in force.
    st.zd_czybh = st.dl_czybh;
    st.zd_czymc = st.dl_czymc;
    // Needed because FormShow keeps the text: without it the next showing would offer the discount
    // already applied.
    Edit21->clear();
    accept();
}

// --- line edit ----------------------------------------------------------------------------------

Tsp_posxs_xgslselect_frm::Tsp_posxs_xgslselect_frm(qv::pos::PosSaleHost &host, QWidget *parent)
    : PosEntryDialog(host, QStringLiteral("sp_posxs_xgslselect_frm"), parent)
{
    // One layout serves all six modes. Label15 and Label16 stay blank until FormShow fills them
    // for the mode in `lx`.
    auto *form = new QFormLayout;
    Edit13 = entryBox(this, "Edit13", true);
    Edit14 = entryBox(this, "Edit14", true);
    Edit15 = entryBox(this, "Edit15", true);
    Edit16 = entryBox(this, "Edit16");
    Label15 = new QLabel(this);
    Label15->setObjectName(QStringLiteral("Label15"));
    Label16 = new QLabel(this);
    Label16->setObjectName(QStringLiteral("Label16"));
    form->addRow(QStringLiteral("商品编号"), Edit13);
    form->addRow(QStringLiteral("商品名称"), Edit14);
    form->addRow(Label15, Edit15);
    form->addRow(Label16, Edit16);
    finishLayout(form);
}

void Tsp_posxs_xgslselect_frm::FormShow()
{
    const LineEditMode *m = modeOf(lx);
    if (!m)
        return;
    setWindowTitle(QString::fromUtf8(m->caption));
    Label15->setText(QString::fromUtf8(m->current));
    Label16->setText(QString::fromUtf8(m->entry));
    qv::Dataset &lines = m_host.saleLines();
    Edit13->setText(lines.str(QStringLiteral("spbh")));
    Edit14->setText(lines.str(QStringLiteral("spmc")));
    const QString field = QString::fromLatin1(m->field);
    // Only a numeric field that holds a value goes through the mask; a null number and the text
    // fields are shown by str().
    Edit15->setText(m->mask && !lines.isNull(field) ? qv::formatFloat(*m->mask, lines.num(field)) : lines.str(field));
    Edit16->clear();
    // a remark or barcode takes at most what the line's column keeps
    qv::setTextBound(Edit16, m->mask ? 0 : qv::textLength(QStringLiteral("sp_posjlb"), field));
    Edit16->setFocus();
}

// Checks the entry as the mode demands, then writes the value and its marker fields to the current
// line as one edit. The dialog closes only after the post has succeeded.
void Tsp_posxs_xgslselect_frm::SpeedButton1Click()
{
    const LineEditMode *m = modeOf(lx);
    if (!m)
        return;
    // In the text modes this is stored exactly as typed, untrimmed, and an empty box is accepted,
    // which is how a remark is removed.
    QVariant value = Edit16->text();
    if (m->mask) {
        const QString typed = Edit16->text().trimmed();
        if (typed.isEmpty()) {
            selectEntry(Edit16);
            return;
        }
        bool ok = false;
        double v = qv::parseTypedNumber(typed, &ok);
        QString refusal = ok && qv::withinNumberLimit(v) ? QString() : QString::fromUtf8(m->noNumber);
        // The discount gets its range check on top of the number check, so 1.5 is fine as a
        // quantity and refused as a discount.
        if (refusal.isEmpty() && lx == QLatin1String("xgzk"))
            refusal = discountRefusal(typed, &v);
        if (!refusal.isEmpty()) {
            qv::showInfo(refusal, this);
            selectEntry(Edit16);
            return;
        }
        // The number is formatted and then read back from the box, so the line stores what the
        // cashier sees. With a two-decimal mask, extra typed decimals do not reach the line.
        Edit16->setText(qv::formatFloat(*m->mask, v));
        value = qv::parseNumber(Edit16->text());
    }
    const qv::pos::PosSaleState &st = m_host.saleState();
    qv::Dataset &lines = m_host.saleLines();
    try {
        lines.edit();
        lines.setValue(QString::fromLatin1(m->field), value);
        // For "xgsl" the markers are xgsl_bs, xgsl_czybh and xgsl_czyxm. The operator is the one
        // editSaleLine authorised, who need not be the cashier logged in.
        lines.setValue(lx + QStringLiteral("_bs"), QStringLiteral("Y"));
        lines.setValue(lx + QStringLiteral("_czybh"), st.dl_czybh);
        lines.setValue(lx + QStringLiteral("_czyxm"), st.dl_czymc);
        lines.post();
    } catch (const qv::DatasetError &e) {
        // the line's own checks refused: it keeps its values, the dialog stays
        // open and the refusal goes on to the error display
        lines.cancel();
        qv::reportUncaught(e, this);
        selectEntry(Edit16);
        return;
    }
    accept();
}

// --- the sale window's steps ----------------------------------------------------------------------

namespace qv::pos {

bool checkSaleBeforePayment(PosSaleHost &host)
{
    PosSaleState &st = host.saleState();
    // Set to "N" before anything else, so a refusal or an exception on the way leaves the sale
    // marked as not payable.
    st.posxs_sktg = QStringLiteral("N");
    ActivityCheckInput in;
    in.czybh = cur_user.czybh;
    in.czyqx = cur_user.czyqx;
    Dataset &lines = host.saleLines();
    // Posts the current line before activityLines reads the dataset, so the check works on the
    // posted values.
    lines.post();
    in.lines = activityLines(lines);
    in.shownPoints = host.shown(QStringLiteral("Label202"));
    // Passed as a callable, so the database is asked for its time only if the check needs it.
    in.serverNow = [] { return qv::serverNow(qv::conn()); };
    const QString refusal = checkBeforePayment(in);
    if (!refusal.isEmpty()) {
        showInfo(refusal, host.saleWidget());
        return false;
    }
    st.posxs_sktg = QStringLiteral("Y");
    return true;
}

void editSaleLine(PosSaleHost &host, const QString &lx)
{
    // The keys must match the modes in modeOf: a new mode needs its right here and its row there.
    static const QHash<QString, QString> rights = {
        {QStringLiteral("xgsl"), kRightQuantity}, {QStringLiteral("xgdj"), kRightPrice},
        {QStringLiteral("xgzk"), kRightDiscount}, {QStringLiteral("xgje"), kRightAmount},
        {QStringLiteral("xgbz"), kRightRemark},   {QStringLiteral("xgtxm"), kRightBarcode}};
    Dataset &lines = host.saleLines();
    // The second condition covers a sale that has lines but no current one to edit.
    if (lines.isEmpty() || lines.currentRow() < 0) {
        showInfo(QStringLiteral("没有要修改的数据!"), host.saleWidget());
        return;
    }
    const std::optional<PosActor> actor = authorise(rights.value(lx), host.saleWidget());
    if (!actor)
        return;
    PosSaleState &st = host.saleState();
    // Must be set before the dialog runs, since its confirm step stamps the line with these two
    // fields. A refused authorisation returns earlier and leaves them unchanged.
    st.dl_czybh = actor->czybh;
    st.dl_czymc = actor->czymc;
    Tsp_posxs_xgslselect_frm dialog(host, host.saleWidget());
    // FormShow picks captions, mask and column by `lx`, so the mode has to be set first.
    dialog.lx = lx;
    dialog.FormShow();
    showModal(&dialog);
}

// The caller owns `dialog`, so its box keeps its text between grants. Authorisation fills the dl_
// fields, and the dialog copies them to the zd_ fields when confirmed.
void grantOrderDiscount(PosSaleHost &host, Tsp_posxs_zdzkselect_frm &dialog)
{
    const std::optional<PosActor> actor = authorise(kRightOrderDiscount, host.saleWidget());
    if (!actor)
        return;
    PosSaleState &st = host.saleState();
    st.dl_czybh = actor->czybh;
    st.dl_czymc = actor->czymc;
    dialog.FormShow();
    showModal(&dialog);
}

} // namespace qv::pos
