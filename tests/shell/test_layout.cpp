// Windows on a 1366 × 768 screen, as the operators meet them: Tab through the
// register and record dialogs in the order their boxes stand, time boxes that
// take typed digits, every window and dialog inside the screen, centred, with
// its boxes wide enough for their content.
#include "shell_fixture.h"

#include "login/sp_mmsrjm.h"
#include "login/sp_server.h"
#include "login/sp_userenter.h"
#include "login/sp_zt_select.h"
#include "platform/db/db.h"
#include "platform/ui/box_width.h"
#include "platform/ui/message_boxes.h"
#include "platform/ui/window_placement.h"
#include "pos/sp_bcmc.h"
#include "registers/flat_register.h"
#include "registers/sp_hydj.h"
#include "shell/cur_user.h"
#include "shell/menutable.h"
#include "shell/sp_record_edit.h"
#include "shell/sp_register_browser.h"
#include "stock/sp_spgzselect.h"
#include "goods/sp_spadd.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QKeySequenceEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTest>
#include <QTimeEdit>

void qv_register_all_windows();

namespace {

using LayoutTest = ShellFixture<qvtest::DbTest>;

/// A box the operator types into: shown, enabled, not read-only, not a part
/// of another box.
bool layoutEditable(QWidget *w, QWidget *window)
{
    if (!w->isVisible() || !w->isEnabled() || w->window() != window)
        return false;
    for (QWidget *p = w->parentWidget(); p && p != window; p = p->parentWidget())
        if (qobject_cast<QAbstractSpinBox *>(p) || qobject_cast<QComboBox *>(p) || qobject_cast<QAbstractItemView *>(p)
            || qobject_cast<QKeySequenceEdit *>(p))
            return false;
    if (auto *e = qobject_cast<QLineEdit *>(w))
        return !e->isReadOnly();
    if (auto *s = qobject_cast<QAbstractSpinBox *>(w))
        return !s->isReadOnly();
    if (auto *m = qobject_cast<QPlainTextEdit *>(w))
        return !m->isReadOnly();
    return qobject_cast<QComboBox *>(w) || qobject_cast<QKeySequenceEdit *>(w);
}

QRect layoutRect(const QWidget *w, const QWidget *window) { return QRect(w->mapTo(window, QPoint(0, 0)), w->size()); }

/// Whether `b` stands plainly before `a`: wholly above it (unless it opens a
/// column of boxes wholly to the right), or beside it and wholly to its left.
bool layoutBackwards(const QWidget *a, const QWidget *b, const QWidget *window)
{
    const QRect ra = layoutRect(a, window), rb = layoutRect(b, window);
    if (rb.bottom() < ra.top())
        return rb.left() <= ra.right();
    const bool beside = rb.top() <= ra.bottom() && ra.top() <= rb.bottom();
    return beside && rb.right() < ra.left();
}

QString layoutName(const QWidget *w)
{
    return w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
}

/// Tab once from the focused box as the operator does (a time box's own
/// sections first; a hot-key box records Tab, so the window moves on).
void layoutTab(QWidget *window)
{
    QWidget *from = QApplication::focusWidget();
    if (!from)
        return;
    for (int i = 0; i < 4 && QApplication::focusWidget() == from; ++i)
        QTest::keyClick(qobject_cast<QKeySequenceEdit *>(from) ? window : from, Qt::Key_Tab);
}

/// Tabs from the first editable box of shown `window` round to it again;
/// answers what went wrong: an editable box missed or met twice, or the
/// round going back on the screen anywhere but once, from the last stop to
/// the first.
QStringList tabWalkFaults(QWidget *window)
{
    window->activateWindow();
    qvtest::pump();
    QList<QWidget *> boxes;
    for (QWidget *w : window->findChildren<QWidget *>())
        if (layoutEditable(w, window))
            boxes << w;
    if (boxes.isEmpty())
        return {};
    QWidget *first = boxes.first();
    first->setFocus(Qt::TabFocusReason);
    QList<QWidget *> met{first};
    for (int step = 0; step < 120; ++step) {
        layoutTab(window);
        QWidget *now = QApplication::focusWidget();
        if (!now || now == first)
            break;
        if (met.last() != now)
            met << now;
    }
    QStringList faults;
    const QString name = QString::fromLatin1(window->metaObject()->className());
    for (QWidget *w : boxes)
        if (met.count(w) != 1)
            faults << QStringLiteral("%1: %2 met %3 times").arg(name, layoutName(w)).arg(met.count(w));
    QStringList back;
    for (qsizetype i = 0; i < met.size(); ++i) {
        QWidget *from = met[i], *to = met[(i + 1) % met.size()];
        if (layoutBackwards(from, to, window))
            back << QStringLiteral("%1 after %2").arg(layoutName(to), layoutName(from));
    }
    if (met.size() > 1 && back.size() != 1)
        faults << name + QStringLiteral(": ") + back.join(QStringLiteral(", "));
    return faults;
}

bool isFrameDialog(QDialog *d)
{
    return qobject_cast<qv::FlatEditWindow *>(d) || qobject_cast<qv::FlatQueryDialog *>(d)
           || qobject_cast<qv::RecordEditDialog *>(d) || qobject_cast<qv::RegisterQueryDialog *>(d);
}

/// The window's middle is its parent's (the screen's without one), within a pixel.
bool centredOn(const QWidget *w, const QRect &on)
{
    const QPoint d = w->frameGeometry().center() - on.center();
    return qAbs(d.x()) <= 1 && qAbs(d.y()) <= 1;
}

TEST_F(LayoutTest, MembershipDiscountTypedAfterTabIsSaved)
{
    auto *edit = static_cast<Tsp_hydjadd_frm *>(hydjRegisterConfig().makeEdit(nullptr));
    std::unique_ptr<QDialog> owner(edit);
    edit->lx = QStringLiteral("add");
    edit->FormShow();
    edit->show();
    edit->activateWindow();
    qvtest::pump();
    edit->Edit1->setFocus(Qt::TabFocusReason);
    edit->Edit1->insert(QStringLiteral("银卡")); // typed through the input method
    QTest::keyClick(edit->Edit1, Qt::Key_Tab);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("0.98"));
    rec().answers = {false}; // 还要添加数据吗?
    edit->SpeedButton1Click();
    EXPECT_EQ(qv::scalar(db(), "select zk::text from sp_hydjb where hydj = '银卡'").toString(), "0.98")
        << rec().texts().join('|').toStdString();
}

TEST_F(LayoutTest, TimeBoxesTakeTypedDigitsWhereverTheyAreEntered)
{
    Tsp_bcmcadd_frm edit;
    edit.lx = QStringLiteral("add");
    edit.FormShow();
    edit.show();
    edit.activateWindow();
    qvtest::pump();
    // by Tab from the name, and by a click anywhere in the box
    edit.Edit1->setFocus(Qt::TabFocusReason);
    QTest::keyClick(edit.Edit1, Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), edit.DateTimePicker1);
    QTest::keyClicks(edit.DateTimePicker1, QStringLiteral("0930"));
    EXPECT_EQ(edit.DateTimePicker1->time(), QTime(9, 30));
    // a click in the box puts the cursor in the hours, where the digits go
    edit.Edit1->setFocus();
    QTest::mouseClick(edit.DateTimePicker2->findChild<QLineEdit *>(), Qt::LeftButton, {},
                      QPoint(3, edit.DateTimePicker2->height() / 2));
    qvtest::pump();
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("1745"));
    EXPECT_EQ(edit.DateTimePicker2->time(), QTime(17, 45));
}

TEST_F(LayoutTest, EveryWindowOpensInsideTheScreenAndItsDialogsTabInScreenOrder)
{
    const LocalPosDatabase localPos(m_home);
    cur_user.czybh = QStringLiteral("00000");
    qv_register_all_windows();
    main->refreshActionStates();
    main->showMaximized();
    qvtest::pump();
    const QRect screen = main->screen()->availableGeometry();
    ASSERT_EQ(screen.size(), QSize(1366, 768));

    QStringList faults;
    int walked = 0;
    rec().onModal = [&](QDialog *d) {
        d->show();
        qvtest::pump();
        faults << qvtest::layoutFaults(d);
        if (!centredOn(d, d->parentWidget() && d->parentWidget()->window()->isVisible()
                              ? d->parentWidget()->window()->frameGeometry()
                              : screen))
            faults << QStringLiteral("%1 not centred").arg(QString::fromLatin1(d->metaObject()->className()));
        if (isFrameDialog(d)) {
            faults << tabWalkFaults(d);
            ++walked;
        }
        d->hide();
        return int(QDialog::Rejected);
    };
    for (const qv::ActionInfo &info : qv::mainActions()) {
        QAction *a = main->action(info.name);
        if (!a || !a->isEnabled() || info.kind == qv::ActionKind::Command)
            continue;
        a->trigger();
        qvtest::pump();
        if (info.kind != qv::ActionKind::Mdi)
            continue;
        QMdiSubWindow *sub = main->mdiArea()->activeSubWindow();
        if (!sub)
            continue;
        faults << qvtest::layoutFaults(sub);
        // the register frames' 添加 and 查询 open their dialogs
        for (auto *panel : sub->findChildren<qv::FlatRegisterPanel *>())
            for (QToolButton *b : {panel->SpeedButton2, panel->SpeedButton5})
                if (b && b->isVisible() && b->isEnabled())
                    b->click();
        for (auto *browser : sub->findChildren<qv::RegisterBrowser *>())
            for (const char *name : {"SpeedButton2", "SpeedButton5"})
                if (auto *b = browser->findChild<QToolButton *>(QString::fromLatin1(name));
                    b && b->isVisible() && b->isEnabled())
                    b->click();
        qvtest::pump();
        rec().messages.clear();
    }
    EXPECT_TRUE(faults.isEmpty()) << faults.join('\n').toStdString();
    EXPECT_GE(walked, 30);
    rec().onModal = nullptr;
    main->N4Click();
    qvtest::pump();
}

TEST_F(LayoutTest, NamedWindowsOpenCentredAndWholeOnTheScreen)
{
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    QStringList faults;
    const auto check = [&](QWidget *w) {
        w->show();
        qvtest::pump();
        faults << qvtest::layoutFaults(w);
        if (!centredOn(w, screen))
            faults << QStringLiteral("%1 not centred").arg(QString::fromLatin1(w->metaObject()->className()));
        w->hide();
    };
    {
        Tsp_userenter_frm login;
        check(&login);
    }
    {
        Tsp_server_frm connection;
        check(&connection);
    }
    {
        Tsp_zt_select_frm sets;
        check(&sets);
    }
    {
        // the structure picker's search boxes hold a whole number and name
        Tsp_spgzselect_frm structures;
        check(&structures);
        for (const char *name : {"Edit1", "Edit2", "Edit3"}) {
            auto *box = qvtest::child<QLineEdit>(&structures, QString::fromLatin1(name));
            ASSERT_NE(box, nullptr);
            EXPECT_FALSE(qv::typicalContent(box).isEmpty()) << name;
        }
    }
    {
        // the barcode box of a new goods shows all 13 digits
        Tsp_spadd_frm goods(nullptr);
        check(&goods);
        auto *barcode = qvtest::child<QLineEdit>(&goods, QStringLiteral("Edit89"));
        ASSERT_NE(barcode, nullptr);
        EXPECT_GE(barcode->width(), qv::widthForText(barcode, QStringLiteral("6901234567892")));
    }
    {
        // a dialog's caption is not cut
        Tsp_mmsrjm_frm password;
        password.show();
        qvtest::pump();
        EXPECT_GE(password.width(), qv::titleWidth(&password)) << password.windowTitle().toStdString();
        password.hide();
    }
    // nor a message box's, however short its text; a long text still widens it
    const QString longText(60, QChar(0x5B57));
    const struct {
        const char *text;
        const char *caption;
        bool question;
    } boxes[] = {{"开班成功!", "信息框", false},
                 {"交班成功!", "信息框", false},
                 {"删除?", "确认框", true},
                 {"", "信息框", false}};
    for (const auto &b : boxes) {
        const QString text = *b.text ? QString::fromUtf8(b.text) : longText;
        const auto box = qv::makeMessageBox(text, QString::fromUtf8(b.caption), b.question, nullptr);
        box->show();
        qvtest::pump();
        SCOPED_TRACE(text.toStdString());
        EXPECT_EQ(box->windowTitle(), QString::fromUtf8(b.caption));
        EXPECT_GE(box->width(), qv::titleWidth(box.get()));
        if (text == longText)
            EXPECT_GT(box->width(), qv::titleWidth(box.get()) + 100);
        box->hide();
    }
    EXPECT_TRUE(faults.isEmpty()) << faults.join('\n').toStdString();
}

TEST_F(LayoutTest, ADialogLargerThanTheScreenShrinksAndCentresOnItsParent)
{
    QWidget parent;
    parent.setGeometry(100, 100, 600, 400);
    parent.show();
    qvtest::pump();
    struct Case {
        QSize size;
        QPoint moved; ///< where the code put it before it opened
    };
    const Case cases[] = {{{1500, 900}, {100, 115}}, {{300, 200}, {0, 0}}, {{1366, 300}, {900, 600}}};
    for (const Case &c : cases) {
        QDialog d(&parent);
        d.resize(c.size);
        d.move(c.moved);
        d.show();
        qvtest::pump();
        SCOPED_TRACE(c.size.width());
        const QSize frame = d.frameGeometry().size() - d.size();
        EXPECT_TRUE(QGuiApplication::primaryScreen()->availableGeometry().contains(d.frameGeometry()));
        if (c.size.width() < 600)
            EXPECT_TRUE(centredOn(&d, parent.frameGeometry()));
        EXPECT_EQ(d.frameGeometry().size(), (c.size + frame).boundedTo(QSize(1366, 768)));
    }
}

} // namespace
