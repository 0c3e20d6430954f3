#pragma once
// The tool-bar look, checked over a window's tool bars (the walks over the
// whole menu use it).
#include "platform/ui/tool_button.h"

#include <QString>
#include <QStringList>
#include <QToolButton>
#include <QWidget>

namespace qvtest {

/// The tool buttons of `window` that stand in one of its tool bars (a
/// widget named ToolBar…, or the navigation row Panel23 of the edit windows).
inline QList<QToolButton *> toolBarButtons(QWidget *window)
{
    QList<QToolButton *> out;
    for (QToolButton *b : window->findChildren<QToolButton *>())
        for (QWidget *p = b->parentWidget(); p && p != window->parentWidget(); p = p->parentWidget())
            if (p->objectName().startsWith(QLatin1String("ToolBar")) || p->objectName() == QLatin1String("Panel23")) {
                out << b;
                break;
            }
    return out;
}

/// "name: button caption" for each tool-bar button of `window` that does
/// not wear the one look.
inline QStringList toolBarLookFaults(QWidget *window, const QString &name)
{
    QStringList faults;
    for (QToolButton *b : toolBarButtons(window))
        if (!qv::hasToolBarLook(b))
            faults << name + QStringLiteral(": ") + b->objectName() + QLatin1Char(' ') + b->text();
    return faults;
}

} // namespace qvtest
