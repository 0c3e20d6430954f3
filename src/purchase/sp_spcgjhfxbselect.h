#pragma once
// Tsp_spcgjhfxbselect_frm — the purchase-plan goods picker ("商品采购计划分析表"):
// the goods whose stock summed over all warehouses is below their reasonable
// stock, with the quantity to buy and their default supplier's link (item
// number, trading unit, price). 选中 / 选中全部 append priced lines to the
// purchase document being edited (its PickTarget's lines); when the document's
// supplier is the goods' default supplier and holds a link for it, the line
// is in the link's trading unit and price at discount 1.
//
// One instance lives in sp_spcgjhfxbselect_frm. It keeps its list
// (GoodsLinePickerConfig::keepsList): the list is loaded when the picker is
// created and when a caller's supplier differs from the one it was filled for
// (runPlanPicker), by 全部, the tree and the query dialog.
#include "goods/goods_line_picker.h"
#include "goods/stock_query_dialog.h"

class QLineEdit;

class Tsp_spcgjhfxbselect_frm : public qv::goods::GoodsLinePicker {
    Q_OBJECT
public:
    /// Loads the list for `supplier` (all of it), or the first hundred goods of any supplier.
    explicit Tsp_spcgjhfxbselect_frm(const QString &supplier, QWidget *parent = nullptr);

    QString statement(bool firstHundred, const qv::SqlWhere &where) const override;

    /// Refills the list for `supplier` as at creation. Throws qv::DbError.
    void loadSupplier(const QString &supplier);
    void SpeedButton3Click(); ///< 选中全部

    QString gysbh; ///< the document's supplier the list was filled for
    QToolButton *SpeedButton3;
    qv::Dataset &ADOQuery1 = rows;
    qv::DataGrid *&DBGridEh1 = grid;

protected:
    void fixedConditions(qv::SqlWhere &where) const override;
    bool writesMode(int mode) const override;
    qv::goods::GoodsLineRule lineRule() const override;
    QDialog *makeQueryDialog() override;
};

/// The picker's query dialog ("查询"): the goods conditions and the default
/// supplier's number (starting at the picker's supplier) and name.
class Tsp_spcgjhfxbselectfind_frm : public qv::goods::StockQueryDialog {
    Q_OBJECT
public:
    Tsp_spcgjhfxbselectfind_frm(const QString &supplier, std::function<void(const qv::SqlWhere &)> run,
                                QWidget *parent = nullptr);

    void SpeedButton3Click(); ///< ▼ partner picker into Edit3

    QLineEdit *Edit3, *Edit4;
    QToolButton *SpeedButton3;

protected:
    bool buildConditions(qv::SqlWhere &where) override;
    void done(int r) override;

private:
    bool m_ownsPartnerPicker = false;
};

extern QPointer<Tsp_spcgjhfxbselect_frm> sp_spcgjhfxbselect_frm;

namespace qv::purchase {

/// 采购计划分析表 for the document `target` (its lines, its supplier — may be
/// empty —, warehouse, header discount and pricing): refills an existing
/// picker when the supplier differs from the one it was filled for, creates
/// the picker on first use and shows it; the picker appends priced lines
/// (mode 1) whatever the target's mode. Failures are dropped (the picker
/// shows its own).
int runPlanPicker(const qv::docs::PickTarget &target);
void freePlanPicker();

} // namespace qv::purchase
