/*
 * Builds the shell's bars, tool buttons and pop-up menus as Qt objects owned by the widget passed
 * in. A bar gets its layout as it is built, and addToolButton relies on that layout. Menu items
 * get object names, which addMenuSeparators matches, so the items have to be added before the
 * separators.
 */
#include "shell/tool_bar.h"

#include "platform/ui/flow_layout.h"
#include "platform/ui/tool_button.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLayout>
#include <QMenu>
#include <QToolButton>

namespace qv {

QToolButton *addToolButton(QWidget *bar, const char *name, const char *caption)
{
    QToolButton *b = toolBarButton(bar, QString::fromUtf8(name), QString::fromUtf8(caption));
    // `bar` must already have a layout, since layout() is null on a widget without one.
    bar->layout()->addWidget(b);
    return b;
}

QWidget *newToolBar(QWidget *owner)
{
    auto *bar = new QWidget(owner);
    bar->setObjectName(QStringLiteral("ToolBar1"));
    // the tools go on to a second row where the window is too narrow for one
    auto *lay = new FlowLayout(bar);
    lay->setContentsMargins(0, 0, 0, 0);
    return bar;
}

QWidget *newToolRow(QWidget *owner, const QString &name)
{
    auto *bar = new QWidget(owner);
    bar->setObjectName(name);
    bar->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto *lay = new QHBoxLayout(bar);
    lay->setContentsMargins(4, 2, 4, 2);
    return bar;
}

QMenu *newPopupMenu(QWidget *owner, const char *name)
{
    auto *m = new QMenu(owner);
    m->setObjectName(QString::fromUtf8(name));
    return m;
}

QAction *addMenuItem(QMenu *menu, const char *name, const QString &caption)
{
    QAction *a = menu->addAction(caption);
    a->setObjectName(QString::fromUtf8(name));
    return a;
}

void addMenuSeparators(QMenu *menu, const QStringList &before)
{
    menu->setSeparatorsCollapsible(true);
    // A copy of the list, so the separators inserted below neither disturb the loop nor are
    // visited by it.
    const QList<QAction *> items = menu->actions();
    for (QAction *item : items)
        if (!item->isSeparator() && before.contains(item->objectName()))
            menu->insertSeparator(item);
}

// popup returns at once and does not wait for a choice, as exec would.
void popupUnder(QMenu *menu, QToolButton *button) { menu->popup(button->mapToGlobal(QPoint(0, button->height()))); }

} // namespace qv
