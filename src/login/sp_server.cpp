/*
 * Builds the window in which the operator picks a database server, and hands that choice to
 * connectMaster. Page one covers this computer, automatically or by hand; page two covers another
 * one. Each time the program shows the window, showEvent runs FormShow, which refills the server
 * list and preselects the page and mode from the stored connection. SpeedButton1Click checks the
 * boxes, puts them into a ServerChoice and, when the connection succeeds, stores it and opens the
 * account set window. The shared value qd tells closeEvent whether the window closes after such a
 * success or because the operator gave up.
 */
#include "login/sp_server.h"
#include "platform/ui/child_links.h"

#include "login/connection.h"
#include "login/login_flow.h"
#include "platform/core/messages.h"
#include "platform/core/paths.h"
#include "scrambler/sp_public_cndj.h"
#include "shell/query_helpers.h"
#include "shell/sp_public_unit.h"
#include "platform/ui/bare_dialog.h"
#include "platform/ui/password_box.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFile>
#include <QFontMetrics>
#include <QFormLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTextDocument>
#include <QVBoxLayout>

// Cleared by the destructor. The window deletes itself on closing, so code that uses this pointer
// has to expect null.
Tsp_server_frm *sp_server_frm = nullptr;

using namespace qv::login;

namespace {

// Used twice: as the first content of Edit20, and again when unticking CheckBox1 drops the stored
// settings.
const QString kDefaultLogin = QStringLiteral("postgres");
// the login of the database another computer's automatic mode made
const QString kOtherComputerLogin = kLocalInstanceNetworkUser;
// Shown when a stored value is absent and also when the stored connection belongs to a different
// mode than the box that was ticked.
const QString kMsgNoLastSettings = QStringLiteral("没有上次设置,请手动输入!");
const QString kMsgFirstRun = QStringLiteral("本软件要存数据在电脑上,如遇到有杀毒软件提醒,请放心使用,允许通过!");

// Makes a named line edit. With `password` set it also goes through qv::passwordBox. The caller
// still has to put it into a layout.
QLineEdit *lineEdit(QWidget *parent, const char *name, bool password = false)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    if (password)
        qv::passwordBox(e);
    return e;
}

// Makes a read-only text block with a fixed height. `rows` is the number of lines on the screen,
// not the number of strings in `lines`, so a caller whose strings wrap has to pass more.
QPlainTextEdit *note(QWidget *parent, const char *name, const QStringList &lines, int rows)
{
    auto *m = new QPlainTextEdit(parent);
    m->setObjectName(QLatin1String(name));
    m->setReadOnly(true);
    m->setPlainText(lines.join(QLatin1Char('\n')));
    // as tall as its `rows` lines on the screen (the long ones wrap): the
    // window has a fixed size, the note shows whole without scrolling; a
    // line is as tall as the font its characters are drawn in
    const int margin = int(m->document()->documentMargin());
    // Measures the joined text as well as the font, because characters missing from the widget's
    // font may be drawn in a taller one. The larger of the two heights counts.
    const int line = qMax(m->fontMetrics().lineSpacing(), m->fontMetrics().boundingRect(lines.join(QString())).height());
    // Half a line is added as slack, and frame and margin count twice, for top and bottom. With 4
    // rows, a line of 16, a frame of 1 and a margin of 4 this gives 64 + 8 + 10 = 82 pixels.
    m->setFixedHeight(rows * line + line / 2 + 2 * (m->frameWidth() + margin));
    return m;
}

// Plain text of a stored scrambled password; a damaged value cannot log in.
bool unscramble(const QString &stored, QString *plain)
{
    // Only a ScrambleError becomes false; other exceptions pass through. On failure `*plain` keeps
    // its old value, because decrypt throws before the assignment. The caller must therefore look
    // at the result before it uses the text.
    try {
        *plain = Tsp_public_cndj_frm().decrypt(stored);
        return true;
    } catch (const ScrambleError &) {
        return false;
    }
}

} // namespace

// Builds both pages and the button row, then makes the connections. No stored settings are read
// here; that waits for FormShow, so that a window shown again starts from the current ones.
Tsp_server_frm::Tsp_server_frm(QWidget *parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("sp_server_frm"));
    setWindowTitle(QStringLiteral("连接数据库"));
    // a dialog's fixed border with the close box: neither minimised (with the
    // main window still hidden nothing would bring it back) nor resized
    qv::setDialogBorder(this, qv::DialogBorder::Fixed);
    // close() leads to deletion, so each opening needs a new object, and nothing typed here
    // outlives the window except what storeConnection wrote.
    setAttribute(Qt::WA_DeleteOnClose);

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));

    TabSheet1 = new QWidget;
    TabSheet1->setObjectName(QStringLiteral("TabSheet1"));
    Memo1 = note(TabSheet1, "Memo1",
                 {QStringLiteral("1、一般的用户选择自动连接,点击[连接]按钮即可。"),
                  QStringLiteral("2、手动连接用于手动配置连接本台电脑的数据库,"),
                  QStringLiteral("通过我们提供的数据库管理工具创建好数据库后,"),
                  QStringLiteral("手动输入实例名、登录名与登录名密码进行连接。")},
                 4);
    RadioButton1 = new QRadioButton(QStringLiteral("自动连接"), TabSheet1);
    RadioButton1->setObjectName(QStringLiteral("RadioButton1"));
    RadioButton2 = new QRadioButton(QStringLiteral("手动连接"), TabSheet1);
    RadioButton2->setObjectName(QStringLiteral("RadioButton2"));
    Panel4 = new QFrame(TabSheet1);
    Panel4->setObjectName(QStringLiteral("Panel4"));
    ComboBox1 = new QComboBox(Panel4);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->setEditable(true);
    // The operator may type a server that is not in the list. NoInsert keeps Enter from adding
    // that text to the entries get_server collected.
    ComboBox1->setInsertPolicy(QComboBox::NoInsert);
    ComboBox1->setMaxVisibleItems(20);
    Edit20 = lineEdit(Panel4, "Edit20");
    Edit20->setText(kDefaultLogin);
    Edit1 = lineEdit(Panel4, "Edit1", true);
    CheckBox1 = new QCheckBox(QStringLiteral("上次设置"), Panel4);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    auto *panelForm = new QFormLayout(Panel4);
    panelForm->addRow(QStringLiteral("实例名"), ComboBox1);
    panelForm->addRow(QStringLiteral("登录名"), Edit20);
    panelForm->addRow(QStringLiteral("登录名密码"), Edit1);
    panelForm->addRow(QString(), CheckBox1);
    auto *page1 = new QVBoxLayout(TabSheet1);
    page1->addWidget(Memo1);
    auto *modes = new QHBoxLayout;
    modes->addWidget(RadioButton1);
    modes->addWidget(RadioButton2);
    modes->addStretch();
    page1->addLayout(modes);
    page1->addWidget(Panel4);
    // what the other computers type to share this one's automatic database
    sharingNote = new QPlainTextEdit(TabSheet1);
    sharingNote->setObjectName(QStringLiteral("sharingNote"));
    sharingNote->setReadOnly(true);
    // the room the page has, up to ten lines: the addresses, the port and
    // the password show whole while the manual panel is hidden
    {
        const QFontMetrics fm = sharingNote->fontMetrics();
        sharingNote->setMaximumHeight(10 * fm.lineSpacing()
                                      + 2 * (sharingNote->frameWidth() + int(sharingNote->document()->documentMargin())));
    }
    page1->addWidget(sharingNote, 1);
    page1->addStretch();
    PageControl1->addTab(TabSheet1, QStringLiteral("连接本台电脑的数据库"));

    TabSheet2 = new QWidget;
    TabSheet2->setObjectName(QStringLiteral("TabSheet2"));
    // Five strings but seven rows: the extra two leave room for the long ones to wrap. Port and
    // login name come from the constants of the automatic instance, so the text follows them when
    // they change.
    Memo2 = note(TabSheet2, "Memo2",
                 {QStringLiteral("连接其它电脑的数据库,可以让多台电脑共用一套数据。"),
                  QStringLiteral("请输入那台电脑的ip地址或域名、端口号、登录名与登录名密码进行连接。"),
                  QStringLiteral("本软件在那台电脑上自动创建的数据库,端口号一般为%1,登录名为%2,")
                      .arg(kLocalInstancePort)
                      .arg(kLocalInstanceNetworkUser),
                  QStringLiteral("端口号与登录名密码在那台电脑第一次自动连接时显示,"),
                  QStringLiteral("登录名密码保存在那台电脑数据文件夹的sa_password.txt中。")},
                 7);
    Edit2 = lineEdit(TabSheet2, "Edit2");
    Edit3 = lineEdit(TabSheet2, "Edit3");
    Edit21 = lineEdit(TabSheet2, "Edit21");
    Edit21->setText(kOtherComputerLogin);
    Edit4 = lineEdit(TabSheet2, "Edit4", true);
    CheckBox2 = new QCheckBox(QStringLiteral("上次设置"), TabSheet2);
    CheckBox2->setObjectName(QStringLiteral("CheckBox2"));
    auto *page2 = new QVBoxLayout(TabSheet2);
    page2->addWidget(Memo2);
    auto *form2 = new QFormLayout;
    form2->addRow(QStringLiteral("ip地址或域名"), Edit2);
    form2->addRow(QStringLiteral("端口号"), Edit3);
    form2->addRow(QStringLiteral("登录名"), Edit21);
    form2->addRow(QStringLiteral("登录名密码"), Edit4);
    form2->addRow(QString(), CheckBox2);
    page2->addLayout(form2);
    page2->addStretch();
    PageControl1->addTab(TabSheet2, QStringLiteral("连接其它电脑的数据库"));

    SpeedButton1 = new QPushButton(QStringLiteral("连接&O"), this);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton2 = new QPushButton(QStringLiteral("退出&Q"), this);
    SpeedButton2->setObjectName(QStringLiteral("SpeedButton2"));
    SpeedButton_help = new QPushButton(QStringLiteral("帮助&K"), this);
    SpeedButton_help->setObjectName(QStringLiteral("SpeedButton_help"));
    for (QPushButton *b : {SpeedButton1, SpeedButton2, SpeedButton_help})
        b->setAutoDefault(false);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(SpeedButton1);
    buttons->addWidget(SpeedButton2);
    buttons->addWidget(SpeedButton_help);

    auto *top = new QVBoxLayout(this);
    top->addWidget(PageControl1);
    top->addLayout(buttons);

    connect(SpeedButton1, &QPushButton::clicked, this, &Tsp_server_frm::SpeedButton1Click);
    connect(SpeedButton2, &QPushButton::clicked, this, &Tsp_server_frm::SpeedButton2Click);
    connect(SpeedButton_help, &QPushButton::clicked, this, &Tsp_server_frm::SpeedButton_helpClick);
    // The radio buttons and check boxes are connected by clicked, which setChecked does not emit.
    // Code can therefore change a tick without running the handler: FormShow has to call
    // RadioButton1Click itself, and CheckBox1Click can untick its own box without being entered
    // again.
    connect(RadioButton1, &QRadioButton::clicked, this, &Tsp_server_frm::RadioButton1Click);
    connect(RadioButton2, &QRadioButton::clicked, this, &Tsp_server_frm::RadioButton2Click);
    connect(CheckBox1, &QCheckBox::clicked, this, &Tsp_server_frm::CheckBox1Click);
    connect(CheckBox2, &QCheckBox::clicked, this, &Tsp_server_frm::CheckBox2Click);
    // Fires for page changes made by the operator and by FormShow alike, so preselecting page two
    // also puts the focus on its first box.
    connect(PageControl1, &QTabWidget::currentChanged, this, [this](int index) {
        if (index == 1)
            TabSheet2Show();
    });

    // Enter connects, Esc closes, from every box of the window
    for (QWidget *w : std::initializer_list<QWidget *>{Memo1, RadioButton1, RadioButton2, Edit1, Edit20, CheckBox1,
                                                        ComboBox1, Edit2, Edit3, Edit21, Edit4, CheckBox2})
        w->installEventFilter(this);
    // The line edit inside the combo box is an object of its own; a filter on the box does not see
    // events delivered to the line edit.
    ComboBox1->lineEdit()->installEventFilter(this);
    resize(460, 360);
}

// The pointer is cleared only while it still names this window, so a newer window registered in
// the meantime keeps its place.
Tsp_server_frm::~Tsp_server_frm()
{
    qv::cutChildLinks(this); // its children's handlers end first (docs/window-rules.md)
    if (sp_server_frm == this)
        sp_server_frm = nullptr;
}

void Tsp_server_frm::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Spontaneous show events come from the window system, for example when a window is restored.
    // Running FormShow for them would throw away the mode and server the operator had already
    // chosen.
    if (!event->spontaneous())
        FormShow();
}

// Starts from page one in automatic mode, then moves to the stored mode if there is one. A stored
// mode that is neither manual nor other computer leaves the automatic choice standing.
void Tsp_server_frm::FormShow()
{
    get_server();
    showSharing();
    PageControl1->setCurrentIndex(0);
    RadioButton1->setChecked(true);
    RadioButton1Click();
    RadioButton1->setFocus();
    const StoredConnection stored = readStoredConnection();
    if (stored.has(kRegShowing)) {
        if (stored.dlfs == kModeManualLocal) {
            RadioButton2->setChecked(true);
            // Shows the panel directly instead of through RadioButton2Click, which would also move
            // the focus into one of its boxes.
            Panel4->setVisible(true);
        } else if (stored.dlfs == kModeOtherComputer) {
            PageControl1->setCurrentIndex(1);
        }
    }
}

void Tsp_server_frm::get_server()
{
    // the database servers of this computer: the program's own instance (by
    // its socket), the standard server, the servers running here (by their
    // sockets), and the one this computer used last time in this mode: by
    // name, or by its socket while an accepted user serves it (as those
    // found running), never a list
    ComboBox1->clear();
    ComboBox1->setEditText(QString());
    QStringList items{localInstanceSocket(), QStringLiteral("localhost")};
    const StoredConnection stored = readStoredConnection();
    QStringList more = serverSockets();
    // The last server is offered only if it was stored by the manual mode and serverNameRefusal
    // has no objection to its name. A server stored for another computer thus never turns up in
    // the list of this one.
    if (const QString last = stored.dataSource.trimmed();
        stored.dlfs == kModeManualLocal && serverNameRefusal(stored.dlfs, last, stored.dkh).isEmpty()) {
        QString host;
        int port = 0;
        serverAddress(last, stored.dkh, &host, &port);
        if (passesTheNetwork(host) || acceptedSocket(host, port))
            more << last;
    }
    // Skips empty names and repeats. If the last server was "localhost", for instance, it is
    // already the second entry and is not added again.
    for (const QString &item : std::as_const(more))
        if (!item.isEmpty() && !items.contains(item))
            items << item;
    ComboBox1->addItems(items);
    // Adding entries to an empty combo box selects the first, which would also fill the edit text.
    // This line settles the text afterwards; as the list starts with two entries, it ends up blank
    // and the operator has to choose.
    ComboBox1->setEditText(items.size() == 1 ? items.first() : QString());
}

void Tsp_server_frm::showSharing()
{
    // The qualified name is needed: inside the class, plain sharingNote is the text widget, which
    // hides the function. An empty text hides the widget.
    const QString note = qv::login::sharingNote();
    sharingNote->setVisible(!note.isEmpty());
    sharingNote->setPlainText(note);
}

void Tsp_server_frm::RadioButton1Click() { Panel4->setVisible(false); }

// Puts the focus on what is still to be filled in: the server if none is chosen, otherwise the
// password, since the login name starts with a default.
void Tsp_server_frm::RadioButton2Click()
{
    Panel4->setVisible(true);
    if (ComboBox1->currentText().isEmpty())
        ComboBox1->setFocus();
    else
        Edit1->setFocus();
}

void Tsp_server_frm::TabSheet2Show() { Edit2->setFocus(); }

void Tsp_server_frm::CheckBox1Click()
{
    if (CheckBox1->isChecked()) {
        const StoredConnection s = readStoredConnection();
        // Every value must be present and the mode must match before a box is touched, so a
        // refused tick leaves what the operator typed unchanged.
        if (!s.has(kRegDataSource) || !s.has(kRegLogin) || !s.has(kRegPassword) || !s.has(kRegMode)
            || s.dlfs != kModeManualLocal) {
            qv::showInfo(kMsgNoLastSettings, this);
            CheckBox1->setChecked(false);
            return;
        }
        ComboBox1->setEditText(s.dataSource);
        Edit20->setText(s.dlm);
        Edit1->setText(s.password); // the scrambled form; connecting unscrambles it
        // Locks the boxes because Edit1 now holds scrambled text, which would no longer unscramble
        // properly after an edit. The disabled state also marks the stored settings as loaded; the
        // branch below tests it before it empties the boxes.
        for (QWidget *w : std::initializer_list<QWidget *>{ComboBox1, Edit20, Edit1})
            w->setEnabled(false);
    } else if (!Edit1->isEnabled()) {
        ComboBox1->setEditText(QString());
        Edit20->setText(kDefaultLogin);
        Edit1->clear();
        for (QWidget *w : std::initializer_list<QWidget *>{ComboBox1, Edit20, Edit1})
            w->setEnabled(true);
        ComboBox1->setFocus();
    }
}

// Works like CheckBox1Click for page two, but also requires a stored port. Unticking brings back
// the preset login name and empties the other three boxes.
void Tsp_server_frm::CheckBox2Click()
{
    if (CheckBox2->isChecked()) {
        const StoredConnection s = readStoredConnection();
        if (!s.has(kRegPort) || !s.has(kRegDataSource) || !s.has(kRegLogin) || !s.has(kRegPassword)
            || !s.has(kRegMode) || s.dlfs != kModeOtherComputer) {
            qv::showInfo(kMsgNoLastSettings, this);
            CheckBox2->setChecked(false);
            return;
        }
        Edit2->setText(s.dataSource);
        Edit3->setText(s.dkh);
        Edit21->setText(s.dlm);
        Edit4->setText(s.password);
        for (QWidget *w : std::initializer_list<QWidget *>{Edit2, Edit3, Edit21, Edit4})
            w->setEnabled(false);
    } else if (!Edit4->isEnabled()) {
        Edit2->clear();
        Edit3->clear();
        Edit4->clear();
        Edit21->setText(kOtherComputerLogin);
        for (QWidget *w : std::initializer_list<QWidget *>{Edit2, Edit3, Edit21, Edit4})
            w->setEnabled(true);
        Edit2->setFocus();
    }
}

// Runs in stages: collect and check the input, connect, then store and move on. Each failure
// returns with the window still open and the boxes filled, so the operator can correct them and
// try again.
void Tsp_server_frm::SpeedButton1Click()
{
    ServerChoice choice;
    QString failure; // the mode's message when a stored password cannot be read
    if (PageControl1->currentIndex() == 0) {
        // Shown at each attempt from page one for as long as user.txt is absent from the data
        // folder. It informs but does not stop the connection.
        if (!QFile::exists(qv::dataFile(QStringLiteral("user.txt"))))
            qv::showInfo(kMsgFirstRun, this);
        if (RadioButton1->isChecked()) {
            choice.mode = kModeAutomatic;
        } else {
            ComboBox1->setEditText(ComboBox1->currentText().trimmed());
            Edit20->setText(Edit20->text().trimmed());
            if (ComboBox1->currentText().isEmpty()) {
                qv::showInfo(QStringLiteral("实例名不能为空!"), this);
                ComboBox1->setFocus();
                return;
            }
            if (Edit20->text().isEmpty()) {
                qv::showInfo(QStringLiteral("登录名不能为空!"), this);
                Edit20->setFocus();
                return;
            }
            choice.mode = kModeManualLocal;
            choice.server = ComboBox1->currentText();
            choice.login = Edit20->text();
            // Taken as typed: unlike server and login name, the password is neither trimmed nor
            // required. With CheckBox1 ticked this is the scrambled form, which the next step
            // replaces.
            choice.password = Edit1->text();
            if (CheckBox1->isChecked()) {
                if (!unscramble(Edit1->text(), &choice.password))
                    failure = kMsgManualFailed;
                // the server the stored connection accepted, and no other
                choice.serverUser = readStoredConnection().serverUser;
            }
        }
    } else {
        for (QLineEdit *e : {Edit2, Edit3, Edit21})
            e->setText(e->text().trimmed());
        const std::pair<QLineEdit *, QString> required[] = {{Edit2, QStringLiteral("ip地址或域名不能为空!")},
                                                            {Edit3, QStringLiteral("端口号不能为空!")},
                                                            {Edit21, QStringLiteral("登录名不能为空!")}};
        // Reports the first empty box in the order of the form and stops there. An address with a
        // port of two blanks, trimmed to nothing above, gives the port message and puts the focus
        // on Edit3.
        for (const auto &[edit, text] : required) {
            if (edit->text().isEmpty()) {
                qv::showInfo(text, this);
                edit->setFocus();
                return;
            }
        }
        choice.mode = kModeOtherComputer;
        choice.server = Edit2->text();
        choice.port = Edit3->text();
        choice.login = Edit21->text();
        choice.password = Edit4->text();
        if (CheckBox2->isChecked() && !unscramble(Edit4->text(), &choice.password))
            failure = kMsgOtherFailed;
    }
    // Must come before connectMaster: when unscrambling failed, choice.password still holds the
    // scrambled text, which would be sent as the password.
    if (!failure.isEmpty()) {
        qv::showInfo(failure, this);
        return;
    }
    choice.thisComputerIsServer = RadioButton1->isChecked();

    const MasterConnection result = connectMaster(choice, [this](const QString &text) { qv::showInfo(text, this); });
    // the one time the operator hears what other computers type: this window
    // is not shown again once the connection is stored; and once more when
    // the instance had to leave the port they dial
    if (result.created || result.movedFrom)
        qv::showInfo(qv::login::sharingNote(true, result.movedFrom), this);
    if (!result.outcome.ok) {
        qv::showInfo(result.outcome.message, this);
        return;
    }
    // Uses the server connectMaster returned, not the text of the box; the same value is stored
    // for the next start.
    cur_server = result.server;
    storeConnection(result.server, choice.mode);
    // Has to be set before close(), since closeEvent reads it. Without it, closing after a success
    // would be handled like giving up, and could end the program.
    qd = QStringLiteral("Y");
    showAccountSetWindow();
    close();
}

void Tsp_server_frm::SpeedButton2Click() { close(); }

void Tsp_server_frm::SpeedButton_helpClick()
{
    qv::openHelpTopic(QStringLiteral("软件介绍\\连接数据库"));
}

// The close is always accepted. Without a success the operator goes back to the account sets if
// the window was opened from there; otherwise the program ends, provided an endProgram handler is
// set.
void Tsp_server_frm::closeEvent(QCloseEvent *event)
{
    event->accept();
    if (qd == QLatin1String("Y"))
        return;
    if (fh == kOpenedFromAccountSets)
        showAccountSetWindow();
    else if (flow().endProgram)
        flow().endProgram();
}

// Returning true swallows the key, so the box does not handle it as well. Keys other than Esc and
// Enter go on to their box as usual.
bool Tsp_server_frm::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent *>(event)->key();
    if (key == Qt::Key_Escape) {
        close();
        return true;
    }
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        // Enter picks from the open list of the instance box instead of connecting
        if ((watched == ComboBox1 || watched == ComboBox1->lineEdit()) && ComboBox1->view()->isVisible())
            return false;
        SpeedButton1Click();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}
