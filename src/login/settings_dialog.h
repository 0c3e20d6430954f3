#pragma once
// The frame of the settings windows opened from the system settings: a
// window of its own boxes over the row 帮助 … 确定 退出, whose 确定 saves the
// window's keys through the settings store and whose help page is the
// caption's under "系统设置\系统初始设置".
#include "login/settings_store.h"

#include <QDialog>

class QHBoxLayout;
class QToolButton;

namespace qv::login {

/// Opens the help page of a settings window by its caption.
void openSettingsHelp(const QString &caption);

class SettingsDialog : public QDialog {
  Q_OBJECT
public:
  /// 确定: checks and saves the window's keys.
  virtual void SpeedButton1Click() = 0;
  void SpeedButton_helpClick();

  QToolButton *SpeedButton1 = nullptr; ///< 确定&Y
  QToolButton *SpeedButton2 = nullptr; ///< 退出&Q
  QToolButton *SpeedButton_help = nullptr;

protected:
  SettingsDialog(const QString &name, const QString &caption, QWidget *parent);
  ~SettingsDialog() override;
  /// Makes the three buttons (after the window's own boxes, so that these
  /// come first in the tab order) and answers their row.
  QHBoxLayout *buttonRow();
  /// Saves through the store; false after "保存数据时出现错误!".
  bool
  saveSettings(const QList<GlobalSetting> &settings,
               const std::function<void(QSqlDatabase)> &alsoInTransaction = {});

  /// A help page of its own instead of the caption's under the system
  /// settings ("销售管理\客户积分\客户积分管理").
  void setHelpTopic(const QString &topic) { m_helpTopic = topic; }

private:
  QString m_caption;
  QString m_helpTopic;
};

} // namespace qv::login
