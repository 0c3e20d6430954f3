/*
 * Counts the rows of one history table and deletes its older part by date, with a dialog on top
 * that runs both. The constructor builds the widgets and ends in FormShow, which sets the date and
 * shows the first count. After a confirmed delete, SpeedButton1Click shows the count that the
 * delete itself returned, so no second query is needed.
 */
#include "shell/history_batch_delete.h"

#include "platform/core/messages.h"
#include "platform/db/db.h"
#include "platform/db/lock_wait.h"
#include "shell/query_helpers.h"

#include <QDate>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace qv {

qint64 historyRowCount(QSqlDatabase db, const QString &table)
{
    // A table name cannot be a bound value, so it is put into the SQL text as it is; pass only a
    // literal of the program.
    return scalar(db, QStringLiteral("select count(*) from %1").arg(table)).toLongLong();
}

qint64 deleteHistoryThrough(QSqlDatabase db, const QString &table, const QDate &lastDay)
{
    Transaction tx(db);
    // The bound is the start of the next day, so the whole last day goes: for 10 March, a row of
    // 23:59:59 is deleted and one of 11 March 00:00 stays. Rows with a null czrq stay too.
    exec(db, QStringLiteral("delete from %1 where czrq < :b").arg(table), {{"b", lastDay.addDays(1).startOfDay()}});
    // Counted before the commit, so a failing count also leaves the delete uncommitted.
    const qint64 left = historyRowCount(db, table);
    tx.commit();
    return left;
}

HistoryBatchDelete::HistoryBatchDelete(const QString &name, const QString &table, QWidget *parent)
    : QDialog(parent), m_table(table)
{
    setObjectName(name);
    setWindowTitle(QStringLiteral("批量删除"));
    auto *lay = new QVBoxLayout(this);
    auto *countRow = new QHBoxLayout;
    Edit2 = new QLineEdit(this);
    Edit2->setObjectName(QStringLiteral("Edit2"));
    Edit2->setReadOnly(true);
    countRow->addWidget(new QLabel(QStringLiteral("目前合计总共有"), this));
    countRow->addWidget(Edit2);
    countRow->addWidget(new QLabel(QStringLiteral("笔历史流水数据"), this));
    lay->addLayout(countRow);
    auto *dateRow = new QHBoxLayout;
    DateTimePicker1 = new QDateEdit(this);
    DateTimePicker1->setObjectName(QStringLiteral("DateTimePicker1"));
    DateTimePicker1->setCalendarPopup(true);
    DateTimePicker1->setDisplayFormat(QStringLiteral("yyyy'年'M'月'd'日'"));
    dateRow->addWidget(new QLabel(QStringLiteral("删除操作日期在"), this));
    dateRow->addWidget(DateTimePicker1);
    dateRow->addWidget(new QLabel(QStringLiteral("之前(含这天)的历史流水数据"), this));
    lay->addLayout(dateRow);
    auto *buttons = new QHBoxLayout;
    SpeedButton1 = toolButton(this, QStringLiteral("SpeedButton1"), QStringLiteral("确定&Y"));
    SpeedButton2 = toolButton(this, QStringLiteral("SpeedButton2"), QStringLiteral("退出&Q"));
    buttons->addStretch();
    buttons->addWidget(SpeedButton1);
    buttons->addWidget(SpeedButton2);
    lay->addLayout(buttons);
    connect(SpeedButton1, &QToolButton::clicked, this, &HistoryBatchDelete::SpeedButton1Click);
    connect(SpeedButton2, &QToolButton::clicked, this, &QDialog::reject);
    // Must come last: it uses Edit2 and DateTimePicker1.
    FormShow();
}

void HistoryBatchDelete::FormShow()
{
    // Set outside the try, so the date is there even when the count fails.
    DateTimePicker1->setDate(QDate::currentDate().addDays(-90));
    DateTimePicker1->setFocus();
    try {
        Edit2->setText(QString::number(historyRowCount(conn(), m_table)));
    } catch (const std::exception &e) {
        showInfo(qv::failureText(e, QStringLiteral("出现错误,可能是数据库连接中断引起的!")), this);
    }
}

void HistoryBatchDelete::SpeedButton1Click()
{
    if (!askYesNo(QStringLiteral("批量删除可能要花费较长时间,请耐心等待,真的要批量删除数据吗?"), this))
        return;
    QString left;
    try {
        left = QString::number(deleteHistoryThrough(conn(), m_table, DateTimePicker1->date()));
    } catch (const std::exception &e) {
        showInfo(qv::failureText(e, QStringLiteral("删除数据时出现错误!")), this);
        // Edit2 keeps its earlier count here.
        return;
    }
    Edit2->setText(left);
    showInfo(QStringLiteral("数据删除成功,目前剩下") + left + QStringLiteral("笔数据!"), this);
}

} // namespace qv
