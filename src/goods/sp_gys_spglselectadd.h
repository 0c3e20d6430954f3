#pragma once
// Tsp_gys_spglselectadd_frm — adds, changes or shows one supplier-goods link
// (a row of sp_sp_gysb) of the link register's supplier. Each save is its own
// transaction; the register reopens its list afterwards.
#include "shell/sp_record_edit.h"

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QToolButton;

class Tsp_gys_spglselectadd_frm : public qv::RecordEditDialog {
    Q_OBJECT
public:
    /// Looks `supplier` up (FormCreate); a disabled or unknown supplier leaves
    /// the supplier boxes empty, so 确定 refuses every save.
    explicit Tsp_gys_spglselectadd_frm(const QString &supplier, QWidget *parent = nullptr);
    ~Tsp_gys_spglselectadd_frm() override;

    void Edit50Exit();         ///< the goods number was left: fill the goods boxes
    void SpeedButton6Click();  ///< ▼ goods
    void SpeedButton71Click(); ///< ▼ trade unit

    QLineEdit *Edit3, *Edit4, *Edit50, *Edit51, *Edit52, *Edit53, *Edit54, *Edit81, *Edit82;
    QComboBox *ComboBox71;
    QPlainTextEdit *Memo3;
    QToolButton *SpeedButton3, *SpeedButton6, *SpeedButton71;

protected:
    void loadRecord() override;
    void startNew(bool keep) override;
    bool saveAdd() override;
    bool saveUpdate() override;
    void focusFirst() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    /// Checks 1 to 5 of a save, in order; the price box holds the formatted
    /// price afterwards. False after a refusal (message shown).
    bool checkEntries(double &price);
    bool askDuplicate();
    bool fillUnits();
    void fillGoods(const QString &spmc, const QString &spflmc, const QString &spgg, const QString &spdwmc);
    QString m_spbh; ///< the goods number the shown link had
    qlonglong m_id = 0;
    bool m_usedGoodsPicker = false;
};
