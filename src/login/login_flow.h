#pragma once
// The windows before the login: the connection window and the account-set
// window, each one instance created on first use, shown modelessly while the
// main window is hidden. Closing one of them without finishing ends the
// program, except the connection window opened from the account-set window.
#include <QString>

#include <functional>

namespace qv::login {

/// What the windows hand over to beyond this folder.
struct Flow {
    /// Shows the login window after an account set was chosen and opened
    /// (ADOConnection1 is open). Set by the login window.
    std::function<void()> showLoginWindow;
    /// Ends the program without showing the main window. Default: leaves the
    /// application's event loop.
    std::function<void()> endProgram;
};
Flow &flow();

/// Who opens the connection window: the start-up ("N") or the account-set window ("YY").
inline const QString kOpenedAtStart = QStringLiteral("N");
inline const QString kOpenedFromAccountSets = QStringLiteral("YY");

/// Creates the connection window when needed, sets who opened it and shows it.
void showConnectionWindow(const QString &fh = kOpenedAtStart);
/// Creates the account-set window when needed and shows it (it lists the
/// catalogue of ADOConnection3 and connects with cur_server).
void showAccountSetWindow();

} // namespace qv::login
