#pragma once
// The keys of sp_szb, declared once: the value a missing row stands for, where
// a row's value goes in cur_sz, and for the module switches the tick box of
// 系统初始设置 that shows them. The login applies these rows to cur_sz, the
// settings store tests a value against their defaults, and the system settings
// window is built, loaded and saved from the rows that carry a box.
#include "shell/cur_sz.h"
#include "shell/setting_row.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace qv::login {

struct SystemSetting {
    QString key; ///< gjz
    /// What a missing row stands for: `sz` as text, or `mc` for a text key.
    QString defaultValue{};
    bool textValue = false; ///< the value is the row's `mc` (spcbjsfs, lj), not its `sz`
    /// Where a row's value goes: a whole-number field of cur_sz (its `sz`), a
    /// text field (its `mc`), or a function for the keys that decode their row
    /// (number masks, numbering, the goods wizard, the points rules).
    int Tsp_sz::*number = nullptr;
    QString Tsp_sz::*text = nullptr;
    std::function<void(Tsp_sz &s, int sz, const QString &mc)> apply{};
    /// The tick box of 系统初始设置 (a Tick row: options[0] the box, ticked
    /// "1", unticked "0"; `caption` the row's mc); none for the keys other
    /// windows edit.
    std::optional<qv::SettingRow> box{};
    /// A change shows only after a restart: the menus follow it at login.
    bool restart = false;
};

/// Every key of sp_szb the program reads, each once, in the order the window
/// shows the switches.
const QList<SystemSetting> &systemSettings();
/// The declaration of `key`, or nullptr for a key the program does not read.
const SystemSetting *systemSetting(const QString &key);
/// Applies one stored row of `key` to `s`; an unknown key changes nothing.
void applySystemSetting(Tsp_sz &s, const QString &key, int sz, const QString &mc);
/// The value a row holds for its key: `mc` for a text key, `sz` as text otherwise.
QString systemSettingValue(const SystemSetting &d, int sz, const QString &mc);

} // namespace qv::login
