/*
 * Edits one attribute definition in one of three modes, chosen by lx: "add", "update" or "look".
 * FormShow fills the fields from the current row of the caller's dataset and adapts the controls;
 * it runs again whenever the window moves to another row. Saving goes through saveAdd or
 * saveUpdate, which validate with checkFields and then pass a write callback to saveDefinition.
 * That runs it inside commit_tssx_change and reloads the list behind. Validation also rewrites the
 * common values in Memo1, so it must come before editableValues collects the fields.
 */
#include "login/sp_tssxadd.h"
#include "platform/ui/bare_dialog.h"
#include "platform/ui/aqua_box.h"
#include "platform/ui/tool_button.h"
#include "platform/ui/text_bound.h"

#include "login/sp_tssx.h"
#include "platform/core/format.h"
#include "platform/core/messages.h"
#include "platform/db/db.h"
#include "platform/db/lock_wait.h"
#include "platform/db/text_lengths.h"
#include "shell/cur_sz.h"
#include "shell/sp_grid_public.h"
#include "shell/sp_main.h"
#include "shell/sp_numbering.h"
#include "shell/sp_tssx_public.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include <optional>

namespace {

const QString kConnectionError =
    QStringLiteral("出现错误,可能是数据库连接中断引起的!");
const QString kRecordError = QStringLiteral("保存记录时出现错误!");

// ---- statements of the window
const QString kNameTaken =
    QStringLiteral("select 1 from sp_sp_columnb where zdmc = :zdmc limit 1");
const QString kCount = QStringLiteral("select count(*) from sp_sp_columnb");
const QString kInsert =
    QStringLiteral("insert into sp_sp_columnb (zdbh, zdmc, sjlrfs, nx, zdnx, "
                   "zdcd, xskd, px, bt, cyz)"
                   " values (:zdbh, :zdmc, :sjlrfs, :nx, :zdnx, :zdcd, :xskd, "
                   ":px, :bt, :cyz) returning id");
// Leaves out the number, type and way of entry: they are fixed when the attribute is created, and
// FormShow disables the two combo boxes to match.
const QString kUpdate = QStringLiteral(
    "update sp_sp_columnb set zdmc = :zdmc, xskd = :xskd, px = :px, bt = :bt,"
    " cyz = :cyz where id = :id");

// Links the type name the user picks (nx) to the zdnx and zdcd values saved with it. For example,
// 文字(100以内) is stored with "nvarchar" and 100.
struct TypeInfo {
  QString nx;
  QString zdnx;
  int zdcd;
};

// The order here is the order in the drop-down list. saveAdd compares against the 文字(1000以内) text
// literally, so renaming that entry means changing both places.
const TypeInfo kTypes[] = {
    {kTssxNumber, QStringLiteral("float"), 8},
    {QStringLiteral("文字(100以内)"), QStringLiteral("nvarchar"), 100},
    {QStringLiteral("文字(1000以内)"), QStringLiteral("nvarchar"), 1000},
    {kTssxDate, QStringLiteral("datetime"), 8},
};

// The match is exact, and an unknown type gives nullptr; checkFields relies on that to reject
// typed text. The pointer refers to the static table and stays valid.
const TypeInfo *typeOf(const QString &nx) {
  for (const TypeInfo &t : kTypes)
    if (t.nx == nx)
      return &t;
  return nullptr;
}

QComboBox *combo(QWidget *parent, const char *name) {
  auto *c = new QComboBox(parent);
  c->setObjectName(QString::fromLatin1(name));
  c->setEditable(true);
  // Typed text must not become a new list entry when Enter is pressed.
  c->setInsertPolicy(QComboBox::NoInsert);
  return c;
}

/// The window's speed buttons, in the tool-bar look of the record windows.
QToolButton *button(QWidget *parent, const char *name, const QString &text) {
  return qv::toolBarButton(parent, QString::fromLatin1(name), text);
}

// Shows a text whether or not it is in the list. A stored width of 55 is not among the offered
// steps, so findText gives -1, nothing is selected and "55" is placed in the edit field. The index
// goes first because changing it overwrites the text.
void setComboText(QComboBox *c, const QString &text) {
  c->setCurrentIndex(c->findText(text));
  c->setEditText(text);
}

/// An integer typed into a field; nullopt when it is not one.
std::optional<int> integerOf(const QString &text) {
  bool ok = false;
  // Surrounding blanks are accepted, so " 60 " gives 60, while "", "12.5" and numbers too large
  // for an int give nullopt.
  const int v = text.trimmed().toInt(&ok);
  return ok ? std::optional<int>(v) : std::nullopt;
}

} // namespace

Tsp_tssxadd_frm::Tsp_tssxadd_frm(QWidget *parent)
    : QDialog(parent), Edit10(new QLineEdit(this)), Edit11(new QLineEdit(this)),
      ComboBox1(combo(this, "ComboBox1")), ComboBox2(combo(this, "ComboBox2")),
      ComboBox44(combo(this, "ComboBox44")),
      ComboBox3(combo(this, "ComboBox3")),
      CheckBox11(new QCheckBox(QStringLiteral("必填"), this)),
      Label1(new QLabel(QStringLiteral("常用值"), this)),
      Memo1(new QPlainTextEdit(this)),
      CheckBox33(new QCheckBox(QStringLiteral("保存后保留数据"), this)),
      CheckBox34(new QCheckBox(QStringLiteral("继续修改下一笔"), this)),
      SpeedButton1(button(this, "SpeedButton1", QStringLiteral("确定&Y"))),
      SpeedButton57(button(this, "SpeedButton57", QStringLiteral("上一笔&F"))),
      SpeedButton58(button(this, "SpeedButton58", QStringLiteral("下一笔&N"))),
      SpeedButton_help(
          button(this, "SpeedButton_help", QStringLiteral("帮助&K"))),
      SpeedButton2(button(this, "SpeedButton2", QStringLiteral("退出&Q"))) {
  setObjectName(QStringLiteral("sp_tssxadd_frm"));
  qv::setDialogBorder(this, qv::DialogBorder::Fixed);
  Edit10->setObjectName(QStringLiteral("Edit10"));
  qv::aquaBox(Edit10);
  Edit11->setObjectName(QStringLiteral("Edit11"));
  // Ties the name field to the zdmc column of the table it is saved in.
  qv::boundToColumn(Edit11, QStringLiteral("sp_sp_columnb"), QStringLiteral("zdmc"));
  CheckBox11->setObjectName(QStringLiteral("CheckBox11"));
  Label1->setObjectName(QStringLiteral("Label1"));
  Memo1->setObjectName(QStringLiteral("Memo1"));
  CheckBox33->setObjectName(QStringLiteral("CheckBox33"));
  CheckBox34->setObjectName(QStringLiteral("CheckBox34"));
  for (const TypeInfo &t : kTypes)
    ComboBox1->addItem(t.nx);
  ComboBox44->addItems({kTssxGoods, kTssxLine, kTssxWarehouse});
  for (int i = 1; i <= 20; ++i)
    ComboBox3->addItem(QString::number(i));
  // Adding items selects the first one, so the boxes are blanked to make the user choose. This
  // happens before the signals are connected, so updateCommonValues is not triggered yet.
  for (QComboBox *c : {ComboBox1, ComboBox2, ComboBox44, ComboBox3})
    setComboText(c, QString());

  connect(ComboBox1, &QComboBox::currentTextChanged, this,
          &Tsp_tssxadd_frm::updateCommonValues);
  connect(ComboBox44, &QComboBox::currentTextChanged, this,
          &Tsp_tssxadd_frm::updateCommonValues);
  connect(SpeedButton1, &QToolButton::clicked, this,
          &Tsp_tssxadd_frm::SpeedButton1Click);
  connect(SpeedButton57, &QToolButton::clicked, this,
          &Tsp_tssxadd_frm::SpeedButton57Click);
  connect(SpeedButton58, &QToolButton::clicked, this,
          &Tsp_tssxadd_frm::SpeedButton58Click);
  connect(SpeedButton_help, &QToolButton::clicked, this,
          &Tsp_tssxadd_frm::SpeedButton_helpClick);
  connect(SpeedButton2, &QToolButton::clicked, this,
          &Tsp_tssxadd_frm::SpeedButton2Click);

  auto *form = new QFormLayout;
  form->addRow(QStringLiteral("特殊属性编号"), Edit10);
  form->addRow(QStringLiteral("特殊属性名称"), Edit11);
  form->addRow(QStringLiteral("特殊属性类型"), ComboBox1);
  form->addRow(QStringLiteral("显示宽度"), ComboBox2);
  form->addRow(QStringLiteral("数据录入方式"), ComboBox44);
  form->addRow(QStringLiteral("显示序号"), ComboBox3);
  form->addRow(QString(), CheckBox11);
  form->addRow(Label1, Memo1);
  auto *checks = new QHBoxLayout;
  checks->addWidget(CheckBox33);
  checks->addWidget(CheckBox34);
  checks->addStretch();
  auto *buttons = new QHBoxLayout;
  buttons->addStretch();
  for (QToolButton *b : {SpeedButton57, SpeedButton58, SpeedButton1,
                         SpeedButton_help, SpeedButton2})
    buttons->addWidget(b);
  auto *layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addLayout(checks);
  layout->addLayout(buttons);
}

void Tsp_tssxadd_frm::showEvent(QShowEvent *event) {
  QDialog::showEvent(event);
  // FormShow sets m_shown itself, since it is also called directly when moving between rows.
  if (!m_shown)
    FormShow();
}

bool Tsp_tssxadd_frm::FormShow() {
  m_shown = true;
  try {
    // Cleared first because FormShow can run many times in one window and would otherwise add the
    // widths again. The loop offers 50, 60 and so on up to 420, which makes 38 entries.
    ComboBox2->clear();
    for (int w = 50; w <= 420; w += 10)
      ComboBox2->addItem(QString::number(w));
    setComboText(ComboBox2, QString());
  } catch (...) {
    qv::showInfo(
        QStringLiteral("添加显示宽度时出现错误,可能是数据库连接中断引起的!"),
        this);
    reject();
    return false;
  }
  try {
    const bool add = lx == QLatin1String("add");
    const bool look = lx == QLatin1String("look");
    // In add mode the fields are left as they are; the other modes need ADOQuery_gd_temp to stand
    // on a row.
    if (!add) {
      qv::Dataset *ds = ADOQuery_gd_temp;
      Edit10->setText(ds->str(QStringLiteral("zdbh")));
      Edit11->setText(ds->str(QStringLiteral("zdmc")));
      setComboText(ComboBox1, ds->str(QStringLiteral("nx")));
      setComboText(ComboBox2, ds->str(QStringLiteral("xskd")));
      setComboText(ComboBox44, ds->str(QStringLiteral("sjlrfs")));
      setComboText(ComboBox3, ds->str(QStringLiteral("px")));
      CheckBox11->setChecked(ds->str(QStringLiteral("bt")) ==
                             QLatin1String("Y"));
      Memo1->setPlainText(ds->str(QStringLiteral("cyz")));
    }
    if (add)
      setWindowTitle(QStringLiteral("添加特殊属性"));
    else if (look)
      setWindowTitle(QStringLiteral("查看特殊属性"));
    else
      setWindowTitle(QStringLiteral("修改特殊属性"));
    SpeedButton1->setVisible(!look);
    CheckBox33->setVisible(add);
    CheckBox34->setVisible(lx == QLatin1String("update"));
    SpeedButton57->setVisible(look);
    SpeedButton58->setVisible(look);
    // Type and way of entry are passed to the procedure that creates the attribute, so they can be
    // chosen only while adding.
    ComboBox1->setEnabled(add);
    ComboBox44->setEnabled(add);
    if (look) {
      // Makes the whole form read-only first, then gives back the buttons needed for viewing; the
      // reverse order would lock them again.
      set_form_readonly(this);
      for (QToolButton *b :
           {SpeedButton_help, SpeedButton57, SpeedButton58, SpeedButton2})
        b->setEnabled(true);
      const int row = ADOQuery_gd_temp->currentRow();
      // With five rows, row 0 disables the previous button, and row 4 disables the next one
      // because 4 < 4 is false.
      SpeedButton57->setEnabled(row > 0);
      SpeedButton58->setEnabled(row < ADOQuery_gd_temp->recordCount() - 1);
    }
    // "Y" means the warning about changing the table structure is still due. saveAdd turns it to
    // "N" after a Yes, so several additions in one window ask only once.
    ss_str = QStringLiteral("Y");
    updateCommonValues();
    Edit11->setFocus();
  } catch (...) {
    qv::showInfo(kConnectionError, this);
    reject();
    return false;
  }
  return true;
}

void Tsp_tssxadd_frm::updateCommonValues() {
  // Date attributes have no common values. Hiding the box does not empty it; the save methods
  // clear it when they find it hidden.
  const bool shown = ComboBox1->currentText() != kTssxDate;
  Label1->setVisible(shown);
  Memo1->setVisible(shown);
}

// Gives false so that checkFields can return it directly. The focus is set after the message box
// has closed, and a null field means message only.
bool Tsp_tssxadd_frm::refuse(const QString &text, QWidget *field) {
  qv::showInfo(text, this);
  if (field)
    field->setFocus();
  return false;
}

// Stops at the first problem, reports it and puts the focus on the field concerned. Type and way
// of entry are checked only when adding, since they are locked otherwise.
bool Tsp_tssxadd_frm::checkFields(bool add) {
  const QString nx = ComboBox1->currentText();
  if (add) {
    if (nx.isEmpty())
      return refuse(QStringLiteral("特殊属性类型不能为空!"), ComboBox1);
    if (!typeOf(nx))
      return refuse(QStringLiteral("没有这个特殊属性类型,请从下拉框中选择!"),
                    ComboBox1);
  }
  const QString width = ComboBox2->currentText();
  if (width.isEmpty())
    return refuse(QStringLiteral("显示宽度不能为空!"), ComboBox2);
  const std::optional<int> w = integerOf(width);
  if (!w)
    return refuse(QStringLiteral("您输入的不是整数类型的显示宽度!"), ComboBox2);
  // Widths from 0 to 999 pass, so values outside the drop-down list can be typed.
  if (*w < 0)
    return refuse(QStringLiteral("显示宽度不能小于零!"), ComboBox2);
  if (*w > 999)
    return refuse(QStringLiteral("显示宽度不能大于999!"), ComboBox2);
  if (add) {
    const QString mode = ComboBox44->currentText();
    if (mode.isEmpty())
      return refuse(QStringLiteral("数据录入方式不能为空!"), ComboBox44);
    if (mode != kTssxGoods && mode != kTssxLine && mode != kTssxWarehouse)
      return refuse(QStringLiteral("没有这个数据录入方式,请从下拉框中选择!"),
                    ComboBox44);
  }
  const QString order = ComboBox3->currentText();
  // The display order is optional; when it is empty, editableValues stores a null.
  if (!order.isEmpty()) {
    const std::optional<int> px = integerOf(order);
    if (!px)
      return refuse(QStringLiteral("您输入的不是整数类型的显示序号!"),
                    ComboBox3);
    if (*px < 0)
      return refuse(QStringLiteral("显示序号不能小于零!"), ComboBox3);
    if (*px > 999)
      return refuse(QStringLiteral("显示序号不能大于999!"), ComboBox3);
  }
  const QString memo = Memo1->toPlainText();
  if (!memo.isEmpty()) {
    QStringList kept;
    // Each line is one common value. Blanks around it are trimmed and empty lines dropped, so "
    // red ", "" and "blue" become two lines, "red" and "blue".
    for (const QString &raw : memo.split(QLatin1Char('\n'))) {
      QString line = raw.trimmed();
      if (line.isEmpty())
        continue;
      QString result;
      check_tssx_value(nx, line, result);
      // "Y" means the value suits the type; anything else is the rest of the message for the user.
      if (result != QLatin1String("Y"))
        return refuse(QStringLiteral("常用值") + result, Memo1);
      // Runs after the check, so the text is known to be acceptable as a number before it is
      // parsed and put into the common number format.
      if (nx == kTssxNumber)
        line = qv::formatFloat(cur_sz.common, qv::parseNumber(line));
      kept << line;
    }
    // Written back only when all lines have passed, so a refusal leaves the user's text untouched.
    Memo1->setPlainText(kept.join(QLatin1Char('\n')));
  }
  return true;
}

void Tsp_tssxadd_frm::SpeedButton1Click() {
  if (lx == QLatin1String("add"))
    saveAdd();
  else if (lx == QLatin1String("update"))
    saveUpdate();
}

// Goes from the confirmation through the checks to drawing a number, and only then opens the
// transaction. Until then no table structure has changed, so an early return needs no undoing.
void Tsp_tssxadd_frm::saveAdd() {
  QSqlDatabase db = qv::conn(qv::kConnAccountSet);
  if (ss_str == QLatin1String("Y")) {
    if (!qv::askYesNo(
            QStringLiteral(
                "添加特殊属性会改变数据的存储结构,"
                "\r建议您先备份数据库且确保只有您一人登录软件,\r"
                "以防添加特殊属性失败时可以恢复数据库,\r真的要添加特殊属性?"),
            false, this)) // Enter answers No: the tables change only on a deliberate Yes
      return;
    ss_str = QStringLiteral("N");
  }
  // Asks whether the box is shown relative to this dialog, which tells that updateCommonValues hid
  // it, and drops text left over from an earlier type.
  if (!Memo1->isVisibleTo(this))
    Memo1->clear();
  const QString zdmc = Edit11->text();
  if (zdmc.isEmpty()) {
    refuse(QStringLiteral("特殊属性名称不能为空!"), Edit11);
    return;
  }
  try {
    if (qv::scalar(db, kNameTaken, {{"zdmc", zdmc}}).isValid()) {
      refuse(QStringLiteral("已经存在这个特殊属性名称,请输入另外一个!"),
             Edit11);
      return;
    }
    if (!checkFields(true))
      return;
    // With 19 definitions the new one becomes the twentieth and is allowed; with 20 it is refused.
    if (qv::scalar(db, kCount).toInt() >= 20) {
      qv::showInfo(QStringLiteral("最多创建20个特殊属性!"), this);
      return;
    }
  } catch (const qv::DbError &e) {
    qv::showInfo(qv::failureText(e, QStringLiteral("保存数据时出现错误!")), this);
    return;
  }
  const QString nx = ComboBox1->currentText();
  const QString sjlrfs = ComboBox44->currentText();
  // Long text cannot be combined with the warehouse way of entry. Each choice is valid alone, so
  // checkFields does not catch the pair.
  if (nx == QStringLiteral("文字(1000以内)") && sjlrfs == kTssxWarehouse) {
    refuse(QStringLiteral("数据录入方式为:在单据中录入(仓库要区分)的,"
                          "特殊属性类型不能选择:文字(1000以内)!"),
           ComboBox1);
    return;
  }
  // drawn before the transaction: a failed add leaves a gap in the series
  QString zdbh;
  try {
    zdbh = next_doc_number(1, 4, QStringLiteral("TSSX"), QStringLiteral("zd"),
                           QStringLiteral("特殊属性"),
                           QStringLiteral("sp_sp_columnb"),
                           QStringLiteral("zdbh"), QDateTime(), db);
  } catch (const std::exception &e) {
    // a lost connection is opened again for the next try
    qv::ensureConnected();
    qv::showInfo(qv::failureText(e, QStringLiteral("自动生成特殊属性编号时出现错误!")), this);
    return;
  }
  // An empty number is treated as a failure too, because spsx_cj and the new row both need it.
  if (zdbh.isEmpty()) {
    qv::showInfo(QStringLiteral("生成编号时出现错误!"), this);
    return;
  }
  Edit10->setText(zdbh);
  // Not null here: checkFields(true) has already refused any type that typeOf does not know.
  const TypeInfo *type = typeOf(nx);
  // Filled inside the callback. saveDefinition takes it by reference and reads it after the
  // callback has run, so the list can be placed on the new row; a copy would still be invalid.
  QVariant id;
  // Calls the procedure first and then inserts the definition, both in the transaction opened by
  // commit_tssx_change. An error from either is returned as text, which rolls back both steps, so
  // neither remains without the other. For a number attribute entered with the goods, spsx_cj gets
  // the code "sp", and the row stores "float" and 8.
  const bool saved = saveDefinition(db, id, [&]() -> std::optional<QString> {
    try {
      qv::callPosting(db, QStringLiteral("spsx_cj"),
                      {zdbh, nx, tssx_entry_code(sjlrfs)});
    } catch (const qv::ProcError &e) {
      return e.text;
    }
    try {
      QVariantMap row = editableValues();
      row.insert(QStringLiteral("zdbh"), zdbh);
      row.insert(QStringLiteral("zdmc"), zdmc);
      row.insert(QStringLiteral("sjlrfs"), sjlrfs);
      row.insert(QStringLiteral("nx"), nx);
      row.insert(QStringLiteral("zdnx"), type->zdnx);
      row.insert(QStringLiteral("zdcd"), type->zdcd);
      QSqlQuery q = qv::exec(db, kInsert, row);
      if (q.next())
        id = q.value(0);
    } catch (const qv::DbError &e) {
      return qv::saveFailureText(e, kRecordError);
    }
    return std::nullopt;
  });
  if (!saved)
    return;
  // After a Yes the window stays open in add mode, and the next save draws a new number.
  if (qv::askYesNo(QStringLiteral("还要添加数据吗?"), this))
    clearForNext();
  else
    accept();
}

// Shared by adding and modifying. A window opened without a list has no change flag to set and
// nothing to reload. The reload comes after the commit, so its failure is ignored and the save
// still counts as successful.
bool Tsp_tssxadd_frm::saveDefinition(
    QSqlDatabase db, const QVariant &id,
    const std::function<std::optional<QString>()> &write) {
  if (!commit_tssx_change(db, this, QStringLiteral("保存数据时出现错误!"),
                          list ? &list->str_change : nullptr, write))
    return false;
  if (list) {
    try {
      list->reloadAt(id);
    } catch (...) {
    }
  }
  return true;
}

QVariantMap Tsp_tssxadd_frm::editableValues() const {
  // checked by checkFields: the width is a whole number, the order one or empty
  const QString px = ComboBox3->currentText().trimmed();
  // Call only after checkFields has passed: the width is dereferenced without a test. The keys
  // have to match the placeholders in both kInsert and kUpdate. An empty order becomes a null
  // typed as integer, while " 5 " becomes 5.
  return {{QStringLiteral("xskd"), *integerOf(ComboBox2->currentText())},
          {QStringLiteral("px"), px.isEmpty()
                                     ? QVariant(QMetaType(QMetaType::Int))
                                     : QVariant(px.toInt())},
          {QStringLiteral("bt"),
           CheckBox11->isChecked() ? QStringLiteral("Y") : QStringLiteral("N")},
          {QStringLiteral("cyz"), Memo1->toPlainText()}};
}

void Tsp_tssxadd_frm::clearForNext() {
  Edit10->clear();
  // With the box ticked, everything but the number is kept for a similar attribute. The name then
  // has to be changed, since the same one would be refused as taken; the focus therefore goes to
  // the name field.
  if (!CheckBox33->isChecked()) {
    Edit11->clear();
    for (QComboBox *c : {ComboBox44, ComboBox1, ComboBox2, ComboBox3})
      setComboText(c, QString());
    CheckBox11->setChecked(false);
    Memo1->clear();
    updateCommonValues();
  }
  Edit11->setFocus();
}

void Tsp_tssxadd_frm::saveUpdate() {
  QSqlDatabase db = qv::conn(qv::kConnAccountSet);
  if (!Memo1->isVisibleTo(this))
    Memo1->clear();
  const QString zdmc = Edit11->text();
  if (zdmc.isEmpty()) {
    refuse(QStringLiteral("特殊属性名称不能为空!"), Edit11);
    return;
  }
  qv::Dataset *ds = ADOQuery_gd_temp;
  try {
    // The lookup is skipped when the name is unchanged or differs only in letter case, so saving
    // other fields is not refused because of the row's own name.
    if (zdmc.toUpper() != ds->str(QStringLiteral("zdmc")).toUpper() &&
        qv::scalar(db, kNameTaken, {{"zdmc", zdmc}}).isValid()) {
      refuse(QStringLiteral("已经存在这个特殊属性名称,请输入另外一个!"),
             Edit11);
      return;
    }
  } catch (const qv::DbError &e) {
    qv::showInfo(qv::failureText(e, QStringLiteral("保存数据时出现错误!")), this);
    return;
  }
  // The type shown comes from the stored row, and the common values are checked against it.
  if (!checkFields(false))
    return;
  // Read before saving, because saveDefinition refreshes this dataset and then uses the id to find
  // the row again.
  const QVariant id = ds->value(QStringLiteral("id"));
  const bool saved = saveDefinition(db, id, [&]() -> std::optional<QString> {
    try {
      QVariantMap row = editableValues();
      row.insert(QStringLiteral("zdmc"), zdmc);
      row.insert(QStringLiteral("id"), id);
      QSqlQuery q = qv::exec(db, kUpdate, row);
      // Zero affected rows means the definition was deleted in the meantime; the returned text
      // rolls the transaction back.
      if (q.numRowsAffected() != 1)
        return kRecordError; // the definition is gone
    } catch (const qv::DbError &e) {
      return qv::saveFailureText(e, kRecordError);
    }
    return std::nullopt;
  });
  if (!saved)
    return;
  if (!CheckBox34->isChecked()) {
    accept();
    return;
  }
  qv::showInfo(QStringLiteral("数据保存成功!"), this);
  // With three rows, row 2 is the last because 2 >= 2, and the window closes instead of moving on.
  // The list is ordered by id, so the edit itself has not shifted the row's position.
  if (ds->currentRow() >= ds->recordCount() - 1) {
    qv::showInfo(QStringLiteral("已经是最后一笔数据了!"), this);
    accept();
    return;
  }
  ds->next();
  // Loads the next row into the fields. The tick for continuing is not reset there, so a run of
  // edits goes on until it is cleared or the list ends.
  FormShow();
}

// Moves the cursor shared with the list, then lets FormShow refill the fields and work out again
// which of the two buttons is enabled.
void Tsp_tssxadd_frm::SpeedButton57Click() {
  if (ADOQuery_gd_temp->currentRow() > 0)
    ADOQuery_gd_temp->prior();
  FormShow();
}

void Tsp_tssxadd_frm::SpeedButton58Click() {
  if (ADOQuery_gd_temp->currentRow() < ADOQuery_gd_temp->recordCount() - 1)
    ADOQuery_gd_temp->next();
  FormShow();
}

void Tsp_tssxadd_frm::SpeedButton_helpClick() {
  if (sp_main_frm)
    sp_main_frm->open_help(Tsp_main_frm::helpTopic(
        QStringLiteral("系统设置"), QStringLiteral("系统初始设置"),
        QStringLiteral("特殊属性")));
}

void Tsp_tssxadd_frm::SpeedButton2Click() { reject(); }

void Tsp_tssxadd_frm::keyPressEvent(QKeyEvent *event) {
  const bool enter =
      event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
  // Enter saves from any field except Memo1, where it starts a new line. In look mode the save
  // button is hidden, and the key is swallowed without reaching QDialog.
  if (enter && !Memo1->hasFocus()) {
    if (SpeedButton1->isVisibleTo(this))
      SpeedButton1Click();
    return;
  }
  QDialog::keyPressEvent(event);
}
