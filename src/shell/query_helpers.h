#pragma once
// Small pieces the dialogs share: the help page of a window and a dialog's
// button. The WHERE builder lives in shell/sql_where.h, the date
// box with its tick box in shell/checked_date_edit.h.
#include <QColor>
#include <QPalette>
#include <QString>
#include <QVariantMap>
#include <QToolButton>
#include <QWidget>

#include <functional>

namespace qv {

/// What a query dialog hands its list: the WHERE clause (or the whole
/// statement) it built and the values bound to it. The opener passes its own
/// loader, so the dialog needs no header of the window that opened it.
using QueryRunner = std::function<void(const QString &sql, const QVariantMap &params)>;

/// Opens the help window on the page of `topic` (like "系统设置\\操作日志"),
/// its workflow's page when it has none of its own (see shell/help_window.h).
void openHelpTopic(const QString &topic);

/// The caption colour of the multi-choice buttons of the query dialogs
/// (多仓库, 多单据): olive.
inline const QColor kOliveCaption{QStringLiteral("olive")};

/// A dialog's button (a ▼ picker, 多仓库, 确定) with its component name and
/// caption, the caption in `captionColour` where one is given. Tool bars
/// take platform/ui/tool_button.h's toolBarButton.
inline QToolButton *toolButton(QWidget *parent, const QString &name, const QString &caption,
                               const QColor &captionColour = {})
{
    auto *b = new QToolButton(parent);
    b->setObjectName(name);
    b->setText(caption);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    if (captionColour.isValid()) {
        QPalette p = b->palette();
        for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive}) {
            p.setColor(g, QPalette::ButtonText, captionColour);
            p.setColor(g, QPalette::WindowText, captionColour);
        }
        b->setPalette(p);
    }
    return b;
}

} // namespace qv
