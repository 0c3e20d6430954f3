#pragma once
// An account set with this computer's local POS database open (its scripts
// applied, no identity yet) and the amount format of two decimals; the sale
// window opened over it.
#include "registers/registers_fixture.h"

#include "pos/local_pos_db.h"

#include "platform/db/db.h"
#include "pos/sp_posxs.h"
#include "shell/localdb.h"
#include "shell/sp_public_unit.h"

class PosIdentityTest : public RegisterTest {
protected:
    void SetUp() override
    {
        RegisterTest::SetUp();
        cur_sz.je = QStringLiteral("0.00");
        qvtest::openLocalPos(m_home);
    }
    void TearDown() override
    {
        qvtest::closeLocalPos();
        RegisterTest::TearDown();
    }

    /// This computer's identity: shop S1 (warehouse 01, evening shift), POS 01.
    static void setCounterIdentity()
    {
        qvtest::setLocalPosIdentity(QStringLiteral("S1"), QStringLiteral("一店"), QStringLiteral("主仓"),
                                    QStringLiteral("01"));
    }
    /// The sale window, opened (its refusals fail the test) and shown.
    std::unique_ptr<Tsp_posxs_frm> openWindow()
    {
        auto w = std::make_unique<Tsp_posxs_frm>();
        EXPECT_TRUE(w->isOpened()) << rec().texts().join('|').toStdString();
        w->show();
        qvtest::pump();
        return w;
    }
    /// The open shift of POS 01 at shop S1.
    void openCounterShift()
    {
        run("insert into sp_poskbb (sdbh, posjh, bcrq, bcmc, kssj, jssj)"
            " values ('S1', '01', '2024-05-01', '晚班', '20:00:00', '02:00:00')");
    }
};
