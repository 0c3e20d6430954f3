/*
 * Logs in to an SMTP server and sends mail with up to two attachments over a single session shared
 * by the whole program. mail_connect opens that session and mail_send uses it, so a successful
 * connect has to come first. Both wait through awaitLive, which keeps the caller's events running.
 */
#include "messaging/sp_mail.h"

#include "platform/net/net.h"
#include "platform/net/smtp.h"

#include <QFile>
#include <QFileInfo>

namespace qv::messaging {

QString smtp_user_name(const QString &account)
{
    const qsizetype at = account.indexOf(QLatin1Char('@'));
    return at < 0 ? account : account.left(at);
}

// Blanks around the number are accepted: " 465 " gives 465, while "0", "70000" and "abc" give 0.
int smtp_port(const QString &typed)
{
    bool ok = false;
    const int port = typed.trimmed().toInt(&ok);
    return ok && port >= 1 && port <= 65535 ? port : 0;
}

net::SmtpSession &mail_session()
{
    static net::SmtpSession session;
    return session;
}

} // namespace qv::messaging

bool mail_connect(const QString &host, int port, const QString &ssl, const QString &user, const QString &password)
{
    qv::net::SmtpLogin login;
    login.host = host;
    login.port = port;
    // Only a capital "Y" selects implicit TLS; "y" or an empty text does not.
    login.implicitTls = ssl == QLatin1String("Y");
    login.user = user;
    login.password = password;
    return qv::net::awaitLive(qv::messaging::mail_session().openAsync(login));
}

bool mail_send(const QString &from, const QString &recipients, const QString &attachment1,
               const QString &attachment2, const QString &body, const QString &subject)
{
    qv::net::MailMessage m;
    m.from = from;
    m.recipients = qv::net::splitRecipients(recipients);
    m.subject = subject;
    m.body = body;
    m.highPriority = true;
    const QStringList files = {attachment1, attachment2};
    // The files are read on the worker thread too: a large attachment on a
    // slow share does not stop the windows.
    return qv::net::awaitLive(qv::net::runAsync<bool>([m, files]() mutable {
        // The lambda is mutable because it adds the attachments to its own copy of the message.
        // The first file that cannot be opened ends the job before send(), so no mail leaves with
        // an attachment missing.
        for (const QString &file : files) {
            if (file.isEmpty())
                continue;
            QFile f(file);
            if (!f.open(QIODevice::ReadOnly))
                return false;
            m.attachments.append({QFileInfo(file).fileName(), f.readAll()});
        }
        return qv::messaging::mail_session().send(m);
    }));
}
