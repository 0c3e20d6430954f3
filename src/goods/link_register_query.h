#pragma once
// The query dialog of the partner-goods link register ("查询"): goods fields,
// link fields and special-attribute rows; 确定 reopens the register's list
// for its partner and the dialog stays open with its entries.
#include "goods/goods_conditions.h"

namespace qv::goods {

struct LinkRegisterConfig;

class LinkQueryDialog : public GoodsQueryDialog {
    Q_OBJECT
public:
    LinkQueryDialog(const LinkRegisterConfig &config, QWidget *parent = nullptr);

    /// 确定: the conditions, then the register's list; "查询过程中出现错误!" on a failure.
    void SpeedButton1Click();
    void SpeedButton4Click(); ///< ▼ category
    void SpeedButton6Click(); ///< ▼ goods

    QString wldwbh; ///< the register's partner (set by the register)

    QLineEdit *Edit21, *Edit22, *Edit23, *Edit1, *Edit32, *Edit29, *Edit30;
    QComboBox *ComboBox22;
    QToolButton *SpeedButton4, *SpeedButton6;

protected:
    bool buildConditions(qv::SqlWhere &where) override;

private:
    const LinkRegisterConfig &m_config;
};

} // namespace qv::goods
