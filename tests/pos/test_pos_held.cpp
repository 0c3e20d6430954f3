// Held sales on a temporary local database: holding and recalling through the
// buttons and the held-sales dialog (member read afresh, whole-order discount
// and the lines' own marks back, the held number back), the recall's
// refusals, deleting in the dialog, and the rebuild of the held-line table
// on a new attribute signature, with failures mid-rebuild keeping the held
// sales.
#include "pos_local_fixture.h"
#include "pos_sale_host_fixture.h"

#include "platform/grid/datagrid.h"
#include "pos/pos_held.h"
#include "pos/pos_member_lookup.h"
#include "pos/sp_posxs.h"
#include "pos/sp_posxs_gd.h"
#include "shell/cur_sz.h"

#include <QLabel>
#include <QLineEdit>
#include <QTest>

namespace {

// The sale window is replaced by a test host holding labels and lines, except in the last test,
// which drives the real one. run() is made public because the case tables below call it through a
// HeldSaleTest reference, where protected access from a derived test class isn't allowed.
class HeldSaleTest : public PosIdentityTest {
public:
    using PosIdentityTest::run;

protected:
    void SetUp() override
    {
        PosIdentityTest::SetUp();
        // This state is shared by the whole process, so it is reset before and after each test.
        // Otherwise an earlier test would decide whether the held-line table is checked again.
        qv::pos::heldSalesCheck() = {};
        cur_sz.sl = QStringLiteral("0.##");
        cur_sz.dj = QStringLiteral("0.##");
        // Card K1 belongs to C1 with an hysyje of 100. Tests change these rows between holding and
        // recalling to see that the member is read again.
        run("insert into sp_wldwb (wldwbh, wldwmc, pos_y, hykh, hydj, zk, ty) values ('C1', '甲', 'N', 'K1', '金卡', 0.95, 'N');"
            "insert into sp_wldw_hysyjeb (wldwbh, hysyje) values ('C1', 100);");
        host.state.zd_czybh = QStringLiteral("00007");
        host.state.zd_czymc = QStringLiteral("乙");
    }
    void TearDown() override
    {
        qv::pos::heldSalesCheck() = {};
        PosIdentityTest::TearDown();
    }
    static QSqlDatabase local() { return qv::conn(qv::kConnLocalPos); }
    static int localCount(const char *table)
    {
        // A table name can't be bound as a parameter, so it is put into the text; callers pass
        // literals.
        return qv::scalar(local(), QStringLiteral("select count(*) from %1").arg(QLatin1String(table))).toInt();
    }
    QString line(int row, const char *field) const
    {
        return host.lines.valueAt(row, host.lines.fieldIndex(QString::fromLatin1(field))).toString();
    }

    /// Member K1, a line before the whole-order discount 0.9 (its own
    /// discount 0.8, no mark) and one under it (marked by operator 00007),
    /// held through 挂单.
    void holdMemberSale()
    {
        host.showMember();
        host.addLine(2, 10, 16, 0.8);
        // Set between the two lines, because the discount must reach just the second: 2 x 10 x 0.8
        // = 16 before it, 1 x 5 x 0.9 = 4.5 under it, 20.5 together.
        host.labels.insert("Label207", "0.9");
        host.addLine(1, 5, 4.5, 0.9);
        rec().answers = {true};
        qv::pos::holdSaleClick(host);
    }

    /// 取单 with the dialog driven by `keys` on its upper grid, the
    /// dialog's result returned.
    int recallByKeys(const QList<Qt::Key> &keys)
    {
        // Stays at -1 when the dialog never opens, which tells a recall stopped beforehand from
        // one closed without a choice.
        int result = -1;
        rec().onModal = [&](QDialog *d) {
            auto *g = qobject_cast<Tsp_posxs_gdselect_frm *>(d);
            EXPECT_NE(g, nullptr);
            if (!g)
                return 0;
            // The dialog is shown and events are processed so that its grid can take the keys; the
            // handler stands in for the modal loop.
            d->show();
            qvtest::pump();
            for (Qt::Key k : keys)
                QTest::keyClick(g->DBGridEh1, k);
            // Read after the keys: Return on a sale that can be recalled leaves Accepted, while a
            // refused or merely deleting key leaves Rejected.
            result = d->result();
            d->hide();
            return result;
        };
        qv::pos::recallSaleClick(host);
        rec().onModal = nullptr;
        return result;
    }

public:
    qvtest::TestSaleHost host;
};

TEST_F(HeldSaleTest, HoldAndRecallBringTheSaleBackWithTheMemberReadAfresh)
{
    // Noted before the hold, which resets the window and its number.
    const QString number = host.labels.value("Label300");
    holdMemberSale();
    EXPECT_EQ(rec().texts(), QStringList{qv::pos::kMsgHeldAsk});
    EXPECT_EQ(host.resets, 1);
    EXPECT_EQ(host.lines.recordCount(), 0);
    EXPECT_EQ(localCount("sp_pos_posb"), 1);
    EXPECT_EQ(localCount("sp_pos_posjlb"), 2);
    EXPECT_FALSE(qv::pos::heldSalesCheck().pending);
    // The two line amounts of the member sale: 16 + 4.5 = 20.5.
    EXPECT_EQ(qv::scalar(local(), "select ze from sp_pos_posb").toDouble(), 20.5);

    // Changed after the hold, so a recall that used values from that time would show 100.00 in
    // Label205 instead of 250.00.
    run("update sp_wldw_hysyjeb set hysyje = 250 where wldwbh = 'C1'");
    // Another operator recalls the sale. The mark on the second line must still name 00007, which
    // shows that it was restored and not set anew.
    host.state.zd_czybh = QStringLiteral("00009");
    rec().clear();
    EXPECT_EQ(recallByKeys({Qt::Key_Return}), int(QDialog::Accepted));
    EXPECT_TRUE(rec().texts().isEmpty()) << rec().texts().join('|').toStdString();

    EXPECT_EQ(host.labels.value("Label300"), number);
    EXPECT_EQ(host.labels.value("Label207"), QStringLiteral("0.9"));
    EXPECT_EQ(host.labels.value("Label201"), QStringLiteral("K1"));
    EXPECT_EQ(host.labels.value("Label205"), QStringLiteral("250.00"));
    EXPECT_EQ(host.labels.value("Label208"), QStringLiteral("C1"));
    ASSERT_EQ(host.lines.recordCount(), 2);
    EXPECT_EQ(line(0, "zk"), QStringLiteral("0.8"));
    EXPECT_EQ(line(0, "je"), QStringLiteral("16"));
    // The first line had no mark when held and must not gain one from the whole-order discount
    // being put back.
    EXPECT_EQ(line(0, "xgzk_bs"), QString());
    EXPECT_EQ(line(1, "zk"), QStringLiteral("0.9"));
    EXPECT_EQ(line(1, "xgzk_bs"), QStringLiteral("Y"));
    EXPECT_EQ(line(1, "xgzk_czybh"), QStringLiteral("00007"));
    // A recalled sale leaves the local tables, header and lines, so it can't be taken a second
    // time.
    EXPECT_EQ(localCount("sp_pos_posb"), 0);
    EXPECT_EQ(localCount("sp_pos_posjlb"), 0);
}

TEST_F(HeldSaleTest, RecallRefusalsKeepTheHeldSaleAndTheWindow)
{
    struct Case {
        const char *name;
        std::function<void(HeldSaleTest &)> arrange;
        QString message;
        bool dialogShown;
    };
    // The first four cases are refused after a sale was chosen in the dialog; the last is refused
    // before it opens, since the window already has a line.
    const Case cases[] = {
        {"stopped member", [](HeldSaleTest &t) { t.run("update sp_wldwb set ty = 'Y' where wldwbh = 'C1'"); },
         qv::pos::kMsgMemberStopped, true},
        {"unknown member", [](HeldSaleTest &t) { t.run("update sp_wldwb set hykh = 'K9' where wldwbh = 'C1'"); },
         qv::pos::kMsgMemberUnknown, true},
        {"other shop", [](HeldSaleTest &t) { t.host.state.sdbh = QStringLiteral("S2"); },
         qv::pos::kMsgRecallOtherCounter, true},
        {"other POS", [](HeldSaleTest &t) { t.host.state.posjh = QStringLiteral("02"); },
         qv::pos::kMsgRecallOtherCounter, true},
        {"sale with lines", [](HeldSaleTest &t) { t.host.addLine(1, 3, 3); }, qv::pos::kMsgRecallHasLines, false},
    };
    // Held once for all cases: each refusal has to leave the sale in place, or the next case would
    // find nothing to recall.
    holdMemberSale();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Undoes what the previous case arranged, so that each refusal has a single cause.
        run("update sp_wldwb set ty = 'N', hykh = 'K1' where wldwbh = 'C1'");
        host.state.sdbh = QStringLiteral("S1");
        host.state.posjh = QStringLiteral("01");
        host.clearall();
        c.arrange(*this);
        // Number and line count are taken after arranging, as clearall() and the added line may
        // change them.
        const QString number = host.labels.value("Label300");
        const int lines = host.lines.recordCount();
        rec().clear();
        const int result = recallByKeys({Qt::Key_Return});
        EXPECT_EQ(rec().texts(), QStringList{c.message});
        EXPECT_EQ(result, c.dialogShown ? int(QDialog::Rejected) : -1);
        EXPECT_EQ(localCount("sp_pos_posb"), 1);
        EXPECT_EQ(localCount("sp_pos_posjlb"), 2);
        EXPECT_EQ(host.labels.value("Label300"), number);
        EXPECT_EQ(host.labels.value("Label201"), QString());
        EXPECT_EQ(host.lines.recordCount(), lines);
    }
}

TEST_F(HeldSaleTest, DeleteInTheDialog)
{
    // empty list
    EXPECT_EQ(recallByKeys({Qt::Key_Delete}), int(QDialog::Rejected));
    EXPECT_EQ(rec().texts(), QStringList{qv::pos::kMsgHeldNothingToDelete});

    // one held sale: No keeps it, Yes deletes header and lines
    host.addLine(1, 3, 3);
    rec().answers = {true};
    qv::pos::holdSaleClick(host);
    rec().clear();
    // Two answers for two Delete keys. The No must keep the sale, for otherwise the second key
    // would meet an empty list and give the nothing-to-delete message instead of a second
    // question.
    rec().answers = {false, true};
    recallByKeys({Qt::Key_Delete, Qt::Key_Delete});
    EXPECT_EQ(rec().texts(), (QStringList{qv::pos::kMsgHeldAskDelete, qv::pos::kMsgHeldAskDelete}));
    EXPECT_EQ(localCount("sp_pos_posb"), 0);
    EXPECT_EQ(localCount("sp_pos_posjlb"), 0);
    EXPECT_EQ(host.lines.recordCount(), 0);
}

TEST_F(HeldSaleTest, HoldRefusesASaleWithoutLinesAndNoKeepsIt)
{
    // Stops at the missing lines before asking, so no answer is queued for it; the texts of both
    // calls are compared together below.
    qv::pos::holdSaleClick(host);
    host.addLine(1, 3, 3);
    rec().answers = {false};
    qv::pos::holdSaleClick(host);
    EXPECT_EQ(rec().texts(), (QStringList{qv::pos::kMsgHeldNoLines, qv::pos::kMsgHeldAsk}));
    EXPECT_EQ(host.resets, 0);
    EXPECT_EQ(host.lines.recordCount(), 1);
}

// Follows one local table through build, rebuild, repeat and failure. The phases build on each
// other: the sale held after the rebuild is the one the failures must keep.
TEST_F(HeldSaleTest, ANewSignatureRebuildsTheLineTableAndAFailureKeepsTheHeldSales)
{
    const auto attribute = [](const char *zdbh, const char *zdnx) {
        TssxDefinition d;
        d.zdbh = QString::fromLatin1(zdbh);
        d.zdnx = QString::fromLatin1(zdnx);
        d.sjlrfs = kTssxGoods;
        return d;
    };
    const auto columns = [] {
        QStringList out;
        QSqlQuery q = qv::exec(local(), "select name from pragma_table_info('sp_pos_posjlb')");
        while (q.next())
            out << q.value(0).toString();
        return out;
    };
    // Read from the local database below, where it names the signature the table was last built
    // for. setSignature() writes the central one, and the rebuild depends on the two differing.
    const auto signature = [](QSqlDatabase db) {
        return qv::scalar(db, "select lxmc from sp_table01b where fllx = 'tssx'").toString();
    };
    const auto setSignature = [this](const char *s) {
        run(QStringLiteral("insert into sp_table01b (fllx, lxmc) values ('tssx', '%1')"
                           " on conflict (fllx) do update set lxmc = excluded.lxmc")
                .arg(QLatin1String(s)));
    };

    // the first hold of a run builds the missing table
    host.addLine(1, 3, 3);
    rec().answers = {true};
    qv::pos::holdSaleClick(host);
    ASSERT_EQ(localCount("sp_pos_posb"), 1);

    // a new signature: held sales discarded, the attribute columns added
    setSignature("v2");
    EXPECT_TRUE(qv::pos::rebuildHeldLinesIfNeeded(
        qv::conn(), local(),
        {attribute("zd0001", "float"), attribute("zd0002", "nvarchar"), attribute("zd0003", "datetime")}));
    EXPECT_EQ(localCount("sp_pos_posb"), 0);
    EXPECT_EQ(localCount("sp_pos_posjlb"), 0);
    EXPECT_TRUE(columns().contains("zd0001") && columns().contains("zd0002") && columns().contains("zd0003"))
        << columns().join(',').toStdString();
    EXPECT_EQ(signature(local()), QStringLiteral("v2"));
    // the same signature again: nothing to do
    EXPECT_FALSE(qv::pos::rebuildHeldLinesIfNeeded(qv::conn(), local(), {}));

    // the auto-number of the template survives: a held sale goes in again
    host.clearall();
    host.addLine(2, 3, 6);
    EXPECT_EQ(qv::pos::holdSale(host, local(), QDateTime::currentDateTime()), QString());
    ASSERT_EQ(localCount("sp_pos_posjlb"), 1);
    EXPECT_FALSE(qv::scalar(local(), "select id from sp_pos_posjlb").isNull());

    // a failure after the drop (a column that exists already) keeps everything
    setSignature("v3");
    // zd0004 can be added, but spbh is already a column and the second addition fails. The change
    // must be undone as a whole: the sale, zd0001 and signature v2 remain, and zd0004 is absent.
    EXPECT_THROW(qv::pos::rebuildHeldLinesIfNeeded(qv::conn(), local(),
                                                   {attribute("zd0004", "float"), attribute("spbh", "nvarchar")}),
                 qv::DbError);
    EXPECT_EQ(localCount("sp_pos_posb"), 1);
    EXPECT_EQ(localCount("sp_pos_posjlb"), 1);
    EXPECT_TRUE(columns().contains("zd0001"));
    EXPECT_FALSE(columns().contains("zd0004"));
    EXPECT_EQ(signature(local()), QStringLiteral("v2"));

    // through 取单: a template gone fails the rebuild, told in the recall's
    // own words, and the check runs again next time; 挂单 tells the error
    qv::exec(local(), "alter table sp_pos_posjlb_mb rename to sp_pos_posjlb_old");
    // The central signature is still v3 and the local one v2, so clearing the remembered check
    // makes the next recall try the rebuild again.
    qv::pos::heldSalesCheck() = {};
    rec().clear();
    // The rebuild comes before the dialog, so its failure leaves the result at -1.
    EXPECT_EQ(recallByKeys({}), -1);
    EXPECT_EQ(rec().texts(), QStringList{qv::pos::kMsgHeldFailed});
    EXPECT_EQ(qv::pos::kMsgHeldFailed, QStringLiteral("处理数据时出现错误!"));
    EXPECT_TRUE(qv::pos::heldSalesCheck().pending);
    rec().clear();
    rec().answers = {true};
    qv::pos::holdSaleClick(host);
    ASSERT_EQ(rec().texts().size(), 2);
    // Compared by its beginning, since the text goes on after the fixed part. The first of the two
    // texts is the hold question.
    EXPECT_TRUE(rec().last().startsWith(qv::pos::kMsgHeldRebuildFailed)) << rec().last().toStdString();
    EXPECT_TRUE(qv::pos::heldSalesCheck().pending);
    EXPECT_EQ(localCount("sp_pos_posb"), 1);
    EXPECT_EQ(localCount("sp_pos_posjlb"), 1);
}

TEST_F(HeldSaleTest, TheSaleWindowsButtonsHoldAndRecallByName)
{
    // Identity and an open shift come before the window is built, as isOpened() is checked right
    // after its construction.
    setCounterIdentity();
    openCounterShift();
    run("insert into sp_ckb (ckbh, ckmc) values ('01', '主仓');"
        "insert into sp_spb (spbh, spmc, spdwmc, sptxm, sppfj, spsj, spbdz, spty)"
        " values ('0120', '笔', '个', '690001', 8, 10, 'N', 'N');"
        "insert into sp_spkcb (ckbh, spbh, kcsl, kcdj) values ('01', '0120', 40, 5);");
    // Registered before the window's functions are run by the names 挂单 and 取单.
    qv::pos::registerHeldSales();
    Tsp_posxs_frm w;
    ASSERT_TRUE(w.isOpened()) << rec().texts().join('|').toStdString();
    w.show();
    qvtest::pump();
    // The barcode of item 0120 is entered as a scanner would do it: text followed by Return.
    w.Edit202->setText(QStringLiteral("690001"));
    QTest::keyClick(w.Edit202, Qt::Key_Return);
    ASSERT_EQ(w.ClientDataSet1.recordCount(), 1);
    const QString number = w.Label300->text();
    const QString total = w.Label255->text();

    rec().answers = {true};
    w.runFunction(QStringLiteral("挂单"));
    EXPECT_EQ(w.ClientDataSet1.recordCount(), 0);
    // The next sale has a number of its own, so finding the old one after the recall shows that it
    // came back with the held sale.
    EXPECT_NE(w.Label300->text(), number);
    EXPECT_EQ(localCount("sp_pos_posb"), 1);

    rec().onModal = [](QDialog *d) {
        auto *g = qobject_cast<Tsp_posxs_gdselect_frm *>(d);
        EXPECT_NE(g, nullptr);
        if (!g)
            return 0;
        d->show();
        qvtest::pump();
        // 挂单管理 opens whole on the screen, its boxes at their size
        EXPECT_EQ(qvtest::layoutFaults(d), QStringList());
        QTest::keyClick(g->DBGridEh1, Qt::Key_Return);
        d->hide();
        return d->result();
    };
    w.runFunction(QStringLiteral("取单"));
    rec().onModal = nullptr;
    EXPECT_EQ(w.Label300->text(), number);
    ASSERT_EQ(w.ClientDataSet1.recordCount(), 1);
    EXPECT_EQ(w.ClientDataSet1.valueAt(0, w.ClientDataSet1.fieldIndex("spbh")).toString(), QStringLiteral("0120"));
    EXPECT_EQ(w.Label255->text(), total);
    EXPECT_EQ(localCount("sp_pos_posb"), 0);
    // The hold question is the sole text of the whole run; the recall has to succeed silently.
    EXPECT_EQ(rec().texts(), QStringList{qv::pos::kMsgHeldAsk});
}

} // namespace
