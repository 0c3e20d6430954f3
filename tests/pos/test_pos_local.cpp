// The local POS database's tables and the clearing of the POS settings.
#include "support/admin_fixture.h"

#include "login/sp_sjqk.h"
#include "pos/pos_held.h"
#include "shell/localdb.h"

#include <QSqlQuery>

namespace {

// Checks the POS side against real databases: the tables a newly created local file contains, what
// clearing the POS settings restores, and which hot keys and order numbers the tables accept. The
// first test builds its own file under m_home and reads its schema back through a separate
// connection. The other two work on the fixture's database, changing rows with run and judging the
// outcome by the rows left or by whether a DbError was thrown.
class PosLocalTest : public qvtest::AdminDbTest {};

using qv::pos::localColumns;

TEST_F(PosLocalTest, AFreshLocalDatabaseHasTheSevenTables)
{
    const QString file = m_home + QStringLiteral("/sp_data.pdb");
    qv::createLocalPosDatabase(file, QStringLiteral(QV_SOURCE_DIR "/db/local"), QStringLiteral("系统"), QStringLiteral("V1"));
    {
        // The handle and query live in an inner block because Qt wants them destroyed before their
        // named connection is removed, which closeConnection is called for after the block.
        QSqlDatabase local = qv::openSqlite(QStringLiteral("fresh_local"), file);
        QStringList tables;
        // The name filter keeps SQLite's own sqlite_ tables out, and the ordering makes the list
        // comparable as a whole.
        QSqlQuery q = qv::exec(local, QStringLiteral("select name from sqlite_master where type = 'table' and name like 'sp%'"
                                                     " order by name"));
        while (q.next())
            tables << q.value(0).toString();
        EXPECT_EQ(tables, (QStringList{"sp_pos_kdszb", "sp_pos_lshb", "sp_pos_posb", "sp_pos_posjlb_mb", "sp_pos_szb",
                                       "sp_pos_xtbb", "sp_table01b"}));
        const QStringList lines = localColumns(local, QStringLiteral("sp_pos_posjlb_mb"));
        // The count catches an added or dropped column in this wide table, while the first four
        // and the last pin its ends.
        EXPECT_EQ(lines.size(), 42);
        EXPECT_EQ(lines.mid(0, 4), (QStringList{"id", "djbh", "spbh", "spmc"}));
        EXPECT_EQ(lines.last(), "str_time");
        EXPECT_EQ(localColumns(local, QStringLiteral("sp_pos_posb")),
                  (QStringList{"id", "djbh", "czrq", "syybh", "syyxm", "hykh", "zdzk", "ze", "sdbh", "sdmc", "posjh"}));
        EXPECT_EQ(localColumns(local, QStringLiteral("sp_pos_kdszb")), (QStringList{"gjz", "mc", "bt", "sz", "cs"}));
        EXPECT_EQ(localColumns(local, QStringLiteral("sp_table01b")), (QStringList{"fllx", "lxmc"}));
    }
    qv::closeConnection(QStringLiteral("fresh_local"));
}

TEST_F(PosLocalTest, ClearingThePosSettingsKeepsExactlyTheSixFixedPaymentTypes)
{
    // Each change must be undone by the clearing: a renamed type, switched flags, an extra seventh
    // type, an assigned hot key and stored settings.
    run("update sp_pos_sklbb set sklb = '现钞', ty = 'Y' where sklb = '现金'");
    run("update sp_pos_sklbb set ty = 'Y' where sklb = '积分'");
    run("insert into sp_pos_sklbb (sklb, px, ty) values ('支票', 7, 'N')");
    run("update sp_pos_anszb set ty = 'Y', kjj = '16496', kjj_ch = 'Ctrl+F1' where ansz = '挂单'");
    run("insert into sp_pos_kdszb (gjz, mc, sz) values ('pos_sl', '默认数量', '2'), ('pos_ansz_w', '按钮大小_长', '80')");
    qv::login::clearServerData(db(), {{QStringLiteral("POS设置"), QString()}});
    // Joining name and flag checks both at once, so 现钞Y must come back as 现金N and 支票 must be gone.
    EXPECT_EQ(rows("select sklb || ty from sp_pos_sklbb order by px"),
              (QStringList{"现金N", "会员卡N", "减免N", "购物卷N", "积分N", "更多收款N"}));
    EXPECT_EQ(rows("select count(*) from sp_pos_anszb where ty <> 'N'"), QStringList{"0"});
    EXPECT_EQ(rows("select count(*) from sp_pos_kdszb"), QStringList{"0"});
}

TEST_F(PosLocalTest, HotKeysAreUniqueWithinTheirOwnTableAndOrdersInRange)
{
    struct Case {
        const char *sql;
        bool stored;
    };
    // The cases run in order on the same data: the third fails only because the second has already
    // given 16497 to 现金.
    const Case cases[] = {
        {"update sp_pos_anszb set kjj = '16497', kjj_ch = 'Ctrl+F2' where ansz = '挂单'", true},
        {"update sp_pos_sklbb set kjj = '16497', kjj_ch = 'Ctrl+F2' where sklb = '现金'", true},   // shared across tables
        {"update sp_pos_sklbb set kjj = '16497', kjj_ch = 'Ctrl+F2' where sklb = '积分'", false},  // two payment types
        {"update sp_pos_sklbb set kjj = '' where sklb in ('积分', '减免')", true},                 // no key twice
        {"update sp_pos_sklbb set kjj = '16497' where sklb = '现金'", true},                        // its own key again
        {"update sp_pos_sklbb set px = 0 where sklb = '积分'", true},
        {"update sp_pos_sklbb set px = 999 where sklb = '积分'", true},
        {"update sp_pos_sklbb set px = 1000 where sklb = '积分'", false},
        {"update sp_pos_sklbb set px = null where sklb = '积分'", true},
        {"insert into sp_pos_sklbb (sklb) values ('现金')", false},
    };
    for (const Case &c : cases) {
        bool stored = true;
        try {
            // Each case gets its own transaction, so a stored change is committed before the next
            // case and a rejected one never reaches commit.
            qv::Transaction tx(db());
            run(QString::fromUtf8(c.sql));
            tx.commit();
        } catch (const qv::DbError &) {
            stored = false;
        }
        EXPECT_EQ(stored, c.stored) << c.sql;
    }
}

} // namespace
