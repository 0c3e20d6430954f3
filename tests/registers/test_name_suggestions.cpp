// The drop-down of similar names shared by the flat and tree register edit
// boxes, the company edit window and the role dialog: navigation, taking a
// name, what hides it, and a failed query that goes to the error display and
// leaves the box usable instead of escaping the key handler.
#include "registers_fixture.h"

#include "login/sp_gsxxadd.h"
#include "login/sp_jsadd.h"
#include "partners/sp_ryadd.h"
#include "platform/ui/bare_dialog.h"
#include "registers/sp_fl.h"
#include "registers/sp_zffs.h"

#include <QLabel>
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
    rec().clear();
    EXPECT_NO_THROW(EXPECT_TRUE(flat.Edit1KeyDown(Qt::Key_F1)));
    EXPECT_NO_THROW(EXPECT_TRUE(tree.frame()->Edit1KeyDown(Qt::Key_F1)));
    QTest::keyClick(company.Edit1, Qt::Key_F1);
    EXPECT_TRUE(flat.DBGridEh1->isHidden());
    EXPECT_TRUE(tree.frame()->DBGridEh1->isHidden());
    EXPECT_TRUE(company.DBGridEh1->isHidden());
    EXPECT_EQ(flat.Edit1->text(), "现");
    // the windows catch nothing: each failure reaches the error display with the server's text
    ASSERT_EQ(rec().messages.size(), 3) << rec().texts().join('|').toStdString();
    const QStringList tables{"sp_zffsb", "sp_flb", "sp_gsxxb"};
    for (qsizetype i = 0; i < tables.size(); ++i) {
        const qv::Message &m = rec().messages.at(i);
        EXPECT_EQ(m.kind, qv::Message::Error);
        EXPECT_TRUE(m.text.startsWith(qv::kUncaughtPrefix + QLatin1Char('\n'))) << m.text.toStdString();
        EXPECT_TRUE(m.text.contains(tables.at(i))) << m.text.toStdString();
    }
}

/// A point of `window` where the press reaches no control: the window itself
/// or a plain container or label under it, below a caption it draws itself.
QPoint freeSpot(QWidget *window)
{
    for (int y = 2; y < window->height(); y += 4)
        for (int x = 2; x < window->width(); x += 4) {
            QWidget *under = window->childAt(x, y);
            // the caption a window draws itself is its title bar, not its own area
            if (under && under == qv::captionStrip(window))
                continue;
            if (!under || under->metaObject() == &QWidget::staticMetaObject || qobject_cast<QLabel *>(under))
                return {x, y};
        }
    return {};
}

/// A left click at `at` of `window`, delivered to the widget under it.
void clickAt(QWidget *window, QPoint at)
{
    QWidget *under = window->childAt(at);
    if (!under)
        under = window;
    QTest::mouseClick(under, Qt::LeftButton, {}, under->mapFrom(window, at));
    qvtest::pump();
}

TEST_F(NameSuggestionsTest, F2AnEmptyF1AndAClickOnTheWindowHideTheListInEveryHost)
{
    run("insert into sp_zffsb (zffs) values ('现金')");
    run("insert into sp_flb values ('00000001', '饮料')");
    run("insert into sp_gsxxb (gsmc) values ('南方公司')");
    run("insert into sp_jsqxb (jsmc) values ('收银员')");
    run("insert into sp_ryb (rybh, ryxm) values ('A1', '王五')");
    Tsp_zffsadd_frm flat(nullptr);
    Tsp_fl_frm tree;
    Tsp_gsxxadd_frm company;
    Tsp_jsadd_frm role(nullptr);
    Tsp_ryadd_frm staff;
    staff.FormShow();
    struct Host {
        const char *name;
        QWidget *window;
        QLineEdit *edit;
        QWidget *list;
        const char *text;
    };
    const Host hosts[] = {
        {"flat register", &flat, flat.Edit1, flat.DBGridEh1, "现"},
        {"tree register", &tree, tree.frame()->Edit1, tree.frame()->DBGridEh1, "饮"},
        {"company", &company, company.Edit1, company.DBGridEh1, "方"},
        {"role", &role, role.Edit1, role.DBGridEh1, "收"},
        {"staff", &staff, staff.Edit21, staff.findChild<QWidget *>(QStringLiteral("DBGridEh1")), "王"},
    };
    for (const Host &h : hosts) {
        SCOPED_TRACE(h.name);
        h.window->resize(640, 480);
        h.window->show();
        qvtest::pump();
        h.edit->setFocus();
        h.edit->setText(QString::fromUtf8(h.text));
        QTest::keyClick(h.edit, Qt::Key_F1);
        ASSERT_FALSE(h.list->isHidden());
        QTest::keyClick(h.edit, Qt::Key_F2);
        EXPECT_TRUE(h.list->isHidden()) << "F2";

        QTest::keyClick(h.edit, Qt::Key_F1);
        ASSERT_FALSE(h.list->isHidden());
        // a click in the list keeps it; one on the window's own area hides it
        clickAt(h.list, h.list->rect().center());
        EXPECT_FALSE(h.list->isHidden()) << "click in the list";
        const QPoint spot = freeSpot(h.window);
        ASSERT_FALSE(spot.isNull());
        clickAt(h.window, spot);
        EXPECT_TRUE(h.list->isHidden()) << "click on the window";

        h.edit->setFocus();
        QTest::keyClick(h.edit, Qt::Key_F1);
        ASSERT_FALSE(h.list->isHidden());
        h.edit->clear();
        QTest::keyClick(h.edit, Qt::Key_F1);
        EXPECT_TRUE(h.list->isHidden()) << "F1 on an empty box";
        EXPECT_EQ(h.edit->text(), QString());
        h.window->hide();
    }
    EXPECT_TRUE(rec().texts().isEmpty()) << rec().texts().join('|').toStdString();
}

// "%" and "_" typed into a name box keep their LIKE meaning in every F1 list
// the registers' drop-down serves, the company's and the role's included.
TEST_F(NameSuggestionsTest, TypedPercentAndUnderscoreAreWildcards)
{
    run("insert into sp_zffsb (zffs) values ('现金一付'), ('现金二付'), ('刷卡')");
    run("insert into sp_gsxxb (gsmc) values ('南方一公司'), ('南方二公司'), ('北方')");
    run("insert into sp_jsqxb (jsmc) values ('收银一员'), ('收银二员'), ('仓管')");
    Tsp_zffsadd_frm flat(nullptr);
    Tsp_gsxxadd_frm company;
    Tsp_jsadd_frm role(nullptr);
    for (QWidget *w : std::initializer_list<QWidget *>{&flat, &company, &role}) {
        w->resize(640, 480);
        w->show();
    }
    qvtest::pump();
    struct Host {
        const char *name;
        QLineEdit *edit;
        qv::DataGrid *list;
        const char *typed;
        int listed;
    };
    const Host hosts[] = {
        {"flat register, _", flat.Edit1, flat.DBGridEh1, "现金_付", 2},
        {"flat register, %", flat.Edit1, flat.DBGridEh1, "金%付", 2},
        {"company, _", company.Edit1, company.DBGridEh1, "南方_公司", 2},
        {"company, %", company.Edit1, company.DBGridEh1, "南%司", 2},
        {"role, _", role.Edit1, role.DBGridEh1, "收银_员", 2},
        {"role, %", role.Edit1, role.DBGridEh1, "收%员", 2},
    };
    for (const Host &h : hosts) {
        SCOPED_TRACE(h.name);
        h.edit->setText(QString::fromUtf8(h.typed));
        QTest::keyClick(h.edit, Qt::Key_F1);
        EXPECT_FALSE(h.list->isHidden());
        EXPECT_EQ(h.list->dataset()->recordCount(), h.listed);
        QTest::keyClick(h.edit, Qt::Key_F2);
    }
    EXPECT_TRUE(rec().texts().isEmpty()) << rec().texts().join('|').toStdString();
}

} // namespace
