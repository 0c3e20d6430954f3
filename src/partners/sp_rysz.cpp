/*
 * Loads, checks and saves the numbering settings of one register. FormShow reads the stored row
 * into the controls, CheckBox1Click shows or hides the prefix and width boxes, and
 * SpeedButton1Click validates, saves, updates cur_sz and closes. The register is known only
 * through the RegisterNumbering passed in, which supplies the settings key, the check caption and
 * the cur_sz members to write. The constructor loads nothing, so FormShow has to run before the
 * user sees the dialog.
 */
#include "partners/sp_rysz.h"
#include "platform/ui/bare_dialog.h"

#include "login/settings_store.h"
#include "platform/core/messages.h"
#include "platform/db/db.h"
#include "platform/db/lock_wait.h"
#include "shell/cur_sz.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QSqlQuery>
#include <QTimer>
#include <QToolButton>

namespace qv {

namespace {
// SpeedButton1Click repeats this default as the number 5, for atDefault and for cur_sz, so the two
// must change together.
const QString kDefaultWidth = QStringLiteral("5");

// Compares against the ASCII ranges because QChar::isLetterOrNumber would also accept Chinese
// characters and full-width digits.
bool asciiLetterOrDigit(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= '0' && u <= '9') || (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z');
}
} // namespace

// The numbering is kept as a reference, so the object passed in must outlive the dialog.
RegisterNumberingDialog::RegisterNumberingDialog(const RegisterNumbering &numbering, QWidget *parent)
    : QDialog(parent), m_numbering(numbering)
{
    qv::setDialogBorder(this, qv::DialogBorder::Fixed);
    setWindowTitle(QStringLiteral("设置"));
    auto *lay = new QGridLayout(this);
    CheckBox1 = new QCheckBox(numbering.checkCaption, this);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    Label30 = new QLabel(QStringLiteral("编号前缀"), this);
    Label30->setObjectName(QStringLiteral("Label30"));
    Edit30 = new QLineEdit(this);
    Edit30->setObjectName(QStringLiteral("Edit30"));
    Label31 = new QLabel(QStringLiteral("编号流水号位数"), this);
    Label31->setObjectName(QStringLiteral("Label31"));
    Edit31 = new QLineEdit(this);
    Edit31->setObjectName(QStringLiteral("Edit31"));
    SpeedButton1 = new QToolButton(this);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton1->setText(QStringLiteral("确定&Y"));
    SpeedButton2 = new QToolButton(this);
    SpeedButton2->setObjectName(QStringLiteral("SpeedButton2"));
    SpeedButton2->setText(QStringLiteral("退出&Q"));
    lay->addWidget(CheckBox1, 0, 0, 1, 2);
    lay->addWidget(Label30, 1, 0);
    lay->addWidget(Edit30, 1, 1);
    lay->addWidget(Label31, 2, 0);
    lay->addWidget(Edit31, 2, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(SpeedButton1);
    buttons->addWidget(SpeedButton2);
    lay->addLayout(buttons, 3, 0, 1, 2);
    for (QWidget *w : {static_cast<QWidget *>(Label30), static_cast<QWidget *>(Edit30),
                       static_cast<QWidget *>(Label31), static_cast<QWidget *>(Edit31)})
        w->setVisible(false);
    // clicked is not emitted by setChecked, which is why FormShow calls CheckBox1Click itself
    // after loading.
    connect(CheckBox1, &QCheckBox::clicked, this, &RegisterNumberingDialog::CheckBox1Click);
    connect(SpeedButton1, &QToolButton::clicked, this, &RegisterNumberingDialog::SpeedButton1Click);
    connect(SpeedButton2, &QToolButton::clicked, this, &RegisterNumberingDialog::SpeedButton2Click);
    for (QWidget *w : {static_cast<QWidget *>(CheckBox1), static_cast<QWidget *>(Edit30),
                       static_cast<QWidget *>(Edit31)})
        w->installEventFilter(this);
}

// Enter in the check box or either edit box acts as 确定. Returning true consumes the key, so it is
// not handled a second time by the box or the dialog.
bool RegisterNumberingDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            SpeedButton1Click();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void RegisterNumberingDialog::FormShow()
{
    QString prefix;
    QString width = kDefaultWidth;
    try {
        QSqlQuery q = qv::exec(conn(), QStringLiteral("select sz, mc from sp_szb where gjz = :key limit 1"),
                           {{"key", m_numbering.key}});
        // sz holds the on/off flag and mc holds "prefix,width". With mc "AB,6" the comma is at 2,
        // so left(2) gives "AB" and mid(3, 1) gives "6". One character is enough because the saved
        // width is 1 to 9. When the flag is off, mc is ignored and the defaults stay.
        if (q.next()) {
            const bool on = q.value(0).toInt() == 1;
            CheckBox1->setChecked(on);
            const QString mc = q.value(1).toString();
            const int comma = mc.indexOf(QLatin1Char(','));
            if (on && comma >= 0) {
                prefix = mc.left(comma);
                width = mc.mid(comma + 1, 1);
            }
        } else {
            // No stored row means automatic numbers with an empty prefix and width 5, the same
            // state that saving marks as atDefault.
            CheckBox1->setChecked(true);
        }
    } catch (const std::exception &e) {
        showInfo(qv::failureText(e, QStringLiteral("出现错误,可能是数据库连接中断引起的!")), this);
        // The partner list's factory calls FormShow before the dialog is handed over for display,
        // so the reject is queued for the event loop instead of being called here.
        QTimer::singleShot(0, this, &QDialog::reject);
        return;
    }
    Edit30->setText(prefix);
    Edit31->setText(width);
    CheckBox1Click();
}

void RegisterNumberingDialog::CheckBox1Click()
{
    const bool on = CheckBox1->isChecked();
    for (QWidget *w : {static_cast<QWidget *>(Label30), static_cast<QWidget *>(Edit30),
                       static_cast<QWidget *>(Label31), static_cast<QWidget *>(Edit31)})
        w->setVisible(on);
}

void RegisterNumberingDialog::SpeedButton2Click() { reject(); }

void RegisterNumberingDialog::SpeedButton1Click()
{
    const bool on = CheckBox1->isChecked();
    auto refuse = [this](const QString &text, QLineEdit *focus) {
        showInfo(text, this);
        focus->setFocus();
    };
    if (on) {
        const QString prefix = Edit30->text();
        for (const QChar c : prefix) {
            if (!asciiLetterOrDigit(c))
                return refuse(QStringLiteral("编号前缀只能是英文或数字!"), Edit30);
        }
        if (prefix.size() > 9)
            return refuse(QStringLiteral("编号前缀最多为九位的英文或数字!"), Edit30);
        const QString width = Edit31->text();
        if (width.isEmpty())
            return refuse(QStringLiteral("编号流水号位数不能为空!"), Edit31);
        bool ok = false;
        // Spaces and leading zeros are accepted: " 07 " becomes 7, and the box is rewritten as "7"
        // below. That keeps the stored width a single digit, which FormShow relies on.
        const int w = width.trimmed().toInt(&ok);
        if (!ok)
            return refuse(QStringLiteral("您输入的不是整数类型的编号流水号位数!"), Edit31);
        if (w <= 0)
            return refuse(QStringLiteral("编号流水号位数要大于零!"), Edit31);
        if (w > 9)
            return refuse(QStringLiteral("编号流水号位数不能大于9!"), Edit31);
        Edit31->setText(QString::number(w));
    } else {
        // With automatic numbers off, the hidden boxes are reset without any check, so the row is
        // stored as ",5" and leftovers of an earlier entry can't be saved.
        Edit30->clear();
        Edit31->setText(kDefaultWidth);
    }
    const QString prefix = Edit30->text();
    const int width = Edit31->text().toInt();
    login::GlobalSetting s;
    s.gjz = m_numbering.key;
    s.sz = on ? 1 : 0;
    s.mc = prefix + QLatin1Char(',') + QString::number(width);
    s.atDefault = on && prefix.isEmpty() && width == 5;
    try {
        login::saveGlobalSettings(conn(), {s});
    } catch (const std::exception &e) {
        showInfo(qv::failureText(e, QStringLiteral("保存数据时出现错误!")), this);
        return;
    }
    // the store reloads cur_sz; set the three fields anyway so this dialog's
    // result holds even when that reload could not run
    cur_sz.*m_numbering.on = on ? 1 : 0;
    cur_sz.*m_numbering.prefix = on ? prefix : QString();
    cur_sz.*m_numbering.width = on ? width : 5;
    showInfo(QStringLiteral("数据保存成功!"), this);
    accept();
}

} // namespace qv
