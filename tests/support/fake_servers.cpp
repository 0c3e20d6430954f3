/*
 * Runs scripted SMTP, PostgreSQL and HTTP servers on loopback and takes received mails apart for
 * the tests. Each server has a listener on a thread of its own; the listener hands an accepted
 * descriptor to Impl::serve, which only connects signals, and socket events then drive the
 * conversation. What clients send is kept in lists in Impl, written by the server's thread and
 * copied out by the test's thread under Impl's mutex. Sockets are children of the listener, so
 * stopThread ends open connections by deleting it, while Impl still exists. TLS uses certificates
 * that openssl makes once per program.
 */
#include "support/fake_servers.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QHostAddress>
#include <QMutexLocker>
#include <QProcess>
#include <QRegularExpression>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslSocket>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

namespace qvtest {

namespace {

// Counted from the last bytes received, not sent: a client that only listens to a long reply is
// cut off after this time too.
constexpr int kIdleMs = 10000;

bool runOpenssl(const QString &dir, const QStringList &args, QString *error)
{
    QProcess p;
    p.setWorkingDirectory(dir);
    p.start(QStringLiteral("openssl"), args);
    // The order matters: an exit code means something only once the process has started and
    // finished. On failure `error` gets the subcommand and what openssl wrote to stderr.
    if (!p.waitForStarted(5000) || !p.waitForFinished(20000) || p.exitCode() != 0) {
        *error = QStringLiteral("openssl %1: %2").arg(args.value(0), QString::fromLocal8Bit(p.readAllStandardError()));
        return false;
    }
    return true;
}

bool writeText(const QString &file, const QByteArray &text)
{
    QFile f(file);
    return f.open(QIODevice::WriteOnly) && f.write(text) == text.size();
}

TestCertificates makeCertificates()
{
    // Static because the folder is removed with the object: the paths returned below must stay
    // valid until the program ends.
    static QTemporaryDir dir;
    TestCertificates c;
    const QString d = dir.path();
    // Makes a self-signed authority from a config of its own: "ca" gives ca.cnf, ca.key and
    // ca.pem.
    auto authority = [&](const QString &name, const QByteArray &cn) {
        writeText(d + QLatin1Char('/') + name + QStringLiteral(".cnf"),
                  "[req]\ndistinguished_name = dn\nx509_extensions = v3_ca\nprompt = no\n[dn]\nCN = " + cn +
                      "\n[v3_ca]\nbasicConstraints = critical,CA:TRUE\nkeyUsage = critical,keyCertSign,cRLSign\n"
                      "subjectKeyIdentifier = hash\n");
        // -nodes leaves the key without a passphrase, since nobody is there to type one. The files
        // are named relative to the folder runOpenssl works in.
        return runOpenssl(d,
                          {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"), QStringLiteral("ec"),
                           QStringLiteral("-pkeyopt"), QStringLiteral("ec_paramgen_curve:prime256v1"),
                           QStringLiteral("-nodes"), QStringLiteral("-sha256"), QStringLiteral("-days"), QStringLiteral("3"),
                           QStringLiteral("-config"), name + QStringLiteral(".cnf"), QStringLiteral("-keyout"),
                           name + QStringLiteral(".key"), QStringLiteral("-out"), name + QStringLiteral(".pem")},
                          &c.error);
    };
    writeText(d + QStringLiteral("/server.cnf"),
              "[req]\ndistinguished_name = dn\nprompt = no\n[dn]\nCN = localhost\n"
              "[ext]\nbasicConstraints = CA:FALSE\nkeyUsage = critical,digitalSignature\n"
              "extendedKeyUsage = serverAuth\nsubjectAltName = DNS:localhost,IP:127.0.0.1\n");
    // Each step needs files of earlier ones: signing takes ca.pem, ca.key and server.csr. The
    // first failure stops the chain, so `error` keeps the message of the step that failed.
    c.ok = authority(QStringLiteral("ca"), "quorvane test authority") &&
           authority(QStringLiteral("other"), "quorvane other authority") &&
           runOpenssl(d,
                      {QStringLiteral("req"), QStringLiteral("-new"), QStringLiteral("-newkey"), QStringLiteral("ec"),
                       QStringLiteral("-pkeyopt"), QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes"),
                       QStringLiteral("-config"), QStringLiteral("server.cnf"), QStringLiteral("-keyout"),
                       QStringLiteral("server.key"), QStringLiteral("-out"), QStringLiteral("server.csr")},
                      &c.error) &&
           runOpenssl(d,
                      {QStringLiteral("x509"), QStringLiteral("-req"), QStringLiteral("-in"), QStringLiteral("server.csr"),
                       QStringLiteral("-CA"), QStringLiteral("ca.pem"), QStringLiteral("-CAkey"), QStringLiteral("ca.key"),
                       QStringLiteral("-set_serial"), QStringLiteral("2"), QStringLiteral("-sha256"), QStringLiteral("-days"),
                       QStringLiteral("3"), QStringLiteral("-extfile"), QStringLiteral("server.cnf"),
                       QStringLiteral("-extensions"), QStringLiteral("ext"), QStringLiteral("-out"),
                       QStringLiteral("server.pem")},
                      &c.error);
    // The paths are filled in even after a failure; `ok` tells whether the files can be relied on.
    c.caFile = d + QStringLiteral("/ca.pem");
    c.otherCaFile = d + QStringLiteral("/other.pem");
    c.certFile = d + QStringLiteral("/server.pem");
    c.keyFile = d + QStringLiteral("/server.key");
    return c;
}

QSslConfiguration serverTls()
{
    const TestCertificates &c = testCertificates();
    QSslConfiguration cfg = QSslConfiguration::defaultConfiguration();
    QFile key(c.keyFile);
    key.open(QIODevice::ReadOnly);
    cfg.setLocalCertificate(QSslCertificate::fromPath(c.certFile).value(0));
    // The algorithm must match the key type asked of openssl in makeCertificates: an EC key read
    // as another type gives a null key.
    cfg.setPrivateKey(QSslKey(key.readAll(), QSsl::Ec, QSsl::Pem));
    // Clients are not asked for a certificate of their own.
    cfg.setPeerVerifyMode(QSslSocket::VerifyNone);
    cfg.setProtocol(QSsl::TlsV1_2OrLater);
    return cfg;
}

/// Runs `f` on the thread of `context` and waits for it.
template <class F> void onThread(QObject *context, F f)
{
    // The calling thread must not be the context's own, or it would wait for itself for ever, and
    // the context's thread must be running an event loop. As the caller waits, `f` may hold
    // references to its locals.
    QMetaObject::invokeMethod(context, f, Qt::BlockingQueuedConnection);
}

/// A server that hands each accepted descriptor to `accept` (on its thread).
class Listener : public QTcpServer {
public:
    // Must be set before listening starts: incomingConnection calls it unchecked, and an empty
    // std::function throws.
    std::function<void(qintptr)> accept;

protected:
    // The base version is not called, so QTcpServer makes no socket of its own and the descriptor
    // belongs to whoever `accept` passes it to.
    void incomingConnection(qintptr fd) override { accept(fd); }
};

// QThread's default run() is an event loop, which onThread and the sockets' signals depend on.
QThread *startThread()
{
    auto *t = new QThread;
    t->start();
    return t;
}

/// Starts a thread listening on loopback, each connection served by
/// `impl->serve` on that thread; `port` gets the port. Returns the listener.
template <class Impl> QObject *listenOnThread(QThread *&thread, Impl *impl, quint16 &port)
{
    thread = startThread();
    auto *listener = new Listener;
    // Moved before it listens, and without a parent, as an object with one cannot change threads.
    // The socket notifiers made by listen() then belong to the server's thread.
    listener->moveToThread(thread);
    onThread(listener, [listener, impl, &port] {
        listener->accept = [impl](qintptr fd) { impl->serve(fd); };
        // No port is given, so the system picks a free one and several servers can run side by
        // side. onThread waits, so `port` is written before the caller reads it.
        listener->listen(QHostAddress::LocalHost);
        port = listener->serverPort();
    });
    return listener;
}

void stopThread(QThread *t, QObject *context)
{
    // The context goes first, on its own thread and while the event loop still runs: the blocking
    // call needs that loop, and sockets must be destroyed on the thread they live in. Only then is
    // the loop told to quit.
    onThread(context, [context] { delete context; });
    t->quit();
    t->wait();
    delete t;
}

/// Closes `s` after the idle time without a byte from the client.
void closeWhenIdle(QTcpSocket *s)
{
    auto *idle = new QTimer(s);
    idle->setSingleShot(true);
    idle->setInterval(kIdleMs);
    // abort() drops unsent data and closes at once, so a client that stopped reading cannot hold
    // the connection open.
    QObject::connect(idle, &QTimer::timeout, s, [s] { s->abort(); });
    // start() on a running timer begins the interval again, so each arrival of data buys the full
    // idle time. qOverload picks the variant without arguments.
    QObject::connect(s, &QTcpSocket::readyRead, idle, qOverload<>(&QTimer::start));
    idle->start();
}

/// A socket on `fd` that can turn to TLS with the test certificate, owned by
/// `context` and gone when the client leaves or idles, and a fresh record of
/// it at the end of `sessions` (its index in *index); null when the
/// descriptor cannot be taken.
template <class Record> QSslSocket *openSession(QObject *context, qintptr fd, QMutex &lock, QList<Record> &sessions, int *index)
{
    auto *s = new QSslSocket(context);
    if (!s->setSocketDescriptor(fd)) {
        delete s;
        return nullptr;
    }
    {
        // The test's thread may be copying the list. Records are only appended, so the index stays
        // right for the whole connection, where a reference could dangle once the list grows.
        QMutexLocker l(&lock);
        *index = int(sessions.size());
        sessions.append(Record());
    }
    // deleteLater, because the signal comes from inside the socket's own code. The timers and
    // lambdas tied to the socket go with it.
    QObject::connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
    closeWhenIdle(s);
    // Has to be in place before startServerEncryption; serve decides whether and when that is
    // called.
    s->setSslConfiguration(serverTls());
    return s;
}

} // namespace

const TestCertificates &testCertificates()
{
    // Initialised once even if several threads arrive together; the others wait. A failure is kept
    // as well: openssl is not tried again.
    static const TestCertificates c = makeCertificates();
    return c;
}

// --- SMTP ---------------------------------------------------------------------------

struct FakeSmtp::Impl {
    // Written before the server's thread starts and only read afterwards, so it needs no lock.
    FakeSmtpOptions options;
    mutable QMutex lock;
    QList<SmtpRecord> sessions;
    // serve makes it the parent of every socket, which ties the connections' lives to the
    // listener's.
    QObject *context = nullptr; // the listener, on the server's thread

    // `f` runs with the lock held, so it must not call record or sessions(): the mutex is not
    // recursive and the thread would block itself.
    template <class F> void record(int index, F f)
    {
        QMutexLocker l(&lock);
        f(sessions[index]);
    }
    void serve(qintptr fd);
};

// Sets up one connection and returns. Bytes are cut into lines by the readyRead handler, and
// `line` acts on each according to the connection's state.
void FakeSmtp::Impl::serve(qintptr fd)
{
    int index = 0;
    QSslSocket *s = openSession(context, fd, lock, sessions, &index);
    if (!s)
        return;
    QObject::connect(s, &QSslSocket::sslErrors, s, [s](const QList<QSslError> &) { s->ignoreSslErrors(); });

    // Tells what the next line is: a command, the base64 login promised by a bare AUTH PLAIN, or a
    // line of the mail.
    enum State { Command, AuthWait, Data };
    struct Conn {
        QByteArray buffer, data;
        State state = Command;
    };
    // Shared, as the lambdas outlive this call; the last one to go with the socket frees it.
    auto conn = std::make_shared<Conn>();
    auto greet = [this, s] {
        // With the socket as context, a greeting still pending is dropped when the client has
        // left.
        QTimer::singleShot(options.greetingDelayMs, s, [s] { s->write("220 fake ESMTP ready\r\n"); });
    };
    auto login = [this, s, index](const QByteArray &b64) {
        // PLAIN packs three fields split by zero bytes: "\0sales\0secret" gives "", "sales" and
        // "secret", hence the indexes 1 and 2. value() yields an empty field where one is missing,
        // so malformed input cannot index out of range.
        const QList<QByteArray> parts = QByteArray::fromBase64(b64.trimmed()).split('\0');
        const QString user = QString::fromUtf8(parts.value(1)), password = QString::fromUtf8(parts.value(2));
        const bool ok = user == options.user && password == options.password;
        // Recorded before the reply is written, so a client that has its answer already finds the
        // login in sessions().
        record(index, [&](SmtpRecord &r) {
            r.loginUser = user;
            r.loginPassword = password;
            r.loggedIn = ok;
            r.tlsAtLogin = s->isEncrypted();
        });
        s->write(ok ? "235 2.7.0 accepted\r\n" : "535 5.7.8 authentication failed\r\n");
    };
    // a reply that never ends: a continuation line now and then
    auto trickle = [this, s] {
        // The hyphen after 250 promises another line, so the client goes on waiting. The timer
        // belongs to the socket and stops with it, at the latest when the idle time runs out on a
        // silent client.
        s->write("250-working\r\n");
        auto *timer = new QTimer(s);
        QObject::connect(timer, &QTimer::timeout, s, [s] { s->write("250-still working\r\n"); });
        timer->start(options.trickleMs);
    };
    // Takes one line without its CRLF. The states are tested before the verbs, since mail text or
    // a login may look like a command.
    auto line = [this, s, index, conn, login, trickle](const QByteArray &raw) {
        if (conn->state == Data) {
            if (raw == ".") {
                const QByteArray message = conn->data;
                conn->data.clear();
                // Back to commands before either kind of reply, so what follows the dot is not
                // added to a mail.
                conn->state = Command;
                if (options.keepMessages)
                    record(index, [&](SmtpRecord &r) { r.messages.append(message); });
                if (options.trickleReplyTo == "DATA") {
                    trickle();
                    return;
                }
                s->write("250 2.0.0 queued\r\n");
            } else {
                // Undoes dot-stuffing: the client sends a line ".x" as "..x", and one dot comes
                // off here. The CRLF cut off by the reader is put back.
                conn->data += (raw.startsWith('.') ? raw.mid(1) : raw) + "\r\n";
            }
            return;
        }
        if (conn->state == AuthWait) {
            // Reset first: whether or not the login succeeds, the next line is a command again.
            conn->state = Command;
            login(raw);
            return;
        }
        // "rcpt to:<x>" gives the verb "RCPT" and the argument "to:<x>"; the argument keeps its
        // case.
        const QByteArray verb = raw.split(' ').value(0).toUpper();
        const QByteArray arg = raw.mid(verb.size()).trimmed();
        record(index, [&](SmtpRecord &r) { r.commands.append(QString::fromLatin1(verb)); });
        if (verb == "EHLO" && options.trickleReplyTo == "EHLO") {
            trickle();
        } else if (verb == "EHLO") {
            QByteArray reply = "250-fake\r\n";
            // Offered only while the connection is in clear; the EHLO a client repeats after the
            // handshake does not see it.
            if (options.tls == FakeSmtpOptions::StartTls && !s->isEncrypted())
                reply += "250-STARTTLS\r\n";
            reply += "250-AUTH PLAIN\r\n250 8BITMIME\r\n";
            s->write(reply);
        } else if (verb == "HELO" || verb == "NOOP" || verb == "RSET") {
            s->write("250 OK\r\n");
        } else if (verb == "STARTTLS" && options.tls == FakeSmtpOptions::StartTls && !s->isEncrypted()) {
            record(index, [&](SmtpRecord &r) { r.startedTls = true; });
            s->write("220 2.0.0 go ahead\r\n");
            if (options.brokenStartTls) {
                // abort() discards what is still queued, so the 220 has to be pushed out first for
                // the client to begin its handshake.
                s->flush();
                s->abort(); // the handshake meets a closed connection
                return;
            }
            // The 220 must leave in clear before encryption begins. Anything the client sent in
            // clear after STARTTLS is thrown away, so it cannot be taken for a command given over
            // TLS.
            s->flush();
            conn->buffer.clear();
            s->startServerEncryption();
        } else if (verb == "AUTH" && arg.toUpper().startsWith("PLAIN")) {
            // Skips the five letters of "PLAIN". "AUTH PLAIN abc" carries the login along; a bare
            // "AUTH PLAIN" leaves nothing, and the 334 asks for it on the next line.
            const QByteArray initial = arg.mid(5).trimmed();
            if (initial.isEmpty()) {
                conn->state = AuthWait;
                s->write("334 \r\n");
            } else {
                login(initial);
            }
        } else if (verb == "MAIL") {
            // Takes what stands between the angle brackets: "FROM:<x> SIZE=10" gives "x". Without
            // '<', indexOf gives -1 and the argument is read from its start.
            const QString from = QString::fromUtf8(arg.mid(arg.indexOf('<') + 1).split('>').value(0));
            record(index, [&](SmtpRecord &r) { r.mailFrom = from; });
            s->write("250 2.1.0 OK\r\n");
        } else if (verb == "RCPT") {
            const QString to = QString::fromUtf8(arg.mid(arg.indexOf('<') + 1).split('>').value(0));
            // Compared exactly, case included. A refused recipient shows up in the record only as
            // a RCPT verb, not in rcptTo.
            if (options.refusedRecipients.contains(to)) {
                s->write("550 5.1.1 no such user\r\n");
            } else {
                record(index, [&](SmtpRecord &r) { r.rcptTo.append(to); });
                s->write("250 2.1.5 OK\r\n");
            }
        } else if (verb == "DATA") {
            // No earlier command is demanded: DATA is taken without a login, MAIL or RCPT, so a
            // test that cares must check the record.
            conn->state = Data;
            s->write("354 end with <CRLF>.<CRLF>\r\n");
        } else if (verb == "QUIT") {
            s->write("221 2.0.0 bye\r\n");
            s->disconnectFromHost();
        } else {
            s->write("502 5.5.2 not implemented\r\n");
        }
    };
    QObject::connect(s, &QSslSocket::readyRead, s, [s, conn, line] {
        conn->buffer += s->readAll();
        qsizetype at;
        // One read may hold several lines or half of one: "NOOP\r\nQUIT" runs NOOP, and "QUIT"
        // waits in the buffer for its line end.
        while ((at = conn->buffer.indexOf("\r\n")) >= 0) {
            const QByteArray one = conn->buffer.left(at);
            conn->buffer.remove(0, at + 2);
            line(one);
            if (s->mode() == QSslSocket::SslServerMode && !s->isEncrypted())
                break; // STARTTLS: what follows is the handshake
        }
    });
    // With implicit TLS the greeting waits for the handshake. In the other modes `encrypted` is
    // not connected, so STARTTLS brings no second greeting.
    if (options.tls == FakeSmtpOptions::Implicit) {
        QObject::connect(s, &QSslSocket::encrypted, s, greet);
        s->startServerEncryption();
    } else {
        greet();
    }
}

FakeSmtp::FakeSmtp(const FakeSmtpOptions &options) : d(std::make_unique<Impl>())
{
    d->options = options;
    // Made here, on the caller's thread, so that openssl's running time does not fall into a
    // client's first handshake.
    if (options.tls != FakeSmtpOptions::Plain)
        testCertificates();
    d->context = listenOnThread(m_thread, d.get(), m_port);
}

FakeSmtp::~FakeSmtp() { stopThread(m_thread, d->context); }

QList<SmtpRecord> FakeSmtp::sessions() const
{
    QMutexLocker l(&d->lock);
    return d->sessions;
}

// Counts the messages of all connections together. With keepMessages off nothing is counted, so
// any n above 0 waits the full time and gives false.
bool FakeSmtp::waitForMessages(int n, int ms) const
{
    QElapsedTimer t;
    t.start();
    auto count = [this] {
        int c = 0;
        for (const SmtpRecord &r : sessions())
            c += int(r.messages.size());
        return c;
    };
    // Events are processed so that a client living on this very thread can go on sending
    // meanwhile.
    while (count() < n && t.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return count() >= n;
}

// --- PostgreSQL -------------------------------------------------------------------

struct FakePostgres::Impl {
    FakePostgresOptions options;
    mutable QMutex lock;
    QList<PostgresRecord> sessions;
    QObject *context = nullptr;

    template <class F> void record(int index, F f)
    {
        QMutexLocker l(&lock);
        f(sessions[index]);
    }
    void serve(qintptr fd);
};

namespace {

// Network byte order, highest byte first: 8 becomes 00 00 00 08.
QByteArray int32(quint32 v)
{
    const char b[4] = {char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
    return QByteArray(b, 4);
}

quint32 readInt32(const QByteArray &b, qsizetype at)
{
    // The cast to uchar keeps a byte of 0x80 or more from being sign-extended over the higher
    // ones. The caller makes sure that four bytes are there from `at`.
    return (quint32(uchar(b[at])) << 24) | (quint32(uchar(b[at + 1])) << 16) | (quint32(uchar(b[at + 2])) << 8)
           | quint32(uchar(b[at + 3]));
}

// The length counts its own four bytes but not the type: a body of 4 bytes gets the length 8 and
// makes 9 bytes in all.
QByteArray message(char type, const QByteArray &body) { return type + int32(quint32(body.size() + 4)) + body; }

// Both stand where a startup message has its protocol version, so reading one field tells the
// three kinds apart.
constexpr quint32 kTlsRequest = 80877103;
constexpr quint32 kGssRequest = 80877104;

} // namespace

void FakePostgres::Impl::serve(qintptr fd)
{
    int index = 0;
    QSslSocket *s = openSession(context, fd, lock, sessions, &index);
    if (!s)
        return;
    struct Conn {
        QByteArray buffer;
        bool started = false; ///< the startup message came
    };
    auto conn = std::make_shared<Conn>();
    QObject::connect(s, &QSslSocket::readyRead, s, [this, s, conn, index] {
        conn->buffer += s->readAll();
        // One read can hold several messages; the loop takes whole ones and returns as soon as the
        // rest is incomplete, leaving it in the buffer.
        for (;;) {
            QByteArray &b = conn->buffer;
            if (!conn->started) {
                // length, then a code: the TLS or GSS request, or the startup (protocol 3.0)
                if (b.size() < 8 || b.size() < qsizetype(readInt32(b, 0)))
                    return;
                // These first messages have no type byte, and the length includes itself and the
                // code: a TLS request has length 8 and an empty body.
                const qsizetype length = readInt32(b, 0);
                const quint32 code = readInt32(b, 4);
                const QByteArray body = b.mid(8, length - 8);
                b.remove(0, length);
                if (code == kGssRequest) {
                    // A refusal is a bare 'N' without framing. The connection stays in this phase,
                    // so the client may next ask for TLS or send its startup.
                    s->write("N");
                } else if (code == kTlsRequest) {
                    record(index, [](PostgresRecord &r) { r.tlsAsked = true; });
                    s->write(options.tls ? "S" : "N");
                    if (options.tls) {
                        s->flush();
                        s->startServerEncryption();
                        // What comes now is the handshake, handled by the socket. `started` is
                        // still false, so the startup that follows, decrypted, is read by this
                        // same branch.
                        return;
                    }
                } else {
                    conn->started = true;
                    // The body is a row of names and values, each ended by a zero byte:
                    // "user\0bob\0\0" has "user" at 0 and its value at 1.
                    const QList<QByteArray> words = body.split('\0');
                    const qsizetype user = words.indexOf("user");
                    record(index, [&](PostgresRecord &r) {
                        r.encrypted = s->isEncrypted();
                        r.user = user >= 0 ? words.value(user + 1) : QByteArray();
                    });
                    // The code alone is the whole request, except that 5 adds a four-byte salt and
                    // 10 a list of mechanisms, each ended by a zero byte, with one more to close
                    // the list. For "SCRAM-SHA-256" that is 4 + 14 + 1 = 19 bytes.
                    QByteArray request = int32(quint32(options.authRequest));
                    if (options.authRequest == 5)
                        request += QByteArray("salt", 4);
                    if (options.authRequest == 10)
                        for (const QByteArray &m : options.saslMechanisms.split(' '))
                            request += m + '\0';
                    if (options.authRequest == 10)
                        request += '\0';
                    s->write(message('R', request));
                }
                continue;
            }
            // a message: its type, then its length (itself included)
            if (b.size() < 5 || b.size() < 1 + qsizetype(readInt32(b, 1)))
                return;
            const char type = b.at(0);
            // The length covers itself but not the type: with length 11 the body has 7 bytes, and
            // 12 bytes leave the buffer.
            const QByteArray body = b.mid(5, readInt32(b, 1) - 4);
            b.remove(0, 1 + readInt32(b, 1));
            // Every type is noted, but only 'p' gets an answer; other messages are consumed in
            // silence.
            record(index, [&](PostgresRecord &r) {
                r.messageTypes += type;
                if (type == 'p')
                    r.passwordMessages.append(body);
            });
            if (type == 'p') {
                // The size is given because the text holds zero bytes, at the first of which it
                // would otherwise end: 7 + 7 + 32 for the three fields and 1 to close, 47.
                // Changing the text means counting again.
                s->write(message('E', QByteArray("SFATAL\0C28P01\0Mpassword authentication failed\0\0", 47)));
                s->disconnectFromHost();
                return;
            }
        }
    });
}

FakePostgres::FakePostgres(const FakePostgresOptions &options) : d(std::make_unique<Impl>())
{
    d->options = options;
    if (options.tls)
        testCertificates();
    d->context = listenOnThread(m_thread, d.get(), m_port);
}

FakePostgres::~FakePostgres() { stopThread(m_thread, d->context); }

QList<PostgresRecord> FakePostgres::sessions() const
{
    QMutexLocker l(&d->lock);
    return d->sessions;
}

// --- HTTP ---------------------------------------------------------------------------

struct FakeHttp::Impl {
    // Guards the settings as well as the record, since tests change replies while the server runs.
    mutable QMutex lock;
    QHash<QString, QByteArray> files;
    int status = 200;
    QByteArray body;
    bool drop = false;
    int dropFrom = 0;
    QList<HttpRecord> requests;
    QObject *context = nullptr;
    struct Stream {
        QByteArray chunk;
        int intervalMs = 0;
        qint64 announced = 0;
        qint64 capBytes = 0;
    };
    QHash<QString, Stream> streams;

    void serve(qintptr fd);
    QByteArray answer(const HttpRecord &r, bool *drop);
    /// The stream a request is answered with, if any.
    bool streamFor(const HttpRecord &r, Stream *out);
    static void pump(QTcpSocket *s, const Stream &stream);
};

// Fills `out` and records the request only when a stream applies; otherwise answer records it, so
// each request is listed once. `out` is a copy, used by pump without the lock.
bool FakeHttp::Impl::streamFor(const HttpRecord &r, Stream *out)
{
    QMutexLocker l(&lock);
    const QString name = QString::fromUtf8(r.path).mid(1);
    if (r.method == "GET" && files.contains(name))
        return false;
    // A stream set for the very name wins over the "*" one. The name includes any query, as it is
    // the whole target without its first character.
    const auto it = streams.constFind(streams.contains(name) ? name : QStringLiteral("*"));
    if (it == streams.constEnd())
        return false;
    requests.append(r);
    *out = *it;
    return true;
}

void FakeHttp::Impl::pump(QTcpSocket *s, const Stream &stream)
{
    QByteArray head = "HTTP/1.1 200 OK\r\nContent-Type: application/octet-stream\r\n";
    // Without a length the client can tell the end of the body only by the close.
    if (stream.announced > 0)
        head += "Content-Length: " + QByteArray::number(stream.announced) + "\r\n";
    s->write(head + "Connection: close\r\n\r\n");
    // Shared, because `more` is copied into a connection and all copies must add to the same
    // count.
    auto sent = std::make_shared<qint64>(0);
    // Keeps about a megabyte queued, or sends one chunk a tick.
    auto more = [s, stream, sent] {
        do {
            // Checked before a chunk, so the last one may pass the limit: with a limit of 10 and
            // chunks of 4, 12 bytes go out.
            if (*sent >= stream.capBytes) {
                s->disconnectFromHost();
                return;
            }
            s->write(stream.chunk);
            *sent += stream.chunk.size();
        } while (stream.intervalMs == 0 && s->bytesToWrite() < (1 << 20));
    };
    if (stream.intervalMs > 0) {
        auto *tick = new QTimer(s);
        QObject::connect(tick, &QTimer::timeout, s, more);
        tick->start(stream.intervalMs);
    } else {
        QObject::connect(s, &QTcpSocket::bytesWritten, s, [s, more] {
            // Refills only once the queue is under half a megabyte, so memory stays bounded
            // however slowly the client reads.
            if (s->bytesToWrite() < (1 << 19))
                more();
        });
    }
    more();
}

QByteArray FakeHttp::Impl::answer(const HttpRecord &r, bool *dropIt)
{
    QMutexLocker l(&lock);
    // Added before the drop test, so the current request is included in the count. GETs and
    // streamed requests count too: with dropFrom 3, a POST after two GETs is dropped.
    requests.append(r);
    const QString name = QString::fromUtf8(r.path).mid(1);
    if (r.method == "GET" && name == QLatin1String("redirect"))
        return "HTTP/1.1 302 Found\r\nLocation: /ok.jpg\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
    if (r.method == "GET" && files.contains(name))
        return "HTTP/1.1 200 OK\r\nContent-Length: " + QByteArray::number(files[name].size()) +
               "\r\nConnection: close\r\n\r\n" + files[name];
    // GETs end here at the latest: the drop settings and the scripted reply touch only other
    // methods.
    if (r.method == "GET")
        return "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
    *dropIt = drop || (dropFrom > 0 && requests.size() >= dropFrom);
    return "HTTP/1.1 " + QByteArray::number(status) + " Fake\r\nContent-Type: text/xml; charset=utf-8\r\n"
           "Set-Cookie: fake=1; Path=/\r\nContent-Length: " + QByteArray::number(body.size()) +
           "\r\nConnection: close\r\n\r\n" + body;
}

void FakeHttp::Impl::serve(qintptr fd)
{
    auto *s = new QTcpSocket(context);
    if (!s->setSocketDescriptor(fd)) {
        delete s;
        return;
    }
    QObject::connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
    closeWhenIdle(s);
    auto buffer = std::make_shared<QByteArray>();
    QObject::connect(s, &QTcpSocket::readyRead, s, [this, s, buffer] {
        *buffer += s->readAll();
        // A request may arrive in pieces; nothing is parsed until the blank line is there, and the
        // next read tries again from the start of the buffer.
        const qsizetype end = buffer->indexOf("\r\n\r\n");
        if (end < 0)
            return;
        HttpRecord r;
        // Splitting at '\n' leaves a '\r' on the lines, which trimmed() takes off.
        const QList<QByteArray> lines = buffer->left(end).split('\n');
        const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
        r.method = first.value(0);
        r.path = first.value(1);
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const qsizetype colon = lines[i].indexOf(':');
            if (colon > 0)
                r.headers.insert(lines[i].left(colon).trimmed().toLower(), lines[i].mid(colon + 1).trimmed());
        }
        // A request without Content-Length is taken to have no body.
        const qsizetype length = r.headers.value("content-length", "0").toLongLong();
        if (buffer->size() < end + 4 + length)
            return;
        r.body = buffer->mid(end + 4, length);
        // One request per connection: the replies announce the close, and bytes beyond this
        // request are dropped.
        buffer->clear();
        // Streams are asked first, so one set for "*" also takes /redirect and the GETs that would
        // get a 404.
        if (Stream stream; streamFor(r, &stream)) {
            pump(s, stream);
            return;
        }
        bool dropIt = false;
        const QByteArray reply = answer(r, &dropIt);
        if (dropIt) {
            s->abort();
            return;
        }
        s->write(reply);
        // Closes only after the queued reply has been sent.
        s->disconnectFromHost();
    });
}

FakeHttp::FakeHttp() : d(std::make_unique<Impl>())
{
    d->context = listenOnThread(m_thread, d.get(), m_port);
}

FakeHttp::~FakeHttp() { stopThread(m_thread, d->context); }

QString FakeHttp::url(const QString &name) const
{
    // The name goes in last, so a percent sign in it is not taken for a marker.
    return QStringLiteral("http://127.0.0.1:%1/%2").arg(m_port).arg(name);
}

void FakeHttp::setFile(const QString &name, const QByteArray &bytes)
{
    QMutexLocker l(&d->lock);
    d->files.insert(name, bytes);
}

void FakeHttp::setReply(int status, const QByteArray &body)
{
    QMutexLocker l(&d->lock);
    d->status = status;
    d->body = body;
}

// The chunk must not be empty when intervalMs is 0: pump would loop without its count ever
// growing.
void FakeHttp::setStream(const QString &name, const QByteArray &chunk, int intervalMs, qint64 announced, qint64 capBytes)
{
    QMutexLocker l(&d->lock);
    d->streams.insert(name, Impl::Stream{chunk, intervalMs, announced, capBytes});
}

void FakeHttp::setDropConnection(bool drop)
{
    QMutexLocker l(&d->lock);
    d->drop = drop;
}

void FakeHttp::dropFrom(int n)
{
    QMutexLocker l(&d->lock);
    d->dropFrom = n;
}

QList<HttpRecord> FakeHttp::requests() const
{
    QMutexLocker l(&d->lock);
    return d->requests;
}

// --- reading a mail -----------------------------------------------------------------

namespace {

/// Encoded words decoded; blanks between two encoded words dropped.
QString decodeWords(const QByteArray &value)
{
    // The charset is matched but not used: the decoded bytes are read as UTF-8.
    static const QRegularExpression word(QStringLiteral("=\\?([^?]+)\\?([BbQq])\\?([^?]*)\\?="));
    const QString text = QString::fromUtf8(value);
    QString out;
    qsizetype at = 0;
    bool lastWasWord = false;
    for (auto it = word.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const QString between = text.mid(at, m.capturedStart() - at);
        // "=?UTF-8?B?YQ==?= =?UTF-8?B?Yg==?=" gives "ab": long texts are split into several words,
        // and the blank between them is not part of the text. Blanks next to plain text are kept.
        if (!(lastWasWord && between.trimmed().isEmpty()))
            out += between;
        const QByteArray raw = m.captured(3).toLatin1();
        out += QString::fromUtf8(m.captured(2).toUpper() == QLatin1String("B") ? QByteArray::fromBase64(raw)
                                                                               : QByteArray::fromPercentEncoding(raw, '='));
        at = m.capturedEnd();
        lastWasWord = true;
    }
    return out + text.mid(at);
}

QHash<QByteArray, QString> readHeaders(const QByteArray &block)
{
    QHash<QByteArray, QString> headers;
    QByteArray unfolded = block;
    // Before the split, as a folded line would otherwise pass for a header of its own: "Subject:
    // a\r\n b" becomes "Subject: a b".
    unfolded.replace("\r\n ", " ").replace("\r\n\t", " ");
    for (const QByteArray &l : unfolded.split('\n')) {
        const qsizetype colon = l.indexOf(':');
        if (colon > 0)
            headers.insert(l.left(colon).trimmed().toLower(), decodeWords(l.mid(colon + 1).trimmed()));
    }
    return headers;
}

// Gives the value with or without quotes, filename="a.pdf" as a.pdf, and an empty string when
// absent. The name goes into the pattern as it is and matches inside longer names too, so "name"
// would find "filename=".
QString parameter(const QString &header, const QString &name)
{
    const QRegularExpression re(name + QStringLiteral("=\"?([^\";]*)\"?"), QRegularExpression::CaseInsensitiveOption);
    return re.match(header).captured(1);
}

} // namespace

ParsedMail parseMail(const QByteArray &message)
{
    ParsedMail mail;
    const qsizetype end = message.indexOf("\r\n\r\n");
    mail.headers = readHeaders(message.left(end));
    const QByteArray body = message.mid(end + 4);
    const QByteArray boundary = "--" + parameter(mail.headers.value("content-type"), QStringLiteral("boundary")).toLatin1();
    qsizetype at = body.indexOf(boundary);
    // A boundary followed by two more dashes closes the mail: with boundary "b", "--b" opens a
    // part and "--b--" ends the loop.
    while (at >= 0 && body.mid(at + boundary.size(), 2) != "--") {
        const qsizetype start = body.indexOf("\r\n", at) + 2;
        const qsizetype next = body.indexOf(boundary, start);
        // A part counts only when another delimiter follows it; a truncated last one is left out.
        if (next < 0)
            break;
        const QByteArray part = body.mid(start, next - start);
        const qsizetype split = part.indexOf("\r\n\r\n");
        MailPart p;
        p.headers = readHeaders(part.left(split));
        QByteArray content = part.mid(split + 4);
        // The line end before a delimiter belongs to the delimiter, not to the content.
        if (content.endsWith("\r\n"))
            content.chop(2);
        // Line breaks are taken out and the base64 decoded; content in another encoding stays as
        // it was sent.
        if (p.headers.value("content-transfer-encoding").compare(QLatin1String("base64"), Qt::CaseInsensitive) == 0)
            content = QByteArray::fromBase64(content.replace("\r\n", ""));
        p.body = content;
        p.fileName = parameter(p.headers.value("content-disposition"), QStringLiteral("filename"));
        mail.parts.append(p);
        // The delimiter that ended this part is also the one that opens the next.
        at = next;
    }
    return mail;
}

} // namespace qvtest
