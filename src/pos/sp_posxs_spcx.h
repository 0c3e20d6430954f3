#pragma once
// Goods promotions at the counter. The promotions chooser is the activity
// chooser frame configured for sp_spcxb / sp_spcxjlb: a promotion of one
// goods line or of a fixed set is taken whole; a free combination opens the
// goods chooser, where the cashier picks goods of the promotion one unit at
// a time (the same goods as often as wanted) until the picks are a whole
// multiple of the promotion's total quantity, and the picks enter the sale
// as one batch at the promotion price.
#include "pos/pos_activity_choosers.h"

#include <QPointer>

class QLineEdit;
class Tsp_posxs_spcxmxselect_frm;

/// 商品促销管理: the running goods promotions and their goods lines.
class Tsp_posxs_spcxselect_frm : public Tsp_posxs_activityselect {
    Q_OBJECT
public:
    explicit Tsp_posxs_spcxselect_frm(Tsp_posxs_frm *sale);

    /// A free combination shows the goods chooser and answers false (this
    /// dialog closes itself when the goods chooser added the picks); any
    /// other promotion is added whole as the frame does.
    bool addgdposxs() override;

    /// The goods chooser of free combinations; null before its first use.
    Tsp_posxs_spcxmxselect_frm *goodsChooser() const { return m_goods; }

    /// "Y" once the goods chooser has added its picks to the sale, "N" from
    /// the moment it is shown.
    QString str_inter = QStringLiteral("N");

    void done(int result) override;

private:
    Tsp_posxs_frm *m_saleWindow;
    QPointer<Tsp_posxs_spcxmxselect_frm> m_goods;
};

/// 选择商品: picks of a free combination. The upper grid lists the goods
/// lines of the promotions chooser's current document, the lower grid the
/// picks (ClientDataSet3), one row per unit.
class Tsp_posxs_spcxmxselect_frm : public QDialog {
    Q_OBJECT
public:
    Tsp_posxs_spcxmxselect_frm(Tsp_posxs_spcxselect_frm *promotions, Tsp_posxs_frm *sale);

    /// Reloads the goods lines of the current promotion and empties the picks.
    void FormShow();
    /// Appends one unit of the current goods line to the picks.
    void pickCurrent();
    /// Adds the picks to the sale when their quantity is a whole multiple of
    /// the total quantity; true when the dialog may close.
    bool addgdposxs();
    /// Keys of the grids; true when the key was taken.
    bool make_focus(QObject *grid, int key);

    QLineEdit *Edit1;             ///< 总数量, in the quantity format
    qv::Dataset ClientDataSet1;   ///< the promotion's goods lines
    qv::Dataset ClientDataSet3;   ///< the picks
    qv::DataGrid *DBGridEh2;
    qv::DataGrid *DBGridEh3;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void addAndClose();
    Tsp_posxs_spcxselect_frm *m_promotions;
    Tsp_posxs_frm *m_sale;
};
