#pragma once
// Tsp_txmfind_frm — the query dialog of the extra barcode register ("查询"):
// goods number, name, model (spgg), category, unit, barcode and the
// special-attribute rows; 确定 reopens the register's list and the dialog
// stays open with its entries.
#include "goods/goods_conditions.h"

class Tsp_txmfind_frm : public qv::goods::GoodsQueryDialog {
    Q_OBJECT
public:
    explicit Tsp_txmfind_frm(QWidget *parent = nullptr);

    /// 确定: the register's full list narrowed by the filled boxes.
    void SpeedButton1Click();
    void SpeedButton6Click(); ///< ▼ goods (goods picker, mode 0)
    void SpeedButton8Click(); ///< ▼ category

    QLineEdit *Edit50, *Edit51, *Edit54, *Edit1, *Edit52;
    QComboBox *ComboBox50;
    QToolButton *SpeedButton6, *SpeedButton8;

protected:
    bool buildConditions(qv::SqlWhere &where) override;
    void firstShow() override;
};
