#pragma once
// An account set with this computer's local POS database open (its scripts
// applied, no identity yet) and the amount format of two decimals.
#include "registers/registers_fixture.h"

#include "shell/localdb.h"

class PosIdentityTest : public RegisterTest {
protected:
    void SetUp() override
    {
        RegisterTest::SetUp();
        cur_sz.je = QStringLiteral("0.00");
        access_pos = {};
        qv::openSqlite(qv::kConnLocalPos, m_home + QStringLiteral("/sp_data.pdb"));
        qv::applyLocalScripts(qv::conn(qv::kConnLocalPos), QStringLiteral(QV_SOURCE_DIR "/db/local"));
    }
    void TearDown() override
    {
        access_pos = {};
        qv::closeConnection(qv::kConnLocalPos);
        RegisterTest::TearDown();
    }
};
