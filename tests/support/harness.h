#pragma once
// Test harness: a private PostgreSQL cluster per test binary (or the server
// named by QV_TEST_PG="host=… port=… user=… password=…"), a template database
// built once from db/, and a fresh database per test.
#include "platform/core/messages.h"
#include "platform/db/db.h"
#include "platform/ui/message_recorder.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QString>
#include <QStringList>

#include <ostream>

QT_BEGIN_NAMESPACE
inline void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }
inline void PrintTo(const QDate &d, std::ostream *os) { *os << d.toString(Qt::ISODate).toStdString(); }
inline void PrintTo(const QDateTime &d, std::ostream *os) { *os << d.toString(Qt::ISODateWithMs).toStdString(); }
inline void PrintTo(const QVariant &v, std::ostream *os) { *os << v.toString().toStdString(); }
QT_END_NAMESPACE

namespace qvtest {

/// The server every test of this binary uses (started on first call).
qv::ConnParams server(const QString &database = QStringLiteral("postgres"));
/// The name of the template database built from db/ (built on first call).
QString templateDatabase();
/// What the server noticed while the template was built ("… does not exist,
/// skipping" and the like): a script that drops or makes what is not there
/// or is already.
QStringList templateNotices();
/// Creates a fresh database copied from the template; returns its name.
QString createDatabase();
void dropDatabase(const QString &name);
/// Stops the private cluster (called at exit and on fatal signals).
void shutdown();
/// A fresh temporary folder, removed at exit.
QString tempDir();
/// The text of a PDF file as a reader extracts it (poppler's pdftotext, page
/// layout kept); a null string when pdftotext is not installed.
QString pdfText(const QString &file);

/// Every row of `sql` on `db`, its cells joined by "=".
QStringList rowsOf(QSqlDatabase db, const QString &sql, const QVariantMap &params = {});

/// Ends the sessions on `killer`'s database other than its own (only the
/// backend `pid` when one is given) and returns once they are gone:
/// pg_terminate_backend alone returns when the signal is sent, and on a
/// loaded machine a killed session's next statement can run before it ends.
/// Waits at most 10 s per session; answers how many sessions it ended.
int terminateSessions(QSqlDatabase killer, int pid = 0);

/// The number of other client sessions on `on`'s database once it has come
/// down to `expected`, or after 10 s: a session whose client closed its
/// socket leaves the server's process list only when its backend notices,
/// which on a loaded machine takes a moment after the close returned.
int clientSessionsSettled(QSqlDatabase on, int expected);

/// Fixture: a fresh account-set database opened as ADOConnection1 and a
/// message recorder installed; QUORVANE_HOME points at a fresh folder.
class DbTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    QSqlDatabase db() const { return qv::conn(qv::kConnAccountSet); }
    /// Opens another connection to the same database (another workstation).
    QSqlDatabase openSecond(const QString &connectionName);
    qv::MessageRecorder &rec() { return **m_rec; }
    QString m_dbName;
    QString m_home;

private:
    std::unique_ptr<qv::RecorderGuard> m_rec;
    QStringList m_extra;
};

/// Fixture without a database: only the recorder and a fresh QUORVANE_HOME.
class UiTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    qv::MessageRecorder &rec() { return **m_rec; }
    QString m_home;

private:
    std::unique_ptr<qv::RecorderGuard> m_rec;
};

} // namespace qvtest
