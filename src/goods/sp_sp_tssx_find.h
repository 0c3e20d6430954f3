#pragma once
// Tsp_sp_tssx_find_frm — the special-attribute condition rows of a query
// dialog: connector (与/或), attribute, operator and value, up to 31 rows.
// Each row is checked when it is posted; the host then turns the rows into
// one condition with bound values (condition()).
#include "platform/dataset/dataset.h"

#include <QDate>
#include <QStringList>
#include <QVariantList>
#include <QWidget>

#include <functional>

class QPushButton;

namespace qv {
class DataGrid;
}

class Tsp_sp_tssx_find_frm : public QWidget {
    Q_OBJECT
public:
    /// Offers the attributes of the main window's tssx_bs ("sp", "djmx", "djhz").
    explicit Tsp_sp_tssx_find_frm(QWidget *parent = nullptr);

    /// The attribute names offered (empty: the host hides the frame).
    QStringList attributeNames() const { return m_names; }

    /// Posts a row being edited (its check shows a refusal). False when the
    /// check refused it.
    bool postPending();

    /// The condition of the filled rows, with ":%1" … placeholders for
    /// `values`, or empty when no row counts. `alias` gives the column prefix
    /// of an attribute's entry mode ("" for the goods table). The connector of
    /// the first counted row is ignored. False after "请输入特殊属性内容!"
    /// (the cursor on the row without a value); else the cursor ends on the
    /// first row.
    bool condition(QString &text, QVariantList &values,
                   const std::function<QString(const QString &sjlrfs)> &alias);

    void Button1Click(); ///< 增行
    void Button2Click(); ///< 删行
    void Button3Click(); ///< 全清
    void Button4Click(); ///< 清行
    /// An attribute was chosen in the current row: defaults 与 and 等于.
    void DBGridEh1Columns1UpdateData();
    /// The value button: the row's common values, or for a date attribute
    /// the calendar on the typed day (today when there is none).
    void DBGridEh1Columns3EditButtonDown();
    /// The day picked in the calendar, written yyyy-MM-dd and posted.
    void DateTimePicker44Change(const QDate &day);

    qv::Dataset ClientDataSet1;
    qv::DataGrid *DBGridEh1 = nullptr;
    QPushButton *Button1, *Button2, *Button3, *Button4;
    QString str_post_ok;

private:
    void ClientDataSet1BeforePost(qv::Dataset &ds);
    void showValueButton(); ///< the value column's button and list follow the row
    void clearRow();
    QStringList m_names;
    bool m_nameChanged = false;
};
