#pragma once
// 挂单 and 取单 of the sale window, and Tsp_posxs_gdselect_frm (挂单管理):
// the held sales of this computer, newest first, with the lines of the
// current one below. Enter or a double click takes the current held sale up
// into the sale window, Delete deletes it, F5 / F6 put the cursor in the
// upper / lower grid, Up on the first row and Down on the last move to the
// other grid, Esc closes. The dialog is made on first use and kept as a
// child of the sale window. The work itself is in pos_held.h.
#include "platform/dataset/dataset.h"

#include <QDialog>

namespace qv {
class DataGrid;
}

namespace qv::pos {
class PosSaleHost;

/// 挂单: refuses a sale without lines, asks, checks the held-line table
/// once per run, holds the sale and resets the window.
void holdSaleClick(PosSaleHost &host);
/// 取单: checks the held-line table once per run, refuses while the sale
/// has lines, else shows the held-sales dialog.
void recallSaleClick(PosSaleHost &host);

/// Binds "挂单" and "取单" of the sale window to the two above. Called once
/// at start-up; calling it again changes nothing.
void registerHeldSales();
} // namespace qv::pos

class Tsp_posxs_gdselect_frm : public QDialog {
    Q_OBJECT
public:
    explicit Tsp_posxs_gdselect_frm(qv::pos::PosSaleHost &host);

    /// False when the creation failed (its message shown).
    bool isCreated() const { return m_created; }

    qv::Dataset ADOQuery1; ///< held headers
    qv::Dataset ADOQuery2; ///< lines of the current held sale
    qv::DataGrid *DBGridEh1, *DBGridEh2;

    /// Reads the held headers again (newest first); false on a failure.
    bool openHeaders();
    /// The lines of the current held sale; not read again while the same
    /// held sale stays current.
    void get_mx();
    /// Takes the current held sale up; true when the dialog may close.
    bool addgdposxs();
    /// Delete: the current held sale, after asking.
    void deleteCurrent();

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool FormCreate();
    void recallAndClose();

    qv::pos::PosSaleHost &m_host;
    bool m_created = false;
    QString m_shownDjbh;
    bool m_linesShown = false;
};
