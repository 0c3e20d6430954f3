#pragma once
// The main window as the shell's lower parts see it: the MDI children join
// its area and announce themselves on its tab strip, the action registry has
// it refresh the menu and parents modal windows on it. The main window
// (shell/sp_main.cpp) installs the lookup, so none of these parts includes
// the main window's header.
#include <QString>

class QMdiArea;
class QWidget;

namespace qv {

class MainWindowHost {
public:
    virtual QMdiArea *hostMdiArea() const = 0;
    /// Tells the tab strip about a child (1: activated; see Tsp_main_frm::wqxshowform).
    virtual void hostAnnounce(int what, const QString &text) = 0;
    /// Enables the menu actions whose windows are registered.
    virtual void hostRefreshActions() = 0;
    virtual QWidget *hostWidget() = 0;

protected:
    ~MainWindowHost() = default;
};

/// The program's main window, or null while there is none.
MainWindowHost *mainWindowHost();
/// Installs how mainWindowHost() finds the main window.
void setMainWindowLookup(MainWindowHost *(*lookup)());

} // namespace qv
