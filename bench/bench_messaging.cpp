// Mail and SMS gateway requests through the network layer (a worker thread,
// the caller's events flowing while it waits) against the same work done by
// plain libcurl calls on the calling thread, on loopback against the fake
// servers of the tests:
//   BM_MailLayer/<mode>   mail_connect with login + one mail_send of a message
//                         with two 200 KB attachments
//   BM_MailFloor/<mode>   the same session by plain libcurl calls (the same
//                         message text)
//   BM_SmsBalance, BM_SmsSend   the two gateway requests through sms_*
//   BM_SmsFloor           one plain libcurl form POST of the same body
// mode 0 plain, 1 STARTTLS, 2 implicit TLS.
// The sending windows' runs, on an account set with 50 shipments of 20 lines:
//   BM_MailRun            发送 of the shipment e-mail window (pause 0): per
//                         document the lines read, the print to .xls and
//                         .jpg, the mail, the fyj update
//   BM_MailAttachments    the attachments' making alone: per document the
//                         list on it, its lines, the print to .xls and .jpg
//   BM_MailRunFloor       the same 50 messages, their attachments made
//                         beforehand, by plain libcurl on one connection
//   BM_SmsRun             发送 of the shipment SMS window (50 texts)
//   BM_SmsRunFloor        50 plain libcurl form POSTs
// Their counters are per document.
#include "bench_support.h"

#include "messaging/send_run_window.h"
#include "messaging/sms_gateway.h"
#include "messaging/sp_fsb.h"
#include "messaging/sp_mail.h"
#include "platform/core/paths.h"
#include "sales/sp_xschgl.h"
#include "shell/sp_report_services.h"
#include "platform/core/settings.h"
#include "platform/net/net.h"
#include "platform/net/smtp.h"
#include "support/fake_servers.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>

#include <curl/curl.h>

namespace {

// Borrowed pointer to the temporary folder on main's stack. main sets it before the benchmarks run
// and the folder goes when main returns, so nothing here deletes it.
QTemporaryDir *g_dir = nullptr;
QString g_file1, g_file2;
// The index is the benchmark's mode argument, so the servers must be created in the order plain,
// STARTTLS, implicit TLS. The runs of the sending windows use entry 0.
std::unique_ptr<qvtest::FakeSmtp> g_smtp[3];
// Serves every SMS benchmark with one fixed reply, whichever action is asked for.
std::unique_ptr<qvtest::FakeHttp> g_http;

const QString kFrom = QStringLiteral("sales@example.test");
const QString kSubject = QStringLiteral("出货单XC2403010001-客户A");
const QString kBody = QStringLiteral("客户A您好:\n附件是出货单XC2403010001,请查收。\n谢谢");

// Writes 200 * 1024 = 204800 bytes under `name` and returns the full path. The QFile closes as the
// function returns, so the caller finds the file complete.
QString writeAttachment(const QString &name)
{
    QByteArray bytes(200 * 1024, '\0');
    // A fixed pattern, so each run sends the same bytes. i * 31 alone would repeat every 256
    // bytes; the i >> 7 term changes it every 128. For i = 128 it is 3968 ^ 1 = 3969, whose low
    // byte is 0x81.
    for (int i = 0; i < bytes.size(); ++i)
        bytes[i] = char((i * 31) ^ (i >> 7));
    const QString file = g_dir->path() + QLatin1Char('/') + name;
    QFile f(file);
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
    return file;
}

/// The message of the floors, without its attachments.
qv::net::MailMessage benchMail()
{
    // Callers append the attachments before they pass the message to mimeText. The recipients set
    // here do not reach the SMTP envelope: the floors give libcurl its sender and recipient
    // separately.
    qv::net::MailMessage m;
    m.from = kFrom;
    m.recipients = {QStringLiteral("a@x.test")};
    m.subject = kSubject;
    m.body = kBody;
    m.highPriority = true;
    return m;
}

// Connecting and logging in are part of each iteration. Modes 0 and 1 both pass "N" and differ
// only in the server behind the port; mode 2 passes "Y" for TLS from the start. The && keeps
// mail_send from running after a failed connect.
void BM_MailLayer(benchmark::State &state)
{
    const int mode = int(state.range(0));
    const quint16 port = g_smtp[mode]->port();
    for (auto _ : state) {
        const bool ok = mail_connect(QStringLiteral("127.0.0.1"), port, mode == 2 ? QStringLiteral("Y") : QStringLiteral("N"),
                                     QStringLiteral("sales"), QStringLiteral("secret")) &&
                        mail_send(kFrom, QStringLiteral("a@x.test"), g_file1, g_file2, kBody, kSubject);
        if (!ok) {
            state.SkipWithError("mail failed");
            break;
        }
    }
}

// libcurl's read callback; `user` is the message text and the offset already sent. Each call
// copies what fits and moves the offset on; returning 0 ends the upload. With a 16384 byte buffer,
// a text of 40000 bytes goes out as 16384, 16384 and 7232, then 0. The pair must stay in place
// until the transfer is over.
size_t readFrom(char *buffer, size_t size, size_t n, void *user)
{
    auto *pair = static_cast<std::pair<QByteArray, qsizetype> *>(user);
    const qsizetype take = qMin<qsizetype>(qsizetype(size * n), pair->first.size() - pair->second);
    std::memcpy(buffer, pair->first.constData() + pair->second, size_t(take));
    pair->second += take;
    return size_t(take);
}

// Drops the server's answer. It has to report the full size as taken, since libcurl aborts the
// transfer on a smaller count, and without a write callback libcurl would print the data to
// stdout.
size_t ignore(char *, size_t size, size_t n, void *) { return size * n; }

// One handle makes two transfers per iteration: the first connects and logs in, the second sends
// the mail over the same connection. This mirrors mail_connect followed by mail_send.
void BM_MailFloor(benchmark::State &state)
{
    const int mode = int(state.range(0));
    const QByteArray url = QStringLiteral("%1://127.0.0.1:%2")
                               .arg(mode == 2 ? QStringLiteral("smtps") : QStringLiteral("smtp"))
                               .arg(g_smtp[mode]->port())
                               .toLatin1();
    // libcurl checks the server's certificate by default, so the handshakes of modes 1 and 2 need
    // the test authority's file.
    const QByteArray ca = qvtest::testCertificates().caFile.toLocal8Bit();
    for (auto _ : state) {
        // Built inside the loop because mail_send is also given file paths: reading the files and
        // encoding the message count on both sides.
        qv::net::MailMessage m = benchMail();
        for (const QString &file : {g_file1, g_file2}) {
            QFile f(file);
            f.open(QIODevice::ReadOnly);
            m.attachments.append({file.section(QLatin1Char('/'), -1), f.readAll()});
        }
        std::pair<QByteArray, qsizetype> upload{qv::net::mimeText(m), 0};
        CURL *c = curl_easy_init();
        curl_easy_setopt(c, CURLOPT_URL, url.constData());
        // TRY upgrades the connection when the server offers STARTTLS and otherwise goes on in
        // plain text, so one setting serves modes 0 and 1.
        curl_easy_setopt(c, CURLOPT_USE_SSL, long(mode == 2 ? CURLUSESSL_ALL : CURLUSESSL_TRY));
        curl_easy_setopt(c, CURLOPT_CAINFO, ca.constData());
        curl_easy_setopt(c, CURLOPT_USERNAME, "sales");
        curl_easy_setopt(c, CURLOPT_PASSWORD, "secret");
        curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, &ignore);
        // With a custom command and no recipients libcurl sends just that command after the login,
        // so this transfer opens the session without a mail.
        curl_easy_setopt(c, CURLOPT_CUSTOMREQUEST, "NOOP");
        CURLcode rc = curl_easy_perform(c);
        // Without this reset the second transfer would not be an ordinary mail upload.
        curl_easy_setopt(c, CURLOPT_CUSTOMREQUEST, nullptr);
        // libcurl keeps only the pointer to this list, so it is freed after the handle that uses
        // it.
        curl_slist *rcpt = curl_slist_append(nullptr, "<a@x.test>");
        curl_easy_setopt(c, CURLOPT_MAIL_FROM, "<sales@example.test>");
        curl_easy_setopt(c, CURLOPT_MAIL_RCPT, rcpt);
        curl_easy_setopt(c, CURLOPT_UPLOAD, 1L);
        curl_easy_setopt(c, CURLOPT_READFUNCTION, &readFrom);
        curl_easy_setopt(c, CURLOPT_READDATA, &upload);
        curl_easy_setopt(c, CURLOPT_INFILESIZE_LARGE, curl_off_t(upload.first.size()));
        // The mail is tried only on a session that opened; rc then holds the first failure of the
        // two transfers.
        if (rc == CURLE_OK)
            rc = curl_easy_perform(c);
        curl_easy_cleanup(c); // QUIT, as the next mail_connect closes the previous session
        curl_slist_free_all(rcpt);
        if (rc != CURLE_OK) {
            state.SkipWithError(curl_easy_strerror(rc));
            break;
        }
    }
}

// The "&" in the password would end the field in a form body, so the request is good only if the
// values are encoded. Any status other than Good stops the benchmark.
void BM_SmsBalance(benchmark::State &state)
{
    for (auto _ : state)
        if (qv::messaging::sms_query_balance(QStringLiteral("门店一"), QStringLiteral("p&ss"), QStringLiteral("77")).status !=
            qv::messaging::SmsReply::Good) {
            state.SkipWithError("balance failed");
            break;
        }
}

void BM_SmsSend(benchmark::State &state)
{
    // The fake's one reply carries both spellings: both requests are good.
    for (auto _ : state)
        benchmark::DoNotOptimize(qv::messaging::sms_send(QStringLiteral("门店一"), QStringLiteral("p&ss"),
                                                         QStringLiteral("77"), kBody, QStringLiteral("13800000000")));
}

void BM_SmsFloor(benchmark::State &state)
{
    // chopped(1) drops the last character of the server's url, and the appended path brings its
    // own leading slash.
    const QByteArray url = (g_http->url().chopped(1) + QStringLiteral("/sms.aspx?&action=overage")).toLatin1();
    // Encoded once outside the loop, so the floor times the post alone. The buffer must outlive
    // the transfers: CURLOPT_POSTFIELDS does not copy it.
    const QByteArray body = qv::net::formEncode(
        {{QStringLiteral("account"), QStringLiteral("门店一")}, {QStringLiteral("password"), QStringLiteral("p&ss")},
         {QStringLiteral("userid"), QStringLiteral("77")}});
    for (auto _ : state) {
        QByteArray reply;
        // A new handle has no open connection to reuse, so each iteration pays for connecting as
        // well as for the request.
        CURL *c = curl_easy_init();
        curl_slist *headers = curl_slist_append(nullptr, "Content-Type: application/x-www-form-urlencoded");
        curl_easy_setopt(c, CURLOPT_URL, url.constData());
        curl_easy_setopt(c, CURLOPT_POSTFIELDS, body.constData());
        curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE, long(body.size()));
        curl_easy_setopt(c, CURLOPT_HTTPHEADER, headers);
        // The unary plus turns the lambda into a plain function pointer. curl_easy_setopt is
        // variadic and would not convert a closure object itself.
        curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, +[](char *d, size_t s, size_t n, void *u) {
            static_cast<QByteArray *>(u)->append(d, qsizetype(s * n));
            return s * n;
        });
        curl_easy_setopt(c, CURLOPT_WRITEDATA, &reply);
        const CURLcode rc = curl_easy_perform(c);
        curl_easy_cleanup(c);
        curl_slist_free_all(headers);
        // libcurl reports an HTTP error status as a successful transfer unless told otherwise, so
        // the reply's content is checked too.
        if (rc != CURLE_OK || !reply.contains("<overage>")) {
            state.SkipWithError("post failed");
            break;
        }
    }
}

// Must match the 50 shipments of kRunSeed: the loops build their document numbers from it, the
// expected summary names it and the per-document counters divide by it. The numbers have two
// digits for the document.
constexpr int kRunDocuments = 50;

/// The shipment list and the window `className` on it, filled, no pause.
struct RunWindows {
    // Replaces the global shipment list with a fresh one and opens the sending window on it.
    // sendRunForm's result is dereferenced at once, so `className` must be one it knows. The pause
    // is set before FormShow and before any run starts.
    explicit RunWindows(const QString &className)
    {
        delete sp_xschgl_frm;
        sp_xschgl_frm = new Tsp_xschgl_frm;
        window = std::make_unique<qv::messaging::SendRunWindow>(*qv::messaging::sendRunForm(className), sp_xschgl_frm);
        window->setPauseMs(0);
        window->FormShow();
    }
    // The window was given the list's raw pointer, so it goes first. The global is set back to
    // null because the next constructor deletes whatever it points to.
    ~RunWindows()
    {
        window.reset();
        delete sp_xschgl_frm;
        sp_xschgl_frm = nullptr;
    }
    std::unique_ptr<qv::messaging::SendRunWindow> window;
};

// Tells whether the operator's last message contains `summary`, then clears it so that a later run
// cannot pass on an old message. Each call therefore uses the message up.
bool runEnded(const char *summary)
{
    const bool ok = qvbench::g_operator->lastInfo.contains(QString::fromUtf8(summary));
    qvbench::g_operator->lastInfo.clear();
    return ok;
}

// `ms` is the time of the whole run: 1250 ms over 50 documents gives ms_per_doc 25. A statement
// count of 0 leaves that counter out, which is what the callers that do not count statements pass.
void perDocument(benchmark::State &state, double ms, quint64 statements)
{
    state.counters["ms_per_doc"] = benchmark::Counter(ms / kRunDocuments);
    if (statements)
        state.counters["statements_per_doc"] = benchmark::Counter(double(statements) / kRunDocuments);
}

/// 发送 of the window `className` over the 50 documents, once per iteration.
void sendRun(benchmark::State &state, const QString &className)
{
    // arg() replaces both %1 markers, giving 共需发送50,已成功发送50,发送失败0. A run with even one failure has
    // other figures and does not match.
    const QString done = QStringLiteral("共需发送%1,已成功发送%1,发送失败0").arg(kRunDocuments);
    for (auto _ : state) {
        // Opened before the clock starts and closed after the time is recorded, so neither is part
        // of the measured run.
        RunWindows w(className);
        qvbench::RoundTrips trips;
        QElapsedTimer t;
        t.start();
        // The time, the statement count and the summary are read right after this call, so it has
        // to return only when the run has ended.
        w.window->SpeedButton_okClick();
        const double ms = double(t.nsecsElapsed()) / 1e6;
        const quint64 statements = trips.lap();
        if (!runEnded(qPrintable(done))) {
            state.SkipWithError("the run did not send every document");
            break;
        }
        perDocument(state, ms, statements);
        // SetIterationTime takes seconds. It is the figure reported, as the run benchmarks are
        // registered with UseManualTime.
        state.SetIterationTime(ms / 1000);
    }
}

void BM_MailRun(benchmark::State &state) { sendRun(state, QStringLiteral("Tsp_xschgl_fyj_frm")); }

// Only the shipment list of RunWindows is used here; its sending window is never started. The
// report host must have been set beforehand, which main's setUp does.
void BM_MailAttachments(benchmark::State &state)
{
    for (auto _ : state) {
        RunWindows w(QStringLiteral("Tsp_xschgl_fyj_frm"));
        qv::ReportHost *host = qv::reportHost();
        QElapsedTimer t;
        t.start();
        // Done once for all 50 documents but inside the clock, so ms_per_doc carries a fiftieth of
        // its cost.
        bool ok = host->loadForFiles(sp_xschgl_frm->printJob());
        for (int i = 1; ok && i <= kRunDocuments; ++i) {
            // Zero-padded to two digits like the seed's lpad: i = 7 gives XC2403010007.
            const QString djbh = QStringLiteral("XC24030100%1").arg(i, 2, 10, QLatin1Char('0'));
            // The order matters: the list is put on the shipment first, then its lines are read,
            // then the print job is taken from that state.
            ok = sp_xschgl_frm->headerQuery()->locate(QStringLiteral("djbh"), {djbh});
            sp_xschgl_frm->get_mx();
            // May be empty, so `job` is tested before it is dereferenced below. Both files keep
            // the same names and each document overwrites the last one's.
            const std::optional<qv::ReportJob> job = sp_xschgl_frm->documentPrintJob();
            ok = ok && job
                 && host->writeToFile(*job, qv::ReportFileFormat::Xls, g_dir->path() + QStringLiteral("/a.xls"))
                 && host->writeToFile(*job, qv::ReportFileFormat::Jpeg, g_dir->path() + QStringLiteral("/a.jpg"));
        }
        if (!ok) {
            state.SkipWithError("an attachment was not made");
            break;
        }
        const double ms = double(t.nsecsElapsed()) / 1e6;
        perDocument(state, ms, 0);
        state.SetIterationTime(ms / 1000);
    }
}

// The messages are read and encoded before the loop and all held in memory, so the clock covers
// only the connection, the login and the 50 transfers.
void BM_MailRunFloor(benchmark::State &state)
{
    // the attachments of the last run, made beforehand
    QList<std::pair<QByteArray, qsizetype>> uploads;
    for (int i = 1; i <= kRunDocuments; ++i) {
        const QString djbh = QStringLiteral("XC24030100%1").arg(i, 2, 10, QLatin1Char('0'));
        qv::net::MailMessage m = benchMail();
        for (const QString &suffix : {QStringLiteral(".xls"), QStringLiteral(".jpg")}) {
            QFile f(qv::dataFile(QStringLiteral("append/") + djbh + suffix));
            // Leaves before the timing loop has begun, with the benchmark marked as skipped.
            if (!f.open(QIODevice::ReadOnly)) {
                state.SkipWithError("no attachments: BM_MailRun makes them");
                return;
            }
            m.attachments.append({djbh + suffix, f.readAll()});
        }
        uploads.append({qv::net::mimeText(m), 0});
    }
    // The seeded send settings name this same plain server without SSL, so the run and its floor
    // talk to the same fake.
    const QByteArray url = QStringLiteral("smtp://127.0.0.1:%1").arg(g_smtp[0]->port()).toLatin1();
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        // One handle for all messages: libcurl keeps the connection between transfers, so
        // connecting and logging in are paid once per run.
        CURL *c = curl_easy_init();
        curl_slist *rcpt = curl_slist_append(nullptr, "<a@x.test>");
        curl_easy_setopt(c, CURLOPT_URL, url.constData());
        curl_easy_setopt(c, CURLOPT_USERNAME, "sales");
        curl_easy_setopt(c, CURLOPT_PASSWORD, "secret");
        curl_easy_setopt(c, CURLOPT_MAIL_FROM, "<sales@example.test>");
        curl_easy_setopt(c, CURLOPT_MAIL_RCPT, rcpt);
        curl_easy_setopt(c, CURLOPT_UPLOAD, 1L);
        curl_easy_setopt(c, CURLOPT_READFUNCTION, &readFrom);
        CURLcode rc = CURLE_OK;
        // Taken by reference, since libcurl is handed the address of the pair and readFrom moves
        // the offset in it.
        for (auto &upload : uploads) {
            // readFrom leaves the offset at the end of the text; without this a further iteration
            // would upload nothing.
            upload.second = 0;
            curl_easy_setopt(c, CURLOPT_READDATA, &upload);
            curl_easy_setopt(c, CURLOPT_INFILESIZE_LARGE, curl_off_t(upload.first.size()));
            if ((rc = curl_easy_perform(c)) != CURLE_OK)
                break;
        }
        // Inside the measured time, so closing the session counts. It is also reached after a
        // failed transfer, and the error is reported once the handle and list are freed.
        curl_easy_cleanup(c);
        curl_slist_free_all(rcpt);
        if (rc != CURLE_OK) {
            state.SkipWithError(curl_easy_strerror(rc));
            break;
        }
        const double ms = double(t.nsecsElapsed()) / 1e6;
        perDocument(state, ms, 0);
        state.SetIterationTime(ms / 1000);
    }
}

void BM_SmsRun(benchmark::State &state) { sendRun(state, QStringLiteral("Tsp_xschgl_fdx_frm")); }

void BM_SmsRunFloor(benchmark::State &state)
{
    const QByteArray url = (g_http->url().chopped(1) + QStringLiteral("/sms.aspx?&action=send")).toLatin1();
    const QByteArray body = qv::net::formEncode(
        {{QStringLiteral("account"), QStringLiteral("门店一")}, {QStringLiteral("password"), QStringLiteral("p&ss")},
         {QStringLiteral("userid"), QStringLiteral("77")}, {QStringLiteral("content"), kBody},
         {QStringLiteral("mobile"), QStringLiteral("13800000000")}});
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        for (int i = 0; i < kRunDocuments; ++i) {
            // A handle per text, hence 50 connections, unlike the mail floor, which keeps one open
            // for the whole run.
            CURL *c = curl_easy_init();
            curl_slist *headers = curl_slist_append(nullptr, "Content-Type: application/x-www-form-urlencoded");
            curl_easy_setopt(c, CURLOPT_URL, url.constData());
            curl_easy_setopt(c, CURLOPT_POSTFIELDS, body.constData());
            curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE, long(body.size()));
            curl_easy_setopt(c, CURLOPT_HTTPHEADER, headers);
            curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, &ignore);
            const CURLcode rc = curl_easy_perform(c);
            curl_easy_cleanup(c);
            curl_slist_free_all(headers);
            if (rc != CURLE_OK) {
                state.SkipWithError("post failed");
                return;
            }
        }
        const double ms = double(t.nsecsElapsed()) / 1e6;
        perDocument(state, ms, 0);
        state.SetIterationTime(ms / 1000);
    }
}

/// 50 shipments of 20 lines to one customer, the sending settings of both
/// channels.
const QString kRunSeed = QStringLiteral(
    "insert into sp_wldwb (wldwbh, wldwmc) values ('K1', '客户A');"
    "insert into sp_xschb (djbh, kdrq, wldwbh, wldwmc, ze, e_mail, shouji)"
    " select 'XC24030100' || lpad(i::text, 2, '0'), '2024-03-01', 'K1', '客户A', 700, 'a@x.test', '13800000000'"
    " from generate_series(1, 50) as i;"
    "insert into sp_xschjlb (djbh, spbh, spmc, spdwmc, sl, dj, zk, je)"
    " select 'XC24030100' || lpad(i::text, 2, '0'), 'G' || j, '商品' || j, '瓶', 10, 3.5, 1, 35"
    " from generate_series(1, 50) as i, generate_series(1, 20) as j");

// Stores the send settings of both windows, the e-mail one and the SMS one. It needs g_smtp[0]
// running for its port, so setUp calls it last. An exception becomes false, which setUp returns as
// its own result.
bool seedRuns()
{
    try {
        for (const char *bh : {"xschgl_fyj", "xschgl_fdx"}) {
            qv::messaging::SendSettings s;
            s.bh = QString::fromLatin1(bh);
            s.fjyxzh = QStringLiteral("sales@example.test");
            s.setPassword(QStringLiteral("secret"));
            s.fjyxfwq = QStringLiteral("127.0.0.1");
            s.dk = QString::number(g_smtp[0]->port());
            s.ssl = QStringLiteral("N");
            s.fjzt = QStringLiteral("出货单[单据编号]-[客户名称]");
            s.fjzw = QStringLiteral("单据[单据编号]总额[总额]");
            // Both formats are switched on because BM_MailRunFloor looks for an .xls and a .jpg of
            // each document.
            s.excel = s.jpg = QStringLiteral("Y");
            qv::messaging::write_send_settings(qvbench::db(), s, qv::messaging::channelOf(s.bh));
        }
    } catch (const std::exception &) {
        return false;
    }
    return true;
}

} // namespace

// Wall-clock time is what counts here: the work happens on a worker thread and in waiting for the
// socket, which the calling thread's CPU time would miss.
BENCHMARK(BM_MailLayer)->Arg(0)->Arg(1)->Arg(2)->UseRealTime()->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_MailFloor)->Arg(0)->Arg(1)->Arg(2)->UseRealTime()->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_SmsBalance)->UseRealTime()->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_SmsSend)->UseRealTime()->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_SmsFloor)->UseRealTime()->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
// One iteration is already a run over 50 documents; the five repetitions supply the spread for the
// aggregates.
BENCHMARK(BM_MailRun)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_MailAttachments)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5)->ReportAggregatesOnly(true);
// Registered after BM_MailRun, whose attachments it reads; if a filter leaves those files unmade,
// it skips.
BENCHMARK(BM_MailRunFloor)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_SmsRun)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_SmsRunFloor)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5)->ReportAggregatesOnly(true);

int main(int argc, char **argv)
{
    // Declared first so that it is destroyed last, after everything that may still use files in
    // it.
    QTemporaryDir dir(QStringLiteral("/tmp/qvbench-XXXXXX"));
    g_dir = &dir;
    // Set before the benchmarks' set-up starts, so that paths looked up from then on lie in the
    // temporary folder.
    qputenv("QUORVANE_HOME", dir.path().toLocal8Bit());
    // Created inside setUp but owned here, because it has to live through all the benchmarks.
    std::unique_ptr<qv::ReportHost> host;
    auto setUp = [&] {
        if (!qvtest::testCertificates().ok) {
            std::fprintf(stderr, "no test certificates: %s\n", qPrintable(qvtest::testCertificates().error));
            return false;
        }
        // The fakes use the test certificates, so the network layer must trust their authority
        // before the first TLS session.
        qv::net::setTrustFile(qvtest::testCertificates().caFile);
        g_file1 = writeAttachment(QStringLiteral("XC2403010001.xls"));
        g_file2 = writeAttachment(QStringLiteral("XC2403010001.jpg"));
        // This order gives g_smtp its meaning by mode: 0 plain, 1 STARTTLS, 2 implicit TLS.
        const qvtest::FakeSmtpOptions::Tls modes[] = {qvtest::FakeSmtpOptions::Plain, qvtest::FakeSmtpOptions::StartTls,
                                                      qvtest::FakeSmtpOptions::Implicit};
        for (int i = 0; i < 3; ++i) {
            qvtest::FakeSmtpOptions o;
            o.tls = modes[i];
            o.keepMessages = false;
            g_smtp[i] = std::make_unique<qvtest::FakeSmtp>(o);
        }
        // both spellings: the balance and the send replies are good
        g_http = std::make_unique<qvtest::FakeHttp>();
        g_http->setReply(200, "<returnstatus>Sucess</returnstatus><overage>120</overage>"
                              "<returnstatus>Success</returnstatus>");
        // Points the gateway setting at the fake, so it can be written only once the server exists
        // and has its url.
        qv::Registry(qv::messaging::kSmsRegistryGroup).writeString(qv::messaging::kSmsGatewayKey, g_http->url());
        host = std::make_unique<qv::ReportHost>(nullptr);
        qv::setReportHost(host.get());
        return seedRuns();
    };
    const int rc = qvbench::runAccountSetBenchmarks(argc, argv, QStringLiteral("qv_bench_messaging"), kRunSeed, setUp);
    // The global holds a raw pointer, so it is cleared before the host it points to is destroyed.
    qv::setReportHost(nullptr);
    host.reset();
    // BM_MailLayer leaves its last session open; it is closed while the servers are still there to
    // answer.
    qv::messaging::mail_session().close();
    // These are globals and would otherwise live on until after main has returned.
    for (auto &s : g_smtp)
        s.reset();
    g_http.reset();
    return rc;
}
