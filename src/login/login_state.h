#pragma once
// What a login loads into the shared records beyond the operator: the global
// settings of sp_szb into cur_sz, and the special-attribute definitions of
// sp_sp_columnb into the main window's ClientDataSet_all and the tssx_sql
// fragments. Nothing here shows a message; errors are thrown.
#include "platform/db/lock_wait.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

class Tsp_main_frm;
struct Tsp_gsxx;
struct Tsp_sz;

namespace qv {
class Dataset;
}

namespace qv::login {

/// Resets cur_sz (all but the shop-numbering group) to the values a missing
/// row gives, then applies every sp_szb row in the order the server returns
/// them (a later row of the same key wins). Throws qv::DbError on database
/// errors and std::runtime_error on a malformed value (a numbering width that
/// is not a digit); the fields set so far keep their values.
void load_global_settings(const QSqlDatabase &db);
/// The tables load_global_settings and load_special_attributes read.
extern const qv::TableNeeds kLoginStateTables;

/// The value (`sz` as text for number keys, `mc` for text keys: "spcbjsfs",
/// "lj") that a missing sp_szb row of `key` stands for; empty for unknown keys.
/// The settings store deletes a row whose value is back at this default.
QString global_setting_default(const QString &key);

/// The picture folder used when sp_szb has no "lj" row: the program folder
/// with its trailing separator.
QString defaultPictureFolder();

/// One special-attribute definition as the login reads it.
struct SpecialAttribute {
    qint64 id = 0;
    QString zdbh; ///< column name "zd" + four digits (checked on load)
    QString zdmc, nx, zdnx, bt, cyz, sjlrfs;
    int px = 0, zdcd = 0, xskd = 0;
};

/// Reads sp_sp_columnb in display order (px, id), fills `all` (normally
/// sp_main_frm->ClientDataSet_all; may be null) with the definitions, leaving
/// its cursor on the first row, and rebuilds the eight tssx_sql fragments for
/// the aliases "hh" and "hi". Throws qv::DbError on database errors and
/// std::runtime_error for a column name that is not of the form "zd" + digits.
void load_special_attributes(const QSqlDatabase &db, qv::Dataset *all);

/// The definitions of the last load_special_attributes.
const QList<SpecialAttribute> &loaded_special_attributes();

/// The fragments of tssx_fragment: every attribute bare (AllColumns); the
/// goods-entered, all, or per-warehouse attributes as text aliased by their
/// field for a select list (…Select) or bare for group and order lists
/// (…Group); the per-warehouse attributes equal between two stock rows
/// (WarehouseSame, an " and( … ) " condition).
enum TssxFragment : int {
    AllColumns = 0,
    GoodsSelect = 1,
    GoodsGroup = 2,
    AllSelect = 3,
    AllGroup = 4,
    WarehouseSelect = 5,
    WarehouseGroup = 6,
    WarehouseSame = 7,
};

/// Fragment `index` (0 to 7, as tssx_sql) built from the loaded definitions
/// for the table aliases `hh` (the row holding the values) and `hi` (a second
/// stock row of element 7). Empty for an index out of range.
QString tssx_fragment(int index, const QString &hh = QStringLiteral("hh"), const QString &hi = QStringLiteral("hi"));

// ---------------------------------------------------------------------------
// Menu rights and module switches

/// A menu action the rights tree guards, with its right code.
struct GuardedAction {
    const char *code;   ///< "04a3f1z"
    const char *action; ///< "cggl_cgjhgl"
};
/// The guarded actions in the order the rights pass tests them (each code and
/// each action once). Actions not listed are not subject to rights.
const QList<GuardedAction> &guarded_actions();

/// The rights pass: shows each guarded action of `w` exactly when `rights`
/// grants its code (has_right). The caller skips it for the administrator.
void apply_menu_rights(Tsp_main_frm &w, const QString &rights);

/// Object names of the main menu's POS submenus the "posxs" switch hides.
const QStringList &pos_menu_names();
/// Hides what the switched-off modules of `sz` name (currencies, staff
/// performance, POS menus), for every operator. Only hides, never shows.
void apply_module_switches(Tsp_main_frm &w, const Tsp_sz &sz);

// ---------------------------------------------------------------------------
// Display formats

/// The program's own date and time display formats (never the system's).
struct DisplayFormats {
    QString longDate = QStringLiteral("yyyy'年'M'月'd'日'");
    QString shortDate = QStringLiteral("yyyy-MM-dd");
    QString time = QStringLiteral("HH:mm:ss");
    QString amSymbol;
    QString pmSymbol;
};
/// The formats in use (the defaults above until set_display_formats).
const DisplayFormats &display_formats();
/// Puts `formats` in use; true when anything changed.
bool set_display_formats(const DisplayFormats &formats);

// ---------------------------------------------------------------------------
// The company in use

/// The main window's status-bar field of the company: "公司名称:" + its name.
QString company_status_text();

} // namespace qv::login
