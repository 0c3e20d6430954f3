#pragma once
// A shown main window with a few MDI test windows registered on menu actions.
#include "shell/cur_user.h"
#include "support/desktop_sink.h"
#include "support/harness.h"
#include "support/ui.h"

#include "shell/actionregistry.h"
#include "shell/localdb.h"
#include "shell/mdichild.h"
#include "shell/sp_main.h"

#include <QTabBar>
#include <QUrl>

class Tsp_cgjhgl_stub_frm : public MdiChild {
    Q_OBJECT
public:
    Tsp_cgjhgl_stub_frm() : MdiChild(QStringLiteral("sp_cgjhgl_frm"), QStringLiteral("采购进货管理")) {}
};
class Tsp_xsthgl_stub_frm : public MdiChild {
    Q_OBJECT
public:
    Tsp_xsthgl_stub_frm() : MdiChild(QStringLiteral("sp_xsthgl_frm"), QStringLiteral("销售退货管理")) {}
};
/// Another class with the caption of Tsp_cgjhgl_stub_frm.
class Tsp_cgjhmx_frm : public MdiChild {
    Q_OBJECT
public:
    Tsp_cgjhmx_frm() : MdiChild(QStringLiteral("sp_cgjhmx_frm"), QStringLiteral("采购进货管理")) {}
};
class Tsp_fkdgl_stub_frm : public MdiChild {
    Q_OBJECT
public:
    Tsp_fkdgl_stub_frm() : MdiChild(QStringLiteral("sp_fkdgl_frm"), QStringLiteral("付款单管理")) {}
};

extern Tsp_cgjhgl_stub_frm *sp_cgjhgl_stub_frm;
extern Tsp_xsthgl_stub_frm *sp_xsthgl_stub_frm;
extern Tsp_cgjhmx_frm *sp_cgjhmx_frm;
extern Tsp_fkdgl_stub_frm *sp_fkdgl_stub_frm;

void qv_register_all_windows();

/// This computer's POS database, opened as the program opens it at start-up
/// (the POS windows read their identity there) and closed with the scope.
struct LocalPosDatabase {
    explicit LocalPosDatabase(const QString &home)
    {
        qv::openSqlite(qv::kConnLocalPos, home + QStringLiteral("/sp_data.pdb"));
        qv::applyLocalScripts(qv::conn(qv::kConnLocalPos), QStringLiteral(QV_SOURCE_DIR "/db/local"));
    }
    ~LocalPosDatabase() { qv::closeConnection(qv::kConnLocalPos); }
};

/// Installs the test windows, a shown main window, and stand-ins for the
/// desktop (programs, web addresses, the end of the message loop).
template <class Base>
class ShellFixture : public Base {
protected:
    void SetUp() override
    {
        Base::SetUp();
        cur_user = {};
        cur_user.czybh = QStringLiteral("00001");
        qv::registerMdiWindow("cggl_cgjhgl", sp_cgjhgl_stub_frm);
        qv::registerMdiWindow("xsgl_xsthgl", sp_xsthgl_stub_frm);
        qv::registerMdiWindow("cggl_cgjhmx", sp_cgjhmx_frm);
        qv::registerMdiWindow("cwgl_fkdgl", sp_fkdgl_stub_frm);
        m_launch = Tsp_main_frm::launchProgram;
        m_end = Tsp_main_frm::endApplication;
        Tsp_main_frm::launchProgram = [this](const QString &p, const QStringList &) {
            launched << p;
            return true;
        };
        Tsp_main_frm::endApplication = [this] { ++ended; };
        main = new Tsp_main_frm;
        sp_main_frm = main;
    }
    void TearDown() override
    {
        delete main;
        sp_main_frm = nullptr;
        qvtest::pump();
        for (const char *a : {"cggl_cgjhgl", "xsgl_xsthgl", "cggl_cgjhmx", "cwgl_fkdgl"})
            qv::unregisterAction(QString::fromLatin1(a));
        Tsp_main_frm::launchProgram = m_launch;
        Tsp_main_frm::endApplication = m_end;
        cur_user = {};
        Base::TearDown();
    }
    /// Shows the main window (its first showing opens the start page).
    void showMain()
    {
        main->show();
        qvtest::pump();
    }
    /// Every menu window registered, the menu enabled for the administrator
    /// 00000 and the main window shown maximised: what the walks over the
    /// whole menu start from.
    void showMainWithEveryWindow()
    {
        cur_user.czybh = QStringLiteral("00000");
        qv_register_all_windows();
        main->refreshActionStates();
        main->showMaximized();
        qvtest::pump();
    }
    QStringList tabTexts() const
    {
        QStringList out;
        for (int i = 0; i < main->tabStrip()->count(); ++i)
            out << main->tabStrip()->tabText(i);
        return out;
    }
    QString currentTab() const { return main->tabStrip()->tabText(main->tabStrip()->currentIndex()); }

    Tsp_main_frm *main = nullptr;
    /// The addresses handed to the desktop (no browser is started).
    qvtest::DesktopSink sink{{QStringLiteral("http"), QStringLiteral("https"), QStringLiteral("file")}};
    QStringList launched;
    int ended = 0;

private:
    std::function<bool(const QString &, const QStringList &)> m_launch;
    std::function<void()> m_end;
};
