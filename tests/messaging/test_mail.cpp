// The mailbox test of the e-mail settings window and mail_send, against the
// fake SMTP server: plain, STARTTLS, implicit TLS, refused logins and
// certificates, unusable ports, the message as received.
#include "messaging_fixture.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTimer>

using qvtest::FakeSmtp;
using qvtest::FakeSmtpOptions;

namespace {

// Starts fake SMTP servers on local ports, sends a login or a mail at them through three entry
// points, and compares what the operator was told with what the server recorded. The entry points
// are the settings window's SpeedButton11Click, the pair mail_connect and mail_send, and a bare
// SmtpSession. mail_send uses the connection that mail_connect left in the shared mail session, so
// the pair runs in that order and a loop over servers closes the session between them. The trust
// file is shared state as well: SetUp points it at the test authority, some tests swap it, and
// TearDown clears it.
const QString kOk = QStringLiteral("已成功连接发件邮箱服务器!");
const QString kFailed = QStringLiteral("连接发件邮箱服务器失败!");

// One mailbox setup and the outcome expected of it. The server's kind and the tick box are
// separate columns because their combinations matter: with an untrusted authority, a StartTls
// server passes when the box is unticked and fails when it is ticked.
struct MailboxCase {
    const char *name;
    FakeSmtpOptions::Tls server;
    bool ssl;              // "SSL连接"
    // Kept as text so that a case can type something that is no number, such as abc.
    const char *port;      // nullptr: the server's
    const char *password;
    bool otherAuthority;   // the server's authority is not trusted
    // Chooses between kOk and kFailed, and decides whether one logged-in session is required on
    // the server.
    bool ok;
};

/// Types the mailbox into window `w`.
void typeMailbox(qv::messaging::SendSettingsDialog &w, const QString &account, const QString &password,
                 const QString &port, bool ssl)
{
    // The same window is filled again for case after case, so all five fields are set each time;
    // one left out would carry the previous case's value into the next.
    w.Edit1->setText(account);
    w.Edit2->setText(password);
    w.Edit3->setText(QStringLiteral("127.0.0.1"));
    w.Edit4->setText(port);
    w.CheckBox1->setChecked(ssl);
}

// The QFile closes when the function returns, so the bytes are on disk before the path reaches
// mail_send. Returning the path lets a caller create the file and name it in one statement.
QString writeBytes(const QString &file, const QByteArray &bytes)
{
    QFile f(file);
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
    return file;
}

} // namespace

// "SSL连接" ticked: TLS from the first byte with the certificate verified.
// Unticked: STARTTLS where the server offers it, whoever signed its
// certificate (a plain connection would not ask either), else plain.
TEST_F(MessagingTest, TheMailboxTestLogsInOverTlsVerifiedWhenTicked)
{
    // The last three rows are ports that cannot be used: abc is no number, 70000 is above the
    // highest TCP port 65535, and 0 is no port to connect to. They must end in the same message as
    // a refused login.
    const MailboxCase cases[] = {
        {"plain server", FakeSmtpOptions::Plain, false, nullptr, "secret", false, true},
        {"STARTTLS offered", FakeSmtpOptions::StartTls, false, nullptr, "secret", false, true},
        {"implicit TLS", FakeSmtpOptions::Implicit, true, nullptr, "secret", false, true},
        {"untrusted certificate, ticked", FakeSmtpOptions::Implicit, true, nullptr, "secret", true, false},
        {"untrusted on STARTTLS, unticked", FakeSmtpOptions::StartTls, false, nullptr, "secret", true, true},
        {"untrusted on STARTTLS, ticked", FakeSmtpOptions::StartTls, true, nullptr, "secret", true, false},
        {"plain server, untrusted authority, unticked", FakeSmtpOptions::Plain, false, nullptr, "secret", true, true},
        {"wrong password", FakeSmtpOptions::Plain, false, nullptr, "wrong", false, false},
        {"port abc", FakeSmtpOptions::Plain, false, "abc", "secret", false, false},
        {"port 70000", FakeSmtpOptions::Plain, false, "70000", "secret", false, false},
        {"port 0", FakeSmtpOptions::Plain, false, "0", "secret", false, false},
    };
    // One window serves all rows, so a row also shows that nothing of the attempt before it, such
    // as its TLS mode, lingers in the window.
    auto w = open(QStringLiteral("xschgl_fyj"));
    for (const MailboxCase &c : cases) {
        SCOPED_TRACE(c.name);
        FakeSmtpOptions o;
        o.tls = c.server;
        // A new server per row starts with an empty session list, which is what lets the count of
        // 1 below stand for this row alone.
        FakeSmtp server(o);
        // Set in both directions on every row, because the trust file outlives the row that chose
        // it.
        qv::net::setTrustFile(c.otherAuthority ? qvtest::testCertificates().otherCaFile
                                               : qvtest::testCertificates().caFile);
        typeMailbox(*w, QStringLiteral("sales@example.test"), QString::fromUtf8(c.password),
                    c.port ? QString::fromUtf8(c.port) : QString::number(server.port()), c.ssl);
        rec().clear();
        w->SpeedButton11Click();
        // Comparing the whole list, after the clear above, also proves that exactly one message
        // was shown.
        EXPECT_EQ(rec().texts(), QStringList{c.ok ? kOk : kFailed});
        const QList<qvtest::SmtpRecord> seen = server.sessions();
        // Session details are required of successful rows only. A failing row may have no session
        // at all, as with a bad port, or one that was cut off.
        if (c.ok) {
            ASSERT_EQ(seen.size(), 1);
            EXPECT_TRUE(seen[0].loggedIn);
            EXPECT_EQ(seen[0].loginUser, QStringLiteral("sales"));
            // The expectation follows the server's kind, not the tick box: a StartTls server must
            // have TLS at login even in the unticked rows.
            EXPECT_EQ(seen[0].tlsAtLogin, c.server != FakeSmtpOptions::Plain);
            EXPECT_EQ(seen[0].startedTls, c.server == FakeSmtpOptions::StartTls);
        }
        // This runs for failed rows too. A session that broke off during the handshake may still
        // be on record, and it must hold no password.
        for (const qvtest::SmtpRecord &r : seen) {
            if (c.otherAuthority && c.ssl) {
                EXPECT_TRUE(r.loginPassword.isEmpty()) << "the password went to an unverified server";
            }
        }
    }
    // Stated outright so that the checks below do not depend on which row happens to come last in
    // the table.
    qv::net::setTrustFile(qvtest::testCertificates().caFile);

    // After a TLS test, unticking the box connects without implicit TLS.
    FakeSmtp plain;
    typeMailbox(*w, QStringLiteral("sales@example.test"), QStringLiteral("secret"), QString::number(plain.port()), false);
    rec().clear();
    w->SpeedButton11Click();
    EXPECT_EQ(rec().last(), kOk);
    ASSERT_EQ(plain.sessions().size(), 1);
    EXPECT_FALSE(plain.sessions()[0].tlsAtLogin);

    // Nothing listening: a failure, well within the time limit.
    quint16 closed;
    {
        // The port comes from a server that is destroyed at the end of this block, which leaves a
        // well-formed number with nothing behind it.
        FakeSmtp gone;
        closed = gone.port();
    }
    typeMailbox(*w, QStringLiteral("sales"), QStringLiteral("secret"), QString::number(closed), false);
    QElapsedTimer t;
    t.start();
    rec().clear();
    w->SpeedButton11Click();
    EXPECT_EQ(rec().last(), kFailed);
    // elapsed() counts milliseconds and the limit is in seconds, hence the factor 1000. A refused
    // connection has to return before the limit runs out.
    EXPECT_LT(t.elapsed(), qv::net::kTimeLimitSeconds * 1000);
}

TEST_F(MessagingTest, TheLoginNameIsTheAccountBeforeItsFirstAt)
{
    // The name a@b@c tells the first @ from the last: cutting at the last one would give a@b. An
    // account without any @ is used whole.
    const std::pair<const char *, const char *> cases[] = {
        {"sales@example.test", "sales"}, {"a@b@c", "a"}, {"sales", "sales"}};
    auto w = open(QStringLiteral("cgddgl_fyj"));
    for (const auto &[account, user] : cases) {
        SCOPED_TRACE(account);
        FakeSmtpOptions o;
        o.user = QString::fromUtf8(user);
        FakeSmtp server(o);
        typeMailbox(*w, QString::fromUtf8(account), QStringLiteral("secret"), QString::number(server.port()), false);
        rec().clear();
        w->SpeedButton11Click();
        EXPECT_EQ(rec().last(), kOk);
        ASSERT_EQ(server.sessions().size(), 1);
        // The message alone does not show which name was sent, so the login recorded by the server
        // is compared as well.
        EXPECT_EQ(server.sessions()[0].loginUser, QString::fromUtf8(user));
    }
}

TEST_F(MessagingTest, OneMailCarriesItsRecipientsSubjectBodyAndAttachmentsInOrder)
{
    FakeSmtpOptions o;
    o.tls = FakeSmtpOptions::StartTls;
    // This address matters only to the third mail below; the first two do not use it.
    o.refusedRecipients = {QStringLiteral("nobody@x.test")};
    FakeSmtp server(o);
    ASSERT_TRUE(mail_connect(QStringLiteral("127.0.0.1"), server.port(), QStringLiteral("N"), QStringLiteral("sales"),
                             QStringLiteral("secret")));
    // Since 7 is odd, i * 7 runs through all 256 byte values before it repeats: 0, 7, 14 and so
    // on, back to 0 at i = 256. The attachment therefore contains zero bytes, line ends and bytes
    // above 127, all of which must arrive unchanged.
    QByteArray big(70000, '\0');
    for (int i = 0; i < big.size(); ++i)
        big[i] = char(i * 7);
    const QString xls = writeBytes(m_home + QStringLiteral("/XC2403010001.xls"), big);
    // CR LF, a dot and CR LF is the mark that ends the data of an SMTP mail. Sent unprotected, it
    // would cut the mail off here; the body below has a line with a single dot for the same
    // reason.
    const QString jpg = writeBytes(m_home + QStringLiteral("/XC2403010001.jpg"), "\xff\xd8jpeg\r\n.\r\n");
    const QString subject = QStringLiteral("出货单XC2403010001-客户A");
    const QString body = QStringLiteral("客户A您好:\n附件是出货单XC2403010001\n.\n谢谢");

    // The recipients are one text with a comma and a blank between them. The server must see two
    // addresses without the blank.
    EXPECT_TRUE(mail_send(QStringLiteral("sales@example.test"), QStringLiteral("a@x.test, b@y.test"), xls, jpg, body,
                          subject));
    ASSERT_EQ(server.sessions().size(), 1) << "the send used the connection of mail_connect";
    // A copy taken now, so the mails sent later in this test do not appear in it.
    const qvtest::SmtpRecord first = server.sessions()[0];
    EXPECT_EQ(first.mailFrom, QStringLiteral("sales@example.test"));
    EXPECT_EQ(first.rcptTo, (QStringList{QStringLiteral("a@x.test"), QStringLiteral("b@y.test")}));
    ASSERT_EQ(first.messages.size(), 1);
    const qvtest::ParsedMail mail = qvtest::parseMail(first.messages[0]);
    EXPECT_EQ(mail.headers.value("subject"), subject);
    EXPECT_EQ(mail.headers.value("from"), QStringLiteral("sales@example.test"));
    EXPECT_EQ(mail.headers.value("x-priority"), QStringLiteral("1"));
    // The body comes first, then the two files in the order of the arguments.
    ASSERT_EQ(mail.parts.size(), 3);
    EXPECT_TRUE(mail.parts[0].headers.value("content-type").contains(QLatin1String("charset=UTF-8")));
    // Line ends in a mail are CR LF, so the expected body has its single \n replaced before
    // comparing.
    EXPECT_EQ(QString::fromUtf8(mail.parts[0].body), QString(body).replace(QLatin1Char('\n'), QStringLiteral("\r\n")));
    EXPECT_EQ(mail.parts[1].fileName, QStringLiteral("XC2403010001.xls"));
    EXPECT_EQ(mail.parts[1].body, big);
    EXPECT_EQ(mail.parts[2].fileName, QStringLiteral("XC2403010001.jpg"));
    EXPECT_EQ(mail.parts[2].body, QByteArray("\xff\xd8jpeg\r\n.\r\n"));

    // An empty name is skipped; a Chinese file name arrives as it was.
    const QString named = writeBytes(m_home + QStringLiteral("/出货单.jpg"), "x");
    EXPECT_TRUE(mail_send(QStringLiteral("sales@example.test"), QStringLiteral("a@x.test"), QString(), named,
                          QString(), subject));
    // value(1) yields an empty message if the second mail never arrived, so the part count below
    // fails instead of an index running past the end.
    const qvtest::ParsedMail second = qvtest::parseMail(server.sessions()[0].messages.value(1));
    // The body is a part of its own even when it is empty, so one attachment makes two parts.
    ASSERT_EQ(second.parts.size(), 2);
    EXPECT_EQ(second.parts[1].fileName, QStringLiteral("出货单.jpg"));

    // A refused recipient or an unreadable attachment fails the mail.
    EXPECT_FALSE(mail_send(QStringLiteral("sales@example.test"), QStringLiteral("a@x.test,nobody@x.test"), QString(),
                           QString(), body, subject));
    EXPECT_FALSE(mail_send(QStringLiteral("sales@example.test"), QStringLiteral("a@x.test"),
                           m_home + QStringLiteral("/missing.xls"), QString(), body, subject));
    // Two mails went through and two failed, so a count of 2 shows that neither failure left a
    // message on the server.
    EXPECT_EQ(server.sessions()[0].messages.size(), 2);
}

// A mail server with a certificate of its own sends with "SSL连接" unticked
// (over STARTTLS) and refuses the connection with it ticked.
TEST_F(MessagingTest, AnUntrustedServerSendsUntickedAndIsRefusedTicked)
{
    // No restore is needed at the end, because TearDown clears the trust file and the next SetUp
    // sets it.
    qv::net::setTrustFile(qvtest::testCertificates().otherCaFile);
    for (const auto &[tls, ssl] : {std::pair{FakeSmtpOptions::StartTls, "N"}, std::pair{FakeSmtpOptions::Implicit, "Y"}}) {
        SCOPED_TRACE(ssl);
        FakeSmtpOptions o;
        o.tls = tls;
        FakeSmtp server(o);
        const bool connected = mail_connect(QStringLiteral("127.0.0.1"), server.port(), QString::fromLatin1(ssl),
                                            QStringLiteral("sales"), QStringLiteral("secret"));
        // The && keeps mail_send from running after a refused connection, so sent can be true only
        // when both steps worked.
        const bool sent = connected && mail_send(QStringLiteral("sales@example.test"), QStringLiteral("a@x.test"),
                                                 QString(), QString(), QStringLiteral("正文"), QStringLiteral("主题"));
        if (tls == FakeSmtpOptions::StartTls) {
            EXPECT_TRUE(sent);
            ASSERT_EQ(server.sessions().size(), 1);
            EXPECT_TRUE(server.sessions()[0].startedTls);
            EXPECT_TRUE(server.sessions()[0].tlsAtLogin);
            EXPECT_EQ(server.sessions()[0].messages.size(), 1);
        } else {
            EXPECT_FALSE(connected);
            // The server may have recorded a broken handshake or nothing; the loop accepts either,
            // as long as no password arrived.
            for (const qvtest::SmtpRecord &r : server.sessions())
                EXPECT_TRUE(r.loginPassword.isEmpty()) << "the password went to an unverified server";
        }
        // The mail session is shared by the whole program, so it is closed while this iteration's
        // server still exists, before the next one starts.
        qv::messaging::mail_session().close();
    }
}

// STARTTLS offered but no TLS to be had: "SSL连接" unticked, the plain
// connection the operator asked for.
TEST_F(MessagingTest, ABrokenStartTlsFallsBackToThePlainConnectionUnticked)
{
    FakeSmtpOptions o;
    o.tls = FakeSmtpOptions::StartTls;
    o.brokenStartTls = true;
    FakeSmtp server(o);
    auto w = open(QStringLiteral("xschgl_fyj"));
    typeMailbox(*w, QStringLiteral("sales@example.test"), QStringLiteral("secret"), QString::number(server.port()),
                false);
    rec().clear();
    w->SpeedButton11Click();
    EXPECT_EQ(rec().texts(), QStringList{kOk});
    const QList<qvtest::SmtpRecord> seen = server.sessions();
    // Two sessions, because a connection whose TLS start failed cannot go on in plain text. The
    // first one ends without a login, and a second is opened from scratch.
    ASSERT_EQ(seen.size(), 2);
    EXPECT_TRUE(seen[0].startedTls);
    EXPECT_FALSE(seen[0].loggedIn);
    // The server still offers STARTTLS on the second connection. Trying it again would only fail
    // again, so it has to be passed over.
    EXPECT_FALSE(seen[1].startedTls);
    EXPECT_TRUE(seen[1].loggedIn);
    EXPECT_FALSE(seen[1].tlsAtLogin);
}

TEST_F(MessagingTest, TheWindowsStayLiveWhileTheServerIsSlow)
{
    FakeSmtpOptions o;
    o.greetingDelayMs = 1000;
    FakeSmtp server(o);
    auto w = open(QStringLiteral("xschgl_fyj"));
    typeMailbox(*w, QStringLiteral("sales"), QStringLiteral("secret"), QString::number(server.port()), false);
    // A timer of the test keeps firing while the window waits, and the
    // window's buttons are off meanwhile.
    int ticks = 0;
    bool offWhileWaiting = true;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] {
        ++ticks;
        // The flag latches: a single tick that finds either button enabled leaves it false. With
        // no ticks at all it would stay true, which is why the tick count is checked too.
        offWhileWaiting = offWhileWaiting && !w->SpeedButton1->isEnabled() && !w->SpeedButton11->isEnabled();
    });
    timer.start(50);
    // The click returns once the mailbox test is over, so the ticks counted here were delivered by
    // an event loop running inside it.
    w->SpeedButton11Click();
    timer.stop();
    // A greeting held back 1000 ms leaves room for about 20 ticks of 50 ms; asking for 5 allows
    // for a slow machine.
    EXPECT_GE(ticks, 5);
    EXPECT_TRUE(offWhileWaiting);
    EXPECT_TRUE(w->SpeedButton1->isEnabled());
    EXPECT_EQ(rec().last(), kOk);
}

// A mail server that trickles an endless reply, a line at a time — to EHLO
// as the session opens, or after the mail's data as it is sent — holds a
// call of the session no longer than its whole time, and the call says so;
// a server that answers goes through within the same time.
TEST_F(MessagingTest, ATricklingServerHoldsASessionNoLongerThanItsWholeTime)
{
    // The 30000 ms bounds below mean something only while the default is far longer than that, so
    // the default is pinned first.
    ASSERT_EQ(qv::net::kMailTotalTimeSeconds, 120);
    // The 2 in this text is the totalSeconds given to the login below; the two have to change
    // together.
    const QString overTime = QStringLiteral("邮件服务器超过2秒仍未完成,已停止");
    const struct {
        const char *name;
        QByteArray trickle;
        // For the EHLO row sends is never read, since the loop moves on once open has failed.
        bool opens, sends;
    } cases[] = {
        {"answers", {}, true, true},
        {"trickles its reply to EHLO", "EHLO", false, false},
        {"trickles its reply to the data", "DATA", true, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        FakeSmtpOptions o;
        o.trickleReplyTo = c.trickle;
        // With something arriving every 100 ms, a limit on single waits would keep starting anew;
        // only a limit on the whole call ends it.
        o.trickleMs = 100;
        FakeSmtp server(o);
        qv::net::SmtpSession session;
        qv::net::SmtpLogin login;
        login.host = QStringLiteral("127.0.0.1");
        login.port = server.port();
        login.user = QStringLiteral("sales");
        login.password = QStringLiteral("secret");
        login.totalSeconds = 2;
        QElapsedTimer clock;
        clock.start();
        const bool opened = session.open(login);
        EXPECT_LT(clock.elapsed(), 30000); // the session's 2 s, not the default 120 s nor for ever
        ASSERT_EQ(opened, c.opens) << session.lastError().toStdString();
        if (!opened) {
            EXPECT_EQ(session.lastError(), overTime);
            continue;
        }
        qv::net::MailMessage mail;
        mail.from = QStringLiteral("sales@example.test");
        mail.recipients = {QStringLiteral("a@x.test")};
        mail.subject = QStringLiteral("出货单");
        mail.body = QStringLiteral("附件");
        // Opening and sending each get their own full time, so the clock starts again here.
        clock.restart();
        const bool sent = session.send(mail);
        EXPECT_LT(clock.elapsed(), 30000);
        EXPECT_EQ(sent, c.sends) << session.lastError().toStdString();
        if (!sent)
            EXPECT_EQ(session.lastError(), overTime);
    }
}
