#pragma once
// Tsp_spkcselect_frm — the stock picker ("商品库存信息"): the stock rows (one
// per warehouse, goods and combination of per-warehouse attribute values) of
// the calling document's warehouse (its PickTarget's), or of every warehouse
// when the caller has none; a choice becomes a new line of the target's lines
// by the target's mode (1 priced line, 2 stock line, 4 stocktake line).
//
// One instance lives in sp_spkcselect_frm (spkcselectInstance()); closing
// only hides it, and each showing lists the first hundred rows afresh.
#include "goods/goods_line_picker.h"

class Tsp_spkcselect_frm : public qv::goods::GoodsLinePicker {
    Q_OBJECT
public:
    explicit Tsp_spkcselect_frm(QWidget *parent = nullptr);

    QString statement(bool firstHundred, const qv::SqlWhere &where) const override;

    qv::Dataset &ADOQuery4 = rows;
    qv::DataGrid *&DBGridEh4 = grid;

protected:
    void fixedConditions(qv::SqlWhere &where) const override;
    qv::goods::GoodsLineRule lineRule() const override;
    QDialog *makeQueryDialog() override;
};

extern QPointer<Tsp_spkcselect_frm> sp_spkcselect_frm;

/// The picker instance, created (owned by no window) when there is none.
Tsp_spkcselect_frm *spkcselectInstance();

namespace qv::goods {
/// A tssx_sql fragment with its table alias put to `alias` ("b." for stock rows).
QString attributeList(int index, const QString &alias = QStringLiteral("hh."));
}
