#include "platform/net/smtp.h"
#include "platform/net/curl_handle.h"
#include "platform/net/net.h"

#include <QDateTime>
#include <QMutexLocker>
#include <QRandomGenerator>
#include <QUrl>

#include <cstring>

namespace qv::net {

namespace {

/// Base64 in lines of 76 characters, each ended by CR LF.
QByteArray base64Lines(const QByteArray &bytes)
{
    const QByteArray b64 = bytes.toBase64();
    QByteArray out;
    out.reserve(b64.size() + b64.size() / 38 + 2);
    for (qsizetype i = 0; i < b64.size(); i += 76)
        out += b64.mid(i, 76) + "\r\n";
    return out;
}

/// RFC 2047 encoded words ("=?UTF-8?B?…?="), cut between characters so that
/// each word stays within 75 characters; words are joined by a folded line.
QByteArray encodedWords(const QString &text)
{
    QList<QByteArray> words;
    QByteArray chunk;
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype len = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const QByteArray ch = text.mid(i, len).toUtf8();
        if (chunk.size() + ch.size() > 45) {
            words << chunk;
            chunk.clear();
        }
        chunk += ch;
        i += len;
    }
    if (!chunk.isEmpty() || words.isEmpty())
        words << chunk;
    QByteArray out;
    for (const QByteArray &w : words) {
        if (!out.isEmpty())
            out += "\r\n ";
        out += "=?UTF-8?B?" + w.toBase64() + "?=";
    }
    return out;
}

/// A header value as it is when printable ASCII, else as encoded words.
QByteArray headerText(const QString &text)
{
    for (const QChar c : text)
        if (c.unicode() < 0x20 || c.unicode() > 0x7e)
            return encodedWords(text);
    return text.toLatin1();
}

/// Line breaks as CR LF.
QByteArray crlfText(const QString &text)
{
    QString t = text;
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    t.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return t.toUtf8();
}

size_t discard(char *, size_t size, size_t n, void *) { return size * n; }

struct Upload {
    QByteArray data;
    qsizetype at = 0;
};

size_t readUpload(char *buffer, size_t size, size_t n, void *user)
{
    auto *u = static_cast<Upload *>(user);
    const qsizetype take = qMin<qsizetype>(qsizetype(size * n), u->data.size() - u->at);
    std::memcpy(buffer, u->data.constData() + u->at, size_t(take));
    u->at += take;
    return size_t(take);
}

} // namespace

QByteArray mimeText(const MailMessage &message, const QByteArray &boundary)
{
    const QByteArray b = boundary.isEmpty()
                             ? "=_qv_" + QByteArray::number(QRandomGenerator::global()->generate64(), 36) +
                                   QByteArray::number(QDateTime::currentMSecsSinceEpoch(), 36)
                             : boundary;
    QByteArray out;
    out += "From: " + headerText(message.from) + "\r\n";
    out += "To: " + headerText(splitRecipients(message.recipients.join(QLatin1Char(','))).join(QStringLiteral(", "))) + "\r\n";
    out += "Subject: " + encodedWords(message.subject) + "\r\n";
    out += "Date: " + QDateTime::currentDateTime().toString(Qt::RFC2822Date).toLatin1() + "\r\n";
    out += "MIME-Version: 1.0\r\n";
    if (message.highPriority)
        out += "X-Priority: 1\r\n";
    out += "Content-Type: multipart/mixed; boundary=\"" + b + "\"\r\n\r\n";
    out += "--" + b + "\r\n";
    out += "Content-Type: text/plain; charset=UTF-8\r\nContent-Transfer-Encoding: base64\r\n\r\n";
    out += base64Lines(crlfText(message.body));
    for (const MailAttachment &a : message.attachments) {
        const QByteArray name = headerText(a.fileName).replace('"', "'");
        out += "--" + b + "\r\n";
        out += "Content-Type: application/octet-stream; name=\"" + name + "\"\r\n";
        out += "Content-Transfer-Encoding: base64\r\n";
        out += "Content-Disposition: attachment; filename=\"" + name + "\"\r\n\r\n";
        out += base64Lines(a.bytes);
    }
    out += "--" + b + "--\r\n";
    return out;
}

QStringList splitRecipients(const QString &list)
{
    QStringList out;
    for (const QString &part : list.split(QLatin1Char(','))) {
        const QString r = part.trimmed();
        if (!r.isEmpty())
            out << r;
    }
    return out;
}

struct SmtpSession::State {
    detail::CurlHandle handle;
    char errors[CURL_ERROR_SIZE] = {};
    bool open = false;
    QString error;
    QByteArray url, user, password;
    int totalSeconds = kMailTotalTimeSeconds;
};

namespace {

/// Why a call failed: past the session's whole time, or libcurl's reason.
QString callError(CURL *c, CURLcode rc, int totalSeconds, const char *errors)
{
    curl_off_t spent = 0; // microseconds
    // libcurl stops at the bound give or take its timer's step
    if (rc == CURLE_OPERATION_TIMEDOUT && curl_easy_getinfo(c, CURLINFO_TOTAL_TIME_T, &spent) == CURLE_OK
        && spent + 100000 >= curl_off_t(totalSeconds) * 1000000)
        return QStringLiteral("邮件服务器超过%1秒仍未完成,已停止").arg(totalSeconds);
    return detail::errorText(rc, errors);
}

} // namespace

SmtpSession::SmtpSession() : m_state(std::make_unique<State>()) { m_state->handle.reset(); }

SmtpSession::~SmtpSession()
{
    QMutexLocker lock(&m_lock);
    // At the program's end a server that stopped answering must not hold the
    // exit for the full time limit while libcurl waits for QUIT's reply.
    if (m_state->handle)
        curl_easy_setopt(m_state->handle, CURLOPT_SERVER_RESPONSE_TIMEOUT, 2L);
    m_state->handle.reset();
}

bool SmtpSession::open(const SmtpLogin &login)
{
    QMutexLocker lock(&m_lock);
    State &s = *m_state;
    s.handle.reset(); // closes an open connection (QUIT)
    s.open = false;
    s.error.clear();
    if (login.port < 1 || login.port > 65535) {
        s.error = QStringLiteral("port %1 out of range").arg(login.port);
        return false;
    }
    QUrl url;
    url.setScheme(login.implicitTls ? QStringLiteral("smtps") : QStringLiteral("smtp"));
    url.setHost(login.host.trimmed(), QUrl::StrictMode);
    url.setPort(login.port);
    if (login.host.trimmed().isEmpty() || !url.isValid() || url.host().isEmpty()) {
        s.error = QStringLiteral("no usable host");
        return false;
    }
    if (!detail::curlReady()) {
        s.error = QStringLiteral("curl");
        return false;
    }
    s.handle.renew();
    CURL *c = s.handle;
    if (!c) {
        s.error = QStringLiteral("curl");
        return false;
    }
    s.url = url.toEncoded();
    s.totalSeconds = login.totalSeconds > 0 ? login.totalSeconds : kMailTotalTimeSeconds;
    s.user = login.user.toUtf8();
    s.password = login.password.toUtf8();
    detail::setCommonOptions(c, s.errors);
    curl_easy_setopt(c, CURLOPT_URL, s.url.constData());
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "smtp,smtps");
    curl_easy_setopt(c, CURLOPT_USE_SSL, long(login.implicitTls ? CURLUSESSL_ALL : CURLUSESSL_TRY));
    if (!login.implicitTls) {
        // Asked for a plain connection: STARTTLS where offered still hides
        // the login and the mail from the wire, whoever signed the server's
        // certificate (a mail server's own certificate would otherwise make
        // it unusable, which a plain connection is not).
        curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 0L);
        curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 0L);
    }
    curl_easy_setopt(c, CURLOPT_USERNAME, s.user.constData());
    curl_easy_setopt(c, CURLOPT_PASSWORD, s.password.constData());
    curl_easy_setopt(c, CURLOPT_SERVER_RESPONSE_TIMEOUT, long(kTimeLimitSeconds));
    // each perform (the open's, then each mail's) in all
    curl_easy_setopt(c, CURLOPT_TIMEOUT, long(s.totalSeconds));
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, &discard);
    // Connecting runs the greeting, EHLO, STARTTLS and the login; NOOP is the
    // command that makes libcurl do so without sending a mail.
    curl_easy_setopt(c, CURLOPT_CUSTOMREQUEST, "NOOP");
    CURLcode rc = curl_easy_perform(c);
    if (rc == CURLE_SSL_CONNECT_ERROR && !login.implicitTls) {
        // STARTTLS offered but no TLS to be had with it: the plain connection
        // that was asked for
        curl_easy_setopt(c, CURLOPT_USE_SSL, long(CURLUSESSL_NONE));
        s.errors[0] = 0;
        rc = curl_easy_perform(c);
    }
    curl_easy_setopt(c, CURLOPT_CUSTOMREQUEST, nullptr);
    if (rc != CURLE_OK) {
        s.error = callError(c, rc, s.totalSeconds, s.errors);
        s.handle.reset();
        return false;
    }
    s.open = true;
    return true;
}

bool SmtpSession::send(const MailMessage &message)
{
    QMutexLocker lock(&m_lock);
    State &s = *m_state;
    s.error.clear();
    if (!s.open || !s.handle) {
        s.error = QStringLiteral("not connected");
        return false;
    }
    const QStringList rcpt = splitRecipients(message.recipients.join(QLatin1Char(',')));
    if (rcpt.isEmpty()) {
        s.error = QStringLiteral("no recipient");
        return false;
    }
    CURL *c = s.handle;
    detail::CurlList recipients;
    for (const QString &r : rcpt)
        recipients.append("<" + r.toUtf8() + ">");
    const QByteArray from = "<" + message.from.trimmed().toUtf8() + ">";
    Upload upload{mimeText(message), 0};
    s.errors[0] = 0;
    curl_easy_setopt(c, CURLOPT_MAIL_FROM, from.constData());
    curl_easy_setopt(c, CURLOPT_MAIL_RCPT, recipients.head());
    curl_easy_setopt(c, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(c, CURLOPT_READFUNCTION, &readUpload);
    curl_easy_setopt(c, CURLOPT_READDATA, &upload);
    curl_easy_setopt(c, CURLOPT_INFILESIZE_LARGE, curl_off_t(upload.data.size()));
    const CURLcode rc = curl_easy_perform(c);
    // The list and the upload die here: the handle must not keep them.
    curl_easy_setopt(c, CURLOPT_MAIL_RCPT, nullptr);
    curl_easy_setopt(c, CURLOPT_READDATA, nullptr);
    curl_easy_setopt(c, CURLOPT_UPLOAD, 0L);
    if (rc != CURLE_OK) {
        s.error = callError(c, rc, s.totalSeconds, s.errors);
        return false;
    }
    return true;
}

void SmtpSession::close()
{
    QMutexLocker lock(&m_lock);
    m_state->handle.reset();
    m_state->open = false;
}

bool SmtpSession::isOpen() const
{
    QMutexLocker lock(&m_lock);
    return m_state->open;
}

QString SmtpSession::lastError() const
{
    QMutexLocker lock(&m_lock);
    return m_state->error;
}

QFuture<bool> SmtpSession::openAsync(const SmtpLogin &login)
{
    return runAsync<bool>([this, login] { return open(login); });
}

QFuture<bool> SmtpSession::sendAsync(const MailMessage &message)
{
    return runAsync<bool>([this, message] { return send(message); });
}

} // namespace qv::net
