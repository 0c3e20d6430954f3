#pragma once
// The widget side of settings rows (shell/setting_row.h) of the kinds that need
// no register or picker: Quantity, Choice, Discount, Switch, Tick and Whole.
// Each row's widgets are built here under their object names, and shown,
// checked and read back by those names under the window (`root`), so a
// settings window needs no load or save code of its own for these rows.
#include "shell/setting_row.h"
#include "shell/sp_doc_settings.h"

#include <QList>
#include <QString>

#include <functional>

class QWidget;

namespace qv {

/// The object names of the discount group's own widgets.
inline const QString kHideDiscountBox = QStringLiteral("CheckBox33");
inline const QString kDiscountRulesGroup = QStringLiteral("GroupBox33");
inline const QString kUniformDiscountBox = QStringLiteral("Edit22");

/// `w` with its object name set: the settings windows find their widgets by it.
template <class T> T *named(T *w, const QString &name)
{
    w->setObjectName(name);
    return w;
}

/// True for the kinds this binder shows, checks and writes.
bool bindsSetting(SettingKind kind);

/// Builds the widgets of row `r` under `parent` and answers the outer one:
/// Choice, Discount and Switch their group box (captioned `label`), Tick its
/// tick box, Quantity and Whole the line edit; nullptr for the other kinds.
/// `discountChanged` (may be empty) runs when 不显示折扣 is toggled or a rule
/// is clicked; a click on the uniform rule then focuses its box.
QWidget *buildSettingWidget(const SettingRow &r, QWidget *parent, const std::function<void()> &discountChanged = {});

/// Shows what a missing row of `r` stands for.
void showSettingDefault(QWidget *root, const SettingRow &r);
/// Shows the stored row of `r` (a stored code that no button has leaves the default).
void showStoredSetting(QWidget *root, const SettingRow &r, const DocSettingRow &stored);
/// Every row's default, then the rows `stored` has over them.
void showSettings(QWidget *root, const QList<SettingRow> &rows, const DocSettings &stored);

/// The value the widgets show: Choice (and the rule of a Discount) the chosen
/// code (empty: none), Tick its
/// code or `uncheckedValue`, Quantity and Whole the box's text.
QString settingValue(const QWidget *root, const SettingRow &r);
/// Shows `value` as settingValue reads it.
void showSettingValue(QWidget *root, const SettingRow &r, const QString &value);

/// The discount row's rule buttons are enabled unless the discount is hidden,
/// the uniform box only for rule "2". Answers whether the discount is hidden
/// (the window paints the rules group).
bool showDiscountRuleState(QWidget *root, const SettingRow &r);

/// Checks the row's box (Quantity, Discount, Whole), normalising what was
/// typed; false after the refusal (shown with `root` as parent, the box
/// focused) or a question answered no. The other kinds pass.
bool checkSetting(QWidget *root, const SettingRow &r);
/// checkSetting over `rows` in order; false at the first refusal.
bool checkSettings(QWidget *root, const QList<SettingRow> &rows);

/// The row as the widgets leave it: kept (written with its value) or dropped
/// because it is back at its default. `bt` is the flag of a written row
/// (Discount writes "Y" while the discount is shown; a valueOnly row none).
DocSettingWrite settingWrite(const QWidget *root, const SettingRow &r, const QString &bt = QStringLiteral("N"));
/// settingWrite of every row, in order.
QList<DocSettingWrite> settingWrites(const QWidget *root, const QList<SettingRow> &rows);

} // namespace qv
