#pragma once
// An account set ready for a sale at the counter: warehouse 01 with goods G1
// (个, 箱 = 12 个) 100 个 at cost 2 and member C1 (card K1, may not overdraw,
// 100 stored value), and helpers that build the sales the payment dialogs
// hand to the save routine.
#include "shell/cur_sz.h"
#include "support/admin_fixture.h"

#include "pos/pos_save.h"

namespace qvtest {

class PosSaleTest : public AdminDbTest {
protected:
    void SetUp() override
    {
        AdminDbTest::SetUp();
        cur_sz.je = QStringLiteral("0.00");
        run("insert into sp_ckb (ckbh, ckmc) values ('01', '主仓');"
            "insert into sp_spb (spbh, spmc, spdwmc, spcbj) values ('G1', '笔', '个', 2);"
            "insert into sp_sp_dwb (spbh, dwmc, snone, sntwo) values ('G1', '箱', 1, 12);"
            "insert into sp_spkcb (ckbh, spbh, kcsl, kcdj) values ('01', 'G1', 100, 2);"
            "insert into sp_wldwb (wldwbh, wldwmc, pos_y, hykh, hydj) values ('C1', '甲', 'N', 'K1', '金卡');"
            "insert into sp_wldw_hysyjeb (wldwbh, hysyje) values ('C1', 100);");
    }

    /// A sale at shop S1, POS 01, of `lines`, paid by `payments`; the member
    /// C1 when `member`.
    static qv::pos::PosSale sale(double je, QList<QVariantMap> lines, QList<qv::pos::PosPayment> payments, bool member)
    {
        qv::pos::PosSale s;
        s.submitKey = qv::pos::newSubmitKey();
        s.header = {{"sdbh", "S1"},         {"sdmc", "一店"}, {"ckbh", "01"},    {"ckmc", "主仓"}, {"posjh", "01"},
                    {"bcrq", "2026-12-01"}, {"bcmc", "早班"}, {"posdh", "0001"}, {"je", je}};
        if (member)
            s.header.insert({{"wldwbh", "C1"}, {"wldwmc", "甲"}, {"hykh", "K1"}, {"hydj", "金卡"}, {"zk", 0.95}});
        s.lines = std::move(lines);
        s.payments = std::move(payments);
        return s;
    }
    static QVariantMap line(const char *unit, double sl, double dj, double je, const QVariant &zk = QVariant())
    {
        return {{"spbh", "G1"}, {"spmc", "笔"}, {"spdwmc", unit}, {"sl", sl}, {"dj", dj},
                {"zk", zk},     {"je", je},     {"xslb", 0},      {"jf", 0}};
    }
    static qv::pos::PosPayment cash(double je, double sje)
    {
        return {QStringLiteral("现金"), je, 0, je, sje, sje - je};
    }
};

} // namespace qvtest
