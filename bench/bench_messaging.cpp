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
#include "messaging/sms_gateway.h"
#include "messaging/sp_mail.h"
#include "platform/core/settings.h"
#include "platform/net/net.h"
#include "platform/net/smtp.h"
#include "support/fake_servers.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <cstring>
#include <memory>

#include <curl/curl.h>

namespace {

QTemporaryDir *g_dir = nullptr;
QString g_file1, g_file2;
std::unique_ptr<qvtest::FakeSmtp> g_smtp[3];
std::unique_ptr<qvtest::FakeHttp> g_http;

const QString kFrom = QStringLiteral("sales@example.test");
const QString kSubject = QStringLiteral("出货单XC2403010001-客户A");
const QString kBody = QStringLiteral("客户A您好:\n附件是出货单XC2403010001,请查收。\n谢谢");

QString writeAttachment(const QString &name)
{
    QByteArray bytes(200 * 1024, '\0');
    for (int i = 0; i < bytes.size(); ++i)
        bytes[i] = char((i * 31) ^ (i >> 7));
    const QString file = g_dir->path() + QLatin1Char('/') + name;
    QFile f(file);
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
    return file;
}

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

size_t readFrom(char *buffer, size_t size, size_t n, void *user)
{
    auto *pair = static_cast<std::pair<QByteArray, qsizetype> *>(user);
    const qsizetype take = qMin<qsizetype>(qsizetype(size * n), pair->first.size() - pair->second);
    std::memcpy(buffer, pair->first.constData() + pair->second, size_t(take));
    pair->second += take;
    return size_t(take);
}

size_t ignore(char *, size_t size, size_t n, void *) { return size * n; }

void BM_MailFloor(benchmark::State &state)
{
    const int mode = int(state.range(0));
    const QByteArray url = QStringLiteral("%1://127.0.0.1:%2")
                               .arg(mode == 2 ? QStringLiteral("smtps") : QStringLiteral("smtp"))
                               .arg(g_smtp[mode]->port())
                               .toLatin1();
    const QByteArray ca = qvtest::testCertificates().caFile.toLocal8Bit();
    for (auto _ : state) {
        qv::net::MailMessage m;
        m.from = kFrom;
        m.recipients = {QStringLiteral("a@x.test")};
        m.subject = kSubject;
        m.body = kBody;
        m.highPriority = true;
        for (const QString &file : {g_file1, g_file2}) {
            QFile f(file);
            f.open(QIODevice::ReadOnly);
            m.attachments.append({file.section(QLatin1Char('/'), -1), f.readAll()});
        }
        std::pair<QByteArray, qsizetype> upload{qv::net::mimeText(m), 0};
        CURL *c = curl_easy_init();
        curl_easy_setopt(c, CURLOPT_URL, url.constData());
        curl_easy_setopt(c, CURLOPT_USE_SSL, long(mode == 2 ? CURLUSESSL_ALL : CURLUSESSL_TRY));
        curl_easy_setopt(c, CURLOPT_CAINFO, ca.constData());
        curl_easy_setopt(c, CURLOPT_USERNAME, "sales");
        curl_easy_setopt(c, CURLOPT_PASSWORD, "secret");
        curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, &ignore);
        curl_easy_setopt(c, CURLOPT_CUSTOMREQUEST, "NOOP");
        CURLcode rc = curl_easy_perform(c);
        curl_easy_setopt(c, CURLOPT_CUSTOMREQUEST, nullptr);
        curl_slist *rcpt = curl_slist_append(nullptr, "<a@x.test>");
        curl_easy_setopt(c, CURLOPT_MAIL_FROM, "<sales@example.test>");
        curl_easy_setopt(c, CURLOPT_MAIL_RCPT, rcpt);
        curl_easy_setopt(c, CURLOPT_UPLOAD, 1L);
        curl_easy_setopt(c, CURLOPT_READFUNCTION, &readFrom);
        curl_easy_setopt(c, CURLOPT_READDATA, &upload);
        curl_easy_setopt(c, CURLOPT_INFILESIZE_LARGE, curl_off_t(upload.first.size()));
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
    // The fake answers the balance reply to both; the send reply is judged
    // by its own spelling, so this measures the request, not the verdict.
    for (auto _ : state)
        benchmark::DoNotOptimize(qv::messaging::sms_send(QStringLiteral("门店一"), QStringLiteral("p&ss"),
                                                         QStringLiteral("77"), kBody, QStringLiteral("13800000000")));
}

void BM_SmsFloor(benchmark::State &state)
{
    const QByteArray url = (g_http->url().chopped(1) + QStringLiteral("/sms.aspx?&action=overage")).toLatin1();
    const QByteArray body = qv::net::formEncode(
        {{QStringLiteral("account"), QStringLiteral("门店一")}, {QStringLiteral("password"), QStringLiteral("p&ss")},
         {QStringLiteral("userid"), QStringLiteral("77")}});
    for (auto _ : state) {
        QByteArray reply;
        CURL *c = curl_easy_init();
        curl_slist *headers = curl_slist_append(nullptr, "Content-Type: application/x-www-form-urlencoded");
        curl_easy_setopt(c, CURLOPT_URL, url.constData());
        curl_easy_setopt(c, CURLOPT_POSTFIELDS, body.constData());
        curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE, long(body.size()));
        curl_easy_setopt(c, CURLOPT_HTTPHEADER, headers);
        curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, +[](char *d, size_t s, size_t n, void *u) {
            static_cast<QByteArray *>(u)->append(d, qsizetype(s * n));
            return s * n;
        });
        curl_easy_setopt(c, CURLOPT_WRITEDATA, &reply);
        const CURLcode rc = curl_easy_perform(c);
        curl_easy_cleanup(c);
        curl_slist_free_all(headers);
        if (rc != CURLE_OK || !reply.contains("<overage>")) {
            state.SkipWithError("post failed");
            break;
        }
    }
}

} // namespace

BENCHMARK(BM_MailLayer)->Arg(0)->Arg(1)->Arg(2)->UseRealTime()->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_MailFloor)->Arg(0)->Arg(1)->Arg(2)->UseRealTime()->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_SmsBalance)->UseRealTime()->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_SmsSend)->UseRealTime()->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_SmsFloor)->UseRealTime()->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    QTemporaryDir dir(QStringLiteral("/tmp/qvbench-XXXXXX"));
    g_dir = &dir;
    qputenv("QUORVANE_HOME", dir.path().toLocal8Bit());
    if (!qvtest::testCertificates().ok) {
        std::fprintf(stderr, "no test certificates: %s\n", qPrintable(qvtest::testCertificates().error));
        return 1;
    }
    qv::net::setTrustFile(qvtest::testCertificates().caFile);
    g_file1 = writeAttachment(QStringLiteral("XC2403010001.xls"));
    g_file2 = writeAttachment(QStringLiteral("XC2403010001.jpg"));
    const qvtest::FakeSmtpOptions::Tls modes[] = {qvtest::FakeSmtpOptions::Plain, qvtest::FakeSmtpOptions::StartTls,
                                                  qvtest::FakeSmtpOptions::Implicit};
    for (int i = 0; i < 3; ++i) {
        qvtest::FakeSmtpOptions o;
        o.tls = modes[i];
        o.keepMessages = false;
        g_smtp[i] = std::make_unique<qvtest::FakeSmtp>(o);
    }
    g_http = std::make_unique<qvtest::FakeHttp>();
    g_http->setReply(200, "<returnstatus>Sucess</returnstatus><overage>120</overage>");
    qv::Registry(qv::messaging::kSmsRegistryGroup).writeString(qv::messaging::kSmsGatewayKey, g_http->url());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    qv::messaging::mail_session().close();
    for (auto &s : g_smtp)
        s.reset();
    g_http.reset();
    return 0;
}
