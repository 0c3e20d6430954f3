#pragma once
// Tsp_spfkcstx_frm — the negative-stock warning ("商品负库存时提醒"): lists the
// goods an operation would leave below zero and asks whether to go on. It
// answers goOn(): false only from 否, any other close goes on.
// confirm_negative_stock creates it only when rows come back, fills it, shows
// it once and frees it.
#include "platform/dataset/dataset.h"
#include "platform/grid/datagrid.h"

#include <QDialog>
#include <QList>
#include <QSqlRecord>
#include <QVariantMap>

class QLabel;
class QPushButton;
class QToolButton;

class Tsp_spfkcstx_frm : public QDialog {
    Q_OBJECT
public:
    /// Builds the window with its design columns and the columns of the
    /// warehouse-kept attributes, then applies the stored grid layout; when
    /// that fails, `layoutFailed()` is true after its message. Throws DbError.
    explicit Tsp_spfkcstx_frm(QWidget *parent = nullptr);
    bool layoutFailed() const { return m_layoutFailed; }

    /// Puts the rows of the check into ADOQuery1 and prepares the grid:
    /// quantities in cur_sz.sl, title sorting, the count and sum footers.
    /// Answers the message of the step that failed ("设置小数点位数…",
    /// "设置排序…", "设置合计…时出现错误,…"), empty when all went well.
    QString showRows(const QList<QSqlRecord> &rows);

    /// The answer of the showing: false only after 否.
    bool goOn() const { return m_goOn; }

    void Button1Click();         ///< 是(&Y): go on
    void Button2Click();         ///< 否(&N): stop
    void SpeedButton3Click();    ///< 导出&C
    void SpeedButton_wglClick(); ///< 网格列&T

    qv::Dataset *ADOQuery1;
    QLabel *Label1;
    QToolButton *SpeedButton3;
    QToolButton *SpeedButton_wgl;
    qv::DataGrid *DBGridEh1;
    QPushButton *Button1;
    QPushButton *Button2;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void addAttributeColumns();
    bool m_layoutFailed = false;
    bool m_goOn = true;
};

/// The one instance while a check runs (nullptr otherwise).
extern Tsp_spfkcstx_frm *sp_spfkcstx_frm;

/// Shows `rows` (not empty) in the warning window Tsp_spfkcstx_frm, built
/// for this question and freed after it. True: go on (是, Enter, Esc); false:
/// 否, or the window failed (after its message).
bool confirm_negative_stock(const QList<QSqlRecord> &rows);

/// True means go on: the check is switched off (cur_sz.spfkcstx 0, nothing is
/// queried), nothing would go negative, or the operator answered 是 in the
/// warning window Tsp_spfkcstx_frm. False: the operator answered 否, or the
/// check failed (after its message).
bool check_negative_stock(const QString &head_table, const QString &line_table, const QString &djbh,
                          const QString &ck_code_col, const QString &ck_name_col, const QString &qty_col,
                          const QString &sign);
