#pragma once
// Tsp_spfind_frm — the goods query dialog ("查询商品信息"): some thirty
// criteria on the goods, their customers and suppliers, and the
// special-attribute rows; 确定 reopens the opener's goods list and the dialog
// stays open with its entries.
#include "goods/goods_conditions.h"

namespace qv {
class CheckedDateEdit;
}

class Tsp_spfind_frm : public qv::goods::GoodsQueryDialog {
    Q_OBJECT
public:
    explicit Tsp_spfind_frm(QWidget *parent = nullptr);

    /// 确定: as the frame's, with a failing query reported as "查询过程中出现错误!".
    void SpeedButton1Click();
    void SpeedButton4Click(); ///< ▼ category
    void SpeedButton3Click(); ///< ▼ customer
    void SpeedButton7Click(); ///< ▼ supplier
    void SpeedButton5Click(); ///< ▼ creator
    void SpeedButton6Click(); ///< ▼ modifier

    QLineEdit *Edit21, *Edit22, *Edit23, *Edit32, *Edit1, *Edit24, *Edit25, *Edit26, *Edit27, *Edit28, *Edit29,
        *Edit95, *Edit96, *Edit30, *Edit31, *Edit40, *Edit41, *Edit42, *Edit43;
    QComboBox *ComboBox22, *ComboBox1, *ComboBox2, *ComboBox27;
    qv::CheckedDateEdit *DateTimePicker17, *DateTimePicker18, *DateTimePicker19, *DateTimePicker20;
    QToolButton *SpeedButton3, *SpeedButton4, *SpeedButton5, *SpeedButton6, *SpeedButton7;

protected:
    bool buildConditions(qv::SqlWhere &where) override;
    void firstShow() override;
};
