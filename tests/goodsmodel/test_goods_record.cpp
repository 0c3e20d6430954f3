// The goods record saved without a window: this binary links the goods and
// goods-structure models and what they build on, a QCoreApplication and no Qt
// Widgets (goodsmodel_links_no_widgets reads its dynamic section). A record
// as a batch job would fill it is checked and saved; the refusals are the
// edit window's, in its order, pointing at its boxes.
#include "support/headless_db.h"

#include "goods/goods_record.h"
#include "platform/db/refusal.h"

#include <QCoreApplication>

#include <functional>
#include <optional>

namespace {

using qv::goods::GoodsLink;
using qv::goods::GoodsRecord;
using qv::goods::GoodsUnit;
using qv::goods::PictureStore;

/// A link as a tab row holds it before it is stored.
GoodsLink link(const QString &partner, double price, const QString &unit, const QString &partNumber = {},
               const QString &memo = {}, const QString &czybh = {})
{
    // The id, czyxm and czrq are left as the struct makes them; storedLinks() fills them for rows
    // read from the table.
    GoodsLink l;
    l.partner = partner;
    l.price = price;
    l.unit = unit;
    l.partNumber = partNumber;
    l.memo = memo;
    l.czybh = czybh;
    return l;
}

// An id of 0 is used for a row that is not in the table yet; storedUnits() passes the stored id.
GoodsUnit unit(const QString &dwmc, double snone, double sntwo, qint64 id = 0)
{
    GoodsUnit u;
    u.id = id;
    u.dwmc = dwmc;
    u.snone = snone;
    u.sntwo = sntwo;
    return u;
}

// Provides one stored goods, A1, with units, partners and number formats. Most tests save through
// refusalOf(), which checks and writes in one call; the failure test calls checkGoods() and
// writeGoods() itself so that something can happen between the two.
class GoodsRecordDb : public HeadlessDb {
protected:
    void SetUp() override
    {
        HeadlessDb::SetUp();
        // These formats decide the rounding the tests expect: two decimals turn a price of 12.345
        // into 12.35, and up to five decimals turn a discount of 0.855555 into 0.85556.
        cur_sz.dj = QStringLiteral("0.00");
        cur_sz.sl = QStringLiteral("0.00");
        cur_sz.common = QStringLiteral("0.#####");
        cur_sz.spbh = 1;
        // With the prefix SP and four digits, the first number drawn is SP0001.
        cur_sz.sp_qz = QStringLiteral("SP");
        cur_sz.sp_lshws = 4;
        // Each row serves a rule: X01 has ty 'Y' and is refused as a supplier, KG is stored in
        // capitals so that "kg" can fail, and A1 takes both a number and a name. The two columns
        // added to sp_spb receive the attribute values of newGoods().
        qv::execScript(
            db(),
            QStringLiteral(
                "insert into sp_dwb (dwmc) values ('个'), ('箱'), ('KG');"
                "insert into sp_flb (flbh, flmc) values ('00000001', '饮料');"
                "insert into sp_wldwb (wldwbh, wldwmc, ty) values ('G01', '供应商甲', 'N'), ('K01', '客户乙', 'N'),"
                " ('K02', '客户丙', 'N'), ('X01', '停用单位', 'Y');"
                "insert into sp_spb (spbh, spmc, spdwmc, cj_rbh) values ('A1', '雪碧', '个', '00000');"
                "alter table sp_spb add column zd0001 numeric, add column zd0002 citext;"));
    }

    /// A new goods as the edit window holds it after typing the minimum, with
    /// its two goods-entered attributes.
    static GoodsRecord newGoods()
    {
        GoodsRecord r;
        r.drawNumber = true;
        // The blanks around the name let a test see that the checks trim it.
        r.spmc = QStringLiteral(" 可乐 ");
        r.spdwmc = QStringLiteral("个");
        r.attributes = {{QStringLiteral("zd0001"), QStringLiteral("重量"), QStringLiteral("数字"), false, {}},
                        {QStringLiteral("zd0002"), QStringLiteral("产地"), QStringLiteral("文字(100以内)"), false, {}}};
        return r;
    }

    /// The refusal of a save, or nothing when it saved.
    std::optional<qv::Refusal> refusalOf(GoodsRecord &r, bool answer = true)
    {
        // The record goes in by reference, so the texts the checks rewrite are visible to the test
        // afterwards. Only qv::Refusal is caught; another exception escapes and fails the test.
        try {
            qv::goods::saveGoods(db(), r, [&, answer](const QString &key, const QString &text) {
                // Questions are collected as "key:text" and answered with the same answer each
                // time, so a test can check both that one was asked and what a refusal to go on
                // does.
                asked << key + QLatin1Char(':') + text;
                return answer;
            });
        } catch (const qv::Refusal &e) {
            return e;
        }
        return std::nullopt;
    }

    /// The stored rows of a side table of A1 as the window reads them.
    static QList<GoodsLink> storedLinks()
    {
        // Sorted by khbh, so tests can address the rows by index: K01 comes first, K02 second.
        QList<GoodsLink> out;
        QSqlQuery q = qv::exec(db(), QStringLiteral("select id, khbh, spdj, jydw, khlh, bz, czybh, czyxm, czrq"
                                                    " from sp_sp_khb where spbh = 'A1' order by khbh"));
        while (q.next()) {
            GoodsLink l = link(q.value(1).toString(), q.value(2).toDouble(), q.value(3).toString(),
                               q.value(4).toString(), q.value(5).toString(), q.value(6).toString());
            // The id and the time are read as well, so that the list can serve as the earlier
            // state handed to markChanges().
            l.id = q.value(0).toLongLong();
            l.czyxm = q.value(7).toString();
            l.czrq = q.value(8).toDateTime();
            out.append(l);
        }
        return out;
    }
    static QList<GoodsUnit> storedUnits()
    {
        // Sorted by dwmc, which puts KG before 箱; the update test relies on that when it removes
        // the first unit.
        QList<GoodsUnit> out;
        QSqlQuery q = qv::exec(db(), QStringLiteral("select id, dwmc, snone, sntwo from sp_sp_dwb where spbh = 'A1'"
                                                    " order by dwmc"));
        while (q.next())
            out.append(
                unit(q.value(1).toString(), q.value(2).toDouble(), q.value(3).toDouble(), q.value(0).toLongLong()));
        return out;
    }

    // Grows over all saves of a test, so a test with several saves clears it in between.
    QStringList asked;
};

TEST_F(GoodsRecordDb, ANewGoodsIsWrittenWithItsSideRowsInOneSave)
{
    // Confirms that the process runs on a plain QCoreApplication; with a GUI application the test
    // would not show that a save works without one.
    ASSERT_FALSE(QCoreApplication::instance()->inherits("QGuiApplication"));
    GoodsRecord r = newGoods();
    r.spcbj = QStringLiteral("12.345");
    r.spsj = QStringLiteral("20");
    // The blanks must be trimmed before the supplier is looked up, and the lookup fills in
    // mrgysmc, checked below.
    r.mrgysbh = QStringLiteral(" G01 ");
    r.spzk = QStringLiteral("0.855555");
    r.spbdz = true;
    r.attributes[0].value = QStringLiteral("3.14159265");
    r.attributes[1].value = QStringLiteral("上海");
    // the rows a copy filled keep nothing of their source: no id, no operator
    r.customers = {
        link(QStringLiteral("K02"), 3.456, QStringLiteral("箱"), QStringLiteral("L2"), QStringLiteral("常客")),
        link(QStringLiteral("K01"), 1, QStringLiteral("个"))};
    r.suppliers = {link(QStringLiteral("G01"), 0, QStringLiteral("个"), QStringLiteral("GL"))};
    r.units = {unit(QStringLiteral("箱"), 1, 12.345), unit(QStringLiteral("KG"), 2, 1)};
    r.pictureStore = PictureStore::Database;
    // One entry per picture slot. Only the first gets data; an empty one is stored as null, as the
    // check of t02 shows.
    r.pictures = QList<QByteArray>(qv::goods::kPictureSlots);
    r.pictures[0] = QByteArray("jpeg bytes");

    // An empty optional means that nothing was refused, so the record was saved.
    EXPECT_FALSE(refusalOf(r));
    EXPECT_EQ(r.spmc, QStringLiteral("可乐")) << "the checks hand back the texts the window shows";
    EXPECT_EQ(r.mrgysmc, QStringLiteral("供应商甲"));
    EXPECT_EQ(r.spzk, QStringLiteral("0.85556"));
    // trim_scale drops trailing zeros, so the text does not depend on the scale of the column. A
    // lower limit left blank is stored as 0, the attribute 3.14159265 is cut to five decimals as
    // 3.14159, and creation and change carry the same time.
    EXPECT_EQ(rows("select spbh, spmc, trim_scale(spcbj), trim_scale(spsj), trim_scale(spkcxx), mrgysbh, mrgysmc,"
                   " trim_scale(spzk), spbdz, spbjf, cj_rbh, xg_rbh, cj_rq = xg_rq, trim_scale(zd0001), zd0002"
                   " from sp_spb where spbh <> 'A1'"),
              QStringList{"SP0001=可乐=12.35=20=0=G01=供应商甲=0.85556=Y=N=00001=00001=true=3.14159=上海"});
    // Sorting by id shows the order of insertion: K02 stays ahead of K01 as in the list, although
    // it would sort after it. The links carried no operator, so the save fills in 00001 and a
    // time.
    EXPECT_EQ(rows("select khbh, trim_scale(spdj), jydw, khlh, bz, czybh, czrq is not null from sp_sp_khb"
                   " where spbh = 'SP0001' order by id"),
              (QStringList{"K02=3.46=箱=L2=常客=00001=true", "K01=1=个===00001=true"}))
        << "grid order, the saving operator stamped";
    EXPECT_EQ(rows("select gysbh, trim_scale(spdj), gyslh from sp_sp_gysb where spbh = 'SP0001'"),
              QStringList{"G01=0=GL"});
    EXPECT_EQ(
        rows("select dwmc, trim_scale(snone), trim_scale(sntwo) from sp_sp_dwb where spbh = 'SP0001' order by id"),
        (QStringList{"箱=1=12.35", "KG=2=1"}));
    EXPECT_EQ(value("select encode(t01, 'escape') || '/' || (t02 is null) from sp_sp_gqtb where spbh = 'SP0001'"),
              QStringLiteral("jpeg bytes/true"));
}

TEST_F(GoodsRecordDb, RefusalsInTheWindowsOrderWriteNothing)
{
    struct Case {
        const char *what;
        // Spoils one thing in a record that would otherwise be saved, so the refusal can only come
        // from that rule.
        std::function<void(GoodsRecord &)> change;
        const char *text, *field;
        // The index of the offending grid row, or -1 if the refusal concerns a single box.
        int line = -1;
    };
    const Case cases[] = {
        {"no manual number", [](GoodsRecord &r) { r.drawNumber = false, r.spbh = "  "; }, "商品编号不能为空!", "Edit1"},
        {"number leaving its folder", [](GoodsRecord &r) { r.drawNumber = false, r.spbh = "../x"; },
         "商品编号不能含有/或\\,也不能是.或..!", "Edit1"},
        {"number taken, other case", [](GoodsRecord &r) { r.drawNumber = false, r.spbh = " a1"; },
         "已经存在这个商品编号,请输入另外一个!", "Edit1"},
        {"no name", [](GoodsRecord &r) { r.spmc = " "; }, "商品名称不能为空!", "Edit2"},
        {"no unit", [](GoodsRecord &r) { r.spdwmc.clear(); }, "库存单位不能为空!", "ComboBox1"},
        {"unit of another case", [](GoodsRecord &r) { r.spdwmc = "kg"; }, "没有这个库存单位,请从下拉框中选择!",
         "ComboBox1"},
        {"unit the window does not offer", [](GoodsRecord &r) { r.unitChoices = QStringList{QStringLiteral("箱")}; },
         "没有这个库存单位,请从下拉框中选择!", "ComboBox1"},
        {"unknown category", [](GoodsRecord &r) { r.spflbh = "00000009", r.spflmc = "旧分类"; }, "没有这个分类名称!",
         "Edit12"},
        {"letters in a price", [](GoodsRecord &r) { r.spsj = "abc"; }, "您输入的不是小数类型的零售价!", "Edit9"},
        {"negative price", [](GoodsRecord &r) { r.spjj = "-1"; }, "进价不能小于零!", "Edit8"},
        {"lower limit above upper", [](GoodsRecord &r) { r.spkcxx = "6", r.spkcsx = "5"; }, "库存下限不能大于库存上限!",
         "Edit6"},
        {"negative reasonable stock", [](GoodsRecord &r) { r.sphlkcl = "-0.01"; }, "合理库存量不能小于零!", "Edit85"},
        {"unknown supplier", [](GoodsRecord &r) { r.mrgysbh = "NONE"; }, "供应商信息中没有这个默认供应商编号!",
         "Edit86"},
        {"disabled supplier", [](GoodsRecord &r) { r.mrgysbh = "X01"; }, "这个默认供应商编号已经被停用,不能再用!",
         "Edit86"},
        {"letters in the discount", [](GoodsRecord &r) { r.spzk = "abc"; }, "您输入的不是小数类型的折扣(0到1)!",
         "Edit88"},
        {"discount below 0", [](GoodsRecord &r) { r.spzk = "-0.1"; }, "折扣(0到1)不能小于零!", "Edit88"},
        {"discount above 1", [](GoodsRecord &r) { r.spzk = "1.01"; }, "折扣(0到1)不能大于1!", "Edit88"},
        {"required attribute empty", [](GoodsRecord &r) { r.attributes[1].required = true; }, "产地是必填项!",
         "DBGridEh44", 1},
    };
    for (const Case &c : cases) {
        // A fresh record for each case, because the checks rewrite texts in the record they are
        // given.
        GoodsRecord r = newGoods();
        c.change(r);
        const std::optional<qv::Refusal> refusal = refusalOf(r);
        // ASSERT stops here, since the lines below dereference the optional.
        ASSERT_TRUE(refusal) << c.what;
        EXPECT_EQ(refusal->text, QString::fromUtf8(c.text)) << c.what;
        EXPECT_EQ(refusal->field, QString::fromUtf8(c.field)) << c.what;
        EXPECT_EQ(refusal->line, c.line) << c.what;
    }
    EXPECT_TRUE(asked.isEmpty());
    EXPECT_EQ(value("select string_agg(spbh, ',') from sp_spb"), QStringLiteral("A1"));
    // No counter row exists at all, which shows that the checks finish before a number is drawn.
    EXPECT_EQ(value("select count(*) from sp_lsh where dh = 'SPBH'"), QStringLiteral("0")) << "no number drawn";
}

TEST_F(GoodsRecordDb, TextsBeforeARefusalAreNormalisedAndTheNameQuestionCanStopTheSave)
{
    GoodsRecord r = newGoods();
    // The boxes are checked in turn up to the first refusal: 1.005 passes and becomes 1.01, -2 is
    // refused but already rewritten as -2.00, and 3.333 is never reached. The nearest double to
    // 1.005 lies slightly below it, so plain binary rounding would give 1.00.
    r.spcbj = QStringLiteral("1.005");
    r.spjj = QStringLiteral("-2");
    r.spbj = QStringLiteral("3.333");
    ASSERT_TRUE(refusalOf(r));
    EXPECT_EQ(QStringList({r.spcbj, r.spjj, r.spbj}), (QStringList{"1.01", "-2.00", "3.333"}))
        << "the refused box shows its value in its format, the ones after it are untouched";

    const struct {
        // Decides the wording of the question, which ends in 添加 for a new goods and in 修改 for a
        // changed one.
        bool update;
        const char *name;
        const char *question;
    } cases[] = {{false, "雪碧", "已经存在这个商品名称了,还要添加吗?"},
                 {true, "雪碧", "已经存在这个商品名称了,还要修改吗?"}};
    // A2 is the goods the second case renames from 芬达 to 雪碧, the name A1 already has.
    qv::execScript(db(), QStringLiteral("insert into sp_spb (spbh, spmc, spdwmc) values ('A2', '芬达', '个')"));
    for (const auto &c : cases) {
        asked.clear();
        GoodsRecord s = newGoods();
        s.update = c.update;
        s.drawNumber = !c.update;
        s.spbh = c.update ? QStringLiteral("A2") : QString();
        s.storedName = QStringLiteral("芬达");
        s.spmc = QString::fromUtf8(c.name);
        // The question is answered with no, which ends the save as a refusal with an empty text
        // that still points at the name box.
        const std::optional<qv::Refusal> refusal = refusalOf(s, false);
        ASSERT_TRUE(refusal);
        EXPECT_EQ(refusal->text, QString()) << "a declined question has nothing to show";
        EXPECT_EQ(refusal->field, QStringLiteral("Edit2"));
        EXPECT_EQ(asked, QStringList{qv::goods::goodsQuestions::sameName + ':' + QString::fromUtf8(c.question)});
    }
    // a goods keeping its own name is not asked about
    asked.clear();
    GoodsRecord keep = newGoods();
    keep.update = true;
    keep.drawNumber = false;
    keep.spbh = QStringLiteral("A1");
    keep.storedName = QStringLiteral("雪碧");
    keep.spmc = QStringLiteral("雪碧");
    // The answer would be no, so a question asked here would stop the save; it goes through
    // because spmc equals storedName.
    EXPECT_FALSE(refusalOf(keep, false));
    EXPECT_TRUE(asked.isEmpty());
    // A1 and A2 are still the only goods: neither declined save added a row.
    EXPECT_EQ(value("select count(*) from sp_spb"), QStringLiteral("2"));
}

TEST_F(GoodsRecordDb, AnUpdateWritesOnlyTheTabsChanges)
{
    // The links carry operator 00009 and a time in 2020, so a row rewritten by the save under
    // 00001 would stand out.
    qv::execScript(
        db(), QStringLiteral(
                  "insert into sp_sp_khb (spbh, khbh, spdj, jydw, czybh, czrq) values"
                  " ('A1', 'K01', 5, '个', '00009', '2020-01-02 03:04:05'), ('A1', 'K02', 7, '个', '00009', "
                  "'2020-01-02 03:04:05');"
                  "insert into sp_sp_dwb (spbh, dwmc, snone, sntwo) values ('A1', '箱', 1, 12), ('A1', 'KG', 1, 2);"
                  "insert into sp_sp_gqtb (spbh, t01) values ('A1', 'kept');"));
    // Read before the record is edited; markChanges() compares the edited lists with these.
    const QList<GoodsLink> readLinks = storedLinks();
    const QList<GoodsUnit> readUnits = storedUnits();
    GoodsRecord r = newGoods();
    r.update = true;
    r.drawNumber = false;
    r.spbh = QStringLiteral("A1");
    r.spmc = r.storedName = QStringLiteral("雪碧");
    r.customers = readLinks;
    r.customers[0].price = 6; // K01 changed by 00001 at the tab's save
    r.customers[0].czybh = QStringLiteral("00001");
    r.customers[0].czrq = QDateTime(QDate(2026, 1, 1), QTime(8, 0));
    // This link has an operator but no time. The save keeps it that way, so its time comes out
    // empty below; the links of a new goods, which had no operator, were stamped instead.
    r.customers.append(link(QStringLiteral("G01"), 1, QStringLiteral("个"), {}, {}, QStringLiteral("00001")));
    r.units = readUnits; // KG, 箱
    r.units.removeFirst();
    r.pictureStore = PictureStore::Database; // no picture changed: the row stays
    // Called once the lists have their final content: it sets the changed flag on edited rows and
    // returns the ids of rows that are no longer in the list. The save deletes by these ids.
    r.removedCustomers = qv::goods::markChanges(r.customers, readLinks);
    r.removedUnits = qv::goods::markChanges(r.units, readUnits);
    EXPECT_TRUE(r.removedCustomers.isEmpty());
    EXPECT_EQ(r.removedUnits, QList<qint64>{readUnits[0].id});
    EXPECT_EQ(QList<bool>({r.customers[0].changed, r.customers[1].changed}), (QList<bool>{true, false}));

    EXPECT_FALSE(refusalOf(r));
    EXPECT_EQ(
        rows("select khbh, trim_scale(spdj), czybh, to_char(czrq, 'YYYY-MM-DD HH24:MI') from sp_sp_khb order by id"),
        (QStringList{"K01=6=00001=2026-01-01 08:00", "K02=7=00009=2020-01-02 03:04", "G01=1=00001="}))
        << "an untouched row keeps who wrote it";
    EXPECT_EQ(rows("select dwmc from sp_sp_dwb"), QStringList{"箱"});
    // The creator 00000 stays and only the last change becomes 00001, hence the two numbers run
    // together.
    EXPECT_EQ(value("select cj_rbh || xg_rbh from sp_spb where spbh = 'A1'"), QStringLiteral("0000000001"));
    EXPECT_EQ(value("select encode(t01, 'escape') from sp_sp_gqtb"), QStringLiteral("kept"));
}

TEST_F(GoodsRecordDb, AFailureHalfWayWritesNothing)
{
    struct Case {
        const char *what;
        // Runs between the check and the write, so the record has already passed the checks when
        // it is altered.
        std::function<void(GoodsRecord &)> change; ///< the record, or what another workstation did meanwhile
        const char *text;
    };
    const Case cases[] = {
        {"the picture row fails after goods, units and links",
         [](GoodsRecord &) {
             // The trigger makes the insert of the picture row fail, which comes after the other
             // tables are written. It remains in place for the following cases, which expect a
             // different refusal raised before that insert.
             qv::execScript(
                 db(),
                 QStringLiteral(
                     "create function fail_gqt() returns trigger language plpgsql as $$ begin raise exception 'boom'; "
                     "end $$;"
                     "create trigger fail_gqt before insert on sp_sp_gqtb for each row execute function fail_gqt();"));
         },
         "保存数据时出现错误!"},
        {"a unit row refused by its table", [](GoodsRecord &r) { r.units.append(unit(QStringLiteral("箱"), 1, 0)); },
         "保存多单位时出现错误!"},
        {"a typed number taken meanwhile",
         [](GoodsRecord &r) {
             // The typed B1 collides with a stored b1, so numbers differing only in case count as
             // the same in the write too.
             r.drawNumber = false;
             r.spbh = QStringLiteral("B1");
             qv::execScript(db(), QStringLiteral("insert into sp_spb (spbh, spmc) values ('b1', '别处')"));
         },
         "已经存在这个商品编号,请输入另外一个!"},
        {"a changed goods deleted meanwhile",
         [](GoodsRecord &r) {
             // No goods has the number GONE, so the update finds no row, just as if the goods had
             // been deleted after the window read it.
             r.update = true;
             r.drawNumber = false;
             r.spbh = QStringLiteral("GONE");
         },
         "这个商品已经被删除了,不能再修改!"},
    };
    for (const Case &c : cases) {
        GoodsRecord r = newGoods();
        r.customers = {link(QStringLiteral("K01"), 1, QStringLiteral("个"))};
        r.units = {unit(QStringLiteral("箱"), 1, 6)};
        r.pictureStore = PictureStore::Database;
        // The check runs first and agrees to any question, so the refusal caught below comes from
        // writeGoods().
        qv::goods::checkGoods(db(), r, [](const QString &, const QString &) { return true; });
        c.change(r);
        try {
            qv::goods::writeGoods(db(), r);
            ADD_FAILURE() << c.what << " saved";
        } catch (const qv::Refusal &e) {
            EXPECT_EQ(e.text, QString::fromUtf8(c.text)) << c.what;
        }
        // Counted by name, because the third case itself adds a goods, under the name 别处.
        EXPECT_EQ(value("select count(*) from sp_spb where spmc = '可乐'"), QStringLiteral("0")) << c.what;
        for (const char *t : {"sp_sp_khb", "sp_sp_dwb", "sp_sp_gqtb"})
            EXPECT_EQ(value(QStringLiteral("select count(*) from ") + QString::fromLatin1(t)), QStringLiteral("0"))
                << c.what << " " << t;
        // A counter row standing at 0 is accepted; a higher value would mean that the number drawn
        // had survived the rollback.
        EXPECT_EQ(value("select count(*) from sp_lsh where dh = 'SPBH' and lsh <> '0'"), QStringLiteral("0"))
            << c.what << ": the number drawn goes back too";
    }
}

TEST_F(GoodsRecordDb, AddressesAreRewrittenOnEverySaveAndARemovedRowGoneElsewhereFails)
{
    qv::execScript(db(), QStringLiteral("insert into sp_sp_dwb (spbh, dwmc, snone, sntwo) values ('A1', '箱', 1, 12)"));
    const QList<GoodsUnit> readUnits = storedUnits();
    GoodsRecord r = newGoods();
    r.update = true;
    r.drawNumber = false;
    r.spbh = QStringLiteral("A1");
    r.spmc = r.storedName = QStringLiteral("雪碧");
    r.pictureStore = PictureStore::Addresses;
    r.addresses = QStringList(qv::goods::kPictureSlots);
    // Index 18 belongs to the column wz19, as the slots count from 0 and the columns from 01. The
    // blanks around the text are trimmed on saving.
    r.addresses[18] = QStringLiteral(" http://host/19.jpg ");
    EXPECT_FALSE(refusalOf(r));
    EXPECT_EQ(value("select coalesce(wz01, '') || '/' || wz19 from sp_sp_gqtb where spbh = 'A1'"),
              QStringLiteral("/http://host/19.jpg"));

    // the unit row the operator deleted was deleted elsewhere first
    r.units.clear();
    // With the list emptied, the id of the 箱 row read at the start is the one to delete.
    r.removedUnits = qv::goods::markChanges(r.units, readUnits);
    // Takes the unit row away ahead of the save and changes the stored address, so that a rewrite
    // of the addresses would be noticed.
    qv::execScript(db(), QStringLiteral("delete from sp_sp_dwb; update sp_sp_gqtb set wz19 = 'old'"));
    const std::optional<qv::Refusal> refusal = refusalOf(r);
    ASSERT_TRUE(refusal);
    // Deleting a row that is already gone counts as a failure of the units, not as work already
    // done.
    EXPECT_EQ(refusal->text, QStringLiteral("保存多单位时出现错误!"));
    // The record still holds its own address for this slot; finding 'old' shows that the refused
    // save left the picture row untouched.
    EXPECT_EQ(value("select wz19 from sp_sp_gqtb"), QStringLiteral("old"));
}

} // namespace
