// What a login loads besides the operator: the global settings of sp_szb
// into cur_sz, and the special-attribute definitions into ClientDataSet_all
// and the tssx_sql fragments, which must be valid PostgreSQL.
#include "login/login_state.h"
#include "platform/dataset/dataset.h"
#include "shell/sp_public_unit.h"
#include "support/harness.h"

#include <functional>

namespace {

using namespace qv::login;

// Fixture for the sp_szb tests. load_global_settings writes its result into the global cur_sz,
// which outlives a single load, so each check reads that global rather than a return value.
class Settings : public qvtest::DbTest {
protected:
    // Adds one row and deletes nothing, so a test that needs an exact set of rows empties sp_szb
    // first. sz is a QVariant so that a case can also pass a typed NULL.
    void row(const QString &gjz, const QVariant &sz, const QString &mc = {})
    {
        qv::exec(db(), QStringLiteral("insert into sp_szb (gjz, sz, mc) values (:gjz, :sz, :mc)"),
                 {{"gjz", gjz}, {"sz", sz}, {"mc", mc}});
    }
};

struct SettingsCase {
    const char *name;
    // Each tuple is gjz, sz, mc, in the parameter order of row().
    QList<std::tuple<QString, QVariant, QString>> rows;
    // Runs after the load and captures nothing; it reads the global cur_sz.
    std::function<void()> check;
};

// Table-driven: each case replaces the whole content of sp_szb, reloads, and checks only the
// fields it is about.
TEST_F(Settings, EachKeyFillsItsFieldsAndMissingRowsGiveTheDefaults)
{
    const QList<SettingsCase> cases = {
        {"empty table",
         {},
         [] {
             EXPECT_EQ(cur_sz.common, QStringLiteral("0.#####"));
             EXPECT_EQ(cur_sz.sl, QStringLiteral("0.##"));
             EXPECT_EQ(cur_sz.z_je, QStringLiteral("0.00"));
             EXPECT_EQ(cur_sz.bbmc, 1);
             EXPECT_EQ(cur_sz.posxs, 1);
             EXPECT_EQ(cur_sz.spcbjsfs, QStringLiteral("商品成本价"));
             EXPECT_EQ(cur_sz.ry_lshws, 5);
             EXPECT_EQ(cur_sz.ry_qz, QString());
             EXPECT_EQ(cur_sz.wz, 0);
             EXPECT_EQ(cur_sz.lj, defaultPictureFolder());
             EXPECT_TRUE(cur_sz.lj.endsWith(QLatin1Char('/')));
             EXPECT_EQ(cur_sz.jf_kqjfgn_k, QStringLiteral("N"));
             EXPECT_EQ(cur_sz.jf_kyyzf_posb, QStringLiteral("Y"));
         }},
        {"decimal places 0 and 9, NULL reads 0",
         {{"sn", 0, "数量"}, {"dj", 9, "单价"}, {"ze", QVariant(QMetaType(QMetaType::Int)), "金额"}},
         [] {
             // The digit count in sz becomes two formats: sl drops trailing zeros with #, z_sl
             // pads with 0. With 0 digits both shrink to a plain "0" without a decimal point; with
             // 9, dj gets nine # and z_dj nine 0.
             EXPECT_EQ(cur_sz.sl, QStringLiteral("0"));
             EXPECT_EQ(cur_sz.z_sl, QStringLiteral("0"));
             EXPECT_EQ(cur_sz.dj, QStringLiteral("0.#########"));
             EXPECT_EQ(cur_sz.z_dj, QStringLiteral("0.000000000"));
             // A NULL sz counts as 0 digits. That differs from a missing row, for which the first
             // case expects two decimals in z_je.
             EXPECT_EQ(cur_sz.je, QStringLiteral("0"));
         }},
        {"switches and cost method",
         {{"bbmc", 0, {}}, {"xsyj", 0, {}}, {"posxs", 0, {}}, {"spfkcstx", 0, {}}, {"spcbjsfs", 0, "移动平均法"},
          {"sptp", 0, {}}, {"wz", 2, {}}, {"unknown", 7, "x"}},
         [] {
             // The empty table gives 1 for bbmc and posxs, so 0 here proves that the row was read.
             // The row with the key "unknown" belongs to no field and must not make the load fail.
             EXPECT_EQ(cur_sz.bbmc, 0);
             EXPECT_EQ(cur_sz.xsyj, 0);
             EXPECT_EQ(cur_sz.posxs, 0);
             EXPECT_EQ(cur_sz.spfkcstx, 0);
             // For this key the value comes from the text in mc; sz is 0 and plays no part in the
             // result.
             EXPECT_EQ(cur_sz.spcbjsfs, QStringLiteral("移动平均法"));
             EXPECT_EQ(cur_sz.sptp, 0);
             EXPECT_EQ(cur_sz.wz, 2);
         }},
        {"numbering texts",
         {{"rybh", 0, "RY,4"}, {"wldwbh", 1, "KH"}, {"spbh", 1, ",7"}, {"gzbh", 1, "GZ,12"}},
         [] {
             EXPECT_EQ(cur_sz.rybh, 0);
             // mc holds a prefix and a width parted by a comma: "RY,4" gives RY and 4.
             EXPECT_EQ(cur_sz.ry_qz, QStringLiteral("RY"));
             EXPECT_EQ(cur_sz.ry_lshws, 4);
             // Without a comma the text is not taken as a prefix: "KH" leaves the prefix empty and
             // the width at its default of 5.
             EXPECT_EQ(cur_sz.wldw_qz, QString());
             EXPECT_EQ(cur_sz.wldw_lshws, 5);
             // An empty part before the comma is allowed: ",7" gives no prefix but still sets the
             // width to 7.
             EXPECT_EQ(cur_sz.sp_qz, QString());
             EXPECT_EQ(cur_sz.sp_lshws, 7);
             EXPECT_EQ(cur_sz.gz_qz, QStringLiteral("GZ"));
             // Only the first digit after the comma counts, so "GZ,12" gives 1, not 12.
             EXPECT_EQ(cur_sz.gz_lshws, 1);
         }},
        {"picture folder and wizard",
         {{"lj", 0, "/srv/pictures"}, {"spxjl", 0, "spxjl_mrxsy:sptxm;spxjl_gqt;"}},
         [] {
             // The load appends the missing slash, so lj ends in one whether it comes from a row
             // or from the default.
             EXPECT_EQ(cur_sz.lj, QStringLiteral("/srv/pictures/"));
             EXPECT_EQ(cur_sz.spxjl, 0);
             EXPECT_EQ(cur_sz.spxjl_mrxsy, QStringLiteral("sptxm"));
             // A name listed in mc switches its field to 0; names not listed stay 1, as the next
             // two checks show.
             EXPECT_EQ(cur_sz.spxjl_gqt, 0);
             EXPECT_EQ(cur_sz.spxjl_spxx, 1);
             // sptxm does occur in the text, but only as the value after "spxjl_mrxsy:", so it
             // must not switch off spxjl_sptxm.
             EXPECT_EQ(cur_sz.spxjl_sptxm, 1);
         }},
        {"points earned by amount, points paying",
         {{"jf", 1, "101100;5"}, {"jf_kyyzf", 1, "111100;1"}},
         [] {
             EXPECT_EQ(cur_sz.jf_kqjfgn_k, QStringLiteral("Y"));
             // "101100;5" is read by position: the first character is the rule, the next two are
             // flags, then comes 100 up to the semicolon, and 5 after it.
             EXPECT_EQ(cur_sz.jf_kqjfgn_lb, QStringLiteral("1"));
             EXPECT_EQ(cur_sz.jf_kqjfgn_je, QStringLiteral("100"));
             EXPECT_EQ(cur_sz.jf_kqjfgn_jf, QStringLiteral("5"));
             // The flags are inverted: 0 gives Y and 1 gives N. The flags "01" therefore give Y
             // here and N for posb, while "11" in jf_kyyzf gives N twice.
             EXPECT_EQ(cur_sz.jf_kqjfgn_xschb, QStringLiteral("Y"));
             EXPECT_EQ(cur_sz.jf_kqjfgn_posb, QStringLiteral("N"));
             EXPECT_EQ(cur_sz.jf_kyyzf_k, QStringLiteral("Y"));
             EXPECT_EQ(cur_sz.jf_kyyzf_jf, QStringLiteral("100"));
             EXPECT_EQ(cur_sz.jf_kyyzf_je, QStringLiteral("1"));
             EXPECT_EQ(cur_sz.jf_kyyzf_xschb, QStringLiteral("N"));
             EXPECT_EQ(cur_sz.jf_kyyzf_posb, QStringLiteral("N"));
         }},
        {"points switched off and rule by number of trades",
         {{"jf", 0, "101100;5"}, {"jf_kyyzf", 0, "111100;1"}},
         [] {
             // With sz 0 the text in mc is ignored: the rule becomes 0 although the text starts
             // with 1.
             EXPECT_EQ(cur_sz.jf_kqjfgn_k, QStringLiteral("N"));
             EXPECT_EQ(cur_sz.jf_kqjfgn_lb, QStringLiteral("0"));
             EXPECT_EQ(cur_sz.jf_kyyzf_k, QStringLiteral("N"));
         }},
        {"rule 3",
         {{"jf", 1, "311;2"}},
         [] {
             EXPECT_EQ(cur_sz.jf_kqjfgn_lb, QStringLiteral("3"));
             EXPECT_EQ(cur_sz.jf_kqjfgn_je, QStringLiteral("1"));
             EXPECT_EQ(cur_sz.jf_kqjfgn_jf, QStringLiteral("2"));
             EXPECT_EQ(cur_sz.jf_kqjfgn_xschb, QStringLiteral("N"));
         }},
    };
    // cur_sz carries over from case to case, so the rows are deleted and some fields spoiled
    // before each load.
    for (const SettingsCase &c : cases) {
        SCOPED_TRACE(c.name);
        qv::exec(db(), QStringLiteral("delete from sp_szb"));
        for (const auto &[gjz, sz, mc] : c.rows)
            row(gjz, sz, mc);
        // a previous login's values must not survive a reload
        cur_sz.sl = cur_sz.dj = QStringLiteral("stale");
        cur_sz.jf_kqjfgn_k = QStringLiteral("Y");
        // 9 is a value that no case expects, so a field the load forgets to reset shows up in the
        // checks.
        cur_sz.bbmc = cur_sz.xsyj = cur_sz.posxs = 9;
        cur_sz.spxjl_gqt = 0;
        load_global_settings(db());
        c.check();
    }
}

TEST_F(Settings, DefaultRowsLoadAsNoRowAndABadWidthFails)
{
    // a row holding its key's default value loads exactly as a missing row
    for (const char *key : {"sn", "posxs", "bbmc", "xsyj", "wz", "sptp", "spcbjsfs"}) {
        SCOPED_TRACE(key);
        const QString k = QString::fromLatin1(key);
        const QString def = global_setting_default(k);
        // An empty default would turn into 0 through toInt() below and the comparison would then
        // test the wrong row, so the test stops here.
        ASSERT_FALSE(def.isEmpty());
        qv::exec(db(), QStringLiteral("delete from sp_szb"));
        load_global_settings(db());
        // Has to be a copy, since the second load overwrites cur_sz.
        const Tsp_sz without = cur_sz;
        if (k == QLatin1String("spcbjsfs"))
            row(k, 0, def);
        else
            row(k, def.toInt());
        load_global_settings(db());
        // All seven fields are compared for each key, so a row that disturbs another key's field
        // is caught too.
        EXPECT_EQ(cur_sz.sl, without.sl);
        EXPECT_EQ(cur_sz.posxs, without.posxs);
        EXPECT_EQ(cur_sz.bbmc, without.bbmc);
        EXPECT_EQ(cur_sz.xsyj, without.xsyj);
        EXPECT_EQ(cur_sz.wz, without.wz);
        EXPECT_EQ(cur_sz.sptp, without.sptp);
        EXPECT_EQ(cur_sz.spcbjsfs, without.spcbjsfs);
    }
    EXPECT_EQ(global_setting_default(QStringLiteral("nothing")), QString());

    qv::exec(db(), QStringLiteral("delete from sp_szb"));
    row(QStringLiteral("rybh"), 1, QStringLiteral("RY,x"));
    // A width that is present but not a digit is an error, unlike a missing one, which falls back
    // to 5.
    EXPECT_THROW(load_global_settings(db()), std::runtime_error);
}

// ---------------------------------------------------------------------------

class Attributes : public qvtest::DbTest {
protected:
    // Adds one attribute definition. nx follows from zdnx, with any type other than nvarchar and
    // float treated as a date; the remaining columns are the same for each definition.
    void define(const QString &zdbh, const QString &zdnx, const QString &sjlrfs, int px)
    {
        qv::exec(db(),
                 QStringLiteral("insert into sp_sp_columnb (zdbh, zdmc, nx, zdnx, zdcd, xskd, bt, cyz, px, sjlrfs)"
                                " values (:zdbh, :zdmc, :nx, :zdnx, 10, 80, 'N', :cyz, :px, :sjlrfs)"),
                 {{"zdbh", zdbh},
                  {"zdmc", QStringLiteral("属性") + zdbh},
                  {"nx", zdnx == QLatin1String("nvarchar") ? QStringLiteral("文字(100以内)")
                                                            : zdnx == QLatin1String("float") ? QStringLiteral("数字")
                                                                                              : QStringLiteral("日期")},
                  {"zdnx", zdnx},
                  {"cyz", QStringLiteral("甲\n乙")},
                  {"px", px},
                  {"sjlrfs", sjlrfs}});
    }
    // The load compares these entry modes as text, and they decide which fragments a column goes
    // into, so they must match the stored wording exactly.
    const QString goods = QStringLiteral("在商品信息中录入");
    const QString lines = QStringLiteral("在单据中录入(仓库不区分)");
    const QString perWarehouse = QStringLiteral("在单据中录入(仓库要区分)");
};

TEST_F(Attributes, NoDefinitionsGiveEmptyFragments)
{
    qv::Dataset all;
    all.addField(QStringLiteral("zdbh"), qv::FieldType::String);
    all.createDataset();
    // Shows that a load without definitions clears fragments left from an earlier one.
    tssx_sql[3] = QStringLiteral("stale");
    load_special_attributes(db(), &all);
    EXPECT_EQ(all.recordCount(), 0);
    for (const QString &f : tssx_sql)
        EXPECT_EQ(f, QString());
}

TEST_F(Attributes, FragmentsFollowTheEntryModesAndRunOnPostgres)
{
    define(QStringLiteral("zd0002"), QStringLiteral("float"), lines, 1);
    // The tie on px is settled by insertion, not by zdbh: zd0002 was defined first and is expected
    // before zd0001.
    define(QStringLiteral("zd0001"), QStringLiteral("nvarchar"), goods, 1); // same px: by id
    define(QStringLiteral("zd0003"), QStringLiteral("datetime"), perWarehouse, 2);
    define(QStringLiteral("zd0004"), QStringLiteral("float"), perWarehouse, 3);
    define(QStringLiteral("zd0005"), QStringLiteral("nvarchar"), perWarehouse, 0);

    qv::Dataset all;
    for (const char *f : {"zdbh", "zdmc", "nx", "zdnx", "bt", "cyz", "sjlrfs"})
        all.addField(QString::fromLatin1(f), qv::FieldType::String);
    for (const char *f : {"px", "zdcd", "xskd"})
        all.addField(QString::fromLatin1(f), qv::FieldType::Integer);
    all.createDataset();
    load_special_attributes(db(), &all);

    ASSERT_EQ(all.recordCount(), 5);
    // The load leaves the cursor on the first record, which the value() checks below rely on; they
    // read zd0005, the one with px 0.
    EXPECT_EQ(all.currentRow(), 0);
    QStringList order;
    for (int r = 0; r < 5; ++r)
        order << all.textAt(r, all.fieldIndex(QStringLiteral("zdbh")));
    EXPECT_EQ(order.join(QLatin1Char(' ')), QStringLiteral("zd0005 zd0002 zd0001 zd0003 zd0004"));
    EXPECT_EQ(all.value(QStringLiteral("cyz")).toString(), QStringLiteral("甲\n乙"));
    EXPECT_EQ(all.value(QStringLiteral("sjlrfs")).toString(), perWarehouse);

    const QString t1 = QStringLiteral(",coalesce(hh.\"zd0001\",'') \"zd0001\"");
    const QString t5 = QStringLiteral(",coalesce(hh.\"zd0005\",'') \"zd0005\"");
    EXPECT_EQ(tssx_sql[0], QStringLiteral(",hh.\"zd0005\",hh.\"zd0002\",hh.\"zd0001\",hh.\"zd0003\",hh.\"zd0004\""));
    // Fragments 1 and 2 hold only the column entered with the goods. Fragment 1 names its output
    // column for a select list; fragment 2 leaves the name out.
    EXPECT_EQ(tssx_sql[1], t1);
    EXPECT_EQ(tssx_sql[2], QStringLiteral(",coalesce(hh.\"zd0001\",'')"));
    EXPECT_EQ(tssx_sql[3], t5 + QStringLiteral(",hh.\"zd0002\"") + t1 + QStringLiteral(",hh.\"zd0003\",hh.\"zd0004\""));
    // Fragments 5 and 6 keep only the per-warehouse columns, again with and without output names.
    EXPECT_EQ(tssx_sql[5], t5 + QStringLiteral(",hh.\"zd0003\",hh.\"zd0004\""));
    EXPECT_EQ(tssx_sql[6], QStringLiteral(",coalesce(hh.\"zd0005\",''),hh.\"zd0003\",hh.\"zd0004\""));
    // Fragment 7 joins hh to hi on the per-warehouse columns. Text is filled up with '' and
    // numbers with 0; dates have no such filler and use "is not distinct from", under which two
    // NULLs match.
    EXPECT_TRUE(tssx_sql[7].startsWith(QStringLiteral(" and( (coalesce(hh.\"zd0005\",'')=coalesce(hi.\"zd0005\",'')) ")));
    EXPECT_TRUE(tssx_sql[7].endsWith(QStringLiteral(" and(coalesce(hh.\"zd0004\",0)=coalesce(hi.\"zd0004\",0)) ) ")));
    // other aliases are built, not substituted
    EXPECT_EQ(tssx_fragment(2, QStringLiteral("sp")), QStringLiteral(",coalesce(sp.\"zd0001\",'')"));
    EXPECT_TRUE(tssx_fragment(7, QStringLiteral("a"), QStringLiteral("b")).contains(QStringLiteral("a.\"zd0003\" is not distinct from b.\"zd0003\"")));
    EXPECT_EQ(tssx_fragment(8), QString());

    // the fragments are valid PostgreSQL on a table carrying the columns; in the
    // join a missing text matches an empty one, a missing number matches 0
    qv::execScript(db(), QStringLiteral(
        "create table t_attr (k int, zd0001 citext, zd0002 numeric, zd0003 timestamp(3), zd0004 numeric, zd0005 citext);"
        "insert into t_attr values (1, null, 1, '2024-01-02', null, null), (2, 'x', 2, '2024-01-02', 0, ''),"
        " (3, 'x', 3, null, 0, '');"));
    // k is no primary key here, so PostgreSQL rejects the query unless fragment 4 groups by each
    // expression that fragment 3 selects. Fragment 4 must also be free of output names, which
    // group by does not accept.
    QSqlQuery q = qv::exec(db(), QStringLiteral("select hh.k") + tssx_sql[3] + QStringLiteral(" from t_attr hh group by hh.k")
                                     + tssx_sql[4] + QStringLiteral(" order by hh.k") + tssx_sql[4]);
    int rows = 0;
    while (q.next())
        ++rows;
    EXPECT_EQ(rows, 3);
    // hh.k < hi.k takes each pair once and no row with itself. Rows 1 and 2 differ in zd0001 and
    // zd0002 yet match, because those columns are not per warehouse.
    EXPECT_EQ(qv::scalar(db(), QStringLiteral("select count(*) from t_attr hh join t_attr hi on hh.k < hi.k") + tssx_sql[7])
                  .toInt(),
              1); // rows 1 and 2 match; row 3 lacks the date
}

TEST_F(Attributes, AMalformedColumnNameStopsTheLoad)
{
    // The table's own check would refuse the name at the insert, so it is dropped to let the bad
    // name reach the load.
    qv::execScript(db(), QStringLiteral("alter table sp_sp_columnb drop constraint sp_sp_columnb_zdbh_check"));
    define(QStringLiteral("zd0001;drop table sp_czyb"), QStringLiteral("nvarchar"), goods, 1);
    // Column names become part of the SQL text in the fragments and cannot be bound as parameters,
    // so the load has to throw on a malformed one instead of building with it.
    EXPECT_THROW(load_special_attributes(db(), nullptr), std::runtime_error);
}

} // namespace
