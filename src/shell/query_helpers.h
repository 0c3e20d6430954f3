#pragma once
// Small pieces the dialogs and tool bars share: the help page of a window and
// a tool-bar button. The WHERE builder lives in shell/sql_where.h, the date
// box with its tick box in shell/checked_date_edit.h.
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

/// A tool-bar button with its component name and caption.
inline QToolButton *toolButton(QWidget *parent, const QString &name, const QString &caption)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(name);
    b->setText(caption);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    return b;
}

} // namespace qv
