#pragma once
// Tsp_xslsz_frm — the grid-columns dialog ("网格列"): lists a window's grid
// columns with their titles, widths and shown flags; the operator reorders,
// resizes and hides them, and 確定 stores the layout in sp_jmwgxslb (for every
// operator of the account set) and applies it to the open window at once.
// 恢复初始 deletes the stored layout. show_grid_columns() is the caller's side.
#include "platform/dataset/dataset.h"
#include "platform/grid/datagrid.h"

#include <QDialog>
#include <QPointer>

class QToolButton;

class Tsp_xslsz_frm : public QDialog {
    Q_OBJECT
public:
    explicit Tsp_xslsz_frm(QWidget *parent = nullptr);

    // set by the caller before showing
    QPointer<qv::DataGrid> DBGridEh33; ///< the grid being arranged
    QString jmbh;                      ///< layout key: window name (+ "mx")
    QString jmmc;                      ///< the window's caption
    /// A scanner types at the window (the counter): the restore question
    /// preselects 否.
    bool takesScans = false;

    qv::Dataset *ClientDataSet1; ///< zdbh, zdmc, zdkd, checkbox
    qv::DataGrid *DBGridEh1;
    QToolButton *SpeedButton3;       ///< 导出&C
    QToolButton *SpeedButton1;       ///< 全选&B
    QToolButton *SpeedButton2;       ///< 反选&F
    QToolButton *SpeedButton_ok;     ///< 確定&Y
    QToolButton *SpeedButton_cancel; ///< 退出Q
    QToolButton *SpeedButton4;       ///< 上移&S
    QToolButton *SpeedButton5;       ///< 下移&X
    QToolButton *SpeedButton6;       ///< 恢复初始&M

    /// Fills the list from DBGridEh33 (runs on the first showing).
    void FormShow();
    void SpeedButton1Click();
    void SpeedButton2Click();
    void SpeedButton3Click();
    void SpeedButton4Click();
    void SpeedButton5Click();
    void SpeedButton6Click();
    void SpeedButton_okClick();
    void SpeedButton_cancelClick();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void ClientDataSet1AfterScroll();
    void moveRow(int delta, const QString &errorText);
    bool m_shown = false;
};

/// The dialog while it is open (one at a time).
extern Tsp_xslsz_frm *sp_xslsz_frm;
