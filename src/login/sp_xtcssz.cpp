/*
 * Builds a settings dialog from a table: every entry of systemSettings() that describes a tick box
 * gets a widget, which FormShow loads and SpeedButton1Click writes back. The constructor loads the
 * values itself, so the widgets must exist before its last call. Saving compares the new values
 * with the global cur_sz, hands the rows to saveSettings, and then either just closes or closes
 * and asks the main window to restart. The other buttons open further settings windows through
 * showSettingsWindow, each held in its own global pointer while it is open.
 */
#include "login/sp_xtcssz.h"
#include "platform/ui/bare_dialog.h"

#include "login/settings_store.h"
#include "login/sp_gsxx.h"
#include "login/sp_spcbjsfs.h"
#include "login/sp_tssx.h"
#include "login/sp_xtcssz_sptp.h"
#include "login/sp_xtcssz_spxjl.h"
#include "login/sp_xtcssz_xsws.h"
#include "login/system_settings.h"
#include "platform/core/messages.h"
#include "platform/db/db.h"
#include "platform/db/lock_wait.h"
#include "shell/cur_sz.h"
#include "shell/query_helpers.h"
#include "shell/setting_binder.h"
#include "shell/sp_main.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

Tsp_xtcssz_frm *sp_xtcssz_frm = nullptr;

namespace {

const QString kCaption = QStringLiteral("系统初始设置");

// The module switches: the keys of sp_szb that carry a tick box here.
QList<const qv::login::SystemSetting *> switches() {
  // The list holds pointers into the table behind systemSettings(), so that table has to outlive
  // the list. Its order becomes the order of the boxes on screen and of the rows saved.
  QList<const qv::login::SystemSetting *> list;
  for (const qv::login::SystemSetting &d : qv::login::systemSettings())
    if (d.box)
      list << &d;
  return list;
}

/// Creates the window into its global, shows it modally and frees it; a
/// failure while doing so is ignored.
template <class T> void showSettingsWindow(T *&instance, QWidget *parent) {
  try {
    if (!instance)
      instance = new T(parent);
    qv::showModal(instance);
  } catch (...) {
  }
  // Reached after a normal close and after an exception alike. If the constructor threw, instance
  // is still null and delete does nothing; otherwise the window is freed and its global cleared,
  // so the next click builds a new one.
  delete instance;
  instance = nullptr;
}

} // namespace

Tsp_xtcssz_frm::Tsp_xtcssz_frm(QWidget *parent)
    : SettingsDialog(QStringLiteral("sp_xtcssz_frm"), kCaption, parent) {
    qv::setDialogBorder(this, qv::DialogBorder::Fixed);
  using qv::toolButton;
  auto *switchGroup = new QGroupBox(this);
  auto *sl = new QVBoxLayout(switchGroup);
  for (const qv::login::SystemSetting *d : switches())
    sl->addWidget(qv::buildSettingWidget(*d->box, switchGroup));
  // Finds the boxes by object name, which works only once buildSettingWidget has created them
  // above; a name that is not found gives a null pointer.
  const auto box = [this](const char *name) {
    return findChild<QCheckBox *>(QLatin1String(name));
  };
  CheckBox7 = box("CheckBox7");
  CheckBox8 = box("CheckBox8");
  CheckBox9 = box("CheckBox9");
  CheckBox10 = box("CheckBox10");
  SpeedButton14 = toolButton(this, QStringLiteral("SpeedButton14"),
                             QStringLiteral("商品小精灵"));
  SpeedButton11 = toolButton(this, QStringLiteral("SpeedButton11"),
                             QStringLiteral("公司信息"));
  SpeedButton15 = toolButton(this, QStringLiteral("SpeedButton15"),
                             QStringLiteral("特殊属性"));
  SpeedButton12 = toolButton(this, QStringLiteral("SpeedButton12"),
                             QStringLiteral("小数位数"));
  SpeedButton16 = toolButton(this, QStringLiteral("SpeedButton16"),
                             QStringLiteral("商品成本计算方式"));
  SpeedButton13 = toolButton(this, QStringLiteral("SpeedButton13"),
                             QStringLiteral("商品图片"));
  QHBoxLayout *buttons = buttonRow();
  connect(SpeedButton14, &QToolButton::clicked, this,
          [this] { showSettingsWindow(sp_xtcssz_spxjl_frm, this); });
  connect(SpeedButton13, &QToolButton::clicked, this,
          [this] { showSettingsWindow(sp_xtcssz_sptp_frm, this); });
  connect(SpeedButton11, &QToolButton::clicked, this,
          &Tsp_xtcssz_frm::SpeedButton11Click);
  connect(SpeedButton12, &QToolButton::clicked, this,
          &Tsp_xtcssz_frm::SpeedButton12Click);
  connect(SpeedButton15, &QToolButton::clicked, this,
          &Tsp_xtcssz_frm::SpeedButton15Click);
  connect(SpeedButton16, &QToolButton::clicked, this,
          &Tsp_xtcssz_frm::SpeedButton16Click);

  auto *windows = new QGridLayout;
  const QList<QToolButton *> openers{SpeedButton14, SpeedButton11,
                                     SpeedButton15, SpeedButton12,
                                     SpeedButton16, SpeedButton13};
  // Three buttons to a row: index 4, SpeedButton16, lands in row 4 / 3 = 1 and column 4 % 3 = 1.
  for (int i = 0; i < openers.size(); ++i) {
    openers[i]->setMinimumWidth(130);
    windows->addWidget(openers[i], i / 3, i % 3);
  }
  auto *lay = new QVBoxLayout(this);
  lay->addWidget(switchGroup);
  lay->addLayout(windows);
  lay->addLayout(buttons);
  setFixedSize(sizeHint());

  FormShow();
}

bool Tsp_xtcssz_frm::FormShow() {
  try {
    QSqlDatabase db = qv::conn(qv::kConnAccountSet);
    for (const qv::login::SystemSetting *d : switches()) {
      // A key without a row shows the table's default, matching the save below, which stores a
      // default as no row.
      const auto row = qv::login::readGlobalSetting(db, d->key);
      qv::showSettingValue(
          this, *d->box,
          row ? qv::login::systemSettingValue(*d, row->sz, row->mc)
              : d->defaultValue);
    }
  } catch (const std::exception &e) {
    qv::showInfo(qv::failureText(e, QStringLiteral("出现错误,可能是数据库连接中断引起的!")), this);
    // The constructor calls this method before the dialog is shown, so the close is posted to the
    // event loop instead of being made here.
    QTimer::singleShot(0, this, &QDialog::reject);
    return false;
  }
  str_change = QStringLiteral("N");
  return true;
}

void Tsp_xtcssz_frm::SpeedButton1Click() {
  QList<qv::login::GlobalSetting> rows;
  bool changed = false;
  for (const qv::login::SystemSetting *d : switches()) {
    const QString value = qv::settingValue(this, *d->box);
    // The default is stored as no row.
    rows.append({d->key, value.toInt(), d->box->caption,
                 value == d->defaultValue});
    // compared with what this login loaded (before the store reloads cur_sz)
    if (d->restart && value.toInt() != cur_sz.*(d->number))
      changed = true;
  }
  // the store keeps the restart switches as the login loaded them; the
  // others take effect at once
  if (!saveSettings(rows))
    return;
  for (const qv::login::SystemSetting *d : switches())
    if (!d->restart)
      cur_sz.*(d->number) = qv::settingValue(this, *d->box).toInt();
  // Set only after the save has succeeded, so a failed save leaves the dialog open with no restart
  // pending. A restart switch loaded as 0 and now reading 1 gives 1 != 0, hence "Y".
  if (changed)
    str_change = QStringLiteral("Y");
  qv::showInfo(QStringLiteral("数据保存成功!"), this);
  if (str_change == QLatin1String("N")) {
    accept();
    return;
  }
  qv::showInfo(QStringLiteral("由于设置了一些参数,本软件将会自动重新启动!"),
               this);
  // accept() hides the dialog and tells its modal loop to end, but that loop can return only after
  // this method does, so the restart below still runs.
  accept();
  try {
    if (sp_main_frm)
      sp_main_frm->fzsz_zxdlExecute();
  } catch (...) {
    QApplication::exit(0);
  }
}

void Tsp_xtcssz_frm::SpeedButton11Click() {
  showSettingsWindow(sp_gsxx_frm, this);
}
void Tsp_xtcssz_frm::SpeedButton12Click() {
  showSettingsWindow(sp_xtcssz_xsws_frm, this);
}
void Tsp_xtcssz_frm::SpeedButton15Click() {
  showSettingsWindow(sp_tssx_frm, this);
}
void Tsp_xtcssz_frm::SpeedButton16Click() {
  showSettingsWindow(sp_spcbjsfs_frm, this);
}

void Tsp_xtcssz_frm::keyPressEvent(QKeyEvent *event) {
  const bool enter =
      event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
  // Enter on a tick box saves, as 确定 does; other keys, and Enter elsewhere, keep QDialog's
  // handling, such as Escape closing the window.
  if (enter && qobject_cast<QCheckBox *>(focusWidget())) {
    SpeedButton1Click();
    return;
  }
  QDialog::keyPressEvent(event);
}
