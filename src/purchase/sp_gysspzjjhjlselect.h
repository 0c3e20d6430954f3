#pragma once
// Tsp_gysspzjjhjlselect_frm — the supplier's recent receipts picker
// ("供应商--商品最近进货记录"): every goods received from the document's
// supplier, with the price, discount, supplier item number and date of its
// most recent receipt line (the highest line id among the positive lines of
// approved, not void receipts of that supplier). A choice appends a line at
// the default quantity, priced and discounted as last time (discount 1 when
// the caller shows no discount), with the supplier item number.
//
// One instance lives in sp_gysspzjjhjlselect_frm; its list is loaded when it
// is created and when a caller's supplier differs from the one it was filled
// for (runRecentReceipts), by 全部, the tree and the query dialog.
#include "goods/goods_line_picker.h"
#include "goods/stock_query_dialog.h"

class QLineEdit;

class Tsp_gysspzjjhjlselect_frm : public qv::goods::GoodsLinePicker {
    Q_OBJECT
public:
    /// Loads the first hundred goods of `supplier`.
    explicit Tsp_gysspzjjhjlselect_frm(const QString &supplier, QWidget *parent = nullptr);

    QString statement(bool firstHundred, const qv::SqlWhere &where) const override;

    /// Refills the first hundred goods for `supplier`. Throws qv::DbError.
    void loadSupplier(const QString &supplier);
    /// Shows or hides the 最近折扣 column as the caller shows its discount
    /// (frozen columns: none, then two when more than three stay visible).
    void setDiscountShown(bool shown);
    bool discountShown() const;
    /// Size, then the picker modally; the list stays as it is.
    int execute();

    QString gysbh; ///< the supplier the list was filled for
    qv::Dataset &ADOQuery1 = rows;
    qv::DataGrid *&DBGridEh1 = grid;

protected:
    void fixedConditions(qv::SqlWhere &where) const override;
    bool writesMode(int mode) const override;
    qv::goods::GoodsLineRule lineRule() const override;
    QDialog *makeQueryDialog() override;
};

/// The picker's query dialog ("查询"): the goods conditions within the
/// supplier's receipts; the supplier itself cannot be changed here.
class Tsp_gysspzjjhjlselect_find_frm : public qv::goods::StockQueryDialog {
    Q_OBJECT
public:
    explicit Tsp_gysspzjjhjlselect_find_frm(std::function<void(const qv::SqlWhere &)> run, QWidget *parent = nullptr);
};

extern QPointer<Tsp_gysspzjjhjlselect_frm> sp_gysspzjjhjlselect_frm;

namespace qv::purchase {

/// What a purchase edit window hands the recent receipts picker.
struct RecentReceiptsCall {
    QString supplier;              ///< the document's supplier (Edit3)
    qv::Dataset *lines = nullptr;  ///< the document's lines
    QLineEdit *discount = nullptr; ///< the header discount box (Edit35)
    bool discountShown = true;     ///< the document's zk column is visible
};

/// 供应商--商品最近进货记录: "供应商编号不能为空!" without a supplier; else
/// refills an existing picker for a new supplier, sets the shared context,
/// creates the picker on first use and shows it while partner_filter.wldwlh
/// is "N" (set back to "Y" also after a failure).
int runRecentReceipts(const RecentReceiptsCall &call, QWidget *parent = nullptr);
void freeRecentReceipts();

} // namespace qv::purchase
