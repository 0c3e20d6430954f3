// The staff edit window, list window, picker and query dialog.
#include "partners_fixture.h"

#include "partners/sp_ry.h"
#include "partners/sp_ryadd.h"
#include "shell/cur_sz.h"
#include "shell/cur_user.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScreen>
#include <QTest>
#include <QToolButton>
#include <QTreeView>

namespace {

// rows_ plays the list behind the edit window: the window reads its current row, moves in it and
// refreshes it after a save.
class StaffTest : public PartnersTest {
protected:
    void SetUp() override
    {
        PartnersTest::SetUp();
        // A department's number starts with its parent's: 000000010001 lies under 00000001.
        run("insert into sp_bmb (bmbh, bmmc) values ('00000001', '销售部'), ('000000010001', '一组'), ('00000002', '仓库')");
        // Newest first, so first() is the staff member added last and last() the oldest.
        rows_.open(db(), "select * from sp_ryb order by id desc");
    }
    // The window is never shown, so FormShow() is called by hand. The mode and the rows must be
    // set before it, as it sets the title and fills the boxes from them.
    std::unique_ptr<Tsp_ryadd_frm> edit(const QString &lx)
    {
        auto w = std::make_unique<Tsp_ryadd_frm>();
        w->lx = lx;
        // Only borrowed: rows_ belongs to the fixture and outlives the window.
        w->ADOQuery_gd_temp = &rows_;
        w->FormShow();
        return w;
    }
    qv::Dataset rows_;
};

TEST_F(StaffTest, AddChecksInOrderAndSavesTrimmed)
{
    // With 0 the number is typed by hand. The next test leaves the setting alone and finds the
    // number box read-only.
    cur_sz.rybh = 0;
    run("insert into sp_ryb (rybh, ryxm) values ('A1', '张三')");
    // The insert went past the dataset, so it has to be read again to know the row.
    rows_.refresh();
    auto w = edit("add");
    EXPECT_EQ(w->windowTitle(), "添加人员信息");
    EXPECT_FALSE(w->SpeedButton57->isVisibleTo(w.get()));
    const struct {
        const char *number, *name, *message;
    } refusals[] = {
        {"  ", "李四", "人员编号不能为空!"},
        {"a1", "李四", "已经存在这个人员编号,请输入另外一个!"},
        {"B1", " ", "人员姓名不能为空!"},
        {"00000", "李四", "管理员的编号为00000,为了不重复,人员编号不能为00000!"},
    };
    // Each entry breaks one rule and must give exactly one message. Blanks count as empty, and a1
    // meets the existing A1 because numbers are compared without regard to letter case.
    for (const auto &r : refusals) {
        rec().clear();
        w->Edit20->setText(QString::fromUtf8(r.number));
        w->Edit21->setText(QString::fromUtf8(r.name));
        w->SpeedButton1Click();
        EXPECT_EQ(rec().texts(), QStringList{QString::fromUtf8(r.message)}) << r.number;
    }
    rec().clear();
    w->Edit20->setText(" B1 ");
    w->Edit21->setText("张三");
    // No department has this number. The question about the repeated name comes first, so the one
    // answer lets the save go on to the department check, which refuses it.
    w->bmbh = "00000009";
    w->Edit25->setText("不存在");
    rec().answers = {true};
    w->SpeedButton1Click();
    EXPECT_EQ(rec().texts(), (QStringList{"已经存在这个人员姓名了,还要添加吗?", "没有这个所在部门!"}));
    rec().clear();
    w->bmbh = "00000001";
    w->Edit25->setText("销售部");
    w->CheckBox1->setChecked(true);
    // The first answer accepts the repeated name, the second declines to add another after the
    // save.
    rec().answers = {true, false};
    w->SpeedButton1Click();
    EXPECT_EQ(rec().texts(), (QStringList{"已经存在这个人员姓名了,还要添加吗?", "还要添加数据吗?"}));
    // The number was typed as " B1 " and is stored without the blanks; the ticked box is stored as
    // Y.
    EXPECT_EQ(rows("select rybh, ryxm, bmbh, rybm, ryty from sp_ryb where rybh = 'B1'"),
              QStringList{"B1=张三=00000001=销售部=Y"});
    EXPECT_EQ(rows_.str("rybh"), "B1"); // the opener's rows show the new staff member at once
}

TEST_F(StaffTest, AutomaticNumbersAndAddingSeveral)
{
    // Prefix and four digits give RY0001 as the first number. RY0002 is already taken by hand, so
    // the second save skips it and gets RY0003.
    cur_sz.ry_qz = "RY";
    cur_sz.ry_lshws = 4;
    run("insert into sp_ryb (rybh, ryxm) values ('RY0002', '手工')");
    auto w = edit("add");
    EXPECT_TRUE(w->Edit20->isReadOnly());
    w->Edit21->setText("甲");
    w->CheckBox33->setChecked(true);
    rec().answers = {true, true, false};
    w->SpeedButton1Click();
    EXPECT_EQ(w->Edit21->text(), "甲"); // 保存后保留数据 keeps the entries
    w->Edit21->setText("乙");
    w->SpeedButton1Click();
    EXPECT_EQ(rows("select rybh, ryxm from sp_ryb order by rybh"), (QStringList{"RY0001=甲", "RY0002=手工", "RY0003=乙"}));
}

TEST_F(StaffTest, UpdateRenamesTheOperatorInTheSameSave)
{
    // Only A1 is an operator too; the two tables are tied by the same number.
    run("insert into sp_ryb (rybh, ryxm, ryzw) values ('A1', 'tom', '店员'), ('A2', 'Jerry', '')");
    run("insert into sp_czyb (czybh, czyxm) values ('A1', 'tom')");
    rows_.refresh();
    rows_.last(); // A1, the oldest
    auto w = edit("update");
    // The number ties the staff member to the operator, so it cannot be changed here.
    EXPECT_FALSE(w->Edit20->isEnabled());
    // Differs from A2's Jerry only in letter case and still counts as the same name. The answer no
    // stops the save.
    w->Edit21->setText("jerry");
    rec().answers = {false};
    w->SpeedButton1Click();
    EXPECT_EQ(rec().texts(), QStringList{"已经存在这个人员姓名了,还要修改吗?"});
    rec().clear();
    w->Edit21->setText("Tom"); // only the letter case: no question, the operator is renamed
    w->SpeedButton1Click();
    EXPECT_TRUE(rec().texts().isEmpty()) << rec().texts().join('|').toStdString();
    EXPECT_EQ(rows("select czybh, czyxm from sp_czyb where czybh = 'A1'"), QStringList{"A1=Tom"});
    // The post was not touched in the window and must survive the save.
    EXPECT_EQ(rows("select ryxm, ryzw from sp_ryb where rybh = 'A1'"), QStringList{"Tom=店员"});
}

TEST_F(StaffTest, ContinueToNextRowAndLookNavigation)
{
    run("insert into sp_ryb (rybh, ryxm) values ('A1', '一'), ('A2', '二')");
    rows_.refresh();
    // Opens on A2, the newest and first row, so there is no way back, only forward to A1.
    auto look = edit("look");
    EXPECT_EQ(look->windowTitle(), "查看人员信息");
    EXPECT_FALSE(look->SpeedButton57->isEnabled());
    EXPECT_TRUE(look->SpeedButton58->isEnabled());
    look->SpeedButton58Click();
    EXPECT_EQ(look->Edit20->text(), "A1");
    EXPECT_FALSE(look->SpeedButton58->isEnabled());
    EXPECT_TRUE(look->Edit21->isReadOnly());

    // The look window moved the shared rows to A1, so they go back to A2 before the update window
    // opens.
    rows_.first();
    auto w = edit("update");
    // With this box ticked a save moves on to the next row. The first save goes from A2 to A1; the
    // second saves A1, finds no further row and says so.
    w->CheckBox34->setChecked(true);
    w->SpeedButton1Click();
    EXPECT_EQ(w->Edit20->text(), "A1");
    w->SpeedButton1Click();
    EXPECT_EQ(rec().texts(), (QStringList{"数据保存成功!", "数据保存成功!", "已经是最后一笔数据了!"}));
}

TEST_F(StaffTest, ListSearchTreeQueryPickAndDelete)
{
    // The doubled quote is SQL spelling; the stored name is 老王's. A2 sits in the sub-department of
    // A1's department.
    run("insert into sp_ryb (rybh, ryxm, bmbh, ryty, rybz) values ('A1', '王五', '00000001', 'N', ''), "
        "('A2', '老王''s', '000000010001', 'Y', '夜班'), ('A3', '李四', '00000002', 'N', '')");
    run("insert into sp_czyb (czybh, czyxm) values ('A3', '李四')");
    Tsp_ry_frm list;
    qv::RegisterBrowser *b = list.frame();
    EXPECT_EQ(b->ADOQuery1.recordCount(), 3);
    b->Edit2->setText("王");
    b->SpeedButton20Click();
    EXPECT_EQ(b->ADOQuery1.recordCount(), 2);
    // The pattern asks for 王 with an s somewhere after it, which 王五 does not have.
    b->Edit2->setText("王%s");
    b->SpeedButton20Click();
    EXPECT_EQ(b->ADOQuery1.recordCount(), 1); // a typed % keeps its LIKE meaning: 老王's
    // the tree: a department shows its own staff and its sub-departments'
    const QModelIndex root = b->treeModel.index(0, 0);
    // The first child of the root is department 00000001: A1 is in it and A2 below it, so two
    // rows. The root itself gives all three.
    b->TreeView1->setCurrentIndex(b->treeModel.index(0, 0, root));
    b->TreeView1DblClick();
    EXPECT_EQ(b->ADOQuery1.recordCount(), 2);
    b->TreeView1->setCurrentIndex(root);
    b->TreeView1DblClick();
    EXPECT_EQ(b->ADOQuery1.recordCount(), 3);

    // the query dialog: stopped flag, remark, a name with a quote
    Tsp_ryfind_frm find;
    // The dialog is built apart from the list and writes its result into the list's own query.
    find.ADOQuery_gd_temp = &b->ADOQuery1;
    find.ComboBox3->setCurrentText("Y");
    find.SpeedButton1Click();
    EXPECT_EQ(b->ADOQuery1.str("rybh"), "A2");
    // The boxes keep their contents between searches, so the flag is emptied to let the name work
    // alone.
    find.ComboBox3->setCurrentText("");
    find.Edit21->setText("王'");
    find.SpeedButton1Click();
    EXPECT_EQ(b->ADOQuery1.recordCount(), 1);
    // With all boxes empty there is no condition left, and every row comes back.
    find.Edit21->clear();
    find.SpeedButton1Click();
    EXPECT_EQ(b->ADOQuery1.recordCount(), 3);

    // deleting a staff member who is an operator leaves the operator
    b->ADOQuery1.locate("rybh", {"A3"});
    rec().answers = {true};
    b->SpeedButton4Click();
    EXPECT_EQ(rows("select rybh from sp_ryb order by rybh"), (QStringList{"A1", "A2"}));
    EXPECT_EQ(rows("select czybh from sp_czyb where czybh = 'A3'"), QStringList{"A3"});

    // the picker answers the staff member; a cancel answers nothing
    Tsp_ryselect_frm picker;
    // Plays the user inside run(): goes to A2 and presses the select button. The result returned
    // is the one the picker itself ended with.
    rec().onModal = [&picker](QDialog *d) {
        if (d == &picker) {
            picker.frame()->ADOQuery1.locate("rybh", {"A2"});
            picker.SpeedButton10Click();
        }
        return d->result();
    };
    picker.run();
    const auto staff = picker.answer<Tsp_ry>();
    ASSERT_TRUE(staff);
    EXPECT_EQ(staff->rybh, "A2");
    // Without the hook nobody picks anything. The same picker is run again, so the answer A2 from
    // the first run must be gone.
    rec().onModal = nullptr;
    picker.run();
    EXPECT_FALSE(picker.answered());
}

TEST_F(StaffTest, EmptyListMessagesAndRights)
{
    cur_user.czybh = "00001";
    cur_user.czyqx = "03a1f1k4z_2/03a1f1k1z_1/03a1f1k6z_2/";
    Tsp_ry_frm list;
    qv::RegisterBrowser *b = list.frame();
    EXPECT_TRUE(b->SpeedButton82->isVisibleTo(&list));
    EXPECT_FALSE(b->SpeedButton2->isVisibleTo(&list));
    EXPECT_FALSE(b->SpeedButton25->isVisibleTo(&list));
    EXPECT_FALSE(b->SpeedButton12->isVisibleTo(&list));
    // 打印 shows with the design right alone, and only the design entries
    EXPECT_TRUE(b->SpeedButton6->isVisibleTo(&list));
    EXPECT_FALSE(b->N60->isVisible());
    EXPECT_TRUE(b->N61->isVisible());
    // No staff were inserted. The handlers are called directly, and on an empty list each gives
    // its own message and goes no further.
    b->SpeedButton3Click();
    b->SpeedButton4Click();
    EXPECT_EQ(rec().texts(), (QStringList{"没有数据!", "没有要删除的数据!"}));
}

// The search boxes of the list: the cursor goes to the name box when the
// window comes to the front, Esc there closes the window as in its tree and grid.
TEST_F(StaffTest, SearchBoxesTakeTheCursorAndEscClosesTheList)
{
    for (const char *box : {"Edit1", "Edit2"}) {
        SCOPED_TRACE(box);
        QMdiArea area;
        // Esc may delete the window as well as hide it; the QPointer turns null then, and the
        // check below accepts both.
        QPointer<Tsp_ry_frm> list = new Tsp_ry_frm;
        area.addSubWindow(list);
        area.show();
        list->show();
        area.setActiveSubWindow(list);
        // Lets the events of the activation run, since the cursor moves to the name box only
        // through them.
        qvtest::pump();
        // Asks the list for its own focus widget, which does not depend on the desktop making the
        // window active.
        EXPECT_EQ(list->focusWidget(), list->frame()->Edit2);
        QTest::keyClick(list->findChild<QLineEdit *>(QString::fromLatin1(box)), Qt::Key_Escape);
        qvtest::pump();
        EXPECT_TRUE(list.isNull() || !list->isVisible());
        // Does nothing if Esc already deleted the window; otherwise removes it before its area
        // goes.
        delete list;
    }
}

// The picker nearly fills the screen, and each close takes its query dialog
// with it: the next 查询 starts with empty boxes.
TEST_F(StaffTest, PickerFillsTheScreenAndItsCloseFreesTheQueryDialog)
{
    Tsp_ryselect_frm picker;
    QPointer<Tsp_ryfind_frm> find;
    // Called again from within itself: the picker's turn presses 查询, which shows the query dialog
    // and enters the hook a second time, in the other branch.
    rec().onModal = [&](QDialog *d) {
        if (d == &picker) {
            const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
            // On a free screen area of 1920 by 1080 this is 1820 by 980.
            EXPECT_EQ(picker.size(), QSize(screen.width() - 100, screen.height() - 100));
            picker.frame()->SpeedButton5Click();
            EXPECT_FALSE(find.isNull()) << "kept while the picker shows";
        } else if (auto *f = qobject_cast<Tsp_ryfind_frm *>(d)) {
            EXPECT_TRUE(f->Edit21->text().isEmpty());
            // Left in the box on purpose: a query dialog that outlived the picker's close would
            // still show 王 in the second run and fail there.
            f->Edit21->setText("王");
            find = f;
        }
        return d->result();
    };
    picker.run();
    EXPECT_TRUE(find.isNull()) << "freed by the picker's close";
    rec().onModal = [&](QDialog *d) {
        if (d == &picker)
            picker.frame()->SpeedButton5Click();
        else if (auto *f = qobject_cast<Tsp_ryfind_frm *>(d))
            EXPECT_TRUE(f->Edit21->text().isEmpty());
        return d->result();
    };
    picker.run();
}

} // namespace
