// Points-exchange offers (PJ): the list's state steps as flag updates of the
// stored row, the save's checks in their order, the dated header fields and
// the points, the price codes of new lines, the settings rows, the running
// state against the server's clock, the line import, and the 积分兑换 picker
// of the shipment, return and exchange windows taking whole offers.
#include "sales/sales_fixture.h"
#include "support/flag_step_texts.h"
#include "support/sheets.h"
#include "support/ui.h"

#include "documents/doc_draft.h"
#include "documents/doc_lines.h"
#include "platform/core/settings.h"
#include "platform/dataset/dataset.h"
#include "platform/excel/workbook_reader.h"
#include "sales/points_exchange.h"
#include "sales/sp_jfdhspgl.h"
#include "sales/sp_jfdhspgladd.h"
#include "sales/sp_jfdhspglfind.h"
#include "sales/sp_jfdhspglsz.h"
#include "sales/sp_xschgladd.h"
#include "sales/sp_xshhgladd.h"
#include "sales/sp_xsthgladd.h"
#include "shell/checked_date_edit.h"
#include "shell/option_flags.h"
#include "shell/sp_report_services.h"

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeEdit>
#include <QToolButton>

namespace {

using qvtest::kApprove;
using qvtest::kDelete;
using qvtest::kReverse;
using qvtest::kVoid;

// Tests the points-exchange offers from the list and edit windows to the sales documents that take
// them in. The fixture registers the offers' document family and the 积分兑换 picker, and its offer()
// writes offers in a chosen state straight into the tables. Tests then press the windows' buttons
// or call the save directly, and compare the recorded messages and the stored rows. A derived
// fixture at the end drives the picker from inside sales windows. List window, picker and picker
// registration outlive a single call, so TearDown removes them before the database goes.
class PointsGoods : public SalesDb {
protected:
    void SetUp() override
    {
        // The base set-up comes first because the goods and members are written into the database
        // it prepares.
        SalesDb::SetUp();
        membersAndStock();
        qv::docs::registerFamily(qv::sales::pointsGoodsFamily());
        qv::sales::registerPointsGoodsPicker();
    }
    void TearDown() override
    {
        delete list;
        // The picker stays alive between showings and keeps its list, so one left over would carry
        // this test's offers into the next. Deleting null is harmless when none was made.
        delete sp_jfdhspglselect_frm.data();
        // Registering an empty picker under the same name undoes the registration made in SetUp,
        // so other suites in the program do not see it.
        qv::docs::registerLinePicker(QStringLiteral("积分兑换"), {});
        SalesDb::TearDown();
    }

    QString value(const QString &sql) { return qv::scalar(db(), sql).toString(); }

    /// An offer `djbh` in state `flags` (sfsh sfzf) costing `jf` points over
    /// the period given as SQL expressions (NULL: open), with lines {goods, sl}.
    void offer(const QString &djbh, const QString &flags, const QString &jf, const QString &ksrq, const QString &jsrq,
               const QList<std::pair<const char *, const char *>> &lines)
    {
        // The two dates are pasted into the statement as SQL, so "null" or an expression on
        // clock_timestamp() is evaluated by the server. The other values are bound. The flags "YN"
        // become sfsh Y and sfzf N.
        qv::exec(db(),
                 QStringLiteral("insert into sp_jfdhspb (djbh, sm, ksrq, jsrq, jf, sfsh, sfzf, czybh, czyxm)"
                                " values (:d, '兑换', %1, %2, cast(:jf as numeric), :h, :z, '00000', '管理员')")
                     .arg(ksrq, jsrq),
                 {{"d", djbh}, {"jf", jf}, {"h", flags.left(1)}, {"z", flags.mid(1, 1)}});
        // Name, unit and price are copied from the goods table: 2 of G1 at 3.5 give je 7.00. A
        // goods number that does not exist there selects no row and so adds no line.
        for (const auto &[spbh, sl] : lines)
            qv::exec(db(),
                     QStringLiteral("insert into sp_jfdhspjlb (djbh, spbh, spmc, spdwmc, sl, dj, je, bz)"
                                    " select :d, spbh, spmc, spdwmc, cast(:sl as numeric), spsj,"
                                    " round(cast(:sl as numeric) * spsj, 2), '赠' from sp_spb where spbh = :s"),
                     {{"d", djbh}, {"s", QString::fromLatin1(spbh)}, {"sl", QString::fromLatin1(sl)}});
    }

    // Offers must be written before this call, since tests rely on the new window standing on
    // them. The fixture owns the window; a pointer from an earlier call is dead after the next
    // one.
    Tsp_jfdhspgl_frm *open()
    {
        delete list;
        list = new Tsp_jfdhspgl_frm;
        return list;
    }
    Tsp_jfdhspgl_frm *list = nullptr;
};

// --- the list -------------------------------------------------------------------------------

// Each step on an offer in each state: the messages and the flags stored.
TEST_F(PointsGoods, ListStepsByState)
{
    for (const qvtest::FlagStepCase &c : qvtest::flagStepCases()) {
        SCOPED_TRACE(std::string(c.flags) + " step " + std::to_string(int(c.step)));
        // Each case starts from empty tables and a fresh window, so neither the flags nor the row
        // of the previous step carries over.
        run(QStringLiteral("delete from sp_jfdhspjlb; delete from sp_jfdhspb;"));
        offer(QStringLiteral("PJ2612010001"), QString::fromLatin1(c.flags), QStringLiteral("500"),
              QStringLiteral("null"), QStringLiteral("null"), {{"G1", "2"}});
        EXPECT_EQ(qvtest::runFlagStep(open(), c.step, rec()),
                  qvtest::expectedTexts(c, QStringLiteral("Tsp_jfdhspgladd_frm")));
        // An aggregate over an empty table gives null, which coalesce turns into "-". That is how
        // a deleted offer is told from one with flags.
        EXPECT_EQ(value(QStringLiteral("select coalesce(max(sfsh || sfzf), '-') from sp_jfdhspb")),
                  QString::fromLatin1(c.after));
        if (QString::fromLatin1(c.after) == QLatin1String("-")) {
            // Deleting the offer must take its lines along; orphaned rows would be counted here.
            EXPECT_EQ(value(QStringLiteral("select count(*) from sp_jfdhspjlb")), QStringLiteral("0"));
        }
    }
}

// Reversal clears approver and time; an offer approved at another workstation
// after the list was read refuses 修改 and 删除.
TEST_F(PointsGoods, ReversalClearsTheApproverAndAStaleRowIsRefused)
{
    offer(QStringLiteral("PJ2612010001"), QStringLiteral("NN"), QStringLiteral("500"), QStringLiteral("null"),
          QStringLiteral("null"), {{"G1", "2"}});
    Tsp_jfdhspgl_frm *w = open();
    w->SpeedButton60Click();
    EXPECT_EQ(rows(QStringLiteral("select sfsh, shrbh, shrxm, shrq is not null from sp_jfdhspb")),
              QStringList{QStringLiteral("Y=00000=管理员=true")});
    w->SpeedButton7Click();
    EXPECT_EQ(rows(QStringLiteral("select sfsh, shrbh is null, shrxm is null, shrq is null from sp_jfdhspb")),
              QStringList{QStringLiteral("N=true=true=true")});

    // The change comes through a second connection, so the window still holds the row as
    // unapproved and only a look at the stored row can refuse.
    QSqlDatabase other = openSecond(QStringLiteral("workstation2"));
    qv::exec(other, QStringLiteral("update sp_jfdhspb set sfsh = 'Y', shrxm = '李四'"));
    rec().clear();
    w->SpeedButton3Click();
    w->SpeedButton4Click();
    // Changing is refused at once, while deleting first asks its question and refuses only after
    // the answer. The line count below shows that the refused deletion removed nothing.
    EXPECT_EQ(rec().texts(),
              (QStringList{QStringLiteral("审核过的单据不能修改!"), kDelete, QStringLiteral("审核过的单据不能删除!")}));
    EXPECT_EQ(value(QStringLiteral("select count(*) from sp_jfdhspjlb")), QStringLiteral("1"));
}

// 设计 opens the designer even when the offer's lines cannot be read, and
// says nothing of it.
TEST_F(PointsGoods, DesignOpensThoughTheLinesCannotBeRead)
{
    // The host is a local object that is registered globally, so it has to be unregistered before
    // the test returns. The checks in between are non-fatal for that reason too.
    qv::ReportHost host(nullptr);
    qv::setReportHost(&host);
    offer(QStringLiteral("PJ2612010001"), QStringLiteral("NN"), QStringLiteral("500"), QStringLiteral("null"),
          QStringLiteral("null"), {{"G1", "2"}});
    Tsp_jfdhspgl_frm *w = open();
    // From here a read of the lines fails while the offer's header stays readable. The table gets
    // its name back before the results are checked.
    run(QStringLiteral("alter table sp_jfdhspjlb rename to lines_away"));
    w->last_mx_djbh.clear();
    rec().clear();
    w->N61Click();
    run(QStringLiteral("alter table lines_away rename to sp_jfdhspjlb"));
    EXPECT_EQ(rec().texts(), QStringList());
    EXPECT_EQ(rec().modalClasses, QStringList{QStringLiteral("qv::ReportDesigner")});
    qv::setReportHost(nullptr);
}

// --- the save ---------------------------------------------------------------------------------

// The save's refusals in their order, each on a draft that passes the checks before it.
TEST_F(PointsGoods, SaveChecksInOrder)
{
    // With bt set to Y the description becomes obligatory, which the first case depends on.
    run(QStringLiteral("insert into sp_kdszb (gjz, mc, bt, sz) values ('jfdhspgl_sm', '兑换商品说明', 'Y', '')"));
    const QVariantMap good{{"spbh", "G1"}, {"spmc", "可乐"}, {"spdwmc", "瓶"}, {"sl", "2"}, {"dj", "3.5"}, {"je", "7"}};
    // Copies the good line and changes one value, so that a case differs from a valid draft in
    // just the point it tests.
    auto with = [&good](const QString &key, const QVariant &v) {
        QVariantMap m = good;
        m.insert(key, v);
        return m;
    };
    struct Case {
        QString description, start, end, points;
        QList<QVariantMap> lines;
        QString refusal;
    };
    const QString s = QStringLiteral("2026-12-01T00:00:00"), e = QStringLiteral("2026-12-31T23:59:59");
    // The order of the cases follows the order of the checks. The fourth puts the bad line second,
    // so lines after the first are checked too. Equal start and end are refused, so the end has to
    // be strictly later.
    const QList<Case> cases = {
        {"", s, e, "500", {good}, "兑换商品说明不能为空!"},
        {"冬季", s, e, "500", {with("spbh", "")}, "网格中的商品编号不能为空!"},
        {"冬季", s, e, "500", {with("spdwmc", "")}, "商品编号G1的单位不能为空!"},
        {"冬季", s, e, "500", {good, with("sl", "0")}, "商品编号G1的数量要大于零!"},
        {"冬季", e, s, "500", {good}, "结束日期要大于开始日期"},
        {"冬季", s, s, "500", {good}, "结束日期要大于开始日期"},
        {"冬季", s, e, "", {good}, "所需积分不能为空!"},
        {"冬季", s, e, "abc", {good}, "您输入的不是小数类型的所需积分!"},
        {"冬季", s, e, "0", {good}, "所需积分要大于零!"},
        {"冬季", "", s, "0.001", {good}, "所需积分要大于零!"}, // one ticked date passes; 0.001 rounds to 0
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.refusal.toStdString());
        qv::docs::DocDraft d;
        d.values = {{"Edit99", c.description},
                    {"DateTimePicker1", c.start},
                    {"DateTimePicker3", c.end},
                    {"Edit30", c.points},
                    {"Edit10", ""}};
        d.lines = c.lines;
        // The save returns a refusal when it fails and an empty optional when the offer was
        // stored.
        const std::optional<qv::Refusal> r =
            qv::docs::saveDraft(db(), qv::currentLogin(), qv::sales::pointsGoodsEditConfig(), d, {});
        // Fatal on purpose, since the next line reads through the optional.
        ASSERT_TRUE(r);
        EXPECT_EQ(r->text, c.refusal);
    }
    // None of the refused drafts may have left a header behind.
    EXPECT_EQ(value(QStringLiteral("select count(*) from sp_jfdhspb")), QStringLiteral("0"));

    qv::docs::DocDraft d;
    // An empty end date is stored as null, meaning an open period, and 500.456 points are rounded
    // to 500.46.
    d.values = {
        {"Edit99", "冬季"}, {"DateTimePicker1", s}, {"DateTimePicker3", ""}, {"Edit30", "500.456"}, {"Edit10", "备"}};
    d.lines = {good};
    // A successful save writes the new number into the draft, which the following checks and the
    // later update use.
    ASSERT_FALSE(qv::docs::saveDraft(db(), qv::currentLogin(), qv::sales::pointsGoodsEditConfig(), d, {}));
    EXPECT_TRUE(d.djbh.startsWith(QStringLiteral("PJ"))) << d.djbh.toStdString();
    EXPECT_EQ(d.djbh.size(), 12);
    EXPECT_EQ(rows(QStringLiteral("select sm, to_char(ksrq, 'YYYY-MM-DD HH24:MI:SS'), jsrq is null, trim_scale(jf),"
                                  " sfsh, sfzf, bz from sp_jfdhspb")),
              QStringList{QStringLiteral("冬季=2026-12-01 00:00:00=true=500.46=N=N=备")});

    // an update of an offer approved meanwhile is refused on the locked row
    run(QStringLiteral("update sp_jfdhspb set sfsh = 'Y'"));
    // The same draft is sent again as an update after the stored row was approved behind it, so
    // the refusal cannot come from anything the draft itself holds.
    d.mode = qv::docs::EditMode::Update;
    const std::optional<qv::Refusal> stale =
        qv::docs::saveDraft(db(), qv::currentLogin(), qv::sales::pointsGoodsEditConfig(), d, {});
    ASSERT_TRUE(stale);
    EXPECT_EQ(stale->text, QStringLiteral("此单据已经审核了,不能修改!"));
}

// The edit window: a new offer's period boxes, a save through the window with
// the times, and new lines priced by each price code without a discount.
TEST_F(PointsGoods, EditWindowPeriodsAndPriceCodes)
{
    auto w = addWindow<Tsp_jfdhspgladd_frm>();
    auto *start = dynamic_cast<qv::CheckedDateEdit *>(w->headerWidget(QStringLiteral("ksrq")));
    auto *startTime = w->widget<QTimeEdit>(QStringLiteral("DateTimePicker2"));
    auto *endTime = w->widget<QTimeEdit>(QStringLiteral("DateTimePicker4"));
    // Stops here if a widget is missing or of another class, as both casts and lookups would then
    // give null.
    ASSERT_TRUE(start && startTime && endTime);
    // A new offer has no period: the date is unticked and its time box disabled. The preset times,
    // 0:00:00 and 23:59:59, make ticked dates cover whole days.
    EXPECT_FALSE(start->isChecked());
    EXPECT_FALSE(startTime->isEnabled());
    EXPECT_EQ(startTime->time(), QTime(0, 0, 0));
    EXPECT_EQ(endTime->time(), QTime(23, 59, 59));
    start->setChecked(true);
    EXPECT_TRUE(startTime->isEnabled());
    start->setDate(QDate(2026, 12, 5));
    startTime->setTime(QTime(8, 30, 0));
    w->setHeaderValue(QStringLiteral("jf"), QStringLiteral("300"));
    w->lines()->codeBox()->setText(QStringLiteral("G1"));
    // Adds a line for the goods number typed in the code box, using the configured quantity and
    // price code.
    w->lines()->SpeedButton7Click();
    qv::Dataset *ds = w->lines()->lines();
    ASSERT_EQ(ds->recordCount(), 1);
    EXPECT_EQ(ds->text(QStringLiteral("sl")), QStringLiteral("1")); // the default quantity is 1
    // Offer lines have no discount column at all, so the lookup gives null.
    EXPECT_FALSE(ds->field(QStringLiteral("zk")));
    // a changed goods number refills the line
    ds->edit();
    // Posting the row with another goods number fetches name and price again, so nothing of G1 may
    // remain.
    ds->setValue(QStringLiteral("spbh"), QStringLiteral("G2"));
    ds->post();
    EXPECT_EQ(ds->str(QStringLiteral("spmc")), QStringLiteral("雪碧"));
    EXPECT_EQ(ds->text(QStringLiteral("dj")), QStringLiteral("2.50"));
    w->SpeedButton2Click();
    // Date box and time box end up in one ksrq value. The end was never ticked, so jsrq stays null
    // although its time box shows 23:59:59.
    EXPECT_EQ(rows(QStringLiteral("select to_char(ksrq, 'YYYY-MM-DD HH24:MI:SS'), jsrq is null, trim_scale(jf)"
                                  " from sp_jfdhspb")),
              QStringList{QStringLiteral("2026-12-05 08:30:00=true=300")})
        << rec().texts().join('|').toStdString();
    EXPECT_EQ(rows(QStringLiteral("select spbh, trim_scale(sl), trim_scale(dj), trim_scale(je) from sp_jfdhspjlb")),
              QStringList{QStringLiteral("G2=1=2.5=2.5")});

    // G1: cost 2.1, purchase 2.6, retail 3.5 (no quoted, lowest or wholesale price)
    const std::pair<const char *, const char *> codes[] = {{"1", "2.10"}, {"2", "2.60"}, {"3", "0.00"}, {"4", "0.00"},
                                                           {"5", "0.00"}, {"6", "3.50"}, {"7", "0.00"}};
    // A code whose price the goods lack gives 0.00, not a fallback to another price. The quantity
    // setting is 3 here, so code 1 gives a line amount of 3 * 2.10 = 6.30.
    for (const auto &[code, price] : codes) {
        SCOPED_TRACE(code);
        run(QStringLiteral("delete from sp_kdszb; insert into sp_kdszb (gjz, mc, bt, sz) values"
                           " ('jfdhspgl_dj', '单价', 'N', '%1'), ('jfdhspgl_sl', '数量', 'N', '3')")
                .arg(QLatin1String(code)));
        // The window is made after the settings were written, one per code, so that each new line
        // is priced under the code just stored.
        auto n = addWindow<Tsp_jfdhspgladd_frm>();
        n->lines()->codeBox()->setText(QStringLiteral("G1"));
        n->lines()->SpeedButton7Click();
        qv::Dataset *l = n->lines()->lines();
        ASSERT_EQ(l->recordCount(), 1);
        EXPECT_EQ(l->text(QStringLiteral("dj")), QString::fromLatin1(price));
        // The comparison allows for the last binary digits, since 3 * 2.1 is not exactly 6.3 in
        // floating point.
        EXPECT_DOUBLE_EQ(l->num(QStringLiteral("je")), 3 * QString::fromLatin1(price).toDouble());
    }
}

// --- settings and query ---------------------------------------------------------------------

TEST_F(PointsGoods, SettingsRowsAndTheQuantity)
{
    // Each call uses a new settings window and returns the messages it caused, joined with a bar,
    // so one string tells whether the values were accepted.
    auto save = [this](const QString &quantity, bool required) {
        rec().clear();
        auto s = std::make_unique<Tsp_jfdhspglsz_frm>();
        s->show();
        s->lineEdit(QStringLiteral("Edit92"))->setText(quantity);
        s->checkBox(QStringLiteral("CheckBox1"))->setChecked(required);
        s->SpeedButton1Click();
        return rec().texts().join(QLatin1Char('|'));
    };
    EXPECT_EQ(save(QStringLiteral("1"), false), QStringLiteral("数据保存成功!"));
    // Values equal to the defaults leave no row in the table, so a missing row has to be read as
    // quantity 1 and description not required.
    EXPECT_EQ(value(QStringLiteral("select count(*) from sp_kdszb")), QStringLiteral("0"));
    for (const char *refused : {"0", "-1"})
        EXPECT_EQ(save(QString::fromLatin1(refused), false), QStringLiteral("数量要大于零!"));
    EXPECT_EQ(save(QStringLiteral("2000000"), false), QStringLiteral("输入的数量太大了!"));
    EXPECT_EQ(save(QStringLiteral("2"), true), QStringLiteral("数据保存成功!"));
    // The two settings use different columns: the quantity is kept in sz, while the required mark
    // is kept in bt with sz left empty.
    EXPECT_EQ(rows(QStringLiteral("select gjz, bt, sz from sp_kdszb order by gjz")),
              (QStringList{QStringLiteral("jfdhspgl_sl=N=2"), QStringLiteral("jfdhspgl_sm=Y=")}));
    // Going back to the defaults also removes the two rows stored just before.
    EXPECT_EQ(save(QString(), false), QStringLiteral("数据保存成功!")); // empty: the default 1
    EXPECT_EQ(value(QStringLiteral("select count(*) from sp_kdszb")), QStringLiteral("0"));
}

// The running-state group against the server's clock, and the picker's
// query which lists only running offers whatever its boxes say.
TEST_F(PointsGoods, RunningStatesByTheServerClock)
{
    // These are SQL texts evaluated by the server when the offer is inserted. The two-day distance
    // keeps the states fixed however long the test runs.
    const QString past = QStringLiteral("clock_timestamp() - interval '2 days'");
    const QString soon = QStringLiteral("clock_timestamp() + interval '2 days'");
    const QString null = QStringLiteral("null");
    offer("PJ01", "YN", "1", null, null, {{"G1", "1"}}); // running, no dates
    offer("PJ02", "YN", "1", past, soon, {{"G1", "1"}}); // running
    offer("PJ03", "YN", "1", null, past, {{"G1", "1"}}); // expired
    offer("PJ04", "YN", "1", soon, null, {{"G1", "1"}}); // not started
    offer("PJ05", "NN", "1", null, null, {{"G1", "1"}}); // saved
    offer("PJ06", "YY", "1", null, null, {{"G1", "1"}}); // void
    QStringList listed;
    // The query windows hand their SQL and parameters to this callback instead of filling a list.
    // It runs them and keeps the offer numbers, sorted so that the query's own order does not
    // matter.
    auto capture = [&](const QString &sql, const QVariantMap &params) {
        listed.clear();
        QSqlQuery q = qv::exec(db(), sql, params);
        while (q.next())
            listed << q.value(QStringLiteral("djbh")).toString();
        listed.sort();
    };
    Tsp_jfdhspglfind_frm find(capture);
    // Button 0 applies no state and lists even the saved and void offers. PJ05 and PJ06 appear
    // under no other button, because an offer has to be approved and not void to count as running,
    // expired or not started.
    const std::pair<int, QStringList> states[] = {
        {0, {"PJ01", "PJ02", "PJ03", "PJ04", "PJ05", "PJ06"}},
        {1, {"PJ01", "PJ02"}},
        {2, {"PJ03"}},
        {3, {"PJ04"}},
    };
    for (const auto &[button, expected] : states) {
        find.runningButton(button)->setChecked(true);
        ASSERT_TRUE(find.SpeedButton1Click());
        EXPECT_EQ(listed, expected) << button;
    }
    Tsp_jfdhspglselectfind_frm pickerFind(capture);
    ASSERT_TRUE(pickerFind.SpeedButton1Click());
    EXPECT_EQ(listed, (QStringList{"PJ01", "PJ02"}));
    // PJ03 exists but has expired. Asking for it by number still gives nothing, so the typed
    // condition narrows the running offers and does not replace that rule.
    pickerFind.lineEdit(QStringLiteral("Edit1"))->setText(QStringLiteral("PJ03"));
    ASSERT_TRUE(pickerFind.SpeedButton1Click());
    EXPECT_TRUE(listed.isEmpty());
}

// --- import ---------------------------------------------------------------------------------

TEST_F(PointsGoods, ImportRows)
{
    QTemporaryDir dir;
    const QStringList titles{"商品编号", "商品名称", "单位", "数量", "原价", "备注", "条码"};
    // A second goods with the name 可乐 makes the lookup by name ambiguous. The last case expects
    // G1, not G3.
    run(QStringLiteral("insert into sp_spb (spbh, spmc, spdwmc, spsj, spty) values ('G3', '可乐', '罐', 9, 'N')"));
    struct Case {
        const char *name;
        QStringList titles;
        QList<QStringList> rows;
        bool byName;
        QString message;
        QStringList lines; // spbh=sl=dj
    };
    // Row numbers in messages count the title row, so the second data row is row 3. In that case
    // the valid first row is not added either: a bad row keeps the whole sheet out. The 记录数 row at
    // the end is skipped instead of being read as goods, an empty quantity becomes 1 and an empty
    // price 0.
    const QList<Case> cases = {
        {"no barcode title", titles.mid(0, 6), {{"G1", "", "", "1", "", "", ""}}, false, "Excel的列不规范!", {}},
        {"quantity not a number",
         titles,
         {{"G1", "", "", "2", "3", "", ""}, {"G2", "", "", "x", "", "", ""}},
         false,
         "Excel表的第3行:数量不是小数类型!",
         {}},
        {"default quantity and the count row",
         titles,
         {{"G1", "", "", "", "4", "", ""}, {"记录数", "", "", "", "", "", ""}},
         false,
         "数据导入成功!",
         {"G1=1=4"}},
        {"by name the first goods", titles, {{"", "可乐", "", "2", "", "", ""}}, true, "数据导入成功!", {"G1=2=0"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case is read from a book by the tests' own writer and, where available, from one
        // written by xlwt. Both must give the same message and lines.
        for (const bool xls : {false, true}) {
            const QString path = xls ? qvtest::writeXls(dir.filePath(QStringLiteral("a.xls")), c.titles, c.rows)
                                     : qvtest::writeBook(dir.filePath(QStringLiteral("a.xls")), c.titles, c.rows);
            if (path.isEmpty())
                continue; // no python3-xlwt here
            auto w = addWindow<Tsp_jfdhspgladd_frm>();
            rec().clear();
            auto *dlg = new Tsp_djdr_jfdhsp_frm(w.get());
            dlg->setTarget(w->lines()->pickTarget(2));
            dlg->Edit20->setText(path);
            // Chooses matching by goods name; left unticked, rows are matched by goods number.
            dlg->RadioButton2->setChecked(c.byName);
            dlg->CheckBox2->setChecked(true);
            dlg->SpeedButton1Click();
            EXPECT_EQ(rec().texts(), QStringList{c.message});
            QStringList got;
            qv::Dataset *ds = w->lines()->lines();
            for (int i = 0; i < ds->recordCount(); ++i) {
                ds->moveTo(i);
                // Numbers are turned into text without trailing zeros, so a quantity of 1 reads
                // "1" whatever number of decimals the column shows.
                got << ds->str("spbh") + "=" + QString::number(ds->num("sl")) + "=" + QString::number(ds->num("dj"));
            }
            EXPECT_EQ(got, c.lines) << (xls ? "xlwt" : "own writer");
            // The dialog is a child of the edit window, so it is removed before that window is
            // destroyed at the end of the pass.
            delete dlg;
        }
    }
}

// The shipped template (an .xls) carries the seven titles with 原价, and
// importing it as it is (the title row only) adds nothing and says nothing.
TEST_F(PointsGoods, ShippedTemplate)
{
    const QString path = QStringLiteral(QV_SOURCE_DIR) + QStringLiteral("/program/files/excel/积分兑换商品.xls");
    QString error;
    const qv::Sheet sheet = qv::Workbook::open(path, &error).sheet(0, &error);
    ASSERT_FALSE(sheet.isNull()) << error.toStdString();
    QStringList titles;
    for (int c = 0; c < sheet.columnCount(); ++c)
        titles << sheet.cellText(0, c);
    // Compares the order of the titles as well as their wording, using the same list the import
    // dialog works with, so template and import cannot drift apart.
    EXPECT_EQ(titles, qv::docs::DocImportDialog::columnTitles(false, QStringLiteral("原价")));
    auto w = addWindow<Tsp_jfdhspgladd_frm>();
    rec().clear();
    // Declared after its parent window and therefore destroyed first. The other way round the
    // parent would try to delete an object that lives on the stack.
    Tsp_djdr_jfdhsp_frm dlg(w.get());
    dlg.setTarget(w->lines()->pickTarget(2));
    dlg.Edit20->setText(path);
    dlg.SpeedButton1Click();
    // Not even the success message is shown when the sheet has no data rows.
    EXPECT_EQ(rec().texts(), QStringList{});
    EXPECT_EQ(w->lines()->lines()->recordCount(), 0);
}

// --- the picker of the sales documents ------------------------------------------------------

class PointsPicker : public PointsGoods {
protected:
    /// Takes offer `djbh` `count` times into `window` through 积分兑换
    /// (`item`); returns the messages shown.
    QStringList take(qv::docs::DocEditWindow &window, const char *item, const QString &djbh, const QString &count,
                     bool continuous = true)
    {
        QTest::qWait(2); // each take has its own stamp, to the millisecond
        rec().clear();
        // This handler is entered twice in one take: first for the picker, then, from inside the
        // click on 选中, for the count prompt that opens on top of it. The inner call types the
        // count and confirms.
        rec().onModal = [&](QDialog *d) {
            if (auto *prompt = qobject_cast<Tsp_jfdhspglselect_sl_frm *>(d)) {
                prompt->Edit1->setText(count);
                prompt->SpeedButton1Click();
                return 0;
            }
            auto *picker = qobject_cast<Tsp_jfdhspglselect_frm *>(d);
            if (!picker)
                return 0;
            EXPECT_EQ(picker->target(), &window);
            picker->CheckBox1->setChecked(continuous);
            // An offer missing from the list is reported through an ordinary message, so the
            // caller sees "not listed" in the returned texts instead of a take that silently did
            // nothing.
            if (picker->ADOQuery1.locate(QStringLiteral("djbh"), {djbh}))
                picker->findChild<QToolButton *>(QStringLiteral("SpeedButton2"))->click(); // 选中
            else
                qv::showInfo(QStringLiteral("not listed"), picker);
            return 0;
        };
        QAction *a = window.lines()->sourceMenu()->findChild<QAction *>(QString::fromLatin1(item));
        EXPECT_TRUE(a && a->isEnabled()) << item;
        if (a)
            a->trigger();
        // The handler refers to this call's arguments, so it must not stay installed after the
        // function returns.
        rec().onModal = nullptr;
        return rec().texts();
    }
    // Gives goods, quantity, price, zk, jf, xslb and yddh of each line, joined with "=". It walks
    // the dataset and leaves its cursor on the last line.
    static QStringList linesOf(qv::docs::DocEditWindow &w)
    {
        QStringList out;
        qv::Dataset *ds = w.lines()->lines();
        for (int i = 0; i < ds->recordCount(); ++i) {
            ds->moveTo(i);
            out << QStringList{ds->str("spbh"),
                               ds->text("sl"),
                               QString::number(ds->num("dj")),
                               QString::number(ds->num("zk")),
                               QString::number(ds->num("jf")),
                               ds->str("xslb"),
                               ds->str("yddh")}
                       .join('=');
        }
        return out;
    }
};

// An offer of three lines for 500 points taken twice into each of the three
// windows; the count's sign rule follows the window; two takes, two stamps.
TEST_F(PointsPicker, TakesWholeOffersIntoTheThreeWindows)
{
    offer("PJ2612010001", "YN", "500", "null", "null", {{"G1", "1"}, {"G2", "2"}, {"G1", "3"}});
    // Taking the offer twice doubles each quantity. The points, 500 * 2 = 1000, stand on the first
    // line only, so the document's sum stays right. Both G1 lines remain separate, the price is 0,
    // and yddh names the offer.
    const QStringList doubled{"G1=2=0=1=1000=3=PJ2612010001", "G2=4=0=1=0=3=PJ2612010001", "G1=6=0=1=0=3=PJ2612010001"};
    struct Case {
        const char *window;
        std::function<std::unique_ptr<qv::docs::DocEditWindow>()> make;
        const char *item;
        bool negative;
    };
    // The object name of the menu item differs between the windows, and only the shipment window
    // accepts a negative count.
    const Case cases[] = {
        {"shipment", [this] { return addWindow<Tsp_xschgladd_frm>(); }, "N5", true},
        {"return", [this] { return addWindow<Tsp_xsthgladd_frm>(); }, "N4", false},
        {"exchange", [this] { return addWindow<Tsp_xshhgladd_frm>(); }, "N4", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.window);
        auto w = c.make();
        EXPECT_TRUE(take(*w, c.item, "PJ2612010001", "2").isEmpty());
        EXPECT_EQ(linesOf(*w), doubled);
        qv::Dataset *ds = w->lines()->lines();
        QSet<QString> stamps;
        for (int i = 0; i < ds->recordCount(); ++i) {
            ds->moveTo(i);
            stamps << ds->str("str_time");
        }
        // All lines of one take share one stamp, which marks them as belonging together.
        EXPECT_EQ(stamps.size(), 1);
        // Seventeen characters hold a date and time to the millisecond: 8 for the date, 6 for the
        // time and 3 for the fraction.
        EXPECT_EQ((*stamps.begin()).size(), 17);
        // the prompt's rules: a decimal refused, 0 accepted, a negative count by the window
        EXPECT_EQ(take(*w, c.item, "PJ2612010001", "1.5"), QStringList{"您输入的不是整数类型的数量!"});
        EXPECT_TRUE(take(*w, c.item, "PJ2612010001", "0").isEmpty());
        // Three lines from the first take and three from the take with count 0. The refused 1.5
        // added none.
        EXPECT_EQ(ds->recordCount(), 6);
        const QStringList negative = take(*w, c.item, "PJ2612010001", "-2");
        if (c.negative) {
            EXPECT_TRUE(negative.isEmpty()) << negative.join('|').toStdString();
            ds->last();
            // The offer's last line has 3, times -2.
            EXPECT_EQ(ds->text("sl"), QStringLiteral("-6"));
        } else {
            EXPECT_EQ(negative, QStringList{"数量不能小于零!"});
        }
        stamps.clear();
        for (int i = 0; i < ds->recordCount(); ++i) {
            ds->moveTo(i);
            stamps << ds->str("str_time");
        }
        // The takes with 2 and 0 give two stamps; the accepted -2 adds a third in the shipment
        // window only.
        EXPECT_EQ(stamps.size(), c.negative ? 3 : 2);
    }
}

// Only running offers are listed; 连续选择 is kept in RedEZ.ini and unticked
// closes the picker after one take.
TEST_F(PointsPicker, ListsRunningOffersAndKeepsContinuousChoice)
{
    // PJ01 ended a minute ago, PJ02 is not approved, and PJ03 began a minute ago with no end, so
    // PJ03 alone is running.
    offer("PJ01", "YN", "10", "null", "clock_timestamp() - interval '1 minute'", {{"G1", "1"}});
    offer("PJ02", "NN", "10", "null", "null", {{"G1", "1"}});
    offer("PJ03", "YN", "10", "clock_timestamp() - interval '1 minute'", "null", {{"G1", "1"}});
    auto w = addWindow<Tsp_xschgladd_frm>();
    for (const char *hidden : {"PJ01", "PJ02"})
        EXPECT_EQ(take(*w, "N5", hidden, "1"), QStringList{"not listed"}) << hidden;
    EXPECT_TRUE(take(*w, "N5", "PJ03", "1", false).isEmpty());
    // Closing only hides the picker; the object is still there and its result can be read.
    ASSERT_TRUE(sp_jfdhspglselect_frm);
    EXPECT_EQ(sp_jfdhspglselect_frm->result(), int(QDialog::Accepted)); // closed after the take
    // Setting a check box from code does not emit its click, so the handler that stores the choice
    // is called directly.
    sp_jfdhspglselect_frm->CheckBox1Click();
    // A new picker has to read the choice from the file, whereas the old one would simply still
    // have it.
    delete sp_jfdhspglselect_frm.data();
    auto again = std::make_unique<Tsp_jfdhspglselect_frm>();
    EXPECT_FALSE(again->CheckBox1->isChecked()); // unticked survives a restart
    again->CheckBox1->setChecked(true);
    again->CheckBox1Click();
    EXPECT_EQ(qv::readOptionFlag(QStringLiteral("jfdhspgl"), QStringLiteral("bs")), true);
    // A button passes if it is absent or if it exists but is hidden.
    for (const char *hidden : {"SpeedButton66", "SpeedButton55", "SpeedButton10", "SpeedButton60", "SpeedButton12"})
        EXPECT_TRUE(!again->findChild<QWidget *>(hidden) || again->findChild<QWidget *>(hidden)->isHidden()) << hidden;
    // one 选中 button, SpeedButton2, and no 选中全部
    const QList<QToolButton *> takes = again->findChildren<QToolButton *>(QStringLiteral("SpeedButton2"));
    ASSERT_EQ(takes.size(), 1);
    EXPECT_EQ(takes[0]->text(), QStringLiteral("选中&S"));
    EXPECT_FALSE(takes[0]->isHidden());
    // 全部 that cannot read the offers says so in its own words
    run(QStringLiteral("alter table sp_jfdhspb rename to sp_jfdhspb_gone"));
    rec().clear();
    again->SpeedButton1Click();
    EXPECT_EQ(rec().texts(), QStringList{"查询时出现错误!"});
}

// The picker reads the offers at its first showing and keeps its list, its
// filter and its row for later ones, with the cursor in the offers; a list
// that cannot be read says "启动时出现错误!".
TEST_F(PointsPicker, LaterShowingsKeepTheListAndItsRow)
{
    offer("PJ01", "YN", "10", "null", "null", {{"G1", "1"}});
    offer("PJ02", "YN", "10", "null", "null", {{"G2", "1"}});
    auto w = addWindow<Tsp_xschgladd_frm>();
    struct Seen {
        QStringList listed;
        QString current;
        bool gridFocused = false;
    };
    // Opens the picker through the menu and records what it shows before `act` may change
    // anything, so the result describes the state the picker came up in.
    auto show = [&](const std::function<void(Tsp_jfdhspglselect_frm &)> &act) {
        Seen seen;
        rec().onModal = [&](QDialog *d) {
            auto *picker = qobject_cast<Tsp_jfdhspglselect_frm *>(d);
            if (!picker)
                return 0;
            qv::Dataset &rows = picker->ADOQuery1;
            // When the offers could not be read the dataset may be closed, so its row is asked for
            // only if it is open and not empty.
            seen.current = rows.isOpen() && !rows.isEmpty() ? rows.str("djbh") : QString();
            // Reads by row index and leaves the cursor alone, since the row that is kept between
            // showings is what the test checks.
            for (int i = 0; rows.isOpen() && i < rows.recordCount(); ++i)
                seen.listed << rows.valueAt(i, rows.fieldIndex("djbh")).toString();
            seen.gridFocused = picker->focusWidget() == picker->DBGridEh1;
            if (act)
                act(*picker);
            return 0;
        };
        w->lines()->sourceMenu()->findChild<QAction *>(QStringLiteral("N5"))->trigger();
        rec().onModal = nullptr;
        return seen;
    };
    // The cursor is moved to PJ01, which is not the first row listed. A picker that jumped back to
    // the top would show PJ02 next time.
    const Seen first = show([](Tsp_jfdhspglselect_frm &p) { p.ADOQuery1.locate("djbh", {"PJ01"}); });
    EXPECT_EQ(first.listed, (QStringList{"PJ02", "PJ01"}));
    EXPECT_TRUE(first.gridFocused);
    // A running offer added between the showings. It would be listed if the picker read its offers
    // again.
    offer("PJ03", "YN", "10", "null", "null", {{"G1", "1"}});
    const Seen later = show({});
    EXPECT_EQ(later.listed, (QStringList{"PJ02", "PJ01"})) << "not read again";
    EXPECT_EQ(later.current, QStringLiteral("PJ01"));
    EXPECT_TRUE(later.gridFocused);

    // a picker made afresh whose offers cannot be read when it is shown
    delete sp_jfdhspglselect_frm.data();
    // Assigned to the shared pointer, so that the menu action shows this picker. The table can be
    // renamed after it is made because the offers are read at the first showing, not on
    // construction.
    sp_jfdhspglselect_frm = new Tsp_jfdhspglselect_frm;
    run(QStringLiteral("alter table sp_jfdhspb rename to sp_jfdhspb_gone"));
    rec().clear();
    const Seen failed = show({});
    run(QStringLiteral("alter table sp_jfdhspb_gone rename to sp_jfdhspb"));
    EXPECT_EQ(rec().texts(), QStringList{"启动时出现错误!"});
    EXPECT_TRUE(failed.listed.isEmpty());
}

// The count prompt's rule as a table.
TEST(PointsCount, Rule)
{
    struct Case {
        const char *typed;
        bool negativeAllowed;
        const char *refusal;
        int count;
    };
    // A row with a refusal has a count of 0 only as a filler; the loop compares the count just for
    // accepted input.
    const Case cases[] = {
        {"", true, "数量不能为空!", 0},
        {"2", false, "", 2},
        {"-2", true, "", -2},
        {"-2", false, "数量不能小于零!", 0},
        {"1.5", true, "您输入的不是整数类型的数量!", 0},
        {"0", false, "", 0},
        {"abc", false, "您输入的不是整数类型的数量!", 0},
    };
    for (const Case &c : cases) {
        // Starts at a value no case expects, so an accepted "0" proves that the function really
        // wrote the count.
        int count = 99;
        EXPECT_EQ(qv::sales::exchangeCountRefusal(QString::fromUtf8(c.typed), c.negativeAllowed, count),
                  QString::fromUtf8(c.refusal))
            << c.typed;
        if (!*c.refusal)
            EXPECT_EQ(count, c.count) << c.typed;
    }
}

} // namespace
