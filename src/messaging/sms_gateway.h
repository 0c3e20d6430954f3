#pragma once
// The two requests of the SMS gateway: the balance query and the sending of
// one message, form POSTs to the gateway's base address (the registry key
// below; empty until the operator's provider is entered there). Requests go
// over https with the certificate checked; plain http only to a loopback
// address. Both wait on a worker thread while the calling thread keeps
// processing its events.
#include <QString>

namespace qv::messaging {

/// Registry group and key of the gateway's base address ("https://host[:port]").
inline const QString kSmsRegistryGroup = QStringLiteral("sms");
inline const QString kSmsGatewayKey = QStringLiteral("gateway");

/// What a request came to.
struct SmsReply {
    enum Status {
        Good,          ///< the reply carries the good status (and, for the balance, both tags)
        FailedReply,   ///< a reply arrived without them
        FailedRequest, ///< no usable address, no connection, an HTTP error status
    };
    Status status = FailedRequest;
    QString balance; ///< balance query: the text between the first <overage> and </overage>
    QString error;   ///< FailedRequest: why, for the operator (never the password)
};

/// The operator's `message` as it stands; why the request failed (no gateway
/// address, a refused address, the connection's own error) goes to the log.
QString sms_failure_text(const QString &message, const SmsReply &reply);

/// The base address read from the registry (trimmed).
QString sms_gateway_address();
/// The full address of `path` below `base`, or empty with `error` set when
/// base is empty, malformed, neither https nor http to a loopback address.
QString sms_gateway_url(const QString &base, const QString &path, QString *error);

/// Judges a balance reply: good only with "<returnstatus>Sucess</returnstatus>"
/// and both overage tags.
SmsReply judge_balance_reply(const QByteArray &body);
/// Judges a send reply: good with "<returnstatus>Success</returnstatus>".
SmsReply judge_send_reply(const QByteArray &body);

/// The balance query ("/sms.aspx?&action=overage": account, password, userid).
SmsReply sms_query_balance(const QString &account, const QString &password, const QString &userid);
/// Sends one message ("/sms.aspx?&action=send": account, password, userid,
/// content, mobile).
SmsReply sms_send(const QString &account, const QString &password, const QString &userid, const QString &content,
                  const QString &mobile);

} // namespace qv::messaging
