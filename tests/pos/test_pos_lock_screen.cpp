// The lock screen: only the logged-in operator's password, exactly as typed,
// opens it; every close request is ignored while locked; from the sale
// window's tool bar it is shown with the window's hot keys off and gives them
// back when unlocked.
#include "pos_sale_counter_fixture.h"

#include "platform/core/password.h"
#include "platform/grid/datagrid.h"
#include "pos/pos_sale_dialogs.h"
#include "pos/pos_sale_tools.h"
#include "pos/sp_posxs.h"
#include "pos/sp_posxs_sp.h"
#include "shell/cur_user.h"

#include <QLineEdit>
#include <QTest>
#include <QToolButton>

namespace {

// Drives the lock dialog at three levels: by keyboard on the form itself, through the bare check
// function, and as the modal dialog that the sale window opens. The fixture adds operator L1 with
// a hashed password to sp_czyb and makes it current through the global cur_user. SaleToolsTest
// builds on the sale counter fixture instead, so there the lock shows operator 00000. In those
// tests the rec().onModal hook plays the user while the dialog is open.
class LockScreenTest : public PosIdentityTest {
protected:
    void SetUp() override
    {
        PosIdentityTest::SetUp();
        run("insert into sp_czyb (czybh, czyxm, czymm, czyqx) values ('L1', '收银丙', '"
            + qv::hashPassword(QStringLiteral("Pw 1")) + "', '')");
        // The global is set after the base set-up, so nothing done there can replace L1.
        cur_user = {QStringLiteral("L1"), QStringLiteral("收银丙"), QString()};
    }
    // setText replaces the whole content, so a refused text does not run into the next one. Return
    // then takes the keyboard path instead of calling the handler.
    static void typeAndEnter(Tsp_posxs_sp_frm &d, const QString &text)
    {
        d.Edit1->setText(text);
        QTest::keyClick(d.Edit1, Qt::Key_Return);
    }
};

TEST_F(LockScreenTest, OnlyTheOperatorsExactPasswordUnlocks)
{
    Tsp_posxs_sp_frm d;
    d.FormShow();
    d.show();
    qvtest::pump();
    EXPECT_EQ(d.Edit4->text(), QStringLiteral("L1"));
    EXPECT_EQ(d.Edit5->text(), QStringLiteral("收银丙"));
    EXPECT_TRUE(d.Edit4->isReadOnly());
    EXPECT_TRUE(d.Edit5->isReadOnly());
    EXPECT_EQ(d.Edit1->echoMode(), QLineEdit::Password);

    // The stored password is "Pw 1". These differ from it by case, a trailing blank and a leading
    // blank, so trimming or folding case would open the lock.
    const char *refused[] = {"pw 1", "Pw 1 ", " Pw 1"};
    for (const char *typed : refused) {
        rec().clear();
        typeAndEnter(d, QString::fromUtf8(typed));
        EXPECT_EQ(rec().texts(), QStringList{"输入的密码不正确!"}) << typed;
        EXPECT_TRUE(d.isVisible()) << typed;
        EXPECT_FALSE(d.isUnlocked()) << typed;
        EXPECT_EQ(d.Edit1->text(), QString::fromUtf8(typed)); // the typed text stays
    }

    // Esc, reject and the window manager's close leave it locked.
    QTest::keyClick(d.Edit1, Qt::Key_Escape);
    // Esc goes to the form as well as to the box, because the two receive keys separately.
    QTest::keyClick(&d, Qt::Key_Escape);
    d.reject();
    EXPECT_FALSE(d.close());
    qvtest::pump();
    EXPECT_TRUE(d.isVisible());

    rec().clear();
    typeAndEnter(d, QStringLiteral("Pw 1"));
    EXPECT_EQ(rec().texts(), QStringList());
    EXPECT_TRUE(d.isUnlocked());
    EXPECT_FALSE(d.isVisible());
}

TEST_F(LockScreenTest, UnknownOperatorAndEmptyStoredPassword)
{
    // An unknown code is refused with its own message even when nothing is typed. An empty stored
    // password is opened by an empty text, while a single blank still counts as a wrong password.
    struct Case {
        const char *czybh, *stored, *typed, *message;
        bool unlocked;
    } const cases[] = {
        {"ZZ", "", "", "无此操作员!", false},
        {"L2", "", "", "", true},
        {"L2", "", " ", "输入的密码不正确!", false},
    };
    run("insert into sp_czyb (czybh, czyxm, czymm, czyqx) values ('L2', '收银丁', '', '')");
    for (const Case &c : cases) {
        // The check returns its message instead of showing it, so no dialog is needed here.
        const qv::pos::UnlockCheck r = qv::pos::checkUnlock(QString::fromLatin1(c.czybh), QString::fromUtf8(c.typed));
        EXPECT_EQ(r.unlocked, c.unlocked) << c.czybh << "/" << c.typed;
        EXPECT_EQ(r.message, QString::fromUtf8(c.message)) << c.czybh << "/" << c.typed;
    }
}

using SaleToolsTest = SaleCounterTest;

TEST_F(SaleToolsTest, SaleWindowLocksWithItsHotKeysOff)
{
    auto w = openSale();
    // Starts at -1 so that a hook that did not run cannot pass for a count of 0 hot keys.
    int keysWhileLocked = -1;
    QStringList refusedThenUnlocked;
    // Runs inside the click below, so the captured locals are filled by the time click returns.
    rec().onModal = [&](QDialog *d) {
        auto *lock = dynamic_cast<Tsp_posxs_sp_frm *>(d);
        keysWhileLocked = w->hotKeyCount();
        EXPECT_EQ(lock->Edit4->text(), QStringLiteral("00000"));
        lock->Edit1->setText(QStringLiteral("x"));
        lock->SpeedButton1Click();
        refusedThenUnlocked << QString::number(lock->isUnlocked());
        lock->Edit1->setText(QStringLiteral("adm"));
        lock->SpeedButton1Click();
        refusedThenUnlocked << QString::number(lock->isUnlocked());
        return lock->result();
    };
    w->SpeedButton1->click();
    EXPECT_EQ(rec().modalClasses, QStringList{"Tsp_posxs_sp_frm"});
    EXPECT_EQ(keysWhileLocked, 0);
    EXPECT_EQ(refusedThenUnlocked, (QStringList{"0", "1"}));
    EXPECT_EQ(rec().texts(), QStringList{"输入的密码不正确!"});
    EXPECT_EQ(w->hotKeyCount(), 1);
}

// The grid-columns dialog may tick the discount column back on; while
// discounts are switched off the window hides it again.
TEST_F(SaleToolsTest, GridColumnsKeepTheDiscountColumnHiddenWhileDiscountsAreOff)
{
    struct Case {
        bool discountsOff;
        bool zkShownAfter;
    } const cases[] = {{true, false}, {false, true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.discountsOff ? "discounts off" : "discounts on");
        // The row of the first case would otherwise still switch discounts off in the second.
        run("delete from sp_pos_kdszb where gjz = 'pos_zk'");
        if (c.discountsOff)
            run("insert into sp_pos_kdszb (gjz, sz, cs, bt) values ('pos_zk', '3', '0.5', 'N')");
        // Opened after the settings row is in place, anew for each case.
        auto w = openSale();
        int keysWhileOpen = -1;
        rec().clear();
        rec().onModal = [&](QDialog *) {
            keysWhileOpen = w->hotKeyCount();
            w->DBGridEh1->columnByField(QStringLiteral("zk"))->setVisible(true);
            return int(QDialog::Accepted);
        };
        w->SpeedButton_wgl->click();
        EXPECT_EQ(rec().modalClasses, QStringList{"Tsp_xslsz_frm"});
        EXPECT_EQ(keysWhileOpen, 0);
        EXPECT_EQ(w->DBGridEh1->columnByField(QStringLiteral("zk"))->isVisible(), c.zkShownAfter);
        EXPECT_EQ(w->hotKeyCount(), 1);
        // The hook refers to w and keysWhileOpen, which end with this pass, so it must not outlive
        // them.
        rec().onModal = nullptr;
    }
}

// 任务栏&A leaves full screen for a maximised window, so the desktop's panel
// can be reached.
TEST_F(SaleToolsTest, TaskbarLeavesFullScreen)
{
    auto w = openSale();
    // Sets full screen without the maximised flag, so the flag found afterwards comes from the
    // button.
    w->setWindowState(Qt::WindowFullScreen);
    w->SpeedButton3->click();
    EXPECT_FALSE(w->windowState() & Qt::WindowFullScreen);
    EXPECT_TRUE(w->windowState() & Qt::WindowMaximized);
}

} // namespace
