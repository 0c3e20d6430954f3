/*
 * Shows the attribute definitions in a read-only grid and runs the changes made to them. The first
 * showing goes through showEvent to FormShow, which applies the layout and opens the dataset.
 * Adding, modifying and viewing hand that same dataset to a Tsp_tssxadd_frm, so both windows share
 * one cursor. Deletes here and saves in that window pass through commit_tssx_change, which also
 * sets str_change. On closing, done calls FormCloseQuery, which reads str_change to decide whether
 * to restart.
 */
#include "login/sp_tssx.h"
#include "platform/ui/bare_dialog.h"

#include "login/sp_tssxadd.h"
#include "login/sp_tssxfind.h"
#include "platform/core/messages.h"
#include "platform/db/db.h"
#include "platform/db/lock_wait.h"
#include "platform/ui/tool_button.h"
#include "shell/query_helpers.h"
#include "shell/sp_grid_public.h"
#include "shell/sp_main.h"
#include "shell/sp_tssx_public.h"

#include <QDateTime>
#include <QHBoxLayout>
#include <QToolButton>
#include <QVBoxLayout>

Tsp_tssx_frm *sp_tssx_frm = nullptr;

namespace {

const QString kFormName = QStringLiteral("sp_tssx_frm");
const QString kCaption = QStringLiteral("特殊属性");
const QString kConnectionError =
    QStringLiteral("出现错误,可能是数据库连接中断引起的!");

// ---- statements of the list
const QString kSelectList =
    QStringLiteral("select * from sp_sp_columnb %1 order by id");
// the row leaves with the values the column work needs, read under the row lock
const QString kDeleteDefinition =
    QStringLiteral("delete from sp_sp_columnb where id = :id returning "
                   "zdbh::text, nx::text, sjlrfs::text");
// Keeps a single row for 'tssx': the first change inserts it and later ones overwrite lxmc. The
// conflict clause needs a unique constraint on fllx.
const QString kTouchMarker =
    QStringLiteral("insert into sp_table01b (fllx, lxmc) values ('tssx', :t)"
                   " on conflict (fllx) do update set lxmc = excluded.lxmc");

} // namespace

// Used for both creating and deleting, so the two procedures receive the same code for a
// definition. A value matching neither constant, such as kTssxLine, gives the empty string.
QString tssx_entry_code(const QString &sjlrfs) {
  if (sjlrfs == kTssxGoods)
    return QStringLiteral("sp");
  if (sjlrfs == kTssxWarehouse)
    return QStringLiteral("ck");
  return QString();
}

void touch_tssx_marker(QSqlDatabase db) {
  // this computer's clock, as the POS compares it with its own copy
  qv::exec(db, kTouchMarker,
           {{"t", QDateTime::currentDateTime().toString(
                      QStringLiteral("yyyy-MM-dd HH:mm:ss"))}});
}

// Runs the change, then the marker, then the commit. A text returned by the change counts as a
// refusal, while an exception leaving it reaches the outer catch and shows the general failure
// text. A caller that wants the user to see the exact reason must therefore return it instead of
// throwing.
bool commit_tssx_change(QSqlDatabase db, QWidget *parent,
                        const QString &failure, QString *changed,
                        const std::function<std::optional<QString>()> &change) {
  try {
    qv::Transaction tx(db);
    if (const std::optional<QString> refused = change()) {
      // Rolled back before the message box opens, so no database locks are held while the user
      // reads it.
      tx.rollback();
      qv::showInfo(*refused, parent);
      return false;
    }
    if (changed)
      *changed = QStringLiteral("Y");
    // The marker has its own handler so that its failure is reported with the database's message;
    // the definition change is rolled back with it.
    try {
      touch_tssx_marker(db);
    } catch (const qv::DbError &e) {
      tx.rollback();
      qv::showInfo(QStringLiteral("更新出错,") + e.message, parent);
      return false;
    }
    tx.commit();
  } catch (...) {
    qv::showInfo(failure, parent);
    return false;
  }
  return true;
}

Tsp_tssx_frm::Tsp_tssx_frm(QWidget *parent)
    : QDialog(parent), ADOQuery1(new qv::Dataset(this)),
      DBGridEh1(new qv::DataGrid(this)),
      SpeedButton3(qv::toolBarButton(this, QStringLiteral("SpeedButton3"),
                                         QStringLiteral("全部&A"))),
      SpeedButton4(qv::toolBarButton(this, QStringLiteral("SpeedButton4"),
                                         QStringLiteral("添加&N"))),
      SpeedButton5(qv::toolBarButton(this, QStringLiteral("SpeedButton5"),
                                         QStringLiteral("修改&E"))),
      SpeedButton6(qv::toolBarButton(this, QStringLiteral("SpeedButton6"),
                                         QStringLiteral("删除&D"))),
      SpeedButton7(qv::toolBarButton(this, QStringLiteral("SpeedButton7"),
                                         QStringLiteral("查询&F"))),
      SpeedButton82(qv::toolBarButton(this, QStringLiteral("SpeedButton82"),
                                          QStringLiteral("查看&V"))),
      SpeedButton_wgl(qv::toolBarButton(
          this, QStringLiteral("SpeedButton_wgl"), QStringLiteral("网格列&T"))),
      SpeedButton_help(qv::toolBarButton(
          this, QStringLiteral("SpeedButton_help"), QStringLiteral("帮助&K"))),
      SpeedButton8(qv::toolBarButton(this, QStringLiteral("SpeedButton8"),
                                         QStringLiteral("退出&Q"))) {
  // Published for other code while the window lives; the destructor clears it only if it still
  // points to this instance, so a newer window's pointer survives.
  sp_tssx_frm = this;
  setObjectName(kFormName);
  setWindowTitle(kCaption);
  qv::setDialogBorder(this, qv::DialogBorder::Fixed); // opened modally from the settings: no minimise
  ADOQuery1->setObjectName(QStringLiteral("ADOQuery1"));
  DBGridEh1->setObjectName(QStringLiteral("DBGridEh1"));
  DBGridEh1->setDataset(ADOQuery1);
  DBGridEh1->setReadOnly(true);
  DBGridEh1->setRowSelect(true);
  DBGridEh1->setFooterRowCount(2);
  // Keeps the first two columns, the number and the name, in place during horizontal scrolling.
  DBGridEh1->setFrozenColumns(2);
  const struct {
    const char *field;
    const char *title;
    int width;
  } columns[] = {{"zdbh", "特殊属性编号", 120},
                 {"zdmc", "特殊属性名称", 120},
                 {"nx", "特殊属性类型", 100},
                 {"xskd", "显示宽度", 60},
                 {"sjlrfs", "数据录入方式", 150},
                 {"px", "显示序号", 60},
                 {"bt", "必填", 40},
                 {"cyz", "常用值", 150}};
  // Field names are plain ASCII, but the titles are Chinese and have to be decoded as UTF-8.
  for (const auto &c : columns)
    DBGridEh1->addColumn(QString::fromLatin1(c.field),
                         QString::fromUtf8(c.title), c.width);

  connect(SpeedButton3, &QToolButton::clicked, this,
          &Tsp_tssx_frm::SpeedButton3Click);
  connect(SpeedButton4, &QToolButton::clicked, this,
          &Tsp_tssx_frm::SpeedButton4Click);
  connect(SpeedButton5, &QToolButton::clicked, this,
          &Tsp_tssx_frm::SpeedButton5Click);
  connect(SpeedButton6, &QToolButton::clicked, this,
          &Tsp_tssx_frm::SpeedButton6Click);
  connect(SpeedButton7, &QToolButton::clicked, this,
          &Tsp_tssx_frm::SpeedButton7Click);
  connect(SpeedButton82, &QToolButton::clicked, this,
          &Tsp_tssx_frm::SpeedButton82Click);
  connect(SpeedButton_wgl, &QToolButton::clicked, this,
          &Tsp_tssx_frm::SpeedButton_wglClick);
  connect(SpeedButton_help, &QToolButton::clicked, this,
          &Tsp_tssx_frm::SpeedButton_helpClick);
  connect(SpeedButton8, &QToolButton::clicked, this,
          &Tsp_tssx_frm::SpeedButton8Click);
  // A double click acts as the view button, and does nothing while that button is hidden.
  connect(DBGridEh1, &qv::DataGrid::doubleClickedRow, this, [this](int) {
    if (SpeedButton82->isVisibleTo(this))
      SpeedButton82Click();
  });

  auto *tools = new QHBoxLayout;
  for (QToolButton *b :
       {SpeedButton3, SpeedButton4, SpeedButton5, SpeedButton6, SpeedButton7,
        SpeedButton82, SpeedButton_wgl, SpeedButton_help, SpeedButton8})
    tools->addWidget(b);
  tools->addStretch();
  auto *layout = new QVBoxLayout(this);
  layout->addLayout(tools);
  layout->addWidget(DBGridEh1);
  resize(900, 520);
}

Tsp_tssx_frm::~Tsp_tssx_frm() {
  if (sp_tssx_frm == this)
    sp_tssx_frm = nullptr;
}

void Tsp_tssx_frm::showEvent(QShowEvent *event) {
  QDialog::showEvent(event);
  // A dialog gets a show event each time it is shown again; the flag keeps later ones from
  // reloading the list and resetting str_change.
  if (!m_shown) {
    m_shown = true;
    FormShow();
  }
}

bool Tsp_tssx_frm::FormShow() {
  m_shown = true;
  // The stored layout is applied before the data is opened; if that fails, no query is run.
  if (!load_grid_layout(objectName(), DBGridEh1, false)) {
    qv::showInfo(kGridLayoutLoadError, this);
    reject();
    return false;
  }
  try {
    str_change = QStringLiteral("N");
    loadList();
    setup_grid(DBGridEh1, QString(), QStringLiteral("ado"), true);
    add_count_footer(DBGridEh1, false);
  } catch (...) {
    qv::showInfo(kConnectionError, this);
    reject();
    return false;
  }
  return true;
}

// The text replaces %1 directly, so a non-empty condition must bring its own "where" keyword, with
// its values passed in params. With the defaults the whole table is listed.
void Tsp_tssx_frm::loadList(const QString &where, const QVariantMap &params) {
  ADOQuery1->close();
  ADOQuery1->open(qv::conn(qv::kConnAccountSet), kSelectList.arg(where),
                  params);
}

// An invalid id skips the search, and the cursor stays wherever the refresh put it.
void Tsp_tssx_frm::reloadAt(const QVariant &id) {
  ADOQuery1->refresh();
  if (id.isValid())
    ADOQuery1->locate(QStringLiteral("id"), {id});
}

void Tsp_tssx_frm::SpeedButton3Click() {
  try {
    loadList();
  } catch (const qv::DbError &e) {
    qv::showInfo(qv::failureText(e, kConnectionError), this);
  }
}

// The three members must be set before the window is shown, because its FormShow reads the mode
// and the current row at that moment. It also steps through this dataset itself, which moves the
// cursor of the list behind it.
void Tsp_tssx_frm::openAddWindow(const QString &lx) {
  Tsp_tssxadd_frm w(this);
  w.lx = lx;
  w.ADOQuery_gd_temp = ADOQuery1;
  w.list = this;
  qv::showModal(&w);
}

void Tsp_tssx_frm::SpeedButton4Click() { openAddWindow(QStringLiteral("add")); }

void Tsp_tssx_frm::SpeedButton5Click() {
  // The window fills its fields from the current row, so there has to be one.
  if (ADOQuery1->isEmpty()) {
    qv::showInfo(QStringLiteral("没有要修改的数据!"), this);
    return;
  }
  openAddWindow(QStringLiteral("update"));
}

void Tsp_tssx_frm::SpeedButton82Click() {
  if (ADOQuery1->isEmpty()) {
    qv::showInfo(QStringLiteral("没有要查看的数据!"), this);
    return;
  }
  openAddWindow(QStringLiteral("look"));
}

void Tsp_tssx_frm::SpeedButton6Click() {
  if (ADOQuery1->isEmpty()) {
    qv::showInfo(QStringLiteral("没有要删除的数据!"), this);
    return;
  }
  if (!qv::askYesNo(
          QStringLiteral("删除特殊属性会改变数据的存储结构,"
                         "\r建议您先备份数据库且确保只有您一人登录软件,\r"
                         "以防删除特殊属性失败时可以恢复数据库,"
                         "\r这个特殊属性的数据也会被删除,"
                         "数据将不能恢复,真的要删除?"),
          this))
    return;
  QSqlDatabase db = qv::conn(qv::kConnAccountSet);
  // The row is deleted first and hands back its number, type and way of entry; these go to
  // spsx_del. Using the returned values instead of the grid's means the procedure works on what
  // the database held, even if the list is out of date.
  const bool deleted = commit_tssx_change(
      db, this, QStringLiteral("删除数据时出现错误,请按全部按钮进行刷新!"),
      &str_change, [&] {
        QSqlQuery q =
            qv::exec(db, kDeleteDefinition,
                     {{"id", ADOQuery1->value(QStringLiteral("id"))}});
        // No returned row means the definition was already deleted elsewhere. The exception leads
        // to the general message, which asks the user to refresh.
        if (!q.next())
          throw qv::DbError(QStringLiteral("definition gone"),
                            kDeleteDefinition, QString());
        const QString zdbh = q.value(0).toString();
        const QString nx = q.value(1).toString();
        const QString sjlrfs = q.value(2).toString();
        // An error raised by the procedure becomes a refusal, so the row deletion is undone and
        // the procedure's own text is shown.
        try {
          qv::callPosting(db, QStringLiteral("spsx_del"),
                          {zdbh, nx, tssx_entry_code(sjlrfs)});
        } catch (const qv::ProcError &e) {
          return std::optional<QString>(e.text);
        }
        return std::optional<QString>();
      });
  if (!deleted)
    return;
  // the columns are gone: show the list as the database has it
  try {
    // Keeps the cursor near the deleted row. Deleting the last of five rows leaves row = 4 and a
    // count of 4, so the cursor goes to min(4, 3) = 3. The deletion is already committed, so a
    // failed refresh is ignored and success is still reported.
    const int row = ADOQuery1->currentRow();
    ADOQuery1->refresh();
    if (!ADOQuery1->isEmpty())
      ADOQuery1->moveTo(qMin(row, ADOQuery1->recordCount() - 1));
  } catch (...) {
  }
  qv::showInfo(QStringLiteral("已成功删除!"), this);
}

void Tsp_tssx_frm::SpeedButton7Click() {
  // Later queries reuse the same dialog. Its callback feeds the condition and parameters to
  // loadList, so a query replaces the rows shown in this grid.
  if (!sp_tssxfind_frm)
    sp_tssxfind_frm = new Tsp_tssxfind_frm(
        [this](const QString &where, const QVariantMap &params) { loadList(where, params); }, this);
  qv::showModal(sp_tssxfind_frm);
}

void Tsp_tssx_frm::SpeedButton_wglClick() {
  show_grid_columns(DBGridEh1, objectName(), kCaption);
}

void Tsp_tssx_frm::SpeedButton_helpClick() {
  if (sp_main_frm)
    sp_main_frm->open_help(
        Tsp_main_frm::helpTopic(QStringLiteral("系统设置"),
                                QStringLiteral("系统初始设置"), windowTitle()));
}

void Tsp_tssx_frm::SpeedButton8Click() { reject(); }

void Tsp_tssx_frm::done(int result) {
  // The flag is set before FormCloseQuery runs, so if closing or restarting leads back into done,
  // the query is not repeated.
  if (!m_closing) {
    m_closing = true;
    FormCloseQuery();
  }
  QDialog::done(result);
}

void Tsp_tssx_frm::FormCloseQuery() {
  // Deleting a null pointer is harmless when no query was ever opened, and the QPointer resets
  // itself afterwards.
  delete sp_tssxfind_frm.data();
  if (str_change != QLatin1String("Y"))
    return;
  qv::showInfo(QStringLiteral("由于设置了特殊属性,本软件将会自动重新启动,"
                              "用于加载新设置的特殊属性!"),
               this);
  // Without a main window the throw leads to the same handler as a failed restart, so both cases
  // go on to endApplication.
  try {
    if (!sp_main_frm)
      throw std::runtime_error("no main window");
    sp_main_frm->fzsz_zxdlExecute();
  } catch (...) {
    Tsp_main_frm::endApplication();
  }
}
