// Windows opened to look (set_form_readonly): the boxes keep no key handling
// of the window. Esc, Enter and F1 in a read-only box neither close the
// window, nor run a look-up, nor open the help; the buttons still act.
#include "registers_fixture.h"

#include "partners/sp_ryadd.h"
#include "registers/sp_zffs.h"
#include "shell/help_window.h"
#include "shell/sp_grid_public.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QShortcut>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include <functional>

namespace {

class LookModeKeys : public RegisterTest {
protected:
    // An open help window is a top-level window of its own and would outlive the test, so it is
    // closed before the base class clears up.
    void TearDown() override
    {
        closeHelp();
        RegisterTest::TearDown();
    }
    static void closeHelp()
    {
        // The help window is found by its object name, since the tests hold no pointer to it. The
        // loop runs over a list returned by value, so closing windows does not disturb it.
        for (QWidget *t : QApplication::topLevelWidgets())
            if (t->objectName() == QLatin1String("HelpWindow"))
                t->close();
        qvtest::pump();
    }
    static bool helpShown()
    {
        // A closed help window may still exist, so being found is not enough; it must also be
        // visible.
        for (QWidget *t : QApplication::topLevelWidgets())
            if (t->objectName() == QLatin1String("HelpWindow") && t->isVisible())
                return true;
        return false;
    }
    /// What the keys must leave as it was: the window shown, the box's text,
    /// no list dropped down, no help; empty when all held.
    static QString keyFaults(QDialog *window, QLineEdit *box)
    {
        QStringList faults;
        // Shown without a modal loop, so the keys can be sent from here and a window that closes
        // is simply seen as no longer visible.
        window->show();
        qvtest::pump();
        box->setFocus();
        const QString text = box->text();
        // Escape comes last because it is the likeliest to close the window, and the checks for
        // the other keys need it open. The text is compared with its starting value, so one early
        // change is reported again for every later key.
        for (const auto key : {Qt::Key_F1, Qt::Key_Down, Qt::Key_Return, Qt::Key_Escape}) {
            QTest::keyClick(box, key);
            qvtest::pump();
            const QString name = QKeySequence(key).toString();
            if (!window->isVisible())
                faults << name + QStringLiteral(" closed the window");
            if (box->text() != text)
                faults << name + QStringLiteral(" changed the box to ") + box->text();
            // Any visible item view counts as a dropped list. A window with a grid of its own in
            // view would be reported too, so this helper suits only windows without one.
            for (QAbstractItemView *list : window->findChildren<QAbstractItemView *>())
                if (list->isVisible())
                    faults << name + QStringLiteral(" dropped a list down: ") + list->objectName();
            if (helpShown()) {
                faults << name + QStringLiteral(" opened the help");
                // Closed at once so that the help opened by one key is not blamed on the next.
                closeHelp();
            }
        }
        // the buttons kept: 退出 still closes
        if (auto *quit = window->findChild<QToolButton *>(QStringLiteral("SpeedButton2")); quit && quit->isEnabled()) {
            quit->click();
            qvtest::pump();
            if (window->isVisible())
                faults << QStringLiteral("退出 did not close the window");
        } else {
            // Reached when the button is missing as well as when it is disabled, so a window
            // without a way out does not pass.
            faults << QStringLiteral("退出 is not enabled");
        }
        return faults.join(QLatin1Char('\n'));
    }
};

TEST_F(LookModeKeys, EscEnterAndF1InAReadOnlyBoxDoNothing)
{
    run("insert into sp_zffsb (zffs) values ('现金'), ('刷卡');"
        "insert into sp_ryb (rybh, ryxm) values ('A1', '张三'), ('A2', '张四');");
    // Each case builds its window inside its own function, so only one of them exists at a time.
    struct Case {
        const char *window;
        std::function<QString()> faults;
    };
    const QList<Case> cases{
        {"查看支付方式 (a flat register)",
         [this] {
             Tsp_zffs_frm list;
             qv::FlatRegisterPanel *p = list.frame();
             p->ADOQuery1.first();
             // Replaced only if the edit window really opens. An empty text would mean success, so
             // it must not be the starting value.
             QString out = QStringLiteral("not opened");
             withEdit<Tsp_zffsadd_frm>(p, &qv::FlatRegisterPanel::SpeedButton82Click,
                                       [&](Tsp_zffsadd_frm *w) { out = keyFaults(w, w->Edit1); });
             return out;
         }},
        {"查看人员信息 (the staff edit window)",
         [this] {
             // Declared before the window, which keeps a pointer to it, so that it is destroyed
             // after the window.
             qv::Dataset rows;
             rows.open(db(), QStringLiteral("select * from sp_ryb order by id"));
             Tsp_ryadd_frm w;
             // The mode and the dataset are set before FormShow is called by hand, so that it
             // finds both in place.
             w.lx = QStringLiteral("look");
             w.ADOQuery_gd_temp = &rows;
             w.FormShow();
             return keyFaults(&w, w.Edit21);
         }},
        {"any window set_form_readonly makes read-only",
         [] {
             // A plain QDialog rejects itself on Escape without any handler being connected, so
             // look mode has to stop the built-in behaviour as well as the handlers added below.
             QDialog w;
             auto *lay = new QVBoxLayout(&w);
             auto *box = new QLineEdit(QStringLiteral("甲"), &w);
             lay->addWidget(box);
             auto *quit = new QToolButton(&w);
             quit->setObjectName(QStringLiteral("SpeedButton2"));
             QObject::connect(quit, &QToolButton::clicked, &w, &QDialog::reject);
             lay->addWidget(quit);
             // the window's own key handling: F1 and Enter write, Esc closes
             new QShortcut(QKeySequence(Qt::Key_F1), &w, [box] { box->setText(QStringLiteral("F1")); });
             QObject::connect(box, &QLineEdit::returnPressed, box, [box] { box->setText(QStringLiteral("Enter")); });
             EXPECT_TRUE(set_form_readonly(&w));
             // keyFaults ends by clicking this button, and a click on a disabled button does
             // nothing, so it is enabled whatever look mode did to it.
             quit->setEnabled(true);
             return keyFaults(&w, box);
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.window);
        EXPECT_EQ(c.faults(), QString());
        // Messages recorded for one window must not carry over to the next.
        rec().clear();
    }
}

} // namespace

namespace {

// What a window declares keeps working in look mode: the insides of an
// embedded frame, the boxes that show a dataset's current row, the keys the
// window still answers. Everything else loses its handling as before.
TEST_F(LookModeKeys, AWindowsDeclarationsKeepFollowing)
{
    QDialog w;
    auto *lay = new QVBoxLayout(&w);
    auto *own = new QLineEdit(&w);
    lay->addWidget(own);
    auto *frame = new QWidget(&w);
    markEmbeddedFrame(frame);
    auto *inner = new QLineEdit(new QWidget(frame)); // a box deeper inside the frame
    // Its parent is the frame, which is what places this dataset among the insides that keep
    // working; nothing else is declared for it.
    auto *innerRows = new qv::Dataset(frame);
    lay->addWidget(frame);
    auto *shown = new qv::Dataset(&w);
    // Set up exactly like the one above but not declared, so any difference between their counts
    // comes from the declaration.
    auto *other = new qv::Dataset(&w);
    keepFollowingInLookMode(shown);
    int ownChanges = 0, innerChanges = 0, shownScrolls = 0, otherScrolls = 0, innerScrolls = 0;
    QObject::connect(own, &QLineEdit::textChanged, own, [&] { ++ownChanges; });
    QObject::connect(inner, &QLineEdit::textChanged, inner, [&] { ++innerChanges; });
    // Each dataset gets two rows and ends on the second, so a later move to the first row is a
    // real scroll. The handler is attached last, so filling the rows is not counted.
    for (auto [ds, count] : {std::pair{shown, &shownScrolls}, {other, &otherScrolls}, {innerRows, &innerScrolls}}) {
        ds->addField(QStringLiteral("a"), qv::FieldType::String);
        ds->createDataset();
        ds->append();
        ds->post();
        ds->append();
        ds->post();
        ds->afterScroll = [count](qv::Dataset &) { ++*count; };
    }
    keepLookModeKeys(&w, {Qt::Key_Escape});
    // the window's own key handling on its box: Esc closes, Enter confirms
    int closed = 0, entered = 0;
    // Stands in for a window's own key handling. It takes every key press it sees, so Escape is
    // only counted and does not go on to close the dialog.
    struct Keys : QObject {
        int *closed, *entered;
        Keys(QObject *p, int *c, int *e) : QObject(p), closed(c), entered(e) {}
        bool eventFilter(QObject *, QEvent *e) override
        {
            if (e->type() != QEvent::KeyPress)
                return false;
            const int key = static_cast<QKeyEvent *>(e)->key();
            if (key == Qt::Key_Escape)
                ++*closed;
            if (key == Qt::Key_Return)
                ++*entered;
            return true;
        }
    };
    own->installEventFilter(new Keys(&w, &closed, &entered));

    // Comes after all handlers and declarations, as it has to find them in place when it decides
    // what to keep.
    ASSERT_TRUE(set_form_readonly(&w));
    w.show();
    qvtest::pump();

    // A read-only box still accepts setText and emits textChanged, so a count of zero means the
    // handler is gone and not that the text stayed the same.
    own->setText(QStringLiteral("x"));
    inner->setText(QStringLiteral("y"));
    EXPECT_EQ(ownChanges, 0) << "the window's own box lost its change handler";
    EXPECT_EQ(innerChanges, 1) << "the frame's box kept it";
    EXPECT_TRUE(own->isReadOnly());
    EXPECT_FALSE(inner->isReadOnly());
    // Each dataset moves from its second row to its first, one scroll apiece. Only the declared
    // one and the one inside the frame report it.
    for (qv::Dataset *ds : {shown, other, innerRows})
        ds->first();
    EXPECT_EQ(shownScrolls, 1);
    EXPECT_EQ(otherScrolls, 0);
    EXPECT_EQ(innerScrolls, 1);

    own->setFocus();
    // Both keys go to the same box and the same filter, so the counts 0 and 1 can differ only
    // because Escape was declared and Enter was not.
    QTest::keyClick(own, Qt::Key_Return);
    QTest::keyClick(own, Qt::Key_Escape);
    EXPECT_EQ(entered, 0) << "Enter is not declared";
    EXPECT_EQ(closed, 1) << "Esc is";
}

} // namespace
