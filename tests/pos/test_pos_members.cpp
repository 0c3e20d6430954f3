// The member windows of the back office: the rights of each list, the query
// dialogs' conditions, the points adjustments and recharges, and the batch
// delete of the histories.
#include "registers/registers_fixture.h"

#include "partners/sp_wldw.h"
#include "pos/member_entry.h"
#include "pos/member_history_delete.h"
#include "pos/member_lists.h"
#include "pos/member_queries.h"
#include "registers/sp_wldwfl.h"
#include "shell/checked_date_edit.h"
#include "shell/cur_sz.h"
#include "shell/cur_user.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QKeySequence>
#include <QHash>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QToolButton>

#include <functional>
#include <memory>

namespace {

using qv::RegisterTool;

// Runs the member windows against a real database: list windows are made directly, their frames'
// handlers are called, and the results are read from the frame's dataset, the recorded messages
// and the tables. Rights and switches come from the globals cur_user and cur_sz, so a test sets
// them before it makes a window. Entry dialogs work on the dataset of an open journal window,
// which therefore has to outlive them. Modal dialogs and questions are answered through rec().
class MemberTest : public RegisterTest {
protected:
    void SetUp() override
    {
        RegisterTest::SetUp();
        // A sub-category's code begins with its parent's: 000000010001 lies under 00000001, while
        // 00000002 is a separate branch.
        run("insert into sp_wldwflb (flbh, flmc) values ('00000001', '零售'), ('000000010001', '零售一组'), "
            "('00000002', '批发')");
        // C0400 and C0900 get no row in the two account tables below. C0900 is also marked
        // disabled with ty = 'Y'.
        run("insert into sp_wldwb (wldwbh, wldwmc, hykh, hydj, bbmc, flbh, flmc, zk, ty) values "
            "('C0012', '甲店', 'K1', '金卡', 'USD', '00000001', '零售', 0.9, 'N'), "
            "('1200', '乙店', 'K2', '银卡', 'RMB', '000000010001', '零售一组', 0.5, 'N'), "
            "('C0300', '丙店', 'K3', '金卡', 'RMB', '00000002', '批发', 0.95, 'N'), "
            "('C0400', '无账户', 'K4', '金卡', 'RMB', '00000001', '零售', 0.8, 'N'), "
            "('C0900', '停用店', 'K9', '银卡', 'RMB', '00000001', '零售', 1, 'Y')");
        run("insert into sp_wldw_jfb (wldwbh, kyjf) values ('C0012', 10), ('1200', 55), ('C0300', 200)");
        run("insert into sp_wldw_hysyjeb (wldwbh, hysyje) values ('C0012', 30), ('1200', 75.5), ('C0300', 500)");
    }
    /// The visible tools of a list window, by object name, in the frame's order.
    static QStringList visibleTools(qv::RegisterListWindow &w)
    {
        QStringList out;
        // Walks the enum values as a contiguous range, so expected lists follow the order of
        // RegisterTool. A value without a tool fails both casts and is skipped.
        for (int t = int(RegisterTool::Latest); t <= int(RegisterTool::Close); ++t) {
            QObject *o = w.frame()->tool(RegisterTool(t));
            // The windows are not shown in these tests, so isVisible would be false for every
            // button. isVisibleTo asks whether the button would appear if the window did.
            if (auto *b = qobject_cast<QWidget *>(o); b && b->isVisibleTo(&w))
                out << b->objectName();
            else if (auto *a = qobject_cast<QAction *>(o); a && a->isVisible())
                out << a->objectName();
        }
        return out;
    }
    // Returns one field of all rows in dataset order, so comparisons check the sorting too. A null
    // value becomes an empty string.
    static QStringList column(qv::Dataset &ds, const char *field)
    {
        QStringList out;
        const int f = ds.fieldIndex(QString::fromLatin1(field));
        for (int r = 0; r < ds.recordCount(); ++r)
            out << ds.valueAt(r, f).toString();
        return out;
    }
    // Prepares an entry dialog the way a list window would: the mode and the journal's dataset are
    // set before FormShow, which is called last. The dialog gets a plain pointer to the dataset,
    // while ownership of the dialog passes through to the caller.
    std::unique_ptr<qv::MemberEntryDialog> entry(std::unique_ptr<qv::MemberEntryDialog> w, qv::Dataset &journal,
                                                 const QString &lx = QStringLiteral("add"))
    {
        w->lx = lx;
        w->ADOQuery_gd_temp = &journal;
        w->FormShow();
        return w;
    }
};

using WindowMaker = std::function<std::unique_ptr<qv::RegisterListWindow>()>;
// Delays construction until the case runs, so that the window is made under the rights or switches
// set just before.
template <class W> WindowMaker maker()
{
    return [] { return std::unique_ptr<qv::RegisterListWindow>(new W); };
}

TEST_F(MemberTest, RightsShowTheButtonsAndPrintItemsOfEachWindow)
{
    // An ordinary operator, for whom the rights string counts. Operator 00000, used at the end, is
    // shown the tools without it.
    cur_user.czybh = QStringLiteral("00001");
    // A rights string is a run of entries that each end in a slash, with a different prefix per
    // window. For example, 05b2f1k1z_2/ brings SpeedButton1, SpeedButton5 and SpeedButton82 to
    // jfgl. Object names do not identify a tool across windows: SpeedButton5 follows SpeedButton1
    // there but stands last in the histories. The help button and the last button appear even with
    // no rights.
    const struct {
        const char *window;
        WindowMaker make;
        const char *rights;
        QStringList shown;
    } cases[] = {
        {"jfgl", maker<Tsp_jfgl_frm>(), "", {"SpeedButton_help", "SpeedButton7"}},
        {"jfgl",
         maker<Tsp_jfgl_frm>(),
         "05b2f1k1z_2/",
         {"SpeedButton1", "SpeedButton5", "SpeedButton82", "SpeedButton_help", "SpeedButton7"}},
        {"jfgl",
         maker<Tsp_jfgl_frm>(),
         "05b2f1k3z_2/05b2f1k5z_2/",
         {"SpeedButton6", "N61", "N611", "SpeedButton12", "SpeedButton_help", "SpeedButton7"}},
        {"khyegl",
         maker<Tsp_khyegl_frm>(),
         "05b1f2k2z_2/05b1f2k5z_2/",
         {"SpeedButton6", "N60", "SpeedButton_wgl", "SpeedButton_help", "SpeedButton7"}},
        {"jftz", maker<Tsp_jftz_frm>(), "05b2f2k1z_2/", {"SpeedButton2", "SpeedButton_help", "SpeedButton7"}},
        {"jftz",
         maker<Tsp_jftz_frm>(),
         "05b2f2k2z_2/05b2f2k5z_2/",
         {"SpeedButton66", "SpeedButton1", "SpeedButton5", "SpeedButton82", "SpeedButton78", "SpeedButton_help",
          "SpeedButton7"}},
        {"khcz",
         maker<Tsp_khcz_frm>(),
         "05b1f1k4z_2/05b1f1k6z_2/",
         {"SpeedButton6", "N61", "N611", "SpeedButton_wgl", "SpeedButton_help", "SpeedButton7"}},
        {"jflsls",
         maker<Tsp_jflsls_frm>(),
         "05b2f3k1z_2/05b2f3k5z_2/",
         {"SpeedButton1", "SpeedButton18", "SpeedButton_help", "SpeedButton5"}},
        {"khczyxflslsb",
         maker<Tsp_khczyxflslsb_frm>(),
         "05b1f3k2z_2/05b1f3k4z_2/05b1f3k6z_2/",
         {"SpeedButton2", "N60", "SpeedButton78", "SpeedButton_wgl", "SpeedButton_help", "SpeedButton5"}},
    };
    for (const auto &c : cases) {
        // Has to precede make(), since the tools are checked right after construction.
        cur_user.czyqx = QString::fromLatin1(c.rights);
        std::unique_ptr<qv::RegisterListWindow> w = c.make();
        EXPECT_EQ(visibleTools(*w), c.shown) << c.window << " " << c.rights;
        // the account lists search without any right; journals and histories have no search panel
        const bool account = QByteArray(c.window) == "jfgl" || QByteArray(c.window) == "khyegl";
        EXPECT_EQ(w->frame()->Edit1->isVisibleTo(w.get()), account) << c.window;
        // a double click opens 查看 only where it is shown
        rec().clear();
        w->frame()->SpeedButton1Click();
        // Windows without rows have nothing to double-click. This matters for jftz, which shows
        // SpeedButton82 although the fixture inserts no adjustments.
        if (w->frame()->ADOQuery1.recordCount() > 0) {
            w->frame()->DBGridEh1->doubleClickedRow(0);
            EXPECT_EQ(rec().modalClasses.size(), c.shown.contains("SpeedButton82") ? 1 : 0) << c.window << c.rights;
        }
    }
    // the administrator sees every offered tool of a history, none of the left-out ones
    cur_user.czybh = QStringLiteral("00000");
    // czyqx still holds the rights of the last case, which belong to another window, so what shows
    // here depends on the operator code alone.
    Tsp_jflsls_frm history;
    EXPECT_EQ(visibleTools(history),
              (QStringList{"SpeedButton1", "SpeedButton2", "N60", "N61", "N611", "SpeedButton78", "SpeedButton_wgl",
                           "SpeedButton18", "SpeedButton_help", "SpeedButton5"}));
    EXPECT_EQ(history.frame()->ADOQuery1.recordCount(), 0); // opens empty
}

TEST_F(MemberTest, AccountListsJoinTheirAccountsAndQuickSearchBindsTheText)
{
    Tsp_jfgl_frm points;
    qv::RegisterBrowser *b = points.frame();
    // C0400 and C0900 are missing because they have no points row.
    EXPECT_EQ(column(b->ADOQuery1, "wldwbh"), (QStringList{"C0300", "1200", "C0012"}));
    // "12" lies at the start of 1200 and at the end of C0012, so the search has to match anywhere
    // in the code.
    b->Edit1->setText("12");
    b->SpeedButton20Click();
    EXPECT_EQ(column(b->ADOQuery1, "wldwbh"), (QStringList{"1200", "C0012"}));
    // Emptied so that the name is the sole condition. It matches C0400, which exists as a partner
    // but has no account.
    b->Edit1->clear();
    b->Edit2->setText("无账户");
    b->SpeedButton20Click();
    EXPECT_TRUE(column(b->ADOQuery1, "wldwbh").isEmpty());

    // the currency column follows the switch
    for (int bbmc : {1, 0}) {
        // Set before the window is made, and a new window is made for each value.
        cur_sz.bbmc = bbmc;
        Tsp_khyegl_frm balances;
        EXPECT_EQ(balances.frame()->DBGridEh1->columnByField("bbmc")->isVisible(), bbmc == 1);
        EXPECT_EQ(column(balances.frame()->ADOQuery1, "hysyje"), (QStringList{"500", "75.5", "30"}));
    }
}

TEST_F(MemberTest, QueryDialogsBindTheirConditions)
{
    // The dates fall on the 5th at 23:59, the 6th at 00:00 and the 3rd of the current month, so a
    // to date of the 5th has to separate two rows one minute apart. Two of the remarks hold 活动
    // followed by at least one more character.
    run("insert into sp_wldw_jftzb (wldwbh, wldwmc, hykh, hydj, jftz, bz, czrq) values "
        "('C0012', '甲店', 'K1', '金卡', 100, '补偿', date_trunc('month', localtimestamp) + interval '4 days 23:59'), "
        "('1200', '乙店', 'K2', '银卡', 20, '活动_1', date_trunc('month', localtimestamp) + interval '5 days'), "
        "('C0300', '丙店', 'K3', '金卡', 60, '活动21', date_trunc('month', localtimestamp) + interval '2 days')");
    run("insert into sp_wldw_jflslsb (wldwbh, czrq, djlx, djbh, cz, yjf, bcjf, hjf) values "
        "('C0012', localtimestamp, '销售出货', 'XC1', '审核', 0, 5, 5), "
        "('1200', localtimestamp, 'POS销售', 'PS1', '审核', 0, 3, 3), "
        "('C0300', localtimestamp, '积分调整', '', '审核', 0, 7, 7), "
        "('GONE', localtimestamp, '销售退货', 'XT1', '反审', 7, -2, 5)");
    // Counted from the current month like the rows above, so the test does not depend on the day
    // it runs.
    const QDate fifth = QDate(QDate::currentDate().year(), QDate::currentDate().month(), 5);
    using Fill = std::function<void(qv::MemberQueryDialog *)>;
    // Builds a step that types a value into a named box once the dialog exists. The lambda copies
    // plain pointers, which is fine for the string literals used below because they live as long
    // as the program.
    auto text = [](const char *name, const char *value) -> Fill {
        return [=](qv::MemberQueryDialog *d) {
            QWidget *w = d->box(QString::fromLatin1(name));
            // Line edits and editable combo boxes take text through different calls. A box of
            // another kind is left alone.
            if (auto *e = qobject_cast<QLineEdit *>(w))
                e->setText(QString::fromUtf8(value));
            else if (auto *c = qobject_cast<QComboBox *>(w))
                c->setEditText(QString::fromUtf8(value));
        };
    };
    // Bounds typed in reverse are still a range that includes both ends. Points from 100 to 20
    // find 100, 60 and 20; discounts from 0.9 to 0.5 find C0012 at 0.9 and 1200 at 0.5 but not
    // C0300 at 0.95; balances from 600 to 50 find 500 and 75.5 but not 30.
    const struct {
        const char *what;
        WindowMaker make;
        // Where two boxes are wrong at once, the single expected message shows which check comes
        // first. In such a case the discount box is filled first, so the order of typing does not
        // decide it.
        std::vector<Fill> fill;
        const char *field;
        // The discount cases with seven decimals would change if the bound were rounded. From
        // 0.9500001 must miss C0300 at 0.95, and 1.0000001 must be refused although it would round
        // to an allowed 1.
        QStringList found;
        // Empty when the query should run. Otherwise it is the one message expected, and found is
        // not compared.
        QString refusal;
    } cases[] = {
        {"points from 100 to 20",
         maker<Tsp_jftz_frm>(),
         {text("Edit44", "100"), text("Edit45", "20")},
         "jftz",
         {"60", "20", "100"},
         {}},
        {"remark keeps _ as one character",
         maker<Tsp_jftz_frm>(),
         {text("Edit1", "活动_")},
         "bz",
         {"活动21", "活动_1"},
         {}},
        {"points not a number",
         maker<Tsp_jftz_frm>(),
         {text("Edit44", "abc")},
         "jftz",
         {},
         "您输入的不是小数类型的积分调整!"},
        {"discount 0.9 to 0.5",
         maker<Tsp_jfgl_frm>(),
         {text("Edit95", "0.9"), text("Edit96", "0.5")},
         "wldwbh",
         {"1200", "C0012"},
         {}},
        {"discount above 1", maker<Tsp_jfgl_frm>(), {text("Edit95", "1.2")}, "wldwbh", {}, "折扣(0到1)不能大于1!"},
        // the discount bounds are used as typed, never rounded to a format first
        {"discount from 0.9500001 as typed",
         maker<Tsp_jfgl_frm>(),
         {text("Edit95", "0.9500001")},
         "wldwbh",
         {},
         {}},
        {"discount to 0.9500001 as typed",
         maker<Tsp_khyegl_frm>(),
         {text("Edit96", "0.9500001")},
         "wldwbh",
         {"C0300", "1200", "C0012"},
         {}},
        {"discount just above 1 as typed",
         maker<Tsp_khyegl_frm>(),
         {text("Edit95", "1.0000001")},
         "wldwbh",
         {},
         "折扣(0到1)不能大于1!"},
        {"discount below 0", maker<Tsp_khyegl_frm>(), {text("Edit96", "-0.1")}, "wldwbh", {}, "折扣(0到1)不能小于零!"},
        {"the points range is checked before the discount",
         maker<Tsp_jfgl_frm>(),
         {text("Edit95", "1.2"), text("Edit45", "abc")},
         "wldwbh",
         {},
         "您输入的不是小数类型的可用积分!"},
        {"the balance range is checked before the discount",
         maker<Tsp_khyegl_frm>(),
         {text("Edit96", "x"), text("Edit44", "y")},
         "wldwbh",
         {},
         "您输入的不是小数类型的客户余额!"},
        {"balance 600 to 50",
         maker<Tsp_khyegl_frm>(),
         {text("Edit44", "600"), text("Edit45", "50")},
         "wldwbh",
         {"C0300", "1200"},
         {}},
        {"level", maker<Tsp_jfgl_frm>(), {text("ComboBox94", "金卡")}, "wldwbh", {"C0300", "C0012"}, {}},
        {"a partner without an account is never listed",
         maker<Tsp_jfgl_frm>(),
         {text("Edit50", "C0400")},
         "wldwbh",
         {},
         {}},
        {"kinds to include",
         maker<Tsp_jflsls_frm>(),
         {text("ComboBox1", "/销售出货/POS销售/")},
         "djbh",
         {"PS1", "XC1"},
         {}},
        {"kinds to exclude",
         maker<Tsp_jflsls_frm>(),
         {text("ComboBox1", "\\积分调整\\")},
         "djbh",
         {"XT1", "PS1", "XC1"},
         {}},
        {"a list missing its leading separator",
         maker<Tsp_jflsls_frm>(),
         {text("ComboBox1", "销售出货/")},
         "djbh",
         {},
         "单据类型不规范!"},
        {"an operation list missing its closing separator",
         maker<Tsp_jflsls_frm>(),
         {text("ComboBox2", "\\审核")},
         "djbh",
         {},
         "操作不规范!"},
        {"a deleted partner's rows stay, without name",
         maker<Tsp_jflsls_frm>(),
         {text("ComboBox2", "反审")},
         "wldwmc",
         {""},
         {}},
    };
    for (const auto &c : cases) {
        std::unique_ptr<qv::RegisterListWindow> w = c.make();
        qv::RegisterBrowser *b = w->frame();
        // Opens the dialog that queryDialog() returns next, so it has to come first.
        b->SpeedButton5Click();
        auto *d = qobject_cast<qv::MemberQueryDialog *>(b->queryDialog());
        ASSERT_NE(d, nullptr) << c.what;
        rec().clear();
        for (const Fill &f : c.fill)
            f(d);
        // Taken after the fill steps and before the search, so a search that rewrites a bound in
        // its box is noticed. Dialogs without these boxes add nothing to the map.
        QHash<QString, QString> typed; // the discount boxes keep what was typed
        for (const char *n : {"Edit95", "Edit96"})
            if (auto *e = qobject_cast<QLineEdit *>(d->box(QString::fromLatin1(n))))
                typed.insert(QString::fromLatin1(n), e->text());
        // Runs the search. Its rows arrive in the list window's own dataset, which b still
        // reaches.
        d->SpeedButton1Click();
        for (auto it = typed.cbegin(); it != typed.cend(); ++it)
            EXPECT_EQ(qobject_cast<QLineEdit *>(d->box(it.key()))->text(), it.value()) << c.what;
        if (c.refusal.isEmpty()) {
            EXPECT_TRUE(rec().texts().isEmpty()) << c.what << rec().texts().join('|').toStdString();
            // Reached only when no refusal is expected. An empty found list then means that the
            // query ran and matched nothing.
            EXPECT_EQ(column(b->ADOQuery1, c.field), c.found) << c.what;
        } else {
            EXPECT_EQ(rec().texts(), QStringList{c.refusal}) << c.what;
        }
    }

    // a category finds its sub-categories; the to date includes its whole day
    Tsp_jfgl_frm points;
    points.frame()->SpeedButton5Click();
    auto *d = qobject_cast<qv::MemberQueryDialog *>(points.frame()->queryDialog());
    d->show(); // the first showing forgets the category; a choice after it holds
    rec().onModal = [](QDialog *shown) {
        // the category picker answers 00000001 and closes
        auto *picker = qobject_cast<Tsp_wldwflselect_frm *>(shown);
        // An ASSERT macro returns without a value and cannot be used in a lambda that returns one,
        // so the check is an EXPECT followed by an explicit return.
        EXPECT_NE(picker, nullptr);
        if (!picker)
            return 0;
        EXPECT_TRUE(picker->frame()->selectCode(QStringLiteral("00000001")));
        // Confirms the selected category and closes the picker, whose result is then handed back
        // as the answer of the modal call.
        picker->SpeedButton6Click();
        return picker->result();
    };
    d->findChild<QToolButton *>("SpeedButton15")->click();
    rec().onModal = nullptr;
    d->SpeedButton1Click();
    // 1200 is in 000000010001 and C0012 in 00000001 itself. C0400 is in that category too, but has
    // no points account.
    EXPECT_EQ(column(points.frame()->ADOQuery1, "wldwbh"), (QStringList{"1200", "C0012"}));

    Tsp_jftz_frm journal;
    journal.frame()->SpeedButton5Click();
    auto *jd = qobject_cast<qv::MemberQueryDialog *>(journal.frame()->queryDialog());
    jd->show(); // the first showing sets the month
    qv::CheckedDateEdit *to = jd->dateBox("DateTimePicker2");
    to->setDate(fifth);
    to->setChecked(true);
    jd->SpeedButton1Click();
    // C0012 at 23:59 on the 5th is inside the range and 1200, at midnight of the 6th, is outside.
    // Comparing with the bare date would lose C0012.
    EXPECT_EQ(column(journal.frame()->ADOQuery1, "wldwbh"), (QStringList{"C0300", "C0012"}));
}

TEST_F(MemberTest, PointsAdjustmentsCheckInOrderAndPostWithTheJournalRow)
{
    // Declared before the dialogs that use its dataset, so it is destroyed after them.
    Tsp_jftz_frm journal;
    qv::Dataset &journalRows = journal.frame()->ADOQuery1;
    auto w = entry(std::make_unique<Tsp_jftzadd_frm>(), journalRows);
    EXPECT_EQ(w->windowTitle(), "添加客户积分调整");
    // Each row has one fault. The customer cases carry valid points and the points cases a valid
    // customer, so the message can only come from the check meant.
    const struct {
        const char *customer, *points;
        QString message;
    } refusals[] = {
        {"", "5", "客户编号不能为空!"},
        {"NOPE", "5", "往来单位信息中没有这个客户编号!"},
        {"C0900", "5", "这个客户编号已经被停用,不能再用!"},
        {"C0012", "", "积分调整不能为空!"},
        {"C0012", "abc", "您输入的不是小数类型的积分调整!"},
    };
    for (const auto &r : refusals) {
        rec().clear();
        w->Edit20->setText(QString::fromUtf8(r.customer));
        w->Edit9->setText(QString::fromUtf8(r.points));
        w->SpeedButton1Click();
        EXPECT_EQ(rec().texts(), QStringList{r.message}) << r.customer << r.points;
    }
    // a disabled customer is refused also when the picker filled the boxes
    rec().clear();
    // Plays the user in the picker: puts its current row on the disabled partner and takes it. Any
    // other dialog just returns the result it already has.
    rec().onModal = [](QDialog *d) {
        if (auto *picker = qobject_cast<Tsp_wldwselect_frm *>(d)) {
            picker->frame()->ADOQuery1.locate("wldwbh", {"C0900"});
            picker->SpeedButton10Click();
        }
        return d->result();
    };
    w->SpeedButton20Click();
    rec().onModal = nullptr;
    // The name shows that the picker really filled the form, so the refusal below is not caused by
    // an empty box.
    EXPECT_EQ(w->Edit21->text(), "停用店");
    w->Edit9->setText("5");
    w->SpeedButton1Click();
    EXPECT_EQ(rec().texts(), QStringList{"这个客户编号已经被停用,不能再用!"});
    // None of the refused attempts so far has left a journal row.
    EXPECT_EQ(rows("select count(*) from sp_wldw_jftzb"), QStringList{"0"});

    // −5, then 0 with 保存后保留数据: both stored, the journal shows them first
    rec().clear();
    // One answer for each question about adding more: yes after the first save keeps the dialog in
    // use, no after the second ends the entry.
    rec().answers = {true, false};
    w->Edit20->setText("C0012");
    w->Edit9->setText("-5");
    w->Edit1->setText("补录");
    // Keeps the points and the remark after a save. The customer is cleared all the same, so the
    // same adjustment is not posted twice by a second click.
    w->CheckBox33->setChecked(true);
    w->SpeedButton1Click();
    EXPECT_TRUE(w->Edit20->text().isEmpty());
    EXPECT_EQ(w->Edit9->text(), "-5"); // kept for the next customer
    EXPECT_EQ(w->Edit1->text(), "补录");
    w->Edit20->setText("1200");
    // Zero is a valid adjustment and is stored, unlike an empty box.
    w->Edit9->setText("0");
    w->SpeedButton1Click();
    EXPECT_EQ(rec().texts(), (QStringList{"还要添加数据吗?", "还要添加数据吗?"}));
    EXPECT_EQ(rows("select wldwbh, jftz, bz, czyxm from sp_wldw_jftzb order by id"),
              (QStringList{"C0012=-5=补录=管理员", "1200=0=补录=管理员"}));
    // C0012 goes from 10 to 10 - 5 = 5, and 1200 stays at 55 + 0 = 55.
    EXPECT_EQ(rows("select wldwbh, kyjf from sp_wldw_jfb where wldwbh in ('C0012', '1200') order by wldwbh"),
              (QStringList{"1200=55", "C0012=5"}));
    // The open journal already shows both rows, with the later one on top.
    EXPECT_EQ(column(journalRows, "wldwbh").mid(0, 2), (QStringList{"1200", "C0012"}));
    // The history row holds the kind, the change and the points after it: -5 and 5.
    EXPECT_EQ(rows("select djlx, bcjf, hjf from sp_wldw_jflslsb where wldwbh = 'C0012'"), QStringList{"积分调整=-5=5"});

    // a function that answers 1 leaves neither the points nor a journal row
    run("create or replace function jftz(a text, b text, c text) returns integer language plpgsql as $$ "
        "begin perform member_points_add(a, b::numeric, '积分调整', '', c::timestamp(3), '审核'); return 1; end $$");
    // A new dialog, because the answer no ended the entry in the first one.
    auto again = entry(std::make_unique<Tsp_jftzadd_frm>(), journalRows);
    rec().clear();
    again->Edit20->setText("C0300");
    again->Edit9->setText("8");
    again->SpeedButton1Click();
    EXPECT_EQ(rec().texts(), QStringList{"执行语句时出现错误,无返回值!"});
    // The replaced function adds the 8 points before it returns 1, so a balance of still 200 means
    // that its work was rolled back and not merely that it did nothing.
    EXPECT_EQ(rows("select kyjf from sp_wldw_jfb where wldwbh = 'C0300'"), QStringList{"200"});
    EXPECT_EQ(rows("select count(*) from sp_wldw_jftzb where wldwbh = 'C0300'"), QStringList{"0"});

    // "look" shows the points the customer has now
    run("update sp_wldw_jfb set kyjf = 42 where wldwbh = 'C0012'");
    journalRows.first();
    // The newest row, 1200, is first, so one step on reaches C0012. The look dialog takes its
    // customer from the current row.
    journalRows.next();
    auto look = entry(std::make_unique<Tsp_jftzadd_frm>(), journalRows, "look");
    EXPECT_EQ(look->windowTitle(), "查看客户积分调整");
    EXPECT_EQ(look->Edit20->text(), "C0012");
    // 42 comes from the account as it is now. The points after the adjustment were 5, and the
    // adjustment itself still reads -5 from the journal row.
    EXPECT_EQ(look->Edit8->text(), "42");
    EXPECT_EQ(look->Edit9->text(), "-5");
}

TEST_F(MemberTest, RechargesPostRechargePlusBonusWithTheJournalRow)
{
    Tsp_khcz_frm journal;
    qv::Dataset &journalRows = journal.frame()->ADOQuery1;
    auto w = entry(std::make_unique<Tsp_khczadd_frm>(), journalRows);
    EXPECT_EQ(w->windowTitle(), "添加客户充值");
    // A day other than today, so that a date box reset to the current day could not pass for one
    // that was kept.
    const QDate day = QDate::currentDate().addDays(-3);
    // Yes after the first save leaves the dialog open for the second customer, and no after the
    // second ends the entry.
    rec().answers = {true, false};
    w->Edit20->setText("C0012");
    w->DateTimePicker1->setDate(day);
    w->Edit9->setText("100");
    w->Edit2->setText("20");
    w->Edit1->setText("开业");
    w->CheckBox33->setChecked(true);
    w->SpeedButton1Click();
    // kept: date, amounts and remark; the customer is cleared
    EXPECT_TRUE(w->Edit20->text().isEmpty());
    EXPECT_EQ(w->DateTimePicker1->date(), day);
    EXPECT_EQ(w->Edit9->text(), "100");
    EXPECT_EQ(w->Edit2->text(), "20");
    EXPECT_EQ(w->Edit1->text(), "开业");
    w->Edit20->setText("1200");
    w->Edit2->clear(); // an empty bonus is 0
    w->SpeedButton1Click();
    // The currency is taken from each partner, USD and RMB. The total is recharge plus bonus: 100
    // + 20 = 120 and 100 + 0 = 100.
    EXPECT_EQ(rows("select wldwbh, bbmc, to_char(kdrq, 'YYYY-MM-DD'), cz, zs, hj, bz from sp_wldw_hyczjlb order by id"),
              (QStringList{"C0012=USD=" + day.toString("yyyy-MM-dd") + "=100=20=120=开业",
                           "1200=RMB=" + day.toString("yyyy-MM-dd") + "=100=0=100=开业"}));
    // The bonus counts towards the balance: 30 + 120 = 150 for C0012 and 75.5 + 100 = 175.5 for
    // 1200.
    EXPECT_EQ(rows("select wldwbh, hysyje from sp_wldw_hysyjeb where wldwbh in ('C0012', '1200') order by wldwbh"),
              (QStringList{"1200=175.5", "C0012=150"}));
    // Recharge and bonus make one history row: 30 before, 120 added, 150 after.
    EXPECT_EQ(rows("select djlx, cz, y, bc, h from sp_wldw_hyczyxflsb where wldwbh = 'C0012'"),
              QStringList{"客户充值=审核=30=120=150"});
    EXPECT_EQ(column(journalRows, "hj").mid(0, 2), (QStringList{"100", "120"}));

    // An empty amount is refused, whereas an empty bonus counts as 0. A bonus that is filled in
    // must be a number.
    const struct {
        const char *customer, *amount, *bonus;
        QString message;
    } refusals[] = {
        {"C0012", "", "", "充值金额不能为空!"},
        {"C0012", "x1", "", "您输入的不是小数类型的充值金额!"},
        {"C0012", "10", "二十", "您输入的不是小数类型的赠送金额!"},
    };
    auto next = entry(std::make_unique<Tsp_khczadd_frm>(), journalRows);
    for (const auto &r : refusals) {
        rec().clear();
        next->Edit20->setText(QString::fromUtf8(r.customer));
        next->Edit9->setText(QString::fromUtf8(r.amount));
        next->Edit2->setText(QString::fromUtf8(r.bonus));
        next->SpeedButton1Click();
        EXPECT_EQ(rec().texts(), QStringList{r.message}) << r.amount << r.bonus;
    }

    // a refused function leaves neither balance nor journal row
    run("create or replace function khcz(a text, b text, c text, d text) returns integer language plpgsql as $$ "
        "begin perform member_balance_add(a, b::numeric, '客户充值', '', c::timestamp(3), '审核', true); "
        "raise exception '充值被拒绝!'; end $$");
    rec().clear();
    next->Edit20->setText("C0300");
    next->Edit9->setText("50");
    next->Edit2->setText("");
    next->SpeedButton1Click();
    // The text raised inside the database function reaches the operator unchanged.
    EXPECT_EQ(rec().texts(), QStringList{"充值被拒绝!"});
    // The function adds 50 to the balance before it raises, so 500 shows that the addition was
    // undone along with the call.
    EXPECT_EQ(rows("select hysyje from sp_wldw_hysyjeb where wldwbh = 'C0300'"), QStringList{"500"});
    // The two rows are those of the successful recharges above.
    EXPECT_EQ(rows("select count(*) from sp_wldw_hyczjlb"), QStringList{"2"});

    // "look" shows today's balance
    journalRows.first();
    auto look = entry(std::make_unique<Tsp_khczadd_frm>(), journalRows, "look");
    EXPECT_EQ(look->Edit20->text(), "1200");
    EXPECT_EQ(look->Edit8->text(), "175.5");
}

// The kind and operation choosers of a history's dialog are kept while it is
// open and made anew, unticked, after it was closed.
TEST_F(MemberTest, HistoryChoosersAreMadeAnewAfterTheDialogCloses)
{
    Tsp_khczyxflslsb_frm history;
    history.frame()->SpeedButton5Click();
    auto *d = qobject_cast<qv::MemberQueryDialog *>(history.frame()->queryDialog());
    ASSERT_NE(d, nullptr);
    d->show();
    // A QPointer becomes null when its dialog is destroyed. A plain pointer could not tell that,
    // and a later chooser might even get the same address.
    QList<QPointer<QDialog>> choosers;
    // Records which chooser was opened and cancels it, so no selection is made.
    rec().onModal = [&](QDialog *shown) {
        choosers << shown;
        return int(QDialog::Rejected);
    };
    auto *kinds = d->findChild<QToolButton *>(QStringLiteral("SpeedButton3"));
    auto *operations = d->findChild<QToolButton *>(QStringLiteral("SpeedButton4"));
    kinds->click();
    operations->click();
    kinds->click();
    // Stops the test here if a click opened nothing, since the lines below index the list.
    ASSERT_EQ(choosers.size(), 3);
    EXPECT_EQ(choosers[0], choosers[2]); // kept while the dialog is open
    // Closes the query dialog. The choosers have to be gone when this returns, as no events are
    // processed before the checks.
    d->SpeedButton2Click();
    EXPECT_TRUE(choosers[0].isNull());
    EXPECT_TRUE(choosers[1].isNull());
    // The query dialog itself survives its closing and is shown again. Only its choosers are made
    // anew.
    d->show();
    kinds->click();
    rec().onModal = nullptr;
    ASSERT_EQ(choosers.size(), 4);
    EXPECT_FALSE(choosers[3].isNull());
}

TEST_F(MemberTest, BatchDeleteIsOneSetBasedDeleteThatKeepsConcurrentRows)
{
    // The rows lie around the default cut-off 90 days back: one well before it, one in the last
    // second of that day, one at midnight of the next day and one now. The first two are to be
    // deleted and the last two kept.
    run("insert into sp_wldw_jflslsb (wldwbh, czrq, djlx, yjf, bcjf, hjf) values "
        "('C0012', localtimestamp - interval '120 days', '销售出货', 0, 1, 1), "
        "('C0012', (current_date - 90) + time '23:59:59', '销售出货', 1, 1, 2), "
        "('C0012', (current_date - 89), '销售出货', 2, 1, 3), "
        "('C0012', localtimestamp, '积分调整', 3, 1, 4)");
    Tsp_jflslsdel_frm del;
    EXPECT_EQ(del.DateTimePicker1->date(), QDate::currentDate().addDays(-90));
    // The box shows how many rows the table holds, not how many would be deleted.
    EXPECT_EQ(del.Edit2->text(), "4");
    // The one scripted answer is used up by the first click, which therefore leaves all four rows.
    // The second click carries the deletion out.
    rec().answers = {false};
    del.SpeedButton1Click();
    EXPECT_EQ(rows("select count(*) from sp_wldw_jflslsb"), QStringList{"4"});
    del.SpeedButton1Click(); // the default cut-off includes its own day
    EXPECT_EQ(rec().last(), "数据删除成功,目前剩下2笔数据!");
    EXPECT_EQ(del.Edit2->text(), "2");
    // Kept to compare with the next row's number after the table has been emptied.
    const qlonglong lastId = rows("select max(id) from sp_wldw_jflslsb").value(0).toLongLong();

    // another workstation writes a history row while the delete runs: it stays
    QSqlDatabase other = openSecond("members_other");
    // The transaction stays open across the delete. The new row is therefore invisible to it,
    // although its time lies within the range chosen below. In PostgreSQL a truncate would wait
    // for this transaction's lock on the table.
    ASSERT_TRUE(other.transaction());
    qv::exec(other, "insert into sp_wldw_jflslsb (wldwbh, czrq, djlx, yjf, bcjf, hjf) "
                    "values ('1200', localtimestamp, 'POS销售', 0, 9, 9)");
    // Today's date covers the whole day, so the two remaining rows go as well, including the one
    // written moments ago.
    del.DateTimePicker1->setDate(QDate::currentDate());
    del.SpeedButton1Click();
    // The count of 0 is right for this connection, because the other one has not committed yet.
    EXPECT_EQ(rec().last(), "数据删除成功,目前剩下0笔数据!");
    // Committed after the delete has finished, which makes the row visible to the check that
    // follows.
    ASSERT_TRUE(other.commit());
    EXPECT_EQ(rows("select wldwbh, bcjf from sp_wldw_jflslsb"), QStringList{"1200=9"});
    // no truncate: the numbering goes on
    EXPECT_GT(rows("select max(id) from sp_wldw_jflslsb").value(0).toLongLong(), lastId);

    // the balance history is pruned the same way
    run("insert into sp_wldw_hyczyxflsb (wldwbh, czrq, djlx, y, bc, h) values ('C0012', localtimestamp, '客户充值', 0, "
        "1, 1)");
    Tsp_khczyxflslsbdel_frm balances;
    // The row is dated now, so the cut-off is moved to today to include it.
    balances.DateTimePicker1->setDate(QDate::currentDate());
    balances.SpeedButton1Click();
    EXPECT_EQ(rec().last(), "数据删除成功,目前剩下0笔数据!");
    EXPECT_EQ(rows("select count(*) from sp_wldw_hyczyxflsb"), QStringList{"0"});
}

} // namespace

namespace {

// The account cards only show: Esc in any of their boxes closes them, other
// keys in the read-only boxes do nothing.
TEST_F(MemberTest, EscInAnyBoxClosesTheAccountCards)
{
    struct Case {
        const char *caption;
        // Returns a plain pointer that the loop hands to a unique_ptr at once.
        std::function<qv::MemberCard *()> make;
    };
    const QList<Case> cases{{"查看客户余额", [] { return new Tsp_khyegladd_frm; }},
                            {"查看客户积分", [] { return new Tsp_jfgladd_frm; }}};
    // Declared outside the loops because the cards keep a pointer to it. The inner joins leave the
    // partners that have both a points and a balance account, which are 1200, C0012 and C0300.
    qv::Dataset rows;
    rows.open(db(), QStringLiteral("select a.*, b.kyjf, b.yyjf, b.jycs, c.hysyje, c.hyljczje, c.hyljczcs, c.zjczrq"
                                   " from sp_wldwb a join sp_wldw_jfb b on b.wldwbh = a.wldwbh"
                                   " join sp_wldw_hysyjeb c on c.wldwbh = a.wldwbh order by a.wldwbh"));
    // With a single row there would be nowhere to browse to, and the button check at the end of
    // the loop would say nothing.
    ASSERT_GT(rows.recordCount(), 1);
    for (const Case &c : cases) {
        for (const char *box : {"Edit50", "Edit51", "Edit9"}) {
            SCOPED_TRACE(std::string(c.caption) + " " + box);
            // Esc closes the card, so each box is tried on a new one.
            std::unique_ptr<qv::MemberCard> card(c.make());
            // Every card starts on the first row, which leaves rows ahead for browsing.
            rows.first();
            card->lx = QStringLiteral("look");
            card->ADOQuery_gd_temp = &rows;
            card->FormShow();
            card->show();
            qvtest::pump();
            EXPECT_EQ(card->windowTitle(), QString::fromUtf8(c.caption));
            auto *edit = card->findChild<QLineEdit *>(QString::fromLatin1(box));
            ASSERT_NE(edit, nullptr);
            EXPECT_TRUE(edit->isReadOnly());
            const QString text = edit->text();
            edit->setFocus();
            for (const auto key : {Qt::Key_Return, Qt::Key_F1, Qt::Key_Delete}) {
                QTest::keyClick(edit, key);
                // Events are processed before the check, so that a close merely queued by the key
                // would show up too.
                qvtest::pump();
                EXPECT_TRUE(card->isVisible()) << QKeySequence(key).toString().toStdString();
            }
            // Delete in particular must not change the text of a read-only box.
            EXPECT_EQ(edit->text(), text);
            QTest::keyClick(edit, Qt::Key_Escape);
            qvtest::pump();
            EXPECT_FALSE(card->isVisible());
            EXPECT_EQ(card->result(), int(QDialog::Rejected));
            // the browse buttons still move through the list
            EXPECT_TRUE(card->SpeedButton58->isEnabled());
        }
    }
    // F1 can leave a help window open as a top-level window of its own, which closing the card
    // does not remove. It is closed here so that it does not stay on for later tests.
    for (QWidget *t : QApplication::topLevelWidgets())
        if (t->objectName() == QLatin1String("HelpWindow"))
            t->close();
}

} // namespace
