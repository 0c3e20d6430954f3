// The transfer's negative-stock check over both of its warehouses, through
// the document service: it runs with the warning switched off, lists each
// warehouse that would go below zero with the signed quantity it moves, sums
// the lines of one goods in stock units, and 否 ends the step with nothing
// changed. The account set is the stock documents' (主仓库 01 holds G1 100
// and G2 5; G1 箱 = 12 瓶).
#include "stock_fixture.h"

#include "platform/core/format.h"
#include "shell/cur_sz.h"
#include "stock/stock_adjust.h"

#include <QSqlRecord>

namespace {

using qv::docs::DocStep;

class StockTransferCheck : public StockMoveDb {
protected:
    /// A saved transfer from 主仓库 to 门店仓 with lines {goods, unit, sl}.
    QString transfer(const std::vector<std::array<const char *, 3>> &lines)
    {
        qv::docs::DocDraft d;
        d.values = {{"DateTimePicker1", QStringLiteral("2026-12-14")},
                    {"ComboBox120", QStringLiteral("主仓库")},
                    {"ComboBox121", QStringLiteral("门店仓")}};
        for (const auto &l : lines)
            d.lines << QVariantMap{{"spbh", QString::fromLatin1(l[0])}, {"spmc", QString::fromLatin1(l[0])}, {"spdwmc", QString::fromUtf8(l[1])},
                                   {"sl", QString::fromLatin1(l[2]).toDouble()}, {"dj", 1.0},
                                   {"je", QString::fromLatin1(l[2]).toDouble()}};
        const std::optional<qv::Refusal> r = qv::docs::saveDraft(
            db(), qv::currentLogin(), qv::stock::stockTransferEditConfig(), d, qv::docs::tableAnswerer({}, true));
        EXPECT_FALSE(r) << r->text.toStdString();
        return d.djbh;
    }
    /// Runs `step`; `warningYes` answers the warning. Returns the warnings'
    /// rows as "warehouse goods kcsl sumsl hkcsl", or "no warning".
    QStringList step(const QString &djbh, DocStep s, bool warningYes, bool *done)
    {
        QStringList listed{QStringLiteral("no warning")};
        const qv::docs::DocStepResult r = qv::docs::runStep(
            db(), qv::currentLogin(), qv::stock::stockTransferKind(), s, djbh, [&](const qv::docs::DocQuestion &q) {
                if (q.key != qv::docs::questions::negativeStock)
                    return true;
                listed.clear();
                for (const QSqlRecord &row : q.rows)
                    listed << QStringList{row.value("ckmc").toString(), row.value("spbh").toString(),
                                          qv::formatFloat("0.##", row.value("kcsl").toDouble()),
                                          qv::formatFloat("0.##", row.value("sumsl").toDouble()),
                                          qv::formatFloat("0.##", row.value("hkcsl").toDouble())}
                                  .join(' ');
                return warningYes;
            });
        *done = r.done;
        return listed;
    }
    QString stock()
    {
        return value("select sfsh || sfzf || '|' || (select string_agg(ckbh || spbh || '=' || trim_scale(kcsl), ','"
                     " order by ckbh, spbh) from sp_spkcb) from sp_spdbb");
    }
};

TEST_F(StockTransferCheck, BothWarehousesOnEveryStepWhateverTheSwitch)
{
    struct Case {
        const char *name;
        int spfkcstx;
        std::vector<std::array<const char *, 3>> lines;
        const char *before; ///< run before the step (approval when "approve"), or ""
        DocStep step;
        bool warningYes;
        QStringList listed;
        bool done;
        const char *after;
    };
    const Case cases[] = {
        {"ApprovalOutOfAShortWarehouseSwitchedOff", 0, {{"G2", "瓶", "8"}}, "", DocStep::Approve, true,
         {"主仓库 G2 5 8 -3"}, true, "YN|01G1=100,01G2=-3,02G2=8"},
        {"ApprovalSwitchedOnListsOnlyTheIssuingWarehouse", 1, {{"G2", "瓶", "8"}}, "", DocStep::Approve, true,
         {"主仓库 G2 5 8 -3"}, true, "YN|01G1=100,01G2=-3,02G2=8"},
        {"NoInTheWarningChangesNothing", 0, {{"G2", "瓶", "8"}}, "", DocStep::Approve, false,
         {"主仓库 G2 5 8 -3"}, false, "NN|01G1=100,01G2=5"},
        {"LinesOfOneGoodsInTwoUnitsSummedInStockUnits", 0, {{"G1", "箱", "1"}, {"G1", "瓶", "90"}}, "",
         DocStep::Approve, true, {"主仓库 G1 100 102 -2"}, true, "YN|01G1=-2,01G2=5,02G1=102"},
        {"NothingShortAsksNothing", 0, {{"G1", "瓶", "4"}}, "", DocStep::Approve, true, {"no warning"}, true,
         "YN|01G1=96,01G2=5,02G1=4"},
        // the receiving warehouse issued 5 of the 8 meanwhile
        {"ReversalListsTheReceivingWarehouse", 0, {{"G2", "瓶", "8"}},
         "update sp_spkcb set kcsl = 3 where ckbh = '02' and spbh = 'G2'", DocStep::Reverse, true,
         {"门店仓 G2 3 -8 -5"}, true, "NN|01G1=100,01G2=5,02G2=-5"},
        {"VoidListsTheReceivingWarehouse", 0, {{"G2", "瓶", "8"}},
         "update sp_spkcb set kcsl = 3 where ckbh = '02' and spbh = 'G2'", DocStep::Void, true,
         {"门店仓 G2 3 -8 -5"}, true, "YY|01G1=100,01G2=5,02G2=-5"},
        {"NoInTheReversalWarningChangesNothing", 0, {{"G2", "瓶", "8"}},
         "update sp_spkcb set kcsl = 3 where ckbh = '02' and spbh = 'G2'", DocStep::Reverse, false,
         {"门店仓 G2 3 -8 -5"}, false, "YN|01G1=100,01G2=-3,02G2=3"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        run("delete from sp_spdbjlb; delete from sp_spdbb; delete from sp_spkcb;"
            "insert into sp_spkcb (ckbh, spbh, kcsl, kcdj) values ('01', 'G1', 100, 2), ('01', 'G2', 5, 1.5)");
        const QString djbh = transfer(c.lines);
        bool done = false;
        if (c.step != DocStep::Approve) {
            cur_sz.spfkcstx = 0;
            step(djbh, DocStep::Approve, true, &done);
            ASSERT_TRUE(done);
            run(c.before);
        }
        cur_sz.spfkcstx = c.spfkcstx;
        EXPECT_EQ(step(djbh, c.step, c.warningYes, &done), c.listed);
        EXPECT_EQ(done, c.done);
        EXPECT_EQ(stock(), QString::fromUtf8(c.after));
    }
}

} // namespace
