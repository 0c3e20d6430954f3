// Goods structures: the save's checks and numbering, the components written
// in mode "update", the numbering dialog, and what the structure picker hands
// its caller.
#include "structure_fixture.h"
#include "shell/cur_sz.h"
#include "support/workstations.h"

#include "partners/register_numbering.h"
#include "platform/db/refusal.h"
#include "platform/report/report_template.h"
#include "stock/goods_structure.h"
#include "stock/goods_structure_list.h"
#include "stock/sp_slselect.h"
#include "stock/sp_spgzsz.h"

#include <QCheckBox>
#include <QLineEdit>

#include <optional>

namespace {

using qv::stock::StructureDraft;
using qv::stock::StructureLine;

// Runs the stock functions for goods structures against a real database and compares their
// results, their refusals and the rows they leave. The fixture supplies a valid draft, which tests
// bend one detail at a time, and an answerer that records the questions a save asks. Numbering
// depends on the global cur_sz, so a test sets the mode it needs before it saves. The dialog tests
// press the windows' own button handlers and read the recorded messages. The picker tests extend
// the fixture with structures inserted by plain SQL, then scale and price them through the take
// functions.
class GoodsStructureDb : public qvtest::StructureGoodsTest {
protected:
    void SetUp() override
    {
        StructureGoodsTest::SetUp();
        // The table of answers is empty, so the fallback true applies: a save that asks something
        // goes ahead, and the question lands in asked for the test to inspect.
        ask = qv::docs::tableAnswerer({}, true, &asked);
    }

    // A draft that passes the save's checks once it has a number or numbering is automatic.
    // Without an argument the number stays empty, which suits automatic numbering.
    static StructureDraft draft(const QString &gzbh = {})
    {
        StructureDraft d;
        d.gzbh = gzbh;
        d.spbh = QStringLiteral("AB01");
        d.sl = QStringLiteral("1");
        d.spdwmc = QStringLiteral("台");
        // The leading 0 is the line's id and means not stored yet, so a save inserts these lines.
        // Their order matters: tests address P1 as lines[0] and P2 as lines[1].
        d.lines = {{0, QStringLiteral("P1"), QStringLiteral("个"), QStringLiteral("2"), {}},
                   {0, QStringLiteral("P2"), QStringLiteral("米"), QStringLiteral("0.5"), QStringLiteral("红")}};
        return d;
    }

    /// The refusal of a save, or nothing when it saved.
    std::optional<qv::Refusal> refusalOf(const StructureDraft &d)
    {
        // Catches qv::Refusal alone, so any other exception still fails the test. A question
        // answered No arrives here too, as a refusal with an empty text.
        try {
            qv::stock::saveGoodsStructure(db(), d, ask);
        } catch (const qv::Refusal &r) {
            return r;
        }
        return std::nullopt;
    }

    // The first row's text, or an empty string when the query finds no row, so a missing row shows
    // as a failed comparison and not as an index out of range.
    QString value(const QString &sql) { return rows(sql).value(0); }

    // With 0 the save takes the number from the draft; with 1 it draws one itself. The setting is
    // global and holds until a test changes it again.
    void manualNumbers()
    {
        cur_sz.gzbh = 0;
    }

    // The answerer writes through a pointer to this list, so tests empty it with clear() between
    // saves and keep the same object.
    QList<qv::docs::DocQuestion> asked;
    qv::docs::DocAnswerer ask;
};

TEST_F(GoodsStructureDb, AutomaticNumbersSkipTypedOnesAndManualNumbersAreTrimmed)
{
    cur_sz.gzbh = 1;
    cur_sz.gz_qz = QStringLiteral("GZ");
    cur_sz.gz_lshws = 5;
    // Prefix GZ and width 5 turn serial 1 into GZ00001.
    EXPECT_EQ(qv::stock::saveGoodsStructure(db(), draft(), ask).gzbh, "GZ00001");
    manualNumbers();
    // The blanks around the typed number are cut before it is stored. It now occupies serial 2,
    // which the next automatic save has to step over.
    EXPECT_EQ(qv::stock::saveGoodsStructure(db(), draft(QStringLiteral("  GZ00002 ")), ask).gzbh, "GZ00002");
    cur_sz.gzbh = 1;
    // In automatic mode the draft's own number is discarded, and the serial goes on at 3 because 2
    // was typed by hand.
    EXPECT_EQ(qv::stock::saveGoodsStructure(db(), draft(QStringLiteral("ignored")), ask).gzbh, "GZ00003");
    EXPECT_EQ(rows("select gzbh from sp_spgzb order by id"), (QStringList{"GZ00001", "GZ00002", "GZ00003"}));
    EXPECT_EQ(rows("select gzbh || '=' || count(*) from sp_spgzjlb group by gzbh order by gzbh"),
              (QStringList{"GZ00001=2", "GZ00002=2", "GZ00003=2"}));
    EXPECT_EQ(rows("select spbh, spdwmc, sl, bz from sp_spgzjlb where gzbh = 'GZ00001' order by id"),
              (QStringList{"P1=个=2=", "P2=米=0.5=红"}));
    // One string covers the whole header: the creating operator's number and name, equal creation
    // and change times for a new structure, and the same name as last changer.
    EXPECT_EQ(value("select spbh || '=' || spdwmc || '=' || sl || '=' || cj_rbh || '=' || cj_rxm || '='"
                    " || (cj_rq = xg_rq) || '=' || xg_rxm from sp_spgzb where gzbh = 'GZ00001'"),
              "AB01=台=1=00000=管理员=true=管理员");

    // a failed save gives its number back: the next one is drawn again; a
    // component refused is named
    run("alter table sp_spgzjlb add constraint no_more check (spbh <> 'P2') not valid");
    // The structures saved above already hold P2 rows, which would make an ordinary check
    // constraint fail to be added. With "not valid" PostgreSQL skips the existing rows but still
    // tests each new one, so this save fails at its second component.
    try {
        qv::stock::saveGoodsStructure(db(), draft(), ask);
        ADD_FAILURE() << "saved a component the database refuses";
    } catch (const qv::Refusal &r) {
        EXPECT_EQ(r.text, "保存商品编号P2时出现错误!");
    }
    run("alter table sp_spgzjlb drop constraint no_more");
    // GZ00004 and not GZ00005: the failed save used up no serial and left no header behind.
    EXPECT_EQ(qv::stock::saveGoodsStructure(db(), draft(), ask).gzbh, "GZ00004");
}

TEST_F(GoodsStructureDb, SaveChecksRunInOrderAndPointAtTheirBox)
{
    manualNumbers();
    // Supplies the taken number for the "old" case and the baseline for the counts at the end, one
    // header and two components.
    qv::stock::saveGoodsStructure(db(), draft(QStringLiteral("OLD")), ask);
    const int before = value("select count(*) from sp_spgzjlb").toInt();
    // One change to a valid draft and the refusal it must cause. The field names the box to focus,
    // empty for faults in the grid; line is the component's index from 0, or -1 when no component
    // is to blame.
    struct Case {
        const char *what;
        std::function<void(StructureDraft &)> change;
        const char *text, *field;
        int line;
    };
    // Quantities are judged after rounding to the saved format, so 0.004 counts as zero and is
    // refused like 0. Number and product code compare without regard to case: "old" collides with
    // OLD, and ab01, appended behind P1 and P2 and so at index 2, is recognised as the product
    // AB01. A negative component is refused here, while a zero one is merely asked about in the
    // next test.
    const Case cases[] = {
        {"no number", [](StructureDraft &d) { d.gzbh = "  "; }, "构造编号不能为空!", "Edit20", -1},
        {"number taken, other case", [](StructureDraft &d) { d.gzbh = "old"; }, "已经存在这个构造编号,请输入另外一个!",
         "Edit20", -1},
        {"no product", [](StructureDraft &d) { d.spbh.clear(); }, "商品编号不能为空!", "Edit21", -1},
        {"unknown product", [](StructureDraft &d) { d.spbh = "ZZ"; }, "商品信息中没有这个商品编号!", "Edit21", -1},
        {"disabled product", [](StructureDraft &d) { d.spbh = "D1"; }, "这个商品编号已经被停用,不能再用!", "Edit21",
         -1},
        {"no quantity", [](StructureDraft &d) { d.sl.clear(); }, "数量不能为空!", "Edit26", -1},
        {"quantity not a number", [](StructureDraft &d) { d.sl = "1,5"; }, "您输入的不是小数类型的数量!", "Edit26", -1},
        {"quantity zero", [](StructureDraft &d) { d.sl = "0"; }, "数量要大于零!", "Edit26", -1},
        {"quantity negative", [](StructureDraft &d) { d.sl = "-1"; }, "数量要大于零!", "Edit26", -1},
        {"quantity rounds to zero", [](StructureDraft &d) { d.sl = "0.004"; }, "数量要大于零!", "Edit26", -1},
        {"no unit", [](StructureDraft &d) { d.spdwmc.clear(); }, "单位不能为空!", "ComboBox70", -1},
        {"unknown unit", [](StructureDraft &d) { d.spdwmc = "箱"; }, "没有这个单位,请从下拉框中选择!", "ComboBox70",
         -1},
        {"no components", [](StructureDraft &d) { d.lines.clear(); }, "网格中没有商品信息!", "", -1},
        {"component without code", [](StructureDraft &d) { d.lines[1].spbh = " "; }, "网格中的商品编号不能为空!", "",
         1},
        {"component without unit", [](StructureDraft &d) { d.lines[1].spdwmc.clear(); }, "商品编号P2的单位不能为空!",
         "", 1},
        {"negative component", [](StructureDraft &d) { d.lines[0].sl = "-2"; }, "必须为不能小于零的小数类型的数量!",
         "", 0},
        {"product among its components, other case",
         [](StructureDraft &d) { d.lines.append({0, "ab01", "台", "1", {}}); },
         "商品编号ab01不应出现在商品构造明细里面!", "", 2},
    };
    for (const Case &c : cases) {
        // A fresh draft for each case, so that one case's change cannot trigger the refusal
        // expected of the next.
        StructureDraft d = draft(QStringLiteral("NEW"));
        c.change(d);
        const std::optional<qv::Refusal> r = refusalOf(d);
        // Must stop the test, since the lines below dereference r.
        ASSERT_TRUE(r) << c.what;
        EXPECT_EQ(r->text, QString::fromUtf8(c.text)) << c.what;
        EXPECT_EQ(r->field, QString::fromUtf8(c.field)) << c.what;
        EXPECT_EQ(r->line, c.line) << c.what;
    }
    // Still the single header of OLD and the same components: none of the refused saves wrote part
    // of itself.
    EXPECT_EQ(value("select count(*) from sp_spgzb"), "1");
    EXPECT_EQ(value("select count(*) from sp_spgzjlb").toInt(), before);
}

TEST_F(GoodsStructureDb, QuestionsOfZeroComponentsAndOfASecondStructure)
{
    manualNumbers();
    // the quantity is saved in its format; a zero component is asked about
    StructureDraft first = draft(QStringLiteral("S1"));
    first.sl = QStringLiteral("1.2345");
    // 0.004 becomes 0 in the two-decimal format, which brings up the question about zero
    // quantities. The answerer says yes, so S1 is saved with both components.
    first.lines[1].sl = QStringLiteral("0.004");
    const qv::stock::SavedStructure saved = qv::stock::saveGoodsStructure(db(), first, ask);
    EXPECT_EQ(saved.sl, "1.23");
    EXPECT_EQ(saved.spmc, "风扇");
    EXPECT_EQ(value("select sl from sp_spgzb where gzbh = 'S1'"), "1.23");
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked[0].text, "存在着一些商品的数量等于零,是否真的要保存?");

    // a second structure of the product is asked about; No writes nothing
    asked.clear();
    // Answers No to the second-structure question and yes to others. The new answerer gets the
    // same list, so recording goes on in asked.
    ask = qv::docs::tableAnswerer({{qv::stock::structureQuestions::sameProduct, false}}, true, &asked);
    const std::optional<qv::Refusal> declined = refusalOf(draft(QStringLiteral("S2")));
    ASSERT_TRUE(declined);
    // An empty text tells the caller that the user declined, so there is no message to show.
    EXPECT_EQ(declined->text, "");
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked[0].text, "已经存在商品编号AB01的构造明细了,是否真的要保存?");
    EXPECT_EQ(value("select count(*) from sp_spgzb"), "1");

    // changing the structure itself does not count as a second one
    asked.clear();
    StructureDraft change = draft(QStringLiteral("S1"));
    change.update = true;
    // Leaves P1 alone, with id 0, so it goes in as a new component.
    change.lines.resize(1);
    EXPECT_FALSE(refusalOf(change).has_value());
    EXPECT_TRUE(asked.isEmpty());
    // Two stored components plus the new one make 3. A stored line missing from the draft stays;
    // deletion goes by removedLineIds, as the next test shows.
    EXPECT_EQ(value("select count(*) from sp_spgzjlb where gzbh = 'S1'"), "3");
}

TEST_F(GoodsStructureDb, UpdateWritesOnlyTheChangedComponents)
{
    manualNumbers();
    StructureDraft d = draft(QStringLiteral("S1"));
    // P1 appears a second time on purpose: the same goods may stand on several lines, so an update
    // has to tell them apart by id and not by code.
    d.lines.append({0, QStringLiteral("P1"), QStringLiteral("个"), QStringLiteral("1"), QStringLiteral("备用")});
    qv::stock::saveGoodsStructure(db(), d, ask);
    const QStringList ids = rows("select id from sp_spgzjlb order by id");
    ASSERT_EQ(ids.size(), 3);

    StructureDraft u = draft(QStringLiteral("S1"));
    u.update = true;
    u.bz = QStringLiteral("改过");
    // The three kinds of line in an update: a stored id with the trailing flag true is rewritten,
    // a stored id without it is left alone, and id 0 is inserted.
    u.lines = {{ids[0].toLongLong(), QStringLiteral("P1"), QStringLiteral("个"), QStringLiteral("3"), {}, true},
               {ids[2].toLongLong(), QStringLiteral("P1"), QStringLiteral("个"), QStringLiteral("1"),
                QStringLiteral("备用")},
               {0, QStringLiteral("P2"), QStringLiteral("米"), QStringLiteral("4"), {}}};
    u.removedLineIds = {ids[1].toLongLong()};
    // Installed after the first save, so the log holds the update's writes and nothing else. A
    // delete has no new row, hence the coalesce to the old id.
    run("create table line_log (op text, id bigint);"
        "create function log_line() returns trigger language plpgsql as $$ begin"
        " insert into line_log values (tg_op, coalesce(new.id, old.id)); return null; end $$;"
        "create trigger log_line after insert or update or delete on sp_spgzjlb for each row execute function log_line();");
    qv::stock::saveGoodsStructure(db(), u, ask);
    const QString fresh = value("select max(id) from sp_spgzjlb");
    // Exactly three writes. The unflagged line ids[2] is absent from the log, so it was not even
    // rewritten with equal values.
    EXPECT_EQ(rows("select op, id from line_log order by op, id"),
              (QStringList{"DELETE=" + ids[1], "INSERT=" + fresh, "UPDATE=" + ids[0]}));
    EXPECT_EQ(rows("select id, spbh, sl, bz from sp_spgzjlb order by id"),
              (QStringList{ids[0] + "=P1=3=", ids[2] + "=P1=1=备用", fresh + "=P2=4="}));
    EXPECT_EQ(value("select bz || '=' || (xg_rq >= cj_rq) from sp_spgzb"), "改过=true");
}

TEST_F(GoodsStructureDb, StructureDeletedElsewhereIsRefusedAndDeleteTakesItsComponents)
{
    manualNumbers();
    qv::stock::saveGoodsStructure(db(), draft(QStringLiteral("S1")), ask);
    // A second structure of AB01; the fixture's answerer agrees to the question this raises.
    qv::stock::saveGoodsStructure(db(), draft(QStringLiteral("S2")), ask);
    // A separate connection plays the other workstation. The check below reads through db(), so it
    // also proves that the deletion was committed.
    QSqlDatabase other = openSecond(QStringLiteral("elsewhere"));
    qv::stock::deleteGoodsStructure(other, QStringLiteral("S1"));
    EXPECT_EQ(rows("select gzbh from sp_spgzjlb group by gzbh"), QStringList{"S2"});

    StructureDraft u = draft(QStringLiteral("S1"));
    u.update = true;
    // A new line, which would end up as a component without a header if the save inserted it
    // before noticing that S1 is gone.
    u.lines = {{0, QStringLiteral("P2"), QStringLiteral("米"), QStringLiteral("1"), {}}};
    const std::optional<qv::Refusal> r = refusalOf(u);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->text, "此商品构造表已经删除了,不能修改!");
    EXPECT_EQ(value("select count(*) from sp_spgzjlb where gzbh = 'S1'"), "0");
}

TEST_F(GoodsStructureDb, TwoWorkstationsTypingOneNumber)
{
    manualNumbers();
    // the other workstation's save of G7 is under way: its header is written, not committed
    QSqlDatabase other = openSecond(QStringLiteral("other"));
    // Keeps the insert below uncommitted until commit() is called, so the second save meets a
    // number whose fate is still open.
    auto holder = std::make_unique<qv::Transaction>(other);
    qv::exec(other, "insert into sp_spgzb (gzbh, spbh, spdwmc, sl) values ('G7', 'AB01', '台', 1)");

    qvtest::Workstation mine;
    const StructureDraft d = draft(QStringLiteral("G7"));
    // Runs beside the test on its own connection. It captures the draft by value, uses an answerer
    // that does not touch the fixture's list, and hands the refusal's text back as its result.
    mine.start(m_dbName, QStringLiteral("mine"), [d](QSqlDatabase on) {
        try {
            qv::stock::saveGoodsStructure(on, d, qv::docs::tableAnswerer({}));
        } catch (const qv::Refusal &r) {
            return r.text;
        }
        return QString();
    });
    // An EXPECT and not an ASSERT, so that the commit and the join still happen when it fails and
    // the waiting save is not left hanging.
    EXPECT_TRUE(qvtest::lockWaiters(db(), 1)) << "the second save did not wait on the first";
    holder->commit();
    mine.join();
    // Once the first save commits, the waiting one gets the ordinary message about a taken number,
    // not a database error.
    EXPECT_EQ(mine.result, "已经存在这个构造编号,请输入另外一个!");
    // The first workstation wrote just a header, so any component found here would come from the
    // refused save.
    EXPECT_EQ(value("select count(*) from sp_spgzjlb"), "0");
}

TEST_F(GoodsStructureDb, NumberingDialogOfTheStructures)
{
    const struct {
        const char *prefix, *width, *message;
    } refused[] = {
        {"GZ-", "5", "编号前缀只能是英文或数字!"},
        {"GZ", "10", "编号流水号位数不能大于9!"},
        {"GZ", "", "编号流水号位数不能为空!"},
        {"GZ", "abc", "您输入的不是整数类型的编号流水号位数!"},
    };
    for (const auto &c : refused) {
        rec().clear();
        // A new window for each case, so no input or state carries over from the one before.
        Tsp_spgzsz_frm dlg;
        dlg.FormShow();
        EXPECT_EQ(dlg.CheckBox1->text(), "自动生成构造编号");
        dlg.Edit30->setText(QString::fromUtf8(c.prefix));
        dlg.Edit31->setText(QString::fromUtf8(c.width));
        dlg.SpeedButton1Click();
        EXPECT_EQ(rec().texts(), QStringList{QString::fromUtf8(c.message)}) << c.prefix << " " << c.width;
    }
    EXPECT_EQ(value("select count(*) from sp_szb where gjz = 'gzbh'"), "0");

    Tsp_spgzsz_frm set;
    set.FormShow();
    set.Edit30->setText("GZ");
    set.Edit31->setText("4");
    set.SpeedButton1Click();
    // The row holds the automatic flag in sz and "prefix,width" in mc. The check box was left as
    // FormShow set it, which is why the flag is 1.
    EXPECT_EQ(value("select sz || '|' || mc from sp_szb where gjz = 'gzbh'"), "1|GZ,4");
    EXPECT_EQ(cur_sz.gz_qz, "GZ");
    EXPECT_EQ(cur_sz.gz_lshws, 4);

    // a save that fails leaves the running program's numbering as it was
    rec().clear();
    run("create function refuse_szb() returns trigger language plpgsql as $$ begin raise exception 'no'; end $$;"
        "create trigger refuse_szb before insert or update or delete on sp_szb for each row execute function refuse_szb();");
    Tsp_spgzsz_frm failing;
    failing.FormShow();
    // Switching automatic numbering off would set cur_sz.gzbh to 0. The trigger refuses the write,
    // and the 1 checked below shows that the setting in memory follows a successful save.
    failing.CheckBox1->setChecked(false);
    failing.SpeedButton1Click();
    EXPECT_EQ(rec().texts(), QStringList{"保存数据时出现错误!"});
    EXPECT_EQ(cur_sz.gzbh, 1);
    EXPECT_EQ(cur_sz.gz_qz, "GZ");
    // Without this the next dialog's save would hit the trigger too.
    run("drop trigger refuse_szb on sp_szb");

    // back at the defaults the row goes, and numbers stay automatic of width 5
    Tsp_spgzsz_frm defaults;
    defaults.FormShow();
    defaults.Edit30->clear();
    defaults.Edit31->setText("5");
    defaults.SpeedButton1Click();
    EXPECT_EQ(value("select count(*) from sp_szb where gjz = 'gzbh'"), "0");
    // Rereads the numbering now that its row is gone. The save then yields 00001, an empty prefix
    // with width 5, although GZ,4 was in force before.
    qv::structureNumbering().reload();
    EXPECT_EQ(qv::stock::saveGoodsStructure(db(), draft(), ask).gzbh, "00001");
}

TEST_F(GoodsStructureDb, ShippedPrintTemplateAndClearingItem)
{
    const QByteArray tpl = qv::scalar(db(), "select mrbb from sp_reportb where bbbh = 'sp_spgz_frm'").toByteArray();
    qv::ReportTemplate t = qv::ReportTemplate::fromBytes(tpl);
    ASSERT_NE(t.findObject("YMemo100"), nullptr);
    ASSERT_NE(t.findBand("DetailData1"), nullptr);
    // The band must name the dataset 明细, the name under which the list window hands over the
    // components for printing.
    EXPECT_EQ(t.findBand("DetailData1")->dataset, "明细");
    EXPECT_EQ(value("select bm || '=' || qkmc from sp_sjqkb where pxbh = '0518'"), "sp_spgzb/sp_spgzjlb=商品构造表");
}

// The picker: a structure turned into its product line and scaled component lines.
class StructureTakeDb : public GoodsStructureDb {
protected:
    void SetUp() override
    {
        GoodsStructureDb::SetUp();
        manualNumbers();
        // H1 and H2 differ in the quantity their components are meant for, 1 and 2. H0's quantity
        // rounds to zero, BARE has no components, and OFF contains the disabled D1.
        save("H1", "1", {{"P1", "2"}, {"P2", "0.5"}});
        save("H2", "2", {{"P1", "3"}});
        save("H0", "0.001", {{"P1", "3"}});
        save("BARE", "1", {});
        save("OFF", "1", {{"P1", "1"}, {"D1", "1"}});
    }
    // Writes the rows directly, because saveGoodsStructure refuses some of these states, such as a
    // structure without components or with quantity 0.001. The values are pasted into the SQL, so
    // they must not contain quotes.
    void save(const QString &gzbh, const QString &sl, const QList<std::pair<QString, QString>> &parts)
    {
        QString sql = QStringLiteral("insert into sp_spgzb (gzbh, spbh, spdwmc, sl) values ('%1', 'AB01', '台', %2);")
                          .arg(gzbh, sl);
        for (const auto &p : parts)
            sql += QStringLiteral("insert into sp_spgzjlb (gzbh, spbh, spdwmc, sl) values ('%1', '%2', '个', %3);")
                       .arg(gzbh, p.first, p.second);
        run(sql);
    }
    static QString line(const qv::stock::TakenLine &l) { return l.spbh + "=" + l.sl + "=" + l.dj + "=" + l.je; }
    // The product's line comes first, then the components in the order they were returned, each as
    // code=quantity=price=amount.
    QStringList take(const QString &gzbh, double quantity, const qv::stock::TakePricing &pricing)
    {
        const qv::stock::TakenStructure t = qv::stock::takeGoodsStructure(db(), gzbh, quantity, pricing);
        QStringList out{line(t.product)};
        for (const qv::stock::TakenLine &p : t.parts)
            out << line(p);
        return out;
    }
};

TEST_F(StructureTakeDb, ScalesAndPricesTheLines)
{
    const qv::stock::TakePricing cost{QStringLiteral("1"), {}, {}};
    const qv::stock::TakePricing none{QStringLiteral("7"), {}, {}};
    const qv::stock::TakePricing stock{QStringLiteral("8"), QStringLiteral("成品库"), QStringLiteral("材料库")};
    // A component's quantity is its own times the wanted one, divided by the structure's: H2 for 5
    // gives 3 * 5 / 2 = 7.5 of P1, and 7.5 * 20.00 = 150.00. For H0 the divisor rounds to zero,
    // and the component comes out as 0 instead of 3 * 4 / 0.001 = 12000. Amounts round to two
    // decimals: 0.5 * 1.25 = 0.625 becomes 0.63.
    const struct {
        const char *gzbh;
        double quantity;
        qv::stock::TakePricing pricing;
        QStringList lines;
    } cases[] = {
        {"H1", 3, cost, {"AB01=3=50.00=150.00", "P1=6=20.00=120.00", "P2=1.5=1.50=2.25"}},
        {"H2", 5, cost, {"AB01=5=50.00=250.00", "P1=7.5=20.00=150.00"}},
        {"H0", 4, cost, {"AB01=4=50.00=200.00", "P1=0=20.00=0.00"}},
        {"H1", 0, cost, {"AB01=0=50.00=0.00", "P1=0=20.00=0.00", "P2=0=1.50=0.00"}},
        {"BARE", 2, cost, {"AB01=2=50.00=100.00"}},
        {"H1", 2, none, {"AB01=2=0.00=0.00", "P1=4=0.00=0.00", "P2=1=0.00=0.00"}},
        {"H1", 1, stock, {"AB01=1=48.00=48.00", "P1=2=19.00=38.00", "P2=0.5=1.25=0.63"}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(take(c.gzbh, c.quantity, c.pricing), c.lines) << c.gzbh << " " << c.quantity;

    const qv::stock::TakenStructure t = qv::stock::takeGoodsStructure(db(), "H1", 1, none);
    // Covers fields that line() leaves out: name, category number and unit of the product, then
    // category name and barcode of the second component.
    EXPECT_EQ(t.product.spmc + t.product.spflbh + t.product.spdwmc, "风扇0001台");
    EXPECT_EQ(t.parts[1].spflmc + t.parts[1].sptxm, "材料6903");
}

TEST_F(StructureTakeDb, RefusalsBeforeThePromptAndThePromptsQuantity)
{
    // An empty number and an unknown one get the same message. A disabled component is named, and
    // an empty text means the structure may be taken.
    const struct {
        const char *gzbh, *text;
    } before[] = {
        {"", "没有选定数据!"},
        {"GONE", "没有选定数据!"},
        {"OFF", "商品编号D1已经停用!"},
        {"H1", ""},
    };
    for (const auto &c : before) {
        QString text;
        try {
            qv::stock::checkStructureTakeable(db(), QString::fromUtf8(c.gzbh));
        } catch (const qv::Refusal &r) {
            text = r.text;
        }
        EXPECT_EQ(text, QString::fromUtf8(c.text)) << c.gzbh;
    }
    // Now the product itself is disabled, which has its own message. The lower-case y must count
    // as well.
    run("update sp_spb set spty = 'y' where spbh = 'AB01'");
    EXPECT_THROW(
        {
            try {
                qv::stock::checkStructureTakeable(db(), "H1");
            } catch (const qv::Refusal &r) {
                EXPECT_EQ(r.text, "此商品信息已停用!");
                // Rethrown so that EXPECT_THROW sees the exception after its text has been
                // checked.
                throw;
            }
        },
        qv::Refusal);

    // Zero is accepted here, unlike in the save of a structure. The value matters for accepted
    // input alone; 2.456 rounds to 2.46.
    const struct {
        const char *typed, *text;
        double value;
    } prompt[] = {
        {"", "商品数量不能为空!", 0},
        {"x", "您输入的不是小数类型的商品数量!", 0},
        {"-1", "商品数量不能小于零!", 0},
        {"0", "", 0},
        {"2.456", "", 2.46},
    };
    for (const auto &c : prompt) {
        QString text;
        // A value that no accepted input can produce, since negatives are refused.
        double value = -1;
        try {
            value = qv::stock::takenQuantity(QString::fromUtf8(c.typed));
        } catch (const qv::Refusal &r) {
            text = r.text;
            EXPECT_EQ(r.field, "Edit1");
        }
        EXPECT_EQ(text, QString::fromUtf8(c.text)) << c.typed;
        if (text.isEmpty()) {
            EXPECT_DOUBLE_EQ(value, c.value) << c.typed;
        }
    }
}

TEST_F(StructureTakeDb, QuantityPromptWindow)
{
    Tsp_slselect_frm prompt(QStringLiteral("1"));
    EXPECT_EQ(prompt.windowTitle(), "请输入数量");
    EXPECT_EQ(prompt.Edit1->text(), "1");
    prompt.Edit1->setText("-0.5");
    prompt.SpeedButton1Click();
    EXPECT_EQ(rec().texts(), QStringList{"商品数量不能小于零!"});
    // A refused input leaves liv_sl empty, so the caller cannot mistake it for an answer.
    EXPECT_FALSE(prompt.liv_sl.has_value());
    prompt.Edit1->setText("2.345");
    prompt.SpeedButton1Click();
    ASSERT_TRUE(prompt.liv_sl.has_value());
    EXPECT_DOUBLE_EQ(*prompt.liv_sl, 2.35);
    // The rounded number is also written back to the box, so the user sees what is taken.
    EXPECT_EQ(prompt.Edit1->text(), "2.35");

    // 退出 leaves without a quantity
    Tsp_slselect_frm left(QStringLiteral("3"));
    left.SpeedButton2Click();
    // The box held a valid 3, yet leaving yields no value. The optional keeps this apart from 0,
    // which is an allowed quantity.
    EXPECT_FALSE(left.liv_sl.has_value());
}

TEST_F(GoodsStructureDb, ListStatementsOfTreeAndQuickSearch)
{
    // One structure for each of four products in different categories, so that each filter can
    // single out its own. Components go to GZ0001 alone.
    run("insert into sp_spb (spbh, spmc, spflbh, spdwmc) values ('Q9', '水泵', '0003', '台');"
        "insert into sp_spgzb (gzbh, spbh, spdwmc, sl) values ('GZ0001', 'AB01', '台', 1), ('GZ0100', 'P1', '个', 1),"
        " ('GZ0200', 'Q9', '台', 1), ('X_1', 'P2', '米', 1);"
        "insert into sp_spgzjlb (gzbh, spbh, spdwmc, sl) values ('GZ0001', 'P1', '个', 2), ('GZ0001', 'P2', '米', 1);");
    auto list = [this](const qv::SqlWhere &where, bool newest = false, bool picker = false) {
        QStringList out;
        // The rows come as columns joined by '=', and section 1, counted from 0, is the
        // structure's number.
        for (const QString &r : qvtest::rowsOf(db(), qv::stock::structureHeaderSql(picker, where, newest), where.params()))
            out << r.section('=', 1, 1);
        return out;
    };
    // The lists are compared in order. A node covers its sub-categories by prefix: 0001 also finds
    // P1 under 000101. The boxes match any part regardless of case and combine with the node, so
    // 0001, 01 and P leave GZ0100. A typed underscore acts as the LIKE wildcard for one character,
    // so G_0_0 finds all three GZ numbers.
    const struct {
        const char *node, *gzbh, *spbh, *spmc;
        QStringList found;
    } cases[] = {
        {"", "", "", "", {"X_1", "GZ0200", "GZ0100", "GZ0001"}},
        {"0001", "", "", "", {"GZ0100", "GZ0001"}},
        {"000101", "", "", "", {"GZ0100"}},
        {"", "01", "", "", {"GZ0100", "GZ0001"}},
        {"", "", "ab", "", {"GZ0001"}},
        {"", "", "", "泵", {"GZ0200"}},
        {"", "X_", "", "", {"X_1"}},
        {"", "G_0_0", "", "", {"GZ0200", "GZ0100", "GZ0001"}},
        {"0001", "01", "P", "", {"GZ0100"}},
    };
    for (const auto &c : cases) {
        qv::SqlWhere where;
        // An empty node or box adds no condition, as the first case shows by listing all four.
        qv::stock::structureCategory(where, QString::fromUtf8(c.node));
        qv::stock::structureQuickSearch(where, QString::fromUtf8(c.gzbh), QString::fromUtf8(c.spbh),
                                        QString::fromUtf8(c.spmc));
        EXPECT_EQ(list(where), c.found) << c.node << " " << c.gzbh << " " << c.spbh << " " << c.spmc;
    }
    // The picker's form of the statement with the newest flag must also run without any condition
    // and still return all four.
    EXPECT_EQ(list(qv::SqlWhere{}, true, true).size(), 4);
    EXPECT_EQ(qvtest::rowsOf(db(), qv::stock::structureLinesSql(true), {{"gzbh", "GZ0001"}}).size(), 2);
}

} // namespace
