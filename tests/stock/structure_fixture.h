#pragma once
// What the goods-structure tests start from: the number formats and a few
// goods (a product AB01, components P1 and P2, a disabled D1) with units,
// two warehouses and their stock prices.
#include "shell/cur_sz.h"
#include "support/admin_fixture.h"

namespace qvtest {

class StructureGoodsTest : public AdminDbTest {
protected:
    void SetUp() override
    {
        AdminDbTest::SetUp();
        cur_sz.sl = QStringLiteral("0.##");
        cur_sz.z_sl = QStringLiteral("0.00");
        cur_sz.dj = QStringLiteral("0.00");
        cur_sz.je = QStringLiteral("0.00");
        run(QStringLiteral(
            "insert into sp_dwb (dwmc) values ('台'), ('个'), ('米');"
            "insert into sp_ckb (ckbh, ckmc) values ('01', '成品库'), ('02', '材料库');"
            "insert into sp_spb (spbh, spmc, spgg, spflbh, spflmc, sptxm, spdwmc, spcbj, spjj, spsj, spty) values"
            " ('AB01', '风扇', 'F1', '0001', '电器', '6901', '台', 50, 60, 99, 'N'),"
            " ('P1', '电机', 'M', '000101', '配件', '6902', '个', 20, 22, 30, 'N'),"
            " ('P2', '导线', 'W', '0002', '材料', '6903', '米', 1.5, 1.6, 2, 'N'),"
            " ('D1', '旧叶片', '', '0002', '材料', '', '个', 3, 3, 4, 'Y');"
            "insert into sp_spkcb (ckbh, spbh, kcsl, kcdj) values ('01', 'AB01', 10, 48), ('02', 'P1', 5, 19),"
            " ('02', 'P2', 100, 1.25), ('01', 'P1', 1, 25);"));
    }
};

} // namespace qvtest
