// The rights window against a fresh account set: tri-state ticking, the
// rights strings it stores for operators and roles, a role copied onto an
// operator, and an operator created from a staff member who then logs in with
// the rights given here.
#include <functional>
#include "login/login_state.h"
#include "login/sp_jsadd.h"
#include "login/sp_mmsrjm.h"
#include "login/sp_qxsz.h"
#include "login/sp_userenter.h"
#include "login/system_names.h"
#include "login/login_flow.h"
#include "partners/sp_ryselect02.h"
#include "platform/core/password.h"
#include "platform/db/db.h"
#include "shell/cur_sz.h"
#include "shell/cur_user.h"
#include "shell/sp_main.h"
#include "shell/sp_rights.h"
#include "support/harness.h"
#include "support/ui.h"

#include <QAction>
#include <QApplication>
#include <QMouseEvent>
#include <QComboBox>
#include <QLineEdit>
#include <QStandardItem>
#include <QStandardItemModel>
#include <QToolButton>

namespace {

using qv::login::RightsTreeView;

// Owns one rights window at a time in w and holds the helpers that read its trees and the stored
// strings. Tests call open() themselves, after adding the operators and settings the window should
// load.
class RightsWindow : public qvtest::DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // Goods pictures count as switched on, so the trees hold the whole catalogue. A test that
        // wants them off has to change this before open().
        cur_sz.sptp = 1;
        // cur_user is a global that the login test fills, so it is reset here and the
        // administrator made the current operator again.
        cur_user = Tsp_user{};
        cur_user.czybh = kAdminOperator;
    }
    void TearDown() override
    {
        // The window goes before the database fixture is torn down. Deleting null does nothing,
        // which covers a test that has closed its window itself.
        delete w;
        // The hook is static and would otherwise carry over into the next test.
        Tsp_qxsz_frm::createStaffPicker = nullptr;
        DbTest::TearDown();
    }
    // Replaces any earlier window, so a second call within a test shows what was stored and not
    // what was left on screen. Node pointers taken from the old window are dead afterwards.
    Tsp_qxsz_frm *open()
    {
        delete w;
        w = new Tsp_qxsz_frm;
        sp_qxsz_frm = w;
        return w;
    }
    // A null QVariant stores a null rights column, the state of an operator who has never been
    // given rights; an empty string is stored as such.
    void addOperator(const QString &czybh, const QString &name, const QVariant &rights)
    {
        qv::exec(db(), QStringLiteral("insert into sp_czyb (czybh, czyxm, czyqx) values (:a, :b, :c)"),
                 {{"a", czybh}, {"b", name}, {"c", rights}});
    }
    // Finds a node by the code kept in its data role, since captions such as 审核 repeat across the
    // tree. An unknown code records a failure and yields null.
    static QStandardItem *node(RightsTreeView *t, const QString &code)
    {
        for (QStandardItem *n : t->nodes())
            if (n->data(qv::kTreeCodeRole).toString() == code)
                return n;
        ADD_FAILURE() << "no node " << code.toStdString();
        return nullptr;
    }
    // Packs the tick states into one digit per code, in the order the codes are given: 1 unticked,
    // 2 ticked, 3 partly ticked. For kStaffBranch, 3331211 means that 03z, 03a1z and 03a1f1z are
    // partly ticked, 03a1f1k2z is ticked and the other three are not.
    static QString states(RightsTreeView *t, const QStringList &codes)
    {
        QString out;
        for (const QString &c : codes)
            out += qv::login::stateDigit(node(t, c)->checkState());
        return out;
    }
    QString stored(const QString &czybh)
    {
        return qv::scalar(db(), QStringLiteral("select czyqx from sp_czyb where czybh = :c"), {{"c", czybh}}).toString();
    }
    // Gives the number of nodes a tree should have: the whole catalogue with pictures, or the
    // catalogue without the rows marked (有默认图).
    int catalogueRows(bool pictures)
    {
        return qv::scalar(db(), pictures ? QStringLiteral("select count(*) from sp_xtqxb")
                                         : QStringLiteral("select count(*) from sp_xtqxb where qxmc not like '%(有默认图)%'"))
            .toInt();
    }
    // Moves the operator grid's current record, which the rights tree follows. The result needs
    // asserting, or the checks after it could be reading another operator's ticks.
    bool selectOperator(const QString &czybh) { return w->ClientDataSet1->locate(QStringLiteral("czybh"), {czybh}); }

    Tsp_qxsz_frm *w = nullptr;
};

// 基础信息 > 人员 > 人员信息 and its buttons, with the sibling 部门信息.
const QStringList kStaffBranch = {"03z", "03a1z", "03a1f1z", "03a1f1k1z", "03a1f1k2z", "03a1f2z", "03a1f2k1z"};

// Walks one operator through browsing, editing, a refused save and a confirmed one. The states
// build on each other, so a step moved or left out changes every expectation after it.
TEST_F(RightsWindow, TickingFollowsTheSubtreeAndTheAncestorsOnlyWhileEditing)
{
    addOperator(QStringLiteral("1001"), QStringLiteral("王五"), QVariant()); // a new operator: no rights string
    open();
    // The administrator of the fresh account set plus the operator just added; the administrator
    // is the current record on opening.
    ASSERT_EQ(w->ClientDataSet1->recordCount(), 2);
    EXPECT_EQ(w->ClientDataSet1->str(QStringLiteral("czybh")), kAdminOperator);
    EXPECT_EQ(states(w->TreeView2, kStaffBranch), QStringLiteral("2222222"));
    // Saving, cancelling and the buttons that change many ticks at once stay disabled until
    // editing starts.
    for (QToolButton *b : {w->SpeedButton4, w->SpeedButton5, w->SpeedButton6, w->SpeedButton7, w->SpeedButton8})
        EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();

    ASSERT_TRUE(selectOperator(QStringLiteral("1001")));
    EXPECT_EQ(states(w->TreeView2, kStaffBranch), QStringLiteral("1111111"));
    w->TreeView2MouseDown(node(w->TreeView2, QStringLiteral("03a1f1z"))); // browsing: no effect
    EXPECT_EQ(states(w->TreeView2, kStaffBranch), QStringLiteral("1111111"));

    // Starts editing: saving becomes possible, while adding operators and moving in the grid are
    // locked so that the ticks stay with this operator.
    w->SpeedButton2Click();
    EXPECT_TRUE(w->SpeedButton4->isEnabled());
    EXPECT_FALSE(w->SpeedButton1->isEnabled());
    EXPECT_FALSE(w->DBGridEh1->isEnabled());
    // Each click starts from the states the row above left. In the second row 03a1f1k1z goes from
    // 2 to 1 while 03a1f1k2z keeps 2, so their parent 03a1f1z turns to 3, and 3322211 becomes
    // 3331211.
    struct Step {
        const char *click;
        const char *after; // states of kStaffBranch
    } steps[] = {
        {"03a1f1z", "3322211"},   // subtree ticked, parents partly
        {"03a1f1k1z", "3331211"}, // one button off: its window partly
        {"03a1f1z", "3322211"},   // a partly ticked node ticks its whole subtree
        {"03a1f2z", "3222222"},   // the sibling too: 人员 is complete, 基础信息 still partly
        {"03a1z", "1111111"},     // a ticked node unticks its subtree and its parents
    };
    for (const Step &s : steps) {
        w->TreeView2MouseDown(node(w->TreeView2, QString::fromLatin1(s.click)));
        EXPECT_EQ(states(w->TreeView2, kStaffBranch), QString::fromLatin1(s.after)) << "after " << s.click;
    }
    // the mouse: a press on a tick box toggles, a press on the caption does not
    w->show();
    // A node inside a collapsed branch has no visible rectangle, so the tree is opened before the
    // position is taken.
    w->TreeView2->expandAll();
    const QRect k1 = w->TreeView2->visualRect(node(w->TreeView2, QStringLiteral("03a1f1k1z"))->index());
    ASSERT_TRUE(k1.isValid());
    // Events go to the viewport because that is the widget in which an item view receives its
    // mouse input. Each press is paired with a release so that the view isn't left with a button
    // held down.
    auto press = [&](QPoint at) {
        QMouseEvent e(QEvent::MouseButtonPress, at, w->TreeView2->viewport()->mapToGlobal(at), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(w->TreeView2->viewport(), &e);
        QMouseEvent r(QEvent::MouseButtonRelease, at, w->TreeView2->viewport()->mapToGlobal(at), Qt::LeftButton,
                      Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(w->TreeView2->viewport(), &r);
    };
    // Near the right edge of the item lies the caption, so the tree stays wholly unticked.
    press(QPoint(k1.right() - 2, k1.center().y()));
    EXPECT_EQ(states(w->TreeView2, kStaffBranch), QStringLiteral("1111111"));
    // Eight pixels in from the left edge lies the tick box. Ticking 03a1f1k1z alone turns its
    // three ancestors to 3 and leaves its sibling at 1.
    press(QPoint(k1.left() + 8, k1.center().y()));
    EXPECT_EQ(states(w->TreeView2, kStaffBranch), QStringLiteral("3332111"));

    rec().answers = {false, true};
    w->SpeedButton4Click(); // No: nothing stored, still editing
    EXPECT_TRUE(stored(QStringLiteral("1001")).isEmpty());
    EXPECT_TRUE(w->SpeedButton4->isEnabled());
    w->SpeedButton4Click();
    EXPECT_EQ(rec().texts(), (QStringList{"是否真的要保存?", "是否真的要保存?"}));
    EXPECT_FALSE(w->SpeedButton4->isEnabled());
    EXPECT_TRUE(w->DBGridEh1->isEnabled());

    const QString rights = stored(QStringLiteral("1001"));
    // Each entry ends in one slash, so counting slashes counts the nodes written.
    EXPECT_EQ(rights.count(QLatin1Char('/')), catalogueRows(true)); // every node, granted or not
    EXPECT_TRUE(rights.startsWith(QLatin1String("03z_3/03a1z_3/03a1f1z_3/03a1f1k1z_2/03a1f1k2z_1/")));
    // Stored as 3, partly ticked, which still opens the window that holds the granted button.
    EXPECT_TRUE(has_right(rights, QStringLiteral("03a1f1z")));
    EXPECT_TRUE(has_right(rights, QStringLiteral("03a1f1k1z")));
    EXPECT_FALSE(has_right(rights, QStringLiteral("03a1f1k2z")));
    EXPECT_FALSE(has_right(rights, QStringLiteral("04a3f1z")));

    // clicks after saving change nothing; a fresh window shows what was stored
    w->TreeView2MouseDown(node(w->TreeView2, QStringLiteral("03z")));
    EXPECT_EQ(states(w->TreeView2, kStaffBranch), QStringLiteral("3332111"));
    open();
    ASSERT_TRUE(selectOperator(QStringLiteral("1001")));
    EXPECT_EQ(states(w->TreeView2, kStaffBranch), QStringLiteral("3332111"));
}

// Loading takes only the leaves from the stored string and works the parents out from them. For
// 1002, 03a1f1k1z is stored as 3 and 03a1f1k2z is missing, so 03a1f1z shows 3 although 2 was
// stored. For 1003, 03a1f2z is stored as 2 but its child is missing, so both show 1.
TEST_F(RightsWindow, StoredStringsShowWithParentsFollowingTheirChildren)
{
    // written before a catalogue change: 03z stored unticked, 03a1z missing, a code no longer in the tree
    addOperator(QStringLiteral("1002"), QStringLiteral("赵六"), QStringLiteral("03z_1/03a1f1z_2/03a1f1k1z_3/99a1z_2/"));
    addOperator(QStringLiteral("1003"), QStringLiteral("钱七"), QStringLiteral("03a1f1k2z_2/03a1f2z_2/"));
    open();
    ASSERT_TRUE(selectOperator(QStringLiteral("1002")));
    // 03a1f1z is a parent: its children decide (k1 partly marked counts as partly)
    EXPECT_EQ(states(w->TreeView2, kStaffBranch), QStringLiteral("3333111"));
    ASSERT_TRUE(selectOperator(QStringLiteral("1003")));
    EXPECT_EQ(states(w->TreeView2, kStaffBranch), QStringLiteral("3331211")); // 03a1f2z: its children decide

    w->SpeedButton2Click();
    // Ticks the whole tree, so that cancelling has something to undo.
    w->SpeedButton7Click();
    EXPECT_EQ(states(w->TreeView2, kStaffBranch), QStringLiteral("2222222"));
    w->SpeedButton5Click(); // 取消 shows the stored rights again
    EXPECT_EQ(states(w->TreeView2, kStaffBranch), QStringLiteral("3331211"));
    EXPECT_FALSE(w->SpeedButton4->isEnabled());
}

// Relies on open() leaving the administrator current in both the operator and the role grid, since
// the four handlers act on the current record.
TEST_F(RightsWindow, TheAdministratorAndTheAdministratorRoleCannotBeChangedOrDeleted)
{
    addOperator(QStringLiteral("1004"), QStringLiteral("孙八"), QStringLiteral(""));
    open();
    // each handler called in a lambda: a call through a member-function
    // pointer on a fixture member is compiled wrongly under the undefined
    // behaviour sanitizer (the fixture is read through a wrong address)
    Tsp_qxsz_frm *window = w;
    // The first two handlers work on operators, the last two on roles; both pairs give the same
    // two messages.
    const struct Case {
        std::function<void()> click;
        const char *message;
    } cases[] = {
        {[window] { window->SpeedButton2Click(); }, "管理员不能被修改!"},
        {[window] { window->SpeedButton3Click(); }, "管理员不能被删除!"},
        {[window] { window->SpeedButton32Click(); }, "管理员不能被修改!"},
        {[window] { window->SpeedButton33Click(); }, "管理员不能被删除!"},
    };
    for (const Case &c : cases) {
        // Cleared for each case so that the list holds this click's message alone.
        rec().clear();
        c.click();
        EXPECT_EQ(rec().texts(), QStringList{QString::fromUtf8(c.message)});
    }
    EXPECT_FALSE(w->SpeedButton4->isEnabled());
    EXPECT_FALSE(w->SpeedButton34->isEnabled());
    EXPECT_EQ(states(w->TreeView6, kStaffBranch), QStringLiteral("2222222"));

    // deleting another operator removes exactly that row, after Yes
    ASSERT_TRUE(selectOperator(QStringLiteral("1004")));
    rec().clear();
    // The first click is answered No and must leave both rows; the second is answered Yes and
    // removes 1004, leaving the administrator.
    rec().answers = {false, true};
    w->SpeedButton3Click();
    EXPECT_EQ(qv::scalar(db(), QStringLiteral("select count(*) from sp_czyb")).toInt(), 2);
    w->SpeedButton3Click();
    EXPECT_EQ(rec().texts(), (QStringList{"是否真的要删除这个操作员?", "是否真的要删除这个操作员?"}));
    EXPECT_EQ(qv::scalar(db(), QStringLiteral("select count(*) from sp_czyb")).toInt(), 1);
    EXPECT_EQ(w->ClientDataSet1->recordCount(), 1);
}

// Follows a role from its name dialog to an operator's stored rights, and shows that the operator
// receives a copy and not a link to the role.
TEST_F(RightsWindow, ARoleIsAddedTickedAndCopiedOntoAnOperator)
{
    addOperator(QStringLiteral("1005"), QStringLiteral("周九"), QVariant());
    open();
    // The handler below captures this by reference, so giving it a new value later changes what
    // the next dialog is told without installing the handler again.
    QString typed = QStringLiteral("收银员");
    // Plays the user in the role name dialog and rejects other dialogs. The cast to int is needed
    // because a lambda without a declared return type must return the same type everywhere.
    rec().onModal = [&](QDialog *d) {
        auto *add = qobject_cast<Tsp_jsadd_frm *>(d);
        if (!add)
            return int(QDialog::Rejected);
        add->Edit1->setText(typed);
        add->SpeedButton1Click();
        return d->result();
    };
    w->SpeedButton31Click();
    // The role's row is stored as soon as it is named, with null rights until its ticks are saved.
    EXPECT_EQ(qv::scalar(db(), QStringLiteral("select count(*) from sp_jsqxb where jsmc = '收银员' and jsqx is null")).toInt(), 1);
    EXPECT_EQ(w->ClientDataSet2->str(QStringLiteral("jsmc")), QStringLiteral("收银员"));
    EXPECT_TRUE(w->SpeedButton34->isEnabled()); // editing the new role at once
    EXPECT_FALSE(w->DBGridEh3->isEnabled());
    EXPECT_EQ(states(w->TreeView6, kStaffBranch), QStringLiteral("1111111"));

    // Ticking 03a1f2z takes its child along, then 03a1f1k2z leaves 03a1f1z partly ticked, which
    // gives 3331222 for the branch.
    w->TreeView6MouseDown(node(w->TreeView6, QStringLiteral("03a1f2z")));
    w->TreeView6MouseDown(node(w->TreeView6, QStringLiteral("03a1f1k2z")));
    w->SpeedButton34Click();
    const QString roleRights =
        qv::scalar(db(), QStringLiteral("select jsqx from sp_jsqxb where jsmc = '收银员'")).toString();
    EXPECT_TRUE(roleRights.startsWith(QLatin1String("03z_3/03a1z_3/03a1f1z_3/03a1f1k1z_1/03a1f1k2z_2/")));
    EXPECT_EQ(states(w->TreeView4, kStaffBranch), QStringLiteral("3331222")); // page one's role tree follows

    // a second role of the same name is refused; an empty one too
    for (const QString &name : {QStringLiteral("收银员"), QStringLiteral("  ")}) {
        rec().clear();
        typed = name;
        w->SpeedButton31Click();
        // value(0) yields an empty string when nothing was reported, so a missing message fails
        // the comparison instead of reading past the end.
        EXPECT_EQ(rec().texts().value(0), name.trimmed().isEmpty() ? QStringLiteral("角色名称不能为空!")
                                                                  : QStringLiteral("已经存在这个角色了,请输入另外一个!"));
    }
    // The administrator role and 收银员: neither refused name added a row.
    EXPECT_EQ(qv::scalar(db(), QStringLiteral("select count(*) from sp_jsqxb")).toInt(), 2);

    // 分配 copies the role's ticks onto the operator; 保存 stores them
    ASSERT_TRUE(selectOperator(QStringLiteral("1005")));
    // Editing has to start first, as the copy button is disabled while browsing.
    w->SpeedButton2Click();
    w->SpeedButton6Click();
    EXPECT_TRUE(stored(QStringLiteral("1005")).isEmpty()); // nothing stored before 保存
    w->SpeedButton4Click();
    // Both trees are written in the same catalogue order, so the two strings can be compared
    // whole.
    EXPECT_EQ(stored(QStringLiteral("1005")), roleRights);

    // deleting the role leaves the operator's copy
    rec().answers = {true};
    w->SpeedButton33Click();
    EXPECT_EQ(qv::scalar(db(), QStringLiteral("select count(*) from sp_jsqxb")).toInt(), 1);
    EXPECT_EQ(stored(QStringLiteral("1005")), roleRights);
}

TEST_F(RightsWindow, WithoutGoodsPicturesTheExportsWithPicturesAreLeftOut)
{
    // Has to come before open(), which fills the trees.
    cur_sz.sptp = 0;
    open();
    EXPECT_EQ(w->TreeView2->nodes().size(), catalogueRows(false));
    EXPECT_LT(catalogueRows(false), catalogueRows(true));
    // The exports without pictures stay in the tree but lose their suffix, as there is no longer a
    // second kind to tell them apart from.
    for (QStandardItem *n : w->TreeView6->nodes()) {
        EXPECT_FALSE(n->text().contains(QLatin1String("(有默认图)")));
        EXPECT_FALSE(n->text().contains(QLatin1String("导出(无默认图)")));
    }
}

// --- an operator made from a staff member -----------------------------------------

class OperatorFromStaff : public RightsWindow {
protected:
    // Saves the process-wide names, login flow and main window hook before replacing them;
    // TearDown puts them back so that other tests find them as they were.
    void SetUp() override
    {
        RightsWindow::SetUp();
        savedNames = qv::login::systemNames();
        qv::login::SystemNames n;
        n.xtmc = QStringLiteral("quorvane");
        qv::login::setSystemNames(n);
        savedFlow = qv::login::flow();
        // An empty action keeps the login flow from ending the test process.
        qv::login::flow().endProgram = [] {};
        savedShow = Tsp_userenter_frm::showMainWindow;
        Tsp_userenter_frm::showMainWindow = [] {};
        qv_register_operator_picker();
        // One staff member for each outcome: 2001 can become an operator, 2002 is stopped, and
        // 2003 is made an operator already by the line below.
        qv::exec(db(), QStringLiteral("insert into sp_ryb (rybh, ryxm, ryty) values"
                                      " ('2001', '张三', 'N'), ('2002', '李四', 'Y'), ('2003', '王二', 'N')"));
        addOperator(QStringLiteral("2003"), QStringLiteral("王二"), QVariant());
    }
    void TearDown() override
    {
        // The login window goes first, and the global pointer is cleared before the main window is
        // deleted, so it never points at a freed window.
        delete sp_userenter_frm;
        sp_main_frm = nullptr;
        delete main;
        Tsp_userenter_frm::showMainWindow = savedShow;
        qv::login::flow() = savedFlow;
        qv::login::setSystemNames(savedNames);
        RightsWindow::TearDown();
    }
    /// Answers the picker by choosing `rybh`, and the password dialog with `password`.
    void script(const QString &rybh, const QString &password, bool confirm = true)
    {
        // Captures copies, since the handler runs long after script() has returned and references
        // to its arguments would be dead by then.
        rec().onModal = [=, this](QDialog *d) {
            if (auto *picker = qobject_cast<Tsp_ryselect02_frm *>(d)) {
                EXPECT_TRUE(picker->frame()->ADOQuery1.locate(QStringLiteral("rybh"), {rybh}));
                picker->SpeedButton10Click();
                return picker->result();
            }
            if (auto *pw = qobject_cast<Tsp_mmsrjm_frm *>(d)) {
                // The password dialog has to open with the chosen staff number already filled in.
                EXPECT_EQ(pw->Edit4->text(), rybh);
                if (!confirm) {
                    pw->SpeedButton2Click();
                    return int(QDialog::Rejected);
                }
                pw->Edit1->setText(password);
                pw->Edit2->setText(password);
                pw->SpeedButton1Click();
                return pw->result();
            }
            return int(QDialog::Rejected);
        };
    }
    int operators() { return qv::scalar(db(), QStringLiteral("select count(*) from sp_czyb")).toInt(); }

    Tsp_main_frm *main = nullptr;
    qv::login::SystemNames savedNames;
    qv::login::Flow savedFlow;
    std::function<void()> savedShow;
};

// Each case must end with the two operators it began with, the administrator and 2003, and without
// entering the editing state. The first two are refused with a message, the third is a silent
// cancel.
TEST_F(OperatorFromStaff, StoppedStaffExistingOperatorsAndACancelledPasswordCreateNothing)
{
    open();
    struct Case {
        const char *rybh;
        bool confirm;
        QStringList messages;
    } cases[] = {
        {"2002", true, {"这个人员信息已经被停用,不能再用!"}},
        {"2003", true, {"已经有这个操作员了!"}},
        {"2001", false, {}},
    };
    for (const Case &c : cases) {
        rec().clear();
        script(QString::fromLatin1(c.rybh), QStringLiteral("x"), c.confirm);
        w->SpeedButton1Click();
        EXPECT_EQ(rec().texts(), c.messages) << c.rybh;
        EXPECT_EQ(operators(), 2) << c.rybh;
        EXPECT_FALSE(w->SpeedButton4->isEnabled()) << c.rybh;
    }
    EXPECT_EQ(w->ClientDataSet1->recordCount(), 2);
    EXPECT_EQ(w->staffPicker.data(), sp_ryselect02_frm); // one kept picker
    w->close();
    EXPECT_EQ(sp_ryselect02_frm, nullptr); // freed with the window
    // The closed window is already gone, so the pointer is cleared to keep TearDown from deleting
    // it a second time.
    w = nullptr;
}

// Joins both ends: the operator is created and given one right in this window, then logs in
// through the real login window and meets a main window cut down to that right.
TEST_F(OperatorFromStaff, LogsInWithTheRightsGivenHere)
{
    open();
    script(QStringLiteral("2001"), QStringLiteral("秘密1"));
    w->SpeedButton1Click();
    EXPECT_TRUE(rec().texts().isEmpty()) << rec().texts().join(QLatin1Char('|')).toStdString();
    // The conditions check the row as well: the name must have been copied from the staff record
    // and the rights still be null. Without such a row the hash would be empty and fail the check
    // that follows.
    const QString hash =
        qv::scalar(db(), QStringLiteral("select czymm from sp_czyb where czybh = '2001' and czyxm = '张三' and czyqx is null"))
            .toString();
    EXPECT_TRUE(qv::verifyPassword(hash, QStringLiteral("秘密1")));
    EXPECT_NE(hash, QStringLiteral("秘密1"));
    // the new operator is current and in editing, nothing ticked
    EXPECT_EQ(w->ClientDataSet1->str(QStringLiteral("czybh")), QStringLiteral("2001"));
    EXPECT_TRUE(w->SpeedButton4->isEnabled());
    EXPECT_EQ(states(w->TreeView2, kStaffBranch), QStringLiteral("1111111"));

    // The single tick that decides which actions the main window shows after login.
    w->TreeView2MouseDown(node(w->TreeView2, QStringLiteral("04a3f1z"))); // 采购进货管理
    w->SpeedButton4Click();
    rec().clear();

    // The main window must exist and be known globally before the login, which sets the visibility
    // of its actions.
    main = new Tsp_main_frm;
    sp_main_frm = main;
    qv::login::showLoginWindow();
    ASSERT_TRUE(rec().texts().isEmpty()) << rec().texts().join(QLatin1Char('|')).toStdString();
    ASSERT_NE(sp_userenter_frm, nullptr);
    qvtest::child<QLineEdit>(sp_userenter_frm, QStringLiteral("Edit1"))->setText(QStringLiteral("2001"));
    qvtest::child<QLineEdit>(sp_userenter_frm, QStringLiteral("password_EDT"))->setText(QStringLiteral("秘密1"));
    rec().clear();
    sp_userenter_frm->SpeedButton1Click();
    EXPECT_TRUE(rec().texts().isEmpty()) << rec().texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(cur_user.czybh, QStringLiteral("2001"));
    // Login must carry over the stored string unchanged.
    EXPECT_EQ(cur_user.czyqx, stored(QStringLiteral("2001")));
    // An action's isVisible() is its own flag, so the main window needn't be shown. The ticked
    // node's action is visible, while the two whose nodes were left unticked are hidden.
    EXPECT_TRUE(main->action(QStringLiteral("cggl_cgjhgl"))->isVisible());
    EXPECT_FALSE(main->action(QStringLiteral("cggl_cgddgl"))->isVisible());
    EXPECT_FALSE(main->action(QStringLiteral("xtsz_qxsz"))->isVisible());
}

} // namespace
