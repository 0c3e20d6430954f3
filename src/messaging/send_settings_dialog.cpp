/*
 * Builds and runs the modal settings dialog for sending documents by e-mail or SMS, driven by a
 * form declaration that binds widget names to columns of a settings row. open_send_settings finds
 * the declaration by key, the constructor builds the widgets for its channel, and FormShow copies
 * the stored row into them. Loading, checking and saving all reach the widgets by object name
 * through widgetText and setWidgetText, so names in the declarations and in the builders must
 * agree. The test button works on what is typed at that moment, while saving writes the row in a
 * transaction and closes the dialog. A "busy" property, set during a test, holds off saving and
 * closing.
 */
#include "messaging/send_settings_dialog.h"
#include "platform/ui/bare_dialog.h"

#include "messaging/send_placeholders.h"
#include "messaging/sms_gateway.h"
#include "messaging/sp_mail.h"
#include "platform/core/messages.h"
#include "platform/db/db.h"
#include "platform/db/lock_wait.h"
#include "platform/grid/datagrid.h"
#include "scrambler/sp_public_cndj.h"
#include "shell/sp_grid_public.h"
#include "platform/ui/password_box.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include <stdexcept>

namespace qv::messaging {

namespace {

const QString kLoadFailed = QStringLiteral("写数据时出现错误,可能是数据库连接中断引起的!");
const QString kSaved = QStringLiteral("数据保存成功!");
const QString kSaveFailed = QStringLiteral("保存数据时出现错误!");
const QString kConnected = QStringLiteral("已成功连接发件邮箱服务器!");
const QString kConnectFailed = QStringLiteral("连接发件邮箱服务器失败!");
const QString kBalance = QStringLiteral("剩余短信条数:");
const QString kBalanceFailed = QStringLiteral("查询失败,请检查发送设置是否正确!");
const QString kRequestFailed = QStringLiteral("出现错误,请检查发送设置是否正确!");
// Both FormShow and SpeedButton1Click compare against this column to route the value through
// password() and setPassword() instead of the plain value() and setValue().
const QString kPasswordColumn = QStringLiteral("fjyxmm");

QStringList placeholders(bool orders) { return placeholderNames(orders ? orderWords() : shipmentWords()); }

// Declares an e-mail dialog: which widget feeds which column, what a connection test needs and
// what a save needs. The save checks are the test checks plus the subject, so settings that can be
// saved also pass the checks of the test. The body has no check and may be empty. The widget names
// must match the object names given in buildMail.
SendSettingsForm mailForm(const QString &className, const QString &bh, bool orders)
{
    const QList<RequiredField> test = {{QStringLiteral("Edit1"), QStringLiteral("发件邮箱帐号不能为空!")},
                                       {QStringLiteral("Edit2"), QStringLiteral("发件邮箱密码不能为空!")},
                                       {QStringLiteral("Edit3"), QStringLiteral("发件邮箱服务器不能为空!")},
                                       {QStringLiteral("Edit4"), QStringLiteral("端口不能为空!")}};
    return {className,
            bh,
            SendChannel::Mail,
            placeholders(orders),
            {{QStringLiteral("Edit1"), QStringLiteral("fjyxzh")},
             {QStringLiteral("Edit2"), kPasswordColumn},
             {QStringLiteral("Edit3"), QStringLiteral("fjyxfwq")},
             {QStringLiteral("Edit4"), QStringLiteral("dk")},
             {QStringLiteral("CheckBox1"), QStringLiteral("ssl")},
             {QStringLiteral("Edit5"), QStringLiteral("fjzt")},
             {QStringLiteral("Memo1"), QStringLiteral("fjzw")},
             {QStringLiteral("CheckBox2"), QStringLiteral("excel")},
             {QStringLiteral("CheckBox3"), QStringLiteral("jpg")}},
            test,
            test + QList<RequiredField>{{QStringLiteral("Edit5"), QStringLiteral("发件主题不能为空!")}}};
}

// Declares an SMS dialog on the same columns the mail form uses: the sending id goes into fjyxfwq,
// where mail keeps its server, and the message text into fjzw, where mail keeps its body. Port,
// SSL, subject and attachment columns are not bound here. The text is required for saving but not
// for the balance query.
SendSettingsForm smsForm(const QString &className, const QString &bh, bool orders)
{
    const QList<RequiredField> test = {{QStringLiteral("Edit1"), QStringLiteral("发送帐号不能为空!")},
                                       {QStringLiteral("Edit2"), QStringLiteral("发送密码不能为空!")},
                                       {QStringLiteral("Edit3"), QStringLiteral("发送id不能为空!")}};
    return {className,
            bh,
            SendChannel::Sms,
            placeholders(orders),
            {{QStringLiteral("Edit1"), QStringLiteral("fjyxzh")},
             {QStringLiteral("Edit2"), kPasswordColumn},
             {QStringLiteral("Edit3"), QStringLiteral("fjyxfwq")},
             {QStringLiteral("Memo1"), QStringLiteral("fjzw")}},
            test,
            test + QList<RequiredField>{{QStringLiteral("Memo1"), QStringLiteral("短信内容不能为空!")}}};
}

// Red, the default, marks fields that the save checks require; the optional mail body passes blue
// instead. Keep the colour in step with saveChecks when a check is added or dropped.
QLabel *label(const QString &text, QWidget *parent, const char *colour = "red")
{
    auto *l = new QLabel(text, parent);
    l->setStyleSheet(QStringLiteral("color: %1;").arg(QLatin1String(colour)));
    return l;
}

// The object name is what findChild looks up later, so a name that differs from the declaration
// makes the field read as empty and its required check fail.
QLineEdit *edit(const char *name, QWidget *parent, bool password = false)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    if (password)
        qv::passwordBox(e);
    return e;
}

QCheckBox *checkBox(const char *name, const QString &caption, QWidget *parent)
{
    auto *c = new QCheckBox(caption, parent);
    c->setObjectName(QLatin1String(name));
    return c;
}

QToolButton *button(const char *name, const QString &caption, QWidget *parent)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(QLatin1String(name));
    b->setText(caption);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    return b;
}

QGroupBox *group(const char *name, const QString &title, QWidget *parent)
{
    auto *g = new QGroupBox(title, parent);
    g->setObjectName(QLatin1String(name));
    return g;
}

} // namespace

// Finds the declaration whose settings key equals bh, or returns nullptr. The list is a
// function-local static built on the first call, so the returned pointer stays valid for later
// use.
const SendSettingsForm *sendSettingsForm(const QString &bh)
{
    static const QList<SendSettingsForm> forms = {
        mailForm(QStringLiteral("Tsp_cgddgl_fyj_sz_frm"), kOrderMailKey, true),
        mailForm(QStringLiteral("Tsp_xschgl_fyj_sz_frm"), kShipmentMailKey, false),
        smsForm(QStringLiteral("Tsp_cgddgl_fdx_sz_frm"), kOrderSmsKey, true),
        smsForm(QStringLiteral("Tsp_xschgl_fdx_sz_frm"), kShipmentSmsKey, false),
    };
    for (const SendSettingsForm &f : forms)
        if (f.bh == bh)
            return &f;
    return nullptr;
}

// Creates the grid and the two bottom buttons before calling a builder, because the builder ends
// in arrange, which places them. Values are not loaded here; FormShow does that.
SendSettingsDialog::SendSettingsDialog(const SendSettingsForm &form, QWidget *parent)
    : QDialog(parent), m_form(form)
{
    qv::setDialogBorder(this, qv::DialogBorder::Fixed);
    // Drops the leading "T" of the class name: "Tsp_cgddgl_fyj_sz_frm" becomes
    // "sp_cgddgl_fyj_sz_frm".
    setObjectName(form.className.mid(1));
    setWindowTitle(QStringLiteral("设置"));

    ClientDataSet1.addField(QStringLiteral("mc"), FieldType::String, QStringLiteral("参数名称"), 50);
    ClientDataSet1.createDataset();
    DBGridEh1 = new DataGrid(this);
    DBGridEh1->setObjectName(QStringLiteral("DBGridEh1"));
    DBGridEh1->addColumn(QStringLiteral("mc"), QStringLiteral("参数名称"), 160);
    DBGridEh1->setDataset(&ClientDataSet1);
    DBGridEh1->setReadOnly(true);
    DBGridEh1->setAllowInsert(false);

    SpeedButton1 = button("SpeedButton1", QStringLiteral("确定&Y"), this);
    SpeedButton2 = button("SpeedButton2", QStringLiteral("退出&Q"), this);
    if (form.channel == SendChannel::Mail)
        buildMail();
    else
        buildSms();
    // Used without a null test, as is SpeedButton11 below, so each builder has to create both.
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap); // both scroll bars
    Memo1->installEventFilter(this);
    // The SMS builder creates neither Edit4, Edit5 nor the check boxes, hence the null tests here
    // and in the next loop.
    for (QLineEdit *e : {Edit1, Edit2, Edit3, Edit4, Edit5})
        if (e)
            e->installEventFilter(this);
    for (QCheckBox *c : {CheckBox1, CheckBox2, CheckBox3})
        if (c)
            c->installEventFilter(this);
    connect(SpeedButton1, &QToolButton::clicked, this, [this] { SpeedButton1Click(); });
    connect(SpeedButton2, &QToolButton::clicked, this, [this] { SpeedButton2Click(); });
    connect(SpeedButton11, &QToolButton::clicked, this, [this] { SpeedButton11Click(); });
    // Ties the dialog's size to the layout's size hint, so the user cannot resize it.
    if (layout())
        layout()->setSizeConstraint(QLayout::SetFixedSize);
}

SendSettingsDialog::~SendSettingsDialog() = default;

// Puts the two channel-specific boxes on the left, the placeholder grid on the right and the
// buttons below. It installs the dialog's top-level layout, so it must run once per dialog, after
// the grid and buttons exist.
void SendSettingsDialog::arrange(QWidget *settings, QWidget *content)
{
    auto *box2 = group("GroupBox2", QStringLiteral("参数"), this);
    (new QVBoxLayout(box2))->addWidget(DBGridEh1);
    auto *left = new QVBoxLayout;
    left->addWidget(settings);
    left->addWidget(content);
    auto *columns = new QHBoxLayout;
    columns->addLayout(left);
    columns->addWidget(box2);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(SpeedButton1);
    buttons->addWidget(SpeedButton2);
    auto *main = new QVBoxLayout(this);
    main->addLayout(columns);
    main->addLayout(buttons);
}

// Builds the mail widgets inside group boxes that are children of the dialog; findChild searches
// recursively, so the nesting does not hide them. The upper edits span three columns because the
// port, the SSL box and the test button share the fourth row.
void SendSettingsDialog::buildMail()
{
    auto *box3 = group("GroupBox3", QStringLiteral("发件邮箱设置"), this);
    auto *g3 = new QGridLayout(box3);
    Edit1 = edit("Edit1", box3);
    Edit2 = edit("Edit2", box3, true);
    Edit3 = edit("Edit3", box3);
    Edit4 = edit("Edit4", box3);
    CheckBox1 = checkBox("CheckBox1", QStringLiteral("SSL连接"), box3);
    SpeedButton11 = button("SpeedButton11", QStringLiteral("连接测试"), box3);
    g3->addWidget(label(QStringLiteral("发件邮箱帐号"), box3), 0, 0);
    g3->addWidget(Edit1, 0, 1, 1, 3);
    g3->addWidget(label(QStringLiteral("发件邮箱密码"), box3), 1, 0);
    g3->addWidget(Edit2, 1, 1, 1, 3);
    g3->addWidget(label(QStringLiteral("发件邮箱服务器"), box3), 2, 0);
    g3->addWidget(Edit3, 2, 1, 1, 3);
    g3->addWidget(label(QStringLiteral("端口"), box3), 3, 0);
    g3->addWidget(Edit4, 3, 1);
    g3->addWidget(CheckBox1, 3, 2);
    g3->addWidget(SpeedButton11, 3, 3);

    auto *box1 = group("GroupBox1", QStringLiteral("发件内容"), this);
    auto *g1 = new QGridLayout(box1);
    Edit5 = edit("Edit5", box1);
    Memo1 = new QPlainTextEdit(box1);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    CheckBox2 = checkBox("CheckBox2", QStringLiteral("附件加入单据报表(excel格式)"), box1);
    CheckBox3 = checkBox("CheckBox3", QStringLiteral("附件加入单据报表(jpg格式)"), box1);
    g1->addWidget(label(QStringLiteral("发件主题"), box1), 0, 0);
    g1->addWidget(Edit5, 0, 1);
    g1->addWidget(label(QStringLiteral("发件正文"), box1, "blue"), 1, 0, Qt::AlignTop);
    g1->addWidget(Memo1, 1, 1);
    g1->addWidget(CheckBox2, 2, 1);
    g1->addWidget(CheckBox3, 3, 1);

    arrange(box3, box1);
}

// Reuses the names Edit1, Edit2, Edit3 and Memo1 with SMS meanings, which lets the shared load,
// check and save code work unchanged.
void SendSettingsDialog::buildSms()
{
    auto *box3 = group("GroupBox3", QStringLiteral("发送设置"), this);
    auto *g3 = new QGridLayout(box3);
    Edit1 = edit("Edit1", box3);
    Edit2 = edit("Edit2", box3, true);
    Edit3 = edit("Edit3", box3);
    SpeedButton11 = button("SpeedButton11", QStringLiteral("查询剩余短信条数"), box3);
    g3->addWidget(label(QStringLiteral("发送帐号"), box3), 0, 0);
    g3->addWidget(Edit1, 0, 1);
    g3->addWidget(label(QStringLiteral("发送密码"), box3), 1, 0);
    g3->addWidget(Edit2, 1, 1);
    g3->addWidget(label(QStringLiteral("发送id"), box3), 2, 0);
    g3->addWidget(Edit3, 2, 1);
    g3->addWidget(SpeedButton11, 3, 1, Qt::AlignRight);

    auto *box1 = group("GroupBox1", QStringLiteral("短信内容"), this);
    Memo1 = new QPlainTextEdit(box1);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    (new QVBoxLayout(box1))->addWidget(Memo1);

    arrange(box3, box1);
}

// Turns a widget's state into the text form that is stored. An unknown name yields an empty
// string, and a check box gives "Y" or "N", so a required check on a check box could never fail.
QString SendSettingsDialog::widgetText(const QString &name) const
{
    QWidget *w = findChild<QWidget *>(name);
    if (auto *e = qobject_cast<QLineEdit *>(w))
        return e->text();
    if (auto *m = qobject_cast<QPlainTextEdit *>(w))
        return m->toPlainText();
    if (auto *c = qobject_cast<QCheckBox *>(w))
        return c->isChecked() ? QStringLiteral("Y") : QStringLiteral("N");
    return {};
}

// Counterpart of widgetText. Any text other than "Y", including an empty one, clears a check box,
// and an unknown name does nothing.
void SendSettingsDialog::setWidgetText(const QString &name, const QString &text)
{
    QWidget *w = findChild<QWidget *>(name);
    if (auto *e = qobject_cast<QLineEdit *>(w))
        e->setText(text);
    else if (auto *m = qobject_cast<QPlainTextEdit *>(w))
        m->setPlainText(text);
    else if (auto *c = qobject_cast<QCheckBox *>(w))
        c->setChecked(text == QLatin1String("Y"));
}

// Fills the placeholder grid, then the bound widgets. Clearing the rows first keeps a repeated
// call from doubling the list.
bool SendSettingsDialog::FormShow()
{
    ClientDataSet1.removeAll();
    for (const QString &p : m_form.placeholders) {
        ClientDataSet1.append();
        ClientDataSet1.setValue(QStringLiteral("mc"), p);
        ClientDataSet1.post();
    }
    ClientDataSet1.first();
    setup_grid(DBGridEh1, QString(), QStringLiteral("cli"), true);
    add_count_footer(DBGridEh1, false);
    try {
        // The row is read before any widget is touched, so a failed read leaves the fields as they
        // were.
        const SendSettings row = read_send_settings(conn(kConnAccountSet), m_form.bh);
        for (const FieldBinding &b : m_form.bindings)
            setWidgetText(b.widget, b.column == kPasswordColumn ? row.password() : row.value(b.column));
        return true;
    } catch (const std::exception &e) {
        showInfo(qv::failureText(e, kLoadFailed), this);
        return false;
    }
}

// Stops at the first empty field in list order, shows its message and moves the focus there. With
// the server and the port both empty, the user hears about the server first and about the port on
// the next attempt.
bool SendSettingsDialog::checked(const QList<RequiredField> &checks)
{
    for (const RequiredField &c : checks) {
        if (!widgetText(c.widget).isEmpty())
            continue;
        showInfo(c.message, this);
        if (QWidget *w = findChild<QWidget *>(c.widget))
            w->setFocus();
        return false;
    }
    return true;
}

void SendSettingsDialog::SpeedButton11Click()
{
    if (!checked(m_form.testChecks))
        return;
    // The network call waits on a worker thread while events flow: the
    // buttons stay off so that nothing starts a second call meanwhile.
    setProperty("busy", true);
    // Disabled buttons do not stop the keyboard: Enter in a field calls SpeedButton1Click directly
    // and Escape reaches reject(). Both therefore test "busy" themselves.
    for (QToolButton *b : {SpeedButton1, SpeedButton2, SpeedButton11})
        b->setEnabled(false);
    if (m_form.channel == SendChannel::Mail)
        testMailbox();
    else
        queryBalance();
    for (QToolButton *b : {SpeedButton1, SpeedButton2, SpeedButton11})
        b->setEnabled(true);
    setProperty("busy", false);
}

// Tries the typed values without saving them. The port and account pass through smtp_port and
// smtp_user_name first, and the SSL tick is passed as "Y" or "N", the same form in which it is
// stored.
void SendSettingsDialog::testMailbox()
{
    const bool ok = mail_connect(Edit3->text(), smtp_port(Edit4->text()),
                                 CheckBox1->isChecked() ? QStringLiteral("Y") : QStringLiteral("N"),
                                 smtp_user_name(Edit1->text()), Edit2->text());
    showInfo(ok ? kConnected : kConnectFailed, this);
}

// Tells two kinds of failure apart: a failed reply gets a fixed message, while a failed request
// gets a text built from the reply by sms_failure_text.
void SendSettingsDialog::queryBalance()
{
    const SmsReply reply = sms_query_balance(Edit1->text(), Edit2->text(), Edit3->text());
    switch (reply.status) {
    case SmsReply::Good:
        showInfo(kBalance + reply.balance, this);
        break;
    case SmsReply::FailedReply:
        showInfo(kBalanceFailed, this);
        break;
    case SmsReply::FailedRequest:
        showInfo(sms_failure_text(kRequestFailed, reply), this);
        break;
    }
}

// Saves and closes, returning true only after the commit. When a check or the write fails, the
// dialog stays open with the typed values intact, so the user can correct them and try again.
bool SendSettingsDialog::SpeedButton1Click()
{
    if (property("busy").toBool() || !checked(m_form.saveChecks))
        return false;
    // Starts from a fresh row and sets just the bound columns; the channel is handed to
    // write_send_settings along with it. In the mail form, a port of "465" and a ticked SSL box
    // give dk = "465" and ssl = "Y".
    SendSettings row;
    row.bh = m_form.bh;
    for (const FieldBinding &b : m_form.bindings) {
        if (b.column == kPasswordColumn)
            row.setPassword(widgetText(b.widget));
        else
            row.setValue(b.column, widgetText(b.widget));
    }
    try {
        // Throwing sends a missing connection through the same catch as a failed write, so both
        // are reported with the save-failure text.
        if (!ensureConnected(kConnAccountSet))
            throw std::runtime_error("no connection");
        QSqlDatabase db = conn(kConnAccountSet);
        Transaction t(db);
        write_send_settings(db, row, m_form.channel);
        t.commit();
    } catch (const std::exception &e) {
        showInfo(qv::failureText(e, kSaveFailed), this);
        return false;
    }
    showInfo(kSaved, this);
    accept();
    return true;
}

void SendSettingsDialog::SpeedButton2Click() { reject(); }

// Refuses to close during a network call, whose code still uses this dialog's widgets when it
// returns. Escape and the window's close button also arrive here through QDialog, so the one test
// covers them and the exit button.
void SendSettingsDialog::reject()
{
    if (!property("busy").toBool())
        QDialog::reject();
}

// Gives Enter and Escape their meaning by widget. In the memo, Enter falls through and starts a
// new line, while Escape closes the dialog. In the edits and check boxes, Enter saves, and Escape
// goes on to QDialog. Returning true consumes the key, so it is not handled a second time.
bool SendSettingsDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (watched == Memo1) {
            if (key == Qt::Key_Escape) {
                reject();
                return true;
            }
        } else if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            SpeedButton1Click();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Runs the dialog for one settings key and returns the result of showModal. An unknown key returns
// Rejected without opening a window.
int open_send_settings(const QString &bh, QWidget *parent)
{
    const SendSettingsForm *form = sendSettingsForm(bh);
    if (!form)
        return QDialog::Rejected;
    SendSettingsDialog dialog(*form, parent);
    // The result is not used: after a failed load the user has seen the message and the dialog
    // still opens.
    dialog.FormShow();
    return showModal(&dialog);
}

} // namespace qv::messaging
