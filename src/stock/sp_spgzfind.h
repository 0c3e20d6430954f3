#pragma once
// Tsp_spgzfind_frm — the query dialog of the goods structures ("查询"),
// shared by the structure list and the structure picker: number, remark,
// product, name, category, unit and the attribute rows, every attribute
// compared on the goods record (hh). 确定 reads the opener's rows again, all
// that match, newest first; the dialog stays open with its entries.
#include "goods/goods_conditions.h"

class Tsp_spgzfind_frm : public qv::goods::GoodsQueryDialog {
    Q_OBJECT
public:
    explicit Tsp_spgzfind_frm(QWidget *parent = nullptr);

    void SpeedButton6Click(); ///< ▼ goods (goods picker, mode 0)
    void SpeedButton4Click(); ///< ▼ category

    QLineEdit *Edit1, *Edit2, *Edit21, *Edit22, *Edit23;
    QComboBox *ComboBox22;
    QToolButton *SpeedButton6, *SpeedButton4;

protected:
    bool buildConditions(qv::SqlWhere &where) override;
    void firstShow() override;
};
