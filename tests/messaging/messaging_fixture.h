#pragma once
// A fresh account set with the message recorder, the test certificate
// authority trusted for TLS, and the settings windows of sp_fsb.
#include "support/fake_servers.h"
#include "support/harness.h"

#include "messaging/send_settings_dialog.h"
#include "messaging/sms_gateway.h"
#include "messaging/sp_fsb.h"
#include "messaging/sp_mail.h"
#include "platform/core/settings.h"
#include "platform/grid/datagrid.h"
#include "platform/net/net.h"
#include "platform/net/smtp.h"
#include "scrambler/sp_public_cndj.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSqlQuery>
#include <QToolButton>

#include <memory>

/// The program's warnings while it lives (the log an operator's message
/// leaves its reason in); the handler before it still hears them.
class WarningLog {
public:
    WarningLog() { s_previous = qInstallMessageHandler(&WarningLog::hear); s_lines().clear(); }
    ~WarningLog() { qInstallMessageHandler(s_previous); }
    QStringList lines() const { return s_lines(); }
    void clear() { s_lines().clear(); }

private:
    static QStringList &s_lines()
    {
        static QStringList lines;
        return lines;
    }
    static void hear(QtMsgType type, const QMessageLogContext &context, const QString &text)
    {
        if (type == QtWarningMsg)
            s_lines() << text;
        if (s_previous)
            s_previous(type, context, text);
    }
    static inline QtMessageHandler s_previous = nullptr;
};

class MessagingTest : public qvtest::DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        ASSERT_TRUE(qvtest::testCertificates().ok) << qvtest::testCertificates().error.toStdString();
        qv::net::setTrustFile(qvtest::testCertificates().caFile);
    }
    void TearDown() override
    {
        qv::messaging::mail_session().close();
        qv::net::setTrustFile(QString());
        DbTest::TearDown();
    }

    /// The window of `bh`, shown and loaded.
    std::unique_ptr<qv::messaging::SendSettingsDialog> open(const QString &bh)
    {
        auto w = std::make_unique<qv::messaging::SendSettingsDialog>(*qv::messaging::sendSettingsForm(bh));
        w->show();
        w->FormShow();
        return w;
    }

    /// One text of the first row of `sql` ("" when there is none).
    QString value(const QString &sql)
    {
        QSqlQuery q = qv::exec(db(), sql);
        return q.next() ? q.value(0).toString() : QString();
    }

    static void setGateway(const QString &address)
    {
        qv::Registry(qv::messaging::kSmsRegistryGroup).writeString(qv::messaging::kSmsGatewayKey, address);
    }
};
