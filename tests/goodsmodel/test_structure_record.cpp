// The goods-structure save without a window (the structure edit window's
// checks and transaction): a structure added, changed and refused, and a
// failure half-way that leaves nothing behind.
#include "support/headless_db.h"

#include "platform/db/refusal.h"
#include "stock/goods_structure.h"

#include <functional>
#include <optional>

namespace {

using qv::stock::StructureDraft;

// Two tests share this fixture: SetUp seeds the settings, units and goods, draft() hands out a
// valid structure for AB01, and refusalOf() turns a refused save into a value to compare. Each
// test saves through saveGoodsStructure and then reads the tables directly, so it checks what was
// stored as well as what was returned.
class StructureRecordDb : public HeadlessDb {
protected:
    void SetUp() override
    {
        HeadlessDb::SetUp();
        // Two decimals at most: this is why a quantity of 0.004 counts as zero in the refusal
        // cases.
        cur_sz.sl = QStringLiteral("0.##");
        cur_sz.gzbh = 1;
        // Prefix GZ and three digits make the first number GZ001, which the first test expects.
        cur_sz.gz_qz = QStringLiteral("GZ");
        // D1 is the one goods row with spty 'Y', kept for the disabled-product refusal; the others
        // must stay 'N' for draft() to be accepted.
        cur_sz.gz_lshws = 3;
        qv::execScript(db(), QStringLiteral("insert into sp_dwb (dwmc) values ('台'), ('个'), ('米');"
                                            "insert into sp_spb (spbh, spmc, spdwmc, spty) values ('AB01', '风扇', "
                                            "'台', 'N'), ('P1', '电机', '个', 'N'),"
                                            " ('P2', '导线', '米', 'N'), ('D1', '旧叶片', '个', 'Y');"));
    }

    static StructureDraft draft()
    {
        StructureDraft d;
        d.spbh = QStringLiteral("AB01");
        d.sl = QStringLiteral("2");
        d.spdwmc = QStringLiteral("台");
        d.lines = {
            {0, QStringLiteral("P1"), QStringLiteral("个"), QStringLiteral("2"), {}, false},
            {0, QStringLiteral("P2"), QStringLiteral("米"), QStringLiteral("0.555"), QStringLiteral("红"), false}};
        return d;
    }
    // Only a Refusal is caught. Another exception type passes through and fails the test, and an
    // accepted save gives nullopt.
    static std::optional<qv::Refusal> refusalOf(const StructureDraft &d)
    {
        try {
            qv::stock::saveGoodsStructure(db(), d, qv::docs::tableAnswerer({}));
        } catch (const qv::Refusal &r) {
            return r;
        }
        return std::nullopt;
    }
};

TEST_F(StructureRecordDb, AddedThenChangedComponentByComponent)
{
    const qv::stock::SavedStructure saved = qv::stock::saveGoodsStructure(db(), draft(), qv::docs::tableAnswerer({}));
    EXPECT_EQ(saved.gzbh, QStringLiteral("GZ001"));
    EXPECT_EQ(saved.spmc, QStringLiteral("风扇"));
    EXPECT_EQ(rows("select gzbh, spbh, trim_scale(sl), cj_rbh from sp_spgzb"), QStringList{"GZ001=AB01=2=00001"});
    // Ordered by id, so ids[0] is the P1 line and ids[1] the P2 line; the size check guards the
    // indexing below.
    const QStringList ids = rows("select id from sp_spgzjlb order by id");
    ASSERT_EQ(ids.size(), 2);

    StructureDraft u = draft();
    u.update = true;
    u.gzbh = saved.gzbh;
    // P1 carries its stored id and is updated in place, while P2 has id 0 and is inserted anew,
    // although the old P2 line is removed in the same save.
    u.lines = {{ids[0].toLongLong(), QStringLiteral("P1"), QStringLiteral("个"), QStringLiteral("3"), {}, true},
               {0, QStringLiteral("P2"), QStringLiteral("米"), QStringLiteral("1"), {}, false}};
    u.removedLineIds = {ids[1].toLongLong()};
    qv::stock::saveGoodsStructure(db(), u, qv::docs::tableAnswerer({}));
    EXPECT_EQ(rows("select id, spbh, trim_scale(sl) from sp_spgzjlb order by id"),
              (QStringList{ids[0] + "=P1=3", QString::number(ids[1].toLongLong() + 1) + "=P2=1"}))
        << "the changed row keeps its id, the deleted one goes, the new one comes";
}

TEST_F(StructureRecordDb, RefusalsAndAFailureHalfWayWriteNothing)
{
    struct Case {
        const char *what;
        std::function<void(StructureDraft &)> change;
        const char *text, *field;
        // Index into the draft's lines, from 0, or -1 when the refusal concerns the header; line
        // refusals leave the field name empty.
        int line = -1;
    };
    const Case cases[] = {
        {"disabled product", [](StructureDraft &d) { d.spbh = "D1"; }, "这个商品编号已经被停用,不能再用!", "Edit21"},
        {"quantity rounds to zero", [](StructureDraft &d) { d.sl = "0.004"; }, "数量要大于零!", "Edit26"},
        {"unknown unit", [](StructureDraft &d) { d.spdwmc = "箱"; }, "没有这个单位,请从下拉框中选择!", "ComboBox70"},
        {"component without unit", [](StructureDraft &d) { d.lines[1].spdwmc.clear(); }, "商品编号P2的单位不能为空!",
         "", 1},
        {"the product among its components", [](StructureDraft &d) { d.lines[0].spbh = "ab01"; },
         "商品编号ab01不应出现在商品构造明细里面!", "", 0},
    };
    for (const Case &c : cases) {
        // A fresh draft for each case, so that exactly one thing is wrong with it.
        StructureDraft d = draft();
        c.change(d);
        const std::optional<qv::Refusal> r = refusalOf(d);
        ASSERT_TRUE(r) << c.what;
        EXPECT_EQ(r->text, QString::fromUtf8(c.text)) << c.what;
        EXPECT_EQ(r->field, QString::fromUtf8(c.field)) << c.what;
        EXPECT_EQ(r->line, c.line) << c.what;
    }
    // the components fail after the header and the number were written
    qv::execScript(
        db(),
        QStringLiteral(
            "create function fail_gzjl() returns trigger language plpgsql as $$ begin raise exception 'boom'; end $$;"
            "create trigger fail_gzjl before insert on sp_spgzjlb for each row execute function fail_gzjl();"));
    // told by the component the database refused (the trigger refuses the first)
    const std::optional<qv::Refusal> failed = refusalOf(draft());
    ASSERT_TRUE(failed);
    EXPECT_EQ(failed->text, QStringLiteral("保存商品编号P1时出现错误!"));
    // Nothing in this test saves successfully, so the zero covers the five refusals above as well
    // as the trigger's failure.
    EXPECT_EQ(rows("select count(*) from sp_spgzb"), QStringList{"0"});
    // Holds whether the counter row is absent or still '0': the number taken by the failed save
    // was given back.
    EXPECT_EQ(rows("select count(*) from sp_lsh where dh = 'GZBH' and lsh <> '0'"), QStringList{"0"});
}

} // namespace
