// Enter and Esc in the boxes of the register dialogs and the pickers, as the
// operator types them: Enter runs 确定 from every box of a register's edit
// window but a memo (a new line there), a combo box whose list is open
// (the list takes the key) and a time picker; Esc closes. Walked over the register edit
// windows every menu window's 添加 opens, and the stocktake scope picker,
// whose 确定 only its warehouse and category boxes run.
#include "shell_fixture.h"

#include "partners/sp_wldwadd.h"
#include "platform/dataset/dataset.h"
#include "pos/member_entry.h"
#include "registers/flat_register.h"
#include "shell/cur_user.h"
#include "shell/menutable.h"
#include "shell/sp_detail_grid.h"
#include "shell/sp_register_browser.h"
#include "stock/sp_ckandspflselect.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRadioButton>
#include <QTest>
#include <QTextEdit>
#include <QTimeEdit>
#include <QToolButton>

#include <functional>
#include <memory>

namespace {

using DialogKeysTest = ShellFixture<qvtest::DbTest>;

/// The boxes of `d` the operator can put the cursor in, not parts of another box.
QList<QWidget *> inputBoxes(QDialog *d)
{
    QList<QWidget *> out;
    for (QWidget *w : d->findChildren<QWidget *>()) {
        if (!w->isVisibleTo(d) || !w->isEnabled() || w->window() != d)
            continue;
        bool part = false;
        for (QWidget *p = w->parentWidget(); p && p != d; p = p->parentWidget())
            part = part || qobject_cast<QComboBox *>(p) || qobject_cast<QAbstractSpinBox *>(p);
        if (part)
            continue;
        if (qobject_cast<QLineEdit *>(w) || qobject_cast<QComboBox *>(w) || qobject_cast<QCheckBox *>(w)
            || qobject_cast<QRadioButton *>(w) || qobject_cast<QAbstractSpinBox *>(w)
            || qobject_cast<QPlainTextEdit *>(w) || qobject_cast<QTextEdit *>(w))
            out << w;
    }
    return out;
}

/// The widget that has the focus when the cursor is in `box`.
QWidget *keyTarget(QWidget *box)
{
    if (auto *c = qobject_cast<QComboBox *>(box); c && c->isEditable())
        return c->lineEdit();
    if (qobject_cast<QAbstractSpinBox *>(box))
        return box->findChild<QLineEdit *>();
    return box;
}

QString boxName(const QDialog *d, const QWidget *box)
{
    return QString::fromLatin1(d->metaObject()->className()) + QLatin1Char('.')
           + (box->objectName().isEmpty() ? QString::fromLatin1(box->metaObject()->className()) : box->objectName());
}

enum class Enter { Confirms, NewLine, Nothing };

/// What Enter and Esc do in each box of `d`, shown in mode "add" with nothing
/// typed (so 确定 stops at its first check with a message and saves
/// nothing), against `expected`; what differs, one line each.
QStringList keyFaults(QDialog *d, const std::function<Enter(QWidget *)> &expected, qv::MessageRecorder &rec)
{
    QStringList faults;
    d->show();
    qvtest::pump();
    for (QWidget *box : inputBoxes(d)) {
        QWidget *target = keyTarget(box);
        if (!target)
            continue;
        const Enter want = expected(box);
        rec.clear();
        const int blocks = qobject_cast<QPlainTextEdit *>(box) ? qobject_cast<QPlainTextEdit *>(box)->blockCount() : 0;
        box->setFocus();
        QTest::keyClick(target, Qt::Key_Return);
        qvtest::pump();
        const bool confirmed = !rec.messages.isEmpty() || !d->isVisible();
        const bool newLine =
            qobject_cast<QPlainTextEdit *>(box) && qobject_cast<QPlainTextEdit *>(box)->blockCount() > blocks;
        const Enter got = confirmed ? Enter::Confirms : newLine ? Enter::NewLine : Enter::Nothing;
        if (got != want)
            faults << boxName(d, box) + QStringLiteral(": Enter gave %1, not %2").arg(int(got)).arg(int(want));
        d->show();
        // an open list takes Enter for its choice
        if (auto *c = qobject_cast<QComboBox *>(box); c && c->count() > 0 && want == Enter::Confirms) {
            rec.clear();
            c->showPopup();
            qvtest::pump();
            QTest::keyClick(target, Qt::Key_Return);
            qvtest::pump();
            if (!rec.messages.isEmpty() || !d->isVisible())
                faults << boxName(d, box) + QStringLiteral(": Enter in the open list ran 确定");
            c->hidePopup();
            d->show();
        }
        rec.clear();
        box->setFocus();
        QTest::keyClick(target, Qt::Key_Escape);
        qvtest::pump();
        if (d->isVisible())
            faults << boxName(d, box) + QStringLiteral(": Esc left the dialog open");
        d->show();
        qvtest::pump();
    }
    d->hide();
    return faults;
}

Enter byKind(QWidget *box)
{
    return qobject_cast<QPlainTextEdit *>(box) || qobject_cast<QTextEdit *>(box) ? Enter::NewLine : Enter::Confirms;
}

/// As byKind, but the shift-name window's time pickers only close on Esc:
/// Enter there just takes the typed time.
Enter registerBoxEnter(QWidget *box)
{
    return qobject_cast<QTimeEdit *>(box) ? Enter::Nothing : byKind(box);
}

TEST_F(DialogKeysTest, EnterConfirmsFromTheBoxesOfEveryRegisterDialogAndPicker)
{
    const LocalPosDatabase localPos(m_home);
    showMainWithEveryWindow();

    QStringList faults, walked;
    rec().onModal = [&](QDialog *d) {
        if (qobject_cast<qv::FlatEditWindow *>(d)) {
            walked << QString::fromLatin1(d->metaObject()->className());
            faults << keyFaults(d, registerBoxEnter, rec());
        }
        return int(QDialog::Rejected);
    };
    for (const qv::ActionInfo &info : qv::mainActions()) {
        QAction *a = main->action(info.name);
        if (!a || !a->isEnabled() || info.kind != qv::ActionKind::Mdi)
            continue;
        a->trigger();
        qvtest::pump();
        QMdiSubWindow *sub = main->mdiArea()->activeSubWindow();
        if (!sub)
            continue;
        // 添加 of the register frames opens their record dialog in mode "add"
        for (auto *panel : sub->findChildren<qv::FlatRegisterPanel *>())
            if (panel->SpeedButton2 && panel->SpeedButton2->isVisible() && panel->SpeedButton2->isEnabled())
                panel->SpeedButton2->click();
        for (auto *browser : sub->findChildren<qv::RegisterBrowser *>())
            if (auto *b = browser->findChild<QToolButton *>(QStringLiteral("SpeedButton2"));
                b && b->isVisible() && b->isEnabled())
                b->click();
        qvtest::pump();
        rec().messages.clear();
    }
    rec().onModal = nullptr;
    main->N4Click();
    qvtest::pump();
    EXPECT_TRUE(walked.contains(QStringLiteral("Tsp_sdxxadd_frm"))) << walked.join(' ').toStdString();
    EXPECT_TRUE(walked.contains(QStringLiteral("Tsp_bcmcadd_frm"))) << walked.join(' ').toStdString();
    walked.removeDuplicates();
    EXPECT_GE(walked.size(), 13) << walked.join(' ').toStdString();

    // the scope picker: the warehouse and the category run 确定, the type's
    // buttons do not
    Tsp_ckandspflselect_frm scope(main);
    scope.items[1]->setChecked(true); // the category box shows
    faults << keyFaults(
        &scope,
        [&scope](QWidget *box) {
            return box == scope.ComboBox1 || box == scope.Edit23 ? Enter::Confirms : Enter::Nothing;
        },
        rec());
    EXPECT_TRUE(faults.isEmpty()) << faults.join('\n').toStdString();
}

// The member entry dialogs: Enter runs 确定 from their boxes and the check
// box, not from the recharge date; Esc closes from all.
TEST_F(DialogKeysTest, MemberEntryDialogsConfirmFromTheirBoxesButTheRechargeDate)
{
    qv::Dataset journal;
    const std::function<std::unique_ptr<qv::MemberEntryDialog>()> makers[] = {
        [] { return std::unique_ptr<qv::MemberEntryDialog>(new Tsp_jftzadd_frm); },
        [] { return std::unique_ptr<qv::MemberEntryDialog>(new Tsp_khczadd_frm); },
    };
    QStringList faults;
    for (const auto &make : makers) {
        std::unique_ptr<qv::MemberEntryDialog> d = make();
        d->lx = QStringLiteral("add");
        d->ADOQuery_gd_temp = &journal;
        d->FormShow();
        QWidget *date = d->DateTimePicker1;
        faults << keyFaults(
            d.get(), [date](QWidget *box) { return box == date ? Enter::Nothing : Enter::Confirms; }, rec());
    }
    EXPECT_TRUE(faults.isEmpty()) << faults.join('\n').toStdString();
}

// The partner edit window: Enter runs 确定 from the partner's boxes (not
// from an open list), a memo takes it as a new line; the boxes of the
// contact panel run its 保存 while a contact is entered (the sex box only
// while its list is closed) and nothing while none is; Esc closes from all.
TEST_F(DialogKeysTest, PartnerWindowConfirmsFromItsBoxesAndSavesAContactFromTheContactBoxes)
{
    qv::Dataset rows;
    rows.open(db(), QStringLiteral("select * from sp_wldwb order by id desc"));
    Tsp_wldwadd_frm w;
    w.lx = QStringLiteral("add");
    w.ADOQuery_gd_temp = &rows;
    w.FormShow();
    const QList<QWidget *> contactBoxes = {w.DBEdit1, w.DBEdit2, w.DBEdit3,     w.DBEdit4, w.DBEdit5,
                                           w.DBEdit6, w.DBEdit7, w.DBComboBox1, w.DBMemo1};
    QStringList faults = keyFaults(
        &w, [&](QWidget *box) { return contactBoxes.contains(box) ? Enter::Nothing : byKind(box); }, rec());

    w.show();
    qvtest::pump();
    for (QWidget *box : contactBoxes) {
        if (box == w.DBMemo1)
            continue; // a new line, as in the partner's memos
        w.contacts->SpeedButton8Click();
        rec().clear();
        box->setFocus();
        QTest::keyClick(keyTarget(box), Qt::Key_Return);
        qvtest::pump();
        if (rec().texts() != QStringList{QStringLiteral("姓名不能为空!")})
            faults << boxName(&w, box) + QStringLiteral(": Enter while entering a contact gave ")
                          + rec().texts().join('|');
        if (auto *c = qobject_cast<QComboBox *>(box)) {
            rec().clear();
            c->showPopup();
            qvtest::pump();
            QTest::keyClick(keyTarget(box), Qt::Key_Return);
            qvtest::pump();
            if (!rec().messages.isEmpty())
                faults << boxName(&w, box) + QStringLiteral(": Enter in the open list ran 保存");
            c->hidePopup();
        }
        w.contacts->SpeedButton12Click();
    }
    EXPECT_FALSE(w.contacts->editing());
    EXPECT_TRUE(faults.isEmpty()) << faults.join('\n').toStdString();
}

// The staff and partner lists: showing a list puts the cursor in its name
// search box, and Esc there closes the list.
TEST_F(DialogKeysTest, RegisterListsStartInTheNameSearchBoxAndCloseOnEsc)
{
    showMainWithEveryWindow();
    for (const char *action : {"jcxx_ryxx", "jcxx_wldwxx"}) {
        SCOPED_TRACE(action);
        main->action(QString::fromLatin1(action))->trigger();
        qvtest::pump();
        QMdiSubWindow *sub = main->mdiArea()->activeSubWindow();
        ASSERT_TRUE(sub);
        QPointer<QMdiSubWindow> list = sub;
        QWidget *focus = QApplication::focusWidget();
        ASSERT_TRUE(focus);
        EXPECT_EQ(focus->objectName(), QStringLiteral("Edit2"));
        EXPECT_TRUE(sub->isAncestorOf(focus));
        QTest::keyClick(focus, Qt::Key_Escape);
        qvtest::pump();
        EXPECT_TRUE(!list || !list->isVisible());
    }
}

} // namespace
