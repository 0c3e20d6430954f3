#pragma once
// The SMTP routines of the sending windows, on the program's one SMTP
// session: mail_connect logs in (the connection stays open until the next
// mail_connect), mail_send sends one message over it. Both wait on a worker
// thread while the calling thread keeps processing its events, and answer
// true or false without a message of their own.
#include <QString>

namespace qv::net {
class SmtpSession;
}

/// Connects to host:port and logs in with user and password. ssl "Y":
/// implicit TLS; anything else: STARTTLS when the server offers it. False on
/// any failure (a port outside 1..65535 included).
bool mail_connect(const QString &host, int port, const QString &ssl, const QString &user, const QString &password);

/// Sends one mail over the connection of the last mail_connect: From `from`,
/// to the comma-separated `recipients`, the files attachment1 and attachment2
/// attached in this order (an empty name is skipped), `body` as the text,
/// priority high. False on any failure (an unreadable attachment included).
bool mail_send(const QString &from, const QString &recipients, const QString &attachment1,
               const QString &attachment2, const QString &body, const QString &subject);

namespace qv::messaging {

/// The SMTP user name of a mailbox account: the text before its first "@",
/// the whole text when it has none.
QString smtp_user_name(const QString &account);
/// A typed port as a number 1..65535, or 0 when it is none.
int smtp_port(const QString &typed);
/// The session behind mail_connect and mail_send.
net::SmtpSession &mail_session();

} // namespace qv::messaging
