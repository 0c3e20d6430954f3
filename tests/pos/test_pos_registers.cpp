// The shift-name and shop registers: times of day, names kept unique also
// against another workstation, the delete test of a shift name, the shop
// numbering, the slot checks and the shop query's warehouse lists.
#include "registers/registers_fixture.h"

#include "pos/sp_bcmc.h"
#include "pos/sp_sdxx.h"
#include "shell/cur_sz.h"
#include "shell/cur_user.h"
#include "support/workstations.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTimeEdit>
#include <QToolButton>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

namespace {

// The shift and shop tests share this base. It adds only a way to seed shifts, so a test about
// something else need not go through the shift edit window.
class PosRegisterTest : public RegisterTest {
protected:
    // Writes the shift straight into the table, so none of the edit window's checks run. The times
    // are bound as text and cast in the statement, so start and end must be texts PostgreSQL can
    // read as a time, such as "08:00:00".
    void addShift(const QString &name, const QString &start, const QString &end)
    {
        qv::exec(db(), "insert into sp_bcmcb (bcmc, kssj, jssj) values (:n, cast(:s as time), cast(:e as time))",
                 {{"n", name}, {"s", start}, {"e", end}});
    }
};

TEST_F(PosRegisterTest, ShiftTimesAreStoredAsEnteredAndShownAsTimesOfDay)
{
    Tsp_bcmc_frm list;
    auto *p = list.frame();
    EXPECT_NE(p->SpeedButton78, nullptr); // 导出
    struct Case {
        const char *name;
        QTime start, end;
    };
    // The first shift runs past midnight, with its end before its start, and the second ends at
    // the minute it began. Both must be stored as entered, so a check that the start lies before
    // the end would break this test.
    const Case cases[] = {{"夜班", QTime(22, 0), QTime(6, 0)}, {"全天", QTime(8, 30), QTime(8, 30)}};
    withEdit<Tsp_bcmcadd_frm>(p, &qv::FlatRegisterPanel::SpeedButton2Click, [&](Tsp_bcmcadd_frm *w) {
        EXPECT_EQ(w->windowTitle(), "添加班次信息");
        // One answer for each of the two saves: the yes keeps the window open for the second
        // shift, the no ends the adding.
        rec().answers = {true, false};
        for (const Case &c : cases) {
            w->Edit1->setText(QString::fromUtf8(c.name));
            w->DateTimePicker1->setTime(c.start);
            w->DateTimePicker2->setTime(c.end);
            w->SpeedButton1Click();
        }
    });
    EXPECT_EQ(rows("select bcmc, kssj::text, jssj::text from sp_bcmcb order by id"),
              (QStringList{"夜班=22:00:00=06:00:00", "全天=08:30:00=08:30:00"}));
    ASSERT_EQ(p->ADOQuery1.recordCount(), 2);
    p->ADOQuery1.first();
    EXPECT_EQ(p->ADOQuery1.field("kssj")->displayText(p->ADOQuery1.value("kssj")), "22:00:00");

    // modifying the times keeps the name; a picker choice answers the times
    p->SpeedButton1Click();
    p->ADOQuery1.locate("bcmc", {"夜班"});
    withEdit<Tsp_bcmcadd_frm>(p, &qv::FlatRegisterPanel::SpeedButton3Click, [&](Tsp_bcmcadd_frm *w) {
        // The window has to load the row the list stands on, which is why the test locates 夜班
        // first. The name stays untouched, so the check for a repeated name must not count the row
        // being modified.
        EXPECT_EQ(w->DateTimePicker1->time(), QTime(22, 0));
        w->DateTimePicker2->setTime(QTime(7, 0));
        w->SpeedButton1Click();
    });
    EXPECT_EQ(rows("select jssj::text from sp_bcmcb where bcmc = '夜班'"), QStringList{"07:00:00"});

    Tsp_bcmcselect_frm picker(nullptr);
    picker.FormShow();
    picker.frame()->ADOQuery1.locate("bcmc", {"夜班"});
    picker.SpeedButton10Click();
    // The answer can be empty, so it is asserted before its members are read. The end is 07:00,
    // the modified time, which shows that the picker reads the table afresh.
    const auto shift = picker.answer<Tsp_bcmc>();
    ASSERT_TRUE(shift);
    EXPECT_EQ(shift->kssj, QTime(22, 0));
    EXPECT_EQ(shift->jssj, QTime(7, 0));
}

TEST_F(PosRegisterTest, ShiftNameSavedAtAnotherWorkstationMeanwhileIsRefused)
{
    Tsp_bcmc_frm list;
    auto *p = list.frame();
    const qv::ConnParams params = qvtest::server(m_dbName);
    // Tells the window's thread that the other workstation's row is written but not yet committed.
    std::atomic<bool> inserted{false};
    std::thread other([&] {
        {
            // The connection is opened and used inside this thread because Qt ties a database
            // connection to the thread that created it. The inner block makes the handle and the
            // transaction go out of scope before the connection is closed.
            QSqlDatabase o = qv::openPg("other", params);
            qv::Transaction tx(o);
            qv::exec(o, "insert into sp_bcmcb (bcmc) values ('早班')");
            inserted = true;
            // commit once this window's insert waits on the name's index
            qvtest::lockWaiters(o, 1);
            tx.commit();
        }
        qv::closeConnection("other");
    });
    // Without this wait the window could insert first, and the other workstation would be the one
    // to block or fail.
    while (!inserted)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    withEdit<Tsp_bcmcadd_frm>(p, &qv::FlatRegisterPanel::SpeedButton2Click, [&](Tsp_bcmcadd_frm *w) {
        w->Edit1->setText("早班"); // not there yet when checked
        // The check before saving cannot see the uncommitted row, so the insert goes ahead and
        // blocks on the index. When the other side commits, it fails as a duplicate, which the
        // window must report as a name already taken.
        w->SpeedButton1Click();
    });
    // Joined before the checks, so the other side has committed and closed its connection;
    // destroying a thread that is still joinable would end the program.
    other.join();
    EXPECT_EQ(rec().texts(), QStringList{"已经存在这个班次名称,请输入另外一个!"});
    EXPECT_EQ(rows("select count(*) from sp_bcmcb"), QStringList{"1"});
}

TEST_F(PosRegisterTest, ShiftNameUsedByAShopInAnySlotIsNotDeleted)
{
    addShift("早班", "08:00:00", "14:00:00");
    addShift("中班", "14:00:00", "20:00:00");
    addShift("晚班", "20:00:00", "02:00:00");
    // The name stands only in the third slot, so a delete test that looked at the first slot alone
    // would miss it.
    run("insert into sp_sdxxb (sdbh, sdmc, bcmc01, bcmc02, bcmc03) values ('S1', '一店', '', '', '晚班')");
    // shift openings keep copies: a name used only there goes
    run("insert into sp_poskbb (sdbh, posjh, bcrq, bcmc) values ('S1', '01', '2026-01-05', '中班')");
    Tsp_bcmc_frm list;
    auto *p = list.frame();
    struct Case {
        const char *name;
        const char *message;
        int left;
    };
    const Case cases[] = {{"晚班", "这个班次名称已经在商店使用了,不能删除!", 3}, {"中班", "真的要删除这条数据吗?", 2}};
    // The cases build on each other: the refused delete leaves all three shifts, the confirmed one
    // then leaves two. The refusal comes without a question, so the prepared yes goes unused
    // there.
    for (const Case &c : cases) {
        rec().clear();
        rec().answers = {true};
        p->ADOQuery1.locate("bcmc", {QString::fromUtf8(c.name)});
        p->SpeedButton4Click();
        EXPECT_EQ(rec().texts(), QStringList{QString::fromUtf8(c.message)}) << c.name;
        EXPECT_EQ(rows("select count(*) from sp_bcmcb"), QStringList{QString::number(c.left)}) << c.name;
    }
}

// --- shops -------------------------------------------------------------------------------------

class ShopTest : public PosRegisterTest {
protected:
    // Warehouses and shifts are seeded first because the shop edit window accepts only names that
    // exist in these tables.
    void SetUp() override
    {
        PosRegisterTest::SetUp();
        run("insert into sp_ckb (ckbh, ckmc) values ('CK0001', '总仓'), ('CK0002', '分仓'), ('CK0003', '门店仓')");
        addShift("早班", "08:00:00", "14:00:00");
        addShift("晚班", "14:00:00", "22:00:00");
        list = std::make_unique<Tsp_sdxx_frm>();
    }
    // The setting's text holds prefix and width separated by a comma, and sz switches automatic
    // numbering on with 1 or off with 0. "MD,3" with 1 gives MD001, while ",5" with 0 leaves the
    // number to be typed.
    void setNumbering(const QString &mc, int sz) { qv::exec(db(), "insert into sp_szb (gjz, sz, mc) values ('sdbh', :sz, :mc)", {{"sz", sz}, {"mc", mc}}); }
    /// Adds shops through the edit window: each name with the first shift.
    void addShops(const QStringList &names, const std::function<void(Tsp_sdxxadd_frm *, int)> &before = {})
    {
        // All names are entered in one showing of the window. The hook runs before the fields are
        // filled and gets the index of the name, so a test can set a different number for each
        // shop.
        withEdit<Tsp_sdxxadd_frm>(list->frame(), &qv::FlatRegisterPanel::SpeedButton2Click, [&](Tsp_sdxxadd_frm *w) {
            for (int i = 0; i < names.size(); ++i) {
                if (before)
                    before(w, i);
                w->Edit21->setText(names[i]);
                w->ComboBox120->setCurrentText("总仓");
                w->shifts[0].name->setCurrentText("早班");
                // Set anew for each shop, so an answer left over from a refused save cannot pile
                // up; the yes answers the question whether to add more.
                rec().answers = {true};
                w->SpeedButton1Click();
            }
        });
    }
    QStringList numbers() { return rows("select sdbh from sp_sdxxb order by id"); }
    std::unique_ptr<Tsp_sdxx_frm> list;
};

TEST_F(ShopTest, AutomaticNumbersContinueTheSeriesAndSkipTakenOnes)
{
    setNumbering("MD,3", 1);
    addShops({"一店", "二店"});
    run("insert into sp_sdxxb (sdbh, sdmc) values ('MD003', '手工')");
    // The counter stands at 2 after two shops, so the next number would be MD003. That one was
    // inserted by hand, so the draw has to move on to MD004.
    addShops({"四店"});
    EXPECT_EQ(numbers(), (QStringList{"MD001", "MD002", "MD003", "MD004"}));
    // a new prefix continues the count
    run("update sp_szb set mc = 'XD,3' where gjz = 'sdbh'");
    addShops({"五店"});
    EXPECT_EQ(numbers().last(), "XD005");
    // The counter has one row for shops whatever the prefix, which is why XD follows MD004 with
    // 005 instead of starting again at 001.
    EXPECT_EQ(rows("select mc, lsh from sp_lsh where dh = 'SDBH'"), QStringList{"商店编号=5"});

    // a save that fails after the number was drawn gives the number back
    run("create function refuse_shop() returns trigger language plpgsql as $$ begin raise exception 'no'; end $$");
    // The trigger lets the number be drawn and then makes the insert fail. The counter must read 5
    // afterwards; a draw kept apart from the failed save would leave it at 6.
    run("create trigger refuse_shop before insert on sp_sdxxb for each row execute function refuse_shop()");
    rec().clear();
    addShops({"六店"});
    EXPECT_EQ(rec().texts(), QStringList{"保存数据时出现错误!"});
    EXPECT_EQ(rows("select lsh from sp_lsh where dh = 'SDBH'"), QStringList{"5"});
    // the shiftNames copied the shift with its times, empty shiftNames hold no times
    EXPECT_EQ(rows("select bcmc01, kssj01::text, jssj01::text, bcmc02, coalesce(kssj02::text, 'null'), ckbh, sdty"
                   " from sp_sdxxb where sdbh = 'MD001'"),
              QStringList{"早班=08:00:00=14:00:00==null=CK0001=N"});
}

TEST_F(ShopTest, TypedNumbersAreCheckedAndKeptUnique)
{
    setNumbering(",5", 0);
    // The first number is stored without its blanks as S01, the second is refused as empty, and
    // the third counts as taken although it differs in case.
    const QStringList typed{" S01 ", "", "s01"};
    addShops({"一店", "二店", "三店"}, [&](Tsp_sdxxadd_frm *w, int i) {
        EXPECT_FALSE(w->Edit20->isReadOnly());
        w->Edit20->setText(typed[i]);
    });
    // Only the first save succeeds and asks about adding more; the other two stop at their
    // refusal.
    EXPECT_EQ(rec().texts(), (QStringList{"还要添加数据吗?", "商店编号不能为空!", "已经存在这个商店编号,请输入另外一个!"}));
    EXPECT_EQ(numbers(), QStringList{"S01"});
}

TEST_F(ShopTest, RepeatedNamesAreAskedAbout)
{
    addShops({"一店"});
    rec().clear();
    withEdit<Tsp_sdxxadd_frm>(list->frame(), &qv::FlatRegisterPanel::SpeedButton2Click, [&](Tsp_sdxxadd_frm *w) {
        w->Edit21->setText(" 一店 ");
        w->ComboBox120->setCurrentText("总仓");
        w->shifts[0].name->setCurrentText("早班");
        // The no answers the question about the repeated name, so nothing is saved and the window
        // stays open for a second try.
        rec().answers = {false};
        w->SpeedButton1Click();
        EXPECT_EQ(w->Edit21->text(), "一店"); // trimmed
        // The yes accepts the repeated name, the no then declines to add another shop. Together
        // with the first try this gives the three messages expected below.
        rec().answers = {true, false};
        w->SpeedButton1Click();
    });
    EXPECT_EQ(rec().texts(), (QStringList{"已经存在这个商店名称了,还要添加吗?", "已经存在这个商店名称了,还要添加吗?",
                                          "还要添加数据吗?"}));
    EXPECT_EQ(rows("select sdmc from sp_sdxxb order by id"), (QStringList{"一店", "一店"}));

    // F1 lists the similar names with their shop numbers; Enter takes the name
    run("update sp_sdxxb set sdbh = 'S' || id, sdmc = sdmc || id");
    withEdit<Tsp_sdxxadd_frm>(list->frame(), &qv::FlatRegisterPanel::SpeedButton2Click, [&](Tsp_sdxxadd_frm *w) {
        w->Edit21->setText("店");
        ASSERT_TRUE(w->Edit1KeyDown(Qt::Key_F1));
        ASSERT_FALSE(w->DBGridEh1->isHidden());
        ASSERT_EQ(w->DBGridEh1->columnCount(), 2);
        const QStringList first{w->DBGridEh1->cellText(0, 0), w->DBGridEh1->cellText(0, 1)};
        // Sorted by the database itself, so the expectation follows the server's collation and not
        // an order assumed here.
        const QString expected = rows("select sdmc, sdbh from sp_sdxxb order by sdmc limit 1").first();
        EXPECT_EQ(first.join('='), expected);
        EXPECT_TRUE(w->Edit1KeyDown(Qt::Key_Return));
        EXPECT_EQ(w->Edit21->text(), first.first());
    });
}

TEST_F(ShopTest, WarehouseAndSlotChecks)
{
    struct Case {
        const char *warehouse;
        const char *shiftNames[4];
        const char *message;
    };
    // Each row breaks one rule, and the check must stop at the first failure with a single
    // message. The last two cover a gap before the third slot and a gap before the fourth, where
    // the first two slots are properly filled.
    const Case cases[] = {
        {"", {"早班", "", "", ""}, "商品所属仓库不能为空!"},
        {"旧仓", {"早班", "", "", ""}, "商品所属仓库不存在!"},
        {"总仓", {"", "晚班", "", ""}, "第一班班次名称不能为空!"},
        {"总仓", {"早班", "夜班", "", ""}, "没有这个第二班班次名称,请从下拉框中选择!"},
        {"总仓", {"早班", "", "晚班", ""}, "请按顺序选择班次名称!"},
        {"总仓", {"早班", "晚班", "", "早班"}, "请按顺序选择班次名称!"},
    };
    withEdit<Tsp_sdxxadd_frm>(list->frame(), &qv::FlatRegisterPanel::SpeedButton2Click, [&](Tsp_sdxxadd_frm *w) {
        for (const Case &c : cases) {
            rec().clear();
            w->Edit21->setText("一店");
            w->ComboBox120->setCurrentText(QString::fromUtf8(c.warehouse));
            // The refused saves leave the same window open, so all four slots are written every
            // time, empty ones included; otherwise a shift from the case before would remain.
            for (int i = 0; i < 4; ++i)
                w->shifts[i].name->setCurrentText(QString::fromUtf8(c.shiftNames[i]));
            w->SpeedButton1Click();
            EXPECT_EQ(rec().texts(), QStringList{QString::fromUtf8(c.message)}) << c.message;
        }
        // a name chosen fills the slot's times; clearing it empties them
        w->shifts[1].name->setCurrentText("晚班");
        EXPECT_EQ(w->shifts[1].start->text(), "14:00:00");
        w->shifts[1].name->setCurrentText("");
        EXPECT_EQ(w->shifts[1].end->text(), "");
    });
    EXPECT_EQ(rows("select count(*) from sp_sdxxb"), QStringList{"0"});
}

TEST_F(ShopTest, OptionalButtonsTakeTheRightsAfterBrowsing)
{
    // 导出 k5z, 设置 k6z, 网格列 k7z
    cur_user.czybh = "00001";
    struct Case {
        const char *rights;
        bool exportShown, settingsShown, columnsShown;
    };
    // The digit after the underscore matters: k6z_2 shows the settings button, while k6z_1 in the
    // second case leaves it hidden although the entry is present.
    const Case cases[] = {{"05b3f2k6z_2/", false, true, false}, {"05b3f2k5z_2/05b3f2k6z_1/05b3f2k7z_2/", true, false, true}};
    for (const Case &c : cases) {
        cur_user.czyqx = QString::fromLatin1(c.rights);
        // Built anew for each case, after the rights are set, because the buttons are expected to
        // be right without any further call.
        Tsp_sdxx_frm w;
        EXPECT_EQ(!w.frame()->SpeedButton78->isHidden(), c.exportShown) << c.rights;
        EXPECT_EQ(!w.frame()->SpeedButton12->isHidden(), c.settingsShown) << c.rights;
        EXPECT_EQ(!w.frame()->SpeedButton_wgl->isHidden(), c.columnsShown) << c.rights;
    }
}

// The list and its picker keep 商店编号 and 商店名称 in place as they scroll
// sideways, also over a saved column layout.
TEST_F(ShopTest, ListAndPickerFreezeNumberAndName)
{
    run("insert into sp_jmwgxslb (jmbh, nr) values ('sp_sdxx_frm', 'sdmc/001001;sdbh/000801;')");
    Tsp_sdxx_frm list;
    Tsp_sdxxselect_frm picker(nullptr);
    for (qv::DataGrid *g : {list.frame()->DBGridEh1, picker.frame()->DBGridEh1}) {
        EXPECT_EQ(g->frozenColumns(), 2);
        QStringList frozen;
        for (int i = 0; i < 2; ++i)
            frozen << g->column(i)->fieldName();
        // The saved layout names sdmc before sdbh, so the order of the two frozen columns may
        // differ between the grids; sorting checks only which ones are frozen.
        frozen.sort();
        EXPECT_EQ(frozen, (QStringList{"sdbh", "sdmc"}));
    }
}

TEST_F(ShopTest, NumberingSettingsChecks)
{
    struct Case {
        const char *prefix, *width, *message;
    };
    // Ten letters is one more than the prefix may have, and widths 0 and 10 lie just outside the
    // range of 1 to 9. The valid pair comes last, so the row read afterwards can only come from
    // it.
    const Case cases[] = {
        {"MD-", "3", "编号前缀只能是英文或数字!"},    {"店", "3", "编号前缀只能是英文或数字!"},
        {"ABCDEFGHIJ", "3", "编号前缀最多为九位的英文或数字!"}, {"MD", "", "编号流水号位数不能为空!"},
        {"MD", "x", "您输入的不是整数类型的编号流水号位数!"}, {"MD", "0", "编号流水号位数要大于零!"},
        {"MD", "10", "编号流水号位数不能大于9!"},      {"MD", "3", "数据保存成功!"},
    };
    Tsp_sdxxsz_frm d;
    d.FormShow();
    EXPECT_TRUE(d.CheckBox1->isChecked());
    for (const Case &c : cases) {
        rec().clear();
        d.Edit30->setText(QString::fromUtf8(c.prefix));
        d.Edit31->setText(QString::fromUtf8(c.width));
        d.SpeedButton1Click();
        EXPECT_EQ(rec().texts(), QStringList{QString::fromUtf8(c.message)}) << c.prefix << " " << c.width;
    }
    EXPECT_EQ(rows("select sz, mc from sp_szb where gjz = 'sdbh'"), QStringList{"1=MD,3"});
    // Saving must also update the settings held in memory, not just the table.
    EXPECT_EQ(cur_sz.sd_qz, "MD");
    EXPECT_EQ(cur_sz.sd_lshws, 3);
}

TEST_F(ShopTest, QueryByWarehouseListsAndPickerAnswersTimesAsText)
{
    run("insert into sp_sdxxb (sdbh, sdmc, ckmc, sdty, bcmc01, kssj01, jssj01) values"
        " ('S1', '一店', '总仓', 'N', '早班', '08:00', '14:00'), ('S2', '二店', '分仓', 'Y', '', null, null),"
        " ('S3', '三店', '门店仓', 'N', '', null, null)");
    Tsp_sdxxfind_frm find(nullptr);
    // The find window puts its result into the query it is given, here the list's own, so the loop
    // below reads the list.
    find.ADOQuery_gd_temp = &list->frame()->ADOQuery1;
    struct Case {
        const char *warehouse;
        const char *found;
    };
    // Names between slashes find shops of any of these warehouses, names between backslashes find
    // the shops of none of them, and a bare name finds its own. An empty pair of slashes finds
    // nothing rather than everything.
    const Case cases[] = {{"/总仓/分仓/", "S1,S2"}, {"\\总仓\\分仓\\", "S3"}, {"分仓", "S2"}, {"//", ""}};
    for (const Case &c : cases) {
        find.ComboBox120->setCurrentText(QString::fromUtf8(c.warehouse));
        find.SpeedButton1Click();
        QStringList found;
        for (list->frame()->ADOQuery1.first(); !list->frame()->ADOQuery1.eof(); list->frame()->ADOQuery1.next())
            found << list->frame()->ADOQuery1.str("sdbh");
        EXPECT_EQ(found.join(','), QString::fromUtf8(c.found)) << c.warehouse;
    }
    rec().clear();
    // A leading slash without a closing one is refused with a message.
    find.ComboBox120->setCurrentText("/总仓");
    find.SpeedButton1Click();
    EXPECT_EQ(rec().texts(), QStringList{"出库仓库不规范!"});

    Tsp_sdxxselect_frm picker(nullptr);
    picker.FormShow();
    picker.frame()->ADOQuery1.locate("sdbh", {"S1"});
    picker.SpeedButton10Click();
    const auto shop = picker.answer<Tsp_sdxx>();
    ASSERT_TRUE(shop);
    // Unlike the shift picker, this one answers times as text: 08:00 comes back with seconds, and
    // the null start of the second slot as an empty string.
    EXPECT_EQ(QStringList({shop->sdbh, shop->bcmc01, shop->kssj01, shop->jssj01, shop->kssj02}),
              (QStringList{"S1", "早班", "08:00:00", "14:00:00", ""}));
}

} // namespace
