/*
 * Lets the user pick how goods cost is calculated and stores the choice. The constructor builds
 * the widgets and ends by calling FormCreate, which reads the saved method and fills the dataset
 * with document kinds, one tick box per row. Changing the method shows or hides that grid.
 * SpeedButton1Click checks the method, gathers the ticks when a computed method is chosen, passes
 * both to saveSettings and updates cur_sz once the save has succeeded.
 */
#include "login/sp_spcbjsfs.h"
#include "platform/ui/bare_dialog.h"

#include "login/settings_store.h"
#include "platform/core/messages.h"
#include "platform/dataset/dataset.h"
#include "platform/db/db.h"
#include "platform/db/lock_wait.h"
#include "platform/grid/datagrid.h"
#include "shell/cur_sz.h"
#include "shell/sp_grid_public.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>
#include <QVBoxLayout>

Tsp_spcbjsfs_frm *sp_spcbjsfs_frm = nullptr;

namespace {

const QString kCaption = QStringLiteral("商品成本计算方式");
const QString kDefaultMethod = QStringLiteral("商品成本价");
const QStringList kMethods{kDefaultMethod, QStringLiteral("商品进价"),
                           QStringLiteral("移动平均法"),
                           QStringLiteral("最新进价法")};

// The window's statements.
const QString kSqlKinds = QStringLiteral(
    "select djh, djmc, bs from sp_spcbjsfsb where lx = 'spcbjs' order by px");
const QString kSqlSetFlag = QStringLiteral(
    "update sp_spcbjsfsb set bs = :bs where lx = 'spcbjs' and djh = :djh");

// Decides both whether the grid shows and whether its flags are saved, so a further computed
// method has to be added here as well as to kMethods.
bool isComputed(const QString &method) {
  return method == QStringLiteral("移动平均法") ||
         method == QStringLiteral("最新进价法");
}

} // namespace

Tsp_spcbjsfs_frm::Tsp_spcbjsfs_frm(QWidget *parent)
    : SettingsDialog(QStringLiteral("sp_spcbjsfs_frm"), kCaption, parent),
      ComboBox1(new QComboBox(this)), ClientDataSet1(new qv::Dataset(this)),
      DBGridEh1(new qv::DataGrid(this)) {
    qv::setDialogBorder(this, qv::DialogBorder::Fixed);
  ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
  ComboBox1->setEditable(true);
  ComboBox1->addItems(kMethods);
  // Connected after addItems, which selects the first entry, so ComboBox1Change does not run while
  // the list is being filled.
  connect(ComboBox1, &QComboBox::currentTextChanged, this,
          &Tsp_spcbjsfs_frm::ComboBox1Change);

  ClientDataSet1->setObjectName(QStringLiteral("ClientDataSet1"));
  ClientDataSet1->addField(QStringLiteral("checkbox"), qv::FieldType::Boolean,
                           QStringLiteral("计算商品成本"));
  ClientDataSet1->addField(QStringLiteral("djmc"), qv::FieldType::String,
                           QStringLiteral("单据"));
  // Gets no grid column: it is the key SpeedButton1Click needs to write each flag back to its row.
  ClientDataSet1->addField(QStringLiteral("djh"), qv::FieldType::String);
  ClientDataSet1->createDataset();
  DBGridEh1->setObjectName(QStringLiteral("DBGridEh1"));
  DBGridEh1->setDataset(ClientDataSet1);
  qv::DataGridColumn *check = DBGridEh1->addColumn(
      QStringLiteral("checkbox"), QStringLiteral("计算商品成本"), 80);
  check->setColor(qv::delphiColor(13368570));
  DBGridEh1->addColumn(QStringLiteral("djmc"), QStringLiteral("单据"), 124)
      ->setReadOnly(true);
  // leaving the grid posts a pending change
  connect(DBGridEh1, &qv::DataGrid::keyDown, this, [this](QKeyEvent *e) {
    if (e->key() == Qt::Key_Escape) {
      e->accept();
      reject();
    }
  });

  QHBoxLayout *buttons = buttonRow();

  auto *form = new QFormLayout;
  form->addRow(QStringLiteral("商品成本计算方式"), ComboBox1);
  auto *lay = new QVBoxLayout(this);
  lay->addLayout(form);
  lay->addWidget(DBGridEh1);
  lay->addLayout(buttons);
  resize(320, 380);
  setFixedSize(size());

  FormCreate();
}

bool Tsp_spcbjsfs_frm::FormCreate() {
  try {
    QSqlDatabase db = qv::conn(qv::kConnAccountSet);
    const auto row =
        qv::login::readGlobalSetting(db, QStringLiteral("spcbjsfs"));
    ComboBox1->setCurrentText(row ? row->mc : kDefaultMethod);
    // setCurrentText emits no signal when the text stays the same, as when the stored method is
    // the already selected first entry, so the grid's visibility is set explicitly.
    ComboBox1Change();
    ClientDataSet1->removeAll();
    QSqlQuery q = qv::exec(db, kSqlKinds);
    while (q.next()) {
      ClientDataSet1->append();
      ClientDataSet1->setValue(QStringLiteral("djh"), q.value(0));
      ClientDataSet1->setValue(QStringLiteral("djmc"), q.value(1));
      // Only "Y" ticks the box; a database null reads as an empty string and leaves it clear.
      ClientDataSet1->setValue(QStringLiteral("checkbox"),
                               q.value(2).toString() == QLatin1String("Y"));
      ClientDataSet1->post();
    }
    ClientDataSet1->first();
  } catch (const std::exception &e) {
    qv::showInfo(qv::failureText(e, QStringLiteral("查询时出现错误,可能是数据库连接中断引起的!")),
                 this);
    // FormCreate runs inside the constructor, before the dialog is executed, so the close is
    // queued for the event loop instead of being made at once.
    QTimer::singleShot(0, this, &QDialog::reject);
    return false;
  }
  try {
    setup_grid(DBGridEh1, QStringLiteral("checkbox"), QStringLiteral("cli"),
               true);
  } catch (const std::exception &) {
    qv::showInfo(
        QStringLiteral("设置排序时出现错误,可能是数据库连接中断引起的!"), this);
    QTimer::singleShot(0, this, &QDialog::reject);
    return false;
  }
  return true;
}

void Tsp_spcbjsfs_frm::ComboBox1Change() {
  DBGridEh1->setVisible(isComputed(ComboBox1->currentText()));
}

void Tsp_spcbjsfs_frm::SpeedButton1Click() {
  // A tick still being edited is posted first, so that the loop below reads it.
  if (ClientDataSet1->isEditing())
    ClientDataSet1->post();
  const QString method = ComboBox1->currentText();
  // The combo box is editable, so text outside the list can be typed; an empty method passes this
  // check.
  if (!method.isEmpty() && !kMethods.contains(method)) {
    qv::showInfo(QStringLiteral("没有这个商品成本计算方式,请从下拉框中选择!"),
                 this);
    ComboBox1->setFocus();
    return;
  }
  const bool withKinds = isComputed(method);
  // Stays empty for the two methods that are not computed, so the save callback then updates no
  // flags and the stored ones keep their values.
  QList<QPair<QString, bool>> kinds;
  if (withKinds) {
    for (int r = 0; r < ClientDataSet1->recordCount(); ++r) {
      ClientDataSet1->moveTo(r);
      kinds.append(
          {ClientDataSet1->str(QStringLiteral("djh")),
           ClientDataSet1->value(QStringLiteral("checkbox")).toBool()});
    }
  }
  if (!saveSettings(
          {{QStringLiteral("spcbjsfs"), 0, method, method == kDefaultMethod}},
          [&kinds](QSqlDatabase db) {
            for (const auto &k : std::as_const(kinds))
              qv::exec(
                  db, kSqlSetFlag,
                  {{"bs", k.second ? QStringLiteral("Y") : QStringLiteral("N")},
                   {"djh", k.first}});
          }))
    return;
  // Set only after a successful save, so the running program never holds a method that failed to
  // be stored.
  cur_sz.spcbjsfs = method;
  qv::showInfo(QStringLiteral("数据保存成功!"), this);
  accept();
}

void Tsp_spcbjsfs_frm::keyPressEvent(QKeyEvent *event) {
  const bool enter =
      event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
  // Focus may be reported on the combo box or on its inner line edit, so both count; Enter
  // elsewhere goes to QDialog.
  if (enter &&
      (focusWidget() == ComboBox1 || focusWidget() == ComboBox1->lineEdit())) {
    SpeedButton1Click();
    return;
  }
  QDialog::keyPressEvent(event);
}
