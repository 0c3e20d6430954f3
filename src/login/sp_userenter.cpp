/*
 * Runs the operator login, from choosing the first window at program start to handing over to the
 * main window. choose_first_window tries the stored connection and ends in the connection, account
 * set or login window. Each showing of the login window runs FormShow, which checks the database
 * version and fills the company and operator fields; SpeedButton1Click then checks the input,
 * loads the login's shared state and writes the log entry. The flag q_d links this to closing:
 * while it is not "Y", closing the window calls the endProgram hook. Database work runs under a
 * lock limit, so a busy database leads to a message.
 */
#include "login/sp_userenter.h"

#include "login/account_sets.h"
#include "login/connection.h"
#include "login/login_flow.h"
#include "login/login_state.h"
#include "login/system_names.h"
#include "platform/core/codecs.h"
#include "platform/core/messages.h"
#include "platform/core/password.h"
#include "platform/core/paths.h"
#include "platform/core/phase_clock.h"
#include "platform/db/db.h"
#include "platform/db/lock_wait.h"
#include "platform/db/text_lengths.h"
#include "platform/ui/bare_dialog.h"
#include "platform/ui/combo_drop_down.h"
#include "shell/login_context.h"
#include "shell/program_picture.h"
#include "shell/sp_main.h"
#include "shell/sp_public_unit.h"
#include "shell/sp_rights.h"
#include "platform/ui/password_box.h"

#include <QAbstractItemView>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateTime>
#include <QFile>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHostInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QNetworkInterface>
#include <QPushButton>
#include <QSaveFile>
#include <QVBoxLayout>

#include <optional>

// Set by showLoginWindow and cleared by the destructor, so a non-null value means the window
// object still exists.
Tsp_userenter_frm *sp_userenter_frm = nullptr;
// Counts wrong passwords across clicks. FormShow sets it back to 0 once the version check has
// passed, and SpeedButton1Click closes the window when it reaches 3.
int login_failures = 0;

using namespace qv::login;

namespace {

// The statements of the login window, in one place.
const QString kSqlVersion = QStringLiteral("select id, xtmc, xtbb from sp_xtbb order by id limit 1");
// The id comes from the row kSqlVersion has just read, so only that row is marked.
const QString kSqlMarkVersion = QStringLiteral("update sp_xtbb set xtbb = :xtbb where id = :id");
const QString kSqlCompanies = QStringLiteral("select gsmc, lxdh from sp_gsxxb order by gsmc");
// Two workstations opening a new account set at once add the company once.
const QString kSqlFirstCompany =
    QStringLiteral("insert into sp_gsxxb (gsmc) values (:gsmc) on conflict (gsmc) do nothing");
// SpeedButton1Click reads this row by position: 0 number, 1 name, 2 password hash, 3 rights, 4
// server clock. A column added or moved here must be matched there.
const QString kSqlOperator =
    QStringLiteral("select czybh, czyxm, czymm, czyqx, clock_timestamp()::timestamp(3) from sp_czyb"
                   " where czybh = :czybh limit 1");
// Read by position into Tsp_gsxx, so the column order must stay in step with the initializer in
// SpeedButton1Click.
const QString kSqlCompany =
    QStringLiteral("select gsmc, gsdz, lxdh, gscz from sp_gsxxb where gsmc = :gsmc order by id limit 1");
const QString kSqlLogLogin = QStringLiteral(
    "insert into sp_czrzb (czybh, czyxm, nrms, jsjmc, ipdz) values (:czybh, :czyxm, :nrms, :jsjmc, :ipdz)");

// The tables the statements above take when the window opens, and at 确定
// (with what the shared loads read, and the upgrade's cut texts the
// administrator is told of).
const qv::TableNeeds kOpeningTables{{}, {QStringLiteral("sp_xtbb"), QStringLiteral("sp_gsxxb")}};
// Joins the login's own tables with those the shared loads read. sp_czrzb stands in the second
// group, as the log step inserts into it; both opening tables stand in that same group and are
// also written, by checkVersion and fillCompanies.
qv::TableNeeds loginTables()
{
    qv::TableNeeds t{{QStringLiteral("sp_czyb"), QStringLiteral("sp_gsxxb")},
                     {QStringLiteral("sp_czrzb"), QStringLiteral("qv_text_overflow")}};
    t.reads << kLoginStateTables.reads;
    return t;
}

// Gives the address stored in the operation log: the first IPv4 address that is not loopback, in
// the order the system lists them. On a computer with several adapters that order decides which
// one is logged; with no network the result is 127.0.0.1.
QString localAddress()
{
    const QList<QHostAddress> all = QNetworkInterface::allAddresses();
    for (const QHostAddress &a : all)
        if (a.protocol() == QAbstractSocket::IPv4Protocol && !a.isLoopback())
            return a.toString();
    return QStringLiteral("127.0.0.1");
}

// QSqlDatabase is a handle, so the returned copy works on the same named connection. Lock limits
// set through one copy therefore cover statements run through another.
QSqlDatabase accountSet() { return qv::conn(qv::kConnAccountSet); }

} // namespace

// A replaceable hook: SpeedButton1Click calls whatever is stored here and skips an empty function.
// The default does nothing when no main window exists.
std::function<void()> Tsp_userenter_frm::showMainWindow = [] {
    if (sp_main_frm)
        sp_main_frm->showMaximized();
};

// FormShow reads this file to prefill the operator number, and a login writes it; both must use
// the same path and the GBK encoding.
QString Tsp_userenter_frm::userFile() { return qv::dataFile(QStringLiteral("user.txt")); }

Tsp_userenter_frm::Tsp_userenter_frm(QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("sp_userenter_frm"));
    setWindowTitle(QStringLiteral("操作员登录"));
    setFixedSize(450, 245);
    qv::setDialogBorder(this, qv::DialogBorder::CloseOnly); // single border, the window menu only
    // the background picture, stretched over the whole window behind its boxes
    QLabel *background = qv::programPicture("Image1", QStringLiteral("images/dl_bg.png"), this);
    // rect() already has its final size because setFixedSize ran above; the picture is not resized
    // again later.
    background->setGeometry(rect());
    background->lower();

    const auto label = [this](const char *name, const QString &text) {
        auto *l = new QLabel(text, this);
        l->setObjectName(QString::fromLatin1(name));
        return l;
    };
    Label1 = label("Label1", {});
    Label1->setStyleSheet(QStringLiteral("font-weight: bold; color: green; font-size: 16pt"));
    Label5 = label("Label5", {});
    Label5->setStyleSheet(QStringLiteral("font-weight: bold; color: maroon"));
    Label4 = label("Label4", QStringLiteral("公司名称"));
    Label2 = label("Label2", QStringLiteral("操作员编号"));
    Label7 = label("Label7", QStringLiteral("(00000代表管理员)"));
    Label3 = label("Label3", QStringLiteral("密码"));
    Label6 = label("Label6", QStringLiteral("(默认无密码)"));

    ComboBox1 = new QComboBox(this);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->setEditable(true);
    ComboBox1->setInsertPolicy(QComboBox::NoInsert);
    qv::dropDownOnTyping(ComboBox1, ComboBox1->maxVisibleItems()); // the toolkit's height
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    password_EDT = new QLineEdit(this);
    password_EDT->setObjectName(QStringLiteral("password_EDT"));
    qv::passwordBox(password_EDT);

    SpeedButton1 = new QPushButton(QStringLiteral("确定&Y"), this);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton3 = new QPushButton(QStringLiteral("退出&Q"), this);
    SpeedButton3->setObjectName(QStringLiteral("SpeedButton3"));
    SpeedButton2 = new QPushButton(QStringLiteral("连接其它服务器&F"), this);
    SpeedButton2->setObjectName(QStringLiteral("SpeedButton2"));
    SpeedButton2->hide();

    auto *grid = new QGridLayout;
    grid->addWidget(Label4, 0, 0);
    grid->addWidget(ComboBox1, 0, 1, 1, 2);
    grid->addWidget(Label2, 1, 0);
    grid->addWidget(Edit1, 1, 1);
    grid->addWidget(Label7, 1, 2);
    grid->addWidget(Label3, 2, 0);
    grid->addWidget(password_EDT, 2, 1);
    grid->addWidget(Label6, 2, 2);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(SpeedButton2);
    buttons->addStretch();
    buttons->addWidget(SpeedButton1);
    buttons->addWidget(SpeedButton3);
    auto *top = new QVBoxLayout(this);
    top->addWidget(Label1, 0, Qt::AlignHCenter);
    top->addWidget(Label5, 0, Qt::AlignRight);
    top->addStretch();
    top->addLayout(grid);
    top->addStretch();
    top->addLayout(buttons);

    setTabOrder(ComboBox1, Edit1);
    setTabOrder(Edit1, password_EDT);
    // The boxes see their key presses before the window does, so Enter and Escape are caught by a
    // filter on each of the three; eventFilter holds the handling.
    for (QWidget *w : {static_cast<QWidget *>(ComboBox1), static_cast<QWidget *>(Edit1),
                       static_cast<QWidget *>(password_EDT)})
        w->installEventFilter(this);
    // The handler talks to the database and may throw. An exception must not travel through Qt's
    // signal delivery, hence the wrapper.
    connect(SpeedButton1, &QPushButton::clicked, this, [this] { guarded([this] { SpeedButton1Click(); }); });
    connect(SpeedButton3, &QPushButton::clicked, this, &Tsp_userenter_frm::SpeedButton3Click);

    FormCreate();
}

// Clears the global only when it points to this object. Without this, showLoginWindow would go on
// using a deleted window.
Tsp_userenter_frm::~Tsp_userenter_frm()
{
    if (sp_userenter_frm == this)
        sp_userenter_frm = nullptr;
}

// The last stop for exceptions from the window's event handlers: each is logged and, if the main
// window exists, passed to its general handler. Without a main window the log line is the only
// trace. Anything not derived from std::exception passes through.
void Tsp_userenter_frm::guarded(const std::function<void()> &handler)
{
    try {
        handler();
    } catch (const std::exception &e) {
        qWarning("login: %s", e.what());
        if (sp_main_frm)
            sp_main_frm->ApplicationEvents1Exception(e);
    }
}

void Tsp_userenter_frm::FormCreate()
{
    // "N" means not logged in: closing the window in this state ends the program through
    // FormCloseQuery. Only the hand-over at the end of a complete login changes it to "Y".
    q_d = QStringLiteral("N");
    // The program's own date and time formats; the system's settings stay as they are.
    set_display_formats(DisplayFormats{});
}

void Tsp_userenter_frm::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    guarded([this] { FormShow(); });
}

// Prepares the window on each showing, and again from SpeedButton1Click if the previous attempt
// met a busy database. A lock timeout sets m_openingBusy and leaves the fields empty; a wrong
// version also empties them but leaves the flag false, so a click does not repeat the reads. Other
// errors are rethrown to the caller's guarded wrapper.
void Tsp_userenter_frm::FormShow()
{
    Label1->setText(sp_main_frm ? sp_main_frm->xtzwmc : QString());
    Label5->setText(systemNames().xtbb);
    SpeedButton2->hide();

    // another connection's lock on what the window reads holds it no longer than the limit
    const auto busy = [this] {
        m_openingBusy = true;
        ComboBox1->clear();
        Edit1->clear();
        qv::showInfo(kMsgDatabaseBusy, this);
    };
    // Reset before the first check, since SpeedButton1Click looks at the flag after calling this
    // method to learn whether the repeat succeeded.
    m_openingBusy = false;
    if (!tablesFree(qv::kConnAccountSet, kOpeningTables))
        return busy();
    // The earlier table check does not keep the tables free, so a lock can still appear before
    // these statements run. The limit covers that gap, and the catch turns the timeout into the
    // same busy message.
    try {
        qv::LockLimit limit(accountSet());
        if (!checkVersion()) {
            ComboBox1->clear();
            Edit1->clear();
            qv::showInfo(kMsgWrongVersion, this);
            return;
        }
        login_failures = 0;
        fillCompanies();
    } catch (const std::exception &e) {
        if (!gaveUpOnLock(e))
            throw;
        return busy();
    }

    Edit1->clear();
    // Only the first line counts. A stored "00012\r\n" becomes "00012" once the line ends and
    // outer blanks are gone; a missing file or an empty line falls back to the administrator's
    // number.
    QFile f(userFile());
    if (f.open(QIODevice::ReadOnly)) {
        const QByteArray first = f.readLine();
        Edit1->setText(qv::fromGbk(first).remove(QLatin1Char('\n')).remove(QLatin1Char('\r')));
    }
    Edit1->setText(Edit1->text().trimmed());
    if (Edit1->text().isEmpty())
        Edit1->setText(kAdminOperator);
    // Company and operator are normally prefilled by now, which leaves the password to type.
    password_EDT->setFocus();
}

// A database restored from the shipped scripts carries this system's version;
// its first login marks it with "S", and from then on only "<version>S" passes.
bool Tsp_userenter_frm::checkVersion()
{
    try {
        const SystemNames &names = systemNames();
        QSqlDatabase db = accountSet();
        QSqlQuery q = qv::exec(db, kSqlVersion);
        if (!q.next())
            return false;
        const QString xtmc = q.value(1).toString();
        QString xtbb = q.value(2).toString();
        if (xtmc == names.xtmc && xtbb == names.xtbb) {
            // The local copy is changed along with the row, because the final comparison expects
            // the form with "S" on the first login too.
            xtbb = names.xtbb + QLatin1Char('S');
            qv::exec(db, kSqlMarkVersion, {{"xtbb", xtbb}, {"id", q.value(0)}});
        }
        return xtmc == names.xtmc && xtbb == names.xtbb + QLatin1Char('S');
    } catch (const std::exception &e) {
        if (gaveUpOnLock(e))
            throw; // the database is busy, not of another version
        qWarning("login: version check: %s", e.what());
        return false;
    }
}

// Lists the companies by name and selects the first. An empty table first gets the default
// company, so a new account set can be logged into at once.
void Tsp_userenter_frm::fillCompanies()
{
    ComboBox1->clear();
    QSqlDatabase db = accountSet();
    const auto read = [&db] {
        QStringList names;
        QSqlQuery q = qv::exec(db, kSqlCompanies);
        while (q.next())
            names << q.value(0).toString();
        return names;
    };
    QStringList names = read();
    if (names.isEmpty()) {
        // The list is read again instead of adding the name by hand: if another workstation
        // inserted first, this insert does nothing and the second read still finds the row. The
        // conflict clause needs a unique index on gsmc.
        qv::exec(db, kSqlFirstCompany, {{"gsmc", kFirstCompany}});
        names = read();
    }
    ComboBox1->addItems(names);
    if (!names.isEmpty())
        ComboBox1->setCurrentIndex(0);
}

void Tsp_userenter_frm::fail(QWidget *focus, const QString &message)
{
    qv::showInfo(message, this);
    if (focus)
        focus->setFocus();
}

// Runs the login as a fixed sequence in which a failed step returns early, leaving the window open
// and q_d at "N" so that the operator can try again. The exception is the third wrong password,
// which closes the window. Writing the last operator's file, reading the cut texts and showing the
// status are not allowed to stop a login by their outcome.
void Tsp_userenter_frm::SpeedButton1Click()
{
    // the window opened while the database was busy: its reads first
    if (m_openingBusy) {
        FormShow();
        if (m_openingBusy)
            return;
    }

    // 1. company
    const QString company = ComboBox1->currentText();
    if (company.isEmpty())
        return fail(ComboBox1, kMsgNoCompany);
    if (ComboBox1->findText(company, Qt::MatchFixedString) < 0)
        return fail(ComboBox1, kMsgUnknownCompany);

    // 2. operator number
    Edit1->setText(Edit1->text().trimmed());
    const QString czybh = Edit1->text();
    if (czybh.isEmpty())
        return fail(Edit1, kMsgNoOperator);

    // 3. operator row (database errors go to the general handler); what the
    // login reads is waited for first, and a lock another connection holds
    // on it stops the login with a message after the limit
    QSqlDatabase db = accountSet();
    if (!tablesFree(qv::kConnAccountSet, loginTables()))
        return fail(password_EDT, kMsgDatabaseBusy);
    // Held in an optional so it can be ended before the hand-over; an early return ends it as
    // well.
    std::optional<qv::LockLimit> limit(std::in_place, db); // to the operation log
    QSqlQuery op;
    // Even after tablesFree succeeded another connection may take a lock, so a timeout is handled
    // here too. Other database errors go on to guarded.
    try {
        op = qv::exec(db, kSqlOperator, {{"czybh", czybh}});
    } catch (const std::exception &e) {
        if (!gaveUpOnLock(e))
            throw;
        return fail(password_EDT, kMsgDatabaseBusy);
    }
    if (!op.next())
        return fail(Edit1, kMsgUnknownOperator);

    // 4. password, as typed, against the stored hash
    if (!qv::verifyPassword(op.value(2).toString(), password_EDT->text())) {
        // The first and second failures keep the window open with the typed text selected for
        // overwriting. The third closes it, and as q_d is still "N", that runs the endProgram
        // hook.
        ++login_failures;
        if (login_failures < 3) {
            fail(password_EDT, kMsgWrongPassword);
            password_EDT->selectAll();
            return;
        }
        qv::showInfo(kMsgThreeFailures, this);
        close();
        return;
    }

    // 5. operator; the server's clock came with the row
    qv::LoginContext &login = qv::currentLoginForUpdate();
    login.user = Tsp_user{op.value(0).toString(), op.value(1).toString(), op.value(3).toString()};
    // Stores server time minus local time. With 10:00:00 on this computer and 10:00:05 on the
    // server the offset is +5000; a slower server clock gives a negative value. An unreadable time
    // leaves the previous offset unchanged.
    if (const QDateTime serverTime = op.value(4).toDateTime(); serverTime.isValid())
        login.clockOffsetMs = QDateTime::currentDateTime().msecsTo(serverTime);

    // 6. menu rights; the administrator keeps every action
    if (sp_main_frm && cur_user.czybh != kAdminOperator)
        apply_menu_rights(*sp_main_frm, cur_user.czyqx);

    // 7. company information
    try {
        // A company without a row resets cur_company to empty fields, so no details of an earlier
        // login remain.
        QSqlQuery q = qv::exec(db, kSqlCompany, {{"gsmc", company}});
        if (q.next())
            cur_company = Tsp_gsxx{q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
                                   q.value(3).toString()};
        else
            cur_company = Tsp_gsxx{};
    } catch (const std::exception &e) {
        qWarning("login: company: %s", e.what());
        return fail(nullptr, busyOr(e, kMsgCompanyFailed));
    }

    // 8. global settings
    try {
        load_global_settings(db);
    } catch (const std::exception &e) {
        qWarning("login: settings: %s", e.what());
        return fail(nullptr, busyOr(e, kMsgSettingsFailed));
    }

    // 9. special attributes
    try {
        // Without a main window there is no dataset to hand over, and the load is called with a
        // null pointer.
        load_special_attributes(db, sp_main_frm ? sp_main_frm->ClientDataSet_all : nullptr);
    } catch (const std::exception &e) {
        qWarning("login: special attributes: %s", e.what());
        return fail(nullptr, busyOr(e, kMsgAttributesFailed));
    }

    // 10. last operator; a file that cannot be written does not stop a valid login
    {
        // QSaveFile writes to a temporary file and replaces the old one only at commit(), so a
        // failed write leaves the previously remembered number intact.
        qv::makePrivateFile(userFile());
        QSaveFile f(userFile());
        if (!f.open(QIODevice::WriteOnly) || f.write(qv::toGbk(czybh + QStringLiteral("\r\n"))) < 0 || !f.commit())
            qWarning("login: cannot write %s", qPrintable(userFile()));
    }

    // 11. operation log
    try {
        // Unlike the file above, the log entry is required: if the insert fails, the login stops
        // before the main window is shown.
        qv::exec(db, kSqlLogLogin,
                 {{"czybh", cur_user.czybh},
                  {"czyxm", cur_user.czyxm},
                  {"nrms", kLogLogin},
                  {"jsjmc", QHostInfo::localHostName()},
                  {"ipdz", localAddress()}});
    } catch (const std::exception &e) {
        qWarning("login: operation log: %s", e.what());
        return fail(nullptr, busyOr(e, kMsgLogFailed));
    }

    // texts an upgrade of the account set cut: told to the administrator once
    QString cutTexts;
    if (cur_user.czybh == kAdminOperator) {
        // The notice is extra information, so an error here is only logged and the login goes on.
        try {
            cutTexts = qv::cutTextsNotice(db);
        } catch (const std::exception &e) {
            qWarning("login: cut texts: %s", e.what());
        }
    }
    // Ended here because the rest shows windows; kept to the end of the method, the limit would
    // last as long as the cut-texts message stays open.
    limit.reset();

    if (sp_main_frm) {
        // 12. status bar
        const StoredConnection stored = readStoredConnection();
        if (stored.keyExists)
            sp_main_frm->setStatusText(1, QStringLiteral("服务器:wqx  数据库中文名:") + stored.initialCatalog);
        sp_main_frm->setStatusText(0, company_status_text());
        sp_main_frm->setStatusText(2, QStringLiteral("操作员:") + cur_user.czyxm);
        sp_main_frm->setStatusText(
            3, QStringLiteral("当前日期:") + QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")));
        // 13. module switches, 14. menu and navigation tree
        apply_module_switches(*sp_main_frm, cur_sz);
        sp_main_frm->MenuItem_show(5);
        sp_main_frm->buildNavigationTree();
    }

    // 15. hand-over: the main window is up before the login window goes, so
    // the program never runs without a window
    q_d = QStringLiteral("Y");
    if (showMainWindow)
        showMainWindow();
    // Shown after the main window is up and without this window as parent, which is about to
    // close.
    if (!cutTexts.isEmpty())
        qv::showInfo(cutTexts);
    // q_d is "Y" by now, so this close passes FormCloseQuery without ending the program.
    close();
}

void Tsp_userenter_frm::SpeedButton3Click() { close(); }

// Always agrees to the closing; its real work is the side effect of calling endProgram when no
// login was completed. The hook may be unset and is tested first.
bool Tsp_userenter_frm::FormCloseQuery()
{
    if (q_d != QLatin1String("Y") && flow().endProgram)
        flow().endProgram();
    return true;
}

// The exit button, Escape, the third wrong password and the hand-over all call close() and so meet
// here; q_d alone tells a finished login from a cancelled one.
void Tsp_userenter_frm::closeEvent(QCloseEvent *event)
{
    if (FormCloseQuery())
        event->accept();
    else
        event->ignore();
}

// Handles Escape as closing and Enter as the confirm button for the three input boxes. Returning
// true consumes the key, so the box does not act on it as well; returning false for an open
// company list lets the list take the selection.
bool Tsp_userenter_frm::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && (watched == Edit1 || watched == password_EDT || watched == ComboBox1)) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Escape) {
            close();
            return true;
        }
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // Enter in the company list picks an item while it is dropped down
            if (watched == ComboBox1 && ComboBox1->view() && ComboBox1->view()->isVisible())
                return false;
            guarded([this] { SpeedButton1Click(); });
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------

namespace qv::login {

// Reuses the existing window if there is one, otherwise creates it without a parent. Showing a
// hidden window triggers showEvent, and with it the reads in FormShow.
void showLoginWindow()
{
    qv::PhaseTimer timed("login window");
    if (!sp_userenter_frm)
        sp_userenter_frm = new Tsp_userenter_frm;
    sp_userenter_frm->show();
    sp_userenter_frm->raise();
    sp_userenter_frm->activateWindow();
}

// Picks the window the program starts with. No stored connection, a failed connect, a busy
// catalogue, an account set that cannot be found or opened, and an exception all lead to the
// connection window, so the start does not end without a window. The login window is reached only
// with an account set already open.
void choose_first_window()
{
    const SystemNames &names = systemNames();
    if (!readStoredConnection(names).keyExists) {
        showConnectionWindow();
        return;
    }
    try {
        const StoredResult stored = connectStored(names);
        // the other computers dial the port the instance had to leave: told once, at this start
        if (stored.movedFrom)
            qv::showInfo(sharingNote(true, stored.movedFrom));
        if (stored.status != StoredResult::Connected) {
            // a server refused before the password went to it: the operator hears why
            if (!stored.message.isEmpty())
                qv::showInfo(stored.message);
            showConnectionWindow();
            return;
        }
        // a lock another connection holds on the catalogue ends the start with a message after the limit
        if (!tablesFree(kConnCatalogue, kCatalogueTables)) {
            qv::showInfo(kMsgDatabaseBusy);
            showConnectionWindow();
            return;
        }
        QString sjkmc;
        {
            // The inner block ends the limit before a window is opened below.
            qv::LockLimit limit(qv::conn(kConnCatalogue));
            sjkmc = findAccountSet(qv::conn(kConnCatalogue), names, stored.stored.initialCatalog);
        }
        // Only the stored value "N" skips the account set window; an empty or different value
        // shows it.
        if (stored.stored.showing != QLatin1String("N")) {
            showAccountSetWindow();
            return;
        }
        // The empty name is tested first, so openAccountSet is not called without an account set.
        if (sjkmc.isEmpty() || !openAccountSet(cur_server, sjkmc).ok) {
            showConnectionWindow();
            return;
        }
    } catch (const std::exception &e) {
        qWarning("start-up: %s", e.what());
        if (gaveUpOnLock(e))
            qv::showInfo(kMsgDatabaseBusy);
        showConnectionWindow();
        return;
    }
    showLoginWindow();
}

} // namespace qv::login
