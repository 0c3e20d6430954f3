/*
 * Builds the common frame of a settings window and carries its help and its save. A derived window
 * lays out its own boxes and then calls buttonRow, whose 确定 button leads to the derived
 * SpeedButton1Click. That handler can pass its keys to saveSettings, which hands them to the store
 * and answers with true or false.
 */
#include "login/settings_dialog.h"
#include "platform/ui/child_links.h"

#include "platform/core/messages.h"
#include "platform/db/db.h"
#include "platform/db/lock_wait.h"
#include "shell/query_helpers.h"

#include <QHBoxLayout>
#include <QToolButton>

namespace qv::login {

void openSettingsHelp(const QString &caption) {
  qv::openHelpTopic(QStringLiteral("系统设置\\系统初始设置\\") + caption);
}

// its children's handlers end first (docs/window-rules.md)
SettingsDialog::~SettingsDialog() { qv::cutChildLinks(this); }

SettingsDialog::SettingsDialog(const QString &name, const QString &caption,
                               QWidget *parent)
    : QDialog(parent), m_caption(caption) {
  setObjectName(name);
  setWindowTitle(caption);
}

QHBoxLayout *SettingsDialog::buttonRow() {
  SpeedButton1 = toolButton(this, QStringLiteral("SpeedButton1"),
                            QStringLiteral("确定&Y"));
  SpeedButton2 = toolButton(this, QStringLiteral("SpeedButton2"),
                            QStringLiteral("退出&Q"));
  SpeedButton_help = toolButton(this, QStringLiteral("SpeedButton_help"),
                                QStringLiteral("帮助&K"));
  // The call is virtual and made at click time, so the derived window's handler runs.
  connect(SpeedButton1, &QToolButton::clicked, this,
          [this] { SpeedButton1Click(); });
  connect(SpeedButton2, &QToolButton::clicked, this, &QDialog::reject);
  connect(SpeedButton_help, &QToolButton::clicked, this,
          &SettingsDialog::SpeedButton_helpClick);
  // The row is created without a parent; the caller must add it to its layout, which then takes
  // ownership.
  auto *buttons = new QHBoxLayout;
  buttons->addWidget(SpeedButton_help);
  buttons->addStretch();
  buttons->addWidget(SpeedButton1);
  buttons->addWidget(SpeedButton2);
  return buttons;
}

void SettingsDialog::SpeedButton_helpClick() {
  if (m_helpTopic.isEmpty())
    openSettingsHelp(m_caption);
  else
    qv::openHelpTopic(m_helpTopic);
}

bool SettingsDialog::saveSettings(
    const QList<GlobalSetting> &settings,
    const std::function<void(QSqlDatabase)> &alsoInTransaction) {
  // conn is called inside the try as well, so an exception from it ends in the same message and
  // false.
  try {
    saveGlobalSettings(qv::conn(qv::kConnAccountSet), settings,
                       alsoInTransaction);
  } catch (const std::exception &e) {
    qv::showInfo(qv::failureText(e, QStringLiteral("保存数据时出现错误!")), this);
    return false;
  }
  return true;
}

} // namespace qv::login
