/*
 * Runs blocking HTTP transfers through libcurl: httpPostForm sends a form and httpGet fetches a
 * page. Both apply the common options, then setBounds, perform the transfer and let boundedError
 * explain a failure. A BoundedBody on the caller's stack links the steps: libcurl's callbacks fill
 * it and record in it why they stopped, and boundedError reads that afterwards. The trust file is
 * shared by all threads behind a lock and is read whenever a handle is set up. startWork runs
 * tasks on a small pool of threads.
 */
#include "platform/net/net.h"
#include "platform/net/curl_handle.h"

#include <QMutex>
#include <QMutexLocker>
#include <QThreadPool>

#include <curl/curl.h>

namespace qv {

namespace net {

namespace {

QMutex g_trustLock;
QString g_trustFile;

// An answer's body, collected up to its bound: past it the transfer stops
// (libcurl fails a write that takes fewer bytes than it was handed).
struct BoundedBody {
    // Borrowed, not owned: it points at the caller's byte array, which must live until the
    // transfer ends.
    QByteArray *body = nullptr;
    qint64 maxBytes = 0;
    bool overflow = false;
    std::function<bool()> cancelled = {};
    bool wasCancelled = false;

    // The answer latches: once cancelled it stays so and the caller's function is not asked again,
    // which lets boundedError still see the reason later.
    bool cancelNow()
    {
        if (!wasCancelled && cancelled && cancelled())
            wasCancelled = true;
        return wasCancelled;
    }
};

size_t collect(char *data, size_t size, size_t n, void *out)
{
    auto *sink = static_cast<BoundedBody *>(out);
    const size_t bytes = size * n;
    if (sink->cancelNow())
        return 0;
    // Compares with the room left rather than adding up: with a bound of 10 and 8 bytes held, a
    // block of 3 exceeds the remaining 2 and is dropped whole. The flag tells this stop apart from
    // other write failures.
    if (bytes > size_t(qMax<qint64>(0, sink->maxBytes - sink->body->size()))) {
        sink->overflow = true;
        return 0;
    }
    sink->body->append(data, qsizetype(bytes));
    return bytes;
}

// libcurl's progress call: a non-zero answer ends the transfer.
int stillWanted(void *out, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    return static_cast<BoundedBody *>(out)->cancelNow() ? 1 : 0;
}

// The bounds of `limits` on an HTTP transfer collecting into `sink`: the whole
// time, an announced length and the bytes received.
void setBounds(CURL *c, BoundedBody *sink, const HttpLimits &limits)
{
    // At least one second, because libcurl takes 0 as no time limit at all.
    curl_easy_setopt(c, CURLOPT_TIMEOUT, long(qMax(1, limits.totalSeconds)));
    curl_easy_setopt(c, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(sink->maxBytes));
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, &collect);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, sink);
    sink->cancelled = limits.cancelled;
    if (limits.cancelled) {
        curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, &stillWanted);
        curl_easy_setopt(c, CURLOPT_XFERINFODATA, sink);
        // libcurl leaves its progress calls off by default; without this line a cancel would be
        // noticed only when data arrives.
        curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
    }
}

// Why a bounded transfer failed: the bound it reached, or libcurl's reason.
QString boundedError(CURL *c, CURLcode rc, const BoundedBody &sink, const HttpLimits &limits, const char *errors)
{
    // Cancelling and overflowing both reach libcurl as an aborted callback, so the flags are
    // checked before its own, less telling, code.
    if (sink.wasCancelled)
        return QStringLiteral("已取消");
    if (sink.overflow || rc == CURLE_FILESIZE_EXCEEDED)
        return QStringLiteral("收到的内容超过了%1 MB的上限,已停止接收").arg(double(sink.maxBytes) / (1 << 20));
    // libcurl stops at the bound give or take its timer's step
    curl_off_t spent = 0; // microseconds
    // Connecting and stalled transfers time out with the same code, so the elapsed time decides.
    // For a limit of 30 seconds, 29.9 seconds or more counts as the whole limit used up; less
    // leaves libcurl's own text.
    if (rc == CURLE_OPERATION_TIMEDOUT && curl_easy_getinfo(c, CURLINFO_TOTAL_TIME_T, &spent) == CURLE_OK
        && spent + 100000 >= curl_off_t(qMax(1, limits.totalSeconds)) * 1000000)
        return QStringLiteral("请求超过%1秒仍未完成,已停止").arg(qMax(1, limits.totalSeconds));
    return detail::errorText(rc, errors);
}

QThreadPool &workers()
{
    // Created on first use and never deleted, so no destructor waits for running tasks at exit.
    static QThreadPool *pool = [] {
        auto *p = new QThreadPool;
        p->setMaxThreadCount(4);
        p->setExpiryTimeout(60000);
        return p;
    }();
    return *pool;
}

} // namespace

// Affects transfers set up from now on; a handle already prepared keeps the file it was given.
void setTrustFile(const QString &pemFile)
{
    QMutexLocker lock(&g_trustLock);
    g_trustFile = pemFile;
}

QString trustFile()
{
    QMutexLocker lock(&g_trustLock);
    return g_trustFile;
}

namespace detail {

// At most four tasks run at once; a fifth waits in the pool's queue.
void startWork(std::function<void()> task) { workers().start(std::move(task)); }

bool curlReady()
{
    // The static makes initialisation happen once even when several threads arrive together. A
    // failure is remembered as well and not retried.
    static const bool initialised = [] { return curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK; }();
    return initialised;
}

void setCommonOptions(CURL *c, char *errorBuffer)
{
    // Keeps libcurl from using signals for its time limits, which would be unsuitable with
    // transfers on several threads.
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_VERBOSE, 0L);
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, errorBuffer);
    // libcurl may fail without writing a detail, so the buffer starts empty and errorText can fall
    // back to the code's general text.
    errorBuffer[0] = 0;
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, long(kTimeLimitSeconds));
    // A transfer that moves no byte for the time limit gives up.
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME, long(kTimeLimitSeconds));
    curl_easy_setopt(c, CURLOPT_SSLVERSION, long(CURL_SSLVERSION_TLSv1_2));
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
    const QByteArray ca = trustFile().toLocal8Bit();
    if (!ca.isEmpty())
        curl_easy_setopt(c, CURLOPT_CAINFO, ca.constData()); // libcurl copies the text
}

QString errorText(int code, const char *errorBuffer)
{
    const QString detail = QString::fromUtf8(errorBuffer).trimmed();
    return detail.isEmpty() ? QString::fromUtf8(curl_easy_strerror(CURLcode(code))) : detail;
}

} // namespace detail

QByteArray formEncode(const FormFields &fields)
{
    QByteArray out;
    for (const auto &[name, value] : fields) {
        if (!out.isEmpty())
            out += '&';
        QString text = value;
        // All line ends are first reduced to a single LF and only then widened to CR LF, otherwise
        // an existing CR LF would gain a second CR. Both "a\nb" and "a\r\nb" end up as a%0D%0Ab.
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
        text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
        out += name.toUtf8() + '=' + text.toUtf8().toPercentEncoding();
    }
    return out;
}

HttpReply httpPostForm(const QString &url, const FormFields &fields, const QStringList &headers,
                       const HttpLimits &limits)
{
    HttpReply reply;
    if (!detail::curlReady()) {
        reply.error = QStringLiteral("curl");
        return reply;
    }
    detail::CurlHandle c;
    if (!c) {
        reply.error = QStringLiteral("curl");
        return reply;
    }
    char errors[CURL_ERROR_SIZE];
    detail::setCommonOptions(c, errors);
    const QByteArray u = url.trimmed().toUtf8();
    const QByteArray body = formEncode(fields);
    curl_easy_setopt(c, CURLOPT_URL, u.constData());
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(c, CURLOPT_POST, 1L);
    // libcurl keeps only the pointer, so body must stay alive and unchanged until the transfer is
    // over.
    curl_easy_setopt(c, CURLOPT_POSTFIELDS, body.constData());
    curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE, long(body.size()));
    curl_easy_setopt(c, CURLOPT_COOKIEFILE, ""); // cookie engine on, nothing read from a file
    detail::CurlList list;
    list.append("Content-Type: application/x-www-form-urlencoded");
    // A header name with nothing after the colon removes it, so libcurl does not wait for a
    // 100-continue answer before sending a larger body.
    list.append("Expect:");
    for (const QString &h : headers)
        list.append(h.toUtf8());
    curl_easy_setopt(c, CURLOPT_HTTPHEADER, list.head());
    BoundedBody sink{&reply.body, limits.maxBytes};
    setBounds(c, &sink, limits);
    const CURLcode rc = curl_easy_perform(c);
    long status = 0;
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &status);
    reply.status = int(status);
    if (rc != CURLE_OK) {
        reply.error = boundedError(c, rc, sink, limits, errors);
        // A partial body is not handed out, though the status stays if one was received.
        reply.body.clear();
        return reply;
    }
    // Here the server did answer, so the body is kept beside the error for the caller to read.
    if (status >= 400) {
        reply.error = QStringLiteral("HTTP %1").arg(status);
        return reply;
    }
    reply.ok = true;
    return reply;
}

} // namespace net

QByteArray httpGet(const QString &url, QString *error, int readTimeoutMs, const net::HttpLimits &limits)
{
    QByteArray body;
    auto fail = [&](const QString &e) {
        if (error)
            *error = e;
        return QByteArray();
    };
    if (!net::detail::curlReady())
        return fail(QStringLiteral("curl"));
    net::detail::CurlHandle c;
    if (!c)
        return fail(QStringLiteral("curl"));
    char errors[CURL_ERROR_SIZE];
    net::detail::setCommonOptions(c, errors);
    const QByteArray u = url.trimmed().toUtf8();
    // Whole seconds, at least one: 2500 ms becomes 2 and 300 ms becomes 1.
    const long seconds = qMax(1, readTimeoutMs / 1000);
    curl_easy_setopt(c, CURLOPT_URL, u.constData());
    curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(c, CURLOPT_MAXREDIRS, 10L);
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    // Makes a status of 400 or more fail the transfer itself, so unlike httpPostForm no error page
    // is returned.
    curl_easy_setopt(c, CURLOPT_FAILONERROR, 1L);
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, seconds);
    // Read time-out: give up when no byte arrived for that long.
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME, seconds);
    net::BoundedBody sink{&body, limits.maxBytes};
    net::setBounds(c, &sink, limits);
    const CURLcode rc = curl_easy_perform(c);
    if (rc != CURLE_OK)
        return fail(net::boundedError(c, rc, sink, limits, errors));
    // An empty page also returns an empty array, so the cleared error is what tells success from
    // failure.
    if (error)
        error->clear();
    return body;
}

} // namespace qv
