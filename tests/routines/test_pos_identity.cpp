/*
 * Exercises receipt numbering and the loading of the till's identity against a throw-away local
 * SQLite file. The fixture opens that file without tables, and a test calls applyLocalScripts()
 * when it needs them, so leaving the call out is itself the failure case. Numbering keeps its
 * state in the 'POS' row of sp_pos_lshb, while load_pos_settings() copies rows of sp_pos_szb into
 * the global access_pos. That global outlives a single test, so expectations on it must follow a
 * load made in the same test.
 */
#include "shell/localdb.h"
#include "shell/sp_numbering.h"
#include "shell/sp_pos_identity.h"
#include "shell/sp_public_unit.h"
#include "support/harness.h"

#include <QSqlQuery>

namespace {

/// A fresh local POS database in the test's data folder; the tests that need
/// its tables apply the scripts of db/local.
class LocalPos : public qvtest::UiTest {
protected:
    void SetUp() override
    {
        // The base set-up has to come first because the database path is built from m_home.
        UiTest::SetUp();
        qv::openSqlite(qv::kConnLocalPos, m_home + QStringLiteral("/sp_data.pdb"));
        qv::exec(local(), QStringLiteral("pragma synchronous = off")); // a throw-away file
    }
    void TearDown() override
    {
        qv::closeConnection(qv::kConnLocalPos);
        UiTest::TearDown();
    }
    QSqlDatabase local() const { return qv::conn(qv::kConnLocalPos); }
    void applyLocalScripts() { qv::applyLocalScripts(local(), QStringLiteral(QV_SOURCE_DIR "/db/local")); }
    QStringList counterRow()
    {
        // Without a 'POS' row the list is empty, and value(0) on it then yields an empty string.
        QSqlQuery q = qv::exec(local(), QStringLiteral("select lsh, zhdh, mc from sp_pos_lshb where dh = 'POS'"));
        return q.next() ? QStringList{q.value(0).toString(), q.value(1).toString(), q.value(2).toString()} : QStringList();
    }
};

QDateTime atNine(int y, int m, int d) { return QDateTime(QDate(y, m, d), QTime(9, 0)); }

QString posNumber(const QString &prefix, const QDateTime &date)
{
    // A number is prefix, yyMMdd and a four-digit serial: 0102 on 2024-01-15 gives 0102 240115
    // 0001, written without the spaces.
    return next_pos_number(4, QStringLiteral("POS"), prefix, QStringLiteral("POS单号"), date);
}

TEST_F(LocalPos, ReceiptNumbersRestartEachDayAndForANewTill)
{
    applyLocalScripts();
    const QString shopTill = QStringLiteral("0102");
    EXPECT_EQ(posNumber(shopTill, atNine(2024, 1, 15)), QStringLiteral("01022401150001"));
    EXPECT_EQ(posNumber(shopTill, atNine(2024, 1, 15)), QStringLiteral("01022401150002"));
    // The row keeps the serial unpadded ("2") beside the last full number issued and its label.
    EXPECT_EQ(counterRow(), (QStringList{QStringLiteral("2"), QStringLiteral("01022401150002"), QStringLiteral("POS单号")}));
    EXPECT_EQ(posNumber(shopTill, atNine(2024, 1, 16)), QStringLiteral("01022401160001"));
    // Same day but another prefix, so the serial starts again at 0001 instead of going on to 0002.
    EXPECT_EQ(posNumber(QStringLiteral("0103"), atNine(2024, 1, 16)), QStringLiteral("01032401160001"));
    // this computer's clock when no date is given
    const QString today = QDate::currentDate().toString(QStringLiteral("yyMMdd"));
    EXPECT_EQ(posNumber(shopTill, QDateTime()), QStringLiteral("0102") + today + QStringLiteral("0001"));

    // A serial that is not a number makes the call return an empty string, and the row must stay
    // as it was rather than be reset.
    qv::exec(local(), QStringLiteral("update sp_pos_lshb set lsh = 'n/a' where dh = 'POS'"));
    EXPECT_EQ(posNumber(shopTill, atNine(2024, 1, 16)), QString());
    EXPECT_EQ(counterRow().value(0), QStringLiteral("n/a"));
}

TEST_F(LocalPos, ReceiptNumberFailsWithoutItsTable)
{
    EXPECT_EQ(posNumber(QStringLiteral("0102"), atNine(2024, 1, 15)), QString());
    qv::closeConnection(qv::kConnLocalPos);
    EXPECT_EQ(posNumber(QStringLiteral("0102"), atNine(2024, 1, 15)), QString());
}

TEST_F(LocalPos, PosSettingsFillTheIdentity)
{
    applyLocalScripts();
    // Stale values prove that a load without rows clears the fields instead of leaving them alone.
    access_pos.sdbh = QStringLiteral("stale");
    access_pos.posjh = QStringLiteral("stale");
    // never set up: success, everything empty
    EXPECT_TRUE(load_pos_settings());
    EXPECT_EQ(access_pos.sdbh, QString());
    EXPECT_EQ(access_pos.posjh, QString());

    QStringList values = {QStringLiteral("01"), QStringLiteral("总店"), QStringLiteral("001"), QStringLiteral("主仓库")};
    // Four leading values plus three for each of four shifts make the 16 that nr01 to nr16 take.
    // Shift 1 runs 06:00 to 06:59 and shift 4 09:00 to 09:59; the literal leading zero fits only
    // hours below ten.
    for (int shift = 1; shift <= 4; ++shift)
        values << QStringLiteral("班次%1").arg(shift) << QStringLiteral("0%1:00").arg(shift + 5)
               << QStringLiteral("0%1:59").arg(shift + 5);
    QVariantMap params{{QStringLiteral("bs"), QStringLiteral("sdxx")}};
    QStringList columns, holders;
    for (int i = 0; i < 16; ++i) {
        columns << QStringLiteral("nr%1").arg(i + 1, 2, 10, QLatin1Char('0'));
        holders << QLatin1Char(':') + columns.last();
        params.insert(columns.last(), values.at(i));
    }
    qv::exec(local(), QStringLiteral("insert into sp_pos_szb (bs, %1) values (:bs, %2)").arg(columns.join(QLatin1Char(',')), holders.join(QLatin1Char(','))),
             params);
    qv::exec(local(), QStringLiteral("insert into sp_pos_szb (bs, nr01) values ('posjh', '02')"));

    ASSERT_TRUE(load_pos_settings());
    const Taccess_pos &p = access_pos;
    // The order must match nr01 to nr16, since the list is compared whole with the inserted
    // values.
    EXPECT_EQ((QStringList{p.sdbh, p.sdmc, p.ckbh, p.ckmc, p.bcmc01, p.kssj01, p.jssj01, p.bcmc02, p.kssj02, p.jssj02,
                           p.bcmc03, p.kssj03, p.jssj03, p.bcmc04, p.kssj04, p.jssj04}),
              values);
    EXPECT_EQ(p.posjh, QStringLiteral("02"));
}

TEST_F(LocalPos, PosSettingsFailOnABrokenDatabase)
{
    EXPECT_FALSE(load_pos_settings()); // no tables
    applyLocalScripts();
    qv::exec(local(), QStringLiteral("insert into sp_pos_szb (bs, nr01) values ('sdxx', '01')"));
    // The row exists but nr01 can no longer be selected, so the load must fail and leave sdbh
    // empty, not "01".
    qv::exec(local(), QStringLiteral("alter table sp_pos_szb rename column nr01 to nr01_old"));
    EXPECT_FALSE(load_pos_settings());
    EXPECT_EQ(access_pos.sdbh, QString());
}

} // namespace
