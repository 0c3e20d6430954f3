#pragma once
// Tsp_gys_spglselectfind_frm — the query dialog of the supplier-goods link
// register ("查询"): goods fields, link fields and special-attribute rows;
// 确定 reopens the register's list for its supplier and the dialog stays open
// with its entries.
#include "goods/goods_conditions.h"

class Tsp_gys_spglselectfind_frm : public qv::goods::GoodsQueryDialog {
    Q_OBJECT
public:
    explicit Tsp_gys_spglselectfind_frm(QWidget *parent = nullptr);
    ~Tsp_gys_spglselectfind_frm() override;

    /// 确定: the conditions, then the register's list; "查询过程中出现错误!" on a failure.
    void SpeedButton1Click();
    void SpeedButton4Click(); ///< ▼ category
    void SpeedButton6Click(); ///< ▼ goods

    QString gysbh; ///< the register's supplier (set by the register)

    QLineEdit *Edit21, *Edit22, *Edit23, *Edit1, *Edit32, *Edit29, *Edit30;
    QComboBox *ComboBox22;
    QToolButton *SpeedButton4, *SpeedButton6;

protected:
    bool buildConditions(qv::SqlWhere &where) override;
};
