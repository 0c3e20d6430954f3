#pragma once
// The batch delete of a member history (points, or recharge and spending):
// the number of history rows, a cut-off date (90 days back by default) and
// 确定, which deletes every row written up to the end of the cut-off day.
//
// The delete is one statement in one transaction, so a failure deletes
// nothing, and rows another workstation writes meanwhile stay: the table is
// never truncated, and its numbering goes on where it was.
#include <QDialog>

class QDateEdit;
class QLineEdit;
class QToolButton;

namespace qv {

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
    void count();
    QString m_table;
};

} // namespace qv

class Tsp_jflslsdel_frm : public qv::HistoryBatchDelete {
    Q_OBJECT
public:
    explicit Tsp_jflslsdel_frm(QWidget *parent = nullptr);
};

class Tsp_khczyxflslsbdel_frm : public qv::HistoryBatchDelete {
    Q_OBJECT
public:
    explicit Tsp_khczyxflslsbdel_frm(QWidget *parent = nullptr);
};
