// The write path of the document families without a window: a save writes a
// new or a changed document in a number of round trips that does not grow with
// its lines (every registered family's statements are checked by the
// conformance table in tests/documents).
#include "support/admin_fixture.h"

#include "documents/doc_edit_fields.h"
#include "documents/doc_save.h"
#include "platform/db/db.h"
#include "platform/db/prepared.h"
#include "platform/db/refusal.h"
#include "purchase/purchase_kinds.h"

#include <functional>
#include <map>
#include <vector>

namespace {

using qv::docs::DocRecord;
using qv::docs::EditMode;

class DocWriteTest : public qvtest::AdminDbTest {
protected:
    void SetUp() override
    {
        AdminDbTest::SetUp();
        run("insert into sp_ckb (ckbh, ckmc) values ('01', '主仓库');"
            "insert into sp_spb (spbh, spmc, spdwmc) select 'G' || g, '商品' || g, '瓶' from generate_series(1, 200) g;"
            "insert into sp_sp_dwb (spbh, dwmc, snone, sntwo) values ('G150', '箱', 1, 12);");
    }

    static DocRecord receipt(int lines, const QString &remark = QStringLiteral("甲"))
    {
        DocRecord r;
        r.header = {{"kdrq", QDateTime(QDate(2026, 12, 14), QTime())},
                    {"ckbh", "01"},
                    {"ckmc", "主仓库"},
                    {"bz", remark},
                    {"ze", QString::number(lines * 2)},
                    {"sfsh", "N"},
                    {"sfzf", "N"},
                    {"czybh", "00000"}};
        for (int i = 1; i <= lines; ++i)
            r.lines << QVariantMap{{"spbh", QStringLiteral("G%1").arg(i)},
                                   {"spmc", QStringLiteral("商品%1").arg(i)},
                                   {"spdwmc", "瓶"},
                                   {"sl", "1"},
                                   {"dj", "2.35"},
                                   {"je", "2.35"},
                                   {"zk", QVariant()},
                                   {"bz", QStringLiteral("it's \"%1\"").arg(i)}};
        return r;
    }

    QString value(const QString &sql) { return rows(sql).value(0); }

    /// Round trips of one save of `record`.
    quint64 tripsOf(DocRecord &record, EditMode mode)
    {
        const quint64 before = qv::roundTrips();
        qv::docs::saveDocument(db(), qv::purchase::receiptKind(), record, mode);
        return qv::roundTrips() - before;
    }
};

// A connection the server dropped meanwhile is opened again and the
// document written once.
TEST_F(DocWriteTest, ASaveOnADroppedConnectionOpensItAgainAndWritesOnce)
{
    QSqlDatabase other = openSecond(QStringLiteral("killer"));
    for (const EditMode mode : {EditMode::Add, EditMode::Update}) {
        SCOPED_TRACE(mode == EditMode::Add ? "add" : "update");
        DocRecord r = receipt(3, mode == EditMode::Add ? QStringLiteral("甲") : QStringLiteral("乙"));
        if (mode == EditMode::Update)
            r.djbh = value(QStringLiteral("select djbh from sp_cgjhb"));
        const QString pid = value(QStringLiteral("select pg_backend_pid()"));
        qv::exec(other, QStringLiteral("select pg_terminate_backend(:p, 5000)"), {{"p", pid.toInt()}});
        qv::docs::saveDocument(db(), qv::purchase::receiptKind(), r, mode);
        EXPECT_NE(value(QStringLiteral("select pg_backend_pid()")), pid);
        EXPECT_EQ(rows(QStringLiteral("select djbh || '=' || bz from sp_cgjhb")),
                  QStringList{r.djbh + (mode == EditMode::Add ? QStringLiteral("=甲") : QStringLiteral("=乙"))});
        EXPECT_EQ(value(QStringLiteral("select count(*) from sp_cgjhjlb")), QStringLiteral("3"))
            << "the update's lines replace the stored ones";
        EXPECT_EQ(r.stored.value(QStringLiteral("bz")).toString(),
                  mode == EditMode::Add ? QStringLiteral("甲") : QStringLiteral("乙"));
    }
}

TEST_F(DocWriteTest, SaveWritesAddAndUpdateInAConstantNumberOfRoundTrips)
{
    DocRecord warmUp = receipt(1);
    tripsOf(warmUp, EditMode::Add); // prepares the statements of the session

    std::map<int, quint64> trips;
    std::map<int, QString> numbers;
    for (int n : {1, 20, 200}) {
        DocRecord r = receipt(n);
        trips[n] = tripsOf(r, EditMode::Add);
        numbers[n] = r.djbh;
        EXPECT_TRUE(r.djbh.startsWith(QStringLiteral("CJ"))) << r.djbh.toStdString();
        EXPECT_EQ(value(QStringLiteral("select count(*) from sp_cgjhjlb where djbh = '%1'").arg(r.djbh)),
                  QString::number(n));
    }
    EXPECT_EQ(trips[1], trips[20]);
    EXPECT_EQ(trips[20], trips[200]);
    EXPECT_LE(trips[20], 10u) << "begin, time, the number's series, goods lock, lines, header, commit";
    EXPECT_EQ(trips[20], 2u) << "the connection tried, then one statement (goods lock, number, lines, header)"
                                " that is its own transaction";

    // the lines keep their order and their values exactly
    const QString twenty = numbers[20];
    EXPECT_EQ(rows(QStringLiteral("select spbh, trim_scale(dj)::text, coalesce(zk::text, 'null'), bz from sp_cgjhjlb"
                                  " where djbh = '%1' order by id limit 2")
                       .arg(twenty)),
              (QStringList{QStringLiteral("G1=2.35=null=it's \"1\""), QStringLiteral("G2=2.35=null=it's \"2\"")}));
    EXPECT_EQ(rows(QStringLiteral("select bz, ckbh, sfsh from sp_cgjhb where djbh = '%1'").arg(twenty)),
              QStringList{QStringLiteral("甲=01=N")});

    // an update: the first line changed, the second deleted, the rest kept, one added
    DocRecord u = receipt(0, QStringLiteral("乙"));
    u.djbh = twenty;
    const QStringList ids = rows(QStringLiteral("select id from sp_cgjhjlb where djbh = '%1' order by id").arg(twenty));
    for (int i = 0; i < ids.size(); ++i) {
        if (i == 1)
            continue;
        QVariantMap line{{"id", ids[i]}, {"spbh", QStringLiteral("G%1").arg(i + 1)}, {"spmc", "x"}, {"spdwmc", "瓶"},
                         {"sl", i == 0 ? "5" : "1"}, {"dj", "2.35"}, {"je", i == 0 ? "11.75" : "2.35"}};
        u.lines << line;
    }
    // in a further unit of its goods (G3 has none: refused below)
    u.lines << QVariantMap{{"spbh", "G150"}, {"spmc", "新"}, {"spdwmc", "箱"}, {"sl", "2"}, {"dj", "1"}, {"je", "2"}};
    const quint64 updateTrips = tripsOf(u, EditMode::Update);
    EXPECT_LE(updateTrips, 14u) << "the session's first update also prepares its four statements";
    EXPECT_EQ(value(QStringLiteral("select count(*) from sp_cgjhjlb where djbh = '%1'").arg(twenty)),
              QStringLiteral("20"));
    EXPECT_EQ(rows(QStringLiteral("select id, trim_scale(sl)::text from sp_cgjhjlb where djbh = '%1' order by id limit 2")
                       .arg(twenty)),
              (QStringList{ids[0] + QStringLiteral("=5"), ids[2] + QStringLiteral("=1")}));
    EXPECT_EQ(value(QStringLiteral("select spmc from sp_cgjhjlb where djbh = '%1' order by id desc limit 1").arg(twenty)),
              QStringLiteral("新"));
    EXPECT_EQ(value(QStringLiteral("select bz from sp_cgjhb where djbh = '%1'").arg(twenty)), QStringLiteral("乙"));

    // refusals roll everything back and name the cause
    struct Case {
        const char *name;
        std::function<void(DocRecord &)> change;
        EditMode mode;
        QString message;
        int line = -1; ///< the line the refusal points at, when it names one
    };
    const std::vector<Case> cases = {
        {"goods deleted meanwhile", [](DocRecord &r) { r.lines[0]["spbh"] = QStringLiteral("NOPE"); }, EditMode::Add,
         QStringLiteral("商品编号NOPE的商品信息已经被删除了,不能保存!")},
        {"approved meanwhile", [&](DocRecord &r) {
             r.djbh = numbers[1];
             run(QStringLiteral("update sp_cgjhb set sfsh = 'Y' where djbh = '%1'").arg(numbers[1]));
         },
         EditMode::Update, QStringLiteral("此单据已经审核了,不能修改!")},
        {"deleted meanwhile", [](DocRecord &r) { r.djbh = QStringLiteral("CJ0000000000"); }, EditMode::Update,
         QStringLiteral("此单据已经删除了,不能修改!")},
        {"a quantity of one trillion", [](DocRecord &r) { r.lines[1]["sl"] = "1e12"; }, EditMode::Add,
         QStringLiteral("商品编号G2的数量太大了,绝对值不能达到一万亿(1,000,000,000,000)!")},
        {"a total reaching one trillion from lines under it", [](DocRecord &r) {
             r.lines[0]["je"] = "999999999999.99";
             r.lines[1]["je"] = 0.01;
         },
         EditMode::Add, QStringLiteral("单据总额太大了,绝对值不能达到一万亿(1,000,000,000,000)!")},
        // a unit the goods does not have: the approval could never convert it;
        // the first such line is named, in the statement that locks the goods
        {"a unit the goods lacks", [](DocRecord &r) {
             r.lines[1]["spdwmc"] = QStringLiteral("千克");
             r.lines[2]["spdwmc"] = QStringLiteral("箱");
         },
         EditMode::Add, QStringLiteral("商品编号G2的单位千克不存在!"), 1},
        {"a unit the goods lacks, changed", [&](DocRecord &r) {
             r.djbh = twenty;
             r.lines[2]["spdwmc"] = QStringLiteral("箱");
         },
         EditMode::Update, QStringLiteral("商品编号G3的单位箱不存在!"), 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString headers = value(QStringLiteral("select count(*) from sp_cgjhb"));
        const QString lines = value(QStringLiteral("select count(*) from sp_cgjhjlb"));
        DocRecord r = receipt(3, QStringLiteral("丙"));
        c.change(r);
        try {
            qv::docs::saveDocument(db(), qv::purchase::receiptKind(), r, c.mode);
            ADD_FAILURE() << "saved";
        } catch (const qv::Refusal &e) {
            EXPECT_EQ(e.text, c.message);
            if (c.line >= 0) {
                EXPECT_EQ(e.line, c.line);
            }
        }
        EXPECT_EQ(value(QStringLiteral("select count(*) from sp_cgjhb")), headers);
        EXPECT_EQ(value(QStringLiteral("select count(*) from sp_cgjhjlb")), lines);
        EXPECT_EQ(value(QStringLiteral("select count(*) from sp_cgjhb where bz = '丙'")), QStringLiteral("0"));
    }
}

// A new document is written by one statement (number, lines, header); the
// server's refusal of any of them is told by the step that failed, nothing
// is written and the series' counter keeps its value, so the next save takes
// the number the refused one would have had. A changed document's header and
// lines are told apart the same way.
TEST_F(DocWriteTest, ARefusedStepIsToldByItsOwnTextAndWritesNothing)
{
    DocRecord first = receipt(1);
    qv::docs::saveDocument(db(), qv::purchase::receiptKind(), first, EditMode::Add);
    run("alter table sp_cgjhb add constraint refuses_header check (bz is distinct from '拒');"
        "alter table sp_cgjhjlb add constraint refuses_line check (bz is distinct from '拒');"
        "create function refuses_by_trigger() returns trigger language plpgsql as $$"
        " begin if new.bz = '触发' then raise exception '主表不收这张单据'; end if; return new; end $$;"
        "create trigger refuses_by_trigger before insert or update on sp_cgjhb"
        " for each row execute function refuses_by_trigger();");
    struct Case {
        const char *name;
        EditMode mode;
        std::function<void(DocRecord &)> change;
        QString starts;   ///< the message's first line
        QString reason;   ///< in the server's text after it; empty: no reason shown
        int line = -1;    ///< the line the refusal points at
    };
    const std::vector<Case> cases = {
        {"the number's series refused", EditMode::Add,
         [&](DocRecord &) { run("update sp_lsh set lsh = 'x' where dh = 'CJ'"); },
         QStringLiteral("生成编号时出现错误!"), QString()},
        {"the header refused by a check", EditMode::Add, [](DocRecord &r) { r.header["bz"] = QStringLiteral("拒"); },
         QStringLiteral("保存数据时出现错误!"), QStringLiteral("refuses_header")},
        {"the header refused by a trigger", EditMode::Add,
         [](DocRecord &r) { r.header["bz"] = QStringLiteral("触发"); }, QStringLiteral("保存数据时出现错误!"),
         QStringLiteral("主表不收这张单据")},
        {"a line refused", EditMode::Add, [](DocRecord &r) { r.lines[1]["bz"] = QStringLiteral("拒"); },
         QStringLiteral("保存商品编号G2时出现错误!"), QStringLiteral("refuses_line"), 1},
        {"a changed header refused", EditMode::Update,
         [&](DocRecord &r) {
             r.djbh = first.djbh;
             r.header["bz"] = QStringLiteral("拒");
         },
         QStringLiteral("保存数据时出现错误!"), QStringLiteral("refuses_header")},
        {"a changed document's line refused", EditMode::Update,
         [&](DocRecord &r) {
             r.djbh = first.djbh;
             r.lines[2]["bz"] = QStringLiteral("拒");
         },
         QStringLiteral("保存明细时出现错误!"), QStringLiteral("refuses_line")},
    };
    const QString counter = value(QStringLiteral("select lsh from sp_lsh where dh = 'CJ'"));
    const QStringList before = rows(QStringLiteral("select djbh, bz from sp_cgjhb union all"
                                                   " select djbh, bz from sp_cgjhjlb order by 1, 2"));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        DocRecord r = receipt(3, QStringLiteral("丙"));
        c.change(r);
        const QString series = value(QStringLiteral("select lsh from sp_lsh where dh = 'CJ'"));
        try {
            qv::docs::saveDocument(db(), qv::purchase::receiptKind(), r, c.mode);
            ADD_FAILURE() << "saved";
        } catch (const qv::Refusal &e) {
            EXPECT_EQ(e.text.section(QLatin1Char('\n'), 0, 0), c.starts) << e.text.toStdString();
            if (c.reason.isEmpty())
                EXPECT_EQ(e.text, c.starts);
            else
                EXPECT_TRUE(e.text.section(QLatin1Char('\n'), 1).contains(c.reason)) << e.text.toStdString();
            EXPECT_EQ(e.line, c.line);
        }
        EXPECT_EQ(value(QStringLiteral("select lsh from sp_lsh where dh = 'CJ'")), series) << "the counter moved";
        run("update sp_lsh set lsh = '" + counter + "' where dh = 'CJ'");
        EXPECT_EQ(rows(QStringLiteral("select djbh, bz from sp_cgjhb union all"
                                      " select djbh, bz from sp_cgjhjlb order by 1, 2")),
                  before);
    }
    // the series was left where it stood: the next save takes the number after the first
    DocRecord next = receipt(2);
    qv::docs::saveDocument(db(), qv::purchase::receiptKind(), next, EditMode::Add);
    EXPECT_EQ(next.djbh.right(4).toInt(), first.djbh.right(4).toInt() + 1) << next.djbh.toStdString();
}

} // namespace
