/*
 * Edits three decimal counts in line edits that run parallel to a table of setting keys. The
 * constructor builds the form and fills it at once from the stored rows. Confirming checks the
 * texts in table order and passes all three values to saveSettings in one call. The first bad
 * field ends the check before anything is stored, and the dialog closes as accepted only after a
 * successful save.
 */
#include "login/sp_xtcssz_xsws.h"
#include "platform/ui/bare_dialog.h"

#include "login/settings_store.h"
#include "platform/core/messages.h"
#include "platform/db/db.h"
#include "platform/db/lock_wait.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>
#include <QVBoxLayout>

Tsp_xtcssz_xsws_frm *sp_xtcssz_xsws_frm = nullptr;

namespace {

const QString kCaption = QStringLiteral("小数位数");

struct Places {
  const char *key;
  const char *label; ///< caption, mc of the row and the subject of the messages
};
// Index i ties a key to its line edit, so this order must match the edits lists in FormShow and
// SpeedButton1Click as well as the form rows.
const Places kPlaces[] = {{"sn", "数量"}, {"dj", "单价"}, {"ze", "金额"}};

} // namespace

Tsp_xtcssz_xsws_frm::Tsp_xtcssz_xsws_frm(QWidget *parent)
    : SettingsDialog(QStringLiteral("sp_xtcssz_xsws_frm"), kCaption, parent) {
    qv::setDialogBorder(this, qv::DialogBorder::Fixed);
  auto edit = [this](const char *name) {
    auto *e = new QLineEdit(this);
    e->setObjectName(QString::fromLatin1(name));
    return e;
  };
  Edit1 = edit("Edit1");
  Edit2 = edit("Edit2");
  Edit3 = edit("Edit3");
  QHBoxLayout *buttons = buttonRow();

  auto *form = new QFormLayout;
  form->addRow(QStringLiteral("数量"), Edit1);
  form->addRow(QStringLiteral("单价"), Edit2);
  form->addRow(QStringLiteral("金额"), Edit3);
  auto *lay = new QVBoxLayout(this);
  lay->addLayout(form);
  lay->addLayout(buttons);
  setFixedSize(sizeHint());

  FormShow();
}

bool Tsp_xtcssz_xsws_frm::FormShow() {
  const QList<QLineEdit *> edits{Edit1, Edit2, Edit3};
  try {
    QSqlDatabase db = qv::conn(qv::kConnAccountSet);
    for (int i = 0; i < edits.size(); ++i) {
      const auto row =
          qv::login::readGlobalSetting(db, QString::fromLatin1(kPlaces[i].key));
      edits[i]->setText(row ? QString::number(row->sz) : QStringLiteral("2"));
    }
  } catch (const std::exception &e) {
    qv::showInfo(qv::failureText(e, QStringLiteral("出现错误,可能是数据库连接中断引起的!")), this);
    // FormShow also runs inside the constructor, when there is no shown dialog to close yet, so
    // the reject waits for the event loop.
    QTimer::singleShot(0, this, &QDialog::reject);
    return false;
  }
  return true;
}

void Tsp_xtcssz_xsws_frm::SpeedButton1Click() {
  const QList<QLineEdit *> edits{Edit1, Edit2, Edit3};
  QList<qv::login::GlobalSetting> rows;
  for (int i = 0; i < edits.size(); ++i) {
    const QString label = QString::fromUtf8(kPlaces[i].label);
    const QString text = edits[i]->text();
    bool isInt = false;
    // Blanks are trimmed for the conversion only: " 3 " gives 3, while a text of blanks alone is
    // reported as no integer, not as empty.
    const int n = text.trimmed().toInt(&isInt);
    QString error;
    if (text.isEmpty())
      error = label + QStringLiteral("不能为空!");
    else if (!isInt)
      error = QStringLiteral("您输入的不是整数类型的") + label +
              QStringLiteral("!");
    else if (n < 0)
      error = label + QStringLiteral("不能小于零!");
    else if (n > 9)
      error = label + QStringLiteral("不能大于9!");
    if (!error.isEmpty()) {
      qv::showInfo(error, this);
      edits[i]->setFocus();
      return;
    }
    // The last value marks the default: n == 2 matches the "2" that FormShow displays for a
    // missing row.
    rows.append({QString::fromLatin1(kPlaces[i].key), n, label, n == 2});
  }
  // the store reloads cur_sz: sl/z_sl, dj/z_dj, je/z_je follow at once
  if (!saveSettings(rows))
    return;
  qv::showInfo(QStringLiteral("数据保存成功!"), this);
  accept();
}

void Tsp_xtcssz_xsws_frm::keyPressEvent(QKeyEvent *event) {
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    // Handled here and not passed on, because QDialog's own Enter handling would click its default
    // button.
    SpeedButton1Click();
    return;
  }
  QDialog::keyPressEvent(event);
}
