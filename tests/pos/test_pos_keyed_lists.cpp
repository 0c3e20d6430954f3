// The pages POS按钮 and 收款类别: the fixed set of function buttons, the six
// fixed payment types, names and hot keys unique per table, hot keys taken
// through the edit window.
#include "support/admin_fixture.h"
#include "support/ui.h"
#include "support/bare_window_manager.h"

#include "pos/sp_qbpossz.h"
#include "pos/sp_qbpossz_lists.h"

#include <QCheckBox>
#include <QComboBox>
#include <QKeySequenceEdit>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>

#include <functional>

namespace {

using qv::pos::KeyedEditWindow;

// Drives the two keyed-list pages of one Tsp_qbpossz_frm against a test database by calling their
// click handlers directly, then checks the messages recorded in rec(), the stored rows and the
// page's dataset. Modal dialogs are handed to rec().onModal, which plays the operator; edit()
// installs such a handler for one click and removes it again. Modify and delete act on the
// dataset's current row, so a test calls locate() first. The last test instead gets its windows
// from the bare-window-manager helper.
class KeyedListsTest : public qvtest::AdminDbTest {
protected:
    // Makes each page current once before a test touches it; TabSheet3 stays in front. The
    // handlers are called directly, so a test need not switch pages to use types().
    void SetUp() override
    {
        AdminDbTest::SetUp();
        w = std::make_unique<Tsp_qbpossz_frm>();
        w->Ribsetpage->setCurrentWidget(w->TabSheet1);
        w->Ribsetpage->setCurrentWidget(w->TabSheet3);
    }
    void TearDown() override
    {
        // A handler may hold references to locals of the test that set it, so it must not outlive
        // that test if the test ended early.
        rec().onModal = nullptr;
        // The window goes before the base class tears down the database its datasets work on.
        w.reset();
        AdminDbTest::TearDown();
    }
    /// Runs `click` with `fill` acting on the edit window it opens, then 确定.
    void edit(const std::function<void()> &click, const std::function<void(KeyedEditWindow &)> &fill)
    {
        // Whatever rec() holds after edit() therefore comes from this one click, which lets
        // callers compare the full list of texts.
        rec().clear();
        rec().answers = {false}; // "还要添加数据吗?"
        // The result 0 equals QDialog::Rejected and ends the modal run even when the save was
        // refused and the window would stay open. Dialogs other than the edit window get no input.
        rec().onModal = [&](QDialog *d) {
            if (auto *e = qobject_cast<KeyedEditWindow *>(d)) {
                fill(*e);
                e->SpeedButton1Click();
            }
            return 0;
        };
        click();
        // The handler captured `fill` by reference, and that reference ends with this call.
        rec().onModal = nullptr;
    }
    // Both accessors go through w on each call, so they reach the new window after a test replaces
    // w. A reference kept across such a replacement would dangle.
    qv::pos::KeyedListPage &types() { return *w->TabSheet1; }
    qv::pos::KeyedListPage &buttons() { return *w->TabSheet3; }
    std::unique_ptr<Tsp_qbpossz_frm> w;
};

TEST_F(KeyedListsTest, FixedPaymentTypesAndButtonsRefuseWhatTheSaleNeeds)
{
    struct Case {
        const char *name, *message;
    };
    // The message for 更多收款 lacks the hint about disabling, because that type refuses to be
    // disabled as well, as checked further down.
    const Case cases[] = {
        {"现金", "现金是系统的基本数据,不能删除,如不使用可以设为停用状态!"},
        {"会员卡", "会员卡是系统的基本数据,不能删除,如不使用可以设为停用状态!"},
        {"减免", "减免是系统的基本数据,不能删除,如不使用可以设为停用状态!"},
        {"购物卷", "购物卷是系统的基本数据,不能删除,如不使用可以设为停用状态!"},
        {"积分", "积分是系统的基本数据,不能删除,如不使用可以设为停用状态!"},
        {"更多收款", "更多收款是系统的基本数据,不能删除!"},
    };
    for (const Case &c : cases) {
        ASSERT_TRUE(types().ADOQuery1.locate("sklb", {QString::fromUtf8(c.name)})) << c.name;
        rec().clear();
        types().SpeedButton4Click();
        // Comparing the whole list also proves that no delete question was asked before the
        // refusal.
        EXPECT_EQ(rec().texts(), QStringList{QString::fromUtf8(c.message)}) << c.name;
    }
    EXPECT_EQ(rows("select count(*) from sp_pos_sklbb"), QStringList{"6"});

    // 更多收款 cannot be disabled; the others can
    ASSERT_TRUE(types().ADOQuery1.locate("sklb", {"更多收款"}));
    // CheckBox1 is the disabled flag, stored in ty as 'Y' or 'N'.
    edit([&] { types().SpeedButton3Click(); }, [](KeyedEditWindow &e) { e.CheckBox1->setChecked(true); });
    EXPECT_EQ(rec().texts(), QStringList{qv::pos::kMoreTypesNotDisabled});
    ASSERT_TRUE(types().ADOQuery1.locate("sklb", {"现金"}));
    edit([&] { types().SpeedButton3Click(); }, [](KeyedEditWindow &e) { e.CheckBox1->setChecked(true); });
    // 现金 as the sole row also shows that the refused change to 更多收款 was not stored.
    EXPECT_EQ(rows("select sklb from sp_pos_sklbb where ty = 'Y'"), QStringList{"现金"});

    // an added type can go; the buttons page offers neither 添加 nor 删除
    edit([&] { types().SpeedButton2Click(); }, [](KeyedEditWindow &e) { e.Edit1->setText("支票"); });
    ASSERT_TRUE(types().ADOQuery1.locate("sklb", {"支票"}));
    rec().clear();
    types().SpeedButton4Click();
    EXPECT_EQ(rows("select count(*) from sp_pos_sklbb where sklb = '支票'"), QStringList{"0"});
    EXPECT_TRUE(buttons().SpeedButton2->isHidden());
    EXPECT_TRUE(buttons().SpeedButton4->isHidden());
    // These lookups go by object name, which need not match the member name: on the buttons page
    // the object named SpeedButton2 reads 修改, although SpeedButton3Click is the handler that
    // modifies.
    EXPECT_EQ(qvtest::child<QToolButton>(&buttons(), "SpeedButton2")->text(), "修改&E");
    EXPECT_EQ(qvtest::child<QToolButton>(&types(), "SpeedButton17")->text(), "删除&D");
    EXPECT_EQ(qvtest::child<QToolButton>(&types(), "SpeedButton13")->text(), "按钮大小&H");
}

TEST_F(KeyedListsTest, HotKeyTakenThroughTheEditWindowAndUniquePerTable)
{
    // Ctrl+F2 typed into the hot-key box of a button
    ASSERT_TRUE(buttons().ADOQuery1.locate("ansz", {"挂单"}));
    edit([&] { buttons().SpeedButton3Click(); }, [](KeyedEditWindow &e) {
        // The function buttons are a fixed set, so their name cannot be edited.
        EXPECT_TRUE(e.Edit1->isReadOnly());
        QTest::keyClick(e.HotKey1, Qt::Key_F2, Qt::ControlModifier);
        // An emptied order box is stored as null, not as 0; the query below turns it into the word
        // 'null'.
        e.ComboBox3->setCurrentText("");
    });
    // A modification does not ask whether to add more; that question follows an add.
    EXPECT_EQ(rec().texts(), QStringList{});
    // rows() joins the columns with '='. The code is the key plus 16384 for Ctrl: F2 is 113, and
    // 16384 + 113 = 16497.
    EXPECT_EQ(rows("select kjj, kjj_ch, coalesce(px::text, 'null') from sp_pos_anszb where ansz = '挂单'"),
              QStringList{"16497=Ctrl+F2=null"});
    // The page's dataset shows the new key after the save and still stands on the edited row.
    EXPECT_EQ(buttons().ADOQuery1.str("kjj_ch"), "Ctrl+F2");

    // the keypad's + and * typed into the box are stored as the keypad's keys
    // and read back into the box as such
    struct KeypadCase {
        const char *ansz;
        Qt::Key key;
        const char *stored;
    };
    const KeypadCase keypad[] = {{"删行", Qt::Key_Plus, "107=Num +"}, {"删单", Qt::Key_Asterisk, "106=Num *"}};
    for (const KeypadCase &k : keypad) {
        ASSERT_TRUE(buttons().ADOQuery1.locate("ansz", {QString::fromUtf8(k.ansz)}));
        edit([&] { buttons().SpeedButton3Click(); },
             [&](KeyedEditWindow &e) { QTest::keyClick(e.HotKey1, k.key, Qt::KeypadModifier); });
        EXPECT_EQ(rows(QStringLiteral("select kjj, kjj_ch from sp_pos_anszb where ansz = '%1'").arg(QString::fromUtf8(k.ansz))),
                  QStringList{QString::fromUtf8(k.stored)});
        // Opens the same row again to check how the stored code comes back; this fill changes
        // nothing, so the save repeats the row with its own key.
        edit([&] { buttons().SpeedButton3Click(); }, [&](KeyedEditWindow &e) {
            EXPECT_EQ(e.HotKey1->keySequence(), QKeySequence(QKeyCombination(Qt::KeypadModifier, k.key)));
            // shown as the lists show it
            EXPECT_EQ(e.HotKey1->findChild<QLineEdit *>()->text(), QString::fromUtf8(k.stored).section('=', 1));
        });
    }
    // edit() clears the recorder at its start, so this looks at the last reopening alone.
    EXPECT_EQ(rec().texts(), QStringList{});

    struct Case {
        const char *what;
        std::function<void(KeyedEditWindow &)> fill;
        const char *message;
    };
    // Each case breaks one rule of an add. The value 1000 is the first one above the limit, and
    // 999 is accepted further down.
    const Case cases[] = {
        {"existing name", [](KeyedEditWindow &e) { e.Edit1->setText("现金"); }, "已经存在这个收款类别,请输入另外一个!"},
        {"Esc alone",
         [](KeyedEditWindow &e) {
             e.Edit1->setText("支票");
             e.HotKey1->setKeySequence(QKeySequence(Qt::Key_Escape));
         },
         "快捷键Esc为退出专用,请输入另外一个!"},
        {"order", [](KeyedEditWindow &e) { e.Edit1->setText("支票"); e.ComboBox3->setCurrentText("1000"); },
         "显示序号不能大于999!"},
    };
    for (const Case &c : cases) {
        edit([&] { types().SpeedButton2Click(); }, c.fill);
        // A single text means the add stopped at the refusal: a successful one would have asked
        // "还要添加数据吗?".
        EXPECT_EQ(rec().texts(), QStringList{QString::fromUtf8(c.message)}) << c.what;
    }

    // a payment type may share the button's key; a second payment type may not
    edit([&] { types().SpeedButton2Click(); }, [](KeyedEditWindow &e) {
        e.Edit1->setText("支票");
        e.HotKey1->setKeySequence(QKeySequence(Qt::CTRL | Qt::Key_F2));
        e.ComboBox3->setCurrentText("0");
    });
    // The question about adding more appears after a successful save, so it stands for success
    // here.
    EXPECT_EQ(rec().texts(), QStringList{"还要添加数据吗?"});
    edit([&] { types().SpeedButton2Click(); }, [](KeyedEditWindow &e) {
        e.Edit1->setText("信用卡");
        e.HotKey1->setKeySequence(QKeySequence(Qt::CTRL | Qt::Key_F2));
    });
    EXPECT_EQ(rec().texts(), QStringList{qv::pos::kHotKeyTaken});
    // an update keeping its own key finds no clash with itself
    ASSERT_TRUE(types().ADOQuery1.locate("sklb", {"支票"}));
    edit([&] { types().SpeedButton3Click(); }, [](KeyedEditWindow &e) {
        EXPECT_EQ(e.HotKey1->keySequence(), QKeySequence(Qt::CTRL | Qt::Key_F2));
        e.ComboBox3->setCurrentText("999");
    });
    EXPECT_EQ(rec().texts(), QStringList{});
    // The condition leaves out types without a key, whether empty or null. One row in the result
    // shows that 信用卡 was not stored, and its ty is 'N' because the box was left unchecked.
    EXPECT_EQ(rows("select sklb, kjj, kjj_ch, px, ty from sp_pos_sklbb where kjj <> '' order by sklb"),
              QStringList{"支票=16497=Ctrl+F2=999=N"});
}

// The edit windows and the query dialogs of both pages are captioned by
// their mode alone.
TEST_F(KeyedListsTest, EditWindowsAndQueryDialogsCaptionedByTheirMode)
{
    // The modify and look cases need a current row on each page, so both are placed before the
    // loop.
    ASSERT_TRUE(types().ADOQuery1.locate("sklb", {"现金"}));
    ASSERT_TRUE(buttons().ADOQuery1.locate("ansz", {"挂单"}));
    struct Case {
        const char *what;
        std::function<void()> click;
        const char *caption;
    };
    const Case cases[] = {
        {"add a payment type", [&] { types().SpeedButton2Click(); }, "添加"},
        {"modify a payment type", [&] { types().SpeedButton3Click(); }, "修改"},
        {"look at a payment type", [&] { types().SpeedButton82Click(); }, "查看"},
        {"query the payment types", [&] { types().SpeedButton5Click(); }, "查询"},
        {"modify a button", [&] { buttons().SpeedButton3Click(); }, "修改"},
        {"look at a button", [&] { buttons().SpeedButton82Click(); }, "查看"},
        {"query the buttons", [&] { buttons().SpeedButton5Click(); }, "查询"},
    };
    for (const Case &c : cases) {
        QString caption;
        // The caption is read while the dialog is open; returning 0 without pressing anything
        // leaves the data unchanged.
        rec().onModal = [&caption](QDialog *d) {
            caption = d->windowTitle();
            return 0;
        };
        c.click();
        rec().onModal = nullptr;
        EXPECT_EQ(caption, QString::fromUtf8(c.caption)) << c.what;
    }
}

TEST_F(KeyedListsTest, QueryByNameAndFlag)
{
    // Two of the six types are disabled, so the flag alone gives two rows and the name then
    // narrows them to one.
    run("update sp_pos_sklbb set ty = 'Y' where sklb in ('积分', '减免')");
    // the dialog stays between uses, so its entries remain
    const auto query = [&](const char *name, const char *flag) {
        rec().onModal = [&](QDialog *d) {
            auto *find = qobject_cast<qv::pos::KeyedQueryDialog *>(d);
            EXPECT_TRUE(find);
            // A null argument leaves the box as the previous query left it, unlike an empty text,
            // which would clear it.
            if (name)
                find->Edit1->setText(QString::fromUtf8(name));
            if (flag)
                find->ComboBox3->setCurrentText(QString::fromUtf8(flag));
            find->SpeedButton1Click();
            return 0;
        };
        types().SpeedButton5Click();
        rec().onModal = nullptr;
    };
    query(nullptr, "Y");
    EXPECT_EQ(types().ADOQuery1.recordCount(), 2);
    // Part of a name is enough to match. The flag box still holds Y from the query before, so both
    // conditions apply.
    query("积", nullptr);
    ASSERT_EQ(types().ADOQuery1.recordCount(), 1);
    EXPECT_EQ(types().ADOQuery1.str("sklb"), "积分");
}

// An empty display order sorts first, in the list as on the sale window.
TEST_F(KeyedListsTest, AnEmptyDisplayOrderSortsFirst)
{
    // Equal orders everywhere else leave the null as the one difference. PostgreSQL sorts nulls
    // last in ascending order by default, so the list has to put them first explicitly.
    run("update sp_pos_sklbb set px = 1; update sp_pos_sklbb set px = null where sklb = '减免'");
    // SetUp built its window before the update, so a new one is made to read the changed rows. The
    // old window is destroyed after the new one exists.
    w = std::make_unique<Tsp_qbpossz_frm>();
    w->Ribsetpage->setCurrentWidget(w->TabSheet1);
    types().ADOQuery1.first();
    EXPECT_EQ(types().ADOQuery1.str("sklb"), "减免");
}

// Back office under a window manager that activates nothing as the active
// window closes: 添加, 保存, "还要添加数据吗?" answered 否 and the edit window
// gone, the list window is the active one again and takes the keys.
TEST_F(KeyedListsTest, AddingAnsweredNoEndsWithTheListWindowActive)
{
    qvtest::showActive(w.get());
    // The second function receives the windows as they are shown: the edit window is filled and
    // saved, and anything else is treated as a message box and answered.
    const QStringList texts = qvtest::underABareWindowManager([&] { types().SpeedButton2Click(); },
                                                              [](QWidget *shown) {
                                                                  if (auto *e = qobject_cast<KeyedEditWindow *>(shown)) {
                                                                      e->Edit1->setText("支票");
                                                                      e->SpeedButton1Click();
                                                                  } else {
                                                                      qvtest::answerBox(shown);
                                                                  }
                                                              });
    EXPECT_EQ(texts, QStringList{"还要添加数据吗?"});
    EXPECT_EQ(qvtest::activeAfterwards(w.get()), w.get());
    // Answering 否 declines another entry but keeps the one already saved, exactly once.
    EXPECT_EQ(rows("select count(*) from sp_pos_sklbb where sklb = '支票'"), QStringList{"1"});
}

} // namespace
