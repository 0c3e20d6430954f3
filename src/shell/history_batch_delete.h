#pragma once
// The batch delete of a history table (member points, member recharge and
// spending, stock movements): the number of history rows, a cut-off date (90
// days back at every showing) and 确定, which deletes every row written up to
// the end of the cut-off day.
//
// The delete and the count are one transaction with one set-based statement,
// so a failure deletes nothing, and rows another workstation writes meanwhile
// stay: the table is never truncated (no table lock), and its numbering goes
// on where it was. Rows are cut by time only, so each stock key keeps the
// newest part of its history.
#include <QDialog>
#include <QSqlDatabase>

class QDate;
class QDateEdit;
class QLineEdit;
class QToolButton;

namespace qv {

/// The rows of history table `table` (a literal of the program).
qint64 historyRowCount(QSqlDatabase db, const QString &table);
/// Deletes the rows of `table` whose czrq lies on or before `lastDay`, and
/// answers the rows left, in one transaction: throws on a failure, which
/// deletes nothing.
qint64 deleteHistoryThrough(QSqlDatabase db, const QString &table, const QDate &lastDay);

class HistoryBatchDelete : public QDialog {
    Q_OBJECT
public:
    /// `name` "sp_jflslsdel_frm"; `table` "sp_wldw_jflslsb" (a literal of the program).
    HistoryBatchDelete(const QString &name, const QString &table, QWidget *parent = nullptr);

    void FormShow();          ///< cut-off 90 days back, the count
    void SpeedButton1Click(); ///< 确定: question, delete, count, message

    QLineEdit *Edit2;          ///< the number of history rows
    QDateEdit *DateTimePicker1; ///< the cut-off day (included)
    QToolButton *SpeedButton1, *SpeedButton2;

private:
    QString m_table;
};

} // namespace qv
