/*
 * Turns a query or a message into a form POST and the gateway's answer into an SmsReply.
 * sms_query_balance and sms_send differ only in path, fields and judge function, and both go
 * through post(). It builds the address, runs the request on a worker thread and hands the body to
 * the judge. No state is kept between calls: the base address is read from the registry each time,
 * so a changed setting takes effect on the next request.
 */
#include "messaging/sms_gateway.h"

#include "platform/core/settings.h"
#include "platform/net/net.h"

#include <QHostAddress>
#include <QUrl>

namespace qv::messaging {

namespace {

// Both paths begin with the slash that sms_gateway_url strips from the base, and they already
// carry a query, which is why the base may have none of its own.
const QString kBalancePath = QStringLiteral("/sms.aspx?&action=overage");
const QString kSendPath = QStringLiteral("/sms.aspx?&action=send");
// The balance reply spells its status "Sucess", the send reply "Success".
const QString kBalanceGood = QStringLiteral("<returnstatus>Sucess</returnstatus>");
const QString kSendGood = QStringLiteral("<returnstatus>Success</returnstatus>");
const QString kOverageOpen = QStringLiteral("<overage>");
const QString kOverageClose = QStringLiteral("</overage>");

const QStringList &gatewayHeaders()
{
    static const QStringList headers = {QStringLiteral("Accept: text/html, */*"),
                                        QStringLiteral("User-Agent: Mozilla/3.0 (compatible; Indy Library)"),
                                        QStringLiteral("Accept-Charset: utf-8")};
    return headers;
}

bool isLoopback(const QString &host)
{
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

SmsReply post(const QString &path, const net::FormFields &fields, SmsReply (*judge)(const QByteArray &))
{
    // The status starts as FailedRequest, so both early returns below only need the error text
    // filled in.
    SmsReply failed;
    const QString url = sms_gateway_url(sms_gateway_address(), path, &failed.error);
    if (url.isEmpty())
        return failed;
    // The lambda copies url and fields because it runs on the worker thread; the judge is called
    // afterwards, back on the calling thread.
    const net::HttpReply reply = net::awaitLive(
        net::runAsync<net::HttpReply>([url, fields] { return net::httpPostForm(url, fields, gatewayHeaders()); }));
    if (!reply.ok) {
        failed.error = reply.error;
        return failed;
    }
    return judge(reply.body);
}

} // namespace

QString sms_gateway_address() { return Registry(kSmsRegistryGroup).readString(kSmsGatewayKey).trimmed(); }

QString sms_gateway_url(const QString &base, const QString &path, QString *error)
{
    auto refuse = [error](const QString &why) {
        if (error)
            *error = why;
        return QString();
    };
    QString b = base.trimmed();
    while (b.endsWith(QLatin1Char('/')))
        b.chop(1);
    if (b.isEmpty())
        return refuse(QStringLiteral("没有设置短信网关地址(registry.ini 中 [sms] 的 gateway)!"));
    const QUrl url(b, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty() || !url.userInfo().isEmpty() || url.hasQuery() || url.hasFragment())
        return refuse(QStringLiteral("短信网关地址不正确!"));
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("http") && !isLoopback(url.host()))
        return refuse(QStringLiteral("短信网关地址必须以https://开头!"));
    if (scheme != QLatin1String("https") && scheme != QLatin1String("http"))
        return refuse(QStringLiteral("短信网关地址必须以https://开头!"));
    return b + path;
}

QString sms_failure_text(const QString &message, const SmsReply &reply)
{
    if (reply.status == SmsReply::FailedRequest && !reply.error.isEmpty())
        qWarning("SMS gateway: %s", qPrintable(reply.error));
    return message;
}

SmsReply judge_balance_reply(const QByteArray &body)
{
    const QString text = QString::fromUtf8(body);
    SmsReply r;
    r.status = SmsReply::FailedReply;
    // With "<overage>120</overage>" at the start of the text, open is 0, from is 9 and close is
    // 12, so the balance is "120". Tags with nothing between them, or in reverse order, still give
    // Good but a null balance.
    const qsizetype open = text.indexOf(kOverageOpen);
    const qsizetype close = text.indexOf(kOverageClose);
    if (!text.contains(kBalanceGood) || open < 0 || close < 0)
        return r;
    r.status = SmsReply::Good;
    const qsizetype from = open + kOverageOpen.size();
    r.balance = close > from ? text.mid(from, close - from) : QString();
    return r;
}

SmsReply judge_send_reply(const QByteArray &body)
{
    SmsReply r;
    r.status = QString::fromUtf8(body).contains(kSendGood) ? SmsReply::Good : SmsReply::FailedReply;
    return r;
}

SmsReply sms_query_balance(const QString &account, const QString &password, const QString &userid)
{
    return post(kBalancePath,
                {{QStringLiteral("account"), account},
                 {QStringLiteral("password"), password},
                 {QStringLiteral("userid"), userid}},
                &judge_balance_reply);
}

SmsReply sms_send(const QString &account, const QString &password, const QString &userid, const QString &content,
                  const QString &mobile)
{
    return post(kSendPath,
                {{QStringLiteral("account"), account},
                 {QStringLiteral("password"), password},
                 {QStringLiteral("userid"), userid},
                 {QStringLiteral("content"), content},
                 {QStringLiteral("mobile"), mobile}},
                &judge_send_reply);
}

} // namespace qv::messaging
