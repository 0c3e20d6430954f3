/*
 * Shows, adds or changes one row of sp_gsxxb, with the mode string lx deciding which. showEvent
 * runs FormShow, which sets the buttons for the mode and, outside add mode, fills the boxes from
 * the current row of ADOQuery_gd_temp. That dataset is shared with the list window, and its
 * current row also supplies the id an update writes to, so moving it and refilling the boxes have
 * to go together. SpeedButton1Click checks the name, saves, refreshes the shared rows and then
 * closes the window, keeps it open for another company or steps to the next row.
 */
#include "login/sp_gsxxadd.h"
#include "platform/ui/bare_dialog.h"

#include "login/settings_dialog.h"
#include "platform/core/messages.h"
#include "platform/dataset/dataset.h"
#include "platform/db/db.h"
#include "platform/db/lock_wait.h"
#include "platform/db/text_lengths.h"
#include "platform/grid/datagrid.h"
#include "platform/ui/tool_button.h"
#include "platform/ui/text_bound.h"
#include "shell/name_suggestions.h"
#include "shell/query_helpers.h"
#include "shell/sp_grid_public.h"
#include "shell/sp_public_unit.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

Tsp_gsxxadd_frm *sp_gsxxadd_frm = nullptr;

namespace {

const QString kConnError =
    QStringLiteral("出现错误,可能是数据库连接中断引起的!");
const QString kSaveError = QStringLiteral("保存数据时出现错误!");
const QString kDuplicate =
    QStringLiteral("已经存在这个公司名称,请输入另外一个!");
// The order follows Edit1 to Edit7, because FormShow uses the box index as the index here; bz
// comes last and belongs to Memo1.
const char *const kColumns[] = {"gsmc", "frdb", "lxdh", "gscz",
                                "gsdz", "yzbm", "gswz", "bz"};

// The window's statements.
const QString kSqlSimilar = QStringLiteral(
    "select gsmc from sp_gsxxb where gsmc like :pattern order by gsmc limit 5");
const QString kSqlTaken =
    QStringLiteral("select 1 from sp_gsxxb where gsmc = :gsmc limit 1");
// The returned id lets SpeedButton1Click find the new row again once the list is refreshed.
const QString kSqlInsert = QStringLiteral(
    "insert into sp_gsxxb (gsmc, frdb, lxdh, gscz, gsdz, yzbm, gswz, bz)"
    " values (:gsmc, :frdb, :lxdh, :gscz, :gsdz, :yzbm, :gswz, :bz)"
    " returning id");
// Takes the same named values as the insert plus id, so one map serves both statements.
const QString kSqlUpdate = QStringLiteral(
    "update sp_gsxxb set gsmc = :gsmc, frdb = :frdb, lxdh = :lxdh, gscz = "
    ":gscz,"
    " gsdz = :gsdz, yzbm = :yzbm, gswz = :gswz, bz = :bz where id = :id");

/// Raises only a to z, as the name comparison of an update ignores only their
/// case.
QString upperAscii(const QString &s) {
  QString out = s;
  // Works on the copy: 'a' (97) becomes 65, 'A', while digits, Chinese and accented letters pass
  // unchanged, so "abc公司" gives "ABC公司".
  for (QChar &c : out)
    if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
      c = QChar(c.unicode() - 32);
  return out;
}

} // namespace

Tsp_gsxxadd_frm::Tsp_gsxxadd_frm(QWidget *parent) : QDialog(parent) {
  using qv::toolBarButton;
  setObjectName(QStringLiteral("sp_gsxxadd_frm"));
  setWindowTitle(QStringLiteral("添加公司信息"));
  qv::setDialogBorder(this, qv::DialogBorder::CloseOnly); // a dialog border with only the close box
  // Addresses of the members, so that the loop below can create each box and store it in its
  // field.
  QLineEdit **edits[] = {&Edit1, &Edit2, &Edit3, &Edit4,
                         &Edit5, &Edit6, &Edit7};
  const char *labels[] = {"公司名称", "法人代表", "联系电话", "公司传真",
                          "公司地址", "公司邮编", "公司网址"};
  auto *grid = new QGridLayout;
  for (int i = 0; i < 7; ++i) {
    auto *e = new QLineEdit(this);
    e->setObjectName(QStringLiteral("Edit%1").arg(i + 1));
    *edits[i] = e;
    // The first six boxes stand in pairs and the seventh spans the width: i = 3 gives row 1, label
    // column 2, box column 3; i = 6 gives row 3, label column 0 and a box three columns wide.
    const int row = i < 6 ? i / 2 : 3;
    const int col = i < 6 ? (i % 2) * 2 : 0;
    grid->addWidget(new QLabel(QString::fromUtf8(labels[i]), this), row, col);
    grid->addWidget(e, row, col + 1, 1, i < 6 ? 1 : 3);
  }
  ADOQuery2 = new qv::Dataset(this);
  ADOQuery2->setObjectName(QStringLiteral("ADOQuery2"));
  DBGridEh1 = new qv::DataGrid(this);
  DBGridEh1->setObjectName(QStringLiteral("DBGridEh1"));
  DBGridEh1->addColumn(QStringLiteral("gsmc"), QStringLiteral("公司名称"), 200);
  // the list floats over the boxes below, just under the name box and as wide
  m_names = new qv::NameSuggestions(Edit1, DBGridEh1, ADOQuery2,
                                    QStringLiteral("gsmc"), kSqlSimilar);
  m_names->setFloating(true);
  // The filter sees a key before the name box does, which lets the drop-down use Enter before
  // keyPressEvent would take it as a save.
  Edit1->installEventFilter(this);

  Memo1 = new QPlainTextEdit(this);
  Memo1->setObjectName(QStringLiteral("Memo1"));
  Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  grid->addWidget(new QLabel(QStringLiteral("备注"), this), 4, 0);
  grid->addWidget(Memo1, 4, 1, 1, 3);

  CheckBox33 = new QCheckBox(QStringLiteral("保存后保留数据"), this);
  CheckBox33->setObjectName(QStringLiteral("CheckBox33"));
  CheckBox34 = new QCheckBox(QStringLiteral("继续修改下一笔"), this);
  CheckBox34->setObjectName(QStringLiteral("CheckBox34"));
  SpeedButton1 = toolBarButton(this, QStringLiteral("SpeedButton1"),
                            QStringLiteral("确定&Y"));
  SpeedButton2 = toolBarButton(this, QStringLiteral("SpeedButton2"),
                            QStringLiteral("退出&Q"));
  SpeedButton57 = toolBarButton(this, QStringLiteral("SpeedButton57"),
                             QStringLiteral("上一笔&F"));
  SpeedButton58 = toolBarButton(this, QStringLiteral("SpeedButton58"),
                             QStringLiteral("下一笔&N"));
  SpeedButton_help = toolBarButton(this, QStringLiteral("SpeedButton_help"),
                                QStringLiteral("帮助&K"));
  connect(SpeedButton1, &QToolButton::clicked, this,
          &Tsp_gsxxadd_frm::SpeedButton1Click);
  connect(SpeedButton2, &QToolButton::clicked, this, &QDialog::reject);
  connect(SpeedButton57, &QToolButton::clicked, this,
          &Tsp_gsxxadd_frm::SpeedButton57Click);
  connect(SpeedButton58, &QToolButton::clicked, this,
          &Tsp_gsxxadd_frm::SpeedButton58Click);
  connect(SpeedButton_help, &QToolButton::clicked, this,
          &Tsp_gsxxadd_frm::SpeedButton_helpClick);

  auto *bottom = new QHBoxLayout;
  for (QWidget *w : std::initializer_list<QWidget *>{CheckBox33, CheckBox34})
    bottom->addWidget(w);
  bottom->addStretch();
  for (QWidget *w : std::initializer_list<QWidget *>{
           SpeedButton57, SpeedButton58, SpeedButton_help, SpeedButton1,
           SpeedButton2})
    bottom->addWidget(w);
  auto *lay = new QVBoxLayout(this);
  lay->addLayout(grid);
  lay->addLayout(bottom);
  // Pairs the boxes with their columns by object name, so it comes after the boxes have been
  // created and named.
  qv::boundToColumns(this, QStringLiteral("sp_gsxxb"),
                     {{"Edit1", "gsmc"}, {"Edit2", "frdb"}, {"Edit3", "lxdh"},
                      {"Edit4", "gscz"}, {"Edit5", "gsdz"}, {"Edit6", "yzbm"},
                      {"Edit7", "gswz"}, {"Memo1", "bz"}});
}

// Each show event refills the window, so lx and ADOQuery_gd_temp have to be set before it is
// shown.
void Tsp_gsxxadd_frm::showEvent(QShowEvent *event) {
  QDialog::showEvent(event);
  FormShow();
}

// Also called after each move to another row while browsing or walking on, so it must stay
// repeatable within one showing of the window.
void Tsp_gsxxadd_frm::FormShow() {
  const bool add = lx == QLatin1String("add");
  const bool update = lx == QLatin1String("update");
  const bool look = lx == QLatin1String("look");
  setWindowTitle(add      ? QStringLiteral("添加公司信息")
                 : update ? QStringLiteral("修改公司信息")
                          : QStringLiteral("查看公司信息"));
  // Add mode skips this, and so does a missing or empty dataset; the boxes then keep what they
  // hold.
  if ((update || look) && ADOQuery_gd_temp && !ADOQuery_gd_temp->isEmpty()) {
    const QList<QLineEdit *> edits{Edit1, Edit2, Edit3, Edit4,
                                   Edit5, Edit6, Edit7};
    for (int i = 0; i < edits.size(); ++i)
      edits[i]->setText(
          ADOQuery_gd_temp->str(QString::fromLatin1(kColumns[i])));
    Memo1->setPlainText(ADOQuery_gd_temp->str(QStringLiteral("bz")));
  }
  CheckBox33->setVisible(add);
  CheckBox34->setVisible(update);
  SpeedButton57->setVisible(look);
  SpeedButton58->setVisible(look);
  SpeedButton1->setVisible(!look);
  if (look) {
    // The order matters: the whole window is made read-only, then the buttons needed for browsing
    // are enabled, and updateBrowseButtons comes last because it may disable one of them again at
    // an end of the list.
    set_form_readonly(this);
    for (QWidget *w : std::initializer_list<QWidget *>{
             SpeedButton_help, SpeedButton57, SpeedButton58, SpeedButton2})
      w->setEnabled(true);
    updateBrowseButtons();
  }
  Edit1->setFocus();
}

// With three rows, row 0 allows just the next button, row 1 both and row 2 just the previous one.
// A negative row, meaning no current row, disables both.
void Tsp_gsxxadd_frm::updateBrowseButtons() {
  if (!ADOQuery_gd_temp)
    return;
  const int row = ADOQuery_gd_temp->currentRow();
  SpeedButton57->setEnabled(row > 0);
  SpeedButton58->setEnabled(row >= 0 &&
                            row < ADOQuery_gd_temp->recordCount() - 1);
}

// The statement selects the constant 1, so a valid result means that a row was found. It would
// also find the edited row's own name, which is why the caller asks only for a new or changed
// name. A database error is left to the caller's try block.
bool Tsp_gsxxadd_frm::nameTaken(const QString &name) {
  return qv::scalar(qv::conn(qv::kConnAccountSet), kSqlTaken, {{"gsmc", name}})
      .isValid();
}

// Enter reaches this through keyPressEvent even when the button is hidden, so look mode has to be
// turned away here as well.
void Tsp_gsxxadd_frm::SpeedButton1Click() {
  if (lx == QLatin1String("look"))
    return;
  const QString name = Edit1->text();
  if (name.isEmpty()) {
    qv::showInfo(QStringLiteral("公司名称不能为空!"), this);
    Edit1->setFocus();
    return;
  }
  const bool add = lx == QLatin1String("add");
  QVariantMap values{{QStringLiteral("gsmc"), name},
                     {QStringLiteral("frdb"), Edit2->text()},
                     {QStringLiteral("lxdh"), Edit3->text()},
                     {QStringLiteral("gscz"), Edit4->text()},
                     {QStringLiteral("gsdz"), Edit5->text()},
                     {QStringLiteral("yzbm"), Edit6->text()},
                     {QStringLiteral("gswz"), Edit7->text()},
                     {QStringLiteral("bz"), Memo1->toPlainText()}};
  QVariant id;
  try {
    // Changing "abc" to "ABC" does not count as a new name, since the lookup could meet the row
    // itself; "abc" to "abd" is looked up. In add mode the short-circuit keeps the current row
    // from being read. Update mode needs ADOQuery_gd_temp to stand on the edited row.
    const bool renamed =
        add || upperAscii(name) !=
                   upperAscii(ADOQuery_gd_temp->str(QStringLiteral("gsmc")));
    if (renamed && nameTaken(name)) {
      qv::showInfo(kDuplicate, this);
      Edit1->setFocus();
      return;
    }
    QSqlDatabase db = qv::conn(qv::kConnAccountSet);
    if (add) {
      QSqlQuery q = qv::exec(db, kSqlInsert, values);
      if (q.next())
        id = q.value(0);
    } else {
      // Read before the refresh below, as the current row may differ afterwards; the id is needed
      // again for stepping on.
      id = ADOQuery_gd_temp->value(QStringLiteral("id"));
      values.insert(QStringLiteral("id"), id);
      qv::exec(db, kSqlUpdate, values);
    }
  } catch (const qv::DbError &e) {
    // another workstation took the name between the test and the save
    qv::showInfo(e.sqlState == QLatin1String("23505") ? kDuplicate : qv::saveFailureText(e, kSaveError),
                 this);
    // The boxes keep their text, so the user can correct the name and save again.
    Edit1->setFocus();
    return;
  }
  // cur_company stays as the login read it: the changes reach it at the next login
  // the list shows the saved row
  try {
    // The company is already stored here, so a failed reload is dropped instead of being reported
    // as a failed save.
    if (ADOQuery_gd_temp) {
      ADOQuery_gd_temp->refresh();
      if (add)
        ADOQuery_gd_temp->locate(QStringLiteral("id"), {id});
    }
  } catch (const std::exception &) {
  }
  if (add) {
    if (qv::askYesNo(QStringLiteral("还要添加数据吗?"), this)) {
      // With CheckBox33 ticked the texts stay as a template for the next company. The name must
      // then be changed, or nameTaken refuses the next save.
      if (!CheckBox33->isChecked()) {
        for (QLineEdit *e : {Edit1, Edit2, Edit3, Edit4, Edit5, Edit6, Edit7})
          e->clear();
        Memo1->clear();
      }
      Edit1->setFocus();
    } else {
      accept();
    }
    return;
  }
  if (!CheckBox34->isChecked()) {
    accept();
    return;
  }
  qv::showInfo(QStringLiteral("数据保存成功!"), this);
  try {
    // The saved row is looked up by id before stepping, because the refresh need not leave it
    // current and a new name can change its place. With five rows, index 3 moves on to 4, while
    // index 4 is the last and closes the window.
    ADOQuery_gd_temp->locate(QStringLiteral("id"), {id});
    if (ADOQuery_gd_temp->currentRow() >= ADOQuery_gd_temp->recordCount() - 1) {
      qv::showInfo(QStringLiteral("已经是最后一笔数据了!"), this);
      accept();
      return;
    }
    ADOQuery_gd_temp->next();
    // Refills the boxes from the new row; without this the next save would write the previous
    // company's texts under the new row's id.
    FormShow();
  } catch (const std::exception &e) {
    qv::showInfo(qv::failureText(e, kConnError), this);
    reject();
  }
}

// The row is moved first and FormShow then reads it. The button states are renewed even when no
// move was possible.
void Tsp_gsxxadd_frm::SpeedButton57Click() {
  if (ADOQuery_gd_temp && ADOQuery_gd_temp->currentRow() > 0) {
    ADOQuery_gd_temp->prior();
    FormShow();
  }
  updateBrowseButtons();
}

void Tsp_gsxxadd_frm::SpeedButton58Click() {
  if (ADOQuery_gd_temp &&
      ADOQuery_gd_temp->currentRow() < ADOQuery_gd_temp->recordCount() - 1) {
    ADOQuery_gd_temp->next();
    FormShow();
  }
  updateBrowseButtons();
}

void Tsp_gsxxadd_frm::showSimilarNames() { m_names->show(); }

void Tsp_gsxxadd_frm::takeSimilarName() { m_names->take(); }

// Returning true ends the key's way here, so it reaches neither the name box nor keyPressEvent:
// Enter that takes a suggestion does not save the company too. Look mode bypasses the suggestions.
bool Tsp_gsxxadd_frm::eventFilter(QObject *watched, QEvent *event) {
  if (watched == Edit1 && lx != QLatin1String("look") &&
      event->type() == QEvent::KeyPress &&
      m_names->keyPressed(static_cast<QKeyEvent *>(event)->key()))
    return true;
  return QDialog::eventFilter(watched, event);
}

void Tsp_gsxxadd_frm::SpeedButton_helpClick() {
  qv::login::openSettingsHelp(QStringLiteral("公司信息"));
}

// Enter saves from a line box or a check box. The memo is left out because Enter makes a new line
// there, and other keys go on to QDialog, which closes the window on Esc.
void Tsp_gsxxadd_frm::keyPressEvent(QKeyEvent *event) {
  const bool enter =
      event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
  QWidget *f = focusWidget();
  if (enter && f != Memo1 &&
      (qobject_cast<QLineEdit *>(f) || qobject_cast<QCheckBox *>(f))) {
    SpeedButton1Click();
    return;
  }
  QDialog::keyPressEvent(event);
}
