#pragma once
// Tsp_kcbjselect_frm — the stock-alarm picker ("库存报警信息"): the goods whose
// stock summed over all warehouses (0 without a stock row) is below their
// lower stock limit; a choice becomes a new priced line (mode 1 only) of the
// purchase document being edited, its PickTarget's lines.
//
// One instance lives in sp_kcbjselect_frm (kcbjselectInstance()); closing
// only hides it. It keeps its list: the first hundred goods are read when it
// is made, and a later showing finds the last list, filter and row; stock
// posted meanwhile shows after 全部, the tree or a query.
#include "goods/goods_line_picker.h"

class Tsp_kcbjselect_frm : public qv::goods::GoodsLinePicker {
    Q_OBJECT
public:
    explicit Tsp_kcbjselect_frm(QWidget *parent = nullptr);

    QString statement(bool firstHundred, const qv::SqlWhere &where) const override;

    qv::Dataset &ADOQuery1 = rows;
    qv::DataGrid *&DBGridEh1 = grid;

protected:
    bool writesMode(int mode) const override { return mode == 1; }
    qv::goods::GoodsLineRule lineRule() const override;
    QDialog *makeQueryDialog() override;
};

extern QPointer<Tsp_kcbjselect_frm> sp_kcbjselect_frm;

namespace qv::goods {

/// The goods hh with their stock summed over all warehouses as b.sumkcsl
/// (NULL without a stock row): " from …" of the stock alarms.
QString stockTotalsFrom();
/// The alarm rules over stockTotalsFrom(): the total below the lower limit
/// (a NULL total counting 0), or an upper limit set (above 0) and exceeded.
QString lowerAlarmRule();
QString upperAlarmRule();

} // namespace qv::goods

/// The picker instance, created (owned by no window) when there is none.
Tsp_kcbjselect_frm *kcbjselectInstance();
