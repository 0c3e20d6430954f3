#pragma once
// The settings store over sp_szb: every settings window saves its keys through
// saveGlobalSettings, which writes them in one transaction (a key back at its
// built-in default loses its row, any other value is written into the key's
// row) and then reloads cur_sz from the table, so the running program follows
// at once (but for the three switches the menus are built from). The data layer: it throws, never shows a message.
#include <QList>
#include <QSqlDatabase>
#include <QString>

#include <functional>
#include <optional>

namespace qv::login {

/// One key of a save: `sz` and `mc` as the row would hold them.
struct GlobalSetting {
  QString gjz;
  int sz = 0;
  QString mc;
  /// Set to force the default test; unset, the store compares with
  /// global_setting_default (mc for the text keys, sz for the others).
  std::optional<bool> atDefault;
};

/// True when `s` stands for the key's built-in default (its row is deleted).
bool isAtDefault(const GlobalSetting &s);

/// The stored row of `key`, or nothing when the key is at its default.
std::optional<GlobalSetting> readGlobalSetting(QSqlDatabase db,
                                               const QString &key);

/// Saves `settings` in one transaction on `db`; `alsoInTransaction` (may be
/// empty) runs further statements of the same save before the commit. Then
/// reloads cur_sz (a failing reload leaves cur_sz as it was; the next login
/// loads the saved rows) but for `bbmc`, `xsyj` and `posxs`, which keep their
/// values of the login until the restart. Throws qv::DbError (nothing saved,
/// cur_sz unchanged).
void saveGlobalSettings(
    QSqlDatabase db, const QList<GlobalSetting> &settings,
    const std::function<void(QSqlDatabase)> &alsoInTransaction = {});

} // namespace qv::login
