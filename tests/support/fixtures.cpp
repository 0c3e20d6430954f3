// The fixtures of the tests with windows: a recorder stands in for the
// operator (harness.cpp holds what the tests without windows share).
#include "support/harness.h"

namespace qvtest {

void DbTest::SetUp()
{
    m_home = tempDir();
    qputenv("QUORVANE_HOME", m_home.toLocal8Bit());
    m_dbName = createDatabase();
    qv::openPg(qv::kConnAccountSet, server(m_dbName));
    m_rec = std::make_unique<qv::RecorderGuard>();
}

void DbTest::TearDown()
{
    m_rec.reset();
    for (const QString &c : m_extra)
        qv::closeConnection(c);
    qv::closeConnection(qv::kConnAccountSet);
    dropDatabase(m_dbName);
}

QSqlDatabase DbTest::openSecond(const QString &name)
{
    m_extra << name;
    return qv::openPg(name, server(m_dbName));
}

void UiTest::SetUp()
{
    m_home = tempDir();
    qputenv("QUORVANE_HOME", m_home.toLocal8Bit());
    m_rec = std::make_unique<qv::RecorderGuard>();
}

void UiTest::TearDown() { m_rec.reset(); }

} // namespace qvtest
