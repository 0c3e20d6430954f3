#pragma once
// StockQueryDialog — the query dialog ("查询") of the stock lists: goods
// number, name, category, unit, size (规格), barcode (own or extra),
// description, warehouse name (one name, "/A/B/" any of them, "\A\B\" none
// of them) and the special-attribute rows. 确定 hands the conditions, with
// bound values, to the owner's reload; the dialog stays open with its entries.
//
// The named dialogs configure the frame:
//   Tsp_spkc1_find_frm, Tsp_spkc2_find_frm  the stock information window's tabs
//   Tsp_spkcselect2_find_frm               the stock picker (starts with the caller's warehouse)
//   Tsp_kcbjselect_find_frm                the stock-alarm picker (no warehouse, goods attributes only)
#include "goods/goods_conditions.h"

namespace qv::goods {

struct StockQueryConfig {
    bool warehouse = true;                        ///< 仓库名称 and 多仓库
    QString goodsColumn = QStringLiteral("b.spbh"); ///< the column 商品编号 is compared with
    bool goodsAttributesOnly = false;             ///< every attribute on hh (the goods)
    std::function<void(const SqlWhere &)> run;    ///< reloads the owner's rows; throws on failure
};

class StockQueryDialog : public GoodsQueryDialog {
    Q_OBJECT
public:
    StockQueryDialog(const StockQueryConfig &config, QWidget *parent = nullptr);
    ~StockQueryDialog() override;

    /// 确定: the conditions, then the owner's reload; "查询过程中出现错误!" on a failure.
    void SpeedButton1Click();
    void SpeedButton6Click();  ///< ▼ goods
    void SpeedButton4Click();  ///< ▼ category
    void SpeedButton81Click(); ///< 多仓库

    /// The warehouse condition of a typed text (one name, "/A/B/", "\A\B\");
    /// false for a malformed list.
    static bool warehouseCondition(const QString &text, SqlWhere &where);

    QLineEdit *Edit21, *Edit22, *Edit23, *Edit1, *Edit32, *Edit30;
    QComboBox *ComboBox22, *ComboBox120 = nullptr;
    QToolButton *SpeedButton6, *SpeedButton4, *SpeedButton81 = nullptr;

protected:
    bool buildConditions(SqlWhere &where) override;
    void firstShow() override;
    void done(int r) override;

private:
    StockQueryConfig m_config;
};

} // namespace qv::goods

class Tsp_spkc1_find_frm : public qv::goods::StockQueryDialog {
    Q_OBJECT
public:
    explicit Tsp_spkc1_find_frm(std::function<void(const qv::SqlWhere &)> run, QWidget *parent = nullptr);
};

class Tsp_spkc2_find_frm : public qv::goods::StockQueryDialog {
    Q_OBJECT
public:
    explicit Tsp_spkc2_find_frm(std::function<void(const qv::SqlWhere &)> run, QWidget *parent = nullptr);
};

class Tsp_spkcselect2_find_frm : public qv::goods::StockQueryDialog {
    Q_OBJECT
public:
    /// The first query keeps the caller's `warehouse` unless the operator changes it.
    Tsp_spkcselect2_find_frm(std::function<void(const qv::SqlWhere &)> run, const QString &warehouse,
                             QWidget *parent = nullptr);
};

class Tsp_kcbjselect_find_frm : public qv::goods::StockQueryDialog {
    Q_OBJECT
public:
    explicit Tsp_kcbjselect_find_frm(std::function<void(const qv::SqlWhere &)> run, QWidget *parent = nullptr);
};
