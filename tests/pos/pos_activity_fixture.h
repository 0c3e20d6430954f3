#pragma once
// The sale window over an account set ready for activities: warehouse 01,
// this computer's identity and its open shift, the sale dialogs and the
// activity choosers bound, quantities and prices shown to two places.
#include "pos_local_fixture.h"

#include "pos/pos_activity_choosers.h"
#include "pos/pos_sale_dialogs.h"
#include "shell/cur_sz.h"

class PosActivityWindowTest : public PosIdentityTest {
protected:
    void SetUp() override
    {
        PosIdentityTest::SetUp();
        qv::pos::registerSaleDialogs();
        qv::pos::registerActivityChoosers();
        cur_sz.sl = QStringLiteral("0.##");
        cur_sz.dj = QStringLiteral("0.##");
        run("insert into sp_ckb (ckbh, ckmc) values ('01', '主仓')");
        setCounterIdentity();
        openCounterShift();
    }
    /// The sale line `row`'s `field` as text.
    static QString at(Tsp_posxs_frm &w, int row, const char *field)
    {
        return w.ClientDataSet1.valueAt(row, w.ClientDataSet1.fieldIndex(QString::fromLatin1(field))).toString();
    }
};
