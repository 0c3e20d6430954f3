// The sales tables (quotations, orders, receipt vouchers, shipments) and the
// customers' member accounts: defaults a new row gets, unique numbers, the
// special-attribute columns of the line tables, the data-clearing items, and
// the two routines every change of points and stored value goes through.
#include "support/admin_fixture.h"

#include <QThread>

#include <atomic>
#include <thread>

namespace {

class SalesDb : public qvtest::AdminDbTest {
protected:
    QString value(const QString &sql, qv::Params params = {})
    {
        return qv::scalar(db(), sql, params).toString();
    }
};

struct DefaultsCase {
    const char *table;
    const char *insert;   // columns of a minimal row: "djbh" or "djbh, ..."
    const char *values;   // their values
    const char *defaults; // columns read back
    const char *expected; // their values joined by "="
};

// A document row written with only its number (as the saves leave out the
// columns the database keeps) starts in the saved state with zero amounts.
TEST_F(SalesDb, NewRowsStartWithTheirDefaults)
{
    const DefaultsCase cases[] = {
        {"sp_xsbjb", "djbh", "'XB2612010001'", "sfsh, sfzf, sfone", "N=N=N"},
        {"sp_xsbjjlb", "djbh", "'XB2612010001'", "ddsl", "0"},
        {"sp_xsddb", "djbh", "'XD2612010001'", "sfsh, sfzf, sfone, cxyje, cwyje, cwdh is null", "N=N=N=0=0=true"},
        {"sp_xsddjlb", "djbh", "'XD2612010001'", "chsl, gz_ydsl is null", "0=true"},
        {"sp_skdb", "djbh, lx", "'YS2612010001', '预收款'", "sfsh, sfzf, sfone, ycje", "N=N=N=0"},
        {"sp_skdjlb", "djbh, dh", "'YS2612010001', 'XC2612010001'", "bckje is null", "true"},
        {"sp_skdjl02b", "djbh, dh", "'YS2612010001', 'XC2612010001'", "bckje is null", "true"},
        {"sp_xschb", "djbh", "'XC2612010001'",
         "sfsh, sfzf, sfone, sftwo, sfcw, cxyje, jfzfje, yje, gz_kyjf is null, gz_hysyje is null",
         "N=N=N=N=N=0=0=0=true=true"},
        {"sp_xschjlb", "djbh", "'XC2612010001'", "thsl, hhsl, xslb, jf, str_time is null, gz_kcsl is null, cbj is null",
         "0=0=0=0=true=true=true"},
    };
    for (const DefaultsCase &c : cases) {
        SCOPED_TRACE(c.table);
        run(QStringLiteral("insert into %1 (%2) values (%3)")
                .arg(QLatin1String(c.table), QLatin1String(c.insert), QLatin1String(c.values)));
        EXPECT_EQ(rows(QStringLiteral("select %1 from %2").arg(QLatin1String(c.defaults), QLatin1String(c.table))),
                  QStringList{QLatin1String(c.expected)});
    }
}

// Document numbers are keys whatever the case: a number drawn twice fails on
// the key, and the duplicate message comes from that.
TEST_F(SalesDb, DocumentNumbersAreUnique)
{
    for (const char *table : {"sp_xsbjb", "sp_xsddb", "sp_skdb", "sp_xschb"}) {
        SCOPED_TRACE(table);
        const QString insert = QStringLiteral("insert into %1 (djbh) values (:d)").arg(QLatin1String(table));
        qv::exec(db(), insert, {{"d", "XX2612010001"}});
        try {
            qv::exec(db(), insert, {{"d", "xx2612010001"}});
            ADD_FAILURE() << "a second row with the same number was stored";
        } catch (const qv::DbError &e) {
            EXPECT_EQ(e.sqlState, QStringLiteral("23505"));
        }
    }
}

// An attribute defined later reaches every sales line table; the stock key
// attribute too, since the lines carry what the stock rows are kept by.
TEST_F(SalesDb, LineTablesCarryTheSpecialAttributes)
{
    qv::callPosting(db(), QStringLiteral("spsx_cj"), {"zd0001", "文字(100以内)", "ck"});
    qv::callPosting(db(), QStringLiteral("spsx_cj"), {"zd0002", "数字", ""});
    EXPECT_EQ(rows("select table_name || ':' || string_agg(column_name, ',' order by column_name)"
                   " from information_schema.columns where column_name in ('zd0001', 'zd0002')"
                   " and table_name in ('sp_xsbjjlb', 'sp_xsddjlb', 'sp_xschjlb', 'sp_xsbjb', 'sp_xsddb',"
                   " 'sp_xschb', 'sp_skdjlb') group by table_name order by table_name"),
              (QStringList{"sp_xsbjjlb:zd0001,zd0002", "sp_xschjlb:zd0001,zd0002", "sp_xsddjlb:zd0001,zd0002"}));
}

// Lines are found by document number in line order: every document's line
// table has an index on (djbh, id), so that a new document's first line is
// not searched for by walking the whole table in id order. A new document
// of 200 lines among 20 000 older lines is approved within the lines it has.
TEST_F(SalesDb, LineTablesAreIndexedByNumberInLineOrder)
{
    EXPECT_EQ(rows("select t.tablename from doc_tables as t where t.role = 'lines' and not exists ("
                   " select 1 from pg_index as i where i.indrelid = to_regclass(t.tablename)"
                   "  and (select array_agg(a.attname::text order by k.o) from unnest(i.indkey::int2[])"
                   "       with ordinality as k(n, o) join pg_attribute as a"
                   "       on a.attrelid = i.indrelid and a.attnum = k.n) = '{djbh,id}')"
                   " order by 1"),
              QStringList{});
    EXPECT_GE(value("select count(*) from doc_tables where role = 'lines'").toInt(), 6);
    // the posting functions' search for a line that cannot be posted
    run("insert into sp_xschjlb (djbh, spbh, spdwmc, sl) select 'XC' || lpad((g / 10)::text, 10, '0'), 'G', '瓶', 1"
        " from generate_series(1, 20000) as g;"
        "insert into sp_xschjlb (djbh, spbh, spdwmc, sl) select 'XC9999999999', 'G', '瓶', 1"
        " from generate_series(1, 200);"
        "analyze sp_xschjlb");
    const QString plan = rows("explain select true from sp_xschjlb as l left join sp_spb as g on g.spbh = l.spbh"
                              " where l.djbh = 'XC9999999999'::citext and (coalesce(l.spbh, '') = ''"
                              " or g.id is null or (coalesce(g.spdwmc, '') <> coalesce(l.spdwmc, '')"
                              " and not exists (select 1 from sp_sp_dwb as u where u.spbh = l.spbh"
                              " and u.dwmc = l.spdwmc))) order by l.id limit 1")
                             .join('\n');
    EXPECT_TRUE(plan.contains("sp_xschjlb_djbh")) << plan.toStdString();
    EXPECT_FALSE(plan.contains("sp_xschjlb_pkey")) << plan.toStdString();
}

// Every table of these scripts is emptied by exactly one data-clearing item
// (the shipment kinds go by prefix, so their items name no table).
TEST_F(SalesDb, EveryTableHasOneDataClearingItem)
{
    const QString tables[] = {"sp_xsbjb",    "sp_xsbjjlb",  "sp_xsddb",        "sp_xsddjlb",
                              "sp_skdb",     "sp_skdjlb",   "sp_skdjl02b",     "sp_wldw_jfb",
                              "sp_wldw_jflslsb", "sp_wldw_hysyjeb", "sp_wldw_hyczyxflsb", "sp_jfdhspb",
                              "sp_jfdhspjlb"};
    for (const QString &t : tables) {
        SCOPED_TRACE(t.toStdString());
        EXPECT_EQ(value("select count(*) from sp_sjqkb as k, unnest(string_to_array(lower(k.bm::text), '/')) as n"
                        " where n = :t",
                        {{"t", t}}),
                  "1");
    }
    EXPECT_EQ(rows("select pxbh || ':' || qkmc from sp_sjqkb where pxbh like '03%' order by px"),
              (QStringList{"03:销售管理", "0301:销售报价", "0302:销售订单", "0303:销售出货", "0304:销售退货",
                           "0305:销售换货", "0306:收款单", "0307:积分兑换商品管理"}));
}

struct MemberStep {
    const char *routine; // member_points_add or member_balance_add
    const char *wldwbh;
    const char *change;
    bool flag; // p_used / p_recharge
    const char *kdrq;
    const char *returned;
    const char *account; // points: kyjf=yyjf=jycs; balance: hysyje=hyljczje=hyljczcs=zjczrq
};

QString accountOf(QSqlDatabase db, bool points, const QString &wldwbh)
{
    const QString sql = points ? QStringLiteral("select trim_scale(kyjf)::text || '=' || trim_scale(yyjf)::text || '='"
                                                " || trim_scale(jycs)::text from sp_wldw_jfb where wldwbh = :w")
                               : QStringLiteral("select trim_scale(hysyje)::text || '=' || trim_scale(hyljczje)::text"
                                                " || '=' || trim_scale(hyljczcs)::text || '='"
                                                " || coalesce(to_char(zjczrq, 'YYYY-MM-DD'), '-')"
                                                " from sp_wldw_hysyjeb where wldwbh = :w");
    return qv::scalar(db, sql, {{"w", wldwbh}}).toString();
}

QString addMember(QSqlDatabase db, const QString &routine, const QString &wldwbh, const QString &change, bool flag,
                  const QString &djbh, const QString &kdrq, const QString &cz)
{
    return qv::scalar(db,
                      QStringLiteral("select trim_scale(%1(:w, cast(:c as numeric), '销售出货', :d,"
                                     " cast(:k as timestamp), :z, :f))::text")
                          .arg(routine),
                      {{"w", wldwbh}, {"c", change}, {"d", djbh}, {"k", kdrq}, {"z", cz}, {"f", flag}})
        .toString();
}

// Each step changes the account by SQL on its row (created on first use,
// found again whatever the case of the number) and leaves one history row
// with the value before, the change and the value after.
TEST_F(SalesDb, MemberRoutinesChangeTheAccountAndWriteOneHistoryRow)
{
    const MemberStep steps[] = {
        // points: earned, spent (used grows), given back (used shrinks), an adjustment below zero
        {"member_points_add", "K1", "100", false, "2026-12-01", "100", "100=0=0"},
        {"member_points_add", "k1", "-30.5", true, "2026-12-02", "69.5", "69.5=30.5=0"},
        {"member_points_add", "K1", "10", true, "2026-12-03", "79.5", "79.5=20.5=0"},
        {"member_points_add", "K1", "-100", false, "2026-12-04", "-20.5", "-20.5=20.5=0"},
        // stored value: a recharge, a spending, a back-dated recharge, a recharge taken back, a refund
        {"member_balance_add", "K1", "200", true, "2026-12-01", "200", "200=200=1=2026-12-01"},
        {"member_balance_add", "K1", "-50.25", false, "2026-12-02", "149.75", "149.75=200=1=2026-12-01"},
        {"member_balance_add", "k1", "10", true, "2026-11-20", "159.75", "159.75=210=2=2026-12-01"},
        {"member_balance_add", "K1", "-10", true, "2026-12-05", "149.75", "149.75=200=1=2026-12-01"},
        {"member_balance_add", "K1", "-200", false, "2026-12-06", "-50.25", "-50.25=200=1=2026-12-01"},
        // another customer's first change is a spending: its row starts at 0
        {"member_balance_add", "K2", "-5", false, "2026-12-07", "-5", "-5=0=0=-"},
    };
    int n = 0;
    for (const MemberStep &s : steps) {
        ++n;
        SCOPED_TRACE(n);
        const bool points = QLatin1String(s.routine) == QLatin1String("member_points_add");
        EXPECT_EQ(addMember(db(), QLatin1String(s.routine), QLatin1String(s.wldwbh), QLatin1String(s.change), s.flag,
                            QStringLiteral("XC26120100%1").arg(n, 2, 10, QLatin1Char('0')), QLatin1String(s.kdrq),
                            QStringLiteral("审核")),
                  QLatin1String(s.returned));
        EXPECT_EQ(accountOf(db(), points, QLatin1String(s.wldwbh)), QLatin1String(s.account));
    }
    EXPECT_EQ(value("select count(*) from sp_wldw_jfb"), "1");
    EXPECT_EQ(value("select count(*) from sp_wldw_hysyjeb"), "2");
    EXPECT_EQ(rows("select wldwbh, djlx, djbh, to_char(kdrq, 'YYYY-MM-DD'), cz, trim_scale(yjf)::text,"
                   " trim_scale(bcjf)::text, trim_scale(hjf)::text, (czrq is not null)::text"
                   " from sp_wldw_jflslsb order by id"),
              (QStringList{"K1=销售出货=XC2612010001=2026-12-01=审核=0=100=100=true",
                           "K1=销售出货=XC2612010002=2026-12-02=审核=100=-30.5=69.5=true",
                           "K1=销售出货=XC2612010003=2026-12-03=审核=69.5=10=79.5=true",
                           "K1=销售出货=XC2612010004=2026-12-04=审核=79.5=-100=-20.5=true"}));
    EXPECT_EQ(rows("select wldwbh, djbh, to_char(kdrq, 'YYYY-MM-DD'), trim_scale(y)::text, trim_scale(bc)::text,"
                   " trim_scale(h)::text from sp_wldw_hyczyxflsb order by id"),
              (QStringList{"K1=XC2612010005=2026-12-01=0=200=200", "K1=XC2612010006=2026-12-02=200=-50.25=149.75",
                           "K1=XC2612010007=2026-11-20=149.75=10=159.75", "K1=XC2612010008=2026-12-05=159.75=-10=149.75",
                           "K1=XC2612010009=2026-12-06=149.75=-200=-50.25", "K2=XC2612010010=2026-12-07=0=-5=-5"}));
}

TEST_F(SalesDb, MemberRoutinesRefuseAnEmptyCustomerOrChange)
{
    const struct {
        const char *routine;
        const char *wldwbh;
        const char *change;
        const char *message;
    } cases[] = {
        {"member_points_add", "", "1", "客户编号不能为空!"},
        {"member_balance_add", "", "1", "客户编号不能为空!"},
        {"member_points_add", "K1", nullptr, "积分变动不能为空!"},
        {"member_balance_add", "K1", nullptr, "客户余额变动不能为空!"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.message);
        try {
            addMember(db(), QLatin1String(c.routine), QLatin1String(c.wldwbh),
                      c.change ? QString::fromLatin1(c.change) : QString(), false, "XC2612010001", "2026-12-01",
                      "审核");
            ADD_FAILURE() << "not refused";
        } catch (const qv::DbError &e) {
            EXPECT_EQ(e.message, QString::fromUtf8(c.message));
        }
    }
    EXPECT_EQ(value("select (select count(*) from sp_wldw_jfb) + (select count(*) from sp_wldw_hysyjeb)"
                    " + (select count(*) from sp_wldw_jflslsb) + (select count(*) from sp_wldw_hyczyxflsb)"),
              "0");
}

// Two workstations changing one customer's account at once: the second waits
// for the first to commit and starts from its result, so neither change is
// lost and the history chains; first while the first workstation creates the
// account row, then on the row that exists.
TEST_F(SalesDb, ConcurrentChangesOfOneAccountSerialise)
{
    const qv::ConnParams params = qvtest::server(m_dbName);
    QSqlDatabase first = openSecond(QStringLiteral("workstation1"));
    for (const bool points : {true, false}) {
        SCOPED_TRACE(points ? "points" : "stored value");
        const QString routine = points ? QStringLiteral("member_points_add") : QStringLiteral("member_balance_add");
        for (const char *expected : {"6", "12"}) {
            SCOPED_TRACE(expected);
            QString secondResult = QStringLiteral("not run");
            std::atomic<bool> done{false};
            std::thread other;
            {
                qv::Transaction tx(first);
                addMember(first, routine, "K9", "10", false, "XC2612010001", "2026-12-01", "审核");
                other = std::thread([&] {
                    {
                        QSqlDatabase c = qv::openPg(QStringLiteral("workstation2"), params);
                        try {
                            secondResult =
                                addMember(c, routine, "k9", "-4", false, "XC2612010002", "2026-12-01", "审核");
                        } catch (const qv::DbError &e) {
                            secondResult = e.message;
                        }
                    }
                    qv::closeConnection(QStringLiteral("workstation2"));
                    done = true;
                });
                bool waiting = false;
                for (int i = 0; i < 1500 && !waiting && !done; ++i) { // at most 30 s
                    waiting = value("select count(*) from pg_stat_activity where datname = current_database()"
                                    " and wait_event_type = 'Lock'") != QLatin1String("0");
                    if (!waiting)
                        QThread::msleep(20);
                }
                EXPECT_TRUE(waiting) << "the second change did not wait for the first";
                tx.commit();
            }
            other.join();
            EXPECT_EQ(secondResult, QLatin1String(expected));
        }
        const QString history =
            points ? QStringLiteral("select trim_scale(yjf)::text || '=' || trim_scale(bcjf)::text || '='"
                                    " || trim_scale(hjf)::text from sp_wldw_jflslsb order by id")
                   : QStringLiteral("select trim_scale(y)::text || '=' || trim_scale(bc)::text || '='"
                                    " || trim_scale(h)::text from sp_wldw_hyczyxflsb order by id");
        EXPECT_EQ(rows(history), (QStringList{"0=10=10", "10=-4=6", "6=10=16", "16=-4=12"}));
        EXPECT_EQ(accountOf(db(), points, "K9").section(QLatin1Char('='), 0, 0), "12");
    }
}

} // namespace
