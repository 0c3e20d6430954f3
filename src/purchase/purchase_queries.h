#pragma once
// The query dialogs of the purchase list windows (Tsp_cgjhglfind_frm,
// Tsp_cgddglfind_frm, Tsp_cgsqglfind_frm): on 确定 the list's header query is
// replaced by the conditions typed, all bound.
#include "shell/doc_kind.h"
#include "shell/sp_register_browser.h"

#include <QVariantMap>

#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QToolButton;

namespace qv {
class CheckedDateEdit;
class SqlWhere;
} // namespace qv

namespace qv::docs {
class DocListWindow;
}

namespace qv::purchase {

/// Shows the kind's query dialog for `list`; true when it reopened the list.
bool runListQuery(const qv::DocKind &kind, qv::docs::DocListWindow *list);

struct PurchaseQueryConfig {
    const qv::DocKind *kind = nullptr; ///< the family: boxes, header and line tables
    bool execution = false;            ///< the 执行情况 group (全部/已完成/未完成) of the source pickers
    /// Opens the target's rows with the statement; throws on a database failure.
    std::function<void(const QString &sql, const QVariantMap &params)> run;
};

/// PurchaseQueryDialog — one dialog for every purchase header query: the
/// family decides the boxes (warehouse and 供应商单号 for receipts, planned
/// arrival for orders and requisitions, payment due for receipts and orders,
/// department for requisitions). Contains-boxes match the typed text
/// literally; every value is bound. The dialog stays open after a query and
/// keeps its boxes until its owner frees it; it frees the pickers it opened
/// when it closes.
class PurchaseQueryDialog : public qv::RegisterQueryDialog {
    Q_OBJECT
public:
    PurchaseQueryDialog(const QString &name, const PurchaseQueryConfig &config, QWidget *parent = nullptr);
    ~PurchaseQueryDialog() override;

    /// 确定 (also Enter): builds the statement and runs it on the target.
    /// "入库仓库不规范!" for a malformed warehouse list, "查询过程中出现错误!"
    /// when the target fails. True when the target was reopened.
    bool SpeedButton1Click();
    void SpeedButton3Click();  ///< ▼ supplier
    void SpeedButton4Click();  ///< ▼ staff
    void SpeedButton81Click(); ///< 多仓库 (receipts)
    void SpeedButtona01Click(); ///< ▼ goods
    void SpeedButton7Click();  ///< ▼ department (requisitions)

    /// The statement of the boxes as they stand; false after a refusal (its
    /// message shown).
    bool statement(QString &sql, QVariantMap &params);
    /// The warehouse condition of a typed text: one name, "/A/B/" any of
    /// them, "\A\B\" none of them; false for a malformed list.
    static bool warehouseCondition(const QString &text, qv::SqlWhere &where);

    const PurchaseQueryConfig &config() const { return m_config; }
    /// How many queries went through since the dialog was made.
    int runs() const { return m_runs; }

    QLineEdit *Edit1, *Edit2, *Edit3, *Edit4, *Edit5, *Edit6;
    QLineEdit *Edit77 = nullptr, *Edit25 = nullptr;
    QLineEdit *Edita01, *Edita02, *Edita03, *Edita04;
    QComboBox *ComboBox92, *ComboBox93, *ComboBox51, *ComboBox2, *ComboBox120 = nullptr;
    QLabel *Label93;
    qv::CheckedDateEdit *DateTimePicker1, *DateTimePicker2;
    qv::CheckedDateEdit *DateTimePicker3 = nullptr, *DateTimePicker4 = nullptr; ///< 付款期限
    qv::CheckedDateEdit *DateTimePicker5 = nullptr, *DateTimePicker6 = nullptr; ///< 计划到货日期
    QRadioButton *RadioButton1 = nullptr, *RadioButton2 = nullptr, *RadioButton3 = nullptr;
    QToolButton *SpeedButton3, *SpeedButton4, *SpeedButtona01;
    QToolButton *SpeedButton81 = nullptr, *SpeedButton7 = nullptr;
    QString bmbh; ///< the chosen department's code (requisitions)

protected:
    bool buildConditions(qv::SqlWhere &where) override;
    void firstShow() override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void done(int r) override;

private:
    void initialiseDates();
    PurchaseQueryConfig m_config;
    bool m_usedGoodsPicker = false;
    int m_runs = 0;
};

} // namespace qv::purchase
