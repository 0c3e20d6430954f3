// The four sending settings windows over sp_fsb: loading, the scrambled
// password, one row per key, each channel writing only its columns, the
// required fields in order, a save refused by the database.
#include "messaging_fixture.h"
#include "support/ui.h"

#include <QDialog>
#include <QTest>

using qv::messaging::SendSettingsDialog;

namespace {

// Opens the settings windows of both document families and both channels, fills and saves them,
// and reads sp_fsb back with plain SQL to see what was stored. A window is found by its bh, which
// is also the key of its row. SpeedButton1Click saves and returns whether it did, while
// SpeedButton11Click runs the test action and is judged by its message alone. The recorder is
// cleared before an action, so the messages compared belong to that action.
struct WindowCase {
    const char *bh;
    const char *className;
    const char *datePlaceholder;
    bool mail;
};

// All four combinations: the date placeholder follows the document family, the mail flag follows
// the channel.
const WindowCase kWindows[] = {
    {"cgddgl_fyj", "Tsp_cgddgl_fyj_sz_frm", "[订单日期]", true},
    {"xschgl_fyj", "Tsp_xschgl_fyj_sz_frm", "[出货日期]", true},
    {"cgddgl_fdx", "Tsp_cgddgl_fdx_sz_frm", "[订单日期]", false},
    {"xschgl_fdx", "Tsp_xschgl_fdx_sz_frm", "[出货日期]", false},
};

/// Fills every field of a window with valid values.
void fillSettings(SendSettingsDialog &w, const QString &password)
{
    w.Edit1->setText(QStringLiteral("sales@example.test"));
    w.Edit2->setText(password);
    w.Edit3->setText(QStringLiteral("smtp.example.test"));
    // In an SMS window Edit4 is null, and Edit5 and the check boxes are mail fields as well, so
    // this one test covers them all. CheckBox2 is left unticked on purpose, so that the three
    // boxes do not all save the same letter.
    if (w.Edit4) {
        w.Edit4->setText(QStringLiteral("465"));
        w.Edit5->setText(QStringLiteral("出货单[单据编号]"));
        w.CheckBox1->setChecked(true);
        w.CheckBox3->setChecked(true);
    }
    w.Memo1->setPlainText(QStringLiteral("您好,\n单据[单据编号]"));
}

} // namespace

TEST_F(MessagingTest, AnEmptyRowOpensEmptyWithTheFamilysPlaceholders)
{
    for (const WindowCase &c : kWindows) {
        SCOPED_TRACE(c.bh);
        auto w = open(QString::fromUtf8(c.bh));
        EXPECT_EQ(w->declaredClass(), QString::fromUtf8(c.className));
        EXPECT_EQ(w->windowTitle(), QStringLiteral("设置"));
        // Comparing with an empty list makes a failure print the faults themselves.
        EXPECT_EQ(qvtest::layoutFaults(w.get()), QStringList());
        EXPECT_TRUE(rec().messages.isEmpty()) << rec().texts().join('|').toStdString();
        for (QLineEdit *e : w->findChildren<QLineEdit *>())
            EXPECT_EQ(e->text(), QString()) << e->objectName().toStdString();
        EXPECT_EQ(w->Memo1->toPlainText(), QString());
        EXPECT_EQ(w->Edit2->echoMode(), QLineEdit::Password);
        // An SMS window has no check boxes, so for it the loop below has nothing to visit.
        EXPECT_EQ(w->findChildren<QCheckBox *>().size(), c.mail ? 3 : 0);
        for (QCheckBox *b : w->findChildren<QCheckBox *>())
            EXPECT_FALSE(b->isChecked());
        ASSERT_EQ(w->ClientDataSet1.recordCount(), 7);
        // Rows count from 0, so this is the second of the seven placeholders, the one whose name
        // differs between orders and shipments.
        w->ClientDataSet1.moveTo(1);
        EXPECT_EQ(w->ClientDataSet1.str("mc"), QString::fromUtf8(c.datePlaceholder));
        EXPECT_TRUE(w->DBGridEh1->footerText(0, 0).contains(QLatin1String("7")));
    }
}

TEST_F(MessagingTest, SavingStoresTheScrambledPasswordInOneRowPerKey)
{
    for (const WindowCase &c : kWindows) {
        SCOPED_TRACE(c.bh);
        const QString bh = QString::fromUtf8(c.bh);
        // Begins with a blank so that it can be appended to any select list below.
        const QString where = QStringLiteral(" from sp_fsb where bh = '%1'").arg(bh);
        auto w = open(bh);
        // The password mixes an ampersand, a blank and Chinese characters, so the scrambling has
        // to bring back more than plain ASCII.
        fillSettings(*w, QStringLiteral("pa&ss 密码"));
        rec().clear();
        EXPECT_TRUE(w->SpeedButton1Click());
        EXPECT_EQ(rec().texts(), QStringList{QStringLiteral("数据保存成功!")});
        EXPECT_EQ(w->result(), QDialog::Accepted);
        const QString stored = value(QStringLiteral("select fjyxmm") + where);
        // Two checks belong together: the stored text must differ from the typed one, and
        // decrypting it must give the typed one back.
        EXPECT_NE(stored, QStringLiteral("pa&ss 密码"));
        EXPECT_EQ(Tsp_public_cndj_frm().decrypt(stored), QStringLiteral("pa&ss 密码"));
        EXPECT_EQ(value(QStringLiteral("select fjzw") + where), QStringLiteral("您好,\n单据[单据编号]"));
        if (c.mail) {
            // 465 is the port; Y, N and Y are CheckBox1, CheckBox2 and CheckBox3 in the columns
            // ssl, excel and jpg. A null in any of the four columns would make the whole text null
            // and fail the comparison.
            EXPECT_EQ(value(QStringLiteral("select dk || ssl || excel || jpg") + where), QStringLiteral("465YNY"));
        }

        // Opened again: the typed password in the masked box, the boxes as saved;
        // saved again unchanged, the row stays one and keeps the password.
        auto again = open(bh);
        EXPECT_EQ(again->Edit2->text(), QStringLiteral("pa&ss 密码"));
        if (c.mail) {
            EXPECT_TRUE(again->CheckBox1->isChecked());
            EXPECT_FALSE(again->CheckBox2->isChecked());
            EXPECT_TRUE(again->CheckBox3->isChecked());
        }
        EXPECT_TRUE(again->SpeedButton1Click());
        EXPECT_EQ(value(QStringLiteral("select count(*)") + where), QStringLiteral("1"));
        // Stronger than decrypting alike: saving an unchanged password has to produce the very
        // same scrambled text.
        EXPECT_EQ(value(QStringLiteral("select fjyxmm") + where), stored);
    }
}

TEST_F(MessagingTest, EachChannelWritesOnlyItsOwnRowAndColumns)
{
    // Rows written elsewhere: the SMS row carries e-mail columns, the e-mail row of the family exists.
    qv::execScript(db(), QStringLiteral(
        "insert into sp_fsb (bh, fjyxzh, dk, ssl, fjzt, excel, jpg) values"
        " ('xschgl_fdx', 'old', '25', 'Y', 'subject', 'Y', 'Y'),"
        " ('xschgl_fyj', 'mail@x.test', '587', 'N', 'mail subject', 'N', 'Y')"));
    // The seeded mail row has no fjyxmm, and in SQL a null joined with || makes the whole text
    // null. The coalesce turns it into a dash so that the other columns stay visible.
    const QString mailRow = QStringLiteral(
        "select fjyxzh || '|' || coalesce(fjyxmm, '-') || '|' || dk || ssl || fjzt || excel || jpg"
        " from sp_fsb where bh = '%1'");

    auto sms = open(QStringLiteral("xschgl_fdx"));
    EXPECT_EQ(sms->Edit1->text(), QStringLiteral("old"));
    fillSettings(*sms, QStringLiteral("p"));
    ASSERT_TRUE(sms->SpeedButton1Click());
    EXPECT_EQ(value(mailRow.arg(QStringLiteral("xschgl_fyj"))), QStringLiteral("mail@x.test|-|587Nmail subjectNY"));
    // These are the seeded values: the SMS window has no fields for these columns, so its save
    // must leave them as they were.
    EXPECT_EQ(value(QStringLiteral("select dk || ssl || fjzt || excel || jpg from sp_fsb where bh = 'xschgl_fdx'")),
              QStringLiteral("25YsubjectYY"));
    // The counterpart: the account did change, so the untouched columns above are not the result
    // of a save that wrote nothing.
    EXPECT_EQ(value(QStringLiteral("select fjyxzh from sp_fsb where bh = 'xschgl_fdx'")),
              QStringLiteral("sales@example.test"));

    const QString smsBefore = value(QStringLiteral("select fjyxzh || fjyxmm || fjyxfwq || fjzw from sp_fsb where bh = 'xschgl_fdx'"));
    auto mail = open(QStringLiteral("xschgl_fyj"));
    fillSettings(*mail, QStringLiteral("q"));
    ASSERT_TRUE(mail->SpeedButton1Click());
    EXPECT_EQ(value(QStringLiteral("select fjyxzh || fjyxmm || fjyxfwq || fjzw from sp_fsb where bh = 'xschgl_fdx'")),
              smsBefore);
    // Both rows existed before, so both saves must have updated and not inserted.
    EXPECT_EQ(value(QStringLiteral("select count(*) from sp_fsb")), QStringLiteral("2"));
}

TEST_F(MessagingTest, RequiredFieldsAreCheckedInOrderWithTheFocusOnTheField)
{
    // One round of the loop below: the action must name this field and put the focus on it, and
    // only then is it filled. That is how the next step's field becomes the first empty one.
    struct Step {
        const char *widget; // filled after its message was seen
        const char *message;
    };
    struct CheckCase {
        const char *bh;
        bool test; // the test action instead of 确定
        std::vector<Step> steps;
    };
    const std::vector<Step> mailSteps = {{"Edit1", "发件邮箱帐号不能为空!"},
                                         {"Edit2", "发件邮箱密码不能为空!"},
                                         {"Edit3", "发件邮箱服务器不能为空!"},
                                         {"Edit4", "端口不能为空!"}};
    const std::vector<Step> smsSteps = {
        {"Edit1", "发送帐号不能为空!"}, {"Edit2", "发送密码不能为空!"}, {"Edit3", "发送id不能为空!"}};
    // Copies, because the test action needs neither subject nor text: its lists stay at four and
    // three steps, while saving asks for one field more.
    std::vector<Step> mailSave = mailSteps;
    mailSave.push_back({"Edit5", "发件主题不能为空!"});
    std::vector<Step> smsSave = smsSteps;
    smsSave.push_back({"Memo1", "短信内容不能为空!"});
    const CheckCase cases[] = {{"cgddgl_fyj", false, mailSave},
                               {"xschgl_fdx", false, smsSave},
                               {"xschgl_fyj", true, mailSteps},
                               {"cgddgl_fdx", true, smsSteps}};
    for (const CheckCase &c : cases) {
        SCOPED_TRACE(std::string(c.bh) + (c.test ? " test" : " save"));
        auto w = open(QString::fromUtf8(c.bh));
        for (const Step &s : c.steps) {
            rec().clear();
            if (c.test)
                w->SpeedButton11Click();
            else
                EXPECT_FALSE(w->SpeedButton1Click());
            EXPECT_EQ(rec().texts(), QStringList{QString::fromUtf8(s.message)});
            // This is the window's own focus widget, so the check does not depend on the window
            // being the active one on the desktop.
            EXPECT_EQ(w->focusWidget() ? w->focusWidget()->objectName() : QString(), QString::fromUtf8(s.widget));
            // Only a text without characters is empty: one blank is content.
            if (auto *e = w->findChild<QLineEdit *>(QString::fromUtf8(s.widget)))
                e->setText(QStringLiteral(" "));
            else
                w->Memo1->setPlainText(QStringLiteral(" "));
        }
        // The action does not run again after the last field is filled, so no step has saved a
        // row.
        EXPECT_EQ(value(QStringLiteral("select count(*) from sp_fsb")), QStringLiteral("0"));
    }

    // Enter in an edit box or a check box runs 确定; in the body it starts a new line.
    auto w = open(QStringLiteral("cgddgl_fyj"));
    // The list type is spelled out because a line edit and a check box give no common pointer type
    // to deduce. All fields are still empty, so the first required-field message is the sign that
    // 确定 ran.
    for (QWidget *box : std::initializer_list<QWidget *>{w->Edit3, w->CheckBox2}) {
        rec().clear();
        QTest::keyClick(box, Qt::Key_Return);
        EXPECT_EQ(rec().texts(), QStringList{QStringLiteral("发件邮箱帐号不能为空!")});
    }
    rec().clear();
    QTest::keyClick(w->Memo1, Qt::Key_Return);
    EXPECT_TRUE(rec().messages.isEmpty());
    EXPECT_EQ(w->Memo1->toPlainText(), QStringLiteral("\n"));

    // The body of a mail may be empty; a subject of one blank is a subject.
    fillSettings(*w, QStringLiteral("p"));
    // Comes after fillSettings, which would otherwise overwrite the blank subject and the empty
    // body.
    w->Edit5->setText(QStringLiteral(" "));
    w->Memo1->clear();
    rec().clear();
    EXPECT_TRUE(w->SpeedButton1Click());
    EXPECT_EQ(rec().last(), QStringLiteral("数据保存成功!"));
    // The brackets make the blank visible. They also show that the empty body was stored as an
    // empty text, since a null would have made the whole result null.
    EXPECT_EQ(value(QStringLiteral("select '[' || fjzt || fjzw || ']' from sp_fsb where bh = 'cgddgl_fyj'")),
              QStringLiteral("[ ]"));
}

TEST_F(MessagingTest, ASaveTheDatabaseRefusesKeepsTheRowAndTheWindow)
{
    qv::execScript(db(), QStringLiteral("insert into sp_fsb (bh, fjyxzh) values ('cgddgl_fdx', 'before')"));
    auto w = open(QStringLiteral("cgddgl_fdx"));
    fillSettings(*w, QStringLiteral("p"));
    // The lock has to be held by another connection; a transaction does not wait for its own row
    // locks.
    QSqlDatabase other = openSecond(QStringLiteral("other"));
    ASSERT_TRUE(other.transaction());
    qv::exec(other, QStringLiteral("select 1 from sp_fsb where bh = 'cgddgl_fdx' for update"));
    // The lock is held by this same thread, so without a limit the save would wait for a rollback
    // that comes only after it returns.
    qv::exec(db(), QStringLiteral("set lock_timeout = '100ms'"));
    rec().clear();
    EXPECT_FALSE(w->SpeedButton1Click());
    // The lock is released and the limit lifted before the checks, so the statements that follow
    // run under normal conditions again. In PostgreSQL a lock_timeout of 0 means no limit.
    other.rollback();
    qv::exec(db(), QStringLiteral("set lock_timeout = 0"));
    // a lock given up on says so, whatever the save says of other failures
    EXPECT_EQ(rec().texts(), QStringList{qv::kMsgDatabaseBusy});
    EXPECT_TRUE(w->isVisible());
    EXPECT_NE(w->result(), QDialog::Accepted);
    // The seeded account is still there and the password is still null, so no part of the save
    // went through.
    EXPECT_EQ(value(QStringLiteral("select fjyxzh || coalesce(fjyxmm, '-') from sp_fsb where bh = 'cgddgl_fdx'")),
              QStringLiteral("before-"));

    // A stored password that is no scrambled form cannot be shown.
    qv::execScript(db(), QStringLiteral("update sp_fsb set fjyxmm = 'zzz' where bh = 'cgddgl_fdx'"));
    rec().clear();
    auto broken = open(QStringLiteral("cgddgl_fdx"));
    EXPECT_EQ(rec().texts(), QStringList{QStringLiteral("写数据时出现错误,可能是数据库连接中断引起的!")});
}
