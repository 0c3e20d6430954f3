#pragma once
// Shared pieces of the connection and account-set tests: unique system names
// per test (so catalogue rows and database names never meet), the hooks of
// the windows before the login, and clean-up of windows and connections.
#include "login/account_sets.h"
#include "login/connection.h"
#include "login/login_flow.h"
#include "login/sp_server.h"
#include "login/sp_zt_select.h"
#include "platform/core/settings.h"
#include "scrambler/sp_public_cndj.h"
#include "shell/sp_public_unit.h"
#include "support/free_port.h"
#include "support/harness.h"
#include "support/ui.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <unistd.h>

namespace logintest {

/// What the connection window says the first time it runs on a computer.
inline const QString kFirstRun = QStringLiteral("本软件要存数据在电脑上,如遇到有杀毒软件提醒,请放心使用,允许通过!");

/// System names no other test (or test binary) uses.
inline qv::login::SystemNames uniqueNames()
{
    static int counter = 0;
    qv::login::SystemNames n;
    n.xtmc = QStringLiteral("qvt%1n%2").arg(::getpid()).arg(++counter);
    return n;
}

inline QString scrambled(const QString &plain) { return Tsp_public_cndj_frm().encrypt(plain); }

inline QByteArray registryBytes()
{
    QFile f(qv::Registry::fileName());
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

/// Drops the listed databases when the test ends, whatever happened.
struct DropLater {
    QStringList names;
    ~DropLater()
    {
        for (const QString &n : names)
            qvtest::dropDatabase(n);
    }
};

/// Makes the folder that holds the local instances (/var/lib/quorvane when
/// running as root, the data folder otherwise) exist for a test that needs it
/// before the program has made it, and takes it away again at the end when
/// it was not there before (and nothing else is left in it), so that no run
/// depends on, or leaves, a folder outside its own temporary ones.
class InstanceParentFolder {
public:
    InstanceParentFolder() : m_path(QFileInfo(qv::login::localInstanceDir()).absolutePath())
    {
        m_made = !QDir(m_path).exists();
        if (m_made)
            QDir().mkpath(m_path);
    }
    ~InstanceParentFolder()
    {
        if (m_made)
            QDir().rmdir(m_path); // only when empty: another run may use it
    }
    InstanceParentFolder(const InstanceParentFolder &) = delete;
    InstanceParentFolder &operator=(const InstanceParentFolder &) = delete;

private:
    QString m_path;
    bool m_made = false;
};

/// Installs test hooks and names; removes windows and connections afterwards.
/// The local instance of this test program listens on a free port, chosen
/// once (test programs run side by side, and 7878 may be taken).
class FlowGuard {
public:
    int loginShown = 0;
    int programEnded = 0;
    qv::login::SystemNames names = uniqueNames();

    FlowGuard()
    {
        static const int port = qvtest::freeTcpPort(); // once: the suites' instances keep theirs
        if (port)
            qv::login::setLocalInstancePort(port);
        m_saved = qv::login::flow();
        qv::login::flow().showLoginWindow = [this] { ++loginShown; };
        qv::login::flow().endProgram = [this] { ++programEnded; };
        qv::login::setSystemNames(names);
        cur_server = Tserver{};
    }
    ~FlowGuard()
    {
        delete sp_server_frm;
        delete sp_zt_select_frm;
        qvtest::pump();
        qv::closeConnection(qv::kConnCatalogue);
        qv::closeConnection(qv::kConnAccountSet);
        qv::login::flow() = m_saved;
    }

private:
    qv::login::Flow m_saved;
};

} // namespace logintest
