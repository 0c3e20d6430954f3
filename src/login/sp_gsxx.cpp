/*
 * Lists the company records of sp_gsxxb in a dialog and starts adding, editing, viewing, deleting
 * and searching them. One dataset, ADOQuery1, feeds the grid and is also handed to the edit and
 * query dialogs, so they share its current row with the list. The constructor ends in FormCreate,
 * which loads the first 100 companies by name; 全部 reopens the dataset without that limit. Editing,
 * viewing and deleting need a current row and therefore turn down an empty list first.
 */
#include "login/sp_gsxx.h"

#include "login/settings_dialog.h"
#include "login/sp_gsxxadd.h"
#include "login/sp_gsxxfind.h"
#include "platform/core/messages.h"
#include "platform/dataset/dataset.h"
#include "platform/db/db.h"
#include "platform/db/lock_wait.h"
#include "platform/grid/datagrid.h"
#include "platform/ui/bare_dialog.h"
#include "platform/ui/tool_button.h"
#include "shell/handler_guard.h"
#include "shell/query_helpers.h"
#include "shell/sp_grid_public.h"

#include <QHBoxLayout>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

Tsp_gsxx_frm *sp_gsxx_frm = nullptr;

namespace {

const QString kFormName = QStringLiteral("sp_gsxx_frm");
// Also names the help page and is passed to the column window, so a new caption needs a help page
// of the same name.
const QString kCaption = QStringLiteral("公司信息");
const QString kSqlFirst =
    QStringLiteral("select * from sp_gsxxb order by gsmc limit 100");
const QString kSqlAll = QStringLiteral("select * from sp_gsxxb order by gsmc");
const QString kConnError =
    QStringLiteral("出现错误,可能是数据库连接中断引起的!");

} // namespace

Tsp_gsxx_frm::Tsp_gsxx_frm(QWidget *parent)
    : QDialog(parent), ADOQuery1(new qv::Dataset(this)),
      DBGridEh1(new qv::DataGrid(this)) {
  using qv::toolBarButton;
  setObjectName(kFormName);
  setWindowTitle(kCaption);
  // a single border without title-bar buttons: 退出 and Esc close it
  qv::setDialogBorder(this, qv::DialogBorder::Bare);
  ADOQuery1->setObjectName(QStringLiteral("ADOQuery1"));
  SpeedButton1 = toolBarButton(this, QStringLiteral("SpeedButton1"),
                            QStringLiteral("全部&A"));
  SpeedButton2 = toolBarButton(this, QStringLiteral("SpeedButton2"),
                            QStringLiteral("添加&N"));
  SpeedButton3 = toolBarButton(this, QStringLiteral("SpeedButton3"),
                            QStringLiteral("修改&E"));
  SpeedButton4 = toolBarButton(this, QStringLiteral("SpeedButton4"),
                            QStringLiteral("删除&D"));
  SpeedButton5 = toolBarButton(this, QStringLiteral("SpeedButton5"),
                            QStringLiteral("查询&F"));
  SpeedButton82 = toolBarButton(this, QStringLiteral("SpeedButton82"),
                             QStringLiteral("查看&V"));
  SpeedButton_wgl = toolBarButton(this, QStringLiteral("SpeedButton_wgl"),
                               QStringLiteral("网格列&T"));
  SpeedButton_help = toolBarButton(this, QStringLiteral("SpeedButton_help"),
                                QStringLiteral("帮助&K"));
  SpeedButton7 = toolBarButton(this, QStringLiteral("SpeedButton7"),
                            QStringLiteral("退出&Q"));
  connect(SpeedButton1, &QToolButton::clicked, this,
          &Tsp_gsxx_frm::SpeedButton1Click);
  connect(SpeedButton2, &QToolButton::clicked, this,
          &Tsp_gsxx_frm::SpeedButton2Click);
  connect(SpeedButton3, &QToolButton::clicked, this,
          &Tsp_gsxx_frm::SpeedButton3Click);
  // a failing delete is not caught by the window: it reaches the error display
  connect(SpeedButton4, &QToolButton::clicked, this,
          qv::guarded(this, [this] { SpeedButton4Click(); }));
  connect(SpeedButton5, &QToolButton::clicked, this,
          &Tsp_gsxx_frm::SpeedButton5Click);
  connect(SpeedButton82, &QToolButton::clicked, this,
          &Tsp_gsxx_frm::SpeedButton82Click);
  connect(SpeedButton_wgl, &QToolButton::clicked, this,
          &Tsp_gsxx_frm::SpeedButton_wglClick);
  connect(SpeedButton_help, &QToolButton::clicked, this,
          &Tsp_gsxx_frm::SpeedButton_helpClick);
  connect(SpeedButton7, &QToolButton::clicked, this, &QDialog::reject);

  DBGridEh1->setObjectName(QStringLiteral("DBGridEh1"));
  DBGridEh1->setDataset(ADOQuery1);
  // Records are not typed into the grid; adding and changing go through openEdit.
  DBGridEh1->setReadOnly(true);
  DBGridEh1->setRowHighlight(true); // the current row tinted, as every register list
  DBGridEh1->setFooterRowCount(2);
  DBGridEh1->addColumn(QStringLiteral("gsmc"), QStringLiteral("公司名称"), 150);
  DBGridEh1->addColumn(QStringLiteral("gsdz"), QStringLiteral("公司地址"), 150);
  DBGridEh1->addColumn(QStringLiteral("frdb"), QStringLiteral("法人代表"), 80);
  DBGridEh1->addColumn(QStringLiteral("lxdh"), QStringLiteral("联系电话"), 100);
  DBGridEh1->addColumn(QStringLiteral("gscz"), QStringLiteral("公司传真"), 100);
  DBGridEh1->addColumn(QStringLiteral("yzbm"), QStringLiteral("公司邮编"), 70);
  DBGridEh1->addColumn(QStringLiteral("gswz"), QStringLiteral("公司网址"), 120);
  DBGridEh1->addColumn(QStringLiteral("bz"), QStringLiteral("备注"), 150);
  // A double click does the same as 查看. It tests the button's visibility, so hiding the button
  // takes away the double click too.
  connect(DBGridEh1, &QAbstractItemView::doubleClicked, this, [this] {
    if (SpeedButton82->isVisible())
      SpeedButton82Click();
  });

  auto *tools = new QHBoxLayout;
  for (QToolButton *b :
       {SpeedButton1, SpeedButton2, SpeedButton3, SpeedButton4, SpeedButton5,
        SpeedButton82, SpeedButton_wgl, SpeedButton_help, SpeedButton7})
    tools->addWidget(b);
  tools->addStretch();
  auto *lay = new QVBoxLayout(this);
  lay->addLayout(tools);
  lay->addWidget(DBGridEh1);
  resize(800, 480);

  // The result is not needed here: on failure FormCreate has already queued the closing of the
  // dialog.
  FormCreate();
}

Tsp_gsxx_frm::~Tsp_gsxx_frm() {
  // The query dialog holds a pointer to ADOQuery1, and both are children of this window. Deleting
  // it here makes sure it goes before the dataset, which the base class destroys later. If 查询 was
  // never used, the pointer is null and delete does nothing.
  delete gsxxfind;
  // Clears the global only while it points to this window, so another instance that has taken its
  // place stays reachable.
  if (sp_gsxx_frm == this)
    sp_gsxx_frm = nullptr;
}

// Answers true when the list is loaded. A failed grid layout ends it before the database is asked;
// a failed load shows a message first. Both ways queue the closing of the dialog and answer false.
bool Tsp_gsxx_frm::FormCreate() {
  if (!applyGridLayout(this, DBGridEh1)) {
    // A direct reject would come too early, since the constructor is still running and a modal
    // loop started later would not notice it. The queued call runs once the event loop is reached.
    QTimer::singleShot(0, this, &QDialog::reject);
    return false;
  }
  DBGridEh1->setFrozenColumns(2);
  try {
    ADOQuery1->open(qv::conn(qv::kConnAccountSet), kSqlFirst);
    setup_grid(DBGridEh1, QString(), QStringLiteral("ado"), true);
    add_count_footer(DBGridEh1, false);
  } catch (const std::exception &e) {
    qv::showInfo(qv::failureText(e, kConnError), this);
    QTimer::singleShot(0, this, &QDialog::reject);
    return false;
  }
  return true;
}

// Both list statements return the same columns, so the grid setup of FormCreate stays in use. When
// open throws, the earlier rows are already closed, and the window stays open with the list empty
// until the next load.
void Tsp_gsxx_frm::SpeedButton1Click() {
  try {
    ADOQuery1->close();
    ADOQuery1->open(qv::conn(qv::kConnAccountSet), kSqlAll);
  } catch (const std::exception &e) {
    qv::showInfo(qv::failureText(e, kConnError), this);
  }
}

// Runs the edit dialog modally in one of three modes: "add", "update" or "look". The mode and the
// dataset are set after construction and before showing, so the dialog's constructor cannot rely
// on them.
void Tsp_gsxx_frm::openEdit(const QString &mode) {
  try {
    sp_gsxxadd_frm = new Tsp_gsxxadd_frm(this);
    sp_gsxxadd_frm->lx = mode;
    sp_gsxxadd_frm->ADOQuery_gd_temp = ADOQuery1;
    qv::showModal(sp_gsxxadd_frm);
  } catch (...) {
  }
  // Reached after a normal end and after an exception alike, so the dialog does not outlive this
  // call and the global is not left pointing to a deleted window.
  delete sp_gsxxadd_frm;
  sp_gsxxadd_frm = nullptr;
}

// Adding needs no current row, so an empty list is no obstacle here.
void Tsp_gsxx_frm::SpeedButton2Click() { openEdit(QStringLiteral("add")); }

void Tsp_gsxx_frm::SpeedButton3Click() {
  if (ADOQuery1->isEmpty()) {
    qv::showInfo(QStringLiteral("没有要修改的数据!"), this);
    return;
  }
  openEdit(QStringLiteral("update"));
}

void Tsp_gsxx_frm::SpeedButton82Click() {
  if (ADOQuery1->isEmpty()) {
    qv::showInfo(QStringLiteral("没有要查看的数据!"), this);
    return;
  }
  openEdit(QStringLiteral("look"));
}

// Deletes the current row by its id after a confirmation. A throwing delete leaves the method
// before the refresh, so the list then still shows the row.
void Tsp_gsxx_frm::SpeedButton4Click() {
  if (ADOQuery1->isEmpty()) {
    qv::showInfo(QStringLiteral("没有要删除的数据!"), this);
    return;
  }
  if (!qv::askYesNo(QStringLiteral("真的要删除这条数据吗?"), this))
    return;
  qv::exec(qv::conn(qv::kConnAccountSet),
           QStringLiteral("delete from sp_gsxxb where id = :id"),
           {{"id", ADOQuery1->value(QStringLiteral("id"))}});
  // No statement is passed, so the list stays with the one last opened instead of returning to the
  // first 100 rows.
  ADOQuery1->refresh();
}

// The query dialog is created on first use and kept until the destructor, so later calls show the
// same instance again.
void Tsp_gsxx_frm::SpeedButton5Click() {
  if (!gsxxfind)
    gsxxfind = new Tsp_gsxxfind_frm(this);
  // Has to be set before showModal, which returns only after the dialog has closed.
  gsxxfind->ADOQuery_gd_temp = ADOQuery1;
  qv::showModal(gsxxfind);
}

void Tsp_gsxx_frm::SpeedButton_wglClick() {
  show_grid_columns(DBGridEh1, kFormName, kCaption);
}

void Tsp_gsxx_frm::SpeedButton_helpClick() {
  // The caption alone is enough, as openSettingsHelp puts the path of the system settings before
  // it.
  qv::login::openSettingsHelp(kCaption);
}
