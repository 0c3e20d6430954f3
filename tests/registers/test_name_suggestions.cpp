// The drop-down of similar names shared by the flat and tree register edit
// boxes and the company edit window: navigation, taking a name, and a failed
// query that must leave the box usable instead of escaping the key handler.
#include "registers_fixture.h"

#include "login/sp_gsxxadd.h"
#include "partners/sp_ryadd.h"
#include "registers/sp_fl.h"
#include "registers/sp_zffs.h"

#include <QLineEdit>
#include <QTest>

namespace {

using NameSuggestionsTest = RegisterTest;

TEST_F(NameSuggestionsTest, FlatEditBoxListsMovesAndTakesAName)
{
    run("insert into sp_zffsb (zffs) values ('现金'), ('现金支票'), ('转账')");
    Tsp_zffsadd_frm w(nullptr);
    w.Edit1->setText("现金");
    EXPECT_TRUE(w.Edit1KeyDown(Qt::Key_F1));
    ASSERT_FALSE(w.DBGridEh1->isHidden());
    // floats just under the name box
    EXPECT_EQ(w.DBGridEh1->y(), w.Edit1->y() + w.Edit1->height());
    EXPECT_TRUE(w.Edit1KeyDown(Qt::Key_Down));
    EXPECT_TRUE(w.Edit1KeyDown(Qt::Key_Return)); // takes, does not save
    EXPECT_EQ(w.Edit1->text(), "现金支票");
    EXPECT_TRUE(w.DBGridEh1->isHidden());
    EXPECT_EQ(rows("select count(*) from sp_zffsb"), QStringList{"3"});
    EXPECT_TRUE(rec().texts().isEmpty());
}

TEST_F(NameSuggestionsTest, AFailedQueryHidesTheListInEveryHost)
{
    run("insert into sp_zffsb (zffs) values ('现金')");
    run("insert into sp_flb values ('00000001', '饮料')");
    run("insert into sp_gsxxb (gsmc) values ('南方公司')");
    Tsp_zffsadd_frm flat(nullptr);
    Tsp_fl_frm tree;
    Tsp_gsxxadd_frm company;
    company.FormShow();
    flat.Edit1->setText("现");
    tree.frame()->Edit1->setText("饮");
    company.Edit1->setText("方");
    ASSERT_TRUE(flat.Edit1KeyDown(Qt::Key_F1));
    ASSERT_TRUE(tree.frame()->Edit1KeyDown(Qt::Key_F1));
    QTest::keyClick(company.Edit1, Qt::Key_F1);
    ASSERT_FALSE(flat.DBGridEh1->isHidden());
    ASSERT_FALSE(tree.frame()->DBGridEh1->isHidden());
    ASSERT_FALSE(company.DBGridEh1->isHidden());

    run("alter table sp_zffsb rename to sp_zffsb_gone");
    run("alter table sp_flb rename to sp_flb_gone");
    run("alter table sp_gsxxb rename to sp_gsxxb_gone");
    EXPECT_NO_THROW(EXPECT_TRUE(flat.Edit1KeyDown(Qt::Key_F1)));
    EXPECT_NO_THROW(EXPECT_TRUE(tree.frame()->Edit1KeyDown(Qt::Key_F1)));
    QTest::keyClick(company.Edit1, Qt::Key_F1);
    EXPECT_TRUE(flat.DBGridEh1->isHidden());
    EXPECT_TRUE(tree.frame()->DBGridEh1->isHidden());
    EXPECT_TRUE(company.DBGridEh1->isHidden());
    EXPECT_EQ(flat.Edit1->text(), "现");
}

// A click on the window, outside its boxes, hides the list, in the flat
// register's edit window and in the staff edit window.
TEST_F(NameSuggestionsTest, AClickOnTheWindowHidesTheList)
{
    run("insert into sp_zffsb (zffs) values ('现金')");
    run("insert into sp_ryb (rybh, ryxm) values ('A1', '王五')");
    Tsp_zffsadd_frm flat(nullptr);
    Tsp_ryadd_frm staff;
    staff.FormShow();
    struct Case {
        QDialog *window;
        QLineEdit *box;
        const char *text;
    } cases[] = {{&flat, flat.Edit1, "现"}, {&staff, staff.Edit21, "王"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.window->objectName().toStdString());
        c.window->show();
        c.box->setFocus();
        c.box->setText(QString::fromUtf8(c.text));
        QTest::keyClick(c.box, Qt::Key_F1);
        auto *list = c.window->findChild<QWidget *>(QStringLiteral("DBGridEh1"));
        ASSERT_FALSE(list->isHidden());
        QTest::mouseClick(c.window, Qt::LeftButton, {}, QPoint(2, c.window->height() - 2));
        EXPECT_TRUE(list->isHidden());
        EXPECT_EQ(c.box->text(), QString::fromUtf8(c.text));
        c.window->hide();
    }
}

} // namespace
