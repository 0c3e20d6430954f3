/*
 * Builds the search form for special attributes and turns its filled fields into a WHERE clause
 * with bound parameters. The confirm button and the Enter key both lead to SpeedButton1Click,
 * which hands the clause to the m_loadList callback given by the opener. Nothing there calls
 * accept(), so the dialog stays up for another search until it is left through reject().
 */
#include "login/sp_tssxfind.h"
#include "platform/ui/bare_dialog.h"

#include "shell/sql_where.h"
#include "shell/sp_tssx_defs.h"
#include "platform/core/messages.h"
#include "platform/db/db.h"
#include "platform/db/lock_wait.h"
#include "shell/sp_tssx_public.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// An empty QComboBox makes its first item current as soon as items are added. Index -1 and the
// empty edit text undo that; otherwise the untouched box would already filter by its first entry.
QComboBox *combo(QWidget *parent, const char *name, const QStringList &items) {
  auto *c = new QComboBox(parent);
  c->setObjectName(QString::fromLatin1(name));
  c->setEditable(true);
  c->addItems(items);
  c->setCurrentIndex(-1);
  c->setEditText(QString());
  return c;
}

QLineEdit *edit(QWidget *parent, const char *name) {
  auto *e = new QLineEdit(parent);
  e->setObjectName(QString::fromLatin1(name));
  return e;
}

} // namespace

// The captions listed for the three boxes double as search values, because SpeedButton1Click
// compares the visible text with the columns nx, sjlrfs and bt. Changing a caption therefore
// changes what the search looks for.
Tsp_tssxfind_frm::Tsp_tssxfind_frm(qv::QueryRunner loadList, QWidget *parent)
    : QDialog(parent), Edit20(edit(this, "Edit20")),
      Edit21(edit(this, "Edit21")),
      ComboBox1(combo(this, "ComboBox1",
                      {kTssxNumber, QStringLiteral("文字(100以内)"),
                       QStringLiteral("文字(1000以内)"), kTssxDate})),
      ComboBox44(
          combo(this, "ComboBox44", {kTssxGoods, kTssxLine, kTssxWarehouse})),
      ComboBox2(
          combo(this, "ComboBox2", {QStringLiteral("Y"), QStringLiteral("N")})),
      Edit23(edit(this, "Edit23")), SpeedButton1(new QToolButton(this)),
      SpeedButton2(new QToolButton(this)), m_loadList(std::move(loadList)) {
  setObjectName(QStringLiteral("sp_tssxfind_frm"));
  setWindowTitle(QStringLiteral("查询特殊属性"));
  qv::setDialogBorder(this, qv::DialogBorder::Fixed);
  SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
  SpeedButton1->setText(QStringLiteral("确定&Y"));
  SpeedButton2->setObjectName(QStringLiteral("SpeedButton2"));
  SpeedButton2->setText(QStringLiteral("退出&Q"));
  connect(SpeedButton1, &QToolButton::clicked, this,
          &Tsp_tssxfind_frm::SpeedButton1Click);
  connect(SpeedButton2, &QToolButton::clicked, this,
          &Tsp_tssxfind_frm::SpeedButton2Click);

  auto *form = new QFormLayout;
  form->addRow(QStringLiteral("特殊属性编号%"), Edit20);
  form->addRow(QStringLiteral("特殊属性名称%"), Edit21);
  form->addRow(QStringLiteral("特殊属性类型"), ComboBox1);
  form->addRow(QStringLiteral("数据录入方式"), ComboBox44);
  form->addRow(QStringLiteral("必填"), ComboBox2);
  form->addRow(QStringLiteral("常用值%"), Edit23);
  auto *buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(SpeedButton1);
  buttons->addWidget(SpeedButton2);
  auto *layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addLayout(buttons);
}

// With 必填 set to Y and the other fields empty, the clause holds the single condition on bt.
void Tsp_tssxfind_frm::SpeedButton1Click() {
  // each filled field adds one condition; values are bound, never spliced
  qv::SqlWhere where;
  where.contains(QStringLiteral("zdbh"), Edit20->text());
  where.contains(QStringLiteral("zdmc"), Edit21->text());
  where.equals(QStringLiteral("nx"), ComboBox1->currentText());
  where.equals(QStringLiteral("sjlrfs"), ComboBox44->currentText());
  where.equals(QStringLiteral("bt"), ComboBox2->currentText());
  where.contains(QStringLiteral("cyz"), Edit23->text());
  // Only a DbError becomes a message here, and the fields keep their content so the search can be
  // repeated; other exceptions pass to the caller.
  try {
    m_loadList(where.text(), where.params());
  } catch (const qv::DbError &e) {
    qv::showInfo(qv::failureText(e, QStringLiteral("出现错误,可能是数据库连接中断引起的!")), this);
  }
}

void Tsp_tssxfind_frm::SpeedButton2Click() { reject(); }

// Enter is consumed here and does not reach QDialog. Other keys go on to the base class, where
// Escape rejects the dialog.
void Tsp_tssxfind_frm::keyPressEvent(QKeyEvent *event) {
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    // a dropped-down list takes its own Enter
    SpeedButton1Click();
    return;
  }
  QDialog::keyPressEvent(event);
}
