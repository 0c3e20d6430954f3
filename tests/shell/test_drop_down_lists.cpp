// Drop-down lists open under their own box, in the program's own windows as
// they open over the maximised main window: by the list's ▼ (the next click
// takes an item) and, where the list drops down while typing, by the first
// character typed. Under a window manager (QT_QPA_PLATFORM=xcb with openbox)
// a window moved as it opens was once mapped by Qt at its frame's first
// place, so its lists opened at the screen's top-left or far beside their
// box; offscreen the same test holds the rule.
#include "shell_fixture.h"

#include "goods/sp_spadd.h"
#include "platform/db/db.h"
#include "platform/ui/window_position.h"
#include "pos/sp_possz.h"
#include "pos/sp_sdxx.h"
#include "stock/sp_ckandspflselect.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QCompleter>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTest>

#include <functional>
#include <memory>

namespace {

using DropDownTest = ShellFixture<qvtest::DbTest>;

/// Where `box` stands on the screen, taken from the places of the widgets
/// (its window's and its own in the window), not from Qt's mapping to the
/// screen, which goes through the native window's place.
QRect boxOnScreen(const QWidget *box)
{
    const QWidget *window = box->window();
    return QRect(window->geometry().topLeft() + box->mapTo(window, QPoint(0, 0)), box->size());
}

/// What is wrong with where `list` opened for `box`: it must stand against
/// the box's lower edge (or its upper one, opened upwards for want of room),
/// its left edge at the box's. Empty when right.
QString placeFault(const QWidget *list, const QWidget *box)
{
    const QRect b = boxOnScreen(box), l = list->geometry();
    const bool below = qAbs(l.top() - b.bottom()) <= 4, above = qAbs(l.bottom() - b.top()) <= 4;
    if (qAbs(l.left() - b.left()) <= 4 && (below || above))
        return {};
    return QStringLiteral("%1: list at %2,%3 for its box at %4,%5-%6,%7")
        .arg(box->objectName())
        .arg(l.left())
        .arg(l.top())
        .arg(b.left())
        .arg(b.top())
        .arg(b.right())
        .arg(b.bottom());
}

/// The middle of `box`'s ▼.
QPoint arrowOf(QComboBox *box)
{
    QStyleOptionComboBox opt;
    opt.initFrom(box);
    opt.editable = box->isEditable();
    opt.subControls = QStyle::SC_All;
    return box->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxArrow, box).center();
}

struct ListWindow {
    const char *what;
    std::function<QWidget *(QWidget *main)> open;
    QStringList boxes;
    /// What the operator does before the boxes take typing (none: nothing).
    std::function<void(QWidget *window)> prepare{};
};

TEST_F(DropDownTest, EveryListOpensUnderItsOwnBoxByItsButtonAndByTyping)
{
    qv::execScript(db(), QStringLiteral("insert into sp_ckb (ckbh, ckmc, sfpd) values ('01', 'A总仓', 'N'), ('02', 'B分仓', 'N');"
        "insert into sp_dwb (dwmc) values ('A箱'), ('B个');"
        "insert into sp_bcmcb (bcmc, kssj, jssj) values ('A早班', '08:00', '14:00'),"
        " ('B晚班', '14:00', '20:00');"));
    LocalPosDatabase pos(m_home);
    main->showMaximized();
    QTest::qWaitForWindowExposed(main);
    qvtest::pump();
    const ListWindow windows[] = {
        {"stocktake scope", [](QWidget *m) { return new Tsp_ckandspflselect_frm(m); }, {"ComboBox1"}},
        {"POS settings of this computer", [](QWidget *m) { return new Tsp_possz_frm(m); }, {"ComboBox1"}},
        {"goods edit window",
         [](QWidget *m) {
             auto *w = new Tsp_spadd_frm(m);
             w->lx = QStringLiteral("add");
             return w;
         },
         {"ComboBox1", "ComboBox95"},
         [](QWidget *w) {
             // the multi-unit tab's 添加 opens its unit list
             auto *goods = static_cast<Tsp_spadd_frm *>(w);
             goods->Ribsetpage->setCurrentWidget(goods->TabSheet23);
             goods->SpeedButton50->click();
         }},
        {"shop edit window",
         [](QWidget *m) {
             auto *w = new Tsp_sdxxadd_frm(m);
             w->lx = QStringLiteral("add");
             return w;
         },
         {"ComboBox120", "ComboBox11"}},
    };
    QStringList faults;
    for (const ListWindow &c : windows) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<QWidget> w(c.open(main));
        w->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
        QApplication::setActiveWindow(w.get());
        // under a window manager: the placing and its answers are over
        QTest::qWait(QGuiApplication::platformName() == QLatin1String("offscreen") ? 0 : 600);
        qvtest::pump();
        EXPECT_TRUE(qv::nativePlaceAgrees(w.get()));
        if (c.prepare)
            c.prepare(w.get());
        qvtest::pump();
        for (const QString &name : c.boxes) {
            SCOPED_TRACE(name.toStdString());
            auto *box = w->findChild<QComboBox *>(name);
            ASSERT_NE(box, nullptr);
            ASSERT_TRUE(box->isVisible() && box->isEnabled());
            ASSERT_GE(box->count(), 2) << "a list to open";

            // ▼ opens the list under the box; the next click takes an item
            QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, arrowOf(box));
            QAbstractItemView *list = box->view();
            ASSERT_TRUE(QTest::qWaitFor([list] { return list->isVisible(); }, 10000)) << "▼ opened nothing";
            faults << placeFault(list->window(), box);
            // a list takes no click as it opens: its timer of a double-click
            // interval is due after this wait, and the events then taken
            // (on a busy machine the wait may end before they ran) end it
            QTest::qWait(QApplication::doubleClickInterval() + 50);
            qvtest::pump();
            const QModelIndex second = list->model()->index(1, box->modelColumn(), box->rootModelIndex());
            QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, list->visualRect(second).center());
            QTest::qWaitFor([list] { return !list->isVisible(); }, 10000);
            EXPECT_FALSE(list->isVisible());
            EXPECT_EQ(box->currentText(), box->itemText(1)) << "the click took the item";

            // a list that drops down while typing opens under the box too
            QCompleter *completer = box->completer();
            if (!completer || completer->completionMode() != QCompleter::UnfilteredPopupCompletion)
                continue;
            box->lineEdit()->clear();
            box->lineEdit()->setFocus();
            QTest::keyClick(box->lineEdit(), box->itemText(0).at(0).toLatin1());
            QAbstractItemView *typed = completer->popup();
            ASSERT_TRUE(QTest::qWaitFor([typed] { return typed->isVisible(); }, 10000)) << "typing opened nothing";
            faults << placeFault(typed, box);
            typed->hide();
        }
        w->hide();
    }
    faults.removeAll(QString());
    EXPECT_TRUE(faults.isEmpty()) << faults.join('\n').toStdString();
}

} // namespace
