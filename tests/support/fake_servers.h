#pragma once
// Small servers on 127.0.0.1 for the network tests and benchmarks: an SMTP
// server (plain, STARTTLS or implicit TLS, with a certificate authority made
// at first use) and an HTTP server (files for GET, scripted replies for
// POST). Each runs on a thread of its own, so a caller may block on it; each
// records what it was sent. Their connections close after ten idle seconds
// and the servers stop when destroyed.
#include <QByteArray>
#include <QHash>
#include <QList>
#include <QMutex>
#include <QString>
#include <QStringList>

#include <memory>

class QThread;

namespace qvtest {

/// PEM files made with openssl in a temporary folder, once per program: an
/// authority, a certificate for 127.0.0.1 and localhost signed by it with its
/// key, and a second authority that signed nothing. ok false (and `error`)
/// when openssl is missing or failed.
struct TestCertificates {
    bool ok = false;
    QString error;
    QString caFile, otherCaFile, certFile, keyFile;
};
const TestCertificates &testCertificates();

struct FakeSmtpOptions {
    enum Tls { Plain, StartTls, Implicit };
    Tls tls = Plain;
    QString user = QStringLiteral("sales");
    QString password = QStringLiteral("secret");
    QStringList refusedRecipients;
    int greetingDelayMs = 0; ///< before the greeting (after the TLS handshake)
    bool brokenStartTls = false; ///< StartTls: STARTTLS is offered and accepted, but no TLS follows
    bool keepMessages = true; ///< false: messages are accepted and dropped (benchmarks)
    /// "EHLO" or "DATA" (the reply after the message's final dot): that
    /// reply never ends, a "250-" line every `trickleMs`, as a server that
    /// trickles does; empty: every reply is whole.
    QByteArray trickleReplyTo;
    int trickleMs = 100;
};

/// One connection as the server saw it.
struct SmtpRecord {
    bool tlsAtLogin = false; ///< the login came over TLS
    bool startedTls = false; ///< STARTTLS was used
    bool loggedIn = false;
    QString loginUser, loginPassword;
    QString mailFrom;
    QStringList rcptTo;      ///< accepted ones
    QList<QByteArray> messages; ///< DATA, dot-stuffing undone
    QStringList commands;    ///< verbs in order ("EHLO", "STARTTLS", "AUTH", …)
};

class FakeSmtp {
public:
    explicit FakeSmtp(const FakeSmtpOptions &options = {});
    ~FakeSmtp();
    quint16 port() const { return m_port; }
    /// Every connection so far, oldest first.
    QList<SmtpRecord> sessions() const;
    /// Waits (events flowing) until `n` messages arrived or `ms` passed.
    bool waitForMessages(int n, int ms = 5000) const;

    struct Impl;

private:
    std::unique_ptr<Impl> d;
    QThread *m_thread = nullptr;
    quint16 m_port = 0;
};

/// One HTTP request as the server saw it.
struct HttpRecord {
    QByteArray method;
    QByteArray path; ///< the target as sent ("/sms.aspx?&action=overage")
    QHash<QByteArray, QByteArray> headers; ///< names in lower case
    QByteArray body;
};

class FakeHttp {
public:
    FakeHttp();
    ~FakeHttp();
    quint16 port() const { return m_port; }
    /// "http://127.0.0.1:<port>/<name>"
    QString url(const QString &name = {}) const;
    /// GET /<name> answers these bytes; /redirect answers a 302 to /ok.jpg.
    void setFile(const QString &name, const QByteArray &bytes);
    /// Every other request answers this status and body.
    void setReply(int status, const QByteArray &body);
    /// GET or POST /<name> ("*": every request no file answers) answers a
    /// body without end: `chunk` over and over, as fast as the client takes
    /// it or one every `intervalMs`, with a Content-Length of `announced`
    /// when above 0 (a lie past which it goes on). The server gives up after
    /// `capBytes`, so a client that never stops cannot take it for ever.
    void setStream(const QString &name, const QByteArray &chunk, int intervalMs = 0, qint64 announced = 0,
                   qint64 capBytes = qint64(256) << 20);
    /// Every other request is read and the connection closed without a reply.
    void setDropConnection(bool drop);
    /// The same from the n-th request on (counting from 1; 0: never).
    void dropFrom(int n);
    QList<HttpRecord> requests() const;

    struct Impl;

private:
    std::unique_ptr<Impl> d;
    QThread *m_thread = nullptr;
    quint16 m_port = 0;
};

/// A listener on a PostgreSQL port that speaks just enough of the protocol
/// to ask a client for its password: it answers the TLS request ('S' and a
/// handshake with the test certificate, or 'N'), takes the startup message
/// and sends one authentication request; a password message is answered
/// with a login failure.
struct FakePostgresOptions {
    bool tls = true;        ///< offers TLS when asked
    int authRequest = 3;    ///< 3 clear-text password, 5 MD5, 10 SASL
    QByteArray saslMechanisms = "SCRAM-SHA-256"; ///< offered with 10
};

/// One connection as the listener saw it.
struct PostgresRecord {
    bool tlsAsked = false;   ///< the client sent the TLS request
    bool encrypted = false;  ///< the startup came over TLS
    QByteArray user;         ///< of the startup message
    QByteArray messageTypes; ///< the type bytes of the messages after the startup, in order
    QList<QByteArray> passwordMessages; ///< the bodies of the 'p' messages
};

class FakePostgres {
public:
    explicit FakePostgres(const FakePostgresOptions &options = {});
    ~FakePostgres();
    quint16 port() const { return m_port; }
    QList<PostgresRecord> sessions() const;

    struct Impl;

private:
    std::unique_ptr<Impl> d;
    QThread *m_thread = nullptr;
    quint16 m_port = 0;
};

/// The parts of a received mail: headers (names in lower case, values
/// unfolded, encoded words decoded) and the decoded bodies of its MIME parts.
struct MailPart {
    QHash<QByteArray, QString> headers;
    QByteArray body;
    QString fileName; ///< of an attachment
};
struct ParsedMail {
    QHash<QByteArray, QString> headers;
    QList<MailPart> parts;
};
ParsedMail parseMail(const QByteArray &message);

} // namespace qvtest
