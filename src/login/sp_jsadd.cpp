/*
 * Checks a typed role name, inserts it into sp_jsqxb and hands it to the rights window. The
 * database row comes first; only after a successful insert is the name appended to the owner's
 * role list and the owner's edit handler run on that new row. A refused name leaves the dialog
 * open with the focus back in the box. Keys typed in the name box go to the suggestion list first,
 * then Enter confirms and Escape cancels.
 */
#include "login/sp_jsadd.h"

#include "login/sp_qxsz.h"
#include "platform/core/messages.h"
#include "platform/dataset/dataset.h"
#include "platform/db/db.h"
#include "platform/grid/datagrid.h"
#include "shell/name_suggestions.h"
#include "shell/query_helpers.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

namespace {
const QString kSqlExists = QStringLiteral("select 1 from sp_jsqxb where jsmc = :jsmc limit 1");
const QString kSqlInsert = QStringLiteral("insert into sp_jsqxb (jsmc) values (:jsmc)");
const QString kSqlSimilar = QStringLiteral("select jsmc from sp_jsqxb where jsmc like :pattern order by jsmc limit 5");
const QString kMsgEmpty = QStringLiteral("角色名称不能为空!");
const QString kMsgExists = QStringLiteral("已经存在这个角色了,请输入另外一个!");
} // namespace

Tsp_jsadd_frm::Tsp_jsadd_frm(Tsp_qxsz_frm *owner, QWidget *parent) : QDialog(parent), m_owner(owner)
{
    setObjectName(QStringLiteral("sp_jsadd_frm"));
    setWindowTitle(QStringLiteral("添加角色"));
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->installEventFilter(this);
    ADOQuery1 = new qv::Dataset(this);
    ADOQuery1->setObjectName(QStringLiteral("ADOQuery1"));
    DBGridEh1 = new qv::DataGrid(this);
    DBGridEh1->setObjectName(QStringLiteral("DBGridEh1"));
    DBGridEh1->addColumn(QStringLiteral("jsmc"), QStringLiteral("角色名称"), 200);
    DBGridEh1->setMaximumHeight(130);
    m_names = new qv::NameSuggestions(Edit1, DBGridEh1, ADOQuery1, QStringLiteral("jsmc"), kSqlSimilar);

    SpeedButton1 = qv::toolButton(this, QStringLiteral("SpeedButton1"), QStringLiteral("确定&Y"));
    SpeedButton2 = qv::toolButton(this, QStringLiteral("SpeedButton2"), QStringLiteral("退出&Q"));
    connect(SpeedButton1, &QToolButton::clicked, this, &Tsp_jsadd_frm::SpeedButton1Click);
    connect(SpeedButton2, &QToolButton::clicked, this, &QDialog::reject);

    auto *grid = new QGridLayout(this);
    grid->addWidget(new QLabel(QStringLiteral("角色名称"), this), 0, 0);
    grid->addWidget(Edit1, 0, 1);
    grid->addWidget(DBGridEh1, 1, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(SpeedButton1);
    buttons->addWidget(SpeedButton2);
    grid->addLayout(buttons, 2, 0, 1, 2);
}

void Tsp_jsadd_frm::SpeedButton1Click()
{
    // Trimmed before every use, so a name of blanks counts as empty and " A " is the same role as
    // "A".
    const QString jsmc = Edit1->text().trimmed();
    if (jsmc.isEmpty()) {
        qv::showInfo(kMsgEmpty, this);
        Edit1->setFocus();
        return;
    }
    QSqlDatabase db = qv::conn(qv::kConnAccountSet);
    // True here means only that the name is still free; a valid result of the lookup means the
    // role exists and the insert is skipped. After the try block it tells whether this call
    // inserted the row.
    bool stored = !qv::scalar(db, kSqlExists, {{"jsmc", jsmc}}).isValid();
    if (stored) {
        try {
            qv::exec(db, kSqlInsert, {{"jsmc", jsmc}});
        } catch (const qv::DbError &e) {
            // 23505 is the SQLSTATE of a unique violation. The lookup and the insert are two
            // statements, so the name can be taken between them; that ends in the same message as
            // a name found by the lookup, while other database errors go on to the caller.
            if (e.sqlState != QLatin1String("23505")) // stored meanwhile by another workstation
                throw;
            stored = false;
        }
    }
    if (!stored) {
        qv::showInfo(kMsgExists, this);
        Edit1->setFocus();
        return;
    }
    // The row must be posted before SpeedButton32Click, which reads the role name from the current
    // row of ClientDataSet2 to decide whether it may be edited. Without an owner the role is just
    // stored.
    if (m_owner) {
        m_owner->ClientDataSet2->append();
        m_owner->ClientDataSet2->setValue(QStringLiteral("jsmc"), jsmc);
        m_owner->ClientDataSet2->post();
        m_owner->SpeedButton32Click();
    }
    accept();
}

void Tsp_jsadd_frm::showSimilarNames()
{
    m_names->show();
}

bool Tsp_jsadd_frm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Edit1 && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // The suggestion list comes first: a key it takes must not also confirm or close the
        // dialog.
        if (m_names->keyPressed(key))
            return true;
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            SpeedButton1Click();
            return true;
        }
        if (key == Qt::Key_Escape) {
            reject();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
