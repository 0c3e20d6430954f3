// The settings windows of the families: Tab goes group by group (必填项,
// 默认项, 单价, 光标位置, 保存完单据后) through the boxes and choices and
// never stops on the ▼ pickers or the buttons at the bottom.
#include "stock_fixture.h"
#include "support/ui.h"

#include "documents/doc_settings_dialog.h"
#include "stock/partner_stock.h"
#include "stock/slips.h"
#include "stock/stock_adjust.h"

#include <QApplication>
#include <QGroupBox>
#include <QTest>
#include <QToolButton>

#include <map>

namespace {

/// The group box `w` stands in (its title), or empty.
QString groupOf(const QWidget *w)
{
    // The walk begins at the parent, so a group box is not counted as standing in itself, and with
    // nested boxes the innermost title wins.
    for (const QWidget *p = w->parentWidget(); p; p = p->parentWidget())
        if (const auto *g = qobject_cast<const QGroupBox *>(p))
            return g->title();
    return {};
}

class SettingsTabOrder : public StockMoveDb {};

TEST_F(SettingsTabOrder, TabWalksTheGroupsInOrderAndSkipsTheSpeedButtons)
{
    // Kept in a variable because the table below stores pointers, and this family needs an object
    // that outlives the loop.
    static const qv::docs::DocFamily slip = qv::stock::slipFamily(qv::stock::slips()[0]);
    const struct {
        const char *window;
        const qv::docs::DocFamily *family;
    } cases[] = {
        {"other receipt", &qv::stock::otherReceiptFamily()},
        {"stock adjustment", &qv::stock::stockAdjustmentFamily()},
        {"borrowing", &partnerMoveFamily("jrd")},
        {"gift", &partnerMoveFamily("zsd")},
        {"slip", &slip},
    };
    const QStringList groupOrder{QStringLiteral("必填项"), QStringLiteral("默认项"), QStringLiteral("单价"),
                                 QStringLiteral("光标位置"), QStringLiteral("保存完单据后")};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.window);
        qv::docs::DocSettingsDialog w(*c.family);
        w.FormShow();
        w.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
        // Looks for the first widget Tab could reach. The focus chain is a ring, so coming back to
        // the window ends the search when nothing qualifies.
        QWidget *first = w.nextInFocusChain();
        while (first != &w && !(first->focusPolicy() & Qt::TabFocus && first->isVisible() && first->isEnabled()))
            first = first->nextInFocusChain();
        first->setFocus();
        qvtest::pump();
        QStringList groups;
        QList<QWidget *> seen;
        // The walk normally ends when a widget comes up a second time; 80 steps bound it if focus
        // keeps reaching new ones.
        for (int i = 0; i < 80; ++i) {
            QWidget *f = QApplication::focusWidget();
            ASSERT_NE(f, nullptr);
            if (seen.contains(f))
                break; // round again
            seen << f;
            EXPECT_EQ(qobject_cast<QToolButton *>(f), nullptr) << "Tab stopped on " << f->objectName().toStdString();
            const QString g = groupOf(f);
            // A title is added when the group changes, so leaving a group and returning to it
            // lists it twice and fails the comparison below.
            if (!g.isEmpty() && (groups.isEmpty() || groups.last() != g))
                groups << g;
            QTest::keyClick(f, Qt::Key_Tab);
            qvtest::pump();
        }
        // each group once, in the window's order
        QStringList expected;
        // Takes the groups this window was seen to have, so a window without 单价 can still pass
        // while a wrong order cannot.
        for (const QString &g : groupOrder)
            if (groups.contains(g))
                expected << g;
        EXPECT_EQ(groups, expected);
        // Two empty lists would compare equal, so this demands that the walk really crossed
        // groups.
        EXPECT_GE(groups.size(), 2);
        for (QToolButton *b : w.findChildren<QToolButton *>())
            EXPECT_EQ(b->focusPolicy(), Qt::NoFocus) << b->objectName().toStdString();
        w.hide();
    }
}

} // namespace
