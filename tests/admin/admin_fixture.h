#pragma once
// A fresh account set with the real main window, logged in as the
// administrator; the program's end is recorded instead of ending the test.
#include "login/login_state.h"
#include "login/sp_userenter.h"
#include "login/system_names.h"
#include "platform/db/db.h"
#include "shell/cur_sz.h"
#include "shell/cur_user.h"
#include "shell/sp_main.h"
#include "support/harness.h"
#include "support/ui.h"

#include <QAction>
#include <QLineEdit>

namespace admintest {

class Admin : public qvtest::DbTest {
protected:
  void SetUp() override {
    DbTest::SetUp();
    m_savedNames = qv::login::systemNames();
    qv::login::SystemNames n;
    n.xtmc =
        QStringLiteral("quorvane"); // the name the account-set scripts carry
    qv::login::setSystemNames(n);
    m_savedShow = Tsp_userenter_frm::showMainWindow;
    Tsp_userenter_frm::showMainWindow = [this] { ++mainShown; };
    m_savedEnd = Tsp_main_frm::endApplication;
    Tsp_main_frm::endApplication = [this] { ++programEnded; };
    main = new Tsp_main_frm;
    sp_main_frm = main;
    cur_user = Tsp_user{};
    cur_user.czybh = QStringLiteral("00000");
    cur_user.czyxm = QStringLiteral("管理员");
    cur_sz = Tsp_sz{};
  }
  void TearDown() override {
    delete sp_userenter_frm;
    sp_main_frm = nullptr;
    delete main;
    qvtest::pump();
    Tsp_userenter_frm::showMainWindow = m_savedShow;
    Tsp_main_frm::endApplication = m_savedEnd;
    qv::login::setSystemNames(m_savedNames);
    cur_user = Tsp_user{};
    cur_sz = Tsp_sz{};
    DbTest::TearDown();
  }

  /// Logs in through the login window as `czybh`; true when the main window was
  /// shown.
  bool login(const QString &czybh, const QString &password = {}) {
    const int before = mainShown;
    delete sp_userenter_frm;
    qv::login::showLoginWindow();
    if (!sp_userenter_frm)
      return false;
    qvtest::child<QLineEdit>(sp_userenter_frm, QStringLiteral("Edit1"))
        ->setText(czybh);
    qvtest::child<QLineEdit>(sp_userenter_frm, QStringLiteral("password_EDT"))
        ->setText(password);
    sp_userenter_frm->SpeedButton1Click();
    return mainShown > before;
  }
  bool actionVisible(const char *name) const {
    return main->action(QString::fromLatin1(name))->isVisible();
  }
  int count(const QString &sql, qv::Params params = {}) {
    return qv::scalar(db(), sql, params).toInt();
  }

  Tsp_main_frm *main = nullptr;
  int mainShown = 0;
  int programEnded = 0;

private:
  qv::login::SystemNames m_savedNames;
  std::function<void()> m_savedShow;
  std::function<void()> m_savedEnd;
};

} // namespace admintest
