#pragma once
// The one network layer of the program (libcurl): HTTP GET and form POST,
// and the SMTP session of smtp.h. Every call here blocks its thread; windows
// run them through runAsync() and wait with awaitLive(), which keeps the
// calling thread's events flowing. TLS is always verified (certificate and
// host name, TLS 1.2 or newer). The layer never logs a password and leaves
// libcurl's trace off. An HTTP answer is bounded in size and time (HttpLimits).
#include <QByteArray>
#include <QCoreApplication>
#include <QEventLoop>
#include <QFuture>
#include <QFutureWatcher>
#include <QList>
#include <QPair>
#include <QPromise>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace qv {

namespace net {

/// Seconds a connection may take to open (TLS and the server's greeting
/// included), and a transfer may stall without a byte moving.
inline constexpr int kTimeLimitSeconds = 30;

/// Largest answer an HTTP request takes: 20 MiB, far above any goods picture
/// or gateway reply. A server announcing more is refused before its body, one
/// sending more is cut off there.
inline constexpr qint64 kMaxBodyBytes = qint64(20) << 20;
/// Longest an HTTP request may take in all, connecting included: 60 s, so a
/// server that answers slowly but never ends cannot hold a worker for ever.
inline constexpr int kTotalTimeSeconds = 60;

/// The bounds of one HTTP request; the defaults hold for every caller unless
/// one needs other ones. Beyond them the request fails as a failed
/// connection does, with `error` saying which bound it reached.
struct HttpLimits {
    qint64 maxBytes = kMaxBodyBytes;
    int totalSeconds = kTotalTimeSeconds;
    /// Asked on the transfer's thread as bytes arrive and about once a
    /// second while none do: true ends the request (a download nobody waits
    /// for any more), which then fails with "已取消".
    std::function<bool()> cancelled = {};
};

} // namespace net

/// HTTP GET of an address (read time-out 16 s, redirects followed; http and
/// https only; the body and the whole time bounded by `limits`). Returns the
/// body; sets `error` on a failure. Blocking: call it on a worker thread (or
/// where blocking is acceptable).
QByteArray httpGet(const QString &url, QString *error = nullptr, int readTimeoutMs = 16000,
                   const net::HttpLimits &limits = {});

namespace net {

/// The certificate authorities trusted for TLS: a PEM file, or empty for the
/// system's store (the default). Tests point it at their own authority.
void setTrustFile(const QString &pemFile);
QString trustFile();

/// Form fields in the order they are sent: {"account", value}, …
using FormFields = QList<QPair<QString, QString>>;

/// A form body: name "=" value per field, joined by "&"; values
/// percent-encoded as UTF-8 (only A-Z a-z 0-9 - . _ ~ stay as they are), line
/// breaks sent as CR LF.
QByteArray formEncode(const FormFields &fields);

/// What a request answered.
struct HttpReply {
    bool ok = false;  ///< a reply with a status below 400 arrived
    int status = 0;   ///< 0 when no reply arrived
    QByteArray body;
    QString error;    ///< why not ok
};

/// HTTP POST of a form (content type application/x-www-form-urlencoded),
/// with `headers` ("Name: value") added. Cookies the server sets are
/// accepted for the request. A failed connection, an error status or a reply
/// beyond `limits` is a reply that is not ok.
HttpReply httpPostForm(const QString &url, const FormFields &fields, const QStringList &headers = {},
                       const HttpLimits &limits = {});

/// Runs `work` on the layer's worker threads; the future carries its result.
template <class T> QFuture<T> runAsync(std::function<T()> work);
/// Waits for `future` while this thread keeps processing its events (the
/// windows repaint, timers fire); without an application it just waits.
template <class T> T awaitLive(QFuture<T> future);

namespace detail {
/// Queues a task on the worker threads.
void startWork(std::function<void()> task);
} // namespace detail

template <class T> QFuture<T> runAsync(std::function<T()> work)
{
    auto promise = std::make_shared<QPromise<T>>();
    QFuture<T> future = promise->future();
    promise->start();
    detail::startWork([promise, work = std::move(work)] {
        promise->addResult(work());
        promise->finish();
    });
    return future;
}

template <class T> T awaitLive(QFuture<T> future)
{
    if (!future.isFinished()) {
        if (QCoreApplication::instance()) {
            QEventLoop loop;
            QFutureWatcher<T> watcher;
            QObject::connect(&watcher, &QFutureWatcherBase::finished, &loop, &QEventLoop::quit);
            watcher.setFuture(future);
            if (!future.isFinished())
                loop.exec();
        }
        future.waitForFinished();
    }
    return future.result();
}

} // namespace net
} // namespace qv
