/*
 * Shows the log table sp_czrzb in a read-only grid, with buttons to list, query and export it. The
 * constructor builds the widgets and ends in FormCreate, which hides the buttons the operator has
 * no right to and loads the newest 100 rows. Loads go through openLog, also those of the query
 * dialog, and it reopens the one dataset the grid reads. openLog lets errors through, and its
 * callers turn them into messages.
 */
#include "login/sp_czrz.h"

#include "login/sp_czrzfind.h"
#include "platform/core/messages.h"
#include "platform/db/db.h"
#include "platform/db/lock_wait.h"
#include "platform/ui/tool_button.h"
#include "shell/cur_user.h"
#include "shell/query_helpers.h"
#include "shell/sp_grid_public.h"
#include "shell/sp_main.h"
#include "shell/sp_rights.h"

#include <QHBoxLayout>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

Tsp_czrz_frm *sp_czrz_frm = nullptr;

namespace {

const QString kFormName = QStringLiteral("sp_czrz_frm");
// Also the title given to the export and the last part of the help path, so changing it changes
// those too.
const QString kCaption = QStringLiteral("操作日志");

// The window's statements.
const QString kSqlNewest =
    QStringLiteral("select * from sp_czrzb order by id desc limit 100");
// Without a limit, so a long log is requested in full.
const QString kSqlAll =
    QStringLiteral("select * from sp_czrzb order by id desc");

} // namespace

Tsp_czrz_frm::Tsp_czrz_frm()
    : MdiChild(kFormName, kCaption), ADOQuery1(new qv::Dataset(this)),
      DBGridEh1(new qv::DataGrid(body())) {
  using qv::toolBarButton;
  ADOQuery1->setObjectName(QStringLiteral("ADOQuery1"));
  SpeedButton3 = toolBarButton(body(), QStringLiteral("SpeedButton3"),
                            QStringLiteral("全部&A"));
  SpeedButton5 = toolBarButton(body(), QStringLiteral("SpeedButton5"),
                            QStringLiteral("查询&F"));
  SpeedButton2 = toolBarButton(body(), QStringLiteral("SpeedButton2"),
                            QStringLiteral("导出&C"));
  SpeedButton_wgl = toolBarButton(body(), QStringLiteral("SpeedButton_wgl"),
                               QStringLiteral("网格列&T"));
  SpeedButton_help = toolBarButton(body(), QStringLiteral("SpeedButton_help"),
                                QStringLiteral("帮助&K"));
  SpeedButton7 = toolBarButton(body(), QStringLiteral("SpeedButton7"),
                            QStringLiteral("退出&Q"));
  connect(SpeedButton3, &QToolButton::clicked, this,
          &Tsp_czrz_frm::SpeedButton3Click);
  connect(SpeedButton5, &QToolButton::clicked, this,
          &Tsp_czrz_frm::SpeedButton5Click);
  connect(SpeedButton2, &QToolButton::clicked, this,
          &Tsp_czrz_frm::SpeedButton2Click);
  connect(SpeedButton_wgl, &QToolButton::clicked, this,
          &Tsp_czrz_frm::SpeedButton_wglClick);
  connect(SpeedButton_help, &QToolButton::clicked, this,
          &Tsp_czrz_frm::SpeedButton_helpClick);
  connect(SpeedButton7, &QToolButton::clicked, this, &QWidget::close);

  DBGridEh1->setObjectName(QStringLiteral("DBGridEh1"));
  DBGridEh1->setDataset(ADOQuery1);
  DBGridEh1->setReadOnly(true);
  DBGridEh1->setRowSelect(true);
  DBGridEh1->setFooterRowCount(2);
  DBGridEh1->addColumn(QStringLiteral("id"), QStringLiteral("自动编号"), 70);
  DBGridEh1->addColumn(QStringLiteral("czrq"), QStringLiteral("操作日期"), 140);
  DBGridEh1->addColumn(QStringLiteral("czybh"), QStringLiteral("操作员编号"),
                       80);
  DBGridEh1->addColumn(QStringLiteral("czyxm"), QStringLiteral("操作员姓名"),
                       90);
  DBGridEh1->addColumn(QStringLiteral("nrms"), QStringLiteral("内容描述"), 120);
  DBGridEh1->addColumn(QStringLiteral("jsjmc"), QStringLiteral("计算机名称"),
                       120);
  DBGridEh1->addColumn(QStringLiteral("ipdz"), QStringLiteral("IP地址"), 120);
  closeOnEscape(DBGridEh1);

  auto *tools = new QHBoxLayout;
  for (QToolButton *b : {SpeedButton3, SpeedButton5, SpeedButton2,
                         SpeedButton_wgl, SpeedButton_help, SpeedButton7})
    tools->addWidget(b);
  tools->addStretch();
  auto *lay = new QVBoxLayout(body());
  lay->addLayout(tools);
  lay->addWidget(DBGridEh1);

  // Must come last: FormCreate hides buttons and works on the grid and its columns, which have to
  // exist by then.
  FormCreate();
}

Tsp_czrz_frm::~Tsp_czrz_frm() = default;

// Applies the rights, then the grid layout, then the first load. The administrator skips the
// rights part and keeps all buttons.
void Tsp_czrz_frm::FormCreate() {
  if (cur_user.czybh != kAdminOperator) {
    const bool query = has_right(cur_user.czyqx, QStringLiteral("09a6f1z"));
    // 全部 and 查询 share one right. Without it the operator sees no more than the newest 100 rows.
    SpeedButton3->setVisible(query);
    SpeedButton5->setVisible(query);
    SpeedButton2->setVisible(
        has_right(cur_user.czyqx, QStringLiteral("09a6f2z")));
    SpeedButton_wgl->setVisible(
        has_right(cur_user.czyqx, QStringLiteral("09a6f3z")));
  }
  if (!applyGridLayout(this, DBGridEh1)) {
    // The close is queued because this still runs inside the constructor, before the creator has
    // the pointer or can show the window. The event loop carries it out afterwards.
    QTimer::singleShot(0, this, &QWidget::close);
    return;
  }
  try {
    openLog(kSqlNewest);
  } catch (const std::exception &e) {
    qv::showInfo(qv::failureText(e, QStringLiteral("出现错误,可能是数据库连接中断引起的!")), this);
    QTimer::singleShot(0, this, &QWidget::close);
  }
}

// The statement must return the fields of the columns added in the constructor (id to ipdz). The
// old result is closed before the new statement runs, so when open throws, the earlier rows are
// already gone and the grid setup is skipped.
void Tsp_czrz_frm::openLog(const QString &sql, const QVariantMap &params) {
  ADOQuery1->close();
  ADOQuery1->open(qv::conn(qv::kConnAccountSet), sql, params);
  setup_grid(DBGridEh1, QString(), QStringLiteral("ado"), true);
  add_count_footer(DBGridEh1, false);
}

// A failure here only shows the message and leaves the window open, unlike the first load, which
// closes it.
void Tsp_czrz_frm::SpeedButton3Click() {
  try {
    openLog(kSqlAll);
  } catch (const std::exception &e) {
    qv::showInfo(qv::failureText(e, QStringLiteral("出现错误,可能是数据库连接中断引起的!")), this);
  }
}

void Tsp_czrz_frm::SpeedButton5Click() {
  // The dialog receives openLog as a callback. The captured this stays valid for it, since the
  // dialog is a child of this window and is deleted in closing at the latest.
  if (!czrzfind)
    czrzfind = new Tsp_czrzfind_frm(
        [this](const QString &sql, const QVariantMap &params) { openLog(sql, params); }, this);
  qv::showModal(czrzfind);
}

void Tsp_czrz_frm::SpeedButton2Click() {
  export_grid(QStringLiteral("N"), kCaption, nullptr, DBGridEh1);
}

void Tsp_czrz_frm::SpeedButton_wglClick() {
  show_grid_columns(DBGridEh1, kFormName, kCaption);
}

void Tsp_czrz_frm::SpeedButton_helpClick() {
  qv::openHelpTopic(QStringLiteral("系统设置\\") + kCaption);
}

void Tsp_czrz_frm::closing() {
  delete czrzfind;
  // SpeedButton5Click creates the dialog only when this pointer is null, so it must not keep the
  // deleted address.
  czrzfind = nullptr;
}
