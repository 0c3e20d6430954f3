#pragma once
// A fresh account set for the tests without windows: opened as
// ADOConnection1, QUORVANE_HOME in a fresh folder, the operator 00001 and
// the settings reset (both given back afterwards).
#include "shell/cur_sz.h"
#include "shell/cur_user.h"
#include "support/harness.h"

#include "platform/db/db.h"

class HeadlessDb : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_home = qvtest::tempDir();
        qputenv("QUORVANE_HOME", m_home.toLocal8Bit());
        m_db = qvtest::createDatabase();
        qv::openPg(qv::kConnAccountSet, qvtest::server(m_db));
        m_sz = cur_sz;
        m_user = cur_user;
        cur_sz = Tsp_sz{};
        cur_user = {QStringLiteral("00001"), QStringLiteral("张三"), QString()};
    }
    void TearDown() override
    {
        cur_sz = m_sz;
        cur_user = m_user;
        qv::closeConnection(qv::kConnAccountSet);
        qvtest::dropDatabase(m_db);
    }
    static QSqlDatabase db() { return qv::conn(qv::kConnAccountSet); }
    static QStringList rows(const QString &sql) { return qvtest::rowsOf(db(), sql); }
    static QString value(const QString &sql) { return rows(sql).value(0); }

private:
    QString m_home, m_db;
    Tsp_sz m_sz;
    Tsp_user m_user;
};
