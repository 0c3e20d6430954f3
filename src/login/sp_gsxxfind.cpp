/*
 * Searches sp_gsxxb by up to eight texts and puts the result into the dataset the list window
 * shows. SpeedButton1Click turns the boxes into a condition and reopens ADOQuery_gd_temp, which
 * must be set before the first search. The dialog stays open afterwards, so the search can be
 * refined and repeated.
 */
#include "login/sp_gsxxfind.h"
#include "platform/ui/bare_dialog.h"

#include "shell/handler_guard.h"
#include "shell/sql_where.h"
#include "shell/query_helpers.h"
#include "platform/core/messages.h"
#include "platform/dataset/dataset.h"
#include "platform/db/db.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// box, column and label, in the order the condition is built
struct Box {
  const char *name, *column, *label;
};
// The index ties three places together: the constructor creates box i from entry i, and
// SpeedButton1Click reads box i for the column of entry i. Reordering the entries therefore means
// reordering both edit arrays.
const Box kBoxes[] = {
    {"Edit1", "gsmc", "公司名称%"}, {"Edit2", "frdb", "法人代表%"},
    {"Edit3", "lxdh", "联系电话%"}, {"Edit4", "gscz", "公司传真%"},
    {"Edit5", "gsdz", "公司地址%"}, {"Edit6", "yzbm", "公司邮编%"},
    {"Edit7", "gswz", "公司网址%"}, {"Edit8", "bz", "备注%"}};
} // namespace

Tsp_gsxxfind_frm::Tsp_gsxxfind_frm(QWidget *parent) : QDialog(parent) {
  using qv::toolButton;
  setObjectName(QStringLiteral("sp_gsxxfind_frm"));
  setWindowTitle(QStringLiteral("查询公司信息"));
  qv::setDialogBorder(this, qv::DialogBorder::Fixed);
  QLineEdit **edits[] = {&Edit1, &Edit2, &Edit3, &Edit4,
                         &Edit5, &Edit6, &Edit7, &Edit8};
  auto *grid = new QGridLayout;
  for (int i = 0; i < 8; ++i) {
    auto *e = new QLineEdit(this);
    e->setObjectName(QString::fromLatin1(kBoxes[i].name));
    *edits[i] = e;
    // two columns, then 公司网址 and 备注 across
    const int row = i < 6 ? i / 2 : i - 3;
    // For i = 5 this gives row 2, column 2; i = 6 and 7 take rows 3 and 4 from column 0, with wide
    // boxes.
    const int col = i < 6 ? (i % 2) * 2 : 0;
    grid->addWidget(new QLabel(QString::fromUtf8(kBoxes[i].label), this), row,
                    col);
    grid->addWidget(e, row, col + 1, 1, i < 6 ? 1 : 3);
  }
  SpeedButton1 = toolButton(this, QStringLiteral("SpeedButton1"),
                            QStringLiteral("确定&Y"));
  SpeedButton2 = toolButton(this, QStringLiteral("SpeedButton2"),
                            QStringLiteral("退出&Q"));
  connect(SpeedButton1, &QToolButton::clicked, this,
          &Tsp_gsxxfind_frm::SpeedButton1Click);
  connect(SpeedButton2, &QToolButton::clicked, this, &QDialog::reject);
  auto *buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(SpeedButton1);
  buttons->addWidget(SpeedButton2);
  auto *lay = new QVBoxLayout(this);
  lay->addLayout(grid);
  lay->addLayout(buttons);
}

void Tsp_gsxxfind_frm::SpeedButton1Click() {
  const QLineEdit *edits[] = {Edit1, Edit2, Edit3, Edit4,
                              Edit5, Edit6, Edit7, Edit8};
  // The texts travel as parameters beside the condition text, so both must come from the same
  // SqlWhere.
  qv::SqlWhere where;
  for (int i = 0; i < 8; ++i)
    where.contains(QString::fromLatin1(kBoxes[i].column), edits[i]->text());
  // catches nothing: a failure leaves the list closed and reaches the error display
  qv::runGuarded(this, [&] {
    // The dataset is closed before it is opened with the new statement, and the rows come back
    // ordered by company name.
    ADOQuery_gd_temp->close();
    ADOQuery_gd_temp->open(qv::conn(qv::kConnAccountSet),
                           QStringLiteral("select * from sp_gsxxb") +
                               where.text() + QStringLiteral(" order by gsmc"),
                           where.params());
  });
}

// Enter searches from whichever box has the focus; other keys, such as Esc, keep their QDialog
// meaning.
void Tsp_gsxxfind_frm::keyPressEvent(QKeyEvent *event) {
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    SpeedButton1Click();
    return;
  }
  QDialog::keyPressEvent(event);
}
