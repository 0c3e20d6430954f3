/*
 * Edits two settings in sp_szb: the rule by which sales earn points (key jf) and the payment with
 * points (key jf_kyyzf). FormShow decodes both rows into a Tsp_sz and fills the controls;
 * SpeedButton1Click checks the boxes, encodes them again and passes both rows to saveSettings. The
 * enabled state of the controls is part of the logic: CheckBox1 governs the rule buttons and
 * CheckBox4, and these govern their own boxes, so outer controls have to be set before basisRule
 * and CheckBox4Click run.
 */
#include "login/sp_jfglsz.h"

#include "login/points_settings.h"
#include "platform/core/format.h"
#include "platform/core/messages.h"
#include "platform/db/db.h"
#include "platform/db/lock_wait.h"
#include "shell/cur_sz.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Serves both settings; the number sz and the text mc go together to the matching decoder.
const QString kSqlKey = QStringLiteral("select sz, mc from sp_szb where gjz = :gjz limit 1");

/// The four refusals of a whole-number box.
struct WholeTexts {
    const char *empty, *notWhole, *belowOne, *tooLarge;
};
const WholeTexts kPoints{"积分不能为空!", "您输入的不是整数类型的积分!", "积分要大于零!", "输入的积分太大了!"};
const WholeTexts kAmount{"交易金额不能为空!", "您输入的不是整数类型的交易金额!", "交易金额要大于零!",
                         "输入的交易金额太大了!"};
const WholeTexts kQuantity{"交易数量不能为空!", "您输入的不是整数类型的交易数量!", "交易数量要大于零!",
                           "输入的交易数量太大了!"};

// Returns the widget with its own type, so creating, naming and storing it fit in one assignment.
template <class W>
W *named(W *w, const char *name)
{
    w->setObjectName(QLatin1String(name));
    return w;
}

} // namespace

Tsp_jfglsz_frm::Tsp_jfglsz_frm(QWidget *parent) : SettingsDialog(QStringLiteral("sp_jfglsz_frm"), QStringLiteral("设置"), parent)
{
    setHelpTopic(QStringLiteral("销售管理\\客户积分\\客户积分管理"));
    CheckBox1 = named(new QCheckBox(QStringLiteral("开启积分功能"), this), "CheckBox1");
    GroupBox1 = named(new QGroupBox(QStringLiteral("积分产生规则"), this), "GroupBox1");
    RadioButton1 = named(new QRadioButton(QStringLiteral("按交易金额"), GroupBox1), "RadioButton1");
    RadioButton2 = named(new QRadioButton(QStringLiteral("按交易数量"), GroupBox1), "RadioButton2");
    RadioButton3 = named(new QRadioButton(QStringLiteral("按交易次数"), GroupBox1), "RadioButton3");
    Edit1 = named(new QLineEdit(GroupBox1), "Edit1");
    Edit2 = named(new QLineEdit(GroupBox1), "Edit2");
    Edit3 = named(new QLineEdit(GroupBox1), "Edit3");
    Edit4 = named(new QLineEdit(GroupBox1), "Edit4");
    Edit5 = named(new QLineEdit(GroupBox1), "Edit5");
    CheckBox2 = named(new QCheckBox(QStringLiteral("销售出货不产生积分"), GroupBox1), "CheckBox2");
    CheckBox3 = named(new QCheckBox(QStringLiteral("POS销售不产生积分"), GroupBox1), "CheckBox3");
    GroupBox2 = named(new QGroupBox(this), "GroupBox2");
    CheckBox4 = named(new QCheckBox(QStringLiteral("积分可用于支付"), GroupBox2), "CheckBox4");
    Edit6 = named(new QLineEdit(GroupBox2), "Edit6");
    Edit7 = named(new QLineEdit(GroupBox2), "Edit7");
    CheckBox5 = named(new QCheckBox(QStringLiteral("销售出货不能使用"), GroupBox2), "CheckBox5");
    CheckBox6 = named(new QCheckBox(QStringLiteral("POS销售不能使用"), GroupBox2), "CheckBox6");

    auto label = [](const char *text, QWidget *parent) { return new QLabel(QString::fromUtf8(text), parent); };
    auto *g = new QGridLayout(GroupBox1);
    // Each entry lists its widgets from left to right, starting at column 1 beside the radio
    // button. They are also kept in m_rows, so that basisRule switches labels and boxes together.
    const struct {
        QRadioButton *radio;
        std::vector<QWidget *> row;
    } rows[] = {
        {RadioButton1, {label("每交易", GroupBox1), Edit1, label("金额累积", GroupBox1), Edit2, label("积分", GroupBox1)}},
        {RadioButton2, {label("每交易", GroupBox1), Edit3, label("数量累积", GroupBox1), Edit4, label("积分", GroupBox1)}},
        {RadioButton3, {label("每交易1次累积", GroupBox1), Edit5, label("积分", GroupBox1)}},
    };
    for (int r = 0; r < 3; ++r) {
        g->addWidget(rows[r].radio, r, 0);
        int c = 1;
        for (QWidget *w : rows[r].row) {
            g->addWidget(w, r, c++);
            m_rows[r] << w;
        }
    }
    g->addWidget(CheckBox2, 3, 0, 1, 3);
    g->addWidget(CheckBox3, 3, 3, 1, 3);
    auto *p = new QGridLayout(GroupBox2);
    QLabel *worth = label("积分相当于", GroupBox2);
    QLabel *money = label("金额", GroupBox2);
    p->addWidget(CheckBox4, 0, 0, 1, 4);
    p->addWidget(Edit6, 1, 0);
    p->addWidget(worth, 1, 1);
    p->addWidget(Edit7, 1, 2);
    p->addWidget(money, 1, 3);
    p->addWidget(CheckBox5, 2, 0, 1, 2);
    p->addWidget(CheckBox6, 2, 2, 1, 2);
    // CheckBox4 is left out on purpose: CheckBox4Click disables this whole list, and the box that
    // turns payment on must remain usable.
    m_payRow = {worth, money, Edit6, Edit7, CheckBox5, CheckBox6};
    QHBoxLayout *buttons = buttonRow();
    auto *lay = new QVBoxLayout(this);
    lay->addWidget(CheckBox1);
    lay->addWidget(GroupBox1);
    lay->addWidget(GroupBox2);
    lay->addLayout(buttons);

    // at design time every rule control is disabled and the amount basis selected
    RadioButton1->setChecked(true);
    // The children are disabled one by one while the group boxes stay enabled, because Qt does not
    // let a child be enabled inside a disabled parent.
    for (QWidget *w : GroupBox1->findChildren<QWidget *>())
        w->setEnabled(false);
    for (QWidget *w : GroupBox2->findChildren<QWidget *>())
        w->setEnabled(false);
    // The clicked signal comes from the user and not from setChecked, so FormShow has to call the
    // enabling methods itself after filling the controls.
    connect(CheckBox1, &QCheckBox::clicked, this, &Tsp_jfglsz_frm::CheckBox1Click);
    connect(CheckBox4, &QCheckBox::clicked, this, &Tsp_jfglsz_frm::CheckBox4Click);
    for (QRadioButton *r : {RadioButton1, RadioButton2, RadioButton3})
        connect(r, &QRadioButton::clicked, this, &Tsp_jfglsz_frm::basisRule);
}

// Loads the settings at the first show only; a later show event would otherwise overwrite what the
// user has typed.
void Tsp_jfglsz_frm::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    if (!m_shown) {
        m_shown = true;
        FormShow();
    }
}

// The rule buttons and CheckBox4 are switched first, since the two calls at the end read their
// enabled state.
void Tsp_jfglsz_frm::CheckBox1Click()
{
    const bool on = CheckBox1->isChecked();
    for (QWidget *w : std::initializer_list<QWidget *>{RadioButton1, RadioButton2, RadioButton3, CheckBox2, CheckBox3,
                                                       CheckBox4})
        w->setEnabled(on);
    CheckBox4Click();
    basisRule();
}

// Disables all three rows and then enables the one whose button is both checked and enabled. With
// the points function off, the checked button is disabled, so no row opens although its choice is
// kept.
void Tsp_jfglsz_frm::basisRule()
{
    for (const QList<QWidget *> &row : m_rows)
        for (QWidget *w : row)
            w->setEnabled(false);
    QRadioButton *radios[] = {RadioButton1, RadioButton2, RadioButton3};
    for (int r = 0; r < 3; ++r) {
        if (radios[r]->isEnabled() && radios[r]->isChecked()) {
            for (QWidget *w : m_rows[r])
                w->setEnabled(true);
            break;
        }
    }
}

// A tick on a disabled CheckBox4 does not count, so turning off the points function also closes
// the payment row without losing the tick.
void Tsp_jfglsz_frm::CheckBox4Click()
{
    const bool on = CheckBox4->isChecked() && CheckBox4->isEnabled();
    for (QWidget *w : m_payRow)
        w->setEnabled(on);
}

// Runs from showEvent. The rule is loaded before the payment, because CheckBox4 may be enabled
// only while points are earned.
void Tsp_jfglsz_frm::FormShow()
{
    try {
        QSqlDatabase db = qv::conn();
        Tsp_sz s;
        QSqlQuery jf = qv::exec(db, kSqlKey, {{"gjz", QStringLiteral("jf")}});
        if (jf.next())
            qv::login::decodePointsRule(s, jf.value(0).toInt(), jf.value(1).toString());
        const bool earning = s.jf_kqjfgn_k == QLatin1String("Y");
        CheckBox1->setChecked(earning);
        if (earning) {
            // The kind selects the boxes: "1" puts the amount in Edit1 and its points in Edit2,
            // "2" does the same for the quantity in Edit3 and Edit4, and "3" needs just the points
            // in Edit5. Another value leaves the button chosen by the constructor.
            if (s.jf_kqjfgn_lb == QLatin1String("1")) {
                RadioButton1->setChecked(true);
                Edit1->setText(s.jf_kqjfgn_je);
                Edit2->setText(s.jf_kqjfgn_jf);
            } else if (s.jf_kqjfgn_lb == QLatin1String("2")) {
                RadioButton2->setChecked(true);
                Edit3->setText(s.jf_kqjfgn_je);
                Edit4->setText(s.jf_kqjfgn_jf);
            } else if (s.jf_kqjfgn_lb == QLatin1String("3")) {
                RadioButton3->setChecked(true);
                Edit5->setText(s.jf_kqjfgn_jf);
            }
            CheckBox2->setChecked(s.jf_kqjfgn_xschb == QLatin1String("Y"));
            CheckBox3->setChecked(s.jf_kqjfgn_posb == QLatin1String("Y"));
        }
        for (QCheckBox *c : {CheckBox2, CheckBox3, CheckBox4})
            c->setEnabled(earning);
        for (QRadioButton *r : {RadioButton1, RadioButton2, RadioButton3})
            r->setEnabled(earning);
        // Has to follow the enabling of the radio buttons, as a disabled one opens no row.
        basisRule();
        QSqlQuery pay = qv::exec(db, kSqlKey, {{"gjz", QStringLiteral("jf_kyyzf")}});
        if (pay.next())
            qv::login::decodePointsPayment(s, pay.value(0).toInt(), pay.value(1).toString());
        const bool paying = s.jf_kyyzf_k == QLatin1String("Y");
        CheckBox4->setChecked(paying);
        if (paying) {
            Edit6->setText(s.jf_kyyzf_jf);
            Edit7->setText(s.jf_kyyzf_je);
            CheckBox5->setChecked(s.jf_kyyzf_xschb == QLatin1String("Y"));
            CheckBox6->setChecked(s.jf_kyyzf_posb == QLatin1String("Y"));
        }
        CheckBox4Click();
        CheckBox5->setEnabled(paying && CheckBox4->isEnabled());
        CheckBox6->setEnabled(paying && CheckBox4->isEnabled());
        CheckBox1->setFocus();
    } catch (const std::exception &e) {
        qv::showInfo(qv::failureText(e, QStringLiteral("出现错误,可能是数据库连接中断引起的!")), this);
        // The closing waits for the event loop, because this code still runs inside the show
        // event.
        QTimer::singleShot(0, this, &QDialog::reject);
    }
}

namespace {

/// Checks a whole-number box (1 to 1000000) and rewrites it as the plain
/// number; false after the message, with the focus on the box.
bool wholeBox(QLineEdit *box, const WholeTexts &t, QWidget *window)
{
    // toLongLong fails both for text that is no number and for one that is too long; the pattern
    // tells them apart. "12a" is refused as not whole, while twenty nines match the pattern and
    // are refused as too large.
    static const QRegularExpression whole(QStringLiteral("^\\s*[+-]?[0-9]+\\s*$"));
    const char *refusal = nullptr;
    const QString text = box->text().trimmed();
    bool ok = false;
    const qlonglong n = text.toLongLong(&ok);
    // The first matching refusal wins, so the range tests are reached only with a converted
    // number. 0 is below one, 1 and 1000000 pass, and 1000001 is too large.
    if (text.isEmpty())
        refusal = t.empty;
    else if (!whole.match(text).hasMatch())
        refusal = t.notWhole;
    else if (!ok)
        refusal = t.tooLarge; // more digits than any number holds
    else if (n < 1)
        refusal = t.belowOne;
    else if (n > 1000000)
        refusal = t.tooLarge;
    if (refusal) {
        qv::showInfo(QString::fromUtf8(refusal), window);
        box->setFocus();
        return false;
    }
    // The caller later stores the text of the box, so " +007 " has to become "7" here.
    box->setText(QString::number(n));
    return true;
}

} // namespace

// All checks come before the save, and each refusal shows one message and leaves the window open.
// Boxes of a rule or payment that is not active are not checked.
void Tsp_jfglsz_frm::SpeedButton1Click()
{
    const bool earning = CheckBox1->isChecked();
    // Payment depends on earning: with CheckBox1 off, both settings are deleted, even if CheckBox4
    // is still ticked.
    const bool paying = earning && CheckBox4->isEnabled() && CheckBox4->isChecked();
    QRadioButton *basis = nullptr;
    for (QRadioButton *r : {RadioButton1, RadioButton2, RadioButton3})
        if (!basis && r->isEnabled() && r->isChecked())
            basis = r;
    if (earning && !basis) {
        qv::showInfo(QStringLiteral("请选择积分规则!"), this);
        RadioButton1->setFocus();
        return;
    }
    if (earning) {
        // The && stops at the first refused box, so the user gets a single message with the focus
        // on that box.
        if (basis == RadioButton1 && !(wholeBox(Edit1, kAmount, this) && wholeBox(Edit2, kPoints, this)))
            return;
        if (basis == RadioButton2 && !(wholeBox(Edit3, kQuantity, this) && wholeBox(Edit4, kPoints, this)))
            return;
        if (basis == RadioButton3 && !wholeBox(Edit5, kPoints, this))
            return;
    }
    if (paying) {
        if (!wholeBox(Edit6, kPoints, this))
            return;
        const QString text = Edit7->text().trimmed();
        bool ok = false;
        const double money = qv::parseNumber(text, &ok);
        const char *refusal = text.isEmpty() ? "金额不能为空!"
                              : !ok          ? "您输入的不是小数类型的金额!"
                                             : nullptr;
        if (!refusal) {
            // The box is rewritten first and the limits are tested on the rounded value, so the
            // check agrees with what is shown and stored: 0.004 rounds to 0 and is refused, and
            // 1000000.004 rounds to 1000000 and passes.
            Edit7->setText(qv::formatFloat(QStringLiteral("0.##"), money));
            const double shown = qv::roundByMask(money, QStringLiteral("0.##"));
            refusal = shown <= 0 ? "金额要大于零!" : shown > 1000000 ? "输入的金额太大了!" : nullptr;
        }
        if (refusal) {
            qv::showInfo(QString::fromUtf8(refusal), this);
            Edit7->setFocus();
            return;
        }
    }

    Tsp_sz s;
    // Without a basis this yields "3", which has no effect: basis is null past the checks only
    // when earning is off, and then the row is deleted. For the count rule the amount is fixed at
    // "1", one deal.
    s.jf_kqjfgn_lb = basis == RadioButton1 ? QStringLiteral("1") : basis == RadioButton2 ? QStringLiteral("2") : QStringLiteral("3");
    s.jf_kqjfgn_je = basis == RadioButton1 ? Edit1->text() : basis == RadioButton2 ? Edit3->text() : QStringLiteral("1");
    s.jf_kqjfgn_jf = basis == RadioButton1 ? Edit2->text() : basis == RadioButton2 ? Edit4->text() : Edit5->text();
    s.jf_kqjfgn_xschb = CheckBox2->isChecked() ? QStringLiteral("Y") : QStringLiteral("N");
    s.jf_kqjfgn_posb = CheckBox3->isChecked() ? QStringLiteral("Y") : QStringLiteral("N");
    // These texts may be unchecked when payment is off; they are then not encoded, since the
    // jf_kyyzf row is deleted.
    s.jf_kyyzf_jf = Edit6->text();
    s.jf_kyyzf_je = Edit7->text();
    s.jf_kyyzf_xschb = CheckBox5->isChecked() ? QStringLiteral("Y") : QStringLiteral("N");
    s.jf_kyyzf_posb = CheckBox6->isChecked() ? QStringLiteral("Y") : QStringLiteral("N");
    using qv::login::GlobalSetting;
    // a row is written while its function is on and deleted otherwise; the
    // store then reloads cur_sz through the same decoder
    const QList<GlobalSetting> rows = {
        GlobalSetting{QStringLiteral("jf"), 1, earning ? qv::login::encodePointsRule(s) : QString(), !earning},
        GlobalSetting{QStringLiteral("jf_kyyzf"), 1, paying ? qv::login::encodePointsPayment(s) : QString(), !paying},
    };
    // On false the window stays open with the entries intact, and the success message is skipped.
    if (!saveSettings(rows))
        return;
    qv::showInfo(QStringLiteral("数据保存成功!"), this);
    accept();
}

// Enter saves from check boxes, radio buttons and line boxes; with the focus elsewhere the key
// goes to QDialog.
void Tsp_jfglsz_frm::keyPressEvent(QKeyEvent *e)
{
    const bool enter = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
    QWidget *f = focusWidget();
    if (enter && (qobject_cast<QCheckBox *>(f) || qobject_cast<QRadioButton *>(f) || qobject_cast<QLineEdit *>(f))) {
        SpeedButton1Click();
        return;
    }
    QDialog::keyPressEvent(e);
}
