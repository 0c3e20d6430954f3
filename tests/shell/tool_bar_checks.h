#pragma once
// The tool-bar look, checked over a window's tool bars (the walks over the
// whole menu use it).
#include "platform/ui/tool_button.h"

#include <QFontMetrics>
#include <QRegion>
#include <QString>
#include <QStringList>
#include <QStyle>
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

/// Whether the caption of `b`, a glyph above a caption, shows whole: the
/// text's width and height fit in the part of the button its parents show,
/// below the glyph, inside the button's frame, where the style draws it.
inline bool captionCut(const QToolButton *b)
{
    if (!b->isVisible() || b->text().isEmpty() || b->toolButtonStyle() != Qt::ToolButtonTextUnderIcon)
        return false;
    const QSize text = QFontMetrics(b->font()).size(Qt::TextShowMnemonic, b->text());
    const int frame = b->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, b);
    QRect shown = b->visibleRegion().boundingRect();
    if (shown.isEmpty())
        shown = QRect(); // wholly hidden by its parents
    QRect room = shown.adjusted(frame, frame, -frame, -frame);
    if (!b->icon().isNull())
        room.setTop(room.top() + b->iconSize().height() + 4 - 1); // the glyph's place above the text
    return room.width() < text.width() || room.height() < text.height();
}

/// "name: button caption WxH" for each shown glyph-above-caption button of
/// `window` (any bar, the pickers' too) whose caption is cut.
inline QStringList toolCaptionFaults(QWidget *window, const QString &name)
{
    QStringList faults;
    for (QToolButton *b : window->findChildren<QToolButton *>())
        if (b->window() == window->window() && captionCut(b))
            faults << QStringLiteral("%1: %2 %3 cut at %4x%5")
                          .arg(name, b->objectName(), b->text())
                          .arg(b->width())
                          .arg(b->height());
    return faults;
}

} // namespace qvtest
