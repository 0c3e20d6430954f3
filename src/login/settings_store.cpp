#include "login/settings_store.h"

#include "login/login_state.h"
#include "login/system_settings.h"
#include "platform/db/db.h"

namespace qv::login {

namespace {

// Keys whose value is their text (mc); every other key's value is its number.
bool isTextKey(const QString &key) {
  const SystemSetting *d = systemSetting(key);
  return d && d->textValue;
}

} // namespace

bool isAtDefault(const GlobalSetting &s) {
  if (s.atDefault)
    return *s.atDefault;
  const QString def = global_setting_default(s.gjz);
  if (def.isEmpty() && !isTextKey(s.gjz))
    return false; // a key without a known default always keeps its row
  return isTextKey(s.gjz) ? s.mc == def : QString::number(s.sz) == def;
}

std::optional<GlobalSetting> readGlobalSetting(QSqlDatabase db,
                                               const QString &key) {
  QSqlQuery q = qv::exec(
      db,
      QStringLiteral("select gjz, sz, mc from sp_szb where gjz = :gjz limit 1"),
      {{"gjz", key}});
  if (!q.next())
    return std::nullopt;
  return GlobalSetting{q.value(0).toString(), q.value(1).toInt(),
                       q.value(2).toString(), std::nullopt};
}

void saveGlobalSettings(
    QSqlDatabase db, const QList<GlobalSetting> &settings,
    const std::function<void(QSqlDatabase)> &alsoInTransaction) {
  {
    qv::Transaction tx(db);
    for (const GlobalSetting &s : settings) {
      if (isAtDefault(s)) {
        qv::exec(db, QStringLiteral("delete from sp_szb where gjz = :gjz"),
                 {{"gjz", s.gjz}});
      } else {
        qv::exec(db,
                 QStringLiteral(
                     "insert into sp_szb (gjz, sz, mc) values (:gjz, :sz, :mc)"
                     " on conflict (gjz) do update set sz = excluded.sz, mc = "
                     "excluded.mc"),
                 {{"gjz", s.gjz}, {"sz", s.sz}, {"mc", s.mc}});
      }
    }
    if (alsoInTransaction)
      alsoInTransaction(db);
    tx.commit();
  }
  // the switches the menus were built from (the currencies, the sales
  // commission, the counter sale) stay as the login loaded them, also when
  // this save or another workstation changed them: the restart reloads them
  const Tsp_sz loaded = cur_sz;
  try {
    load_global_settings(db);
  } catch (const std::exception &) {
    // saved all the same; the next login loads it
  }
  for (const SystemSetting &d : systemSettings())
    if (d.restart && d.number)
      cur_sz.*(d.number) = loaded.*(d.number);
}

} // namespace qv::login
