#pragma once
// SMTP over libcurl: a session that connects and logs in once, then sends
// MIME messages over the open connection.
#include <QByteArray>
#include <QFuture>
#include <QList>
#include <QMutex>
#include <QString>
#include <QStringList>

#include <memory>

namespace qv::net {

/// Where and how to log in. implicitTls: TLS from the first byte
/// (smtps://) with the server's certificate verified; otherwise smtp://,
/// upgraded with STARTTLS whenever the server offers it, its certificate
/// taken as it is (plain text where it does not, or where no TLS follows).
struct SmtpLogin {
    QString host;
    int port = 25;
    bool implicitTls = false;
    QString user;
    QString password;
    /// Longest one open() or one send() may take in all (kMailTotalTimeSeconds).
    int totalSeconds = 0;
};

/// Longest a mail server may hold one call of a session in all: opening
/// (connection, TLS, login) or sending one mail with its attachments.
/// Every reply also has its own limit (kTimeLimitSeconds), but a server that
/// trickles an endless reply, a line at a time, meets only this one.
inline constexpr int kMailTotalTimeSeconds = 120;

struct MailAttachment {
    QString fileName; ///< the name the receiver sees (no folder)
    QByteArray bytes;
};

/// One mail: a UTF-8 text body, the subject as an RFC 2047 encoded word, the
/// attachments in their order, base64 with their file names.
struct MailMessage {
    QString from;
    QStringList recipients;
    QString subject;
    QString body;
    QList<MailAttachment> attachments;
    bool highPriority = false; ///< X-Priority: 1
};

/// The message as sent after the envelope (headers and MIME parts, CR LF
/// line ends). `boundary` empty: one is made up.
QByteArray mimeText(const MailMessage &message, const QByteArray &boundary = {});

/// "a@x, b@y" -> {"a@x", "b@y"}: split at commas, blanks trimmed, empty
/// entries dropped.
QStringList splitRecipients(const QString &list);

/// SmtpSession — one SMTP connection. open() closes what was open, connects,
/// negotiates TLS and logs in; send() sends over that connection (libcurl
/// opens it again, with the same login, when the server closed it). The
/// blocking calls belong on a worker thread: openAsync()/sendAsync() put
/// them there. Calls are serialised; the password is never logged.
class SmtpSession {
public:
    SmtpSession();
    ~SmtpSession();
    SmtpSession(const SmtpSession &) = delete;
    SmtpSession &operator=(const SmtpSession &) = delete;

    /// False for a host or port that cannot be used (port outside 1..65535),
    /// a failed connection, TLS or login.
    bool open(const SmtpLogin &login);
    /// False when no open() succeeded, or the server refused the sender, a
    /// recipient or the message.
    bool send(const MailMessage &message);
    /// Sends QUIT and drops the connection.
    void close();
    bool isOpen() const;
    /// Why the last call failed (never the password).
    QString lastError() const;

    QFuture<bool> openAsync(const SmtpLogin &login);
    QFuture<bool> sendAsync(const MailMessage &message);

private:
    struct State;
    mutable QMutex m_lock;
    std::unique_ptr<State> m_state;
};

} // namespace qv::net
