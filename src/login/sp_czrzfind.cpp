/*
 * Collects search conditions for the operation log and turns them into one select on sp_czrzb. 确定
 * or Enter builds the condition text and its bound values and passes both to m_openLog, the
 * callback given by the creator, which shows the result. The dialog stays open afterwards, so a
 * search can be refined step by step. The operator number can be typed or fetched through the
 * static hook staffPicker.
 */
#include "login/sp_czrzfind.h"
#include "platform/db/lock_wait.h"

#include "shell/sql_where.h"
#include "shell/checked_date_edit.h"
#include "shell/query_helpers.h"
#include "platform/core/messages.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

// One hook shared by all instances of the dialog, empty until it is installed.
std::function<std::optional<QString>(qv::PickerRegistry &)> Tsp_czrzfind_frm::staffPicker;

Tsp_czrzfind_frm::Tsp_czrzfind_frm(qv::QueryRunner openLog, QWidget *parent)
    : QDialog(parent), m_openLog(std::move(openLog)) {
  using qv::toolButton;
  setObjectName(QStringLiteral("sp_czrzfind_frm"));
  setWindowTitle(QStringLiteral("查询"));
  auto edit = [this](const char *name) {
    auto *e = new QLineEdit(this);
    e->setObjectName(QString::fromLatin1(name)); // Enter reaches keyPressEvent
    return e;
  };
  Edit5 = edit("Edit5");
  Edit6 = edit("Edit6");
  Edit1 = edit("Edit1");
  Edit12 = edit("Edit12");
  Edit2 = edit("Edit2");
  // Turns the description into upper case while typing. textEdited is sent for user input only, so
  // the setText below does not call this again.
  connect(Edit1, &QLineEdit::textEdited, this, [this](const QString &t) {
    const QString up = t.toUpper();
    if (up != t) {
      // setText moves the cursor to the end. Typing "b" between "A" and "C" leaves the cursor at
      // 2, and putting it back lets the user go on typing before the "C".
      const int pos = Edit1->cursorPosition();
      Edit1->setText(up);
      Edit1->setCursorPosition(pos);
    }
  });
  DateTimePicker1 =
      new qv::CheckedDateEdit(QStringLiteral("DateTimePicker1"), this);
  DateTimePicker2 =
      new qv::CheckedDateEdit(QStringLiteral("DateTimePicker2"), this);
  SpeedButton4 =
      toolButton(this, QStringLiteral("SpeedButton4"), QStringLiteral("▼"));
  SpeedButton4->setToolTip(QStringLiteral("选择"));
  SpeedButton1 = toolButton(this, QStringLiteral("SpeedButton1"),
                            QStringLiteral("确定&Y"));
  SpeedButton2 = toolButton(this, QStringLiteral("SpeedButton2"),
                            QStringLiteral("退出&Q"));
  connect(SpeedButton4, &QToolButton::clicked, this,
          &Tsp_czrzfind_frm::SpeedButton4Click);
  connect(SpeedButton1, &QToolButton::clicked, this,
          &Tsp_czrzfind_frm::SpeedButton1Click);
  connect(SpeedButton2, &QToolButton::clicked, this, &QDialog::reject);

  auto *number = new QHBoxLayout;
  number->addWidget(Edit5, 1);
  number->addWidget(SpeedButton4);
  auto *form = new QFormLayout;
  form->addRow(QStringLiteral("操作员编号"), number);
  form->addRow(QStringLiteral("操作员姓名"), Edit6);
  form->addRow(QStringLiteral("内容描述%"), Edit1);
  form->addRow(QStringLiteral("计算机名称%"), Edit12);
  form->addRow(QStringLiteral("IP地址%"), Edit2);
  form->addRow(QStringLiteral("操作日期"), DateTimePicker1);
  form->addRow(QStringLiteral("到"), DateTimePicker2);
  auto *buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(SpeedButton1);
  buttons->addWidget(SpeedButton2);
  auto *lay = new QVBoxLayout(this);
  lay->addLayout(form);
  lay->addLayout(buttons);

  // The first showing starts on the whole current year, both dates unticked.
  const int year = QDate::currentDate().year();
  DateTimePicker1->setDate(QDate(year, 1, 1));
  DateTimePicker2->setDate(QDate(year, 12, 31));
}

void Tsp_czrzfind_frm::showEvent(QShowEvent *event) {
  QDialog::showEvent(event);
  // Only the first showing clears the ticks; later ones keep what the user has set.
  if (!m_shownOnce) {
    m_shownOnce = true;
    DateTimePicker1->setChecked(false);
    DateTimePicker2->setChecked(false);
  }
}

// QDialog answers Enter only by clicking a default push button. The buttons here are tool buttons,
// so without this branch Enter would start no search.
void Tsp_czrzfind_frm::keyPressEvent(QKeyEvent *event) {
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    SpeedButton1Click();
    return;
  }
  QDialog::keyPressEvent(event); // Esc rejects
}

// QDialog::reject ends in done, so 退出 and Esc free the pickers here as well.
void Tsp_czrzfind_frm::done(int r) {
  m_pickers.freeAll();
  QDialog::done(r);
}

void Tsp_czrzfind_frm::SpeedButton1Click() {
  qv::SqlWhere where;
  where.equals(QStringLiteral("czybh"), Edit5->text());
  where.equals(QStringLiteral("czyxm"), Edit6->text());
  where.contains(QStringLiteral("nrms"), Edit1->text());
  where.contains(QStringLiteral("jsjmc"), Edit12->text());
  where.contains(QStringLiteral("ipdz"), Edit2->text());
  // An unticked date adds no condition, so the range can be open at either end.
  if (DateTimePicker1->isChecked())
    where.fromDay(QStringLiteral("czrq"), DateTimePicker1->date());
  if (DateTimePicker2->isChecked())
    where.throughDay(QStringLiteral("czrq"), DateTimePicker2->date());
  try {
    // The condition text follows the table name directly, so it has to bring its own leading space
    // and the word "where", or be empty. The values travel separately as parameters.
    m_openLog(QStringLiteral("select * from sp_czrzb") + where.text() +
                       QStringLiteral(" order by id desc"),
                   where.params());
  } catch (const std::exception &e) {
    qv::showInfo(qv::failureText(e, QStringLiteral("查询过程中出现错误!")), this);
  }
}

void Tsp_czrzfind_frm::SpeedButton4Click() {
  // As long as no picker is installed, the button does nothing.
  if (!staffPicker)
    return;
  // A cancelled picker returns no value, and the box keeps its text.
  if (const auto rybh = staffPicker(m_pickers))
    Edit5->setText(*rybh);
}
