#pragma once
// The main menu's rows and actions as data (sp_main_menu.h), and the rule by
// which an action names the window it opens.
#include <QList>
#include <QString>

namespace qv {

enum class ActionKind { Mdi, Modal, Command };

struct MenuRow {
    enum Type { Action, Binding, Separator, WindowMenu };
    Type type;
    const char *path;    ///< "group/sub-group/…"
    const char *action;  ///< action name (Action, Binding)
    const char *caption; ///< caption (Action)
    ActionKind kind;     ///< (Action)
};

/// Every row of the main menu, in menu order.
const QList<MenuRow> &mainMenuRows();

struct ActionInfo {
    QString name;     ///< "cggl_cgjhgl"
    QString caption;  ///< "采购进货管理"
    QString category; ///< the menu prefix: jcxx, cggl, xsgl, kcgl, cwgl, xtsz, fzsz
    ActionKind kind;
};

/// The actions of ActionList1, each once, in the order of their first menu item.
const QList<ActionInfo> &mainActions();
/// The action with this name, or null.
const ActionInfo *findMainAction(const QString &name);

/// The class of the window an action opens: "Tsp_" + the name without its
/// prefix + "_frm", with the registers ending in "xx", the stock reports ending
/// in "mxb"/"hzb" and three others named apart.
QString windowClassFor(const QString &action);
/// The global instance variable of that window: the class name without its "T".
QString windowInstanceFor(const QString &action);

} // namespace qv
